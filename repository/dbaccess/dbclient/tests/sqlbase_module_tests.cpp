// The SQLBase module through a virtual client: the library's start and
// end, the login, stored commands, fetch errors, binds, long values and
// transactions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/sqlbase_module.h"
#include "repository/dbaccess/testing/virtual_sqlbase.h"

namespace {

using pm::dbtest::VirtualSqlbase;
using pm::platform::ScriptedMessageBox;

// One message received by Collect, with the text copied so that it outlives the callback.
struct Report {
  std::string text;
  LONG number;
};
// The error callback is a plain function without a context argument, so it finds its list through
// this pointer. It points into the running fixture and is null when nothing is collected.
std::vector<Report>* g_reports = nullptr;

int Collect(SqlStruct*, const char* text, LONG number, const char*) {
  if (g_reports) g_reports->push_back({text ? text : "", number});
  return 0;
}

// Runs the module against a virtual client that records each library call as a string such as
// "sqldst:q1". The client is put in place only by Install(), so a test can prepare it first or run
// without it.
class Sqlbase : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_shared<ScriptedMessageBox>();
    pm::platform::InstallService(box_);
    pm::dbclient::sqlbase::ResetForTests();
  }
  void TearDown() override {
    // Connections are closed while the virtual client is still installed, because closing calls
    // into it. g_reports is cleared after that, since a close may still report an error. The loop
    // works on copies of the handles, so a test that cleans up a connection itself must also take
    // it out of conns_, or it would be freed twice.
    for (HSQL c : conns_) {
      serverCloseDatabase(c);
      serverCleanup(&c);
    }
    pm::dbtest::RemoveVirtualSqlbase();
    g_reports = nullptr;
    pm::platform::ResetServices();
  }
  void Install() { pm::dbtest::InstallVirtualSqlbase(&lib_); }
  HSQL Open(int version = 6, bool callback = false) {
    HSQL conn = nullptr;
    serverInitSqlStruct(&conn, 0, 0, 16, 0, version, 0, 0, "SQLBase", 0, nullptr);
    // The handle is stored before any step that can fail, so TearDown releases it in any case.
    conns_.push_back(conn);
    if (callback) {
      g_reports = &reports_;
      // Set before the start and the login so that their errors would be collected too.
      serverSetErrorProc(conn, &Collect);
    }
    EXPECT_EQ(serverInitServers(conn, 0), 0);
    EXPECT_EQ(serverOpenDatabase(conn, "ISLAND", 0, "SYSADM", "pw", nullptr, 0, 0), 0);
    return conn;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls()) out.push_back(c.caption + "|" + c.text);
    return out;
  }

  // Handed over by address, so a test can change rows, answers or failing calls in the middle of a
  // run.
  VirtualSqlbase lib_;
  std::shared_ptr<ScriptedMessageBox> box_;
  std::vector<Report> reports_;
  std::vector<HSQL> conns_;
};

TEST_F(Sqlbase, TheLibraryStartsOnceAndEndsWithTheLastState) {
  Install();
  HSQL a = Open();
  Open();
  // Two connections share one library start, while the settings and the login are sent once for
  // each connection.
  EXPECT_EQ(lib_.Count("sqlini:yield"), 1);
  EXPECT_EQ(lib_.Count("sqlset:0,9,1,0"), 2);
  EXPECT_EQ(lib_.Starting("sqlcnc:"),
            (std::vector<std::string>{"sqlcnc:ISLAND/SYSADM/pw", "sqlcnc:ISLAND/SYSADM/pw"}));
  EXPECT_EQ(lib_.Count("sqlset:3,3006,1,0"), 2);
  EXPECT_EQ(lib_.Count("sqlset:3,3003,1,0"), 2);
  serverCloseDatabase(a);
  serverCleanup(&a);
  // Connection a is already freed, so its entry has to go before TearDown walks the list.
  conns_.erase(conns_.begin());
  EXPECT_EQ(lib_.Count("sqldis"), 1);
  // The first close only disconnects; the library itself is ended when the last connection is
  // cleaned up.
  EXPECT_EQ(lib_.Count("sqldon"), 0);
  serverCloseDatabase(conns_[0]);
  serverCleanup(&conns_[0]);
  conns_.clear();
  EXPECT_EQ(lib_.Count("sqldon"), 1);
  EXPECT_TRUE(box_->Calls().empty());
}

// The login goes out as database/user/password in one string. A slash inside the user or the
// password would shift the parts, so the call answers 2 and sends nothing.
TEST_F(Sqlbase, ALoginPartHoldingTheSeparatorIsRefused) {
  Install();
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 16, 0, 6, 0, 0, "SQLBase", 0, nullptr);
  conns_.push_back(conn);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  struct Case {
    const char* user;
    const char* password;
    int result;
    // Null means that no connect call may reach the library.
    const char* sent;
  } cases[] = {
      {"SYSADM/OTHERDB", "pw", 2, nullptr},
      {"SYSADM", "pw/x", 2, nullptr},
      {"SYSADM", nullptr, 0, "sqlcnc:ISLAND/SYSADM"},
      {"SYSADM", "", 0, "sqlcnc:ISLAND/SYSADM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    // The cases share one connection and one record, so an earlier login would otherwise be found
    // again.
    lib_.calls.clear();
    EXPECT_EQ(serverOpenDatabase(conn, "ISLAND", 0, c.user, c.password, nullptr, 0, 0), c.result);
    if (c.sent)
      EXPECT_EQ(lib_.Starting("sqlcnc:"), std::vector<std::string>{c.sent});
    else
      EXPECT_TRUE(lib_.Starting("sqlcnc").empty());
  }
}

TEST_F(Sqlbase, StoreAndEraseOnVersionSixAreStoredCommands) {
  Install();
  HSQL six = Open(6);
  // The leading blanks are skipped, q1 is split off as the name, and the rest is stored. The
  // answer 3 tells a stored command apart from an ordinary one, which gives 0.
  EXPECT_EQ(serverCommand(six, "  store  q1  select * from t where a = :1", 0), 3);
  EXPECT_EQ(serverPrepare(six, "\tErase q1"), 3);
  EXPECT_EQ(serverCommand(six, "select 1 from t", 0), 0);
  EXPECT_EQ(lib_.Starting("sqlsto:"),
            std::vector<std::string>{"sqlsto:q1|select * from t where a = :1"});
  EXPECT_EQ(lib_.Starting("sqldst:"), std::vector<std::string>{"sqldst:q1"});
  HSQL five = Open(5);
  // Drops the second login from the record, so that the whole list can be compared below.
  lib_.calls.clear();
  // On version 5 the word store has no special meaning: the text goes through unchanged, blanks
  // included.
  EXPECT_EQ(serverCommand(five, "  store  q1  select * from t", 0), 0);
  EXPECT_EQ(lib_.calls, std::vector<std::string>{"sqlcom:  store  q1  select * from t"});
}

TEST_F(Sqlbase, FetchPastTheEndIsQuietAndAFetchErrorNamesItsColumns) {
  lib_.rows = {{std::string("a")}};
  lib_.selectItems = 2;
  lib_.errorTexts[5] = "00005 FET TRC Data truncated";
  Install();
  HSQL conn = Open();
  ASSERT_EQ(serverCommand(conn, "select a, b from t", 0), 0);
  ASSERT_EQ(serverExec(conn), 0);
  EXPECT_EQ(serverResults(conn, nullptr), 0);
  EXPECT_EQ(serverFetchRow(conn), 0);
  // The only row is used up, so this is the normal end: it answers 2 without a box.
  EXPECT_EQ(serverFetchRow(conn), 2);
  EXPECT_TRUE(box_->Calls().empty());
  lib_.fetchAnswers = {5};
  // One status for each column: the 0 shows nothing, the 1 in second place gives the box for
  // column 2. The library's own text follows in a second box.
  lib_.itemStatuses = {0, 1};
  EXPECT_EQ(serverFetchRow(conn), 2);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Dbclient_tests|Column #2 fetch error:\n\nData was truncated",
                                      "SQLBase Error|00005 FET TRC Data truncated"}));
  // Every status has its text.
  lib_.fetchAnswers = {6};
  // Six failing columns add six boxes to the two already shown, which makes eight. Index 2 is
  // therefore column 1 with status 6, and index 6 is column 5 with status 2.
  lib_.itemStatuses = {6, 5, 4, 3, 2, 7};
  lib_.selectItems = 6;
  EXPECT_EQ(serverFetchRow(conn), 2);
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 8u);
  EXPECT_EQ(boxes[2], "Dbclient_tests|Column #1 fetch error:\n\nData is not a date");
  EXPECT_EQ(boxes[6],
            "Dbclient_tests|Column #5 fetch error:\n\nSigned number fetched into unsigned field");
  // Without select items there is no result set, and serverResults answers 2 instead of 0.
  lib_.selectItems = 0;
  EXPECT_EQ(serverResults(conn, nullptr), 2);
  EXPECT_EQ(serverCommandEnd(conn), 0);
}

TEST_F(Sqlbase, BindsFetchStatusesAndLongValues) {
  lib_.rows = {{std::string("17"), std::string("abc"), std::nullopt}};
  lib_.selectItems = 3;
  lib_.longValue = std::string(700, 'w');
  Install();
  HSQL conn = Open();
  ASSERT_EQ(serverCommand(conn, "select", 0), 0);
  LONG n = 0;
  char s[8];
  char t[8];
  SqlIndicator sInd = 0, tInd = 0;
  BYTE tiny = 0;
  EXPECT_EQ(serverBindLong(conn, &n, 1, nullptr), 0);
  EXPECT_EQ(serverBindString(conn, s, sizeof s, 2, &sInd), 0);
  EXPECT_EQ(serverBindString(conn, t, sizeof t, 3, &tInd), 0);
  EXPECT_EQ(serverBindTiny(conn, &tiny, 4, nullptr), 0);
  // The first number is the column and the third the size of the buffer: 4 bytes for the LONG, 8
  // for each string and 1 for the tiny value.
  EXPECT_EQ(lib_.Starting("sqlssb:"),
            (std::vector<std::string>{"sqlssb:1,8,4,0", "sqlssb:2,2,8,0", "sqlssb:3,2,8,0",
                                      "sqlssb:4,17,1,0"}));
  ASSERT_EQ(serverExec(conn), 0);
  ASSERT_EQ(serverFetchRow(conn), 0);
  LONG out = 0;
  serverSetFromBoundLong(conn, n, 0, &out, 1);
  EXPECT_EQ(out, 17);
  char* text = nullptr;
  serverSetFromBoundString(conn, s, sizeof s, sInd, &text, 2);
  EXPECT_STREQ(text, "abc");
  serverFreeString(text);
  // The third value is missing: the fetch sets its indicator to 7, and the conversion then gives a
  // null pointer rather than an empty string.
  EXPECT_EQ(tInd, 7);
  // text still holds the pointer freed above, so the null checked next must have been written by
  // this call.
  serverSetFromBoundString(conn, t, sizeof t, tInd, &text, 3);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(serverRetrieveText(conn, 1, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), std::string(700, 'w'));
  serverFreeString(text);
  // A long value stops short of 64000 bytes.
  lib_.longValue = std::string(70000, 'v');
  // The single row was read before, so this fetch reports the end; the long value can be read all
  // the same.
  ASSERT_EQ(serverFetchRow(conn), 2);
  EXPECT_EQ(serverRetrieveText(conn, 1, &text), 0);
  ASSERT_NE(text, nullptr);
  // The 70000 characters are cut to 63900, without an error.
  EXPECT_EQ(std::string(text).size(), 63900u);
  serverFreeString(text);
  // Each long read is ended once, including the one that was cut off.
  EXPECT_EQ(lib_.Count("sqlelo"), 2);
}

TEST_F(Sqlbase, ParametersTransactionsAndReportedFailures) {
  Install();
  HSQL conn = Open(6, true);
  lib_.calls.clear();
  char name[] = "x";
  LONG id = 12;
  EXPECT_EQ(serverBindStringParam(conn, name, 2, 1, nullptr), 0);
  EXPECT_EQ(serverBindTextParam(conn, name, 2, 2, nullptr), 0);
  EXPECT_EQ(serverBindIntParam(conn, &id, 3, nullptr), 0);
  SHORT small = 1;
  EXPECT_EQ(serverBindShortParam(conn, &small, 4, nullptr), 0);
  EXPECT_EQ(serverBeginTransaction(conn), 0);
  EXPECT_EQ(serverCommit(conn), 0);
  EXPECT_EQ(serverRollback(conn), 0);
  // The short parameter answers 0 but leaves no bind entry, so four binds give three. Beginning a
  // transaction sets to 0 the same parameter, 3006, that the login sets to 1.
  EXPECT_EQ(lib_.calls,
            (std::vector<std::string>{"sqlbnn:1,x,0,0,2", "sqlbnn:2,x,0,0,2", "sqlbnn:3,12,0,0,8",
                                      "sqlset:3,3006,0,0", "sqlcmt", "sqlrbk"}));
  lib_.failing = {"sqlcmt", "sqlexe", "sqlcom"};
  EXPECT_EQ(serverCommit(conn), 2);
  EXPECT_EQ(serverCommand(conn, "select", 0), 2);
  EXPECT_EQ(serverExec(conn), 2);
  // Each of the three failures reaches the callback once, and with a callback in place no box is
  // shown.
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].text, "error 401");
  EXPECT_EQ(reports_[0].number, 401);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(Sqlbase, AMissingLibraryOrEntryShowsTheMissingClient) {
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 16, 0, 6, 0, 0, "SQLBase", 0, nullptr);
  conns_.push_back(conn);
  EXPECT_EQ(serverInitServers(conn, 0), 2);
  lib_.missing = {"sqldst"};
  Install();
  // One absent entry refuses the library as a whole, even though sqldst serves only the erase
  // command. The library is not started either, as the last check shows.
  EXPECT_EQ(serverInitServers(conn, 0), 2);
  EXPECT_EQ(serverOpenDatabase(conn, "ISLAND", 0, "SYSADM", "pw", nullptr, 0, 0), 2);
  EXPECT_EQ(
      Boxes(),
      (std::vector<std::string>{
          std::string("Dbclient_tests|") + pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient),
          std::string("System Error|") + pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient)}));
  EXPECT_EQ(lib_.Count("sqlini:yield"), 0);
}

}  // namespace
