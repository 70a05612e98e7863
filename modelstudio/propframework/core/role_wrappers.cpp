/*
 * Edits the role dictionary of a model: its roles, role groups and resources, and the associations
 * that tie them together by list position. A shared row template holds the selected item and its
 * position; SetObjectId or CreateObject must select a row before names, definitions or deletion
 * work. Deleting a row also removes the associations that name its position. Two store functions
 * bring the association list in line with an edited selection, changing only what differs. Two
 * lookup structures, one global and one per object, are snapshots of that list and do not follow
 * later changes.
 */
#include "modelstudio/propframework/core/role_wrappers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Our own question for a resource, asked as those of roles and role groups
// are (the string table's entry for this place is a refusal text).

std::string Text(const char* text) { return text ? text : ""; }

// A missing model and a model without a dictionary both give null, so callers need a single test.
CRDRoleDictionary* DictionaryOf(const sModel* m) { return m ? m->role_dict : nullptr; }

// Removes every association for which `match` holds, by ascending or
// descending position; false at the first removal the list refuses.
template <class Match>
bool RemoveAssociations(CRDAssociationList& list, bool descending, Match match) {
  // The bound is read once, before the first removal, and each position is checked again when
  // reached. With 4 positions the descending walk visits 3, 2, 1, 0. When a removal is refused,
  // the earlier ones stay done.
  const long count = list.GetCount();
  for (long k = 0; k < count; ++k) {
    const long i = descending ? count - 1 - k : k;
    if (!list.IsValidIndex(i) || !match(*list.GetItemAt(i))) continue;
    if (!list.RemoveItem(i)) return false;
  }
  return true;
}

// Counts valid positions only, so the result can be lower than the list's own count.
template <class Match>
long CountAssociations(const CRDAssociationList& list, Match match) {
  long n = 0;
  for (long i = 0; i < list.GetCount(); ++i)
    if (list.IsValidIndex(i) && match(*list.GetItemAt(i))) ++n;
  return n;
}

}  // namespace

namespace pm::propframework {

// ---- RoleDictionaryRow -----------------------------------------------------

template <class Item, class List, class Context>
RoleDictionaryRow<Item, List, Context>::RoleDictionaryRow(sModel* model, ListOf listOf,
                                                          AssocId assocId,
                                                          pm::uiresources::StringId deleteQuestion)
    : XVBaseWrapper(model, nullptr, Text(LoadMsgStr(kStrName2))),
      m_assocId(assocId),
      m_nDeleteQuestion(deleteQuestion) {
  // The member pointer picks which of the dictionary's lists this row works on, which lets one
  // constructor serve roles, role groups and resources.
  if (CRDRoleDictionary* dict = DictionaryOf(model)) m_pList = (dict->*listOf)();
}

template <class Item, class List, class Context>
CRDRoleDictionary* RoleDictionaryRow<Item, List, Context>::Dictionary() const {
  return DictionaryOf(m_pBaseModel);
}

template <class Item, class List, class Context>
int RoleDictionaryRow<Item, List, Context>::GetObjectId() {
  return m_pList && m_pList->GetNumItems() > 0 ? m_nIndex : -1;
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::SetObjectId(int index) {
  // All checks come before the assignments, so a refused index leaves the wrapper on its former
  // row.
  if (!m_pBaseModel || !m_pList || !m_pList->IsValidIndex(index)) return FALSE;
  m_pItem = m_pList->GetItemAt(index);
  m_nIndex = index;
  return TRUE;
}

template <class Item, class List, class Context>
void RoleDictionaryRow<Item, List, Context>::GetName(std::string& name) {
  name.clear();
  if (m_pItem) m_pItem->GetName(name);
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::SetName(std::string name) {
  if (!m_pItem) return FALSE;
  m_pItem->SetName(name);
  return TRUE;
}

template <class Item, class List, class Context>
void RoleDictionaryRow<Item, List, Context>::GetDefinition(std::string& text) {
  text.clear();
  if (m_pItem) m_pItem->GetDescription(text);
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::SetDefinition(std::string text) {
  if (!m_pItem) return FALSE;
  m_pItem->SetDescription(text);
  return TRUE;
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::CreateObject() {
  if (!m_pBaseModel || !m_pList) return FALSE;
  // The list hands back the new item's position through id. Selecting it at once makes a following
  // SetName or SetDefinition act on the new row.
  long id = -1;
  if (!m_pList->AddItem(Context(), id)) return FALSE;
  return SetObjectId(static_cast<int>(id));
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::CanDelete() {
  // An item marked as in use cannot be deleted, and neither can a row that was never selected.
  return m_pItem && !m_pItem->GetInUse() ? TRUE : FALSE;
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::ConfirmDelete(BOOL ask) {
  if (!m_pList || m_nIndex < 0) return FALSE;
  // The order of the tests matters: with ask 0 the answer is 1 before the in-use test, while
  // during a purge the in-use test still applies and only the question is skipped.
  if (!ask) return TRUE;
  if (!CanDelete()) return FALSE;
  if (g_helpid == kHelpPurge) return TRUE;
  return AfxMessageBox(LoadMsgStr(m_nDeleteQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE
                                                                                           : FALSE;
}

template <class Item, class List, class Context>
BOOL RoleDictionaryRow<Item, List, Context>::DeleteObject() {
  // Read before the removal, because GetObjectId answers -1 once the list is empty. Matching on -1
  // further down would hit every association that has no resource.
  const int index = GetObjectId();
  if (!m_pList || !m_pBaseModel || index < 0) return FALSE;
  // The position may have gone since the wrapper was put on it.
  if (!m_pList->IsValidIndex(index) || !m_pList->RemoveItem(index)) return FALSE;
  // The item has left the list, so the pointer must not be used again. Until another row is
  // selected, getters answer empty and setters 0.
  m_pItem = nullptr;
  CRDRoleDictionary* dict = Dictionary();
  if (CRDAssociationList* assocs = dict ? dict->GetAssociationList() : nullptr) {
    // The accessor given at construction decides which id is compared: for a resource row at
    // position 3, the associations whose resource is 3 go, whatever their role and group.
    const AssocId id = m_assocId;
    RemoveAssociations(*assocs, false, [&](const CRDAssociation& a) { return (a.*id)() == index; });
  }
  return TRUE;
}

template <class Item, class List, class Context>
int RoleDictionaryRow<Item, List, Context>::GetObjectCount() {
  // Answers 0 until a row has been selected, even when the list has items.
  return m_nIndex == -1 || !m_pList ? 0 : static_cast<int>(m_pList->GetNumItems());
}

// The template's members are defined in this source file, so these instantiations are what other
// sources link against. A further kind of row needs its own line here.
template class RoleDictionaryRow<CRDRole, CRDRoleList, CRDRoleContext>;
template class RoleDictionaryRow<CRDRoleType, CRDRoleTypeList, CRDRoleTypeContext>;
template class RoleDictionaryRow<CRDResource, CRDResourceList, CRDResourceContext>;

// ---- The association stores ------------------------------------------------

long StoreRoleTypes(CRDAssociationList& list, long role, const std::vector<int>& groups) {
  // Counts every association of the role, including those that name a resource.
  const long existing =
      CountAssociations(list, [&](const CRDAssociation& a) { return a.GetRoleID() == role; });
  if (existing == 0 && groups.empty()) return TRUE;
  // Adds plain associations, with -1 for no resource. Negative group ids are skipped rather than
  // treated as a failure.
  auto addAll = [&](const std::vector<int>& ids) {
    for (const int g : ids)
      if (g >= 0 && !list.AddAssociation(role, g, -1)) return FALSE;
    return TRUE;
  };
  if (existing == 0) return addAll(groups);
  // An empty selection clears the role completely, including its associations with resources.
  if (groups.empty()) {
    // A refused removal is a failed store, not a done one.
    return RemoveAssociations(list, false,
                              [&](const CRDAssociation& a) { return a.GetRoleID() == role; })
               ? TRUE
               : FALSE;
  }
  // Holds the groups still to be added; each one found in the list is struck off. If role 5 has
  // plain associations with groups 1 and 2 and the selection is 2 and 3, group 1 is removed, 2 is
  // kept, and only 3 is added at the end.
  std::vector<int> left = groups;
  for (long i = 0; i < list.GetCount(); ++i) {
    if (!list.IsValidIndex(i)) continue;
    const CRDAssociation& a = *list.GetItemAt(i);
    // Only plain associations are compared with the selection. One that names a resource is
    // touched only through the removal of its group below.
    if (a.GetResourceID() != -1 || a.GetRoleID() != role) continue;
    // Copied out because the match below still needs the group after the item behind the reference
    // has been removed.
    const long group = a.GetRoleGroupID();
    auto kept = std::find(left.begin(), left.end(), group);
    if (kept != left.end()) {
      left.erase(kept);
      continue;
    }
    if (!list.RemoveItem(i)) return FALSE;
    // Once the role leaves a group, the resources holding that role in that group lose their
    // association too.
    if (!RemoveAssociations(list, false, [&](const CRDAssociation& b) {
          return b.GetRoleID() == role && b.GetRoleGroupID() == group;
        }))
      return FALSE;
  }
  return addAll(left);
}

long StoreRoleAssociations(CRDAssociationList& list, long resource,
                           const std::vector<CRDAssociation>& entries) {
  // The resource is the fixed key here; role and group together identify an entry.
  auto ofResource = [&](const CRDAssociation& a) { return a.GetResourceID() == resource; };
  const long existing = CountAssociations(list, ofResource);
  if (existing == 0 && entries.empty()) return TRUE;
  if (existing == 0) {
    for (const CRDAssociation& e : entries) {
      if (e.GetRoleGroupID() < 0 || e.GetRoleID() < 0) continue;
      // The resource comes from the argument; the resource id inside the entry is not consulted.
      if (!list.AddAssociation(e.GetRoleID(), e.GetRoleGroupID(), resource)) return FALSE;
    }
    return TRUE;
  }
  if (entries.empty()) return RemoveAssociations(list, true, ofResource) ? TRUE : FALSE;
  std::vector<CRDAssociation> left = entries;
  // If resource 4 has role 1 and role 2 in group 0, and the entries ask for roles 2 and 3 in group
  // 0, the walk keeps role 2, removes role 1, and leaves role 3 to be added afterwards.
  for (long i = list.GetCount() - 1; i >= 0; --i) {
    if (!list.IsValidIndex(i) || !ofResource(*list.GetItemAt(i))) continue;
    const CRDAssociation& a = *list.GetItemAt(i);
    auto same = std::find_if(left.begin(), left.end(), [&](const CRDAssociation& e) {
      return e.GetRoleGroupID() == a.GetRoleGroupID() && e.GetRoleID() == a.GetRoleID();
    });
    if (same != left.end()) {
      // Striking off one entry per stored association pairs them one to one.
      left.erase(same);
    } else if (!list.RemoveItem(i)) {
      return FALSE;
    }
  }
  for (const CRDAssociation& e : left)
    if (!list.AddAssociation(e.GetRoleID(), e.GetRoleGroupID(), resource)) return FALSE;
  return TRUE;
}

}  // namespace pm::propframework

using pm::propframework::RoleDictionaryRow;

// ---- XVRoleDTWrapper ---------------------------------------------------------

XVRoleDTWrapper::XVRoleDTWrapper(sModel* model)
    : RoleDictionaryRow(model, &CRDRoleDictionary::GetRoleList, &CRDAssociation::GetRoleID,
                        kStrYouSureYouWantDeleteSelectedRole) {}

int XVRoleDTWrapper::GetShape() { return m_pItem ? m_pItem->GetShapeType() : -1; }

BOOL XVRoleDTWrapper::SetShape(int shape) {
  if (!m_pItem) return FALSE;
  m_pItem->SetShapeType(shape);
  return TRUE;
}

CRDBitmapList* XVRoleDTWrapper::GetBitmapList() {
  CRDRoleDictionary* dict = Dictionary();
  return dict ? dict->GetBitmapList() : nullptr;
}

int XVRoleDTWrapper::GetBitmapIndex() {
  return m_pItem ? static_cast<int>(m_pItem->GetBitmapId()) : -1;
}

BOOL XVRoleDTWrapper::SetBitmapIndex(int index) {
  // Negative values are refused because GetBitmapIndex uses -1 to say that no row is selected.
  if (!m_pItem || index < 0) return FALSE;
  m_pItem->SetBitmapId(index);
  return TRUE;
}

// Without a row this answers 0, unlike the shape and bitmap getters, which answer -1.
int XVRoleDTWrapper::GetImportance() { return m_pItem ? m_pItem->GetImportance() : 0; }

BOOL XVRoleDTWrapper::SetImportance(int importance) {
  if (!m_pItem) return FALSE;
  // The number is converted without a range check, so the caller must pass a value of the
  // enumeration.
  m_pItem->SetImportance(static_cast<RoleImportance::Importance>(importance));
  return TRUE;
}

void XVRoleDTWrapper::GetRoleTypeList(int role, std::vector<int>& roleTypes) {
  roleTypes.clear();
  CRDRoleDictionary* dict = Dictionary();
  // Works on the role passed in, not on the selected row. Associations with a resource count as
  // well, so a group can appear repeatedly: role 2 in group 1, once plain and once for resource 4,
  // gives 1, 1.
  if (!dict || !dict->GetRoleList()->IsValidIndex(role)) return;
  const CRDAssociationList& list = *dict->GetAssociationList();
  for (long i = 0; i < list.GetCount(); ++i)
    if (list.IsValidIndex(i) && list.GetItemAt(i)->GetRoleID() == role)
      roleTypes.push_back(static_cast<int>(list.GetItemAt(i)->GetRoleGroupID()));
}

long XVRoleDTWrapper::SetRoleTypes(int role, std::vector<int> roleTypes) {
  CRDRoleDictionary* dict = Dictionary();
  // Associations refer to roles by position, so an invalid position is refused before anything is
  // stored under it.
  if (!dict || !dict->GetRoleList()->IsValidIndex(role)) return FALSE;
  return pm::propframework::StoreRoleTypes(*dict->GetAssociationList(), role, roleTypes);
}

// ---- XVRoleTypeDTWrapper -----------------------------------------------------

XVRoleTypeDTWrapper::XVRoleTypeDTWrapper(sModel* model)
    : RoleDictionaryRow(model, &CRDRoleDictionary::GetRoleTypeList, &CRDAssociation::GetRoleGroupID,
                        kStrYouSureYouWantDeleteSelectedRoleGroup) {}

int XVRoleTypeDTWrapper::GetShape() { return m_pItem ? m_pItem->GetShapeType() : -1; }

BOOL XVRoleTypeDTWrapper::SetShape(int shape) {
  if (!m_pItem) return FALSE;
  m_pItem->SetShapeType(shape);
  return TRUE;
}

CRDBitmapList* XVRoleTypeDTWrapper::GetBitmapList() {
  CRDRoleDictionary* dict = Dictionary();
  // Roles and role groups draw on the same bitmap list, so an index means the same picture in
  // both.
  return dict ? dict->GetBitmapList() : nullptr;
}

int XVRoleTypeDTWrapper::GetBitmapIndex() {
  return m_pItem ? static_cast<int>(m_pItem->GetBitmapId()) : -1;
}

BOOL XVRoleTypeDTWrapper::SetBitmapIndex(int index) {
  if (!m_pItem || index < 0) return FALSE;
  m_pItem->SetBitmapId(index);
  return TRUE;
}

int XVRoleTypeDTWrapper::GetImportance() { return m_pItem ? m_pItem->GetImportance() : 0; }

BOOL XVRoleTypeDTWrapper::SetImportance(int importance) {
  if (!m_pItem) return FALSE;
  m_pItem->SetImportance(static_cast<RoleImportance::Importance>(importance));
  return TRUE;
}

// ---- XVResourceDTWrapper -----------------------------------------------------

XVResourceDTWrapper::XVResourceDTWrapper(sModel* model)
    : RoleDictionaryRow(model, &CRDRoleDictionary::GetResourceList, &CRDAssociation::GetResourceID,
                        pm::uiresources::kStrYouSureYouWantDeleteSelectedResource) {
  // The table is rebuilt for each grid; the old one is freed, not dropped.
  FreeRoleAssociationTable();
}

// The table is global: destroying any resource wrapper empties it for everyone, and pointers
// obtained from GetRoleAssociationTable become invalid.
XVResourceDTWrapper::~XVResourceDTWrapper() { FreeRoleAssociationTable(); }

void XVResourceDTWrapper::GetRoleAssociations(int resource,
                                              std::vector<CRDAssociation>& associations) {
  associations.clear();
  CRDRoleDictionary* dict = Dictionary();
  if (!dict || !dict->GetResourceList()->IsValidIndex(resource)) return;
  const CRDAssociationList& list = *dict->GetAssociationList();
  // The associations are copied out, so the caller can edit them freely; nothing reaches the
  // dictionary until SetRoleAssociations.
  for (long i = 0; i < list.GetCount(); ++i)
    if (list.IsValidIndex(i) && list.GetItemAt(i)->GetResourceID() == resource)
      associations.push_back(*list.GetItemAt(i));
}

long XVResourceDTWrapper::SetRoleAssociations(int resource,
                                              std::vector<CRDAssociation> associations) {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict || !dict->GetResourceList()->IsValidIndex(resource)) return FALSE;
  return pm::propframework::StoreRoleAssociations(*dict->GetAssociationList(), resource,
                                                  associations);
}

// ---- The role association table ------------------------------------------------

namespace {
// Filled by BuildRoleAssociationTable alone. Constructing a resource wrapper empties it, so the
// build has to come after the construction.
std::vector<sRoleAssocEntry> g_roleAssocTable;
}  // namespace

int GetRoleAssociationCount() { return static_cast<int>(g_roleAssocTable.size()); }

const sRoleAssocEntry* GetRoleAssociationTable() {
  // The pointer holds only until the next build or free; an empty table gives null.
  return g_roleAssocTable.empty() ? nullptr : g_roleAssocTable.data();
}

// Swapping with a temporary releases the memory as well, which clear() would not promise.
void FreeRoleAssociationTable() { std::vector<sRoleAssocEntry>().swap(g_roleAssocTable); }

void BuildRoleAssociationTable() {
  // Reads the current model, not that of a particular wrapper. Without a dictionary the previous
  // table is left as it was.
  CRDRoleDictionary* dict = DictionaryOf(gp_cm);
  if (!dict) return;
  FreeRoleAssociationTable();
  const CRDAssociationList& list = *dict->GetAssociationList();
  // An upper bound for the reservation, since entries lacking a role or group name are skipped
  // later.
  const long plain =
      CountAssociations(list, [](const CRDAssociation& a) { return a.GetResourceID() < 0; });
  g_roleAssocTable.reserve(static_cast<std::size_t>(plain));
  std::string role, group;
  for (long i = 0; i < list.GetCount(); ++i) {
    if (!list.IsValidIndex(i)) continue;
    const CRDAssociation& a = *list.GetItemAt(i);
    if (a.GetResourceID() >= 0) continue;
    // Both strings are reused across rounds; clearing them keeps a lookup that fills nothing from
    // showing the previous entry's name.
    role.clear();
    group.clear();
    dict->GetRoleList()->GetNameFromId(a.GetRoleID(), role);
    dict->GetRoleTypeList()->GetNameFromId(a.GetRoleGroupID(), group);
    if (role.empty() || group.empty()) continue;
    // Keeps the position in the association list, so that a picked line can be traced back after
    // sorting. Group "Staff" and role "Planner" read "Staff / Planner".
    g_roleAssocTable.push_back({i, group + " / " + role});
  }
  std::sort(g_roleAssocTable.begin(), g_roleAssocTable.end(),
            [](const sRoleAssocEntry& x, const sRoleAssocEntry& y) {
              // Plain byte order, so case counts: "Zeta" sorts before "alpha".
              return std::strcmp(x.text.c_str(), y.text.c_str()) < 0;
            });
}

// ---- ResourceAssocs ----------------------------------------------------------

ResourceAssocs::ResourceAssocs(sModel* model) {
  CRDRoleDictionary* dict = DictionaryOf(model);
  // The table then stays empty, and GetAssociationTexts returns before it would use the unset
  // lists.
  if (!dict) return;
  m_pRoleTypes = dict->GetRoleTypeList();
  m_pRoles = dict->GetRoleList();
  m_pResources = dict->GetResourceList();
  m_pAssociations = dict->GetAssociationList();
  // One slot per resource position. A slot is given a vector only if the position is valid, which
  // tells a missing resource from one without associations.
  m_table.resize(static_cast<std::size_t>(m_pResources->GetCount()));
  for (long r = 0; r < m_pResources->GetCount(); ++r)
    if (m_pResources->IsValidIndex(r)) m_table[static_cast<std::size_t>(r)].emplace();
  for (long i = 0; i < m_pAssociations->GetCount(); ++i) {
    if (!m_pAssociations->IsValidIndex(i)) continue;
    // The slots point at the dictionary's own items, so this object must not be used after those
    // associations are removed.
    CRDAssociation* a = m_pAssociations->GetItemAt(i);
    const long r = a->GetResourceID();
    // Skips plain associations, whose resource is negative, and those naming a resource that has
    // no slot.
    if (r >= 0 && r < static_cast<long>(m_table.size()) && m_table[static_cast<std::size_t>(r)])
      m_table[static_cast<std::size_t>(r)]->push_back(a);
  }
}

ResourceAssocs::~ResourceAssocs() = default;

void ResourceAssocs::GetAssociationTexts(long resource, std::vector<std::string>& texts) const {
  if (resource < 0 || resource >= static_cast<long>(m_table.size())) return;
  const auto& slot = m_table[static_cast<std::size_t>(resource)];
  if (!slot) return;
  // Appends without clearing, two strings per association, group first and then role; 3
  // associations add 6 strings, which the caller has to read in pairs.
  for (const CRDAssociation* a : *slot) {
    std::string group, role;
    m_pRoleTypes->GetNameFromId(a->GetRoleGroupID(), group);
    m_pRoles->GetNameFromId(a->GetRoleID(), role);
    texts.push_back(std::move(group));
    texts.push_back(std::move(role));
  }
}
