// The CT-Library module through a virtual Open Client: initialisation and
// clean-up of each connection's context, connect steps and their
// complaints, language commands and procedure calls with their results,
// result columns into result tables, the Sybase bulk copy and the message
// callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/ctlib_module.h"
#include "repository/dbaccess/testing/virtual_ctlib.h"

namespace {

using pm::dbtest::CtResult;
using pm::dbtest::VirtualCtlib;
using pm::platform::ScriptedMessageBox;
namespace ct = pm::dbclient::ctlib;

// Picks the type by its module, 10, the same number the Host helper below passes by hand. The
// result is nullptr if the table has no such type.
AppServerInfo* SybaseType() {
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->Module == 10) return t;
  }
  return nullptr;
}

struct Report {
  SqlStruct* conn;
  // A copy, so a test can look at the message after the callback has returned.
  std::string text;
  LONG number;
};
// The callbacks are plain functions with no room for a test object, so the running fixture
// publishes its list here. While it is nullptr, messages are dropped.
std::vector<Report>* g_reports = nullptr;

// Serves as error callback and message callback alike, so both kinds of message land in one list
// in the order they arrive. A null text is stored as an empty one.
int Collect(SqlStruct* conn, const char* text, LONG number, const char*) {
  if (g_reports) g_reports->push_back({conn, text ? text : "", number});
  return 0;
}

// Offers two sorts of connection: Connect goes through the call set, Host through the server
// functions beneath it. The tests compare the two, since the module complains and filters messages
// differently for each. Both helpers record their connections, and TearDown closes what is
// recorded, so a test that closes and frees a connection itself must take it off the list.
class Ctlib : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_shared<ScriptedMessageBox>();
    pm::platform::InstallService(box_);
    // Puts the module's state back to the start, so what an earlier test loaded has no effect. The
    // library is not installed here, because some tests run without it or set up its failures
    // first.
    ct::ResetForTests();
    g_reports = &reports_;
  }
  void TearDown() override {
    // The connections are closed while the virtual library and the report list still exist, as
    // closing calls into the library and may bring messages.
    for (HSQL c : conns_) CloseAppServer(c);
    for (HSQL c : hosts_) {
      serverCloseDatabase(c);
      serverCleanup(&c);
    }
    pm::dbtest::RemoveVirtualCtlib();
    g_reports = nullptr;
    pm::platform::ResetServices();
  }
  // The library works on lib_ itself and not on a copy, so a test can change results or failures
  // after installing it.
  void Install(bool withoutLibcs = false) { pm::dbtest::InstallVirtualCtlib(&lib_, withoutLibcs); }
  HSQL Connect() {
    HSQL conn = nullptr;
    EXPECT_EQ(InitAppServer(&conn, SybaseType(), &Collect, &Collect), 0);
    if (!conn) return nullptr;
    // Recorded before connecting, so a connection whose login fails is still closed at the end.
    conns_.push_back(conn);
    EXPECT_EQ(ConnectAppServer(conn, 0, "sa", "pw", "SYB"), 0);
    return conn;
  }
  // With open false the connection is initialised but not opened, which lets a test make the open
  // itself and watch it fail.
  HSQL Host(bool open = true) {
    HSQL conn = nullptr;
    serverInitSqlStruct(&conn, 0, 0, 10, 173, 12, 0, 0, "Sybase SQL Server", 0, nullptr);
    // A host gets an error callback but no message callback.
    serverSetErrorProc(conn, &Collect);
    hosts_.push_back(conn);
    EXPECT_EQ(serverInitServers(conn, 0), 0);
    if (open) {
      EXPECT_EQ(serverOpenDatabase(conn, nullptr, 0, "u", "p", "SYB", 0, 0), 0);
    }
    return conn;
  }
  // Joins caption and text with a bar, so that one comparison checks which boxes came up, in what
  // order and with what words.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls()) out.push_back(c.caption + "|" + c.text);
    return out;
  }

  VirtualCtlib lib_;
  std::shared_ptr<ScriptedMessageBox> box_;
  std::vector<Report> reports_;
  std::vector<HSQL> conns_;
  std::vector<HSQL> hosts_;
};

TEST_F(Ctlib, ConnectSetsTheLoginPropertiesAndCloseTakesASecond) {
  Install();
  HSQL conn = Connect();
  // The comparison includes the order: user, password and application name are set one after the
  // other, and a failure in one of them ends the sequence.
  EXPECT_EQ(lib_.Starting("ct_con_props:"),
            (std::vector<std::string>{"ct_con_props:34,user=sa", "ct_con_props:34,password=pw",
                                      "ct_con_props:34,app=Dbclient_tests"}));
  EXPECT_EQ(lib_.Count("ct_connect:SYB,-9"), 1);
  EXPECT_EQ(lib_.Starting("ct_callback:"),
            (std::vector<std::string>{"ct_callback:34,3", "ct_callback:34,2"}));
  EXPECT_EQ(IsAppServerConnected(conn), 1);
  EXPECT_EQ(conn->CtFlag, 1);
  // The steady clock is not moved by changes of the system time, so the lower bound of one second
  // holds.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(serverCloseDatabase(conn), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(IsAppServerConnected(conn), 0);
  EXPECT_EQ(lib_.Count("ct_close:301"), 1);
  EXPECT_EQ(lib_.Count("ct_con_drop"), 1);
  // An orderly connect and close shows no message box.
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(Ctlib, CleanUpReleasesEachConnectionsContext) {
  Install();
  HSQL a = Connect();
  HSQL b = Connect();
  ASSERT_NE(a, b);
  // Each connection has a context of its own. If the two shared one, closing the first would take
  // the library away from the second.
  EXPECT_EQ(lib_.contextsAlive, 2);
  CloseAppServer(a);
  // CloseAppServer has ended this connection, so it must leave the list or TearDown would close it
  // again.
  conns_.erase(conns_.begin());
  EXPECT_EQ(lib_.contextsAlive, 1);
  EXPECT_EQ(lib_.Count("ct_exit:300"), 1);
  CloseAppServer(b);
  conns_.clear();
  EXPECT_EQ(lib_.contextsAlive, 0);
  EXPECT_EQ(lib_.Count("cs_ctx_drop"), 2);
}

TEST_F(Ctlib, MissingLibrariesAndEntriesShowTheMissingClient) {
  HSQL conn = nullptr;
  // Nothing is installed yet, so this is the case where the client library itself cannot be found.
  EXPECT_EQ(InitAppServer(&conn, SybaseType(), &Collect, &Collect), 2);
  Install(true);  // LIBCS.DLL missing
  EXPECT_EQ(InitAppServer(&conn, SybaseType(), &Collect, &Collect), 2);
  // Set before Install, which brings back both libraries but leaves this one entry out. A single
  // absent entry is enough to refuse the connection.
  lib_.missing = {"ct_param"};
  Install();
  EXPECT_EQ(InitAppServer(&conn, SybaseType(), &Collect, &Collect), 2);
  // Three failed attempts have left the handle as it was, so there is nothing to close.
  EXPECT_EQ(conn, nullptr);
  // All three causes show the same text. The caption tells them apart: an absent library uses the
  // program's name, an absent entry uses System Error.
  EXPECT_EQ(
      Boxes(),
      (std::vector<std::string>{
          std::string("Dbclient_tests|") + pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient),
          std::string("Dbclient_tests|") + pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient),
          std::string("System Error|") + pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient)}));
  // A host connection looks up no call-set entry.
  Host();
  // Still the three boxes from before: the host was opened although ct_param is absent.
  EXPECT_EQ(box_->Calls().size(), 3u);
}

TEST_F(Ctlib, AFailedStepComplainsOnAHostConnectionOnly) {
  lib_.failing = {"ct_connect"};
  Install();
  HSQL host = Host(false);
  EXPECT_EQ(serverOpenDatabase(host, nullptr, 0, "u", "p", "SYB", 0, 0), 2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Dbclient_tests|ct_connect() failed"});
  // The connection structure was allocated before the failing step, so it has to be dropped even
  // though no connection came about.
  EXPECT_EQ(lib_.Count("ct_con_drop"), 1);
  HSQL app = nullptr;
  ASSERT_EQ(InitAppServer(&app, SybaseType(), &Collect, &Collect), 0);
  conns_.push_back(app);
  EXPECT_EQ(ConnectAppServer(app, 0, "sa", "pw", "SYB"), 2);
  // The count stays at the host's one box. The call-set connection reports its failure through the
  // return value 2 alone.
  EXPECT_EQ(box_->Calls().size(), 1u);
  // A failing property stops the steps after it.
  lib_.failing = {"ct_con_props(password)"};
  // Clearing the log makes the last check speak of this attempt; the earlier ones did call
  // ct_connect.
  lib_.calls.clear();
  EXPECT_EQ(serverOpenDatabase(host, nullptr, 0, "u", "p", "SYB", 0, 0), 2);
  EXPECT_EQ(Boxes().back(), "Dbclient_tests|ct_con_props(password) failed");
  EXPECT_TRUE(lib_.Starting("ct_connect").empty());
}

TEST_F(Ctlib, TheDatabaseIsUsedByStatementOnlyForAnIdentifier) {
  Install();
  HSQL conn = Connect();
  EXPECT_EQ(OpenAppServerDatabase(conn, "repo"), 0);
  // The name goes into the statement text as it is and cannot be bound, which is why it has to be
  // an identifier.
  EXPECT_EQ(lib_.Count("ct_command:148,use repo"), 1);
  lib_.calls.clear();
  // The blanks make this more than one identifier. It is refused before a command is made, so no
  // part of it reaches the server.
  EXPECT_EQ(OpenAppServerDatabase(conn, "repo go drop database x"), 2);
  EXPECT_TRUE(lib_.Starting("ct_command").empty());
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Dbclient_tests|Unable to use database repo go drop database x"});
}

TEST_F(Ctlib, AStringParameterIsSentCutTo250Bytes) {
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  std::string big(300, 'q');
  LONG id = 4;
  char out[300] = {};
  ASSERT_EQ(AppServerInitCall(conn, "qn_Query_Store"), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamText, big.data(), 300, nullptr), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamInteger, &id, 4, nullptr), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamText | kParamOutput, out, 300, nullptr), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamText, nullptr, 0, nullptr), 0);
  // The call has not been executed, so these entries show that each parameter is handed over at
  // the moment it is set. The input of 300 bytes goes out with length 250, and the output
  // parameter is likewise announced with room for 250, not 300. A null text is sent with length 0.
  // Input is marked 256 and output 1024.
  EXPECT_EQ(lib_.calls,
            (std::vector<std::string>{"ct_cmd_alloc", "ct_command:149,qn_Query_Store",
                                      "ct_param:0,0,256,250,0," + std::string(250, 'q'),
                                      "ct_param:8,0,256,4,0", "ct_param:0,250,1024,250,0",
                                      "ct_param:0,0,256,0,0"}));
  AppServerCallEnd(conn);
}

TEST_F(Ctlib, ProcedureRowsAreDroppedAndANonZeroStatusFailsTheEnd) {
  // A procedure that returns two rows and then the status 3. The tests below replay these two
  // results for a procedure call and for a language command.
  CtResult rows{ct::kRowResult, {{"a", ct::kChar, 10}}, {{std::string("x")}, {std::string("y")}}};
  CtResult status{ct::kStatusResult, {{"status", ct::kInt, 4}}, {{std::string("3")}}};
  lib_.results = {rows, status};
  Install();
  HSQL conn = Connect();
  ASSERT_EQ(AppServerInitCall(conn, "qn_Object_Lock"), 0);
  ASSERT_EQ(AppServerCallExecute(conn), 0);
  // Set to zero so that the next check counts the rows which AppServerGetResult itself reads.
  lib_.fetched = 0;
  EXPECT_EQ(AppServerGetResult(conn), 3);  // rows read and dropped
  EXPECT_EQ(lib_.fetched, 2);
  EXPECT_EQ(AppServerGetResult(conn), 2);  // the status 3 fails the call
  // The failure is remembered until the end of the call, so a caller who skipped the results still
  // learns of it.
  EXPECT_EQ(AppServerCallEnd(conn), 2);
  EXPECT_EQ(lib_.Count("ct_cancel:6001"), 1);

  // A status of 0 ends well; a language command keeps its rows.
  lib_.results[1].rows = {{std::string("0")}};
  ASSERT_EQ(AppServerInitCall(conn, "qn_Object_Lock"), 0);
  ASSERT_EQ(AppServerCallExecute(conn), 0);
  // Flushing ends with 2 for a good call too, because 2 also means that no results are left.
  // Whether the call succeeded is told by AppServerCallEnd.
  EXPECT_EQ(AppServerFlushResults(conn), 2);
  EXPECT_EQ(AppServerCallEnd(conn), 0);
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select a from t", 0), 0);
  // The same first result now gives 0, rows to fetch, where the procedure call gave 3.
  EXPECT_EQ(AppServerGetResult(conn), 0);
  // Ten characters and the terminator; the bind is given the 10 without it.
  char a[11];
  SqlIndicator ind = 0;
  ASSERT_EQ(AppServerBind(conn, 1, a, 10, kParamText, &ind), 0);
  EXPECT_EQ(AppServerFetchRow(conn), 0);
  EXPECT_STREQ(a, "x");
  EXPECT_EQ(AppServerFetchRow(conn), 0);
  EXPECT_STREQ(a, "y");
  EXPECT_NE(AppServerFetchRow(conn), 0);
  // This 3 is the status result, which has no rows for the caller. The 2 after it is the end of
  // the results.
  EXPECT_EQ(AppServerGetResult(conn), 3);
  EXPECT_EQ(AppServerGetResult(conn), 2);
  EXPECT_EQ(serverCommandEnd(conn), 0);
}

TEST_F(Ctlib, AFailedCommandResultFailsTheCommand) {
  lib_.results = {CtResult{ct::kCommandFailed, {}, {}}};
  Install();
  HSQL conn = Connect();
  // Sending succeeds. The server's refusal is a result, so it appears when the results are read
  // and again at the end of the command.
  ASSERT_EQ(ExecuteAppServerCommand(conn, "insert", 0), 0);
  EXPECT_EQ(AppServerGetResult(conn), 2);
  EXPECT_EQ(serverCommandEnd(conn), 2);
}

TEST_F(Ctlib, ResultColumnsIntoAResultTable) {
  // One row with a column for each conversion, and two special ones: nul holds a null, and f has a
  // type number the module does not map.
  CtResult set{ct::kRowResult,
               {{"blank", ct::kChar, 10},
                {"name", ct::kText, 20},
                {"n", ct::kInt, 4},
                {"t", ct::kTinyInt, 1},
                {"s", ct::kSmallInt, 2},
                {"b", ct::kBinary, 4},
                {"d", ct::kDateTime, 8},
                {"nul", ct::kChar, 10},
                {"f", 9, 8}},
               {{std::string("    "), std::string("ab  "), std::string("-70000"), std::string("-2"),
                 std::string("-3"), std::string("\x01\x02", 2),
                 pm::dbtest::CtDate(36524, 5400 * 300), std::nullopt, std::string("x")}}};
  lib_.results = {set};
  Install();
  HSQL conn = Connect();
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select", 0), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  ASSERT_EQ(AppServerGetRetColsNum(conn), 9);
  std::vector<int> types;
  for (int c = 1; c <= 9; ++c) types.push_back(AppServerRetColType(conn, c));
  // Both text types share 2, and the two small integers share 0 and differ from the four-byte one,
  // which is 1. The unmapped type gives -1 and not an error.
  EXPECT_EQ(types, (std::vector<int>{2, 2, 1, 0, 0, 4, 3, 2, -1}));
  EXPECT_STREQ(AppServerRetColName(conn, 2), "name");
  // There are nine columns, so number 12 is out of range and gives an empty name, not a null
  // pointer.
  EXPECT_STREQ(AppServerRetColName(conn, 12), "");
  // Binding has to come before the fetch, since the fetch fills the bound column array from which
  // the values are then taken.
  ASSERT_EQ(AppServerRowBind(conn, 0), 0);
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  HRTM table = rtm_create("ctlib values", 8, 9);
  for (int type : {RTM_COL_STRING, RTM_COL_STRING, RTM_COL_LONG, RTM_COL_LONG, RTM_COL_LONG,
                   RTM_COL_BYTES, RTM_COL_TIME, RTM_COL_STRING, RTM_COL_LONG})
    rtm_col_add(table, type, "c");
  HRTMROW row = rtm_row_add(table);
  // A known value in the last cell, so the check at the end can show that a column of an unmapped
  // type leaves its cell untouched.
  rtm_row_set(table, row, 8, RtmValue::Number(5));
  // Columns count from 0 here, but from 1 in AppServerRetColType and AppServerRetColName.
  for (int c = 0; c < 9; ++c) EXPECT_EQ(AppServerGetRtmVal(conn, c, table, row), 1);
  EXPECT_FALSE(rtm_is_null(0, row));
  EXPECT_STREQ(rtm_row_val(0, row).AsText(), "");  // blanks are an empty text
  // Trailing blanks are cut, so "ab  " arrives as two letters.
  EXPECT_STREQ(rtm_row_val(1, row).AsText(), "ab");
  EXPECT_EQ(rtm_row_val(2, row).AsLong(), -70000);
  EXPECT_EQ(rtm_row_val(3, row).AsLong(), -2);
  EXPECT_EQ(rtm_row_val(4, row).AsLong(), -3);
  // The length is that of the value, 2 bytes, and not the declared column width of 4. One of the
  // bytes could be zero, so the length must be kept apart.
  EXPECT_EQ(rtm_row_val(5, row).low, 2u);
  const RtmTime* t = rtm_row_val(6, row).AsTime();
  ASSERT_NE(t, nullptr);
  // Days count from 1 January 1900. The 100 years to 2000 have 24 leap days, 1900 not being one,
  // so 36500 + 24 = 36524 is 1 January 2000, a Saturday. The time is in 1/300 seconds: 5400
  // seconds are 1:30.
  EXPECT_EQ(t->tm_year, 100);
  EXPECT_EQ(t->tm_hour, 1);
  EXPECT_EQ(t->tm_min, 30);
  EXPECT_EQ(t->tm_wday, 6);
  EXPECT_EQ(t->tm_yday, 0);
  EXPECT_TRUE(rtm_is_null(7, row));
  EXPECT_EQ(rtm_row_val(8, row).AsLong(), 5);
  // Without the array nothing is stored.
  AppServerFlushResults(conn);
  // Asking for the column count starts a new set of columns, and without AppServerRowBind it has
  // no values to store.
  AppServerGetRetColsNum(conn);
  EXPECT_EQ(AppServerGetRtmVal(conn, 0, table, row), 2);
  rtm_delete(table);
}

TEST_F(Ctlib, OutputValuesFitTheCallersBuffer) {
  CtResult params{ct::kParamResult,
                  {{"o1", ct::kInt, 4}, {"o2", ct::kChar, 20}, {"o3", ct::kDateTime, 8}},
                  {{std::string("12"), std::string("abcdefghij"), pm::dbtest::CtDate(36525, 0)}}};
  lib_.results = {params};
  Install();
  HSQL conn = Connect();
  ASSERT_EQ(AppServerInitCall(conn, "p"), 0);
  ASSERT_EQ(AppServerCallExecute(conn), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  ASSERT_EQ(AppServerGetRetColsNum(conn), 3);
  ASSERT_EQ(AppServerRowBind(conn, 0), 0);
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  LONG n = 0;
  char text[9];
  // Filling the buffer with a visible character makes any write past the given size show up.
  std::memset(text, '#', sizeof text);
  text[8] = 0;
  pm::platform::CalendarTime when;
  EXPECT_EQ(AppServerSPReturn(conn, 0, kParamInteger | kParamOutput, &n, 4), 0);
  EXPECT_EQ(n, 12);
  // A size of 4 leaves room for three letters and the terminator, so abcdefghij is cut to abc. The
  // four marks behind it must still be there.
  EXPECT_EQ(AppServerSPReturn(conn, 1, kParamText | kParamOutput, text, 4), 0);
  EXPECT_STREQ(text, "abc");
  EXPECT_STREQ(text + 4, "####");
  EXPECT_EQ(AppServerSPReturn(conn, 2, kParamTime | kParamOutput, &when, sizeof when), 0);
  // Day 36525 is one day after 1 January 2000, hence the 2nd and day 1 of the year counted from 0.
  EXPECT_EQ(when.tm_mday, 2);
  EXPECT_EQ(when.tm_yday, 1);
  AppServerCallEnd(conn);
}

TEST_F(Ctlib, TextComesInPiecesAndAWrongEndComplains) {
  lib_.results = {CtResult{ct::kRowResult, {{"t", ct::kText, 64000}}, {{std::string(1234, 'z')}}}};
  // 1234 characters in pieces of 500 come as 500, 500 and 234, so the text is complete only if the
  // pieces are joined and the short last one is not lost.
  lib_.pieceSize = 500;
  Install();
  HSQL host = Host();
  // serverExecString answers 1 for success, unlike most calls around it, which answer 0.
  ASSERT_EQ(serverExecString(host, "select t", 0), 1);
  SHORT rows = 0;
  ASSERT_EQ(serverResults(host, &rows), 0);
  EXPECT_EQ(rows, 1);
  ASSERT_EQ(serverFetchRow(host), 0);
  char* text = nullptr;
  EXPECT_EQ(serverRetrieveText(host, 1, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), std::string(1234, 'z'));
  // The text is allocated for the caller, who gives it back through serverFreeString.
  serverFreeString(text);
  // The data still arrives, but the last read ends with a failure code. The text must then not
  // pass for complete, so the call answers 2 and a host gets a box.
  lib_.lastGetData = ct::kFail;
  EXPECT_EQ(serverRetrieveText(host, 1, &text), 2);
  serverFreeString(text);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Dbclient_tests|ct_get_data() failed"});
}

TEST_F(Ctlib, BoundTextsOfBlanksOrNullAreNoText) {
  lib_.results = {CtResult{ct::kRowResult,
                           {{"a", ct::kChar, 10}},
                           {{std::string("   ")}, {std::nullopt}, {std::string(" k ")}}}};
  Install();
  HSQL host = Host();
  ASSERT_EQ(serverExecString(host, "select a", 0), 1);
  SHORT rows = 0;
  ASSERT_EQ(serverResults(host, &rows), 0);
  char a[11];
  SqlIndicator ind = 0;
  ASSERT_EQ(serverBindString(host, a, sizeof a, 1, &ind), 0);
  std::vector<std::string> got;
  while (serverFetchRow(host) == 0) {
    // Reset for each row, so a pointer freed in the round before cannot be taken for a new text.
    char* text = nullptr;
    EXPECT_EQ(serverSetFromBoundString(host, a, sizeof a, ind, &text, 1), 0);
    got.push_back(text ? text : "(null)");
    serverFreeString(text);
  }
  // Blanks alone and a null both give no text, whereas the result table above keeps blanks as an
  // empty text. A text with other characters keeps its blanks on both sides.
  EXPECT_EQ(got, (std::vector<std::string>{"(null)", "(null)", " k "}));
  EXPECT_EQ(serverCommandEnd(host), 0);
}

TEST_F(Ctlib, ServerMessagesAHostDoesNotWantReachOnlyCallSetConnections) {
  lib_.messagesOnSend = {{5701, 1, 10, "Changed database context to 'repo'."},
                         {515, 3, 16, std::string(150, 'n')},
                         {208, 1, 16, "Invalid object name 'x'.\n\n"}};
  Install();
  HSQL host = Host();
  ASSERT_EQ(serverExecString(host, "select 1", 0), 1);
  // Of the three messages the host is given the last one. The two line ends of its text have
  // become a single carriage return and line feed.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].number, 208);
  EXPECT_EQ(reports_[0].text, "Invalid object name 'x'.\r\n");
  serverCommandEnd(host);
  reports_.clear();
  HSQL app = Connect();
  ASSERT_EQ(ExecuteAppServerCommand(app, "select 1", 0), 0);
  // The same three messages all arrive on a call-set connection.
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].conn, app);
  EXPECT_EQ(reports_[0].number, 5701);
  // Without callbacks a server message is shown.
  app->MessageProc = nullptr;
  app->ErrorProc = nullptr;
  lib_.messagesOnSend = {{208, 1, 16, "shown"}};
  // The earlier command has to be ended before the connection can take the next one.
  serverCommandEnd(app);
  ASSERT_EQ(ExecuteAppServerCommand(app, "select 2", 0), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Sybase Error|shown"});
}

TEST_F(Ctlib, ClientMessagesGoToTheErrorCallbackOrABox) {
  Install();
  HSQL app = Connect();
  ASSERT_NE(lib_.clientHandler, nullptr);
  ct::ClientMessage message{};
  message.msgnumber = 16842950;
  message.severity = 5;
  std::strcpy(message.msgstring, "ct_connect(): network packet layer: internal net library error");
  // The length and not the terminator decides how much is text: the first 20 characters end in the
  // middle of the word network.
  message.msgstringlen = 20;
  // No connection is passed, so the module has to find the owner through the context, which each
  // connection has for itself.
  lib_.clientHandler(lib_.lastContext, nullptr, &message);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].text, "ct_connect(): networ");
  EXPECT_EQ(reports_[0].conn, app);
  // The message callback is still set, but a client message does not fall back on it and goes to a
  // box.
  app->ErrorProc = nullptr;
  message.msgstringlen = 5000;  // longer than the record: the record's text
  lib_.clientHandler(lib_.lastContext, nullptr, &message);
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{std::string("Open Client Error|") + message.msgstring});
}

TEST_F(Ctlib, SybaseBulkCopyOfTenShortRowsSendsOneBuffer) {
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  LONG id = 0;
  char name[8];
  ASSERT_EQ(AppServerBulkCopyInit(conn, "qnObject", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, &id, 0, "Id", 1, kParamInteger, 4), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, name, 0, "Name", 2, kParamText, 0), 0);
  for (id = 1; id <= 10; ++id) {
    // The remainder keeps the number to two digits, so the text is sure to fit the 8 bytes of
    // name.
    std::snprintf(name, sizeof name, "n%u", static_cast<unsigned>(id) % 100u);
    ASSERT_EQ(AppServerBulkCopySend(conn), 0);
  }
  // The ten rows are still in the buffer. Done sends them and answers the number of rows.
  EXPECT_TRUE(lib_.Starting("ct_command").empty());
  EXPECT_EQ(AppServerBulkCopyDone(conn), 10);
  std::vector<std::string> sent = lib_.Starting("ct_command:");
  ASSERT_EQ(sent.size(), 1u);
  std::size_t inserts = 0;
  // Each search starts one character behind the last hit, so every INSERT in the single command is
  // counted once.
  for (std::size_t at = sent[0].find("INSERT"); at != std::string::npos;
       at = sent[0].find("INSERT", at + 1))
    ++inserts;
  EXPECT_EQ(inserts, 10u);
  EXPECT_NE(sent[0].find("INSERT qnObject (Id,Name) VALUES (10,'n10')"), std::string::npos);
  EXPECT_EQ(lib_.Count("ct_send"), 1);
}

TEST_F(Ctlib, TransactionsAreStatementsAndCancelAsksTheLibrary) {
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  EXPECT_EQ(AppServerBeginTransaction(conn), 0);
  EXPECT_EQ(AppServerCommit(conn), 0);
  EXPECT_EQ(AppServerRollback(conn), 0);
  // Transactions go out as language commands, marked 148 like the use statement, while a procedure
  // call is marked 149.
  EXPECT_EQ(lib_.Starting("ct_command:"),
            (std::vector<std::string>{"ct_command:148,BEGIN TRANSACTION",
                                      "ct_command:148,COMMIT TRANSACTION",
                                      "ct_command:148,ROLLBACK TRANSACTION"}));
  // Cancelling needs an open command, so one is started first.
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select", 0), 0);
  EXPECT_EQ(AppServerCancel(conn), 0);
  lib_.failing = {"ct_cancel"};
  EXPECT_EQ(AppServerCancel(conn), 2);
  serverCommandEnd(conn);
  EXPECT_EQ(AppServerCancel(conn), 2);  // no command
}

}  // namespace
