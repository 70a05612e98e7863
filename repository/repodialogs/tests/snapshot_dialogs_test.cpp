// The snapshot dialogs: the proposed name without and with existing
// bracketed snapshots, an empty name, the object dialog that stores
// nothing, and a version of a unit stored with the automatic description.
#include <regex>

#include "repository/repodialogs/snapshot_dialogs.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace saving_test {
namespace {

HRTM Names(const std::vector<const char*>& names) {
  const HRTM t = rtm_create("snapshots", 16, 1);
  const int c = rtm_col_add(t, 2, "ObjectName");
  for (const char* n : names) {
    const HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, c, RtmValue::Text(n));
  }
  return t;
}

// A dialog with the existing snapshots of a table.
class ListedSnapshotDlg : public CSnapshotDlg {
 public:
  explicit ListedSnapshotDlg(std::vector<const char*> names)
      : CSnapshotDlg(nullptr), names_(std::move(names)) {}
  HRTM GetExistingSnapshots() override { return names_.empty() ? 0 : Names(names_); }
  std::vector<const char*> names_;
};

class SnapshotTest : public SavingTest {};

TEST_P(SnapshotTest, ProposedNamesAndAnEmptyName) {
  const DWORD model = SaveModel("Orders");
  save_test::ClientUnit* unit = Retrieve("Orders", model);
  const DWORD handle = static_cast<save_test::ClientObject*>(unit)->GetHandle();
  struct Case {
    std::vector<const char*> names;
    const char* pattern;
  };
  const Case cases[] = {
      {{}, R"(\[owner on [^\]]+\])"},
      {{"plain", "also plain"}, R"(\[owner on [^\]]+\])"},
      {{"[x"}, R"(\[02: owner on [^\]]+\])"},
      {{"[03: a on b]", "[07: c on d]", "[x"}, R"(\[08: owner on [^\]]+\])"},
      {{"[1: a]"}, R"(\[02: owner on [^\]]+\])"},
  };
  for (const Case& c : cases) {
    ListedSnapshotDlg dialog(c.names);
    dialog.m_hRepository = repo->GetHandle();
    dialog.m_hObject = handle;
    std::string proposed, prompt;
    const INT_PTR rc = RunDialog<CSnapshotDlg>(dialog, [&](CSnapshotDlg& d) {
      proposed = Text(d, CSnapshotDlg::kName);
      prompt = Text(d, CSnapshotDlg::kPrompt);
      EXPECT_TRUE(Enabled(d, IDOK));
      Type(d, CSnapshotDlg::kName, "");
      EXPECT_FALSE(Enabled(d, IDOK)) << "an empty name";
      Type(d, CSnapshotDlg::kName, "v1");
      Click(d, IDOK);
    });
    EXPECT_TRUE(std::regex_match(proposed, std::regex(c.pattern))) << proposed;
    EXPECT_EQ(prompt, "Save snapshot of Orders for later merge as...");
    EXPECT_EQ(rc, IDCANCEL) << "the object dialog stores nothing";
    EXPECT_EQ(dialog.m_nVersionId, 0u);
  }
}

TEST_P(SnapshotTest, AUnitVersionIsStoredWithTheAutomaticDescription) {
  const DWORD model = SaveModel("Orders");
  save_test::ClientUnit* unit = Retrieve("Orders", model);
  CQNPunitSnapshotDlg dialog(nullptr, unit);
  const INT_PTR rc = RunDialog<CSnapshotDlg>(dialog, [&](CSnapshotDlg& d) {
    EXPECT_EQ(Text(d, CSnapshotDlg::kPrompt), "Save snapshot of Orders for later merge as...");
    Type(d, CSnapshotDlg::kName, "Orders v2");
    Click(d, IDOK);
  });
  repo->EndBulkCopy();
  EXPECT_EQ(rc, IDOK) << LastLogged();
  EXPECT_EQ(Rows("SELECT ObjectName FROM qnLibrary WHERE ObjectName LIKE 'Orders%' ORDER BY ObjectId"),
            (std::vector<std::string>{"Orders", "Orders v2"}));
  EXPECT_EQ(CSnapshotDlg::Description(), "<automatic snapshot>");
}

INSTANTIATE_TEST_SUITE_P(Backends, SnapshotTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
