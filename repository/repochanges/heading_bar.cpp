/*
 * Draws a bar with an optional title row above an optional row of column headings, and lets the
 * user drag the column borders. The bar keeps texts, bitmaps and widths, and hands each change of
 * width to m_columns, which follows the pointer and decides whether a border is being dragged. The
 * mouse handlers feed m_columns and then bring the drag line and the cursor into line with its
 * answers. The drag line is inverted into the picture during painting, so moving it means
 * repainting the bar and the owner's column area.
 */
#include "repository/repochanges/heading_bar.h"

#include <QWidget>
#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "repository/repochanges/change_bitmaps.h"
#include "repository/repochanges/update_app.h"

namespace pm::repochanges {

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHeadingFace = 0xC0C0C0;
constexpr COLORREF kButtonShadow = 0x808080;
// A COLORREF holds blue in its high byte, so this is dark blue, not dark red.
constexpr COLORREF kActiveCaption = 0x800000;
constexpr COLORREF kInactiveCaption = 0x808080;
constexpr COLORREF kActiveCaptionText = 0xFFFFFF;
constexpr COLORREF kInactiveCaptionText = 0xC0C0C0;

// The cast to short keeps the sign: while the mouse is captured the pointer may be left of the
// bar, and 0xFFFB then reads as -5 instead of 65531.
int XOf(LPARAM l) { return static_cast<short>(l & 0xFFFF); }
int YOf(LPARAM l) { return static_cast<short>((l >> 16) & 0xFFFF); }

void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The pen is taken out of the device context before it is deleted, as GDI requires.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Measures in the font currently selected into dc, so the caller selects its font first.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The lower limit keeps the rows usable when no text height is set yet.
int TextHeight() { return std::max(UpdateApp().m_nTextHeight, 13); }

}  // namespace

CHeadingBar::CHeadingBar(bool titleRow, bool columnRow, ResizeProc resize)
    : m_bTitleRow(titleRow), m_bColumnRow(columnRow), m_columns(std::move(resize)) {}

CHeadingBar::~CHeadingBar() = default;

int CHeadingBar::OnCreate() {
  // Borders answer the pointer with no button held.
  if (QWidget* w = GetWidget()) w->setMouseTracking(true);
  return CButton::OnCreate();
}

const pm::platform::ui::MessageMap* CHeadingBar::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  // Built once and chained to the button's map, which handles whatever is not listed here. A
  // double click is treated as a press, so a quick second press can start a drag too.
  static const pm::platform::ui::MessageMap map{
      CButton::GetMessageMap(),
      {OnMessageEntry(WM_MOUSEMOVE, &CHeadingBar::OnMouseMove),
       OnMessageEntry(WM_LBUTTONDOWN, &CHeadingBar::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONDBLCLK, &CHeadingBar::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONUP, &CHeadingBar::OnLButtonUp)}};
  return &map;
}

void CHeadingBar::Repaint() {
  if (GetSafeHwnd() == nullptr) return;
  Invalidate(TRUE);
  UpdateWindow();
}

void CHeadingBar::SetTitleText(const std::string& text) {
  m_strTitle = text;
  Repaint();
}

bool CHeadingBar::GetTitleText(std::string& text) const {
  if (!m_bTitleRow) return false;
  text = m_strTitle;
  return true;
}

// Grows the list as needed and ignores negative columns. Unlike the title, a new text is not
// repainted here.
void CHeadingBar::SetColumnText(int column, const std::string& text) {
  if (column < 0) return;
  if (static_cast<size_t>(column) >= m_columnTexts.size()) m_columnTexts.resize(column + 1);
  m_columnTexts[column].text = text;
}

void CHeadingBar::SetColumnBitmap(int column, UINT id) {
  if (column < 0) return;
  if (static_cast<size_t>(column) >= m_columnTexts.size()) m_columnTexts.resize(column + 1);
  m_columnTexts[column].bitmap = id;
}

void CHeadingBar::SetColumnWidth(int column, int width, bool repaint) {
  if (column < 0) return;
  // Columns skipped over get width 0 and are not labelled until they are given a width.
  if (static_cast<size_t>(column) >= m_widths.size()) m_widths.resize(column + 1, 0);
  m_widths[column] = std::max(width, 0);
  // m_columns gets the whole list each time, so the borders it answers to are the ones drawn.
  m_columns.SetWidths(m_widths);
  if (repaint) Repaint();
}

// Answers whether the offset changed; an equal one causes no repaint.
bool CHeadingBar::SetScrollOffset(int offset) {
  if (offset == m_columns.ScrollOffset()) return false;
  m_columns.SetScrollOffset(offset);
  Repaint();
  return true;
}

bool CHeadingBar::GetColumnEdges(int column, int* left, int* right) const {
  if (column < 0 || static_cast<size_t>(column) >= m_widths.size()) return false;
  // Edges are given as seen in the bar: a left edge of 120 scrolled by 50 gives 70, and with a
  // width of 80 the right edge is 150. A column scrolled out may have negative edges.
  const int edge = m_columns.LeftEdge(column) - m_columns.ScrollOffset();
  if (left != nullptr) *left = edge;
  if (right != nullptr) *right = edge + m_widths[column];
  return true;
}

void CHeadingBar::SetHighlight(bool on) {
  if (on == m_bHighlight) return;
  m_bHighlight = on;
  Repaint();
}

void CHeadingBar::SetOwner(CWnd* owner, GeometryProc geometry) {
  m_pOwner = owner;
  m_geometry = std::move(geometry);
}

int CHeadingBar::TitleRowHeight() const { return m_bTitleRow ? std::max(TextHeight(), 16) + 4 : 0; }

int CHeadingBar::Height(bool recompute) {
  // The height is kept after the first call, and 0 means not worked out yet. After a change of
  // font, recompute has to be true. A text height of 13 gives 20 for the title and 18 for the
  // columns, 38 together.
  if (m_nHeight == 0 || recompute)
    m_nHeight = TitleRowHeight() + (m_bColumnRow ? TextHeight() + 5 : 0);
  return m_nHeight;
}

void CHeadingBar::PlaceAtTop(CWnd* window) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  RECT client{};
  window->GetClientRect(&client);
  MoveWindow(client.left, client.top, client.right - client.left, Height(), TRUE);
  Repaint();
}

void CHeadingBar::DrawTitleRow(HDC dc, const RECT& row) {
  const CQNUpdateApp& app = UpdateApp();
  Fill(dc, row, m_bHighlight ? kActiveCaption : kInactiveCaption);
  const int height = row.bottom - row.top;
  int x = row.left + app.m_nMargin;
  if (m_nTitleBitmap != 0) {
    const SIZE size = ChangeBitmapSize(m_nTitleBitmap);
    // A bitmap taller than the row is left out, and x then stays put so the title starts in its
    // place.
    if (size.cy > 0 && size.cy <= height) {
      DrawTransparent(dc, m_nTitleBitmap, x, row.top + (height - size.cy) / 2);
      x += size.cx + app.m_nMargin;
    }
  }
  if (!m_strTitle.empty()) {
    HGDIOBJ old = SelectObject(dc, app.BoldFont());
    SetTextColor(dc, m_bHighlight ? kActiveCaptionText : kInactiveCaptionText);
    RECT clip{x, row.top, row.right, row.bottom - 1};
    ExtTextOut(dc, x, row.top + (height - TextHeight()) / 2, ETO_CLIPPED, &clip, m_strTitle.c_str(),
               static_cast<UINT>(m_strTitle.size()), nullptr);
    SelectObject(dc, old);
  }
  Line(dc, kBlack, row.left, row.bottom - 1, row.right, row.bottom - 1);
}

void CHeadingBar::DrawColumnRow(HDC dc, const RECT& row) {
  const CQNUpdateApp& app = UpdateApp();
  Fill(dc, row, kHeadingFace);
  const int offset = m_columns.ScrollOffset();
  Line(dc, kWhite, row.left, row.top, row.right, row.top);
  // The light left edge belongs to the start of the first column, so it is drawn only while
  // nothing is scrolled away.
  if (offset == 0) Line(dc, kWhite, row.left, row.top, row.left, row.bottom);
  Line(dc, kButtonShadow, row.left, row.bottom - 2, row.right, row.bottom - 2);
  Line(dc, kBlack, row.left, row.bottom - 1, row.right, row.bottom - 1);
  HGDIOBJ oldFont = SelectObject(dc, app.NormalFont());
  const int blank = TextWidth(dc, " ");
  const int count = static_cast<int>(m_widths.size());
  // Runs over the right borders, so i == count is the end of the last column. That one gets the
  // dark line only, as no column follows to need a light edge.
  for (int i = 1; i <= count; ++i) {
    const int edge = row.left + m_columns.LeftEdge(i) - offset;
    if (i < count) Line(dc, kWhite, edge, row.top, edge, row.bottom - 2);
    Line(dc, kButtonShadow, edge - 1, row.top, edge - 1, row.bottom - 2);
  }
  Line(dc, kButtonShadow, row.right - 1, row.top, row.right - 1, row.bottom - 2);
  SetTextColor(dc, kBlack);
  const int height = row.bottom - row.top;
  for (int i = 0; i < count; ++i) {
    if (m_widths[i] == 0) continue;
    const int left = row.left + m_columns.LeftEdge(i);
    const int right = left + m_widths[i] - offset;
    // left is still unscrolled, so the offset comes off both x and right. With an edge of 100, a
    // width of 80, an offset of 30 and a blank of 4, x is 78, right is 150 and the clip ends at
    // 140.
    int x = left + 2 * blank - offset;
    const Column column =
        static_cast<size_t>(i) < m_columnTexts.size() ? m_columnTexts[i] : Column{};
    if (column.bitmap != 0) {
      const SIZE size = ChangeBitmapSize(column.bitmap);
      const int free = height - size.cy;
      if (size.cy > 0 && free >= 0) {
        // Centred, and one pixel higher when there is room: 6 free pixels give 2 above the bitmap,
        // 2 free pixels give 1.
        DrawTransparent(dc, column.bitmap, x, row.top + free / 2 - (free > 2 ? 1 : 0));
        x += size.cx + app.m_nMargin;
      }
    }
    RECT clip{x, row.top, right - 2 * blank - 2, row.bottom};
    // In a narrow column nothing is left between the margins, and the text is skipped.
    if (clip.right > clip.left && !column.text.empty())
      ExtTextOut(dc, x, row.top + 1, ETO_CLIPPED, &clip, column.text.c_str(),
                 static_cast<UINT>(column.text.size()), nullptr);
  }
  SelectObject(dc, oldFont);
}

void CHeadingBar::DrawItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  if (dc == nullptr) return;
  RECT client = item->rcItem;
  Fill(dc, client, kHeadingFace);
  SetBkMode(dc, TRANSPARENT);
  const int title = TitleRowHeight();
  if (m_bTitleRow)
    DrawTitleRow(dc, RECT{client.left, client.top, client.right, client.top + title});
  if (m_bColumnRow)
    DrawColumnRow(dc, RECT{client.left, client.top + title, client.right, client.top + Height()});
  // Comes last because it inverts what is already painted; a fill after it would wipe it out.
  DrawDragLine(dc, m_nDragLine, client.top + title, client.bottom);
}

// Inverts a patterned bar two pixels wide. Drawing it twice in the same place restores the
// picture. A negative x means there is no line.
void CHeadingBar::DrawDragLine(HDC dc, int x, int top, int bottom) {
  if (dc == nullptr || x < 0 || bottom <= top) return;
  HBRUSH pattern = PatternBrush();
  if (pattern == nullptr) return;
  HGDIOBJ old = SelectObject(dc, pattern);
  PatBlt(dc, x, top, 2, bottom - top, PATINVERT);
  SelectObject(dc, old);
}

// Painting inverts the line into the bar (and the owner's repaint into its
// column area): the old bar goes with the repaint, the new one comes with it.
void CHeadingBar::MoveDragLine(int x) {
  if (x == m_nDragLine) return;
  m_nDragLine = x;
  Repaint();
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr && m_geometry) {
    RECT area{};
    // The owner is repainted only when the callback supplies an area. UpdateWindow does it at
    // once, so the line keeps up with the pointer.
    if (m_geometry(&area)) {
      m_pOwner->InvalidateRect(&area, FALSE);
      m_pOwner->UpdateWindow();
    }
  }
}

void CHeadingBar::UpdateCursor() {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  if (m_columns.ShowsResizeCursor())
    w->setCursor(Qt::SplitHCursor);
  else
    w->unsetCursor();
}

LRESULT CHeadingBar::OnLButtonDown(WPARAM, LPARAM l) {
  // The parent hears of a press anywhere on the bar, title included. The message is posted, so it
  // is handled after this method is done.
  if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
    parent->PostMessage(kHeadingClicked, 0, 0);
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) m_pOwner->SetFocus();
  if (!m_bColumnRow || YOf(l) < TitleRowHeight()) return 0;
  m_columns.MouseDown(XOf(l));
  if (m_columns.IsDragging()) {
    // With the capture, moves and the release still arrive when the pointer leaves the bar.
    SetCapture();
    MoveDragLine(m_columns.DragLine());
  }
  UpdateCursor();
  return 0;
}

LRESULT CHeadingBar::OnMouseMove(WPARAM, LPARAM l) {
  if (!m_bColumnRow) return 0;
  // During a drag the row under the pointer doesn't matter, so the line goes on following over the
  // title too.
  if (m_columns.IsDragging()) {
    m_columns.MouseMove(XOf(l));
    MoveDragLine(m_columns.DragLine());
  } else if (YOf(l) >= TitleRowHeight()) {
    m_columns.MouseMove(XOf(l));
  } else {
    // Over the title a position far to the left is reported, so that a border in the row below
    // doesn't keep the resize cursor.
    m_columns.MouseMove(-1000);
  }
  UpdateCursor();
  return 0;
}

LRESULT CHeadingBar::OnLButtonUp(WPARAM, LPARAM l) {
  if (!m_columns.IsDragging()) return 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The line is removed before MouseUp handles the release, so it is gone from bar and owner by
  // then.
  MoveDragLine(-1);
  m_columns.MouseUp(XOf(l));
  UpdateCursor();
  return 0;
}

}  // namespace pm::repochanges
