// The Delete Report dialog run by a user: the folders of the report, the
// one being deleted selected; Remove Selected and Remove All.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/folders/delete_report_dialog.h"

namespace folders_test {
namespace {

// The fixture files one report under several folders, and the test then takes it out through the
// dialog in two ways: by a dialog it makes itself, and by the one a node's Delete puts up. Each
// time a driver is installed first, because the modal call returns only once the driver has
// pressed a button.
class DeleteDialogTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    // The second field names two folders, so Costs gets a node under Monthly and one under Weekly.
    Repo().queryList = QueryTable({{"Costs", "Monthly,Weekly"}});
    ASSERT_EQ(Open(), 1);
    auto* inner = new CBrowseNode("Inner");
    inner->AttachToParent(At("General/Weekly"), kAttachSorted);
    // The copy shares the report's definition, which raises its count of references from 2 to 3.
    CBrowseNode::CopyInto(inner, At("General/Weekly/Costs"));
    InstallDeleteReportDialog();
  }
  void TearDown() override {
    FolderTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
};

TEST_F(DeleteDialogTest, ThreeFoldersListedAndRemoveSelectedWithNothingSelectedRemovesNothing) {
  CBrowseNode* deleted = At("General/Weekly/Costs");
  // The three references are the basis for the three lines expected in the list.
  ASSERT_EQ(deleted->GetReportDef()->References(), 3);
  std::vector<std::string> texts;
  std::vector<bool> selected;
  CDeleteReportDlg dialog;
  dialog.SetNode(deleted);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_DELETE_FOLDERS));
    for (int i = 0; i < list->GetCount(); ++i) {
      std::string text;
      list->GetText(i, text);
      texts.push_back(text);
      // GetSel answers a negative number on an error, so only a positive one counts as selected.
      selected.push_back(list->GetSel(i) > 0);
    }
    dialog.GetWidget()->grab().save("/tmp/reportnav_delete_report.png");
    if (const char* dir = std::getenv("PM_GRAB_DIR"))
      dialog.GetWidget()->grab().save(QString(dir) + "/delete_report_dialog.png");
    // Index -1 addresses every line. The line of the deleted node comes up selected and would
    // otherwise be removed by the click.
    list->SetSel(-1, FALSE);
    QTest::mouseClick(dialog.GetDlgItem(IDC_DELETE_SELECTED)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(texts, (std::vector<std::string>{"General . Monthly", "General . Weekly",
                                             "General . Weekly . Inner"}));
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(deleted->GetReportDef()->References(), 3) << "nothing removed";

  // Through the node's own deletion: Remove All takes every node.
  auto again = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    (void)d;
    // This dialog is made inside Delete, so its button is found by its text among the visible
    // dialogs.
    QWidget* all = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<QDialog*>(w); dlg != nullptr && dlg->isVisible())
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
          if (b->text().contains("All")) all = b;
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
  });
  EXPECT_EQ(deleted->Delete(), 2);
  pm::platform::ui::SetDialogDriver(again);
  // The nodes are looked up again by path, since the one behind the deleted pointer is among those
  // removed.
  EXPECT_EQ(At("General/Monthly/Costs"), nullptr);
  EXPECT_EQ(At("General/Weekly/Costs"), nullptr);
  EXPECT_EQ(At("General/Weekly/Inner/Costs"), nullptr);
}

}  // namespace
}  // namespace folders_test
