#pragma once
// The run-time library's calendar record: nine signed 32-bit fields, laid
// out as the stored values and the DBMS modules expect (not the C library's
// own struct, which is wider here), with mktime and the 24-character time
// text ("Wed Jan  2 02:03:55 1980") of the local time.
#include <cstdint>
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

struct CalendarTime {
  std::int32_t tm_sec = 0;
  std::int32_t tm_min = 0;
  std::int32_t tm_hour = 0;
  std::int32_t tm_mday = 0;
  std::int32_t tm_mon = 0;   // from 0
  std::int32_t tm_year = 0;  // years since 1900
  std::int32_t tm_wday = 0;  // Sunday = 0
  std::int32_t tm_yday = 0;  // from 0
  std::int32_t tm_isdst = 0;
};
static_assert(sizeof(CalendarTime) == 36);

// The local time of a moment (seconds since 1970); false when it has none.
PLATFORM_CORE_API bool LocalCalendarTime(std::int64_t seconds, CalendarTime* out);

// mktime: normalises the fields, fills weekday and day of year, and answers
// the moment; -1 when the record names no representable local time.
PLATFORM_CORE_API std::int64_t CalendarMktime(CalendarTime* time);

// The 24-character text of a record, without the line end; fields out of
// their ranges are clamped so the text always has 24 characters.
PLATFORM_CORE_API std::string CalendarText24(const CalendarTime& time);

// The text of the current local time; empty when the clock has no local time.
PLATFORM_CORE_API std::string CurrentTimeText24();

}  // namespace pm::platform
