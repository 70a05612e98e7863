// The library manager as the main program runs it: the repository reads
// its tree through a query connection of its own while the library is
// made on the main connection.
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/tests/libraries_fixture.h"

namespace libraries_test {
namespace {

constexpr int kName = 30001, kCreate = 30002;

class QueryConnectionLibraryTest : public LibrariesTest {
 protected:
  void SetUp() override {
    LibrariesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    repo_->SetNoQueryConnection(false);
    ASSERT_EQ(repo_->ConnectForQuery(), 0);
    ASSERT_EQ(app_->SetCurrentRepository(repo_->GetHandle(), 0), 0);
    ASSERT_NE(Session(), 0u);
    ASSERT_EQ(app_->QNInitInstance(), 1);
    ASSERT_NE(repo_->GetQueryServer(), nullptr);
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    if (!box->Errors().empty()) ADD_FAILURE() << box->Errors().front();
    LibrariesTest::TearDown();
    CMessage::ClearEventLog();
  }
  INT_PTR Run(CQNLibraryMgrDlg& dialog, const std::function<void(CQNLibraryMgrDlg&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      (void)QTest::qWaitForWindowActive(&q);
      drive(dialog);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  static std::vector<std::string> Lines(CQNLibraryMgrDlg& d) {
    d.m_tree.OpenAll();
    std::vector<std::string> names;
    for (int line = 0; line < d.m_tree.GetLineCount() && line < 64; ++line)
      if (d.m_tree.GetNode(line) != nullptr) names.push_back(d.m_tree.GetNode(line)->m_strName);
    return names;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

TEST_P(QueryConnectionLibraryTest, ANewLibraryGetsItsLineAtOnce) {
  AddObject(100, libraryClass_, "Sales", 0);
  // Each library made in a dialog of its own: after a create the new
  // library is selected, and a library is made from the root line.
  for (const char* name : {"Orders", "Archive"}) {
    SCOPED_TRACE(name);
    CQNLibraryMgrDlg dialog(nullptr);
    Run(dialog, [&](CQNLibraryMgrDlg& d) {
      const std::vector<std::string> before = Lines(d);
      ASSERT_EQ(std::count(before.begin(), before.end(), name), 0);
      d.SetDlgItemText(kName, "");
      Type(d, kName, name);
      ASSERT_TRUE(Enabled(d, kCreate));
      Click(d, kCreate);
      const std::vector<std::string> after = Lines(d);
      EXPECT_EQ(std::count(after.begin(), after.end(), name), 1) << "the new library has its line";
      EXPECT_EQ(after.size(), before.size() + 1);
    });
  }
  EXPECT_EQ(Rows("SELECT ObjectName FROM qnObject WHERE ClassId = " +
                 std::to_string(libraryClass_) + " AND EndVersion IS NULL ORDER BY ObjectName"),
            (std::vector<std::string>{"Archive", "Orders", "Sales"}));
}

// A library that holds models before the new one: its branch does not count as a place
// for the new line, which follows the whole branch at the library's level,
// whether the user opened the branch or not; the lines are those a dialog
// opened afterwards shows.
TEST_P(QueryConnectionLibraryTest, ANewLibraryAfterALibraryWithModelsGetsItsLine) {
  AddObject(100, libraryClass_, "Lib", 0);
  AddObject(101, modelClass_, "Held", 100);
  AddObject(102, modelClass_, "Kept", 100);
  const struct {
    const char* name;
    bool openFirst;
    const char* lineBefore;
  } cases[] = {{"Orders", false, "Kept"}, {"Plans", true, "Orders"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown;
    CQNLibraryMgrDlg dialog(nullptr);
    Run(dialog, [&](CQNLibraryMgrDlg& d) {
      if (c.openFirst) d.m_tree.OpenAll();
      d.SetDlgItemText(kName, "");
      Type(d, kName, c.name);
      ASSERT_TRUE(Enabled(d, kCreate));
      Click(d, kCreate);
      CKWTreeNode* selected = d.m_tree.GetNode(d.m_tree.GetSelectedLine());
      ASSERT_NE(selected, nullptr);
      EXPECT_EQ(selected->m_strName, c.name) << "the new library is shown and selected";
      EXPECT_EQ(selected->m_nLevel, 1);
      shown = Lines(d);
    });
    const auto at = std::find(shown.begin(), shown.end(), c.name);
    ASSERT_NE(at, shown.end()) << "the new library has its line";
    EXPECT_EQ(*std::prev(at), c.lineBefore) << "after the whole branch of the library before it";
    CQNLibraryMgrDlg reopened(nullptr);
    Run(reopened, [&](CQNLibraryMgrDlg& d) { EXPECT_EQ(Lines(d), shown); });
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryConnectionLibraryTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
