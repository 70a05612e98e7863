#pragma once
// The application object of the main program: start-up in its fixed order,
// shut-down, the help entry, the recent-file commands and the repository
// side's answers. The calls into subsystems not built yet go through the
// seams of startup_seams.h.
#include <memory>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_dialog.h"
#include "uikits/uicontrols/kw_baseapp.h"

class CDicMultiDocTemplate;

class CArdel2App : public CKWBaseApp,
                   public pm::shell::CAppCallBack,
                   public pm::shell::CArdel2Settings {
 public:
  CArdel2App();
  ~CArdel2App() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The help entry of the whole program.
  virtual void WinHelp(DWORD data, UINT command);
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

  // The repository side.
  HBITMAP RepositoryMapIcon(int containerType) const;
  HBITMAP RepositoryMapFolderIcon(int containerType) const;
  void DisplayStatus(const std::string& text);
  void DisplayUser(const std::string& text);
  pm::shell::TVRRC SetCurrentRepository(void* repository, void* session);
  bool IsRepositoryModelOpen(long id, int flag) override;

  CMainFrame* MainFrame() const { return frame_; }
  const std::string& HelpFilePath() const { return m_pszHelpFilePath; }
  bool Opened() const { return opened_; }
  bool Installing() const { return installing_; }

  XVStatusString m_statusStrings;
  std::string m_strUserFolder;
  std::string m_pszHelpFilePath;
  CDocTemplate* m_pDiagramTemplate = nullptr;
  CDicMultiDocTemplate* m_pDictionaryTemplate = nullptr;
  std::unique_ptr<pm::shell::CXVQNApplication> m_pQNApplication;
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
};

// The application object, or null.
CArdel2App* ArdelApp();

// Runs a dialog of the resource library modally with F1 help for help id
// (0: the template number). dialog null runs a plain dialog of the template.
INT_PTR dialog_box_with_help(UINT templateId, CWnd* parent, CDialog* dialog, int reserved,
                             DWORD helpId);
// The same for a dialog procedure over the template (parent a window handle).
INT_PTR dialog_box_with_help(UINT templateId, HWND parent, DLGPROC proc, int reserved,
                             DWORD helpId);
// The F1 hook while such a dialog runs: TRUE when it handled the message.
BOOL DialogHelpFilter(int code, const MSG* msg);
