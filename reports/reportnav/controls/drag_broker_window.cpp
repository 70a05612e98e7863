/*
 * Connects the drag-and-drop broker to real windows. The broker reaches the system through the
 * callbacks built in Services, while CDragDropBrokerWnd passes captured mouse messages to it in
 * screen coordinates. One holder owns the window for the whole process, and BrokerWindow is the
 * way to ask whether it is usable. CreateBrokerWindow can be called repeatedly: it makes the
 * window only when there is none and installs the callbacks once.
 */
#include "reports/reportnav/controls/drag_broker_window.h"

#include <QWidget>

#include <map>
#include <memory>

#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::controls {

namespace {

std::unique_ptr<CDragDropBrokerWnd>& Held() {
  // The holder is allocated and not freed, so no static destructor touches the window during
  // process exit.
  static auto* window = new std::unique_ptr<CDragDropBrokerWnd>();  // used until the process ends
  return *window;
}

// The child of a window at a screen point (the window itself when no child
// lies there).
HWND ChildAt(HWND window, POINT screen) {
  CWnd* wnd = CWnd::FromHandle(window);
  QWidget* widget = wnd != nullptr ? wnd->GetWidget() : nullptr;
  if (widget == nullptr) return nullptr;
  QWidget* child = widget->childAt(widget->mapFromGlobal(QPoint(screen.x, screen.y)));
  CWnd* found = child != nullptr ? CWnd::FromWidget(child) : nullptr;
  // A child widget without a CWnd of its own counts as the outer window; null comes back only when
  // the outer window has no widget.
  return found != nullptr ? found->m_hWnd : window;
}

BrokerWindowing Services() {
  BrokerWindowing w;
  w.childAt = ChildAt;
  w.ctrlDown = [] { return GetKeyState(VK_CONTROL) < 0; };
  w.showCursor = [](UINT cursor) {
    if (HCURSOR shape = BrokerCursor(cursor)) SetCursor(shape);
  };
  w.capture = [](bool on) {
    // The window is looked up at each call, so callbacks installed once still work after the
    // window is destroyed and made again. Capture held by another window is left alone.
    CDragDropBrokerWnd* window = BrokerWindow();
    if (on && window != nullptr)
      SetCapture(window->m_hWnd);
    else if (!on && window != nullptr && GetCapture() == window->m_hWnd)
      ReleaseCapture();
  };
  w.sourceButtonUp = [](HWND source, POINT screen, UINT keys) {
    // The source may have been destroyed during the drag, hence the check. The message carries
    // screen coordinates, not client ones.
    if (IsWindow(source))
      SendMessage(source, WM_LBUTTONUP, keys,
                  MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
  };
  return w;
}

POINT ScreenPoint(CWnd& window, LPARAM point) {
  // The halves are read as signed: 0xFFF6 means -10. Under capture the pointer can lie left of or
  // above the window, and an unsigned reading would place it far to the right or below.
  POINT p{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
  window.ClientToScreen(&p);
  return p;
}

}  // namespace

const pm::platform::ui::MessageMap* CDragDropBrokerWnd::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CWnd::GetMessageMap(),
      {OnMessageEntry(WM_MOUSEMOVE, &CDragDropBrokerWnd::OnMouseMove),
       OnMessageEntry(WM_LBUTTONUP, &CDragDropBrokerWnd::OnLButtonUp)}};
  return &map;
}

LRESULT CDragDropBrokerWnd::OnMouseMove(WPARAM keys, LPARAM point) {
  const POINT screen = ScreenPoint(*this, point);
  // Capture sends the moves here whatever lies under the pointer, so the target has to be looked
  // up by position.
  Broker().MouseMove(screen, WindowFromPoint(screen), static_cast<UINT>(keys));
  return 0;
}

LRESULT CDragDropBrokerWnd::OnLButtonUp(WPARAM keys, LPARAM point) {
  CDragDropBroker& broker = Broker();
  if (!broker.IsDragging()) return 0;
  broker.Release(ScreenPoint(*this, point), static_cast<UINT>(keys));
  return 0;
}

CDragDropBrokerWnd* BrokerWindow() {
  CDragDropBrokerWnd* window = Held().get();
  // An object whose handle is gone counts as no window, which lets CreateBrokerWindow replace it.
  return window != nullptr && window->m_hWnd != nullptr ? window : nullptr;
}

BOOL CreateBrokerWindow(CWnd* parent) {
  if (BrokerWindow() == nullptr) {
    QWidget* host = parent != nullptr ? parent->GetWidget() : nullptr;
    if (host == nullptr) return FALSE;
    // A child that is never shown: it only listens while it holds the capture.
    auto* widget = new QWidget(host);
    widget->setGeometry(0, 0, 0, 0);
    widget->hide();
    Held() = std::make_unique<CDragDropBrokerWnd>();
    if (!Held()->Attach(widget)) {
      // On failure the wrapper goes first and then the widget, which would otherwise remain as a
      // stray child of the host.
      Held().reset();
      delete widget;
      return FALSE;
    }
    Held()->SetWindowText("Drag-Drop Broker");
  }
  for (UINT cursor :
       {kCurNoDrop, kCurFolderMove, kCurFolderCopy, kCurReportMove, kCurReportCopy, kCurShow,
        kCurArchive, kCurLocate, kCurRun, kCurIcon, kCurElementMove, kCurElementCopy, kCurArrow})
    BrokerCursor(cursor);
  if (!Broker().HasWindowing()) Broker().SetWindowing(Services());
  return TRUE;
}

BOOL InitializeBroker(CWnd* frame) {
  Broker().RemoveAll();
  CreateBrokerWindow(frame);
  return TRUE;
}

void DestroyBrokerWindow() {
  if (CDragDropBrokerWnd* window = BrokerWindow()) {
    // Capture is given up while the handle is still known; after the reset it could not be
    // compared.
    if (GetCapture() == window->m_hWnd) ReleaseCapture();
  }
  Held().reset();
}

HCURSOR BrokerCursor(UINT cursor) {
  static auto* loaded = new std::map<UINT, HCURSOR>();  // loaded once, kept for the process
  const auto it = loaded->find(cursor);
  if (it != loaded->end()) return it->second;
  const HCURSOR shape = cursor == kCurArrow ? LoadCursor(nullptr, IDC_ARROW)
                                            : LoadCursor(BrowserModule(), MAKEINTRESOURCE(cursor));
  // A failed load is not stored, so the next request for that cursor tries again.
  if (shape != nullptr) (*loaded)[cursor] = shape;
  return shape;
}

}  // namespace pm::reportnav::controls
