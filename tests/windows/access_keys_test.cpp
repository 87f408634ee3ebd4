// Alt+letter must reach one control: where two items of a menu or a window share an
// access key, Qt only moves the focus between them and activates neither, so the
// letter a user reads underlined does nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "windows/evaluate_design.h"
#include "windows/main_window.h"
#include "windows/tune_dialog.h"

namespace fnav::qt {
namespace {

// The letter after a lone '&', lower-cased; none for a text without one.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

struct Item {
  QString Owner;  // object name of the action or widget
  QString Text;
};

// The items of one menu or window that share a key, as "key: text | text".
std::vector<std::string> Clashes(const std::vector<Item>& items, const std::set<std::set<QString>>& allowed) {
  std::map<QChar, std::vector<Item>> byKey;
  for (const Item& item : items) {
    const QChar key = AccessKey(item.Text);
    if (!key.isNull()) byKey[key].push_back(item);
  }
  std::vector<std::string> clashes;
  for (const auto& [key, same] : byKey) {
    if (same.size() < 2) continue;
    std::set<QString> owners;
    for (const Item& item : same) owners.insert(item.Owner);
    if (allowed.count(owners)) continue;
    QString line = QString(key) + ":";
    for (const Item& item : same) line += " " + item.Text + " |";
    clashes.push_back(line.toStdString());
  }
  return clashes;
}

std::vector<Item> MenuItems(const QMenu& menu) {
  std::vector<Item> items;
  for (QAction* a : menu.actions())
    if (!a->isSeparator() && a->isVisible()) items.push_back({a->objectName(), a->text()});
  return items;
}

// Labels with a buddy, buttons, check boxes and group boxes: whatever Alt+letter reaches.
std::vector<Item> WindowItems(const QWidget& window) {
  std::vector<Item> items;
  for (const QLabel* l : window.findChildren<QLabel*>())
    if (l->buddy() && !l->isHidden()) items.push_back({l->objectName(), l->text()});
  for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (!b->isHidden()) items.push_back({b->objectName(), b->text()});
  for (const QGroupBox* g : window.findChildren<QGroupBox*>())
    if (!g->isHidden()) items.push_back({g->objectName(), g->title()});
  return items;
}

TEST(AccessKeys, EveryMenuGivesEachLetterToOneItem) {
  MainWindow main;
  // The designed menus themselves give T to both Test Positions and Track XY, and I to
  // both Initialize Robot Position and Intelligent Mechanisms.
  const std::set<std::set<QString>> designed = {{"mnuRunTest", "mnuRunTrackXY"},
                                                {"mnuOptionsInitRobotPosition", "mnuOptionsIntelligentMechanisms"}};
  std::vector<Item> bar;
  for (QAction* a : main.menuBar()->actions()) {
    bar.push_back({a->objectName(), a->text()});
    if (a->menu()) {
      SCOPED_TRACE(a->text().toStdString());
      EXPECT_EQ(Clashes(MenuItems(*a->menu()), designed), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(Clashes(bar, designed), std::vector<std::string>{});
}

TEST(AccessKeys, TheEvaluateAndTuneDialogsGiveEachLetterToOneControl) {
  MainWindow main;
  main.menuBar()->findChild<QAction*>("mnuRunEvaluateDesign")->trigger();
  QDialog* evaluate = main.Evaluation().Dialog();
  ASSERT_NE(evaluate, nullptr);
  EXPECT_EQ(Clashes(WindowItems(*evaluate), {}), std::vector<std::string>{}) << "Evaluate Design";

  main.menuBar()->findChild<QAction*>("mnuRunTuneDesign")->trigger();
  auto* tune = main.findChild<TuneDialog*>("frmTuneDesign");
  ASSERT_NE(tune, nullptr);
  EXPECT_EQ(Clashes(WindowItems(*tune), {}), std::vector<std::string>{}) << "Tune Design";
}

}  // namespace
}  // namespace fnav::qt
