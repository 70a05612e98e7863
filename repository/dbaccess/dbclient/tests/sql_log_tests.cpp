/*
 * Runs the client's generic server calls and compares the text they leave in the CSV log, and in
 * the separate command trace, with exact expected lines. The logging switch belongs to no
 * connection, so the fixture resets the log before and after each test and points XDG_STATE_HOME
 * at a folder of its own. A test switches logging on, makes its calls and then reads the whole
 * file back. Message boxes are scripted, so an answer has to be queued before the call that shows
 * the box.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
namespace fs = std::filesystem;

class SqlLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is only named here, not created, which lets one test put a plain file in its
    // place.
    state_ = pm::test::TempDir() / "state";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    pm::dbclient::ResetSqlLogForTests();
  }
  void TearDown() override {
    pm::dbclient::ResetSqlLogForTests();
    unsetenv("XDG_STATE_HOME");
  }
  std::string Log() { return pm::test::ReadFile(state_ / "modelstudio" / "QuillonSQL.csv"); }
  // Argument 0 flips the switch, so this helper turns logging on only when it was off. Its
  // scripted box ends with the helper; a test that expects further boxes installs its own.
  void On() {
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    dbg_KWConnSetLogging(0);
  }
  fs::path state_;
};

TEST_F(SqlLog, SwitchingOnWritesSeparatorAndStartSwitchingOffWritesNothing) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  box->Answer(IDOK);
  dbg_KWConnSetLogging(0);
  EXPECT_EQ(_IsSQLLoggingActivated(), 1);
  std::string started = Log();
  // rfind with position 0 can match only at the very start, so this is a "starts with" check that
  // leaves the time after it open.
  EXPECT_EQ(started.rfind("\"#############\"\n\"serverSqlLogging\",\"STARTED AT: ", 0), 0u)
      << started;
  dbg_KWConnSetLogging(0);
  EXPECT_EQ(_IsSQLLoggingActivated(), 0);
  // Switching off by argument 0 adds no stop line: the whole file must equal what the start wrote.
  EXPECT_EQ(Log(), started);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Quillon SQL Logging started!");
  EXPECT_EQ(box->Calls()[1].text, "Quillon SQL Logging stopped!");
  EXPECT_EQ(box->Calls()[1].caption, "QN Internal");
  // The folder and the file are private.
  auto folderPerms = fs::status(state_ / "modelstudio").permissions();
  auto filePerms = fs::status(state_ / "modelstudio" / "QuillonSQL.csv").permissions();
  // The mask keeps just the read, write and execute bits, giving 0700 for the folder and 0600 for
  // the file.
  EXPECT_EQ(folderPerms & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(filePerms & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Off: nothing more is written.
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 19, 179, 7, 0, 0, "", 0, nullptr);
  serverCleanup(&conn);
  EXPECT_EQ(Log(), started);
}

TEST_F(SqlLog, QuotesDoubledTabsAsFourBlanks) {
  On();
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 1, 0, 0, 0, 0, "", 0, nullptr);
  serverCommand(conn, "SELECT \"a\"\tFROM t\r", 0);
  serverCleanup(&conn);
  // The quotes around a are doubled, the tab becomes four blanks, and the trailing carriage return
  // is gone before the closing quote.
  EXPECT_NE(Log().find("\"serverCommand\",\"SELECT \"\"a\"\"    FROM t\"\n"), std::string::npos)
      << Log();
}

TEST_F(SqlLog, ForcedStopWritesItsLineAndKeepsTheSwitch) {
  On();
  // Unlike argument 0, argument 1 does not flip the switch: it writes the stop line marked FORCED,
  // a separator and a blank line, and logging still counts as on.
  dbg_KWConnSetLogging(1);
  std::string log = Log();
  EXPECT_NE(log.find("\"serverSqlLogging\",\"STOPPED AT: "), std::string::npos);
  EXPECT_NE(log.find("\",\"FORCED\"\n\"#############\"\n\n"), std::string::npos) << log;
  EXPECT_EQ(_IsSQLLoggingActivated(), 1);
}

TEST_F(SqlLog, ProcedureCallLinesPutOutputsUnderTheirParameters) {
  On();
  pm::dbclient::LogInitCall("qn_Object_GetId");
  LONG one = 1;
  pm::dbclient::LogSetParam(1, 0x1, 4, &one);
  pm::dbclient::LogSetParam(2, 0x2, 1, "x");
  LONG out = 0;
  pm::dbclient::LogSetParam(3, 0x8001, 4, &out);
  pm::dbclient::LogCallExecute();
  pm::dbclient::LogCallEnd();
  std::string log = Log();
  // The parameters follow the procedure name in the order of their positions, numbers and strings
  // quoted alike. The execute line has to come directly after them.
  EXPECT_NE(log.find("\"AppServerInitCall\",\"qn_Object_GetId\",\"1\",\"x\",\"0\"\n"
                     "\"AppServerCallExecute\",\"\",\"\",\"\"\n"),
            std::string::npos)
      << log;
}

TEST_F(SqlLog, NoPasswordConnectStringOrPwdValueIsLogged) {
  On();
  pm::dbtest::VirtualOdbc odbc;
  pm::dbtest::InstallVirtualOdbc(&odbc);
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 19, 200, 15, 0, 0, "", 0, nullptr);
  serverSetPassWord(conn, "s3cret-pw");
  serverInitServers(conn, 0);
  serverOpenDatabase(conn, "repo", 0, "alice", "s3cret-pw", "", 1, 0);
  serverCloseDatabase(conn);
  serverCleanup(&conn);
  pm::dbtest::RemoveVirtualOdbc();
  std::string log = Log();
  // An empty log would pass the three searches below, so this first proves that the open call was
  // logged at all.
  EXPECT_NE(log.find("\"serverOpenDatabase\",\"repo\""), std::string::npos) << log;
  // Searching for the beginning of the password also catches a value that was cut short.
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  EXPECT_EQ(log.find("PWD"), std::string::npos);
  EXPECT_EQ(log.find("DSN="), std::string::npos);
}

TEST_F(SqlLog, AnUnopenableFileAsksOnceAndNoStopsSaving) {
  // The state folder is a file: the log cannot be opened.
  pm::test::WriteTempFile("state", "not a folder");
  ScopedService<ScriptedMessageBox> box;
  // Answers are taken in order: this one goes to the box that comes before the two error boxes.
  box->Answer(IDOK);
  box->Answer(IDYES);  // retry: still failing, asked again
  box->Answer(IDNO);   // stop saving
  dbg_KWConnSetLogging(0);
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 1, 0, 0, 0, 0, "", 0, nullptr);
  serverCommand(conn, "SELECT 1", 0);
  serverCleanup(&conn);
  // Three boxes with no answer left over show that neither the command nor the cleanup asked again
  // after the No.
  ASSERT_EQ(box->Calls().size(), 3u);
  EXPECT_EQ(box->Calls()[1].caption, "QN Internal error");
  EXPECT_EQ(box->Calls()[1].text.rfind("Can't open internal debug output file to write!\n", 0), 0u);
  EXPECT_EQ(box->Pending(), 0u);
  EXPECT_TRUE(box->Errors().empty());
}

TEST_F(SqlLog, FetchLinesShowTheRowOfTheValueEntry) {
  On();
  pm::dbtest::VirtualOdbc odbc;
  odbc.columnTypes = {4, 12};
  odbc.rows = {{"1", "one \"q\""}, {std::nullopt, "two"}};
  pm::dbtest::InstallVirtualOdbc(&odbc);
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 19, 200, 15, 0, 0, "", 0, nullptr);
  serverInitServers(conn, 0);
  serverOpenDatabase(conn, "repo", 0, "u", "p", "", 0, 0);
  HRTM table = rtm_create("logrows", 8, 2);
  rtm_col_add(table, RTM_COL_LONG, "id");
  rtm_col_add(table, RTM_COL_STRING, "name");
  serverCommand(conn, "SELECT id, name FROM t", 0);
  serverExec(conn);
  // Each fetch is followed by a new table row that receives both values. A fetch line can
  // therefore only show the row completed before it, not the one it has just fetched.
  while (serverFetchRow(conn) == 0) {
    HRTMROW row = rtm_row_add(table);
    AppServerGetRtmVal(conn, 0, table, row);
    AppServerGetRtmVal(conn, 1, table, row);
  }
  serverCommandEnd(conn);
  rtm_delete(table);
  serverCleanup(&conn);
  pm::dbtest::RemoveVirtualOdbc();
  std::string log = Log();
  // The second fetch shows the row the value entry filled after the first.
  EXPECT_NE(log.find("\"serverFetchRow\",\"1\",\"one \"\"q\"\"\"\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\"serverCommandEnd\",\"\",\"\"\n"), std::string::npos);
}

TEST_F(SqlLog, TraceBracketsEachCommand) {
  fs::path tracePath = pm::test::TempDir() / "trace.txt";
  std::FILE* trace = std::fopen(tracePath.c_str(), "w");
  ASSERT_NE(trace, nullptr);
  serverSetSqlTraceInfo(trace, 101, 1);
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 1, 0, 0, 0, 0, "", 0, nullptr);
  serverCommand(conn, "SELECT 1", 0);
  // A last argument of 0 drops the command text but keeps both stamps, which is why each stamp is
  // counted twice below and SELECT 2 is absent.
  serverSetSqlTraceInfo(trace, 101, 0);
  serverCommand(conn, "SELECT 2", 0);
  // The trace setting is not tied to a connection, so the file pointer is taken back before
  // fclose; otherwise a later command could write to a closed file.
  serverSetSqlTraceInfo(nullptr, 0, 0);
  std::fclose(trace);
  serverCleanup(&conn);
  std::string text = pm::test::ReadFile(tracePath);
  // Stamp, text, stamp; the second command without its text.
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("Before command -- "), 2) << text;
  EXPECT_EQ(count("After command -- "), 2) << text;
  EXPECT_EQ(text.rfind("Before command -- ", 0), 0u);
  EXPECT_NE(text.find("\nSELECT 1\nAfter command -- "), std::string::npos);
  EXPECT_EQ(text.find("SELECT 2"), std::string::npos);
  // In mode 102 the text is shown in a box.
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  serverSetSqlTraceInfo(nullptr, 102, 1);
  serverInitSqlStruct(&conn, 0, 0, 1, 0, 0, 0, 0, "", 0, nullptr);
  serverCommand(conn, "SELECT 3", 0);
  serverCleanup(&conn);
  // Just the command shows a box; setting up and cleaning up the connection show none.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "SELECT 3");
  EXPECT_EQ(box->Calls()[0].caption, "Halvane Tevro - SQL Trace");
}

}  // namespace
