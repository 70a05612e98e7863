// Texts that scripts hand to the automation server: object identifiers as
// text, and property names and values added to a property bag. Any text
// must parse or be refused; an identifier that parses must write back to a
// text that parses to the same identifier; a bag takes or refuses a name
// and finds what it took; nothing may leak.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  (void)initialised;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pm::com::Bstr bstr(text);

  PtUCObjectId id;
  if (SUCCEEDED(Ulmec::ObjectIdFromText(bstr.get(), id))) {
    pm::com::Bstr back;
    back.Attach(Ulmec::ObjectIdToText(id));
    PtUCObjectId again;
    if (FAILED(Ulmec::ObjectIdFromText(back.get(), again)) || !(again == id)) std::abort();
  } else if (!(id == PtUCObjectId())) {
    std::abort();
  }

  {
    pm::com::ComPtr<Ulmec::IULPropertyBag> bag;
    if (FAILED(pm::com::CreateInstance<Ulmec::ULPropertyBag>(Ulmec::IID_IULPropertyBag,
                                                             bag.put_void())))
      std::abort();
    VARIANT_BOOL added = VARIANT_FALSE;
    pm::com::Variant value(text);
    HRESULT hr = bag->Add(bstr.get(), value, &added);
    std::string name = bstr.Text();
    bool valid = Ulmec::NormalizePropertyName(name);
    if (SUCCEEDED(hr) != valid || (added == VARIANT_TRUE) != valid) std::abort();
    pm::com::Variant selector{std::string_view(name)};
    pm::com::Variant found;
    hr = bag->get_Value(selector, &found);
    // A name that reads as a number is a position; any other taken name is found.
    LONG position = 0;
    if (valid && !Ulmec::VariantToLong(selector, position) && FAILED(hr)) std::abort();
    bag->put_Value(pm::com::Variant(text), value);
    UlmecProxy::PropertyList list;
    if (FAILED(Ulmec::BagToPropertyList(list, bag.get()))) std::abort();
    pm::com::ComPtr<Ulmec::IULPropertyBag> copy;
    if (FAILED(Ulmec::NewPropertyBag(list, copy.put()))) std::abort();
  }
  SetErrorInfo(0, nullptr);
  return 0;
}
