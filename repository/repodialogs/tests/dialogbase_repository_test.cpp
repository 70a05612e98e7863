// A dialog's report run on a real repository of each backend: code 2 runs
// the handler's catalogue query on the application's current repository
// and hands the result table through the second message word; a query the
// catalogue lacks answers 0 and leaves the word alone.
#include <string>

#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/tests/repomap_support.h"

namespace repomap_test {
namespace {

class QueryHandler : public CQNReportHandler {
 public:
  explicit QueryHandler(std::string query) : CQNReportHandler("Test Reports"), query_(query) {}
  CWnd* GetReportCaller() override { return nullptr; }
  void GetFolderPathString(std::string& path) override { path = "1^Test Reports^2^"; }
  void GetReportString(std::string& name) override { name = "Users"; }
  void GetDefString(std::string& definition) override { definition = "The users"; }
  void GetQueryString(std::string& query) override { query = query_; }

 private:
  std::string query_;
};

class DialogReportRepositoryTest : public RepoMapFixture,
                                   public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoMapFixture::SetUp();
    Start(GetParam());
  }
  void TearDown() override {
    app_->UseRepository(0);
    RepoMapFixture::TearDown();
  }
  KWBRRC RunReport(CQNReportHandler& handler, HRTM* result) {
    return QNDialogReportCallback(0, reinterpret_cast<LONG_PTR>(&handler), 2,
                                  reinterpret_cast<LONG_PTR>("1^Test Reports^2^Users"),
                                  reinterpret_cast<LONG_PTR>(result), 0);
  }
};

TEST_P(DialogReportRepositoryTest, ReportQueryRunsOnTheCurrentRepository) {
  ASSERT_TRUE(
      Run("INSERT INTO qnUser (UserId, ObjectName, IsDBO, IsAdministrator, IsNavigator) "
          "VALUES (7, 'O''Brien', 0, 0, 0)"));
  app_->UseRepository(Repo());
  QueryHandler users("Repository Get Users");
  HRTM table = 0;
  EXPECT_EQ(RunReport(users, &table), 0);
  ASSERT_NE(table, 0u) << "the result through the second word";
  const int name = rtm_col_index(table, "ObjectName");
  ASSERT_GE(name, 0);
  bool found = false;
  for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r))
    found = found || std::string(rtm_row_val(name, r).AsText()) == "O'Brien";
  EXPECT_TRUE(found);
  rtm_delete(table);

  // The library manager's own query is not in this catalogue: nothing comes back.
  QueryHandler missing("Plugin Library Manager Report");
  HRTM untouched = 0xBEEF;
  EXPECT_EQ(RunReport(missing, &untouched), 0);
  EXPECT_EQ(untouched, 0xBEEFu);
}

INSTANTIATE_TEST_SUITE_P(Backends, DialogReportRepositoryTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repomap_test
