#include "reports/reportnav/shell/browser_lists.h"

#include <QWidget>

#include "platform/qt/qt_window.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav {

void BrowserIntegralHeight(CWnd* wnd, int itemHeight) {
  if (itemHeight <= 0 || wnd == nullptr) return;
  QWidget* w = wnd->GetWidget();
  if (w == nullptr) return;
  RECT client{};
  wnd->GetClientRect(&client);
  int rowHeight = Parts().listItemHeight();
  if (rowHeight <= 0) rowHeight = itemHeight;
  const int delta =
      pm::uicontrols::IntegralHeightDelta(client.bottom - client.top, itemHeight, rowHeight);
  if (delta == 0) return;
  const QRect g = w->geometry();
  wnd->MoveWindow(g.x(), g.y(), g.width(), g.height() + delta, TRUE);
}

}  // namespace pm::reportnav
