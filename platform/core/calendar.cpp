/*
 * Converts between moments in seconds and CalendarTime records by way of the C library's struct
 * tm, and formats such a record as fixed-width text. ToTm and FromTm carry the nine shared fields
 * across, so the platform's own struct stays inside this code.
 */
#include "platform/core/calendar.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace pm::platform {
namespace {

// The caller's struct is zeroed first, so fields that CalendarTime lacks don't reach mktime with
// stray values.
void ToTm(const CalendarTime& in, struct tm* out) {
  *out = {};
  out->tm_sec = in.tm_sec;
  out->tm_min = in.tm_min;
  out->tm_hour = in.tm_hour;
  out->tm_mday = in.tm_mday;
  out->tm_mon = in.tm_mon;
  out->tm_year = in.tm_year;
  out->tm_wday = in.tm_wday;
  out->tm_yday = in.tm_yday;
  out->tm_isdst = in.tm_isdst;
}

void FromTm(const struct tm& in, CalendarTime* out) {
  out->tm_sec = in.tm_sec;
  out->tm_min = in.tm_min;
  out->tm_hour = in.tm_hour;
  out->tm_mday = in.tm_mday;
  out->tm_mon = in.tm_mon;
  out->tm_year = in.tm_year;
  out->tm_wday = in.tm_wday;
  out->tm_yday = in.tm_yday;
  out->tm_isdst = in.tm_isdst;
}

}  // namespace

bool LocalCalendarTime(std::int64_t seconds, CalendarTime* out) {
  if (!out) return false;
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return false;
  FromTm(tm, out);
  return true;
}

std::int64_t CalendarMktime(CalendarTime* time) {
  if (!time) return -1;
  struct tm tm {};
  ToTm(*time, &tm);
  time_t t = mktime(&tm);
  // The record is left as it was on failure; on success it takes the normalised fields, so 32
  // January comes back as 1 February.
  if (t == static_cast<time_t>(-1)) return -1;
  FromTm(tm, time);
  return static_cast<std::int64_t>(t);
}

std::string CalendarText24(const CalendarTime& time) {
  static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto clamp = [](std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return std::clamp(v, lo, hi);
  };
  char text[32];
  // The widths add up to 24: 3 + 1 + 3 + 3 + 1 + 8 + 1 + 4. The clamps keep each number within its
  // width, and the year is clamped before 1900 is added so the sum can't overflow.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %4d",
                kDays[clamp(time.tm_wday, 0, 6)], kMonths[clamp(time.tm_mon, 0, 11)],
                clamp(time.tm_mday, 0, 99), clamp(time.tm_hour, 0, 99), clamp(time.tm_min, 0, 99),
                clamp(time.tm_sec, 0, 99), clamp(time.tm_year, -1900, 9999 - 1900) + 1900);
  return std::string(text, 24);
}

std::string CurrentTimeText24() {
  CalendarTime now;
  if (!LocalCalendarTime(static_cast<std::int64_t>(::time(nullptr)), &now)) return {};
  return CalendarText24(now);
}

}  // namespace pm::platform
