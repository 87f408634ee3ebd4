#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fnav {

namespace {

// The first '\r' or '\n' in [from, end), or end.
const char* NextBreak(const char* from, const char* end) {
  const auto n = static_cast<std::size_t>(end - from);
  if (n < 32) {  // a number or a word: the library's search costs more than it saves
    for (; from != end; ++from)
      if (*from == '\r' || *from == '\n') return from;
    return end;
  }
  const void* cr = std::memchr(from, '\r', n);
  const void* lf = std::memchr(from, '\n', cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : n);
  if (lf != nullptr) return static_cast<const char*>(lf);
  return cr != nullptr ? static_cast<const char*>(cr) : end;
}

// Calls each(line) for every line of printed text: "\r\n", a lone "\r" and a lone "\n"
// each end one. Text is printed and measured on every tick, so the lines are visited
// in place rather than collected, and found by the library's fast byte search.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  const char* start = text.data();
  const char* const end = start + text.size();
  for (const char* brk = NextBreak(start, end); brk != end; brk = NextBreak(start, end)) {
    each(std::string_view(start, static_cast<std::size_t>(brk - start)));
    start = brk + 1;
    if (*brk == '\r' && start != end && *start == '\n') ++start;
  }
  each(std::string_view(start, static_cast<std::size_t>(end - start)));
}

}  // namespace

// A fresh surface counts in pixels until its owner sets a scale.
Canvas::Canvas(int pixelWidth, int pixelHeight)
    : scaleWidth_(static_cast<Single>(std::max(pixelWidth, 1))),
      scaleHeight_(static_cast<Single>(std::max(pixelHeight, 1))),
      pixelWidth_(std::max(pixelWidth, 1)),
      pixelHeight_(std::max(pixelHeight, 1)) {}

// A zero extent would make every pixel mapping divide by zero, so it is refused and
// the previous extent kept.
void Canvas::SetScaleWidth(Single w) {
  if (w != 0) scaleWidth_ = w;
}

void Canvas::SetScaleHeight(Single h) {
  if (h != 0) scaleHeight_ = h;
}

void Canvas::Scale(Single x1, Single y1, Single x2, Single y2) {
  scaleLeft_ = x1;
  scaleTop_ = y1;
  SetScaleWidth(ToSingle(static_cast<double>(x2) - x1));
  SetScaleHeight(ToSingle(static_cast<double>(y2) - y1));
}

void Canvas::SetPixelSize(int w, int h) {
  pixelWidth_ = std::max(w, 1);
  pixelHeight_ = std::max(h, 1);
}

void Canvas::Cls() {
  if (!discards_) RenderClear(backColor_);
  CurrentX = scaleLeft_;
  CurrentY = scaleTop_;
}

void Canvas::EmitLine(Single x1, Single y1, Single x2, Single y2, Color c) { RenderLine(x1, y1, x2, y2, c); }

void Canvas::EmitBox(Single x1, Single y1, Single x2, Single y2, Color outline, bool filled, Color fill) {
  RenderBox(x1, y1, x2, y2, outline, filled, fill);
}

void Canvas::EmitCircle(Single x, Single y, Single r, Color outline, bool filled, Color fill) {
  RenderCircle(x, y, r, outline, filled, fill);
}

void Canvas::EmitPoint(Single x, Single y, Color c) { RenderPoint(x, y, c); }

void Canvas::Print(std::string_view text) {
  // One line lower on the screen, whichever way the user's y runs.
  const double unitsPerPixelY = static_cast<double>(scaleHeight_) / pixelHeight_;
  ForEachLine(text, [&](std::string_view line) {
    if (!line.empty() && !discards_) RenderText(CurrentX, CurrentY, line);
    CurrentX = scaleLeft_;
    CurrentY = ToSingle(CurrentY + TextHeightPixels(line) * unitsPerPixelY);
  });
}

Single Canvas::TextWidth(std::string_view text) const {
  double widest = 0;
  ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, TextWidthPixels(line)); });
  return ToSingle(widest * std::fabs(static_cast<double>(scaleWidth_)) / pixelWidth_);
}

Single Canvas::TextHeight(std::string_view text) const {
  double total = 0;
  ForEachLine(text, [&](std::string_view line) { total += TextHeightPixels(line); });
  return ToSingle(total * std::fabs(static_cast<double>(scaleHeight_)) / pixelHeight_);
}

}  // namespace fnav
