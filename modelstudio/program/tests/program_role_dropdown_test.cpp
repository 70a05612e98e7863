// The drop-down list of the Role dictionary's "Role Group" cell, worked by
// keys while it is open, as any drop-down list is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <string>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_gridhandleview.h"

namespace pm::test {
namespace {

class ProgramRoleDropDownTest : public DictionaryProgramTest {};

// The rich sample's "Order clerk" belongs to "Warehouse staff". A click on
// its Role Group cell opens the list of role groups with that one ticked;
// Space unticks it and Enter closes the list with the tick taken away (Enter
// used to tick it again and leave the list open, so that only Alt+Up
// closed it). Opened again the list shows it unticked; Space ticks it back
// and Escape closes the list.
TEST_F(ProgramRoleDropDownTest, TheRoleGroupListTakesSpaceEnterAndEscape) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenSampleFile("roles.xv1", true), nullptr);
  CDictionaryView* view = OpenDictionary("Role...");
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL col = ColumnTitled(core, "Role Group");
  ROWCOL row = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == "Order clerk") row = r;
  ASSERT_NE(col, 0u);
  ASSERT_NE(row, 0u);
  pm::platform::ui::GridView* grid = view->GetGridWidget();
  // A key goes where the keyboard is: the open list, or the grid.
  const auto key = [](int k, const QString& text = {}) {
    QWidget* to = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                               : QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    PressKey(to, k, text);
    QApplication::processEvents();
  };
  const auto ticked = [&] {
    QListWidget* list = grid->DropDownList();
    return list != nullptr && list->count() == 1 && list->item(0)->text() == "Warehouse staff" &&
           list->item(0)->checkState() == Qt::Checked;
  };
  ClickCell(view, row, col);
  ASSERT_NE(grid->DropDownList(), nullptr) << "the click opened the list";
  EXPECT_TRUE(ticked());
  key(Qt::Key_Space, " ");
  EXPECT_FALSE(ticked()) << "Space unticked the role group";
  key(Qt::Key_Return);
  EXPECT_EQ(grid->DropDownList(), nullptr) << "Enter closed the list";
  ClickCell(view, row, 1);
  ClickCell(view, row, col);
  ASSERT_NE(grid->DropDownList(), nullptr) << "opened again";
  EXPECT_FALSE(ticked()) << "the tick taken away stays away";
  key(Qt::Key_Space, " ");
  EXPECT_TRUE(ticked());
  key(Qt::Key_Escape);
  EXPECT_EQ(grid->DropDownList(), nullptr) << "Escape closed the list";
}

}  // namespace
}  // namespace pm::test
