/*
 * Turns VARIANT arguments into plain values and object identifiers into text and back. The
 * converters work on a local copy, so the caller's VARIANT is not altered, and set `out` only once
 * they have succeeded. Pointers taken from the argument or the copy are borrowed, so a result that
 * outlives the call is duplicated or gets its own reference.
 */
#include "automation/autoapi/apiobjects/arguments.h"

#include <cstdio>
#include <string_view>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/core/codepage.h"

namespace Ulmec {

bool IsMissing(const VARIANT& v) {
  return v.vt == VT_EMPTY || (v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND);
}

bool VariantToLong(const VARIANT& v, LONG& out) {
  pm::com::Variant copy;
  // VT_EMPTY converts to 0 here, so a caller that must notice an omitted argument has to ask
  // IsMissing first.
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_I4))) return false;
  out = copy.lVal;
  return true;
}

bool VariantToBool(const VARIANT& v, bool& out) {
  pm::com::Variant copy;
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_BOOL))) return false;
  // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and not against 1.
  out = copy.boolVal != VARIANT_FALSE;
  return true;
}

bool VariantToBSTR(const VARIANT& v, pm::com::Bstr& out) {
  BSTR taken = nullptr;
  pm::com::Variant copy;
  if (v.vt == VT_BSTR) {
    // Borrowed from the argument; the allocation below gives `out` a string of its own.
    taken = v.bstrVal;
  } else if (v.vt != VT_EMPTY) {
    if (FAILED(VariantChangeType(&copy, &v, 0, VT_BSTR)) || copy.vt != VT_BSTR) return false;
    taken = copy.bstrVal;
  }
  if (!taken) {
    out.Attach(nullptr);
    return true;
  }
  // The stored length bounds the scan: five characters "AB", zero, "CD" give 2, and a string
  // without a zero is kept whole.
  UINT length = 0;
  while (length < SysStringLen(taken) && taken[length] != 0) ++length;
  BSTR text = SysAllocStringLen(taken, length);
  if (!text) return false;
  out.Attach(text);
  return true;
}

bool VariantToText(const VARIANT& v, std::string& out) {
  // The whole text, zero characters included: a property bag must find by
  // its Value a name that Add took whole.
  if (v.vt == VT_BSTR || v.vt == (VT_BYREF | VT_BSTR)) {
    // A by-reference string is read directly, because VariantToBSTR would cut it at a zero
    // character; a null reference counts as a null string.
    BSTR s = v.vt == VT_BSTR ? v.bstrVal : (v.pbstrVal ? *v.pbstrVal : nullptr);
    out = pm::com::BstrToText(s);
    return true;
  }
  pm::com::Bstr text;
  if (!VariantToBSTR(v, text)) return false;
  out = text.Text();
  return true;
}

bool VariantToUnknown(const VARIANT& v, pm::com::ComPtr<IUnknown>& out) {
  IUnknown* taken = nullptr;
  pm::com::Variant copy;
  switch (v.vt) {
    case VT_DISPATCH:
      taken = v.pdispVal;
      break;
    case VT_UNKNOWN:
      taken = v.punkVal;
      break;
    case VT_EMPTY:
      break;
    default: {
      // VT_DISPATCH is tried first, and only E_NOINTERFACE leads to the VT_UNKNOWN attempt; a
      // number or a plain text therefore fails.
      HRESULT hr = VariantChangeType(&copy, &v, 0, VT_DISPATCH);
      if (SUCCEEDED(hr) && copy.vt == VT_DISPATCH) {
        taken = copy.pdispVal;
      } else if (hr == E_NOINTERFACE && SUCCEEDED(VariantChangeType(&copy, &v, 0, VT_UNKNOWN)) &&
                 copy.vt == VT_UNKNOWN) {
        taken = copy.punkVal;
      } else {
        return false;
      }
    }
  }
  // Asking for IUnknown yields the object's COM identity, so two results can be compared by
  // pointer. It also adds the reference that outlives `copy`.
  pm::com::ComPtr<IUnknown> identity;
  if (taken && FAILED(taken->QueryInterface(IID_IUnknown, identity.put_void()))) return false;
  out = std::move(identity);
  return true;
}

BSTR ObjectIdToText(const PtUCId& id) {
  char number[16];
  // Padded to eight digits: 255 gives "+000000FF".
  std::snprintf(number, sizeof number, "+%08lX", static_cast<unsigned long>(id.GetNumber()));
  return pm::com::TextToBstr(pm::com::GuidText(id.GetGuid()) + number);
}

HRESULT ObjectIdFromText(BSTR text, PtUCObjectId& id) {
  // Reset first and assigned again only at the end, so a failure leaves the null identifier.
  id = PtUCObjectId();
  std::string narrow = pm::com::BstrToText(text);
  if (narrow.empty() || narrow[0] != '{') return E_INVALIDARG;
  // The last brace is used, so a stray "}" later in the text lands in the GUID part and the parser
  // rejects it.
  std::size_t close = narrow.rfind('}');
  if (close == std::string::npos) return E_INVALIDARG;
  std::u16string guidText = pm::cp1252::ToUtf16(narrow.substr(0, close + 1));
  IID guid{};
  HRESULT hr = IIDFromString(guidText.c_str(), &guid);
  if (FAILED(hr)) return hr;
  unsigned long long number = 0;
  std::string_view rest = std::string_view(narrow).substr(close + 1);
  if (!rest.empty()) {
    if (rest[0] != '+') return E_INVALIDARG;
    // "+0x2A" and "+2A" both give 42. A bare "+0x" keeps its prefix, and the "x" is then refused
    // as a digit.
    rest.remove_prefix(1);
    // Hexadecimal digits only (with the "0x" that a base-16 reader takes):
    // no blanks, no sign, and nothing above 32 bits.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
      rest.remove_prefix(2);
    for (char c : rest) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return E_INVALIDARG;
      number = number * 16 + static_cast<unsigned>(digit);
      // Checked after each digit, so the 64-bit total cannot overflow: "100000000" fails at its
      // ninth digit, while extra leading zeros do no harm.
      if (number > 0xFFFFFFFFull) return E_INVALIDARG;
    }
  }
  // The GUID in its memory layout: the identifier's byte form.
  BYTE bytes[8];
  // Shifts put the low byte first whatever the host's byte order: a Data1 of 0x00112233 becomes 33
  // 22 11 00. Data4 is already bytes and is copied in order.
  bytes[0] = static_cast<BYTE>(guid.Data1);
  bytes[1] = static_cast<BYTE>(guid.Data1 >> 8);
  bytes[2] = static_cast<BYTE>(guid.Data1 >> 16);
  bytes[3] = static_cast<BYTE>(guid.Data1 >> 24);
  bytes[4] = static_cast<BYTE>(guid.Data2);
  bytes[5] = static_cast<BYTE>(guid.Data2 >> 8);
  bytes[6] = static_cast<BYTE>(guid.Data3);
  bytes[7] = static_cast<BYTE>(guid.Data3 >> 8);
  BYTE all[16];
  for (int i = 0; i < 8; ++i) {
    all[i] = bytes[i];
    all[8 + i] = guid.Data4[i];
  }
  id = PtUCObjectId(all, static_cast<DWORD>(number));
  return S_OK;
}

}  // namespace Ulmec
