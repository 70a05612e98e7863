#pragma once
// What the organization chart pages list of the role dictionary: the texts
// of an association in the available and selected lists of the subordinate
// boxes page, the associations a box may stand for on the box name page,
// and the associations of a role group still free for the next level.
#include <string>
#include <vector>

#include "procdata/core/model.h"

class CRDRoleDictionary;

namespace pm::diagramkinds {

// The box delimiter of the model library ("OrgBoxDelimiter"); empty when
// it has none.
std::string OrgBoxDelimiter();

// The role's name, then the delimiter and the resource's name when the
// association has a resource; empty for an association not in the
// dictionary.
std::string AvailableAssociationText(CRDRoleDictionary* dict, long association);
// The role group's name, the role's name and the resource's name, as far
// as they exist, joined by the delimiter; empty when none exists.
std::string SelectedAssociationText(CRDRoleDictionary* dict, long association);

// Every association of the role group (list order) that neither a sibling
// box uses nor is `current`, followed by `current` when it is 0 or more.
std::vector<long> BoxNameCandidates(CRDRoleDictionary* dict, long group,
                                    const std::vector<long>& used, long current);

// Every association of the role group, in list order, that is not among
// `taken`.
std::vector<long> FreeGroupAssociations(CRDRoleDictionary* dict, long group,
                                        const std::vector<long>& taken);

// Whether the association exists in the dictionary.
bool AssociationExists(CRDRoleDictionary* dict, long association);

}  // namespace pm::diagramkinds
