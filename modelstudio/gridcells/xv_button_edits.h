#pragma once
// Single-line edit cells with one small push button at their right edge:
// the base of the UDP name cells, the program-file picker "..." and the
// data-box name cell, whose button switches the cell to an arrow or an
// entity through the "Reference Object Type" dialog.
#include "modelstudio/gridcells/xv_list_combos.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
// The geometry the three cells share: the text stops 14 pixels short of
// the right edge, where the button sits inset by one pixel.
inline constexpr int kCellButtonWidth = 14;
RECT CellButtonRect(const RECT& cell);
RECT CellButtonTextRect(const RECT& text);
}  // namespace pm::gridcells

namespace pm::gridcells {
// The single-line edit cell with its button (child 0): the text and the
// preferred size leave room for the button, and the text never floats.
class EditWithButton : public CGXEditControl {
 public:
  EditWithButton(CGXGridCore* grid, pm::gridcells::CellKind id, const std::string& caption);
  CGXChild* Button() const { return GetChild(0); }

  void Init(ROWCOL row, ROWCOL col) override;
  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  SIZE AddBorders(SIZE size, const CGXStyle& style) const override;
  BOOL CanFloatCell(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
  void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) override;
};
}  // namespace pm::gridcells

// What a click on the button does is the derived cell's.
class XVCGXBaseNameWithButton : public pm::gridcells::EditWithButton {
 public:
  // The button's caption is string `captionId` (none for 0).
  XVCGXBaseNameWithButton(CGXGridCore* grid, pm::gridcells::CellKind id,
                          pm::uiresources::StringId captionId);
};

// The "..." button picks a program file whose full path becomes the text.
class CGXExplorerEdit : public pm::gridcells::EditWithButton {
 public:
  CGXExplorerEdit(CGXGridCore* grid, pm::gridcells::CellKind id);
  void OnClickedButton(CGXChild* child) override;
};

class XVCGXDataBoxName : public CGXExplorerEdit, public XVBaseDataBox {
 public:
  XVCGXDataBoxName(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlDataBoxName);
  void OnClickedButton(CGXChild* child) override;
  // The help base of a dictionary view type: 38000 referents (5), 37000
  // external references (6), 35000 data stores (7), else 0.
  static DWORD HelpBaseOfView(int viewType);
};
