#pragma once
// The application object of the main program: start-up in its fixed order,
// shut-down, the help entry, the recent-file commands and the repository
// side's answers. The calls into subsystems not built yet go through the
// call tables of startup_calls.h.
#include <memory>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_dialog.h"
#include "repository/repodialogs/qn_base_app.h"

class CDicMultiDocTemplate;

class CArdel2App : public CQNBaseApp, public CAppCallBack, public pm::shell::CArdel2Settings {
 public:
  CArdel2App();
  ~CArdel2App() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The help entry of the whole program, also for the layer's own help
  // requests (F1, the help commands, dialogs' Help buttons).
  void WinHelp(pm::platform::HelpId context, UINT command = HELP_CONTEXT) override;
  BOOL OpenRecentFile(UINT id);
  // The frame's docking and toolbar layout under the profile name
  // m_strDefaultSection (frame null: nothing).
  void LoadToolBarLayout(CFrameWnd* frame);
  void SaveToolBarLayout(CFrameWnd* frame);
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  BOOL GetUserFolder(std::string& folder);
  BOOL ReadInstallValue(std::string& value, LPCSTR name, LPCSTR keyPath) const;
  int GetHelpWindowClass(DWORD context) const;
  BOOL IsFinderContext(DWORD context) const;

  // The repository side: the hooks of the repository base it replaces and
  // its answers to the base's pure operations.
  CBitmap* RepositoryMapIcon(int containerType) override;
  CBitmap* RepositoryMapFolderIcon(int containerType) override;
  void DisplayStatus(const std::string& text) override;
  void DisplayUser(const std::string& text) override;
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override;
  bool IsRepositoryModelOpen(long id, int flag);
  bool IsModelOpen(long id, int flag) override { return IsRepositoryModelOpen(id, flag); }
  int OpenAccess(long id) override;
  int ActivateOpenUnit(DWORD, DWORD, int) override { return 0; }
  int IsReadOnlySession() override { return 0; }
  DWORD GetCurrentObject() override { return 0; }
  DWORD LoadDiagram(DWORD, const DWORD*, int, DWORD, WORD, int) override { return 0; }
  int DisplayDiagram(DWORD, DWORD, DWORD, WORD, int) override { return 0; }
  CWnd* FindDiagramWindow(DWORD, DWORD, int) override { return nullptr; }
  int CountOpenRepositoryModels() override;
  int IsReadOnlyClient() override { return 0; }
  // A new model displayer of the repository integration (null without it).
  CQNAbstractAppCallback* CreateAppCallback() override {
    return pm::shell::CurrentRepositoryCommandHost().createAppCallback();
  }
  // The save-as dialog for the model of the current window.
  void ReviewCallbackHook() override;
  // The repository side of start-up: the repository application object,
  // the default access mode, the fonts, the layer's query folder, then
  // QNInitInstance (FALSE: the program does not start).
  BOOL StartRepositorySide();
  // The current repository as the base keeps it (the switch's own store).
  void StoreCurrentRepository(DWORD repository) { m_hCurrentRepository = repository; }

  CMainFrame* MainFrame() const { return frame_; }
  const std::string& HelpFilePath() const { return m_pszHelpFilePath; }
  bool Opened() const { return opened_; }
  bool Installing() const { return installing_; }

  XVStatusString m_statusStrings;
  std::string m_strUserFolder;
  std::string m_pszHelpFilePath;
  CDocTemplate* m_pDiagramTemplate = nullptr;
  CDicMultiDocTemplate* m_pDictionaryTemplate = nullptr;
  // The repository application object the base is handed.
  std::unique_ptr<CQNApplication> m_pRepositoryApplication;
  HCURSOR m_hcurArrow = nullptr, m_hcurWait = nullptr, m_hcurCurrent = nullptr;
  HCURSOR m_hcurTool[25] = {};
  HCURSOR m_hcurSizeAll = nullptr, m_hcurSizeNWSE = nullptr, m_hcurSizeNESW = nullptr,
          m_hcurSizeWE = nullptr, m_hcurSizeNS = nullptr;
  int m_nConnectAtStart = 1;

 protected:
  void FreeWindowResources() override;

 private:
  void OnAppAbout();
  void OnHelpTopics();
  void OnWhatsNew();
  void OnHelpUsingHelp();
  void OnTutorial();
  void OnHelp();

  CMainFrame* frame_ = nullptr;
  std::unique_ptr<CMainFrame> ownFrame_;
  bool opened_ = false;
  bool installing_ = false;
  bool splashShown_ = false;
  // The program's own map pictures for rows without a container type.
  CBitmap mapIcon_, mapFolderIcon_;
};

// The application object, or null.
CArdel2App* ArdelApp();

namespace pm::shell {
// The repository base as the application object answers it: the base's own
// switch, its current repository, the session start and resume of the
// repository layer (the defaults while no application object exists). The
// open models bound to a repository are the repository integration's.
class ApplicationRepositoryBase : public NoRepositoryBase {
 public:
  TVRRC baseSetCurrent(void* repository, void* session) override;
  void* currentRepository() override;
  void setCurrentRepository(void* repository) override;
  TVRRC sessionStart(void* repository) override;
  TVRRC sessionResume(void* session) override;
};

// The repository commands the application object answers itself: whether
// the user is an administrator, the library manager and the security
// manager over the frame (the rest are the repository integration's).
class ApplicationRepositoryCommands : public NoRepositoryCommands {
 public:
  bool isUserAdmin() override;
  void libraryManager(HWND frame) override;
  void permissions(HWND frame, const char* object) override;
};
}  // namespace pm::shell

// Runs a dialog of the resource library modally with F1 help for help id
// (kNoHelp: the template number). dialog null runs a plain dialog of the template.
INT_PTR dialog_box_with_help(UINT templateId, CWnd* parent, CDialog* dialog, int reserved,
                             pm::platform::HelpId helpId);
// The same for a dialog procedure over the template (parent a window handle).
INT_PTR dialog_box_with_help(UINT templateId, HWND parent, DLGPROC proc, int reserved,
                             pm::platform::HelpId helpId);
// The F1 hook while such a dialog runs: TRUE when it handled the message.
BOOL DialogHelpFilter(int code, const MSG* msg);
