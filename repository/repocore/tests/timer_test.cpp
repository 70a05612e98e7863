// Timers on the fake wall clock: laps and their limit, the report a showing
// timer gives, intervals across the wrap of the 32-bit millisecond count;
// stack timers on a debug-dump controller double.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/wallclock.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using pm::platform::FakeWallClock;

// The timers take no clock argument. They read the fake clock that exists as long as the fixture
// does, so time moves only where a test calls Advance or Set.
class TimerTest : public RepoCoreTest {
 protected:
  // Uses at(), so asking for a box that was not shown throws instead of reading past the end.
  const pm::platform::MessageBoxRecord& Box(std::size_t i) const { return box->Calls().at(i); }
  FakeWallClock clock{5000, 0};
};

TEST_F(TimerTest, TheLapAfterCapacityWarnsAnswersZeroAndKeepsTheLastLapRunning) {
  // With 0 as this argument the timer waits for Start. With 1, as in the tests below that skip
  // Start, it runs from construction.
  CQNTimer timer(0, 10);
  timer.Start();
  // Start has already opened lap 1, so the first call to Lap opens lap 2 and nine calls fill the
  // capacity of 10.
  for (int lap = 2; lap <= 10; ++lap) {
    clock.Advance(100);
    EXPECT_EQ(timer.Lap(), lap);
  }
  clock.Advance(100);
  // The box is announced before the call that raises it.
  ExpectBoxes(1);
  EXPECT_EQ(timer.Lap("eleventh"), 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(Box(0).text, "Too many timer laps");
  EXPECT_EQ(Box(0).type & MB_ICONMASK, MB_ICONWARNING);
  // Lap 10 had already run for 100 ms when the eleventh was refused, and the refusal did not close
  // it.
  clock.Advance(400);
  // Nine closed laps of 100 ms, the tenth ran on for 500 ms.
  EXPECT_EQ(timer.Stop(), 1400u);
}

TEST_F(TimerTest, TheWarningComesFromTheLayersStringTable) {
  std::string text;
  ASSERT_TRUE(pm::repocore::LoadLayerString(kIdsTooManyTimerLaps, text));
  EXPECT_EQ(text, "Too many timer laps");
}

// With no room for even the first lap, Start itself warns. Stop then has nothing to add up and
// gives 0 although 300 ms went by, and it does not warn a second time.
TEST_F(TimerTest, CapacityZeroWarnsAtStart) {
  CQNTimer timer(0, 0);
  ExpectBoxes(1);
  timer.Start();
  EXPECT_EQ(LastBoxText(), "Too many timer laps");
  clock.Advance(300);
  EXPECT_EQ(timer.Stop(), 0u);  // no lap ever ran
  EXPECT_EQ(box->Calls().size(), 1u);
}

TEST_F(TimerTest, AShowingTimerReportsItsLapsOnlyWhenItHasMoreThanOne) {
  {
    // A timer given a name reports in a message box when it stops. With a single lap the report
    // holds only the total, because the lap line would repeat it.
    CQNTimer timer("Save", 1, 10);
    clock.Advance(1250);
    ExpectBoxes(1);
    EXPECT_EQ(timer.Stop(), 1250u);
    EXPECT_EQ(LastBoxText(), "Timer status: Save\n\nElapsed time = 1.250 seconds");
    EXPECT_EQ(Box(0).type & MB_ICONMASK, MB_ICONINFORMATION);
  }  // stopped: the destructor shows nothing more
  EXPECT_EQ(box->Calls().size(), 1u);

  CQNTimer timer("Save", 0, 10);
  // Start can name the first lap. The one opened by Lap() without a name is labelled from its
  // number, here "Lap 2".
  timer.Start("first");
  clock.Advance(250);
  EXPECT_EQ(timer.Lap(), 2);
  clock.Advance(1000);
  ExpectBoxes(1);
  timer.Stop();
  EXPECT_EQ(LastBoxText(),
            "Timer status: Save\n\n"
            "1 - first\n    0.250 seconds\n"
            "2 - Lap 2\n    1.000 seconds\n"
            "\nElapsed time = 1.250 seconds");
}

TEST_F(TimerTest, ARunningShowingTimerReportsWhenDestroyed) {
  // The destructor stops the timer and shows the report, so the box has to be expected before the
  // scope closes.
  ExpectBoxes(1);
  {
    CQNTimer timer("Scope", 1, 2);
    clock.Advance(42);
  }
  // Milliseconds are padded to three digits: 42 ms reads 0.042, not 0.42.
  EXPECT_EQ(LastBoxText(), "Timer status: Scope\n\nElapsed time = 0.042 seconds");
}

TEST_F(TimerTest, LapNamesKeepFiftyCharacters) {
  CQNTimer timer("Names", 0, 10);
  const std::string longName(80, 'n');
  timer.Start(longName.c_str());
  // The second lap is needed because lap names appear only in a report of more than one lap.
  timer.Lap("b");
  ExpectBoxes(1);
  timer.Stop();
  // The newline right after the 50 characters makes the check exact: a name cut at 51 or more
  // would not match, nor would a shorter one.
  EXPECT_NE(LastBoxText().find("1 - " + std::string(50, 'n') + "\n"), std::string::npos)
      << LastBoxText();
}

TEST_F(TimerTest, GetIntervalMeasuresFromStartThenFromTheLastCall) {
  CQNTimer timer(0, 10);
  clock.Advance(700);  // before the start: not counted
  timer.Start();
  clock.Advance(300);
  EXPECT_EQ(timer.GetInterval(), 300u);
  clock.Advance(200);
  // Each call moves the mark to the present, so this gives 200 and not 500, and a call straight
  // after it gives 0.
  EXPECT_EQ(timer.GetInterval(), 200u);
  EXPECT_EQ(timer.GetInterval(), 0u);
}

TEST_F(TimerTest, IntervalsAcrossTheWrapOfTheMillisecondCountAreRight) {
  // 4294967 s is 4294967000 ms: 296 ms before the 32-bit count wraps.
  clock.Set(4294967, 200);
  CQNTimer timer(0, 10);
  // The start is read as 4294967200, 96 ms before the wrap, and 500 ms later the count is 404.
  // Unsigned subtraction takes 404 - 4294967200 modulo 2^32, which is 500, so no special case is
  // needed. Signed or wider arithmetic would break this.
  timer.Start();
  clock.Advance(500);
  EXPECT_LT(CQNTimer::Now(), 1000u);  // the count wrapped
  EXPECT_EQ(timer.GetInterval(), 500u);
  EXPECT_EQ(timer.Lap(), 2);  // a lap opening right after the wrap
  clock.Advance(250);
  EXPECT_EQ(timer.Stop(), 750u);
}

TEST_F(TimerTest, TheClassFactoryMakesTimers) {
  CQNClassFactory factory;
  // The factory returns a raw pointer that the caller must delete. This timer has no name and
  // already runs, and its Stop shows no box.
  std::unique_ptr<CQNTimer> silent(factory.CreateTimer(1, 4));
  ASSERT_NE(silent, nullptr);
  clock.Advance(20);
  EXPECT_EQ(silent->Stop(), 20u);
  std::unique_ptr<CQNTimer> named(factory.CreateTimer("Made", 0, 4));
  ASSERT_NE(named, nullptr);
  named->Start();
  ExpectBoxes(1);
  named->Stop();
  EXPECT_EQ(LastBoxText(), "Timer status: Made\n\nElapsed time = 0.000 seconds");
}

// --- Stack timers ---

// A debug-dump controller that keeps its channels in memory.
struct DumpDouble : pm::repocore::BuiltDebugDump {
  struct Line {
    std::string key, text;
    short indentation;
    // Lines from writeText keep -1 here, which sets them apart from lines that carry an elapsed
    // time of zero.
    long seconds = -1, millis = -1;
  };
  std::set<std::string> open;
  std::set<std::pair<std::string, std::string>> enabled;
  std::map<std::string, short> indent;
  std::vector<Line> lines;
  std::map<std::string, std::pair<long, long>> totals;  // item: seconds, millis
  std::vector<std::string> resets;
  std::vector<std::string> enables;

  bool isChannelOpen(const CString& key) override { return open.count(key) != 0; }
  bool isItemEnabled(const CString& key, const CString& item) override {
    return enabled.count({key, item}) != 0;
  }
  void enableItem(const CString& key, const CString& item, bool on) override {
    // Every request is recorded, even a repeated one or one that switches off, so the tests can
    // count how often a timer asked.
    enables.push_back(item);
    if (on) enabled.insert({key, item});
  }
  short indentation(const CString& key) override { return indent[key]; }
  void setIndentation(const CString& key, short level) override { indent[key] = level; }
  void writeText(const CString& key, const CString& text, short level) override {
    // A negative level stands for the channel's current indentation. Any other level is taken as
    // given.
    lines.push_back({key, text, level < 0 ? indent[key] : level});
  }
  void addElapsed(const CString&, const CString& item, long s, long ms) override {
    auto& t = totals[item];
    // Carries full seconds. Adding 750 ms to a stored 750 ms gives 1500, so 1 s is added and 500
    // ms stay. The seconds must be updated first, since the next line overwrites the old
    // milliseconds they are worked out from.
    t.first += s + (t.second + ms) / 1000;
    t.second = (t.second + ms) % 1000;
  }
  void resetClock(const CString& key, bool) override { resets.push_back(key); }
  void writeElapsed(const CString& key, const CString& text, long s, long ms,
                    short level) override {
    lines.push_back({key, text, level < 0 ? indent[key] : level, s, ms});
  }
};

class StackTimerTest : public TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    // Only this channel is open, so a timer on any other key stays inactive.
    dump.open.insert(key);
    pm::repocore::SetDebugDumpHost(&dump);
  }
  DumpDouble dump;
  const CString key = "SaveTiming";
};

TEST_F(StackTimerTest, AnAccumulatingTimerEnablesAMissingItemAndTimesFromTheNextScope) {
  {
    // The last flag asks for a missing item to be enabled, and the one before it for a reset of
    // the channel's clock. Enabling takes effect for later timers, so this scope's 400 ms are lost
    // on purpose.
    QNOStackTimer timer(QNOStackTimer::kAccumulating, key, "Delete", false, true);
    EXPECT_FALSE(timer.IsActive());
    clock.Advance(400);
  }
  EXPECT_EQ(dump.enables, std::vector<std::string>{"Delete"});
  EXPECT_TRUE(dump.totals.empty());
  for (int scope = 0; scope < 2; ++scope) {
    QNOStackTimer timer(QNOStackTimer::kAccumulating, key, "Delete", false, true);
    EXPECT_TRUE(timer.IsActive());
    clock.Advance(750);
  }
  // Two scopes of 750 ms make 1 s 500 ms. The first scope's 400 ms are not in it.
  EXPECT_EQ(dump.totals["Delete"], std::make_pair(1L, 500L));
  EXPECT_EQ(dump.enables.size(), 1u);
  EXPECT_TRUE(dump.lines.empty());
}

TEST_F(StackTimerTest, AnAccumulatingTimerNotAskedToEnableStaysOff) {
  {
    QNOStackTimer timer(QNOStackTimer::kAccumulating, key, "Delete", false, false);
    EXPECT_FALSE(timer.IsActive());
  }
  EXPECT_TRUE(dump.enables.empty());
  EXPECT_TRUE(dump.totals.empty());
}

TEST_F(StackTimerTest, AStandaloneTimerWritesItsStartAndStopOneLevelAroundItsScope) {
  dump.indent[key] = 2;
  {
    QNOStackTimer timer(QNOStackTimer::kStandalone, key, "Save", true, false);
    // The level is raised only inside the scope, so that text written there is nested. The start
    // and stop lines both keep the outer level 2, and the destructor must restore it.
    EXPECT_EQ(dump.indent[key], 3);
    clock.Advance(2300);
  }
  EXPECT_EQ(dump.indent[key], 2);
  ASSERT_EQ(dump.lines.size(), 2u);
  EXPECT_EQ(dump.lines[0].text, "Starting standalone timer for Save (internal timer reset)");
  EXPECT_EQ(dump.lines[0].indentation, 2);
  EXPECT_EQ(dump.lines[1].text, "Stopping standalone timer for Save");
  EXPECT_EQ(dump.lines[1].indentation, 2);
  EXPECT_EQ(dump.lines[1].seconds, 2);
  EXPECT_EQ(dump.lines[1].millis, 300);
  EXPECT_EQ(dump.resets, std::vector<std::string>{"SaveTiming"});
}

TEST_F(StackTimerTest, MillisecondsBelowTheStartsBorrowASecond) {
  clock.Set(10, 900);
  {
    QNOStackTimer timer(QNOStackTimer::kStandalone, key, "Save", false, false);
    clock.Set(12, 100);
  }
  ASSERT_EQ(dump.lines.size(), 2u);
  // From 10.900 to 12.100 the plain differences are 2 s and -800 ms. Borrowing a second gives 1 s
  // and 200 ms.
  EXPECT_EQ(dump.lines[1].seconds, 1);
  EXPECT_EQ(dump.lines[1].millis, 200);
  EXPECT_TRUE(dump.resets.empty());
}

TEST_F(StackTimerTest, AClosedChannelOrNoControllerTimesNothing) {
  {
    QNOStackTimer timer(QNOStackTimer::kStandalone, "OtherChannel", "Save", true, true);
    EXPECT_FALSE(timer.IsActive());
  }
  EXPECT_TRUE(dump.lines.empty());
  pm::repocore::SetDebugDumpHost(nullptr);
  // With no controller set there is still a host to call, one whose channels are closed, so
  // callers need no null check.
  EXPECT_FALSE(pm::repocore::CurrentDebugDumpHost().isChannelOpen(key));
  // Taken after the host is removed, so the comparison below covers both the constructors and the
  // destructors of the two timers.
  int reads = clock.Reads();
  {
    QNOStackTimer standalone(QNOStackTimer::kStandalone, key, "Save", true, true);
    QNOStackTimer accumulating(QNOStackTimer::kAccumulating, key, "Delete", true, true);
    EXPECT_FALSE(standalone.IsActive());
    EXPECT_FALSE(accumulating.IsActive());
  }
  EXPECT_EQ(clock.Reads(), reads);  // inactive timers do not even read the clock
  EXPECT_TRUE(dump.lines.empty());
  EXPECT_TRUE(dump.enables.empty());
}

}  // namespace
}  // namespace repocore_test
