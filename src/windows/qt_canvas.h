#pragma once
// The Canvas over Qt: an image-backed surface with the user scale; the widget that
// shows it paints the image when the handler ends.
#include <memory>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/canvas.h"

namespace fnav::qt {

class QtCanvas final : public Canvas {
 public:
  QtCanvas(int pixelWidth, int pixelHeight);
  // Resizes the image keeping the user scale and, scaled, what was drawn.
  void Resize(int pixelWidth, int pixelHeight);
  // Reading the image ends the painter that drawing keeps open between operations.
  const QImage& Image() const {
    EndPainting();
    return image_;
  }
  QImage& Image() {
    EndPainting();
    return image_;
  }
  void EndPainting() const;
  // Grows each time something is drawn, so a widget knows when to repaint.
  unsigned long Generation() const { return generation_; }

 protected:
  void RenderClear(Color back) override;
  void RenderLine(double x1, double y1, double x2, double y2, Color c) override;
  void RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) override;
  void RenderCircle(double x, double y, double r, Color outline, bool filled, Color fill) override;
  void RenderPoint(double x, double y, Color c) override;
  void RenderText(double x, double y, std::string_view text) override;
  double TextWidthPixels(std::string_view text) const override;
  double TextHeightPixels(std::string_view text) const override;

 private:
  // The painter, opened on first use and set up for one operation.
  QPainter& Begin(Color pen, bool dotted, bool xorMode);
  const QFont& CurrentFont() const;

  QImage image_;
  mutable std::unique_ptr<QPainter> painter_;
  mutable QFont font_;
  mutable CanvasFont fontKey_;
  mutable bool fontValid_ = false;
  unsigned long generation_ = 0;
};

// Maps a core colour (including ButtonFace) to a Qt colour.
QColor ToQColor(Color c);
// The font for a canvas font name, falling back to DejaVu Sans when the face is missing.
QFont ToQFont(const CanvasFont& font);

}  // namespace fnav::qt
