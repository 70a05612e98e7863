/*
 * Builds the model data objects and publishes their members to late-bound clients. A construction
 * hook reads the context left in m_context, lets a provider factory fill m_spProxy inside
 * ProxyCall, and then drops the context. Collections go one step further and bind their lazy
 * vector, which has to come last because the vector works on the provider the factory has just
 * made. Counting and enumerating then run on that vector, while the dispatch tables tie names and
 * dispatch ids to the getters, putters and methods.
 */
#include "automation/autoapi/apiobjects/model_data.h"

#include <memory>

namespace Ulmec {

using pm::com::kOptional;
using pm::com::kRetVal;
using UlmecProxy::IModelObjectCollectionProxy;

// --- ULModelObject --------------------------------------------------------------------------

HRESULT ULModelObject::FinalConstruct() {
  // The members call through m_spProxy without testing it, so construction has to fail here rather
  // than yield an object that has no provider.
  const auto* context = ContextAs<IModelObjectCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  // get_Context later needs this provider as the parent for the owner object. It is read now
  // because the context it comes from is released a few lines down.
  m_spCollection = context->provider();
  HRESULT hr = ProxyCall<ULModelObject>(
      [&] { UlmecProxy::CreateModelObjectProxy(m_spProxy, context->provider(), context->item()); });
  if (FAILED(hr)) return hr;
  // `context` points into m_context, so it must not be used after this reset. On the failure path
  // above the context is left in place.
  m_context.reset();
  return S_OK;
}

// --- ULModelObjectCollection ----------------------------------------------------------------

HRESULT ULModelObjectCollection::FinalConstruct() {
  // The parent is a provider of the same kind: Collect and the index-free get_Item pass their own
  // collection provider, so a new collection is always derived from an existing one.
  const auto* context = ContextAs<IModelObjectCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  HRESULT hr = ProxyCall<ULModelObjectCollection>([&] {
    UlmecProxy::CreateModelObjectCollectionProxy(m_spProxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  m_context.reset();
  // The lambda makes an iterator provider for a given collection provider. It captures nothing, so
  // it does not depend on this object.
  hr = m_coll.Bind(m_spProxy.get(), [](auto& iterator, IModelObjectCollectionProxy* collection) {
    UlmecProxy::CreateModelObjectIteratorProxy(iterator, collection);
  });
  // Bind answers a bare HRESULT, so the message text is fetched from the provider error record,
  // with no other provider call in between.
  if (FAILED(hr)) return ReportProxyError(hr, UlmecProxy::GetProxyError().text);
  return S_OK;
}

// Counts through the lazy vector instead of asking m_spProxy. A null pVal gives plain E_POINTER,
// without the error report that get_Root or get_Depth would file.
HRESULT ULModelObjectCollection::get_Count(LONG* pVal) {
  if (!pVal) return E_POINTER;
  long count = 0;
  // The local is copied to *pVal whatever the outcome: if Count fails without touching it, the
  // caller reads 0 beside the failure code.
  const HRESULT hr = m_coll.Count(count);
  *pVal = count;
  return hr;
}

// The enumerator is given the address of this object's own vector, not a list of elements, so
// m_coll must stay bound and in place while enumerators are in use.
HRESULT ULModelObjectCollection::get__NewEnum(IUnknown** ppVal) {
  return CLazyEnum<CModelObjectVector, IULModelObject>::Create(Identity(), &m_coll, IID_IUnknown,
                                                               reinterpret_cast<void**>(ppVal));
}

namespace {

// Binds an element's provider through its factory from the element's
// construction context; the context is dropped once bound.
template <class T, class Parent, class Provider, class Factory>
HRESULT BindProvider(std::unique_ptr<IConstructorContext>& kept,
                     UlmecProxy::ProxyPtr<Provider>& out, Factory factory,
                     UlmecProxy::ProxyPtr<Parent>* parent = nullptr) {
  // Parent must match the provider type that the creator handed to MakeChild. A property made by
  // MakeProperty, for example, carries a context for IModelPropertyCollectionProxy. If ContextAs
  // finds no such context, construction ends with E_UNEXPECTED.
  const auto* context = ContextAs<Parent>(kept);
  if (!context) return E_UNEXPECTED;
  // ULModelPropertyCollection is the one caller that asks for this: it keeps the object's provider
  // so that get_Item can name the object's class when it refuses a property.
  if (parent) *parent = context->provider();
  // T only selects the class that failures are reported for. The item is reached through the
  // context, so the factory has to finish before the reset below.
  HRESULT hr = ProxyCall<T>([&] { factory(out, context->provider(), context->item()); });
  if (FAILED(hr)) return hr;
  kept.reset();
  return S_OK;
}

// Attaches a collection's vector to its provider.
template <class T, class Vector, class Proxy, class Factory>
HRESULT Attach(Vector& vector, Proxy* proxy, Factory factory) {
  // Needs a provider that is already filled in, so callers run it only after BindProvider has
  // succeeded. ULModelObjectCollection writes out the same step in its own FinalConstruct.
  HRESULT hr = vector.Bind(proxy, factory);
  if (FAILED(hr)) return T::ReportProxyError(hr, UlmecProxy::GetProxyError().text);
  return S_OK;
}

}  // namespace

// The table is built on the first call by a lambda that is invoked on the spot. The language
// guarantees that this happens once even with several threads, and the returned reference stays
// good because the table is static.
const pm::com::DispatchTable<ULModelObject>& ULModelObject::DispatchMembers() {
  using T = ULModelObject;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"ppVal", kRetVal};
    // VARIANT_BOOL is a typedef of short, so the C++ type alone cannot tell a boolean result from
    // a VT_I2. The type is therefore stated here.
    const pm::com::Param boolOut{"ppVal", kRetVal, VT_BOOL};
    // Id 0 is DISPID_VALUE, which makes ClassName the default member: a script that uses the
    // object as a plain value gets its class name. Clients may store the ids, so changing one
    // breaks them.
    t.Get("ClassName", 0, &T::get_ClassName, {out})
        .Get("ObjectId", 0x60020001, &T::get_ObjectId, {out})
        .Get("Name", 0x60020002, &T::get_Name, {out})
        .Get("ClassId", 0x60020003, &T::get_ClassId, {out})
        .Get("Context", 0x60020004, &T::get_Context, {out})
        .Get("Flags", 0x60020005, &T::get_Flags, {out})
        .Get("Properties", 0x60020006, &T::get_Properties, {out})
        .Method("CollectProperties", 0x60020007, &T::CollectProperties,
                {{"ClassIds", kOptional}, {"MustBeOn", kOptional}, {"MustBeOff", kOptional}, out})
        .Method("IsInstanceOf", 0x60020008, &T::IsInstanceOf, {{"ClassId"}, boolOut})
        .Method("IsValid", 0x60020009, &T::IsValid, {boolOut});
    return t;
  }();
  return table;
}

const pm::com::DispatchTable<ULModelObjectCollection>& ULModelObjectCollection::DispatchMembers() {
  using T = ULModelObjectCollection;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"pVal", kRetVal};
    // SAFEARRAY** says nothing about the element type, hence the explicit VT_ARRAY | VT_BSTR.
    const pm::com::Param texts{"pVal", kRetVal, VT_ARRAY | VT_BSTR};
    // Item is the default member with both inputs optional, so a call with an id, with a name and
    // a class, or with nothing at all reaches get_Item. DISPID_NEWENUM is the id that For Each
    // loops ask for.
    t.Get("Item", 0, &T::get_Item, {{"nIndex", kOptional}, {"Class", kOptional}, out})
        .Get("Count", 0x60020001, &T::get_Count, {out})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {out})
        .Get("Root", 0x60020002, &T::get_Root, {out})
        .Get("ClassIds", 0x60020003, &T::get_ClassIds, {texts})
        .Get("ClassNames", 0x60020004, &T::get_ClassNames, {texts})
        .Get("Depth", 0x60020005, &T::get_Depth, {out})
        .Get("MustBeOn", 0x60020006, &T::get_MustBeOn, {out})
        .Get("MustBeOff", 0x60020007, &T::get_MustBeOff, {out})
        .Method("Collect", 0x60020008, &T::Collect,
                {{"Root"},
                 {"ClassId", kOptional},
                 {"Depth", kOptional},
                 {"MustBeOn", kOptional},
                 {"MustBeOff", kOptional},
                 out})
        .Method("Add", 0x60020009, &T::Add, {{"Class"}, {"ObjectId", kOptional}, out})
        .Method("Remove", 0x6002000A, &T::Remove, {{"Object"}, {"pVal", kRetVal, VT_BOOL}});
    return t;
  }();
  return table;
}

// --- Properties and values -------------------------------------------------------------------

HRESULT ULModelProperty::FinalConstruct() {
  // A property has no vector to attach, so binding the provider is the whole construction. Its
  // values come from a separate collection that get_PropertyValues builds.
  return BindProvider<ULModelProperty, UlmecProxy::IModelPropertyCollectionProxy>(
      m_context, m_spProxy, [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyProxy(out, parent, item);
      });
}

const pm::com::DispatchTable<ULModelProperty>& ULModelProperty::DispatchMembers() {
  using T = ULModelProperty;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"ppVal", kRetVal};
    const pm::com::Param boolOut{"pVal", kRetVal, VT_BOOL};
    // Value is entered twice under id 0x60020005, once to read and once to write. Automation pairs
    // the two halves of a property by a shared id and picks one by the invoke flags. In the putter
    // the new value comes last and is required.
    t.Get("ClassName", 0, &T::get_ClassName, {out})
        .Get("ClassId", 0x60020001, &T::get_ClassId, {out})
        .Get("Count", 0x60020002, &T::get_Count, {out})
        .Get("Flags", 0x60020003, &T::get_Flags, {out})
        .Get("PropertyValues", 0x60020004, &T::get_PropertyValues, {out})
        .Get("Value", 0x60020005, &T::get_Value,
             {{"ValueId", kOptional}, {"ValueType", kOptional}, out})
        .Put("Value", 0x60020005, &T::put_Value,
             {{"ValueId", kOptional}, {"ValueType", kOptional}, {"value"}})
        .Get("DataType", 0x60020006, &T::get_DataType, {{"ValueId", kOptional}, out})
        .Method("FormatAsString", 0x60020007, &T::FormatAsString, {out})
        .Method("RemoveValue", 0x60020008, &T::RemoveValue, {{"ValueId", kOptional}, boolOut})
        .Method("RemoveAllValues", 0x60020009, &T::RemoveAllValues, {boolOut})
        .Method("IsValid", 0x6002000A, &T::IsValid, {boolOut});
    return t;
  }();
  return table;
}

HRESULT ULPropertyValue::FinalConstruct() {
  // The parent is the value collection's provider, which ULPropertyValueCollection::get_Item
  // passes on.
  return BindProvider<ULPropertyValue, UlmecProxy::IModelPropertyValueCollectionProxy>(
      m_context, m_spProxy, [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyValueProxy(out, parent, item);
      });
}

const pm::com::DispatchTable<ULPropertyValue>& ULPropertyValue::DispatchMembers() {
  using T = ULPropertyValue;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"ppVal", kRetVal};
    // VT_I4 matches the LONG elements that LongArray stores.
    const pm::com::Param numbers{"ppVal", kRetVal, VT_ARRAY | VT_I4};
    t.Get("ValueId", 0, &T::get_ValueId, {{"ValueType", kOptional}, out})
        .Get("PropertyClassId", 0x60020001, &T::get_PropertyClassId, {out})
        .Get("PropertyClassName", 0x60020002, &T::get_PropertyClassName, {out})
        .Get("Value", 0x60020003, &T::get_Value, {{"ValueType", kOptional}, out})
        .Get("ValueType", 0x60020004, &T::get_ValueType, {out})
        .Get("ValueIdType", 0x60020005, &T::get_ValueIdType, {out})
        .Method("GetSupportedValueTypes", 0x60020006, &T::GetSupportedValueTypes, {numbers})
        .Method("GetSupportedValueIdTypes", 0x60020007, &T::GetSupportedValueIdTypes, {numbers});
    return t;
  }();
  return table;
}

HRESULT ULModelPropertyCollection::FinalConstruct() {
  // The parent here is a model object's provider, since CollectProperties is what creates these
  // collections. The extra argument keeps that provider in m_spObject.
  HRESULT hr = BindProvider<ULModelPropertyCollection, UlmecProxy::IModelObjectProxy>(
      m_context, m_spProxy,
      [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyCollectionProxy(out, parent, item);
      },
      &m_spObject);
  if (FAILED(hr)) return hr;
  // The raw pointer is read from m_spProxy only now, after BindProvider has filled it; taken
  // earlier it would have been null.
  return Attach<ULModelPropertyCollection>(m_coll, m_spProxy.get(), [](auto& it, auto* c) {
    UlmecProxy::CreateModelPropertyIteratorProxy(it, c);
  });
}

HRESULT ULModelPropertyCollection::get_Count(LONG* pVal) {
  if (!pVal) return E_POINTER;
  long count = 0;
  const HRESULT hr = m_coll.Count(count);
  *pVal = count;
  return hr;
}

HRESULT ULModelPropertyCollection::get__NewEnum(IUnknown** ppVal) {
  return CLazyEnum<CModelPropertyVector, IULModelProperty>::Create(
      Identity(), &m_coll, IID_IUnknown, reinterpret_cast<void**>(ppVal));
}

const pm::com::DispatchTable<ULModelPropertyCollection>&
ULModelPropertyCollection::DispatchMembers() {
  using T = ULModelPropertyCollection;
  // RetrieveProperties and PopulateProperties have no entry here, so a lookup by name in this
  // table does not find them. Unlike in the model object collection, Item requires its argument.
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"pVal", kRetVal};
    const pm::com::Param boolOut{"ppVal", kRetVal, VT_BOOL};
    const pm::com::Param texts{"pVal", kRetVal, VT_ARRAY | VT_BSTR};
    t.Get("Item", 0, &T::get_Item, {{"Class"}, out})
        .Get("Count", 0x60020001, &T::get_Count, {out})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {out})
        .Get("ClassIds", 0x60020002, &T::get_ClassIds, {texts})
        .Get("ClassNames", 0x60020003, &T::get_ClassNames, {texts})
        .Get("MustBeOn", 0x60020004, &T::get_MustBeOn, {out})
        .Get("MustBeOff", 0x60020005, &T::get_MustBeOff, {out})
        .Method("HasProperty", 0x60020006, &T::HasProperty,
                {{"ClassId"}, {"MustBeOn", kOptional}, {"MustBeOff", kOptional}, boolOut})
        .Method("Add", 0x60020007, &T::Add, {{"ClassId"}, out})
        .Method("Remove", 0x60020008, &T::Remove, {{"ClassId"}, boolOut});
    return t;
  }();
  return table;
}

HRESULT ULPropertyValueCollection::FinalConstruct() {
  // The property's own provider is the parent, and it is not kept: only the new value collection
  // provider outlasts the context in this class.
  HRESULT hr = BindProvider<ULPropertyValueCollection, UlmecProxy::IModelPropertyProxy>(
      m_context, m_spProxy, [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyValueCollectionProxy(out, parent, item);
      });
  if (FAILED(hr)) return hr;
  return Attach<ULPropertyValueCollection>(m_coll, m_spProxy.get(), [](auto& it, auto* c) {
    UlmecProxy::CreateModelPropertyValueIteratorProxy(it, c);
  });
}

HRESULT ULPropertyValueCollection::get_Count(LONG* pVal) {
  if (!pVal) return E_POINTER;
  long count = 0;
  const HRESULT hr = m_coll.Count(count);
  *pVal = count;
  return hr;
}

HRESULT ULPropertyValueCollection::get__NewEnum(IUnknown** ppVal) {
  return CLazyEnum<CPropertyValueVector, IULPropertyValue>::Create(
      Identity(), &m_coll, IID_IUnknown, reinterpret_cast<void**>(ppVal));
}

const pm::com::DispatchTable<ULPropertyValueCollection>&
ULPropertyValueCollection::DispatchMembers() {
  using T = ULPropertyValueCollection;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    // ValueId is required, so there is no index-free form of Item as in the model object
    // collection.
    t.Get("Item", 0, &T::get_Item, {{"ValueId"}, {"ppVal", kRetVal}})
        .Get("Count", 0x60020001, &T::get_Count, {{"pVal", kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", kRetVal}});
    return t;
  }();
  return table;
}

}  // namespace Ulmec
