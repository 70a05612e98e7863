#pragma once
// Update records: one change of an update script each (create, delete,
// membership, property, physical property, profile assignment,
// permission), linked into a dependency graph (parents are carried out
// before their children) and paired with a converse record of another
// script. The script owns its records; a record owns its display line.
//
// Every record has a 32-bit handle of the layer's handle table (the cells
// of display lines and the flat functions hold handles, never addresses).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/ptr_list.h"
#include "repoobjects_export.h"
#include "repository/repocore/qn_object.h"

class CQNBaseObject;
class CQNUpdateDisplay;
class CQNUpdateMigrator;
class CQNUpdateScript;

// Operation of a record.
using TVRUPDATE = int;
inline constexpr TVRUPDATE kTvrUpdateNone = 0;
inline constexpr TVRUPDATE kTvrUpdateCreate = 1;
inline constexpr TVRUPDATE kTvrUpdateDelete = 2;
inline constexpr TVRUPDATE kTvrUpdateOther = 3;

// Status flags of a record.
inline constexpr WORD kUpdDecided = 0x0001;
inline constexpr WORD kUpdUserCancel = 0x0002;
inline constexpr WORD kUpdAutoCancel = 0x0004;
inline constexpr WORD kUpdRetained = 0x0008;
inline constexpr WORD kUpdSecurityCancel = 0x0010;
inline constexpr WORD kUpdKilled = 0x0020;
inline constexpr WORD kUpdInScript = 0x0040;
inline constexpr WORD kUpdInConflict = 0x0080;
inline constexpr WORD kUpdVisited = 0x0200;
inline constexpr WORD kUpdInDescent = 0x0400;
inline constexpr WORD kUpdCancelled = kUpdUserCancel | kUpdAutoCancel | kUpdSecurityCancel;

// A record as client programs see it.
class REPOOBJECTS_API QNOChangeRecordI {
 public:
  virtual bool IsCancelled() = 0;
  virtual bool IsConflicted() = 0;
  virtual IQNObject* Object() = 0;
  virtual int OperationType() = 0;
  virtual unsigned short PropertyId() = 0;
  virtual bool ReadOnly() = 0;
  virtual IQNObject* TargetObject() = 0;
  virtual ~QNOChangeRecordI();
};

class REPOOBJECTS_API CQNUpdate : public QNOChangeRecordI {
 public:
  explicit CQNUpdate(CQNObject* object);
  CQNUpdate(const CQNUpdate&) = delete;
  CQNUpdate& operator=(const CQNUpdate&) = delete;

  // --- The client interface ---
  bool IsCancelled() override { return (m_wStatus & kUpdCancelled) != 0; }
  bool IsConflicted() override { return (m_wStatus & kUpdInConflict) != 0; }
  IQNObject* Object() override { return m_pObject; }
  int OperationType() override { return GetOperation(); }
  unsigned short PropertyId() override { return static_cast<unsigned short>(GetPropertyId()); }
  bool ReadOnly() override { return false; }
  IQNObject* TargetObject() override { return nullptr; }
  // Deletes the display line; the handle is retired.
  ~CQNUpdate() override;

  // --- Cancelling (update_toggles.cpp) ---
  virtual void SecurityCancel();

 protected:
  virtual bool UserToggle(bool cancel);

 public:
  // --- Execution ---
  virtual TVRRC ServerExecute() { return 0; }
  virtual TVRRC WindowExecute(HWND, int) { return 0; }
  virtual TVRRC InverseExecute() { return 0; }

  // --- Conflicts ---
  virtual TVRCOMP ConflictsWith(CQNUpdate* other);
  virtual TVRCOMP CompareOperation(CQNUpdate* other);

  virtual void AutoCancel();
  virtual int CanBeCancelled();

  virtual int IsUndo(CQNUpdateScript* script);
  // The reverse record, made without a script (the caller owns it).
  virtual CQNUpdate* AllocateConverse() { return nullptr; }

  virtual TVRUPDATE GetOperation() { return kTvrUpdateNone; }
  virtual void GetPropertyName(CString& name) { name.clear(); }
  virtual void GetOldValue(CString& value) { value.clear(); }
  virtual void GetNewValue(CString& value) { value.clear(); }
  // The converse record's new value.
  virtual void GetOrigValue(CString& value);
  virtual int ModifyValue(const char*) { return 0; }

  virtual unsigned short GetUpdateClass() { return 0; }
  virtual int IsLocalUpdate() { return 0; }
  virtual int IsInternal() { return 0; }
  // A change of a property the client program keeps up itself on every
  // save (a diagram's revision, the current-diagram mark...): the review
  // shows it as one line and the changes it is linked to beside it, not
  // under it. The links themselves stay.
  virtual bool IsBookkeeping() { return false; }
  virtual CQNObject* Get2ndObject() { return nullptr; }
  virtual CQNObject* GetTo() { return nullptr; }
  virtual unsigned GetPropertyId() { return 0; }

  virtual int CancelCausesParentCancel(CQNUpdate* parent);
  virtual int HasPermission();
  virtual int CheckDependentObjects();
  virtual int CheckForDuplicateName();
  // Adds the record's rows to the popup table (made on first use); 0 when
  // it added none (update_describe.cpp).
  virtual int GetPopupInfo(HRTM& table) {
    (void)table;
    return 0;
  }
  virtual bool WillAHackOverrideTheCancel() { return false; }

  // --- Fields and links ---
  CQNUpdateScript* GetScript() const { return m_pScript; }
  void LinkScript(CQNUpdateScript* script) { m_pScript = script; }
  CQNObject* GetFrom() const { return m_pObject; }
  CQNObject* GetObjectA() const { return m_pObject; }
  CQNUpdateDisplay* GetDisplay() const { return m_pDisplay; }
  void SetDisplay(CQNUpdateDisplay* display) { m_pDisplay = display; }
  WORD GetOrder() const { return m_nOrder; }
  CQNUpdate* GetConverse() const { return m_pConverse; }
  // Pairs the two records (null: this record loses its partner, which
  // forgets this one too).
  void SetConverse(CQNUpdate* converse);
  CQNUpdate* GetNextInObjectUpdateChain() const { return m_pNextInObjectChain; }
  void SetNextInObjectUpdateChain(CQNUpdate* next) { m_pNextInObjectChain = next; }
  int GetParentCount() const { return static_cast<int>(m_aParents.size()); }
  int GetChildCount() const { return static_cast<int>(m_aChildren.size()); }
  CQNUpdate* GetParent(int i) const;
  CQNUpdate* GetChild(int i) const;
  const std::vector<CQNUpdate*>& Parents() const { return m_aParents; }
  const std::vector<CQNUpdate*>& Children() const { return m_aChildren; }
  bool IsTopLevel() const { return m_aParents.empty(); }
  bool IsFact() const;
  bool IsCreate();
  bool IsDelete();
  // The current repository's name of the update class (null: unknown).
  const char* GetOperationName();
  DWORD GetHandle() const { return m_nHandle; }
  // The live record of a handle, or null.
  static CQNUpdate* FromHandle(DWORD handle);

  // --- Status flags ---
  WORD GetStatus() const { return m_wStatus; }
  void SetStatusBits(WORD bits) { m_wStatus |= bits; }
  void ClearStatusBits(WORD bits) { m_wStatus &= static_cast<WORD>(~bits); }
  bool IsCancelledByUser() const { return (m_wStatus & kUpdUserCancel) != 0; }
  bool IsCancelledBySecurity() const { return (m_wStatus & kUpdSecurityCancel) != 0; }
  bool IsRetained() const { return (m_wStatus & kUpdRetained) != 0; }
  bool UserCanToggle() const { return !IsCancelledBySecurity(); }
  void Kill() { m_wStatus |= kUpdKilled; }
  bool IsKilled() const { return (m_wStatus & kUpdKilled) != 0; }
  void SetInScript() { m_wStatus |= kUpdInScript; }
  void ClearInScript() { ClearStatusBits(kUpdInScript); }
  bool IsInScript() const { return (m_wStatus & kUpdInScript) != 0; }
  void SetInConflict() { m_wStatus |= kUpdInConflict; }
  bool IsInConflict() const { return (m_wStatus & kUpdInConflict) != 0; }
  bool IsVisited() const { return (m_wStatus & kUpdVisited) != 0; }

  // --- Cancelling (update_toggles.cpp) ---
  bool IsBlockedBySecurity() const;
  // True when the record was cancelled (retained) already.
  bool UserCancel();
  bool UserRetain();
  // Sets the bits on the record and every record below it (a migrator of
  // the factory when none is given).
  void CancelWithChildren(CQNUpdateMigrator* migrator, WORD bits);
  void PushChangesToParentAndRecur(WORD bits);
  int AreAllParentsFlagged(WORD mask) const;
  int AreAllChildrenFlagged(WORD mask) const;

  // The record leaves the graph and its pair; its parents stay parents of
  // its children. Its own arrays are left as they are.
  void Unlink();

 protected:
  // The kind's rule of whether a user decision also goes to the parents
  // (the walk of ExecuteUserToggle asks every record it reaches).
  virtual bool ToggleIncludesParents(bool cancel);
  // The kind's rule of whether a security cancel goes to the parents.
  virtual bool SecurityIncludesParents() { return false; }
  // The decision for this record and everything it reaches, walked with a
  // stack of its own (chains of any length); always true.
  bool ExecuteUserToggle(bool cancel, bool includeParents);
  void ExecuteSecurityToggle(bool includeParents);
  // Whether an automatic cancel may hit this record alone (no parent rule).
  int BaseCanBeCancelled();
  void SetOrder(int key) { m_nOrder = static_cast<WORD>(key); }
  void SetObject(CQNObject* object) { m_pObject = object; }

 private:
  friend class CQNUpdateScript;
  friend class CQNUpdateMigrator;
  // One record's part of a user decision; false when it had it already.
  bool ApplyUserDecision(bool cancel);

  mutable int m_nSecurityState = 0;
  WORD m_wStatus = 0;
  CQNUpdateScript* m_pScript = nullptr;
  CQNObject* m_pObject = nullptr;
  CQNUpdateDisplay* m_pDisplay = nullptr;
  POSITION m_posRunEnd = nullptr;
  WORD m_nOrder = 0;
  std::vector<CQNUpdate*> m_aParents;
  std::vector<CQNUpdate*> m_aChildren;
  CQNUpdate* m_pConverse = nullptr;
  CQNUpdate* m_pNextInObjectChain = nullptr;
  DWORD m_nHandle = 0;
};

class REPOOBJECTS_API CQNDoCreate : public CQNUpdate {
 public:
  explicit CQNDoCreate(CQNObject* object);
  TVRRC ServerExecute() override;
  TVRCOMP ConflictsWith(CQNUpdate* other) override;
  int IsUndo(CQNUpdateScript* script) override;
  CQNUpdate* AllocateConverse() override;
  TVRUPDATE GetOperation() override { return kTvrUpdateCreate; }
  unsigned short GetUpdateClass() override;
  int IsInternal() override;
  int GetPopupInfo(HRTM& table) override;
  // Kept without permission when the container's own create record is a
  // parent and is not cancelled.
  bool WillAHackOverrideTheCancel() override;

 protected:
  bool ToggleIncludesParents(bool cancel) override { return !cancel; }
};

class REPOOBJECTS_API CQNDBMSDoCreate : public CQNDoCreate {
 public:
  using CQNDoCreate::CQNDoCreate;
  TVRRC WindowExecute(HWND window, int flag) override;
};

class REPOOBJECTS_API CQNDoDelete : public CQNUpdate {
 public:
  explicit CQNDoDelete(CQNObject* object);
  TVRRC ServerExecute() override;
  TVRRC WindowExecute(HWND window, int flag) override;
  int IsUndo(CQNUpdateScript* script) override;
  CQNUpdate* AllocateConverse() override;
  TVRUPDATE GetOperation() override { return kTvrUpdateDelete; }
  unsigned short GetUpdateClass() override;
  int IsInternal() override;
  void SecurityCancel() override { ExecuteSecurityToggle(true); }
  // False while a parent cannot be cancelled (walked without recursion).
  int CanBeCancelled() override;
  int GetPopupInfo(HRTM& table) override;

 protected:
  bool ToggleIncludesParents(bool cancel) override { return cancel; }
  bool SecurityIncludesParents() override { return true; }
};

class REPOOBJECTS_API CQNDBMSDoDelete : public CQNDoDelete {
 public:
  using CQNDoDelete::CQNDoDelete;
  TVRRC WindowExecute(HWND window, int flag) override;
};

class REPOOBJECTS_API CQNMemberUpdate : public CQNUpdate {
 public:
  CQNMemberUpdate(CQNBaseObject* container, CQNBaseObject* member);
  CQNBaseObject* GetMember() const { return m_pMember; }
  CQNObject* Get2ndObject() override;
  TVRCOMP CompareOperation(CQNUpdate* other) override;

 protected:
  CQNBaseObject* Container() const;
  CQNBaseObject* m_pMember;
};

class REPOOBJECTS_API CQNDoAddMember : public CQNMemberUpdate {
 public:
  CQNDoAddMember(CQNBaseObject* container, CQNBaseObject* member);
  TVRRC ServerExecute() override;
  TVRRC WindowExecute(HWND window, int flag) override;
  TVRCOMP ConflictsWith(CQNUpdate* other) override;
  int IsUndo(CQNUpdateScript* script) override;
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  unsigned short GetUpdateClass() override;
  int GetPopupInfo(HRTM& table) override;
};

class REPOOBJECTS_API CQNDoRemoveMember : public CQNMemberUpdate {
 public:
  CQNDoRemoveMember(CQNBaseObject* container, CQNBaseObject* member);
  TVRRC ServerExecute() override;
  TVRRC WindowExecute(HWND window, int flag) override;
  TVRCOMP ConflictsWith(CQNUpdate* other) override;
  int IsUndo(CQNUpdateScript* script) override;
  CQNUpdate* AllocateConverse() override;
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  unsigned short GetUpdateClass() override;
  int GetPopupInfo(HRTM& table) override;
};

class REPOOBJECTS_API CQNDoSetProperty : public CQNUpdate {
 public:
  // The name is copied (at most 128 characters).
  CQNDoSetProperty(CQNObject* object, CQNObject* to, const char* propertyName);
  TVRRC ServerExecute() override;
  TVRRC WindowExecute(HWND window, int flag) override;
  // Resets the image's name to the object's (the property is not read).
  TVRRC InverseExecute() override;
  TVRCOMP CompareOperation(CQNUpdate* other) override;
  int IsUndo(CQNUpdateScript* script) override;
  CQNUpdate* AllocateConverse() override;
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  void GetPropertyName(CString& name) override { name = m_strPropertyName; }
  int ModifyValue(const char* text) override;
  unsigned short GetUpdateClass() override;
  int IsLocalUpdate() override;
  // Exactly "Print Info".
  int IsInternal() override { return m_strPropertyName == "Print Info"; }
  CQNObject* Get2ndObject() override { return m_pTo; }
  CQNObject* GetTo() override { return m_pTo; }
  unsigned GetPropertyId() override { return m_nPropertyId; }
  int GetPopupInfo(HRTM& table) override;

 private:
  CQNObject* m_pTo;
  unsigned short m_nPropertyId = 0;
  CString m_strPropertyName;
};

class REPOOBJECTS_API CQNDoSetPhysicalProp : public CQNUpdate {
 public:
  CQNDoSetPhysicalProp(CQNObject* object, CQNObject* to, unsigned propertyId, int clearArg = -1,
                       int setArg = -1);
  bool ReadOnly() override { return m_bReadOnly; }
  IQNObject* TargetObject() override { return GetTo(); }
  TVRRC ServerExecute() override;
  TVRRC WindowExecute(HWND window, int flag) override;
  // Takes the change back out of the client side's object.
  TVRRC InverseExecute() override;
  TVRCOMP CompareOperation(CQNUpdate* other) override;
  int IsUndo(CQNUpdateScript* script) override;
  CQNUpdate* AllocateConverse() override;
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  // The repository's name of the property.
  void GetPropertyName(CString& name) override;
  void GetProperty(CString& name) { GetPropertyName(name); }
  unsigned short GetUpdateClass() override;
  int IsInternal() override;
  // The property's repository name is one the client registered as its
  // bookkeeping.
  bool IsBookkeeping() override;
  CQNObject* Get2ndObject() override { return m_pTo; }
  CQNObject* GetTo() override { return m_pTo; }
  unsigned GetPropertyId() override { return m_nPropId; }
  // The drawing-object rule: a relationship's property pulls in an entity's
  // or a subtype symbol's change.
  int CancelCausesParentCancel(CQNUpdate* parent) override;
  int GetPopupInfo(HRTM& table) override;
  // A value typed in the review into the to-object: only a property whose
  // value is one text; 1 when stored.
  int ModifyValue(const char* text) override;
  // Kept without permission when read-only, maintained by the client or
  // not a property of the object's class (see PhysPropMetadataHost).
  bool WillAHackOverrideTheCancel() override;
  void SetReadOnly(bool on) { m_bReadOnly = on; }
  int GetClearArg() const { return m_nClearArg; }
  int GetSetArg() const { return m_nSetArg; }

 protected:
  bool ToggleIncludesParents(bool cancel) override;

 private:
  CQNObject* m_pTo;
  unsigned m_nPropId;
  int m_nClearArg;
  int m_nSetArg;
  bool m_bReadOnly = false;
};

class REPOOBJECTS_API CQNDoSetProfileAssign : public CQNUpdate {
 public:
  CQNDoSetProfileAssign(CQNObject* object, CQNObject* target, DWORD user, DWORD profile);
  TVRRC ServerExecute() override;
  int IsUndo(CQNUpdateScript*) override { return 0; }
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  unsigned short GetUpdateClass() override;
  CQNObject* Get2ndObject() override { return m_pTarget; }
  int GetPopupInfo(HRTM& table) override;
  DWORD GetUser() const { return m_hUser; }
  DWORD GetProfile() const { return m_hProfile; }
  CQNObject* GetTarget() const { return m_pTarget; }

 private:
  CQNObject* m_pTarget;
  DWORD m_hUser;
  DWORD m_hProfile;
};

class REPOOBJECTS_API CQNDoSetPermission : public CQNUpdate {
 public:
  // The permission name is copied: callers pass cells of tables they free.
  CQNDoSetPermission(CQNObject* object, CQNObject* target, const char* permission, int granted);
  TVRRC ServerExecute() override;
  int IsUndo(CQNUpdateScript*) override { return 0; }
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  void GetPropertyName(CString& name) override { name = m_strPermission; }
  unsigned short GetUpdateClass() override;
  CQNObject* Get2ndObject() override { return m_pTarget; }
  int GetPopupInfo(HRTM& table) override;
  const char* GetPermission() const { return m_strPermission.c_str(); }
  int GetGranted() const { return m_bGranted; }
  CQNObject* GetTarget() const { return m_pTarget; }

 private:
  CQNObject* m_pTarget;
  CString m_strPermission;
  int m_bGranted;
};

// --- Dependency walks ---

// Direction of a walk.
using TVR_MIGRATION_SENSE = int;
inline constexpr TVR_MIGRATION_SENSE kMigrateToChildren = 1;
inline constexpr TVR_MIGRATION_SENSE kMigrateToParents = 2;

class REPOOBJECTS_API CQNUpdateInspector {
 public:
  // Called for every record of the script when a walk starts.
  virtual void OnWalkRecord(CQNUpdate*) {}
  // Called for the start record.
  virtual void OnStart(CQNUpdate*) {}
  // Non-zero: the record may be queued.
  virtual int Accept(CQNUpdate* record) = 0;
  virtual ~CQNUpdateInspector();
};

// Makes a downward walk return a record only after all its parents inside
// the start record's subtree.
class REPOOBJECTS_API CQNDescentUpdateToggleInspector : public CQNUpdateInspector {
 public:
  void OnWalkRecord(CQNUpdate* record) override;
  void OnStart(CQNUpdate* start) override;
  int Accept(CQNUpdate* record) override;
};

// Walks the graph breadth first from one record, down to what depends on
// it or up to what it depends on. A record is marked visited when it leaves
// the queue, so one reached from two queued records is returned twice.
class REPOOBJECTS_API CQNUpdateMigrator {
 public:
  CQNUpdateMigrator() = default;
  CQNUpdateMigrator(const CQNUpdateMigrator&) = delete;
  CQNUpdateMigrator& operator=(const CQNUpdateMigrator&) = delete;
  virtual ~CQNUpdateMigrator();

  void StartAt(CQNUpdate* start, TVR_MIGRATION_SENSE sense, CQNUpdateInspector* inspector);
  // Null at the end; on a migrator never started, message 21499.
  CQNUpdate* GetNext();

 private:
  TVR_MIGRATION_SENSE m_eSense = 0;
  CPtrList m_queue{10};
  CQNUpdateInspector* m_pInspector = nullptr;
};

namespace pm::repomodels {

// A migrator of the installed class factory, or a plain one when the
// factory makes none; the caller deletes it.
REPOOBJECTS_API CQNUpdateMigrator* NewMigrator();

// Whether a differs from b in what a pair's comparison reads: the name, the
// physical properties (compared by the given call), the text properties and
// the profile assignments; 1 when b is null. CQNObject::IsModified passes
// the comparison of property handles; object kinds that read their values
// more directly pass their own, and may pass a comparison of the names
// that answers as comparing the two GetName texts would (null: that one).
REPOOBJECTS_API int IsModifiedBy(CQNObject* a, CQNObject* b,
                                 TVRCOMP (*compareProperties)(CQNObject* a, CQNObject* b),
                                 bool (*sameNames)(CQNObject* a, CQNObject* b) = nullptr);

// Whether the client's property record only sets the value its partner,
// the other side's record of the same property (the script's converse),
// started from: it puts back what the other side changed.
REPOOBJECTS_API bool PutsBackItsValue(CQNUpdate* r, CQNUpdateScript* other);

}  // namespace pm::repomodels

namespace pm::repomodels {

// Tests: the update side's process state back to its start (no current
// record or display list, no emitters, an empty semantic registry, the
// calls of later parts uninstalled, describing mode's hand-over installed).
REPOOBJECTS_API void ResetUpdateState();

}  // namespace pm::repomodels

namespace pm::repomodels {

// What the permission check of a physical-property record asks of the
// repository's metadata.
class REPOOBJECTS_API PhysPropMetadataHost {
 public:
  virtual ~PhysPropMetadataHost() = default;
  // The flag of the client property row of (class, property, client id);
  // none when there is no row.
  virtual std::optional<int> clientPropertyFlag(unsigned short classId, unsigned propertyId,
                                                int clientId) = 0;
  // Whether the property-class map lists the class for the property.
  virtual bool classListed(unsigned propertyId, unsigned short classId) = 0;
};

// The current repository's metadata (QNOQuillon::Metadata): its
// client-maintained associations (a row flagged 1 for each) and its bypass
// set; without a repository no row and nothing listed.
class REPOOBJECTS_API BuiltPhysPropMetadata : public PhysPropMetadataHost {
 public:
  std::optional<int> clientPropertyFlag(unsigned short classId, unsigned propertyId,
                                        int clientId) override;
  bool classListed(unsigned propertyId, unsigned short classId) override;
};

// The host is not owned; null puts BuiltPhysPropMetadata back. Answers the
// host set before (null when it was BuiltPhysPropMetadata).
REPOOBJECTS_API PhysPropMetadataHost* SetPhysPropMetadataHost(PhysPropMetadataHost* host);

}  // namespace pm::repomodels

namespace pm::repomodels {
// The names of the properties a client program keeps up itself on every
// save (replaces the names registered before).
REPOOBJECTS_API void SetBookkeepingProperties(std::vector<std::string> names);
REPOOBJECTS_API bool IsBookkeepingProperty(const char* name);
}  // namespace pm::repomodels
