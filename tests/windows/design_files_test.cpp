// The File menu's design commands and the recovery file, driven as the menu drives them
// (the dialogs aside: the tests hand over the file a user would have chosen).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "design/design_file.h"
#include "design/system_exchange.h"
#include "windows/design_files.h"
#include "windows/main_window.h"

namespace fnav::qt {
namespace {

// A file that cannot be opened reads as empty, so tests that care about the difference ask
// QFile::exists as well.
QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
// The file is closed on return, so its bytes are there for the next reader.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Each test gets a fresh window, an empty folder and no leftovers from the test before. Messages
// the program would show the user are collected in told_, so a test can check both their wording
// and that there were none.
class DesignFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A data location of this process alone: other window tests running at the same
    // time keep their own recovery files.
    QCoreApplication::setApplicationName(QString("fuzzynav-design-files-%1").arg(QCoreApplication::applicationPid()));
    // Both leftovers go before the window is built, so that it starts with no recovery file and no
    // recent designs.
    QFile::remove(DesignFiles::RecoveryPath());
    DesignFiles::Settings()->clear();
    main_ = std::make_unique<MainWindow>();
    // The handler belongs to this one window; a test that builds another must set it again, or its
    // messages do not reach told_.
    main_->Files().Tell = [this](const QString&, const QString& text) { told_ << text; };
  }
  // The window goes first because closing it can still write a pending recovery file, which would
  // otherwise reappear after the folder was removed.
  void TearDown() override {
    main_.reset();
    QDir(QFileInfo(DesignFiles::RecoveryPath()).path()).removeRecursively();
    DesignFiles::Settings()->clear();
  }
  Simulation& Sim() { return main_->Sim(); }
  DesignFiles& Files() { return main_->Files(); }
  QString Path(const char* name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> main_;
  QStringList told_;
};

TEST_F(DesignFilesTest, TheCommandsSitAboveExitWithTheirKeys) {
  QMenu* file = main_->findChild<QMenu*>("mnuFile");
  ASSERT_NE(file, nullptr);
  QStringList texts;
  // Separators become "-", so the comparison covers the grouping and the order as well as the
  // texts.
  for (QAction* a : file->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"&Open Design…", "&Save Design", "Save Design &As…", "-", "&Import System…",
                                "&Export System…", "-", "Open &Recent", "Restore &Unsaved Design", "-", "E&xit"}));
  const auto keys = [&](const char* name) { return main_->findChild<QAction*>(name)->shortcut(); };
  EXPECT_EQ(keys("mnuFileOpenDesign"), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(keys("mnuFileSaveDesign"), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(keys("mnuFileSaveDesignAs"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(keys("mnuFileExit"), QKeySequence(Qt::CTRL | Qt::Key_X));
}

TEST_F(DesignFilesTest, SavedDesignsOpenBitForBitAndAreRemembered) {
  // One vertex and one setting are changed so that the saved design differs from the one a new
  // window starts with.
  Sim().FuzzySystems[0].Set_VertexB(0, 1, 31.25f);
  Sim().MaxDistFrmObstacles = 33;
  const Design saved = Sim().TakeDesign();
  ASSERT_TRUE(Files().SaveDesignTo(Path("mine.json")));
  EXPECT_EQ(Contents(Path("mine.json")).toStdString(), WriteDesign(saved));

  Sim().mnuOptionsFAMMSize5x5_Click();
  main_->Mirror();
  // Without a real difference here, reopening the file would prove nothing.
  ASSERT_FALSE(SameDesign(Sim().TakeDesign(), saved));
  ASSERT_TRUE(Files().OpenDesign(Path("mine.json")));
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), saved));
  EXPECT_EQ(Sim().LoadedFamm, 3);
  EXPECT_EQ(Files().CurrentFile(), Path("mine.json"));
  EXPECT_EQ(Files().RecentFiles().value(0), QDir(dir_.path()).absoluteFilePath("mine.json"));
  EXPECT_TRUE(told_.isEmpty()) << told_.join("\n").toStdString();
}

TEST_F(DesignFilesTest, ABadFileSaysWhyAndChangesNothing) {
  WriteFile(Path("new.json"), QByteArray::fromStdString(
                                  [] {
                                    // The replaced text, quotes included, is exactly 12 characters
                                    // long. Should the writer ever format it otherwise, find gives
                                    // npos and replace throws, so the test cannot pass on an
                                    // unchanged file.
                                    std::string t = WriteDesign(Design{});
                                    return t.replace(t.find("\"version\": 1"), 12, "\"version\": 3");
                                  }()));
  WriteFile(Path("gauss.fll"), "Engine: g\nInputVariable: a\n  term: x Gaussian 1 2\n");
  const Design before = Sim().TakeDesign();
  EXPECT_FALSE(Files().OpenDesign(Path("new.json")));
  EXPECT_FALSE(Files().OpenDesign(Path("missing.json")));
  EXPECT_FALSE(Files().ImportSystemFrom(2, Path("gauss.fll")));
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before));
  // One message for each refusal, in the order of the three calls above.
  ASSERT_EQ(told_.size(), 3);
  EXPECT_EQ(told_[0].toStdString(), Path("new.json").toStdString() +
                                        ": version: 3 is newer than this program reads (1); open it with a newer fuzzynav");
  EXPECT_EQ(told_[1].toStdString(), Path("missing.json").toStdString() + ": cannot open: No such file or directory");
  EXPECT_TRUE(told_[2].startsWith(Path("gauss.fll") + ": line ")) << told_[2].toStdString();
  // A file that failed to open must not become the one that Save Design writes to.
  EXPECT_TRUE(Files().CurrentFile().isEmpty());
}

TEST_F(DesignFilesTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  // A folder with the target's name blocks the first save; the second fails because its parent
  // folders do not exist.
  QDir(dir_.path()).mkdir("taken.json");
  EXPECT_FALSE(Files().SaveDesignTo(Path("taken.json")));
  EXPECT_FALSE(Files().SaveDesignTo(Path("no/such/dir/d.json")));
  ASSERT_EQ(told_.size(), 2);
  EXPECT_TRUE(told_[0].contains("a folder of that name is in the way")) << told_[0].toStdString();
  EXPECT_TRUE(told_[1].startsWith("Could not save " + Path("no/such/dir/d.json") + ": ")) << told_[1].toStdString();
  EXPECT_TRUE(Files().CurrentFile().isEmpty());

  // An export that is refused writes nothing over the file that was there.
  WriteFile(Path("old.fll"), "old");
  Sim().FuzzySystems[1].Set_VertexB(0, 1, 35.0f);  // trapezoid 16 35 30.57 38: crossed
  EXPECT_FALSE(Files().ExportSystemTo(1, Path("old.fll"), ExchangeFormat::Fll));
  // The old bytes show that the refusal came before the file was opened for writing, which would
  // have emptied it.
  EXPECT_EQ(Contents(Path("old.fll")), "old");
  ASSERT_EQ(told_.size(), 3);
  EXPECT_TRUE(told_[2].contains("angle set 1 has its vertices out of order")) << told_[2].toStdString();
}

TEST_F(DesignFilesTest, ImportAndExportMoveOneSystemBetweenSlots) {
  ASSERT_TRUE(Files().ExportSystemTo(1, Path("target.fis"), ExchangeFormat::Fis));
  EXPECT_EQ(Contents(Path("target.fis")).toStdString(), ExportSystem(Sim().FuzzySystems[1], ExchangeFormat::Fis));
  ASSERT_TRUE(Files().ImportSystemFrom(3, Path("target.fis")));
  // The grid compares 25 input pairs for exact equality, so even a rounding of the numbers in the
  // text file that shifts an output would show.
  for (Single a : {0.0f, 20.0f, 27.5f, 90.0f, 180.0f})
    for (Single d : {0.0f, 12.0f, 16.0f, 40.0f, 280.0f}) {
      const std::array<Single, 2> in{a, d};
      EXPECT_EQ(Sim().FuzzySystems[3].Fuzzy_System(in), Sim().FuzzySystems[1].Fuzzy_System(in)) << a << ", " << d;
    }
  // The name travels with the system, so slot 3 now carries the name from slot 1.
  EXPECT_EQ(Sim().FuzzySystems[3].SystemName(), "TARGET: Angle and Distance");
}

TEST_F(DesignFilesTest, TheRecoveryFileKeepsTheLastDesignOfABurst) {
  const QString recovery = DesignFiles::RecoveryPath();
  // The vertex moves from 19.0 to 28.75 in steps of 0.25, so each pass is a change of its own for
  // Mirror to notice.
  for (int i = 0; i < 40; ++i) {  // a drag: one change per mouse move
    Sim().FuzzySystems[0].Set_VertexA(0, 1, 19.0f + 0.25f * static_cast<float>(i));
    main_->Mirror();
  }
  EXPECT_FALSE(QFile::exists(recovery)) << "written at every move of the drag";
  // qWait runs the event loop, which lets the delayed write happen; the file must then hold the
  // last of the 40 designs.
  QTest::qWait(700);
  ASSERT_TRUE(QFile::exists(recovery));
  EXPECT_EQ(Contents(recovery).toStdString(), WriteDesign(Sim().TakeDesign()));

  // The last change before the program ends is kept even without the wait.
  Sim().AvoidSpeedFlag = false;
  // Mirror is what notices the change; the window is then replaced at once, before the delay is
  // over.
  main_->Mirror();
  const Design last = Sim().TakeDesign();
  // The new window is built before the assignment destroys the old one, so the old window's last
  // write comes while the new one already exists. RestoreUnsaved must therefore find a file that
  // was not there in this form when the new window started.
  main_ = std::make_unique<MainWindow>();
  main_->Files().Tell = [this](const QString&, const QString& text) { told_ << text; };
  EXPECT_FALSE(SameDesign(Sim().TakeDesign(), last));
  ASSERT_TRUE(Files().RestoreUnsaved());
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), last));
}

TEST_F(DesignFilesTest, CtrlSSavesToTheCurrentFile) {
  ASSERT_TRUE(Files().SaveDesignTo(Path("d.json")));
  Sim().MaxSpeed = 99;
  main_->Mirror();
  // A shortcut only fires in the active window, so the window is shown and activated before the
  // key is sent.
  main_->show();
  main_->activateWindow();
  QApplication::setActiveWindow(main_.get());
  QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Contents(Path("d.json")).toStdString(), WriteDesign(Sim().TakeDesign()));
  // The line above would also hold if the writer left the setting out; this one makes sure that
  // the new speed is in the file.
  EXPECT_NE(Contents(Path("d.json")).indexOf("\"max_obstacle_speed\": 99"), -1);
}

TEST_F(DesignFilesTest, WithoutRememberingNothingIsKeptForLater) {
  // This has to come before the first save, which would otherwise be remembered as a recent
  // design.
  Files().SetRemembering(false);
  ASSERT_TRUE(Files().SaveDesignTo(Path("d.json")));
  Sim().FuzzySystems[2].Set_VertexB(1, 0, 12.0f);
  main_->Mirror();
  ASSERT_TRUE(Files().OpenDesign(Path("d.json")));
  // Both moments at which a recovery file gets written are passed: the delay after a change, and
  // the end of the window.
  QTest::qWait(700);
  main_.reset();
  EXPECT_FALSE(QFile::exists(DesignFiles::RecoveryPath()));
  EXPECT_TRUE(DesignFiles::Settings()->value("RecentDesigns").toStringList().isEmpty());
}

TEST_F(DesignFilesTest, ADesignGivenAtStartLeavesTheLastUnsavedOne) {
  Sim().FuzzySystems[1].Set_VertexC(1, 1, 17.5f);
  main_->Mirror();
  const Design unsaved = Sim().TakeDesign();
  main_.reset();  // the session ends without saving
  const QByteArray kept = Contents(DesignFiles::RecoveryPath());
  // The window's end alone has written the file, since no wait came before it. These bytes are the
  // reference for the rest of the test.
  ASSERT_EQ(kept.toStdString(), WriteDesign(unsaved));

  main_ = std::make_unique<MainWindow>();
  main_->Files().Tell = [this](const QString&, const QString& text) { told_ << text; };
  Design other = Sim().TakeDesign();
  other.Settings.MaxSpeed = 3;
  WriteFile(Path("other.json"), QByteArray::fromStdString(WriteDesign(other)));
  // With true as second argument the design is loaded, as MaxSpeed shows below, but the recovery
  // file keeps the earlier session's work.
  ASSERT_TRUE(Files().OpenDesign(Path("other.json"), true));
  // Waiting past the write delay gives a wrong overwrite the time to happen.
  QTest::qWait(700);
  EXPECT_EQ(Sim().MaxSpeed, 3);
  EXPECT_EQ(Contents(DesignFiles::RecoveryPath()), kept);
  ASSERT_TRUE(Files().RestoreUnsaved());
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), unsaved));
}

TEST_F(DesignFilesTest, RestoringWithoutARecoveryFileSaysSo) {
  const Design before = Sim().TakeDesign();
  // SetUp removed any recovery file and nothing has changed since, so there is none to find.
  EXPECT_FALSE(Files().RestoreUnsaved());
  EXPECT_EQ(told_, QStringList{"There is no unsaved design to restore."});
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before));
}

}  // namespace
}  // namespace fnav::qt
