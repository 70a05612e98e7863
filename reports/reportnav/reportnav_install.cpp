// Every part of the browser hands over its side of the calls and hosts
// that the other parts reach it through: the window parts first, then the
// cores, each core after the parts that build on it.
#include "reports/reportnav/reportnav_install.h"

#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/export/export_dialog.h"
#include "reports/reportnav/folders/available_reports_dialog.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/delete_report_dialog.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/folders/log_filter_dialog.h"
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"
#include "reports/reportnav/resultedit/core/find_criteria.h"
#include "reports/reportnav/resultedit/edit_windows.h"
#include "reports/reportnav/resultedit/find_dialog.h"
#include "reports/reportnav/shell/servers/core/external_server.h"
#include "reports/reportnav/web/dialogs/site_editor_frame.h"
#include "reports/reportnav/web/dialogs/web_dialogs_install.h"
#include "reports/reportnav/web/target/core/web_target.h"
#include "reports/reportnav/web/target/web_page_export_dialog.h"

namespace pm::reportnav {

// Runs the install call of each part once, in a fixed sequence. It takes nothing, returns nothing
// and looks at no result, so a part that could not install would go unnoticed here. A new part
// needs its call placed in the matching group, and a new core must stand before the cores it
// builds on.
void InstallReportNav() {
  // The window parts.
  print::InstallPrintCommands();
  // The web parts are split: their dialogs, commands and target windows go in here, while
  // InstallWebTarget waits for the cores.
  web::InstallWebDialogs();
  web::InstallWebCommands();
  web::InstallWebTargetWindows();
  frame::InstallDisplayOptionsSheet();
  frame::InstallHeadingDialog();
  frame::InstallQueryEditor();
  InstallExportWindows();
  InstallAvailableReportsDialog();
  InstallDeleteReportDialog();
  InstallLogFilter();
  InstallShownFolderTree();
  resultedit::InstallFindDialogs();
  resultedit::InstallEditWindows();
  frame::InstallResultGrid();
  // The query frame closes the window group; calls added below it belong to the cores.
  queryframe::InstallQueryFrame();
  // The cores.
  web::InstallWebTarget();
  resultedit::InstallEditOperations();
  resultedit::InstallFindCriteria();
  InstallServerParts();
  InstallExportTargets();
  print::InstallNodePrinting();
  InstallFolderParts();
  // Last because the cores above build on results. A core that uses them has to be installed
  // before this call, not after it.
  report::InstallResults();
}

}  // namespace pm::reportnav
