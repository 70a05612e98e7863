/*
 * Converts between file times (100-nanosecond ticks since 1601), calendar fields and day numbers,
 * reads the clock and sleeps. Calendar arithmetic meets in DaysFromCivil and CivilFromDays, which
 * are inverses and count days from 1970-01-01, negative before it. The conversions that report
 * success refuse bad input with ERROR_INVALID_PARAMETER and leave the output untouched, while
 * FileTimeFromUnix and DateOfDayNumber clamp instead. No state is kept here between calls, so they
 * may come in any order.
 */
#include "platform/core/wintime.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/core/winerror.h"

namespace {

using pm::platform::FileTimeToU64;
using pm::platform::kFileTimeUnixEpoch;
using pm::platform::U64ToFileTime;

constexpr LONGLONG kTicksPerSecond = 10000000;
constexpr LONGLONG kSecondsPerDay = 86400;

using pm::platform::CivilFromDays;
using pm::platform::DaysFromCivil;

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; SystemTimeToFileTime tests the month first.
unsigned DaysInMonth(unsigned y, unsigned m) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The file time as a broken-down time; ticks must be below 2^63.
void Breakdown(ULONGLONG ticks, SYSTEMTIME* st) {
  const LONGLONG since1970 =
      static_cast<LONGLONG>(ticks) - static_cast<LONGLONG>(kFileTimeUnixEpoch);
  LONGLONG secs = since1970 / kTicksPerSecond;
  LONGLONG rem = since1970 % kTicksPerSecond;
  // Division truncates toward zero, so times before 1970 are moved to the floor here and again for
  // the days. One tick before 1970 gives rem 9999999 and secs -1, then sod 86399 and days -1:
  // 1969-12-31 23:59:59.999.
  if (rem < 0) {
    rem += kTicksPerSecond;
    --secs;
  }
  LONGLONG days = secs / kSecondsPerDay;
  LONGLONG sod = secs % kSecondsPerDay;
  if (sod < 0) {
    sod += kSecondsPerDay;
    --days;
  }
  LONGLONG y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // 1970-01-01 was a Thursday (4).
  LONGLONG dow = (days + 4) % 7;
  // The remainder is negative for days before -4: day -5 gives -1, then 6, a Saturday.
  if (dow < 0) dow += 7;
  st->wDayOfWeek = static_cast<WORD>(dow);
  st->wHour = static_cast<WORD>(sod / 3600);
  st->wMinute = static_cast<WORD>(sod / 60 % 60);
  st->wSecond = static_cast<WORD>(sod % 60);
  st->wMilliseconds = static_cast<WORD>(rem / 10000);
}

ULONGLONG NowTicks() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return FileTimeToU64(pm::platform::FileTimeFromUnix(ts.tv_sec, static_cast<LONG>(ts.tv_nsec)));
}

// Offset of local time from UTC at this moment, in ticks.
LONGLONG LocalOffsetTicks() {
  // The offset is today's, not the one in force at the time being converted, so a summer time
  // converted in winter gets the winter offset.
  time_t now = time(nullptr);
  tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<LONGLONG>(local.tm_gmtoff) * kTicksPerSecond;
}

bool ApplyOffset(const FILETIME* in, FILETIME* out, LONGLONG offset) {
  if (!in || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const LONGLONG v = static_cast<LONGLONG>(FileTimeToU64(*in));
  // Refuses values of 2^63 and up, and results before 1601: with local time an hour ahead of UTC,
  // a local file time of 0 has no UTC form.
  if (v < 0 || (offset < 0 && v < -offset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *out = U64ToFileTime(static_cast<ULONGLONG>(v + offset));
  return true;
}

}  // namespace

namespace pm::platform {
FILETIME FileTimeFromUnix(LONGLONG seconds, LONG nanoseconds) {
  const LONGLONG min_secs = -static_cast<LONGLONG>(kFileTimeUnixEpoch / kTicksPerSecond);
  // Times before 1601 become file time 0, and the early return also keeps the multiplication below
  // from overflowing on them.
  if (seconds < min_secs) return FILETIME{0, 0};
  const LONGLONG ticks = (seconds - min_secs) * kTicksPerSecond + nanoseconds / 100;
  return U64ToFileTime(static_cast<ULONGLONG>(ticks < 0 ? 0 : ticks));
}
}  // namespace pm::platform

void GetSystemTime(SYSTEMTIME* time) {
  if (time) Breakdown(NowTicks(), time);
}

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  // A single clock reading supplies both the seconds and the milliseconds, so the two cannot come
  // from different seconds.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  // A leap second (60) shows as 59, as the platform never reports 60.
  time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

void GetSystemTimeAsFileTime(FILETIME* time) {
  if (time) *time = U64ToFileTime(NowTicks());
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time) {
  // The high bit test upholds Breakdown's precondition that ticks stay below 2^63.
  if (!file_time || !system_time || (file_time->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Breakdown(FileTimeToU64(*file_time), system_time);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* file_time) {
  // The order matters: the month is checked before DaysInMonth uses it. Year 30827 is the last
  // that fits whole below 2^63 ticks. wDayOfWeek is ignored.
  if (!st || !file_time || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 ||
      st->wMonth > 12 || st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth) ||
      st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const LONGLONG days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
  const LONGLONG secs = days * kSecondsPerDay + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
  *file_time = pm::platform::FileTimeFromUnix(secs, static_cast<LONG>(st->wMilliseconds) * 1000000);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, FILETIME* local_time) {
  return ApplyOffset(file_time, local_time, LocalOffsetTicks()) ? TRUE : FALSE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_time, FILETIME* file_time) {
  return ApplyOffset(local_time, file_time, -LocalOffsetTicks()) ? TRUE : FALSE;
}

// A null pointer counts as file time 0, so it equals a zero time and precedes every other.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const ULONGLONG x = a ? FileTimeToU64(*a) : 0;
  const ULONGLONG y = b ? FileTimeToU64(*b) : 0;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void Sleep(DWORD milliseconds) {
  timespec req{static_cast<time_t>(milliseconds / 1000),
               static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep stores the time left in req, so a signal resumes the wait instead of restarting it.
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

namespace pm::platform {

LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d) {
  // Years start in March here, so a leap day falls at the year's end; January and February belong
  // to the year before.
  y -= m <= 2;
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March to July have 153 days, a pattern that repeats, so this yields the days before the month:
  // 0 for March, 31 for April. For 1970-01-01 doy is 306 and doe 135080, and with era 4 the result
  // is 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

void CivilFromDays(LONGLONG z, LONGLONG& y, unsigned& m, unsigned& d) {
  z += 719468;
  const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing. On the era's last day, 146096, this is 145999 / 365 =
  // 399; without the last term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<LONGLONG>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Day 0 is 1899-12-30, so 1900-01-01 is 2.
double DayNumberOfDate(int y, int m, int d) {
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                             DaysFromCivil(1899, 12, 30));
}

void DateOfDayNumber(double number, int& y, int& m, int& d) {
  // NaN and infinities become day 0. Clamping must precede the cast, which is undefined for
  // doubles beyond the integer's range. The fraction is dropped toward zero, so -1.25 gives
  // 1899-12-29.
  if (!std::isfinite(number)) number = 0;
  number = std::clamp(number, -657434.0, 2958465.0);  // 1 January 100 .. 31 December 9999
  LONGLONG year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(static_cast<LONGLONG>(std::trunc(number)) + DaysFromCivil(1899, 12, 30), year,
                month, day);
  y = static_cast<int>(year);
  m = static_cast<int>(month);
  d = static_cast<int>(day);
}

}  // namespace pm::platform
