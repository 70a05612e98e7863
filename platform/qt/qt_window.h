#pragma once
// Windows on Qt widgets. Every CWnd that has a widget has a handle in the
// window table of platform_core, so IsWindow, SendMessage, PostMessage and
// SetTimer work on it; its handler is WindowProc, which looks the message up
// in the message map chain. Qt events of the widget arrive as the numbered
// messages (size, close, mouse buttons and moves, keys, focus; colour and
// international settings changes for top-level windows); painting calls
// OnPaint.
//
// A window that is drawn into outside painting (GetDC) keeps a raster back
// buffer of its size; painting shows the buffer, so what was drawn stays.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/window_services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_command.h"
#include "platform_ui_export.h"

class QWidget;
class QEvent;
template <typename T>
class QPointer;

namespace pm::platform::ui {
class BackBuffer;
class WidgetBridge;
}  // namespace pm::platform::ui

// A message as the pre-translate step sees it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt{};
};

// Key and mouse state bits of the mouse messages' wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_KEYUP = 0x0101;

constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// The header of every WM_NOTIFY (lParam): the control, its id and the code.
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
// Notification codes the common controls share (negative numbers as UINT).
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RETURN = static_cast<UINT>(-4);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);

namespace pm::platform::ui {
// WM_NOTIFY with `code` from the controls `first`..`last` of this window:
// void (NMHDR*, LRESULT* result).
template <class T>
MessageMapEntry OnNotifyRangeEntry(UINT code, UINT first, UINT last,
                                   void (T::*fn)(NMHDR*, LRESULT*)) {
  MessageMapEntry e{MessageMapEntry::kNotify, first, last,
                    [fn](CCmdTarget* t, UINT, WPARAM, LPARAM l, CCmdUI*) -> LRESULT {
                      LRESULT result = 0;
                      (static_cast<T*>(t)->*fn)(reinterpret_cast<NMHDR*>(l), &result);
                      return result;
                    }};
  e.code = code;
  return e;
}
template <class T>
MessageMapEntry OnNotifyEntry(UINT code, UINT id, void (T::*fn)(NMHDR*, LRESULT*)) {
  return OnNotifyRangeEntry(code, id, id, fn);
}
// A control's own notification, handled by the control before its parent
// sees it; the parent then never does.
template <class T>
MessageMapEntry OnNotifyReflectEntry(UINT code, void (T::*fn)(NMHDR*, LRESULT*)) {
  MessageMapEntry e{MessageMapEntry::kNotifyReflect, 0, 0,
                    [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                      (static_cast<T*>(t)->*fn)(reinterpret_cast<NMHDR*>(l),
                                                reinterpret_cast<LRESULT*>(w));
                      return TRUE;
                    }};
  e.code = code;
  return e;
}
// The same, but the handler answers whether the parent is spared (FALSE:
// the parent sees the notification as well).
template <class T>
MessageMapEntry OnNotifyReflectExEntry(UINT code, BOOL (T::*fn)(NMHDR*, LRESULT*)) {
  MessageMapEntry e{MessageMapEntry::kNotifyReflect, 0, 0,
                    [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                      return (static_cast<T*>(t)->*fn)(reinterpret_cast<NMHDR*>(l),
                                                       reinterpret_cast<LRESULT*>(w));
                    }};
  e.code = code;
  return e;
}
}  // namespace pm::platform::ui

class PLATFORM_UI_API CWnd : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;

  CWnd();
  ~CWnd() override;

  // Takes a widget for this window and gives it a handle; OnCreate runs and
  // WM_CREATE is sent (-1 from either destroys it again). The widget goes with
  // this object at the latest; deleting the widget (or its parent) ends the
  // window. False when the object already has a window or the widget is null.
  BOOL Attach(QWidget* widget);
  // Destroys the widget and kills the handle (WM_DESTROY is sent first).
  virtual BOOL DestroyWindow();
  // The same for a window that goes from inside the handling of its own
  // input: the handle dies and the widget hides at once, the widget itself is
  // deleted when the toolkit is done with the event (or with this object).
  BOOL DestroyWindowLater();
  // After the window is gone (closed by the user or DestroyWindow).
  virtual void PostNcDestroy() {}

  HWND GetSafeHwnd() const { return m_hWnd; }
  QWidget* GetWidget() const;
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromWidget(const QWidget* widget);     // the widget or its nearest window ancestor
  static CWnd* FromOwnWidget(const QWidget* widget);  // only the window of this very widget

  // Messages: the handler of the table entry, else DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_COMMAND: routes the command id (low word of wParam); TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_NOTIFY: first the sending control's reflected entry, then this
  // window's entry for (id, code); TRUE when one took it, its answer in result.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The control's own entry for a notification it sent; TRUE: the parent is spared.
  BOOL ReflectNotify(NMHDR* header, LRESULT* result);
  // Sends WM_NOTIFY to the parent with the header's window, id and `code`
  // filled in; the parent's answer (0 without a parent).
  LRESULT SendNotifyToParent(NMHDR* header, UINT code);
  // Files dropped on the window arrive as WM_DROPFILES (wParam the drop's
  // HDROP, valid while the message is handled) once it accepts them.
  void DragAcceptFiles(BOOL accept = TRUE);
  // Translates keys (accelerators) before they are dispatched; TRUE: taken.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Painting: every paint of the widget sends WM_PAINT; the default
  // (OnPaint) shows the back buffer when the window has one, else the widget
  // paints itself as usual.
  virtual void OnPaint();
  // Inside WM_PAINT: the back buffer's context clipped to the update
  // rectangle (the paint's rectangle; outside a paint of the toolkit the
  // client area), its background erased first unless WM_ERASEBKGND (wParam
  // the context) answers nonzero. EndPaint shows what was drawn there.
  HDC BeginPaint(PAINTSTRUCT* paint);
  void EndPaint(const PAINTSTRUCT* paint);
  // The rectangle that is being painted; FALSE (and an empty one) when no
  // paint is under way.
  BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) const;
  virtual void OnSize(UINT type, int cx, int cy);
  // WM_CLOSE: the default destroys the window.
  virtual void OnClose();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;

  void SetWindowText(LPCSTR text);
  std::string GetWindowText() const;
  // The widget's own title, which the default text messages keep.
  void SetTitleText(LPCSTR text);
  std::string TitleText() const;
  BOOL ShowWindow(int show);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;  // screen coordinates
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  // Place, size and z-order at once (SWP_ flags). `after` is the window to
  // go behind, or &wndTop / &wndBottom; null keeps the z-order as well.
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  static CWnd wndTop, wndBottom;
  // Centres a top-level window over `over` (null: its parent or the screen).
  void CenterWindow(CWnd* over = nullptr);
  void BringWindowToTop();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  BOOL IsChild(const CWnd* window) const;
  // Windows of the same parent in their order (GW_HWNDFIRST, GW_HWNDLAST,
  // GW_HWNDNEXT, GW_HWNDPREV), the first child (GW_CHILD) or the owner
  // (GW_OWNER: the parent of a top-level window); null when none.
  CWnd* GetWindow(UINT command) const;
  CWnd* GetNextWindow(UINT command = 2) const { return GetWindow(command); }
  // The font the window shows its text in (WM_SETFONT / WM_GETFONT too);
  // the caller keeps the font alive while the window uses it.
  void SetFont(HFONT font, BOOL redraw = TRUE);
  HFONT GetFont() const { return font_; }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  // Moves what the window shows by dx, dy pixels (its back buffer with it);
  // the uncovered parts are invalidated. The scroll and clip rectangles are
  // not supported: both must be null (FALSE otherwise).
  BOOL ScrollWindow(int dx, int dy, const RECT* scroll = nullptr, const RECT* clip = nullptr);
  CWnd* SetFocus();
  CWnd* SetCapture();

  // A device context on the window's back buffer, usable outside painting;
  // ReleaseDC shows what was drawn.
  HDC GetDC();
  int ReleaseDC(HDC dc);
  pm::platform::ui::BackBuffer* GetBackBuffer() const { return buffer_.get(); }

 protected:
  // The widget became this window's: subclasses set up their parts here.
  virtual int OnCreate() { return 0; }
  // The widget is about to go.
  virtual void OnDestroy() {}
  // Windows that paint themselves (views) get OnPaint for every paint event;
  // others only once they have a back buffer.
  virtual bool PaintsItself() const { return false; }
  // A top-level window that can be resized asks itself WM_GETMINMAXINFO
  // and takes the answer as its smallest and largest size (when it shows).
  void AskTrackSize();

 private:
  friend class pm::platform::ui::WidgetBridge;
  void WidgetGone();
  void WidgetGoneQuiet();
  static void SendInnerDestroy(const std::vector<HWND>& inner);
  void EnsureBuffer();
  std::unique_ptr<pm::platform::ui::WidgetBridge> bridge_;
  std::unique_ptr<pm::platform::ui::BackBuffer> buffer_;
  std::unique_ptr<pm::platform::WindowSurface> surface_;
  std::unique_ptr<class QPointer<QWidget>> pendingDelete_;
  bool destroying_ = false;
  bool closingFromEvent_ = false;  // inside the toolkit's close of the widget
  bool painting_ = false;          // inside the toolkit's paint of the widget
  bool painted_ = false;           // the buffer went onto the widget in this paint
  RECT paintRect_{};
  int paintSave_ = 0;  // the context's state before BeginPaint
  HFONT font_ = nullptr;
};

// A paint context for the time of a WM_PAINT handler (BeginPaint in the
// constructor, EndPaint in the destructor).
class PLATFORM_UI_API CPaintDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  PAINTSTRUCT m_ps;
  HDC m_hDC = nullptr;

 private:
  CWnd* wnd_;
};

// SetWindowPos flags and GetWindow commands.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Window properties: a value by name per window, removed with the window.
PLATFORM_UI_API BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
PLATFORM_UI_API HANDLE GetProp(HWND hwnd, LPCSTR name);
PLATFORM_UI_API HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// The mouse goes to the window until ReleaseCapture. A window that is not
// shown (a hidden listener) gets every mouse event of the program as
// messages in its client coordinates, whichever window is under the pointer.
PLATFORM_UI_API HWND SetCapture(HWND hwnd);
PLATFORM_UI_API BOOL ReleaseCapture();
PLATFORM_UI_API HWND GetCapture();
PLATFORM_UI_API HWND SetFocus(HWND hwnd);
// The deepest of our windows under a screen point; null when none.
PLATFORM_UI_API HWND WindowFromPoint(POINT point);
PLATFORM_UI_API int GetDlgCtrlID(HWND hwnd);
PLATFORM_UI_API HWND GetDlgItem(HWND parent, int id);
PLATFORM_UI_API HWND GetParent(HWND hwnd);
PLATFORM_UI_API BOOL DestroyWindow(HWND hwnd);
// Painting, invalidation and the window's context by handle are the window
// services of platform/core/window_services.h: every window binds its
// surface there when it gets its handle.

// Frame controls drawn into any context: DFC_BUTTON (DFCS_BUTTONPUSH,
// DFCS_BUTTONCHECK, DFCS_BUTTONRADIO with DFCS_PUSHED, DFCS_CHECKED,
// DFCS_INACTIVE, DFCS_FLAT) and DFC_SCROLL (DFCS_SCROLLSIZEGRIP, and the
// arrows DFCS_SCROLLUP / DOWN / LEFT / RIGHT). FALSE for another kind.
inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_FLAT = 0x4000;
PLATFORM_UI_API BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// The window's enabled state, visibility and text by handle (a control's
// text, the caption of others: WM_SETTEXT / WM_GETTEXT); FALSE or 0 for a
// handle that is not a window.
PLATFORM_UI_API BOOL EnableWindow(HWND hwnd, BOOL enable);  // answers whether it was disabled
PLATFORM_UI_API BOOL IsWindowEnabled(HWND hwnd);
PLATFORM_UI_API BOOL ShowWindow(HWND hwnd, int show);  // answers whether it was visible
PLATFORM_UI_API BOOL IsWindowVisible(HWND hwnd);
PLATFORM_UI_API BOOL SetWindowText(HWND hwnd, LPCSTR text);
// Copies at most size - 1 bytes and a zero; answers the bytes copied.
PLATFORM_UI_API int GetWindowText(HWND hwnd, LPSTR buffer, int size);
PLATFORM_UI_API int GetWindowTextLength(HWND hwnd);

// The state of the modifier keys (VK_SHIFT 0x10, VK_CONTROL 0x11, VK_MENU
// 0x12) with the latest input event: the high bit is set while the key is down.
PLATFORM_UI_API SHORT GetKeyState(int virtualKey);

// --- Dropped files ---
struct HDROP__;
using HDROP = HDROP__*;
// The count of files for index 0xFFFFFFFF; else the length of file `index`
// (without the ending zero) and, with a buffer, the name copied into it
// (cut to size - 1 bytes); 0 for a bad drop or index.
PLATFORM_UI_API UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The point of the drop in the window's client coordinates; TRUE when it
// lies in the client area.
PLATFORM_UI_API BOOL DragQueryPoint(HDROP drop, POINT* point);
PLATFORM_UI_API void DragFinish(HDROP drop);

// --- Window sizes ---
// What WM_GETMINMAXINFO (lParam) asks of a top-level window that can be
// resized when it is shown and when it becomes resizable: the sizes are of
// its client area (the window manager draws the frame around it).
struct MINMAXINFO {
  POINT ptReserved{};
  POINT ptMaxSize{};
  POINT ptMaxPosition{};
  POINT ptMinTrackSize{};
  POINT ptMaxTrackSize{};
};

// System metrics from the Qt style and screen.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
// 0 for an index it does not know.
PLATFORM_UI_API int GetSystemMetrics(int index);

// --- Message filter hooks ---
// While a modal dialog runs, each key press of its windows is offered to
// the installed WH_MSGFILTER hooks (the latest first) with code
// MSGF_DIALOGBOX and the MSG in lParam before it is dispatched; a hook that
// answers nonzero takes it. A hook passes a message on with CallNextHookEx.
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
inline constexpr int WH_MSGFILTER = -1;
inline constexpr int MSGF_DIALOGBOX = 0;
// Null (ERROR_INVALID_PARAMETER) for another kind of hook or a null procedure.
PLATFORM_UI_API HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
PLATFORM_UI_API BOOL UnhookWindowsHookEx(HHOOK hook);
PLATFORM_UI_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Offers a message to the hooks as the dialog does; TRUE when one took it.
PLATFORM_UI_API BOOL CallMsgFilter(MSG* msg, int code);

// Asks the window for its help (WM_COMMANDHELP, lParam a context or 0);
// dialogs and frames answer with their resource's help context.
inline constexpr UINT WM_COMMANDHELP = 0x0365;

namespace pm::platform::ui {
// The application filter reports the modifiers of every input event.
PLATFORM_UI_API void SetKeyModifiers(bool shift, bool control, bool alt);
// Hands files to a window as a drop of the toolkit does (local files of a
// drop's URLs, the point in client coordinates); FALSE when the window does
// not accept files (DragAcceptFiles) or there are none.
PLATFORM_UI_API BOOL DropFiles(HWND hwnd, const std::vector<std::string>& files, POINT point);
// Tests: drops properties, capture, hooks and drops of windows that are gone.
PLATFORM_UI_API void ResetWindowState();
}  // namespace pm::platform::ui
