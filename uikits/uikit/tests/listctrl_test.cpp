// The styled list: row records, cells under a point, styled rows in custom
// draw, and editing a cell through its drop-down.
#include "uikits/uikit/uilistctrl.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/core/messages.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"

namespace {

class EditList : public CUIListCtrl {
 public:
  struct Edit {
    int row, column;
    std::string text;
    unsigned long data;
  };
  std::vector<Edit> edits;
  bool editable = true;
  bool IsEnabledForEdit(int, int) override { return editable; }
  void OnExtendedEndLabelEdit(int row, int column, const std::string& text,
                              unsigned long data) override {
    edits.push_back({row, column, text, data});
  }
};

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    auto* widget = new QWidget();
    widget->resize(320, 240);
    ASSERT_TRUE(parent_.Attach(widget));
    ASSERT_TRUE(list_.Create(nullptr, 0x10000000 | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 300, 200},
                             &parent_, 19001));
    list_.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list_.InsertColumn(1, "Kind", LVCFMT_LEFT, 80);
    for (const char* name : {"alpha", "beta", "gamma", "delta", "eps"}) {
      const int at = list_.InsertItem(list_.GetItemCount(), name);
      list_.SetItemText(at, 1, "Flow");
    }
    // Only column 1 gets a drop-down; each row starts with Flow there, the first of the three
    // values.
    list_.SetColumnDropdown(1, &kinds_);
    widget->show();
  }
  void TearDown() override {
    list_.DestroyWindow();
    parent_.DestroyWindow();
    pm::platform::ui::ResetWindowState();
  }
  POINT Centre(int row, int column) {
    RECT r{};
    list_.GetSubItemRect(row, column, LVIR_BOUNDS, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Sends just the button press: the tests expect the drop-down to be open when SendMessage
  // returns, with no release and no pumping of messages.
  void Click(POINT p) {
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                      MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }

  // Members are destroyed in reverse order, so the application, declared first, outlives the
  // windows.
  CWinApp app_{"UiKitTest"};
  CWnd parent_;
  EditList list_;
  std::vector<std::string> kinds_{"Flow", "Data", "State"};
};

// User data and style share one record per row, so setting a style keeps the data and adds no
// record. A row that does not exist, such as 99, gets none. When row 0 goes, the old row 1 moves
// up with its record and still answers 101.
TEST_F(ListTest, RecordsKeepUserDataAndStyleAndAllGoWithTheRows) {
  EXPECT_EQ(list_.GetItemData(0), 0u);
  for (int row = 0; row < 5; ++row) ASSERT_EQ(list_.SetItemData(row, 100u + row), 1);
  list_.SetStyle(2, CUIListCtrl::kStyleBold | CUIListCtrl::kStyleGrey);
  EXPECT_EQ(list_.GetItemData(2), 102u);
  EXPECT_EQ(list_.Style(2), 0x11u);
  EXPECT_EQ(list_.RecordCount(), 5u);
  EXPECT_EQ(list_.SetItemData(99, 1), 0);
  EXPECT_EQ(list_.RecordCount(), 5u);
  ASSERT_TRUE(list_.DeleteItem(0));
  EXPECT_EQ(list_.RecordCount(), 4u);
  EXPECT_EQ(list_.GetItemData(0), 101u);
  list_.DeleteAllItems();
  EXPECT_EQ(list_.RecordCount(), 0u);
  EXPECT_EQ(list_.GetItemCount(), 0);
}

TEST_F(ListTest, StateBitmapIsBitsTwelveToFifteen) {
  list_.SetStateBitmap(1, 3);
  EXPECT_EQ(list_.StateBitmap(1), 3);
  EXPECT_EQ(list_.GetItemState(1, LVIS_STATEIMAGEMASK), 0x3000u);
}

TEST_F(ListTest, PointsMapToRowAndColumnOrMinusOne) {
  int row = 0, column = 0;
  const POINT inKind = Centre(3, 1);
  list_.ConvertPointToCell(inKind, row, column);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 1);
  RECT bounds{};
  list_.GetItemRect(3, &bounds, LVIR_BOUNDS);
  // Right of the last column: inside the row's bounds when they reach that
  // far, outside every row otherwise.
  const POINT beyond{bounds.left + 250, inKind.y};
  list_.ConvertPointToCell(beyond, row, column);
  EXPECT_EQ(row, beyond.x < bounds.right ? 3 : -1);
  EXPECT_EQ(column, -1);
  // The list is 200 high, so y 199 is its last line, below the five rows.
  list_.ConvertPointToCell(POINT{10, 199}, row, column);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, -1);
}

// A styled row is drawn in two stages: before painting, the bold font and the grey are put in
// place and a notice after painting is asked for; at that notice the font selected before goes
// back, so the next row does not inherit the bold one.
TEST_F(ListTest, StyledRowsDrawBoldGreyAndLeaveNoFontBehind) {
  list_.SetStyle(0, CUIListCtrl::kStyleBold | CUIListCtrl::kStyleGrey);
  const HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  const HFONT font = CreateFontIndirect(&lf);
  const HGDIOBJ old = SelectObject(dc, font);
  NMLVCUSTOMDRAW draw;
  draw.nmcd.hdc = dc;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  LRESULT result = 0;
  list_.OnCustomDraw(&draw.nmcd.hdr, &result);
  EXPECT_EQ(result, CDRF_NOTIFYITEMDRAW);
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  // The cast picks the base class's item data, the value that leads to the row's record; the
  // list's own GetItemData answers with the user data instead.
  draw.nmcd.lItemlParam = static_cast<LPARAM>(static_cast<CListCtrl&>(list_).GetItemData(0));
  list_.OnCustomDraw(&draw.nmcd.hdr, &result);
  EXPECT_EQ(result, CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT);
  EXPECT_EQ(draw.clrText, RGB(160, 160, 160));
  LOGFONT now{};
  GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof now, &now);
  EXPECT_EQ(now.lfWeight, 700);
  draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
  list_.OnCustomDraw(&draw.nmcd.hdr, &result);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // A row without a record draws as the list does.
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.lItemlParam = 0;
  draw.clrText = CLR_DEFAULT;
  list_.OnCustomDraw(&draw.nmcd.hdr, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(draw.clrText, CLR_DEFAULT);
  // The DC gets its first font back before the test font is deleted, because a GDI font must not
  // be deleted while it is selected.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST_F(ListTest, ClickingARegisteredColumnOpensTheDropDownOnTheCell) {
  // Data is index 1, so the selection expected below cannot come from simply choosing the first
  // entry.
  list_.SetItemText(2, 1, "Data");
  Click(Centre(2, 1));
  EXPECT_EQ(list_.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
  CComboBox* popup = list_.ActivePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetCount(), 3);
  EXPECT_EQ(popup->GetCurSel(), 1);  // the cell's own value
  RECT row{};
  list_.GetItemRect(2, &row, LVIR_BOUNDS);
  const RECT drop = list_.PopupRect();
  EXPECT_EQ(drop.bottom - drop.top, (row.bottom - row.top) * 5);  // 3 values + 1, and the row
  EXPECT_EQ(drop.left, row.left + 100);
}

TEST_F(ListTest, EnterReplacesTheCellAndTellsTheDerivedClass) {
  list_.SetItemData(4, 77);
  list_.SetItemText(4, 1, "Unknown");
  Click(Centre(4, 1));
  CComboBox* popup = list_.ActivePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetCurSel(), -1);  // not among the values
  // Nothing is selected, so Enter puts empty text in the cell. The popup still takes the focus
  // loss that follows, and the two together must yield one edit, not two.
  popup->SendMessage(WM_CHAR, 0x0D, 1);
  popup->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(list_.GetItemText(4, 1), "");
  ASSERT_EQ(list_.edits.size(), 1u);
  EXPECT_EQ(list_.edits[0].row, 4);
  EXPECT_EQ(list_.edits[0].column, 1);
  EXPECT_EQ(list_.edits[0].data, 77u);
  pm::platform::PumpMessages();
  EXPECT_EQ(list_.ActivePopup(), nullptr);  // closed after the edit
}

TEST_F(ListTest, ChoosingAValueAndEscapeLeaveTheCellAsTheyShould) {
  Click(Centre(1, 1));
  CComboBox* popup = list_.ActivePopup();
  ASSERT_NE(popup, nullptr);
  popup->SetCurSel(2);
  // Without Enter, losing the focus is enough to take the chosen value.
  popup->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(list_.GetItemText(1, 1), "State");
  pm::platform::PumpMessages();
  Click(Centre(1, 1));
  popup = list_.ActivePopup();
  ASSERT_NE(popup, nullptr);
  // A different choice is made first so that Escape has something to discard: the cell keeps
  // State, and the one recorded edit is from the first round.
  popup->SetCurSel(1);
  popup->SendMessage(WM_CHAR, 0x1B, 1);
  popup->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(list_.GetItemText(1, 1), "State");
  EXPECT_EQ(list_.edits.size(), 1u);
  pm::platform::PumpMessages();
}

// Column 0 has no values registered; column 1 has, but there IsEnabledForEdit says no.
TEST_F(ListTest, NoDropDownOpensOutsideRegisteredColumnsOrWhenEditingIsRefused) {
  Click(Centre(0, 0));
  EXPECT_EQ(list_.ActivePopup(), nullptr);
  list_.editable = false;
  Click(Centre(0, 1));
  EXPECT_EQ(list_.ActivePopup(), nullptr);
}

}  // namespace

namespace {

TEST_F(ListTest, AListDestroyedWhileItsDropDownIsOpenEndsNoEdit) {
  Click(Centre(0, 1));
  ASSERT_NE(list_.ActivePopup(), nullptr);
  // With the focus in the drop-down, destroying the list can take the focus away, which in the
  // tests above ends the edit. Here the list itself is going, so the derived class must not be
  // told of an edit.
  list_.ActivePopup()->GetWidget()->setFocus();
  list_.DestroyWindow();
  EXPECT_TRUE(list_.edits.empty());
}

}  // namespace
