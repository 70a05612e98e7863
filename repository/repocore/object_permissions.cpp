// The permission model of the object layer: each object's cached table of
// the connected user's permissions, where the permissions of an object come
// from, and the local decisions over them.
#include <cstring>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

using pm::repocore::ReportString;

namespace {

constexpr UINT kIdsNoPermissionObject = 21410;
constexpr UINT kIdsBadPermissionType = 21411;
constexpr DWORD kNumberBadPermissionType = 59;

// A missing table reads like a missing column, so callers need one test for a negative index
// before they look at rows.
int Col(HRTM table, const char* name) { return table != 0 ? OptionalColumn(table, name) : -1; }

// Reads a cell as a number and gives 0 for a missing column, a missing row or a null cell. A null
// Granted cell therefore denies, and an id of 0 cannot be told from an absent one.
LONG Num(HRTM table, const char* column, HRTMROW row) {
  const int c = Col(table, column);
  if (c < 0 || row == 0 || rtm_is_null(c, row)) return 0;
  return rtm_row_val(c, row).AsLong();
}

// An object counts as a target when its class stands in the TargetClassId column of the
// repository's permission types. Null is accepted, so the result of GetTwin can be passed in
// untested.
bool IsPermissionTarget(CQNObject* o) {
  CQNRepository* r = CQNObject::m_pCurrentRepository;
  return o != nullptr && r != nullptr &&
         r->GetPermissionTypeByTarget(static_cast<unsigned short>(o->GetClass())) != 0;
}

}  // namespace

// Builds a table without rows. Each column starts null, so a cell that is not set in a new row
// reads as 0 through Num, which for Granted means denied.
HRTM CQNObject::GetRtmPermissions() {
  const HRTM t = rtm_create("Permissions", 0, 8);
  for (const auto& [type, name] :
       {std::pair{RTM_COL_SHORT, "ActionId"}, std::pair{RTM_COL_SHORT, "ContextClassId"},
        std::pair{RTM_COL_SHORT, "TargetClassId"}, std::pair{RTM_COL_SHORT, "Granted"},
        std::pair{RTM_COL_STRING, "ActionName"}, std::pair{RTM_COL_STRING, "PermissionTypeName"},
        std::pair{RTM_COL_STRING, "ContextClassName"},
        std::pair{RTM_COL_STRING, "TargetClassName"}}) {
    rtm_col_init_null(t, rtm_col_add(t, type, name));
  }
  return t;
}

// Leaves the object in one of three states. With a profile it holds its own rows; without one it
// holds no table, so the decision passes to its context; after a failed count it holds an empty
// table that denies. The flags and the table belong together and are renewed together.
TVRRC CQNObject::LoadPermissions() {
  // The table read before is this object's own: it goes before the new read
  // (a save reads the stored unit's and its contexts' tables again each time).
  if (const HRTM held = GetPermissions(); held != 0) rtm_delete(held);
  // The handle is cleared at once because, without a profile, nothing below sets it again and it
  // would still name the deleted table.
  SetPermissions(0);
  CQNRepository* r = m_pCurrentRepository;
  SetIsPermissionClass(r != nullptr &&
                       r->IsPermissionContextClass(static_cast<unsigned short>(GetClass())));
  LONG count = 0;
  TVRRC rc =
      ServerExecuteIntegerQuery("Object Has Permissions", nullptr, &count, GetHandle(), r, nullptr);
  SetHasProfile(rc == 0 && count >= 1);
  if (rc != 0) {
    // A failed question must not let the decision climb to a context that
    // may grant more: an empty table denies everything here.
    SetPermissions(GetRtmPermissions());
    return rc;
  }
  if (HasProfile()) {
    HRTM table = 0;
    rc = ServerExecuteQuery("Object Get Permissions", nullptr, &table, static_cast<DWORD>(count),
                            GetHandle(), r, nullptr, nullptr, nullptr, 0);
    // A result without rows is dropped, so a set handle from this query means there is at least
    // one row to search. HasProfile stays set, which the repository's own load relies on.
    if (table != 0 && rtm_get_nrows(table) == 0) {
      rtm_delete(table);
      table = 0;
    }
    SetPermissions(table);
  }
  return rc;
}

TVRRC CQNRepository::LoadPermissions() {
  TVRRC rc = CQNObject::LoadPermissions();
  if (rc != 0) return rc;
  // The defaults are asked for when the repository has no profile. A profile that yields no rows
  // does not fall back to them; it gets the empty table below and so denies.
  if (GetPermissions() == 0 && !HasProfile()) {
    HRTM table = 0;
    rc = ServerExecuteQuery("Repository Get Default Permissions", nullptr, &table, 5, 0, this,
                            nullptr, nullptr, nullptr, 0);
    SetPermissions(table);
  }
  // Also covers a default query that brought back no table: an empty one makes GetPermission
  // answer 0 for whatever is asked.
  if (GetPermissions() == 0) SetPermissions(GetRtmPermissions());
  return rc;
}

// Walks from the object up its contexts to the nearest one whose class can be the target of a
// permission. Whether twins are looked at depends on the starting object alone, and at each level
// the object itself goes before its twin.
CQNObject* CQNObject::GetPermissionContext() {
  const bool physical = IsPhysical() != 0;
  for (CQNObject* o = this; o != nullptr; o = o->GetContext()) {
    if (IsPermissionTarget(o)) return o;
    if (physical && IsPermissionTarget(o->GetTwin())) return o->GetTwin();
  }
  return nullptr;
}

// Looks for a class instead of a permission target. A classId of 0 stands for the object's own
// class, in which case the first step already returns the object itself.
CQNObject* CQNObject::GetPermissionContext(unsigned short classId) {
  const SHORT wanted = classId != 0 ? static_cast<SHORT>(classId) : GetClass();
  const bool physical = IsPhysical() != 0;
  for (CQNObject* o = this; o != nullptr; o = o->GetContext()) {
    if (o->GetClass() == wanted) return o;
    CQNObject* twin = physical ? o->GetTwin() : nullptr;
    if (twin != nullptr && twin->GetClass() == wanted) return twin;
  }
  return nullptr;
}

// First finds which object the permission is about, then lets the overload with a target find
// whose table decides. An object with a negative class is allowed without looking at a table.
int CQNObject::HasPermission(unsigned short action, CQNUpdate* update) {
  if (GetClass() < 0) return 1;
  CQNObject* context = GetPermissionContext();
  if (context == nullptr) {
    ReportString(kIdsNoPermissionObject, 0, kSeverityError, GetClassName(), GetName());
    return 0;
  }
  if (context == this || context == GetTwin()) {
    // Creation is decided from the container upwards, so a table held by the new object itself has
    // no say. Without a container the answer is no.
    if (action == CQNRepository::m_nDoCreate) {
      CQNObject* container = GetContext();
      return container != nullptr ? container->HasPermission(context, action, update) : 0;
    }
    return HasPermission(context, action, update);
  }
  // When permissions are kept for an object further up, whatever is done to this one counts as
  // changing a property of that object. The call goes one level deep, since the context found is
  // itself a permission target and finds itself.
  return context->HasPermission(CQNRepository::m_nDoSetProperty, update);
}

// The nearest object with permissions, counting twins of physical objects, gives the final answer.
// Its refusal is not overruled by a context higher up, even when that context would grant the
// action.
int CQNObject::HasPermission(CQNObject* target, unsigned short action, CQNUpdate* update) {
  if (target == nullptr) return 0;
  for (CQNObject* o = this; o != nullptr; o = o->GetContext()) {
    if (o->HasPermissions()) {
      return o->GetPermission(static_cast<unsigned short>(target->GetPermissionClass()), action);
    }
    CQNObject* twin = o->IsPhysical() ? o->GetTwin() : nullptr;
    if (twin != nullptr && twin->HasPermissions()) {
      return twin->GetPermission(static_cast<unsigned short>(target->GetClass()), action);
    }
  }
  (void)update;
  return 0;
}

int CQNObject::GetPermission(unsigned short targetClass, unsigned short action) {
  const HRTM t = GetPermissions();
  if (t == 0) return 0;
  CQNRepository* r = m_pCurrentRepository;
  const DWORD rows = rtm_get_nrows(t);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(t, i);
    if (static_cast<unsigned short>(Num(t, "TargetClassId", row)) != targetClass) continue;
    const auto rowAction = static_cast<unsigned short>(Num(t, "ActionId", row));
    const bool matches =
        rowAction == action || (r != nullptr && r->IsMetaAction(rowAction, action) != 0);
    // The first row that fits decides, whether it names the action or a meta action covering it,
    // so row order matters. If a covering row with Granted 0 stands before an exact row with
    // Granted 1, the result is 0.
    if (matches) return Num(t, "Granted", row) != 0 ? 1 : 0;
  }
  return 0;
}

// Sets granted to 0 when no row is found, so the caller need not prepare it. The returned row
// tells a missing permission from one that is refused.
HRTMROW CQNObject::FindPermission(const char* permissionTypeName, int* granted) {
  const HRTM t = GetPermissions();
  const int c = Col(t, "PermissionTypeName");
  const HRTMROW row = c >= 0 && permissionTypeName != nullptr
                          ? rtm_find_row(t, c, RtmValue::Text(permissionTypeName))
                          : 0;
  if (granted != nullptr) *granted = row != 0 ? static_cast<int>(Num(t, "Granted", row)) : 0;
  return row;
}

int CQNObject::GetPermission(const char* permissionTypeName) {
  int granted = 0;
  FindPermission(permissionTypeName, &granted);
  return granted;
}

// Changes the cached table and sends nothing to the server. A permission not yet listed gets a new
// row built from the repository's permission type of the same name; an unknown name is reported
// and changes nothing.
void CQNObject::SetPermission(const char* permissionTypeName, int granted) {
  HRTMROW row = FindPermission(permissionTypeName, nullptr);
  if (row == 0) {
    CQNRepository* r = m_pCurrentRepository;
    const HRTM types = r != nullptr ? r->GetPermissionTypes() : 0;
    const int nameCol = Col(types, "PermissionTypeName");
    const HRTMROW type = nameCol >= 0 && permissionTypeName != nullptr
                             ? rtm_find_row(types, nameCol, RtmValue::Text(permissionTypeName))
                             : 0;
    if (type == 0) {
      ReportString(kIdsBadPermissionType, kNumberBadPermissionType, kSeverityError,
                   permissionTypeName != nullptr ? permissionTypeName : "");
      return;
    }
    // The table is made after the type has been found, so a wrong name does not leave an empty
    // table on an object that had none.
    if (GetPermissions() == 0) SetPermissions(GetRtmPermissions());
    const HRTM t = GetPermissions();
    row = rtm_row_add(t);
    // Numbers and texts are copied in separate loops because each needs its own kind of RtmValue.
    // Null cells of the type are passed over and stay null in the new row.
    for (const char* column : {"ActionId", "ContextClassId", "TargetClassId"}) {
      const int from = Col(types, column);
      if (from >= 0 && !rtm_is_null(from, type)) {
        rtm_row_set(t, row, Col(t, column), RtmValue::Number(rtm_row_val(from, type).AsLong()));
      }
    }
    for (const char* column :
         {"ActionName", "PermissionTypeName", "ContextClassName", "TargetClassName"}) {
      const int from = Col(types, column);
      if (from >= 0 && !rtm_is_null(from, type)) {
        rtm_row_set(t, row, Col(t, column), RtmValue::Text(rtm_row_val(from, type).AsText()));
      }
    }
  }
  // Read again here because the branch above may just have created the table.
  const HRTM t = GetPermissions();
  rtm_row_set(t, row, Col(t, "Granted"), RtmValue::Number(granted));
}

// Makes a table of its own instead of sharing the handle, since each object deletes the table it
// holds when it loads again.
void CQNObject::CopyPermissions(CQNObject* source) {
  if (source == nullptr) return;
  const HRTM from = source->GetPermissions();
  if (from != 0) {
    const HRTM copy = rtm_create(rtm_name(from), 0, rtm_get_ncols(from));
    for (int c = 0; c < rtm_get_ncols(from); ++c) {
      rtm_col_add(copy, rtm_col_type(from, c), rtm_col_name(from, c));
    }
    rtm_append(copy, from);
    // The old table goes after the copy is filled, so copying an object onto itself still reads
    // valid rows.
    if (const HRTM held = GetPermissions(); held != 0) rtm_delete(held);
    SetPermissions(copy);
  }
  SetHasProfile(source->HasProfile());
  SetIsPermissionClass(source->IsPermissionClass());
}

HRTMROW CQNRepository::GetPermissionTypeByTarget(unsigned short classId) {
  const int c = Col(m_hPermissionTypes, "TargetClassId");
  return c >= 0 ? rtm_find_row(m_hPermissionTypes, c, RtmValue::Number(classId)) : 0;
}

int CQNRepository::IsPermissionContextClass(unsigned short classId) {
  const int c = Col(m_hPermissionTypes, "ContextClassId");
  return c >= 0 && rtm_find_row(m_hPermissionTypes, c, RtmValue::Number(classId)) != 0;
}

// Both columns must match in the same row, hence the scan instead of a search by one column.
HRTMROW CQNRepository::FindPermissionType(unsigned short targetClass, unsigned short action) {
  const HRTM t = m_hPermissionTypes;
  for (DWORD i = 0; t != 0 && i < rtm_get_nrows(t); ++i) {
    const HRTMROW row = rtm_nth_row(t, i);
    if (Num(t, "TargetClassId", row) == targetClass && Num(t, "ActionId", row) == action) {
      return row;
    }
  }
  return 0;
}

// An action covers itself even when no meta actions are loaded. Pairs are not chained: if A covers
// B and B covers C, A covers C only when the table has that pair too.
int CQNRepository::IsMetaAction(unsigned short metaAction, unsigned short action) {
  if (metaAction == action) return 1;
  const HRTM t = m_hMetaActions;
  for (DWORD i = 0; t != 0 && i < rtm_get_nrows(t); ++i) {
    const HRTMROW row = rtm_nth_row(t, i);
    if (Num(t, "MetaActionId", row) == metaAction && Num(t, "ActionId", row) == action) return 1;
  }
  return 0;
}

// Gives null when the tables lack a column, the id is unknown or the name is null, so callers must
// test the result.
const char* CQNRepository::GetActionName(unsigned short actionId) {
  const int id = Col(m_hActions, "ActionId");
  const int name = Col(m_hActions, "ActionName");
  if (id < 0 || name < 0) return nullptr;
  const HRTMROW row = rtm_find_row(m_hActions, id, RtmValue::Number(actionId));
  return row != 0 && !rtm_is_null(name, row) ? rtm_row_val(name, row).AsText() : nullptr;
}
