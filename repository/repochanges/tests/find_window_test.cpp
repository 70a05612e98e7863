// The find sheet and the search text window as the user reaches them from
// the review frame's toolbar, with clicks on lists, tabs and buttons.
#include <QAbstractItemView>
#include <QDialog>
#include <QPushButton>

#include "platform/qt/qt_commondlg.h"

#include "repository/repochanges/change_support.h"
#include "repository/repochanges/find_sheet.h"
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/user_filters.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// Clicks a list's item as the user does (Ctrl adds it to the selection).
void ClickItem(CListBox& list, int index) {
  // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
  // view itself. The Ctrl modifier keeps items picked earlier selected.
  auto* view = qobject_cast<QAbstractItemView*>(list.GetWidget());
  ASSERT_NE(view, nullptr);
  const QRect r = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
}

void ClickButton(CWnd* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
}

// Takes the centre of the tab's rectangle, so that the page changes through a real click on the
// tab rather than a call.
void ClickTab(CSelectionSheet& sheet, int index) {
  CSheetTabCtrl* tabs = sheet.GetTabControl();
  RECT r{};
  ASSERT_TRUE(tabs->GetItemRect(index, &r));
  QTest::mouseClick(tabs->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

std::vector<std::string> Texts(CListBox& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string t;
    list.GetText(i, t);
    texts.push_back(t);
  }
  return texts;
}

// What a test does inside the open sheet (run by the dialog driver).
std::function<void(CSelectionSheet&)> g_inSheet;
// Set by OnSheet when a find sheet opens, then used and cleared by the dialog driver. While it is
// null the driver does nothing, so some other dialog doesn't run the steps on a sheet that has
// gone.
CSelectionSheet* g_sheet = nullptr;
void OnSheet(CSelectionSheet& sheet) { g_sheet = &sheet; }

}  // namespace

// Find opens a modal sheet, so a test can't act on it after the click. Instead it stores its steps
// in g_inSheet beforehand; clicking Find opens the sheet, the driver runs the steps, and control
// returns to the Review callback, which checks the frame. SetUp fills list 1 with five records
// about three objects, and the row numbers in the tests follow from that order.
class FindWindowTest : public ChangeTest {
 protected:
  void SetUp() override {
    ChangeTest::SetUp();
    CSelectionSheet::s_onOpen = &OnSheet;
    // The driver that was in place is kept for TearDown to put back, as the setting outlives a
    // single test.
    previous_ = pm::platform::ui::SetDialogDriver([](QDialog&) {
      if (g_sheet != nullptr && g_inSheet) g_inSheet(*g_sheet);
      g_sheet = nullptr;
    });
    // Objects 1 and 2 share the name "Order" and class id 30 but differ in the bracketed part,
    // which lets a test see entries with equal names merged on the Object page.
    layer.Obj(1, 30, "Order [Process]");
    layer.Obj(2, 30, "Order [Activity]");
    layer.Obj(3, 40, "Invoice [Entity]");
    layer.classNames = {{30, "Process"}, {40, "Entity"}};
    const struct {
      DWORD op, object;
      const char* text;
    } rows[] = {{3, 1, "update order"},
                {1, 2, "create order activity"},
                {1, 3, "create invoice"},
                {2, 3, "delete invoice"},
                {3, 3, "update invoice"}};
    // Cell 0 ties the record to its object; Add doesn't set it. The rows become 0 to 4 of list 1.
    for (const auto& r : rows) layer.Add(1, r.op, r.text).cells[0] = r.object;
  }
  // g_inSheet may hold references to locals of the test body that has ended, so it is dropped here
  // along with the hook.
  void TearDown() override {
    CSelectionSheet::s_onOpen = nullptr;
    g_inSheet = nullptr;
    pm::platform::ui::SetDialogDriver(previous_);
    ChangeTest::TearDown();
  }
  pm::platform::ui::DialogDriver previous_;
  static std::vector<std::string> Shown(CUpdateFrame& frame) {
    std::vector<std::string> rows;
    CUpdateScript& list = frame.GetPrimaryList();
    for (int i = 0; i < list.RowCount(); ++i)
      rows.push_back(list.RowRecord(i) ? Layer().description(list.RowRecord(i)) : "-");
    return rows;
  }
};

TEST_F(FindWindowTest, TheSheetsButtonsFollowThePagesAndFindAllHidesUnmatchedRows) {
  bool checked = false;
  g_inSheet = [&](CSelectionSheet& sheet) {
    CButton* first = sheet.Control(kFindFirst);
    CButton* all = sheet.Control(kFindAll);
    CButton* third = sheet.Control(kClearAll);
    // Nothing is chosen yet, so neither search can start and the third button only closes. The
    // first choice turns it into Clear All and marks the page's tab with a star.
    EXPECT_FALSE(first->GetWidget()->isEnabled());
    EXPECT_FALSE(all->GetWidget()->isEnabled());
    EXPECT_EQ(third->GetText(), "&Close");
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), "Type");
    // "Create" on the Type page (second row).
    ClickItem(sheet.Page(0)->List(), 1);
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), "Type*");
    EXPECT_TRUE(first->GetWidget()->isEnabled());
    EXPECT_EQ(third->GetText(), "&Clear All");
    // Hiding unmatched rows makes sense only for all matches at once, so the tick moves the
    // enabled state from Find First to Find All.
    ClickButton(sheet.Control(kHideUnmatched));
    EXPECT_FALSE(first->GetWidget()->isEnabled());
    EXPECT_TRUE(all->GetWidget()->isEnabled());
    // The Object page lists one entry for both orders; a class chosen on
    // the Class page leaves only that class's objects there.
    ClickTab(sheet, 2);
    EXPECT_EQ(Texts(sheet.Page(2)->List()),
              (std::vector<std::string>{"Order [Process]", "Invoice [Entity]"}));
    ClickTab(sheet, 1);
    ASSERT_EQ(Texts(sheet.Page(1)->List()), (std::vector<std::string>{"Process", "Entity"}));
    // Row 0 is Process. This choice also stays in force for the search, together with Create.
    ClickItem(sheet.Page(1)->List(), 0);
    ClickTab(sheet, 2);
    EXPECT_EQ(Texts(sheet.Page(2)->List()), std::vector<std::string>{"Order [Process]"});
    sheet.Dialog()->grab().save("/tmp/repochanges_find_sheet.png");
    // Set before the last click, so the frame's callback can tell that all the steps above were
    // reached.
    checked = true;
    ClickButton(all);
  };
  Review([&](CUpdateFrame& frame) {
    Click(frame, kCmdFind);
    EXPECT_TRUE(checked);
    // Creates of class Process: only the order's create stays, selected.
    EXPECT_EQ(Shown(frame), std::vector<std::string>{"create order activity"});
    // Rows 1 and 2 are creates, and of these only row 1 is of class 30. With the others hidden it
    // moves up to row 0, so that is the selected index.
    EXPECT_EQ(frame.GetPrimaryList().SelectedRows(), std::vector<int>{0});
    EXPECT_FALSE(Enabled(frame, kCmdShowDetails));
    ASSERT_TRUE(Enabled(frame, kCmdSearchText));
    Click(frame, kCmdSearchText);
    ASSERT_NE(frame.SearchTextWindow(), nullptr);
    EXPECT_EQ(frame.SearchTextWindow()->List().m_rows,
              (std::vector<std::string>{"{\\bOperation\\} = Create", "{\\bClass\\} = Process"}));
    EXPECT_EQ(frame.m_helpContexts.back(), kHelpSearchText);
    frame.SearchTextWindow()->GetWidget()->window()->grab().save(
        "/tmp/repochanges_search_text.png");
    // The same command closes the window again, after which the frame gives null for it.
    Click(frame, kCmdSearchText);
    EXPECT_EQ(frame.SearchTextWindow(), nullptr);
    frame.RunCommand(kCmdCancel);
  });
  // The checks inside the callback count only if it ran, so a frame that didn't open must fail the
  // test here.
  ASSERT_TRUE(frameOpened);
  // The window's place is kept.
  EXPECT_EQ(SplitNumbers(UpdateApp().GetSetting("english filter position")).size(), 4u);
}

TEST_F(FindWindowTest, NoMatchSaysSoAndLeavesNoSearchActive) {
  g_inSheet = [&](CSelectionSheet& sheet) {
    // Add leaves cell 6 at 0 in each of the five records, so this choice is bound to match
    // nothing.
    ClickItem(sheet.Page(0)->List(), 0);  // "[cancelled]": nothing is
    ClickButton(sheet.Control(kFindAll));
  };
  box->Answer(IDOK);
  Review([&](CUpdateFrame& frame) {
    Click(frame, kCmdFind);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, "No matches found");
    EXPECT_EQ(frame.UserFilters()->m_bSearchActive, 0);
    EXPECT_FALSE(Enabled(frame, kCmdFindNext));
    // All five rows are still there: a Find All without matches hides none.
    EXPECT_EQ(Shown(frame).size(), 5u);
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
}

TEST_F(FindWindowTest, FindFirstThenFindNextWalksTheMatchesAndWraps) {
  g_inSheet = [&](CSelectionSheet& sheet) {
    ClickTab(sheet, 1);
    ClickItem(sheet.Page(1)->List(), 1);  // Entity
    ClickButton(sheet.Control(kFindFirst));
  };
  Review([&](CUpdateFrame& frame) {
    Click(frame, kCmdFind);
    // The first entry is what Find First selected; the loop adds one for each of four Find Next
    // clicks. Entity is class 40, which only object 3 has, and its records sit in rows 2, 3 and 4.
    std::vector<std::vector<int>> selections{frame.GetPrimaryList().SelectedRows()};
    for (int i = 0; i < 4; ++i) {
      Click(frame, kCmdFindNext);
      selections.push_back(frame.GetPrimaryList().SelectedRows());
    }
    // Rows 2, 3, 4 match; after the last the walk ends once, then wraps.
    EXPECT_EQ(selections, (std::vector<std::vector<int>>{{2}, {3}, {4}, {}, {2}}));
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
}

TEST_F(FindWindowTest, AStoredSearchTextPositionIsUsedOnlyWhenItFitsTheScreen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  RECT r{};
  EXPECT_FALSE(UsablePosition("0,0," + std::to_string(width + 101) + ",200", width, height, &r));
  EXPECT_FALSE(UsablePosition("10,10,300", width, height, &r));
  // A number no coordinate holds would wrap into a usable one: refused.
  EXPECT_FALSE(UsablePosition("0,0,4294967396,200", width, height, &r));
  // The numbers are left, top, right and bottom edges, not a width and height: bottom comes out as
  // 200, not as 20 plus 200.
  ASSERT_TRUE(UsablePosition("10,20,300,200", width, height, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 200);
}

TEST_F(FindWindowTest, TheSearchTextWindowReturnsToAUsableStoredPlace) {
  // Written before the review starts, as the window looks for it when it opens. The edges give a
  // width of 440 - 40 = 400 and a height of 250 - 50 = 200, the figures checked at the end.
  UpdateApp().WriteSetting("english filter position", "40,50,440,250");
  g_inSheet = [&](CSelectionSheet& sheet) {
    ClickItem(sheet.Page(0)->List(), 1);
    ClickButton(sheet.Control(kFindFirst));
  };
  RECT placed{};
  Review([&](CUpdateFrame& frame) {
    Click(frame, kCmdFind);
    Click(frame, kCmdSearchText);
    ASSERT_NE(frame.SearchTextWindow(), nullptr);
    // Measured between the two clicks, since the second one closes the window.
    frame.SearchTextWindow()->GetWindowRect(&placed);
    Click(frame, kCmdSearchText);
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  // The window's frame may add its border around the stored rectangle.
  EXPECT_NEAR(placed.right - placed.left, 400, 8);
  EXPECT_NEAR(placed.bottom - placed.top, 200, 8);
  EXPECT_NEAR(placed.left, 40, 8);
  EXPECT_NEAR(placed.top, 50, 8);
}
