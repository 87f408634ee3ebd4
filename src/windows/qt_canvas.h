#pragma once
// The Canvas over Qt: an image-backed surface with the user scale; the widget that
// shows it paints the image when the handler ends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>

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
  struct FontEntry {
    QFont Font;
    QFontMetricsF Metrics{QFont()};
    QString Key;  // prefixes the texts laid out in this font
  };
  // Lines, boxes, circles and points are rasterised straight into the image: aliased,
  // each pixel touched once, so XOR drawing erases exactly what it drew. Text goes
  // through a painter that stays open between operations.
  QPainter& TextPainter();
  const FontEntry& CurrentFont() const;
  // Points the pixel accessors at the image's rows; first thing in every operation.
  void Lock();
  std::uint32_t* Row(int y) { return pixels_ + y * stride_; }
  void Plot(int x, int y, std::uint32_t rgb, bool xorMode);
  void Column(int x, int y1, int y2, std::uint32_t rgb, bool xorMode);
  void Span(int x1, int x2, int y, std::uint32_t rgb, bool xorMode);
  void FillRect(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool xorMode);
  void ThinLine(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool dotted, bool xorMode);
  void ThickLine(double x1, double y1, double x2, double y2, int width, std::uint32_t rgb, bool xorMode);
  void Disc(double cx, double cy, double r, std::uint32_t rgb, bool xorMode);
  void Ring(double cx, double cy, double inner, double outer, std::uint32_t rgb, bool xorMode);

  QImage image_;
  std::uint32_t* pixels_ = nullptr;
  qsizetype stride_ = 0;  // in pixels
  int w_ = 0, h_ = 0;
  mutable std::unique_ptr<QPainter> painter_;
  mutable FontEntry font_;
  mutable CanvasFont fontKey_;
  mutable bool fontValid_ = false;
  mutable std::map<std::string, QString> families_;  // face name -> installed family
  std::unordered_map<QString, QStaticText> texts_;   // laid-out texts, by font and text
  mutable std::unordered_map<QString, double> widths_;
  unsigned long generation_ = 0;
};

// Maps a core colour (including ButtonFace) to a Qt colour.
QColor ToQColor(Color c);
// The font for a canvas font name, falling back to DejaVu Sans when the face is missing.
QFont ToQFont(const CanvasFont& font);
// The installed family for a face name ("@Arial Unicode MS", "Verdana"), or DejaVu Sans.
QString ResolveFamily(const std::string& face);

}  // namespace fnav::qt
