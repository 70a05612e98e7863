/*
 * Writes dates, times and numbers as text and reads them back by the pictures and separators of
 * the user's profile. get_intl loads these into the global g_intl, and the formatters walk its
 * date pictures run by run, with built-in defaults where a text is null. The short picture also
 * gives the order of day, month and year by which parse_date_str reads typed dates. Validation
 * goes through day numbers: Jday makes one, Mdy turns it back and chk_date compares. Texts handed
 * out are heap copies the caller releases with farzfree; an empty result comes back as null.
 */
#include "procdata/core/intl.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/state_internal.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

sIntl g_intl = {};
char* g_mos[12] = {};
char* g_months[12] = {};
char* g_dow[7] = {};
char* g_dayofwk[7] = {};
char* g_jdow[7] = {};
char* g_jdayofwk[7] = {};
char* g_eras[5] = {};
// Start dates paired by index with g_eras, newest first, since long_date_str takes the first
// match. Entry 0 is filled from the profile by get_intl and stays all zero when there is none.
uDate g_jeras[5] = {{0, 0, 0}, {1989, 1, 8}, {1926, 12, 25}, {1912, 7, 30}, {1868, 9, 8}};
char* g_dtypestxt[19] = {};

namespace {

constexpr const char* kSection = "intl";
constexpr DWORD kSettingSize = 80;

// The short date picture's fields in order, for parse_date_str.
struct FieldOrder {
  int count = 0;
  char letter[3] = {};
  // Most digits parse_date_str puts into the field before it moves on to the next.
  int max_digits[3] = {};
};
FieldOrder g_fields;
// Set by input_date_str and cleared by ResetIntlState; while false, parse_date_str works out the
// order first.
bool g_fields_known = false;

// Null stands for an empty text as well as for a failed allocation, so readers of the tables treat
// null as "".
char* NewText(const std::string& s) {
  if (s.empty()) return nullptr;
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

// A heap copy that is never null for an empty text, for settings.
char* NewSetting(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

std::string Setting(const char* key, const char* fallback) {
  char buffer[kSettingSize] = {};
  GetProfileString(kSection, key, fallback, buffer, kSettingSize);
  return buffer;
}

// The fallback serves a null pointer, not an empty text. A profile that sets sThousand to nothing
// therefore turns grouping off instead of getting ',' back.
const char* Text(const char* t, const char* fallback) { return t ? t : fallback; }

const char* ShortDatePicture() { return Text(g_intl.sshortdate, "M/d/yyyy"); }
const char* LongDatePicture() { return Text(g_intl.slongdate, "ddd', 'dd' 'MMM', 'yyyy"); }
const char* Thousand() { return Text(g_intl.sthousand, ","); }
const char* Decimal() { return Text(g_intl.sdecimal, "."); }

// p must stand on a character, not on the terminator: the terminator ends a run because it differs
// from p[0].
std::size_t RunLength(const char* p) {
  std::size_t n = 1;
  while (p[n] == p[0]) ++n;
  return n;
}

std::string Number(int v, bool two_digits) {
  char b[16];
  std::snprintf(b, sizeof b, two_digits ? "%02d" : "%d", v);
  return b;
}

// The picture of the short date with the input names of its fields, and
// the field order it implies.
std::string BuildInputPicture(FieldOrder& order) {
  order = FieldOrder{};
  std::string out;
  for (const char* p = ShortDatePicture(); *p;) {
    const char c = *p;
    if (c == 'M' || c == 'd' || c == 'y') {
      const std::size_t n = RunLength(p);
      out += MsgText(c == 'M' ? kStrMm : c == 'd' ? kStrDd : kStrYyYy);
      // A fourth or later field still shows in the picture text but takes no part in reading.
      if (order.count < 3) {
        order.letter[order.count] = c;
        int max = 2;
        // A year in last place may take four digits even under a short picture, so "M/d/yy" still
        // reads 1/8/1989.
        if (c == 'y') max = order.count == 2 ? 4 : 1 + static_cast<int>(n);
        order.max_digits[order.count] = max;
        ++order.count;
      }
      p += n;
    } else {
      out += c;
      ++p;
    }
  }
  return out;
}

// True up to 13 September 1752, false from the 14th, the first day of the Gregorian calendar in
// Britain.
bool Before1752Change(int d, int m, int y) {
  return y < 1752 || (y == 1752 && m < 9) || (y == 1752 && m == 9 && d < 14);
}

bool IsDateZero(const uDate& d) { return d.year == 0 && d.month == 0 && d.day == 0; }

bool OnOrBefore(const uDate& a, int y, int m, int d) {
  if (a.year != y) return a.year < y;
  if (a.month != m) return a.month < m;
  return a.day <= d;
}

// An index out of range gives an empty text, so month 0, which arrives as -1, prints nothing.
const char* Name(char* const* table, int index, int count) {
  if (index < 0 || index >= count || !table[index]) return "";
  return table[index];
}

void FreeTable(char** table, int count) {
  for (int i = 0; i < count; ++i) table[i] = static_cast<char*>(farzfree(table[i]));
}

void LoadTable(char** table, int count, pm::uiresources::StringId first_id) {
  for (int i = 0; i < count; ++i) {
    // Freeing the old entry first lets the tables be loaded again without a leak.
    farzfree(table[i]);
    table[i] = NewText(MsgText(pm::uiresources::NextString(first_id, static_cast<UINT>(i))));
  }
}

std::size_t LongestName(char* const* table, int count) {
  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) {
    if (table[i]) longest = std::max(longest, std::strlen(table[i]));
  }
  return longest;
}

// The shortest decimal text of value (the digits a user typed for it)
// rounded to decimals places, halves away from zero: 2.5 gives 3 as 7.5
// gives 8, and 1.005 gives 1.01, where the binary value alone would round
// some halves down.
std::string RoundedDecimalText(double value, int decimals) {
  // Fixed notation needs 309 digits for the largest doubles and some 326 characters for the
  // smallest, so 400 are enough.
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  std::string s(b, r.ptr);
  const bool negative = !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  std::size_t have = digits.size() - point - 1;
  // decimals must not be negative, as the cast would make it huge; double_to_str passes 0 to 18.
  const std::size_t want = static_cast<std::size_t>(decimals);
  if (have > want) {
    // The first dropped digit alone decides: 2.345 to two places drops '5', so 2.34 goes up to
    // 2.35.
    const bool up = digits[point + 1 + want] >= '5';
    digits.resize(point + 1 + want);
    if (up) {
      std::size_t i = digits.size();
      bool carry = true;
      while (carry && i > 0) {
        --i;
        if (digits[i] == '.') continue;
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          carry = false;
        }
      }
      // A carry left over means all digits were 9. For 9.96 to one place, 9.9 turns into 0.0 and
      // the 1 in front makes 10.0.
      if (carry) digits.insert(0, 1, '1');
    }
    have = want;
  }
  digits.append(want - have, '0');
  // With no decimals wanted the point stands last and is dropped.
  if (digits.back() == '.') digits.pop_back();
  return negative ? "-" + digits : digits;
}

// Fixed-point text of value with decimals places, padded to width with
// blanks, always with '.' whatever the C library's locale.
std::string FixedText(double value, int decimals, int width) {
  std::string s;
  if (std::isfinite(value)) {
    s = RoundedDecimalText(value, decimals);
  } else {
    // Infinities and NaN have no digits to round and are written by name.
    char b[16];
    const auto r = std::to_chars(b, b + sizeof b, value);
    s = r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
  }
  if (width > 0 && static_cast<std::size_t>(width) > s.size() && width < 400) {
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  }
  return s;
}

}  // namespace

// Releases the texts and leaves the byte settings as they are; the formatters then fall back to
// their defaults.
void free_intl() {
  char** texts[] = {&g_intl.stime,      &g_intl.s1159,     &g_intl.s2359,
                    &g_intl.sshortdate, &g_intl.slongdate, &g_intl.scurrency,
                    &g_intl.sthousand,  &g_intl.sdecimal,  &g_intl.slist};
  for (char** t : texts) *t = static_cast<char*>(farzfree(*t));
}

// The texts come first because the date entries rebuilt at the end are made from the new short
// date picture. Call it again after the profile changes, or those entries and the field order stay
// with the old picture.
void get_intl() {
  free_intl();  // a second call replaces the texts rather than leaking them
  g_intl.stime = NewSetting(Setting("sTime", ":"));
  g_intl.s1159 = NewSetting(Setting("s1159", "AM"));
  g_intl.s2359 = NewSetting(Setting("s2359", "PM"));
  g_intl.sshortdate = NewSetting(Setting("sShortDate", "M/d/yyyy"));
  g_intl.slongdate = NewSetting(Setting("sLongDate", "ddd', 'dd' 'MMM', 'yyyy"));
  g_intl.scurrency = NewSetting(Setting("sCurrency", "$"));
  g_intl.sthousand = NewSetting(Setting("sThousand", ","));
  g_intl.sdecimal = NewSetting(Setting("sDecimal", "."));
  g_intl.slist = NewSetting(Setting("sList", ","));
  auto byte = [](const char* key, int fallback) {
    return static_cast<BYTE>(GetProfileInt(kSection, key, fallback));
  };
  g_intl.imeasure = byte("iMeasure", 1);
  g_intl.itime = byte("iTime", 0);
  g_intl.itlzero = byte("iTLZero", 0);
  g_intl.idate = byte("iDate", 0);
  g_intl.icurrency = byte("iCurrency", 0);
  g_intl.icurrdigits = byte("iCurrDigits", 2);
  g_intl.ilzero = byte("iLzero", 1);
  g_intl.idigits = byte("iDigits", 2);
  g_intl.inegcurr = byte("iNegCurr", 2);

  // The value holds a name and a start date, as in "name,19,5,1", which gives 2019-05-01. A name
  // without a readable date is kept, but its start stays zero and long_date_str passes it over.
  const std::string era = Setting("NewEra", "");
  g_eras[0] = static_cast<char*>(farzfree(g_eras[0]));
  g_jeras[0] = {0, 0, 0};
  if (!era.empty()) {
    const auto comma = era.find(',');
    g_eras[0] = NewText(era.substr(0, comma));
    if (comma != std::string::npos) {
      std::string rest = era.substr(comma + 1);
      for (char& c : rest) {
        if (c == ',') c = ' ';
      }
      int y = 0, m = 0, d = 0;
      if (std::sscanf(rest.c_str(), "%d %d %d", &y, &m, &d) == 3) {
        // Era starts have their own rule, apart from fix_year: 99 means 1999 and 0 to 98 mean 2000
        // to 2098.
        if (y >= 0 && y < 100) y = y == 99 ? 1999 : 2000 + y;
        // Checked before the casts to WORD and BYTE, which would wrap a larger number into a
        // plausible date.
        if (y > 0 && y <= 0xFFFF && m >= 0 && m <= 255 && d >= 0 && d <= 255) {
          g_jeras[0] = {static_cast<WORD>(y), static_cast<BYTE>(m), static_cast<BYTE>(d)};
        }
      }
    }
  }

  // Called for what it sets, the field order and g_fields_known; its text is not needed here.
  farzfree(input_date_str());
  const std::string picture = BuildInputPicture(g_fields);
  const std::pair<int, pm::uiresources::StringId> rebuilt[] = {
      {6, kStrDate}, {11, kStrDateListSingleSelection}, {16, kStrDateListMultipleSelections}};
  for (const auto& [entry, id] : rebuilt) {
    g_dtypestxt[entry] = static_cast<char*>(farzfree(g_dtypestxt[entry]));
    g_dtypestxt[entry] = NewText(LoadMsgStr1(id, picture.c_str()));
  }
}

// Gives the prompt for typing a date, owned by the caller, and as a side effect stores the field
// order for parse_date_str.
char* input_date_str() {
  const std::string picture = BuildInputPicture(g_fields);
  g_fields_known = true;
  return NewText(picture);
}

// Reads three runs of digits in the order of the short picture and answers them packed, or 0 when
// they cannot be a date. With "M/d/yyyy", "1/8/89" becomes month 1, day 8, year 1989. Just the
// upper limits 12 and 31 are tested here; whether the day exists is for chk_date.
DWORD parse_date_str(const char* text) {
  if (!text) return 0;
  // The field order comes from input_date_str; asked before it ran, the
  // order of the current picture is used rather than none.
  if (!g_fields_known) farzfree(input_date_str());
  const FieldOrder& order = g_fields;
  if (order.count < 3) return 0;
  const char* p = text;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (*p && !digit(*p)) ++p;
  long value[3] = {};
  int digits[3] = {};
  int field = 0;
  while (*p && field < 3) {
    if (digit(*p)) {
      // A full field hands further digits to the next one, so under "M/d/yyyy" 01081989 reads as
      // 01, 08 and 1989 without separators.
      if (digits[field] == order.max_digits[field]) {
        if (++field == 3) break;
      }
      value[field] = value[field] * 10 + (*p - '0');
      ++digits[field];
      ++p;
    } else {
      // Whatever is not a digit ends the field, however long the run, so the separators typed need
      // not match the picture.
      ++field;
      while (*p && !digit(*p)) ++p;
    }
  }
  for (int f = 0; f < 3; ++f) {
    if (digits[f] == 0) return 0;
  }
  int day = 0, month = 0, year = 0;
  for (int f = 0; f < 3; ++f) {
    switch (order.letter[f]) {
      case 'M':
        if (value[f] > 12) return 0;
        month = static_cast<int>(value[f]);
        break;
      case 'd':
        if (value[f] > 31) return 0;
        day = static_cast<int>(value[f]);
        break;
      default:
        // Counts the digits typed rather than the value: 89 and 1989 pass, 989 does not.
        if (digits[f] != 2 && digits[f] != 4) return 0;
        year = fix_year(static_cast<int>(value[f]));
        break;
    }
  }
  return pm::procdata::PackDate(
      {static_cast<WORD>(year), static_cast<BYTE>(month), static_cast<BYTE>(day)});
}

int ValidateDateFromString(const char* text) {
  // A field left blank is accepted as having no date.
  if (!text || !*text) return 1;
  const DWORD packed = parse_date_str(text);
  if (packed == 0) return 1;
  const uDate d = pm::procdata::UnpackDate(packed);
  // Catches dates that parse_date_str lets through by its limits, such as February 30.
  if (chk_date(d.day, d.month, d.year)) return 1;
  AfxMessageBox(LoadMsgStr1(kStrDatesMustEnteredFormat, g_dtypestxt[6] ? g_dtypestxt[6] : ""),
                MB_ICONEXCLAMATION | MB_OK);
  return 0;
}

// Here quotes are copied like any other character, unlike in the long picture.
char* sht_date_str(short year, BYTE month, BYTE day, int four_digit_year) {
  std::string out;
  const int y = fix_year(year);
  for (const char* p = ShortDatePicture(); *p;) {
    const char c = *p;
    const std::size_t n = RunLength(p);
    if (c == 'M') {
      out += Number(month, n >= 2);
    } else if (c == 'd') {
      out += Number(day, n >= 2);
    } else if (c == 'y') {
      char b[16];
      // Under "M/d/yy" 1989 shows as 89 unless the caller asks for four digits.
      if (n >= 3 || four_digit_year) {
        std::snprintf(b, sizeof b, "%04d", y);
      } else {
        // The second remainder keeps the result in 0 to 99 when the year is negative.
        std::snprintf(b, sizeof b, "%02d", ((y % 100) + 100) % 100);
      }
      out += b;
    } else {
      out.append(p, n);
    }
    p += n;
  }
  return NewText(out);
}

char* long_date_str(short year, BYTE month, BYTE day) {
  const int y = year;
  const char* era_name = " ";
  int era_year = y;
  // The first era that began on or before the date; none before 1868-09-08.
  for (int i = 0; i < 5; ++i) {
    // An all-zero start would count as before every later date and hide the real eras behind it.
    if (i == 0 && IsDateZero(g_jeras[0])) continue;
    if (OnOrBefore(g_jeras[i], y, month, day)) {
      era_name = g_eras[i] ? g_eras[i] : "";
      // An era's first year is 1, so 1990 in the era begun in 1989 is year 2.
      era_year = y + 1 - g_jeras[i].year;
      break;
    }
  }
  const bool old_calendar = Before1752Change(day, month, y);
  const int weekday = WeekDay(Jday(day, month, year));  // 1 = Monday
  std::string out;
  const char* p = LongDatePicture();
  while (*p) {
    const char c = *p;
    if (c == '\'') {
      ++p;
      while (*p && *p != '\'') {
        // Inside quotes a backslash makes the next character literal, which is how a quote itself
        // gets into the text.
        if (*p == '\\' && p[1]) ++p;
        out += *p++;
      }
      if (*p == '\'') ++p;
      continue;
    }
    const std::size_t n = RunLength(p);
    switch (c) {
      case 'G':
        if (n >= 2) out += era_name;
        break;
      case 'n':
        out += Number(era_year, n >= 2);
        break;
      case 'M':
        if (n <= 2)
          out += Number(month, n == 2);
        else
          out += n == 3 ? Name(g_mos, month - 1, 12) : Name(g_months, month - 1, 12);
        break;
      case 'd':
        if (n <= 2) {
          out += Number(day, n == 2);
        } else if (!old_calendar) {
          out += n == 3 ? Name(g_dow, weekday - 1, 7) : Name(g_dayofwk, weekday - 1, 7);
        } else {
          // No day names before the calendar change: drop the name with
          // the commas and blanks after it, quoted or not.
          p += n;
          for (;;) {
            if (*p == ',' || *p == ' ') {
              ++p;
              continue;
            }
            // A quoted piece is dropped when it holds nothing but commas and blanks. In "ddd',
            // 'dd" the ', ' goes with the name and the text starts at the day number.
            if (*p == '\'') {
              const char* q = p + 1;
              while (*q == ',' || *q == ' ') ++q;
              if (*q == '\'') {
                p = q + 1;
                continue;
              }
            }
            break;
          }
          // p already stands past the field and its separators, so the shared p += n must not run.
          continue;
        }
        break;
      case 'W':
        if (!old_calendar) {
          out += n >= 2 ? Name(g_jdayofwk, weekday - 1, 7) : Name(g_jdow, weekday - 1, 7);
        }
        break;
      case 'y': {
        char b[16];
        const int fy = fix_year(y);
        if (n >= 3)
          std::snprintf(b, sizeof b, "%04d", fy);
        else
          std::snprintf(b, sizeof b, "%02d", ((fy % 100) + 100) % 100);
        out += b;
        break;
      }
      default:
        out.append(p, n);
        break;
    }
    p += n;
  }
  return NewText(out);
}

// Adds up the room for a long date by walking the picture as long_date_str does, with the longest
// loaded name for each name field. "dd' 'yyyy" gives 2 + 1 + 4 = 7. A change to the quoting rules
// there belongs here too.
short size_long_date() {
  std::size_t size = 0;
  const char* p = LongDatePicture();
  while (*p) {
    if (*p == '\'') {
      ++p;
      while (*p && *p != '\'') {
        if (*p == '\\' && p[1]) ++p;
        ++size;
        ++p;
      }
      if (*p == '\'') ++p;
      continue;
    }
    const char c = *p;
    const std::size_t n = RunLength(p);
    if (c == 'M') {
      size += n <= 2 ? 2 : n == 3 ? LongestName(g_mos, 12) : LongestName(g_months, 12);
    } else if (c == 'd') {
      size += n <= 2 ? 2 : n == 3 ? LongestName(g_dow, 7) : LongestName(g_dayofwk, 7);
    } else if (c == 'y') {
      size += n >= 3 ? 4 : 2;
    } else {
      size += n;
    }
    p += n;
  }
  // Held at 32767, the most a short can carry.
  return static_cast<short>(size > 0x7FFF ? 0x7FFF : size);
}

char* time_str(int hour, int minute, int second) {
  const char* sep = Text(g_intl.stime, ":");
  char b[128];
  // itlzero affects the hour alone; minutes and seconds have two digits either way.
  const char* format = g_intl.itlzero ? "%02d%s%02d%s%02d" : "%d%s%02d%s%02d";
  if (g_intl.itime) {
    std::snprintf(b, sizeof b, format, hour, sep, minute, sep, second);
    return NewText(b);
  }
  // The 12-hour clock shows noon and midnight as 12, not 0.
  const bool afternoon = hour >= 12;
  int h = afternoon ? hour - 12 : hour;
  // Hour 0 gives 12 with the morning text, hour 12 gives 12 with the afternoon text, and 13 gives
  // 1.
  if (h == 0) h = 12;
  // The profile's texts go in as arguments, not as part of the format, so a % in them prints as it
  // stands.
  const std::string f = std::string(format) + " %s";
  std::snprintf(b, sizeof b, f.c_str(), h, sep, minute, sep, second,
                afternoon ? Text(g_intl.s2359, "PM") : Text(g_intl.s1159, "AM"));
  return NewText(b);
}

// 0 to 50 become 2000 to 2050 and 51 to 99 become 1951 to 1999. Years from 100 on pass unchanged,
// so applying it again to its own result does no harm.
int fix_year(int year) {
  if (year >= 100) return year;
  return year < kTwoDigitYearPivot ? 2000 + year : 1900 + year;
}

// Centuries count only when divisible by 400: 2000 is a leap year, 1900 is not.
int LeapYear(short year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int DayWithinMonth(int day, int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day < 1 || month < 1 || month > 12) return 0;
  int days = kDays[month - 1];
  if (month == 2 && LeapYear(static_cast<short>(year))) days = 29;
  return day <= days ? 1 : 0;
}

// Answers the Julian day number by Gregorian rules, or 0 for a day that does not exist. 2000-01-01
// gives 2451545. The year passes through fix_year, so 1 to 99 cannot mean the first century.
DWORD Jday(BYTE day, BYTE month, short year) {
  long long y = fix_year(year);
  if (!DayWithinMonth(day, month, static_cast<int>(y))) return 0;
  long long m = month;
  // The year is counted from March, which puts the leap day at its end. January 2000 becomes month
  // 10 of 1999.
  if (m < 3) {
    m += 9;
    y -= 1;
  } else {
    m -= 3;
  }
  const long long j =
      (y / 100 * 146097) / 4 + ((y % 100) * 1461) / 4 + (153 * m + 2) / 5 + day + 1721119;
  return j > 0 && j <= 0xFFFFFFFFLL ? static_cast<DWORD>(j) : 0;
}

// Undoes Jday, and needs a number from it rather than its 0 for failure. Any of the three pointers
// may be null.
void Mdy(DWORD julian, BYTE* day, BYTE* month, WORD* year) {
  long long t = 4 * (static_cast<long long>(julian) - 1721119) - 1;
  const long long c = t / 146097;
  t = ((t - 146097 * c) & ~3LL) + 3;
  long long y = t / 1461;
  t = 5 * (((t % 1461) + 4) / 4) - 3;
  long long m = t / 153;
  const long long d = ((t % 153) + 5) / 5;
  y = 100 * c + y;
  // Months 10 and 11 counted from March are January and February of the next year: 2451545 arrives
  // here as month 10 of 1999 and leaves as January 2000.
  if (m >= 10) {
    m -= 9;
    y += 1;
  } else {
    m += 3;
  }
  if (day) *day = static_cast<BYTE>(d);
  if (month) *month = static_cast<BYTE>(m);
  if (year) *year = static_cast<WORD>(y);
}

// Runs from 1 for Monday to 7 for Sunday; 2451545, a Saturday, gives 6.
int WeekDay(DWORD julian) { return static_cast<int>(((julian + 1) % 7 + 6) % 7 + 1); }

int chk_date(int day, int month, int year) {
  // Early dates are checked by month length alone, because Jday would move years below 100 into
  // the 1900s or 2000s.
  if (Before1752Change(day, month, year)) {
    return month >= 1 && month <= 12 && year >= 1 && DayWithinMonth(day, month, year) ? 1 : 0;
  }
  // Without this the casts below would wrap, and day 257 would pass as 1 into Jday. Negative
  // values that wrap are caught by the comparison at the end.
  if (year > 0x7FFF || day > 255 || month > 255) return 0;
  const DWORD j = Jday(static_cast<BYTE>(day), static_cast<BYTE>(month), static_cast<short>(year));
  if (j == 0) return 0;
  BYTE d = 0, m = 0;
  WORD y = 0;
  Mdy(j, &d, &m, &y);
  return d == day && m == month && y == year ? 1 : 0;
}

// Rewrites the text with '.' and no grouping, then reads the number at its start: "1,234.5" gives
// 1234.5 and text after the number is ignored. On failure *value is left untouched, which
// rnd_double relies on.
int scan_double(const char* text, double* value) {
  if (!text || !value) return 0;
  const char decimal = Decimal()[0];
  const char thousand = Thousand()[0];
  std::string s;
  for (const char* p = text; *p && s.size() < 299; ++p) {
    // The decimal sign is tested first, so it wins if the profile uses one character for both
    // signs.
    if (decimal && *p == decimal) {
      s += '.';
    } else if (thousand && *p == thousand) {
      continue;
    } else {
      s += *p;
    }
  }
  const char* p = s.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  // from_chars accepts neither leading blanks nor a plus sign, so both are skipped beforehand.
  if (*p == '+') ++p;
  double v = 0;
  const auto r = std::from_chars(p, s.c_str() + s.size(), v);
  if (r.ec != std::errc() || r.ptr == p) return 0;
  *value = v;
  return 1;
}

char* double_to_str(BYTE decimals, int width, double value) {
  const int places = decimals > 18 ? 18 : decimals;
  std::string s = FixedText(value, places, width);
  const std::string decimal = Decimal();
  std::size_t point = s.find('.');
  if (decimal != "." && places > 0 && point != std::string::npos) {
    s.replace(point, 1, decimal);
  }
  const std::string thousand = Thousand();
  if (!thousand.empty()) {
    if (point == std::string::npos) point = s.size();
    // Walks back over the digits only, so that a minus sign or padding is not counted into the
    // groups.
    std::size_t start = point;
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') --start;
    const std::size_t digits = point - start;
    const std::size_t groups = digits >= 1 ? (digits + 2) / 3 - 1 : 0;
    std::size_t removed = 0;
    // One leading blank is given up for each separator so the text keeps its width. 1234567.5 in
    // width 12 has three blanks, loses two and becomes " 1,234,567.5".
    while (removed < groups && !s.empty() && s[0] == ' ') {
      s.erase(0, 1);
      ++removed;
    }
    point -= removed;
    // Going from right to left keeps the positions still to come valid.
    for (std::size_t g = 1; g <= groups; ++g) s.insert(point - 3 * g, 1, thousand[0]);
  }
  return NewText(s);
}

// Rounds by way of the text, so the result matches the digits double_to_str shows: 1.005 to two
// places gives 1.01. If no text can be made, the value comes back unrounded.
double rnd_double(BYTE decimals, double value) {
  char* text = double_to_str(decimals, 0, value);
  double result = value;
  if (text) scan_double(text, &result);
  farzfree(text);
  return result;
}

// Changes the leading blanks in place and answers the first character after them, not the start,
// so the caller must keep its own pointer to free the text.
char* sptotab(char* text) {
  if (!text) return nullptr;
  while (*text == ' ') *text++ = '\t';
  return text;
}

namespace pm::procdata {

// 1989-01-08 packs to 0x080107C5. The year sits in the low half, so packed values do not sort by
// date.
DWORD PackDate(uDate date) {
  return static_cast<DWORD>(date.year) | (static_cast<DWORD>(date.month) << 16) |
         (static_cast<DWORD>(date.day) << 24);
}

uDate UnpackDate(DWORD packed) {
  return {static_cast<WORD>(packed & 0xFFFF), static_cast<BYTE>((packed >> 16) & 0xFF),
          static_cast<BYTE>(packed >> 24)};
}

void LoadCalendarNames() {
  LoadTable(g_mos, 12, kStrJan);
  LoadTable(g_months, 12, kStrJanuary);
  // The day names have no texts in the program's own table (they load
  // empty); a translated table may carry them at these numbers.
  LoadTable(g_dow, 7, StringIdOfNumber(10696));
  LoadTable(g_dayofwk, 7, StringIdOfNumber(10703));
  LoadTable(g_jdow, 7, StringIdOfNumber(10718));
  LoadTable(g_jdayofwk, 7, StringIdOfNumber(10725));
  // Starts at entry 1, as entry 0 belongs to the profile's era and is set by get_intl.
  LoadTable(g_eras + 1, 4, kStrHeisei);
}

void FreeCalendarNames() {
  FreeTable(g_mos, 12);
  FreeTable(g_months, 12);
  FreeTable(g_dow, 7);
  FreeTable(g_dayofwk, 7);
  FreeTable(g_jdow, 7);
  FreeTable(g_jdayofwk, 7);
  // This includes the profile's era name in entry 0, which LoadCalendarNames does not bring back;
  // get_intl does.
  FreeTable(g_eras, 5);
}

// Frees everything and returns the globals to their state at start-up. The four fixed era dates
// were never changed and stay.
void ResetIntlState() {
  free_intl();
  FreeCalendarNames();
  FreeTable(g_dtypestxt, 19);
  g_intl = {};
  g_jeras[0] = {0, 0, 0};
  g_fields = FieldOrder{};
  g_fields_known = false;
}

}  // namespace pm::procdata
