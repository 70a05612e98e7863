/*
 * Lets the user pick an XVX file and exports a model to it or imports one into the current model
 * gp_cm. Both dialogs start in the folder of the model's linked file or, failing that, in the one
 * StartFolder finds, and both remember the folder picked. The reading and writing are done by
 * read_xvx_file and write_xvx_file.
 */
#include "modelstudio/exchange/xvx_dialogs.h"

#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/core/winfile.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/segstore.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr std::size_t kMaxFolder = 259;

INT_PTR RunCounted(CXVBaseFileDialog& dialog, pm::platform::HelpId help) {
  return pm::exchange::RunCountedDialog(dialog, help);
}

using pm::exchange::StartFolder;

// Called before the extension is checked, so the folder is kept even when the file is then not
// read or written.
void RememberFolder(const std::string& path) {
  pm::shell::HookWriteDefaultSectProfileString("xvxpath", pm::platform::FolderOf(path).c_str());
}

}  // namespace

// Returns 0 without a model or on cancel, and 1 once a file was picked, even if another extension
// means that nothing is written.
int export_xvx_dialog(sModel* model, int older) {
  if (!model) return 0;
  std::string folder, name;
  if (model->xvxpath) {
    folder = pm::platform::FolderOf(model->xvxpath);
    name = pm::shell::NameOfPath(model->xvxpath);
  } else {
    folder = StartFolder("xvxpath", false);
  }
  const std::string filter = LoadMsgStr(pm::uiresources::kStrXVXFilesXvxXvx);
  static const char* const kExtensions[1] = {"XVX"};
  CXVFileSaveDialog dialog(
      "XVX", name.empty() ? nullptr : name.c_str(),
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_SHOWHELP, filter.c_str(),
      kExtensions, 1, pm::uiresources::kStrCannotSaveFileMustXVX, nullptr);
  dialog.m_ofn.initialDir = folder;
  dialog.m_ofn.filterIndex = 1;
  if (RunCounted(dialog, kHelpExchangeExport) != IDOK) return 0;
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  if (bstrcmpi(dialog.GetFileExt().c_str(), "XVX") != 0) return 1;
  // The linked file is read first, quietly when it is not answered yet.
  if (gp_cm && gp_cm->xvxpath) {
    // The path is copied first, so the argument does not point into the model being read into. The
    // read goes to gp_cm, whichever model is exported.
    const std::string linked = gp_cm->xvxpath;
    g_xvx_quiet = 1;
    read_xvx_file(gp_cm, linked.c_str());
    g_xvx_quiet = 0;
  }
  write_xvx_file(model, path.c_str(), older);
  return 1;
}

// Unlike the export, a cancel returns 1 here; 0 is returned when there is no current model. A name
// without an extension is still read.
int import_xvx_dialog() {
  if (!gp_cm) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCannotImportXVXFile), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const std::string filter = LoadMsgStr(pm::uiresources::kStrXVXFilesXvxXvx);
  CXVBaseFileDialog dialog(TRUE, TRUE, "XVX", nullptr,
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter.c_str(),
                           nullptr);
  dialog.m_ofn.initialDir =
      gp_cm->xvxpath ? pm::platform::FolderOf(gp_cm->xvxpath) : StartFolder("xvxpath", true);
  dialog.m_ofn.filterIndex = 1;
  if (RunCounted(dialog, kHelpExchangeImport) != IDOK) return 1;
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  const std::string ext = dialog.GetFileExt();
  if (!ext.empty() && bstrcmpi(ext.c_str(), "XVX") != 0) return 1;
  return read_xvx_file(gp_cm, path.c_str());
}

namespace pm::exchange {

// Prefers the stored setting, cut to 259 characters on request: a folder of 300 loses its last 41.
// With no setting it takes the user's documents folder, or an empty string if that call fails.
std::string StartFolder(const char* setting, bool cut) {
  std::string folder = pm::shell::HookGetDefaultSectProfileString(setting, "");
  if (cut && folder.size() > kMaxFolder) folder.resize(kMaxFolder);
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

}  // namespace pm::exchange
