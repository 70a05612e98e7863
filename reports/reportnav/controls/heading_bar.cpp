/*
 * Paints a title row and a row of column headings, and turns mouse input on them into actions.
 * Mouse handlers pass client coordinates to m_layout, which returns a MouseResult; Apply then
 * carries out the capture, focus, cursor, drag line and repaint it asks for. Notices to the parent
 * or the attached list go out through the post sink set in the constructor. Setters change the
 * stored state and repaint at once when the window exists. DrawItem rebuilds the whole picture
 * from that state, so nothing is drawn outside it.
 */
#include "reports/reportnav/controls/heading_bar.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::controls {

namespace {
constexpr int kColorActiveCaption = 2;
constexpr int kColorInactiveCaption = 3;
constexpr int kColorCaptionText = 9;
constexpr int kColorInactiveCaptionText = 19;

// Sign extension matters while the mouse is captured: 0xFFFB has to read as -5, a point left of
// the bar, not as 65531.
int GET_X_LPARAM(LPARAM l) { return static_cast<short>(l & 0xFFFF); }
int GET_Y_LPARAM(LPARAM l) { return static_cast<short>((l >> 16) & 0xFFFF); }

void Line(HDC dc, COLORREF c, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The old pen goes back first, because GDI does not delete a pen that is still selected into a
  // context.
  SelectObject(dc, old);
  DeleteObject(pen);
}
void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A picture of the module, loaded for one use: the caller deletes it.
HBITMAP LoadPicture(HINSTANCE module, UINT id) {
  return id != 0 ? LoadBitmap(module, MAKEINTRESOURCE(id)) : nullptr;
}

SIZE BitmapSize(HBITMAP picture) {
  BITMAP info{};
  // A missing or unreadable picture measures 0 by 0, which callers treat as taking no room.
  if (picture == nullptr || GetObject(picture, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

SIZE PictureSize(HINSTANCE module, UINT id) {
  HBITMAP picture = LoadPicture(module, id);
  const SIZE size = BitmapSize(picture);
  if (picture != nullptr) DeleteObject(picture);
  return size;
}
}  // namespace

CHeadingBar::CHeadingBar(BOOL titleRow, BOOL headingRow, ResizeFn resize, void* context)
    : m_bTitleRow(titleRow),
      m_bHeadingRow(headingRow),
      m_layout(titleRow != 0, headingRow != 0, resize, context) {
  // The target is looked up when a message is sent, so a list attached later is reached too.
  // Messages are posted, not sent, so the receiver runs after the current mouse handler, and they
  // are dropped when the target has no window.
  m_layout.SetPostSink([this](const PostedMessage& m) {
    CWnd* to = m.target == PostTarget::List ? m_pList : GetParent();
    if (to && to->GetSafeHwnd()) to->PostMessage(m.message, m.wParam, m.lParam);
  });
}

CHeadingBar::~CHeadingBar() = default;

int CHeadingBar::OnCreate() {
  // Boundaries react to the pointer without a button held.
  if (QWidget* w = GetWidget()) w->setMouseTracking(true);
  return CButton::OnCreate();
}

const pm::platform::ui::MessageMap* CHeadingBar::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  // Built on first use and shared by all bars. A quick second press arrives as a double-click
  // message instead of a button-down, so both go to the same handler; otherwise every second fast
  // click would be lost.
  static const pm::platform::ui::MessageMap map{
      CButton::GetMessageMap(),
      {OnMessageEntry(WM_MOUSEMOVE, &CHeadingBar::OnMouseMove),
       OnMessageEntry(WM_LBUTTONDOWN, &CHeadingBar::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONDBLCLK, &CHeadingBar::OnLButtonDown),
       OnMessageEntry(WM_RBUTTONDOWN, &CHeadingBar::OnRButtonDown),
       OnMessageEntry(WM_LBUTTONUP, &CHeadingBar::OnLButtonUp)}};
  return &map;
}

// Measuring goes through a memory context: a window context would give the
// bar a back buffer in place of its owner drawing.
HDC CHeadingBar::MeasureDC() { return GetSafeHwnd() ? CreateCompatibleDC(nullptr) : nullptr; }

HINSTANCE CHeadingBar::BitmapModule() const {
  return m_hBitmapModule != nullptr ? m_hBitmapModule : BrowserModule();
}

void CHeadingBar::SetTitle(const char* text) {
  m_title = text ? text : "";
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

BOOL CHeadingBar::GetTitle(std::string& text) const {
  if (!m_bTitleRow) return FALSE;
  text = m_title;
  return TRUE;
}

void CHeadingBar::SetActive(BOOL active) {
  // Compares truth values, so 1 and 2 both count as active and cause no repaint.
  if ((active != 0) == (m_bActive != 0)) return;
  m_bActive = active;
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CHeadingBar::SetTitleBitmap(UINT id) {
  if (id == m_nTitleBitmap) return;
  m_nTitleBitmap = id;
  // The picture's height is part of the measurements, so the height is forced to be worked out
  // anew before the repaint.
  CalcHeight(TRUE);
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CHeadingBar::AttachList(CWnd* list, RowsRectFn rowsRect) {
  m_pList = list;
  m_rowsRect = rowsRect;
  m_layout.SetListAttached(list != nullptr);
}

int CHeadingBar::CalcColumnWidth(int column) {
  // Without a window there is no context and the answer is 0. The context made here is the
  // caller's to delete, after the old font is selected back.
  HDC dc = MeasureDC();
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const std::string& heading = m_layout.Heading(column);
  const int width = CHeadingLayout::CalcColumnWidth(0, TextWidth(dc, heading.c_str()),
                                                    !heading.empty(), TextGap(dc));
  SelectObject(dc, old);
  DeleteDC(dc);
  return width;
}

void CHeadingBar::SetColumn(int column, const char* heading) {
  // The heading is stored first with width 0, because CalcColumnWidth reads its text back from the
  // layout.
  m_layout.SetColumn(column, heading ? heading : "", 0);
  m_layout.SetColumnWidth(column, CalcColumnWidth(column));
}

void CHeadingBar::SetColumnWidth(int column, int width, BOOL repaint) {
  m_layout.SetColumnWidth(column, width);
  if (repaint && GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CHeadingBar::RemoveAllColumns() {
  m_layout.RemoveAllColumns();
  CalcHeight(TRUE);
}

BOOL CHeadingBar::SetScrollOffset(int x) {
  // FALSE from the layout ends the call without a repaint and is passed on to the caller.
  if (!m_layout.SetScrollOffset(x)) return FALSE;
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return TRUE;
}

void CHeadingBar::SetFirstColumnOffset(int x) {
  m_layout.SetFirstColumnOffset(x);
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

int CHeadingBar::CalcHeight(BOOL force) {
  CHeadingLayout::Metrics m;
  HDC dc = MeasureDC();
  if (dc) {
    HGDIOBJ old = SelectObject(dc, StandardFont());
    m.textHeight = TextHeight(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    m.titleBitmapHeight = PictureSize(BitmapModule(), m_nTitleBitmap).cy;
  }
  // The last argument tells the layout whether the metrics were really measured; without a window
  // they hold only their defaults.
  return m_layout.CalcHeight(m, force != 0, dc != nullptr);
}

int CHeadingBar::GetTitleRowHeight() {
  CalcHeight(FALSE);
  return m_layout.TitleRowHeight();
}

void CHeadingBar::RecalcLayout(CWnd* window) {
  // Null means the parent set by SetLayoutParent; when that is missing too, or has no window,
  // nothing moves.
  if (!window) window = m_pLayoutParent;
  if (!window || !window->GetSafeHwnd()) return;
  RECT client{};
  window->GetClientRect(&client);
  // The bar takes the full client width at the top of the window and as much height as its rows
  // need.
  MoveWindow(client.left, client.top, client.right - client.left, CalcHeight(FALSE), TRUE);
  Invalidate(TRUE);
}

void CHeadingBar::DrawItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  RECT client{};
  GetClientRect(&client);
  // Also brings the row heights up to date before they are read below.
  client.bottom = client.top + CalcHeight(FALSE);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, StandardFont());
  const int gap = TextGap(dc);
  SelectObject(dc, StandardFont());
  int top = client.top;
  if (m_bTitleRow) {
    const int h = m_layout.TitleRowHeight();
    RECT row{client.left, top, client.right, top + h};
    Fill(dc, row, SysColor(m_bActive ? kColorActiveCaption : kColorInactiveCaption));
    RECT clip = row;
    clip.left += gap;
    if (HBITMAP picture = LoadPicture(BitmapModule(), m_nTitleBitmap)) {
      const SIZE size = BitmapSize(picture);
      // A picture taller than the row is left out, and the title then starts at the plain gap.
      // Otherwise it is centred: height 16 in a row of 20 starts 2 pixels down. Magenta is its
      // transparent colour.
      if (size.cy > 0 && size.cy <= h) {
        DrawTransparentBitmap(dc, picture, POINT{clip.left, top + (h - size.cy) / 2},
                              RGB(255, 0, 255));
        clip.left += size.cx + gap;
      }
      DeleteObject(picture);
    }
    if (!m_title.empty()) {
      // Only the title uses this font, so the standard one is selected again before the headings
      // are measured and drawn.
      if (m_hTitleFont != nullptr) SelectObject(dc, m_hTitleFont);
      SetTextColor(dc, SysColor(m_bActive ? kColorCaptionText : kColorInactiveCaptionText));
      const int th = TextHeight(dc);
      ExtTextOut(dc, clip.left, top + (h - th) / 2, ETO_CLIPPED, &clip, m_title.c_str(),
                 static_cast<UINT>(m_title.size()), nullptr);
      SelectObject(dc, StandardFont());
    }
    Line(dc, RGB(0, 0, 0), client.left, top + h - 1, client.right, top + h - 1);
    top += h;
  }
  if (m_bHeadingRow) {
    const int h = m_layout.HeadingRowHeight();
    const int bottom = top + h;
    RECT row{client.left, top, client.right, bottom};
    Fill(dc, row, SysColor(COLOR_BTNFACE));
    const int scroll = m_layout.ScrollOffset();
    Line(dc, RGB(255, 255, 255), scroll < 1 ? client.left : 1, top, client.right, top);
    if (scroll < 1) Line(dc, RGB(255, 255, 255), client.left, top, client.left, bottom);
    Line(dc, SysColor(COLOR_BTNSHADOW), client.left, bottom - 2, client.right, bottom - 2);
    Line(dc, RGB(0, 0, 0), client.left, bottom - 1, client.right, bottom - 1);
    // Positions are worked out for the current width before they are read; they do not include the
    // scroll offset, which is subtracted at each use.
    m_layout.Layout(client.right - client.left);
    const std::vector<int>& pos = m_layout.Positions();
    if (m_layout.ColumnCount() > 0) {
      for (size_t i = 1; i < pos.size(); ++i) {
        // Position 120 with scroll 30 puts the white line at 90 and the shadow at 89, which
        // together look like a raised edge. The loop starts at 1 because the first position has no
        // column before it.
        const int x = client.left + pos[i] - scroll;
        Line(dc, RGB(255, 255, 255), x, top, x, bottom - 2);
        Line(dc, SysColor(COLOR_BTNSHADOW), x - 1, top, x - 1, bottom - 2);
      }
      Line(dc, SysColor(COLOR_BTNSHADOW), client.right - 1, top, client.right - 1, bottom);
    }
    if (m_layout.Pressed()) {
      const RECT& c = m_layout.PressedCell();
      // Dark lines at the top and left make the pressed cell look sunken; they are drawn after the
      // normal edges so that they cover them.
      Line(dc, RGB(0, 0, 0), c.left, c.top, c.right, c.top);
      Line(dc, RGB(0, 0, 0), c.left, c.top, c.left, c.bottom);
      Line(dc, SysColor(COLOR_BTNFACE), c.left + 1, c.bottom - 2, c.right - 1, c.bottom - 2);
      if (m_layout.Dragging()) {
        // The dragged heading's frame in the grey checkerboard.
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        // Four filled strips, 3 pixels thick, leave the inside of the cell as it was painted.
        RECT strips[4] = {{c.left, c.top, c.right, c.top + 3},
                          {c.left, c.bottom - 3, c.right, c.bottom},
                          {c.left, c.top, c.left + 3, c.bottom - 1},
                          {c.right - 3, c.top, c.right, c.bottom - 1}};
        for (const RECT& s : strips) FillRect(dc, &s, grey);
        DeleteObject(grey);
      }
    }
    SetTextColor(dc, SysColor(COLOR_BTNTEXT));
    for (int i = 0; i < m_layout.ColumnCount(); ++i) {
      // Columns of width 0 draw neither picture nor text.
      if (m_layout.ColumnWidth(i) == 0) continue;
      const int x = client.left + pos[static_cast<size_t>(i)] - scroll;
      const int width = m_layout.DrawnWidth(i) - 2;
      const std::string& text = m_layout.Heading(i);
      int tw = TextWidth(dc, text.c_str());
      // The heading's picture stands left of its text.
      HBITMAP picture = LoadPicture(BitmapModule(), m_layout.ColumnBitmap(i));
      SIZE pictureSize{0, 0};
      if (picture != nullptr) {
        pictureSize = BitmapSize(picture);
        tw += pictureSize.cx + gap;
      }
      int offset = gap;
      const int align = m_layout.GetColumnAlign(i);
      // With width 98, gap 6 and text 40, alignment 1 starts at 98 - 6 - 40 = 52 and alignment 2
      // at (98 - 40) / 2 = 29. The offset never falls below the gap, so text that is too wide
      // keeps its beginning and is clipped on the right.
      if (align == 1) offset = std::max(std::max(gap, width - gap - tw), offset);
      if (align == 2) offset = std::max(std::max(gap, (width - tw) / 2), offset);
      // The pressed heading moves one pixel right and down, in step with its sunken edges.
      const int shift = m_layout.Pressed() && m_layout.PressedColumn() == i ? 1 : 0;
      RECT clip{x, top, x + width, bottom};
      if (picture != nullptr) {
        // A picture wider than the column is not drawn, but the text offset still moves past it.
        if (pictureSize.cx + gap <= width)
          DrawTransparentBitmap(dc, picture,
                                POINT{x + offset + shift, top + (h - pictureSize.cy) / 2 + shift},
                                RGB(255, 0, 255));
        DeleteObject(picture);
        offset += pictureSize.cx + gap;
      }
      ExtTextOut(dc, x + offset + shift, top + 1 + shift, ETO_CLIPPED, &clip, text.c_str(),
                 static_cast<UINT>(text.size()), nullptr);
    }
  }
  // Drawn last, because it inverts what is already painted. It starts below the title row, and a
  // negative m_trackX draws nothing.
  DrawTrackLine(dc, m_trackX, m_layout.TitleRowHeight(), client.bottom, m_hTrackPattern);
  SelectObject(dc, oldFont);
}

void CHeadingBar::RepaintPressed() {
  Invalidate(TRUE);
  UpdateWindow();
}

void CHeadingBar::Apply(const CHeadingLayout::MouseResult& r) {
  if (r.capture) SetCapture();
  // Releases the capture only when this bar holds it, so another window's capture is not broken.
  if (r.releaseCapture && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (r.focusList && m_pList && m_pList->GetSafeHwnd()) m_pList->SetFocus();
  // -2 means leave the line as it is, while -1 takes it away.
  if (r.trackLine != -2) UpdateTrackLine(r.trackLine);
  if (r.repaintPressed) RepaintPressed();
  if (QWidget* w = GetWidget()) {
    switch (r.cursor) {
      case CHeadingLayout::Cursor::Resize:
        w->setCursor(Qt::SplitHCursor);
        break;
      case CHeadingLayout::Cursor::Drag:
        w->setCursor(Qt::DragMoveCursor);
        break;
      case CHeadingLayout::Cursor::NoDrop:
        w->setCursor(Qt::ForbiddenCursor);
        break;
      case CHeadingLayout::Cursor::None:
        w->unsetCursor();
        break;
    }
  }
}

LRESULT CHeadingBar::OnMouseMove(WPARAM, LPARAM l) {
  // Read before the layout handles the move, since the call may change it. A repaint follows when
  // the marker appears or disappears, and on each move of a drag.
  const bool wasVisible = m_layout.MarkerVisible();
  Apply(m_layout.OnMouseMove(GET_X_LPARAM(l), GET_Y_LPARAM(l), CalcHeight(FALSE)));
  if (wasVisible != m_layout.MarkerVisible() || m_layout.Dragging()) RepaintPressed();
  return 0;
}

LRESULT CHeadingBar::OnLButtonDown(WPARAM, LPARAM l) {
  Apply(m_layout.OnLButtonDown(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
  return 0;
}

LRESULT CHeadingBar::OnRButtonDown(WPARAM, LPARAM l) {
  Apply(m_layout.OnRButtonDown(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
  return 0;
}

LRESULT CHeadingBar::OnLButtonUp(WPARAM, LPARAM l) {
  // Remembered beforehand because the release may end the resizing, and the bar has to be
  // repainted afterwards.
  const bool resizing = m_layout.Resizing();
  Apply(m_layout.OnLButtonUp(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
  if (resizing || !m_layout.Pressed()) RepaintPressed();
  return 0;
}

// The line is inverted into the bar's own painting (and the list's band,
// through the list's repaint): a context taken outside painting would give
// the windows back buffers in place of their own drawing.
void CHeadingBar::UpdateTrackLine(int x) {
  if (x == m_trackX) return;
  m_trackX = x;
  // Repainting removes the old line as well: DrawItem fills the rows again and inverts only at the
  // new x, so no second inversion is needed to erase it.
  Invalidate(FALSE);
  UpdateWindow();
  RECT rows{};
  // The list takes part only if AttachList was given a callback and that callback reports a
  // rectangle.
  if (m_pList != nullptr && m_pList->GetSafeHwnd() && m_rowsRect != nullptr &&
      m_rowsRect(m_pList, &rows)) {
    m_pList->InvalidateRect(&rows, FALSE);
    m_pList->UpdateWindow();
  }
}

void CHeadingBar::DrawTrackLine(HDC dc, int x, int top, int bottom, HBRUSH pattern) {
  if (x < 0 || !dc) return;
  if (pattern == nullptr) {
    PatBlt(dc, x, top, 2, bottom - top, DSTINVERT);
    return;
  }
  HGDIOBJ old = SelectObject(dc, pattern);
  // Combines the brush with the pixels below by exclusive or, so pattern bits of 0 leave the
  // picture unchanged and bits of 1 invert it.
  PatBlt(dc, x, top, 2, bottom - top, PATINVERT);
  SelectObject(dc, old);
}

}  // namespace pm::reportnav::controls
