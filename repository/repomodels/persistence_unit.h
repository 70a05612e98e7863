#pragma once
// CQNPersistenceUnit: one stored model of a client application, kept in the
// repository as a whole. It is a mix-in: a client's unit class derives from
// a repository object class (the unit's own object, reached only through
// GetObjectA) and from this class, which brings the unit's bookkeeping, its
// catalogue rows (Create), its first save (InitialSave), named versions
// (SaveVersion), the binding to the client's callback object and the
// retrieval from the server (RetrieveFromServer).
//
// CQNPersistenceUnitObjectCallback builds the objects of the unit from the
// rows of the object query, one object per run of rows with one ObjectId.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "repoobjects_export.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/application.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/object_open.h"
#include "repository/repomodels/ref_resolver.h"

class CQNIterator;
class CQNObject;
class CQNUpdateScript;

class REPOOBJECTS_API CQNPersistenceUnit : public CQNTextPropHandler {
 public:
  using UDPNameMap = std::map<WORD, std::string>;

  explicit CQNPersistenceUnit(CQNFactoryContext* context);
  CQNPersistenceUnit(const CQNPersistenceUnit&) = delete;
  CQNPersistenceUnit& operator=(const CQNPersistenceUnit&) = delete;

  // --- The unit's table, in its order ---
  CQNObject* GetTextPropOwner() override { return GetObjectA(); }
  // Drops the resolver's objects (not the model object), unbinds the
  // callback, leaves the unit map.
  ~CQNPersistenceUnit() override;
  virtual int PostObjectLoad() = 0;
  virtual void PostRetrieveFromServer(CQNFactoryContext* context) = 0;
  virtual void DoBuildInclSubModelSet(CQNFactoryContext*) {}
  // The client builds the unit's objects and registers them with the
  // resolver.
  virtual int RetrieveFromClient() = 0;
  virtual int PostRetrieveFromClient() { return 1; }
  virtual CQNObject* GetObjectA() = 0;
  virtual void NotifySaveAsPending() = 0;
  virtual TVRRC RetrieveFromServer(unsigned long openFlags, int unused, CQNFactoryContext* context);
  virtual TVRRC InitialSave();
  virtual TVRRC Create();
  virtual bool FilterContainer(CQNObject*) { return false; }
  virtual void GetToggleConstraints(CQNPersistenceUnit*, CQNPersistenceUnit*, CQNUpdateScript*,
                                    CQNUpdateScript*, bool) {}
  virtual void DestroyUnattachedObjects();
  virtual void PostPartialUpdate() {}
  virtual unsigned long Subclass() { return 0; }
  virtual bool IsFilteredBySubmodel(CQNObject*) { return false; }
  virtual void CopyState(CQNPersistenceUnit*) {}
  virtual void UseAlternateId() {}
  virtual void IgnoreAlternateId() {}
  virtual void RemoveHFM() {}
  virtual void MakeSubModelIclObjSet(unsigned) {}
  virtual int UsesHashRefs() { return 0; }

  // --- Versions, access information, binding ---
  // A new unit stored under the name and description; the working unit
  // keeps its id, name and version. `out` is set to 0.
  TVRRC SaveVersion(const char* name, const char* description, unsigned long& out);
  void CopyAccessInfo(CQNPersistenceUnit* source);
  void BindApplication(CQNAbstractAppCallback* callback);
  void UnbindApplication() { DisconnectCallback(); }
  void Display();
  void Clear();
  void SetMasterId(DWORD id);

  // --- Accessors ---
  DWORD MasterId() const { return m_nMasterId; }
  WORD AccessMode() const { return m_nAccessMode; }
  void SetAccessMode(WORD mode) { m_nAccessMode = mode; }
  int IsArchive() const { return m_bArchive; }
  void MakeArchive() { m_bArchive = 1; }
  UDPNameMap* GetUDPNameMap() const { return m_pUDPNameMap.get(); }
  void SetUDPNameMap(UDPNameMap* map) { m_pUDPNameMap.reset(map); }
  CQNAbstractAppCallback* GetCallback() const { return m_pCallback; }
  CQNRefResolver* GetResolver() const { return m_pResolver.get(); }
  // Replaces the resolver (the plug-in repository before a first save).
  void SetResolver(CQNRefResolver* resolver) { m_pResolver.reset(resolver); }
  // The callback destroyed: the unit forgets it.
  void ForgetCallback() { m_pCallback = nullptr; }

 protected:
  // A resolver rooted at the unit's object unless there is one.
  void InitializeReferenceResolver();

 private:
  void ConnectCallback(CQNAbstractAppCallback* callback);
  void DisconnectCallback();

  DWORD m_nMasterId = 0;
  WORD m_nAccessMode = 0;
  std::unique_ptr<UDPNameMap> m_pUDPNameMap;
  CQNAbstractAppCallback* m_pCallback = nullptr;
  int m_bArchive = 0;
  std::unique_ptr<CQNRefResolver> m_pResolver;
};

class REPOOBJECTS_API CQNPersistenceUnitObjectCallback : public CKWAbstractQueryCallback {
 public:
  explicit CQNPersistenceUnitObjectCallback(CQNPersistenceUnit* unit) : m_pUnit(unit) {}
  // The context is the work area; always 0 (no row is kept).
  LONG Filter(DWORD rowLow, DWORD rowHigh, void* context) override;
  int FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area);
  CQNObject* GetCreatedObject() const { return m_pCreated; }

 private:
  CQNObject* m_pCreated = nullptr;
  CQNPersistenceUnit* m_pUnit;
};

namespace pm::repomodels {

// The storing of a unit's objects that InitialSave runs.
class REPOOBJECTS_API UnitSaveHost {
 public:
  virtual ~UnitSaveHost() = default;
  // Stores the objects the iterator yields; 0 when all are stored.
  virtual TVRRC populate(CQNIterator* iterator) = 0;
};

// The repository core's CQNObject::ServerPopulate over the iterator.
class REPOOBJECTS_API BuiltUnitSave : public UnitSaveHost {
 public:
  TVRRC populate(CQNIterator* iterator) override;
};

// The host is not owned; null puts BuiltUnitSave back. Answers the host
// set before (null when it was BuiltUnitSave).
REPOOBJECTS_API UnitSaveHost* SetUnitSaveHost(UnitSaveHost* host);

}  // namespace pm::repomodels
