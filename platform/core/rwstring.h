#pragma once
// RWCString: the counted byte string of the Rogue Wave Tools.h++ class
// library that the framework strings derive from, on std::string.
//
// Lengths and positions count bytes from 0. Checked access and sub-strings
// throw RWBoundsErr (rwadapters.h) outside the string; case-blind comparison,
// search and case mapping use the code page 1252 case pairs of codepage.h.
// Searches answer RW_NPOS when nothing is found.
//
// A string is stored on a virtual stream (rwstreams.h) as its byte count and
// its bytes; restoring checks the count against the bytes that really follow
// (see docs/stream_encoding.md).
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform_core_export.h"

class RWvistream;
class RWvostream;

inline constexpr std::size_t RW_NPOS = static_cast<std::size_t>(-1);

class PLATFORM_CORE_API RWCString {
 public:
  enum caseCompare { exact, ignoreCase };

  RWCString() = default;
  // A null pointer gives the empty string.
  RWCString(const char* text);  // NOLINT: converts like the class library's
  RWCString(const char* text, std::size_t n);
  RWCString(char c, std::size_t n);
  explicit RWCString(std::string text) : text_(std::move(text)) {}

  // The zero-terminated text, valid until the string changes.
  const char* data() const { return text_.c_str(); }
  std::size_t length() const { return text_.size(); }
  bool isNull() const { return text_.empty(); }
  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }

  // Checked character access.
  char& operator[](std::size_t i);
  char operator[](std::size_t i) const;
  char& operator()(std::size_t i) { return (*this)[i]; }
  char operator()(std::size_t i) const { return (*this)[i]; }
  // The n bytes from start (a copy); start + n past the end throws.
  RWCString operator()(std::size_t start, std::size_t n) const;

  RWCString& operator+=(const RWCString& s) { return append(s); }
  RWCString& operator+=(const char* s) { return append(s); }
  RWCString& operator+=(char c) {
    text_.push_back(c);
    return *this;
  }
  RWCString& append(const RWCString& s);
  RWCString& append(const char* s);
  RWCString& append(const char* s, std::size_t n);
  RWCString& prepend(const RWCString& s);
  RWCString& prepend(const char* s);
  // Inserts before position pos (pos may be length()); past it throws.
  RWCString& insert(std::size_t pos, const RWCString& s);
  // Removes from pos to the end, or n bytes from pos (fewer at the end);
  // pos past length() throws.
  RWCString& remove(std::size_t pos);
  RWCString& remove(std::size_t pos, std::size_t n);
  // Replaces n bytes at pos (fewer at the end) by s; pos past length() throws.
  RWCString& replace(std::size_t pos, std::size_t n, const RWCString& s);
  // Cuts to n bytes or pads with blanks to n bytes.
  void resize(std::size_t n) { text_.resize(n, ' '); }
  void toLower();
  void toUpper();

  // Negative, 0 or positive as this string sorts before, with or after
  // other: bytes as unsigned values, case-blind upper-cased with ignoreCase.
  int compareTo(const RWCString& other, caseCompare cmp = exact) const;
  int compareTo(const char* other, caseCompare cmp = exact) const;
  // Position of the first occurrence of pattern at or after start, or
  // RW_NPOS (also for a start past the end).
  std::size_t index(const RWCString& pattern, std::size_t start = 0, caseCompare cmp = exact) const;
  bool contains(const RWCString& pattern, caseCompare cmp = exact) const {
    return index(pattern, 0, cmp) != RW_NPOS;
  }
  // Equal strings (equal without case for ignoreCase) hash alike.
  unsigned hash(caseCompare cmp = exact) const;
  static unsigned hash(const RWCString& s) { return s.hash(exact); }

  // The stored form on a virtual stream. A failed restore leaves the
  // string empty and the stream failed.
  void saveOn(RWvostream& stream) const;
  void restoreFrom(RWvistream& stream);

  friend bool operator==(const RWCString& a, const RWCString& b) { return a.text_ == b.text_; }
  friend bool operator==(const RWCString& a, const char* b) { return a.compareTo(b) == 0; }
  friend std::strong_ordering operator<=>(const RWCString& a, const RWCString& b) {
    return a.compareTo(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const RWCString& a, const char* b) {
    return a.compareTo(b) <=> 0;
  }

 private:
  std::string text_;
};

PLATFORM_CORE_API RWCString operator+(const RWCString& a, const RWCString& b);
PLATFORM_CORE_API RWCString operator+(const RWCString& a, const char* b);
PLATFORM_CORE_API RWCString operator+(const char* a, const RWCString& b);

PLATFORM_CORE_API RWCString toLower(const RWCString& s);
PLATFORM_CORE_API RWCString toUpper(const RWCString& s);

PLATFORM_CORE_API RWvostream& operator<<(RWvostream& stream, const RWCString& s);
PLATFORM_CORE_API RWvistream& operator>>(RWvistream& stream, RWCString& s);
