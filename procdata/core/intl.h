#pragma once
// International settings, dates, times and numbers. The settings are read
// from the "intl" section of the user's profile (never from the machine's
// locale), so a model's texts look the same on every machine with the same
// profile. Numbers are formatted and read without the C library's locale.
#include "platform/core/wintypes.h"
#include "procdata_export.h"

// The user's international settings; texts are owned copies in the zeroing
// heap (null after free_intl).
struct sIntl {
  char* stime;
  char* s1159;
  char* s2359;
  char* sshortdate;
  char* slongdate;
  char* scurrency;
  char* sthousand;
  char* sdecimal;
  char* slist;
  BYTE imeasure;
  BYTE itime;
  BYTE itlzero;
  BYTE idate;
  BYTE icurrency;
  BYTE icurrdigits;
  BYTE ilzero;
  BYTE idigits;
  BYTE inegcurr;
};

// A date as files and records hold it; all zero means no date. Packed into
// 32 bits as the little-endian bytes of the record: year | month << 16 |
// day << 24.
struct uDate {
  WORD year;
  BYTE month;
  BYTE day;
};

PROCDATA_API extern sIntl g_intl;
PROCDATA_API extern char* g_mos[12];
PROCDATA_API extern char* g_months[12];
PROCDATA_API extern char* g_dow[7];
PROCDATA_API extern char* g_dayofwk[7];
PROCDATA_API extern char* g_jdow[7];
PROCDATA_API extern char* g_jdayofwk[7];
PROCDATA_API extern char* g_eras[5];
PROCDATA_API extern uDate g_jeras[5];
// The UDP data type texts; entries 6, 11 and 16 are rebuilt by get_intl.
PROCDATA_API extern char* g_dtypestxt[19];

inline constexpr int kTwoDigitYearPivot = 51;

PROCDATA_API void get_intl();
PROCDATA_API void free_intl();
PROCDATA_API char* input_date_str();
PROCDATA_API DWORD parse_date_str(const char* text);
PROCDATA_API int ValidateDateFromString(const char* text);
PROCDATA_API char* sht_date_str(short year, BYTE month, BYTE day, int four_digit_year);
PROCDATA_API char* long_date_str(short year, BYTE month, BYTE day);
PROCDATA_API short size_long_date();
PROCDATA_API char* time_str(int hour, int minute, int second);
PROCDATA_API DWORD Jday(BYTE day, BYTE month, short year);
PROCDATA_API void Mdy(DWORD julian, BYTE* day, BYTE* month, WORD* year);
PROCDATA_API int WeekDay(DWORD julian);
PROCDATA_API int LeapYear(short year);
PROCDATA_API int DayWithinMonth(int day, int month, int year);
PROCDATA_API int fix_year(int year);
PROCDATA_API int chk_date(int day, int month, int year);
PROCDATA_API int scan_double(const char* text, double* value);
PROCDATA_API char* double_to_str(BYTE decimals, int width, double value);
PROCDATA_API double rnd_double(BYTE decimals, double value);
PROCDATA_API char* sptotab(char* text);

namespace pm::procdata {

PROCDATA_API DWORD PackDate(uDate date);
PROCDATA_API uDate UnpackDate(DWORD packed);

// Fills the month, day and era name tables from the resource library's
// string table (the library's start-up does this); FreeCalendarNames frees
// them and leaves them null.
PROCDATA_API void LoadCalendarNames();
PROCDATA_API void FreeCalendarNames();

}  // namespace pm::procdata
