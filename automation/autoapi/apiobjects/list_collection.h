#pragma once
// What the list collections share beyond the platform's item list: finding
// the item that a Remove selector names.
#include <cstddef>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

// The position and registration id of the item that `selector` names: an
// object that answers _IULCollectionBridge as a member, or a position
// counted from 0 (unlike Item, which counts from 1). Failures are reported
// by Reporter with the insert `argument`; membershipCode for an object that
// is not one of the collection's members.
template <class Reporter, class Item>
HRESULT ResolveRemoveSelector(const pm::com::ItemList<Item>& items, const VARIANT& selector,
                              const char* argument, HRESULT membershipCode, std::size_t& position,
                              ULONG_PTR& registrationId) {
  if (IsMissing(selector)) return Reporter::ReportError(ULMEC_E_MISSINGARG, 0, {argument});
  auto bridgeOf = [](IUnknown* object, LONG& member, ULONG_PTR& id) {
    pm::com::ComPtr<_IULCollectionBridge> bridge;
    member = 0;
    id = 0;
    if (!object || FAILED(object->QueryInterface(_IULCollectionBridge::Iid(), bridge.put_void())) ||
        !bridge)
      return false;
    member = bridge->IsMember();
    if (member) id = bridge->GetRegistrationId();
    return true;
  };

  VARTYPE base = selector.vt & ~VT_BYREF;
  pm::com::ComPtr<IUnknown> object;
  bool holdsObject = base == VT_DISPATCH || base == VT_UNKNOWN;
  if (holdsObject) {
    if (!VariantToUnknown(selector, object) || !object)
      return Reporter::ReportError(ULMEC_E_POINTERARG, 0, {argument});
  } else {
    holdsObject = VariantToUnknown(selector, object) && object;
  }
  if (holdsObject) {
    LONG member = 0;
    ULONG_PTR id = 0;
    if (!bridgeOf(object.get(), member, id) || !member)
      return Reporter::ReportError(membershipCode, 0, {argument});
    for (std::size_t i = 0; i < items.items().size(); ++i) {
      LONG itemMember = 0;
      ULONG_PTR itemId = 0;
      if (bridgeOf(items.items()[i].get(), itemMember, itemId) && itemMember && itemId == id) {
        position = i;
        registrationId = id;
        return S_OK;
      }
    }
    return Reporter::ReportError(membershipCode, 0, {argument});
  }

  LONG index = 0;
  if (!VariantToLong(selector, index))
    return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {argument});
  if (index < 0 || static_cast<std::size_t>(index) >= items.items().size())
    return Reporter::ReportError(ULMEC_E_INDEXARG, 0, {argument});
  LONG member = 0;
  ULONG_PTR id = 0;
  if (!bridgeOf(items.items()[static_cast<std::size_t>(index)].get(), member, id) || !member)
    return Reporter::ReportError(membershipCode, 0, {argument});
  position = static_cast<std::size_t>(index);
  registrationId = id;
  return S_OK;
}

// The first element of a list collection that its bridge still counts as a
// member (what Clear removes next), or null when none is left.
template <class Items>
auto FirstCollectionMember(const Items& items) -> decltype(items.begin()->get()) {
  for (const auto& item : items) {
    pm::com::ComPtr<_IULCollectionBridge> bridge;
    if (item && SUCCEEDED(item->QueryInterface(_IULCollectionBridge::Iid(), bridge.put_void())) &&
        bridge && bridge->IsMember())
      return item.get();
  }
  return nullptr;
}

}  // namespace Ulmec
