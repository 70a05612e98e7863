// A scripting client of the automation server, run by its tests in a fresh
// process: it creates the property bag by program id through the registry
// store, calls it late-bound, and checks that the server library goes once
// the last object is released. The exit status names the first step that
// failed (0: all passed).
#include <cstdio>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/typelib.h"
#include "platform/core/dynlib.h"

namespace {
// The client knows the server's identifiers only as numbers.
constexpr GUID LIBID{0xEDCC1B58, 0x24AD, 0x4710, {0x83, 0x77, 0xD7, 0x38, 0x6F, 0xB5, 0x72, 0x47}};
constexpr CLSID CLSID_PropertyBag{
    0x1C9439D8, 0x66E9, 0x44DE, {0xA7, 0xBF, 0xE4, 0x33, 0x8B, 0x3B, 0xC5, 0xC2}};
}  // namespace

int main() {
  using pm::com::Variant;
  if (FAILED(CoInitialize(nullptr))) return 1;
  if (GetModuleHandle("autoapi")) return 2;
  int step = 0;
  {
    pm::com::ComPtr<IDispatch> bag;
    HRESULT hr = pm::com::CreateInstanceByProgId("Quorba.Ulmec.PropertyBag", CLSCTX_INPROC_SERVER,
                                                 IID_IDispatch, bag.put_void());
    if (FAILED(hr) || !bag) {
      std::fprintf(stderr, "creation failed: 0x%08X\n", static_cast<unsigned>(hr));
      return 3;
    }
    if (!GetModuleHandle("autoapi")) return 4;
    Variant added;
    if (pm::com::InvokeByName(bag.get(), "Add", DISPATCH_METHOD,
                              {Variant(std::string_view("Name")), Variant(std::string_view("A"))},
                              &added, nullptr) != S_OK ||
        added.vt != VT_BOOL || added.boolVal != VARIANT_TRUE)
      return 5;
    Variant value;
    if (pm::com::InvokeByName(bag.get(), "Value", DISPATCH_PROPERTYGET,
                              {Variant(std::string_view("Name"))}, &value, nullptr) != S_OK ||
        value.vt != VT_BSTR || pm::com::BstrToText(value.bstrVal) != "A")
      return 6;
    // The bag describes itself from the registered type library.
    pm::com::ComPtr<ITypeInfo> info;
    if (bag->GetTypeInfo(0, 0, info.put()) != S_OK || !info) return 7;
    BSTR name = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    bool named = pm::com::BstrToText(name) == "IULPropertyBag";
    SysFreeString(name);
    if (!named) return 8;
    pm::com::ComPtr<ITypeLib> library;
    if (LoadRegTypeLib(LIBID, 4, 1, 1033, library.put()) != S_OK) return 9;
    pm::com::ComPtr<ITypeInfo> bagClass;
    if (library->GetTypeInfoOfGuid(CLSID_PropertyBag, bagClass.put()) != S_OK) return 10;
    step = 11;
  }
  // The last CoUninitialize asks the server whether it may go.
  CoUninitialize();
  if (GetModuleHandle("autoapi")) return 12;
  return step == 11 ? 0 : step;
}
