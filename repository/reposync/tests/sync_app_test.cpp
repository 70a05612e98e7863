// The synchronizer's application object: help topics, the map picture,
// what the repository layer learns of the program, the command text at
// start-up and the current repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/reposync/repo_sync_app.h"

namespace {

class SyncAppTest : public repocore_test::RepoCoreTest {
 protected:
  // Records the help calls, so a test can tell a shown topic from a dropped one.
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
};

// An asked number may carry an offset that is taken off before the topic is looked up: 0x30000 +
// 20307 shows 20307. What remains must still be a topic of the program, so 0x20000 + 103 shows
// nothing while 0x20000 + 102 shows 102.
TEST_F(SyncAppTest, HelpIdsAreFoldedAndOnlyTheProgramsTopicsShown) {
  CRepoSyncApp app;
  struct Case {
    DWORD_PTR asked;
    ULONG_PTR shown;  // 0: nothing shown
  } cases[] = {
      {0x20000 + 102, 102}, {0x30000 + 20307, 20307}, {0x10000 + 131, 131}, {20890, 20890},
      {102, 102},           {0x20000 + 103, 0},       {0x20000, 0},         {0x30000, 0},
      {0x30001, 0},         {0x10000 + 20889, 0},     {57670, 0},           {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The recorded calls pile up over the cases, so each case checks the growth by one or none,
    // not the total.
    const std::size_t before = help->Calls().size();
    app.WinHelp(pm::platform::HelpIdOfNumber(static_cast<UINT>(c.asked)), HELP_CONTEXT);
    if (c.shown == 0) {
      EXPECT_EQ(help->Calls().size(), before);
    } else {
      ASSERT_EQ(help->Calls().size(), before + 1);
      EXPECT_EQ(help->Calls().back().data, c.shown);
      EXPECT_EQ(help->Calls().back().command, HELP_CONTEXT);
    }
  }
}

TEST_F(SyncAppTest, StartUpTellsTheLayerTheProgramAndLoadsItsMapPicture) {
  // A value other than 4415 is put in first, so the check below proves that starting the program
  // replaced it.
  AppInfo()->SetClientBuildNumber(1);
  CRepoSyncApp app;
  app.ReadStartupInput("");
  EXPECT_EQ(AppInfo()->ClientBuildNumber(), 4415u);
  ASSERT_NE(app.GetQNApplication(), nullptr);
  EXPECT_EQ(app.GetQNApplication()->GetApplicationName(), "QNXVTVSynchronizer");
  EXPECT_STREQ(app.GetQNApplication()->GetDefaultExtension(), "");
  // Index -1 answers the application's own picture, compared by address; index 0 must answer
  // something else.
  EXPECT_EQ(app.RepositoryMapIcon(-1), &app.m_bmpSyncMap);
  EXPECT_EQ(app.m_bmpSyncMap.GetSize().cx, 16);
  EXPECT_NE(app.RepositoryMapIcon(0), &app.m_bmpSyncMap);
  EXPECT_EQ(app.m_bConnectionGiven, 0);
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(SyncAppTest, ACommandTextThatDoesNotParseShowsCannotParseAndGivesNoConnection) {
  // Three ways to fail: a server with no further fields, a lower-case switch, and an empty server
  // name.
  for (const char* command : {"-Msrv", "-m", "-M,,T,0,"}) {
    SCOPED_TRACE(command);
    CRepoSyncApp app;
    box->Answer(IDOK);
    app.ReadStartupInput(command);
    ASSERT_FALSE(box->Calls().empty());
    EXPECT_EQ(box->Calls().back().text, "Error: Cannot parse command string.");
    EXPECT_NE(box->Calls().back().type & MB_ICONINFORMATION, 0u);
    EXPECT_EQ(app.m_bConnectionGiven, 0);
    // Connecting after a failed parse must leave the program unconnected, as no connection was
    // given.
    app.ConnectAtStartup();
    EXPECT_FALSE(QNIsConnected());
  }
}

TEST_F(SyncAppTest, AnUnknownServerTypeShowsNoServerTypeAndMakesNoConnection) {
  CRepoSyncApp app;
  // The fields are server, master (empty here), server type, Windows login flag and user (empty
  // here).
  app.ReadStartupInput("-Msrv,,No Such DBMS,1,");
  ASSERT_EQ(app.m_bConnectionGiven, 1);
  EXPECT_EQ(app.m_strServer, "srv");
  EXPECT_EQ(app.m_strServerType, "No Such DBMS");
  EXPECT_EQ(app.m_bWindowsAuth, 1);
  box->Answer(IDOK);
  app.ConnectAtStartup();
  // Exactly one box in the whole test shows that parsing accepted the unknown type silently and
  // only the connection attempt reported it.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "Error: Unable to determine server type for Quillon connection..");
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
}

TEST_F(SyncAppTest, LeavingTheRepositoryAnswersZeroAndAFailedSessionStartTen) {
  CRepoSyncApp app;
  app.ReadStartupInput("");
  EXPECT_EQ(app.SetCurrentRepository(0, 0), 0);
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
  // A handle the layer does not know (it says so): the session cannot start.
  ExpectBoxes(2);
  // The exact code 10 is checked with a second argument of 0; with 5 any nonzero answer will do.
  // Both failures must leave the current repository at 0.
  EXPECT_EQ(app.SetCurrentRepository(0x7777, 0), 10);
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
  EXPECT_NE(app.SetCurrentRepository(0x7777, 5), 0);
  EXPECT_EQ(app.GetCurrentRepository(), 0u);
}

}  // namespace
