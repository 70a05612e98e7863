// The merge question on a real repository: unit 0, a unit outside a
// library, the dialog's texts and snapshot list for a preset snapshot, a
// snapshot of another unit, a path without a backslash, and the answers
// Yes (with "<None>" chosen), No and Cancel with the contexts they fill.
#include "repository/repodialogs/merge_dialog.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace saving_test {
namespace {

class MergeTest : public SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    ASSERT_TRUE(AddRow(kUnit, 60, "Orders", modelbrowser_test::kLibrary));
    ASSERT_TRUE(AddRow(8006, 60, "Snap A", kUnit));
    ASSERT_TRUE(AddRow(8007, 60, "Snap B", kUnit));
    ASSERT_TRUE(AddRow(8010, 60, "Other", modelbrowser_test::kLibrary));
    ASSERT_TRUE(AddRow(8011, 60, "Snap of other", 8010));
    ASSERT_TRUE(AddRow(8012, 60, "Inner unit", kUnit));
    snapshot_ = QNNewSimpleFactoryContext();
  }
  void TearDown() override {
    if (snapshot_ != nullptr) QNDeleteFactoryContext(snapshot_);
    SavingTest::TearDown();
  }
  struct Seen {
    std::string file, model, question, chosen;
    int lines = 0;
  };
  // Runs the question; `answer` is the button clicked, after `choose`
  // (a line of the snapshot list, -1 for none).
  TVRRC Ask(const char* path, DWORD unit, DWORD snapshot, int answer, int choose, Seen* seen) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      auto* d = dynamic_cast<CMergeDlg*>(CWnd::FromWidget(&q));
      ASSERT_NE(d, nullptr);
      auto* combo = dynamic_cast<CComboBox*>(d->GetDlgItem(CMergeDlg::kSnapshots));
      if (seen != nullptr) {
        seen->file = Text(*d, CMergeDlg::kFileText);
        seen->model = Text(*d, CMergeDlg::kModelText);
        seen->question = Text(*d, CMergeDlg::kQuestion);
        std::string t;
        combo->GetLBText(combo->GetCurSel(), t);
        seen->chosen = t;
        seen->lines = combo->GetCount();
      }
      if (choose >= 0) combo->Choose(choose);
      Click(*d, answer);
    });
    return app_->GetQNPunitMergeInfo(nullptr, path, unit, snapshot, model_, snapshot_, library_);
  }
  static constexpr DWORD kUnit = 8005;
  CQNFactoryContext* snapshot_ = nullptr;
};

TEST_P(MergeTest, AnswersTextsAndContexts) {
  EXPECT_EQ(app_->GetQNPunitMergeInfo(nullptr, "c:\\m.tv1", 0, 0, model_, snapshot_, library_), 1);
  EXPECT_EQ(app_->GetQNPunitMergeInfo(nullptr, "c:\\m.tv1", 8012, 0, model_, snapshot_, library_),
            36)
      << "a unit whose container is no library";

  Seen seen;
  EXPECT_EQ(Ask("c:\\models\\orders.tv1", kUnit, 8007, IDNO, -1, &seen), 36);
  EXPECT_EQ(seen.file, "ORDERS.TV1 Created from Quillon Process Model");
  EXPECT_EQ(seen.model, "Lib..Orders");
  EXPECT_EQ(seen.chosen, "Snap B");
  EXPECT_EQ(seen.lines, 4) << "<None> and every child row of the unit's class";
  EXPECT_EQ(seen.question,
            "Using Snapshot:\nSnap B\nApply Changes to Quillon Process Model:\nLib..Orders?\n");

  // A snapshot of another unit gives no snapshot name; a path without a
  // backslash is shown whole.
  EXPECT_EQ(Ask("orders.tv1", kUnit, 8011, IDCANCEL, -1, &seen), 1);
  EXPECT_EQ(seen.file, "ORDERS.TV1 Created from Quillon Process Model");
  EXPECT_EQ(seen.chosen, "<None>");
  EXPECT_EQ(seen.question,
            "Apply Changes to \nLib..Orders?\nNo snapshot of the Process Model was taken when it "
            "was saved in file ORDERS.TV1, so changes made by other users since you saved it may "
            "be wiped out.\n");

  // Yes after "<None>" was chosen: unit and library filled, the snapshot not.
  EXPECT_EQ(Ask("c:\\orders.tv1", kUnit, 8007, IDYES, 0, nullptr), 0);
  EXPECT_EQ(QNFactoryContextGetObjectId(model_), kUnit);
  EXPECT_EQ(QNFactoryContextGetObjectId(library_), modelbrowser_test::kLibrary);
  EXPECT_EQ(QNFactoryContextGetObjectId(snapshot_), 0u);
  // Yes with a snapshot fills its context.
  EXPECT_EQ(Ask("c:\\orders.tv1", kUnit, 0, IDYES, 1, nullptr), 0);
  EXPECT_EQ(QNFactoryContextGetObjectId(snapshot_), 8006u);
}

INSTANTIATE_TEST_SUITE_P(Backends, MergeTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
