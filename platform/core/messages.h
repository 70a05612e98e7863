#pragma once
// The window-handle table, window messages and timers.
//
// A window handle names a target: a handler LRESULT (HWND, UINT, WPARAM,
// LPARAM) registered by the window layer (or a test). SendMessage calls the
// handler at once; PostMessage queues the message and the message loop
// delivers it later, in order. Timers fire through the loop as well.
//
// The loop is replaceable: a headless loop (posted messages and due timers on a
// clock that tests drive) is installed by default, and the window layer
// installs one on its toolkit's event loop. Non-window code only posts,
// sends, sets timers and, where it must keep messages flowing during a long
// job, calls PumpMessages.
//
// Handles are never reused, so a stale handle stays dead. Handlers may post,
// send, set and kill timers and unregister windows (their own included)
// while they handle a message. SendMessage and the pump run on the user
// interface thread; PostMessage and PostQuitMessage may be called from any.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Window messages that the system's code sends, posts or handles.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
// Hit-test codes of WM_SETCURSOR (the low word of lParam; the high word is
// the mouse message that made it).
inline constexpr WORD HTNOWHERE = 0;
inline constexpr WORD HTCLIENT = 1;
inline constexpr WORD HTHSCROLL = 6;
inline constexpr WORD HTVSCROLL = 7;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// Sent to the owner of a modal dialog each time its loop has handled what
// was waiting (wParam MSGF_DIALOGBOX, lParam the dialog).
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_USER = 0x0400;

// Timer periods are clamped into this range, in milliseconds.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Called instead of sending WM_TIMER when a timer was set with one:
// (window, WM_TIMER, timer id, clock in milliseconds).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// True while the handle names a registered window.
PLATFORM_CORE_API BOOL IsWindow(HWND hwnd);

// Calls the window's handler and answers its result. A handle that names no
// window answers 0 with ERROR_INVALID_WINDOW_HANDLE.
PLATFORM_CORE_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Queues the message for the window; the loop delivers posted messages in
// the order they were posted. FALSE with ERROR_INVALID_WINDOW_HANDLE for a
// dead handle. A null handle posts a message to the thread, which has no
// window to go to: the headless loop drops it. Messages still queued for a
// window when it is unregistered are dropped.
PLATFORM_CORE_API BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Asks the loop to end: the pump takes WM_QUIT once the messages posted
// before it are delivered, ahead of timers.
PLATFORM_CORE_API void PostQuitMessage(int exitCode);

// Starts or restarts timer `id` of the window with the period `elapse`
// (clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM). Each time it is due
// the loop calls `proc` when given, else sends WM_TIMER (wParam id, lParam 0)
// to the window. A timer that falls behind fires once, not once per missed
// period. Answers the id (1 for id 0); 0 with ERROR_INVALID_WINDOW_HANDLE
// for a dead window. With a null window the id is only kept when it names a
// timer without window already; otherwise a new id is made and answered.
PLATFORM_CORE_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);

// Stops a timer; it does not fire again, even when it was due. FALSE with
// ERROR_INVALID_PARAMETER when there is no such timer, with
// ERROR_INVALID_WINDOW_HANDLE when the window is dead.
PLATFORM_CORE_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The message number of a name, the same for every spelling of the name
// without regard to case, from 0xC000 up. 0 with ERROR_INVALID_PARAMETER for
// a null or empty name.
PLATFORM_CORE_API UINT RegisterWindowMessage(LPCSTR name);

// The window that has the keyboard focus, as the window layer last reported
// it (pm::platform::SetFocusWindow); null when none.
PLATFORM_CORE_API HWND GetFocus();

namespace pm::platform {

using WindowHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Adds a window to the table and answers its new handle; null with
// ERROR_INVALID_PARAMETER for an empty handler.
PLATFORM_CORE_API HWND RegisterWindow(WindowHandler handler);

// Removes a window: its handle goes dead, its timers stop, its queued
// messages are dropped and it loses the focus. A handler that is running
// finishes normally. False for a handle that names no window.
PLATFORM_CORE_API bool UnregisterWindow(HWND hwnd);

// The window layer reports the window that has the keyboard focus (null for
// none). False, and the focus unchanged, for a dead handle.
PLATFORM_CORE_API bool SetFocusWindow(HWND hwnd);

// A millisecond clock for timers.
class PLATFORM_CORE_API Clock {
 public:
  virtual ~Clock();
  virtual std::uint64_t Now() = 0;
  // Returns once Now() has reached `time`.
  virtual void WaitUntil(std::uint64_t time) = 0;
};

// Real time since the clock was made; WaitUntil sleeps.
class PLATFORM_CORE_API SteadyClock : public Clock {
 public:
  SteadyClock();
  std::uint64_t Now() override;
  void WaitUntil(std::uint64_t time) override;

 private:
  std::int64_t start_ns_;
};

// Time that moves only when told; WaitUntil jumps to the time at once, so
// timer tests never sleep.
class PLATFORM_CORE_API FakeClock : public Clock {
 public:
  explicit FakeClock(std::uint64_t start = 0) : now_(start) {}
  std::uint64_t Now() override { return now_; }
  void WaitUntil(std::uint64_t time) override;
  void Advance(std::uint64_t ms) { now_ += ms; }

 private:
  std::uint64_t now_;
};

// The loop that delivers posted messages and timers. Install one before
// timers are set: a timer's due time is taken from the loop's clock.
class PLATFORM_CORE_API MessageLoop {
 public:
  virtual ~MessageLoop();
  // The timers' clock in milliseconds.
  virtual std::uint64_t Now() = 0;
  // Something was posted or a timer changed; a sleeping loop wakes and looks
  // again. May be called from any thread.
  virtual void Wake() = 0;
  // Delivers what is waiting now: the posted messages, then the due timers
  // (and what they post). False when WM_QUIT was taken; its exit code then
  // goes to *exitCode when given.
  virtual bool Pump(int* exitCode) = 0;
};

// The default loop: everything happens inside Pump and RunFor.
class PLATFORM_CORE_API HeadlessMessageLoop : public MessageLoop {
 public:
  // A null clock means a SteadyClock.
  explicit HeadlessMessageLoop(std::shared_ptr<Clock> clock = nullptr);
  std::uint64_t Now() override;
  void Wake() override {}
  bool Pump(int* exitCode) override;

  // Runs messages and timers for `ms` of the clock: the clock moves to each
  // due time in turn (a FakeClock jumps, a SteadyClock sleeps) and every
  // timer fires as often as its period fits. False when WM_QUIT was taken.
  bool RunFor(std::uint64_t ms, int* exitCode = nullptr);

  Clock& clock() { return *clock_; }

 private:
  std::shared_ptr<Clock> clock_;
};

// Installs the loop and answers the one it replaces; null installs a fresh
// headless loop on a steady clock.
PLATFORM_CORE_API std::shared_ptr<MessageLoop> InstallMessageLoop(
    std::shared_ptr<MessageLoop> loop);
PLATFORM_CORE_API std::shared_ptr<MessageLoop> CurrentMessageLoop();

// The current loop's Pump: keeps messages flowing during a long job.
PLATFORM_CORE_API bool PumpMessages(int* exitCode = nullptr);

// Building blocks for loops.
// Delivers posted messages until the queue is empty (messages posted
// meanwhile included); answers how many reached a window.
PLATFORM_CORE_API std::size_t DispatchPostedMessages();
PLATFORM_CORE_API bool HasPostedMessages();
// Fires each timer due at `now` once, earliest first; answers how many fired.
PLATFORM_CORE_API std::size_t FireDueTimers(std::uint64_t now);
// The earliest due time of the running timers.
PLATFORM_CORE_API std::optional<std::uint64_t> NextTimerDue();
// Takes a pending WM_QUIT: true and its exit code once per PostQuitMessage.
PLATFORM_CORE_API bool TakeQuitMessage(int* exitCode);

// Tests: empties the table, the queue, the timers, the registered messages
// and the focus, and installs a fresh headless loop.
PLATFORM_CORE_API void ResetMessages();

}  // namespace pm::platform
