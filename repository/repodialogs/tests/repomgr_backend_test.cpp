// The repository manager on real servers of both backends, reached the way
// an installation reaches it: connected in installation mode to a fresh
// database (PostgreSQL: schema) without a repository, it creates one,
// which then takes a connect; reopened it offers the update; with a second
// session on it the delete asks before it deletes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/child_process.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/repository_manager.h"
#include "repository/repodialogs/security_manager.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace repomgr_backend_test {
namespace {

using connect_test::Choose;
using connect_test::Click;
using connect_test::Enabled;
using pm::dbtest::Backend;

// The test program as the host: every status text the layer sends during
// a long operation also reaches `onStatus`.
class WatchedApp : public connect_test::ConnectApp {
 public:
  int MessageFilter(const char* text) override {
    const int rc = ConnectApp::MessageFilter(text);
    if (onStatus && text != nullptr) onStatus(text);
    return rc;
  }
  std::function<void(const std::string&)> onStatus;
};

class RepositoryManagerBackendTest : public repocore_test::RepoCoreTest,
                                     public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    folder_->CopyAllShipped();
    CQNObject::SetCurrentClassFactory(&factory_);
    layer_ = repocore_test::LoadLayerLibrary();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    for (WORD i = 0; i < QNGetServerTypeCount(); ++i)
      if (QNGetAppServerDBMS(QNFindServerTypeByNdx(i)) == pm::dbtest::DbmsKindOf(GetParam()))
        type_ = QNFindServerTypeByNdx(i);
    ASSERT_NE(type_, nullptr);
    AppInfo()->SetClientBuildNumber(1207);
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    QNSetIsInstalling(0);
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    if (QNIsConnected()) QNShutdown();
    repocore_test::UnloadLayerLibrary(layer_, folder_);
    pm::repodialogs::ResetBaseApp();
    CMessage::ClearEventLog();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  TVRRC Connect(const std::string& user = {}, const std::string& password = {}) {
    char name[512] = {};
    db_.dataSource.copy(name, sizeof name - 1);
    char master[256] = {};
    std::string(Master()).copy(master, 255);
    const bool windows = GetParam() == Backend::kSQLite;
    const std::string login = user.empty() ? db_.user : user;
    const std::string secret = user.empty() ? db_.password : password;
    return app_.ConnectToQN(name, windows, windows ? "" : login.c_str(),
                            windows ? "" : secret.c_str(), master, type_);
  }
  // Runs the manager through the entry with `drive` once it is up.
  TVRRC Manager(const std::function<void(CQNRepositoryMgrDlg&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CQNRepositoryMgrDlg*>(CWnd::FromWidget(&q));
      ASSERT_NE(d, nullptr);
      drive(*d);
      if (q.isVisible()) d->EndDialog(IDCANCEL);
    });
    return QNCllbckDoRepositoryMgr(nullptr, 1);
  }
  // The database (schema) the repository goes to, as the list shows it.
  std::string Database(CQNRepositoryMgrDlg& d) {
    for (int i = 0; i < d.m_listDatabases.GetCount(); ++i) {
      std::string line;
      d.m_listDatabases.GetLBText(i, line);
      if (GetParam() == Backend::kSQLite || line.rfind(Master(), 0) == 0) return line;
    }
    return {};
  }

  // A repository made by the manager, its creator given a profile and
  // this client's build accepted (the security manager's part, in SQL),
  // then connected to as the program connects outside installation mode.
  void ConnectToNewRepository() {
    app_.m_bInstalling = 1;
    QNSetIsInstalling(1);
    ASSERT_EQ(Connect(), 0);
    ASSERT_EQ(Manager([&](CQNRepositoryMgrDlg& d) {
                Choose(d, 30089, Database(d));
                Click(d, 30090);
              }),
              0)
        << LastLogged();
    std::unique_ptr<CQNServerProc> setup = repocore_test::ConnectBackend(GetParam(), db_);
    ASSERT_NE(setup, nullptr);
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup.get();
    for (const char* sql :
         {"INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT 0, UserId, "
          "(SELECT MIN(ProfileId) FROM qnPermissionProfile) FROM qnUser",
          "UPDATE qnUser SET IsDBO = 1", "DELETE FROM qnValidBuild",
          "INSERT INTO qnValidBuild VALUES (0, 'Test', 4415, 4415, 1207, 1207)",
          "INSERT INTO qnValidBuild VALUES (1, 'Test', 4415, 4415, 1207, 1207)"}) {
      EXPECT_EQ(setup->ExecuteCommand(sql, 0, 0), 0) << sql;
      setup->FlushResults();
    }
    setup->Commit();
    CQNObject::m_CurrentServer = was;
    setup->Close();
    app_.m_bInstalling = 0;
    QNSetIsInstalling(0);
    ASSERT_EQ(Connect(), 0) << LastLogged();
    ASSERT_NE(app_.GetCurrentRepository(), 0u);
  }

  HMODULE layer_ = nullptr;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
  pm::dbtest::FreshDatabase db_;
  AppServerInfo* type_ = nullptr;
  WatchedApp app_;
};

TEST_P(RepositoryManagerBackendTest, AnInstallationCreatesTheRepositoryWhichThenTakesAConnect) {
  // As the program's start-up in installation mode: the layer is told
  // before it connects, so that it asks for no profile yet.
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  std::string status, chosen;
  TVRRC created = -1;
  TVRRC rc = Manager([&](CQNRepositoryMgrDlg& d) {
    chosen = Database(d);
    ASSERT_FALSE(chosen.empty());
    Choose(d, 30089, chosen);
    status = d.GetDlgItemText(30031);
    EXPECT_EQ(d.GetDlgItemText(30090), "&Create");
    connect_test::Grab(&d, "repomgr_backend_empty");
    Click(d, 30090);
    created = d.m_nResult;
  });
  EXPECT_NE(status.find("Click Create to create a Quillon in the selected AutoExtensible"),
            std::string::npos)
      << status;
  EXPECT_EQ(rc, 0) << created << " " << LastLogged();
  // Reopened: the repository's database offers the update.
  rc = Manager([&](CQNRepositoryMgrDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(30090), "&Update");
    EXPECT_EQ(d.GetDlgItemText(30031).rfind("Quillon: ", 0), 0u) << d.GetDlgItemText(30031);
  });
  EXPECT_EQ(rc, 1);

  // The security manager's part, done here in SQL on a connection of the
  // test's own: the creator gets a profile, and this client's build is one
  // the repository accepts.
  {
    std::unique_ptr<CQNServerProc> setup = repocore_test::ConnectBackend(GetParam(), db_);
    ASSERT_NE(setup, nullptr);
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup.get();
    for (const char* sql :
         {"INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT 0, UserId, "
          "(SELECT MIN(ProfileId) FROM qnPermissionProfile) FROM qnUser",
          "UPDATE qnUser SET IsDBO = 1", "DELETE FROM qnValidBuild",
          "INSERT INTO qnValidBuild VALUES (0, 'Test', 4415, 4415, 1207, 1207)",
          "INSERT INTO qnValidBuild VALUES (1, 'Test', 4415, 4415, 1207, 1207)"}) {
      EXPECT_EQ(setup->ExecuteCommand(sql, 0, 0), 0) << sql;
      setup->FlushResults();
    }
    setup->Commit();
    CQNObject::m_CurrentServer = was;
    setup->Close();
  }
  // Outside installation mode the new repository takes a connect.
  app_.m_bInstalling = 0;
  QNSetIsInstalling(0);
  ASSERT_EQ(Connect(), 0) << LastLogged() << " | "
                          << (box->Calls().empty() ? "" : box->Calls().back().text);
  ASSERT_NE(app_.GetCurrentRepository(), 0u);

  // Connected, the standards model entry opens its dialog under the
  // caption of the kind; Cancel writes nothing.
  for (const auto& [kind, caption] :
       {std::pair<unsigned long, const char*>{4, "Attach NSM Model"}, {1, "Attach DSM Model"}}) {
    std::string shown;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      shown = q.windowTitle().toStdString();
      if (auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(&q))) d->EndDialog(IDCANCEL);
    });
    char name[kQNModelNameBuffer] = "kept";
    EXPECT_EQ(QNCllbckGetSTDModelN(nullptr, kind, name, sizeof name), 0);
    EXPECT_EQ(shown, caption);
    EXPECT_STREQ(name, "kept");
  }

  // Another user's session is open: the delete asks with No as the default.
  repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                   db_.dataSource, db_.user, db_.password, Master()});
  ASSERT_TRUE(peer.Started());
  ASSERT_EQ(peer.Ask("session").rfind("session ", 0), 0u);
  box->Answer(IDYES);
  std::string deleted, why;
  Manager([&](CQNRepositoryMgrDlg& d) {
    Click(d, 30091);
    deleted = d.GetDlgItemText(30031);
    why = LastLogged();
    EXPECT_EQ(d.GetDlgItemText(30090), "&Create");
  });
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text.rfind("There appear to be active sessions in this Quillon.", 0),
            0u)
      << box->Calls()[0].text;
  EXPECT_EQ(box->Calls()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  const std::string label = GetParam() == Backend::kSQLite ? "Database" : "Schema";
  EXPECT_EQ(deleted, "Quillon " + chosen +
                         " was successfully deleted.\n\nSelect a 32 MB or larger " + label +
                         " in which to create the Quillon.")
      << why;
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
}

// The installation start-up on an empty server: the manager creates the
// repository, then the security manager opens on it for its creator, who
// may administer it: the assignment made there reaches the server.
TEST_P(RepositoryManagerBackendTest,
       TheInstallationStartUpLetsTheCreatorAdministerTheNewRepository) {
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  std::string status, notice;
  bool created = false, manages = false, assigned = false;
  DWORD profile = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    CWnd* w = CWnd::FromWidget(&q);
    if (auto* d = dynamic_cast<CQNRepositoryMgrDlg*>(w)) {
      Choose(*d, 30089, Database(*d));
      status = d->GetDlgItemText(30031);
      Click(*d, 30090);
      created = !q.isVisible() && d->m_nResult == 0;
    } else if (auto* p = dynamic_cast<QNUIPermissionsDlg*>(w)) {
      manages = p->CanManage();
      notice = p->GetDlgItemText(30041);
      p->m_tree.OpenAll();
      const int line = p->m_tree.GetTreeItem(0);
      ASSERT_GE(line, 0) << "the repository in the object tree";
      p->m_tree.SelectNode(p->m_tree.GetNode(line));
      p->m_tree.NodeSelected(line, p->m_tree.GetNode(line), TRUE);
      ASSERT_EQ(p->m_userList.GetCount(), 1) << "the creator";
      p->m_userList.SetCurSel(0);
      ASSERT_FALSE(p->m_profileLines.empty());
      profile = p->m_profileLines.begin()->first;
      p->m_profileTree.SelectNode(p->m_profileLines.begin()->second);
      p->UpdateButtons();
      assigned = Enabled(*p, 30077);
      Click(*p, 30077);
      Click(*p, IDOK);
    }
    if (q.isVisible())
      if (auto* d = dynamic_cast<CDialog*>(w)) d->EndDialog(IDCANCEL);
  });
  QNCllbckDoInstallMetaData();
  EXPECT_NE(status.find("Click Create to create a Quillon"), std::string::npos) << status;
  ASSERT_TRUE(created) << LastLogged();
  EXPECT_TRUE(manages) << "the security manager is editable for the creator";
  EXPECT_EQ(notice.rfind("To assign or reassign a user", 0), 0u) << notice;
  EXPECT_TRUE(assigned) << "the Assign button";
  const HRTM t = QNQueryExecuteText(
      0, "Assignments",
      "SELECT CAST(a.ProfileId AS INTEGER) AS \"p\", CAST(u.IsDBO AS INTEGER) AS \"o\" FROM "
      "qnProfileAssignment a JOIN qnUser u ON u.UserId = a.UserId WHERE a.ObjectId = 0",
      nullptr);
  ASSERT_NE(t, 0u) << LastLogged();
  ASSERT_EQ(rtm_get_nrows(t), 1u) << "the assignment reached the server";
  EXPECT_EQ(static_cast<DWORD>(rtm_row_val(0, rtm_nth_row(t, 0)).AsLong()), profile);
  EXPECT_EQ(rtm_row_val(1, rtm_nth_row(t, 0)).AsLong(), 1) << "the creator owns the repository";
  rtm_delete(t);
}

// As a user makes a first repository: the installation start-up with the
// connection's defaults (no master database typed), Create in the
// repository manager, then the security manager; then a plain start-up
// with the same defaults finds the repository and starts a session.
TEST_P(RepositoryManagerBackendTest, AnInstallationWithTheDefaultsIsFoundByAPlainConnect) {
  auto connect = [&] {
    char name[512] = {};
    db_.dataSource.copy(name, sizeof name - 1);
    char master[256] = {};
    const bool windows = GetParam() == Backend::kSQLite;
    return app_.ConnectToQN(name, windows, windows ? "" : db_.user.c_str(),
                            windows ? "" : db_.password.c_str(), master, type_);
  };
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(connect(), 0) << LastLogged();
  bool created = false, security = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    CWnd* w = CWnd::FromWidget(&q);
    if (auto* d = dynamic_cast<CQNRepositoryMgrDlg*>(w)) {
      // The list's first line, as the manager offers it.
      d->m_listDatabases.Choose(0);
      Click(*d, 30090);
      created = !q.isVisible() && d->m_nResult == 0;
    } else if (dynamic_cast<QNUIPermissionsDlg*>(w) != nullptr) {
      security = true;
    }
    if (q.isVisible())
      if (auto* d = dynamic_cast<CDialog*>(w)) d->EndDialog(IDCANCEL);
  });
  QNCllbckDoInstallMetaData();
  pm::platform::ui::SetDialogDriver(nullptr);
  ASSERT_TRUE(created) << LastLogged();
  EXPECT_TRUE(security) << "the installation ends in the security manager";
  app_.SetCurrentRepository(0, 0);
  app_.DropRepositoryList();
  QNShutdown();
  app_.m_bInstalling = 0;
  QNSetIsInstalling(0);
  CMessage::ClearEventLog();
  ASSERT_EQ(connect(), 0) << LastLogged();
  EXPECT_NE(app_.GetCurrentRepository(), 0u);
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
}

// Installing over an existing repository: its owner (or administrator)
// gets the manager; anyone else is told 20440 and only sees the security
// settings.
TEST_P(RepositoryManagerBackendTest, TheInstallationStartUpKeepsTheManagerFromANonAdministrator) {
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  DWORD made = 0;
  ASSERT_EQ(QNObjectCreate(Master(), "Quillon", 0, 0, &made, nullptr), 0) << LastLogged();
  QNObjectClose(made);
  QNObjectDrop(made);
  const struct {
    int owner, administrator;
    bool refused;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner * 10 + c.administrator);
    {
      std::unique_ptr<CQNServerProc> setup = repocore_test::ConnectBackend(GetParam(), db_);
      ASSERT_NE(setup, nullptr);
      CQNServerProc* was = CQNObject::m_CurrentServer;
      CQNObject::m_CurrentServer = setup.get();
      const std::string sql = "UPDATE qnUser SET IsDBO = " + std::to_string(c.owner) +
                              ", IsAdministrator = " + std::to_string(c.administrator);
      EXPECT_EQ(setup->ExecuteCommand(sql.c_str(), 0, 0), 0);
      setup->FlushResults();
      setup->Commit();
      CQNObject::m_CurrentServer = was;
      setup->Close();
    }
    app_.SetCurrentRepository(0, 0);
    app_.RefreshRepositoryList();
    std::vector<std::string> shown;
    bool manages = true;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      CWnd* w = CWnd::FromWidget(&q);
      shown.push_back(dynamic_cast<CQNRepositoryMgrDlg*>(w) != nullptr  ? "manager"
                      : dynamic_cast<QNUIPermissionsDlg*>(w) != nullptr ? "security"
                                                                        : "other");
      if (auto* p = dynamic_cast<QNUIPermissionsDlg*>(w)) manages = p->CanManage();
      if (auto* d = dynamic_cast<CDialog*>(w)) d->EndDialog(IDCANCEL);
    });
    const std::size_t boxes = box->Calls().size();
    if (c.refused) box->Answer(IDOK);
    QNCllbckDoInstallMetaData();
    if (c.refused) {
      ASSERT_EQ(box->Calls().size(), boxes + 1);
      EXPECT_EQ(box->Calls().back().text,
                "You cannot update this Quillon. To do so you must have Quillon Administration "
                "security.");
      EXPECT_EQ(shown, std::vector<std::string>{"security"}) << "no manager";
      EXPECT_FALSE(manages) << "the security settings only shown";
    } else {
      EXPECT_EQ(box->Calls().size(), boxes);
      EXPECT_EQ(shown, std::vector<std::string>{"manager"}) << "cancelled: nothing after it";
    }
  }
}

// The server goes away while the user works in the manager, and comes
// back: every failure is reported and keeps the dialog with its list, and
// the user's next Create after the restart connects again by itself.
// Stopped before the click, the connect fails while the server is down;
// stopped during the create, nothing half-made is listed; the third click
// makes the repository.
TEST_P(RepositoryManagerBackendTest, AStoppedServerFailsTheCreateAndARestartedOneTakesIt) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server is stopped";
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  auto marked = [](CQNRepositoryMgrDlg& d) {
    int n = 0;
    for (int i = 0; i < d.m_listDatabases.GetCount(); ++i) {
      std::string line;
      d.m_listDatabases.GetLBText(i, line);
      if (line.find(" [Quillon]") != std::string::npos) ++n;
    }
    return n;
  };
  struct Try {
    TVRRC result = -1;
    std::string reported;
    bool open = false;
    int lines = 0, marked = -1;
  };
  Try down, during;
  bool halted = false;
  TVRRC last = -1;
  const TVRRC rc = Manager([&](CQNRepositoryMgrDlg& d) {
    const std::string chosen = Database(d);
    Choose(d, 30089, chosen);
    const int before = d.m_listDatabases.GetCount();
    auto click = [&](Try& t) {
      CMessage::ClearEventLog();
      Click(d, 30090);
      t.result = d.m_nResult;
      t.reported = LastLogged();
      t.open = d.GetWidget()->isVisible();
      t.lines = d.m_listDatabases.GetCount();
      t.marked = marked(d);
    };
    ASSERT_TRUE(pm::dbtest::HaltCluster());
    click(down);
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
    EXPECT_EQ(down.lines, before);
    // Stopped as the tables are being made.
    app_.onStatus = [&](const std::string& text) {
      if (!halted && text.rfind("Creating Quillon tables", 0) == 0)
        halted = pm::dbtest::HaltCluster();
    };
    click(during);
    app_.onStatus = nullptr;
    ASSERT_TRUE(halted) << "the create reached its tables";
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
    EXPECT_EQ(during.lines, before) << "the list refilled";
    ASSERT_EQ(d.m_strDatabaseName, chosen) << "the choice stays";
    CMessage::ClearEventLog();
    Click(d, 30090);
    last = d.m_nResult;
  });
  for (const Try* t : {&down, &during}) {
    EXPECT_NE(t->result, 0);
    EXPECT_FALSE(t->reported.empty()) << "the failure is reported";
    EXPECT_TRUE(t->open) << "a failed create keeps the dialog";
    EXPECT_EQ(t->marked, 0) << "nothing half-made is listed";
  }
  EXPECT_EQ(last, 0) << LastLogged();
  EXPECT_EQ(rc, 0) << "the third Create ended the dialog with OK";
  Manager([&](CQNRepositoryMgrDlg& d) {
    EXPECT_EQ(marked(d), 1);
    EXPECT_EQ(d.GetDlgItemText(30090), "&Update");
  });
}

// Two repositories in two schemas of one database: deleting one leaves
// the other whole.
TEST_P(RepositoryManagerBackendTest, DeletingOneSchemasRepositoryLeavesTheOther) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "schemas of one database";
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  for (const char* name : {"Sales", "SalesHistory"}) {
    DWORD made = 0;
    ASSERT_EQ(QNObjectCreate(name, "Quillon", 0, 0, &made, nullptr), 0) << name << LastLogged();
    QNObjectClose(made);
    QNObjectDrop(made);
  }
  app_.RefreshRepositoryList();
  auto tables = [](const char* schema) {
    const std::string sql = std::string(
                                "SELECT CAST(count(*) AS INTEGER) AS \"n\" FROM "
                                "information_schema.tables WHERE table_schema = '") +
                            schema + "'";
    const HRTM t = QNQueryExecuteText(0, "Tables", sql.c_str(), nullptr);
    LONG n = -1;
    if (t != 0 && rtm_get_nrows(t) == 1) n = rtm_row_val(0, rtm_nth_row(t, 0)).AsLong();
    if (t != 0) rtm_delete(t);
    return n;
  };
  const LONG history = tables("saleshistory");
  ASSERT_GT(history, 0);
  ASSERT_GT(tables("sales"), 0);
  box->Answer(IDYES);
  Manager([&](CQNRepositoryMgrDlg& d) {
    d.m_listDatabases.EnableWindow(TRUE);
    for (int i = 0; i < d.m_listDatabases.GetCount(); ++i) {
      std::string line;
      d.m_listDatabases.GetLBText(i, line);
      if (line == "sales" || line.rfind("sales [", 0) == 0) d.m_listDatabases.Choose(i);
    }
    ASSERT_NE(d.m_hSelectedRepository, 0u);
    Click(d, 30091);
  });
  EXPECT_EQ(tables("sales"), 0) << "every table of the deleted repository";
  EXPECT_EQ(tables("saleshistory"), history) << "the other repository is whole";
  EXPECT_NE(app_.FindRepository("SalesHistory"), 0u);
  EXPECT_EQ(app_.FindRepository("Sales"), 0u);
}

// The server's words for the statements of a connection of the test's own.
std::string g_serverSaid;
int NoteServerText(SqlStruct*, const char* text, LONG, const char*) {
  if (text != nullptr) g_serverSaid += std::string(text) + "\n";
  return 0;
}

// PostgreSQL: the repository the manager creates is granted to its group
// role only. A login of the cluster that is no member can neither read nor
// change a table; nothing is granted to PUBLIC; a member reads; and the
// update of a repository that granted its tables to PUBLIC (as earlier
// ones did) takes those grants away and makes its users' logins members.
TEST_P(RepositoryManagerBackendTest, TheCreatedRepositoryIsGrantedToItsGroupAndNotToPublic) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "roles of a PostgreSQL cluster";
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  std::string chosen;
  TVRRC rc = Manager([&](CQNRepositoryMgrDlg& d) {
    chosen = Database(d);
    Choose(d, 30089, chosen);
    Click(d, 30090);
  });
  ASSERT_EQ(rc, 0) << LastLogged();
  const std::string schema = chosen.substr(0, chosen.find(' '));
  std::unique_ptr<CQNServerProc> admin = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(admin, nullptr);
  CQNServerProc* was = CQNObject::m_CurrentServer;
  struct Restore {
    CQNServerProc* was;
    CQNServerProc* admin;
    ~Restore() {
      CQNObject::m_CurrentServer = was;
      admin->Close();
    }
  } restore{was, admin.get()};
  CQNObject::m_CurrentServer = admin.get();
  auto run = [&](const std::string& sql) {
    const bool ok = admin->ExecuteCommand(sql.c_str(), 0, 0) == 0;
    admin->FlushResults();
    admin->Commit();
    return ok;
  };
  auto rows = [&](const std::string& sql) { return repocore_test::QueryRows(sql); };
  const std::string where =
      " FROM information_schema.role_table_grants WHERE table_schema = '" + schema + "'";
  const std::vector<std::string> group =
      rows("SELECT CAST(RoleName AS VARCHAR(128)) FROM " + schema + ".qnAccessRole");
  ASSERT_EQ(group.size(), 1u);
  const std::string grp = group[0];
  EXPECT_EQ(grp.rfind("qn_", 0), 0u) << grp;
  EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER)" + where + " AND grantee = 'PUBLIC'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT CAST(privilege_type AS VARCHAR(20))" + where + " AND grantee = '" + grp +
                 "' AND table_name = 'qnprocedure'"),
            std::vector<std::string>{"SELECT"})
      << "the procedures every client runs are read only";
  EXPECT_EQ(rows("SELECT CAST(table_name AS VARCHAR(128))" + where + " AND grantee = '" + grp +
                 "' AND privilege_type IN ('UPDATE', 'DELETE', 'TRUNCATE') ORDER BY table_name"),
            std::vector<std::string>{})
      << "a member changes no row in place (which would let it lock a table whole)";
  EXPECT_EQ(rows("SELECT CAST(table_name AS VARCHAR(128))" + where + " AND grantee = '" + grp +
                 "' AND privilege_type = 'INSERT' ORDER BY table_name"),
            std::vector<std::string>{})
      << "a member writes the sessions, locks and log only through the owner's functions";
  // Writers write the models but neither what clients run nor the rights;
  // administrators write the rights.
  const std::string writers = grp + "_write", admins = grp + "_admin";
  for (const char* table : {"qnprocedure", "qnquery", "qnuser", "qnprofileassignment",
                            "qnpermissionprofile", "qnclass", "qnaccessrole"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER)" + where + " AND grantee = '" + writers +
                   "' AND privilege_type IN ('INSERT', 'UPDATE') AND table_name = '" + table + "'"),
              std::vector<std::string>{"0"});
  }
  EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER)" + where + " AND grantee = '" + writers +
                 "' AND privilege_type = 'UPDATE' AND table_name = 'qnobject'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows("SELECT CAST(table_name AS VARCHAR(128))" + where + " AND grantee = '" + admins +
                 "' AND privilege_type = 'INSERT' ORDER BY table_name"),
            (std::vector<std::string>{"qnpermission", "qnpermissionprofile", "qnprofileassignment",
                                      "qnremovedlogin", "qnuser"}));

  // Two logins of the cluster: one that is no user of the repository, and
  // a member of its group.
  const std::string tag = std::to_string(std::rand() % 100000);
  const std::string stranger = "pmstranger" + tag, member = "pmmember" + tag;
  ASSERT_TRUE(run("CREATE ROLE " + stranger + " LOGIN PASSWORD 'stranger-pw'"));
  ASSERT_TRUE(run("CREATE ROLE " + member + " LOGIN PASSWORD 'member-pw'"));
  ASSERT_TRUE(run("GRANT " + grp + " TO " + member));
  auto as = [&](const std::string& login, const std::string& password, const std::string& sql) {
    CQNServerProc other(repocore_test::ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    g_serverSaid.clear();
    if (other.Init(&NoteServerText, &NoteServerText) != kTvrOk ||
        other.Connect(0, login.c_str(), password.c_str(), db_.dataSource.c_str()) != kTvrOk ||
        other.OpenDatabase("public") != kTvrOk)
      return std::string("no connection: ") + g_serverSaid;
    CQNServerProc::m_nLastServerError = 0;
    g_serverSaid.clear();
    const TVRRC ran = other.ExecuteCommand(sql.c_str(), 0, 0);
    other.FlushResults();
    const bool failed = ran != 0 || CQNServerProc::m_nLastServerError != 0 || !g_serverSaid.empty();
    other.Rollback();
    other.Close();
    return failed ? g_serverSaid : std::string("ran");
  };
  for (const std::string& sql :
       {"SELECT ObjectName FROM " + schema + ".qnObject",
        "UPDATE " + schema + ".qnObjectProperty SET StringValue = 'changed'",
        "DELETE FROM " + schema + ".qnUser", "SELECT Body FROM " + schema + ".qnProcedure",
        "INSERT INTO " + schema +
            ".qnUser (UserId, ObjectName, ServerName) VALUES (9, 'x', 'x')"}) {
    SCOPED_TRACE(sql);
    EXPECT_NE(as(stranger, "stranger-pw", sql).find("permission denied"), std::string::npos);
  }
  EXPECT_EQ(as(member, "member-pw", "SELECT ObjectName FROM " + schema + ".qnObject"), "ran");
  EXPECT_NE(as(member, "member-pw",
               "UPDATE " + schema + ".qnProcedure SET Body = 'SELECT 1' WHERE Name = 'qn_User_New'")
                .find("permission denied"),
            std::string::npos)
      << "a member cannot rewrite what other clients run";

  // An earlier repository: its tables granted to PUBLIC, one more user.
  ASSERT_TRUE(run("GRANT USAGE ON SCHEMA " + schema + " TO PUBLIC"));
  ASSERT_TRUE(
      run("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema + " TO PUBLIC"));
  const std::string later = "pmlater" + tag;
  ASSERT_TRUE(run("CREATE ROLE " + later + " LOGIN PASSWORD 'later-pw'"));
  ASSERT_TRUE(run("INSERT INTO " + schema +
                  ".qnUser (UserId, ObjectName, ServerName, IsDBO, "
                  "IsAdministrator, IsNavigator) VALUES (77, '" +
                  later + "', '" + later + "', 0, 0, 0)"));
  ASSERT_TRUE(run("UPDATE " + schema + ".qnClientInfo SET SchemaGeneration = 4414"));
  EXPECT_EQ(as(stranger, "stranger-pw", "SELECT ObjectName FROM " + schema + ".qnObject"), "ran")
      << "the earlier grants reach everybody";
  CQNObject::m_CurrentServer = was;
  std::string label;
  Manager([&](CQNRepositoryMgrDlg& d) {
    label = d.GetDlgItemText(30090);
    Click(d, 30090);
  });
  EXPECT_EQ(label, "&Update");
  CQNObject::m_CurrentServer = admin.get();
  EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER)" + where + " AND grantee = 'PUBLIC'"),
            std::vector<std::string>{"0"})
      << LastLogged();
  EXPECT_NE(as(stranger, "stranger-pw", "SELECT ObjectName FROM " + schema + ".qnObject")
                .find("permission denied"),
            std::string::npos);
  EXPECT_EQ(as(later, "later-pw", "SELECT ObjectName FROM " + schema + ".qnObject"), "ran")
      << "the user's login became a member";
  EXPECT_NE(as(member, "member-pw", "SELECT ObjectName FROM " + schema + ".qnObject")
                .find("permission denied"),
            std::string::npos)
      << "a login granted the group by hand, no user, is no member after the update";

  // A repository at the current build: the update finds nothing to do, and
  // makes the grants again all the same.
  ASSERT_TRUE(run("GRANT USAGE ON SCHEMA " + schema + " TO PUBLIC"));
  ASSERT_TRUE(
      run("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema + " TO PUBLIC"));
  EXPECT_EQ(as(stranger, "stranger-pw", "SELECT ObjectName FROM " + schema + ".qnObject"), "ran");
  const std::string builds =
      "SELECT CAST(ClientId AS VARCHAR(5)) || ':' || CAST(SchemaGeneration "
      "AS VARCHAR(9)) || ':' || CAST(ClientBuild AS VARCHAR(9)) FROM " +
      schema + ".qnClientInfo ORDER BY ClientId";
  const std::vector<std::string> current = rows(builds);
  CQNObject::m_CurrentServer = was;
  Manager([&](CQNRepositoryMgrDlg& d) { Click(d, 30090); });
  CQNObject::m_CurrentServer = admin.get();
  EXPECT_EQ(rows(builds), current) << "nothing was upgraded";
  CQNObject::m_CurrentServer = admin.get();
  EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER)" + where + " AND grantee = 'PUBLIC'"),
            std::vector<std::string>{"0"})
      << LastLogged();
  EXPECT_NE(as(stranger, "stranger-pw", "SELECT ObjectName FROM " + schema + ".qnObject")
                .find("permission denied"),
            std::string::npos);
  for (const std::string& role : {stranger, member, later}) {
    run("DROP OWNED BY " + role);
    run("DROP ROLE " + role);
  }
}

// PostgreSQL: the database's owner, a plain login, creates the repository
// the README's way. Without the right to create roles its Create is
// refused before anything is sent, with the program's words naming the
// right, and the database holds nothing of a repository after it; given
// CREATEROLE, the same Create makes the repository and its roles.
TEST_P(RepositoryManagerBackendTest, AnOwnerThatMayNotCreateRolesIsRefusedAndNothingIsMade) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "roles of a PostgreSQL cluster";
  std::unique_ptr<CQNServerProc> admin = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(admin, nullptr);
  auto run = [&](const std::string& sql) {
    const bool ok = admin->ExecuteCommand(sql.c_str(), 0, 0) == 0;
    admin->FlushResults();
    admin->Commit();
    return ok;
  };
  auto rows = [&](const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = admin.get();
    std::vector<std::string> out = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return out;
  };
  const std::string owner = "pmdbowner" + std::to_string(std::rand() % 100000);
  ASSERT_TRUE(run("CREATE ROLE " + owner + " LOGIN PASSWORD 'owner-pw'"));
  ASSERT_TRUE(run("ALTER DATABASE " + db_.dataSource + " OWNER TO " + owner));
  // Everything of the database's own schemas and the cluster's roles.
  const std::string made =
      "SELECT CAST(x.what AS VARCHAR(200)) FROM (SELECT n.nspname || '.' || c.relname AS what "
      "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
      "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast') "
      "UNION ALL SELECT n.nspname || '.' || p.proname || '()' FROM pg_catalog.pg_proc p "
      "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
      "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
      "UNION ALL SELECT 'role ' || rolname FROM pg_catalog.pg_roles) x ORDER BY 1";
  const std::vector<std::string> before = rows(made);

  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(owner, "owner-pw"), 0) << LastLogged();
  // The refusal is shown as the program shows it (a message box).
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  ExpectBoxes(1);
  TVRRC rc = Manager([&](CQNRepositoryMgrDlg& d) {
    Choose(d, 30089, Database(d));
    ASSERT_TRUE(Enabled(d, 30090)) << d.GetDlgItemText(30031);
    Click(d, 30090);
  });
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  EXPECT_NE(rc, 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  const std::string said = box->Calls()[0].text;
  EXPECT_NE(said.find("The login " + owner + " may not create roles."), std::string::npos) << said;
  EXPECT_NE(said.find("the right to create roles (CREATEROLE)"), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing was created."), std::string::npos) << said;
  EXPECT_EQ(rows(made), before) << "no table, function or role of a repository stays";

  // With the right, the same Create makes the repository.
  if (QNIsConnected()) QNShutdown();
  ASSERT_TRUE(run("ALTER ROLE " + owner + " CREATEROLE"));
  ASSERT_EQ(Connect(owner, "owner-pw"), 0) << LastLogged();
  rc = Manager([&](CQNRepositoryMgrDlg& d) {
    Choose(d, 30089, Database(d));
    Click(d, 30090);
  });
  EXPECT_EQ(rc, 0) << LastLogged();
  const std::vector<std::string> group =
      rows("SELECT CAST(RoleName AS VARCHAR(128)) FROM public.qnAccessRole");
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS INTEGER) FROM pg_catalog.pg_roles WHERE rolname IN ('" +
                 group[0] + "', '" + group[0] + "_write', '" + group[0] + "_admin')"),
            std::vector<std::string>{"3"});
  if (QNIsConnected()) QNShutdown();
  run("ALTER DATABASE " + db_.dataSource + " OWNER TO " + db_.user);
  run("REASSIGN OWNED BY " + owner + " TO " + db_.user);
  run("DROP OWNED BY " + owner);
  run("DROP ROLE " + owner);
  admin->Close();
}

// The Update of a current repository, twice: on PostgreSQL its owner's
// Update makes the procedures, queries and grants again each time and says
// so; a SQLite file has nothing to make again and is told that no update
// is necessary. Either way nothing is upgraded and the repository then
// takes a connect.
TEST_P(RepositoryManagerBackendTest, TheUpdateOfACurrentRepositorySaysWhatItDid) {
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  ASSERT_EQ(Manager([&](CQNRepositoryMgrDlg& d) {
              Choose(d, 30089, Database(d));
              Click(d, 30090);
            }),
            0)
      << LastLogged();
  const bool renews = GetParam() == Backend::kPostgreSQL;
  const std::string said =
      renews ? "This Quillon is current for Quillon Build 1207: its tables needed no update. "
               "Its server procedures, its queries and the rights of its users on the server "
               "were made again."
             : "No update is necessary.  This Quillon is current for Quillon Build 1207.";
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = box->Calls().size();
    ExpectBoxes(1);
    std::string label;
    TVRRC result = -1;
    Manager([&](CQNRepositoryMgrDlg& d) {
      label = d.GetDlgItemText(30090);
      Click(d, 30090);
      result = d.m_nResult;
    });
    EXPECT_EQ(label, "&Update");
    EXPECT_EQ(result, 0) << LastLogged();
    ASSERT_EQ(box->Calls().size(), before + 1) << LastLogged();
    EXPECT_EQ(box->Calls().back().text, said);
  }
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  // Used on afterwards: the manager offers the update again.
  Manager([&](CQNRepositoryMgrDlg& d) { EXPECT_EQ(d.GetDlgItemText(30090), "&Update"); });
}

// A client (psql beside the program) with an open read transaction on the
// repository's objects: the owner's Update waits for nobody, it names who
// holds which table and changes nothing; once the client ends its
// transaction the Update runs.
TEST_P(RepositoryManagerBackendTest, TheUpdateNamesAClientHoldingATableAndDoesNotWait) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "PostgreSQL's table locks";
  app_.m_bInstalling = 1;
  QNSetIsInstalling(1);
  ASSERT_EQ(Connect(), 0);
  // The repository, made by the manager.
  ASSERT_EQ(Manager([&](CQNRepositoryMgrDlg& d) {
              Choose(d, 30089, Database(d));
              Click(d, 30090);
            }),
            0)
      << LastLogged();
  std::string program, why;
  std::vector<std::string> args;
  ASSERT_TRUE(pm::dbtest::PsqlCommand(db_, &program, &args, &why)) << why;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  const int pid = pm::test::SpawnWithPipes(program, args, &in, &out);
  ASSERT_GT(pid, 0);
  auto one = [&](const std::string& sql) {
    std::fprintf(in, "%s\n", sql.c_str());
    std::fflush(in);
    char line[512] = {};
    std::string s = std::fgets(line, sizeof line, out) != nullptr ? line : "(psql ended)";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  };
  ASSERT_NE(one("SELECT set_config('search_path', (SELECT string_agg(quote_ident(n.nspname), ',') "
                "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE c.relname = 'qnobject'), false);"),
            "");
  const std::string read = one("BEGIN; SELECT COUNT(*) FROM qnObject;");
  ASSERT_TRUE(!read.empty() && read.find_first_not_of("0123456789") == std::string::npos) << read;
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  const std::size_t before = box->Calls().size();
  // The manager's own "The Quillon update failed." follows.
  ExpectBoxes(2);
  const auto started = std::chrono::steady_clock::now();
  TVRRC result = -1;
  Manager([&](CQNRepositoryMgrDlg& d) {
    Click(d, 30090);
    result = d.m_nResult;
  });
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_LT(waited, std::chrono::seconds(8)) << "the update waited for the client";
  EXPECT_NE(result, 0);
  ASSERT_GT(box->Calls().size(), before) << LastLogged();
  const std::string said = box->Calls()[before].text;
  EXPECT_EQ(said.rfind("The Quillon cannot be updated now: other connections hold its tables", 0),
            0u)
      << said;
  EXPECT_NE(said.find(db_.user + " (psql): "), std::string::npos) << said;
  EXPECT_NE(said.find("qnobject"), std::string::npos) << said;
  // The client ends its transaction: the Update runs.
  EXPECT_EQ(one("COMMIT; SELECT 'ended';"), "ended");
  const std::size_t after = box->Calls().size();
  ExpectBoxes(1);
  Manager([&](CQNRepositoryMgrDlg& d) {
    Click(d, 30090);
    result = d.m_nResult;
  });
  EXPECT_EQ(result, 0) << LastLogged();
  ASSERT_GT(box->Calls().size(), after);
  EXPECT_EQ(box->Calls()[after].text.find("cannot be updated now"), std::string::npos);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  std::fprintf(in, "\\q\n");
  std::fclose(in);
  std::fclose(out);
  pm::test::WaitChild(pid);
}

// What the user sees of a server refusal, by the class of its SQL state,
// through the program's own server message handler on its PostgreSQL
// connection: the program's words, and the server's own text in the event
// log. Refusals the repository's functions word for the user ("Refused:
// ...") keep their words; a state of no known class keeps the server's.
TEST_P(RepositoryManagerBackendTest, AServerRefusalIsToldInTheProgramsWordsByItsState) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "PostgreSQL's SQL states";
  ASSERT_NO_FATAL_FAILURE(ConnectToNewRepository());
  const std::string busy =
      "The Quillon is busy: another user's work holds what this needed, and the server stopped "
      "waiting for it.\n\nWhat you were doing was not done, and nothing of a save under way was "
      "stored. Try again in a moment.";
  const std::string range =
      "The Quillon could not take a value: a number is beyond what the Quillon can hold.\n\nWhat "
      "you were doing was not done, and nothing of a save under way was stored. Tell the Quillon "
      "administrator.";
  const std::string rights =
      "Your login may not do this in the Quillon: its rights on the server do not allow it.\n\n"
      "What you were doing was not done, and nothing of a save under way was stored. Ask the "
      "Quillon administrator to check your profile.";
  const std::string conflict =
      "The Quillon did not store this: it conflicts with what is stored already.\n\nWhat you "
      "were doing was not done, and nothing of a save under way was stored. Try again; if it "
      "fails again, tell the Quillon administrator.";
  struct Case {
    const char* state;
    const char* server;
    std::string shown;  // empty: the server's own text is shown
  };
  const std::vector<Case> cases = {
      {"55P03", "canceling statement due to lock timeout", busy},
      {"40P01", "deadlock detected", busy},
      {"57014", "canceling statement due to statement timeout", busy},
      {"40001", "could not serialize access due to concurrent update", busy},
      {"55006", "could not obtain lock on relation \"qnobject\"", busy},
      {"55006", "Refused: other users are connected; mend the numbering when they are not",
       "The repository refused the request: other users are connected; mend the numbering when "
       "they are not."},
      {"P0001", "Refused: at most 1024 object numbers in one call",
       "The repository refused the request: at most 1024 object numbers in one call."},
      {"22003", "integer out of range", range},
      {"54000", "The repository has no object numbers left", range},
      {"42501", "permission denied for table qnsessionread", rights},
      {"42501", "Refused: your profile does not allow changing this object",
       "The repository refused the request: your profile does not allow changing this object."},
      {"23505", "duplicate key value violates unique constraint \"qnlog_pkey\"", conflict},
      {"42P01", "relation \"qnnothing\" does not exist", ""},
      {"22001", "value too long for type character varying(128)", ""},
  };
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + c.server);
    const std::size_t before = box->Calls().size();
    ExpectBoxes(1);
    const std::string driver =
        std::string("[unixODBC]ERROR: ") + c.server + ";\nError while executing the query";
    ServerMessageHandler(nullptr, driver.c_str(), 7, c.state);
    ASSERT_EQ(box->Calls().size(), before + 1);
    const std::string& text = box->Calls().back().text;
    if (c.shown.empty()) {
      EXPECT_NE(text.find(c.server), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, c.shown);
      EXPECT_EQ(text.find(c.state), std::string::npos) << "no SQL state in the box";
    }
    EXPECT_NE(LastLogged().find(c.server), std::string::npos)
        << "the server's words are in the event log: " << LastLogged();
    EXPECT_NE(LastLogged().find(c.state), std::string::npos) << LastLogged();
  }
  // A warning shows nothing.
  const std::size_t before = box->Calls().size();
  ServerMessageHandler(nullptr, "[unixODBC]some notice", 7, "01000");
  EXPECT_EQ(box->Calls().size(), before);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
}

// A real lock timeout: another connection holds a lock on the repository's
// objects while the user creates a library. The user is told the repository
// is busy (no server text, no SQL state), nothing is made, and once the
// other connection lets go the same create succeeds. A number beyond the
// repository's range is told the same way.
TEST_P(RepositoryManagerBackendTest, ALockedOrExhaustedRepositoryIsToldAndTheProgramGoesOn) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "PostgreSQL's row locks";
  ASSERT_NO_FATAL_FAILURE(ConnectToNewRepository());
  CQNServerProc* program = CQNObject::m_CurrentServer;
  ASSERT_NE(program, nullptr);
  // The program waits a short time for a lock (its own is ten seconds).
  ASSERT_EQ(program->ExecuteCommand("SET lock_timeout = '300ms'", 0, 0), 0);
  program->FlushResults();
  program->Commit();
  std::unique_ptr<CQNServerProc> other = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(other, nullptr);
  const std::string schema = repocore_test::QueryRows("SELECT current_schema()").at(0);
  auto onOther = [&](const std::string& sql, bool commit) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = other.get();
    const bool ok = other->ExecuteCommand(sql.c_str(), 0, 0) == 0;
    other->FlushResults();
    if (commit) other->Commit();
    CQNObject::m_CurrentServer = was;
    return ok;
  };
  auto libraries = [&] {
    return repocore_test::QueryRows(
        "SELECT ObjectName FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId WHERE "
        "c.ClassName = 'Library' AND o.EndVersion IS NULL AND o.ObjectName = 'Orders'");
  };
  struct NoContainer : CObjectTreeContainer {
    void ObjectTreeItemSelected() override {}
  } container;
  auto create = [&] {
    CStdObjectTree tree(nullptr, container, 0);
    tree.Load(app_.GetCurrentRepository());
    BOOL archive = TRUE;
    return tree.CreateObject("Orders", "the description", "Library", archive);
  };
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  const std::string busy = "The Quillon is busy: another user's work holds what this needed";
  {
    SCOPED_TRACE("another connection holds the objects");
    ASSERT_TRUE(onOther("SET search_path TO " + schema, true));
    CQNObject::m_CurrentServer = other.get();
    other->BeginTransaction();
    CQNObject::m_CurrentServer = program;
    ASSERT_TRUE(onOther("LOCK TABLE qnObject IN EXCLUSIVE MODE", false));
    ExpectBoxes(1);
    const std::size_t before = box->Calls().size();
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(box->Calls().size(), before + 1) << "one message";
    ASSERT_GT(box->Calls().size(), before) << "the failure is shown";
    bool toldBusy = false;
    for (std::size_t i = before; i < box->Calls().size(); ++i) {
      const std::string& text = box->Calls()[i].text;
      toldBusy = toldBusy || text.rfind(busy, 0) == 0;
      EXPECT_EQ(text.find("55P03"), std::string::npos) << text;
      EXPECT_EQ(text.find("lock timeout"), std::string::npos) << text;
    }
    EXPECT_TRUE(toldBusy) << box->Calls()[before].text;
    CQNObject::m_CurrentServer = other.get();
    other->Rollback();
    CQNObject::m_CurrentServer = program;
    EXPECT_TRUE(libraries().empty()) << "nothing is made";
  }
  {
    SCOPED_TRACE("the lock is gone: the same create is made");
    const std::size_t before = box->Calls().size();
    EXPECT_NE(create(), 0) << LastLogged();
    EXPECT_EQ(box->Calls().size(), before)
        << (box->Calls().empty() ? "" : box->Calls().back().text);
    EXPECT_EQ(libraries(), std::vector<std::string>{"Orders"});
  }
  {
    SCOPED_TRACE("the numbering is at its end");
    // The numbers come from the repository's sequence: its next is the last.
    ASSERT_TRUE(
        onOther("SELECT setval('" + schema + ".qnobjectidnumber', 2147483646, true)", true));
    CStdObjectTree tree(nullptr, container, 0);
    tree.Load(app_.GetCurrentRepository());
    BOOL archive = TRUE;
    // The last number is given; the one after it is beyond the range.
    const std::size_t last = box->Calls().size();
    EXPECT_EQ(tree.CreateObject("Invoices", "the description", "Library", archive), 2147483647);
    EXPECT_EQ(box->Calls().size(), last);
    ExpectBoxes(1);
    const std::size_t before = box->Calls().size();
    EXPECT_EQ(tree.CreateObject("Payments", "the description", "Library", archive), 0);
    ASSERT_EQ(box->Calls().size(), before + 1) << "one message";
    EXPECT_EQ(box->Calls().back().text.rfind("The Quillon could not take a value", 0), 0u)
        << box->Calls().back().text;
  }
  {
    SCOPED_TRACE("a connect waits out another connection's lock");
    // The program closes its connection first, as it does before it
    // connects again.
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    QNShutdown();
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = other.get();
    other->BeginTransaction();
    CQNObject::m_CurrentServer = was;
    ASSERT_TRUE(onOther("LOCK TABLE " + schema + ".qnSession IN EXCLUSIVE MODE", false));
    ExpectBoxes(1);
    const std::size_t before = box->Calls().size();
    EXPECT_NE(Connect(), 0);
    ASSERT_EQ(box->Calls().size(), before + 1) << "one message";
    const std::string& text = box->Calls().back().text;
    EXPECT_NE(text.find("is busy"), std::string::npos) << text;
    EXPECT_EQ(text.find("55P03"), std::string::npos) << text;
    EXPECT_EQ(text.find("lock timeout"), std::string::npos) << text;
    CQNServerProc* now = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = other.get();
    other->Rollback();
    CQNObject::m_CurrentServer = now;
    EXPECT_EQ(Connect(), 0) << LastLogged();
    EXPECT_NE(app_.GetCurrentRepository(), 0u);
  }
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  other->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryManagerBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repomgr_backend_test
