#include "platform/core/strcompare.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// How a byte takes part in a comparison; see the header for the rules.
enum Kind : std::uint8_t {
  kIgnore,  // no weight at any level
  kMark,    // hyphen, apostrophe, dashes: word-sort level only, or a symbol in string sort
  kSymbol,  // white space, punctuation, symbols
  kAlnum,   // digits and letters
};

enum Diacritic : std::uint8_t {
  kNone = 2,
  kAcute,
  kGrave,
  kCircumflex,
  kCaron,
  kRing,
  kDiaeresis,
  kTilde,
  kCedilla,
  kStroke,
  kHook,
  kOrdinal,
  kSuperscript,
};

struct Weight {
  Kind kind = kIgnore;
  std::uint8_t primary = 0;   // first primary weight (the string-sort weight of a mark)
  std::uint8_t primary2 = 0;  // second primary of an expansion (æ = a e), else 0
  std::uint8_t diacritic = kNone;
  bool upper = false;
};

// Key bytes: 0 and 1 never occur as weights; 1 separates the levels.
constexpr std::uint8_t kLevelSeparator = 1;
constexpr std::uint8_t kFirstSymbol = 8;  // marks use 2..5 in string sort

// Symbols from lowest to highest (1252 bytes).
constexpr std::string_view kSymbols =
    "\x09\x0A\x0B\x0C\x0D\x20\xA0"              // white space, no-break space
    "!\"#$%&()*,./:;?@[\\]^_`{|}~"              // ASCII punctuation
    "\xA1\xBF\x82\x84\x91\x92\x93\x94\x8B\x9B"  // inverted marks, quotes
    "\xAB\xBB\x95\x85\x86\x87\x89\xA7\xB6\xB7"  // guillemets, bullet, daggers, section
    "\xA6\xA8\xAF\xB4\xB8\x88\x98\xB0\xA9\xAE"  // spacing accents, degree, (c), (R)
    "\x99\xAC"                                  // trade mark, not sign
    "+\xB1<=>\xD7\xF7"                          // mathematical symbols
    "\xA4\xA2\xA3\xA5\x80"                      // currency
    "\xBC\xBD\xBE";                             // fractions

constexpr auto kFirstDigit = static_cast<std::uint8_t>(kFirstSymbol + kSymbols.size());
constexpr auto kFirstLetter = static_cast<std::uint8_t>(kFirstDigit + 10);
constexpr auto kThorn = static_cast<std::uint8_t>(kFirstLetter + 26);
constexpr auto kMu = static_cast<std::uint8_t>(kThorn + 1);
static_assert(kMu < 255);

constexpr std::uint8_t Letter(char c) {
  return static_cast<std::uint8_t>(kFirstLetter + (c - 'a'));
}

struct Decomposition {
  unsigned char byte;
  std::uint8_t primary;
  std::uint8_t primary2;
  Diacritic diacritic;
};

// Upper-case Latin-1 letters; their lower-case forms are 0x20 above them.
constexpr Decomposition kLatin1Upper[] = {
    {0xC0, Letter('a'), 0, kGrave},          {0xC1, Letter('a'), 0, kAcute},
    {0xC2, Letter('a'), 0, kCircumflex},     {0xC3, Letter('a'), 0, kTilde},
    {0xC4, Letter('a'), 0, kDiaeresis},      {0xC5, Letter('a'), 0, kRing},
    {0xC6, Letter('a'), Letter('e'), kNone}, {0xC7, Letter('c'), 0, kCedilla},
    {0xC8, Letter('e'), 0, kGrave},          {0xC9, Letter('e'), 0, kAcute},
    {0xCA, Letter('e'), 0, kCircumflex},     {0xCB, Letter('e'), 0, kDiaeresis},
    {0xCC, Letter('i'), 0, kGrave},          {0xCD, Letter('i'), 0, kAcute},
    {0xCE, Letter('i'), 0, kCircumflex},     {0xCF, Letter('i'), 0, kDiaeresis},
    {0xD0, Letter('d'), 0, kStroke},         {0xD1, Letter('n'), 0, kTilde},
    {0xD2, Letter('o'), 0, kGrave},          {0xD3, Letter('o'), 0, kAcute},
    {0xD4, Letter('o'), 0, kCircumflex},     {0xD5, Letter('o'), 0, kTilde},
    {0xD6, Letter('o'), 0, kDiaeresis},      {0xD8, Letter('o'), 0, kStroke},
    {0xD9, Letter('u'), 0, kGrave},          {0xDA, Letter('u'), 0, kAcute},
    {0xDB, Letter('u'), 0, kCircumflex},     {0xDC, Letter('u'), 0, kDiaeresis},
    {0xDD, Letter('y'), 0, kAcute},          {0xDE, kThorn, 0, kNone},
};

constexpr Decomposition kOtherLetters[] = {
    {0x83, Letter('f'), 0, kHook},
    {0x8A, Letter('s'), 0, kCaron},
    {0x9A, Letter('s'), 0, kCaron},
    {0x8C, Letter('o'), Letter('e'), kNone},
    {0x9C, Letter('o'), Letter('e'), kNone},
    {0x8E, Letter('z'), 0, kCaron},
    {0x9E, Letter('z'), 0, kCaron},
    {0x9F, Letter('y'), 0, kDiaeresis},
    {0xFF, Letter('y'), 0, kDiaeresis},
    {0xDF, Letter('s'), Letter('s'), kNone},
    {0xAA, Letter('a'), 0, kOrdinal},
    {0xBA, Letter('o'), 0, kOrdinal},
    {0xB5, kMu, 0, kNone},
    {0xB9, kFirstDigit + 1, 0, kSuperscript},
    {0xB2, kFirstDigit + 2, 0, kSuperscript},
    {0xB3, kFirstDigit + 3, 0, kSuperscript},
};

using WeightTable = std::array<Weight, 256>;

WeightTable MakeWeights() {
  WeightTable t{};  // everything not listed below is ignored
  auto alnum = [&t](unsigned char b, std::uint8_t p, std::uint8_t p2, Diacritic d) {
    t[b] = Weight{kAlnum, p, p2, d, cp1252::ToLower(b) != b};
  };
  for (std::size_t i = 0; i < kSymbols.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(kSymbols[i]);
    t[b] = Weight{kSymbol, static_cast<std::uint8_t>(kFirstSymbol + i), 0, kNone, false};
  }
  const unsigned char marks[] = {'\'', '-', 0x96, 0x97};
  for (std::size_t i = 0; i < sizeof marks; ++i) {
    t[marks[i]] = Weight{kMark, static_cast<std::uint8_t>(2 + i), 0, kNone, false};
  }
  for (int c = '0'; c <= '9'; ++c) {
    alnum(static_cast<unsigned char>(c), static_cast<std::uint8_t>(kFirstDigit + c - '0'), 0,
          kNone);
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    alnum(static_cast<unsigned char>(c), Letter(c), 0, kNone);
    alnum(static_cast<unsigned char>(c - 32), Letter(c), 0, kNone);
  }
  for (const auto& d : kLatin1Upper) {
    alnum(d.byte, d.primary, d.primary2, d.diacritic);
    alnum(static_cast<unsigned char>(d.byte + 0x20), d.primary, d.primary2, d.diacritic);
  }
  for (const auto& d : kOtherLetters) alnum(d.byte, d.primary, d.primary2, d.diacritic);
  return t;
}

const WeightTable& Weights() {
  static const WeightTable table = MakeWeights();
  return table;
}

enum Level : int { kPrimary = 1, kDiacritics, kCase, kWordMarks, kEnd };

// Produces the sort key of one text byte by byte, so that two texts can be
// compared without building their keys. The key is the primary weights, then
// for each further level in use a separator and that level's weights.
class KeyWalker {
 public:
  KeyWalker(std::string_view text, DWORD flags)
      : text_(text),
        weights_(Weights()),
        ignore_symbols_((flags & NORM_IGNORESYMBOLS) != 0),
        string_sort_((flags & SORT_STRINGSORT) != 0) {
    levels_[0] = true;
    levels_[1] = (flags & NORM_IGNORENONSPACE) == 0;
    levels_[2] = (flags & NORM_IGNORECASE) == 0;
    levels_[3] = !string_sort_ && !ignore_symbols_;
  }

  // The next key byte; false at the end of the key.
  bool Next(std::uint8_t& out) {
    for (;;) {
      if (pending_ < filled_) {
        out = buffer_[pending_++];
        return true;
      }
      if (pos_ < text_.size()) {
        Fill(pos_);
        ++pos_;
        continue;
      }
      int next = level_ + 1;
      while (next < kEnd && !levels_[next - 1]) ++next;
      if (next >= kEnd) return false;
      level_ = next;
      pos_ = 0;
      out = kLevelSeparator;
      return true;
    }
  }

 private:
  Kind EffectiveKind(const Weight& w) const {
    switch (w.kind) {
      case kMark:
        if (ignore_symbols_) return kIgnore;
        return string_sort_ ? kSymbol : kMark;
      case kSymbol:
        return ignore_symbols_ ? kIgnore : kSymbol;
      default:
        return w.kind;
    }
  }

  void Fill(std::size_t index) {
    const Weight& w = weights_[static_cast<unsigned char>(text_[index])];
    Kind kind = EffectiveKind(w);
    pending_ = filled_ = 0;
    if (kind == kIgnore) return;
    if (kind == kMark) {
      if (level_ != kWordMarks) return;
      // Position first, so the text whose mark stands earlier sorts first.
      auto pos = static_cast<std::uint32_t>(index);
      buffer_[0] = static_cast<std::uint8_t>(pos >> 24);
      buffer_[1] = static_cast<std::uint8_t>(pos >> 16);
      buffer_[2] = static_cast<std::uint8_t>(pos >> 8);
      buffer_[3] = static_cast<std::uint8_t>(pos);
      buffer_[4] = w.primary;
      filled_ = 5;
      return;
    }
    int units = w.primary2 != 0 ? 2 : 1;
    switch (level_) {
      case kPrimary:
        buffer_[0] = w.primary;
        buffer_[1] = w.primary2;
        break;
      case kDiacritics:
        buffer_[0] = buffer_[1] = w.diacritic;
        break;
      case kCase:
        buffer_[0] = buffer_[1] = w.upper ? 3 : 2;
        break;
      default:
        return;
    }
    filled_ = units;
  }

  std::string_view text_;
  const WeightTable& weights_;
  bool ignore_symbols_;
  bool string_sort_;
  bool levels_[4] = {};
  int level_ = kPrimary;
  std::size_t pos_ = 0;
  std::uint8_t buffer_[5] = {};
  int filled_ = 0;
  int pending_ = 0;
};

constexpr DWORD kValidFlags =
    NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT;

}  // namespace

int CompareLinguistic(std::string_view a, std::string_view b, DWORD flags) {
  // A common leading run gives both keys the same bytes at the head of every
  // level, so only what follows it decides (word-mark positions after it
  // shift alike in both texts, which keeps their order).
  std::size_t same = 0;
  std::size_t shorter = std::min(a.size(), b.size());
  while (same < shorter && a[same] == b[same]) ++same;
  if (same == a.size() && same == b.size()) return 0;
  KeyWalker wa(a.substr(same), flags);
  KeyWalker wb(b.substr(same), flags);
  for (;;) {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    bool more_a = wa.Next(x);
    bool more_b = wb.Next(y);
    if (!more_a || !more_b) return more_a == more_b ? 0 : (more_a ? 1 : -1);
    if (x != y) return x < y ? -1 : 1;
  }
}

std::string SortKey(std::string_view text, DWORD flags) {
  std::string key;
  key.reserve(text.size() * 3 + 3);
  KeyWalker walker(text, flags);
  std::uint8_t byte = 0;
  while (walker.Next(byte)) key += static_cast<char>(byte);
  return key;
}

}  // namespace pm::platform

int CompareString(LCID locale, DWORD flags, LPCSTR text1, int count1, LPCSTR text2, int count2) {
  if (text1 == nullptr || text2 == nullptr ||
      (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & ~pm::platform::kValidFlags) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string_view a(text1, count1 < 0 ? std::strlen(text1) : static_cast<std::size_t>(count1));
  std::string_view b(text2, count2 < 0 ? std::strlen(text2) : static_cast<std::size_t>(count2));
  return pm::platform::CompareLinguistic(a, b, flags) + 2;
}

namespace {
int CompareNullable(LPCSTR text1, LPCSTR text2, DWORD flags) {
  if (text1 == nullptr || text2 == nullptr) {
    if (text1 == text2) return 0;
    return text1 == nullptr ? -1 : 1;
  }
  return pm::platform::CompareLinguistic(text1, text2, flags);
}

int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

int lstrcmp(LPCSTR text1, LPCSTR text2) { return CompareNullable(text1, text2, 0); }

int lstrcmpi(LPCSTR text1, LPCSTR text2) { return CompareNullable(text1, text2, NORM_IGNORECASE); }

LPSTR CharNext(LPCSTR current) {
  if (current == nullptr) return nullptr;
  return const_cast<LPSTR>(*current == '\0' ? current : current + 1);
}

LPSTR CharPrev(LPCSTR start, LPCSTR current) {
  if (start == nullptr || current == nullptr || current <= start) return const_cast<LPSTR>(start);
  return const_cast<LPSTR>(current - 1);
}

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

int _mbscmp(const unsigned char* text1, const unsigned char* text2) {
  if (text1 == nullptr || text2 == nullptr) {
    errno = EINVAL;
    return _NLSCMPERROR;
  }
  return Sign(
      std::strcmp(reinterpret_cast<const char*>(text1), reinterpret_cast<const char*>(text2)));
}

int _mbsicmp(const unsigned char* text1, const unsigned char* text2) {
  if (text1 == nullptr || text2 == nullptr) {
    errno = EINVAL;
    return _NLSCMPERROR;
  }
  for (;; ++text1, ++text2) {
    unsigned char a = pm::cp1252::ToLower(*text1);
    unsigned char b = pm::cp1252::ToLower(*text2);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

int _mbscmp(const char* text1, const char* text2) {
  return _mbscmp(reinterpret_cast<const unsigned char*>(text1),
                 reinterpret_cast<const unsigned char*>(text2));
}

int _mbsicmp(const char* text1, const char* text2) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(text1),
                  reinterpret_cast<const unsigned char*>(text2));
}
