#pragma once
// The hosts the program itself implements, where the asking library and the
// answering one do not link each other: InstallProgram hands them over.
#include "modelstudio/diagramkinds/install_diagram_kinds.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/proppages/base/sheet_calls.h"

namespace pm::program {

// The reports' display texts of UDP values (activity_udp_text,
// arrow_udp_text) for the simulation export.
class ReportUdpTexts final : public pm::exchange::UdpTextHost {
 public:
  char* activityUdpText(sModel* model, int activity, int udf) override;
  char* arrowUdpText(sModel* model, int icom, int udf) override;
};

// The dictionary editors' helpers for the sheets and name pages:
// center_window, find_icom_by_name and find_tree_item_by_name.
class DictionarySheetHelpers final : public pm::proppages::SheetHost {
 public:
  void centerWindow(CWnd* window) override;
  int findIcomByName(sModel* model, const char* name) override;
  int findTreeItemByName(CSftTree* tree, const char* name) override;
};

// The diagram kinds with the arrow code's role association list
// (add_act_rrgassoc, del_act_rrgassoc, find_act_rrgassoc).
class EditorDiagramKinds final : public pm::diagramkinds::DrawnDiagramKinds {
 public:
  void addActRrgassoc(sModel* model, long activity, long association) override;
  void delActRrgassoc(sModel* model, long activity, long association) override;
  int findActRrgassoc(sModel* model, long activity, long group, long* association,
                      long* role) override;
};

}  // namespace pm::program
