#pragma once
// The synchronizer program's application object and the repository
// application object that names it towards the repository layer
// ("QNXVTVSynchronizer", no file type). Start-up reads the connection of
// the command line ("-M" with five comma-separated fields) and the
// password from standard input, then runs the main dialog; the dialog
// initialises the repository side and makes the connection of the command
// line (InitializeRepositorySide, ConnectAtStartup).
#include <memory>
#include <string>

#include "repository/repocore/application.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/reposync/sy_class_factory.h"
#include "repository/reposync/sync_command.h"

class CRepoSyncApplication : public CQNApplication {
 public:
  std::string GetApplicationName() override { return "QNXVTVSynchronizer"; }
  const char* GetDefaultExtension() override { return ""; }
};

namespace pm::reposync {
// The build number the layer gets and the About box shows.
inline constexpr DWORD kBuildNumber = 4415;
// Resources of the program (resources/reposync.rc).
inline constexpr UINT IDB_SYNC_MAP = 129, IDI_SYNC = 128;
inline constexpr UINT IDS_CANNOT_PARSE = 110, IDS_NO_SERVER_TYPE = 111;
inline constexpr UINT IDS_CONNECT = 112, IDS_DISCONNECT = 113, IDS_NO_RIGHTS = 114;
// The label texts: the process model is the Ardel model, the data model the
// Tevro diagram.
inline constexpr UINT IDS_PROCESS_TO_UPDATE = 102, IDS_DATA_TO_UPDATE = 103, IDS_PROCESS_FROM = 104,
                      IDS_DATA_FROM = 105;
// The module holding the program's resources.
HINSTANCE ResourceModule();
// A text of the program's string table ("" when missing).
std::string LoadSyncString(UINT id);
}  // namespace pm::reposync

class CRepoSyncApp : public CQNBaseApp {
 public:
  CRepoSyncApp();
  ~CRepoSyncApp() override;

  // Start-up up to the main dialog (ReadStartupInput), then the dialog,
  // run modally. Always FALSE: the program ends when the dialog closes.
  BOOL InitInstance() override;
  // Shuts the repository side down once; the exit code (1 after a user
  // without the rights to run the program).
  int ExitInstance() override;
  // Folds the help id and passes on only the topics of this program.
  void WinHelp(pm::platform::HelpId context, UINT command = HELP_CONTEXT) override;
  CBitmap* RepositoryMapIcon(int containerType) override;
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override;

  // The host hooks the synchronizer has no use for: it opens no model windows.
  int ActivateOpenUnit(DWORD, DWORD, int) override { return 0; }
  int IsReadOnlySession() override { return 0; }
  DWORD GetCurrentObject() override { return 0; }
  DWORD LoadDiagram(DWORD, const DWORD*, int, DWORD, WORD, int) override { return 0; }
  int DisplayDiagram(DWORD, DWORD, DWORD, WORD, int) override { return 0; }
  CWnd* FindDiagramWindow(DWORD, DWORD, int) override { return nullptr; }
  int CountOpenRepositoryModels() override { return 0; }
  int IsReadOnlyClient() override { return 0; }
  CQNAbstractAppCallback* CreateAppCallback() override { return nullptr; }
  void ReviewCallbackHook() override {}

  // The repository application object, the
  // build number, bitmap 129 and the command text (message 110 when it
  // does not parse), the password line after a successful parse.
  void ReadStartupInput(const std::string& commandText);
  // Fonts, module, default access, class factory and update callback, the
  // repository side of the base. True when that started.
  bool InitializeRepositorySide(CWnd* mainWindow);
  // The connection of the command line, when it gave one and a password
  // came or Windows authentication is on; message 111 for an unknown
  // server type. The password is wiped afterwards.
  void ConnectAtStartup();

  // Ends the program with this code once the main dialog closes.
  void SetExitCode(int code) { m_nExitCode = code; }
  int GetExitCode() const { return m_nExitCode; }

  // The descriptor the password line is read from (standard input).
  int m_nPasswordFd = 0;
  CBitmap m_bmpSyncMap;
  std::string m_strServer, m_strMaster, m_strServerType, m_strUser;
  // Lives from start-up to the connect, then wiped.
  std::string m_strPassword;
  BYTE m_bWindowsAuth = 0;
  int m_bConnectionGiven = 0;
  CSYClassFactory* ClassFactory() const { return m_pFactory.get(); }

 private:
  std::unique_ptr<CRepoSyncApplication> m_pApplication;
  std::unique_ptr<CSYClassFactory> m_pFactory;
  int m_nExitCode = 0;
  bool m_bExited = false;
};
