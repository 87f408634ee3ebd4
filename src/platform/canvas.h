#pragma once
// The drawing surface of picture boxes and windows. The base class owns the carried
// drawing state and the semantics of every operation (current position, fill rules,
// text lines); a concrete surface only renders primitives in user coordinates.
#include <string>
#include <string_view>

#include "numeric/numeric.h"
#include "platform/color.h"

namespace fnav {

enum class FillStyle { Solid = 0, Transparent = 1 };
enum class DrawStyle { Solid = 0, Dot = 2 };
enum class DrawMode { Copy, Xor };

struct CanvasFont {
  std::string Name = "MS Sans Serif";
  double Size = 8.25;  // points
  bool Bold = false;
};

class Canvas {
 public:
  Canvas(int pixelWidth, int pixelHeight);
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // User scale. Setting width or height keeps the origin; Scale sets both corners.
  void SetScaleWidth(Single w);
  void SetScaleHeight(Single h);
  void Scale(Single x1, Single y1, Single x2, Single y2);
  Single ScaleLeft() const { return scaleLeft_; }
  Single ScaleTop() const { return scaleTop_; }
  Single ScaleWidth() const { return scaleWidth_; }
  Single ScaleHeight() const { return scaleHeight_; }

  // Size of the surface in pixels; resizing keeps the user scale.
  void SetPixelSize(int w, int h);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  double ToPixelX(double x) const { return (x - scaleLeft_) * pixelWidth_ / scaleWidth_; }
  double ToPixelY(double y) const { return (y - scaleTop_) * pixelHeight_ / scaleHeight_; }
  double FromPixelX(double px) const { return scaleLeft_ + px * scaleWidth_ / pixelWidth_; }
  double FromPixelY(double py) const { return scaleTop_ + py * scaleHeight_ / pixelHeight_; }

  // Placement of the control inside its container, in the container's units.
  Single Left = 0, Top = 0, Width = 0, Height = 0;

  // Carried drawing state.
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c) { backColor_ = c; }
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  Color FillColor() const { return fillColor_; }
  void SetFillColor(Color c) { fillColor_ = c; }
  fnav::FillStyle FillStyle() const { return fillStyle_; }
  void SetFillStyle(fnav::FillStyle s) { fillStyle_ = s; }
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
  fnav::DrawStyle DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(fnav::DrawStyle s) { drawStyle_ = s; }
  fnav::DrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(fnav::DrawMode m) { drawMode_ = m; }
  const CanvasFont& Font() const { return font_; }
  void SetFontName(std::string_view name) {
    if (font_.Name != name) font_.Name.assign(name);  // set on every drawing: no copy when unchanged
  }
  void SetFontSize(double points) { font_.Size = points; }
  void SetFontBold(bool bold) { font_.Bold = bold; }
  Single CurrentX = 0, CurrentY = 0;

  // Operations.
  void Cls();
  void Line(Single x1, Single y1, Single x2, Single y2);
  void Line(Single x1, Single y1, Single x2, Single y2, Color c);
  void LineTo(Single x2, Single y2);  // from the current position
  void LineTo(Single x2, Single y2, Color c);
  void Box(Single x1, Single y1, Single x2, Single y2);  // outline; inside as the fill style says
  void Box(Single x1, Single y1, Single x2, Single y2, Color c);
  void FilledBox(Single x1, Single y1, Single x2, Single y2);  // filled with the line colour
  void FilledBox(Single x1, Single y1, Single x2, Single y2, Color c);
  void Circle(Single x, Single y, Single r);
  void Circle(Single x, Single y, Single r, Color c);
  void PSet(Single x, Single y, Color c);
  // Top left of the text at the current position; each carriage return starts a new
  // line; afterwards the position is at ScaleLeft, one line lower.
  void Print(std::string_view text);
  void PrintNumber(double v) { Print(PrintNumberText(v)); }
  Single TextWidth(std::string_view text) const;
  Single TextHeight(std::string_view text) const;

 protected:
  // A surface that shows nothing: the operations keep all their state and rules but
  // skip the rendering hooks, which would only be calls to empty functions.
  struct Discarding {};
  Canvas(int pixelWidth, int pixelHeight, Discarding) : Canvas(pixelWidth, pixelHeight) { discards_ = true; }

  // Rendering hooks; coordinates are user units, state is read through the getters.
  virtual void RenderClear(Color back) = 0;
  virtual void RenderLine(double x1, double y1, double x2, double y2, Color c) = 0;
  virtual void RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) = 0;
  virtual void RenderCircle(double x, double y, double r, Color outline, bool filled, Color fill) = 0;
  virtual void RenderPoint(double x, double y, Color c) = 0;
  virtual void RenderText(double x, double y, std::string_view text) = 0;
  virtual double TextWidthPixels(std::string_view text) const = 0;
  virtual double TextHeightPixels(std::string_view text) const = 0;

 private:
  Single scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_, scaleHeight_;
  int pixelWidth_, pixelHeight_;
  Color backColor_ = White, foreColor_ = Black, fillColor_ = Black;
  fnav::FillStyle fillStyle_ = fnav::FillStyle::Transparent;
  int drawWidth_ = 1;
  fnav::DrawStyle drawStyle_ = fnav::DrawStyle::Solid;
  fnav::DrawMode drawMode_ = fnav::DrawMode::Copy;
  CanvasFont font_;
  bool discards_ = false;
  // The hooks' calls, out of line: the coordinates cross as Singles, so they reach
  // the hooks rounded whatever the optimiser makes of the caller's arithmetic.
  void EmitLine(Single x1, Single y1, Single x2, Single y2, Color c);
  void EmitBox(Single x1, Single y1, Single x2, Single y2, Color outline, bool filled, Color fill);
  void EmitCircle(Single x, Single y, Single r, Color outline, bool filled, Color fill);
  void EmitPoint(Single x, Single y, Color c);
  void MoveTo(Single x, Single y);
};

// The drawing primitives are defined here, where the callers see them: a step makes
// several hundred of them, and on a discarding canvas each is only two stores.
inline void Canvas::MoveTo(Single x, Single y) {
  CurrentX = x;
  CurrentY = y;
}

inline void Canvas::Line(Single x1, Single y1, Single x2, Single y2) { Line(x1, y1, x2, y2, foreColor_); }

inline void Canvas::Line(Single x1, Single y1, Single x2, Single y2, Color c) {
  if (!discards_) EmitLine(x1, y1, x2, y2, c);
  MoveTo(x2, y2);
}

inline void Canvas::LineTo(Single x2, Single y2) { Line(CurrentX, CurrentY, x2, y2, foreColor_); }

inline void Canvas::LineTo(Single x2, Single y2, Color c) { Line(CurrentX, CurrentY, x2, y2, c); }

inline void Canvas::Box(Single x1, Single y1, Single x2, Single y2) { Box(x1, y1, x2, y2, foreColor_); }

inline void Canvas::Box(Single x1, Single y1, Single x2, Single y2, Color c) {
  if (!discards_) EmitBox(x1, y1, x2, y2, c, fillStyle_ == fnav::FillStyle::Solid, fillColor_);
  MoveTo(x2, y2);
}

inline void Canvas::FilledBox(Single x1, Single y1, Single x2, Single y2) { FilledBox(x1, y1, x2, y2, foreColor_); }

inline void Canvas::FilledBox(Single x1, Single y1, Single x2, Single y2, Color c) {
  if (!discards_) EmitBox(x1, y1, x2, y2, c, true, c);
  MoveTo(x2, y2);
}

inline void Canvas::Circle(Single x, Single y, Single r) { Circle(x, y, r, foreColor_); }

inline void Canvas::Circle(Single x, Single y, Single r, Color c) {
  if (!discards_) EmitCircle(x, y, r, c, fillStyle_ == fnav::FillStyle::Solid, fillColor_);
  MoveTo(x, y);
}

inline void Canvas::PSet(Single x, Single y, Color c) {
  if (!discards_) EmitPoint(x, y, c);
  MoveTo(x, y);
}

}  // namespace fnav
