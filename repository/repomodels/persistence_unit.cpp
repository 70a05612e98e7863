// Persistence units: catalogue rows, first save, versions, binding, and the
// retrieval of a unit's objects and physical properties from the server.
#include "repository/repomodels/persistence_unit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/errlog.h"
#include "platform/core/host_slot.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/qn_user.h"
#include "repository/repomodels/persistence_unit_map.h"

namespace {

// Goes out as the error code with kIdsObjectColumnsMissing. FilterRow itself still returns 0 for
// such a row.
constexpr DWORD kMissingColumns = 42;
// The most object ids one "qn_Object_GetId" call asks (the server refuses more).
constexpr LONG kObjectIdBlock = 1024;
constexpr UINT kIdsSaveModel = 21318;
constexpr UINT kIdsObjectColumnsMissing = 21434;
constexpr UINT kIdsRetrieveLap = 21435;
constexpr UINT kIdsRetrieveFinish = 21437;
constexpr UINT kIdsRetrieveWhole = 21438;
constexpr UINT kIdsUnitSaved = 21439;
constexpr UINT kIdsPopulateFailed = 33800;
constexpr UINT kIdsPopulateBulkFailed = 33806;
constexpr UINT kIdsPopulateFurtherFailure = 33807;
constexpr UINT kIdsObjectStoredTwice = 33830;
constexpr std::size_t kCatalogueNameChars = 128;
// The first save and the retrieval both hand this key to their stack timers.
const CString kSaveTimingKey = "Save Timing";

// The slot is picked by the pair of template types, so this call and SetUnitSaveHost must name the
// same pair, or a host that was set would not be seen here.
pm::repomodels::UnitSaveHost& UnitSave() {
  return pm::platform::SharedHostSlot<pm::repomodels::UnitSaveHost, pm::repomodels::BuiltUnitSave>()
      .Get();
}

// Turns a null object or a null name into an empty string, so a caller can append the result to a
// std::string or measure it without a check of its own.
const char* NameOf(CQNObject* object) {
  const char* name = object != nullptr ? object->GetName() : nullptr;
  return name != nullptr ? name : "";
}

// The connection the unit's queries use: the query server when one is
// set, else the current one.
CQNServerProc* UnitServer() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository != nullptr && repository->GetQueryServer() != nullptr)
    return repository->GetQueryServer();
  return CQNObject::GetServerProc();
}

// Without a current repository nothing is shown. The laps within a retrieval pass useInterval 1;
// the totals of a save or a retrieval pass 0, with a set to 1.
void ShowLap(CQNTimer& timer, CQNObject* object, UINT text, int useInterval, int a, int b) {
  if (CQNRepository* repository = CQNObject::GetCurrentRepository())
    repository->ShowTiming(timer, object, pm::repocore::LayerText(text).c_str(), useInterval, a, b);
}

// An origin id cell: 20 bytes, or 40 hexadecimal digits (a "0x" before
// them allowed); false for anything else.
bool ReadOriginId(HRTM table, int column, HRTMROW row, BYTE out[20]) {
  // FilterRow marks a column the table lacks with -1, so a missing column reads like a null cell.
  if (column < 0 || rtm_is_null(column, row) != 0) return false;
  const RtmValue value = rtm_row_val(column, row);
  const int type = rtm_col_type(table, column);
  if (type == RTM_COL_BYTES) {
    // The length is checked before the copy, which reads 20 bytes whatever the cell holds; a
    // longer cell gives its first 20.
    if (value.AsBytes() == nullptr || value.low < 20) return false;
    std::memcpy(out, value.AsBytes(), 20);
    return true;
  }
  if (type != RTM_COL_STRING || value.AsText() == nullptr) return false;
  std::string text = value.AsText();
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
  if (text.size() < 40) return false;
  // Two digits make one byte, the high one first: "3f" gives 3, then 3 * 16 + 15 = 63. Digits
  // after the fortieth are ignored. A bad digit returns false with the bytes before it already
  // written, so out counts only when the result is true.
  for (int i = 0; i < 20; ++i) {
    int byte = 0;
    for (int k = 0; k < 2; ++k) {
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char above 127 can be.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[2 * i + k])));
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        return false;
      }
      byte = byte * 16 + digit;
    }
    out[i] = static_cast<BYTE>(byte);
  }
  return true;
}

// The repository's logged-in user comes before the connection's user name. A logged-in user
// without a name gives an empty string, not the connection's name.
std::string CurrentUserName() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository != nullptr && repository->GetLoggedInUser() != nullptr)
    return NameOf(repository->GetLoggedInUser());
  if (CQNServerProc* server = CQNObject::GetServerProc()) return server->GetUserName();
  return {};
}

// The buffer must hold kCatalogueNameChars + 1 bytes, since strncpy leaves a text of full length
// without a terminator. A name of 200 characters keeps its first 128 and gets its zero at index
// 128.
void CopyCut(char* buffer, const char* text) {
  std::strncpy(buffer, text != nullptr ? text : "", kCatalogueNameChars);
  buffer[kCatalogueNameChars] = '\0';
}

}  // namespace

namespace pm::repomodels {

// The built-in way to store the objects, which InitialSave reaches through UnitSave().
TVRRC BuiltUnitSave::populate(CQNIterator* iterator) { return CQNObject::ServerPopulate(iterator); }

UnitSaveHost* SetUnitSaveHost(UnitSaveHost* host) {
  return pm::platform::SharedHostSlot<UnitSaveHost, BuiltUnitSave>().Set(host);
}

}  // namespace pm::repomodels

// --- Construction and destruction ---

CQNPersistenceUnit::CQNPersistenceUnit(CQNFactoryContext* context)
    : m_bArchive(context != nullptr ? context->m_bArchive : 0) {}

// The resolver's objects are dropped first, while it can still list them; only then is it
// released. The callback is disconnected and the unit taken out of the map while the unit's
// members are still alive.
CQNPersistenceUnit::~CQNPersistenceUnit() {
  if (m_pResolver) {
    const SHORT model = QNClassNames::_ModelId();
    // The unit's own object, registered as the model's.
    CQNObject* root = nullptr;
    // A listed object may already be gone, so IsValidObject must come before GetClass, which would
    // read freed memory.
    for (CQNObject* o = m_pResolver->GetFirstObject(); o != nullptr && root == nullptr;
         o = m_pResolver->GetNextObject())
      if (CQNObject::IsValidObject(o) && o->GetClass() == model) root = o;
    // An object the unit made is its own while it hangs in the unit's tree
    // or in none; one another unit's tree took over is that tree's to drop
    // (its use went with it), so a save's unit released after the save
    // leaves the objects the kept unit now holds.
    auto own = [&](CQNObject* o) {
      if (o->GetContext() == nullptr) return true;
      for (CQNObject* c = o->GetContext(); c != nullptr; c = c->GetContext())
        if (c == root) return true;
      // If no root was found it is still null and equals no context in the chain, so only objects
      // without a context count as the unit's own.
      return false;
    };
    for (CQNObject* o = m_pResolver->GetFirstObject(); o != nullptr;
         o = m_pResolver->GetNextObject()) {
      // Validity is tested again for each object because an earlier Drop may have freed it.
      // Objects of the model class, the unit's own among them, are not dropped here.
      if (CQNObject::IsValidObject(o) && o->GetClass() != model && own(o)) o->Drop();
    }
    m_pResolver.reset();
  }
  DisconnectCallback();
  PersistenceUnitMap()->RemoveUnit(this);
  m_pUDPNameMap.reset();
}

// --- Binding ---

void CQNPersistenceUnit::BindApplication(CQNAbstractAppCallback* callback) {
  // ConnectCallback overwrites m_pCallback without telling the old callback, so the old one is
  // released first. Binding null just leaves the unit unbound.
  DisconnectCallback();
  ConnectCallback(callback);
}

// Both sides know each other before Connect runs, so the callback can already use its unit in it.
// A null callback leaves the present binding as it is.
void CQNPersistenceUnit::ConnectCallback(CQNAbstractAppCallback* callback) {
  if (callback == nullptr) return;
  m_pCallback = callback;
  callback->SetPersistenceUnit(this);
  callback->Connect(this);
}

// Clearing the pointer at the end makes a second call do nothing, so rebinding and the destructor
// can both call this without checking.
void CQNPersistenceUnit::DisconnectCallback() {
  if (m_pCallback == nullptr) return;
  CQNAbstractAppCallback* callback = m_pCallback;
  callback->SetPersistenceUnit(nullptr);
  callback->Disconnect(this);
  m_pCallback = nullptr;
}

// Display and Clear are passed on to the bound callback; an unbound unit ignores them.
void CQNPersistenceUnit::Display() {
  if (m_pCallback != nullptr) m_pCallback->Display(this);
}

void CQNPersistenceUnit::Clear() {
  if (m_pCallback != nullptr) m_pCallback->Clear(this);
}

// The id is kept in the unit and in its object, and both must be set together: the retrieval
// compares the unit's master id with the object's id. A unit without an object keeps its own copy
// only.
void CQNPersistenceUnit::SetMasterId(DWORD id) {
  m_nMasterId = id;
  if (CQNObject* object = GetObjectA()) object->SetMasterId(id);
}

// Keeps a resolver that is already there with its registered objects, unlike RetrieveFromServer,
// which starts a new one.
void CQNPersistenceUnit::InitializeReferenceResolver() {
  if (!m_pResolver) m_pResolver = std::make_unique<CQNRefResolver>(GetObjectA());
}

// --- Catalogue rows ---

TVRRC CQNPersistenceUnit::Create() {
  // Create works in three steps: it gives each object of the resolver a new id, stores the unit's
  // object, then bulk copies one "qnLibrary" row for the unit and one for each container. The
  // counts gathered while giving ids go into the unit's row.
  CQNObject* unitObject = GetObjectA();
  if (unitObject == nullptr) return kTvrFailure;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  LONG count = m_pResolver ? static_cast<LONG>(m_pResolver->GetObjectCount()) : 0;
  LONG remaining = count;
  // The ids come in blocks of at most kObjectIdBlock, the most the server
  // hands out in one call.
  LONG left = 0;
  // next is the id to give out and left the number still unused in the current block; remaining
  // counts the objects for which no id was asked yet.
  DWORD next = 0;
  auto reserve = [&]() -> TVRRC {
    // For 2500 objects the calls ask for 1024, 1024 and 452 ids.
    LONG block = remaining < kObjectIdBlock ? remaining : kObjectIdBlock;
    LONG firstId = 0;
    const TVRRC got = CQNObject::ServerCall(
        "qn_Object_GetId", nullptr, 2, pm::repocore::kParamInteger, static_cast<void*>(&block), 4,
        pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&firstId), 4);
    if (got != 0) return got;
    next = static_cast<DWORD>(firstId);
    left = block;
    remaining -= block;
    return 0;
  };
  // The first block is asked for before the walk, so a refusal here ends the create with no object
  // changed.
  TVRRC rc = reserve();
  if (rc != 0) return rc;

  LONG special = 0;
  LONG properties = 0;
  std::vector<CQNObject*> containers;
  if (m_pResolver) {
    for (CQNObject* o = m_pResolver->GetFirstObject(); o != nullptr;
         o = m_pResolver->GetNextObject()) {
      // A new block is fetched only when the current one is used up, so the ids run without a gap
      // inside a block but may jump between blocks.
      if (left == 0 && remaining > 0) {
        rc = reserve();
        if (rc != 0) return rc;
      }
      --left;
      // A new object is stored with its id as master id: the image says so too.
      if (o->GetMasterId() == 0) o->SetMasterId(next);
      // The increment must follow the master id above, so that both take the same number: with
      // next at 5001 a new object gets id and master id 5001, and the following one starts from
      // 5002. An object that has a master id keeps it and only changes its id.
      o->SetId(next++);
      const SHORT classId = o->GetClass();
      // Both tests must hold for an object to count as special; without a repository the count
      // stays 0.
      if (repository != nullptr && repository->IsClassFlagSet(classId, 0x200, 1) &&
          classId == CQNRepository::m_nEntity_Class)
        ++special;
      properties += o->GetPhysicalPropCount();
      // A container gets its own catalogue row only if its class lacks flag 0x1, has flag 0x2 and
      // FilterContainer answers 0 for it. The rows are sent after the walk, when the ids are
      // final.
      if (repository != nullptr && !repository->IsClassFlagSet(classId, 0x1) &&
          repository->IsClassFlagSet(classId, 0x2) && !FilterContainer(o))
        containers.push_back(o);
    }
  }

  // Done before the bulk copy starts, so a failure can return with no copy to close.
  rc = unitObject->SecureServerCreate(0, 0);
  if (rc != 0) return rc;

  if (repository != nullptr) repository->StartBulkCopy(static_cast<DWORD>(containers.size()));
  // The rows go on the connection the repository's bulk bracket sends and
  // counts on (the saving one), never on the query connection: binding on
  // one and sending on the other lost the catalogue rows.
  CQNServerProc* server = CQNObject::GetServerProc();
  if (server == nullptr || server->BulkCopyInit("qnLibrary") != 0) return kTvrBulkStartFailed;
  // The binds below take the addresses of these variables, and their values are read when a row is
  // sent. They must live until the last send, and a later row is made by changing them in place.
  LONG objectId = static_cast<LONG>(unitObject->GetId());
  LONG archive = m_bArchive;
  char createdBy[kCatalogueNameChars + 1];
  char objectName[kCatalogueNameChars + 1];
  CopyCut(createdBy, CurrentUserName().c_str());
  CopyCut(objectName, NameOf(unitObject));
  // The length includes the closing zero: "abc" binds with 4.
  const auto textLength = [](const char* text) { return static_cast<LONG>(std::strlen(text) + 1); };
  // The chain stops at the first bind that fails; the copy already begun is then closed before
  // returning.
  const bool bound =
      server->BulkCopyBind(&objectId, 0, "ObjectId", 1, 0x1, 4) == 0 &&
      server->BulkCopyBind(&count, 0, "ObjectCount", 3, 0x1, 4) == 0 &&
      server->BulkCopyBind(&special, 0, "SpecialObjectCount", 4, 0x1, 4) == 0 &&
      server->BulkCopyBind(&properties, 0, "PropertyCount", 5, 0x1, 4) == 0 &&
      server->BulkCopyBind(createdBy, 1, "CreatedBy", 6, 0x2, textLength(createdBy)) == 0 &&
      server->BulkCopyBind(&archive, 0, "IsArchive", 10, 0x1, 4) == 0 &&
      server->BulkCopyBind(objectName, 1, "ObjectName", 2, 0x2, textLength(objectName)) == 0;
  if (!bound) {
    server->BulkCopyDone();
    return kTvrBulkStartFailed;
  }
  // 6 and 2 are the numbers under which the two text columns, CreatedBy and ObjectName, were
  // bound.
  server->BulkCopySetNull(6, 0);
  server->BulkCopySetNull(2, 0);
  // A row that could not be sent fails the create (it was reported).
  const auto send = [&]() -> TVRRC {
    if (repository != nullptr) return repository->BulkCopySendRow();
    return server->BulkCopySend();
  };
  // Once BulkCopyInit has succeeded, an early return has to close the copy, so the failures below
  // go through here.
  const auto fail = [&](TVRRC code) {
    server->BulkCopyDone();
    return code;
  };
  if (rc = send(); rc != 0) return fail(rc);
  // The counts belong to the unit's row alone. The container rows carry zeros in the same bound
  // variables, while the user name and the archive mark stay as they are.
  count = special = properties = 0;
  for (CQNObject* container : containers) {
    objectId = static_cast<LONG>(container->GetId());
    CopyCut(objectName, NameOf(container));
    // Unlike the numbers, the name is bound again for each row, because its length is fixed by the
    // bind and differs from name to name.
    if (server->BulkCopyBind(objectName, 1, "ObjectName", 2, 0x2, textLength(objectName)) != 0)
      return fail(kTvrBulkStartFailed);
    if (rc = send(); rc != 0) return fail(rc);
  }
  if (repository != nullptr) return repository->FlushBulkCopy();
  // Without a repository the number of rows is checked here: 3 containers must give 4 rows with
  // the unit's own, and any other number fails with 40.
  return server->BulkCopyDone() == static_cast<LONG>(containers.size() + 1) ? 0 : 40;
}

// --- First save ---

TVRRC CQNPersistenceUnit::InitialSave() {
  QNOStackTimer scope(QNOStackTimer::kStandalone, kSaveTimingKey,
                      "CQNPersistenceUnit::InitialSave()", true, false);
  // The first save opens the unit's object, stores the objects of its tree through the save host
  // and then updates the version. A failed open returns at once; later failures run on to the
  // common end, where the iterator is released and the timing shown.
  CQNObject* unitObject = GetObjectA();
  if (unitObject == nullptr) return kTvrFailure;
  TVRRC rc = unitObject->ServerOpen(6);
  if (rc != 0) return rc;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  CQNTimer timer(1, 10);
  CQNIterator* iterator = unitObject->GetIterator(32, -1);
  rc = UnitSave().populate(iterator);
  if (rc != 0) {
    // The code picks the message: a bulk copy that did not start and a failed bind have texts of
    // their own, and other failures share the general one.
    const UINT text = rc == kTvrBulkStartFailed ? kIdsPopulateBulkFailed
                      : rc == kTvrBindFailed    ? kIdsPopulateFurtherFailure
                                                : kIdsPopulateFailed;
    pm::repocore::ReportString(text, static_cast<DWORD>(rc), kSeverityError, NameOf(unitObject));
    CQNServerProc* server = CQNObject::GetServerProc();
    // The transaction flag is cleared before the rollback. For type 174 both the flag and the
    // transaction are left alone here.
    if (server != nullptr && server->GetDbmsType() != 174) {
      server->m_bInTransaction = 0;
      server->Rollback();
    }
  } else {
    // Runs only when the objects were stored. Its result becomes the save's, so a failed version
    // update gives no saved message and leaves the access mode unchanged.
    rc = unitObject->UpdateVersion();
  }
  // After kTvrBulkStartFailed there is no running copy to end; other failures may leave the
  // repository's bulk bracket open.
  if (rc != 0 && rc != kTvrBulkStartFailed && repository != nullptr) repository->EndBulkCopy();
  if (rc == 0) {
    // GetFirst starts the iterator again after the populate, to count the objects for the message.
    long objects = 0;
    if (iterator != nullptr)
      for (CQNObject* o = iterator->GetFirst(0); o != nullptr; o = iterator->GetNext()) ++objects;
    CMessage status(kIdsUnitSaved, 0, kSeverityInfo, unitObject->GetClassName(), NameOf(unitObject),
                    NameOf(unitObject->GetContext()), objects, 0L);
  }
  pm::repocore::DestroyIterator(iterator);
  if (repository != nullptr) ShowLap(timer, unitObject, kIdsSaveModel, 0, 1, 1);
  // The same value ServerOpen was given above, set only once everything is stored.
  if (rc == 0) m_nAccessMode = 6;
  return rc;
}

// --- Versions and access information ---

TVRRC CQNPersistenceUnit::SaveVersion(const char* name, const char* description,
                                      unsigned long& out) {
  out = 0;
  // The working unit itself is stored as the new version: it takes the version's name and
  // description, its objects get new ids, and Create writes it. A scratch unit keeps the working
  // identity meanwhile, and it is copied back afterwards.
  CQNObject* object = GetObjectA();
  if (object == nullptr) return kTvrFailure;
  object->MakeParent(nullptr);
  CQNPersistenceUnit* scratch = nullptr;
  CQNObject* scratchObject = nullptr;
  if (CQNClassFactory* factory = CQNObject::GetCurrentClassFactory()) {
    CQNFactoryContext made(object);
    scratch = factory->CreatePersistenceUnit(object->GetClass(), &made, object->GetContext());
    scratchObject = scratch != nullptr ? scratch->GetObjectA() : nullptr;
    if (scratchObject == nullptr) scratch = nullptr;
  }
  if (scratch != nullptr) {
    // Must come before the ids are cleared below, since the scratch object is where the working id
    // and version are read back from.
    scratch->CopyAccessInfo(this);
    scratchObject->SetVersion(object->GetVersion());
  }
  object->SetName(name);
  // The description is one value: a later version replaces it rather than
  // adding a second one.
  const auto setText = [](CQNObject* on, unsigned short id, const char* text) {
    if (on->SetPhysicalProp(id, text, 0, 0) != 0) on->SetPhysicalProp(id, text, -1, 1);
  };
  unsigned short descriptionId = 0;
  bool hadDescription = false;
  std::string oldDescription;
  // With a null description descriptionId stays 0, which also switches off storing and restoring
  // it further down.
  if (description != nullptr) {
    const unsigned short id = pm::repocore::PropertyIdOf(object, "Description");
    descriptionId = id;
    if (id != 0) {
      auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(object);
      const char* old = handler != nullptr ? handler->GetPhysicalProp("Description", 0) : nullptr;
      if (old != nullptr) {
        hadDescription = true;
        // A copy is needed because the handler's text may not outlive the new description being
        // set on the same property.
        oldDescription = old;
      }
      if (scratch != nullptr && hadDescription) setText(scratchObject, id, oldDescription.c_str());
      setText(object, id, description);
    }
  }
  if (CQNIterator* it = object->GetIterator(32, -1)) {
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext()) {
      // The order matters: the old id is kept as parent id before it is cleared. An object with id
      // 700 gets parent id 700 and id 0, and Create then gives it a new id while leaving a master
      // id it already has.
      o->SetParentId(o->GetId());
      o->SetId(0);
    }
    pm::repocore::DestroyIterator(it);
  }
  // A failure does not return here, since the working unit must get its identity and description
  // back in either case.
  TVRRC rc = Create();
  // Create stores the new unit's row without its properties: the
  // version's description is stored with it here.
  if (rc == 0 && descriptionId != 0) rc = object->ServerSetPhysicalProp(descriptionId, 0);
  if (scratch != nullptr) {
    // The close comes while the object still carries the new version's id; the lines after it turn
    // the object back into the working unit.
    object->ServerClose(0);
    CopyAccessInfo(scratch);
    object->SetVersion(scratchObject->GetVersion());
    object->SetId(scratchObject->GetId());
    object->SetName(scratchObject->GetName());
    // The scratch unit goes last, after its id, version and name have been read.
    scratchObject->Close(1);
    scratchObject->Drop();
  }
  // The working unit keeps its own description, or none.
  if (descriptionId != 0) {
    // This only changes the object in memory, after the version's description was sent, so the
    // stored version keeps its own text.
    if (hadDescription)
      setText(object, descriptionId, oldDescription.c_str());
    else
      object->SetPhysicalProp(descriptionId, static_cast<CQNObject*>(nullptr), 0, 0, 0);
  }
  return rc;
}

// Copies id, origin id and version along with the access state, so the target stands for the same
// stored object as the source. SaveVersion uses it both ways, to the scratch unit and back. If
// either object is missing nothing is copied.
void CQNPersistenceUnit::CopyAccessInfo(CQNPersistenceUnit* source) {
  if (source == nullptr) return;
  CQNObject* to = GetObjectA();
  CQNObject* from = source->GetObjectA();
  if (to == nullptr || from == nullptr) return;
  to->SetAccessMode(from->GetAccessMode());
  to->SetId(from->GetId());
  to->SetOriginId(from->GetOriginIdPtr());
  to->SetVersion(from->GetVersion());
  to->MarkOpen(from->GetOpenFlags());
  to->SetObjectFlags(from->GetObjectFlags());
  to->CopyPermissions(from);
}

void CQNPersistenceUnit::DestroyUnattachedObjects() {
  // Drops the objects of the unit's tree that have no client object attached, then makes the
  // resolver forget those that were freed by it.
  CQNObject* object = GetObjectA();
  if (object == nullptr) return;
  // The objects of the tree before the drops: the resolver forgets those
  // the drops free (its walk and the destructor must not meet them).
  std::vector<CQNObject*> tree;
  // The list serves only the resolver's cleanup, so without a resolver it stays empty.
  if (m_pResolver)
    if (CQNIterator* all = object->GetIterator(32, -1)) {
      for (CQNObject* o = all->GetFirst(0); o != nullptr; o = all->GetNext()) tree.push_back(o);
      pm::repocore::DestroyIterator(all);
    }
  CQNIterator* it = object->GetIterator(16, -1);
  if (it == nullptr) return;
  for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext())
    if (!o->IsClientObjectAttached()) o->DropFromContextChain();
  pm::repocore::DestroyIterator(it);
  if (!m_pResolver) return;
  // Nothing is made between the drops and this look, so a pointer no longer
  // live is one the drops freed.
  std::unordered_set<const CQNObject*> freed;
  // The pointers may be dangling by now; they are only tested and stored, never read through.
  for (CQNObject* o : tree)
    if (!CQNObject::IsValidObject(o)) freed.insert(o);
  m_pResolver->ForgetObjects(freed);
}

// --- Retrieval ---

CQNPersistenceUnitObjectCallback* CQNClassFactory::CreatePersistenceUnitObjectCallback(
    CQNPersistenceUnit* unit) {
  // The caller owns the result: RetrieveFromServer deletes it after its query, so an override must
  // also return an object made with new.
  return new CQNPersistenceUnitObjectCallback(unit);
}

TVRRC CQNPersistenceUnit::RetrieveFromServer(unsigned long openFlags, int,
                                             CQNFactoryContext* context) {
  // Loads the unit in two queries: the object rows create the objects through the row callback,
  // then the property rows fill them. A failure skips the remaining queries, but the post step and
  // the timing still run before the unit is closed.
  CQNObject* unitObject = GetObjectA();
  if (unitObject == nullptr) return kTvrFailure;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  // ServerOpen and MarkOpen get only the low 16 bits, while the tests below look at the full
  // openFlags.
  const auto flags = static_cast<WORD>(openFlags);
  {
    // The log is named after the place of the unit: type T, server S, library L and unit U give
    // "Error Log for T\S\L\U". Without a server both of its parts are empty.
    CQNServerProc* server = UnitServer();
    std::string logName = "Error Log for ";
    if (server != nullptr) {
      const char* type = ExtGetAppServerName(server->GetDbmsSql());
      logName += type != nullptr ? type : "";
      logName += "\\" + server->GetServerName();
    } else {
      logName += "\\";
    }
    logName += "\\";
    logName += NameOf(unitObject->GetContext());
    logName += "\\";
    logName += NameOf(unitObject);
    INIT_ERROR_LOG(logName.c_str());
  }
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPersistenceUnit::RetrieveFromServer()", false, false);
  // The per-object dumps of the load go to the unit's load dump.
  QNODebugDumpControllerI* dump = ATActivated() ? DebugDumpController() : nullptr;
  if (dump != nullptr) dump->SetDumpName(NameOf(unitObject), true);
  // A new resolver for each retrieval, so objects registered by an earlier one do not take part in
  // resolving this one.
  m_pResolver = std::make_unique<CQNRefResolver>(unitObject);
  CQNTimer timer(1, 10);
  // With 0x20 set and 0x40 clear the unit is only opened: no rows are read and no post step runs.
  if ((openFlags & 0x20) != 0 && (openFlags & 0x40) == 0) return unitObject->ServerOpen(flags);

  // A kept version of a unit (its master is another object) reads the rows
  // its unit's versions share with the unit, not rows of its own alone.
  const DWORD master =
      context != nullptr && context->MasterId() != 0 ? context->MasterId() : MasterId();
  // The context's master id wins over the unit's own when it is not 0. Master 100 with unit id 250
  // is a kept version; master 100 with id 100, or no master at all, is not.
  const bool keptVersion = master != 0 && master != unitObject->GetId();
  TVRRC rc = 0;
  // The library's permissions are loaded before the unit's, and both must succeed before any row
  // is asked for.
  if (CQNObject* library = unitObject->GetContext()) rc = library->LoadPermissions();
  if (rc == 0) rc = unitObject->LoadPermissions();
  if (rc == 0) {
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    CQNPersistenceUnitObjectCallback* callback =
        factory != nullptr ? factory->CreatePersistenceUnitObjectCallback(this)
                           : new CQNPersistenceUnitObjectCallback(this);
    const DWORD contextId =
        unitObject->GetContext() != nullptr ? unitObject->GetContext()->GetId() : 0;
    // The unit has to be known to the resolver before ResolveContexts runs, even if no row of its
    // own arrives. FilterRow registers it again when one does.
    m_pResolver->SetRefInfo(unitObject->GetId(), contextId, unitObject);
    // The work area carries what FilterRow must remember from row to row: the column positions,
    // the last object id and the origin ids met so far.
    OBJECT_OPEN_WORKAREA area;
    area.resolver = m_pResolver.get();
    if (dump != nullptr) {
      dump->StartDump(NameOf(unitObject), true);
      dump->DumpPrintf(
          "Loading pre-image objects:\nContnrId  ContxtId  ClassId   ObjectId  MasterId  Version   "
          "qnRefs(Oid,Ctx,pOid...) \n========  ========  ========  ========  ========  ========  "
          "==========================\n");
    }
    // A kept version takes its own query whatever the flags say; 0x1000 decides only between the
    // other two.
    const char* query = keptVersion                 ? "Version Punit Get Objects"
                        : (openFlags & 0x1000) != 0 ? "Persistence Unit Get Objects Syncer"
                                                    : "Delta-Archive Punit Get Objects";
    rc = CQNObject::ServerExecuteQuery(query, nullptr, nullptr, 0, unitObject->GetHandle(),
                                       repository, nullptr, callback, &area, 0);
    ShowLap(timer, unitObject, kIdsRetrieveLap, 1, 0, 1);
    delete callback;
    // FilterRow notes a doubled object but lets the query run to its end, so the failure is raised
    // here.
    if (rc == 0 && area.twiceObjectId != 0) {
      // One message says why; the open fails as any failed retrieval does.
      const char* className =
          CQNObject::GetClassNameByID(static_cast<unsigned short>(area.twiceClassId));
      const std::string object = std::string(className != nullptr ? className : "object") + " " +
                                 std::to_string(area.twiceObjectId);
      pm::repocore::ReportString(kIdsObjectStoredTwice, kIdsObjectStoredTwice, kSeverityError,
                                 NameOf(unitObject), object.c_str());
      rc = kTvrFailure;
    }
  }
  if (rc == 0) {
    // Contexts are resolved after the last object row, so an object may arrive before the one that
    // holds it.
    m_pResolver->ResolveContexts(unitObject);
    PostObjectLoad();
    CQNPhysicalPropCallback properties;
    OBJECT_OPEN_WORKAREA area;
    area.object = unitObject;
    area.resolver = m_pResolver.get();
    if (dump != nullptr)
      dump->DumpPrintf(
          "Loading pre-image properties:\nType   ObjectId  PropertyId  Sequence  Value\n====== "
          "========  ==========  ========  =====\n");
    // A kept version asks by the unit's own id, otherwise the context's master id is used, or 0
    // without a context.
    LONG masterId = keptVersion          ? static_cast<LONG>(unitObject->GetId())
                    : context != nullptr ? static_cast<LONG>(context->MasterId())
                                         : 0;
    LONG pieces = 0;
    CQNObject::ServerCall(keptVersion ? "qn_Version_MaxSeqCnt" : "qn_MaxSeqCnt", nullptr, 2,
                          pm::repocore::kParamInteger, static_cast<void*>(&masterId), 4,
                          pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                          static_cast<void*>(&pieces), 4);
    // A count of 3 becomes 4, and 0 or less becomes 1. The call's result is not looked at: if it
    // leaves pieces at 0, the property query still gets 1.
    pieces = pieces > 0 ? pieces + 1 : 1;
    rc = CQNObject::ServerExecuteQuery(keptVersion ? "Version Get Physical Properties Using Plus"
                                                   : "Object Get Physical Properties Using Plus",
                                       nullptr, nullptr, 0, unitObject->GetHandle(), repository,
                                       nullptr, &properties, &area, static_cast<DWORD>(pieces));
    if (repository != nullptr)
      repository->ShowTiming(timer, unitObject, "RetrieveFromServer Props: ", 1, 0, 1);
    // The unit counts as open only after both queries succeeded.
    if (rc == 0) unitObject->MarkOpen(flags);
  }
  // Flag 0x2000 turns the post step off, and 0x4000 then asks for the submodel set alone; without
  // 0x2000 the flag 0x4000 is not looked at.
  if ((openFlags & 0x2000) == 0) {
    PostRetrieveFromServer(context);
  } else if ((openFlags & 0x4000) != 0) {
    DoBuildInclSubModelSet(context);
  }
  ShowLap(timer, unitObject, kIdsRetrieveFinish, 1, 0, 1);
  ShowLap(timer, unitObject, kIdsRetrieveWhole, 0, 1, 1);
  if (rc != 0) unitObject->Close(0);
  return rc;
}

// --- The object rows ---

LONG CQNPersistenceUnitObjectCallback::Filter(DWORD rowLow, DWORD rowHigh, void* context) {
  // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. High 1 and
  // low 2 give 0x100000002.
  const HRTMROW row = (static_cast<HRTMROW>(rowHigh) << 32) | rowLow;
  // Cleared first, so a row that creates nothing does not leave the previous row's object behind.
  m_pCreated = nullptr;
  if (row == 0 || context == nullptr) return 0;
  return FilterRow(row, static_cast<OBJECT_OPEN_WORKAREA*>(context));
}

int CQNPersistenceUnitObjectCallback::FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area) {
  // The positions in this list are the indexes used with col below. The first five columns are
  // required; OriginId and EndVersion may be missing.
  static const char* const kColumns[] = {"ObjectId",  "ClassId",  "MasterId",  "StartVersion",
                                         "ContextId", "OriginId", "EndVersion"};
  m_pCreated = nullptr;
  // Once columns were found missing, later rows are passed over, so the error is reported once and
  // not for each row.
  if (area->columnsMissing != 0 || m_pUnit == nullptr) return 0;
  CQNObject* unitObject = m_pUnit->GetObjectA();
  if (unitObject == nullptr) return 0;
  // The columns are looked up at the first row only, when the work area has no table yet.
  if (area->table == 0) {
    area->table = rtm_get_hrtm(row);
    area->lastObjectId = 0;
    for (int i = 0; i < 7; ++i)
      area->column[i] = rtm_col_exists(area->table, kColumns[i]) != 0
                            ? rtm_col_index(area->table, kColumns[i])
                            : -1;
    for (int i = 0; i < 5; ++i) {
      if (area->column[i] < 0) {
        area->columnsMissing = 1;
        pm::repocore::ReportString(kIdsObjectColumnsMissing, kMissingColumns, kSeverityError,
                                   NameOf(unitObject));
        return 0;
      }
    }
  }
  const int* col = area->column;
  // A null cell reads as 0.
  auto number = [row](int column) -> DWORD {
    return rtm_is_null(column, row) != 0 ? 0 : rtm_row_val(column, row).low;
  };
  const DWORD objectId = number(col[0]);
  const auto classId = static_cast<SHORT>(number(col[1]) & 0xFFFF);
  const DWORD masterId = number(col[2]);
  const DWORD version = number(col[3]);
  const DWORD contextId = number(col[4]);
  BYTE origin[20] = {};
  const bool hasOrigin = ReadOriginId(area->table, col[5], row, origin);

  CQNFactoryContext made(static_cast<unsigned short>(classId), nullptr, objectId);
  // Rows of one object must come together, newest first: object 7 at version 3, then 7 at version
  // 2, then 8 creates 7 at version 3 and 8. Id 0 is never taken as a repeat.
  if (objectId == area->lastObjectId && area->lastObjectId != 0) return 0;
  CQNRefResolver* resolver = area->resolver;
  if (objectId == unitObject->GetId()) {
    // The unit's own row: the first (the newest version) gives the unit
    // its stored origin id, which pairs it by origin id with the client's
    // image.
    if (!area->unitRowRead && hasOrigin) unitObject->SetOriginId(origin);
    // The unit's rows return before lastObjectId is set, so each of them comes through here; this
    // mark keeps an older row from replacing the origin id.
    area->unitRowRead = true;
    if (resolver != nullptr) {
      const DWORD unitContext =
          unitObject->GetContext() != nullptr ? unitObject->GetContext()->GetId() : 0;
      // A kept version's rows name the unit it was kept of by its master id.
      resolver->SetRefInfo(masterId != 0 ? masterId : unitObject->GetId(), unitContext, unitObject);
    }
    return 0;
  }
  area->lastObjectId = objectId;
  // Each object of a version has one row: a second row with the origin id
  // of an earlier one is a damaged version, which is not opened.
  if (hasOrigin && std::any_of(origin, origin + 20, [](BYTE b) { return b != 0; }) &&
      !area->origins.emplace(reinterpret_cast<const char*>(origin), 20).second &&
      area->twiceObjectId == 0) {
    // Only the first double is kept for the message, and the load goes on. RetrieveFromServer
    // reads these two fields after the query.
    area->twiceObjectId = objectId;
    area->twiceClassId = classId;
  }
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  // A class the factory makes no object for is no error: the row is dumped and then passed over.
  m_pCreated = factory != nullptr ? factory->CreateObject(classId, area->object, &made) : nullptr;
  QNODebugDumpControllerI* dump = ATActivated() ? DebugDumpController() : nullptr;
  if (dump != nullptr)
    dump->DumpPrintf("%8i  %8i  %8i  %8i  %8i  %8i", static_cast<int>(unitObject->GetId()),
                     static_cast<int>(contextId), static_cast<int>(classId),
                     static_cast<int>(objectId), static_cast<int>(masterId),
                     static_cast<int>(version));
  if (m_pCreated != nullptr) {
    m_pCreated->SetId(objectId);
    m_pCreated->SetVersion(version);
    m_pCreated->SetMasterId(masterId);
    if (hasOrigin) m_pCreated->SetOriginId(origin);
    // Records the ids by which ResolveContexts later finds the object's place in the tree.
    if (resolver != nullptr) resolver->SetRefInfo(masterId, contextId, m_pCreated);
    if (dump != nullptr)
      dump->DumpPrintf("  (%i,%i,%i...)", static_cast<int>(masterId), static_cast<int>(contextId),
                       static_cast<int>(objectId));
  }
  if (dump != nullptr) dump->DumpPrintf("\n");
  // The object is handed on through m_pCreated; the return value is 0 whether or not one was made.
  return 0;
}
