#pragma once
// The flat function set of the repository layer: plain functions, exported
// by their names, through which other programs drive the layer without its
// classes. Each entry turns handles into objects (handle 0 and handles of
// dropped objects find nothing and get the entry's failure answer), guards
// its arguments and forwards to the class operation. No exception leaves
// an entry: each catches, logs and answers its failure code.
//
// Object handles are the 32-bit handles of the layer's handle table; update
// records, scripts, display records, units and factory contexts are passed
// as plain pointers.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

class CQNAbstractAppCallback;
class CQNApplication;
class CQNFactoryContext;
class CQNPersistenceUnit;
class CQNUpdate;
class CQNUpdateDisplay;
class CQNUpdateScript;
struct AppServerInfo;
struct ARCHIVE_HEADER;

// The build of this repository layer that the build check compares.
inline constexpr DWORD kQNLayerBuild = 4415;
// Texts of the flat set that the callers read (the name buffers of the
// report definitions and of the owner and user names: 128 and the end).
inline constexpr std::size_t kQNNameBuffer = 129;

using QNStatusProc = void (*)(const char*);
// The master-database callback: the layer's buffer and its size.
using QNMasterDbProc = int (*)(char* buffer, int size);
// The application's update callback handed to QNObjectUpdate.
using QNObjectUpdateProc = void*;

// The query callback of the export: it writes each row of a table into the
// export file (a section begun at the first row) and keeps none.
class REPOOBJECTS_API CQNImporExportCallback : public CKWAbstractQueryCallback {
 public:
  LONG Filter(DWORD rowLow, DWORD rowHigh, void* data) override;
};

extern "C" {

// --- Start-up, connection and layer settings ---
REPOOBJECTS_API TVRRC QNStartup(HWND parent, QNStatusProc status, const char* server,
                                bool windowsAuth, const char* user, const char* password,
                                const char* database, void* appData, QNMasterDbProc masterDb);
REPOOBJECTS_API TVRRC QNShutdown();
REPOOBJECTS_API HWND QNSetMessageBoxParent(HWND window);
REPOOBJECTS_API int QNIsConnected();
REPOOBJECTS_API DWORD QNGetCurrentRepository();
REPOOBJECTS_API void QNSetUJMMasterDB(const char* name);
REPOOBJECTS_API const char* QNGetUJMMasterDB();
REPOOBJECTS_API const char* QNGetIniFileName();
REPOOBJECTS_API void QNSetDiagnoseCallback(DWORD repository, QNDiagnoseCallback callback);
REPOOBJECTS_API int QNObjectEnableValidation(int on);
// QNSetAppInstance: repository/repocore/query_file.h.
REPOOBJECTS_API TVRRC RepositoryUpdate(DWORD repository);
REPOOBJECTS_API TVRRC QNRefreshSystemTable(DWORD repository);
REPOOBJECTS_API TVRRC QNDiagnose();
REPOOBJECTS_API TVRRC QNRepairDefect();
REPOOBJECTS_API void QNMemoryDump();
REPOOBJECTS_API TVRRC QNLogin();
REPOOBJECTS_API TVRRC QNLogout();
REPOOBJECTS_API DWORD QNGetEditedVersion();
REPOOBJECTS_API DWORD QNDropEditedVersion();
REPOOBJECTS_API DWORD QNGetAvailableSearches();
REPOOBJECTS_API DWORD QNSearch();
REPOOBJECTS_API DWORD QNIsSearchProp();

// --- Sessions ---
REPOOBJECTS_API DWORD QNApplicationSessionStart(DWORD repository, CQNApplication* application);
REPOOBJECTS_API DWORD QNSessionStart(DWORD repository);
REPOOBJECTS_API DWORD QNSessionId(DWORD repository);
REPOOBJECTS_API LONG QNSessionLoginId();
REPOOBJECTS_API DWORD QNSessionUser(DWORD repository);
REPOOBJECTS_API const char* QNSessionUserName(DWORD repository);
REPOOBJECTS_API TVRRC QNSessionResume(DWORD repository, DWORD sessionId);
REPOOBJECTS_API int QNSessionTimings(DWORD repository);
REPOOBJECTS_API DWORD QNSessionMemory(DWORD* current, DWORD* peak);
REPOOBJECTS_API void QNSessionEnd(DWORD repository, DWORD sessionId);
REPOOBJECTS_API TVRRC QNEndAllSessions(DWORD repository, DWORD selector);
REPOOBJECTS_API TVRRC QNUseRepositoryDB(DWORD repository);

// --- Creating, allocating and finding objects ---
REPOOBJECTS_API TVRRC QNObjectCreate(const char* name, const char* className, DWORD context,
                                     DWORD ignored, DWORD* object, QNORepositoryCreationInfo* info);
REPOOBJECTS_API TVRRC QNObjectAllocate(const char* name, const char* className, DWORD context,
                                       DWORD* object);
REPOOBJECTS_API TVRRC QNObjectAllocateWithId(DWORD id, const char* name, const char* className,
                                             DWORD listId, DWORD context, DWORD* object);
REPOOBJECTS_API TVRRC QNObjectAllocateClosed(DWORD id, DWORD context, DWORD* object);
REPOOBJECTS_API TVRRC QNListObjectAllocate(const char* memberClass, const char* listName,
                                           DWORD* list);
REPOOBJECTS_API DWORD QNObjectFind(const char* className, DWORD id, DWORD context);
REPOOBJECTS_API TVRRC QNListAppend(DWORD list, DWORD other);

// --- Opening, closing and the life of objects ---
REPOOBJECTS_API int QNObjectIsOpen(DWORD object);
REPOOBJECTS_API TVRRC QNObjectOpen(DWORD object, WORD mode);
REPOOBJECTS_API TVRRC QNObjectClose(DWORD object);
REPOOBJECTS_API TVRRC QNObjectCloseWithFlags(DWORD object, WORD flags);
REPOOBJECTS_API TVRRC QNObjectLeave(DWORD object);
REPOOBJECTS_API TVRRC QNObjectUse(DWORD object);
REPOOBJECTS_API TVRRC QNObjectDrop(DWORD object);
REPOOBJECTS_API TVRRC QNObjectDelete(DWORD object);
REPOOBJECTS_API TVRRC QNObjectRename(DWORD object, const char* name);
REPOOBJECTS_API DWORD QNObjectCopy(DWORD object, DWORD target, DWORD flags);
REPOOBJECTS_API TVRRC QNObjectSetVersion(DWORD object, DWORD version);
REPOOBJECTS_API DWORD QNObjectLockedBy(DWORD id, char* userName);

// --- Members, parents and names ---
REPOOBJECTS_API TVRRC QNObjectAdd(DWORD container, DWORD member);
REPOOBJECTS_API TVRRC QNObjectRemove(DWORD container, DWORD member);
REPOOBJECTS_API DWORD QNObjectSelect(DWORD list, int index);
REPOOBJECTS_API int QNObjectSize(DWORD object);
REPOOBJECTS_API TVRRC QNObjectMakeParent(DWORD object, DWORD parent);
REPOOBJECTS_API TVRRC QNObjectMakeParentWithId(DWORD object, DWORD parent);
REPOOBJECTS_API const char* QNObjectName(DWORD object);
REPOOBJECTS_API void QNObjectSetName(DWORD object, const char* name);
REPOOBJECTS_API int QNObjectDesignation(DWORD object, char* buffer, int length, int flag);
REPOOBJECTS_API int QNObjectInfoName(DWORD object, char* buffer, int length);
REPOOBJECTS_API int QNObjectPath(DWORD object, char* buffer);
REPOOBJECTS_API const char* QNObjectClass(DWORD object);
REPOOBJECTS_API SHORT QNObjectClassId(DWORD object);
REPOOBJECTS_API WORD QNObjectSubclassId(DWORD object);
REPOOBJECTS_API SHORT QNObjectAccessMode(DWORD object);
REPOOBJECTS_API DWORD QNObjectUseCount(DWORD object);
REPOOBJECTS_API int QNObjectPhysicalPropCount(DWORD object);
REPOOBJECTS_API int QNObjectFeatureCount(DWORD object);
REPOOBJECTS_API DWORD QNObjectId(DWORD object);
REPOOBJECTS_API void QNObjectClearId(DWORD object);
REPOOBJECTS_API DWORD QNSubObjectId(DWORD object);
REPOOBJECTS_API DWORD QNObjectAssociation(DWORD object, const char* association, char* buffer);
REPOOBJECTS_API TVRRC QNObjectIsModified(DWORD object, int* modified);
REPOOBJECTS_API char* QNObjectRetrieveDescription(DWORD object, char* buffer, int length);
REPOOBJECTS_API DWORD QNObjectFromPath();
REPOOBJECTS_API DWORD QNObjectListFromPaths();
REPOOBJECTS_API DWORD QNObjectInfo();
REPOOBJECTS_API DWORD QNWindowCanSelect();
REPOOBJECTS_API DWORD QNWindowGetSelected();
REPOOBJECTS_API DWORD QNWindowCanEdit();
REPOOBJECTS_API DWORD QNObjectIsInvisible();
REPOOBJECTS_API DWORD QNDiagramSnapshot();
REPOOBJECTS_API TVRRC QNWindowSelect();
REPOOBJECTS_API TVRRC QNWindowEdit();

// --- Iterators and properties ---
REPOOBJECTS_API TVRRC QNIteratorCreate(DWORD container, SHORT classId, DWORD* iterator);
REPOOBJECTS_API DWORD QNIteratorFirst(DWORD iterator);
REPOOBJECTS_API DWORD QNIteratorNext(DWORD iterator);
REPOOBJECTS_API TVRRC QNPropertySet(DWORD object, const char* name, int type, WORD length,
                                    const void* value);
REPOOBJECTS_API TVRRC QNPropertyGet(DWORD object, const char* name, int type, WORD length,
                                    void* buffer);
REPOOBJECTS_API TVRRC QNPropertyUpdate();
REPOOBJECTS_API TVRRC QNFeatureGet();

// --- Profile assignments ---
REPOOBJECTS_API TVRRC QNProfAssignmentsRetrieve(DWORD object);
REPOOBJECTS_API HRTM QNProfAssignmentsGet(DWORD object);
REPOOBJECTS_API DWORD QNProfAssignmentGet(DWORD object, DWORD user);
REPOOBJECTS_API HRTMROW QNProfAssignmentSet(DWORD object, DWORD user, DWORD profile);
REPOOBJECTS_API void QNProfAssignmentUpdateHandles(DWORD object, DWORD profiles, DWORD users);

// --- Trace archive, messages, queries and scripts ---
REPOOBJECTS_API DWORD QNTraceArchive(DWORD repository, const char* fileName);
REPOOBJECTS_API TVRRC QNArchiveStatus(DWORD repository, const char* fileName,
                                      ARCHIVE_HEADER* header);
REPOOBJECTS_API DWORD QNNextMessageSerial();
REPOOBJECTS_API const char* QNGetMessageText(DWORD serial);
REPOOBJECTS_API HRTM QNQueryList(DWORD repository);
REPOOBJECTS_API TVRRC QNQueryListUpdate(DWORD repository, HRTMROW* row, const char* name,
                                        const char* text, const char* description,
                                        const char* author);
REPOOBJECTS_API HRTM QNQueryExecute(DWORD repository, const char* name, CArray<CString>* parameters,
                                    QNQueryCallback callback, DWORD rowsPerBlock);
REPOOBJECTS_API HRTM QNQueryExecuteText(DWORD repository, const char* tableName, const char* text,
                                        QNQueryCallback callback);
REPOOBJECTS_API TVRRC QNExecuteScript1(const char* fileName, const char* argument);
REPOOBJECTS_API TVRRC QNExecuteScript2(const char* fileName, const char* argument1,
                                       const char* argument2);
REPOOBJECTS_API TVRRC LoadQueryFile(DWORD repository, const char* fileName);
REPOOBJECTS_API WORD QNEncode(DWORD repository, const char* kind, const char* name);
REPOOBJECTS_API const char* QNDecode(DWORD repository, const char* kind, WORD id);
REPOOBJECTS_API const char* QNGetDefaultExtension(DWORD repository);

// --- Permissions, users and finding ---
REPOOBJECTS_API HRTM QNObjectGetPermissions(DWORD object);
REPOOBJECTS_API int QNObjectGetPermission(DWORD object, const char* action);
REPOOBJECTS_API HRTM QNRepositoryGetPermTypes(DWORD repository);
REPOOBJECTS_API int QNAmIQuillonAdministrator();
REPOOBJECTS_API int QNIsUserQuillonAdministrator(DWORD repository);
REPOOBJECTS_API TVRRC QNSyncUsers(DWORD repository);
REPOOBJECTS_API void QNRemoveUserFromProfileAssignments(DWORD repository, DWORD user);
REPOOBJECTS_API HRTM QNFindInContext(DWORD context, SHORT classId);
REPOOBJECTS_API DWORD QNObjectWord(DWORD object);
REPOOBJECTS_API DWORD QNObjectSetWord(DWORD object, DWORD word);
REPOOBJECTS_API int QNGetObjectParentCount(DWORD object);
REPOOBJECTS_API DWORD QNGetObjectParent(DWORD object, int index);
REPOOBJECTS_API const char* QNFileName(DWORD object);
REPOOBJECTS_API const char* QNServerName(DWORD object);
REPOOBJECTS_API int QNObjectIsInSubjectArea(DWORD object, DWORD subjectArea);
REPOOBJECTS_API int QNGetParentSubjectAreas(DWORD object, DWORD** ids);
REPOOBJECTS_API DWORD QNEnableLibraryFiltering(DWORD repository, int on);
REPOOBJECTS_API int QNIsLibraryFilteringEnabled(DWORD repository);
REPOOBJECTS_API HRTM QNGetContentsClassList(DWORD object);
REPOOBJECTS_API WORD QNGetPropertyIdForClass(SHORT classId, const char* propertyName);
REPOOBJECTS_API HRTM QNGetClassList(DWORD repository);
REPOOBJECTS_API HRTM QNGetClassRtm(DWORD repository);

// --- Update records, scripts and display records ---
REPOOBJECTS_API int QNUpdateIsInternal(CQNUpdate* update);
REPOOBJECTS_API int QNUpdateIsInConflict(CQNUpdate* update);
REPOOBJECTS_API int QNUpdateIsHighestLevelConverse(CQNUpdate* update);
REPOOBJECTS_API int QNUpdateIsToSubjectArea(CQNUpdate* update, DWORD subjectArea);
REPOOBJECTS_API int QNUpdateScriptIs2WayConflicts(CQNUpdateScript* script);
REPOOBJECTS_API const char* QNGetUpdateScriptTitle(CQNUpdateScript* script);
REPOOBJECTS_API int QNUpdateScriptIsFacts(CQNUpdateScript* script);
REPOOBJECTS_API int QNAbbreviateDisplay(CQNUpdateScript* script);
REPOOBJECTS_API DWORD QNUpdateScriptPreImage(CQNUpdateScript* script);
REPOOBJECTS_API DWORD QNUpdateScriptPostImage(CQNUpdateScript* script);
REPOOBJECTS_API int QNUpdateScriptGetPrePostImage(CQNUpdateScript* script, DWORD* pre, DWORD* post);
REPOOBJECTS_API void QN2WayMergeReport();
REPOOBJECTS_API void QNSetMergeResultDestination(int destination);
REPOOBJECTS_API int QNGetMergeResultDestination();
REPOOBJECTS_API void QNSetCurrentMergeOption(WORD first, WORD second);
REPOOBJECTS_API int QNSetMerging(int on);
REPOOBJECTS_API int QNSetUsePhysicalNameCompare(int on);
REPOOBJECTS_API int QNUsePhysicalNameCompare();
REPOOBJECTS_API DWORD QNUpdateDisplayGetProp(CQNUpdateDisplay* display, int column);
REPOOBJECTS_API void QNUpdateDisplaySetProp(CQNUpdateDisplay* display, int column, DWORD value);
REPOOBJECTS_API int QNUpdateDisplayGetDescription(CQNUpdateDisplay* display, char* buffer,
                                                  int length);
REPOOBJECTS_API int QNUpdateDisplayGetObjectProperty(CQNUpdateDisplay* display, char* buffer,
                                                     int length);
REPOOBJECTS_API int QNUpdateDisplayGetObjectAction(CQNUpdateDisplay* display, char* buffer,
                                                   int length);
REPOOBJECTS_API HRTM QNUpdateDisplayGetPopupInfo(CQNUpdateDisplay* display);
REPOOBJECTS_API DWORD QNUpdateDisplayGetParent(CPtrList* list, CQNUpdateDisplay* display,
                                               int index);
REPOOBJECTS_API DWORD QNUpdateDisplayGetChild(CPtrList* list, CQNUpdateDisplay* display, int index);
REPOOBJECTS_API DWORD UpdateDisplayGetProp(CQNUpdateDisplay* display, int column);
REPOOBJECTS_API void UpdateDisplayGetDescription(CQNUpdateDisplay* display, CString* text);

// --- Server calls, versions, library trees and report definitions ---
REPOOBJECTS_API int QNServerCall(DWORD ignored, const char* procedure, int argument);
REPOOBJECTS_API TVRRC QNIncrementVersion(DWORD objectId);
REPOOBJECTS_API TVRRC QNLibraryTree(DWORD repository, DWORD first, DWORD second);
REPOOBJECTS_API TVRRC QNUpdateLibraryTree(DWORD repositoryId, int value, int* out);
REPOOBJECTS_API int QNReportDefCreate(const char* name, const BYTE* data, DWORD length);
REPOOBJECTS_API int QNReportDefDelete(const char* name);
REPOOBJECTS_API int QNReportDefRename(const char* oldName, const char* newName);
REPOOBJECTS_API int QNReportDefUpdate(const char* name, const BYTE* data, DWORD length);
REPOOBJECTS_API HRTMROW QNReportDefGetFirst(DWORD repository, HRTMROW* position);
REPOOBJECTS_API void QNReportDefGetNext(DWORD repository, char* name, BYTE** data, DWORD* length,
                                        HRTMROW* position);
REPOOBJECTS_API void SetQuillonRoleName(DWORD repository, const char* roleName);
REPOOBJECTS_API void GetQuillonOwner(DWORD repository, char* buffer);
REPOOBJECTS_API void GetCurrentLoggedUser(DWORD repository, char* buffer);

// --- Connection and server types ---
REPOOBJECTS_API AppServerInfo* QNGetCurrentConnect();
REPOOBJECTS_API WORD QNGetDBMSType();
REPOOBJECTS_API const char* QNGetAppOdbcDefaultDB();
REPOOBJECTS_API const char* QNGetCurrentUser();
REPOOBJECTS_API const char* QNGetCurrentServer();
REPOOBJECTS_API const char* QNGetCurrentPassword();
REPOOBJECTS_API const char* QNGetCurrentDatabase();
REPOOBJECTS_API const char* QNGetCurrentAppServer();
REPOOBJECTS_API const char* QNGetCurrentWinAuth();
REPOOBJECTS_API AppServerInfo* QNFindServerTypeByNdx(WORD index);
REPOOBJECTS_API AppServerInfo* QNFindServerTypeByName(const char* name);
REPOOBJECTS_API WORD QNGetServerTypeCount();
REPOOBJECTS_API const char* QNGetAppServerName(AppServerInfo* type);
REPOOBJECTS_API const char* QNGetAppServerDatabaseString(AppServerInfo* type);
REPOOBJECTS_API const char* QNGetAppServerSizeString(AppServerInfo* type);
REPOOBJECTS_API WORD QNGetAppServerDBMS(AppServerInfo* type);
REPOOBJECTS_API WORD QNGetAppServerVers(AppServerInfo* type);
REPOOBJECTS_API const char* QNGetAppServerCommand(AppServerInfo* type, int index);
REPOOBJECTS_API int QNIsAppDatabaseNameRequired(AppServerInfo* type);

// --- Persistence units, libraries and the schema ---
REPOOBJECTS_API const char* QNGetCurrentPersistenceUnitName();
REPOOBJECTS_API int QNOwnsClass(SHORT classId);
REPOOBJECTS_API int QNIsPersistenceUnit(DWORD repository, SHORT classId);
REPOOBJECTS_API DWORD QNPersistenceUnitGetObjectHandle(CQNPersistenceUnit* unit);
REPOOBJECTS_API DWORD QNPersistenceUnitGetLibraryHandle(CQNPersistenceUnit* unit);
REPOOBJECTS_API DWORD QNPersistenceUnitGetRepositoryHandle(CQNPersistenceUnit* unit);
REPOOBJECTS_API TVRRC QNSavePersistenceUnitVersion(CQNPersistenceUnit* unit, const char* name,
                                                   const char* description, DWORD* versionId);
REPOOBJECTS_API int QNIsPersistenceUnitAlreadyOpen(DWORD repository, CQNFactoryContext* context);
REPOOBJECTS_API DWORD QNCreateLibrary(const char* name, DWORD repository, DWORD id);
REPOOBJECTS_API CQNPersistenceUnit* QNCreatePersistenceUnit(SHORT classId,
                                                            CQNFactoryContext* context,
                                                            DWORD contextObject);
REPOOBJECTS_API TVRRC QNOpenPersistenceUnitFromContext(DWORD repository,
                                                       CQNFactoryContext* unitContext,
                                                       CQNFactoryContext* libraryContext, WORD mode,
                                                       CQNPersistenceUnit** unit);
REPOOBJECTS_API TVRRC QNOpenPersistenceUnit(DWORD repository, DWORD library,
                                            CQNFactoryContext* context, WORD mode,
                                            CQNPersistenceUnit** unit);
REPOOBJECTS_API TVRRC QNRetrievePersistenceUnitFromServer(CQNPersistenceUnit* unit, DWORD value);
REPOOBJECTS_API TVRRC QNUpdatePersistenceUnit(DWORD repository, CQNPersistenceUnit* unit,
                                              CQNPersistenceUnit* second, int first, int other,
                                              CQNAbstractAppCallback* callback,
                                              CQNPersistenceUnit** out);
REPOOBJECTS_API void QNBindPersistenceUnitToApplication(CQNPersistenceUnit* unit,
                                                        CQNAbstractAppCallback* callback);
REPOOBJECTS_API void QNDisplayPersistenceUnit(CQNPersistenceUnit* unit);
REPOOBJECTS_API void QNBindRepository(CQNApplication* application, DWORD repository);
REPOOBJECTS_API TVRRC QNServerUpdate(DWORD repository, QNORepositoryCreationInfo* info);
REPOOBJECTS_API DWORD QNGetDiagramLibrary(DWORD object);
REPOOBJECTS_API int QNSetIsInstalling(int on);
REPOOBJECTS_API TVRRC QNServerRemoveObsoleteTables(const char* text);
REPOOBJECTS_API TVRRC QNServerConvertTo40(bool option, bool diagnostics);
REPOOBJECTS_API DWORD QNLibraryDeletesToProcess();
REPOOBJECTS_API DWORD QNFilterLibrary();
REPOOBJECTS_API DWORD QNSynchFromRtm();
REPOOBJECTS_API DWORD QNSynchToRtm();

// --- Factory contexts and callbacks ---
REPOOBJECTS_API CQNFactoryContext* QNNewFactoryContext();
REPOOBJECTS_API CQNFactoryContext* QNNewFactoryContextFromObject(DWORD object);
REPOOBJECTS_API CQNFactoryContext* QNNewSimpleFactoryContext();
REPOOBJECTS_API CQNFactoryContext* QNNewSimpleFactoryContextFromObject(DWORD object);
REPOOBJECTS_API void QNDeleteFactoryContext(CQNFactoryContext* context);
REPOOBJECTS_API void QNDeleteAbstractAppCallback(CQNAbstractAppCallback* callback);
REPOOBJECTS_API const char* QNFactoryContextGetName(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetName(CQNFactoryContext* context,
                                                           const char* name);
REPOOBJECTS_API SHORT QNFactoryContextGetClass(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetClass(CQNFactoryContext* context,
                                                            SHORT classId);
REPOOBJECTS_API DWORD QNFactoryContextGetObjectId(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetObjectId(CQNFactoryContext* context,
                                                               DWORD value);
REPOOBJECTS_API DWORD QNFactoryContextGetSubObjectId(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetSubObjectId(CQNFactoryContext* context,
                                                                  DWORD value);
REPOOBJECTS_API DWORD QNFactoryContextGetArchive(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetArchive(CQNFactoryContext* context,
                                                              DWORD value);
REPOOBJECTS_API DWORD QNFactoryContextGetParentId(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetParentId(CQNFactoryContext* context,
                                                               DWORD value);
REPOOBJECTS_API WORD QNFactoryContextGetParentRel(CQNFactoryContext* context);
REPOOBJECTS_API CQNFactoryContext* QNFactoryContextSetParentRel(CQNFactoryContext* context,
                                                                WORD value);

// --- Build check and locks ---
REPOOBJECTS_API TVRRC QNValidateBuildNumber(SHORT applicationCode, DWORD applicationBuild);
REPOOBJECTS_API int QNObjIsLockedInCurSession(DWORD objectId, int lockType, int level);
REPOOBJECTS_API int QNObjIsLockedInOtherSession(DWORD objectId, DWORD* sessionId, int lockType,
                                                int level);
REPOOBJECTS_API int QNObjectLock(DWORD objectId, DWORD* lockId, int lockType, int level);
REPOOBJECTS_API int QNObjectUnlock(DWORD objectId, int lockType, int level);
REPOOBJECTS_API int QNObjectUnlockAll(DWORD objectId);
REPOOBJECTS_API int QNLockGroupUnlock(DWORD lockId);
// Appends who holds a lock on the object: of the given lock type (a
// LockType_e value), or with 0 of any type, the update lock's holder
// first, else another session's.
REPOOBJECTS_API void QNLockFailAddMessage(DWORD objectId, CString* message, int lockType = 0);

// --- Model-object listing ---
// The path is taken by value; the stamp is the caller's text of its last
// successful call, compared and updated here.
REPOOBJECTS_API HRTM QNCllbckGetModelObjects(DWORD first, CString path, CString& stamp);
REPOOBJECTS_API TVRRC QNCllbckGetModelObjectsFiltered(DWORD first, CString path, CString& stamp,
                                                      CKWAbstractQueryCallback* filter, void* data);

// --- Object import and export, typed buffers ---
REPOOBJECTS_API void QNExportObject(DWORD ignored, DWORD repository, const char* fileName);
REPOOBJECTS_API void QNImportObject(DWORD ignored, const char* fileName);
REPOOBJECTS_API LONG GetIntValue(int type, WORD length, const void* buffer);
REPOOBJECTS_API TVRRC PutIntValue(LONG value, int type, WORD length, void* buffer);
REPOOBJECTS_API TVRRC GetPointerValue(int type, WORD length, const void* buffer, DWORD* object);
REPOOBJECTS_API TVRRC PutPointerValue(DWORD object, int type, WORD length, void* buffer);

}  // extern "C"

namespace pm::repomodels {

// What the lock message reads of an object: its name, class id and whether
// both its lock flags are on.
struct FlatObjectInfo {
  CString name;
  SHORT classId = 0;
  bool modelLock = false;
};

// The operations of classes built in other parts of the layer that the flat
// set forwards to: the plug-in repository's opening, saving and open-unit
// test, the repository's schema update, the narrow interface's object
// information and the subject areas' membership test.
class REPOOBJECTS_API FlatPartnerHost {
 public:
  virtual ~FlatPartnerHost() = default;
  // The opened unit comes back in `opened` (null when none is).
  virtual TVRRC openPersistenceUnitFromContext(CQNRepository* repository, CQNFactoryContext* unit,
                                               CQNFactoryContext* library, WORD mode,
                                               int checkAccessed, CQNPersistenceUnit*& opened) = 0;
  virtual TVRRC openPersistenceUnit(CQNRepository* repository, CQNObject* library,
                                    CQNFactoryContext* unit, WORD mode,
                                    CQNPersistenceUnit*& opened) = 0;
  // The unit the save made comes back in `made` (null when none is).
  virtual TVRRC updatePersistenceUnit(CQNRepository* repository, CQNPersistenceUnit* stored,
                                      CQNPersistenceUnit* client, int review, int refresh,
                                      CQNAbstractAppCallback* callback,
                                      CQNPersistenceUnit*& made) = 0;
  virtual int isPersistenceUnitAlreadyOpen(CQNRepository* repository,
                                           CQNFactoryContext* context) = 0;
  virtual TVRRC serverUpdate(CQNRepository* repository) = 0;
  // None when the object is unknown.
  virtual std::optional<FlatObjectInfo> objectInfo(DWORD objectId) = 0;
  virtual int isInSubjectArea(CQNObject* object, CQNObject* subjectArea) = 0;
};

// The layer's own: the plug-in repository's OpenPersistenceUnit and Update
// (kTvrNotSupported from a repository that is no plug-in repository), the
// repository's IsPersistenceUnitAlreadyOpen and ServerUpdate, the narrow
// interface's GetObjectInfo and the object's IsInSubjectArea.
class REPOOBJECTS_API BuiltFlatPartners : public FlatPartnerHost {
 public:
  TVRRC openPersistenceUnitFromContext(CQNRepository* repository, CQNFactoryContext* unit,
                                       CQNFactoryContext* library, WORD mode, int checkAccessed,
                                       CQNPersistenceUnit*& opened) override;
  TVRRC openPersistenceUnit(CQNRepository* repository, CQNObject* library, CQNFactoryContext* unit,
                            WORD mode, CQNPersistenceUnit*& opened) override;
  TVRRC updatePersistenceUnit(CQNRepository* repository, CQNPersistenceUnit* stored,
                              CQNPersistenceUnit* client, int review, int refresh,
                              CQNAbstractAppCallback* callback, CQNPersistenceUnit*& made) override;
  int isPersistenceUnitAlreadyOpen(CQNRepository* repository, CQNFactoryContext* context) override;
  TVRRC serverUpdate(CQNRepository* repository) override;
  std::optional<FlatObjectInfo> objectInfo(DWORD objectId) override;
  int isInSubjectArea(CQNObject* object, CQNObject* subjectArea) override;
};

// The host is not owned; null puts BuiltFlatPartners back. Answers the host
// set before (null when it was BuiltFlatPartners).
REPOOBJECTS_API FlatPartnerHost* SetFlatPartnerHost(FlatPartnerHost* host);

// The merge option pair QNSetCurrentMergeOption stores for the inverse
// execution.
REPOOBJECTS_API extern WORD g_currentMergeOption[2];

// The tables of the older schema generation that the export writes, in
// file order; the import takes no other.
inline constexpr int kExportTableCount = 26;
REPOOBJECTS_API extern const char* const kExportTables[kExportTableCount];
// The index of the name in the list (exact), -1 for another name.
REPOOBJECTS_API int ExportTableIndex(const char* name);

// Reads a whole export file: each section's table with its index in the
// list, in file order. False (reported, nothing kept) for a file that does
// not open, a section that does not read whole or a table outside the list.
REPOOBJECTS_API bool ReadImportFile(const char* fileName,
                                    std::vector<std::pair<int, HRTM>>& tables);

// Tests: the save guard's recorded update keys are forgotten
// (plugin_save.cpp).
REPOOBJECTS_API void ForgetRecordedUpdateKeys();

// Tests: the flat set's own state back to its start (partner defaults, the
// merge option, the export file) and the save guard's recorded keys.
REPOOBJECTS_API void ResetFlatFunctions();

}  // namespace pm::repomodels
