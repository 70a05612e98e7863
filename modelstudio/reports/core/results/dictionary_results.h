#pragma once
// The results of the report object types that are not boxes or arrows on
// diagrams: UDP definitions, entities with their attributes, roles, role
// groups, diagram roles, resources, the model and its diagrams. One row per
// entry of the dictionary or table, in its documented order.
#include "modelstudio/reports/core/results/result_builders.h"

namespace pm::reports {

Results build_udp_definition_results(const CArdelTreeNode* root);  // type 63
// The list values of a list definition as text, sorted and joined by
// " \r\n"; the keyword names it carries, likewise. New texts (farzfree).
char* udp_list_text(sModel* model, int udf);
char* udp_keyword_text(sModel* model, int udf);

Results build_entity_results(const CArdelTreeNode* root);  // type 57
Results build_entity_attribute_results(const CArdelTreeNode* group, int entity);

Results build_role_results(const CArdelTreeNode* root);          // type 65
Results build_role_group_results(const CArdelTreeNode* root);    // type 66
Results build_diagram_role_results(const CArdelTreeNode* root);  // type 67
Results build_resource_results(const CArdelTreeNode* root);      // type 68

// Type 62: a property/value table for HTML and RTF, one flat row for TEXT.
Results build_model_results(const CArdelTreeNode* root);
Results build_model_results_flat(const CArdelTreeNode* root);

Results build_diagram_results(const CArdelTreeNode* root);  // type 69

}  // namespace pm::reports
