/*
 * Draws a grid of coloured cells with GDI calls and lets the user choose one by mouse or keyboard.
 * Painting and hit testing both take their geometry from GetCellRect, so they agree on where a
 * cell lies. Clicks and handled keys go through OnSelectCell, which stores the selection and then
 * notifies through OnColorChanged; SetSelectedCell alone stays silent. A cell exists only when its
 * index is below both kCells and rows times columns.
 */
#include "platform/qt/qt_colorwell.h"

#include <QWidget>
#include <algorithm>

#include "platform/gdi/wingdi.h"

namespace {

void FillWith(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FrameWith(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

SECColorWell::SECColorWell() = default;
SECColorWell::~SECColorWell() = default;

BOOL SECColorWell::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
  // A well is created once: a second call, or a parent that has no widget yet, is refused before
  // anything is made.
  if (parentWidget == nullptr || m_hWnd != nullptr) return FALSE;
  auto* widget = new QWidget(parentWidget);
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // The bit is WS_TABSTOP. Without it the well still takes the focus by a click, so the arrow keys
  // work after one.
  widget->setFocusPolicy((style & 0x00010000) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  if (!Attach(widget)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  if ((style & 0x10000000) != 0) widget->show();  // WS_VISIBLE
  return TRUE;
}

void SECColorWell::SetColors(const COLORREF* colors) {
  // Reads exactly kCells entries whatever the grid size, so the caller's array must hold 16.
  std::copy(colors, colors + kCells, m_colors);
  Invalidate();
}

void SECColorWell::GetColors(COLORREF* out) const { std::copy(m_colors, m_colors + kCells, out); }

COLORREF SECColorWell::GetColor(int index) const {
  // An index out of range answers 0, which is also plain black.
  return index >= 0 && index < kCells ? m_colors[index] : 0;
}

void SECColorWell::SetRowsAndColumns(int rows, int columns) {
  // At least one column is needed because GetCellRect divides by the column count.
  m_nRows = std::max(1, rows);
  m_nColumns = std::max(1, columns);
  m_nSelected = 0;
  Invalidate();
}

void SECColorWell::SetCellSize(int width, int height) {
  m_nCellWidth = std::max(1, width);
  m_nCellHeight = std::max(1, height);
  Invalidate();
}

void SECColorWell::SetSelectedCell(int index) {
  // Any index outside the grid or the colour array becomes -1, no selection.
  m_nSelected = index >= 0 && index < m_nRows * m_nColumns && index < kCells ? index : -1;
  Invalidate();
}

RECT SECColorWell::GetCellRect(int index) const {
  if (index < 0 || index >= kCells || index >= m_nRows * m_nColumns) return RECT{0, 0, 0, 0};
  const int row = index / m_nColumns, column = index % m_nColumns;
  // The step is the cell size plus the gap of 2. With the default 8 columns and 12 pixel cells,
  // index 9 is row 1, column 1, so x and y are 3 + 14 = 17 and the rectangle is 17, 17, 29, 29.
  const int x = kMargin + column * (m_nCellWidth + 2);
  const int y = kMargin + row * (m_nCellHeight + 2);
  return RECT{x, y, x + m_nCellWidth, y + m_nCellHeight};
}

int SECColorWell::CellFromPoint(POINT point) const {
  for (int i = 0; i < kCells && i < m_nRows * m_nColumns; ++i) {
    const RECT r = GetCellRect(i);
    // Right and bottom edges are exclusive, and the gaps belong to no cell: in the default grid x
    // = 14 is still column 0, while 15 and 16 hit nothing.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return i;
  }
  return -1;
}

void SECColorWell::OnPaint() {
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  // Filling the whole client area first also wipes the frame of the previously selected cell.
  FillWith(paint, client, m_clrFace);
  for (int i = 0; i < kCells && i < m_nRows * m_nColumns; ++i) DrawCell(paint, i, GetCellRect(i));
  DrawActiveState(paint, client);
}

void SECColorWell::DrawCell(HDC dc, int index, const RECT& cell) {
  FillWith(dc, cell, m_colors[index]);
  FrameWith(dc, cell, RGB(64, 64, 64));
  if (index == m_nSelected) {
    // One pixel larger on each side, so the frame lies in the gap and drawing the next cells does
    // not cover it.
    const RECT around{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
    FrameWith(dc, around, RGB(255, 255, 255));
  }
}

void SECColorWell::DrawActiveState(HDC, const RECT&) {}

void SECColorWell::OnSelectCell(int index) {
  // The selection is stored first, so a parent handling the notification already reads the new
  // cell.
  SetSelectedCell(index);
  OnColorChanged();
}

void SECColorWell::OnColorChanged() {
  if (CWnd* parent = GetParent()) {
    // Sent rather than posted: the parent has handled the command before this returns. The high
    // word 0 is the notification code.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0),
                        reinterpret_cast<LPARAM>(m_hWnd));
  }
}

LRESULT SECColorWell::OnLButtonDown(WPARAM, LPARAM point) {
  // The casts to short keep the sign, since LOWORD and HIWORD are unsigned and a coordinate may be
  // negative.
  const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  const int cell = CellFromPoint(at);
  // The focus is taken even when the click falls between cells, where the selection stays as it
  // is.
  SetFocus();
  if (cell >= 0) OnSelectCell(cell);
  return 0;
}

LRESULT SECColorWell::OnKeyDown(WPARAM key, LPARAM) {
  const int cells = std::min(kCells, m_nRows * m_nColumns);
  // With nothing selected the keys count from cell 0, so the right arrow then chooses cell 1.
  int next = std::max(0, m_nSelected);
  switch (key) {
    case 0x25:  // left
      next = std::max(0, next - 1);
      break;
    case 0x27:  // right
      next = std::min(cells - 1, next + 1);
      break;
    case 0x26:  // up
      if (next - m_nColumns >= 0) next -= m_nColumns;
      break;
    case 0x28:  // down
      // Up and down keep the column and stop at the edge: with 8 columns and 16 cells, 3 goes to
      // 11, and 11 stays because 19 is past the end.
      if (next + m_nColumns < cells) next += m_nColumns;
      break;
    case 0x20:  // space chooses the selected cell again
    case 0x0D:
      break;
    default:
      return DefWindowProc(WM_KEYDOWN, key, 0);
  }
  // Reached by a key at the edge too, so the parent is notified even when the cell did not change.
  OnSelectCell(next);
  return 0;
}

const pm::platform::ui::MessageMap* SECColorWell::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CWnd::GetMessageMap(),
                              {OnMessageEntry(WM_LBUTTONDOWN, &SECColorWell::OnLButtonDown),
                               OnMessageEntry(WM_KEYDOWN, &SECColorWell::OnKeyDown)}};
  return &map;
}
