/*
 * Provides the combo, spin and real-number cells that other grid cells build on.
 * XVCGXStandardComboBox gets its choices from GetChoiceIterator: it fills the list with names and
 * their tags, writes the chosen tag and name to the cell, and on StoreStyle turns a stored tag
 * back into the current name. The status combo does the same with a fixed set of words. The edits
 * differ in when they judge text: some accept each key and leave the verdict to the end of
 * editing, while CXVPosNumSpinEdit checks while typing.
 */
#include "modelstudio/gridcells/xv_standard_combo.h"

#include <cstdio>
#include <cstdlib>

#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"

using namespace pm::gridcells;

// --- XVCGXStandardComboBox ---

XVCGXStandardComboBox::XVCGXStandardComboBox(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXComboBox(grid, NumberOf(id), NumberOf(id), NumberOf(id), GXCOMBO_TEXTFIT) {}

XVCGXStandardComboBox::~XVCGXStandardComboBox() = default;

// Returns the zero-based position of the choice whose tag is the identifier and puts its name in
// `name`. With tags 5, 9 and 2, identifier 9 gives 1. When none matches, or there is no iterator,
// the result is -1 and `name` is left alone.
LONG XVCGXStandardComboBox::FindChoice(LONG id, std::string& name) {
  XVBaseNameListIter* choices = GetChoiceIterator();
  if (!choices) return -1;
  choices->Reset();
  LONG position = 0;
  while (++*choices) {
    if (static_cast<LONG>(choices->GetTag()) == id) {
      name = choices->GetCurrent();
      return position;
    }
    ++position;
  }
  return -1;
}

void XVCGXStandardComboBox::OnFillDroppedList(CGXListBox* list) {
  XVBaseNameListIter* choices = GetChoiceIterator();
  if (!choices || !list) return;
  list->ResetContent();
  choices->Reset();
  while (++*choices) {
    // The copy is owned here and freed right after AddString; a null copy still gets an empty
    // line, so that its tag is not lost.
    char* copy = CopyStringStripCRs(choices->GetCurrent());
    const int line = list->AddString(copy ? copy : "");
    farzfree(copy);
    // The tag goes to the index AddString returned, so name and identifier stay together wherever
    // the list places the line.
    if (line >= 0) list->SetItemData(line, choices->GetTag());
  }
}

void XVCGXStandardComboBox::OnStoreDroppedList(CGXListBox* list) {
  if (!list || !Grid()) return;
  const int line = list->GetCurSel();
  if (line < 0) return;
  const auto id = static_cast<LONG>(list->GetItemData(line));
  CGXStyle current;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &current);
  // Has to be read before the new style is stored, which replaces the attribute. With "4" in the
  // cell and a line of tag 7 chosen, the selection becomes "7" and the previous selection "4"; a
  // cell without the attribute gives "0".
  const LONG previous = std::atol(current.GetUserAttribute(kAttrListSelection).c_str());
  const std::string text = list->GetText(line);
  CGXStyle chosen;
  chosen.SetUserAttribute(kAttrListSelection, std::to_string(id));
  chosen.SetUserAttribute(kAttrPreviousSelection, std::to_string(previous));
  chosen.SetValue(text);
  SetValue(text);
  SetCurrentText(text);
  SetModify(TRUE);
  Grid()->SetStyleRowCol(GetRow(), GetCol(), chosen, gxOverride, 0);
  Grid()->Redraw();
}

// The identifier wins over the text: a style with identifier 7 and an outdated name is stored with
// the name that choice 7 has now. If no choice matches, the value is stored as given. The caller's
// style is const, so the change is made in a copy.
BOOL XVCGXStandardComboBox::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                       GXModifyType mode, int type, const CGXStyle* oldStyle) {
  if (!style) return CGXComboBox::StoreStyle(row, col, style, mode, type, oldStyle);
  const std::string& attribute = style->GetUserAttribute(kAttrListSelection);
  const LONG id = std::atol(attribute.c_str());
  CGXStyle copy = *style;
  std::string name;
  // An empty attribute reads as 0, which may be a real identifier; without the second test, plain
  // text would be replaced by the name of choice 0.
  if (FindChoice(id, name) >= 0 && !attribute.empty()) {
    // Only the cell the control is on takes the name as its editing text:
    // the text of another cell being edited must not change.
    if (IsInit() && GetRow() == row && GetCol() == col) {
      SetValue(name);
      SetCurrentText(name);
      SetModify(TRUE);
    }
    copy.SetValue(name);
  }
  return CGXComboBox::StoreStyle(row, col, &copy, mode, type, oldStyle);
}

BOOL XVCGXStandardComboBox::LButtonDown(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCGXStandardComboBox::LButtonDblClk(UINT, POINT) {
  ShowDropDown(TRUE);
  return TRUE;
}

// --- XVCGXStatusCombo ---

XVCGXStatusCombo::XVCGXStatusCombo(CGXGridCore* grid, pm::gridcells::CellKind id, UINT listId)
    : CGXComboBox(grid, NumberOf(id), NumberOf(id), listId,
                  GXCOMBO_ZEROBASED | GXCOMBO_DISPLAYCHOICE) {}

// Each line's item data is the number of its word's string resource, and that number is what
// m_nChosenStatus later holds. The first line is selected after every fill, whatever the cell
// shows.
void XVCGXStatusCombo::OnFillDroppedList(CGXListBox* list) {
  if (!list) return;
  list->ResetContent();
  for (pm::uiresources::StringId word : kStatusWords) {
    const int line = list->AddString(LoadMsgStr(word));
    if (line >= 0) list->SetItemData(line, pm::uiresources::NumberOf(word));
  }
  list->SetCurSel(0);
}

void XVCGXStatusCombo::OnStoreDroppedList(CGXListBox* list) {
  if (!list || !Grid()) return;
  const int line = list->GetCurSel();
  if (line < 0) {
    // Without a selected line the status becomes unknown, but the cell keeps its text.
    m_nChosenStatus = kStatusUnknown;
    return;
  }
  m_nChosenStatus = static_cast<LONG>(list->GetItemData(line));
  const std::string text = list->GetText(line);
  CGXStyle chosen;
  chosen.SetValue(text);
  Grid()->SetStyleRowCol(GetRow(), GetCol(), chosen, gxOverride);
  SetCurrentText(text);
}

// --- spin and real edits ---

XVCGXSpinEdit::XVCGXSpinEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXSpinEdit(grid, NumberOf(id)) {}

BOOL XVCGXSpinEdit::Store() {
  const BOOL stored = CGXSpinEdit::Store();
  // SendMessage returns only after the window has handled it, so the window reacts before Store
  // does; a refused store sends nothing.
  if (stored && Grid() && Grid()->GridWnd()) Grid()->GridWnd()->SendMessage(kMsgSpinStored, 0, 0);
  return stored;
}

CXVCGXSpinIntegerEdit::CXVCGXSpinIntegerEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXSpinEdit(grid, NumberOf(id)) {}

// Accepts one optional sign, at the start only, then digits. Empty text and a lone sign pass too,
// as they occur on the way to a number: "", "-" and "-12" give TRUE, "1-2" and "1.5" give FALSE.
BOOL CXVCGXSpinIntegerEdit::IsIntegerText(const std::string& text) {
  // 0 start, 1 after a sign, 2 in digits, 4 refused.
  int state = 0;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    if (state == 0) {
      state = sign ? 1 : (digit ? 2 : 4);
    } else {
      state = digit ? 2 : 4;
    }
    if (state == 4) return FALSE;
  }
  return TRUE;
}

BOOL CXVCGXSpinIntegerEdit::ValidateString(const std::string&) {
  // Every key typed stays (a dropped "." would turn "1.5" into 15 without
  // a word): the grid judges the whole text when the edit ends.
  return TRUE;
}

// Reads the leading digits and ignores what follows: "12x" gives 12, and text without a number
// gives 0. As ValidateString lets any text stand, a 0 does not prove that a 0 was typed.
LONG CXVCGXSpinIntegerEdit::GetIntValue() const {
  return static_cast<LONG>(std::atol(GetCurrentText().c_str()));
}

void CXVCGXSpinIntegerEdit::SetIntValue(LONG value) {
  // The longest 32-bit value, -2147483648, needs 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  SetCurrentText(text);
}

CXVPosNumSpinEdit::CXVPosNumSpinEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CXVCGXSpinIntegerEdit(grid, id) {}

BOOL CXVPosNumSpinEdit::ValidateString(const std::string& text) {
  // The places of a real UDP (0 to 9) still take digits only, as typed.
  return IsIntegerText(text);
}

// IsIntegerText lets a leading sign through, so typed signs are stopped here; TRUE reports the key
// as handled.
BOOL CXVPosNumSpinEdit::OnChar(char c) {
  if (c == '+' || c == '-') return TRUE;  // dropped
  return CXVCGXSpinIntegerEdit::OnChar(c);
}

CXVCGXRealEdit::CXVCGXRealEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXEditControl(grid, NumberOf(id)) {}

BOOL CXVCGXRealEdit::ValidateString(const std::string&) {
  // Every character typed stays: the text is judged as a whole when the
  // edit ends, and a refused one is named in a box, never cut while typed
  // ("1e999" would lose its last digits to a check of each key).
  return TRUE;
}
