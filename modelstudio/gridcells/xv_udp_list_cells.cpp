#include "modelstudio/gridcells/xv_udp_list_cells.h"

#include <algorithm>
#include <vector>

#include "modelstudio/shell/core/choice_labels.h"
#include "platform/core/strcompare.h"

namespace pm::gridcells {
namespace {

std::vector<std::string> NamesOf(const std::string& text) {
  std::vector<std::string> names;
  SplitToStringList(text, names);
  for (std::string& n : names)
    if (!n.empty() && n.back() == '\r') n.pop_back();
  return names;
}

bool HasBit(const RWBitVec* bits, int position) {
  return bits && position >= 0 && static_cast<std::size_t>(position) < bits->length() &&
         bits->testBit(static_cast<std::size_t>(position));
}

bool AnyBit(const RWBitVec* bits) {
  if (!bits) return false;
  for (std::size_t i = 0; i < bits->length(); ++i)
    if (bits->testBit(i)) return true;
  return false;
}

// A style that prepares a cell (it carries the cell's list or selection)
// rather than a text typed or pasted into it.
bool CarriesItemData(const CGXStyle& style) {
  return style.GetIncludeItemDataPtr() || style.GetIncludeItemDataNumber();
}

}  // namespace

UdpListCell UdpListCellOf(CGXGridCore* grid, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  UdpListCell cell;
  auto* core = dynamic_cast<CXVBaseGridCore*>(grid);
  cell.dictionary = core && core->IsDictionaryGrid() && row > 0;
  if (cell.dictionary) {
    if (XVUdpColumnCache* column = core->GetColumnObject(col)) cell.list = column->GetCachedList();
    cell.bits = static_cast<RWBitVec*>(style.GetItemDataPtr());
    cell.number = style.GetItemDataNumber();
    // The vector must not be the list itself.
    if (static_cast<void*>(cell.bits) == static_cast<void*>(cell.list)) cell.bits = nullptr;
  } else {
    cell.list = static_cast<XVUdpMultiValueList*>(style.GetItemDataPtr());
  }
  return cell;
}

std::string MultiSelectDisplayText(const UdpListCell& cell) {
  std::string text;
  if (!cell.list) return text;
  if (cell.dictionary) {
    if (!AnyBit(cell.bits)) return text;
    for (std::size_t i = 0; i < cell.list->entries(); ++i) {
      const XVBaseUdpMultiValue* e = (*cell.list)[i];
      if (HasBit(cell.bits, e->GetPosition())) text += e->GetText() + '\n';
    }
  } else {
    for (std::size_t i = 0; i < cell.list->entries(); ++i) {
      const XVBaseUdpMultiValue* e = (*cell.list)[i];
      if (e->IsSelected()) text += e->GetText() + '\n';
    }
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace pm::gridcells

using namespace pm::gridcells;

// --- what the check lists share ---

XVCheckListCell::XVCheckListCell(CGXGridCore* grid, pm::gridcells::CellKind id, UINT listId)
    : CGXCheckListComboBox(grid, NumberOf(id), listId) {}

CGXStyle XVCheckListCell::OwnStyle() const {
  CGXStyle style;
  if (Grid()) Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  return style;
}

BOOL XVCheckListCell::OnStartEditing() {
  const BOOL started = CGXCheckListComboBox::OnStartEditing();
  if (!IsDropped()) ShowDropDown(TRUE);
  return started;
}

void XVCheckListCell::SetActive(BOOL active) {
  if (!active && IsDropped()) ShowDropDown(FALSE);
  CGXCheckListComboBox::SetActive(active);
  if (active && !IsDropped()) ShowDropDown(TRUE);
}

BOOL XVCheckListCell::LButtonDown(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCheckListCell::LButtonDblClk(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}

void XVCheckListCell::OnCheckChanged(int line) {
  CGXCheckListComboBox::OnCheckChanged(line);
  OnModifyCell();
}

BOOL XVCheckListCell::GetValue(std::string& text) const {
  text = TextForStyle(GetRow(), GetCol(), OwnStyle());
  return TRUE;
}

BOOL XVCheckListCell::Paste(const std::string& text) {
  if (!Grid() || OwnStyle().GetReadOnly()) return FALSE;
  CGXStyle pasted;
  pasted.SetValue(text);
  const BOOL stored = Grid()->SetStyleRowCol(GetRow(), GetCol(), pasted, gxOverride);
  if (stored) {
    // The end of editing stores the same names again.
    SetValue(text);
    OnModifyCell();
  }
  return stored;
}

void XVCheckListCell::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col,
                           const CGXStyle& style) {
  CGXStyle lines = style;
  lines.SetWrapText(TRUE);
  CGXCheckListComboBox::Draw(dc, rect, row, col, lines);
}

// --- XVCGXMultiSelectUdpControl ---

XVCGXMultiSelectUdpControl::XVCGXMultiSelectUdpControl(CGXGridCore* grid,
                                                       pm::gridcells::CellKind id, UINT listId)
    : XVCheckListCell(grid, id, listId) {}

UdpListCell XVCGXMultiSelectUdpControl::OwnCell() const {
  return UdpListCellOf(Grid(), GetRow(), GetCol(), OwnStyle());
}

std::string XVCGXMultiSelectUdpControl::GetControlText(ROWCOL row, ROWCOL col,
                                                       const CGXStyle& style) const {
  return MultiSelectDisplayText(UdpListCellOf(Grid(), row, col, style));
}

void* XVCGXMultiSelectUdpControl::GetDataPtr() const {
  const UdpListCell cell = OwnCell();
  return cell.dictionary ? nullptr : cell.list;
}

void XVCGXMultiSelectUdpControl::OnFillDroppedList(CGXListBox* box) {
  if (!box) return;
  box->ResetContent();
  const UdpListCell cell = OwnCell();
  if (!cell.list) return;
  const std::size_t n = cell.list->entries();
  // A selection that is empty or longer than the list is not shown at all.
  if (cell.dictionary && cell.bits && (cell.bits->length() == 0 || cell.bits->length() > n)) return;
  for (std::size_t i = 0; i < n; ++i) {
    const XVBaseUdpMultiValue* e = (*cell.list)[i];
    const int line = box->AddString(e->GetText());
    const bool chosen = cell.dictionary ? HasBit(cell.bits, e->GetPosition()) : e->IsSelected();
    box->SetCheck(line, chosen ? 1 : 0);
  }
}

void XVCGXMultiSelectUdpControl::OnStoreDroppedList(CGXListBox* box) {
  if (!box) return;
  SetModify(TRUE);
  const UdpListCell cell = OwnCell();
  if (!cell.list) return;
  std::string first;
  bool any = false, changed = false;
  // Only lines that the list showed: no line means nothing was unticked.
  const std::size_t lines =
      std::min(cell.list->entries(), static_cast<std::size_t>(box->GetCount()));
  for (std::size_t i = 0; i < lines; ++i) {
    XVBaseUdpMultiValue* e = (*cell.list)[i];
    const bool chosen = box->GetCheck(static_cast<int>(i)) == 1;
    if (cell.dictionary) {
      const int p = e->GetPosition();
      if (cell.bits && p >= 0 && static_cast<std::size_t>(p) < cell.bits->length()) {
        changed = changed || HasBit(cell.bits, p) != chosen;
        if (chosen) {
          cell.bits->setBit(static_cast<std::size_t>(p));
        } else {
          cell.bits->clearBit(static_cast<std::size_t>(p));
        }
      }
    } else {
      changed = changed || (e->IsSelected() != 0) != chosen;
      e->SetSelected(chosen ? 1 : 0);
    }
    if (chosen && !any) {
      first = e->GetText();
      any = true;
    }
  }
  SetValue(first);
  SetCurrentText(first);
  // Only a real change reaches the grid (a list opened and closed again
  // changes nothing).
  if (changed) OnModifyCell();
  if (Grid()) Grid()->Redraw();
}

BOOL XVCGXMultiSelectUdpControl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                            GXModifyType mode, int type, const CGXStyle* oldStyle) {
  if (style && !style->GetValue().empty() && !CarriesItemData(*style) && Grid()) {
    const std::vector<std::string> names = NamesOf(style->GetValue());
    CGXStyle current;
    Grid()->ComposeStyleRowCol(row, col, &current);
    const UdpListCell cell = UdpListCellOf(Grid(), row, col, current);
    if (cell.list) {
      for (std::size_t i = 0; i < cell.list->entries(); ++i) {
        XVBaseUdpMultiValue* e = (*cell.list)[i];
        if (std::find(names.begin(), names.end(), e->GetText()) == names.end()) continue;
        if (!cell.dictionary) {
          e->SetSelected(1);
        } else if (cell.bits && e->GetPosition() >= 0 &&
                   static_cast<std::size_t>(e->GetPosition()) < cell.bits->length()) {
          cell.bits->setBit(static_cast<std::size_t>(e->GetPosition()));
        }
      }
    }
  }
  return XVCheckListCell::StoreStyle(row, col, style, mode, type, oldStyle);
}

BOOL XVCGXMultiSelectUdpControl::OnDeleteCell() {
  if (!Grid()) return FALSE;
  const UdpListCell cell = OwnCell();
  if (IsDropped()) {
    for (int i = 0; i < List().GetCount(); ++i) List().SetCheck(i, 0);
    List().SetCurSel(-1);
  }
  if (cell.list) cell.list->ClearSelection();
  // A dictionary row keeps its choice in its own bit vector (the member
  // list is the column's, shared by every row): clear the row's bits, or
  // the chosen members would come back and be stored again.
  if (cell.dictionary && cell.bits)
    for (std::size_t i = 0; i < cell.bits->length(); ++i) cell.bits->clearBit(i);
  CGXStyle empty;
  empty.SetValue("");
  Grid()->SetStyleRowCol(GetRow(), GetCol(), empty, gxOverride, 0);
  SetModify(TRUE);
  XVCheckListCell::OnDeleteCell();
  return TRUE;
}

// --- XVCGXSingleSelectUdpControl ---

XVCGXSingleSelectUdpControl::XVCGXSingleSelectUdpControl(CGXGridCore* grid,
                                                         pm::gridcells::CellKind id, UINT listId)
    : CGXComboBox(grid, NumberOf(id), NumberOf(id), listId, GXCOMBO_TEXTFIT) {}

UdpListCell XVCGXSingleSelectUdpControl::OwnCell() const {
  CGXStyle style;
  if (Grid()) Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  return UdpListCellOf(Grid(), GetRow(), GetCol(), style);
}

namespace {
// The chosen member position of a dictionary cell (-1: none).
int ChosenPosition(const UdpListCell& cell) { return cell.number >= 0 ? cell.number - 1 : -1; }

bool IsChosen(const UdpListCell& cell, const XVBaseUdpMultiValue& e) {
  return cell.dictionary ? e.GetPosition() == ChosenPosition(cell) : e.IsSelected() != 0;
}
}  // namespace

std::string XVCGXSingleSelectUdpControl::GetControlText(ROWCOL row, ROWCOL col,
                                                        const CGXStyle& style) const {
  // The text being edited in the control's own cell.
  if (IsActive() && row == GetRow() && col == GetCol()) return GetCurrentText();
  const UdpListCell cell = UdpListCellOf(Grid(), row, col, style);
  if (!cell.list) return std::string();
  for (std::size_t i = 0; i < cell.list->entries(); ++i)
    if (IsChosen(cell, *(*cell.list)[i])) return (*cell.list)[i]->GetText();
  return std::string();
}

void* XVCGXSingleSelectUdpControl::GetDataPtr() const {
  const UdpListCell cell = OwnCell();
  return cell.dictionary ? nullptr : cell.list;
}

void XVCGXSingleSelectUdpControl::StoreOwnCell(const CGXStyle& style) {
  if (Grid()) Grid()->SetStyleRowCol(GetRow(), GetCol(), style, gxOverride, 0);
}

void XVCGXSingleSelectUdpControl::OnFillDroppedList(CGXListBox* box) {
  m_nSelectedLine = -1;
  const UdpListCell cell = OwnCell();
  if (!cell.list || !box) return;
  box->ResetContent();
  box->SetCurSel(-1);
  bool found = false;
  for (std::size_t i = 0; i < cell.list->entries(); ++i) {
    const XVBaseUdpMultiValue* e = (*cell.list)[i];
    const int line = box->AddString(e->GetText());
    box->SetItemData(line, static_cast<DWORD_PTR>(e->GetPosition()));
    if (found || line < 0 || !IsChosen(cell, *e)) continue;
    found = true;
    box->SetCurSel(line);
    m_nSelectedLine = line;
    SetValue(e->GetText());
    SetCurrentText(e->GetText());
    CGXStyle chosen;
    if (Grid()) Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &chosen);
    chosen.SetValue(e->GetText());
    if (cell.dictionary) chosen.SetItemDataNumber(e->GetPosition() + 1);
    StoreOwnCell(chosen);
  }
}

void XVCGXSingleSelectUdpControl::OnStoreDroppedList(CGXListBox* box) {
  const UdpListCell cell = OwnCell();
  if (!cell.list || !box) return;
  cell.list->ClearSelection();
  const int picked = box->GetCurSel();
  if (picked < 0) return;
  const int position = static_cast<int>(box->GetItemData(picked));
  const std::string text = box->GetText(picked);
  CGXStyle chosen;
  if (Grid()) Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &chosen);
  bool changed = false;
  if (!cell.dictionary) {
    cell.list->Select(picked);
    if (picked != m_nSelectedLine) {
      SetValue(text);
      SetCurrentText(text);
      m_nSelectedLine = picked;
      chosen.SetValue(text);
      StoreOwnCell(chosen);
      changed = true;
    }
  } else if (position != ChosenPosition(cell)) {
    chosen.SetItemDataNumber(position + 1);
    chosen.SetValue(text);
    StoreOwnCell(chosen);
    SetValue(text);
    SetCurrentText(text);
    m_nSelectedLine = picked;
    changed = true;
  }
  // The grid hears of the change as of any other edit (pages mark
  // themselves modified).
  if (changed) {
    SetModify(TRUE);
    if (Grid()) Grid()->OnModifyCell(GetRow(), GetCol());
  }
}

BOOL XVCGXSingleSelectUdpControl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                             GXModifyType mode, int type,
                                             const CGXStyle* oldStyle) {
  // Only a text stored into the control's own cell names a member; the
  // styles that prepare cells carry their list or choice themselves.
  const bool ownCell = IsInit() && row == GetRow() && col == GetCol();
  if (!style || !ownCell || CarriesItemData(*style) || !Grid())
    return CGXComboBox::StoreStyle(row, col, style, mode, type, oldStyle);
  const std::string& name = style->GetValue();
  const UdpListCell cell = OwnCell();
  CGXStyle copy = *style;
  if (cell.list) {
    cell.list->ClearSelection();
    int match = -1;
    for (std::size_t i = 0; i < cell.list->entries(); ++i) {
      if ((*cell.list)[i]->GetText() == name) {
        match = static_cast<int>(i);
        break;
      }
    }
    if (!cell.dictionary) {
      cell.list->Select(match);
    } else {
      // The row's choice follows the name: the match's member position
      // plus one, 0 when nothing matches (else the old choice would come
      // back when the cell is drawn again).
      copy.SetItemDataNumber(
          match >= 0 ? (*cell.list)[static_cast<std::size_t>(match)]->GetPosition() + 1 : 0);
    }
  }
  return CGXComboBox::StoreStyle(row, col, &copy, mode, type, oldStyle);
}

BOOL XVCGXSingleSelectUdpControl::OnDeleteCell() {
  const BOOL done = CGXComboBox::OnDeleteCell();
  if (!Grid()) return done;
  const UdpListCell cell = OwnCell();
  CGXStyle cleared;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &cleared);
  if (!cell.dictionary) {
    if (cell.list) cell.list->ClearSelection();
  } else {
    cleared.SetItemDataNumber(0);
  }
  cleared.SetValue("");
  StoreOwnCell(cleared);
  SetModify(TRUE);
  return done;
}

BOOL XVCGXSingleSelectUdpControl::ValidateString(const std::string& text) {
  if (text.empty()) return TRUE;
  const UdpListCell cell = OwnCell();
  if (!cell.list) return FALSE;
  for (std::size_t i = 0; i < cell.list->entries(); ++i) {
    const std::string& member = (*cell.list)[i]->GetText();
    if (member.size() >= text.size() &&
        lstrcmpi(member.substr(0, text.size()).c_str(), text.c_str()) == 0)
      return TRUE;
  }
  return FALSE;
}

BOOL XVCGXSingleSelectUdpControl::LButtonDown(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCGXSingleSelectUdpControl::LButtonDblClk(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}
