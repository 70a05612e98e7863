// Opening persistence units, unsaved images of client models and the
// current version of a unit.
#include "repository/repomodels/unit_opening.h"

#include <cstring>
#include <memory>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"

namespace {

// The timers below share this key, so nested opens accumulate under one heading.
const CString kTimingKey = "Save Timing";

// Whether "Session Get Accessed" of the repository's session lists the id
// (a failing query: no).
bool AccessedInSession(CQNRepository* repository, DWORD objectId) {
  if (repository == nullptr) return false;
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQuery("Session Get Accessed", nullptr, &table, 10,
                                                 repository->GetSessionId(), repository, nullptr,
                                                 nullptr, nullptr, 0);
  bool found = false;
  if (rc == 0 && table != 0) {
    const int column = rtm_col_index(table, "Id");
    if (column >= 0) {
      for (DWORD r = 0; r < rtm_get_nrows(table) && !found; ++r) {
        const HRTMROW row = rtm_nth_row(table, r);
        // The null test must come first, as it guards the read of the cell. The cast lets an id
        // with its top bit set match even when it was read as a negative number.
        found = !rtm_is_null(column, row) &&
                static_cast<DWORD>(rtm_row_val(column, row).AsLong()) == objectId;
      }
    }
  }
  // The table is freed whenever a handle came back, even if the query reported an error.
  if (table != 0) rtm_delete(table);
  return found;
}

// Close has to come before Drop, and callers read whatever they still need from the object
// beforehand.
void CloseAndDrop(CQNObject* object, WORD flags) {
  if (object == nullptr) return;
  object->Close(flags);
  object->Drop();
}

}  // namespace

namespace pm::repomodels {

// Mode 6 is mode 1's flag 0x0001 with 0x2000 added. An unknown mode gives 0 and is not reported as
// an error.
unsigned long OpenFlagsOfAccessMode(unsigned short accessMode) {
  switch (accessMode) {
    case 1:
      return 0x0001;
    case 2:
      return 0x0002;
    case 6:
      return 0x2001;
    default:
      return 0;
  }
}

TVRRC OpenPersistenceUnit(CQNRepository* repository, CQNFactoryContext* library,
                          CQNFactoryContext* unit, unsigned short accessMode,
                          CQNPersistenceUnit*& result, int checkAccessed) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kTimingKey,
                      "CQNPluginRepository::OpenPersistenceUnit()", false, false);
  unsigned long flags = OpenFlagsOfAccessMode(accessMode);
  // The session query runs only when asked for and when there is a unit. A null unit is passed on
  // and refused by the next function.
  if (checkAccessed != 0 && unit != nullptr && AccessedInSession(repository, unit->m_nId))
    flags |= kOpenAccessedInSession;
  return OpenPersistenceUnitWithOpenFlags(repository, library, unit, flags, result);
}

// Makes and opens the library, then opens the unit in it through the overload that takes a
// CQNLibrary. On success the library stays open, so whoever releases the unit must release it too,
// as ReleaseUnitObject does with withLibrary set.
TVRRC OpenPersistenceUnitWithOpenFlags(CQNRepository* repository, CQNFactoryContext* library,
                                       CQNFactoryContext* unit, unsigned long openFlags,
                                       CQNPersistenceUnit*& result) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kTimingKey,
                      "CQNPluginRepository::OpenPersistenceUnitWithOpenFlags()", false, false);
  result = nullptr;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (factory == nullptr || library == nullptr || unit == nullptr) return kTvrFailure;
  CQNLibrary* object =
      factory->CreateLibrary(library->m_strName.c_str(), repository, library->m_nId);
  if (object == nullptr) return kTvrFailure;
  object->SetOriginId(library->OriginId());
  TVRRC rc = object->Open(static_cast<WORD>(kOpenLibrary));
  if (rc == 0) rc = OpenPersistenceUnit(object, unit, openFlags, result);
  // Covers a library that would not open as well as a unit that failed inside it; the inner call
  // has by then closed the unit's own root.
  if (rc != 0) CloseAndDrop(object, 0);
  return rc;
}

TVRRC OpenPersistenceUnit(CQNLibrary* library, CQNFactoryContext* unit, unsigned long openFlags,
                          CQNPersistenceUnit*& result) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kTimingKey,
                      "CQNPluginRepository::OpenPersistenceUnit()", false, false);
  result = nullptr;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (factory == nullptr || unit == nullptr) return kTvrFailure;
  CQNPersistenceUnit* made = factory->CreatePersistenceUnit(unit->m_nClass, unit, library);
  CQNObject* root = made != nullptr ? made->GetObjectA() : nullptr;
  if (root == nullptr) return kTvrFailure;
  // The ids go in before ServerOpen, since the new root has no other link to the stored unit.
  root->SetId(unit->m_nId);
  root->SetOriginId(unit->OriginId());
  // Only the low 16 bits reach ServerOpen; RetrieveFromServer below gets the full set plus
  // kOpenRetrieval. A flag above 0xFFFF therefore affects the retrieval alone.
  TVRRC rc = root->ServerOpen(static_cast<WORD>(openFlags & 0xFFFF));
  if (rc == 0) {
    made->SetMasterId(unit->MasterId());
    // The result is set before the retrieval, so a failure has to take it back.
    result = made;
    rc = made->RetrieveFromServer(openFlags | kOpenRetrieval, 0, unit);
    if (rc != 0) {
      // A retrieval that failed (a damaged version among them) leaves no
      // unit behind either.
      result = nullptr;
      CloseAndDrop(root, 0);
    }
  } else {
    // Nothing of a refused open stays in memory.
    CloseAndDrop(root, 0);
  }
  return rc;
}

// Makes the unit from the client's own context and neither opens nor retrieves it here. Null means
// no class factory, no client or a factory that made nothing.
CQNPersistenceUnit* ConstructPersistenceUnitImage(CQNObject* client, CQNLibrary* library) {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (factory == nullptr || client == nullptr) return nullptr;
  // The unit takes what it needs of the context when it is made.
  CQNFactoryContext context(client);
  return factory->CreatePersistenceUnit(context.m_nClass, &context, library);
}

void ReleaseUnitObject(CQNPersistenceUnit* unit, bool withLibrary) {
  CQNObject* root = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (root == nullptr) return;
  // The context is read first because the root cannot be asked once it is closed. The current
  // repository is spared below, since it may be the context and is still in use.
  CQNObject* library = withLibrary ? root->GetContext() : nullptr;
  CloseAndDrop(root, 0);
  if (library != nullptr && library != CQNObject::GetCurrentRepository()) CloseAndDrop(library, 0);
}

// Returns true on every path, so current tells the outcome. If it is set, the image's root has
// been closed and the image must not be used again; if it is null, the image is untouched and
// still the caller's.
bool LoadCurrentVersion(CQNPersistenceUnit* image, CQNPersistenceUnit* client, bool keepVersion,
                        unsigned short namePropertyId, CQNPersistenceUnit*& current) {
  current = nullptr;
  CQNObject* root = image != nullptr ? image->GetObjectA() : nullptr;
  if (root == nullptr || image->MasterId() == 0) return true;
  const DWORD master = image->MasterId();
  const bool isCurrent = root->GetId() == master;
  // With root id 12 and master 12 the image is already current and nothing is loaded, unless
  // keepVersion asks for its particular version. With root id 40 and master 12, unit 12 is loaded
  // with version 0.
  if (isCurrent && !keepVersion) return true;
  const unsigned long version = keepVersion ? root->GetVersion() : 0;
  auto* library = dynamic_cast<CQNLibrary*>(root->GetContext());
  current = QNOQuillon::Instance()->LoadPersistenceUnit(master, kOpenCurrentVersion, library,
                                                        version, 0, false);
  CQNObject* loaded = current != nullptr ? current->GetObjectA() : nullptr;
  if (loaded == nullptr) {
    current = nullptr;
    return true;
  }
  if (keepVersion) {
    loaded->SetId(master);
    LONG masterId = static_cast<LONG>(master);
    // The call is told 199 bytes, which leaves the last one for the terminator. If the call fails,
    // both names stay as they are and loading continues.
    char name[200] = {};
    if (CQNObject::ServerCall("qn_PU_GetMasterName", nullptr, 2, pm::repocore::kParamInteger,
                              static_cast<void*>(&masterId), 4, 0xFFFF8002u,
                              static_cast<void*>(name), 199) == 0) {
      name[199] = '\0';
      loaded->SetName(name);
      if (client != nullptr && client->GetObjectA() != nullptr) client->GetObjectA()->SetName(name);
    }
  }
  // State and sub-object id are taken over from the image before its root is closed just below;
  // the order cannot be turned round.
  current->CopyState(image);
  current->MakeSubModelIclObjSet(root->GetSubObjectId());
  CloseAndDrop(root, 0);
  // This step comes last, so a name property that is found replaces the name the client may have
  // received above.
  if (!isCurrent && namePropertyId != 0 && client != nullptr && client->GetObjectA() != nullptr) {
    // The property belongs to the asker.
    std::unique_ptr<CQNPhysicalProperty> property(loaded->FindProperty(namePropertyId));
    if (property != nullptr) {
      CString text;
      property->GetValueString(text, 0);
      client->GetObjectA()->SetName(text.c_str());
    }
  }
  return true;
}

}  // namespace pm::repomodels
