// A changed model saved through the bridge with the review on, on SQLite
// and PostgreSQL: the change manager's frame opens over the layer's script,
// a change toggled there shows "X", Continue writes the rest and the stored
// model lacks the toggled change; Cancel writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/testing/child_process.h"
#include "repository/repobridge/tests/backend_fixture.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/plugin_repository.h"

namespace bridge_review_test {
namespace {

using bridge_backend_test::BridgeBackendTest;
using namespace bridge_test;
using bridge_backend_test::kXVModelType;
using pm::dbtest::Backend;

// Saves a changed model with the review forced on and answers the review from a driver lambda. The
// driver runs inside ReviewedSave, so what it records in captured locals is checked only after
// that call returns. Each test makes a first save, then installs the update callback and the
// driver, and then saves again. The outcome is read from the database: equal snapshots show that a
// cancelled save wrote nothing, and row counts for distinctive values show which changes were
// written. For a conflict, a forked child saves first, which leaves the parent with an outdated
// base.
class ReviewSaveTest : public BridgeBackendTest {
 protected:
  // The callback sits on the class factory singleton and the drivers capture locals of a test by
  // reference. Left installed, they would reach into the next test, with references to variables
  // that are gone.
  void TearDown() override {
    pm::repochanges::SetReviewDriverForTests(nullptr);
    CGVClassFactory::GetInstance()->SetUpdateCallback(nullptr);
    BridgeBackendTest::TearDown();
  }
  GVObject* Made(std::int16_t type, GVObject* owner = nullptr) {
    GVObject* o = Make(type, owner);
    BYTE bytes[PtUCId::kByteSize] = {};
    const int n = ++made_;
    // Gives every object of a test its own repeatable id. The first object has n = 1 and gets
    // bytes 0x55 to 0x64, the second 0x5A to 0x69, and byte 16 holds the counter itself.
    for (int b = 0; b < 16; ++b) bytes[b] = static_cast<BYTE>(0x50 + b + n * 5);
    bytes[16] = static_cast<BYTE>(n);
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    o->SetProperty(kQuillonId, id, 2);
    return o;
  }
  // A save of the changed model against the stored one, reviewed.
  TVRRC ReviewedSave(DWORD id, GVObject* root, CQNPersistenceUnit* checkedOut = nullptr) {
    // Without checkedOut the base is the version stored right now, so nothing can have changed in
    // between. Passing a unit read earlier makes the save start from an older version, which is
    // how the conflict tests get their conflict.
    CQNPersistenceUnit* base = checkedOut != nullptr ? checkedOut : Stored(id, "Order model");
    dropLater_.push_back(base->GetObjectA());
    CQNPersistenceUnit* client = UnitOf(root);
    dropLater_.push_back(client->GetObjectA());
    CQNPersistenceUnit* result = nullptr;
    QNOScriptConfiguration options;
    options.m_nReviewDisplayMode = QNOScriptConfiguration::kAlwaysShow;
    const TVRRC rc = repo_->Update(base, client, 1, 0, nullptr, result, 0, &options);
    // Runs after a cancelled or failed Update as well; rc was taken before, so the caller still
    // sees the result of Update.
    repo_->EndBulkCopy();
    return rc;
  }
  int made_ = 0;
};

TEST_P(ReviewSaveTest, AChangeToggledInTheReviewIsNotWrittenAndCancelWritesNothing) {
  GVObject* root = Made(kXVModelType);
  SetText(root, kName, "Order model");
  GVObject* box = Made(kContainerType, root);
  SetText(box, kName, "Box");
  GVObject* first = Made(kItemType, box);
  SetText(first, kName, "First");
  SetLong(first, kCount, 1);
  GVObject* second = Made(kItemType, box);
  SetText(second, kName, "Second");
  SetLong(second, kCount, 2);
  const DWORD id = FirstSave(root);
  ASSERT_NE(id, 0u);
  CGVClassFactory::GetInstance()->SetUpdateCallback(&QNCllbckUpdateCallback);

  // Cancel: the server stays as it was.
  SetLong(first, kCount, 4242);
  // Taken after the change to the client's object but before the save, so a difference later can
  // come only from the save.
  const std::vector<std::string> stored = Snapshot();
  int shown = 0;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++shown;
    pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdCancel);
  });
  ReviewedSave(id, root);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Snapshot(), stored) << "Cancel wrote something";

  // Two changes; the one to 4242 toggled off, Continue.
  SetLong(second, kCount, 5151);
  // The cancelled save left 4242 in the client's object, so this second save carries both changes,
  // 4242 on First and 5151 on Second.
  std::vector<std::string> rows;
  std::string toggled;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i)
      rows.push_back(pm::repochanges::ReviewRowText(frame, i));
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i) {
      // The spaces around the name match it as a separate word in the row's text.
      if (pm::repochanges::ReviewRowText(frame, i).find(" First ") == std::string::npos) continue;
      pm::repochanges::ReviewSelectRow(frame, i);
      EXPECT_TRUE(pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdToggle)) << "toggle";
      // Read again after the toggle, because the mark appears in the row's first column: the text
      // then starts with "X" and a tab.
      toggled = pm::repochanges::ReviewRowText(frame, i);
      pm::repochanges::ReviewGrab(frame, "/tmp/repochanges_bridge_review.png");
    }
    EXPECT_TRUE(pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdApply)) << "Continue";
  });
  EXPECT_EQ(ReviewedSave(id, root), 0) << LastLogged();
  EXPECT_EQ(toggled.substr(0, 2), "X\t") << ::testing::PrintToString(rows);
  // 5151 and 4242 differ from the counts 1 and 2 of the first save, so finding a value proves that
  // this save wrote it. The cast is there because COUNT yields a bigint on PostgreSQL.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 5151"),
            "1");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 4242"),
            "0")
      << "the toggled change was written";
}

// Three versions of one count meet here: the client checked out 1, the peer stores 777, and the
// client then tries to save 4242 on top of its outdated base.
TEST_P(ReviewSaveTest, APeersEarlierChangeShowsTheConflictFrameAndCancelLeavesThePeersModel) {
  GVObject* root = Made(kXVModelType);
  SetText(root, kName, "Order model");
  GVObject* box = Made(kContainerType, root);
  SetText(box, kName, "Box");
  GVObject* first = Made(kItemType, box);
  SetText(first, kName, "First");
  SetLong(first, kCount, 1);
  const DWORD id = FirstSave(root);
  ASSERT_NE(id, 0u);
  // The version this client checked out.
  CQNPersistenceUnit* checkedOut = Stored(id, "Order model");
  // The peer, another process, saves a change to the same object first.
  std::function<int()> peer = [&]() -> int {
    // A database connection must not be shared across a fork, so the child opens its own before it
    // touches the repository.
    ReopenInChild();
    if (repo_ == nullptr || !repo_->IsOpen()) return 90;
    // Changes only the child's copy of the object; in the parent, first still holds 1. The return
    // codes 90 and 91 tell a repository that did not open from a save that failed.
    SetLong(first, kCount, 777);
    CQNPersistenceUnit* base = Stored(id, "Order model");
    CQNPersistenceUnit* client = UnitOf(root);
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(base, client, 0, 0, nullptr, result, 0, nullptr);
    repo_->EndBulkCopy();
    return rc == 0 ? 0 : 91;
  };
  // ForkChild takes a plain function pointer, which a capturing lambda cannot become. The captures
  // therefore travel in the std::function behind the void pointer, and a lambda without captures
  // casts it back.
  const int pid = pm::test::ForkChild(
      [](void* body) { return (*static_cast<std::function<int()>*>(body))(); }, &peer);
  ASSERT_GT(pid, 0);
  // The parent goes on only when the child has ended with 0, so the peer's change is stored before
  // the snapshot and before the parent's own save.
  ASSERT_EQ(pm::test::WaitChild(pid), 0);
  ASSERT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 777"),
            "1");
  // This snapshot already contains 777. Comparing with it later shows both that Cancel wrote
  // nothing and that the peer's value survived.
  const std::vector<std::string> peers = Snapshot();
  // Installed after the fork, so the child's save does not run with this callback.
  CGVClassFactory::GetInstance()->SetUpdateCallback(&QNCllbckUpdateCallback);
  SetLong(first, kCount, 4242);
  std::string caption;
  // Starting at -1 keeps a driver that never ran from looking like an empty list.
  int rows = -1, shown = 0;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++shown;
    caption = pm::repochanges::ReviewCaption(frame);
    rows = pm::repochanges::ReviewRowCount(frame);
    pm::repochanges::ReviewGrab(frame, "/tmp/repochanges_bridge_conflict.png");
    pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdCancel);
  });
  ReviewedSave(id, root, checkedOut);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caption, "Quillon Change Control Manager - Conflict Resolution");
  EXPECT_EQ(rows, 1) << "the pair on one row";
  EXPECT_EQ(Snapshot(), peers) << "Cancel changed the peer's model";
}

// --- on an X server under a window manager ---------------------------------
// Run by hand: PM_TEST_QPA=xcb DISPLAY=:N repobridge_tests
// --gtest_filter='*ReviewOnTheDesktop*'. The pointer and keys go through the
// X server, as a user's would; the screen is grabbed to PNGs in /tmp.
using pm::repochanges::ReviewClickButton;
using pm::repochanges::ReviewGuard;
using pm::repochanges::ReviewSettle;

// Follows the same two saves as the toggle test above, but through real clicks and key presses, so
// it also covers the toolbar and the list's keyboard handling.
TEST_P(ReviewSaveTest, ReviewOnTheDesktopTogglesFromTheToolbarContinuesAndCancels) {
  if (!pm::repochanges::ReviewOnTheDesktop())
    GTEST_SKIP() << "needs PM_TEST_QPA=xcb and an X display";
  GVObject* root = Made(kXVModelType);
  SetText(root, kName, "Order model");
  GVObject* box = Made(kContainerType, root);
  SetText(box, kName, "Box");
  GVObject* first = Made(kItemType, box);
  SetText(first, kName, "First");
  SetLong(first, kCount, 1);
  GVObject* second = Made(kItemType, box);
  SetText(second, kName, "Second");
  SetLong(second, kCount, 2);
  const DWORD id = FirstSave(root);
  ASSERT_NE(id, 0u);
  CGVClassFactory::GetInstance()->SetUpdateCallback(&QNCllbckUpdateCallback);

  // Cancel clicked on the toolbar: nothing is written.
  SetLong(first, kCount, 4242);
  const std::vector<std::string> stored = Snapshot();
  int shown = 0;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++shown;
    ReviewGuard(frame, 20000);
    // Windows on an X server are mapped and painted asynchronously, hence the wait before the
    // screen is grabbed and the button clicked.
    ReviewSettle(800);
    pm::repochanges::ReviewGrabScreen("/tmp/repochanges_x_cancel.png");
    EXPECT_TRUE(ReviewClickButton(frame, pm::repochanges::kCmdCancel)) << "Cancel";
  });
  ReviewedSave(id, root);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Snapshot(), stored) << "Cancel wrote something";

  // The row of the change to First reached by click and arrow keys, toggled
  // from the toolbar, then Continue.
  SetLong(second, kCount, 5151);
  std::string toggled;
  bool selected = false;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ReviewGuard(frame, 20000);
    ReviewSettle(800);
    int target = -1;
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i)
      if (pm::repochanges::ReviewRowText(frame, i).find(" First ") != std::string::npos) target = i;
    // A failed ASSERT leaves only this lambda. The checks after ReviewedSave still run, with
    // selected false and toggled empty.
    ASSERT_GE(target, 0);
    EXPECT_TRUE(pm::repochanges::ReviewClickRow(frame, 0));
    // The click puts the selection on row 0, so a target at row 2 takes two presses of Down.
    for (int i = 0; i < target; ++i) EXPECT_TRUE(pm::repochanges::ReviewPressKey("Down"));
    // Read before the toolbar is clicked, so it reports what the keys alone achieved.
    selected = pm::repochanges::ReviewRowSelected(frame, target);
    EXPECT_TRUE(ReviewClickButton(frame, pm::repochanges::kCmdToggle)) << "Toggle";
    toggled = pm::repochanges::ReviewRowText(frame, target);
    pm::repochanges::ReviewGrabScreen("/tmp/repochanges_x_toggled.png");
    EXPECT_TRUE(ReviewClickButton(frame, pm::repochanges::kCmdApply)) << "Continue";
  });
  EXPECT_EQ(ReviewedSave(id, root), 0) << LastLogged();
  EXPECT_TRUE(selected) << "the arrow keys reached the row";
  EXPECT_EQ(toggled.substr(0, 2), "X\t");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 5151"),
            "1");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 4242"),
            "0")
      << "the toggled change was written";
}

// Sets up the conflict as in the test above, with the peer storing 777 and the client holding 4242
// on the older base, but cancels with a click on the toolbar.
TEST_P(ReviewSaveTest, ReviewOnTheDesktopShowsAPeersConflictAndCancelLeavesItsModel) {
  if (!pm::repochanges::ReviewOnTheDesktop())
    GTEST_SKIP() << "needs PM_TEST_QPA=xcb and an X display";
  GVObject* root = Made(kXVModelType);
  SetText(root, kName, "Order model");
  GVObject* box = Made(kContainerType, root);
  SetText(box, kName, "Box");
  GVObject* first = Made(kItemType, box);
  SetText(first, kName, "First");
  SetLong(first, kCount, 1);
  const DWORD id = FirstSave(root);
  ASSERT_NE(id, 0u);
  CQNPersistenceUnit* checkedOut = Stored(id, "Order model");
  std::function<int()> peer = [&]() -> int {
    ReopenInChild();
    if (repo_ == nullptr || !repo_->IsOpen()) return 90;
    SetLong(first, kCount, 777);
    CQNPersistenceUnit* base = Stored(id, "Order model");
    CQNPersistenceUnit* client = UnitOf(root);
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(base, client, 0, 0, nullptr, result, 0, nullptr);
    repo_->EndBulkCopy();
    return rc == 0 ? 0 : 91;
  };
  const int pid = pm::test::ForkChild(
      [](void* body) { return (*static_cast<std::function<int()>*>(body))(); }, &peer);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(pm::test::WaitChild(pid), 0);
  // Includes the peer's saved change, so the final comparison fails if Cancel either writes 4242
  // or undoes 777.
  const std::vector<std::string> peers = Snapshot();
  CGVClassFactory::GetInstance()->SetUpdateCallback(&QNCllbckUpdateCallback);
  SetLong(first, kCount, 4242);
  std::string title;
  int rows = -1;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ReviewGuard(frame, 20000);
    ReviewSettle(800);
    title = pm::repochanges::ReviewCaption(frame);
    rows = pm::repochanges::ReviewRowCount(frame);
    pm::repochanges::ReviewGrabScreen("/tmp/repochanges_x_conflict.png");
    EXPECT_TRUE(ReviewClickButton(frame, pm::repochanges::kCmdCancel)) << "Cancel";
  });
  ReviewedSave(id, root, checkedOut);
  EXPECT_EQ(title, "Quillon Change Control Manager - Conflict Resolution");
  EXPECT_EQ(rows, 1) << "the pair on one row";
  EXPECT_EQ(Snapshot(), peers) << "Cancel changed the peer's model";
}

// Runs every test of the suite once per backend. The lambda supplies the suffix of the test name,
// which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Backends, ReviewSaveTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace bridge_review_test
