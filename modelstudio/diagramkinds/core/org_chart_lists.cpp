/*
 * Builds the display texts of role associations and filters the associations of one role group for
 * the organization chart pages. The text functions go through a checked lookup first, so an index
 * the dictionary does not hold gives an empty string. The two list functions start from the same
 * group walk and keep its order, differing in what they leave out. No state is kept between calls.
 */
#include "modelstudio/diagramkinds/core/org_chart_lists.h"

#include <algorithm>
#include <utility>

#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/role_lists.h"

namespace pm::diagramkinds {
namespace {

// The index is tested before GetItemAt, and a non-null result also tells the callers that dict is
// not null, which they rely on when they use dict afterwards.
CRDAssociation* AssociationOf(CRDRoleDictionary* dict, long association) {
  if (!dict || !dict->GetAssociationList()->IsValidIndex(association)) return nullptr;
  return dict->GetAssociationList()->GetItemAt(association);
}

std::vector<long> GroupAssociations(CRDRoleDictionary* dict, long group) {
  std::vector<long> out;
  if (!dict || group < 0) return out;
  CRDAssociationListIter walk(dict->GetAssociationList(), AssociationListIter::ByRoleGroup, group);
  walk.Reset();
  while (++walk) out.push_back(walk.GetCurrentIndex());
  return out;
}

bool Contains(const std::vector<long>& list, long value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string OrgBoxDelimiter() { return gs_OrgBoxDelimiter ? gs_OrgBoxDelimiter : ""; }

bool AssociationExists(CRDRoleDictionary* dict, long association) {
  return AssociationOf(dict, association) != nullptr;
}

std::string AvailableAssociationText(CRDRoleDictionary* dict, long association) {
  const CRDAssociation* a = AssociationOf(dict, association);
  if (!a) return {};
  std::string text;
  dict->GetRoleList()->GetNameFromId(a->GetRoleID(), text);
  if (a->GetResourceID() != -1) {
    std::string resource;
    dict->GetResourceList()->GetNameFromId(a->GetResourceID(), resource);
    text += OrgBoxDelimiter() + resource;
  }
  return text;
}

std::string SelectedAssociationText(CRDRoleDictionary* dict, long association) {
  const CRDAssociation* a = AssociationOf(dict, association);
  if (!a) return {};
  std::string group, role, resource;
  const bool hasGroup = dict->GetRoleTypeList()->GetNameFromId(a->GetRoleGroupID(), group) != 0;
  const bool hasRole = dict->GetRoleList()->GetNameFromId(a->GetRoleID(), role) != 0;
  const bool hasResource = a->GetResourceID() != -1 &&
                           dict->GetResourceList()->GetNameFromId(a->GetResourceID(), resource);
  std::string text;
  for (const auto& [present, part] : {std::pair{hasGroup, &group}, std::pair{hasRole, &role},
                                      std::pair{hasResource, &resource}}) {
    if (!present) continue;
    // The delimiter depends on the text built so far, so a missing group leaves none in front:
    // with delimiter "/", role "Clerk" and resource "Ann" give "Clerk/Ann".
    if (!text.empty()) text += OrgBoxDelimiter();
    text += *part;
  }
  return text;
}

std::vector<long> BoxNameCandidates(CRDRoleDictionary* dict, long group,
                                    const std::vector<long>& used, long current) {
  std::vector<long> out;
  // current is left out here and appended once below, so it stands last even when used lists it:
  // group 3, 5, 8 with used 5 and current 3 gives 8, 3.
  for (long a : GroupAssociations(dict, group))
    if (!Contains(used, a) && a != current) out.push_back(a);
  if (current >= 0) out.push_back(current);
  return out;
}

std::vector<long> FreeGroupAssociations(CRDRoleDictionary* dict, long group,
                                        const std::vector<long>& taken) {
  std::vector<long> out;
  for (long a : GroupAssociations(dict, group))
    if (!Contains(taken, a)) out.push_back(a);
  return out;
}

}  // namespace pm::diagramkinds
