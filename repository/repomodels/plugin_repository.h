#pragma once
// CQNPluginRepository: the repository class through which a client
// application keeps its models as persistence units. The client derives its
// own repository from it and fills the five pure operations; the save family
// (plugin_save.cpp) builds a script from the stored and the client image,
// cancels what the user may not do, shows it through the update callback and
// executes it in one transaction.
//
// QNOScriptConfiguration travels from the caller of a save down to every
// review; the update callback (CQNClassFactory::SetUpdateCallback) gets the
// thirteen arguments of PluginReview.
#include <functional>
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/client_update_script.h"
#include "repository/repomodels/update_script.h"

class CQNAbstractAppCallback;
class CQNFactoryContext;
class CQNLibrary;
class CQNPersistenceUnit;
class CQNUpdateScript;
class QNOChangeRecordI;
namespace pm::repomodels {
class BuiltPluginSave;
}

// One finding of a consistency check: the modification it makes to the
// model, shown to the user.
class QNOChangeConsistencyResultI {
 public:
  virtual const char* GetDescription() = 0;
  // Called with 0 for every result when the user has seen them.
  virtual void Acknowledge(DWORD value) = 0;

 protected:
  virtual ~QNOChangeConsistencyResultI() = default;
};

// A checker of the consistency of a change, handed by a repository
// (CreateConsistencyChecker) to the review of a conflict resolution.
class REPOOBJECTS_API QNOChangeConsistencyCheckerI {
 public:
  // True when it has something to show about the two scripts.
  virtual bool Check(CQNUpdateScript* script, CQNUpdateScript* conflicts) = 0;
  // Gives the checker back; the caller forgets it.
  virtual void Release() = 0;
  // The findings of the last check, which the user interface shows; a
  // result may be null. The checker keeps them.
  virtual int GetResultCount() { return 0; }
  virtual QNOChangeConsistencyResultI* GetResult(int index) {
    (void)index;
    return nullptr;
  }
  // Seen by a review as its toggle inspector: whether the change record is
  // marked, which the review shows with the alternate create and update
  // icons.
  virtual bool IsMarked(QNOChangeRecordI* record) {
    (void)record;
    return false;
  }

 protected:
  virtual ~QNOChangeConsistencyCheckerI();
};

// What a caller hands down to a review; the caller owns it.
struct REPOOBJECTS_API QNOScriptConfiguration {
  // Review display modes.
  enum : DWORD { kClientDecides = 0, kAlwaysShow = 1, kNeverShow = 2 };
  DWORD m_nFirstFlag = 1;
  // 0: the review gets no toggle callback (the user cannot toggle changes).
  DWORD m_bTogglingAllowed = 1;
  DWORD m_nReviewDisplayMode = kClientDecides;
  BYTE m_bFourthFlag = 1;
  // Taken over (released, then cleared) by whoever uses it.
  QNOChangeConsistencyCheckerI* m_pConsistencyChecker = nullptr;
  DWORD m_nLastWord = 0;
  // Set by Review Changes: the review stores nothing, its apply only undoes
  // in the client what the user cancelled; the window says so.
  bool m_bReviewOnly = false;
};

// The images of one client model that change control works with; the
// caller owns the package and the units in it.
struct REPOOBJECTS_API QNOModelImagePackage {
  // The unit as the client opened it from the server (must be set).
  CQNPersistenceUnit* m_pBaseImage = nullptr;
  // The unit filled from the client's model (built for the call when none).
  CQNPersistenceUnit* m_pClientImage = nullptr;
  CQNPersistenceUnit* m_pThird = nullptr;
  // The current version a refresh leaves the client working on.
  CQNPersistenceUnit* m_pCurrentUnit = nullptr;
  CQNPersistenceUnit* m_pClientResult = nullptr;
  CQNPersistenceUnit* m_pSavedUnit = nullptr;
};

// Nesting of straight saves and partial applications: one more than the
// parent's count, 0 without a parent.
class REPOOBJECTS_API QNODebugRecursionCounter {
 public:
  explicit QNODebugRecursionCounter(const QNODebugRecursionCounter* parent)
      : m_nCount(parent != nullptr ? parent->m_nCount + 1 : 0) {}
  ~QNODebugRecursionCounter() {
    if (m_nCount != 0) --m_nCount;
  }
  QNODebugRecursionCounter(const QNODebugRecursionCounter&) = delete;
  QNODebugRecursionCounter& operator=(const QNODebugRecursionCounter&) = delete;
  unsigned Count() const { return m_nCount; }

 private:
  unsigned m_nCount;
};

// The companion of a script while it runs on the server: it hands out the
// server ids of the objects the script creates.
class REPOOBJECTS_API CQNPluginUpdateScript_Mixin : public CQNClientUpdateScript {
 public:
  // Links mixin and script both ways.
  explicit CQNPluginUpdateScript_Mixin(CQNUpdateScript* script);
  // Clears the script's link when it still names this mixin.
  ~CQNPluginUpdateScript_Mixin() override;
  // One "qn_Object_GetId" per 1024 creates; the ids go to the created
  // objects in script order. The first failing call's code ends it.
  TVRRC PreServerExecute() override;
};

// The review: calls the registered update callback with its thirteen
// arguments; -1 when no callback is registered.
REPOOBJECTS_API TVRURC PluginReview(DWORD repository, void* displays1, void* displays2,
                                    void* script1, void* script2, void* context, const char* title,
                                    int single, WORD cancelled, QNToggleCallback toggle,
                                    void* configuration);

class REPOOBJECTS_API CQNPluginRepository : public CQNRepository {
 public:
  // A built-in permission row as the repository's insert operations read it.
  using PermissionRows = std::vector<std::vector<std::string>>;

  CQNPluginRepository(const char* name, CQNObject* context);
  ~CQNPluginRepository() override;

  // --- Added operations, in their order ---
  // Fill the empty table given: a meta-property table
  // (CreateNewMetaPropertyRTM) and a class table (CreateClassRTM).
  virtual void PopulateClientPropertyTypes(HRTM table) = 0;
  virtual void PopulateClientObjectTypes(HRTM table) = 0;
  virtual void PopulateClientPropertyUsages() = 0;
  virtual CString GetClientInfoText() = 0;
  // A folder of the client application (may be empty).
  virtual CString GetAppDataDirectory() = 0;
  // Fills an association table (CreateMetaPropertyAssociationRTM).
  virtual void FillMetaPropertyAssociationRTM(HRTM) {}
  virtual bool ValidateMerge(CQNObject*) { return true; }
  // A "Description" property (id class id x 100) for every container class
  // of the class table but the library that has none; 57 (shown) for a
  // failing copy.
  virtual TVRRC SetupPersistenceUnitsProperties(int classTable);
  virtual TVRRC SetupPersistenceUnitsPermissionTypes(int) { return 0; }
  virtual TVRRC SetupPersistenceUnitDefaultPermissions(int) { return 0; }

  // --- Saving ---
  // The one entry of a client's save. Without a stored unit the client unit
  // is saved for the first time; else a straight save when nobody changed
  // the stored unit, conflict resolution when someone did. The base
  // object's window-driven Update stays callable beside it.
  using CQNBaseObject::Update;
  TVRRC Update(CQNPersistenceUnit* stored, CQNPersistenceUnit*& client, int review, int refresh,
               CQNAbstractAppCallback* callback, CQNPersistenceUnit*& result, int releaseImages,
               QNOScriptConfiguration* configuration);
  // A save against an older snapshot image of the client's model.
  TVRRC UpdateUsingSnapshot(CQNFactoryContext* snapshot, CQNPersistenceUnit* client, int review,
                            int refresh, CQNAbstractAppCallback* callback);

  // --- Opening, comparing and current versions (plugin_open.cpp) ---
  TVRRC OpenPersistenceUnit(CQNFactoryContext* library, CQNFactoryContext* unit,
                            unsigned short accessMode, CQNPersistenceUnit*& result,
                            int checkAccessed);
  TVRRC OpenPersistenceUnitWithOpenFlags(CQNFactoryContext* library, CQNFactoryContext* unit,
                                         unsigned long openFlags, CQNPersistenceUnit*& result);
  TVRRC OpenPersistenceUnit(CQNLibrary* library, CQNFactoryContext* unit, unsigned long openFlags,
                            CQNPersistenceUnit*& result);
  // Shows the differences between two stored units (A older, B the side
  // whose toggled differences are rolled back and saved).
  TVRRC Diff(CQNFactoryContext* libraryA, CQNFactoryContext* libraryB, CQNFactoryContext* unitA,
             CQNFactoryContext* unitB, CQNAbstractAppCallback* callback, void* context);
  bool LoadCurrentVersion(CQNPersistenceUnit* image, CQNPersistenceUnit* client, bool keepVersion,
                          unsigned short namePropertyId, CQNPersistenceUnit*& current);

  // --- Change control (plugin_change_control.cpp) ---
  enum ChangeControlMode : int {
    kInvalid = 0,
    kDisplayOnly = 1,
    kReviewChanges = 2,
    kRefreshClient = 3
  };
  TVRRC ChangeControl(CQNObject* clientModel, CQNLibrary* library, QNOModelImagePackage& images,
                      CQNAbstractAppCallback* callback, ChangeControlMode mode);

  // The built-in permission types and permissions (profile index first).
  static const PermissionRows& BuiltinPermissionTypeRows();
  static const PermissionRows& BuiltinPermissionRows();

  // --- The client's metadata (plugin_metadata.cpp) ---
  // The repository's own population, then the running client's metadata and
  // that of every client the creation info marks (from their files).
  TVRRC ServerPopulateMetadata(bool schema, bool client) override;
  // "%PersistenceUnitClasses" and "%ContainerClasses"; the rest go to the
  // repository's.
  int Eval(int parameter, CString& text, unsigned long argument) override;
  // The client's _A file recorded in the repository.
  void LoadVersionInfo(int clientId) override;
  int IsPersistenceUnitAlreadyOpen(CQNFactoryContext* context) {
    return CQNRepository::IsPersistenceUnitAlreadyOpen(context);
  }

 protected:
  // The save of a client whose stored unit changed on the server: the other
  // users' changes beside the client's in one review, then the client's on
  // top of the current version (or, with refresh, the others' into the
  // client).
  TVRRC ConflictResolution(CQNPersistenceUnit* stored, CQNPersistenceUnit* client, int review,
                           int refresh, CQNPersistenceUnit*& saved, CQNPersistenceUnit** resolved,
                           QNOScriptConfiguration* configuration);
  TVRRC ExecuteChangeControl(ChangeControlMode mode, CQNObject* clientModel, CQNLibrary* library,
                             QNOModelImagePackage& images, bool showReview,
                             CQNAbstractAppCallback* callback,
                             QNOScriptConfiguration* configuration);
  CQNPersistenceUnit* ConstructPersistenceUnitImage(CQNObject* client, CQNLibrary* library);
  // unitA: the context A was opened from, whose name the messages give A.
  TVRRC Diff(CQNPersistenceUnit* a, CQNPersistenceUnit* b, int bAlreadyOpen, void* context,
             CQNFactoryContext* libraryB, CQNFactoryContext* unitB,
             CQNAbstractAppCallback* callback, CQNFactoryContext* unitA = nullptr);

  virtual TVRRC ApplyFullScript(CQNUpdateScript* script, CQNPersistenceUnit* stored,
                                CQNPersistenceUnit* client, CQNPersistenceUnit*& saved);
  virtual TVRRC ApplyPartialScript(CQNUpdateScript* script, CQNPersistenceUnit* stored,
                                   CQNPersistenceUnit* client, int review, int refresh,
                                   CQNPersistenceUnit*& saved, CQNPersistenceUnit*& clientResult,
                                   QNOScriptConfiguration* configuration,
                                   QNODebugRecursionCounter* parent);

  // Hand the built-in rows to the repository's insert operations; false
  // when the server did not take them all.
  bool _PopulatePermissionTypes();
  bool _PopulatePermissions();
  // BuiltPluginSave hands the rows to the repository's inserts.
  friend class pm::repomodels::BuiltPluginSave;

  // The client metadata files of the repository's own client (Dump) and of
  // another client (Load).
  void DumpMetaObjects(int table);
  void DumpMetaProperties(int table);
  void DumpMetaPropertyAssociations(int table);
  void LoadMetaObjects(int table, int clientId);
  void LoadMetaProperties(int table, int clientId);
  void LoadMetaPropertyAssociations(int table, int clientId);
  void LoadPermissionData(int clientId);

  TVRRC InitialSave(CQNPersistenceUnit*& client, CQNPersistenceUnit*& result);
  // A failed save with releaseImages 1 releases the client image and
  // clears `client`: the caller no longer holds it.
  TVRRC StraightSave(CQNPersistenceUnit* stored, CQNPersistenceUnit*& client, int review,
                     CQNPersistenceUnit*& saved, CQNPersistenceUnit*& clientResult,
                     int releaseImages, QNOScriptConfiguration* configuration);
  TVRRC PerformStraightSave(CQNPersistenceUnit* stored, CQNPersistenceUnit* client, int review,
                            int unused, CQNPersistenceUnit*& saved,
                            CQNPersistenceUnit*& clientResult,
                            QNOScriptConfiguration* configuration,
                            QNODebugRecursionCounter* parent);
};

namespace pm::repomodels {

// Where the save family hands the built-in permission rows.
class REPOOBJECTS_API PluginSaveHost {
 public:
  virtual ~PluginSaveHost() = default;
  // The repository's inserts of permission types and permissions (rows,
  // client id); false when the server did not take them all.
  virtual bool insertPermissionTypes(CQNPluginRepository& repository,
                                     const CQNPluginRepository::PermissionRows& rows,
                                     int clientId) = 0;
  virtual bool insertPermissions(CQNPluginRepository& repository,
                                 const CQNPluginRepository::PermissionRows& rows, int clientId) = 0;
};

// The repository's own inserts (InsertPermissionTypes, InsertPermissions).
class REPOOBJECTS_API BuiltPluginSave : public PluginSaveHost {
 public:
  bool insertPermissionTypes(CQNPluginRepository& repository,
                             const CQNPluginRepository::PermissionRows& rows,
                             int clientId) override;
  bool insertPermissions(CQNPluginRepository& repository,
                         const CQNPluginRepository::PermissionRows& rows, int clientId) override;
};

// The host is not owned; null puts BuiltPluginSave back. Answers the host
// set before (null when it was BuiltPluginSave).
REPOOBJECTS_API PluginSaveHost* SetPluginSaveHost(PluginSaveHost* host);

// The check of a merged model before it is stored: given the unit a merge
// of another user's stored changes and the client's is about to store, and
// the current stored version it merges into, answers the text that names
// what the merge would break (empty: nothing would). The program installs
// its model check; without one nothing is checked.
using MergedModelCheck =
    std::function<std::string(CQNPersistenceUnit* merged, CQNPersistenceUnit* current)>;
REPOOBJECTS_API void SetMergedModelCheck(MergedModelCheck check);
// The model as the client program opened it from a stored version (the
// base unit): the values the program recomputes at open (an arrow label's
// text box, a node tree's levels) laid into it. Given the base unit, the
// source answers the root of that image, or null when the program
// recomputed nothing (the base is the model as opened). A merge takes the
// rows of either side that only set such a recomputed value as no change
// of anybody's. Without a source nothing is recomputed.
using OpenedImageSource = std::function<CQNObject*(CQNPersistenceUnit* base)>;
REPOOBJECTS_API void SetOpenedImageSource(OpenedImageSource source);
// The objects an object refers to, for the layers whose objects keep
// their references out of the physical properties (a wrapped framework
// object's); the groups of changes kept or cancelled together ask it
// beside the physical properties. The program installs the bridge's.
using ReferenceLister = std::function<std::vector<CQNObject*>(CQNObject* object)>;
REPOOBJECTS_API void SetReferenceLister(ReferenceLister lister);
// What an object refers to: its reference properties' objects and what the
// installed lister finds.
REPOOBJECTS_API std::vector<CQNObject*> ReferencedObjects(CQNObject* object);
// A page's revision, which the client program keeps up itself: the pages
// are the objects of the named classes, the revision the named integer
// property, and the writer sets a page object's revision in the client's
// image (false when it cannot). Without it no revision is raised.
struct PageRevisions {
  std::string property;
  std::vector<std::string> pageClasses;
  std::function<bool(CQNObject* page, long revision)> writer;
};
// It answers the one it replaced.
REPOOBJECTS_API PageRevisions SetPageRevisions(PageRevisions revisions);
// Every page whose content the script changes (a record on the page or on
// an object it holds, or a rename of an object a box or arrow on it shows)
// gets a revision above the one the script starts from; where the client's
// own revision is not above it, the page's revision is set to the one after
// it (a record made when the script has none). A revision record that
// would put a page back sets the page's start revision instead. Only the
// records not cancelled count. Answers how many pages were raised.
REPOOBJECTS_API int RaisePageRevisions(CQNUpdateScript* script);
// What the conflict window says while it is up of the client's changes it
// will not store because a change they belong with is not stored (the
// toggled row, or the change a stored change of another user beats), each
// with that change; empty when there is none.
REPOOBJECTS_API std::string CancelledTogetherNote();
// Runs the check on the unit a merge is about to store; false (with the
// user told what would break and that the save was not made) when it
// fails.
REPOOBJECTS_API bool MergedModelPasses(CQNPersistenceUnit* merged, CQNPersistenceUnit* current);
// Set while a conflict resolution applies its merged script: the partial
// apply then checks the merged model before it stores it.
class REPOOBJECTS_API MergeCheckDue {
 public:
  explicit MergeCheckDue(bool due);
  ~MergeCheckDue();
  MergeCheckDue(const MergeCheckDue&) = delete;
  MergeCheckDue& operator=(const MergeCheckDue&) = delete;
  static bool Due();

 private:
  bool was_;
};

// The file of unexpected updates of the security-cancel guard, in the
// private state folder.
inline constexpr const char* kSecurityCancelLogName = "QNSecCanLog.txt";

}  // namespace pm::repomodels
