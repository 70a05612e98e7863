/*
 * Keeps names distinct within a scope while grid rows are loaded, edited, stored and deleted. A
 * strategy ties together the grid cell, the object behind m_pName and the name set of CUnique,
 * keyed by GetNameScope. LoadCell enters the object's name in the set, ValidateCell changes the
 * entry with the text, StoreCell writes the text to the object, and deleting or restoring a row
 * removes or re-enters it. Cell text and set must change together, or duplicates get in and free
 * names are refused. Derived classes vary the comparison, scope and control, and data boxes also
 * load and store a reference.
 */
#include "modelstudio/dictionaries/name_strategies.h"

#include <cstdlib>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kReferentArrow = 2;
constexpr int kReferentEntity = 3;
constexpr int kReferentOther = 4;

// True for empty text as well; a space is the only blank, so a tab counts as content.
bool BlanksOnly(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Lines of a name: one, plus one per line feed before its last two
// characters.
int LinesOf(const std::string& name) {
  int lines = 1;
  // Written as i + 2 so that names under two characters do not wrap the unsigned size. "A\nBC"
  // counts two lines, while "A\nB" counts one, its line feed being among the last two characters.
  for (std::size_t i = 0; i + 2 < name.size(); ++i)
    if (name[i] == '\n') ++lines;
  return lines;
}

}  // namespace

// --- CXVSLNameStrategy ---

CXVSLNameStrategy::CXVSLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey)
    : CXVBaseStrategy(core), CUnique(defaultKey), m_pName(dynamic_cast<XVBaseNameProp*>(wrapper)) {
  m_nKind = 20;
}

void CXVSLNameStrategy::SetupCell() { SetSingleLineEdit(); }

// Without a name interface on the wrapper m_pName is null and any two names compare as equal.
int CXVSLNameStrategy::CompareNames(const std::string& a, const std::string& b) {
  return m_pName ? m_pName->CompareNames(a.c_str(), b.c_str()) : 0;
}

// The public way into the set for other strategies; the entity column uses it to look a name up
// under another entity.
BOOL CXVSLNameStrategy::LookupName(std::string name, int& index, int key) {
  return FindName(name, index, key);
}

BOOL CXVSLNameStrategy::RegisterName(std::string name, int key) { return AddName(name, key); }

BOOL CXVSLNameStrategy::GetStoredCellText(std::string& text) {
  text.clear();
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  // Read from the saved style and not from the editor, so during an edit this is still the old
  // name, while GetCellText gives the typed one.
  text = StoredStyle(row, col).GetValue();
  return TRUE;
}

// The scope is the control number of the composed style, so names shown in cells with different
// controls do not clash. No target cell gives -1, which the callers that load and validate treat
// as failure.
int CXVSLNameStrategy::GetNameScope() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return -1;
  CGXStyle style;
  m_pCore->ComposeStyleRowCol(row, col, &style);
  return style.GetControl();
}

BOOL CXVSLNameStrategy::LoadCell() {
  if (!m_pName) return FALSE;
  std::string name;
  m_pName->GetName(name);
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  const int lines = LinesOf(name);
  const int font = m_pCore->LineHeight();
  // Grows a row only when its text needs more than the default height. With a line height of 16
  // and a default of 2 lines the limit is 2 * 18 = 36: two lines (32) fit, three (48) set the
  // height to 48.
  if (lines * font > m_pCore->GetColumns().GetRowHeight() * (font + 2))
    m_pCore->SetRowHeight(row, row, lines * font);
  const int scope = GetNameScope();
  if (scope < 0) return FALSE;
  // A name already in the scope is left out: the cell stays empty.
  if (!AddName(name, scope)) return FALSE;
  return SetCellText(name);
}

// Answers TRUE even when there is nothing to write, so an empty cell does not count as a failed
// store.
BOOL CXVSLNameStrategy::StoreCell() {
  std::string text;
  if (!GetCellText(text)) return FALSE;
  // An empty cell (a duplicate the load left out) never erases the name.
  if (m_pName && !text.empty()) m_pName->SetName(text);
  return TRUE;
}

// Acts only if the target cell is the current one, because the editor belongs to the current cell
// and would otherwise get another row's name. Clearing the modify flag keeps the restored text
// from counting as an edit.
void CXVSLNameStrategy::RestoreEditor(const std::string& old) {
  ROWCOL row = 0, col = 0, curRow = 0, curCol = 0;
  CGXControl* control = m_pCore->GetCurrentCellControl();
  if (!Cell(row, col) || !control || !m_pCore->GetCurrentCell(&curRow, &curCol) || curRow != row ||
      curCol != col)
    return;
  control->SetCurrentText(old);
  control->SetModify(FALSE);
}

BOOL CXVSLNameStrategy::ValidateCell() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  std::string old, typed;
  if (!GetStoredCellText(old) || !GetCellText(typed)) return FALSE;
  // Blank text over an existing name is undone and accepted. In a row without a name, empty text
  // is refused, while spaces go on to the checks below.
  if (typed.empty() || BlanksOnly(typed)) {
    if (!old.empty()) {
      RestoreEditor(old);
      return TRUE;
    }
    if (typed.empty()) return FALSE;
  }
  // An unchanged name leaves here, before it could be taken for a duplicate of its own entry.
  if (CompareNames(old, typed) == 0) return TRUE;
  const int scope = GetNameScope();
  if (scope < 0) return FALSE;
  bool duplicate = false;
  if (old.empty()) {
    // A new entity may not take the name of an entity of a data model.
    const sModel* model = m_pCore->GetModel();
    if (m_pCore->GetDictionaryKind() == 9 && model && model->ents) {
      for (int e = 0; e < model->entslots && !duplicate; ++e) {
        const sEnt& ent = model->ents[e];
        // A slot counts only if it is in use, has a tvsrc of 0 or more and has a name. The
        // comparison is bstrcmpi, not the strategy's own CompareNames.
        if ((ent.eflags & kEntityInUse) && ent.tvsrc >= 0 && ent.name &&
            bstrcmpi(typed.c_str(), ent.name) == 0)
          duplicate = true;
      }
    }
    // The name is added only once the model check has passed, so a refused name does not enter the
    // set.
    if (!duplicate && !AddName(typed, scope)) duplicate = true;
  } else if (!RenameName(old, typed, scope)) {
    // A row that had a name goes back to it; a new row keeps the refused text in the editor for
    // correction.
    RestoreEditor(old);
    duplicate = true;
  }
  if (duplicate) {
    const std::string kind = m_pCore->GetColumns().GetKindName();
    AfxMessageBox(LoadMsgStr1(pm::dictionaries::kMsgDuplicateName, kind.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL CXVSLNameStrategy::OnDeleteRow() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  // The saved text is removed, not the editor's, since the saved name is the one in the set.
  // Another row may then take it.
  return RemoveName(StoredStyle(row, col).GetValue(), GetNameScope());
}

BOOL CXVSLNameStrategy::OnRestoreRow() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  const std::string name = StoredStyle(row, col).GetValue();
  // The name may have been taken while the row was gone, in which case registering fails and so
  // does the restore. An empty cell has nothing to register.
  return name.empty() ? TRUE : RegisterName(name, GetNameScope());
}

// --- the other name classes ---

CXVMLNameStrategy::CXVMLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey)
    : CXVSLNameStrategy(core, wrapper, defaultKey) {
  m_nKind = 21;
}

void CXVMLNameStrategy::SetupCell() { SetMultiLineEdit(); }

CXVCaseSLNameStrategy::CXVCaseSLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper,
                                             int defaultKey)
    : CXVSLNameStrategy(core, wrapper, defaultKey) {
  m_nKind = 54;
}

int CXVCaseSLNameStrategy::CompareNames(const std::string& a, const std::string& b) {
  return m_pName ? m_pName->CompareNamesExact(a.c_str(), b.c_str()) : 0;
}

// The caller's default key is ignored in favour of 14314; lookups in practice go by the entity
// index that GetNameScope returns.
CXVSLNonUniqueNameStrategy::CXVSLNonUniqueNameStrategy(CDictionaryCore* core,
                                                       XVBaseWrapper* wrapper, int)
    : CXVSLNameStrategy(core, wrapper, 14314),
      m_pEntity(dynamic_cast<XVBaseAttEntityListProp*>(wrapper)) {
  // The entity column finds this strategy by its kind, so the number has to match
  // kKindAttributeName in number_strategies.cpp.
  m_nKind = 53;
}

int CXVSLNonUniqueNameStrategy::CompareNames(const std::string& a, const std::string& b) {
  return m_pName ? m_pName->CompareNamesExact(a.c_str(), b.c_str()) : 0;
}

int CXVSLNonUniqueNameStrategy::GetNameScope() {
  const ROWCOL entityCol = m_pCore->FindColumnOfKind(40);
  ROWCOL row = 0, col = 0;
  if (entityCol == 0 || !Cell(row, col)) return -1;
  // A row with a record takes its scope from the entity cell: a selection of "12" gives scope 12.
  // That cell must therefore be filled before the name is loaded, or the scope is -1 and LoadCell
  // fails. A row without a record asks the wrapper.
  if (m_pCore->GetRowRecord(row)) {
    const std::string index =
        StoredStyle(row, entityCol).GetUserAttribute(pm::gridcells::kAttrListSelection);
    return index.empty() ? -1 : static_cast<int>(std::strtol(index.c_str(), nullptr, 10));
  }
  return m_pEntity ? m_pEntity->GetEntityIndex() : -1;
}

// --- data boxes ---

CXVDataBoxNameStrategy::CXVDataBoxNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper,
                                               int defaultKey)
    : CXVMLNameStrategy(core, wrapper, defaultKey),
      m_pReferent(dynamic_cast<XVBaseReferentProp*>(wrapper)) {
  m_nKind = 22;
}

void CXVDataBoxNameStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (Cell(row, col)) SetDataBoxMode(pm::uiresources::kCmdDataBoxName);
}

// Switches the cell between plain name, arrow list and entity list by changing its control, and
// with it the name scope. Another command changes nothing and gives FALSE.
BOOL CXVDataBoxNameStrategy::SetDataBoxMode(pm::uiresources::CommandId command) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXStyle style;
  if (command == pm::uiresources::kCmdDataBoxName) {
    style.SetControl(NumberOf(pm::gridcells::kCtlDataBoxName))
        .SetAutoSize(TRUE)
        .SetAllowEnter(TRUE)
        .SetWrapText(TRUE)
        .SetVerticalAlignment(gxAlignTop)
        .SetVerticalScrollBar(TRUE);
  } else if (command == pm::uiresources::kCmdDataBoxArrow) {
    style.SetControl(NumberOf(pm::gridcells::kCtlDataBoxArrow));
  } else if (command == pm::uiresources::kCmdDataBoxEntity) {
    style.SetControl(NumberOf(pm::gridcells::kCtlDataBoxEntity));
  } else {
    return FALSE;
  }
  // The current cell's editor is rebuilt on the new control.
  ROWCOL curRow = 0, curCol = 0;
  const bool current = m_pCore->GetCurrentCell(&curRow, &curCol) && curRow == row && curCol == col;
  Apply(row, col, style);
  CGXControl* control = m_pCore->GetControl(row, col);
  if (control) {
    // One control serves every cell of its kind: only the current cell's
    // editor starts empty on the new control. Another row's cell set up
    // (the new empty row a typed name adds) leaves the text being typed.
    if (current) {
      control->Init(row, col);
      control->SetCurrentText(std::string());
      control->SetModify(TRUE);
    }
    // Offers arrows and entities only where the wrapper reports that there are some.
    if (auto* box = dynamic_cast<XVBaseDataBox*>(control); box && m_pReferent) {
      box->SetArrowAllowed(m_pReferent->HasArrows());
      box->SetEntityAllowed(m_pReferent->HasEntities());
    }
  }
  return TRUE;
}

int CXVDataBoxNameStrategy::CompareNames(const std::string& a, const std::string& b) {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return 0;
  CGXStyle style;
  // The control is read from column 1, where the name column is taken to be. It picks the
  // comparison: the wrapper's for a plain name, bstrcmpi for arrows, bstrcmp for entities.
  m_pCore->ComposeStyleRowCol(row, 1, &style);
  switch (pm::gridcells::CellKindOf(style)) {
    case pm::gridcells::kCtlDataBoxName:
      return m_pName ? m_pName->CompareNames(a.c_str(), b.c_str()) : 0;
    case pm::gridcells::kCtlDataBoxArrow:
      return bstrcmpi(a.c_str(), b.c_str());
    case pm::gridcells::kCtlDataBoxEntity:
      return bstrcmp(a.c_str(), b.c_str());
    default:
      return 0;
  }
}

BOOL CXVDataBoxNameStrategy::GetStoredCellText(std::string& text) {
  text.clear();
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  CGXControl* control = m_pCore->GetControl(row, col);
  if (!control) return FALSE;
  // For a list control the text comes from the control, not from the saved style. A cell without a
  // control gives FALSE, which makes ValidateCell refuse the edit.
  if (dynamic_cast<XVCGXBaseComboBox*>(control)) {
    text = control->GetCurrentText();
    return TRUE;
  }
  return CXVSLNameStrategy::GetStoredCellText(text);
}

BOOL CXVDataBoxNameStrategy::LoadCell() {
  if (!m_pReferent) return FALSE;
  int kind = kReferentOther;
  m_pReferent->GetReferentKind(kind);
  pm::uiresources::CommandId command = pm::uiresources::kCmdDataBoxName;
  int index = -1;
  if (kind == kReferentArrow) {
    command = pm::uiresources::kCmdDataBoxArrow;
    index = m_pReferent->GetReferencedId();
  } else if (kind == kReferentEntity) {
    command = pm::uiresources::kCmdDataBoxEntity;
    index = m_pReferent->GetReferencedId();
  }
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  // Must come before the base LoadCell, which takes the name's scope from the control set here.
  SetDataBoxMode(command);
  if (index >= 0) {
    CGXStyle style;
    // Kept as text on the cell so that StoreCell can read the arrow or entity index back.
    style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(index));
    Apply(row, col, style);
  }
  // The answer is dropped on purpose of the flow: a name the scope refuses leaves the text empty,
  // but the control and index are already set and the row counts as loaded.
  CXVSLNameStrategy::LoadCell();
  return TRUE;
}

BOOL CXVDataBoxNameStrategy::StoreCell() {
  if (!m_pReferent || !CXVSLNameStrategy::StoreCell()) return FALSE;
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  const CGXStyle style = StoredStyle(row, col);
  int kind = kReferentOther;
  if (pm::gridcells::CellKindOf(style) == pm::gridcells::kCtlDataBoxArrow) kind = kReferentArrow;
  if (pm::gridcells::CellKindOf(style) == pm::gridcells::kCtlDataBoxEntity) kind = kReferentEntity;
  m_pReferent->SetReferentKind(kind);
  int index = -1;
  const std::string& selection = style.GetUserAttribute(pm::gridcells::kAttrListSelection);
  // A plain name always stores -1, even if the cell still carries a selection from an earlier
  // mode.
  if (kind != kReferentOther && !selection.empty())
    index = static_cast<int>(std::strtol(selection.c_str(), nullptr, 10));
  m_pReferent->SetReferencedId(index);
  return TRUE;
}
