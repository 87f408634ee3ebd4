/*
 * Changes a design in several ways through the simulation and counts the DesignChanged signals
 * that follow. Mirror compares and reports, so it is called once before the spy is attached to
 * settle the start state.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "windows/main_window.h"

namespace fnav::qt {
namespace {

TEST(DesignWatch, EveryKindOfDesignChangeIsSignalledOnceAndNothingElseIs) {
  MainWindow main;
  main.Mirror();
  QSignalSpy changed(&main, &MainWindow::DesignChanged);
  Simulation& sim = main.Sim();

  // The cases share one simulation and build on each other. The last one captures the start design
  // while the table is built, so applying it after the others is a real change.
  const struct {
    const char* what;
    std::function<void()> change;
    int expected;
  } cases[] = {
      {"a tick of Track XY", [&] { main.Tick(); }, 0},
      {"a vertex", [&] { sim.FuzzySystems[1].Set_VertexB(0, 1, 80); }, 1},
      {"a singleton", [&] { sim.FuzzySystems[2].LoadOutputVariable(0, 3); }, 1},
      {"a setting", [&] { sim.MaxDistFrmObstacles = 30; }, 1},
      {"an engine switch", [&] { sim.SeekSpeedFlag = !sim.SeekSpeedFlag; }, 1},
      {"the 5x5 systems", [&] { sim.mnuOptionsFAMMSize5x5_Click(); }, 1},
      {"a design put back", [&, d = sim.TakeDesign()] { sim.ApplyDesign(d); }, 1},
  };
  for (const auto& c : cases) {
    changed.clear();
    c.change();
    main.Mirror();
    // The second call finds nothing new and must stay silent; a repeated signal would make the
    // count 2.
    main.Mirror();
    EXPECT_EQ(changed.count(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace fnav::qt
