#pragma once
// Driving the started program as a user does: keys and clicks sent to its
// widgets, the menu bar's menus walked by keys, a sample model written and
// opened as "-m" opens it, and the shots the tests look at. The fixture
// closes the frame at the end with every question answered No and frees the
// models the test opened.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>
#include <string>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"

namespace pm::test {

// A press and a release of the key (with its text) to the widget.
inline void PressKey(QWidget* target, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QPointer<QWidget> to = target;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  if (!to) return;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(to, &release);
}

// A left click in the middle of a push button, on the box of a check box.
inline void Click(QWidget* w) {
  if (w == nullptr) {
    ADD_FAILURE() << "no such control";
    return;
  }
  const QPointF at(qobject_cast<QCheckBox*>(w) ? 6.0 : w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// A text without its mnemonic marks, and a menu item's without its shortcut.
inline QString Plain(QString text) { return text.remove('&'); }
inline QString ItemText(const QAction* a) { return Plain(a->text()).section('\t', 0, 0); }

// Where a user's mouse points at the text of a tree's item (brought into view
// first): `dx` pixels in from the text's left, half-way down, in the tree's
// viewport, which the mouse events go to. No viewport when the item shows no
// text.
struct TreeSpot {
  QWidget* viewport = nullptr;
  QPoint at;
};
inline TreeSpot ItemTextSpot(CSftTree* tree, int item, int dx = 4) {
  tree->EnsureVisible(item);
  RECT r{};
  auto* area = qobject_cast<QAbstractScrollArea*>(tree->GetWidget());
  if (area == nullptr || !tree->GetTextRect(item, 0, &r)) {
    ADD_FAILURE() << "the tree shows no text of item " << item;
    return {};
  }
  return {area->viewport(), QPoint(r.left + dx, (r.top + r.bottom) / 2)};
}

inline std::string ShotPath(const std::string& file) {
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  return (dir != nullptr ? std::string(dir) : TempDir().string()) + "/" + file;
}

// The sample model (the rich one when asked) written to the file in the
// test's folder, every open model freed, and the file opened as "-m" opens
// it; the model opened, null when it did not open.
inline sModel* OpenSampleFile(const std::string& file, bool rich) {
  const std::string path = (TempDir() / file).string();
  if (!(rich ? pm::samples::WriteRichSampleModel(path) : pm::samples::WriteSampleModel(path)))
    return nullptr;
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  if (!pm::shell::HandleStartupArgument("-m " + path)) return nullptr;
  QApplication::processEvents();
  return gp_cm;
}

class UserProgramTest : public ProgramTest {
 protected:
  ~UserProgramTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    // A close the answers kept open leaves windows on the models: they are
    // closed with their windows, never freed under them.
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd))
      while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }

  // Every open model closed with its windows, each question answered No.
  void CloseEveryModel() {
    for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    g_cww = gp_cww = nullptr;
    gp_cm = nullptr;
    QApplication::processEvents();
    (*boxes_)->DropPending();
  }

  // The menu bar's menu `title` opened; null when there is none.
  QMenu* OpenMenu(const QString& title) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main == nullptr) return nullptr;
    for (QAction* a : main->menuBar()->actions()) {
      if (a->menu() == nullptr || Plain(a->text()) != title) continue;
      QMenu* menu = a->menu();
      menu->popup(main->mapToGlobal(QPoint(40, 20)));
      QApplication::processEvents();
      return menu;
    }
    return nullptr;
  }

  // The menu `title` opened and moved down to `item` with the arrow keys;
  // null when there is no such menu or item.
  QMenu* OpenMenuAt(const QString& title, const QString& item) {
    QMenu* menu = OpenMenu(title);
    if (menu == nullptr) return nullptr;
    for (int i = 0; i < 40 && (!menu->activeAction() || ItemText(menu->activeAction()) != item);
         ++i)
      PressKey(menu, Qt::Key_Down);
    if (!menu->activeAction() || ItemText(menu->activeAction()) != item) return nullptr;
    return menu;
  }

  // The menu's item chosen by keys: the arrow keys down to it, then Enter.
  bool ChooseFromMenu(const QString& title, const QString& item) {
    QMenu* menu = OpenMenuAt(title, item);
    if (menu == nullptr) return false;
    PressKey(menu, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }
};

}  // namespace pm::test
