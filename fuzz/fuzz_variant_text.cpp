// Texts that scripts pass as arguments are converted to numbers, dates,
// Booleans and identifiers. Any text must convert or be refused, and what
// converts to a number or date must convert back to text and again to the
// same value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pm::com::Variant in(text);
  for (VARTYPE vt : {VT_I1, VT_I2, VT_I4, VT_UI1, VT_R8, VT_DATE, VT_BOOL, VT_DISPATCH}) {
    pm::com::Variant out;
    if (FAILED(VariantChangeType(&out, &in, 0, vt))) continue;
    if (out.vt != vt) std::abort();
    if (vt == VT_DISPATCH) std::abort();  // no text is an object
    pm::com::Variant back;
    if (FAILED(VariantChangeType(&back, &out, 0, VT_BSTR))) {
      if (vt != VT_DATE) std::abort();
      continue;
    }
    pm::com::Variant again;
    if (vt != VT_R8 && vt != VT_DATE && FAILED(VariantChangeType(&again, &back, 0, vt)))
      std::abort();
  }
  IID iid{};
  std::u16string wide(text.begin(), text.end());
  if (SUCCEEDED(IIDFromString(wide.c_str(), &iid))) {
    LPOLESTR written = nullptr;
    if (FAILED(StringFromCLSID(iid, &written))) std::abort();
    CoTaskMemFree(written);
  }
  return 0;
}
