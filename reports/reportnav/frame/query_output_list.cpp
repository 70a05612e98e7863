/*
 * Draws a report's rows as a scrolling grid and turns mouse, keyboard and timer messages into
 * selection, group toggling, drags, copying and in-place editing. FillList loads the line table
 * from the report and the heading bar's layout; painting, hit tests and rectangles then work from
 * that table and a geometry computed afresh from the top line and client size. A click goes
 * through SelectLine, which moves the selection or arms an edit; a timer then begins it, and
 * commit or cancel leads to EndEdit. The drawing context is shared by painting and hovering, so
 * its flags and links carry state from one message to the next.
 */
#include "reports/reportnav/frame/query_output_list.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/resultedit/inplace_edit.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::frame {

namespace {
// Compared with the sum of the horizontal and vertical travel, and it must be exceeded: 3 across
// and 3 down (6) starts a drag, 3 and 2 (5) does not.
constexpr int kDragDistance = 5;

// Both halves go through a signed short, so a point left of or above the client stays negative: a
// low word of 0xFFFF gives x = -1, not 65535.
POINT PointOf(LPARAM l) {
  return POINT{static_cast<short>(LOWORD(static_cast<DWORD>(l))),
               static_cast<short>(HIWORD(static_cast<DWORD>(l)))};
}

// Falls back to 3 pixels until the shared graphics hold a positive gap.
int Gap() { return report::Graphics().gap > 0 ? report::Graphics().gap : 3; }
}  // namespace

// EndEdit also recomputes the editable cells, which reads the report, so while the window exists
// m_pReport must be null or still alive here.
CQueryOutputList::~CQueryOutputList() {
  DestroyCellText();
  EndEdit();
  m_clipboard.Discard();
}

// Fails only when the widget cannot be attached. Both scroll bars are children of that widget, and
// the widget is also the context of their connections, so the handlers stop when it is destroyed.
BOOL CQueryOutputList::Create(CWnd* parent, int id) {
  auto* widget = new QWidget(parent != nullptr ? parent->GetWidget() : nullptr);
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->setMouseTracking(true);
  if (!Attach(widget)) return FALSE;
  SetDlgCtrlID(id);
  m_pScrollBar = new QScrollBar(Qt::Vertical, widget);
  m_pScrollBar->setFocusPolicy(Qt::NoFocus);
  QObject::connect(m_pScrollBar, &QScrollBar::valueChanged, widget, [this](int value) {
    // The Sync methods block the bar's signals, so this handler answers changes made through the
    // bar; a value equal to the top line needs no work.
    if (value == m_top) return;
    // Scrolling: the report remembers the top row, the popup goes.
    if (m_pReport != nullptr) m_pReport->SetCurrentRow(m_lines.GetLineId(value));
    DestroyCellText();
    m_top = value;
    Invalidate(FALSE);
  });
  m_pHScrollBar = new QScrollBar(Qt::Horizontal, widget);
  m_pHScrollBar->setFocusPolicy(Qt::NoFocus);
  m_pHScrollBar->setVisible(false);
  // ScrollHorizontally writes the clamped position back to the bar with signals blocked, so this
  // does not call itself again.
  QObject::connect(m_pHScrollBar, &QScrollBar::valueChanged, widget, [this](int value) {
    if (value != m_scroll) ScrollHorizontally(value);
  });
  // The drawing context borrows the list's own line table by pointer and sees every refill without
  // being told.
  m_draw.sysColor = [](int index) { return pm::uicontrols::KWSysColor(index); };
  m_draw.lines = &m_lines;
  return TRUE;
}

// The result is positive in either case, which the divisions and row counts built on it need: the
// report's height when it has one, otherwise at least 16.
int CQueryOutputList::LineHeight() const {
  if (m_pReport != nullptr && m_pReport->LineHeight() > 0) return m_pReport->LineHeight();
  return std::max(report::Graphics().minRowHeight, 16);
}

// Built anew for each caller instead of being cached, so it follows the top line, line height and
// bars at once. A 400 pixel wide client with a visible 17 pixel bar gives a width of 383.
GridGeometry CQueryOutputList::Geometry() const {
  GridGeometry g;
  g.topIndex = m_top;
  g.lineHeight = LineHeight();
  RECT client{};
  if (m_hWnd != nullptr) GetClientRect(&client);
  g.clientWidth =
      client.right - (m_pScrollBar && m_pScrollBar->isVisible() ? m_pScrollBar->width() : 0);
  g.clientHeight =
      client.bottom - (m_pHScrollBar && m_pHScrollBar->isVisible() ? m_pHScrollBar->height() : 0);
  return g;
}

// The line table gets the report together with the bar's layout, so a report set later reaches it
// only through another call, which ResetList makes. Without a bar the table keeps what it was
// attached to.
void CQueryOutputList::AttachHeadingBar() {
  if (m_pBar == nullptr) return;
  m_pBar->AttachList(this, [](CWnd* list, RECT* rect) -> BOOL {
    static_cast<CQueryOutputList*>(list)->GetContentRect(rect);
    return TRUE;
  });
  m_lines.Attach(m_pReport, &m_pBar->Layout());
}

// Forgets what refers to lines about to go: editable cells, the pressed line and the hover flags.
// The horizontal position is kept, and the sync below pulls it back only if it lies beyond the new
// range. A running edit is not ended here; FillList decides on that.
void CQueryOutputList::ResetList() {
  AttachHeadingBar();
  m_lines.Reset();
  m_editable.clear();
  m_pressLine = kNoLineId;
  m_draw.flags = 0;
  m_top = 0;
  SyncScrollBar();
}

// Rebuilds the lines from the report and restores the top line that Fill reports. Without a report
// the list is left reset.
void CQueryOutputList::FillList() {
  ResetList();
  if (m_pReport == nullptr) return;
  if (m_pBar != nullptr) {
    // The find-mark margin in front of the first heading.
    m_pBar->SetFirstColumnOffset(m_pReport->ShowsFindMarks() ? report::FindMarkColumnWidth() : 0);
    // The full client width is used here; OnPaint lays the headings out again with the width left
    // beside the vertical bar.
    RECT client{};
    GetClientRect(&client);
    m_pBar->MutableLayout().Layout(client.right);
  }
  // An edit outlives a refill as long as its line is listed again; if FindLine no longer knows the
  // line, the edit has no cell left and is ended.
  const QWORD editing = m_pActiveEditor != nullptr ? m_armedLine : kNoLineId;
  const int noted = m_lines.Fill();
  if (m_pActiveEditor != nullptr && editing != kNoLineId && m_lines.FindLine(editing) < 0)
    EndEdit();
  // A negative result from Fill means there is no line to return to, so the list starts at its
  // first line.
  m_top = noted >= 0 ? noted : 0;
  SyncScrollBar();
  Invalidate(FALSE);
}

// Adds up the drawn widths by position and counts a negative width as 0, so that it cannot shorten
// the total.
int CQueryOutputList::HorizontalExtent() const {
  if (m_pBar == nullptr) return 0;
  const auto& bar = m_pBar->Layout();
  int total = 0;
  for (int p = 0; p < bar.ColumnCount(); ++p) total += std::max(0, bar.DrawnWidth(p));
  return total;
}

// The bars leave the corner free only when both show. With a 400 by 300 client and bars 17 thick,
// the vertical one is 283 high and the horizontal one 383 wide; alone, each runs the full side.
void CQueryOutputList::PlaceScrollBars() {
  if (m_pScrollBar == nullptr || m_pHScrollBar == nullptr || m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const int w = m_pScrollBar->sizeHint().width();
  const int h = m_pHScrollBar->sizeHint().height();
  const bool both = m_pScrollBar->isVisible() && m_pHScrollBar->isVisible();
  m_pScrollBar->setGeometry(client.right - w, 0, w, client.bottom - (both ? h : 0));
  m_pHScrollBar->setGeometry(0, client.bottom - h,
                             client.right - (m_pScrollBar->isVisible() ? w : 0), h);
}

// A result wider than the client gets the bar; its range runs to the
// headings' width and a third of the client, as a list box's horizontal
// extent does.
void CQueryOutputList::SyncHorizontalBar() {
  if (m_pHScrollBar == nullptr || m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const int width =
      client.right - (m_pScrollBar && m_pScrollBar->isVisible() ? m_pScrollBar->width() : 0);
  const int total = HorizontalExtent();
  const bool wide = width > 0 && total > width;
  // With headings 900 wide and 600 of client, the range ends at 900 + 200 - 600 = 500. Scrolled
  // fully, the last column ends at 400 and a third of the client stays empty.
  const int max = wide ? total + width / 3 - width : 0;
  // Narrowing the range can change the bar's value, and an unblocked signal would scroll the list
  // in the middle of this update.
  m_pHScrollBar->blockSignals(true);
  m_pHScrollBar->setRange(0, max);
  m_pHScrollBar->setPageStep(std::max(1, width));
  m_pHScrollBar->setSingleStep(std::max(1, LineHeight()));
  m_pHScrollBar->blockSignals(false);
  // Visibility is settled before the position, because ScrollHorizontally takes 0 as its limit
  // while the bar is hidden; a result that fits again thus returns to its left edge.
  if (m_pHScrollBar->isVisible() != wide) {
    m_pHScrollBar->setVisible(wide);
    PlaceScrollBars();
  }
  if (m_scroll > max) {
    ScrollHorizontally(max);
  } else {
    m_pHScrollBar->blockSignals(true);
    m_pHScrollBar->setValue(m_scroll);
    m_pHScrollBar->blockSignals(false);
  }
}

// Brings both bars in line with the line count, the client size and the top line. To be called
// after any change of these.
void CQueryOutputList::SyncScrollBar() {
  if (m_pScrollBar == nullptr) return;
  // The horizontal bar goes first, since its height is taken from the client and changes how many
  // lines are visible.
  SyncHorizontalBar();
  const GridGeometry g = Geometry();
  // 100 lines with 20 visible give a maximum of 80. A client lower than one line still counts as
  // one, so the range stops at the last line.
  const int max = std::max(0, m_lines.Count() - std::max(1, g.VisibleCount()));
  m_pScrollBar->blockSignals(true);
  m_pScrollBar->setRange(0, max);
  m_pScrollBar->setPageStep(std::max(1, g.VisibleCount()));
  m_pScrollBar->setValue(std::clamp(m_top, 0, max));
  m_pScrollBar->blockSignals(false);
  // The vertical bar appearing or going changes the width left for the columns, so whether the
  // horizontal bar is needed has to be decided again.
  if (m_pScrollBar->isVisible() != (max > 0)) {
    m_pScrollBar->setVisible(max > 0);
    PlaceScrollBars();
    SyncHorizontalBar();
  }
}

// Any line up to the last may become the top: 100 lines allow 99, and an empty list gives 0.
void CQueryOutputList::SetTopIndex(int index) {
  const int max = std::max(0, m_lines.Count() - 1);
  m_top = std::clamp(index, 0, max);
  SyncScrollBar();
  Invalidate(FALSE);
}

void CQueryOutputList::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The bars are moved to the new edges first, because SyncScrollBar places them again only when
  // one of them appears or disappears.
  PlaceScrollBars();
  SyncScrollBar();
}

BOOL CQueryOutputList::GetRowLines(int item, int* first, int* count) const {
  return m_lines.GetRowLines(item, first, count) ? TRUE : FALSE;
}

BOOL CQueryOutputList::GetRowRect(const CReportRow& row, RECT* rect, int* first,
                                  int* visible) const {
  if (m_hWnd == nullptr || !row.IsValid()) return FALSE;
  const GridGeometry g = Geometry();
  int found = -1, n = 0;
  for (int i = m_top; i < m_lines.Count() && i - m_top <= g.VisibleCount(); ++i) {
    const QWORD id = m_lines.GetLineId(i);
    // The low 32 bits of a data line's id are the row's position, so the lines of one row match
    // alike.
    if (IsDataLine(id) && static_cast<LONG>(static_cast<DWORD>(id)) == row.Position()) {
      if (found < 0) found = i;
      ++n;
    } else if (found >= 0) {
      // A row's lines stand together, so the first differing line after a match ends the search.
      break;
    }
  }
  if (found < 0) return FALSE;
  *rect =
      RECT{0, (found - m_top) * g.lineHeight, g.clientWidth, (found - m_top + n) * g.lineHeight};
  if (first) *first = found;
  if (visible) *visible = n;
  return TRUE;
}

BOOL CQueryOutputList::GetCellRect(QWORD id, LONG column, RECT* rect) const {
  return frame::GetCellRect(m_lines, Geometry(), id, column, rect) ? TRUE : FALSE;
}

void CQueryOutputList::GetContentRect(RECT* rect) const {
  *rect = frame::GetContentRect(m_lines, Geometry());
}

// A column outside the recorded range counts as not blanked.
BYTE CQueryOutputList::IsCellBlanked(LONG column) const {
  if (column < 0 || static_cast<size_t>(column) >= m_draw.blanked.size()) return 0;
  return m_draw.blanked[static_cast<size_t>(column)];
}

// The one place that moves the list sideways. The bar, the headings and the cells take the same
// clamped offset; the text popup goes because its cell has moved, and the editable rectangles are
// recomputed because they are in client coordinates.
void CQueryOutputList::ScrollHorizontally(int position) {
  const int max =
      m_pHScrollBar != nullptr && m_pHScrollBar->isVisible() ? m_pHScrollBar->maximum() : 0;
  m_scroll = std::clamp(position, 0, max);
  if (m_pHScrollBar != nullptr && m_pHScrollBar->value() != m_scroll) {
    m_pHScrollBar->blockSignals(true);
    m_pHScrollBar->setValue(m_scroll);
    m_pHScrollBar->blockSignals(false);
  }
  DestroyCellText();
  if (m_pBar != nullptr) m_pBar->SetScrollOffset(m_scroll);
  UpdateEditableCells();
  Invalidate(FALSE);
}

// Draws one line at the given height, whether on the screen or in UpdateHover's memory context.
// The rectangle starts at -m_scroll, so columns scrolled out fall left of the context. UpdateHover
// reads m_draw.links right after the call.
void CQueryOutputList::DrawLine(HDC dc, int item, int top, int right, bool entire) {
  DRAWITEMSTRUCT d{};
  d.CtlType = 3;  // ODT_LISTBOX
  d.CtlID = static_cast<UINT>(GetDlgCtrlID());
  d.itemID = static_cast<UINT>(item);
  d.itemAction = entire ? ODA_DRAWENTIRE : 0;
  if (IsLineSelected(item)) d.itemState |= ODS_SELECTED;
  d.hwndItem = m_hWnd;
  d.hDC = dc;
  d.rcItem = RECT{-m_scroll, top, right, top + LineHeight()};
  m_draw.scroll = m_scroll;
  m_draw.clientRight = right;
  // The armed line and column also describe the running edit, but are passed on only while an
  // editor is active, so a merely armed cell is drawn as usual.
  m_draw.editLine = m_pActiveEditor != nullptr ? m_armedLine : kNoLineId;
  m_draw.editColumn = m_pActiveEditor != nullptr ? m_armedColumn : -1;
  DrawGridItem(m_draw, d);
}

void CQueryOutputList::OnPaint() {
  CPaintDC dc(this);
  const GridGeometry g = Geometry();
  // Widths are laid out before the extent is compared below and before a line is drawn, so both
  // see the same columns.
  if (m_pBar != nullptr) m_pBar->MutableLayout().Layout(g.clientWidth);
  // A heading dragged wider or narrower changes the extent.
  if (m_pHScrollBar != nullptr &&
      (HorizontalExtent() > g.clientWidth) != m_pHScrollBar->isVisible())
    SyncHorizontalBar();
  int y = 0;
  // Runs until the client is full, so a last line that only partly fits is drawn too.
  for (int i = m_top; i < m_lines.Count() && y < g.clientHeight; ++i, y += g.lineHeight)
    DrawLine(dc, i, y, g.clientWidth, true);
  // The area below the last line is filled here, which clears what longer contents left behind.
  if (y < g.clientHeight) {
    RECT rest{0, y, g.clientWidth, g.clientHeight};
    HBRUSH b = CreateSolidBrush(pm::uicontrols::KWSysColor(kColourWindow));
    FillRect(dc, &rest, b);
    DeleteObject(b);
  }
}

void CQueryOutputList::RepaintRow(QWORD id) {
  RECT r{};
  if (GetCellRect(id, -1, &r)) InvalidateRect(&r, FALSE);
}

BOOL CQueryOutputList::HitTest(int x, int y, int* item, int* xInColumn, QWORD* id,
                               LONG* column) const {
  return frame::HitTest(m_lines, Geometry(), x, y, item, xInColumn, id, column) ? TRUE : FALSE;
}

// True in the first kTreeButtonWidth pixels of a cell marked as the end of a run, unless the line
// is of kind 2 or 3. The point is in client coordinates.
BOOL CQueryOutputList::IsPointerOnTreeButton(POINT point) const {
  int item = -1, x = 0;
  QWORD id = kNoLineId;
  LONG column = -1;
  if (!HitTest(point.x, point.y, &item, &x, &id, &column) || !IsDataLine(id)) return FALSE;
  CReportRowCursor cursor(m_pReport, id);
  int number = 0, count = 1;
  const int kind = cursor.GetLineKind(number, count);
  return cursor.IsCellMarked(column, report::kMarkRunEnd) && x < kTreeButtonWidth && kind != 2 &&
         kind != 3;
}

// The common path of clicks, keys and ShowRow; the result is 1 in every case. A column of -1
// selects without following a link or arming an edit. A negative item just clears the selection.
// Otherwise the line is scrolled into view, selected and, with moveFocus, given the focus.
int CQueryOutputList::SelectLine(int item, LONG column, BOOL clearFirst, BOOL moveFocus) {
  report::CReportRowSet* set = m_pReport ? m_pReport->RowSet() : nullptr;
  if (set == nullptr) return 1;
  if (item < 0) {
    set->ClearSelection();
    Invalidate(FALSE);
    return 1;
  }
  const QWORD id = m_lines.GetLineId(item);
  // A click on a link goes to its target row instead of selecting this one. That row is shown
  // through SelectLine with column -1, so the call cannot come back to this branch.
  if (column >= 0 && (m_draw.flags & kGridOverLink) && FollowRowLink(m_hoverLink)) return 1;
  CReportRow single;
  CReportRowCursor row(m_pReport, id);
  // A click on the row that is already the sole selection leaves the selection alone and arms the
  // clicked cell instead, which is how a second click starts editing.
  if (set->GetSingleSelectedRow(single) && IsDataLine(id) && single.Position() == row.Position()) {
    if (column < 0 || m_pActiveEditor != nullptr) return 1;
    POINT cursor{};
    // SelectLine gets no point, so the pointer's present position tells whether the tree button
    // was hit; there the click toggles the group and must not arm an edit.
    if (QWidget* w = GetWidget()) {
      const QPoint p = w->mapFromGlobal(QCursor::pos());
      cursor = POINT{p.x(), p.y()};
    }
    if (void* op = GridEdit().findOperation(m_pReport, id, column)) {
      if (!IsPointerOnTreeButton(cursor) && ArmEdit(op, id, column)) StartArmTimer();
    }
    return 1;
  }
  if (id == kNewRowLineId && column >= 0 && m_pActiveEditor == nullptr) {
    // The new-row line: its insert operation arms on a click.
    if (void* op = GridEdit().findOperation(m_pReport, id, column))
      if (ArmEdit(op, id, column)) StartArmTimer();
  }
  // An edit belongs to the row being left and ends before the selection and the top line change.
  if (m_pActiveEditor != nullptr) EndEdit();
  // Into view.
  int first = item, count = 1;
  m_lines.GetRowLines(item, &first, &count);
  const GridGeometry g = Geometry();
  if (first < m_top) {
    SetTopIndex(first);
  } else {
    const int down = first + count - m_top - g.VisibleCount();
    if (down > 0) SetTopIndex(m_top + down);
  }
  if (clearFirst) set->ClearSelection();
  if (IsDataLine(id)) {
    row.Select(TRUE);
    if (moveFocus) set->SetFocusRow(row);
  }
  // Comes last, since the editable cells depend on the new selection and on the new top line.
  UpdateEditableCells();
  Invalidate(FALSE);
  return 1;
}

// Selects by way of SelectLine, then extends from the anchor with Shift, toggles a group and notes
// the press for a possible drag. Without Ctrl the old selection is cleared first. A press without
// Shift makes the row the new anchor; with Shift the anchor stays.
void CQueryOutputList::OnLButtonDown(WPARAM keys, POINT point) {
  if (QWidget* w = GetWidget()) w->setFocus();
  DestroyCellText();
  if (m_pReport == nullptr) return;
  report::CReportRowSet* set = m_pReport->RowSet();
  CReportRow anchor;
  // Read before SelectLine changes the row set, so a Shift click extends from the anchor as it was
  // before the press.
  const bool haveAnchor = set->GetAnchorRow(anchor) && anchor.IsValid();
  int item = -1, x = 0;
  QWORD id = kNoLineId;
  LONG column = -1;
  if (!HitTest(point.x, point.y, &item, &x, &id, &column)) return;
  const bool shift = (keys & MK_SHIFT) != 0;
  const bool control = (keys & MK_CONTROL) != 0;
  SelectLine(item, column, control ? FALSE : TRUE, TRUE);
  CReportRowCursor row(m_pReport, id);
  if (IsDataLine(id)) set->SetFocusRow(row);
  int first = item, count = 1;
  m_lines.GetRowLines(item, &first, &count);
  const bool continuation = item != first;
  if (!shift) {
    if (IsDataLine(id)) set->SetAnchorRow(row);
  } else if (haveAnchor) {
    const int from = m_lines.FindRowLine(anchor);
    if (from >= 0) {
      const int step = from <= item ? 1 : -1;
      for (int i = from;; i += step) {
        const QWORD other = m_lines.GetLineId(i);
        if (IsDataLine(other)) CReportRowCursor(m_pReport, other).Select(TRUE);
        if (i == item) break;
      }
    }
  }
  // The tree button belongs to a row's first line; the same place on a continuation line does not
  // toggle.
  if (IsDataLine(id) && !continuation && x < kTreeButtonWidth &&
      row.IsCellMarked(column, report::kMarkRunEnd)) {
    if (row.IsCellMarked(column, report::kMarkExpanded))
      CollapseGroup(item, column);
    else
      ExpandGroup(item, column);
  }
  // The id is kept and not the index, because expanding or collapsing a group just above may have
  // shifted the lines.
  m_pressLine = id;
  m_pressPoint = point;
  Invalidate(FALSE);
}

// Reports a double click on a data cell to the server. An x that the heading bar finds no column
// for only beeps.
void CQueryOutputList::OnLButtonDblClk(WPARAM keys, POINT point) {
  if (m_pReport == nullptr || m_pBar == nullptr) return;
  int position = -1, offset = 0;
  if (!m_pBar->HitTest(point.x, &position, &offset, nullptr)) {
    MessageBeep(0);
    return;
  }
  int item = -1, x = 0;
  QWORD id = kNoLineId;
  LONG column = -1;
  if (!HitTest(point.x, point.y, &item, &x, &id, &column) || !IsDataLine(id)) return;
  CReportRowCursor row(m_pReport, id);
  GridServers().serverCellEvent(m_pReport, m_pReport->RowSet()->Table(),
                                static_cast<DWORD>(row.Handle()), column);
  // Each click of a double click on a tree button toggles the group, so the
  // group ends as it was: the toolkit delivers the second press before the
  // double click (the platform's list turned that press into the double
  // click), so the second toggle has already happened here.
  (void)keys;
}

// Offers one menu entry for each popup column and selects the row under the pointer. When the
// report has no such column, the selection stays untouched.
void CQueryOutputList::OnRButtonDown(WPARAM, POINT point) {
  DestroyCellText();
  m_popupCommands.clear();
  if (m_pReport == nullptr) return;
  int item = -1, x = 0;
  QWORD id = kNoLineId;
  LONG column = -1;
  if (!HitTest(point.x, point.y, &item, &x, &id, &column)) return;
  const LONG n = static_cast<LONG>(m_pReport->GetColumnCount());
  std::vector<LONG> popup;
  for (LONG c = 0; c < n; ++c)
    if (m_pReport->IsColumnPopup(c)) popup.push_back(c);
  if (popup.empty()) return;
  // Column -1 keeps this click from arming an edit or following a link.
  SelectLine(item, -1, TRUE, TRUE);
  CReportRowCursor row(m_pReport, id);
  CMenu menu;
  menu.CreatePopupMenu();
  for (LONG c : popup) {
    const std::string text = std::string(m_pReport->GetColumnTitle(c)) + "...";
    const int command = 20000 + static_cast<int>(c);
    menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(command), text.c_str());
    std::string value;
    const bool empty = !row.IsValid() || !row.GetText(c, value, TRUE) || value.empty();
    // The list runs parallel to the menu entries, and the sign tells whether the cell has text:
    // column 3 is recorded as 20003, or as -20003 when it is empty.
    m_popupCommands.push_back(empty ? -command : command);
  }
  POINT at = point;
  ClientToScreen(&at);
  // The owner (the frame, here the view) handles the commands.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, GetParent() != nullptr ? GetParent() : this);
}

void CQueryOutputList::OnMouseMove(WPARAM keys, POINT point) {
  if (m_pressLine != kNoLineId && (keys & MK_LBUTTON) &&
      std::abs(point.x - m_pressPoint.x) + std::abs(point.y - m_pressPoint.y) > kDragDistance) {
    // The pressed row goes to the broker, the drag over its line.
    CReportRowCursor row(m_pReport, m_pressLine);
    // Cleared before the drag starts, so further moves with the button held do not start a second
    // one.
    m_pressLine = kNoLineId;
    const int h = LineHeight();
    const int top = h > 0 ? m_pressPoint.y / h * h : 0;
    const GridGeometry g = Geometry();
    if (row.IsValid())
      GridDrags().startRowDrag(m_pReport, row, RECT{0, top, g.clientWidth, top + h}, m_hWnd);
    return;
  }
  UpdateHover(point);
}

// Ctrl+C and the sideways keys are taken before the test for a report, the keys that move the
// selection after it. Trailing lines are left out of the reach of End and Down.
void CQueryOutputList::OnKeyDown(UINT key) {
  if (key == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    // Ctrl+C copies the selected rows with the headings,
    // tab-separated and every value written, as the Copy dialog's first
    // format does for selected rows only.
    if (m_pReport != nullptr)
      CopyLinesAsText(m_lines, m_clipboard, m_hWnd, 1, true, false, nullptr, nullptr);
    return;
  }
  if (key == VK_LEFT || key == VK_RIGHT) {
    // Sideways by a step, as a list box with a horizontal extent scrolls.
    const int step = m_pHScrollBar != nullptr ? m_pHScrollBar->singleStep() : LineHeight();
    ScrollHorizontally(m_scroll + (key == VK_LEFT ? -step : step));
    return;
  }
  if (m_pReport == nullptr) return;
  if ((key == VK_HOME || key == VK_END) && m_lines.Count() - m_lines.Trailing() > 0) {
    // The first or the last line, selected alone, as a list box's keys go.
    const int target = key == VK_HOME ? 0 : m_lines.Count() - m_lines.Trailing() - 1;
    SetTopIndex(key == VK_HOME ? 0 : std::max(0, target - Geometry().VisibleCount() + 1));
    SelectLine(target, 0, TRUE, TRUE);
    return;
  }
  if (key != VK_UP && key != VK_DOWN) return;
  report::CReportRowSet* set = m_pReport->RowSet();
  CReportRow focus;
  RECT r{};
  int first = -1, visible = 0;
  // The step starts from the focus row's lines in view, as GetRowRect searches from the top line;
  // without such a row, Up and Down do nothing.
  if (!set->GetFocusRow(focus) || !GetRowRect(focus, &r, &first, &visible)) return;
  int target = -1;
  if (key == VK_UP) {
    if (first == 0) return;
    target = first - 1;
  } else {
    // The first line after the row's lines, so a row of several lines is passed in one step.
    target = first + visible;
    if (target >= m_lines.Count() - m_lines.Trailing()) return;
  }
  BOOL clear = TRUE;
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  CReportRow anchor;
  if (shift && set->GetAnchorRow(anchor) && anchor.IsValid()) {
    clear = FALSE;
    const int anchorItem = m_lines.FindRowLine(anchor);
    if ((anchorItem < first && key == VK_UP) || (anchorItem > first && key == VK_DOWN))
      CReportRow(focus).Select(FALSE);
  }
  SelectLine(target, 0, clear, TRUE);
}

// Brings a row into view and selects it alone, first revealing it if it is not listed. False when
// no line can be found for it.
BOOL CQueryOutputList::ShowRow(const CReportRow& row) {
  if (LineHeight() < 1) return FALSE;
  int item = m_lines.FindRowLine(row);
  if (item < 0) item = RevealRow(row);
  if (item < 0) return FALSE;
  const GridGeometry g = Geometry();
  // A line out of view goes third from the top: item 57 with 20 visible gives top 55, while an
  // item below 20 gives top 0. An item exactly one visible count below the top is left to
  // SelectLine, which scrolls by the missing line.
  if (item - m_top > g.VisibleCount() || item < m_top)
    SetTopIndex(item < g.VisibleCount() ? 0 : item - 2);
  SelectLine(item, -1, TRUE, TRUE);
  return TRUE;
}

int CQueryOutputList::RevealRow(const CReportRow& row) {
  const int item = m_lines.RevealRow(row);
  SyncScrollBar();
  Invalidate(FALSE);
  return item;
}

// Follows a link of the form "row:12" to the row with that number, which has to be from 0 to the
// row count less 1. On FALSE, SelectLine goes on with the click as an ordinary selection.
BOOL CQueryOutputList::FollowRowLink(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_links.size()) return FALSE;
  const char* target = m_links[static_cast<size_t>(index)].link;
  if (target[0] == '\0') return FALSE;
  // Forgetting the hovered line makes the next mouse move collect the links again, as following
  // this one may scroll the list.
  m_hoverLine = kNoLineId;
  if (std::strlen(target) <= 4 || std::strncmp(target, "row:", 4) != 0) return FALSE;
  char* end = nullptr;
  const long n = std::strtol(target + 4, &end, 10);
  if (m_pReport == nullptr || end == target + 4 || n < 0 ||
      static_cast<DWORD>(n) >= m_pReport->RowSet()->GetRowCount())
    return FALSE;
  CReportRow row;
  if (!m_pReport->RowSet()->GetRowAt(static_cast<LONG>(n), row)) return FALSE;
  ShowRow(row);
  return TRUE;
}

BOOL CQueryOutputList::ExpandGroup(int item, LONG column) {
  const bool changed = m_lines.ExpandGroup(item, column);
  if (changed) {
    SyncScrollBar();
    Invalidate(FALSE);
  }
  return changed ? TRUE : FALSE;
}

BOOL CQueryOutputList::CollapseGroup(int item, LONG column) {
  const bool changed = m_lines.CollapseGroup(item, column);
  if (changed) {
    SyncScrollBar();
    Invalidate(FALSE);
  }
  return changed ? TRUE : FALSE;
}

// Only notes the operation and its cell; the edit begins later in BeginArmedEdit. It refuses while
// an editor is active, because m_armedLine and m_armedColumn still name that editor's cell.
BOOL CQueryOutputList::ArmEdit(void* operation, QWORD id, LONG column) {
  if (operation == nullptr || m_pActiveEditor != nullptr) return FALSE;
  m_pArmedEditor = operation;
  m_armedLine = id;
  m_armedColumn = column;
  m_draw.flags |= kGridEditArmed;
  return TRUE;
}

// A timer still running is replaced, so the double-click interval counts from the latest arming.
void CQueryOutputList::StartArmTimer() {
  StopArmTimer();
  m_armTimer = SetTimer(kArmTimer, static_cast<UINT>(QApplication::doubleClickInterval()));
}

void CQueryOutputList::StopArmTimer() {
  if (m_armTimer != 0) KillTimer(m_armTimer);
  m_armTimer = 0;
}

void CQueryOutputList::OnArmTimer() {
  // Window timers repeat; stopping it first makes this one fire once.
  StopArmTimer();
  if (IsEditArmed()) BeginArmedEdit();
}

// Turns the armed operation into the active one. The armed state is cleared before anything else,
// so a failed begin leaves neither an armed nor an active edit.
BOOL CQueryOutputList::BeginArmedEdit() {
  void* op = m_pArmedEditor;
  m_pArmedEditor = nullptr;
  m_draw.flags &= static_cast<WORD>(~kGridEditArmed);
  if (op == nullptr) return FALSE;
  // Set before begin, so that a call reaching the list meanwhile finds an edit active; taken back
  // when begin fails.
  m_pActiveEditor = op;
  if (!GridEdit().begin(op, m_armedLine, m_armedColumn)) {
    m_pActiveEditor = nullptr;
    return FALSE;
  }
  m_editable.clear();
  RepaintRow(m_armedLine);
  return TRUE;
}

// An edit that is only armed has not begun at the host, so dropping the timer, the operation and
// the flag is enough. A running one has to be ended.
int CQueryOutputList::OnEditorCancel() {
  if (IsEditArmed()) {
    StopArmTimer();
    m_pArmedEditor = nullptr;
    m_draw.flags &= static_cast<WORD>(~kGridEditArmed);
  } else {
    EndEdit();
  }
  return 1;
}

// The active editor is cleared before the cells are recomputed, since UpdateEditableCells finds
// none while one is set. Without a running edit only that recomputation takes place.
void CQueryOutputList::EndEdit() {
  if (m_pActiveEditor != nullptr) {
    GridEdit().end(m_pActiveEditor);
    m_pActiveEditor = nullptr;
    RepaintRow(m_armedLine);
  }
  UpdateEditableCells();
}

// An unchanged edit beeps and stays open, a refused commit ends it without touching the grid's
// texts, and a stored one is carried into the grid.
void CQueryOutputList::CommitEdit() {
  void* op = m_pActiveEditor;
  if (op == nullptr) return;
  if (!GridEdit().hasChanges(op)) {
    MessageBeep(0);
    return;
  }
  if (!GridEdit().commit(op)) {
    OnEditorCancel();
    return;
  }
  // Has to come before EndEdit, as the edited texts are read from the operation that is still
  // active.
  RefreshAfterEdit();
  EndEdit();
}

// Copies the committed texts into the row set, widens or narrows the columns concerned, then
// refills the list if the layout changed or repaints just the row. The refill may itself end the
// edit; CommitEdit's EndEdit then has no operation left to end.
void CQueryOutputList::RefreshAfterEdit() {
  void* op = m_pActiveEditor;
  if (op == nullptr || m_pReport == nullptr) return;
  report::CReportRowSet* set = m_pReport->RowSet();
  QWORD id = m_armedLine;
  bool relayout = false;
  bool stored = false;
  // The new-row line has no row of its own yet, so one is added and takes the texts; the extra
  // line always calls for a refill.
  if (id == kNewRowLineId) {
    id = set->AddRow();
    relayout = true;
  }
  CReportRowCursor row(m_pReport, id);
  if (!row.IsValid()) return;
  for (auto& [column, edited] : GridEdit().editedTexts(op)) {
    std::string text = edited;
    BOOL relaid = FALSE;
    if (!row.SetText(column, text, &relaid)) continue;
    stored = true;
    if (relaid) relayout = true;
    LONG linked = -1;
    if (set->GetLinkedColumn(column, linked)) {
      // Every other row of the same linked value takes the text too.
      CReportRow other;
      for (bool ok = set->GetFirstRow(other); ok; ok = other.GetNextRow(other)) {
        if (other.Position() == row.Position() || !other.HasSameValue(linked, row)) continue;
        // A fresh copy for each row, so every one of them starts from the text as it was edited.
        std::string copy = edited;
        BOOL again = FALSE;
        other.SetText(column, copy, &again);
        if (again) relayout = true;
      }
    }
    const LONG width = m_pReport->CalcColumnWidth(column, m_pBar, nullptr, FALSE);
    if (width != m_pReport->GetColumnPixelWidth(column) && m_pBar != nullptr) {
      // The heading bar counts columns by position and the report by column number, hence the
      // conversion for the bar alone.
      m_pBar->SetColumnWidth(static_cast<int>(m_pReport->PositionOfColumn(column)), width, TRUE);
      m_pReport->SetColumnPixelWidth(column, width);
      relayout = true;
    }
  }
  if (relayout) {
    FillList();
  } else if (stored) {
    RepaintRow(id);
  }
}

// Caches the client rectangles of the cells that can be edited in the one selected row, so that
// UpdateHover need not ask for operations on each mouse move. There are none during an edit, with
// several rows selected or with the row out of view.
void CQueryOutputList::UpdateEditableCells() {
  m_editable.clear();
  if (m_pActiveEditor != nullptr || m_pReport == nullptr || m_hWnd == nullptr) return;
  CReportRow single;
  RECT r{};
  int first = -1, visible = 0;
  if (!m_pReport->RowSet()->GetSingleSelectedRow(single) ||
      !GetRowRect(single, &r, &first, &visible))
    return;
  const QWORD id = m_lines.GetLineId(first);
  if (!IsDataLine(id)) return;
  const std::vector<DWORD>& order = m_pReport->ColumnsInOrder();
  GridEditHost& editing = GridEdit();
  for (size_t p = 0; p < order.size(); ++p) {
    if (!m_lines.IsPositionShown(static_cast<int>(p))) continue;
    // p is the place on the screen and order[p] the column shown there; visibility is asked by
    // place, the operation by column.
    const LONG c = static_cast<LONG>(order[p]);
    RECT cell{};
    if (editing.findOperation(m_pReport, id, c) && GetCellRect(id, c, &cell))
      m_editable.push_back(cell);
  }
}

// Keeps the hover flags and changes the cursor only when the pointer enters an editable cell or a
// link. SelectLine later relies on kGridOverLink and m_hoverLink to tell a click on a link.
void CQueryOutputList::UpdateHover(POINT point) {
  bool inEditable = false;
  for (const RECT& r : m_editable)
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      inEditable = true;
  if (inEditable && !(m_draw.flags & kGridOverEditable)) {
    m_draw.flags |= kGridOverEditable;
    m_draw.flags &= static_cast<WORD>(~kGridOverLink);
    if (report::Graphics().editCursor) ::SetCursor(report::Graphics().editCursor);
  } else if (!inEditable && (m_draw.flags & kGridOverEditable)) {
    m_draw.flags &= static_cast<WORD>(~kGridOverEditable);
  }
  if (!(m_draw.flags & kGridRowHasLinks)) return;
  const int item = Geometry().ItemAt(point.y);
  const QWORD id = m_lines.GetLineId(item);
  if (!IsDataLine(id)) {
    m_links.clear();
    // The links are collected once per row; moves within the same row reuse m_links.
    m_hoverLine = kNoLineId;
  } else if (!SameRow(id, m_hoverLine) || m_hoverLine == kNoLineId) {
    // The row's links: its line drawn once more into a memory context.
    HDC screen = GetDC();
    HDC memory = CreateCompatibleDC(screen);
    const GridGeometry g = Geometry();
    // A width of at least 1 keeps the bitmap valid when the client has no room.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1, g.clientWidth), LineHeight());
    HGDIOBJ old = SelectObject(memory, bitmap);
    DrawLine(memory, item, 0, g.clientWidth, false);
    m_links = m_draw.links;
    const int top = (item - m_top) * LineHeight();
    for (pm::reportnav::CHotSpot& h : m_links) {
      h.rect.top += top;
      h.rect.bottom += top;
    }
    // The bitmap must be out of the context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(screen);
    m_hoverLine = id;
  }
  m_hoverLink = -1;
  for (size_t i = 0; i < m_links.size(); ++i) {
    const RECT& r = m_links[i].rect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      m_hoverLink = static_cast<int>(i);
  }
  if (m_hoverLink >= 0 && !(m_draw.flags & kGridOverLink)) {
    m_draw.flags |= kGridOverLink;
    if (report::Graphics().handCursor) ::SetCursor(report::Graphics().handCursor);
  } else if (m_hoverLink < 0 && (m_draw.flags & kGridOverLink)) {
    m_draw.flags &= static_cast<WORD>(~kGridOverLink);
  }
}

// Measures the box for a cell's full text in the one selected row. A size of 0 by 0 means there is
// nothing to show, which ShowCellText takes as its signal to stop.
SIZE CQueryOutputList::CellTextSize(LONG column, int x) const {
  if (m_pReport == nullptr) return SIZE{0, 0};
  CReportRow single;
  std::string text;
  if (!m_pReport->RowSet()->GetSingleSelectedRow(single) || !single.GetText(column, text, TRUE) ||
      text.empty())
    return SIZE{0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old =
      SelectObject(dc, report::Graphics().normal ? static_cast<HGDIOBJ>(report::Graphics().normal)
                                                 : GetStockObject(DEFAULT_GUI_FONT));
  SIZE s{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int h = tm.tmHeight > 0 ? tm.tmHeight : s.cy;
  const bool wraps = m_pReport->RowSet()->IsWrapColumn(column) != 0;
  QScreen* primary = QGuiApplication::primaryScreen();
  const int screen = primary != nullptr ? primary->geometry().width() : 1024;
  std::vector<DWORD> starts, lengths;
  // The width limit is the room right of x, but at least a quarter of the screen: at x 1700 of
  // 1920 it is 480, not 220.
  const SIZE box = CellTextBoxSize(
      s.cx, h, Gap(), wraps, text.find('\n') != std::string::npos, std::max(screen / 4, screen - x),
      [&](int width, int* lines) {
        // For a width proposed by CellTextBoxSize, wraps the text and gives back the number of
        // lines and the widest one, so the box can be fitted to what the wrapping really uses.
        m_pReport->RowSet()->WrapText(column, text.c_str(), starts, lengths, width, dc);
        int widest = 0;
        for (size_t i = 0; i < starts.size(); ++i) {
          SIZE l{};
          GetTextExtentPoint32(dc, text.c_str() + starts[i], static_cast<int>(lengths[i]), &l);
          widest = std::max(widest, static_cast<int>(l.cx));
        }
        *lines = static_cast<int>(starts.size());
        return widest;
      });
  SelectObject(dc, old);
  DeleteDC(dc);
  return box;
}

// The entries list the messages the list takes; the work for them is done in WindowProc.
const pm::platform::ui::MessageMap* CQueryOutputList::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CWnd::GetMessageMap(),
      {OnMessageEntry(WM_LBUTTONDOWN, &CQueryOutputList::Taken),
       OnMessageEntry(WM_LBUTTONDBLCLK, &CQueryOutputList::Taken),
       OnMessageEntry(WM_LBUTTONUP, &CQueryOutputList::Taken),
       OnMessageEntry(WM_RBUTTONDOWN, &CQueryOutputList::Taken),
       OnMessageEntry(WM_MOUSEMOVE, &CQueryOutputList::Taken),
       OnMessageEntry(WM_KEYDOWN, &CQueryOutputList::Taken),
       OnMessageEntry(WM_KILLFOCUS, &CQueryOutputList::Taken)}};
  return &map;
}

// A drop needs room for one full line and five gaps across, which is 15 pixels with the fallback
// gap of 3.
BOOL CQueryOutputList::CanAcceptDrop() const {
  const GridGeometry g = Geometry();
  return g.clientHeight >= LineHeight() && g.clientWidth >= 5 * Gap() ? TRUE : FALSE;
}

BOOL CQueryOutputList::AddDropAreas(void* drag, void* item) {
  if (!CanAcceptDrop() || m_pReport == nullptr) return FALSE;
  // The listed lines: from the find margin to the content's right edge,
  // down to the last item.
  const GridGeometry g = Geometry();
  const int margin = m_pReport->ShowsFindMarks() ? report::FindMarkColumnWidth() : 0;
  RECT content{};
  GetContentRect(&content);
  // The right edge stops at the client: a margin of 20 and content of 300 in a client 250 wide
  // gives 250, not 320.
  const RECT lines{margin, 0, std::min<LONG>(g.clientWidth, margin + content.right),
                   content.bottom};
  return GridDrags().addDropAreas(drag, item, lines) ? TRUE : FALSE;
}

void CQueryOutputList::DestroyCellText() { m_popup.reset(); }

// Shows the selected row's full cell text in a box at x, y, which are screen coordinates. Any
// earlier box goes first, so there is at most one.
void CQueryOutputList::ShowCellText(LONG column, int x, int y) {
  DestroyCellText();
  const SIZE box = CellTextSize(column, x);
  // A positive width also proves that a single row is selected and its text is not empty, so the
  // calls below need no checks of their own.
  if (box.cx <= 0 || m_pReport == nullptr) return;
  CReportRow single;
  std::string text;
  m_pReport->RowSet()->GetSingleSelectedRow(single);
  single.GetText(column, text, TRUE);
  QRect screen(0, 0, 1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  // Kept on the screen: left of the point when it does not fit right of it,
  // centred (not left of 0) when it fits neither; the same vertically.
  auto place = [](int at, int size, int extent) {
    // On a screen 1000 wide, a box of 200 at 900 goes to 700. A box of 950 at 100 fits on neither
    // side and is centred at 25.
    if (at + size <= extent) return at;
    if (at >= size) return at - size;
    return std::max(0, (extent - size) / 2);
  };
  const int left = place(x, box.cx, screen.width());
  const int top = place(y, box.cy, screen.height());
  const bool wraps = m_pReport->RowSet()->IsWrapColumn(column) != 0;
  m_popup = std::make_unique<resultedit::CInplaceEditBox>();
  const WORD style = wraps ? 25 : 24;
  // The control id is the column plus 1, so column 0 does not get the id 0.
  if (!m_popup->Create(this, static_cast<UINT>(column + 1), RECT{0, 0, box.cx, box.cy},
                       report::Graphics().normal, style, text.c_str())) {
    m_popup.reset();
    return;
  }
  // A box of the desktop, above every window.
  QWidget* w = m_popup->GetWidget();
  // Changing the parent hides the widget and turns its geometry into screen coordinates, so
  // position and show have to follow.
  w->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  w->setGeometry(left, top, box.cx, box.cy);
  w->show();
  w->setFocus();
}

// Dispatches the messages the list handles itself; the rest, including foreign timers, go to the
// base class. The edit messages do no harm without a running edit, since each of them checks for
// one before calling the host.
LRESULT CQueryOutputList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS:
      // Losing the focus to any window but the popup ends the popup.
      if (m_popup != nullptr && !m_popup->GetWidget()->hasFocus() &&
          QApplication::focusWidget() != m_popup->GetWidget())
        DestroyCellText();
      // The base class is still told about the lost focus.
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, PointOf(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(wParam, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      // Once the button is up, a later move can no longer turn this press into a drag.
      m_pressLine = kNoLineId;
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(wParam, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, PointOf(lParam));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kArmTimer) {
        OnArmTimer();
        return 0;
      }
      break;
    case WM_GRID_COMMIT:
      CommitEdit();
      return 0;
    case WM_GRID_END_EDIT:
      EndEdit();
      return 0;
    case WM_GRID_NEXT_CELL:
      if (m_pActiveEditor != nullptr) GridEdit().nextCell(m_pActiveEditor);
      return 0;
    case WM_GRID_EDIT_DIALOG:
      if (m_pActiveEditor != nullptr)
        GridEdit().editDialog(m_pActiveEditor, static_cast<LONG>(wParam));
      return 0;
    case WM_GRID_NONE:
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace pm::reportnav::frame
