#include "automation/autoapi/apiobjects/model_data.h"

#include <memory>

namespace Ulmec {

using UlmecProxy::IModelObjectCollectionProxy;

// --- ULModelObject --------------------------------------------------------------------------

HRESULT ULModelObject::FinalConstruct() {
  const auto* context = ContextAs<IModelObjectCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  m_spCollection = context->provider();
  HRESULT hr = ProxyCall<ULModelObject>([&] {
    UlmecProxy::CreateModelObjectProxy(m_spProxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  m_context.reset();
  return S_OK;
}

// --- ULModelObjectCollection ----------------------------------------------------------------

HRESULT ULModelObjectCollection::FinalConstruct() {
  const auto* context = ContextAs<IModelObjectCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  HRESULT hr = ProxyCall<ULModelObjectCollection>([&] {
    UlmecProxy::CreateModelObjectCollectionProxy(m_spProxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  m_context.reset();
  hr = m_coll.Bind(m_spProxy.get(), [](auto& iterator, IModelObjectCollectionProxy* collection) {
    UlmecProxy::CreateModelObjectIteratorProxy(iterator, collection);
  });
  if (FAILED(hr)) return ReportProxyError(hr, UlmecProxy::GetProxyError().text);
  return S_OK;
}

HRESULT ULModelObjectCollection::get_Count(LONG* pVal) {
  if (!pVal) return E_POINTER;
  long count = 0;
  const HRESULT hr = m_coll.Count(count);
  *pVal = count;
  return hr;
}

HRESULT ULModelObjectCollection::get__NewEnum(IUnknown** ppVal) {
  return CLazyEnum<CModelObjectVector, IULModelObject>::Create(Identity(), &m_coll, IID_IUnknown,
                                                                reinterpret_cast<void**>(ppVal));
}

namespace {

// Binds an element's provider through its factory from the element's
// construction context; the context is dropped once bound.
template <class T, class Parent, class Provider, class Factory>
HRESULT BindProvider(std::unique_ptr<IConstructorContext>& kept, UlmecProxy::ProxyPtr<Provider>& out,
                     Factory factory, UlmecProxy::ProxyPtr<Parent>* parent = nullptr) {
  const auto* context = ContextAs<Parent>(kept);
  if (!context) return E_UNEXPECTED;
  if (parent) *parent = context->provider();
  HRESULT hr = ProxyCall<T>([&] { factory(out, context->provider(), context->item()); });
  if (FAILED(hr)) return hr;
  kept.reset();
  return S_OK;
}

// Attaches a collection's vector to its provider.
template <class T, class Vector, class Proxy, class Factory>
HRESULT Attach(Vector& vector, Proxy* proxy, Factory factory) {
  HRESULT hr = vector.Bind(proxy, factory);
  if (FAILED(hr)) return T::ReportProxyError(hr, UlmecProxy::GetProxyError().text);
  return S_OK;
}

template <class T>
const pm::com::DispatchTable<T>& CountAndEnum() {
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    t.Get("Count", 0x60020001, &T::get_Count, {{"pVal", pm::com::kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", pm::com::kRetVal}});
    return t;
  }();
  return table;
}

template <class T>
const pm::com::DispatchTable<T>& NoMembers() {
  static const pm::com::DispatchTable<T> table;
  return table;
}

}  // namespace

const pm::com::DispatchTable<ULModelObject>& ULModelObject::DispatchMembers() {
  return NoMembers<ULModelObject>();
}

const pm::com::DispatchTable<ULModelObjectCollection>& ULModelObjectCollection::DispatchMembers() {
  return CountAndEnum<ULModelObjectCollection>();
}

// --- Properties and values -------------------------------------------------------------------

HRESULT ULModelProperty::FinalConstruct() {
  return BindProvider<ULModelProperty, UlmecProxy::IModelPropertyCollectionProxy>(
      m_context, m_spProxy, [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyProxy(out, parent, item);
      });
}

const pm::com::DispatchTable<ULModelProperty>& ULModelProperty::DispatchMembers() {
  return NoMembers<ULModelProperty>();
}

HRESULT ULPropertyValue::FinalConstruct() {
  return BindProvider<ULPropertyValue, UlmecProxy::IModelPropertyValueCollectionProxy>(
      m_context, m_spProxy, [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyValueProxy(out, parent, item);
      });
}

const pm::com::DispatchTable<ULPropertyValue>& ULPropertyValue::DispatchMembers() {
  return NoMembers<ULPropertyValue>();
}

HRESULT ULModelPropertyCollection::FinalConstruct() {
  HRESULT hr = BindProvider<ULModelPropertyCollection, UlmecProxy::IModelObjectProxy>(
      m_context, m_spProxy,
      [](auto& out, auto* parent, auto* item) {
        UlmecProxy::CreateModelPropertyCollectionProxy(out, parent, item);
      },
      &m_spObject);
  if (FAILED(hr)) return hr;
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
  return CountAndEnum<ULModelPropertyCollection>();
}

HRESULT ULPropertyValueCollection::FinalConstruct() {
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
  return CountAndEnum<ULPropertyValueCollection>();
}

}  // namespace Ulmec
