#pragma once
// First-run migration of the old INI files into the profile, and the other
// per-user files and folders of the start-up: spelling lexicons, help file,
// toolbar state reset, reports folder, report designer preferences.
#include <string>
#include <vector>

#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/registry.h"

namespace pm::shell {

// How a value is written in a section state (0 to 4; 4 drops).
int SectionState(const std::string& sectionLine);
// The state rule of one value: 't' text, 'n' number, 0 dropped.
char ValueRule(int state, const std::string& key);

// One value of an old INI file as the migration writes it.
struct IniWrite {
  std::string section, key;
  bool asNumber = false;
  std::string text;
  int number = 0;
};
// The writes of one old INI file's text: fixedSection null for
// modelstudio.ini (its section lines decide), else every value goes there.
std::vector<IniWrite> ParseOldIni(const std::string& text, const char* fixedSection);

// Copies the three old INI files of the Windows folder into the profile when
// the application's profile key does not exist yet. Answers whether it ran.
bool MigrateOldIniFiles(const pm::platform::AppProfile& profile);

// "TBDataRev" below 1: the bar sections go from modelstudio.ini and it becomes 1.
void ResetToolbarState(const CArdel2Settings& settings);
// "JXR Ardel RUFolder" of "JXR Ardel" keeps its value or gets the default:
// the installation's "Reports" folder, or "c:\Reports\"; where that folder
// does not exist, "Reports" in the program's folder of the user's data
// folder (made here).
void WriteReportsFolderDefault(const pm::platform::AppProfile& profile);

// The four user lexicons in the per-user folder (program path: the running
// program's Windows path).
void ProvideUserLexicons(const std::string& userFolder, const std::string& programPath);
// The help file: the given path, else MODELSTUDIO.HLP beside it, else the bare name.
std::string LocateHelpFile(const std::string& helpPath);
// JXRPreferences.pref copied from the Windows folder when the user has none.
void ProvideReportPreferences(const std::string& userFolder);

// An installation value under HKLM (key null: SOFTWARE\Halvane\Norvex Quorba\4.1).
BOOL ReadInstallValue(std::string& value, LPCSTR name, LPCSTR keyPath);

}  // namespace pm::shell
