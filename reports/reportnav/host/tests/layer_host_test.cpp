// reportbrowser on the repository layer, on a repository the layer made
// (a SQLite file and the binary's PostgreSQL cluster): every browser call
// is the layer's; a named query runs with the value the browser's
// call-back gives; an amount edited through the repository's update
// procedure is stored, as a second process reads it back; the log reports
// run through the browser's filter block, whose selection the layer's
// filter keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/folders/core/log_filter.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/host/layer_connection.h"
#include "reports/reportnav/host/tests/layer_seed.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"

namespace {

using namespace pm::reportnav;

constexpr const char* kReaderFolder = "PM_LAYER_HOST_READER";

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

int AnswerAcme(void*, const char* name, void* buffer, int size) {
  if (name == nullptr) return 1;
  if (std::strcmp(name, "%Customer") != 0 || size < 5) return 0;
  std::memcpy(buffer, "ACME", 5);
  return 1;
}

// The log filter as the browser's dialog answers it: what the block held,
// and the users chosen on OK (none: every entry).
struct FilterSeen {
  DWORD entries = 0;
  std::time_t earliest = 0;
  int userRows = -1;
  int opened = 0;
  int closed = 0;
  std::vector<DWORD> chooseUsers;
  bool cancel = false;
};
FilterSeen g_filter;

int Filter(void*, const char* name, void* value, int mode) {
  if (name == nullptr || std::strcmp(name, "Filter") != 0) return 0;
  auto* block = static_cast<LOG_FILTER_PARAMS*>(value);
  if (mode != 0) {
    ++g_filter.closed;
    FreeLogFilterSelection(block);
    return 0;
  }
  ++g_filter.opened;
  g_filter.entries = block->entryCount;
  g_filter.earliest = block->earliest;
  g_filter.userRows = block->users != 0 ? static_cast<int>(rtm_get_nrows(block->users)) : -1;
  if (g_filter.cancel) return 0;
  if (!g_filter.chooseUsers.empty()) {
    block->selection = NewLogFilterSelection();
    SetSelectionIds(*block->selection, kLogCategoryUser, g_filter.chooseUsers);
  }
  return 1;
}

std::vector<std::string> Column(HRTM table, const char* name) {
  std::vector<std::string> out;
  const int c = CellColumn(table, name);
  for (DWORD i = 0; table != 0 && c >= 0 && i < rtm_get_nrows(table); ++i)
    out.push_back(CellText(table, rtm_nth_row(table, i), c));
  return out;
}

class LayerHostTest : public ::testing::TestWithParam<pm::dbtest::Backend> {
 protected:
  void SetUp() override {
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    connection_.backend = Sqlite() ? host::LayerBackend::kSQLite : host::LayerBackend::kPostgreSQL;
    connection_.dataSource = db_.dataSource;
    connection_.user = db_.user;
    connection_.password = db_.password;
    ASSERT_TRUE(host::SeedLayerRepository(connection_, "Sample", &why)) << why;
    host::LayerConnection c = connection_;
    ASSERT_TRUE(host::ConnectLayer(c, &why)) << why;
    EXPECT_TRUE(c.password.empty()) << "wiped once connected";
    session_ = host::LayerSession();
    ASSERT_NE(session_, 0);
    g_filter = FilterSeen();
  }
  void TearDown() override {
    host::DisconnectLayer();
    SetFlatRepositoryCalls({});
  }
  bool Sqlite() const { return GetParam() == pm::dbtest::Backend::kSQLite; }

  pm::dbtest::FreshDatabase db_;
  host::LayerConnection connection_;
  LONG_PTR session_ = 0;
};

TEST_P(LayerHostTest, EveryCallIsTheLayersOnTheRepositoryItMade) {
  const FlatRepositoryCalls& repo = Repository();
  EXPECT_EQ(repo.login(0, nullptr, nullptr), session_);
  EXPECT_EQ(repo.objectName(session_), "Sample");
  EXPECT_EQ(host::LayerRepositoryName(), "Sample");
  EXPECT_NE(repo.sessionId(session_), 0) << "the browser's edits run in the layer's session";
  EXPECT_NE(repo.encode(session_, "Class", "Library"), 0);
  EXPECT_FALSE(repo.sessionUserName(session_).empty());
  // The named queries: the sample's and the layer's log reports.
  const HRTM list = repo.queryList(session_);
  ASSERT_NE(list, 0u);
  const std::vector<std::string> names = Column(list, "Name");
  const std::vector<std::string> authors = Column(list, "Author");
  for (const char* name :
       {"Open Orders", "By Customer", "Order Amounts", "Log Entries Chronological"}) {
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    if (std::string(name).rfind("Log ", 0) == 0) {
      EXPECT_EQ(authors[static_cast<size_t>(at - names.begin())], "Quillon Log Reports");
    }
  }
  // A parameter asked of the browser's call-back.
  const LONG first = repo.nextMessageSerial();
  const HRTM acme = repo.queryExecute(session_, "By Customer", nullptr, &AnswerAcme, 100);
  for (LONG m = first; acme == 0 && m < repo.nextMessageSerial(); ++m)
    ADD_FAILURE() << repo.messageText(m);
  ASSERT_NE(acme, 0u);
  EXPECT_EQ(Column(acme, "Order"), (std::vector<std::string>{"1", "2", "5"}));
  rtm_delete(acme);
  // Edit headings reach the browser whole.
  const HRTM amounts = repo.queryExecuteText(
      session_, "Order Amounts",
      "SELECT OrderId AS %$0^us1.2<Orders_SetAmount>Order$, Customer, Amount AS "
      "%$2^ue1.1Amount$ FROM Orders ORDER BY OrderId",
      &AnswerAcme);
  ASSERT_NE(amounts, 0u) << repo.messageText(repo.nextMessageSerial() - 1);
  EXPECT_EQ(rtm_get_nrows(amounts), 5u);
  EXPECT_EQ(CellColumn(amounts, "^us1.2<Orders_SetAmount>Order"), 0);
  EXPECT_EQ(CellColumn(amounts, "^ue1.1Amount"), 2);
  rtm_delete(amounts);
}

// The parameter table the browser's edit operation builds for
// "Orders_SetAmount": the amount (number) and the order it belongs to.
HRTM AmountCall(LONG amount, LONG order) {
  const HRTM t = rtm_create("Stored proc parameters", 2, 8);
  const char* const names[8] = {"Flags",   "Type",  "Is Return",    "Strings",
                                "Numbers", "Dates", "Parameter Id", "Changed"};
  const int types[8] = {RTM_COL_LONG, RTM_COL_LONG, RTM_COL_LONG, RTM_COL_STRING,
                        RTM_COL_LONG, RTM_COL_TIME, RTM_COL_LONG, RTM_COL_LONG};
  for (int c = 0; c < 8; ++c) rtm_col_add(t, types[c], names[c]);
  for (int c : {0, 3, 5, 6}) rtm_col_init_null(t, c);
  for (const LONG value : {amount, order}) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 1, RtmValue::Number(RTM_COL_LONG));
    rtm_row_set(t, row, 2, RtmValue::Number(0));
    rtm_row_set(t, row, 4, RtmValue::Number(value));
    rtm_row_set(t, row, 7, RtmValue::Number(1));
  }
  return t;
}

TEST_P(LayerHostTest, AnAmountEditedThroughTheUpdateProcedureIsStoredForAnotherProcess) {
  const FlatRepositoryCalls& repo = Repository();
  const HRTM call = AmountCall(125, 4);
  EXPECT_EQ(repo.serverCall(session_, "Orders_SetAmount", call), 1)
      << repo.messageText(repo.nextMessageSerial() - 1);
  rtm_delete(call);
  // An unknown procedure fails and says so.
  const LONG before = repo.nextMessageSerial();
  const HRTM bad = AmountCall(1, 4);
  EXPECT_EQ(repo.serverCall(session_, "Orders_NoSuchCall", bad), 0);
  rtm_delete(bad);
  EXPECT_GT(repo.nextMessageSerial(), before);
  // A second process reads the order over a connection of its own.
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(pm::test::TempDir()) / "layer-reader";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The database (schema) the repository lives in, as the layer uses it.
  std::string schema = "main";
  if (!Sqlite()) {
    const HRTM current =
        repo.queryExecuteText(session_, "Schema", "SELECT current_schema() AS \"S\"", nullptr);
    ASSERT_NE(current, 0u);
    schema = CellText(current, rtm_nth_row(current, 0), 0);
    rtm_delete(current);
  }
  std::ofstream(folder / "connection") << (Sqlite() ? 201 : 200) << "\n"
                                       << db_.dataSource << "\n"
                                       << db_.user << "\n"
                                       << db_.password << "\n"
                                       << schema << "\n";
  setenv(kReaderFolder, folder.c_str(), 1);
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  DWORD code = 99;
  pm::platform::SpawnProgram(
      self,
      {"--gtest_filter=LayerReader.DISABLED_ReadsTheAmount", "--gtest_also_run_disabled_tests"},
      true, &code);
  unsetenv(kReaderFolder);
  EXPECT_EQ(code, 0u);
  std::string seen;
  std::getline(std::ifstream(folder / "amount"), seen);
  EXPECT_EQ(seen, "125");
}

TEST_P(LayerHostTest, TheLogReportsRunThroughTheBrowsersFilter) {
  const FlatRepositoryCalls& repo = Repository();
  // Every entry: the block shows the log, and closes once.
  HRTM all = repo.queryExecute(session_, "Log Entries Chronological", "", &Filter, 100);
  ASSERT_NE(all, 0u) << repo.messageText(repo.nextMessageSerial() - 1);
  EXPECT_EQ(g_filter.opened, 1);
  EXPECT_EQ(g_filter.closed, 1);
  EXPECT_GT(g_filter.entries, 0u);
  EXPECT_GT(g_filter.earliest, 0);
  EXPECT_GE(g_filter.userRows, 1);
  const DWORD entries = rtm_get_nrows(all);
  EXPECT_GT(entries, 0u);
  rtm_delete(all);
  // A user no entry has: the layer's filter keeps none.
  g_filter = FilterSeen();
  g_filter.chooseUsers = {987654};
  const HRTM none = repo.queryExecute(session_, "Log Entries Chronological", "", &Filter, 100);
  EXPECT_TRUE(none == 0 || rtm_get_nrows(none) == 0);
  if (none != 0) rtm_delete(none);
  EXPECT_EQ(g_filter.closed, 1) << "the selection is freed";
  // Cancelled in the dialog: no result.
  g_filter = FilterSeen();
  g_filter.cancel = true;
  EXPECT_EQ(repo.queryExecute(session_, "Log Entries By User", "", &Filter, 100), 0u);
  EXPECT_EQ(g_filter.opened, 1);
}

// The library trees the browser's repository node reads: a library's
// archive flag, description and creation time, and a model's type.
TEST_P(LayerHostTest, TheLibraryTreesCarryTheCatalogueColumns) {
  const FlatRepositoryCalls& repo = Repository();
  CQNServerProc* server = CQNObject::GetServerProc();
  ASSERT_NE(server, nullptr);
  const std::vector<std::string> setup = {
      "UPDATE qnObject SET ClassId = 6, ObjectName = 'Billing Model' WHERE ObjectId = "
      "(SELECT MIN(ObjectId) FROM qnObject WHERE ClassId = 2 AND ObjectName = 'Globex Library')",
      "INSERT INTO qnLibrary (ObjectId, IsArchive) SELECT ObjectId, 1 FROM qnObject "
      "WHERE ObjectName = 'Acme Library'",
      "INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, "
      "StringValue) SELECT ObjectId, 2, 1, 0, 'The ACME orders' FROM qnObject "
      "WHERE ObjectName = 'Acme Library'",
      "INSERT INTO qnTrace (Sequence, TraceTime, EventId, ObjectId) SELECT "
      "(SELECT MAX(Sequence) + 1 FROM qnTrace), '2026-12-01 10:00:00', 4, ObjectId FROM qnObject "
      "WHERE ObjectName = 'Acme Library'",
  };
  for (const std::string& sql : setup) {
    ASSERT_EQ(server->ExecuteCommand(sql.c_str(), 0, 0), kTvrOk) << sql;
    server->FlushResults();
  }
  server->Commit();
  const HRTM trees =
      repo.queryExecute(session_, "Library Trees", "Repository Map To Diagrams", nullptr, 20);
  ASSERT_NE(trees, 0u) << repo.messageText(repo.nextMessageSerial() - 1);
  const int name = CellColumn(trees, "Name");
  HRTMROW acme = 0, model = 0;
  for (DWORD i = 0; i < rtm_get_nrows(trees); ++i) {
    const HRTMROW row = rtm_nth_row(trees, i);
    if (CellText(trees, row, name) == "Acme Library") acme = row;
    if (CellText(trees, row, name) == "Billing Model") model = row;
  }
  ASSERT_NE(acme, 0u);
  ASSERT_NE(model, 0u);
  const auto cell = [&](HRTMROW row, const char* column) {
    return CellText(trees, row, CellColumn(trees, column));
  };
  EXPECT_EQ(cell(acme, "Is Archive"), "1");
  EXPECT_EQ(cell(acme, "Description"), "The ACME orders");
  EXPECT_FALSE(rtm_is_null(CellColumn(trees, "Created"), acme)) << "the create entry's time";
  EXPECT_EQ(cell(model, "Model Type"), "1");
  EXPECT_EQ(cell(model, "Is Archive"), "0");
  EXPECT_EQ(cell(acme, "Model Type"), "0") << "a library is no model";
  rtm_delete(trees);
}

// With read-only results (the hosts' default) a text the user writes may
// only read: a change is refused with one clear message before it reaches
// the server, a change hidden in a reading statement is refused by the
// server, nothing changes, and the connection writes again afterwards.
TEST_P(LayerHostTest, ReadOnlyResultsRunOnlyTextsThatRead) {
  const FlatRepositoryCalls& repo = Repository();
  struct Flags {
    DWORD was = Browser().flags;
    ~Flags() { Browser().flags = was; }
  } flags;
  Browser().flags |= KWBR_READ_ONLY_RESULTS;
  auto count = [&] {
    const HRTM t = repo.queryExecuteText(
        session_, "Count", "SELECT CAST(COUNT(*) AS INTEGER) AS \"N\" FROM Orders", nullptr);
    const std::string n = t != 0 ? CellText(t, rtm_nth_row(t, 0), 0) : "failed";
    if (t != 0) rtm_delete(t);
    return n;
  };
  ASSERT_EQ(count(), "5") << "a select runs";
  struct Case {
    const char* sql;
    bool refusedBeforeTheServer;
  };
  std::vector<Case> cases = {
      {"DELETE FROM Orders WHERE OrderId = 5", true},
      {"  -- tidy up\n  delete from Orders", true},
      {"UPDATE Orders SET Amount = 0", true},
      {"DROP TABLE Orders", true},
      {"SELECT 1; DELETE FROM Orders", true},
      {"SELECT ';' AS x; DELETE FROM Orders", true},
      {"WITH gone AS (SELECT OrderId FROM Orders) DELETE FROM Orders WHERE OrderId IN "
       "(SELECT OrderId FROM gone)",
       false},
  };
  if (!Sqlite())
    cases.push_back(
        {"WITH gone AS (DELETE FROM Orders RETURNING OrderId) SELECT * FROM gone", false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const LONG before = repo.nextMessageSerial();
    const HRTM t = repo.queryExecuteText(session_, "Ad hoc", c.sql, nullptr);
    EXPECT_EQ(t, 0u);
    if (t != 0) rtm_delete(t);
    std::string said;
    for (LONG m = before; m < repo.nextMessageSerial(); ++m) said += repo.messageText(m) + "\n";
    if (c.refusedBeforeTheServer) {
      EXPECT_EQ(repo.nextMessageSerial() - before, 1) << said;
      EXPECT_NE(said.find("the results are read-only"), std::string::npos) << said;
    } else {
      EXPECT_GE(repo.nextMessageSerial() - before, 1) << "the server's refusal is told";
    }
    EXPECT_EQ(count(), "5");
  }
  // A select with comments (and on the server a closing semicolon) still runs.
  const HRTM ok = repo.queryExecuteText(
      session_, "Ad hoc",
      Sqlite() ? "/* mine */ SELECT OrderId FROM Orders WHERE Customer = 'ACME' -- done"
               : "/* mine */ SELECT OrderId FROM Orders WHERE Customer = 'ACME'; -- done",
      nullptr);
  ASSERT_NE(ok, 0u) << repo.messageText(repo.nextMessageSerial() - 1);
  EXPECT_EQ(rtm_get_nrows(ok), 3u);
  rtm_delete(ok);
  // The connection is back to writing: the update procedure stores.
  const HRTM call = AmountCall(126, 4);
  EXPECT_EQ(repo.serverCall(session_, "Orders_SetAmount", call), 1)
      << repo.messageText(repo.nextMessageSerial() - 1);
  rtm_delete(call);
  const HRTM amount = repo.queryExecuteText(session_, "Amount",
                                            "SELECT Amount FROM Orders WHERE OrderId = 4", nullptr);
  ASSERT_NE(amount, 0u);
  EXPECT_EQ(CellText(amount, rtm_nth_row(amount, 0), 0), "126");
  rtm_delete(amount);
  // Without read-only results the text runs as written.
  Browser().flags &= ~KWBR_READ_ONLY_RESULTS;
  repo.queryExecuteText(session_, "Ad hoc", "DELETE FROM Orders WHERE OrderId = 5", nullptr);
  EXPECT_EQ(count(), "4");
}

// reportbrowser's connect refused: a SQLite repository file that is not
// there is named so and no file is made (a new repository is still made
// in a new file); a wrong PostgreSQL password shows one message with the
// server's reason, which the program also prints.
TEST_P(LayerHostTest, ARefusedConnectSaysWhyOnceAndMakesNoFile) {
  host::DisconnectLayer();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  struct Quiet {
    ~Quiet() {
      CMessage::m_nMessageFlags |= kMsgNeverDisplay;
      CMessage::ClearEventLog();
    }
  } quiet;
  host::LayerConnection c = connection_;
  std::string expected;
  if (Sqlite()) {
    c.dataSource = (std::filesystem::path(db_.dataSource).parent_path() / "no-such.db").string();
    expected = "There is no repository file " + c.dataSource;
  } else {
    c.password = "not-the-password";
    expected = "password authentication failed";
  }
  box->Answer(IDOK);
  std::string why;
  EXPECT_FALSE(host::ConnectLayer(c, &why));
  EXPECT_NE(why.find(expected), std::string::npos) << why;
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_NE(box->Calls()[0].text.find(expected), std::string::npos) << box->Calls()[0].text;
  if (Sqlite()) {
    EXPECT_FALSE(std::filesystem::exists(c.dataSource)) << "no file is made";
    host::LayerConnection fresh = c;
    ASSERT_TRUE(host::CreateLayerRepository(fresh, "Fresh", &why)) << why;
    EXPECT_TRUE(std::filesystem::exists(c.dataSource)) << "a new repository makes its file";
    std::filesystem::remove(c.dataSource);
  }
}

// The second process of the edit test: reads order 4's amount.
TEST(LayerReader, DISABLED_ReadsTheAmount) {
  const char* place = std::getenv(kReaderFolder);
  if (place == nullptr) GTEST_SKIP() << "started by the edit test";
  const std::filesystem::path folder = place;
  std::ifstream in(folder / "connection");
  std::string kind, source, user, password, schema;
  std::getline(in, kind);
  std::getline(in, source);
  std::getline(in, user);
  std::getline(in, password);
  std::getline(in, schema);
  CQNServerProc proc(TypeOfKind(std::atoi(kind.c_str())));
  ASSERT_EQ(proc.Init(&Quiet, &Quiet), kTvrOk);
  ASSERT_EQ(proc.Connect(0, user.c_str(), password.c_str(), source.c_str()), kTvrOk);
  ASSERT_EQ(proc.OpenDatabase(schema.c_str()), kTvrOk) << schema;
  ASSERT_EQ(proc.ExecuteCommand("SELECT Amount FROM Orders WHERE OrderId = 4"), kTvrOk);
  HRTM table = 0;
  ASSERT_EQ(proc.CallRetrieveRTM(&table, "Amount", nullptr, 10, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, 0),
            kTvrOk);
  proc.FlushResults();
  ASSERT_NE(table, 0u);
  ASSERT_EQ(rtm_get_nrows(table), 1u);
  std::ofstream(folder / "amount") << CellText(table, rtm_nth_row(table, 0), 0) << "\n";
  rtm_delete(table);
  proc.Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, LayerHostTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) {
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
