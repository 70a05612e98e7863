#pragma once
// Lane membership of the boxes of a swim-lane diagram: on a role page the
// activity's association of the lane role group, on a list-UDP page its
// value of the lane UDP. assign_dab_lane writes the lane under a box into
// its activity; fit_dab_to_lane moves a box into the lane its activity
// names and onto the x its page ruler gives. Also the role associations of
// an activity (its `extra` list): at most one of each role group.
#include "procdata/core/diagram.h"

// The position in the activity's association list of its association of
// the role group, with the association and its role; -1 (both -1) when none.
int find_act_rrgassoc(sModel* model, int activity, long role_group, long* association, long* role);
// Removes the association id from the activity's list (the last entry takes
// its place); an id not in the list changes nothing.
void del_act_rrgassoc(sModel* model, int activity, long association);
// Adds the association, replacing the activity's association of the same
// role group; nothing without a dictionary or for an unknown association.
void add_act_rrgassoc(sModel* model, int activity, long association);
// Writes the lane under the box into its activity; with fit set, also
// keeps the box inside that lane (at least 40 high).
void assign_dab_lane(sDiagr* diagram, int box, int fit);
// Moves the box into its activity's lane and onto its ruler position: 1
// when it moved.
int fit_dab_to_lane(sDiagr* diagram, int box);

namespace pm::arrows {
// The activity whose lane values a box shows: its own, or for external
// references (kinds 2 to 4) that repeat another, the one repeated; -1 none.
int LaneActivity(const sModel* model, const sDab& box);
}  // namespace pm::arrows
