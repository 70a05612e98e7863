#pragma once
// Text helpers of corefound: FormatMessage-style expansion of inserts (the
// platform's, platform/core/format_message.h), printf
// into a string, and HTML escaping for the trace log.
#include <cstdarg>
#include <string>
#include <string_view>

#include "corefound_export.h"

namespace pm::corefound {

// Expands a text by FormatMessage's rules: %1 to %99 are inserts taken from
// args in order, each read by its optional !printf-format! (default !s!; an
// insert the text never names is read as a pointer, as the platform does);
// %0 ends the text, %n is a line break, %t a tab, %r a carriage return, and
// %% %space %. %! stand for the character itself. A format that is not one
// plain printf conversion is used as !s!.
COREFOUND_API std::string ExpandInserts(const char* text, va_list args);
COREFOUND_API std::string ExpandInsertsF(const char* text, ...);

// printf into a string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// & < > " and ' as HTML entities; every other byte as it stands.
COREFOUND_API std::string HtmlEscape(std::string_view text);

}  // namespace pm::corefound
