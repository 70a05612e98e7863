// The check-box list with real clicks and keys: toggling by the box and by
// space, moving items, and the toggle notice.
#include <QListWidget>

#include "reports/reportnav/controls/check_box_list.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

using namespace pm::reportnav::controls;

TEST(CheckBoxListTest, ClicksOnTheBoxAndSpaceToggleAndPostTheNotice) {
  RecordingParent parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  parent.GetWidget()->resize(220, 160);
  parent.GetWidget()->show();
  // Declared after the parent, so it is destroyed first, while its parent still exists.
  CCheckBoxList list;
  ASSERT_TRUE(list.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED, RECT{10, 10, 200, 150}, &parent, 7));
  for (const char* label : {"Errors", "Warnings", "Information", "Debug"}) list.AddItem(label, 0);
  list.SetCheck(0, 1);
  list.SetCheck(2, 2);
  list.SetBold(1, TRUE);
  list.SetGrayed(3, TRUE);
  Pump();
  QWidget* vp = qobject_cast<QListWidget*>(list.GetWidget())->viewport();

  RECT box{};
  ASSERT_TRUE(list.GetCheckRect(&box, 1));
  // The middle of the box keeps the click clear of its edges, whatever size the box is drawn at.
  const QPoint onBox((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, onBox);
  // The notice is posted, not sent, so it reaches the parent only when the queue is run; counting
  // before this would find none.
  Pump();
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetItemState(1, CHECK_COLUMN_CHECKED), 1);
  EXPECT_EQ(parent.Count(WM_CHECKLIST_TOGGLED), 1u);
  // A click on the label selects without toggling.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(100, onBox.y()));
  EXPECT_EQ(list.GetItemState(1, CHECK_COLUMN_CHECKED), 1);
  // Space toggles the selection.
  list.GetWidget()->setFocus();
  QTest::keyClick(list.GetWidget(), Qt::Key_Space);
  Pump();
  EXPECT_EQ(list.GetItemState(1, CHECK_COLUMN_CHECKED), 0);
  // The count goes from 1 to 2, which also shows that the click on the label posted nothing.
  EXPECT_EQ(parent.Count(WM_CHECKLIST_TOGGLED), 2u);

  // Item 2 is moved to the top, and its text and check state 2 go with it. The selection was on
  // item 1 and now follows the moved item.
  list.MoveItem(2, 0);
  EXPECT_STREQ(list.GetItemText(0), "Information");
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(list.GetItemState(0, CHECK_COLUMN_CHECKED), 2);
  // The row number given when the item was added still finds it at its new place.
  EXPECT_EQ(list.FindItemByRow(2), 0);
  Pump();
  list.GetWidget()->repaint();
  SaveGrab(parent.GetWidget(), "reportnav_check_box_list");
}

}  // namespace
}  // namespace controls_test
