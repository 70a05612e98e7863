// The DB-Library module through a virtual client library: initialisation
// shared by connections, login and database selection, commands, rows,
// values into result tables, remote procedure calls, bulk copy and the
// message and error handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dblib_module.h"
#include "repository/dbaccess/testing/virtual_dblib.h"

namespace {

using pm::dbtest::DblibCell;
using pm::dbtest::DblibInt;
using pm::dbtest::VirtualDblib;
using pm::platform::ScriptedMessageBox;

// Walks the server type table by index and gives the first entry whose kind and version both
// match, or null when none does. Connect passes the result straight on, so ask only for pairs the
// table holds.
AppServerInfo* TypeOf(int kind, int version) {
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == kind && t->DbmsVersion == version) return t;
  }
  return nullptr;
}

// One call of Collect. The strings are copied, so a test can still compare them after the handler
// that passed the pointers has returned.
struct Report {
  SqlStruct* conn;
  std::string text;
  LONG number;
  std::string detail;
};
// Collect is a plain function without a context argument, so it finds the running fixture's list
// here. TearDown sets it back to null, and Collect then drops what it gets.
std::vector<Report>* g_reports = nullptr;

// Serves as message callback and as error callback alike. A null text or detail is stored as an
// empty string, because building a std::string from null is undefined.
int Collect(SqlStruct* conn, const char* text, LONG number, const char* detail) {
  if (g_reports) g_reports->push_back({conn, text ? text : "", number, detail ? detail : ""});
  return 0;
}

class Dblib : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_shared<ScriptedMessageBox>();
    pm::platform::InstallService(box_);
    // The library and its user count are shared by the whole process, so a test must not start
    // with what an earlier one left behind.
    pm::dbclient::dblib::ResetForTests();
    g_reports = &reports_;
  }
  // Connections are closed while the virtual library is still installed, because closing calls
  // into it. A test that closes a connection itself must null its slot or clear conns_, or it
  // would be closed twice here. Host connections are left to CloseHosts, which their tests call.
  void TearDown() override {
    for (HSQL& c : conns_) {
      if (c) CloseAppServer(c);
    }
    pm::dbtest::RemoveVirtualDblib();
    g_reports = nullptr;
    pm::platform::ResetServices();
  }
  // Kept out of SetUp so that a test can first set failures or missing entries in lib_, or run
  // with no library at all.
  void Install() { pm::dbtest::InstallVirtualDblib(&lib_); }

  // A call-set connection of SQL Server 2000 (or another type), connected.
  HSQL Connect(int kind = 172, int version = 8) {
    HSQL conn = nullptr;
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // with EXPECT and the null check below ends the helper.
    EXPECT_EQ(InitAppServer(&conn, TypeOf(kind, version), &Collect, &Collect), 0);
    if (!conn) return nullptr;
    // Recorded before the connect, so TearDown also closes a connection whose login failed.
    conns_.push_back(conn);
    EXPECT_EQ(ConnectAppServer(conn, 0, "sa", "secret", "srv"), 0);
    return conn;
  }
  // A host connection of the generic layer, initialised and opened.
  HSQL Host(int kind, int version, const char* database = nullptr) {
    HSQL conn = nullptr;
    serverInitSqlStruct(&conn, 0, 0, 9, kind, version, 0, 0,
                        kind == 173 ? "Sybase SQL Server" : "Microsoft SQL Server", 0, nullptr);
    // Set before the open, so that reports made while opening have a receiver. Server messages for
    // host connections arrive in Collect through this call too.
    serverSetErrorProc(conn, &Collect);
    hosts_.push_back(conn);
    EXPECT_EQ(serverInitServers(conn, 0), 0);
    serverOpenDatabase(conn, database, 0, "u", "p", "srv", 0, 0);
    return conn;
  }
  // Closes the database before the record is cleaned up, and empties the list so that a second
  // call does nothing. Tests call it themselves when they count what closing does.
  void CloseHosts() {
    for (HSQL& c : hosts_) {
      serverCloseDatabase(c);
      serverCleanup(&c);
    }
    hosts_.clear();
  }
  // Flattens each message box to "caption|text", so that a whole sequence can be compared in one
  // expectation.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls()) out.push_back(c.caption + "|" + c.text);
    return out;
  }

  // The module works on this object through the pointer given to Install, so tests may change its
  // switches and clear its call log at any time after that.
  VirtualDblib lib_;
  std::shared_ptr<ScriptedMessageBox> box_;
  std::vector<Report> reports_;
  // In the order of Connect, so conns_[0] is the first connection. A null slot means the test has
  // already closed it.
  std::vector<HSQL> conns_;
  std::vector<HSQL> hosts_;
};

TEST_F(Dblib, TheLibraryStartsOnceAndEndsWithItsLastConnection) {
  Install();
  HSQL first = Connect();
  HSQL second = Connect();
  // Two connections, one start: the second finds the library running and only raises the user
  // count to 2.
  EXPECT_EQ(lib_.Count("dbinit"), 1);
  EXPECT_EQ(lib_.Count("dbmsghandle"), 1);
  EXPECT_EQ(lib_.Count("dberrhandle"), 1);
  EXPECT_EQ(pm::dbclient::dblib::LibraryUsersForTests(), 2);
  CloseAppServer(first);
  // CloseAppServer takes the handle by value and cannot clear this slot, so the test does it to
  // keep TearDown from closing the connection again.
  conns_[0] = nullptr;
  EXPECT_EQ(lib_.Count("dbwinexit"), 0);
  EXPECT_EQ(IsAppServerConnected(second), 1);
  CloseAppServer(second);
  conns_[1] = nullptr;
  EXPECT_EQ(lib_.Count("dbwinexit"), 1);
  // Each lock taken was given back, and the depth of 1 shows that the library lock is never taken
  // while it is already held.
  EXPECT_EQ(lib_.locked, 0);
  EXPECT_EQ(lib_.maxLockDepth, 1);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(Dblib, LoginCarriesUserPasswordApplicationAndBulkCopy) {
  Install();
  HSQL conn = Connect();
  // Fields 2, 3 and 4 carry the user, the password and the application name, in this order.
  EXPECT_EQ(lib_.Starting("dbsetlname:"),
            (std::vector<std::string>{"dbsetlname:2=sa", "dbsetlname:3=secret",
                                      "dbsetlname:4=Dbclient_tests"}));
  EXPECT_EQ(lib_.Count("bcp_setl:1"), 1);
  EXPECT_EQ(lib_.Count("dbopen:srv"), 1);
  // The login record is needed only for the open and is released once the process exists.
  EXPECT_EQ(lib_.Count("dbfreelogin"), 1);
  // The text limit is set twice, through two library options and through the TEXTSIZE statement
  // below, and both must carry the same 64512.
  EXPECT_EQ(lib_.Starting("dbsetopt:"),
            (std::vector<std::string>{"dbsetopt:4=64512", "dbsetopt:5=64512"}));
  EXPECT_EQ(lib_.Count("dbcmd:set TEXTSIZE 64512"), 1);
  EXPECT_EQ(IsAppServerConnected(conn), 1);

  // Integrated security names no user and no password.
  HSQL windows = nullptr;
  ASSERT_EQ(InitAppServer(&windows, TypeOf(172, 8), &Collect, &Collect), 0);
  conns_.push_back(windows);
  // Drops the calls of the first login, so that the comparison below sees only the second.
  lib_.calls.clear();
  // The 1 chooses integrated security. A user and a password are still passed, to show that
  // neither reaches the login record.
  ASSERT_EQ(ConnectAppServer(windows, 1, "sa", "secret", "srv"), 0);
  EXPECT_EQ(lib_.Starting("dbsetlname:"),
            (std::vector<std::string>{"dbsetlname:7=(null)", "dbsetlname:4=Dbclient_tests"}));
}

TEST_F(Dblib, EntriesFoundByOrdinalServeAsWell) {
  // These four cannot be found by name, so the loader has to fall back to their ordinals. Without
  // the fallback Connect would fail and a message box would appear.
  lib_.ordinalOnly = {"dbopen", "dbsqlexec", "dbcmd", "bcp_setl"};
  Install();
  HSQL conn = Connect();
  EXPECT_EQ(IsAppServerConnected(conn), 1);
  EXPECT_EQ(lib_.Count("dbcmd:set TEXTSIZE 64512"), 1);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(Dblib, AMissingLibraryOrEntryShowsTheMissingClient) {
  HSQL conn = nullptr;
  // Nothing is installed yet, so the library itself is missing. The caption is then the
  // application's name, while the later cases, where the library loads but cannot be used, show
  // "System Error".
  EXPECT_EQ(InitAppServer(&conn, TypeOf(172, 8), &Collect, &Collect), 2);
  EXPECT_EQ(conn, nullptr);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box_->Calls()[0].caption, "Dbclient_tests");

  lib_.missing = {"dbsqlexec"};
  Install();
  EXPECT_EQ(InitAppServer(&conn, TypeOf(172, 8), &Collect, &Collect), 2);
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_EQ(box_->Calls()[1].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box_->Calls()[1].caption, "System Error");
  // The entries are resolved before the library is started, so one missing entry means dbinit is
  // not called.
  EXPECT_EQ(lib_.Count("dbinit"), 0);

  lib_.missing.clear();
  lib_.initFails = true;
  Install();
  EXPECT_EQ(InitAppServer(&conn, TypeOf(172, 8), &Collect, &Collect), 2);
  ASSERT_EQ(box_->Calls().size(), 3u);
  EXPECT_EQ(box_->Calls()[2].caption, "System Error");
  // A failed start does not count as a user. Otherwise the count could not get back to zero and
  // the library would not be ended with its last connection.
  EXPECT_EQ(pm::dbclient::dblib::LibraryUsersForTests(), 0);
}

TEST_F(Dblib, WithoutTheStatusEntryItWarnsOnceAndCommandEndSucceeds) {
  Install();
  // With the status entries a non-zero return status fails the command end.
  HSQL with = Connect();
  lib_.returnStatus = 5;
  // The return status of 5 becomes the general failure code 2; the number itself is not passed on.
  EXPECT_EQ(serverCommandEnd(with), 2);
  CloseAppServer(with);
  conns_.clear();
  // The entries are looked up when the library starts, so the module is reset to make it look
  // again, this time with dbretstatus missing.
  pm::dbclient::dblib::ResetForTests();

  lib_.missing = {"dbretstatus"};
  Install();
  HSQL first = Connect();
  HSQL second = Connect();
  // Two connections but one box: the warning belongs to the start of the library, not to each
  // connection.
  ASSERT_EQ(box_->Calls().size(), 1u);
  const std::string expected =
      "Initializing Microsoft SQL Server connection information:\n\nUnable to load Microsoft SQL "
      "Server function 'dbretstatus' from NTWDBLIB.DLL.\nReturn status of executed Microsoft SQL "
      "Server stored procedures\n(i.e. sp_primarykey, sp_foreignkey, sp_addtype) may\nnot be "
      "correct.  You may need a newer version of NTWDBLIB.DLL.";
  EXPECT_EQ(box_->Calls()[0].text, expected);
  EXPECT_EQ(box_->Calls()[0].caption, "Dbclient_tests");
  EXPECT_EQ(IsAppServerConnected(first), 1);
  EXPECT_EQ(ExecuteAppServerCommand(second, "exec sp_help", 0), 0);
  // The return status is still 5 from above, but without the entry it cannot be read, so the
  // command end reports success.
  EXPECT_EQ(serverCommandEnd(second), 0);
}

TEST_F(Dblib, DatabaseNamesInBracketsUpToTwentyEightCharactersOnVersionSeven) {
  Install();
  // Brackets add two characters: a name of 28 becomes 30 long and gets them, a name of 29 would
  // become 31 and goes bare. The short name shows that brackets do not depend on the name needing
  // them.
  struct Case {
    int version;
    std::string name;
    std::string used;
  } cases[] = {
      {7, std::string(28, 'a'), "[" + std::string(28, 'a') + "]"},
      {8, std::string(29, 'b'), std::string(29, 'b')},
      {7, "repo", "[repo]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HSQL conn = Connect(172, c.version);
    lib_.calls.clear();
    EXPECT_EQ(OpenAppServerDatabase(conn, c.name.c_str()), 0);
    EXPECT_EQ(lib_.Starting("dbuse:"), std::vector<std::string>{"dbuse:" + c.used});
    // The connection remembers the name as the caller gave it, without the brackets used in the
    // call.
    EXPECT_STREQ(AppServerGetDatabase(conn), c.name.c_str());
  }
  // Below version 7 the name goes as it is; a refused name closes the
  // process.
  HSQL old = Host(172, 6);
  lib_.calls.clear();
  // Makes dbuse fail. The open then answers 2, and the process is closed rather than left
  // connected to some other database.
  lib_.useResult = 0;
  EXPECT_EQ(serverOpenDatabase(old, "repo", 0, "u", "p", "srv", 0, 0), 2);
  EXPECT_EQ(lib_.Starting("dbuse:"), std::vector<std::string>{"dbuse:repo"});
  EXPECT_EQ(lib_.Count("dbclose"), 1);
  EXPECT_EQ(IsAppServerConnected(old), 0);
  CloseHosts();
}

TEST_F(Dblib, SybaseSelectsTheDatabaseByStatementOnlyForAnIdentifier) {
  Install();
  HSQL conn = Host(173, 11, "repo");
  // Kind 173 sends a "use" statement where the Microsoft types call dbuse. It also takes no
  // library lock, does not free the login record and sets no options, as the counts below show.
  EXPECT_EQ(lib_.Count("dbcmd:use repo"), 1);
  EXPECT_EQ(lib_.Count("dbsetlbool:6=1"), 1);
  EXPECT_EQ(lib_.Count("dblocklib"), 0);
  EXPECT_EQ(lib_.Count("dbfreelogin"), 0);
  EXPECT_TRUE(lib_.Starting("dbsetopt:").empty());
  lib_.calls.clear();
  // The name becomes part of a statement, so one that is more than an identifier is refused before
  // anything is sent: no dbcmd is logged and the user sees a message instead.
  EXPECT_EQ(serverOpenDatabase(conn, "repo; drop table qnObject", 0, "u", "p", "srv", 0, 0), 2);
  EXPECT_TRUE(lib_.Starting("dbcmd:").empty());
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "Unable to use database repo; drop table qnObject");
  CloseHosts();
  // Even after its last connection the Sybase path does not call dbwinexit, unlike the Microsoft
  // path in the first test.
  EXPECT_EQ(lib_.Count("dbwinexit"), 0);
}

TEST_F(Dblib, FailedLoginOrOpenShowItsMessageAndLeavesNoProcess) {
  lib_.loginFails = true;
  Install();
  HSQL conn = nullptr;
  // Initialising needs only the library, so it succeeds here; the login record is first asked for
  // by the connect.
  ASSERT_EQ(InitAppServer(&conn, TypeOf(172, 8), &Collect, &Collect), 0);
  conns_.push_back(conn);
  EXPECT_EQ(ConnectAppServer(conn, 0, "sa", "pw", "srv"), 2);
  lib_.loginFails = false;
  lib_.openFails = true;
  EXPECT_EQ(ConnectAppServer(conn, 0, "sa", "pw", "srv"), 2);
  // The two steps fail with different captions: a missing login record is a "System Error", a
  // refused open carries the application's name.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "System Error|Could not allocate Login Record",
                         "Dbclient_tests|Unable to open Microsoft SQL Server connection."}));
  EXPECT_EQ(IsAppServerConnected(conn), 0);
  // Both failing paths must give the library lock back, or the next connect would wait for it.
  EXPECT_EQ(lib_.locked, 0);
  lib_.openFails = false;
  // A failed connect leaves the record usable, so the same connection can try again.
  EXPECT_EQ(ConnectAppServer(conn, 0, "sa", "pw", "srv"), 0);
}

TEST_F(Dblib, ATextOver64000BytesIsCutAndAbsentTextIsNull) {
  // One result set with a single text column and two rows: 70000 characters, then no value.
  lib_.sets = {{{{"t", 35}}, {{std::string(70000, 'x')}, {std::nullopt}}}};
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select t from x", 0), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  char* text = nullptr;
  // The cut is silent: the call answers 0 and the caller gets 64000 of the 70000 characters. The
  // string belongs to the caller, who releases it with serverFreeString.
  EXPECT_EQ(serverRetrieveText(conn, 1, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::strlen(text), 64000u);
  serverFreeString(text);
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  // The pointer still holds the old address, so the null below proves that the call writes its
  // output for an absent value too.
  EXPECT_EQ(serverRetrieveText(conn, 1, &text), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_NE(AppServerFetchRow(conn), 0);
}

TEST_F(Dblib, ColumnsBindAndSetFromBound) {
  lib_.sets = {{{{"n", 56}, {"s", 47}, {"c", 47}},
                {{DblibInt(70000, 4), std::string("  "), std::string("Q")}}}};
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select", 0), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  LONG n = 0;
  char s[8] = {};
  char c[2] = {};
  SqlIndicator ind = 0;
  EXPECT_EQ(serverBindLong(conn, &n, 1, &ind), 0);
  EXPECT_EQ(serverBindString(conn, s, sizeof s, 2, &ind), 0);
  EXPECT_EQ(serverBindChar(conn, c, 3, &ind), 0);
  // A null destination is refused with 2 before the library is called, which is why the list below
  // holds three binds and not four.
  EXPECT_EQ(serverBindDouble(conn, nullptr, 1, &ind), 2);
  // Each entry is column, bind type and buffer length. The single character is bound with length
  // 2, room for the character and its zero, so its buffer must have two bytes.
  EXPECT_EQ(lib_.Starting("dbbind:"),
            (std::vector<std::string>{"dbbind:1,3,4", "dbbind:2,11,8", "dbbind:3,4,2"}));
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  LONG out = 0;
  EXPECT_EQ(serverSetFromBoundLong(conn, n, 0, &out, 1), 0);
  EXPECT_EQ(out, 70000);
  // Starts as a pointer that is neither null nor valid, so an output left unwritten would show.
  char* text = reinterpret_cast<char*>(1);
  // Blanks are a value here and are kept, while the empty string below comes back as null. Values
  // read into a result table are treated differently: there trailing blanks are cut.
  EXPECT_EQ(serverSetFromBoundString(conn, s, sizeof s, 0, &text, 2), 0);
  EXPECT_STREQ(text, "  ");
  serverFreeString(text);
  EXPECT_EQ(serverSetFromBoundString(conn, "", sizeof s, 0, &text, 2), 0);
  EXPECT_EQ(text, nullptr);
  char ch = 0;
  EXPECT_EQ(serverSetFromBoundChar(conn, c[0], 0, &ch, 3), 0);
  EXPECT_EQ(ch, 'Q');
}

TEST_F(Dblib, ValuesIntoAResultTableByColumnType) {
  lib_.sets = {{{{"f", 62},
                 {"nul", 47},
                 {"blank", 47},
                 {"name", 35},
                 {"i", 56},
                 {"t", 48},
                 {"s", 52},
                 {"b", 45},
                 {"d4", 58},
                 {"d8", 61},
                 {"x", 99}},
                {{std::string(8, '\x40'), std::nullopt, std::string("   "), std::string("ab  "),
                  DblibInt(-7, 4), DblibInt(-1, 1), DblibInt(-2, 2), std::string("\x01\x02\x03", 3),
                  pm::dbtest::DblibShortDate(36524, 90),
                  pm::dbtest::DblibLongDate(36524, 5400 * 300), std::string("zz")}}}};
  Install();
  ::setenv("TZ", "UTC", 1);
  HSQL conn = Connect();
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select", 0), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  ASSERT_EQ(AppServerGetRetColsNum(conn), 11);
  std::vector<int> types;
  // Column types are asked for with numbers from 1, while AppServerGetRtmVal below counts the same
  // columns from 0.
  for (int c = 1; c <= 11; ++c) types.push_back(AppServerRetColType(conn, c));
  EXPECT_EQ(types, (std::vector<int>{1, 2, 2, 2, 1, 0, 0, 4, 3, 3, -1}));
  EXPECT_STREQ(AppServerRetColName(conn, 4), "name");
  ASSERT_EQ(AppServerFetchRow(conn), 0);

  HRTM table = rtm_create("dblib values", 8, 11);
  for (int type :
       {RTM_COL_LONG, RTM_COL_STRING, RTM_COL_STRING, RTM_COL_STRING, RTM_COL_LONG, RTM_COL_LONG,
        RTM_COL_LONG, RTM_COL_BYTES, RTM_COL_TIME, RTM_COL_TIME, RTM_COL_STRING})
    rtm_col_add(table, type, "c");
  HRTMROW row = rtm_row_add(table);
  // Columns 0 and 10 are filled beforehand because their types store nothing. The old values must
  // survive although the call still answers 0.
  rtm_row_set(table, row, 0, RtmValue::Number(99));
  rtm_row_set(table, row, 10, RtmValue::Text("kept"));
  for (int c = 0; c < 11; ++c) EXPECT_EQ(AppServerGetRtmVal(conn, c, table, row), 0);
  EXPECT_EQ(rtm_row_val(0, row).AsLong(), 99);  // an 8-byte float stores nothing
  EXPECT_TRUE(rtm_is_null(1, row));
  // Three blanks are cut to an empty string but stay a value, whereas the absent value in column 1
  // is null.
  EXPECT_FALSE(rtm_is_null(2, row));
  EXPECT_STREQ(rtm_row_val(2, row).AsText(), "");
  EXPECT_STREQ(rtm_row_val(3, row).AsText(), "ab");
  EXPECT_EQ(rtm_row_val(4, row).AsLong(), -7);
  // The one-byte integer is read with its sign: -1 stays -1 and does not become 255.
  EXPECT_EQ(rtm_row_val(5, row).AsLong(), -1);
  EXPECT_EQ(rtm_row_val(6, row).AsLong(), -2);
  EXPECT_EQ(rtm_row_val(7, row).low, 3u);
  EXPECT_EQ(std::memcmp(rtm_row_val(7, row).AsBytes(), "\x01\x02\x03", 3), 0);
  // Both date formats hold the same moment. 36524 days after 1 January 1900 is 1 January 2000 (100
  // * 365 + 24 leap days). The short form counts 90 minutes, the long one 5400 * 300 ticks of
  // 1/300 second, which is 5400 seconds; both give 01:30.
  for (int c : {8, 9}) {
    SCOPED_TRACE(c);
    const RtmTime* t = rtm_row_val(c, row).AsTime();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_year, 100);
    EXPECT_EQ(t->tm_mon, 0);
    EXPECT_EQ(t->tm_mday, 1);
    EXPECT_EQ(t->tm_hour, 1);
    EXPECT_EQ(t->tm_min, 30);
    EXPECT_EQ(t->tm_wday, 6);  // a Saturday
    EXPECT_EQ(t->tm_yday, 0);
  }
  EXPECT_STREQ(rtm_row_val(10, row).AsText(), "kept");
  rtm_delete(table);
  ::unsetenv("TZ");
  ::tzset();
}

// An empty binary value leaves the cell as it was; the table never takes the
// client library's buffer (deleting it would free memory it does not own).
TEST_F(Dblib, AnEmptyBinaryValueStoresNothing) {
  lib_.sets = {{{{"b", 45}, {"c", 45}}, {{std::string(), std::string("\x07", 1)}}}};
  Install();
  HSQL conn = Connect();
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select", 0), 0);
  ASSERT_EQ(AppServerGetResult(conn), 0);
  ASSERT_EQ(AppServerFetchRow(conn), 0);
  HRTM table = rtm_create("dblib empty bytes", 1, 2);
  rtm_col_add(table, RTM_COL_BYTES, "b");
  rtm_col_add(table, RTM_COL_BYTES, "c");
  HRTMROW row = rtm_row_add(table);
  EXPECT_EQ(AppServerGetRtmVal(conn, 0, table, row), 0);
  EXPECT_EQ(AppServerGetRtmVal(conn, 1, table, row), 0);
  // The cell of the new row still has no buffer, while the one-byte value beside it is stored with
  // its length in low.
  EXPECT_EQ(rtm_row_val(0, row).ptr, nullptr);
  EXPECT_EQ(rtm_row_val(1, row).low, 1u);
  rtm_delete(table);
}

TEST_F(Dblib, SybaseDateRecordsAreCountedAsTheCalendarCounts) {
  lib_.sets = {{{{"d8", 61}}, {{pm::dbtest::DblibLongDate(36524 + 59, 0)}}}};  // 29 February 2000
  lib_.sybaseDateRecords = true;
  Install();
  HSQL conn = Host(173, 11);
  // serverExecString answers 1 for success, unlike the calls after it, where success is 0.
  ASSERT_EQ(serverExecString(conn, "select", 0), 1);
  SHORT rows = 1;
  ASSERT_EQ(serverResults(conn, &rows), 0);
  ASSERT_EQ(serverFetchRow(conn), 0);
  // The call set reads values of host connections too.
  HRTM table = rtm_create("sybase date", 8, 1);
  rtm_col_add(table, RTM_COL_TIME, "d");
  HRTMROW row = rtm_row_add(table);
  AppServerGetRtmVal(conn, 0, table, row);
  const RtmTime* t = rtm_row_val(0, row).AsTime();
  ASSERT_NE(t, nullptr);
  // Months count from 0, so 1 is February. Day 59 of the year, also counted from 0, is the 29th:
  // 31 days of January and 28 of February come before it.
  EXPECT_EQ(t->tm_mon, 1);
  EXPECT_EQ(t->tm_mday, 29);
  EXPECT_EQ(t->tm_wday, 2);  // a Tuesday
  EXPECT_EQ(t->tm_yday, 59);
  // A negative value means that it is not known whether summer time applies; the date record does
  // not say.
  EXPECT_EQ(t->tm_isdst, -1);
  rtm_delete(table);
  CloseHosts();
}

TEST_F(Dblib, AShortDateInSummerTimeReadsAsTheWallClock) {
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  pm::platform::CalendarTime t;
  // 1 July 2000, 10:00.
  pm::dbclient::dblib::CrackShortDate(
      reinterpret_cast<const BYTE*>(pm::dbtest::DblibShortDate(36524 + 182, 600).data()), &t);
  // Day 36524 + 182 is 1 July, since the first six months of the leap year 2000 have 182 days, and
  // 600 minutes are 10:00. Summer time is in force then, so a conversion that applied the offset
  // would miss by an hour. The January date below checks the same in winter.
  EXPECT_EQ(t.tm_mon, 6);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 10);
  EXPECT_EQ(t.tm_min, 0);
  pm::dbclient::dblib::CrackShortDate(
      reinterpret_cast<const BYTE*>(pm::dbtest::DblibShortDate(36524, 90).data()), &t);
  EXPECT_EQ(t.tm_hour, 1);
  EXPECT_EQ(t.tm_min, 30);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(Dblib, RemoteProcedureCallsEndToEnd) {
  // Output values are read by position from 0: the number is output 0, the string output 1.
  lib_.outputs = {DblibInt(42, 4), std::string("abcdefghij")};
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  LONG id = 7;
  std::string big(300, 'p');
  LONG outId = 0;
  char outText[9];
  // The filler shows how far a string output writes. The last byte is zero so that the buffer can
  // be compared as a string.
  std::memset(outText, '#', sizeof outText);
  outText[8] = 0;
  ASSERT_EQ(AppServerInitCall(conn, "qn_Object_Lock"), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamInteger, &id, 4, nullptr), 0);
  // The 300 characters are cut to 255 on the way to the library, as the expected call below shows.
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamText | kParamArray, big.data(), 300, nullptr), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamInteger | kParamOutput, &outId, 4, nullptr), 0);
  EXPECT_EQ(AppServerSetParam(conn, -1, kParamText | kParamNull, nullptr, 10, nullptr), 0);
  EXPECT_EQ(AppServerCallExecute(conn), 0);
  // After the empty name come the output flag, the type, the maximum length and the data length.
  // Numbers give -1 for both lengths; the null text has data length 0 whatever length the caller
  // passed. Executing includes waiting for the server's answer with dbsqlok.
  EXPECT_EQ(lib_.calls,
            (std::vector<std::string>{"dbrpcinit:qn_Object_Lock,0", "dbrpcparam:,0,56,-1,-1",
                                      "dbrpcparam:,0,39,-1,255," + std::string(255, 'p'),
                                      "dbrpcparam:,1,56,-1,-1", "dbrpcparam:,0,39,-1,0",
                                      "dbrpcexec", "dbsqlok"}));
  EXPECT_EQ(AppServerSPReturn(conn, 0, kParamInteger | kParamOutput, &outId, 4), 0);
  EXPECT_EQ(outId, 42);
  // A string output fills at most the caller's buffer, with its zero.
  EXPECT_EQ(AppServerSPReturn(conn, 1, kParamText | kParamOutput, outText, 5), 0);
  EXPECT_STREQ(outText, "abcd");
  EXPECT_STREQ(outText + 5, "###");
  // No value leaves the destination as it was.
  LONG untouched = 9;
  // Only outputs 0 and 1 exist. Asking for number 5 is not an error, so a caller must give the
  // destination a known value first.
  EXPECT_EQ(AppServerSPReturn(conn, 5, kParamInteger | kParamOutput, &untouched, 4), 0);
  EXPECT_EQ(untouched, 9);
  EXPECT_EQ(AppServerFlushResults(conn), 2);
  EXPECT_EQ(AppServerCallEnd(conn), 0);
}

TEST_F(Dblib, CancelAnswersTwoEvenWhenItSucceeded) {
  Install();
  HSQL conn = Connect();
  // The library's cancel was made and succeeded, so callers must not read this 2 as a failure.
  EXPECT_EQ(AppServerCancel(conn), 2);
  EXPECT_EQ(lib_.Count("dbcancel"), 1);
}

TEST_F(Dblib, TransactionsAreStatements) {
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  EXPECT_EQ(AppServerBeginTransaction(conn), 0);
  EXPECT_EQ(AppServerCommit(conn), 0);
  EXPECT_EQ(AppServerBeginTransaction(conn), 0);
  EXPECT_EQ(AppServerRollback(conn), 0);
  EXPECT_EQ(lib_.Starting("dbcmd:"),
            (std::vector<std::string>{"dbcmd:BEGIN TRANSACTION", "dbcmd:COMMIT TRANSACTION",
                                      "dbcmd:BEGIN TRANSACTION", "dbcmd:ROLLBACK TRANSACTION"}));
  // Answers 1 and marks the connection as being inside a query batch.
  EXPECT_EQ(serverStartQueryBatch(conn), 1u);
  EXPECT_EQ(conn->InQueryBatch, 1);
}

TEST_F(Dblib, NativeBulkCopyOfTenRows) {
  Install();
  HSQL conn = Connect();
  lib_.calls.clear();
  LONG id = 0;
  char name[21] = "row";
  BYTE longId[21] = {};
  BYTE stamp[8] = {};
  SHORT small = 0;
  ASSERT_EQ(AppServerBulkCopyInit(conn, "qnObject", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, &id, 0, "Id", 1, kParamInteger, 4), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, name, 0, "Name", 2, kParamText, 20), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, longId, 0, "OriginId", 3, kParamBinary, 21), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, stamp, 0, "Stamp", 4, 0x8, 8), 0);
  // A skipped column makes no library call: the expected binds go from column 4 to column 6.
  ASSERT_EQ(AppServerBulkCopyBind(conn, &small, 0, "Skipped", 5, kParamSkip, 2), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, &small, 0, "Flag", 6, kParamInteger | kParamNull, 2), 0);
  // A terminator replaces the length: the bind carries terminator length 1 and the byte 9, the
  // tab.
  ASSERT_EQ(AppServerBulkCopyBind(conn, name, '\t', "Note", 7, kParamText, 0), 0);
  // The loop counter is the bound variable itself. The library keeps its address and reads it at
  // each send, so every row gets its own Id without a new bind.
  for (id = 1; id <= 10; ++id) ASSERT_EQ(AppServerBulkCopySend(conn), 0);
  EXPECT_EQ(AppServerBulkCopyDone(conn), 10);
  EXPECT_EQ(lib_.calls,
            (std::vector<std::string>{
                "bcp_init:qnObject,null,null,1", "bcp_bind:1,56,-1,0,0", "bcp_bind:2,47,-1,0,0",
                "bcp_bind:3,45,21,0,0", "bcp_bind:4,37,8,0,0", "bcp_bind:6,52,0,0,0",
                "bcp_bind:7,0,-1,0,1,9", "bcp_sendrow", "bcp_sendrow", "bcp_sendrow", "bcp_sendrow",
                "bcp_sendrow", "bcp_sendrow", "bcp_sendrow", "bcp_sendrow", "bcp_sendrow",
                "bcp_sendrow", "bcp_done"}));
  // No statement was sent, so the rows went through the bulk copy entries and not as inserts.
  EXPECT_TRUE(lib_.Starting("dbcmd:").empty());
}

TEST_F(Dblib, SettingANullRebindsTheColumn) {
  Install();
  HSQL conn = Connect();
  LONG id = 0;
  ASSERT_EQ(AppServerBulkCopyInit(conn, "t", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn, &id, 0, "Id", 1, kParamInteger, 4), 0);
  lib_.calls.clear();
  // The column is bound again with data length 0 for null and with -1 to return to the value. The
  // setting holds until it is changed, so a caller must switch it back before the next row that
  // has a value.
  EXPECT_EQ(AppServerBulkCopySetNull(conn, 1, 1), 0);
  EXPECT_EQ(AppServerBulkCopySetNull(conn, 1, 0), 0);
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{"bcp_bind:1,56,0,0,0", "bcp_bind:1,56,-1,0,0"}));
  EXPECT_EQ(AppServerBulkCopySend(conn), 0);
  // The batch returns the one row sent so far. Done counts only rows sent after the last batch,
  // hence 0.
  EXPECT_EQ(AppServerBulkCopyBatch(conn), 1);
  EXPECT_EQ(AppServerBulkCopyDone(conn), 0);
}

TEST_F(Dblib, MessagesReachTheirOwnConnectionByTheWholeProcessHandle) {
  Install();
  HSQL a = Host(172, 8);
  HSQL b = Host(172, 8);
  ASSERT_EQ(lib_.processes.size(), 2u);
  // The two handles share their low 16 bits.
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(lib_.processes[0]) & 0xFFFF,
            reinterpret_cast<std::uintptr_t>(lib_.processes[1]) & 0xFFFF);
  reports_.clear();
  // The second process speaks first, so a handler that matched only the low 16 bits, or just took
  // the first connection, would mix up the two.
  dbwinMessageHandler(lib_.processes[1], 5701, 2, 10, "to b", "srv", "", 0);
  dbwinMessageHandler(lib_.processes[0], 5701, 2, 10, "to a", "srv", "", 0);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].conn, b);
  EXPECT_EQ(reports_[0].text, "to b");
  EXPECT_EQ(reports_[0].detail, "10");
  EXPECT_EQ(reports_[1].conn, a);
  CloseHosts();
}

TEST_F(Dblib, AMessageWithoutItsProcessGoesToTheConnectionExecuting) {
  Install();
  HSQL a = Host(172, 8);
  HSQL b = Host(172, 8);
  // Set after both opens, so that the statements sent while connecting raise no message.
  lib_.messagesOnExec = {{8153, 1, 10, "Warning: null value eliminated"}};
  lib_.messagesWithoutProcess = true;
  reports_.clear();
  // With no process in the message, the connection whose statement is running receives it: b
  // first, then a.
  ASSERT_EQ(serverExecString(b, "select max(x) from t", 0), 1);
  ASSERT_EQ(serverExecString(a, "select max(x) from t", 0), 1);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].conn, b);
  EXPECT_EQ(reports_[1].conn, a);
  // A call-set connection takes what no process names.
  HSQL app = Connect();
  reports_.clear();
  // The statement runs on a, yet the report goes to the call-set connection, which comes before
  // the executing one.
  ASSERT_EQ(serverExecString(a, "select max(x) from t", 0), 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].conn, app);
  CloseHosts();
}

TEST_F(Dblib, MessageHandlerDropsWhatItMustAndShowsTheRest) {
  // Severity 0 while the connection opens, and 515 with state 3 and
  // severity 16 always, are dropped.
  lib_.messagesOnExec = {{5701, 1, 0, "Changed database context"},
                         {515, 3, 16, "Cannot insert the value NULL"}};
  Install();
  HSQL conn = Connect();
  // Connecting runs statements too, so both messages were raised during the open and both were
  // dropped.
  EXPECT_TRUE(reports_.empty());
  ASSERT_EQ(ExecuteAppServerCommand(conn, "select 1", 0), 0);
  // Once the connection is open, severity 0 is delivered. The other message is still dropped,
  // which leaves one report.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].number, 5701);
  EXPECT_EQ(reports_[0].detail, "0");
  // Without callbacks the message is shown; without a connection nothing.
  conn->MessageProc = nullptr;
  conn->ErrorProc = nullptr;
  EXPECT_EQ(dbwinMessageHandler(lib_.processes[0], 208, 1, 16, "Invalid\r\n\r\nobject", "", "", 0),
            0);
  CloseAppServer(conn);
  conns_.clear();
  // With no process and no connection left nobody can be told, so the handler answers 0 and shows
  // no box.
  EXPECT_EQ(dbwinMessageHandler(nullptr, 208, 1, 16, "nobody", "", "", 0), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"SQL DataServer Message|Invalid\r\n\r\nobject"});
}

TEST_F(Dblib, ErrorHandlerCancelsOnATimeoutAndAsksToCancel) {
  Install();
  HSQL conn = Connect();
  reports_.clear();
  lib_.calls.clear();
  // The return value 2 tells DB-Library to cancel the operation that failed. The timeout also
  // makes the handler call dbcancel itself, inside the library lock.
  EXPECT_EQ(dbwinErrorHandler(lib_.processes[0], 6, 10038, 3, "timeout", "os says no"), 2);
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{"dblocklib", "dbcancel", "dbunlocklib"}));
  // The library's text and the operating system's text arrive as two reports, both under the
  // library's error number.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].text, "timeout");
  EXPECT_EQ(reports_[0].number, 10038);
  EXPECT_EQ(reports_[1].text, "os says no");
  EXPECT_EQ(reports_[1].number, 10038);
  conn->ErrorProc = nullptr;
  EXPECT_EQ(dbwinErrorHandler(lib_.processes[0], 6, 20004, 5, "lost", "reset"), 2);
  // With -1 as the system error there is no system text to show, so "ignored" does not appear in
  // the boxes below.
  EXPECT_EQ(dbwinErrorHandler(lib_.processes[0], 6, 20004, -1, "lost again", "ignored"), 2);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"DB-LIB error|lost", "OS error|reset",
                                               "DB-LIB error|lost again"}));
}

}  // namespace
