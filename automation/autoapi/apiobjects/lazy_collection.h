#pragma once
// The container behind a lazily walked collection, and its enumerator. The
// container keeps no items: it holds the collection provider and one
// iterator provider over the collection's elements, and every walk (each
// new enumerator, each Reset) restarts that iterator and makes a new item
// object for each element it reaches, so two walks hand out different
// objects for one element.
//
// Failures of a walk are reported by Reporter (a component name such as
// "Model Objects Iterator ", no class); the item class is built with
// CreateObject from a CProxyContext over the collection provider and the
// iterator's current element context.
#include <functional>
#include <utility>

#include "automation/autoapi/apiobjects/object_base.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

template <class CollectionProxy, class IteratorProxy, class ItemClass, class ItemInterface,
          class Reporter>
class CLazyVector {
 public:
  using IteratorFactory =
      std::function<void(UlmecProxy::ProxyPtr<IteratorProxy>&, CollectionProxy*)>;

  // itemName: the insert of ULMEC_E_CREATEFAILED ("ModelObject").
  explicit CLazyVector(const char* itemName) : m_itemName(itemName) {}

  // Keeps the provider and asks the factory for the iterator provider.
  HRESULT Bind(CollectionProxy* provider, const IteratorFactory& makeIterator) {
    m_provider = provider;
    return ProxyCall<Reporter>([&] { makeIterator(m_iterator, provider); });
  }

  // The element count the iterator reports; when it reports all bits set
  // (unknown), the highest position a walk has reached.
  long Count() {
    long count = 0;
    return SUCCEEDED(Count(count)) ? count : 0;
  }
  // The same for a collection's Count: a provider failure is reported
  // under the container's component and its code answered.
  HRESULT Count(long& out) {
    out = 0;
    if (!m_iterator) return S_OK;
    long count = 0;
    HRESULT hr = ProxyCall<Reporter>([&] { count = m_iterator->GetCount(); });
    if (FAILED(hr)) return hr;
    out = count == -1 ? m_highest : count;
    return S_OK;
  }

  // Restarts the iterator and makes the first item (none at the end).
  HRESULT Begin(pm::com::ComPtr<ItemInterface>& current, long& position) {
    current.Reset();
    if (!m_iterator) return E_FAIL;
    HRESULT hr = ProxyCall<Reporter>([&] { m_iterator->First(); });
    if (FAILED(hr)) return hr;
    hr = Produce(current);
    position = 0;
    return hr;
  }

  // Releases the current item and makes the next one.
  HRESULT Advance(pm::com::ComPtr<ItemInterface>& current, long& position) {
    current.Reset();
    HRESULT hr = Produce(current);
    if (SUCCEEDED(hr) && current) {
      ++position;
      if (position > m_highest) m_highest = position;
    }
    return hr;
  }

 private:
  HRESULT Produce(pm::com::ComPtr<ItemInterface>& current) {
    current.Reset();
    bool done = true;
    HRESULT hr = ProxyCall<Reporter>([&] { done = m_iterator->IsDone(); });
    if (FAILED(hr) || done) return hr;
    ClearErrorInfo(1);
    std::unique_ptr<CProxyContext<CollectionProxy>> context;
    hr = ProxyCall<Reporter>([&] {
      context =
          CProxyContext<CollectionProxy>::Make(m_provider.get(), m_iterator->GetCurrentContext());
    });
    if (FAILED(hr)) return hr;
    if (!context) return Reporter::ReportError(ULMEC_E_OUTOFMEMORY, 1);
    hr = CreateObject<ItemClass>(ItemInterface::Iid(), current.put_void(), *context);
    context.reset();
    if (FAILED(hr) || !current) {
      current.Reset();
      return Reporter::ReportError(ULMEC_E_CREATEFAILED, 1, {m_itemName});
    }
    return ProxyCall<Reporter>([&] { m_iterator->Next(); });
  }

  const char* m_itemName;
  UlmecProxy::ProxyPtr<CollectionProxy> m_provider;
  UlmecProxy::ProxyPtr<IteratorProxy> m_iterator;
  long m_highest = -1;
};

// IEnumVARIANT over a lazy container owned by a collection: it holds the
// collection (and so the container) and its own reference to the current
// item.
template <class Container, class ItemInterface>
class CLazyEnum : public pm::com::Object<IEnumVARIANT> {
 public:
  CLazyEnum(IUnknown* owner, Container* container, pm::com::ComPtr<ItemInterface> current,
            long position)
      : m_owner(owner),
        m_container(container),
        m_current(std::move(current)),
        m_position(position) {}

  // A new enumerator that begins a walk, answering riid into *ppv.
  static HRESULT Create(IUnknown* owner, Container* container, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    pm::com::ComPtr<ItemInterface> first;
    long position = 0;
    if (container) {
      HRESULT hr = container->Begin(first, position);
      if (FAILED(hr)) return hr;
    }
    return pm::com::CreateInstance<CLazyEnum>(riid, ppv, owner, container, std::move(first),
                                              position);
  }

  HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override {
    if (!rgVar || (celt != 1 && !pCeltFetched)) return E_POINTER;
    if (!m_container) return E_FAIL;
    ULONG fetched = 0;
    while (fetched < celt && m_current) {
      VariantInit(&rgVar[fetched]);
      rgVar[fetched].vt = VT_DISPATCH;
      rgVar[fetched].pdispVal = m_current.get();
      m_current->AddRef();
      ++fetched;
      HRESULT hr = m_container->Advance(m_current, m_position);
      if (FAILED(hr)) {
        for (ULONG i = 0; i < fetched; ++i) VariantClear(&rgVar[i]);
        if (pCeltFetched) *pCeltFetched = 0;
        return hr;
      }
    }
    if (pCeltFetched) *pCeltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    if (!m_container) return E_FAIL;
    for (ULONG i = 0; i < celt; ++i) {
      if (!m_current) return S_FALSE;
      HRESULT hr = m_container->Advance(m_current, m_position);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
  HRESULT Reset() override {
    if (!m_container) return E_FAIL;
    return m_container->Begin(m_current, m_position);
  }
  HRESULT Clone(IEnumVARIANT** ppEnum) override {
    if (!ppEnum) return E_POINTER;
    *ppEnum = nullptr;
    return pm::com::CreateInstance<CLazyEnum>(IID_IEnumVARIANT, reinterpret_cast<void**>(ppEnum),
                                              m_owner.get(), m_container, m_current, m_position);
  }

 private:
  pm::com::ComPtr<IUnknown> m_owner;
  Container* m_container;
  pm::com::ComPtr<ItemInterface> m_current;
  long m_position;
};

}  // namespace Ulmec
