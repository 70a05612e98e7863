// The security dialogs in the test host program's "Dialogs" menu: the
// security manager over the current repository and the security profile
// manager on its own.
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/profile_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/security_manager.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

// The lambda runs while the file's namespace-scope objects are initialised, so both commands are
// in the menu list without a call from anywhere else; the bool only gives that initialiser a place
// to run.
const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back({40601, "Security Manager",
                      [](CWnd* parent) { pm::repodialogs::RunSecurityManager(parent, nullptr); }});
  commands.push_back({40602, "Security Profiles", [](CWnd* parent) {
                        CQNBaseApp* app = QNGetBaseApp();
                        const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
                        // The order of the tests matters: the app pointer is checked before it is
                        // used, and the administrator query is made only with a repository handle
                        // other than 0. With no app the handle is 0 and manage is false, yet the
                        // dialog still opens.
                        const bool manage =
                            app != nullptr &&
                            (app->IsUserAdmin() != 0 ||
                             (repository != 0 && QNIsUserQuillonAdministrator(repository) != 0));
                        // Taken from the layer's current repository object, not from the handle
                        // above; 0 when there is none.
                        const LONG client = CQNObject::m_pCurrentRepository != nullptr
                                                ? CQNObject::m_pCurrentRepository->ClientId()
                                                : 0;
                        QNUIProfilesDlg dialog(parent, client, manage);
                        dialog.DoModal();
                      }});
  return true;
}();

}  // namespace
