// The connect flow on recorded connections, for the servers the tests cannot
// run: what the flow sends on its own once the layer has connected, before
// the login name, the repository list or a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/connect_history.h"
#include "repository/repodialogs/tests/connect_fixture.h"

namespace connect_test {
namespace {

using pm::dbtest::RecordingConnection;

// The test host noting how far the recorded connection had got when the
// flow took over from the layer ("Loading Quillon system objects...").
class MarkingApp : public ConnectApp {
 public:
  void DisplayStatus(const std::string& text) override {
    if (text == "Loading Quillon system objects..." && mark < 0 && recording != nullptr)
      mark = static_cast<int>(recording->calls.size());
    ConnectApp::DisplayStatus(text);
  }
  const RecordingConnection* recording = nullptr;
  int mark = -1;
};

class RecordedConnectTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    folder_->CopyConnectFiles();
    CQNObject::SetCurrentClassFactory(&factory_);
    layer_ = repocore_test::LoadLayerLibrary();
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    CQNServerProc::SetRecorderForNewConnections(&rec_);
    app_.recording = &rec_;
  }
  void TearDown() override {
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    if (QNIsConnected()) QNShutdown();
    CQNServerProc::SetRecorderForNewConnections(nullptr);
    repocore_test::UnloadLayerLibrary(layer_, folder_);
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }

  HMODULE layer_ = nullptr;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
  RecordingConnection rec_;
  MarkingApp app_;
};

// Every server type of the two kinds that share the master-database road:
// Sybase turns the character conversion off as the first thing after the
// connect; SQL Server never gets the statement.
TEST_F(RecordedConnectTest, SybaseTurnsCharacterConversionOffRightAfterTheConnect) {
  int tried = 0;
  for (WORD i = 0; i < QNGetServerTypeCount(); ++i) {
    AppServerInfo* type = QNFindServerTypeByNdx(i);
    const DWORD kind = QNGetAppServerDBMS(type);
    if (kind != pm::repodialogs::kDbmsSybase && kind != pm::repodialogs::kDbmsSqlServer) continue;
    const bool sybase = kind == pm::repodialogs::kDbmsSybase;
    SCOPED_TRACE(QNGetAppServerName(type));
    ++tried;
    rec_ = RecordingConnection();
    rec_.outputs[0] = RecordingConnection::Number(1, 2);  // the login has a profile
    app_.mark = -1;
    // The server lists no repository: the flow stops at 20786 with the
    // connection kept, after everything it runs on its own.
    box->Answer(IDOK);
    char server[] = "srv";
    char master[256] = "qnmaster";
    EXPECT_EQ(app_.ConnectToQN(server, false, "u", "p", master, type), 8) << LastLogged();
    ASSERT_GE(app_.mark, 0) << "the layer connected";
    EXPECT_EQ(rec_.Count("Connect:u@srv"), 1);
    std::vector<std::string> after(rec_.calls.begin() + app_.mark, rec_.calls.end());
    ASSERT_FALSE(after.empty());
    const int statements = rec_.Count("ExecuteCommand:set char_convert off");
    if (sybase) {
      EXPECT_EQ(after[0], "ExecuteCommand:set char_convert off");
      EXPECT_EQ(statements, 1);
    } else {
      EXPECT_EQ(statements, 0);
    }
    // The repository list is read after it, on the same connection.
    const auto list = std::find_if(after.begin(), after.end(), [](const std::string& call) {
      return call.find("qnmaster..qnMaster") != std::string::npos;
    });
    EXPECT_NE(list, after.end());
    if (sybase) {
      EXPECT_NE(list, after.begin());
    }
    if (QNIsConnected()) QNShutdown();
  }
  EXPECT_GE(tried, 2) << "a Sybase and an SQL Server type";
}

}  // namespace
}  // namespace connect_test
