// The View menu's windows, the editor's vertex field and undo, on the real windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "canvas_mouse.h"
#include "fuzzy/fuzzy_views.h"
#include "simulation/design_history.h"
#include "windows/canvas_widget.h"
#include "design/design_file.h"
#include "windows/control_surface_window.h"
#include "windows/design_files.h"
#include "windows/fuzzy_sets_window.h"
#include "windows/main_window.h"
#include "windows/rules_window.h"
#include "windows/secondary_windows.h"
#include "windows/vertex_entry.h"
#include "windows/view_windows.h"

namespace fnav::qt {
namespace {

using testing::Drag;
using testing::SendMouse;

// Exact comparison with no tolerance, so a match means the same floating-point values throughout.
// The axes' Count is not compared directly.
bool SameGrid(const SurfaceGrid& a, const SurfaceGrid& b) {
  return a.X.From == b.X.From && a.X.To == b.X.To && a.Y.From == b.Y.From && a.Y.To == b.Y.To && a.Output == b.Output;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own main window,
// simulation and undo stack, and edits made in one cannot reach another.
class ViewsTest : public ::testing::Test {
 protected:
  // Qt matches shortcuts against the active window. The tests send F3, F4 and Ctrl+Z as key
  // clicks, so the window is made active here without waiting for the window manager.
  ViewsTest() {
    main.activateWindow();
    QApplication::setActiveWindow(&main);
  }
  // Looks the action up by object name through the whole child tree. An unknown name gives null,
  // and most callers use the result unchecked, so renaming an action breaks them here.
  QAction* Action(const char* name) { return main.findChild<QAction*>(name); }
  ViewWindows& Views() { return main.Views(); }
  Simulation& Sim() { return main.Sim(); }
  // Goes through the F4 shortcut, as a user would. The cast yields null if no editor came up, so
  // callers assert on the result before using it.
  FuzzySetsWindow* OpenEditor() {
    QTest::keyClick(&main, Qt::Key_F4);
    return qobject_cast<FuzzySetsWindow*>(main.Secondary().FuzzySets());
  }
  MainWindow main;
};

TEST_F(ViewsTest, TheViewMenuSitsBetweenOptionsAndHelpWithItsItems) {
  QStringList titles;
  for (QAction* a : main.menuBar()->actions()) titles << a->text();
  const qsizetype view = titles.indexOf("&View");
  // indexOf gives -1 for a missing title. Requiring at least 1 also makes the lookup of the left
  // neighbour valid.
  ASSERT_GE(view, 1);
  EXPECT_EQ(titles[view - 1], "&Options");
  EXPECT_EQ(titles[view + 1], "&Help");
  const struct {
    const char* Name;
    const char* Text;
    const char* Keys;
  } items[] = {{"mnuViewSurface", "Control &Surface...", ""},
               {"mnuViewRules", "&Rules...", ""},
               {"mnuViewTrail", "Robot &Trail", ""},
               {"mnuViewSavePicture", "Save &Picture...", ""},
               {"mnuViewUndo", "&Undo", "Ctrl+Z"},
               {"mnuViewRedo", "Re&do", "Ctrl+Shift+Z, Ctrl+Y"}};
  for (const auto& item : items) {
    QAction* a = Action(item.Name);
    ASSERT_NE(a, nullptr) << item.Name;
    EXPECT_EQ(a->text(), item.Text);
    QStringList keys;
    // toString defaults to the portable form, so the expected texts hold on every platform. The
    // order of the shortcuts counts too, and an action without any joins to the empty string.
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString();
    EXPECT_EQ(keys.join(", "), item.Keys) << item.Name;
  }
  EXPECT_FALSE(Action("mnuViewTrail")->isChecked()) << "nothing new is on by default";
  EXPECT_FALSE(Action("mnuViewUndo")->isEnabled()) << "start-up is no step";
}

TEST_F(ViewsTest, TheSurfaceFollowsAnEditorDrag) {
  FuzzySetsWindow* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  Action("mnuViewSurface")->trigger();
  ControlSurfaceWindow* surface = Views().Surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->windowTitle(), "Control Surface");
  EXPECT_TRUE(surface->isVisible());
  // A copy, since the window's own grid is recomputed by the drag below.
  const SurfaceGrid before = surface->Grid();
  // Its ranges are the editor's plot ranges.
  Single lo = 0, hi = 0;
  Sim().FuzzySystems[0].PlotRange(0, lo, hi);
  EXPECT_EQ(before.X.From, lo);
  EXPECT_EQ(before.X.To, hi);
  EXPECT_EQ(before.X.Count, ControlSurfaceWindow::GridSize);

  Drag(editor->PicMemFunc(0), 48, 1, 40);  // the large angle set's B
  // Stops here if the drag missed the vertex; the surface checks below would mean nothing without
  // this edit.
  ASSERT_FLOAT_EQ(Sim().FuzzySystems[0].InputMemFcn(0, 2).B, 40);
  SurfaceGrid expected;
  // Recomputed from the live system over the surface's own axes, so the comparison turns on the
  // outputs.
  ComputeSurface(Sim().FuzzySystems[0], surface->Grid().X, surface->Grid().Y, expected);
  // The drag must really alter the grid. Otherwise a surface that never refreshed would also pass
  // the next check.
  EXPECT_FALSE(SameGrid(surface->Grid(), before));
  EXPECT_TRUE(SameGrid(surface->Grid(), expected)) << "the surface is not the system after the drag";

  // A pinned probe shows the inference at its point.
  surface->Pin(30, 19);
  ASSERT_TRUE(surface->Probe());
  // This compares two results of the program's own inference; the fixed 13.524 below ties the
  // displayed value to a known number.
  EXPECT_EQ(surface->Probe()->Output, InferAt(Sim().FuzzySystems[0], 30, 19).Output);
  EXPECT_TRUE(surface->ProbeText()->text().contains("output = 13.524")) << surface->ProbeText()->text().toStdString();
}

TEST_F(ViewsTest, TheSurfaceMarksTheRunsOperatingPointWithATrail) {
  Action("mnuViewSurface")->trigger();
  ControlSurfaceWindow* surface = Views().Surface();
  ASSERT_NE(surface, nullptr);
  surface->SetSystem(1);
  Sim().mnuRunGame_Click();
  main.Mirror();
  // Each tick is followed by an explicit refresh, so the surface sees every step of the run rather
  // than just the last.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(main.Tick());
    Views().RefreshViews();
  }
  ASSERT_FALSE(surface->Trail().empty());
  const OperatingPoint p = OperatingPointOf(Sim().LastStep, 1);
  // Only a valid point has coordinates worth comparing with the newest end of the trail.
  ASSERT_TRUE(p.Valid);
  EXPECT_EQ(surface->Trail().back(), QPointF(p.X, p.Y));
  EXPECT_LE(static_cast<int>(surface->Trail().size()), ControlSurfaceWindow::TrailLength);
}

TEST_F(ViewsTest, TheRuleMatrixShowsTheFiringStrengthsOfAKnownInputPair) {
  // The step is written by hand, without a run. It must be in place before the window opens,
  // because no refresh follows and the strengths are read straight after opening.
  Sim().LastStep.Theta = 30;
  Sim().LastStep.Distance = 19;
  Sim().LastStep.Steered = true;
  Action("mnuViewRules")->trigger();
  RulesWindow* rules = Views().Rules();
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->windowTitle(), "Rules");
  ASSERT_TRUE(rules->Shown());
  // As `rules 0 30 19` prints them: rule 3 at 0.164068907, rule 4 fully, none else.
  const char* const strengths[9] = {"0", "0", "0", "0.16407", "1", "0", "0", "0", "0"};
  // The strengths are compared as displayed text, so 0.164068907 has to appear rounded as 0.16407
  // and a full strength as a plain 1.
  for (int r = 0; r < 9; ++r) {
    ASSERT_NE(rules->Strength(r), nullptr);
    EXPECT_EQ(rules->Strength(r)->text().toStdString(), strengths[r]) << "rule " << r;
    EXPECT_EQ(rules->Consequent(r)->currentIndex(), Sim().FuzzySystems[0].Rule(r).OutputIndex) << "rule " << r;
  }
  // Rules run from 0 to 8 here; an index past the end gives null instead of a cell.
  EXPECT_EQ(rules->Consequent(9), nullptr);
  // The cell behind the label is tinted when its rule fires: rule 4 at strength 1 is coloured,
  // rule 5 at 0 stays white.
  EXPECT_NE(rules->Strength(4)->parentWidget()->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(rules->Strength(5)->parentWidget()->palette().color(QPalette::Window), QColor(Qt::white));

  // A consequent chosen in a cell applies at once and is one undo step.
  const Design before = Sim().TakeDesign();
  QComboBox* cell = rules->Consequent(4);
  cell->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the signal
  // is sent by hand to stand for the click.
  emit cell->activated(0);
  EXPECT_EQ(Sim().FuzzySystems[0].Rule(4).OutputIndex, 0);
  EXPECT_EQ(Views().Stack().count(), 1);
  // A singleton typed: a bad one is refused with a message, a good one applies.
  QLineEdit* singleton = rules->Singleton(0);
  ASSERT_NE(singleton, nullptr);
  // 1e99 is a well-formed number but far beyond single precision, whose largest value is about
  // 3.4e38. The old singleton, 80, must survive.
  singleton->setText("1e99");
  QTest::keyClick(singleton, Qt::Key_Return);
  EXPECT_EQ(Sim().FuzzySystems[0].OutputValue(0), 80);
  EXPECT_TRUE(rules->Message()->text().startsWith("Not applied")) << rules->Message()->text().toStdString();
  singleton->setText("75.5");
  QTest::keyClick(singleton, Qt::Key_Return);
  // 75.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(Sim().FuzzySystems[0].OutputValue(0), 75.5f);
  EXPECT_EQ(rules->Strength(4)->text(), "1");
  // One step for the consequent and one for 75.5; the refused 1e99 added none.
  EXPECT_EQ(Views().Stack().count(), 2);
  Views().Undo();
  Views().Undo();
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before));
  // The open window must follow the undo too, not just the simulation.
  EXPECT_EQ(rules->Consequent(4)->currentIndex(), before.Systems[0].Rule(4).OutputIndex);
}

TEST_F(ViewsTest, AnInvalidNumericEntryChangesNothingAndAValidOneIsADrag) {
  FuzzySetsWindow* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  CanvasWidget* upper = editor->PicMemFunc(0);
  VertexEntry* entry = Views().Entry();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->Field()->isEnabled()) << "no vertex picked yet";
  // Pick the medium angle set's B (30, 1) without moving it.
  SendMouse(upper, QEvent::MouseButtonPress, 30, 1, Qt::LeftButton, Qt::LeftButton);
  SendMouse(upper, QEvent::MouseButtonRelease, 30, 1, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_TRUE(entry->Field()->isEnabled());
  EXPECT_EQ(entry->Target()->text(), "B of set 1 (top):");
  EXPECT_EQ(entry->Field()->text(), "30");
  // Drops whatever the pick may have recorded, so the counts below cover typed entries alone.
  Views().Stack().clear();
  const Design before = Sim().TakeDesign();
  // The first two are not numbers, nan and inf are not finite, and 1e40 overflows single
  // precision. 18 and 34.5 are ordinary numbers on either side of the current 30 that this vertex
  // still refuses, while 27.5 is accepted further down.
  for (const char* text : {"abc", "", "nan", "inf", "1e40", "18", "34.5"}) {
    entry->Field()->setText(text);
    QTest::keyClick(entry->Field(), Qt::Key_Return);
    EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before)) << text;
    EXPECT_TRUE(entry->Message()->text().startsWith("Not applied")) << text;
  }
  EXPECT_EQ(Views().Stack().count(), 0);

  FuzzyClass dragged = Sim().FuzzySystems[0];
  // Moves the same vertex on a copy of the system, to show that typing 27.5 gives the same result
  // as the setter, including anything the setter adjusts besides B.
  dragged.Set_VertexB(0, 1, 27.5f);
  entry->Field()->setText("27.5");
  QTest::keyClick(entry->Field(), Qt::Key_Return);
  Design expected = Sim().TakeDesign();
  expected.Systems[0] = dragged;
  EXPECT_TRUE(SameKnowledge(Sim().TakeDesign(), expected));
  EXPECT_EQ(entry->Message()->text(), "");
  EXPECT_EQ(editor->LblVertex(0)->text(), "27.500");
  EXPECT_EQ(Views().Stack().count(), 1);

  // The pick belongs to its system: in another one the field waits for a pick there.
  editor->CmbTrapzPlot()->setCurrentIndex(2);
  emit editor->CmbTrapzPlot()->activated(2);
  Views().RefreshViews();
  EXPECT_FALSE(entry->Field()->isEnabled());
  const Design other = Sim().TakeDesign();
  // Return in the disabled field must not write the old text into the newly selected system.
  QTest::keyClick(entry->Field(), Qt::Key_Return);
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), other));
}

TEST_F(ViewsTest, UndoAfterADragRestoresTheBitsAndRedoTheDrag) {
  FuzzySetsWindow* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  Views().Stack().clear();
  Views().Flush();
  const Design before = Sim().TakeDesign();
  // The drag starts from the vertex's current C, read from the system, so it does not depend on a
  // fixed starting position.
  Drag(editor->PicMemFunc(1), Sim().FuzzySystems[0].InputMemFcn(1, 1).C, 1, 19.5);  // distance FAR's C
  const Design after = Sim().TakeDesign();
  // If the drag changed nothing, the undo and redo checks below would pass without proving
  // anything.
  ASSERT_FALSE(SameDesign(before, after));
  EXPECT_EQ(Views().Stack().count(), 1) << "one drag, one step";
  EXPECT_TRUE(Action("mnuViewUndo")->text().startsWith("&Undo OBSTACLE"));

  QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before));
  QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);  // also from the editor's window
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), after));
  QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), after));
  // Undo and redo only move the position within the stack, so the single drag still counts as one
  // step.
  EXPECT_EQ(Views().Stack().count(), 1);

  // &Default and the FAMM size are steps too.
  editor->CmdDefault()->click();
  Action("mnuOptionsFAMMSize5x5")->trigger();
  // The drag, the default button and the size change make three. The two undos that follow take
  // back the last two and leave the drag in place.
  EXPECT_EQ(Views().Stack().count(), 3);
  Views().Undo();
  Views().Undo();
  EXPECT_TRUE(SameKnowledge(Sim().TakeDesign(), after));
  EXPECT_EQ(Sim().LoadedFamm, 3);
}

// A design opened from a file is one step; its undo brings back the knowledge and the
// settings it replaced.
TEST_F(ViewsTest, OpeningADesignIsOneStepThatUndoTakesBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Views().Flush();
  // Clearing after the flush leaves the stack empty whatever the flush records.
  Views().Stack().clear();
  const Design before = Sim().TakeDesign();
  Design other = before;
  // The edits touch two different systems and a setting, so an undo that restored only part of the
  // design would be noticed.
  other.Systems[1].Set_VertexB(0, 1, 33);
  other.Systems[3].LoadOutputVariable(1, 7);
  other.Settings.MaxDistFrmObstacles = before.Settings.MaxDistFrmObstacles + 4;
  const QString path = dir.filePath("other.fuzzynav");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(WriteDesign(other)));
  // Closing writes out the buffered text before OpenDesign reads the file by its path.
  file.close();
  ASSERT_TRUE(main.Files().OpenDesign(path));
  ASSERT_TRUE(SameKnowledge(Sim().TakeDesign(), other));
  EXPECT_EQ(Views().Stack().count(), 1);
  Views().Undo();
  EXPECT_TRUE(SameDesign(Sim().TakeDesign(), before));
  Views().Redo();
  EXPECT_TRUE(SameKnowledge(Sim().TakeDesign(), other));
  EXPECT_EQ(Sim().MaxDistFrmObstacles, other.Settings.MaxDistFrmObstacles);
}

TEST_F(ViewsTest, TheTrailAppearsOnlyWhenSwitchedOn) {
  const QRgb trailColour = qRgb(255, 230, 120);
  // Reads the canvas image afresh on each call. Both colours are masked to their low 24 bits, so
  // alpha plays no part: 255, 230, 120 is compared as 0xffe678.
  const auto trailPixels = [&] {
    const QImage& image = main.WorldCanvas().Image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == (trailColour & 0xffffff);
    return n;
  };
  // A run towards a far target with nothing to stop it.
  Simulation& sim = Sim();
  sim.StopWhenHitFlag = false;
  sim.NumOfObstacles = 0;
  // The robot starts at (40, 40), so the target is 160 across and 120 down the other axis, a
  // distance of 200. The run must last through all sixteen ticks, each asserted.
  sim.Target.Init(&sim.PicWorld(), 200, 160, 3.75f);
  sim.Robot.SetX(40);
  sim.Robot.SetY(40);
  sim.Robot.SetSpeed(2);
  Action("mnuRunGame")->trigger();
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(main.Tick());
  EXPECT_EQ(trailPixels(), 0);
  // Points are not even collected while the trail is off, so switching it on cannot reveal earlier
  // steps.
  EXPECT_TRUE(sim.Trail.Points().empty());

  Action("mnuViewTrail")->trigger();
  EXPECT_TRUE(sim.Trail.Enabled());
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(main.Tick());
  EXPECT_GT(trailPixels(), 0);
  QTest::keyClick(&main, Qt::Key_F3);
  EXPECT_TRUE(Sim().Trail.Points().empty());
  // The action is a toggle, so it ends at off only if F3 emptied the points and left the trail
  // switched on.
  Action("mnuViewTrail")->trigger();
  EXPECT_FALSE(Sim().Trail.Enabled());
}

TEST_F(ViewsTest, PicturesAreWrittenWholeOrTheFailureIsSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Two of the pictures below come from the surface window, so it is opened first.
  Action("mnuViewSurface")->trigger();
  const struct {
    ViewWindows::Picture What;
    const char* File;
  } cases[] = {{ViewWindows::Picture::World, "world.png"},
               {ViewWindows::Picture::MainWindow, "window.png"},
               {ViewWindows::Picture::Surface, "surface.png"},
               {ViewWindows::Picture::SurfaceGrid, "surface.csv"}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.File);
    // SavePicture returns the error text, and an empty one means success.
    EXPECT_EQ(Views().SavePicture(c.What, path), "") << c.File;
    EXPECT_TRUE(QFile::exists(path)) << c.File;
  }
  EXPECT_EQ(QImage(dir.filePath("world.png")).size(), main.WorldCanvas().Image().size());
  QFile csv(dir.filePath("surface.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = csv.readAll().split('\n');
  EXPECT_EQ(lines.front(), "angle,distance,output");
  // One header, one line per grid point, and the empty piece that split leaves after the final
  // newline. A 3 by 3 grid would give 1 + 9 + 1 = 11.
  EXPECT_EQ(lines.size(), 1 + ControlSurfaceWindow::GridSize * ControlSurfaceWindow::GridSize + 1);

  // The parent directories do not exist, so the write must fail with a message and leave no file
  // behind.
  const QString bad = dir.filePath("no/such/dir/world.png");
  EXPECT_NE(Views().SavePicture(ViewWindows::Picture::World, bad), "");
  EXPECT_FALSE(QFile::exists(bad));
}

}  // namespace
}  // namespace fnav::qt
