#pragma once
// Text comparison and character stepping of the platform, on code page 1252
// bytes. All the rules live here.
//
// Linguistic comparison (CompareString, lstrcmp, lstrcmpi) does not compare
// bytes. Each byte has weights at four levels, and two texts compare level by
// level over the whole text before the next level is looked at:
//  1. Primary: the letter, digit or symbol itself. Classes in this order:
//     white space, punctuation, other symbols (+ < = > and the like),
//     currency signs, fractions, digits, letters. Letters are a..z, then
//     thorn, then the micro sign. An accented letter has the primary of its
//     base letter (e, é, è, ê, ë are all e), so it sorts next to it. The
//     ligatures expand: æ = ae, œ = oe, ß = ss. The superscript digits are
//     their digits; ª and º are a and o.
//  2. Diacritic: none < acute < grave < circumflex < caron < ring < diaeresis
//     < tilde < cedilla < stroke (ø, ð) < hook (ƒ) < ordinal < superscript.
//     Dropped with NORM_IGNORENONSPACE.
//  3. Case: lower case before upper case ("a" < "A" < "b"), using the case
//     pairs of codepage.h. Dropped with NORM_IGNORECASE.
//  4. Word sort (the default; lstrcmp and lstrcmpi use it): the hyphen, the
//     apostrophe and the en and em dashes have no primary weight, so "coop"
//     and "co-op" sort together; they decide only when all else is equal
//     (the text without them first, then the one whose mark stands earlier).
//     With SORT_STRINGSORT they are symbols instead, sorting before every
//     other symbol, and this level is empty.
// Ignored at every level: the control bytes (0x00-0x08, 0x0E-0x1F, 0x7F), the
// five bytes 1252 leaves undefined, and the soft hyphen, so "a\x01" equals
// "a". Tab, line feed, vertical tab, form feed and carriage return are white
// space. NORM_IGNORESYMBOLS ignores every white space, punctuation and symbol
// byte, and the word-sort marks. A text that runs out first sorts first.
//
// Results: CompareString answers CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN, or 0 with the last error set (ERROR_INVALID_PARAMETER
// for a null text or an unknown locale, ERROR_INVALID_FLAGS for a flag other
// than the four below). A negative count means the text ends at its zero
// byte; a count of n compares exactly n bytes. The locale is
// LOCALE_USER_DEFAULT or LOCALE_SYSTEM_DEFAULT; both use these rules.
// lstrcmp and lstrcmpi answer -1, 0 or 1; a null text sorts before any text
// and two null texts are equal.
//
// Ordinal comparison (_mbscmp, _mbsicmp) compares bytes as unsigned values;
// _mbsicmp first lower-cases both bytes with the 1252 case pairs, so '_'
// sorts before letters. They answer -1, 0 or 1, and _NLSCMPERROR for a null
// text.
//
// Stepping: 1252 is a single-byte code page, so no byte is a lead byte.
// CharNext moves one byte but never past the terminating zero; CharPrev moves
// one byte back but never before the start.
//
// Sorting many texts: pm::platform::SortKey gives each text a byte string
// whose plain (unsigned) order is the CompareString order, so a list of
// names is keyed once and then sorted with memcmp. CompareString itself walks
// the weights of both texts in step without allocating.
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr DWORD NORM_IGNORECASE = 0x00000001;
inline constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
inline constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
inline constexpr DWORD SORT_STRINGSORT = 0x00001000;

inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// What _mbscmp and _mbsicmp answer for a null text.
inline constexpr int _NLSCMPERROR = 0x7FFFFFFF;

PLATFORM_CORE_API int CompareString(LCID locale, DWORD flags, LPCSTR text1, int count1,
                                    LPCSTR text2, int count2);
PLATFORM_CORE_API int lstrcmp(LPCSTR text1, LPCSTR text2);
PLATFORM_CORE_API int lstrcmpi(LPCSTR text1, LPCSTR text2);

PLATFORM_CORE_API LPSTR CharNext(LPCSTR current);
PLATFORM_CORE_API LPSTR CharPrev(LPCSTR start, LPCSTR current);
PLATFORM_CORE_API BOOL IsDBCSLeadByte(BYTE byte);

PLATFORM_CORE_API int _mbscmp(const unsigned char* text1, const unsigned char* text2);
PLATFORM_CORE_API int _mbsicmp(const unsigned char* text1, const unsigned char* text2);
// The same for plain char texts, so callers need no casts.
PLATFORM_CORE_API int _mbscmp(const char* text1, const char* text2);
PLATFORM_CORE_API int _mbsicmp(const char* text1, const char* text2);

namespace pm::platform {

// Linguistic comparison of two byte ranges with CompareString's flags
// (unknown flag bits are ignored here): -1, 0 or 1.
PLATFORM_CORE_API int CompareLinguistic(std::string_view a, std::string_view b, DWORD flags);

// The sort key of a text: SortKey(a, f) < SortKey(b, f) (plain std::string
// order) exactly when CompareLinguistic(a, b, f) < 0, and the keys are equal
// exactly when the texts compare equal.
PLATFORM_CORE_API std::string SortKey(std::string_view text, DWORD flags);

}  // namespace pm::platform
