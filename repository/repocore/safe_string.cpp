/*
 * Builds, assigns and appends text through the CString base, which knows no limit, and then calls
 * EnforceLimit to cut off what is too long. Wide text goes through FromWide and narrow pointers
 * through OrEmpty, so a null pointer counts as empty text. A new method that lengthens the text
 * through the base needs the same closing call.
 */
#include "repository/repocore/safe_string.h"

#include <cctype>
#include <cstring>

#include "platform/core/codepage.h"

namespace {

// Wide texts become 1252 bytes; a character 1252 lacks becomes "?".
CString FromWide(const wchar_t* text) {
  CString out;
  if (text == nullptr) return out;
  for (; *text != L'\0'; ++text) {
    int b = pm::cp1252::FromUnicode(static_cast<char32_t>(*text));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

CQNSafeString::CQNSafeString(int maxLength) : m_nMaxLength(maxLength) {}

CQNSafeString::CQNSafeString(int maxLength, const CString& text)
    : CString(text), m_nMaxLength(maxLength) {
  EnforceLimit();
}

// A negative repeat cast to size_t would ask for a huge string, so it counts as 0.
CQNSafeString::CQNSafeString(int maxLength, char ch, int repeat)
    : CString(repeat > 0 ? static_cast<std::size_t>(repeat) : 0u, ch), m_nMaxLength(maxLength) {
  EnforceLimit();
}

CQNSafeString::CQNSafeString(int maxLength, const char* text)
    : CString(OrEmpty(text)), m_nMaxLength(maxLength) {
  EnforceLimit();
}

CQNSafeString::CQNSafeString(int maxLength, const wchar_t* text)
    : CString(FromWide(text)), m_nMaxLength(maxLength) {
  EnforceLimit();
}

CQNSafeString::CQNSafeString(int maxLength, const char* text, int length)
    : m_nMaxLength(maxLength) {
  // strnlen reads no further than length, so the buffer needs no terminator within it.
  if (text != nullptr && length > 0) assign(text, strnlen(text, static_cast<std::size_t>(length)));
  EnforceLimit();
}

CQNSafeString::CQNSafeString(int maxLength, const unsigned char* text)
    : CQNSafeString(maxLength, reinterpret_cast<const char*>(text)) {}

CQNSafeString::~CQNSafeString() = default;

void CQNSafeString::EnforceLimit() {
  // resize can also lengthen, hence the size test: with a limit of 128, 130 characters become 128
  // and 5 stay 5.
  if (m_nMaxLength > 0 && size() > static_cast<std::size_t>(m_nMaxLength))
    resize(static_cast<std::size_t>(m_nMaxLength));
}

void CQNSafeString::Trim(int left, int right) {
  if (left == 0 && right == 0) return;
  std::size_t begin = 0;
  std::size_t end = size();
  auto space = [this](std::size_t i) {
    // isspace is undefined for a negative char, which accented 1252 letters can be.
    return std::isspace(static_cast<unsigned char>((*this)[i])) != 0;
  };
  // "  ab " with left 1 and right 0 gives begin 2 and end 5, which leaves "ab ". White space alone
  // ends with begin equal to end and becomes empty.
  if (left != 0)
    while (begin < end && space(begin)) ++begin;
  if (right != 0)
    while (end > begin && space(end - 1)) --end;
  CString middle = substr(begin, end - begin);
  *this = middle;
}

// Keeps this object's own limit, whereas the defaulted copy assignment takes over the other's.
const CString& CQNSafeString::operator=(const CString& text) {
  CString::operator=(text);
  EnforceLimit();
  return *this;
}

const CString& CQNSafeString::operator=(const char* text) {
  CString::operator=(OrEmpty(text));
  EnforceLimit();
  return *this;
}

const CString& CQNSafeString::operator=(const wchar_t* text) {
  CString::operator=(FromWide(text));
  EnforceLimit();
  return *this;
}

const CString& CQNSafeString::operator=(const unsigned char* text) {
  return *this = reinterpret_cast<const char*>(text);
}

// With a limit of 4, "abc" plus "de" is briefly "abcde" and ends as "abcd"; the caller gets no
// sign of the cut.
const CString& CQNSafeString::operator+=(const CString& text) {
  append(text);
  EnforceLimit();
  return *this;
}

const CString& CQNSafeString::operator+=(char ch) {
  push_back(ch);
  EnforceLimit();
  return *this;
}

const CString& CQNSafeString::operator+=(const char* text) {
  append(OrEmpty(text));
  EnforceLimit();
  return *this;
}
