#pragma once
// The platform's own small formatter (wsprintfA / wvsprintfA): the
// conversions c C d i u x X s S and %%, the flags '-', '#' and '0', a width
// and a precision in digits (no '*'), and the size prefixes h and l. There
// are no floating-point conversions and no %n; an unknown conversion writes
// its own character. Integers are 32 bits as on the platform (l changes
// nothing, h cuts to 16 bits); C and S (or lc, ls) take wide characters,
// written as one byte each ('?' above 255). A null text writes "(null)".
//
// The output holds at most 1024 bytes with its terminating zero; longer
// output is cut there. Answers the characters stored, without the zero.
#include <cstdarg>
#include <cstddef>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Bytes of the output buffer wvsprintfA writes at most, its zero included.
inline constexpr int WSPRINTF_LIMIT = 1024;

PLATFORM_CORE_API int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);
PLATFORM_CORE_API int wsprintfA(LPSTR buffer, LPCSTR format, ...);

namespace pm::platform {

// The same conversions into a buffer of `size` bytes (zero included): never
// past it. Answers the characters stored; a size of 0 writes nothing.
PLATFORM_CORE_API int FormatWindowsText(char* buffer, std::size_t size, const char* format,
                                        va_list args);

}  // namespace pm::platform
