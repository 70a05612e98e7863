#pragma once
// Conversion between binary data and upper-case hexadecimal text, two
// characters per byte.
#include <cstddef>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class REPOOBJECTS_API CBinTextConverter {
 public:
  // Two characters per byte and a terminator, within the buffer's size
  // (bytes that do not fit are left out; the text is always terminated).
  static void ConvertToText(const BYTE* data, long count, char* text, std::size_t size);
  // count bytes from the text's pairs of digits, stopping at the end of the
  // text; a character other than 0-9 and A-F counts as -1. The number of
  // bytes written.
  static long ConvertToBin(BYTE* data, long count, const char* text);

 private:
  static int GetIndex(char c);
  static const char m_HexDigits[17];
};
