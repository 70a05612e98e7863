#pragma once
// CGVPersistenceUnit: one framework model as the repository layer's
// persistence unit. The unit is the wrapper of the model root; every other
// object of the model gets a plain wrapper whose repository parent chain
// follows the framework ownership tree. It builds that wrapper tree from a
// model in memory (RetrieveFromClient), tracks the restore state while a
// stored model is read back (1 objects, 2 properties, 0 done), hands the
// objects a partial update re-created to the host, keeps the model's name
// until the model exists, and saves and restores the whole model through
// the framework persistence stream.
//
// The unit owns its model: destroying the unit expunges it.
#include <streambuf>

#include "framework/coremeta/gv_persistence.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "repobridge_export.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repomodels/persistence_unit.h"

class CGVClassFactory;
class GVStream;
class CGVPersistenceUnit;
namespace pm::repobridge {
class BridgeClasses;
}  // namespace pm::repobridge

// The object rows of a bridge unit's retrieval: a row of a new object that
// gave no object is noted in the unit.
class REPOBRIDGE_API CGVUnitObjectCallback : public CQNPersistenceUnitObjectCallback {
 public:
  explicit CGVUnitObjectCallback(CGVPersistenceUnit* unit);
  LONG Filter(DWORD rowLow, DWORD rowHigh, void* context) override;

 private:
  CGVPersistenceUnit* m_pxUnit;
};

class REPOBRIDGE_API CGVPersistenceUnit : public CGVBaseObject, public CQNPersistenceUnit {
 public:
  ~CGVPersistenceUnit() override;

  // --- Direct stream save and restore of the whole model ---
  // 2 and nothing written without a model.
  GVPersController::result SaveTo(GVStream& stream, GVPersHeader& header);
  GVPersController::result SaveTo(long major, long minor, std::streambuf& buffer);
  // Only for a unit without model (4 otherwise, nothing read); 4 also when
  // the wrapper tree of the restored model cannot be built.
  GVPersController::result RestoreFrom(GVStream& stream, GVPersHeader& header);
  GVPersController::result RestoreFrom(long major, long minor, std::streambuf& buffer);

  // One wrapper per framework object below the model, registered in the
  // unit's reference resolver; 0 without a model.
  int BuildWrapperHierarchy();
  // Records the clone's framework object for the next partial update.
  void AddClonedObject(CGVBaseObject* clone);
  RestoreState GetRestoreState() const { return m_nRestoreState; }
  CGVClassFactory* GetFactory() const { return m_pxFactory; }
  const KWTSList<GVObject*>& GetClonedObjects() const { return m_xClonedObjects; }
  static void SetUseHashRefs(int use) { m_bUseHashRefs = use; }
  // A stored object the retrieval could make no object of (its class is
  // no framework type); PostObjectLoad then fails.
  void NoteUnmadeObject() { ++m_nUnmadeObjects; }

  // --- The repository object ---
  int HasProperty(unsigned short propertyType) override;
  // Renames the model, or keeps the name until there is one.
  void SetName(const char* name) override;
  // A new unit of the class under the parent with a fresh model, recorded
  // in this unit's cloned objects.
  CQNObject* Clone(CQNObject* parent);
  CQNObject* Clone() override { return Clone(GetContext()); }
  void* GetTextPropHandler() override {
    return static_cast<CQNTextPropHandler*>(static_cast<CQNPersistenceUnit*>(this));
  }
  KWTBoolean GetObjectName(KWTString& name) const override;

  // --- The persistence unit ---
  // Builds every wrapper's framework object; 0 when one cannot be built.
  int PostObjectLoad() override;
  // Fires every object's calculate-data semantics; the state ends at 0.
  void PostRetrieveFromServer(CQNFactoryContext* context) override;
  int RetrieveFromClient() override;
  CQNObject* GetObjectA() override { return this; }
  void NotifySaveAsPending() override {}
  // Restore state 1, then the layer's retrieval; refused (closed, the
  // result kTvrUnknownStoredType) when a stored object could not be built.
  TVRRC RetrieveFromServer(unsigned long openFlags, int unused,
                           CQNFactoryContext* context) override;
  // Hands the model and the cloned objects to the host's callback, then
  // empties the list.
  void PostPartialUpdate() override;
  int UsesHashRefs() override { return m_bUseHashRefs; }

 protected:
  friend class CGVClassFactory;
  friend class pm::repobridge::BridgeClasses;
  CGVPersistenceUnit(unsigned short classId, CQNObject* parent, CQNFactoryContext* context,
                     CGVClassFactory* factory);
  KWTString GetCachedNameAndFlush() override;

 private:
  // Every object of the unit, each level.
  template <class F>
  void ForEachObject(F&& each);

  CGVClassFactory* m_pxFactory;
  KWTString m_xCachedName;
  RestoreState m_nRestoreState = kNotRestoring;
  KWTSList<GVObject*> m_xClonedObjects;
  bool m_bObjectLoadFailed = false;
  int m_nUnmadeObjects = 0;
  static int m_bUseHashRefs;
};
