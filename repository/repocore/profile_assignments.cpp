// Profile assignments: which profile each user has on an object, kept in
// the object's "ProfileAssignments" table, one row per user. A deleted
// assignment keeps its row with a null "UserId".
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_user.h"

namespace {

// Each side of an assignment is held twice, as an id and as a handle. Comparing two objects'
// tables goes by the ids, while finding and reading an assignment goes through the handles.
constexpr const char* kProfileId = "ProfileId";
constexpr const char* kUserId = "UserId";
constexpr const char* kProfileHandle = "ProfileHandle";
constexpr const char* kUserHandle = "UserHandle";

// A missing column, row 0 and a null cell all read as 0, so a caller that must tell null from a
// stored 0 has to ask IsNullCell as well.
LONG Cell(HRTM table, HRTMROW row, const char* column) {
  const int col = rtm_col_index(table, column);
  return col >= 0 && row != 0 && !rtm_is_null(col, row) ? rtm_row_val(col, row).AsLong() : 0;
}

// A missing column counts as null; the row is not checked here, so callers pass a real one.
bool IsNullCell(HRTM table, HRTMROW row, const char* column) {
  const int col = rtm_col_index(table, column);
  return col < 0 || rtm_is_null(col, row);
}

// Adds the column first when the table lacks it, so writers need not check the layout.
void SetCell(HRTM table, HRTMROW row, const char* column, LONG value) {
  int col = rtm_col_index(table, column);
  if (col < 0) {
    col = rtm_col_add(table, RTM_COL_LONG, column);
    rtm_col_init_null(table, col);
  }
  rtm_row_set(table, row, col, RtmValue::Number(value));
}

// The login id that, with the object id, says which user an object is.
LONG LoginOf(CQNObject* user) {
  // An object that is not a CQNUser gives -1, so two such objects are told apart by id alone.
  auto* u = dynamic_cast<CQNUser*>(user);
  return u != nullptr ? u->GetServerId() : -1;
}

// Gives 0 for a handle that resolves to no object.
DWORD IdOf(DWORD handle) {
  CQNObject* object = CQNObject::Deref(handle, 0xFFFF);
  return object != nullptr ? object->GetId() : 0;
}

}  // namespace

// The object takes over the table and deletes the one it held. Setting the same table again must
// not delete it, hence the second test; passing 0 drops the assignments.
void CQNObject::SetProfileAssignments(HRTM table) {
  if (m_hProfileAssignments != 0 && m_hProfileAssignments != table)
    rtm_delete(m_hProfileAssignments);
  m_hProfileAssignments = table;
}

// Builds a new empty table on each call and does not store it; the caller has to keep or delete
// it.
HRTM CQNObject::GetRtmProfileAssignments() {
  const HRTM table = rtm_create("ProfileAssignments", 0, 4);
  for (const char* name : {kProfileId, kUserId, kProfileHandle, kUserHandle}) {
    const int col = rtm_col_add(table, RTM_COL_LONG, name);
    rtm_col_init_null(table, col);
  }
  return table;
}

// Updates the user's existing row if there is one, otherwise row stays 0 and a new row is added.
// With profile handle 0 the row returned is the one just marked deleted, or 0 if the user had
// none.
HRTMROW CQNObject::SetProfileAssignment(DWORD userHandle, DWORD profileHandle) {
  HRTMROW row = 0;
  FindProfileAssignment(userHandle, &row);
  SetProfileAssignment(row, userHandle, profileHandle);
  return row;
}

void CQNObject::SetProfileAssignment(HRTMROW& row, DWORD userHandle, DWORD profileHandle) {
  SetProfileAssignment(m_hProfileAssignments, row, userHandle, profileHandle);
}

void CQNObject::SetProfileAssignment(HRTM& table, HRTMROW& row, DWORD userHandle,
                                     DWORD profileHandle) {
  // Profile handle 0 means "no profile": it removes an existing assignment and never creates a
  // table or a row.
  if (profileHandle == 0) {
    if (row != 0 && table != 0) DeleteProfileAssignment(table, row);
    return;
  }
  // Both are references, so a table or row created here reaches the caller; through the member
  // overload that sets m_hProfileAssignments itself.
  if (table == 0) table = GetRtmProfileAssignments();
  if (row == 0) row = rtm_row_add(table);
  SetCell(table, row, kProfileId, static_cast<LONG>(IdOf(profileHandle)));
  SetCell(table, row, kUserId, static_cast<LONG>(userHandle != 0 ? IdOf(userHandle) : 0));
  SetCell(table, row, kProfileHandle, static_cast<LONG>(profileHandle));
  SetCell(table, row, kUserHandle, static_cast<LONG>(userHandle));
}

// Matches by object id and login id, not by handle value, so different handles of the same user
// find the same row. The result is the row's position in the table, deleted rows included, or -1.
int CQNObject::FindProfileAssignment(DWORD userHandle, HRTMROW* row) {
  if (row != nullptr) *row = 0;
  const HRTM table = m_hProfileAssignments;
  if (table == 0 || userHandle == 0) return -1;
  CQNObject* user = Deref(userHandle, 0xFFFF);
  if (user == nullptr) return -1;
  const DWORD id = user->GetId();
  const LONG login = LoginOf(user);
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    HRTMROW r = 0;
    DWORD u = 0, p = 0;
    if (!GetProfileAssignment(static_cast<int>(i), r, u, p)) continue;
    CQNObject* other = Deref(u, 0xFFFF);
    if (other == nullptr || other->GetId() != id || LoginOf(other) != login) continue;
    if (row != nullptr) *row = r;
    return static_cast<int>(i);
  }
  return -1;
}

DWORD CQNObject::GetProfileAssignment(DWORD userHandle) {
  HRTMROW row = 0;
  FindProfileAssignment(userHandle, &row);
  DWORD user = 0, profile = 0;
  return GetProfileAssignment(row, user, profile) ? profile : 0;
}

// When it returns 0 the two handles are left untouched, so callers set them to 0 beforehand if
// they read them regardless.
int CQNObject::GetProfileAssignment(HRTMROW row, DWORD& userHandle, DWORD& profileHandle) {
  if (!ProfileAssignmentExists(row)) return 0;
  userHandle = static_cast<DWORD>(Cell(m_hProfileAssignments, row, kUserHandle));
  profileHandle = static_cast<DWORD>(Cell(m_hProfileAssignments, row, kProfileHandle));
  return 1;
}

// The index counts deleted rows too, so a 0 result means "skip this one", not "end of table"; loop
// up to GetProfileAssignmentCount.
int CQNObject::GetProfileAssignment(int index, HRTMROW& row, DWORD& userHandle,
                                    DWORD& profileHandle) {
  row = m_hProfileAssignments != 0 ? rtm_nth_row(m_hProfileAssignments, static_cast<DWORD>(index))
                                   : 0;
  return GetProfileAssignment(row, userHandle, profileHandle);
}

// A UserId of 0 that is not null still counts as an assignment; a null UserId or a zero UserHandle
// does not.
int CQNObject::ProfileAssignmentExists(HRTMROW row) {
  const HRTM table = m_hProfileAssignments;
  return table != 0 && row != 0 && !IsNullCell(table, row, kUserId) &&
         Cell(table, row, kUserHandle) != 0;
}

void CQNObject::DeleteProfileAssignment(HRTM table, HRTMROW row) {
  if (table == 0 || row == 0) return;
  // Writing through SetCell first guarantees that the UserId column exists before it is set to
  // null. The row stays, so the positions of other rows do not shift.
  SetCell(table, row, kUserId, 0);
  SetCell(table, row, kUserHandle, 0);
  rtm_set_null(table, row, rtm_col_index(table, kUserId));
}

void CQNObject::DeleteProfileAssignment(HRTMROW row) {
  DeleteProfileAssignment(m_hProfileAssignments, row);
}

int CQNObject::GetProfileAssignmentCount() {
  return m_hProfileAssignments != 0 ? static_cast<int>(rtm_get_nrows(m_hProfileAssignments)) : 0;
}

TVRCOMP CQNObject::CompareProfileAssignments(CQNObject* other) {
  const HRTM mine = m_hProfileAssignments;
  const HRTM theirs = other != nullptr ? other->GetProfileAssignments() : 0;
  // Two missing tables are the same; one missing table is a change, decided without looking at
  // rows.
  if (mine == 0 || theirs == 0) return mine == 0 && theirs == 0 ? kTvrCompSame : kTvrCompChanged;
  CRtmIterator* a = rtm_iter_create(mine);
  CRtmIterator* b = rtm_iter_create(theirs);
  // Sorting both sides by UserId makes row order irrelevant: user/profile ids 5/2, 7/3 against
  // 7/3, 5/2 compare as the same.
  rtm_iter_sort(a, rtm_col_index(mine, kUserId));
  rtm_iter_sort(b, rtm_col_index(theirs, kUserId));
  // Steps to the next row that is not deleted, or 0 at the end, so deleted rows never cause a
  // difference.
  auto next = [](CRtmIterator* it, HRTM table) {
    HRTMROW row = rtm_iter_get(it);
    while (row != 0 && IsNullCell(table, row, kUserId)) row = rtm_iter_get(it);
    return row;
  };
  TVRCOMP result = kTvrCompSame;
  HRTMROW x = next(a, mine);
  HRTMROW y = next(b, theirs);
  while (x != 0 && y != 0 && result == kTvrCompSame) {
    if (Cell(mine, x, kUserId) != Cell(theirs, y, kUserId) ||
        Cell(mine, x, kProfileId) != Cell(theirs, y, kProfileId)) {
      result = kTvrCompChanged;
    } else {
      x = next(a, mine);
      y = next(b, theirs);
    }
  }
  // Rows left on just one side mean an extra assignment there.
  if (result == kTvrCompSame && (x != 0) != (y != 0)) result = kTvrCompChanged;
  rtm_iter_destroy(a);
  rtm_iter_destroy(b);
  return result;
}

// No assignment counts as profile id 0, so two objects that both lack one for this user compare as
// the same.
TVRCOMP CQNObject::CompareProfileAssignment(CQNObject* other, DWORD userHandle) {
  const DWORD mine = IdOf(GetProfileAssignment(userHandle));
  const DWORD theirs = other != nullptr ? IdOf(other->GetProfileAssignment(userHandle)) : 0;
  return mine == theirs ? kTvrCompSame : kTvrCompChanged;
}

// Looks up profiles and users again in the given contexts and rewrites the handles; the stored ids
// stay as they are.
void CQNObject::ProfAssignmentUpdateHandles(CQNObject* profileContext, CQNObject* userContext) {
  const HRTM table = m_hProfileAssignments;
  if (table == 0) return;
  for (const char* name : {kProfileHandle, kUserHandle}) {
    if (rtm_col_index(table, name) < 0)
      rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, name));
  }
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    if (IsNullCell(table, row, kUserId)) continue;
    const DWORD profileId = static_cast<DWORD>(Cell(table, row, kProfileId));
    const DWORD userId = static_cast<DWORD>(Cell(table, row, kUserId));
    std::string profileName, userName;
    // An id of 0 cannot identify the object, so its name is taken through the old handle. This
    // must happen before the handles are overwritten below.
    if (profileId == 0) {
      if (CQNObject* p = Deref(static_cast<DWORD>(Cell(table, row, kProfileHandle)), 0xFFFF))
        profileName = p->GetName() != nullptr ? p->GetName() : "";
    }
    if (userId == 0) {
      if (CQNObject* u = Deref(static_cast<DWORD>(Cell(table, row, kUserHandle)), 0xFFFF))
        userName = u->GetName() != nullptr ? u->GetName() : "";
    }
    const DWORD profile =
        ObjectFromIdOrName("Permission Profile", profileId,
                           profileName.empty() ? nullptr : profileName.c_str(), profileContext);
    const DWORD user = ObjectFromIdOrName(
        "User", userId, userName.empty() ? nullptr : userName.c_str(), userContext);
    SetCell(table, row, kProfileHandle, static_cast<LONG>(profile));
    SetCell(table, row, kUserHandle, static_cast<LONG>(user));
    // If either side is not found, the row becomes a deleted one, which lookups and comparisons
    // then skip.
    if (profile == 0 || user == 0) rtm_set_null(table, row, rtm_col_index(table, kUserId));
  }
}
