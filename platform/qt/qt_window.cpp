/*
 * Runs Win32-style window handles and messages on top of Qt widgets. Attach gives a CWnd its
 * handle, registers it and installs a WidgetBridge, whose event filter turns Qt events into
 * WindowProc calls; WindowProc tries the message map first and then the built-in defaults. Drawing
 * goes into a back buffer that is copied onto the widget during a paint. The free functions
 * towards the end find the CWnd by its handle and forward to it, sharing the maps of windows,
 * properties, control ids, drops and hooks. A message handler may destroy its own window, so
 * several paths look the handle up again before they touch the object.
 */
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/core/window_class.h"
#include "platform/core/winerror.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window_internal.h"

namespace pm::platform::ui {
namespace {

// Attach writes the handle into this widget property and HandleOf reads it back. It is not cleared
// when the CWnd lets go of the widget, so a handle read from it still has to pass through
// FromHandle.
constexpr const char* kHandleProperty = "pm_hwnd";

// Windows by handle, and their properties by upper-cased name.
std::unordered_map<HWND, CWnd*>& Windows() {
  // Built on first use, so static objects elsewhere can call this before the statics of this file
  // are ready.
  static std::unordered_map<HWND, CWnd*> windows;
  return windows;
}
std::map<HWND, std::map<std::string, HANDLE>>& Properties() {
  // A window's entry goes with it in WidgetGoneQuiet; ResetWindowState sweeps out entries whose
  // handle is no longer a window.
  static std::map<HWND, std::map<std::string, HANDLE>> props;
  return props;
}
// Control ids by window handle. An entry appears with the first SetDlgCtrlID; GetDlgCtrlID gives 0
// without one, so an id of 0 and no id look alike.
std::map<HWND, int>& ControlIds() {
  static std::map<HWND, int> ids;
  return ids;
}
// The window holding the mouse capture, or null. Read it through GetCapture where a stale handle
// matters, since that tests it with IsWindow.
HWND g_capture = nullptr;

// SetProp, GetProp and RemoveProp share this key, so a property set as "Abc" is found as "ABC".
std::string PropertyKey(LPCSTR name) { return pm::cp1252::ToUpper(name); }

HWND HandleOf(const QWidget* w) {
  if (w == nullptr) return nullptr;
  // A widget without the property yields an invalid QVariant, whose value is 0, and so a null
  // handle.
  return reinterpret_cast<HWND>(w->property(kHandleProperty).value<quintptr>());
}

// Qt's buttons() is the state after the event: a left press has MK_LBUTTON set and a left release
// has it clear, as the mouse messages expect.
WPARAM MouseKeys(const QMouseEvent* e) {
  WPARAM keys = 0;
  if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (e->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Packs x into the low word and y into the high word. Going through SHORT keeps negative
// positions: x = -3 becomes 0xFFFD, which a handler reads back as a signed 16-bit -3. Fractions
// are cut off, so 12.7 becomes 12.
LPARAM PointParam(const QPointF& p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x())),
                    static_cast<WORD>(static_cast<SHORT>(p.y())));
}

}  // namespace

QString MenuText(const std::string& text) { return ToQString(text); }

// Translates a Qt key to a Win32 virtual key code, or 0 where there is no mapping; the KeyPress
// case leaves such keys to Qt. The letter, digit and function key ranges are contiguous on both
// sides: Key_C gives 'A' + 2 = 0x43 and Key_F5 gives 0x70 + 4 = 0x74.
WORD VirtualKeyFromQt(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<WORD>(0x70 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Return:
    // The keypad's Enter and the main Return give the same code, so a WM_KEYDOWN handler cannot
    // tell them apart.
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

// Turns the widget's events into the window's messages and notices when
// the widget goes.
// Dropped files: a drop lives while its WM_DROPFILES is handled.
struct Drop {
  std::vector<std::string> files;
  // In the widget's own coordinates, since DropFiles tests it against the widget's rect.
  POINT point{};
  // Becomes the return value of DragQueryPoint, which fills in the point in either case.
  bool inClient = true;
};
// The drops in progress. DropFiles adds an entry and removes it after the message; a handler may
// remove it sooner with DragFinish, after which the handle answers no more queries.
std::map<HDROP, Drop>& Drops() {
  static std::map<HDROP, Drop> drops;
  return drops;
}
// The dropped local files as 1252 names. A name 1252 cannot hold would
// name another file: it is refused by name at the drop (`unheld` set, in
// UTF-8) and left out, while dragging it still shows as a drop of files.
std::vector<std::string> LocalFiles(const QMimeData* data,
                                    std::vector<std::string>* unheld = nullptr) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string name;
    // The conversion runs first because it fills `name`. Without an `unheld` list even a failed
    // conversion is pushed, which keeps the result non-empty for the DragEnter and DragMove test.
    if (FromQStringHeld(url.toLocalFile(), &name) || unheld == nullptr)
      files.push_back(std::move(name));
    else
      unheld->push_back(url.toLocalFile().toStdString());
  }
  return files;
}
struct Hook {
  HHOOK handle;
  HOOKPROC proc;
};
// Kept in order of installation: CallMsgFilter starts at the back with the newest, and
// CallNextHookEx steps towards the front.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

}  // namespace pm::platform::ui

// Delivers a drop as one synchronous WM_DROPFILES. Returns FALSE without sending anything when the
// window or its widget is missing, the list is empty or DragAcceptFiles has not been switched on.
// The drop handle is good only while the message is handled.
BOOL pm::platform::ui::DropFiles(HWND hwnd, const std::vector<std::string>& files, POINT point) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  QWidget* widget = wnd != nullptr ? wnd->GetWidget() : nullptr;
  if (widget == nullptr || files.empty() || !widget->property("pmAcceptFiles").toBool()) {
    return FALSE;
  }
  static std::uintptr_t next = 0;
  // Incremented before use, so the first handle is 1 and a null handle is not given out for a
  // drop.
  const HDROP drop = reinterpret_cast<HDROP>(++next);
  Drop& d = Drops()[drop];
  d.files = files;
  d.point = point;
  d.inClient = widget->rect().contains(QPoint(point.x, point.y));
  // The handler may destroy the window, so nothing after this call touches wnd or widget.
  wnd->WindowProc(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  Drops().erase(drop);  // also when the handler did not finish it
  return TRUE;
}

namespace pm::platform::ui {

// Links one widget to its CWnd, which owns the bridge. From eventFilter, true keeps the event from
// the widget and false lets Qt carry on with it. When the widget dies, WidgetGone resets the
// CWnd's bridge and thereby deletes this object, so no member may be read after a call that can
// end the window.
class WidgetBridge : public QObject {
 public:
  WidgetBridge(CWnd* wnd, QWidget* widget) : wnd_(wnd), widget_(widget) {
    widget->installEventFilter(this);
    // The lambda is connected without a receiver object, so Qt would not cut the connection when
    // the bridge dies. The destructor and Detach do it by hand; otherwise the lambda would run
    // with a dangling `this`.
    connection_ = QObject::connect(widget, &QObject::destroyed, [this] { wnd_->WidgetGone(); });
  }
  ~WidgetBridge() override {
    QObject::disconnect(connection_);
    // The QPointer is already null when the bridge goes because its widget is being destroyed.
    if (widget_) widget_->removeEventFilter(this);
  }
  QWidget* widget() const { return widget_.data(); }
  bool AcceptsFiles() const { return widget_ && widget_->property("pmAcceptFiles").toBool(); }
  // The widget is deleted by us: no more notices.
  void Detach() { QObject::disconnect(connection_); }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != widget_.data()) return false;
    switch (event->type()) {
      case QEvent::Resize: {
        // The buffer is resized before WM_SIZE, so a handler that draws at once finds the new
        // size. It keeps at least one pixel each way while the message carries the real size: a
        // resize to 0 by 30 gives a 1 by 30 buffer and a WM_SIZE with 0 and 30.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (wnd_->buffer_)
          wnd_->buffer_->Resize(std::max(1, size.width()), std::max(1, size.height()));
        wnd_->WindowProc(
            WM_SIZE, 0,
            MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
        return false;
      }
      case QEvent::Paint: {
        // Every window hears WM_PAINT; a window that paints itself, or whose
        // buffer went onto the widget, replaces the widget's own painting.
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        // Copies, because a handler that destroys the window deletes this bridge as well, and wnd_
        // could then no longer be read.
        CWnd* wnd = wnd_;
        const HWND hwnd = wnd->m_hWnd;
        const bool itself = wnd->PaintsItself();
        // Tells BeginPaint, EndPaint, ReleaseDC and OnPaint that a Qt paint event is running. Qt
        // lets a QPainter open a widget only then; outside it those functions ask for an update
        // instead.
        wnd->painting_ = true;
        // Set again by whichever of those functions copies the buffer onto the widget. If it stays
        // false and the window does not paint itself, Qt draws the widget as usual.
        wnd->painted_ = false;
        // QRect's right() and bottom() name the last pixel inside, while a RECT ends one past it:
        // left 0 and width 10 give right() = 9 and a RECT right of 10.
        wnd->paintRect_ = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        wnd->WindowProc(WM_PAINT, 0, 0);
        if (CWnd::FromHandle(hwnd) != wnd) return true;  // destroyed while painting
        wnd->painting_ = false;
        return itself || wnd->painted_;
      }
      case QEvent::Close: {
        // The window is already on its way out, so Qt may finish this close without another
        // WM_CLOSE.
        if (wnd_->destroying_) return false;
        // A grayed close command of the system menu keeps the window.
        if (IsCloseDisabled(widget_.data())) {
          event->ignore();
          return true;
        }
        // The window decides in WM_CLOSE; the default destroys it, later,
        // since the toolkit is still inside the widget's own code.
        event->ignore();
        CWnd* wnd = wnd_;
        const HWND hwnd = wnd->m_hWnd;
        // While this is set, DestroyWindow goes through DestroyWindowLater, which postpones
        // deleting the widget. WidgetGone clears it when the window ends; the test below clears it
        // when the window stayed open.
        wnd->closingFromEvent_ = true;
        ::SendMessage(hwnd, WM_CLOSE, 0, 0);
        if (CWnd::FromHandle(hwnd) == wnd) wnd->closingFromEvent_ = false;
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        UINT msg = WM_MOUSEMOVE;
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() != QEvent::MouseMove) {
          if (me->button() == Qt::LeftButton) {
            // Qt sends the double click in place of the second press, so the handler sees down,
            // up, double click, up.
            msg = dbl ? WM_LBUTTONDBLCLK : press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          } else if (me->button() == Qt::RightButton) {
            // A right double click arrives as another WM_RBUTTONDOWN, so handlers see two plain
            // presses.
            msg = (press || dbl) ? WM_RBUTTONDOWN : WM_RBUTTONUP;
          } else if (me->button() == Qt::MiddleButton && (press || dbl)) {
            // The middle button is reported on press and double click; its release falls to the
            // next branch and stays with Qt.
            msg = WM_MBUTTONDOWN;
          } else {
            return false;
          }
        }
        // The window chooses its cursor first when it takes WM_SETCURSOR.
        if ((event->type() == QEvent::MouseMove || press) &&
            wnd_->FindMessageEntry(WM_SETCURSOR) != nullptr) {
          CWnd* wnd = wnd_;
          const HWND hwnd = wnd->m_hWnd;
          // wParam is the window under the pointer; lParam holds the hit code in its low word and
          // the mouse message that caused the question in its high word.
          wnd->WindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                          MAKELPARAM(HTCLIENT, static_cast<WORD>(msg)));
          // The cursor handler ended the window, and the bridge with it. The event counts as
          // handled because there is no one left to give it to.
          if (CWnd::FromHandle(hwnd) != wnd) return true;
        }
        // Without a message map entry the event goes back to Qt, so the widget's own mouse
        // behaviour keeps working in windows that do not ask for the message.
        if (wnd_->FindMessageEntry(msg) == nullptr) return false;
        wnd_->WindowProc(msg, MouseKeys(me), PointParam(me->position()));
        return true;
      }
      case QEvent::KeyPress: {
        const WORD vk = VirtualKeyFromQt(static_cast<QKeyEvent*>(event)->key());
        if (vk == 0 || wnd_->FindMessageEntry(WM_KEYDOWN) == nullptr) return false;
        // The low word of lParam is the repeat count, given as 1 per Qt key event.
        wnd_->WindowProc(WM_KEYDOWN, vk, 1);
        return true;
      }
      case QEvent::ApplicationPaletteChange:
        // The system's colours changed: top-level windows hear of it.
        if (widget_ && widget_->isWindow()) wnd_->WindowProc(WM_SYSCOLORCHANGE, 0, 0);
        return false;
      case QEvent::LocaleChange:
        // The international settings changed: the section "intl".
        if (widget_ && widget_->isWindow()) {
          // Static, so the pointer passed in lParam stays good after the call.
          static const char kIntl[] = "intl";
          wnd_->WindowProc(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kIntl));
        }
        return false;
      case QEvent::FocusIn:
        // Recorded before WM_SETFOCUS, so the handler runs with this window already noted as the
        // focus.
        pm::platform::SetFocusWindow(wnd_->m_hWnd);
        wnd_->WindowProc(WM_SETFOCUS, 0, 0);
        return false;
      case QEvent::FocusOut:
        wnd_->WindowProc(WM_KILLFOCUS, 0, 0);
        return false;
      case QEvent::Show:
        // The size limits are asked for at show time, when the size a fixed window was given can
        // be recognised; see AskTrackSize.
        if (widget_ && widget_->isWindow()) wnd_->AskTrackSize();
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!AcceptsFiles() || LocalFiles(de->mimeData()).empty()) return false;
        // Qt delivers a Drop only to a widget that accepted the drag on the way in, so both
        // DragEnter and DragMove have to accept.
        de->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!AcceptsFiles()) return false;
        std::vector<std::string> unheld;
        std::vector<std::string> files = LocalFiles(de->mimeData(), &unheld);
        if (files.empty() && unheld.empty()) return false;
        de->acceptProposedAction();
        // Refusals are reported first, then the remaining names are delivered. With two files of
        // which one cannot be held in 1252, that one is refused by name and WM_DROPFILES carries
        // the other.
        for (const std::string& name : unheld) RefuseUnheldName(name);
        // The drop was accepted but consisted of refused names, so there is nothing to send, and
        // Qt must not handle it again.
        if (files.empty()) return true;
        const QPoint at = de->position().toPoint();
        DropFiles(wnd_->m_hWnd, files, POINT{at.x(), at.y()});
        return true;
      }
      default:
        return false;
    }
  }

 private:
  CWnd* wnd_;
  QPointer<QWidget> widget_;
  QMetaObject::Connection connection_;
};

namespace {
// The modifier state that GetKeyState reports. It changes through SetKeyModifiers, not by asking
// the keyboard.
bool g_shift = false, g_control = false, g_alt = false;
}  // namespace

void SetKeyModifiers(bool shift, bool control, bool alt) {
  g_shift = shift;
  g_control = control;
  g_alt = alt;
}

// Clears the shared state that does not belong to a live window: modifiers, drops, hooks, and the
// properties or capture of a handle that is no longer a window. Properties of live windows stay.
void ResetWindowState() {
  SetKeyModifiers(false, false, false);
  auto& props = Properties();
  for (auto it = props.begin(); it != props.end();) {
    // erase returns the following element, so the loop does not step from an iterator it has just
    // invalidated.
    it = IsWindow(it->first) ? std::next(it) : props.erase(it);
  }
  // If HiddenCapture is still running, its next mouse event finds no target and it removes itself.
  if (!IsWindow(g_capture)) g_capture = nullptr;
  Drops().clear();
  Hooks().clear();
}

}  // namespace pm::platform::ui

namespace pm::platform::ui {
namespace {

// The window services of a CWnd by handle.
class CWndSurface final : public pm::platform::WindowSurface {
 public:
  explicit CWndSurface(CWnd* wnd) : wnd_(wnd) {}
  HDC GetDC() override { return wnd_->GetDC(); }
  int ReleaseDC(HDC dc) override { return wnd_->ReleaseDC(dc); }
  void GetClientRect(RECT* rect) override { wnd_->GetClientRect(rect); }
  void InvalidateRect(const RECT* rect, BOOL erase) override { wnd_->InvalidateRect(rect, erase); }
  // The toolkit cannot withdraw an update it has queued; a paint it still
  // delivers shows the back buffer again, which is what was drawn.
  void ValidateRect(const RECT*) override {}
  void UpdateWindow() override { wnd_->UpdateWindow(); }
  HDC BeginPaint(PAINTSTRUCT* paint) override { return wnd_->BeginPaint(paint); }
  void EndPaint(const PAINTSTRUCT* paint) override { wnd_->EndPaint(paint); }
  BOOL GetUpdateRect(RECT* rect, BOOL erase) override { return wnd_->GetUpdateRect(rect, erase); }

 private:
  // Not owned. The CWnd owns this surface and withdraws it from the handle before deleting it.
  CWnd* wnd_;
};

}  // namespace
}  // namespace pm::platform::ui

using pm::platform::ui::BackBuffer;
using pm::platform::ui::HandleOf;
using pm::platform::ui::MessageMap;
using pm::platform::ui::MessageMapEntry;
using pm::platform::ui::WidgetBridge;

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // A widget that DestroyWindowLater handed to deleteLater may still be waiting for the event
  // loop. It is deleted here; the QPointer is null if Qt got there first.
  if (pendingDelete_ && !pendingDelete_->isNull()) delete pendingDelete_->data();
  if (bridge_) {
    // Cut off before the widget is deleted, so that its destroyed signal does not lead to
    // WidgetGone and PostNcDestroy on an object already being destructed.
    bridge_->Detach();
    QWidget* widget = bridge_->widget();
    // Resets bridge_, which is why the widget pointer was fetched beforehand.
    WidgetGoneQuiet();
    delete widget;
  }
}

// Takes the window out of the shared maps and frees its helpers without calling PostNcDestroy. A
// second call does no harm: the handle is null by then and the resets have nothing to do.
void CWnd::WidgetGoneQuiet() {
  if (m_hWnd != nullptr) {
    pm::platform::ui::Windows().erase(m_hWnd);
    pm::platform::ui::Properties().erase(m_hWnd);
    pm::platform::ui::ControlIds().erase(m_hWnd);
    if (pm::platform::ui::g_capture == m_hWnd) pm::platform::ui::g_capture = nullptr;
    // Must come before surface_ is reset below, or the handle would still lead to a deleted
    // surface.
    pm::platform::SetWindowSurface(m_hWnd, nullptr);
    pm::platform::UnregisterWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  // When the call came from the widget's destroyed signal, this deletes the bridge whose slot is
  // running; that slot does nothing more after WidgetGone returns.
  bridge_.reset();
  buffer_.reset();
  surface_.reset();
}

// The end of a window's life, reached from the widget's destroyed signal or called directly when
// no signal will come. PostNcDestroy is last because an override may delete the object; callers
// therefore leave the members alone afterwards.
void CWnd::WidgetGone() {
  closingFromEvent_ = false;
  WidgetGoneQuiet();
  destroying_ = false;
  PostNcDestroy();
}

// Makes `widget` the body of this window. On success the CWnd has a handle and deletes the widget
// when it is destroyed. A null widget or a CWnd that already has one is refused, and the widget
// then stays with the caller.
BOOL CWnd::Attach(QWidget* widget) {
  if (widget == nullptr || bridge_) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The callback captures `this`, so the object must stay at its address until WidgetGoneQuiet
  // unregisters the handle.
  m_hWnd = pm::platform::RegisterWindow([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
  });
  // The map entry, surface, widget property and bridge are set up before OnCreate and WM_CREATE,
  // so those handlers can already use the functions that take a handle.
  pm::platform::ui::Windows()[m_hWnd] = this;
  surface_ = std::make_unique<pm::platform::ui::CWndSurface>(this);
  pm::platform::SetWindowSurface(m_hWnd, surface_.get());
  widget->setProperty(pm::platform::ui::kHandleProperty,
                      QVariant::fromValue(reinterpret_cast<quintptr>(m_hWnd)));
  bridge_ = std::make_unique<WidgetBridge>(this, widget);
  // A result of -1 from either refuses the window. DestroyWindow then deletes the widget too, so
  // after this FALSE the caller must not use its widget pointer, unlike after the one above.
  if (OnCreate() == -1 || WindowProc(WM_CREATE, 0, 0) == -1) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

namespace {
// The handles of the windows inside `widget`, outermost first.
std::vector<HWND> InnerWindows(QWidget* widget) {
  std::vector<HWND> inner;
  if (widget == nullptr) return inner;
  // The search is recursive and lists a parent before its own children. Widgets that have no CWnd
  // of their own are passed over.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    if (CWnd* wnd = CWnd::FromOwnWidget(child)) inner.push_back(wnd->m_hWnd);
  }
  return inner;
}
}  // namespace

void CWnd::SendInnerDestroy(const std::vector<HWND>& inner) {
  // As on the platform, the windows inside hear WM_DESTROY after this one.
  // A window that an earlier one's handler destroyed or deleted is skipped:
  // each is looked up by its handle, never kept as a pointer.
  for (HWND h : inner) {
    CWnd* wnd = FromHandle(h);
    if (wnd == nullptr || wnd->destroying_) continue;
    // Set before the message goes out, so a handler that calls DestroyWindow on the same window
    // gets FALSE and not a second WM_DESTROY.
    wnd->destroying_ = true;
    wnd->WindowProc(WM_DESTROY, 0, 0);
    if (FromHandle(h) == wnd) wnd->OnDestroy();
  }
}

// Sends WM_DESTROY and OnDestroy to this window, then to the windows inside it, and deletes the
// widget. FALSE means there was no widget attached or destruction was already under way. The
// object itself may be gone on return if PostNcDestroy deletes it.
BOOL CWnd::DestroyWindow() {
  if (closingFromEvent_) return DestroyWindowLater();
  if (!bridge_ || destroying_) return FALSE;
  destroying_ = true;
  WindowProc(WM_DESTROY, 0, 0);
  OnDestroy();
  // The bridge is tested anew after each round of handlers, since one of them may have deleted the
  // widget already.
  QWidget* widget = bridge_ ? bridge_->widget() : nullptr;
  if (widget != nullptr) {
    SendInnerDestroy(InnerWindows(widget));
    widget = bridge_ ? bridge_->widget() : nullptr;
  }
  // Deleting the widget tells WidgetGone (and the children's windows).
  if (widget != nullptr) {
    // The destroyed signal calls WidgetGone from within this delete, so no member is used after
    // it.
    delete widget;
  } else {
    // There is no widget left to send the signal, so the end is reported by hand.
    WidgetGone();
  }
  return TRUE;
}

// The form of DestroyWindow for use inside the widget's own close event. The messages are the same
// and the CWnd loses its handle at once, but the widget is hidden and left to deleteLater, because
// deleting it here would pull it from under the Qt code still running in it.
BOOL CWnd::DestroyWindowLater() {
  if (!bridge_ || destroying_) return FALSE;
  destroying_ = true;
  WindowProc(WM_DESTROY, 0, 0);
  OnDestroy();
  QPointer<QWidget> widget = bridge_ ? bridge_->widget() : nullptr;
  // WidgetGone is called directly below. Without this cut the later deletion of the widget would
  // call it a second time.
  if (bridge_) bridge_->Detach();
  // The windows inside go now, as they would with the widget; by handle,
  // since any of their handlers may delete others.
  if (widget) {
    const std::vector<HWND> inner = InnerWindows(widget);
    SendInnerDestroy(inner);
    for (HWND h : inner) {
      CWnd* wnd = FromHandle(h);
      if (wnd == nullptr) continue;
      // The same holds for the inner windows: each is told now, and must not be told again when
      // its widget goes with the outer one.
      if (wnd->bridge_) wnd->bridge_->Detach();
      wnd->WidgetGone();
    }
  }
  // Tested again because a handler of an inner window may have deleted the widget in the meantime.
  if (widget) {
    widget->hide();
    // Lets the destructor delete the widget itself if the CWnd goes before the event loop gets to
    // it.
    pendingDelete_ = std::make_unique<QPointer<QWidget>>(widget);
    widget->deleteLater();
  }
  WidgetGone();
  return TRUE;
}

QWidget* CWnd::GetWidget() const { return bridge_ ? bridge_->widget() : nullptr; }

// Gives null for an unknown handle. Comparing the result with a remembered pointer is also how
// callers find out whether a window survived a handler.
CWnd* CWnd::FromHandle(HWND hwnd) {
  auto& windows = pm::platform::ui::Windows();
  const auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second;
}

CWnd* CWnd::FromOwnWidget(const QWidget* widget) {
  CWnd* wnd = FromHandle(HandleOf(widget));
  // The second test refuses a handle property that no longer matches the widget its window is
  // attached to.
  return wnd != nullptr && wnd->GetWidget() == widget ? wnd : nullptr;
}

// Climbs from the widget to the nearest one that has a CWnd, so a plain Qt child counts as part of
// the window around it. The climb goes past top-level windows too, from a dialog to its owner.
CWnd* CWnd::FromWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (CWnd* wnd = FromHandle(HandleOf(w))) return wnd;
  }
  return nullptr;
}

// The window's message entry point. A message map entry takes the message over completely: with an
// entry for WM_SIZE, for example, OnSize is not called from here. The rest goes to the virtual
// functions below or to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto* entry = FindMessageEntry(message)) {
    return entry->call(this, 0, wParam, lParam, nullptr);
  }
  switch (message) {
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
      LRESULT result = 0;
      return OnNotify(wParam, lParam, &result) ? result : 0;
    }
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(lParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    default:
      return DefWindowProc(message, wParam, lParam);
  }
}

// By default a window's text is its widget's title. Windows that keep their text elsewhere answer
// these messages themselves.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetTitleText(reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(TitleText().size());
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      const std::string text = TitleText();
      // wParam counts the terminating null, so 5 bytes for "Window" give "Wind" and a result of 4.
      // A wParam of 0 was turned away above, as the subtraction would wrap round.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      text.copy(out, n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return 0;
  }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // A control (lParam set) with a non-zero code is a notification; menu commands and clicks, with
  // code 0, go on to OnCmdMsg. For example id 100 with code 0x0300 looks for a kControl entry of
  // exactly that pair, while id 100 with code 0 is sent as CN_COMMAND.
  if (lParam != 0 && code != 0) {
    // A control's notification other than a click: only its (id, code) entry.
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
      for (const MessageMapEntry& e : map->entries) {
        if (e.kind == MessageMapEntry::kControl && e.first == id && e.code == code) {
          e.call(this, id, wParam, lParam, nullptr);
          return TRUE;
        }
      }
    }
    return FALSE;
  }
  return OnCmdMsg(id, CN_COMMAND, nullptr);
}

// Lets a control handle its own notification before its parent does. The first matching entry
// decides: a FALSE from it passes the notification on, without trying the base maps.
BOOL CWnd::ReflectNotify(NMHDR* header, LRESULT* result) {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& e : map->entries) {
      if (e.kind == MessageMapEntry::kNotifyReflect && e.code == header->code) {
        return e.call(this, 0, reinterpret_cast<WPARAM>(result), reinterpret_cast<LPARAM>(header),
                      nullptr) != FALSE;
      }
    }
  }
  return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  *result = 0;
  CWnd* sender = FromHandle(header->hwndFrom);
  // The sender has the first say; when it declines, this window's own entries are tried.
  if (sender != nullptr && sender != this && sender->ReflectNotify(header, result)) return TRUE;
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& e : map->entries) {
      // An entry covers a range of ids, both ends included: first 100 and last 110 take a sender
      // with id 105.
      if (e.kind == MessageMapEntry::kNotify && e.code == header->code &&
          header->idFrom >= e.first && header->idFrom <= e.last) {
        *result = e.call(this, 0, 0, lParam, nullptr);
        return TRUE;
      }
    }
  }
  return FALSE;
}

// Fills in the common header, so the caller supplies just the fields of its own notification, and
// returns what the parent's handler answered.
LRESULT CWnd::SendNotifyToParent(NMHDR* header, UINT code) {
  header->hwndFrom = m_hWnd;
  // Through UINT first, so an id of -1 becomes 0xFFFFFFFF and is not sign-extended to the full
  // width of UINT_PTR.
  header->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(GetDlgCtrlID()));
  header->code = code;
  const HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) {
    // A control without a parent still hears its own notifications.
    LRESULT result = 0;
    return ReflectNotify(header, &result) ? result : 0;
  }
  return ::SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DragAcceptFiles(BOOL accept) {
  if (QWidget* w = GetWidget()) {
    // Both settings are needed: Qt sends drag events because of setAcceptDrops, while the bridge
    // and DropFiles look at the property.
    w->setProperty("pmAcceptFiles", accept != FALSE);
    w->setAcceptDrops(accept != FALSE);
  }
}

// Sends WM_GETMINMAXINFO and applies the answer as the widget's size limits. The defaults filled
// in beforehand mean no maximum, for windows that leave the message alone.
void CWnd::AskTrackSize() {
  QWidget* w = GetWidget();
  // Only windows the user can resize: a fixed size stays as it is.
  if (w == nullptr || w->minimumSize() == w->maximumSize()) return;
  const QSize screen = w->screen() ? w->screen()->availableSize() : QSize(4096, 4096);
  MINMAXINFO info;
  info.ptMaxSize = POINT{screen.width(), screen.height()};
  info.ptMaxTrackSize = POINT{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  WindowProc(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const int minW = std::clamp<LONG>(info.ptMinTrackSize.x, 0, QWIDGETSIZE_MAX);
  const int minH = std::clamp<LONG>(info.ptMinTrackSize.y, 0, QWIDGETSIZE_MAX);
  w->setMinimumSize(minW, minH);
  // The minimum is the lower bound here, so a contradictory answer stays usable: minimum 300 with
  // maximum 200 gives a maximum of 300.
  w->setMaximumSize(std::clamp<LONG>(info.ptMaxTrackSize.x, minW, QWIDGETSIZE_MAX),
                    std::clamp<LONG>(info.ptMaxTrackSize.y, minH, QWIDGETSIZE_MAX));
}

// The default paint shows the whole back buffer. Without a buffer nothing is drawn and painted_
// stays false, so Qt paints the widget itself.
void CWnd::OnPaint() {
  QWidget* widget = GetWidget();
  if (widget == nullptr || !buffer_) return;
  QPainter painter(widget);
  painter.drawImage(0, 0, buffer_->Image());
  if (painting_) painted_ = true;
}

// Prepares the window's context for one paint: state saved, units and clip reset, background
// erased. A result other than null must be matched by EndPaint, which restores the state and
// brings the drawing to the screen.
HDC CWnd::BeginPaint(PAINTSTRUCT* paint) {
  QWidget* widget = GetWidget();
  if (paint == nullptr || widget == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  HDC dc = GetDC();
  if (dc == nullptr) return nullptr;
  paint->hdc = dc;
  // Inside a paint event this is the area Qt asked for; outside one it is the whole client area,
  // at least 1 by 1.
  paint->rcPaint = painting_
                       ? paintRect_
                       : RECT{0, 0, std::max(1, widget->width()), std::max(1, widget->height())};
  paintSave_ = SaveDC(dc);
  // As on the platform, the paint's context starts in device units with the
  // area to paint as its only clip. The window's one context keeps what was
  // set on it outside a paint (a zoomed mapping from drawing feedback), which
  // would put the clip and the erase in the wrong units: a patch of the
  // window painted at a low zoom.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SelectClipRgn(dc, nullptr);
  IntersectClipRect(dc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right,
                    paint->rcPaint.bottom);
  // The background of the window's class, else as the widget shows it,
  // unless the window erases it.
  if (WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) {
    // Reached when WM_ERASEBKGND returned 0, meaning the background is still to be erased.
    if (const auto classBrush =
            reinterpret_cast<HBRUSH>(GetClassLongPtr(m_hWnd, GCLP_HBRBACKGROUND))) {
      FillRect(dc, &paint->rcPaint, classBrush);
      return dc;
    }
    const QColor back = widget->palette().color(widget->backgroundRole());
    const HBRUSH brush = CreateSolidBrush(RGB(back.red(), back.green(), back.blue()));
    FillRect(dc, &paint->rcPaint, brush);
    // This brush was made here and has to be freed; the class brush above belongs to the window
    // class and is left alone.
    DeleteObject(brush);
  }
  return dc;
}

void CWnd::EndPaint(const PAINTSTRUCT* paint) {
  QWidget* widget = GetWidget();
  // A context other than this window's buffer is ignored, which also covers a buffer dropped since
  // BeginPaint.
  if (paint == nullptr || widget == nullptr || !buffer_ || paint->hdc != buffer_->DC()) return;
  // Undoes the mapping, clip and other settings made since BeginPaint, so they do not leak into
  // later drawing on the same context.
  if (paintSave_ != 0) RestoreDC(paint->hdc, paintSave_);
  paintSave_ = 0;
  const RECT& r = paint->rcPaint;
  const QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (painting_) {
    QPainter painter(widget);
    painter.drawImage(area.topLeft(), buffer_->Image(), area);
    painted_ = true;
  } else {
    // Outside a paint event the widget cannot be drawn on, so the area is queued and the coming
    // paint copies it from the buffer.
    widget->update(area);
  }
}

// An update area is known just while a paint event runs; at other times the answer is FALSE and an
// empty rectangle.
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL) const {
  if (rect != nullptr) *rect = painting_ ? paintRect_ : RECT{};
  return painting_ ? TRUE : FALSE;
}

CPaintDC::CPaintDC(CWnd* wnd) : wnd_(wnd) {
  if (wnd_ != nullptr) m_hDC = wnd_->BeginPaint(&m_ps);
}
CPaintDC::~CPaintDC() {
  // The paint code may have destroyed the window while this object was alive; then there is
  // nothing left to finish.
  if (wnd_ != nullptr && m_hDC != nullptr && ::IsWindow(wnd_->m_hWnd)) wnd_->EndPaint(&m_ps);
}

void CWnd::OnSize(UINT, int, int) {}

// During a Qt close event this call ends up in DestroyWindowLater, because closingFromEvent_ is
// set.
void CWnd::OnClose() { DestroyWindow(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) {
  if (m_hWnd == nullptr) return 0;
  // Indexing creates the entry with 0, so the first call for a window returns 0 as the old id.
  int& slot = pm::platform::ui::ControlIds()[m_hWnd];
  const int old = slot;
  slot = id;
  return old;
}
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// Through the window's text messages, so that a control (or any window
// that keeps its text itself) is reached whatever pointer type the caller
// holds; without a window handle the widget's title is the text.
void CWnd::SetWindowText(LPCSTR text) {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return;
  }
  SetTitleText(text);
}
std::string CWnd::GetWindowText() const {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    const auto length = static_cast<std::size_t>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    // One extra byte for the terminating null that WM_GETTEXT writes. For "Open" the length is 4,
    // the buffer 5, and the result is cut back to 4.
    std::string text(length + 1, '\0');
    const auto n = static_cast<std::size_t>(
        ::SendMessage(m_hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    // Limits the result to the announced length in case the text changed between the two messages.
    text.resize(std::min(n, length));
    return text;
  }
  return TitleText();
}
void CWnd::SetTitleText(LPCSTR text) {
  if (QWidget* w = GetWidget()) w->setWindowTitle(pm::platform::ui::ToQString(text ? text : ""));
}
std::string CWnd::TitleText() const {
  QWidget* w = GetWidget();
  return w ? pm::platform::ui::FromQString(w->windowTitle()) : std::string();
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL CWnd::ShowWindow(int show) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  const BOOL wasVisible = w->isVisible();
  switch (show) {
    case SW_HIDE:
      w->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      w->showMaximized();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->showNormal();
      break;
    // Commands without a case of their own are treated as a plain show.
    default:
      w->show();
      break;
  }
  return wasVisible;
}

// Returns whether the window was disabled before the call, so TRUE does not mean success.
BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  const BOOL wasDisabled = !w->isEnabled();
  w->setEnabled(enable != FALSE);
  if (enable == FALSE) {
    // A disabled window leaves the windows it owns enabled (a review frame
    // in its own modal loop over the disabled main window takes input);
    // only those disabled on their own stay so.
    for (QWidget* owned : w->findChildren<QWidget*>()) {
      // WA_ForceDisabled marks a widget that was disabled explicitly, as opposed to one that
      // inherited it from its parent.
      if (!owned->isWindow() || owned->testAttribute(Qt::WA_ForceDisabled)) continue;
      QWidget* above = owned->parentWidget();
      // Limits this to windows owned from inside the same top-level window as w.
      if (above != nullptr && above->window() == w->window()) owned->setEnabled(true);
    }
  }
  return wasDisabled;
}
BOOL CWnd::IsWindowEnabled() const {
  QWidget* w = GetWidget();
  return w != nullptr && w->isEnabled();
}
BOOL CWnd::IsWindowVisible() const {
  QWidget* w = GetWidget();
  return w != nullptr && w->isVisible();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  if (QWidget* w = GetWidget()) {
    // A window of fixed size keeps it against the user, not against the program.
    if (w->isWindow() && w->minimumSize() == w->maximumSize()) w->setFixedSize(width, height);
    // Qt holds setGeometry to the minimum and maximum size, so a fixed size had to be changed
    // first.
    w->setGeometry(x, y, width, height);
    if (repaint) w->update();
  }
}

void CWnd::GetClientRect(RECT* rect) const {
  if (rect == nullptr) return;
  QWidget* w = GetWidget();
  *rect = RECT{0, 0, w ? w->width() : 0, w ? w->height() : 0};
}

void CWnd::GetWindowRect(RECT* rect) const {
  if (rect == nullptr) return;
  QWidget* w = GetWidget();
  if (w == nullptr) {
    *rect = RECT{};
    return;
  }
  // A top-level window is measured with its title bar and borders. A child's geometry is relative
  // to its parent, so its size is taken from there and its position through mapToGlobal.
  const QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
  const QPoint topLeft = w->isWindow() ? frame.topLeft() : w->mapToGlobal(QPoint(0, 0));
  *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + frame.width(), topLeft.y() + frame.height()};
}

// Without a widget the point is left as it was.
void CWnd::ClientToScreen(POINT* point) const {
  QWidget* w = GetWidget();
  if (w == nullptr || point == nullptr) return;
  const QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}
void CWnd::ClientToScreen(RECT* rect) const {
  if (rect == nullptr) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ClientToScreen(&a);
  ClientToScreen(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ScreenToClient(POINT* point) const {
  QWidget* w = GetWidget();
  if (w == nullptr || point == nullptr) return;
  const QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}
void CWnd::ScreenToClient(RECT* rect) const {
  if (rect == nullptr) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ScreenToClient(&a);
  ScreenToClient(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

// Markers for SetWindowPos, compared by address; they are not attached to a widget here.
CWnd CWnd::wndTop;
CWnd CWnd::wndBottom;

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  if ((flags & SWP_NOSIZE) == 0 && w->isWindow() && w->minimumSize() == w->maximumSize()) {
    w->setFixedSize(std::max(cx, 0), std::max(cy, 0));  // fixed for the user only
  }
  if ((flags & SWP_NOMOVE) == 0) w->move(x, y);
  // Negative sizes are taken as 0.
  if ((flags & SWP_NOSIZE) == 0) w->resize(std::max(cx, 0), std::max(cy, 0));
  if ((flags & SWP_NOZORDER) == 0 && after != nullptr) {
    if (after == &wndTop) {
      w->raise();
    } else if (after == &wndBottom) {
      w->lower();
    } else if (QWidget* other = after->GetWidget(); other != nullptr && other != w) {
      // Places w directly beneath `other`, which is what inserting after a window means in the
      // stacking order.
      w->stackUnder(other);
    }
  }
  if (flags & SWP_SHOWWINDOW) w->show();
  if (flags & SWP_HIDEWINDOW) w->hide();
  if ((flags & SWP_NOREDRAW) == 0) w->update();
  return TRUE;
}

void CWnd::CenterWindow(CWnd* over) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  QRect area;
  // Centred over the given window, else over the parent, else on the free area of the screen. An
  // `over` without a widget also falls back to the screen.
  QWidget* o = over != nullptr ? over->GetWidget() : w->parentWidget();
  if (o != nullptr) {
    area = QRect(o->mapToGlobal(QPoint(0, 0)), o->size());
  } else if (const QScreen* screen = w->screen()) {
    area = screen->availableGeometry();
  }
  if (area.isEmpty()) return;
  // Worked in screen coordinates. An 800 by 600 area at 0, 0 has its QRect centre at 399, 299, so
  // a 200 by 100 window goes to 299, 249.
  QPoint topLeft = area.center() - QPoint(w->width() / 2, w->height() / 2);
  // A child is moved in its parent's coordinates, so the screen position has to be translated; a
  // top-level window takes it as it is.
  if (!w->isWindow() && w->parentWidget() != nullptr)
    topLeft = w->parentWidget()->mapFromGlobal(topLeft);
  w->move(topLeft);
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = GetWidget()) w->raise();
}
// Returns the window that was active before, or null when none of the program's windows was.
CWnd* CWnd::SetActiveWindow() {
  QWidget* before = QApplication::activeWindow();
  if (QWidget* w = GetWidget()) w->window()->activateWindow();
  return before ? FromWidget(before) : nullptr;
}
BOOL CWnd::SetForegroundWindow() {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  w->window()->raise();
  w->window()->activateWindow();
  // TRUE says that activation was asked for; the window system may still decline it.
  return TRUE;
}
BOOL CWnd::IsChild(const CWnd* window) const {
  QWidget* w = GetWidget();
  QWidget* c = window != nullptr ? window->GetWidget() : nullptr;
  // Qt's isAncestorOf stops at a window boundary, so a dialog owned by this window is not its
  // child here.
  return w != nullptr && c != nullptr && c != w && w->isAncestorOf(c) ? TRUE : FALSE;
}

namespace {
// The windows among a widget's children, in the children's order.
std::vector<CWnd*> WindowsAmong(const QWidget* parent) {
  std::vector<CWnd*> out;
  if (parent == nullptr) return out;
  // Direct children alone are looked at; a window nested inside a plain widget is not listed.
  for (QObject* o : parent->children()) {
    if (auto* child = qobject_cast<QWidget*>(o)) {
      if (CWnd* wnd = CWnd::FromOwnWidget(child)) out.push_back(wnd);
    }
  }
  return out;
}
}  // namespace

CWnd* CWnd::GetWindow(UINT command) const {
  QWidget* w = GetWidget();
  if (w == nullptr) return nullptr;
  if (command == GW_CHILD) {
    const auto children = WindowsAmong(w);
    return children.empty() ? nullptr : children.front();
  }
  if (command == GW_OWNER) return w->isWindow() ? GetParent() : nullptr;
  const auto siblings = WindowsAmong(w->parentWidget());
  const auto self = std::find(siblings.begin(), siblings.end(), this);
  // Also the way out for a window without a parent widget, whose list of siblings is empty.
  if (self == siblings.end()) return nullptr;
  switch (command) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return self + 1 != siblings.end() ? *(self + 1) : nullptr;
    case GW_HWNDPREV:
      return self != siblings.begin() ? *(self - 1) : nullptr;
    default:
      return nullptr;
  }
}

void CWnd::SetFont(HFONT font, BOOL redraw) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  LOGFONT lf{};
  // A handle that does not describe a complete LOGFONT leaves the present font in place.
  if (font == nullptr || GetObject(font, sizeof lf, &lf) != sizeof lf) return;
  // Kept so that WM_GETFONT can return the same handle; the widget gets a QFont built from its
  // description.
  font_ = font;
  QFont f = pm::platform::ui::FontFromLogFont(lf);
  f.setStyleStrategy(QFont::PreferDefault);  // windows show their text antialiased
  w->setFont(f);
  if (redraw) w->update();
}

void CWnd::InvalidateRect(const RECT* rect, BOOL) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  if (rect == nullptr) {
    w->update();
  } else {
    w->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  }
}

void CWnd::Invalidate(BOOL) {
  if (QWidget* w = GetWidget()) w->update();
}
void CWnd::UpdateWindow() {
  // repaint draws before it returns, whereas the update used by Invalidate is queued and merged
  // with others.
  if (QWidget* w = GetWidget()) w->repaint();
}

BOOL CWnd::ScrollWindow(int dx, int dy, const RECT* scroll, const RECT* clip) {
  QWidget* w = GetWidget();
  // Scrolls the whole client area; a request for a part of it is refused with FALSE and moves
  // nothing.
  if (w == nullptr || scroll != nullptr || clip != nullptr) return FALSE;
  if (dx == 0 && dy == 0) return TRUE;
  // The buffer has to move together with the widget, or the next paint that copies it would put
  // the old picture back.
  if (buffer_) {
    // The buffer's pixels move through a copy (source and target overlap).
    const int width = std::max(1, w->width()), height = std::max(1, w->height());
    const HDC dc = buffer_->DC();
    if (HDC copy = CreateCompatibleDC(dc)) {
      if (HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height)) {
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        // With dy = -20 the buffer's row 20 lands on row 0. The last 20 rows keep their old pixels
        // until the window paints the uncovered part.
        BitBlt(dc, dx, dy, width, height, copy, 0, 0, SRCCOPY);
        // The bitmap must be out of the context before it can be deleted.
        SelectObject(copy, old);
        DeleteObject(bitmap);
      }
      DeleteDC(copy);
    }
  }
  // The toolkit moves the shown pixels and asks for the uncovered parts.
  w->scroll(dx, dy);
  return TRUE;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

// Creates the back buffer on first need and fits it to the widget, at least 1 by 1. An unchanged
// size leaves it alone, so repeated GetDC calls do not resize it.
void CWnd::EnsureBuffer() {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  const int width = std::max(1, w->width());
  const int height = std::max(1, w->height());
  if (!buffer_) {
    buffer_ = std::make_unique<BackBuffer>(width, height);
  } else {
    const QImage image = buffer_->Image();
    if (image.width() != width || image.height() != height) buffer_->Resize(width, height);
  }
}

// Hands out the buffer's one context rather than a fresh one, so settings left on it are still
// there at the next call.
HDC CWnd::GetDC() {
  EnsureBuffer();
  return buffer_ ? buffer_->DC() : nullptr;
}

// Frees nothing: the call marks the end of a drawing and brings the buffer to the screen. A
// context from elsewhere gives 0.
int CWnd::ReleaseDC(HDC dc) {
  if (!buffer_ || dc != buffer_->DC()) return 0;
  QWidget* w = GetWidget();
  if (w == nullptr) return 1;
  if (painting_) {
    // Inside WM_PAINT the buffer goes onto the widget now: asking for
    // another paint here would paint for ever.
    QPainter painter(w);
    painter.drawImage(0, 0, buffer_->Image());
    painted_ = true;
  } else {
    w->update();
  }
  return 1;
}

// --- Dropped files, metrics, hooks -----------------------------------------

using pm::platform::ui::Drops;
using pm::platform::ui::Hooks;

// Index 0xFFFFFFFF asks for the number of files, and a null buffer for a name's length without its
// terminator. Otherwise the name is copied and cut to fit: "a.txt" into 4 bytes gives "a.t" and
// returns 3.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  const auto it = Drops().find(drop);
  if (it == Drops().end()) return 0;
  const std::vector<std::string>& files = it->second.files;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(files.size());
  if (index >= files.size()) return 0;
  const std::string& name = files[index];
  if (buffer == nullptr || size == 0) return static_cast<UINT>(name.size());
  const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  name.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const auto it = Drops().find(drop);
  if (it == Drops().end() || point == nullptr) return FALSE;
  *point = it->second.point;
  // FALSE can mean an unknown drop or a point outside the client area; in the second case the
  // point has still been filled in.
  return it->second.inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { Drops().erase(drop); }

int GetSystemMetrics(int index) {
  QStyle* style = QApplication::style();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The fixed numbers in this function stand in when there is no style to ask.
  const int bar = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
  switch (index) {
    case SM_CXSCREEN:
      return screen ? screen->size().width() : 0;
    case SM_CYSCREEN:
      return screen ? screen->size().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return bar;
    case SM_CYCAPTION:
      return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
      return style ? style->pixelMetric(QStyle::PM_LargeIconSize) : 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return style ? style->pixelMetric(QStyle::PM_SmallIconSize) : 16;
    case SM_CYMENU:
      // An estimate from the style's item spacing, the font's height and 6 pixels: spacing 0 and a
      // height of 15 give 21.
      return style ? style->pixelMetric(QStyle::PM_MenuBarItemSpacing) +
                         QFontMetrics(QApplication::font()).height() + 6
                   : 20;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return QApplication::startDragDistance();
    default:
      // A metric without a case gives 0, which callers cannot tell from a real 0.
      return 0;
  }
}

// Installs a message filter; other kinds are refused with ERROR_INVALID_PARAMETER. The newest hook
// is called first and decides through CallNextHookEx whether older ones hear of the message.
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
  if (kind != WH_MSGFILTER || proc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static std::uintptr_t next = 0;
  const HHOOK hook = reinterpret_cast<HHOOK>(++next);
  Hooks().push_back({hook, proc});
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = Hooks();
  const auto it =
      std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.handle == hook; });
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  // The next hook is the one installed before this one.
  const auto& hooks = Hooks();
  // Counts down with an unsigned index: the test comes before the decrement, so the body sees size
  // - 1 down to 0.
  for (std::size_t i = hooks.size(); i-- > 0;) {
    if (hooks[i].handle == hook) {
      // With A, B and C installed in that order, a call from B runs A, and a call from A ends the
      // chain with 0.
      return i > 0 ? hooks[i - 1].proc(code, wParam, lParam) : 0;
    }
  }
  return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
  if (msg == nullptr || Hooks().empty()) return FALSE;
  // Copied out before the call, since the hook may unhook itself and change the list while it
  // runs.
  const HOOKPROC latest = Hooks().back().proc;
  return latest(code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

// --- Handle functions -------------------------------------------------------

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  if (!IsWindow(hwnd) || name == nullptr || *name == '\0') {
    SetLastError(IsWindow(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  pm::platform::ui::Properties()[hwnd][pm::platform::ui::PropertyKey(name)] = data;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  if (name == nullptr) return nullptr;
  auto& props = pm::platform::ui::Properties();
  const auto w = props.find(hwnd);
  // A property whose window is gone counts as missing even if its entry has not been swept out
  // yet.
  if (w == props.end() || !IsWindow(hwnd)) return nullptr;
  const auto it = w->second.find(pm::platform::ui::PropertyKey(name));
  return it == w->second.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  if (name == nullptr) return nullptr;
  auto& props = pm::platform::ui::Properties();
  const auto w = props.find(hwnd);
  if (w == props.end()) return nullptr;
  const auto it = w->second.find(pm::platform::ui::PropertyKey(name));
  if (it == w->second.end()) return nullptr;
  // The stored data goes back to the caller; the map holds the handle without freeing what it
  // refers to.
  HANDLE data = it->second;
  w->second.erase(it);
  return data;
}

namespace pm::platform::ui {
namespace {

// The capture of a window the toolkit shows nowhere (a hidden listener, such
// as a drag broker): the toolkit grabs the mouse only for shown widgets, so
// while such a window holds the capture every mouse event of the program
// goes to it as a message, whichever window is under the pointer, in its
// client coordinates. The key state follows the events meanwhile, so that
// GetKeyState tells Ctrl and Shift as they are.
class HiddenCapture : public QObject {
 public:
  static HiddenCapture& Get() {
    static auto* capture = new HiddenCapture();  // used until the process ends
    return *capture;
  }
  void Start() {
    // A second Start is ignored, so one Stop is enough to take the filter out again. Without an
    // application object there is nothing to filter.
    if (running_ || qApp == nullptr) return;
    qApp->installEventFilter(this);
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    if (qApp != nullptr) qApp->removeEventFilter(this);
    running_ = false;
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      auto* ke = static_cast<QKeyEvent*>(event);
      Qt::KeyboardModifiers mods = ke->modifiers();
      const bool down = type == QEvent::KeyPress;
      // The modifiers that come with an event need not count the key that is changing, so Ctrl and
      // Shift are set from the key itself: pressing Ctrl sets its flag and releasing it clears it.
      if (ke->key() == Qt::Key_Control) mods.setFlag(Qt::ControlModifier, down);
      if (ke->key() == Qt::Key_Shift) mods.setFlag(Qt::ShiftModifier, down);
      SetKeyModifiers(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
      // Keys are merely observed and still reach the focused widget.
      return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
      return false;
    // An application-wide filter also sees the native window's copy of a mouse event. Taking the
    // widget's copy alone avoids sending one movement twice.
    if (!object->isWidgetType()) return false;
    CWnd* wnd = CWnd::FromHandle(g_capture);
    QWidget* target = wnd != nullptr ? wnd->GetWidget() : nullptr;
    // The capturing window is gone or has become visible, so this detour ends and the event takes
    // its normal way.
    if (target == nullptr || target->isVisible()) {
      Stop();
      return false;
    }
    auto* me = static_cast<QMouseEvent*>(event);
    const Qt::KeyboardModifiers mods = me->modifiers();
    SetKeyModifiers(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
    UINT msg = WM_MOUSEMOVE;
    if (type != QEvent::MouseMove) {
      // A double click is not a release and so is sent as a button-down message.
      const bool up = type == QEvent::MouseButtonRelease;
      if (me->button() == Qt::LeftButton)
        msg = up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
      else if (me->button() == Qt::RightButton)
        msg = up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
      else
        return true;  // the capture keeps it
    }
    // The event may belong to another widget, so its position goes through screen coordinates into
    // those of the capturing window.
    const QPoint at = target->mapFromGlobal(me->globalPosition().toPoint());
    wnd->WindowProc(msg, MouseKeys(me), PointParam(QPointF(at)));
    return true;
  }

 private:
  bool running_ = false;
};

}  // namespace
}  // namespace pm::platform::ui

// Returns the previous holder. An unknown handle changes nothing, and the old holder keeps the
// capture.
HWND SetCapture(HWND hwnd) {
  const HWND previous = GetCapture();
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (wnd == nullptr) return previous;
  if (CWnd* old = CWnd::FromHandle(previous)) {
    if (QWidget* w = old->GetWidget()) w->releaseMouse();
  }
  // Set before Start, because the filter finds its target through g_capture.
  pm::platform::ui::g_capture = hwnd;
  QWidget* w = wnd->GetWidget();
  // A visible widget can grab the mouse through Qt; a hidden one gets its events from
  // HiddenCapture, and the two are not used together.
  if (w != nullptr && w->isVisible()) {
    pm::platform::ui::HiddenCapture::Get().Stop();
    w->grabMouse();
  } else if (w != nullptr) {
    pm::platform::ui::HiddenCapture::Get().Start();
  }
  return previous;
}

BOOL ReleaseCapture() {
  if (CWnd* wnd = CWnd::FromHandle(pm::platform::ui::g_capture)) {
    if (QWidget* w = wnd->GetWidget()) w->releaseMouse();
  }
  pm::platform::ui::g_capture = nullptr;
  pm::platform::ui::HiddenCapture::Get().Stop();
  return TRUE;
}

HWND GetCapture() {
  return IsWindow(pm::platform::ui::g_capture) ? pm::platform::ui::g_capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
  // Read before setFocus, which can deliver focus events that already record the new window.
  const HWND previous = GetFocus();
  CWnd* wnd = CWnd::FromHandle(hwnd);
  // A null handle is allowed: it clears the recorded focus and leaves Qt's focus widget as it is.
  if (hwnd != nullptr && wnd == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (wnd != nullptr) {
    if (QWidget* w = wnd->GetWidget()) w->setFocus(Qt::OtherFocusReason);
  }
  // The focus is ours to report even when the toolkit's window is not active.
  pm::platform::SetFocusWindow(hwnd);
  return previous;
}

HWND WindowFromPoint(POINT point) {
  QWidget* w = QApplication::widgetAt(QPoint(point.x, point.y));
  // Qt reports the innermost widget, so the search climbs from there to the window it belongs to.
  CWnd* wnd = CWnd::FromWidget(w);
  return wnd ? wnd->m_hWnd : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  const auto& ids = pm::platform::ui::ControlIds();
  const auto it = ids.find(hwnd);
  // An invalid handle sets the error code, but the result is the same 0 as for a window without an
  // id.
  if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return it == ids.end() ? 0 : it->second;
}

HWND GetDlgItem(HWND parent, int id) {
  CWnd* wnd = CWnd::FromHandle(parent);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (QWidget* child : w->findChildren<QWidget*>()) {
    const HWND h = HandleOf(child);
    // The search covers all depths, and the GetParent test keeps the windows whose nearest window
    // above is `parent`. A control inside a plain layout widget is found; one inside another CWnd
    // is not.
    if (h != nullptr && GetDlgCtrlID(h) == id && ::GetParent(h) == parent) return h;
  }
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

HWND GetParent(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w == nullptr) return nullptr;
  // Starts at the parent widget, so a window is not reported as its own parent, and skips widgets
  // that have no CWnd.
  CWnd* parent = CWnd::FromWidget(w->parentWidget());
  return parent ? parent->m_hWnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (wnd == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return wnd->DestroyWindow();
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->EnableWindow(enable) : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->IsWindowEnabled() : FALSE;
}
BOOL ShowWindow(HWND hwnd, int show) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->ShowWindow(show) : FALSE;
}
BOOL IsWindowVisible(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->IsWindowVisible() : FALSE;
}
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}
int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied before the window is tested, so the caller has a valid string even when the handle is
  // bad.
  buffer[0] = '\0';
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(
      ::SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}
int GetWindowTextLength(HWND hwnd) {
  return IsWindow(hwnd) ? static_cast<int>(::SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// Knows Shift (0x10), Ctrl (0x11) and Alt (0x12); other keys are reported as up.
SHORT GetKeyState(int virtualKey) {
  bool down = false;
  switch (virtualKey) {
    case 0x10:
      down = pm::platform::ui::g_shift;
      break;
    case 0x11:
      down = pm::platform::ui::g_control;
      break;
    case 0x12:
      down = pm::platform::ui::g_alt;
      break;
    default:
      break;
  }
  // The top bit means down and makes the SHORT negative (-32768), so callers can test for a result
  // below 0.
  return down ? static_cast<SHORT>(0x8000) : 0;
}
