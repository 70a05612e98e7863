/*
 * Keeps the bytes in a std::string and adds checked positions, case-blind work and storing on a
 * virtual stream. Exact comparison and search use std::string's own byte operations, while the
 * case-blind forms go through the code page 1252 functions. Access and edits test their position
 * first, so a bad one ends in ThrowBoundsError rather than in std::out_of_range. The free
 * operators are thin: they copy a string and append, or hand over to saveOn and restoreFrom.
 */
#include "platform/core/rwstring.h"

#include <algorithm>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/rwadapters.h"
#include "platform/core/rwstreams.h"

namespace {

// The casts matter: where char is signed, a byte such as 0xE4 is negative and must become 228
// before it is mapped.
bool SameByte(char a, char b, RWCString::caseCompare cmp) {
  if (cmp == RWCString::exact) return a == b;
  return pm::cp1252::ToUpper(static_cast<unsigned char>(a)) ==
         pm::cp1252::ToUpper(static_cast<unsigned char>(b));
}

// Both branches treat bytes as unsigned, so in an exact comparison 0xE4 sorts after 'z'. The exact
// result is cut down to -1, 0 or 1.
int Compare(std::string_view a, std::string_view b, RWCString::caseCompare cmp) {
  if (cmp == RWCString::ignoreCase) return pm::cp1252::CompareNoCase(a, b);
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A position equal to the length passes: it is the end, where insert appends and remove takes
// nothing.
void CheckPosition(std::size_t pos, std::size_t length) {
  if (pos > length) pm::platform::ThrowBoundsError(pos, length);
}

}  // namespace

RWCString::RWCString(const char* text) : text_(text != nullptr ? text : "") {}

// Takes exactly n bytes, zero bytes included, so text must have n readable bytes. A null text
// gives the empty string whatever n is.
RWCString::RWCString(const char* text, std::size_t n) {
  if (text != nullptr) text_.assign(text, n);
}

RWCString::RWCString(char c, std::size_t n) : text_(n, c) {}

char& RWCString::operator[](std::size_t i) {
  if (i >= text_.size()) pm::platform::ThrowBoundsError(i, text_.size());
  return text_[i];
}

char RWCString::operator[](std::size_t i) const {
  if (i >= text_.size()) pm::platform::ThrowBoundsError(i, text_.size());
  return text_[i];
}

RWCString RWCString::operator()(std::size_t start, std::size_t n) const {
  // Subtracting keeps a huge n from wrapping around: with 5 bytes and start 3, n is compared with
  // 2. The first test must come first, or the subtraction itself could wrap.
  if (start > text_.size() || n > text_.size() - start)
    pm::platform::ThrowBoundsError(start > text_.size() ? start : start + n, text_.size());
  return RWCString(text_.substr(start, n));
}

RWCString& RWCString::append(const RWCString& s) {
  text_ += s.text_;
  return *this;
}

RWCString& RWCString::append(const char* s) {
  if (s != nullptr) text_ += s;
  return *this;
}

RWCString& RWCString::append(const char* s, std::size_t n) {
  if (s != nullptr) text_.append(s, n);
  return *this;
}

RWCString& RWCString::prepend(const RWCString& s) {
  text_.insert(0, s.text_);
  return *this;
}

RWCString& RWCString::prepend(const char* s) {
  if (s != nullptr) text_.insert(0, s);
  return *this;
}

RWCString& RWCString::insert(std::size_t pos, const RWCString& s) {
  CheckPosition(pos, text_.size());
  text_.insert(pos, s.text_);
  return *this;
}

RWCString& RWCString::remove(std::size_t pos) {
  CheckPosition(pos, text_.size());
  text_.erase(pos);
  return *this;
}

RWCString& RWCString::remove(std::size_t pos, std::size_t n) {
  CheckPosition(pos, text_.size());
  text_.erase(pos, n);
  return *this;
}

RWCString& RWCString::replace(std::size_t pos, std::size_t n, const RWCString& s) {
  CheckPosition(pos, text_.size());
  text_.replace(pos, n, s.text_);
  return *this;
}

void RWCString::toLower() { text_ = pm::cp1252::ToLower(text_); }

void RWCString::toUpper() { text_ = pm::cp1252::ToUpper(text_); }

int RWCString::compareTo(const RWCString& other, caseCompare cmp) const {
  return Compare(text_, other.text_, cmp);
}

int RWCString::compareTo(const char* other, caseCompare cmp) const {
  // Null compares as the empty string, so an empty RWCString equals a null pointer.
  return Compare(text_, other != nullptr ? std::string_view(other) : std::string_view(), cmp);
}

std::size_t RWCString::index(const RWCString& pattern, std::size_t start, caseCompare cmp) const {
  if (start > text_.size()) return RW_NPOS;
  if (cmp == exact) {
    std::size_t at = text_.find(pattern.text_, start);
    return at == std::string::npos ? RW_NPOS : at;
  }
  auto from = text_.begin() + static_cast<std::ptrdiff_t>(start);
  auto at = std::search(from, text_.end(), pattern.text_.begin(), pattern.text_.end(),
                        [cmp](char a, char b) { return SameByte(a, b, cmp); });
  // std::search answers the end both for no match and for an empty pattern sought from the end.
  // The second case is a match at length(), as std::string::find has it.
  if (at == text_.end() && !pattern.text_.empty()) return RW_NPOS;
  return static_cast<std::size_t>(at - text_.begin());
}

unsigned RWCString::hash(caseCompare cmp) const {
  // FNV-1a over the bytes (upper-cased for a case-blind hash).
  std::uint32_t h = 2166136261u;
  for (char c : text_) {
    unsigned char b = static_cast<unsigned char>(c);
    // Mapping before mixing makes "Ab" and "AB" hash alike; tables that compare without case must
    // hash with ignoreCase too.
    if (cmp == ignoreCase) b = pm::cp1252::ToUpper(b);
    h = (h ^ b) * 16777619u;
  }
  return h;
}

// Passing the size keeps zero bytes inside the string, which a zero-terminated text would lose.
void RWCString::saveOn(RWvostream& stream) const { stream.putString(text_.data(), text_.size()); }

void RWCString::restoreFrom(RWvistream& stream) { stream.getString(text_); }

RWCString operator+(const RWCString& a, const RWCString& b) { return RWCString(a.str() + b.str()); }

RWCString operator+(const RWCString& a, const char* b) {
  RWCString r(a);
  return r.append(b);
}

RWCString operator+(const char* a, const RWCString& b) {
  RWCString r(a);
  return r.append(b);
}

RWCString toLower(const RWCString& s) { return RWCString(pm::cp1252::ToLower(s.str())); }

RWCString toUpper(const RWCString& s) { return RWCString(pm::cp1252::ToUpper(s.str())); }

RWvostream& operator<<(RWvostream& stream, const RWCString& s) {
  s.saveOn(stream);
  return stream;
}

RWvistream& operator>>(RWvistream& stream, RWCString& s) {
  s.restoreFrom(stream);
  return stream;
}
