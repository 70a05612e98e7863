#pragma once
// Null-safe string functions over zero-terminated texts of the system code
// page. A null and an empty text are alike for every comparison and order
// before any text with characters. Every new text comes from the allocate
// hook (memory_hooks.h) and is freed by the caller with DeallocateArdelMemory
// (or the model library's farzfree).
#include <string>

#include "basicutil_export.h"
#include "platform/core/wintypes.h"

// 0 both null or empty, -1 only a, 1 only b, 2 both have characters.
BASICUTIL_API int bstrcmpnull(const char* a, const char* b);
BASICUTIL_API int bstrcmp(const char* a, const char* b);
BASICUTIL_API int bstrcmpi(const char* a, const char* b);
// At most n characters; at the first differing byte the result is lstrcmp
// (lstrcmpi) of the two remainders.
BASICUTIL_API int bstrncmp(const char* a, const char* b, int n);
BASICUTIL_API int bstrncmpi(const char* a, const char* b, int n);
// White space ignored where both texts have it: -1, 0, 1, or -1000 / 1000
// when a / b ends while the other still has characters.
BASICUTIL_API int skipwhitecmpi(const char* a, const char* b);
BASICUTIL_API int skipwhitecmp(const char* a, const char* b);
// Natural order: runs of digits compare by value (A2 < A10 < A10b).
BASICUTIL_API int ANCompareStrings(const char* a, const char* b);
BASICUTIL_API int anstrcmp(const char* a, const char* b);

// New copy; null for a null or empty text (and when allocation fails).
BASICUTIL_API char* CopyStr(const char* text);
// EmptyString() for null, else CopyStr (an empty text still gives null).
BASICUTIL_API char* CopyLPSTRAlways(const char* text);
// New one-byte text holding only the terminator.
BASICUTIL_API char* EmptyString();
// New zero-filled block of n + 1 bytes (null for a negative n).
BASICUTIL_API char* make_str(int n);
// Appends the first n characters of src (fewer when src is shorter) to
// string, growing it to length + n + 1 bytes. The string comes back
// unchanged when that size would reach 65535 or the growing fails.
BASICUTIL_API char* NAppendStr(char* string, const char* src, int n);
// Frees *member (leaving it null), then stores a copy of s when s has
// characters. 1 on success or for an empty s, 0 when the copy failed.
BASICUTIL_API int SetStringMember(char** member, const std::string& s);

BASICUTIL_API char* remove_leadingblanks(char* text);
BASICUTIL_API char* remove_leadingchars(char* text, const char* set);
// In place; answers text.
BASICUTIL_API char* remove_trailingchars(char* text, const char* set);
// Collapses every run of '.' into one, in place; answers text.
BASICUTIL_API char* strip_dbl_dots(char* text);
// New text of the initials ("Process model core" gives "Pmc"); an empty
// text for a null or empty text.
BASICUTIL_API char* extract_first_chars(const char* text);
// Copies field n (from 1; n of 1 or less is the first) of a text whose fields
// are separated by delimiter into buffer, at most size - 1 characters and a
// terminating zero, and answers the characters copied. A missing field gives
// an empty buffer and 0. Nothing is written when size is below 1.
BASICUTIL_API int GetField(const char* text, int n, char* buffer, int size, char delimiter);
BASICUTIL_API int bstrlen(const char* text);
BASICUTIL_API char* bstrchr(const char* text, int c);

// 7, 8, 9, 10, 13 and blank.
BASICUTIL_API bool whitespace(int c);
// Tab, vertical tab, form feed and blank.
BASICUTIL_API bool is_white(int c);
// 9 to 13 and blank.
BASICUTIL_API bool is_any_white(int c);

// Joins hard-wrapped lines into paragraphs: a line break inside a paragraph
// becomes one blank (the indentation after it is dropped), an empty line
// ends the paragraph with CR LF (two with keep_blank_line). Trailing line
// breaks are dropped. New text; EmptyString() for a null or empty text.
BASICUTIL_API char* CopyStringToParagraph(const char* text, int keep_blank_line);

// The system's message text for an error code in buffer (at most size - 1
// characters); answers its length, 0 when there is none.
BASICUTIL_API int GetErrorMsgFromOS(DWORD code, char* buffer, int size);
BASICUTIL_API bool IsExplorerAvailableInOS();

namespace pm::basicutil {
// The paragraph form of CopyStringToParagraph as a string.
BASICUTIL_API std::string ReflowParagraphs(const char* text, bool keep_blank_line);
}  // namespace pm::basicutil
