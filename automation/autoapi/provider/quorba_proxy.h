#pragma once
// The process-model provider: the root (application, environment, the
// persistence unit collection with its model map, the session collection),
// persistence units and their iterator, sessions and their iterator, and the
// reading of property values into VARIANTs.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "autoapi_export.h"
#include "automation/autoapi/provider/proxy.h"
#include "automation/autoapi/provider/proxy_object.h"
#include "automation/autoapi/provider/root_connection.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_types.h"

class ZQBase;
class ZQModel;
class CMetaModel;
class CMetaProperty;
class CObjectType;

namespace QuorbaProxy {

using UlmecProxy::IProxyConstructorContext;
using UlmecProxy::ProxyPtr;

// --- Locators ---------------------------------------------------------------------

struct Locator {
  int kind = 0;  // 0 no scheme, 1 "tevro://", 2 "quillon://"
  std::string path;
  std::string parameters;
};
// Splits a locator; throws 2005 (unknown scheme) or 2006 (bad parameters).
AUTOAPI_API Locator ParseLocator(const std::string& locator);

// --- Model map ----------------------------------------------------------------------

// Unit tag to open model, 17 buckets by (first GUID word ^ number) % 17,
// walked bucket by bucket; each bucket keeps its entries newest first. The
// map does not own the models.
class AUTOAPI_API CModelMap {
 public:
  static constexpr std::uint32_t kBuckets = 17;
  struct Entry {
    PtUCObjectId tag;
    ZQModel* model;
    // Changes whenever the tag gets another model: walks over a model
    // notice that it was replaced or closed.
    std::uint64_t stamp = 0;
  };
  // A walk position: bucket and index in it; null is bucket kBuckets.
  struct Position {
    std::uint32_t bucket = kBuckets;
    std::size_t index = 0;
    explicit operator bool() const { return bucket < kBuckets; }
  };

  ZQModel* Find(const PtUCObjectId& tag) const;
  // The stamp of the tag's entry; 0 when the tag is not in the map.
  std::uint64_t Stamp(const PtUCObjectId& tag) const;
  void Set(const PtUCObjectId& tag, ZQModel* model);
  void Remove(const PtUCObjectId& tag);
  std::size_t Count() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  Position First() const;
  // The tag at pos, and the position after it.
  Position Next(Position pos, PtUCObjectId& tag) const;
  // Takes the first entry out; false when empty.
  bool TakeFirst(Entry& entry);

 private:
  Position Normalize(Position pos) const;
  std::vector<Entry> m_buckets[kBuckets];
  std::size_t m_count = 0;
  std::uint64_t m_nextStamp = 0;
};

// --- The root -----------------------------------------------------------------------

class CQuorbaSessionImpl;

// The type by which provider objects recognise a model object collection
// of this provider (the session and the collections made from it).
class AUTOAPI_API CQuorbaModelObjectCollectionImpl
    : public virtual UlmecProxy::IModelObjectCollectionProxy {};

class AUTOAPI_API CQuorbaProxy : public UlmecProxy::IApplicationProxy,
                                 public UlmecProxy::IPUCollectionProxy,
                                 public UlmecProxy::ISessionCollectionProxy,
                                 public UlmecProxy::IApplicationEnvironmentProxy {
 public:
  // The one root of the process.
  static CQuorbaProxy& Instance();

  // References to the root only move the provider object count.
  long AddRef() override { return UlmecProxy::CProxyRoot::Lock(); }
  long Release() override { return UlmecProxy::CProxyRoot::Unlock(); }

  // Application.
  std::string GetName() override;
  std::string GetVersion() override;
  std::string GetApiVersion() override;
  // Environment: no properties.
  bool GetPropertyBag(UlmecProxy::PropertyList& bag, bool categoryOmitted,
                      const std::string& category, const std::string& name, bool asString) override;

  // Persistence units.
  std::unique_ptr<IProxyConstructorContext> Add(const std::string& locator,
                                                const std::string& disposition) override;
  std::unique_ptr<IProxyConstructorContext> Create(PtUCObjectId* tag,
                                                   const UlmecProxy::PropertyList& bag) override;
  bool HasSession(const PtUCObjectId& tag) override;
  void Remove(const PtUCObjectId& tag) override;
  bool Save(const PtUCObjectId& tag, long flag, const std::string& locator,
            const std::string& disposition) override;

  // Sessions.
  std::unique_ptr<IProxyConstructorContext> CreateSession() override;
  void RemoveSession(std::uint32_t sessionId) override;
  CQuorbaSessionImpl* FindSession(std::uint32_t id) const;
  // The first session after id `after` (0: from the start), ascending by id,
  // bound to tag.
  CQuorbaSessionImpl* FindNextSession(const PtUCObjectId& tag, std::uint32_t after) const;
  bool RegisterSession(CQuorbaSessionImpl* session);
  std::size_t GetSessionCount() const { return m_sessions.size(); }
  const std::map<std::uint32_t, CQuorbaSessionImpl*>& Sessions() const { return m_sessions; }

  // The model map.
  ZQModel* FindModel(const PtUCObjectId& tag) const { return m_models.Find(tag); }
  void AddModel(const PtUCObjectId& tag, ZQModel* model) { m_models.Set(tag, model); }
  void RemoveModel(const PtUCObjectId& tag) { m_models.Remove(tag); }
  ZQBase* FindObject(const PtUCObjectId& tag, const PtUCObjectId& id) const;
  std::uint64_t GetModelStamp(const PtUCObjectId& tag) const { return m_models.Stamp(tag); }
  // The meta model's object type of a type id; null when there is none.
  // The index is built on the first lookup after each start.
  CObjectType* FindObjectType(long typeId);
  // The object type of a meta object id (the type id in the GUID's first
  // word).
  CObjectType* FindMetaObject(const PtUCObjectId& id);
  // Enters every object type of every meta class, each followed by its
  // property types, under its id; the first entered for an id stays.
  void BuildObjectTypeIndex();
  // Model object flags of an object by its type code.
  static long GetObjectFlags(ZQBase* object);
  CModelMap::Position GetFirstModelPosition() const { return m_models.First(); }
  CModelMap::Position GetNextModel(CModelMap::Position pos, PtUCObjectId& tag) const {
    return m_models.Next(pos, tag);
  }
  long GetModelCount() const { return static_cast<long>(m_models.Count()); }
  // An open model whose file is path (canonical absolute paths compared
  // exactly), or, for a model without a file, whose name is path.
  bool FindOpenModel(const std::string& path, PtUCObjectId& tag) const;

  // What the other provider classes read.
  IZQConnection* GetConnection() const { return m_connection.get(); }
  CMetaModel* GetMetaModel() const { return m_pMetaModel; }
  int IsAppRunning() const { return m_bAppRunning; }
  BYTE UseBlankModel() const { return m_bUseBlankModel; }
  bool IsStarted() const { return m_connection != nullptr; }

  // Started and stopped by the provider object count only.
  void Initialize();
  void Terminate();

  // Property values (reading).
  static long GetPropertyFlags(long dataType);
  static long CountValues(long dataType, uProp& value, bool describedType);
  static long GetValueCount(ZQBase* object, long propertyId);
  static long GetMetaValueCount(const CMetaProperty* property);
  static long GetNativeValueType(long dataType, const VARIANT& valueId);
  static bool ValueToVariant(uProp& value, long dataType, const VARIANT& valueId, VARIANT* out);
  static bool ReadProperty(ZQBase* object, long propertyId, const VARIANT& valueId, VARIANT* out);
  static bool ReadMetaPropertyValue(const CMetaProperty* property, const VARIANT& valueId,
                                    VARIANT* out);
  static pm::com::Variant ConvertValueId(long dataType, const VARIANT& valueId, long requested);
  static long ValueIdToIndex(const VARIANT& valueId);
  static void ReleaseValue(uProp& value, long dataType);
  // The model's property 147 read as text; "" when it cannot be read.
  static std::string ReadName(ZQBase* object);

  // Property values (writing). The new value is built from the VARIANT by
  // the property's data type and stored with ZQBase::SetProperty; false when
  // the value does not convert, the value id names nothing or the object
  // refuses the value: the property then keeps its old value.
  static bool WriteProperty(ZQBase* object, long propertyId, const VARIANT& valueId,
                            const VARIANT& value);
  // Takes one member or element out of a compound or vector value.
  static bool RemovePropertyValue(ZQBase* object, long propertyId, const VARIANT& valueId);
  // The next item of a list text ("(1, 2)", "'a,b', c"); rest keeps what
  // follows. The empty item ends a list.
  static std::string NextListItem(std::string& rest);
  // The value of a data type that a write over `current` (which stays the
  // caller's) makes; false refuses and leaves out zeroed. The object gives
  // the model in which references are looked up.
  static bool BuildValue(ZQBase* object, long dataType, const uProp& current,
                         const VARIANT& valueId, const VARIANT& value, uProp& out);
  static bool BuildRemoval(ZQBase* object, long dataType, const uProp& current,
                           const VARIANT& valueId, uProp& out);
  // Frees everything a built value holds (texts, arrays, font, text object,
  // id) and zeroes it.
  static void FreeValue(uProp& value, long dataType);

  // For tests: stops a started root, empties the session map, sets the count
  // to 0 and clears the use-blank-model flag.
  void ResetForTests();

 private:
  CQuorbaProxy() = default;
  ZQModel* OpenNew(BYTE kind, const std::string& name);
  void CloseModel(ZQModel* model);
  // Enters a model under its unit tag (given a fresh one when it has none).
  PtUCObjectId Enter(ZQModel* model);

  std::unique_ptr<IZQConnection> m_connection;
  CMetaModel* m_pMetaModel = nullptr;
  int m_bAppRunning = 0;
  BYTE m_bUseBlankModel = 0;
  std::unordered_map<long, CObjectType*> m_objectTypes;
  CModelMap m_models;
  std::map<std::uint32_t, CQuorbaSessionImpl*> m_sessions;
  std::uint32_t m_nextSessionId = 0;
};

// --- Persistence units -------------------------------------------------------------------

class AUTOAPI_API CQuorbaPersistenceUnitImpl : public UlmecProxy::IPersistenceUnitProxy {
 public:
  long Construct(UlmecProxy::IPUCollectionProxy* collection);
  void SetUnit(const PtUCObjectId& tag);

  std::string GetName() override;
  PtUCObjectId GetObjectId() override;
  PtUCObjectId GetUnitTag() override { return m_unitTag; }
  bool IsValid() override;
  bool GetPropertyBag(UlmecProxy::PropertyList& bag, const UlmecProxy::NameList& names,
                      bool asString) override;
  bool GetDirtyBit(bool&) override { return true; }
  bool SetDirtyBit(bool) override { return true; }
  // "ObjectId" gives the unit's model that identifier (an import that
  // keeps the ids of its document); refused when another open model or an
  // object of this one carries it. Other keys change nothing.
  bool SetPropertyBag(const UlmecProxy::PropertyList& bag) override;

 private:
  PtUCObjectId m_unitTag;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> m_spCollection;
  std::string m_strLocator;
};

class AUTOAPI_API CQuorbaPUIteratorImpl : public UlmecProxy::IPUIteratorProxy {
 public:
  using Context = UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext;
  class __Context : public Context {
   public:
    __Context() : Context(PtUCObjectId()) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_tag);
    }
    bool m_bValid = false;
    CQuorbaPUIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IPUCollectionProxy* collection);
  void First() override;
  long GetCount() override;
  bool IsDone() override { return !m_pos; }
  void Clone(ProxyPtr<UlmecProxy::IPUIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  CModelMap::Position m_pos;
  PtUCObjectId m_unitTag;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> m_spCollection;
  __Context m_context;
};

// --- Sessions ------------------------------------------------------------------------------

// The session's context from the collection: its id and a reference.
class AUTOAPI_API CQuorbaSessionProxyConstructorContext
    : public UlmecProxy::ISessionProxy::CSessionProxyConstructorContext {
 public:
  CQuorbaSessionProxyConstructorContext(std::uint32_t id, UlmecProxy::ISessionProxy* session)
      : CSessionProxyConstructorContext(id), m_spSession(session) {}
  std::unique_ptr<IProxyConstructorContext> Clone() const override {
    return std::make_unique<CQuorbaSessionProxyConstructorContext>(m_sessionId, m_spSession.get());
  }
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

class AUTOAPI_API CQuorbaSessionImpl : public UlmecProxy::ISessionProxy,
                                       public CQuorbaModelObjectCollectionImpl {
 public:
  ~CQuorbaSessionImpl() override;
  long Construct(UlmecProxy::ISessionCollectionProxy* collection);

  void Open(const PtUCObjectId& unitTag, long level, long flags) override;
  // Refused while a transaction is open on a model that is still there:
  // closing would take back what the transaction holds.
  void Close() override;
  // Closes the session with any open transaction taken back, as a
  // rollback takes it: for the unit's close and the session's end.
  void Discard();
  bool BeginTransaction(VARIANT* id) override;
  bool CommitTransaction(const VARIANT& id) override;
  bool CommitModel() override;
  bool RollbackTransaction(const VARIANT& id) override;
  // Refuses a commit or rollback given an id that is not this session's
  // open transaction, naming the id given and why.
  [[noreturn]] void RefuseForeignTransaction(const char* call, const VARIANT& id) const;
  bool RefreshModel() override;
  std::string GetName() override;
  bool ChangeAccess(long) override { return false; }
  bool IsOpen() override { return m_bOpen; }
  bool IsValid() override;
  std::uint32_t GetSessionId() override { return m_nSessionId; }
  long GetLevel() override { return m_nLevel; }
  long GetFlags() override { return m_nFlags; }
  long GetTransactionErrorCount() override { return 0; }
  bool RetrieveTransactionErrors(SAFEARRAY**) override { return true; }
  bool ClearTransactionErrors() override { return true; }
  UlmecProxy::IModelObjectCollectionProxy* GetModelObjects() override { return this; }

  // As the root collection of its model.
  PtUCObjectId GetRoot() override;
  long GetDepth() override { return -1; }
  std::vector<PtUCClassId> GetClassIds() override { return m_classIds; }
  long GetMustBeOn() override { return 0; }
  long GetMustBeOff() override { return 0; }
  PtUCObjectId Collect(const std::string&, const PtUCClassId&) override { return {}; }
  PtUCClassId GetClassIdByName(const std::string&) override { return {}; }
  std::string GetClassName(const PtUCClassId&) override { return {}; }
  bool IsValidClass(const PtUCClassId&) override { return false; }
  PtUCObjectId AddObject(const PtUCClassId&, const PtUCObjectId&) override { return {}; }
  bool DeleteObject(const PtUCObjectId&) override { return false; }
  // (GetSessionId answers for both interfaces.)

  const PtUCObjectId& GetUnitTag() const { return m_unitTag; }
  bool IsInTransaction() const { return m_bInTransaction; }
  // An object a client added in the open transaction, by id and class: the
  // commit tells the client of each one that the model did not take.
  void NoteAdded(const PtUCObjectId& id, ZQClassId classCode) {
    m_added.emplace_back(id, classCode);
  }
  // An object a client removed in the open transaction: the commit refuses
  // when the model keeps it.
  void NoteRemoved(const PtUCObjectId& id) { m_removed.push_back(id); }
  ZQModel* GetModel() const;
  void SetSessionId(std::uint32_t id) { m_nSessionId = id; }

 private:
  bool ReplaceModel(ZQModel* model);
  // Commits the open transaction into the model and, for a trial, checks
  // the result: the refusal, or nothing when the commit did what was asked.
  std::optional<UlmecProxy::ProxyError> CommitAndCheck(bool trial);
  // The commit run first on a copy of the process; the model here is not
  // touched. The refusal, or nothing when the trial passed.
  std::optional<UlmecProxy::ProxyError> TryCommit();

  long m_nLevel = -1;
  long m_nFlags = 0;
  bool m_bOpen = false;
  std::vector<PtUCClassId> m_classIds;
  std::uint32_t m_nSessionId = 0;
  PtUCObjectId m_unitTag;
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> m_spCollection;
  bool m_bInTransaction = false;
  int m_nDepth = 0;         // Begins not yet ended by a commit, while a transaction is open
  bool m_bRefused = false;  // the open transaction's commit was refused
  std::vector<std::pair<PtUCObjectId, ZQClassId>> m_added;
  std::vector<PtUCObjectId> m_removed;
};

class AUTOAPI_API CQuorbaSessionIteratorImpl : public UlmecProxy::ISessionIteratorProxy {
 public:
  using Context = UlmecProxy::ISessionProxy::CSessionProxyConstructorContext;
  class __Context : public CQuorbaSessionProxyConstructorContext {
   public:
    __Context() : CQuorbaSessionProxyConstructorContext(0, nullptr) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CQuorbaSessionProxyConstructorContext>(m_sessionId,
                                                                     m_spSession.get());
    }
    bool m_bValid = false;
    CQuorbaSessionIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::ISessionCollectionProxy* collection);
  void First() override;
  long GetCount() override;
  bool IsDone() override;
  void Clone(ProxyPtr<UlmecProxy::ISessionIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> m_spCollection;
  // The position is the current session's id, looked up on each use, so
  // sessions that leave the map during a walk leave no dangling position.
  bool m_bPositioned = false;
  bool m_bDone = true;
  std::uint32_t m_current = 0;
  __Context m_context;
};

// --- Model objects --------------------------------------------------------------------------

// The objects below a root object of a session's model, by class, depth and
// flag masks. Holds no objects: every call looks them up anew.
class AUTOAPI_API CQuorbaModelObjectCollection : public CQuorbaModelObjectCollectionImpl {
 public:
  long Construct(UlmecProxy::IModelObjectCollectionProxy* parent);
  void Init(const PtUCObjectId& root, long depth, std::vector<PtUCClassId> classIds, long mustBeOn,
            long mustBeOff);

  PtUCObjectId GetRoot() override { return m_rootId; }
  long GetDepth() override { return m_nDepth; }
  std::vector<PtUCClassId> GetClassIds() override { return m_classIds; }
  long GetMustBeOn() override { return m_nMustBeOn; }
  long GetMustBeOff() override { return m_nMustBeOff; }
  PtUCObjectId Collect(const std::string& name, const PtUCClassId& classId) override;
  PtUCClassId GetClassIdByName(const std::string& name) override;
  std::string GetClassName(const PtUCClassId& classId) override;
  bool IsValidClass(const PtUCClassId& classId) override;
  PtUCObjectId AddObject(const PtUCClassId& classId, const PtUCObjectId& requested) override;
  bool DeleteObject(const PtUCObjectId& id) override;
  std::uint32_t GetSessionId() override;

  CQuorbaSessionImpl* GetSession() const;

 private:
  ZQBase* FindRoot() const;

  PtUCObjectId m_rootId;
  long m_nDepth = -1;
  long m_nMustBeOn = 0;
  long m_nMustBeOff = 0;
  std::vector<PtUCClassId> m_classIds;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

// Walks the model below a collection's root depth first, yielding the
// objects that pass the class list, depth bound and flag masks. The walk
// ends when the model it walks is replaced or closed meanwhile.
class AUTOAPI_API CQuorbaObjectIteratorImpl : public UlmecProxy::IModelObjectIteratorProxy {
 public:
  using Context = UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext;
  class __Context : public Context {
   public:
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId);
    }
    bool m_bValid = false;
    CQuorbaObjectIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelObjectCollectionProxy* collection);
  void First() override;
  long GetCount() override;
  bool IsDone() override;
  void Clone(ProxyPtr<UlmecProxy::IModelObjectIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;
  ZQBase* GetCurrentObject();

 private:
  struct Pending {
    ZQBase* object;
    long distance;
  };
  // The walked model's stamp still stands; otherwise the walk is ended.
  bool StillWalking();
  void Expand(ZQBase* object, long distance);
  void Advance();
  bool Passes(ZQBase* object) const;
  bool HasType(ZQBase* object) const;
  long CountBelow(ZQBase* object, long level) const;
  ZQBase* FindRoot() const;

  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  std::vector<Pending> m_stack;
  ZQBase* m_pCurrent = nullptr;
  ProxyPtr<CQuorbaModelObjectCollection> m_spCollection;
  std::vector<ZQClassId> m_typeCodes;
  __Context m_context;
  bool m_bStart = false;
  long m_nDepth = -1;
  std::uint64_t m_stamp = 0;
};

// One model object of a session's model: class, id and flags cached when
// the id is set; name, validity and owner read anew on each call.
class AUTOAPI_API CQuorbaModelObjectImpl : public UlmecProxy::IModelObjectProxy {
 public:
  long Construct(UlmecProxy::IModelObjectCollectionProxy* collection);
  void SetObjectId(const PtUCObjectId& id);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetClassId() override { return m_classId; }
  std::string GetClassName() override { return m_strClassName; }
  std::string GetName() override;
  long GetFlags() override { return m_nFlags; }
  bool IsValid() override;
  PtUCObjectId GetContext() override;
  std::uint32_t GetSessionId() const;

 private:
  ZQBase* Find() const;

  PtUCObjectId m_objectId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  PtUCClassId m_classId;
  std::string m_strClassName;
  long m_nFlags = 0;
};

// --- Properties -----------------------------------------------------------------------------

// The properties of one model object, by class list and flag masks.
class AUTOAPI_API CQuorbaModelPropertyCollectionImpl
    : public UlmecProxy::IModelPropertyCollectionProxy {
 public:
  long Construct(UlmecProxy::IModelObjectProxy* object);
  void Init(const PtUCObjectId& objectId, std::vector<PtUCClassId> classIds, long mustBeOn,
            long mustBeOff);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  std::vector<PtUCClassId> GetClassIds() override { return m_classIds; }
  long GetMustBeOn() override { return m_nMustBeOn; }
  long GetMustBeOff() override { return m_nMustBeOff; }
  bool HasProperty(const PtUCClassId& classId, long mustBeOn, long mustBeOff) override;
  bool IsValidClass(const PtUCClassId& classId, long) override {
    return IsApplicableClass(classId);
  }
  bool RemoveProperty(const PtUCClassId& classId) override;
  PtUCClassId GetClassIdByName(const std::string& name) override;
  std::string GetClassName(const PtUCClassId& classId) override;
  bool IsApplicableClass(const PtUCClassId& classId) override;
  bool RetrieveProperties(SAFEARRAY** properties) override;
  bool PopulateProperties(SAFEARRAY*) override { return true; }

  std::uint32_t GetSessionId() const;
  ZQBase* Find() const;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  PtUCObjectId m_objectId;
  long m_nMustBeOn = 0;
  long m_nMustBeOff = 0;
  std::vector<PtUCClassId> m_classIds;
};

// A cursor over an object's property list, in list order, with the
// collection's filter; the count is taken at construction.
class AUTOAPI_API CQuorbaModelPropertyIteratorImpl
    : public UlmecProxy::IModelPropertyIteratorProxy {
 public:
  using Context = UlmecProxy::IModelPropertyProxy::CModelPropertyProxyConstructorContext;
  class __Context : public Context {
   public:
    __Context() : Context(PtUCObjectId(), PtUCClassId()) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId, m_propertyClassId);
    }
    bool m_bValid = false;
    CQuorbaModelPropertyIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelPropertyCollectionProxy* collection);
  void First() override;
  long GetCount() override { return m_nCount; }
  bool IsDone() override { return m_nCount == 0 || m_nPosition >= m_nCount; }
  void Clone(ProxyPtr<UlmecProxy::IModelPropertyIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  ProxyPtr<CQuorbaModelPropertyCollectionImpl> m_spCollection;
  std::vector<long> m_propertyIds;
  long m_nCount = 0;
  long m_nPosition = 0;
  __Context m_context;
};

// Ids, object lookup and value count shared by properties and values.
class AUTOAPI_API CQuorbaModelProperty {
 public:
  virtual ~CQuorbaModelProperty() = default;
  virtual bool IsValid() = 0;
  virtual long GetCount();
  virtual std::string GetClassName();
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }

 protected:
  ZQBase* Find() const;
  long PropertyId() const;
  bool Listed(ZQBase* object) const;

  PtUCObjectId m_objectId;
  PtUCClassId m_classId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

// One property of one model object; its flags are fixed when it is made.
class AUTOAPI_API CQuorbaModelPropertyImpl : public UlmecProxy::IModelPropertyProxy,
                                             public CQuorbaModelProperty {
 public:
  long Construct(UlmecProxy::IModelPropertyCollectionProxy* collection);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetClassId() override { return m_classId; }
  std::string GetClassName() override { return CQuorbaModelProperty::GetClassName(); }
  long GetFlags() override { return m_nFlags; }
  long GetCount() override { return CQuorbaModelProperty::GetCount(); }
  void GetValue(long valueType, const VARIANT& valueId, VARIANT* value) override;
  bool SetValue(long valueType, const VARIANT& valueId, const VARIANT& value) override;
  long GetDataType(const VARIANT& valueId) override;
  std::string FormatAsString() override;
  bool RemoveValue(const VARIANT& valueId) override;
  bool RemoveAllValues() override;
  bool IsValid() override { return Listed(Find()); }

 private:
  bool InTransaction() const;
  long m_nFlags = 0;
};

// --- Property values --------------------------------------------------------------------------

class AUTOAPI_API CQuorbaModelPropertyValueCollectionImpl
    : public UlmecProxy::IModelPropertyValueCollectionProxy {
 public:
  long Construct(UlmecProxy::IModelPropertyProxy* property);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId);
  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetPropertyClassId() override { return m_classId; }
  std::string GetPropertyClassName() override;
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }
  ZQBase* Find() const;

 private:
  PtUCObjectId m_objectId;
  PtUCClassId m_classId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

// One value of a property, picked by its value id (its own copy).
class AUTOAPI_API CQuorbaModelPropertyValueImpl : public UlmecProxy::IModelPropertyValueProxy,
                                                  public CQuorbaModelProperty {
 public:
  long Construct(UlmecProxy::IModelPropertyValueCollectionProxy* collection);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId, const VARIANT& valueId);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetPropertyClassId() override { return m_classId; }
  std::string GetPropertyClassName() override { return CQuorbaModelProperty::GetClassName(); }
  void GetValueId(long valueType, VARIANT* valueId) override;
  void GetValue(long valueType, VARIANT* value) override;
  long GetValueType() override;
  long GetValueIdType() override;
  std::vector<long> GetSupportedValueTypes() override;
  std::vector<long> GetSupportedValueIdTypes() override;
  bool IsValid() override;

 private:
  pm::com::Variant m_valueId;
};

// Walks the value ids 0 to count-1 (count taken at construction).
class AUTOAPI_API CQuorbaModelPropertyValueIteratorImpl
    : public UlmecProxy::IModelPropertyValueIteratorProxy {
 public:
  using Context = UlmecProxy::IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext;
  class __Context : public Context {
   public:
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId, m_propertyClassId, m_valueId);
    }
    bool m_bValid = false;
    CQuorbaModelPropertyValueIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelPropertyValueCollectionProxy* collection);
  void First() override;
  long GetCount() override { return m_nCount; }
  bool IsDone() override;
  void Clone(ProxyPtr<UlmecProxy::IModelPropertyValueIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  ProxyPtr<CQuorbaModelPropertyValueCollectionImpl> m_spCollection;
  pm::com::Variant m_currentId;
  long m_nCount = 0;
  __Context m_context;
};

// --- The meta model ------------------------------------------------------------------------
// What a session at level 1 shows in place of model data: the object types
// of the meta model as objects, their meta properties as properties. All of
// it is read only and raises no errors.

// The meta object id of a type id: the id in the GUID's first word.
AUTOAPI_API PtUCObjectId MetaObjectId(long typeId);

class AUTOAPI_API CQuorbaMetaCollectionImpl : public CQuorbaModelObjectCollectionImpl {
 public:
  long Construct(UlmecProxy::IModelObjectCollectionProxy* parent);
  void Init(const PtUCObjectId& root, long depth, std::vector<PtUCClassId> classIds, long mustBeOn,
            long mustBeOff);

  PtUCObjectId GetRoot() override { return m_rootId; }
  long GetDepth() override { return m_nDepth; }
  std::vector<PtUCClassId> GetClassIds() override { return m_classIds; }
  long GetMustBeOn() override { return m_nMustBeOn; }
  long GetMustBeOff() override { return m_nMustBeOff; }
  // The first type of that meta class with that name, over the whole meta
  // model.
  PtUCObjectId Collect(const std::string& name, const PtUCClassId& classId) override;
  PtUCClassId GetClassIdByName(const std::string& name) override;
  std::string GetClassName(const PtUCClassId& classId) override;
  bool IsValidClass(const PtUCClassId& classId) override { return !GetClassName(classId).empty(); }
  PtUCObjectId AddObject(const PtUCClassId&, const PtUCObjectId&) override { return {}; }
  bool DeleteObject(const PtUCObjectId&) override { return false; }
  std::uint32_t GetSessionId() override;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  PtUCObjectId m_rootId;
  long m_nDepth = -1;
  long m_nMustBeOn = 0;
  long m_nMustBeOff = 0;
  std::vector<PtUCClassId> m_classIds;
};

// Depth first over the child object types and property types below the
// collection's root type, each type once per walk.
class AUTOAPI_API CQuorbaMetaIteratorImpl : public UlmecProxy::IModelObjectIteratorProxy {
 public:
  using Context = UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext;
  class __Context : public Context {
   public:
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId);
    }
    bool m_bValid = false;
    CQuorbaMetaIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelObjectCollectionProxy* collection);
  void First() override;
  long GetCount() override;
  bool IsDone() override { return m_pCurrent == nullptr; }
  void Clone(ProxyPtr<UlmecProxy::IModelObjectIteratorProxy>& copy) override;
  void Next() override { Advance(); }
  const Context* GetCurrentContext() override;

 private:
  struct Pending {
    CObjectType* type;
    long level;
  };
  void Advance();
  void Expand(CObjectType* type, long level);
  bool Admits(CObjectType* type) const;
  long CountEntries(CObjectType* type, long level, std::unordered_map<long, long>& visited,
                    std::unordered_map<long, long>& descended) const;

  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  std::vector<Pending> m_stack;
  std::unordered_map<long, long> m_visited;
  CObjectType* m_pCurrent = nullptr;
  ProxyPtr<UlmecProxy::IModelObjectCollectionProxy> m_spCollection;
  std::vector<PtUCClassId> m_classIds;
  __Context m_context;
  bool m_bFirst = false;
  long m_nDepth = -1;
};

// One object type seen as a model object; looked up anew on every call.
class AUTOAPI_API CQuorbaMetaObjectImpl : public UlmecProxy::IModelObjectProxy {
 public:
  long Construct(UlmecProxy::IModelObjectCollectionProxy* collection);
  void SetObjectId(const PtUCObjectId& id) { m_objectId = id; }

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetClassId() override;
  std::string GetClassName() override;
  std::string GetName() override;
  long GetFlags() override { return 0; }
  bool IsValid() override;
  PtUCObjectId GetContext() override { return m_contextId; }
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }

 private:
  PtUCObjectId m_objectId;
  PtUCObjectId m_contextId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

// Which meta property of which type, resolved once, and how its value is
// counted and read; shared by meta properties and their values.
class AUTOAPI_API CQuorbaMetaProperty {
 public:
  virtual ~CQuorbaMetaProperty() = default;
  virtual bool IsValid() = 0;
  virtual long GetCount();
  virtual std::string GetName();
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }

 protected:
  void Resolve();
  long GetValueType(const VARIANT& valueId) const;
  void GetValue(long valueType, const VARIANT& valueId, VARIANT* out);
  // The "Data Type" meta property stands for the data type it describes.
  bool DescribesDataType() const;
  // The data type that decides counts, flags and value ids.
  long EffectiveDataType() const;
  long OwnDataType() const;

  PtUCObjectId m_objectId;
  PtUCClassId m_classId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  const CMetaProperty* m_pMetaProperty = nullptr;
};

class AUTOAPI_API CQuorbaMetaPropertyCollectionImpl
    : public UlmecProxy::IModelPropertyCollectionProxy {
 public:
  long Construct(UlmecProxy::IModelObjectProxy* object);
  void Init(const PtUCObjectId& objectId, std::vector<PtUCClassId> classIds, long mustBeOn,
            long mustBeOff);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  std::vector<PtUCClassId> GetClassIds() override { return m_classIds; }
  long GetMustBeOn() override { return m_nMustBeOn; }
  long GetMustBeOff() override { return m_nMustBeOff; }
  bool HasProperty(const PtUCClassId& classId, long, long) override;
  bool IsValidClass(const PtUCClassId&, long) override { return false; }
  bool RemoveProperty(const PtUCClassId&) override { return false; }
  PtUCClassId GetClassIdByName(const std::string& name) override;
  std::string GetClassName(const PtUCClassId& classId) override;
  bool IsApplicableClass(const PtUCClassId& classId) override {
    return !GetClassName(classId).empty();
  }
  bool RetrieveProperties(SAFEARRAY**) override { return true; }
  bool PopulateProperties(SAFEARRAY*) override { return true; }
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  PtUCObjectId m_objectId;
  long m_nMustBeOn = 0;
  long m_nMustBeOff = 0;
  std::vector<PtUCClassId> m_classIds;
};

class AUTOAPI_API CQuorbaMetaPropertyIteratorImpl : public UlmecProxy::IModelPropertyIteratorProxy {
 public:
  using Context = UlmecProxy::IModelPropertyProxy::CModelPropertyProxyConstructorContext;
  class __Context : public Context {
   public:
    __Context() : Context(PtUCObjectId(), PtUCClassId()) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId, m_propertyClassId);
    }
    bool m_bValid = false;
    CQuorbaMetaPropertyIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelPropertyCollectionProxy* collection);
  void First() override;
  long GetCount() override { return m_nCount; }
  bool IsDone() override { return m_nIndex >= m_nCount; }
  void Clone(ProxyPtr<UlmecProxy::IModelPropertyIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  ProxyPtr<CQuorbaMetaPropertyCollectionImpl> m_spCollection;
  std::vector<long> m_metaIds;
  long m_nCount = 0;
  long m_nIndex = 0;
  __Context m_context;
};

class AUTOAPI_API CQuorbaMetaPropertyImpl : public UlmecProxy::IModelPropertyProxy,
                                            public CQuorbaMetaProperty {
 public:
  long Construct(UlmecProxy::IModelPropertyCollectionProxy* collection);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetClassId() override { return m_classId; }
  std::string GetClassName() override { return CQuorbaMetaProperty::GetName(); }
  long GetFlags() override { return m_nFlags; }
  long GetCount() override { return CQuorbaMetaProperty::GetCount(); }
  void GetValue(long valueType, const VARIANT& valueId, VARIANT* value) override {
    CQuorbaMetaProperty::GetValue(valueType, valueId, value);
  }
  bool SetValue(long, const VARIANT&, const VARIANT&) override { return false; }
  long GetDataType(const VARIANT& valueId) override { return GetValueType(valueId); }
  std::string FormatAsString() override;
  bool RemoveValue(const VARIANT&) override { return false; }
  bool RemoveAllValues() override { return false; }
  bool IsValid() override { return m_pMetaProperty != nullptr; }

 private:
  long m_nFlags = 0;
};

class AUTOAPI_API CQuorbaMetaPropertyValueCollectionImpl
    : public UlmecProxy::IModelPropertyValueCollectionProxy {
 public:
  long Construct(UlmecProxy::IModelPropertyProxy* property);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId) {
    m_objectId = objectId;
    m_classId = classId;
  }
  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetPropertyClassId() override { return m_classId; }
  std::string GetPropertyClassName() override;
  std::uint32_t GetSessionId() const { return m_spSession ? m_spSession->GetSessionId() : 0; }

 private:
  PtUCObjectId m_objectId;
  PtUCClassId m_classId;
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
};

class AUTOAPI_API CQuorbaMetaPropertyValueIteratorImpl
    : public UlmecProxy::IModelPropertyValueIteratorProxy {
 public:
  using Context = UlmecProxy::IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext;
  class __Context : public Context {
   public:
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<Context>(m_objectId, m_propertyClassId, m_valueId);
    }
    bool m_bValid = false;
    CQuorbaMetaPropertyValueIteratorImpl* m_pIterator = nullptr;
  };

  long Construct(UlmecProxy::IModelPropertyValueCollectionProxy* collection);
  void First() override;
  long GetCount() override { return m_nCount; }
  bool IsDone() override { return m_currentId.vt != VT_I4 || m_currentId.lVal >= m_nCount; }
  void Clone(ProxyPtr<UlmecProxy::IModelPropertyValueIteratorProxy>& copy) override;
  void Next() override;
  const Context* GetCurrentContext() override;

 private:
  ProxyPtr<UlmecProxy::ISessionProxy> m_spSession;
  ProxyPtr<CQuorbaMetaPropertyValueCollectionImpl> m_spCollection;
  pm::com::Variant m_currentId;
  long m_nCount = 0;
  __Context m_context;
};

class AUTOAPI_API CQuorbaMetaPropertyValueImpl : public UlmecProxy::IModelPropertyValueProxy,
                                                 public CQuorbaMetaProperty {
 public:
  long Construct(UlmecProxy::IModelPropertyValueCollectionProxy* collection);
  void Init(const PtUCObjectId& objectId, const PtUCClassId& classId, const VARIANT& valueId);

  PtUCObjectId GetObjectId() override { return m_objectId; }
  PtUCClassId GetPropertyClassId() override { return m_classId; }
  std::string GetPropertyClassName() override { return CQuorbaMetaProperty::GetName(); }
  void GetValueId(long valueType, VARIANT* valueId) override;
  void GetValue(long valueType, VARIANT* value) override {
    CQuorbaMetaProperty::GetValue(valueType, m_valueId, value);
  }
  long GetValueType() override;
  long GetValueIdType() override;
  std::vector<long> GetSupportedValueTypes() override;
  std::vector<long> GetSupportedValueIdTypes() override { return {1, 2, 11}; }
  bool IsValid() override { return m_pMetaProperty != nullptr; }
  long GetCount() override { return CQuorbaMetaProperty::GetCount(); }

 private:
  pm::com::Variant m_valueId;
};

// Property flags pass the masks: must-be-on shares a bit when non-zero,
// must-be-off (other than 1) shares none.
AUTOAPI_API bool PropertyFlagsPass(long flags, long mustBeOn, long mustBeOff);
// The read rule of properties and values: the value in its own form, or
// its text for another requested type with a value id.
AUTOAPI_API void ReadValue(ZQBase* object, long propertyId, long requested, const VARIANT& valueId,
                           VARIANT* out);

// Class ids of object types: the type code in the GUID's first word.
AUTOAPI_API PtUCClassId TypeCodeToClassId(long code);
AUTOAPI_API long ClassIdToTypeCode(const PtUCId& id);
// The class id of an object class, and the object class a class id a
// script gives names (none of the interface's for another id).
AUTOAPI_API PtUCClassId TypeCodeToClassId(ZQClassId code);
AUTOAPI_API ZQClassId ObjectClassOf(const PtUCId& id);
// The object's origin id, given one when it has none.
AUTOAPI_API PtUCObjectId OriginIdOf(ZQBase* object);

// Session level 1: the meta model instead of the model data.
inline constexpr long kMetaLevel = 1;
inline constexpr long ULD_SF_EXCLUSIVE = 1;

}  // namespace QuorbaProxy
