// The main dialog on real repositories of both backends: the connection
// of the command line made at once when the password came through the
// pipe (or the operating-system login is used), the connection dialog
// otherwise; the direction, the selections and "&Sync Now!"; the rights
// the program needs; the About box.
#include <QListWidget>

#include "platform/core/testing/test_env.h"
#include "repository/reposync/sync_run.h"
#include "repository/reposync/tests/sync_backend_fixture.h"

namespace sync_test {
namespace {

// The callbacks tell the dialogs apart by this caption, so it has to match the window title
// exactly.
constexpr const char* kManager = "Quillon Connection Manager";

std::string ItemText(CDialog& d, int id) { return d.GetDlgItemText(id); }
// A control the dialog does not have counts as disabled.
bool Enabled(CDialog& d, int id) {
  CWnd* w = d.GetDlgItem(id);
  return w != nullptr && w->IsWindowEnabled();
}
// A real mouse event goes through Qt, so a disabled button does not react, as for a user. The
// assertion leaves only this helper; the caller goes on after a failure.
void Click(CDialog& d, int id) {
  CWnd* w = d.GetDlgItem(id);
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
}
// Sets a selection directly, without the selection dialog. The buttons follow only when the caller
// then runs `Refresh()`.
void Choose(CQNFactoryContext& c, DWORD id, const char* name) {
  c.m_nId = id;
  c.m_strName = name;
}

using SyncDialogTest = SyncBackendTest;

TEST_P(SyncDialogTest, ThePipedPasswordConnectsAtOnceWithoutTheConnectionDialog) {
  const int input = PipeWith(Password() + "\n");
  ASSERT_GE(input, 0);
  StartApp(Command(), input);
  // The pipe can be closed here because the password line is read during `StartApp`. The connect
  // itself happens later, in `RunMainDialog`, from the password the application holds.
  pm::platform::CloseInput(input);
  ASSERT_EQ(app_->m_bConnectionGiven, 1) << Command();
  bool connected = false;
  std::string button;
  RunMainDialog([&](CRepoSyncDlg& d) {
    connected = d.m_bConnected != 0;
    button = ItemText(d, CRepoSyncDlg::kConnect);
  });
  // `shown` lists the dialogs in the order they opened. A single "main" therefore proves that no
  // connection dialog came before it.
  EXPECT_EQ(shown, std::vector<std::string>{"main"}) << LastBoxText() << " / " << LastLogged();
  EXPECT_TRUE(connected);
  EXPECT_EQ(button, "&Disconnect...");
  EXPECT_EQ(SyncSessions(), 1);
  EXPECT_TRUE(app_->m_strPassword.empty()) << "wiped after the connect";
}

TEST_P(SyncDialogTest, TheMainProgramsOpenSessionOfTheSameLoginAsksNothing) {
  // The main program that started the synchronizer is connected as the
  // same login; only sessions of this program count as "already logged in".
  const std::string login =
      Text(GetParam() == Backend::kSQLite ? "SELECT Login FROM temp.qnConnLogin"
                                          : "SELECT CAST(current_user AS VARCHAR(128))");
  // The row has to exist before the main dialog runs, since the check for open sessions belongs to
  // the connect. `SessionEnd` is not given, which marks the session as still open.
  ASSERT_TRUE(
      Run("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
          "VALUES (90, " +
          std::to_string(user_) + ", '" + login + "', 'Quillon', CURRENT_TIMESTAMP)"));
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  bool connected = false;
  RunMainDialog([&](CRepoSyncDlg& d) { connected = d.m_bConnected != 0; });
  EXPECT_TRUE(connected) << LastBoxText();
  // The streamed text is evaluated only when the expectation fails, so `front()` is not called on
  // an empty list in a passing run.
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = 90 AND "
                 "SessionEnd IS NULL"),
            "1")
      << "the main program's session stays";
}

TEST_P(SyncDialogTest, WithoutAPasswordNoConnectIsTriedAndTheConnectionDialogOpens) {
  // A typed login (mode 0) on both backends.
  const std::string command = "-M" + db_.dataSource + "," + Master() + "," + typeName_ + ",0," +
                              (OsLogin() ? "typed" : db_.user) + ",";
  struct Case {
    const char* name;
    // A function rather than a descriptor, so that each pipe is opened only when its case runs and
    // is closed in the same pass.
    std::function<int()> input;
  } cases[] = {
      {"no pipe", [] { return kNoPipe; }},
      {"an empty line", [] { return PipeWith("\n"); }},
      {"a line beyond 1,024 bytes", [] { return PipeWith(std::string(1025, 'p') + "\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `shown` belongs to the fixture and keeps growing over several runs, so each case has to
    // start with an empty list.
    shown.clear();
    const int input = c.input();
    if (std::string(c.name) != "no pipe") {
      ASSERT_GE(input, 0);
    }
    StartApp(command, input);
    pm::platform::CloseInput(input);
    ASSERT_EQ(app_->m_bConnectionGiven, 1);
    // Starts as true so that the test fails if the connection manager never opens; only the
    // callback can set it to false.
    bool connectedInManager = true;
    std::string button;
    RunMainDialog([&](CRepoSyncDlg& d) { button = ItemText(d, CRepoSyncDlg::kConnect); },
                  [&](QDialog&, const std::string&) { connectedInManager = QNIsConnected() != 0; });
    EXPECT_EQ(shown, (std::vector<std::string>{kManager, "main"}));
    EXPECT_FALSE(connectedInManager) << "no connect attempt before the dialog";
    EXPECT_EQ(button, "&Connect...");
    EXPECT_EQ(SyncSessions(), 0);
    // Ends this application before the next case starts its own.
    app_.reset();
  }
}

TEST_P(SyncDialogTest, DirectionsSelectionsAndSyncNowFollowTheRules) {
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  bool runs = false, mainRan = false;
  // Takes the place of the real synchronization: `canRun` lets "&Sync Now!" become enabled, and a
  // run is only noted, so no model is changed.
  struct NotedRun : pm::reposync::SyncRunHost {
    explicit NotedRun(bool& runs) : runs_(runs) {}
    bool canRun() const override { return true; }
    void runSynchronization(CRepoSyncDlg&) override { runs_ = true; }
    bool& runs_;
  } noted(runs);
  // The host is a local object, so the previous one must be put back before the test ends. A
  // failed assertion inside the callback leaves only the lambda, and the restoring line below is
  // still reached.
  pm::reposync::SyncRunHost* previous = pm::reposync::SetSyncRunHost(&noted);
  RunMainDialog([&](CRepoSyncDlg& d) {
    ASSERT_EQ(d.m_bConnected, 1) << LastBoxText();
    // Set behind the connection check: if that assertion leaves the lambda early, the flag stays
    // false and the final check fails too.
    mainRan = true;
    // Direction 1 (Ardel->Tevro) is checked at start: the From list holds
    // process models, the To list data models.
    EXPECT_EQ(pm::reposync::SyncDirection(), 1);
    EXPECT_EQ(ItemText(d, CRepoSyncDlg::kFromLabel), "Ardel Model to Synchronize from:");
    EXPECT_EQ(ItemText(d, CRepoSyncDlg::kToLabel), "Tevro Diagram to Update:");
    EXPECT_TRUE(Enabled(d, CRepoSyncDlg::kBrowseFrom));
    EXPECT_TRUE(Enabled(d, CRepoSyncDlg::kBrowseTo));
    EXPECT_FALSE(Enabled(d, IDOK));
    // Three of four selections are not enough; a selection needs id and name.
    Choose(d.m_FromLibrary, 40, "L");
    Choose(d.m_FromModel, 41, "P");
    Choose(d.m_ToLibrary, 40, "L");
    d.Refresh();
    EXPECT_FALSE(Enabled(d, IDOK));
    // The fourth selection now has an id but an empty name, so it does not count and the button
    // stays disabled. The same id with the name "D" completes the set.
    Choose(d.m_ToModel, 42, "");
    d.Refresh();
    EXPECT_FALSE(Enabled(d, IDOK));
    Choose(d.m_ToModel, 42, "D");
    // `Choose` bypasses the selection dialog, so the path is put into both the member and the
    // control by hand. Without this, the check that switching the direction clears them would
    // prove nothing.
    d.m_strFrom = "L\\P";
    d.SetDlgItemText(CRepoSyncDlg::kFromText, "L\\P");
    d.Refresh();
    EXPECT_TRUE(Enabled(d, IDOK));
    Click(d, IDOK);
    EXPECT_TRUE(runs);
    EXPECT_TRUE(Enabled(d, IDOK)) << "the dialog stays for the next run";
    // Switching the direction clears all four and both texts.
    Click(d, CRepoSyncDlg::kUpdateData);
    EXPECT_EQ(pm::reposync::SyncDirection(), 2);
    EXPECT_EQ(ItemText(d, CRepoSyncDlg::kFromLabel), "Tevro Diagram to Synchronize from:");
    EXPECT_EQ(ItemText(d, CRepoSyncDlg::kToLabel), "Ardel Model to Update:");
    EXPECT_FALSE(Enabled(d, IDOK));
    // Id 0 with an empty name is the unselected state. All four have to return to it, because each
    // side holds the other kind of model after the switch.
    for (CQNFactoryContext* c : {&d.m_FromLibrary, &d.m_FromModel, &d.m_ToLibrary, &d.m_ToModel}) {
      EXPECT_EQ(c->m_nId, 0u);
      EXPECT_EQ(c->m_strName, "");
    }
    EXPECT_EQ(d.m_strFrom, "");
    EXPECT_EQ(ItemText(d, CRepoSyncDlg::kFromText), "");
  });
  pm::reposync::SetSyncRunHost(previous);
  EXPECT_TRUE(mainRan);
}

// The counterpart of the run above: the connection stands and all four selections are complete,
// but no run host is set. This relies on the earlier test having put the previous host back.
TEST_P(SyncDialogTest, WithoutTheRunSyncNowStaysDisabled) {
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  RunMainDialog([&](CRepoSyncDlg& d) {
    ASSERT_EQ(d.m_bConnected, 1);
    for (CQNFactoryContext* c : {&d.m_FromLibrary, &d.m_FromModel, &d.m_ToLibrary, &d.m_ToModel})
      Choose(*c, 40, "L");
    d.Refresh();
    EXPECT_FALSE(Enabled(d, IDOK));
  });
  EXPECT_EQ(shown, std::vector<std::string>{"main"});
}

// The filter each Browse sets while the selection dialog runs.
std::vector<int>* g_filters = nullptr;
void RecordFilter(CSelectDgmDlg&) {
  // -1 stands for a missing repository and so cannot be confused with the filters 1 and 2 or with
  // the reset value 0.
  CSYPluginRepository* r = pm::reposync::SyncRepository();
  g_filters->push_back(r != nullptr ? r->GetClientFilter() : -1);
}

TEST_P(SyncDialogTest, BrowseShowsOneKindOfModelPerSideAndDirectionAndResetsTheFilter) {
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  std::vector<int> filters;
  g_filters = &filters;
  CRepoSyncDlg::s_pfnBeforeSelect = RecordFilter;
  std::vector<int> after;
  std::vector<std::string> listed;
  std::vector<std::string> texts;
  std::vector<std::string> labels;
  RunMainDialog(
      [&](CRepoSyncDlg& d) {
        ASSERT_EQ(d.m_bConnected, 1);
        // Two directions with two Browse buttons each give four dialogs, in the order From, To,
        // From, To. The expected lists below follow this order.
        for (int direction : {CRepoSyncDlg::kUpdateProcess, CRepoSyncDlg::kUpdateData}) {
          Click(d, direction);
          for (int browse : {CRepoSyncDlg::kBrowseFrom, CRepoSyncDlg::kBrowseTo}) {
            labels.push_back(ItemText(d, browse == CRepoSyncDlg::kBrowseFrom
                                             ? CRepoSyncDlg::kFromLabel
                                             : CRepoSyncDlg::kToLabel));
            // The click returns only when the selection dialog has closed; the second callback
            // runs inside it. The filter read afterwards is therefore the one Browse leaves
            // behind.
            Click(d, browse);
            CSYPluginRepository* r = pm::reposync::SyncRepository();
            after.push_back(r != nullptr ? r->GetClientFilter() : -1);
          }
          // Taken before the next direction is clicked, since that click clears both texts.
          texts.push_back(d.m_strFrom + "|" + d.m_strTo);
        }
        EXPECT_TRUE(Enabled(d, CRepoSyncDlg::kBrowseFrom));
      },
      [&](QDialog& q, const std::string&) {
        auto* select = dynamic_cast<CSyncSelectDlg*>(CWnd::FromOwnWidget(&q));
        ASSERT_NE(select, nullptr);
        // The user picks library L, then the one model the list shows.
        CWnd* libraries = select->GetDlgItem(CQNOpenDlg::kLibraries);
        auto* lines =
            libraries != nullptr ? qobject_cast<QListWidget*>(libraries->GetWidget()) : nullptr;
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->count(), 1);
        // Clicking the middle of the line, instead of setting the row, makes the dialog react as
        // to a user and fill the model list for library L.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualItemRect(lines->item(0)).center());
        CDiagramList_Mixin* list = select->GetDiagramList();
        // All names are joined, so a filter that let both kinds through would give a text such as
        // "D,P" and fail, instead of being hidden by the first match.
        std::string names;
        for (int i = 0; i < list->DLMGetCount(); ++i) {
          std::string name;
          list->DLMGetText(i, name);
          names += (names.empty() ? "" : ",") + name;
        }
        listed.push_back(names);
        if (list->DLMGetCount() == 1) {
          list->DLMSetCurSel(0);
          Click(*select, IDOK);
        }
      });
  // The vector is local to this test, so the global must not keep its address.
  g_filters = nullptr;
  // Direction 1: From process models, To data models; direction 2 the
  // other way round.
  EXPECT_EQ(filters, (std::vector<int>{2, 1, 1, 2}));
  EXPECT_EQ(listed, (std::vector<std::string>{"P", "D", "D", "P"}));
  // Each label names the kind its list holds: Ardel models are the process
  // models (P), Tevro diagrams the data models (D).
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Ardel Model to Synchronize from:", "Tevro Diagram to Update:",
                        "Tevro Diagram to Synchronize from:", "Ardel Model to Update:"}));
  EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(texts, (std::vector<std::string>{"L\\P|L\\D", "L\\D|L\\P"}));
}

TEST_P(SyncDialogTest, ADisconnectClearsTheSelectionsAndTheButtonReadsConnectAgain) {
  bool mainRan = false;
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  RunMainDialog(
      [&](CRepoSyncDlg& d) {
        ASSERT_EQ(d.m_bConnected, 1);
        for (CQNFactoryContext* c :
             {&d.m_FromLibrary, &d.m_FromModel, &d.m_ToLibrary, &d.m_ToModel})
          Choose(*c, 40, "L");
        d.m_strTo = "L\\L";
        // Opens the connection manager, where the second callback presses its disconnect button.
        // When the click returns the connection is already gone, so the state can be checked
        // directly.
        Click(d, CRepoSyncDlg::kConnect);
        EXPECT_EQ(d.m_bConnected, 0);
        EXPECT_EQ(ItemText(d, CRepoSyncDlg::kConnect), "&Connect...");
        EXPECT_EQ(d.m_ToModel.m_nId, 0u);
        EXPECT_EQ(d.m_strTo, "");
        EXPECT_FALSE(Enabled(d, CRepoSyncDlg::kBrowseFrom));
        EXPECT_FALSE(Enabled(d, IDOK));
        // Set as the last step, so it also shows that no assertion left the callback early.
        mainRan = true;
      },
      [&](QDialog& q, const std::string& caption) {
        // The callback receives other dialogs as well, and only the manager has the button pressed
        // here.
        if (caption != kManager) return;
        auto* manager = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
        ASSERT_NE(manager, nullptr);
        Click(*manager, 30068);  // "&Disconnect"
      });
  EXPECT_TRUE(mainRan);
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(SyncSessions(), 0);
}

TEST_P(SyncDialogTest, TheConnectionManagerOfDisconnectShowsTheConnectionInUseButNoPassword) {
  // Started by the main program: this program's own history knows only
  // another connection, yet the manager opened by "&Disconnect..." names
  // what it would leave.
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  // Written once the application and its profile exist, but before the manager reads the history.
  // The entry has the same type and another server, so matching by type alone would wrongly choose
  // it.
  app_->Profile().WriteProfileString("ujm", "qn1", (typeName_ + ";elsewhere;").c_str());
  // Values are collected while the manager is open and compared after it has closed. The defaults
  // differ from the expected results where possible: `historyLine` starts at 0, so the expected -1
  // can come only from the combo box.
  struct Shown {
    std::string server, type, master, login, password, status;
    bool windows = false, disconnect = false;
    int historyLines = 0, historyLine = 0;
  } seen;
  bool managerRan = false;
  RunMainDialog(
      [&](CRepoSyncDlg& d) {
        ASSERT_EQ(d.m_bConnected, 1) << LastBoxText();
        Click(d, CRepoSyncDlg::kConnect);
        EXPECT_EQ(d.m_bConnected, 1) << "Cancel leaves the connection";
      },
      [&](QDialog& q, const std::string& caption) {
        if (caption != kManager) return;
        auto* manager = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
        ASSERT_NE(manager, nullptr);
        managerRan = true;
        seen.server = ItemText(*manager, 30029);
        seen.type = ItemText(*manager, 30054);
        seen.master = ItemText(*manager, 30053);
        seen.login = ItemText(*manager, 30030);
        seen.password = ItemText(*manager, 30028);
        seen.status = ItemText(*manager, 30062);
        seen.windows = manager->IsDlgButtonChecked(30235) != 0;
        seen.disconnect = Enabled(*manager, 30068);
        if (auto* history = dynamic_cast<CComboBox*>(manager->GetDlgItem(30055))) {
          seen.historyLines = history->GetCount();
          seen.historyLine = history->GetCurSel();
        }
        // Cancel closes the manager without disconnecting, so the main dialog must still report
        // the connection afterwards.
        Click(*manager, IDCANCEL);
      });
  // An assertion, because without the manager the fields would hold their defaults and the check
  // for an empty password would pass without having looked at anything.
  ASSERT_TRUE(managerRan);
  EXPECT_EQ(seen.server, db_.dataSource);
  EXPECT_EQ(seen.type, typeName_);
  EXPECT_EQ(seen.master, Master());
  // With the operating-system login there is no typed name: the login field stays empty and the
  // check box is set instead. Otherwise the user of the command line appears and the box is clear.
  EXPECT_EQ(seen.login, OsLogin() ? "" : db_.user);
  EXPECT_EQ(seen.windows, OsLogin());
  EXPECT_EQ(seen.password, "") << "the password is never shown";
  EXPECT_EQ(seen.status,
            "DBMS connection:\t'" + db_.dataSource + "'\nHost DBMS:\t\t'" + typeName_ + "'");
  EXPECT_TRUE(seen.disconnect);
  EXPECT_EQ(seen.historyLines, 1);
  EXPECT_EQ(seen.historyLine, -1) << "the line of another connection is not chosen";
  EXPECT_TRUE(QNIsConnected());
}

TEST_P(SyncDialogTest, AUserWhoIsNeitherOwnerNorAdministratorGetsNoRightsAndExitCode1) {
  // Without a WHERE clause this takes both rights from every user, whichever one the login maps
  // to. It has to run before the connect, when the rights are checked.
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0"));
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  // The answer for the error message has to be in place before the dialog runs, because the
  // message appears while it connects.
  box->Answer(IDOK);
  RunMainDialog([&](CRepoSyncDlg&) {});
  // Protects `back()` below, which must not be called on an empty list.
  ASSERT_FALSE(box->Calls().empty());
  EXPECT_EQ(box->Calls().back().text,
            "Error: this user has to be either DBA or Administrator to run RepoSync");
  // `ExitInstance` delivers the exit code and comes before the connection check, so that check
  // sees the state after the shutdown.
  EXPECT_EQ(app_->ExitInstance(), 1);
  EXPECT_FALSE(QNIsConnected()) << "the repository side is shut down";
}

TEST_P(SyncDialogTest, ACommandTextThatDoesNotParseStillOpensTheDialog) {
  // Set before `StartApp`, which already raises the parse error; the box is counted before any
  // dialog runs.
  box->Answer(IDOK);
  const int input = PipeWith(Password() + "\n");
  // Only the server is given, so the parse fails for want of the other fields. The password in the
  // pipe is valid, yet no session may result from it.
  StartApp("-M" + db_.dataSource, input);
  pm::platform::CloseInput(input);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Error: Cannot parse command string.");
  RunMainDialog([](CRepoSyncDlg&) {});
  EXPECT_EQ(shown, (std::vector<std::string>{kManager, "main"}));
  EXPECT_EQ(SyncSessions(), 0);
}

TEST_P(SyncDialogTest, TheAboutBoxShowsTheBuild) {
  // Neither a command nor a password is given, so the About box has to work without a connection
  // made at start.
  StartApp("", kNoPipe);
  std::string build;
  RunMainDialog([&](CRepoSyncDlg& d) { Click(d, CRepoSyncDlg::kAbout); },
                [&](QDialog& q, const std::string& caption) {
                  // Other dialogs pass through this callback too and are left alone. If the About
                  // box never opens, `build` stays empty and the comparison below fails.
                  if (caption != "About Quillon Synchronizer") return;
                  auto* about = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
                  if (about != nullptr) build = about->GetDlgItemText(CSyncAboutDlg::kBuild);
                });
  // The text is fixed here and has to be changed together with the build number the program shows.
  EXPECT_EQ(build, "Build 4415");
}

// Runs every test above once for each backend; the last argument puts the backend's name into the
// test name, so a failure shows which one it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, SyncDialogTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
