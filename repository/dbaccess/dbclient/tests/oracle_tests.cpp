// The Oracle server type against virtual clients of our own: the choice
// between the OCI 8 and the OCI 7 module, and each module through the
// generic layer and the call set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/testing/virtual_oracle.h"

namespace {

using pm::dbtest::OracleColumn;
using pm::dbtest::Row;
using pm::dbtest::VirtualOci7;
using pm::dbtest::VirtualOci8;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Walks the registered types by index and picks the one with kind 174. An index that yields no
// entry is skipped, and the answer is null when no type matches, so callers pass the result
// straight to InitAppServer.
AppServerInfo* OracleType() {
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == 174) return t;
  }
  return nullptr;
}

// Creates a bare record of server type 13 and kind 174, so that only the version decides which
// module serverInitServers picks. The check is an EXPECT because gtest's ASSERT macros cannot be
// used in a function that returns a value. The caller gives the record back with serverCleanup.
HSQL Record(int version) {
  HSQL conn = nullptr;
  EXPECT_EQ(serverInitSqlStruct(&conn, 0, 0, 13, 174, version, 0, 0, "Oracle", 0, nullptr), 0);
  return conn;
}

// The two vectors run in parallel: texts[i] and numbers[i] come from the same message.
struct Seen {
  std::vector<std::string> texts;
  std::vector<LONG> numbers;
};
// The message procedure is a plain function, so it reaches the sink of the running test through
// this pointer. While it is null, messages are dropped.
Seen* g_seen = nullptr;
// A null text is stored as an empty string, because building a std::string from a null pointer is
// undefined.
int Collect(SqlStruct*, const char* text, LONG number, const char*) {
  if (g_seen) {
    g_seen->texts.push_back(text ? text : "");
    g_seen->numbers.push_back(number);
  }
  return 0;
}

// Takes away all three library names and forgets the probe's answer. The answer is kept for the
// whole process, so without the reset a test would choose its module by what an earlier test had
// installed. Tests call it on entry as well as at the end, so one that stopped at an ASSERT leaves
// nothing behind for the next.
void RemoveAllClients() {
  for (const char* name : {"oci.dll", "ociw32.dll", "ora7nt.dll"})
    pm::dbtest::RemoveVirtualOracle(name);
  pm::dbclient::ResetOciProbeForTests();
}

// --- Module choice -----------------------------------------------------------------

TEST(OracleChoice, AClientWithoutEnvCreateOrVersionSevenGoesToOci7) {
  RemoveAllClients();
  ScopedService<ScriptedMessageBox> box;
  // Without "OCIEnvCreate" the probe says no; the OCI 7 client under the
  // name then serves every version.
  VirtualOci7 oci7;
  pm::dbtest::InstallVirtualOci7(&oci7, "oci.dll");
  for (int version : {8, 9, 10}) {
    HSQL conn = Record(version);
    EXPECT_EQ(serverInitServers(conn, 0), 0);
    EXPECT_EQ(conn->UseOci8, 0);
    // This asks about the one record, while the call after the loop asks about the client in the
    // process. Both say no here, although the records did start.
    EXPECT_EQ(oracleOci_is_available(conn), 0);
    serverCleanup(&conn);
  }
  EXPECT_EQ(oracleOci_client_is_available(), 0);
  // The probe has just answered no, and that answer would stay. Without this reset, version 8
  // below would go to OCI 7 despite the full client.
  RemoveAllClients();

  // A full OCI 8 client: version 7 still goes to OCI 7 (which takes no
  // "oci.dll" for version 7 and finds nothing else), version 8 to OCI 8.
  VirtualOci8 full;
  pm::dbtest::InstallVirtualOci8(&full);
  HSQL seven = Record(7);
  EXPECT_EQ(serverInitServers(seven, 0), 2);
  EXPECT_EQ(seven->UseOci8, 0);
  // One message in all: the three records that started above showed none. The ASSERT guards the
  // indexing that follows.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  // The caption tells two failures apart: the application name when no library was found, "System
  // Error" when a library loaded but lacks an entry.
  EXPECT_EQ(box->Calls()[0].caption, "Dbclient_tests");
  serverCleanup(&seven);
  HSQL eight = Record(8);
  EXPECT_EQ(serverInitServers(eight, 0), 0);
  EXPECT_EQ(eight->UseOci8, 1);
  EXPECT_EQ(oracleOci_is_available(eight), 1);
  // One environment over the whole life of this client. The version 7 record creates none, and a
  // probe that created its own would make it two.
  EXPECT_EQ(full.envCreates, 1);
  serverCleanup(&eight);
  RemoveAllClients();
}

// Shows that a negative answer is kept as firmly as a positive one: a client installed after the
// first question goes unnoticed until the reset.
TEST(OracleChoice, TheProbeLoadsTheClientOncePerProcess) {
  RemoveAllClients();
  EXPECT_EQ(oracleOci_client_is_available(), 0);  // nothing there
  VirtualOci8 oci8;
  pm::dbtest::InstallVirtualOci8(&oci8);
  EXPECT_EQ(oracleOci_client_is_available(), 0);  // the first answer stays
  pm::dbclient::ResetOciProbeForTests();
  EXPECT_EQ(oracleOci_client_is_available(), 1);
  RemoveAllClients();
}

// Each row installs one library under one name and tells whether a record of that version accepts
// it. "oci.dll" serves version 8 but not version 7, while the two older names do serve version 7.
TEST(OracleChoice, Oci7TakesTheFirstLibraryThatLoads) {
  struct Case {
    int version;
    const char* installedAs;
    bool loads;
  } cases[] = {{8, "oci.dll", true},
               {7, "oci.dll", false},
               {7, "ociw32.dll", true},
               {7, "ora7nt.dll", true},
               {6, "ora7nt.dll", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.installedAs) + " " + std::to_string(c.version));
    // Must run for each row. Otherwise "ociw32.dll" from the third row would still be there in the
    // fourth and could satisfy it in place of "ora7nt.dll".
    RemoveAllClients();
    ScopedService<ScriptedMessageBox> box;
    VirtualOci7 oci7;
    pm::dbtest::InstallVirtualOci7(&oci7, c.installedAs);
    HSQL conn = Record(c.version);
    // A failed start answers 2 and shows one message; a successful one shows none.
    EXPECT_EQ(serverInitServers(conn, 0), c.loads ? 0 : 2);
    EXPECT_EQ(box->Calls().size(), c.loads ? 0u : 1u);
    if (c.loads) {
      EXPECT_EQ(serverOpenDatabase(conn, "orcl", 0, "scott", "tiger", nullptr, 0, 0), 0);
      // The OCI 7 logon takes the user and the database in one text, joined by an at sign.
      EXPECT_EQ(oci7.logonText, "scott@orcl");
      EXPECT_EQ(IsAppServerConnected(conn), 1);
      EXPECT_EQ(serverCloseDatabase(conn), 0);
    }
    serverCleanup(&conn);
  }
  RemoveAllClients();
}

// One entry is taken out of each client in turn. The version is 8 in both passes: with the OCI 8
// client installed the probe finds "OCIEnvCreate", and with only "ociw32.dll" present the record
// falls back to OCI 7.
TEST(OracleChoice, MissingEntriesShowNoClientCaptionedSystemError) {
  for (bool eight : {true, false}) {
    SCOPED_TRACE(eight);
    RemoveAllClients();
    ScopedService<ScriptedMessageBox> box;
    VirtualOci8 oci8;
    VirtualOci7 oci7;
    if (eight) {
      // The list is filled before the install call, so that the library is registered without the
      // entry.
      oci8.missing = {"OCIStmtGetPieceInfo"};
      pm::dbtest::InstallVirtualOci8(&oci8);
    } else {
      oci7.missing = {"oexfet"};
      pm::dbtest::InstallVirtualOci7(&oci7, "ociw32.dll");
    }
    HSQL conn = Record(8);
    EXPECT_EQ(serverInitServers(conn, 0), 2);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
    // This caption shows that the library was found and that the start failed on the entry. A
    // library that was not found would give the application name.
    EXPECT_EQ(box->Calls()[0].caption, "System Error");
    serverCleanup(&conn);
  }
  RemoveAllClients();
}

// --- OCI 8 --------------------------------------------------------------------------

class Oci8Test : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveAllClients();
    pm::platform::InstallService(box_);
    // The client has to be in place before InitAppServer, since that is where the module is
    // chosen; the check of UseOci8 confirms the choice.
    pm::dbtest::InstallVirtualOci8(&client_);
    ASSERT_EQ(InitAppServer(&conn_, OracleType(), &Collect, &Collect), 0);
    ASSERT_EQ(conn_->UseOci8, 1);
    ASSERT_EQ(ConnectAppServer(conn_, 0, "scott", "tiger", "orcl"), 0);
    // Set last, so that each test starts with an empty seen_ whatever the connect reported.
    g_seen = &seen_;
  }
  void TearDown() override {
    // Cleared before closing, so that messages of the close are dropped and the pointer does not
    // outlive seen_. The connection is then closed while the client is still installed, because
    // closing calls into it.
    g_seen = nullptr;
    if (conn_) CloseAppServer(conn_);
    RemoveAllClients();
    pm::platform::ResetServices();
  }
  // Runs a select through the call set and defines its columns.
  int Select(const char* sql) {
    // Execute comes first because the definitions work on the columns it described. The first
    // failing step ends the function and its code is returned. Rows may be fetched after a 0.
    int rc = ExecuteAppServerCommand(conn_, sql, 0);
    if (rc == 0) rc = AppServerProcessColDefinitions(conn_);
    return rc;
  }
  std::shared_ptr<ScriptedMessageBox> box_ = std::make_shared<ScriptedMessageBox>();
  VirtualOci8 client_;
  HSQL conn_ = nullptr;
  Seen seen_;
};

TEST_F(Oci8Test, ConnectSendsTheServiceAndTheDatabaseCredentials) {
  EXPECT_EQ(client_.database, "orcl");
  EXPECT_EQ(client_.user, "scott");
  EXPECT_EQ(client_.password, "tiger");
  // The value 1 is OCI's constant for a logon with a database user and password.
  EXPECT_EQ(client_.credentials, 1u);
  EXPECT_EQ(IsAppServerConnected(conn_), 1);
  EXPECT_EQ(ConnectAppServer(conn_, 0, "scott", "tiger", "orcl"), 0);  // already connected
}

TEST_F(Oci8Test, AFailedConnectReportsAndClosesWhatItOpened) {
  CloseAppServer(conn_);
  // CloseAppServer takes the handle by value, so conn_ would still hold the old address. Should
  // the next InitAppServer fail, TearDown must not close that record a second time.
  conn_ = nullptr;
  client_.sessionResult = 1;
  client_.errorText = "ORA-01017: invalid username/password\n\n";
  ASSERT_EQ(InitAppServer(&conn_, OracleType(), &Collect, &Collect), 0);
  // Closing the first connection has already logged its calls. Without this, the search for the
  // detach below could find that one instead of the one made by the failed connect.
  client_.calls.clear();
  EXPECT_EQ(ConnectAppServer(conn_, 0, "scott", "bad", "orcl"), 2);
  ASSERT_EQ(seen_.texts.size(), 1u);
  // The run of two line feeds at the end arrives as a single CR LF.
  EXPECT_EQ(seen_.texts[0], "ORA-01017: invalid username/password\r\n");
  EXPECT_EQ(seen_.numbers[0], 1017);
  EXPECT_EQ(IsAppServerConnected(conn_), 0);
  // The server was attached before the session was refused, so the failed connect has to detach it
  // again itself.
  EXPECT_NE(std::find(client_.calls.begin(), client_.calls.end(), "OCIServerDetach"),
            client_.calls.end());
}

TEST_F(Oci8Test, EveryDefineTypeComesIntoTheResultTableAndNullsAreNullCells) {
  // Each entry holds the Oracle type code, the size and the name. The five codes cover text,
  // number, date, raw and long.
  client_.columns = {
      {1, 10, "NAME"}, {2, 22, "ID"}, {12, 7, "WHEN"}, {23, 4, "RAWV"}, {8, 0, "NOTE"}};
  // The bytes are century and year plus 100, month, day, then hour, minute and second plus one:
  // 120 and 124 give 2024, and 14, 31, 46 give 13:30:45.
  const std::string date("\x78\x7c\x03\x0f\x0e\x1f\x2e", 7);  // 2024-03-15 13:30:45
  // "Ann" carries trailing blanks, which must be gone in the result table. The raw value has a
  // zero byte inside, hence the explicit length of 4.
  client_.rows = {{"Ann   ", "42", date, std::string("\x01\x00\x02\x03", 4), "a long note"},
                  {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
  ASSERT_EQ(Select("SELECT name, id, when, rawv, note FROM t"), 0);
  ASSERT_EQ(AppServerGetRetColsNum(conn_), 5);
  // Names and types count columns from 1, while AppServerGetRtmVal below counts from 0: "WHEN" is
  // 3 here and 2 there.
  EXPECT_STREQ(AppServerRetColName(conn_, 3), "WHEN");
  const int types[] = {2, 1, 3, 4, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AppServerRetColType(conn_, i + 1), types[i]) << i;

  // The column types have to match what AppServerRetColType reported, in the same order: text,
  // long, time, bytes, text.
  HRTM table = rtm_create("oci8 rows", 0, 5);
  rtm_col_add(table, RTM_COL_STRING, "name");
  rtm_col_add(table, RTM_COL_LONG, "id");
  rtm_col_add(table, RTM_COL_TIME, "when");
  rtm_col_add(table, RTM_COL_BYTES, "rawv");
  rtm_col_add(table, RTM_COL_STRING, "note");
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(AppServerFetchRow(conn_), 0) << r;
    HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(AppServerGetRtmVal(conn_, c, table, row), 0);
  }
  // Any answer but 0 ends the rows, so the test does not fix the value.
  EXPECT_NE(AppServerFetchRow(conn_), 0);
  HRTMROW first = rtm_nth_row(table, 0);
  EXPECT_STREQ(static_cast<const char*>(rtm_row_val(0, first).ptr), "Ann");
  EXPECT_EQ(static_cast<LONG>(rtm_row_val(1, first).low), 42);
  const auto* when = static_cast<const RtmTime*>(rtm_row_val(2, first).ptr);
  ASSERT_NE(when, nullptr);
  // The calendar record counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
  EXPECT_EQ(when->tm_year, 124);
  EXPECT_EQ(when->tm_mon, 2);
  EXPECT_EQ(when->tm_mday, 15);
  EXPECT_EQ(when->tm_hour, 13);
  EXPECT_EQ(when->tm_min, 30);
  EXPECT_EQ(when->tm_sec, 45);
  EXPECT_EQ(when->tm_wday, 5);  // a Friday, set by the normalisation
  RtmValue raw = rtm_row_val(3, first);
  // A bytes cell keeps its length in low and its data in ptr. The comparison goes by length
  // because the second byte is zero and would end a C string.
  ASSERT_EQ(raw.low, 4u);
  EXPECT_EQ(std::memcmp(raw.ptr, "\x01\x00\x02\x03", 4), 0);
  EXPECT_STREQ(static_cast<const char*>(rtm_row_val(4, first).ptr), "a long note");
  HRTMROW second = rtm_nth_row(table, 1);
  // A null must give a null cell in every type, and not the value left in the define buffer by the
  // first row.
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(rtm_is_null(c, second)) << c;
  EXPECT_TRUE(seen_.texts.empty());
  rtm_delete(table);
}

TEST_F(Oci8Test, ADateWithoutItsHourIsAClearedCalendarRecord) {
  pm::platform::CalendarTime t, cleared;
  // Preset fields show that the conversion clears the record, and does not merely leave it
  // untouched.
  t.tm_year = 99;
  t.tm_mday = 3;
  // The hour is stored plus one, so midnight would be 1 and a 0 means there is no hour. The rest
  // is a valid 2024-03-15, yet the whole date is dropped.
  const BYTE date[7] = {120, 124, 3, 15, 0, 1, 1};
  pm::dbclient::OracleDateToCalendar(date, &t);
  EXPECT_EQ(std::memcmp(&t, &cleared, sizeof t), 0);
  // Through the result table too: the cell is a cleared record, not a null.
  client_.columns = {{12, 7, "WHEN"}};
  // The length is given because the fifth byte is zero and would cut the text to four bytes.
  client_.rows = {{std::string(reinterpret_cast<const char*>(date), 7)}};
  ASSERT_EQ(Select("SELECT when FROM t"), 0);
  ASSERT_EQ(AppServerFetchRow(conn_), 0);
  HRTM table = rtm_create("oci8 date", 0, 1);
  rtm_col_add(table, RTM_COL_TIME, "when");
  HRTMROW row = rtm_row_add(table);
  ASSERT_EQ(AppServerGetRtmVal(conn_, 0, table, row), 0);
  ASSERT_FALSE(rtm_is_null(0, row));
  const auto* cell = static_cast<const RtmTime*>(rtm_row_val(0, row).ptr);
  RtmTime none;
  EXPECT_EQ(std::memcmp(cell, &none, sizeof none), 0);
  rtm_delete(table);
}

// With a column size of 0, an empty value and a null both carry no bytes. They must still differ
// in the table: the empty one is a cell of length zero, the other a null cell.
TEST_F(Oci8Test, ABinaryColumnWithoutSizeStoresABlockOfItsOwn) {
  client_.columns = {{23, 0, "EMPTY"}, {23, 0, "NONE"}};
  client_.rows = {{std::string(), std::nullopt}};
  ASSERT_EQ(Select("SELECT empty, none FROM t"), 0);
  ASSERT_EQ(AppServerFetchRow(conn_), 0);
  HRTM table = rtm_create("oci8 raw", 0, 2);
  rtm_col_add(table, RTM_COL_BYTES, "empty");
  rtm_col_add(table, RTM_COL_BYTES, "none");
  HRTMROW row = rtm_row_add(table);
  EXPECT_EQ(AppServerGetRtmVal(conn_, 0, table, row), 0);
  EXPECT_EQ(AppServerGetRtmVal(conn_, 1, table, row), 0);
  EXPECT_FALSE(rtm_is_null(0, row));
  EXPECT_TRUE(rtm_is_null(1, row));
  rtm_delete(table);  // each block is the table's own, freed once
}

TEST_F(Oci8Test, AProcedureWithCompilationErrorsExecutesWithoutDescription) {
  // Result 1 is OCI's success with information, and 24344 is Oracle's code for a procedure created
  // with compilation errors. The pair counts as success and is not reported.
  client_.executeResult = 1;
  client_.executeCode = 24344;
  // The client offers a column, so the count of 0 below proves that the description was skipped.
  client_.columns = {{1, 10, "X"}};
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "CREATE PROCEDURE p AS BEGIN nonsense; END;", 0), 0);
  EXPECT_EQ(AppServerGetRetColsNum(conn_), 0);
  EXPECT_TRUE(seen_.texts.empty());
  EXPECT_TRUE(box_->Calls().empty());
  // A failing execute is reported with the client's code and text.
  client_.executeResult = -1;
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "DROP TABLE nowhere", 0), 2);
  ASSERT_EQ(seen_.texts.size(), 1u);
  EXPECT_EQ(seen_.texts[0], "ORA-00942: table or view does not exist\r\n");
  EXPECT_EQ(seen_.numbers[0], 942);
}

TEST_F(Oci8Test, ALongColumnStopsBeforeItsLimitWithTheTextSoFar) {
  client_.columns = {{8, 0, "NOTE"}};
  std::string text;
  // The running numbers make the text differ along its length, so a piece lost, doubled or out of
  // order would show in the prefix comparison at the end.
  for (int i = 0; text.size() < 70000; ++i) text += "piece " + std::to_string(i) + ";";
  client_.rows = {{text}};
  ASSERT_EQ(Select("SELECT note FROM t"), 0);
  ASSERT_EQ(serverFetchRow(conn_), 0);
  char* got = nullptr;
  // The answer is 2, yet the text gathered so far is handed out. A caller has to free it on this
  // path too.
  EXPECT_EQ(serverRetrieveText(conn_, 1, &got), 2);
  ASSERT_NE(got, nullptr);
  std::string gathered = got;
  serverFreeString(got);
  EXPECT_LE(gathered.size(), pm::dbclient::kOracleLongLimit);
  // Together with the line above, this fixes where reading stops: the text stays within the limit,
  // but one more full piece would have gone past it.
  EXPECT_GT(gathered.size() + pm::dbclient::kOraclePiece, pm::dbclient::kOracleLongLimit);
  EXPECT_EQ(gathered, text.substr(0, gathered.size()));
}

TEST_F(Oci8Test, GenericBindsAndSetFromBound) {
  client_.columns = {{2, 22, "ID"}, {1, 10, "NAME"}};
  client_.rows = {{"7", "seven"}, {std::nullopt, std::nullopt}};
  ASSERT_EQ(serverCommand(conn_, "SELECT id, name FROM t", 0), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  LONG id = 0;
  // Ten characters of the column and the terminator.
  char name[11] = {};
  SqlIndicator idInd = 0, nameInd = 0;
  // Under OCI 8 the binds follow the execute and the batch stays at 1. The OCI 7 array test binds
  // first, because there the execute already fetches into the arrays.
  ASSERT_EQ(serverBindLong(conn_, &id, 1, &idInd), 0);
  ASSERT_EQ(serverBindString(conn_, name, sizeof name, 2, &nameInd), 0);
  EXPECT_EQ(conn_->BatchSize, 1);
  ASSERT_EQ(serverFetchRow(conn_), 0);
  LONG idOut = -1;
  char* nameOut = nullptr;
  // Turns the bound buffer and its indicator into the host's value. A string comes as a separate
  // text that the caller frees.
  EXPECT_EQ(serverSetFromBoundLong(conn_, id, idInd, &idOut, 1), 0);
  EXPECT_EQ(serverSetFromBoundString(conn_, name, sizeof name, nameInd, &nameOut, 2), 0);
  EXPECT_EQ(idOut, 7);
  ASSERT_NE(nameOut, nullptr);
  EXPECT_STREQ(nameOut, "seven");
  serverFreeString(nameOut);
  ASSERT_EQ(serverFetchRow(conn_), 0);
  id = 99;  // a null leaves the buffer as it was: the return code decides
  EXPECT_EQ(serverSetFromBoundLong(conn_, id, idInd, &idOut, 1), 0);
  EXPECT_EQ(serverSetFromBoundString(conn_, name, sizeof name, nameInd, &nameOut, 2), 0);
  // The output is written for a null as well: 0 for a number and a null pointer for a string.
  // nameOut still held the freed text, so leaving it alone would hand back a dangling pointer.
  EXPECT_EQ(idOut, 0);
  EXPECT_EQ(nameOut, nullptr);
  EXPECT_NE(serverFetchRow(conn_), 0);
  EXPECT_EQ(serverCommandEnd(conn_), 0);
  // Ending the command commits, so the last call the client saw is the commit.
  EXPECT_EQ(client_.calls.back(), "OCITransCommit");
}

TEST_F(Oci8Test, TheCallExecutesWithItsReturnStatus) {
  LONG in = 7;
  // The client will write 42 into the second placeholder, the one the call adds for the return
  // status.
  client_.outputs[":2"] = 42;
  ASSERT_EQ(AppServerInitCall(conn_, "qn_Object_GetId"), 0);
  ASSERT_EQ(AppServerSetParam(conn_, -1, kParamInteger, &in, 4, nullptr), 0);
  ASSERT_EQ(AppServerCallExecute(conn_), 0);
  ASSERT_EQ(AppServerRowBind(conn_, 0), 0);
  ASSERT_FALSE(client_.executions.empty());
  const auto& e = client_.executions.back();
  // Only one parameter was set, but the block has two placeholders: :1 takes the 7 and :2 brings
  // the status back.
  EXPECT_EQ(e.statement, "BEGIN qn_Object_GetId(:1,:2); END;\n");
  EXPECT_EQ(e.iterations, 1u);
  EXPECT_EQ(e.values.at(":1"), std::vector<std::string>{"7"});
  EXPECT_EQ(conn_->ReturnStatus, 42);
  EXPECT_EQ(AppServerCallEnd(conn_), 0);
}

TEST_F(Oci8Test, ABulkCopyOfATextColumnRunsOneArrayInsertPerBatch) {
  char text[101] = {};
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "qnText", 0), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, text, 0, "TextValue", 1, kParamText, 100), 0);
  // The width bound is 100, without the terminator: 327 elements take 32700 bytes, and one more
  // would pass 32767.
  EXPECT_EQ(conn_->BatchSize, 327);
  const int rows = 700;
  for (int i = 0; i < rows; ++i) {
    if (i == 5)
      text[0] = 0;  // an empty text goes as a null
    else
      std::snprintf(text, sizeof text, "row %d", i);
    // The same buffer is overwritten for each row, so sending has to copy the value into the
    // batch. Otherwise all elements would show the last text written.
    ASSERT_EQ(AppServerBulkCopySend(conn_), 0) << i;
  }
  // Sends the rest that did not fill a batch and answers the total: 327 + 327 + 46 = 700.
  EXPECT_EQ(AppServerBulkCopyDone(conn_), rows);
  // One prepared statement serves all three executions.
  ASSERT_EQ(client_.prepared.size(), 1u);
  EXPECT_EQ(client_.prepared[0], "INSERT INTO qnText (TextValue) VALUES (:A1)");
  ASSERT_EQ(client_.executions.size(), 3u);
  const unsigned batches[] = {327, 327, 46};
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_EQ(client_.executions[b].iterations, batches[b]);
    ASSERT_EQ(client_.executions[b].values.at(":A1").size(), batches[b]);
  }
  const auto& first = client_.executions[0].values.at(":A1");
  EXPECT_EQ(first[0], "row 0");
  EXPECT_EQ(first[5], "NULL");
  EXPECT_EQ(first[326], "row 326");
  EXPECT_EQ(client_.executions[1].values.at(":A1")[0], "row 327");
  // The third batch starts at row 654, so its element 45 is row 699, the last.
  EXPECT_EQ(client_.executions[2].values.at(":A1")[45], "row 699");
}

// Forty is the limit for described columns, for column binds and for parameters alike. Each
// refusal answers 2 and reports one message, which makes three in all.
TEST_F(Oci8Test, StatementsBeyondFortyColumnsOrParametersAreRefused) {
  for (int i = 0; i < 41; ++i) client_.columns.push_back({1, 5, "C" + std::to_string(i)});
  client_.rows = {Row(41, std::string("x"))};
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "SELECT * FROM wide", 0), 2);
  ASSERT_EQ(seen_.texts.size(), 1u);
  EXPECT_EQ(AppServerGetRetColsNum(conn_), 0);
  EXPECT_EQ(AppServerProcessColDefinitions(conn_), 0);  // nothing described
  LONG v = 0;
  SqlIndicator ind = 0;
  EXPECT_EQ(serverBindLong(conn_, &v, 41, &ind), 2);
  EXPECT_EQ(serverBindIntParam(conn_, &v, 41, &ind), 2);
  EXPECT_EQ(seen_.texts.size(), 3u);
}

TEST_F(Oci8Test, CancelTransactionsAndHostFlags) {
  EXPECT_EQ(AppServerCancel(conn_), 0);
  client_.breakResult = 1;
  // A failing break answers 2 and a successful one 0. The OCI 7 module answers the other way
  // round, see CancelAnswersTwoAfterASuccessfulBreak.
  EXPECT_EQ(AppServerCancel(conn_), 2);
  EXPECT_EQ(serverBeginTransaction(conn_), 0);
  EXPECT_EQ(serverRollback(conn_), 0);
  EXPECT_EQ(client_.calls.back(), "OCITransRollback");
  EXPECT_EQ(oracleOci_get_no_rollback_segs_priv(conn_), 0);
  // This family stores a flag and not the number: the 5 reads back as 1. The OCI 7 family returns
  // the number it was given.
  oracleOci_set_no_rollback_segs_priv(conn_, 5);
  oracleOci_set_trigger_tables(conn_, 1);
  EXPECT_EQ(oracleOci_get_no_rollback_segs_priv(conn_), 1);
  EXPECT_EQ(oracleOci_has_trigger_tables(conn_), 1);
  EXPECT_EQ(oracleOci_get_no_data_files_priv(conn_), 0);
  EXPECT_EQ(oracle_get_no_rollback_segs_priv(conn_), 0);  // the OCI 7 family: no state
  // A null handle is allowed and reads as 0.
  EXPECT_EQ(oracleOci_get_no_data_files_priv(nullptr), 0);
}

TEST_F(Oci8Test, ParameterItemsBindByNameOrPositionAndNullDatesGetTheInitialDate) {
  char name[] = "Ann";
  LONG id = 12;
  // An item holds position, buffer, length, type and name. A length of -1 goes with the
  // zero-terminated text, and an item without a name is bound by position, which the client
  // records as "#2".
  OracleParamItem items[] = {{1, name, -1, 5, ":who"}, {2, &id, 4, 3, nullptr}};
  ASSERT_EQ(serverCommand(conn_, "UPDATE t SET name = :who WHERE id = :2", 0), 0);
  ASSERT_EQ(serverParams(conn_, items, 2), 0);
  // A null time does not send a null. The bytes checked below are 1900-01-01 00:00:00 in Oracle's
  // date layout: 119 and 100 less 100 each give 19 and 00.
  ASSERT_EQ(serverBindTimeParam(conn_, nullptr, 3, nullptr), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  const auto& e = client_.executions.back();
  EXPECT_EQ(e.values.at(":who"), std::vector<std::string>{"Ann"});
  EXPECT_EQ(e.values.at("#2"), std::vector<std::string>{"12"});
  EXPECT_EQ(e.values.at(":3"),
            std::vector<std::string>{std::string("\x77\x64\x01\x01\x01\x01\x01", 7)});
  // The limit of forty holds for the position of an item, even when the list has a single entry.
  OracleParamItem beyond[] = {{41, &id, 4, 3, nullptr}};
  EXPECT_EQ(serverParams(conn_, beyond, 1), 2);
}

// --- OCI 7 --------------------------------------------------------------------------

class Oci7Test : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveAllClients();
    pm::platform::InstallService(box_);
    // A version 7 record does not accept "oci.dll", so the client goes under a name that it does.
    pm::dbtest::InstallVirtualOci7(&client_, "ociw32.dll");
    conn_ = Record(7);
    ASSERT_EQ(serverInitServers(conn_, 0), 0);
    ASSERT_EQ(serverOpenDatabase(conn_, "orcl", 0, "scott", "tiger", nullptr, 0, 0), 0);
  }
  void TearDown() override {
    if (conn_) {
      // Close, clean up, then remove the client: closing still needs the library. serverCleanup
      // also clears conn_.
      serverCloseDatabase(conn_);
      serverCleanup(&conn_);
    }
    RemoveAllClients();
    pm::platform::ResetServices();
  }
  std::shared_ptr<ScriptedMessageBox> box_ = std::make_shared<ScriptedMessageBox>();
  VirtualOci7 client_;
  HSQL conn_ = nullptr;
};

TEST_F(Oci7Test, ArrayFetchHandsOutBufferedRowsAndRefillsAfterTheArray) {
  // More than one array but less than two: 16383 rows in the first and 3617 in the second.
  const int total = 20000;
  for (int i = 0; i < total; ++i) client_.rows.push_back({std::to_string(i % 30000)});
  ASSERT_EQ(serverCommand(conn_, "SELECT n FROM t", 0), 0);
  SHORT n = -1;
  SqlIndicator ind = 0;
  // Bound before the execute, because the width of the column decides the array size: 16383
  // elements of 2 bytes.
  ASSERT_EQ(serverBindInt(conn_, &n, 1, &ind), 0);
  EXPECT_EQ(conn_->BatchSize, pm::dbclient::oci7::kFetchArray);
  ASSERT_EQ(serverExec(conn_), 0);
  // The execute has already fetched the first array in the same call, before any row is asked for.
  ASSERT_EQ(client_.fetches, std::vector<std::string>{"oexfet 16383"});
  int got = 0;
  for (; got < 16383; ++got) {
    ASSERT_EQ(serverFetchRow(conn_), 0) << got;
    ASSERT_EQ(n, got) << got;
  }
  EXPECT_EQ(client_.fetches.size(), 1u);  // all from the buffer
  ASSERT_EQ(serverFetchRow(conn_), 0);    // the 16384th row
  EXPECT_EQ(n, 16383);
  ASSERT_EQ(client_.fetches.size(), 2u);
  EXPECT_EQ(client_.fetches[1], "ofen 16383");
  ++got;
  while (serverFetchRow(conn_) == 0) {
    ASSERT_EQ(n, got);
    ++got;
  }
  EXPECT_EQ(got, total);
  // The second fetch brought 3617 rows of the 16383 asked for. That short array marks the end, so
  // no third call is made.
  EXPECT_EQ(client_.fetches.size(), 2u);  // the end came with the last array
  EXPECT_TRUE(box_->Calls().empty());
  EXPECT_EQ(serverCommandEnd(conn_), 0);
}

// On the array path the execute includes the first fetch, so it already learns that there are no
// rows and answers 2. Callers cannot take this 2 for an error that was shown.
TEST_F(Oci7Test, ASelectWithoutRowsExecutesWithFailureOnTheArrayPath) {
  ASSERT_EQ(serverCommand(conn_, "SELECT n FROM empty", 0), 0);
  SHORT n = 0;
  SqlIndicator ind = 0;
  ASSERT_EQ(serverBindInt(conn_, &n, 1, &ind), 0);
  EXPECT_EQ(serverExec(conn_), 2);
  EXPECT_TRUE(box_->Calls().empty());  // no data is not an error to show
}

// The array is as long as fits below 32768 bytes: 16383 * 2 = 32766, 8191 * 4 = 32764, 327 * 100 =
// 32700, and two elements of 20000 would not fit. A long column forces 1 whatever its length,
// though 300 bytes would leave room for 109.
TEST_F(Oci7Test, TheWidestOrALongColumnLimitsTheArray) {
  struct Case {
    const char* what;
    int length;
    int type;
    int batch;
  } cases[] = {{"short", 2, 3, 16383},
               {"long integer", 4, 3, 8191},
               {"text of 100", 100, 5, 327},
               {"elements of 20000", 20000, 5, 1},
               {"long column", 300, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(serverCommand(conn_, "SELECT x FROM t", 0), 0);
    std::vector<char> buffer(static_cast<std::size_t>(c.length));
    SqlIndicator ind = 0;
    ASSERT_EQ(pm::dbclient::oci7::DefineColumn(conn_, 1, buffer.data(), c.length, c.type, &ind), 0);
    EXPECT_EQ(conn_->BatchSize, c.batch);
    ASSERT_EQ(serverCommandEnd(conn_), 0);  // frees the arrays, the next define starts over
  }
}

TEST_F(Oci7Test, CancelAnswersTwoAfterASuccessfulBreak) {
  // The reverse of the OCI 8 module: 2 after a break that worked, 0 after one that failed or when
  // there is no cursor to break.
  EXPECT_EQ(AppServerCancel(conn_), 2);
  client_.breakResult = 1012;
  EXPECT_EQ(AppServerCancel(conn_), 0);
  serverCloseDatabase(conn_);
  EXPECT_EQ(AppServerCancel(conn_), 0);  // no cursor
}

TEST_F(Oci7Test, ALongColumnOfAResultRowStoresWhatLongRetrievalRead) {
  std::string note;
  // Over 1000 characters in a column described with 100, so the full text can only come from the
  // long retrieval and not from a buffer of the described size.
  for (int i = 0; note.size() < 1000; ++i) note += "line " + std::to_string(i) + ". ";
  client_.columns = {{2, 22, "ID"}, {8, 100, "NOTE"}, {1, 8, "NAME"}};
  client_.rows = {{"3", note, "abc"}, {"4", std::nullopt, std::nullopt}};
  ASSERT_EQ(serverCommand(conn_, "SELECT id, note, name FROM t", 0), 0);
  // No serverExec here: the columns are counted right after the command and rows are fetched from
  // there. The long column brings the batch down to 1.
  ASSERT_EQ(AppServerGetRetColsNum(conn_), 3);
  EXPECT_EQ(conn_->BatchSize, 1);
  EXPECT_STREQ(AppServerRetColName(conn_, 2), "NOTE");
  EXPECT_EQ(AppServerRetColType(conn_, 1), 1);
  HRTM table = rtm_create("oci7 rows", 0, 3);
  rtm_col_add(table, RTM_COL_LONG, "id");
  rtm_col_add(table, RTM_COL_STRING, "note");
  rtm_col_add(table, RTM_COL_STRING, "name");
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(serverFetchRow(conn_), 0);
    HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(AppServerGetRtmVal(conn_, c, table, row), 0);
  }
  HRTMROW first = rtm_nth_row(table, 0);
  EXPECT_EQ(static_cast<LONG>(rtm_row_val(0, first).low), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(rtm_row_val(1, first).ptr)), note);
  EXPECT_STREQ(static_cast<const char*>(rtm_row_val(2, first).ptr), "abc");
  HRTMROW second = rtm_nth_row(table, 1);
  EXPECT_FALSE(rtm_is_null(0, second));
  // The null of the second row must not show the long text read for the first.
  EXPECT_TRUE(rtm_is_null(1, second));
  EXPECT_TRUE(rtm_is_null(2, second));
  rtm_delete(table);
}

TEST_F(Oci7Test, MoreThanFortyColumnsAreRefused) {
  for (int i = 0; i < 41; ++i) client_.columns.push_back({1, 5, "C" + std::to_string(i)});
  ASSERT_EQ(serverCommand(conn_, "SELECT * FROM wide", 0), 0);
  // A refused description leaves no columns behind, not the first forty.
  EXPECT_EQ(AppServerGetRetColsNum(conn_), 0);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].caption, "ORACLE Error");
}

TEST_F(Oci7Test, ArrayBindsExecuteOncePerArrayAndHostValuesStay) {
  LONG ids[3] = {1, 2, 3};
  ASSERT_EQ(serverCommand(conn_, "INSERT INTO t (id) VALUES (:A1)", 0), 0);
  // Three elements of 4 bytes. The prefix "A" and the position 1 make the placeholder :A1 of the
  // statement.
  ASSERT_EQ(serverBindArrayParam(conn_, ids, 1, 4, kParamInteger, nullptr, 3, nullptr, "A"), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  ASSERT_FALSE(client_.executions.empty());
  // One execution with three iterations, not three executions.
  EXPECT_EQ(client_.executions.back().iterations, 3u);
  EXPECT_EQ(client_.executions.back().values.at(":A1"), (std::vector<std::string>{"1", "2", "3"}));
  // Each module family keeps its own values: the 7 is returned unchanged here, and the OCI 8
  // getter on the same record still says 0.
  oracle_set_no_data_files_priv(conn_, 7);
  EXPECT_EQ(oracle_get_no_data_files_priv(conn_), 7);
  EXPECT_EQ(oracleOci_get_no_data_files_priv(conn_), 0);
}

}  // namespace
