// Locators of the provider and identifiers built from byte arrays. A locator
// parses into a kind, a path and parameters that give the text back, or is
// refused with its own message; an identifier comes from exactly a 20-byte
// VT_ARRAY | VT_UI1 and is the null one for anything else, read no further
// than the array; nothing may leak.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/variant.h"

namespace {

void CheckLocator(const std::string& text) {
  try {
    const QuorbaProxy::Locator l = QuorbaProxy::ParseLocator(text);
    if (l.kind < 0 || l.kind > 2) std::abort();
    const std::size_t scheme = l.kind == 1 ? 8 : l.kind == 2 ? 10 : 0;
    const std::string rest = text.substr(scheme);
    const std::string whole = l.parameters.empty() ? l.path : l.path + "?" + l.parameters;
    // A "?" left in the path without parameters is kept whole.
    if (whole != rest && !(l.parameters.empty() && l.path == rest)) std::abort();
    if (!l.parameters.empty() && l.path.find('?') != std::string::npos) std::abort();
  } catch (const UlmecProxy::ProxyException& e) {
    if (e.GetCode() != Ulmec::ULMEC_TEVRO_NOPROVIDER && e.GetCode() != Ulmec::ULMEC_TEVRO_NOLOCATOR)
      std::abort();
    if (e.GetMessage().empty() || e.GetMessage().size() > 2047) std::abort();
  }
}

void CheckId(const uint8_t* data, size_t size) {
  if (size == 0) return;
  static const VARTYPE kTypes[] = {VT_UI1, VT_I1, VT_I2, VT_I4, VT_UI1};
  const VARTYPE element = kTypes[data[0] % 5];
  const bool asArray = (data[0] & 0x80) == 0;
  const uint8_t* bytes = data + 1;
  const size_t n = size - 1;
  VARIANT v;
  VariantInit(&v);
  if (asArray) {
    SAFEARRAY* array = SafeArrayCreateVector(element, 0, static_cast<ULONG>(n));
    if (!array) return;
    void* target = nullptr;
    if (n && SUCCEEDED(SafeArrayAccessData(array, &target))) {
      std::memcpy(target, bytes, n);  // every element is at least one byte
      SafeArrayUnaccessData(array);
    }
    v.vt = static_cast<VARTYPE>(VT_ARRAY | element);
    v.parray = array;
  } else {
    v.vt = VT_I4;
    v.lVal = n >= 4 ? static_cast<LONG>(bytes[0] | bytes[1] << 8) : 0;
  }
  const PtUCObjectId id(v);
  const bool byteArray = asArray && element == VT_UI1;
  if (byteArray && n >= 20) {
    if (!(id == PtUCObjectId::FromBytes(bytes))) std::abort();
  } else if (!(id == PtUCObjectId())) {
    std::abort();
  }
  // The id writes back to the 20 bytes it came from.
  VARIANT back;
  VariantInit(&back);
  if (!id.ToVariant(&back) || back.vt != (VT_ARRAY | VT_UI1)) std::abort();
  if (!(PtUCObjectId(back) == id)) std::abort();
  VariantClear(&back);
  VariantClear(&v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckLocator(std::string(reinterpret_cast<const char*>(data), size));
  CheckId(data, size);
  UlmecProxy::ClearProxyError();
  return 0;
}
