#include "automation/autoapi/apiobjects/model_data.h"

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

const pm::com::DispatchTable<ULModelObject>& ULModelObject::DispatchMembers() {
  static const pm::com::DispatchTable<ULModelObject> table;
  return table;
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
  *pVal = m_coll.Count();
  return S_OK;
}

HRESULT ULModelObjectCollection::get__NewEnum(IUnknown** ppVal) {
  return CLazyEnum<CModelObjectVector, IULModelObject>::Create(Identity(), &m_coll, IID_IUnknown,
                                                                reinterpret_cast<void**>(ppVal));
}

const pm::com::DispatchTable<ULModelObjectCollection>& ULModelObjectCollection::DispatchMembers() {
  using pm::com::kRetVal;
  using T = ULModelObjectCollection;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    t.Get("Count", 0x60020001, &T::get_Count, {{"pVal", kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", kRetVal}});
    return t;
  }();
  return table;
}

}  // namespace Ulmec
