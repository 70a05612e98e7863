// Report servers answer the shell's calls about served reports and the
// grid's double-clicked cells, and put their nodes and new-report entries
// in the folder tree.
#include <vector>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/servers/core/external_server.h"

namespace pm::reportnav {

namespace {
// A double-clicked cell of a served result goes to its server.
class ServedCellEvents final : public frame::GridServerHost {
 public:
  void serverCellEvent(report::CReport* result, HRTM, DWORD row, LONG column) override {
    NotifyCellDoubleClick(result, row, column);
  }
};
}  // namespace

namespace {
// A served definition's runs and updates go to its server.
class ServedReports final : public ReportServersHost {
 public:
  HRTM runServedReport(CReportDef* def) override {
    CExternalServer* server = ServerOfReport(def);
    HRTM table = 0;
    if (server == nullptr || !server->RunReport(def, table)) return 0;
    return table;
  }
  KWBRRC updateServedReport(CReportDef* def, const char* name, HRTM* table) override {
    CExternalServer* server = ServerOfReport(def);
    return server != nullptr ? server->UpdateReportData(def, name, table) : KWBR_FAILED;
  }
  void closeServers() override { CloseExternalServers(); }
  std::vector<NewReportServer> newReportServers() override {
    std::vector<NewReportServer> list;
    for (CExternalServer* s : ExternalServers())
      if (s->Editing() != 0) list.push_back({s->Name(), s});
    return list;
  }
};
}  // namespace

namespace {
// The servers' nodes in the folder tree, and the end of a served result.
class ServerFolderNodes final : public FolderServersHost {
 public:
  void createServerNodes() override {
    const std::vector<CExternalServer*> servers = ExternalServers();
    for (CExternalServer* s : servers) s->RefreshReports(nullptr);
  }
  void resultClosed(CReportDef* def, HRTM table) override {
    if (CExternalServer* server = ServerOfReport(def))
      server->SendMessage(KWBR_RESULT_CLOSED,
                          reinterpret_cast<LONG_PTR>(def->GetBaseDef()->Path().c_str()),
                          static_cast<LONG_PTR>(table));
  }
};
}  // namespace

void InstallServerParts() {
  static ServedReports served;
  SetReportServersHost(&served);
  static ServedCellEvents cellEvents;
  frame::SetGridServerHost(&cellEvents);
  static ServerFolderNodes folderNodes;
  SetFolderServersHost(&folderNodes);
}

}  // namespace pm::reportnav
