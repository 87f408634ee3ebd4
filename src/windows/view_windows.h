#pragma once
// The View menu and what it opens: the control surface, the rule matrix, the robot
// trail, pictures, and undo/redo of every change of the design. Undo is built from
// the main window's DesignChanged and from the windows that change the design: a
// change seen becomes one step holding the design before and after it.
#include <array>
#include <cstdint>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include "simulation/design_history.h"

class QAction;
class QMenu;

namespace fnav::qt {

class ControlSurfaceWindow;
class FuzzySetsWindow;
class MainWindow;
class RulesWindow;
class VertexEntry;

class ViewWindows final : public QObject {
  Q_OBJECT

 public:
  // Adds the View menu before Help; the history starts from the design in use now.
  explicit ViewWindows(MainWindow& main);
  ~ViewWindows() override;

  enum class Picture { World, MainWindow, Surface, SurfaceGrid };

  void ShowSurface();
  void ShowRules();
  void Undo();
  void Redo();
  void SetTrail(bool on);
  // Writes the picture (or the surface's grid) to path; the error, empty on success.
  QString SavePicture(Picture what, const QString& path);
  // Takes a change of the design not yet seen into the history.
  void Flush();
  // Brings the open views up to the simulation (also done at the screen's pace).
  void RefreshViews();

  QUndoStack& Stack() { return stack_; }
  // The open views and the editor's field, or null.
  ControlSurfaceWindow* Surface() const;
  RulesWindow* Rules() const;
  VertexEntry* Entry() const;
  QMenu* Menu() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Command;
  friend class Command;
  void ApplyStep(const DesignStep& step, bool undo);
  void MoveInHistory(bool back);
  void AttachEditor(FuzzySetsWindow* editor);
  void OnPace();
  void ChooseAndSavePicture();
  bool Ending() const;

  MainWindow& main_;
  DesignHistory history_;
  QUndoStack stack_;
  QTimer pace_;
  QMenu* menu_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QPointer<ControlSurfaceWindow> surface_;
  QPointer<RulesWindow> rules_;
  QPointer<VertexEntry> entry_;
  std::array<std::uint64_t, 4> seenRevisions_{};
  bool applying_ = false;
};

}  // namespace fnav::qt
