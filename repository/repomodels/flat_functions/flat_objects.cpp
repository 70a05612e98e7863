// The flat function set, first half: start-up and connection, sessions,
// objects and their life, members and names, iterators and properties,
// profile assignments, the trace archive, messages, named queries and
// query text, batch scripts and the name/id encoding.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/core/lfile.h"
#include "repository/repocore/application.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/trace_archive.h"
#include "repository/repomodels/flat_functions/flat_support.h"

using namespace pm::repomodels::flat;
using pm::repocore::ReportMessage;

namespace pm::repomodels::flat {

const char* Keep(int slot, const std::string& text) {
  static std::map<int, std::string> kept;
  std::string& s = kept[slot];
  s = text;
  return s.c_str();
}

}  // namespace pm::repomodels::flat

namespace {

// Text-slot numbers of Keep.
enum : int { kSlotDecode = 1, kSlotUserName, kSlotFirstFree };

bool SameNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

const char* ClassNameOf(CQNObject* object) {
  const char* name = object->GetClassName();
  return name != nullptr ? name : "";
}

// Repositories, libraries and models live on the server; other objects
// only in memory.
bool IsServerHeld(CQNObject* object) {
  const std::string name = ClassNameOf(object);
  if (name == "Quillon" || name == "Library" || name == "Diagram") return true;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr && factory->IsPersistenceUnit(object);
}

void CloseAndDrop(CQNObject* object) {
  object->Close(0);
  object->Drop();
}

// Copies the text into the buffer, cut to length - 1 characters; the
// length of what the buffer holds.
int CopyCut(const std::string& text, char* buffer, int length) {
  if (buffer == nullptr || length <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(length - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

// --- Start-up, connection and layer settings ------------------------------------------

TVRRC QNStartup(HWND parent, QNStatusProc status, const char* server, bool windowsAuth,
                const char* user, const char* password, const char* database, void* appData,
                QNMasterDbProc masterDb) {
  return Guard("QNStartup", kTvrFailure, [&] {
    CQNObject::m_hWndClient = parent;
    return CQNObject::ServerInit(status, server, windowsAuth, user, password, database, appData,
                                 masterDb);
  });
}

TVRRC QNShutdown() {
  return Guard("QNShutdown", kTvrFailure, [] { return CQNObject::ServerExit(); });
}

HWND QNSetMessageBoxParent(HWND window) {
  CQNObject::m_hWndClient = window;
  return window;
}

int QNIsConnected() {
  return CQNObject::m_QueryServer != nullptr || CQNObject::m_CurrentServer != nullptr ? 1 : 0;
}

DWORD QNGetCurrentRepository() {
  return QNIsConnected() ? HandleOf(CQNObject::GetCurrentRepository()) : 0;
}

void QNSetUJMMasterDB(const char* name) {
  GuardVoid("QNSetUJMMasterDB", [&] { CQNObject::SetUJMMasterDB(name); });
}
const char* QNGetUJMMasterDB() {
  return Guard("QNGetUJMMasterDB", Empty(), [] {
    const char* name = CQNObject::GetUJMMasterDB();
    return name != nullptr ? name : Empty();
  });
}
const char* QNGetIniFileName() { return CQNObject::GetIniFileName().c_str(); }

void QNSetDiagnoseCallback(DWORD repository, QNDiagnoseCallback callback) {
  GuardVoid("QNSetDiagnoseCallback", [&] {
    if (CQNRepository* r = Repo(repository)) r->SetDiagnoseCallback(callback);
  });
}

int QNObjectEnableValidation(int on) {
  CQNObject::m_bValidateObjects = on;
  return on;
}

TVRRC RepositoryUpdate(DWORD repository) {
  return Guard("RepositoryUpdate", kTvrNoCurrentRepository, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    return QNServerUpdate(repository, r->CreationInfo());
  });
}

TVRRC QNRefreshSystemTable(DWORD repository) {
  return repository == 0 ? kTvrNoCurrentRepository : 0;
}
TVRRC QNDiagnose() { return 4; }
TVRRC QNRepairDefect() { return 4; }
void QNMemoryDump() {}
TVRRC QNLogin() { return 0; }
TVRRC QNLogout() { return 0; }
DWORD QNGetEditedVersion() { return 0; }
DWORD QNDropEditedVersion() { return 0; }
DWORD QNGetAvailableSearches() { return 0; }
DWORD QNSearch() { return 0; }
DWORD QNIsSearchProp() { return 0; }

// --- Sessions --------------------------------------------------------------------------

DWORD QNApplicationSessionStart(DWORD repository, CQNApplication* application) {
  return Guard("QNApplicationSessionStart", DWORD{0}, [&]() -> DWORD {
    CQNRepository* r = dynamic_cast<CQNRepository*>(Obj(repository));
    if (r == nullptr) return 0;
    if (application != nullptr) application->BindRepository(r);
    return r->StartSession();
  });
}
DWORD QNSessionStart(DWORD repository) { return QNApplicationSessionStart(repository, nullptr); }

DWORD QNSessionId(DWORD repository) {
  return Guard("QNSessionId", DWORD{0}, [&]() -> DWORD {
    CQNRepository* r = Repo(repository);
    if (r == nullptr || !r->IsOpen()) return 0;
    return r->GetSessionId();
  });
}

LONG QNSessionLoginId() { return CQNObject::m_nLoginId; }

DWORD QNSessionUser(DWORD repository) {
  return Guard("QNSessionUser", DWORD{0}, [&]() -> DWORD {
    CQNRepository* r = repository != 0 ? dynamic_cast<CQNRepository*>(Obj(repository))
                                       : CQNObject::GetCurrentRepository();
    if (r == nullptr) return 0;
    return HandleOf(static_cast<CQNObject*>(r->GetLoggedInUser()));
  });
}

const char* QNSessionUserName(DWORD repository) {
  return Guard("QNSessionUserName", Empty(), [&]() -> const char* {
    const DWORD user = QNSessionUser(repository);
    if (user == 0) return Empty();
    return Keep(kSlotUserName, QNObjectName(user));
  });
}

TVRRC QNSessionResume(DWORD repository, DWORD sessionId) {
  return Guard("QNSessionResume", kTvrNoCurrentRepository, [&]() -> TVRRC {
    if (repository == 0) return kTvrNoCurrentRepository;
    CQNRepository* r = dynamic_cast<CQNRepository*>(Obj(repository));
    return r != nullptr ? r->ResumeSession(sessionId) : kTvrNoCurrentRepository;
  });
}

int QNSessionTimings(DWORD repository) {
  return Guard("QNSessionTimings", 0, [&]() -> int {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->ToggleTiming() : 0;
  });
}

DWORD QNSessionMemory(DWORD* current, DWORD* peak) {
  if (current != nullptr) *current = CQNObject::m_nObjectMemory;
  if (peak != nullptr) *peak = CQNObject::m_nHighObjectMemory;
  return CQNObject::m_nHighObjectMemory;
}

void QNSessionEnd(DWORD repository, DWORD sessionId) {
  GuardVoid("QNSessionEnd", [&] {
    if (CQNRepository* r = Repo(repository)) r->EndSession(sessionId);
  });
}

TVRRC QNEndAllSessions(DWORD repository, DWORD selector) {
  return Guard("QNEndAllSessions", kTvrNoCurrentRepository, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->EndAllSessions(selector) : kTvrNoCurrentRepository;
  });
}

TVRRC QNUseRepositoryDB(DWORD repository) {
  return Guard("QNUseRepositoryDB", kTvrNoCurrentRepository, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->UseDB() : kTvrNoCurrentRepository;
  });
}

// --- Creating, allocating and finding objects --------------------------------------------

TVRRC QNObjectCreate(const char* name, const char* className, DWORD context, DWORD, DWORD* object,
                     QNORepositoryCreationInfo* info) {
  return Guard("QNObjectCreate", kTvrFailure, [&]() -> TVRRC {
    if (object != nullptr) *object = 0;
    CQNObject* owner = ObjOrNone(context);
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    const std::string cls = className != nullptr ? className : "";
    CQNObject* made = nullptr;
    if (factory != nullptr && cls == "Quillon") {
      CQNRepository* r = factory->CreateRepository(name, owner);
      if (r != nullptr) r->SetCreationInfo(info);
      made = r;
    } else if (factory != nullptr && cls == QNClassNames::_Library()) {
      made = static_cast<CQNObject*>(factory->CreateLibrary(name, owner, 0));
    } else {
      ReportMessage("Invalid Quillon Object Class %s", 3, kSeverityError, cls.c_str());
      return 3;
    }
    if (made == nullptr) return kTvrFailure;
    // A repository is made by its own create (the master's registration and
    // the schema scripts), after the same permission check.
    TVRRC rc = made->SecureServerCreate(1, 1);
    if (rc == 0) {
      auto* repository = cls == "Quillon" ? dynamic_cast<CQNRepository*>(made) : nullptr;
      rc = repository != nullptr ? repository->ServerCreate() : made->SecureServerCreate(1, 0);
    }
    if (rc != 0) {
      CloseAndDrop(made);
      return rc;
    }
    if (object != nullptr) *object = made->GetHandle();
    return 0;
  });
}

namespace {
TVRRC Allocate(DWORD id, const char* name, const char* className, DWORD* ids, int count,
               DWORD context, DWORD* object) {
  if (object != nullptr) *object = 0;
  CQNRepository* r = CQNObject::GetCurrentRepository();
  if (r == nullptr) return kTvrNoCurrentRepository;
  const unsigned short classId = r->GetClassId(className != nullptr ? className : "");
  CQNObject* made = nullptr;
  const TVRRC rc = r->Allocate(classId, 0, name, ObjOrNone(context), id, ids, count, made, nullptr);
  if (rc == 0 && object != nullptr) *object = HandleOf(made);
  return rc;
}
}  // namespace

TVRRC QNObjectAllocate(const char* name, const char* className, DWORD context, DWORD* object) {
  return Guard("QNObjectAllocate", kTvrFailure,
               [&] { return Allocate(0, name, className, nullptr, 0, context, object); });
}

TVRRC QNObjectAllocateWithId(DWORD id, const char* name, const char* className, DWORD listId,
                             DWORD context, DWORD* object) {
  return Guard("QNObjectAllocateWithId", kTvrFailure, [&] {
    DWORD ids[1] = {listId};
    return Allocate(id, name, className, ids, 1, context, object);
  });
}

TVRRC QNObjectAllocateClosed(DWORD id, DWORD context, DWORD* object) {
  return Guard("QNObjectAllocateClosed", kTvrFailure, [&]() -> TVRRC {
    if (object != nullptr) *object = 0;
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (r == nullptr) return kTvrNoCurrentRepository;
    CQNObject* made = nullptr;
    DWORD work[4] = {};
    const TVRRC rc = r->Allocate(id, ObjOrNone(context), made, work);
    if (rc == 0 && object != nullptr) *object = HandleOf(made);
    return rc;
  });
}

TVRRC QNListObjectAllocate(const char* memberClass, const char* listName, DWORD* list) {
  return Guard("QNListObjectAllocate", TVRRC{0}, [&]() -> TVRRC {
    if (list != nullptr) *list = 0;
    if (memberClass == nullptr || *memberClass == '\0') {
      ReportMessage("Internal Error. Missing class name or context in QNListObjectAllocate", 2,
                    kSeverityError);
      return 0;
    }
    const char* name = listName != nullptr ? listName : "";
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    CQNObject* made = nullptr;
    if (factory != nullptr && QNClassNames::_SubjectArea() == memberClass) {
      made = static_cast<CQNObject*>(factory->CreateSubjectAreaList(memberClass, name, nullptr));
    } else if (factory != nullptr) {
      made = static_cast<CQNObject*>(factory->CreateList(memberClass, name, nullptr));
    }
    if (list != nullptr) *list = HandleOf(made);
    return 0;
  });
}

DWORD QNObjectFind(const char* className, DWORD id, DWORD context) {
  return Guard("QNObjectFind", DWORD{0},
               [&] { return CQNObject::ObjectFromId(className, id, ObjOrNone(context)); });
}

TVRRC QNListAppend(DWORD list, DWORD other) {
  return Guard("QNListAppend", kTvrBadHandle, [&]() -> TVRRC {
    if (list == 0 || other == 0) return kTvrBadHandle;
    CQNObject* a = Obj(list);
    CQNObject* b = Obj(other);
    if (a == nullptr || b == nullptr) return kTvrBadHandle;
    if (a->GetClass() != -1 || b->GetClass() != -1) return kTvrNotAList;
    auto* first = dynamic_cast<CQNList*>(a);
    auto* second = dynamic_cast<CQNList*>(b);
    if (first == nullptr || second == nullptr) return kTvrNotAList;
    return first->Append(second);
  });
}

// --- Opening, closing and the life of objects ---------------------------------------------

int QNObjectIsOpen(DWORD object) {
  return Guard("QNObjectIsOpen", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->IsOpen() : 0;
  });
}

TVRRC QNObjectOpen(DWORD object, WORD mode) {
  return Guard("QNObjectOpen", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    if (o == nullptr) return kTvrBadHandle;
    return (mode & 0x200) != 0 ? o->ServerOpen(mode) : o->Open(mode);
  });
}

TVRRC QNObjectClose(DWORD object) {
  return Guard("QNObjectClose", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    return o != nullptr ? o->Close(0) : kTvrBadHandle;
  });
}

TVRRC QNObjectCloseWithFlags(DWORD object, WORD flags) {
  return Guard("QNObjectCloseWithFlags", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    if (o == nullptr) return kTvrBadHandle;
    return (flags & 2) != 0 ? o->ServerClose(flags) : o->Close(flags);
  });
}

TVRRC QNObjectLeave(DWORD object) { return QNObjectClose(object); }

TVRRC QNObjectUse(DWORD object) {
  return Guard("QNObjectUse", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    if (o == nullptr) return kTvrBadHandle;
    o->Use();
    return 0;
  });
}

TVRRC QNObjectDrop(DWORD object) {
  return Guard("QNObjectDrop", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    if (o == nullptr) return kTvrBadHandle;
    o->Drop();
    return 0;
  });
}

TVRRC QNObjectDelete(DWORD object) {
  return Guard("QNObjectDelete", kTvrFailure, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    if (IsServerHeld(o)) {
      const TVRRC rc = o->SecureServerDelete(0);
      if (rc != 0) return rc;
    }
    CloseAndDrop(o);
    return 0;
  });
}

TVRRC QNObjectRename(DWORD object, const char* name) {
  return Guard("QNObjectRename", kTvrFailure, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr || !IsServerHeld(o)) return 0;
    return o->SecureServerRename(name, 0);
  });
}

DWORD QNObjectCopy(DWORD object, DWORD target, DWORD flags) {
  return Guard("QNObjectCopy", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? HandleOf(o->Copy(ObjOrNone(target), flags)) : 0;
  });
}

TVRRC QNObjectSetVersion(DWORD object, DWORD version) {
  return Guard("QNObjectSetVersion", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = Obj(object);
    if (o == nullptr) return kTvrBadHandle;
    o->SetVersion(version);
    return 0;
  });
}

DWORD QNObjectLockedBy(DWORD id, char* userName) {
  return Guard("QNObjectLockedBy", DWORD{0}, [&]() -> DWORD {
    if (userName != nullptr) userName[0] = '\0';
    CQNRepository* r = CQNObject::GetCurrentRepository();
    if (id == 0 || r == nullptr) return 0;
    return r->LockedBy(id, userName);
  });
}

// --- Members, parents and names ------------------------------------------------------------

TVRRC QNObjectAdd(DWORD container, DWORD member) {
  return Guard("QNObjectAdd", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* c = Obj(container);
    CQNObject* m = Obj(member);
    if (c == nullptr || m == nullptr) return kTvrBadHandle;
    return c->Add(m);
  });
}

TVRRC QNObjectRemove(DWORD container, DWORD member) {
  return Guard("QNObjectRemove", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* c = Obj(container);
    CQNObject* m = Obj(member);
    if (c == nullptr || m == nullptr) return kTvrBadHandle;
    return c->Remove(m);
  });
}

DWORD QNObjectSelect(DWORD list, int index) {
  return Guard("QNObjectSelect", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(list);
    return o != nullptr ? HandleOf(o->GetAt(index)) : 0;
  });
}

int QNObjectSize(DWORD object) {
  return Guard("QNObjectSize", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetSize() : 0;
  });
}

TVRRC QNObjectMakeParent(DWORD object, DWORD parent) {
  return Guard("QNObjectMakeParent", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return kTvrBadHandle;
    o->MakeParent(ObjOrNone(parent));
    return 0;
  });
}

TVRRC QNObjectMakeParentWithId(DWORD object, DWORD parent) {
  return Guard("QNObjectMakeParentWithId", kTvrBadHandle, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return kTvrBadHandle;
    o->SetId(o->GetParentId());
    return QNObjectMakeParent(object, parent);
  });
}

const char* QNObjectName(DWORD object) {
  return Guard("QNObjectName", Empty(), [&]() -> const char* {
    CQNObject* o = ObjOrNone(object);
    const char* name = o != nullptr ? o->GetName() : nullptr;
    return name != nullptr ? name : Empty();
  });
}

void QNObjectSetName(DWORD object, const char* name) {
  GuardVoid("QNObjectSetName", [&] {
    if (CQNObject* o = ObjOrNone(object)) o->SetName(name);
  });
}

int QNObjectDesignation(DWORD object, char* buffer, int length, int flag) {
  return Guard("QNObjectDesignation", 0, [&]() -> int {
    if (buffer != nullptr && length > 0) buffer[0] = '\0';
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    CString text;
    o->GetScriptName(text, flag, 1);
    return CopyCut(text, buffer, length);
  });
}

int QNObjectInfoName(DWORD object, char* buffer, int length) {
  return Guard("QNObjectInfoName", 0, [&]() -> int {
    if (buffer != nullptr && length > 0) buffer[0] = '\0';
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    return CopyCut(o->GetInfoName(), buffer, length);
  });
}

int QNObjectPath(DWORD, char* buffer) {
  if (buffer != nullptr) buffer[0] = '\0';
  return 0;
}

const char* QNObjectClass(DWORD object) {
  return Guard("QNObjectClass", Empty(), [&]() -> const char* {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? ClassNameOf(o) : Empty();
  });
}

SHORT QNObjectClassId(DWORD object) {
  CQNObject* o =
      Guard("QNObjectClassId", static_cast<CQNObject*>(nullptr), [&] { return ObjOrNone(object); });
  return o != nullptr ? o->GetClass() : 0;
}

WORD QNObjectSubclassId(DWORD object) {
  return Guard("QNObjectSubclassId", WORD{0}, [&]() -> WORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? static_cast<WORD>(o->GetSubclassId()) : 0;
  });
}

SHORT QNObjectAccessMode(DWORD object) {
  return Guard("QNObjectAccessMode", SHORT{0}, [&]() -> SHORT {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? static_cast<SHORT>(o->GetAccessMode()) : 0;
  });
}

DWORD QNObjectUseCount(DWORD object) {
  return Guard("QNObjectUseCount", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetUseCount() : 0;
  });
}

int QNObjectPhysicalPropCount(DWORD object) {
  return Guard("QNObjectPhysicalPropCount", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetPhysicalPropCount() : 0;
  });
}

int QNObjectFeatureCount(DWORD object) {
  return Guard("QNObjectFeatureCount", 0, [&] {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetFeatureCount() : 0;
  });
}

DWORD QNObjectId(DWORD object) {
  return Guard("QNObjectId", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetId() : 0;
  });
}

void QNObjectClearId(DWORD object) {
  GuardVoid("QNObjectClearId", [&] {
    if (CQNObject* o = ObjOrNone(object)) o->SetId(0);
  });
}

DWORD QNSubObjectId(DWORD object) {
  return Guard("QNSubObjectId", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetSubObjectId() : 0;
  });
}

DWORD QNObjectAssociation(DWORD object, const char* association, char* buffer) {
  return Guard("QNObjectAssociation", DWORD{0}, [&]() -> DWORD {
    if (buffer != nullptr) buffer[0] = '\0';
    CQNObject* o = ObjOrNone(object);
    if (o == nullptr) return 0;
    const std::string kind = association != nullptr ? association : "";
    if (kind == "Parent") {
      const DWORD parent = o->GetParentId() != 0 ? o->GetParent() : 0;
      if (buffer != nullptr && o->GetParentRelId() != 0) {
        const char* rel = o->GetMacroRelationshipName(o->GetParentRelId());
        if (rel != nullptr) std::strcpy(buffer, rel);
      }
      return parent;
    }
    if (kind == "Context") return HandleOf(o->GetContext());
    if (kind == "Image") {
      if (o->GetImage() != nullptr) return HandleOf(o->GetImage());
      return HandleOf(o->GetUnmatchedImage());
    }
    ReportMessage("Unknown Quillon Association Type %s", 1, kSeverityError, kind.c_str());
    return 0;
  });
}

TVRRC QNObjectIsModified(DWORD object, int* modified) {
  return Guard("QNObjectIsModified", TVRRC{0}, [&]() -> TVRRC {
    if (modified != nullptr) *modified = 0;
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->ServerIsModified(modified) : 0;
  });
}

char* QNObjectRetrieveDescription(DWORD object, char* buffer, int length) {
  return Guard("QNObjectRetrieveDescription", static_cast<char*>(nullptr), [&]() -> char* {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->ServerGetDescription(buffer, length) : nullptr;
  });
}

DWORD QNObjectFromPath() { return 0; }
DWORD QNObjectListFromPaths() { return 0; }
DWORD QNObjectInfo() { return 0; }
DWORD QNWindowCanSelect() { return 0; }
DWORD QNWindowGetSelected() { return 0; }
DWORD QNWindowCanEdit() { return 0; }
DWORD QNObjectIsInvisible() { return 0; }
DWORD QNDiagramSnapshot() { return 0; }
TVRRC QNWindowSelect() { return kTvrFailure; }
TVRRC QNWindowEdit() { return kTvrFailure; }

// --- Iterators and properties ----------------------------------------------------------------

TVRRC QNIteratorCreate(DWORD container, SHORT classId, DWORD* iterator) {
  return Guard("QNIteratorCreate", kTvrBadHandle, [&]() -> TVRRC {
    if (iterator != nullptr) *iterator = 0;
    CQNObject* c = Obj(container);
    if (c == nullptr) return kTvrBadHandle;
    CQNIterator* it = c->GetIterator(static_cast<unsigned short>(classId), -1);
    if (it == nullptr) return 25;
    if (iterator != nullptr) *iterator = it->GetHandle();
    return 0;
  });
}

DWORD QNIteratorFirst(DWORD iterator) {
  return Guard("QNIteratorFirst", DWORD{0}, [&]() -> DWORD {
    auto* it = dynamic_cast<CQNIterator*>(ObjOrNone(iterator));
    return it != nullptr ? HandleOf(it->GetFirst(0)) : 0;
  });
}

DWORD QNIteratorNext(DWORD iterator) {
  return Guard("QNIteratorNext", DWORD{0}, [&]() -> DWORD {
    auto* it = dynamic_cast<CQNIterator*>(ObjOrNone(iterator));
    return it != nullptr ? HandleOf(it->GetNext()) : 0;
  });
}

TVRRC QNPropertySet(DWORD object, const char* name, int type, WORD length, const void* value) {
  return Guard("QNPropertySet", kTvrFailure, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->SetProperty(name, type, length, value) : kTvrFailure;
  });
}

TVRRC QNPropertyGet(DWORD object, const char* name, int type, WORD length, void* buffer) {
  return Guard("QNPropertyGet", kTvrFailure, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetProperty(name, type, length, buffer) : kTvrFailure;
  });
}

TVRRC QNPropertyUpdate() { return kTvrFailure; }
TVRRC QNFeatureGet() { return kTvrNotSupported; }

// --- Profile assignments -----------------------------------------------------------------------

TVRRC QNProfAssignmentsRetrieve(DWORD object) {
  return Guard("QNProfAssignmentsRetrieve", kTvrFailure, [&]() -> TVRRC {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->RetrieveProfileAssignments() : kTvrFailure;
  });
}

HRTM QNProfAssignmentsGet(DWORD object) {
  return Guard("QNProfAssignmentsGet", HRTM{0}, [&]() -> HRTM {
    if (object == 0) return CQNObject::GetRtmProfileAssignments();
    CQNObject* o = Obj(object);
    return o != nullptr ? o->GetProfileAssignments() : 0;
  });
}

DWORD QNProfAssignmentGet(DWORD object, DWORD user) {
  return Guard("QNProfAssignmentGet", DWORD{0}, [&]() -> DWORD {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->GetProfileAssignment(user) : 0;
  });
}

HRTMROW QNProfAssignmentSet(DWORD object, DWORD user, DWORD profile) {
  return Guard("QNProfAssignmentSet", HRTMROW{0}, [&]() -> HRTMROW {
    CQNObject* o = ObjOrNone(object);
    return o != nullptr ? o->SetProfileAssignment(user, profile) : 0;
  });
}

void QNProfAssignmentUpdateHandles(DWORD object, DWORD profiles, DWORD users) {
  GuardVoid("QNProfAssignmentUpdateHandles", [&] {
    if (CQNObject* o = ObjOrNone(object))
      o->ProfAssignmentUpdateHandles(ObjOrNone(profiles), ObjOrNone(users));
  });
}

// --- Trace archive, messages, queries and scripts ------------------------------------------------

DWORD QNTraceArchive(DWORD repository, const char* fileName) {
  return Guard("QNTraceArchive", DWORD{0}, [&]() -> DWORD {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? static_cast<DWORD>(r->TraceArchive(fileName)) : 0;
  });
}

TVRRC QNArchiveStatus(DWORD repository, const char* fileName, ARCHIVE_HEADER* header) {
  return Guard("QNArchiveStatus", kTvrNoCurrentRepository, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return kTvrNoCurrentRepository;
    ARCHIVE_HEADER local;
    HFILE file = HFILE_ERROR;
    const TVRRC rc = r->ArchiveOpen(fileName, file, header != nullptr ? *header : local);
    if (rc == 0 && file != HFILE_ERROR) _lclose(file);
    return rc;
  });
}

DWORD QNNextMessageSerial() { return CMessage::m_nNextSerial; }

const char* QNGetMessageText(DWORD serial) {
  return Guard("QNGetMessageText", static_cast<const char*>(nullptr), [&]() -> const char* {
    CMessage* m = CMessage::Find(serial);
    return m != nullptr ? m->GetMessageText().c_str() : nullptr;
  });
}

HRTM QNQueryList(DWORD repository) {
  return Guard("QNQueryList", HRTM{0}, [&]() -> HRTM {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->GetQueryList() : 0;
  });
}

TVRRC QNQueryListUpdate(DWORD repository, HRTMROW* row, const char* name, const char* text,
                        const char* description, const char* author) {
  return Guard("QNQueryListUpdate", kTvrBadHandle, [&]() -> TVRRC {
    if (repository == 0) return kTvrBadHandle;
    auto* r = dynamic_cast<CQNRepository*>(Obj(repository));
    if (r == nullptr) return kTvrBadHandle;
    return r->QueryListUpdate(row, name, text, description, author);
  });
}

HRTM QNQueryExecute(DWORD repository, const char* name, CArray<CString>* parameters,
                    QNQueryCallback callback, DWORD rowsPerBlock) {
  return Guard("QNQueryExecute", HRTM{0}, [&]() -> HRTM {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return 0;
    HRTM table = 0;
    // The archive reports take their parameter as the archive's file name:
    // they get the first text of the list.
    unsigned long object = reinterpret_cast<unsigned long>(parameters);
    for (unsigned short i = 3; name != nullptr && i <= 5 && i < CQNObject::m_nRetrieveFunctionCount;
         ++i) {
      if (std::strcmp(CQNObject::m_RetrieveFunctionTable[i].name, name) == 0) {
        object = parameters != nullptr && !parameters->empty()
                     ? reinterpret_cast<unsigned long>((*parameters)[0].c_str())
                     : 0;
      }
    }
    // The library trees build from the catalogue query that the first text
    // names (the row's own query when there is none).
    const bool trees = name != nullptr && std::strcmp(name, "Library Trees") == 0;
    if (trees)
      LibraryTreesRequestQuery(
          parameters != nullptr && !parameters->empty() ? (*parameters)[0].c_str() : nullptr);
    CQNObject::ServerExecuteQuery(name, nullptr, &table, rowsPerBlock, object, r, callback, nullptr,
                                  nullptr, 0);
    // A request that no run took does not outlive the call.
    if (trees) LibraryTreesRequestQuery(nullptr);
    return table;
  });
}

HRTM QNQueryExecuteText(DWORD repository, const char* tableName, const char* text,
                        QNQueryCallback callback) {
  return Guard("QNQueryExecuteText", HRTM{0}, [&]() -> HRTM {
    HRTM table = 0;
    if (repository != 0) {
      CQNRepository* r = Repo(repository);
      if (r == nullptr) return 0;
      CQNObject::ServerExecuteQuery(tableName, text, &table, 100, 0, r, callback, nullptr, nullptr,
                                    0);
    } else {
      CQNObject::ServerExecuteQueryText(text, tableName, &table, 100, nullptr, nullptr, nullptr, 0);
    }
    return table;
  });
}

TVRRC QNExecuteScript1(const char* fileName, const char* argument) {
  return Guard("QNExecuteScript1", kTvrFailure,
               [&] { return CQNObject::ServerExecuteBatchFile(fileName, argument); });
}

TVRRC QNExecuteScript2(const char* fileName, const char* argument1, const char* argument2) {
  return Guard("QNExecuteScript2", kTvrFailure,
               [&] { return CQNObject::ServerExecuteBatchFile(fileName, argument1, argument2); });
}

TVRRC LoadQueryFile(DWORD repository, const char* fileName) {
  return Guard("LoadQueryFile", kTvrFailure, [&]() -> TVRRC {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->ServerLoadQueries(fileName) : 0;
  });
}

WORD QNEncode(DWORD repository, const char* kind, const char* name) {
  return Guard("QNEncode", WORD{0}, [&]() -> WORD {
    CQNRepository* r = Repo(repository);
    if (r == nullptr || name == nullptr) return 0;
    if (SameNoCase(kind, "Class")) return r->GetClassId(name);
    if (SameNoCase(kind, "Property")) return r->GetPropertyIdByNameOnly(name);
    return 0;
  });
}

const char* QNDecode(DWORD repository, const char* kind, WORD id) {
  return Guard("QNDecode", Empty(), [&]() -> const char* {
    CQNRepository* r = Repo(repository);
    if (r == nullptr) return Empty();
    const char* name = nullptr;
    std::string held;
    if (SameNoCase(kind, "Class")) {
      name = r->ClassName(static_cast<short>(id));
    } else if (SameNoCase(kind, "Property")) {
      held = CQNObject::GetPropertyName(id);
      name = held.c_str();
    } else if (SameNoCase(kind, "Macro Relationship")) {
      name = id == 0 ? "Independent" : r->GetMacroRelationshipName(id);
    } else if (SameNoCase(kind, "Trace event")) {
      name = r->GetTraceEventName(id);
    }
    return name != nullptr ? Keep(kSlotDecode, name) : Empty();
  });
}

const char* QNGetDefaultExtension(DWORD repository) {
  return Guard("QNGetDefaultExtension", static_cast<const char*>(nullptr), [&]() -> const char* {
    CQNRepository* r = Repo(repository);
    return r != nullptr ? r->GetDefaultExtension() : nullptr;
  });
}

}  // extern "C"
