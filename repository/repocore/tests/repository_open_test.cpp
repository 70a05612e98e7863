// A repository opened and closed on a real connection: the master row, the
// session, the status, the user held under a shared lock, the user's object
// and the permissions. The stored procedures answer through a recording
// gate; the named queries run on the backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

class OpenTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNRepository::m_nUserClass = 3;
    ASSERT_TRUE(
        Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName "
            "VARCHAR(128), Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
    ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    repo_->UseQuery("Repository Get Users",
                    "SELECT 'ann' AS \"ObjectName\", 7 AS \"UserId\", 70 AS \"ServerUserId\", "
                    "'ann' AS \"ServerName\"");
    repo_->UseQuery("Object Has Permissions", "SELECT 0 AS \"Count\"");
    repo_->UseQuery("Repository Get Default Permissions", "SELECT 1 AS \"ActionId\" WHERE 1 = 0");
    pm::repocore::ServerOperationCalls ops;
    ops.call = [this](const char* procedure, int*,
                      std::vector<pm::repocore::ServerCallParam>& p) -> TVRRC {
      const std::string name = procedure;
      calls.push_back(name);
      auto put16 = [&p](std::size_t i, std::int16_t v) {
        if (i < p.size()) std::memcpy(p[i].address, &v, 2);
      };
      auto put32 = [&p](std::size_t i, std::int32_t v) {
        if (i < p.size()) std::memcpy(p[i].address, &v, 4);
      };
      if (name == "qn_Repository_Open") put32(1, 31);
      if (name == "qn_Session_GetStatus") put16(1, 1);
      if (name == "qn_Repository_Status") {
        put32(0, 7);
        put32(1, 70);
        std::strcpy(static_cast<char*>(p[2].address), "ann");
        std::strcpy(static_cast<char*>(p[3].address), "ann");
      }
      if (name == "qn_Object_Lock") {
        put16(4, lockGranted ? 1 : 0);
        put32(5, 900);
        std::int32_t object = 0;
        std::memcpy(&object, p[1].address, 4);
        put32(6, object);
      }
      if (name == "qn_Object_Unlock") put16(1, 1);
      return 0;
    };
    pm::repocore::SetServerOperationCalls(ops);
  }
  void TearDown() override {
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
  std::vector<std::string> calls;
  bool lockGranted = true;
};

TEST_P(OpenTest, OpenRegistersTheSessionAndOpensTheUserUnderASharedLock) {
  ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  EXPECT_EQ(repo_->GetSessionId(), 31u);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), repo_);
  ASSERT_NE(repo_->GetLoggedInUser(), nullptr);
  EXPECT_STREQ(repo_->GetLoggedInUser()->GetName(), "ann");
  EXPECT_EQ(repo_->GetLoggedInUser()->GetId(), 7u);
  EXPECT_NE(repo_->GetStateFlags() & 0x10, 0) << "the user is open";
  EXPECT_NE(repo_->GetPermissions(), 0u) << "the permissions are loaded";
  // The session first, the user's lock only while the user is read.
  auto at = [this](const char* name) {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == name) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("qn_Repository_Open"), 0);
  EXPECT_LT(at("qn_Repository_Open"), at("qn_Repository_Status"));
  EXPECT_LT(at("qn_Repository_Status"), at("qn_Object_Lock"));
  EXPECT_LT(at("qn_Object_Lock"), at("qn_User_GetType"));
  EXPECT_LT(at("qn_User_GetType"), at("qn_Object_Unlock"));

  calls.clear();
  EXPECT_EQ(repo_->Close(0), 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "qn_Repository_Close");
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  EXPECT_EQ(repo_->GetLoggedInUser(), nullptr);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr);
  EXPECT_EQ(repo_->GetQueryList(), 0u) << "the tables are freed";
}

TEST_P(OpenTest, AUserRecordLockedElsewhereRefusesTheOpenWith17) {
  lockGranted = false;
  // Session 44 of bob holds an exclusive lock on ann's record.
  repo_->UseQuery("Object Get All Locks",
                  "SELECT 7 AS \"Locked Object Id\", 44 AS \"Session Id\", 900 AS \"Lock "
                  "Group\", 'X' AS \"Lock Type\", 'C' AS \"Isolation Level\"");
  repo_->UseQuery("Retrieve Session Information",
                  "SELECT 44 AS \"Id\", 'bob' AS \"UserName\" WHERE %SessionId = 44");
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 17);
  EXPECT_NE(LastBoxText().find("being modified by another user"), std::string::npos);
  EXPECT_NE(LastBoxText().find("bob"), std::string::npos) << "the holder is named";
  EXPECT_EQ(repo_->GetLoggedInUser(), nullptr);
  for (const std::string& c : calls) EXPECT_NE(c, "qn_User_GetType") << "no user was read";
}

TEST_P(OpenTest, AServerWithoutAMasterRowOpensNothing) {
  ASSERT_TRUE(Run("DELETE FROM qnMaster"));
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 8);
  for (const std::string& c : calls) EXPECT_NE(c, "qn_Repository_Open");
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
