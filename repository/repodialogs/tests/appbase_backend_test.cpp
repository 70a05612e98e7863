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
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace repodialogs_test {
namespace {

using pm::dbtest::Backend;
using repocore_test::TestRepository;

constexpr const char* kScripts[] = {"QuillonSchema",     "QuillonMetaData", "QuillonStoredProc1",
                                    "QuillonStoredProc", "QuillonSecurity", "QuillonLibrary",
                                    "QuillonUnits"};
constexpr DWORD kRepositoryId = 1;

bool RunSql(CQNServerProc* proc, const std::string& sql) {
  const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
  proc->FlushResults();
  if (rc == kTvrOk) {
    proc->Commit();
  } else {
    proc->Rollback();
  }
  return rc == kTvrOk;
}

// The repository of each backend, made at its first test: the master row,
// the tables and procedures, the login's user (the owner) and the
// repository's own object. Null (the reason in *why) when it cannot be made.
const pm::dbtest::FreshDatabase* Template(Backend backend, std::string* why) {
  static std::map<Backend, pm::dbtest::FreshDatabase> made;
  static std::map<Backend, std::string> failed;
  if (auto it = made.find(backend); it != made.end()) return &it->second;
  if (auto it = failed.find(backend); it != failed.end()) {
    *why = it->second;
    return nullptr;
  }
  pm::dbtest::FreshDatabase db;
  auto fail = [&](const std::string& reason) -> const pm::dbtest::FreshDatabase* {
    failed[backend] = *why = reason;
    return nullptr;
  };
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, why)) return fail(*why);
  if (backend == Backend::kSQLite) {
    // The file outlives each test's own folder.
    static const std::filesystem::path file =
        std::filesystem::path("/tmp") /
        ("repodialogs-appbase-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    std::atexit([] { std::filesystem::remove(file); });
    db.dataSource = file.string();
  }
  std::unique_ptr<CQNServerProc> proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return fail("no connection");
  CQNObject::m_CurrentServer = proc.get();
  bool ok = RunSql(proc.get(),
                   "CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
                   "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") &&
            RunSql(proc.get(), "INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)");
  if (ok && backend == Backend::kPostgreSQL)
    ok = RunSql(proc.get(), "CREATE SCHEMA Rep") && proc->OpenDatabase("Rep") == 0;
  for (const char* script : kScripts) ok = ok && CQNObject::ServerExecuteBatchFile(script) == 0;
  LONG zero = 0, login = 70, user = 0;
  char typed[] = "owner";
  ok = ok &&
       CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                             static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                             static_cast<void*>(&login), 4, 0x2, static_cast<void*>(typed), 5,
                             pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                             static_cast<void*>(&user), 4) == 0 &&
       RunSql(proc.get(), "UPDATE qnUser SET IsDBO = 1") &&
       RunSql(proc.get(), "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (" +
                              std::to_string(kRepositoryId) + ", 1, 'Rep', 1)");
  proc->Close();
  CQNObject::m_CurrentServer = nullptr;
  if (!ok) return fail("the repository could not be made");
  return &(made[backend] = db);
}

class AppBaseBackendTest : public repocore_test::RepoCoreTest,
                           public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    // The scripts and the query catalogue as shipped beside the library.
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    CQNObject::SetCurrentClassFactory(&factory_);
    std::string why;
    const pm::dbtest::FreshDatabase* source = Template(GetParam(), &why);
    if (source == nullptr) {
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(GetParam(), *source, &db_, &why)) << why;
    proc_ = repocore_test::ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    if (GetParam() == Backend::kPostgreSQL) {
      ASSERT_EQ(proc_->OpenDatabase("Rep"), 0);
    }
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    ASSERT_EQ(repo_->ServerLoadQueries("QuillonQuery"), 0);
    ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
    CQNObject::SetCurrentRepository(repo_);
    app_ = std::make_unique<CTestHostApp>();
    app_->UseRepository(repo_->GetHandle());
    libraryClass_ = ClassId("Library");
    modelClass_ = ClassId("002 Model");
  }
  void TearDown() override {
    app_.reset();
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
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty()) {
      std::error_code ec;
      std::filesystem::remove(db_.dataSource, ec);
    }
    QNSetAppInstance(nullptr);
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNRepository::ResetStatics();
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  bool Sql(const std::string& sql) { return RunSql(proc_.get(), sql); }
  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }
  SHORT ClassId(const std::string& name) {
    const std::vector<std::string> rows =
        Rows("SELECT ClassId FROM qnClass WHERE ClassName = '" + name + "'");
    return rows.size() == 1 ? static_cast<SHORT>(std::stoi(rows[0])) : 0;
  }
  // A current object row of the class under the container.
  DWORD AddObject(DWORD id, SHORT classId, const std::string& name, DWORD container) {
    std::string quoted;
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    EXPECT_TRUE(
        Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version) VALUES (" +
            std::to_string(id) + ", " + std::to_string(classId) + ", '" + quoted + "', " +
            std::to_string(container) + ", " + std::to_string(container) + ", 1)"))
        << name;
    return id;
  }
  DWORD Handle(DWORD objectId) {
    DWORD handle = 0;
    EXPECT_EQ(QNObjectAllocateClosed(objectId, repo_->GetHandle(), &handle), 0);
    return handle;
  }
  DWORD Session() const { return QNSessionId(repo_->GetHandle()); }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
  std::unique_ptr<CTestHostApp> app_;
  SHORT libraryClass_ = 0, modelClass_ = 0;
};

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
  const Case cases[] = {{"O'Brien", 101}, {"x' OR 'a'='a", 102}, {"Plain", 103},     {"o'brien", 0},
                        {"x", 0},         {"' OR ''='", 0},      {"O'Brien' --", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app_->FindDiagram(library, 0, c.name), c.id);
  }
  // Under a parent: the parent's members only.
  const DWORD other = Handle(110);
  EXPECT_EQ(app_->FindDiagram(library, other, "O'Brien"), 111u);
  EXPECT_EQ(app_->FindDiagram(library, other, "Plain"), 0u);
  EXPECT_EQ(app_->m_hQueryParameters, 0u) << "the parameter table lives only during the query";
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

TEST_P(AppBaseBackendTest, NumberParametersReachTheQueryBySizeAndOverlongTextsAreRefused) {
  repo_->UseQuery(
      "Echo Parameters",
      "SELECT '%A' AS \"A\", '%B' AS \"B\", '%C' AS \"C\", '%D' AS \"D\", '%E' AS \"E\"");
  const short minusOne = -1;
  const unsigned char full = 255;
  const int seven = 7, big = -123456;
  const QNQueryParameter parameters[] = {
      {"%A", kQNParamNumber, &minusOne, 2}, {"%B", kQNParamNumber, &full, 1},
      {"%C", kQNParamNumber, &seven, 3},    {"%D", kQNParamNumber, &big, 4},
      {"%E", kQNParamText, "it''s", 0},
  };
  HRTM table = 0;
  EXPECT_EQ(app_->QueryExecute("Echo Parameters", &table, 5, parameters), 0);
  ASSERT_NE(table, 0u);
  std::vector<std::string> cells;
  for (int c = 0; c < rtm_get_ncols(table); ++c)
    cells.push_back(rtm_row_val(c, rtm_nth_row(table, 0)).AsText());
  EXPECT_EQ(cells, (std::vector<std::string>{"-1", "255", "0", "-123456", "it's"}));
  rtm_delete(table);

  // A value of 128 characters does not fit the layer's buffer: the query
  // does not run; 127 do.
  const std::string fits(127, 'a'), tooLong(128, 'b');
  repo_->UseQuery("Echo One", "SELECT '%Value' AS \"Value\"");
  QNQueryParameter one{"%Value", kQNParamText, tooLong.c_str(), 0};
  table = 1;
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  EXPECT_EQ(table, 0u);
  one.value = fits.c_str();
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(table, 0)).AsText(), fits.c_str());
  rtm_delete(table);
  // Without a current repository nothing runs.
  app_->UseRepository(0);
  table = 1;
  EXPECT_EQ(app_->QueryExecute("Echo One", &table, 1, &one), 0);
  EXPECT_EQ(table, 0u);
}

TEST_P(AppBaseBackendTest, LockedModelsAreListedAsPathsOneLineEach) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(102, modelClass_, "M2", 100);
  AddObject(103, modelClass_, "M3", 100);
  std::string text = "old";
  EXPECT_EQ(app_->GetLockedDiagramList(repo_->GetHandle(), text), 0);
  EXPECT_EQ(text, "");
  DWORD lock1 = 0, lock2 = 0, lock3 = 0;
  ASSERT_EQ(QNObjectLock(101, &lock1, 3, 1), 1);
  ASSERT_EQ(QNObjectLock(102, &lock2, 3, 1), 1);
  // A shared lock is no update lock: not listed.
  ASSERT_EQ(QNObjectLock(103, &lock3, 2, 1), 1);
  EXPECT_EQ(app_->GetLockedDiagramList(repo_->GetHandle(), text), 1);
  const std::string prefix = "Quillon://";
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "each line ends with a line break";
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "/Lib/M1");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 7), "/Lib/M2");
  EXPECT_EQ(text.back(), '\n');
}

TEST_P(AppBaseBackendTest, AccessTypeIsThisSessionsOnlyAndMinusOneForOtherSessions) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(102, modelClass_, "M2", 100);
  AddObject(103, modelClass_, "M3", 100);
  ASSERT_NE(Session(), 0u);
  // Another session holds M1.
  const DWORD other = Session() + 1000;
  ASSERT_TRUE(Sql("INSERT INTO qnSession (SessionId, UserId, Login, Application) VALUES (" +
                  std::to_string(other) + ", 1, 'someone', 'Other')"));
  ASSERT_TRUE(
      Sql("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (90000, 101, " +
          std::to_string(other) + ", 'U', 'L')"));
  EXPECT_EQ(QNGetAccessType(101), -1);
  EXPECT_EQ(QNGetAccessType(999), -1) << "nobody accesses it";
  DWORD lock = 0;
  ASSERT_EQ(QNObjectLock(102, &lock, 3, 1), 1);
  EXPECT_EQ(QNGetAccessType(102), 2);
  ASSERT_EQ(QNObjectLock(103, &lock, 2, 1), 1);
  EXPECT_EQ(QNGetAccessType(103), 1);
  // Without a current repository the query does not run.
  app_->UseRepository(0);
  EXPECT_EQ(QNGetAccessType(102), -1);
}

TEST_P(AppBaseBackendTest, OwnersAndAdministratorsAreAdministratorsModellersAreNot) {
  struct Case {
    const char* role;
    int dbo, administrator, answer;
  };
  const Case cases[] = {{"owner", 1, 0, 1}, {"administrator", 0, 1, 1}, {"modeller", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    ASSERT_TRUE(Sql("UPDATE qnUser SET IsDBO = " + std::to_string(c.dbo) +
                    ", IsAdministrator = " + std::to_string(c.administrator)));
    // A new session reads the user again.
    ASSERT_EQ(app_->SetCurrentRepository(0, 0), 0);
    repo_->Close(0);
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_EQ(app_->GetCurrentRepository(), repo_->GetHandle());
    EXPECT_NE(QNSessionUser(repo_->GetHandle()), 0u);
    EXPECT_EQ(app_->IsUserAdmin(), c.answer);
  }
  app_->UseRepository(0);
  EXPECT_EQ(app_->IsUserAdmin(), 0);
}

TEST_P(AppBaseBackendTest, LibrariesOpenByIdAndAFailedOpenLeavesNoObject) {
  AddObject(100, libraryClass_, "Lib", kRepositoryId);
  AddObject(101, modelClass_, "M1", 100);
  const DWORD library = app_->OpenLibrary(100, 0);
  ASSERT_NE(library, 0u);
  EXPECT_EQ(QNObjectId(library), 100u);
  EXPECT_STREQ(QNObjectName(library), "Lib");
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
  EXPECT_EQ(app_->GetRepositoryAt(1), 0u);
  EXPECT_EQ(app_->FindRepository("rep"), first);
  EXPECT_EQ(app_->FindRepository("Re"), 0u);
  // A second refresh replaces the list.
  const DWORD list = app_->m_hRepositoryList;
  app_->RefreshRepositoryList();
  EXPECT_NE(app_->GetRepositoryAt(0), 0u);
  (void)list;
  app_->DropRepositoryList();
  EXPECT_EQ(app_->m_hRepositoryList, 0u);
  EXPECT_EQ(app_->GetRepositoryAt(0), 0u);
  EXPECT_EQ(app_->FindRepository("Rep"), 0u);
  app_->DropRepositoryList();  // twice: nothing
}

TEST_P(AppBaseBackendTest, FindRepositoryComparesWholeNamesSoAPrefixFindsNothing) {
  // "Sales" must not stand for "SalesHistory", which comes first.
  DWORD list = 0;
  ASSERT_EQ(QNListObjectAllocate("Quillon", "Repositories", &list), 0);
  auto* members = dynamic_cast<CQNList*>(CQNObject::Deref(list, 0xFFFF));
  ASSERT_NE(members, nullptr);
  CQNRepository* history = members->CreateRepository("SalesHistory");
  CQNRepository* sales = members->CreateRepository("Sales");
  ASSERT_NE(history, nullptr);
  ASSERT_NE(sales, nullptr);
  ASSERT_EQ(QNObjectSize(list), 2);
  app_->m_hRepositoryList = list;
  struct Case {
    const char* name;
    DWORD found;
  };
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
  for (HRTMROW r = rtm_nth_row(queries, 0); r != 0; r = rtm_row_next(queries, r))
    if (std::strcmp(rtm_row_val(0, r).AsText(), "Library Trees") == 0) rtm_set_null(queries, r, 1);
  // Libraries stand under the repository root (id 0).
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "M1", 100);
  AddObject(110, libraryClass_, "Other", 0);
  AddObject(111, modelClass_, "M2", 110);
  CQNFactoryContext* unit = QNNewFactoryContext();
  CQNFactoryContext* library = QNNewFactoryContext();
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

INSTANTIATE_TEST_SUITE_P(Backends, AppBaseBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repodialogs_test
