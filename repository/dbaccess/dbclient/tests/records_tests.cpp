/*
 * Exercises connection records without a database server: null handles, setters, the process
 * registry, statement texts, dispatch by server type and release of the client library. NewConn
 * creates a record by type and kind, and serverCleanup releases it and clears the caller's
 * pointer. The fixture installs a virtual ODBC driver manager first, because serverInitServers
 * loads the client and resolves its entries; commands, fetches and values then run against it.
 * Tests script failures in the fields of that object and read the messages from a scripted message
 * box or through Collect and the shared g_seen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// The server type selects the module, and the kind selects rules within it, as the ODBC tests show
// with 179 and 192. The version is fixed at 7. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
HSQL NewConn(int serverType, int kind = 179) {
  HSQL conn = nullptr;
  EXPECT_EQ(serverInitSqlStruct(&conn, 0, 0, serverType, kind, 7, 0, 0, "x", 0, nullptr), 0);
  return conn;
}

TEST(Records, NullHandleSettersDoNothingDispatchAnswersTwo) {
  serverSetUser(nullptr, "u");
  serverSetVersion(nullptr, 3);
  EXPECT_EQ(serverGetUser(nullptr), nullptr);
  EXPECT_EQ(serverSetErrorProc(nullptr, nullptr), nullptr);
  EXPECT_EQ(serverInitServers(nullptr, 0), 2);
  EXPECT_EQ(serverOpenDatabase(nullptr, "d", 0, "u", "p", "s", 0, 0), 2);
  EXPECT_EQ(serverCloseDatabase(nullptr), 2);
  EXPECT_EQ(serverCommand(nullptr, "x", 0), 2);
  EXPECT_EQ(serverExec(nullptr), 2);
  EXPECT_EQ(serverResults(nullptr, nullptr), 2);
  // Only a nonzero answer is promised here, which is enough to end a loop that fetches while the
  // result is 0.
  EXPECT_NE(serverFetchRow(nullptr), 0);
  EXPECT_EQ(serverCommandEnd(nullptr), 2);
  EXPECT_EQ(serverPrepare(nullptr, "x"), 2);
  EXPECT_EQ(serverBindLong(nullptr, nullptr, 1, nullptr), 2);
  EXPECT_EQ(serverBindDouble(nullptr, nullptr, 1, nullptr), 2);
  EXPECT_EQ(serverBindIntParam(nullptr, nullptr, 1, nullptr), 2);
  EXPECT_EQ(serverBeginTransaction(nullptr), 2);
  EXPECT_EQ(serverCommit(nullptr), 2);
  EXPECT_EQ(serverRetrieveText(nullptr, 1, nullptr), 2);
  // Cleanup takes the address of the handle, so the null case is a valid address holding a null
  // handle.
  HSQL none = nullptr;
  EXPECT_EQ(serverCleanup(&none), 2);
}

// The record keeps both user names side by side, and the flag only decides which one serverGetUser
// returns. Switching it back therefore brings "alice" again.
TEST(Records, SettersAndTheUserOfWindowsAuthentication) {
  HSQL conn = NewConn(19);
  serverSetUser(conn, "alice");
  serverSetWindowsUser(conn, "DOMAIN\\alice");
  char buf[64];
  serverGetUserStr(conn, buf);
  EXPECT_STREQ(buf, "alice");
  serverSetWindowsAuth(conn, 1);
  EXPECT_STREQ(serverGetUser(conn), "DOMAIN\\alice");
  serverSetUser(conn, nullptr);  // a null text keeps the value
  serverSetWindowsAuth(conn, 0);
  EXPECT_STREQ(serverGetUser(conn), "alice");
  int version = 15;
  HSQL app = nullptr;
  serverInitSqlStruct(&app, 0, 0, 19, 200, 3, 0, 99, nullptr, 1, &version);
  EXPECT_EQ(app->IsAppServer, 1);
  // The version behind the pointer wins over the plain argument: 15, not 3. The record made
  // without a pointer keeps its 7.
  EXPECT_EQ(app->DbmsVersion, 15);
  EXPECT_EQ(app->ExportDbms, 200);
  EXPECT_EQ(conn->IsAppServer, 0);
  EXPECT_EQ(conn->DbmsVersion, 7);
  serverCleanup(&conn);
  serverCleanup(&app);
  // Cleanup clears the caller's variable, so a handle cannot be used by accident afterwards.
  EXPECT_EQ(conn, nullptr);
}

// The connection is the key of the registry: registering it again replaces the process number.
// After 100 and then 200 there is one row, and process 100 leads to no connection.
TEST(Records, RegisteringAConnectionTwiceKeepsOneRow) {
  HSQL a = NewConn(9);
  HSQL b = NewConn(9);
  EXPECT_EQ(pm::dbclient::RegisterConnectionProcess(a, 100), 1);
  EXPECT_EQ(pm::dbclient::RegisterConnectionProcess(a, 200), 1);
  EXPECT_EQ(pm::dbclient::RegisterConnectionProcess(b, 300), 1);
  HRTM table = rtm_find("ErrProc To Sql");
  ASSERT_NE(table, 0u);
  int rowsOfA = 0;
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    // A cell holds 32 bits, so the address is narrowed the same way before comparing. Null cells
    // are passed over.
    HRTMROW r = rtm_nth_row(table, i);
    if (!rtm_is_null(0, r) &&
        rtm_row_val(0, r).low == static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(a)))
      ++rowsOfA;
  }
  EXPECT_EQ(rowsOfA, 1);
  EXPECT_EQ(pm::dbclient::ProcessOfConnection(a), 200);
  EXPECT_EQ(pm::dbclient::ConnectionOfProcess(300), b);
  EXPECT_EQ(pm::dbclient::ConnectionOfProcess(100), nullptr);
  pm::dbclient::RemoveProcess(300);
  EXPECT_EQ(pm::dbclient::ConnectionOfProcess(300), nullptr);
  serverCleanup(&a);
  EXPECT_EQ(pm::dbclient::ProcessOfConnection(a), 0);
  serverCleanup(&b);
  // Dropped last, after both clean-ups, so that no rows of this test reach the next one.
  pm::dbclient::DeleteRegistry();
}

// A run of CR and LF in any order and length becomes one CR LF, so empty lines disappear:
// "a\r\r\nb" gives "a\r\nb".
TEST(Records, OnlyLineBreakRunsBecomeOneCrLf) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"\r\n\n\r", "\r\n"},
                        {"a\nb", "a\r\nb"},
                        {"a\r\r\nb\n", "a\r\nb\r\n"},
                        {"plain", "plain"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(pm::dbclient::NormalizeLineBreaks(c.in), c.out);
  // Each quote is doubled by itself, without regard to pairs already there: three quotes go in and
  // six come out. Calling it twice on one text would therefore double again.
  EXPECT_EQ(pm::dbclient::DoubleQuotes("O'Hara''"), "O''Hara''''");
}

TEST(Records, AccessInsertValuesAppendToTheStatementHead) {
  HSQL conn = NewConn(27);
  // With RowsSent at 3 the third value brings the closing parenthesis; with RowsSent at 1 further
  // down, the first value does. It has to be set before the values are put.
  conn->RowsSent = 3;
  serverStartQuery(conn, "INSERT INTO t (a,b,c) VALUES (");
  EXPECT_EQ(serverInsertPutIntParam(conn, 5, 1), 0);
  EXPECT_EQ(serverInsertPutStringParam(conn, "O'Hara", 2), 0);
  EXPECT_EQ(serverInsertPutTextParam(conn, "", 3), 0);
  // The grown statement lives in QueryText2 and the head in QueryText is gone, so the two are not
  // to be joined.
  EXPECT_EQ(conn->QueryText, nullptr);
  EXPECT_STREQ(conn->QueryText2, "INSERT INTO t (a,b,c) VALUES (5,'O''Hara',Null)");
  // DB-Library does not care about null lengths: an empty text is quoted.
  HSQL db = NewConn(9);
  db->RowsSent = 1;
  serverStartQuery(db, "(");
  serverInsertPutStringParam(db, "", 1);
  EXPECT_STREQ(db->QueryText2, "('')");
  // Other modules write nothing.
  HSQL odbc = NewConn(19);
  odbc->RowsSent = 1;
  serverStartQuery(odbc, "(");
  EXPECT_EQ(serverInsertPutIntParam(odbc, 1, 1), 0);
  // For ODBC the call answers 0 although nothing was written, so the result does not tell whether
  // a value was appended.
  EXPECT_STREQ(odbc->QueryText, "(");
  serverCleanup(&conn);
  serverCleanup(&db);
  serverCleanup(&odbc);
}

// Where a module has no work for a call, the answer is fixed per call and module: 2 refuses, 0
// passes as done. The same double bind gives 2 for type 9 and 0 for type 1. None of the records
// was started, so no client takes part.
TEST(Records, DispatchTableAnswersOfModulesWithoutAnEntry) {
  HSQL dblib = NewConn(9, 172);
  HSQL dbase = NewConn(1, 0);
  HSQL access = NewConn(27, 0);
  double d = 0;
  EXPECT_EQ(serverBindDouble(dblib, &d, 1, nullptr), 2);
  EXPECT_EQ(serverBindDouble(dbase, &d, 1, nullptr), 0);
  EXPECT_EQ(serverExec(access), 0);
  EXPECT_EQ(serverPrepare(dbase, "x"), 2);
  EXPECT_EQ(serverCommand(dbase, "x", 0), 0);
  EXPECT_EQ(serverCommandEnd(dbase), 0);
  SHORT s = 0;
  EXPECT_EQ(serverBindShortParam(dblib, &s, 1, nullptr), 0);
  EXPECT_EQ(serverBindArrayParam(dblib, nullptr, 1, 0, 0, nullptr, 0, 0, ""), 2);
  EXPECT_EQ(serverBindTimeParam(dbase, nullptr, 1, nullptr), 2);
  EXPECT_EQ(serverStartQueryBatch(dblib), 1u);
  EXPECT_EQ(dblib->InQueryBatch, 1);
  // For type 27 null lengths matter, which matches the test above, where an empty text became Null
  // there and '' for type 9.
  EXPECT_EQ(serverCaresAboutNullValueLen(access), 1);
  EXPECT_EQ(serverGetNullValueLen(access), 0);
  serverCleanup(&dblib);
  serverCleanup(&dbase);
  serverCleanup(&access);
}

TEST(Records, ModulesWithoutTheirClientLibraryShowTheMissingClientAtInit) {
  ScopedService<ScriptedMessageBox> box;
  for (int type : {9, 10, 13, 16, 17, 27}) {
    SCOPED_TRACE(type);
    HSQL conn = NewConn(type, type == 13 ? 174 : 172);
    EXPECT_EQ(serverInitServers(conn, 0), 2);
    // Opening after the failed start answers 2 without a second message, which is why six types
    // give exactly six boxes.
    EXPECT_EQ(serverOpenDatabase(conn, "d", 0, "u", "p", "s", 0, 0), 2);
    serverCleanup(&conn);
  }
  ASSERT_EQ(box->Calls().size(), 6u);
  EXPECT_EQ(box->Calls()[0].text,
            std::string(pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient)));
  EXPECT_EQ(box->Calls()[0].caption, "Dbclient_tests");
  // Type 5 needs no client library, so its start succeeds where the others fail.
  HSQL ascii = NewConn(5, 0);
  EXPECT_EQ(serverInitServers(ascii, 0), 0);
  serverCleanup(&ascii);
}

int NoEntry() { return 0; }

// LoadLibrary and FreeLibrary count references, and FreeLibrary tells whether one was left. That
// is how the test sees, after the clean-up, whether the record gave its reference back.
TEST(Records, OracleCleanUpKeepsItsClientLibraryOthersFreeIt) {
  pm::platform::RegisterVirtualLibrary("testclient.dll",
                                       {{"NoEntry", pm::platform::AsFarProc(&NoEntry)}});
  HSQL oracle = NewConn(13, 174);
  oracle->ClientLibrary = ::LoadLibrary("testclient.dll");
  // Copied out first, because the clean-up releases the record and clears the pointer to it.
  HMODULE kept = oracle->ClientLibrary;
  serverCleanup(&oracle);
  EXPECT_TRUE(::FreeLibrary(kept));  // still loaded: this frees it
  HSQL other = NewConn(9, 172);
  other->ClientLibrary = ::LoadLibrary("testclient.dll");
  HMODULE freed = other->ClientLibrary;
  serverCleanup(&other);
  EXPECT_FALSE(::FreeLibrary(freed));  // already freed by the clean-up
  pm::platform::UnregisterVirtualLibrary("testclient.dll");
}

// Texts come from a ring of forty buffers. A returned pointer holds through 38 further loads, and
// the next one clears its buffer: 1 + 38 + 1 = 40. Code that needs a text longer has to copy it,
// as kept does.
TEST(Records, TheTextRingKeepsFortyTexts) {
  const char* first = pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient);
  std::string kept = first;
  for (int i = 0; i < 38; ++i) pm::dbclient::ResourceText(pm::dbclient::kIdsSystemError);
  EXPECT_EQ(std::string(first), kept);
  pm::dbclient::ResourceText(
      pm::dbclient::kIdsSystemError);  // the 40th load clears the first buffer
  EXPECT_STREQ(first, "");
}

// --- The ODBC module through a virtual driver manager ------------------------

class VirtualOdbcTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::dbtest::InstallVirtualOdbc(&odbc_); }
  void TearDown() override {
    if (conn_) serverCleanup(&conn_);
    pm::dbtest::RemoveVirtualOdbc();
  }
  // Overwrites conn_ without releasing it, so a test that opens more than once calls serverCleanup
  // in between.
  HSQL Open(int kind = 179) {
    conn_ = NewConn(19, kind);
    EXPECT_EQ(serverInitServers(conn_, 0), 0);
    return conn_;
  }
  pm::dbtest::VirtualOdbc odbc_;
  HSQL conn_ = nullptr;
};

// Keeps the detail text of each message, at the same index as its text, where ODBC delivers the
// state.
struct Seen {
  std::vector<std::string> texts;
  std::vector<std::string> details;
};
Seen* g_seen = nullptr;
int Collect(SqlStruct*, const char* text, LONG, const char* detail) {
  if (g_seen) {
    g_seen->texts.push_back(text ? text : "");
    // A null detail is written as "(null)" so that it can be told from an empty one.
    g_seen->details.push_back(detail ? detail : "(null)");
  }
  return 0;
}

TEST_F(VirtualOdbcTest, MissingFetchEntryShowsNoClientCaptionedSystemError) {
  odbc_.missing = {"SQLFetch"};
  // SetUp has already installed the complete set of entries, so the shortened one has to be
  // installed over it.
  pm::dbtest::InstallVirtualOdbc(&odbc_);
  ScopedService<ScriptedMessageBox> box;
  conn_ = NewConn(19);
  EXPECT_EQ(serverInitServers(conn_, 0), 2);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box->Calls()[0].caption, "System Error");
  // The library itself did load and stays in the record, which the clean-up then releases. Only
  // its entry was missing.
  EXPECT_NE(conn_->ClientLibrary, nullptr);
}

TEST_F(VirtualOdbcTest, MissingOptionalEntriesAreFine) {
  odbc_.missing = {"SQLProcedures", "SQLDriverConnect", "SQLSetConnectOption"};
  pm::dbtest::InstallVirtualOdbc(&odbc_);
  Open();
  // Opening succeeds although SQLDriverConnect is missing, and so does beginning a transaction
  // without SQLSetConnectOption. Entries of this kind must not be made a condition of the start.
  EXPECT_EQ(serverOpenDatabase(conn_, "dsn", 0, "u", "p", "", 1, 0), 0);
  EXPECT_EQ(serverBeginTransaction(conn_), 0);
}

TEST_F(VirtualOdbcTest, FailingEnvironmentShowsNoEnvironmentThenNoClient) {
  odbc_.allocEnvResult = -1;
  ScopedService<ScriptedMessageBox> box;
  conn_ = NewConn(19);
  EXPECT_EQ(serverInitServers(conn_, 0), 2);
  // Two messages in a fixed order: the failed step under the application name, then the general
  // one under "System Error".
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Could not allocate ODBC environment.");
  EXPECT_EQ(box->Calls()[0].caption, "Dbclient_tests");
  EXPECT_EQ(box->Calls()[1].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box->Calls()[1].caption, "System Error");
}

TEST_F(VirtualOdbcTest, FailingConnectionShowsNoConnectionThenNoClient) {
  // The environment is allocated this time and the step after it fails, so the first message names
  // the connection.
  odbc_.allocConnectResult = -1;
  ScopedService<ScriptedMessageBox> box;
  conn_ = NewConn(19);
  EXPECT_EQ(serverInitServers(conn_, 0), 2);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Could not allocate ODBC connection.");
  EXPECT_EQ(box->Calls()[1].caption, "System Error");
}

// Uses no fixture, so no virtual driver manager is there, and the library name is pointed at a
// file that does not exist. Unlike a missing entry, this leaves ClientLibrary null and the
// application name as caption.
TEST(OdbcDriverManager, MissingDriverManagerShowsNoClientWithTheAppName) {
  pm::platform::SetOutsideLibraryForTests("ODBC32.DLL", "libodbc-not-installed.so.9");
  ScopedService<ScriptedMessageBox> box;
  HSQL conn = NewConn(19);
  EXPECT_EQ(serverInitServers(conn, 0), 2);
  EXPECT_EQ(conn->ClientLibrary, nullptr);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box->Calls()[0].caption, "Dbclient_tests");
  serverCleanup(&conn);
  // The setting outlasts the test, so it is put back, and the next line confirms that the usual
  // file name is in force again.
  pm::platform::SetOutsideLibraryForTests("ODBC32.DLL", "");
  EXPECT_EQ(pm::platform::LibraryFile("ODBC32.DLL"), "libodbc.so.2");
}

TEST_F(VirtualOdbcTest, SuccessWithInformationFailsTheExecute) {
  Open();
  Seen seen;
  g_seen = &seen;
  serverSetErrorProc(conn_, &Collect);
  // Result 1 is ODBC's success with information. For kind 179 even this notice makes the execute
  // answer 2; for kind 192 below the same result passes with 0.
  odbc_.executeResult = 1;
  odbc_.errorText = "NOTICE:  relation exists\n\nskipping";
  odbc_.errorState = "01000";
  EXPECT_EQ(serverCommand(conn_, "CREATE TABLE IF NOT EXISTS t (a int)", 0), 0);
  EXPECT_EQ(serverExec(conn_), 2);
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0], "NOTICE:  relation exists\r\nskipping");
  EXPECT_EQ(seen.details[0], "01000");
  // A kind whose rule ignores positive native errors passes it.
  HSQL ignoring = NewConn(19, 192);
  serverInitServers(ignoring, 0);
  serverSetErrorProc(ignoring, &Collect);
  serverCommand(ignoring, "x", 0);
  EXPECT_EQ(serverExec(ignoring), 0);
  serverCleanup(&ignoring);
  // The sink is a local variable, while conn_ still carries Collect until TearDown cleans it up.
  // The pointer must not survive the test body.
  g_seen = nullptr;
}

TEST_F(VirtualOdbcTest, ConnectStringQuotesValuesAndLeavesBlankOnesOut) {
  Open();
  // The user consists of blanks and a tab only, so its keyword is left out altogether instead of
  // being sent empty.
  EXPECT_EQ(serverOpenDatabase(conn_, "repo", 0, " \t ", "pw", "", 1, 0), 0);
  EXPECT_EQ(odbc_.lastConnectString, "DSN=repo;PWD=pw;");
  serverCleanup(&conn_);
  Open();
  EXPECT_EQ(serverOpenDatabase(conn_, "a;b", 0, "u}x", "p;DRIVER=evil", "", 1, 0), 0);
  // A value with a semicolon or a closing brace is wrapped in braces, and a closing brace inside
  // is doubled: u}x becomes {u}}x}. The semicolon in the password thus stays part of the value and
  // does not start a new keyword.
  EXPECT_EQ(odbc_.lastConnectString, "DSN={a;b};UID={u}}x};PWD={p;DRIVER=evil};");
  serverCleanup(&conn_);
  Open();
  // Cleared so that the empty string below proves that no connect was attempted with the long
  // password.
  odbc_.lastConnectString.clear();
  std::string longPassword(400, 'p');
  EXPECT_EQ(serverOpenDatabase(conn_, "repo", 0, "u", longPassword.c_str(), "", 1, 0), 2);
  EXPECT_EQ(odbc_.lastConnectString, "");  // refused, never cut
}

TEST_F(VirtualOdbcTest, ValuesIntoResultTableFollowTheTypeTable) {
  Open();
  // The numbers are ODBC type codes, among them small and tiny integer, time stamp, varchar, long
  // varchar and binary. The array types below gives the result table type expected for each
  // position.
  odbc_.columnTypes = {5, -6, 4, 11, 12, -1, -2, -3, 11, 12};
  // Trailing blanks are cut from a length of 300 on: 297 + 3 reaches it and loses the blanks, 296
  // + 3 stays at 299 and keeps them, as does the short text.
  std::string longBlank = std::string(297, 'x') + "   ";   // 300: cut
  std::string shortBlank = std::string(296, 'y') + "   ";  // 299: kept
  odbc_.rows = {{"-2", "-3", "70000", "2024-02-29 13:14:15", "short   ", longBlank,
                 std::string("a\0b", 3), std::string("\0\1", 2), std::nullopt, shortBlank}};
  // The driver hands out long values seven at a time, so the texts of about 300 characters have to
  // be put together from many pieces.
  odbc_.pieceSize = 7;
  HRTM table = rtm_create("vals", 8, 10);
  const int types[] = {0, 0, 1, 3, 2, 2, 4, 4, 3, 2};
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(pm::dbclient::ResultTableTypeOfOdbc(odbc_.columnTypes[c]), types[c]) << c;
    rtm_col_add(table, types[c], ("c" + std::to_string(c)).c_str());
  }
  serverCommand(conn_, "SELECT", 0);
  ASSERT_EQ(serverExec(conn_), 0);
  ASSERT_EQ(serverFetchRow(conn_), 0);
  HRTMROW row = rtm_row_add(table);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(AppServerGetRtmVal(conn_, c, table, row), 0) << c;
  EXPECT_EQ(rtm_row_val(0, row).AsLong(), -2);
  EXPECT_EQ(rtm_row_val(1, row).AsLong(), -3);
  EXPECT_EQ(rtm_row_val(2, row).AsLong(), 70000);
  const RtmTime* t = rtm_row_val(3, row).AsTime();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tm_year, 124);
  EXPECT_EQ(t->tm_mon, 1);
  EXPECT_EQ(t->tm_mday, 29);
  EXPECT_EQ(t->tm_hour, 13);
  EXPECT_EQ(t->tm_wday, 4);  // a Thursday
  // Counted from 0: 31 days of January and 28 before the 29th of February make 59.
  EXPECT_EQ(t->tm_yday, 59);
  EXPECT_EQ(t->tm_isdst, -1);
  EXPECT_STREQ(rtm_row_val(4, row).AsText(), "short   ");
  EXPECT_EQ(std::string(rtm_row_val(5, row).AsText()), std::string(297, 'x'));
  EXPECT_EQ(std::string(rtm_row_val(9, row).AsText()), shortBlank);
  // The size comes from the cell and the comparison goes by length, because the value has a zero
  // byte in the middle.
  EXPECT_EQ(rtm_row_val_size(6, row), 3u);
  EXPECT_EQ(std::memcmp(rtm_row_val(6, row).AsBytes(), "a\0b", 3), 0);
  EXPECT_EQ(rtm_row_val_size(7, row), 2u);
  // A null time stamp is a cleared record, not a null cell.
  EXPECT_FALSE(rtm_is_null(8, row));
  ASSERT_NE(rtm_row_val(8, row).AsTime(), nullptr);
  EXPECT_EQ(rtm_row_val(8, row).AsTime()->tm_year, 0);
  EXPECT_EQ(rtm_row_val(8, row).AsTime()->tm_mday, 0);
  rtm_delete(table);
}

// For kinds 179, 200 and 201 a text going into a bytes column is read as hex digits in either
// case: "0A0bFF" gives 0A, 0B, FF. The cell is always 21 bytes, and the byte after the decoded
// ones is FF. For kind 172 only the return code is checked.
TEST_F(VirtualOdbcTest, LongIdsOfRepositoryKindsAreHexBytes) {
  for (int kind : {179, 200, 201, 172}) {
    SCOPED_TRACE(kind);
    Open(kind);
    odbc_.columnTypes = {12};
    odbc_.rows = {{"0A0bFF"}};
    HRTM table = rtm_create("ids", 8, 1);
    rtm_col_add(table, RTM_COL_BYTES, "id");
    serverCommand(conn_, "SELECT", 0);
    serverExec(conn_);
    serverFetchRow(conn_);
    HRTMROW row = rtm_row_add(table);
    EXPECT_EQ(AppServerGetRtmVal(conn_, 0, table, row), 0);
    if (kind != 172) {
      ASSERT_EQ(rtm_row_val_size(0, row), 21u);
      const BYTE* b = rtm_row_val(0, row).AsBytes();
      EXPECT_EQ(b[0], 0x0A);
      EXPECT_EQ(b[1], 0x0B);
      EXPECT_EQ(b[2], 0xFF);
      EXPECT_EQ(b[3], 0xFF);
    }
    rtm_delete(table);
    serverCleanup(&conn_);
  }
}

// The last argument swaps the meaning of the results. With 1 the function returns the number of
// rows and stores the value of the last one: 3 and 9. With 0 it returns that value and stores 0. A
// null statement and an empty result both give 0.
TEST_F(VirtualOdbcTest, ExecIdQueryModes) {
  Open();
  odbc_.columnTypes = {4};
  odbc_.rows = {{"3"}, {"7"}, {"9"}};
  LONG number = -1;
  EXPECT_EQ(serverExecIDQuery(conn_, &number, "SELECT id", 1), 3);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(serverExecIDQuery(conn_, &number, "SELECT id", 0), 9);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(serverExecIDQuery(conn_, &number, nullptr, 1), 0);
  odbc_.rows.clear();
  EXPECT_EQ(serverExecIDQuery(conn_, &number, "SELECT id", 0), 0);
}

TEST_F(VirtualOdbcTest, ExecStringWithNullTextOnlyExecutes) {
  Open();
  serverCommand(conn_, "UPDATE t SET a = 1", 0);
  // Counted after serverCommand, so an unchanged number shows that the null text ran the statement
  // already prepared.
  std::size_t prepared = odbc_.prepared.size();
  EXPECT_EQ(serverExecString(conn_, nullptr, 0), 1);
  EXPECT_EQ(odbc_.prepared.size(), prepared);
  odbc_.executeResult = -1;
  // This function answers 1 for success and 0 for failure, unlike the calls where 0 is success and
  // 2 a failure.
  EXPECT_EQ(serverExecString(conn_, nullptr, 0), 0);
}

TEST_F(VirtualOdbcTest, FetchAllEndsAfterTheLastRow) {
  Open();
  odbc_.columnTypes = {4};
  odbc_.rows = {{"1"}, {"2"}};
  // With 1 as last argument the rows are read to the end. Running out of them is the normal finish
  // and not a failure.
  EXPECT_EQ(serverExecString(conn_, "SELECT a", 1), 1);
}

TEST(Queries, AppendOnAnEmptyRecordStartsTheFirstText) {
  HSQL conn = NewConn(19);
  serverAppendQuery(conn, "SELECT ");
  EXPECT_STREQ(conn->QueryText, "SELECT ");
  serverAppendQuery(conn, "1");
  EXPECT_STREQ(conn->QueryText, "SELECT 1");
  // One zeroed byte is an empty but existing second text. Once QueryText2 exists, appending goes
  // there, even though it is empty and QueryText has content.
  conn->QueryText2 = static_cast<char*>(std::calloc(1, 1));
  serverAppendQuery(conn, "x");
  EXPECT_STREQ(conn->QueryText2, "x");
  // Starting with a null text drops both buffers and leaves the record as it was before the first
  // append.
  serverStartQuery(conn, nullptr);
  EXPECT_EQ(conn->QueryText, nullptr);
  EXPECT_EQ(conn->QueryText2, nullptr);
  serverCleanup(&conn);
}

}  // namespace
