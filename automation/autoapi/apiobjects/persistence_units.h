#pragma once
// The script's open models: the persistence unit collection (a snapshot of
// the units open when it was made, changed only by its own Add, Create,
// Remove and Clear) and the persistence unit, which names the model, saves
// it and hands sessions its tag.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

class AUTOAPI_API ULPersistenceUnit
    : public ApiObject<ULPersistenceUnit, IULPersistenceUnit, _IULSessionBridge> {
 public:
  static constexpr const char* kComponentName = "Persistence Unit Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PersistenceUnit; }

  HRESULT FinalConstruct();

  HRESULT get_Name(BSTR* pVal) override;
  HRESULT get_ObjectId(BSTR* pVal) override;
  HRESULT get_DirtyBit(VARIANT_BOOL* pVal) override;
  HRESULT put_DirtyBit(VARIANT_BOOL newVal) override;
  HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) override;
  HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) override;
  HRESULT Save(VARIANT Locator, VARIANT Disposition, VARIANT_BOOL* pVal) override;
  HRESULT HasSession(VARIANT_BOOL* pVal) override;
  HRESULT IsValid(VARIANT_BOOL* pVal) override;

  HRESULT GetPersistenceUnitTag(BSTR* pVal) override;

  static const pm::com::DispatchTable<ULPersistenceUnit>& DispatchMembers();

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IPUCollectionProxy> m_spCollection;
  UlmecProxy::ProxyPtr<UlmecProxy::IPersistenceUnitProxy> m_spProxy;
};

class AUTOAPI_API ULPersistenceUnitCollection
    : public ApiObject<ULPersistenceUnitCollection, IULPersistenceUnitCollection> {
 public:
  static constexpr const char* kComponentName = "Persistence Units Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PersistenceUnits; }

  HRESULT FinalConstruct();

  HRESULT get_Item(VARIANT nIndex, IULPersistenceUnit** ppVal) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT Add(VARIANT Locator, VARIANT Disposition, IULPersistenceUnit** pVal) override;
  HRESULT Remove(VARIANT Selector, VARIANT Save, VARIANT_BOOL* pVal) override;
  HRESULT Clear(VARIANT_BOOL* pVal) override;
  HRESULT Create(IULPropertyBag* PropertyBag, VARIANT ObjectId, IULPersistenceUnit** pVal) override;

  static const pm::com::DispatchTable<ULPersistenceUnitCollection>& DispatchMembers();

 private:
  // A unit object for a unit context of the collection provider.
  HRESULT MakeUnit(const UlmecProxy::IProxyConstructorContext& item, const char* call,
                   pm::com::ComPtr<IULPersistenceUnit>& out);
  // The list position of the first unit whose ObjectId (byTag false) or
  // tag text equals text; -1 when none.
  long Find(const std::string& text, bool byTag);

  pm::com::ItemList<IULPersistenceUnit> m_coll;
  UlmecProxy::ProxyPtr<UlmecProxy::IApplicationProxy> m_spApplication;
  UlmecProxy::ProxyPtr<UlmecProxy::IPUCollectionProxy> m_spProxy;
};

}  // namespace Ulmec
