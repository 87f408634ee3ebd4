// The fuzzy sets editor's texts show whole in the font the machine really has, which
// may run wider than the designed one.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "windows/fuzzy_sets_window.h"
#include "windows/main_window.h"
#include "windows/secondary_windows.h"
#include "windows/vertex_entry.h"

namespace fnav::qt {
namespace {

// Spaces at either end are not counted, as cutting them off loses nothing a reader would see.
int TextWidth(const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text.trimmed()); }

// The window is opened through its menu action, as a user would open it. The cast gives null if
// another kind of window or none is there, which is why each test asserts the result before use.
class EditorSizingTest : public ::testing::Test {
 protected:
  FuzzySetsWindow* Open() {
    main.findChild<QAction*>("mnuOptionsMembershipFunctions")->trigger();
    return qobject_cast<FuzzySetsWindow*>(main.Secondary().FuzzySets());
  }
  MainWindow main;
};

TEST_F(EditorSizingTest, TheClosedListShowsEachItemWhole) {
  FuzzySetsWindow* editor = Open();
  ASSERT_NE(editor, nullptr);
  QComboBox* list = editor->CmbTrapzPlot();
  for (int i = 0; i < list->count(); ++i) {
    SCOPED_TRACE(list->itemText(i).toStdString());
    list->setCurrentIndex(i);
    // The style is asked for the part of the box that holds the text, since the full width also
    // includes the frame and the arrow. That share differs between styles, so it is not a fixed
    // number here.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.currentText = list->currentText();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    EXPECT_LE(TextWidth(list, list->itemText(i)), field.width());
  }
  // It stays clear of the buttons beside it.
  EXPECT_LT(list->geometry().right(), editor->CmdTest()->geometry().left());
}

TEST_F(EditorSizingTest, TheVertexCaptionsStandClearOfTheirValues) {
  FuzzySetsWindow* editor = Open();
  ASSERT_NE(editor, nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* caption = editor->findChild<QLabel*>(i == 0 ? "Label1" : "Label2");
    ASSERT_NE(caption, nullptr);
    QLabel* value = editor->LblVertex(i);
    EXPECT_LE(TextWidth(caption, caption->text()), caption->contentsRect().width());
    EXPECT_LT(caption->geometry().right(), value->geometry().left());
    // A negative value with three digits and two decimals stands in for long values, so the check
    // does not depend on the vertex shown at the moment.
    EXPECT_LE(TextWidth(value, "-100.00"), value->contentsRect().width());
    // The left and right edges only prove a gap if both labels sit on the same line.
    EXPECT_EQ(caption->y(), value->y());
  }
  // vx: and its value come before vy: and its value.
  EXPECT_LT(editor->LblVertex(0)->geometry().right(), editor->findChild<QLabel*>("Label2")->geometry().left());
}

TEST_F(EditorSizingTest, TheTypedVertexFieldsCaptionShowsWhole) {
  FuzzySetsWindow* editor = Open();
  ASSERT_NE(editor, nullptr);
  auto* entry = editor->findChild<VertexEntry*>("VertexEntry");
  auto* caption = editor->findChild<QLabel*>("LblVertexTarget");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(caption, nullptr);
  // Mirror brings the caption up to date with the simulation's edit state; the first check covers
  // the state right after opening.
  entry->Mirror();
  EXPECT_LE(TextWidth(caption, caption->text()), caption->contentsRect().width());
  // Every vertex the caption can name, on either picture.
  for (int list = 0; list < editor->CmbTrapzPlot()->count(); ++list) {
    // For each list entry, 2 inputs with 4 vertices give 8 captions, all for set index 2.
    editor->CmbTrapzPlot()->setCurrentIndex(list);
    for (Integer input = 0; input < 2; ++input)
      for (Integer vertex = 0; vertex < 4; ++vertex) {
        // The selection is written straight into the edit state, with no mouse involved, so the
        // caption stays old until Mirror is called.
        main.Sim().Edit.EditInputIndex = input;
        main.Sim().Edit.EditSetIndex = 2;
        main.Sim().Edit.EditVertexIndex = vertex;
        entry->Mirror();
        // The trace is set after Mirror so that a failure names the caption that was measured, not
        // the one before it.
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_LE(TextWidth(caption, caption->text()), caption->contentsRect().width());
      }
  }
}

}  // namespace
}  // namespace fnav::qt
