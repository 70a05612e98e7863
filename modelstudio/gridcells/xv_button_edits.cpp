/*
 * Puts a small push button inside single-line edit cells and decides what a click on it does. The
 * edit base places the button and takes its width off the text and onto the preferred size. In the
 * program picker a click passes the grid's start of editing and the read-only check of the
 * composed style before a file dialog supplies the new text. The data-box cell keeps that layout
 * but sends its button to the reference kind dialog, with the global help id exchanged while the
 * dialog runs.
 */
#include "modelstudio/gridcells/xv_button_edits.h"

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {

RECT CellButtonRect(const RECT& cell) {
  RECT r{cell.right - kCellButtonWidth - 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  // A cell narrower than the button shrinks the button instead of letting it spill over the
  // neighbour: a cell from 0 to 10 first gives left -5 and right 9, then left 0 and right 9.
  if (r.left < cell.left) r.left = cell.left;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT CellButtonTextRect(const RECT& text) {
  RECT r = text;
  r.right -= kCellButtonWidth;
  if (r.right < r.left) r.right = r.left;
  return r;
}

namespace {

std::string Caption(pm::uiresources::StringId id) {
  if (id == pm::uiresources::StringId{}) return std::string();
  const char* text = LoadMsgStr(id);
  // A null result must not reach std::string, which cannot be built from a null pointer.
  return text ? text : "";
}

}  // namespace

// --- the edit cell with a button ---

EditWithButton::EditWithButton(CGXGridCore* grid, pm::gridcells::CellKind id,
                               const std::string& caption)
    : CGXEditControl(grid, NumberOf(id)) {
  // Button() returns child 0, so this has to stay the first child added.
  AddChild(std::make_unique<CGXButton>(this, caption));
}

void EditWithButton::Init(ROWCOL row, ROWCOL col) {
  CGXEditControl::Init(row, col);
  // The button's old place is repainted for the cell the control moves to.
  if (!Grid() || !Grid()->GridWnd()) return;
  const RECT r = Button()->GetRect();
  Grid()->GridWnd()->InvalidateRect(&r);
}

RECT EditWithButton::GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col,
                                 const CGXStyle* style) const {
  return CellButtonTextRect(CGXEditControl::GetTextRect(cell, row, col, style));
}

SIZE EditWithButton::AddBorders(SIZE size, const CGXStyle& style) const {
  size = CGXEditControl::AddBorders(size, style);
  size.cx += kCellButtonWidth;
  return size;
}

BOOL EditWithButton::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle&) const { return FALSE; }

void EditWithButton::OnInitChildren(ROWCOL, ROWCOL, const RECT& rect) {
  Button()->SetRect(CellButtonRect(rect));
}

}  // namespace pm::gridcells

using namespace pm::gridcells;

XVCGXBaseNameWithButton::XVCGXBaseNameWithButton(CGXGridCore* grid, pm::gridcells::CellKind id,
                                                 pm::uiresources::StringId captionId)
    : EditWithButton(grid, id, Caption(captionId)) {}

CGXExplorerEdit::CGXExplorerEdit(CGXGridCore* grid, pm::gridcells::CellKind id)
    : EditWithButton(grid, id, Caption(pm::uiresources::kStrEllipsis2)) {}

void CGXExplorerEdit::OnClickedButton(CGXChild* child) {
  if (child != Button() || !Grid()) {
    EditWithButton::OnClickedButton(child);
    return;
  }
  // Starting the edit is the grid's leave to edit this cell.
  if (!IsActive() && !OnStartEditing()) return;
  const std::string text = GetCurrentText();
  CGXStyle style;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
  // A read-only cell skips the dialog but still reaches the base's click handling below, as does a
  // cancelled dialog.
  if (!style.GetReadOnly()) {
    // The dialog is handed a bare pointer to the current text, so the text is held in a local that
    // outlives it.
    CXVBaseFileDialog dialog(FALSE, TRUE, nullptr, text.c_str(),
                             OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                             LoadMsgStr(pm::uiresources::kStrProgramsExePifCom), nullptr);
    if (dialog.DoModal() == IDOK) {
      // The edit may have ended while the modal dialog was up, so it is started again before the
      // text is replaced.
      if (!IsActive()) OnStartEditing();
      SetCurrentText(dialog.GetPathName());
      OnModifyCell();
      SetSel(0, -1);
    }
  }
  EditWithButton::OnClickedButton(child);
}

// --- XVCGXDataBoxName ---

XVCGXDataBoxName::XVCGXDataBoxName(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXExplorerEdit(grid, id) {}

DWORD XVCGXDataBoxName::HelpBaseOfView(int viewType) {
  switch (viewType) {
    case 5:
      return 38000;
    case 6:
      return 37000;
    case 7:
      return 35000;
    default:
      return 0;
  }
}

void XVCGXDataBoxName::OnClickedButton(CGXChild* child) {
  // Passing this cell's own click to the picker base would open the file dialog, so only other
  // clicks go there.
  if (child != Button() || !Grid()) {
    CGXExplorerEdit::OnClickedButton(child);
    return;
  }
  const int kind = DictionaryKindOf(Grid());
  if (IsInit()) {
    // The help id is global, so it is exchanged just for the modal dialog and put back afterwards.
    // View type 6 gives kHelpCellButtonOffset + 37000; a type without a base leaves the bare
    // offset.
    const pm::platform::HelpId saved = g_helpid;
    g_helpid = pm::platform::HelpIdOfNumber(pm::uiresources::kHelpCellButtonOffset +
                                            HelpBaseOfView(DictionaryViewTypeOf(Grid())));
    CGXStyle style;
    Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
    ChooseReferenceKind(Grid()->GridWnd(), kind, pm::gridcells::CellKindOf(style));
    g_helpid = saved;
  }
}
