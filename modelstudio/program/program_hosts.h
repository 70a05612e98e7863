#pragma once
// The hosts the program itself implements, where the asking library and the
// answering one do not link each other: InstallProgram hands them over.
#include <vector>

#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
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

// The drawing code's repaints and text sizing for the wrappers
// (invalid_frame_footer, invalid_link, invalid_txt, size_txt).
class DrawingRepaints final : public pm::propframework::WrapperDrawingHost {
 public:
  void invalidFrameFooter(HWND window) override;
  void invalidLink(HWND window, int link) override;
  void invalidTxt(HWND window, int block) override;
  void sizeTxt(HWND window, int block) override;
};

// The node tree layout of the diagram kinds (layout_node_tree) and the
// reports' diagram object report (print_diagram_report) for printed
// diagrams.
class PrintedDiagramExtras final : public pm::drawing::PrintedPagesHost {
 public:
  void layoutNodeTree(_sCww* ww) override;
  void objectReport(sModel* model, int diagram, int to_file, int first) override;
  // A diagram printer that writes a PDF file takes the object reports into
  // its file: the report printing is lent the job.
  bool joinReportsToJob(HDC dc) override;
};

// The frame's dictionary commands: the dictionaries' own views, the model
// exchange's link check (check_exchange_link) and the diagram kinds' role
// repair (fix_orgchart_roles).
class ProgramDictionaryCommands final : public pm::dictionaries::DictionaryGridCommands {
 public:
  bool checkExchangeLink(sModel* model) override;
  void fixOrgchartRoles(sModel* model) override;
};

// The dictionaries' lists and arrow deletion: the diagram windows' sort, the
// arrow code's app_free_icom, the arrows the arrow data network marks as
// origins (the network built and freed for the call) and the arrows in use
// in the order of the arrow name index.
class ProgramDictionaryLists final : public pm::diagramwin::DiagramSortedLists {
 public:
  void freeIcom(sModel* model, int icom) override;
  std::vector<int> networkArrows(sModel* model) override;
  std::vector<int> sortedArrows(sModel* model) override;
};

}  // namespace pm::program
