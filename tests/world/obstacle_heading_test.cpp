// An obstacle's drawing after a move, whatever its heading did in between, is the
// drawing of an obstacle that stands there with that heading and never moved.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless.h"
#include "world/obstacle.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

std::vector<RecordingCanvas::Record> Lines(const RecordingCanvas& c) { return c.Of(Op::Line); }

TEST(ObstacleHeading, DrawingAfterAMoveMatchesAFreshObstacle) {
  struct Case {
    const char* Name;
    double MoveHeading, DrawHeading;
    Single Speed;
  };
  const Case cases[] = {
      {"same heading", 37.25, 37.25, 2},
      {"turned between", 37.25, 211.5, 2},
      {"backwards", 300, 300, -1.5f},
      {"zero, then minus zero", 0.0, -0.0, 3},
      {"minus zero, then zero", -0.0, 0.0, 3},
      {"a large heading", 12345.678, 12345.678, 1},
      {"headings a Single apart", 90.0, std::nextafter(90.0f, 100.0f), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingCanvas moved(1100, 900), fresh(1100, 900);
    for (RecordingCanvas* pic : {&moved, &fresh}) {
      pic->SetScaleWidth(220);
      pic->SetScaleHeight(180);
    }
    // No clock or random source: the obstacle only travels.
    ObstacleClass a, b;
    a.Init(&moved, 50, 60, 4, false, true);
    a.SetMotion(c.MoveHeading, c.Speed);
    a.Move(moved);
    a.SetMotion(c.DrawHeading, c.Speed);
    a.Draw();

    b.Init(&fresh, a.GetX(), a.GetY(), 4, false, true);
    b.SetMotion(c.DrawHeading, c.Speed);
    b.Draw();

    const auto la = Lines(moved), lb = Lines(fresh);
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t k = 0; k < la.size(); ++k) {
      SCOPED_TRACE(k);
      // Bit for bit: the arrow's ends are where a fresh computation puts them.
      EXPECT_EQ(la[k].X1, lb[k].X1);
      EXPECT_EQ(la[k].Y1, lb[k].Y1);
      EXPECT_EQ(la[k].X2, lb[k].X2);
      EXPECT_EQ(la[k].Y2, lb[k].Y2);
    }
  }
}

// The move itself goes along the heading it has at that moment.
TEST(ObstacleHeading, EachMoveUsesTheCurrentHeading) {
  RecordingCanvas pic(1100, 900);
  pic.SetScaleWidth(220);
  pic.SetScaleHeight(180);
  ObstacleClass o;
  o.Init(&pic, 100, 90, 4, false, true);
  o.SetMotion(0, 2);
  o.Move(pic);
  EXPECT_FLOAT_EQ(o.GetX(), 102);
  EXPECT_FLOAT_EQ(o.GetY(), 90);
  o.SetMotion(90, 2);  // 3.14 / 2 radians: nearly straight down
  o.Move(pic);
  EXPECT_NEAR(o.GetX(), 102 + 2 * std::cos(1.57), 1e-5);
  EXPECT_NEAR(o.GetY(), 90 + 2 * std::sin(1.57), 1e-5);
  o.SetMotion(0, 2);
  o.Move(pic);
  EXPECT_NEAR(o.GetX(), 104 + 2 * std::cos(1.57), 1e-5);
}

}  // namespace
}  // namespace fnav
