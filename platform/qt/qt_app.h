#pragma once
// The application object over QApplication: start-up (InitApplication,
// InitInstance), the run loop with idle processing, shut-down (ExitInstance),
// the pre-translate step (an application event filter turns key and mouse
// presses into messages offered to PreTranslateMessage first), the
// document templates and the profile on the registry store.
//
// InstallQtServices puts the Qt forms of platform_core's message box, cursor,
// clipboard, help, overwrite question and message loop in place; the
// application does it at start-up.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_command.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QApplication;
class CDocTemplate;
class CDocument;

// Help commands beyond those of platform_core.
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;
// Offsets of help contexts: of commands, of resources (dialogs and frames
// by their number) and of prompts.
inline constexpr DWORD HID_BASE_COMMAND = 0x10000;
inline constexpr DWORD HID_BASE_RESOURCE = 0x20000;
inline constexpr DWORD HID_BASE_PROMPT = 0x30000;
// Standard commands of the application.
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;  // 57616
inline constexpr UINT ID_APP_EXIT = 0xE141;        // 57665
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;   // 57631: sixteen entries at most
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_USING = 0xE144;
inline constexpr UINT ID_HELP = 0xE146;  // 57670: F1

// The recent-file list: the newest first, at most `size` entries, kept in
// the profile under `section` as entries made from `entryFormat` ("File%d",
// counted from 1). A menu item with the first command shows the entries in
// its place ("&1 name"), each with its command.
class PLATFORM_UI_API CRecentFileList {
 public:
  CRecentFileList(UINT firstCommand, LPCSTR section, LPCSTR entryFormat, int size,
                  int maxDisplayLength = 30);
  // Virtual: the application holds its list by this class, and a list of
  // a class made from it is deleted whole.
  virtual ~CRecentFileList();
  int GetSize() const { return size_; }
  // The entry `index`; empty past the last one.
  const std::string& operator[](int index) const;
  int GetCount() const { return static_cast<int>(files_.size()); }
  // Puts the path at the top (moving it there when it is in the list).
  virtual void Add(LPCSTR path);
  virtual void Remove(int index);
  virtual void ReadList(const pm::platform::AppProfile& profile);
  virtual void WriteList(const pm::platform::AppProfile& profile) const;
  // The menu text of entry `index` ("&1 " and the path, or only its file
  // name when the path is longer than the display length); FALSE past the end.
  BOOL GetDisplayName(std::string& name, int index) const;
  // Shows the entries in the menu in place of the update's item.
  virtual void UpdateMenu(CCmdUI* ui);
  UINT FirstCommand() const { return first_; }

 private:
  UINT first_;
  std::string section_, format_;
  int size_;
  int maxDisplay_;
  std::vector<std::string> files_;
};

class PLATFORM_UI_API CWinApp : public CCmdTarget {
 public:
  // The name is the profile's application name and the message boxes' caption.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Makes the QApplication when there is none and installs the Qt services
  // and the event filter. Called by Run, or by tests before InitInstance.
  BOOL InitApplication(int argc = 0, char** argv = nullptr);
  virtual BOOL InitInstance() { return TRUE; }
  // Exit code of the run.
  virtual int ExitInstance();
  // Called when the event queue is empty with the count of calls since the
  // last event; answers TRUE while it wants more idle time. Count 0 updates
  // the main frame's toolbar buttons and status bar.
  virtual BOOL OnIdle(LONG count);
  // The pre-translate step: the windows from the target up to the main
  // frame, each asked in turn.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // InitApplication, InitInstance, the event loop, ExitInstance.
  int Run(int argc, char** argv);

  // The application keeps its templates until it is destroyed.
  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& DocTemplates() const { return templates_; }
  // File New: a new document of the only template (the first when several).
  virtual void OnFileNew();
  CDocument* OpenDocumentFile(LPCSTR path);

  // Profile, on the registry store under Software\<key>\<app name>.
  void SetRegistryKey(LPCSTR company);
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
  std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const;
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const;
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const;
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const;
  const pm::platform::AppProfile& Profile() const { return profile_; }

  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCSTR id) const;

  // Help: every request of the layer (F1, help commands, dialogs' Help
  // buttons) comes here; the default asks the help service for
  // m_pszHelpFilePath on behalf of the main window.
  virtual void WinHelp(pm::platform::HelpId context, UINT command = HELP_CONTEXT);
  // The help handlers a message map binds to ID_HELP, ID_HELP_FINDER,
  // ID_HELP_INDEX and ID_HELP_USING. F1 asks the window with the focus and
  // its parents for their help (WM_COMMANDHELP), then the main window.
  void OnHelp();
  void OnHelpFinder();
  void OnHelpIndex();
  void OnHelpUsing();
  std::string m_pszHelpFilePath;

  // The recent-file list of `maxFiles` entries (at most 16; 0: none) read
  // from the profile's "Recent File List"; ExitInstance writes it back.
  void LoadStdProfileSettings(UINT maxFiles = 4);
  void SaveStdProfileSettings();
  virtual void AddToRecentFileList(LPCSTR path);
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  // The recent-file commands: opens the entry's file; an entry that does
  // not open leaves the list. Always handled.
  BOOL OnOpenRecentFile(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* ui);
  // Files come to the program on its command line or by dropping them on
  // its main window; there is no shell conversation to enable beyond that.
  void EnableShellOpen() {}

  // File > Exit (57665, in every application's map): the main window is
  // closed as its close box closes it.
  void OnAppExit();
  // The print set-up handler a program binds to 57606: the page set-up
  // dialog over the application's printer settings, kept on OK.
  void OnFilePrintSetup();
  pm::platform::ui::PrinterSettings m_printerSettings;

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // Schedules idle processing (the filter does it after every input event).
  void RequestIdle();

  std::string m_pszAppName;
  CWnd* m_pMainWnd = nullptr;
  // The arguments after the program's name, one each, as Qt leaves them
  // (its own options taken out), and the same joined by blanks: the one
  // line a program that takes a single argument reads.
  // Each argument is taken from the system's encoding into code page 1252,
  // as the file dialogs take names.
  std::vector<std::string> m_args;
  std::string m_lpCmdLine;
  // The arguments that 1252 cannot hold, in UTF-8 as the system gave
  // them; they are in neither m_args nor m_lpCmdLine.
  std::vector<std::string> m_unheldArgs;
  // One message naming each such argument; FALSE when there was none.
  BOOL RefuseUnheldArguments();

 private:
  class EventFilter;
  struct SavedServices;
  void RunIdle();
  std::unique_ptr<SavedServices> saved_;
  int exitCode_ = 0;
  pm::platform::AppProfile profile_;
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::unique_ptr<QApplication> ownApp_;
  std::unique_ptr<EventFilter> filter_;
  bool idlePending_ = false;
  bool active_ = true;
  LONG idleCount_ = 0;
};

// The application object (the latest constructed), or null.
PLATFORM_UI_API CWinApp* AfxGetApp();
PLATFORM_UI_API CWnd* AfxGetMainWnd();

namespace pm::platform::ui {

// Installs the Qt message box, cursor, clipboard and help services (help
// pages from no folder until the program sets one), the owner lookup of the
// common dialogs, and the Qt message loop (posted messages and timers on Qt's event loop). Needs a
// QApplication. Answers nothing; ResetServices / ResetMessages undo it.
PLATFORM_UI_API void InstallQtServices();
// The toolkit's fonts for the font enumeration (EnumFontFamiliesEx).
PLATFORM_UI_API void InstallQtFontCatalogue();

// The Qt::CursorShape a standard cursor id shows (IDC_ number).
PLATFORM_UI_API int CursorShapeFor(UINT standardId);

}  // namespace pm::platform::ui
