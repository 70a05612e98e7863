/*
 * Reads and writes numbers and counted strings over a std::streambuf in two formats: decimal text
 * with a newline after each value, and little-endian binary of fixed width. Neither format stores
 * type tags, so a reader must ask for the same types in the same order as they were written.
 * Errors gather in st_, which the readers and writers test before they touch the buffer, so a
 * chain of operators can be checked once at its end. Both formats hold long and unsigned long in
 * 32 bits, whatever their size in memory.
 */
#include "platform/core/rwstreams.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

RWvios::~RWvios() = default;

namespace {

using pm::platform::StreamFormatterState;

constexpr auto kEof = std::ios_base::eofbit;
constexpr auto kFail = std::ios_base::failbit;
constexpr auto kBad = std::ios_base::badbit;

// Longest text of one number: 17 significant digits of a double with sign,
// point and exponent fit well within this.
constexpr std::size_t kMaxToken = 40;
// A string's bytes arrive in blocks of this size, so a damaged count can
// make the reader hold no more than what the stream really has.
constexpr std::size_t kStringBlock = 64 * 1024;

// Guards the writers: where long has 64 bits, a value such as 2147483648 must be refused rather
// than cut to its low 32 bits.
bool FitsLong(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

// Reads count bytes into out, block by block; a short read empties out.
bool ReadCounted(StreamFormatterState& st, std::uint64_t count, std::string& out) {
  // The caller must have checked st for errors, since the buffer is used here without a null test.
  // A count of 0 reads nothing and succeeds.
  out.clear();
  std::streambuf* buf = st.Buffer();
  while (count > 0) {
    std::size_t block = count < kStringBlock ? static_cast<std::size_t>(count) : kStringBlock;
    std::size_t had = out.size();
    out.resize(had + block);
    // A count of 70000 takes two rounds, 65536 bytes and then 4464. If the stream ends early, the
    // partial text is dropped and its memory released, so a caller cannot mistake it for a whole
    // string.
    std::streamsize got = buf->sgetn(out.data() + had, static_cast<std::streamsize>(block));
    if (got != static_cast<std::streamsize>(block)) {
      out.clear();
      out.shrink_to_fit();
      st.AddState(kEof | kFail);
      return false;
    }
    count -= block;
  }
  return true;
}

// Returning early for n == 0 lets callers pass a null pointer with an empty string. When sputn
// takes fewer than n bytes, those already taken stay in the output.
bool WriteAll(StreamFormatterState& st, const char* bytes, std::size_t n) {
  if (n == 0) return true;
  if (st.Buffer()->sputn(bytes, static_cast<std::streamsize>(n)) !=
      static_cast<std::streamsize>(n)) {
    st.AddState(kBad | kFail);
    return false;
  }
  return true;
}

void Flush(StreamFormatterState& st) {
  // Runs whatever the error state is, so the null test is needed here: a stream built on a null
  // buffer can still be flushed.
  if (st.Buffer() != nullptr && st.Buffer()->pubsync() == -1) st.AddState(kBad);
}

}  // namespace

// ---------------------------------------------------------------- portable

RWpistream::RWpistream(std::streambuf* buffer) : st_(buffer) {
  if (buffer == nullptr) st_.AddState(kBad);
}

// Collects characters up to the delimiter, which is consumed but not stored. A false return means
// that failbit has been set, so callers just return.
bool RWpistream::ReadToken(std::string& token, char end) {
  token.clear();
  std::streambuf* buf = st_.Buffer();
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Text that ends without a delimiter still counts as a token: a final "42" with no newline
      // sets eofbit alone and is parsed. Only an empty token at the end is a failure.
      st_.AddState(token.empty() ? (kEof | kFail) : kEof);
      return !token.empty();
    }
    if (static_cast<char>(c) == end) {
      if (token.empty()) st_.AddState(kFail);
      return !token.empty();
    }
    // Stops input with no delimiter from growing the token without limit; 40 characters pass and
    // the 41st fails.
    if (token.size() >= kMaxToken) {
      st_.AddState(kFail);
      return false;
    }
    token.push_back(static_cast<char>(c));
  }
}

template <class T>
RWvistream& RWpistream::ReadInteger(T& v) {
  if (!st_.Ok()) return *this;
  std::string token;
  if (!ReadToken(token, '\n')) return *this;
  // Every integer type is parsed as 64-bit signed and then range-checked, so "-1" for an unsigned
  // type and "256" for unsigned char fail instead of wrapping.
  std::int64_t n = 0;
  const char* first = token.data();
  const char* last = first + token.size();
  auto [end, ec] = std::from_chars(first, last, n);
  // The stored range of long and unsigned long is 32 bits.
  std::int64_t lo = std::numeric_limits<T>::min();
  // For a 64-bit unsigned long this cast yields -1, so the branch below must replace hi before it
  // is used.
  std::int64_t hi = static_cast<std::int64_t>(std::numeric_limits<T>::max());
  if constexpr (sizeof(T) > 4) {
    lo = std::is_signed_v<T> ? std::numeric_limits<std::int32_t>::min() : 0;
    hi = std::is_signed_v<T> ? std::numeric_limits<std::int32_t>::max()
                             : std::numeric_limits<std::uint32_t>::max();
  }
  // The end != last test rejects trailing characters, such as the "\r" of a line ending in "\r\n".
  // On failure v keeps its old value.
  if (ec != std::errc() || end != last || n < lo || n > hi) {
    st_.AddState(kFail);
    return *this;
  }
  v = static_cast<T>(n);
  return *this;
}

template <class T>
RWvistream& RWpistream::ReadFloating(T& v) {
  if (!st_.Ok()) return *this;
  std::string token;
  if (!ReadToken(token, '\n')) return *this;
  T n{};
  const char* first = token.data();
  const char* last = first + token.size();
  auto [end, ec] = std::from_chars(first, last, n);
  // from_chars ignores the locale, so the decimal point is a dot everywhere. As with integers, the
  // whole token must be used up.
  if (ec != std::errc() || end != last) {
    st_.AddState(kFail);
    return *this;
  }
  v = n;
  return *this;
}

RWvistream& RWpistream::operator>>(char& v) {
  // Goes through signed char because the writer does: the byte 0xE9 is stored as "-23", which
  // would be out of range on platforms where plain char is unsigned.
  signed char c = 0;
  ReadInteger(c);
  if (!fail()) v = static_cast<char>(c);
  return *this;
}
RWvistream& RWpistream::operator>>(unsigned char& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(short& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(unsigned short& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(int& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(unsigned int& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(long& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(unsigned long& v) { return ReadInteger(v); }
RWvistream& RWpistream::operator>>(float& v) { return ReadFloating(v); }
RWvistream& RWpistream::operator>>(double& v) { return ReadFloating(v); }

// Reads the form "5 hello\n". The count decides where the text ends, so the string itself may hold
// blanks, newlines and zero bytes.
RWvistream& RWpistream::getString(std::string& out) {
  out.clear();
  if (!st_.Ok()) return *this;
  std::string token;
  if (!ReadToken(token, ' ')) return *this;
  std::uint32_t count = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), count);
  if (ec != std::errc() || end != token.data() + token.size()) {
    st_.AddState(kFail);
    return *this;
  }
  if (!ReadCounted(st_, count, out)) return *this;
  // The closing newline confirms that the count matched the text. For "4 hello\n" the byte found
  // here is 'o', so the string is discarded and the stream fails.
  if (st_.Buffer()->sbumpc() != '\n') {
    out.clear();
    st_.AddState(kFail);
  }
  return *this;
}

RWpostream::RWpostream(std::streambuf* buffer) : st_(buffer) {
  if (buffer == nullptr) st_.AddState(kBad);
}

RWvostream& RWpostream::WriteText(const char* text, std::size_t n) {
  // The newline goes out only after the whole text has, and callers must have tested st_ first.
  if (WriteAll(st_, text, n)) WriteAll(st_, "\n", 1);
  return *this;
}

RWvostream& RWpostream::WriteSigned(std::int64_t v) {
  if (!st_.Ok()) return *this;
  // Refuses what ReadInteger would reject, before any byte is written.
  if (!FitsLong(v)) {
    st_.AddState(kFail);
    return *this;
  }
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return WriteText(text, static_cast<std::size_t>(end - text));
}

RWvostream& RWpostream::WriteUnsigned(std::uint64_t v) {
  if (!st_.Ok()) return *this;
  if (v > std::numeric_limits<std::uint32_t>::max()) {
    st_.AddState(kFail);
    return *this;
  }
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return WriteText(text, static_cast<std::size_t>(end - text));
}

RWvostream& RWpostream::operator<<(char v) { return WriteSigned(static_cast<signed char>(v)); }
RWvostream& RWpostream::operator<<(unsigned char v) { return WriteUnsigned(v); }
RWvostream& RWpostream::operator<<(short v) { return WriteSigned(v); }
RWvostream& RWpostream::operator<<(unsigned short v) { return WriteUnsigned(v); }
RWvostream& RWpostream::operator<<(int v) { return WriteSigned(v); }
RWvostream& RWpostream::operator<<(unsigned int v) { return WriteUnsigned(v); }
RWvostream& RWpostream::operator<<(long v) { return WriteSigned(v); }
RWvostream& RWpostream::operator<<(unsigned long v) { return WriteUnsigned(v); }

RWvostream& RWpostream::operator<<(float v) {
  if (!st_.Ok()) return *this;
  char text[kMaxToken];
  // Nine significant digits are enough for any finite float to read back as the same value; 0.1f
  // is written as 0.100000001.
  auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 9);
  return WriteText(text, static_cast<std::size_t>(end - text));
}

RWvostream& RWpostream::operator<<(double v) {
  if (!st_.Ok()) return *this;
  char text[kMaxToken];
  // A double needs 17 digits for the same round trip, so 0.1 becomes 0.10000000000000001.
  auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return WriteText(text, static_cast<std::size_t>(end - text));
}

RWvostream& RWpostream::operator<<(const char* text) {
  // A null pointer is written as an empty string, "0 \n" in this format, and reads back as empty
  // rather than null.
  return putString(text, text != nullptr ? std::strlen(text) : 0);
}

RWvostream& RWpostream::putString(const char* bytes, std::size_t n) {
  if (!st_.Ok()) return *this;
  // getString parses the count into 32 bits, so a longer string could not be read back.
  if (n > std::numeric_limits<std::uint32_t>::max()) {
    st_.AddState(kFail);
    return *this;
  }
  // The count, then a blank: room for every 64-bit count and the blank.
  char count[24];
  auto [end, ec] = std::to_chars(count, count + sizeof count - 1, n);
  if (ec != std::errc()) {
    st_.AddState(kFail);
    return *this;
  }
  *end++ = ' ';
  if (WriteAll(st_, count, static_cast<std::size_t>(end - count)) && WriteAll(st_, bytes, n))
    WriteAll(st_, "\n", 1);
  return *this;
}

RWvostream& RWpostream::flush() {
  Flush(st_);
  return *this;
}

// ------------------------------------------------------------------ binary

RWbistream::RWbistream(std::streambuf* buffer) : st_(buffer) {
  if (buffer == nullptr) st_.AddState(kBad);
}

// Fetches n bytes, at most 8, lowest byte first. v is assigned only after a full read, so callers
// keep their old value on failure.
bool RWbistream::ReadLittle(std::uint64_t& v, int n) {
  if (!st_.Ok()) return false;
  unsigned char bytes[8];
  if (st_.Buffer()->sgetn(reinterpret_cast<char*>(bytes), n) != n) {
    st_.AddState(kEof | kFail);
    return false;
  }
  v = 0;
  // Starts at the highest byte: for 34 12 the loop makes 0x12 and then 0x1234.
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[i];
  return true;
}

namespace {

// The value of the n low bytes of raw read as a signed or unsigned T.
template <class T>
T FromRaw(std::uint64_t raw, int n) {
  if constexpr (std::is_signed_v<T>) {
    // Moves the value's sign bit to bit 63, and the signed shift back copies it downwards. For a
    // short, raw 0xFFFE is shifted by 48 each way and gives -2.
    int shift = 64 - 8 * n;
    return static_cast<T>(static_cast<std::int64_t>(raw << shift) >> shift);
  } else {
    return static_cast<T>(raw);
  }
}

}  // namespace

// Width is the size in the stream, not sizeof(Type): long takes 4 bytes even where it has 8 in
// memory, and FromRaw extends the sign.
#define PM_RW_BINARY_READ(Type, Width)                         \
  RWvistream& RWbistream::operator>>(Type& v) {                \
    std::uint64_t raw = 0;                                     \
    if (ReadLittle(raw, Width)) v = FromRaw<Type>(raw, Width); \
    return *this;                                              \
  }
PM_RW_BINARY_READ(unsigned char, 1)
PM_RW_BINARY_READ(short, 2)
PM_RW_BINARY_READ(unsigned short, 2)
PM_RW_BINARY_READ(int, 4)
PM_RW_BINARY_READ(unsigned int, 4)
PM_RW_BINARY_READ(long, 4)
PM_RW_BINARY_READ(unsigned long, 4)
#undef PM_RW_BINARY_READ

RWvistream& RWbistream::operator>>(char& v) {
  std::uint64_t raw = 0;
  if (ReadLittle(raw, 1)) v = static_cast<char>(raw);
  return *this;
}

RWvistream& RWbistream::operator>>(float& v) {
  std::uint64_t raw = 0;
  if (ReadLittle(raw, 4)) {
    // The bytes are the float's bit pattern, so they are copied and not converted as a number.
    std::uint32_t bits = static_cast<std::uint32_t>(raw);
    std::memcpy(&v, &bits, 4);
  }
  return *this;
}

RWvistream& RWbistream::operator>>(double& v) {
  std::uint64_t raw = 0;
  if (ReadLittle(raw, 8)) std::memcpy(&v, &raw, 8);
  return *this;
}

RWvistream& RWbistream::getString(std::string& out) {
  out.clear();
  std::uint64_t count = 0;
  // There is no closing byte to check, unlike the text format; the next value starts right after
  // the counted bytes.
  if (ReadLittle(count, 4)) ReadCounted(st_, count, out);
  return *this;
}

RWbostream::RWbostream(std::streambuf* buffer) : st_(buffer) {
  if (buffer == nullptr) st_.AddState(kBad);
}

RWvostream& RWbostream::WriteLittle(std::uint64_t v, int n) {
  if (!st_.Ok()) return *this;
  char bytes[8];
  // Puts out the low byte first whatever the machine's byte order, so 0x1234 with n = 2 becomes 34
  // 12.
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  WriteAll(st_, bytes, static_cast<std::size_t>(n));
  return *this;
}

RWvostream& RWbostream::operator<<(char v) { return WriteLittle(static_cast<unsigned char>(v), 1); }
RWvostream& RWbostream::operator<<(unsigned char v) { return WriteLittle(v, 1); }
RWvostream& RWbostream::operator<<(short v) {
  // -2 turns into 0xFFFE and is stored as FE FF, which FromRaw widens back to -2.
  return WriteLittle(static_cast<std::uint16_t>(v), 2);
}
RWvostream& RWbostream::operator<<(unsigned short v) { return WriteLittle(v, 2); }
RWvostream& RWbostream::operator<<(int v) { return WriteLittle(static_cast<std::uint32_t>(v), 4); }
RWvostream& RWbostream::operator<<(unsigned int v) { return WriteLittle(v, 4); }

RWvostream& RWbostream::operator<<(long v) {
  // Only 4 bytes are stored, so a value outside the 32-bit range sets failbit and writes nothing.
  if (!FitsLong(v)) {
    st_.AddState(kFail);
    return *this;
  }
  return WriteLittle(static_cast<std::uint32_t>(v), 4);
}

RWvostream& RWbostream::operator<<(unsigned long v) {
  if (v > std::numeric_limits<std::uint32_t>::max()) {
    st_.AddState(kFail);
    return *this;
  }
  return WriteLittle(v, 4);
}

RWvostream& RWbostream::operator<<(float v) {
  std::uint32_t bits = 0;
  // Copying the bits keeps the value exact, with no rounding through text; 1.0f is 0x3F800000 and
  // is stored as 00 00 80 3F.
  std::memcpy(&bits, &v, 4);
  return WriteLittle(bits, 4);
}

RWvostream& RWbostream::operator<<(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  return WriteLittle(bits, 8);
}

RWvostream& RWbostream::operator<<(const char* text) {
  return putString(text, text != nullptr ? std::strlen(text) : 0);
}

RWvostream& RWbostream::putString(const char* bytes, std::size_t n) {
  if (!st_.Ok()) return *this;
  // The count field has 4 bytes, and a larger n would lose its high bits and leave the reader out
  // of step.
  if (n > std::numeric_limits<std::uint32_t>::max()) {
    st_.AddState(kFail);
    return *this;
  }
  WriteLittle(n, 4);
  // Tested again because WriteLittle reports failure only through st_; text without its count
  // would be unreadable.
  if (st_.Ok()) WriteAll(st_, bytes, n);
  return *this;
}

RWvostream& RWbostream::flush() {
  Flush(st_);
  return *this;
}
