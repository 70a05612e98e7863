#pragma once
// The provider behind the automation API objects: plain polymorphic classes
// with a reference count of their own, built from construction contexts,
// failing by recording a provider error and throwing ProxyException. The COM
// classes hold counted pointers to them and ask them anew on every call.
//
// This header declares the interfaces, the construction contexts, the error
// record and the factories; the process-model provider implements them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/message_text.h"
#include "platform/com/variant.h"
#include "procdata/core/ucid.h"

namespace UlmecProxy {

// --- Reference counting ----------------------------------------------------

class IUnknownProxy {
 public:
  virtual ~IUnknownProxy() = default;
  virtual long AddRef() = 0;
  virtual long Release() = 0;
};

// Counted pointer to a provider object: assignment takes the new reference
// before it drops the old one.
template <class T>
class ProxyPtr {
 public:
  ProxyPtr() = default;
  ProxyPtr(std::nullptr_t) {}
  ProxyPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ProxyPtr(const ProxyPtr& o) : ProxyPtr(o.p_) {}
  ProxyPtr(ProxyPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ProxyPtr() { Reset(); }
  ProxyPtr& operator=(T* p) {
    if (p) p->AddRef();
    T* old = std::exchange(p_, p);
    if (old) old->Release();
    return *this;
  }
  ProxyPtr& operator=(const ProxyPtr& o) { return *this = o.p_; }
  ProxyPtr& operator=(ProxyPtr&& o) noexcept {
    if (this != &o) {
      T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
      if (old) old->Release();
    }
    return *this;
  }
  void Reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// --- Errors ------------------------------------------------------------------

// The provider error record: a message text and a code.
struct AUTOAPI_API ProxyError {
  ProxyError() = default;
  ProxyError(std::string message, HRESULT hr) : text(std::move(message)), code(hr) {}
  // The text of string `messageId` of the module's string table formatted
  // with the arguments (printf rules for %s, %d, %x); a missing or empty
  // string gives "Failed to load a resource with %d id for error 0x%X".
  using Arg = Ulmec::MessageArg;
  ProxyError(unsigned messageId, HRESULT hr, std::vector<Arg> args);

  std::string text;
  HRESULT code = 0;
};

// Thrown by every provider operation that fails; carries a copy of the
// record current at the throw.
class ProxyException {
 public:
  explicit ProxyException(ProxyError error) : error_(std::move(error)) {}
  const std::string& GetMessage() const { return error_.text; }
  HRESULT GetCode() const { return error_.code; }

 private:
  ProxyError error_;
};

// The process-wide current record.
AUTOAPI_API ProxyError& GetProxyError();
AUTOAPI_API void SetProxyError(const ProxyError& error);
// Text "" and code 0.
AUTOAPI_API void ClearProxyError();
// SetProxyError, then throw a ProxyException with a copy of the record.
[[noreturn]] AUTOAPI_API void ThrowProxyError(const ProxyError& error);

// --- Construction contexts and iterators ---------------------------------------

class IProxyConstructorContext {
 public:
  virtual ~IProxyConstructorContext() = default;
  // A new copy the caller owns; null when memory runs out.
  virtual std::unique_ptr<IProxyConstructorContext> Clone() const = 0;
};

template <class Context>
class IIteratorProxy : public IUnknownProxy {
 public:
  virtual void First() = 0;
  // The number of elements; all bits set (-1) when unknown.
  virtual long GetCount() = 0;
  virtual bool IsDone() = 0;
  // A new iterator over the same elements, not positioned.
  virtual void Clone(ProxyPtr<IIteratorProxy>& copy) = 0;
  virtual void Next() = 0;
  // The current element's context, owned by the iterator and valid until it
  // moves; null when done.
  virtual const Context* GetCurrentContext() = 0;
};

// An ordered list of (name, value) pairs, the provider's form of a
// property bag.
struct PropertyEntry {
  std::string name;
  pm::com::Variant value;
};
using PropertyList = std::vector<PropertyEntry>;
using NameList = std::vector<std::string>;

// --- Application and environment -----------------------------------------------

class IApplicationProxy : public virtual IUnknownProxy {
 public:
  virtual std::string GetName() = 0;
  virtual std::string GetVersion() = 0;
  virtual std::string GetApiVersion() = 0;
};

class IApplicationEnvironmentProxy : public virtual IUnknownProxy {
 public:
  virtual bool GetPropertyBag(PropertyList& bag, bool categoryOmitted, const std::string& category,
                              const std::string& name, bool asString) = 0;
};

// --- Persistence units -------------------------------------------------------------

class IPersistenceUnitProxy : public IUnknownProxy {
 public:
  class CPersistenceUnitProxyConstructorContext : public IProxyConstructorContext {
   public:
    explicit CPersistenceUnitProxyConstructorContext(const PtUCObjectId& tag) : m_tag(tag) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CPersistenceUnitProxyConstructorContext>(*this);
    }
    PtUCObjectId m_tag;
  };

  virtual std::string GetName() = 0;
  virtual PtUCObjectId GetObjectId() = 0;
  virtual PtUCObjectId GetUnitTag() = 0;
  virtual bool IsValid() = 0;
  virtual bool GetPropertyBag(PropertyList& bag, const NameList& names, bool asString) = 0;
  virtual bool GetDirtyBit(bool& dirty) = 0;
  virtual bool SetDirtyBit(bool dirty) = 0;
  virtual bool SetPropertyBag(const PropertyList& bag) = 0;
};

using IPUIteratorProxy =
    IIteratorProxy<IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext>;

class IPUCollectionProxy : public virtual IUnknownProxy {
 public:
  virtual std::unique_ptr<IProxyConstructorContext> Add(const std::string& locator,
                                                        const std::string& disposition) = 0;
  // Writes the new unit's tag into *tag (when given).
  virtual std::unique_ptr<IProxyConstructorContext> Create(PtUCObjectId* tag,
                                                           const PropertyList& properties) = 0;
  virtual bool HasSession(const PtUCObjectId& tag) = 0;
  virtual void Remove(const PtUCObjectId& tag) = 0;
  virtual bool Save(const PtUCObjectId& tag, long flag, const std::string& locator,
                    const std::string& disposition) = 0;
};

// --- Sessions ---------------------------------------------------------------------------

class IModelObjectCollectionProxy;

class ISessionProxy : public virtual IUnknownProxy {
 public:
  class CSessionProxyConstructorContext : public IProxyConstructorContext {
   public:
    explicit CSessionProxyConstructorContext(std::uint32_t id) : m_sessionId(id) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CSessionProxyConstructorContext>(*this);
    }
    std::uint32_t m_sessionId = 0;
  };

  virtual void Open(const PtUCObjectId& unitTag, long level, long flags) = 0;
  virtual void Close() = 0;
  // The transaction id: the unit tag as a 20-byte array (VT_ARRAY | VT_UI1).
  virtual bool BeginTransaction(VARIANT* id) = 0;
  virtual bool CommitTransaction(const VARIANT& id) = 0;
  virtual bool CommitModel() = 0;
  virtual bool RollbackTransaction(const VARIANT& id) = 0;
  virtual bool RefreshModel() = 0;
  virtual std::string GetName() = 0;
  virtual bool ChangeAccess(long flags) = 0;
  virtual bool IsOpen() = 0;
  virtual bool IsValid() = 0;
  virtual std::uint32_t GetSessionId() = 0;
  virtual long GetLevel() = 0;
  virtual long GetFlags() = 0;
  virtual long GetTransactionErrorCount() = 0;
  virtual bool RetrieveTransactionErrors(SAFEARRAY** errors) = 0;
  virtual bool ClearTransactionErrors() = 0;
  // The session itself as the root collection of its model (no new
  // reference).
  virtual IModelObjectCollectionProxy* GetModelObjects() = 0;
};

using ISessionIteratorProxy = IIteratorProxy<ISessionProxy::CSessionProxyConstructorContext>;

class ISessionCollectionProxy : public virtual IUnknownProxy {
 public:
  // The context of a new, closed, registered session (it holds the
  // session's first reference); throws when the session cannot be made.
  virtual std::unique_ptr<IProxyConstructorContext> CreateSession() = 0;
  // Unregisters the session; 0 or an unknown id does nothing.
  virtual void RemoveSession(std::uint32_t sessionId) = 0;
};

// --- Model objects, properties and values -------------------------------------------------

class IModelObjectCollectionProxy : public virtual IUnknownProxy {
 public:
  class CModelObjectCollectionProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelObjectCollectionProxyConstructorContext() = default;
    CModelObjectCollectionProxyConstructorContext(const PtUCObjectId& root, long depth,
                                                  std::vector<PtUCClassId> classIds, long mustBeOn,
                                                  long mustBeOff)
        : m_root(root),
          m_depth(depth),
          m_classIds(std::move(classIds)),
          m_mustBeOn(mustBeOn),
          m_mustBeOff(mustBeOff) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelObjectCollectionProxyConstructorContext>(*this);
    }
    PtUCObjectId m_root;
    long m_depth = 0;
    std::vector<PtUCClassId> m_classIds;
    long m_mustBeOn = 0;
    long m_mustBeOff = 0;
  };

  virtual PtUCObjectId GetRoot() = 0;
  virtual long GetDepth() = 0;
  virtual std::vector<PtUCClassId> GetClassIds() = 0;
  virtual long GetMustBeOn() = 0;
  virtual long GetMustBeOff() = 0;
  virtual PtUCObjectId Collect(const std::string& name, const PtUCClassId& classId) = 0;
  virtual PtUCClassId GetClassIdByName(const std::string& name) = 0;
  virtual std::string GetClassName(const PtUCClassId& classId) = 0;
  virtual bool IsValidClass(const PtUCClassId& classId) = 0;
  virtual PtUCObjectId AddObject(const PtUCClassId& classId, const PtUCObjectId& requested) = 0;
  virtual bool DeleteObject(const PtUCObjectId& id) = 0;
  virtual std::uint32_t GetSessionId() = 0;
};

class IModelObjectProxy : public IUnknownProxy {
 public:
  class CModelObjectProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelObjectProxyConstructorContext() = default;
    explicit CModelObjectProxyConstructorContext(const PtUCObjectId& id) : m_objectId(id) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelObjectProxyConstructorContext>(*this);
    }
    PtUCObjectId m_objectId;
  };

  virtual PtUCObjectId GetObjectId() = 0;
  virtual PtUCClassId GetClassId() = 0;
  virtual std::string GetClassName() = 0;
  virtual std::string GetName() = 0;
  virtual long GetFlags() = 0;
  virtual bool IsValid() = 0;
  virtual PtUCObjectId GetContext() = 0;
};

using IModelObjectIteratorProxy =
    IIteratorProxy<IModelObjectProxy::CModelObjectProxyConstructorContext>;

class IModelPropertyCollectionProxy : public IUnknownProxy {
 public:
  class CModelPropertyCollectionProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelPropertyCollectionProxyConstructorContext() = default;
    CModelPropertyCollectionProxyConstructorContext(const PtUCObjectId& id,
                                                    std::vector<PtUCClassId> classIds,
                                                    long mustBeOn, long mustBeOff)
        : m_objectId(id),
          m_classIds(std::move(classIds)),
          m_mustBeOn(mustBeOn),
          m_mustBeOff(mustBeOff) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelPropertyCollectionProxyConstructorContext>(*this);
    }
    PtUCObjectId m_objectId;
    std::vector<PtUCClassId> m_classIds;
    long m_mustBeOn = 0;
    long m_mustBeOff = 0;
  };

  virtual PtUCObjectId GetObjectId() = 0;
  virtual std::vector<PtUCClassId> GetClassIds() = 0;
  virtual long GetMustBeOn() = 0;
  virtual long GetMustBeOff() = 0;
  virtual bool HasProperty(const PtUCClassId& classId, long mustBeOn, long mustBeOff) = 0;
  virtual bool IsValidClass(const PtUCClassId& classId, long ignored) = 0;
  virtual bool RemoveProperty(const PtUCClassId& classId) = 0;
  virtual PtUCClassId GetClassIdByName(const std::string& name) = 0;
  virtual std::string GetClassName(const PtUCClassId& classId) = 0;
  virtual bool IsApplicableClass(const PtUCClassId& classId) = 0;
  virtual bool RetrieveProperties(SAFEARRAY** properties) = 0;
  virtual bool PopulateProperties(SAFEARRAY* properties) = 0;
};

class IModelPropertyProxy : public IUnknownProxy {
 public:
  class CModelPropertyProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelPropertyProxyConstructorContext() = default;
    CModelPropertyProxyConstructorContext(const PtUCObjectId& id, const PtUCClassId& classId)
        : m_objectId(id), m_propertyClassId(classId) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelPropertyProxyConstructorContext>(*this);
    }
    PtUCObjectId m_objectId;
    PtUCClassId m_propertyClassId;
  };

  virtual PtUCObjectId GetObjectId() = 0;
  virtual PtUCClassId GetClassId() = 0;
  virtual std::string GetClassName() = 0;
  virtual long GetFlags() = 0;
  virtual long GetCount() = 0;
  virtual void GetValue(long valueType, const VARIANT& valueId, VARIANT* value) = 0;
  virtual bool SetValue(long valueType, const VARIANT& valueId, const VARIANT& value) = 0;
  virtual long GetDataType(const VARIANT& valueId) = 0;
  virtual std::string FormatAsString() = 0;
  virtual bool RemoveValue(const VARIANT& valueId) = 0;
  virtual bool RemoveAllValues() = 0;
  virtual bool IsValid() = 0;
};

using IModelPropertyIteratorProxy =
    IIteratorProxy<IModelPropertyProxy::CModelPropertyProxyConstructorContext>;

class IModelPropertyValueCollectionProxy : public IUnknownProxy {
 public:
  class CModelPropertyValueCollectionProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelPropertyValueCollectionProxyConstructorContext() = default;
    CModelPropertyValueCollectionProxyConstructorContext(const PtUCObjectId& id,
                                                         const PtUCClassId& classId)
        : m_objectId(id), m_propertyClassId(classId) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelPropertyValueCollectionProxyConstructorContext>(*this);
    }
    PtUCObjectId m_objectId;
    PtUCClassId m_propertyClassId;
  };

  virtual PtUCObjectId GetObjectId() = 0;
  virtual PtUCClassId GetPropertyClassId() = 0;
  virtual std::string GetPropertyClassName() = 0;
};

class IModelPropertyValueProxy : public IUnknownProxy {
 public:
  class CModelPropertyValueProxyConstructorContext : public IProxyConstructorContext {
   public:
    CModelPropertyValueProxyConstructorContext() = default;
    CModelPropertyValueProxyConstructorContext(const PtUCObjectId& id, const PtUCClassId& classId,
                                               const VARIANT& valueId)
        : m_objectId(id), m_propertyClassId(classId), m_valueId(valueId) {}
    std::unique_ptr<IProxyConstructorContext> Clone() const override {
      return std::make_unique<CModelPropertyValueProxyConstructorContext>(*this);
    }
    PtUCObjectId m_objectId;
    PtUCClassId m_propertyClassId;
    pm::com::Variant m_valueId;
  };

  virtual PtUCObjectId GetObjectId() = 0;
  virtual PtUCClassId GetPropertyClassId() = 0;
  virtual std::string GetPropertyClassName() = 0;
  virtual void GetValueId(long valueType, VARIANT* valueId) = 0;
  virtual void GetValue(long valueType, VARIANT* value) = 0;
  virtual long GetValueType() = 0;
  virtual long GetValueIdType() = 0;
  virtual std::vector<long> GetSupportedValueTypes() = 0;
  virtual std::vector<long> GetSupportedValueIdTypes() = 0;
};

using IModelPropertyValueIteratorProxy =
    IIteratorProxy<IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext>;

// --- Model directories -----------------------------------------------------------------------

class IModelDirectoryCollectionProxy : public IUnknownProxy {
 public:
  // The context of the new top-level directory, or null when nothing was added.
  virtual std::unique_ptr<IProxyConstructorContext> Add(const std::string& locator,
                                                        const std::string& disposition) = 0;
  virtual void Remove(std::uintptr_t registrationId, bool disconnect) = 0;
};

using IModelDirectoryIteratorProxy = IIteratorProxy<IProxyConstructorContext>;

class IModelDirectoryProxy : public IUnknownProxy {
 public:
  virtual std::string GetName() = 0;
  virtual std::string GetLocator() = 0;
  virtual long GetType() = 0;
  virtual long GetFlags() = 0;
  virtual std::unique_ptr<IProxyConstructorContext> LocateDirectory(const std::string& locator,
                                                                    const std::string& filter) = 0;
  virtual std::unique_ptr<IProxyConstructorContext> LocateDirectoryNext() = 0;
  virtual std::unique_ptr<IProxyConstructorContext> LocateDirectoryUnit(
      const std::string& locator, const std::string& filter) = 0;
  virtual std::unique_ptr<IProxyConstructorContext> LocateDirectoryUnitNext() = 0;
  virtual bool DirectoryExists(const std::string& locator) = 0;
  virtual bool DirectoryUnitExists(const std::string& locator) = 0;
  virtual void GetPropertyBag(PropertyList& bag, const NameList& names, bool asString) = 0;
  // 0 when the directory is not a registered member of a collection.
  virtual std::uintptr_t GetRegistrationId() = 0;
};

class IModelDirectoryUnitProxy : public IUnknownProxy {
 public:
  virtual std::string GetName() = 0;
  virtual std::string GetLocator() = 0;
  virtual long GetType() = 0;
  virtual long GetFlags() = 0;
  virtual void GetPropertyBag(PropertyList& bag, const NameList& names, bool asString) = 0;
};

// --- Factories ----------------------------------------------------------------------------------
// One per provider interface. Each stores the new provider into its slot
// (one reference) or leaves the slot as it was; allocation failures throw
// ProxyException with ULMEC_E_OUTOFMEMORY and string 1009. The process-model
// provider defines them.

// The provider root viewed as each of its four interfaces.
AUTOAPI_API void CreateApplicationProxy(ProxyPtr<IApplicationProxy>& out);
AUTOAPI_API void CreateApplicationEnvironmentProxy(ProxyPtr<IApplicationEnvironmentProxy>& out);
AUTOAPI_API void CreatePUCollectionProxy(ProxyPtr<IPUCollectionProxy>& out);
AUTOAPI_API void CreateSessionCollectionProxy(ProxyPtr<ISessionCollectionProxy>& out);

AUTOAPI_API void CreatePUIteratorProxy(ProxyPtr<IPUIteratorProxy>& out,
                                       IPUCollectionProxy* collection);
AUTOAPI_API void CreatePersistenceUnitProxy(ProxyPtr<IPersistenceUnitProxy>& out,
                                            IPUCollectionProxy* collection,
                                            const IProxyConstructorContext* item);
AUTOAPI_API void CreateSessionIteratorProxy(ProxyPtr<ISessionIteratorProxy>& out,
                                            ISessionCollectionProxy* collection);
// An empty slot when the collection holds no session of the context's id.
AUTOAPI_API void CreateSessionProxy(ProxyPtr<ISessionProxy>& out,
                                    ISessionCollectionProxy* collection,
                                    const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelObjectCollectionProxy(ProxyPtr<IModelObjectCollectionProxy>& out,
                                                  IModelObjectCollectionProxy* parent,
                                                  const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelObjectIteratorProxy(ProxyPtr<IModelObjectIteratorProxy>& out,
                                                IModelObjectCollectionProxy* collection);
AUTOAPI_API void CreateModelObjectProxy(ProxyPtr<IModelObjectProxy>& out,
                                        IModelObjectCollectionProxy* collection,
                                        const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelPropertyCollectionProxy(ProxyPtr<IModelPropertyCollectionProxy>& out,
                                                    IModelObjectProxy* object,
                                                    const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelPropertyIteratorProxy(ProxyPtr<IModelPropertyIteratorProxy>& out,
                                                  IModelPropertyCollectionProxy* collection);
AUTOAPI_API void CreateModelPropertyProxy(ProxyPtr<IModelPropertyProxy>& out,
                                          IModelPropertyCollectionProxy* collection,
                                          const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelPropertyValueCollectionProxy(
    ProxyPtr<IModelPropertyValueCollectionProxy>& out, IModelPropertyProxy* property,
    const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelPropertyValueIteratorProxy(
    ProxyPtr<IModelPropertyValueIteratorProxy>& out,
    IModelPropertyValueCollectionProxy* collection);
AUTOAPI_API void CreateModelPropertyValueProxy(ProxyPtr<IModelPropertyValueProxy>& out,
                                               IModelPropertyValueCollectionProxy* collection,
                                               const IProxyConstructorContext* item);

// This provider keeps no model directories: these four leave their slot as
// it was (model_directory_factories.h puts others in place).
AUTOAPI_API void CreateModelDirectoryCollectionProxy(ProxyPtr<IModelDirectoryCollectionProxy>& out,
                                                     IApplicationProxy* application,
                                                     const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelDirectoryIteratorProxy(ProxyPtr<IModelDirectoryIteratorProxy>& out,
                                                   IModelDirectoryCollectionProxy* collection,
                                                   const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelDirectoryProxy(ProxyPtr<IModelDirectoryProxy>& out,
                                           IModelDirectoryCollectionProxy* collection,
                                           const IProxyConstructorContext* item);
AUTOAPI_API void CreateModelDirectoryUnitProxy(ProxyPtr<IModelDirectoryUnitProxy>& out,
                                               IModelDirectoryProxy* directory,
                                               const IProxyConstructorContext* item);

}  // namespace UlmecProxy
