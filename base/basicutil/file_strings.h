#pragma once
// Raw buffers and length-prefixed strings on an open file handle. Each call
// is one or two reads or writes at the current position; a short read or
// write is a failure. The byte layouts are part of the model file format:
//   counted string   u32 count (length + 1), the characters and their zero;
//                    an empty text is a count of 0 and no bytes
//   old form         i16 count, then count bytes (revisions below 59)
//   counted CString  the same layout as the counted string
//   uncounted text   the characters only
// All integers are little-endian.
#include <cstdint>
#include <string>

#include "basicutil_export.h"
#include "platform/core/wintypes.h"

// What ReadStringFromFile answers when the file could not be read: the
// pointer value 1, never a real block. Callers test every result against it.
inline char* const READSTRING_FAILED = reinterpret_cast<char*>(std::uintptr_t{1});

// The model file revision from which counts are 4 bytes wide.
inline constexpr short kFirstRevisionWithLongCounts = 59;

// Non-zero when exactly n bytes were read (0 for a negative n).
BASICUTIL_API int ReadBufferFromFile(HANDLE file, void* buffer, int n);
// Non-zero when exactly n bytes were written (0 for a negative n).
BASICUTIL_API int WriteBufferToFile(HANDLE file, const void* buffer, int n);

// Writes text as a counted string. A null text with always 0 writes nothing
// and answers 1 (the record's zero pointer word says that nothing follows);
// with always non-zero it writes a count of 0. 1 on success, 0 on a failed
// or short write.
BASICUTIL_API int WriteStringToFile(HANDLE file, const char* text, int always);

// Reads a counted string. present 0: nothing is read, null comes back. A
// count of 0 gives null (the empty text reads back as absent). Mode 2 answers
// the block as read, mode 6 a block one byte longer; modes 0 and 1 reflow the
// text with CopyStringToParagraph (keep_blank_line = mode & 3). The block
// comes from the allocate hook and always ends with a zero byte: a stored text
// without its terminator is given one. READSTRING_FAILED for a failed read, a
// count larger than what is left of the file, a negative old-form count or a
// failed allocation. A count above 64 KB is checked against the rest of the
// file before anything is allocated for it.
BASICUTIL_API char* ReadStringFromFile(short revision, HANDLE file, INT_PTR present, int mode);

// The counted form of a string object. 1 on success, 0 on failure.
BASICUTIL_API int WriteCStringToFile(HANDLE file, const std::string& s);
// Reads the counted form into s (empty first); s takes its length from the
// first zero byte. 1 when the read was complete, else 0 with s empty.
BASICUTIL_API int ReadCStringFromFile(HANDLE file, std::string& s);

// Writes the characters of text without count or terminator. 1 on success
// and for a null text; 0 on a failed or short write.
BASICUTIL_API int WriteStringNoByteCountToFile(HANDLE file, const char* text);
