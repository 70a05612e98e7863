// The connection manager as a user meets it, without a server: the history
// it offers, the login modes each host DBMS allows, the "/" login, the
// start-up check box written at each click, and Cancel saving nothing.
#include <QLineEdit>

#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace connect_test {
namespace {

constexpr int kWindows = 30235, kDatabase = 30236, kLogin = 30030, kPassword = 30028,
              kSuppress = 30064, kConnect = 30067, kDisconnect = 30068, kTypes = 30054,
              kServer = 30029, kMaster = 30053, kHistory = 30055, kStatus = 30062;

// The counterpart of the logs fixture for the connection manager. Run builds a new dialog for each
// call, so what a test writes to the profile beforehand is what the dialog starts from.
class ConnectManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Run leaves its driver installed, and that driver refers to a dialog that no longer exists,
    // so it goes first.
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
    pm::repodialogs::ResetBaseApp();
    CMessage::ClearEventLog();
  }
  // Runs the dialog with `drive` once it is up; its result.
  INT_PTR Run(const std::function<void(CQNServerConnectDlg&)>& drive) {
    CQNServerConnectDlg dialog(nullptr, 1);
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      // Focus changes reach an active window only.
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      drive(dialog);
      // Ends a dialog that `drive` left open, with IDCANCEL as the result. A dialog closed by a
      // click keeps the result of that click.
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  const pm::platform::AppProfile& Profile() { return app.Profile(); }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  ConnectApp app;
};

TEST_F(ConnectManagerTest, EarlierFormatShowsOneItemAndFillsTheFields) {
  Profile().WriteProfileString("ujm", "server", "/data/old.db");
  Profile().WriteProfileString("ujm", "servertype", "SQLite 3 embedded (using ODBC)");
  Profile().WriteProfileString("ujm", "ujmmaster", "main");
  // The three older keys take precedence: as long as they are there, this entry is not offered.
  Profile().WriteProfileString("ujm", "qn1", "ignored;x;y");
  Run([&](CQNServerConnectDlg& d) {
    CComboBox* history = Control<CComboBox>(d, kHistory);
    // A failing ASSERT leaves only the lambda; Run then still closes the dialog.
    ASSERT_EQ(history->GetCount(), 1);
    std::string item;
    history->GetLBText(0, item);
    EXPECT_EQ(item, "main on /data/old.db [SQLite 3 embedded (using ODBC)]");
    // Nothing was selected by the test: the dialog itself fills its fields from the first history
    // item.
    EXPECT_EQ(d.GetDlgItemText(kServer), "/data/old.db");
    EXPECT_EQ(d.GetDlgItemText(kMaster), "main");
    EXPECT_EQ(d.GetDlgItemText(kTypes), "SQLite 3 embedded (using ODBC)");
    EXPECT_EQ(d.GetDlgItemText(kStatus),
              "DBMS connection:\t'/data/old.db'\nHost DBMS:\t\t'SQLite 3 embedded (using ODBC)'");
    Grab(&d, "connect_manager_history");
  });
}

TEST_F(ConnectManagerTest, AFirstStartOffersTheEmbeddedSQLiteTypeWithoutALoginChoice) {
  // An empty settings folder: no history, no login mode stored.
  Run([&](CQNServerConnectDlg& d) {
    EXPECT_EQ(Control<CComboBox>(d, kHistory)->GetCount(), 0);
    EXPECT_EQ(d.GetDlgItemText(kTypes), "SQLite 3 embedded (using ODBC)");
    EXPECT_FALSE(Enabled(d, kWindows)) << "no Windows authentication to choose";
    EXPECT_FALSE(Enabled(d, kDatabase));
    // The forced system login needs no name, so the login field is off and Connect is available
    // without one.
    EXPECT_FALSE(Enabled(d, kLogin));
    EXPECT_TRUE(Enabled(d, kConnect)) << "a file name is all it needs";
    Grab(&d, "connect_manager_first_start");
  });
}

// On a first start the embedded type forces the system login; choosing the
// server type then offers the server's own login, since nobody chose the
// other.
TEST_F(ConnectManagerTest, AServerTypeChosenAfterTheEmbeddedOneStartsWithTheDatabaseLogin) {
  Run([&](CQNServerConnectDlg& d) {
    EXPECT_NE(d.IsDlgButtonChecked(kWindows), 0) << "the embedded type's forced mode";
    Choose(d, kTypes, "PostgreSQL 15 (using ODBC)");
    EXPECT_TRUE(Enabled(d, kWindows));
    // The forced Windows mode must not be taken for a choice of the user. With "windows auth"
    // stored as "1" the same server type does start in the Windows mode, as the table of the next
    // test shows.
    EXPECT_EQ(d.IsDlgButtonChecked(kWindows), 0);
    EXPECT_NE(d.IsDlgButtonChecked(kDatabase), 0);
    EXPECT_TRUE(Enabled(d, kLogin));
    EXPECT_TRUE(Enabled(d, kPassword));
    Grab(&d, "connect_manager_postgres_first_start");
  });
}

TEST_F(ConnectManagerTest, EachHostDbmsOffersItsLoginModes) {
  struct Case {
    const char* type;
    bool radios;      // both radio buttons enabled
    bool windows;     // the Windows radio checked afterwards
    bool loginShown;  // login and password enabled
  };
  const Case cases[] = {
      {"Sybase System 12.x (using ct-lib)", false, false, true},
      {"Informix Vers. 9.xx", false, false, true},
      {"SQL Server Vers. 7.x (using db-lib)", true, true, false},
      {"SQL Server 2000/2005 (using db-lib)", true, true, false},
      {"Oracle Vers. 8.xx/9i/10g", true, true, false},
      {"PostgreSQL 15 (using ODBC)", true, true, false},
      {"SQLite 3 embedded (using ODBC)", false, true, false},
  };
  Profile().WriteProfileString("ujm", "windows auth", "1");
  // Types that force the database login need a name before Connect is enabled; without this stored
  // user the Sybase and Informix rows would fail there.
  Profile().WriteProfileString("ujm", "user", "u");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each type gets a dialog of its own, so the mode one type forces does not carry over to the
    // next through the controls.
    Run([&](CQNServerConnectDlg& d) {
      Choose(d, kTypes, c.type);
      EXPECT_EQ(Enabled(d, kWindows), c.radios);
      EXPECT_EQ(Enabled(d, kDatabase), c.radios);
      EXPECT_EQ(d.IsDlgButtonChecked(kWindows) != 0, c.windows);
      EXPECT_EQ(d.IsDlgButtonChecked(kDatabase) != 0, !c.windows);
      EXPECT_EQ(Enabled(d, kLogin), c.loginShown);
      EXPECT_EQ(Enabled(d, kPassword), c.loginShown);
      EXPECT_TRUE(Enabled(d, kConnect)) << "the Windows mode, or database with a login";
      EXPECT_FALSE(Enabled(d, kDisconnect)) << "not connected";
      // rfind with position 0 matches only at the start of the text, which makes it a prefix test.
      if (std::string(c.type).rfind("Oracle", 0) == 0) {
        EXPECT_FALSE(Enabled(d, kMaster)) << "Oracle has no master database";
        EXPECT_EQ(d.GetDlgItemText(kMaster), "");
      }
      if (std::string(c.type).rfind("SQLite", 0) == 0) Grab(&d, "connect_manager_sqlite");
    });
    // The next type starts from the database mode the rules left.
    Profile().WriteProfileString("ujm", "windows auth", "1");
  }
}

TEST_F(ConnectManagerTest, DatabaseLoginNeedsALoginButNoPasswordAndTakes63Characters) {
  Run([&](CQNServerConnectDlg& d) {
    Choose(d, kTypes, "PostgreSQL 15 (using ODBC)");
    // The database mode is chosen explicitly, so the empty login is the one thing that keeps
    // Connect disabled.
    Click(d, kDatabase);
    ASSERT_TRUE(d.IsDlgButtonChecked(kDatabase));
    EXPECT_FALSE(Enabled(d, kConnect)) << "no login";
    Type(d, kLogin, "alice");
    EXPECT_TRUE(Enabled(d, kConnect)) << "an empty password is allowed";
    // Of 70 typed characters 63 stay, the same limit IsStorableConnectText sets for a text in the
    // history.
    Type(d, kPassword, std::string(70, 'p'));
    EXPECT_EQ(d.GetDlgItemText(kPassword).size(), 63u);
    Type(d, kServer, std::string(70, 's'));
    // The member already holds the cut text while the dialog is open, without a click on OK.
    EXPECT_EQ(d.m_strServer.size(), 63u);
  });
}

TEST_F(ConnectManagerTest, SlashAsLoginSwitchesToWindowsModeWhenTheFocusLeaves) {
  Run([&](CQNServerConnectDlg& d) {
    Choose(d, kTypes, "PostgreSQL 15 (using ODBC)");
    Click(d, kDatabase);
    // The password is filled so that the check below can tell that the switch clears it along with
    // the login.
    Type(d, kPassword, "secret");
    Type(d, kLogin, "/");
    // Typing the slash changes nothing yet; the login field has to lose the focus. Moving it to
    // the server field triggers the switch, and processEvents lets pending events arrive before
    // the checks.
    d.GetDlgItem(kServer)->GetWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d.IsDlgButtonChecked(kWindows));
    EXPECT_FALSE(d.IsDlgButtonChecked(kDatabase));
    EXPECT_EQ(d.GetDlgItemText(kLogin), "");
    EXPECT_EQ(d.GetDlgItemText(kPassword), "");
    // The focus does not stay on the server field it was sent to but ends on the radio button that
    // was switched on.
    EXPECT_TRUE(d.GetDlgItem(kWindows)->GetWidget()->hasFocus());
  });
}

// The box means the opposite of the stored value: checked writes "0", unchecked writes "1". Three
// clicks therefore give "0", "1", "0", and the last one must survive Cancel.
TEST_F(ConnectManagerTest, EachClickOfTheStartupBoxIsWrittenAtOnceAndCancelSavesNoHistory) {
  Profile().WriteProfileString("ujm", "qn1", "PostgreSQL 15 (using ODBC);pg;");
  const INT_PTR result = Run([&](CQNServerConnectDlg& d) {
    EXPECT_FALSE(d.IsDlgButtonChecked(kSuppress)) << "connect on startup by default";
    Click(d, kSuppress);
    EXPECT_EQ(Profile().GetProfileString("object manager", "connect on startup", ""), "0");
    Click(d, kSuppress);
    EXPECT_EQ(Profile().GetProfileString("object manager", "connect on startup", ""), "1");
    Click(d, kSuppress);
    // A changed server makes a wrong save visible: it would put a new entry in qn1 and move the
    // old one to qn2.
    Type(d, kServer, "other");
    // 2 is the id of the Cancel button, IDCANCEL, which is also the result expected from Run.
    Click(d, 2);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Profile().GetProfileString("object manager", "connect on startup", ""), "0");
  EXPECT_EQ(Profile().GetProfileString("ujm", "qn1", ""), "PostgreSQL 15 (using ODBC);pg;");
  // An empty qn2 shows that no entry was moved down, so the history was not saved.
  EXPECT_EQ(Profile().GetProfileString("ujm", "qn2", ""), "");
}

}  // namespace
}  // namespace connect_test
