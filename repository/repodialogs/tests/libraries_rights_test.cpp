// Creating a library as a user who does not own the repository, on both
// backends: what the user's profile grants decides, and a refused or failed
// create leaves nothing behind and keeps no other user waiting while its
// message is up.
#include <cstdlib>
#include <functional>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repodialogs/tests/libraries_fixture.h"

namespace libraries_test {
namespace {

constexpr int kName = 30001, kCreate = 30002;
constexpr DWORD kProfile = 30;

struct NoContainer : CObjectTreeContainer {
  void ObjectTreeItemSelected() override {}
};

// A scripted box that, while it is up, has another connection write to the
// repository, as another user's program would.
class ProbingBox : public pm::platform::ScriptedMessageBox {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    if (probe) writes.push_back(probe());
    return ScriptedMessageBox::Show(call);
  }
  std::function<bool()> probe;
  std::vector<bool> writes;
};

class LibraryRightsTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(app_->QNInitInstance(), 1);
    // The login's user owns nothing; its profile on the repository decides.
    ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, Version) "
            "VALUES (30, 4, 'Profile', 1, 1)"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (1, 1, 30)"));
    // The object numbering, which a create reads under its procedures'
    // lock.
    ASSERT_TRUE(
        Sql("INSERT INTO qnNextId (Kind, NextId) SELECT 'object', 1000 WHERE NOT EXISTS "
            "(SELECT 1 FROM qnNextId WHERE Kind = 'object')"));
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    DropOther();
    LibrariesTest::TearDown();
    CMessage::ClearEventLog();
  }
  // The profile grants these permissions; the session starts after, so that
  // it reads them.
  void Grant(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) ASSERT_TRUE(Sql(row)) << row;
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_NE(Session(), 0u);
  }
  std::vector<std::string> Libraries() {
    return Rows("SELECT ObjectName FROM qnObject WHERE ClassId = " + std::to_string(libraryClass_) +
                " AND EndVersion IS NULL ORDER BY ObjectName");
  }
  // Another connection to the repository, which gives up on a lock soon:
  // on PostgreSQL one of the layer's, on SQLite the command-line shell
  // (the layer's driver waits for a lock far longer).
  bool ConnectOther() {
    if (GetParam() == Backend::kSQLite) return std::system("sqlite3 -version >/dev/null 2>&1") == 0;
    other_ = repocore_test::ConnectBackend(GetParam(), db_);
    return other_ != nullptr && other_->OpenDatabase("Rep") == 0 &&
           RunSql(other_.get(), "SET lock_timeout = '500ms'");
  }
  void DropOther() {
    if (other_ != nullptr) other_->Close();
    other_.reset();
  }
  bool OtherWrites() {
    const char* sql = "UPDATE qnNextId SET NextId = NextId WHERE Kind = 'object'";
    if (GetParam() == Backend::kSQLite) {
      const std::string command =
          "sqlite3 -cmd '.timeout 300' '" + db_.dataSource + "' \"" + sql + "\" >/dev/null 2>&1";
      return std::system(command.c_str()) == 0;
    }
    // Objects are made under the turn of their procedures' family (a row
    // lock the owner's qnLockFamily takes), held until the transaction
    // ends: a create still open holds it.
    return RunSql(other_.get(), sql) &&
           RunSql(other_.get(), "SELECT qnLockFamily('qn_Object_GetId')");
  }

  std::unique_ptr<CQNServerProc> other_;
};

std::string ByName(const std::string& type) {
  return "INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES (30, '" + type +
         "', 1)";
}
// As a new repository's initial profiles hold them: by action and classes.
std::string ByAction(int action, int context, int target) {
  return "INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, Granted) "
         "VALUES (30, " +
         std::to_string(action) + ", " + std::to_string(context) + ", " + std::to_string(target) +
         ", 1)";
}

TEST_P(LibraryRightsTest, WhatTheProfileGrantsDecidesWhetherTheManagerCreatesALibrary) {
  struct Case {
    const char* what;
    std::vector<std::string> permissions;
    bool made;
    bool createEnabled;  // the server's create check grants it
  };
  const std::vector<Case> cases = {
      {"administrator: Update on libraries, by action and classes",
       {ByAction(12, 1, 1), ByAction(11, 1, 2)},
       true,
       true},
      {"Create, Edit and Update Library by name",
       {ByName("Create Library"), ByName("Edit Library"), ByName("Update Library")},
       true,
       true},
      {"Create and Edit Library without Update",
       {ByName("Create Library"), ByName("Edit Library")},
       false,
       true},
      {"no permission", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    repo_->Close(0);
    ASSERT_TRUE(Sql("DELETE FROM qnPermission"));
    ASSERT_TRUE(Sql("DELETE FROM qnObject WHERE ClassId = " + std::to_string(libraryClass_)));
    Grant(c.permissions);
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
    for (int i = 0; i < 4; ++i) box->Answer(IDOK);
    CQNLibraryMgrDlg dialog(nullptr);
    bool enabled = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      dialog.SetDlgItemText(kName, "");
      Type(dialog, kName, "Orders");
      enabled = Enabled(dialog, kCreate);
      Click(dialog, kCreate);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_EQ(Libraries(),
              c.made ? std::vector<std::string>{"Orders"} : std::vector<std::string>{});
    if (c.made) {
      EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
      EXPECT_EQ(Rows("SELECT l.IsArchive FROM qnLibrary l JOIN qnObject o ON o.ObjectId = "
                     "l.ObjectId WHERE o.ObjectName = 'Orders'"),
                (std::vector<std::string>{"1"}));
    } else if (c.createEnabled) {
      EXPECT_FALSE(box->Calls().empty()) << "the refusal is shown";
    } else {
      EXPECT_TRUE(box->Calls().empty()) << "nothing tried: " << box->Calls().front().text;
    }
    EXPECT_EQ(enabled, c.createEnabled);
  }
}

TEST_P(LibraryRightsTest, AFailedCreateEndsItsTransactionBeforeItsMessageIsShown) {
  struct Case {
    const char* what;
    std::vector<std::string> permissions;
    const char* name;
    std::function<void()> setup;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"the description is refused",
       {ByName("Create Library")},
       "Orders",
       [] {},
       "You are not permitted to update Library 'Orders'"},
      {"the update permission is refused",
       {ByName("Create Library"), ByName("Edit Library")},
       "Orders",
       [] {},
       "You are not permitted to update Library 'Orders'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    repo_->Close(0);
    ASSERT_TRUE(Sql("DELETE FROM qnPermission"));
    ASSERT_TRUE(Sql("DELETE FROM qnObject WHERE ClassId = " + std::to_string(libraryClass_)));
    c.setup();
    Grant(c.permissions);
    const std::vector<std::string> before = Libraries();
    if (!ConnectOther()) GTEST_SKIP() << "no second connection (sqlite3 shell)";
    pm::platform::ScopedService<ProbingBox> box;
    box->probe = [this] { return OtherWrites(); };
    for (int i = 0; i < 4; ++i) box->Answer(IDOK);
    NoContainer container;
    CStdObjectTree tree(nullptr, container, 0);
    tree.Load(repo_->GetHandle());
    BOOL archive = TRUE;
    EXPECT_EQ(tree.CreateObject(c.name, "the description", "Library", archive), 0);
    ASSERT_FALSE(box->writes.empty()) << "the failure is shown";
    for (std::size_t i = 0; i < box->writes.size(); ++i)
      EXPECT_TRUE(box->writes[i]) << "box " << i << ": " << box->Calls()[i].text;
    if (*c.shown != '\0') {
      EXPECT_NE(box->Calls().front().text.find(c.shown), std::string::npos)
          << box->Calls().front().text;
    }
    EXPECT_EQ(Libraries(), before) << "nothing is made";
    DropOther();
  }
}

// The user a new repository's creation adds carries the login id the layer
// reads at connecting, so the session manager finds it among the others.
TEST_P(LibraryRightsTest, TheCreatorsUserIsTheOneTheSessionManagerSelects) {
  // The login id as the connection reads it (the server type's first
  // built-in command).
  const std::vector<std::string> login = Rows(ExtGetAppServerCommand(proc_->GetDbmsSql(), 0));
  ASSERT_EQ(login.size(), 1u);
  CQNObject::m_nLoginId = std::stol(login[0].substr(0, login[0].find('|')));
  // The login's row made the way a new repository's creation makes it.
  ASSERT_TRUE(Sql("DELETE FROM qnProfileAssignment"));
  ASSERT_TRUE(Sql("DELETE FROM qnUser"));
  ASSERT_EQ(repo_->ServerAddCurrentUser(), 0);
  EXPECT_EQ(Rows("SELECT ServerUserId FROM qnUser"),
            (std::vector<std::string>{std::to_string(CQNObject::m_nLoginId)}));
  // A user whose name sorts first, and one with a login id of its own.
  ASSERT_TRUE(
      Sql("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
          "IsAdministrator, IsNavigator) VALUES (50, 'aaa', 71, 'aaa', 0, 0, 0)"));
  const std::vector<std::string> own = Rows("SELECT ObjectName FROM qnUser WHERE UserId <> 50");
  ASSERT_EQ(own.size(), 1u);
  // Asked again, the status answers the row's own id.
  LONG userId = 0, loginId = 0;
  ASSERT_EQ(CQNRepository::GetRepositoryStatus(&userId, &loginId, nullptr, nullptr, nullptr,
                                               nullptr, nullptr),
            0);
  EXPECT_EQ(loginId, CQNObject::m_nLoginId);
  ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
  CSessionsDlg dialog(nullptr);
  std::string selected;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    const int line = dialog.m_listUsers.GetCurSel();
    if (line >= 0) dialog.m_listUsers.GetText(line, selected);
    q.reject();
  });
  dialog.DoModal();
  pm::platform::ui::SetDialogDriver(nullptr);
  CQNObject::m_nLoginId = 0;
  EXPECT_EQ(selected, own[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryRightsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
