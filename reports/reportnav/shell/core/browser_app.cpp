/*
 * Holds the browser's process-wide state and the entry points through which a host opens, resets
 * and closes it. OpenBrowser takes the host's callbacks, refreshes the session, logs in where
 * needed and then opens or reuses the frame. ResetBrowser is the common way back: it saves what is
 * to be kept, then deletes it, and runs on start, on a changed or failed session and on unloading.
 * The state and the application object are shared by nearly all functions here, so the order of
 * the steps matters.
 */
#include "reports/reportnav/shell/core/browser_app.h"

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/wingdi.h"
#include "reportdata/filterexpr/filterexpr.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {
namespace {

// Used when the host gives no session callback: it reports success and leaves the session as it
// is, so OpenBrowser can call the pointer without a test.
int DefaultSession(KWBRSESSION*) { return 1; }
void DefaultMessage(const char*) {}

// The primary language of the system's default language (low 10 bits of
// its language id), from the process's locale settings.
int PrimaryLanguage() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // The first variable that is set and not empty decides. With LC_ALL empty and LANG
    // "ja_JP.UTF-8" the answer is 0x11; with LC_ALL "de_DE" it is 0x09, whatever LANG says.
    if (value == nullptr || *value == '\0') continue;
    if (std::strncmp(value, "ja", 2) == 0) return 0x11;
    if (std::strncmp(value, "ko", 2) == 0) return 0x12;
    if (std::strncmp(value, "zh", 2) == 0) return 0x04;
    return 0x09;
  }
  return 0x09;
}

void MakeBrowserFont() {
  std::string face = "MS Sans Serif";
  int points = 8;
  switch (PrimaryLanguage()) {
    case 0x11:
      face = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
      points = 10;
      break;
    case 0x12:
      face = "\xB1\xC3\xBC\xAD\xC3\xBC";
      break;
    case 0x04:
      face = "Arial";
      break;
    default:
      break;
  }
  BrowserState& browser = Browser();
  // The size is written in tenths of a point, so the default gives "MS Sans Serif^80".
  browser.fontSpec = face + "^" + std::to_string(points * 10);
  HFONT font = nullptr;
  if (CreateFontFromSpec(&font, browser.fontSpec.c_str(), nullptr) && font != nullptr) {
    // The font is created only to read its description into the state and is deleted again. If it
    // can't be created, the earlier description stays while fontSpec is already new.
    GetObject(font, sizeof(LOGFONT), &browser.font);
    DeleteObject(font);
  }
}

}  // namespace

int SystemPrimaryLanguage() { return PrimaryLanguage(); }

namespace {

void InitBrowserResources() {
  BrowserState& browser = Browser();
  // Done once, until UnloadBrowser frees the resources and clears the flag.
  if (browser.resources) return;
  ResultsHost().initResources(nullptr);
  browser.caption = LoadBrowserString(kStrCaption);
  browser.resources = true;
}

// Blanks around the key and its case don't count, so " PWD " matches. The casts to unsigned char
// are needed because the ctype functions are undefined for negative values.
bool IsPasswordKey(std::string key) {
  while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
  size_t start = 0;
  while (start < key.size() && std::isspace(static_cast<unsigned char>(key[start]))) ++start;
  key = key.substr(start);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key == "pwd" || key == "password" || key == "pass" || key == "passwd";
}

}  // namespace

// --- application object -------------------------------------------------------

BOOL CKwBrowserApp::InitInstance() {
  profileName_ = LoadBrowserString(kStrProfileFile);
  return TRUE;
}

// Asks the host again, which refreshes the stored session, and answers true only if that session
// carries a connection text.
bool CKwBrowserApp::NeedsLogin() {
  BrowserState& browser = Browser();
  if (browser.sessionProc == nullptr) return false;
  if (browser.sessionProc(&browser.session) == 0) return false;
  return browser.session.connection != nullptr;
}

LONG_PTR CKwBrowserApp::Login() {
  BrowserState& browser = Browser();
  // 0 means that the login failed. Any other value is kept to show that the browser made this
  // login itself.
  login_ = Repository().login(0, browser.sessionProc, &browser.session);
  return login_;
}

void CKwBrowserApp::Logout() {
  // A session that the host logged in leaves login_ at 0 and isn't touched. Clearing it below
  // makes a second call do nothing.
  if (login_ == 0) return;
  Repository().logout(Browser().session.session);
  login_ = 0;
}

BOOL CKwBrowserApp::CheckDefaultPrinter() {
  platform::PrinterDefaults printer;
  if (platform::CurrentPrintingService()->GetDefaults(printer)) return TRUE;
  CMessage message(kStrNoPrinter, kMessageWarning, kStyleOk);
  message.Display();
  return FALSE;
}

std::string CKwBrowserApp::GetProfileString(const char* key, const char* fallback) const {
  // Holds a value of at most 4095 characters and its terminator.
  char buffer[4096];
  GetPrivateProfileString(kProfileSection, key, fallback != nullptr ? fallback : "", buffer,
                          sizeof buffer, profileName_.c_str());
  return buffer;
}

BOOL CKwBrowserApp::WriteProfileString(const char* key, const char* value) const {
  return WritePrivateProfileString(kProfileSection, key, value, profileName_.c_str());
}

CKwBrowserApp& BrowserApp() {
  // Process-wide and never destroyed: the library's unloading still uses it.
  static auto* app = new CKwBrowserApp;
  return *app;
}

BrowserState& Browser() {
  // Never destroyed either, so it can still be used while the process shuts down.
  static auto* state = new BrowserState;
  return *state;
}

HINSTANCE BrowserModule() { return pm::platform::GetOrCreateModule("reportnav"); }

std::string LoadBrowserString(UINT id, bool* found) {
  std::optional<std::string> text = pm::platform::LoadResourceString(BrowserModule(), id);
  // Lets the caller tell a missing string from an empty one, since both come back as "".
  if (found != nullptr) *found = text.has_value();
  return text.value_or(std::string());
}

int RefreshSession() {
  BrowserState& browser = Browser();
  // Before the first OpenBrowser there is no callback, and the session counts as good.
  if (browser.sessionProc == nullptr) return 1;
  return browser.sessionProc(&browser.session);
}

std::string MaskConnectionPassword(const std::string& text) {
  std::string out;
  size_t start = 0;
  bool any = false;
  // Key=value pairs separated by ';'.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    // The last pair has no ';' behind it. Its end is the text's size, so start becomes size + 1
    // and the loop stops, after one round for an empty text.
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const size_t eq = part.find('=');
    if (eq != std::string::npos && IsPasswordKey(part.substr(0, eq))) {
      part = part.substr(0, eq + 1) + "****";
      any = true;
    }
    out += part;
    if (end < text.size()) out += ';';
    start = end + 1;
  }
  // Text with a '=' is taken as pairs, so a slash inside a value isn't read as the start of a
  // password.
  if (any || out.find('=') != std::string::npos) return out;
  // user/password@server
  const size_t slash = out.find('/');
  if (slash != std::string::npos) {
    const size_t at = out.find('@', slash + 1);
    out = out.substr(0, slash + 1) + "****" + (at != std::string::npos ? out.substr(at) : "");
  }
  return out;
}

// Rows of other tables are kept. A row of the archive table itself stays only if the "Output Rtm"
// column exists and isn't null in it. The table handle travels in the untyped pointer.
int IsArchiveRowKept(HRTMROW row, void* archiveTable) {
  const HRTM archive = static_cast<HRTM>(reinterpret_cast<std::uintptr_t>(archiveTable));
  const HRTM table = rtm_get_hrtm(row);
  if (table != archive) return 1;
  if (!rtm_col_exists(table, "Output Rtm")) return 0;
  return rtm_is_null(rtm_col_index(table, "Output Rtm"), row) ? 0 : 1;
}

namespace {
bool g_keepWebPublishing = false;
}  // namespace

void KeepWebPublishingForTests(bool keep) { g_keepWebPublishing = keep; }

// --- exports -----------------------------------------------------------------

void InitBrowser(const char* helpFile) {
  // A null or empty name leaves the help file set earlier.
  if (helpFile != nullptr && *helpFile != '\0') Browser().helpFile = helpFile;
  // The profile name is loaded by the first call only, while the reset below runs at each call.
  static bool bound = false;
  if (!bound) {
    bound = true;
    BrowserApp().InitInstance();
  }
  ResetBrowser();
}

int OpenBrowser(HWND parent, KWBRSESSIONPROC session, KWBRMESSAGEPROC message, KWBRHOOKPROC hook,
                HRTM reports, DWORD flags, const char* dataFolder) {
  BrowserState& browser = Browser();
  CKwBrowserApp& app = BrowserApp();
  // Covers a host that opens the browser without having called InitBrowser.
  if (app.ProfileName().empty()) app.InitInstance();
  MakeBrowserFont();
  InitBrowserResources();
  KwFilterInit();
  // Compares with the flags of the previous opening, so it must come before they are overwritten.
  // A second unattended opening answers 1 and changes neither callbacks nor session.
  if ((flags & KWBR_UNATTENDED) && (browser.flags & KWBR_UNATTENDED)) return 1;
  browser.flags = flags | (g_keepWebPublishing ? 0 : KWBR_NO_WEB) | KWBR_NO_AVAILABLE_REPORTS;
  browser.sessionProc = session != nullptr ? session : &DefaultSession;
  browser.messageProc = message != nullptr ? message : &DefaultMessage;
  browser.hook = hook;
  // Read before the callback overwrites the session; the comparison below finds a changed one and
  // clears out what belonged to the old.
  const LONG_PTR remembered = browser.session.session;
  if (browser.sessionProc(&browser.session) == 0) {
    ResetBrowser();
    return 0;
  }
  app.SetDataFolder(dataFolder != nullptr ? dataFolder : "");
  if (browser.session.session != remembered) ResetBrowser();
  if (app.NeedsLogin() && app.Login() == 0) {
    // The text goes into the log and onto the screen, so the password is masked first. The
    // connection isn't null here, because NeedsLogin has just answered true.
    const std::string shown = MaskConnectionPassword(browser.session.connection);
    auto* failed = new CMessage(kStrLoginFailed, kMessageError, kStyleOk, shown.c_str());
    failed->Log();
    failed->Display();
    return 0;
  }
  app.SetObjectName(browser.session.session != 0 ? Repository().objectName(browser.session.session)
                                                 : std::string(kNoSessionName));
  ExportTargetsOfBrowser().createExportTargets(browser.flags);
  BrowserFrameHost& frame = FrameHost();
  if (!browser.frame) {
    if (!frame.openFrame(parent)) {
      // Clears away what a failed opening may have left. The frame flag is set only after success,
      // so a later call tries again.
      frame.destroyFrame();
      return 0;
    }
    browser.frame = true;
  }
  frame.focusFrame();
  if (reports != 0) frame.addHostReports(reports);
  return 1;
}

// Writes each kind of data before deleting it: the archive before the results, the views before
// the definitions, the folder script before the node tree. Changing that order would save empty
// data. It also runs before anything was opened, so the frame is touched only when its flag is
// set.
void ResetBrowser() {
  BrowserState& browser = Browser();
  BrowserFoldersHost& folders = FoldersHost();
  // The login of the browser's own.
  BrowserApp().Logout();
  // The output archive, then the results.
  std::string path;
  BuildDataFilePath(kArchiveExtension, path);
  folders.saveArchive(path);
  ResultsHost().deleteResults();
  // The saved views.
  if (!ReportDefs().empty()) {
    BuildDataFilePath(kViewsExtension, path);
    WriteViewsFile(path);
  }
  // The print profiles.
  if (const HRTM profiles = rtm_find(kPrintProfilesTable)) {
    // The path variable is reused, so it is built anew before each file is written.
    BuildDataFilePath(kProfilesExtension, path);
    WriteTablesFile(path, {profiles}, "print profiles");
    rtm_delete(profiles);
  }
  // The broker, the folder script, the folder tree.
  folders.destroyBroker();
  BuildDataFilePath(kFolderScriptExtension, path);
  folders.saveFolderScript(path);
  folders.deleteNodeTree();
  // The definitions.
  DeleteAllReportDefs();
  // The result combo, the report servers, the export targets.
  if (browser.frame) FrameHost().clearResultCombo();
  ServersHost().closeServers();
  ExportTargetsOfBrowser().deleteExportTargets();
  // The log-filter settings.
  std::string filter;
  GetLogFilterTableName(filter);
  if (const HRTM table = rtm_find(filter.c_str())) rtm_delete(table);
  // The messages, the frame.
  CMessage::DeleteAll();
  if (browser.frame) {
    FrameHost().destroyFrame();
    // Cleared so that the next OpenBrowser builds a new frame instead of focusing the destroyed
    // one.
    browser.frame = false;
  }
}

// Answers 0 without an open frame, for an unknown path or for a definition that has no node in the
// folders. A 1 says that the node was handed to the frame, not how the report came out.
int ExecuteBrowserReport(const char* path) {
  if (!Browser().frame) return 0;
  CReportDef* def = FindReportDefByPath(path);
  if (def == nullptr) return 0;
  void* node = FoldersHost().findReportNode(def);
  if (node == nullptr) return 0;
  FrameHost().executeNode(node);
  return 1;
}

void ActivateBrowser() {
  if (Browser().frame) FrameHost().activateFrame();
}

int FilterBrowserMessage(void* message) { return FrameHost().preTranslate(message); }

void BrowserIdle() {
  // The work is done in the loop's condition: idle gets 0, 1, 2 and so on until it answers 0 for
  // nothing left.
  for (long count = 0; FrameHost().idle(count) != 0; ++count) {
  }
}

// The results are dropped on purpose: Browser() and BrowserApp() create their objects at the first
// call, so that happens here and not in the middle of later work.
void LoadBrowser() {
  Browser();
  BrowserApp();
  FrameHost();
  ResultsHost();
  FoldersHost();
  ServersHost();
  LogFilter();
  ExportTargetsOfBrowser();
  Repository();
  CMessage::Ring();
  ReportDefs();
  DataDefaultsFolder();
  LoadBrowserString(kStrCaption);
  rtm_find(kPrintProfilesTable);
  pm::platform::CurrentMessageBoxService();
}

void UnloadBrowser() {
  // Must come before the resources are freed, because the reset still deletes results through the
  // same host.
  ResetBrowser();
  BrowserState& browser = Browser();
  if (browser.resources) {
    ResultsHost().freeResources();
    browser.resources = false;
  }
}

void ResetBrowserStateForTests() {
  CMessage::ResetRingForTests();
  // Assigns over the existing objects, so references that were taken earlier stay valid. The
  // profile name is lost with the old application object and is loaded again below.
  Browser() = BrowserState();
  BrowserApp() = CKwBrowserApp();
  BrowserApp().InitInstance();
}

}  // namespace pm::reportnav
