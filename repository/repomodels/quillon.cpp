// The narrow interface for model-level clients.
#include "repository/repomodels/quillon.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/unit_opening.h"

namespace {

// In the ServerCall lists below a parameter is given as three arguments: its kind, the address of
// a variable and the size in bytes. kOutput is or-ed in where the server writes the variable.
// kInteger serves both LONG with size 4 and std::int16_t with size 2, so the size must change with
// the type of the variable.
constexpr DWORD kInteger = pm::repocore::kParamInteger;
constexpr DWORD kOutput = pm::repocore::kParamOutput;
constexpr DWORD kText = 0x0002;
constexpr DWORD kBinary = 0x0040;
// The size told to the server for a name; the buffers are declared one byte longer, so a name that
// fills all 128 bytes still ends in a zero.
constexpr int kNameBytes = 128;
constexpr int kLongIdBytes = QNOLongId::kBufferBytes;

// Answers -1 for any other character, which ReadOriginIdText tests for before it combines two
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Forty lower-case digits of the 20 value bytes.
CString HexOf(const BYTE* bytes) {
  CString text;
  text.reserve(40);
  char pair[3];
  for (int b = 0; b < QNOLongId::kValueBytes; ++b) {
    // The padding to two digits keeps the length fixed: byte 0x0a gives "0a", so 20 bytes always
    // give 40 characters, which ReadOriginIdText demands. The third char of the pair holds the
    // terminator.
    std::snprintf(pair, sizeof pair, "%02x", bytes[b]);
    text += pair;
  }
  return text;
}

// The origin id of an object as "qn_Object_Info" reports it, as 40
// digits; empty on failure.
CString OriginTextOf(unsigned long objectId) {
  LONG id = static_cast<LONG>(objectId);
  char name[kNameBytes + 1] = {};
  std::int16_t classId = 0, subClassId = 0, access = 0;
  LONG unused = 0;
  BYTE origin[kLongIdBytes] = {};
  // The 7 counts the triples that follow, not the single arguments, and must change with them.
  // Only the origin is used; the other outputs are there to fill their places in the parameter
  // list.
  if (CQNObject::ServerCall(
          "qn_Object_Info", nullptr, 7, kInteger, static_cast<void*>(&id), 4, kText | kOutput,
          static_cast<void*>(name), kNameBytes, kInteger | kOutput, static_cast<void*>(&classId), 2,
          kInteger | kOutput, static_cast<void*>(&subClassId), 2, kInteger | kOutput,
          static_cast<void*>(&unused), 4, kInteger | kOutput, static_cast<void*>(&access), 2,
          kBinary | kOutput, static_cast<void*>(origin), kLongIdBytes) != 0)
    return CString();
  return HexOf(origin);
}

// A current-repository library object of that name and id (none without a
// factory or repository).
CQNLibrary* MakeLibrary(const char* name, unsigned long id) {
  // The result is bound to the current repository and is not opened here. Callers in this file
  // close and drop it on their failure paths.
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (factory == nullptr || repository == nullptr) return nullptr;
  return factory->CreateLibrary(name != nullptr ? name : "", repository, id);
}

// Null is accepted, so failure paths need no test of their own. The close comes before the drop
// because the object may not be there to call after its reference is given up.
void CloseAndDrop(CQNObject* object, WORD flags) {
  if (object == nullptr) return;
  object->Close(flags);
  object->Drop();
}

}  // namespace

QNOQuillonObjectInfo::~QNOQuillonObjectInfo() = default;

QNOQuillon* QNOQuillon::c_pxInstance = nullptr;

QNOQuillon* QNOQuillon::Instance() {
  if (c_pxInstance == nullptr) c_pxInstance = new QNOQuillon();
  return c_pxInstance;
}

void QNOQuillon::Terminate() {
  // The pointer is cleared after the delete because Instance tests it; left set, it would hand out
  // the destroyed object. Pointers obtained from Instance earlier are invalid from here on.
  delete c_pxInstance;
  c_pxInstance = nullptr;
}

QNOQuillon::~QNOQuillon() {
  // The metadata is released, not deleted, since it counts its references and deletes itself when
  // the count reaches zero.
  if (m_pMetadata != nullptr) m_pMetadata->RemoveReference();
}

QNOQuillon* Quillon() { return QNOQuillon::Instance(); }
int QuillonId() { return 0; }

bool QNOQuillon::IsConnected() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  // Either a current server or a query server of the current repository is enough; the repository
  // is tested first because there may be none.
  return CQNObject::m_CurrentServer != nullptr ||
         (repository != nullptr && repository->GetQueryServer() != nullptr);
}

bool QNOQuillon::ReadOriginIdText(const CString& text, QNOLongId& id) {
  // The id is nulled before any check, and the bytes are gathered in a local array, so a rejected
  // text leaves a null id and never a partly read one.
  id.SetNull();
  if (text.size() != 2 * QNOLongId::kValueBytes) return false;
  BYTE value[QNOLongId::kValueBytes];
  for (int b = 0; b < QNOLongId::kValueBytes; ++b) {
    const int high = HexDigit(text[2 * b]);
    const int low = HexDigit(text[2 * b + 1]);
    if (high < 0 || low < 0) return false;
    // The first digit of a pair is the high half: "1f" gives 1 * 16 + 15 = 31. Capital letters are
    // read as well, though HexOf writes small ones.
    value[b] = static_cast<BYTE>(high * 16 + low);
  }
  id.SetValue(value);
  return true;
}

unsigned long QNOQuillon::FindObject(const QNOLongId& id, bool* failed) {
  BYTE buffer[kLongIdBytes];
  id.GetBuffer(buffer);
  LONG object = 0;
  // An answer of 0 can mean that no object has this id or that the call failed; only the optional
  // flag tells them apart. After a failure the output variable is ignored.
  const TVRRC rc =
      CQNObject::ServerCall("qn_Object_Find", nullptr, 2, kBinary, static_cast<void*>(buffer),
                            kLongIdBytes, kInteger | kOutput, static_cast<void*>(&object), 4);
  if (failed != nullptr) *failed = rc != 0;
  return rc == 0 ? static_cast<unsigned long>(object) : 0;
}

bool QNOQuillon::GetObjectInfo(unsigned long objectId, QNOQuillonObjectInfo& info) {
  LONG id = static_cast<LONG>(objectId);
  LONG container = 0, value2 = 0, value5 = 0, value6 = 0, master = 0;
  std::int16_t classId = 0, subKind = 0, flag1 = 0, flag2 = 0, flag3 = 0;
  char name[kNameBytes + 1] = {};
  BYTE origin[kLongIdBytes] = {};
  // The 13 parameters go by position, so the order of the triples, their sizes and the count
  // belong together. Results land in locals first, and the caller's record is filled only after
  // the call is known to have succeeded.
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Object_Info2", nullptr, 13, kInteger, static_cast<void*>(&id), 4, kInteger | kOutput,
      static_cast<void*>(&container), 4, kInteger | kOutput, static_cast<void*>(&value2), 4,
      kInteger | kOutput, static_cast<void*>(&classId), 2, kInteger | kOutput,
      static_cast<void*>(&subKind), 2, kInteger | kOutput, static_cast<void*>(&value5), 4,
      kInteger | kOutput, static_cast<void*>(&value6), 4, kInteger | kOutput,
      static_cast<void*>(&master), 4, kText | kOutput, static_cast<void*>(name), kNameBytes,
      kBinary | kOutput, static_cast<void*>(origin), kLongIdBytes, kInteger | kOutput,
      static_cast<void*>(&flag1), 2, kInteger | kOutput, static_cast<void*>(&flag2), 2,
      kInteger | kOutput, static_cast<void*>(&flag3), 2);
  // Cleared before the return code is looked at, so that a record used for an earlier object does
  // not keep its old values after a failure.
  info.Clear();
  if (rc != 0) return false;
  name[kNameBytes] = '\0';
  info.m_nObjectId = objectId;
  info.m_nContainerId = static_cast<unsigned long>(container);
  info.m_nValue2 = static_cast<unsigned long>(value2);
  info.m_nClassId = static_cast<unsigned short>(classId);
  info.m_nSubKind = static_cast<unsigned short>(subKind);
  info.m_nValue5 = static_cast<unsigned long>(value5);
  info.m_nValue6 = static_cast<unsigned long>(value6);
  info.m_nMasterId = static_cast<unsigned long>(master);
  info.m_strName = name;
  info.m_OriginId.SetValue(origin);
  info.m_bFlag1 = flag1 != 0;
  info.m_bFlag2 = flag2 != 0;
  info.m_bFlag3 = flag3 != 0;
  return true;
}

CQNPersistenceUnit* QNOQuillon::LoadPersistenceUnit(unsigned long objectId, unsigned long openFlags,
                                                    CQNLibrary* library, unsigned long version,
                                                    unsigned long subObjectId, bool templateFlag) {
  // A version other than 0 replaces the object id by the id the server gives for that version.
  // Everything after this, including the information query and the factory context, works on the
  // replaced id, so this step must stay first.
  if (version != 0) {
    LONG object = static_cast<LONG>(objectId);
    LONG asked = static_cast<LONG>(version);
    LONG found = 0;
    if (CQNObject::ServerCall("qn_Object_GetIdFromVersion", nullptr, 3, kInteger,
                              static_cast<void*>(&object), 4, kInteger, static_cast<void*>(&asked),
                              4, kInteger | kOutput, static_cast<void*>(&found), 4) != 0 ||
        found == 0)
      return nullptr;
    objectId = static_cast<unsigned long>(found);
  }
  QNOQuillonObjectInfo info;
  if (!GetObjectInfo(objectId, info)) return nullptr;
  // The record read here is not used; the query only makes the load fail early when the server
  // does not know the sub-object.
  if (subObjectId != 0) {
    QNOQuillonObjectInfo sub;
    if (!GetObjectInfo(subObjectId, sub)) return nullptr;
  }
  CQNLibrary* made = nullptr;
  // Without a library from the caller, one is made from the container of the unit, with the
  // container's name, id and origin id. The separate pointer remembers that it was made here, so
  // that the failure path closes this library but leaves a caller's library alone.
  if (library == nullptr) {
    QNOQuillonObjectInfo container;
    if (!GetObjectInfo(info.m_nContainerId, container)) return nullptr;
    made = MakeLibrary(container.m_strName.c_str(), info.m_nContainerId);
    if (made == nullptr) return nullptr;
    BYTE origin[QNOLongId::kValueBytes];
    container.m_OriginId.GetValue(origin);
    made->SetOriginId(origin);
    library = made;
  }
  // The context carries what the server told of the unit to the code that opens it: class, name,
  // id, sub-kind, master and origin. It lives on the stack and ends with this call.
  CQNFactoryContext context(static_cast<unsigned short>(info.m_nClassId), info.m_strName.c_str(),
                            objectId);
  context.m_nWord = info.m_nSubKind;
  context.m_nSubObjectId = subObjectId;
  context.m_bArchive = 0;
  context.SetMasterId(info.m_nMasterId);
  BYTE origin[QNOLongId::kValueBytes];
  info.m_OriginId.GetValue(origin);
  context.SetOriginId(origin);
  context.SetCopyingFromTemplate(templateFlag);
  CQNPersistenceUnit* unit = nullptr;
  const TVRRC rc = pm::repomodels::OpenPersistenceUnit(library, &context, openFlags, unit);
  if (rc != 0 || unit == nullptr) {
    // A unit whose retrieval failed is not handed out half loaded.
    if (unit != nullptr) pm::repomodels::ReleaseUnitObject(unit, false);
    if (made != nullptr) CloseAndDrop(made, 0);
    return nullptr;
  }
  // Bit 0x40 takes part in the opening but is not kept in the access mode: flags 0x42 are stored
  // as 0x2.
  unit->SetAccessMode(static_cast<WORD>(openFlags & ~0x40ul));
  return unit;
}

CQNPersistenceUnit* QNOQuillon::LoadPersistenceUnit(QNOPath path, unsigned long openFlags) {
  QNOPath copy(path);
  // The path is only resolved to a model id, without being completed. Version 0 then loads that
  // object itself, and its library is made from its container.
  const unsigned long model = FillQNOPath(copy, false);
  if (model == 0) return nullptr;
  return LoadPersistenceUnit(model, openFlags, nullptr, 0, 0, false);
}

CQNPersistenceUnit* QNOQuillon::LoadPersistenceUnit(const CString& originIdText) {
  QNOLongId id;
  if (!ReadOriginIdText(originIdText, id)) return nullptr;
  // Unreadable text, an unknown id and a server failure all end in null here; the caller cannot
  // tell them apart.
  const unsigned long object = FindObject(id, nullptr);
  if (object == 0) return nullptr;
  return LoadPersistenceUnit(object, 0x42, nullptr, 0, 0, false);
}

unsigned long QNOQuillon::FillQNOPath(QNOPath& path, bool complete) {
  unsigned long model = 0;
  // Both texts start as the path's own ids, so an id that cannot be looked up below goes into the
  // rebuilt path unchanged.
  CString libraryId = path.LibraryId(false);
  CString modelId = path.ModelId(false);
  QNOLongId id;
  // A model id in the path decides alone. If it is unreadable or unknown the answer is 0, and the
  // names are not tried. Without one, the library is found first, by its id or else by its name,
  // and the model is then looked up by name inside it.
  if (!path.ModelId(false).empty()) {
    if (ReadOriginIdText(path.ModelId(false), id)) model = FindObject(id, nullptr);
  } else {
    unsigned long library = 0;
    if (!path.LibraryId(false).empty()) {
      if (ReadOriginIdText(path.LibraryId(false), id)) library = FindObject(id, nullptr);
    } else if (!path.Library().empty()) {
      CString name = path.Library();
      LONG zero = 0;
      LONG found = 0;
      if (CQNObject::ServerCall("qn_Library_Find_ByName", nullptr, 3, kText,
                                static_cast<void*>(name.data()), static_cast<int>(name.size()),
                                kInteger, static_cast<void*>(&zero), 4, kInteger | kOutput,
                                static_cast<void*>(&found), 4) == 0)
        library = static_cast<unsigned long>(found);
      // The origin id costs another server call, so it is fetched only when the path is to be
      // rebuilt.
      if (complete && library != 0) {
        const CString text = OriginTextOf(library);
        if (!text.empty()) libraryId = text;
      }
    }
    // A model name is looked up only within a known library, so a path with a model name but no
    // library id or name gives 0.
    if (library != 0 && !path.Model().empty()) {
      CString name = path.Model();
      LONG libraryObject = static_cast<LONG>(library);
      std::int16_t classId = QNClassNames::_ModelId();
      LONG found = 0;
      if (CQNObject::ServerCall("qn_Diagram_Find_ByName", nullptr, 4, kText,
                                static_cast<void*>(name.data()), static_cast<int>(name.size()),
                                kInteger, static_cast<void*>(&libraryObject), 4, kInteger,
                                static_cast<void*>(&classId), 2, kInteger | kOutput,
                                static_cast<void*>(&found), 4) == 0)
        model = static_cast<unsigned long>(found);
      if (complete && model != 0) {
        const CString text = OriginTextOf(model);
        if (!text.empty()) modelId = text;
      }
    }
  }
  // The rebuild happens even when no model was found. Server, names and submodel ids are carried
  // over, while the version is passed as empty and so is lost; a caller that needs it must read it
  // beforehand.
  if (complete) {
    CArray<CString> submodels;
    for (int i = 0; i < path.SubmodelCount(); ++i) submodels.push_back(path.SubmodelId(i, false));
    path = QNOPath(path.Server(), path.Library(), path.Model(), libraryId, modelId, CString(),
                   &submodels);
  }
  return model;
}

bool QNOQuillon::GetPersistenceUnitInfo(QNOPath path, QNOPath& outPath, QNOQuillonObjectInfo& info,
                                        unsigned long flags, long byLibrary) {
  outPath = path;
  // The completed path reaches the caller even when the answer is false. The record, however,
  // stays untouched if no id is found, since only GetObjectInfo clears it.
  unsigned long id = FillQNOPath(outPath, true);
  bool failed = false;
  // The library is described instead of the model when byLibrary is set, or when no model was
  // found and flag 0x1 allows the fallback. With flags 0 and an unknown model the answer is false.
  if (byLibrary != 0 || (id == 0 && (flags & 0x1) != 0)) {
    id = 0;
    QNOLongId library;
    if (!outPath.LibraryId(false).empty() && ReadOriginIdText(outPath.LibraryId(false), library))
      id = FindObject(library, &failed);
  }
  if (id == 0 || failed) return false;
  return GetObjectInfo(id, info);
}

bool QNOQuillon::GetPersistenceUnitAccessMode(CQNPersistenceUnit* unit, unsigned long& mode) {
  mode = 0;
  if (unit == nullptr) return false;
  // Only these four bits, together 0x2043, are passed on: a stored mode of 0x2013 is reported as
  // 0x2003.
  mode = unit->AccessMode() & (0x1u | 0x2u | 0x40u | 0x2000u);
  return true;
}

bool QNOQuillon::RemovePersistenceUnit(QNOPath path, unsigned long) {
  QNOPath copy(path);
  const unsigned long model = FillQNOPath(copy, false);
  if (model == 0) return false;
  QNOQuillonObjectInfo info;
  if (!GetObjectInfo(model, info)) return false;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  // The library's id comes from the server's record of the model, not from the path, so a path
  // that holds only a model id works too; the library's name is then empty.
  CQNLibrary* library = MakeLibrary(path.Library().c_str(), info.m_nContainerId);
  if (library == nullptr || repository == nullptr) return false;
  CQNObject* object = nullptr;
  if (repository->Allocate(model, library, object, nullptr) != 0 || object == nullptr) {
    CloseAndDrop(library, 0);
    return false;
  }
  const bool removed = object->SecureServerDelete(0) == 0;
  // The object is closed before the library it was allocated in. Both are released whether or not
  // the deletion succeeded, and the result was stored beforehand because the object may be gone
  // afterwards.
  CloseAndDrop(object, 0);
  CloseAndDrop(library, 0);
  return removed;
}

CString QNOQuillon::PersistenceUnitPath(CQNPersistenceUnit* unit) {
  CQNObject* object = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (object == nullptr) return CString();
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const char* serverName = repository != nullptr ? repository->GetName() : nullptr;
  CQNObject* library = object->GetContext();
  const char* libraryName = library != nullptr ? library->GetName() : nullptr;
  const CString libraryId =
      QNOPath::GetHexStr(library != nullptr ? library->GetOriginIdPtr() : nullptr);
  const char* modelName = object->GetName();
  const CString modelId = QNOPath::GetHexStr(object->GetOriginIdPtr());
  CArray<CString> submodels;
  if (const DWORD sub = object->GetSubObjectId(); sub != 0) {
    const DWORD handle = CQNObject::FindMasterObject(QNClassNames::_SubjectAreaId(), sub, object);
    CQNObject* area = handle != 0 ? CQNObject::Deref(handle, 0xFFFF) : nullptr;
    // A subject area that is not found in memory still adds an entry, an empty one.
    submodels.push_back(area != nullptr ? QNOPath::GetHexStr(area->GetOriginIdPtr()) : CString());
  }
  char version[16];
  std::snprintf(version, sizeof version, "%u", static_cast<unsigned>(object->GetVersion()));
  const QNOPath path(
      serverName != nullptr ? serverName : "", libraryName != nullptr ? libraryName : "",
      modelName != nullptr ? modelName : "", libraryId, modelId, version, &submodels);
  return path.EmitPath(0);
}

QNOMetadataI* QNOQuillon::Metadata(QNORepositoryI* repository) {
  CQNRepository* object = dynamic_cast<CQNRepository*>(repository);
  if (object == nullptr) object = CQNObject::GetCurrentRepository();
  if (object == nullptr) return nullptr;
  // Equal handles are not enough: the kept handle must also still resolve to this very object. The
  // pointer returned belongs to this singleton, which drops its reference when another repository
  // is asked for or when it is destroyed.
  if (auto* kept = dynamic_cast<QNOMetadata*>(m_pMetadata);
      kept != nullptr && kept->RepositoryHandle() == object->GetHandle() &&
      CQNObject::Deref(kept->RepositoryHandle(), 0xFFFF) == object)
    return m_pMetadata;
  if (m_pMetadata != nullptr) m_pMetadata->RemoveReference();
  m_pMetadata = new QNOMetadata(object);
  return m_pMetadata;
}

QNOPermissionSetI* QNOQuillon::Permissions(unsigned long user) {
  return new QNOPermissionSet(user);
}

CQNPersistenceUnit* QNOQuillon::SavePersistenceUnit(
    CQNLibrary* library, const char* name, unsigned short subKind, CQNAbstractAppCallback* callback,
    unsigned char* originId, CQNPersistenceUnit* existing, unsigned long flags) {
  auto* repository = dynamic_cast<CQNPluginRepository*>(CQNObject::GetCurrentRepository());
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (library == nullptr || name == nullptr || repository == nullptr || factory == nullptr)
    return nullptr;
  std::unique_ptr<CQNFactoryContext> context;
  DWORD master = 0;
  // A new unit gets a context built from the model class, the name and the library as parent, with
  // object id 0. For an existing unit the context is taken from its object, and its master id is
  // remembered for after the update. An existing unit without an object leaves the context null,
  // which ends the save.
  if (existing == nullptr) {
    context = std::make_unique<CQNFactoryContext>(
        static_cast<unsigned short>(repository->GetClassId(QNClassNames::_Model().c_str())), name,
        0);
    context->m_nParentId = library->GetId();
  } else if (CQNObject* object = existing->GetObjectA()) {
    context = std::make_unique<CQNFactoryContext>(object);
    master = existing->MasterId();
  }
  if (context == nullptr) return nullptr;
  context->m_nWord = subKind;
  if (originId != nullptr) context->SetOriginId(originId);
  CQNPersistenceUnit* created =
      factory->CreatePersistenceUnit(context->m_nClass, context.get(), library);
  context.reset();
  if (created == nullptr || created->GetObjectA() == nullptr) return nullptr;
  CQNPersistenceUnit* unit = created;
  // Taken before the update, so that the failure path can ask IsValidObject about this address
  // instead of going through a unit that may have been released.
  CQNObject* createdRoot = created->GetObjectA();
  CQNPersistenceUnit* result = nullptr;
  // Flags 0x1 and 0x2 are handed on as two separate arguments of 0 or 1; flags 3 sets both.
  const TVRRC rc = repository->Update(existing, unit, (flags & 0x1) != 0 ? 1 : 0,
                                      (flags & 0x2) != 0 ? 1 : 0, callback, result, 1, nullptr);
  if (rc != 0) {
    // A failed save leaves nothing open: what the save did not release goes.
    if (CQNObject::IsValidObject(createdRoot)) CloseAndDrop(createdRoot, 0);
    return nullptr;
  }
  if (existing != nullptr) {
    // The update may answer with a unit other than the working one. The working object is then
    // closed, and the master id is set on the unit that is really returned.
    if (result != nullptr && result != unit) {
      CloseAndDrop(unit->GetObjectA(), 1);
      unit = result;
    }
    unit->SetMasterId(master);
  } else if (unit == nullptr) {
    return nullptr;
  }
  CQNObject* object = unit->GetObjectA();
  // The update has already succeeded at this point, so a null from here means that the unit could
  // not be opened, not that nothing was saved.
  if (object->Open(6) != 0) {
    CloseAndDrop(object, 0);
    return nullptr;
  }
  return unit;
}

CQNPersistenceUnit* QNOQuillon::SavePersistenceUnit(unsigned long libraryId, const char* name,
                                                    unsigned short subKind,
                                                    CQNAbstractAppCallback* callback,
                                                    unsigned char* originId,
                                                    CQNPersistenceUnit* existing,
                                                    unsigned long flags) {
  if (libraryId == 0 || name == nullptr || CQNObject::GetCurrentRepository() == nullptr)
    return nullptr;
  QNOQuillonObjectInfo info;
  if (!GetObjectInfo(libraryId, info)) return nullptr;
  CQNLibrary* library = MakeLibrary(info.m_strName.c_str(), libraryId);
  if (library == nullptr) return nullptr;
  BYTE origin[QNOLongId::kValueBytes];
  info.m_OriginId.GetValue(origin);
  library->SetOriginId(origin);
  CQNPersistenceUnit* unit = nullptr;
  // The library must be open before the other overload works with it. It is closed again when no
  // unit results; after a successful save it is left open.
  if (library->Open(0x42) == 0)
    unit = SavePersistenceUnit(library, name, subKind, callback, originId, existing, flags);
  if (unit == nullptr) CloseAndDrop(library, 0);
  return unit;
}
