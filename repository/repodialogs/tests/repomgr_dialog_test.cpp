// The repository manager over a server of the test's own: what it offers in
// each state of the server, the checks before each action and the order of
// the calls, and the Oracle form with its tablespaces and role.
#include <algorithm>

#include "repository/repodialogs/tests/repomgr_fixture.h"

namespace repomgr_test {
namespace {

// kCreate is a single button whose caption follows the state of the server: the cases below expect
// &Create, &Update and &Convert on it. That is why the tests of an update click kCreate as well.
constexpr int kCreate = 30090, kDelete = 30091, kConvert = 30166, kAdvanced = 30167,
              kDatabases = 30089, kName = 30142, kRemoveOld = 30162, kRoles = 30094, kIndex = 30093;

// Asks whether the control would show once its window is shown, so the answer does not depend on
// the dialog itself being on screen. An id without a control counts as not visible.
bool Visible(CDialog& d, int id) {
  CWnd* w = d.GetDlgItem(id);
  return w != nullptr && w->GetWidget()->isVisibleTo(w->GetWidget()->window());
}
bool Checked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) != 0; }
// Compares whole entries, so "Create TBL" would not match a recorded "Create TBL;TBL;ADMINS". It
// says nothing about the order of the calls; tests that care about order look at the front or the
// whole list.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Runs the dialog once for each row of a table: the left part of a row is written into the
// server's state, the rest is what the controls must show after set-up and, where a row names one,
// after the user's pick.
TEST_F(RepositoryManagerTest, EachStateOfTheServerOffersItsButtonAndStatus) {
  struct Case {
    const char* what;
    // Goes into installType. In the rows 1 comes with a current repository, 2 with a previous one,
    // 3 with both, 0 with none, and 7 is the converted case.
    DWORD type;
    const char* current;
    const char* previous;
    // The build of the previous generation. With 435 the dialog reports it in a box and offers
    // neither update nor conversion; with 500 it offers Convert.
    LONG build;
    // Name and size as the server lists them. The first name also becomes part of the name given
    // to Grab, so two rows of the same type need different first databases.
    std::vector<std::pair<std::string, std::string>> databases;
    bool growing;         // an auto-resize table where every database grows
    const char* choose;   // a database the user picks, or null
    const char* message;  // the box at set-up, or null
    const char* button;
    bool buttonEnabled;
    bool convertEnabled, convertChecked, advancedEnabled;
    const char* advancedText;
    // Null where the text is not compared, as in the row with build 435.
    const char* status;
  };
  // The limit is 32 MB unless the database can grow. QNDB with 5 MB gets Create because it grows,
  // while SMALL with 20 MB does not. OTHER has 50 MB, which is enough, but is refused because QNDB
  // already holds the repository. The star after a size marks one below the limit, whether or not
  // growth makes up for it.
  const Case cases[] = {
      {"an empty master on a growing database",
       0,
       "",
       "",
       0,
       {{"QNDB", "5 MB"}},
       true,
       "QNDB",
       nullptr,
       "&Create",
       true,
       false,
       false,
       false,
       "&Advanced >>",
       "Database: QNDB Size: 5 MB*\n\nClick Create to create a Quillon in the selected "
       "AutoExtensible database."},
      {"a current repository",
       1,
       "QNDB",
       "",
       0,
       {{"QNDB", "50 MB"}},
       false,
       nullptr,
       nullptr,
       "&Update",
       true,
       false,
       false,
       false,
       "&Advanced >>",
       "Quillon: QNDB\n\nClick Update to update the Quillon or Delete to delete the Quillon."},
      {"both generations with build 435",
       3,
       "QN41",
       "QN30",
       435,
       {{"QN30", "50 MB"}, {"QN41", "50 MB"}},
       false,
       nullptr,
       "Detected Quillon build 435",
       "&Update",
       false,
       false,
       false,
       true,
       "&Advanced >>",
       nullptr},
      {"a converted repository",
       7,
       "QN41",
       "",
       0,
       {{"QN41", "50 MB"}},
       false,
       nullptr,
       "Quillon is already converted.",
       "&Update",
       true,
       false,
       false,
       false,
       "&Advanced >>",
       "Quillon: QN41\n\nClick Update to update the Quillon or Delete to delete the Quillon."},
      {"only the previous generation",
       2,
       "",
       "QN30",
       500,
       {{"QN30", "50 MB"}},
       false,
       nullptr,
       nullptr,
       "&Convert",
       true,
       true,
       true,
       true,
       "&Advanced <<",
       "Quillon: QN30\n\nClick Convert to convert the Quillon or Delete to delete the Quillon."},
      {"a 20 MB database without growth",
       0,
       "",
       "",
       0,
       {{"SMALL", "20 MB"}},
       false,
       "SMALL",
       nullptr,
       "&Create",
       false,
       false,
       false,
       false,
       "&Advanced >>",
       "Database: SMALL Size: 20 MB*\n\n* Must select a 32 MB or greater database in order to "
       "create a Quillon *"},
      {"another database holds the repository",
       1,
       "QNDB",
       "",
       0,
       {{"OTHER", "50 MB"}, {"QNDB", "50 MB"}},
       false,
       "OTHER",
       nullptr,
       "&Create",
       false,
       false,
       false,
       false,
       "&Advanced >>",
       "Database: OTHER Size: 50 MB\n\n* A Quillon already exists *."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *state = ServerState{};
    // The state has to be fresh here, since growing and repositories are added to below and would
    // otherwise carry entries over from the row before.
    state->installType = c.type;
    state->current = c.current;
    state->previous = c.previous;
    state->previousBuild = c.build;
    state->databases = c.databases;
    state->autoResizeTable = c.growing;
    // Each database is entered as growing in every row; it is autoResizeTable alone that separates
    // the 5 MB row from the 20 MB one.
    for (const auto& [name, size] : c.databases) {
      state->growing.push_back(name);
      // Only databases named as current or previous hold a repository. The size is read before the
      // new entry is inserted, so the ids count up from 0x1000: in the row with both generations
      // QN30 gets 0x1000 and QN41 gets 0x1001. An empty current or previous matches no database.
      if (name == c.current || name == c.previous)
        state->repositories[name] = 0x1000 + state->repositories.size();
    }
    // The box keeps its calls from row to row, so what this row adds is measured against the count
    // so far.
    const std::size_t before = box->Calls().size();
    // The message comes up during set-up, so its answer must be waiting before the dialog runs.
    if (c.message != nullptr) box->Answer(IDOK);
    Run([&](CQNRepositoryMgrDlg& d) {
      // The list is enabled by hand first, so that the pick does not depend on whether the dialog
      // left it enabled in this state.
      if (c.choose != nullptr) {
        d.m_listDatabases.EnableWindow(TRUE);
        Choose(d, kDatabases, c.choose);
      }
      EXPECT_EQ(d.GetDlgItemText(kCreate), c.button);
      EXPECT_EQ(Enabled(d, kCreate), c.buttonEnabled);
      EXPECT_EQ(Enabled(d, kConvert), c.convertEnabled);
      EXPECT_EQ(Checked(d, kConvert), c.convertChecked);
      EXPECT_EQ(Enabled(d, kAdvanced), c.advancedEnabled);
      EXPECT_EQ(d.GetDlgItemText(kAdvanced), c.advancedText);
      if (c.status != nullptr) {
        EXPECT_EQ(Status(d), c.status);
      }
      // These servers show the list of databases and hide the single name field; the Informix test
      // below expects the reverse.
      EXPECT_TRUE(Visible(d, kDatabases));
      EXPECT_FALSE(Visible(d, kName));
      connect_test::Grab(
          &d, std::string("repomgr_") + std::to_string(c.type) + "_" + c.databases[0].first);
    });
    const auto& calls = box->Calls();
    if (c.message != nullptr) {
      // An assertion rather than an expectation, because back() below needs an entry to exist.
      ASSERT_EQ(calls.size(), before + 1);
      // rfind from position 0 can match only at the very start, so this compares the beginning of
      // the message and leaves the rest of its text open.
      EXPECT_EQ(calls.back().text.rfind(c.message, 0), 0u) << calls.back().text;
    } else {
      EXPECT_EQ(calls.size(), before);
    }
  }
}

TEST_F(RepositoryManagerTest, InformixShowsTheConnectionsDatabaseInsteadOfTheList) {
  state->kind = 179;
  state->installType = 1;
  state->current = "stores";
  state->defaultDatabase = "stores@ol_host";
  // The wanted database stands second, so a dialog that simply took the first entry would show 80
  // instead of 64. The sizes carry no unit here and must still be read as numbers.
  state->databases = {{"other", "80"}, {"stores", "64"}};
  state->repositories["stores"] = 0x1001;
  Run([&](CQNRepositoryMgrDlg& d) {
    EXPECT_FALSE(Visible(d, kDatabases));
    EXPECT_TRUE(Visible(d, kName));
    // The connection's database is "stores@ol_host"; only the part before the @ is shown, and the
    // suffix marks it as holding a repository.
    EXPECT_EQ(d.GetDlgItemText(kName), "stores [Quillon]");
    EXPECT_EQ(d.m_nDatabaseSize, 64);
    EXPECT_EQ(d.GetDlgItemText(kCreate), "&Update");
  });
}

TEST_F(RepositoryManagerTest, AnUpdateEndsWithOkOrAfterAFailureWithCancelAndItsMessage) {
  state->installType = 1;
  state->current = "QNDB";
  state->databases = {{"QNDB", "50 MB"}};
  state->repositories["QNDB"] = 0x1001;
  TVRRC rc = Run([&](CQNRepositoryMgrDlg& d) { Click(d, kCreate); });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(Has(state->calls, "Update QNDB"));
  EXPECT_EQ(app.m_nInitializationState, 1);
  EXPECT_TRUE(Boxes().empty());

  // Any result but 0 from the server counts as a failed update here; the dialog then shows one box
  // and ends with 1 instead of 0, and the initialization state goes back from 1 to 0.
  state->updateRc = 19;
  box->Answer(IDOK);
  rc = Run([&](CQNRepositoryMgrDlg& d) { Click(d, kCreate); });
  EXPECT_EQ(rc, 1) << "cancelled";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "The Quillon update failed.");
  EXPECT_EQ(app.m_nInitializationState, 0);
}

// A create that failed half-way left its control entry: the database is
// not listed as holding a repository and Create runs the create again. A
// server that went away is connected again first; while that fails,
// nothing is asked of it and the dialog stays.
TEST_F(RepositoryManagerTest,
       AFailedCreatesLeftoversAreNoRepositoryAndAGoneServerIsConnectedAgain) {
  state->databases = {{"QNDB", "64 MB"}};
  state->createRc = 19;
  state->leavesEntry = true;
  // Filled inside the dialog's run and checked after it. An ASSERT in the lambda leaves only the
  // lambda, so a run that stopped early leaves this empty and is caught below.
  std::vector<std::string> seen;
  const TVRRC rc = Run([&](CQNRepositoryMgrDlg& d) {
    Choose(d, kDatabases, "QNDB");
    Click(d, kCreate);
    ASSERT_TRUE(d.GetWidget()->isVisible());
    std::string line;
    d.m_listDatabases.GetLBText(0, line);
    EXPECT_EQ(line, "QNDB") << "not marked as a repository";
    EXPECT_EQ(d.GetDlgItemText(kCreate), "&Create");
    EXPECT_FALSE(Enabled(d, kDelete));
    EXPECT_TRUE(Enabled(d, kCreate)) << d.GetDlgItemText(30031);
    // The server went away: the connect fails, nothing else is asked.
    state->alive = false;
    state->reconnectRc = 7;
    // Cleared so that the comparison below can demand the exact list: one Reconnect and nothing
    // after it.
    state->calls.clear();
    Click(d, kCreate);
    EXPECT_EQ(state->calls, std::vector<std::string>{"Reconnect"});
    // The dialog keeps the code of the failed connect as its result, here the 7 set above.
    EXPECT_EQ(d.m_nResult, 7);
    ASSERT_TRUE(d.GetWidget()->isVisible());
    // Back: connected again, the same database is created.
    state->reconnectRc = 0;
    state->createRc = 0;
    state->calls.clear();
    Click(d, kCreate);
    seen = state->calls;
  });
  EXPECT_EQ(rc, 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "Reconnect");
  EXPECT_TRUE(Has(seen, "Create QNDB"));
  EXPECT_FALSE(Has(seen, "Update QNDB")) << "the leftovers are not updated";
}

TEST_F(RepositoryManagerTest, CreateChecksRoomAndTheHostAndKeepsTheDialogAfterAFailure) {
  state->databases = {{"SMALL", "20 MB"}, {"QNDB", "64 MB"}};
  // Too small without automatic growth: a beep and nothing else.
  Run([&](CQNRepositoryMgrDlg& d) {
    // The handler is called directly, since the button is disabled for a database that is too
    // small and a click would not reach the handler's own check.
    d.m_listDatabases.SetCurSel(d.m_listDatabases.FindStringExact(-1, "SMALL"));
    d.OnCreateRepository();
  });
  EXPECT_EQ(box->Beeps().size(), 1u);
  // The size is checked before the host is asked to leave its repository, so a refused create
  // disturbs nothing there.
  EXPECT_TRUE(app.changes.empty());

  // The host keeps models of the current repository open: nothing is made.
  app.refuse = true;
  Run([&](CQNRepositoryMgrDlg& d) {
    Choose(d, kDatabases, "QNDB");
    Click(d, kCreate);
  });
  EXPECT_FALSE(Has(state->calls, "Create QNDB"));
  app.refuse = false;

  // A failed create keeps the dialog with the list fetched again.
  state->createRc = 19;
  bool stillOpen = false;
  const int fetches = state->fetches;
  TVRRC rc = Run([&](CQNRepositoryMgrDlg& d) {
    Choose(d, kDatabases, "QNDB");
    Click(d, kCreate);
    stillOpen = d.GetWidget()->isVisible();
    // Fetching again replaces the list; had it been appended, there would be four entries.
    EXPECT_EQ(d.m_listDatabases.GetCount(), 2);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(rc, 1);
  // One fetch when the dialog opens and one after the failed create.
  EXPECT_EQ(state->fetches, fetches + 2);
  EXPECT_TRUE(Has(state->calls, "Create QNDB"));

  // Then a create that works ends with OK, the new repository current.
  state->createRc = 0;
  rc = Run([&](CQNRepositoryMgrDlg& d) {
    Choose(d, kDatabases, "QNDB");
    Click(d, kCreate);
  });
  EXPECT_EQ(rc, 0);
  // Guards the index below: with fewer than two entries, size() - 2 would wrap around. Leaving a
  // repository is recorded as 0, and the id of the new one, 0x5001, has to follow it.
  ASSERT_GE(app.changes.size(), 2u);
  EXPECT_EQ(app.changes[app.changes.size() - 2], 0u) << "left the old repository first";
  EXPECT_EQ(app.changes.back(), 0x5001u);
}

TEST_F(RepositoryManagerTest, DeleteAsksWithNoAsDefaultWhenOthersAreConnectedAndReports) {
  state->installType = 1;
  state->current = "QNDB";
  state->databases = {{"QNDB", "50 MB"}};
  state->repositories["QNDB"] = 0x1001;
  state->sessions = 2;  // one of them is the user's own
  app.UseRepository(0x1001);
  box->Answer(IDNO);
  Run([&](CQNRepositoryMgrDlg& d) { Click(d, kDelete); });
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(
      box->Calls()[0].text,
      "There appear to be active sessions in this Quillon.  Continuing with the delete "
      "operation may result in loss of data for connected users.\n\nOK to delete Quillon 'QNDB'?");
  // The type combines buttons, icon and default in one number, and the mask keeps just the
  // default. The second button of a Yes/No box is No, so pressing Enter by reflex deletes nothing.
  EXPECT_EQ(box->Calls()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_FALSE(Has(state->calls, "Delete QNDB"));

  box->Answer(IDYES);
  // Copied out while the dialog is still there, because its controls can be read only during the
  // run.
  std::string status;
  Run([&](CQNRepositoryMgrDlg& d) {
    Click(d, kDelete);
    status = Status(d);
    EXPECT_EQ(d.GetDlgItemText(kCreate), "&Create");
  });
  EXPECT_TRUE(Has(state->calls, "Delete QNDB"));
  EXPECT_EQ(app.changes.front(), 0u) << "the current repository was left first";
  EXPECT_EQ(status,
            "Quillon QNDB was successfully deleted.\n\n"
            "Select a 32 MB or larger Database in which to create the Quillon.");
}

TEST_F(RepositoryManagerTest, DeleteAndRemovalStopWhenTheHostKeepsTheRepository) {
  state->installType = 3;
  state->current = "QNDB";
  state->previous = "QN30";
  state->databases = {{"QN30", "50 MB"}, {"QNDB", "50 MB"}};
  state->repositories["QNDB"] = 0x1001;
  app.UseRepository(0x1001);
  app.refuse = true;
  box->Answer(IDYES);
  box->Answer(IDYES);
  Run([&](CQNRepositoryMgrDlg& d) {
    // A database holding a repository is listed with the suffix, and an exact search finds it only
    // under that full text.
    d.m_listDatabases.SetCurSel(d.m_listDatabases.FindStringExact(-1, "QNDB [Quillon]"));
    // Selecting by code sends no change notification, so the controls are brought up to date by
    // hand before the clicks.
    d.UpdateControls();
    Click(d, kDelete);
    Click(d, kRemoveOld);
  });
  EXPECT_FALSE(Has(state->calls, "Delete QNDB"));
  EXPECT_FALSE(Has(state->calls, "RemoveOld master"));
  // Yes to both questions, then the host refused to leave each time.
  EXPECT_EQ(app.changes, (std::vector<DWORD>{0, 0}));
  app.refuse = false;
  box->Answer(IDYES);
  Run([&](CQNRepositoryMgrDlg& d) {
    d.m_listDatabases.SetCurSel(d.m_listDatabases.FindStringExact(-1, "QNDB [Quillon]"));
    d.UpdateControls();
    Click(d, kRemoveOld);
  });
  EXPECT_TRUE(Has(state->calls, "RemoveOld master"));
}

// --- The Oracle form ---

class OracleManagerTest : public RepositoryManagerTest {
 protected:
  // The base set-up comes first, so that the Oracle values are laid over its state. The roles are
  // out of order and lack PUBLIC on purpose: the form has to sort them and add it.
  void SetUp() override {
    RepositoryManagerTest::SetUp();
    state->kind = 174;
    state->roles = {"ZETA", "QN_USERS", "ADMINS"};
    state->databases = {{"TBL", "100 MB"}, {"IDX", "10 MB"}, {"BIG", "64 MB"}};
  }
};

TEST_F(OracleManagerTest, RolesAreSortedWithPublicAndTheFirstIsChosen) {
  Run([&](CQNRepositoryMgrDlg& base) {
    // A cast to a reference throws if the dialog is of another class, so this also proves that
    // kind 174 brings up the Oracle form.
    auto& d = dynamic_cast<CQNOraRepositoryMgrDlg&>(base);
    std::vector<std::string> roles;
    for (int i = 0; i < d.m_listRoles.GetCount(); ++i) {
      std::string role;
      d.m_listRoles.GetLBText(i, role);
      roles.push_back(role);
    }
    EXPECT_EQ(roles, (std::vector<std::string>{"ADMINS", "PUBLIC", "QN_USERS", "ZETA"}));
    EXPECT_EQ(d.m_listRoles.GetCurSel(), 0);
    connect_test::Grab(&d, "repomgr_oracle");
  });
}

TEST_F(OracleManagerTest, TheIndexTablespaceShapesTheDescriptionSizeAndName) {
  // Without growth the sizes alone decide, which the checks for too small a database below rely
  // on.
  state->autoResizeTable = false;
  Run([&](CQNRepositoryMgrDlg& base) {
    auto& d = dynamic_cast<CQNOraRepositoryMgrDlg&>(base);
    Choose(d, kDatabases, "TBL");
    std::string description;
    d.DescribeDatabase(description);
    EXPECT_EQ(description,
              "Table Tablespace: TBL Size: 100 MB\nIndex Tablespace: TBL Size: 100 MB");
    EXPECT_FALSE(d.IsDatabaseTooSmall());
    Choose(d, kIndex, "IDX");
    d.DescribeDatabase(description);
    // IDX with 10 MB is too small, and that puts the star on both lines: TBL had none with the
    // same 100 MB while it served as its own index tablespace.
    EXPECT_EQ(description,
              "Table Tablespace: TBL Size: 100 MB*\nIndex Tablespace: IDX Size: 10 MB*");
    EXPECT_TRUE(d.IsDatabaseTooSmall());
    EXPECT_FALSE(Enabled(d, kCreate));
  });
  // Without an index choice the table tablespace holds the indexes too.
  Run([&](CQNRepositoryMgrDlg& base) {
    Choose(base, kDatabases, "TBL");
    Click(base, kCreate);
  });
  // The recorded call lists the table tablespace, the index tablespace and the role. ADMINS was
  // never picked here; it is the first of the sorted roles and so already chosen.
  EXPECT_TRUE(Has(state->calls, "Create TBL;TBL;ADMINS")) << state->calls.back();
}

TEST_F(OracleManagerTest, OnlyTheOwnerUpdatesAndAUserWithoutDbaIsAsked) {
  state->installType = 1;
  state->current = "TBL";
  state->repositories["TBL"] = 0x1001;
  state->owner = "QNOWNER";
  state->user = "SCOTT";
  box->Answer(IDOK);
  Run([&](CQNRepositoryMgrDlg& d) { Click(d, kCreate); });
  // Boxes are counted over the whole test, so the next run expects two in total, not one.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0],
            "User 'SCOTT' cannot update this Quillon.  Only User 'QNOWNER', the Quillon "
            "owner, is allowed to update.  User 'SCOTT' can delete and re-create.");
  EXPECT_FALSE(Has(state->calls, "Update TBL"));
  // The owner is checked before anything is sent, so the role is not touched either.
  EXPECT_FALSE(Has(state->calls, "Role ADMINS"));

  state->user = "QNOWNER";
  // Now the right user, but without the DBA role: this is a question rather than a refusal. No
  // stops before the update, and Yes goes on to set the role and update.
  state->databaseOwner = false;
  box->Answer(IDNO);
  Run([&](CQNRepositoryMgrDlg& d) { Click(d, kCreate); });
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].rfind("The current schema owner does not have DBA role assigned.", 0), 0u);
  EXPECT_FALSE(Has(state->calls, "Update TBL"));

  box->Answer(IDYES);
  EXPECT_EQ(Run([&](CQNRepositoryMgrDlg& d) { Click(d, kCreate); }), 0);
  EXPECT_TRUE(Has(state->calls, "Role ADMINS"));
  EXPECT_TRUE(Has(state->calls, "Update TBL"));
}

}  // namespace
}  // namespace repomgr_test
