#pragma once
// The cells that edit the links of the role dictionary of the current model
// (gp_cm) in place: a combo of the roles of the row's role group, a combo of
// the resources, a check list of the role groups of a role, and a check
// list of role / role group pairs for a resource. User attribute 14312
// carries the chosen identifier in a combo's cell, the row's role group in
// the role grid's row header, and the row's own object in a check-list cell.
#include <string>
#include <vector>

#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "platform/qt/gridcontrols.h"
#include "procdata/geometry/role_items.h"

namespace pm::gridcells {
inline constexpr CellKind kCtlRoleCombo{14341};
inline constexpr CellKind kCtlResourceCombo{14346};
inline constexpr CellKind kCtlRoleTypeList{14310};
inline constexpr UINT kListRoleTypeList = 15310;
inline constexpr CellKind kCtlRoleAssociationList{14575};
}  // namespace pm::gridcells

// What the role grids keep as a check-list cell's item data (the column
// owns them): the role group identifiers of a role, and the role / role
// group pairs of a resource.
using XVRoleGroupIdArray = std::vector<DWORD>;
using XVRoleAssociationArray = std::vector<CRDAssociation>;

class XVCGXRoleCombo : public XVCGXStandardComboBox {
 public:
  explicit XVCGXRoleCombo(CGXGridCore* grid,
                          pm::gridcells::CellKind id = pm::gridcells::kCtlRoleCombo);
  // The roles of the role group in the row header's attribute 14312.
  XVBaseNameListIter* GetChoiceIterator() override;
  // The kit's Delete first, then the role cell (column 1) is emptied and
  // the owning page is told.
  BOOL OnDeleteCell() override;
  // A role chosen from the list (by mouse or keys) is stored in the cell
  // and the owning page is told, so that Apply and OK keep it.
  void OnStoreDroppedList(CGXListBox* list) override;
  // Backspace (and Delete in the cell's text) clears the role as Delete on
  // the cell does: part of a role's name names no role.
  BOOL OnChar(char c) override;
};

class XVCGXResourceCombo : public XVCGXStandardComboBox {
 public:
  explicit XVCGXResourceCombo(CGXGridCore* grid,
                              pm::gridcells::CellKind id = pm::gridcells::kCtlResourceCombo);
  XVBaseNameListIter* GetChoiceIterator() override;
  // The kit's Delete first, then the combo's own cell is emptied.
  BOOL OnDeleteCell() override;
};

class XVCGXRoleTypeListCtrl : public XVCheckListCell {
 public:
  XVCGXRoleTypeListCtrl(CGXGridCore* grid,
                        pm::gridcells::CellKind id = pm::gridcells::kCtlRoleTypeList,
                        UINT listId = pm::gridcells::kListRoleTypeList);
  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  // The names of the role groups in a style's array, in the sorted order of
  // the role groups; FALSE without a current model or role dictionary.
  static BOOL DisplayText(const CGXStyle& style, std::string& text);

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
};

class XVCGXRRGAssociationListCtrl : public XVCheckListCell {
 public:
  XVCGXRRGAssociationListCtrl(CGXGridCore* grid,
                              pm::gridcells::CellKind id = pm::gridcells::kCtlRoleAssociationList,
                              UINT listId = NumberOf(pm::gridcells::kCtlRoleAssociationList));
  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  // "role group / role" per pair of a style's array, one per line; pairs
  // with a name missing are left out. FALSE without a current model or
  // role dictionary.
  static BOOL DisplayText(const CGXStyle& style, std::string& text);

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
};
