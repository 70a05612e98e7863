// The library and session dialogs in the test host program's "Dialogs"
// menu: the library manager, the session manager over the current
// repository and the attach dialog of naming standards models.
#include <string>

#include "repository/repodialogs/attach_standards.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repodialogs/tests/test_host.h"

namespace {

const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back(
      {40401, "Library Manager", [](CWnd* parent) { pm::repodialogs::RunLibraryManager(parent); }});
  commands.push_back({40402, "Session Manager", [](CWnd* parent) {
                        CQNBaseApp* app = QNGetBaseApp();
                        pm::repodialogs::RunSessionManager(
                            parent, app != nullptr ? app->GetCurrentRepository() : 0,
                            "Repository Map To PUnits and Versions");
                      }});
  commands.push_back({40403, "Attach Standards Model", [](CWnd* parent) {
                        std::string path;
                        pm::repodialogs::RunAttachStandards(parent, 4, path);
                      }});
  return true;
}();

}  // namespace
