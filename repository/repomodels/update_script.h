#pragma once
// Update scripts: the change set between the stored image of a model and
// the one a client holds, as records kept in ascending order key (equal
// keys in insertion order), linked into a dependency graph, reviewed
// through display lines and then carried out.
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/ptr_list.h"
#include "repoobjects_export.h"
#include "repository/repomodels/update_records.h"

class CQNClientUpdateScript;
class QNOChangeConsistencyCheckerI;
class CQNUpdateDisplay;

// What a client application offers for taking cancelled changes back out
// of its model itself (CQNObject::CreateIncrementalUpdateInterface).
class REPOOBJECTS_API QNOIncrementalUpdateI {
 public:
  virtual void BeginUpdate() = 0;
  virtual void RecreateObject(const BYTE* originId, CQNObject* object,
                              const CString& className) = 0;
  virtual void RemoveObject(const BYTE* originId) = 0;
  virtual void EndUpdate() = 0;
  virtual void RestoreProperty(const BYTE* originId, CQNObject* object, DWORD propertyId) = 0;
  virtual ~QNOIncrementalUpdateI();
};

// The repository user interface's hook.
class REPOOBJECTS_API QNOUserInterfaceI {
 public:
  virtual void ShowConsistencyResults(QNOChangeConsistencyCheckerI* checker) = 0;
  virtual ~QNOUserInterfaceI();
};
// Stores (not owned) and answers the hook; null until set.
REPOOBJECTS_API void SetUserInterface(QNOUserInterfaceI* ui);
REPOOBJECTS_API QNOUserInterfaceI* UserInterface();

// Column of a display line.
enum TVR_UPDATE_COLUMN : int {
  kColObject = 0,
  kColOperation = 1,
  kColRecord = 2,
  kColParentCount = 3,
  kColChildCount = 4,
  kColTopLevel = 5,
  kColStatus = 6,
  kColToggle = 7,
  kColConverse = 8,
  kColFree9 = 9,
  kColInternal = 10,
  kColFree11 = 11,
  kColFree12 = 12,
  kColModifiedValue = 13,
};
inline constexpr int kUpdateColumnCount = 14;

// The script as client programs walk it.
class REPOOBJECTS_API QNOChangeScriptI {
 public:
  virtual void Next(POSITION& pos) = 0;
  virtual POSITION Reset() = 0;
  virtual QNOChangeRecordI* ValueAt(POSITION pos) = 0;
  virtual ~QNOChangeScriptI();
};

// The toggle rule of a review: a function of (displays1, script1,
// displays2, script2).
using QNToggleCallback = void (*)(void*, void*, void*, void*);

class REPOOBJECTS_API CQNUpdateScript : public QNOChangeScriptI {
 public:
  enum ToggleConstraints_e : int { kNoToggleConstraint = 0 };

  explicit CQNUpdateScript(CQNObject* object);
  CQNUpdateScript(const CQNUpdateScript&) = delete;
  CQNUpdateScript& operator=(const CQNUpdateScript&) = delete;
  // Deletes every record.
  ~CQNUpdateScript() override;

  // --- The client interface ---
  void Next(POSITION& pos) override {
    if (pos != nullptr) m_pUpdates->GetNext(pos);
  }
  POSITION Reset() override { return m_pUpdates->GetHeadPosition(); }
  QNOChangeRecordI* ValueAt(POSITION pos) override { return GetAt(pos); }

  // --- Added operations, in their order ---
  // The records that make the pre-image into the post-image (see
  // update_build.cpp): 0, or 2 for a persistence unit without resolver.
  // Flags 2 and 3 ask for the submodel test; an info-copy of 0 gives each
  // matched post-image object its partner's access information.
  virtual TVRRC Build(CQNObject* preImage, CQNObject* postImage, int noDeletes = 0,
                      int historical = 0, int resetNewIds = 0, DWORD flags = 0, int infoCopy = 0);
  virtual void ApplyMergeOptions() {}
  virtual bool IsToBeDisplayed(CQNUpdate* record, int abbreviated);
  // Adds the record in key order; the record's script becomes this one.
  virtual void Insert(CQNUpdate* record);
  // Writes the records that are not cancelled in one transaction
  // (update_server_execute.cpp): 0, 69 for a refused begin or commit, else
  // the failing step's code; every failure is rolled back.
  virtual TVRRC ServerExecute();
  // Carries the records out in the client window (update_execute.cpp):
  // 0, 79 left from a record the client refused, or the first other
  // failure.
  virtual TVRRC WindowExecute(HWND window, int flag);
  virtual bool IsRefreshSubjectAreas() { return true; }
  // The script object re-reads its version; the objects of the records
  // (and their images) take it. Always 0.
  virtual TVRRC SetObjectVersions();
  // Keeps the unit's objects the script changes or deletes in the version
  // its increment made (a library that keeps versions).
  TVRRC KeepChangedObjects(LONG unit, LONG session);
  virtual bool IsAbbreviatedDisplayNeeded() { return IsLarge(); }
  virtual bool IsAbbreviateDisplay() { return m_bAbbreviateDisplay != 0; }

  // --- The record list ---
  POSITION GetHeadPosition() const { return m_pUpdates->GetHeadPosition(); }
  POSITION GetTailPosition() const { return m_pUpdates->GetTailPosition(); }
  CQNUpdate* GetNext(POSITION& pos) const {
    return static_cast<CQNUpdate*>(m_pUpdates->GetNext(pos));
  }
  CQNUpdate* GetPrev(POSITION& pos) const {
    return static_cast<CQNUpdate*>(m_pUpdates->GetPrev(pos));
  }
  CQNUpdate* GetAt(POSITION pos) const { return static_cast<CQNUpdate*>(m_pUpdates->GetAt(pos)); }
  // Removes the node only (the record is not deleted); the key run and the
  // hundreds index forget the position.
  void RemoveAt(POSITION pos);
  int GetCount() const { return m_pUpdates->GetCount(); }
  bool IsEmpty() const { return m_pUpdates->IsEmpty(); }
  bool HasDeletes();
  DWORD GetExecuteCount() const { return m_nExecuteCount; }
  LONG GetLegacyScriptId() const { return m_nLegacyScriptId; }
  // The progress message after one executed record.
  void ShowExecutionProgress();
  POSITION GetCurrentPos() const { return m_posCurrent; }
  bool IsLarge() const { return GetCount() >= 1000; }
  // The hundreds index: the first record of keys i * 100 to i * 100 + 99.
  POSITION GetOrderIndex(int i) const {
    return i >= 0 && i < kOrderIndexSize ? m_aOrderIndex[i] : nullptr;
  }

  // --- Searches ---
  // Class m_nDoNothing: any class; a given object matches itself and the
  // object whose image it is.
  CQNUpdate* Find(unsigned short updateClass, CQNObject* object);
  CQNUpdate* FindPropUpdate(CQNObject* object, const char* propertyName);
  static CQNUpdateDisplay* FindInDisplay(CPtrList* displays, TVR_UPDATE_COLUMN column, DWORD value);

  // --- Links ---
  void LinkParentChild(CQNUpdate* parent, CQNUpdate* child);
  void MakeSibling(CQNUpdate* a, CQNUpdate* b);
  void LinkUpdates();

  // --- Pruning ---
  TVRRC Filter();
  void RemoveSASDChanges();
  void RemoveLibraryDoSetProperty();

  // --- Between two scripts (update_merge.cpp) ---
  // Pairs each record with the first record of the other script it
  // conflicts with (progress 0 to 50 percent).
  void FindConflicts(CQNUpdateScript* other);
  // Set by the first conflict found in the process (the application's
  // conflicts-found flag); stays set.
  static bool ConflictsFound() { return m_bConflictsFound; }
  static void ClearConflictsFound() { m_bConflictsFound = false; }
  // Auto-cancels one record of every pair: this script's non-historical
  // side first, the historical side first under a toggle constraint.
  void Reconcile(CQNUpdateScript* other);
  void ResolveConflict(CQNUpdateScript* other, CQNUpdate* a, CQNUpdate* b, bool prefer);
  void ForceServerCancel(CQNUpdateScript* other);
  void ReverseReconciler();
  void CancelUnmergeableUpdates();
  // This script becomes the converse of the other, each pair resolved.
  void Build2WayConflicts(CQNUpdateScript* other);
  // Pairs the display lines of the two scripts (progress 50 to 100).
  void MakeParallel(CQNUpdateScript* other, CPtrList* displays, CPtrList* otherDisplays);
  void MarkUndos(CQNUpdateScript* other);
  void RemoveUndos(CQNUpdateScript* other);
  // Removes every record `drop` answers true for, unlinked from the rest.
  void DropRecords(const std::function<bool(CQNUpdate*)>& drop);
  // Moves the other script's deletes of library members to this script's
  // head.
  void MoveDeletes(CQNUpdateScript* other);
  // The refusal toggle callbacks of a rollback review (21239, 21240, 21241).
  static void AlreadyOpenToggleCallback(void*, void* script, void*, void*);
  static void SnapshotToggleCallback(void*, void* script, void*, void*);
  static void LockedToggleCallback(void*, void* script, void*, void*);

  // --- Around execution (update_execute.cpp) ---
  // Takes the cancelled changes back out of the client model: 0 when
  // nothing was cancelled or the client's incremental interface took them,
  // 76 after a reversal, else the first failed reversal's result.
  TVRRC InverseExecute();
  // Brings the pre-image to what is now stored.
  TVRRC UpdatePreImage();
  TVRRC LockUpdatedObjects() { return 0; }
  TVRRC UnlockUpdatedObjects();

  // --- Permission and consistency checks (update_checks.cpp) ---
  // Cancels for security every record the user may not make: 0x1 a create
  // was cancelled, 0x2 a delete, 0x4 another record.
  WORD EnforcePermissions();
  // 1 when a delete record found dependent objects (cancelled unless it
  // was already).
  int CheckDependentObjects();
  // 1 when a create record found a duplicate name (likewise).
  int CheckForDuplicateName();
  void PermissionCancel(CQNUpdate* record);

  // --- Review ---
  CPtrList* GetEnglish();
  static void DeleteDisplay(CPtrList* displays);
  static void SetScriptFlags(CPtrList* displays);
  void AcceptModifiedValues(HWND window, int applyToWindow);
  DWORD GetCancelCount();
  CString UDPName(unsigned short id) const;
  // The review's toggle rule (update_script.cpp).
  static void DefaultToggleCallback(void* displays1, void* script1, void* displays2, void* script2);

  // --- Fields ---
  // The linked companion; without one this script itself when it is one.
  CQNClientUpdateScript* GetQNClientUpdateScript();
  void SetQNClientUpdateScript(CQNClientUpdateScript* script) { m_pClientUpdateScript = script; }
  CQNObject* GetObject() const { return m_pObject; }
  CQNObject* GetPreImage() const { return m_pPreImage; }
  void SetPreImage(CQNObject* image) { m_pPreImage = image; }
  CQNObject* GetPostImage() const { return m_pPostImage; }
  void SetPostImage(CQNObject* image) { m_pPostImage = image; }
  int IsHistorical() const { return m_bHistorical; }
  void SetHistorical(int on) { m_bHistorical = on; }
  int IsFacts() const { return m_bFacts; }
  void SetFacts(int on) { m_bFacts = on; }
  int Is2WayConflicts() const { return m_b2WayConflicts; }
  void AbbreviateDisplay(int on) { m_bAbbreviateDisplay = on; }
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(const CString& title) { m_strTitle = title; }
  void SetBatch(const CString& name, const CString& text) { m_mapBatch.SetAt(name, text); }
  bool GetBatch(const CString& name, CString& text) const { return m_mapBatch.Lookup(name, text); }
  void SetUDPNameMap(const std::map<unsigned short, CString>* map) { m_pUDPNameMap = map; }
  ToggleConstraints_e ToggleConstraints() const { return m_eToggleConstraints; }
  void SetToggleConstraints(ToggleConstraints_e c) { m_eToggleConstraints = c; }
  const CString& ToggleConstraintsText() const { return m_strToggleConstraintsText; }
  void SetToggleConstraintsText(const CString& text) { m_strToggleConstraintsText = text; }

  static constexpr int kOrderIndexSize = 1000;

 private:
  static bool m_bConflictsFound;

 private:
  // Pairs each creation among `creations` with a deletion or move among
  // `changes` of an object it refers to (FindConflicts); true when any.
  static bool PairCreationsWithChanges(const std::vector<CQNUpdate*>& creations,
                                       const std::vector<CQNUpdate*>& changes, bool changesFirst);
  // Removes the record from the list, unlinks and deletes it.
  void Discard(POSITION pos);
  // Puts the record at the head of the list outside key order; the key
  // runs and the hundreds index stay valid.
  void AddHead(CQNUpdate* record);

  // The positions of the first and last record of one key.
  struct KeyRun {
    POSITION first = nullptr;
    POSITION last = nullptr;
    int count = 0;
  };
  void SetRunEnd(const KeyRun& run);

  CQNClientUpdateScript* m_pClientUpdateScript = nullptr;
  CQNObject* m_pObject;
  CQNObject* m_pPreImage = nullptr;
  CQNObject* m_pPostImage = nullptr;
  CPtrList* m_pUpdates;
  POSITION m_aOrderIndex[kOrderIndexSize] = {};
  DWORD m_nExecuteCount = 0;
  int m_bHistorical = 0;
  int m_bFacts = 0;
  LONG m_nLegacyScriptId = 0;
  int m_b2WayConflicts = 0;
  int m_bAbbreviateDisplay = 0;
  CString m_strTitle;
  CMapStringToString m_mapBatch;
  POSITION m_posCurrent = nullptr;
  const std::map<unsigned short, CString>* m_pUDPNameMap = nullptr;
  ToggleConstraints_e m_eToggleConstraints = kNoToggleConstraint;
  CString m_strToggleConstraintsText;
  // The runs of equal keys in key order: an insertion finds its place
  // among them instead of walking the records.
  std::map<WORD, KeyRun> m_runs;
  // Records put at the head outside key order (MoveDeletes): in no run.
  std::unordered_set<CQNUpdate*> m_outOfOrder;
  // Handles of the records a walk has marked visited since the marks were
  // last cleared, so that a walk without inspector clears only those.
  std::vector<DWORD> m_visited;
  friend class CQNUpdateMigrator;
};

class REPOOBJECTS_API CQNSingleScript : public CQNUpdateScript {
 public:
  using CQNUpdateScript::CQNUpdateScript;
  bool IsToBeDisplayed(CQNUpdate* record, int abbreviated) override;
};

class REPOOBJECTS_API CQNParallelScript : public CQNUpdateScript {
 public:
  using CQNUpdateScript::CQNUpdateScript;
  bool IsToBeDisplayed(CQNUpdate* record, int abbreviated) override;
};

class REPOOBJECTS_API CQN2WayMergeScript : public CQNParallelScript {
 public:
  using CQNParallelScript::CQNParallelScript;
  // Renames, ignores or links every paired post-image object by its
  // current merge option.
  void ApplyMergeOptions() override;
};

class REPOOBJECTS_API CQNSynchScript : public CQNUpdateScript {
 public:
  using CQNUpdateScript::CQNUpdateScript;
  bool IsRefreshSubjectAreas() override { return false; }
  bool IsAbbreviateDisplay() override { return false; }
};
