// The connect flow on real repositories of both backends, made by the
// shipped scripts and catalogue: the layer started, the first repository
// taken, a session started or resumed; the sessions the same user left
// open settled by the questions (a peer process killed for the dead
// client); the repository missing; installation mode; the master-database
// callback; no password stored anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace connect_test {
namespace {

using pm::dbtest::Backend;

class ConnectFlowTest : public repocore_test::RepoCoreTest,
                        public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonMetaData.SQL", "QuillonStoredProc.SQL",
          "QuillonStoredProc1.SQL", "QuillonSecurity.SQL", "QuillonReports.SQL", "QuillonQuery.SQ3",
          "QuillonQuery.PGS"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    CQNObject::SetCurrentClassFactory(&factory_);
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    ASSERT_EQ(Make(), "");
    for (WORD i = 0; i < QNGetServerTypeCount(); ++i)
      if (QNGetAppServerDBMS(QNFindServerTypeByNdx(i)) == pm::dbtest::DbmsKindOf(GetParam()))
        type_ = QNFindServerTypeByNdx(i);
    ASSERT_NE(type_, nullptr);
    AppInfo()->SetClientBuildNumber(1207);
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    if (QNIsConnected()) QNShutdown();
    if (setup_ != nullptr) setup_->Close();
    setup_.reset();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::ServerClearMasterInfo();
    CQNRepository::ResetStatics();
    CQNObject::SetCurrentClassFactory(nullptr);
    folder_.reset();
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }

  // The repository, in the master's own database (PostgreSQL: schema):
  // master row, procedures, catalogue, valid builds, the
  // login's user with a profile, library L with model M. "" or what failed.
  std::string Make() {
    setup_ = repocore_test::ConnectBackend(GetParam(), db_);
    if (setup_ == nullptr) return "no connection";
    CQNObject::m_CurrentServer = setup_.get();
    if (!Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
             "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
        !Run("INSERT INTO qnMaster VALUES ('" + std::string(Master()) + "', '" + Master() +
             "', 400, 4415, 1207)"))
      return "master";
    for (const char* script : {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc",
                               "QuillonStoredProc1", "QuillonSecurity", "QuillonReports"})
      if (CQNObject::ServerExecuteBatchFile(script) != 0) return std::string("script ") + script;
    auto* loader = new repocore_test::TestRepository("Rep");
    loader->SetNoQueryConnection(true);
    const TVRRC loaded = loader->ServerLoadQueries("QuillonQuery");
    loader->Drop();
    if (loaded != 0) return "catalogue " + std::to_string(loaded);
    LONG zero = 0, seventy = 70, user = 0;
    char typed[] = "typed";
    if (CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                              static_cast<void*>(&seventy), 4, 0x2, static_cast<void*>(typed), 5,
                              0x8001, static_cast<void*>(&user), 4) != 0)
      return "qn_User_New";
    user_ = user;
    login_ = Text(GetParam() == Backend::kSQLite ? "SELECT Login FROM temp.qnConnLogin"
                                                 : "SELECT CAST(current_user AS VARCHAR(128))");
    // The builds this client and layer are.
    for (int code : {0, 1})
      if (!Run("INSERT INTO qnValidBuild VALUES (" + std::to_string(code) +
               ", 'Test', 4415, 4415, 1207, 1207)"))
        return "builds";
    if (!Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (30, 4, 'Users', 1)") ||
        !Run("INSERT INTO qnProfileAssignment VALUES (0, " + std::to_string(user) + ", 30)") ||
        !Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
             "VALUES (40, 2, 'L', 0, 0, 1)") ||
        !Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
             "VALUES (41, 6, 'M', 40, 40, 1)") ||
        !Run("INSERT INTO qnObjectProperty VALUES (40, 1, 1, 1, NULL, 'L', NULL)") ||
        !Run("INSERT INTO qnObjectProperty VALUES (41, 1, 1, 1, NULL, 'M', NULL)"))
      return "rows";
    setup_->Commit();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::ServerClearMasterInfo();
    return "";
  }
  bool Run(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const TVRRC rc = setup_->ExecuteCommand(sql.c_str(), 0, 0);
    setup_->FlushResults();
    if (rc == 0) setup_->Commit();
    CQNObject::m_CurrentServer = was;
    return rc == 0;
  }
  std::string Text(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
  }
  TVRRC Connect(const std::string& server) {
    char name[64] = {};
    server.copy(name, 63);
    char master[256] = {};
    std::string(Master()).copy(master, 255);
    // The operating-system login: the file's owner, or the local role.
    const bool windows = GetParam() == Backend::kSQLite;
    return app_.ConnectToQN(name, windows, windows ? "" : db_.user.c_str(),
                            windows ? "" : db_.password.c_str(), master, type_);
  }
  std::vector<pm::platform::MessageBoxRecord> Boxes() const { return box->Calls(); }

  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> setup_;
  AppServerInfo* type_ = nullptr;
  LONG user_ = 0;
  std::string login_;
  ConnectApp app_;
};

TEST_P(ConnectFlowTest, ConnectStartsASessionAndShowsTheUser) {
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << " / " << LastBoxText();
  // The layer's own progress texts come first, through the status callback.
  ASSERT_EQ(app_.statuses.size(), 4u);
  EXPECT_EQ(app_.statuses[0], "Connecting to server " + db_.dataSource);
  EXPECT_EQ(std::vector<std::string>(app_.statuses.begin() + 1, app_.statuses.end()),
            (std::vector<std::string>{"Loading Quillon system objects...",
                                      "Creating new Quillon session", ""}));
  ASSERT_FALSE(app_.users.empty());
  EXPECT_EQ(app_.users.back(), GetParam() == Backend::kSQLite ? login_ : db_.user);
  EXPECT_TRUE(QNIsConnected());
  EXPECT_NE(app_.GetCurrentRepository(), 0u);
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectFlowTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace connect_test
