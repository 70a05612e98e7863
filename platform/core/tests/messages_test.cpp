/*
 * Drives the window message layer without a display: posted and sent messages, timers, focus,
 * quitting and the replaceable loop. The fixture installs a headless loop on a fake clock, so time
 * moves only when a test calls `Advance` or `RunFor`, and exact due times can be expected. Windows
 * made by `Logged` append what they receive to one shared list, which therefore shows the order
 * across windows. The layer's state is global, so it is reset before and after each test.
 */
#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/winerror.h"

namespace {
using namespace pm::platform;

// One delivered message; `time` is the fake clock at delivery, not at posting.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  std::uint64_t time;
};

// A headless loop on a fake clock and a log of what windows receive.
class Messages : public ::testing::Test {
 protected:
  // The reset comes first, or it could undo the installation. The clock starts at 1000 rather than
  // 0, so a period of 12000 falls due at 13000 and a mix-up of period and due time shows.
  void SetUp() override {
    ResetMessages();
    clock_ = std::make_shared<FakeClock>(1000);
    loop_ = std::make_shared<HeadlessMessageLoop>(clock_);
    InstallMessageLoop(loop_);
  }
  void TearDown() override { ResetMessages(); }

  // The handler keeps a plain `this`, so it must not be called once the test object is gone.
  // `result` is what a sender gets back.
  HWND Logged(LRESULT result = 0) {
    return RegisterWindow([this, result](HWND h, UINT m, WPARAM w, LPARAM l) {
      seen_.push_back({h, m, w, l, clock_->Now()});
      return result;
    });
  }

  std::vector<UINT> Msgs() const {
    std::vector<UINT> out;
    for (const auto& s : seen_) out.push_back(s.msg);
    return out;
  }

  std::shared_ptr<FakeClock> clock_;
  std::shared_ptr<HeadlessMessageLoop> loop_;
  std::vector<Seen> seen_;
};

TEST_F(Messages, PostedMessagesArriveOnlyAtThePumpInPostingOrderAcrossWindows) {
  HWND a = Logged();
  HWND b = Logged();
  ASSERT_TRUE(PostMessage(a, WM_USER + 1, 10, 20));
  ASSERT_TRUE(PostMessage(b, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostMessage(a, WM_CLOSE, 0, 0));
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(PumpMessages());
  ASSERT_EQ(Msgs(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_CLOSE}));
  EXPECT_EQ(seen_[0].hwnd, a);
  EXPECT_EQ(seen_[0].wParam, 10u);
  EXPECT_EQ(seen_[0].lParam, 20);
  EXPECT_EQ(seen_[1].hwnd, b);
  EXPECT_FALSE(HasPostedMessages());
}

// The paint handler runs first, but its own post queues behind `WM_USER + 5`. One pump still
// delivers both, and the list forwards its message with a send so that it shows up in the log.
TEST_F(Messages, MessagePostedByAHandlerComesAfterThoseAlreadyQueuedInTheSamePump) {
  HWND log = Logged();
  // The list posts itself a selection message while drawing a line.
  HWND list = RegisterWindow([log](HWND self, UINT m, WPARAM, LPARAM) {
    if (m == WM_PAINT) PostMessage(self, WM_USER + 0x301, 1, 7);
    if (m == WM_USER + 0x301) SendMessage(log, m, 0, 0);
    return LRESULT{0};
  });
  PostMessage(list, WM_PAINT, 0, 0);
  PostMessage(log, WM_USER + 5, 0, 0);
  PumpMessages();
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER + 5, WM_USER + 0x301}));
}

TEST_F(Messages, SendIsSynchronousAndNestsInsideAHandler) {
  HWND frame = Logged(42);
  // A command handler that asks another window while it runs.
  HWND client = RegisterWindow([frame](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_COMMAND) return SendMessage(frame, WM_COMMAND, w, 0) + 1;
    return 0;
  });
  // The frame answers 42 and the client adds 1, which works only if the inner send finishes before
  // the outer one returns.
  EXPECT_EQ(SendMessage(client, WM_COMMAND, 27000, 0), 43);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].wParam, 27000u);
}

TEST_F(Messages, DeadHandlesFailWithInvalidWindowHandle) {
  HWND gone = Logged();
  ASSERT_TRUE(IsWindow(gone));
  ASSERT_TRUE(UnregisterWindow(gone));
  int local = 0;
  // The address of a local variable serves as a handle that was never given out, in contrast to
  // `gone`, which was once valid.
  HWND never = reinterpret_cast<HWND>(&local);
  for (HWND h : {gone, never, static_cast<HWND>(nullptr)}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(h));
    EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // Null is left out because it has a meaning in these calls: a post goes to the thread, and a
    // timer is made without a window.
    if (h) {
      SetLastError(0);
      EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
      EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
      EXPECT_EQ(SetTimer(h, 1, 100, nullptr), 0u);
      EXPECT_FALSE(UnregisterWindow(h));
    }
  }
  EXPECT_TRUE(seen_.empty());
  // Handles are not reused: a new window never revives the old handle.
  EXPECT_NE(Logged(), gone);
  EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Messages, MessagesQueuedForAWindowThatGoesAwayAreDropped) {
  HWND a = Logged();
  HWND b = Logged();
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 1, 0, 0);
  UnregisterWindow(a);
  // A thread message has no window to go to.
  EXPECT_TRUE(PostMessage(nullptr, WM_USER + 2, 0, 0));
  // Of three posts only the one for `b` is delivered and counted.
  EXPECT_EQ(DispatchPostedMessages(), 1u);
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER + 1}));
}

TEST_F(Messages, TimerFiresAtEachPeriodOfTheFakeClockUntilKilled) {
  HWND frame = Logged();
  ASSERT_EQ(SetTimer(frame, 2, 12000, nullptr), 2u);
  EXPECT_EQ(NextTimerDue(), std::optional<std::uint64_t>(13000));
  // Stops at 12999, one tick before the first due time; the next run of 60001 ends exactly on the
  // sixth, 73000.
  ASSERT_TRUE(loop_->RunFor(11999));
  EXPECT_TRUE(seen_.empty());
  ASSERT_TRUE(loop_->RunFor(60001));  // up to 73000
  std::vector<std::uint64_t> times;
  for (const auto& s : seen_) {
    EXPECT_EQ(s.msg, WM_TIMER);
    EXPECT_EQ(s.wParam, 2u);
    times.push_back(s.time);
  }
  EXPECT_EQ(times, (std::vector<std::uint64_t>{13000, 25000, 37000, 49000, 61000, 73000}));
  ASSERT_TRUE(KillTimer(frame, 2));
  seen_.clear();
  loop_->RunFor(100000);
  EXPECT_TRUE(seen_.empty());
  EXPECT_FALSE(NextTimerDue());
  SetLastError(0);
  // The timer is already gone, so killing it a second time reports an error instead of passing
  // silently.
  EXPECT_FALSE(KillTimer(frame, 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Messages, SettingARunningTimerAgainRestartsItsCountdown) {
  HWND frame = Logged();
  SetTimer(frame, 2, 12000, nullptr);
  clock_->Advance(10000);
  PumpMessages();
  // The clock is at 11000, so the new due time is 23000. Had the old countdown gone on, the timer
  // would have fired at 13000, inside the next run.
  EXPECT_EQ(SetTimer(frame, 2, 12000, nullptr), 2u);  // the autosave restart
  loop_->RunFor(11999);
  EXPECT_TRUE(seen_.empty());
  loop_->RunFor(1);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].time, 23000u);
}

TEST_F(Messages, ATimerThatFellBehindFiresOnceAndPeriodsAreClamped) {
  HWND w = Logged();
  SetTimer(w, 1, 12000, nullptr);
  SetTimer(w, 9, 0, nullptr);  // becomes USER_TIMER_MINIMUM
  EXPECT_EQ(NextTimerDue(), std::optional<std::uint64_t>(1000 + USER_TIMER_MINIMUM));
  // At 61000 the first timer has missed five due times, 13000 to 61000, yet delivers a single
  // message.
  clock_->Advance(60000);
  PumpMessages();
  ASSERT_EQ(seen_.size(), 2u);
  // The earlier due time fires first.
  EXPECT_EQ(seen_[0].wParam, 9u);
  EXPECT_EQ(seen_[1].wParam, 1u);
}

// A timer callback is a plain function and cannot capture anything, so it reaches the test's list
// through this pointer. It must be set before a timer can fire and is cleared before the list goes
// out of scope.
std::vector<std::pair<UINT_PTR, DWORD>>* g_procCalls = nullptr;
void TimerCallback(HWND, UINT msg, UINT_PTR id, DWORD time) {
  if (msg == WM_TIMER) g_procCalls->push_back({id, time});
}

TEST_F(Messages, TimerWithCallbackCallsItInsteadOfTheWindowAndWindowlessTimersGetFreshIds) {
  std::vector<std::pair<UINT_PTR, DWORD>> calls;
  g_procCalls = &calls;
  HWND w = Logged();
  SetTimer(w, 30000, 50, &TimerCallback);
  UINT_PTR a = SetTimer(nullptr, 0, 100, &TimerCallback);
  UINT_PTR b = SetTimer(nullptr, 0, 100, &TimerCallback);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  // Setting `a` again moves its due time from 1100 to 1200, past the end of the run at 1100, so it
  // is missing from the expected calls. The timer with id 30000 fires at 1050 and 1100.
  EXPECT_EQ(SetTimer(nullptr, a, 200, &TimerCallback), a);  // replaces a
  loop_->RunFor(100);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(calls,
            (std::vector<std::pair<UINT_PTR, DWORD>>{{30000, 1050}, {30000, 1100}, {b, 1100}}));
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
  g_procCalls = nullptr;
}

TEST_F(Messages, HandlerThatUnregistersItselfAndKillsItsTimerWhileHandlingIsSafe) {
  auto state = std::make_shared<std::vector<UINT>>();
  HWND self = nullptr;
  // `self` is captured by reference because it gets its value only after the lambda has been
  // built.
  self = RegisterWindow([state, &self](HWND h, UINT m, WPARAM w, LPARAM) {
    state->push_back(m);
    if (m == WM_TIMER) {
      KillTimer(h, w);
      PostMessage(h, WM_CLOSE, 0, 0);
    } else if (m == WM_CLOSE) {
      // The code after this call still uses the captured `state` and `self`, so the layer must
      // keep a running handler alive until it returns.
      UnregisterWindow(h);  // destroys this very handler's table entry
      state->push_back(IsWindow(h) ? 1u : 0u);
      self = nullptr;
    }
    return LRESULT{0};
  });
  // A copy is needed, since the handler sets `self` to null during the run.
  HWND h = self;
  SetTimer(h, 1, 100, nullptr);
  PostMessage(h, WM_USER, 0, 0);
  loop_->RunFor(1000);
  // The timer fires only once, as the handler kills it; the final 0 is `IsWindow` asked right
  // after the window was removed.
  EXPECT_EQ(*state, (std::vector<UINT>{WM_USER, WM_TIMER, WM_CLOSE, 0u}));
  EXPECT_EQ(self, nullptr);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(NextTimerDue());
  // The table let go of the handler: only this test holds the state now.
  EXPECT_EQ(state.use_count(), 1);
}

TEST_F(Messages, UnregisteringAWindowStopsItsTimersAndLosesTheFocus) {
  HWND a = Logged();
  HWND b = Logged();
  SetTimer(a, 1, 100, nullptr);
  SetTimer(b, 1, 100, nullptr);
  ASSERT_TRUE(SetFocusWindow(a));
  EXPECT_EQ(GetFocus(), a);
  UnregisterWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);
  // A removed window cannot take the focus back.
  EXPECT_FALSE(SetFocusWindow(a));
  loop_->RunFor(100);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].hwnd, b);
}

TEST_F(Messages, QuitIsTakenAfterEarlierPostsAndBeforeTimers) {
  HWND w = Logged();
  SetTimer(w, 1, 100, nullptr);
  PostMessage(w, WM_USER, 0, 0);
  PostQuitMessage(3);
  // At 1500 the timer, due at 1100, is overdue, yet the pump returns at the quit before reaching
  // it.
  clock_->Advance(500);
  int code = 0;
  EXPECT_FALSE(PumpMessages(&code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER}));
  // Taken once: the next pump goes on and the timer fires.
  EXPECT_TRUE(PumpMessages());
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER, WM_TIMER}));
}

// Registered messages start at 0xC000, above the range used for `WM_USER` messages, and the same
// name in another case must give the same number.
TEST_F(Messages, RegisteredMessageNamesIgnoreCaseAndGetDistinctHighNumbers) {
  UINT help = RegisterWindowMessage("commdlg_help");
  UINT tool = RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY");
  EXPECT_GE(help, 0xC000u);
  EXPECT_GE(tool, 0xC000u);
  EXPECT_NE(help, tool);
  EXPECT_EQ(RegisterWindowMessage("COMMDLG_HELP"), help);
  SetLastError(0);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

// A loop of the window layer replaces the headless one through its setter.
class CountingLoop : public MessageLoop {
 public:
  std::uint64_t Now() override { return 500; }
  void Wake() override { ++wakes; }
  // Delivers posted messages only: it fires no timers and leaves the exit code alone.
  bool Pump(int*) override {
    ++pumps;
    DispatchPostedMessages();
    return true;
  }
  int wakes = 0;
  int pumps = 0;
};

TEST_F(Messages, AnInstalledLoopIsWokenByPostsAndTimersAndRunsThePump) {
  auto loop = std::make_shared<CountingLoop>();
  // Installing returns the loop that was replaced, here the fixture's headless one.
  EXPECT_EQ(InstallMessageLoop(loop), loop_);
  // Installing may itself wake the loop, so later wakes are counted from here. The post, the new
  // timer and its removal make the 3 expected below.
  int wakesAtInstall = loop->wakes;
  HWND w = Logged();
  PostMessage(w, WM_USER, 0, 0);
  SetTimer(w, 1, 100, nullptr);
  EXPECT_EQ(NextTimerDue(), std::optional<std::uint64_t>(600));  // from the loop's clock
  KillTimer(w, 1);
  EXPECT_EQ(loop->wakes - wakesAtInstall, 3);
  EXPECT_TRUE(PumpMessages());
  EXPECT_EQ(loop->pumps, 1);
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER}));
  EXPECT_EQ(CurrentMessageLoop(), loop);
}

// A handler with no target could not be called, so registering it gives no window and an error
// code.
TEST_F(Messages, EmptyHandlerIsRefused) {
  SetLastError(0);
  EXPECT_EQ(RegisterWindow(WindowHandler{}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
