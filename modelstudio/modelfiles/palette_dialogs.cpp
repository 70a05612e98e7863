/*
 * Runs the file dialogs that export a model's palette to an XVP file and import one into the
 * program. Both dialogs start in the folder stored under one setting, run through a shared wrapper
 * that keeps the help id and the open-dialog count, and store the chosen folder before the
 * extension is checked. The file contents are handled by write_palette_file and read_palette_file.
 */
#include "modelstudio/modelfiles/palette_dialogs.h"

#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/modelfiles/core/palette_file.h"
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
#include "procdata/ui/dialogs.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr std::size_t kMaxFolder = 259;
constexpr char kSetting[] = "palpath";

// The folder of "palpath", or the user's documents folder when it is empty.
std::string StartFolder(bool cut) {
  std::string folder = pm::shell::HookGetDefaultSectProfileString(kSetting, "");
  // With cut set, a stored path of 300 characters is shortened to its first 259, one less than
  // MAX_PATH to leave room for the terminating null.
  if (cut && folder.size() > kMaxFolder) folder.resize(kMaxFolder);
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  // Any other result gives an empty string, so the dialog gets no start folder from here.
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

INT_PTR RunCounted(CXVBaseFileDialog& dialog, pm::platform::HelpId help) {
  g_helpid = help;
  ++g_inadialog;
  const INT_PTR answer = dialog.DoModal();
  g_helpid = kHelpNone;
  // The test keeps the count from going below zero if it was already reset while the dialog was
  // up.
  if (g_inadialog > 0) --g_inadialog;
  return answer;
}

void RememberFolder(const std::string& path) {
  pm::shell::HookWriteDefaultSectProfileString(kSetting, pm::platform::FolderOf(path).c_str());
}

}  // namespace

int save_palette_dialog(sModel* model) {
  if (!model) return 0;
  const std::string filter = LoadMsgStr(pm::uiresources::kStrPaletteXvpXvp);
  static const char* const kExtensions[1] = {"XVP"};
  CXVFileSaveDialog dialog(
      "XVP", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_SHOWHELP,
      filter.c_str(), kExtensions, 1, pm::uiresources::kStrCannotSaveFileMustXVP, nullptr);
  dialog.m_ofn.initialDir = StartFolder(false);
  dialog.m_ofn.filterIndex = 1;
  if (RunCounted(dialog, kHelpPaletteExport) != IDOK) return 0;
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  // A name with another extension writes nothing, yet the result is still 1.
  if (bstrcmpi(dialog.GetFileExt().c_str(), "XVP") == 0) write_palette_file(model, path.c_str());
  return 1;
}

int open_palette_dialog() {
  // Checked before the dialog opens, since read_palette_file is handed only the path and no model.
  if (!gp_cm) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCannotReadPaletteFile),
                  MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const std::string filter = LoadMsgStr(pm::uiresources::kStrPaletteXvpXvp);
  CXVBaseFileDialog dialog(TRUE, TRUE, "XVP", nullptr,
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter.c_str(),
                           nullptr);
  dialog.m_ofn.initialDir = StartFolder(true);
  dialog.m_ofn.filterIndex = 1;
  // Cancelling gives 1 here, whereas the export dialog gives 0; 0 is kept for failures.
  if (RunCounted(dialog, kHelpPaletteImport) != IDOK) return 1;
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  const std::string ext = dialog.GetFileExt();
  // A name without an extension is still read; "colors.txt" is skipped and gives 1.
  if (!ext.empty() && bstrcmpi(ext.c_str(), "XVP") != 0) return 1;
  return read_palette_file(path.c_str());
}
