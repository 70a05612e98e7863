// The version manager over the shipped catalogue as it stands: its tree is
// built from "Repository Map For Punit Diff", so each version's archive flag
// and description come from the server's rows. An earlier version without
// a record of its own counts as not marked; a marked version and the model
// show their descriptions, and the purge question follows the flag.
#include "repository/repodialogs/tests/saving_fixture.h"
#include "repository/repodialogs/version_manager.h"

namespace saving_test {
namespace {

constexpr DWORD kOrders = 8005, kV1 = 8101, kV2 = 8102, kMarked = 8103;

class VersionManagerQueryTest : public SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    CQNSelectDiffDlg::UnitClass().clear();
    ASSERT_EQ(app_->QNInitInstance(), 1);
    ASSERT_TRUE(AddRow(kOrders, 60, "Orders", modelbrowser_test::kLibrary));
    // v1 has no record of its own; v2 is recorded as not marked; the
    // marked one is recorded as marked.
    for (const auto& [id, name] : {std::pair{kV1, "Orders v1"}, std::pair{kV2, "Orders v2"},
                                   std::pair{kMarked, "MS1: Orders"}})
      ASSERT_TRUE(
          Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, "
              "ContextId, Version, MasterId) VALUES (" +
              std::to_string(id) + ", 60, '" + name + "', " + std::to_string(kOrders) + ", " +
              std::to_string(kOrders) + ", 1, " + std::to_string(kOrders) + ")"));
    ASSERT_TRUE(Sql("INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" +
                    std::to_string(kV2) + ", 'Orders v2', 1), (" + std::to_string(kMarked) +
                    ", 'MS1: Orders', 0)"));
    // Descriptions as the tree's update writes them (sequence 0) and as
    // marking a version does (sequence 1).
    const std::string property =
        "(SELECT MIN(PropertyId) FROM qnProperty WHERE PropertyName = 'Description')";
    ASSERT_TRUE(
        Sql("INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, "
            "IsNumber, IsObject, IsList) SELECT 950, 0, 'Description', 1, 0, 0, 0 WHERE "
            "NOT EXISTS (SELECT 1 FROM qnProperty WHERE PropertyName = 'Description')"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
            "ValueSequenceCount, StringValue) SELECT " +
            std::to_string(kOrders) + ", " + property + ", 0, 0, 'The model'"));
    ASSERT_TRUE(
        Sql("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
            "ValueSequenceCount, StringValue) SELECT " +
            std::to_string(kMarked) + ", " + property + ", 1, 1, 'First cut'"));
  }
  static int Line(CQNSelectDiffDlg& d, const char* name) {
    for (int i = 0; i < d.Tree().GetLineCount(); ++i) {
      CStdObjectTreeNode* node = d.Tree().NodeAt(i);
      if (node != nullptr && node->m_strName == name) return i;
    }
    ADD_FAILURE() << name << " is not in the tree";
    return -1;
  }
  static void Pick(CQNSelectDiffDlg& d, const char* name) {
    QListWidget* list = ListWidget(d, CQNSelectDiffDlg::kTree);
    ASSERT_NE(list, nullptr);
    const int line = Line(d, name);
    ASSERT_GE(line, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(line)).center());
  }
};

TEST_P(VersionManagerQueryTest, ArchiveFlagsAndDescriptionsComeFromTheServersRows) {
  EXPECT_STREQ(CQNSelectDiffDlg::kQuery, "Repository Map For Punit Diff");
  struct Case {
    const char* line;
    DWORD id;
    LONG archive;
    const char* description;
    const char* question;  // the purge question's start; null: none asked
  };
  const Case cases[] = {
      {"Orders", kOrders, 0, "The model", nullptr},
      {"Orders v1", kV1, 1, "", "You have selected a version for purging."},
      {"Orders v2", kV2, 1, "", "You have selected a version for purging."},
      {"MS1: Orders", kMarked, 0, "First cut", "You have selected a Marked Version for purging."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.question != nullptr) box->Answer(IDNO);
    CQNSelectDiffDlg dialog(nullptr, nullptr, CQNSelectDiffDlg::kQuery);
    RunDialog<CQNSelectDiffDlg>(dialog, [&](CQNSelectDiffDlg& d) {
      d.Tree().OpenAll();
      Pick(d, c.line);
      EXPECT_EQ(Text(d, IDC_STD_DESCRIPTION), c.description);
      const HRTMROW row = d.RepositoryMap().Find(static_cast<LONG>(c.id));
      ASSERT_NE(row, 0u);
      EXPECT_EQ(d.RepositoryMap().IsArchive(row), c.archive);
      if (c.question != nullptr) Click(d, IDC_STD_DELETE);
    });
    const std::vector<std::string> boxes = Boxes();
    if (c.question == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].rfind(c.question, 0), 0u) << boxes[0];
    }
  }
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE MasterId = " +
                std::to_string(kOrders)),
            "4")
      << "No purges nothing";
}

INSTANTIATE_TEST_SUITE_P(Backends, VersionManagerQueryTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace saving_test
