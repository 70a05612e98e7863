// The build check on a repository the layer made itself: the client that
// created it is accepted at its own build; an older or newer build of it, or
// a client that never initialised the repository, is refused with the
// layer's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/message.h"
#include "repository/repocore/tests/schema_backend_support.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace repocore_test {
namespace {

class CreatedBuildsTest : public SchemaBackendTest {};

TEST_P(CreatedBuildsTest, TheCreatingClientIsAcceptedAndOthersAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Create());
  EXPECT_EQ(Rows("SELECT ApplicationCode, MinLayerBuild, InitLayerBuild, MinApplicationBuild, "
                 "InitApplicationBuild FROM qnValidBuild"),
            std::vector<std::string>{"1|4415|4415|1207|1207"});
  struct Case {
    SHORT client;
    DWORD build;
    TVRRC rc;
    const char* start;  // the message's start, "" for none
  };
  const Case cases[] = {
      {1, 1207, 0, ""},
      // Older than the oldest accepted: the client must be upgraded.
      {1, 1206, 95,
       "This application is  Build 1206 (Quillon Build 4415).  The installation of "
       "Quillon to which you are connecting was initialized with  Build 1207"},
      // Newer than the repository: the repository must be upgraded.
      {1, 1208, 95, "This application is  Build 1208"},
      {2, 1115, 95, "This application is  Build 1115 (Quillon Build 4415)."},
  };
  for (const Case& c : cases) {
    CMessage::ClearEventLog();
    EXPECT_EQ(QNValidateBuildNumber(c.client, c.build), c.rc) << c.client << " " << c.build;
    std::string logged;
    for (CMessage* m : CMessage::m_EventLog)
      if (m != nullptr) logged = m->GetMessageText();
    EXPECT_EQ(logged.rfind(c.start, 0), 0u) << c.client << " " << c.build << ": " << logged;
  }
  CMessage::ClearEventLog();
}

TEST_P(CreatedBuildsTest, ASecondInitialisationKeepsTheMinimumAndRaisesTheInitialBuild) {
  ASSERT_NO_FATAL_FAILURE(Create());
  LONG id = 1, generation = 0, build = 1210;
  ASSERT_EQ(CQNObject::ServerCall("qn_Quillon_SetInitInfo", nullptr, 3, pm::repocore::kParamInteger,
                                  static_cast<void*>(&id), 2, pm::repocore::kParamInteger,
                                  static_cast<void*>(&generation), 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&build), 4),
            0);
  EXPECT_EQ(Rows("SELECT MinLayerBuild, InitLayerBuild, MinApplicationBuild, InitApplicationBuild "
                 "FROM qnValidBuild WHERE ApplicationCode = 1"),
            std::vector<std::string>{"4415|4415|1207|1210"});
  EXPECT_EQ(QNValidateBuildNumber(1, 1210), 0);
  CMessage::ClearEventLog();
}

INSTANTIATE_TEST_SUITE_P(Backends, CreatedBuildsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
