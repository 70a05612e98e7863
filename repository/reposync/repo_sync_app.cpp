/*
 * Carries the program from its command line to its exit code. ReadStartupInput stores the
 * connection fields and the password line in members, and InitInstance then runs the main dialog
 * modally. The dialog calls back into this object, first InitializeRepositorySide and then
 * ConnectAtStartup, which uses up the stored password. SetCurrentRepository keeps the handle by
 * which the dialog tells connected from disconnected, and ExitInstance does its teardown once
 * however often it is called.
 */
#include "repository/reposync/repo_sync_app.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/query_file.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/reposync/help_ids.h"
#include "repository/reposync/repo_sync_dlg.h"

namespace pm::reposync {

HINSTANCE ResourceModule() { return pm::platform::GetOrCreateModule("reposync"); }

std::string LoadSyncString(UINT id) {
  // A missing string becomes an empty text, so callers can pass the result on without a check.
  return pm::platform::LoadResourceString(ResourceModule(), id).value_or(std::string());
}

}  // namespace pm::reposync

namespace {

// The help topics of this program: the main dialog, the connection
// manager and the model selection, as the repository dialogs ask for them.
bool IsSyncHelpTopic(pm::platform::HelpId id) {
  using namespace pm::reposync;
  return id == kHelpSyncDialog || id == kHelpSyncFurtherTopic || id == kHelpConnectionManager ||
         id == kHelpModelSelection;
}

}  // namespace

CRepoSyncApp::CRepoSyncApp() : CQNBaseApp("Quillon Synchronizer") {
  // The program's resources come after its own module's, before the
  // libraries' chain.
  pm::platform::JoinResourceChain(pm::reposync::ResourceModule());
}

CRepoSyncApp::~CRepoSyncApp() {
  // The factory dies with this object, so the global pointer is cleared first or it would dangle;
  // a factory that someone else has set meanwhile is left in place.
  if (CQNObject::GetCurrentClassFactory() == m_pFactory.get())
    CQNObject::SetCurrentClassFactory(nullptr);
  // Covers the runs that end before ConnectAtStartup, which otherwise does the wiping.
  pm::reposync::WipeText(m_strPassword);
  pm::platform::LeaveResourceChain(pm::reposync::ResourceModule());
}

void CRepoSyncApp::ReadStartupInput(const std::string& commandText) {
  // The layer gets a bare pointer; m_pApplication keeps ownership, and a second call reuses the
  // same object.
  if (!m_pApplication) m_pApplication = std::make_unique<CRepoSyncApplication>();
  SetQNApplication(m_pApplication.get());
  AppInfo()->SetClientBuildNumber(pm::reposync::kBuildNumber);
  m_bmpSyncMap.LoadBitmap(pm::reposync::IDB_SYNC_MAP, pm::reposync::ResourceModule());
  if (!pm::reposync::HasConnectionOption(commandText)) return;
  pm::reposync::SyncConnection connection;
  // The first two characters are the option itself: "-Mhost,master,type,1,user" is parsed as
  // "host,master,type,1,user".
  if (!pm::reposync::ParseConnectionFields(std::string_view(commandText).substr(2), connection)) {
    AfxMessageBox(pm::reposync::LoadSyncString(pm::reposync::IDS_CANNOT_PARSE).c_str(),
                  MB_OK | MB_ICONINFORMATION);
    // m_bConnectionGiven is still 0 here, so standard input is not read and ConnectAtStartup does
    // nothing, but the dialog still opens.
    return;
  }
  m_strServer = connection.server;
  m_strMaster = connection.master;
  m_strServerType = connection.serverType;
  m_strUser = connection.user;
  m_bWindowsAuth = connection.windowsAuth;
  m_bConnectionGiven = 1;
  // A line beyond the limit is refused whole: the connection dialog asks.
  pm::reposync::ReadPasswordLine(m_nPasswordFd, m_strPassword);
}

BOOL CRepoSyncApp::InitInstance() {
  ReadStartupInput(m_lpCmdLine);
  CRepoSyncDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local variable; the pointer must not outlive it.
  m_pMainWnd = nullptr;
  return FALSE;
}

int CRepoSyncApp::ExitInstance() {
  if (!m_bExited) {
    // Set before the teardown, so a repeated call skips it. The dialog may call this early for a
    // user without rights, and main calls it again at the end; the exit code is read afresh each
    // time, so one set in between still reaches main.
    m_bExited = true;
    QNExitInstance();
    m_bmpSyncMap.DeleteObject();
    CQNBaseApp::ExitInstance();
  }
  return m_nExitCode;
}

void CRepoSyncApp::WinHelp(pm::platform::HelpId context, UINT command) {
  // At most one offset comes off, the largest that fits: 0x20066 becomes 0x66, which is 102, the
  // main dialog.
  UINT id = pm::platform::NumberOf(context);
  if (id >= 0x30001) {
    id -= 0x30000;
  } else if (id > 0x20000) {
    id -= 0x20000;
  } else if (id > 0x10000) {
    id -= 0x10000;
  }
  const pm::platform::HelpId topic = pm::platform::HelpIdOfNumber(id);
  if (IsSyncHelpTopic(topic)) CQNBaseApp::WinHelp(topic, command);
}

CBitmap* CRepoSyncApp::RepositoryMapIcon(int containerType) {
  // The bitmap stays owned by this object and is deleted in ExitInstance, so callers must not free
  // it.
  if (containerType == -1) return &m_bmpSyncMap;
  return CQNBaseApp::RepositoryMapIcon(containerType);
}

TVRRC CRepoSyncApp::SetCurrentRepository(DWORD repository, DWORD sessionId) {
  CQNBaseApp::SetCurrentRepository(repository, sessionId);
  if (repository == 0) {
    // Leaving the repository (disconnect, a new connect, shut-down): the
    // old handle must not stay current once the layer is shut down.
    m_hCurrentRepository = 0;
    return 0;
  }
  pm::platform::WaitCursor wait;
  TVRRC rc = 0;
  if (sessionId != 0) {
    rc = QNSessionResume(repository, sessionId);
  } else {
    // The session start reports success as nonzero, the opposite of the return code here, so
    // success is turned into 0 and failure into 10.
    rc = QNApplicationSessionStart(repository, GetQNApplication()) != 0 ? 0 : 10;
  }
  // A handle whose session did not start is not kept, so the dialog sees the program as
  // disconnected.
  m_hCurrentRepository = rc == 0 ? repository : 0;
  return rc;
}

bool CRepoSyncApp::InitializeRepositorySide(CWnd* mainWindow) {
  QNSetUpQuillonFonts(mainWindow, mainWindow);
  // The layer's query and server files lie beside the layer, as the main
  // program hands it.
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  if (m_nDefaultAccessMode == 0) m_nDefaultAccessMode = 2;
  if (!m_pFactory) m_pFactory = std::make_unique<CSYClassFactory>();
  // The factory and its callback are in place before QNInitInstance starts the layer.
  CQNObject::SetCurrentClassFactory(m_pFactory.get());
  m_pFactory->SetUpdateCallback(QNCllbckUpdateCallback);
  return QNInitInstance() != 0;
}

void CRepoSyncApp::ConnectAtStartup() {
  // An empty password is accepted only with Windows authentication. Otherwise no attempt is made,
  // and the dialog opens the connection manager instead.
  if (m_bConnectionGiven == 0 || (m_strPassword.empty() && m_bWindowsAuth == 0)) {
    pm::reposync::WipeText(m_strPassword);
    return;
  }
  AppServerInfo* type = ExtFindServerTypeByName(m_strServerType.c_str());
  if (type == nullptr) {
    pm::reposync::WipeText(m_strPassword);
    AfxMessageBox(pm::reposync::LoadSyncString(pm::reposync::IDS_NO_SERVER_TYPE).c_str(),
                  MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The layer may write the chosen master database into its buffer.
  char server[pm::reposync::kFieldLimit + 1] = {};
  // copy() adds no terminating zero; the zero-filled buffer with its spare last character supplies
  // it. For the same reason kMasterLimit must stay below the 256 characters of master.
  m_strServer.copy(server, pm::reposync::kFieldLimit);
  char master[256] = {};
  m_strMaster.copy(master, pm::reposync::kMasterLimit);
  // The outcome is not looked at here: the dialog's next Refresh finds it out from the current
  // repository.
  ConnectToQN(server, m_bWindowsAuth != 0, m_strUser.c_str(), m_strPassword.c_str(), master, type);
  pm::reposync::WipeText(m_strPassword);
}
