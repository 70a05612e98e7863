// The model browser's Open when the layer gives no unit back: the update
// lock Open took and the user's shared lock are gone from the repository;
// and a release the repository refuses is reported as failed.
#include "repository/repodialogs/tests/modelbrowser_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace modelbrowser_test {
namespace {

class FailedLoadTest : public BrowserTest {
 protected:
  // The session as an open makes it: held by the connection's own login
  // (the server's user on PostgreSQL, the system login on SQLite).
  void OwnLogin() {
    const std::string login =
        One(GetParam() == Backend::kSQLite ? "SELECT Login FROM temp.qnConnLogin"
                                           : "SELECT CAST(current_user AS VARCHAR(128))");
    ASSERT_NE(login, "none");
    ASSERT_TRUE(Sql("UPDATE qnSession SET Login = '" + login +
                    "' WHERE SessionId = " + std::to_string(session)));
  }
};

TEST_P(FailedLoadTest, AModelThatDoesNotLoadLeavesNoLockOfThisSession) {
  OwnLogin();
  const DWORD model = 8100;
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "Locked" : "Unlocked");
    ASSERT_TRUE(AddRow(model, 60, "Gone", kLibrary));
    CQNModelDialog dialog;
    Run(dialog, [&](CQNModelDialog& d) {
      QTest::mouseClick(
          d.GetDlgItem(locked ? CQNModelDialog::kLocked : CQNModelDialog::kUnlocked)->GetWidget(),
          Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      ASSERT_NE(d.GetSelectedModelInfo(), nullptr);
      EXPECT_EQ(d.GetSelectedModelInfo()->objectId, model);
      // Another user deletes the model while it is listed: the layer then
      // loads nothing.
      ASSERT_TRUE(Sql("DELETE FROM qnObject WHERE ObjectId = " + std::to_string(model)));
      Click(d, IDOK);
    });
    EXPECT_EQ(dialog.GetPersistenceUnit(), nullptr);
    EXPECT_EQ(dialog.LockChoice(), locked ? 3 : 0);
    EXPECT_EQ(Locks(model), std::vector<std::string>{});
    EXPECT_EQ(Locks(userId_), std::vector<std::string>{});
  }
}

TEST_P(FailedLoadTest, AReleaseThatLeavesTheLockInPlaceReportsFailure) {
  const DWORD model = 8100;
  ASSERT_TRUE(AddRow(model, 60, "Alpha", kLibrary));
  // Another login's session: this one may not end its lock.
  ASSERT_TRUE(ForeignLock(model, "U"));
  EXPECT_EQ(QNLockGroupUnlock(900), 0);
  EXPECT_EQ(Locks(model), std::vector<std::string>{"900|U|C"});
  // A lock of this session while the session row names another login
  // stays too, and its release says so.
  DWORD own = 0;
  ASSERT_EQ(QNObjectLock(userId_, &own, kLockS, kIsolationC), 1);
  EXPECT_EQ(QNLockGroupUnlock(own), 0);
  EXPECT_EQ(Locks(userId_), std::vector<std::string>{Mine("S")});
  // Under the session's own login the release goes through; releasing
  // again finds nothing left and succeeds.
  OwnLogin();
  EXPECT_EQ(QNLockGroupUnlock(own), 1);
  EXPECT_EQ(Locks(userId_), std::vector<std::string>{});
  EXPECT_EQ(QNLockGroupUnlock(own), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, FailedLoadTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
