/*
 * Implements the program's own hosts, most of which forward one call to the library that holds the
 * routine, adapting argument types or supplying a fixed argument. Three do more: joinReportsToJob
 * decides whether reports share a print job, networkArrows builds a temporary network under a
 * switched global model, and sortedArrows filters a name index. The two lists return arrow slot
 * numbers by value, so callers hold nothing that belongs to the model.
 */
#include "modelstudio/program/program_hosts.h"

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "procdata/core/globals.h"
#include "procdata/ui/report_print.h"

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

// The host interface passes the activity as long while the arrow code takes an int, so ids must
// fit an int; the association stays long.
void EditorDiagramKinds::addActRrgassoc(sModel* model, long activity, long association) {
  add_act_rrgassoc(model, static_cast<int>(activity), association);
}

void EditorDiagramKinds::delActRrgassoc(sModel* model, long activity, long association) {
  del_act_rrgassoc(model, static_cast<int>(activity), association);
}

int EditorDiagramKinds::findActRrgassoc(sModel* model, long activity, long group, long* association,
                                        long* role) {
  return find_act_rrgassoc(model, static_cast<int>(activity), group, association, role);
}

void DrawingRepaints::invalidFrameFooter(HWND window) { pm::drawing::invalid_frame_footer(window); }
void DrawingRepaints::invalidLink(HWND window, int link) {
  pm::drawing::invalid_link(window, link);
}
void DrawingRepaints::invalidTxt(HWND window, int block) {
  pm::drawing::invalid_txt(window, block);
}
void DrawingRepaints::sizeTxt(HWND window, int block) { pm::drawing::size_txt(window, block, 1); }

void PrintedDiagramExtras::layoutNodeTree(_sCww* ww) { ::layout_node_tree(ww); }
void PrintedDiagramExtras::objectReport(sModel* model, int diagram, int to_file, int first) {
  print_diagram_report(model, diagram, to_file, first);
}
// Lends the print job only when there is a device context, the printer names can be read and the
// port is not empty. In every other case null is lent, which withdraws an earlier loan instead of
// leaving reports pointed at an old context. The result is read back from the report side.
bool PrintedDiagramExtras::joinReportsToJob(HDC dc) {
  std::string driver, device, port;
  const bool toPdf =
      pm::procdata::ui::ReadPrinterNames(gh_devnames, driver, device, port) && !port.empty();
  pm::procdata::ui::LendReportJob(dc != nullptr && toPdf ? dc : nullptr);
  return pm::procdata::ui::LentReportJob() != nullptr;
}

bool ProgramDictionaryCommands::checkExchangeLink(sModel* model) {
  return check_exchange_link(model) != 0;
}

void ProgramDictionaryCommands::fixOrgchartRoles(sModel* model) { fix_orgchart_roles(model); }

void ProgramDictionaryLists::freeIcom(sModel* model, int icom) { app_free_icom(model, icom); }

// The arrows the arrow data network of the model marks as origins, in
// table order; the network is built and freed for the call.
std::vector<int> ProgramDictionaryLists::networkArrows(sModel* model) {
  std::vector<int> out;
  if (!model || !model->icoms) return out;
  // The network calls take no model argument, so the global current model is switched to the
  // requested one and put back at the end. An early return added in between would leave the rest
  // of the program on the wrong model.
  sModel* const current = gp_cm;
  gp_cm = model;
  build_arrow_network();
  flag_network_arrows();
  // The origin mark is a bit inside inuse, so it has to be read before the flags are cleared
  // below. Scanning by slot gives ascending slot numbers.
  for (int i = 0; i < model->icomslots; ++i)
    if (model->icoms[i].inuse && (model->icoms[i].inuse & kIcomOriginMark)) out.push_back(i);
  clear_network_arrow_flags();
  free_arrow_network();
  gp_cm = current;
  return out;
}

// The arrows in use in the order of the arrow name index.
std::vector<int> ProgramDictionaryLists::sortedArrows(sModel* model) {
  std::vector<int> out;
  if (!model || !model->icoms) return out;
  CsIcomIndex index(model);
  for (LONG at = 0; at < index.GetCount(); ++at) {
    // An index entry is used only if its id is a valid slot that is still in use. With 5 slots,
    // ids 0 to 4 can pass, while -1 and 5 are skipped before the array is touched.
    const LONG id = index.GetIdFromLoc(at);
    if (id >= 0 && id < model->icomslots && model->icoms[id].inuse)
      out.push_back(static_cast<int>(id));
  }
  return out;
}

}  // namespace pm::program
