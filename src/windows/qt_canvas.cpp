#include "windows/qt_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

namespace fnav::qt {

namespace {

// 96 dots per inch, so that a point is 4/3 pixel on every platform, as the headless
// canvases assume.
constexpr int DotsPerMeter = 3780;
// Far enough beyond any image that clipped coordinates stay well inside int.
constexpr double CoordinateLimit = 1e6;
// Texts and widths remembered per canvas before the caches start again.
constexpr std::size_t TextCacheLimit = 1024;

QImage MakeImage(int w, int h) {
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  image.setDotsPerMeterX(DotsPerMeter);
  image.setDotsPerMeterY(DotsPerMeter);
  return image;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// System colours are 0x80000000 plus the index of the system colour.
QColor SystemColor(Color c) {
  const int index = c & 0xFF;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QColor(240, 240, 240);
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5: return palette.color(QPalette::Base);         // window background
    case 8: return palette.color(QPalette::Text);         // window text
    case 18: return palette.color(QPalette::ButtonText);  // button text
    default: return palette.color(QPalette::Button);      // button face and the rest
  }
}

std::uint32_t Pixel(Color c) { return ToQColor(c).rgb(); }

// The C library's wide-character fill is a vectorised 32-bit fill.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
void Fill(std::uint32_t* first, int count, std::uint32_t rgb) {
  if (count >= 8) {
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(rgb), static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) first[i] = rgb;
  }
}

int ToPixelIndex(double v) { return static_cast<int>(std::floor(std::clamp(v, -CoordinateLimit, CoordinateLimit) + 0.5)); }

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

}  // namespace

QColor ToQColor(Color c) {
  if (c < 0) return SystemColor(c);
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QString ResolveFamily(const std::string& face) {
  // A leading '@' asks for the vertical variant of a face; the face itself is meant.
  QString family = QString::fromStdString(face);
  if (family.startsWith(u'@')) family.remove(0, 1);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) family = QStringLiteral("DejaVu Sans");
  return family;
}

QFont ToQFont(const CanvasFont& font) {
  QFont f(ResolveFamily(font.Name));
  f.setPointSizeF(font.Size > 0 ? font.Size : 8.25);
  f.setBold(font.Bold);
  return f;
}

QtCanvas::QtCanvas(int pixelWidth, int pixelHeight)
    : Canvas(pixelWidth, pixelHeight), image_(MakeImage(pixelWidth, pixelHeight)) {
  image_.fill(ToQColor(BackColor()));
}

void QtCanvas::EndPainting() const {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void QtCanvas::Resize(int pixelWidth, int pixelHeight) {
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
  if (pixelWidth == PixelWidth() && pixelHeight == PixelHeight()) return;
  EndPainting();
  QImage resized = MakeImage(pixelWidth, pixelHeight);
  {
    QPainter p(&resized);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(resized.rect(), image_);
  }
  image_ = std::move(resized);
  SetPixelSize(pixelWidth, pixelHeight);
  ++generation_;
}

QPainter& QtCanvas::TextPainter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  return *painter_;
}

const QtCanvas::FontEntry& QtCanvas::CurrentFont() const {
  const CanvasFont& f = Font();
  if (!fontValid_ || f.Name != fontKey_.Name || f.Size != fontKey_.Size || f.Bold != fontKey_.Bold) {
    // Looking a face up in the font database is slow; each name is looked up once.
    auto found = families_.find(f.Name);
    if (found == families_.end()) found = families_.emplace(f.Name, ResolveFamily(f.Name)).first;
    QFont font(found->second);
    font.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    font.setBold(f.Bold);
    // Latin text needs no shaping, and shaping is most of the cost of a short text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font_.Font = font;
    font_.Metrics = QFontMetricsF(font, &image_);
    font_.Key = QStringLiteral("%1|%2|%3|").arg(found->second).arg(f.Size).arg(f.Bold ? 1 : 0);
    fontKey_ = f;
    fontValid_ = true;
  }
  return font_;
}

// --- Pixels ------------------------------------------------------------------------

void QtCanvas::Lock() {
  pixels_ = reinterpret_cast<std::uint32_t*>(image_.bits());
  stride_ = image_.bytesPerLine() / 4;
  w_ = image_.width();
  h_ = image_.height();
}

void QtCanvas::Plot(int x, int y, std::uint32_t rgb, bool xorMode) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  std::uint32_t& p = Row(y)[x];
  p = xorMode ? ((p ^ rgb) | 0xFF000000u) : rgb;
}

void QtCanvas::Column(int x, int y1, int y2, std::uint32_t rgb, bool xorMode) {
  if (x < 0 || x >= w_) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, h_ - 1);
  for (int y = y1; y <= y2; ++y) {
    std::uint32_t& p = Row(y)[x];
    p = xorMode ? ((p ^ rgb) | 0xFF000000u) : rgb;
  }
}

void QtCanvas::Span(int x1, int x2, int y, std::uint32_t rgb, bool xorMode) {
  if (y < 0 || y >= h_) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, w_ - 1);
  if (x1 > x2) return;
  std::uint32_t* row = Row(y);
  if (xorMode) {
    for (int x = x1; x <= x2; ++x) row[x] = (row[x] ^ rgb) | 0xFF000000u;
  } else {
    Fill(row + x1, x2 - x1 + 1, rgb);
  }
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool xorMode) {
  for (int y = std::max(y1, 0); y <= std::min(y2, h_ - 1); ++y) Span(x1, x2, y, rgb, xorMode);
}

namespace {
// Bresenham: visits every pixel of the line, both ends included, with its step number.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int step = 0;; ++step) {
    visit(x1, y1, step);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}
}  // namespace

// A dotted line shows two pixels of every four.
void QtCanvas::ThinLine(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool dotted, bool xorMode) {
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int step) {
    if (!dotted || (step & 2) == 0) Plot(x, y, rgb, xorMode);
  });
}

// A wide line: a span across the line at each step, and round ends as a wide pen has.
void QtCanvas::ThickLine(double px1, double py1, double px2, double py2, int width, std::uint32_t rgb,
                         bool xorMode) {
  const int x1 = ToPixelIndex(px1), y1 = ToPixelIndex(py1);
  const int x2 = ToPixelIndex(px2), y2 = ToPixelIndex(py2);
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int before = (width - 1) / 2, after = width / 2;
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int) {
    if (xMajor) {
      Column(x, y - before, y + after, rgb, xorMode);
    } else {
      Span(x - before, x + after, y, rgb, xorMode);
    }
  });
  if (width >= 3 && !xorMode) {
    Disc(ToPixelIndex(px1), ToPixelIndex(py1), width / 2.0, rgb, false);
    Disc(x2, y2, width / 2.0, rgb, false);
  }
}

// The pixels whose centres lie within r of the centre.
void QtCanvas::Disc(double cx, double cy, double r, std::uint32_t rgb, bool xorMode) {
  if (!(r >= 0)) return;
  const int top = std::max(static_cast<int>(std::ceil(cy - r)), 0);
  const int bottom = std::min(static_cast<int>(std::floor(cy + r)), h_ - 1);
  for (int y = top; y <= bottom; ++y) {
    const double dy = y - cy;
    const double half = std::sqrt(std::max(r * r - dy * dy, 0.0));
    Span(static_cast<int>(std::ceil(cx - half)), static_cast<int>(std::floor(cx + half)), y, rgb, xorMode);
  }
}

// The pixels whose centres lie farther than `inner` and at most `outer` from the centre.
void QtCanvas::Ring(double cx, double cy, double inner, double outer, std::uint32_t rgb, bool xorMode) {
  if (!(outer >= 0)) return;
  const int top = std::max(static_cast<int>(std::ceil(cy - outer)), 0);
  const int bottom = std::min(static_cast<int>(std::floor(cy + outer)), h_ - 1);
  for (int y = top; y <= bottom; ++y) {
    const double dy = y - cy;
    const double ho = std::sqrt(std::max(outer * outer - dy * dy, 0.0));
    const int left = static_cast<int>(std::ceil(cx - ho)), right = static_cast<int>(std::floor(cx + ho));
    if (inner > std::fabs(dy)) {
      const double hi = std::sqrt(inner * inner - dy * dy);
      const int holeLeft = static_cast<int>(std::ceil(cx - hi)), holeRight = static_cast<int>(std::floor(cx + hi));
      Span(left, std::min(holeLeft - 1, right), y, rgb, xorMode);
      Span(std::max(holeRight + 1, left), right, y, rgb, xorMode);
    } else {
      Span(left, right, y, rgb, xorMode);
    }
  }
}

// --- Rendering hooks ---------------------------------------------------------------

void QtCanvas::RenderClear(Color back) {
  // The text painter may stay open: it keeps no copy of the pixels.
  Lock();
  image_.fill(Pixel(back));
  ++generation_;
}

void QtCanvas::RenderLine(double x1, double y1, double x2, double y2, Color c) {
  ++generation_;
  Lock();
  double px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  if (!Finite(px1, py1) || !Finite(px2, py2)) return;
  const int width = DrawWidth();
  const double margin = width + 1;
  if (!ClipSegment(px1, py1, px2, py2, -margin, -margin, w_ - 1 + margin, h_ - 1 + margin))
    return;
  const bool xorMode = DrawMode() == fnav::DrawMode::Xor;
  if (width <= 1) {
    ThinLine(ToPixelIndex(px1), ToPixelIndex(py1), ToPixelIndex(px2), ToPixelIndex(py2), Pixel(c),
             DrawStyle() == fnav::DrawStyle::Dot, xorMode);
  } else {
    ThickLine(px1, py1, px2, py2, width, Pixel(c), xorMode);
  }
}

void QtCanvas::RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) {
  ++generation_;
  Lock();
  const double px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  if (!Finite(px1, py1) || !Finite(px2, py2)) return;
  const int left = ToPixelIndex(std::min(px1, px2)), right = ToPixelIndex(std::max(px1, px2));
  const int top = ToPixelIndex(std::min(py1, py2)), bottom = ToPixelIndex(std::max(py1, py2));
  const bool xorMode = DrawMode() == fnav::DrawMode::Xor;
  // A box filled with its own line colour is one rectangle, corners included, so a box
  // of no height on the bottom edge shows nothing.
  if (filled && fill == outline) {
    FillRect(left, top, right, bottom, Pixel(fill), xorMode);
    return;
  }
  const int width = DrawWidth();
  const int before = (width - 1) / 2, after = width / 2;
  if (filled) FillRect(left + after + 1, top + after + 1, right - before - 1, bottom - before - 1, Pixel(fill), xorMode);
  const std::uint32_t rgb = Pixel(outline);
  if (width == 1 && DrawStyle() == fnav::DrawStyle::Dot) {
    ThinLine(left, top, right, top, rgb, true, xorMode);
    ThinLine(right, top, right, bottom, rgb, true, xorMode);
    ThinLine(right, bottom, left, bottom, rgb, true, xorMode);
    ThinLine(left, bottom, left, top, rgb, true, xorMode);
    return;
  }
  // The edge band, each pixel once: full rows at top and bottom, columns between.
  const int bandTop = top + after + 1, bandBottom = bottom - before - 1;
  if (bandTop <= bandBottom && left + after + 1 <= right - before - 1) {
    FillRect(left - before, top - before, right + after, top + after, rgb, xorMode);
    FillRect(left - before, bottom - before, right + after, bottom + after, rgb, xorMode);
    for (int x = left - before; x <= left + after; ++x) Column(x, bandTop, bandBottom, rgb, xorMode);
    for (int x = right - before; x <= right + after; ++x) Column(x, bandTop, bandBottom, rgb, xorMode);
  } else {
    FillRect(left - before, top - before, right + after, bottom + after, rgb, xorMode);
  }
}

void QtCanvas::RenderCircle(double x, double y, double r, Color outline, bool filled, Color fill) {
  ++generation_;
  Lock();
  const double cx = ToPixelX(x), cy = ToPixelY(y);
  // The radius is in horizontal units; the circle is round on the screen.
  const double radius = std::fabs(r * PixelWidth() / static_cast<double>(ScaleWidth()));
  if (!Finite(cx, cy) || !std::isfinite(radius)) return;
  const double half = std::max(DrawWidth(), 1) / 2.0;
  const double inner = std::max(radius - half, 0.0), outer = radius + half;
  // Far outside the image nothing shows; a huge ring would only cost time.
  if (cx + outer < 0 || cy + outer < 0 || cx - outer >= w_ || cy - outer >= h_) return;
  const bool xorMode = DrawMode() == fnav::DrawMode::Xor;
  if (filled) Disc(cx, cy, inner, Pixel(fill), xorMode);
  Ring(cx, cy, inner, outer, Pixel(outline), xorMode);
}

void QtCanvas::RenderPoint(double x, double y, Color c) {
  ++generation_;
  Lock();
  const double px = ToPixelX(x), py = ToPixelY(y);
  if (!Finite(px, py)) return;
  const bool xorMode = DrawMode() == fnav::DrawMode::Xor;
  const int cx = ToPixelIndex(px), cy = ToPixelIndex(py);
  if (DrawWidth() <= 1)
    Plot(cx, cy, Pixel(c), xorMode);
  else
    Disc(cx, cy, DrawWidth() / 2.0, Pixel(c), xorMode);
}

void QtCanvas::RenderText(double x, double y, std::string_view text) {
  ++generation_;
  const double px = ToPixelX(x), py = ToPixelY(y);
  if (!Finite(px, py)) return;
  const FontEntry& font = CurrentFont();
  const QString string = ToQString(text);
  const QString key = font.Key + string;
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    if (texts_.size() >= TextCacheLimit) texts_.clear();
    QStaticText laidOut(string);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font.Font);
    found = texts_.emplace(key, std::move(laidOut)).first;
  }
  QPainter& p = TextPainter();
  p.setFont(font.Font);
  p.setPen(ToQColor(ForeColor()));
  p.drawStaticText(QPointF(px, py), found->second);
}

double QtCanvas::TextWidthPixels(std::string_view text) const {
  const FontEntry& font = CurrentFont();
  const QString string = ToQString(text);
  const QString key = font.Key + string;
  auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  if (widths_.size() >= TextCacheLimit) widths_.clear();
  const double width = font.Metrics.horizontalAdvance(string);
  widths_.emplace(key, width);
  return width;
}

double QtCanvas::TextHeightPixels(std::string_view) const { return CurrentFont().Metrics.height(); }

}  // namespace fnav::qt
