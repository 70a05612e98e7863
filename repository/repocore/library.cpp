/*
 * Implements the library object: opening it on the server and loading its permissions, closing the
 * units open under it, and creating and deleting it on the server. It also records which object
 * refers to which in two tables that mirror each other, so that either end of a reference can be
 * cleared without a search of the whole library. Units are reached through a replaceable host,
 * which lets Close work with no unit layer installed. The archive part at the end supplies an
 * allocation hint and turns objects into negative reference ids.
 */
#include "repository/repocore/library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/client_object.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/server_road.h"

namespace pm::repocore {
namespace {

// The stand-by host keeps g_units from ever being null, so callers use it without a test.
NoLibraryUnits g_noUnits;
LibraryUnitHost* g_units = &g_noUnits;

}  // namespace

// Null puts the stand-by host back. The host is not owned, so it has to outlive its time as the
// current one.
void SetLibraryUnitHost(LibraryUnitHost* host) { g_units = host ? host : &g_noUnits; }
LibraryUnitHost& CurrentLibraryUnitHost() { return *g_units; }

}  // namespace pm::repocore

namespace {

// Tags for the arguments of ServerCall. Each argument takes three entries (tag, address, length in
// bytes), and the count passed before them counts arguments, not entries.
constexpr int kNumber = 0x1;
constexpr int kText = 0x2;
constexpr int kLongId = 0x40;
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

}  // namespace

CQNLibrary::CQNLibrary(const char* name, CQNObject* parent, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nLibraryClass), name,
                    parent != nullptr ? parent : CQNObject::m_pCurrentRepository, id) {
  AddObject(this, sizeof(CQNLibrary));
}

CQNLibrary::~CQNLibrary() {
  // Closing comes first, while the handle map and the owned object still exist. The reference
  // tables go after the owned object, so they are still there if its deletion uses them.
  if (IsOpen()) Close(0);
  m_HandleMap.ClearMap();
  delete m_pOwnedObject;
  m_pOwnedObject = nullptr;
  EnableReferences(0);
  DeleteObject(this, sizeof(CQNLibrary));
}

void CQNLibrary::SetOwnedObject(CQNObject* object) {
  // Setting the same object again must not delete it. Otherwise the library takes ownership and
  // frees the one it held; null just frees it.
  if (object == m_pOwnedObject) return;
  delete m_pOwnedObject;
  m_pOwnedObject = object;
}

CQNIterator* CQNLibrary::GetIterator(unsigned short order, long depth) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateLibraryIterator(this, order, depth) : nullptr;
}

// --- Open and close ---

TVRRC CQNLibrary::Open(WORD flags) {
  // Flag 0x20 without 0x40 only opens on the server, even if the library is already open, and
  // marks nothing. Otherwise an open library is left as it is unless 0x8 is given, 0x400 leaves
  // out the server call, and 0x4 marks the library open. With 0x404, for example, permissions are
  // loaded and the library is marked open without a server open.
  SetServerName(GetName());
  if ((flags & 0x20) != 0 && (flags & 0x40) == 0) return ServerOpen(flags);
  if ((flags & 0x8) == 0 && IsOpen()) return 0;
  CQNTimer timer(1, 10);
  if ((flags & 0x400) == 0) {
    const TVRRC rc = ServerOpen(flags);
    if (rc != 0) return rc;
    m_wLibraryFlags |= kLibOpenedOnServer;
  }
  const TVRRC rc = LoadPermissions();
  if (rc != 0) return rc;
  // Marking waits until the permissions are loaded, so a failed load does not mark the library
  // open.
  if ((flags & 0x4) != 0) MarkOpen(flags);
  if (CQNRepository* repository = GetCurrentRepository()) {
    // The text serves only the timing report; if it cannot be loaded the report goes out with an
    // empty one and the open still succeeds.
    std::string text;
    if (!pm::repocore::LoadLayerString(kIdsLoadLibraryTiming, text)) text.clear();
    repository->ShowTiming(timer, this, text.c_str(), 0);
    if (repository->IsTiming() != 0) repository->EndRetrievalTiming(1);
  }
  return 0;
}

TVRRC CQNLibrary::Close(WORD flags) {
  // The models are collected before any is closed, because closing and dropping them may change
  // the chain being walked. Each is dropped once here, so unitModelObject must hand it over with a
  // use to give back. Results of closing the models are not looked at; the caller gets the result
  // of the base Close.
  std::vector<CQNObject*> models;
  for (CQNObject* o = m_pChain; o != nullptr; o = o->GetNextInContext()) {
    if (!o->IsOpen()) continue;
    if (CQNObject* model = pm::repocore::CurrentLibraryUnitHost().unitModelObject(o))
      models.push_back(model);
  }
  for (CQNObject* model : models) {
    model->Close(1);
    model->Drop();
  }
  m_HandleMap.ClearMap();
  return CQNBaseObject::Close(flags);
}

void CQNLibrary::AssignTo(CQNObject* target) {
  if (target == nullptr) return;
  // A target that already has an id keeps its own id and version; only one with id 0 takes over
  // both.
  if (target->GetId() == 0) {
    target->SetId(GetId());
    target->SetVersion(GetVersion());
  }
  target->CopyPermissions(this);
  // The target need not be a library; the handle map is copied only when it is one.
  if (auto* library = dynamic_cast<CQNLibrary*>(target)) m_HandleMap.AssignTo(library->m_HandleMap);
  CQNBaseObject::AssignTo(target);
  target->MarkOpen(GetOpenFlags());
}

unsigned CQNLibrary::Use() { return CQNBaseObject::Use(); }
unsigned CQNLibrary::Drop() { return CQNBaseObject::Drop(); }

int CQNLibrary::IsModified(CQNObject* other) {
  // Only the profile assignments are compared, so a difference in name or version does not count
  // as modified here.
  return pm::repocore::SameProfileAssignments(this, other) ? 0 : 1;
}

// --- References ---

void CQNLibrary::RemoveFirst(std::vector<CQNObject*>& list, CQNObject* object) {
  // Takes out one entry at most. The tables keep duplicates, so a pair added twice has to be
  // removed twice.
  auto it = std::find(list.begin(), list.end(), object);
  if (it != list.end()) list.erase(it);
}

std::vector<CQNObject*>* CQNLibrary::Referrers(CQNObject* object) {
  // Null means no entry was ever made since the tables were last cleared. An object whose
  // references are all removed keeps an empty vector instead.
  auto it = m_Referrers.find(object);
  return it == m_Referrers.end() ? nullptr : it->second.get();
}

int CQNLibrary::AddReference(CQNObject* referenced, CQNObject* by) {
  // Records the pair in both tables. The result counts duplicates: adding the same pair twice
  // answers 1 and then 2, and one removal brings it back to 1. While references are disabled
  // nothing is recorded and the answer is 0.
  if ((m_wLibraryFlags & kLibReferencesDisabled) != 0) return 0;
  auto& referrers = m_Referrers[referenced];
  // The vectors are held by pointer, so their addresses stay the same while the table takes in
  // other objects.
  if (!referrers) referrers = std::make_unique<std::vector<CQNObject*>>();
  referrers->push_back(by);
  auto& references = m_References[by];
  if (!references) references = std::make_unique<std::vector<CQNObject*>>();
  references->push_back(referenced);
  return static_cast<int>(referrers->size());
}

int CQNLibrary::RemoveReference(CQNObject* referenced, CQNObject* by) {
  if ((m_wLibraryFlags & kLibReferencesDisabled) != 0) return 0;
  std::vector<CQNObject*>* referrers = Referrers(referenced);
  if (referrers == nullptr) return 0;
  RemoveFirst(*referrers, by);
  auto it = m_References.find(by);
  if (it != m_References.end()) RemoveFirst(*it->second, referenced);
  // What remains is answered even if `by` was not among the referrers. 0 may mean that none
  // remain, that the object is unknown, or that references are disabled.
  return static_cast<int>(referrers->size());
}

void CQNLibrary::SetReference(CQNObject* referenced, CQNObject* by) {
  AddReference(referenced, by);
}

void CQNLibrary::DropReference(CQNObject* referenced, CQNObject* by) {
  RemoveReference(referenced, by);
}

int CQNLibrary::GetReferenceCount(CQNObject* object) {
  if ((m_wLibraryFlags & kLibReferencesDisabled) != 0) return 0;
  std::vector<CQNObject*>* referrers = Referrers(object);
  return referrers != nullptr ? static_cast<int>(referrers->size()) : 0;
}

void CQNLibrary::DropReferencesBy(CQNObject* by) {
  if ((m_wLibraryFlags & kLibReferencesDisabled) != 0) return;
  auto it = m_References.find(by);
  if (it == m_References.end()) return;
  std::vector<CQNObject*>& references = *it->second;
  // Every entry popped here takes one matching entry from the other table. If `by` refers to A
  // twice and to C once, three rounds run and A loses two referrers, so both tables stay in step
  // with duplicates.
  while (!references.empty()) {
    CQNObject* referenced = references.back();
    references.pop_back();
    if (std::vector<CQNObject*>* referrers = Referrers(referenced)) RemoveFirst(*referrers, by);
  }
}

void CQNLibrary::DropReferencesTo(CQNObject* to) {
  if ((m_wLibraryFlags & kLibReferencesDisabled) != 0) return;
  std::vector<CQNObject*>* referrers = Referrers(to);
  if (referrers == nullptr) return;
  // The mirror image of DropReferencesBy: it empties the referrers of `to` and takes one entry out
  // of each one's own list per round.
  while (!referrers->empty()) {
    CQNObject* by = referrers->back();
    referrers->pop_back();
    auto it = m_References.find(by);
    if (it != m_References.end()) RemoveFirst(*it->second, to);
  }
}

void CQNLibrary::EnableReferences(int enable) {
  // Disabling throws the recorded references away, so enabling again starts with empty tables. The
  // calls above return early while the bit is set and do not fill them again.
  if (enable == 0) {
    m_wLibraryFlags |= kLibReferencesDisabled;
    m_Referrers.clear();
    m_References.clear();
  } else {
    m_wLibraryFlags &= static_cast<WORD>(~kLibReferencesDisabled);
  }
}

// --- Queries, handles, defects ---

int CQNLibrary::Eval(int parameter, CString& text, unsigned long argument) {
  switch (parameter) {
    case LibraryId: {
      // The largest 32-bit id, 4294967295, has 10 digits and fits with its terminator.
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(GetId()));
      text = buffer;
      return 1;
    }
    case AccessId:
      text = "0";
      return 1;
    default:
      return CQNBaseObject::Eval(parameter, text, argument);
  }
}

DWORD CQNLibrary::ObjectFromClientHandle(void* clientHandle) {
  CQNObject* object = m_HandleMap.DerefClientHandle(clientHandle);
  // 0 answers a client handle that the map does not know.
  return object != nullptr ? object->GetHandle() : 0;
}

void* CQNLibrary::GetEditedVersion(HWND window, const char*, int flag) {
  CQNClientObject* client = GetClientObject();
  return client != nullptr ? client->WindowGetUdpHandle(window, flag) : nullptr;
}

void CQNLibrary::AddToDefectList(CQNObject* object) {
  // An object is listed once however often it is reported; the list stores the plain pointer.
  if (std::find(m_aDefects.begin(), m_aDefects.end(), object) == m_aDefects.end())
    m_aDefects.push_back(object);
}

// --- The server ---

TVRRC CQNLibrary::ServerCreate() {
  BeginServerCreate();
  QNOLongId origin(true);
  BYTE value[QNOLongId::kBufferBytes];
  origin.GetBuffer(value);
  const char* name = GetName() != nullptr ? GetName() : "";
  // Starts from the present id because SetId runs whatever the result: if the call does not write
  // an id, the library keeps the one it had.
  LONG id = static_cast<LONG>(GetId());
  const TVRRC rc =
      ServerCall("qn_Library_New", nullptr, 3, kText, const_cast<char*>(name),
                 static_cast<int>(std::strlen(name)), kLongId, static_cast<void*>(value),
                 QNOLongId::kBufferBytes, kOutNumber, static_cast<void*>(&id), 4);
  SetId(static_cast<DWORD>(id));
  if (rc == 0) {
    // The origin id is stored only once the server has accepted it. A version already set is kept,
    // and 0 becomes 1.
    std::memcpy(GetOriginIdPtr(), value, QNOLongId::kBufferBytes);
    if (GetVersion() == 0) SetVersion(1);
  }
  // Reached on failure too, so every BeginServerCreate has its end.
  EndServerCreate();
  return rc;
}

TVRRC CQNLibrary::ServerCreate(int withPhysicalProps) {
  // With a display update script present the base class does the whole job. Otherwise the
  // properties are sent only after a successful create, and an error from them is returned
  // although the library has been created.
  if (m_pDisplayUpdateScript != nullptr) return CQNBaseObject::ServerCreate(withPhysicalProps);
  TVRRC rc = ServerCreate();
  if (rc == 0 && withPhysicalProps != 0) rc = ServerSetPhysicalProps();
  return rc;
}

TVRRC CQNLibrary::ServerDelete() {
  // A failed close stops the deletion before the server is asked.
  const TVRRC closed = Close(1);
  if (closed != 0) return closed;
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
  // A library made in this session knows no master yet: it is its own.
  LONG master = static_cast<LONG>(GetMasterId() != 0 ? GetMasterId() : GetId());
  // With neither a master id nor an id there is nothing to delete on the server, which counts as
  // success.
  if (master == 0) return 0;
  LONG one = 1;
  return ServerCall("qn_Object_Delete", nullptr, 3, kNumber, static_cast<void*>(&session), 4,
                    kNumber, static_cast<void*>(&master), 4, kNumber, static_cast<void*>(&one), 4);
}

TVRRC CQNLibrary::ServerSetProperty(const char* propertyName) {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return kTvrPermissionRefused;
  // The right to create the class also decides whether a property may be set. 0 permits it, 1 is a
  // refusal that is shown and logged, and other values go back to the caller unchanged. Without a
  // repository the refusal is returned with no message.
  const TVRRC permitted =
      ServerHasPermission(CQNRepository::m_nDoCreate, static_cast<unsigned short>(GetClass()));
  if (permitted == 0) {
    const unsigned short propertyId = repository->GetPropertyId(
        static_cast<unsigned short>(GetClass()), propertyName != nullptr ? propertyName : "");
    return ServerSetPhysicalProp(static_cast<unsigned>(propertyId), 0u);
  }
  if (permitted == 1) {
    const char* className = GetClassName();
    auto* message = new CMessage(kIdsNotPermittedToUpdate, kTvrPermissionRefused, kSeverityError,
                                 className != nullptr ? className : "", GetName());
    message->Display(nullptr);
    message->Log();
    return kTvrPermissionRefused;
  }
  return permitted;
}

// --- The archive ---

CQNObject* CQNLibraryArchive::AllocateSimilar(unsigned short classId, unsigned short subClassId,
                                              const char* name, CQNObject* context, DWORD id,
                                              DWORD* pointer, int editFlag) {
  // The hint is a local array, so it is valid only for the duration of the call.
  WORD hint[3] = {GetParentRelId(), 1, 0};
  return AllocateSimilarWithHint(classId, subClassId, name, context, id, pointer, editFlag, hint);
}

DWORD CQNLibraryArchive::GetReferenceId(CQNObject* object) {
  // The parent's id is preferred over the object's own, and the result is its negative held in an
  // unsigned value: id 5 with no parent gives 0xFFFFFFFB, and with parent 12 it gives 0xFFFFFFF4.
  // Null gives 0, as does an object with both ids 0.
  if (object == nullptr) return 0;
  const DWORD parent = object->GetParentId();
  const DWORD id = parent != 0 ? parent : object->GetId();
  return static_cast<DWORD>(-static_cast<LONG>(id));
}
