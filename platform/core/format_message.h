#pragma once
// Message texts with numbered inserts, as the platform's FormatMessage
// expands them: "%1" ... "%99" take the arguments in order, each read by its
// optional !printf-format! ("%2!d!"; default !s!). An insert the text never
// names is read as a pointer; %0 ends the text, %n is a line break, %t a
// tab, %r a carriage return, and %% %space %. %! stand for the character
// itself. A format that is not one plain printf conversion (or holds a '*')
// is used as !s!, so a text can never read arguments it does not number.
#include <cstdarg>
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

PLATFORM_CORE_API std::string FormatMessageText(const char* text, va_list args);
PLATFORM_CORE_API std::string FormatMessageTextF(const char* text, ...);

// printf into a string.
PLATFORM_CORE_API std::string FormatPrintfV(const char* format, va_list args);
PLATFORM_CORE_API std::string FormatPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

}  // namespace pm::platform
