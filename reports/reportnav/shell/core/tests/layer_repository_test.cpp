// The browser's repository calls served by the repository layer's flat set.
#include <gtest/gtest.h>

#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/layer_repository.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

// Installing answers false while nothing is connected, yet the calls are in place afterwards and
// reach a repository by its handle. The core and the call set are process-wide, so the test resets
// the first at both ends and restores the second.
TEST(LayerRepositoryTest, TheBrowserReachesTheLayersRepositoryByItsHandle) {
  pm::repocore::ResetRepositoryCore();
  // A copy, since the installation replaces the set that Repository() refers to.
  const pm::reportnav::FlatRepositoryCalls before = pm::reportnav::Repository();
  EXPECT_FALSE(pm::reportnav::InstallLayerRepository()) << "not connected";
  const auto& calls = pm::reportnav::Repository();
  EXPECT_EQ(calls.login(0, nullptr, nullptr), 0) << "no session without a connection";

  auto repository = repocore_test::MakeRepository("Models");
  repository->UseClassTable(
      repocore_test::MakeClassTable({{1, "Quillon", 0, 1, 0, 0}, {2, "Library", 1, 1, 1, 0}}));
  const LONG_PTR session = static_cast<LONG_PTR>(repository->GetHandle());
  EXPECT_EQ(calls.objectName(session), "Models");
  // The kind of name is accepted as "class" and as "Class", and encoding and decoding are each
  // other's inverse: "Library" to 2 and back.
  EXPECT_EQ(calls.encode(session, "class", "Library"), 2);
  EXPECT_EQ(calls.decode(session, "Class", 2), "Library");
  EXPECT_EQ(calls.sessionId(session), 0) << "the repository is not open";
  const HRTM classes = calls.classList(session);
  ASSERT_NE(classes, 0u);
  EXPECT_EQ(rtm_get_nrows(classes), 2u);
  EXPECT_NE(classes, repository->ClassRTM()) << "a copy for the caller";
  rtm_delete(classes);
  EXPECT_EQ(calls.refreshSystemTable(session, "Property"), 1);
  // The repository goes before the core it is registered with is reset.
  repository.reset();
  pm::reportnav::SetFlatRepositoryCalls(before);
  pm::repocore::ResetRepositoryCore();
}

}  // namespace
