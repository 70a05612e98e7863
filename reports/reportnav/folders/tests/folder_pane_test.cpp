// The folder pane in a test frame: its two rows, the stored root and sizes,
// the root commands and the description view; grabbed to PNGs.
#include <QAction>
#include <QListWidget>

#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/pane_commands.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/folders/folder_pane.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace folders_test {
namespace {

// These tests build the pane inside a small frame and check it through its views, the shared rows
// and the profile. SetUp opens the browser and shows the frame, but leaves the pane out: it takes
// its root, its sizes and its reports while it is being made, so each test prepares these and then
// calls MakePane. Commands go in through OnCmdMsg, as a menu or toolbar would send them. TearDown
// drops the pane first, then the broker, then the browser beneath them.
class FolderPaneTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}, {"Customers", "Monthly"}});
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(frame_.Attach(new QWidget));
    frame_.GetWidget()->resize(280, 400);
    frame_.GetWidget()->show();
  }
  void TearDown() override {
    pane_.reset();
    pm::reportnav::controls::DestroyBroker();
    FolderTest::TearDown();
  }
  void MakePane() {
    // The pane keeps using memory_ after this call, so a test can preset sizes there and read back
    // what the pane stores. That is also why memory_ has to outlive it.
    pane_ = std::make_unique<CFolderPane>(&memory_);
    ASSERT_TRUE(pane_->CreatePane(&frame_, RECT{0, 0, 280, 400}));
    controls_test::Pump();
  }
  int Height(CWnd* w) const { return w->GetWidget()->height(); }
  // This member hides the base fixture's frame_, which a test reaches as FolderTest::frame_.
  controls_test::RecordingParent frame_;
  FolderPaneMemory memory_;
  std::unique_ptr<CFolderPane> pane_;
};

TEST_F(FolderPaneTest, FirstStartGivesTheFolderViewThreeQuartersAndAllReports) {
  BrowserApp().WriteProfileString("folder tree root node", "");
  MakePane();
  const int folder = Height(pane_->FolderView());
  const int description = Height(pane_->DescriptionView());
  const int rows = pane_->Splitter().GetWidget()->height();
  // The tolerance is 6 pixels either way: in a splitter 360 high, three quarters are 270 and 264
  // to 276 pass.
  EXPECT_NEAR(folder, rows * 3 / 4, 6) << folder << " of " << rows;
  EXPECT_GT(description, 0);
  std::string title;
  pane_->FolderView()->Heading().GetTitle(title);
  EXPECT_EQ(title, "All reports");
  // A null root stands for the whole display folder, not for a failure.
  EXPECT_EQ(pane_->DisplayedRoot(), nullptr);
  // The list must hold one line for each entry of the shared rows, or line numbers and nodes would
  // no longer match.
  EXPECT_EQ(pane_->FolderView()->Tree().GetCount(), static_cast<int>(Rows().rows.size()));
  EXPECT_GT(Rows().rows.size(), 0u);
  EXPECT_TRUE(memory_.shown);
  EXPECT_FALSE(pane_->GetWidget()->isWindow()) << "the pane lives inside its frame";
  EXPECT_EQ(pane_->GetWidget()->parentWidget(), frame_.GetWidget());
  // The height is stored as soon as the pane is laid out, without waiting for it to close.
  EXPECT_EQ(memory_.folderHeight, folder);
  // The toolbar: six entries with one separator, at the pane's bottom.
  ASSERT_EQ(pane_->ToolBar().GetCount(), 6);
  EXPECT_EQ(pane_->ToolBar().GetItemID(0), NumberOf(ID_FOLDER_COLLAPSE));
  // The separator takes an index of its own, so index 5 is the fifth command and not the sixth.
  EXPECT_EQ(pane_->ToolBar().GetItemID(3), ID_SEPARATOR);
  EXPECT_EQ(pane_->ToolBar().GetItemID(5), NumberOf(queryframe::ID_DELETE));
  EXPECT_GE(pane_->ToolBar().GetWidget()->y(), folder + description);
  ASSERT_NE(pane_->ToolBar().ButtonAction(0), nullptr);
  EXPECT_FALSE(pane_->ToolBar().ButtonAction(0)->icon().isNull()) << "bitmap 6019";
  EXPECT_EQ(pane_->ToolBar().ButtonAction(5)->toolTip().toStdString(),
            "Delete folder or folder item");
  controls_test::SaveGrab(pane_->GetWidget(), "folder_pane_all_reports");
}

TEST_F(FolderPaneTest, StoredRootShowsThatFolderAndTheParentOfATopFolderShowsAll) {
  CBrowseNode* general = Folders().general;
  // The path is built before it is read, so that the profile gets the text by which MakePane finds
  // this node again.
  general->BuildPath();
  BrowserApp().WriteProfileString("folder tree root node", general->Path().c_str());
  MakePane();
  EXPECT_EQ(pane_->DisplayedRoot(), general);
  std::string title;
  pane_->FolderView()->Heading().GetTitle(title);
  EXPECT_EQ(title, general->GetName());
  ASSERT_FALSE(Rows().rows.empty());
  // The root itself is the first row, with its contents below it.
  EXPECT_EQ(Rows().rows.front(), general);
  controls_test::SaveGrab(pane_->GetWidget(), "folder_pane_root");
  // Make parent folder the root: the parent is the display folder.
  ASSERT_TRUE(pane_->OnCmdMsg(NumberOf(ID_FOLDER_ROOT_PARENT), CN_COMMAND, nullptr));
  // General hangs directly under the display folder, and having that folder as root is reported as
  // null again.
  EXPECT_EQ(pane_->DisplayedRoot(), nullptr);
  pane_->FolderView()->Heading().GetTitle(title);
  EXPECT_EQ(title, "All reports");
  // The root goes back to the profile: none now.
  pane_->SaveRoot();
  // The default differs from the expected answer, so an entry that is absent cannot pass for one
  // that was written.
  EXPECT_EQ(BrowserApp().GetProfileString("folder tree root node", "x"), "");
}

TEST_F(FolderPaneTest, AStoredRootThatNamesNoNodeShowsAllReports) {
  BrowserApp().WriteProfileString("folder tree root node", "\\1No Such Folder");
  // MakePane also asserts that the pane is created, so a path without a node must not make the
  // creation fail.
  MakePane();
  EXPECT_EQ(pane_->DisplayedRoot(), nullptr);
  std::string title;
  pane_->FolderView()->Heading().GetTitle(title);
  EXPECT_EQ(title, "All reports");
}

TEST_F(FolderPaneTest, RememberedSizesAreUsedAndATallDescriptionResetsToTheMean) {
  BrowserApp().WriteProfileString("folder tree root node", "");
  // With 120 and 200 the description is the taller one and the mean is 160. The check below
  // compares the two rows with each other and not with 160.
  memory_.folderHeight = 120;
  memory_.descriptionHeight = 200;
  MakePane();
  const int folder = Height(pane_->FolderView());
  const int description = Height(pane_->DescriptionView());
  // The description came out taller: both rows went to their mean.
  EXPECT_LE(std::abs(folder - description), 8) << folder << " / " << description;
  controls_test::SaveGrab(pane_->GetWidget(), "folder_pane_mean");
}

TEST_F(FolderPaneTest, SelectingAReportShowsItsDescriptionAndTheCommandsFollowTheSelection) {
  BrowserApp().WriteProfileString("folder tree root node", "");
  MakePane();
  CBrowseNode* costs = At("General/Other/Costs");
  ASSERT_NE(costs, nullptr);
  // Costs lies inside a folder that may be closed, so it is brought into the rows before it is
  // selected.
  costs->EnsureShown();
  costs->Select(true);
  // The selection is made in code and not by a click, so the test calls the handler itself.
  pane_->FolderView()->OnSelChange();
  controls_test::Pump();
  std::string title, text, heading;
  // The expected texts come from DescriptionOf, so the test holds no wording of its own.
  DescriptionOf(costs, title, text);
  pane_->DescriptionView()->Heading().GetTitle(heading);
  EXPECT_EQ(heading, title);
  EXPECT_EQ(pane_->DescriptionView()->Text().GetText(), text);
  EXPECT_EQ(pane_->GetSelectedNode(), costs);
  // A report does not count as a folder: it cannot become the root.
  struct Probe : CCmdUI {
    // The start value -1 counts as true, so the first EXPECT_FALSE fails if the pane never calls
    // Enable.
    BOOL on = -1;
    void Enable(BOOL b) override { on = b; }
  } probe;
  pane_->OnCmdMsg(NumberOf(ID_FOLDER_ROOT_SELECTED), CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_FALSE(probe.on);
  pane_->OnCmdMsg(NumberOf(ID_FOLDER_COLLAPSE), CN_UPDATE_COMMAND_UI, &probe);
  // The probe still held FALSE from the check before, so TRUE proves that this update reached it.
  EXPECT_TRUE(probe.on);
  controls_test::SaveGrab(pane_->GetWidget(), "folder_pane_description");
  // Collapsing: nothing below the display folder stays populated.
  pane_->OnCmdMsg(NumberOf(ID_FOLDER_COLLAPSE), CN_COMMAND, nullptr);
  pane_->OnCmdMsg(NumberOf(ID_FOLDER_COLLAPSE), CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_FALSE(probe.on);
  // A folder selected becomes the root.
  CBrowseNode* general = Folders().general;
  general->Select(true);
  pane_->OnCmdMsg(NumberOf(ID_FOLDER_ROOT_SELECTED), CN_COMMAND, nullptr);
  EXPECT_EQ(pane_->DisplayedRoot(), general);
}

TEST_F(FolderPaneTest, ADescriptionHookTakesTheSelectionInsteadOfTheDescriptionView) {
  BrowserApp().WriteProfileString("folder tree root node", "");
  MakePane();
  CBrowseNode* costs = At("General/Other/Costs");
  CBrowseNode* monthly = At("General/Monthly/Customers");
  ASSERT_NE(costs, nullptr);
  ASSERT_NE(monthly, nullptr);
  costs->EnsureShown();
  costs->Select(true);
  pane_->FolderView()->OnSelChange();
  // This heading, left by Costs, is what must survive both later selections.
  std::string before;
  pane_->DescriptionView()->Heading().GetTitle(before);
  // The hook hears the node with an empty text; the window it gives gets it.
  std::vector<std::pair<CBrowseNode*, std::string>> heard;
  CEdit& text = pane_->DescriptionView()->Text();
  // The hook captures this by reference, so one hook can first answer with no window and later
  // with the edit field.
  HWND answer = nullptr;
  ::SetWindowText(text.m_hWnd, "kept");
  pane_->FolderView()->Tree().SetDescriptionHook([&](CBrowseNode* node, const char* t) {
    heard.emplace_back(node, t);
    return answer;
  });
  monthly->EnsureShown();
  monthly->Select(true);
  pane_->FolderView()->OnSelChange();  // no window: nothing changes
  std::string heading;
  pane_->DescriptionView()->Heading().GetTitle(heading);
  EXPECT_EQ(heading, before);
  EXPECT_EQ(text.GetText(), "kept");
  answer = text.m_hWnd;
  pane_->FolderView()->OnSelChange();
  // The hook was given an empty text, and that text replaces "kept" in the window it answered
  // with.
  EXPECT_EQ(text.GetText(), "");
  pane_->DescriptionView()->Heading().GetTitle(heading);
  EXPECT_EQ(heading, before);
  // One call for each OnSelChange since the hook was set; the selection of Costs came before it.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(monthly, std::string()));
}

}  // namespace
}  // namespace folders_test

namespace folders_test {
namespace {

TEST_F(FolderPaneTest, FindReportsForRowIsOfferedForARowThatRefersToAnObject) {
  BrowserApp().WriteProfileString("folder tree root node", "");
  // The report asks for %Library_Id, so it can only be offered for a row with a column that
  // supplies one.
  auto* def = new CReportDef("Lib^By Library", "By Library", "select 1 where a = %Library_Id", "");
  CreateReportNodes(def);
  MakePane();
  const HRTM t = rtm_create("Rows", 2, 2);
  rtm_col_add(t, RTM_COL_STRING, "#2Lib A");
  rtm_col_add(t, RTM_COL_STRING, "Text");
  const HRTMROW r = rtm_row_add(t);
  rtm_row_set(t, r, 0, RtmValue::Text("7"));
  rtm_row_set(t, r, 1, RtmValue::Text("x"));
  auto* result = new report::CReport(nullptr, new report::CReportRowSet(t));
  report::OpenReports().push_back(result);
  // The frame's current row is row 0 of the result once there is one; the
  // dialog counts the folders it is given.
  struct RowFrame final : RecordingFrame {
    using RecordingFrame::RecordingFrame;
    bool haveRow = false;
    report::CReport* result = nullptr;
    bool currentRow(report::CReportRow& row) override {
      // Without haveRow the answer is false and the row is left untouched.
      return haveRow && result->RowSet()->GetRowAt(0, row);
    }
  };
  struct Dialog final : NoAvailableReports {
    int shown = 0;
    void availableReportsDialog(report::CReport*, const report::CReportRow&,
                                CBrowseNode* root) override {
      // The value -1 marks a call without a root, while 0 is left for no call or a root without
      // folders.
      shown = root != nullptr ? root->ChildCount() : -1;
    }
  };
  RowFrame rows(FolderTest::frame_);
  Dialog dialog;
  rows.result = result;
  // The doubles are in place for this test only.
  struct Installed {
    FolderFrameHost* frame;
    AvailableReportsHost* dialog;
    // Each setter hands back the host it replaces, and those are kept here. Being declared after
    // both doubles, this object is destroyed before them, so the hosts are put back while the
    // doubles still exist, even when an ASSERT leaves the test early.
    ~Installed() {
      SetFolderFrameHost(frame);
      SetAvailableReportsHost(dialog);
    }
  } installed{SetFolderFrameHost(&rows), SetAvailableReportsHost(&dialog)};
  bool& haveRow = rows.haveRow;
  int& shown = dialog.shown;
  struct Probe : CCmdUI {
    BOOL on = -1;
    void Enable(BOOL b) override { on = b; }
  } probe;
  const DWORD flags = Browser().flags;
  // The flag is cleared first so that only the missing row can disable the command in the next
  // check.
  Browser().flags &= ~KWBR_NO_AVAILABLE_REPORTS;
  pane_->OnCmdMsg(NumberOf(queryframe::ID_AVAILABLE_REPORTS), CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_FALSE(probe.on) << "no current row";
  haveRow = true;
  pane_->OnCmdMsg(NumberOf(queryframe::ID_AVAILABLE_REPORTS), CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_TRUE(probe.on);
  pane_->OnCmdMsg(NumberOf(queryframe::ID_AVAILABLE_REPORTS), CN_COMMAND, nullptr);
  // Column "#2Lib A" gives the one folder; the plain "Text" column adds none.
  EXPECT_EQ(shown, 1) << "one class folder";
  // The browser's flag withdraws the command.
  Browser().flags |= KWBR_NO_AVAILABLE_REPORTS;
  pane_->OnCmdMsg(NumberOf(queryframe::ID_AVAILABLE_REPORTS), CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_FALSE(probe.on);
  Browser().flags = flags;
}

}  // namespace
}  // namespace folders_test
