// What a user chose in a dictionary window is what it keeps: a window only
// looked at closes without a question, and one with an edit asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/services.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

class ProgramDictionaryEditsTest : public UserProgramTest {
 protected:
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }

  void ClickCell(CDictionaryView* view, ROWCOL r, ROWCOL c) {
    QWidget* grid = view->GetGridWidget();
    const RECT rc = view->GetGridWidget()->CellRect(r, c);
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, grid->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, grid->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &release);
    QApplication::processEvents();
  }
};

// Each grid window of the Dictionary menu, opened on the rich sample by
// keys, a few of its cells clicked and the window closed as the window
// manager closes it: with nothing changed it closes without asking to
// save, and the model stays unchanged.
TEST_F(ProgramDictionaryEditsTest, ADictionaryWindowOnlyLookedAtClosesWithoutAskingToSave) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("looked_at.xv1", true);
  ASSERT_NE(m, nullptr);
  const char* const items[] = {
      "Activity...", "Arrow...",    "Data Store...", "External Reference...",
      "Junction...", "Referent...", "Attribute...",  "Cost Center...",
      "Entity...",   "Resource...", "Role...",       "Role Group...",
      "UDP..."};
  for (const char* item : items) {
    SCOPED_TRACE(item);
    m->mflags &= ~kModelChanged;
    ASSERT_TRUE(ChooseFromMenu("Dictionary", item));
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr) << "the window opened";
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(1200, 500);
    QApplication::processEvents();
    CDictionaryCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    // A look at the first rows' cells, the last one a name cell.
    for (ROWCOL r = 1; r <= std::min<ROWCOL>(core->GetRowCount(), 2); ++r)
      for (ROWCOL c = std::min<ROWCOL>(core->GetColCount(), 2); c >= 1; --c)
        if (!core->IsColHidden(c)) ClickCell(view, r, c);
    const std::size_t asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
    sub->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    std::vector<std::string> questions;
    for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
      questions.push_back((*boxes_)->Calls()[i].text);
    EXPECT_EQ(questions, std::vector<std::string>{}) << "no question with nothing changed";
    EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
    EXPECT_EQ(m->mflags & kModelChanged, 0u) << "the model unchanged";
    if (pm::dictionaries::DictionaryViewExists()) {
      for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
      sub->close();
      QApplication::processEvents();
      (*boxes_)->DropPending();
    }
  }
}

// An edit still asks: a stored activity's name retyped in the Activity
// dictionary, the cell left (or still being edited) and the window closed
// as the window manager closes it asks to save, and Yes stores the name.
TEST_F(ProgramDictionaryEditsTest, ADictionaryWindowWithAnEditAsksToSaveItAtTheClose) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("edited.xv1", true);
  ASSERT_NE(m, nullptr);
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "the cell left" : "the cell still being edited");
    const ROWCOL row = leave ? 1 : 2;
    const std::string typed = leave ? "Renamed step" : "Retyped step";
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(1200, 500);
    QApplication::processEvents();
    CDictionaryCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    const CDictionaryRecord* record = core->GetRowRecord(row);
    ASSERT_NE(record, nullptr);
    const long act = record->GetId();
    ASSERT_TRUE(act >= 0 && act < m->actslots && m->acts[act].inuse);
    ClickCell(view, row, 1);
    for (char ch : typed) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      PressKey(to, 0, QString(QChar(ch)));
    }
    if (leave) ClickCell(view, 3, 1);
    const std::size_t asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
    sub->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    std::vector<std::string> questions;
    for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
      questions.push_back((*boxes_)->Calls()[i].text);
    EXPECT_EQ(questions, std::vector<std::string>{
                             "Do you want to save the changes you made to the dictionary?"});
    EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
    EXPECT_STREQ(m->acts[act].name, typed.c_str()) << "Yes stored the typed name";
  }
}

}  // namespace
}  // namespace pm::test
