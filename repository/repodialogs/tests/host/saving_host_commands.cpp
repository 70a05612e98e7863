// The saving and version dialogs in the test host program's "Dialogs"
// menu. The host saves nothing itself: each command runs its dialog over
// the current repository and shows what the dialog handed back.
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"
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


void RunConfirmSave(CWnd* parent) {
  CQNConfirmServerSaveDlg dialog(0, parent);
  dialog.DoModal();
}

void RunDisposition(CWnd* parent) {
  CDispositionDlg dialog(parent);
  dialog.m_bModified = 1;
  dialog.m_strFileLabel = ".TV1";
  if (dialog.DoModal() == IDOK) {
    const std::string text = "Disposition " + std::to_string(dialog.m_nDisposition) +
                             ", keep lock " + std::to_string(dialog.m_nKeepLock & 0xFFFF);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION, 0);
  }
}

void RunVersionManager(CWnd* parent) {
  CQNSelectDiffDlg dialog(parent, nullptr, CQNSelectDiffDlg::kQuery);
  dialog.DoModal();
}

void RunDebugOptions(CWnd*) {
  QNUIDebugOptionsDlg dialog;
  dialog.DoModal();
}

void RunSplash(CWnd* parent) {
  // The splash lives for its show time; one at a time.
  static std::unique_ptr<QNUISplash> splash;
  splash = std::make_unique<QNUISplash>(false, 0, parent);
}

const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back({40501, "Save As", RunSaveAs});
  commands.push_back({40502, "Confirm Save", RunConfirmSave});
  commands.push_back({40503, "Close Model", RunDisposition});
  commands.push_back({40504, "Version Manager", RunVersionManager});
  commands.push_back({40505, "Debug Options", RunDebugOptions});
  commands.push_back({40506, "Splash", RunSplash});
  return true;
}();

}  // namespace
