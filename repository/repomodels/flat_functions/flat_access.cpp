// The flat function set, second half: permissions and administrators,
// finding in a context, update records, scripts and display records,
// server calls, library trees, report definitions, the connection and the
// server types, persistence units, factory contexts, the build check and
// locks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/host_slot.h"
#include "repository/repocore/application.h"
#include "repository/repocore/bin_text.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/report_def.h"
#include "repository/repomodels/flat_functions/flat_support.h"
#include "repository/repomodels/match_semantic_registry.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/unit_opening.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

using namespace pm::repomodels::flat;
using pm::repocore::ReportMessage;

namespace pm::repomodels {

// Clears opened first, so a caller sees null after a failure that sets nothing. The two contexts
// change places on the way: this method takes the unit before the library, while
// OpenPersistenceUnit takes the library before the unit. Both have the same type, so the compiler
// would not notice a mix-up.
TVRRC BuiltFlatPartners::openPersistenceUnitFromContext(CQNRepository* repository,
                                                        CQNFactoryContext* unit,
                                                        CQNFactoryContext* library, WORD mode,
                                                        int checkAccessed,
                                                        CQNPersistenceUnit*& opened) {
  opened = nullptr;
  return OpenPersistenceUnit(repository, library, unit, mode, opened, checkAccessed);
}

// The repository argument is not used; the library object alone decides where the unit is opened.
TVRRC BuiltFlatPartners::openPersistenceUnit(CQNRepository*, CQNObject* library,
                                             CQNFactoryContext* unit, WORD mode,
                                             CQNPersistenceUnit*& opened) {
  opened = nullptr;
  // The cast gives null both for a null library and for an object of another class, so either ends
  // in kTvrFailure with opened still null.
  auto* l = dynamic_cast<CQNLibrary*>(library);
  if (l == nullptr) return kTvrFailure;
  return OpenPersistenceUnit(l, unit, mode, opened);
}

// Only a plug-in repository has the Update used here. With another repository, or a null one, the
// cast gives null and the answer is kTvrNotSupported, with made null.
TVRRC BuiltFlatPartners::updatePersistenceUnit(CQNRepository* repository,
                                               CQNPersistenceUnit* stored,
                                               CQNPersistenceUnit* client, int review, int refresh,
                                               CQNAbstractAppCallback* callback,
                                               CQNPersistenceUnit*& made) {
  made = nullptr;
  auto* plugin = dynamic_cast<CQNPluginRepository*>(repository);
  if (plugin == nullptr) return kTvrNotSupported;
  CQNPersistenceUnit* local = client;
  return plugin->Update(stored, local, review, refresh, callback, made, 1, nullptr);
}

// A null context counts as not open and the repository is not asked. The repository itself must
// not be null; QNIsPersistenceUnitAlreadyOpen checks it before it calls.
int BuiltFlatPartners::isPersistenceUnitAlreadyOpen(CQNRepository* repository,
                                                    CQNFactoryContext* context) {
  return context != nullptr ? repository->IsPersistenceUnitAlreadyOpen(context) : 0;
}

TVRRC BuiltFlatPartners::serverUpdate(CQNRepository* repository) {
  return repository->ServerUpdate();
}

// Looks an object up by id through the Quillon object and narrows the answer to what
// QNLockFailAddMessage needs: name, class and whether the lock is a model lock. An empty optional
// means there was no Quillon object or it did not know the id.
std::optional<FlatObjectInfo> BuiltFlatPartners::objectInfo(DWORD objectId) {
  QNOQuillon* narrow = Quillon();
  QNOQuillonObjectInfo info;
  info.Clear();
  if (narrow == nullptr || !narrow->GetObjectInfo(objectId, info)) return std::nullopt;
  // Both flags must be set for a model lock; one alone gives the ordinary wording in the lock
  // message. The class id is narrowed to 16 bits to match the other class parameters of the flat
  // functions.
  return FlatObjectInfo{info.m_strName, static_cast<SHORT>(info.m_nClassId),
                        info.m_bFlag2 && info.m_bFlag3};
}

int BuiltFlatPartners::isInSubjectArea(CQNObject* object, CQNObject* subjectArea) {
  return object->IsInSubjectArea(subjectArea);
}

namespace {

// The slot is asked on each call and its answer is not cached, so a host set with
// SetFlatPartnerHost takes effect at the next flat call.
FlatPartnerHost& Partners() {
  return pm::platform::SharedHostSlot<FlatPartnerHost, BuiltFlatPartners>().Get();
}

}  // namespace

FlatPartnerHost* SetFlatPartnerHost(FlatPartnerHost* host) {
  return pm::platform::SharedHostSlot<FlatPartnerHost, BuiltFlatPartners>().Set(host);
}

void ResetExportState();
// Shared by the whole process rather than kept per repository. QNSetCurrentMergeOption writes both
// words and ResetFlatFunctions sets them back to 0.
WORD g_currentMergeOption[2] = {};

// Puts back the state that the flat functions keep between calls: the partner host, the export
// state, the merge options, the recorded update keys and the match semantic registry. State added
// to the flat functions that must not outlive a reset belongs here too.
void ResetFlatFunctions() {
  SetFlatPartnerHost(nullptr);
  ResetExportState();
  g_currentMergeOption[0] = g_currentMergeOption[1] = 0;
  ForgetRecordedUpdateKeys();
  QNMatchSemanticRegistry::Terminate();
}

}  // namespace pm::repomodels

namespace {

using pm::repomodels::FlatObjectInfo;
using pm::repomodels::Partners;

// Slot numbers for Keep. They count on from 20, so kSlotDatabase is 21, and a name inserted in the
// middle renumbers those after it.
enum : int { kSlotWinAuth = 20, kSlotDatabase, kSlotTitle, kSlotContextName };

// Descriptors for CQNObject::ServerCall. Each argument of a call takes three places: a descriptor,
// the address of the value and its size in bytes. The count before the first descriptor is the
// number of such triples, so a triple added to a call must raise it as well.
constexpr int kNumber = 0x1;
// The literal does not fit a signed int, hence the cast from unsigned; as an int it is -32767, and
// kOutText is -32766.
constexpr int kOut = static_cast<int>(0xFFFF8001u);
constexpr int kOutText = static_cast<int>(0xFFFF8002u);

// Null when there is no server connection object, so the callers test the result before they use
// it.
CQNServerProc* Connection() { return CQNObject::GetServerProc(); }

// Copies at most 128 characters and the end into a caller's name buffer.
void CopyName(const std::string& text, char* buffer) {
  // A null buffer is allowed, which lets the callers pass on an optional argument unchecked.
  if (buffer == nullptr) return;
  // The buffer's size is not passed in, so the caller must supply kQNNameBuffer bytes. A name of
  // 200 characters is cut to its first 128, with the terminator at index 128; a name of 5 writes 6
  // bytes.
  const std::size_t n = std::min<std::size_t>(text.size(), kQNNameBuffer - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Makes a report definition object of the given name through the flat allocation and turns its
// handle into a pointer. Null means the allocation failed, gave handle 0 or gave another kind of
// object. A definition that is returned must go back through CloseAndDrop.
CQNReportDef* AllocateReportDef(const char* name) {
  DWORD handle = 0;
  if (QNObjectAllocate(name, "Report Definition", 0, &handle) != 0 || handle == 0) return nullptr;
  return dynamic_cast<CQNReportDef*>(CQNObject::Deref(handle, kAnyClass));
}

// Close needs the object, so Drop comes last and nothing touches the object after it. Callers
// therefore save any result code before they come here. Null does nothing.
void CloseAndDrop(CQNObject* object) {
  if (object == nullptr) return;
  object->Close(0);
  object->Drop();
}

// A 0 for type or level matches any value. With type 0 and level 2, each lock of isolation level 2
// matches, whatever its type; with both 0, every lock does.
bool LockMatches(const QNLockInfo& lock, int type, int level) {
  return (type == 0 || lock.lockType == type) && (level == 0 || lock.isolationLevel == level);
}

}  // namespace

extern "C" {

// --- Permissions, users and finding ------------------------------------------------------

HRTM QNObjectGetPermissions(DWORD object) {
  return Guard("QNObjectGetPermissions", HRTM{0}, [&]() -> HRTM {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetPermissions() : 0;
  });
}

int QNObjectGetPermission(DWORD object, const char* action) {
  return Guard("QNObjectGetPermission", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetPermission(action) : 0;
  });
}

HRTM QNRepositoryGetPermTypes(DWORD repository) {
  return Guard("QNRepositoryGetPermTypes", HRTM{0}, [&]() -> HRTM {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->GetPermissionTypes() : 0;
  });
}

// Asks the current repository for the "Manage" permission on the repository class and answers the
// permission value as it comes. QNIsUserQuillonAdministrator differs: it takes a repository handle
// and asks the server for the user's type.
int QNAmIQuillonAdministrator() {
  return Guard("QNAmIQuillonAdministrator", 0, []() -> int {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    return r->GetPermission(static_cast<unsigned short>(CQNRepository::m_nRepositoryClass),
                            r->GetActionId("Manage"));
  });
}

int QNIsUserQuillonAdministrator(DWORD repository) {
  return Guard("QNIsUserQuillonAdministrator", 0, [&]() -> int {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return 0;
    // Comes before the status and user type calls, which are static and take no repository of
    // their own.
    r->UseDB();
    LONG userId = 0;
    // All flags start at 0, so a failed status call, which skips the type call, answers that the
    // user is no administrator.
    BYTE flags[3] = {};
    if (CQNRepository::GetRepositoryStatus(&userId, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr) == 0) {
      CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(nullptr);
      // Install type 3 has its own procedure; other types, and a missing master info, use
      // qn_User_GetType. Both get the same four arguments, so their parameter lists must stay
      // alike.
      const char* procedure =
          info != nullptr && info->GetInstallType() == 3 ? "tvr_get_user_type" : "qn_User_GetType";
      if (CQNObject::ServerCall(procedure, nullptr, 4, kNumber, static_cast<void*>(&userId), 4,
                                kOut, static_cast<void*>(&flags[0]), 1, kOut,
                                static_cast<void*>(&flags[1]), 1, kOut,
                                static_cast<void*>(&flags[2]), 1) != 0) {
        // A failed call may already have filled some of the flags, so they are cleared and a
        // partial answer cannot make the user an administrator.
        flags[0] = flags[1] = flags[2] = 0;
      }
    }
    // During an installation the first flag is enough as well. Flags 1, 0, 0 answer 1 while
    // m_bInstalling is set and 0 otherwise; flags 0, 1, 0 answer 1 in both cases. The third flag
    // is fetched but does not affect the result.
    if (CQNObject::m_bInstalling) return flags[0] != 0 || flags[1] != 0 ? 1 : 0;
    return flags[1] != 0 ? 1 : 0;
  });
}

TVRRC QNSyncUsers(DWORD repository) {
  return Guard("QNSyncUsers", TVRRC{19}, [&] {
    Obj(repository);  // reports a 0 or dead handle; the call runs anyway
    return CQNObject::ServerCall("qn_User_SynchronizeAll", nullptr, 0);
  });
}

void QNRemoveUserFromProfileAssignments(DWORD repository, DWORD user) {
  GuardVoid("QNRemoveUserFromProfileAssignments", [&] {
    // Handle 0 or user 0 ends the call quietly, before Obj would report the empty handle.
    if (repository == 0 || user == 0) return;
    CQNObject* r = Obj(repository);
    if (r == nullptr) return;
    CQNIterator* it = r->GetIterator(0, -1);
    if (it == nullptr) return;
    // Walks the objects of the repository and leaves it to each one to remove the user from its
    // own profile assignments. Class 0 names no particular class, unlike the class ids passed to
    // GetFirst elsewhere in these functions.
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext())
      o->RemoveUserFromProfAssignments(user);
    // GetIterator hands over an iterator that the caller must destroy; the other functions here
    // that walk a context do the same.
    pm::repocore::DestroyIterator(it);
  });
}

// Lists the objects of one class within a context as a table of handle and name. The answer is 0
// rather than an empty table when nothing matches, so 0 can also mean a dead context handle.
HRTM QNFindInContext(DWORD context, SHORT classId) {
  return Guard("QNFindInContext", HRTM{0}, [&]() -> HRTM {
    CQNObject* c = ObjOrNone(context);
    if (c == nullptr) return 0;
    CQNIterator* it = c->GetIterator(0, -1);
    if (it == nullptr) return 0;
    HRTM table = 0;
    for (CQNObject* o = it->GetFirst(classId); o != nullptr; o = it->GetNext()) {
      // The table is made at the first match, which is why no match leaves nothing to delete. The
      // two columns are added before any row, and their order gives the indexes 0 and 1 used
      // below.
      if (table == 0) {
        table = rtm_create("QNFindInContext", 20, 2);
        rtm_col_add(table, RTM_COL_LONG, "Handle");
        rtm_col_add(table, RTM_COL_STRING, "Name");
      }
      const HRTMROW row = rtm_row_add(table);
      rtm_row_set(table, row, 0, RtmValue::Number(static_cast<LONG>(o->GetHandle())));
      // An object without a name gets an empty text, so the cell holds a string in every row.
      rtm_row_set(table, row, 1, RtmValue::Text(o->GetName() != nullptr ? o->GetName() : ""));
    }
    pm::repocore::DestroyIterator(it);
    return table;
  });
}

DWORD QNObjectWord(DWORD object) {
  return Guard("QNObjectWord", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetWord() : 0;
  });
}

// Answers the object's own handle on success and 0 when the handle is not valid. It does not
// answer the old word; a caller who needs that must read it with QNObjectWord first.
DWORD QNObjectSetWord(DWORD object, DWORD word) {
  return Guard("QNObjectSetWord", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    o->SetWord(word);
    return object;
  });
}

int QNGetObjectParentCount(DWORD object) {
  return Guard("QNGetObjectParentCount", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetModelParentCount() : 0;
  });
}

// The index goes to GetModelParent as it is; QNGetObjectParentCount gives the number of parents to
// walk.
DWORD QNGetObjectParent(DWORD object, int index) {
  return Guard("QNGetObjectParent", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? HandleOf(o->GetModelParent(index)) : 0;
  });
}

namespace {
// Resolves a handle to a library. Both the repository class id and the C++ type must fit; any
// other object gives null, which QNFileName and QNServerName pass on as a null text.
CQNLibrary* LibraryOf(DWORD object) {
  CQNObject* o = ObjOrNone(object);
  if (o == nullptr || o->GetClass() != CQNRepository::m_nLibraryClass) return nullptr;
  return dynamic_cast<CQNLibrary*>(o);
}
}  // namespace

const char* QNFileName(DWORD object) {
  return Guard("QNFileName", static_cast<const char*>(nullptr), [&]() -> const char* {
    CQNLibrary* l = LibraryOf(object);
    // Null means that the handle is not a library. A library without a file name still gives a
    // pointer, to an empty text.
    return l != nullptr ? l->GetFileName().c_str() : nullptr;
  });
}

const char* QNServerName(DWORD object) {
  return Guard("QNServerName", static_cast<const char*>(nullptr), [&]() -> const char* {
    CQNLibrary* l = LibraryOf(object);
    return l != nullptr ? l->GetServerName().c_str() : nullptr;
  });
}

int QNObjectIsInSubjectArea(DWORD object, DWORD subjectArea) {
  return Guard("QNObjectIsInSubjectArea", 0, [&]() -> int {
    CQNObject* o = ObjOrNone(object);
    CQNObject* s = ObjOrNone(subjectArea);
    if (o == nullptr || s == nullptr) return 0;
    return Partners().isInSubjectArea(o, s);
  });
}

int QNGetParentSubjectAreas(DWORD object, DWORD** ids) {
  return Guard("QNGetParentSubjectAreas", 0, [&]() -> int {
    // Cleared before the first return, so the caller can pass the pointer to free() after any
    // outcome.
    if (ids != nullptr) *ids = nullptr;
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    CQNIterator* it = o->GetIterator(0, -1);
    if (it == nullptr) return 0;
    std::vector<DWORD> found;
    for (CQNObject* s = it->GetFirst(CQNRepository::m_nSubjectAreaClass); s != nullptr;
         s = it->GetNext()) {
      // The id collected is that of the parent of each subject area entry met, not of the entry
      // itself, and it is an id, not a handle. Entries with the same parent give the same id more
      // than once.
      found.push_back(s->GetParentId());
    }
    pm::repocore::DestroyIterator(it);
    // A caller who passes no ids pointer gets just the count. With none found the pointer stays
    // null and the count is 0. Three entries give the answer 3 and an array of three DWORDs, 12
    // bytes.
    if (!found.empty() && ids != nullptr) {
      // Freed by the caller with free().
      *ids = static_cast<DWORD*>(std::malloc(found.size() * sizeof(DWORD)));
      // Without memory the answer is 0 instead of the count, so a caller who loops to the count
      // does not read through the null pointer.
      if (*ids == nullptr) return 0;
      std::memcpy(*ids, found.data(), found.size() * sizeof(DWORD));
    }
    return static_cast<int>(found.size());
  });
}

DWORD QNEnableLibraryFiltering(DWORD repository, int on) {
  return Guard("QNEnableLibraryFiltering", DWORD{0}, [&]() -> DWORD {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return 0;
    // The flags are read, changed and written back as a whole, so that the repository's other
    // state flags survive. The casts are needed because the bit operations yield an int.
    WORD flags = r->GetStateFlags();
    flags = on != 0 ? static_cast<WORD>(flags | kRepLibraryFiltering)
                    : static_cast<WORD>(flags & ~kRepLibraryFiltering);
    r->SetStateFlags(flags);
    return repository;
  });
}

int QNIsLibraryFilteringEnabled(DWORD repository) {
  return Guard("QNIsLibraryFilteringEnabled", 0, [&]() -> int {
    CQNRepository* r = Repo(repository);
    // This is the flag bit itself, not 1, so compare the answer with 0 and not with 1.
    return r != nullptr ? (r->GetStateFlags() & kRepLibraryFiltering) : 0;
  });
}

HRTM QNGetContentsClassList(DWORD object) {
  return Guard("QNGetContentsClassList", HRTM{0}, [&]() -> HRTM {
    CQNObject* o = ObjOrNone(object);
    // The class list comes as a pointer and leaves as an HRTM, so it is converted through an
    // integer of pointer size.
    return o != nullptr
               ? static_cast<HRTM>(reinterpret_cast<std::uintptr_t>(o->GetContentsClassList()))
               : 0;
  });
}

// Finds a property id by class and property name in the current repository's property table. The
// answer 0 stands for no repository, no table, a null name, a missing column or no matching row;
// the caller cannot tell these apart.
WORD QNGetPropertyIdForClass(SHORT classId, const char* propertyName) {
  return Guard("QNGetPropertyIdForClass", WORD{0}, [&]() -> WORD {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    const HRTM table = r != nullptr ? r->GetPropertyTable() : 0;
    if (table == 0 || propertyName == nullptr) return 0;
    // Columns are looked up by name, so the table may hold them in any order. A negative index
    // means that the column is missing.
    const int cls = rtm_col_index(table, "ClassId");
    const int name = rtm_col_index(table, "PropertyName");
    const int id = rtm_col_index(table, "PropertyId");
    if (cls < 0 || name < 0 || id < 0) return 0;
    // Two search keys and one closing entry. The search takes no key count, so the RTM_KEY_END
    // entry must follow the last real key, and a further key needs a larger array.
    RtmKey keys[3] = {};
    keys[0].column = cls;
    keys[0].value = RtmValue::Number(classId);
    keys[1].column = name;
    keys[1].value = RtmValue::Text(propertyName);
    keys[2].column = RTM_KEY_END;
    const HRTMROW row = rtm_find_row_multi(table, keys);
    // rtm_row_val takes the column before the row, the other way round from rtm_row_set. The id is
    // cut to 16 bits.
    return row != 0 ? static_cast<WORD>(rtm_row_val(id, row).AsLong()) : 0;
  });
}

HRTM QNGetClassList(DWORD repository) {
  return Guard("QNGetClassList", HRTM{0}, [&]() -> HRTM {
    CQNRepository* r = Repo(repository);
    if (r == nullptr || r->ClassRTM() == 0) return 0;
    // The class table is appended to target 0, so the caller gets the result of that append.
    // QNGetClassRtm instead hands out the repository's own table handle, which the caller must not
    // delete.
    return rtm_append(0, r->ClassRTM());
  });
}

HRTM QNGetClassRtm(DWORD repository) {
  return Guard("QNGetClassRtm", HRTM{0}, [&]() -> HRTM {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->ClassRTM() : 0;
  });
}

// --- Update records, scripts and display records -------------------------------------------

int QNUpdateIsInternal(CQNUpdate* update) {
  return Guard("QNUpdateIsInternal", 0,
               [&] { return update != nullptr ? update->IsInternal() : 0; });
}

int QNUpdateIsInConflict(CQNUpdate* update) {
  return update != nullptr && update->IsInConflict() ? 1 : 0;
}

// Tells whether no other record reached from this one has a converse. The migrator walks the
// records from the given one, and the first other record with a converse makes the answer 0. A
// null record answers 1.
int QNUpdateIsHighestLevelConverse(CQNUpdate* update) {
  return Guard("QNUpdateIsHighestLevelConverse", 0, [&]() -> int {
    if (update == nullptr) return 1;
    // The migrator belongs to this function; the unique_ptr deletes it on the early return inside
    // the loop too.
    std::unique_ptr<CQNUpdateMigrator> migrator(pm::repomodels::NewMigrator());
    migrator->StartAt(update, 2, nullptr);
    // Bounded by the records of the script: each is met once.
    for (CQNUpdate* u = migrator->GetNext(); u != nullptr; u = migrator->GetNext()) {
      // The walk may also yield the starting record, whose own converse must not count against it.
      if (u != update && u->GetConverse() != nullptr) return 0;
    }
    return 1;
  });
}

int QNUpdateIsToSubjectArea(CQNUpdate* update, DWORD subjectArea) {
  return Guard("QNUpdateIsToSubjectArea", 0, [&]() -> int {
    // The object tested is the record's GetObjectA. A record without one is in no subject area, so
    // the answer is 0.
    if (update == nullptr || subjectArea == 0 || update->GetObjectA() == nullptr) return 0;
    CQNObject* s = Obj(subjectArea);
    if (s == nullptr) return 0;
    return Partners().isInSubjectArea(update->GetObjectA(), s);
  });
}

int QNUpdateScriptIs2WayConflicts(CQNUpdateScript* script) {
  return script != nullptr ? script->Is2WayConflicts() : 0;
}

const char* QNGetUpdateScriptTitle(CQNUpdateScript* script) {
  // A null script gives the shared empty text, so the caller need not test the result for null.
  return script != nullptr ? script->GetTitle().c_str() : Empty();
}

int QNUpdateScriptIsFacts(CQNUpdateScript* script) {
  return script != nullptr ? script->IsFacts() : 0;
}

int QNAbbreviateDisplay(CQNUpdateScript* script) {
  return Guard("QNAbbreviateDisplay", 0,
               [&] { return script != nullptr && script->IsAbbreviateDisplay() ? 1 : 0; });
}

DWORD QNUpdateScriptPreImage(CQNUpdateScript* script) {
  return script != nullptr ? HandleOf(script->GetPreImage()) : 0;
}

DWORD QNUpdateScriptPostImage(CQNUpdateScript* script) {
  return script != nullptr ? HandleOf(script->GetPostImage()) : 0;
}

int QNUpdateScriptGetPrePostImage(CQNUpdateScript* script, DWORD* pre, DWORD* post) {
  // Both images must be present. If either is missing the answer is 0 and neither output is
  // written, so the caller must not read them then.
  if (script == nullptr || script->GetPreImage() == nullptr || script->GetPostImage() == nullptr)
    return 0;
  // Each output is optional; a caller interested in one image passes null for the other.
  if (pre != nullptr) *pre = HandleOf(script->GetPreImage());
  if (post != nullptr) *post = HandleOf(script->GetPostImage());
  return 1;
}

void QN2WayMergeReport() {}

void QNSetMergeResultDestination(int destination) {
  // The setting lives on the current repository. Without one the value is dropped with no sign to
  // the caller, and QNGetMergeResultDestination answers 0.
  if (CQNRepository* r = CQNObject::GetCurrentRepository())
    r->SetMergeResultDestination(destination);
}

int QNGetMergeResultDestination() {
  CQNRepository* r = CQNObject::GetCurrentRepository();
  return r != nullptr ? r->GetMergeResultDestination() : 0;
}

void QNSetCurrentMergeOption(WORD first, WORD second) {
  pm::repomodels::g_currentMergeOption[0] = first;
  pm::repomodels::g_currentMergeOption[1] = second;
}

int QNSetMerging(int on) {
  // The switch is static, so it holds for all repositories in the process. The function answers
  // the argument as given, not the earlier state: QNSetMerging(5) sets the switch to true and
  // answers 5. QNSetUsePhysicalNameCompare works the same way.
  CQNRepository::m_bMerging = on != 0;
  return on;
}

int QNSetUsePhysicalNameCompare(int on) {
  CQNRepository::m_bUsePhysicalNameCompare = on != 0;
  return on;
}

int QNUsePhysicalNameCompare() { return CQNRepository::m_bUsePhysicalNameCompare ? 1 : 0; }

DWORD QNUpdateDisplayGetProp(CQNUpdateDisplay* display, int column) {
  // The column number is cast, not checked, so it must be a value of TVR_UPDATE_COLUMN. The setter
  // below asks the same of its caller.
  return display != nullptr ? display->GetPropA(static_cast<TVR_UPDATE_COLUMN>(column)) : 0;
}

void QNUpdateDisplaySetProp(CQNUpdateDisplay* display, int column, DWORD value) {
  if (display != nullptr) display->SetPropA(static_cast<TVR_UPDATE_COLUMN>(column), value);
}

int QNUpdateDisplayGetDescription(CQNUpdateDisplay* display, char* buffer, int length) {
  return Guard("QNUpdateDisplayGetDescription", 0,
               [&] { return display != nullptr ? display->GetDescription(buffer, length) : 0; });
}

int QNUpdateDisplayGetObjectProperty(CQNUpdateDisplay* display, char* buffer, int length) {
  return Guard("QNUpdateDisplayGetObjectProperty", 0,
               [&] { return display != nullptr ? display->GetObjectProperty(buffer, length) : 0; });
}

int QNUpdateDisplayGetObjectAction(CQNUpdateDisplay* display, char* buffer, int length) {
  return Guard("QNUpdateDisplayGetObjectAction", 0,
               [&] { return display != nullptr ? display->GetObjectAction(buffer, length) : 0; });
}

HRTM QNUpdateDisplayGetPopupInfo(CQNUpdateDisplay* display) {
  return Guard("QNUpdateDisplayGetPopupInfo", HRTM{0},
               [&] { return display != nullptr ? display->GetPopupInfo() : HRTM{0}; });
}

DWORD QNUpdateDisplayGetParent(CPtrList* list, CQNUpdateDisplay* display, int index) {
  return Guard("QNUpdateDisplayGetParent", DWORD{0},
               [&] { return display != nullptr ? display->GetParent(list, index) : DWORD{0}; });
}

DWORD QNUpdateDisplayGetChild(CPtrList* list, CQNUpdateDisplay* display, int index) {
  return Guard("QNUpdateDisplayGetChild", DWORD{0},
               [&] { return display != nullptr ? display->GetChild(list, index) : DWORD{0}; });
}

DWORD UpdateDisplayGetProp(CQNUpdateDisplay* display, int column) {
  return QNUpdateDisplayGetProp(display, column);
}

void UpdateDisplayGetDescription(CQNUpdateDisplay* display, CString* text) {
  GuardVoid("UpdateDisplayGetDescription", [&] {
    if (text == nullptr) return;
    // The buffer is one byte longer than the length passed on and starts zeroed, so the text is
    // terminated even when a description fills all 512. With a null display the caller's text
    // becomes empty.
    char buffer[513] = {};
    if (display != nullptr) display->GetDescription(buffer, 512);
    *text = buffer;
  });
}

// --- Server calls, versions, library trees and report definitions ----------------------------

int QNServerCall(DWORD, const char* procedure, int argument) {
  return Guard("QNServerCall", 0, [&] {
    // ServerCall reads its arguments through their addresses, so the value needs a variable of its
    // own. The result is turned round: server code 0, success, becomes 1, and any other code
    // becomes 0.
    LONG value = argument;
    return CQNObject::ServerCall(procedure, nullptr, 1, kNumber, static_cast<void*>(&value), 4) == 0
               ? 1
               : 0;
  });
}

TVRRC QNIncrementVersion(DWORD objectId) {
  return Guard("QNIncrementVersion", TVRRC{19}, [&] {
    // The procedure takes the session id, the object id and a 0, in that order. All three are
    // locals because they are passed by address.
    LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
    LONG id = static_cast<LONG>(objectId);
    LONG zero = 0;
    return CQNObject::ServerCall("qn_PU_IncrementVersion", nullptr, 3, kNumber,
                                 static_cast<void*>(&session), 4, kNumber, static_cast<void*>(&id),
                                 4, kNumber, static_cast<void*>(&zero), 4);
  });
}

TVRRC QNLibraryTree(DWORD repository, DWORD first, DWORD second) {
  return Guard("QNLibraryTree", kTvrFailure, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    // The builder of the built-in "Library Trees" row: (0, first, r, table).
    HRTM* out = reinterpret_cast<HRTM*>(static_cast<std::uintptr_t>(second));
    (void)first;
    if (r == nullptr) return kTvrNoCurrentRepository;
    return LibraryTreesBuild("Repository Map To Diagrams", r, out);
  });
}

TVRRC QNUpdateLibraryTree(DWORD repositoryId, int value, int* out) {
  return Guard("QNUpdateLibraryTree", kTvrFailure, [&] {
    HRTM result = 0;
    const TVRRC rc = LibraryTreesUpdate(repositoryId, static_cast<HRTM>(value), &result);
    // The result is written whether or not the update worked. It stays 0 if the update set no
    // table, so the caller should look at the code first.
    if (out != nullptr) *out = static_cast<int>(result);
    return rc;
  });
}

// Stores a definition under a name, with the bytes as hexadecimal text. A temporary definition
// object carries the text and the name to the server and is dropped again whatever the outcome. It
// answers 1 on success.
int QNReportDefCreate(const char* name, const BYTE* data, DWORD length) {
  return Guard("QNReportDefCreate", 0, [&]() -> int {
    // The definition travels with a 16-bit length of its hexadecimal text.
    if (length > 32767) {
      ReportMessage("The report definition %s is too large to be stored (%lu bytes, at most 32767)",
                    2, kSeverityError, name != nullptr ? name : "",
                    static_cast<unsigned long>(length));
      return 0;
    }
    // Two digits for each byte and one place for the terminator. The longest definition, 32767
    // bytes, gives 65534 digits, which still fits the WORD passed below; 32768 bytes would give
    // 65536, which wraps to 0.
    std::string text(2 * static_cast<std::size_t>(length) + 1, '\0');
    CBinTextConverter::ConvertToText(data, static_cast<long>(length), text.data(), text.size());
    CQNReportDef* definition = AllocateReportDef(name);
    if (definition == nullptr) return 0;
    const char* own = name != nullptr ? name : "";
    // Both properties must be set before ServerCreate. The chain stops at the first failure, so a
    // definition with a property missing is not sent to the server.
    int ok =
        definition->SetProperty("MiscDefinition", 2, static_cast<WORD>(2 * length), text.c_str()) ==
            0 &&
        definition->SetProperty("MiscName", 2, static_cast<WORD>(std::strlen(own)), own) == 0 &&
        definition->ServerCreate() == 0;
    CloseAndDrop(definition);
    return ok ? 1 : 0;
  });
}

int QNReportDefDelete(const char* name) {
  return Guard("QNReportDefDelete", 0, [&]() -> int {
    CQNReportDef* definition = AllocateReportDef(name);
    if (definition == nullptr) return 0;
    // The code is saved before CloseAndDrop, since the object that produced it is given up there.
    // The rename below follows the same order.
    const TVRRC rc = definition->ServerDelete();
    CloseAndDrop(definition);
    return rc == 0 ? 1 : 0;
  });
}

int QNReportDefRename(const char* oldName, const char* newName) {
  return Guard("QNReportDefRename", 0, [&]() -> int {
    CQNReportDef* definition = AllocateReportDef(oldName);
    if (definition == nullptr) return 0;
    const TVRRC rc = definition->ServerRename(newName);
    CloseAndDrop(definition);
    return rc == 0 ? 1 : 0;
  });
}

int QNReportDefUpdate(const char* name, const BYTE* data, DWORD length) {
  return Guard("QNReportDefUpdate", 0, [&]() -> int {
    // Delete and create in one transaction: a failed create keeps the old
    // definition. A definition the server does not hold is not created.
    CQNServerProc* conn = Connection();
    // The size limit is tested here as well as in QNReportDefCreate, so that an oversized
    // definition ends the call before the old one is deleted. No message is reported on this path.
    if (conn == nullptr || length > 32767) return 0;
    {
      CQNReportDef* probe = AllocateReportDef(name);
      if (probe == nullptr) return 0;
      HRTM table = 0;
      CArray<CString> parameters{name != nullptr ? name : ""};
      CQNObject::ServerExecuteQuery("Report Definition Get Id", nullptr, &table, 1,
                                    reinterpret_cast<unsigned long>(&parameters),
                                    CQNObject::GetCurrentRepository(), nullptr, nullptr, nullptr,
                                    0);
      // The existence test is a query by name: no table or an empty one means that the server
      // holds no such definition.
      const bool exists = table != 0 && rtm_get_nrows(table) > 0;
      // The query's table belongs to this function, so it is deleted here, before the early return
      // below.
      if (table != 0) rtm_delete(table);
      CloseAndDrop(probe);
      if (!exists) return 0;
    }
    // A transaction that the caller already opened is used but not ended. In that case a failed
    // create after a successful delete answers 0, and it is for the caller to roll back and so
    // keep the old definition.
    const bool own = conn->isTransaction() == 0;
    if (own && conn->BeginTransaction() != 0) return 0;
    // The create runs only when the delete worked, and its failure leads to the rollback that
    // brings the old definition back.
    const int ok = QNReportDefDelete(name) != 0 && QNReportDefCreate(name, data, length) != 0;
    if (own) {
      if (ok) {
        // The answer is 1 only once the commit has succeeded, not when the two steps alone have.
        if (conn->Commit() != 0) return 0;
      } else {
        conn->Rollback();
      }
    }
    return ok;
  });
}

// Loads the definitions and starts a walk. The position names the row that QNReportDefGetNext will
// read next, so the caller loops while it is not 0. A failed load gives 0, the same as an empty
// list.
HRTMROW QNReportDefGetFirst(DWORD repository, HRTMROW* position) {
  return Guard("QNReportDefGetFirst", HRTMROW{0}, [&]() -> HRTMROW {
    HRTMROW first = 0;
    CQNRepository* r = Repo(repository);
    if (r != nullptr && r->LoadReportDefinitions() == 0) first = r->GetFirstReportDefinition();
    if (position != nullptr) *position = first;
    return first;
  });
}

void QNReportDefGetNext(DWORD repository, char* name, BYTE** data, DWORD* length,
                        HRTMROW* position) {
  GuardVoid("QNReportDefGetNext", [&] {
    // The outputs are cleared before any check, so a finished walk or a dead repository leaves a
    // null pointer, length 0 and an empty name.
    if (data != nullptr) *data = nullptr;
    if (length != nullptr) *length = 0;
    if (name != nullptr) name[0] = '\0';
    CQNRepository* r = Repo(repository);
    if (r == nullptr || position == nullptr || *position == 0) return;
    // The row at the position is the one delivered; the position moves on only after it has been
    // read. This is why the row from QNReportDefGetFirst is not skipped.
    const HRTMROW row = *position;
    // A name buffer must hold kQNNameBuffer bytes; with no buffer the length passed is 0.
    r->GetReportDefinitionName(row, name, name != nullptr ? kQNNameBuffer : 0);
    LONG size = 0;
    r->GetReportDefinitionSize(row, &size);
    // The size counts hexadecimal digits, not bytes. A definition of size 0 leaves the data null,
    // but its name is still given and the walk goes on.
    if (size > 0) {
      std::string text(static_cast<std::size_t>(size) + 1, '\0');
      r->GetReportDefinitionValue(row, text.data(), text.size());
      // Two digits make one byte, so a size of 10 gives 5 bytes. A size of 1 gives 0 bytes, and
      // the allocation below then asks for 1 byte, so that null can only mean a lack of memory.
      const std::size_t bytes = static_cast<std::size_t>(size) / 2;
      // Freed by the caller with free().
      BYTE* out = static_cast<BYTE*>(std::malloc(bytes > 0 ? bytes : 1));
      if (out != nullptr) {
        const long n = CBinTextConverter::ConvertToBin(out, static_cast<long>(bytes), text.c_str());
        if (data != nullptr) {
          *data = out;
        } else {
          // A caller who passes no data pointer has nothing to free later, so the bytes are
          // released here. Such a caller still gets the length.
          std::free(out);
        }
        // The length is the number of bytes the converter reports, not the number computed from
        // the size.
        if (length != nullptr) *length = static_cast<DWORD>(n);
      }
    }
    *position = r->GetNextReportDefinition(row);
  });
}

void SetQuillonRoleName(DWORD repository, const char* roleName) {
  GuardVoid("SetQuillonRoleName", [&] {
    if (CQNRepository* r = Repo(repository)) r->SetRoleName(roleName);
  });
}

void GetQuillonOwner(DWORD repository, char* buffer) {
  GuardVoid("GetQuillonOwner", [&] {
    // Emptied first, so a dead repository handle leaves an empty name. The buffer must hold
    // kQNNameBuffer bytes, since CopyName cannot know its size.
    if (buffer != nullptr) buffer[0] = '\0';
    if (CQNRepository* r = Repo(repository)) CopyName(r->ServerGetSchemaName(), buffer);
  });
}

void GetCurrentLoggedUser(DWORD repository, char* buffer) {
  GuardVoid("GetCurrentLoggedUser", [&] {
    if (buffer != nullptr) buffer[0] = '\0';
    if (CQNRepository* r = Repo(repository)) CopyName(r->ServerGetLoggedUserName(), buffer);
  });
}

// --- Connection and server types ---------------------------------------------------------------

AppServerInfo* QNGetCurrentConnect() {
  // The server type of the current connection, or null without one. QNGetDBMSType and
  // QNGetCurrentAppServer build on this answer.
  CQNServerProc* c = Connection();
  return c != nullptr ? c->GetDbmsSql() : nullptr;
}

WORD QNGetDBMSType() {
  return Guard("QNGetDBMSType", WORD{0}, []() -> WORD {
    // The connection is tested apart from the type, because QNGetCurrentConnect only tells whether
    // a connection object with a server type exists. No connection and no type both answer 0.
    if (!QNIsConnected()) return 0;
    AppServerInfo* type = QNGetCurrentConnect();
    return type != nullptr ? static_cast<WORD>(ExtGetAppServerDBMS(type)) : 0;
  });
}

const char* QNGetAppOdbcDefaultDB() {
  CQNServerProc* c = Connection();
  return c != nullptr ? c->GetOdbcDefaultDB() : nullptr;
}

const char* QNGetCurrentUser() {
  CQNServerProc* c = Connection();
  return c != nullptr ? c->GetUserName().c_str() : nullptr;
}

const char* QNGetCurrentServer() {
  CQNServerProc* c = Connection();
  return c != nullptr ? c->GetServerName().c_str() : nullptr;
}

// Handed to in-process callers only; never logged.
const char* QNGetCurrentPassword() {
  CQNServerProc* c = Connection();
  return c != nullptr ? c->GetPassword().c_str() : nullptr;
}

const char* QNGetCurrentDatabase() {
  return Guard("QNGetCurrentDatabase", static_cast<const char*>(nullptr), []() -> const char* {
    CQNServerProc* c = Connection();
    if (c == nullptr) return nullptr;
    const char* name = c->GetDatabase();
    // A connection without a database name is given an empty text, while the null above stands for
    // no connection at all. The text goes through Keep because the function returns a bare
    // pointer.
    return Keep(kSlotDatabase, name != nullptr ? name : "");
  });
}

const char* QNGetCurrentAppServer() {
  AppServerInfo* type = QNGetCurrentConnect();
  return type != nullptr ? ExtGetAppServerName(type) : nullptr;
}

const char* QNGetCurrentWinAuth() {
  CQNServerProc* c = Connection();
  // The answer is a text, not a number, so a caller must compare the character. No connection
  // reads as "0", the same as a connection without Windows authentication.
  return c != nullptr && c->GetWindowsAuth() != 0 ? "1" : "0";
}

AppServerInfo* QNFindServerTypeByNdx(WORD index) { return ExtFindServerTypeByNdx(index); }
AppServerInfo* QNFindServerTypeByName(const char* name) {
  // A null name is stopped here and answers null, like a name that is not found would be handled
  // by a caller testing for null.
  return name != nullptr ? ExtFindServerTypeByName(name) : nullptr;
}
WORD QNGetServerTypeCount() { return ExtGetServerTypeCount(); }
const char* QNGetAppServerName(AppServerInfo* type) {
  return type != nullptr ? ExtGetAppServerName(type) : Empty();
}
const char* QNGetAppServerDatabaseString(AppServerInfo* type) {
  return type != nullptr ? ExtGetAppServerDatabaseString(type) : Empty();
}
const char* QNGetAppServerSizeString(AppServerInfo* type) {
  return type != nullptr ? ExtGetAppServerSizeString(type) : Empty();
}
WORD QNGetAppServerDBMS(AppServerInfo* type) {
  return type != nullptr ? static_cast<WORD>(ExtGetAppServerDBMS(type)) : 0;
}
WORD QNGetAppServerVers(AppServerInfo* type) {
  return type != nullptr ? static_cast<WORD>(ExtGetAppServerVers(type)) : 0;
}
const char* QNGetAppServerCommand(AppServerInfo* type, int index) {
  // A null type gives null here, whereas the name, database string and size string lookups give
  // the shared empty text. Callers must test this one.
  return type != nullptr ? ExtGetAppServerCommand(type, index) : nullptr;
}
int QNIsAppDatabaseNameRequired(AppServerInfo* type) {
  return type != nullptr && ExtIsAppDatabaseNameRequired(type) != 0 ? 1 : 0;
}

// --- Persistence units, libraries and the schema -------------------------------------------------

const char* QNGetCurrentPersistenceUnitName() {
  // The name belongs to the current class factory. A missing factory and a factory without a name
  // both give the shared empty text, so the result needs no null test.
  CQNClassFactory* f = CQNObject::GetCurrentClassFactory();
  const char* name = f != nullptr ? f->GetPersistenceUnitName() : nullptr;
  return name != nullptr ? name : Empty();
}

int QNOwnsClass(SHORT classId) {
  CQNClassFactory* f = CQNObject::GetCurrentClassFactory();
  return f != nullptr && f->OwnsClass(classId) ? 1 : 0;
}

int QNIsPersistenceUnit(DWORD repository, SHORT classId) {
  return Guard("QNIsPersistenceUnit", 0, [&]() -> int {
    CQNClassFactory* f = CQNObject::GetCurrentClassFactory();
    return f != nullptr && f->IsPersistenceUnit(Repo(repository), classId) ? 1 : 0;
  });
}

DWORD QNPersistenceUnitGetObjectHandle(CQNPersistenceUnit* unit) {
  return unit != nullptr ? HandleOf(unit->GetObjectA()) : 0;
}

DWORD QNPersistenceUnitGetLibraryHandle(CQNPersistenceUnit* unit) {
  CQNObject* o = unit != nullptr ? unit->GetObjectA() : nullptr;
  return o != nullptr ? HandleOf(o->GetContext()) : 0;
}

// Climbs from the unit to its object, to that object's context, the library, and to the library's
// context, the repository. Each step may be missing, and a gap anywhere gives 0.
// QNPersistenceUnitGetLibraryHandle stops one step earlier.
DWORD QNPersistenceUnitGetRepositoryHandle(CQNPersistenceUnit* unit) {
  CQNObject* o = unit != nullptr ? unit->GetObjectA() : nullptr;
  CQNObject* library = o != nullptr ? o->GetContext() : nullptr;
  return library != nullptr ? HandleOf(library->GetContext()) : 0;
}

TVRRC QNSavePersistenceUnitVersion(CQNPersistenceUnit* unit, const char* name,
                                   const char* description, DWORD* versionId) {
  return Guard("QNSavePersistenceUnitVersion", kTvrFailure, [&]() -> TVRRC {
    if (unit == nullptr) return kTvrFailure;
    // SaveVersion fills a reference to unsigned long, hence the local. The id is copied out even
    // when the save fails and is 0 if SaveVersion set nothing, so the code has to be checked
    // first.
    unsigned long id = 0;
    const TVRRC rc = unit->SaveVersion(name, description, id);
    if (versionId != nullptr) *versionId = static_cast<DWORD>(id);
    return rc;
  });
}

int QNIsPersistenceUnitAlreadyOpen(DWORD repository, CQNFactoryContext* context) {
  return Guard("QNIsPersistenceUnitAlreadyOpen", 0, [&]() -> int {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? Partners().isPersistenceUnitAlreadyOpen(r, context) : 0;
  });
}

DWORD QNCreateLibrary(const char* name, DWORD repository, DWORD id) {
  return Guard("QNCreateLibrary", DWORD{0}, [&]() -> DWORD {
    CQNClassFactory* f = CQNObject::GetCurrentClassFactory();
    if (f == nullptr) return 0;
    return HandleOf(static_cast<CQNObject*>(f->CreateLibrary(name, ObjOrNone(repository), id)));
  });
}

CQNPersistenceUnit* QNCreatePersistenceUnit(SHORT classId, CQNFactoryContext* context,
                                            DWORD contextObject) {
  return Guard("QNCreatePersistenceUnit", static_cast<CQNPersistenceUnit*>(nullptr),
               [&]() -> CQNPersistenceUnit* {
                 CQNClassFactory* f = CQNObject::GetCurrentClassFactory();
                 return f != nullptr
                            ? f->CreatePersistenceUnit(classId, context, ObjOrNone(contextObject))
                            : nullptr;
               });
}

TVRRC QNOpenPersistenceUnitFromContext(DWORD repository, CQNFactoryContext* unitContext,
                                       CQNFactoryContext* libraryContext, WORD mode,
                                       CQNPersistenceUnit** unit) {
  return Guard("QNOpenPersistenceUnitFromContext", kTvrFailure, [&]() -> TVRRC {
    // A local object declared first, so it lives through the whole open, the early return for a
    // missing repository included.
    QNOStackTimer timer(QNOStackTimer::kAccumulating, "DDCOpenTiming",
                        "QNOpenPersistenceUnitFromContext()", false, false);
    if (unit != nullptr) *unit = nullptr;
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    // Opened into a local, so the caller's pointer stays null unless the open succeeds and
    // delivers a unit.
    CQNPersistenceUnit* opened = nullptr;
    // Passes the unit context before the library context, as the partner interface expects. The 1
    // asks for the check that the interface calls checkAccessed.
    const TVRRC rc =
        Partners().openPersistenceUnitFromContext(r, unitContext, libraryContext, mode, 1, opened);
    if (rc == 0 && opened != nullptr) {
      // The mode is recorded on the unit's object after a successful open, even when the caller
      // did not ask for the unit. QNOpenPersistenceUnit does not take this step.
      if (CQNObject* o = opened->GetObjectA()) o->SetAccessMode(mode);
      if (unit != nullptr) *unit = opened;
    }
    return rc;
  });
}

TVRRC QNOpenPersistenceUnit(DWORD repository, DWORD library, CQNFactoryContext* context, WORD mode,
                            CQNPersistenceUnit** unit) {
  return Guard("QNOpenPersistenceUnit", kTvrFailure, [&]() -> TVRRC {
    if (unit != nullptr) *unit = nullptr;
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    CQNPersistenceUnit* opened = nullptr;
    const TVRRC rc = Partners().openPersistenceUnit(r, ObjOrNone(library), context, mode, opened);
    // On failure the caller's pointer keeps the null set above, even if the partner filled the
    // local.
    if (rc == 0 && unit != nullptr) *unit = opened;
    return rc;
  });
}

TVRRC QNRetrievePersistenceUnitFromServer(CQNPersistenceUnit* unit, DWORD value) {
  return Guard("QNRetrievePersistenceUnitFromServer", kTvrFailure, [&]() -> TVRRC {
    return unit != nullptr ? unit->RetrieveFromServer(value, 0, nullptr) : kTvrFailure;
  });
}

TVRRC QNUpdatePersistenceUnit(DWORD repository, CQNPersistenceUnit* unit,
                              CQNPersistenceUnit* second, int first, int other,
                              CQNAbstractAppCallback* callback, CQNPersistenceUnit** out) {
  return Guard("QNUpdatePersistenceUnit", kTvrFailure, [&]() -> TVRRC {
    QNOStackTimer timer(QNOStackTimer::kAccumulating, "DDCSaveTiming", "QNUpdatePersistenceUnit",
                        false, false);
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    CQNPersistenceUnit* made = nullptr;
    // The loosely named arguments have fixed roles in the partner interface: unit is the stored
    // unit, second the client's, first is the review switch and other the refresh switch.
    const TVRRC rc =
        Partners().updatePersistenceUnit(r, unit, second, first, other, callback, made);
    // The new unit is handed over whatever the code says, and out is not written when no unit was
    // made. Unlike the open functions this one does not clear out, so the caller must set it to
    // null before the call.
    if (made != nullptr && out != nullptr) *out = made;
    return rc;
  });
}

void QNBindPersistenceUnitToApplication(CQNPersistenceUnit* unit,
                                        CQNAbstractAppCallback* callback) {
  GuardVoid("QNBindPersistenceUnitToApplication", [&] {
    if (unit != nullptr) unit->BindApplication(callback);
  });
}

void QNDisplayPersistenceUnit(CQNPersistenceUnit* unit) {
  GuardVoid("QNDisplayPersistenceUnit", [&] {
    if (unit != nullptr) unit->Display();
  });
}

void QNBindRepository(CQNApplication* application, DWORD repository) {
  GuardVoid("QNBindRepository", [&] {
    if (application != nullptr) application->BindRepository(Repo(repository));
  });
}

TVRRC QNServerUpdate(DWORD repository, QNORepositoryCreationInfo* info) {
  return Guard("QNServerUpdate", kTvrFailure, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    // The creation info is placed on the repository before the update starts, because serverUpdate
    // has no parameter for it. A null info replaces an earlier one too.
    r->SetCreationInfo(info);
    return Partners().serverUpdate(r);
  });
}

DWORD QNGetDiagramLibrary(DWORD object) {
  return Guard("QNGetDiagramLibrary", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? HandleOf(o->GetLibrary()) : 0;
  });
}

int QNSetIsInstalling(int on) {
  // QNIsUserQuillonAdministrator reads this switch and accepts more users while it is on, so it
  // must be turned off when the installation ends. The argument is answered, not the earlier
  // state.
  CQNObject::m_bInstalling = on != 0;
  return on;
}

TVRRC QNServerRemoveObsoleteTables(const char* text) {
  return Guard("QNServerRemoveObsoleteTables", kTvrFailure,
               [&] { return CQNObject::ServerRemoveObsoleteTables(text); });
}

TVRRC QNServerConvertTo40(bool option, bool diagnostics) {
  return Guard("QNServerConvertTo40", kTvrFailure,
               [&] { return CQNObject::ServerConvertObsolete(option, diagnostics); });
}

DWORD QNLibraryDeletesToProcess() { return 0; }
DWORD QNFilterLibrary() { return 0; }
DWORD QNSynchFromRtm() { return 0; }
DWORD QNSynchToRtm() { return 0; }

// --- Factory contexts and callbacks
// ------------------------------------------------------------------

CQNFactoryContext* QNNewFactoryContext() { return new CQNFactoryContext(); }

CQNFactoryContext* QNNewFactoryContextFromObject(DWORD object) {
  return Guard("QNNewFactoryContextFromObject", static_cast<CQNFactoryContext*>(nullptr),
               [&]() -> CQNFactoryContext* {
                 CQNObject* o = ObjOrNone(object);
                 // An invalid object handle gives a blank context rather than null. The caller
                 // owns either one and must release it with QNDeleteFactoryContext.
                 return o != nullptr ? new CQNFactoryContext(o) : new CQNFactoryContext();
               });
}

CQNFactoryContext* QNNewSimpleFactoryContext() { return new CQNSimpleFactoryContext(); }

CQNFactoryContext* QNNewSimpleFactoryContextFromObject(DWORD object) {
  return Guard("QNNewSimpleFactoryContextFromObject", static_cast<CQNFactoryContext*>(nullptr),
               [&]() -> CQNFactoryContext* {
                 auto* context = new CQNSimpleFactoryContext();
                 // The context is made before the object is looked up, so an invalid handle leaves
                 // it blank, as in the function for the full context above.
                 if (CQNObject* o = ObjOrNone(object)) context->InitializeFromObject(o);
                 return context;
               });
}

// Releases a context made by any of the four QNNew functions above. Deleting null does nothing,
// but the pointer must not be used or deleted again.
void QNDeleteFactoryContext(CQNFactoryContext* context) { delete context; }
void QNDeleteAbstractAppCallback(CQNAbstractAppCallback* callback) { delete callback; }

const char* QNFactoryContextGetName(CQNFactoryContext* c) {
  // The pointer leads into the context's own string, so it is good only until the name is set
  // again or the context is deleted.
  return c != nullptr ? c->m_strName.c_str() : Empty();
}
// A null name is stored as an empty one. The setters answer the context they were given, null
// included, so a caller can nest the calls.
CQNFactoryContext* QNFactoryContextSetName(CQNFactoryContext* c, const char* name) {
  if (c != nullptr) c->m_strName = name != nullptr ? name : "";
  return c;
}
SHORT QNFactoryContextGetClass(CQNFactoryContext* c) { return c != nullptr ? c->m_nClass : 0; }
CQNFactoryContext* QNFactoryContextSetClass(CQNFactoryContext* c, SHORT classId) {
  if (c != nullptr) c->m_nClass = classId;
  return c;
}
DWORD QNFactoryContextGetObjectId(CQNFactoryContext* c) { return c != nullptr ? c->m_nId : 0; }
CQNFactoryContext* QNFactoryContextSetObjectId(CQNFactoryContext* c, DWORD value) {
  if (c != nullptr) c->m_nId = value;
  return c;
}
DWORD QNFactoryContextGetSubObjectId(CQNFactoryContext* c) {
  return c != nullptr ? c->m_nSubObjectId : 0;
}
CQNFactoryContext* QNFactoryContextSetSubObjectId(CQNFactoryContext* c, DWORD value) {
  if (c != nullptr) c->m_nSubObjectId = value;
  return c;
}
DWORD QNFactoryContextGetArchive(CQNFactoryContext* c) {
  return c != nullptr ? static_cast<DWORD>(c->m_bArchive) : 0;
}
CQNFactoryContext* QNFactoryContextSetArchive(CQNFactoryContext* c, DWORD value) {
  // The value is kept as given, not reduced to 0 or 1, and QNFactoryContextGetArchive gives back
  // the same number.
  if (c != nullptr) c->m_bArchive = static_cast<int>(value);
  return c;
}
DWORD QNFactoryContextGetParentId(CQNFactoryContext* c) {
  return c != nullptr ? c->m_nParentId : 0;
}
CQNFactoryContext* QNFactoryContextSetParentId(CQNFactoryContext* c, DWORD value) {
  if (c != nullptr) c->m_nParentId = value;
  return c;
}
WORD QNFactoryContextGetParentRel(CQNFactoryContext* c) {
  return c != nullptr ? c->m_nParentRelId : 0;
}
CQNFactoryContext* QNFactoryContextSetParentRel(CQNFactoryContext* c, WORD value) {
  if (c != nullptr) c->m_nParentRelId = value;
  return c;
}

// --- Build check and locks
// ----------------------------------------------------------------------------

TVRRC QNValidateBuildNumber(SHORT applicationCode, DWORD applicationBuild) {
  return Guard("QNValidateBuildNumber", TVRRC{0}, [&]() -> TVRRC {
    // The environment can switch the check off through the bit with value 2. Base 0 lets strtol
    // read decimal, octal and 0x forms: "3" and "0x2" have the bit and skip the check, "4" and a
    // text that is no number do not.
    if (const char* config = std::getenv("QN_DEV_CONFIG")) {
      if ((std::strtol(config, nullptr, 0) & 2) != 0) return 0;
    }
    char name[129] = {};
    // The code of the call below is not looked at. If it writes nothing these stay 0: no positive
    // build is then under the minimum, but a positive layer build is above initLayer, so the check
    // ends in the message to contact the administrator.
    LONG minLayer = 0, initLayer = 0, minApp = 0, initApp = 0;
    SHORT code = applicationCode;
    CQNObject::ServerCall("qn_Quillon_GetValidBuilds", nullptr, 6, kNumber,
                          static_cast<void*>(&code), 2, kOutText, static_cast<void*>(name), 128,
                          kOut, static_cast<void*>(&minLayer), 4, kOut,
                          static_cast<void*>(&initLayer), 4, kOut, static_cast<void*>(&minApp), 4,
                          kOut, static_cast<void*>(&initApp), 4);
    LONG appBuild = static_cast<LONG>(applicationBuild);
    // Build 0 means that the caller does not know its own build. The build number is then fetched
    // first and read from the text afterwards; atol makes 0 of a text that does not start with a
    // number.
    if (appBuild == 0) {
      CQNObject::ServerGetClientBuildNumber(nullptr);
      appBuild = std::atol(CQNObject::GetClientBuildNumber().c_str());
    }
    const LONG layer = static_cast<LONG>(kQNLayerBuild);
    char text[1024] = {};
    // One build under its minimum is enough. With a minimum of 100 and an initial build of 120,
    // build 90 ends here, 110 passes and 130 goes to the branch for a client that is too new. This
    // test comes first, so a client too old in one number and too new in the other is told to
    // upgrade itself.
    if (layer < minLayer || appBuild < minApp) {
      // When the minimum equals the initial build there is just one build to name, so the shorter
      // text is used; otherwise the text names both the initial build and the minimum.
      if (minLayer == initLayer && minApp == initApp) {
        std::snprintf(text, sizeof text,
                      "This application is %s Build %ld (Quillon Build %ld).  The installation of "
                      "Quillon to which you are connecting was initialized with %s Build %ld "
                      "(Quillon Build %ld).\n\nYou must upgrade your client software.",
                      name, static_cast<long>(appBuild), static_cast<long>(layer), name,
                      static_cast<long>(initApp), static_cast<long>(initLayer));
      } else {
        std::snprintf(
            text, sizeof text,
            "This application is %s Build %ld (Quillon Build %ld).  The installation of Quillon "
            "to which you are connecting was initialized with %s Build %ld (Quillon Build %ld), "
            "and requires at least %s Build %ld (Quillon Build %ld).\n\nYou must upgrade your "
            "client software to a least the minimum version and it is strongly recommended that "
            "you upgrade to the version used to initialize the Quillon.",
            name, static_cast<long>(appBuild), static_cast<long>(layer), name,
            static_cast<long>(initApp), static_cast<long>(initLayer), name,
            static_cast<long>(minApp), static_cast<long>(minLayer));
      }
    } else if (initLayer < layer || initApp < appBuild) {
      std::snprintf(text, sizeof text,
                    "This application is %s Build %ld (Quillon Build %ld).  The installation of "
                    "Quillon to which you are connecting was initialized with %s Build %ld "
                    "(Quillon Build %ld)\n\nContact your Quillon administrator to have the Quillon "
                    "upgraded to a compatible version.",
                    name, static_cast<long>(appBuild), static_cast<long>(layer), name,
                    static_cast<long>(initApp), static_cast<long>(initLayer));
    } else {
      return 0;
    }
    // The finished text goes in as an argument and not as the format, since it contains a name
    // from the server that might hold a percent sign.
    ReportMessage("%s", kTvrBuildsIncompatible, kSeverityError, text);
    return kTvrBuildsIncompatible;
  });
}

int QNObjIsLockedInCurSession(DWORD objectId, int lockType, int level) {
  return Guard("QNObjIsLockedInCurSession", 0, [&]() -> int {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    for (const QNLockInfo& lock : r->GetLockManager().GetLocks(objectId)) {
      // Only locks of this session count. A type or level of 0 leaves that part of the test open,
      // as LockMatches does.
      if (lock.sessionId == r->GetSessionId() && LockMatches(lock, lockType, level)) return 1;
    }
    return 0;
  });
}

int QNObjIsLockedInOtherSession(DWORD objectId, DWORD* sessionId, int lockType, int level) {
  return Guard("QNObjIsLockedInOtherSession", 0, [&]() -> int {
    // Cleared first, so a session id is left there only together with the answer 1.
    if (sessionId != nullptr) *sessionId = 0;
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    for (const QNLockInfo& lock : r->GetLockManager().GetLocks(objectId)) {
      if (lock.sessionId != r->GetSessionId() && LockMatches(lock, lockType, level)) {
        // The first matching lock in the manager's list decides. If several other sessions hold
        // matching locks, only this one is named.
        if (sessionId != nullptr) *sessionId = lock.sessionId;
        return 1;
      }
    }
    return 0;
  });
}

int QNObjectLock(DWORD objectId, DWORD* lockId, int lockType, int level) {
  return Guard("QNObjectLock", 0, [&]() -> int {
    if (lockId != nullptr) *lockId = 0;
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    const QNLockInfo lock = r->GetLockManager().Lock(objectId, static_cast<LockType_e>(lockType),
                                                     static_cast<IsolationLevel_e>(level));
    // Lock id 0 is how the manager shows that the lock was not granted. The caller's lockId then
    // stays 0 and the answer is 0.
    if (lock.lockId == 0) return 0;
    if (lockId != nullptr) *lockId = lock.lockId;
    return 1;
  });
}

int QNObjectUnlock(DWORD objectId, int lockType, int level) {
  return Guard("QNObjectUnlock", 0, [&]() -> int {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    QNLockManager& manager = r->GetLockManager();
    // With no type and no level the manager releases the object's locks in one call. Otherwise
    // they are picked out one by one below.
    if (lockType == 0 && level == 0) return manager.UnlockObject(objectId) ? 1 : 0;
    // A copy: each release lists the locks anew.
    const std::vector<QNLockInfo> locks = manager.GetLocks(objectId);
    for (const QNLockInfo& lock : locks) {
      // Locks of other sessions are passed over, so this session cannot release them by naming
      // their type or level.
      if (lock.sessionId != r->GetSessionId() || !LockMatches(lock, lockType, level)) continue;
      // The first release that fails ends the call with 0. Locks released before it stay released;
      // nothing takes them again.
      if (!manager.Unlock(lock.lockId)) return 0;
    }
    // Also reached when no lock matched, so 1 means that nothing of that kind is left to release,
    // not that something was released.
    return 1;
  });
}

int QNObjectUnlockAll(DWORD objectId) { return QNObjectUnlock(objectId, 0, 0); }

// Takes the lock id that QNObjectLock hands out, not an object id, unlike the other unlock
// functions here.
int QNLockGroupUnlock(DWORD lockId) {
  return Guard("QNLockGroupUnlock", 0, [&]() -> int {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    return r != nullptr && r->GetLockManager().Unlock(lockId) ? 1 : 0;
  });
}

// Writes who holds the lock on an object into the caller's message. It needs the object's name,
// its class name and the holder's user name; if one of them is missing the message stays as it
// was.
void QNLockFailAddMessage(DWORD objectId, CString* message, int lockType) {
  GuardVoid("QNLockFailAddMessage", [&] {
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr || message == nullptr) return;
    const std::optional<FlatObjectInfo> info = Partners().objectInfo(objectId);
    if (!info.has_value()) return;
    const CString& objectName = info->name;
    const SHORT classId = info->classId;
    std::string className = r->ClassName(classId) != nullptr ? r->ClassName(classId) : "";
    // Class names may start with a number, which the user should not see: "12 Entity" becomes
    // "Entity". A name of digits and spaces alone becomes empty, and no message is written.
    const std::size_t start = className.find_first_not_of("0123456789 ");
    className = start == std::string::npos ? std::string() : className.substr(start);
    // The holder: of a lock of the type asked for; another session before
    // this one (whose own lock never stands in its way), and among them
    // the one with the update lock.
    DWORD holder = 0;
    // Starts below the lowest rank, so that a lock of rank 0 can still be chosen.
    int best = -1;
    for (const QNLockInfo& lock : r->GetLockManager().GetLocks(objectId)) {
      if (lockType != 0 && lock.lockType != lockType) continue;
      // Another session's update lock ranks 3, its other locks 2, this session's own update lock 1
      // and its other locks 0. So another session's plain lock comes before an update lock of this
      // session.
      const int rank =
          (lock.sessionId != r->GetSessionId() ? 2 : 0) + (lock.lockType == kLockU ? 1 : 0);
      // Strictly greater, so among locks of equal rank the first one in the list is kept.
      if (rank > best) {
        holder = lock.sessionId;
        best = rank;
      }
    }
    // Zeroed, and at most 63 characters are copied, since copy adds no terminator of its own. A
    // longer user name is cut. With no holder the name stays empty and the test below ends the
    // call.
    char user[64] = {};
    if (holder != 0) {
      const CString name = r->GetSessionUserName(holder);
      name.copy(user, sizeof user - 1);
    }
    if (user[0] == '\0' || objectName.empty() || className.empty()) return;
    char text[1024] = {};
    // A model lock replaces the whole message with its own sentence. For other objects the
    // sentence is added on a new line, so whatever the caller had already written is kept.
    if (info->modelLock) {
      std::snprintf(text, sizeof text,
                    "The requested action cannot be performed because the Model '%s' is locked by "
                    "user '%s'.",
                    objectName.c_str(), user);
      *message = text;
    } else {
      std::snprintf(text, sizeof text, "The %s object '%s' has been locked by user '%s'.",
                    className.c_str(), objectName.c_str(), user);
      *message += "\n";
      *message += text;
    }
  });
}

}  // extern "C"
