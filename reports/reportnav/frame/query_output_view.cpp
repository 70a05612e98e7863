/*
 * Ties the heading bar and the result list to one report. A layout runs in three steps:
 * PrepareLayout checks the report and clears both children, a layout function fills the bar's
 * layout, and FinishLayout places the children, marks the report as laid out and fills the list.
 * Heading messages reach WindowProc with positions in the displayed order, while the column menu
 * works with the report's own column numbers. The column of an open menu waits in m_menuColumn
 * until its command arrives.
 */
#include "reports/reportnav/frame/query_output_view.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav::frame {

namespace {
// One slot that is set, read and cleared through this reference. It does not own the view.
CQueryOutputView*& ShownView() {
  static CQueryOutputView* view = nullptr;
  return view;
}

// A gap of zero or less in the graphics settings falls back to 3, so the layout code gets a
// positive gap.
int Gap() { return report::Graphics().gap > 0 ? report::Graphics().gap : 3; }

// A memory context with the font selected, for measuring.
struct MeasureDC {
  explicit MeasureDC(HFONT font) : dc(CreateCompatibleDC(nullptr)) {
    old = SelectObject(
        dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  }
  ~MeasureDC() {
    // The old object goes back first, so that the font is no longer selected when the context is
    // deleted. The font itself is not deleted here.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  HDC dc;
  HGDIOBJ old;
};
}  // namespace

CQueryOutputView::CQueryOutputView()
    : m_bar(TRUE, TRUE, &CQueryOutputView::OnHeadingResized, this) {}

CQueryOutputView::~CQueryOutputView() {
  // Clears the slot only if it still names this view; a view shown later must stay registered when
  // an older one goes.
  if (ShownView() == this) ShownView() = nullptr;
}

// The context is the `this` that the constructor gave the bar.
void CQueryOutputView::OnHeadingResized(int position, int width, void* context) {
  auto* view = static_cast<CQueryOutputView*>(context);
  CReport* r = view->m_pReport;
  // With four columns, only positions 0 to 3 pass; the position is used as an index below.
  if (r == nullptr || position < 0 || static_cast<size_t>(position) >= r->ColumnsInOrder().size())
    return;
  r->SetColumnWidth(static_cast<LONG>(r->ColumnAtPosition(static_cast<DWORD>(position))), width);
  view->m_list.Invalidate(FALSE);
}

BOOL CQueryOutputView::Create(CWnd* parent) {
  // Under Qt's rules a parent widget owns the new one; without a parent it is a top-level widget.
  if (!Attach(new QWidget(parent != nullptr ? parent->GetWidget() : nullptr))) return FALSE;
  CreateChildWindows();
  return TRUE;
}

// ResetView comes last because it writes to both child windows.
void CQueryOutputView::CreateChildWindows() {
  m_bar.Create("OutputHeading", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 0, 0}, this,
               IDC_OUTPUT_HEADING);
  m_bar.SetLayoutParent(this);
  m_bar.SetHeadingsPressable(TRUE);
  m_list.Create(this, IDC_OUTPUT_LIST);
  m_list.SetHeadingBar(&m_bar);
  m_list.GetWidget()->show();
  m_menuColumn = -1;
  ResetView();
}

// The view and the list each hold the pointer, so change it here to keep them in agreement. The
// view does not delete the report.
void CQueryOutputView::SetReport(CReport* report) {
  m_pReport = report;
  m_list.SetReport(report);
}

void CQueryOutputView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size can arrive between Attach and CreateChildWindows, when there is no bar to lay out yet.
  if (m_bar.GetSafeHwnd() == nullptr) return;
  m_bar.RecalcLayout(this);
  const int h = m_bar.CalcHeight(FALSE);
  // The list reaches one pixel past the left and bottom edges. With cx 400, cy 300 and a bar of 40
  // it spans -1 to 400 across and 40 to 301 down.
  m_list.MoveWindow(-1, h, cx + 1, cy + 1 - h);
}

void CQueryOutputView::ResetView() {
  m_list.ResetList();
  m_bar.RemoveAllColumns();
  // This replaces any caption, so a caller that wants to keep one must read it beforehand.
  m_bar.SetTitle(LoadBrowserString(kStrResultSet).c_str());
  m_bar.Invalidate(TRUE);
}

void CQueryOutputView::OnReportChanged() {
  if (m_pReport != nullptr) {
    m_list.EndEdit();
    // The top line is remembered as the report's current row, and this must happen before
    // ResetView empties the list.
    if (m_list.GetCount() > 0) m_pReport->SetCurrentRow(m_list.GetLineId(m_list.GetTopIndex()));
  }
  ResetView();
}

// The refusals come before any change, so a FALSE leaves the view as it was.
BOOL CQueryOutputView::PrepareLayout() {
  if (m_pReport == nullptr || m_pReport->RowSet() == nullptr) return FALSE;
  const HRTM segments = m_pReport->RowSet()->SegmentsTable();
  // A row count equal to the limit still passes, and a missing segments table is not counted at
  // all.
  if (segments != 0 && rtm_get_nrows(segments) > DisplayLineLimit()) return FALSE;
  // A new layout of the same report (after Hide, Collapse, a sort ...) keeps
  // the report's caption that the frame gave the heading bar.
  std::string title;
  const bool hadTitle = m_bar.GetTitle(title) != FALSE;
  ResetView();
  if (hadTitle) m_bar.SetTitle(title.c_str());
  return TRUE;
}

void CQueryOutputView::ApplyColumnHeadings() {
  // The qualifier is needed, since the plain name would find this member function. FinishLayout is
  // not called, so the list stays empty after this.
  if (PrepareLayout()) frame::ApplyColumnHeadings(m_pReport);
}

BOOL CQueryOutputView::LayoutColumns() {
  if (!PrepareLayout()) return FALSE;
  MeasureDC normal(report::Graphics().normal);
  MeasureDC bold(report::Graphics().bold);
  RECT client{};
  GetClientRect(&client);
  if (!frame::LayoutColumns(m_pReport, m_bar.MutableLayout(), normal.dc, bold.dc, client.right,
                            Gap())) {
    // Drops whatever a failed layout left in the bar; the report is not marked as laid out on this
    // path.
    ResetView();
    return FALSE;
  }
  FinishLayout();
  return TRUE;
}

// A report that is already laid out only has its headings set again, without the client width or
// the bold font. Otherwise the full LayoutColumns runs.
BOOL CQueryOutputView::RefreshColumns() {
  if (m_pReport == nullptr) return FALSE;
  if (!m_pReport->IsLaidOut()) return LayoutColumns();
  if (!PrepareLayout()) return FALSE;
  MeasureDC normal(report::Graphics().normal);
  frame::SetHeadings(m_pReport, m_bar.MutableLayout(), normal.dc, Gap());
  FinishLayout();
  return TRUE;
}

// Needs a report; callers get here only after PrepareLayout has succeeded.
void CQueryOutputView::FinishLayout() {
  RECT client{};
  GetClientRect(&client);
  // The view's own size has not changed, so no resize would come by itself. The direct call fits
  // the list under the bar's new height.
  OnSize(0, client.right, client.bottom);
  m_pReport->SetLaidOut(TRUE);
  m_bar.Invalidate(TRUE);
  m_list.FillList();
  if (QWidget* w = m_list.GetWidget()) w->setFocus();
}

// Shifts the headings to make room for the find marks, or back to 0 when there are none.
void CQueryOutputView::UpdateFindMargin() {
  m_bar.SetFirstColumnOffset(
      m_pReport != nullptr && m_pReport->ShowsFindMarks() ? report::FindMarkColumnWidth() : 0);
}

LRESULT CQueryOutputView::OnSortClick(WPARAM position, LPARAM) {
  if (m_pReport == nullptr) return 0;
  if (ToggleSortAt(m_pReport, static_cast<int>(position))) {
    // A sort that leaves the layout valid needs only a repaint of the list.
    if (SortNeedsRelayout(m_pReport))
      RefreshColumns();
    else
      m_list.Invalidate(FALSE);
  }
  return 0;
}

LRESULT CQueryOutputView::OnColumnMoved(WPARAM from, LPARAM boundary) {
  if (MoveColumn(m_pReport, static_cast<int>(from), static_cast<int>(boundary))) RefreshColumns();
  return 0;
}

LRESULT CQueryOutputView::OnHeadingContextMenu(WPARAM position, LPARAM point) {
  if (m_pReport == nullptr || position >= m_pReport->ColumnsInOrder().size()) return 0;
  // Stored before the menu is shown, because CommandState and OnColumnCommand both work on this
  // column.
  m_menuColumn = static_cast<LONG>(m_pReport->ColumnAtPosition(static_cast<DWORD>(position)));
  std::vector<report::CReport::MenuItem> items;
  if (!m_pReport->BuildColumnMenu(m_menuColumn, items)) return 0;
  CMenu menu;
  menu.CreatePopupMenu();
  for (const report::CReport::MenuItem& item : items) {
    UINT flags = MF_STRING;
    // Replaces MF_STRING instead of adding to it: kNoCommand marks a separator.
    if (item.command == kNoCommand) flags = MF_SEPARATOR;
    if (item.checked) flags |= MF_CHECKED;
    if (item.disabled) flags |= MF_GRAYED;
    menu.AppendMenu(flags, NumberOf(item.command), item.text.c_str());
  }
  // Each half goes through short to keep its sign: 0xFFFB becomes -5, not 65531, for a point left
  // of or above the bar's origin.
  POINT at{static_cast<short>(LOWORD(static_cast<DWORD>(point))),
           static_cast<short>(HIWORD(static_cast<DWORD>(point)))};
  m_bar.ClientToScreen(&at);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
  return 0;
}

ColumnCommandState CQueryOutputView::CommandState(CommandId command) const {
  return GetColumnCommandState(m_pReport, m_menuColumn, command);
}

BOOL CQueryOutputView::OnColumnCommand(CommandId command) {
  const LONG c = m_menuColumn;
  // One menu choice serves one command. The column is cleared up front, so a later command without
  // a new menu column is refused.
  m_menuColumn = -1;
  if (m_pReport == nullptr || c < 0 || static_cast<DWORD>(c) >= m_pReport->GetColumnCount())
    return FALSE;
  switch (command) {
    case ID_COLUMN_HIDE:
      m_pReport->SetColumnVisible(c, FALSE);
      RefreshColumns();
      break;
    case ID_COLUMN_COLLAPSE:
      // Collapse works as a toggle: on a collapsed column it clears the find criteria and lays out
      // again.
      if (m_pReport->IsColumnCollapsed(c)) {
        m_pReport->ClearFindCriteria();
        LayoutColumns();
      } else if (m_pReport->CollapseColumn(c)) {
        LayoutColumns();
      }
      break;
    case ID_COLUMN_RENAME:
      if (m_pReport->EditColumnHeading(c, m_hWnd)) LayoutColumns();
      break;
    case ID_COLUMN_FIND: {
      // Result 1 needs a new layout, 2 only the find margin and a repaint; other results leave the
      // view alone.
      const int result = m_pReport->FindInColumn(c, m_hWnd);
      if (result == 1) {
        LayoutColumns();
      } else if (result == 2) {
        UpdateFindMargin();
        m_list.Invalidate(FALSE);
      }
      break;
    }
    case ID_COLUMN_SORT_UP:
    case ID_COLUMN_SORT_DOWN:
      if (SortCommand(m_pReport, c, command == ID_COLUMN_SORT_UP ? 1 : 2)) {
        if (SortNeedsRelayout(m_pReport))
          RefreshColumns();
        else
          m_list.Invalidate(FALSE);
      }
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

LRESULT CQueryOutputView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case controls::WM_HEADING_RBUTTONDOWN:
      return OnHeadingContextMenu(wParam, lParam);
    case controls::WM_HEADING_CLICKED:
      return OnSortClick(wParam, lParam);
    case controls::WM_HEADING_MOVED:
      return OnColumnMoved(wParam, lParam);
    case WM_COMMAND:
      // A command not handled here goes on to the base class.
      if (OnColumnCommand(CommandIdOfNumber(LOWORD(static_cast<DWORD>(wParam))))) return 0;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void ShowResultGrid(CQueryOutputView* view) { ShownView() = view; }

CQueryOutputView* ShownResultGrid() { return ShownView(); }

}  // namespace pm::reportnav::frame
