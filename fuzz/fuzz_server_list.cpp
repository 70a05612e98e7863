// Arbitrary bytes as the report list a report server answers: the table
// read from them is what a registered server lists, and the browser places,
// updates and removes its served reports from it.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "platform/core/lfile.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/servers/core/external_server.h"

namespace {

using namespace pm::reportnav;

std::string g_path;

KWBRRC Server(LONG_PTR, LONG_PTR, int message, LONG_PTR a1, LONG_PTR, LONG_PTR) {
  if (message != KWBR_LIST_REPORTS) return KWBR_OK;
  const HFILE file = _lopen(g_path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return KWBR_FAILED;
  HRTM table = 0;
  const int read = rtm_read(file, &table, 0, nullptr, nullptr);
  _lclose(file);
  if (!read || table == 0) return KWBR_FAILED;
  *reinterpret_cast<HRTM*>(a1) = table;
  return KWBR_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Browser().flags = KWBR_UNATTENDED;
  g_path = pm::fuzz::InputFile("list.rtm", data, size).string();
  CreateSystemFolders();
  Browser().frame = true;
  RegisterReportServer("Fuzz", 1, "Tools\nOne", 0, &Server);
  if (CExternalServer* server = FindExternalServer("Fuzz")) server->RefreshReports("1^A^4^B");
  UnregisterReportServer("Fuzz", 0);
  Browser().frame = false;
  DestroySystemFolders();
  report::DeleteAllReports();
  DeleteAllReportDefs();
  return 0;
}
