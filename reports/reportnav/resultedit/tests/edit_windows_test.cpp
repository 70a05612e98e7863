// Editing a result cell in the grid as a user does: a second click on the
// selected row opens the in-place editor a double-click time later, typing
// and Enter commit, the "Update" question is answered OK, the procedure is
// called and the grid shows the new value.
#include "reports/reportnav/resultedit/edit_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/frame/tests/host_font.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/resultedit/core/tests/edit_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::resultedit {
namespace {

// Holds a real grid view in a shown top window, but runs the message loop on a fake clock. Delays
// pass only when a test calls RunFor, so the double-click wait costs no real time.
class EditWindowsTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    Browser().flags = 0;
    pm::platform::JoinResourceChain(BrowserModule());
    report_test::UseHostFont();
    report::InitReportGraphics(nullptr);
    clock_ = std::make_shared<pm::platform::FakeClock>(1000);
    loop_ = std::make_shared<pm::platform::HeadlessMessageLoop>(clock_);
    previous_ = pm::platform::InstallMessageLoop(loop_);
    ASSERT_TRUE(top_.Attach(new QWidget));
    top_.GetWidget()->resize(600, 300);
    ASSERT_TRUE(view_.Create(&top_));
    view_.GetWidget()->setGeometry(0, 0, 600, 300);
    // The window is shown and its events are processed so that the widgets are laid out before a
    // test asks for cell positions or sends clicks.
    top_.GetWidget()->show();
    QApplication::processEvents();
    InstallEditWindows();
    SetEditView(&view_);
  }
  // Undoes SetUp from the inside out: the edit code lets go of the view, the view lets go of its
  // report, and only then are the windows destroyed. The graphics are freed after the windows.
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    SetEditView(nullptr);
    view_.SetReport(nullptr);
    view_.DestroyWindow();
    top_.DestroyWindow();
    pm::platform::InstallMessageLoop(previous_);
    report::FreeReportGraphics();
    EditTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  // A point 6 pixels inside the cell's left edge and halfway down its line, counted from the first
  // visible line. With item 3, top index 1 and a line height of 20, y is 2 * 20 + 10 = 50.
  QPoint CellPoint(int item, LONG column) {
    frame::CQueryOutputList& g = view_.Grid();
    RECT cell{};
    EXPECT_TRUE(g.GetCellRect(g.GetLineId(item), column, &cell));
    return QPoint(cell.left + 6, (item - g.GetTopIndex()) * g.LineHeight() + g.LineHeight() / 2);
  }
  std::shared_ptr<pm::platform::FakeClock> clock_;
  std::shared_ptr<pm::platform::HeadlessMessageLoop> loop_;
  std::shared_ptr<pm::platform::MessageLoop> previous_;
  CWnd top_;
  frame::CQueryOutputView view_;
};

TEST_F(EditWindowsTest, TypedValueCommittedWithEnterIsStoredThroughTheProcedure) {
  CReport* report = Orders({"^us1.1<p>Id", "^ue1.2Amount"}, {{"1", "10"}, {"2", "20"}});
  view_.SetReport(report);
  view_.ApplyColumnHeadings();
  ASSERT_TRUE(view_.LayoutColumns());
  QApplication::processEvents();
  frame::CQueryOutputList& g = view_.Grid();
  QWidget* grid = g.GetWidget();
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, CellPoint(0, 1));
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, CellPoint(0, 1));
  // The second click only arms the edit; the editor opens once the double-click interval has run
  // out on the fake clock.
  ASSERT_TRUE(g.IsEditArmed());
  loop_->RunFor(static_cast<std::uint64_t>(QApplication::doubleClickInterval()));
  ASSERT_NE(g.ActiveEditor(), nullptr) << "the editor opened";
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // Ctrl+A selects the old "10", so the digits replace it instead of being added to it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "125");
  top_.GetWidget()->grab().save("/tmp/reportnav_edit_cell.png");
  std::string asked;
  // Set before Enter is pressed, because the question opens while the loop is working through the
  // posted messages and has to find its user ready.
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    CWnd* dlg = CWnd::FromWidget(&widget);
    asked = dlg->GetDlgItem(1060)->GetWindowText();
    QTest::mouseClick(dlg->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  // Enter only posts a message to the owner. The loop and Qt's events are run in turn so that work
  // started by one is finished by the other.
  QTest::keyClick(editor, Qt::Key_Return);
  loop_->RunFor(10);
  QApplication::processEvents();
  loop_->RunFor(10);
  EXPECT_EQ(asked, "OK to commit changes?");
  ASSERT_EQ(calls_.size(), 1u);
  // The call carries the new amount in row 1 and, in row 0, the Id 1 that tells which record was
  // edited.
  EXPECT_EQ(calls_[0].rows[1].number, 125);
  EXPECT_EQ(calls_[0].rows[0].number, 1);
  EXPECT_EQ(g.ActiveEditor(), nullptr) << "the edit ended";
  report::CReportRow row;
  // Reads the value from the report's own rows, which shows that the change reached the data and
  // not just the editor.
  ASSERT_TRUE(report->RowSet()->GetRowAt(0, row));
  std::string shown;
  row.GetText(1, shown, FALSE);
  EXPECT_EQ(shown, "125");
}

}  // namespace
}  // namespace pm::reportnav::resultedit
