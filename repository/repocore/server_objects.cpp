// Object operations on the repository server: one stored-procedure call per
// change of one object (create, delete, rename, properties, physical
// properties, profile assignments, permissions, checks, versions), the
// describing mode that adds update records instead, and the deletion of a
// whole repository by its batch script.
#include <cctype>
#include <cstring>
#include <string>

#include "reportdata/labelmap/labelmap.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/sys_row_maps.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/phys_prop_writers.h"

namespace {

// Kinds as the gate reads them: the low byte gives the value's type, and the high bits of
// kOutNumber are those it tests for an output. The cast makes kOutNumber a negative int; the gate
// casts it back to DWORD before testing bits.
constexpr int kNumber = 0x1;
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

constexpr int kText = 0x2;
constexpr int kLongId = 0x40;

// While a display script is being built, the operations that ask this add a record and answer 0
// instead of calling the server.
bool Describing() { return CQNObject::m_pDisplayUpdateScript != nullptr; }

CQNClassFactory* Factory() { return CQNObject::GetCurrentClassFactory(); }

// Hands a describing record to the display being built; always 0.
template <typename Record>
TVRRC Describe(Record* record) {
  // reinterpret_cast does not adjust the pointer, so each record type handed in must have its
  // CQNUpdate part at the very start.
  pm::repocore::AddToScript(reinterpret_cast<CQNUpdate*>(record));
  return 0;
}

LONG Session() { return static_cast<LONG>(pm::repocore::CurrentSessionId()); }

void ShowAndLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

// "qn_Property_New" (session; object; property id (2); 0; 0 (2); reference
// or null; number or null; text or null).
TVRRC PropertyNew(DWORD objectId, unsigned propertyId, const DWORD* reference, const char* text) {
  // A missing reference or text is sent as a null address with length 0, which keeps "not given"
  // apart from a value. A reference that points to 0 is a value and sends the number 0, as
  // ServerSetReferenceProp does when it has no target.
  LONG session = Session();
  LONG id = static_cast<LONG>(objectId);
  SHORT property = static_cast<SHORT>(propertyId);
  LONG zero = 0;
  SHORT piece = 0;
  LONG ref = reference != nullptr ? static_cast<LONG>(*reference) : 0;
  const int textLength = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  // The count, here 8, must equal the number of groups of kind, address and length that follow,
  // and each length must fit its variable, as 2 does for a SHORT.
  return CQNObject::ServerCall(
      "qn_Property_New", nullptr, 8, kNumber, static_cast<void*>(&session), 4, kNumber,
      static_cast<void*>(&id), 4, kNumber, static_cast<void*>(&property), 2, kNumber,
      static_cast<void*>(&zero), 4, kNumber, static_cast<void*>(&piece), 2, kNumber,
      reference != nullptr ? static_cast<void*>(&ref) : nullptr, reference != nullptr ? 4 : 0,
      kNumber, nullptr, 0, kText, const_cast<char*>(text), textLength);
}

// "qn_Property_Delete" (session; object; property id (2)): every stored
// row of the property.
TVRRC PropertyDelete(DWORD objectId, unsigned propertyId) {
  LONG session = Session();
  LONG id = static_cast<LONG>(objectId);
  SHORT property = static_cast<SHORT>(propertyId);
  return CQNObject::ServerCall("qn_Property_Delete", nullptr, 3, kNumber,
                               static_cast<void*>(&session), 4, kNumber, static_cast<void*>(&id), 4,
                               kNumber, static_cast<void*>(&property), 2);
}

}  // namespace

// Sends this object's version and receives a version and a flag back. The received version lands
// in a local and is dropped, so m_nVersion does not change. *modified is written even when the
// call fails, and is then 0 unless the call had already filled the flag, so the code has to be
// looked at first.
TVRRC CQNObject::ServerIsModified(int* modified) {
  LONG id = static_cast<LONG>(m_nId);
  LONG version = static_cast<LONG>(m_nVersion);
  SHORT flag = 0;
  const TVRRC rc = ServerCall("qn_Object_GetVersion", nullptr, 3, kNumber, static_cast<void*>(&id),
                              4, kOutNumber, static_cast<void*>(&version), 4, kOutNumber,
                              static_cast<void*>(&flag), 2);
  if (modified != nullptr) *modified = flag;
  return rc;
}

// Only "Name", "MiscDefinition" and "MiscName" can be stored this way. Any other name is refused
// with a message, in describing mode too, because this test comes first.
TVRRC CQNObject::ServerSetProperty(const char* propertyName) {
  const char* name = propertyName != nullptr ? propertyName : "";
  const bool known = std::strcmp(name, "Name") == 0 || std::strcmp(name, "MiscDefinition") == 0 ||
                     std::strcmp(name, "MiscName") == 0;
  CQNRepository* repository = GetCurrentRepository();
  const unsigned short propertyId =
      repository != nullptr ? repository->GetPropertyId(static_cast<unsigned short>(m_nClass), name)
                            : 0;
  if (!known) {
    const char* spelt = repository != nullptr && propertyId != 0
                            ? repository->GetPhysicalPropName(propertyId)
                            : nullptr;
    ShowAndLog(new CMessage(kIdsInvalidScalarProperty, kTvrInvalidProperty, kSeverityError,
                            spelt != nullptr && *spelt != '\0' ? spelt : name, GetName()));
    return kTvrInvalidProperty;
  }
  if (Describing()) {
    return Factory() != nullptr
               ? Describe(Factory()->CreateDoSetProperty(this, this, name, nullptr))
               : 0;
  }
  std::string value;
  // text stays null when there is no handler or no stored value, and PropertyNew then sends a
  // null. A missing name is different and goes out as an empty text. value holds a copy, so text
  // stays valid through the call.
  const char* text = nullptr;
  if (std::strcmp(name, "Name") == 0) {
    value = GetName() != nullptr ? GetName() : "";
    text = value.c_str();
  } else if (auto* handler = static_cast<CQNTextPropHandler*>(GetTextPropHandler())) {
    const char* stored = nullptr;
    if (handler->GetTextProp(propertyId, 6, sizeof stored, &stored) != 0 && stored != nullptr) {
      value = stored;
      text = value.c_str();
    }
  }
  return PropertyNew(m_nId, propertyId, nullptr, text);
}

TVRRC CQNObject::ServerSetReferenceProp(CQNObject* target, const char* propertyName) {
  const char* name = propertyName != nullptr ? propertyName : "";
  if (Describing()) {
    return Factory() != nullptr
               ? Describe(Factory()->CreateDoSetProperty(this, this, name, nullptr))
               : 0;
  }
  CQNRepository* repository = GetCurrentRepository();
  const unsigned short propertyId =
      repository != nullptr ? repository->GetPropertyId(static_cast<unsigned short>(m_nClass), name)
                            : 0;
  const DWORD reference = target != nullptr ? target->GetId() : 0;
  return PropertyNew(m_nId, propertyId, &reference, nullptr);
}

TVRRC CQNObject::ServerRename(const char* name) {
  // With id 0 there is no stored object to rename: nothing is sent, the object keeps its present
  // name and the answer is still 0.
  if (name == nullptr || m_nId == 0) return 0;
  unsigned short propertyId = QNClassNames::_PropertyId_Name;
  CQNRepository* repository = GetCurrentRepository();
  // Objects of these two classes keep the built-in id of "Name"; other classes ask the repository
  // for it under class 0. Without a repository the built-in id serves for all.
  if (m_nClass != QNClassNames::_QuillonId() && m_nClass != QNClassNames::_LibraryId() &&
      repository != nullptr) {
    propertyId = repository->GetPropertyId(0, "Name");
  }
  const std::string copy = name;  // the caller's text may be this object's name
  const TVRRC rc = PropertyNew(m_nId, propertyId, nullptr, copy.c_str());
  // The object takes the new name only after the server has accepted it, so a failure leaves it
  // under its old one.
  if (rc == 0) SetName(copy.c_str());
  return rc;
}

TVRRC CQNObject::ServerSetPhysicalProp(CQNProperty* property) {
  // A null property, or one that is not physical, is passed over with 0. The property stays the
  // caller's: the methods here that get one from FindProperty or the iterator delete it themselves
  // after this returns.
  auto* physical = dynamic_cast<CQNPhysicalProperty*>(property);
  if (physical == nullptr) return 0;
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoSetPhysicalProp(
                                      this, this, physical->GetPropId(), nullptr))
                                : 0;
  }
  CQNPhysPropUpdate writer(nullptr, nullptr);
  return physical->Save(&writer);
}

// A property set replaces every stored value of it: the old rows go first,
// so that a list shorter than the stored one keeps none of the stored
// values past its end (each value's write replaces only its own index).
TVRRC CQNObject::ServerSetPhysicalProp(unsigned propertyId, unsigned) {
  // FindProperty hands over an object that is deleted below whether or not the writing worked. A
  // property it does not find answers 0 and leaves the stored rows alone.
  CQNPhysicalProperty* property = FindProperty(propertyId);
  if (property == nullptr) return 0;
  // Describing mode must not touch the stored rows, and id 0 has none. If the deletion fails, the
  // new values are not written.
  TVRRC rc = Describing() || m_nId == 0 ? 0 : PropertyDelete(m_nId, property->GetPropId());
  if (rc == 0) rc = ServerSetPhysicalProp(static_cast<CQNProperty*>(property));
  delete property;
  return rc;
}

TVRRC CQNObject::ServerSetPhysicalProps() {
  // The iterator and each property it yields belong to this method and are deleted here. The first
  // failure ends the loop and the remaining properties are not written. No old rows are removed
  // beforehand, which suits ServerCreate, where the object is new.
  CQNPhysPropIter* it = GetPropertyIterator();
  if (it == nullptr) return 0;
  TVRRC rc = 0;
  while (rc == 0 && it->Advance()) {
    CQNProperty* property = it->GetValue();
    if (property == nullptr) continue;
    rc = ServerSetPhysicalProp(property);
    delete property;
  }
  delete it;
  return rc;
}

TVRRC CQNObject::ServerClearPhysicalProp(CQNProperty* property) {
  auto* physical = dynamic_cast<CQNPhysicalProperty*>(property);
  if (physical == nullptr) return 0;
  const unsigned propertyId = physical->GetPropId();
  if (Describing()) {
    // One kind of record describes both setting and clearing: where setting passes this as the
    // second argument, clearing passes null. The profile and permission records below follow the
    // same pattern.
    return Factory() != nullptr
               ? Describe(Factory()->CreateDoSetPhysicalProp(this, nullptr, propertyId, nullptr))
               : 0;
  }
  return PropertyDelete(m_nId, propertyId);
}

TVRRC CQNObject::ServerClearPhysicalProp(unsigned propertyId) {
  CQNPhysicalProperty* property = FindProperty(propertyId);
  if (property == nullptr) return 0;
  const TVRRC rc = ServerClearPhysicalProp(static_cast<CQNProperty*>(property));
  delete property;
  return rc;
}

TVRRC CQNObject::ServerSetProfileAssignments() {
  const HRTM table = m_hProfileAssignments;
  if (table == 0) return 0;
  TVRRC rc = 0;
  // The assignments that exist, by their handles (a deleted one keeps its
  // row with a null "UserId").
  for (DWORD r = 0; r < rtm_get_nrows(table) && rc == 0; ++r) {
    DWORD user = 0, profile = 0;
    if (GetProfileAssignment(rtm_nth_row(table, r), user, profile))
      rc = ServerSetProfileAssignment(user, profile);
  }
  return rc;
}

TVRRC CQNObject::ServerSetProfileAssignment(unsigned long userHandle, unsigned long profileHandle) {
  CQNObject* user = Deref(static_cast<DWORD>(userHandle), 0xFFFF);
  CQNObject* profile = Deref(static_cast<DWORD>(profileHandle), 0xFFFF);
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoSetProfileAssign(
                                      this, this, static_cast<DWORD>(userHandle),
                                      static_cast<DWORD>(profileHandle), nullptr))
                                : 0;
  }
  // If the user cannot be resolved, the object id is sent as 0 as well, while an unresolved
  // profile zeroes only its own id. ServerClearProfileAssignment differs: it sends this object's
  // id either way.
  LONG object = user != nullptr ? static_cast<LONG>(m_nId) : 0;
  LONG userId = user != nullptr ? static_cast<LONG>(user->GetId()) : 0;
  LONG profileId = profile != nullptr ? static_cast<LONG>(profile->GetId()) : 0;
  return ServerCall("qn_ProfileAssignment_Update", nullptr, 3, kNumber, static_cast<void*>(&object),
                    4, kNumber, static_cast<void*>(&userId), 4, kNumber,
                    static_cast<void*>(&profileId), 4);
}

TVRRC CQNObject::ServerClearProfileAssignment(unsigned long userHandle) {
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoSetProfileAssign(
                                      this, nullptr, static_cast<DWORD>(userHandle), 0, nullptr))
                                : 0;
  }
  CQNObject* user = Deref(static_cast<DWORD>(userHandle), 0xFFFF);
  LONG object = static_cast<LONG>(m_nId);
  LONG userId = user != nullptr ? static_cast<LONG>(user->GetId()) : 0;
  return ServerCall("qn_ProfileAssignment_Clear", nullptr, 2, kNumber, static_cast<void*>(&object),
                    4, kNumber, static_cast<void*>(&userId), 4);
}

TVRRC CQNObject::ServerSetPermissions() {
  const HRTM table = m_hPermissions;
  if (table == 0) return 0;
  const int nameCol = OptionalColumn(table, "PermissionTypeName");
  const int grantedCol = OptionalColumn(table, "Granted");
  if (nameCol < 0 || grantedCol < 0) return 0;
  TVRRC rc = 0;
  for (DWORD r = 0; r < rtm_get_nrows(table) && rc == 0; ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    if (rtm_is_null(nameCol, row)) continue;
    const std::string type = rtm_row_val(nameCol, row).AsText();
    // A null "Granted" counts as not granted and is still sent, whereas a row without a type name
    // is skipped.
    const int granted =
        rtm_is_null(grantedCol, row) ? 0 : (rtm_row_val(grantedCol, row).AsLong() != 0);
    rc = ServerSetPermission(type.c_str(), granted);
  }
  return rc;
}

TVRRC CQNObject::ServerSetPermission(const char* permissionType, int granted) {
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoSetPermission(
                                      this, this, permissionType, granted, nullptr))
                                : 0;
  }
  LONG session = Session();
  LONG id = static_cast<LONG>(m_nId);
  // Brought to 0 or 1, so -1 and 5 both go out as 1. A 0 still goes through the update procedure;
  // ServerClearPermission calls a different one.
  LONG grant = granted != 0 ? 1 : 0;
  const char* type = permissionType != nullptr ? permissionType : "";
  return ServerCall("qn_Permission_Update", nullptr, 4, kNumber, static_cast<void*>(&session), 4,
                    kNumber, static_cast<void*>(&id), 4, kText, const_cast<char*>(type),
                    static_cast<int>(std::strlen(type)), kNumber, static_cast<void*>(&grant), 4);
}

TVRRC CQNObject::ServerClearPermission(const char* permissionType) {
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoSetPermission(
                                      this, nullptr, permissionType, 0, nullptr))
                                : 0;
  }
  LONG session = Session();
  LONG id = static_cast<LONG>(m_nId);
  const char* type = permissionType != nullptr ? permissionType : "";
  return ServerCall("qn_Permission_Clear", nullptr, 3, kNumber, static_cast<void*>(&session), 4,
                    kNumber, static_cast<void*>(&id), 4, kText, const_cast<char*>(type),
                    static_cast<int>(std::strlen(type)));
}

// The answer is a code, not a truth value: 0 means granted, 1 refused, and kTvrProcedureFailed
// that the check itself failed. A plain if on the result is therefore true for a refusal. granted
// starts at 0, so a call that succeeds without filling it counts as refused.
TVRRC CQNObject::ServerHasPermission(unsigned short action, unsigned short classId) {
  LONG zero = 0;
  LONG id = static_cast<LONG>(m_nId);
  SHORT act = static_cast<SHORT>(action);
  SHORT cls = static_cast<SHORT>(classId);
  LONG granted = 0;
  const TVRRC rc =
      ServerCall("qn_Permission_Check", nullptr, 5, kNumber, static_cast<void*>(&zero), 4, kNumber,
                 static_cast<void*>(&id), 4, kNumber, static_cast<void*>(&act), 2, kNumber,
                 static_cast<void*>(&cls), 2, kOutNumber, static_cast<void*>(&granted), 4);
  if (rc != 0) return kTvrProcedureFailed;
  return granted != 0 ? 0 : 1;
}

namespace {

// A refused checked operation: 47 with the message, shown and logged.
TVRRC Refuse(UINT stringId, const char* className, const char* name) {
  ShowAndLog(new CMessage(stringId, kTvrPermissionRefused, kSeverityError,
                          className != nullptr ? className : "", name != nullptr ? name : ""));
  return kTvrPermissionRefused;
}

// The object's kind as users know it: its class's label, the client's word
// for its models (in lower case, as the message's sentence runs) for a
// model, else the class's name.
std::string KnownKind(CQNObject* object) {
  const char* className = object->GetClassName();
  // (The label map answers a name it has no label for with the name itself.)
  const char* label = className != nullptr ? KWGetLabelFromName(className) : nullptr;
  if (label != nullptr && std::strcmp(label, className) != 0) return label;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (factory != nullptr && factory->IsPersistenceUnit(object)) {
    const char* word = factory->GetPersistenceUnitName();
    std::string kind = word != nullptr && word[0] != '\0' ? word : "model";
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kind;
  }
  return className != nullptr ? className : "";
}

}  // namespace

TVRRC CQNObject::SecureServerCreate(int withPhysicalProps, int checkOnly) {
  if (GetCurrentRepository() != nullptr) {
    // The new object is not stored yet, so its context is asked, with the class of the object to
    // be made. Only an object without a context is asked itself.
    CQNObject* on = m_pContext != nullptr ? m_pContext : this;
    const TVRRC check =
        on->ServerHasPermission(CQNRepository::m_nDoCreate, static_cast<unsigned short>(m_nClass));
    // A failed check is passed on without the refusal message, because it says nothing about the
    // user's rights.
    if (check == kTvrProcedureFailed) return kTvrProcedureFailed;
    if (check != 0) return Refuse(kIdsMayNotCreate, KnownKind(this).c_str(), GetName());
  }
  // With checkOnly the caller learns whether the operation would be allowed and nothing is
  // changed; delete and rename below work the same way.
  if (checkOnly != 0) return 0;
  return withPhysicalProps != 0 ? ServerCreate(1) : ServerCreate(0);
}

TVRRC CQNObject::SecureServerDelete(int checkOnly) {
  if (GetCurrentRepository() != nullptr) {
    const TVRRC check =
        ServerHasPermission(CQNRepository::m_nDoDelete, static_cast<unsigned short>(m_nClass));
    if (check == kTvrProcedureFailed) return kTvrProcedureFailed;
    if (check != 0) return Refuse(kIdsMayNotDelete, KnownKind(this).c_str(), GetName());
  }
  if (checkOnly != 0) return 0;
  return ServerDelete();
}

TVRRC CQNObject::SecureServerRename(const char* name, int checkOnly) {
  if (GetCurrentRepository() != nullptr) {
    const TVRRC check =
        ServerHasPermission(CQNRepository::m_nDoSetProperty, static_cast<unsigned short>(m_nClass));
    if (check == kTvrProcedureFailed) return kTvrProcedureFailed;
    if (check != 0) return Refuse(kIdsMayNotRename, KnownKind(this).c_str(), GetName());
  }
  if (checkOnly != 0) return 0;
  return ServerRename(name);
}

TVRRC CQNObject::ServerSetChild() {
  LONG zero = 0;
  LONG parent = static_cast<LONG>(m_nParentId);
  SHORT relation = static_cast<SHORT>(m_nParentRelId);
  SHORT kind = static_cast<SHORT>(GetLinkKind());
  LONG version = static_cast<LONG>(m_nVersion);
  return ServerCall("qn_Link_ParentChild", nullptr, 5, kNumber, static_cast<void*>(&zero), 4,
                    kNumber, static_cast<void*>(&parent), 4, kNumber, static_cast<void*>(&relation),
                    2, kNumber, static_cast<void*>(&kind), 2, kNumber, static_cast<void*>(&version),
                    4);
}

TVRRC CQNObject::ServerCreate() { return ServerCreate(1); }

// The object is created first and its physical properties follow, so that their writing finds the
// id the server gave. In describing mode both steps add records and the Pre and Post hooks are not
// run. A failed creation returns before the properties and PostServerCreate; after a failed
// property write PostServerCreate still runs, and the failure is answered.
TVRRC CQNObject::ServerCreate(int withPhysicalProps) {
  if (Describing()) {
    if (Factory() != nullptr) Describe(Factory()->CreateDoCreate(this, nullptr));
  } else {
    PreServerCreate();
    CQNRepository* repository = GetCurrentRepository();
    LONG container = 0;
    if (repository != nullptr) {
      const short containerClass = repository->ClassContainerId(m_nClass);
      CQNObject* holder = GetContext(static_cast<unsigned short>(containerClass));
      if (holder != nullptr && holder->GetClass() == containerClass)
        container = static_cast<LONG>(holder->GetId());
    }
    // The id is both sent and received. A persistence unit sends 0 in place of an id it may still
    // hold, while other objects send the one they have.
    if (Factory() != nullptr && Factory()->IsPersistenceUnit(this)) m_nId = 0;
    m_nVersion = 0;
    LONG session = Session();
    SHORT classId = m_nClass;
    const std::string name = GetName() != nullptr ? GetName() : "";
    LONG context = m_pContext != nullptr ? static_cast<LONG>(m_pContext->GetId()) : 0;
    // A null origin leaves the buffer all zero, which the gate's Bind recognises and sends with
    // its extra 0x200 bit.
    BYTE origin[QNOLongId::kBufferBytes] = {};
    if (!IsOriginIdNull()) QNOLongId(m_OriginId).GetBuffer(origin);
    LONG id = static_cast<LONG>(m_nId);
    LONG version = 0;
    const TVRRC rc =
        ServerCall("qn_Object_New", nullptr, 8, kNumber, static_cast<void*>(&session), 4, kNumber,
                   static_cast<void*>(&container), 4, kNumber, static_cast<void*>(&classId), 2,
                   kText, const_cast<char*>(name.c_str()), static_cast<int>(name.size()), kNumber,
                   static_cast<void*>(&context), 4, kLongId, static_cast<void*>(origin),
                   QNOLongId::kBufferBytes, kOutNumber, static_cast<void*>(&id), 4, kOutNumber,
                   static_cast<void*>(&version), 4);
    // Set before rc is tested, so after a failure the object holds the id that was sent, unless
    // the call had already written another. The version is taken only from a successful call.
    SetId(static_cast<DWORD>(id));
    if (rc != 0) return rc;
    m_nVersion = static_cast<DWORD>(version);
  }
  TVRRC rc = 0;
  if (withPhysicalProps != 0) rc = ServerSetPhysicalProps();
  if (!Describing()) PostServerCreate();
  return rc;
}

TVRRC CQNObject::ServerDelete() {
  static const CString kSaveTimingKey = "DDCSaveTiming";
  QNOStackTimer timer(QNOStackTimer::kAccumulating, kSaveTimingKey, "CQNObject::ServerDelete()",
                      false, false);
  if (Describing()) {
    return Factory() != nullptr ? Describe(Factory()->CreateDoDelete(this, nullptr)) : 0;
  }
  if (m_nId == 0) return 0;
  LONG session = Session();
  LONG id = static_cast<LONG>(m_nId);
  LONG one = 1;
  const TVRRC rc =
      ServerCall("qn_Object_Delete", nullptr, 3, kNumber, static_cast<void*>(&session), 4, kNumber,
                 static_cast<void*>(&id), 4, kNumber, static_cast<void*>(&one), 4);
  // A persistence unit is closed whether or not the deletion worked, and the argument tells Close
  // which it was. The caller gets the server's code in both cases.
  if (Factory() != nullptr && Factory()->IsPersistenceUnit(this)) Close(rc == 0 ? 1 : 0);
  return rc;
}

TVRRC CQNTextPropHandler::ServerSetTextProp(WORD) { return 0; }

// --- The whole repository ---

TVRRC CQNRepository::ServerDelete() {
  // The order matters: make sure the master information is there, point the connection at the
  // right schema, run the batch script, and only then have the master forget the repository. The
  // checks return before the script has run. Oracle alone may go on without a server name.
  CQNServerProc* conn = GetServerProc();
  if (conn == nullptr) return kTvrProcedureFailed;
  const WORD dbms = static_cast<WORD>(conn->GetDbmsType());
  pm::repocore::MasterInfoHost& master = pm::repocore::CurrentMasterInfoHost();
  const std::string server = master.loadedServerName();
  if (dbms != kDbmsOracle && server.empty()) {
    // Without master information nothing can be deleted: saying so, rather
    // than answering success, keeps the caller from dropping the record of
    // a repository that still exists.
    ShowAndLog(new CMessage(kIdsDeleteWithoutMaster, kTvrFailure, kSeverityError, GetName()));
    return kTvrFailure;
  }
  if (dbms == kDbmsOracle) {
    // Both errors stay suppressed until the end of the method and must be released there. The
    // early returns in between belong to the PostgreSQL branch, so on Oracle the matching calls
    // are reached; a return added in between has to keep that true.
    CQNServerProc::Suppress(903, 0);
    CQNServerProc::Suppress(4050, 0);
  }
  CMessage status(kIdsDeletingRepository, 0, 0, GetName());
  // PostgreSQL: the script drops the tables of the schema the connection
  // searches, which must be this repository's (its master row names it),
  // not the last one opened.
  if (dbms == kDbmsPostgreSql && HasValidNameParts()) {
    const char* masterDb = GetUJMMasterDB();
    // Answers the first column of a result with exactly one row; no result, several rows or a null
    // all give an empty string. The value is copied out before the table is deleted.
    auto one = [](const std::string& sql) {
      HRTM result = 0;
      ServerExecuteQueryText(sql.c_str(), "Repository Schema", &result, 1, nullptr, nullptr,
                             nullptr, 0);
      std::string value;
      if (result != 0 && rtm_get_nrows(result) == 1 && !rtm_is_null(0, rtm_nth_row(result, 0)))
        if (const char* text = rtm_row_val(0, rtm_nth_row(result, 0)).AsText()) value = text;
      if (result != 0) rtm_delete(result);
      return value;
    };
    // The repository's name reaches the server as a bound value.
    std::string name = GetName() != nullptr ? GetName() : "";
    // The call is told 128, one less than the array, so the last byte stays zero and found is
    // terminated even when all 128 are filled.
    char found[129] = {};
    const std::string procedure = masterDb != nullptr && *masterDb != '\0'
                                      ? std::string(masterDb) + ".qn_RepositorySchema"
                                      : std::string("qn_RepositorySchema");
    std::string schema;
    // A master without its table answers no schema, as a look-up that
    // finds nothing: logged, not shown.
    const auto shown = CMessage::m_nMessageFlags;
    // These flags are shared by all messages, so they are put back as soon as the call is over; no
    // return may be placed in between.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    if (ServerCall(procedure.c_str(), nullptr, 2, 0x2, static_cast<void*>(name.data()),
                   static_cast<int>(name.size()), static_cast<int>(0xFFFF8002u),
                   static_cast<void*>(found), static_cast<int>(sizeof found - 1)) == 0)
      schema = found;
    CMessage::m_nMessageFlags = shown;
    while (!schema.empty() && schema.back() == ' ') schema.pop_back();
    if (!schema.empty()) {
      bool plain = true;
      // The schema becomes part of the SQL text, since SET takes no bound value, so only letters,
      // digits and underscores are let through.
      for (unsigned char c : schema) plain = plain && (std::isalnum(c) || c == '_');
      if (plain) {
        conn->ExecuteCommand(("SET search_path TO " + schema).c_str(), 0, 0);
        conn->FlushResults();
      }
      // PostgreSQL accepts a search path that names a missing schema, and it folds unquoted names
      // to lower case, so the outcome is asked for. With "Sales" the path becomes sales,
      // current_schema() answers "sales" or null, and neither equals "Sales": the method stops
      // before the script runs.
      if (!plain || one("SELECT CAST(current_schema() AS VARCHAR(128)) AS \"schema\"") != schema) {
        ShowAndLog(new CMessage(kIdsDeleteWithoutMaster, kTvrFailure, kSeverityError, GetName()));
        return kTvrFailure;
      }
    }
  }
  const std::string second = master.masterRowValue();
  const char* masterDb = GetUJMMasterDB();
  TVRRC rc = ServerExecuteBatchFile("QuillonDelete", masterDb != nullptr ? masterDb : "", GetName(),
                                    second.c_str());
  // SQLite: the master forgets the repository once its tables are gone, by
  // its name as a bound value (on PostgreSQL the script forgets the row of
  // the schema it emptied).
  if (rc == 0 && dbms == kDbmsSqlite) {
    std::string name = GetName() != nullptr ? GetName() : "";
    const std::string forget = masterDb != nullptr && *masterDb != '\0'
                                   ? std::string(masterDb) + ".qn_RepositoryForget"
                                   : std::string("qn_RepositoryForget");
    rc = ServerCall(forget.c_str(), nullptr, 1, 0x2, static_cast<void*>(name.data()),
                    static_cast<int>(name.size()));
  }
  if (dbms == kDbmsOracle) {
    CQNServerProc::Unsuppress(903);
    CQNServerProc::Unsuppress(4050);
  }
  return rc;
}
