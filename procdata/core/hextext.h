#pragma once
// Bytes as hexadecimal text and back, as the role dictionary stores its
// pictures: two lower-case digits per byte, high half first.
#include "procdata_export.h"

// Writes 2n digits and a terminator to out (room for 2n + 1 characters).
PROCDATA_API void ConvertByteArrayToString(const unsigned char* bytes, int n, char* out);

// Reads n bytes from 2n digits of text into out (room for n). A character
// below ':' gives its value minus '0', any other its code minus 87, so 'a'
// to 'f' give 10 to 15; nothing else is checked. Conversion stops where the
// text ends early, and the bytes not reached are set to 0: answers the
// number of bytes read from the text (n unless it was short).
PROCDATA_API int ConvertStringToByteArray(const char* text, int n, unsigned char* out);
