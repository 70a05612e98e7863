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

// Each version saved through the dialog is a row of its own on the server
// whose one "Description" is the automatic text; the model it was taken
// from keeps its own description, or none.
TEST_P(SnapshotTest, EveryUnitVersionIsStoredWithTheAutomaticDescription) {
  // The repository's own "Description" property (id 2 of client 0), on the
  // server and in the catalogue the layer reads.
  ASSERT_TRUE(
      Sql("INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, "
          "IsObject, IsList, ValueObjectClassId) VALUES (2, 0, 'Description', 1, 0, 0, 0, 0)"));
  const HRTM properties = repo->Properties();
  const HRTMROW row = rtm_row_add(properties);
  rtm_row_set(properties, row, 0, RtmValue::Number(2));
  rtm_row_set(properties, row, 1, RtmValue::Number(0));
  rtm_row_set(properties, row, 2, RtmValue::Text("Description"));
  rtm_row_set(properties, row, 3, RtmValue::Number(1));
  for (int c : {4, 5, 6, 7}) rtm_row_set(properties, row, c, RtmValue::Number(0));
  repo->BuildLookups();
  const DWORD model = SaveModel("Orders");
  save_test::ClientUnit* unit = Retrieve("Orders", model);
  auto* object = static_cast<save_test::ClientObject*>(unit);
  // The first version of a model without a description, the second of one
  // with its own.
  struct Case {
    const char* version;
    const char* own;
  };
  for (const Case& c : {Case{"Orders v2", nullptr}, Case{"Orders v3", "Order handling"}}) {
    if (c.own != nullptr) object->SetPhysicalProp(2, c.own, -1, 1);
    CQNPunitSnapshotDlg dialog(nullptr, unit);
    const INT_PTR rc = RunDialog<CSnapshotDlg>(dialog, [&](CSnapshotDlg& d) {
      EXPECT_EQ(Text(d, CSnapshotDlg::kPrompt), "Save snapshot of Orders for later merge as...");
      Type(d, CSnapshotDlg::kName, c.version);
      Click(d, IDOK);
    });
    repo->EndBulkCopy();
    EXPECT_EQ(rc, IDOK) << c.version << ": " << LastLogged();
    const char* kept = object->GetPhysicalProp("Description", 0);
    EXPECT_EQ(kept != nullptr ? std::string(kept) : "(none)", c.own != nullptr ? c.own : "(none)")
        << "the model's own description after " << c.version;
    EXPECT_EQ(object->GetName(), std::string("Orders"));
  }
  EXPECT_EQ(CSnapshotDlg::Description(), "<automatic snapshot>");
  EXPECT_EQ(Rows("SELECT o.ObjectName, p.StringValue FROM qnObject o LEFT JOIN qnObjectProperty p "
                 "ON p.ObjectId = o.ObjectId AND p.PropertyId = 2 "
                 "WHERE o.ObjectName LIKE 'Orders%' ORDER BY o.ObjectId"),
            (std::vector<std::string>{"Orders|-", "Orders v2|<automatic snapshot>",
                                      "Orders v3|<automatic snapshot>"}));
  EXPECT_EQ(
      Rows("SELECT ObjectName FROM qnLibrary WHERE ObjectName LIKE 'Orders%' ORDER BY ObjectId"),
      (std::vector<std::string>{"Orders", "Orders v2", "Orders v3"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SnapshotTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
