// The application object started headless: the order of its start-up, the
// main window, the automation entries, the templates, the splash and the
// start-up argument's model file call table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace {

// Each free_model result becomes the new head, so the loop walks the list until that result is
// null. gp_cm is cleared as well, because it may still point into a model just freed. An empty
// list skips the loop.
void FreeAllModels() {
  while (gp_modelhead) {
    gp_modelhead = free_model(gp_modelhead);
  }
  gp_cm = nullptr;
}

// Gives each test the same starting state. The settings, hooks, hosts and metadata registry are
// process-wide, so the constructor clears what an earlier test may have left and the destructor
// clears what this one set.
class AppTest : public ::testing::Test {
 protected:
  // The null hosts drop any test's own host, and the dialog driver below must be in place before a
  // start-up, which would otherwise wait on a modal dialog with nobody to answer it.
  AppTest() {
    pm::procdata::ResetProcData();
    pm::procdata::ResetHooks();
    pm::shell::ResetSettingsState();
    pm::shell::ResetStartupArgs();
    pm::shell::SetStartupHost(nullptr);
    pm::shell::ResetHelpRouting();
    pm::shell::SetRepositoryBaseHost(nullptr);
    pm::metaregistry::ResetMetaRegistry();
    CSplashWnd::Reset();
    // The start-up offers File New's dialog; tests that do not answer it cancel it.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  // Runs after the test body, when a host declared as a local there is already destroyed.
  // Installing null drops the pointer to it before the next test.
  ~AppTest() override {
    pm::shell::SetStartupHost(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    CSplashWnd::Reset();
    pm::procdata::ResetHooks();
    pm::metaregistry::ResetMetaRegistry();
    pm::procdata::ResetProcData();
  }
  // Starts the application as the program does, without its message loop.
  bool Start(CArdel2App& app, const std::string& commandLine) {
    // Must come before the two emplace calls, so that the scripted services go in over the ones
    // InitApplication installs. In the other order a message box would reach the real Qt service.
    app.InitApplication();
    // The application puts in the Qt services; the tests script them.
    boxes_.emplace();
    // emplace destroys an earlier scripted service before building the next one, so a test that
    // calls Start several times gets a fresh record of calls each time.
    help_.emplace();
    app.m_lpCmdLine = commandLine;
    // False covers a failed start-up and also a finished installation run, so a test that expects
    // false has to check something else to tell the two apart.
    return app.InitInstance() != FALSE;
  }
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
};

// Reads the unnamed default value of a key under HKEY_CLASSES_ROOT. A missing key, a failing query
// or a value larger than the buffer gives "?", which keeps those cases apart from an empty value.
std::string ClassesValue(const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "?";
  // Zero-filled, so a string shorter than the buffer is terminated even if the stored value lacks
  // its final null.
  char buffer[512] = {};
  DWORD size = sizeof buffer, type = 0;
  const LSTATUS rc =
      RegQueryValueEx(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(h);
  return rc == ERROR_SUCCESS ? buffer : "?";
}

// What the start-up has left behind when it makes each of its later calls:
// the order of its steps, read from their effects.
struct StartupWitness {
  // Static, because the overrides of a local struct cannot reach the test's local variables. The
  // test sets app before Start, so the steps can look at an application that is still starting.
  static inline CArdel2App* app = nullptr;
  static inline std::vector<std::string> log;
  static void Note(const std::string& what) { log.push_back(what); }
  // Null while there is no application or its main frame has not been created. The steps use this
  // to tell how far the start-up has come.
  static CMainFrame* Frame() { return app != nullptr ? app->MainFrame() : nullptr; }
  static bool FrameShown() { return Frame() != nullptr && Frame()->GetWidget()->isVisible(); }
};

TEST_F(AppTest, StartsHeadlessInOrderShowsTheMainWindowAndQuits) {
  using W = StartupWitness;
  // The log is static and outlives a run, so a repeated run would otherwise compare against the
  // old entries too.
  W::log.clear();
  struct Witness : pm::shell::DefaultStartup {
    void fillDrawingHooks() override {
      // After the profile key (1), the toolbar reset (6), the reports folder
      // (7) and the shell's own hooks (11); before the status texts (12) and
      // the main frame (18).
      W::Note("hooks");
      // The default of 0 would be returned if the value were absent, so reading 1 proves the
      // start-up wrote it.
      EXPECT_EQ(W::app->Profile().GetProfileInt("Ardel", "TBDataRev", 0), 1u);
      EXPECT_NE(GetFileAttributes(
                    W::app->Profile().GetProfileString("JXR Ardel", "JXR Ardel RUFolder").c_str()),
                INVALID_FILE_ATTRIBUTES)
          << "the reports folder exists";
      EXPECT_NE(pm::procdata::CurrentLibraryHooks().this_app_win_help, nullptr);
      EXPECT_EQ(g_pStatusObject, nullptr);
      EXPECT_EQ(AfxGetMainWnd(), nullptr);
    }
    void registerMethodologyUI() override {
      // After the frame (18), the help message (20), the cursors (21), the
      // help item's removal (23) and the layout (25); before showing it (29).
      W::Note("methodologies");
      // ASSERT rather than EXPECT, since the checks below dereference the frame. A failure leaves
      // this override only, and the start-up carries on.
      ASSERT_NE(W::Frame(), nullptr);
      EXPECT_EQ(AfxGetMainWnd(), W::Frame());
      EXPECT_NE(iMSGHelp, 0u);
      EXPECT_NE(W::app->m_hcurArrow, nullptr);
      EXPECT_EQ(W::Frame()->FindMenuItem(25604), nullptr) << "the web publisher's help is gone";
      EXPECT_NE(W::Frame()->FindMenuItem(25603), nullptr);
      EXPECT_GT(g_scrnsx, 0);
      EXPECT_FALSE(W::FrameShown());
    }
    void setClientBuildNumber(UINT build) override {
      W::Note("build " + std::to_string(build));
      EXPECT_TRUE(W::FrameShown()) << "shown maximised before the repository side";
    }
    // TRUE lets the start-up go on to the semantics step, which the expected log lists next.
    BOOL repositoryInitInstance() override {
      W::Note("repository");
      return TRUE;
    }
    bool registerRepositorySemantics() override {
      W::Note("semantics");
      return true;
    }
    // Returning 0 means no connection was made. Outside an installation run that does not stop the
    // start-up, so the later steps still appear in the log.
    int connectDialog(HWND) override {
      // After the splash (34) and the automation entries (36).
      W::Note("connect");
      EXPECT_FALSE(CSplashWnd::Showing());
      EXPECT_EQ(ClassesValue("ArdelModel\\CLSID"), "{D7BD1997-84A4-11D2-9200-0000C015E0DB}");
      return 0;
    }
    bool hasCurrentRepository() override {
      W::Note("current repository");
      return false;
    }
  } witness;
  pm::shell::SetStartupHost(&witness);
  // File New's dialog (40) comes before the program counts as running (42).
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    W::Note("new model dialog");
    EXPECT_EQ(g_bAppRunning, 0);
    d.reject();
  });
  CArdel2App app;
  W::app = &app;
  ASSERT_TRUE(Start(app, ""));
  // The pointer is to a local of this test, so it is dropped as soon as the overrides have
  // finished with it.
  W::app = nullptr;
  // The whole vector is compared, so a missing, repeated or reordered step fails the test. The
  // calls after the connection show the path taken when there is no current repository.
  EXPECT_EQ(W::log, (std::vector<std::string>{"hooks", "methodologies", "build 1115", "repository",
                                              "semantics", "connect", "current repository",
                                              "new model dialog"}));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_EQ(AfxGetMainWnd(), app.MainFrame());
  EXPECT_TRUE(app.MainFrame()->GetWidget()->isVisible());
  EXPECT_EQ(_hWndFrame, app.MainFrame()->m_hWnd);
  EXPECT_EQ(g_bAppRunning, 1);
  EXPECT_EQ(app.m_strDefaultSection, "Ardel");
  EXPECT_EQ(app.Profile().GetProfileInt("Ardel", "TBDataRev", 0), 1u);
  EXPECT_FALSE(CSplashWnd::Showing()) << "the splash is closed by the end of start-up";
  EXPECT_TRUE(CXVMetaData::HasUDP(XVMetaTypes::Activity));
  // The call names no section. Reading the value back under "Ardel" shows that it writes to the
  // application's default section.
  EXPECT_EQ(write_default_sect_profile_string("HookKey", "v"), 1);
  EXPECT_EQ(app.Profile().GetProfileString("Ardel", "HookKey"), "v");

  // The automation class of the diagram template.
  EXPECT_EQ(ClassesValue("ArdelModel\\CLSID"), "{D7BD1997-84A4-11D2-9200-0000C015E0DB}");
  // The lookup in the other direction: from the class identifier back to the readable name.
  EXPECT_EQ(ClassesValue("CLSID\\{D7BD1997-84A4-11D2-9200-0000C015E0DB}"), "Ardel Model");

  // A dictionary window is titled after its kind, and keeps its title.
  ASSERT_NE(app.m_pDictionaryTemplate, nullptr);
  // There is no path to open here. The second argument chooses the dictionary kind, and the title
  // is derived from it.
  CDocument* arrows =
      app.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Arrow, TRUE);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->GetTitle(), "Arrow Dictionary");
  CDocument* acts =
      app.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Activity, TRUE);
  ASSERT_NE(acts, nullptr);
  EXPECT_EQ(acts->GetTitle(), "Activity Dictionary");
  // Checked again after the second window is open: one template serves both kinds, so opening the
  // activity window must not rename the arrow window.
  EXPECT_EQ(arrows->GetTitle(), "Arrow Dictionary");

  // Closing comes before ExitInstance, and processEvents runs what the close has posted in
  // between, so the settings read below have been saved.
  app.MainFrame()->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(app.Profile().GetProfileInt("Ardel", "metawiz", 0), 64u)
      << "the main frame's close saved the settings";
}

// The program ends as a window manager ends it: a close event on the main
// window while the message loop runs. The run ends with 0, and the close and
// the shut-down have written the settings and the recent-file list.
TEST_F(AppTest, WindowManagerCloseEndsTheRunAndWritesSettingsAndRecentFiles) {
  // Start is not used here, because InitInstance has to run inside Run. The set-up is otherwise
  // the same, with the scripted services put in after InitApplication.
  CArdel2App app;
  app.InitApplication();
  boxes_.emplace();
  help_.emplace();
  app.m_lpCmdLine = "";
  // Once the loop runs: a file in the recent list, a setting changed, then
  // the close box.
  static CArdel2App* s_app = nullptr;
  s_app = &app;
  static std::function<void()> s_closeWhenRunning;
  s_closeWhenRunning = [] {
    // The timer can fire while the start-up is still in progress, for instance inside a modal
    // dialog's event loop. Until the program counts as running and has a frame, the callback
    // re-arms itself every 20 ms.
    if (g_bAppRunning == 0 || s_app->MainFrame() == nullptr) {
      QTimer::singleShot(20, s_closeWhenRunning);
      return;
    }
    s_app->AddToRecentFileList("/models/recent.xv1");
    // An arbitrary marker value: reading 9 back from the profile afterwards shows that the close
    // saved the current setting.
    g_autosave = 9;
    QWidget* main = s_app->MainFrame()->GetWidget();
    QCloseEvent close;
    // sendEvent delivers synchronously, so a close event on the stack is enough. A posted event
    // would have to be allocated on the heap.
    QApplication::sendEvent(main, &close);
  };
  // Queued before Run, because Run does not return until the loop has ended and no code after it
  // could close the window.
  QTimer::singleShot(0, s_closeWhenRunning);
  EXPECT_EQ(app.Run(0, nullptr), 0);
  // Both statics refer to this run, and s_app points to a local, so they are cleared before the
  // test returns.
  s_closeWhenRunning = nullptr;
  s_app = nullptr;
  EXPECT_EQ(AfxGetMainWnd(), nullptr) << "the main window is gone";
  EXPECT_EQ(app.Profile().GetProfileString("Recent File List", "File1"), "/models/recent.xv1");
  EXPECT_EQ(app.Profile().GetProfileInt("Ardel", "autosave", 0), 9u) << "the frame's close";
  EXPECT_EQ(app.Profile().GetProfileInt("Ardel", "metawiz", 0), 64u) << "the settings at exit";
}

TEST_F(AppTest, ModelFileArgumentGoesThroughTheModelCallTable) {
  // Stands in for the real opening of a model: it records the path and reads nothing, so the
  // sample file need not exist. It is static, so it outlives each application started below.
  static struct Recorded : pm::shell::BuiltModelFileOpen {
    std::string path;
    pm::shell::OpenedModel openModel(const std::string& p) override {
      path = p;
      return {gp_modelhead, nullptr};
    }
  } files;
  std::string& opened = files.path;
  opened.clear();
  pm::shell::SetModelFileOpenHost(&files);
  // Static, so that the lambda can count without a capture. The explicit reset covers a repeated
  // run of the test in the same process.
  static int newModel = 0;
  newModel = 0;
  pm::shell::SetNewModelCommand([](CMainFrame*) { ++newModel; });
  // Both spellings must hand over the same bare path: "-m /tmp/sample.xv1" loses its switch, and
  // "/tmp/sample.xv1" passes through unchanged.
  for (const char* arg : {"-m /tmp/sample.xv1", "/tmp/sample.xv1"}) {
    SCOPED_TRACE(arg);
    opened.clear();
    newModel = 0;
    CArdel2App app;
    ASSERT_TRUE(Start(app, arg));
    EXPECT_EQ(opened, "/tmp/sample.xv1");
    EXPECT_TRUE(app.Opened());
    EXPECT_EQ(newModel, 0) << "nothing is offered when a model was opened";
    app.ExitInstance();
    // The next pass starts another application in the same process, so it gets an empty metadata
    // registry, as the first one did.
    pm::metaregistry::ResetMetaRegistry();
  }
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  EXPECT_EQ(newModel, 1) << "ShowStartup offers the new-model command";
  app.ExitInstance();
  // Both the command and the file-open host are process-wide, so they are taken out before another
  // test starts an application.
  pm::shell::SetNewModelCommand(nullptr);
  pm::shell::SetModelFileOpenHost(nullptr);
}

// Start-up layers installed one over another, as the libraries' installers
// do: a step either layer adds to runs both, upper first; a step only the
// lower one answers is its answer through the upper; the rest are the
// defaults'; a layer installed again over itself keeps its chain.
TEST_F(AppTest, StartupLayersChainOverTheHostInstalledBefore) {
  std::vector<std::string> notes;
  // Calls the next layer first and notes afterwards, while Upper notes first. The two placements
  // make the expected order "upper", "lower" show the nesting of the calls.
  struct Lower : pm::shell::ChainedStartup {
    std::vector<std::string>* notes = nullptr;
    void fillDrawingHooks() override {
      next().fillDrawingHooks();
      notes->push_back("lower");
    }
    int connectDialog(HWND) override { return 1; }
  } lower;
  struct Upper : pm::shell::ChainedStartup {
    std::vector<std::string>* notes = nullptr;
    void fillDrawingHooks() override {
      notes->push_back("upper");
      next().fillDrawingHooks();
    }
    // Does not call next(), so this step ends here and adds a single note, unlike
    // fillDrawingHooks, which passes through both layers.
    void installMetaData() override { notes->push_back("upper metadata"); }
  } upper;
  lower.notes = upper.notes = &notes;
  // SetStartupHost returns the host installed before, and chain keeps it as the next layer. Here
  // that is the default host, since the fixture installed null.
  lower.chain(pm::shell::SetStartupHost(&lower));
  upper.chain(pm::shell::SetStartupHost(&upper));
  // This time the host returned is upper itself. Taken as its own next layer, it would make next()
  // call back into upper without end, so chain must keep lower.
  upper.chain(pm::shell::SetStartupHost(&upper));
  pm::shell::StartupHost& host = pm::shell::CurrentStartupHost();
  ASSERT_EQ(&host, &upper);
  host.fillDrawingHooks();
  host.installMetaData();
  EXPECT_EQ(notes, (std::vector<std::string>{"upper", "lower", "upper metadata"}));
  // Upper has no connectDialog of its own, so the call is forwarded and gives Lower's 1.
  EXPECT_EQ(host.connectDialog(nullptr), 1) << "the lower layer's connection";
  EXPECT_TRUE(host.registerRepositorySemantics()) << "the default's";
  // Installing null returns the layer that was on top and puts the default host back, which the
  // cast on the next line confirms.
  EXPECT_EQ(&pm::shell::SetStartupHost(nullptr), &upper);
  EXPECT_NE(dynamic_cast<pm::shell::DefaultStartup*>(&pm::shell::CurrentStartupHost()), nullptr);
}

// An installation run makes InitInstance return false even when it succeeds, so the installed
// counter is what tells success from failure.
TEST_F(AppTest, InstallRunNeedsTheConnectionAndEndsAfterInstalling) {
  struct Installer : pm::shell::DefaultStartup {
    int connects = 1;
    int installed = 0;
    int connectDialog(HWND) override { return connects; }
    void installMetaData() override { ++installed; }
  } s;
  pm::shell::SetStartupHost(&s);
  {
    CArdel2App app;
    EXPECT_FALSE(Start(app, "INIT"));
    EXPECT_TRUE(app.Installing());
    EXPECT_EQ(s.installed, 1);
    app.ExitInstance();
  }
  pm::metaregistry::ResetMetaRegistry();
  s.connects = 0;
  {
    CArdel2App app;
    EXPECT_FALSE(Start(app, "INIT")) << "no connection while installing ends the start-up";
    // Still 1 from the first run: with connects at 0 the start-up ended before installMetaData was
    // called again.
    EXPECT_EQ(s.installed, 1);
    app.ExitInstance();
  }
  pm::metaregistry::ResetMetaRegistry();
  {
    CArdel2App app;
    // connects is still 0 here, yet the start-up succeeds, because a missing connection ends only
    // an installation run.
    EXPECT_TRUE(Start(app, "init")) << "lower case is no installation run";
    EXPECT_FALSE(app.Installing());
    app.ExitInstance();
  }
}

TEST_F(AppTest, RepositorySemanticsFailureAsksAndYesGoesOnWithoutRepository) {
  struct Unregistered : pm::shell::DefaultStartup {
    int dialogs = 0;
    bool registerRepositorySemantics() override { return false; }
    // The comma expression counts the call and then returns 0, so the test can tell whether the
    // dialog was asked for at all.
    int connectDialog(HWND) override { return ++dialogs, 0; }
  } s;
  pm::shell::SetStartupHost(&s);
  CArdel2App app;
  app.InitApplication();
  // Start is not used, because it would replace the scripted box. The answer has to be queued
  // after this emplace and before InitInstance asks its question.
  boxes_.emplace();
  (*boxes_)->Answer(IDYES);
  app.m_lpCmdLine.clear();
  ASSERT_TRUE(app.InitInstance());
  EXPECT_FALSE(app.MainFrame()->m_bRepositoryAvailable);
  EXPECT_EQ(s.dialogs, 0) << "no connection dialog without the repository";
  ASSERT_FALSE((*boxes_)->Calls().empty());
  EXPECT_NE((*boxes_)->Calls()[0].text.find("Quillon interface"), std::string::npos);
  app.ExitInstance();
}

TEST_F(AppTest, StartTellsTheRepositoryLayerTheClientBuildNumber) {
  // The application info is shared by the process and may hold a build number from an earlier
  // test. Terminating it first gives a known 0, so the 1115 must come from this start.
  QNOAppInfo::Terminate();
  ASSERT_EQ(AppInfo()->ClientBuildNumber(), 0u);
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  EXPECT_EQ(AppInfo()->ClientBuildNumber(), 1115u);
  app.ExitInstance();
  QNOAppInfo::Terminate();
}

TEST_F(AppTest, ArrowSheetDefaultsReachTheArrowTypeToolAndTheApplication) {
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  auto& calls = pm::propframework::CurrentWrapperApplicationHost();
  ASSERT_EQ(dynamic_cast<pm::propframework::NoArrowTools*>(&calls), nullptr);
  calls.setAppArrowWidth(6);
  EXPECT_EQ(app.m_nArrowWidth, 6);
  EXPECT_EQ(get_app_arrow_width(), 6) << "new arrows take it";
  calls.arrowTypeTool(1 << 4);  // relational
  CToolBar* box = app.MainFrame()->GetToolBar(pm::shell::kToolboxBar);
  ASSERT_NE(box, nullptr);
  // One button of the five may show. For 25904 the comparison gives false, so it must be visible;
  // for the other four it gives true, so they must be hidden.
  for (UINT id = 25903; id <= 25907; ++id) EXPECT_EQ(box->IsButtonHidden(id), id != 25904);
  app.ExitInstance();
}

TEST_F(AppTest, SplashTakesTheFirstPressAndHides) {
  // No application is started in this test, so the resources the splash needs are selected by hand
  // for its duration.
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  CSplashWnd::AllowSplash(true);
  CSplashWnd::ShowSplash(nullptr);
  ASSERT_TRUE(CSplashWnd::Showing());
  MSG move{};
  move.message = WM_MOUSEMOVE;
  // A mouse move is not a press, so the filter leaves it to the application and the splash stays
  // up for the next check.
  EXPECT_FALSE(CSplashWnd::FilterAppMessage(&move));
  MSG press{};
  press.message = WM_LBUTTONDOWN;
  EXPECT_TRUE(CSplashWnd::FilterAppMessage(&press)) << "the press is consumed";
  QApplication::processEvents();
  EXPECT_FALSE(CSplashWnd::FilterAppMessage(&press)) << "a closed splash takes nothing";
  // Reset also withdraws the permission given by AllowSplash, so the ShowSplash that follows has
  // no effect.
  CSplashWnd::Reset();
  CSplashWnd::ShowSplash(nullptr);
  EXPECT_FALSE(CSplashWnd::Showing()) << "not allowed: no splash";
}

TEST_F(AppTest, AboutTextHoldsTheVersionBlock) {
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  const std::string text = AboutText();
  // rfind with position 0 can match only at the start of the text, so this is a prefix test and
  // whatever follows the version line is free to change.
  EXPECT_EQ(text.rfind("Version 4.1 (Build 1115  QN 41)", 0), 0u) << text;
  app.ExitInstance();
}

TEST_F(AppTest, StatusTextsOfTheRepositoryReachTheFrameButNotPercentZero) {
  CArdel2App app;
  app.DisplayStatus("early");  // before the main frame: nothing to show it in
  ASSERT_TRUE(Start(app, ""));
  app.DisplayStatus("Connecting");
  EXPECT_EQ(app.MainFrame()->StatusText(), "Connecting");
  app.DisplayStatus("%0");
  // The previous text stays: "%0" is neither shown nor does it clear the line.
  EXPECT_EQ(app.MainFrame()->StatusText(), "Connecting");
  // The layer's progress texts show as the percent they stand for; other
  // texts that start with "%" stay as they are.
  for (const auto& [sent, shown] :
       std::vector<std::pair<std::string, std::string>>{{"%100", "100%"},
                                                        {"%5", "5%"},
                                                        {"%42", "42%"},
                                                        {"%", "%"},
                                                        {"%abc", "%abc"},
                                                        {"%10 done", "%10 done"},
                                                        {"%12345", "%12345"},
                                                        {"Ready", "Ready"}}) {
    // The percent form needs a short number and nothing after it: "%42" becomes "42%", while "%10
    // done" and the five-digit "%12345" are shown unchanged.
    app.DisplayStatus(sent);
    EXPECT_EQ(app.MainFrame()->StatusText(), shown) << sent;
  }
  app.ExitInstance();
}

// Uses no fixture, so it installs its own repository host and removes it at the end, before the
// local object goes away.
TEST(RepositorySwitch, CancelledCloseAnswersOneAndKeepsTheRest) {
  struct Switch : pm::shell::NoRepositoryBase {
    int open = 2, closes = 0;
    // A non-null marker that is compared but never dereferenced.
    void* current = reinterpret_cast<void*>(1);
    bool sessions = false;
    void* currentRepository() override { return current; }
    void setCurrentRepository(void* r) override { current = r; }
    int countRepositoryModels() override { return open; }
    bool closeRepositoryModels() override {
      // The second close is refused, as if the user had cancelled. With two models open, the first
      // call brings the count to 1 and the second stops the switch there.
      if (++closes == 2) return false;
      --open;
      return true;
    }
    pm::shell::TVRRC sessionStart(void* r) override {
      return sessions ? 0 : NoRepositoryBase::sessionStart(r);
    }
  } c;
  pm::shell::SetRepositoryBaseHost(&c);
  int other = 0;
  // The refused close makes the switch return 1. The model already closed stays closed, and the
  // current repository is still the old marker.
  EXPECT_EQ(pm::shell::SetCurrentRepository(&other, nullptr), 1);
  EXPECT_EQ(c.open, 1);
  EXPECT_EQ(c.current, reinterpret_cast<void*>(1));
  // With no models open there is nothing to refuse, and with sessions set sessionStart answers 0,
  // so the same switch now goes through.
  c.open = 0;
  c.sessions = true;
  EXPECT_EQ(pm::shell::SetCurrentRepository(&other, nullptr), 0);
  EXPECT_EQ(c.current, &other);
  pm::shell::SetRepositoryBaseHost(nullptr);
}

TEST_F(AppTest, F1InADialogWithHelpShowsTheTemplateTopic) {
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  auto& help = *help_;
  g_helpid = pm::uiresources::kHelpSplitOptions;
  MSG f1{};
  f1.message = WM_KEYDOWN;
  // 0x70 is the virtual key code of F1.
  f1.wParam = 0x70;
  EXPECT_TRUE(DialogHelpFilter(0, &f1));
  // With this value set, the same key press is declined. The single recorded help call below
  // therefore belongs to the first press.
  g_inadialog = 999;
  EXPECT_FALSE(DialogHelpFilter(0, &f1));
  g_inadialog = 0;
  ASSERT_EQ(help->Calls().size(), 1u);
  // In WinHelp file names, the part after ">" names the window the topic opens in.
  EXPECT_NE(help->Calls()[0].file.find(">proc"), std::string::npos);
  EXPECT_EQ(help->Calls()[0].data, 462u);
  app.ExitInstance();
}

}  // namespace

namespace {

TEST_F(AppTest, ModelFileOnTheCommandLineIsLoadedAsTheCurrentModel) {
  // The first half builds a small model in memory and saves it through the real writer, so the
  // start-up has a genuine file to read. The heap hooks and NGInit1 come before anything is
  // allocated.
  pm::procdata::InstallHeapHooks();
  ASSERT_EQ(NGInit1(), 1);
  new_base_model(1, 0, 0);
  ASSERT_NE(gp_cm, nullptr);
  g_parentid = -1;
  g_parentdiagid = -1;
  new_base_diag(gp_cm, 0, 0, 0);
  const std::string path = pm::test::TempDir().string() + "/written.xv1";
  ASSERT_EQ(pm::procdata::SaveModelFile(gp_cm, path.c_str(), pm::procdata::kSaveOrdinary, 0), 1);
  // The models are freed while the data layer is still up, and then the layer is shut down. The
  // null head checked below proves that a model found later came from the file.
  FreeAllModels();
  NGUnInit1();
  pm::procdata::ResetProcData();
  ASSERT_EQ(gp_modelhead, nullptr);

  CArdel2App app;
  ASSERT_TRUE(Start(app, "-m " + path));
  EXPECT_TRUE(app.Opened());
  ASSERT_NE(gp_cm, nullptr);
  // The loaded model is both the head of the list and the current one.
  EXPECT_EQ(gp_modelhead, gp_cm);
  ASSERT_NE(gp_cm->filename, nullptr);
  EXPECT_NE(std::string(gp_cm->filename).find("written.xv1"), std::string::npos);
  // Loading must not ask or report anything: an empty record shows that no message box was raised.
  EXPECT_TRUE((*boxes_)->Calls().empty());
  FreeAllModels();
  app.ExitInstance();
}

// Uses the application's own start-up host rather than a test one, so the checks cover the default
// wiring of the repository side.
TEST_F(AppTest, TheRepositoryBaseStartsWithTheProgramAndAnswersItsSwitchAndAdministratorTest) {
  CArdel2App app;
  ASSERT_TRUE(Start(app, ""));
  EXPECT_EQ(QNGetBaseApp(), &app);
  // The repository side of the start-up: application object, access mode,
  // fonts and pictures.
  ASSERT_NE(app.GetQNApplication(), nullptr);
  EXPECT_EQ(app.GetQNApplication()->GetApplicationName(), "Ardel");
  EXPECT_STREQ(app.GetQNApplication()->GetDefaultExtension(), "XV1");
  EXPECT_EQ(app.m_nDefaultAccessMode, 2);
  EXPECT_NE(app.m_fontNormal, nullptr);
  EXPECT_NE(app.m_fontFixed, nullptr);
  EXPECT_EQ(app.m_clrLink, 0x800000u);
  EXPECT_GE(app.m_nItemHeight, 14);
  ASSERT_NE(app.RepositoryMapIcon(1), nullptr);
  EXPECT_EQ(app.BitmapResourceId(app.RepositoryMapIcon(1)), 20266u);
  // Rows without a container type show the program's own pictures.
  CBitmap* own = app.RepositoryMapIcon(-1);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->GetSafeHandle(), nullptr);
  // The picture has a real handle but no resource number, which tells it apart from icon 1 above,
  // with its number 20266.
  EXPECT_EQ(app.BitmapResourceId(own), 0u);
  EXPECT_NE(app.RepositoryMapFolderIcon(-1)->GetSafeHandle(), nullptr);
  EXPECT_EQ(app.BitmapResourceId(app.RepositoryMapFolderIcon(14)), 20888u);
  // Not connected: no current repository, no administrator, and leaving
  // no repository answers 0.
  EXPECT_FALSE(pm::shell::CurrentStartupHost().hasCurrentRepository());
  // The cast checks which command host is installed, so the administrator answer below comes from
  // the application's own implementation.
  ASSERT_NE(dynamic_cast<pm::shell::ApplicationRepositoryCommands*>(
                &pm::shell::CurrentRepositoryCommandHost()),
            nullptr);
  EXPECT_FALSE(pm::shell::CurrentRepositoryCommandHost().isUserAdmin());
  EXPECT_EQ(app.SetCurrentRepository(0, 0), 0);
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
  app.ExitInstance();
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
}

}  // namespace
