// Report and view definitions: parameters, categories, the folder rules,
// running (named queries, log reports, query texts on SQLite and
// PostgreSQL, served reports), edits through stored procedures and the
// saved views file.
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/lfile.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/tests/shell_fixture.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_object.h"

namespace reportnav_test {
namespace {

using ReportDefTest = ShellTest;

TEST_F(ReportDefTest, ParametersAreThePercentTokensInOrder) {
  // A parameter is a percent sign followed by a name that starts with a letter. "%2x" starts with
  // a digit and "% " has no name, so neither counts, while a repeated name is listed each time it
  // occurs.
  CReportDef def(nullptr, "T", "select %Name_1, %2x, % , %Name_1 from x where y = '^u1'", "");
  EXPECT_EQ(def.Parameters(), (std::vector<std::string>{"%Name_1", "%Name_1"}));
  // The mark '^u1' in the text is what makes the report editable. The plain select below has no
  // such mark.
  EXPECT_TRUE(def.IsEditable());
  EXPECT_TRUE(def.HasParameter("%Name_1"));
  // Parameter names are compared with their case.
  EXPECT_FALSE(def.HasParameter("%name_1"));
  std::string name;
  EXPECT_TRUE(def.GetParameter(1, name));
  EXPECT_FALSE(def.GetParameter(2, name));
  EXPECT_FALSE(def.AcceptsNoRows());
  CReportDef insert(nullptr, "I", "select 1 as \"^i1\"", "");
  // The insert mark "^i1" lets a report be useful without any rows, since new ones can be added.
  // An update mark alone, as above, does not.
  EXPECT_TRUE(insert.AcceptsNoRows());
  CReportDef plain(nullptr, "P", "select 1", "");
  EXPECT_FALSE(plain.IsEditable());
}

TEST_F(ReportDefTest, CategoriesComeFromTheAuthorOfTheRow) {
  const HRTM table = MakeQueryTable();
  struct Case {
    const char* author;
    bool null;
    std::vector<std::string> categories;
  };
  // The author text is split at commas and empty parts count, so "A,,B" gives three categories and
  // an empty text gives one empty category. Only a null cell gives none.
  const Case cases[] = {
      {"A,,B", false, {"A", "", "B"}},
      {"", false, {""}},
      {"One", false, {"One"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.author);
    CReportDef def("p", AddQuery(table, "Q", "select 1", c.author, 0, c.null));
    // ASSERT, because the loop below asks for exactly that many categories.
    ASSERT_EQ(def.GetCategoryCount(), static_cast<int>(c.categories.size()));
    for (size_t i = 0; i < c.categories.size(); ++i) {
      std::string category;
      ASSERT_TRUE(def.GetCategory(static_cast<int>(i), category));
      EXPECT_EQ(category, c.categories[i]);
    }
    std::string past;
    EXPECT_FALSE(def.GetCategory(static_cast<int>(c.categories.size()), past) &&
                 !c.categories.empty());
  }
  // A definition without a row has no author cell to split, and its description comes from the
  // constructor's argument.
  CReportDef host(nullptr, "H", "select 1", "d");  // no row, no category
  EXPECT_EQ(host.GetCategoryCount(), 0);
  EXPECT_EQ(host.GetDescription(), "d");
  host.SetDescription("e");
  EXPECT_EQ(host.GetDescription(), "e");
}

// Six rows go through the folder rules. The author text, commas included, becomes the first part
// of the path and the query name the second. The flags decide which rows become definitions and
// which of these get nodes.
TEST_F(ReportDefTest, TheNamedQueriesMakeTheDefinitionsByTheFolderRules) {
  const HRTM table = MakeQueryTable();
  AddQuery(table, "Log1", "select 1", "Quillon Log Reports");
  AddQuery(table, "Sys", "select 1", "System Queries");
  AddQuery(table, "Hidden", "select 1", "##internal");
  AddQuery(table, "Edit", "select 1", "Editable Reports");
  AddQuery(table, "Mine", "select 1", "Me,Team");
  // The last argument marks the row itself as a system query, whatever its author says.
  AddQuery(table, "Flagged", "select 1", "Other", 1);
  Repo().queryList = table;
  struct Placing final : NoBrowserFolders {
    std::vector<std::string> placed;
    int createReportNodes(CReportDef* def) override {
      placed.push_back(def->Path());
      // The mark that stops a later load from placing the definition again. Without it the second
      // load below would place all five a second time.
      def->SetNodesCreated(TRUE);
      return 1;
    }
  } folders;
  SetBrowserFoldersHost(&folders);
  std::vector<std::string>& placed = folders.placed;

  // 0x10 leaves out the "Editable Reports" row. The "##internal" row is left out with either set
  // of flags, so four of the six rows remain.
  Browser().flags = 0x10 | 0x44;
  LoadReportDefs(1);
  std::vector<std::string> paths;
  for (CReportDef* def : ReportDefs()) paths.push_back(def->Path());
  EXPECT_EQ(paths, (std::vector<std::string>{"Quillon Log Reports^Log1", "System Queries^Sys",
                                             "Me,Team^Mine", "Other^Flagged"}));
  // System definitions (by category, or flagged) get no nodes without 0x01.
  EXPECT_EQ(placed, (std::vector<std::string>{"Me,Team^Mine"}));
  EXPECT_TRUE(FindReportDefByPath("Other^Flagged")->IsSystem());
  EXPECT_FALSE(FindReportDefByPath("Me,Team^Mine")->IsSystem());

  // Without 0x10 the editable reports come too (on a fresh list); 0x01 places system ones.
  DeleteAllReportDefs();
  placed.clear();
  Browser().flags = 0x01 | 0x44;
  LoadReportDefs(1);
  // The editable report joins the four from before. The "##" row is still missing.
  EXPECT_EQ(ReportDefs().size(), 5u);
  EXPECT_EQ(placed.size(), 5u);
  // A second load keeps the list and places nothing again.
  LoadReportDefs(1);
  EXPECT_EQ(ReportDefs().size(), 5u);
  EXPECT_EQ(placed.size(), 5u);

  DeleteAllReportDefs();
  // The list is emptied first, because a load reads the named queries only when there are no
  // definitions.
  Repo().queryList = 0;  // no rows, no definitions
  LoadReportDefs(1);
  EXPECT_TRUE(ReportDefs().empty());
}

// Two definitions may share a path. The search runs in creation order, so the later one is found
// only once the earlier is gone.
TEST_F(ReportDefTest, PathsFindTheFirstMadeExactly) {
  auto* first = new CReportDef("A^Same", "1", "", "");
  auto* second = new CReportDef("A^Same", "2", "", "");
  auto* middle = new CReportDef("A^Mid", "3", "", "");
  auto* last = new CReportDef("A^Last", "4", "", "");
  EXPECT_EQ(FindReportDefByPath("A^Same"), first);
  EXPECT_EQ(FindReportDefByPath("a^same"), nullptr);
  // The destructor takes the definition out of the list and the later ones move up, so an index
  // must not be kept across a deletion: last goes from 3 to 2.
  delete middle;
  EXPECT_EQ(last->IndexOf(), 2);
  delete first;
  EXPECT_EQ(FindReportDefByPath("A^Same"), second);
  EXPECT_EQ(second->IndexOf(), 0);
}

// A view takes its name, parameter values and description from its own table, and its row name and
// editability from the base report.
TEST_F(ReportDefTest, ViewsWrapTheirTableAndFollowTheirBase) {
  const HRTM table = MakeQueryTable();
  auto* base = new CReportDef("Me^Q", AddQuery(table, "Q", "select %Id where '^u1'", "Me"));
  const HRTM view = MakeViewTable("Wide", "Q");
  // ASSERT, because the path and the row name checked below both come from the base.
  ASSERT_EQ(FindViewBase(view), base);
  auto* def = new CViewDef(FindViewBase(view), view);
  // The base's path, a caret and the view's name.
  EXPECT_EQ(def->Path(), "Me^Q^Wide");
  EXPECT_EQ(def->GetTitle(), "Wide");
  EXPECT_EQ(def->GetBaseDef(), base);
  EXPECT_TRUE(def->IsEditable());
  // The values come from the view's table, not from the tokens of the base's text, which only name
  // "%Id".
  EXPECT_STREQ(def->GetParameterList(), "%Id=3");
  EXPECT_EQ(def->GetDescription(), "Saved view");
  EXPECT_EQ(def->GetRowName(), "Q");
  std::string path;
  EXPECT_FALSE(def->GetBaseReportPath(path));
  const HRTM replacement = MakeViewTable("Other", "Q");
  def->SetViewTable(replacement);
  EXPECT_EQ(def->GetViewTable(), replacement);
  // No report has the row name "Missing", so there is no base, and the answer is null rather than
  // some other report.
  EXPECT_EQ(FindViewBase(MakeViewTable("X", "Missing")), nullptr);

  // A report refuses a view table with message 6121.
  box_->Answer(IDOK);
  base->SetViewTable(MakeViewTable("Y", "Q"));
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "Internal error. View assigned to query definition.");
  // The refused table was not kept, so a report still answers 0 for its view table.
  EXPECT_EQ(base->GetViewTable(), 0u);
}

// Four kinds of report take four ways to their rows: a named query by its name, a log report by
// name with an archive file and the log filter, a definition without a row by its text, and a
// served report through its server.
TEST_F(ReportDefTest, ExecuteChoosesTheRepositoryCall) {
  const HRTM table = MakeQueryTable();
  auto* named = new CReportDef("Me^Q", AddQuery(table, "Q", "select 1", "Me"));
  auto* log =
      new CReportDef("Quillon Log Reports^Log Entries By User",
                     AddQuery(table, "Log Entries By User", "select 2", "Quillon Log Reports"));
  auto* text = new CReportDef(nullptr, "Ad hoc", "select 3", "");
  auto* served = new CReportDef("S^R", "R", "", "");
  // Only tested for being set, so any value other than null marks the report as served.
  served->SetOwnerServer(reinterpret_cast<void*>(1));
  const HRTM answer = rtm_create("answer", 1, 1);
  const HRTM servedAnswer = rtm_create("served", 1, 1);
  struct Server final : NoReportServers {
    CReportDef* served = nullptr;
    HRTM answer = 0;
    // Answers the table only for the expected definition, so a wrong one passed on would give 0.
    HRTM runServedReport(CReportDef* def) override { return def == served ? answer : 0; }
  } server;
  server.served = served;
  server.answer = servedAnswer;
  SetReportServersHost(&server);
  Repo().executeAnswer = answer;

  EXPECT_EQ(named->Execute(5), answer);
  EXPECT_EQ(Repo().lastName, "Q");
  // An ordinary named query has no argument, and its parameters are asked for through the frame's
  // call-back.
  EXPECT_TRUE(Repo().argumentNull);
  EXPECT_EQ(Repo().lastCallback, FrameHost().queryParameterCallback());
  EXPECT_EQ(Repo().lastFetch, 100);

  // The profile value holds several archive files separated by carets. The first one becomes the
  // argument of the query: "first.log" here.
  BrowserApp().WriteProfileString("log archive files", "first.log^second.log");
  EXPECT_EQ(log->Execute(5), answer);
  EXPECT_EQ(Repo().lastName, "Log Entries By User");
  EXPECT_FALSE(Repo().argumentNull);
  EXPECT_EQ(Repo().lastArgument, "first.log");
  EXPECT_EQ(Repo().lastCallback, LogFilter().logFilterCallback());
  EXPECT_EQ(Repo().lastFetch, 100);
  // A view of a log report is a log report too.
  auto* logView = new CViewDef(log, MakeViewTable("By user", "Log Entries By User"));
  BrowserApp().WriteProfileString("log archive files", "only.log");
  EXPECT_EQ(logView->Execute(5), answer);
  EXPECT_EQ(Repo().lastArgument, "only.log");

  EXPECT_EQ(text->Execute(5), answer);
  // Without a row there is no name the repository could look up, so title and text are sent
  // instead.
  EXPECT_EQ(Repo().calls.back(), "QNQueryExecuteText Ad hoc");
  EXPECT_EQ(Repo().lastText, "select 3");
  EXPECT_EQ(served->Execute(5), servedAnswer);
  // The defaults: no parameter value; every log entry passes.
  EXPECT_EQ(FrameHost().queryParameterCallback()(nullptr, "%Id", nullptr, 0), 0);
  EXPECT_EQ(LogFilter().logFilterCallback()(nullptr, "Filter", nullptr, 0), 1);
}

// When a stored procedure fails, the messages it left in the repository are copied into the
// browser's ring as silent ones. The user sees no box, but the texts can still be read.
TEST_F(ReportDefTest, AFailedServerCallCopiesTheRepositoryMessagesSilently) {
  CReportDef plain(nullptr, "P", "select 1", "");
  EXPECT_EQ(plain.CallServer("proc", 0), 0);  // not editable: nothing called
  EXPECT_TRUE(Repo().calls.empty());
  CReportDef editable(nullptr, "E", "select 1 as \"^u1\"", "");
  // The repository's serial before the call. With two messages waiting, those numbered 10 and 11
  // are the ones copied, and older ones are not.
  Repo().serial = 10;
  Repo().serverAnswer = 0;
  Repo().repositoryMessages = {"a", "b"};
  EXPECT_EQ(editable.CallServer("proc", 0), 0);
  EXPECT_EQ(Repo().calls.back(), "QNServerCall proc");
  std::vector<std::string> texts;
  for (CMessage* m : CMessage::Ring())
    if (m != nullptr) {
      texts.push_back(m->Text());
      EXPECT_EQ(m->Style(), kStyleSilent);
      EXPECT_EQ(m->Kind(), 1);
    }
  EXPECT_EQ(texts, (std::vector<std::string>{"repository message 10", "repository message 11"}));
  EXPECT_TRUE(box_->Calls().empty());
  Repo().serverAnswer = 1;
  // Success is passed on as the procedure's answer.
  EXPECT_EQ(editable.CallServer("proc", 0), 1);
}

// --- query texts on real databases -----------------------------------------------

AppServerInfo* TypeOfKind(int kind) {
  // Goes through the server types by index and takes the first of the wanted kind. Null means that
  // this build has none.
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// Serves as both the error and the message handler of a connection, so expected failures such as
// the query on a missing table print nothing.
int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

// The same test body runs once for each backend listed in the instantiation below.
class QueryTextTest : public ShellTest, public ::testing::WithParamInterface<pm::dbtest::Backend> {
 protected:
  void TearDown() override {
    // The current server is a global that points to proc_, so it is cleared before the connection
    // closes. Otherwise later code could run a query on a closed or deleted connection.
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    ShellTest::TearDown();
  }
  // A member rather than a local, so that TearDown closes the connection even when a failed ASSERT
  // leaves the test early.
  std::unique_ptr<CQNServerProc> proc_;
};

constexpr const char* kItemsSql[] = {"CREATE TABLE items (id INTEGER, name VARCHAR(40))",
                                     "INSERT INTO items VALUES (1, 'one')",
                                     "INSERT INTO items VALUES (2, 'two')"};

// The SQLite file with the items, made once for the binary; tests copy it.
const std::filesystem::path& SqliteItemsFile() {
  struct Made {
    std::filesystem::path folder;
    std::filesystem::path file;
    ~Made() {
      // The error code overload does not throw on a file system error, which a destructor must not
      // let escape.
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  };
  // A static local is initialized on the first call and destroyed when the program ends, so the
  // database is built once and its folder is removed at exit. If a step fails, file stays empty,
  // and the tests take that as the sign to skip.
  static Made made = [] {
    Made m;
    pm::dbtest::FreshDatabase db;
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db, &why)) return m;
    CQNServerProc proc(TypeOfKind(pm::dbtest::DbmsKindOf(pm::dbtest::Backend::kSQLite)));
    if (proc.Init(&Quiet, &Quiet) != kTvrOk ||
        proc.Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != kTvrOk)
      return m;
    for (const char* sql : kItemsSql)
      if (proc.ExecuteCommand(sql) != kTvrOk) return m;
    // Closed before the file is copied, so that the copy holds everything that was written.
    proc.Close();
    // Beside the tests' own folders, which go with each test.
    m.folder = pm::test::TempDir().parent_path().parent_path() /
               ("reportnav-items-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m.folder);
    m.file = m.folder / "items.db";
    std::filesystem::copy_file(db.dataSource, m.file);
    return m;
  }();
  return made.file;
}

TEST_P(QueryTextTest, AnAdHocSelectReturnsItsRowsWithTheirTypes) {
  pm::dbtest::UsePrivateOdbcConfiguration();
  const bool sqlite = GetParam() == pm::dbtest::Backend::kSQLite;
  // Asked before a database is made for the test, and only for SQLite, so a PostgreSQL run does
  // not build the file.
  if (sqlite && SqliteItemsFile().empty()) GTEST_SKIP() << "no SQLite";
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db, &why)) GTEST_SKIP() << why;
  // The SQLite copy replaces the fresh database file under the same name, which is why overwriting
  // is allowed. It has to happen before the connection opens that file.
  if (sqlite)
    std::filesystem::copy_file(SqliteItemsFile(), db.dataSource,
                               std::filesystem::copy_options::overwrite_existing);
  proc_ = std::make_unique<CQNServerProc>(TypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
  ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
  ASSERT_EQ(proc_->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()), kTvrOk);
  if (!sqlite) {  // a fresh database of the binary's one cluster
    // PostgreSQL has no file to copy, so the items are created by the same statements over the
    // connection.
    for (const char* sql : kItemsSql) ASSERT_EQ(proc_->ExecuteCommand(sql), kTvrOk);
  }

  // The browser's default repository calls run texts on the current connection.
  FlatRepositoryCalls calls = Repository();
  calls.queryExecuteText = nullptr;
  SetFlatRepositoryCalls(calls);
  CReportDef def(nullptr, "Items", "SELECT id, name FROM items ORDER BY id", "");
  // Without a current server the run ends with 0 instead of a table.
  EXPECT_EQ(def.Execute(0), 0u);  // no connection yet
  CQNObject::m_CurrentServer = proc_.get();
  const HRTM table = def.Execute(0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_name(table), "Items");
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  ASSERT_EQ(rtm_get_ncols(table), 2);
  // The backends may report an INTEGER column as either type, so both are accepted, and the value
  // is read with AsLong.
  EXPECT_TRUE(rtm_col_type(table, 0) == RTM_COL_LONG || rtm_col_type(table, 0) == RTM_COL_SHORT);
  EXPECT_EQ(rtm_col_type(table, 1), RTM_COL_STRING);
  // Rows count from 0 and the query orders them by id, so row 1 holds id 2 and row 0 the name
  // "one".
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(table, 1)).AsLong(), 2);
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(table, 0)).AsText(), "one");
  // Execute hands the table to the caller, who has to delete it.
  rtm_delete(table);
  CReportDef bad(nullptr, "Bad", "SELECT nothing FROM nowhere", "");
  // A statement the database rejects gives 0, the same answer as a missing connection.
  EXPECT_EQ(bad.Execute(0), 0u);
}

// A plain function pointer again, so the texts are gathered in a global that the test empties
// before use.
std::vector<std::string> g_hostMessages;
void HostMessage(const char* text) { g_hostMessages.push_back(text); }

// Follows a run from its announcement to the row count. The host hears of the execution first, and
// a successful run shows no message box.
TEST_P(QueryTextTest, TheExecuteRunTellsTheHostAndReturnsTheTable) {
  pm::dbtest::UsePrivateOdbcConfiguration();
  const bool sqlite = GetParam() == pm::dbtest::Backend::kSQLite;
  if (!sqlite) GTEST_SKIP() << "SQLite only";
  if (SqliteItemsFile().empty()) GTEST_SKIP() << "no SQLite";
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db, &why)) GTEST_SKIP() << why;
  std::filesystem::copy_file(SqliteItemsFile(), db.dataSource,
                             std::filesystem::copy_options::overwrite_existing);
  proc_ = std::make_unique<CQNServerProc>(TypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
  ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
  ASSERT_EQ(proc_->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()), kTvrOk);
  CQNObject::m_CurrentServer = proc_.get();
  FlatRepositoryCalls calls = Repository();
  calls.queryExecuteText = nullptr;
  SetFlatRepositoryCalls(calls);
  g_hostMessages.clear();
  Browser().messageProc = &HostMessage;

  CExecuteRun run("Items", "SELECT id, name FROM items ORDER BY id");
  const HRTM table = run.Run(0, nullptr);
  ASSERT_NE(table, 0u);
  ASSERT_FALSE(g_hostMessages.empty());
  // Searched for as a part of the text, so words around it do not matter.
  EXPECT_NE(g_hostMessages.front().find("Executing 'Items'"), std::string::npos);
  EXPECT_TRUE(box_->Calls().empty());
  run.ShowRowCount(static_cast<LONG>(rtm_get_nrows(table)));
  // The text is made from the number passed in, here the two items of the database.
  EXPECT_EQ(run.RowText(), "2 rows returned");
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(table, 1)).AsText(), "two");
  rtm_delete(table);
  Browser().messageProc = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryTextTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) {
                           // Names each instance after its backend, so that a failure report and a
                           // test filter show the database and not an index.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

// --- the views file ------------------------------------------------------------------

TEST_F(ReportDefTest, ViewsWrittenAtResetReadBackEqual) {
  const HRTM table = MakeQueryTable();
  AddQuery(table, "Q", "select 1", "Me");
  Repo().queryList = table;
  // 0x54 is 0x10 | 0x44, the flags an ordinary opening ends up with.
  Browser().flags = 0x54;
  LoadReportDefs(1);
  CReportDef* base = FindReportDefByPath("Me^Q");
  ASSERT_NE(base, nullptr);
  new CViewDef(base, MakeViewTable("Wide", "Q"));
  new CViewDef(nullptr, MakeViewTable("Orphan", "Gone"));
  // Without a base there is no path to build on, so the orphan's path is empty, but it still has
  // its place in the list.
  EXPECT_EQ(ReportDefs().back()->Path(), "");
  BrowserApp().SetObjectName("");
  // Writes the views file and deletes the definitions, so base must not be used from here on. The
  // checks below look the report up again.
  ResetBrowser();
  ASSERT_TRUE(std::filesystem::exists(DataFile("tevro.eqo")));

  // The next opening makes the definitions again, then the two views.
  LoadReportDefs(1);
  // One named query first, then the views in the order of the file, which is the order they were
  // made in. The indexes below rely on it.
  ASSERT_EQ(ReportDefs().size(), 3u);
  CReportDef* wide = ReportDefs()[1];
  CReportDef* orphan = ReportDefs()[2];
  ASSERT_TRUE(wide->IsView());
  EXPECT_EQ(wide->GetName(), "Wide");
  // The file holds no link to the report. The base is found anew by the query name in the view's
  // table, so it is the newly made definition.
  EXPECT_EQ(wide->GetBaseDef(), FindReportDefByPath("Me^Q"));
  EXPECT_EQ(wide->Path(), "Me^Q^Wide");
  EXPECT_STREQ(wide->GetParameterList(), "%Id=3");
  EXPECT_EQ(orphan->GetName(), "Orphan");
  EXPECT_EQ(orphan->GetBaseDef(), nullptr);
  EXPECT_EQ(orphan->Path(), "");
  const HRTM view = orphan->GetViewTable();
  EXPECT_EQ(rtm_get_ncols(view), 5);
  // The query name of the missing base is kept in column 1, so the view could find its base again
  // if such a query came back.
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(view, 0)).AsText(), "Gone");
  EXPECT_STREQ(rtm_row_val(3, rtm_nth_row(view, 0)).AsText(), "Saved view");
}

// Run in a child whose files may not grow past a few hundred bytes.
TEST_F(ReportDefTest, DISABLED_ChildWritesViewsPastItsFileLimit) {
  // Fifty view tables are far more than the limit lets through, so the write must fail part of the
  // way.
  for (int i = 0; i < 50; ++i)
    new CViewDef(nullptr, MakeViewTable(("View number " + std::to_string(i)).c_str(), "Q"));
  EXPECT_FALSE(WriteViewsFile(getenv("VIEWS_FILE")));
  bool logged = false;
  for (CMessage* m : CMessage::Ring())
    if (m != nullptr && m->Style() == kStyleSilent) logged = true;
  // The failure leaves a silent message in the ring, where the caller can find the cause.
  EXPECT_TRUE(logged);
}

// A file size limit stands in for a full disk. It applies to a child process, so the test's own
// files are not affected.
TEST_F(ReportDefTest, WithTheDiskFullTheOldViewsFileStaysWhole) {
  const auto file = pm::test::TempDir() / "views.eqo";
  // Not a valid views file on purpose: only its bytes are compared, and a single changed one would
  // show.
  const std::string old = "old views, whole";
  std::ofstream(file) << old;
  // The child inherits the environment, which is how it learns the path.
  setenv("VIEWS_FILE", file.c_str(), 1);
  std::string output;
  // The child may write at most 512 bytes to a file. Status 0 means that its own expectations
  // held: the write answered false and was logged.
  const int status = pm::test::RunTestInChild(
      "ReportDefTest.DISABLED_ChildWritesViewsPastItsFileLimit", 512, &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(pm::test::ReadFile(file), old);
  std::vector<std::string> left;
  // The temporary file's name begins with the full name of the target, so looking for that
  // beginning finds the target and any leftover.
  for (const auto& entry : std::filesystem::directory_iterator(pm::test::TempDir()))
    if (entry.path().filename().string().rfind("views.eqo", 0) == 0)
      left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"views.eqo"}) << "no temporary file is left";
  // Removed again, since the environment is shared by the tests that follow in this process.
  unsetenv("VIEWS_FILE");
}

}  // namespace
}  // namespace reportnav_test
