// The save-view dialog over a browser's folder tree: a result shown with a
// view saved under its own name in other case asks nothing; another view's
// name asks 2203 and, with results below it, 6101, whose Cancel changes
// nothing; a view of a new query says it lasts only for the session.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace folders_test {
namespace {

using pm::reportnav::frame::CQuerySaveViewDlg;
using pm::reportnav::frame::IDC_SAVE_VIEW_NAME;

class SaveViewReplaceTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
  }
  void TearDown() override {
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    FolderTest::TearDown();
  }
  CReportBrowseNode* Local(const char* title) {
    auto* def = new CReportDef((std::string("Local^") + title).c_str(), title, "select 1", "");
    auto* node = new CReportBrowseNode(title, def);
    node->AttachToParent(Folders().general, kAttachSorted);
    return node;
  }
  report::CReport* Run(CBrowseNode* node) {
    EXPECT_EQ(node->Execute(), 1);
    report::CReport* result =
        node->FirstChild() != nullptr ? node->FirstChild()->GetReport() : nullptr;
    // A setting changed, as the user does before saving a view.
    if (result != nullptr) result->SetColumnBold(0, TRUE);
    return result;
  }
  // Runs the dialog on the result, types the name and presses OK (then
  // Cancel when it stayed open); answers whether it ended with OK.
  bool Save(report::CReport* result, const char* name, int* items = nullptr) {
    CQuerySaveViewDlg dlg;
    dlg.m_report = result;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_SAVE_VIEW_NAME)->GetWidget());
      if (items != nullptr) *items = combo->count();
      combo->lineEdit()->selectAll();
      QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
      QTest::keyClicks(combo->lineEdit(), name);
      QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
      if (q.isVisible()) QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    const INT_PTR result_code = dlg.DoModal();
    pm::platform::ui::SetDialogDriver(previous);
    return result_code == IDOK;
  }
};

TEST_F(SaveViewReplaceTest, OwnNameAsksNothingAnotherViewAsksTwiceAndCancelKeepsIt) {
  ASSERT_EQ(Open(), 1);
  CReportBrowseNode* report = Local("Report");
  int items = -1;
  ASSERT_TRUE(Save(Run(report), "Wide", &items));
  EXPECT_EQ(items, 0) << "no views yet";
  CBrowseNode* wide = report->FindChild("Wide", kGroupView);
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(box_->Calls().empty());

  // The view's own result, saved under its name in other case: no question.
  report::CReport* shown =
      wide->FirstChild() != nullptr ? wide->FirstChild()->GetReport() : nullptr;
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->IsView());
  EXPECT_TRUE(Save(shown, "WIDE"));
  EXPECT_TRUE(box_->Calls().empty());

  // A new result of the report, under "wide": 2203 by the combo's text,
  // then 6101 (results below); Cancel to the second keeps everything.
  report::CReport* fresh = Run(report);
  ASSERT_NE(fresh, nullptr);
  box_->Answer(IDOK);
  box_->Answer(IDCANCEL);
  EXPECT_FALSE(Save(fresh, "wide", &items));
  EXPECT_EQ(items, 1);
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_NE(box_->Calls()[0].text.find("View 'Wide' already exists. Replace it?"),
            std::string::npos);
  EXPECT_NE(box_->Calls()[1].text.find("If you replace view 'Wide', all its result sets"),
            std::string::npos);
  EXPECT_EQ(report->FindChild("Wide", kGroupView), wide) << "unchanged";

  // OK to both: the old view goes with its results, the new one takes its place.
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  EXPECT_TRUE(Save(fresh, "wide"));
  EXPECT_EQ(box_->Calls().size(), 4u);
  EXPECT_EQ(report->FindChild("Wide", kGroupView), nullptr);
  CBrowseNode* replaced = report->FindChild("wide", kGroupView);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(fresh->Node(), replaced);
}

// A new query of the query editor (no named query, server or path) is not
// kept between sessions: its view is saved for the session and says so at
// once; a second view of it says so again.
TEST_F(SaveViewReplaceTest, AViewOfANewQuerySaysItLastsOnlyUntilTheBrowserCloses) {
  ASSERT_EQ(Open(), 1);
  auto* def = new CReportDef("", "SELECT 1", "select 1", "");
  auto* query = new CReportBrowseNode("SELECT 1", def);
  query->AttachToParent(Folders().general, kAttachSorted);
  for (const char* name : {"Mine", "Other"}) {
    box_->Answer(IDOK);
    ASSERT_TRUE(Save(Run(query), name));
    EXPECT_NE(query->FindChild(name, kGroupView), nullptr) << name << " is there this session";
  }
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_NE(
      box_->Calls()[0].text.find(
          "View 'Mine' is kept only until the Data Browser closes: its report is a new query"),
      std::string::npos);
  EXPECT_NE(box_->Calls()[1].text.find("View 'Other' is kept only until"), std::string::npos);
}

}  // namespace
}  // namespace folders_test
