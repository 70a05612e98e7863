/*
 * Fills, selects and paints a drop-down list of line thicknesses. FillWidths stores each thickness
 * twice, as text and as item data; the other methods read only the item data, so selecting and
 * drawing never parse the text. DrawItem takes its line from WidthLineRect and paints it over the
 * item's background.
 */
#include "modelstudio/gridcells/arrow_width_combo.h"

#include <cstdio>

#include "modelstudio/gridcells/paint_helpers.h"
#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {
constexpr UINT kOdaSelect = 0x2, kOdaFocus = 0x4;
}

namespace pm::gridcells {

RECT WidthLineRect(const RECT& item, int thickness) {
  const int width = item.right - item.left;
  const int height = item.bottom - item.top;
  // In an item 16 high, thickness 4 gives offset 6 and a line from 6 to 10; thickness 3 gives
  // offset 7 and a line from 7 to 9. Thickness 1 gives offset 8 at both ends, an empty rectangle
  // that the test below widens to one pixel.
  const int offset = height / 2 - thickness / 2;
  RECT line{item.left + width / 10, item.top + offset, item.right - width / 10,
            item.bottom - offset};
  if (line.top == line.bottom) line.bottom += 1;
  return line;
}

}  // namespace pm::gridcells

void CArrowWidthComboBox::FillWidths(int smallest, int largest) {
  ResetContent();
  for (int thickness = smallest; thickness <= largest; ++thickness) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", thickness);
    const int index = AddString(text);
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(thickness));
  }
  // As on the platform, a filled list has no selection yet.
  SetCurSel(-1);
}

void CArrowWidthComboBox::SelectWidth(int thickness) {
  const int count = GetCount();
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(GetItemData(i)) == thickness) {
      SetCurSel(i);
      return;
    }
  }
  SetCurSel(0);
}

BOOL CArrowWidthComboBox::GetSelectedWidth(int& thickness) const {
  const int selected = GetCurSel();
  // Without a selection the caller's thickness is left as it was.
  if (selected < 0) return FALSE;
  thickness = static_cast<int>(GetItemData(selected));
  return TRUE;
}

void CArrowWidthComboBox::DrawItem(DRAWITEMSTRUCT* item) {
  // The item id is unsigned; the cast turns the platform's id for "no item" into -1, so an empty
  // list paints nothing.
  if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
  const bool focus = (item->itemAction & kOdaFocus) != 0 ||
                     ((item->itemAction & ODA_DRAWENTIRE) != 0 && (item->itemState & ODS_FOCUS));
  if ((item->itemAction & (ODA_DRAWENTIRE | kOdaSelect)) != 0) {
    const int thickness = static_cast<int>(item->itemData);
    HDC dc = item->hDC;
    const COLORREF window = pm::uicontrols::KWSysColor(COLOR_WINDOW);
    const COLORREF before = SetBkColor(dc, window);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    pm::gridcells::FillSolid(dc, item->rcItem,
                             selected ? pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT) : window);
    pm::gridcells::FillSolid(dc, pm::gridcells::WidthLineRect(item->rcItem, thickness),
                             selected ? window : RGB(0, 0, 0));
    SetBkColor(dc, before);
  }
  // The focus rectangle comes last, since the fills above would cover it.
  if (focus) DrawFocusRect(item->hDC, &item->rcItem);
}
