/*
 * Drives the batch evaluation of a design through a real MainWindow: its menu entry, dialog,
 * running batch and results. A batch runs on in the background after Start or the dialog's OK, so
 * the tests pump events through Eventually until a result, some progress or an end can be seen.
 * Small supplies the common request, and tests that must act on a batch still running raise it to
 * two million episodes. The counts the window shows are checked against a batch run directly in
 * the test on the same design and world.
 */
#include "windows/evaluate_design.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "windows/main_window.h"

namespace fnav::qt {
namespace {

// The condition is tested before the deadline, so one that already holds succeeds without handling
// an event. Pumping instead of sleeping keeps timers and queued signals of the window alive during
// the wait.
template <class Condition>
bool Eventually(Condition condition, int milliseconds = 20000) {
  const QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Short enough to finish well within the wait, yet the first test using it needs at least one of
// the nine episodes to end in a hit.
EvaluationRequest Small() {
  EvaluationRequest r;
  r.Episodes = 9;
  r.Seed = 3;
  r.Threads = 3;
  r.World.MaxTicks = 300;
  r.World.RandomTarget = true;
  r.World.StopWhenHit = true;
  return r;
}

TEST(EvaluateDesign, TheRunMenuOffersItAfterItsOwnCommands) {
  MainWindow main;
  QMenu* run = main.menuBar()->findChild<QMenu*>("mnuRun");
  ASSERT_NE(run, nullptr);
  QStringList names;
  for (QAction* a : run->actions())
    if (!a->isSeparator()) names << a->objectName();
  // The lists are compared in order, so a command moved within the menu fails as surely as a
  // missing one.
  EXPECT_EQ(names, QStringList({"mnuRunTest", "mnuRunGame", "mnuRunStaticObstacles", "mnuRunCalibrate",
                                "mnuRunNCalibrate", "mnuRunTrackXY", "mnuRunEvaluateDesign", "mnuRunTuneDesign"}));
  QAction* evaluate = run->findChild<QAction*>("mnuRunEvaluateDesign");
  ASSERT_NE(evaluate, nullptr);
  EXPECT_EQ(evaluate->text(), "&Evaluate Design...");
  EXPECT_TRUE(evaluate->shortcut().isEmpty());
}

TEST(EvaluateDesign, StopsTheLiveRunAndShowsTheBatchOfTheDesignInUse) {
  MainWindow main;
  Simulation& sim = main.Sim();
  sim.MaxDistFrmObstacles = 30;  // a design of the user's, not the built-in one
  sim.mnuRunGame_Click();
  main.Mirror();
  for (int i = 0; i < 3; ++i) main.Tick();
  ASSERT_TRUE(main.TimerRunning());

  // Taken before Start, so the expected batch works on the design the window found, with its
  // distance of 30.
  const Design design = sim.TakeDesign();
  main.Evaluation().Start(Small());
  // Start only raises the flag. The timer itself is seen stopped after the next Tick, which is why
  // that check comes later.
  EXPECT_TRUE(sim.StopTimerFlag);
  ASSERT_TRUE(Eventually([&] { return main.Evaluation().Results() != nullptr; }));
  main.Tick();
  EXPECT_FALSE(main.TimerRunning());  // the run stopped after its tick

  SummaryBuilder expected;
  RunBatch(design, Small().World, 3, 0, 9, 1, [&](const EpisodeResult& r) { expected.Add(r); });
  const BatchSummary want = expected.Summary(), got = main.Evaluation().Results()->Summary();
  EXPECT_EQ(got.Episodes, 9);
  EXPECT_EQ(got.Arrived, want.Arrived);
  EXPECT_EQ(got.Hits, want.Hits);
  EXPECT_EQ(got.Timeouts, want.Timeouts);
  // An exact comparison without tolerance: the batch on three threads must give the very same
  // floating-point mean as the one run here.
  EXPECT_EQ(got.MeanPathLength, want.MeanPathLength);
  EXPECT_TRUE(main.Evaluation().Results()->SummaryLabel()->text().startsWith("9 episodes: "));

  const QString svg = QDir::temp().filePath("fuzzynav_evaluation_test.svg");
  EXPECT_EQ(main.Evaluation().Results()->SaveSvg(svg), "");
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // One polyline is drawn for each episode.
  EXPECT_EQ(file.readAll().count("<polyline"), 9);
  file.remove();
  EXPECT_NE(main.Evaluation().Results()->SaveSvg("/no/such/folder/x.svg"), "");

  // Hits end episodes only when the dialog says so, whatever the design in use says.
  ASSERT_GT(got.Hits, 0);
  sim.StopWhenHitFlag = true;
  EvaluationRequest noHits = Small();
  noHits.World.StopWhenHit = false;
  main.Evaluation().Start(noHits);
  // Results of the first batch may still be there, so asking for them alone could succeed at once.
  // The wait also requires that no batch is running.
  ASSERT_TRUE(Eventually([&] { return !main.Evaluation().Running() && main.Evaluation().Results() != nullptr; }));
  EXPECT_EQ(main.Evaluation().Results()->Summary().Hits, 0);
}

TEST(EvaluateDesign, CancelStopsTheWorkersAndShowsNothing) {
  MainWindow main;
  EvaluationRequest big = Small();
  // Far more work than can end before the cancel below.
  big.Episodes = 2000000;
  big.World.MaxTicks = 2000;
  main.Evaluation().Start(big);
  ASSERT_TRUE(main.Evaluation().Running());
  // Shows that the workers have really started, so the cancel interrupts work in progress.
  ASSERT_TRUE(Eventually([&] { return main.Evaluation().Done() > 0; }));
  // The window keeps handling events meanwhile.
  main.Sim().mnuRunGame_Click();
  main.Mirror();
  EXPECT_TRUE(main.Tick());
  ASSERT_NE(main.Evaluation().Progress(), nullptr);
  main.Evaluation().Progress()->cancel();
  ASSERT_TRUE(Eventually([&] { return !main.Evaluation().Running(); }));
  EXPECT_EQ(main.Evaluation().Results(), nullptr);
  // Closed; it is deleted when the loop next gets round to it.
  EXPECT_TRUE(main.Evaluation().Progress() == nullptr || !main.Evaluation().Progress()->isVisible());
}

TEST(EvaluateDesign, TheDialogTakesTheChoicesAndClosingTheProgramEndsARunningBatch) {
  // Held by pointer because the last step destroys the window while a batch is running.
  auto main = std::make_unique<MainWindow>();
  main->menuBar()->findChild<QAction*>("mnuRunEvaluateDesign")->trigger();
  QDialog* dialog = main->Evaluation().Dialog();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QSpinBox*>("episodes")->setValue(5);
  dialog->findChild<QSpinBox*>("ticks")->setValue(200);
  dialog->findChild<QComboBox*>("target")->setCurrentIndex(1);
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_TRUE(Eventually([&] { return main->Evaluation().Results() != nullptr; }));
  EXPECT_EQ(main->Evaluation().Results()->Summary().Episodes, 5);

  // Opened again, it offers the choices just made.
  main->Evaluation().Open();
  dialog = main->Evaluation().Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QSpinBox*>("episodes")->value(), 5);
  EXPECT_EQ(dialog->findChild<QSpinBox*>("ticks")->value(), 200);
  EXPECT_EQ(dialog->findChild<QComboBox*>("target")->currentIndex(), 1);
  dialog->reject();

  EvaluationRequest big = Small();
  big.Episodes = 2000000;
  main->Evaluation().Start(big);
  // There is no wait for a finished episode here, so the window may be destroyed while the workers
  // are still starting.
  ASSERT_TRUE(main->Evaluation().Running());
  main.reset();  // must neither hang nor leave a thread behind
}

}  // namespace
}  // namespace fnav::qt
