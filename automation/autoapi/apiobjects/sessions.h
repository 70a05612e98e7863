#pragma once
// The script's sessions: the session collection (what the provider had
// registered when the collection was made, and what it adds itself) and the
// session, a thin face over one provider session that checks arguments and
// turns provider failures into errors.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

class AUTOAPI_API ULSession
    : public ApiObject<ULSession, IULSession, IULSessionTransactionErrors, _IULCollectionBridge> {
 public:
  static constexpr const char* kComponentName = "Session Component ";
  static constexpr const char* kErrorSource = "";

  HRESULT FinalConstruct();

  HRESULT get_Name(BSTR* ppVal) override;
  HRESULT get_ModelObjects(IULModelObjectCollection** ppVal) override;
  HRESULT get_PersistenceUnit(IULPersistenceUnit** ppVal) override;
  HRESULT get_Level(LONG* ppVal) override;
  HRESULT get_Flags(LONG* ppVal) override;
  HRESULT Close(VARIANT_BOOL* ppVal) override;
  HRESULT Open(IULPersistenceUnit* Unit, VARIANT Level, VARIANT Flags,
               VARIANT_BOOL* ppVal) override;
  HRESULT IsOpen(VARIANT_BOOL* ppVal) override;
  HRESULT ChangeAccess(LONG Flags, VARIANT_BOOL* ppVal) override;
  HRESULT BeginTransaction(VARIANT* ppVal) override;
  HRESULT CommitTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) override;
  HRESULT RollbackTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) override;
  HRESULT IsValid(VARIANT_BOOL* ppVal) override;

  HRESULT Count(LONG* pVal) override;
  HRESULT RetrieveErrors(SAFEARRAY** ppVal) override;
  HRESULT Clear(VARIANT_BOOL* pVal) override;

  // Registered with the provider: its provider session has an id.
  LONG IsMember() override;
  ULONG_PTR GetRegistrationId() override;

  static const pm::com::DispatchTable<ULSession>& DispatchMembers();

 private:
  // The gates of the members: a null out pointer, a session no longer
  // registered, a session not open. S_OK when the call may go on.
  HRESULT Gate(const void* out, const char* call, bool member, bool open);
  HRESULT Transaction(bool commit, const VARIANT& id, VARIANT_BOOL* ppVal);

  pm::com::ComPtr<_IULSessionBridge> m_spUnit;
  UlmecProxy::ProxyPtr<UlmecProxy::ISessionProxy> m_spProxy;
};

class AUTOAPI_API ULSessionCollection
    : public ApiObject<ULSessionCollection, IULSessionCollection> {
 public:
  static constexpr const char* kComponentName = "Sessions Component ";
  static constexpr const char* kErrorSource = "";

  HRESULT FinalConstruct();

  HRESULT get_Item(LONG nIndex, IULSession** ppVal) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT Add(IULSession** pVal) override;
  HRESULT Remove(VARIANT SessionId, VARIANT_BOOL* pVal) override;
  HRESULT Clear(VARIANT_BOOL* pVal) override;

  static const pm::com::DispatchTable<ULSessionCollection>& DispatchMembers();

 private:
  // A session object for a provider session context; null on failure.
  HRESULT MakeSession(const UlmecProxy::IProxyConstructorContext* item, const char* call,
                      pm::com::ComPtr<IULSession>& out);

  pm::com::ItemList<IULSession> m_coll;
  UlmecProxy::ProxyPtr<UlmecProxy::ISessionCollectionProxy> m_spProxy;
};

// A session collection object as the application hands it out (a new one
// on each read): it lists the sessions registered now.
AUTOAPI_API HRESULT NewSessionCollection(IULSessionCollection** out);

}  // namespace Ulmec
