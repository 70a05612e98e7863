#pragma once
// System and local time with the platform's structures: FILETIME counts
// 100-nanosecond intervals since 1601-01-01 UTC, SYSTEMTIME is broken down.
// Local time follows the host's time zone (TZ).
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

PLATFORM_CORE_API void GetSystemTime(SYSTEMTIME* time);
PLATFORM_CORE_API void GetLocalTime(SYSTEMTIME* time);
PLATFORM_CORE_API void GetSystemTimeAsFileTime(FILETIME* time);

// FALSE with ERROR_INVALID_PARAMETER for a file time of 0x8000000000000000
// or more (the platform's limit) or a null argument.
PLATFORM_CORE_API BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time);

// FALSE with ERROR_INVALID_PARAMETER when a field is out of range (year
// 1601-30827, a day that the month lacks, hour 24 ...). wDayOfWeek is ignored.
PLATFORM_CORE_API BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, FILETIME* file_time);

// As on the platform, both directions apply the time zone's offset of the
// present moment (daylight saving included), not the offset at the given
// time.
PLATFORM_CORE_API BOOL FileTimeToLocalFileTime(const FILETIME* file_time, FILETIME* local_time);
PLATFORM_CORE_API BOOL LocalFileTimeToFileTime(const FILETIME* local_time, FILETIME* file_time);

// -1, 0 or 1 as the first time is earlier than, equal to or later than the second.
PLATFORM_CORE_API LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

PLATFORM_CORE_API void Sleep(DWORD milliseconds);

namespace pm::platform {
// 100-ns intervals between 1601-01-01 and 1970-01-01.
inline constexpr ULONGLONG kFileTimeUnixEpoch = 116444736000000000ULL;

inline ULONGLONG FileTimeToU64(const FILETIME& t) {
  return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline FILETIME U64ToFileTime(ULONGLONG v) {
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}
// A POSIX time (seconds and nanoseconds since 1970 UTC) as a file time;
// times before 1601 clamp to 0.
PLATFORM_CORE_API FILETIME FileTimeFromUnix(LONGLONG seconds, LONG nanoseconds);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
PLATFORM_CORE_API LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d);
PLATFORM_CORE_API void CivilFromDays(LONGLONG days, LONGLONG& y, unsigned& m, unsigned& d);
// The automation date's day number (days since 30 December 1899) of a date,
// and the date of a day number's whole days, kept within 1 January 100 and
// 31 December 9999 (a number that is not finite counts as 0).
PLATFORM_CORE_API double DayNumberOfDate(int y, int m, int d);
PLATFORM_CORE_API void DateOfDayNumber(double number, int& y, int& m, int& d);
}  // namespace pm::platform
