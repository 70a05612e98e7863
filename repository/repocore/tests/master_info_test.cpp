// The master information of a server on both backends: install types from
// the master tables present, the master row's values, the conversion's
// refusals, the server's databases and data files; and the cell reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
using Output = CQNMasterInfo::Output;

// Six outputs take the cells of two rows of three columns in reading order: the first three get
// "42x", 7 and the byte block, the last three get "second row", the null in b and the null in c.
// Each output names the kind it wants, whatever the column's own type is.
TEST(MasterCells, ValuesGoIntoTheOutputsRowByRowAndConvertToTheirKinds) {
  const HRTM table = rtm_create("m", 0, 3);
  rtm_col_add(table, RTM_COL_STRING, "a");
  rtm_col_add(table, RTM_COL_LONG, "b");
  rtm_col_add(table, RTM_COL_BYTES, "c");
  HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text("42x"));
  rtm_row_set(table, row, 1, RtmValue::Number(7));
  // The table takes the block (from the standard heap).
  auto* block = static_cast<BYTE*>(std::malloc(6));
  for (BYTE i = 0; i < 6; ++i) block[i] = static_cast<BYTE>(i + 1);
  rtm_row_set(table, row, 2, RtmValue::Bytes(block, 6));
  row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text("second row"));  // column b stays null
  std::string text, fromNumber, next;
  // The numbers start at -1, so a 0 found later was written by the call and is not a leftover.
  LONG number = -1, fromText = -1, nullNumber = -1;
  // There is room for four of the block's six bytes. The nines would show if the copy were skipped
  // instead of cut.
  BYTE bytes[4] = {9, 9, 9, 9};
  CQNMasterInfo::ProceedRTM(table, {{Output::kText, &text},
                                    {Output::kText, &fromNumber},
                                    {Output::kBytes, bytes, sizeof bytes},
                                    {Output::kLong, &fromText},
                                    {Output::kLong, &nullNumber},
                                    {Output::kText, &next}});
  EXPECT_EQ(text, "42x");
  EXPECT_EQ(fromNumber, "7");
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 4), (std::vector<BYTE>{1, 2, 3, 4})) << "cut";
  EXPECT_EQ(fromText, 0) << "\"second row\" is no number";
  EXPECT_EQ(nullNumber, 0);
  EXPECT_EQ(next, "") << "a null byte block reads as an empty text";
  // Fewer outputs than cells: the rest is left alone.
  CQNMasterInfo::ProceedRTM(table, {{Output::kLong, &number}});
  // Reading "42x" as a number keeps the leading digits and drops the rest, unlike "second row",
  // which has none and gave 0.
  EXPECT_EQ(number, 42);
  // A zero table handle has to be accepted as well; the check is that the call returns.
  CQNMasterInfo::ProceedRTM(0, {{Output::kLong, &number}});
  rtm_delete(table);

  // A name goes into SQL text unquoted, so quotes, separators, comment openers, blanks, line
  // breaks and the empty name are refused, while letters, digits, "_" and "$" pass.
  for (const char* bad : {"", "a'b", "a;b", "a--b", "a b", "x/*", "a\nb"})
    EXPECT_FALSE(CQNMasterInfo::IsValidName(bad)) << bad;
  for (const char* good : {"main", "public", "Rep_1", "a$b"})
    EXPECT_TRUE(CQNMasterInfo::IsValidName(good)) << good;
  // Length alone is enough for a refusal: 129 plain letters fail.
  EXPECT_FALSE(CQNMasterInfo::IsValidName(std::string(129, 'a')));
}

// Runs the cases on a real, fresh database per backend. The connection is published through the
// static CQNObject::m_CurrentServer, which is how the static ServerGetMasterInfo and
// ServerConvertObsolete calls reach it, so a test needs no handle of its own.
class MasterInfoTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A skip leaves SetUp at once with proc_ still null; TearDown runs all the same and therefore
    // tests the pointer.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    // Both backends keep the master tables in their default schema, which SQLite calls "main" and
    // PostgreSQL "public".
    master_ = GetParam() == Backend::kSQLite ? "main" : "public";
  }
  void TearDown() override {
    // The cached information is static and would otherwise answer the next test with this
    // database's values. It goes first, while the connection is still open, and the static server
    // pointer is cleared before the object behind it is destroyed.
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    RepoCoreTest::TearDown();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    // Pending results are flushed so that the next command can use the same connection. The answer
    // comes from the execution itself, not from the flush.
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  // Creates the current generation's master table with one row. A failed ASSERT in a helper like
  // this returns from the helper only; the calling test goes on with the failure recorded.
  void CurrentMaster() {
    ASSERT_TRUE(
        Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName "
            "VARCHAR(128), Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
    ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
  }
  // Creates the previous generation's table. Its Build column is text, and "88 beta" is there to
  // check that the leading number is what gets read.
  void PreviousMaster() {
    ASSERT_TRUE(
        Run("CREATE TABLE tvr_Master (RepositoryName VARCHAR(128), DatabaseName "
            "VARCHAR(128), Version INTEGER, Generation INTEGER, Build VARCHAR(20))"));
    ASSERT_TRUE(Run("INSERT INTO tvr_Master VALUES ('Old', 'olddb', 302, 3000, '88 beta')"));
  }
  // Drops the cached instance and reads the server again, so the answer reflects the tables as
  // they are now. Pointers taken from ServerGetMasterInfo before this call must not be used after
  // it, which is why the tests fetch info anew.
  QN_INSTALL_TYPE Fresh() {
    CQNObject::ServerClearMasterInfo();
    return CQNObject::ServerGetMasterInfo(master_.c_str())->GetInstallType();
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  std::string master_;
};

// Walks one database through its states by adding and dropping tables, and checks the install type
// and the conversion's answer in each. The type is a set of flags: current row and previous tables
// together make 3, and the conversion's own table raises that to 7. The order matters, since each
// step builds on the tables the former one left.
TEST_P(MasterInfoTest, InstallTypesFollowTheMasterTablesPresent) {
  EXPECT_EQ(Fresh(), 0u) << "a fresh server";
  CurrentMaster();
  ASSERT_EQ(Fresh(), kInstallCurrentRow);
  // A null name is enough here because Fresh has just loaded the instance; the cached one is
  // handed back.
  CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(nullptr);
  EXPECT_TRUE(info->IsCurrentMasterPresent());
  EXPECT_EQ(info->GetRepositoryName(), "Rep");
  EXPECT_EQ(info->GetSecondValue(), "rep");
  EXPECT_EQ(info->GetThirdValue(), 400);
  EXPECT_EQ(info->GetFourthValue(), 4415);
  EXPECT_EQ(info->GetFifthValue(), 1207);
  EXPECT_EQ(info->GetMasterDatabase(), master_);
  // A different name does not cause a reload. Whoever wants another master has to clear the cache
  // first.
  EXPECT_EQ(CQNObject::ServerGetMasterInfo("other"), info) << "the cached one stays";
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerConvertObsolete(false, false), 0);
  EXPECT_EQ(LastBoxText(), "Obsolete Quillon tables can't be found. Can't proceed with conversion");

  PreviousMaster();
  ASSERT_EQ(Fresh(), kInstallCurrentRow | kInstallPreviousTables);
  info = CQNObject::ServerGetMasterInfo(nullptr);
  EXPECT_EQ(info->GetPreviousRepositoryName(), "Old");
  EXPECT_EQ(info->GetPreviousSecondValue(), "olddb");
  EXPECT_EQ(info->GetPreviousThirdValue(), 302);
  EXPECT_EQ(info->GetPreviousFifthValue(), 88) << "the text's number";
  // Type 3 converts; these servers have no conversion scripts to run.
  EXPECT_EQ(CQNObject::ServerConvertObsolete(true, true), 0);

  ASSERT_TRUE(Run("CREATE TABLE qnzConvertObject (ObjectId INTEGER)"));
  // 3 for the two generations plus 4 for qnzConvertObject, the sign of a finished conversion.
  ASSERT_EQ(Fresh(), 7u);
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerConvertObsolete(false, false), 0);
  EXPECT_EQ(LastBoxText(), "Quillon already converted to 4.1. Nothing to do!");

  ASSERT_TRUE(Run("DROP TABLE qnzConvertObject"));
  ASSERT_TRUE(Run("DROP TABLE qnMaster"));
  // With the current table gone there is no current row to convert into, so the conversion reports
  // an error. The 3.0.2 in its text corresponds to the 302 in the previous master row.
  ASSERT_EQ(Fresh(), kInstallPreviousTables);
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerConvertObsolete(false, false), 0);
  EXPECT_EQ(LastBoxText(), "Errors converting Quillon from 3.0.2 to 4.1. Contact techsupport");

  // Refresh rereads in place.
  CurrentMaster();
  // Nothing was cleared since the last Fresh, so the cached object, which knew the previous tables
  // only, has to pick up the new qnMaster by itself and answer 3.
  EXPECT_EQ(CQNObject::ServerGetMasterInfo(nullptr)->Refresh(), 3u);
}

// What the connection, the status call and the repository's deletion ask of
// the master information, answered by the cached instance.
TEST_P(MasterInfoTest, TheConnectionsQuestionsAreAnsweredByTheCachedInformation) {
  pm::repocore::MasterInfoHost& calls = pm::repocore::CurrentMasterInfoHost();
  // A leftover value, so that the empty build number further down proves the read overwrites it
  // even without a master row.
  CQNObject::SetClientBuildNumber("stale");
  CQNObject::SetUJMMasterDB(master_.c_str());
  EXPECT_EQ(calls.loadedServerName(), "") << "nothing loaded: a deletion is refused";
  EXPECT_TRUE(calls.hasCurrentMasterRow()) << "nothing loaded: the current procedures";
  calls.readClientBuildNumber();
  EXPECT_EQ(CQNObject::GetClientBuildNumber(), "") << "no master row";
  calls.clear();
  EXPECT_EQ(CQNObject::m_info, nullptr);

  CurrentMaster();
  calls.readClientBuildNumber();
  // The integer column ClientBuild arrives as text.
  EXPECT_EQ(CQNObject::GetClientBuildNumber(), "1207");
  EXPECT_EQ(calls.loadedServerName(), master_);
  EXPECT_EQ(calls.masterRowValue(), "rep");
  EXPECT_TRUE(calls.hasCurrentMasterRow());
  if (GetParam() == Backend::kPostgreSQL) {
    // The leading blank and the capital are ignored in the comparison, so " Public" finds the
    // schema public.
    EXPECT_TRUE(calls.findDB(" Public"));
  }
  EXPECT_FALSE(calls.findDB("nowhere"));
  calls.forgetServerName();
  EXPECT_EQ(calls.loadedServerName(), "");

  // Only the previous generation: its procedures and its build number.
  ASSERT_TRUE(Run("DROP TABLE qnMaster"));
  PreviousMaster();
  // Without this the cached instance would still report the dropped qnMaster.
  calls.clear();
  calls.readClientBuildNumber();
  EXPECT_EQ(CQNObject::GetClientBuildNumber(), "88");
  EXPECT_FALSE(calls.hasCurrentMasterRow());
  // A test's own answer replaces one member; the others stay the real ones.
  struct Elsewhere : pm::repocore::BuiltMasterInfo {
    std::string loadedServerName() override { return "elsewhere"; }
  } mine;
  // The host keeps a pointer to a local object, so it has to be put back with a null before the
  // test returns.
  pm::repocore::SetMasterInfoHost(&mine);
  EXPECT_EQ(pm::repocore::CurrentMasterInfoHost().loadedServerName(), "elsewhere");
  // Not overridden by mine, so this comes from the built-in code, which sees the previous tables
  // alone.
  EXPECT_FALSE(pm::repocore::CurrentMasterInfoHost().hasCurrentMasterRow());
  pm::repocore::SetMasterInfoHost(nullptr);
  // The master name is static and outlives the test, so it is taken back here.
  CQNObject::SetUJMMasterDB(nullptr);
}

TEST_P(MasterInfoTest, ANameThatCannotStandInSqlRunsNothing) {
  // A readable master row exists, so on PostgreSQL the 0 below comes from refusing the name and
  // not from a missing table.
  CurrentMaster();
  CQNMasterInfo info("pub'lic", 0);
  if (GetParam() == Backend::kPostgreSQL) {
    EXPECT_EQ(info.GetInstallType(), 0u) << "refused before any command";
    EXPECT_EQ(info.GetRepositoryName(), "");
  }
  CQNMasterInfo none(nullptr, 0);
  EXPECT_EQ(none.GetInstallType(), 0u) << "no name: nothing is read";
  EXPECT_EQ(none.Load(nullptr), 0u);
}

TEST_P(MasterInfoTest, TheServersDatabasesAndDataFiles) {
  CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(master_.c_str());
  const HRTM files = info->GetAutoResizeRTM();
  ASSERT_NE(files, 0u);
  ASSERT_GE(rtm_get_nrows(files), 1u);
  const int autoextend = rtm_col_index(files, "autoextend");
  // Row handles are walked until 0, which marks the end of the table. The column index is looked
  // up once by name, outside the loop.
  for (HRTMROW row = rtm_nth_row(files, 0); row != 0; row = rtm_row_next(files, row))
    EXPECT_EQ(rtm_row_val(autoextend, row).AsLong(), 1);
  EXPECT_EQ(CQNMasterInfo::m_hRtmDBAutoResize, files);
  ASSERT_NE(info->GetRTM(), 0u);
  if (GetParam() == Backend::kPostgreSQL) {
    EXPECT_TRUE(info->FindDB("public"));
    EXPECT_TRUE(info->FindDB("  PUBLIC "));
    EXPECT_FALSE(info->FindDB("nowhere"));
  } else {
    EXPECT_FALSE(info->FindDB("nowhere"));
  }
  // The shared tables go with the last instance only.
  auto* second = new CQNMasterInfo(*info);
  CQNObject::ServerClearMasterInfo();
  EXPECT_NE(CQNMasterInfo::m_hDBInfoRTM, 0u) << "another instance still reads it";
  delete second;
  EXPECT_EQ(CQNMasterInfo::m_hDBInfoRTM, 0u);
  EXPECT_EQ(CQNMasterInfo::m_hRtmDBAutoResize, 0u);
  EXPECT_EQ(CQNMasterInfo::m_nCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MasterInfoTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// Oracle and Informix, on a recording connection: the commands each sends
// for the master information, and the row it reads. The one scripted row
// answers both the master-table question and the master row.
class RecordedMasterTest : public RepoCoreTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(GetParam()));
    proc_->SetRecorder(&rec_);
    // Init makes calls on the recorder as well, so the record is emptied at the end of SetUp and
    // Sent later shows just what the master information asked.
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    // The first column is simply "name": its value QNMASTER has to pass as the found table's name
    // and, in the master row, as the repository name.
    rec_.tableColumns = {"name", "SchemaName", "Version", "Generation", "ClientBuild"};
    rec_.tableRow = {{RTM_COL_STRING, "QNMASTER"},
                     {RTM_COL_STRING, "REP"},
                     {RTM_COL_LONG, "400"},
                     {RTM_COL_LONG, "4415"},
                     {RTM_COL_LONG, "1207"}};
    rec_.calls.clear();
  }
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    proc_.reset();
    RepoCoreTest::TearDown();
  }
  // The statements sent, in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const std::string& c : rec_.calls) {
      const std::size_t colon = c.find(':');
      // Comparing the whole part before the colon keeps out calls whose names merely begin the
      // same way.
      if (colon != std::string::npos && c.compare(0, colon, "ExecuteCommand") == 0)
        out.push_back(c.substr(colon + 1));
    }
    return out;
  }
  pm::dbtest::RecordingConnection rec_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_P(RecordedMasterTest, TheMasterIsReadWithTheServersOwnCommands) {
  const bool oracle = GetParam() == kDbmsOracle;
  // Oracle reads the master of the login's schema: no master name needed.
  CQNMasterInfo info(oracle ? nullptr : "qnmaster1", GetParam());
  EXPECT_EQ(info.GetInstallType(), kInstallCurrentRow);
  // The scripted row's first value again, now read as the repository name.
  EXPECT_EQ(info.GetRepositoryName(), "QNMASTER");
  EXPECT_EQ(info.GetSecondValue(), "REP");
  EXPECT_EQ(info.GetThirdValue(), 400);
  EXPECT_EQ(info.GetFourthValue(), 4415);
  EXPECT_EQ(info.GetFifthValue(), 1207);
  const std::vector<std::string> sent = Sent();
  // The master tables, the master row, the conversion's table.
  ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(rec_.calls);
  if (oracle) {
    EXPECT_NE(sent[0].find("ALL_OBJECTS O1"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[1], "SELECT * from qnMaster");
    // Oracle stores unquoted names in upper case, so the catalog is searched for the upper-case
    // form. Informix below is asked with the spelling as created.
    EXPECT_NE(sent[2].find("'QNZCONVERTOBJECT'"), std::string::npos) << sent[2];
  } else {
    // Informix statements come as the connection rewrites them.
    EXPECT_NE(sent[0].find("FROM qnmaster1:systables"), std::string::npos) << sent[0];
    // Informix writes a table of another database as database:table, so the master name becomes
    // part of the statement.
    EXPECT_EQ(sent[1], "SELECT * FROM qnmaster1:qnMaster");
    EXPECT_NE(sent[2].find("FROM qnmaster1:systables where tabname = 'qnzConvertObject'"),
              std::string::npos)
        << sent[2];
  }
  // Every database exists there: no question is asked.
  rec_.calls.clear();
  EXPECT_TRUE(info.FindDB("anything"));
  EXPECT_TRUE(Sent().empty());
}

TEST_P(RecordedMasterTest, AMasterNameThatCannotStandInSqlSendsNothing) {
  if (GetParam() == kDbmsOracle) GTEST_SKIP() << "Oracle's commands name no master";
  CQNMasterInfo info("a;b", GetParam());
  // Nothing sent and nothing found: the scripted row would have produced a current row had any
  // question gone out.
  EXPECT_EQ(info.GetInstallType(), 0);
  EXPECT_TRUE(Sent().empty()) << ::testing::PrintToString(rec_.calls);
}

INSTANTIATE_TEST_SUITE_P(Servers, RecordedMasterTest, ::testing::Values(kDbmsOracle, kDbmsInformix),
                         [](const auto& info) {
                           return std::string(info.param == kDbmsOracle ? "Oracle" : "Informix");
                         });

}  // namespace
}  // namespace repocore_test
