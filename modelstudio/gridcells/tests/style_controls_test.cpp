// The thickness list of the arrow style page and the colour palette
// control: entries and selection by thickness, the lines drawn through a
// recording context, the stack's layout as sub-palettes are added, clicks
// on cells with the combined role, and the colour dialog's custom colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "modelstudio/gridcells/arrow_width_combo.h"
#include "modelstudio/gridcells/xv_palette_ctrl.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/message_strings.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/uiresources.h"

using namespace pm::platform::ui;

namespace {

// A plain window that receives the controls' notifications.
class Host : public CWnd {
 public:
  // The window is 640 pixels square so that the 600 pixel stack placed at its origin fits inside.
  Host() {
    auto* w = new QWidget();
    w->resize(640, 640);
    Attach(w);
  }
  ~Host() override { DestroyWindow(); }
  // Keeps the WPARAM of each notification in order of arrival: 1 when the control becomes
  // modified, 0 when the mark is cleared.
  LRESULT OnModified(WPARAM modified, LPARAM) {
    notices.push_back(static_cast<int>(modified));
    return 0;
  }
  // The map names the base class's map as its parent, so messages without an entry here still
  // reach CWnd's handlers. It is static because callers keep a pointer to it.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_XV_PALETTE_MODIFIED, &Host::OnModified)}};
    return &map;
  }
  std::vector<int> notices;
};

// Member order matters: the application has to exist before host_ creates its QWidget, and host_,
// declared last, is destroyed first. Lists and stacks are locals of the tests, so they go before
// the host that is their parent.
class StyleControlsTest : public ::testing::Test {
 protected:
  StyleControlsTest() : resources_(GetRC_Handle()) { _rcInst = GetRC_Handle(); }
  void TearDown() override { ResetCommonDialogs(); }
  CWinApp app_{"Style Controls Test"};
  pm::platform::ScopedResourceHandle resources_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  Host host_;
};

// The helper checks with EXPECT because gtest's ASSERT macros can be used only in functions that
// return void.
std::unique_ptr<CArrowWidthComboBox> MakeWidthList(Host& host) {
  auto list = std::make_unique<CArrowWidthComboBox>();
  EXPECT_TRUE(list->Create("", 0x10000000 | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                           RECT{0, 0, 120, 24}, &host, 52608));
  return list;
}

// Draws an item of thickness t through a recording context, replays it onto
// a bitmap and answers the colour of each row at the middle of the item.
std::vector<COLORREF> DrawnRows(CArrowWidthComboBox& list, int t, bool selected) {
  HDC memory = CreateCompatibleDC(nullptr);
  // The bitmap has the size of the item's rectangle, so item coordinates and pixel coordinates are
  // the same.
  HBITMAP bitmap = CreateBitmap(100, 22, 1, 32, nullptr);
  HGDIOBJ before = SelectObject(memory, bitmap);
  HDC recording = pm::platform::gdi::CreateRecordingDC(nullptr);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_COMBOBOX;
  item.itemID = 0;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = selected ? ODS_SELECTED : 0;
  item.hDC = recording;
  item.rcItem = RECT{0, 0, 100, 22};
  // The thickness travels in the item data, which is also where FillWidths puts it. DrawItem
  // therefore works here although the list itself holds no entries.
  item.itemData = static_cast<ULONG_PTR>(t);
  list.DrawItem(&item);
  EXPECT_GT(pm::platform::gdi::RecordedOperationCount(recording), 0u);
  pm::platform::gdi::ReplayRecording(recording, memory);
  std::vector<COLORREF> rows;
  for (int y = 0; y < 22; ++y) rows.push_back(GetPixel(memory, 50, y));
  // The line keeps a tenth of the width free at each end.
  EXPECT_NE(GetPixel(memory, 9, 11), GetPixel(memory, 10, 11));
  // In an item 100 pixels wide the line runs from column 10 to column 89. Row 11 is probed because
  // it belongs to the line for each thickness the test draws: 1, 3, 4 and 12.
  EXPECT_EQ(GetPixel(memory, 89, 11), GetPixel(memory, 50, 11));
  EXPECT_NE(GetPixel(memory, 90, 11), GetPixel(memory, 89, 11));
  DeleteDC(recording);
  // The old bitmap goes back into the context first, since GDI does not delete a bitmap that is
  // still selected.
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return rows;
}

TEST_F(StyleControlsTest, WidthListHoldsTheRangeInOrderAndSelectsTheFirstForAnUnlistedThickness) {
  auto list = MakeWidthList(host_);
  list->SelectWidth(3);
  EXPECT_EQ(list->GetCurSel(), -1) << "an empty list is left alone";
  list->FillWidths(1, 12);
  ASSERT_EQ(list->GetCount(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(list->GetItemData(i), static_cast<DWORD_PTR>(i + 1));
  list->SelectWidth(7);
  int width = 0;
  ASSERT_TRUE(list->GetSelectedWidth(width));
  EXPECT_EQ(width, 7);
  // 20 lies outside 1 to 12, so the selection moves to the first entry, thickness 1, and does not
  // stay on 7.
  list->SelectWidth(20);
  ASSERT_TRUE(list->GetSelectedWidth(width));
  EXPECT_EQ(width, 1);
  // Refilling gives 2, 3 and 4 and drops the old selection. GetSelectedWidth then answers FALSE,
  // so a caller must test its result before using width.
  list->FillWidths(2, 4);
  EXPECT_EQ(list->GetCount(), 3) << "filling empties the list first";
  EXPECT_FALSE(list->GetSelectedWidth(width));
}

TEST_F(StyleControlsTest, WidthLinesFillTheirRowsInA22PixelItem) {
  struct Case {
    int thickness;
    int first, last;  // rows of the line
  };
  // The first row is 11 - thickness / 2 in whole numbers: 12 starts at 5 and 4 at 9. Thickness 3
  // starts at 10 and fills two rows, and 1 still gets row 11.
  const Case cases[] = {{1, 11, 11}, {4, 9, 12}, {3, 10, 11}, {12, 5, 16}};
  auto list = MakeWidthList(host_);
  const COLORREF window = pm::uicontrols::KWSysColor(COLOR_WINDOW);
  const COLORREF highlight = pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT);
  for (const Case& c : cases) {
    for (bool selected : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.thickness << (selected ? " selected" : ""));
      const std::vector<COLORREF> rows = DrawnRows(*list, c.thickness, selected);
      // Each of the 22 rows is compared, so a line that is shifted or one row too thick fails as
      // well as a missing one. A selected item swaps to a window-coloured line on the highlight
      // colour.
      for (int y = 0; y < 22; ++y) {
        const bool line = y >= c.first && y <= c.last;
        const COLORREF expected =
            line ? (selected ? window : RGB(0, 0, 0)) : (selected ? highlight : window);
        EXPECT_EQ(rows[static_cast<size_t>(y)], expected) << "row " << y;
      }
    }
  }
}

// Adding i raises the lowest byte of the COLORREF, which is red, so the sixteen entries differ
// from each other. The base's red must not exceed 240, or the sum would carry into green.
std::vector<COLORREF> Sixteen(COLORREF base) {
  std::vector<COLORREF> colors;
  for (int i = 0; i < 16; ++i) colors.push_back(base + static_cast<COLORREF>(i));
  return colors;
}

// Only the press is sent, without a release, so the cell must be chosen on button down. The point
// is in the well's own coordinates.
void Click(CWnd& well, POINT at) {
  const QPointF p(at.x, at.y);
  QMouseEvent press(QEvent::MouseButtonPress, p, well.GetWidget()->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(well.GetWidget(), &press);
}

// The middle of the cell keeps the click clear of borders and margins, whatever size the layout
// has given the cell.
POINT CentreOf(const CXVPaletteCtrl& well, int cell) {
  const RECT r = well.GetCellRect(cell);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::unique_ptr<CXVPaletteContainer> MakeStack(Host& host) {
  auto stack = std::make_unique<CXVPaletteContainer>(&host);
  EXPECT_TRUE(stack->Create(0x10000000, RECT{0, 0, 600, 600}, &host, 51515));
  return stack;
}

TEST_F(StyleControlsTest, TheFifthSubPaletteShrinksTheCellsAndTheNinthMakesOneRowOfSixteen) {
  auto stack = MakeStack(host_);
  ASSERT_EQ(stack->GetVerticalMargin(), 3) << "the colour well's margin";
  struct Step {
    int count;  // sub-palettes after the addition
    int cell, rows, columns;
  };
  // 600 pixels high: 4 bands of 150, 8 of 75, 15 of 40.
  const Step steps[] = {{1, 71, 2, 8}, {4, 71, 2, 8},  {5, 33, 2, 8},
                        {8, 33, 2, 8}, {9, 34, 1, 16}, {15, 34, 1, 16}};
  // Lives outside the loop so that one stack grows from step to step and is not rebuilt for each
  // count.
  int added = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.count);
    for (; added < s.count; ++added) {
      const std::vector<COLORREF> colors = Sixteen(RGB(0, 0, added * 10));
      ASSERT_TRUE(stack->AddSubPaletteWithLayout(colors.data()));
    }
    ASSERT_EQ(stack->GetSubPaletteCount(), s.count);
    int bottom = 0;
    // The older sub-palettes are measured too, because an addition that changes the layout has to
    // resize all of them.
    for (int p = 0; p < s.count; ++p) {
      const CXVPaletteCtrl& well = *stack->GetSubPalette(p);
      EXPECT_EQ(well.GetCellHeight(), s.cell);
      EXPECT_EQ(well.GetCellWidth(), s.cell);
      EXPECT_EQ(well.GetRows(), s.rows);
      EXPECT_EQ(well.GetColumns(), s.columns);
      RECT r{};
      well.GetWindowRect(&r);
      // The stack sits at the host's origin, so in host coordinates the first well starts at 0 and
      // each later one where the previous ended, without gap or overlap.
      host_.ScreenToClient(&r);
      EXPECT_EQ(r.top, bottom) << "stacked downwards";
      bottom = r.bottom;
    }
    EXPECT_LE(bottom, 600) << "all of them fit";
  }
  EXPECT_TRUE(box_->Calls().empty());
  // The answer is queued before the sixteenth addition, because the message box is answered from
  // the script while that call is still running.
  box_->Answer(IDOK);
  EXPECT_FALSE(stack->AddSubPaletteWithLayout(nullptr));
  EXPECT_EQ(stack->GetSubPaletteCount(), 15);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, LoadMsgStr(pm::uiresources::kStrOnly15SubPalettes));
  // The type also carries the button flags, so the icon bits are masked out before comparing.
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(StyleControlsTest, AnAddedSubPaletteWithoutColoursCopiesThePreviousOne) {
  auto stack = MakeStack(host_);
  const std::vector<COLORREF> colors = Sixteen(RGB(10, 20, 30));
  stack->AddSubPaletteWithLayout(colors.data());
  stack->AddSubPaletteWithLayout(nullptr);
  COLORREF copied[16] = {};
  ASSERT_TRUE(stack->GetPaletteColors(copied, 1, 16));
  EXPECT_EQ(std::vector<COLORREF>(copied, copied + 16), colors);
  COLORREF untouched[16] = {};
  // Index 5 does not exist, yet the call returns TRUE and writes nothing. The result alone does
  // not tell a caller that the sub-palette is missing.
  EXPECT_TRUE(stack->GetPaletteColors(untouched, 5, 16)) << "a missing sub-palette still answers";
  EXPECT_EQ(untouched[0], 0u);
}

TEST_F(StyleControlsTest, AClickGivesTheCurrentRoleTheCellAndWithTheCombinedFlagRoleCGivesAAndB) {
  auto stack = MakeStack(host_);
  // The temporary vector lives until the end of this statement, so its data pointer is good only
  // during the call.
  for (int i = 0; i < 2; ++i) stack->AddSubPaletteWithLayout(Sixteen(RGB(0, 80, 0)).data());
  stack->SetRoleLetter(0, 'L');
  stack->SetRoleLetter(1, 'A');
  stack->SetRoleLetter(2, 'B');
  stack->SelectRole(2, 0, 9);  // before the combined flag: C's own colour
  stack->SetCombined(TRUE);
  // With -1 for both places the call only makes role C current; the later check shows that its
  // colour, cell 9, survives.
  stack->SelectRole(2, -1, -1);
  // Drops the notices from the set-up, so that what follows counts only the click.
  host_.notices.clear();
  Click(*stack->GetSubPalette(1), CentreOf(*stack->GetSubPalette(1), 5));
  int p = -1, c = -1;
  ASSERT_TRUE(stack->GetRoleColor(0, p, c));
  // Sub-palette and cell are folded into one number, 16 cells to a sub-palette: 1 * 16 + 5 = 21.
  EXPECT_EQ(p * 16 + c, 21);
  ASSERT_TRUE(stack->GetRoleColor(1, p, c));
  EXPECT_EQ(p * 16 + c, 21);
  ASSERT_TRUE(stack->GetRoleColor(2, p, c));
  EXPECT_EQ(p * 16 + c, 9) << "role C keeps the colour it had";
  EXPECT_EQ(stack->GetCurrentSubPalette(), 1);
  EXPECT_TRUE(stack->GetSubPalette(1)->IsActive());
  EXPECT_TRUE(stack->IsModified());
  // One click gives one notice, although two roles took a new colour.
  EXPECT_EQ(host_.notices, std::vector<int>{1});
  stack->ClearModified();
  EXPECT_EQ(host_.notices, (std::vector<int>{1, 0}));
  // Reset leaves no role with a colour, the combined one included.
  stack->ClearRoles();
  for (int role = 0; role < 3; ++role) EXPECT_FALSE(stack->GetRoleColor(role, p, c)) << role;
}

TEST_F(StyleControlsTest, EditingColoursTakesTheDialogsCustomColoursNotItsMainColour) {
  auto stack = MakeStack(host_);
  const std::vector<COLORREF> colors = Sixteen(RGB(200, 100, 0));
  stack->AddSubPaletteWithLayout(colors.data());
  stack->SelectRole(0, 0, 2);
  struct Case {
    const char* what;
    bool changeCustom;
    bool ok;
  };
  const Case cases[] = {{"main colour only", false, true},
                        {"custom colour changed, cancelled", true, false},
                        {"custom colour changed", true, true}};
  std::vector<COLORREF> expected = colors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDialogDriver([&](QDialog& d) {
      // A cast to a reference throws std::bad_cast if any other kind of dialog opens, so the case
      // fails at once.
      auto& dialog = dynamic_cast<QColorDialog&>(d);
      // No entry of the sub-palette has this colour, so it would show up in the comparison if it
      // were taken over.
      dialog.setCurrentColor(QColor(1, 2, 3));
      // Qt keeps the custom colours in static storage shared by its colour dialogs, so the change
      // is made outside this dialog object and rejecting the dialog does not undo it there. The
      // sub-palette must still stay as it was.
      if (c.changeCustom) QColorDialog::setCustomColor(3, QColor(0, 255, 0));
      c.ok ? dialog.accept() : dialog.reject();
    });
    EXPECT_EQ(stack->EditCurrentPalette(), c.ok ? TRUE : FALSE);
    // expected is carried from case to case, and custom colour 3 maps to entry 3 of the
    // sub-palette.
    if (c.changeCustom && c.ok) expected[3] = RGB(0, 255, 0);
    COLORREF now[16] = {};
    stack->GetPaletteColors(now, 0, 16);
    EXPECT_EQ(std::vector<COLORREF>(now, now + 16), expected);
  }
}

}  // namespace
