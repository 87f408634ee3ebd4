/*
 * Runs one list of drawing steps on a NullCanvas and a RecordingCanvas side by side and compares
 * their positions after each step. Neither canvas is reset in between, so each step starts from
 * the position the previous one left, and a difference can carry on into later steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless.h"

namespace fnav {
namespace {

// A discarding canvas skips the drawing itself, not the rules: after every operation
// its position and state are those of a canvas that draws.
TEST(DiscardingCanvas, KeepsTheStateOfEveryOperation) {
  struct Step {
    const char* Name;
    std::function<void(Canvas&)> Do;
  };
  const Step steps[] = {
      {"Line", [](Canvas& c) { c.Line(1, 2, 30, 40); }},
      {"LineTo", [](Canvas& c) { c.LineTo(50, 60, Red); }},
      {"Box", [](Canvas& c) { c.Box(5, 6, 70, 80); }},
      {"FilledBox", [](Canvas& c) { c.FilledBox(7, 8, 71, 81, Blue); }},
      {"Circle", [](Canvas& c) { c.Circle(100, 90, 12); }},
      {"PSet", [](Canvas& c) { c.PSet(7, 9, Red); }},
      {"Print", [](Canvas& c) { c.Print("ab\rcd"); }},
      {"PrintNumber", [](Canvas& c) { c.PrintNumber(-2.5); }},
      {"Cls", [](Canvas& c) { c.Cls(); }},
      {"Print after Cls", [](Canvas& c) { c.Print(std::string(40, 'x') + "\r\n"); }},
  };
  NullCanvas discarding(1100, 900);
  RecordingCanvas recording(1100, 900);
  // Both need the same scale and font size, since Print moves down by a line height that depends
  // on them.
  for (Canvas* c : {static_cast<Canvas*>(&discarding), static_cast<Canvas*>(&recording)}) {
    c->Scale(10, 20, 230, 200);
    c->SetFontSize(12);
  }
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Do(discarding);
    s.Do(recording);
    EXPECT_EQ(discarding.CurrentX, recording.CurrentX);
    EXPECT_EQ(discarding.CurrentY, recording.CurrentY);
  }
  // Makes sure the reference canvas really drew something.
  EXPECT_FALSE(recording.Records.empty());
}

}  // namespace
}  // namespace fnav
