#include "tools/fileupgrade/earlyreader/upgrade_app.h"

#include <cctype>
#include <cstring>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/file_paths.h"
#include "platform/core/file_replace.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/old_model_decoder.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "uiresources/string_ids.h"
#include "uiresources/uiresources.h"

namespace pm::fileupgrade {
namespace {

constexpr char kProfileFile[] = "MODELSTUDIO.INI";
constexpr char kHelpFile[] = "MODELSTUDIO.HLP";
constexpr char kRegistryKey[] = "Ardel File Conversion Utility";
constexpr char kProgramTitle[] = "fileupgrade";
constexpr uDate kEraStarts[5] = {
    {0, 0, 0}, {1989, 1, 8}, {1926, 12, 25}, {1912, 7, 30}, {1868, 9, 8}};

UpgradeApp* g_app = nullptr;
ResourceLibraryCall g_resources = &GetRC_Handle;

char* MessageCopy(pm::uiresources::StringId id) { return CopyStr(LoadMsgStr(id)); }

int ProgramSectionInt(const char* key, int default_value) {
  return g_app ? g_app->GetSectionInt(key, default_value) : default_value;
}

// Zoom fitting the drawing area on the screen, truncated toward zero.
int FitScale(double x, double y) {
  const double a = x / (g_aawdt * 10.0), b = y / (g_aahgt * 10.0);
  return static_cast<int>(a < b ? a : b);
}

bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

UpgradeApp* App() { return g_app; }
void SetResourceLibraryCall(ResourceLibraryCall call) { g_resources = call ? call : &GetRC_Handle; }

UpgradeApp::UpgradeApp() : profile_(kProgramTitle) {
  Settings() = ProgramSettings{};
  g_app = this;
}

UpgradeApp::~UpgradeApp() {
  if (g_app == this) g_app = nullptr;
  SetSectionInt(nullptr);
}

int UpgradeApp::GetSectionInt(const char* key, int default_value) const {
  return static_cast<int>(profile_.GetProfileInt(section_.c_str(), key, default_value));
}

std::string UpgradeApp::GetSectionString(const char* key, const char* default_value) const {
  return profile_.GetProfileString(section_.c_str(), key, default_value);
}

BOOL UpgradeApp::Start() {
  // The profile file, and the help file beside the program or by its bare name.
  profile_.SetProfileName(kProfileFile);
  {
    std::string given = program_path + ".HLP";
    if (!pm::platform::PathExists(given)) {
      char drive[MAX_PATH] = {}, dir[MAX_PATH] = {};
      _splitpath(given.c_str(), drive, dir, nullptr, nullptr);
      const std::string beside = std::string(drive) + dir + kHelpFile;
      given = pm::platform::PathExists(beside) ? beside : kHelpFile;
    }
    help_file_ = given;
  }
  // The library's first start-up stage (message buffer, default fonts) over
  // this program's resource library.
  const pm::procdata::ResourceLibraryBinder previous =
      pm::procdata::SetResourceLibraryBinder(g_resources);
  const int first_stage = NGInit1();
  pm::procdata::SetResourceLibraryBinder(previous);
  if (!first_stage) return FALSE;
  // The display settings, the help hook and the status texts.
  InitAppSettings();
  InstallLibraryHelp();
  set_global_status_strings(&statuses_);
  section_ = LoadMsgStr(pm::uiresources::kStrArdel);
  // The library's texts and settings, and the junction font.
  LibraryTextsAndSettings();
  statuses_.LoadStatusStrings();
  str_to_logfont(g_juncfnt, &g_juncfont);
  gh_juncfont = CreateFontIndirect(&g_juncfont);
  // Later settings live under the program's registry key.
  profile_.SetRegistryKey(kRegistryKey);
  SetSectionInt(&ProgramSectionInt);
  started_ = true;
  return TRUE;
}

void UpgradeApp::LibraryTextsAndSettings() {
  g_dtypestxt[0] = EmptyString();
  for (int i = 1; i <= g_dtypecnt && i < 19; ++i)
    g_dtypestxt[i] = MessageCopy(
        pm::uiresources::NextString(pm::uiresources::kStrOnly15SubPalettes, static_cast<UINT>(i)));
  pm::procdata::LoadCalendarNames();
  for (int i = 0; i < 5; ++i) g_jeras[i] = kEraStarts[i];
  g_cww = gp_cww = nullptr;
  gp_cm = nullptr;

  ProgramSettings& s = Settings();
  figures_.statusbar = GetSectionInt("statusbar", 1);
  figures_.explorer = GetSectionInt("explorer", 1);
  figures_.treewdt = figures_.explorer ? GetSectionInt("treewdt", 220) : 0;
  const pm::procdata::DesktopMetrics m = pm::procdata::CurrentDesktopMetrics();
  g_scrnsx = m.work_area.right - figures_.treewdt - m.vscroll_width;
  g_scrnsy = m.work_area.bottom - 2 * m.menu_height - m.hscroll_height - m.caption_height;
  if (figures_.statusbar) g_scrnsy -= m.caption_height;
  get_intl();
  s.movable = GetSectionInt("movable", 1);
  s.growable = GetSectionInt("growable", 1);
  s.acttextinbox = static_cast<BYTE>(GetSectionInt("acttextinbox", 0));
  const bool us = g_intl.imeasure != 0;
  g_skwdt = g_aawdt = us ? 1040 : 1109;
  g_skhgt = us ? 790 : 767;
  g_aahgt = us ? 638 : 615;
  g_skoffx = GetSectionInt("skoffx", 0);
  g_skoffy = GetSectionInt("skoffy", 88);
  if (g_idefkit == 0 && g_skoffy == 88) {
    g_skoffy = 0;
    g_aahgt += 88;
  }
  g_skwdt = GetSectionInt("skwdt", g_skwdt);
  g_skhgt = GetSectionInt("skhgt", g_skhgt);
  g_aawdt = GetSectionInt("aawdt", g_aawdt);
  g_aahgt = GetSectionInt("aahgt", g_aahgt);
  g_sclk = FitScale(g_scrnsx * 1000.0, g_scrnsy * 1000.0);
  g_sclbk = FitScale(g_scrnsx * 1000.0, g_scrnsy * 100.0);
  s.boxshadows = GetSectionInt("boxshadows", 1);
  s.ping = GetSectionInt("ping", 1);
  s.ArrowWidth = static_cast<BYTE>(GetSectionInt("ArrowWidth", 1));
  s.SortArrows = GetSectionInt("SortArrows", 0);
  s.ShowArrowNames = GetSectionInt("ShowArrowNames", 1);
  s.squiggles = GetSectionInt("squiggles", 1);
  s.llcorner = GetSectionInt("llcorner", 0);
  s.dispcolors = GetSectionInt("dispcolors", 1);
  s.ICOMBreak = static_cast<BYTE>(GetSectionInt("ICOMBreak", 0));
  g_autosave = 0;
  g_autosavemode = 0;
  s.hiblock = GetSectionInt("hiblock", 1);
  g_to_para_flg = static_cast<short>(GetSectionInt("paraflg", 1));
}

void UpgradeApp::FreeLibraryTexts() {
  DeleteFontObject(gh_juncfont);
  gh_juncfont = nullptr;
  NGUnInit1();
}

void UpgradeApp::Exit() {
  if (!started_) return;
  statuses_.FreeStatusStrings();
  set_global_status_strings(nullptr);
  FreeLibraryTexts();
  TerminateAppSettings();
  SetSectionInt(nullptr);
  started_ = false;
}

std::string UpgradeApp::CheckArgument(const std::string& argument) const {
  const size_t n = argument.size();
  // A folder does not count as a file to convert, whatever its name ends in.
  std::string path = argument;
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelLoaded, path.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
    return std::string();
  }
  if (n <= 5) return argument;
  const bool quoted = argument.back() == '"';
  const std::string tail = quoted ? argument.substr(n - 5, 4) : argument.substr(n - 4);
  if (EqualNoCase(tail, ".xv1")) return argument;
  AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrArdelFileFormatModel, argument.c_str()),
                MB_OK | MB_ICONEXCLAMATION);
  return std::string();
}

// ---- The conversion run ---------------------------------------------------

namespace {

const struct {
  DWORD code;
  pm::uiresources::StringId message;
} kDialogErrors[] = {
    {1, pm::uiresources::kStrCommonDialogBoxInitialization},
    {2, pm::uiresources::kStrCommonDialogBoxFunctionFailedInitialization},
    {3, pm::uiresources::kStrENABLETEMPLATEFlagSetWithoutCorrespondingTemplate},
    {4, pm::uiresources::kStrENABLETEMPLATEFlagSetWithoutCorrespondingInstance},
    {5, pm::uiresources::kStrCommonDialogBoxFunctionFailedLoad},
    {6, pm::uiresources::kStrCommonDialogBoxTemplateFound},
    {7, pm::uiresources::kStrCommonDialogBoxTemplateLoaded},
    {8, pm::uiresources::kStrCommonDialogBoxFunctionFailedLock},
    {9, pm::uiresources::kStrCommonDialogBoxFunctionUnableAllocate},
    {10, pm::uiresources::kStrCommonDialogBoxFunctionUnableLock},
    {11, pm::uiresources::kStrENABLEHOOKFlagSetWithout},
    {12, pm::uiresources::kStrCommonDialogBoxRegisterWindowMessage},
    {0x3001, pm::uiresources::kStrInsufficientMemory},
    {0x3002, pm::uiresources::kStrFilenameInvalid},
    {0x3003, pm::uiresources::kStrTooManyFilesSpecified},
    {0xFFFF, pm::uiresources::kStrDialogBoxCreated},
};

std::string NameOf(const std::string& path) {
  char name[MAX_PATH] = {}, ext[MAX_PATH] = {};
  _splitpath(path.c_str(), nullptr, nullptr, name, ext);
  return std::string(name) + ext;
}

std::string ExtensionOf(const std::string& path) {
  char ext[MAX_PATH] = {};
  _splitpath(path.c_str(), nullptr, nullptr, nullptr, ext);
  return ext[0] == '.' ? std::string(ext + 1) : std::string(ext);
}

// Revisions 53 to 62 as the main program reads their sections.
int DecodeOldSections(HANDLE file, sModel* model, short revision) {
  return pm::procdata::DecodeOldModelFile(file, model, revision) ? 1 : 0;
}

// Whether the library's own reader takes the whole file: from revision 63
// its reader, below that the decoder of the older sections.
bool ReadsBack(const std::string& path) {
  sModel* const previous = gp_cm;
  _sCww* const previous_ww = g_cww;
  _sCww* const previous_pww = gp_cww;
  std::string copy = path;
  pm::procdata::LoadSteps steps;
  steps.old_reader = &DecodeOldSections;
  sModel* m = pm::procdata::LoadModelFile(copy.data(), kOpenByProgram, steps);
  gp_cm = previous;
  g_cww = previous_ww;
  gp_cww = previous_pww;
  if (!m) return false;
  pm::procdata::UnlinkModel(m);
  free_model(m);
  return true;
}

void FreeCurrentModel() {
  if (!gp_cm) return;
  sModel* m = gp_cm;
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
}

}  // namespace

int CommDlgError(DWORD code) {
  for (const auto& e : kDialogErrors) {
    if (e.code != code) continue;
    AfxMessageBox(LoadMsgStr(e.message), MB_OK);
    return 1;
  }
  return 0;
}

BOOL StoreConverted(const std::string& old_path, std::string& folder, int loaded, short revision,
                    const RunDialogs& dialogs, bool* failed) {
  const auto fail = [failed] {
    if (failed) *failed = true;
    return FALSE;
  };
  const bool old = revision < 53;
  // A revision above the newest does not count as a model file this program knows: the
  // load said so, and nothing is written.
  if (revision > g_datarev) return fail();
  if ((!gp_cm || !gp_cm->filename) && (loaded || old)) return fail();
  // A file of a revision this program copies is copied only when it reads
  // back whole: a truncated or damaged one is refused (the load said why).
  if (!loaded && !old && !ReadsBack(old_path)) return fail();
  const std::string source = gp_cm && gp_cm->filename ? gp_cm->filename : old_path;
  if (folder.empty()) folder = pm::platform::FolderWithSeparatorOf(source);
  std::string chosen;
  DWORD error = 0;
  if (!dialogs.save) return TRUE;
  if (dialogs.save(folder, NameOf(source), chosen, error) != IDOK) return TRUE;
  folder = pm::platform::FolderWithSeparatorOf(chosen);
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (!EqualNoCase(ExtensionOf(chosen), "XV1")) return TRUE;
  if (!loaded && !old) {
    // A copy onto the file itself would empty it first.
    if (!IsSameFile(old_path.c_str(), chosen.c_str()) &&
        !CopyFile(old_path.c_str(), chosen.c_str(), FALSE)) {
      char reason[257] = {};
      GetErrorMsgFromOS(GetLastError(), reason, 256);
      AfxMessageBox(
          LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating, chosen.c_str(), reason),
          MB_OK | MB_ICONEXCLAMATION);
      if (failed) *failed = true;
    }
  } else if (gp_cm && !save_converted_model(gp_cm, chosen.c_str(), 0)) {
    // The save showed its own message; the run goes on with the next file.
    if (failed) *failed = true;
  }
  return TRUE;
}

bool OnContinue(const std::string& argument, const RunDialogs& dialogs) {
  return OnContinue(
      argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument}, dialogs);
}

bool OnContinue(const std::vector<std::string>& arguments, const RunDialogs& dialogs) {
  bool failed = false;
  gp_cm = nullptr;
  if (!arguments.empty()) {
    // Each file of the command line in turn; one that fails does not stop
    // the others.
    for (const std::string& argument : arguments) {
      std::string path = argument;
      if (!path.empty() && path.back() == '"') path.pop_back();
      if (!path.empty() && path.front() == '"') path.erase(0, 1);
      short revision = 0;
      const int loaded = load_old_model(path.c_str(), &revision);
      std::string folder = pm::platform::FolderWithSeparatorOf(path);
      StoreConverted(path, folder, loaded, revision, dialogs, &failed);
      WritePrivateProfileString("Ardel", "openpath", folder.c_str(), "Ardel40.ini");
      FreeCurrentModel();
    }
  } else {
    std::string name = App() ? App()->GetSectionString("openpath", "") : std::string();
    std::string folder = name;
    for (;;) {
      std::string initial;
      if (name.empty()) {
        char documents[MAX_PATH * 4] = {};
        if (SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, TRUE))
          initial = documents;
        else
          initial = ".";
      } else {
        // A remembered folder is the folder itself; a file's is its folder.
        const DWORD attributes = GetFileAttributes(name.c_str());
        initial = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                      ? name
                      : pm::platform::FolderWithSeparatorOf(name);
      }
      std::vector<std::string> files;
      DWORD error = 0;
      const int answer = dialogs.open ? dialogs.open(initial, files, error) : IDCANCEL;
      if (answer != IDOK) {
        if (!CommDlgError(error)) break;
      }
      for (const std::string& file : files) {
        name = file;
        short revision = 0;
        const int loaded = load_old_model(file.c_str(), &revision);
        if (!StoreConverted(file, folder, loaded, revision, dialogs, &failed)) break;
        FreeCurrentModel();
      }
      FreeCurrentModel();
    }
  }
  FreeCurrentModel();
  return !failed;
}

}  // namespace pm::fileupgrade
