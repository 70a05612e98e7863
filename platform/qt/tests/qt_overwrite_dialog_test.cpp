/*
 * Runs the overwrite question through `QtOverwriteConfirm` with no user present: a test installs a
 * driver with `SetDialogDriver`, then calls `Ask`, and the driver acts on the open dialog. The
 * driver has to be set before `Ask` and has to end the dialog, since the answer comes back only
 * when the question is over. One test maps each way of ending it to its answer, the other compares
 * the real widget geometry with the dialog's own layout numbers for a short and a long text.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

#include <filesystem>
#include <string>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_overwrite_dialog.h"

namespace {

using pm::platform::IDYESTOALL;
using pm::platform::OverwriteConfirmCall;
using pm::platform::ui::SetDialogDriver;

HINSTANCE Module() { return pm::platform::GetOrCreateModule("overwrite_test"); }

// Goes from the Qt dialog to its `CWnd` and looks the item up by control id; null means the dialog
// has no such item.
QWidget* Control(QDialog& d, int id) {
  CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
  return item ? item->GetWidget() : nullptr;
}

class OverwriteDialog : public ::testing::Test {
 protected:
  // The driver outlives the test that set it, and the lambdas here capture locals by reference, so
  // it is cleared before another test can run it.
  void TearDown() override { SetDialogDriver(nullptr); }
  int Ask(const std::string& text) {
    OverwriteConfirmCall call;
    call.module = Module();
    call.text = text;
    return pm::platform::ui::QtOverwriteConfirm().Ask(call);
  }
};

TEST_F(OverwriteDialog, EachButtonAnswersItsNumberAndClosingIsCancel) {
  struct Case {
    int id;
    // Kept apart from `id` because the two can differ: control 16371 answers `IDYESTOALL`, while
    // the other three answer their own id.
    int answer;
  } cases[] = {{IDYES, IDYES}, {16371, IDYESTOALL}, {IDNO, IDNO}, {IDCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetDialogDriver([&](QDialog& d) { qobject_cast<QAbstractButton*>(Control(d, c.id))->click(); });
    EXPECT_EQ(Ask("Replace existing a.DBF ?"), c.answer);
  }
  SetDialogDriver([](QDialog& d) { d.close(); });
  EXPECT_EQ(Ask("Replace existing a.DBF ?"), IDCANCEL);
  SetDialogDriver([](QDialog& d) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // `sendEvent` delivers before it returns, so the event can live on the stack; a posted event
    // would have to be on the heap.
    QApplication::sendEvent(&d, &esc);
  });
  EXPECT_EQ(Ask("Replace existing a.DBF ?"), IDCANCEL);
}

// The controls sit where the layout put them, the text is shown, and the
// picture is kept for a look.
TEST_F(OverwriteDialog, FitsItselfToNarrowAndWideTextsAndIsGrabbed) {
  const std::string texts[] = {
      "Replace existing a.DBF ?",
      "Replace existing /a/rather/long/folder/name/that/goes/on/and/on/for/a/while/"
      "customers_with_orders.DBF ?\n\nsecond line"};
  int n = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    SetDialogDriver([&](QDialog& d) {
      auto* dialog = static_cast<COverwriteDialog*>(CWnd::FromOwnWidget(&d));
      const auto& l = dialog->Layout();
      const auto& m = dialog->Measures();
      EXPECT_EQ(l.icon.left, 15);
      // With the icon's left edge at 15, this leaves 15 between icon and text: an icon 32 wide
      // ends at 47 and the text starts at 62.
      EXPECT_EQ(l.text.left, (m.icon.right - m.icon.left) + 30);
      EXPECT_EQ(Control(d, 16373)->geometry().left(), 15);
      EXPECT_EQ(Control(d, 16372)->geometry().left(), l.text.left);
      EXPECT_EQ(dialog->GetDlgItemText(16372), text);
      // Must stay in the order of `l.buttons`, as the loop pairs the two by index.
      const int order[] = {IDYES, 16371, IDNO, IDCANCEL};
      for (int i = 0; i < 4; ++i) {
        const QRect g = Control(d, order[i])->geometry();
        EXPECT_EQ(g.left(), l.buttons[i].left) << i;
        EXPECT_EQ(g.top(), l.contentHeight + 15) << i;
        EXPECT_EQ(g.width(), m.button.cx) << i;
      }
      EXPECT_EQ(d.width(), l.contentWidth + 30);
      const QImage shot = d.grab().toImage();
      const auto file = pm::test::TempDir() / ("overwrite" + std::to_string(n) + ".png");
      EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
      // An optional second copy in a folder of the caller's choice; its result is not checked, so
      // a folder that cannot be written does not fail the test.
      if (const char* keep = std::getenv("PM_KEEP_SHOTS")) {
        shot.save(
            QString::fromStdString(std::string(keep) + "/overwrite" + std::to_string(n) + ".png"));
      }
      d.close();
    });
    EXPECT_EQ(Ask(text), IDCANCEL);
    // The driver captures `n` by reference and runs inside `Ask`, so it must change only
    // afterwards; the files get the numbers 0 and 1.
    ++n;
  }
}

}  // namespace
