/*
 * Makes uikit's resources reachable and supplies window services for coordinates, metrics and
 * colours. One ExtensionModule owns the library's place in the resource chain, from its first use
 * until static destruction. Strings are loaded by switching the current resource handle to that
 * module for a moment and then restoring the earlier one. The rectangle functions treat right and
 * bottom as exclusive, and distinguish top-level windows from children because Qt gives their
 * geometry in different coordinates.
 */
#include "uikits/uikit/uikit_module.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <map>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_window.h"
#include "uikits/corefound/fxexception.h"

namespace pm::uikit {
namespace {

// The library's resources join the class library's chain while it is loaded,
// so templates and pictures it asks for by number are found.
struct ExtensionModule {
  HINSTANCE handle;
  ExtensionModule() : handle(pm::platform::GetOrCreateModule("uikit")) {
    pm::platform::JoinResourceChain(handle);
  }
  ~ExtensionModule() { pm::platform::LeaveResourceChain(handle); }
};

ExtensionModule& Module() {
  // A local static is built on the first call, so static initialisers elsewhere may ask for the
  // module before this file's own have run.
  static ExtensionModule module;
  return module;
}

// Forces the module into the chain at load time, even if nobody calls ModuleHandle.
[[maybe_unused]] const bool g_joined = (Module(), true);

COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

}  // namespace

void ForgetConfirmationWord();  // uiconfirmdialog.cpp

HINSTANCE ModuleHandle() { return Module().handle; }

HINSTANCE SelectUiKitResources(bool select, HINSTANCE previous) {
  if (select) {
    // The old handle must be read before it is replaced; the caller hands it back as `previous` to
    // undo the selection.
    const HINSTANCE replaced = AfxGetResourceHandle();
    AfxSetResourceHandle(Module().handle);
    return replaced;
  }
  AfxSetResourceHandle(previous);
  return nullptr;
}

std::string LoadUiKitString(UINT id) {
  // The selector has to live until the string is loaded, since AfxGetResourceHandle in the next
  // statement is meant to see uikit's module.
  CFXResourceSelector selector(&SelectUiKitResources);
  return pm::platform::LoadResourceString(AfxGetResourceHandle(), id).value_or(std::string());
}

void ResetUiKit() { ForgetConfirmationWord(); }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXHSCROLL:
    case SM_CYVSCROLL:
      return 17;
    default:
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  // Without an application object a default palette stands in, so the call also works before the
  // application is created.
  const QPalette palette = qApp ? QApplication::palette() : QPalette();
  switch (index) {
    case COLOR_WINDOW:
      return FromQColor(palette.color(QPalette::Base));
    case COLOR_BTNFACE:
      return FromQColor(palette.color(QPalette::Button));
    default:
      return 0;
  }
}

void ClientToScreen(const CWnd* wnd, POINT* point) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr || point == nullptr) return;
  const QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

void ScreenToClient(const CWnd* wnd, POINT* point) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr || point == nullptr) return;
  const QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

void ScreenToClient(const CWnd* wnd, RECT* rect) {
  if (rect == nullptr) return;
  // The two corners are converted separately through the POINT overload. Without a widget neither
  // changes, and the rectangle comes back as it was.
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ScreenToClient(wnd, &a);
  ScreenToClient(wnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

RECT WindowRectInParent(const CWnd* child) {
  RECT r{};
  if (child == nullptr) return r;
  QWidget* w = child->GetWidget();
  if (w == nullptr) return r;
  if (!w->isWindow()) {
    const QRect g = w->geometry();
    // QRect::right() is left + width - 1, so the exclusive edge is computed instead: left 10 and
    // width 100 give 110, not 109.
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  child->GetWindowRect(&r);
  return r;
}

void MoveToRect(CWnd* wnd, const RECT& rect, bool repaint) {
  if (wnd == nullptr) return;
  wnd->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  repaint ? TRUE : FALSE);
}

RECT WindowScreenRect(const CWnd* wnd) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr) return RECT{};
  if (!w->isWindow()) {
    RECT r{};
    wnd->GetWindowRect(&r);
    return r;
  }
  // For a top-level widget geometry() leaves out the window manager's frame, and
  // SetWindowScreenRect hands the same rectangle to setGeometry.
  const QRect g = w->geometry();
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void SetWindowScreenRect(CWnd* wnd, const RECT& rect) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr) return;
  // An inverted rectangle is reduced to size zero: left 50 and right 40 give width 0.
  const int width = std::max(0, rect.right - rect.left),
            height = std::max(0, rect.bottom - rect.top);
  if (w->isWindow()) {
    w->setGeometry(rect.left, rect.top, width, height);
    return;
  }
  QPoint topLeft(rect.left, rect.top);
  // A child's geometry is relative to its parent, so the screen position is mapped into the parent
  // first.
  if (QWidget* parent = w->parentWidget()) topLeft = parent->mapFromGlobal(topLeft);
  w->setGeometry(topLeft.x(), topLeft.y(), width, height);
}

RECT DesktopRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // A fixed desktop size keeps callers working when Qt reports no screen.
  if (screen == nullptr) return RECT{0, 0, 1024, 768};
  const QRect g = screen->geometry();
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace pm::uikit
