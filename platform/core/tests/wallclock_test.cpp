// The wall clock: the system's time in seconds and milliseconds, and the
// fake that tests put in its place.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/wallclock.h"

namespace {

using pm::platform::FakeWallClock;
using pm::platform::FTime;
using pm::platform::TimeB;

TEST(WallClock, TheSystemClockGivesSecondsAndMillisecondsOfNow) {
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  TimeB now;
  FTime(&now);
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  long long ms = now.time * 1000 + now.millitm;
  EXPECT_LT(now.millitm, 1000);
  EXPECT_GE(ms, before);
  EXPECT_LE(ms, after);
  FTime(nullptr);  // ignored
}

TEST(WallClock, AFakeClockStandsStillMovesWhenAskedAndIsRemovedWithItsScope) {
  {
    FakeWallClock clock(100, 900);
    TimeB t;
    FTime(&t);
    EXPECT_EQ(t.time, 100);
    EXPECT_EQ(t.millitm, 900);
    clock.Advance(250);
    FTime(&t);
    EXPECT_EQ(t.time, 101);
    EXPECT_EQ(t.millitm, 150);
    {
      FakeWallClock inner(5, 5);
      FTime(&t);
      EXPECT_EQ(t.time, 5);
    }
    FTime(&t);
    EXPECT_EQ(t.time, 101);  // the outer fake is back
    EXPECT_EQ(clock.Reads(), 3);
  }
  TimeB t;
  FTime(&t);
  EXPECT_GT(t.time, 1600000000);  // the system clock again
}

}  // namespace
