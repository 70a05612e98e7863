/*
 * Sorts role dictionary items by name for the iterators that walk them. Each sorter reads the
 * names into a temporary array, sorts that array and writes the pairs back into the caller's, so a
 * pair's tag moves with its item. The iterator constructors hand the list to the shared base,
 * which makes the sorter first and then a snapshot that uses it; a null list leaves the iterator
 * without entries.
 */
#include "modelstudio/diagramkinds/core/role_dict_iters.h"

#include <algorithm>
#include <string>

#include "platform/core/codepage.h"
#include "procdata/geometry/role_dict.h"

namespace {

// Each name is read once; the sort then compares the copies.
template <class T>
void SortByName(XVObjectPair<T>* pairs, long count) {
  // The count is signed and becomes a vector size below, so a negative one has to stop here.
  if (count <= 0) return;
  std::vector<std::pair<std::string, XVObjectPair<T>>> keyed(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    keyed[i].second = pairs[i];
    pairs[i].item->GetName(keyed[i].first);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return pm::cp1252::CompareNoCase(a.first, b.first) < 0;
  });
  for (long i = 0; i < count; ++i) pairs[i] = keyed[i].second;
}

}  // namespace

void CXVRoleSorter::SortItems(XVObjectPair<CRDRole>* pairs, long count) {
  SortByName(pairs, count);
}
void CXVRoleTypeSorter::SortItems(XVObjectPair<CRDRoleType>* pairs, long count) {
  SortByName(pairs, count);
}
void CXVResourceSorter::SortItems(XVObjectPair<CRDResource>* pairs, long count) {
  SortByName(pairs, count);
}

void CXVRoleAssocSorter::SortItems(XVObjectPair<CRDAssociation>* pairs, long count) {
  if (count <= 0 || !m_pModel || !m_pModel->role_dict) return;
  m_pRoles = m_pModel->role_dict->GetRoleList();
  m_pRoleTypes = m_pModel->role_dict->GetRoleTypeList();
  struct Keyed {
    std::string role;
    std::string group;
    XVObjectPair<CRDAssociation> pair;
  };
  std::vector<Keyed> keyed(static_cast<std::size_t>(count));
  // Both names are looked up here, once for each pair, since the comparison would otherwise repeat
  // the lookups many times.
  for (long i = 0; i < count; ++i) {
    keyed[i].pair = pairs[i];
    // A missing role or group reads as an empty name, so such pairs tie.
    if (m_pRoles) m_pRoles->GetNameFromId(pairs[i].item->GetRoleID(), keyed[i].role);
    if (m_pRoleTypes) m_pRoleTypes->GetNameFromId(pairs[i].item->GetRoleGroupID(), keyed[i].group);
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // The group decides only when the roles tie without regard to case: "clerk" in "Admin" comes
    // before "Clerk" in "Sales".
    const int c = pm::cp1252::CompareNoCase(a.role, b.role);
    if (c != 0) return c < 0;
    return pm::cp1252::CompareNoCase(a.group, b.group) < 0;
  });
  for (long i = 0; i < count; ++i) pairs[i] = keyed[i].pair;
}

CXVRoleDictionaryListIter::CXVRoleDictionaryListIter(const CRDRoleList* roles)
    : SortedDictionaryIterT(roles) {}
CXVRoleDictionaryListIter::~CXVRoleDictionaryListIter() = default;

RoleTypeDictionaryListIter::RoleTypeDictionaryListIter(const CRDRoleTypeList* role_types)
    : SortedDictionaryIterT(role_types) {}
RoleTypeDictionaryListIter::~RoleTypeDictionaryListIter() = default;

CXVResourceDictionaryIter::CXVResourceDictionaryIter(const CRDResourceList* resources)
    : SortedDictionaryIterT(resources) {}
CXVResourceDictionaryIter::~CXVResourceDictionaryIter() = default;

// The model goes on to the sorter, which needs its role dictionary to turn an association's role
// and group ids into names.
CXVRoleAssocDictIter::CXVRoleAssocDictIter(const CRDAssociationList* associations, sModel* model)
    : SortedDictionaryIterT(associations, model) {}
CXVRoleAssocDictIter::~CXVRoleAssocDictIter() = default;
