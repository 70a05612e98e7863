// The server-procedure object over a virtual driver manager (the Informix
// type on the ODBC module): return codes, recorded server errors, result
// retrieval with its row merging, names and built-in commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

// Answers the first registered type of this kind, or null. A null would not stop a test by itself,
// since the constructor takes null as the type at index 0.
AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// While false, a failing call leaves no server error number behind, which is how a test tells the
// two failure codes apart.
bool g_record = true;
// Serves as both the message and the error callback. The number goes into a static member, so it
// outlives the call and the object until something resets it.
int Record(SqlStruct*, const char*, LONG number, const char*) {
  if (g_record) CQNServerProc::m_nLastServerError = number;
  return 0;
}

// Each test gets a new proc_, built before SetUp runs. Building it empties the process-wide
// suppression lists, so no test inherits entries from the one before.
class ServerProc : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::InstallService(std::make_shared<pm::platform::ScriptedMessageBox>());
    pm::dbtest::InstallVirtualOdbc(&odbc_);
    g_record = true;
  }
  void TearDown() override {
    // proc_ is destroyed only after TearDown, so the connection is closed here while the virtual
    // driver manager is still installed.
    proc_.Close();
    pm::dbtest::RemoveVirtualOdbc();
    pm::platform::ResetServices();
  }
  void Connected() {
    ASSERT_EQ(proc_.Init(&Record, &Record), kTvrOk);
    ASSERT_EQ(proc_.Connect(0, "u", "secret", "ifx"), kTvrOk);
    // Forgets whatever connecting prepared, so that a test counts its own statements only.
    odbc_.prepared.clear();
  }
  pm::dbtest::VirtualOdbc odbc_;
  CQNServerProc proc_{TypeOfKind(179)};
};

TEST_F(ServerProc, ConnectWithoutAServerNameAnswersInitFailedWithoutACall) {
  ASSERT_EQ(proc_.Init(&Record, &Record), kTvrOk);
  EXPECT_TRUE(CQNServerProc::IsSuppressed(266, 0));
  EXPECT_TRUE(CQNServerProc::IsSuppressed(3903, 0));
  EXPECT_FALSE(CQNServerProc::IsSuppressed(-255, 0));
  // The call fails for want of a server name but still stores the user and password, which the
  // next Connect relies on.
  EXPECT_EQ(proc_.Connect(0, "u", "p", nullptr), kTvrInitFailed);
  EXPECT_FALSE(proc_.IsConnected());
  EXPECT_EQ(proc_.Connect(0, nullptr, nullptr, "ifx"), kTvrOk);  // the stored user and password
  // The Informix number joins the list on a successful Connect, not at Init.
  EXPECT_TRUE(CQNServerProc::IsSuppressed(-255, 0));
  EXPECT_EQ(proc_.GetUserName(), "u");
  EXPECT_EQ(proc_.GetPassword(), "p");
  proc_.Close();
  EXPECT_EQ(proc_.GetPassword(), "");  // wiped at Close
  EXPECT_EQ(proc_.m_pConnection, nullptr);
  // Suppression lists are process-wide; constructing empties them.
  CQNServerProc::Suppress(5, 1);
  // Suppressing a number twice needs only one Unsuppress to lift it.
  CQNServerProc::Suppress(5, 1);
  EXPECT_TRUE(CQNServerProc::IsSuppressed(5, 1));
  CQNServerProc::Unsuppress(5);
  EXPECT_FALSE(CQNServerProc::IsSuppressed(5, 1));
  CQNServerProc other(nullptr);
  EXPECT_EQ(other.GetDbmsSql(), ExtFindServerTypeByNdx(0));
  // proc_'s Init had put 266 on the list; constructing the other object removed it for both.
  EXPECT_FALSE(CQNServerProc::IsSuppressed(266, 0));
}

TEST_F(ServerProc, RecordedServerErrorsBecomeTheCallsFailure) {
  Connected();
  odbc_.executeResult = -1;
  // The callback recorded a number during the call, so the failure is reported as a server error.
  // The same failure without a number gives kTvrCommandFailed below.
  EXPECT_EQ(proc_.ExecuteCommand("UPDATE x SET y = 1"), kTvrCallFailed);
  g_record = false;
  // The number from the first failure is still in the static member and would otherwise be taken
  // for this call's error.
  CQNServerProc::m_nLastServerError = 0;
  EXPECT_EQ(proc_.ExecuteCommand("UPDATE x SET y = 1"), kTvrCommandFailed);
  // Text that is only a comment never reaches the driver: executeResult is still -1, yet the
  // answer is not a failure.
  EXPECT_EQ(proc_.ExecuteCommand("  -- nothing\n"), kTvrNothingToRun);
  g_record = true;
  odbc_.executeResult = 0;
  odbc_.columnTypes = {4};
  odbc_.rows = {{"1"}, {"2"}};
  // The row index counts from 0, so the first fetch succeeds and the second one fails.
  odbc_.fetchErrorAtRow = 1;
  ASSERT_EQ(proc_.ExecuteCommand("SELECT a FROM x"), kTvrOk);
  EXPECT_EQ(proc_.GetResults(), kTvrOk);
  EXPECT_EQ(proc_.FetchRow(), kTvrOk);
  EXPECT_EQ(proc_.FetchRow(), kTvrQueryFailed);
  proc_.Close();
  odbc_.connectResult = -1;
  ASSERT_EQ(proc_.Init(&Record, &Record), kTvrOk);
  EXPECT_EQ(proc_.Connect(0, "u", "p", "ifx"), kTvrInitFailed);
}

TEST_F(ServerProc, InputValuesAreNotRetrievedOutputsAreCounted) {
  Connected();
  LONG value = 9;
  ASSERT_EQ(proc_.CallInit("p"), kTvrOk);
  ASSERT_EQ(proc_.CallSetParam(-1, kParamInteger, &value, 4), kTvrOk);
  ASSERT_EQ(proc_.CallSetParam(-1, kParamOutput | kParamInteger, &value, 4), kTvrOk);
  // Two parameters were set, but only the one flagged kParamOutput counts.
  EXPECT_EQ(proc_.m_nOutputParams, 1);
  LONG out = 42;
  EXPECT_EQ(proc_.CallRetrieveValue(0, kParamInteger, &out, 4), kTvrOk);
  // Without kParamOutput the call succeeds and leaves the buffer alone: 42 stays, not the 9 that
  // was passed in.
  EXPECT_EQ(out, 42);
  proc_.CallEnd();
}

// Collects each merged row as "Id:Text" and counts the end calls. Answering 0 drops every row from
// the table, so the rows can be checked only through this record.
struct Kept : CKWAbstractQueryCallback {
  std::vector<std::string> rows;
  int ends = 0;
  LONG Filter(DWORD low, DWORD high, void*) override {
    // The high word is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    HRTMROW row = (static_cast<HRTMROW>(high) << 32) | low;
    if (!row) {
      ++ends;
      return 0;
    }
    rows.push_back(std::to_string(rtm_row_val(2, row).AsLong()) + ":" +
                   static_cast<const char*>(rtm_row_val(0, row).ptr));
    return 0;
  }
};

TEST_F(ServerProc, RowsWithATextColumnMergeIntoOneCallbackRowEach) {
  Connected();
  odbc_.columnTypes = {12, 4, 4};
  odbc_.columnNames = {"+Text", "-Seq", "Id"};
  odbc_.rows = {{"A", "1", "1"}, {"B", "2", "1"}, {"C", "1", "2"}};
  ASSERT_EQ(proc_.ExecuteCommand("SELECT * FROM texts"), kTvrOk);
  HRTM table = 0;
  Kept kept;
  // Starts at -1 so that an entry the call did not fill would show.
  std::vector<LONG> statistics(2, -1);
  ASSERT_EQ(proc_.CallRetrieveRTM(&table, "texts", nullptr, 10, nullptr, &kept, nullptr, nullptr,
                                  &statistics, 2),
            kTvrOk);
  // A and B share Id 1 and are joined in Seq order into "1:AB"; C has Id 2 and stays alone.
  EXPECT_EQ(kept.rows, (std::vector<std::string>{"1:AB", "2:C"}));
  EXPECT_EQ(kept.ends, 1);
  ASSERT_NE(table, 0u);
  // The filter rejected both rows, yet the table itself exists and the caller has to delete it.
  EXPECT_EQ(rtm_get_nrows(table), 0u);
  // Counts the three rows fetched, not the two left after merging.
  EXPECT_EQ(statistics[0], 3);
  // Three one-character texts plus 4 bytes for each of the six integers (two in each of three
  // rows) make 27.
  EXPECT_EQ(statistics[1], 3 + 4 * 6);
  rtm_delete(table);
}

// Cancels the retrieval at the first progress call.
int StopAtFirst(int, int, int, int) { return 0; }

TEST_F(ServerProc, NoRowsOrACancelLeaveTheHandleZero) {
  Connected();
  odbc_.columnTypes = {4, 12};
  odbc_.columnNames = {"Id", "Name"};
  ASSERT_EQ(proc_.ExecuteCommand("SELECT * FROM empty"), kTvrOk);
  HRTM table = 0;
  EXPECT_EQ(proc_.CallRetrieveRTM(&table, "t", nullptr, 10, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0),
            kTvrOk);
  EXPECT_EQ(table, 0u);
  odbc_.rows = {{"1", "a"}, {"2", "b"}};
  ASSERT_EQ(proc_.ExecuteCommand("SELECT * FROM two"), kTvrOk);
  EXPECT_EQ(proc_.CallRetrieveRTM(&table, "t", nullptr, 10, &StopAtFirst, nullptr, nullptr, nullptr,
                                  nullptr, 0),
            kTvrOk);
  // A cancel answers kTvrOk just as an empty result does, so callers must check the handle before
  // using the table.
  EXPECT_EQ(table, 0u);
  // Informix: an "Origin Id" column is typed bytes; the given names rename.
  ASSERT_EQ(proc_.ExecuteCommand("SELECT * FROM two"), kTvrOk);
  std::vector<std::string> names = {"Origin Id", ""};
  EXPECT_EQ(proc_.CallRetrieveRTM(&table, "t", "second", 10, nullptr, nullptr, nullptr, &names,
                                  nullptr, 0),
            kTvrOk);
  ASSERT_NE(table, 0u);
  // The second name, when given, wins over "t" as the table's name.
  EXPECT_STREQ(rtm_name(table), "second");
  EXPECT_EQ(rtm_col_type(table, 0), RTM_COL_BYTES);
  EXPECT_STREQ(rtm_col_name(table, 0), "Origin Id");
  EXPECT_EQ(rtm_get_nrows(table), 2u);
  rtm_delete(table);
}

// A shortened word keeps its head and tail: the 26 letters become "abcdefghi" plus "rstuvwxyz", 9
// + 9 = 18. With five words the four separators leave 14 letters, shared as 3, 3, 3, 3 and 2. A
// name of exactly 18 characters is not touched.
TEST(ServerProcNames, InformixNamesAreShortenedToEighteen) {
  struct Case {
    const char* name;
    const char* shortened;
  } cases[] = {{"customer_order_line_item", "cuer_orer_line_itm"},
               {"abcdefghijklmnopqrstuvwxyz", "abcdefghirstuvwxyz"},
               {"aaaa_bbbb_cccc_dddd_eeee", "aaa_bbb_ccc_ddd_ee"},
               {"exactly_eighteen_c", "exactly_eighteen_c"},
               {"short", "short"}};
  for (const Case& c : cases) EXPECT_EQ(ShortenInformixName(c.name), c.shortened) << c.name;
  // Names made mostly of separators leave few letters to share out, so only the length limit is
  // checked.
  for (const char* odd :
       {"____________________", "_a_b_c_d_e_f_g_h_i_j_k_", "a__________________b"}) {
    EXPECT_LE(ShortenInformixName(odd).size(), 18u) << odd;
  }
}

TEST_F(ServerProc, CommandsByNumberAreFilledOrRefused) {
  Connected();
  // Informix command 1 takes one "%s".
  EXPECT_EQ(proc_.ExecuteCommand(1, {"repo"}), kTvrOk);
  ASSERT_EQ(odbc_.prepared.size(), 1u);
  EXPECT_EQ(odbc_.prepared[0], "select partnum from sysmaster:sysdatabases where name = 'repo'");
  // The quotes and spaces make this no plain name, so it is refused before anything is prepared;
  // the count below stays at 1.
  EXPECT_EQ(proc_.ExecuteCommand(1, {"x' OR '1'='1"}), kTvrCommandFailed);
  EXPECT_EQ(proc_.ExecuteCommand(1, {}), kTvrCommandFailed);  // no argument for its "%s"
  EXPECT_EQ(odbc_.prepared.size(), 1u);
  EXPECT_EQ(proc_.ExecuteCommand(3), kTvrNothingToRun);  // an empty command
  // For this server type the owner is left out of the full name.
  EXPECT_EQ(proc_.ObjectFullName("o", "n"), "n");
}

}  // namespace
