#pragma once
// What the DB-Library, CT-Library, SQLBase and Access modules share: the
// kinds of column binds, the lookup of client entries, and bounded copies
// of texts handed out.
#include <string>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {

enum class BindKind { kTiny, kInt, kLong, kChar, kString };

// The kind of a generic column bind by the value type and log flags the
// generic layer gives it (char and string are both value type 1; a string
// is logged as text).
inline BindKind BindKindOf(short bufferType, DWORD logFlags) {
  switch (bufferType) {
    case -6:
      return BindKind::kTiny;
    case 5:
      return BindKind::kInt;
    case 4:
      return BindKind::kLong;
    default:
      return logFlags == 2 ? BindKind::kString : BindKind::kChar;
  }
}

// An entry of a client library: "_" and the name, then the name, then the
// ordinal when one is given (0: none). Null when none exists.
FARPROC ResolveClientEntry(HMODULE library, const char* name, int ordinal, bool decorated = true);

// A heap copy of at most `max` bytes of a text (malloc, zero-terminated),
// stopping at its terminator.
char* HeapText(const char* text, std::size_t max);
char* HeapText(const std::string& text);

// The result-table form of a calendar record.
RtmTime ToRtmTime(const pm::platform::CalendarTime& t);

// Whether a text starts with an upper-case keyword, in any case.
bool StartsWithNoCase(const char* text, const char* keyword);

}  // namespace pm::dbclient
