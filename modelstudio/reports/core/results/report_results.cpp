/*
 * Turns the tree of a report into its result set by choosing a builder from the root node's id.
 * The resource handle and the output type are set up first, then one builder runs and its result
 * is handed to the caller. Activities, arrows and the four box object kinds also receive the
 * current report entry, which for box objects limits the diagrams whose arrows count.
 */
#include "modelstudio/reports/core/results/report_results.h"

#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/arrow_results.h"
#include "modelstudio/reports/core/results/dictionary_results.h"
#include "modelstudio/reports/core/results/object_results.h"
#include "modelstudio/reports/core/results/usage_results.h"
#include "platform/core/resources.h"
#include "procdata/core/message_strings.h"

namespace pm::reports {

CReportResultSet* build_report_results(CArdelTreeNode* root) {
  if (!root) return nullptr;
  pm::platform::ScopedResourceHandle resources(_rcInst);
  // Set before the switch, since the table layout depends on the output type, as the choice for
  // type 62 shows. Without a callback the type is 0.
  g_report_output_type = g_jxr_output_type ? g_jxr_output_type() : 0;
  Results r;
  const int type = root->GetData().m_nId;
  switch (type) {
    case 51:
      r = build_activity_results(root, pm::diagramwin::CurrentReportEntry());
      break;
    case 52:
      r = build_arrow_results(root, pm::diagramwin::CurrentReportEntry());
      break;
    case 64:
      r = build_data_usage_results(root);
      break;
    case 55:
      r = build_cost_center_results(root);
      break;
    case 56:
      r = build_box_object_results(root, kBoxDataStores, pm::diagramwin::CurrentReportEntry());
      break;
    case 58:
      r = build_box_object_results(root, kBoxExternals, pm::diagramwin::CurrentReportEntry());
      break;
    case 61:
      r = build_box_object_results(root, kBoxReferents, pm::diagramwin::CurrentReportEntry());
      break;
    case 59:
      r = build_box_object_results(root, kBoxJunctions, pm::diagramwin::CurrentReportEntry());
      break;
    case 57:
      r = build_entity_results(root);
      break;
    case 62:
      r = OutputIsText() ? build_model_results_flat(root) : build_model_results(root);
      break;
    case 63:
      r = build_udp_definition_results(root);
      break;
    case 65:
      r = build_role_results(root);
      break;
    case 66:
      r = build_role_group_results(root);
      break;
    case 67:
      r = build_diagram_role_results(root);
      break;
    case 68:
      r = build_resource_results(root);
      break;
    case 69:
      r = build_diagram_results(root);
      break;
    default:
      break;
  }
  // Ownership passes to the caller, who must delete the set. The pointer is null for an id without
  // a case and when the builder itself returned null.
  return r.release();
}

}  // namespace pm::reports
