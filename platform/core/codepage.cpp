/*
 * Converts text between Windows-1252 bytes and Unicode, and folds case within that code page.
 * Decoding goes through ToUnicode and can't fail; encoding goes through FromUnicode, with '?' and
 * a lossy flag for what has no byte. The case functions, including CharUpper and CharLower at the
 * end, share one pair of tables built at compile time.
 */
#include "platform/core/codepage.h"

#include <array>

namespace pm::cp1252 {
namespace {

// 0x80-0x9F; every other byte is its own code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Starts with every byte mapped to itself, then overwrites the letters that have a partner, so
// bytes without one pass through unchanged.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  constexpr CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c) {
      // 0xD7 and 0xF7 are the multiplication and division signs, 32 apart like the letters around
      // them but no case pair.
      if (c != 0xD7) pair(c, c + 32);
    }
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    // This pair breaks the distance of 32. The loop above stops at 0xDE, so 0xDF, the sharp s, has
    // no partner and stays itself.
    pair(0x9F, 0xFF);
  }
};
constexpr CaseTables kCase;

// Three bytes are enough because the input comes from ToUnicode, whose results fit in 16 bits:
// 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendCodePoint(std::string& out, char32_t cp, bool& lossy) {
  int b = FromUnicode(cp);
  if (b < 0) {
    lossy = true;
    out += '?';
  } else {
    out += static_cast<char>(b);
  }
}

}  // namespace

char16_t ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// Undoes ToUnicode for all 256 bytes. Code points 0x80 to 0x9F count just where the table holds
// them: 0x81 gives 0x81, but 0x80 gives -1 because that byte stands for 0x20AC.
int FromUnicode(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

std::u16string ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out += ToUnicode(c);
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, ToUnicode(c));
  return out;
}

std::string FromUtf16(std::u16string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;  // a pair outside the BMP: never in 1252
      lost = true;
      out += '?';
      continue;
    }
    // A surrogate without its partner becomes 0xFFFD, which has no byte here, so it ends as '?'
    // and sets the flag.
    AppendCodePoint(out, (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp, lost);
  }
  if (lossy) *lossy = lost;
  return out;
}

std::string FromUtf8(std::string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      lost = true;
      out += '?';
      ++i;
      continue;
    }
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    bool ok = i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    // Overlong forms and surrogates are malformed.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin holds the least value for each length: C0 80 decodes to 0, below 0x80, and is refused.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      lost = true;
      out += '?';
      ++i;
      continue;
    }
    AppendCodePoint(out, cp, lost);
    i += len;
  }
  // Written on every call that passes a pointer, so the caller need not clear the flag first.
  if (lossy) *lossy = lost;
  return out;
}

unsigned char ToUpper(unsigned char byte) { return kCase.upper[byte]; }
unsigned char ToLower(unsigned char byte) { return kCase.lower[byte]; }

std::string ToUpper(std::string_view bytes) {
  std::string out(bytes);
  for (auto& c : out) c = static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string ToLower(std::string_view bytes) {
  std::string out(bytes);
  for (auto& c : out) c = static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so texts of different length can't be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kCase.upper[static_cast<unsigned char>(a[i])] !=
        kCase.upper[static_cast<unsigned char>(b[i])])
      return false;
  }
  return true;
}

// Orders by upper-case byte value, not by any language's rules: "a" sorts before "_" because 0x41
// is below 0x5F. If one text is a prefix of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int x = kCase.upper[static_cast<unsigned char>(a[i])];
    int y = kCase.upper[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace pm::cp1252

LPSTR CharUpper(LPSTR text) {
  if (!text) return text;
  // Works in place: the length can't change, and no byte but zero maps to zero, so the terminator
  // stays where it was.
  for (char* p = text; *p; ++p)
    *p = static_cast<char>(pm::cp1252::ToUpper(static_cast<unsigned char>(*p)));
  return text;
}

LPSTR CharLower(LPSTR text) {
  if (!text) return text;
  for (char* p = text; *p; ++p)
    *p = static_cast<char>(pm::cp1252::ToLower(static_cast<unsigned char>(*p)));
  return text;
}
