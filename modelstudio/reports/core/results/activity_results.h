#pragma once
// The results of report object type 51 (activities): one row per activity
// in the chosen order, leaf properties and nested tables of the ticked
// groups (arrows of each side, UDP values, cost centres, roles).
#include "modelstudio/reports/core/results/result_builders.h"

namespace pm::reports {

// A report diagram of 0 or more limits the groups to the boxes on it.
Results build_activity_results(const CArdelTreeNode* root, int reportDiagram);
// The activity's role associations; band the owner's id band.
Results build_activity_role_results(const CArdelTreeNode* group, int activity, int band);

}  // namespace pm::reports
