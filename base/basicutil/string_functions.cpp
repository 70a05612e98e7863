#include "base/basicutil/string_functions.h"

#include <cctype>
#include <cstring>

#include "base/basicutil/memory_hooks.h"
#include "platform/core/strcompare.h"
#include "platform/core/winerror.h"

namespace {

constexpr long kMaxAppendSize = 65535;

bool HasChars(const char* t) { return t && *t; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares two runs of decimal digits by value without converting them, so
// runs of any length order correctly: -1, 0, 1.
int CompareDigitRuns(const char* a, const char* b) {
  const char* ea = a;
  while (IsDigit(*ea)) ++ea;
  const char* eb = b;
  while (IsDigit(*eb)) ++eb;
  while (a < ea - 1 && *a == '0') ++a;
  while (b < eb - 1 && *b == '0') ++b;
  const auto la = ea - a;
  const auto lb = eb - b;
  if (la != lb) return la < lb ? -1 : 1;
  const int c = std::memcmp(a, b, static_cast<std::size_t>(la));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int SkipWhiteCompare(const char* a, const char* b, DWORD flags) {
  const int r = bstrcmpnull(a, b);
  if (r != 2) return r;
  auto white = [](char c) { return is_any_white(static_cast<unsigned char>(c)); };
  auto only_white = [&](const char* p) {
    while (*p && white(*p)) ++p;
    return *p == '\0';
  };
  while (*a && white(*a)) ++a;
  while (*b && white(*b)) ++b;
  for (;;) {
    if (!*a && !*b) return 0;
    if (*a && *b && white(*a) && white(*b)) {
      while (*a && white(*a)) ++a;
      while (*b && white(*b)) ++b;
      continue;
    }
    // The same plain ASCII character on both sides (one byte in every code
    // page, not white): nothing to compare.
    if (*a == *b && static_cast<unsigned char>(*a) < 0x80 && !white(*a)) {
      ++a, ++b;
      continue;
    }
    if (!*a) return only_white(b) ? 0 : -1000;
    if (!*b) return only_white(a) ? 0 : 1000;
    const int na = static_cast<int>(CharNext(a) - a);
    const int nb = static_cast<int>(CharNext(b) - b);
    if (*a != *b || na > 1 || nb > 1) {
      const int c = CompareString(LOCALE_USER_DEFAULT, flags, a, na, b, nb);
      if (c == CSTR_LESS_THAN) return -1;
      if (c == CSTR_GREATER_THAN) return 1;
    }
    a += na;
    b += nb;
  }
}

char* Allocate(std::size_t n) {
  if (n > 0x7FFFFFFEu) return nullptr;
  return static_cast<char*>(AllocateArdelMemory(static_cast<LONG>(n)));
}

char* CopyBytes(const char* text, std::size_t n) {
  char* copy = Allocate(n + 1);
  if (!copy) return nullptr;
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

}  // namespace

int bstrcmpnull(const char* a, const char* b) {
  const bool ha = HasChars(a);
  const bool hb = HasChars(b);
  if (!ha && !hb) return 0;
  if (!ha) return -1;
  if (!hb) return 1;
  return 2;
}

int bstrcmp(const char* a, const char* b) {
  const int r = bstrcmpnull(a, b);
  return r != 2 ? r : lstrcmp(a, b);
}

int bstrcmpi(const char* a, const char* b) {
  const int r = bstrcmpnull(a, b);
  return r != 2 ? r : lstrcmpi(a, b);
}

int bstrncmp(const char* a, const char* b, int n) {
  const int r = bstrcmpnull(a, b);
  if (r != 2) return r;
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return lstrcmp(a + i, b + i);
    if (a[i] == '\0') return 0;
  }
  return 0;
}

int bstrncmpi(const char* a, const char* b, int n) {
  const int r = bstrcmpnull(a, b);
  if (r != 2) return r;
  for (int i = 0; i < n; ++i) {
    const char ca[2] = {a[i], '\0'};
    const char cb[2] = {b[i], '\0'};
    if (lstrcmpi(ca, cb) != 0) return lstrcmpi(a + i, b + i);
    if (a[i] == '\0') return 0;
  }
  return 0;
}

int skipwhitecmpi(const char* a, const char* b) {
  return SkipWhiteCompare(a, b, SORT_STRINGSORT | NORM_IGNORECASE);
}

int skipwhitecmp(const char* a, const char* b) { return SkipWhiteCompare(a, b, SORT_STRINGSORT); }

int ANCompareStrings(const char* a, const char* b) { return anstrcmp(a ? a : "", b ? b : ""); }

int anstrcmp(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  while (*a == ' ') ++a;
  while (*b == ' ') ++b;
  while (*a && *b) {
    if (*a != *b) {
      if (IsDigit(*a) && IsDigit(*b)) {
        const int c = CompareDigitRuns(a, b);
        if (c != 0) return c;
      } else {
        return bstrcmp(a, b);
      }
    } else if (IsDigit(*a)) {
      while (IsDigit(a[1]) && a[1] == b[1]) {
        ++a;
        ++b;
      }
      const int c = CompareDigitRuns(a, b);
      if (c != 0) return c;
    }
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

char* CopyStr(const char* text) {
  if (!HasChars(text)) return nullptr;
  return CopyBytes(text, std::strlen(text));
}

char* CopyLPSTRAlways(const char* text) { return text ? CopyStr(text) : EmptyString(); }

char* EmptyString() {
  char* t = Allocate(1);
  if (t) t[0] = '\0';
  return t;
}

char* make_str(int n) {
  if (n < 0) return nullptr;
  char* t = Allocate(static_cast<std::size_t>(n) + 1);
  if (t) std::memset(t, 0, static_cast<std::size_t>(n) + 1);
  return t;
}

char* NAppendStr(char* string, const char* src, int n) {
  if (!src || n < 0) return string;
  const long length = bstrlen(string);
  const long size = length + n + 1;
  if (size >= kMaxAppendSize) return string;
  const std::size_t take = strnlen(src, static_cast<std::size_t>(n));
  auto* grown = static_cast<char*>(ReAllocateArdelMemory(string, size));
  if (!grown) return string;
  std::memcpy(grown + length, src, take);
  grown[length + static_cast<long>(take)] = '\0';
  return grown;
}

int SetStringMember(char** member, const std::string& s) {
  if (!member) return 0;
  if (*member) *member = static_cast<char*>(DeallocateArdelMemory(*member));
  *member = nullptr;
  if (s.empty()) return 1;
  *member = CopyBytes(s.c_str(), std::strlen(s.c_str()));
  return *member ? 1 : 0;
}

char* remove_leadingblanks(char* text) {
  if (!text) return nullptr;
  while (*text == ' ') ++text;
  return text;
}

char* remove_leadingchars(char* text, const char* set) {
  if (!text || !set) return text;
  while (*text && std::strchr(set, *text)) text = CharNext(text);
  return text;
}

char* remove_trailingchars(char* text, const char* set) {
  if (!text || !set || !*text) return text;
  char* end = text + std::strlen(text);
  while (end > text) {
    char* prev = CharPrev(text, end);
    if (!*prev || !std::strchr(set, *prev)) break;
    *prev = '\0';
    end = prev;
  }
  return text;
}

char* strip_dbl_dots(char* text) {
  if (!text) return nullptr;
  char* out = text;
  for (const char* in = text; *in; ++in) {
    if (*in == '.' && out > text && out[-1] == '.') continue;
    *out++ = *in;
  }
  *out = '\0';
  return text;
}

char* extract_first_chars(const char* text) {
  if (!HasChars(text)) return EmptyString();
  for (const char* p = text; *p; p = CharNext(p)) {
    if (IsDBCSLeadByte(static_cast<BYTE>(*p))) return EmptyString();
  }
  std::string initials(1, text[0]);
  for (const char* p = text + 1; *p; ++p) {
    const bool space = std::isspace(static_cast<unsigned char>(*p)) != 0;
    const bool after_space = std::isspace(static_cast<unsigned char>(p[-1])) != 0;
    if (!space && after_space) initials += *p;
  }
  return CopyBytes(initials.data(), initials.size());
}

int GetField(const char* text, int n, char* buffer, int size, char delimiter) {
  if (!buffer || size < 1) return 0;
  buffer[0] = '\0';
  if (!text) return 0;
  const char* p = text;
  for (int field = 1; field < n; ++field) {
    p = std::strchr(p, delimiter);
    if (!p || delimiter == '\0') return 0;
    ++p;
  }
  const char* end = delimiter ? std::strchr(p, delimiter) : nullptr;
  std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
  if (len > static_cast<std::size_t>(size - 1)) len = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, p, len);
  buffer[len] = '\0';
  return static_cast<int>(len);
}

int bstrlen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

char* bstrchr(const char* text, int c) {
  if (!text) return nullptr;
  for (const char* p = text; *p; p = CharNext(p)) {
    if (static_cast<unsigned char>(*p) == static_cast<unsigned char>(c))
      return const_cast<char*>(p);
  }
  return nullptr;
}

bool whitespace(int c) { return c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == ' '; }

bool is_white(int c) { return c == 9 || c == 11 || c == 12 || c == ' '; }

bool is_any_white(int c) { return (c >= 9 && c <= 13) || c == ' '; }

namespace pm::basicutil {

std::string ReflowParagraphs(const char* text, bool keep_blank_line) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  const std::size_t n = s.size();
  auto at = [&](std::size_t i) { return i < n ? s[i] : '\0'; };
  auto skip_indent = [&](std::size_t i) {
    while (i < n && is_white(static_cast<unsigned char>(s[i]))) ++i;
    return i;
  };
  std::string out;
  out.reserve(n);
  std::size_t i = 0;
  // A paragraph break: CR LF (twice when blank lines are kept), then i after
  // the CR that ended the empty line and one LF after it; further CR and LF
  // characters are copied as they stand.
  auto paragraph = [&](std::size_t after_cr) {
    out += "\r\n";
    if (keep_blank_line) out += "\r\n";
    i = after_cr;
    if (at(i) == '\n') ++i;
    while (i < n && (s[i] == '\r' || s[i] == '\n')) out += s[i++];
  };
  while (i < n) {
    const char c = s[i];
    if (c != '\r') {
      out += c;
      ++i;
      continue;
    }
    if (at(i + 1) != '\n') {
      out += ' ';
      i = skip_indent(i + 1);
      continue;
    }
    const char next = at(i + 2);
    const bool next_white =
        next == '\t' || next == '\n' || next == '\v' || next == '\f' || next == '\r' || next == ' ';
    if (!next_white) {
      out += ' ';
      i = skip_indent(i + 2);
    } else if (next == '\r') {
      paragraph(i + 3);
    } else {
      const std::size_t j = skip_indent(i + 3);
      if (at(j) == '\r') {
        paragraph(j + 1);
      } else {
        out += ' ';
        i = skip_indent(i + 2);
      }
    }
  }
  return out;
}

}  // namespace pm::basicutil

char* CopyStringToParagraph(const char* text, int keep_blank_line) {
  if (!HasChars(text)) return EmptyString();
  const std::string out = pm::basicutil::ReflowParagraphs(text, keep_blank_line != 0);
  return CopyStr(out.c_str());
}

int GetErrorMsgFromOS(DWORD code, char* buffer, int size) {
  if (!buffer || size < 1) return 0;
  buffer[0] = '\0';
  const std::string message = ErrorText(code);
  if (message.rfind("Unknown error ", 0) == 0) return 0;
  std::size_t len = message.size();
  if (len > static_cast<std::size_t>(size - 1)) len = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, message.data(), len);
  buffer[len] = '\0';
  return static_cast<int>(len);
}

bool IsExplorerAvailableInOS() { return true; }
