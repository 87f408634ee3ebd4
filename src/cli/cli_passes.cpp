// test-pass and calibrate: the Test and Calibrate modes without a window, driven by
// the same clicks a user would make, with the results printed as data.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_design_options.h"
#include "simulation/headless_rig.h"

namespace fnav::cli {

namespace {

struct PassOptions {
  Point Obstacle, Target;
  int Famm = 3;
  int Slot = -1;
  DesignOptions Design;
};

void AddPointOptions(CLI::App& cmd, PassOptions& o) {
  AddPointOption(cmd, "--obstacle", o.Obstacle, "test obstacle position X,Y in world units (world is 220 x 180)")
      ->required();
  AddPointOption(cmd, "--target", o.Target, "target position X,Y in world units")->required();
  AddFammOption(cmd, o.Famm, "rule matrix size of the turning systems: 3 or 5 (default 3)");
  AddDesignOptions(&cmd, o.Design, false);
}

// Start-up, the FAMM choice, Test mode and a left click at the obstacle point: the
// click puts the target and the test obstacle there, marks the grid and runs a pass.
void StartTestMode(HeadlessRig& rig, const PassOptions& o) {
  Simulation& sim = *rig.Sim;
  std::optional<Design> chosen;
  if (HasDesignFiles(o.Design)) {
    DesignOptions design = o.Design;
    design.Famm = o.Famm;
    chosen = LoadDesign(design);  // before anything is printed
  }
  sim.Form_Load();
  if (o.Famm == 5) sim.LoadFuzzySystems5X5();
  if (chosen) sim.ApplyDesign(*chosen);
  sim.mnuRunTest_Click();
  sim.PicWorld_MouseDown(1, 0, o.Obstacle.X, o.Obstacle.Y);
}

void RunTestPass(const PassOptions& o) {
  HeadlessRig rig(false);
  Simulation& sim = *rig.Sim;
  StartTestMode(rig, o);
  // A right click moves only the target, re-marks the grid and runs the pass printed.
  sim.PicWorld_MouseDown(2, 0, o.Target.X, o.Target.Y);

  std::string out = "slot,x,y,angle\n";
  for (int i = 0; i < NumTestSlots; ++i) {
    const TestPosition& t = sim.TestPositions[i];
    out += std::to_string(i) + "," + Number(t.X) + "," + Number(t.Y) + "," + Number(t.Angle) + "\n";
  }
  std::cout << out;
}

void RunCalibrate(const PassOptions& o) {
  HeadlessRig rig(false);
  Simulation& sim = *rig.Sim;
  StartTestMode(rig, o);
  sim.mnuRunCalibrate_Click();
  sim.Target.Init(&sim.PicWorld(), o.Target.X, o.Target.Y, 3.75f);
  Integer slot = Integer(o.Slot);
  sim.CalibrateRobot(slot);

  const MainControls& c = sim.Controls;
  std::cout << "LblTargetFollowingFlag=" << c.LblTargetFollowingFlag.Caption << "\n"
            << "LblTargetPosition=" << c.LblTargetPosition.Caption << "\n"
            << "LblFuzzySpeedFlag=" << c.LblFuzzySpeedFlag.Caption << "\n"
            << "LblObstacleAvoidanceFlag=" << c.LblObstacleAvoidanceFlag.Caption << "\n"
            << "LblObstaclePosition=" << c.LblObstaclePosition.Caption << "\n"
            << "RobotAngle=" << Number(sim.RobotAngle) << "\n"
            << "Angle=" << Number(sim.TestPositions[o.Slot].Angle) << "\n";
}

}  // namespace

void RegisterPassCommands(CLI::App& app) {
  auto testOptions = std::make_shared<PassOptions>();
  CLI::App* test = app.add_subcommand(
      "test-pass",
      "Test mode headless: start-up, Test Positions, a left click at the obstacle point (target and test obstacle "
      "go there, the grid is marked and a pass runs), then a right click at the target point (the target moves, "
      "the grid is re-marked and a second pass runs). Prints the grid after the second pass as CSV "
      "slot,x,y,angle for slots 0 to 567.");
  AddPointOptions(*test, *testOptions);
  test->callback([testOptions] { RunTestPass(*testOptions); });

  auto calOptions = std::make_shared<PassOptions>();
  CLI::App* cal = app.add_subcommand(
      "calibrate",
      "Calibrate mode headless: start-up, Test Positions and a left click at the obstacle point (as test-pass: "
      "the grid is marked, the test obstacle placed and one pass run with the target there), then Calibrate, the "
      "target placed at the target point, and the calibration of the given slot. Prints the five status labels' "
      "captions, RobotAngle and the slot's stored Angle as name=value lines.");
  AddPointOptions(*cal, *calOptions);
  AddIntegerOption(*cal, "--slot", calOptions->Slot, 0, NumTestSlots - 1, "test position to calibrate, 0 to 567")
      ->required();
  cal->callback([calOptions] { RunCalibrate(*calOptions); });
}

}  // namespace fnav::cli
