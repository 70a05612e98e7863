/*
 * Moves role choices between an activity and a two-column grid. SetUpRoleColumns empties the grid
 * and must run before FillRoleGrid, which appends its rows to those already there. The ids travel
 * in the cell attributes, group in column 0 and role in column 1, and StoreRoleGrid reads those
 * back and ignores the cell texts.
 */
#include "modelstudio/diagramkinds/core/wrappers/role_assignment.h"

#include <vector>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "platform/core/resources.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramkinds {

void SetUpRoleColumns(RoleGrid& grid, int share) {
  grid.SetRowCount(0);
  grid.SetColCount(1);
  grid.SetCell(0, 0, kRoleHeaderControl, LoadMsgStr(kStrRoleGroup2), -1);
  grid.SetCell(0, 1, kRoleHeaderControl, LoadMsgStr(kStrRole), -1);
  const int width = grid.GetClientWidth();
  // Both widths use the same truncated product, so together they stay one below the client width:
  // 500 with a share of 400 gives 199 and 300.
  grid.SetColWidth(0, width * share / 1000 - 1);
  grid.SetColWidth(1, width - width * share / 1000);
}

void FillRoleGrid(RoleGrid& grid, XVBaseWrapper* wrapper) {
  sModel* model = wrapper ? wrapper->GetBaseModel() : nullptr;
  CRDRoleDictionary* dict = model ? model->role_dict : nullptr;
  auto* activity = dynamic_cast<XVBaseActivityWrapper*>(wrapper);
  if (!dict || !activity || !dynamic_cast<XVObjectRoleListProp*>(wrapper) ||
      !dict->GetRoleTypeList()) {
    return;
  }
  RoleTypeDictionaryListIter groups(dict->GetRoleTypeList());
  groups.Reset();
  while (++groups) {
    const int row = grid.GetRowCount() + 1;
    grid.SetRowCount(row);
    const long group = static_cast<long>(groups.GetTag());
    grid.SetCell(row, 0, kRoleHeaderControl, groups.GetCurrent(), group);
    long association = -1, role = -1;
    if (FindActRrgassoc(model, activity->GetActivityId(), group, &association, &role) < 0) {
      // A failed search must not leave a role id behind, since a value of 0 or more would be
      // looked up and shown as held.
      role = -1;
    }
    std::string name;
    if (role >= 0 && dict->GetRoleList()) dict->GetRoleList()->GetNameFromId(role, name);
    grid.SetCell(row, 1, kRoleComboControl, name, role);
  }
}

BOOL StoreRoleGrid(RoleGrid& grid, XVBaseWrapper* wrapper) {
  sModel* model = wrapper ? wrapper->GetBaseModel() : nullptr;
  CRDRoleDictionary* dict = model ? model->role_dict : nullptr;
  if (!dict) return FALSE;
  std::vector<int> associations;
  // Row 0 is the header and is not part of the row count, so the role rows run from 1 up to and
  // including GetRowCount().
  for (int row = 1; row <= grid.GetRowCount(); ++row) {
    const long group = grid.GetCellAttribute(row, 0);
    const long role = grid.GetCellAttribute(row, 1);
    // A group without a chosen role carries -1 and adds nothing. If all rows are like that, the
    // empty list is still passed to SetRoleList.
    if (group < 0 || role < 0 || !dict->GetAssociationList()) continue;
    const long id = dict->GetAssociationList()->FindAssociation(role, group, -1);
    if (id >= 0) associations.push_back(static_cast<int>(id));
  }
  auto* roles = dynamic_cast<XVObjectRoleListProp*>(wrapper);
  if (!roles || !roles->SetRoleList(associations)) return FALSE;
  // A box on a role-lane page lies in the lane of its activity's role: a
  // given or cleared role moves it there now, which no reopen would do.
  refresh_swimlane_pages(model);
  return TRUE;
}

}  // namespace pm::diagramkinds
