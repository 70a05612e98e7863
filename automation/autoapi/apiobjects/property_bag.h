#pragma once
// ULPropertyBag (coclass PropertyBag, creatable): an ordered list of named
// VARIANT values that travels between scripts and the API, and its copies
// to and from the provider's property lists.
#include <string>
#include <vector>

#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"

namespace Ulmec {

class AUTOAPI_API ULPropertyBag : public ApiObject<ULPropertyBag, IULPropertyBag> {
 public:
  static constexpr const char* kComponentName = "Property Bag Component ";
  static constexpr const char* kErrorSource = "Quorba.Ulmec.PropertyBag.4.1";
  static const CLSID& Clsid() { return CLSID_PropertyBag; }

  HRESULT FinalConstruct() { return S_OK; }

  HRESULT get_Count(LONG* pVal) override;
  HRESULT get_Value(VARIANT Property, VARIANT* pVal) override;
  HRESULT put_Value(VARIANT Property, VARIANT newVal) override;
  HRESULT get_Name(LONG PropertyIdx, BSTR* pVal) override;
  HRESULT ClearAll() override;
  HRESULT Add(BSTR Name, VARIANT Value, VARIANT_BOOL* pVal) override;

  static const pm::com::DispatchTable<ULPropertyBag>& DispatchMembers();

 private:
  struct Entry {
    std::string name;
    pm::com::Variant value;
  };
  std::vector<Entry> m_entries;
};

// The name rule of Add and the Value setter: leading white space removed;
// false when the rest is empty or begins with a digit, "+" or "-".
AUTOAPI_API bool NormalizePropertyName(std::string& name);

// Fills a bag from a list (the bag's ClearAll, then Add per entry in order;
// an Add that answers FALSE gives E_FAIL), and a list from a bag, both
// through the bag's interface alone.
AUTOAPI_API HRESULT PropertyListToBag(IULPropertyBag* bag, const UlmecProxy::PropertyList& list);
AUTOAPI_API HRESULT BagToPropertyList(UlmecProxy::PropertyList& list, IULPropertyBag* bag);

// A new bag made inside the server (not through the class factory), filled
// from list; the failing HRESULT when it cannot be made or filled.
AUTOAPI_API HRESULT NewPropertyBag(const UlmecProxy::PropertyList& list, IULPropertyBag** bag);

}  // namespace Ulmec
