// The Informix server type over a virtual bridge of our own, and the
// Standard Engine check of server type 18 over the virtual driver manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/testing/virtual_informix.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

using pm::dbtest::VirtualInformix;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Only creates the record, without loading a client library. In these tests type 17 uses the
// bridge, 18 and 19 use ODBC. The caller owns the record and must pass it to serverCleanup.
HSQL Record(int type) {
  HSQL conn = nullptr;
  EXPECT_EQ(serverInitSqlStruct(&conn, 0, 0, type, 179, 9, 0, 0, "Informix", 0, nullptr), 0);
  return conn;
}

struct Seen {
  std::vector<std::string> texts;
};
// The callback gets no context, so it reaches the running test's list through this pointer; while
// it is null, texts are dropped.
Seen* g_seen = nullptr;
int Collect(SqlStruct*, const char* text, LONG, const char*) {
  if (g_seen) g_seen->texts.push_back(text ? text : "");
  return 0;
}

class InformixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::InstallService(box_);
    pm::dbtest::InstallVirtualInformix(&bridge_);
    g_seen = &seen_;
  }
  void TearDown() override {
    // Cleared first, so reports made during closing are not collected. The connections then go
    // before the bridge, which closing still needs.
    g_seen = nullptr;
    for (HSQL& c : conns_) {
      if (c) {
        serverCloseDatabase(c);
        serverCleanup(&c);
      }
    }
    pm::dbtest::RemoveVirtualInformix();
    pm::platform::ResetServices();
  }
  // Opens a connection of type 17. The callback is set before the open so that it also receives
  // connect errors; without one they are shown in a message box.
  HSQL Open(bool withCallback = true) {
    HSQL conn = Record(17);
    conns_.push_back(conn);
    EXPECT_EQ(serverInitServers(conn, 0), 0);
    if (withCallback) serverSetErrorProc(conn, &Collect);
    EXPECT_EQ(serverOpenDatabase(conn, "stores", 0, "u", "p", "srv", 0, 0), 0);
    return conn;
  }
  std::shared_ptr<ScriptedMessageBox> box_ = std::make_shared<ScriptedMessageBox>();
  VirtualInformix bridge_;
  Seen seen_;
  std::vector<HSQL> conns_;
};

TEST_F(InformixTest, SelectsRunThroughTheSelectEntryWhateverTheirCase) {
  HSQL conn = Open();
  struct Case {
    const char* sql;
    const char* entry;
  } cases[] = {{"   \t\nSELECT id FROM t", "ExecSelect"},
               {"select id from t", "ExecSelect"},
               {"SeLeCt*FROM t", "ExecSelect"},
               {"UPDATE t SET a = 1", "Exec"},
               {"  selec t", "Exec"},
               {"", "Exec"}};
  // Leading white space and case do not matter, and "SeLeCt*FROM" shows that no blank has to
  // follow the word. "selec t" lacks the last letter together, so it goes to the plain entry, as
  // does the empty statement.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    ASSERT_EQ(serverCommand(conn, c.sql, 0), 0);
    ASSERT_EQ(serverExec(conn), 0);
    EXPECT_EQ(bridge_.calls.back(), c.entry);
  }
}

TEST_F(InformixTest, RowsAndTheirEndWithoutAReport) {
  HSQL conn = Open();
  // The bridge delivers values as text, so "-3" is converted for the SHORT bound below. The
  // missing name in the second row sets its indicator.
  bridge_.rows = {{"7", "  Ann  "}, {"-3", std::nullopt}};
  ASSERT_EQ(serverCommand(conn, "SELECT id, name FROM t", 0), 0);
  ASSERT_EQ(serverExec(conn), 0);
  ASSERT_EQ(serverResults(conn, nullptr), 0);
  SHORT id = 0;
  char name[16] = {};
  SqlIndicator idInd = 0, nameInd = 0;
  ASSERT_EQ(serverBindInt(conn, &id, 1, &idInd), 0);
  ASSERT_EQ(serverBindString(conn, name, sizeof name, 2, &nameInd), 0);
  std::vector<std::pair<int, std::string>> got;
  while (serverFetchRow(conn) == 0) {
    SHORT out = 0;
    char* text = nullptr;
    EXPECT_EQ(serverSetFromBoundInt(conn, id, idInd, &out, 0, 1), 0);
    // The indicator decides between a string and null. A real string loses its trailing blanks but
    // keeps the leading ones: "  Ann  " becomes "  Ann".
    EXPECT_EQ(serverSetFromBoundString(conn, name, sizeof name, nameInd, &text, 2), 0);
    got.emplace_back(out, text ? text : "(null)");
    serverFreeString(text);
  }
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{7, "  Ann"}, {-3, "(null)"}}));
  EXPECT_EQ(serverCommandEnd(conn), 0);
  EXPECT_TRUE(seen_.texts.empty());  // the end of the rows does not count as an error
  EXPECT_TRUE(box_->Calls().empty());
  // A failing statement is reported with the bridge's text.
  bridge_.execResult = 2;
  ASSERT_EQ(serverCommand(conn, "DELETE FROM t", 0), 0);
  // The same exec entry now fails, and its report starts with the Informix heading, followed by
  // the bridge's own text.
  EXPECT_EQ(serverExec(conn), 2);
  ASSERT_EQ(seen_.texts.size(), 1u);
  EXPECT_EQ(seen_.texts[0], "Informix Error Code: \r\nvirtual bridge error");
}

TEST_F(InformixTest, TheStandardEngineProbeAndItsBeep) {
  HSQL engine = Open();  // the probe finds no value
  ASSERT_FALSE(bridge_.commands.empty());
  EXPECT_EQ(bridge_.commands[0], pm::dbclient::ResourceText(pm::dbclient::kIdsInformixProbe));
  // The open sends the probe as its first command. No value in the answer marks the connection as
  // Standard Engine, a value such as the 5 below marks a full server.
  EXPECT_EQ(engine->InformixSE, 1);
  EXPECT_TRUE(bridge_.yieldSet == false);  // the yield procedure comes after the probe
  EXPECT_EQ(informix_se_connection(engine), 1);
  // Asking about a Standard Engine connection beeps once. The later question about the server must
  // not add a second beep.
  EXPECT_EQ(box_->Beeps(), std::vector<UINT>{static_cast<UINT>(-1)});
  bridge_.probeValue = 5;
  HSQL server = Open();
  EXPECT_EQ(server->InformixSE, 0);
  EXPECT_EQ(informix_se_connection(server), 0);
  EXPECT_EQ(box_->Beeps().size(), 1u);
  serverCommand(server, "SELECT 1 FROM t", 0);
  EXPECT_TRUE(bridge_.yieldSet);
}

TEST_F(InformixTest, TheBridgeStartsOnceAndExitsWithTheLastConnection) {
  HSQL first = Open();
  HSQL second = Open();
  EXPECT_EQ(bridge_.starts, 1);
  serverCloseDatabase(first);
  serverCleanup(&first);
  // serverCleanup cleared only the local copy of the handle, so the slot is nulled too, or
  // TearDown would clean up the record again.
  conns_[0] = nullptr;
  EXPECT_EQ(bridge_.exits, 0);
  serverCloseDatabase(second);
  serverCleanup(&second);
  conns_[1] = nullptr;
  // The connections share one bridge: it exits with the last cleanup, not with the first.
  EXPECT_EQ(bridge_.exits, 1);
}

TEST_F(InformixTest, ParametersAndTheTextLocator) {
  HSQL conn = Open();
  char text[] = "a long text";
  LONG number = 5;
  char value[] = "v";
  ASSERT_EQ(serverBindStringParam(conn, value, 2, 1, nullptr), 0);
  ASSERT_EQ(serverBindIntParam(conn, &number, 2, nullptr), 0);
  // The length 12 counts the 11 characters and the closing zero.
  ASSERT_EQ(serverBindTextParam(conn, text, 12, 3, nullptr), 0);
  // Opening the connection has logged calls as well, so only the last three are compared. The last
  // number of each is the parameter's position.
  const std::vector<std::string> tail(bridge_.calls.end() - 3, bridge_.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"BindParam 109 0 1", "BindParam 103 4 2",
                                            "BindParam 113 62 3"}));
  char* got = nullptr;
  // The text bound above is read back through the locator. The result is a string of its own,
  // released with serverFreeString.
  EXPECT_EQ(serverRetrieveText(conn, 1, &got), 0);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "a long text");
  serverFreeString(got);
}

TEST_F(InformixTest, AFailedConnectLeadsItsReportWithTheConnectText) {
  bridge_.openResult = 2;
  HSQL conn = Record(17);
  // No callback is set on this record, so the report goes to a message box.
  conns_.push_back(conn);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  EXPECT_EQ(serverOpenDatabase(conn, "stores", 0, "u", "p", "srv", 0, 0), 2);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(
      box_->Calls()[0].text,
      "Unable to establish connection to Informix:\n\nInformix Error Code: \r\nvirtual bridge "
      "error");
  EXPECT_EQ(box_->Calls()[0].caption, "Informix Error Code: ");
  // A failed open never gets as far as the probe, so the missing answer is not mistaken for a
  // Standard Engine.
  EXPECT_EQ(conn->InformixSE, 0);
}

TEST_F(InformixTest, WithoutTheBridgeOrAnEntryInitShowsTheMissingClient) {
  // One missing entry is enough to refuse the whole bridge. These records are not put into conns_,
  // so the test cleans them up itself.
  bridge_.missing = {"TvrInf50GetColData"};
  pm::dbtest::InstallVirtualInformix(&bridge_);
  HSQL conn = Record(17);
  EXPECT_EQ(serverInitServers(conn, 0), 2);
  serverCleanup(&conn);  // lets the library go
  pm::dbtest::RemoveVirtualInformix();
  HSQL none = Record(17);
  EXPECT_EQ(serverInitServers(none, 0), 2);
  serverCleanup(&none);
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_EQ(box_->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  // A bridge that loads but lacks an entry gives "System Error"; a bridge that is not there at all
  // gives the application's name.
  EXPECT_EQ(box_->Calls()[0].caption, "System Error");
  EXPECT_EQ(box_->Calls()[1].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box_->Calls()[1].caption, "Dbclient_tests");
  pm::dbtest::InstallVirtualInformix(&bridge_);  // for the tear-down
}

// Server type 18: the ODBC connect, then the same probe through ODBC.
TEST(InformixOdbc, TypeEighteenProbesTheEngineAfterTheOdbcConnect) {
  for (bool engine : {true, false}) {
    SCOPED_TRACE(engine);
    pm::dbtest::VirtualOdbc odbc;
    // A row with a value stands for a full server. Without rows the probe finds nothing, which
    // means Standard Engine, the same rule as over the bridge.
    if (!engine) odbc.rows = {{"3"}};
    odbc.columnTypes = {5};
    pm::dbtest::InstallVirtualOdbc(&odbc);
    HSQL conn = Record(18);
    ASSERT_EQ(serverInitServers(conn, 0), 0);
    ASSERT_EQ(serverOpenDatabase(conn, "dsn", 0, "u", "p", "", 0, 0), 0);
    ASSERT_FALSE(odbc.prepared.empty());
    // The probe is the last statement prepared, so it runs after the rest of the ODBC connect.
    EXPECT_EQ(odbc.prepared.back(), pm::dbclient::ResourceText(pm::dbclient::kIdsInformixProbe));
    EXPECT_EQ(conn->InformixSE, engine ? 1 : 0);
    serverCloseDatabase(conn);
    serverCleanup(&conn);
    pm::dbtest::RemoveVirtualOdbc();
  }
  // Type 19 makes no probe.
  pm::dbtest::VirtualOdbc odbc;
  pm::dbtest::InstallVirtualOdbc(&odbc);
  HSQL conn = Record(19);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  ASSERT_EQ(serverOpenDatabase(conn, "dsn", 0, "u", "p", "", 0, 0), 0);
  // Searches all prepared statements and not just the last, so a probe at any point of the connect
  // would be found.
  EXPECT_EQ(std::count(odbc.prepared.begin(), odbc.prepared.end(),
                       std::string(pm::dbclient::ResourceText(pm::dbclient::kIdsInformixProbe))),
            0);
  serverCloseDatabase(conn);
  serverCleanup(&conn);
  pm::dbtest::RemoveVirtualOdbc();
}

}  // namespace
