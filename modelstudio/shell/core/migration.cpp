/*
 * Carries settings from old ini files into the application profile and puts default folders and
 * user files in place. MigrateOldIniFiles reads each old file, ParseOldIni cuts it into lines,
 * SectionState turns a section header into a state, and ValueRule uses that state to choose text,
 * number or nothing for each key. The resulting writes are applied in the order of the old file.
 * The import must run before the profile's registry key exists, because an existing key ends it at
 * once. The other functions are separate steps, and those that provide user files leave a readable
 * one as it is.
 */
#include "modelstudio/shell/core/migration.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/basicutil/string_functions.h"
#include "platform/core/profile.h"
#include "platform/core/registry.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"

namespace pm::shell {
namespace {

// Keys of the main section that hold text; a key not listed there is read as a number. Without its
// entry, "Title=Plan" would be dropped, as "Plan" has no leading digits. The size is written out,
// so it has to match the list: a larger one would leave null entries for InTable to compare.
constexpr std::array<const char*, 69> kTextKeys = {"abcpath",
                                                   "ActivityPrefix",
                                                   "ActivSpellSelect",
                                                   "ArrowSpellSelect",
                                                   "AuthorInitials",
                                                   "AuthorName",
                                                   "bdstpid",
                                                   "bdstpid90",
                                                   "bdutpid",
                                                   "bmppath",
                                                   "BoldTreeFnt",
                                                   "xvxpath",
                                                   "CCSpellSelect",
                                                   "cdatpid",
                                                   "cditpid",
                                                   "ClassName",
                                                   "conflicts only",
                                                   "connect on startup",
                                                   "currency",
                                                   "currsymb",
                                                   "ddatpid",
                                                   "dditpid",
                                                   "dgrntpid",
                                                   "DgrSpellSelect",
                                                   "dgrtpid",
                                                   "DiagnosticDumpPath",
                                                   "DICTIONARY_PATH",
                                                   "EASpellSelect",
                                                   "eaxpath",
                                                   "Enable",
                                                   "EntSpellSelect",
                                                   "execute dialog position",
                                                   "folder tree root node",
                                                   "graphical changes",
                                                   "GrdFnt",
                                                   "HdrFootFields",
                                                   "ImportPathFile",
                                                   "kwdpath",
                                                   "QNModelsHeight",
                                                   "QNOpenDialog",
                                                   "QNShowDetails",
                                                   "QNSubjectsHeight",
                                                   "QNTreeHeight",
                                                   "QNTreeWidth",
                                                   "ModelSpellSelect",
                                                   "nttpid",
                                                   "object info position",
                                                   "openpath",
                                                   "OrgBoxDelimiter",
                                                   "palpath",
                                                   "PctWidth",
                                                   "PDFpath",
                                                   "query output position",
                                                   "reportpath",
                                                   "ResourceSpellSelect",
                                                   "RoleSpellSelect",
                                                   "RoleTypeSpellSelect",
                                                   "rpttpid",
                                                   "simpath",
                                                   "swtpid",
                                                   "tbtpid",
                                                   "textpath",
                                                   "timeunits",
                                                   "Title",
                                                   "TreeFnt",
                                                   "UDPSpellSelect",
                                                   "update script position",
                                                   "vdiffpath",
                                                   "WindowName"};

// The opposite default to kTextKeys: in state 1 these keys are numbers and all others are text.
constexpr std::array<const char*, 12> kNumberKeys = {
    "XVACCcnt", "XVACTcnt",        "XVARRcnt",
    "XVDUScnt", "confirm_changes", "NumberX1",
    "PageX1",   "ReaderX1",        "JXR Ardel MRUReportsCount",
    "StatusX1", "TitleX1",         "UsedAtX2"};

template <size_t N>
bool InTable(const std::array<const char*, N>& table, const std::string& key) {
  for (const char* k : table)
    if (bstrcmpi(k, key.c_str()) == 0) return true;
  return false;
}

bool Equals(const std::string& a, const char* b) { return bstrcmpi(a.c_str(), b) == 0; }

// The leading decimal integer of a value (white space, sign, digits); false
// when there is none.
bool LeadingNumber(const std::string& value, int& out) {
  // " 42abc" gives 42 and "-7" gives -7, while "abc" and a lone "-" give false and leave out
  // untouched.
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  size_t start = i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return false;
  out = static_cast<int>(std::strtol(value.c_str() + start, nullptr, 10));
  return true;
}

// The Windows folder's text, empty when it cannot be found (or is too long).
std::string WindowsDir() {
  char buffer[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectory(buffer, MAX_PATH);
  // When the buffer is too small the call returns the size it needs, not 0, so both cases are
  // tested.
  if (n == 0 || n > MAX_PATH) return {};
  return buffer;
}

// Tests by opening, so a file that exists but can't be opened counts as absent.
bool CanRead(const std::string& path) {
  std::ifstream in(pm::platform::ResolvePath(path), std::ios::binary);
  return in.good();
}

// Copies a file without ever replacing one that exists.
void CopyNew(const std::string& from, const std::string& to) {
  // The result is dropped on purpose of the callers' test: after a failed copy CanRead still finds
  // no user file, so a later call tries again.
  CopyFile(from.c_str(), to.c_str(), TRUE);
}

void MigrateFile(const pm::platform::AppProfile& profile, const std::string& path,
                 const char* fixedSection) {
  std::ifstream in(pm::platform::ResolvePath(path), std::ios::binary);
  // An old file that isn't there is no error; it simply adds no settings.
  if (!in) return;
  // The file is read in binary, so carriage returns reach ParseOldIni, which cuts them. The extra
  // parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const IniWrite& w : ParseOldIni(text, fixedSection)) {
    if (w.asNumber)
      profile.WriteProfileInt(w.section.c_str(), w.key.c_str(), w.number);
    else
      profile.WriteProfileString(w.section.c_str(), w.key.c_str(), w.text.c_str());
  }
}

}  // namespace

std::vector<IniWrite> ParseOldIni(const std::string& text, const char* fixedSection) {
  std::vector<IniWrite> writes;
  const bool sectioned = fixedSection == nullptr;
  std::string section = sectioned ? std::string() : fixedSection;
  // In a sectioned file, lines before the first header fall under state 4 and are ignored. With a
  // fixed section, state 1 holds for the whole text.
  int state = sectioned ? 4 : 1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    // The last line may lack a line feed; it then runs to the end of the text, and pos moves past
    // the end to stop the loop.
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // At most 499 characters a line; the line ends at its first carriage return.
    if (line.size() > 499) line.resize(499);
    const size_t cut = line.find_first_of("\r\n");
    if (cut != std::string::npos) line.resize(cut);
    if (!line.empty() && line[0] == '[') {
      // With a fixed section, headers in the text neither change the section nor the state.
      if (!sectioned) continue;
      // Takes off the first and last character, so "[Ardel]" becomes "Ardel". A lone "[" gives an
      // empty name. SectionState gets the whole line because it compares with the brackets on.
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      state = SectionState(line);
      continue;
    }
    const size_t eq = line.find('=');
    // Lines without "=" and keys without a value write nothing, so "Title=" doesn't replace a
    // setting with empty text. Only the first "=" divides: "a=b=c" has key "a" and value "b=c".
    if (eq == std::string::npos || eq + 1 >= line.size()) continue;
    IniWrite w;
    w.section = section;
    w.key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    switch (ValueRule(state, w.key)) {
      case 't':
        w.text = value;
        writes.push_back(std::move(w));
        break;
      case 'n':
        // A value with no leading number is dropped rather than written as 0.
        if (LeadingNumber(value, w.number)) {
          w.asNumber = true;
          writes.push_back(std::move(w));
        }
        break;
      default:
        break;
    }
  }
  return writes;
}

// The states mean: 0 numbers except kTextKeys, 1 text except kNumberKeys, 2 numbers only, 3 text
// only, 4 nothing carried over. An unlisted section gets 3, so its values are kept as they stand.
int SectionState(const std::string& line) {
  // Only the first ten characters are compared, which covers every numbered toolbar section, such
  // as "[Ardel-Bar3]".
  if (line.size() >= 10 && bstrncmpi(line.c_str(), "[Ardel-Bar", 10) == 0) return 4;
  if (Equals(line, "[Ardel]")) return 0;
  if (Equals(line, "[JXR Ardel]") || Equals(line, "[ujm]")) return 1;
  if (Equals(line, "[Ardel-Summary]") || Equals(line, "[Ardel-ToolBarManager]")) return 4;
  if (Equals(line, "[Column Width]") || Equals(line, "[ActivSpellUDPSels]") ||
      Equals(line, "[ArrowSpellUDPSels]") || Equals(line, "[SpellUDPListValSels]"))
    return 2;
  return 3;
}

// Answers 't' for text, 'n' for a number and 0 for a line to skip. A new state needs a case here,
// or its lines are skipped.
char ValueRule(int state, const std::string& key) {
  switch (state) {
    case 0:
      return InTable(kTextKeys, key) ? 't' : 'n';
    case 1:
      return InTable(kNumberKeys, key) ? 'n' : 't';
    case 2:
      return 'n';
    case 3:
      return 't';
    default:
      return 0;
  }
}

bool MigrateOldIniFiles(const pm::platform::AppProfile& profile) {
  const std::string keyPath =
      "Software\\" + profile.RegistryKey() + "\\" + profile.ApplicationName();
  HKEY key = nullptr;
  // The key is opened, not created, so this test leaves no trace. If it opens, the profile already
  // has settings that old values must not overwrite.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    return false;
  }
  struct OldFile {
    const char* name;
    const char* section;
  };
  // The main file brings its own section headers. The other two go whole into the one section
  // named here.
  const OldFile files[] = {
      {"modelstudio.ini", nullptr}, {"ArdelRPT.ini", "ArdelRPT"}, {"ArdelLoc.ini", "ArdelLoc"}};
  for (const OldFile& f : files) {
    const std::string folder = WindowsDir();
    if (folder.empty()) continue;
    MigrateFile(profile, folder + "\\" + f.name, f.section);
  }
  // True means the import was tried, even when none of the old files was found.
  return true;
}

void ResetToolbarState(const CArdel2Settings& settings) {
  // The stored revision makes this a one-time step: a missing value reads as 0 and lets it run,
  // and 1 or more ends it.
  if (static_cast<int>(settings.GetDefaultSectProfileInt("TBDataRev", 0)) >= 1) return;
  for (int i = 0; i <= 8; ++i) {
    const std::string section = "Ardel-Bar" + std::to_string(i);
    // A null key name removes the whole section, not just one value.
    WritePrivateProfileString(section.c_str(), nullptr, nullptr, "modelstudio.ini");
  }
  // Written last, so a run that is cut short starts over next time; removing a section twice does
  // no harm.
  settings.WriteDefaultSectProfileInt("TBDataRev", 1);
}

// The value is cleared first, so on FALSE the caller finds it empty, not holding an earlier text.
// A null keyPath selects the program's own installation key.
BOOL ReadInstallValue(std::string& value, LPCSTR name, LPCSTR keyPath) {
  value.clear();
  std::string path;
  if (keyPath) {
    path = keyPath;
  } else {
    path = "SOFTWARE\\Halvane\\Norvex Quorba\\4.1";
  }
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return FALSE;
  char buffer[128] = {};
  // The size goes in as the room in the buffer. Data longer than 128 bytes makes the query fail,
  // and the function then returns FALSE instead of a cut text.
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LSTATUS rc =
      RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  // Closed before the result is looked at, so the failure path releases the key too.
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return FALSE;
  // Registry text need not be stored with its end mark. The zeroed buffer ends shorter data, and
  // this line ends data that fills it.
  buffer[sizeof buffer - 1] = '\0';
  // An empty entry counts as a missing one, so WriteReportsFolderDefault falls back to its fixed
  // folder.
  if (buffer[0] == '\0') return FALSE;
  value = buffer;
  return TRUE;
}

// "Reports" in the program's folder of the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share), made when missing; empty when it
// can't be made.
std::string UserReportsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path folder =
      data != nullptr && *data != '\0'
          ? std::filesystem::path(data)
          : std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
  folder /= "processmodeller";
  folder /= "Reports";
  std::error_code error;
  // The error code form reports failure without throwing. Its return value is no use here, as it
  // is false for a folder that already exists, so the directory test below decides.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return {};
  // The closing slash matches the other defaults, which end in a separator too.
  return folder.string() + "/";
}

void WriteReportsFolderDefault(const pm::platform::AppProfile& profile) {
  std::string installed;
  // An installation in "C:\Studio" gives "C:\Studio\Reports\".
  std::string def = ReadInstallValue(installed, "Installed in Directory", nullptr)
                        ? installed + "\\Reports\\"
                        : "c:\\Reports\\";
  // A default folder that does not exist would be warned about at every
  // start of the report designer: the user's own one stands in.
  if (GetFileAttributes(def.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::string own = UserReportsFolder();
    if (!own.empty()) def = own;
  }
  // A folder already stored wins over the default and is written back unchanged; the existence
  // test above applies to the default alone.
  const std::string value =
      profile.GetProfileString("JXR Ardel", "JXR Ardel RUFolder", def.c_str());
  profile.WriteProfileString("JXR Ardel", "JXR Ardel RUFolder", value.c_str());
}

void ProvideUserLexicons(const std::string& userFolder, const std::string& programPath) {
  std::string lexFolder;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Halvane\\Norvex Quorba\\4.1\\SSCE", 0, KEY_READ,
                   &key) == ERROR_SUCCESS) {
    char buffer[MAX_PATH + 1] = {};
    // One less than the buffer, so its last zero byte stays and the text always ends.
    DWORD size = MAX_PATH;
    DWORD type = 0;
    if (RegQueryValueEx(key, "UserLexPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                        &size) == ERROR_SUCCESS)
      lexFolder = buffer;
    RegCloseKey(key);
  }
  if (userFolder.empty()) return;

  char drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
  _splitpath(programPath.c_str(), drive, dir, nullptr, nullptr);
  // The folder is held without its drive, which goes back in through _makepath below.
  std::string folder = dir;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  // Up the folder until "\binaries" has been removed or nothing is left.
  for (;;) {
    const size_t slash = folder.rfind('\\');
    if (slash == std::string::npos) break;
    const std::string removed = folder.substr(slash);
    folder.resize(slash);
    if (bstrcmpi(removed.c_str(), "\\binaries") == 0) break;
  }
  for (const char* name : {"accent", "correct", "html", "userdic"}) {
    const std::string file = std::string(name) + ".tlx";
    const std::string user = userFolder + "\\" + file;
    // The user's own lexicon may hold added words, so it is left alone.
    if (CanRead(user)) continue;
    const std::string lexicon = lexFolder + "\\" + file;
    char installed[_MAX_PATH] = {};
    // The data folder travels in the name part, which gives for example
    // "C:\Apps\Studio\data\accent.tlx".
    const std::string installName = std::string("data\\") + name;
    _makepath(installed, drive, (folder + "\\").c_str(), installName.c_str(), "tlx");
    // The folder from the registry comes before the installed one. The test for empty matters, as
    // "" would turn the path into "\accent.tlx" at the root.
    if (!lexFolder.empty() && CanRead(lexicon)) {
      CopyNew(lexicon, user);
    } else if (CanRead(installed)) {
      CopyNew(installed, user);
    }
  }
}

// Tries the given path, then MODELSTUDIO.HLP in the same folder. The bare name returned last is
// not tested, so a result doesn't prove that the help file exists.
std::string LocateHelpFile(const std::string& helpPath) {
  if (CanRead(helpPath)) return helpPath;
  char drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
  _splitpath(helpPath.c_str(), drive, dir, nullptr, nullptr);
  const std::string beside = std::string(drive) + dir + "MODELSTUDIO.HLP";
  if (CanRead(beside)) return beside;
  return "MODELSTUDIO.HLP";
}

// Gives the user a copy of the preferences in the Windows folder when there is none yet. With no
// user folder, no Windows folder or no file to copy, it does nothing and reports nothing.
void ProvideReportPreferences(const std::string& userFolder) {
  if (userFolder.empty()) return;
  const std::string user = userFolder + "\\JXRPreferences.pref";
  if (CanRead(user)) return;
  const std::string folder = WindowsDir();
  if (folder.empty()) return;
  const std::string windows = folder + "\\JXRPreferences.pref";
  if (CanRead(windows)) CopyNew(windows, user);
}

}  // namespace pm::shell
