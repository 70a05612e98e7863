/*
 * Holds one value of varying kind in a variant: null, a single integer, string, identifier, binary
 * or time, or a vector of the first four. Typed reads go through Need, which hands out the payload
 * if the kind matches and otherwise logs a warning and throws a CFXException. Assignment replaces
 * kind and content together, while += appends and turns a null into a vector. AsString and the
 * bitmap methods convert between kinds and outside forms. The public methods open a level 5
 * tracer, which the failure helpers also use for their warning.
 */
#include "uikits/corefound/fxvalue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/resources.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxformat.h"
#include "uikits/corefound/fxtracer.h"

using pm::corefound::Bitmap;
using pm::corefound::Printf;
using Time = pm::corefound::Time;

namespace {

constexpr const char* kScope = "CommonFoundation\\CFXValue";

// Kind codes in the order of the payload's alternatives.
constexpr CFXValue::Datatypes_e kKinds[] = {
    CFXValue::dtNull,          CFXValue::dtInteger,      CFXValue::dtString,
    CFXValue::dtLongId,        CFXValue::dtBinary,       CFXValue::dtTime,
    CFXValue::dtIntegerVector, CFXValue::dtStringVector, CFXValue::dtLongIdVector,
    CFXValue::dtBinaryVector,
};

// The list separator of AsString, string 4 of corefound's table; loaded
// again while it is empty.
std::string& ListSeparator() {
  // Handed out by reference so that AsString can fill it and ForgetListSeparator can empty it.
  static std::string separator;
  return separator;
}

// The one way out for failed checks here: type 1 is a kind or content that does not fit, type 2 an
// index out of range. The exception is thrown whether or not the log takes the warning. Since it
// does not return, callers need no value after it.
[[noreturn]] void Fail(CFXTracer& tracer, int type, unsigned long line) {
  tracer.WriteWarning(kScope, line, CFXTracer::String(0).c_str());
  throw CFXException(kScope, type);
}

template <class T, class V>
const T& Need(const V& payload, CFXTracer& tracer, unsigned long line) {
  // There is no conversion between kinds. A null or a vector asked for a single integer fails as a
  // string would.
  const T* held = std::get_if<T>(&payload);
  if (!held) Fail(tracer, 1, line);
  return *held;
}

template <class T, class V>
T& NeedVector(V& payload, CFXTracer& tracer, unsigned long line) {
  // A null value becomes an empty vector of the kind appended to.
  if (std::holds_alternative<std::monostate>(payload)) payload.template emplace<T>();
  T* held = std::get_if<T>(&payload);
  // A single value is not promoted: appending 2 to the integer 1 fails, whereas appending it to a
  // null gives a vector holding 2.
  if (!held) Fail(tracer, 1, line);
  return *held;
}

template <class T>
const typename T::value_type& At(const T& vector, unsigned long index, CFXTracer& tracer,
                                 unsigned long line) {
  // Indexes start at 0, so a vector of three accepts 0 to 2. In an empty one every index fails.
  if (index >= vector.size()) Fail(tracer, 2, line);
  return vector[index];
}

std::string Text(LONG value) { return Printf("%d", static_cast<int>(value)); }
std::string Text(const std::string& value) { return value; }
// Prints the GUID bytes in stored order, so its little-endian parts look reversed: a Data1 of
// 0x01020304 starts the text with 04030201. The offset follows the colon in decimal.
std::string Text(const CFXLongId& id) {
  const unsigned char* b = id;
  // Puts the offset together from its four bytes: 01 02 00 00 gives 1 + 512 = 513. The top byte is
  // widened before the shift, because 128 or more shifted by 24 does not fit a 32-bit int.
  const unsigned long offset = static_cast<unsigned long>(b[16]) | (b[17] << 8) | (b[18] << 16) |
                               (static_cast<unsigned long>(b[19]) << 24);
  return Printf("%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x:%lu", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15], offset);
}
std::string Text(const CFXBinary& binary) {
  // An empty binary gives just the prefix.
  std::string out = "0x";
  const unsigned char* bytes = binary.Bytes();
  for (unsigned long i = 0; i < binary.Length(); ++i) out += Printf("%02x", bytes[i]);
  return out;
}
std::string Text(const Time& time) {
  const std::time_t t = static_cast<std::time_t>(time.seconds);
  const std::tm* tm = std::localtime(&t);
  char buffer[256] = "";
  // The layout follows the C locale setting of the process. A time that cannot be converted gives
  // an empty text.
  if (tm) std::strftime(buffer, sizeof buffer, "%c", tm);
  return buffer;
}
template <class T>
std::string Text(const std::vector<T>& values, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The separator goes between elements only, so a vector of one reads like the single value and
    // an empty vector gives an empty text.
    if (i) out += separator;
    out += Text(values[i]);
  }
  return out;
}

// The result is signed on purpose of the checks in ToCBitmap: FF FF FF FF becomes -1 and is
// refused there as a negative size.
std::int32_t GetLe32(const unsigned char* at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | (at[1] << 8) |
                                   (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24));
}
WORD GetLe16(const unsigned char* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

}  // namespace

namespace pm::corefound {
// The next AsString call that gets past its null check loads the separator anew.
void ForgetListSeparator() { ListSeparator().clear(); }
}  // namespace pm::corefound

// Declares a local named tracer, which the bodies below pass on to Need, At and Fail; a method
// that calls those has to start with it.
#define CFX_SCOPE CFXTracer tracer(kScope, 5)

CFXValue::CFXValue() { CFX_SCOPE; }
CFXValue::CFXValue(LONG value) : m_xPayload(value) { CFX_SCOPE; }
// A null pointer becomes an empty string, which is a string value and not a null one.
CFXValue::CFXValue(const char* text) : m_xPayload(std::string(text ? text : "")) { CFX_SCOPE; }
CFXValue::CFXValue(const CFXLongId& id) : m_xPayload(id) { CFX_SCOPE; }
CFXValue::CFXValue(const CFXBinary& binary) : m_xPayload(binary) { CFX_SCOPE; }
CFXValue::CFXValue(const pm::corefound::Time& time) : m_xPayload(time) { CFX_SCOPE; }
CFXValue::CFXValue(const std::vector<LONG>& values) : m_xPayload(values) { CFX_SCOPE; }
CFXValue::CFXValue(const std::vector<std::string>& values) : m_xPayload(values) { CFX_SCOPE; }
CFXValue::CFXValue(const std::vector<CFXLongId>& values) : m_xPayload(values) { CFX_SCOPE; }
CFXValue::CFXValue(const std::vector<CFXBinary>& values) : m_xPayload(values) { CFX_SCOPE; }
CFXValue::CFXValue(const CFXValue& other) : m_xPayload(other.m_xPayload) { CFX_SCOPE; }
CFXValue::~CFXValue() {
  CFX_SCOPE;
  // Releases the payload while the tracer still lives, so the work falls between the enter and
  // exit lines.
  Clean();
}

// The new payload is complete before the old one is dropped. An argument that refers into the held
// payload is therefore read in time, and a copy that throws leaves the value as it was.
#define CFX_ASSIGN(type, arg, make)         \
  CFXValue& CFXValue::operator=(type arg) { \
    CFX_SCOPE;                              \
    Payload fresh(make);                    \
    Clean();                                \
    m_xPayload = std::move(fresh);          \
    return *this;                           \
  }
CFX_ASSIGN(LONG, value, value)
CFX_ASSIGN(const char*, text, std::string(text ? text : ""))
CFX_ASSIGN(const CFXLongId&, id, id)
CFX_ASSIGN(const CFXBinary&, binary, binary)
CFX_ASSIGN(const pm::corefound::Time&, time, time)
CFX_ASSIGN(const std::vector<LONG>&, values, values)
CFX_ASSIGN(const std::vector<std::string>&, values, values)
CFX_ASSIGN(const std::vector<CFXLongId>&, values, values)
CFX_ASSIGN(const std::vector<CFXBinary>&, values, values)
#undef CFX_ASSIGN

CFXValue& CFXValue::operator=(const CFXValue& other) {
  CFX_SCOPE;
  if (this == &other) return *this;
  Payload fresh(other.m_xPayload);  // copied first: other may hold part of this value
  Clean();
  m_xPayload = std::move(fresh);
  return *this;
}

// Opens no tracer, and leaves the value as dtNull.
void CFXValue::Clean() { m_xPayload.emplace<std::monostate>(); }

CFXValue::Datatypes_e CFXValue::Datatype() const {
  CFX_SCOPE;
  // Valid only while kKinds and the variant list the kinds in the same order; a new kind must take
  // the same position in both.
  return kKinds[m_xPayload.index()];
}

bool CFXValue::IsNull() const {
  CFX_SCOPE;
  return std::holds_alternative<std::monostate>(m_xPayload);
}

unsigned long CFXValue::Count() const {
  CFX_SCOPE;
  // Counts values and not bytes: a string or a binary of whatever length is 1, a vector is its
  // size, so an empty vector gives 0 just as a null does.
  return std::visit(
      [](const auto& v) -> unsigned long {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return 0;
        else if constexpr (std::is_same_v<T, std::vector<LONG>> ||
                           std::is_same_v<T, std::vector<std::string>> ||
                           std::is_same_v<T, std::vector<CFXLongId>> ||
                           std::is_same_v<T, std::vector<CFXBinary>>)
          return static_cast<unsigned long>(v.size());
        else
          return 1;
      },
      m_xPayload);
}

LONG CFXValue::Integer() const {
  CFX_SCOPE;
  return Need<LONG>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetInteger(LONG& value) const {
  CFX_SCOPE;
  // If the kind is wrong the exception leaves before the assignment, so the caller's variable
  // keeps its content.
  value = Need<LONG>(m_xPayload, tracer, __LINE__);
}
std::string CFXValue::String() const {
  CFX_SCOPE;
  return Need<std::string>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetString(std::string& text) const {
  CFX_SCOPE;
  text = Need<std::string>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetString(char* text) const {
  CFX_SCOPE;
  const std::string& held = Need<std::string>(m_xPayload, tracer, __LINE__);
  // The size is not checked against the target: the caller must provide room for the string's
  // length plus one for the terminator.
  std::memcpy(text, held.c_str(), held.size() + 1);
}
CFXLongId CFXValue::LongId() const {
  CFX_SCOPE;
  return Need<CFXLongId>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetLongId(CFXLongId& id) const {
  CFX_SCOPE;
  id = Need<CFXLongId>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetLongId(unsigned char* value) const {
  CFX_SCOPE;
  Need<CFXLongId>(m_xPayload, tracer, __LINE__).GetValue(value);
}
void CFXValue::ToStringLongId(std::string& text) const {
  CFX_SCOPE;
  // Gives 40 plain digits with the offset in hexadecimal at the end, unlike AsString, which adds
  // dashes and a decimal offset.
  char buffer[CFXLongId::kTextSize];
  Need<CFXLongId>(m_xPayload, tracer, __LINE__).AsString(buffer);
  text = buffer;
}
CFXBinary CFXValue::Binary() const {
  CFX_SCOPE;
  return Need<CFXBinary>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetBinary(CFXBinary& binary) const {
  CFX_SCOPE;
  binary = Need<CFXBinary>(m_xPayload, tracer, __LINE__);
}
unsigned long CFXValue::BinaryLength() const {
  CFX_SCOPE;
  return Need<CFXBinary>(m_xPayload, tracer, __LINE__).Length();
}
const unsigned char* CFXValue::BinaryData() const {
  CFX_SCOPE;
  // The pointer comes from the held binary and not from a copy, so it should not be kept beyond a
  // change of this value.
  return Need<CFXBinary>(m_xPayload, tracer, __LINE__).Bytes();
}
Time CFXValue::Time() const {
  CFX_SCOPE;
  return Need<pm::corefound::Time>(m_xPayload, tracer, __LINE__);
}
void CFXValue::GetTime(pm::corefound::Time& time) const {
  CFX_SCOPE;
  time = Need<pm::corefound::Time>(m_xPayload, tracer, __LINE__);
}

LONG CFXValue::IntegerAt(unsigned long index) const {
  CFX_SCOPE;
  // The kind is checked before the index, so a wrong kind gives type 1 even when the index is out
  // of range as well.
  return At(Need<std::vector<LONG>>(m_xPayload, tracer, __LINE__), index, tracer, __LINE__);
}
std::string CFXValue::StringAt(unsigned long index) const {
  CFX_SCOPE;
  return At(Need<std::vector<std::string>>(m_xPayload, tracer, __LINE__), index, tracer, __LINE__);
}
CFXLongId CFXValue::LongIdAt(unsigned long index) const {
  CFX_SCOPE;
  return At(Need<std::vector<CFXLongId>>(m_xPayload, tracer, __LINE__), index, tracer, __LINE__);
}
CFXBinary CFXValue::BinaryAt(unsigned long index) const {
  CFX_SCOPE;
  return At(Need<std::vector<CFXBinary>>(m_xPayload, tracer, __LINE__), index, tracer, __LINE__);
}

// Copies into the target unless the target is the stored vector itself.
#define CFX_GET_VECTOR(name, type)                                            \
  void CFXValue::name(std::vector<type>& values) const {                      \
    CFX_SCOPE;                                                                \
    const auto& held = Need<std::vector<type>>(m_xPayload, tracer, __LINE__); \
    if (&held != &values) values = held;                                      \
  }
CFX_GET_VECTOR(GetIntegerVector, LONG)
CFX_GET_VECTOR(GetStringVector, std::string)
CFX_GET_VECTOR(GetLongIdVector, CFXLongId)
CFX_GET_VECTOR(GetBinaryVector, CFXBinary)
#undef CFX_GET_VECTOR

bool CFXValue::HasValue(LONG value) const {
  CFX_SCOPE;
  // A single value is compared and a vector searched from the front. Other kinds, null included,
  // throw instead of answering false.
  if (const auto* v = std::get_if<LONG>(&m_xPayload)) return *v == value;
  if (const auto* v = std::get_if<std::vector<LONG>>(&m_xPayload))
    return std::find(v->begin(), v->end(), value) != v->end();
  Fail(tracer, 1, __LINE__);
}

bool CFXValue::HasValue(const std::string& text) const {
  CFX_SCOPE;
  if (const auto* v = std::get_if<std::string>(&m_xPayload)) return *v == text;
  if (const auto* v = std::get_if<std::vector<std::string>>(&m_xPayload))
    return std::find(v->begin(), v->end(), text) != v->end();
  Fail(tracer, 1, __LINE__);
}

bool CFXValue::HasValue(const CFXLongId& id) const {
  CFX_SCOPE;
  if (const auto* v = std::get_if<CFXLongId>(&m_xPayload)) return *v == id;
  if (const auto* v = std::get_if<std::vector<CFXLongId>>(&m_xPayload))
    return std::find(v->begin(), v->end(), id) != v->end();
  Fail(tracer, 1, __LINE__);
}

std::string CFXValue::AsString(bool nullAsEmpty) const {
  CFX_SCOPE;
  const bool is_null = std::holds_alternative<std::monostate>(m_xPayload);
  // A null wanted as empty returns before the separator is looked up, so it needs no resources.
  if (nullAsEmpty && is_null) return {};
  std::string& separator = ListSeparator();
  // Loaded once and kept. If loading fails the string stays empty, the elements are joined without
  // a separator, and the next call tries again.
  if (separator.empty()) {
    // Has to exist before AfxGetResourceHandle is asked, so that the string is looked up in
    // corefound's own resources.
    CFXResourceSelector selector(&CFXSelectCoreFoundResources);
    char buffer[64];
    if (LoadString(AfxGetResourceHandle(), 4, buffer, sizeof buffer) > 0) separator = buffer;
  }
  if (is_null) Fail(tracer, 1, __LINE__);
  // The visitor must compile for each alternative, hence the null branch, although a null has
  // already left the method above.
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<T, std::vector<LONG>> ||
                           std::is_same_v<T, std::vector<std::string>> ||
                           std::is_same_v<T, std::vector<CFXLongId>> ||
                           std::is_same_v<T, std::vector<CFXBinary>>)
          return Text(v, separator);
        else
          return Text(v);
      },
      m_xPayload);
}

CFXValue& CFXValue::operator+=(LONG value) {
  CFX_SCOPE;
  // Starting from a null, adding 5 and then 7 gives an integer vector of 5 and 7; further calls
  // extend the same vector.
  NeedVector<std::vector<LONG>>(m_xPayload, tracer, __LINE__).push_back(value);
  return *this;
}
CFXValue& CFXValue::operator+=(const char* text) {
  CFX_SCOPE;
  // A null pointer is appended as an empty string, so Count still rises by one.
  NeedVector<std::vector<std::string>>(m_xPayload, tracer, __LINE__)
      .push_back(std::string(text ? text : ""));
  return *this;
}
CFXValue& CFXValue::operator+=(const CFXLongId& id) {
  CFX_SCOPE;
  NeedVector<std::vector<CFXLongId>>(m_xPayload, tracer, __LINE__).push_back(id);
  return *this;
}
CFXValue& CFXValue::operator+=(const CFXBinary& binary) {
  CFX_SCOPE;
  NeedVector<std::vector<CFXBinary>>(m_xPayload, tracer, __LINE__).push_back(binary);
  return *this;
}

bool CFXValue::operator==(const CFXValue& other) const {
  CFX_SCOPE;
  // Same kind and equal payloads; every element type compares by value
  // (long identifiers by their 20 value bytes, binaries byte for byte).
  return m_xPayload == other.m_xPayload;
}

bool CFXValue::operator!=(const CFXValue& other) const {
  CFX_SCOPE;
  return !(*this == other);
}

bool CFXValue::operator==(const CFXLongId& id) const {
  CFX_SCOPE;
  const auto* held = std::get_if<CFXLongId>(&m_xPayload);
  // Another kind simply compares unequal here, where HasValue would throw.
  return held && *held == id;
}

void CFXValue::SetNull() {
  CFX_SCOPE;
  Clean();
}

void CFXValue::SetNullIfEmpty() {
  CFX_SCOPE;
  // Applies to an empty string alone; an empty vector or binary keeps its kind.
  if (const auto* v = std::get_if<std::string>(&m_xPayload); v && v->empty()) Clean();
}

void CFXValue::FromCBitmap(const Bitmap& bitmap) {
  CFX_SCOPE;
  // Converted into a local first, so if that throws the old value is still in place.
  CFXBinary binary;
  binary.FromCBitmap(bitmap);
  Clean();
  m_xPayload = std::move(binary);
}

void CFXValue::ToCBitmap(Bitmap& bitmap) const {
  CFX_SCOPE;
  const CFXBinary& binary = Need<CFXBinary>(m_xPayload, tracer, __LINE__);
  // A binary too short for the description is not a bitmap.
  if (binary.Length() < pm::corefound::kBitmapHeaderSize) Fail(tracer, 1, __LINE__);
  const unsigned char* bytes = binary.Bytes();
  // Filled and checked aside, so the caller's bitmap changes only once everything has passed.
  Bitmap made;
  // The description is read byte by byte at fixed offsets: four 32-bit numbers from 0 and two
  // 16-bit ones from 16. This needs neither alignment nor a matching struct layout.
  made.bmType = GetLe32(bytes);
  made.bmWidth = GetLe32(bytes + 4);
  made.bmHeight = GetLe32(bytes + 8);
  made.bmWidthBytes = GetLe32(bytes + 12);
  made.bmPlanes = GetLe16(bytes + 16);
  made.bmBitsPixel = GetLe16(bytes + 18);
  // The stored bits pointer (bytes 20 to 23) is stale and never followed.
  // A description no bitmap can have (negative sizes, no planes, a scan line
  // shorter than its pixels) is refused as the platform refuses to create it.
  const long long row_bits = static_cast<long long>(made.bmWidth) * made.bmBitsPixel;
  // Worked out in 64 bits so that large sizes cannot overflow. Ten pixels of 24 bits need 240
  // bits, so a scan line of 30 bytes passes and one of 28 is refused.
  if (made.bmType != 0 || made.bmWidth < 0 || made.bmHeight < 0 || made.bmWidthBytes < 0 ||
      made.bmPlanes == 0 || made.bmBitsPixel == 0 || made.bmBitsPixel > 32 ||
      static_cast<long long>(made.bmWidthBytes) * 8 < row_bits)
    Fail(tracer, 1, __LINE__);
  // The pixel bits fill the bitmap at most, as setting a bitmap's bits does.
  const unsigned long long capacity = static_cast<unsigned long long>(made.bmWidthBytes) *
                                      static_cast<unsigned long long>(made.bmHeight) *
                                      made.bmPlanes;
  // Cannot go below zero, because shorter binaries were refused at the start.
  const unsigned long long given = binary.Length() - pm::corefound::kBitmapHeaderSize;
  // Surplus bytes are dropped and missing ones are not filled in. With 32 bytes a line, 2 lines
  // and 1 plane the capacity is 64: of 100 given bytes 64 are taken, of 40 all 40.
  const std::size_t n = static_cast<std::size_t>(std::min(capacity, given));
  made.bits.assign(bytes + pm::corefound::kBitmapHeaderSize,
                   bytes + pm::corefound::kBitmapHeaderSize + n);
  bitmap = std::move(made);
}
