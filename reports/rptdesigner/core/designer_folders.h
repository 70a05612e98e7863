#pragma once
// The designer's folders: the user's application data folder (which holds
// the preferences file) given by the host, and the installed data folder
// that a missing preferences file is copied from.
#include <string>

#include "platform/core/collections.h"
#include "rptdesigner_core_export.h"

namespace pm::rptdesigner {

inline constexpr const char* kPreferencesFileName = "JXRPreferences.pref";

// The folder the host gave, without a trailing separator.
RPTDESIGNER_CORE_API void SetAppDataFolder(const CString& folder);
RPTDESIGNER_CORE_API const CString& GetAppDataFolder();
// The application data folder + "/JXRPreferences.pref".
RPTDESIGNER_CORE_API std::string GetPreferencesPath();

// The installed data folder: the folder of the designer's library file
// (where the build puts the default preferences file). Tests put another
// folder in; empty puts the library's back.
RPTDESIGNER_CORE_API std::string GetInstalledDataFolder();
RPTDESIGNER_CORE_API void SetInstalledDataFolder(const std::string& folder);

// Makes sure the preferences file exists in the application data folder:
// a missing one is copied from the installed data folder (never over an
// existing file). Missing in both is fine (the defaults follow). False
// after the "System Error" box when the copy failed.
RPTDESIGNER_CORE_API bool LocatePreferencesFile();

// The folder shown to the user: without its trailing separator.
RPTDESIGNER_CORE_API CString RemoveTrailingBackslash(const CString& folder);

void ResetFolders();

}  // namespace pm::rptdesigner
