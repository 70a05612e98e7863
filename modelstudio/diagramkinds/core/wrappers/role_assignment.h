#pragma once
// The Roles page's grid: one row per role group of the model's role
// dictionary (in name order, case aside) with the role the object holds in
// it, and the store that turns the chosen roles back into the object's
// role association list. The grid is reached through a small interface the
// grid kit's window implements.
#include <string>

#include "platform/core/wintypes.h"

class XVBaseWrapper;

namespace pm::diagramkinds {

class RoleGrid {
 public:
  virtual ~RoleGrid() = default;
  virtual int GetRowCount() = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual void SetColCount(int cols) = 0;
  // A header cell (control 0) or a role combo cell (14341), its text and
  // user attribute 14312 (-1 none).
  virtual void SetCell(int row, int col, UINT control, const std::string& value,
                       long attribute) = 0;
  // User attribute 14312 of a cell; -1 without one.
  virtual long GetCellAttribute(int row, int col) = 0;
  virtual int GetClientWidth() = 0;
  virtual void SetColWidth(int col, int width) = 0;
};

inline constexpr UINT kRoleHeaderControl = 0, kRoleComboControl = 14341;

// The two columns: "Role Group" and "Role", column 0 getting `share`
// thousandths of the client width (less one).
void SetUpRoleColumns(RoleGrid& grid, int share);
// Appends the role group rows for the wrapper's activity; nothing without a
// model, role dictionary, role type list or an activity wrapper.
void FillRoleGrid(RoleGrid& grid, XVBaseWrapper* wrapper);
// The plain memberships of the chosen (role, role group) pairs handed to
// the wrapper's role list; FALSE without model, dictionary or interface.
BOOL StoreRoleGrid(RoleGrid& grid, XVBaseWrapper* wrapper);

}  // namespace pm::diagramkinds
