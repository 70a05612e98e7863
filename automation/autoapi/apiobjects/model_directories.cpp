#include "automation/autoapi/apiobjects/model_directories.h"

#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/provider/proxy.h"

namespace Ulmec {
namespace {

using UlmecProxy::IModelDirectoryCollectionProxy;
using UlmecProxy::IModelDirectoryProxy;
using UlmecProxy::IModelDirectoryUnitProxy;
using UlmecProxy::IProxyConstructorContext;

// A new BSTR of a provider's text; ULMEC_E_OUTOFMEMORY of Reporter when it
// cannot be made.
template <class Reporter>
HRESULT TextOut(const std::string& text, BSTR* out) {
  *out = pm::com::TextToBstr(text);
  return *out ? S_OK : Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
}

// PropertyBag (get) of a directory or unit over provider P.
template <class Reporter, class P>
HRESULT PropertyBagOf(P* provider, const VARIANT& List, const VARIANT& AsString,
                      IULPropertyBag** pVal) {
  if (!pVal) return Reporter::ReportError(ULMEC_E_POINTER, 0, {"PropertyBag"});
  *pVal = nullptr;
  UlmecProxy::NameList names;
  if (!IsMissing(List)) {
    if ((List.vt & ~VT_BYREF) == VT_BOOL)
      return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {"List"});
    std::string text;
    if (!VariantToText(List, text)) return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {"List"});
    names = SplitNameList(text);
  }
  bool asString = false;
  if (!IsMissing(AsString) && !VariantToBool(AsString, asString))
    return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {"AsString"});
  if (!provider) return E_FAIL;
  UlmecProxy::PropertyList list;
  HRESULT hr = ProxyCall<Reporter>([&] { provider->GetPropertyBag(list, names, asString); });
  if (FAILED(hr)) return hr;
  pm::com::ComPtr<IULPropertyBag> bag;
  hr = pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, bag.put_void());
  if (FAILED(hr) || !bag) return Reporter::ReportError(ULMEC_E_CREATEFAILED, 1, {"PropertyBag"});
  hr = PropertyListToBag(bag.get(), list);
  if (FAILED(hr))
    return Reporter::ReportError(ULMEC_E_CALLFAILED, 1, {"PropertyBag", static_cast<long>(hr)});
  *pVal = bag.Detach();
  return S_OK;
}

HRESULT PutPropertyBag(IULPropertyBag* newVal,
                       HRESULT (*report)(HRESULT, unsigned short, const MessageArgs&)) {
  if (!newVal) return report(ULMEC_E_MISSINGARG, 0, {"Property Bag"});
  return E_NOTIMPL;
}

}  // namespace

UlmecProxy::NameList SplitNameList(const std::string& list) {
  UlmecProxy::NameList names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// --- ULModelDirectory ------------------------------------------------------------

HRESULT ULModelDirectory::FinalConstruct() {
  const auto* context = ContextAs<IModelDirectoryCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  m_collectionProxy = context->provider();
  HRESULT hr = ProxyCall<ULModelDirectory>([&] {
    UlmecProxy::CreateModelDirectoryProxy(m_proxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  m_context.reset();
  return S_OK;
}

HRESULT ULModelDirectory::get_Name(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Name"});
  *pVal = nullptr;
  if (!m_proxy) return E_FAIL;
  std::string text;
  HRESULT hr = ProxyCall<ULModelDirectory>([&] { text = m_proxy->GetName(); });
  return FAILED(hr) ? hr : TextOut<ULModelDirectory>(text, pVal);
}

HRESULT ULModelDirectory::get_Locator(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Locator"});
  *pVal = nullptr;
  if (!m_proxy) return E_FAIL;
  std::string text;
  HRESULT hr = ProxyCall<ULModelDirectory>([&] { text = m_proxy->GetLocator(); });
  return FAILED(hr) ? hr : TextOut<ULModelDirectory>(text, pVal);
}

HRESULT ULModelDirectory::get_Type(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Type"});
  *pVal = 0;
  if (!m_proxy) return E_FAIL;
  return ProxyCall<ULModelDirectory>([&] { *pVal = m_proxy->GetType(); });
}

HRESULT ULModelDirectory::get_Flags(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Flags"});
  *pVal = 0;
  if (!m_proxy) return E_FAIL;
  return ProxyCall<ULModelDirectory>([&] { *pVal = m_proxy->GetFlags(); });
}

HRESULT ULModelDirectory::get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) {
  return PropertyBagOf<ULModelDirectory>(m_proxy.get(), List, AsString, pVal);
}

HRESULT ULModelDirectory::put_PropertyBag(VARIANT, VARIANT, IULPropertyBag* newVal) {
  return PutPropertyBag(newVal, &ULModelDirectory::ReportError);
}

HRESULT ULModelDirectory::Locate(bool unit, bool next, BSTR Locator, const VARIANT* Filter,
                                 void** pVal) {
  const char* pointerName = unit ? (next ? "Locate Directory Unit Next" : "LocateDirectoryUnit")
                                 : (next ? "Locate Directory Next" : "LocateDirectory");
  const char* createName = unit ? (next ? "LocateDirectoryUnitNext" : "Locate")
                                : (next ? "LocateDirectoryNext" : "LocateDirectory");
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {pointerName});
  *pVal = nullptr;
  std::string locator, filter;
  if (!next) {
    if (!Locator) return ReportError(ULMEC_E_MISSINGARG, 0, {"Locator"});
    locator = pm::com::BstrToText(Locator);
    if (Filter && !IsMissing(*Filter) && !VariantToText(*Filter, filter))
      return ReportError(ULMEC_E_INVALIDARG, 0, {"Filter"});
  }
  if (!m_proxy) return E_FAIL;
  std::unique_ptr<IConstructorContext> context;
  bool found = false;
  HRESULT hr = ProxyCall<ULModelDirectory>([&] {
    std::unique_ptr<IProxyConstructorContext> item =
        unit ? (next ? m_proxy->LocateDirectoryUnitNext()
                     : m_proxy->LocateDirectoryUnit(locator, filter))
             : (next ? m_proxy->LocateDirectoryNext() : m_proxy->LocateDirectory(locator, filter));
    if (!item) return;
    found = true;
    if (unit)
      context = CProxyContext<IModelDirectoryProxy>::Make(m_proxy.get(), item.get());
    else
      context =
          CProxyContext<IModelDirectoryCollectionProxy>::Make(m_collectionProxy.get(), item.get());
  });
  if (FAILED(hr)) return hr;
  if (!found) return S_OK;
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY);
  hr = unit ? CreateObject<ULModelDirectoryUnit>(IID_IULModelDirectoryUnit, pVal, *context)
            : CreateObject<ULModelDirectory>(IID_IULModelDirectory, pVal, *context);
  if (FAILED(hr) || !*pVal) return ReportError(ULMEC_E_CREATEFAILED, 1, {createName});
  return S_OK;
}

HRESULT ULModelDirectory::LocateDirectory(BSTR Locator, VARIANT Filter, IULModelDirectory** pVal) {
  return Locate(false, false, Locator, &Filter, reinterpret_cast<void**>(pVal));
}
HRESULT ULModelDirectory::LocateDirectoryNext(IULModelDirectory** pVal) {
  return Locate(false, true, nullptr, nullptr, reinterpret_cast<void**>(pVal));
}
HRESULT ULModelDirectory::LocateDirectoryUnit(BSTR Locator, VARIANT Filter,
                                              IULModelDirectoryUnit** pVal) {
  return Locate(true, false, Locator, &Filter, reinterpret_cast<void**>(pVal));
}
HRESULT ULModelDirectory::LocateDirectoryUnitNext(IULModelDirectoryUnit** pVal) {
  return Locate(true, true, nullptr, nullptr, reinterpret_cast<void**>(pVal));
}

HRESULT ULModelDirectory::NotImplemented(VARIANT_BOOL* pVal, const char* member) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {member});
  *pVal = VARIANT_FALSE;
  return E_NOTIMPL;
}

HRESULT ULModelDirectory::CopyDirectory(BSTR, BSTR, VARIANT, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "CopyDirectory");
}
HRESULT ULModelDirectory::CopyDirectoryUnit(BSTR, BSTR, VARIANT, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "CopyDirectoryUnit");
}
HRESULT ULModelDirectory::MoveDirectory(BSTR, BSTR, VARIANT, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "MoveDirectory");
}
HRESULT ULModelDirectory::MoveDirectoryUnit(BSTR, BSTR, VARIANT, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "MoveDirectoryUnit");
}
HRESULT ULModelDirectory::CreateDirectory(BSTR, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "CreateDirectory");
}
HRESULT ULModelDirectory::DeleteDirectory(BSTR, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "DeleteDirectory");
}
HRESULT ULModelDirectory::DeleteDirectoryUnit(BSTR, VARIANT, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "DeleteDirectoryUnit");
}
HRESULT ULModelDirectory::IsOfType(IULModelDirectory*, VARIANT_BOOL* pVal) {
  return NotImplemented(pVal, "IsOfType");
}

HRESULT ULModelDirectory::DirectoryExists(BSTR Locator, VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"DirectoryExists"});
  *pVal = VARIANT_FALSE;
  if (!Locator) return ReportError(ULMEC_E_MISSINGARG, 0, {"Locator"});
  if (!m_proxy) return E_FAIL;
  std::string locator = pm::com::BstrToText(Locator);
  return ProxyCall<ULModelDirectory>(
      [&] { *pVal = m_proxy->DirectoryExists(locator) ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULModelDirectory::DirectoryUnitExists(BSTR Locator, VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"DirectoryUnitExists"});
  *pVal = VARIANT_FALSE;
  if (!Locator) return ReportError(ULMEC_E_MISSINGARG, 0, {"Locator"});
  if (!m_proxy) return E_FAIL;
  std::string locator = pm::com::BstrToText(Locator);
  return ProxyCall<ULModelDirectory>(
      [&] { *pVal = m_proxy->DirectoryUnitExists(locator) ? VARIANT_TRUE : VARIANT_FALSE; });
}

ULONG_PTR ULModelDirectory::GetRegistrationId() {
  // Asked at every call; a directory without a provider, or whose provider
  // fails, does not count as a member.
  if (!m_proxy) return 0;
  UlmecProxy::ClearProxyError();
  try {
    return m_proxy->GetRegistrationId();
  } catch (const UlmecProxy::ProxyException&) {
    return 0;
  }
}

LONG ULModelDirectory::IsMember() { return GetRegistrationId() != 0 ? 1 : 0; }

const pm::com::DispatchTable<ULModelDirectory>& ULModelDirectory::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULModelDirectory;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param boolOut{"pVal", kRetVal, VT_BOOL};
    t.Get("Name", 0, &T::get_Name, {{"pVal", kRetVal}})
        .Get("Locator", 0x60020001, &T::get_Locator, {{"pVal", kRetVal}})
        .Get("Type", 0x60020002, &T::get_Type, {{"pVal", kRetVal}})
        .Get("Flags", 0x60020003, &T::get_Flags, {{"pVal", kRetVal}})
        .Get("PropertyBag", 0x60020004, &T::get_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"pVal", kRetVal}})
        .Put("PropertyBag", 0x60020004, &T::put_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"newVal", kOptional}})
        .Method("LocateDirectory", 0x60020005, &T::LocateDirectory,
                {{"Locator"}, {"Filter", kOptional}, {"pVal", kRetVal}})
        .Method("LocateDirectoryNext", 0x60020006, &T::LocateDirectoryNext, {{"pVal", kRetVal}})
        .Method("LocateDirectoryUnit", 0x60020007, &T::LocateDirectoryUnit,
                {{"Locator"}, {"Filter", kOptional}, {"pVal", kRetVal}})
        .Method("LocateDirectoryUnitNext", 0x60020008, &T::LocateDirectoryUnitNext,
                {{"pVal", kRetVal}});
    struct Move {
      const char* name;
      DISPID id;
      HRESULT (T::*fn)(BSTR, BSTR, VARIANT, VARIANT, VARIANT_BOOL*);
    };
    for (const Move& m : {Move{"CopyDirectory", 0x60020009, &T::CopyDirectory},
                          Move{"CopyDirectoryUnit", 0x6002000A, &T::CopyDirectoryUnit},
                          Move{"MoveDirectory", 0x6002000B, &T::MoveDirectory},
                          Move{"MoveDirectoryUnit", 0x6002000C, &T::MoveDirectoryUnit}})
      t.Method(m.name, m.id, m.fn,
               {{"Source"},
                {"Destination"},
                {"Disposition", kOptional},
                {"Overwrite", kOptional},
                boolOut});
    t.Method("CreateDirectory", 0x6002000D, &T::CreateDirectory, {{"Name"}, boolOut})
        .Method("DeleteDirectory", 0x6002000E, &T::DeleteDirectory,
                {{"Locator"}, {"Force", kOptional}, boolOut})
        .Method("DeleteDirectoryUnit", 0x6002000F, &T::DeleteDirectoryUnit,
                {{"Locator"}, {"Force", kOptional}, boolOut})
        .Method("DirectoryExists", 0x60020010, &T::DirectoryExists, {{"Locator"}, boolOut})
        .Method("DirectoryUnitExists", 0x60020011, &T::DirectoryUnitExists, {{"Locator"}, boolOut})
        .Method("IsOfType", 0x60020012, &T::IsOfType, {{"Directory"}, boolOut});
    return t;
  }();
  return table;
}

// --- ULModelDirectoryUnit -------------------------------------------------------------

HRESULT ULModelDirectoryUnit::FinalConstruct() {
  const auto* context = ContextAs<IModelDirectoryProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  HRESULT hr = ProxyCall<ULModelDirectoryUnit>([&] {
    UlmecProxy::CreateModelDirectoryUnitProxy(m_proxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  m_context.reset();
  return S_OK;
}

HRESULT ULModelDirectoryUnit::get_Name(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Name"});
  *pVal = nullptr;
  if (!m_proxy) return E_FAIL;
  std::string text;
  HRESULT hr = ProxyCall<ULModelDirectoryUnit>([&] { text = m_proxy->GetName(); });
  return FAILED(hr) ? hr : TextOut<ULModelDirectoryUnit>(text, pVal);
}

HRESULT ULModelDirectoryUnit::get_Locator(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Locator"});
  *pVal = nullptr;
  if (!m_proxy) return E_FAIL;
  std::string text;
  HRESULT hr = ProxyCall<ULModelDirectoryUnit>([&] { text = m_proxy->GetLocator(); });
  return FAILED(hr) ? hr : TextOut<ULModelDirectoryUnit>(text, pVal);
}

HRESULT ULModelDirectoryUnit::get_Type(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Type"});
  *pVal = 0;
  if (!m_proxy) return E_FAIL;
  return ProxyCall<ULModelDirectoryUnit>([&] { *pVal = m_proxy->GetType(); });
}

HRESULT ULModelDirectoryUnit::get_Flags(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Flags"});
  *pVal = 0;
  if (!m_proxy) return E_FAIL;
  return ProxyCall<ULModelDirectoryUnit>([&] { *pVal = m_proxy->GetFlags(); });
}

HRESULT ULModelDirectoryUnit::get_PropertyBag(VARIANT List, VARIANT AsString,
                                              IULPropertyBag** pVal) {
  return PropertyBagOf<ULModelDirectoryUnit>(m_proxy.get(), List, AsString, pVal);
}

HRESULT ULModelDirectoryUnit::put_PropertyBag(VARIANT, VARIANT, IULPropertyBag* newVal) {
  return PutPropertyBag(newVal, &ULModelDirectoryUnit::ReportError);
}

HRESULT ULModelDirectoryUnit::IsOfType(IULModelDirectory*, VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"IsOfType"});
  *pVal = VARIANT_FALSE;
  return E_NOTIMPL;
}

const pm::com::DispatchTable<ULModelDirectoryUnit>& ULModelDirectoryUnit::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULModelDirectoryUnit;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    t.Get("Name", 0, &T::get_Name, {{"pVal", kRetVal}})
        .Get("Locator", 0x60020001, &T::get_Locator, {{"pVal", kRetVal}})
        .Get("Type", 0x60020002, &T::get_Type, {{"pVal", kRetVal}})
        .Get("Flags", 0x60020003, &T::get_Flags, {{"pVal", kRetVal}})
        .Get("PropertyBag", 0x60020004, &T::get_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"pVal", kRetVal}})
        .Put("PropertyBag", 0x60020004, &T::put_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"newVal", kOptional}})
        .Method("IsOfType", 0x60020005, &T::IsOfType, {{"Directory"}, {"pVal", kRetVal, VT_BOOL}});
    return t;
  }();
  return table;
}

// --- ULModelDirectoryCollection ------------------------------------------------------------

HRESULT ULModelDirectoryCollection::FinalConstruct() {
  using T = ULModelDirectoryCollection;
  const auto* context = ContextAs<UlmecProxy::IApplicationProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  HRESULT hr = ProxyCall<T>([&] {
    UlmecProxy::CreateModelDirectoryCollectionProxy(m_proxy, context->provider(), nullptr);
  });
  m_context.reset();
  if (FAILED(hr)) return hr;
  // A provider without model directories: the collection stays empty.
  if (!m_proxy) return S_OK;
  UlmecProxy::ProxyPtr<UlmecProxy::IModelDirectoryIteratorProxy> iterator;
  hr = ProxyCall<T>(
      [&] { UlmecProxy::CreateModelDirectoryIteratorProxy(iterator, m_proxy.get(), nullptr); });
  if (FAILED(hr) || !iterator) return hr;
  HRESULT failure = S_OK;
  hr = ProxyCall<T>([&] {
    for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
      auto element = CProxyContext<IModelDirectoryCollectionProxy>::Make(
          m_proxy.get(), iterator->GetCurrentContext());
      if (!element) {
        failure = ReportError(ULMEC_E_OUTOFMEMORY);
        return;
      }
      pm::com::ComPtr<IULModelDirectory> directory;
      HRESULT made =
          CreateObject<ULModelDirectory>(IID_IULModelDirectory, directory.put_void(), *element);
      if (FAILED(made) || !directory) {
        failure =
            ReportError(ULMEC_E_CREATEFAILED, 1, {"ModelDirectoryCollection::FinalConstruct"});
        return;
      }
      m_items.items().push_back(std::move(directory));
    }
  });
  return FAILED(hr) ? hr : failure;
}

HRESULT ULModelDirectoryCollection::get_Item(LONG Index, IULModelDirectory** ppVal) {
  return m_items.ItemAt(Index, ppVal);
}

HRESULT ULModelDirectoryCollection::get_Count(LONG* pVal) { return m_items.Count(pVal); }

HRESULT ULModelDirectoryCollection::get__NewEnum(IUnknown** ppVal) {
  return m_items.NewEnum(Identity(), ppVal);
}

HRESULT ULModelDirectoryCollection::Add(BSTR Locator, VARIANT Disposition,
                                        IULModelDirectory** pVal) {
  using T = ULModelDirectoryCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  ClearErrorInfo(1);
  *pVal = nullptr;
  if (!Locator) return ReportError(ULMEC_E_MISSINGARG, 0, {"Locator"});
  std::string disposition;
  if (!IsMissing(Disposition) && !VariantToText(Disposition, disposition))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Disposition"});
  // Without a provider nothing can be added.
  if (!m_proxy) return ReportError(ULMEC_E_MDC_ADDDIRECTORY);
  std::string locator = pm::com::BstrToText(Locator);
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> added;
  HRESULT hr = ProxyCall<T>([&] { added = m_proxy->Add(locator, disposition); });
  if (FAILED(hr)) return hr;
  if (!added) return ReportError(ULMEC_E_MDC_ADDDIRECTORY);
  std::unique_ptr<CProxyContext<IModelDirectoryCollectionProxy>> context;
  hr = ProxyCall<T>([&] {
    context = CProxyContext<IModelDirectoryCollectionProxy>::Make(m_proxy.get(), added.get());
  });
  added.reset();
  if (FAILED(hr)) return hr;
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY);
  pm::com::ComPtr<IULModelDirectory> directory;
  hr = CreateObject<ULModelDirectory>(IID_IULModelDirectory, directory.put_void(), *context);
  if (FAILED(hr) || !directory) return ReportError(ULMEC_E_CREATEFAILED, 1, {"Add"});
  try {
    m_items.items().push_back(directory);
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY, 1, {"Add"});
  }
  *pVal = directory.Detach();
  return S_OK;
}

HRESULT ULModelDirectoryCollection::Remove(VARIANT Selector, VARIANT Disconnect,
                                           VARIANT_BOOL* pVal) {
  using T = ULModelDirectoryCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Remove"});
  *pVal = VARIANT_FALSE;
  ClearErrorInfo(1);
  std::size_t position = 0;
  ULONG_PTR registrationId = 0;
  HRESULT hr = ResolveRemoveSelector<T>(m_items, Selector, "Selector", ULMEC_E_MDC_DIRECTORYOBJ,
                                        position, registrationId);
  if (FAILED(hr)) return hr;
  bool disconnect = true;
  if (!IsMissing(Disconnect) && !VariantToBool(Disconnect, disconnect))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Disconnect"});
  if (!m_proxy) return E_FAIL;
  hr = ProxyCall<T>([&] { m_proxy->Remove(registrationId, disconnect); });
  if (FAILED(hr)) return hr;
  m_items.items().erase(m_items.items().begin() + static_cast<std::ptrdiff_t>(position));
  *pVal = VARIANT_TRUE;
  return S_OK;
}

HRESULT ULModelDirectoryCollection::Clear(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Clear"});
  *pVal = VARIANT_FALSE;
  for (;;) {
    IULModelDirectory* member = FirstCollectionMember(m_items.items());
    if (!member) break;
    pm::com::Variant selector(static_cast<IUnknown*>(member));
    selector.ChangeType(VT_DISPATCH);
    pm::com::Variant disconnect(true);
    VARIANT_BOOL removed = VARIANT_FALSE;
    HRESULT hr = Remove(selector, disconnect, &removed);
    if (FAILED(hr))
      return ReportError(
          ULMEC_E_CALLFAILED, 1,
          {"Remove(CComVariant((*iter).m_T),vDisconnect, &bRet)", static_cast<long>(hr)});
  }
  *pVal = VARIANT_TRUE;
  return S_OK;
}

const pm::com::DispatchTable<ULModelDirectoryCollection>&
ULModelDirectoryCollection::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULModelDirectoryCollection;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    t.Get("Item", 0, &T::get_Item, {{"Index"}, {"ppVal", kRetVal}})
        .Get("Count", 0x60020001, &T::get_Count, {{"pVal", kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", kRetVal}})
        .Method("Add", 0x60020002, &T::Add,
                {{"Locator"}, {"Disposition", kOptional}, {"pVal", kRetVal}})
        .Method("Remove", 0x60020003, &T::Remove,
                {{"Selector", kOptional}, {"Disconnect", kOptional}, {"pVal", kRetVal, VT_BOOL}})
        .Method("Clear", 0x60020004, &T::Clear, {{"pVal", kRetVal, VT_BOOL}});
    return t;
  }();
  return table;
}

}  // namespace Ulmec
