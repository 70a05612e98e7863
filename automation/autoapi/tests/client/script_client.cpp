// A scripting client of the automation server, run by its tests in a fresh
// process: it creates the property bag by program id through the registry
// store, calls it late-bound, and checks that the server library goes once
// the last object is released. The exit status names the first step that
// failed (0: all passed).
#include <cstdio>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/core/dynlib.h"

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
    step = 7;
  }
  // The last CoUninitialize asks the server whether it may go.
  CoUninitialize();
  if (GetModuleHandle("autoapi")) return 8;
  return step == 7 ? 0 : step;
}
