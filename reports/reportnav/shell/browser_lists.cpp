/*
 * Sizes the browser's list windows to whole items and paints the items of its picture lists. The
 * measures come from the shared drawing resources, with fixed values in their place until those
 * are set up, so both work before the browser is fully started.
 */
#include "reports/reportnav/shell/browser_lists.h"

#include <QWidget>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav {

void BrowserIntegralHeight(CWnd* wnd, int itemHeight) {
  if (itemHeight <= 0 || wnd == nullptr) return;
  QWidget* w = wnd->GetWidget();
  if (w == nullptr) return;
  RECT client{};
  wnd->GetClientRect(&client);
  // Two heights are in play: itemHeight is what the client area is divided by, rowHeight what the
  // remainder is judged by.
  int rowHeight = ResultsHost().listItemHeight();
  if (rowHeight <= 0) rowHeight = itemHeight;
  const int delta =
      pm::uicontrols::IntegralHeightDelta(client.bottom - client.top, itemHeight, rowHeight);
  if (delta == 0) return;
  const QRect g = w->geometry();
  // The difference was measured on the client area but is added to the outer height, which leaves
  // the borders as they are.
  wnd->MoveWindow(g.x(), g.y(), g.width(), g.height() + delta, TRUE);
}

int PictureListItemHeight() {
  const int height = report::Graphics().minRowHeight;
  return height > 0 ? height : 18;
}

int DrawPictureListItem(const DRAWITEMSTRUCT& d, HBITMAP bitmap, int textGap,
                        const std::string& text) {
  const bool selected = (d.itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(controls::SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d.hDC, &d.rcItem, b);
  // The brush is made for each item, so it must be deleted here or every repaint would leak one.
  DeleteObject(b);
  const int margin = report::Graphics().gap > 0 ? report::Graphics().gap : 2;
  int x = d.rcItem.left + margin;
  if (bitmap != nullptr) {
    DrawTransparentBitmap(d.hDC, bitmap, POINT{x, d.rcItem.top + 1},
                          report::Graphics().transparent);
    BITMAP info{};
    // The text moves right by the bitmap's width only if that can be read. With left 0, gap 2, a
    // bitmap 16 wide and textGap 4 the text starts at 22.
    if (GetObject(bitmap, sizeof info, &info) != 0) x += info.bmWidth;
  }
  x += textGap;
  // Keeps TextOut from painting a background box over the fill.
  SetBkMode(d.hDC, TRANSPARENT);
  SetTextColor(d.hDC, controls::SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(d.hDC, controls::StandardFont());
  TextOut(d.hDC, x, d.rcItem.top + 1, text.c_str(), static_cast<int>(text.size()));
  const int right = x + controls::TextWidth(d.hDC, text.c_str(), static_cast<int>(text.size()));
  // The caller's font goes back into the device context.
  SelectObject(d.hDC, old);
  return right;
}

}  // namespace pm::reportnav
