// Import into a dictionary window of the started program, from its Import
// command: the file dialog, the wizard's pages pressed as a user does, and
// the records in the window and, after Save, in the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <optional>
#include <string>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/import_utility.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "modelstudio/exchange/wizard_sheet.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

// Starts the whole program on an empty model and imports through a dictionary window's own
// command, with a dialog driver and scripted message boxes answering for the user. Control passes
// from the command to the file dialog, the wizard and the box with the count; the records then
// show in the window's core and enter the model when the window is closed with Yes. Answers and
// driver are set before the step that needs them, because the dialogs run inside it.
class DictionaryWindowImportTest : public ::testing::Test {
 protected:
  DictionaryWindowImportTest() {
    // Models and program state are global, so they are reset before the start and again in the
    // destructor to keep tests apart.
    pm::procdata::ResetProcData();
    ResetProgramState();
    // A dialog opened during the start is cancelled, so it cannot wait for a user.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    started_ = StartProgram(app_, [this] {
      // The scripted boxes are created inside the start, ahead of the installs, which is why the
      // member is optional.
      boxes_.emplace();
      pm::gridcells::InstallGridCells();
      pm::dictionaries::InstallDictionaryWindows();
      pm::exchange::InstallDictionaryText();
    });
    frame_ = app_.MainFrame();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    // Kept because the test reads this model's change flag after the window has closed.
    model_ = gp_cm;
    QApplication::processEvents();
  }
  ~DictionaryWindowImportTest() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    g_cww = nullptr;
    // A test may have ended with the frame already destroyed; then null is passed instead of a
    // dead window.
    CloseProgram(app_, frame_ != nullptr && ::IsWindow(frame_->m_hWnd) ? frame_ : nullptr);
    pm::platform::ui::ResetCommonDialogs();
    ResetProgramState();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }
  CDictionaryView* Open(UINT command) {
    frame_->SendMessage(WM_COMMAND, command, 0);
    QApplication::processEvents();
    // The opened window is found by type, the first match in Z order; without a dictionary view
    // the result is null.
    for (CMDIChildWnd* child : frame_->ChildrenInZOrder())
      if (auto* w = dynamic_cast<CGridWnd*>(child))
        if (auto* v = dynamic_cast<CDictionaryView*>(w->GetView())) return v;
    return nullptr;
  }
  // Gives the text of every box since the start, so the comparison in the test also shows that the
  // start itself raised none.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& c : (*boxes_)->Calls()) out.push_back(c.text);
    return out;
  }

  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
  sModel* model_ = nullptr;
};

TEST_F(DictionaryWindowImportTest, TheWindowsImportCommandImportsAHandWrittenTabFile) {
  ASSERT_TRUE(started_);
  const std::string file =
      WriteTempFile("window_two.txt",
                    "Name\tDefinition\r\nDrill\tMakes holes\r\nPaint\tColours\r\n")
          .string();
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  int sheets = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
      f->selectFile(QString::fromStdString(file));
      q.accept();
      return;
    }
    auto* s = dynamic_cast<CImpExportPropertySheet*>(CWnd::FromWidget(&q));
    if (!s) {
      q.reject();
      return;
    }
    // Counted to show that one command opens the wizard exactly once.
    ++sheets;
    ASSERT_TRUE(s->PressButton(PSBTN_NEXT));
    auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s->GetActivePage());
    ASSERT_NE(columns, nullptr);
    columns->m_firstRow.Click();
    s->PressButton(PSBTN_NEXT);  // "Start"
    if (q.isVisible()) q.reject();
  });
  (*boxes_)->Answer(IDOK);  // the count
  // The command is sent, not posted, so the file dialog, the wizard and the count box are through
  // before the next line.
  view->SendMessage(WM_COMMAND, 25702, 0);
  QApplication::processEvents();
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"2 records were inserted"});
  CDictionaryCore* core = view->GetCore();
  std::vector<std::string> names;
  // The name is in column 1 in this window, unlike the import grid, which has its check box there.
  // A row with an empty name follows the two records.
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) names.push_back(core->GetValueRowCol(r, 1));
  EXPECT_EQ(names, (std::vector<std::string>{"Drill", "Paint", ""}));
  // The window closed as a window manager closes it, Yes to its question:
  // the imported records are saved into the model, which is then changed.
  EXPECT_EQ(model_->mflags & kModelChanged, 0u) << "nothing saved before the close";
  (*boxes_)->Answer(IDYES);
  // The Qt window is closed directly, so the save question must come from the close itself and not
  // from a menu command.
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  ASSERT_NE(sub, nullptr);
  sub->close();
  QApplication::processEvents();
  // The flag was clear before the close, so it is the save on Yes that set it.
  EXPECT_NE(model_->mflags & kModelChanged, 0u) << "the saved import is a change of the model";
  EXPECT_EQ((*boxes_)->Errors(), std::vector<std::string>{});
  model_->mflags &= ~kModelChanged;  // the program closes without a save question
}

}  // namespace
}  // namespace pm::test
