// Merge Model Dictionaries as a user runs it in the started program: two
// open models, the options dialog driven with real key events, the merge
// of the real engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/merge_dialogs.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zqid_hash_map.h"

namespace pm::test {
namespace {

// Runs the merge options dialog against two models built in memory, then counts the arrows each of
// them holds. The fixture installs the model file hooks and a page window host before a dialog
// exists; the helpers find a control by its id and send it key events. New models hang on the
// global list gp_modelhead, which the destructor empties after closing the frame, so the test
// frees nothing itself. gp_cm and the window globals outlive the fixture and are cleared for that
// reason.
class MergeWindowTest : public StartedProgramTest {
 protected:
  pm::modelfiles::DiagramPageWindows windows_;
  MergeWindowTest() {
    pm::modelfiles::InstallModelFiles();
    pm::diagramwin::SetPageWindowHost(&windows_);
  }
  ~MergeWindowTest() override {
    // windows_ is a member and dies with this object, so the global pointer to it is withdrawn
    // here.
    pm::diagramwin::SetPageWindowHost(nullptr);
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      // The answers are given before WM_CLOSE because SendMessage returns only after the close is
      // handled, too late to answer a question raised in between.
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    // The window pointers go before the models do. The loop below stores what free_model returns
    // as the new list head and ends when that is null.
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
  static QWidget* Widget(QDialog& d, int id) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
    return item ? item->GetWidget() : nullptr;
  }
  // sendEvent delivers directly, so the control has handled the press and the release when this
  // returns. On a null widget the assertion leaves only this helper; the calling test goes on.
  static void Key(QWidget* w, int key, const QString& text = QString()) {
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
  }
  static sModel* NewModel(const char* name) {
    g_extype = 0;
    return pm::shell::CreateNewModel(name);
  }
  static int Arrow(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }
  static int CountArrows(const sModel* m, const std::string& name) {
    int n = 0;
    // Free slots stay in the table and a used one may lack a name, so both are tested before
    // comparing. The match is exact: "~Order" does not count as "Order".
    for (int i = 0; i < m->icomslots; ++i)
      n += m->icoms[i].inuse && m->icoms[i].name && name == m->icoms[i].name ? 1 : 0;
    return n;
  }
};

TEST_F(MergeWindowTest, KeysChooseTheSourceAndARenameOptionAndTheMergeRuns) {
  ASSERT_TRUE(started_);
  pm::platform::ScopedResourceHandle resources(_rcInst);
  sModel* source = NewModel("Source");
  sModel* target = NewModel("Target");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  gp_cm = target;
  Arrow(target, "Order");
  Arrow(source, "Order");
  Arrow(source, "Bill");
  int shown = 0;
  // DoModal returns only once the dialog has ended, so the driver has to be in place before it.
  // The last key, Space on OK, is what ends the dialog.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++shown;
    QApplication::processEvents();
    // Focus makes the only model the current item; Space selects it.
    Key(Widget(d, IDC_MERGE_SOURCES), Qt::Key_Space, " ");
    Key(Widget(d, IDC_MERGE_RENAME_ARROWS), Qt::Key_Space, " ");
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    EXPECT_TRUE(
        d.grab().save(QString::fromStdString((folder / "merge_dictionaries.png").string())));
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  MergeModelDictionariesDlg dialog(frame_, target);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, 1);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  EXPECT_EQ(CountArrows(target, "Order"), 1);
  EXPECT_EQ(CountArrows(target, "~Order"), 1) << "the rename option ticked by key";
  EXPECT_EQ(CountArrows(target, "Bill"), 1);
  EXPECT_EQ(CountArrows(source, "Bill"), 1) << "the source keeps its content";
  EXPECT_NE(target->mflags & kModelNoArrowMerge, 0u);
  EXPECT_EQ(g_ovwflg, 0);
  ZQIDHashMap ids(target);
  EXPECT_EQ(ids.VerifyNoDup_qnids(), 0);
}

}  // namespace
}  // namespace pm::test
