/*
 * Gives scripts COM objects over the provider's sessions. The collection fills itself in
 * FinalConstruct from the provider's session iterator, and Add extends it; both wrap an entry
 * through MakeSession, which passes a context to a new ULSession. The session turns that context
 * into m_spProxy, and its script members pass through Gate before they reach the proxy inside
 * ProxyCall. A session counts as registered while its proxy has a non-zero id. m_spUnit holds the
 * unit given to Open and is dropped by Close, so it changes only after the provider has accepted
 * either step.
 */
#include "automation/autoapi/apiobjects/sessions.h"

#include <new>
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/list_collection.h"
#include "automation/autoapi/apiobjects/model_data.h"

namespace Ulmec {

using UlmecProxy::ISessionCollectionProxy;
using UlmecProxy::ISessionProxy;

// --- ULSession -------------------------------------------------------------------------------

HRESULT ULSession::FinalConstruct() {
  // MakeSession builds the context for the collection's proxy type, so that is the type asked for
  // here; a context that cannot be had as that type ends construction with E_UNEXPECTED.
  const auto* context = ContextAs<ISessionCollectionProxy>(m_context);
  if (!context) return E_UNEXPECTED;
  HRESULT hr = ProxyCall<ULSession>(
      [&] { UlmecProxy::CreateSessionProxy(m_spProxy, context->provider(), context->item()); });
  if (FAILED(hr)) return hr;
  // The members work from m_spProxy alone, so the constructor data is let go as soon as the proxy
  // call has succeeded.
  m_context.reset();
  // A context whose provider session is no longer registered leaves the
  // object without one: every member then fails as for a removed session.
  return S_OK;
}

LONG ULSession::IsMember() { return m_spProxy && m_spProxy->GetSessionId() != 0 ? 1 : 0; }

// Zero covers both a missing proxy and a proxy without an id, in step with IsMember, so it never
// identifies a session.
ULONG_PTR ULSession::GetRegistrationId() {
  return m_spProxy ? static_cast<ULONG_PTR>(m_spProxy->GetSessionId()) : 0;
}

// Checks run in a fixed order: pointer, registration, open state. The open check uses m_spProxy
// without a null test, so a caller that passes member as false and open as true must have
// established membership before.
HRESULT ULSession::Gate(const void* out, const char* call, bool member, bool open) {
  if (!out) return ReportError(ULMEC_E_POINTER, 0, {call});
  if (member && !IsMember()) return ReportError(ULMEC_E_SS_NOTINCOLLECTION);
  if (open) {
    bool isOpen = false;
    // Asked through ProxyCall so that a provider failure comes back as its own HRESULT and is not
    // taken for a closed session.
    HRESULT hr = ProxyCall<ULSession>([&] { isOpen = m_spProxy->IsOpen(); });
    if (FAILED(hr)) return hr;
    if (!isOpen) return ReportError(ULMEC_E_SS_NOTOPEN, 1, {call});
  }
  return S_OK;
}

HRESULT ULSession::get_Name(BSTR* ppVal) {
  HRESULT hr = Gate(ppVal, "Name", true, true);
  if (FAILED(hr)) return hr;
  std::string name;
  // The text is fetched into a local first; *ppVal is written only once the provider call has
  // succeeded.
  hr = ProxyCall<ULSession>([&] { name = m_spProxy->GetName(); });
  if (FAILED(hr)) return hr;
  *ppVal = pm::com::TextToBstr(name);
  return S_OK;
}

HRESULT ULSession::get_ModelObjects(IULModelObjectCollection** ppVal) {
  HRESULT hr = Gate(ppVal, "ModelObjects", true, true);
  if (FAILED(hr)) return hr;
  *ppVal = nullptr;
  UlmecProxy::IModelObjectCollectionProxy* objects = nullptr;
  std::unique_ptr<CProxyContext<UlmecProxy::IModelObjectCollectionProxy>> context;
  // Root, depth, class ids and both flag masks are read from the provider's own collection, so the
  // script's collection starts with the same selection.
  hr = ProxyCall<ULSession>([&] {
    objects = m_spProxy->GetModelObjects();
    const UlmecProxy::IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext
        item(objects->GetRoot(), objects->GetDepth(), objects->GetClassIds(),
             objects->GetMustBeOn(), objects->GetMustBeOff());
    context = CProxyContext<UlmecProxy::IModelObjectCollectionProxy>::Make(objects, &item);
  });
  if (FAILED(hr)) return hr;
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY);
  hr = CreateObject<ULModelObjectCollection>(IID_IULModelObjectCollection,
                                             reinterpret_cast<void**>(ppVal), *context);
  // A creation that reports success but leaves no object counts as failed too, and the detailed
  // HRESULT gives way to ULMEC_E_CREATEFAILED.
  if (FAILED(hr) || !*ppVal) return ReportError(ULMEC_E_CREATEFAILED, 1, {"ModelObjects"});
  return S_OK;
}

HRESULT ULSession::get_PersistenceUnit(IULPersistenceUnit** ppVal) {
  HRESULT hr = Gate(ppVal, "PersistenceUnit", true, false);
  if (FAILED(hr)) return hr;
  *ppVal = nullptr;
  // Membership was settled by the first gate, so only the open state is tested. Splitting the
  // checks lets a closed session return a null *ppVal along with its error.
  hr = Gate(ppVal, "PersistenceUnit", false, true);
  if (FAILED(hr)) return hr;
  // m_spUnit is set by Open alone. A session that was opened with a null Unit, or was already open
  // in the provider when it was wrapped, therefore answers S_OK with a null unit.
  if (m_spUnit) m_spUnit->QueryInterface(IID_IULPersistenceUnit, reinterpret_cast<void**>(ppVal));
  return S_OK;
}

HRESULT ULSession::get_Level(LONG* ppVal) {
  // Set before the gates so that a refused call still answers -1, the value the type library lists
  // as ULD_SL_NONE.
  if (ppVal) *ppVal = -1;
  HRESULT hr = Gate(ppVal, "Level", true, true);
  if (FAILED(hr)) return hr;
  return ProxyCall<ULSession>([&] { *ppVal = m_spProxy->GetLevel(); });
}

HRESULT ULSession::get_Flags(LONG* ppVal) {
  if (ppVal) *ppVal = 0;
  HRESULT hr = Gate(ppVal, "Flags", true, true);
  if (FAILED(hr)) return hr;
  return ProxyCall<ULSession>([&] { *ppVal = m_spProxy->GetFlags(); });
}

// Closing a session that is not open is no error: it answers S_OK with VARIANT_FALSE, and
// VARIANT_TRUE means that this call did the closing. The collection's Remove relies on this for
// closed sessions.
HRESULT ULSession::Close(VARIANT_BOOL* ppVal) {
  if (ppVal) *ppVal = VARIANT_FALSE;
  HRESULT hr = Gate(ppVal, "Close", true, false);
  if (FAILED(hr)) return hr;
  bool open = false;
  hr = ProxyCall<ULSession>([&] { open = m_spProxy->IsOpen(); });
  if (FAILED(hr) || !open) return hr;
  hr = ProxyCall<ULSession>([&] { m_spProxy->Close(); });
  if (FAILED(hr)) return hr;
  // Released only after the provider has closed; if Close fails, the session keeps its unit.
  m_spUnit.Reset();
  *ppVal = VARIANT_TRUE;
  return S_OK;
}

// Arguments are checked before the provider is called, so a bad Unit, Level or Flags leaves the
// session closed and m_spUnit unchanged. Omitted Level and Flags both become 0.
HRESULT ULSession::Open(IULPersistenceUnit* Unit, VARIANT Level, VARIANT Flags,
                        VARIANT_BOOL* ppVal) {
  HRESULT hr = Gate(ppVal, "Open", false, false);
  if (FAILED(hr)) return hr;
  *ppVal = VARIANT_FALSE;
  hr = Gate(ppVal, "Open", true, false);
  if (FAILED(hr)) return hr;
  VARIANT_BOOL open = VARIANT_FALSE;
  // A state that cannot be read stops the call just as an open session does; opening on another
  // unit needs Close first.
  if (FAILED(IsOpen(&open)) || open) return ReportError(ULMEC_E_SS_OPEN);
  pm::com::ComPtr<_IULSessionBridge> bridge;
  // The unit's tag can be read only through _IULSessionBridge, so an object without that interface
  // is refused. A null Unit passes and leaves the tag as constructed.
  if (Unit &&
      (FAILED(Unit->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void())) || !bridge))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Unit"});
  LONG level = 0;
  if (!IsMissing(Level)) {
    if (!VariantToLong(Level, level)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Level"});
    // The range runs from ULD_SL_M0 to ULD_SL_MAX. Level 5 passes, while 6 and -1 (ULD_SL_NONE)
    // give ULMEC_E_ARGRANGE; a value that is no number gives ULMEC_E_INVALIDARG above.
    if (level < 0 || level > 5) return ReportError(ULMEC_E_ARGRANGE, 0, {"Level"});
  }
  LONG flags = 0;
  if (!IsMissing(Flags) && !VariantToLong(Flags, flags))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"Flags"});
  PtUCObjectId tag;
  if (bridge) {
    pm::com::Bstr text;
    if (FAILED(bridge->GetPersistenceUnitTag(text.put())))
      return ReportError(ULMEC_E_INVALIDARG, 1, {"Unit"});
    if (FAILED(ObjectIdFromText(text.get(), tag)))
      return ReportError(ULMEC_E_INVALIDARG, 0, {"Unit"});
  }
  hr = ProxyCall<ULSession>([&] { m_spProxy->Open(tag, level, flags); });
  if (FAILED(hr)) return hr;
  // Remembered only after the provider has opened, so get_PersistenceUnit cannot show the unit of
  // a failed attempt.
  m_spUnit = bridge;
  *ppVal = VARIANT_TRUE;
  return S_OK;
}

HRESULT ULSession::IsOpen(VARIANT_BOOL* ppVal) {
  if (ppVal) *ppVal = VARIANT_FALSE;
  HRESULT hr = Gate(ppVal, "IsOpen", true, false);
  if (FAILED(hr)) return hr;
  return ProxyCall<ULSession>([&] { *ppVal = m_spProxy->IsOpen() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULSession::ChangeAccess(LONG Flags, VARIANT_BOOL* ppVal) {
  HRESULT hr = Gate(ppVal, "ChangeAccess", true, true);
  if (FAILED(hr)) return hr;
  // A provider that declines the change yields S_OK with VARIANT_FALSE, not an error, so callers
  // have to look at the result.
  return ProxyCall<ULSession>(
      [&] { *ppVal = m_spProxy->ChangeAccess(Flags) ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULSession::BeginTransaction(VARIANT* ppVal) {
  HRESULT hr = Gate(ppVal, "BeginTransaction", true, true);
  if (FAILED(hr)) return hr;
  bool begun = false;
  // The provider writes the transaction id straight into the caller's VARIANT; the script hands it
  // back to commit or roll back.
  hr = ProxyCall<ULSession>([&] { begun = m_spProxy->BeginTransaction(ppVal); });
  if (FAILED(hr)) return hr;
  if (!begun) return ReportError(ULMEC_E_SS_TRANSACTION, 0, {"BeginTransaction"});
  return S_OK;
}

// Shared body of commit and rollback; the flag picks both the provider call and the member name
// used in errors.
HRESULT ULSession::Transaction(bool commit, const VARIANT& id, VARIANT_BOOL* ppVal) {
  const char* call = commit ? "CommitTransaction" : "RollbackTransaction";
  if (ppVal) *ppVal = VARIANT_FALSE;
  HRESULT hr = Gate(ppVal, call, true, true);
  if (FAILED(hr)) return hr;
  // The dispatch table marks the id as optional, so an omitted one gets this far and is reported
  // as ULMEC_E_MISSINGARG.
  if (IsMissing(id)) return ReportError(ULMEC_E_MISSINGARG, 0, {"TransactionId"});
  bool done = false;
  hr = ProxyCall<ULSession>([&] {
    done = commit ? m_spProxy->CommitTransaction(id) : m_spProxy->RollbackTransaction(id);
  });
  if (FAILED(hr)) return hr;
  *ppVal = done ? VARIANT_TRUE : VARIANT_FALSE;
  // Unlike ChangeAccess, a refusal here is an error as well as a VARIANT_FALSE result.
  if (!done) return ReportError(ULMEC_E_SS_TRANSACTION, 0, {call});
  return S_OK;
}

HRESULT ULSession::CommitTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) {
  return Transaction(true, TransactionId, ppVal);
}

HRESULT ULSession::RollbackTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) {
  return Transaction(false, TransactionId, ppVal);
}

HRESULT ULSession::IsValid(VARIANT_BOOL* ppVal) {
  HRESULT hr = Gate(ppVal, "IsValid", false, false);
  if (FAILED(hr)) return hr;
  *ppVal = VARIANT_FALSE;
  // An unregistered session is a valid question with the answer FALSE, not an error. The test also
  // keeps a null proxy from being used below.
  if (!IsMember()) return S_OK;
  return ProxyCall<ULSession>(
      [&] { *ppVal = m_spProxy->IsValid() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULSession::Count(LONG* pVal) {
  HRESULT hr = Gate(pVal, "IULSessionTransactionErrors::Count", false, false);
  if (FAILED(hr)) return hr;
  // Only the proxy is required, not registration or an open state, so this check does not shut out
  // a closed session.
  if (!m_spProxy) return ReportError(ULMEC_E_SS_NOTINCOLLECTION);
  return ProxyCall<ULSession>([&] { *pVal = m_spProxy->GetTransactionErrorCount(); });
}

HRESULT ULSession::RetrieveErrors(SAFEARRAY** ppVal) {
  HRESULT hr = Gate(ppVal, "IULSessionTransactionErrors::RetrieveErrors", false, false);
  if (FAILED(hr)) return hr;
  if (!m_spProxy) return ReportError(ULMEC_E_SS_NOTINCOLLECTION);
  bool retrieved = false;
  hr = ProxyCall<ULSession>([&] { retrieved = m_spProxy->RetrieveTransactionErrors(ppVal); });
  if (FAILED(hr)) return hr;
  // S_FALSE is a success code, so a caller that tests SUCCEEDED alone cannot tell an unfilled
  // result from a filled one.
  return retrieved ? S_OK : S_FALSE;
}

HRESULT ULSession::Clear(VARIANT_BOOL* pVal) {
  HRESULT hr = Gate(pVal, "IULSessionTransactionErrors::Clear", false, false);
  if (FAILED(hr)) return hr;
  if (!m_spProxy) return ReportError(ULMEC_E_SS_NOTINCOLLECTION);
  return ProxyCall<ULSession>(
      [&] { *pVal = m_spProxy->ClearTransactionErrors() ? VARIANT_TRUE : VARIANT_FALSE; });
}

const pm::com::DispatchTable<ULSession>& ULSession::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULSession;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    // VARIANT_BOOL is a plain short in C++, so VT_BOOL is named to mark the result as a truth
    // value.
    const pm::com::Param boolOut{"ppVal", kRetVal, VT_BOOL};
    // Names and ids have to agree with the IULSession entry in type_library.cpp. Id 0 makes Name
    // the default member. The IULSessionTransactionErrors members are not in this table.
    t.Get("Name", 0, &T::get_Name, {{"ppVal", kRetVal}})
        .Get("ModelObjects", 0x60020001, &T::get_ModelObjects, {{"ppVal", kRetVal}})
        .Get("PersistenceUnit", 0x60020002, &T::get_PersistenceUnit, {{"ppVal", kRetVal}})
        .Get("Level", 0x60020003, &T::get_Level, {{"ppVal", kRetVal}})
        .Get("Flags", 0x60020004, &T::get_Flags, {{"ppVal", kRetVal}})
        .Method("Close", 0x60020005, &T::Close, {boolOut})
        .Method("Open", 0x60020006, &T::Open,
                {{"Unit"}, {"Level", kOptional}, {"Flags", kOptional}, boolOut})
        .Method("IsOpen", 0x60020007, &T::IsOpen, {boolOut})
        .Method("ChangeAccess", 0x60020008, &T::ChangeAccess, {{"Flags"}, boolOut})
        .Method("BeginTransaction", 0x60020009, &T::BeginTransaction, {{"ppVal", kRetVal}})
        .Method("CommitTransaction", 0x6002000A, &T::CommitTransaction,
                {{"TranscationId", kOptional}, boolOut})
        .Method("RollbackTransaction", 0x6002000B, &T::RollbackTransaction,
                {{"TranscationId", kOptional}, boolOut})
        .Method("IsValid", 0x6002000C, &T::IsValid, {boolOut});
    return t;
  }();
  return table;
}

// --- ULSessionCollection --------------------------------------------------------------------

HRESULT ULSessionCollection::MakeSession(const UlmecProxy::IProxyConstructorContext* item,
                                         const char* call, pm::com::ComPtr<IULSession>& out) {
  std::unique_ptr<CProxyContext<ISessionCollectionProxy>> context;
  HRESULT hr = ProxyCall<ULSessionCollection>(
      [&] { context = CProxyContext<ISessionCollectionProxy>::Make(m_spProxy.get(), item); });
  if (FAILED(hr)) return hr;
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY);
  hr = CreateObject<ULSession>(IID_IULSession, out.put_void(), *context);
  // The new session binds to its provider session in its own FinalConstruct; on failure out is
  // emptied, so callers never hold a partly made object.
  if (FAILED(hr) || !out) {
    out.Reset();
    return ReportError(ULMEC_E_CREATEFAILED, 1, {call});
  }
  return S_OK;
}

HRESULT ULSessionCollection::FinalConstruct() {
  using T = ULSessionCollection;
  HRESULT hr = ProxyCall<T>([&] { UlmecProxy::CreateSessionCollectionProxy(m_spProxy); });
  m_context.reset();
  if (FAILED(hr)) return hr;
  UlmecProxy::ProxyPtr<UlmecProxy::ISessionIteratorProxy> iterator;
  hr = ProxyCall<T>([&] { UlmecProxy::CreateSessionIteratorProxy(iterator, m_spProxy.get()); });
  // No iterator despite a successful call means an empty collection, not a failure.
  if (FAILED(hr) || !iterator) return hr;
  // MakeSession reports by HRESULT from inside the callback, so its result is kept apart from the
  // one ProxyCall returns. The first failure ends the loop.
  HRESULT failure = S_OK;
  hr = ProxyCall<T>([&] {
    for (iterator->First(); !iterator->IsDone() && SUCCEEDED(failure); iterator->Next()) {
      const auto* item = iterator->GetCurrentContext();
      if (!item) continue;
      pm::com::ComPtr<IULSession> session;
      failure = MakeSession(item, "SessionCollection::FinalConstruct", session);
      if (FAILED(failure)) return;
      // A session that left the provider between the step and the binding
      // is skipped.
      pm::com::ComPtr<_IULCollectionBridge> bridge;
      if (FAILED(session->QueryInterface(_IULCollectionBridge::Iid(), bridge.put_void())) ||
          !bridge->IsMember())
        continue;
      m_coll.items().push_back(std::move(session));
    }
  });
  return FAILED(hr) ? hr : failure;
}

HRESULT ULSessionCollection::get_Item(LONG nIndex, IULSession** ppVal) {
  if (!ppVal) return E_POINTER;
  // Positions start at 1: with three sessions 1 to 3 are valid, 0 and 4 give E_FAIL. Testing for
  // less than 1 first keeps negative values out of the unsigned cast.
  if (nIndex < 1 || static_cast<std::size_t>(nIndex) > m_coll.items().size()) return E_FAIL;
  return m_coll.ItemAt(nIndex, ppVal);
}

HRESULT ULSessionCollection::get_Count(LONG* pVal) { return m_coll.Count(pVal); }

HRESULT ULSessionCollection::get__NewEnum(IUnknown** ppVal) {
  return m_coll.NewEnum(Identity(), ppVal);
}

HRESULT ULSessionCollection::Add(IULSession** pVal) {
  using T = ULSessionCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  ClearErrorInfo(1);
  *pVal = nullptr;
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> created;
  HRESULT hr = ProxyCall<T>([&] { created = m_spProxy->CreateSession(); });
  if (FAILED(hr)) return hr;
  if (!created) return ReportError(ULMEC_E_UL_ADDSESSION, 1);
  pm::com::ComPtr<IULSession> session;
  hr = MakeSession(created.get(), "Add", session);
  created.reset();
  if (FAILED(hr)) return hr;
  try {
    // The list takes its own reference by copy, and Detach below passes the local one to the
    // caller. The catch keeps the exception from leaving a COM method.
    m_coll.items().push_back(session);
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY, 1);
  }
  *pVal = session.Detach();
  return S_OK;
}

// Works in the order resolve, close, remove from the provider, erase from the list. A failure at
// any step leaves the list as it was.
HRESULT ULSessionCollection::Remove(VARIANT SessionId, VARIANT_BOOL* pVal) {
  using T = ULSessionCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Remove"});
  *pVal = VARIANT_FALSE;
  ClearErrorInfo(1);
  std::size_t position = 0;
  ULONG_PTR registrationId = 0;
  HRESULT hr = ResolveRemoveSelector<T>(m_coll, SessionId, "SessionId", ULMEC_E_UL_SESSIONOBJ,
                                        position, registrationId);
  if (FAILED(hr)) return hr;
  VARIANT_BOOL closed = VARIANT_FALSE;
  hr = m_coll.items()[position]->Close(&closed);
  if (FAILED(hr))
    return ReportError(ULMEC_E_CALLFAILED, 1,
                       {"xSessionElement->Close(pVal)", static_cast<long>(hr)});
  hr = ProxyCall<T>([&] { m_spProxy->RemoveSession(static_cast<std::uint32_t>(registrationId)); });
  if (FAILED(hr)) return hr;
  m_coll.items().erase(m_coll.items().begin() + static_cast<std::ptrdiff_t>(position));
  *pVal = VARIANT_TRUE;
  return S_OK;
}

// Removes the first member until none is left. If the second of three removals fails, one session
// is gone, two remain and the result stays VARIANT_FALSE.
HRESULT ULSessionCollection::Clear(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Clear"});
  *pVal = VARIANT_FALSE;
  for (;;) {
    IULSession* member = FirstCollectionMember(m_coll.items());
    if (!member) break;
    // The session object itself is the selector, so the call does not depend on list positions,
    // which shift with each removal.
    pm::com::Variant selector(static_cast<IUnknown*>(member));
    selector.ChangeType(VT_DISPATCH);
    VARIANT_BOOL removed = VARIANT_FALSE;
    HRESULT hr = Remove(selector, &removed);
    if (FAILED(hr))
      return ReportError(ULMEC_E_CALLFAILED, 1,
                         {"Remove(CComVariant((*iter).m_T),&bRet)", static_cast<long>(hr)});
  }
  *pVal = VARIANT_TRUE;
  return S_OK;
}

const pm::com::DispatchTable<ULSessionCollection>& ULSessionCollection::DispatchMembers() {
  using pm::com::kRetVal;
  using T = ULSessionCollection;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    // Id 0 lets a script write the collection with an index directly, and DISPID_NEWENUM is where
    // For Each looks for the enumerator.
    t.Get("Item", 0, &T::get_Item, {{"nIndex"}, {"ppVal", kRetVal}})
        .Get("Count", 0x60020001, &T::get_Count, {{"pVal", kRetVal}})
        .Get("_NewEnum", DISPID_NEWENUM, &T::get__NewEnum, {{"ppVal", kRetVal}})
        .Method("Add", 0x60020002, &T::Add, {{"pVal", kRetVal}})
        .Method("Remove", 0x60020003, &T::Remove,
                {{"SessionId", pm::com::kOptional}, {"pVal", kRetVal, VT_BOOL}})
        .Method("Clear", 0x60020004, &T::Clear, {{"pVal", kRetVal, VT_BOOL}});
    return t;
  }();
  return table;
}

HRESULT NewSessionCollection(IULSessionCollection** out) {
  // The context is empty because the collection's FinalConstruct reads nothing from it and finds
  // the provider by itself.
  CProxyContext<UlmecProxy::IApplicationProxy> context(nullptr, nullptr);
  return CreateObject<ULSessionCollection>(IID_IULSessionCollection, reinterpret_cast<void**>(out),
                                           context);
}

}  // namespace Ulmec
