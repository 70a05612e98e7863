#pragma once
// CQNSafeString: a text that never grows beyond its maximum length; every
// constructor, assignment and append cuts the value back to the maximum
// (0 or less: no limit). CQNName is the name of a base object, a safe
// string of 128 characters.
#include <cwchar>

#include "platform/core/collections.h"
#include "repoobjects_export.h"

class REPOOBJECTS_API CQNSafeString : public CString {
 public:
  explicit CQNSafeString(int maxLength);
  CQNSafeString(int maxLength, const CString& text);
  CQNSafeString(int maxLength, char ch, int repeat);
  CQNSafeString(int maxLength, const char* text);
  CQNSafeString(int maxLength, const wchar_t* text);
  // At most length characters of the text, never past its terminator.
  CQNSafeString(int maxLength, const char* text, int length);
  CQNSafeString(int maxLength, const unsigned char* text);
  CQNSafeString(const CQNSafeString&) = default;
  CQNSafeString& operator=(const CQNSafeString&) = default;
  virtual ~CQNSafeString();

  // Removes white space at the front (left) and/or at the back (right).
  void Trim(int left, int right);

  const CString& operator=(const CString& text);
  const CString& operator=(const char* text);
  const CString& operator=(const wchar_t* text);
  const CString& operator=(const unsigned char* text);
  const CString& operator+=(const CString& text);
  const CString& operator+=(char ch);
  const CString& operator+=(const char* text);

  int GetMaxLength() const { return m_nMaxLength; }

 protected:
  void EnforceLimit();

 private:
  int m_nMaxLength = 0;
};

class REPOOBJECTS_API CQNName : public CQNSafeString {
 public:
  static constexpr int kMaxLength = 128;
  CQNName() : CQNSafeString(kMaxLength) {}
  explicit CQNName(const char* text) : CQNSafeString(kMaxLength, text) {}
  explicit CQNName(const CString& text) : CQNSafeString(kMaxLength, text) {}
  using CQNSafeString::operator=;
  using CQNSafeString::operator+=;
};
