// QNUpdatePersistenceUnit saves through the plug-in repository on both
// backends: a first save writes the client unit and hands back no unit.
#include <gtest/gtest.h>

#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/tests/save_fixture.h"

namespace {

using namespace save_test;

class FlatSaveTest : public SaveTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    Start(GetParam());
  }
};

TEST_P(FlatSaveTest, AClientUnitIsSavedThroughThePluginRepository) {
  CQNFactoryContext made(kUnitClass, "Model", 0);
  auto* client =
      static_cast<ClientUnit*>(factory.CreatePersistenceUnit(kUnitClass, &made, library));
  client->model = Model(3);
  client->originIds = true;
  CQNPersistenceUnit* out = nullptr;
  ASSERT_EQ(QNUpdatePersistenceUnit(repo->GetHandle(), nullptr, client, 0, 0, nullptr, &out), 0)
      << LastLogged();
  EXPECT_NE(client->GetId(), 0u);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " +
                std::to_string(client->GetId())),
            "1");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), "6");
}

INSTANTIATE_TEST_SUITE_P(Backends, FlatSaveTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
