// Named queries and query text run for real on both backends, the result
// sets of a DB-Library double, the select-list rewriting and the folding
// of "+" columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {

namespace {

using pm::dbtest::Backend;

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

struct DropObject {
  void operator()(CQNObject* object) const { object->Drop(); }
};
using ObjectPtr = std::unique_ptr<TestObject, DropObject>;

// A repository whose catalogue the tests set.
class QueryRepository : public TestRepository {
 public:
  ~QueryRepository() override { SetCatalogue({}); }
  // Rows of name and text; a null text stands for a retrieve function.
  void SetCatalogue(const std::vector<std::pair<std::string, const char*>>& rows) {
    if (m_hQueryList != 0) rtm_delete(m_hQueryList);
    m_hQueryList = 0;
    if (rows.empty()) return;
    m_hQueryList = rtm_create("Queries", 0, 2);
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Name");
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Text");
    for (const auto& [name, text] : rows) {
      const HRTMROW row = rtm_row_add(m_hQueryList);
      rtm_row_set(m_hQueryList, row, 0, RtmValue::Text(name.c_str()));
      if (text != nullptr) {
        rtm_row_set(m_hQueryList, row, 1, RtmValue::Text(text));
      } else {
        rtm_set_null(m_hQueryList, row, 1);
      }
    }
  }
};

struct DropQueryRepository {
  void operator()(QueryRepository* r) const { r->Drop(); }
};

std::vector<std::string> Column(HRTM table, int column) {
  std::vector<std::string> out;
  for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    if (rtm_is_null(column, row)) {
      out.emplace_back("(null)");
    } else if (rtm_col_type(table, column) == RTM_COL_STRING) {
      out.emplace_back(rtm_row_val(column, row).AsText());
    } else {
      out.push_back(std::to_string(rtm_row_val(column, row).AsLong()));
    }
  }
  return out;
}

class QueryBackendTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = Connect();
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    repository_.reset(new QueryRepository());
    CQNObject::SetCurrentRepository(repository_.get());
    ASSERT_TRUE(Run("CREATE TABLE t (Id INTEGER, Name VARCHAR(40))"));
    ASSERT_TRUE(Run("INSERT INTO t (Id, Name) VALUES (1, 'a')"));
    ASSERT_TRUE(Run("INSERT INTO t (Id, Name) VALUES (2, 'b')"));
    ASSERT_TRUE(Run("INSERT INTO t (Id, Name) VALUES (3, 'c')"));
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    RepoCoreTest::TearDown();
  }
  std::unique_ptr<CQNServerProc> Connect() { return ConnectBackend(GetParam(), db_); }
  bool Run(const char* sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql, 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  TVRRC Query(const char* name, HRTM* table, unsigned long object = 0,
              QNQueryCallback callback = nullptr) {
    return CQNObject::ServerExecuteQuery(name, nullptr, table, 0, object, nullptr, callback,
                                         nullptr, nullptr, 0);
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<QueryRepository, DropQueryRepository> repository_;
};

TEST_P(QueryBackendTest, ObjectIdIsTheObjectsIdForAHandleAndZeroWithout) {
  repository_->SetCatalogue({{"By Id", "SELECT Id, Name FROM t WHERE Id = %ObjectId"}});
  ObjectPtr object(new TestObject(5, "Thing", nullptr, 2));
  HRTM table = 0;
  ASSERT_EQ(Query("By Id", &table, object->GetHandle()), 0);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"b"}));
  rtm_delete(table);
  ASSERT_EQ(Query("By Id", &table, 0), 0);
  EXPECT_EQ(table, 0u);  // "Id = 0" finds no row
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
  // The repository's statistics count both runs.
  EXPECT_EQ(repository_->GetRetrievalStats()[1], 2u);
  EXPECT_EQ(repository_->GetRetrievalStats()[6], 1u);  // rows in total
}

int g_calls = 0;
int RefuseAll(DWORD, const char* keyword, char*, int) {
  if (keyword != nullptr) ++g_calls;
  return 0;
}
int NameIsB(DWORD, const char* keyword, char* buffer, int size) {
  if (keyword == nullptr) return 1;  // a progress report
  ++g_calls;
  std::snprintf(buffer, static_cast<std::size_t>(size), "b");
  return 1;
}

TEST_P(QueryBackendTest, AnUnknownKeywordStaysOrGoesToTheCallback) {
  repository_->SetCatalogue({{"By Name", "SELECT Id FROM t WHERE Name = '%Nope' OR Id = 3"}});
  HRTM table = 0;
  ASSERT_EQ(Query("By Name", &table), 0);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"3"}));
  rtm_delete(table);
  g_calls = 0;
  EXPECT_EQ(Query("By Name", &table, 0, &RefuseAll), 1);
  EXPECT_EQ(table, 0u);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(repository_->GetRetrievalStats()[1], 1u);  // nothing ran
  g_calls = 0;
  ASSERT_EQ(Query("By Name", &table, 0, &NameIsB), 0);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(g_calls, 1);
  rtm_delete(table);
}

TEST_P(QueryBackendTest, AnAliasSendsItsColumnAndNamesTheResultColumn) {
  repository_->SetCatalogue(
      {{"Titled", "SELECT Id, Name, Id * 10 AS %$2Title$ FROM t WHERE Id = 1"}});
  HRTM table = 0;
  ASSERT_EQ(Query("Titled", &table), 0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_col_name(table, 2), "Title");
  EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"10"}));
  rtm_delete(table);
}

TEST_P(QueryBackendTest, IntegerAndStringQueries) {
  LONG value = -1;
  EXPECT_EQ(CQNObject::ServerExecuteIntegerQuery(nullptr, "SELECT Id FROM t WHERE Name = 'c'",
                                                 &value, 0, nullptr, nullptr),
            0);
  EXPECT_EQ(value, 3);
  ExpectBoxes(1);
  value = -1;
  EXPECT_EQ(CQNObject::ServerExecuteIntegerQuery(nullptr, "SELECT Name FROM t WHERE Id = 1", &value,
                                                 0, nullptr, nullptr),
            2);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(LastBoxText(), "Internal error. Integer query returned non-numeric value");
  CString text = "x";
  EXPECT_EQ(CQNObject::ServerExecuteStringQuery(nullptr, "SELECT Name FROM t WHERE Id = 2", &text,
                                                0, nullptr, nullptr),
            0);
  EXPECT_EQ(text, "b");
}

TEST_P(QueryBackendTest, UnknownNamesAndMissingRepositoriesAreRefused) {
  repository_->SetCatalogue({{"Known", "SELECT 1"}});
  ExpectBoxes(2);
  HRTM table = 5;
  EXPECT_EQ(Query("Unknown", &table), 20);
  EXPECT_EQ(table, 0u);
  EXPECT_EQ(LastBoxText(), "Internal Error:  Attempt to execute unknown query Unknown");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 20u);
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(Query("Known", &table), 2);
  EXPECT_EQ(LastBoxText(),
            "Internal error. Attempt to execute query 'Known' without specifying a Quillon");
}

TEST_P(QueryBackendTest, TheQueryConnectionIsClearedAfterEveryRun) {
  CQNObject::m_QueryServer = proc_.get();
  HRTM table = 0;
  EXPECT_EQ(CQNObject::ServerExecuteQueryText("SELECT Id FROM t", "", &table, 0, nullptr, nullptr,
                                              nullptr, 0),
            0);
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
  EXPECT_EQ(Column(table, 0).size(), 3u);
  rtm_delete(table);
  CQNObject::m_QueryServer = proc_.get();
  table = 0;
  EXPECT_NE(CQNObject::ServerExecuteQueryText("SELECT Nothing FROM nowhere", "", &table, 0, nullptr,
                                              nullptr, nullptr, 0),
            0);
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
  EXPECT_EQ(table, 0u);
}

TEST_P(QueryBackendTest, OnTheOdbcModuleTheFirstResultDecides) {
  ASSERT_EQ(proc_->GetDbmsSql()->Module, 19);
  HRTM table = 0;
  // A statement without a result set answers 0 and no table.
  EXPECT_EQ(CQNObject::ServerExecuteQueryText("UPDATE t SET Name = Name WHERE Id = 1", "", &table,
                                              0, nullptr, nullptr, nullptr, 0),
            0);
  EXPECT_EQ(table, 0u);
  // A result set without rows answers 0 and no table.
  EXPECT_EQ(CQNObject::ServerExecuteQueryText("SELECT Id FROM t WHERE Id = 9", "", &table, 0,
                                              nullptr, nullptr, nullptr, 0),
            0);
  EXPECT_EQ(table, 0u);
  // The connection is free for the next command.
  EXPECT_TRUE(Run("INSERT INTO t (Id, Name) VALUES (4, 'd')"));
}

TEST_P(QueryBackendTest, AConsolidatedQueryFoldsThePiecesOfItsPlusColumn) {
  ASSERT_TRUE(Run("CREATE TABLE p (Id INTEGER, Piece VARCHAR(10), Seq INTEGER)"));
  ASSERT_TRUE(Run("INSERT INTO p VALUES (1, 'ab', 1)"));
  ASSERT_TRUE(Run("INSERT INTO p VALUES (1, 'cd', 2)"));
  ASSERT_TRUE(Run("INSERT INTO p VALUES (2, 'ef', 1)"));
  repository_->SetCatalogue({{"Pieces", "SELECT Id, Piece AS %$1+Text$ FROM p ORDER BY Id, Seq"}});
  HRTM table = 0;
  ASSERT_EQ(Query("Pieces", &table), 0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_col_name(table, 1), "+Text");
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"abcd", "ef"}));
  rtm_delete(table);
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// --- Several result sets on a DB-Library double ---------------------------------

class QueryDblibTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::InstallVirtualDblib(&lib_);
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(172));
    ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
  }
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    pm::dbtest::RemoveVirtualDblib();
    RepoCoreTest::TearDown();
  }
  static pm::dbtest::DblibResultSet Set(std::vector<int> ids) {
    pm::dbtest::DblibResultSet set;
    set.columns = {{"Id", 56}};
    for (int id : ids) set.rows.push_back({pm::dbtest::DblibInt(id, 4)});
    return set;
  }
  pm::dbtest::VirtualDblib lib_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_F(QueryDblibTest, OverSeveralResultSetsTheLastTableIsKept) {
  lib_.sets = {Set({1}), Set({2, 3}), Set({})};
  HRTM table = 0;
  ASSERT_EQ(
      CQNObject::ServerExecuteQueryText("exec many", "", &table, 0, nullptr, nullptr, nullptr, 0),
      0);
  // The empty third set makes no table: the second one stays.
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"2", "3"}));
  rtm_delete(table);
}

// --- Select lists and consolidation --------------------------------------------------

TEST(SelectListRewriting, ItemsWithColumnNamesGetPlainAliases) {
  const struct {
    const char* text;
    const char* sent;
    std::vector<std::string> names;
  } cases[] = {
      {"SELECT Id, Name 'Title' FROM t", "SELECT Id,Name C1 FROM t", {"", "Title"}},
      {"select distinct a x , b FROM t where a = 'p q'",
       "SELECT DISTINCT a C0,b FROM t where a = 'p q'",
       {"x", ""}},
      {"SELECT a -- the id\n, b {note} FROM t", "SELECT a,b FROM t", {"", ""}},
      {"SELECT count(*), Name FROM t", "SELECT count(*),Name FROM t", {"", ""}},
      {"SELECT count ( a, 'x)' ) n, b FROM t", "SELECT count( a, 'x)' ) C0,b FROM t", {"n", ""}},
      {"SELECT CASE WHEN a = 1 THEN 'x' END k FROM t",
       "SELECT CASE WHEN a = 1 THEN 'x' END C0 FROM t",
       {"k"}},
      {"UPDATE t  SET a = 1 {gone", "UPDATE t SET a = 1", {}},
      {"SELECT a \"Long Name\" FROM t", "SELECT a C0 FROM t", {"Long Name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> names(30);
    EXPECT_EQ(pm::repocore::RewriteSelectList(c.text, names), c.sent);
    names.resize(c.names.size());
    EXPECT_EQ(names, c.names);
  }
}

TEST(SelectListRewriting, AZeroByteIsCopiedLikeAnyOtherAndTheScanEnds) {
  static const char kText[] = "SELECT a\0b x FROM t\0u";
  static const char kSent[] = "SELECT a\0b C0 FROM t\0u";
  const std::string text(kText, sizeof kText - 1);
  std::vector<std::string> names(30);
  EXPECT_EQ(pm::repocore::RewriteSelectList(text, names), std::string(kSent, sizeof kSent - 1));
  EXPECT_EQ(names[0], "x");
}

TEST(SelectListRewriting, MoreThanThirtyItemsAndLongNamesGrowTheOutput) {
  std::string text = "SELECT ";
  const std::string longName(400, 'n');
  for (int i = 0; i < 40; ++i) text += "c" + std::to_string(i) + " " + longName + ", ";
  text += "z FROM t";
  std::vector<std::string> names(30);
  const std::string sent = pm::repocore::RewriteSelectList(text, names);
  EXPECT_EQ(names.size(), 41u);
  EXPECT_EQ(names[39], longName);
  EXPECT_NE(sent.find("c39 C39,z FROM t"), std::string::npos);
}

HRTM PieceTable(const std::vector<std::tuple<const char*, const char*, LONG>>& rows) {
  HRTM t = rtm_create("Pieces", 0, 3);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  rtm_col_add(t, RTM_COL_STRING, "+Text");
  rtm_col_add(t, RTM_COL_LONG, "Kind");
  for (const auto& [name, piece, kind] : rows) {
    const HRTMROW row = rtm_row_add(t);
    if (name != nullptr) {
      rtm_row_set(t, row, 0, RtmValue::Text(name));
    } else {
      rtm_set_null(t, row, 0);
    }
    rtm_row_set(t, row, 1, RtmValue::Text(piece));
    rtm_row_set(t, row, 2, RtmValue::Number(kind));
  }
  return t;
}

TEST(Consolidation, RowsEqualButForThePlusColumnBecomeOneRow) {
  const HRTM t = PieceTable({{"a", "x", 1},
                             {"a", "y", 1},
                             {"a", "z", 1},
                             {"a", "w", 2},
                             {nullptr, "v", 2},
                             {nullptr, "u", 2}});
  const HRTM result = CQNObject::ConsolidateQuery(t);
  ASSERT_NE(result, t);
  EXPECT_STREQ(rtm_name(result), "Consolidated Pieces");
  EXPECT_STREQ(rtm_col_name(result, 1), "+Text");
  EXPECT_EQ(Column(result, 0), (std::vector<std::string>{"a", "a", "(null)"}));
  EXPECT_EQ(Column(result, 1), (std::vector<std::string>{"xyz", "w", "vu"}));
  EXPECT_EQ(Column(result, 2), (std::vector<std::string>{"1", "2", "2"}));
  rtm_delete(result);
  HRTM plain = MakeNamedTable("Plain", "Id", "Name", 3, "n");
  EXPECT_EQ(CQNObject::ConsolidateQuery(plain), plain);
  rtm_delete(plain);
}

}  // namespace
}  // namespace repocore_test

namespace repocore_test {
namespace {

class QueryPartnersTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    current_.reset(new QueryRepository());
    CQNObject::SetCurrentRepository(current_.get());
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    other_.reset();
    current_.reset();
    RepoCoreTest::TearDown();
  }
  std::unique_ptr<QueryRepository, DropQueryRepository> current_;
  std::unique_ptr<QueryRepository, DropQueryRepository> other_{new QueryRepository()};
};

TEST_F(QueryPartnersTest, TheBuiltPartnersAnswerAndAnInstalledHostIsUsed) {
  HRTM table = 7;
  // Another repository than the current one needs its query connection
  // (none can be opened here: 9 with 21448).
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerExecuteQuery("Q", nullptr, &table, 0, 0, other_.get(), nullptr,
                                          nullptr, nullptr, 0),
            9);
  EXPECT_EQ(table, 0u);
  EXPECT_EQ(LastBoxText(), "Unable to open query connection to repository Repo");
  // Without a catalogue the system tables are loaded first.
  // (no connection here: the load fails with 21449)
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerExecuteQuery("Q", nullptr, &table, 0, 0, nullptr, nullptr, nullptr,
                                          nullptr, 0),
            26);
  // A catalogue row without text is a retrieve function, found by its exact name.
  // The built library trees run the row's server query, which this
  // catalogue does not hold.
  current_->SetCatalogue({{"Library Trees", nullptr}, {"library trees", nullptr}});
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerExecuteQuery("Library Trees", nullptr, &table, 0, 0, nullptr, nullptr,
                                          nullptr, nullptr, 0),
            20);
  EXPECT_NE(LastBoxText().find("Repository Map To Diagrams"), std::string::npos) << LastBoxText();
  struct Trees : pm::repocore::BuiltQueryPartners {
    TVRRC libraryTrees(unsigned row, unsigned long, CQNRepository*, HRTM* target, QNQueryCallback,
                       int, void*) override {
      seenRow = row;
      *target = MakeNamedTable("Trees", "Id", "Name", 2, "t");
      return 0;
    }
    unsigned seenRow = 99;
  } trees;
  pm::repocore::SetQueryPartnerHost(&trees);
  ASSERT_EQ(CQNObject::ServerExecuteQuery("Library Trees", nullptr, &table, 0, 0, nullptr, nullptr,
                                          nullptr, nullptr, 0),
            0);
  EXPECT_EQ(trees.seenRow, 6u);
  EXPECT_EQ(rtm_get_nrows(table), 2u);
  rtm_delete(table);
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerExecuteQuery("library trees", nullptr, &table, 0, 0, nullptr, nullptr,
                                          nullptr, nullptr, 0),
            20);
  EXPECT_EQ(CQNObject::m_nRetrieveFunctionCount, 7);
  EXPECT_STREQ(CQNObject::m_RetrieveFunctionTable[3].serverQuery, "");
  pm::repocore::SetQueryPartnerHost(nullptr);
}

}  // namespace
}  // namespace repocore_test
