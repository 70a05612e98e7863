#pragma once
// The application object over QApplication: start-up (InitApplication,
// InitInstance), the run loop with idle processing, shut-down (ExitInstance),
// the pre-translate step (an application event filter turns key and mouse
// presses into messages offered to PreTranslateMessage first), the
// document templates and the profile on the registry store.
//
// InstallQtServices puts the Qt forms of platform_core's message box, cursor,
// clipboard, help and message loop in place; the application does it at
// start-up.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_command.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QApplication;
class CDocTemplate;
class CDocument;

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

  // Schedules idle processing (the filter does it after every input event).
  void RequestIdle();

  std::string m_pszAppName;
  CWnd* m_pMainWnd = nullptr;
  std::string m_lpCmdLine;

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

// The Qt::CursorShape a standard cursor id shows (IDC_ number).
PLATFORM_UI_API int CursorShapeFor(UINT standardId);

}  // namespace pm::platform::ui
