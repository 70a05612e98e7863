#pragma once
// The dictionary windows of a started program as a user reaches them: the
// window in front, a cell clicked as the mouse clicks it, the message boxes
// asked since a step.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/qt/qt_gridhandleview.h"

namespace pm::test {

class DictionaryProgramTest : public UserProgramTest {
 protected:
  // The dictionary window in front, null when another window is.
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }
  // The Dictionary menu's `item` chosen by keys and its window made `width`
  // pixels wide; the window, null when none came to the front.
  CDictionaryView* OpenDictionary(const QString& item, int width = 1200) {
    if (!ChooseFromMenu("Dictionary", item)) return nullptr;
    CDictionaryView* view = ActiveDictionary();
    if (view == nullptr) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget()))
      sub->resize(width, 500);
    QApplication::processEvents();
    return view;
  }
  // The first shown column headed `title`, 0 when there is none.
  static ROWCOL ColumnTitled(CDictionaryCore* core, const std::string& title) {
    for (ROWCOL k = 1; k <= core->GetColCount(); ++k)
      if (!core->IsColHidden(k) && core->GetValueRowCol(0, k) == title) return k;
    return 0;
  }
  // A press and release of the left button in the middle of the cell.
  void ClickCell(CDictionaryView* view, ROWCOL r, ROWCOL c) {
    QWidget* grid = view->GetGridWidget();
    const RECT rc = grid != nullptr ? view->GetGridWidget()->CellRect(r, c) : RECT{};
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, grid->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, grid->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &release);
    QApplication::processEvents();
  }
  // The text typed key by key into the widget that has the focus.
  static void TypeText(const std::string& text) {
    for (char ch : text) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      PressKey(to, 0, QString(QChar(ch)));
    }
  }
  // Dictionary > Save, then Dictionary > Close, every question cancelled.
  void SaveAndCloseDictionary() {
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    (*boxes_)->DropPending();
  }
  // The texts of the message boxes shown since `from`.
  std::vector<std::string> AskedSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < (*boxes_)->Calls().size(); ++i)
      out.push_back((*boxes_)->Calls()[i].text);
    return out;
  }
};

}  // namespace pm::test
