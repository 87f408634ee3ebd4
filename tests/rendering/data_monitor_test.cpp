/*
 * Feeds sensor values to a DataMonitor and checks the label captions and the bars it draws on
 * recording canvases. The fixture loads the fuzzy systems and owns twelve canvases, wired as four
 * groups of three: obstacle angle, obstacle distance, target angle and target distance, one bar
 * for each of the first three fuzzy sets. The tests build the monitor, call InitDataCenter to
 * scale the bars, then UpdateDataCenter, and read the records back through Bar and Height.
 */
#include "rendering/data_monitor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

class DataMonitorTest : public ::testing::Test {
 protected:
  DataMonitorTest() {
    LoadFuzzySystems(systems);
    // The size is arbitrary except that MissingBarsAreSkipped expects 73 as the scale height of a
    // bar that was not scaled.
    for (auto& bar : bars) bar = std::make_unique<RecordingCanvas>(17, 73);
    for (int i = 0; i < 3; ++i) {
      // The wiring holds plain pointers and bars keeps the ownership, so a canvas unhooked from
      // the wiring can still be inspected.
      wiring.PicObstacleAngle[i] = bars[0 * 3 + i].get();
      wiring.PicObstacleDistance[i] = bars[1 * 3 + i].get();
      wiring.PicTargetAngle[i] = bars[2 * 3 + i].get();
      wiring.PicTargetDistance[i] = bars[3 * 3 + i].get();
    }
  }
  // Maps a group and a set to the flat array: Bar(2, 1), the target angle's middle set, is
  // bars[7].
  RecordingCanvas& Bar(int group, int i) { return *bars[group * 3 + i]; }
  // The height of the bar drawn last on a box.
  double Height(int group, int i) {
    // An update leaves a clear and then a box. The box starts at y = 0, so its Y2 is the height of
    // the bar and, on the 0 to 1 scale, the membership degree itself.
    const auto& records = Bar(group, i).Records;
    EXPECT_GE(records.size(), 2u);
    return records.back().Y2;
  }

  MainControls controls;
  FuzzySystemArray systems;
  std::array<std::unique_ptr<RecordingCanvas>, 12> bars;
  DataMonitorBars wiring;
};

TEST_F(DataMonitorTest, InitScalesEveryBarUpward) {
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  for (int g = 0; g < 4; ++g) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << "group " << g << " bar " << i);
      const Canvas& bar = Bar(g, i);
      // Top 1 and height -1 put y = 1 at the upper edge and 1 + (-1) = 0 at the lower one, so
      // larger degrees reach higher.
      EXPECT_EQ(bar.ScaleLeft(), 0);
      EXPECT_EQ(bar.ScaleTop(), 1);
      EXPECT_EQ(bar.ScaleWidth(), 1);
      EXPECT_EQ(bar.ScaleHeight(), -1);
    }
  }
}

TEST_F(DataMonitorTest, LabelsShowTheValuesInFixedPoint) {
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  // The arguments are obstacle angle and distance, target angle and distance, then the three
  // outputs. Inputs are shown with two decimals, 12.346 as 12.35, and outputs with four.
  monitor.UpdateDataCenter(12.346f, 100, -3, 7.5f, 0.5f, -1.25f, 2);
  EXPECT_EQ(controls.LblObstacleAngle.Caption, "12.35");
  EXPECT_EQ(controls.LblObstacleDistance.Caption, "100.00");
  EXPECT_EQ(controls.LblTargetAngle.Caption, "-3.00");
  EXPECT_EQ(controls.LblTargetDistance.Caption, "7.50");
  EXPECT_EQ(controls.LblFuzzyOutput[0].Caption, "0.5000");
  EXPECT_EQ(controls.LblFuzzyOutput[1].Caption, "-1.2500");
  EXPECT_EQ(controls.LblFuzzyOutput[2].Caption, "2.0000");
}

TEST_F(DataMonitorTest, BarsRiseToTheMembershipDegree) {
  // Group selects the three bars to look at, and M0 to M2 are their expected heights. The heights
  // of a group need not add up to 1: at obstacle angle 40 they are 0, 5/11 and 4/12, together
  // about 0.79, because neighbouring sets have slopes of different width.
  struct Case {
    const char* Name;
    Single Theta, Distance, TgtTheta, TgtDistance;
    int Group;
    double M0, M1, M2;
  };
  const Case cases[] = {
      {"obstacle angle all small", 0, 10, 0, 5, 0, 1, 0, 0},
      {"obstacle angle between medium and large", 40, 10, 0, 5, 0, 0, 5.0 / 11, 4.0 / 12},
      {"obstacle angle all large", 200, 10, 0, 5, 0, 0, 0, 1},
      {"obstacle distance near", 0, 10, 0, 5, 1, 1, 0, 0},
      {"obstacle distance far and very far", 0, 21.5f, 0, 5, 1, 0, 1.26 / 1.95, 0.99 / 2.25},
      {"target angle medium", 0, 10, 27, 5, 2, 0, 1, 0},
      {"target distance very far", 0, 10, 0, 100, 3, 0, 0, 1},
      {"target distance half way", 0, 10, 0, 18.525f, 3, 0, 0.5, 0.5},
  };
  // One monitor serves all the cases, so each also shows that nothing of the values before it
  // remains in the bars.
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    monitor.UpdateDataCenter(c.Theta, c.Distance, c.TgtTheta, c.TgtDistance, 0, 0, 0);
    const double expected[3] = {c.M0, c.M1, c.M2};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(Height(c.Group, i), expected[i], 1e-3);
    }
  }
}

TEST_F(DataMonitorTest, EachBarIsRedrawnFromACleanBox) {
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  for (int pass = 0; pass < 2; ++pass) {
    // Emptying the records before each pass makes the count of two below belong to a single
    // update. The second pass repeats the same values, so a monitor that skipped unchanged bars
    // would fail.
    for (auto& bar : bars) bar->ClearRecords();
    monitor.UpdateDataCenter(40, 21.5f, 27, 18.525f, 0, 0, 0);
    for (int g = 0; g < 4; ++g) {
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "pass " << pass << " group " << g << " bar " << i);
        const auto& records = Bar(g, i).Records;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].Kind, Op::Clear);
        const auto& box = records[1];
        EXPECT_EQ(box.Kind, Op::Box);
        EXPECT_EQ(box.X1, 0);
        EXPECT_EQ(box.Y1, 0);
        EXPECT_EQ(box.X2, 1);
        EXPECT_TRUE(box.Filled);
        EXPECT_EQ(box.LineColor, Red);
        EXPECT_EQ(box.Fill, Red);
        EXPECT_EQ(Bar(g, i).FillColor(), Red);
      }
    }
  }
}

TEST_F(DataMonitorTest, FiveByFiveSetsBeyondTheThirdShowNoBar) {
  // Replaces the systems loaded by the fixture. There are now five sets for an angle but still
  // three bars, so sets 3 and 4 have nowhere to be shown.
  LoadFuzzySystems5X5(systems);
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  // Obstacle angle 60 lies wholly in set 3, target angle 80 in set 4.
  monitor.UpdateDataCenter(60, 10, 80, 10, 0, 0, 0);
  for (int g : {0, 2}) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << "group " << g << " bar " << i);
      EXPECT_EQ(Height(g, i), 0);
    }
  }
  // Confirms that the inputs do reach full membership in sets 3 and 4, so the zero heights above
  // come from the sets without a bar and not from values outside them.
  EXPECT_EQ(systems[0].TestInputMemFcn(0, 3, 60), 1);
  EXPECT_EQ(systems[1].TestInputMemFcn(0, 4, 80), 1);
}

TEST_F(DataMonitorTest, MissingBarsAreSkipped) {
  // Covers one null pointer within a group and a group that is null throughout; the neighbours and
  // the labels must still be updated.
  wiring.PicObstacleAngle[1] = nullptr;
  wiring.PicTargetDistance = {};
  DataMonitor monitor(controls, systems, wiring);
  monitor.InitDataCenter();
  monitor.UpdateDataCenter(1, 2, 3, 4, 5, 6, 7);
  EXPECT_TRUE(Bar(0, 1).Records.empty());
  EXPECT_EQ(Bar(0, 1).ScaleHeight(), 73);  // never scaled
  EXPECT_TRUE(Bar(3, 0).Records.empty());
  EXPECT_EQ(Bar(0, 2).Records.size(), 2u);
  EXPECT_EQ(controls.LblFuzzyOutput[2].Caption, "7.0000");
}

}  // namespace
}  // namespace fnav
