#pragma once
// The results of the objects that stand on diagrams besides activities and
// arrows: data stores, external references, referents and junctions (one
// builder for the four), with the arrows that enter and leave each; and the
// cost centres with the activities that carry their cost.
#include <vector>

#include "modelstudio/reports/core/results/result_builders.h"

class CActidToDgridIdx;
class CsActivIndex;

namespace pm::reports {

// Box object kinds of build_box_object_results.
inline constexpr int kBoxDataStores = 1;
inline constexpr int kBoxExternals = 2;
inline constexpr int kBoxReferents = 3;
inline constexpr int kBoxJunctions = 4;

// One arrow list per activity-table entry; an empty list does not count as a list. The
// lists are in arrow-name order, each arrow once.
using ObjectArrowLists = std::vector<std::vector<int>>;

// Kind 1 data stores (type 56), 2 externals (58), 3 referents (61),
// 4 junctions (59); the report diagram of 0 or more is the only one whose
// arrows count.
Results build_box_object_results(const CArdelTreeNode* root, int kind, int reportDiagram);
// The arrows drawn at the objects of the kind on the diagrams that count;
// an arrow drawn at a copy joins its master's lists.
void collect_object_arrows(sModel* model, ObjectArrowLists* inputs, ObjectArrowLists* outputs,
                           int kind, int reportDiagram);
// One arrow end at an object: leaves 1 the object's output list, else its
// input list.
void add_object_arrow(sModel* model, int object, ObjectArrowLists* inputs,
                      ObjectArrowLists* outputs, int arrow, int kind, int leaves);
// Group r (112 inputs, 115 outputs) of one object; null without arrows.
Results build_object_arrow_results(const CArdelTreeNode* group, const ObjectArrowLists& inputs,
                                   const ObjectArrowLists& outputs, int object, int r, int band);

// Type 55: cost centres in name order with the model's cost charged to each.
Results build_cost_center_results(const CArdelTreeNode* root);
// The activities with a cost for the centre, in name order; null without a
// ticked Cost unless the output is TEXT.
Results build_cost_center_activity_results(const CArdelTreeNode* group, int costCenter,
                                           CsActivIndex* activities, CActidToDgridIdx* index);

}  // namespace pm::reports
