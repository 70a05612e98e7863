// The Available Reports dialog run by a user: the class folders of a row in
// the dialog's own folder list, a report's description on selection, and a
// double click that runs the real report for the row.
#include <QDialog>
#include <QListWidget>

#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/available_reports_dialog.h"
#include "reports/reportnav/folders/core/available_reports.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace folders_test {
namespace {

class AvailableDialogTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    ASSERT_EQ(Open(), 1);
    for (const char* name : {"By Library", "Both"}) {
      const bool both = std::string(name) == "Both";
      auto* def = new CReportDef((std::string("Lib^") + name).c_str(), name,
                                 both ? "select 1 where a = %Library_Id and b = %Diagram_Id"
                                      : "select 1 where a = %Library_Id",
                                 both ? "Both objects" : "The library's diagrams");
      CreateReportNodes(def);
    }
    InstallAvailableReportsDialog();
  }
  void TearDown() override {
    FolderTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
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

TEST_F(AvailableDialogTest, ClassFoldersShowAndADoubleClickRunsTheRealReportForTheRow) {
  // The browser's own rows, which the dialog must give back.
  Folders().display->ShowChildren(-1, false);
  const std::vector<CBrowseNode*> before = Rows().rows;
  ASSERT_FALSE(before.empty());
  BrowserApp().WriteProfileString("available reports position", "");
  const report::CReportRow row = RowOf({"#2Lib A", "#2Lib B", "Text"});
  std::vector<std::string> names;
  std::string description;
  bool closed = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* dialog = static_cast<CAvailableReportsDlg*>(CWnd::FromWidget(&d));
    ASSERT_NE(dialog, nullptr);
    CFolderTree& tree = dialog->Tree();
    // Open both class folders so that their reports show.
    for (int i = 0; i < tree.GetCount(); ++i)
      if (CBrowseNode* n = tree.NodeAt(i); n->GetSortGroup() == 1 && !n->IsOpen()) n->Open();
    tree.SyncRows();
    for (int i = 0; i < tree.GetCount(); ++i) names.push_back(tree.NodeAt(i)->GetName());
    auto* viewport = qobject_cast<QListWidget*>(tree.GetWidget())->viewport();
    viewport->repaint();
    controls_test::Pump();
    // A click on the first "By Library" label selects it; its description shows.
    int target = -1;
    for (int i = 0; i < tree.GetCount() && target < 0; ++i)
      if (tree.NodeAt(i)->GetName() == "By Library") target = i;
    ASSERT_GE(target, 0);
    CBrowseNode* clone = tree.NodeAt(target);
    const int h = tree.Metrics().rowHeight;
    const QPoint at(clone->labelX + 6, target * h + h / 2);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    controls_test::Pump();
    dialog->OnSelChange();
    description = dialog->GetDlgItem(IDC_AVAILABLE_TEXT)->GetWindowText();
    EXPECT_EQ(dialog->CurrentReportNode(), clone);
    viewport->repaint();
    controls_test::Pump();
    controls_test::SaveGrab(d.window(), "available_reports_dialog");
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    controls_test::Pump();
    closed = !d.isVisible();
  });
  FindReportsForRow(row);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(names, (std::vector<std::string>{"Available Reports", "Lib A v0", "Both", "By Library",
                                             "Lib B v1", "Both", "By Library"}));
  EXPECT_EQ(description, "The library's diagrams");
  EXPECT_TRUE(closed) << "running a report closes the dialog";
  ASSERT_FALSE(frame_.runParameters.empty()) << "the real report ran";
  // As for a dropped row: every column of the class gives its value.
  EXPECT_EQ(frame_.runParameters.back(),
            (std::vector<std::string>{"%Library_Id=v0", "%Library_Id=v1"}));
  // The browser's rows came back (the run may have shown more of them).
  ASSERT_FALSE(Rows().rows.empty());
  EXPECT_EQ(Rows().rows.front(), before.front());
  EXPECT_EQ(Rows().root, nullptr);
  for (CBrowseNode* n : Rows().rows) {
    EXPECT_NE(n->GetName(), "Available Reports");
    EXPECT_NE(n->GetName(), "Lib A v0");
  }
  EXPECT_FALSE(BrowserApp().GetProfileString("available reports position", "").empty());
}

}  // namespace
}  // namespace folders_test
