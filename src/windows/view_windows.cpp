/*
 * Builds the View menu, owns the undo history of the design and keeps the open views up to date.
 * Changes reach Flush from the main window's signal, the rules window, the vertex field, the
 * editor's mouse releases and a timer that compares revision numbers; Flush turns what is new into
 * a Command on the stack. Undo and Redo run the other way, through MoveInHistory and the stack to
 * ApplyStep, which writes the design back. While applying_ is set Flush does nothing, so a design
 * being put back is not recorded as a new change.
 */
#include "windows/view_windows.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QUndoCommand>

#include "simulation/simulation.h"
#include "windows/canvas_widget.h"
#include "windows/control_surface_window.h"
#include "windows/fuzzy_sets_window.h"
#include "windows/main_window.h"
#include "windows/rules_window.h"
#include "windows/secondary_windows.h"
#include "windows/vertex_entry.h"

namespace fnav::qt {

namespace {

// About the screen's refresh: the views redraw no more often than this.
constexpr int PaceMilliseconds = 33;

// What a step changed, for the Undo and Redo captions.
QString Describe(const DesignStep& step) {
  // The widest change names the step: size first, then settings, then a single system by its own
  // name. Two changed systems, or none, give the plain "design".
  if (step.Before.Famm != step.After.Famm) return "FAMM size";
  if (!(step.Before.Settings == step.After.Settings)) return "design";
  int changed = -1, count = 0;
  for (int k = 0; k < 4; ++k)
    if (!SameSystem(step.Before.Systems[k], step.After.Systems[k])) {
      changed = k;
      ++count;
    }
  if (count != 1) return "design";
  return QString::fromStdString(step.After.Systems[changed].SystemName());
}

}  // namespace

// One change of the design. It has already happened when it is pushed, so its first
// redo (the push's) does nothing.
class ViewWindows::Command final : public QUndoCommand {
 public:
  // The base class is initialised before the members, so Describe reads step before it is moved
  // from.
  Command(ViewWindows& owner, DesignStep step) : QUndoCommand(Describe(step)), owner_(owner), step_(std::move(step)) {}
  void undo() override { owner_.ApplyStep(step_, true); }
  void redo() override {
    if (pushed_) owner_.ApplyStep(step_, false);
    pushed_ = true;
  }

 private:
  ViewWindows& owner_;
  DesignStep step_;
  bool pushed_ = false;
};

ViewWindows::ViewWindows(MainWindow& main) : QObject(&main), main_(main), history_(main.Sim()) {
  // Qt accepts a limit only while the stack is empty, so it is set before anything can be pushed.
  // Beyond 500 steps the oldest are dropped.
  stack_.setUndoLimit(500);
  // Starting from the present revisions keeps the first timer tick from taking the initial design
  // for a change.
  for (std::size_t k = 0; k < seenRevisions_.size(); ++k) seenRevisions_[k] = main.Sim().FuzzySystems[k].Revision();

  menu_ = new QMenu("&View", &main);
  menu_->setObjectName("mnuView");
  const auto add = [&](const char* name, const QString& text, auto slot) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("mnuViewSurface", "Control &Surface...", [this] { ShowSurface(); })
      ->setStatusTip("One system's output over its two inputs, live during the run");
  add("mnuViewRules", "&Rules...", [this] { ShowRules(); })
      ->setStatusTip("The rule matrix with each rule's firing strength");
  QAction* trail = menu_->addAction("Robot &Trail");
  trail->setObjectName("mnuViewTrail");
  trail->setCheckable(true);
  trail->setStatusTip("Draw the robot's path in the world");
  // Connected to toggled, so a setChecked from code arrives here as well as a click. SetTrail
  // changes the mark only when it differs, which ends the round trip.
  connect(trail, &QAction::toggled, this, [this](bool on) { SetTrail(on); });
  add("mnuViewSavePicture", "Save &Picture...", [this] { ChooseAndSavePicture(); })
      ->setStatusTip("Save the world, the window or the control surface as a picture");
  menu_->addSeparator();
  undo_ = add("mnuViewUndo", "&Undo", [this] { Undo(); });
  undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redo_ = add("mnuViewRedo", "Re&do", [this] { Redo(); });
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The editor and the views are windows of their own: the keys work there too.
  for (QAction* a : {undo_, redo_}) {
    a->setShortcutContext(Qt::ApplicationShortcut);
    // The stack signals only a change of state, so the actions must start out matching an empty
    // stack.
    a->setEnabled(false);
  }
  connect(&stack_, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
  connect(&stack_, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
  // The stack's text is the step's description, giving for example "Undo FAMM size"; it is empty
  // when there is nothing to take back.
  connect(&stack_, &QUndoStack::undoTextChanged, this,
          [this](const QString& t) { undo_->setText(t.isEmpty() ? "&Undo" : "&Undo " + t); });
  connect(&stack_, &QUndoStack::redoTextChanged, this,
          [this](const QString& t) { redo_->setText(t.isEmpty() ? "Re&do" : "Re&do " + t); });

  // Between Options and Help.
  QAction* help = main.findChild<QAction*>("mnuHelp");
  // With no Help action found, help is null and Qt appends the menu at the end.
  main.menuBar()->insertMenu(help, menu_);

  connect(&main, &MainWindow::DesignChanged, this, [this] {
    Flush();
    RefreshViews();
  });
  pace_.setInterval(PaceMilliseconds);
  connect(&pace_, &QTimer::timeout, this, [this] { OnPace(); });
  pace_.start();
  // Watching the whole application catches an editor window that is first shown later; one that
  // exists already is attached just below.
  qApp->installEventFilter(this);
  if (auto* editor = qobject_cast<FuzzySetsWindow*>(main.Secondary().FuzzySets())) AttachEditor(editor);
}

ViewWindows::~ViewWindows() {
  qApp->removeEventFilter(this);
  pace_.stop();
  // The editor and its field may outlive this by a moment.
  if (entry_) entry_->Changed = nullptr;
  // The pointers are QPointers, so a view already closed reads as null and its delete does
  // nothing.
  delete surface_.data();
  delete rules_.data();
  stack_.clear();
}

ControlSurfaceWindow* ViewWindows::Surface() const { return surface_; }
RulesWindow* ViewWindows::Rules() const { return rules_; }
VertexEntry* ViewWindows::Entry() const { return entry_; }

bool ViewWindows::Ending() const { return main_.Loop().Ending(); }

void ViewWindows::ShowSurface() {
  if (Ending()) return;
  // Closing the window deletes it and nulls the QPointer, so the next call makes a new one; while
  // it is open it is only raised and refreshed.
  if (!surface_) {
    surface_ = new ControlSurfaceWindow(main_, &main_);
    surface_->setAttribute(Qt::WA_DeleteOnClose);
  }
  surface_->show();
  surface_->raise();
  surface_->Refresh();
}

void ViewWindows::ShowRules() {
  if (Ending()) return;
  if (!rules_) {
    rules_ = new RulesWindow(main_, &main_);
    rules_->setAttribute(Qt::WA_DeleteOnClose);
    // An edit in the rules window becomes an undo step at once, without waiting for the timer.
    rules_->Changed = [this] {
      Flush();
      RefreshViews();
    };
  }
  rules_->show();
  rules_->raise();
  rules_->Refresh();
}

void ViewWindows::SetTrail(bool on) {
  main_.Sim().Trail.SetEnabled(on);
  if (QAction* a = menu_->findChild<QAction*>("mnuViewTrail"); a && a->isChecked() != on) a->setChecked(on);
}

void ViewWindows::Flush() {
  if (applying_ || Ending()) return;
  const Simulation& sim = main_.Sim();
  // All four revisions are noted even when Notice finds no step, otherwise OnPace would call Flush
  // again on every tick.
  for (std::size_t k = 0; k < seenRevisions_.size(); ++k) seenRevisions_[k] = sim.FuzzySystems[k].Revision();
  if (auto step = history_.Notice(sim)) stack_.push(new Command(*this, std::move(*step)));
}

void ViewWindows::Undo() { MoveInHistory(true); }

void ViewWindows::Redo() { MoveInHistory(false); }

// A change not yet seen is a step of its own first, so it is the one taken back. The
// windows follow only once the stack is done: nothing may push while it moves.
void ViewWindows::MoveInHistory(bool back) {
  if (Ending() || applying_) return;
  Flush();
  // Tested only after the Flush, which can alter both answers: its push gives an empty stack
  // something to undo, and it discards the steps that could have been redone.
  if (back ? !stack_.canUndo() : !stack_.canRedo()) return;
  if (back)
    stack_.undo();
  else
    stack_.redo();
  if (Ending()) return;
  main_.Mirror();
  RefreshViews();
}

// Writes one side of the step into the simulation and redraws the editor from it. The history
// takes the design as seen only after the redraw; done earlier, the heights written by the plots
// would come up as a fresh change at the next Flush and cost the remaining redo steps.
void ViewWindows::ApplyStep(const DesignStep& step, bool undo) {
  if (Ending()) return;
  applying_ = true;
  Simulation& sim = main_.Sim();
  if (undo)
    history_.Undo(sim, step);
  else
    history_.Redo(sim, step);
  // Noted here because Flush is barred meanwhile; the timer would otherwise see the restored
  // systems as changed.
  for (std::size_t k = 0; k < seenRevisions_.size(); ++k) seenRevisions_[k] = sim.FuzzySystems[k].Revision();
  // The editor shows the systems put back; a cursor line of a drag going on is
  // wiped with the plot, so the drag draws its next one afresh.
  if (auto* editor = qobject_cast<FuzzySetsWindow*>(main_.Secondary().FuzzySets())) {
    FuzzySetsEditor& core = editor->Core();
    core.LastCursorX = 0;
    if (core.Visible) core.CmbTrapzPlot_Click();
    editor->Mirror();
  }
  // The plots write the shoulders' vertex heights into the records they draw.
  history_.TakeAsSeen(sim);
  applying_ = false;
}

void ViewWindows::RefreshViews() {
  if (Ending()) return;
  // A hidden view is skipped; ShowSurface and ShowRules refresh it when it appears again.
  if (surface_ && surface_->isVisible()) surface_->Refresh();
  if (rules_ && rules_->isVisible()) rules_->Refresh();
  if (entry_) entry_->Mirror();
}

void ViewWindows::OnPace() {
  if (Ending()) return;
  const Simulation& sim = main_.Sim();
  // Comparing four counters is cheap enough for every tick. One difference is enough to stop,
  // since Flush looks at the whole design.
  for (std::size_t k = 0; k < seenRevisions_.size(); ++k)
    if (sim.FuzzySystems[k].Revision() != seenRevisions_[k]) {
      Flush();
      break;
    }
  RefreshViews();
}

void ViewWindows::AttachEditor(FuzzySetsWindow* editor) {
  // Show events repeat each time the editor opens. Without this test each one would add another
  // field and another set of connections.
  if (entry_ && entry_->parent() == editor) return;
  entry_ = new VertexEntry(main_.Sim(), *editor);
  entry_->Changed = [this] {
    Flush();
    RefreshViews();
  };
  // After the editor's own handlers: a pick shows its vertex, a release or &Default
  // is a change to take in at once.
  for (int i = 0; i < 2; ++i) {
    CanvasWidget* view = editor->PicMemFunc(i);
    // Qt runs slots in the order they were connected, so the editor has already settled its pick
    // when NotePress reads it.
    connect(view, &CanvasWidget::MouseDown, this, [this, i] {
      if (entry_) entry_->NotePress(i);
      RefreshViews();
    });
    connect(view, &CanvasWidget::MouseUp, this, [this] {
      Flush();
      RefreshViews();
    });
  }
  connect(editor->CmdDefault(), &QPushButton::clicked, this, [this] {
    Flush();
    RefreshViews();
  });
}

bool ViewWindows::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* editor = qobject_cast<FuzzySetsWindow*>(watched)) AttachEditor(editor);
  }
  // False lets the event go on to its receiver; the filter only looks on.
  return false;
}

QString ViewWindows::SavePicture(Picture what, const QString& path) {
  QImage image;
  switch (what) {
    case Picture::World:
      // A copy of its own, so later drawing on the canvas cannot alter the picture being saved.
      image = main_.WorldCanvas().Image().copy();
      break;
    case Picture::MainWindow:
      image = main_.grab().toImage();
      break;
    case Picture::Surface:
      if (!surface_) return "the control surface is not open";
      image = surface_->grab().toImage();
      break;
    case Picture::SurfaceGrid:
      if (!surface_) return "the control surface is not open";
      // The grid is text, so it leaves here and skips the PNG writing below.
      return surface_->SaveGridCsv(path);
  }
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save leaves
  // an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    return "the picture could not be written";
  }
  if (!file.commit()) return file.errorString();
  return {};
}

void ViewWindows::ChooseAndSavePicture() {
  if (Ending()) return;
  struct Choice {
    QString Filter;
    Picture What;
    const char* Suffix;
  };
  std::vector<Choice> choices = {{"World as PNG (*.png)", Picture::World, ".png"},
                                 {"Main window as PNG (*.png)", Picture::MainWindow, ".png"}};
  // The surface is offered only while it is open. It may still be closed during the dialog, so
  // SavePicture tests for it again.
  if (surface_) {
    choices.push_back({"Control surface as PNG (*.png)", Picture::Surface, ".png"});
    choices.push_back({"Control surface grid as CSV (*.csv)", Picture::SurfaceGrid, ".csv"});
  }
  QStringList filters;
  for (const Choice& c : choices) filters << c.Filter;
  QString selected = filters.front();
  QString path = QFileDialog::getSaveFileName(&main_, "Save Picture", "fuzzynav.png", filters.join(";;"), &selected);
  // The dialog runs its own event loop, and the program may have begun to end before it returns.
  if (path.isEmpty() || Ending()) return;
  // The first choice stands if the dialog returns a filter that matches none.
  const Choice* chosen = &choices.front();
  for (const Choice& c : choices)
    if (c.Filter == selected) chosen = &c;
  // The filter decides the format, so its suffix is added unless already there: "shot" becomes
  // "shot.png", and "grid.png" saved as CSV becomes "grid.png.csv".
  if (!path.endsWith(chosen->Suffix, Qt::CaseInsensitive)) path += chosen->Suffix;
  const QString error = SavePicture(chosen->What, path);
  if (!error.isEmpty()) QMessageBox::warning(&main_, "Save Picture", QString("Could not save %1: %2").arg(path, error));
}

}  // namespace fnav::qt
