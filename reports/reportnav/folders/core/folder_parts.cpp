// The start-up of the folder tree when the frame opens (its hosts for the
// shell and the results are in folders_core_install.cpp).
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

void BuildFolderTree() {
  CreateSystemFolders();
  LoadReportDefs(Browser().session.session);
  if (OutputArchiveTable() == 0) {
    std::string path;
    BuildDataFilePath(kArchiveExtension, path);
    ReadOutputArchive(path);
  }
  CFolderScript* script = CreateFolderScript();
  if (script->Read()) script->Replay();
}

}  // namespace pm::reportnav
