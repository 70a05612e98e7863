// Reports for a result row: the class folders of Available Reports, and a
// row dropped on a report running it with the row's values.
#include "reports/reportnav/folders/core/available_reports.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

class AvailableTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    ASSERT_EQ(Open(), 1);
    // Reports taking a library, one taking a library and a diagram.
    for (const char* name : {"By Library", "Both"}) {
      auto* def = new CReportDef((std::string("Lib^") + name).c_str(), name,
                                 std::string(name) == "Both"
                                     ? "select 1 where a = %Library_Id and b = %Diagram_Id"
                                     : "select 1 where a = %Library_Id",
                                 "");
      CreateReportNodes(def);
    }
    auto* none = new CReportDef("x^Plain", "Plain", "select 1", "");
    CreateReportNodes(none);
  }
  // A result with two library columns "#2Lib A" and "#2Lib B" and a text column.
  report::CReportRow RowOf(const std::vector<std::string>& headings) {
    const HRTM t = rtm_create("Rows", 2, static_cast<int>(headings.size()));
    for (const std::string& h : headings) rtm_col_add(t, RTM_COL_STRING, h.c_str());
    const HRTMROW r = rtm_row_add(t);
    for (size_t c = 0; c < headings.size(); ++c)
      rtm_row_set(t, r, static_cast<int>(c), RtmValue::Text(("v" + std::to_string(c)).c_str()));
    auto* result = new report::CReport(nullptr, new report::CReportRowSet(t));
    report::OpenReports().push_back(result);
    report::CReportRow row;
    result->RowSet()->GetRowAt(0, row);
    return row;
  }
};

TEST_F(AvailableTest, TwoColumnsOfOneClassMakeTwoFoldersWithTheSameReports) {
  ASSERT_TRUE(Folders().general->FindChild("Both", kGroupReport) != nullptr);
  EXPECT_EQ(report::CReportRow().IsValid(), false);
  const report::CReportRow row = RowOf({"#2Lib A", "#2Lib B", "Text"});
  int placed = 0;
  CBrowseNode* root = BuildAvailableReports(row, placed);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Available Reports");
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(Children(root->FirstChild()), (std::vector<std::string>{"Both", "By Library"}));
  EXPECT_EQ(Children(root->FirstChild()->NextSibling()),
            (std::vector<std::string>{"Both", "By Library"}));
  EXPECT_EQ(placed, 4);
  root->Release();

  // A report whose two parameters name the class is placed once per folder;
  // a view goes only under its report's copy in the same folder.
  auto* twice = new CReportDef("Lib^Twice", "Twice",
                               "select 1 where a = %Library_Id or b = %Library_Id_2", "");
  CreateReportNodes(twice);
  CBrowseNode* byLibrary = Folders().general->FindChild("By Library", kGroupReport);
  HRTM viewTable = rtm_create("V", 1, 1);
  rtm_col_add(viewTable, RTM_COL_STRING, "Name");
  rtm_row_set(viewTable, rtm_row_add(viewTable), 0, RtmValue::Text("Wide"));
  auto* view = new CViewDef(byLibrary->GetReportDef(), viewTable);
  CreateViewNodes(view);
  ASSERT_NE(byLibrary->FindChild("Wide"), nullptr);
  root = BuildAvailableReports(row, placed);
  ASSERT_NE(root, nullptr);
  for (CBrowseNode* folder = root->FirstChild(); folder != nullptr;
       folder = folder->NextSibling()) {
    EXPECT_EQ(Children(folder), (std::vector<std::string>{"Both", "By Library", "Twice"}));
    EXPECT_EQ(Children(folder->FindChild("By Library")), (std::vector<std::string>{"Wide"}));
    EXPECT_TRUE(Children(folder->FindChild("Both")).empty());
  }
  root->Release();

  // No column of a class: nothing is built; no report for the class: 6071.
  int none = 0;
  EXPECT_EQ(BuildAvailableReports(RowOf({"Text"}), none), nullptr);
  box_->Answer(IDOK);
  FindReportsForRow(RowOf({"#38Area"}));
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_EQ(box_->Calls().back().text, "There are no reports available for this row");
}

TEST_F(AvailableTest, ADroppedRowRunsTheReportWithTheMatchingValue) {
  auto* node = static_cast<CReportBrowseNode*>(Folders().general->FindChild("Both", kGroupReport));
  ASSERT_NE(node, nullptr);
  const report::CReportRow row = RowOf({"Text", "#5Diagram"});
  DragItem item;
  item.kind = kDragResultRow;
  item.row = &row;
  DropOffer offer;
  EXPECT_EQ(node->OnDragDrop(offer, item), 1);
  EXPECT_EQ(offer.zones, (std::vector<std::string>{"DropRowsOnReport"}));
  EXPECT_EQ(DropOnZone("DropRowsOnReport", node, {item}, false), 4);
  ASSERT_FALSE(frame_.runParameters.empty());
  EXPECT_EQ(frame_.runParameters.back(), (std::vector<std::string>{"%Diagram_Id=v1"}));
}

}  // namespace
}  // namespace folders_test
