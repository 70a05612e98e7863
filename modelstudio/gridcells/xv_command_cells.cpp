/*
 * Adds mouse behaviour to a few edit and check box cells. A double click on a command cell hands
 * its text to the launcher, a finished click on a check box marks the cell modified, and a right
 * click in multi-line text asks the grid's window for a context menu.
 */
#include "modelstudio/gridcells/xv_command_cells.h"

#include "modelstudio/gridcells/core/command_launcher.h"
#include "platform/qt/qt_window.h"

using namespace pm::gridcells;

XVCGXCommandEdit::XVCGXCommandEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXExplorerEdit(grid, id) {}

BOOL XVCGXCommandEdit::LButtonDblClk(UINT, POINT) {
  const std::string text = GetCurrentText();
  if (!text.empty()) {
    CWnd* owner = Grid() ? Grid()->GridWnd() : nullptr;
    // Without a grid the launcher gets a null owner window. An empty text never gets this far, and
    // a failed launch is reported to the user by the launcher.
    XVCommandLauncher launcher(owner ? owner->GetSafeHwnd() : nullptr);
    if (!launcher.Launch(text)) launcher.ReportError();
  }
  return TRUE;
}

XVCGXCheckBox::XVCGXCheckBox(CGXGridCore* grid) : CGXCheckBox(grid, NumberOf(kCtlCheckBox), TRUE) {}

BOOL XVCGXCheckBox::LButtonUp(POINT pt) {
  const BOOL done = CGXCheckBox::LButtonUp(pt);
  // Reported only when the base says it handled the release.
  if (done) OnModifyCell();
  return done;
}

XVCGXEditControl::XVCGXEditControl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXEditControl(grid, NumberOf(id)) {}

XVCGXMultiLineEditControl::XVCGXMultiLineEditControl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXScrollEdit(grid, NumberOf(id)) {}

RECT XVCGXMultiLineEditControl::GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col,
                                            const CGXStyle* style) const {
  RECT r = CGXScrollEdit::GetTextRect(cell, row, col, style);
  // The text wraps before the scroll bar.
  if (style && style->GetVerticalScrollBar()) r.right -= GetSystemMetrics(SM_CXVSCROLL);
  // A cell narrower than the scroll bar would otherwise end up with its right edge before its
  // left.
  if (r.right < r.left) r.right = r.left;
  return r;
}

BOOL XVCGXMultiLineEditControl::RButtonDown(UINT flags, POINT pt) {
  CGXScrollEdit::RButtonDown(flags, pt);
  CGXGridCore* grid = Grid();
  CWnd* wnd = grid ? grid->GridWnd() : nullptr;
  if (!wnd) return TRUE;
  // The cell's place in the grid window, from the first row and column.
  POINT screen = pt;
  for (ROWCOL c = 0; c < GetCol(); ++c) screen.x += grid->GetColWidth(c);
  for (ROWCOL r = 0; r < GetRow(); ++r) screen.y += grid->GetRowHeight(r);
  wnd->ClientToScreen(&screen);
  // The message carries the position in one value, x in the low word and y in the high word, and
  // the window itself as the sender.
  wnd->SendMessage(kWmContextMenu, reinterpret_cast<WPARAM>(wnd->GetSafeHwnd()),
                   MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
  return TRUE;
}
