// The "Update" question run by a user: OK applies the edit (the stored
// procedure is called), Cancel calls nothing.
#include "reports/reportnav/resultedit/update_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/resultedit/core/tests/edit_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::resultedit {
namespace {

// Runs the edit with the real question dialog in place of a ready answer; the edited texts still
// come from the base fixture's map.
class UpdateDialogTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    Browser().flags = 0;  // the question is asked
    // From here on the operation's confirm call reaches AskAndApply and so opens the dialog.
    SetEditorHost(&asking_);
  }
  void TearDown() override {
    // The driver captures locals of the test body and must not outlive it.
    pm::platform::ui::SetDialogDriver(nullptr);
    EditTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  // The edited texts, and the question asked without an owner window.
  struct AskingEditors final : EditedTexts {
    using EditedTexts::EditedTexts;
    int confirm(CEditOperation* op) override { return AskAndApply(op, nullptr); }
  } asking_{edited_};
};

TEST_F(UpdateDialogTest, OkAppliesTheEditCancelCallsNothing) {
  for (int button : {IDOK, IDCANCEL}) {
    // Emptied for each button, so the count below belongs to this round only.
    calls_.clear();
    CReport* report = Orders({"^us1.1<p>Id", "^ue1.2Amount"}, {{"1", "10"}});
    auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
    // Column 1 is the amount: the row holds 10 and the edit makes it 11.
    edited_[op->FindItemByColumn(1)] = "11";
    StartOnRow(op, report, 0, 1);
    std::string asked;
    pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
      CWnd* dlg = CWnd::FromWidget(&widget);
      // Read while the dialog is up; OnOK replaces this text as soon as the button is clicked.
      asked = dlg->GetDlgItem(IDC_UPDATE_TEXT)->GetWindowText();
      if (button == IDOK) widget.grab().save("/tmp/reportnav_update_dialog.png");
      QTest::mouseClick(dlg->GetDlgItem(button)->GetWidget(), Qt::LeftButton);
    });
    const int result = op->Apply();
    EXPECT_EQ(asked, "OK to commit changes?");
    // OK passes on the call's result of 1 after one recorded call; Cancel gives 0 and records
    // none.
    EXPECT_EQ(result, button == IDOK ? 1 : 0);
    EXPECT_EQ(calls_.size(), button == IDOK ? 1u : 0u);
    op->EndEdit();
  }
}

}  // namespace
}  // namespace pm::reportnav::resultedit
