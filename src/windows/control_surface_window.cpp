/*
 * Shows a fuzzy system's output over its two inputs as a coloured map with iso-lines, a legend, a
 * pinned probe and a trail of operating points. Refresh is the hub: it recomputes the grid when
 * the ranges, the chosen system or its revision change, and then follows the probe and the last
 * run step. SurfacePlot keeps the painted surface in a cache and draws trail and probe over it.
 * Its mouse events become input values that go back to the window's ShowHover and Pin. Drawing and
 * mouse handling share SurfacePlotArea, so both use the same geometry.
 */
#include "windows/control_surface_window.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "simulation/design_history.h"
#include "simulation/simulation.h"
#include "windows/main_window.h"

namespace fnav::qt {

namespace {

// Viridis at nine even stops.
constexpr unsigned ViridisStops[9] = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                      0x28ae80, 0x5ec962, 0xaddc30, 0xfde725};

QString Number(double v) { return QString::number(v, 'g', 5); }

// Round tick values across [from, to]: steps of 1, 2 or 5 times a power of ten.
std::vector<double> Ticks(double from, double to, int wanted) {
  std::vector<double> ticks;
  const double span = to - from;
  // Written as a negation so that NaN is refused along with zero and reversed spans; such callers
  // get no ticks.
  if (!(span > 0) || !std::isfinite(span)) return ticks;
  const double raw = span / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // Takes the first round step not below the raw one. From 0 to 180 with 6 wanted, raw is 30 and
  // power 10, so the step is 50 and the ticks are 0, 50, 100 and 150.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) {
      step = m * power;
      break;
    }
  const double first = std::ceil(from / step) * step;
  for (int i = 0; i <= 2 * wanted + 2; ++i) {
    const double v = first + i * step;
    // The small tolerance keeps an end tick that rounding pushed just past the range; the next
    // line likewise turns a near-zero remainder into a plain 0 for its label.
    if (v > to + step * 1e-9) break;
    ticks.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
  }
  return ticks;
}

constexpr int LevelCount = 9;

}  // namespace

// Blends linearly between neighbouring stops, with t clamped to 0..1. For t = 0.3, at is 2.4, so
// stops 2 and 3 are mixed with f = 0.4, and red goes from 59 towards 44, giving 53.
QColor SurfaceColour(double t) {
  if (!(t >= 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  const double at = t * 8;
  // Nine stops make eight intervals. The cap at 7 lets t = 1 land on the last stop through f = 1
  // without reading beyond the array.
  const int i = std::min(7, static_cast<int>(at));
  const double f = at - i;
  const auto channel = [&](int shift) {
    const double a = (ViridisStops[i] >> shift) & 0xff, b = (ViridisStops[i + 1] >> shift) & 0xff;
    return static_cast<int>(std::lround(a + (b - a) * f));
  };
  return QColor(channel(16), channel(8), channel(0));
}

// The margins hold the tick labels and titles, and on the right the legend too. A 320 by 240
// widget leaves a plot of 164 by 184. The size stays at least 1, since the pixel conversions
// divide by it.
QRect SurfacePlotArea(QSize size) {
  const int left = 64, top = 12, right = 92, bottom = 44;
  return QRect(left, top, std::max(1, size.width() - left - right), std::max(1, size.height() - top - bottom));
}

QImage PaintSurface(const SurfaceGrid& grid, QSize size, const QString& xTitle, const QString& yTitle,
                    const QString& outputTitle) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(240, 240, 240));
  // Too small a grid gives the plain background, without axes or legend.
  if (grid.X.Count < 2 || grid.Y.Count < 2 || grid.Output.empty()) return picture;
  const QRect area = SurfacePlotArea(size);
  const double lo = grid.Min, hi = grid.Max;
  const auto scaled = [&](double v) { return (v - lo) / (hi - lo); };

  // One pixel per grid point, rows from the top (the highest Y) down, coloured from
  // a table of the scale.
  constexpr int Shades = 1024;
  // Built on the first call and kept for later ones, so colouring a point costs a lookup instead
  // of a blend.
  static const std::vector<QRgb> table = [] {
    std::vector<QRgb> t(Shades);
    for (int i = 0; i < Shades; ++i) t[i] = SurfaceColour(static_cast<double>(i) / (Shades - 1)).rgb();
    return t;
  }();
  const double toShade = (Shades - 1) / (hi - lo);
  QImage map(grid.X.Count, grid.Y.Count, QImage::Format_RGB32);
  for (int r = 0; r < grid.Y.Count; ++r) {
    // Image rows run downward, so grid row 0, at Y.From, goes to the bottom row, where py places
    // that value as well.
    auto* line = reinterpret_cast<QRgb*>(map.scanLine(grid.Y.Count - 1 - r));
    for (int c = 0; c < grid.X.Count; ++c) {
      const double v = grid.At(c, r);
      const double shade = (v - lo) * toShade;
      // The added 0.5 rounds to the nearest shade: between 0 and 10, an output of 5 gives 511.5
      // and so entry 512. A non-finite output never reaches the table and shows as magenta, a
      // colour outside the scale.
      line[c] = std::isfinite(v) ? table[static_cast<int>(std::clamp(shade, 0.0, Shades - 1.0) + 0.5)] : qRgb(255, 0, 255);
    }
  }
  QPainter p(&picture);
  // Each grid point a block of its own colour: the grid as computed, and half the
  // cost of a smoothed scaling.
  p.drawImage(area, map);

  // Iso-lines at even steps between the extremes.
  const double xFrom = grid.X.From, xSpan = static_cast<double>(grid.X.To) - xFrom;
  const double yFrom = grid.Y.From, ySpan = static_cast<double>(grid.Y.To) - yFrom;
  // A reversed range works too, because difference and span change sign together: from 10 to 0, x
  // = 10 still falls on the left edge. A zero span puts the value in the middle instead of
  // dividing by zero.
  const auto px = [&](double x) { return area.left() + (xSpan != 0 ? (x - xFrom) / xSpan : 0.5) * area.width(); };
  // QRect::bottom() is the last row inside the rectangle, so the 1 added reaches the true lower
  // edge.
  const auto py = [&](double y) { return area.bottom() + 1 - (ySpan != 0 ? (y - yFrom) / ySpan : 0.5) * area.height(); };
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1));
  std::vector<Single> levels;
  // Dividing by LevelCount + 1 keeps the levels strictly between the extremes: from 0 to 10 they
  // are 1 to 9.
  for (int k = 1; k <= LevelCount; ++k) levels.push_back(ToSingle(lo + (hi - lo) * k / (LevelCount + 1)));
  std::vector<QLineF> lines;
  for (const auto& level : IsoLines(grid, levels))
    for (const IsoSegment& s : level) lines.emplace_back(px(s.X0), py(s.Y0), px(s.X1), py(s.Y1));
  p.drawLines(lines.data(), static_cast<int>(lines.size()));
  p.setRenderHint(QPainter::Antialiasing, false);

  // Axes with round ticks, in the inputs' units.
  p.setPen(Qt::black);
  // A one-pixel outline drawn by drawRect extends one pixel past the given width and height; the
  // adjustment keeps it inside the area.
  p.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics fm(p.font());
  // Ticks needs ascending bounds while the range may be reversed, hence min and max; px still puts
  // each value in its right place.
  for (double t : Ticks(std::min(xFrom, static_cast<double>(grid.X.To)), std::max(xFrom, static_cast<double>(grid.X.To)), 6)) {
    const int x = static_cast<int>(std::lround(px(t)));
    p.drawLine(x, area.bottom(), x, area.bottom() + 4);
    const QString text = Number(t);
    p.drawText(x - fm.horizontalAdvance(text) / 2, area.bottom() + 6 + fm.ascent(), text);
  }
  p.drawText(QRect(area.left(), area.bottom() + 6 + fm.height(), area.width(), fm.height()), Qt::AlignHCenter, xTitle);
  for (double t : Ticks(std::min(yFrom, static_cast<double>(grid.Y.To)), std::max(yFrom, static_cast<double>(grid.Y.To)), 6)) {
    const int y = static_cast<int>(std::lround(py(t)));
    p.drawLine(area.left() - 4, y, area.left(), y);
    const QString text = Number(t);
    p.drawText(area.left() - 6 - fm.horizontalAdvance(text), y + fm.ascent() / 2, text);
  }
  // The title is turned a quarter turn so that it reads upward, which makes the plot's height the
  // width of its text box. The restore is needed, or the legend would be drawn in the turned
  // coordinates.
  p.save();
  p.translate(12, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, -fm.ascent(), area.height(), fm.height()), Qt::AlignHCenter, yTitle);
  p.restore();

  // The legend: the scale from the lowest output (bottom) to the highest.
  const QRect bar(area.right() + 14, area.top(), 14, area.height());
  for (int y = 0; y < bar.height(); ++y) {
    // Row 0 is the top and gets t = 1, the colour of the highest output.
    p.setPen(SurfaceColour(1.0 - static_cast<double>(y) / std::max(1, bar.height() - 1)));
    p.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
  }
  p.setPen(Qt::black);
  p.drawRect(bar.adjusted(0, 0, -1, -1));
  for (double t : Ticks(lo, hi, 5)) {
    // A scaled value of 0 lands on the bar's bottom row and 1 on its top row, matching the colours
    // drawn above.
    const int y = static_cast<int>(std::lround(bar.bottom() - scaled(t) * (bar.height() - 1)));
    p.drawLine(bar.right(), y, bar.right() + 3, y);
    p.drawText(bar.right() + 5, y + fm.ascent() / 2, Number(t));
  }
  p.save();
  p.translate(size.width() - 6, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, -fm.ascent(), area.height(), fm.height()), Qt::AlignHCenter, outputTitle);
  p.restore();
  return picture;
}

// Must agree with the inputs the navigator feeds: in EvaluateTestPosition systems 0 and 3 get the
// obstacle's angle and distance, 1 and 2 the target's, with the angle first in both cases.
QString InputTitle(int system, int axis) {
  const bool obstacle = system == 0 || system == 3;
  if (axis == 0) return obstacle ? "angle to the obstacle (degrees)" : "angle to the target (degrees)";
  return obstacle ? "distance to the obstacle (world units)" : "distance to the target (world units)";
}

QString OutputTitle(int system) {
  switch (system) {
    case 0: return "turn away from the obstacle (degrees)";
    case 1: return "turn towards the target (degrees)";
    case 2: return "speed while seeking";
    default: return "speed while avoiding";
  }
}

// --- The window ------------------------------------------------------------------

ControlSurfaceWindow::ControlSurfaceWindow(MainWindow& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), sim_(main.Sim()) {
  setObjectName("ControlSurface");
  setWindowTitle("Control Surface");
  resize(860, 560);

  systemBox_ = new QComboBox(this);
  systemBox_->setObjectName("CmbSurfaceSystem");
  for (int k = 0; k < 4; ++k) systemBox_->addItem(QString("%1  %2").arg(k).arg(OutputTitle(k)));
  // The activated signal comes only from a user's choice, so the setCurrentIndex in SetSystem does
  // not call back into it.
  connect(systemBox_, &QComboBox::activated, this, [this](int k) { SetSystem(k); });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("System:", this));
  top->addWidget(systemBox_);
  static const char* const names[4] = {"SpnXFrom", "SpnXTo", "SpnYFrom", "SpnYTo"};
  static const char* const captions[4] = {"X from", "to", "Y from", "to"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(names[i]);
    box->setRange(-1e6, 1e6);
    box->setDecimals(2);
    // Without keyboard tracking a typed number arrives once it is complete, so no surface is
    // computed for its first digits.
    box->setKeyboardTracking(false);
    ranges_[i] = box;
    top->addWidget(new QLabel(captions[i], this));
    top->addWidget(box);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { RangesFromBoxes(); });
  }
  defaultRanges_ = new QPushButton("Editor's ranges", this);
  defaultRanges_->setObjectName("CmdDefaultRanges");
  connect(defaultRanges_, &QPushButton::clicked, this, [this] { DefaultRanges(); });
  top->addWidget(defaultRanges_);
  top->addStretch();

  plot_ = new SurfacePlot(*this);
  plot_->setObjectName("SurfacePlot");
  plot_->setMinimumSize(320, 240);
  probeText_ = new QLabel("Click the surface to pin a probe there.", this);
  probeText_->setObjectName("LblProbe");
  probeText_->setTextFormat(Qt::PlainText);
  probeText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  probeText_->setFont(QFont("Monospace", 9));
  probeText_->setMinimumWidth(230);
  hoverText_ = new QLabel(" ", this);
  hoverText_->setObjectName("LblHover");
  pointText_ = new QLabel(" ", this);
  pointText_->setObjectName("LblOperatingPoint");

  auto* middle = new QHBoxLayout;
  middle->addWidget(plot_, 1);
  middle->addWidget(probeText_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(hoverText_);
  layout->addWidget(pointText_);
  // Has to come last: it ends in Refresh, which uses the range boxes, the plot and the labels.
  DefaultRanges();
}

ControlSurfaceWindow::~ControlSurfaceWindow() = default;

// Returns the simulation's own record, not a copy, so edits to it show up through its revision.
// SetSystem keeps the index within 0 to 3.
const FuzzyClass& ControlSurfaceWindow::SystemRecord() const { return sim_.FuzzySystems[system_]; }

// Can be called from code as well as from the box, so it brings the box into line first. Choosing
// the current system again changes nothing and keeps the trail and probe.
void ControlSurfaceWindow::SetSystem(int system) {
  if (system < 0 || system > 3) return;
  if (systemBox_->currentIndex() != system) systemBox_->setCurrentIndex(system);
  if (system == system_) return;
  system_ = system;
  // Trail and probe hold values of the previous system's inputs and would mean something else on
  // the new axes.
  trail_.clear();
  pointText_->setText(" ");
  probe_.reset();
  UpdateProbeText();
  DefaultRanges();
}

// With autoRange_ set, Refresh reads the ranges from the system at each recomputation. Clearing
// gridValid_ forces one now, even if the revision is unchanged.
void ControlSurfaceWindow::DefaultRanges() {
  autoRange_ = true;
  gridValid_ = false;
  Refresh();
}

// Ranges set here stay fixed while the system is edited, until DefaultRanges is called. A
// non-finite or empty range is ignored and leaves the current grid in place; a reversed one is
// accepted.
void ControlSurfaceWindow::SetRanges(Single xFrom, Single xTo, Single yFrom, Single yTo) {
  const bool usable = std::isfinite(xFrom) && std::isfinite(xTo) && std::isfinite(yFrom) && std::isfinite(yTo) &&
                      xFrom != xTo && yFrom != yTo;
  if (!usable) return;
  autoRange_ = false;
  x_ = {xFrom, xTo, GridSize};
  y_ = {yFrom, yTo, GridSize};
  gridValid_ = false;
  Refresh();
}

void ControlSurfaceWindow::RangesFromBoxes() {
  SetRanges(ToSingle(ranges_[0]->value()), ToSingle(ranges_[1]->value()), ToSingle(ranges_[2]->value()),
            ToSingle(ranges_[3]->value()));
}

void ControlSurfaceWindow::ShowRangesInBoxes() {
  const double values[4] = {x_.From, x_.To, y_.From, y_.To};
  for (int i = 0; i < 4; ++i) {
    // Unblocked, the first setValue would call RangesFromBoxes with one new and three old values,
    // and SetRanges would also switch autoRange_ off. The boxes round to two decimals, while x_
    // and y_ keep the exact values.
    const QSignalBlocker quiet(ranges_[i]);
    ranges_[i]->setValue(values[i]);
  }
}

// Costs little when nothing has changed: the grid depends on gridValid_ and the revision, the
// probe on its own revision, and the trail on the tick count.
void ControlSurfaceWindow::Refresh() {
  const FuzzyClass& system = SystemRecord();
  if (!gridValid_ || system.Revision() != gridRevision_) {
    if (autoRange_) {
      const auto axes = AxisInputs(system);
      Single lo = 0, hi = 0;
      system.PlotRange(axes[0], lo, hi);
      x_ = {lo, hi, GridSize};
      system.PlotRange(axes[1], lo, hi);
      y_ = {lo, hi, GridSize};
    }
    ShowRangesInBoxes();
    ComputeSurface(system, x_, y_, grid_);
    gridRevision_ = system.Revision();
    gridValid_ = true;
    // Comes after the grid is filled, because the plot paints its cached picture from grid_.
    plot_->Invalidate();
  }
  // Infers the pinned point again under the edited system. Pin stores the new revision, so this
  // happens once per edit.
  if (probe_ && probeRevision_ != system.Revision()) Pin(probe_->X, probe_->Y);

  // The operating point of the last run step, once per step seen.
  const long tick = main_.TicksRun();
  if (tick != seenTick_) {
    // Stored before the checks below, so a step that they reject is not looked at again.
    seenTick_ = tick;
    const OperatingPoint op = OperatingPointOf(sim_.LastStep, system_);
    if (sim_.Mode == mode::Run && op.Valid && std::isfinite(op.X) && std::isfinite(op.Y)) {
      const QPointF point(op.X, op.Y);
      // While the inputs stand still no point is added, so one spot cannot push the older path out
      // of the trail, whose length is capped at TrailLength.
      if (trail_.empty() || trail_.back() != point) {
        trail_.push_back(point);
        while (static_cast<int>(trail_.size()) > TrailLength) trail_.pop_front();
        plot_->update();
      }
    }
  }
  if (!trail_.empty()) {
    const QPointF& op = trail_.back();
    // Ordering the ends makes the test hold for reversed ranges. A point outside is still reported
    // in the text, although the plot clips it away.
    const bool inside = std::min(x_.From, x_.To) <= op.x() && op.x() <= std::max(x_.From, x_.To) &&
                        std::min(y_.From, y_.To) <= op.y() && op.y() <= std::max(y_.From, y_.To);
    const QString text = QString("Last step: %1 = %2, %3 = %4%5")
                             .arg(InputTitle(system_, 0), Number(op.x()), InputTitle(system_, 1), Number(op.y()),
                                  inside ? "" : "  (outside the ranges shown)");
    if (pointText_->text() != text) pointText_->setText(text);
  }
}

// Keeps the whole inference, not just the point, together with the revision it was made under,
// which Refresh compares later.
void ControlSurfaceWindow::Pin(Single x, Single y) {
  probe_ = InferAt(SystemRecord(), x, y);
  probeRevision_ = SystemRecord().Revision();
  UpdateProbeText();
  plot_->update();
}

void ControlSurfaceWindow::UpdateProbeText() {
  if (!probe_) {
    probeText_->setText("Click the surface to pin a probe there.");
    return;
  }
  const PointInference& p = *probe_;
  const int regions = SystemRecord().Get_No_Of_Inp_Regions();
  QString text = QString("x = %1\ny = %2\noutput = %3\n\n").arg(Number(p.X), Number(p.Y), Number(p.Output));
  for (int axis = 0; axis < 2; ++axis) {
    text += axis == 0 ? "x degrees\n" : "y degrees\n";
    // The second bound keeps s inside the Degrees array, whatever number of regions the system
    // reports.
    for (int s = 0; s < regions && s < MaxSets; ++s)
      text += QString("  %1 %2\n").arg(QString::fromStdString(SetName(axis, s, regions)), -10).arg(Number(p.Degrees[axis][s]));
  }
  text += "\nrule  x y  strength -> out\n";
  for (const RuleFiring& f : p.Rules) {
    // An asterisk marks a rule with a strength above zero. The fixed field widths line up as
    // columns because the label uses a monospaced font; a negative width aligns to the left.
    text += QString("%1%2  %3 %4  %5 -> %6\n")
                .arg(f.Strength > 0 ? "*" : " ")
                .arg(f.Rule, 2)
                .arg(f.XSet)
                .arg(f.YSet)
                .arg(Number(f.Strength), -8)
                .arg(Number(f.Output));
  }
  if (!p.AnyFired) text += "\nno rule fires here: output 0\n";
  probeText_->setText(text);
}

// Infers at the pointer's exact inputs instead of reading the grid, so the number can differ
// slightly from the colour of the block under the pointer. The pinned probe is left alone.
void ControlSurfaceWindow::ShowHover(Single x, Single y) {
  const PointInference p = InferAt(SystemRecord(), x, y);
  hoverText_->setText(QString("%1 = %2,  %3 = %4:  %5 = %6")
                          .arg(InputTitle(system_, 0), Number(x), InputTitle(system_, 1), Number(y), OutputTitle(system_),
                               Number(p.Output)));
}

// Returns an empty string on success and the error text otherwise. Writes the grid as last
// computed, with the angle varying fastest within each distance.
QString ControlSurfaceWindow::SaveGridCsv(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return file.errorString();
  QByteArray text = "angle,distance,output\n";
  char line[96];
  for (int r = 0; r < grid_.Y.Count; ++r)
    for (int c = 0; c < grid_.X.Count; ++c) {
      // Nine significant digits are enough to read a single-precision value back exactly.
      std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", static_cast<double>(grid_.X.At(c)),
                    static_cast<double>(grid_.Y.At(r)), static_cast<double>(grid_.At(c, r)));
      text += line;
    }
  // QSaveFile replaces the target only on commit, so a failed or short write leaves an existing
  // file as it was.
  if (file.write(text) != text.size() || !file.commit()) return file.errorString();
  return {};
}

// --- The plot ----------------------------------------------------------------------

SurfacePlot::SurfacePlot(ControlSurfaceWindow& owner) : QWidget(&owner), owner_(owner) {
  // Needed for the hover text, since Qt otherwise sends moves only while a button is held.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The inverse of ToPixels; change them together. In a plot starting at 64 and 164 wide, pixel 146
// gives fx = 0.5, which on a range from 0 to 180 means 90.
QPointF SurfacePlot::ToInputs(QPointF pixel) const {
  const QRect area = SurfacePlotArea(size());
  const SurfaceGrid& g = owner_.grid_;
  const double fx = (pixel.x() - area.left()) / area.width();
  const double fy = (area.bottom() + 1 - pixel.y()) / area.height();
  return {g.X.From + fx * (static_cast<double>(g.X.To) - g.X.From), g.Y.From + fy * (static_cast<double>(g.Y.To) - g.Y.From)};
}

QPointF SurfacePlot::ToPixels(double x, double y) const {
  const QRect area = SurfacePlotArea(size());
  const SurfaceGrid& g = owner_.grid_;
  const double xs = static_cast<double>(g.X.To) - g.X.From, ys = static_cast<double>(g.Y.To) - g.Y.From;
  return {area.left() + (xs != 0 ? (x - g.X.From) / xs : 0.5) * area.width(),
          area.bottom() + 1 - (ys != 0 ? (y - g.Y.From) / ys : 0.5) * area.height()};
}

void SurfacePlot::paintEvent(QPaintEvent*) {
  // The map, iso-lines and axes are painted again only after an invalidation or a change of size;
  // a new trail point or probe reuses the picture.
  if (!cacheValid_ || cache_.size() != size()) {
    const int k = owner_.system_;
    cache_ = PaintSurface(owner_.grid_, size(), InputTitle(k, 0), InputTitle(k, 1), OutputTitle(k));
    cacheValid_ = true;
  }
  QPainter p(this);
  p.drawImage(0, 0, cache_);
  p.setRenderHint(QPainter::Antialiasing);
  // Keeps trail points and a probe outside the shown ranges from being drawn over the axes and
  // legend.
  p.setClipRect(SurfacePlotArea(size()));
  // The operating point's trail fades with age; the newest point is ringed.
  const auto& trail = owner_.trail_;
  const int n = static_cast<int>(trail.size());
  for (int i = 0; i < n; ++i) {
    const QPointF at = ToPixels(trail[i].x(), trail[i].y());
    // The oldest point is faintest and the newest fully opaque: with four points alpha runs from
    // 93 to 255.
    const int alpha = 40 + 215 * (i + 1) / n;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 60, 60, alpha));
    const double r = i + 1 == n ? 5 : 2.5;
    p.drawEllipse(at, r, r);
  }
  if (n > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(ToPixels(trail.back().x(), trail.back().y()), 8, 8);
  }
  if (owner_.probe_) {
    const QPointF at = ToPixels(owner_.probe_->X, owner_.probe_->Y);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(at + QPointF(-7, 0), at + QPointF(7, 0));
    p.drawLine(at + QPointF(0, -7), at + QPointF(0, 7));
  }
}

void SurfacePlot::mouseMoveEvent(QMouseEvent* e) {
  // Margin pixels would convert to inputs beyond the shown ranges, so they are ignored.
  if (!SurfacePlotArea(size()).contains(e->position().toPoint())) return;
  const QPointF in = ToInputs(e->position());
  owner_.ShowHover(ToSingle(in.x()), ToSingle(in.y()));
}

void SurfacePlot::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !SurfacePlotArea(size()).contains(e->position().toPoint())) return;
  const QPointF in = ToInputs(e->position());
  owner_.Pin(ToSingle(in.x()), ToSingle(in.y()));
}

// The hover text belongs to the point under the pointer and goes when the pointer leaves; the
// probe's text stays.
void SurfacePlot::leaveEvent(QEvent*) { owner_.hoverText_->setText(" "); }

}  // namespace fnav::qt
