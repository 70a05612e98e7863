/*
 * Adapts the platform string to the framework's long and KWTBoolean arguments: SizeOf and CaseOf
 * translate them, and the inherited RWCString operations do the work. Format is built on
 * SearchAndReplace, which is built on index and replace.
 */
#include "framework/coretools/kwt_string.h"

#include "framework/coretools/kwt_vector.h"

const char* const KWTString::c_pcNull = "";
const char* const KWTString::c_apcTokens[9] = {"%1", "%2", "%3", "%4", "%5",
                                               "%6", "%7", "%8", "%9"};

namespace {

RWCString::caseCompare CaseOf(KWTBoolean caseSensitive) {
  return caseSensitive ? RWCString::exact : RWCString::ignoreCase;
}

// A position or count of the framework's longs as the platform string's
// size; a negative one is past any end.
std::size_t SizeOf(long n) { return n < 0 ? RW_NPOS : static_cast<std::size_t>(n); }

}  // namespace

KWTString::KWTString(long value, int radix) {
  if (radix < 2 || radix > 36) return;
  // Room for 32 binary digits, a sign and the terminator.
  char text[34];
  char* end = text + sizeof text;
  char* p = end;
  // For example, -1 gives "-1" in radix 10 and "ffffffff" in radix 16.
  bool negative = radix == 10 && value < 0;
  // The 32-bit pattern of the value, as the 32-bit runtime sees a long.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // Negating the unsigned pattern also works for -2147483648, whose magnitude 2147483648 has no
  // signed 32-bit form.
  std::uint32_t magnitude = negative ? 0u - bits : bits;
  // Digits come out lowest first, so the buffer is filled from its end. Testing after the first
  // pass makes 0 give "0".
  do {
    unsigned digit = magnitude % static_cast<unsigned>(radix);
    *--p = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  if (negative) *--p = '-';
  // No terminator was written, so the length has to be passed.
  append(p, static_cast<std::size_t>(end - p));
}

KWTString::~KWTString() = default;

KWTString& KWTString::operator=(long value) {
  *this = KWTString(value, 10);
  return *this;
}

long KWTString::CompareTo(const KWTString& other, KWTBoolean caseSensitive) const {
  return compareTo(other, CaseOf(caseSensitive));
}

KWTBoolean KWTString::Index(const KWTString& pattern, long& position, long start,
                            KWTBoolean caseSensitive) const {
  std::size_t at = index(pattern, SizeOf(start), CaseOf(caseSensitive));
  if (at == RW_NPOS) return KWTFalse;
  position = static_cast<long>(at);
  return KWTTrue;
}

KWTString& KWTString::Append(char c) {
  *this += c;
  return *this;
}

KWTString& KWTString::Prepend(char c) {
  prepend(RWCString(c, 1));
  return *this;
}

KWTString& KWTString::Remove(long position, long count) {
  // A count of 0 means "to the end" only here; Replace passes 0 on as it is.
  if (count == 0)
    remove(SizeOf(position));
  else
    remove(SizeOf(position), SizeOf(count));
  return *this;
}

KWTString& KWTString::Replace(long position, long count, const KWTString& text) {
  replace(SizeOf(position), SizeOf(count), text);
  return *this;
}

// A negative length becomes 0, since SizeOf would turn it into RW_NPOS, a huge size.
void KWTString::Resize(long length) { resize(length < 0 ? 0 : static_cast<std::size_t>(length)); }

KWTString& KWTString::SearchAndReplace(const KWTString& pattern, const KWTString& replacement,
                                       long start, KWTBoolean caseSensitive) {
  // An empty pattern would be found at every position without advancing.
  if (pattern.isNull()) return *this;
  const std::size_t patternLength = pattern.length();
  const std::size_t replacementLength = replacement.length();
  std::size_t from = SizeOf(start);
  for (;;) {
    std::size_t at = index(pattern, from, CaseOf(caseSensitive));
    if (at == RW_NPOS) break;
    replace(at, patternLength, replacement);
    // Stepping over the inserted text keeps the loop finite when it contains the pattern: "a" to
    // "aa" turns "aba" into "aabaa" and stops.
    from = at + replacementLength;
  }
  return *this;
}

// Later arguments also replace tokens brought in by earlier ones: "%1 %2" with "%2" and "x"
// becomes "%2 %2", then "x x".
KWTString& KWTString::Format(KWTVectorT<KWTString>& arguments) {
  std::size_t count = arguments.length();
  // Keeps i inside c_apcTokens, which has nine entries.
  if (count > 9) count = 9;
  for (std::size_t i = 0; i < count; ++i)
    SearchAndReplace(KWTString(c_apcTokens[i]), arguments[i], 0, KWTTrue);
  return *this;
}
