/*
 * Keeps the two folder settings in process-wide strings and uses them to find the preferences file
 * or to put a default copy in place. The host has to call SetAppDataFolder before
 * LocatePreferencesFile, since the target path is built from that setting. The source folder is
 * the override if one is set, otherwise it is worked out from the loaded library on each call.
 */
#include "reports/rptdesigner/core/designer_folders.h"

#include <filesystem>

#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace pm::rptdesigner {

namespace {

// Never destroyed: the library's unload clears them, and that can run after
// the statics of this file are gone.
CString& AppData() {
  static auto* folder = new CString;
  return *folder;
}
std::string& InstalledOverride() {
  static auto* folder = new std::string;
  return *folder;
}

// The folder of the designer's library file.
std::string OwnLibraryFolder() {
  const std::string file = pm::platform::LoadedLibraryPath(GetModuleHandle("rptdesigner"));
  if (file.empty()) return {};
  std::error_code ec;
  // The error code form reports a path that cannot be resolved as an empty folder instead of
  // throwing.
  const auto path = std::filesystem::canonical(file, ec);
  return ec ? std::string() : path.parent_path().string();
}

void ShowSystemError(DWORD error) {
  MessageBox(nullptr, ::ErrorText(error).c_str(), "System Error", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void SetAppDataFolder(const CString& folder) { AppData() = folder; }
const CString& GetAppDataFolder() { return AppData(); }
std::string GetPreferencesPath() { return AppData() + "/" + kPreferencesFileName; }

std::string GetInstalledDataFolder() {
  return InstalledOverride().empty() ? OwnLibraryFolder() : InstalledOverride();
}
void SetInstalledDataFolder(const std::string& folder) { InstalledOverride() = folder; }

bool LocatePreferencesFile() {
  const std::string path = GetPreferencesPath();
  if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const std::string folder = GetInstalledDataFolder();
  if (folder.empty()) {
    ShowSystemError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::string source = folder + "/" + kPreferencesFileName;
  if (GetFileAttributes(source.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  // TRUE makes the copy fail if the target has appeared since the check above, so an existing file
  // is kept.
  if (!CopyFile(source.c_str(), path.c_str(), TRUE)) {
    ShowSystemError(GetLastError());
    return false;
  }
  return true;
}

// Takes off one separator at most, of either kind: "C:\data\" becomes "C:\data".
CString RemoveTrailingBackslash(const CString& folder) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
    return folder.substr(0, folder.size() - 1);
  }
  return folder;
}

void ResetFolders() {
  AppData().clear();
  InstalledOverride().clear();
}

}  // namespace pm::rptdesigner
