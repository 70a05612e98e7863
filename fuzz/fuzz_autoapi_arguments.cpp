// Arguments that scripts pass to the automation objects as VARIANTs: the
// input becomes a text, a number or a real, directly or by reference, and
// is read as a string, an object and a number. A string read is cut at its
// first zero character and never longer than the text; no number or text
// yields an object; nothing may leak.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  pm::com::Variant value;
  switch (data[0] % 4) {
    case 0:
      value = pm::com::Variant(text);
      break;
    case 1: {
      LONG n = 0;
      std::memcpy(&n, text.data(), std::min<size_t>(text.size(), sizeof n));
      value = pm::com::Variant(n);
      break;
    }
    case 2: {
      double d = 0;
      std::memcpy(&d, text.data(), std::min<size_t>(text.size(), sizeof d));
      value = pm::com::Variant(d);
      break;
    }
    default:
      value.vt = VT_NULL;
      break;
  }
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = &value;
  for (const VARIANT* v :
       {static_cast<const VARIANT*>(&value), static_cast<const VARIANT*>(&byRef)}) {
    pm::com::Bstr s;
    if (Ulmec::VariantToBSTR(*v, s) && s.get()) {
      const UINT n = SysStringLen(s.get());
      for (UINT i = 0; i < n; ++i)
        if (s.get()[i] == 0) std::abort();
      if (value.vt == VT_BSTR && n > text.size()) std::abort();
    }
    pm::com::ComPtr<IUnknown> object;
    if (Ulmec::VariantToUnknown(*v, object) && object) std::abort();
    LONG number = 0;
    Ulmec::VariantToLong(*v, number);
    std::string narrow;
    Ulmec::VariantToText(*v, narrow);
  }
  return 0;
}
