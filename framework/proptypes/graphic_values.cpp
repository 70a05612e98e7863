/*
 * Writes points, rectangles and logical fonts to GVStream and RWvostream, reads them back from
 * GVStream and RWvistream, and prints them as text to std::ostream. Integer fields travel as long
 * and byte fields as unsigned long, and each reader takes the fields in the order its writer puts
 * them out, so the two must change together. Both kinds of font stream share the same helpers for
 * the numbers and differ only in the string class that carries the face name, which comes last.
 * Comparisons for rectangles and fonts and the property template instantiations for the three
 * types complete it.
 */
#include "framework/proptypes/graphic_values.h"

#include <array>
#include <cstring>

#include "platform/core/rwstreams.h"
#include "platform/core/rwstring.h"

namespace {

// Leaves one place in the field for the terminating null.
constexpr std::size_t kMaxFaceName = LF_FACESIZE - 1;

// The face name's text, never past the field even when unterminated.
std::string FaceName(const LOGFONT& font) {
  return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

void SetFaceName(LOGFONT& font, const char* text, std::size_t length) {
  if (length > kMaxFaceName) length = kMaxFaceName;
  // Clearing the whole field first supplies the terminator and removes the rest of a longer
  // earlier name. A name over the limit is cut to its first characters, not refused.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::memcpy(font.lfFaceName, text, length);
}

// The five 32-bit fields and the eight byte fields, in stream order.
template <class Font>
auto Longs(Font& font) {
  // Font may be const or not, so the same list gives read-only pointers to the writers and
  // writable ones to the readers. Reordering it changes the stream format and makes data already
  // written unreadable.
  return std::array{&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation,
                    &font.lfWeight};
}
template <class Font>
auto Bytes(Font& font) {
  return std::array{&font.lfItalic,  &font.lfUnderline,     &font.lfStrikeOut,
                    &font.lfCharSet, &font.lfOutPrecision,  &font.lfClipPrecision,
                    &font.lfQuality, &font.lfPitchAndFamily};
}

// A signed long read into a 32-bit field; what the stream delivers is kept.
template <class Stream>
void ReadLong(Stream& stream, LONG& field) {
  // Starts from the field's present value, so a read that leaves the variable alone also leaves
  // the field as it was.
  long value = field;
  stream >> value;
  field = static_cast<LONG>(value);
}

template <class Stream>
void ReadByte(Stream& stream, BYTE& field) {
  unsigned long value = field;
  stream >> value;
  // Only the low eight bits are kept: 300 from the stream becomes 44.
  field = static_cast<BYTE>(value & 0xFF);
}

template <class Stream>
void WriteFontNumbers(Stream& stream, const LOGFONT& font) {
  for (const LONG* field : Longs(font)) stream << static_cast<long>(*field);
  // Widened to match ReadByte, which reads an unsigned long. Without the cast a byte could be
  // taken as a character.
  for (const BYTE* field : Bytes(font)) stream << static_cast<unsigned long>(*field);
}

template <class Stream>
void ReadFontNumbers(Stream& stream, LOGFONT& font) {
  for (LONG* field : Longs(font)) ReadLong(stream, *field);
  for (BYTE* field : Bytes(font)) ReadByte(stream, *field);
}

}  // namespace

// --- points ---------------------------------------------------------------------

GVStream& operator<<(GVStream& stream, POINT point) {
  stream << static_cast<long>(point.x) << static_cast<long>(point.y);
  return stream;
}

GVStream& operator>>(GVStream& stream, POINT& point) {
  ReadLong(stream, point.x);
  ReadLong(stream, point.y);
  return stream;
}

RWvostream& operator<<(RWvostream& stream, const POINT& point) {
  return stream << static_cast<long>(point.x) << static_cast<long>(point.y);
}

RWvistream& operator>>(RWvistream& stream, POINT& point) {
  ReadLong(stream, point.x);
  ReadLong(stream, point.y);
  return stream;
}

std::ostream& operator<<(std::ostream& stream, const POINT& point) {
  return stream << point.x << point.y;
}

// --- rectangles -----------------------------------------------------------------

GVStream& operator<<(GVStream& stream, const RECT& rect) {
  stream << static_cast<long>(rect.left) << static_cast<long>(rect.top)
         << static_cast<long>(rect.right) << static_cast<long>(rect.bottom);
  return stream;
}

GVStream& operator>>(GVStream& stream, RECT& rect) {
  for (LONG* field : {&rect.left, &rect.top, &rect.right, &rect.bottom}) ReadLong(stream, *field);
  return stream;
}

RWvostream& operator<<(RWvostream& stream, const RECT& rect) {
  return stream << static_cast<long>(rect.left) << static_cast<long>(rect.top)
                << static_cast<long>(rect.right) << static_cast<long>(rect.bottom);
}

RWvistream& operator>>(RWvistream& stream, RECT& rect) {
  for (LONG* field : {&rect.left, &rect.top, &rect.right, &rect.bottom}) ReadLong(stream, *field);
  return stream;
}

std::ostream& operator<<(std::ostream& stream, const RECT& rect) {
  return stream << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool operator!=(const RECT& a, const RECT& b) { return !(a == b); }

// --- logical fonts --------------------------------------------------------------

GVStream& operator<<(GVStream& stream, const LOGFONT& font) {
  WriteFontNumbers(stream, font);
  stream << KWTString(FaceName(font).c_str());
  return stream;
}

GVStream& operator>>(GVStream& stream, LOGFONT& font) {
  ReadFontNumbers(stream, font);
  KWTString face;
  stream >> face;
  // The length comes from the string itself, and SetFaceName cuts it to the field's size.
  SetFaceName(font, face.data(), face.length());
  return stream;
}

RWvostream& operator<<(RWvostream& stream, const LOGFONT& font) {
  WriteFontNumbers(stream, font);
  RWCString(FaceName(font).c_str()).saveOn(stream);
  return stream;
}

RWvistream& operator>>(RWvistream& stream, LOGFONT& font) {
  ReadFontNumbers(stream, font);
  RWCString face;
  face.restoreFrom(stream);
  SetFaceName(font, face.data(), face.length());
  return stream;
}

std::ostream& operator<<(std::ostream& stream, const LOGFONT& font) {
  for (const LONG* field : Longs(font)) stream << *field << ' ';
  // BYTE is a character type, so without the cast 65 would print as the letter A.
  for (const BYTE* field : Bytes(font)) stream << static_cast<unsigned>(*field) << ' ';
  return stream << FaceName(font);
}

bool operator==(const LOGFONT& a, const LOGFONT& b) {
  // The limits 5 and 8 are the sizes of the arrays from Longs and Bytes. A field added there is
  // left out of the comparison until the limit is raised too.
  for (std::size_t i = 0; i < 5; ++i)
    if (*Longs(a)[i] != *Longs(b)[i]) return false;
  for (std::size_t i = 0; i < 8; ++i)
    if (*Bytes(a)[i] != *Bytes(b)[i]) return false;
  // Compares the names up to the null only, so leftover bytes behind it do not make two equal
  // fonts differ, as a comparison of the raw memory would.
  return FaceName(a) == FaceName(b);
}

bool operator!=(const LOGFONT& a, const LOGFONT& b) { return !(a == b); }

// Explicit instantiation generates the members of these templates here. POINT gets the GVV
// templates and their iterators as well, while LOGFONT and RECT get only the three GVS ones.
template class GVSPropertyT<POINT>;
template class GVSPropertyRawAccessorT<POINT>;
template class GVSPropertyAccessorT<POINT>;
template class GVVPropertyT<POINT>;
template class GVVPropertyRawAccessorT<POINT>;
template class GVVPropertyAccessorT<POINT>;
template class GViVPropertyIterT<POINT>;
template class GVVPropertyIterT<POINT>;
template class GVSPropertyT<LOGFONT>;
template class GVSPropertyRawAccessorT<LOGFONT>;
template class GVSPropertyAccessorT<LOGFONT>;
template class GVSPropertyT<RECT>;
template class GVSPropertyRawAccessorT<RECT>;
template class GVSPropertyAccessorT<RECT>;
