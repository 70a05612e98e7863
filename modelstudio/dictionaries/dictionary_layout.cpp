// The dictionary grid's layout commands: the context menu of a cell or a
// column header, showing a hidden column, moving columns, sorting by a
// column header, and printing the grid.
#include <QPrinter>
#include <memory>
#include <string>

#include "modelstudio/dictionaries/customize_dictionary_dialog.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/gridcells/xv_button_edits.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/printinfo.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_gridhandleview.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::dictionaries {
namespace {

constexpr UINT kContextMenu = 25106;
constexpr CommandId kCut = kCmdDictionaryEditCut, kCopy = kCmdDictionaryEditCopy,
                    kPaste = kCmdDictionaryEditPaste, kDeleteRow = kCmdDictionaryDeleteRow,
                    kGoToEmptyRow = kCmdDictionaryGoToEmptyRow,
                    kShowColumns = kCmdDictionaryShowColumns,
                    kHideColumn = kCmdDictionaryHideColumn, kZoomOut = kCmdDictionaryZoomOut,
                    kRun = kCmdDictionaryRun;
// The menu command of hidden column n is this base plus n, so column 7 gets 45007, and ShowColumn
// subtracts the base to get the number back.
constexpr UINT kShowColumnBase = 45000;
constexpr UINT kMfSeparator = MF_SEPARATOR, kMfPopup = MF_POPUP;

// The grid's sort type of a column's sort kind.
int SortTypeOf(BYTE sortKind) {
  // The default also takes kind 0, but SortByColumn turns that kind away before it asks for a
  // type.
  switch (sortKind) {
    case 1:
      return 1;
    case 2:
      return 0;
    case 3:
      return 2;
    default:
      return 3;
  }
}

}  // namespace
}  // namespace pm::dictionaries

using namespace pm::dictionaries;

// When SetCurrentCell refuses the move, no menu opens, yet the click still counts as handled.
BOOL CDictionaryCore::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT, POINT) {
  // A header cell cannot be current; a data cell becomes it first.
  if (row == 0 || SetCurrentCell(row, col, GX_SMART)) ShowContextMenu(row, col);
  return TRUE;
}

// Returns FALSE when there is nothing to show, and does so before the caller's menu is touched. On
// TRUE that menu holds one popup at position 0, which is where ShowContextMenu looks for it.
BOOL CDictionaryCore::BuildContextMenu(ROWCOL row, ROWCOL col, CMenu& menu) {
  CMenu resource;
  if (!resource.LoadMenu(kContextMenu)) return FALSE;
  CMenu* popup = resource.GetSubMenu(0);
  if (!popup) return FALSE;
  if (row == 0) {
    // The row header column and the name column have no header menu.
    if (col <= 1) return FALSE;
    for (const CommandId id : {kCut, kCopy, kPaste, kDeleteRow, kGoToEmptyRow})
      popup->DeleteMenu(NumberOf(id), MF_BYCOMMAND);
    CMenu hidden;
    hidden.CreatePopupMenu();
    bool any = false, udpSeen = false, plainSeen = false;
    // Here n is the 1-based column number, so the description sits at n - 1. MoveCols keeps this
    // list in step with the grid, which lets ShowColumn use the same number for both.
    for (int n = 1; n <= m_columns.GetCount(); ++n) {
      const CXVColumnDescription* d = m_columns.At(n - 1);
      if (!d || !d->IsHidden()) continue;
      if (d->IsUdpColumn()) {
        // One separator at most: it goes before the first hidden UDP column, and only if a plain
        // column is already listed. Plain, UDP, UDP gives one line; a list that starts with UDP
        // gets none.
        if (plainSeen && !udpSeen) hidden.AppendMenu(kMfSeparator);
        udpSeen = true;
      } else {
        plainSeen = true;
      }
      hidden.AppendMenu(MF_STRING, kShowColumnBase + static_cast<UINT>(n), d->GetTitle().c_str());
      any = true;
    }
    // With no hidden column the submenu is left out rather than shown empty.
    if (any) {
      const HMENU handle = hidden.GetSafeHmenu();
      popup->AppendMenu(kMfPopup, reinterpret_cast<UINT_PTR>(handle),
                        MsgText(pm::uiresources::PromptOf(kShowColumns)).c_str());
    }
  } else {
    CGXControl* control = GetControl(row, col);
    if (dynamic_cast<XVCGXMultiLineEditControl*>(control) ||
        dynamic_cast<XVCGXDataBoxName*>(control)) {
      popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, NumberOf(kZoomOut),
                        MsgText(pm::uiresources::PromptOf(kZoomOut)).c_str());
      popup->InsertMenu(1, MF_BYPOSITION | kMfSeparator);
    } else if (dynamic_cast<XVCGXCommandEdit*>(control)) {
      popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, NumberOf(kRun),
                        MsgText(pm::uiresources::PromptOf(kRun)).c_str());
      popup->InsertMenu(1, MF_BYPOSITION | kMfSeparator);
    }
    // Hiding is a command for a header only, so a data cell's menu drops it.
    popup->DeleteMenu(NumberOf(kHideColumn), MF_BYCOMMAND);
    if (const CDictionaryRecord* record = GetRowRecord(row)) {
      if (record->GetState() == CDictionaryRecord::kEmpty) {
        popup->DeleteMenu(NumberOf(kDeleteRow), MF_BYCOMMAND);
        popup->DeleteMenu(NumberOf(kGoToEmptyRow), MF_BYCOMMAND);
      } else {
        // The separator finds its place through the Delete Row command, so it has to go in before
        // that command may be removed below.
        popup->InsertMenu(NumberOf(kDeleteRow), MF_BYCOMMAND | kMfSeparator);
        XVBaseWrapper* wrapper = GetWrapper();
        if (!wrapper) return FALSE;
        auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper);
        auto* modify = dynamic_cast<XVBaseModifyObjectProp*>(wrapper);
        // A new record keeps Delete Row without being asked about. For others the wrapper is first
        // pointed at the record's object, and the command goes only if that succeeds and CanDelete
        // then says no.
        if (record->GetState() != CDictionaryRecord::kNew && id && modify &&
            id->SetObjectId(static_cast<int>(record->GetId())) && !modify->CanDelete())
          popup->DeleteMenu(NumberOf(kDeleteRow), MF_BYCOMMAND);
      }
    }
  }
  // The popup becomes the caller's menu.
  const HMENU handle = popup->GetSafeHmenu();
  // RemoveMenu detaches the popup without destroying it, so it outlives the local resource menu.
  // The handle is read beforehand because the position no longer leads to it afterwards.
  resource.RemoveMenu(0, MF_BYPOSITION);
  menu.DestroyMenu();
  menu.CreatePopupMenu();
  menu.AppendMenu(kMfPopup, reinterpret_cast<UINT_PTR>(handle), "Dictionary");
  return TRUE;
}

void CDictionaryCore::ShowContextMenu(ROWCOL row, ROWCOL col) {
  // Remembered for ShowColumn, which runs later from the chosen command and places the shown
  // column beside this one.
  m_nMenuCol = col;
  CMenu menu;
  if (!BuildContextMenu(row, col, menu) || !m_pView || !m_pView->GetSafeHwnd()) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The menu opens centred on the cell; on the view's centre when the cell
  // is not shown.
  RECT box{};
  m_pView->GetWindowRect(&box);
  QPoint at((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  auto* handle = dynamic_cast<CGXGridHandleView*>(m_pView);
  if (pm::platform::ui::GridView* grid = handle ? handle->GetGridWidget() : nullptr) {
    const RECT cell = grid->CellRect(row, col);
    // An empty rectangle means the cell is not visible, and the view's centre stays in use.
    if (cell.right > cell.left && cell.bottom > cell.top)
      at = grid->mapToGlobal(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), m_pView);
}

void CDictionaryCore::ShowColumn(UINT command) {
  // A command below the base wraps round to a huge unsigned number, which the column count check
  // then rejects.
  const ROWCOL n = command - kShowColumnBase;
  CXVColumnDescription* d = GetColumnDescription(n);
  if (n > GetColCount() || !d || n <= 1) return;
  ROWCOL r = 0, c = m_nMenuCol;
  // Without a menu column the current cell's column serves as the target; if that is 0 too,
  // nothing happens.
  if (c == 0) GetCurrentCell(&r, &c);
  if (c == 0) return;
  // Taking out a column left of the target shifts the target down by one. With n = 3 and c = 6,
  // column 3 goes to 5 and the clicked column is again 6; with n = 8 and c = 4 it goes to 4 and
  // the clicked one becomes 5. Either way the shown column lands just left of it.
  if (n < c) --c;
  // The move comes first, so a refused move leaves the column hidden and its description
  // unchanged.
  if (!MoveCols(n, n, c)) return;
  d->SetHidden(0);
  HideCols(c, c, FALSE);
  Redraw();
}

// Moves a single column: the end of the range is ignored. The description list and the grid must
// change together, or column numbers would no longer match their descriptions.
BOOL CDictionaryCore::MoveCols(ROWCOL from, ROWCOL, ROWCOL dest, UINT flags, int cmdType) {
  CXVColumnDescription* d = GetColumnDescription(from);
  if (!d) return FALSE;
  if (dest < 2) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrCannotMadeFirstColumn), MB_OK);
    return FALSE;
  }
  // Every rule of the grid takes column 1 for the name column.
  if (from < 2 || !d->IsMovable()) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrColumnCannotMoved), MB_OK);
    return FALSE;
  }
  if (!m_columns.Move(static_cast<int>(from), static_cast<int>(dest))) return FALSE;
  const BOOL moved = CXVBaseGridCore::MoveCols(from, from, dest, flags, cmdType);
  if (!moved) {
    // The grid refused, so the list is put back by the reverse move: 3 to 6 is undone by 6 to 3.
    m_columns.Move(static_cast<int>(dest), static_cast<int>(from));
    return FALSE;
  }
  m_bClean = 0;
  ResetUndo();
  return moved;
}

// Rows keep their order; the request is reported as done without reaching the base class.
BOOL CDictionaryCore::MoveRows(ROWCOL, ROWCOL, ROWCOL) { return TRUE; }

BOOL CDictionaryCore::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) {
  if (row != 0) return CXVBaseGridCore::OnLButtonDblClkRowCol(row, col, flags, point);
  if (col > 0) SortByColumn(col);
  return TRUE;
}

BOOL CDictionaryCore::SortByColumn(ROWCOL col) {
  const CXVColumnDescription* d = GetColumnDescription(col);
  // Sort kind 0 marks a column that cannot be sorted. The last row never takes part, so fewer than
  // two rows leave nothing to sort.
  if (!d || d->GetSortKind() == 0 || GetRowCount() < 2) return FALSE;
  // The first sort on a column is ascending, and repeating it on the same column flips the
  // direction each time.
  const BOOL ascending = GetLastSortedCol() == col && WasLastSortAscending() ? FALSE : TRUE;
  const BOOL locked = IsLockReadOnly();
  // The read-only lock is lifted for loading and sorting, and every exit from here on must restore
  // the caller's setting.
  SetLockReadOnly(FALSE);
  if (col > 1) {
    // Rows never painted sort by their values too.
    auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
    if (!id) {
      SetLockReadOnly(locked);
      return FALSE;
    }
    const ROWCOL previous = m_nTargetRow;
    for (ROWCOL r = 1; r < GetRowCount(); ++r) LoadRowOnDemand(r, false);
    m_nTargetRow = previous;
  }
  // The last row stays at the bottom: with 10 rows, only 1 to 9 are sorted.
  const BOOL sorted = SortRows(1, GetRowCount() - 1, col, ascending, SortTypeOf(d->GetSortKind()));
  SetLockReadOnly(locked);
  Redraw();
  return sorted;
}

// Replaces the key only for column 1, with sort kind 1 and a multi-line control; otherwise the key
// stays as the caller passed it.
void CDictionaryCore::GetSortKey(ROWCOL row, ROWCOL col, const CGXStyle& style,
                                 std::string& key) const {
  const CXVColumnDescription* d = GetColumnDescription(col);
  if (col != 1 || !d || d->GetSortKind() != 1 ||
      !dynamic_cast<XVCGXMultiLineEditControl*>(GetControl(row, col)))
    return;
  std::string flat;
  for (char c : style.GetValue()) {
    // Line breaks and tabs count as blanks, and a run of blanks shrinks to one, so "Order\r\n
    // Date" sorts as "Order Date". A leading run also leaves one blank.
    const char blank = c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' ? ' ' : c;
    if (blank == ' ' && !flat.empty() && flat.back() == ' ') continue;
    flat += blank;
  }
  key = flat;
}

BOOL CDictionaryCore::Customize() {
  const pm::platform::HelpId help = g_helpid;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_CUSTOMIZE_DICTIONARY);
  CCustomizeDictEdDlg dialog(&m_columns, m_pView);
  const INT_PTR result = dialog.DoModal();
  g_helpid = help;
  if (result != IDOK) return TRUE;
  m_bClean = 0;
  // The dialog works on m_columns itself, so list order is now the wanted order; the positions are
  // renumbered from it for the moves below.
  for (int i = 0; i < m_columns.GetCount(); ++i)
    if (CXVColumnDescription* d = m_columns.At(i)) d->SetPosition(i + 1);
  WaitCursor wait;
  const BOOL locked = IsLockReadOnly();
  SetLockReadOnly(FALSE);
  // Each grid column goes to its description's new place (the description
  // travels with its column's header).
  const ROWCOL n = GetColCount();
  bool moved = true;
  // A move shifts the columns between its ends, so passes repeat until one moves nothing, n at
  // most. Positions 3, 1, 2 become 1, 2, 3 with the first move, and the second pass ends the loop.
  for (ROWCOL start = 1; start <= n && moved; ++start) {
    moved = false;
    for (ROWCOL c = start; c <= n; ++c) {
      const CXVColumnDescription* d = GetColumnDescription(c);
      const int p = d ? d->GetPosition() : 0;
      if (p == 0 || static_cast<ROWCOL>(p) == c) continue;
      // The base class is called directly because the override would also reorder m_columns, which
      // already has its final order.
      if (CXVBaseGridCore::MoveCols(c, c, static_cast<ROWCOL>(p))) moved = true;
    }
  }
  // Hiding goes by grid column number, so it waits until the columns are in place.
  for (ROWCOL c = 1; c <= n; ++c)
    if (const CXVColumnDescription* d = GetColumnDescription(c))
      HideCols(c, c, d->IsHidden() ? TRUE : FALSE);
  if (GetRowCount() > 0)
    SetRowHeights(1, GetRowCount(), m_columns.GetRowHeight() * (LineHeight() + 2));
  SetLockReadOnly(locked);
  ResetUndo();
  Redraw();
  return TRUE;
}

BOOL CDictionaryCore::Print() {
  CWinApp* app = AfxGetApp();
  pm::platform::ui::PrinterSettings settings =
      app ? app->m_printerSettings : pm::platform::ui::PrinterSettings{};
  // Declared outside the dialog call so that the printer lives until the function returns, after
  // the device context is deleted.
  std::unique_ptr<QPrinter> printer;
  HDC dc = nullptr;
  const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  if (!pm::platform::ui::PrintSetupDialog(owner, settings, &printer, &dc) || !dc) return TRUE;
  CPrintInfo info;  // not for a document object, no flags, page offset 0
  // A printer draws only inside a document and a page.
  DOCINFO doc{};
  const auto* view = dynamic_cast<const CView*>(m_pView);
  const std::string title =
      view && view->GetDocument() ? view->GetDocument()->GetTitle() : std::string("Dictionary");
  doc.lpszDocName = title.c_str();
  // StartDoc gives a positive job number on success; without one, the page and document calls are
  // skipped.
  const bool job = StartDoc(dc, &doc) > 0;
  OnGridBeginPrinting(dc, &info);
  if (job) StartPage(dc);
  OnGridPrint(dc, &info);
  if (job) EndPage(dc);
  OnGridEndPrinting(dc, &info);
  if (job) EndDoc(dc);
  DeleteDC(dc);
  return TRUE;
}

// A trailing empty row is not printed: 10 rows with an empty last one give 9. With no rows the
// record is never looked up and the result is 0.
ROWCOL CDictionaryCore::GetPrintRowCount() const {
  const ROWCOL rows = GetRowCount();
  const CDictionaryRecord* last = rows > 0 ? GetRowRecord(rows) : nullptr;
  return last && last->GetState() == CDictionaryRecord::kEmpty ? rows - 1 : rows;
}
