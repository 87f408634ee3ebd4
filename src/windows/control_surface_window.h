#pragma once
// The control surface: one system's output over its two inputs as a colour map with
// iso-lines and a legend, the run's operating point with a fading trail, the value
// under the pointer, and at a clicked point the degrees and firing strengths there.
#include <deque>
#include <optional>

#include <QImage>
#include <QWidget>

#include "fuzzy/fuzzy_views.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class MainWindow;

// The perceptual colour scale (viridis) at t in [0, 1].
QColor SurfaceColour(double t);

// Where a plot of `size` pixels puts the surface, leaving room for the axes and the
// legend.
QRect SurfacePlotArea(QSize size);
// The colour map, iso-lines, axes and legend of a grid, drawn for a widget of `size`.
QImage PaintSurface(const SurfaceGrid& grid, QSize size, const QString& xTitle, const QString& yTitle,
                    const QString& outputTitle);

// The inputs' and outputs' units of navigator system k, for the axes and the legend.
QString InputTitle(int system, int axis);
QString OutputTitle(int system);

class SurfacePlot;

class ControlSurfaceWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int GridSize = 200;  // points along each axis
  static constexpr int TrailLength = 40;

  ControlSurfaceWindow(MainWindow& main, QWidget* parent);
  ~ControlSurfaceWindow() override;

  // Redraws what changed since the last look: the surface when the system, its
  // knowledge or the ranges changed; the operating point after a run step.
  void Refresh();

  int System() const { return system_; }
  void SetSystem(int system);
  // The ranges shown; they follow the editor's plot ranges until the user sets one.
  void SetRanges(Single xFrom, Single xTo, Single yFrom, Single yTo);
  void DefaultRanges();
  const SurfaceGrid& Grid() const { return grid_; }
  // The run's operating points, oldest first.
  const std::deque<QPointF>& Trail() const { return trail_; }
  // Pins the probe at a point in input units and shows the inference there.
  void Pin(Single x, Single y);
  const std::optional<PointInference>& Probe() const { return probe_; }
  QLabel* ProbeText() const { return probeText_; }
  QLabel* HoverText() const { return hoverText_; }
  SurfacePlot* Plot() const { return plot_; }
  // Writes the grid as CSV; the error, empty when it was written.
  QString SaveGridCsv(const QString& path) const;

 private:
  friend class SurfacePlot;
  void ShowHover(Single x, Single y);
  void UpdateProbeText();
  void ShowRangesInBoxes();
  void RangesFromBoxes();
  const FuzzyClass& SystemRecord() const;

  MainWindow& main_;
  Simulation& sim_;
  int system_ = 0;
  bool autoRange_ = true;
  AxisRange x_, y_;
  SurfaceGrid grid_;
  std::uint64_t gridRevision_ = 0;
  bool gridValid_ = false;
  long seenTick_ = -1;
  std::deque<QPointF> trail_;
  std::optional<PointInference> probe_;
  std::uint64_t probeRevision_ = 0;

  QComboBox* systemBox_ = nullptr;
  QDoubleSpinBox* ranges_[4] = {};
  QPushButton* defaultRanges_ = nullptr;
  SurfacePlot* plot_ = nullptr;
  QLabel* probeText_ = nullptr;
  QLabel* hoverText_ = nullptr;
  QLabel* pointText_ = nullptr;
};

class SurfacePlot final : public QWidget {
  Q_OBJECT

 public:
  explicit SurfacePlot(ControlSurfaceWindow& owner);
  // The grid changed: the cached picture is drawn again at the next paint.
  void Invalidate() {
    cacheValid_ = false;
    update();
  }
  // A widget position in input units and back.
  QPointF ToInputs(QPointF pixel) const;
  QPointF ToPixels(double x, double y) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  ControlSurfaceWindow& owner_;
  QImage cache_;
  bool cacheValid_ = false;
};

}  // namespace fnav::qt
