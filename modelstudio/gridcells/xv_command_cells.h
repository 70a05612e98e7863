#pragma once
// The command value cell (the "..." program picker; a double click runs the
// command) and three small cells over their kit bases: the check box, the
// plain edit and the scrolling multi-line text.
#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_button_edits.h"

namespace pm::gridcells {
inline constexpr CellKind kCtlCheckBox{14318};
inline constexpr UINT kWmContextMenu = 0x007B;
}  // namespace pm::gridcells

class XVCGXCommandEdit : public CGXExplorerEdit {
 public:
  XVCGXCommandEdit(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlCommandEdit);
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
};

class XVCGXCheckBox : public CGXCheckBox {
 public:
  explicit XVCGXCheckBox(CGXGridCore* grid);
  BOOL LButtonUp(POINT pt) override;
};

class XVCGXEditControl : public CGXEditControl {
 public:
  XVCGXEditControl(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlEdit);
};

class XVCGXMultiLineEditControl : public CGXScrollEdit {
 public:
  XVCGXMultiLineEditControl(CGXGridCore* grid,
                            pm::gridcells::CellKind id = pm::gridcells::kCtlScrollingText);
  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  // After the kit's handling, the grid's window is asked for its context
  // menu at the press in screen coordinates.
  BOOL RButtonDown(UINT flags, POINT pt) override;
};
