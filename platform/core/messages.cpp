/*
 * Keeps windows, posted messages, timers, the quit request and the focus in one table behind a
 * mutex, and provides the default loop that delivers from it. Posting a message or changing a
 * timer updates the table and then wakes the installed loop, whose Pump calls the handlers.
 * Handlers, timer procedures and the loop's own methods run with the lock released, because they
 * may call back into these functions and the mutex is not recursive. A function whose name ends in
 * Locked expects its caller to hold the lock.
 */
#include "platform/core/messages.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// A registered window. Callers hold it by shared_ptr while its handler runs,
// so a handler that unregisters its own window is not destroyed under it.
struct Window {
  WindowHandler handler;
};

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

struct Timer {
  std::uint64_t serial;  // tells a restarted or replaced timer from the one picked for firing
  HWND hwnd;
  UINT_PTR id;
  std::uint64_t period;
  // Counted on the clock of the loop that was current when the timer was set; a loop installed
  // later reads it against its own clock.
  std::uint64_t due;
  TIMERPROC proc;
};

struct Table {
  std::mutex lock;
  std::map<std::uintptr_t, std::shared_ptr<Window>> windows;
  // Only grows, by 4 for each window, and ResetMessages leaves it alone, so handles from before a
  // reset stay dead too.
  std::uintptr_t nextHandle = 0x10010;
  std::deque<Posted> queue;
  std::vector<Timer> timers;
  std::uint64_t nextSerial = 1;
  UINT_PTR nextThreadTimerId = 1;
  bool quit = false;
  int quitCode = 0;
  std::map<std::string, UINT> registered;  // upper-cased name -> number
  HWND focus = nullptr;
  std::shared_ptr<MessageLoop> loop;
};

Table& TheTable() {
  static Table table;
  return table;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

std::shared_ptr<Window> FindLocked(Table& t, HWND hwnd) {
  auto it = t.windows.find(Key(hwnd));
  return it == t.windows.end() ? nullptr : it->second;
}

std::shared_ptr<Window> Find(HWND hwnd) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return FindLocked(t, hwnd);
}

// Makes the default loop on first need, so t.loop may be null until a caller comes through here.
std::shared_ptr<MessageLoop> LoopLocked(Table& t) {
  if (!t.loop) t.loop = std::make_shared<HeadlessMessageLoop>();
  return t.loop;
}

std::shared_ptr<MessageLoop> Loop() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return LoopLocked(t);
}

Timer* FindTimerLocked(Table& t, HWND hwnd, UINT_PTR id) {
  for (auto& tm : t.timers) {
    if (tm.hwnd == hwnd && tm.id == id) return &tm;
  }
  return nullptr;
}

}  // namespace

Clock::~Clock() = default;
MessageLoop::~MessageLoop() = default;

namespace {
std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SteadyClock::SteadyClock() : start_ns_(SteadyNs()) {}

std::uint64_t SteadyClock::Now() {
  return static_cast<std::uint64_t>((SteadyNs() - start_ns_) / 1000000);
}

void SteadyClock::WaitUntil(std::uint64_t time) {
  // Reads the clock again after each sleep and sleeps only the rest; a time already past returns
  // at once.
  for (std::uint64_t now = Now(); now < time; now = Now()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(time - now));
  }
}

void FakeClock::WaitUntil(std::uint64_t time) {
  if (time > now_) now_ = time;
}

HeadlessMessageLoop::HeadlessMessageLoop(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()) {}

std::uint64_t HeadlessMessageLoop::Now() { return clock_->Now(); }

// Quit is looked for twice: a quit posted by a message handler ends the pump before timers fire,
// and one posted by a timer ends this same pump. The second dispatch delivers what the timers
// posted.
bool HeadlessMessageLoop::Pump(int* exitCode) {
  DispatchPostedMessages();
  if (TakeQuitMessage(exitCode)) return false;
  FireDueTimers(clock_->Now());
  DispatchPostedMessages();
  return !TakeQuitMessage(exitCode);
}

// From clock 0 with ms 100 and a timer of period 30, the rounds stop at 30, 60 and 90; the next
// due time, 120, lies past the end, so the clock goes to 100 for a last pump.
bool HeadlessMessageLoop::RunFor(std::uint64_t ms, int* exitCode) {
  const std::uint64_t end = clock_->Now() + ms;
  for (;;) {
    if (!Pump(exitCode)) return false;
    std::optional<std::uint64_t> due = NextTimerDue();
    if (!due || *due > end) break;
    // Every timer due now has fired and moved on by at least the minimum
    // period, so each round moves the clock forward.
    clock_->WaitUntil(*due);
  }
  clock_->WaitUntil(end);
  return Pump(exitCode);
}

std::shared_ptr<MessageLoop> InstallMessageLoop(std::shared_ptr<MessageLoop> loop) {
  if (!loop) loop = std::make_shared<HeadlessMessageLoop>();
  Table& t = TheTable();
  std::shared_ptr<MessageLoop> previous;
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Goes through LoopLocked so that the answer is a real loop even when none was in use yet.
    previous = LoopLocked(t);
    t.loop = loop;
  }
  // The queue and timers belong to the table and outlive the old loop, so the new one is told to
  // look at what already waits.
  loop->Wake();
  return previous;
}

std::shared_ptr<MessageLoop> CurrentMessageLoop() { return Loop(); }

// The temporary shared_ptr keeps the loop alive through Pump even if a handler installs another
// one.
bool PumpMessages(int* exitCode) { return Loop()->Pump(exitCode); }

HWND RegisterWindow(WindowHandler handler) {
  if (!handler) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->handler = std::move(handler);
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  std::uintptr_t key = t.nextHandle;
  t.nextHandle += 4;
  t.windows.emplace(key, std::move(w));
  return reinterpret_cast<HWND>(key);
}

bool UnregisterWindow(HWND hwnd) {
  std::shared_ptr<Window> removed;  // released after the lock, outside the table
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.windows.find(Key(hwnd));
    if (it == t.windows.end()) return false;
    // The handler may own objects whose destructors call back in here; destroyed under the lock,
    // they would lock the mutex again.
    removed = std::move(it->second);
    t.windows.erase(it);
    t.timers.erase(std::remove_if(t.timers.begin(), t.timers.end(),
                                  [hwnd](const Timer& tm) { return tm.hwnd == hwnd; }),
                   t.timers.end());
    t.queue.erase(std::remove_if(t.queue.begin(), t.queue.end(),
                                 [hwnd](const Posted& p) { return p.hwnd == hwnd; }),
                  t.queue.end());
    if (t.focus == hwnd) t.focus = nullptr;
  }
  return true;
}

bool SetFocusWindow(HWND hwnd) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  if (hwnd && !FindLocked(t, hwnd)) return false;
  t.focus = hwnd;
  return true;
}

// Takes one message per lock, so a handler that unregisters a window also drops that window's
// remaining messages. This returns only once the queue is empty, so handlers must not answer every
// message by posting another.
std::size_t DispatchPostedMessages() {
  Table& t = TheTable();
  std::size_t delivered = 0;
  for (;;) {
    Posted p;
    std::shared_ptr<Window> w;
    {
      std::lock_guard<std::mutex> g(t.lock);
      if (t.queue.empty()) break;
      p = t.queue.front();
      t.queue.pop_front();
      if (p.hwnd) w = FindLocked(t, p.hwnd);
    }
    if (!w) continue;  // thread message, or the window went away
    w->handler(p.hwnd, p.msg, p.wParam, p.lParam);
    ++delivered;
  }
  return delivered;
}

bool HasPostedMessages() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return !t.queue.empty();
}

// Notes the serials of the due timers first and looks each one up again before firing, because
// handlers may change t.timers and invalidate pointers into it. Timers set during the round wait
// for the next call.
std::size_t FireDueTimers(std::uint64_t now) {
  Table& t = TheTable();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> due;  // (due time, serial)
  {
    std::lock_guard<std::mutex> g(t.lock);
    for (const auto& tm : t.timers) {
      if (tm.due <= now) due.emplace_back(tm.due, tm.serial);
    }
  }
  // Equal due times fire in serial order, the timer set or restarted first going first.
  std::sort(due.begin(), due.end());
  std::size_t fired = 0;
  for (const auto& [when, serial] : due) {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    std::shared_ptr<Window> w;
    {
      std::lock_guard<std::mutex> g(t.lock);
      auto it = std::find_if(t.timers.begin(), t.timers.end(),
                             [serial = serial](const Timer& tm) { return tm.serial == serial; });
      // Killed, or restarted by an earlier handler of this round.
      if (it == t.timers.end() || it->due > now) continue;
      // Counted from now, not from the old due time: period 10, due at 20 and fired at 57 gives
      // 67, and the missed periods are skipped. It is set before the handler runs, so a restart
      // made by the handler stands.
      it->due = now + it->period;
      hwnd = it->hwnd;
      id = it->id;
      proc = it->proc;
      if (!proc && hwnd) w = FindLocked(t, hwnd);
    }
    if (proc) {
      proc(hwnd, WM_TIMER, id, static_cast<DWORD>(now));
    } else if (w) {
      w->handler(hwnd, WM_TIMER, id, 0);
    }
    ++fired;
  }
  return fired;
}

std::optional<std::uint64_t> NextTimerDue() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  std::optional<std::uint64_t> next;
  for (const auto& tm : t.timers) {
    if (!next || tm.due < *next) next = tm.due;
  }
  return next;
}

// Quit is a flag, not a queue entry: two PostQuitMessage calls before a take give one quit with
// the later code. Clearing it lets the loop be pumped again.
bool TakeQuitMessage(int* exitCode) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  if (!t.quit) return false;
  t.quit = false;
  if (exitCode) *exitCode = t.quitCode;
  return true;
}

void ResetMessages() {
  Table& t = TheTable();
  std::map<std::uintptr_t, std::shared_ptr<Window>> windows;
  std::shared_ptr<MessageLoop> loop;
  {
    std::lock_guard<std::mutex> g(t.lock);
    windows.swap(t.windows);
    loop = std::move(t.loop);
    t.queue.clear();
    t.timers.clear();
    t.quit = false;
    t.quitCode = 0;
    // Numbering starts again at 0xC000, so a message number kept from before the reset may come to
    // stand for another name.
    t.registered.clear();
    t.focus = nullptr;
    t.loop = std::make_shared<HeadlessMessageLoop>();
  }
  // Handlers and the old loop are destroyed here, outside the lock.
}

}  // namespace pm::platform

using pm::platform::TheTable;

BOOL IsWindow(HWND hwnd) { return hwnd && pm::platform::Find(hwnd) ? TRUE : FALSE; }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<pm::platform::Window> w = hwnd ? pm::platform::Find(hwnd) : nullptr;
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Runs on the calling thread; w keeps the handler alive if it unregisters its own window.
  return w->handler(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& t = TheTable();
  std::shared_ptr<pm::platform::MessageLoop> loop;
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Checked under the same lock as the push, so the window can't be unregistered in between and
    // leave a message queued for a dead handle.
    if (hwnd && !pm::platform::FindLocked(t, hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    t.queue.push_back({hwnd, msg, wParam, lParam});
    loop = pm::platform::LoopLocked(t);
  }
  loop->Wake();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  auto& t = TheTable();
  std::shared_ptr<pm::platform::MessageLoop> loop;
  {
    std::lock_guard<std::mutex> g(t.lock);
    t.quit = true;
    t.quitCode = exitCode;
    loop = pm::platform::LoopLocked(t);
  }
  loop->Wake();
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  auto& t = TheTable();
  // Fetched before the lock below, since Loop takes the same mutex.
  std::shared_ptr<pm::platform::MessageLoop> loop = pm::platform::Loop();
  const std::uint64_t now = loop->Now();
  // A period of 0 becomes 10 ms. HeadlessMessageLoop::RunFor relies on a period above zero to move
  // forward.
  const std::uint64_t period = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  UINT_PTR answer = 0;
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (hwnd && !pm::platform::FindLocked(t, hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Id 0 without a window is never looked up, so each such call makes a new timer.
    pm::platform::Timer* existing =
        (hwnd || id != 0) ? pm::platform::FindTimerLocked(t, hwnd, id) : nullptr;
    if (!hwnd && !existing) {
      // A timer without window gets a fresh id.
      do {
        id = t.nextThreadTimerId++;
        // After the counter wraps, ids of timers still running come round again; the loop
        // condition skips them.
        if (t.nextThreadTimerId == 0) t.nextThreadTimerId = 1;
      } while (id == 0 || pm::platform::FindTimerLocked(t, nullptr, id));
    }
    if (existing) {
      // The new serial makes a FireDueTimers round that had already picked this timer pass it
      // over.
      existing->serial = t.nextSerial++;
      existing->period = period;
      existing->due = now + period;
      existing->proc = proc;
    } else {
      t.timers.push_back({t.nextSerial++, hwnd, id, period, now + period, proc});
    }
    // A window's timer 0 is stored, and killed, under id 0; the answer is 1 only because 0 means
    // failure.
    answer = id != 0 ? id : 1;
  }
  loop->Wake();
  return answer;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = TheTable();
  std::shared_ptr<pm::platform::MessageLoop> loop;
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (hwnd && !pm::platform::FindLocked(t, hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    auto it = std::find_if(t.timers.begin(), t.timers.end(), [&](const pm::platform::Timer& tm) {
      return tm.hwnd == hwnd && tm.id == id;
    });
    if (it == t.timers.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // With the entry gone, a running FireDueTimers round no longer finds its serial and does not
    // fire it.
    t.timers.erase(it);
    loop = pm::platform::LoopLocked(t);
  }
  loop->Wake();
  return TRUE;
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& t = TheTable();
  std::string key = pm::cp1252::ToUpper(name);
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.registered.find(key);
  if (it != t.registered.end()) return it->second;
  const std::size_t count = t.registered.size();
  // The range holds 16384 names: a count of 16383 still gives 0xFFFF, and the next new name is
  // refused. Names already registered are answered before this test.
  if (count > 0xFFFF - 0xC000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  UINT value = static_cast<UINT>(0xC000 + count);
  t.registered.emplace(std::move(key), value);
  return value;
}

// Names a registered window or null: SetFocusWindow refuses dead handles, and UnregisterWindow
// clears the focus of the window it removes.
HWND GetFocus() {
  auto& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return t.focus;
}
