// A connection's calls go to the module object it was given when its
// record was made, and the generic layer hands back that module's answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/server_module.h"

namespace {

using pm::dbclient::ArrayBindRequest;
using pm::dbclient::BoundTextRequest;
using pm::dbclient::BoundValueRequest;
using pm::dbclient::ColumnBindRequest;
using pm::dbclient::DoubleBind;
using pm::dbclient::OpenRequest;
using pm::dbclient::ParamBindRequest;
using pm::dbclient::ServerModule;

// A module that writes each call it gets into its journal and answers
// with numbers no real module gives, so that a test sees whose answer
// came back.
class JournalModule final : public ServerModule {
 public:
  // The name goes in front of every journal line, so two modules in one test can be told apart:
  // "A" gives "A: Close" and "B" gives "B: Close".
  explicit JournalModule(std::string name) : name_(std::move(name)) {}
  // Mutable because the ServerModule calls are const: an override could not add to its own journal
  // otherwise.
  mutable std::vector<std::string> calls;
  // Rows still to be fetched. A test sets it just before the call that runs the results loop,
  // because FetchRow counts it down and leaves it below zero.
  mutable int rowsLeft = 0;

  int Init(SqlStruct*, LONG_PTR value) const override {
    return Note("Init " + std::to_string(value), 0);
  }
  // Writes down the fields a test can check and leaves the password out of the journal. Text
  // fields are joined as strings, so a test has to pass real text rather than null.
  int Open(SqlStruct*, const OpenRequest& r) const override {
    return Note("Open " + std::string(r.database) + " " + r.user + " " + r.server + " " +
                    std::to_string(r.prompt) + " " + std::to_string(r.accessOption),
                0);
  }
  int Close(SqlStruct*) const override { return Note("Close", 41); }
  void Cleanup(SqlStruct*) const override { Note("Cleanup", 0); }
  // Building a std::string from a null pointer is undefined, so the sql text must not be null here
  // or in Command.
  int Prepare(SqlStruct*, const char* sql) const override {
    return Note("Prepare " + std::string(sql), 42);
  }
  int Command(SqlStruct*, const char* sql) const override {
    return Note("Command " + std::string(sql), 0);
  }
  int Exec(SqlStruct*) const override { return Note("Exec", 0); }
  int Results(SqlStruct*, SHORT* hasRows) const override {
    // A result with rows while rows are left, then the end of the results.
    if (hasRows) *hasRows = 1;
    // 0 announces a result and 43 ends the loop over results. The answer hangs on rowsLeft, so a
    // caller that did not fetch all the rows first would be given the same result again.
    return Note("Results", rowsLeft > 0 ? 0 : 43);
  }
  // The old value is tested before it is lowered. With rowsLeft = 2 the answers are 0, 0 and then
  // 2 for no more rows, which leaves rowsLeft at -1, so the next Results call answers 43.
  int FetchRow(SqlStruct*) const override { return Note("FetchRow", rowsLeft-- > 0 ? 0 : 2); }
  int CommandEnd(SqlStruct*) const override { return Note("CommandEnd", 0); }
  int Begin(SqlStruct*) const override { return Note("Begin", 44); }
  // Commit and rollback arrive through this one call and both answer 45, so only the journal text
  // tells which was asked for.
  int EndTransaction(SqlStruct*, int rollback) const override {
    return Note(rollback ? "Rollback" : "Commit", 45);
  }
  // r.name is the name of the generic function that asked, such as "serverBindLong", so the
  // journal also proves which entry point built the request.
  int BindColumn(SqlStruct*, const ColumnBindRequest& r) const override {
    return Note(std::string("BindColumn ") + r.name + " " + std::to_string(r.column), 46);
  }
  // This makes the generic layer answer a double bind by itself. It leaves no journal line, so a
  // refused bind shows as a missing BindColumn entry.
  DoubleBind DoubleBinding() const override { return DoubleBind::kRefused; }
  int BindParam(SqlStruct*, const ParamBindRequest& r) const override {
    return Note(std::string("BindParam ") + r.name + " " + std::to_string(r.index), 47);
  }
  int RetrieveText(SqlStruct*, int column, char**) const override {
    return Note("RetrieveText " + std::to_string(column), 48);
  }
  int GetRtmVal(SqlStruct*, int column, HRTM, HRTMROW) const override {
    return Note("GetRtmVal " + std::to_string(column), 49);
  }
  int BindArrayParam(SqlStruct*, const ArrayBindRequest& r) const override {
    return Note("BindArrayParam " + std::to_string(r.index) + " " + std::to_string(r.count), 50);
  }
  int Params(SqlStruct*, void*, int count) const override {
    return Note("Params " + std::to_string(count), 51);
  }
  // Sends insert values into the statement text instead of binding them. Like DoubleBinding it is
  // a question about the module and is not journaled.
  bool InsertsValuesAsText() const override { return true; }
  DWORD StartQueryBatch(SqlStruct*) const override { return Note("StartQueryBatch", 52); }
  int EndQueryBatch(SqlStruct*) const override { return Note("EndQueryBatch", 53); }
  int SetFromBoundInt(SqlStruct*, const BoundValueRequest<SHORT>& r) const override {
    return Note("SetFromBoundInt " + std::to_string(r.bound) + " " + std::to_string(r.column), 54);
  }
  int SetFromBoundLong(SqlStruct*, const BoundValueRequest<LONG>& r) const override {
    return Note("SetFromBoundLong " + std::to_string(r.bound) + " " + std::to_string(r.column), 55);
  }
  // Journals the null value where the other SetFromBound calls journal a column. The cast to int
  // keeps the text at "9", where std::to_string of a double would give "9.000000".
  int SetFromBoundDouble(SqlStruct*, const BoundValueRequest<double>& r) const override {
    return Note("SetFromBoundDouble " + std::to_string(static_cast<int>(r.nullValue)), 56);
  }
  int SetFromBoundChar(SqlStruct*, const BoundValueRequest<char>& r) const override {
    // r.bound is a char, so adding it to the string appends the character itself: 'x' gives "x",
    // where std::to_string would give its number.
    return Note(std::string("SetFromBoundChar ") + r.bound + " " + std::to_string(r.column), 57);
  }
  int SetFromBoundString(SqlStruct*, const BoundTextRequest& r) const override {
    return Note("SetFromBoundString " + std::string(r.bound) + " " + std::to_string(r.column), 58);
  }
  int IsConnected(SqlStruct*) const override { return Note("IsConnected", 59); }
  int Cancel(SqlStruct*) const override { return Note("Cancel", 60); }
  int SPReturn(SqlStruct*, int index, DWORD, void*, LONG length) const override {
    return Note("SPReturn " + std::to_string(index) + " " + std::to_string(length), 61);
  }
  int ProcessColumnDefinitions(SqlStruct*) const override {
    return Note("ProcessColumnDefinitions", 62);
  }
  int ResetColumns(SqlStruct*) const override { return Note("ResetColumns", 63); }
  int ColumnCount(SqlStruct*) const override { return Note("ColumnCount", 64); }
  int ColumnType(SqlStruct*, int column) const override {
    return Note("ColumnType " + std::to_string(column), 65);
  }
  const char* ColumnName(SqlStruct*, int column) const override {
    Note("ColumnName " + std::to_string(column), 0);
    // A string literal lives as long as the program, so the returned pointer stays valid after the
    // call.
    return "journal";
  }

 private:
  // Journals the call and passes the answer through, which lets each override record and reply in
  // one return statement. The line is added before the caller sees the answer, so the journal
  // keeps the true call order.
  int Note(const std::string& call, int answer) const {
    calls.push_back(name_ + ": " + call);
    return answer;
  }
  std::string name_;
};

// Makes a connection record served by the given module. The record points at the module and does
// not copy it, so the module must outlive the connection, and its journal can be read after
// cleanup. A fatal ASSERT cannot be used in a function that returns a value, so callers check the
// result for null themselves.
HSQL MakeConnection(const ServerModule* module, int serverType = 19) {
  HSQL conn = nullptr;
  EXPECT_EQ(pm::dbclient::InitSqlStructServedBy(module, &conn, serverType, 0, 0, 0, "", 1, nullptr),
            0);
  return conn;
}

class ServerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::dbclient::ResetSqlLogForTests(); }
};

// Every generic call, the composite ones included, reaches the module the
// connection was made with, in order, and hands back its answers.
TEST_F(ServerModuleTest, CallsReachTheConnectionsModuleAndReturnItsAnswers) {
  JournalModule module("A");
  HSQL conn = MakeConnection(&module);
  ASSERT_NE(conn, nullptr);

  EXPECT_EQ(serverInitServers(conn, 5), 0);
  // Of these arguments "db", "ann", "host", 1 and 3 come back in the journal as "Open db ann host
  // 1 3". The password and the 0 are not written down.
  EXPECT_EQ(serverOpenDatabase(conn, "db", 0, "ann", "secret", "host", 1, 3), 0);
  EXPECT_EQ(serverPrepare(conn, "select 1"), 42);
  // Two rows are left for the next call. It fetches three times, the third answering 2, and then
  // asks for results again and gets 43, which is why the expected list holds three FetchRow and
  // two Results lines.
  module.rowsLeft = 2;
  // Command, exec, every result's rows, then the end of the command.
  EXPECT_EQ(serverExecString(conn, "select 2", 1), 1);
  EXPECT_EQ(serverBeginTransaction(conn), 44);
  EXPECT_EQ(serverCommit(conn), 45);
  EXPECT_EQ(serverRollback(conn), 45);
  LONG value = 0;
  SqlIndicator indicator = 0;
  EXPECT_EQ(serverBindLong(conn, &value, 3, &indicator), 46);
  EXPECT_EQ(serverBindIntParam(conn, &value, 4, &indicator), 47);
  double number = 0;
  // The 2 comes from the generic layer, not from the module: the module refuses double binds, and
  // the expected list has no BindColumn line for column 5.
  EXPECT_EQ(serverBindDouble(conn, &number, 5, &indicator), 2);  // refused, not bound
  char* text = nullptr;
  EXPECT_EQ(serverRetrieveText(conn, 6, &text), 48);
  EXPECT_EQ(AppServerGetRtmVal(conn, 7, 0, 0), 49);
  EXPECT_EQ(serverCloseDatabase(conn), 41);
  // Takes the address of the handle so that it can set it to null. The module's Cleanup returns
  // nothing, so the 0 is the generic layer's own answer.
  EXPECT_EQ(serverCleanup(&conn), 0);
  EXPECT_EQ(conn, nullptr);

  const std::vector<std::string> expected = {
      "A: Init 5",
      "A: Open db ann host 1 3",
      "A: Prepare select 1",
      "A: Command select 2",
      "A: Exec",
      "A: Results",
      "A: FetchRow",
      "A: FetchRow",
      "A: FetchRow",
      "A: Results",
      "A: CommandEnd",
      "A: Begin",
      "A: Commit",
      "A: Rollback",
      "A: BindColumn serverBindLong 3",
      "A: BindParam serverBindIntParam 4",
      "A: RetrieveText 6",
      "A: GetRtmVal 7",
      "A: Close",
      "A: Cleanup",
  };
  // Compares the whole journal, so a missing, extra or reordered call fails the test even when
  // each single answer was right.
  EXPECT_EQ(module.calls, expected);
}

// The value, parameter-list, batch and result-column calls reach the
// connection's module too, whatever its server-type number says: a record
// of Oracle's number made with another module never reaches Oracle's rules,
// and an insert value goes into the text because the module says so.
TEST_F(ServerModuleTest, ValueAndColumnCallsFollowTheModuleNotTheServerType) {
  JournalModule module("A");
  HSQL conn = MakeConnection(&module, 13);
  ASSERT_NE(conn, nullptr);

  SHORT shortValue = 0;
  LONG longValue = 0;
  double doubleValue = 0;
  char charValue = 0;
  char* text = nullptr;
  EXPECT_EQ(serverSetFromBoundInt(conn, 7, 0, &shortValue, 0, 1), 54);
  EXPECT_EQ(serverSetFromBoundLong(conn, 8, 0, &longValue, 2), 55);
  // The last argument, 9, reaches the module as the null value and not as a column, which is why
  // the journal says "SetFromBoundDouble 9".
  EXPECT_EQ(serverSetFromBoundDouble(conn, 1.5, -1, &doubleValue, 9), 56);
  EXPECT_EQ(serverSetFromBoundChar(conn, 'x', 0, &charValue, 3), 57);
  EXPECT_EQ(serverSetFromBoundString(conn, "abc", 3, 0, &text, 4), 58);
  EXPECT_EQ(serverParams(conn, nullptr, 6), 51);
  SHORT indicators[2] = {};
  // The module sees parameter index 5 and the array count 2, the size of indicators, and journals
  // both.
  EXPECT_EQ(serverBindArrayParam(conn, nullptr, 5, 4, 0, indicators, 2, nullptr, ""), 50);
  // The answer is a DWORD, so the expected number is unsigned as well to keep the comparison
  // between like types.
  EXPECT_EQ(serverStartQueryBatch(conn), 52u);
  EXPECT_EQ(serverEndQueryBatch(conn), 53);
  const char start[] = "insert into t values(";
  // The insert text has to be in the record before any value is put. sizeof start counts the
  // closing zero, so the copy is a complete C string.
  conn->QueryText = static_cast<char*>(std::malloc(sizeof start));
  std::memcpy(conn->QueryText, start, sizeof start);
  // Set to 2 for the two values put below. Value 1 is followed by a comma and value 2 by the
  // closing bracket, which gives "values(10,11)".
  conn->RowsSent = 2;
  // These puts work on the statement text alone, so neither leaves a line in the module's journal.
  EXPECT_EQ(serverInsertPutIntParam(conn, 10, 1), 0);
  EXPECT_EQ(serverInsertPutIntParam(conn, 11, 2), 0);
  ASSERT_NE(conn->QueryText2, nullptr);
  EXPECT_STREQ(conn->QueryText2, "insert into t values(10,11)");
  EXPECT_EQ(IsAppServerConnected(conn), 59);
  EXPECT_EQ(AppServerCancel(conn), 60);
  LONG out = 0;
  EXPECT_EQ(AppServerSPReturn(conn, 3, 0, &out, 4), 61);
  EXPECT_EQ(AppServerProcessColDefinitions(conn), 62);
  EXPECT_EQ(AppResetColmCount(conn), 63);
  EXPECT_EQ(AppServerGetRetColsNum(conn), 64);
  EXPECT_EQ(AppServerRetColType(conn, 2), 65);
  EXPECT_STREQ(AppServerRetColName(conn, 3), "journal");
  serverCleanup(&conn);

  const std::vector<std::string> expected = {
      "A: SetFromBoundInt 7 1",
      "A: SetFromBoundLong 8 2",
      "A: SetFromBoundDouble 9",
      "A: SetFromBoundChar x 3",
      "A: SetFromBoundString abc 4",
      "A: Params 6",
      "A: BindArrayParam 5 2",
      "A: StartQueryBatch",
      "A: EndQueryBatch",
      "A: IsConnected",
      "A: Cancel",
      "A: SPReturn 3 4",
      "A: ProcessColumnDefinitions",
      "A: ResetColumns",
      "A: ColumnCount",
      "A: ColumnType 2",
      "A: ColumnName 3",
      "A: Cleanup",
  };
  EXPECT_EQ(module.calls, expected);
}

// A module answering the call set's procedure calls itself, each with its
// own number.
class CallModule final : public ServerModule {
 public:
  mutable std::vector<std::string> calls;
  int ConnectCall(SqlStruct*, BYTE auth, const char* user, const char*,
                  const char* server) const override {
    // std::to_string turns the BYTE into digits, 1 into "1". Added to the string directly it would
    // be appended as a character with that code.
    return Note("ConnectCall " + std::to_string(auth) + " " + user + " " + server, 71);
  }
  int InitCall(SqlStruct*, const char* procedure) const override {
    return Note("InitCall " + std::string(procedure), 72);
  }
  int SetCallParam(SqlStruct*, int index, DWORD, void*, LONG length) const override {
    return Note("SetCallParam " + std::to_string(index) + " " + std::to_string(length), 73);
  }
  int CallExecute(SqlStruct*) const override { return Note("CallExecute", 74); }
  int RowBind(SqlStruct*) const override { return Note("RowBind", 75); }
  int FlushResults(SqlStruct*) const override { return Note("FlushResults", 76); }
  int CommitCall(SqlStruct*) const override { return Note("CommitCall", 77); }

 private:
  int Note(const std::string& call, int answer) const {
    calls.push_back(call);
    return answer;
  }
};

// The call set's procedure calls go to the connection's module whatever the
// server-type number: the numbers of the remote-procedure clients, of
// Oracle, of ODBC and of a file server never choose another path.
TEST_F(ServerModuleTest, ProcedureCallsFollowTheModuleNotTheServerType) {
  for (int serverType : {9, 10, 13, 19, 1, 16}) {
    SCOPED_TRACE(serverType);
    // A new module for each server type, so every pass starts with an empty journal and can be
    // compared with the same full list.
    CallModule module;
    HSQL conn = MakeConnection(&module, serverType);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(ConnectAppServer(conn, 1, "ann", "secret", "host"), 71);
    EXPECT_EQ(AppServerInitCall(conn, "tvr_proc"), 72);
    LONG value = 5;
    // Starts at 9 so that the 0 expected after the call proves it was written. The module's
    // SetCallParam is not handed the indicator, so the generic layer does the clearing.
    LONG indicator = 9;
    EXPECT_EQ(AppServerSetParam(conn, 2, kParamInteger, &value, 4, &indicator), 73);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(AppServerCallExecute(conn), 74);
    EXPECT_EQ(AppServerRowBind(conn, 0), 75);
    EXPECT_EQ(AppServerFlushResults(conn), 76);
    EXPECT_EQ(AppServerCommit(conn), 77);
    serverCleanup(&conn);
    // The extra brackets around the vector are needed: the preprocessor splits macro arguments at
    // commas inside braces, but not at those inside round brackets.
    EXPECT_EQ(module.calls, (std::vector<std::string>{"ConnectCall 1 ann host", "InitCall tvr_proc",
                                                      "SetCallParam 2 4", "CallExecute", "RowBind",
                                                      "FlushResults", "CommitCall"}));
  }
}

// The module is the connection's own: two connections of one server type
// made with two modules never reach each other's.
TEST_F(ServerModuleTest, EachConnectionKeepsTheModuleItWasMadeWith) {
  // Both connections use type 19 and their calls are interleaved, so a module kept per server type
  // or in one shared place would put "two" into the wrong journal.
  JournalModule first("A");
  JournalModule second("B");
  HSQL a = MakeConnection(&first, 19);
  HSQL b = MakeConnection(&second, 19);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  serverCommand(a, "one", 0);
  serverCommand(b, "two", 0);
  serverCommand(a, "three", 0);
  serverCleanup(&a);
  serverCleanup(&b);
  EXPECT_EQ(first.calls,
            (std::vector<std::string>{"A: Command one", "A: Command three", "A: Cleanup"}));
  EXPECT_EQ(second.calls, (std::vector<std::string>{"B: Command two", "B: Cleanup"}));
}

// A record cannot be made without a module: the answer is the system's
// failure (2) and no connection comes back.
TEST_F(ServerModuleTest, NoModuleMakesNoConnection) {
  // A non-null start value, never dereferenced. With nullptr here the last check would pass even
  // if the call left the handle untouched.
  HSQL conn = reinterpret_cast<HSQL>(1);
  EXPECT_EQ(pm::dbclient::InitSqlStructServedBy(nullptr, &conn, 19, 0, 0, 0, "", 1, nullptr), 2);
  EXPECT_EQ(conn, nullptr);
}

// serverInitSqlStruct gives each server-type number its client's module,
// and ODBC to every number no other client serves.
TEST_F(ServerModuleTest, ServerTypeChoosesTheModuleOnce) {
  using namespace pm::dbclient;
  struct Case {
    int serverType;
    // A reference, so that &c.module is the address of the very object the accessor returned. The
    // test compares identity, and a copy would have another address.
    const ServerModule& module;
  };
  // Several numbers share a module: 1 to 4 expect the table driver's, and 0, 14 and 99 expect the
  // same ODBC module as 18 and 19.
  const Case cases[] = {
      {1, TableDriverServer()}, {2, TableDriverServer()}, {3, TableDriverServer()},
      {4, TableDriverServer()}, {5, AsciiServer()},       {9, DbLibServer()},
      {10, CtLibServer()},      {13, OracleServer()},     {16, SqlBaseServer()},
      {17, InformixServer()},   {27, AccessServer()},     {18, OdbcServer()},
      {19, OdbcServer()},       {0, OdbcServer()},        {14, OdbcServer()},
      {99, OdbcServer()},
  };
  for (const Case& c : cases) {
    HSQL conn = nullptr;
    // Fatal on failure, because the next line reads through conn.
    ASSERT_EQ(serverInitSqlStruct(&conn, 0, 0, c.serverType, 0, 0, 0, 0, "", 1, nullptr), 0);
    EXPECT_EQ(conn->Module, &c.module) << "server type " << c.serverType;
    serverCleanup(&conn);
  }
}

// Without a connection every call answers 2 and reaches no module.
TEST_F(ServerModuleTest, CallsWithoutAConnectionAnswerTwo) {
  // Real targets for the calls that write a value back, so that in those calls a 2 is not owed to
  // a missing target.
  LONG value = 0;
  double number = 0;
  char* text = nullptr;
  EXPECT_EQ(serverInitServers(nullptr, 0), 2);
  EXPECT_EQ(serverOpenDatabase(nullptr, "db", 0, "u", "p", "s", 0, 0), 2);
  EXPECT_EQ(serverCloseDatabase(nullptr), 2);
  EXPECT_EQ(serverPrepare(nullptr, "x"), 2);
  EXPECT_EQ(serverCommand(nullptr, "x", 0), 2);
  EXPECT_EQ(serverExec(nullptr), 2);
  EXPECT_EQ(serverResults(nullptr, nullptr), 2);
  EXPECT_EQ(serverFetchRow(nullptr), 2);
  EXPECT_EQ(serverCommandEnd(nullptr), 2);
  EXPECT_EQ(serverBeginTransaction(nullptr), 2);
  EXPECT_EQ(serverCommit(nullptr), 2);
  EXPECT_EQ(serverBindLong(nullptr, &value, 1, nullptr), 2);
  EXPECT_EQ(serverBindDouble(nullptr, &number, 1, nullptr), 2);
  EXPECT_EQ(serverBindIntParam(nullptr, &value, 1, nullptr), 2);
  EXPECT_EQ(serverBindTimeParam(nullptr, nullptr, 1, nullptr), 2);
  EXPECT_EQ(serverRetrieveText(nullptr, 1, &text), 2);
  EXPECT_EQ(AppServerGetRtmVal(nullptr, 1, 0, 0), 2);
}

}  // namespace
