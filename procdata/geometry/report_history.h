#pragma once
// The recent report history that the main program and the report template
// designer share: the folder used last for reports and up to 10 report
// paths, the most recent first. It lives in the host application's profile
// (section "JXR Ardel") from one run to the next; changes stay in memory
// until SaveJXRHistory.
//
// The profile belongs to the host: window programs hand theirs over with
// SetReportHistoryProfile. Without one the values can be neither read nor
// written: the history starts with the defaults and saving does nothing.
#include <string>

#include "platform/core/resources.h"
#include "platform/core/wintypes.h"
#include "procdata_export.h"
#include "uiresources/command_ids.h"

namespace pm::platform {
class AppProfile;
}

inline constexpr char kJXRSection[] = "JXR Ardel";
inline constexpr char kJXRFolderValue[] = "JXR Ardel RUFolder";
inline constexpr char kJXRCountValue[] = "JXR Ardel MRUReportsCount";
inline constexpr char kJXRReportValue[] = "JXR Ardel MRUReports";  // then "-%d"
inline constexpr char kJXRDefaultFolder[] = "C:\\Reports\\";
inline constexpr int kJXRMaxReports = 10;

PROCDATA_API void JXRHistory_AddReportToHistory(const std::string& path);
PROCDATA_API void JXRHistory_ChangeFolderHistory(const std::string& folder);
PROCDATA_API std::string JXRHistory_GetFolderHistory();
PROCDATA_API int JXRHistory_GetReportHistoryCount();
// Empty for an index outside 0 to count - 1.
PROCDATA_API std::string JXRHistory_GetNthReport(int index);
PROCDATA_API void SaveJXRHistory();
// The menu is a pop-up's items (the window layer builds its menus from these
// records): without a menu or with an empty list nothing changes; otherwise
// the commands first + 9 down to first are removed (wherever they stand) and
// one item per entry, command first + i, is appended.
PROCDATA_API void AddJXRRollOver(pm::platform::MenuItem* menu, pm::uiresources::CommandId firstId);
// The entry at a 0-based position (not a command id); empty outside the list.
PROCDATA_API void GetJXRReportStr(int index, std::string& out);

namespace pm::procdata {

// The host's profile (null: none); it must outlive its use here.
PROCDATA_API void SetReportHistoryProfile(const pm::platform::AppProfile* profile);
// Tests: forgets the history (it is loaded again on the next call) and the profile.
PROCDATA_API void ResetReportHistory();

}  // namespace pm::procdata
