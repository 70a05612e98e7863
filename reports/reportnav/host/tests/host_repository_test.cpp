// reportbrowser's repository side on a seeded SQLite file and on the
// binary's PostgreSQL cluster: the named queries, their runs with the
// values the browser's call-back gives, and values that would change the
// statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/frame/queryframe/core/query_callback.h"
#include "reports/reportnav/host/host_repository.h"
#include "reports/reportnav/host/tests/seed.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using namespace pm::reportnav;

// Message handler for the seeding connection: drops every message and returns 0.
int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// What Answer gives for each parameter, and how many times it was asked for one.
std::string g_answer;
int g_asked = 0;
// Plays the browser's parameter call-back. A call without a name gets 1 and is not counted. A
// value must fit with its terminator, otherwise the answer is 0, which means no value: a size of 4
// takes "ACM" but not "ACME".
int Answer(void*, const char* name, void* buffer, int size) {
  if (name == nullptr) return 1;
  ++g_asked;
  if (g_answer.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, g_answer.c_str(), g_answer.size() + 1);
  return 1;
}
// The user who cancels: accepts the call without a name but gives no value for any parameter.
int Refuse(void*, const char* name, void*, int) { return name == nullptr ? 1 : 0; }

// Covers the rules of SubstituteParameters without a database: quoted values are escaped, unquoted
// ones must be numbers, and a refused value leaves the statement empty with a reason.
TEST(SubstitutionTest, ValuesStayValues) {
  struct Case {
    const char* text;
    const char* value;
    bool ok;
    const char* sql;
  };
  // Inside quotes, x' or '1'='1 has its four apostrophes doubled and stays one literal. Without
  // quotes, "1, -2,3" passes as a list of numbers, while "1 or 1=1", "5--" and the empty value are
  // refused. In the last two cases a % before an apostrophe or a digit starts no keyword: were %1
  // replaced by the empty answer, the result would be a LIKE ''.
  const Case cases[] = {
      {"a = '%X'", "ACME", true, "a = 'ACME'"},
      {"a = '%X'", "x' or '1'='1", true, "a = 'x'' or ''1''=''1'"},
      {"a = %X", "12", true, "a = 12"},
      {"a IN (%X)", "1, -2,3", true, "a IN (1, -2,3)"},
      {"a = %X", "1 or 1=1", false, ""},
      {"a = %X", "5--", false, ""},
      {"a = %X", "", false, ""},
      {"a LIKE 'A%' AND b = %X", "7", true, "a LIKE 'A%' AND b = 7"},
      {"a LIKE '%1'", "", true, "a LIKE '%1'"},
  };
  for (const Case& c : cases) {
    g_answer = c.value;
    std::string sql, why;
    EXPECT_EQ(host::SubstituteParameters(c.text, host::kHostSession, &Answer, sql, &why), c.ok)
        << c.text << " / " << c.value;
    EXPECT_EQ(sql, c.sql) << c.text << " / " << c.value;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
  std::string sql, why;
  EXPECT_FALSE(host::SubstituteParameters("a = '%X'", host::kHostSession, &Refuse, sql, &why));
  EXPECT_TRUE(why.empty());  // a cancel says nothing
}

// Each test runs once per backend on a fresh, seeded database, with the host's calls installed as
// the browser's repository calls.
class HostRepositoryTest : public ::testing::TestWithParam<pm::dbtest::Backend> {
 protected:
  void SetUp() override {
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot be set up on this machine skips the test instead of failing it.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    const bool sqlite = GetParam() == pm::dbtest::Backend::kSQLite;
    {
      // The seeding connection has a scope of its own and is closed before the host connects to
      // the same database. The kinds 201 and 200 select the SQLite and the PostgreSQL driver.
      CQNServerProc seed(TypeOfKind(sqlite ? 201 : 200));
      ASSERT_EQ(seed.Init(&Quiet, &Quiet), kTvrOk);
      ASSERT_EQ(seed.Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
                kTvrOk);
      ASSERT_TRUE(host::SeedRepository(&seed, &why)) << why;
      seed.Close();
    }
    host::Connection c;
    c.backend = sqlite ? host::Backend::kSQLite : host::Backend::kPostgreSQL;
    c.dataSource = db_.dataSource;
    c.user = db_.user;
    c.password = db_.password;
    c.name = "Sample";
    c.queryFolder = PM_QUERY_FOLDER;
    // Kept so that a test can disconnect and connect again with the same values.
    connection_ = c;
    ASSERT_TRUE(host::Connect(c, &why)) << why;
    host::InstallHostRepository();
    g_asked = 0;
  }
  // Runs after a skipped or failed SetUp too, so Disconnect is also reached without a connection.
  // The empty call set keeps this host's functions from leaking into later tests.
  void TearDown() override {
    host::Disconnect();
    SetFlatRepositoryCalls({});
  }
  // Reads one column as texts in row order; a table handle of 0 gives an empty list, so a
  // comparison fails without touching the table.
  static std::vector<std::string> Column(HRTM table, const char* name) {
    std::vector<std::string> out;
    const int c = CellColumn(table, name);
    for (DWORD i = 0; table != 0 && i < rtm_get_nrows(table); ++i)
      out.push_back(CellText(table, rtm_nth_row(table, i), c));
    return out;
  }
  pm::dbtest::FreshDatabase db_;
  host::Connection connection_;
};

// Runs the seeded queries through the installed calls: one with a quoted parameter, one with a
// number parameter, then a query from the query file and runs that give no table.
TEST_P(HostRepositoryTest, NamedQueriesListAndRunWithTheirValues) {
  const FlatRepositoryCalls& repo = Repository();
  EXPECT_EQ(repo.objectName(host::kHostSession), "Sample");
  const HRTM list = repo.queryList(host::kHostSession);
  ASSERT_NE(list, 0u);
  EXPECT_EQ(Column(list, "Name"), (std::vector<std::string>{"By Customer", "Open Orders"}));
  EXPECT_EQ(Column(list, "Author"), (std::vector<std::string>{"Reports", "Library Reports"}));

  g_answer = "ACME";
  HRTM t = repo.queryExecute(host::kHostSession, "By Customer", nullptr, &Answer, 100);
  // The next serial less one is the newest message, shown as the reason when the query gives no
  // table.
  ASSERT_NE(t, 0u) << host::MessageText(host::NextMessageSerial() - 1);
  EXPECT_EQ(Column(t, "Order"), (std::vector<std::string>{"1", "2", "5"}));
  // The query's single parameter is asked for once per run, and SetUp has reset the counter.
  EXPECT_EQ(g_asked, 1);
  rtm_delete(t);
  // The classic injection is one odd customer name on both backends.
  g_answer = "x' or '1'='1";
  t = repo.queryExecute(host::kHostSession, "By Customer", nullptr, &Answer, 100);
  // The odd name matches no customer, so no table and an empty table are both right; any row would
  // mean the value had changed the condition.
  EXPECT_TRUE(t == 0 || rtm_get_nrows(t) == 0);
  if (t != 0) rtm_delete(t);

  g_answer = "110";
  t = repo.queryExecute(host::kHostSession, "Open Orders", nullptr, &Answer, 100);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(Column(t, "Customer"), (std::vector<std::string>{"Globex", "ACME"}));
  rtm_delete(t);
  // A number parameter that is no number runs nothing and says why.
  const LONG before = host::NextMessageSerial();
  // The same query ran with 110 above; the words after the number make the substitution refuse it,
  // so the result is 0 and the message serial moves on.
  g_answer = "110 OR 1=1";
  EXPECT_EQ(repo.queryExecute(host::kHostSession, "Open Orders", nullptr, &Answer, 100), 0u);
  EXPECT_GT(host::NextMessageSerial(), before);
  // The repository's own queries come from its query file.
  t = repo.queryExecute(host::kHostSession, "Repository Get Libraries", nullptr, &Answer, 100);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(Column(t, "Name"), (std::vector<std::string>{"Acme Library", "Globex Library"}));
  rtm_delete(t);
  EXPECT_EQ(repo.queryExecute(host::kHostSession, "No Such Query", nullptr, &Answer, 100), 0u);
  // A run without rows gives no table.
  EXPECT_EQ(repo.queryExecuteText(host::kHostSession, "None",
                                  "SELECT OrderId FROM Orders WHERE OrderId < 0", &Answer),
            0u);
}

// Uses the browser's real call-back in place of Answer, to show that a value the user typed once
// is used again by the next run.
TEST_P(HostRepositoryTest, TheBrowsersCallBackAnswersFromItsTables) {
  queryframe::CallbackFrame& frame = queryframe::CallbackState();
  // The call-back's state is shared by the process, so it is saved here, replaced by a fresh frame
  // marked as existing, and put back at the end.
  const queryframe::CallbackFrame saved = frame;
  frame = queryframe::CallbackFrame();
  frame.exists = true;
  int prompts = 0;
  // Stands in for the prompt window: counts each question and answers ACME without showing
  // anything.
  struct CountedPrompt final : queryframe::NoQueryCallbackWindows {
    explicit CountedPrompt(int& count) : asked(count) {}
    bool prompt(const std::string&, std::string& value) override {
      ++asked;
      value = "ACME";
      return true;
    }
    int& asked;
  } prompt(prompts);
  // The frame's windows come back however the test ends.
  struct Restore {
    // Declared after the prompt and so destroyed before it: the previous host is back before the
    // object it replaced goes away.
    queryframe::QueryCallbackHost* saved;
    ~Restore() { queryframe::SetQueryCallbackHost(saved); }
  } restore{queryframe::SetQueryCallbackHost(&prompt)};
  const FlatRepositoryCalls& repo = Repository();
  for (int run = 0; run < 2; ++run) {
    const HRTM t = repo.queryExecute(host::kHostSession, "By Customer", nullptr,
                                     &queryframe::QueryParameterCallback, 100);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(rtm_get_nrows(t), 3u);
    rtm_delete(t);
  }
  // Two runs with three rows each but one question: the second run got ACME from the value kept by
  // the first.
  EXPECT_EQ(prompts, 1);
  queryframe::DeleteBrowserParameterTable();
  frame = saved;
}

// Two browsers on one repository, each a process with its own connection
// (this program again, running one of the two savers below), store queries
// at the same moment: every query of either remains, one name saved by
// both is there once at every moment, and a browser started afterwards
// lists them all.
constexpr int kSaves = 40;
// Environment variable that carries the shared folder to the savers; a saver that does not find it
// skips itself.
constexpr const char* kSaverFolder = "PM_TWO_BROWSERS_FOLDER";

TEST_P(HostRepositoryTest, QueriesSavedByTwoProcessesAtOnceAllRemain) {
  if (GetParam() != pm::dbtest::Backend::kPostgreSQL)
    GTEST_SKIP() << "one writer at a time on a SQLite file";
  namespace fs = std::filesystem;
  // Emptied first, since a ready, go or failures file left by an earlier run would release the
  // savers too early or report old failures.
  const fs::path folder = fs::path(pm::test::TempDir()) / "two-browsers";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Three lines in the order RunSaver reads them. The temporary stream closes at the end of the
  // statement, so the file is complete before a saver starts.
  std::ofstream(folder / "connection") << db_.dataSource << "\n"
                                       << db_.user << "\n"
                                       << db_.password << "\n";
  // Set before the savers are spawned, because they find the folder through the environment they
  // inherit.
  setenv(kSaverFolder, folder.c_str(), 1);
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  // 99 is neither success nor a value a saver is expected to return, so a spawn that never writes
  // its code fails the checks below.
  DWORD codes[2] = {99, 99};
  std::vector<std::thread> savers;
  for (int i = 0; i < 2; ++i) {
    const std::string filter =
        std::string("--gtest_filter=TwoBrowsers.DISABLED_Saver") + (i == 0 ? "A" : "B");
    // The index and the filter are captured by value, as both are gone or changed by the time the
    // thread uses them; the codes outlive the threads, which are joined below.
    savers.emplace_back([&, i, filter] {
      pm::platform::SpawnProgram(self, {filter, "--gtest_also_run_disabled_tests"}, true,
                                 &codes[i]);
    });
  }
  // Both savers connected: they start together.
  for (int wait = 0;
       wait < 600 && !(fs::exists(folder / "ready-A") && fs::exists(folder / "ready-B")); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Written even when the wait of up to 60 seconds ran out, and the codes are read only after both
  // threads have been joined.
  std::ofstream(folder / "go").flush();
  for (std::thread& t : savers) t.join();
  unsetenv(kSaverFolder);
  EXPECT_EQ(codes[0], 0u);
  EXPECT_EQ(codes[1], 0u);
  // Turns each line the savers wrote into a failure of this test; without the file there is
  // nothing to read.
  std::ifstream failures(folder / "failures");
  for (std::string line; std::getline(failures, line);) ADD_FAILURE() << line;
  // A browser started afterwards lists every query once.
  host::Disconnect();
  std::string why;
  ASSERT_TRUE(host::Connect(connection_, &why)) << why;
  host::InstallHostRepository();
  const std::vector<std::string> names = Column(Repository().queryList(host::kHostSession), "Name");
  for (const char* who : {"A", "B"})
    for (int i = 0; i < kSaves; ++i) {
      const std::string name = std::string(who) + std::to_string(i);
      EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Both")), 1);
  // The two seeded queries, 40 from each saver and the shared one: 2 + 80 + 1 = 83. Together with
  // the counts above, this rules out extra or doubled names.
  EXPECT_EQ(names.size(), 2u + 2 * kSaves + 1);
}

// One saver: run by the test above as a process of its own.
void RunSaver(const char* who) {
  namespace fs = std::filesystem;
  const char* place = std::getenv(kSaverFolder);
  if (place == nullptr) GTEST_SKIP() << "started by QueriesSavedByTwoProcessesAtOnceAllRemain";
  const fs::path folder = place;
  host::Connection c;
  c.backend = host::Backend::kPostgreSQL;
  std::ifstream in(folder / "connection");
  std::getline(in, c.dataSource);
  std::getline(in, c.user);
  std::getline(in, c.password);
  c.name = "Sample";
  std::string why;
  ASSERT_TRUE(host::Connect(c, &why)) << why;
  host::InstallHostRepository();
  // Announced only once connected, so connection time does not eat into the overlap of the two
  // savers.
  std::ofstream(folder / (std::string("ready-") + who)).flush();
  for (int wait = 0; wait < 600 && !fs::exists(folder / "go"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const FlatRepositoryCalls& repo = Repository();
  // Failures are collected instead of asserted, so the loop runs to its end and the test that
  // started this process can report them all.
  std::vector<std::string> failed;
  for (int i = 0; i < kSaves; ++i) {
    const std::string name = std::string(who) + std::to_string(i);
    // The number makes each stored text differ, so "Both" is overwritten with new content in every
    // round.
    const std::string sql = "SELECT " + std::to_string(i) + " AS \"N\"";
    if (repo.queryListUpdate(host::kHostSession, 0, name.c_str(), sql.c_str(), "", who) == 0)
      failed.push_back(name + " not stored");
    if (repo.queryListUpdate(host::kHostSession, 0, "Both", sql.c_str(), who, who) == 0)
      failed.push_back(std::string("Both not stored by ") + who);
    // Whatever the other one is doing, "Both" is there once.
    const HRTM count = repo.queryExecuteText(
        host::kHostSession, "Count",
        "SELECT CAST(COUNT(*) AS INTEGER) AS \"N\" FROM qnQuery WHERE Name = 'Both'", &Answer);
    // No table, or a row count other than one, reads as "no answer" and is reported like a wrong
    // count.
    const std::string seen = count != 0 && rtm_get_nrows(count) == 1
                                 ? CellText(count, rtm_nth_row(count, 0), 0)
                                 : std::string("no answer");
    if (seen != "1") failed.push_back(std::string(who) + " saw " + seen + " rows named Both");
    if (count != 0) rtm_delete(count);
  }
  host::Disconnect();
  // Opened for appending, since both savers write to the same file.
  std::ofstream out(folder / "failures", std::ios::app);
  for (const std::string& line : failed) out << line << "\n";
  // Makes this process end with a non-zero code, which the starting test checks besides the file.
  EXPECT_TRUE(failed.empty());
}
// The DISABLED_ prefix keeps the savers out of an ordinary run; the starting test names them in
// its filter, so a renamed saver must be renamed there too.
TEST(TwoBrowsers, DISABLED_SaverA) { RunSaver("A"); }
TEST(TwoBrowsers, DISABLED_SaverB) { RunSaver("B"); }

INSTANTIATE_TEST_SUITE_P(Backends, HostRepositoryTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) {
                           // Puts the backend's name into the test name in place of an index.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
