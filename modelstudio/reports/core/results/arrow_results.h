#pragma once
// The results of report object type 52 (arrows): one row per arrow in name
// order, with nested tables of its sources, destinations, related arrows
// and UDP values.
#include "modelstudio/reports/core/results/arrow_relations.h"
#include "modelstudio/reports/core/results/result_builders.h"

namespace pm::reports {

Results build_arrow_results(const CArdelTreeNode* root, int reportDiagram);
// Group r (210 to 226) of one arrow's relation record; null without list.
Results build_arrow_relation_results(const CArdelTreeNode* group, const sArrowRelations* record,
                                     int arrow, int r);

}  // namespace pm::reports
