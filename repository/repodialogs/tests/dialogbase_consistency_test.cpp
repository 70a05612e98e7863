// The user-interface object the layer holds from the library's load, and
// the consistency results dialog it shows: the descriptions of the results
// (null ones left out) and CONTINUE acknowledging each result.
#include <QDialog>
#include <QTest>
#include <vector>

#include "repository/repodialogs/qn_ui_object.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"

namespace dialogbase_test {
namespace {

// Holds the pointer it is given without copying the text, so the text must outlive the object; the
// tests pass string literals. Acknowledge appends to a list instead of setting a flag, so a test
// can tell one call from two and see which value came with it.
class Finding : public QNOChangeConsistencyResultI {
 public:
  explicit Finding(const char* text) : text_(text) {}
  ~Finding() override = default;
  const char* GetDescription() override { return text_; }
  void Acknowledge(DWORD value) override { acknowledged.push_back(value); }
  std::vector<DWORD> acknowledged;

 private:
  const char* text_;
};

class Checker : public QNOChangeConsistencyCheckerI {
 public:
  bool Check(CQNUpdateScript*, CQNUpdateScript*) override { return true; }
  // Empty because the checkers here are locals of the tests and end with their scope, which also
  // lets one checker serve several dialogs in turn.
  void Release() override {}
  int GetResultCount() override { return static_cast<int>(results.size()); }
  // Null entries are handed out as they are, so a caller has to test each result. An index outside
  // GetResultCount throws from at() instead of reading past the end.
  QNOChangeConsistencyResultI* GetResult(int index) override { return results.at(index); }
  std::vector<QNOChangeConsistencyResultI*> results;
};

TEST_F(DialogBaseTest, TheLayerHoldsTheLibrarysUserInterfaceFromItsLoad) {
  ASSERT_NE(UserInterface(), nullptr);
  EXPECT_EQ(UserInterface(), static_cast<QNOUserInterfaceI*>(QNGetUserInterface()));
  EXPECT_EQ(QNGetUserInterface(), QNGetUserInterface()) << "one object per process";
}

TEST_F(DialogBaseTest, ResultsShowTwoDescriptionsAndContinueAcknowledgesThem) {
  Finding first("Entity Customer was renamed to Customer 2."), third("Link L1 was removed.");
  Checker checker;
  // The null sits between two real results, so a loop that stopped at it would lose the third text
  // and its acknowledgement.
  checker.results = {&first, nullptr, &third};
  std::string shown, caption;
  bool readOnly = false;
  // The driver has to be in place before the modal call below, which returns after the click has
  // closed the dialog. An ASSERT that fails in here leaves just the lambda; the captured values
  // then keep their starting state and the checks after the call fail as well.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* dialog = CWnd::FromOwnWidget(&d);
    ASSERT_NE(dialog, nullptr);
    caption = dialog->GetWindowText();
    auto* edit = dynamic_cast<CEdit*>(dialog->GetDlgItem(IDC_QN_CONSISTENCY_TEXT));
    ASSERT_NE(edit, nullptr);
    shown = edit->GetText();
    readOnly = (edit->GetStyle() & ES_READONLY) != 0;
    Grab(dialog, "dialogbase_consistency");
    QTest::mouseClick(dialog->GetDlgItem(IDC_QN_CONSISTENCY_CONTINUE)->GetWidget(), Qt::LeftButton);
  });
  // As the layer calls it.
  UserInterface()->ShowConsistencyResults(&checker);
  EXPECT_EQ(caption, "Model Consistency Results");
  // Each description is followed by two line ends, the last one included, and the null result adds
  // not even a blank line.
  EXPECT_EQ(shown,
            "Entity Customer was renamed to Customer 2.\r\n\r\nLink L1 was removed.\r\n\r\n");
  EXPECT_TRUE(readOnly);
  // The braces make a list of one element with value 0, so this demands exactly one
  // acknowledgement and that it carried 0.
  EXPECT_EQ(first.acknowledged, std::vector<DWORD>{0});
  EXPECT_EQ(third.acknowledged, std::vector<DWORD>{0});
}

TEST_F(DialogBaseTest, ContinueEndsWithOneAndEscapeAcknowledgesNothing) {
  Finding only("Only finding.");
  Checker checker;
  checker.results = {&only};
  {
    // The dialog is built directly here because ShowConsistencyResults, as the other tests call
    // it, gives no view of what DoModal returned.
    QNUIChangeConsistencyDlg dialog(&checker);
    pm::platform::ui::SetDialogDriver(
        [&](QDialog&) { QTest::keyClick(dialog.m_btnContinue.GetWidget(), Qt::Key_Space); });
    EXPECT_EQ(dialog.DoModal(), 1);
  }
  EXPECT_EQ(only.acknowledged.size(), 1u);
  {
    QNUIChangeConsistencyDlg dialog(&checker);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // The list is not cleared between the two dialogs: the 1 is left from Continue, and Escape would
  // have made it 2.
  EXPECT_EQ(only.acknowledged.size(), 1u);
  // Without a results object the edit stays empty.
  QNUIChangeConsistencyDlg empty(nullptr);
  // A starting text other than "" tells an edit that was read and found empty from a driver that
  // did not run.
  std::string text = "unread";
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    text = empty.m_editText.GetText();
    QTest::mouseClick(empty.m_btnContinue.GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(empty.DoModal(), 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ConsistencyResultsText(nullptr), "");
}

TEST_F(DialogBaseTest, TheHostsMenuShowsTheResultsOverNoParent) {
  TestApp app;
  CFrameWnd* frame = app.OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  Finding finding("Attribute Name moved to entity Order.");
  Checker checker;
  checker.results = {&finding};
  // The command holds the local checker by reference, so the entry must leave the shared list
  // before this test ends; pop_back below removes it once the menu command has returned.
  repodialogs_test::HostCommands().push_back(
      {40301, "Model Consistency Results",
       [&](CWnd*) { QNGetUserInterface()->ShowConsistencyResults(&checker); }});
  // Starts as the frame, so a null afterwards can come just from the driver having read the
  // dialog's parent.
  CWnd* parent = frame;
  std::string shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* dialog = CWnd::FromOwnWidget(&d);
    ASSERT_NE(dialog, nullptr);
    parent = dialog->GetParent();
    shown = dialog->GetDlgItem(IDC_QN_CONSISTENCY_TEXT)->GetWindowText();
    QTest::mouseClick(dialog->GetDlgItem(IDC_QN_CONSISTENCY_CONTINUE)->GetWidget(), Qt::LeftButton);
  });
  // Dialogs > Model Consistency Results.
  frame->SendMessage(WM_COMMAND, 40301, 0);
  repodialogs_test::HostCommands().pop_back();
  EXPECT_EQ(shown, "Attribute Name moved to entity Order.\r\n\r\n");
  EXPECT_EQ(parent, nullptr) << "the results dialog has no parent";
  EXPECT_EQ(finding.acknowledged, std::vector<DWORD>{0});
}

}  // namespace
}  // namespace dialogbase_test
