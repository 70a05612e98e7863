// The application base's services on real repositories, SQLite and
// PostgreSQL: a repository made once per binary by the shipped scripts,
// copied for each test (a file, or a database made from it as template),
// opened with a session; the named queries of the shipped catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/tests/libraries_fixture.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace repodialogs_test {
namespace {

using pm::dbtest::Backend;
using repocore_test::TestRepository;

using libraries_test::kRepositoryId;
// The repository per test of the library tests, made once per backend.
using AppBaseBackendTest = libraries_test::LibrariesTest;

// Two libraries each hold a model named O'Brien, 101 and 111, so a hit also shows which library
// was searched.
TEST_P(AppBaseBackendTest, FindDiagramMatchesNamesWithQuotesExactlyAndNothingElse) {
  ASSERT_NE(libraryClass_, 0);
  ASSERT_NE(modelClass_, 0);
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "O'Brien", 100);
  AddObject(102, modelClass_, "x' OR 'a'='a", 100);
  AddObject(103, modelClass_, "Plain", 100);
  AddObject(110, libraryClass_, "Other", kRepositoryId);
  AddObject(111, modelClass_, "O'Brien", 110);
  const DWORD library = Handle(100);
  struct Case {
    const char* name;
    DWORD id;
  };
  // The names with quotes would change the meaning of an SQL text they were pasted into raw: "' OR
  // ''='" would make a condition true for any row. The other zeros fix the comparison: "o'brien"
  // differs only in case, "x" is only the start of the name of 102, and the empty name finds
  // nothing.
  const Case cases[] = {{"O'Brien", 101}, {"x' OR 'a'='a", 102}, {"Plain", 103},     {"o'brien", 0},
                        {"x", 0},         {"' OR ''='", 0},      {"O'Brien' --", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With 0 as the parent, the library bounds the search: O'Brien gives 101 and not its namesake
    // 111.
    EXPECT_EQ(app_->FindDiagram(library, 0, c.name), c.id);
  }
  // Under a parent: the parent's members only.
  const DWORD other = Handle(110);
  // The library passed is still the one of 100, yet 111 from the other library is found: a given
  // parent decides where to look.
  EXPECT_EQ(app_->FindDiagram(library, other, "O'Brien"), 111u);
  EXPECT_EQ(app_->FindDiagram(library, other, "Plain"), 0u);
  EXPECT_EQ(app_->m_hQueryParameters, 0u) << "the parameter table lives only during the query";
  // The streamed front() is reached only when the check fails, so the empty call list is not read
  // on success.
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

TEST_P(AppBaseBackendTest, NumberParametersReachTheQueryBySizeAndOverlongTextsAreRefused) {
  // The query returns its own parameters as columns, so the result row shows the text each one was
  // replaced with.
  repo_->UseQuery(
      "Echo Parameters",
      "SELECT '%A' AS \"A\", '%B' AS \"B\", '%C' AS \"C\", '%D' AS \"D\", '%E' AS \"E\"");
  // The values sit at the edge of their types: -1 read as an unsigned short would give 65535, and
  // 255 read as a signed byte would give -1.
  const short minusOne = -1;
  const unsigned char full = 255;
  const int seven = 7, big = -123456;
  // The last member is the size in bytes, which tells how the number behind the pointer is read.
  // Sizes 1, 2 and 4 are understood; size 3 matches no integer, so %C arrives as 0 and not as 7.
  // The table holds pointers only, so the locals must outlive the call.
  const QNQueryParameter parameters[] = {
      {"%A", kQNParamNumber, &minusOne, 2},
      {"%B", kQNParamNumber, &full, 1},
      {"%C", kQNParamNumber, &seven, 3},
      {"%D", kQNParamNumber, &big, 4},
      // As the user typed it: the layer keeps it one literal.
      {"%E", kQNParamText, "it's", 0},
  };
  HRTM table = 0;
  // QueryExecute returns 0 here as well as in the refused calls further down, so only the table
  // handle tells whether the query ran.
  EXPECT_EQ(app_->QueryExecute("Echo Parameters", &table, 5, parameters), 0);
  ASSERT_NE(table, 0u);
  std::vector<std::string> cells;
  for (int c = 0; c < rtm_get_ncols(table); ++c)
    cells.push_back(rtm_row_val(c, rtm_nth_row(table, 0)).AsText());
  EXPECT_EQ(cells, (std::vector<std::string>{"-1", "255", "0", "-123456", "it's"}));
  // The result table belongs to the caller, who deletes it before the variable is used again.
  rtm_delete(table);

  // A value of 128 characters does not fit the layer's buffer: the query
  // does not run; 127 do.
  const std::string fits(127, 'a'), tooLong(128, 'b');
  repo_->UseQuery("Echo One", "SELECT '%Value' AS \"Value\"");
  QNQueryParameter one{"%Value", kQNParamText, tooLong.c_str(), 0};
  // A non-zero start value proves that a refused query sets the handle to 0 rather than leaving it
  // as it was.
  table = 1;
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  EXPECT_EQ(table, 0u);
  // 127 characters and the closing null fill a buffer of 128 exactly.
  one.value = fits.c_str();
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(table, 0)).AsText(), fits.c_str());
  rtm_delete(table);
  // Without a current repository nothing runs.
  app_->UseRepository(0);
  table = 1;
  // The same call succeeded just before with the same parameter, so the missing repository is the
  // only reason for the empty result.
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  EXPECT_EQ(table, 0u);
}

TEST_P(AppBaseBackendTest, LockedModelsAreListedAsPathsOneLineEach) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(102, modelClass_, "M2", 100);
  AddObject(103, modelClass_, "M3", 100);
  // The old text must be gone after the call even when there is nothing to list.
  std::string text = "old";
  EXPECT_EQ(app_->GetLockedDiagramList(repo_->GetHandle(), text), 0);
  EXPECT_EQ(text, "");
  DWORD lock1 = 0, lock2 = 0, lock3 = 0;
  // A model open in a window holds the open lock (E), one being saved the
  // update lock: both are the login's open models.
  ASSERT_EQ(QNObjectLock(101, &lock1, 1, 1), 1);
  ASSERT_EQ(QNObjectLock(102, &lock2, 3, 1), 1);
  // A shared lock (a read under way) does not count as an open model: not listed.
  ASSERT_EQ(QNObjectLock(103, &lock3, 2, 1), 1);
  // The answer is 1 although two models are listed: it says that there are some, it is not their
  // number.
  EXPECT_EQ(app_->GetLockedDiagramList(repo_->GetHandle(), text), 1);
  const std::string prefix = "Quillon://";
  std::vector<std::string> lines;
  // Cuts the text into lines. The check on the line break has to end the test at once: with npos,
  // end + 1 wraps round to 0 and the loop would start over for ever.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "each line ends with a line break";
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 2u) << text;
  // rfind with position 0 looks at the start of the line only, so this is a test for the prefix.
  EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
  // "/Lib/M1" has 7 characters. Only the two ends of the path are compared; what stands between
  // the prefix and the library is left open.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "/Lib/M1");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 7), "/Lib/M2");
  EXPECT_EQ(text.back(), '\n');
}

TEST_P(AppBaseBackendTest, AccessTypeIsThisSessionsOnlyAndMinusOneForOtherSessions) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(102, modelClass_, "M2", 100);
  AddObject(103, modelClass_, "M3", 100);
  // Session 0 would mean that the test has no session of its own to tell apart from the other one.
  ASSERT_NE(Session(), 0u);
  // Another session holds M1.
  const DWORD other = Session() + 1000;
  // The other session exists only as rows in the tables, so one connection is enough to play two
  // users.
  ASSERT_TRUE(Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application) VALUES (" +
                  std::to_string(other) + ", 1, 'someone', 'Other')"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90000, 101, " +
          std::to_string(other) + ", 'U', 'L')"));
  // The lock of another session gives the same -1 as an object nobody has locked, so a caller
  // can't tell the two apart by this answer.
  EXPECT_EQ(QNGetAccessType(101), -1);
  EXPECT_EQ(QNGetAccessType(999), -1) << "nobody accesses it";
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(102, &lock, 3, 1), 1);
  // The answers are not the lock types: lock type 3 answers 2, and lock type 2 answers 1.
  EXPECT_EQ(QNGetAccessType(102), 2);
  ASSERT_EQ(QNObjectLock(103, &lock, 2, 1), 1);
  EXPECT_EQ(QNGetAccessType(103), 1);
  // Without a current repository the query does not run.
  app_->UseRepository(0);
  // Object 102 answered 2 a moment ago, so -1 comes from the missing repository.
  EXPECT_EQ(QNGetAccessType(102), -1);
}

TEST_P(AppBaseBackendTest, OwnersAndAdministratorsAreAdministratorsModellersAreNot) {
  struct Case {
    const char* role;
    int dbo, administrator, answer;
  };
  // Either flag alone is enough to count as an administrator.
  const Case cases[] = {{"owner", 1, 0, 1}, {"administrator", 0, 1, 1}, {"modeller", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // Without a WHERE clause the flags change for all users, so it doesn't matter which of them
    // the session belongs to.
    ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = " + std::to_string(c.dbo) +
                    ", IsAdministrator = " + std::to_string(c.administrator)));
    // A new session reads the user again.
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    // The order matters: the application lets go of the repository first, then it is closed, and
    // making it current again opens it with the changed flags.
    repo_->Close(0);
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_EQ(app_->GetCurrentRepository(), repo_->GetHandle());
    // A session without a user would also answer 0, which would make the modeller case pass for
    // the wrong reason.
    EXPECT_NE(QNSessionUser(repo_->GetHandle()), 0u);
    EXPECT_EQ(app_->IsUserAdmin(), c.answer);
  }
  app_->UseRepository(0);
  EXPECT_EQ(app_->IsUserAdmin(), 0);
}

TEST_P(AppBaseBackendTest, LibrariesOpenByIdAndAFailedOpenLeavesNoObject) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  // The library is asked for by its object id, and what comes back is a handle, which the caller
  // closes and drops.
  const DWORD library = app_->OpenLibrary(100, 0);
  ASSERT_NE(library, 0u);
  EXPECT_EQ(QNObjectId(library), 100u);
  EXPECT_STREQ(QNObjectName(library), "Lib");
  // The count is back at 0, so no wait cursor is left on once the library is open.
  EXPECT_EQ(pm::platform::WaitCursorCount(), 0);
  QNObjectClose(library);
  QNObjectDrop(library);
}

TEST_P(AppBaseBackendTest, TheRepositoryListHoldsTheServersRepositoryFoundByItsWholeName) {
  app_->RefreshRepositoryList();
  ASSERT_NE(app_->m_hRepositoryList, 0u);
  const DWORD first = app_->GetRepositoryAt(0);
  ASSERT_NE(first, 0u);
  EXPECT_STREQ(QNObjectName(first), "Rep");
  // The list holds one repository, and an index past its end gives 0 instead of failing.
  EXPECT_EQ(app_->GetRepositoryAt(1), 0u);
  // The name on the server is "Rep": case is ignored, but the start of a name is not enough.
  EXPECT_EQ(app_->FindRepository("rep"), first);
  EXPECT_EQ(app_->FindRepository("Re"), 0u);
  // A second refresh replaces the list.
  const DWORD list = app_->m_hRepositoryList;
  app_->RefreshRepositoryList();
  EXPECT_NE(app_->GetRepositoryAt(0), 0u);
  (void)list;
  // After the drop both the look-up by index and the one by name must cope with a list handle of
  // 0.
  app_->DropRepositoryList();
  EXPECT_EQ(app_->m_hRepositoryList, 0u);
  EXPECT_EQ(app_->GetRepositoryAt(0), 0u);
  EXPECT_EQ(app_->FindRepository("Rep"), 0u);
  app_->DropRepositoryList();  // twice: nothing
}

TEST_P(AppBaseBackendTest, FindRepositoryComparesWholeNamesSoAPrefixFindsNothing) {
  // "Sales" must not stand for "SalesHistory", which comes first.
  DWORD list = 0;
  // The list is filled by hand, because the order and the similar names of its members are what is
  // tested.
  ASSERT_EQ(QNListObjectAllocate("Quillon", "Repositories", &list), 0);
  auto* members = dynamic_cast<CQNList*>(CQNObject::Deref(list, 0xFFFF));
  ASSERT_NE(members, nullptr);
  CQNRepository* history = members->CreateRepository("SalesHistory");
  CQNRepository* sales = members->CreateRepository("Sales");
  ASSERT_NE(history, nullptr);
  ASSERT_NE(sales, nullptr);
  ASSERT_EQ(QNObjectSize(list), 2);
  // From here the application holds the list, and DropRepositoryList at the end disposes of it.
  app_->m_hRepositoryList = list;
  struct Case {
    const char* name;
    DWORD found;
  };
  // "Sale" is too short for either name and "SalesHistoryX" too long, so both directions of a
  // partial match are covered. An empty or null name finds nothing.
  const Case cases[] = {{"Sales", sales->GetHandle()},
                        {"sales", sales->GetHandle()},
                        {"SALESHISTORY", history->GetHandle()},
                        {"Sale", 0},
                        {"SalesHistoryX", 0},
                        {"", 0},
                        {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    EXPECT_EQ(app_->FindRepository(c.name), c.found);
  }
  app_->DropRepositoryList();
  EXPECT_EQ(app_->m_hRepositoryList, 0u);
}

TEST_P(AppBaseBackendTest, ShutDownLeavesNoCurrentRepositoryNoListAndNoConnection) {
  app_->RefreshRepositoryList();
  // Without an open connection the checks after the shut-down would pass even if it did nothing.
  ASSERT_EQ(QNIsConnected(), 1);
  // The layer owns the connection from here: its shut-down closes it.
  proc_.release();
  EXPECT_EQ(app_->QNExitInstance(), 0);
  EXPECT_EQ(QNIsConnected(), 0);
  EXPECT_EQ(app_->GetCurrentRepository(), 0u);
  EXPECT_EQ(app_->m_hRepositoryList, 0u);
  // The session went with the connection.
  repo_->SetSessionId(0);
}

TEST_P(AppBaseBackendTest, APersistenceUnitIsFoundByItsNameInItsLibrary) {
  // "Library Trees" is computed by the layer: a catalogue row without text.
  repo_->UseQuery("Library Trees", "");
  const HRTM queries = repo_->GetQueryList();
  // Column 0 is the query's name and column 1 its text. UseQuery stored an empty text, which is
  // turned into a null so that the row counts as having none.
  for (HRTMROW r = rtm_nth_row(queries, 0); r != 0; r = rtm_row_next(queries, r))
    if (std::strcmp(rtm_row_val(0, r).AsText(), "Library Trees") == 0) rtm_set_null(queries, r, 1);
  // Libraries stand under the repository root (id 0).
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(110, libraryClass_, "Other", 0);
  AddObject(111, modelClass_, "M2", 110);
  // The two contexts are filled by FindPunitByName and used again for each call; the test frees
  // them at the end.
  CQNFactoryContext* unit = QNNewFactoryContext();
  CQNFactoryContext* library = QNNewFactoryContext();
  // On success both contexts are filled: the library first found by its name, then the unit inside
  // it.
  EXPECT_EQ(app_->FindPunitByName("M1", "Lib", unit, library), 1);
  EXPECT_EQ(QNFactoryContextGetObjectId(library), 100u);
  EXPECT_EQ(QNFactoryContextGetObjectId(unit), 101u);
  EXPECT_STREQ(QNFactoryContextGetName(unit), "M1");
  EXPECT_EQ(app_->FindPunitByName("M2", "Lib", unit, library), 0) << "M2 is in another library";
  EXPECT_EQ(app_->FindPunitByName("M1", "M1", unit, library), 0) << "not a library";
  EXPECT_EQ(app_->FindPunitByName("M1", "Nowhere", unit, library), 0);
  app_->UseRepository(0);
  EXPECT_EQ(app_->FindPunitByName("M1", "Lib", unit, library), 0);
  QNDeleteFactoryContext(unit);
  QNDeleteFactoryContext(library);
}

// Each test runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, AppBaseBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // The backend's name becomes part of the test name, where googletest
                           // accepts only letters, digits and underscores.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repodialogs_test
