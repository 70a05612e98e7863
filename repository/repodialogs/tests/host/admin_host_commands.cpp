// The administration and inspection windows in the test host program's
// "Dialogs" menu: the repository manager through its host entry, the
// object list and the list of live result tables.
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/inspection_dialogs.h"
#include "repository/repodialogs/tests/test_host.h"

namespace {

const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back(
      {40701, "Repository Manager", [](CWnd* parent) { QNCllbckDoRepositoryMgr(parent, 1); }});
  // The window deletes itself when it is closed.
  commands.push_back({40702, "Object List", [](CWnd* parent) { new CObjectListDlg(parent); }});
  commands.push_back({40703, "Result Tables", [](CWnd* parent) {
                        CRtmListDlg dialog(parent);
                        dialog.DoModal();
                      }});
  return true;
}();

}  // namespace
