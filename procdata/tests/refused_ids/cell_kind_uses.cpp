// Compiled by refused_ids.cmake once as it stands, where every grid cell is
// made, compared and given to the grid core by its control kind, and once
// for each PM_REFUSED case, where a bare number or a string or help id is
// handed where a kind is taken, or a kind is taken as a number: each such
// build must fail.
#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::gridcells;
using namespace pm::uiresources;

bool UseCellKinds(CGXGridCore* grid, CGXStyle& style) {
  bool seen = false;
#if !defined(PM_REFUSED)
  XVCGXEditControl edit(grid, kCtlEdit);
  XVCGXStatusCombo status(grid);
  style.SetControl(NumberOf(kCtlDataBoxName));
  seen = CellKindOf(style) == kCtlDataBoxName;
  seen = seen || XVBaseDataBox::CommandOfKind(kCtlDataBoxArrow) != CommandId{};
  seen = seen || CellKindOfNumber(style.GetControl()) != kCtlEdit;
  switch (CellKindOf(style)) {
    case kCtlCheckBox:
      seen = true;
      break;
    default:
      break;
  }
#elif PM_REFUSED == 1
  XVCGXEditControl edit(grid, 14314);  // a bare number as a cell's kind
#elif PM_REFUSED == 2
  XVCGXEditControl edit(grid, kStrNoModelActive);  // a string id as a cell's kind
#elif PM_REFUSED == 3
  XVCGXStatusCombo status(grid, kHelpAbout);  // a help context as a cell's kind
#elif PM_REFUSED == 4
  seen = XVBaseDataBox::CommandOfKind(14268) != CommandId{};  // a bare number as a kind
#elif PM_REFUSED == 5
  seen = XVBaseDataBox::CommandOfKind(style.GetControl()) !=
         CommandId{};  // a style's number, unconverted
#elif PM_REFUSED == 6
  seen = CellKindOf(style) == 14267;  // compared with a bare number
#elif PM_REFUSED == 7
  switch (CellKindOf(style)) {
    case 14318:  // a bare number as a case of a switch over a kind
      seen = true;
      break;
    default:
      break;
  }
#elif PM_REFUSED == 8
  const WORD number = kCtlEdit;  // a kind taken as a number
  seen = number != 0;
#elif PM_REFUSED == 9
  style.SetControl(kCtlDataBoxName);  // a kind handed to the grid core without NumberOf
#endif
  return seen;
}
