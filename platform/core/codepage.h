#pragma once
// Code page 1252, the ANSI code page of the model files and of every text
// the libraries keep. Strings stay as 1252 bytes inside the system; they are
// converted to UTF-16 or UTF-8 only where they meet Unicode (windows, file
// names of the host, XML).
//
// The five byte values 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control of the same value, as the platform maps them, so all
// 256 bytes round-trip. A code point 1252 cannot hold becomes '?' (the
// platform's default character) and the conversion reports it.
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::cp1252 {

// The Unicode code point of one 1252 byte.
PLATFORM_CORE_API char16_t ToUnicode(unsigned char byte);

// The 1252 byte of a code point, or -1 when 1252 has none.
PLATFORM_CORE_API int FromUnicode(char32_t cp);

PLATFORM_CORE_API std::u16string ToUtf16(std::string_view bytes);
PLATFORM_CORE_API std::string ToUtf8(std::string_view bytes);

// Unicode to 1252. When lossy is given it is set to true if any character
// had no 1252 byte (written as '?'). Malformed UTF-8 sequences and unpaired
// surrogates count as such characters.
PLATFORM_CORE_API std::string FromUtf16(std::u16string_view text, bool* lossy = nullptr);
PLATFORM_CORE_API std::string FromUtf8(std::string_view text, bool* lossy = nullptr);

// Case mapping of single bytes as the platform's CharUpper / CharLower do
// for 1252: ASCII letters, the accented Latin-1 letters (not the division
// and multiplication signs), and the pairs 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E,
// 0x9F/0xFF. Bytes without a case partner stay as they are (0xDF, 0xB5).
PLATFORM_CORE_API unsigned char ToUpper(unsigned char byte);
PLATFORM_CORE_API unsigned char ToLower(unsigned char byte);
PLATFORM_CORE_API std::string ToUpper(std::string_view bytes);
PLATFORM_CORE_API std::string ToLower(std::string_view bytes);

// Equality with case folded as above: the rule for registry key and value
// names, INI section and key names and file names looked up without case.
PLATFORM_CORE_API bool EqualsNoCase(std::string_view a, std::string_view b);

// Total order consistent with EqualsNoCase (compares upper-cased bytes); for
// sorted containers of names, not for what the user sees.
PLATFORM_CORE_API int CompareNoCase(std::string_view a, std::string_view b);

struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

}  // namespace pm::cp1252

// The platform's in-place case mapping of a zero-terminated 1252 text.
PLATFORM_CORE_API LPSTR CharUpper(LPSTR text);
PLATFORM_CORE_API LPSTR CharLower(LPSTR text);
