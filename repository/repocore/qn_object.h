#pragma once
// CQNObject: the in-memory record of one repository object of any class,
// with its identity, its place in a containment chain, use counts, flags,
// version, image pairing and the layer's static state. Client layers derive
// from it; almost every operation is virtual so that they can replace it.
//
// Objects are held across the flat function set and by client programs
// through 32-bit handles from the layer's handle table (handle_table.h):
// GetHandle answers the object's handle, Deref turns a handle back into the
// object without ever reading memory behind an unknown or retired handle.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_types.h"

class CQNClassFactory;
class CQNFactoryContext;
class CQNIterator;
class CQNMasterInfo;
class CQNPhysicalProperty;
class CQNPhysPropIter;
class CQNProperty;
class CPtrList;
class CQNRepository;
class CQNServerProc;
class CQNUpdate;
class CQNUpdateDisplay;
class CQNUpdateScript;
class CPtrList;
struct OBJECT_OPEN_WORKAREA;

// The keyword resolver and progress report of a query execution: (repository
// handle, keyword with its "%", buffer, buffer size) answers nonzero after
// writing the keyword's text, 0 to cancel; as a progress report it is called
// with (0, null, null, rows fetched so far), where 0 cancels the retrieval.
using QNQueryCallback = int (*)(DWORD, const char*, char*, int);

// Validity marks of an object record.
inline constexpr SHORT kQNObjectValid = 2748;      // 0x0ABC
inline constexpr SHORT kQNObjectDestroyed = 2987;  // 0x0BAB

// Copy flags: 0x1 list members in list order, 0x4 no contents.
inline constexpr DWORD kQNCopyListOrder = 0x1;
inline constexpr DWORD kQNCopyNoContents = 0x4;

// Object flags.
inline constexpr WORD kQNFlagOpen = 0x0001;
inline constexpr WORD kQNFlagBeingDestroyed = 0x0002;
inline constexpr WORD kQNFlagSkipped = 0x0004;
inline constexpr WORD kQNFlagHasProfile = 0x0080;
inline constexpr WORD kQNFlagInScript = 0x0100;
inline constexpr WORD kQNFlagPermissionClass = 0x0200;
inline constexpr WORD kQNFlagIncomplete = 0x0400;
inline constexpr WORD kQNFlagServerCreateInProgress = 0x0800;
inline constexpr WORD kQNFlagFastCreate = 0x1000;

// The object interface that client programs see.
class REPOOBJECTS_API IQNObject {
 public:
  // A property value: kind 2 is a text (in `text`); other kinds carry a
  // 32-bit value word.
  struct Value {
    DWORD value = 0;
    const char* text = nullptr;
    DWORD kind = 0;
  };

  virtual ~IQNObject() = default;
  virtual SHORT Class() = 0;
  virtual std::string ClassName() = 0;
  virtual IQNObject* Context() = 0;
  virtual int HasProperty(unsigned short propertyId) = 0;
  virtual DWORD Id() = 0;
  virtual int IsCategoryMember() = 0;
  virtual std::string Name() = 0;
  virtual const BYTE* OriginId() = 0;
  virtual IQNObject* ParentForProperty(int which) = 0;
  virtual int PropertyIsCategoryMember(unsigned short propertyId) = 0;
  virtual void SetScalarProperty(unsigned short propertyId, Value& value) = 0;
};

class REPOOBJECTS_API CQNObject : public IQNObject {
 public:
  using DisplayStatusProc = void (*)(const char* text);

  CQNObject(unsigned short classId, const char* name, CQNObject* context, DWORD id);
  // Copies every field of the record; the copy gets a handle of its own and
  // is on no chain (it counts as a new object).
  CQNObject(const CQNObject& other);
  CQNObject& operator=(const CQNObject& other);

  // --- The object interface ---
  SHORT Class() override { return m_nClass; }
  std::string ClassName() override;
  IQNObject* Context() override { return m_pContext; }
  DWORD Id() override { return m_nId; }
  int IsCategoryMember() override { return 0; }
  std::string Name() override;
  const BYTE* OriginId() override { return m_OriginId; }
  IQNObject* ParentForProperty(int) override { return nullptr; }
  int PropertyIsCategoryMember(unsigned short) override { return 0; }
  // A text value is set as physical property (id, text, index 0, no
  // append); other kinds change nothing.
  void SetScalarProperty(unsigned short propertyId, Value& value) override;

  // --- Life cycle ---
  virtual void CheckContextChain();
  ~CQNObject() override;
  virtual void Clear();
  virtual TVRRC PostAllocate() { return 0; }
  // Another object through the current repository's Allocate (no hint);
  // null on any failure (already reported).
  virtual CQNObject* AllocateSimilar(unsigned short classId, unsigned short subClassId,
                                     const char* name, CQNObject* context, DWORD id, DWORD* pointer,
                                     int editFlag);
  // The same with an allocation hint handed to the repository's Allocate.
  CQNObject* AllocateSimilarWithHint(unsigned short classId, unsigned short subClassId,
                                     const char* name, CQNObject* context, DWORD id, DWORD* pointer,
                                     int editFlag, void* hint);
  // ServerOpen, then (unless flag 0x4) the physical properties are loaded.
  virtual TVRRC Open(WORD flags);
  // The physical properties through QueryPhysicalProps on a zeroed work
  // area of this object and the map (repository/repomodels/object_open.cpp).
  TVRRC LoadPhysicalProps(std::map<DWORD, CQNObject*>* objectMap, int unused);
  // The property query pair chosen by the work area's mode flag.
  virtual TVRRC QueryPhysicalProps(OBJECT_OPEN_WORKAREA* area);
  virtual TVRRC QueryPhysicalProps(OBJECT_OPEN_WORKAREA* area, const char* objectQuery,
                                   const char* memberQuery);
  // The object of the id as the running retrieval knows it: the work
  // area's resolver, else its map, else the object's repository; null.
  CQNObject* ResolveReference(DWORD id, OBJECT_OPEN_WORKAREA* area);
  // Closes the contents first (a failing member leaves this object open),
  // then the object on the server, takes the contents off their chains and
  // marks the object closed.
  virtual TVRRC Close(WORD flags);
  virtual void ClearProperties();
  // Asks the server to increment the object's version
  // ("qn_PU_IncrementVersion" with the session id, the object id and 0).
  virtual TVRRC IncrementVersion(CQNObject* object);
  virtual void DontSkip() { m_nObjectFlags &= ~kQNFlagSkipped; }
  virtual TVRRC Add(CQNObject* object);
  virtual TVRRC Remove(CQNObject* object);
  virtual TVRRC Disconnect() { return kTvrNotSupported; }
  virtual unsigned Use();
  virtual unsigned Drop();

  // --- References (kept by the context) ---
  virtual void SetReferenceBy(CQNObject* by);
  virtual void DropReferenceBy(CQNObject* by);
  virtual int GetReferenceCount(CQNObject* object);
  virtual int GetReferenceCount();
  virtual void SetReference(CQNObject* referenced, CQNObject* by);
  virtual void DropReference(CQNObject* referenced, CQNObject* by);
  virtual void DropReferencesBy(CQNObject* by);
  virtual void DropReferencesTo(CQNObject* to);
  // Whether the object lies in the subject area: the subject area holds it
  // as a member, or its context lies in it (the repository at the top
  // answers 0). 0 for an object that is no subject area.
  virtual int IsInSubjectArea(CQNObject* subjectArea);
  virtual void* GetContentsClassList() { return nullptr; }
  virtual int ApiSemanticDrop() { return 0; }
  virtual void Unchain();
  virtual TVRCOMP CompareIdentity(CQNFactoryContext* context);
  virtual TVRCOMP PostCompareVerify(CQNObject*, TVRCOMP verdict) { return verdict; }
  // Whether the object's identity comparison against another can only say
  // Same when the two share a nonzero id, share an origin id or either
  // lacks one (CQNObject::CompareIdentity decides on these first and any
  // later rule only narrows it). The update-script build finds pairing
  // candidates through an index on these keys; an object whose identity
  // another rule may decide first answers false and is tried against all.
  virtual bool IdentityFollowsKeys() { return true; }
  virtual int ComparePhysicalIdentity(CQNObject*) { return 1; }
  virtual int IsModified() { return m_nCompState == kTvrCompChanged; }
  virtual TVRRC GetDiagnoseRc() { return 0; }
  virtual void SetDiagnoseRc(TVRRC) {}
  virtual int IsLocalProperty(unsigned short) { return 0; }
  virtual void SetName(const char* name) = 0;
  virtual void SetId(DWORD id) { m_nId = id; }
  virtual void PrepareForDiff() { SetImage(nullptr); }

  // --- Images, twins, parents, context chains ---
  virtual void SetImage(CQNObject* image);
  virtual CQNObject* Clone() { return nullptr; }
  virtual CQNObject* Clone1() { return nullptr; }
  virtual void Clone2() {}
  virtual int IsClientObjectAttached() = 0;
  virtual void DestroyClientObject() = 0;
  virtual int ICanLinkTwin(CQNObject*) { return 1; }
  virtual void SetTwin(CQNObject*) {}
  virtual CQNObject* GetTwin() { return nullptr; }
  virtual TVRRC SetChild(CQNObject*) { return kTvrNotSupported; }
  // Takes the parent's name; the contents with a parent id take it as
  // their object id.
  virtual void MakeParent(CQNObject* parent);
  virtual void SetParent(DWORD parentId, WORD relationId);
  virtual int GetModelParentCount() { return 0; }
  virtual CQNObject* GetModelParent(int) { return nullptr; }
  // The address of the head of the chain that holds members of the class
  // in this object, or null when it holds none.
  virtual CQNObject** GetContextChainAnchor(SHORT classId);
  virtual void DropFromContextChain();
  virtual void ClearReferences();
  virtual int IsInternal() { return 0; }
  virtual int IsInternalProp(unsigned short) { return 0; }

  // --- Physical properties (the handler classes give the bodies) ---
  virtual TVRRC SetPhysicalProp(unsigned propertyId, CQNObject* value, int valueIndex, int append,
                                int noReference) = 0;
  virtual TVRRC SetPhysicalProp(unsigned propertyId, const char* value, int valueIndex,
                                int append) = 0;
  virtual TVRRC SetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int append) = 0;
  virtual int GetPhysicalPropCount() = 0;
  virtual CQNPhysicalProperty* FindProperty(const char* name) = 0;
  virtual CQNPhysicalProperty* FindProperty(unsigned propertyId) = 0;
  virtual CQNPhysPropIter* GetPropertyIterator() = 0;
  virtual void ClearPhysicalProps() = 0;
  virtual TVRRC ClearPhysicalProp(unsigned) { return 0; }
  // The handle of the object of that id in the object's library, or 0.
  virtual DWORD ReferenceObjFromId(DWORD id);
  virtual void* CreateIncrementalUpdateInterface() { return nullptr; }
  virtual TVRRC PrepareApiScript() { return 0; }
  virtual TVRRC RollbackApiScript() { return 0; }
  virtual int BookApiObjectModification() { return 1; }

  // --- Permissions, evaluation and server work ---
  virtual int CopyPermissionsOnUpdate() { return 1; }
  // Reloads the permission state from the server (object_permissions.cpp).
  virtual TVRRC LoadPermissions();
  // Whether the connected user may perform the action on this object.
  virtual int HasPermission(unsigned short action, CQNUpdate* update);
  // Whether this object's permissions (or its nearest ancestor's with any)
  // allow the action on objects of the target's class.
  virtual int HasPermission(CQNObject* target, unsigned short action, CQNUpdate* update);
  // The object whose permissions govern this one (null: none).
  virtual CQNObject* GetPermissionContext();
  virtual TVRRC CheckDependentObjects() { return 0; }
  virtual TVRRC CheckForDuplicateName() { return 0; }
  virtual TVRRC HandleMissingObject() { return kTvrObjectNotFound; }
  virtual CQNIterator* GetIterator(unsigned short, long) { return nullptr; }
  // Writes the text of a query parameter and answers 1 when this object
  // supplies it; else 0 with the text untouched (query_params.cpp).
  virtual int Eval(int parameter, CString& text, unsigned long argument);
  virtual TVRRC ServerCreate(int flags);
  virtual TVRRC ServerCreate();
  virtual int BeginServerCreate() { return 1; }
  virtual TVRRC ServerBatchCreate() { return 0; }
  virtual TVRRC ServerBatchCreateProc() { return 0; }
  virtual TVRRC ServerBatchCreateString() { return 0; }
  virtual void EndServerCreate() {}
  virtual TVRRC ServerDelete();
  virtual int IsArchive() { return 0; }
  virtual TVRRC ServerSetProperty(const char* propertyName);
  virtual TVRRC ServerSetPhysicalProp(unsigned propertyId, unsigned flags);
  virtual TVRRC ServerClearPhysicalProp(unsigned propertyId);
  virtual TVRRC ValidateServerOperation() { return 0; }
  virtual DWORD GetMaxStringArg() { return m_nMaxStringArg; }
  virtual const char* GetName() = 0;

  // --- Names, sub-objects, sizes, classes ---
  virtual DWORD GetReferenceId(CQNObject* other) { return other != nullptr ? other->m_nId : 0; }
  virtual void SetSubObjectId(DWORD) {}
  virtual DWORD GetSubObjectId(int) { return 0; }
  virtual DWORD GetSubObjectId() { return 0; }
  virtual int IsSingleSubModel() { return 0; }
  virtual int IsMultipleSubModel() { return 0; }
  virtual int IsSubModel() { return 0; }
  virtual void* GetSubmodelList() { return nullptr; }
  virtual int GetSubmodelCount() { return 0; }
  // True without an image, or when the object differs from its image.
  virtual int ShouldBeArchived();
  virtual int GetSize() { return 0; }
  virtual CQNObject* GetAt(int) { return nullptr; }
  virtual SHORT GetPermissionClass() { return m_nClass; }
  // "Quillon" for class 1; else the catalogue's name of the class, "" without
  // a current repository.
  virtual const char* GetClassName();
  virtual SHORT GetSubclassId() { return 0; }
  virtual int IsOwned() { return 0; }
  virtual int IsAutoDelete() { return 0; }
  virtual int IsOpen() { return (m_nObjectFlags & kQNFlagOpen) != 0; }
  virtual int IsServerObject() { return 1; }
  // Without an iterator the object is empty; else when it yields nothing.
  virtual int IsEmpty();
  virtual int IsOmitted() { return 0; }
  virtual int IsPhysical() { return 0; }
  virtual int IsBuiltin() { return 0; }
  virtual int GetCreateOrder() { return 1; }
  virtual int GetRows() { return 1; }
  virtual int IsIncompleteForCreate() { return 0; }
  virtual void SetIncomplete(CQNObject*) {}
  virtual int GetCurrentMergeOption() { return 0; }
  // The action text of a record into the buffer (update_describe.cpp);
  // 0 in the base.
  virtual int DescribeAction(CQNUpdate*, char*, int) { return 0; }
  virtual int ModifyUpdateProperty(CQNUpdate*, RtmValue) { return 0; }
  virtual void* GetTextPropHandler() { return nullptr; }
  virtual int GetFeatureCount() { return 0; }
  virtual void* GetClientHandle() { return nullptr; }
  virtual void SetClientHandle(void*) {}
  virtual void ResetClientHandles() {}

  // --- Identity and state (non-virtual) ---
  SHORT GetClass() const { return m_nClass; }
  void SetClass(SHORT classId);
  bool IsInternalClass() const { return m_nClass < 0; }
  static bool IsInternalClass(SHORT classId) { return classId < 0; }
  DWORD GetId() const { return m_nId; }
  DWORD GetMasterId() const { return m_nMasterId; }
  void SetMasterId(DWORD id) { m_nMasterId = id; }
  unsigned GetUseCount() const { return m_nUseCount; }
  void SetParentId(DWORD id) { m_nParentId = id; }
  DWORD GetParentId() const { return m_nParentId; }
  WORD GetParentRelId() const { return m_nParentRelId; }
  WORD GetOpenFlags() const { return m_nOpenFlags; }
  WORD GetAccessMode() const { return m_nAccessMode; }
  void SetAccessMode(WORD mode) { m_nAccessMode = mode; }
  DWORD GetVersion() const { return m_nVersion; }
  void SetVersion(DWORD version) { m_nVersion = version; }
  bool IsOnServer() const { return m_nVersion != 0; }
  TVRCOMP GetCompState() const { return m_nCompState; }
  void SetCompState(TVRCOMP state) { m_nCompState = state; }
  void SetApiModified() { m_nCompState = 5; }
  bool IsApiModified() const { return m_nCompState == 5; }
  WORD GetObjectFlags() const { return m_nObjectFlags; }
  void SetObjectFlags(WORD flags) { m_nObjectFlags = flags; }
  bool IsBeingDestroyed() const { return (m_nObjectFlags & kQNFlagBeingDestroyed) != 0; }
  void Skip() { m_nObjectFlags |= kQNFlagSkipped; }
  bool IsSkipped() const { return (m_nObjectFlags & kQNFlagSkipped) != 0; }
  void SetHasProfile(int on) { SetFlag(kQNFlagHasProfile, on); }
  bool HasProfile() const { return (m_nObjectFlags & kQNFlagHasProfile) != 0; }
  void SetInScriptFlag(int on) { SetFlag(kQNFlagInScript, on); }
  bool IsInScript() const { return (m_nObjectFlags & kQNFlagInScript) != 0; }
  void SetIsPermissionClass(int on) { SetFlag(kQNFlagPermissionClass, on); }
  bool IsPermissionClass() const { return (m_nObjectFlags & kQNFlagPermissionClass) != 0; }
  void SetIncomplete(int on) { SetFlag(kQNFlagIncomplete, on); }
  bool IsIncomplete() const { return (m_nObjectFlags & kQNFlagIncomplete) != 0; }
  bool IsServerCreateInProgress() const {
    return (m_nObjectFlags & kQNFlagServerCreateInProgress) != 0;
  }
  bool IsFastCreate() const { return (m_nObjectFlags & kQNFlagFastCreate) != 0; }
  bool IsValid() const { return m_nValid == kQNObjectValid; }

  // Open flags and the use held for being open.
  TVRRC MarkOpen(WORD flags);
  TVRRC MarkClosed();
  // No object is locked in this layer.
  int IsLocked(const char*) { return 0; }
  // The session that holds the object's lock (the current repository's
  // answer for the object id; its text goes into the buffer); 0 for none.
  DWORD LockedBy(char* buffer);
  // Reads the version from the server ("qn_Object_GetVersion").
  TVRRC UpdateVersion();
  // 3 when both objects have the same physical properties, else 1.
  TVRCOMP ComparePhysicalProps(CQNObject* other);
  // Every object of the contents gets id 0.
  void ClearObjectIds();

  BYTE* GetOriginIdPtr() { return m_OriginId; }
  BYTE* SetOriginId(const BYTE* id);
  bool IsOriginIdNull() const;
  void OriginIdSetNul() { SetOriginId(nullptr); }
  bool IsOriginIdNul() const { return IsOriginIdNull(); }

  CQNObject* GetImage() const { return m_pImage; }
  CQNObject* GetUnmatchedImage() const { return m_pUnmatchedImage; }
  void SetUnmatchedImage(CQNObject* image) { m_pUnmatchedImage = image; }
  // The merge option applied to the object by a two-way merge (0: none).
  WORD GetAppliedMergeOption() const { return m_nAppliedMergeOption; }
  void SetAppliedMergeOption(WORD option) { m_nAppliedMergeOption = option; }
  // The head of the update chain; the image's when the object has none.
  CQNUpdate* GetFirstUpdate() const;
  CQNUpdate* GetLastUpdate() const { return m_pLastUpdate; }
  DWORD GetWord() const { return m_nWord; }
  void SetWord(DWORD word) { m_nWord = word; }

  HRTM GetProfileAssignments() const { return m_hProfileAssignments; }
  // Frees the present table (unless it is the one given) and keeps this.
  void SetProfileAssignments(HRTM table);

  // --- Profile assignments (profile_assignments.cpp): one row per user of
  // "ProfileId", "UserId" (null: deleted), "ProfileHandle", "UserHandle" ---
  static HRTM GetRtmProfileAssignments();
  // Sets the user's profile (profile 0 deletes the assignment); the row.
  HRTMROW SetProfileAssignment(DWORD userHandle, DWORD profileHandle);
  void SetProfileAssignment(HRTMROW& row, DWORD userHandle, DWORD profileHandle);
  static void SetProfileAssignment(HRTM& table, HRTMROW& row, DWORD userHandle,
                                   DWORD profileHandle);
  // The index of the user's row (same object id and login id), -1 when
  // none; its row through `row` (0 for none).
  int FindProfileAssignment(DWORD userHandle, HRTMROW* row);
  // The user's profile handle, 0 without an assignment.
  DWORD GetProfileAssignment(DWORD userHandle);
  // Whether the row holds an assignment; its handles go to the outputs.
  int GetProfileAssignment(HRTMROW row, DWORD& userHandle, DWORD& profileHandle);
  // Rows of the table, deleted ones included.
  int GetProfileAssignmentCount();
  // 3 when both assign the same profiles to the same users, else 2 (only
  // one of them with a table: 2).
  TVRCOMP CompareProfileAssignments(CQNObject* other);
  TVRCOMP CompareProfileAssignment(CQNObject* other, DWORD userHandle);
  // Finds the rows' profiles and users anew in the two contexts (by id, or
  // by name for objects not yet on the server); a row whose profile or
  // user is not found no longer holds an assignment.
  void ProfAssignmentUpdateHandles(CQNObject* profileContext, CQNObject* userContext);

  // --- Users and profiles on the server (server_users.cpp) ---
  // The object's assignments from the server ("Server Get Profile
  // Assignments").
  TVRRC RetrieveProfileAssignments();
  // Rows of the user get "UserHandle" 0 (rows are kept).
  void RemoveUserFromProfAssignments(DWORD userHandle);
  // The description ("Object Get Description"), its rows joined and cut
  // to the buffer; null when the query fails.
  char* ServerGetDescription(char* buffer, int size);
  static short ServerGetCompatibleClientVersion(const char* masterDatabase);
  // The client build of the master information as decimal text ("" for 0).
  static void ServerGetClientBuildNumber(const char* masterDatabase);
  HRTM GetPermissions() const { return m_hPermissions; }
  void SetPermissions(HRTM table) { m_hPermissions = table; }
  bool HasPermissions() const { return m_hPermissions != 0 || HasProfile(); }
  // The nearest object of the class on the context chain (0: own class).
  CQNObject* GetPermissionContext(unsigned short classId);
  // Granted flag in the own table of the target class and action (meta
  // actions included; the first matching row decides), 0 without a row.
  int GetPermission(unsigned short targetClass, unsigned short action);
  int GetPermission(const char* permissionTypeName);
  // Grants or revokes a permission type by name in the own table.
  void SetPermission(const char* permissionTypeName, int granted);
  void CopyPermissions(CQNObject* source);
  // A new empty "Permissions" table of the eight columns.
  static HRTM GetRtmPermissions();

  // --- Context chain and containment ---
  CQNObject* GetContext() const { return m_pContext; }
  CQNObject* GetContext(const char* className);
  CQNObject* GetContext(unsigned short classId);
  CQNObject* GetNextInContext() const { return m_pNextInContext; }
  void SetNextInContext(CQNObject* next) { m_pNextInContext = next; }
  int AddToContextChain(CQNObject* object);
  void SetContext(CQNObject* context);
  void SwitchContext(CQNObject* context);
  CQNObject* GetPrevInContext();
  CQNObject* GetContainer() { return GetContext("Library"); }
  bool IsContainer() const;
  CQNObject* GetLogicalContext(unsigned short classId);
  // Takes every object of the contents off its chain; with a map, their ids
  // become its keys (value null).
  void DropContents(std::map<DWORD, void*>* ids);
  // The handle of the parent object (by parent id in the current
  // repository), or 0.
  DWORD GetParent();
  // Called on a referenced object: the object itself when a and b share
  // persistence unit and library, else its image, else what b's library
  // holds under its id.
  CQNObject* GetReferenceImage(CQNObject* a, CQNObject* b);
  CQNObject* GetPersistenceUnitObject();
  // The object itself or the nearest context of the library class; null
  // when there is none (or while the library class is not known).
  CQNObject* GetLibrary();

  // --- Handles ---
  DWORD GetHandle() const { return m_nHandle; }
  static CQNObject* Deref(DWORD handle, unsigned short classId);

  // --- Object lookup in memory (object_lookup.cpp); context null: the
  // current repository; handles, 0 when none is found ---
  static DWORD FindObject(SHORT classId, DWORD id, CQNObject* context);
  static DWORD FindObject(unsigned short classId, DWORD id, DWORD contextHandle);
  static DWORD FindMasterObject(SHORT classId, DWORD masterId, CQNObject* context);
  static DWORD ObjectFromId(const char* className, DWORD id, CQNObject* context);
  static DWORD ObjectFromName(const char* className, const char* name, CQNObject* context);
  static DWORD ObjectFromIdOrName(const char* className, DWORD id, const char* name,
                                  CQNObject* context);
  static std::vector<DWORD> ObjectsFromName(const char* className, const char* name,
                                            CQNObject* context);
  static std::vector<DWORD> ObjectsFromClassId(DWORD classId, CQNObject* context);
  static std::vector<DWORD> ObjectsFromClassName(const char* className, CQNObject* context);
  static bool IsValidObject(const CQNObject* object);
  static bool IsValidObject(DWORD handle);

  // --- Object memory statistics ---
  static void AddObject(CQNObject* object, unsigned bytes);
  static void DeleteObject(CQNObject* object, unsigned bytes);

  // --- Process-wide state ---
  static CQNRepository* GetCurrentRepository() { return m_pCurrentRepository; }
  static void SetCurrentRepository(CQNRepository* repository) { m_pCurrentRepository = repository; }
  static CQNClassFactory* GetCurrentClassFactory() { return m_pClassFactory; }
  static void SetCurrentClassFactory(CQNClassFactory* factory) { m_pClassFactory = factory; }
  static void ClearScriptText() { m_pScriptTextBuf[0] = '\0'; }
  static const std::string& GetIniFileName() { return m_strIniPath; }
  static const std::string& GetClientBuildNumber() { return m_strClientBuildNumber; }
  static void SetClientBuildNumber(const std::string& text) { m_strClientBuildNumber = text; }
  static bool IsApiActive() { return m_bApiActive; }
  static void SetApiActive(bool on) { m_bApiActive = on; }

  // The stored-procedure gate (server_gate.cpp): after the count, three
  // values per argument, (DWORD flags, void* address, int size in bytes);
  // `result` is reserved (never read). Answers 0 or 19 (one 21475 logged).
  static TVRRC ServerCall(const char* procedure, int* result, int count, ...);
  // The result-table form: one argument a row of the table (columns
  // "Flags", "Type", "Is Return", "Strings", "Numbers"), 0 for none; the
  // outputs are written back into "Numbers" and "Strings".
  static TVRRC ServerCall(const char* procedure, HRTM arguments);
  // Runs the pending batch text (m_pstrBatch) and frees it: 0, 19 or 69.
  static TVRRC ServerExecuteBatch();
  // The batch file of a base name in the query folder: the server type's
  // variant when it exists, else the ".SQL" path; whether the file exists.
  static bool GetBatchFileName(const CString& base, CString& path);
  // Runs a batch script statement by statement with "%1" to "%9" ("&1" on
  // Oracle) replaced by the texts given; 75 when no file exists.
  static TVRRC ServerExecuteBatchFile(const char* script, const char* arg1 = nullptr,
                                      const char* arg2 = nullptr, const char* arg3 = nullptr,
                                      const char* arg4 = nullptr, const char* arg5 = nullptr,
                                      const char* arg6 = nullptr, const char* arg7 = nullptr,
                                      const char* arg8 = nullptr, const char* arg9 = nullptr);
  static void SuppressDropError();
  static void UnsuppressDropError();

  // The connection (server_connection.cpp). The master-database callback
  // gets the layer's buffer with its size (the terminator included) and
  // answers nonzero when it wrote a name there that fits.
  using MasterDbProc = int (*)(char* buffer, int size);
  static TVRRC ServerInit(DisplayStatusProc status, const char* server, bool windowsAuth,
                          const char* user, const char* password, const char* masterDb,
                          void* serverType, MasterDbProc masterDbCallback);
  static void SetUJMMasterDB(const char* name);
  static const char* GetUJMMasterDB();
  static TVRRC ServerExit();

  // The master information of the server (master_info.cpp): the cached
  // instance, made and loaded on first use (a name given later is ignored
  // while one is cached; none given: the master database setting).
  static CQNMasterInfo* ServerGetMasterInfo(const char* masterDatabase);
  static void ServerClearMasterInfo();
  // Converts a repository of the previous schema generation (install type
  // exactly 3; else a message box and 0) by the server type's conversion
  // scripts; a failing script's code ends it.
  static TVRRC ServerConvertObsolete(bool option, bool diagnostics);
  // Drops the previous generation's tables ("QuillonDeleteObsolete").
  static TVRRC ServerRemoveObsoleteTables(const char* name);
  static CQNMasterInfo* m_info;

  // --- Id assignment and object population (object_population.cpp) ---
  // Reserves one id ("qn_Object_GetId") and gives it to the object.
  static TVRRC ServerAssignId(CQNObject* object);
  // Reserves ids in blocks of at most 1024 for every object the iterator
  // yields, given out in iteration order; 2 (shown) when the server hands
  // out id 0.
  static TVRRC ServerAssignIds(CQNIterator* iterator);
  // The rows that writing the iterator's objects makes: per object its row,
  // features, physical properties and text rows; the container's features,
  // physical properties and text rows.
  static long ServerCountObjectIds(CQNIterator* iterator);
  // Writes the object rows ("qnObject") and the physical properties of the
  // container and of every object the iterator yields, by bulk copy inside
  // a bracket of its own. On SQLite and PostgreSQL outside a caller's
  // transaction the whole population is one transaction: a failure leaves
  // nothing written.
  static TVRRC ServerPopulate(CQNIterator* iterator);

  // --- Operations of one object on the server (server_objects.cpp) ---
  TVRRC ServerOpen(WORD flags);
  // Marks the object closed and answers 0; no server call.
  TVRRC ServerClose(WORD flags);
  TVRRC ServerSetPermissions();
  TVRRC ServerIsModified(int* modified);
  TVRRC ServerSetReferenceProp(CQNObject* target, const char* propertyName);
  TVRRC ServerRename(const char* name);
  TVRRC ServerSetPhysicalProp(CQNProperty* property);
  TVRRC ServerSetPhysicalProps();
  TVRRC ServerClearPhysicalProp(CQNProperty* property);
  TVRRC ServerSetProfileAssignments();
  TVRRC ServerSetProfileAssignment(unsigned long userHandle, unsigned long profileHandle);
  TVRRC ServerClearProfileAssignment(unsigned long userHandle);
  TVRRC ServerSetPermission(const char* permissionType, int granted);
  TVRRC ServerClearPermission(const char* permissionType);
  // 0 when granted, 1 when not, 19 when the check failed.
  TVRRC ServerHasPermission(unsigned short action, unsigned short classId);
  TVRRC SecureServerCreate(int withPhysicalProps, int checkOnly);
  TVRRC SecureServerDelete(int checkOnly);
  TVRRC SecureServerRename(const char* name, int checkOnly);
  TVRRC ServerSetChild();
  // The class hooks around ServerCreate (nothing in this layer).
  virtual void PreServerCreate() {}
  virtual void PostServerCreate() {}
  // The link kind of ServerSetChild: 1 for library archives, else 0.
  virtual WORD GetLinkKind() { return IsArchive() ? 1 : 0; }
  HRTMROW FindPermission(const char* permissionTypeName, int* granted);

  // --- Query parameters and query execution (query_params.cpp,
  // query_execution.cpp, select_list.cpp) ---
  enum QUERY_PARAMETER : int {
    ObjectId = 1,
    Version = 2,
    RepositoryObjectId = 3,
    SessionId = 4,
    LibraryId = 5,
    AccessId = 8,
    LibraryClass = 9,
    DiagramClass = 10,
    SubjectAreaClass = 12,
    StoredDisplayClass = 13,
    UserId = 14,
    PermProfileClass = 15,
    UserClass = 16,
    Independent = 18,
    Snapshot = 19,
    ClassId = 21,
    FullSubjectName = 22,
    SubjectAreaId = 23,
    EntityClass = 24,
    RepositorySubjectAreaId = 26,
    RepositoryClassId = 27,
    ParentObjectId = 28,
    ReportDefClass = 31,
    ReportDefName = 32,
    SubModelIds = 33,
    PersistenceUnitClasses = 34,
    SubModelIdList = 35,
    ApplicationName = 39,
    AttributeClass = 46,
    KeyGroupClass = 47,
    KeyMemberClass = 48,
    RelationshipClass = 49,
    DomainClass = 50,
    ModelSourceClass = 51,
    UDPClass = 52,
    UserName = 53,
    ClientId = 54,
    ContainerClasses = 55,
    ArrayValue0 = 56,
    ArrayValue1 = 57,
    ArrayValue2 = 58,
    ArrayValue3 = 59,
    ArrayValue4 = 60,
    ArrayValue5 = 61,
  };
  struct QUERY_KEYWORD {
    QUERY_PARAMETER parameter;
    const char* keyword;
    int onObject;  // 1: the object the query is about supplies it
  };
  static const QUERY_KEYWORD m_KeywordTable[];
  static const unsigned short m_nKeywordCount;

  // A catalogue query computed by code: (row number, object, repository,
  // result table target, callback, 0, filter context).
  using RetrieveFunction = TVRRC (*)(unsigned, unsigned long, CQNRepository*, HRTM*,
                                     QNQueryCallback, int, void*);
  struct RETRIEVE_FUNCTION {
    const char* name;
    const char* serverQuery;
    const char* description;
    const char* author;
    RetrieveFunction function;
  };
  static const RETRIEVE_FUNCTION m_RetrieveFunctionTable[];
  static const unsigned short m_nRetrieveFunctionCount;

  // The catalogue query `name` (text null) or the text, with its keywords
  // replaced, into a result table that belongs to the caller.
  static TVRRC ServerExecuteQuery(const char* name, const char* text, HRTM* resultTable,
                                  DWORD rowHint, unsigned long object, CQNRepository* repository,
                                  QNQueryCallback callback, CKWAbstractQueryCallback* filter,
                                  void* filterContext, DWORD expectedParts);
  static TVRRC ServerExecuteIntegerQuery(const char* name, const char* text, LONG* value,
                                         unsigned long object, CQNRepository* repository,
                                         QNQueryCallback callback);
  static TVRRC ServerExecuteStringQuery(const char* name, const char* text, CString* value,
                                        unsigned long object, CQNRepository* repository,
                                        QNQueryCallback callback);
  // Finished SQL on the active connection.
  static TVRRC ServerExecuteQueryText(const char* text, const char* name, HRTM* resultTable,
                                      DWORD rowHint, QNQueryCallback callback,
                                      CKWAbstractQueryCallback* filter, void* filterContext,
                                      DWORD expectedParts);
  // Folds the rows of a "+" column back into one row per group; answers the
  // table itself or a new one (the old one is then freed).
  static HRTM ConsolidateQuery(HRTM table);
  // The active connection: the query connection while one is selected,
  // else the current one.
  static CQNServerProc* GetServerProc() {
    return m_QueryServer != nullptr ? m_QueryServer : m_CurrentServer;
  }
  // The query connection selected for one query execution (not owned).
  static CQNServerProc* m_QueryServer;

  static unsigned m_nObjects;
  static unsigned m_nCreated;
  static DWORD m_nObjectMemory;
  static DWORD m_nHighObjectMemory;
  static CQNRepository* m_pCurrentRepository;
  // The process's connection to the repository server (not owned here;
  // null while there is none).
  static CQNServerProc* m_CurrentServer;
  static CQNClassFactory* m_pClassFactory;
  static constexpr std::size_t kScriptTextBytes = 30000;
  static char m_pScriptTextBuf[kScriptTextBytes];
  static std::string m_strIniPath;
  static std::string m_strClientBuildNumber;
  static std::string m_strUJMMasterDB;
  static bool m_bApiActive;
  static int m_bValidateObjects;
  // Set while the layer installs a repository: no cache file is written.
  static bool m_bInstalling;
  static DisplayStatusProc m_DisplayStatus;
  static HWND m_hWndClient;
  // The statement of the batch being run (null outside one).
  static CString* m_pstrBatch;
  // Set while an update script builds its display records: the writing
  // operations describe instead of sending.
  static CPtrList* m_pDisplayUpdateScript;
  // The server's id of the logged-on user (-1 while not connected) and
  // whether the user owns the database.
  static LONG m_nLoginId;
  static int m_bIsDBO;

  // --- Update records and their descriptions (repository/repomodels) ---
  // The object's record chain, which an update script builds and clears.
  void SetFirstUpdate(CQNUpdate* update) { m_pFirstUpdate = m_pLastUpdate = update; }
  void ClearFirstUpdate() { m_pFirstUpdate = m_pLastUpdate = nullptr; }
  // Appends the record to the chain (its next-of-object link is cleared).
  void AddToObjectUpdateChain(CQNUpdate* update);
  // The chain loses its head.
  void RemoveFirstUpdate();
  // Links the record to related records of the script; the base fires the
  // semantic registry.
  virtual void FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script);
  // The first create or delete record of the object's chain (the image's
  // when the object has none); null when there is none (update_build.cpp).
  virtual CQNUpdate* FindCreateDeleteUpdate(CQNUpdateScript* script);
  // The first record of the chain whose operation compares as the same (3).
  CQNUpdate* FindUpdate(CQNUpdate* update);
  // The first set-property record of the chain for the property (name:
  // byte-wise; id: the record's property id).
  CQNUpdate* FindPropUpdate(const char* propertyName);
  CQNUpdate* FindPropUpdate(unsigned short propertyId);
  // The first set-physical-property record of the chain for the property
  // (name: looked up in the current repository; null when unknown).
  CQNUpdate* FindPhysPropUpdate(unsigned propertyId);
  CQNUpdate* FindPhysPropUpdate(const char* propertyName);
  // Links the deletes and creates of siblings of no higher sequence as
  // parents of a "Sequence Number" record of this object.
  void FindAndLinkSequenceUpdates(CQNUpdate* update, CQNUpdateScript* script);
  virtual bool UpdateIsUnmergeable(CQNUpdate*) { return false; }
  // A new create record of this object (the script is not used).
  virtual CQNUpdate* CreateCreateOp(CQNUpdateScript* script);
  // Takes the other's access mode, id, origin id, open state and flags.
  virtual void CopyAccessInfo(CQNObject* other);
  // Cuts the object (and its contents) from its image, keeping the former
  // image and the option; the id is cleared (update_merge.cpp).
  virtual void Unmatch(WORD option);
  // Makes the name unique: "_n" for a physical object, "/n" otherwise.
  virtual void Rename();
  // start plus the objects of the class in the context (and the image's)
  // whose names agree with this one's in the first n characters.
  int GetDupCount(int start, int n);
  // The object and its contents lose their images.
  void ClearImage();
  virtual bool IsUpstream() { return false; }
  virtual bool IsDownstream() { return false; }
  // 1 for no object or another class, 3 for the same object, the same
  // non-zero id or equal origin ids, 1 for different origin ids; else an
  // owned object is 1 when the contexts differ, and undecided (0).
  virtual TVRCOMP CompareIdentity(CQNObject* other);
  // Whether the object differs from the other in name or physical
  // properties.
  virtual int IsModified(CQNObject* other);
  // 3 when the other's image is this object, else CompareIdentity, where 3
  // becomes 2 with properties compared and found modified.
  TVRCOMP Compare(CQNObject* other, int withProperties);
  // Describing mode: the line of a describing record in the display list
  // being produced (null without one). The record is taken over.
  CQNUpdateDisplay* AddToScript(CQNUpdate* update);
  // Whether the display list being produced has a line of this object with
  // the operation.
  int FindInScript(int operation);
  // The line's text into the shared buffer, then into the caller's.
  int DescribeUpdate(CQNUpdate* update, char* buffer, int size);
  // The wording of the "Type" and "Cardinality" codes of entities and
  // relationships; other values unchanged.
  CString GetTevroTypeInfo(unsigned short propertyId, const CString& value);
  virtual int GetUpdatePopupInfo(CQNUpdate* update, HRTM& table);
  // A new popup table: "property", "value" (texts) and "editable".
  static HRTM CreatePopupRtm();
  // The shared buffer's text into the caller's, cut with "..." to fit.
  static int ReturnUpdateInfo(char* buffer, int size);
  // A property's value as text (text properties through the handler).
  static int DisplayProperty(CQNObject* object, const char* propertyName, CString& text);
  // The catalogue's name of a property id ("" when unknown).
  static CString GetPropertyName(unsigned short propertyId);
  // The record being executed or described.
  static CQNUpdate* m_pCurrentUpdate;

  // --- Properties by name (object_properties.cpp) ---
  // Text properties of the class, "Name" and, for reading, "Access Mode";
  // subclasses answer their own names first. 27 for other names (a set of
  // a name without an id is refused silently), 28 and 29 for types and
  // buffers that do not fit; a failed read clears the buffer.
  virtual TVRRC SetProperty(const char* name, int type, WORD length, const void* value);
  virtual TVRRC GetProperty(const char* name, int type, WORD length, void* buffer);
  // The property's value for display (at most 150 characters of a value
  // that is no text property); 1 when the text holds it.
  int DisplayProperty(const char* name, CString& text);

  // --- Names in scripts, classes and info lists (object_properties.cpp) ---
  // The name with bold markup and class word as update scripts show it.
  virtual void GetScriptName(CString& out, int bold, int withClass);
  // The script name without bold and class word.
  CString GetInfoName();
  static const char* GetClassNameByID(unsigned short classId);
  static unsigned short GetClassId(const char* className);
  // "%03i %s" of the id and the name.
  static CString FormatClassName(int classId, const CString& name);
  unsigned short GetPropertyId(const char* propertyName);
  virtual const char* GetMacroRelationshipName(unsigned short relationshipId);
  virtual bool IsPhysicalOnly();
  // The "object info" (with the object's own row) or "prop list" table, and
  // an empty "object list" table; the caller owns them.
  virtual HRTM GetInfoList(int withObject);
  static HRTM GetObjectList();

  // --- Matching and diagnosis (object_transform.cpp) ---
  // The member of the container that matches this object (never itself).
  virtual CQNObject* FindMatch(CQNObject* container);
  // Publishes a defect for the first missing object value of each
  // object-valued physical property.
  virtual void Diagnose();

  // --- Transformation, copy and assignment (object_transform.cpp) ---
  // The records that make this object equal to the other (script given),
  // or the changes made directly (no script).
  virtual TVRRC TransformTo(CQNObject* other, const char* propertyName, CQNUpdateScript* script);
  // Shows and logs "... rejected on ..." numbered with the code; the code.
  TVRRC RejectOperation(const char* operation, TVRRC code);
  // A new object of the class, name and id in the context with the
  // contents of this one; null when the contents did not transfer.
  virtual CQNObject* Copy(CQNObject* context, DWORD flags);
  CQNObject* PostCopy(CQNObject* copy, DWORD flags);
  // Hands the text properties and the children over to the target.
  virtual void AssignTo(CQNObject* target);
  void CopyPhysicalPropsFrom(CQNObject* source);

  // --- Physical property values by name, relations (object_properties.cpp) ---
  TVRRC GetPhysPropValInfo(const char* propertyName, const char* extra, unsigned short& clientId,
                           unsigned& propertyId, int& isNumber, int& isString, int& isObject,
                           unsigned short& valueClassId);
  // 2 for an unknown name; a value of another kind than the property's sets
  // nothing (0).
  TVRRC SetPhysPropVal(const char* propertyName, CQNObject* value, const char* extra);
  TVRRC SetPhysPropVal(const char* propertyName, const char* value, const char* extra,
                       int index = -1);
  TVRRC SetPhysPropVal(const char* propertyName, long value, const char* extra);
  // Handles of the relationships in the context whose child (parent) is
  // this object, in iteration order.
  virtual std::vector<unsigned long> GetChildRelations();
  virtual std::vector<unsigned long> GetParentRelations();

  // --- Utilities (object_properties.cpp) ---
  // The number in the last 4 bytes of a default object's origin id; 0 for
  // any other object.
  DWORD IsDefaultObject();
  // The master id of the logged-in user; 0 without one.
  static DWORD GetCurrentUserId();
  // The first record of the script of that class, operation and property
  // on this object; null when none.
  CQNUpdate* FindUpdateForObject(unsigned short updateClass, int operation,
                                 const char* propertyName, CQNUpdateScript* script);

 private:
  // Tests read the validity mark of a destroyed record through this.
  friend struct CQNObjectTestAccess;
  void SetFlag(WORD flag, int on) {
    if (on) {
      m_nObjectFlags |= flag;
    } else {
      m_nObjectFlags &= static_cast<WORD>(~flag);
    }
  }
  void FreeTables();
  int GetProfileAssignment(int index, HRTMROW& row, DWORD& userHandle, DWORD& profileHandle);
  int ProfileAssignmentExists(HRTMROW row);
  static void DeleteProfileAssignment(HRTM table, HRTMROW row);
  void DeleteProfileAssignment(HRTMROW row);

  SHORT m_nValid = 0;
  SHORT m_nClass = 0;
  DWORD m_nId = 0;
  DWORD m_nMasterId = 0;
  unsigned m_nUseCount = 0;
  DWORD m_nParentId = 0;
  WORD m_nParentRelId = 0;
  WORD m_nOpenFlags = 0;
  WORD m_nAccessMode = 0;
  DWORD m_nVersion = 0;
  TVRCOMP m_nCompState = 0;
  DWORD m_nMaxStringArg = 250;
  WORD m_nObjectFlags = 0;
  BYTE m_OriginId[20] = {};
  CQNObject* m_pImage = nullptr;
  CQNObject* m_pUnmatchedImage = nullptr;
  WORD m_nAppliedMergeOption = 0;
  CQNUpdate* m_pFirstUpdate = nullptr;
  CQNUpdate* m_pLastUpdate = nullptr;
  DWORD m_nWord = 0;
  CQNObject* m_pContext = nullptr;
  CQNObject* m_pNextInContext = nullptr;
  HRTM m_hProfileAssignments = 0;
  HRTM m_hPermissions = 0;
  // The object's entry in the handle table (0: none could be given).
  DWORD m_nHandle = 0;
};

// The integer buffers of typed values: PutIntValue stores the value as an
// integer of 1, 2 or 4 bytes (type 1) or as decimal text (type 2) into a
// buffer it clears first: 2 without buffer or length, 29 when the text does
// not fit, 28 for other types. GetIntValue reads an integer of the length
// (type 1) or a decimal text (type 2); 0 otherwise.
namespace pm::repocore {

// Whether both objects assign the same profiles to the same users.
REPOOBJECTS_API bool SameProfileAssignments(CQNObject* a, CQNObject* b);
REPOOBJECTS_API TVRRC PutIntValue(long value, int type, WORD length, void* buffer);
REPOOBJECTS_API long GetIntValue(int type, WORD length, const void* buffer);

// Tests: empties the event log and puts the layer's process-wide state back
// to its start (no repository, no factory, no connection, no debug-dump
// controller, no application profile, no persistence-unit map, counters and
// flags as loaded).
REPOOBJECTS_API void ResetRepositoryCore();
// The query side's part of it: no query connection selected, no module
// registered for the query folder, the query partners' defaults
// (query_execution.cpp).
REPOOBJECTS_API void ResetQueryState();

// One parameter of a stored-procedure call: its kind bits (0x0001 integer,
// 0x0002 text, 0x0004 date and time, 0x0040 binary, 0x8000 output), the
// address of its value and its length in bytes.
struct ServerCallParam {
  int kind = 0;
  void* address = nullptr;
  int length = 0;
};
inline constexpr int kParamInteger = 0x0001;
inline constexpr int kParamOutput = 0x8000;

// An object's server operations and the load of its physical properties
// that Open makes: `call` is the stored-procedure gate every ServerCall
// goes through (per statement of a save), `open` is ServerOpen,
// `loadPhysicalProps` the load after it.
class REPOOBJECTS_API ServerOperationHost {
 public:
  virtual ~ServerOperationHost() = default;
  // The outputs are written back through the parameters' addresses;
  // `result` is reserved.
  virtual TVRRC call(const char* procedure, int* result, std::vector<ServerCallParam>& params) = 0;
  virtual TVRRC open(CQNObject* object, WORD flags) = 0;
  virtual TVRRC loadPhysicalProps(CQNObject* object) = 0;
};
// The built ones: the gate of the current connection (GateCall); the
// object's version read from the server ("qn_Object_GetVersion", kept
// unless flag 0x8) and the object marked open, nothing asked of an open
// object; CQNObject::LoadPhysicalProps. Tests derive recorders from it.
class REPOOBJECTS_API BuiltServerOperations : public ServerOperationHost {
 public:
  TVRRC call(const char* procedure, int* result, std::vector<ServerCallParam>& params) override;
  TVRRC open(CQNObject* object, WORD flags) override;
  TVRRC loadPhysicalProps(CQNObject* object) override;
};
// The host is not owned; null puts BuiltServerOperations back.
REPOOBJECTS_API void SetServerOperationHost(ServerOperationHost* host);
REPOOBJECTS_API ServerOperationHost& CurrentServerOperationHost();

// The current repository's session id (0 without a repository).
REPOOBJECTS_API DWORD CurrentSessionId();

// The walks of the layer over an iterator that GetIterator made (null: the
// object has none and nothing is yielded): the first object (of the class;
// 0 every class), the next one, and the delete of the iterator.
REPOOBJECTS_API CQNObject* IteratorFirst(CQNIterator* iterator, SHORT classId);
REPOOBJECTS_API CQNObject* IteratorNext(CQNIterator* iterator);
REPOOBJECTS_API void DestroyIterator(CQNIterator* iterator);

}  // namespace pm::repocore
