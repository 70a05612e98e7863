// The saving and version dialogs in the test host program's "Dialogs"
// menu. The host saves nothing itself: each command runs its dialog over
// the current repository and shows what the dialog handed back.
#include <string>

#include "platform/core/services.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

void RunSaveAs(CWnd* parent) {
  CQNBaseApp* app = QNGetBaseApp();
  CQNFactoryContext* library = QNNewFactoryContext();
  CQNFactoryContext* model = QNNewFactoryContext();
  CQNSaveAsDlg dialog(parent, false);
  dialog.m_hRepository = app != nullptr ? app->GetCurrentRepository() : 0;
  dialog.m_pLibraryContext = library;
  dialog.m_pModelContext = model;
  dialog.m_bOfferTemplate = 0;
  if (dialog.DoModal() == IDOK) {
    const std::string text = std::string("Save as '") + QNFactoryContextGetName(model) +
                             "' into '" + QNFactoryContextGetName(library) + "' (model id " +
                             std::to_string(QNFactoryContextGetObjectId(model)) + ")";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION, 0);
  }
  QNDeleteFactoryContext(model);
  QNDeleteFactoryContext(library);
}

const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back({40501, "Save As", RunSaveAs});
  return true;
}();

}  // namespace
