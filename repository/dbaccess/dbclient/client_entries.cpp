// Entry lookup and text copies shared by the client modules.
#include "repository/dbaccess/dbclient/client_entries.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/dynlib.h"

namespace pm::dbclient {

// Finds client library entries by trying several spellings, and puts texts and calendar records
// into the forms the client modules hand out; nothing here keeps state between calls.
FARPROC ResolveClientEntry(HMODULE library, const char* name, int ordinal, bool decorated) {
  if (!library || !name) return nullptr;
  if (decorated) {
    std::string underscored = std::string("_") + name;
    if (FARPROC p = ::GetProcAddress(library, underscored.c_str())) return p;
  }
  if (FARPROC p = ::GetProcAddress(library, name)) return p;
  if (ordinal > 0) return ::GetProcAddress(library, MAKEINTRESOURCE(ordinal));
  return nullptr;
}

// A null text gives an empty string. Null comes back only when malloc fails; the caller frees the
// result.
char* HeapText(const char* text, std::size_t max) {
  std::size_t n = text ? strnlen(text, max) : 0;
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (!copy) return nullptr;
  if (n) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

// A zero byte inside the string ends the copy there, as in the other overload.
char* HeapText(const std::string& text) { return HeapText(text.c_str(), text.size()); }

RtmTime ToRtmTime(const pm::platform::CalendarTime& t) {
  RtmTime r;
  r.tm_sec = t.tm_sec;
  r.tm_min = t.tm_min;
  r.tm_hour = t.tm_hour;
  r.tm_mday = t.tm_mday;
  r.tm_mon = t.tm_mon;
  r.tm_year = t.tm_year;
  r.tm_wday = t.tm_wday;
  r.tm_yday = t.tm_yday;
  r.tm_isdst = t.tm_isdst;
  return r;
}

bool StartsWithNoCase(const char* text, const char* keyword) {
  if (!text) return false;
  // A text that ends early fails on its zero: "us" against "USE" stops at 'E'.
  for (; *keyword; ++text, ++keyword) {
    if (std::toupper(static_cast<unsigned char>(*text)) != *keyword) return false;
  }
  return true;
}

}  // namespace pm::dbclient
