#pragma once
// BSTR: a string of 16-bit characters that carries its length (in bytes) in
// the 4 bytes before its first character and ends with a 16-bit zero, so it
// may hold zero characters inside. A null BSTR is the empty string. Texts of
// this system are code page 1252 bytes; they become BSTRs only at the COM
// boundary (TextToBstr, BstrToText).
//
// CoTaskMemAlloc / CoTaskMemFree are the task allocator through which COM
// functions hand out memory that the caller frees (StringFromCLSID).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/hresult.h"
#include "platform/core/wintypes.h"
#include "platform_com_export.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// A new BSTR holding the zero-terminated text (null for a null text).
PLATFORM_COM_API BSTR SysAllocString(const OLECHAR* psz);
// A new BSTR of cch characters copied from text, or zero-filled when text is
// null. Null when the memory cannot be had.
PLATFORM_COM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT cch);
PLATFORM_COM_API void SysFreeString(BSTR bstr);
// Characters (not counting the terminator); 0 for null.
PLATFORM_COM_API UINT SysStringLen(BSTR bstr);
// Bytes (not counting the terminator); 0 for null.
PLATFORM_COM_API UINT SysStringByteLen(BSTR bstr);

PLATFORM_COM_API LPVOID CoTaskMemAlloc(std::size_t cb);
PLATFORM_COM_API void CoTaskMemFree(LPVOID pv);

namespace pm::com {

// BSTRs alive in the process (debug counter for tests).
PLATFORM_COM_API long LiveStringCount();

// A new BSTR of a 1252 text (the caller owns it); null when out of memory.
PLATFORM_COM_API BSTR TextToBstr(std::string_view text);
// The 1252 text of a BSTR, all its characters; a character 1252 cannot hold
// becomes '?'.
PLATFORM_COM_API std::string BstrToText(BSTR bstr);
// The characters of a BSTR (empty for null).
inline std::u16string_view BstrView(BSTR bstr) { return {bstr, SysStringLen(bstr)}; }

// An owned BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::string_view text1252) : s_(TextToBstr(text1252)) {}
  explicit Bstr(std::u16string_view text)
      : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr& o) : s_(o.Copy()) {}
  Bstr(Bstr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  Bstr& operator=(const Bstr& o) {
    if (this != &o) Attach(o.Copy());
    return *this;
  }
  Bstr& operator=(Bstr&& o) noexcept {
    if (this != &o) Attach(std::exchange(o.s_, nullptr));
    return *this;
  }
  ~Bstr() { SysFreeString(s_); }

  BSTR get() const { return s_; }
  // A new copy the caller owns.
  BSTR Copy() const { return s_ ? SysAllocStringLen(s_, SysStringLen(s_)) : nullptr; }
  void Attach(BSTR s) { SysFreeString(std::exchange(s_, s)); }
  BSTR Detach() { return std::exchange(s_, nullptr); }
  // Out-parameter slot: frees what is held and answers the address.
  BSTR* put() {
    Attach(nullptr);
    return &s_;
  }
  UINT Length() const { return SysStringLen(s_); }
  std::string Text() const { return BstrToText(s_); }
  std::u16string_view View() const { return BstrView(s_); }

 private:
  BSTR s_ = nullptr;
};

inline bool operator==(const Bstr& a, const Bstr& b) { return a.View() == b.View(); }

}  // namespace pm::com
