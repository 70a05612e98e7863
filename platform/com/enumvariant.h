#pragma once
// IEnumVARIANT and the small templates behind the collections of the
// automation classes: an enumerator over a container that its collection
// owns, and an item list with the positional Item, Count and _NewEnum of a
// list collection.
//
// An enumerator holds a reference on the object that owns its container, so
// the container lives as long as any enumerator of it; it keeps a position
// (an index), which a change of the container does not adjust: items that
// are gone are simply not reached.
#include <cstddef>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

// {00020404-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IEnumVARIANT : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_IEnumVARIANT; }
  virtual HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

namespace pm::com {

// Copy policies: how one item of a container becomes a VARIANT.
struct CopyItemAsDispatch {
  template <class Item>
  static HRESULT Copy(VARIANT* to, const ComPtr<Item>& from) {
    VariantInit(to);
    to->vt = VT_DISPATCH;
    to->pdispVal = from.get();
    if (to->pdispVal) to->pdispVal->AddRef();
    return S_OK;
  }
};
struct CopyVariantItem {
  static HRESULT Copy(VARIANT* to, const VARIANT& from) {
    VariantInit(to);
    return VariantCopy(to, &from);
  }
};

// An enumerator over Container (size() and operator[]) owned by owner.
template <class Container, class CopyPolicy>
class ContainerEnum : public Object<IEnumVARIANT> {
 public:
  ContainerEnum(IUnknown* owner, const Container* items, std::size_t position)
      : owner_(owner), items_(items), position_(position) {}

  // A new enumerator answering riid into *ppv.
  static HRESULT Create(IUnknown* owner, const Container* items, std::size_t position, REFIID riid,
                        void** ppv) {
    return CreateInstance<ContainerEnum>(riid, ppv, owner, items, position);
  }

  HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override {
    if (!rgVar || (celt != 1 && !pCeltFetched)) return E_POINTER;
    if (!items_) return E_FAIL;
    ULONG fetched = 0;
    while (fetched < celt && position_ < items_->size()) {
      HRESULT hr = CopyPolicy::Copy(&rgVar[fetched], (*items_)[position_]);
      if (FAILED(hr)) {
        for (ULONG i = 0; i < fetched; ++i) VariantClear(&rgVar[i]);
        if (pCeltFetched) *pCeltFetched = 0;
        return hr;
      }
      ++fetched;
      ++position_;
    }
    if (pCeltFetched) *pCeltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    if (!items_) return E_FAIL;
    std::size_t left = position_ < items_->size() ? items_->size() - position_ : 0;
    if (celt > left) {
      position_ = items_->size();
      return S_FALSE;
    }
    position_ += celt;
    return S_OK;
  }
  HRESULT Reset() override {
    if (!items_) return E_FAIL;
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** ppEnum) override {
    if (!ppEnum) return E_POINTER;
    return Create(owner_.get(), items_, position_, IID_IEnumVARIANT,
                  reinterpret_cast<void**>(ppEnum));
  }

 private:
  ComPtr<IUnknown> owner_;
  const Container* items_;
  std::size_t position_;
};

// The item list of a list collection: counted item pointers in order.
template <class Item>
class ItemList {
 public:
  using Container = std::vector<ComPtr<Item>>;

  Container& items() { return items_; }
  const Container& items() const { return items_; }

  // Item by position counted from 1; any position of 1 or less is the first
  // item. E_FAIL past the end (ppVal untouched), E_POINTER for a null ppVal.
  HRESULT ItemAt(LONG index, Item** ppVal) const {
    if (!ppVal) return E_POINTER;
    std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index) - 1;
    if (at >= items_.size()) return E_FAIL;
    return items_[at].CopyTo(ppVal);
  }
  HRESULT Count(LONG* pVal) const {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(items_.size());
    return S_OK;
  }
  // A new enumerator (IUnknown) at the first item; owner is the collection.
  HRESULT NewEnum(IUnknown* owner, IUnknown** ppVal) const {
    if (!ppVal) return E_POINTER;
    *ppVal = nullptr;
    return ContainerEnum<Container, CopyItemAsDispatch>::Create(owner, &items_, 0, IID_IUnknown,
                                                                reinterpret_cast<void**>(ppVal));
  }

 private:
  Container items_;
};

}  // namespace pm::com
