#include "windows/qt_canvas.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

namespace fnav::qt {

namespace {

// 96 dots per inch, so that a point is 4/3 pixel on every platform, as the headless
// canvases assume.
constexpr int DotsPerMeter = 3780;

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
    case 5: return palette.color(QPalette::Base);          // window background
    case 8: return palette.color(QPalette::Text);          // window text
    case 18: return palette.color(QPalette::ButtonText);   // button text
    default: return palette.color(QPalette::Button);       // button face and the rest
  }
}

}  // namespace

QColor ToQColor(Color c) {
  if (c < 0) return SystemColor(c);
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QFont ToQFont(const CanvasFont& font) {
  // A leading '@' asks for the vertical variant of a face; the face itself is meant.
  QString family = QString::fromStdString(font.Name);
  if (family.startsWith(u'@')) family.remove(0, 1);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) family = QStringLiteral("DejaVu Sans");
  QFont f(family);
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

QPainter& QtCanvas::Begin(Color pen, bool dotted, bool xorMode) {
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  QPainter& p = *painter_;
  QPen qpen(ToQColor(pen));
  qpen.setWidth(DrawWidth());
  qpen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
  qpen.setCapStyle(DrawWidth() > 1 ? Qt::RoundCap : Qt::SquareCap);
  qpen.setJoinStyle(Qt::RoundJoin);
  p.setPen(qpen);
  p.setBrush(Qt::NoBrush);
  p.setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
  ++generation_;
  return p;
}

const QFont& QtCanvas::CurrentFont() const {
  const CanvasFont& f = Font();
  if (!fontValid_ || f.Name != fontKey_.Name || f.Size != fontKey_.Size || f.Bold != fontKey_.Bold) {
    font_ = ToQFont(f);
    fontKey_ = f;
    fontValid_ = true;
  }
  return font_;
}

void QtCanvas::RenderClear(Color back) {
  EndPainting();
  image_.fill(ToQColor(back));
  ++generation_;
}

void QtCanvas::RenderLine(double x1, double y1, double x2, double y2, Color c) {
  QPainter& p = Begin(c, DrawStyle() == fnav::DrawStyle::Dot, DrawMode() == fnav::DrawMode::Xor);
  p.drawLine(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2)));
}

void QtCanvas::RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) {
  QPainter& p = Begin(outline, DrawStyle() == fnav::DrawStyle::Dot, DrawMode() == fnav::DrawMode::Xor);
  const QRectF rect = QRectF(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2))).normalized();
  if (filled) p.fillRect(rect, ToQColor(fill));
  // A box filled with its own line colour has no separate edge, so a box of zero
  // height stays empty.
  if (!(filled && fill == outline)) p.drawRect(rect);
}

void QtCanvas::RenderCircle(double x, double y, double r, Color outline, bool filled, Color fill) {
  QPainter& p = Begin(outline, DrawStyle() == fnav::DrawStyle::Dot, DrawMode() == fnav::DrawMode::Xor);
  // The radius is in horizontal units; the circle is round on the screen.
  const double radius = std::fabs(r * PixelWidth() / static_cast<double>(ScaleWidth()));
  if (filled) p.setBrush(ToQColor(fill));
  p.drawEllipse(QPointF(ToPixelX(x), ToPixelY(y)), radius, radius);
}

void QtCanvas::RenderPoint(double x, double y, Color c) {
  QPainter& p = Begin(c, false, DrawMode() == fnav::DrawMode::Xor);
  if (DrawWidth() > 1) {
    QPen pen = p.pen();
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
  }
  p.drawPoint(QPointF(ToPixelX(x), ToPixelY(y)));
}

void QtCanvas::RenderText(double x, double y, std::string_view text) {
  QPainter& p = Begin(ForeColor(), false, false);
  const QFont& font = CurrentFont();
  p.setFont(font);
  const QFontMetricsF metrics(font, &image_);
  p.drawText(QPointF(ToPixelX(x), ToPixelY(y) + metrics.ascent()), ToQString(text));
}

double QtCanvas::TextWidthPixels(std::string_view text) const {
  return QFontMetricsF(CurrentFont(), &image_).horizontalAdvance(ToQString(text));
}

double QtCanvas::TextHeightPixels(std::string_view) const { return QFontMetricsF(CurrentFont(), &image_).height(); }

}  // namespace fnav::qt
