#pragma once
// A field beside the editor's vx/vy labels to type the value of the vertex a drag
// would move (the one picked last). Enter applies it through the drag's Set_Vertex
// path; a value that is not a finite number or would put the set's corners out of
// order is refused with a line saying why, and nothing changes.
#include <functional>

#include <QWidget>

class QLabel;
class QLineEdit;

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class FuzzySetsWindow;

class VertexEntry final : public QWidget {
  Q_OBJECT

 public:
  VertexEntry(Simulation& sim, FuzzySetsWindow& editor);

  // Shows which vertex the field sets and, unless the user is typing, its value. The
  // field is open only once a press in the shown system has picked a vertex.
  void Mirror();
  // After the editor handled a press on picture 0 or 1: did it pick a vertex?
  void NotePress(int picture);
  QLineEdit* Field() const { return field_; }
  QLabel* Target() const { return target_; }
  QLabel* Message() const { return message_; }
  // Called after a value was applied.
  std::function<void()> Changed;

 private:
  void Apply();
  void ShowTarget(const QString& text);

  Simulation& sim_;
  FuzzySetsWindow& editor_;
  QLabel* target_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel* message_ = nullptr;
  QString shownTarget_, shownValue_;
  int pickedSystem_ = -1;
};

}  // namespace fnav::qt
