#pragma once
// The browser's application object and process-wide state, and the
// start-up and shut-down order that the library's exports run.
#include <string>

#include "platform/core/wintypes.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

// String-table numbers the shell uses.
inline constexpr UINT kStrCaption = 6012;       // "Data Browser"
inline constexpr UINT kStrLogReports = 6111;    // "Quillon Log Reports"
inline constexpr UINT kStrViewOnReport = 6121;  // view assigned to a query definition
inline constexpr UINT kStrProfileFile = 6151;   // "tevro40.ini"
inline constexpr UINT kStrIllegalPath = 6152;
inline constexpr UINT kStrLoginFailed = 6153;
inline constexpr UINT kStrNoPrinter = 6169;
inline constexpr UINT kStrBold = 6416;
inline constexpr UINT kStrItalic = 6417;
inline constexpr UINT kStrUnderline = 6418;
inline constexpr UINT kStrMissingString = 6421;

// The profile section of every browser setting.
inline constexpr const char* kProfileSection = "object manager";
// The base name of data files without a session.
inline constexpr const char* kNoSessionName = "tevro";

class CKwBrowserApp {
 public:
  // Sets the profile file name from string 6151; answers 1.
  BOOL InitInstance();
  // Answers 0; the browser's state goes only with ResetBrowser.
  int ExitInstance() { return 0; }
  // A session call-back that answers nonzero and a connection text.
  bool NeedsLogin();
  LONG_PTR Login();
  void Logout();
  void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
  std::string GetDataFolder() const { return dataFolder_; }
  // 1 when the platform has default printer settings; else message 6169.
  BOOL CheckDefaultPrinter();

  // The profile of section "object manager"; a missing value reads as the default.
  std::string GetProfileString(const char* key, const char* fallback = "") const;
  BOOL WriteProfileString(const char* key, const char* value) const;

  const std::string& ProfileName() const { return profileName_; }
  const std::string& ObjectName() const { return objectName_; }
  void SetObjectName(const std::string& name) { objectName_ = name; }
  LONG_PTR LoginHandle() const { return login_; }

 private:
  std::string profileName_;
  std::string objectName_;
  LONG_PTR login_ = 0;
  std::string dataFolder_;
};

CKwBrowserApp& BrowserApp();

// Process-wide browser state.
struct BrowserState {
  std::string helpFile;
  bool frame = false;  // the frame is open
  KWBRSESSION session;
  KWBRSESSIONPROC sessionProc = nullptr;
  KWBRMESSAGEPROC messageProc = nullptr;
  KWBRHOOKPROC hook = nullptr;
  DWORD flags = 0;
  LOGFONT font{};
  std::string fontSpec;
  std::string caption;     // of message boxes
  bool resources = false;  // the shared drawing resources were made
};
BrowserState& Browser();

// The primary language of the system's default language (0x04 Chinese,
// 0x09 English, 0x11 Japanese, 0x12 Korean).
int SystemPrimaryLanguage();

// The library's module (its resources).
HINSTANCE BrowserModule();
// String `id` of the library; empty (and *found false) when missing.
std::string LoadBrowserString(UINT id, bool* found = nullptr);

// Asks the session call-back for the current session; answers its answer
// (1 with the default call-back).
int RefreshSession();

// The connection text with the value of every password key
// ("PWD=", "Password=", ...) and the password of "user/password@server"
// replaced by asterisks.
std::string MaskConnectionPassword(const std::string& text);

// The row filter of the output archive's save: every row of another table
// (the rows of nested tables) is kept; a row of the archive table (data:
// its handle) only while its "Output Rtm" cell is not null.
int IsArchiveRowKept(HRTMROW row, void* archiveTable);

// The bodies of the exports.
void InitBrowser(const char* helpFile);
int OpenBrowser(HWND parent, KWBRSESSIONPROC session, KWBRMESSAGEPROC message, KWBRHOOKPROC hook,
                HRTM reports, DWORD flags, const char* dataFolder);
void ResetBrowser();
int ExecuteBrowserReport(const char* path);
void ActivateBrowser();
int FilterBrowserMessage(void* message);
void BrowserIdle();
// Run when the library comes into the process: makes the process-wide
// objects that unloading uses, so that they outlive the library's own.
void LoadBrowser();
// Run when the library leaves the process: ResetBrowser, then the drawing resources go.
void UnloadBrowser();

// Tests: forgets the process-wide state as if the library were loaded anew
// (the message serials keep counting).
void ResetBrowserStateForTests();

// Test hosts only: the browser opens with web publishing reachable (0x40 is
// not added to the flags).
void KeepWebPublishingForTests(bool keep);

}  // namespace pm::reportnav
