/*
 * Checks the conversions between calendar fields and 64-bit counts of 100-nanosecond ticks since
 * 1601, then the zone shift, the clocks, comparison and sleeping. FileTimeToU64 and U64ToFileTime
 * turn the two-word FILETIME into a plain number so that results can be subtracted and compared.
 * Tests that read the running clock allow a tolerance, since two readings are never taken at the
 * same instant.
 */
#include "platform/core/wintime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/core/winerror.h"

namespace {

using pm::platform::FileTimeToU64;
using pm::platform::U64ToFileTime;

// The third member is the day of the week, left at 0. Converting to a file time must ignore it, as
// 0 is wrong for the dates used below; only the way back fills it in.
SYSTEMTIME St(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

TEST(WinTime, KnownDatesConvertBothWays) {
  struct Case {
    const char* name;
    SYSTEMTIME st;
    ULONGLONG ticks;
    WORD day_of_week;
  };
  // The 1970 row is 134774 days × 86400 seconds × 10000000 ticks. Counting weekdays from Sunday as
  // 0, day zero is a Monday (1), and 134774 leaves 3 over 7, which gives Thursday (4).
  const Case cases[] = {
      {"start of the epoch", St(1601, 1, 1), 0, 1},
      {"1970", St(1970, 1, 1), 116444736000000000ULL, 4},
      {"leap day 2000 with milliseconds", St(2000, 2, 29, 13, 14, 15, 678), 125963036556780000ULL,
       2},
      {"last moment", St(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ULL, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    EXPECT_EQ(FileTimeToU64(ft), c.ticks);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMinute, c.st.wMinute);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.day_of_week);
  }
}

TEST(WinTime, OutOfRangeFieldsAreRefused) {
  // Each date breaks one limit. 1900 has no 29 February because a century year is a leap year only
  // when 400 divides it, and the last day of 1600 lies just before tick 0.
  const SYSTEMTIME bad[] = {St(2001, 2, 29),          St(1900, 2, 29),
                            St(2000, 13, 1),          St(2000, 0, 1),
                            St(2000, 4, 31),          St(1600, 12, 31),
                            St(2000, 1, 1, 24),       St(2000, 1, 1, 0, 60),
                            St(2000, 1, 1, 0, 0, 60), St(2000, 1, 1, 0, 0, 0, 1000)};
  for (const SYSTEMTIME& st : bad) {
    SCOPED_TRACE(std::to_string(st.wYear) + "-" + std::to_string(st.wMonth) + "-" +
                 std::to_string(st.wDay));
    FILETIME ft{1, 2};
    // Cleared for each row so that an error code left by the row before cannot pass the check.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // With the top bit set the count would be negative as a signed number, so it is refused.
  const FILETIME too_big = U64ToFileTime(0x8000000000000000ULL);
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&too_big, &st));
}

TEST(WinTime, LocalTimeAppliesTheZoneOffset) {
  const char* old = std::getenv("TZ");
  // Copied because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  // POSIX counts zone offsets westward, so minus 3 means east. The C library takes up the new
  // value at tzset.
  setenv("TZ", "XST-3", 1);  // three hours east of UTC, no daylight saving
  tzset();
  const FILETIME utc = U64ToFileTime(125963036556780000ULL);
  FILETIME local{}, back{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_EQ(FileTimeToU64(local) - FileTimeToU64(utc), 3ULL * 3600 * 10000000);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(FileTimeToU64(back), FileTimeToU64(utc));
  SYSTEMTIME sys{}, loc{};
  GetSystemTime(&sys);
  GetLocalTime(&loc);
  // Adding 24 keeps the difference from going negative past midnight: 22 UTC is 1 local, and (1 +
  // 24 - 22) % 24 is 3.
  EXPECT_EQ((loc.wHour + 24 - sys.wHour) % 24, 3) << "unless the hour turned between the calls";
  // The zone belongs to the whole process, so it is put back for later tests; an unset variable is
  // removed again, not left empty.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(WinTime, SystemClockAgreesWithItsFileTimeForm) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto unix_now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  const auto ft_secs =
      static_cast<long long>((FileTimeToU64(now) - pm::platform::kFileTimeUnixEpoch) / 10000000ULL);
  EXPECT_LE(std::llabs(ft_secs - unix_now), 2);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  FILETIME from_st{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &from_st));
  // The fields stop at milliseconds, so from_st can fall below now. The unsigned difference then
  // wraps, and the cast turns it back into a small negative number. The limit of 20000000 ticks is
  // two seconds.
  EXPECT_LE(std::llabs(static_cast<long long>(FileTimeToU64(from_st) - FileTimeToU64(now))),
            20000000LL);
}

// The low words are in the opposite order to the high ones, so comparing the low word first would
// give the wrong sign.
TEST(WinTime, CompareFileTimeOrdersByBothWords) {
  const FILETIME a = U64ToFileTime(0x00000001FFFFFFFFULL);
  const FILETIME b = U64ToFileTime(0x0000000200000000ULL);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(WinTime, SleepWaitsAtLeastTheTimeAsked) {
  // The steady clock is used because setting the system time does not move it.
  const auto start = std::chrono::steady_clock::now();
  Sleep(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
