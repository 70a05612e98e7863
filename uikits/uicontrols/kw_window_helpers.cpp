// The helpers that need the window system.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/qt_window.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::uicontrols {

// Gives the primary screen's available geometry, or 1024 by 768 when there is no GUI application
// or no screen.
SIZE FullScreenClientSize() {
  // The cast yields null both without an application object and for a plain QCoreApplication, so
  // primaryScreen() is asked only once a GUI application exists.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect r = screen->availableGeometry();
      return SIZE{r.width(), r.height()};
    }
  }
  return SIZE{1024, 768};
}

}  // namespace pm::uicontrols

void KWIntegralHeight(CWnd* wnd, int itemHeight) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr) return;
  RECT client{};
  wnd->GetClientRect(&client);
  const CKWBaseApp* app = KWGetBaseApp();
  const int delta = pm::uicontrols::IntegralHeightDelta(client.bottom - client.top, itemHeight,
                                                        app ? app->m_nTextHeight : 0);
  // A height that already fits ends here, without a needless move and repaint.
  if (delta == 0) return;
  // The window keeps its place and width; only its height changes.
  const QRect g = w->geometry();
  wnd->MoveWindow(g.x(), g.y(), g.width(), g.height() + delta, TRUE);
}
