#pragma once
// The stored text of property values that the repository keeps as text:
// floats, doubles, points, rectangles and logical fonts in the portable
// stream form (one decimal line per number, the face name as a counted
// string; docs/stream_encoding.md). Floats and doubles carry enough digits
// to read back bit-exact.
//
// Reading never fails: a member the text does not give stays zero (0.0 for
// the numbers), and a face name is cut to 31 characters and a terminating
// zero, so the 32-byte field is never overrun.
#include <string>

#include "platform/core/wintypes.h"
#include "repobridge_export.h"

namespace pm::repobridge {

REPOBRIDGE_API std::string PortableText(float value);
REPOBRIDGE_API std::string PortableText(double value);
REPOBRIDGE_API std::string PortableText(const POINT& value);
REPOBRIDGE_API std::string PortableText(const RECT& value);
REPOBRIDGE_API std::string PortableText(const LOGFONT& value);

// The text is read up to its terminating zero; a null text reads as empty.
REPOBRIDGE_API float ParseFloatText(const char* text);
REPOBRIDGE_API double ParseDoubleText(const char* text);
REPOBRIDGE_API POINT ParsePointText(const char* text);
REPOBRIDGE_API RECT ParseRectText(const char* text);
REPOBRIDGE_API LOGFONT ParseFontText(const char* text);

}  // namespace pm::repobridge
