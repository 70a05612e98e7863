#pragma once
// CQNRepository: the object that stands for one repository database on one
// server. It holds the session state, the logged-in user, the cached
// metadata tables with their maps by id and by name, the bulk-copy, timing
// and retrieval bookkeeping and the session's lock manager, and it answers
// the class predicates the layer asks of its class table. It also writes
// its system tables to a local cache file and reads them back from it.
//
// The operations it adds come after those of CQNBaseObject, in this order:
// IsUDP, PopulateBypassSet, PopulatePermissionTypes, PopulatePermissions,
// ServerPopulateMetadata, LoadVersionInfo, Allocate (by class, name and
// context), Allocate (by id and context), GetDefaultExtension,
// GetSystemDatatypes, GetBuiltinTemplateList, GetPhysPropList,
// GetAppServerCmd, GetApplicationName, Open.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/collections.h"
#include "platform/core/lfile.h"
#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/reference_counted.h"
#include "repository/repocore/sys_row_maps.h"

struct ARCHIVE_HEADER;

class CQNApplication;
class CQNFactoryContext;
class CQNPersistenceUnit;
class CQNServerProc;
class CQNUser;

// One byte per client application while a repository is created or
// upgraded (index: client id - 1; 1: load that client's metadata too).
using QNORepositoryCreationInfo = BYTE;
// Answer of the diagnose callback.
using TVRDIAGNOSE_RC = int;
using QNDiagnoseCallback = TVRDIAGNOSE_RC (*)(int, HWND, const char*);

// Repository state flags.
inline constexpr WORD kRepSystemTablesLoaded = 0x01;
inline constexpr WORD kRepNoQueryConnection = 0x02;
inline constexpr WORD kRepBulkCopy = 0x04;
inline constexpr WORD kRepSessionActive = 0x08;
inline constexpr WORD kRepUserOpen = 0x10;
inline constexpr WORD kRepLibraryFiltering = 0x40;
inline constexpr WORD kRepFastLibraryCreates = 0x80;

// Messages of the cache file.
inline constexpr UINT kIdsSystemTablesReadError = 21458;
inline constexpr UINT kIdsSystemTablesWriteError = 21459;

// A broken-down time whose day of month is this takes any cache file stamp.
inline constexpr std::int32_t kAnyCacheStamp = -1;

class REPOOBJECTS_API CQNRepository : public CQNBaseObject, public QNORepositoryI {
 public:
  // One of the initial permission profiles of a new repository: its name
  // and description (string numbers) and the server id it was given.
  struct InitProfile {
    UINT nameId;
    UINT descriptionId;
    DWORD profileId;
  };
  static constexpr int kInitProfileCount = 5;
  // A class-id static and the class name it is looked up by.
  struct ClassIdName {
    SHORT* classId;
    const char* className;
  };
  static constexpr int kClassIdCount = 16;
  // An action-id static and the action name it is looked up by.
  struct ActionIdName {
    unsigned short* actionId;
    const char* actionName;
  };
  static constexpr int kActionIdCount = 11;
  static constexpr int kRetrievalStatCount = 11;
  static constexpr int kSystemTableCount = 9;

  // The name may carry "name;index tablespace;role": the object takes the
  // first part (at most 128 characters), the second goes to the index
  // tablespace, a third names the group role the repository is granted to
  // on PostgreSQL (none, or "PUBLIC": the repository's own group; nothing
  // is ever granted to PUBLIC). A name without ";" stays whole.
  CQNRepository(const char* name, CQNObject* context);
  CQNRepository(const CQNRepository&) = delete;
  CQNRepository& operator=(const CQNRepository&) = delete;
  // Unbinds a bound application, closes with 0 and leaves the statistics.
  ~CQNRepository() override;

  // --- Overrides of CQNObject ---
  // Refuses while a library is open (21447, 35); closes the logged-in user,
  // the object and the session ("qn_Repository_Close"), frees the tables
  // this record caches, the query connection, and stops being the current
  // repository.
  TVRRC Close(WORD flags) override;
  using CQNObject::GetReferenceCount;
  int GetReferenceCount(CQNObject*) override { return 0; }
  void SetReference(CQNObject*, CQNObject*) override {}
  void DropReference(CQNObject*, CQNObject*) override {}
  // The user, library and permission-profile chains; else the object's.
  CQNObject** GetContextChainAnchor(SHORT classId) override;
  // A repository iterator over this repository from the class factory (null
  // without one).
  CQNIterator* GetIterator(unsigned short order, long depth) override;
  // The repository's query parameters; the rest go to CQNObject's.
  int Eval(int parameter, CString& text, unsigned long argument) override;
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override;
  TVRRC ServerDelete() override;
  int IsServerObject() override { return 0; }

  // --- Operations added here, in their order ---
  virtual bool IsUDP(unsigned short) const { return false; }
  virtual void PopulateBypassSet() {}
  virtual bool PopulatePermissionTypes() { return true; }
  virtual bool PopulatePermissions() { return true; }
  virtual TVRRC ServerPopulateMetadata(bool schema, bool client);
  virtual void LoadVersionInfo(int) {}
  // Makes an object of the class through the class factory in the context
  // (the second class value and the pointer are not read here; an edit flag
  // makes a subject area an edit subject area); what its PostAllocate
  // answers, or 2 (reported) when no factory operation makes the class.
  virtual TVRRC Allocate(unsigned short classId, unsigned short subClassId, const char* name,
                         CQNObject* context, DWORD id, DWORD* pointer, int editFlag,
                         CQNObject*& object, void* hint);
  // Makes the object of that id as the server describes it
  // ("qn_Object_Info"), with the server's origin id; an id the server does
  // not know answers 15 (reported) and leaves the result as it was. For a
  // library the hint's words get 0 and the server's access value.
  virtual TVRRC Allocate(DWORD id, CQNObject* context, CQNObject*& object, void* hint);
  // The bound application's default extension, else "".
  virtual const char* GetDefaultExtension();
  virtual void GetSystemDatatypes(int, int) {}
  virtual int GetBuiltinTemplateList() { return 0; }
  virtual int GetPhysPropList(int) { return 0; }
  virtual const char* GetAppServerCmd(void*, int) { return nullptr; }
  // The bound application's name, else "Quillon".
  virtual CString GetApplicationName();
  // Opening the repository; CQNObject's Open (flags) stays the object's.
  using CQNBaseObject::Open;
  virtual TVRRC Open(unsigned short mode, bool integratedLogin, const char* user,
                     const char* password, void* serverType, const char* server,
                     const char* masterDatabase);

  // --- The query connection and the server's names (repository_open.cpp) ---
  // Opens the second connection for queries on the repository database
  // (refused with 9 when flag 0x02 is set or it cannot be opened).
  TVRRC ConnectForQuery();
  // Closes and forgets the query connection; whether it was connected.
  int DisconnectForQuery();
  // Switches the active connection to the repository database; always 0.
  TVRRC UseDB();
  // The schema of the repository (Oracle: from the master row), else the
  // repository's name.
  CString ServerGetSchemaName();
  // The server's login of the connection, whatever name was typed.
  CString ServerGetLoggedUserName();
  void SetNoQueryConnection(bool on) {
    if (on) {
      m_nStateFlags |= kRepNoQueryConnection;
    } else {
      m_nStateFlags &= static_cast<WORD>(~kRepNoQueryConnection);
    }
  }
  // Whether the name parts (name, index tablespace, grantee) can stand in
  // SQL: letters, digits, "_" and "$" each (the tablespace may be empty).
  bool HasValidNameParts() const;

  // --- Sessions (repository_sessions.cpp) ---
  // Opens the repository for a new session (access mode 2); its id, or 0.
  DWORD StartSession();
  // Opens the repository on the session given: a live own session is taken
  // over, else Open registers a new one. What Open answers.
  TVRRC ResumeSession(DWORD sessionId);
  // The own session closes the repository; another is closed on the server
  // ("qn_Session_Close"). 0 for session 0, without a call.
  TVRRC EndSession(DWORD sessionId);
  // Closes every session of the user for this application
  // ("qn_Session_CloseAllForApp").
  TVRRC EndAllSessions(DWORD userId);
  // Whether the server still knows the session ("qn_Session_GetStatus");
  // sets the session-active (0x08) and user-open (0x10) flags as the server
  // says. Without a session 0, without a call; a session the server no
  // longer knows is forgotten by an open repository.
  int IsOpen() override;
  // Whether the server holds this session's row recorded ended (another
  // connection or a session manager ended it); false without a session or
  // when the server does not answer. Changes nothing here.
  bool SessionRecordedEnded();
  // The session that holds the update lock ("U") of the object, 0 for none;
  // its user name (at most 30 characters) goes into the buffer when one is
  // given (emptied first).
  DWORD LockedBy(DWORD objectId, char* userName);
  // The user name of a session ("Retrieve Session Information"), empty
  // when it is not known.
  CString GetSessionUserName(DWORD sessionId);

  // --- The narrow interface ---
  short ClientId() const override { return m_nClientId; }
  // True exactly when "QN_DEV_INIT" is "TRUE" (case-sensitive).
  bool MetamodelDump() const override;
  QNOChangeConsistencyCheckerI* CreateConsistencyChecker(bool) override { return nullptr; }
  QNLockManager& GetLockManager() override { return *m_pLockManager; }

  // --- Class predicates (over the cached class table) ---
  bool IsClassId(short classId) const;
  bool IsContainer(short classId) const;
  bool IsLockable(short classId) const;
  bool IsPersistenceUnit(short classId) const;
  // The container class id; 0 for an unknown class.
  short ClassContainerId(short classId) const;
  using CQNBaseObject::ClassName;
  // "Color", "Font", "Iterator", "List" for -4 to -1; "" for other negative
  // ids; the catalogue's name of a known class; null for an unknown one.
  const char* ClassName(short classId) const;

  // --- System tables (system_tables.cpp) ---
  // Frees the system tables and loads them from the server (then writes
  // the cache file) or, with fromFileOnly, from the cache file only; builds
  // the column numbers, the row maps and the class and action ids.
  TVRRC LoadSystemTables(int, int fromFileOnly);
  void DeleteSystemTables();
  void CacheClassMetaData();
  void CachePropertyMetaData();
  void CacheClassIds();
  void CacheScriptActions();
  // Steps after a load: column numbers, row maps, class and action ids.
  void BuildLookups();
  // Changes whenever the class or property table is read again or let go
  // (the narrow interface's metadata rereads then, and the bridge forgets
  // its translations); no two repositories and no two loads share a value.
  DWORD ClassTableGeneration() const { return m_nClassTableGeneration; }
  // Fills both maps from the table (client id column -1: none).
  static void BuildNameSysLookups(HRTM& table, CQNMapSysIdToRow& idMap, CMapStringToRtmRow& nameMap,
                                  int idColumn, int nameColumn, int clientIdColumn,
                                  unsigned hashSize);
  // The row of a name of a client (-1 counts as 0); 0 when absent.
  static HRTMROW GetNameSysRow(HRTM table, const CMapStringToRtmRow& nameMap, const char* name,
                               int clientId);
  // The low 16 bits of the highest class id on the server (0 on failure).
  unsigned short GetMaxClassId();
  static HRTM CreateClassRTM();
  static HRTM CreateNewMetaPropertyRTM();
  static HRTM CreateClassPropertyRTM();
  static HRTM CreateMetaPropertyRTM() { return 0; }
  // The physical-property work table, made on first use, emptied after.
  HRTM GetRtmTvrPhysicalProps();
  // --- Query catalogue (query_catalogue.cpp) ---
  // Loads a catalogue file (batch extension beats ".SQL"; 75 when neither
  // exists) into qnQuery; on kinds 200 and 201 in one transaction.
  TVRRC ServerLoadQueries(const char* name);
  // Inserts one qnQuery row by bulk copy.
  TVRRC ServerWriteQuery(CString& name, CString& text, CString& description, CString& author,
                         unsigned short classId, unsigned short outputClassId);
  // Deletes the query by name and writes it anew, both in one transaction.
  TVRRC QueryUpdate(const char* name, const char* text, const char* description, const char* author,
                    unsigned short classId, unsigned short outputClassId);
  // Stores a query and keeps the in-memory catalogue in step (row 0: a new
  // row, returned through the pointer; no name: the row's query is removed).
  TVRRC QueryListUpdate(HRTMROW* row, const char* name, const char* text, const char* description,
                        const char* author);
  // --- Users, permission objects, profiles, report definitions
  // (repository_users.cpp); each load frees its table first ---
  // all: every user, else the logged-in user only.
  TVRRC LoadUsers(int all);
  void UnloadUsers();
  // 10 without a current repository (no query is run).
  TVRRC LoadPermObjects();
  void UnloadPermObjects();
  TVRRC LoadPermProfiles();
  void UnloadPermProfiles();
  TVRRC LoadReportDefinitions();
  void UnloadReportDefinitions();
  HRTMROW GetFirstReportDefinition();
  // 0 after the last row.
  HRTMROW GetNextReportDefinition(HRTMROW row);
  // Copy "ObjectName" and "+Value", cut within the buffer's size.
  void GetReportDefinitionName(HRTMROW row, char* buffer, std::size_t size);
  void GetReportDefinitionValue(HRTMROW row, char* buffer, std::size_t size);
  void GetReportDefinitionSize(HRTMROW row, LONG* size);
  HRTM GetUsers() const { return m_hUsers; }
  HRTM GetPermObjects() const { return m_hPermObjects; }
  HRTM GetPermProfiles() const { return m_hPermProfiles; }

  // --- Permission metadata (object_permissions.cpp) ---
  // Own permissions, else the defaults, else an empty (denying) table.
  TVRRC LoadPermissions() override;
  HRTMROW GetPermissionTypeByTarget(unsigned short classId);
  int IsPermissionContextClass(unsigned short classId);
  HRTMROW FindPermissionType(unsigned short targetClass, unsigned short action);
  int IsMetaAction(unsigned short metaAction, unsigned short action);
  const char* GetActionName(unsigned short actionId);
  HRTM GetPermissionTypes() const { return m_hPermissionTypes; }

  // The id of an update action by name (0 when unknown).
  unsigned short GetActionId(const char* actionName);

  // --- Catalogue lookups (catalogue_lookups.cpp) ---
  // The class id of a class name, exact case (0 when unknown).
  unsigned short GetClassId(const char* className);
  bool IsClassFlagSet(short classId, unsigned long flag, short = 0);
  unsigned short GetMacroRelationshipId(const char* name);
  const char* GetMacroRelationshipName(unsigned short id) override;
  const char* GetLockTypeName(unsigned short id);
  // Ignores case.
  unsigned short GetLockTypeId(const char* name);
  const char* GetTraceEventName(unsigned short id);
  int IsTextProperty(unsigned short propertyId);
  HRTMROW GetPhysicalPropRow(const char* name, int clientId);
  HRTMROW GetPhysicalPropRow(unsigned propertyId);
  // The physical property id of a name of a client (0 when unknown) and the
  // name of an id (null when unknown).
  unsigned GetPhysicalPropId(const char* name, int clientId);
  const char* GetPhysicalPropName(unsigned propertyId);
  unsigned short GetPhysicalPropSystemId(unsigned propertyId);
  // Whether the row exists; its attributes go to the outputs given (none
  // is touched when it is absent). The last output is never filled.
  int GetPhysicalPropInfo(const char* name, int clientId, unsigned short* propertyId, int* isNumber,
                          int* isString, int* isObject, unsigned short* valueObjectClassId,
                          unsigned short* = nullptr);
  int GetPhysicalPropInfo(unsigned propertyId, const char** name, unsigned short* clientId,
                          int* isNumber, int* isString, int* isObject,
                          unsigned short* valueObjectClassId, unsigned short* = nullptr);
  // 0 when the stored attributes equal the given ones, else 1.
  int IsPhysicalPropChanged(const char* name, int clientId, int isString, int isNumber,
                            int isObject, unsigned short valueObjectClassId, unsigned short);
  // The property id of a name in a class; for the library's "Description"
  // a later row replaces an id of 781.
  unsigned short GetPropertyId(unsigned short classId, const char* name);
  unsigned short GetPropertyIdByNameOnly(const char* name);
  HRTM GetPropertyTable() const { return m_hProperties; }
  HRTM GetLockTypes() const { return m_hLockTypes; }

  // --- The server's view of the connection (server_connection.cpp) ---
  // "qn_Repository_Status" (the older schema's "tvr_repository_status"
  // without a current master row): user id, login id, login name and user
  // name (32 bytes each), a time, a count and a second time. Every output
  // is cleared first.
  static TVRRC GetRepositoryStatus(LONG* userId, LONG* loginId, char* loginName, char* userName,
                                   std::tm* first, LONG* count, std::tm* second);
  // Adds the logged-on user to the repository ("qn_User_New").
  TVRRC ServerAddCurrentUser();
  // The tablespace of the repository's indexes (built-in command 12); the
  // repository's name when the server names none.
  TVRRC ServerSetIndexTablespace();

  // --- The trace archive file (trace_archive.cpp) ---
  // Appends every entry of the server's trace log that the archive file
  // does not hold yet, with the tables needed to read it; answers the
  // number of entries archived (0 when none or on failure).
  unsigned long TraceArchive(const char* fileName);
  // Opens an existing archive for reading and writing and reads its
  // header: 64 when it does not open, else as ArchiveReadHeader (the file
  // is closed again on failure).
  TVRRC ArchiveOpen(const char* fileName, HFILE& file, ARCHIVE_HEADER& header);
  // 0; 66 (after 21407) for a short file or another magic; 65 (after 21406)
  // for the archive of another repository.
  TVRRC ArchiveReadHeader(const char* fileName, HFILE file, ARCHIVE_HEADER& header);

  // --- Accessors ---
  HRTM ClassRTM() const { return m_hClassRTM; }
  HRTM GetTraceEvents() const { return m_hTraceEvents; }
  QNORepositoryCreationInfo* CreationInfo() const { return m_pCreationInfo; }
  // The array and its number of entries (the caller keeps it alive while
  // the repository is created or upgraded; no entry is read past count).
  void SetCreationInfo(QNORepositoryCreationInfo* info, int count = 0) {
    m_pCreationInfo = info;
    m_nCreationInfoCount = info != nullptr ? count : 0;
  }
  int CreationInfoCount() const { return m_nCreationInfoCount; }
  // Whether the creation info marks the client (its byte is 1 and it is not
  // the repository's own client).
  bool IsMarkedClient(int clientId) const {
    return m_pCreationInfo != nullptr && clientId >= 1 && clientId <= m_nCreationInfoCount &&
           clientId != m_nClientId && m_pCreationInfo[clientId - 1] == 1;
  }
  CQNApplication* GetApplication() const { return m_pApplication; }
  // The repository's side of CQNApplication::BindRepository (null: none).
  void SetApplication(CQNApplication* application) { m_pApplication = application; }
  DWORD GetSessionId() const { return m_nSessionId; }
  void SetSessionId(DWORD sessionId) { m_nSessionId = sessionId; }
  CQNUser* GetLoggedInUser() const { return m_pLoggedInUser; }
  const CString& GetIndexTablespace() const { return m_strIndexTablespace; }
  const CString& GetRoleName() const { return m_strRoleName; }
  void SetRoleName(const char* name) { m_strRoleName = name != nullptr ? name : ""; }
  QNDiagnoseCallback GetDiagnoseCallback() const { return m_pDiagnoseCallback; }
  void SetDiagnoseCallback(QNDiagnoseCallback callback) { m_pDiagnoseCallback = callback; }
  void SetStateFlags(WORD flags) { m_nStateFlags = flags; }
  // Where a merge puts its result (the flat set stores and reads it).
  int GetMergeResultDestination() const { return m_nMergeResultDestination; }
  void SetMergeResultDestination(int destination) { m_nMergeResultDestination = destination; }
  WORD GetStateFlags() const { return m_nStateFlags; }
  int IsTiming() const { return m_bTiming; }
  bool IsFastLibraryCreates() const { return (m_nStateFlags & kRepFastLibraryCreates) != 0; }
  const DWORD* GetRetrievalStats() const { return m_RetrievalStats; }
  void ClearRetrievalStats();
  unsigned short GetCurrentClassId() const { return m_nQueryClassId; }
  void SetCurrentClassId(unsigned short classId) { m_nQueryClassId = classId; }
  // The query catalogue (null: not loaded).
  HRTM GetQueryList() const { return m_hQueryList; }
  // The repository's own connection for queries (null: none).
  CQNServerProc* GetQueryServer() const { return m_pQueryServer.get(); }

  // --- A new repository's built-in profiles and default permissions
  // (metadata_population.cpp) ---
  // One default permission: the built-in profile (index into
  // m_InitProfiles) or the profile id, the action and the two classes.
  struct INITPERMSTRUCT {
    WORD ProfileIndex;
    LONG ProfileId;
    WORD ActionId;
    WORD ContextClassId;
    WORD TargetClassId;
    BYTE Granted;
  };
  // Writes the permission rows ("qnPermission") by bulk copy: each row's
  // profile is the built-in profile's id (useProfileIds 0) or its own id;
  // rows of profile 0 are passed over. 57 (shown) for a failing bulk copy,
  // 2 (shown) for more than 65535 rows. On SQLite and PostgreSQL outside a
  // caller's transaction a failure leaves nothing written.
  TVRRC ServerPopulateDefaultPermissions(INITPERMSTRUCT* rows, int count, int useProfileIds);
  // Fills the map (profile name -> id) with the repository's profiles
  // (string 21319's query).
  TVRRC LoadProfileMap(std::map<CString, DWORD>& profiles);

  // --- A client's classes and meta-properties (class_population.cpp) ---
  // Writes the classes the repository does not know into "qnClass": new ids
  // from the highest id + 1 in table order, a persistence-unit class under
  // "Library" and the container of the following classes of container 0;
  // every row of the table gets its repository class id. Client id -1: the
  // repository's own. 81 for a table without rows; 57 (shown) for a failing
  // bulk copy or fewer rows taken than sent.
  TVRRC PopulateClasses(HRTM table, int clientId);
  // Writes the properties the repository does not have for that name
  // (trailing blanks cut) and client into "qnProperty"; a PropertyId of 0
  // is passed over. 0 for an empty table.
  TVRRC PopulateMetaProperties(HRTM table, int clientId);
  // "Create", "Update" and "Delete" with the class name for every
  // persistence-unit class that has no such permission type yet.
  TVRRC PopulateDynamicClassPermissions();
  TVRRC PopulateDynamicClassPerm(char* name, unsigned short action, SHORT classId, LONG& counter);
  // Appends a row (class id 0, not lockable, not physical).
  static void AddClassToClassRTM(HRTM table, const char* name, unsigned short container,
                                 int isContainer, int isUnit, const char* label);
  // 1 when a library of the repository holds the unit the context names.
  int IsPersistenceUnitAlreadyOpen(CQNFactoryContext* context);

  // --- Property associations and permission seeding (permission_seeding.cpp) ---
  // A new, empty "MetaPropertyAssociation" table (ClassId, PropertyId,
  // ClientId, IsClientMaintained); the caller deletes it.
  static HRTM CreateMetaPropertyAssociationRTM();
  // Writes the rows into "qnPropertyAssociation" (client id -1: each row's
  // own). 81 without a table, 0 for an empty one (no copy), 57 (shown) for a
  // failing copy or a shortfall.
  TVRRC PopulateMetaPropertyAssociations(HRTM table, int clientId);

  // --- Creating and upgrading the schema (schema_update.cpp) ---
  // The repository's registration in the master, then the schema series.
  // Upgrades by the numbered scripts between what the repository records and
  // this client: 1 when nothing is to do, 76 when the repository is newer.
  TVRRC ServerUpdate();

  // --- Bulk copy (repository_bulk_copy.cpp) ---
  // Opens the bracket around a whole save of about that many rows (0: no
  // progress is posted).
  void StartBulkCopy(DWORD expectedRows);
  // Sends the row the caller bound, commits every 3000 rows (not on
  // Oracle) and posts the progress.
  TVRRC BulkCopySendRow();
  // Ends the current table's bulk copy and checks the server's count.
  TVRRC FlushBulkCopy();
  TVRRC EndBulkCopy();
  DWORD GetRowsSent() const { return m_nBulkCopyRowsSent; }
  bool IsBulkCopy() const { return (m_nStateFlags & kRepBulkCopy) != 0; }

  // --- Timings and statistics (repository_timings.cpp) ---
  // Flips the timing switch; turning it on measures the connection's
  // capacity once. Answers the new state.
  int ToggleTiming();
  // Logs the time of an operation (the timer's interval since its last
  // mark, or its stop) with the last query's statistics.
  void ShowTiming(CQNTimer& timer, CQNObject* object, const char* operation, int useInterval,
                  int = 0, int = 0);
  void IncrementTiming(const char* name, LONG milliseconds);
  // Passes "name: n ms" of every timing to the status display.
  void DisplayTimings();
  void ClearTimings() { m_Timings.clear(); }
  const std::map<CString, DWORD>& GetTimings() const { return m_Timings; }
  void StartTiming() { m_Timer.Start(); }
  DWORD StopTiming() { return m_Timer.Stop(); }
  int IsTimingRetrievals() const { return m_RetrievalStats[0] != 0; }
  void StartRetrievalTiming();
  void EndRetrievalTiming(int = 0);
  // Rows, bytes, compute and results time of one query (as many as given).
  void SaveRetrievalStats(const std::vector<LONG>& stats);

  // --- Statics ---
  static SHORT m_nRepositoryClass;
  static SHORT m_nLibraryClass;
  static SHORT m_nUserClass;
  static SHORT m_nPermProfileClass;
  static SHORT m_nReportDefClass;
  static SHORT m_nAttribute_Class;
  static SHORT m_nSubjectAreaClass;
  static SHORT m_nEntity_Class;
  static SHORT m_nKey_Group_Class;
  static SHORT m_nKey_Member_Class;
  static SHORT m_nModel_source_Class;
  static SHORT m_nRelationship_Class;
  static SHORT m_nDiagram_Class;
  static SHORT m_nStored_Display_Class;
  static SHORT m_nDomain_Class;
  static SHORT m_nUDP_Class;
  // The class-id statics with their class names, in the order above.
  static const ClassIdName c_ClassIdNames[kClassIdCount];

  static unsigned short m_nDoNothing;
  static unsigned short m_nDoCreate;
  static unsigned short m_nDoDelete;
  static unsigned short m_nDoAddMember;
  static unsigned short m_nDoRemoveMember;
  static unsigned short m_nDoSetProperty;
  static unsigned short m_nDoSetPhysicalProp;
  static unsigned short m_nDoSetFeature;
  static unsigned short m_nDoSetPermission;
  static unsigned short m_nDoSetProfileAssignment;
  static unsigned short m_nDoUpdate;
  // The action-id statics with their action names, in the order above.
  static const ActionIdName c_ActionIdNames[kActionIdCount];

  // Merge options.
  static const unsigned short m_nLink;
  static const unsigned short m_nRename;
  static const unsigned short m_nIgnore;
  // The merge-options table's id of the name (0 without table or row) and
  // name of the id (0 means Link; null without table or row).
  unsigned short GetMergeOptionId(const char* name);
  const char* GetMergeOptionName(unsigned short id);

  // Columns of the cached class and property tables.
  static int c_nColClassId;
  static int c_nColContainerClassId;
  static int c_nColClassName;
  static int c_nColClassLabel;
  static int c_nColIsPersistenceUnit;
  static int c_nColIsContainer;
  static int c_nColIsLockable;
  static int c_nColIsPhysical;
  static int c_nColIsCountable;
  static int c_nColIsIgnoreDefault;
  static int c_nColPropertyId;
  static int c_nColClientId;
  static int c_nColPropertyName;
  static int c_nColIsString;
  static int c_nColIsNumber;
  static int c_nColIsObject;
  static int c_nColIsList;
  static int c_nColValueObjectClassId;

  static bool m_bMerging;
  static bool m_bUsePhysicalNameCompare;

  static InitProfile m_InitProfiles[kInitProfileCount];

  // Puts the statics back to their values at load (tests).
  static void ResetStatics();

 protected:
  // Permission-type rows (four texts each: action id, context class, target
  // class, name) and permission rows (five: initial-profile index 0 to 4,
  // action id, context class, target class, granted), ended by a null; a
  // partial last row is dropped. Client id -1: the repository's own. False
  // (21324 shown and logged) when the copy cannot start, and (21327) when
  // the server took fewer rows than were sent. A bad profile index is logged
  // and its row skipped. With the dump switch on the texts also go to the
  // client's _PT or _PE file.
  bool InsertPermissionTypes(const char** rows, short clientId);
  bool InsertPermissions(const char** rows, short clientId);
  // What the repository records for the client ("qn_Quillon_InitStatus"),
  // and whether it is newer than this client (true: shown as 21770).
  bool IsInitNeeded(short clientId, CString& displayName, CString& applicationName,
                    LONG& generation, LONG& build, bool& schemaNeeded, bool& clientNeeded);
  // Loads the system tables and fills the new repository's metadata
  // (ServerPopulateMetadata) inside one bulk-copy bracket.
  TVRRC ServerLoadSystemObjects(bool schema, bool client);
  // The worker of ServerCreate (create) and ServerUpdate.
  TVRRC UpdateQuillon(bool create);

  // The system-table cache file. The name is taken from the connection and
  // the repository; the stamp is the repository's system-table time.
  int GetSystemTableFileName(CString& fileName);
  // Creates a new temporary file beside the cache file and writes the
  // header; 1 when done, else 0 (nothing left behind). A failed write of
  // the header sets fileError.
  int CreateSystemTableFile(HFILE& file, CString& fileName, CString& tempName,
                            const pm::platform::CalendarTime& stamp, bool& fileError);
  // Opens the cache file and reads its header; 1 when it is open and
  // positioned after a header of the right magic and (unless the expected
  // stamp takes any) stamp, else 0 with the file closed. A read error of
  // the file sets fileError.
  int OpenSystemTableFile(HFILE& file, CString& fileName,
                          const pm::platform::CalendarTime& expected, bool& fileError);
  // Writes the nine system tables, an absent one as an empty table of its
  // name; the old cache file is replaced only when all nine were written.
  TVRRC SaveSystemTablesToFile(const pm::platform::CalendarTime& stamp);
  // Reads the nine tables into the record; those read before a failure
  // stay in place.
  TVRRC LoadSystemTablesFromFile(const pm::platform::CalendarTime& expected);
  // The field of system table n (file order, from 0).
  HRTM& SystemTable(int n);
  TVRRC LoadSystemTablesFromServer();
  TVRRC SystemTablesLoadError();
  // Frees the table and runs the named query into it.
  TVRRC LoadInto(HRTM& table, const char* query, DWORD rowHint);
  // Frees every table this record caches and empties the lookup maps.
  void FreeCachedTables();
  bool ClassRow(short classId, HRTMROW& row) const;
  LONG ClassColumn(short classId, int column) const;

  HRTM m_hClassRTM = 0;
  QNORepositoryCreationInfo* m_pCreationInfo = nullptr;
  int m_nCreationInfoCount = 0;
  CString m_strServerUserName;
  CString m_strRoleName;
  CQNUser* m_pLoggedInUser = nullptr;
  DWORD m_nSessionId = 0;
  // A new value of the process-wide count of catalogue changes.
  static DWORD NextCatalogueGeneration();
  DWORD m_nClassTableGeneration = NextCatalogueGeneration();
  int m_bTiming = 0;
  int m_bMergeToTarget = 0;
  std::unique_ptr<CQNServerProc> m_pQueryServer;
  HRTM m_hPhysicalProps = 0;
  CQNMapSysIdToRow m_ClassIdMap;
  CMapStringToRtmRow m_ClassNameMap;
  CQNMapSysIdToRow m_PhysPropIdMap;
  CMapStringToRtmRow m_PhysPropNameMap;
  HRTM m_hUsers = 0;
  HRTM m_hPermObjects = 0;
  HRTM m_hPermProfiles = 0;
  HRTM m_hQueryList = 0;
  unsigned short m_nQueryClassId = 0;
  HRTM m_hMergeOptions = 0;
  HRTM m_hPermissionTypes = 0;
  HRTM m_hProperties = 0;
  HRTM m_hMacroRelationships = 0;
  HRTM m_hTraceEvents = 0;
  HRTM m_hLockTypes = 0;
  HRTM m_hActions = 0;
  HRTM m_hMetaActions = 0;
  HRTM m_hReportDefinitions = 0;
  CString m_strLoggedUserName;
  // Property name -> GetPropertyId's answers, taken from the rows of that
  // name in table order: the first row's id (low 16 bits) and the first id
  // other than 781 (high 16 bits; 781 when every row has it), which the
  // library's "Description" answers.
  CQNTextIndex m_PropertyIdsByName;
  QNDiagnoseCallback m_pDiagnoseCallback = nullptr;
  WORD m_nStateFlags = 0;
  CQNObject* m_pUserChain = nullptr;
  CQNObject* m_pLibraryChain = nullptr;
  CQNObject* m_pProfileChain = nullptr;
  DWORD m_nBulkCopyExpectedRows = 0;
  DWORD m_nBulkCopyRowsInBatch = 0;
  DWORD m_nBulkCopyRowsSent = 0;
  DWORD m_nDiagramId = 0;
  DWORD m_nSubjectAreaId = 0;
  CString m_strSubjectAreaName;
  CQNApplication* m_pApplication = nullptr;
  short m_nClientId = 0;
  CString m_strIndexTablespace;
  std::map<CString, DWORD> m_Timings;
  CQNTimer m_Timer{1, 10};
  DWORD m_RetrievalStats[kRetrievalStatCount] = {};
  std::unique_ptr<QNLockManager> m_pLockManager;
  int m_nMergeResultDestination = 0;
};

namespace pm::repocore {

// One section of a query catalogue file: its header fields and query text.
struct CatalogueSection {
  std::string className, outputClassName, name, description, author, text;
};
// Splits a section "[class|output class|name|description|author]text":
// 1 when the header is sound, 0 for a header error (a "|" or "]" missing,
// a "|" after the "]", an empty name), -1 when there is no "[".
REPOOBJECTS_API int ParseCatalogueSection(const std::string& section, CatalogueSection& out);

// The model object of a persistence unit that the class factory made for an
// allocation (CQNPersistenceUnit::GetObjectA), which the persistence units
// of the repository models supply.
class REPOOBJECTS_API AllocationHost {
 public:
  virtual ~AllocationHost() = default;
  virtual CQNObject* unitObject(CQNPersistenceUnit* unit) = 0;
};
// Until the units' host is installed: none, so a unit's class allocates
// nothing (2, reported).
class REPOOBJECTS_API NoUnitAllocation : public AllocationHost {
 public:
  CQNObject* unitObject(CQNPersistenceUnit*) override { return nullptr; }
};
// The host is not owned; null puts NoUnitAllocation back.
REPOOBJECTS_API void SetAllocationHost(AllocationHost* host);
REPOOBJECTS_API AllocationHost& CurrentAllocationHost();

// The class-id lookup by name that the permission inserts turn class names
// with (0 for an unknown name).
class REPOOBJECTS_API MetadataLookupHost {
 public:
  virtual ~MetadataLookupHost() = default;
  virtual unsigned short classId(CQNRepository* repository, const char* name) = 0;
};
// The metadata interface's (QNOQuillon::Metadata, ClassIdFromName); tests
// derive their answers from it.
class REPOOBJECTS_API BuiltMetadataLookup : public MetadataLookupHost {
 public:
  unsigned short classId(CQNRepository* repository, const char* name) override;
};
// The host is not owned; null puts BuiltMetadataLookup back.
REPOOBJECTS_API void SetMetadataLookupHost(MetadataLookupHost* host);
REPOOBJECTS_API MetadataLookupHost& CurrentMetadataLookupHost();

// The name of the repository's cache file in the folder: a hash of the
// server type, the server, the database and the whole repository name,
// with the extension ".mst".
REPOOBJECTS_API std::string SystemTableFileName(const std::string& folder,
                                                const std::string& serverType,
                                                const std::string& server,
                                                const std::string& database,
                                                const std::string& repository);

}  // namespace pm::repocore
