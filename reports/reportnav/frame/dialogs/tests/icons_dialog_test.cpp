// The icons dialog run by a user: an icon pressed in the list and dropped
// on cells, then Cancel gives the column its map and style back; a drop on
// a null cell or without a pressed icon does nothing; the dialog reopens
// where it was closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reports/reportnav/frame/dialogs/icons_dialog.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

// Needs the report graphics as well as the browser's resources; TearDown frees them before it
// leaves the resource chain.
class IconsDialogTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    pm::reportnav::BrowserApp().InitInstance();
    pm::reportnav::report::InitReportGraphics(nullptr);
  }
  void TearDown() override {
    pm::reportnav::report::FreeReportGraphics();
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    ReportTest::TearDown();
  }
  // Turns a row index into the line id that DropIcon takes, so a test can name rows by their
  // place.
  static QWORD LineOf(CReport* r, DWORD index) {
    CReportRow row;
    EXPECT_TRUE(r->RowSet()->GetRowAt(index, row));
    QWORD id = 0;
    EXPECT_TRUE(row.GetLineId(id));
    return id;
  }
  // Presses the item of the list as the user does.
  static void Press(CIconsDlg& dlg, int item) {
    // The events go to the viewport, where Qt item views take the mouse. The item must exist,
    // which the test makes sure of by its count check.
    auto* list = qobject_cast<QListWidget*>(dlg.List()->GetWidget());
    ASSERT_NE(list, nullptr);
    const QRect r = list->visualItemRect(list->item(item));
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
};

TEST_F(IconsDialogTest, DropsThenCancelRestoreAndThePlaceIsKept) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Name"}, {RTM_COL_STRING, "Kind"}});
  // The null in column 1 of the first row is the cell on which a drop must be refused.
  AddTextRow(t, {"a", nullptr});
  AddTextRow(t, {"b", "x"});
  CReport* r = MakeReport(t);
  int refills = 0;
  auto dlg = std::make_unique<CIconsDlg>(r, [](CReport*, LONG) { return 60L; });
  // Counts the redraw requests: two accepted drops give 2 and Cancel's restore makes it 3, while
  // refused drops add none.
  dlg->refill = [&] { ++refills; };
  ASSERT_TRUE(dlg->Create(IDD_ICONS));
  ASSERT_GT(dlg->List()->GetCount(), 2);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_ICON_HINT),
            "Select a style, then drag icons to result set and drop them on values");
  // Must come before the first Press, since it checks a drop while no icon is pressed.
  EXPECT_FALSE(dlg->DropIcon(LineOf(r, 0), 0)) << "nothing pressed";
  Press(*dlg, 2);
  EXPECT_EQ(dlg->List()->PressedItem(), 2);
  // Clicks near the left edge, on the button's mark; the style then reads 3.
  QTest::mouseClick(dlg->GetDlgItem(IDC_ICON_STYLE_ONLY)->GetWidget(), Qt::LeftButton,
                    Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(dlg->Style(), 3);
  EXPECT_FALSE(dlg->DropIcon(LineOf(r, 0), 1)) << "a null cell";
  ASSERT_TRUE(dlg->DropIcon(LineOf(r, 0), 0));
  ASSERT_TRUE(dlg->DropIcon(LineOf(r, 1), 0));
  // The style is kept in the upper 16 bits of the icon info, so shifting right by 16 gives the 3
  // chosen above.
  EXPECT_EQ(r->GetColumnIconInfo(0) >> 16, 3u);
  EXPECT_TRUE(r->HasIconForValue(0, RtmValue::Text("b")));
  EXPECT_EQ(refills, 2);
  dlg->GetWidget()->grab().save("/tmp/reportnav_icons_dialog.png");
  dlg->GetWidget()->move(140, 90);
  // Delivers the move before Cancel stores the place.
  QApplication::processEvents();
  QTest::mouseClick(dlg->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  // Zero because the column had no icon info before the dialog; Cancel puts back the earlier state
  // rather than just clearing the last drop.
  EXPECT_EQ(r->GetColumnIconInfo(0), 0u) << "no icons before: the style goes";
  EXPECT_EQ(r->GetIconValueMap(0), 0u) << "and the map made in the dialog";
  EXPECT_EQ(refills, 3);
  const std::string stored = pm::reportnav::BrowserApp().GetProfileString("icons dialog position");
  // Cuts the stored text at its second comma, so only left and top are compared and later fields
  // may hold anything.
  EXPECT_EQ(stored.substr(0, stored.find(',', stored.find(',') + 1)), "140,90");
  dlg.reset();
}

}  // namespace
}  // namespace report_test
