/*
 * Turns number lists, dates and window rectangles into text or checks, and writes one-line texts
 * with bold and link runs. KWPrintTime builds its date and time through LongDateText and
 * ShortTimeText, then JoinTimeAndDate puts both into a fixed buffer. The global KW functions for
 * drawing and for window checks fetch the application's look or the screen size and pass it to
 * counterparts in pm::uicontrols, which take these as arguments. The functions keep no state
 * between calls, but DrawMixedText selects fonts and sets colours in the device context it is
 * given.
 */
#include "uikits/uicontrols/kw_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_baseapp.h"

namespace {

// One comma-separated piece read as atol does: blanks, a sign, digits. The
// value saturates at the 32-bit limits instead of overflowing.
DWORD ReadNumber(const char* p, const char* end) {
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    // Capping at 2^31 in each turn keeps the next v * 10 + 9 far inside 64 bits, however many
    // digits follow. The cap is one above INT32_MAX so that "-2147483648" can still be read
    // exactly.
    v = std::min<long long>(v * 10 + (*p - '0'), 1LL << 31);
    ++p;
  }
  if (negative) v = -v;
  // An unsigned "2147483648" ends here as 2147483647.
  v = std::clamp<long long>(v, INT32_MIN, INT32_MAX);
  return static_cast<DWORD>(static_cast<LONG>(v));
}

constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

bool LeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month counts from 0 as in tm_mon, so 1 is February. It indexes the table unchecked, so
// callers must have tested it for 0 to 11.
int DaysInMonth(long long year, int month) {
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && LeapYear(year) ? 29 : kDaysIn[month];
}

// Day of the week of a Gregorian date, 0 = Sunday (the record's own weekday
// field is not trusted, as the platform's date formatting does not).
int Weekday(long long year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day adds its shift only from
  // March on. For 1 January 2000 the sum is 1999 + 499 - 19 + 4 + 0 + 1 = 2484, which leaves 6, a
  // Saturday.
  if (month < 2) year -= 1;
  const long long w = (year + year / 4 - year / 100 + year / 400 + kOffsets[month] + day) % 7;
  return static_cast<int>((w + 7) % 7);
}

std::string Bounded(std::string text) {
  if (text.size() > 64) text.resize(64);
  return text;
}

}  // namespace

// Lists of one or more values survive the way through KWIntArrayFromString unchanged. An empty
// list does not: it becomes "", which reads back as a single 0.
void KWIntArrayToString(const std::vector<DWORD>& values, std::string& text) {
  text.clear();
  char buf[16];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    // Values are written as signed, so 0xFFFFFFFF becomes "-1", and ReadNumber turns that back
    // into 0xFFFFFFFF. The longest, "-2147483648", takes 11 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(static_cast<LONG>(values[i])));
    text += buf;
  }
}

void KWIntArrayFromString(std::vector<DWORD>& values, const char* text) {
  values.clear();
  if (text == nullptr) text = "";
  const char* start = text;
  for (;;) {
    const char* comma = std::strchr(start, ',');
    const char* end = comma ? comma : start + std::strlen(start);
    // Empty pieces count too: "5,,7" gives 5, 0, 7 and "5," gives 5, 0.
    values.push_back(ReadNumber(start, end));
    if (comma == nullptr) break;
    start = comma + 1;
  }
}

namespace pm::uicontrols {

std::string LongDateText(const struct tm& when) {
  const long long year = 1900LL + when.tm_year;
  // The years are those a SYSTEMTIME can hold. The month has to pass here before DaysInMonth and
  // kMonths are indexed with it.
  if (when.tm_mon < 0 || when.tm_mon > 11 || year < 1601 || year > 30827) return {};
  if (when.tm_mday < 1 || when.tm_mday > DaysInMonth(year, when.tm_mon)) return {};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, %s %d, %lld", kDays[Weekday(year, when.tm_mon, when.tm_mday)],
                kMonths[when.tm_mon], when.tm_mday, year);
  return buf;
}

std::string ShortTimeText(const struct tm& when) {
  if (when.tm_hour < 0 || when.tm_hour > 23 || when.tm_min < 0 || when.tm_min > 59) return {};
  // Hours 0 and 12 both show as 12: 0:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 13:05 gives
  // "1:05 PM".
  const int hour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", hour12, when.tm_min,
                when.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

void JoinTimeAndDate(char* out, size_t size, const std::string& time, const std::string& date) {
  if (out == nullptr || size == 0) return;
  // When just one text is empty, the blank between them is still written. This happens for a
  // record with a valid date but an hour out of range.
  if (time.empty() && date.empty()) {
    out[0] = '\0';
    return;
  }
  // Two texts of 64 characters and the blank need 130 bytes; the caller's
  // buffer holds `size`, so the text is cut rather than written past it.
  std::snprintf(out, size, "%s %s", time.c_str(), date.c_str());
}

}  // namespace pm::uicontrols

void KWPrintTime(std::string* date, std::string* time, const struct tm* when, int) {
  if (date) date->clear();
  if (time) time->clear();
  if (when == nullptr) return;
  if (date) *date = Bounded(pm::uicontrols::LongDateText(*when));
  if (time) *time = Bounded(pm::uicontrols::ShortTimeText(*when));
}

void KWPrintTime(char* out, const struct tm* when, int unused) {
  std::string date, time;
  KWPrintTime(&date, &time, when, unused);
  pm::uicontrols::JoinTimeAndDate(out, kKWPrintTimeSize, time, date);
}

namespace pm::uicontrols {

// Walks the text once, switching font and colour at markers and writing the runs between them. The
// position is rect->left + x + width, where width sums the runs so far; the answer leaves x out. A
// null rect measures with the same font changes, so both modes agree on the width.
int DrawMixedText(HDC dc, const MixedTextLook& look, const char* text, RECT* rect, int x,
                  int length, RECT* linkRect, BOOL alternate) {
  if (text == nullptr) return 0;
  const int total = static_cast<int>(std::strlen(text));
  // A length of 0 means the whole text, a negative one nothing, and one beyond the end is cut to
  // the end.
  const int n = length == 0 ? total : std::clamp(length, 0, total);
  if (linkRect) *linkRect = RECT{0, 0, 0, 0};
  const COLORREF savedColor = GetTextColor(dc);
  if (look.normal) SelectObject(dc, look.normal);
  int width = 0;
  bool inLink = false;
  int i = 0;
  while (i < n) {
    // Markers only at the start of a run.
    if (text[i] == '{' && i + 1 < n && text[i + 1] == '\\') {
      if (i + 2 < n && text[i + 2] == 'b') {
        if (look.bold) SelectObject(dc, look.bold);
      } else if (i + 2 < n && text[i + 2] == 'u') {
        if (look.underline) SelectObject(dc, look.underline);
        SetTextColor(dc, alternate ? look.linkAlternate : look.link);
        inLink = true;
        if (linkRect && rect) {
          *linkRect = *rect;
          // Until the end marker comes, the link's right edge is that of rect, so an unended link
          // reaches to the edge. With several links the last one stays in linkRect.
          linkRect->left = rect->left + x + width;
        }
      }
      // The letter after the marker is skipped even if it is neither b nor u; the minimum covers a
      // text that ends right after the backslash.
      i += std::min(3, n - i);
      continue;
    }
    if (text[i] == '\\' && i + 1 < n && text[i + 1] == '}') {
      if (look.normal) SelectObject(dc, look.normal);
      SetTextColor(dc, savedColor);
      if (inLink && linkRect) linkRect->right = (rect ? rect->left : 0) + x + width;
      inLink = false;
      i += 2;
      continue;
    }
    // A plain run goes up to the next marker.
    int j = i + 1;
    // The search starts one past i, so a lone brace or backslash is drawn as text and the outer
    // loop moves on in each turn.
    while (j < n && !(text[j] == '{' && j + 1 < n && text[j + 1] == '\\') &&
           !(text[j] == '\\' && j + 1 < n && text[j + 1] == '}')) {
      ++j;
    }
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, text + i, j - i, &extent);
    if (rect) TextOut(dc, rect->left + x + width, rect->top, text + i, j - i);
    width += extent.cx;
    i = j;
  }
  return width;
}

// With items of 20 and a text height of 16, a client height of 105 leaves 5 and gives -5, while
// 110 leaves 10, more than 8, and gives +10.
int IntegralHeightDelta(int clientHeight, int itemHeight, int textHeight) {
  if (itemHeight <= 0 || clientHeight < 0) return 0;
  const int rest = clientHeight % itemHeight;
  if (rest == 0) return 0;
  return rest > textHeight / 2 ? itemHeight - rest : -rest;
}

BOOL IsValidWindowRect(const RECT* rect, SIZE fullScreen) {
  if (rect == nullptr) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
  if (rect->right < 0 || rect->bottom < 0) return FALSE;
  // The differences are taken in 64 bits because stored edges may be far apart, and a 32-bit
  // subtraction could overflow.
  const long long w = static_cast<long long>(rect->right) - rect->left;
  const long long h = static_cast<long long>(rect->bottom) - rect->top;
  if (w > fullScreen.cx + 100LL || h > fullScreen.cy + 100LL) return FALSE;
  return TRUE;
}

}  // namespace pm::uicontrols

int KWDrawMixedText(HDC dc, const char* text, RECT* rect, int x, int length, RECT* linkRect,
                    BOOL alternate) {
  pm::uicontrols::MixedTextLook look;
  // Without an application object the look stays empty: DrawMixedText then keeps the context's
  // current font and draws links in colour 0, black.
  if (const CKWBaseApp* app = KWGetBaseApp()) {
    look = {app->m_fontNormal, app->m_fontBold, app->m_fontUnderline, app->m_clrLink,
            app->m_clrLinkAlternate};
  }
  return pm::uicontrols::DrawMixedText(dc, look, text, rect, x, length, linkRect, alternate);
}

std::string KWReplaceSubstring(std::string text, std::string old, std::string replacement) {
  // An empty pattern would be found at every position without moving `from` on, so the loop below
  // would not end.
  if (old.empty()) return text;
  std::string out;
  size_t from = 0;
  // The result is built apart from the text searched, so a replacement that contains the pattern,
  // such as "a" by "aa", is not replaced again.
  for (size_t at; (at = text.find(old, from)) != std::string::npos; from = at + old.size()) {
    out.append(text, from, at - from);
    out += replacement;
  }
  out.append(text, from, std::string::npos);
  return out;
}

BOOL KWIsValidWindowRect(const RECT* rect) {
  return pm::uicontrols::IsValidWindowRect(rect, pm::uicontrols::FullScreenClientSize());
}

char* KWSubstCharsNotToDraw(char* text) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p; ++p) {
    if (*p == '\n' || *p == '\r') *p = ' ';
  }
  return text;
}
