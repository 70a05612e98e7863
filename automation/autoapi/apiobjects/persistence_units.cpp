/*
 * Gives scripts COM objects over the provider proxies for open models: a collection that keeps a
 * list of unit objects, and a unit that passes its calls on to its proxy. Provider calls go
 * through ProxyCall, whose HRESULT decides whether a method goes on. MakeUnit is the route by
 * which the collection gets a unit object: it wraps the provider and one unit's constructor
 * context, which the unit's FinalConstruct reads back. Separate objects for one model are matched
 * by tag, passed as text through _IULSessionBridge. The list in m_coll stands beside the
 * provider's own state, so Add, Create and Remove change the provider first and the list after.
 */
#include "automation/autoapi/apiobjects/persistence_units.h"

#include <memory>
#include <new>
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "platform/core/codepage.h"

namespace Ulmec {

using UlmecProxy::IPersistenceUnitProxy;
using UlmecProxy::IPUCollectionProxy;

namespace {

// An optional text argument; omitted is "".
template <class T>
HRESULT OptionalText(const VARIANT& v, const char* argument, std::string& out) {
  // Cleared before the first return, so an omitted argument yields "" even when the caller's
  // string held something.
  out.clear();
  if (IsMissing(v)) return S_OK;
  pm::com::Bstr text;
  // T is the class whose method was called, so the refusal is reported as that class's error and
  // names the argument at fault.
  if (!VariantToBSTR(v, text)) return T::ReportError(ULMEC_E_INVALIDARG, 0, {argument});
  out = text.Text();
  return S_OK;
}

// A locator as a file name: its 1252 text, or the refusal naming it as
// written when 1252 lacks one of its characters (the '?' it would become
// names another file).
template <class T>
HRESULT LocatorText(const pm::com::Bstr& locator, std::string& out) {
  bool lossy = false;
  out = pm::cp1252::FromUtf16(locator.View(), &lossy);
  return lossy ? T::ReportUnheldLocator(locator.View()) : S_OK;
}

}  // namespace

// --- ULPersistenceUnit -------------------------------------------------------------------

HRESULT ULPersistenceUnit::FinalConstruct() {
  // The context must be the provider and item pair that MakeUnit builds; a unit made with no such
  // context fails here with E_UNEXPECTED.
  const auto* context = ContextAs<IPUCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  // The unit keeps the collection provider as well as its own proxy, because Save and HasSession
  // are asked of the collection, by tag.
  m_spCollection = context->provider();
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] {
    UlmecProxy::CreatePersistenceUnitProxy(m_spProxy, context->provider(), context->item());
  });
  if (FAILED(hr)) return hr;
  // Dropped only now, since the call above still reads the provider and the item through it.
  m_context.reset();
  // A provider that reports no error but yields no proxy is still a failure; the other methods use
  // m_spProxy without testing it.
  return m_spProxy ? S_OK : E_UNEXPECTED;
}

// The text getters share one shape: refuse a null out pointer, set it to null, fetch into a local,
// then convert. A failed provider call thus leaves the caller with null and not with a stale
// pointer. A null string after the conversion is reported as out of memory.
HRESULT ULPersistenceUnit::get_Name(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Name"});
  *pVal = nullptr;
  std::string name;
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] { name = m_spProxy->GetName(); });
  if (FAILED(hr)) return hr;
  *pVal = pm::com::TextToBstr(name);
  return *pVal ? S_OK : ReportError(ULMEC_E_OUTOFMEMORY);
}

HRESULT ULPersistenceUnit::get_ObjectId(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"ObjectId"});
  *pVal = nullptr;
  PtUCObjectId id;
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] { id = m_spProxy->GetObjectId(); });
  if (FAILED(hr)) return hr;
  *pVal = ObjectIdToText(id);
  return *pVal ? S_OK : ReportError(ULMEC_E_OUTOFMEMORY);
}

HRESULT ULPersistenceUnit::get_DirtyBit(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"DirtyBit"});
  *pVal = VARIANT_FALSE;
  // The proxy answers through a bool reference, so the result is turned into VARIANT_TRUE or
  // VARIANT_FALSE only after the call has succeeded.
  bool dirty = false;
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] { m_spProxy->GetDirtyBit(dirty); });
  if (FAILED(hr)) return hr;
  *pVal = dirty ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// VARIANT_TRUE is -1, so a raw newVal of 1 is passed on as false, just as 0 is.
HRESULT ULPersistenceUnit::put_DirtyBit(VARIANT_BOOL newVal) {
  // Only VARIANT_TRUE counts as set.
  return ProxyCall<ULPersistenceUnit>([&] { m_spProxy->SetDirtyBit(newVal == VARIANT_TRUE); });
}

// Reads the properties named in List, a text of names separated by semicolons, into a new bag.
// When List is omitted the provider gets an empty name list.
HRESULT ULPersistenceUnit::get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) {
  using T = ULPersistenceUnit;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"PropertyBag"});
  *pVal = nullptr;
  UlmecProxy::NameList names;
  if (!IsMissing(List)) {
    // A Boolean here is an AsString given in the wrong place.
    if ((List.vt & ~VT_BYREF) == VT_BOOL) return ReportError(ULMEC_E_INVALIDARG, 0, {"List"});
    pm::com::Bstr text;
    if (!VariantToBSTR(List, text)) return ReportError(ULMEC_E_INVALIDARG, 0, {"List"});
    const std::string all = text.Text();
    std::size_t start = 0;
    // Splits at semicolons and drops empty pieces; names are not trimmed. For "Name;;Path" the
    // first pass takes 0 to 4, the second finds end equal to start at 5 and adds nothing, and the
    // third takes 6 to 10. start then becomes 11, past the size of 10, and the loop ends. An empty
    // text makes one pass and adds no name.
    while (start <= all.size()) {
      std::size_t end = all.find(';', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) names.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  bool asString = false;
  if (!IsMissing(AsString) && !VariantToBool(AsString, asString))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"AsString"});
  UlmecProxy::PropertyList list;
  HRESULT hr = ProxyCall<T>([&] { m_spProxy->GetPropertyBag(list, names, asString); });
  if (FAILED(hr)) return hr;
  pm::com::ComPtr<IULPropertyBag> bag;
  // The bag is made empty and filled in a second step, so that a failed creation and a failed fill
  // give different errors; the second also carries the HRESULT.
  hr = NewPropertyBag({}, bag.put());
  if (FAILED(hr) || !bag) return ReportError(ULMEC_E_CREATEFAILED, 1, {"PropertyBag"});
  hr = PropertyListToBag(bag.get(), list);
  if (FAILED(hr)) return ReportError(ULMEC_E_CALLFAILED, 1, {"PropertyBag", static_cast<long>(hr)});
  *pVal = bag.Detach();
  return S_OK;
}

// List and AsString are accepted, because the property's put has the same parameters as its get,
// but they are not used: the whole bag goes to the provider.
HRESULT ULPersistenceUnit::put_PropertyBag(VARIANT, VARIANT, IULPropertyBag* newVal) {
  if (!newVal) return ReportError(ULMEC_E_MISSINGARG, 0, {"Property Bag"});
  pm::com::ComPtr<IULPropertyBag> bag;
  if (FAILED(newVal->QueryInterface(IID_IULPropertyBag, bag.put_void())) || !bag)
    return ReportError(ULMEC_E_QIFAILED, 1, {"IULPropertyBag", "PropertyBag"});
  // The bag is copied out in full before the provider is called, so a bag that cannot be read
  // changes nothing in the model.
  UlmecProxy::PropertyList list;
  if (FAILED(BagToPropertyList(list, bag.get())))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Property Bag"});
  // The provider can refuse the list without raising an error; that false answer is turned into an
  // invalid argument here, so the script does not take it for success.
  bool taken = false;
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] { taken = m_spProxy->SetPropertyBag(list); });
  if (FAILED(hr)) return hr;
  return taken ? S_OK : ReportError(ULMEC_E_INVALIDARG, 0, {"Property Bag"});
}

HRESULT ULPersistenceUnit::Save(VARIANT Locator, VARIANT Disposition, VARIANT_BOOL* pVal) {
  using T = ULPersistenceUnit;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Save"});
  *pVal = VARIANT_FALSE;
  // Omitted arguments stay empty and go to the provider as "", the same values that the
  // collection's Remove passes when it saves.
  std::string locator, disposition;
  HRESULT hr = S_OK;
  if (!IsMissing(Locator)) {
    pm::com::Bstr text;
    if (!VariantToBSTR(Locator, text)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Locator"});
    // A locator that code page 1252 cannot hold is refused here, before the provider is asked to
    // write anything.
    hr = LocatorText<T>(text, locator);
    if (FAILED(hr)) return hr;
  }
  hr = OptionalText<T>(Disposition, "Disposition", disposition);
  if (FAILED(hr)) return hr;
  bool saved = false;
  bool open = false;
  PtUCObjectId tag;
  // The tag is fetched together with the validity, because the refusal below needs it to name the
  // unit.
  hr = ProxyCall<T>([&] {
    open = m_spProxy->IsValid();
    tag = m_spProxy->GetUnitTag();
  });
  if (FAILED(hr)) return hr;
  // A unit whose model was removed or closed has nothing to save.
  if (!open) {
    pm::com::Bstr id;
    id.Attach(ObjectIdToText(tag));
    return ReportError(ULMEC_E_UC_NOTINCOLLECTION, 0, {std::string(), id.Text()});
  }
  // Saving goes through the collection provider, which picks the unit by its tag. A false answer
  // without an error comes back as S_OK with *pVal false, so callers have to look at both.
  hr = ProxyCall<T>([&] { saved = m_spCollection->Save(tag, 1, locator, disposition); });
  if (FAILED(hr)) return hr;
  *pVal = saved ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// The session state is kept by the collection provider, so the unit only supplies its tag as the
// key.
HRESULT ULPersistenceUnit::HasSession(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"HasSession"});
  *pVal = VARIANT_FALSE;
  return ProxyCall<ULPersistenceUnit>([&] {
    *pVal = m_spCollection->HasSession(m_spProxy->GetUnitTag()) ? VARIANT_TRUE : VARIANT_FALSE;
  });
}

// Tells whether the unit's model is still open. Remove relies on this before it touches a listed
// unit, and Save makes the same test on the proxy directly.
HRESULT ULPersistenceUnit::IsValid(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"IsValid"});
  *pVal = VARIANT_FALSE;
  return ProxyCall<ULPersistenceUnit>(
      [&] { *pVal = m_spProxy->IsValid() ? VARIANT_TRUE : VARIANT_FALSE; });
}

// The text made here is what the collection's get_Item and Remove parse back with ObjectIdFromText
// and what Find compares, so its format must stay in step with both. It has no entry in
// DispatchMembers and is reached through _IULSessionBridge.
HRESULT ULPersistenceUnit::GetPersistenceUnitTag(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"GetPersistenceUnitTag"});
  *pVal = nullptr;
  PtUCObjectId tag;
  HRESULT hr = ProxyCall<ULPersistenceUnit>([&] { tag = m_spProxy->GetUnitTag(); });
  if (FAILED(hr)) return hr;
  *pVal = ObjectIdToText(tag);
  return *pVal ? S_OK : ReportError(ULMEC_E_OUTOFMEMORY);
}

const pm::com::DispatchTable<ULPersistenceUnit>& ULPersistenceUnit::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULPersistenceUnit;
  // Built once, on the first call, and shared by all units; initialisation of a function's static
  // is thread-safe in C++.
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param boolOut{"pVal", kRetVal, VT_BOOL};
    // Id 0 is the default member in Automation, so a unit used as a plain value gives its Name. A
    // property's Get and Put must share one id, as DirtyBit and PropertyBag do. Clients that bind
    // early keep these numbers, so changing one breaks them.
    t.Get("Name", 0, &T::get_Name, {{"pVal", kRetVal}})
        .Get("ObjectId", 0x60020001, &T::get_ObjectId, {{"pVal", kRetVal}})
        .Get("DirtyBit", 0x60020002, &T::get_DirtyBit, {boolOut})
        .Put("DirtyBit", 0x60020002, &T::put_DirtyBit, {{"newVal", 0, VT_BOOL}})
        .Get("PropertyBag", 0x60020003, &T::get_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"pVal", kRetVal}})
        .Put("PropertyBag", 0x60020003, &T::put_PropertyBag,
             {{"List", kOptional}, {"AsString", kOptional}, {"newVal", kOptional}})
        .Method("Save", 0x60020004, &T::Save,
                {{"Locator", kOptional}, {"Disposition", kOptional}, boolOut})
        .Method("HasSession", 0x60020005, &T::HasSession, {boolOut})
        .Method("IsValid", 0x60020006, &T::IsValid, {boolOut});
    return t;
  }();
  return table;
}

// --- ULPersistenceUnitCollection ---------------------------------------------------------

HRESULT ULPersistenceUnitCollection::MakeUnit(const UlmecProxy::IProxyConstructorContext& item,
                                              const char* call,
                                              pm::com::ComPtr<IULPersistenceUnit>& out) {
  // Emptied first, so that a failure on the way leaves the caller no earlier unit.
  out.Reset();
  ClearErrorInfo(1);
  std::unique_ptr<CProxyContext<IPUCollectionProxy>> context;
  // The context pairs this collection's provider with the one item; the unit's FinalConstruct
  // takes both from it to make its own proxy.
  HRESULT hr = ProxyCall<ULPersistenceUnitCollection>(
      [&] { context = CProxyContext<IPUCollectionProxy>::Make(m_spProxy.get(), &item); });
  if (FAILED(hr)) return hr;
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY);
  hr = CreateObject<ULPersistenceUnit>(IID_IULPersistenceUnit, out.put_void(), *context);
  // The HRESULT of the failed creation is replaced by ULMEC_E_CREATEFAILED with the calling
  // operation's name, so the script sees which call went wrong.
  if (FAILED(hr) || !out) {
    out.Reset();
    return ReportError(ULMEC_E_CREATEFAILED, 1, {call});
  }
  return S_OK;
}

// Starts from one of three cases. An application context is remembered and a new collection proxy
// is made; a context from another collection, as get_Item builds, lends its provider; with
// neither, a new proxy is made. The list is then filled with the units the provider has at this
// moment.
HRESULT ULPersistenceUnitCollection::FinalConstruct() {
  using T = ULPersistenceUnitCollection;
  if (const auto* context = ContextAs<UlmecProxy::IApplicationProxy>(m_context))
    m_spApplication = context->provider();
  else if (const auto* units = ContextAs<IPUCollectionProxy>(m_context))
    m_spProxy = units->provider();
  m_context.reset();
  HRESULT hr = S_OK;
  if (!m_spProxy) {
    hr = ProxyCall<T>([&] { UlmecProxy::CreatePUCollectionProxy(m_spProxy); });
    if (FAILED(hr)) return hr;
    if (!m_spProxy) return E_UNEXPECTED;
  }
  UlmecProxy::ProxyPtr<UlmecProxy::IPUIteratorProxy> iterator;
  hr = ProxyCall<T>([&] { UlmecProxy::CreatePUIteratorProxy(iterator, m_spProxy.get()); });
  // A missing iterator without an error gives S_OK here, and the collection simply starts empty.
  if (FAILED(hr) || !iterator) return hr;
  // Kept apart from hr because MakeUnit reports by return value inside the lambda, which can only
  // stop the loop. Both are looked at in the end, the error of the iteration first.
  HRESULT failure = S_OK;
  hr = ProxyCall<T>([&] {
    for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
      const auto* item = iterator->GetCurrentContext();
      // A step without a context is skipped, so Count can be lower than the number of steps the
      // iterator made.
      if (!item) continue;
      pm::com::ComPtr<IULPersistenceUnit> unit;
      failure = MakeUnit(*item, "PersistenceUnitCollection::FinalConstruct", unit);
      if (FAILED(failure)) return;
      m_coll.items().push_back(std::move(unit));
    }
  });
  return FAILED(hr) ? hr : failure;
}

// Walks the list in order and asks each unit for its text again, so the cost grows with the number
// of units. A unit that cannot give its id or tag is passed over, so one bad entry does not hide
// those behind it.
long ULPersistenceUnitCollection::Find(const std::string& text, bool byTag) {
  for (std::size_t i = 0; i < m_coll.items().size(); ++i) {
    IULPersistenceUnit* unit = m_coll.items()[i].get();
    pm::com::Bstr id;
    if (byTag) {
      pm::com::ComPtr<_IULSessionBridge> bridge;
      if (FAILED(unit->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void())) || !bridge ||
          FAILED(bridge->GetPersistenceUnitTag(id.put())))
        continue;
    } else if (FAILED(unit->get_ObjectId(id.put()))) {
      continue;
    }
    // The comparison is exact, letter case included.
    if (id.Text() == text) return static_cast<long>(i);
  }
  return -1;
}

// The index is read in a fixed order and the first reading that fits wins: omitted gives a new
// collection, an object gives a unit by its tag, text is looked up as an ObjectId and then as a
// position, and what is left must be a number. Positions start at 0.
HRESULT ULPersistenceUnitCollection::get_Item(VARIANT nIndex, IULPersistenceUnit** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Item"});
  *ppVal = nullptr;
  const LONG count = static_cast<LONG>(m_coll.items().size());
  if (IsMissing(nIndex)) {
    // A fresh list of the units open now, handed out through the declared
    // result type.
    ClearErrorInfo(1);
    auto context = CProxyContext<IPUCollectionProxy>::Make(m_spProxy.get(), nullptr);
    if (!context) return ReportError(ULMEC_E_OUTOFMEMORY, 1);
    IULPersistenceUnitCollection* copy = nullptr;
    HRESULT hr = CreateObject<ULPersistenceUnitCollection>(
        IID_IULPersistenceUnitCollection, reinterpret_cast<void**>(&copy), *context);
    if (FAILED(hr) || !copy) return ReportError(ULMEC_E_CREATEFAILED, 1, {"Item"});
    IDispatch* dispatch = copy;
    *ppVal = reinterpret_cast<IULPersistenceUnit*>(dispatch);
    return S_OK;
  }
  pm::com::ComPtr<IUnknown> object;
  // Needs only the bridge interface from the object. Its tag is turned into a new unit object over
  // this collection's provider; the list is neither searched nor changed.
  if (VariantToUnknown(nIndex, object) && object) {
    pm::com::ComPtr<_IULSessionBridge> bridge;
    if (FAILED(object->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void())) || !bridge)
      return ReportError(ULMEC_E_QIFAILED, 1, {"_IULSessionBridge", "PersistenceUnit"});
    pm::com::Bstr tagText;
    if (FAILED(bridge->GetPersistenceUnitTag(tagText.put())))
      return ReportError(ULMEC_E_INVALIDARG, 1, {"Index"});
    PtUCObjectId tag;
    if (FAILED(ObjectIdFromText(tagText.get(), tag)))
      return ReportError(ULMEC_E_INVALIDARG, 0, {"Index"});
    const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext item(tag);
    pm::com::ComPtr<IULPersistenceUnit> unit;
    HRESULT hr = MakeUnit(item, "Item", unit);
    if (FAILED(hr)) return hr;
    *ppVal = unit.Detach();
    return S_OK;
  }
  LONG position = -1;
  pm::com::Bstr text;
  if (VariantToBSTR(nIndex, text)) {
    // The ObjectId lookup comes first, and the position counts only when no unit matches. With
    // three units, an index that reads as 2 and matches no id gives the third unit, while 3 fails
    // the range check because it is not below count.
    position = Find(text.Text(), false);
    if (position < 0) {
      // Text that is neither a listed id nor a number is reported as not in the collection, with
      // the text as the script gave it; a number outside the list is a range error instead.
      if (!VariantToLong(nIndex, position))
        return ReportError(ULMEC_E_UC_NOTINCOLLECTION, 0, {"<unknown>", text.Text()});
      if (position < 0 || position >= count) return ReportError(ULMEC_E_ARGRANGE, 0, {"Index"});
    }
  } else {
    if (!VariantToLong(nIndex, position)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Index"});
    if (position < 0 || position >= count) return ReportError(ULMEC_E_ARGRANGE, 0, {"Index"});
  }
  // Hands out the listed unit object itself, unlike the object case above, which makes a new one.
  return m_coll.items()[static_cast<std::size_t>(position)].CopyTo(ppVal);
}

HRESULT ULPersistenceUnitCollection::get_Count(LONG* pVal) { return m_coll.Count(pVal); }

HRESULT ULPersistenceUnitCollection::get__NewEnum(IUnknown** ppVal) {
  return m_coll.NewEnum(Identity(), ppVal);
}

HRESULT ULPersistenceUnitCollection::Add(VARIANT Locator, VARIANT Disposition,
                                         IULPersistenceUnit** pVal) {
  using T = ULPersistenceUnitCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  *pVal = nullptr;
  // The dispatch table marks Locator as optional, so leaving it out gets this far and is reported
  // as a missing argument by name.
  if (IsMissing(Locator)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Locator"});
  pm::com::Bstr locator;
  if (!VariantToBSTR(Locator, locator)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Locator"});
  std::string path;
  HRESULT hr = LocatorText<T>(locator, path);
  if (FAILED(hr)) return hr;
  std::string disposition;
  hr = OptionalText<T>(Disposition, "Disposition", disposition);
  if (FAILED(hr)) return hr;
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> opened;
  hr = ProxyCall<T>([&] { opened = m_spProxy->Add(path, disposition); });
  if (FAILED(hr)) return hr;
  HRESULT remembered = S_OK;
  // The error record is consulted even though the call itself did not fail, and before MakeUnit
  // makes proxy calls of its own. If the unit was opened all the same, it is listed and returned,
  // and the result for the record becomes the return value of Add.
  const UlmecProxy::ProxyError& record = UlmecProxy::GetProxyError();
  if (record.code != 0) remembered = ReportProxyError(record.code, record.text);
  // The provider's reason (no such file, a folder, a damaged model) is the
  // script's message; without one the collection's general failure.
  if (!opened) return FAILED(remembered) ? remembered : ReportError(ULMEC_E_UC_ADDPERSISTENCEUNIT);
  pm::com::ComPtr<IULPersistenceUnit> unit;
  hr = MakeUnit(*opened, "Add", unit);
  if (FAILED(hr)) return hr;
  // The list gets its own copy of the pointer, and Detach below passes this one to the caller. The
  // allocation failure is caught here because no C++ exception may cross a COM method.
  try {
    m_coll.items().push_back(unit);
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY, 1);
  }
  *pVal = unit.Detach();
  return remembered;
}

HRESULT ULPersistenceUnitCollection::Create(IULPropertyBag* PropertyBag, VARIANT ObjectId,
                                            IULPersistenceUnit** pVal) {
  using T = ULPersistenceUnitCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Create"});
  *pVal = nullptr;
  pm::com::ComPtr<IULPropertyBag> bag;
  // A null bag is allowed and leaves the property list empty; one that is given must answer for
  // IULPropertyBag.
  if (PropertyBag &&
      (FAILED(PropertyBag->QueryInterface(IID_IULPropertyBag, bag.put_void())) || !bag))
    return ReportError(ULMEC_E_QIFAILED, 1, {"IULPropertyBag", "PropertyBag"});
  // Stays as constructed when ObjectId is omitted; its address goes to the provider in both cases.
  PtUCObjectId id;
  if (!IsMissing(ObjectId)) {
    pm::com::Bstr text;
    if (!VariantToBSTR(ObjectId, text)) return ReportError(ULMEC_E_INVALIDARG, 0, {"ObjectId"});
    // An ObjectId given as empty text is refused and not taken as omitted.
    if (text.Text().empty()) return ReportError(ULMEC_E_ARGRANGE, 0, {"ObjectId"});
    if (FAILED(ObjectIdFromText(text.get(), id)))
      return ReportError(ULMEC_E_ARGRANGE, 0, {"ObjectId = " + text.Text() + " "});
  }
  UlmecProxy::PropertyList list;
  if (bag && FAILED(BagToPropertyList(list, bag.get())))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Property Bag"});
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> created;
  HRESULT hr = ProxyCall<T>([&] { created = m_spProxy->Create(&id, list); });
  if (FAILED(hr)) return hr;
  // No context and no error means that the provider made nothing, which gets an error of its own.
  if (!created) return ReportError(ULMEC_E_UC_CREATEPERSISTENCEUNIT);
  pm::com::ComPtr<IULPersistenceUnit> unit;
  hr = MakeUnit(*created, "Create", unit);
  if (FAILED(hr)) return hr;
  try {
    m_coll.items().push_back(unit);
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY, 1);
  }
  *pVal = unit.Detach();
  return S_OK;
}

// Finds the listed unit, checks that it is still open, saves it unless told not to, removes it at
// the provider and only then drops it from the list. A failure at any step before the provider's
// removal leaves the unit listed.
HRESULT ULPersistenceUnitCollection::Remove(VARIANT Selector, VARIANT Save, VARIANT_BOOL* pVal) {
  using T = ULPersistenceUnitCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Remove"});
  *pVal = VARIANT_FALSE;
  if (IsMissing(Selector)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Selector"});
  long position = -1;
  pm::com::ComPtr<IUnknown> object;
  if (VariantToUnknown(Selector, object) && object) {
    pm::com::ComPtr<IULPersistenceUnit> given;
    if (FAILED(object->QueryInterface(IID_IULPersistenceUnit, given.put_void())) || !given)
      return ReportError(ULMEC_E_QIFAILED, 1, {"IULPersistenceUnit", "PersistenceUnit"});
    pm::com::ComPtr<_IULSessionBridge> bridge;
    if (FAILED(object->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void())) || !bridge)
      return ReportError(ULMEC_E_QIFAILED, 1, {"_IULSessionBridge", "PersistenceUnit"});
    pm::com::Bstr tagText;
    if (FAILED(bridge->GetPersistenceUnitTag(tagText.put())))
      return ReportError(ULMEC_E_INVALIDARG, 1, {"Selector"});
    PtUCObjectId tag;
    if (FAILED(ObjectIdFromText(tagText.get(), tag)))
      return ReportError(ULMEC_E_INVALIDARG, 0, {"Selector"});
    // Looked up by tag and not by object identity, so a second unit object for the same model,
    // such as get_Item makes from an object, selects the listed one.
    position = Find(tagText.Text(), true);
    if (position < 0) {
      // The results of these two getters are ignored, since the texts only fill in the message and
      // may stay empty.
      pm::com::Bstr name, id;
      given->get_Name(name.put());
      given->get_ObjectId(id.put());
      return ReportError(ULMEC_E_UC_NOTINCOLLECTION, 0, {name.Text(), id.Text()});
    }
  } else {
    pm::com::Bstr text;
    if (VariantToBSTR(Selector, text)) {
      PtUCObjectId id;
      // Text must parse as an object id here; unlike get_Item, there is no second try at reading
      // it as a position.
      if (FAILED(ObjectIdFromText(text.get(), id)))
        return ReportError(ULMEC_E_INVALIDARG, 0, {"Selector"});
      position = Find(text.Text(), false);
      if (position < 0)
        return ReportError(ULMEC_E_UC_NOTINCOLLECTION, 0, {"<unknown>", text.Text()});
    } else {
      LONG index = 0;
      if (!VariantToLong(Selector, index)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Selector"});
      if (index < 0 || index >= static_cast<LONG>(m_coll.items().size()))
        return ReportError(ULMEC_E_INDEXARG, 0, {"Selector"});
      position = index;
    }
  }
  // Takes a reference of its own, so the unit stays alive through the calls below whatever happens
  // to the list.
  pm::com::ComPtr<IULPersistenceUnit> unit = m_coll.items()[static_cast<std::size_t>(position)];
  VARIANT_BOOL valid = VARIANT_FALSE;
  // A listed unit whose model has been closed elsewhere is refused here, so it stays in the list.
  if (FAILED(unit->IsValid(&valid)) || !valid)
    return ReportError(ULMEC_E_INVALIDARG, 1, {"Selector"});
  pm::com::ComPtr<_IULSessionBridge> bridge;
  if (FAILED(unit->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void())) || !bridge)
    return ReportError(ULMEC_E_QIFAILED, 1, {"_IULSessionBridge", "PersistenceUnit"});
  pm::com::Bstr tagText;
  if (FAILED(bridge->GetPersistenceUnitTag(tagText.put())))
    return ReportError(ULMEC_E_INVALIDARG, 1, {"Selector"});
  PtUCObjectId tag;
  if (FAILED(ObjectIdFromText(tagText.get(), tag)))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Selector"});
  VARIANT_BOOL dirty = VARIANT_FALSE;
  unit->get_DirtyBit(&dirty);
  // Saving is the default; only a Save argument that reads as false skips both the session check
  // and the save.
  bool save = true;
  if (!IsMissing(Save) && !VariantToBool(Save, save))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Save"});
  HRESULT hr = S_OK;
  if (save) {
    bool bound = false;
    hr = ProxyCall<T>([&] { bound = m_spProxy->HasSession(tag); });
    if (FAILED(hr)) return hr;
    // With saving on, a changed unit that is bound to a session is refused, while an unchanged one
    // is saved and removed even if bound. With saving off the session is not asked about.
    if (bound && dirty) {
      pm::com::Bstr id;
      unit->get_ObjectId(id.put());
      return ReportError(ULMEC_E_UC_SESSION, 0, {id.Text()});
    }
    bool saved = false;
    hr = ProxyCall<T>([&] { saved = m_spProxy->Save(tag, 1, "", ""); });
    if (FAILED(hr)) return hr;
    // A save that did not happen keeps the unit open and listed, so that
    // its changes are not lost.
    if (!saved) return ReportError(ULMEC_TEVRO_FILE_SAVE);
  }
  // The provider goes first: if it fails, the entry is still in the list and the two keep
  // agreeing.
  hr = ProxyCall<T>([&] { m_spProxy->Remove(tag); });
  if (FAILED(hr)) return hr;
  m_coll.items().erase(m_coll.items().begin() + position);
  *pVal = VARIANT_TRUE;
  return S_OK;
}

// Removes units from the front without saving them, so unsaved changes are dropped. It stops at
// the first failure and does not restore what is already gone: if the second of three fails, two
// remain and *pVal is false.
HRESULT ULPersistenceUnitCollection::Clear(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Clear"});
  *pVal = VARIANT_FALSE;
  // Ends because each successful Remove takes one entry off the list, and a failed one returns.
  while (!m_coll.items().empty()) {
    pm::com::Variant selector(static_cast<IUnknown*>(m_coll.items().front().get()));
    selector.ChangeType(VT_DISPATCH);
    // Has to be passed explicitly, because Remove saves when Save is omitted.
    pm::com::Variant noSave;
    noSave.vt = VT_I2;
    noSave.iVal = 0;
    VARIANT_BOOL removed = VARIANT_FALSE;
    HRESULT hr = Remove(selector, noSave, &removed);
    if (FAILED(hr) || !removed) return ReportError(ULMEC_E_UC_CLEAR, 1);
  }
  *pVal = VARIANT_TRUE;
  return S_OK;
}

const pm::com::DispatchTable<ULPersistenceUnitCollection>&
ULPersistenceUnitCollection::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULPersistenceUnitCollection;
  // Built on the first call and then shared by all collections.
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param boolOut{"pVal", kRetVal, VT_BOOL};
    // With Item at id 0, units(2) in a script reaches get_Item. DISPID_NEWENUM is the id that For
    // Each asks for. Arguments such as Locator and Selector are marked optional although Add and
    // Remove need them, so that those methods report the omission themselves.
    t.Get("Item", 0, &T::get_Item, {{"nIndex", kOptional}, {"ppVal", kRetVal}})
        .Get("Count", 0x60020001, &T::get_Count, {{"pVal", kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", kRetVal}})
        .Method("Add", 0x60020002, &T::Add,
                {{"Locator", kOptional}, {"Disposition", kOptional}, {"pVal", kRetVal}})
        .Method("Remove", 0x60020003, &T::Remove,
                {{"Selector", kOptional}, {"Save", kOptional}, boolOut})
        .Method("Clear", 0x60020004, &T::Clear, {boolOut})
        .Method("Create", 0x60020005, &T::Create,
                {{"PropertyBag", kOptional}, {"ObjectId", kOptional}, {"pVal", kRetVal}});
    return t;
  }();
  return table;
}

}  // namespace Ulmec
