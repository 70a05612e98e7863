// A library create that fails half-way, on both backends: the new library
// is taken off the server again and nothing else goes with it.
#include <atomic>
#include <chrono>
#include <thread>

#include "repository/repodialogs/std_object_tree.h"
#include "repository/repodialogs/tests/libraries_fixture.h"

namespace libraries_test {
namespace {

struct NoContainer : CObjectTreeContainer {
  void ObjectTreeItemSelected() override {}
};

class CreateFaultsTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_EQ(app_->QNInitInstance(), 1);
    // What was there before: a library with a model, and a top-level object
    // that is no library.
    AddObject(100, libraryClass_, "Kept", 0);
    AddObject(101, modelClass_, "Model", 100);
  }
  void TearDown() override {
    LibrariesTest::TearDown();
    CMessage::ClearEventLog();
  }
  std::vector<std::string> Objects() {
    return Rows(
        "SELECT ObjectName FROM qnObject WHERE EndVersion IS NULL AND ObjectId >= 100 "
        "ORDER BY ObjectName");
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

TEST_P(CreateFaultsTest, ALibraryWhoseOptionFailsGoesAloneAndTheOthersStay) {
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  // Each step after the create fails in turn on the server.
  for (const char* missing : {"qn_Library_Set_Archive", "qn_Property_New"}) {
    ASSERT_TRUE(Sql(std::string("DELETE FROM qnProcedure WHERE Name = '") + missing + "'"));
    for (int i = 0; i < 4; ++i) box->Answer(IDOK);
    BOOL archive = TRUE;
    EXPECT_EQ(tree.CreateObject("Sales", "the description", "Library", archive), 0) << missing;
    EXPECT_EQ(Objects(), (std::vector<std::string>{"Kept", "Model"})) << missing;
    EXPECT_TRUE(
        Rows("SELECT ObjectId FROM qnObjectProperty WHERE StringValue = 'the description'").empty())
        << missing;
  }
}

// Deleting an id that names no object deletes nothing.
TEST_P(CreateFaultsTest, DeletingAnUnknownObjectLeavesTheRepositoryAsItWas) {
  for (LONG object : {0L, 999L}) {
    LONG session = static_cast<LONG>(Session()), contents = 1;
    CQNObject::ServerCall("qn_Object_Delete", nullptr, 3, pm::repocore::kParamInteger,
                          static_cast<void*>(&session), 4, pm::repocore::kParamInteger,
                          static_cast<void*>(&object), 4, pm::repocore::kParamInteger,
                          static_cast<void*>(&contents), 4);
    EXPECT_EQ(Objects(), (std::vector<std::string>{"Kept", "Model"})) << object;
  }
}

// The server stops between the create and the description: once it runs
// again, there is no library without its description and versions option.
TEST_P(CreateFaultsTest, AServerStoppedBetweenCreateAndDescriptionLeavesNoHalfMadeLibrary) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "an embedded file has no server to stop";
  NoContainer container;
  CStdObjectTree tree(nullptr, container, 0);
  tree.Load(repo_->GetHandle());
  // The description's first statement tells the test it runs and waits for
  // the server to go.
  const std::filesystem::path flag =
      std::filesystem::path("/tmp") / ("repodialogs-halt-" + std::to_string(::getpid()));
  std::filesystem::remove(flag);
  ASSERT_TRUE(
      Sql("CREATE FUNCTION halt_here() RETURNS trigger AS $$ BEGIN "
          "EXECUTE 'COPY (SELECT 1) TO ''" +
          flag.string() +
          "'''; "
          "PERFORM pg_sleep(20); RETURN NULL; END $$ LANGUAGE plpgsql"));
  ASSERT_TRUE(
      Sql("CREATE TRIGGER halt_here AFTER DELETE ON qnObjectProperty "
          "FOR EACH STATEMENT EXECUTE FUNCTION halt_here()"));
  std::atomic<bool> halted{false};
  std::thread stopper([&] {
    for (int i = 0; i < 300 && !std::filesystem::exists(flag); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    halted = std::filesystem::exists(flag) && pm::dbtest::HaltCluster();
  });
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  BOOL archive = TRUE;
  const LONG made = tree.CreateObject("Sales", "the description", "Library", archive);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  stopper.join();
  std::filesystem::remove(flag);
  ASSERT_TRUE(halted) << "the server was not stopped";
  EXPECT_EQ(made, 0) << "the failure is reported";
  EXPECT_FALSE(CMessage::m_EventLog.empty()) << "and logged";
  ASSERT_TRUE(pm::dbtest::ResumeCluster());
  std::unique_ptr<CQNServerProc> look = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->OpenDatabase("Rep"), 0);
  CQNServerProc* own = CQNObject::m_CurrentServer;
  CQNObject::m_CurrentServer = look.get();
  EXPECT_EQ(Objects(), (std::vector<std::string>{"Kept", "Model"}));
  CQNObject::m_CurrentServer = own;
  look->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, CreateFaultsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
