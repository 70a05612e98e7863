#include "modelstudio/reports/core/results/report_results.h"

#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/arrow_results.h"
#include "modelstudio/reports/core/results/usage_results.h"
#include "platform/core/resources.h"
#include "procdata/core/message_strings.h"

namespace pm::reports {

namespace {
ObjectResultsBuilder g_objectBuilder = nullptr;
}  // namespace

ObjectResultsBuilder SetObjectResultsBuilder(ObjectResultsBuilder builder) {
  ObjectResultsBuilder previous = g_objectBuilder;
  g_objectBuilder = builder;
  return previous;
}

CReportResultSet* build_report_results(CArdelTreeNode* root) {
  if (!root) return nullptr;
  pm::platform::ScopedResourceHandle resources(_rcInst);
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
    default:
      if (g_objectBuilder) r = g_objectBuilder(root, type);
      break;
  }
  return r.release();
}

void InstallReportResults() { SetReportResultsBuilder(&build_report_results); }

}  // namespace pm::reports
