// Permission profiles: comparison and transformation of their granted
// permissions, the permissions as properties, refresh, and their creation
// and deletion on the server.
#include "repository/repocore/perm_profile.h"

#include <cstring>
#include <string>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"

namespace {

// Compares permission profiles by what they grant, carries one over into another, and creates or
// deletes them on the server. CompareGrantedPermissions is the shared core: it looks in one
// direction only, so IsModified and TransformTo run it from both sides. ServerCreate and
// ServerDelete add records while a display script is being collected and call the server
// otherwise. On creation the permissions come last, after the create record or after the server
// has returned the new id.
constexpr UINT kIdsBadProfilePropertyType = 21409;
constexpr int kText = 0x2;
constexpr int kNumber = 0x1;
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

// The display script is static and shared by all objects, so while one is set, each profile's
// create and delete is described and not carried out.
bool Describing() { return CQNObject::m_pDisplayUpdateScript != nullptr; }

// The name of the row's permission when the profile's table grants it.
const char* GrantedName(HRTM table, HRTMROW row, int nameCol, int grantedCol) {
  // A null name, a null flag and a zero flag all count as not granted.
  if (row == 0 || rtm_is_null(nameCol, row) || rtm_is_null(grantedCol, row)) return nullptr;
  if (rtm_row_val(grantedCol, row).AsLong() == 0) return nullptr;
  (void)table;
  return rtm_row_val(nameCol, row).AsText();
}

}  // namespace

CQNPermProfile::CQNPermProfile(const char* name, CQNObject* context, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nPermProfileClass), name,
                    context != nullptr ? context : m_pCurrentRepository, id) {
  // Paired with DeleteObject in the destructor; both pass the same size and must stay in step.
  AddObject(this, sizeof(CQNPermProfile));
}

CQNPermProfile::~CQNPermProfile() {
  Close(0);
  DeleteObject(this, sizeof(CQNPermProfile));
}

// A null result means only that this profile grants nothing beyond the other, not that they are
// equal. If this one grants A and B and the other B and C, the result is A; C shows up only when
// the roles are swapped. With a null other, each granted permission counts as a difference.
const char* CQNPermProfile::CompareGrantedPermissions(CQNPermProfile* other,
                                                      CRtmIterator* iterator) {
  const HRTM table = GetPermissions();
  if (table == 0) return nullptr;
  const int nameCol = rtm_col_index(table, "PermissionTypeName");
  const int grantedCol = rtm_col_index(table, "Granted");
  if (nameCol < 0 || grantedCol < 0) return nullptr;
  CRtmIterator* it = iterator != nullptr ? iterator : rtm_iter_create(table);
  const char* found = nullptr;
  // A caller's iterator stays behind the row just reported, so the next call goes on from there
  // and repeated calls list all differences.
  for (HRTMROW row = rtm_iter_get(it); row != 0; row = rtm_iter_get(it)) {
    const char* name = GrantedName(table, row, nameCol, grantedCol);
    if (name == nullptr) continue;
    if (other == nullptr || other->GetPermission(name) == 0) {
      found = name;
      break;
    }
  }
  // Only an iterator made here is destroyed; one passed in remains the caller's.
  if (iterator == nullptr) rtm_iter_destroy(it);
  return found;
}

TVRCOMP CQNPermProfile::CompareIdentity(CQNObject* other) {
  const TVRCOMP base = CQNBaseObject::CompareIdentity(other);
  // A base verdict of different is final. Any other verdict gives way to the name comparison
  // below, where a null name equals an empty one.
  if (base == kTvrCompDifferent) return base;
  const char* mine = GetName();
  const char* theirs = other->GetName();
  return std::strcmp(mine != nullptr ? mine : "", theirs != nullptr ? theirs : "") == 0
             ? kTvrCompSame
             : kTvrCompDifferent;
}

int CQNPermProfile::IsModified(CQNObject* other) {
  auto* profile = dynamic_cast<CQNPermProfile*>(other);
  // Both directions are needed, since a permission granted only by the other is invisible from
  // this side. An object that is not a profile fails the cast and is left to the base class.
  if (profile != nullptr && (CompareGrantedPermissions(profile, nullptr) != nullptr ||
                             profile->CompareGrantedPermissions(this, nullptr) != nullptr))
    return 1;
  return CQNBaseObject::IsModified(other);
}

TVRRC CQNPermProfile::TransformTo(CQNObject* other, const char* propertyName,
                                  CQNUpdateScript* script) {
  auto* profile = dynamic_cast<CQNPermProfile*>(other);
  CQNClassFactory* factory = GetCurrentClassFactory();
  if (profile != nullptr) {
    // Revocations first: what only this profile grants. The names are
    // copied, as revoking changes the row the name lives in.
    if (GetPermissions() != 0) {
      // If this profile grants Read and Write and the other Write and Delete, Read is revoked here
      // and Delete granted below; Write is not touched.
      CRtmIterator* it = rtm_iter_create(GetPermissions());
      std::vector<std::string> revoked;
      for (const char* name = CompareGrantedPermissions(profile, it); name != nullptr;
           name = CompareGrantedPermissions(profile, it))
        revoked.emplace_back(name);
      rtm_iter_destroy(it);
      for (const std::string& name : revoked) {
        if (script != nullptr) {
          if (factory != nullptr)
            factory->CreateDoSetPermission(this, nullptr, name.c_str(), 0, script);
        } else {
          SetPermission(name.c_str(), 0);
        }
      }
    }
    // Then the grants: what only the other grants.
    if (profile->GetPermissions() != 0) {
      CRtmIterator* it = rtm_iter_create(profile->GetPermissions());
      std::vector<std::string> granted;
      // The roles are swapped here. Revocations already made cannot turn up again, as they concern
      // names the other does not grant.
      for (const char* name = profile->CompareGrantedPermissions(this, it); name != nullptr;
           name = profile->CompareGrantedPermissions(this, it))
        granted.emplace_back(name);
      rtm_iter_destroy(it);
      for (const std::string& name : granted) {
        if (script != nullptr) {
          if (factory != nullptr)
            factory->CreateDoSetPermission(this, other, name.c_str(), 1, script);
        } else {
          SetPermission(name.c_str(), 1);
        }
      }
    }
  }
  // Runs for objects that are not profiles too, and its code is the method's only result.
  return CQNBaseObject::TransformTo(other, propertyName, script);
}

TVRRC CQNPermProfile::SetProperty(const char* name, int type, WORD length, const void* value) {
  // Rejected before anything is set, so a value of the wrong type leaves the permissions as they
  // were.
  if (type != 1) {
    pm::repocore::ReportString(kIdsBadProfilePropertyType, kTvrBadDataType, kSeverityError,
                               name != nullptr ? name : "");
    return kTvrBadDataType;
  }
  // The property name serves directly as the permission name.
  SetPermission(name, static_cast<int>(pm::repocore::GetIntValue(type, length, value)));
  return 0;
}

TVRRC CQNPermProfile::GetProperty(const char*, int type, WORD length, void* buffer) {
  pm::repocore::PutIntValue(0, type, length, buffer);
  return 0;
}

// Window, callback and flags are ignored, so no progress is reported through the callback.
TVRRC CQNPermProfile::Refresh(HWND, QNUpdateCallbackProc, int) {
  if (CQNRepository* repository = GetCurrentRepository()) {
    repository->UnloadPermProfiles();
    repository->LoadPermProfiles();
  }
  Close(0);
  Open(2);
  return 0;
}

TVRRC CQNPermProfile::ServerCreate() {
  TVRRC rc = 0;
  if (Describing()) {
    if (CQNClassFactory* factory = GetCurrentClassFactory())
      pm::repocore::AddToScript(
          reinterpret_cast<CQNUpdate*>(factory->CreateDoCreate(this, nullptr)));
    // Follows the create record, so that the permissions are described after the profile they
    // belong to.
    rc = ServerSetPermissions();
  } else {
    BeginServerCreate();
    LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
    // The call takes writable pointers with explicit lengths, hence the local copies; a null name
    // is sent as empty text.
    std::string name = GetName() != nullptr ? GetName() : "";
    std::string description = m_strDescription;
    LONG parent = static_cast<LONG>(m_nParentProfileId);
    LONG id = 0;
    rc =
        ServerCall("qn_Profile_New", nullptr, 5, kNumber, static_cast<void*>(&session), 4, kText,
                   static_cast<void*>(name.data()), static_cast<int>(name.size()), kText,
                   static_cast<void*>(description.data()), static_cast<int>(description.size()),
                   kNumber, static_cast<void*>(&parent), 4, kOutNumber, static_cast<void*>(&id), 4);
    if (rc == 0) {
      // The server returns the id through the last parameter, and it must be stored before the
      // permissions are sent for this profile. If the call fails, id, version and open state stay
      // as they were; if only the permissions fail, the new id remains and their code is returned.
      SetId(static_cast<DWORD>(id));
      SetVersion(1);
      MarkOpen(2);
      rc = ServerSetPermissions();
    }
  }
  EndServerCreate();
  return rc;
}

TVRRC CQNPermProfile::ServerDelete() {
  if (Describing()) {
    if (CQNClassFactory* factory = GetCurrentClassFactory())
      pm::repocore::AddToScript(
          reinterpret_cast<CQNUpdate*>(factory->CreateDoDelete(this, nullptr)));
    // Success here means only that the deletion was described; the server has not been called.
    return 0;
  }
  LONG id = static_cast<LONG>(GetId());
  std::string name = GetName() != nullptr ? GetName() : "";
  return ServerCall("qn_Profile_Delete", nullptr, 2, kNumber, static_cast<void*>(&id), 4, kText,
                    static_cast<void*>(name.data()), static_cast<int>(name.size()));
}

TVRRC CQNPermProfile::ServerSetProperty(const char* propertyName) {
  return CQNBaseObject::ServerSetProperty(propertyName);
}
