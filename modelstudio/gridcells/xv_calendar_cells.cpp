/*
 * Keeps typed dates inside a hundred-year window and edits a row's set of categories through a
 * drop-down check list. For dates, a flag remembers whether the last change was typed, and
 * CheckDate corrects the year once per typed change. For categories, the truth is the bit vector
 * of the iterator that the cell style points to: the list is filled from it, ticks are written
 * back to it by model slot, and the cell text is built from it. Reading the text walks that same
 * iterator and so moves its position.
 */
#include "modelstudio/gridcells/xv_calendar_cells.h"

#include <algorithm>

#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/shell/core/choice_labels.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::gridcells;

// --- XVCGXCalendarCtrl ---

XVCGXCalendarCtrl::XVCGXCalendarCtrl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXDateTimeCtrl(grid, NumberOf(id)) {}

void XVCGXCalendarCtrl::OnDateChanged(GXDateChange how) {
  // Typing leaves the date unsettled for CheckDate; a date that is picked or set is taken as
  // meant. The flag is set before the base runs, so code called from there sees the new state.
  m_bSettled = how == GXDateChange::kTypedIntoField ? FALSE : TRUE;
  CGXDateTimeCtrl::OnDateChanged(how);
}

void XVCGXCalendarCtrl::CheckDate() {
  if (m_bSettled) return;
  // Settled before the early returns, so a date that needs no correction is not examined again
  // until the next typed change.
  m_bSettled = TRUE;
  if (!Grid()) return;
  CGXStyle style;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  if (style.GetUserAttribute(kAttrDateControl) != "1") return;
  int year = 0, month = 0, day = 0;
  if (!GetDate(year, month, day)) return;
  const int y = year % 100;
  const int c = year / 100;
  // The year moves by a whole century when it falls outside 1951-2050: 1932 gives y 32 and c 19
  // and becomes 2032, while 2075 gives y 75 and c 20 and becomes 1975. 1985 and 2020 match neither
  // case and stay.
  if ((y > 50 && c == 20) || (y <= 50 && c == 19)) {
    SetDate(y > 50 ? 1900 + y : 2000 + y, month, day);
    // Set again in case SetDate reports a change of its own through OnDateChanged.
    m_bSettled = TRUE;
  }
}

BOOL XVCGXCalendarCtrl::OnValidate() {
  if (!IsTypedTextADate()) {
    AfxMessageBox(MsgText(pm::uiresources::kStrInvalidDateTyped).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return CGXDateTimeCtrl::OnValidate();
}

// --- XVCGXCategoryListCtrl ---

namespace {

CCategoryIterator* CategoriesOf(const CGXStyle& style) {
  // The untyped pointer must have been stored as an XVBaseNameListIter*, since the static_cast
  // cannot check it. The dynamic_cast then gives null for a null pointer or another kind of list,
  // and callers test for that.
  auto* names = static_cast<XVBaseNameListIter*>(style.GetItemDataPtr());
  return dynamic_cast<CCategoryIterator*>(names);
}

// The slot is not checked against the model's count; callers loop below udpcatslots.
bool SlotNamed(const sModel* model, int slot) {
  return model && model->udpcat_names && model->udpcat_names[slot] &&
         *model->udpcat_names[slot] != '\0';
}

}  // namespace

XVCGXCategoryListCtrl::XVCGXCategoryListCtrl(CGXGridCore* grid, pm::gridcells::CellKind id,
                                             UINT listId)
    : CGXCheckListComboBox(grid, NumberOf(id), listId) {}

std::string XVCGXCategoryListCtrl::CategoryText(const CGXStyle& style) {
  std::string text;
  CCategoryIterator* categories = CategoriesOf(style);
  if (!categories) return text;
  // The iterator belongs to the row, not to this call, so do not call this from inside another
  // walk over it. With A and C set out of A, B and C the result is "A\nC".
  categories->Reset();
  while (++*categories) {
    if (!categories->GetTag()) continue;
    if (!text.empty()) text += '\n';
    text += categories->GetCurrent();
  }
  return text;
}

std::string XVCGXCategoryListCtrl::GetControlText(ROWCOL, ROWCOL, const CGXStyle& style) const {
  return CategoryText(style);
}

BOOL XVCGXCategoryListCtrl::GetValue(std::string& text) const {
  text.clear();
  if (!Grid()) return TRUE;
  CGXStyle style;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  text = CategoryText(style);
  return TRUE;
}

void XVCGXCategoryListCtrl::OnFillDroppedList(CGXListBox* list) {
  if (!list || !Grid()) return;
  CGXStyle style;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  // Emptied before the iterator is tested, so a row without one shows an empty list instead of the
  // previous row's names.
  list->ResetContent();
  auto* names = static_cast<XVBaseNameListIter*>(style.GetItemDataPtr());
  if (!names) return;
  names->Reset();
  while (++*names) {
    const int line = list->AddString(names->GetCurrent());
    if (names->GetTag()) list->SetCheck(line, 1);
  }
}

void XVCGXCategoryListCtrl::OnStoreDroppedList(CGXListBox* list) {
  if (!list || !Grid()) return;
  const int entries = list->GetCount();
  CGXStyle style;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  CCategoryIterator* categories = CategoriesOf(style);
  if (!categories) return;
  const int slots = gp_cm && gp_cm->udpcatslots > 0 ? gp_cm->udpcatslots : 0;
  RWBitVec bits(static_cast<std::size_t>(slots));
  int entry = 0;
  for (int slot = 0; slot < slots && entry < entries; ++slot) {
    if (!SlotNamed(gp_cm, slot)) continue;
    if (list->GetCheck(entry++)) bits.setBit(static_cast<std::size_t>(slot));
  }
  // The bits go in before CategoryText, which reads them back through the same iterator to make
  // the new cell text.
  categories->Bits() = bits;
  SetCurrentText(CategoryText(style));
  OnModifyCell();
  SetModify(TRUE);
}

void XVCGXCategoryListCtrl::OnCheckChanged(int line) {
  CGXCheckListComboBox::OnCheckChanged(line);
  SetModify(TRUE);
}

BOOL XVCGXCategoryListCtrl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                       GXModifyType mode, int type, const CGXStyle* oldStyle) {
  if (style && !style->GetValue().empty() && Grid()) {
    std::vector<std::string> names;
    SplitToStringList(style->GetValue(), names);
    for (std::string& n : names)
      if (!n.empty() && n.back() == '\r') n.pop_back();
    // The grid's remembered current cell, when it lies inside the grid.
    ROWCOL r = row, c = col;
    if (auto* core = dynamic_cast<CXVBaseGridCore*>(Grid())) {
      ROWCOL savedRow = 0, savedCol = 0;
      if (core->GetSavedCurrentRow(savedRow) && core->GetSavedCurrentCol(savedCol) &&
          savedRow >= 1 && savedCol >= 1) {
        r = savedRow;
        c = savedCol;
      }
    }
    CGXStyle cell;
    Grid()->ComposeStyleRowCol(r, c, &cell);
    if (CCategoryIterator* categories = CategoriesOf(cell)) {
      // A reference, so the row's own bits change in place. Names found in the text are added to
      // those already set.
      RWBitVec& bits = categories->Bits();
      const int slots = gp_cm && gp_cm->udpcatslots > 0 ? gp_cm->udpcatslots : 0;
      categories->Reset();
      for (int slot = 0; slot < slots; ++slot) {
        // The order of the two tests matters: an unnamed slot is skipped without advancing the
        // iterator, which keeps slot numbers and iterator names in step.
        if (!SlotNamed(gp_cm, slot) || !++*categories) continue;
        const std::string current = categories->GetCurrent();
        if (std::find(names.begin(), names.end(), current) != names.end() &&
            static_cast<std::size_t>(slot) < bits.length())
          bits.setBit(static_cast<std::size_t>(slot));
      }
    }
  }
  return CGXCheckListComboBox::StoreStyle(row, col, style, mode, type, oldStyle);
}

BOOL XVCGXCategoryListCtrl::LButtonDown(UINT, POINT) {
  // A click anywhere in the cell opens the list, as the text itself is chosen there and not typed.
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCGXCategoryListCtrl::LButtonDblClk(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}
