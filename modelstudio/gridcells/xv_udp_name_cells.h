#pragma once
// The name cells of the UDP value grid, whose button acts on the value of
// the same row ("^" opens the text field editor on a paragraph text, ">>"
// runs a command or the chosen command of a command list), and the UDP type
// combo of the UDP dictionary grid.
#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_button_edits.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
inline constexpr CellKind kCtlUdpTypeCombo{14304};
inline constexpr pm::uiresources::StringId kMsgBlowupCaption = pm::uiresources::kStrCaret;  // "^"
inline constexpr pm::uiresources::StringId kMsgRunCaption =
    pm::uiresources::kStrGreaterGreater;  // ">>"
// Sent to the grid's window when the type combo loses the focus.
inline constexpr UINT kMsgTypeComboLeft = 0x0400 + 5;
}  // namespace pm::gridcells

// A name cell whose button acts on row `row` (the row the cell sits in; a
// name cell in a row header is never the current cell, so the grid passes
// the row of the click).
class XVUdpNameButtonCell : public XVCGXBaseNameWithButton {
 public:
  using XVCGXBaseNameWithButton::XVCGXBaseNameWithButton;
  virtual void RunButton(ROWCOL row) = 0;
  void OnClickedButton(CGXChild* child) override;

 protected:
  // Runs a command text with a launcher owned by the grid window; a failure
  // is reported by the launcher.
  void Launch(const std::string& command) const;
};

class XVCGXTextWithSpellCheckUdpName : public XVUdpNameButtonCell {
 public:
  XVCGXTextWithSpellCheckUdpName(CGXGridCore* grid,
                                 pm::gridcells::CellKind id = pm::gridcells::kCtlNameWithBlowup);
  void RunButton(ROWCOL row) override;
};

class XVCommandUdpNameControl : public XVUdpNameButtonCell {
 public:
  XVCommandUdpNameControl(CGXGridCore* grid,
                          pm::gridcells::CellKind id = pm::gridcells::kCtlCommandUdpName);
  void RunButton(ROWCOL row) override;
};

class XVCmdSetUdpNameControl : public XVUdpNameButtonCell {
 public:
  XVCmdSetUdpNameControl(CGXGridCore* grid,
                         pm::gridcells::CellKind id = pm::gridcells::kCtlCommandSetUdp);
  void RunButton(ROWCOL row) override;
};

class XVCGXUDPTypeCombo : public XVCGXStandardComboBox {
 public:
  XVCGXUDPTypeCombo(CGXGridCore* grid,
                    pm::gridcells::CellKind id = pm::gridcells::kCtlUdpTypeCombo);
  // The UDP type names (built once per cell control).
  XVBaseNameListIter* GetChoiceIterator() override;
  // The focus leaves the cell: the grid's window hears of it first.
  BOOL OnEndEditing() override;
};
