#pragma once
// The model directories of the automation API: the collection of top-level
// directories (a list collection), a directory with its enumeration of
// sub-directories and units, and a directory unit. Every member forwards to
// the object's provider; a directory or unit that got no provider (the
// process-model provider supplies none) answers E_FAIL and calls nothing.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/list_collection.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

class AUTOAPI_API ULModelDirectory
    : public ApiObject<ULModelDirectory, IULModelDirectory, _IULCollectionBridge> {
 public:
  static constexpr const char* kComponentName = "Model Directory Component ";
  static constexpr const char* kErrorSource = "";

  HRESULT FinalConstruct();

  HRESULT get_Name(BSTR* pVal) override;
  HRESULT get_Locator(BSTR* pVal) override;
  HRESULT get_Type(LONG* pVal) override;
  HRESULT get_Flags(LONG* pVal) override;
  HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) override;
  HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) override;
  HRESULT LocateDirectory(BSTR Locator, VARIANT Filter, IULModelDirectory** pVal) override;
  HRESULT LocateDirectoryNext(IULModelDirectory** pVal) override;
  HRESULT LocateDirectoryUnit(BSTR Locator, VARIANT Filter, IULModelDirectoryUnit** pVal) override;
  HRESULT LocateDirectoryUnitNext(IULModelDirectoryUnit** pVal) override;
  HRESULT CopyDirectory(BSTR Source, BSTR Destination, VARIANT Disposition, VARIANT Overwrite,
                        VARIANT_BOOL* pVal) override;
  HRESULT CopyDirectoryUnit(BSTR Source, BSTR Destination, VARIANT Disposition, VARIANT Overwrite,
                            VARIANT_BOOL* pVal) override;
  HRESULT MoveDirectory(BSTR Source, BSTR Destination, VARIANT Disposition, VARIANT Overwrite,
                        VARIANT_BOOL* pVal) override;
  HRESULT MoveDirectoryUnit(BSTR Source, BSTR Destination, VARIANT Disposition, VARIANT Overwrite,
                            VARIANT_BOOL* pVal) override;
  HRESULT CreateDirectory(BSTR Name, VARIANT_BOOL* pVal) override;
  HRESULT DeleteDirectory(BSTR Locator, VARIANT Force, VARIANT_BOOL* pVal) override;
  HRESULT DeleteDirectoryUnit(BSTR Locator, VARIANT Force, VARIANT_BOOL* pVal) override;
  HRESULT DirectoryExists(BSTR Locator, VARIANT_BOOL* pVal) override;
  HRESULT DirectoryUnitExists(BSTR Locator, VARIANT_BOOL* pVal) override;
  HRESULT IsOfType(IULModelDirectory* Directory, VARIANT_BOOL* pVal) override;

  LONG IsMember() override;
  ULONG_PTR GetRegistrationId() override;

  static const pm::com::DispatchTable<ULModelDirectory>& DispatchMembers();

 private:
  HRESULT Locate(bool unit, bool next, BSTR Locator, const VARIANT* Filter, void** pVal);
  HRESULT NotImplemented(VARIANT_BOOL* pVal, const char* member);

  UlmecProxy::ProxyPtr<UlmecProxy::IModelDirectoryProxy> m_proxy;
  UlmecProxy::ProxyPtr<UlmecProxy::IModelDirectoryCollectionProxy> m_collectionProxy;
};

class AUTOAPI_API ULModelDirectoryUnit
    : public ApiObject<ULModelDirectoryUnit, IULModelDirectoryUnit> {
 public:
  static constexpr const char* kComponentName = "Model Directory Unit Component ";
  static constexpr const char* kErrorSource = "";

  HRESULT FinalConstruct();

  HRESULT get_Name(BSTR* pVal) override;
  HRESULT get_Locator(BSTR* pVal) override;
  HRESULT get_Type(LONG* pVal) override;
  HRESULT get_Flags(LONG* pVal) override;
  HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) override;
  HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) override;
  HRESULT IsOfType(IULModelDirectory* Directory, VARIANT_BOOL* pVal) override;

  static const pm::com::DispatchTable<ULModelDirectoryUnit>& DispatchMembers();

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelDirectoryUnitProxy> m_proxy;
};

class AUTOAPI_API ULModelDirectoryCollection
    : public ApiObject<ULModelDirectoryCollection, IULModelDirectoryCollection> {
 public:
  static constexpr const char* kComponentName = "Model Directories Component ";
  static constexpr const char* kErrorSource = "";

  HRESULT FinalConstruct();

  HRESULT get_Item(LONG Index, IULModelDirectory** ppVal) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT Add(BSTR Locator, VARIANT Disposition, IULModelDirectory** pVal) override;
  HRESULT Remove(VARIANT Selector, VARIANT Disconnect, VARIANT_BOOL* pVal) override;
  HRESULT Clear(VARIANT_BOOL* pVal) override;

  static const pm::com::DispatchTable<ULModelDirectoryCollection>& DispatchMembers();

 private:
  pm::com::ItemList<IULModelDirectory> m_items;
  UlmecProxy::ProxyPtr<UlmecProxy::IModelDirectoryCollectionProxy> m_proxy;
};

// Splits "a;b;;c" at each ";" into its non-empty pieces, blanks kept.
AUTOAPI_API UlmecProxy::NameList SplitNameList(const std::string& list);

}  // namespace Ulmec
