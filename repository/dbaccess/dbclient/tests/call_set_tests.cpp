// The call set's statements, checked through the SQL trace (Oracle and
// Sybase, whose modules are not in this library) and through a virtual
// driver manager (Informix on the ODBC module).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
using namespace pm::dbclient;

// Looks a type up by its DbmsKind instead of a fixed index, so a test does not depend on the order
// of the type table. Empty slots are skipped, the first match wins, and a kind that is not in the
// table gives nullptr.
AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// A record of a server type whose module is not built: the statements
// still reach the trace.
HSQL RecordOf(int kind) {
  AppServerInfo* type = TypeOfKind(kind);
  EXPECT_NE(type, nullptr);
  int version = type->DbmsVersion;
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, type->Module, kind, version, 0, 0, "x", 0, &version);
  // The record is built directly and not through InitAppServer, so the type is attached by hand.
  // The Sybase test reads it back to get the block prefix and suffix.
  conn->ServerTypeInfo = type;
  return conn;
}

// Commands sent, as the trace shows them in message boxes.
class Traced : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_shared<ScriptedMessageBox>();
    // The answers are queued before tracing is switched on, so a traced command finds a reply
    // waiting and the test does not stop at a box.
    for (int i = 0; i < 64; ++i) box_->Answer(IDOK);
    pm::platform::InstallService(box_);
    serverSetSqlTraceInfo(nullptr, 102, 1);
  }
  void TearDown() override {
    // Tracing is switched off and the log reset while the message box service is still installed;
    // the services go last.
    serverSetSqlTraceInfo(nullptr, 0, 0);
    pm::dbclient::ResetSqlLogForTests();
    pm::platform::ResetServices();
  }
  // Filters by caption, so a box that is not from the trace does not change the count or the
  // indexes the tests use. The order of sending is kept.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls())
      if (c.caption == "Halvane Tevro - SQL Trace") out.push_back(c.text);
    return out;
  }
  std::shared_ptr<ScriptedMessageBox> box_;
};

TEST_F(Traced, OracleCallAddsTheReturnStatusMarker) {
  HSQL conn = RecordOf(174);
  LONG a = 1, b = 2;
  ASSERT_EQ(AppServerInitCall(conn, "p"), 0);
  AppServerSetParam(conn, -1, kParamInteger, &a, 4, nullptr);
  AppServerSetParam(conn, -1, kParamInteger, &b, 4, nullptr);
  AppServerCallExecute(conn);
  // The result of the execute is not checked, since there is no module to run the call; the traced
  // text is what counts. Two parameters were set, yet three markers are expected.
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], "BEGIN p(:1,:2,:3); END;\n");
  // The third slot points into the connection record itself, so the status lands in ReturnStatus
  // without a buffer from the caller.
  EXPECT_EQ(conn->Params[2].Value, &conn->ReturnStatus);
  AppServerCallEnd(conn);
  // Ending the call clears the slot numbers, so parameters of this call do not carry over into the
  // next one on the same record.
  EXPECT_EQ(conn->Params[0].Number, 0);
  serverCleanup(&conn);
}

TEST_F(Traced, OracleDateInputCarriesTheCallersValue) {
  HSQL conn = RecordOf(174);
  pm::platform::CalendarTime t;
  t.tm_year = 124;
  t.tm_mon = 1;
  t.tm_mday = 29;
  t.tm_hour = 13;
  t.tm_min = 5;
  t.tm_sec = 9;
  AppServerInitCall(conn, "p");
  AppServerSetParam(conn, -1, kParamTime, &t, sizeof t, nullptr);
  // Worked through from the fields above: tm_year 124 is 2024, stored as century 20 + 100 = 120
  // and year 24 + 100 = 124. The month goes from zero-based 1 to 2, the day stays 29, and hour,
  // minute and second are each stored plus one, so 13:05:09 becomes 14, 6, 10.
  const BYTE expected[7] = {120, 124, 2, 29, 14, 6, 10};
  EXPECT_EQ(std::memcmp(conn->Params[0].Buffer, expected, 7), 0);
  // The parameter refers to the converted copy in the record and not to the caller's CalendarTime,
  // whose layout is different.
  EXPECT_EQ(conn->Params[0].Value, conn->Params[0].Buffer);
  AppServerCallEnd(conn);
  serverCleanup(&conn);
}

TEST_F(Traced, OracleBatchSizeFollowsTheWidestColumn) {
  HSQL conn = RecordOf(174);
  char text[101] = "x";
  LONG n = 0;
  ASSERT_EQ(AppServerBulkCopyInit(conn, "t", 0), 0);
  AppServerBulkCopyBind(conn, text, 0, "a", 1, kParamText, 100);
  // 327 rows of 100 bytes take 32700 bytes. The same space would hold 8175 rows of 4 bytes, but
  // the integer column below gets 3000, so the row count also has a ceiling.
  EXPECT_EQ(conn->BatchSize, 327);
  AppServerBulkCopyDone(conn);
  // A second copy on the same connection starts over: the batch size comes from the new column and
  // no longer from the 100-byte one.
  AppServerBulkCopyInit(conn, "t", 0);
  AppServerBulkCopyBind(conn, &n, 0, "n", 1, kParamInteger, 4);
  EXPECT_EQ(conn->BatchSize, 3000);
  AppServerBulkCopySend(conn);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], "INSERT INTO t (n) VALUES (:A1)");
  AppServerBulkCopyDone(conn);
  serverCleanup(&conn);
}

TEST_F(Traced, SybaseRowsGoAsOneBufferBetweenPrefixAndSuffix) {
  HSQL conn = RecordOf(173);
  // The columns are bound by address and the variables are read again at each send, so changing
  // name and id between sends is enough to produce a new row. The loop counter itself is the bound
  // Id.
  char name[16];
  LONG id = 0;
  ASSERT_EQ(AppServerBulkCopyInit(conn, "t", 1), 0);
  AppServerBulkCopyBind(conn, name, 0, "Name", 1, kParamText, 0);
  AppServerBulkCopyBind(conn, &id, 0, "Id", 2, kParamInteger, 4);
  for (id = 1; id <= 10; ++id) {
    std::snprintf(name, sizeof name, "O'n%d", static_cast<int>(id));
    ASSERT_EQ(AppServerBulkCopySend(conn), 0);
  }
  // Ten sends have only collected text in the statement buffer; nothing goes out until the batch
  // call asks for it.
  EXPECT_TRUE(Sent().empty());
  AppServerBulkCopyBatch(conn);
  ASSERT_EQ(Sent().size(), 1u);
  // The expected text is put together from the type's own prefix and suffix, so the test checks
  // the rows and their place between the two, not the wording of the block. The quote in O'n1 has
  // to be doubled to stay inside its literal.
  std::string expected = pm::dbclient::ServerBlockPrefix(conn->ServerTypeInfo);
  for (int i = 1; i <= 10; ++i) {
    expected +=
        "INSERT t (Name,Id) VALUES ('O''n" + std::to_string(i) + "'," + std::to_string(i) + ")\n";
  }
  expected += pm::dbclient::ServerBlockSuffix(conn->ServerTypeInfo);
  EXPECT_EQ(Sent()[0], expected);
  AppServerBulkCopyDone(conn);
  serverCleanup(&conn);
}

TEST_F(Traced, LongBatchesAndLiteralsGrowTheBufferInsteadOfOverrunningIt) {
  HSQL conn = RecordOf(173);
  std::string big(40000, 'a');
  // The quote at index 100 splits the text into 100 letters before it and 40000 - 101 = 39899
  // after it. The search for 39899 letters below therefore proves that the tail survived the
  // doubling of the quote.
  big[100] = '\'';
  ASSERT_EQ(AppServerBulkCopyInit(conn, "t", 1), 0);
  AppServerBulkCopyBind(conn, big.data(), 0, "T", 1, kParamText, 0);
  AppServerBulkCopySend(conn);  // alone larger than a batch: sent at once
  AppServerBulkCopySend(conn);
  AppServerBulkCopyDone(conn);
  // Two rows give two commands even after Done, so rows of this size are neither joined nor sent a
  // second time at the end.
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_NE(Sent()[0].find(std::string(39899, 'a')), std::string::npos);
  EXPECT_NE(Sent()[0].find("''"), std::string::npos);
  // The extra 1 is the terminator: the buffer must hold the whole command and its closing zero.
  EXPECT_GE(conn->StmtBufferSize, Sent()[0].size() + 1);
  serverCleanup(&conn);
}

TEST_F(Traced, DoneRightAfterInitAnswersZeroAndFileTypesDoNothing) {
  HSQL conn = RecordOf(173);
  ASSERT_EQ(AppServerBulkCopyInit(conn, "t", 1), 0);
  // Done answers the number of rows copied, so a copy without rows gives 0, and no empty prefix
  // and suffix block is sent.
  EXPECT_EQ(AppServerBulkCopyDone(conn), 0);
  EXPECT_TRUE(Sent().empty());
  serverCleanup(&conn);
  HSQL file = nullptr;
  // Module 2 stands here for a file type with no server behind it. The bulk copy calls report
  // success without doing work, while connecting is refused with 2.
  serverInitSqlStruct(&file, 0, 0, 2, 0, 0, 0, 0, "", 0, nullptr);
  EXPECT_EQ(AppServerBulkCopyInit(file, "t", 1), 0);
  EXPECT_EQ(AppServerBulkCopySend(file), 0);
  EXPECT_EQ(ConnectAppServer(file, 0, "u", "p", "s"), 2);
  serverCleanup(&file);
}

TEST(CallSet, ObjectFullNamesByKind) {
  struct Case {
    int kind;
    // Kinds 172 and 173 leave the middle part of a three-part name empty, 174 and 179 drop the
    // first part, and 200 and 201 join the two with one dot.
    const char* full;
  } cases[] = {{172, "o..n"}, {173, "o..n"}, {174, "n"}, {179, "n"}, {200, "o.n"}, {201, "o.n"}};
  for (const Case& c : cases) {
    HSQL conn = nullptr;
    serverInitSqlStruct(&conn, 0, 0, 19, c.kind, 1, 0, 0, "", 0, nullptr);
    char buffer[256];
    EXPECT_EQ(AppServerObjFullName(conn, buffer, "o", "n"), 0);
    EXPECT_STREQ(buffer, c.full) << c.kind;
    std::string longName(300, 'n');
    // A name of 300 characters cannot fit the 256-byte buffer. The call answers 2 and leaves an
    // empty string, so a caller who ignores the result does not go on with a cut name.
    EXPECT_EQ(AppServerObjFullName(conn, buffer, "o", longName.c_str()), 2);
    EXPECT_STREQ(buffer, "");
    serverCleanup(&conn);
  }
}

TEST(CallSet, CommandsAreFilledOnlyWithPlainIdentifiers) {
  using pm::dbclient::FormatCommand;
  std::string out;
  // Underscore, digit and dollar sign count as parts of a plain identifier.
  EXPECT_TRUE(FormatCommand("SET search_path TO %s", {"repo_1$"}, &out));
  EXPECT_EQ(out, "SET search_path TO repo_1$");
  // Numbered arguments may come in any order and more than once. In this form the unknown %x is
  // copied as it stands, whereas the %d next to a %s further down makes the call fail.
  EXPECT_TRUE(FormatCommand("a %2 b %1 c %1 %x", {"one", "two"}, &out));
  EXPECT_EQ(out, "a two b one c one %x");
  EXPECT_TRUE(FormatCommand("only %1", {"x"}, &out));
  EXPECT_EQ(out, "only x");
  EXPECT_TRUE(FormatCommand("100%% %s", {"x"}, &out));
  EXPECT_EQ(out, "100% x");
  // Refused: a name that could add SQL, more "%s" than arguments, a
  // directive that would read memory, a missing second argument.
  EXPECT_FALSE(FormatCommand("USE %s", {"x; DROP TABLE qnObject"}, &out));
  EXPECT_FALSE(FormatCommand("USE %s", {"it's"}, &out));
  EXPECT_FALSE(FormatCommand("%s.%s", {"x"}, &out));
  EXPECT_FALSE(FormatCommand("%s %d", {"x"}, &out));
  EXPECT_FALSE(FormatCommand("%1 %2", {"x"}, &out));
  // Each letter is allowed, but 129 of them are too many for a name. The empty name on the next
  // line is refused as well.
  EXPECT_FALSE(FormatCommand("USE %s", {std::string(129, 'a')}, &out));
  EXPECT_FALSE(FormatCommand("USE %s", {""}, &out));
  EXPECT_TRUE(FormatCommand("plain", {}, &out));
  EXPECT_EQ(out, "plain");
}

// Informix on the ODBC module through the virtual driver manager.
class InformixCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::InstallService(std::make_shared<ScriptedMessageBox>());
    // The virtual driver manager has to be in place before InitAppServer and ConnectAppServer,
    // which run against it.
    pm::dbtest::InstallVirtualOdbc(&odbc_);
    ASSERT_EQ(InitAppServer(&conn_, TypeOfKind(179), nullptr, nullptr), 0);
    ASSERT_EQ(ConnectAppServer(conn_, 0, "u", "secret", "ifx"), 0);
    // Connecting already sends a lock mode statement. Dropping it lets the tests count their own
    // statements from zero.
    odbc_.prepared.clear();
  }
  void TearDown() override {
    // The check is for tests that close the connection themselves and set conn_ to nullptr. The
    // close comes before the virtual driver manager is removed, because it still needs it.
    if (conn_) CloseAppServer(conn_);
    pm::dbtest::RemoveVirtualOdbc();
    pm::platform::ResetServices();
  }
  pm::dbtest::VirtualOdbc odbc_;
  HSQL conn_ = nullptr;
};

TEST_F(InformixCalls, CallTextMarkersAndBinds) {
  LONG five = 5;
  char x[] = "x";
  ASSERT_EQ(AppServerInitCall(conn_, "p"), 0);
  AppServerSetParam(conn_, -1, kParamInteger, &five, 4, nullptr);
  AppServerSetParam(conn_, -1, kParamInteger, nullptr, 4, nullptr);
  AppServerSetParam(conn_, -1, kParamText, x, 1, nullptr);
  ASSERT_EQ(AppServerCallExecute(conn_), 0);
  ASSERT_EQ(odbc_.prepared.size(), 1u);
  // A null value is written into the text as NULL and gets no marker. The markers are therefore
  // numbered without it: the third parameter, x, is bound as number 2.
  EXPECT_EQ(odbc_.prepared[0], "{call p (?,NULL,?)}\n");
  EXPECT_EQ(odbc_.binds, (std::vector<std::string>{"1=5", "2=x"}));
  AppServerCallEnd(conn_);
  odbc_.prepared.clear();
  ASSERT_EQ(AppServerInitCall(conn_, "p"), 0);
  AppServerCallExecute(conn_);
  // A call without parameters keeps its empty parentheses.
  EXPECT_EQ(odbc_.prepared[0], "{call p ()}\n");
  AppServerCallEnd(conn_);
}

TEST_F(InformixCalls, CommentsAloneAreNotSentALineCommentBeforeASelectIs) {
  // The answer 3 means there was nothing to send, as distinct from 0 for success and 2 for
  // failure.
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "  {only a comment}  \n", 0), 3);
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "-- note\n", 0), 3);
  EXPECT_TRUE(odbc_.prepared.empty());
  EXPECT_EQ(ExecuteAppServerCommand(conn_, "-- note\nSELECT 1", 0), 0);
  ASSERT_EQ(odbc_.prepared.size(), 1u);
  // The comment is used to decide whether there is a statement, but it is not cut out: the driver
  // gets the text unchanged.
  EXPECT_EQ(odbc_.prepared[0], "-- note\nSELECT 1");
  // For other kinds a brace does not count as a comment, a block comment is.
  HSQL other = RecordOf(173);
  EXPECT_EQ(ExecuteAppServerCommand(other, "/* c */ -- d\n\t", 0), 3);
  serverCleanup(&other);
}

TEST_F(InformixCalls, BulkCopySendsOneInsertPerRowNullUnbound) {
  char name[8] = "a";
  LONG id = 7;
  BYTE longId[21] = {0xAB, 0x01};
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "t", 1), 0);
  AppServerBulkCopyBind(conn_, name, 0, "Name", 1, kParamText, 0);
  AppServerBulkCopyBind(conn_, &id, 0, "Id", 2, kParamInteger, 4);
  AppServerBulkCopyBind(conn_, longId, 0, "OriginId", 3, kParamBinary, 21);
  ASSERT_EQ(AppServerBulkCopySend(conn_), 0);
  // Marks column 1 as null for the next row. Its marker turns into NULL in the text, so Id moves
  // from bind 2 to bind 1 and OriginId from 3 to 2.
  AppServerBulkCopySetNull(conn_, 1, 1);
  ASSERT_EQ(AppServerBulkCopySend(conn_), 0);
  EXPECT_EQ(AppServerBulkCopyDone(conn_), 2);
  ASSERT_EQ(odbc_.prepared.size(), 2u);
  EXPECT_EQ(odbc_.prepared[0], "INSERT INTO t (Name,Id,OriginId) VALUES (?,?,?);\n");
  EXPECT_EQ(odbc_.prepared[1], "INSERT INTO t (Name,Id,OriginId) VALUES (NULL,?,?);\n");
  // All 21 bytes are bound, not just those up to the first zero: two set bytes give ab01 and the
  // other 19 give 38 zeros.
  std::string hex = "ab01" + std::string(38, '0');
  EXPECT_EQ(odbc_.binds, (std::vector<std::string>{"1=a", "2=7", "3=" + hex, "1=7", "2=" + hex}));
}

TEST_F(InformixCalls, LockModeOnlyAfterASuccessfulOpen) {
  // The connect of the fixture sent it once; a failed open sends nothing.
  CloseAppServer(conn_);
  // Without this the TearDown would close the same connection a second time.
  conn_ = nullptr;
  odbc_.prepared.clear();
  odbc_.connectResult = -1;
  HSQL conn = nullptr;
  // Initialising succeeds although the driver is set to fail, since the connection is opened in
  // ConnectAppServer.
  ASSERT_EQ(InitAppServer(&conn, TypeOfKind(179), nullptr, nullptr), 0);
  EXPECT_EQ(ConnectAppServer(conn, 0, "u", "p", "ifx"), 2);
  EXPECT_TRUE(odbc_.prepared.empty());
  CloseAppServer(conn);
  odbc_.connectResult = 0;
  ASSERT_EQ(InitAppServer(&conn, TypeOfKind(179), nullptr, nullptr), 0);
  EXPECT_EQ(ConnectAppServer(conn, 0, "u", "p", "ifx"), 0);
  EXPECT_EQ(odbc_.prepared, (std::vector<std::string>{"SET LOCK MODE TO WAIT;"}));
  CloseAppServer(conn);
}

TEST_F(InformixCalls, InitOfAnUnknownTypeLeavesTheHandle) {
  // A made-up address that is compared but not dereferenced. Finding it unchanged afterwards shows
  // that the refused call did not write to the handle.
  HSQL conn = reinterpret_cast<HSQL>(0x1234);
  AppServerInfo fake;
  EXPECT_EQ(InitAppServer(&conn, &fake, nullptr, nullptr), 2);
  EXPECT_EQ(conn, reinterpret_cast<HSQL>(0x1234));
  EXPECT_STREQ(AppServerGetDbmsName(conn_), "Informix");
}

TEST_F(InformixCalls, DatabaseVersionAndQuotedNames) {
  int major = -1, minor = -1;
  // Entry 18 is the version text. The parts before and after the first dot are read as numbers, so
  // 8.00.1234 gives 8 and 0, and the last part is ignored.
  odbc_.infoTexts[18] = "8.00.1234";
  EXPECT_EQ(ODBCGetDatabaseVersion(conn_, &major, &minor), 1);
  EXPECT_EQ(major, 8);
  EXPECT_EQ(minor, 0);
  odbc_.infoTexts[18] = "9.50.0001";
  EXPECT_EQ(ODBCGetDatabaseVersion(conn_, &major, &minor), 1);
  EXPECT_EQ(major, conn_->DbmsVersion);
  EXPECT_EQ(minor, 50);
  EXPECT_EQ(ODBCGetDatabaseVersion(nullptr, &major, &minor), 0);
  // A null connection overwrites the major number of the earlier call with 0, so no old version is
  // left behind.
  EXPECT_EQ(major, 0);
  // Capabilities of a kind-194 connection are asked at connect; a blank
  // quote character makes quoted names unsupported.
  odbc_.infoTexts[29] = " ";
  odbc_.infoTexts[21] = "Y";
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 19, 194, 1, 0, 0, "", 0, nullptr);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  ASSERT_EQ(serverOpenDatabase(conn, "dsn", 0, "u", "p", "", 0, 0), 0);
  EXPECT_EQ(iOdbc_Support_Quoted_Name(conn), 0);
  EXPECT_EQ(iOdbc_Support_Stored_Proc(conn), 1);
  EXPECT_EQ(iOdbc_Support_Create_Schema(conn), 0);  // the driver answered 0
  odbc_.infoTexts[29] = "\"";
  // The quote character is asked for when connecting, so the changed answer is tested on a new
  // connection.
  HSQL quoted = nullptr;
  serverInitSqlStruct(&quoted, 0, 0, 19, 194, 1, 0, 0, "", 0, nullptr);
  serverInitServers(quoted, 0);
  serverOpenDatabase(quoted, "dsn", 0, "u", "p", "", 0, 0);
  EXPECT_EQ(iOdbc_Support_Quoted_Name(quoted), 1);
  EXPECT_STREQ(ODBCGetQuoteChar(quoted), "\"");
  serverCloseDatabase(quoted);
  serverCleanup(&quoted);
  serverCloseDatabase(conn);
  serverCleanup(&conn);
  // Without a state the defaults.
  EXPECT_EQ(iOdbc_Support_Quoted_Name(nullptr), 1);
  EXPECT_EQ(iOdbc_Support_Create_Domain(nullptr), 0);
  EXPECT_EQ(iOdbc_MAX_Statement_Len(nullptr), 0);
}

}  // namespace
