/*
 * Fills, empties, indexes and copies lists whose members hang on one context chain starting at
 * m_pMembers. Opening a list chooses a listing by its kind, which reads names and ids from the
 * server's tables and has the current repository or the class factory create the members.
 * Separately, a table read by a caller can be turned into an object tree by a recursive walk. The
 * position and size remembered for indexed access are valid only while the chain is unchanged, so
 * code that alters the chain must give them up.
 */
#include "repository/repocore/object_list.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_repository.h"

namespace {

// The number in a cell, 0 for a null cell or a missing column.
LONG NumberAt(int col, HRTMROW row) {
  if (col < 0 || rtm_is_null(col, row)) return 0;
  return rtm_row_val(col, row).AsLong();
}

// Gives an empty string, not null, for a missing column, a column that is not text, a null cell or
// a null text, so the result can go straight into a call that expects a name. The column is tested
// first because the other tests need a valid one.
const char* TextAt(HRTM table, int col, HRTMROW row) {
  if (col < 0 || rtm_col_type(table, col) != RTM_COL_STRING || rtm_is_null(col, row)) return "";
  const char* text = rtm_row_val(col, row).AsText();
  return text != nullptr ? text : "";
}

}  // namespace

CQNList::CQNList(const char* kind, CQNObject* parent)
    : CQNBaseObject(static_cast<unsigned short>(kListClass), nullptr, parent, 0),
      m_strKind(kind != nullptr ? kind : "") {
  AddObject(this, sizeof(CQNList));
}

CQNList::CQNList(const char* kind, const char* name, CQNObject* parent)
    : CQNBaseObject(static_cast<unsigned short>(kListClass), name, parent, 0),
      m_strKind(kind != nullptr ? kind : "") {
  AddObject(this, sizeof(CQNList));
}

// Counterpart of the AddObject call in both constructors, with the same pointer and size. A
// further constructor needs that call too.
CQNList::~CQNList() { DeleteObject(this, sizeof(CQNList)); }

// The class is ignored, so a chain search that names a class, as in FindObject, sees members of
// every class here. Even a caller that only reads makes the next GetSize count again and the next
// GetAt start from the first member.
CQNObject** CQNList::GetContextChainAnchor(SHORT) {
  ForgetPosition();
  return &m_pMembers;
}

CQNIterator* CQNList::GetIterator(unsigned short order, long depth) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateListIterator(this, order, depth) : nullptr;
}

int CQNList::GetSize() {
  // Negative means not counted yet. The count is kept until ForgetPosition, so a chain change that
  // passes by GetContextChainAnchor and SetEmpty would leave it out of date.
  if (m_nSize < 0) {
    int n = 0;
    for (CQNObject* o = m_pMembers; o != nullptr; o = o->GetNextInContext()) ++n;
    m_nSize = n;
  }
  return m_nSize;
}

CQNObject* CQNList::GetAt(int index) {
  if (index < 0) return nullptr;
  CQNObject* o = m_pMembers;
  int at = 0;
  // Start from the member reached last when it lies before the index.
  if (m_pAtMember != nullptr && m_nAtIndex <= index) {
    o = m_pAtMember;
    at = m_nAtIndex;
  }
  // After GetAt(5), GetAt(7) takes two steps from the remembered member, while GetAt(3) starts
  // again at the first member and takes three.
  for (; o != nullptr && at < index; ++at) o = o->GetNextInContext();
  // An index past the end leaves the remembered position as it was, still naming a real member.
  if (o == nullptr) return nullptr;
  m_pAtMember = o;
  m_nAtIndex = index;
  return o;
}

// --- Open, close, empty ---

TVRRC CQNList::Open(WORD flags) {
  TVRRC rc = 0;
  if (m_strKind == "Quillon") {
    rc = ListRepositories(flags);
  } else if (m_strKind == "User") {
    const char* name = GetName();
    rc = ListUsers(name != nullptr && std::strcmp(name, "Users") == 0 ? 1 : 0);
  } else if (m_strKind == "Permission Profile") {
    rc = ListPermProfiles();
  }
  // When a listing fails, the list is not marked open, but members made before the failure stay on
  // the chain until SetEmpty or Close.
  if (rc == 0) MarkOpen(flags);
  return rc;
}

TVRRC CQNList::Close(WORD) {
  SetEmpty();
  MarkClosed();
  return 0;
}

void CQNList::SetEmpty() {
  // The pointers are gathered first, so that closing a member cannot disturb the walk along the
  // links.
  std::vector<CQNObject*> members;
  for (CQNObject* o = m_pMembers; o != nullptr; o = o->GetNextInContext()) members.push_back(o);
  // A member marked open holds a use for it even where its IsOpen answers
  // something else (a repository object asks the server for its session):
  // it is closed too, or it would outlive the list with its connection.
  for (CQNObject* member : members) {
    if (member->IsOpen() || (member->GetObjectFlags() & kQNFlagOpen) != 0) member->Close(0);
  }
  // Taking a member off the chain may end it; the chain is read afresh.
  while (m_pMembers != nullptr) {
    CQNObject* first = m_pMembers;
    first->DropFromContextChain();
    // Without this test the loop would never end on such a member. Those behind it then stay on
    // the chain as well.
    if (m_pMembers == first) break;  // a member that does not leave
  }
  // The remembered member may have ended above, so its pointer must not survive into the next
  // GetAt.
  ForgetPosition();
}

CQNRepository* CQNList::CreateRepository(const char* name) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateRepository(name, this) : nullptr;
}

// --- Listings ---

TVRRC CQNList::ListRepositories(WORD) {
  CQNMasterInfo* info = ServerGetMasterInfo(nullptr);
  if (info == nullptr) return kTvrNoRepositoryDatabase;
  // The names are read after the refresh. At most one repository is created: the previous name is
  // used only when the current one is empty.
  info->Refresh();
  const std::string& first = info->GetRepositoryName();
  const std::string& second = info->GetPreviousRepositoryName();
  if (!first.empty()) {
    CreateRepository(first.c_str());
  } else if (!second.empty()) {
    CreateRepository(second.c_str());
  } else {
    return kTvrNoRepositoryDatabase;
  }
  return 0;
}

TVRRC CQNList::ListUsers(int all) {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return kTvrNoCurrentRepository;
  TVRRC rc = repository->LoadUsers(all);
  if (rc != 0) return rc;
  // The table stays with the repository and is not freed here. No table means an empty list and
  // success.
  const HRTM users = repository->GetUsers();
  if (users == 0) return 0;
  const int idCol = rtm_col_index(users, "UserId");
  const int nameCol = rtm_col_index(users, "ObjectName");
  const DWORD rows = rtm_get_nrows(users);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(users, i);
    CQNObject* user = nullptr;
    rc = repository->Allocate(static_cast<unsigned short>(CQNRepository::m_nUserClass), 0,
                              TextAt(users, nameCol, row), this,
                              static_cast<DWORD>(NumberAt(idCol, row)), nullptr, 0, user, nullptr);
    if (rc != 0) return rc;
    if (user == nullptr) return kTvrFailure;
    // The first user that fails to open stops the listing; those added before it remain in the
    // list.
    rc = user->ServerOpen(2);
    if (rc != 0) return rc;
  }
  return 0;
}

// Works in two passes: the first creates and opens a member for each profile row, the second walks
// the members to set their permission class flag and load their permissions.
TVRRC CQNList::ListPermProfiles() {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return kTvrNoCurrentRepository;
  TVRRC rc = repository->LoadPermProfiles();
  if (rc != 0) return rc;
  if (const HRTM profiles = repository->GetPermProfiles()) {
    const int idCol = rtm_col_index(profiles, "ProfileId");
    const int nameCol = rtm_col_index(profiles, "ProfileName");
    const DWORD rows = rtm_get_nrows(profiles);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(profiles, i);
      CQNObject* profile = nullptr;
      rc = repository->Allocate(static_cast<unsigned short>(CQNRepository::m_nPermProfileClass), 0,
                                TextAt(profiles, nameCol, row), this,
                                static_cast<DWORD>(NumberAt(idCol, row)), nullptr, 0, profile,
                                nullptr);
      if (rc != 0) return rc;
      if (profile == nullptr) return kTvrFailure;
      rc = profile->Open(2);
      if (rc != 0) return rc;
    }
  }
  CQNIterator* it = GetIterator(0, -1);
  // Without a class factory there is no iterator: the profiles stay listed, but their permissions
  // are not loaded, and rc is still 0 here.
  if (it == nullptr) return rc;
  for (CQNObject* member = it->GetFirst(0); member != nullptr; member = it->GetNext()) {
    // The flag is set or cleared for each member, so a value from an earlier listing does not
    // linger. The other flags are kept.
    WORD flags = member->GetObjectFlags();
    if (repository->IsPermissionContextClass(static_cast<unsigned short>(member->GetClass())) !=
        0) {
      flags |= kQNFlagPermissionClass;
    } else {
      flags = static_cast<WORD>(flags & ~kQNFlagPermissionClass);
    }
    member->SetObjectFlags(flags);
    HRTM permissions = 0;
    rc = ServerExecuteQuery("Server Get Profile Permissions", nullptr, &permissions, 2,
                            member->GetHandle(), repository, nullptr, nullptr, nullptr, 0);
    // Leaves the loop instead of returning, so that the iterator is deleted below.
    if (rc != 0) break;
    // The member's former table is freed before it is replaced, unless the query handed back the
    // same handle, which would then be freed while in use.
    if (HRTM old = member->GetPermissions(); old != 0 && old != permissions) rtm_delete(old);
    member->SetPermissions(permissions);
  }
  delete it;
  return rc;
}

// --- Copies ---

TVRRC CQNList::CopyTo(CQNObject* target, DWORD flags) {
  // Copies are made from this snapshot. When the target is this list itself, as in appending a
  // list to itself, the chain may grow meanwhile, and the new members are not copied again.
  std::vector<CQNObject*> members;
  for (CQNObject* o = m_pMembers; o != nullptr; o = o->GetNextInContext()) members.push_back(o);
  auto copy = [&](CQNObject* member) { return member->Copy(target, 0) != nullptr; };
  if ((flags & 0x1) != 0) {
    for (CQNObject* member : members)
      if (!copy(member)) return kTvrMemberCopyFailed;
    return 0;
  }
  // The set sorts the orders and drops repeats. Members A, B, C and D with create orders 3, 1, 3
  // and 2 are copied as B, D, A, C; members of equal order keep their chain order.
  std::set<int> orders;
  for (CQNObject* member : members) orders.insert(member->GetCreateOrder());
  for (int order : orders) {
    for (CQNObject* member : members) {
      if (member->GetCreateOrder() != order) continue;
      if (!copy(member)) return kTvrMemberCopyFailed;
    }
  }
  return 0;
}

CQNObject* CQNList::Copy(CQNObject* target, DWORD flags) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  if (factory == nullptr || m_strKind.empty()) return nullptr;
  CQNList* copy = factory->CreateList(m_strKind.c_str(), GetName(), target);
  if (copy == nullptr) return nullptr;
  if (CopyTo(copy, flags) != 0) {
    // The half-made list goes (with the chain's use, or its own).
    copy->SetEmpty();
    if (copy->GetContext() != nullptr) {
      copy->DropFromContextChain();
    } else {
      copy->Drop();
    }
    return nullptr;
  }
  return copy;
}

TVRRC CQNList::Append(CQNList* other) {
  if (other == nullptr) return kTvrFailure;
  // CopyTo tests only bit 0x1 of the 3, so the members go over in chain order. Unlike Copy, a
  // failure leaves the members already copied in this list.
  return other->CopyTo(this, 3);
}

// --- The object tree ---

TVRRC CQNList::ListObjects(HRTM table, int withAssignments) {
  // Emptying first lets the same list be built repeatedly without keeping the former tree.
  SetEmpty();
  TVRRC rc = BuildObjectList(table);
  if (rc == 0 && withAssignments != 0) {
    for (CQNObject* o = m_pMembers; o != nullptr && rc == 0; o = o->GetNextInContext())
      rc = o->RetrieveProfileAssignments();
  }
  return rc;
}

TVRRC CQNList::BuildObjectList(HRTM table) {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return kTvrNoCurrentRepository;
  CQNObject* root = nullptr;
  TVRRC rc = repository->Allocate(static_cast<unsigned short>(repository->GetClass()), 0,
                                  repository->GetName(), this, 0, nullptr, 0, root, nullptr);
  if (rc != 0) return rc;
  if (root == nullptr) return kTvrFailure;
  root->MarkOpen(0);
  rc = root->LoadPermissions();
  // Without a table the tree is just the repository object, and that counts as success.
  if (rc != 0 || table == 0) return rc;
  Walk walk;
  walk.table = table;
  walk.rows = rtm_get_nrows(table);
  walk.classCol = rtm_col_index(table, "ClassId");
  walk.objectCol = rtm_col_index(table, "ObjectId");
  walk.containerCol = rtm_col_index(table, "ContainerId");
  walk.nameCol = rtm_col_index(table, "ObjectName");
  walk.accessCol = rtm_col_index(table, "AccessMode");
  return AddObjectChildren(walk, root);
}

// Each call scans the whole table for rows attached to the parent and fills each one found before
// going on. With repository 1 and rows 10 in 1 and 20 in 10, the first scan places 10, the nested
// scan places 20 below it, and the first scan then passes over the second row.
TVRRC CQNList::AddObjectChildren(Walk& walk, CQNObject* parent) {
  CQNRepository* repository = GetCurrentRepository();
  ++walk.depth;
  // Holds the ids from the repository down to the parent. With rows 10 in 1, 20 in 10 and 10 in
  // 20, the last row is skipped below 20; without the path the recursion would not end.
  walk.path.push_back(parent->GetId());
  TVRRC rc = 0;
  for (DWORD i = 0; i < walk.rows && rc == 0; ++i) {
    const HRTMROW row = rtm_nth_row(walk.table, i);
    const LONG classId = NumberAt(walk.classCol, row);
    const DWORD objectId = static_cast<DWORD>(NumberAt(walk.objectCol, row));
    const DWORD containerId = static_cast<DWORD>(NumberAt(walk.containerCol, row));
    const WORD access = static_cast<WORD>(NumberAt(walk.accessCol, row));
    // A library row takes over the attach id of the row before it, unless that is 0; other rows
    // use their own container. A library in container 5 that follows a row in container 1 is
    // attached to 1, so the order of the table's rows matters.
    if (!(classId == CQNRepository::m_nLibraryClass && walk.attachId != 0))
      walk.attachId = containerId;
    if (walk.attachId != parent->GetId()) continue;
    // An object already being filled is not placed below itself again.
    if (std::find(walk.path.begin(), walk.path.end(), objectId) != walk.path.end()) continue;
    CQNObject* object = nullptr;
    rc = repository != nullptr ? repository->Allocate(objectId, this, object, nullptr)
                               : kTvrNoCurrentRepository;
    if (rc != 0) break;
    if (object == nullptr) {
      rc = kTvrFailure;
      break;
    }
    object->MarkOpen(0);
    rc = object->LoadPermissions();
    if (rc != 0) break;
    if (object->GetClass() == CQNRepository::m_nLibraryClass) walk.library = object;
    object->SetAccessMode(access);
    // The depth is 1 for objects directly below the repository, 2 for their children, and so on.
    object->SetWord(static_cast<DWORD>(walk.depth));
    object->SetParent(walk.attachId, walk.relationId);
    // The children's rows set the attach id too: the rows after this one
    // go on from this row's, as they would without children (a later
    // library row would otherwise take the last descendant's container).
    const DWORD attachId = walk.attachId;
    rc = AddObjectChildren(walk, object);
    walk.attachId = attachId;
  }
  // Errors break out of the loop and do not return from it, so the path and depth are restored on
  // every way out.
  walk.path.pop_back();
  --walk.depth;
  return rc;
}
