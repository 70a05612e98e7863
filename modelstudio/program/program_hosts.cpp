#include "modelstudio/program/program_hosts.h"

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"

namespace pm::program {

char* ReportUdpTexts::activityUdpText(sModel* model, int activity, int udf) {
  return activity_udp_text(model, activity, udf);
}

char* ReportUdpTexts::arrowUdpText(sModel* model, int icom, int udf) {
  return arrow_udp_text(model, icom, udf);
}

void DictionarySheetHelpers::centerWindow(CWnd* window) { center_window(window); }

int DictionarySheetHelpers::findIcomByName(sModel* model, const char* name) {
  return find_icom_by_name(model, name, 0);
}

int DictionarySheetHelpers::findTreeItemByName(CSftTree* tree, const char* name) {
  return find_tree_item_by_name(tree, name);
}

void EditorDiagramKinds::addActRrgassoc(sModel* model, long activity, long association) {
  add_act_rrgassoc(model, static_cast<int>(activity), association);
}

void EditorDiagramKinds::delActRrgassoc(sModel* model, long activity, long association) {
  del_act_rrgassoc(model, static_cast<int>(activity), association);
}

int EditorDiagramKinds::findActRrgassoc(sModel* model, long activity, long group,
                                        long* association, long* role) {
  return find_act_rrgassoc(model, static_cast<int>(activity), group, association, role);
}

}  // namespace pm::program
