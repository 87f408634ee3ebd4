#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "design/design_file.h"
#include "windows/main_window.h"
#include "windows/tune_dialog.h"

namespace fnav::qt {
namespace {

TuneDialog* OpenTuneDialog(MainWindow& main) {
  auto* action = main.findChild<QAction*>("mnuRunTuneDesign");
  if (!action) return nullptr;
  action->trigger();
  return main.findChild<TuneDialog*>("frmTuneDesign");
}

// A small, quick search: two episodes of at most 150 ticks per candidate.
void MakeSmall(TuneDialog& d, int budget) {
  for (int k = 0; k < 4; ++k) d.SystemBox(k)->setChecked(k == 1);
  d.TargetBox()->setCurrentIndex(2);  // singletons
  d.BudgetBox()->setValue(budget);
  d.EpisodesBox()->setValue(2);
  d.MaxTicksBox()->setValue(150);
  d.ThreadsBox()->setValue(2);
}

bool WaitFinished(TuneDialog& d) {
  QSignalSpy finished(&d, &TuneDialog::Finished);
  return finished.count() > 0 || finished.wait(60000);
}

TEST(TuneDialog, ATuneFromTheRunMenuPlotsEveryCandidateAndAppliesTheBestAsOneChange) {
  MainWindow main;
  main.Mirror();
  // A broken design to start from: target following turns away from the target.
  Design broken = main.Sim().TakeDesign();
  for (Integer o = 0; o < MaxOutputs; ++o)
    if (const Single v = broken.Systems[1].OutputValue(o); v != 0) broken.Systems[1].LoadOutputVariable(o, -v);
  main.Sim().ApplyDesign(broken);
  main.Mirror();

  main.Sim().mnuRunGame_Click();
  main.Mirror();
  main.Tick();
  ASSERT_TRUE(main.TimerRunning());

  TuneDialog* d = OpenTuneDialog(main);
  ASSERT_NE(d, nullptr);
  MakeSmall(*d, 12);
  QTest::mouseClick(d->StartButton(), Qt::LeftButton);
  EXPECT_TRUE(d->Running());
  // The live run stops after its tick, as for the settings windows.
  main.Tick();
  EXPECT_FALSE(main.TimerRunning());
  EXPECT_FALSE(d->StartButton()->isEnabled());
  ASSERT_TRUE(WaitFinished(*d));
  ASSERT_TRUE(d->Result().has_value()) << d->StatusLabel()->text().toStdString();
  const TuneResult& r = *d->Result();
  EXPECT_EQ(r.Evaluations, 12);
  EXPECT_EQ(d->Plot()->Points().size(), 13u);  // the start design and every candidate
  EXPECT_LT(r.BestMetrics.Cost, r.Start.Cost);
  ASSERT_TRUE(d->ApplyButton()->isEnabled());

  QSignalSpy changed(&main, &MainWindow::DesignChanged);
  QTest::mouseClick(d->ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(SameDesign(main.Sim().TakeDesign(), r.Best));
  EXPECT_FALSE(d->ApplyButton()->isEnabled());

  // Saved, it reads back as the same design (the plot heights a file does not carry aside);
  // a place that cannot be written says why.
  ASSERT_TRUE(d->SaveButton()->isEnabled());
  const QString path = QDir::temp().filePath(QString("fuzzynav-tuned-%1.json").arg(QCoreApplication::applicationPid()));
  EXPECT_TRUE(d->SaveBest(path).isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(WriteDesign(ReadDesign(file.readAll().toStdString(), "tuned.json")), WriteDesign(r.Best));
  file.remove();
  EXPECT_FALSE(d->SaveBest("/nonexistent-dir/x.json").isEmpty());
}

TEST(TuneDialog, CancelStopsTheSearchAndKeepsTheBestSoFar) {
  MainWindow main;
  main.Mirror();
  const Design before = main.Sim().TakeDesign();
  TuneDialog* d = OpenTuneDialog(main);
  ASSERT_NE(d, nullptr);
  MakeSmall(*d, 1000000);
  QTest::mouseClick(d->StartButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(d->Plot()->Points().size() >= 3, 30000);
  QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFinished(*d));
  ASSERT_TRUE(d->Result().has_value());
  EXPECT_TRUE(d->Result()->Cancelled);
  EXPECT_LT(d->Result()->Evaluations, 1000000);
  EXPECT_TRUE(d->StartButton()->isEnabled());
  // Nothing is applied until asked for.
  EXPECT_TRUE(SameDesign(main.Sim().TakeDesign(), before));
}

TEST(TuneDialog, NoSystemChosenIsRefusedAndClosingOrEndingMidSearchStopsIt) {
  MainWindow main;
  main.Mirror();
  TuneDialog* d = OpenTuneDialog(main);
  ASSERT_NE(d, nullptr);
  MakeSmall(*d, 1000000);
  for (int k = 0; k < 4; ++k) d->SystemBox(k)->setChecked(false);
  QTest::mouseClick(d->StartButton(), Qt::LeftButton);
  EXPECT_FALSE(d->Running());
  EXPECT_TRUE(d->StatusLabel()->text().contains("at least one system"));

  d->SystemBox(0)->setChecked(true);
  QTest::mouseClick(d->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(d->Running());
  d->close();
  ASSERT_TRUE(WaitFinished(*d));
  EXPECT_FALSE(d->Running());
  // The menu opens the same dialog again.
  EXPECT_EQ(OpenTuneDialog(main), d);
  // The program ending mid-search stops the workers with the window.
  QTest::mouseClick(d->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(d->Running());
}

}  // namespace
}  // namespace fnav::qt
