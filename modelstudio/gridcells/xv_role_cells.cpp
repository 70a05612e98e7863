/*
 * Edits the links between roles, role groups and resources from inside grid cells, through two
 * combos and two check lists. The combos supply an iterator of choices, from which
 * XVCGXStandardComboBox fills the list and finds names, and add their own clearing of a cell. The
 * check lists keep their state in an array reached through the cell's item data pointer: a fill
 * turns the array into check marks, a store rebuilds it from them, and DisplayText makes the
 * cell's text from it. StoreStyle merges pasted names into that same array. The dictionary is
 * looked up through gp_cm on each call that needs it, so nothing here holds on to the dictionary
 * of an earlier model.
 */
#include "modelstudio/gridcells/xv_role_cells.h"

#include <algorithm>
#include <cstdlib>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "modelstudio/shell/core/choice_labels.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"

using namespace pm::gridcells;

namespace {

CRDRoleDictionary* Dictionary() { return gp_cm ? gp_cm->role_dict : nullptr; }

// Text without leading digits, the empty string included, reads as 0 and cannot be told from
// identifier 0; "no choice" therefore has to be written as "-1".
LONG IdOf(const CGXStyle& style) {
  return static_cast<LONG>(std::atol(style.GetUserAttribute(kAttrListSelection).c_str()));
}

std::vector<std::string> NamesOf(const std::string& text) {
  std::vector<std::string> names;
  SplitToStringList(text, names);
  // A '\r' left at the end of a name by CRLF text would make the exact comparison in Contains miss
  // it.
  for (std::string& n : names)
    if (!n.empty() && n.back() == '\r') n.pop_back();
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Empties a combo cell: no value, no identifier.
void ClearComboCell(CGXGridCore* grid, ROWCOL row, ROWCOL col) {
  CGXStyle style;
  // The present style is read first, so that only the value and the identifier differ in what is
  // written back.
  grid->ComposeStyleRowCol(row, col, &style);
  style.SetValue("");
  style.SetUserAttribute(kAttrListSelection, "-1");
  grid->SetStyleRowCol(row, col, style, gxOverride);
}

// A style that prepares a cell (it carries the cell's array) rather than a
// pasted text.
bool CarriesItemData(const CGXStyle& style) {
  // Either form of item data counts, pointer or number; StoreStyle then leaves the array alone
  // even when the style has a value too.
  return style.GetIncludeItemDataPtr() || style.GetIncludeItemDataNumber();
}

}  // namespace

// --- the combos ---

XVCGXRoleCombo::XVCGXRoleCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}

// Builds a new iterator on each call, since the choices depend on the row the control is on. The
// combo owns it: the pointer handed out is good only until the next call, which destroys it. Null
// means there is nothing to choose from, which callers must test for.
XVBaseNameListIter* XVCGXRoleCombo::GetChoiceIterator() {
  m_pChoiceIter.reset();
  CRDRoleDictionary* dict = Dictionary();
  if (!dict || !Grid()) return nullptr;
  CGXStyle header;
  // Column 0 is the row header, whose attribute names the role group; a negative group leaves the
  // iterator null.
  Grid()->ComposeStyleRowCol(GetRow(), 0, &header);
  const LONG group = IdOf(header);
  if (group >= 0)
    m_pChoiceIter =
        std::make_unique<CRDRoleListIter>(dict->GetRoleList(), dict->GetAssociationList(), group);
  return m_pChoiceIter.get();
}

// The cell emptied is column 1 of the control's row, whichever column the control itself is on.
// The result is that of the base class; the clearing happens even when that is FALSE.
BOOL XVCGXRoleCombo::OnDeleteCell() {
  const BOOL done = XVCGXStandardComboBox::OnDeleteCell();
  if (!Grid()) return done;
  // The role assignment grid holds the role in column 1.
  ClearComboCell(Grid(), GetRow(), 1);
  // The grid may sit in a window that is no property page; the cast then gives null and nobody is
  // told.
  if (auto* bridge = dynamic_cast<XVPropertyPageBridge*>(Grid()->GridWnd()))
    bridge->NotifyModified();
  return done;
}

void XVCGXRoleCombo::OnStoreDroppedList(CGXListBox* list) {
  XVCGXStandardComboBox::OnStoreDroppedList(list);
  // The base class stores nothing when no line is selected, so the same test keeps the page from
  // being marked as modified for no change.
  if (!list || list->GetCurSel() < 0 || !Grid()) return;
  if (auto* bridge = dynamic_cast<XVPropertyPageBridge*>(Grid()->GridWnd()))
    bridge->NotifyModified();
}

BOOL XVCGXRoleCombo::OnChar(char c) {
  if (c == '\b') return OnDeleteCell();
  return XVCGXStandardComboBox::OnChar(c);
}

XVCGXResourceCombo::XVCGXResourceCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}

// The resources do not depend on the row, so unlike the role combo this needs no grid. The
// iterator is replaced on each call here as well.
XVBaseNameListIter* XVCGXResourceCombo::GetChoiceIterator() {
  m_pChoiceIter.reset();
  if (CRDRoleDictionary* dict = Dictionary())
    m_pChoiceIter = std::make_unique<CRDResourceListIter>(dict->GetResourceList());
  return m_pChoiceIter.get();
}

BOOL XVCGXResourceCombo::OnDeleteCell() {
  const BOOL done = XVCGXStandardComboBox::OnDeleteCell();
  if (!Grid()) return done;
  // Its own cell: the resource column need not be column 1.
  ClearComboCell(Grid(), GetRow(), GetCol());
  SetModify(TRUE);
  return done;
}

// --- XVCGXRoleTypeListCtrl ---

XVCGXRoleTypeListCtrl::XVCGXRoleTypeListCtrl(CGXGridCore* grid, pm::gridcells::CellKind id,
                                             UINT listId)
    : XVCheckListCell(grid, id, listId) {}

// Walks the dictionary's role groups and picks those in the array, not the other way round. The
// order is thus the dictionary's, and an identifier whose group is gone shows nothing. With groups
// in the order 3, 7 and an array of {7, 3}, the name of 3 comes first. A cell without an array is
// valid and gives empty text with TRUE.
BOOL XVCGXRoleTypeListCtrl::DisplayText(const CGXStyle& style, std::string& text) {
  text.clear();
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return FALSE;
  const auto* ids = static_cast<const XVRoleGroupIdArray*>(style.GetItemDataPtr());
  if (!ids) return TRUE;
  RoleTypeDictionaryListIter groups(dict->GetRoleTypeList());
  groups.Reset();
  std::string name;
  while (++groups) {
    const DWORD id = groups.GetTag();
    if (std::find(ids->begin(), ids->end(), id) == ids->end()) continue;
    name.clear();
    dict->GetRoleTypeList()->GetNameFromId(static_cast<long>(id), name);
    if (!text.empty()) text += '\n';
    text += name;
  }
  return TRUE;
}

std::string XVCGXRoleTypeListCtrl::GetControlText(ROWCOL, ROWCOL, const CGXStyle& style) const {
  std::string text;
  DisplayText(style, text);
  return text;
}

// Offers every named role group and checks those in the cell's array. The group's identifier
// travels as the line's item data, from which OnStoreDroppedList rebuilds the array, so lines and
// array need not share an order.
void XVCGXRoleTypeListCtrl::OnFillDroppedList(CGXListBox* box) {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict || !box) return;
  box->ResetContent();
  const CGXStyle style = OwnStyle();
  const LONG role = IdOf(style);
  const auto* ids = static_cast<const XVRoleGroupIdArray*>(style.GetItemDataPtr());
  RoleTypeDictionaryListIter groups(dict->GetRoleTypeList());
  groups.Reset();
  while (++groups) {
    const long id = groups.GetCurrentIndex();
    const std::string name = groups.GetCurrent() ? groups.GetCurrent() : "";
    if (id < 0 || name.empty()) continue;
    const int line = box->AddString(name);
    box->SetItemData(line, static_cast<DWORD_PTR>(id));
    // Each line starts unchecked and enabled; only a group found in the array goes on to the steps
    // after the continue.
    box->SetCheck(line, 0);
    box->Enable(line, TRUE);
    if (!ids || std::find(ids->begin(), ids->end(), static_cast<DWORD>(id)) == ids->end()) continue;
    box->SetCheck(line, 1);
    // A membership in use (the role holds that group somewhere) cannot be
    // taken back here.
    CRDAssociationList* assocs = dict->GetAssociationList();
    // The last argument is the resource: -1 asks for the link of role and group that names no
    // resource.
    const long at = assocs->FindAssociation(role, id, -1);
    if (at >= 0 && assocs->IsValidIndex(at) && assocs->GetItemAt(at)->GetInUse())
      box->Enable(line, FALSE);
  }
}

// Writes through the item data pointer straight into the array the cell refers to, so no style has
// to be stored; Redraw then makes the cell show its new text. The array is emptied first, so a
// group without a check mark drops out.
void XVCGXRoleTypeListCtrl::OnStoreDroppedList(CGXListBox* box) {
  if (!box) return;
  auto* ids = static_cast<XVRoleGroupIdArray*>(OwnStyle().GetItemDataPtr());
  if (!ids) return;
  ids->clear();
  SetModify(TRUE);
  for (int line = 0; line < box->GetCount(); ++line) {
    const auto data = static_cast<long>(box->GetItemData(line));
    // A line that the fill checked and disabled counts like any other checked line, which is how a
    // group in use gets back into the emptied array.
    if (box->GetCheck(line) == 1 && data >= 0) ids->push_back(static_cast<DWORD>(data));
  }
  if (Grid()) Grid()->Redraw();
}

// Pasted text only adds: groups it names join the array, groups it leaves out stay, and unknown
// names are ignored. An array of {3} and text naming groups 3 and 7 gives {3, 7}. The style itself
// goes on to the base class unchanged.
BOOL XVCGXRoleTypeListCtrl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                       GXModifyType mode, int type, const CGXStyle* oldStyle) {
  CRDRoleDictionary* dict = Dictionary();
  if (style && !style->GetValue().empty() && !CarriesItemData(*style) && dict && Grid()) {
    const std::vector<std::string> names = NamesOf(style->GetValue());
    CGXStyle current;
    // The incoming style has no array, so the one to extend is taken from the style the cell has
    // now.
    Grid()->ComposeStyleRowCol(row, col, &current);
    if (auto* ids = static_cast<XVRoleGroupIdArray*>(current.GetItemDataPtr())) {
      RoleTypeDictionaryListIter groups(dict->GetRoleTypeList());
      groups.Reset();
      while (++groups) {
        const long id = groups.GetCurrentIndex();
        const std::string name = groups.GetCurrent() ? groups.GetCurrent() : "";
        if (id < 0 || name.empty() || !Contains(names, name)) continue;
        if (std::find(ids->begin(), ids->end(), static_cast<DWORD>(id)) == ids->end())
          ids->push_back(static_cast<DWORD>(id));
      }
    }
  }
  return XVCheckListCell::StoreStyle(row, col, style, mode, type, oldStyle);
}

// --- XVCGXRRGAssociationListCtrl ---

XVCGXRRGAssociationListCtrl::XVCGXRRGAssociationListCtrl(CGXGridCore* grid,
                                                         pm::gridcells::CellKind id, UINT listId)
    : XVCheckListCell(grid, id, listId) {}

// Follows the order of the array, unlike the role group cell, which follows the dictionary.
BOOL XVCGXRRGAssociationListCtrl::DisplayText(const CGXStyle& style, std::string& text) {
  text.clear();
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return FALSE;
  const auto* pairs = static_cast<const XVRoleAssociationArray*>(style.GetItemDataPtr());
  if (!pairs) return TRUE;
  std::string group, role;
  for (const CRDAssociation& a : *pairs) {
    // Emptied for each pair, so that a lookup that finds no name cannot leave the previous pair's
    // name standing.
    group.clear();
    role.clear();
    dict->GetRoleTypeList()->GetNameFromId(a.GetRoleGroupID(), group);
    dict->GetRoleList()->GetNameFromId(a.GetRoleID(), role);
    if (group.empty() || role.empty()) continue;
    if (!text.empty()) text += '\n';
    text += group + " / " + role;
  }
  return TRUE;
}

std::string XVCGXRRGAssociationListCtrl::GetControlText(ROWCOL, ROWCOL,
                                                        const CGXStyle& style) const {
  std::string text;
  DisplayText(style, text);
  return text;
}

namespace {
// The role association table of the current model, built when missing.
const sRoleAssocEntry* AssociationTable(int& count) {
  if (!GetRoleAssociationTable()) BuildRoleAssociationTable();
  // Read after a possible build, so that the count belongs to the table returned.
  count = GetRoleAssociationCount();
  return GetRoleAssociationTable();
}

// The resource is passed apart from the association because the table's entry may belong to
// another resource or to none. For role 4, group 2 and resource 9, only a stored (4, 2, 9)
// matches, whatever resource `a` itself carries.
bool HoldsPair(const XVRoleAssociationArray& pairs, const CRDAssociation& a, long resource) {
  for (const CRDAssociation& p : pairs)
    if (p.GetResourceID() == resource && p.GetRoleID() == a.GetRoleID() &&
        p.GetRoleGroupID() == a.GetRoleGroupID())
      return true;
  return false;
}
}  // namespace

void XVCGXRRGAssociationListCtrl::OnFillDroppedList(CGXListBox* box) {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict || !box) return;
  box->ResetContent();
  const CGXStyle style = OwnStyle();
  const LONG resource = IdOf(style);
  const auto* pairs = static_cast<const XVRoleAssociationArray*>(style.GetItemDataPtr());
  CRDAssociationList* assocs = dict->GetAssociationList();
  int count = 0;
  const sRoleAssocEntry* table = AssociationTable(count);
  for (int i = 0; table && i < count; ++i) {
    // The table holds indexes into the association list, so each is checked before the item is
    // fetched.
    if (!assocs->IsValidIndex(table[i].id)) continue;
    CRDAssociation* a = assocs->GetItemAt(table[i].id);
    const int line = box->AddString(table[i].text);
    // The line borrows a pointer to the dictionary's own association. It must stay valid until the
    // list is stored, so the association list may not drop items while this list is in use.
    box->SetItemData(line, reinterpret_cast<DWORD_PTR>(a));
    box->SetCheck(line, 0);
    box->Enable(line, TRUE);
    if (!pairs || !HoldsPair(*pairs, *a, resource)) continue;
    box->SetCheck(line, 1);
    // `a` supplies only role and group; whether the pair is in use is asked of the association for
    // this row's resource.
    const long at = assocs->FindAssociation(a->GetRoleID(), a->GetRoleGroupID(), resource);
    if (at >= 0 && assocs->IsValidIndex(at) && assocs->GetItemAt(at)->GetInUse())
      box->Enable(line, FALSE);
  }
}

void XVCGXRRGAssociationListCtrl::OnStoreDroppedList(CGXListBox* box) {
  if (!box) return;
  const CGXStyle style = OwnStyle();
  const LONG resource = IdOf(style);
  auto* pairs = static_cast<XVRoleAssociationArray*>(style.GetItemDataPtr());
  if (!pairs) return;
  // Emptying the array does not harm the loop below, as the lines point into the dictionary's list
  // and not into this array.
  pairs->clear();
  SetModify(TRUE);
  for (int line = 0; line < box->GetCount(); ++line) {
    if (box->GetCheck(line) != 1) continue;
    const auto* a = reinterpret_cast<const CRDAssociation*>(box->GetItemData(line));
    if (!a || a->GetRoleID() < 0 || a->GetRoleGroupID() < 0) continue;
    // A copy takes the row's resource; setting it on the item itself would change the dictionary's
    // association.
    CRDAssociation copy(*a);
    copy.SetResourceID(resource);
    pairs->push_back(copy);
  }
  if (Grid()) Grid()->Redraw();
}

// Works as the role group cell does, adding named pairs and removing none, but compares each
// pasted name with the whole text of a table entry. The resource comes from the cell's present
// style, since pasted text carries none.
BOOL XVCGXRRGAssociationListCtrl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                             GXModifyType mode, int type,
                                             const CGXStyle* oldStyle) {
  CRDRoleDictionary* dict = Dictionary();
  if (style && !style->GetValue().empty() && !CarriesItemData(*style) && dict && Grid()) {
    const std::vector<std::string> names = NamesOf(style->GetValue());
    CGXStyle current;
    Grid()->ComposeStyleRowCol(row, col, &current);
    const LONG resource = IdOf(current);
    auto* pairs = static_cast<XVRoleAssociationArray*>(current.GetItemDataPtr());
    CRDAssociationList* assocs = dict->GetAssociationList();
    int count = 0;
    const sRoleAssocEntry* table = AssociationTable(count);
    for (int i = 0; pairs && table && i < count; ++i) {
      if (!Contains(names, table[i].text) || !assocs->IsValidIndex(table[i].id)) continue;
      const CRDAssociation& a = *assocs->GetItemAt(table[i].id);
      if (a.GetRoleID() < 0 || a.GetRoleGroupID() < 0) continue;
      // A pair the row holds already stays once (as the role group cell
      // keeps each group once); a duplicate would be stored twice.
      if (HoldsPair(*pairs, a, resource)) continue;
      CRDAssociation copy(a);
      copy.SetResourceID(resource);
      pairs->push_back(copy);
    }
  }
  return XVCheckListCell::StoreStyle(row, col, style, mode, type, oldStyle);
}
