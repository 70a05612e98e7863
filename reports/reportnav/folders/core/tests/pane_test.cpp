// The folder pane's commands on the rows.
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/pane_commands.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// Each test places nodes in Rows().selected, queues any message box answer and calls a pane
// command, then reads the outcome from the tree, the rows and the recorded box calls. SetUp
// supplies the repository's report list before Open, because the tree is built from it, and then
// shows the display folder's children so that they have rows. The tree starts with one repository
// report, Costs in the folder Other, and tests add further nodes themselves.
class PaneTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}});
    ASSERT_EQ(Open(), 1);
    Folders().display->ShowChildren(-1, false);
  }
};

TEST_F(PaneTest, ANewFolderNeedsOneFolderToGoUnderOrBehind) {
  struct Case {
    std::vector<CBrowseNode*> selected;
    const char* message;
  };
  CBrowseNode* general = Folders().general;
  CBrowseNode* repository = Folders().repository;
  ASSERT_NE(repository, nullptr);
  for (const Case& c : {Case{{}, "Select a folder to be the new folder's parent"},
                        Case{{general, repository}, "Only one folder may be selected"}}) {
    Rows().selected = c.selected;
    // The answer has to be queued first, because the box appears while the command runs.
    box_->Answer(IDOK);
    EXPECT_FALSE(NewFolderCommand());
    EXPECT_EQ(box_->Calls().back().text, c.message);
  }
  // The repository root lies under the display folder: a closed one gives
  // the display folder as parent, an open one itself, which is no folder.
  repository->SetFlags(kNodeOpen);
  Rows().selected = {repository};
  box_->Answer(IDOK);
  EXPECT_FALSE(NewFolderCommand());
  EXPECT_EQ(box_->Calls().back().text, "You cannot add a folder at the current location");
  // Counted beforehand to prove below that the new folder became General's sibling and not its
  // child.
  const size_t children = Folders().general->ChildCount();

  Rows().selected = {general};  // closed: the new folder goes behind it
  ASSERT_TRUE(NewFolderCommand());
  CBrowseNode* made = general->NextSibling();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "New Folder");
  EXPECT_TRUE(made->Flags() & kNodeRenamePending) << "renamed in place at once";
  EXPECT_EQ(general->ChildCount(), static_cast<int>(children));
  // The three refused attempts left no operation behind; the one recorded names General, the node
  // the folder was put behind.
  ASSERT_EQ(FolderScript()->Operations().size(), 1u);
  EXPECT_EQ(FolderScript()->Operations()[0]->Path2(), general->Path());
}

TEST_F(PaneTest, DeletingSelectsTheRowAboveAndStopsAtTheFirstRefusal) {
  auto* a = new CBrowseNode("A");
  auto* b = new CBrowseNode("B");
  a->AttachToParent(Folders().display, kAttachFirst);
  // Attached first after A was, B takes row 0 and pushes A to row 1.
  b->AttachToParent(Folders().display, kAttachFirst);
  ASSERT_EQ(Rows().FindRow(b), 0);
  Rows().selected = {b};
  DeleteCommand();
  EXPECT_EQ(Folders().display->FindChild("B"), nullptr);
  ASSERT_EQ(Rows().selected.size(), 1u);
  // No row lies above B, so the selection falls to the new row 0, which is A.
  EXPECT_EQ(Rows().selected[0], Rows().rows[0]) << "the first row's deletion selects row 0";

  // A report of the repository asks; a No stops the rest.
  CBrowseNode* general = Folders().general;
  general->Open();
  At("General/Other")->Open();
  CBrowseNode* costs = At("General/Other/Costs");
  auto* local = new CReportBrowseNode("Local", new CReportDef("x^Local", "Local", "select 1", ""));
  local->AttachToParent(At("General/Other"), kAttachSorted);
  ASSERT_LT(Rows().FindRow(costs), Rows().FindRow(local));
  // The selection lists Local first although Costs has the higher row. Local would be deleted
  // without a question, so its survival shows that deletion follows row order and ends at the No.
  Rows().selected = {local, costs};
  box_->Answer(IDNO);
  DeleteCommand();
  EXPECT_NE(At("General/Other/Costs"), nullptr);
  EXPECT_NE(At("General/Other/Local"), nullptr) << "stopped at the refusal";
}

TEST_F(PaneTest, DescriptionsAndEditProperties) {
  CBrowseNode* costs = At("General/Other/Costs");
  costs->GetReportDef()->SetDescription("What it costs");
  // Running the report gives Costs a result as its first child, which the checks below use.
  ASSERT_EQ(costs->Execute(), 1);
  std::string title, text;
  DescriptionOf(costs->FirstChild(), title, text);
  EXPECT_EQ(title, "Costs");
  EXPECT_EQ(text, "What it costs") << "a result shows its report's description";
  DescriptionOf(nullptr, title, text);
  EXPECT_EQ(title, "Report Description");
  // A report that cannot edit its query (flag 0x01 clear) shows the format
  // of the first selected node that has one.
  struct Sheet final : NoDisplayOptions {
    int tabs = 0;
    int displayOptions(report::CReport*, int) override {
      ++tabs;
      return 2;
    }
  };
  struct Editor final : NoQueryEditor {
    int editQuery(CBrowseNode*) override { return 1; }
  };
  // The hosts are registered by address and not unregistered here, so they must outlive the test
  // body. The count is set to zero in case the test runs again in the same process.
  static Sheet sheet;
  static Editor editor;
  sheet.tabs = 0;
  SetDisplayOptionsHost(&sheet);
  SetQueryEditHost(&editor);
  const int& tabs = sheet.tabs;
  Rows().selected = {costs, costs->FirstChild()};
  EXPECT_FALSE(costs->CanEditReport());
  EditPropertiesCommand();
  EXPECT_EQ(tabs, 1);
}

TEST_F(PaneTest, UnderFlag80NoSelectionWithAReportNodeOffersDelete) {
  // SetUp has already opened the browser without flags, so it is reset and opened again, and the
  // rows have to be shown anew.
  ResetBrowser();
  ASSERT_EQ(Open(KWBR_NO_REPORT_DELETE), 1);
  Folders().display->ShowChildren(-1, false);
  Folders().general->Open();
  At("General/Other")->Open();
  auto* empty = new CBrowseNode("Empty");
  empty->AttachToParent(Folders().general, kAttachSorted);
  Rows().selected = {empty};
  EXPECT_TRUE(DeleteOffered());
  // One report node among the selected is enough to withdraw Delete, even beside a folder that
  // could be deleted alone.
  Rows().selected = {empty, At("General/Other/Costs")};
  EXPECT_FALSE(DeleteOffered());
  Rows().selected = {At("General/Other/Costs")};
  EXPECT_FALSE(DeleteOffered());
  Rows().selected.clear();
  EXPECT_FALSE(DeleteOffered());
}

}  // namespace
}  // namespace folders_test
