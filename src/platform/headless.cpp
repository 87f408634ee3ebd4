/*
 * Runs the program's clock, event loop and canvases without a window. Time moves only when it is
 * advanced, by a caller or by a pause, and posted actions run only inside a yield or a wait,
 * followed by the hooks. One canvas estimates text size from character counts; the other turns
 * each rendering call into a record that can be filtered by kind afterwards.
 */
#include "platform/headless.h"

#include <cmath>
#include <utility>

namespace fnav {

void ManualClock::Advance(double seconds) {
  constexpr double Day = 86400.0;
  // fmod keeps the sign of its dividend, so a step back past midnight needs the correction below:
  // 10 s minus 20 s gives -10, then 86390.
  now_ = std::fmod(now_ + seconds, Day);
  if (now_ < 0) now_ += Day;
}

void HeadlessEventLoop::DoEvents() {
  ++Yields;
  // Taken out first: an action may post again or yield itself.
  auto actions = std::move(posted_);
  // A moved-from container has no guaranteed content; clearing it leaves an empty queue for
  // actions posted during the loop, which wait for the next yield.
  posted_.clear();
  for (auto& action : actions) action();
  if (OnYield) OnYield();
}

void HeadlessEventLoop::WaitForEvents() {
  ++Waits;
  auto actions = std::move(posted_);
  posted_.clear();
  // Decided before anything runs, since an action may change the hooks or post again.
  const bool scripted = !actions.empty() || OnWait || OnYield;
  for (auto& action : actions) action();
  if (OnWait) OnWait();
  if (OnYield) OnYield();
  // Nothing would ever arrive: end rather than let a test hang.
  if (!scripted) EndProgram();
}

void HeadlessEventLoop::Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  PausedMilliseconds += milliseconds;
  // Nothing sleeps: a 250 ms pause moves the clock by 0.25 s at once.
  if (clock_ != nullptr) clock_->Advance(milliseconds / 1000.0);
}

namespace {
// Characters, not bytes: UTF-8 continuation bytes do not count.
double CharacterCount(std::string_view text) {
  double n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
double PointsToPixels(double points) { return points * 4.0 / 3.0; }
}  // namespace

double HeadlessMetricCanvas::TextWidthPixels(std::string_view text) const {
  // At 8.25 points the font is 11 pixels high, so five characters measure 5 * 0.6 * 11 = 33
  // pixels.
  return CharacterCount(text) * 0.6 * PointsToPixels(Font().Size);
}

double HeadlessMetricCanvas::TextHeightPixels(std::string_view) const { return 1.2 * PointsToPixels(Font().Size); }

std::vector<RecordingCanvas::Record> RecordingCanvas::Of(Op kind) const {
  std::vector<Record> out;
  for (const auto& r : Records)
    if (r.Kind == kind) out.push_back(r);
  return out;
}

// Copies the drawing state at the moment of the call, so later changes to pen or font leave
// earlier records as they were.
RecordingCanvas::Record RecordingCanvas::Base(Op kind) const {
  Record r;
  r.Kind = kind;
  r.DrawWidth = DrawWidth();
  r.Style = DrawStyle();
  r.Mode = DrawMode();
  r.Font = Font();
  return r;
}

void RecordingCanvas::RenderClear(Color back) {
  Record r = Base(Op::Clear);
  r.LineColor = back;
  Records.push_back(std::move(r));
}

void RecordingCanvas::RenderLine(double x1, double y1, double x2, double y2, Color c) {
  Record r = Base(Op::Line);
  r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2;
  r.LineColor = c;
  Records.push_back(std::move(r));
}

void RecordingCanvas::RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) {
  Record r = Base(Op::Box);
  r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2;
  r.LineColor = outline;
  r.Filled = filled;
  r.Fill = fill;
  Records.push_back(std::move(r));
}

void RecordingCanvas::RenderCircle(double x, double y, double radius, Color outline, bool filled, Color fill) {
  Record r = Base(Op::Circle);
  r.X1 = x, r.Y1 = y, r.R = radius;
  r.LineColor = outline;
  r.Filled = filled;
  r.Fill = fill;
  Records.push_back(std::move(r));
}

void RecordingCanvas::RenderPoint(double x, double y, Color c) {
  Record r = Base(Op::Point);
  r.X1 = x, r.Y1 = y;
  r.LineColor = c;
  Records.push_back(std::move(r));
}

// Canvas::Print calls this once per non-empty line, so text of several lines gives several
// records.
void RecordingCanvas::RenderText(double x, double y, std::string_view text) {
  Record r = Base(Op::Text);
  r.X1 = x, r.Y1 = y;
  r.LineColor = ForeColor();
  // The view is valid only during the call, so the record keeps its own copy.
  r.Text = std::string(text);
  Records.push_back(std::move(r));
}

}  // namespace fnav
