#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/frame_menus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <chrono>
#include <cstdint>
#include <thread>

#include "automation/xmlexchange/windows/file_exists_dialog.h"
#include "base/basicutil/string_functions.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/application_install.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/file_commands.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/migration.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/spell_tree.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/core/synchronizer.h"
#include "modelstudio/shell/core/title_bars.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_observer.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/preferences_dialog.h"
#include "modelstudio/shell/shell_install.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "platform/com/activation.h"
#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application.h"
#include "repository/repocore/query_file.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/security_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

class CArdel2App;
namespace {
CArdel2App* g_app = nullptr;
}  // namespace

namespace pm::shell {
namespace {

DefaultStartup g_defaultStartup;
StartupHost* g_startup = &g_defaultStartup;

}  // namespace

// The repository side of the application object: start, the current
// repository, shut-down of the repository base (the semantics' end is the
// repository integration's).
BOOL DefaultStartup::repositoryInitInstance() {
  return g_app != nullptr ? g_app->StartRepositorySide() : TRUE;
}
bool DefaultStartup::hasCurrentRepository() {
  return g_app != nullptr && g_app->GetCurrentRepository() != 0;
}
void DefaultStartup::repositoryExit() {
  if (g_app != nullptr) g_app->QNExitInstance();
}
// The repository layer keeps the client build number in its application
// information.
void DefaultStartup::setClientBuildNumber(UINT build) { AppInfo()->SetClientBuildNumber(build); }

StartupHost& SetStartupHost(StartupHost* host) {
  StartupHost& old = *g_startup;
  g_startup = host != nullptr ? host : &g_defaultStartup;
  return old;
}
StartupHost& CurrentStartupHost() { return *g_startup; }

}  // namespace pm::shell

namespace {

COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// The desktop figures of the window layer for NGInit2.
pm::procdata::DesktopMetrics QtDesktopMetrics() {
  pm::procdata::DesktopMetrics m = pm::procdata::DefaultDesktopMetrics();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    m.work_area = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  }
  if (QStyle* style = QApplication::style()) {
    m.vscroll_width = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    m.hscroll_height = m.vscroll_width;
    m.caption_height = style->pixelMetric(QStyle::PM_TitleBarHeight);
  }
  const QPalette palette = QGuiApplication::palette();
  m.window_color = FromQColor(palette.color(QPalette::Base));
  m.window_text_color = FromQColor(palette.color(QPalette::Text));
  return m;
}

// The library's hooks that the shell answers itself.
void AppWinHelpHook(pm::platform::HelpId context, UINT command) {
  if (g_app) g_app->WinHelp(context, command);
}

// The program's Windows path (for the help file, the installation folder,
// the synchronizer test and the automation entries).
std::string ProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileName(nullptr, path, MAX_PATH);
  return path;
}

int g_dialogHelpDepth = 0;

DWORD HandleOf(void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pointer));
}
void* PointerOf(DWORD handle) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle));
}

// The repository whose session the switch resumes (the switch hands the
// resume only the session).
DWORD g_switchRepository = 0;

}  // namespace

namespace pm::shell {

TVRRC ApplicationRepositoryBase::baseSetCurrent(void* repository, void* session) {
  return g_app != nullptr
             ? g_app->CQNBaseApp::SetCurrentRepository(HandleOf(repository), HandleOf(session))
             : NoRepositoryBase::baseSetCurrent(repository, session);
}
void* ApplicationRepositoryBase::currentRepository() {
  return g_app != nullptr ? PointerOf(g_app->GetCurrentRepository()) : nullptr;
}
void ApplicationRepositoryBase::setCurrentRepository(void* repository) {
  if (g_app != nullptr) g_app->StoreCurrentRepository(HandleOf(repository));
}
TVRRC ApplicationRepositoryBase::sessionStart(void* repository) {
  if (g_app == nullptr) return NoRepositoryBase::sessionStart(repository);
  return QNApplicationSessionStart(HandleOf(repository), g_app->GetQNApplication()) != 0 ? 0 : 10;
}
TVRRC ApplicationRepositoryBase::sessionResume(void* session) {
  if (g_app == nullptr) return NoRepositoryBase::sessionResume(session);
  return QNSessionResume(g_switchRepository, HandleOf(session));
}

bool ApplicationRepositoryCommands::isUserAdmin() {
  return g_app != nullptr && g_app->IsUserAdmin() != 0;
}
void ApplicationRepositoryCommands::libraryManager(HWND frame) {
  QNCllbckDoLibraryManager(frame != nullptr ? CWnd::FromHandle(frame) : nullptr);
}
// On the object tree's query.
void ApplicationRepositoryCommands::permissions(HWND frame, const char* query) {
  QNCllbckDoPermissions(frame != nullptr ? CWnd::FromHandle(frame) : nullptr, query);
}

}  // namespace pm::shell

CArdel2App* ArdelApp() { return g_app; }

CArdel2App::CArdel2App()
    : CQNBaseApp(pm::shell::ProgramString(pm::shell::ProgramStringId::kProgramTitle).c_str()) {
  g_app = this;
  SetSettingsProfile(&Profile());
}

CArdel2App::~CArdel2App() {
  if (pm::shell::HookSettings() == this) pm::shell::SetHookSettings(nullptr);
  if (g_app == this) g_app = nullptr;
}

BOOL CArdel2App::InitInstance() {
  // The profile key, and the first-run migration of the old INI files.
  SetRegistryKey("Halvane\\NVZQr7");
  pm::shell::MigrateOldIniFiles(Profile());
  // Lexicons and the help file.
  std::string folder;
  GetUserFolder(folder);
  pm::shell::ProvideUserLexicons(m_strUserFolder, ProgramPath());
  m_pszHelpFilePath = pm::shell::LocateHelpFile(ProgramPath() + ".HLP");
  // The repository application object.
  m_pRepositoryApplication = std::make_unique<pm::shell::CXVQNApplication>();
  pm::shell::InstallRepositoryBase();
  // The library's first stage, with the window layer's desktop figures.
  pm::procdata::SetDesktopMetricsSource(QtDesktopMetrics);
  if (!NGInit1()) return FALSE;
  AfxSetResourceHandle(_rcInst);
  // The default settings section's name, the toolbars' state and the reports folder.
  {
    char buffer[256] = {};
    LoadString(_rcInst, pm::uiresources::NumberOf(kStrArdel), buffer, sizeof buffer);
    m_strDefaultSection = buffer;
  }
  pm::shell::ResetToolbarState(*this);
  pm::shell::WriteReportsFolderDefault(Profile());
  // The meta data, OLE and the settings.
  CXVMetaData::Initialize();
  if (FAILED(CoInitialize(nullptr))) {
    AfxMessageBox(LoadMsgStr(kStrUnableInitializeOLELibraries));
    NGUnInit1();
    return FALSE;
  }
  InitAppSettings();
  // The model library's hooks: settings, help, the arrow tools and the drawing.
  pm::shell::InstallLibraryHooks(this, AppWinHelpHook);
  pm::shell::InstallArrowTools();
  pm::shell::CurrentStartupHost().fillDrawingHooks();
  // The status texts and the recent files.
  set_global_status_strings(&m_statusStrings);
  g_pStatusObject = &m_statusStrings;
  LoadStdProfileSettings(8);
  // The tree and combo controls are the window layer's own: nothing to load.
  // The splash window, the settings and the spelling engine's lexicons.
  CSplashWnd::AllowSplash(true);
  CSplashWnd::ShowSplash(nullptr);
  splashShown_ = CSplashWnd::Showing();
  LoadSettings();
  m_statusStrings.LoadStatusStrings();
  NameSpellEngineTree();
  // The document templates.
  {
    auto dictionary = MakeDictionaryTemplate();
    m_pDictionaryTemplate = dictionary.get();
    AddDocTemplate(std::move(dictionary));
    auto diagram = MakeDiagramTemplate();
    m_pDiagramTemplate = diagram.get();
    AddDocTemplate(std::move(diagram));
  }
  // The main frame.
  ownFrame_ = std::make_unique<CMainFrame>();
  if (!ownFrame_->LoadFrame(25101, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr)) return FALSE;
  frame_ = ownFrame_.get();
  m_pMainWnd = frame_;
  _hWndFrame = frame_->m_hWnd;
  _hInstance = _rcInst;
  _hWndMDIClient = frame_->GetMDIClient();
  pm::shell::InstallActivityBrowser();
  pm::shell::InstallFrameMenuCommands();
  pm::shell::InstallPreferences();
  // The frame's own handlers of its command table.
  pm::shell::InstallFrameCommands();
  pm::shell::InstallDockExplorer();
  pm::shell::InstallFileCommands();
  pm::shell::InstallInteraction();
  // The explorer's trees and the diagram windows' title bars follow the
  // model's change reports.
  pm::shell::InstallExplorerObserver();
  pm::shell::InstallTitleBarObserver();
  pm::shell::InstallFrameDC();
  if (!pm::shell::RegisterDictionaryMetaData()) return FALSE;
  iMSGHelp = RegisterWindowMessage("commdlg_help");
  // Cursors.
  m_hcurArrow = ::LoadCursor(nullptr, IDC_ARROW);
  m_hcurWait = ::LoadCursor(nullptr, IDC_WAIT);
  const UINT first[18] = {300, 303, 301, 302, 304, 310, 309, 307, 305,
                          308, 311, 315, 313, 312, 314, 316, 318, 317};
  for (int i = 0; i < 18; ++i) m_hcurTool[i] = ::LoadCursor(_rcInst, MAKEINTRESOURCE(first[i]));
  for (int i = 0; i < 7; ++i) m_hcurTool[18 + i] = ::LoadCursor(_rcInst, MAKEINTRESOURCE(319 + i));
  m_hcurSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
  m_hcurSizeNWSE = ::LoadCursor(nullptr, IDC_SIZENWSE);
  m_hcurSizeNESW = ::LoadCursor(nullptr, IDC_SIZENESW);
  m_hcurSizeWE = ::LoadCursor(nullptr, IDC_SIZEWE);
  m_hcurSizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
  m_hcurCurrent = m_hcurArrow;
  SetCursor(m_hcurCurrent);
  // The junction font.
  if (g_juncfnt && str_to_logfont(g_juncfnt, &g_juncfont))
    gh_juncfont = CreateFontIndirect(&g_juncfont);
  // The web publisher's help contents are not offered.
  frame_->DeleteMenuItem(NumberOf(kCmdHelpArdelWebPublisherContents));
  if (m_bUseModelColors == 0) {
    g_drtxtcolor = g_systxtcolor;
    g_drbkcolor = g_sysbkgrnd;
  } else {
    g_drtxtcolor = g_xvtxtcolor;
    g_drbkcolor = g_xvbkgrnd;
  }
  // The layout and the screen's drawing area, then the methodologies' windows.
  frame_->RecalcLayout();
  {
    RECT client{};
    if (CWnd* mdi = CWnd::FromHandle(_hWndMDIClient)) mdi->GetClientRect(&client);
    const pm::procdata::DesktopMetrics m = QtDesktopMetrics();
    g_scrnsx = (client.right - client.left) - m.vscroll_width;
    g_scrnsy = (client.bottom - client.top) - m.hscroll_height;
  }
  pm::shell::CurrentStartupHost().registerMethodologyUI();
  // Connect at start, and the frame shown (minimised for an installation run).
  m_nConnectAtStart = static_cast<int>(std::strtol(
      GetProfileString("object manager", "connect on startup", "1").c_str(), nullptr, 10));
  installing_ = pm::shell::IsInstallRun(m_lpCmdLine);
  frame_->ShowWindow(installing_ ? SW_SHOWMINIMIZED : SW_SHOWMAXIMIZED);
  frame_->RecalcLayout();
  // The repository side, told the client build first.
  pm::shell::CurrentStartupHost().setClientBuildNumber(pm::shell::kClientBuildNumber);
  if (!pm::shell::CurrentStartupHost().repositoryInitInstance()) return FALSE;
  if (!pm::shell::CurrentStartupHost().registerRepositorySemantics()) {
    CSplashWnd::HideSplash();
    splashShown_ = false;
    if (AfxMessageBox(LoadMsgStr(kStrUnableLocateConfigurationFile), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return FALSE;
    frame_->m_bRepositoryAvailable = FALSE;
  }
  // The synchronizer beside the program, by its absolute path.
  frame_->m_bSynchronizerPresent = pm::shell::SynchronizerPresent(ProgramPath()) ? TRUE : FALSE;
  // The splash's timer, at most 20 x 100 ms.
  if (splashShown_) {
    for (int i = 0; i < 20 && !CSplashWnd::TimerFired(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    CSplashWnd::HideSplash();
    splashShown_ = false;
  }
  // The automation entries.
  if (m_pDiagramTemplate) pm::shell::RegisterAutomationServer(*m_pDiagramTemplate, ProgramPath());
  // The automation API and the XML exchange server, which File Save As and
  // File Open of XML files create by program id.
  pm::shell::RegisterLibraryServers();
  // The server's file chooser and "File Exists" dialog as windows.
  xmlexchange::InstallXmlExchangeWindows();
  // The start-up argument, once the servers an XML argument opens
  // through are registered (a fresh settings folder has none before).
  // A file named in characters the code page cannot hold is refused by
  // name, and nothing is opened in its place.
  opened_ = !RefuseUnheldArguments() && pm::shell::HandleStartupArgument(m_lpCmdLine);
  // Connect at start.
  if (frame_->m_bRepositoryAvailable && !opened_ && (m_nConnectAtStart != 0 || installing_)) {
    const int connected = pm::shell::CurrentStartupHost().connectDialog(frame_->m_hWnd);
    if (connected != 1 && installing_) return FALSE;
    if (installing_) {
      pm::shell::CurrentStartupHost().installMetaData();
      return FALSE;
    }
  }
  frame_->m_bConnected = pm::shell::CurrentStartupHost().hasCurrentRepository() ? 1 : 0;
  // A new model when nothing opened, the report preferences, and running.
  if (!gp_cww && !opened_ && m_bShowStartup)
    frame_->SendMessage(WM_COMMAND, NumberOf(kCmdFileNew), 0);
  pm::shell::ProvideReportPreferences(m_strUserFolder);
  // The interval set in an earlier run counts from the start: the first
  // copy does not wait for a first save, so a session after a crash (or one
  // whose user never saves) is copied as set.
  restart_autosave_timer();
  g_bAppRunning = 1;
  // The bars and menus follow what the start opened (the model of -m) at
  // the first idle time, not only after the user's first input.
  RequestIdle();
  return TRUE;
}

int CArdel2App::ExitInstance() {
  SaveAndFreeAtExit();
  CXVMetaData::Terminate();
  pm::shell::CurrentStartupHost().repositoryExit();
  const int result = CQNBaseApp::ExitInstance();
  SetQNApplication(nullptr);
  m_pRepositoryApplication.reset();
  pm::shell::CurrentStartupHost().destroyMethodologyRegistry();
  TerminateAppSettings();
  NGUnInit2();
  pm::procdata::SetFrameDCHost(nullptr);
  pm::procdata::SetDesktopMetricsSource(nullptr);
  return result;
}

void CArdel2App::FreeWindowResources() { m_statusStrings.FreeStatusStrings(); }

BOOL CArdel2App::PreTranslateMessage(MSG* msg) {
  if (CSplashWnd::FilterAppMessage(msg)) return TRUE;
  if (g_dialogHelpDepth > 0 && DialogHelpFilter(0, msg)) return TRUE;
  return CQNBaseApp::PreTranslateMessage(msg);
}

void CArdel2App::WinHelp(pm::platform::HelpId context, UINT command) {
  pm::shell::AppWinHelp(context, command, m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr,
                        m_pszHelpFilePath);
}

int CArdel2App::GetHelpWindowClass(DWORD context) const {
  return pm::shell::GetHelpWindowClass(context);
}
BOOL CArdel2App::IsFinderContext(DWORD context) const {
  return pm::shell::IsFinderContext(context);
}

BOOL CArdel2App::GetUserFolder(std::string& folder) {
  if (!m_strUserFolder.empty()) {
    folder = m_strUserFolder;
    return TRUE;
  }
  if (!GetZQAppDataDirPath(folder, "Norvex Quorba")) return FALSE;
  m_strUserFolder = pm::platform::FromHostPath(folder);
  folder = m_strUserFolder;
  return TRUE;
}

BOOL CArdel2App::ReadInstallValue(std::string& value, LPCSTR name, LPCSTR keyPath) const {
  return pm::shell::ReadInstallValue(value, name, keyPath);
}

BOOL CArdel2App::OpenRecentFile(UINT id) {
  return pm::shell::OpenRecentFileCommand(*this, CommandIdOfNumber(id));
}

void CArdel2App::LoadToolBarLayout(CFrameWnd* frame) {
  if (frame) frame->LoadBarState(m_strDefaultSection.c_str());
}
void CArdel2App::SaveToolBarLayout(CFrameWnd* frame) {
  if (frame) frame->SaveBarState(m_strDefaultSection.c_str());
}

BOOL CArdel2App::StartRepositorySide() {
  SetQNApplication(m_pRepositoryApplication.get());
  if (m_nDefaultAccessMode == 0) m_nDefaultAccessMode = 2;
  m_bInstalling = installing_ ? 1 : 0;
  if (frame_ != nullptr) QNSetUpQuillonFonts(frame_, &frame_->StatusBar());
  // The layer's query and script files lie beside its library.
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  return QNInitInstance() != 0 ? TRUE : FALSE;
}

CBitmap* CArdel2App::RepositoryMapIcon(int type) {
  if (type != -1) return CQNBaseApp::RepositoryMapIcon(type);
  if (mapIcon_.GetSafeHandle() == nullptr) mapIcon_.LoadBitmap(23005, _rcInst);
  return &mapIcon_;
}
CBitmap* CArdel2App::RepositoryMapFolderIcon(int type) {
  if (type != -1) return CQNBaseApp::RepositoryMapFolderIcon(type);
  if (mapFolderIcon_.GetSafeHandle() == nullptr) mapFolderIcon_.LoadBitmap(23006, _rcInst);
  return &mapFolderIcon_;
}
void CArdel2App::DisplayStatus(const std::string& text) {
  if (!pm::shell::StatusTextShown(text)) return;
  if (frame_ && frame_->m_hWnd) frame_->SetStatusText(pm::shell::StatusPaneText(text));
  CQNBaseApp::DisplayStatus(text);
}
void CArdel2App::DisplayUser(const std::string& text) {
  if (frame_ && frame_->m_hWnd) frame_->SetUserText(text);
  CQNBaseApp::DisplayUser(text);
}
TVRRC CArdel2App::SetCurrentRepository(DWORD repository, DWORD session) {
  g_switchRepository = repository;
  const TVRRC rc = pm::shell::SetCurrentRepository(PointerOf(repository), PointerOf(session));
  g_switchRepository = 0;
  return rc;
}
void CArdel2App::ReviewCallbackHook() {
  if (sModel* model = pm::shell::get_current_model(); model != nullptr)
    save_model_as_dialog(model, 0);
}
int CArdel2App::CountOpenRepositoryModels() {
  return pm::shell::CurrentRepositoryBaseHost().countRepositoryModels();
}
bool CArdel2App::IsRepositoryModelOpen(long id, int flag) {
  return pm::shell::CurrentRepositoryBaseHost().isRepositoryModelOpen(id, flag);
}

int CArdel2App::OpenAccess(long id) {
  return pm::shell::CurrentRepositoryBaseHost().repositoryModelAccess(id);
}

void CArdel2App::OnAppAbout() {
  g_helpid = kHelpAbout;
  CSplashAbout about;
  about.DoModal();
  g_helpid = kHelpNone;
}
void CArdel2App::OnHelpTopics() { WinHelp(pm::platform::kNoHelp, 0x0105 /* HELP_PARTIALKEY */); }
void CArdel2App::OnWhatsNew() {
  ::WinHelp(nullptr, m_pszHelpFilePath.c_str(), HELP_CONTENTS, kHelpNone);
}
void CArdel2App::OnHelpUsingHelp() {
  ::WinHelp(nullptr, m_pszHelpFilePath.c_str(), 0x0004, pm::platform::kNoHelp);
}
void CArdel2App::OnTutorial() {
  char drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
  _splitpath(m_pszHelpFilePath.c_str(), drive, dir, nullptr, nullptr);
  const std::string tutorial = std::string(drive) + dir + "XVTUT40.HLP";
  ::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, tutorial.c_str(), HELP_CONTENTS,
            pm::platform::kNoHelp);
}
void CArdel2App::OnHelp() { WinHelp(g_helpid, HELP_CONTEXT); }

const pm::platform::ui::MessageMap* CArdel2App::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CQNBaseApp::GetMessageMap(),
      {
          OnCommandEntry(NumberOf(kCmdHelpAbout), &CArdel2App::OnAppAbout),
          OnCommandExEntry(NumberOf(kCmdRecentFileFirst), NumberOf(kCmdRecentFileLast),
                           &CArdel2App::OpenRecentFile),
          OnCommandEntry(NumberOf(kCmdHelpTopics), &CArdel2App::OnHelpTopics),
          OnCommandEntry(NumberOf(kCmdHelpWhatsNew), &CArdel2App::OnWhatsNew),
          OnCommandEntry(NumberOf(kCmdHelpHowToUseHelp), &CArdel2App::OnHelpUsingHelp),
          OnCommandEntry(NumberOf(kCmdHelpOnlineTutorial), &CArdel2App::OnTutorial),
          OnCommandEntry(NumberOf(kCmdHelp), &CArdel2App::OnHelp),
          OnCommandEntry(57606, &CWinApp::OnFilePrintSetup),
      }};
  return &map;
}

BOOL DialogHelpFilter(int code, const MSG* msg) {
  if (code < 0 || g_inadialog == 999 || !msg) return FALSE;
  if (code == 0 && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    if (g_app) g_app->WinHelp(g_helpid, HELP_CONTEXT);
    return TRUE;
  }
  return FALSE;
}

namespace {
template <typename Run>
INT_PTR RunWithHelp(UINT templateId, pm::platform::HelpId helpId, Run run) {
  ++g_dialogHelpDepth;
  ++g_inadialog;
  g_helpid = helpId != pm::platform::kNoHelp ? helpId : pm::platform::HelpIdOfNumber(templateId);
  INT_PTR result = -1;
  {
    pm::platform::ScopedResourceHandle resources(_rcInst);
    result = run();
  }
  if (g_inadialog > 0) --g_inadialog;
  g_helpid = kHelpNone;
  --g_dialogHelpDepth;
  return result;
}
}  // namespace

INT_PTR dialog_box_with_help(UINT templateId, CWnd* parent, CDialog* dialog, int,
                             pm::platform::HelpId helpId) {
  return RunWithHelp(templateId, helpId, [&] {
    if (dialog) return dialog->DoModal();
    CDialog plain(templateId & 0xFFFF, parent);
    return plain.DoModal();
  });
}

INT_PTR dialog_box_with_help(UINT templateId, HWND parent, DLGPROC proc, int,
                             pm::platform::HelpId helpId) {
  return RunWithHelp(templateId, helpId, [&] {
    return DialogBox(_rcInst, MAKEINTRESOURCE(templateId & 0xFFFF), parent, proc);
  });
}
