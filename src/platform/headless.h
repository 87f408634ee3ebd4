#pragma once
// Headless implementations of the platform interfaces: used by the tests, the
// benchmarks and the command-line tool.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"

namespace fnav {

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double seconds = 43200.0) : now_(seconds) {}
  Single Timer() override { return ToSingle(now_); }
  void Set(double seconds) { now_ = seconds; }
  // Advances and wraps at midnight, as the real clock does.
  void Advance(double seconds);
  double Now() const { return now_; }

 private:
  double now_;
};

// Keys held down as a test or a script says.
class HeldKeys final : public KeyState {
 public:
  bool IsKeyDown(int virtualKey) const override { return held_.count(virtualKey) != 0; }
  void Press(int virtualKey) { held_.insert(virtualKey); }
  void Release(int virtualKey) { held_.erase(virtualKey); }
  void ReleaseAll() { held_.clear(); }

 private:
  std::set<int> held_;
};

// Counts yields and runs scripted actions inside them, the way the real loop would
// deliver an event. Pause advances the attached clock instead of sleeping.
class HeadlessEventLoop final : public EventLoop {
 public:
  explicit HeadlessEventLoop(ManualClock* clock = nullptr) : clock_(clock) {}
  void DoEvents() override;
  void WaitForEvents() override;
  void Pause(int milliseconds) override;
  void EndProgram() override { ending_ = true; }
  bool Ending() const override { return ending_; }

  // Called at every DoEvents and WaitForEvents (after the queued actions).
  std::function<void()> OnYield;
  // Called at every WaitForEvents; a wait with nothing scripted would block forever,
  // so without a handler the loop ends the program instead.
  std::function<void()> OnWait;
  // Runs once, at the next yield.
  void Post(std::function<void()> action) { posted_.push_back(std::move(action)); }

  long Yields = 0;
  long Waits = 0;
  long PausedMilliseconds = 0;

 private:
  ManualClock* clock_;
  std::vector<std::function<void()>> posted_;
  bool ending_ = false;
};

class RecordingAlerts final : public Alerts {
 public:
  struct Message {
    std::string Text, Title;
    MsgBoxIcon Icon;
  };
  void Beep() override { ++Beeps; }
  void MsgBox(std::string_view text, std::string_view title, MsgBoxIcon icon) override {
    Messages.push_back({std::string(text), std::string(title), icon});
  }
  int Beeps = 0;
  std::vector<Message> Messages;
};

class RecordingWindowRequests final : public WindowRequests {
 public:
  void ShowMembershipFunctions() override { ++MembershipFunctions; }
  void ShowRobotAndObstacles() override { ++RobotAndObstacles; }
  void ShowIntelligentMechanisms() override { ++IntelligentMechanisms; }
  int MembershipFunctions = 0, RobotAndObstacles = 0, IntelligentMechanisms = 0;
};

// The text metric of the headless canvases, so that their layouts agree: each
// character 0.6 em wide, lines 1.2 em high (1 pt = 4/3 px).
class HeadlessMetricCanvas : public Canvas {
 protected:
  using Canvas::Canvas;
  double TextWidthPixels(std::string_view text) const override;
  double TextHeightPixels(std::string_view text) const override;
};

// Discards drawing, with the text metric of the recording canvas.
class NullCanvas final : public HeadlessMetricCanvas {
 public:
  NullCanvas(int pixelWidth = 1100, int pixelHeight = 900)
      : HeadlessMetricCanvas(pixelWidth, pixelHeight, Discarding{}) {}

 protected:
  void RenderClear(Color) override {}
  void RenderLine(double, double, double, double, Color) override {}
  void RenderBox(double, double, double, double, Color, bool, Color) override {}
  void RenderCircle(double, double, double, Color, bool, Color) override {}
  void RenderPoint(double, double, Color) override {}
  void RenderText(double, double, std::string_view) override {}
};

// Records every primitive with the state it was drawn with.
class RecordingCanvas final : public HeadlessMetricCanvas {
 public:
  enum class Op { Clear, Line, Box, Circle, Point, Text };
  struct Record {
    Op Kind;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R = 0;  // Line/Box corners, Circle centre and radius, Point, Text position
    Color LineColor = 0;  // outline, point or text colour; background for Clear
    bool Filled = false;
    Color Fill = 0;
    std::string Text;
    int DrawWidth = 1;
    fnav::DrawStyle Style = fnav::DrawStyle::Solid;
    fnav::DrawMode Mode = fnav::DrawMode::Copy;
    CanvasFont Font;
  };
  RecordingCanvas(int pixelWidth = 1100, int pixelHeight = 900) : HeadlessMetricCanvas(pixelWidth, pixelHeight) {}
  std::vector<Record> Records;
  void ClearRecords() { Records.clear(); }
  // Records of one kind, in drawing order.
  std::vector<Record> Of(Op kind) const;

 protected:
  void RenderClear(Color back) override;
  void RenderLine(double x1, double y1, double x2, double y2, Color c) override;
  void RenderBox(double x1, double y1, double x2, double y2, Color outline, bool filled, Color fill) override;
  void RenderCircle(double x, double y, double r, Color outline, bool filled, Color fill) override;
  void RenderPoint(double x, double y, Color c) override;
  void RenderText(double x, double y, std::string_view text) override;

 private:
  Record Base(Op kind) const;
};

}  // namespace fnav
