// Old model files and palette files as the user meets them: "-m" with a
// revision-60 file shows its context diagram; File > Export > Palette and
// File > Import > Palette through their file dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <cstdlib>
#include <string>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/modelfiles/palette_dialogs.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/tests/model_file_rev53_writer.h"
#include "samples/sample_model.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Opens an old-format model as the program's start-up would, then sends a palette out to a file
// and back in through the real menu handlers. OpenOldSample makes the old file from the current
// sample and leaves the model opened from it in gp_cm; Choose sets up the answer for the next file
// dialog and Run calls the handler that opens it, so Choose has to come first. The driver also
// notes the help id of each dialog in helps_, which the test reads afterwards. Hooks set by the
// constructor are global, and the destructor takes several of them back.
class PaletteDialogsTest : public StartedProgramTest {
 protected:
  pm::modelfiles::DiagramPageWindows windows_;
  PaletteDialogsTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::modelfiles::InstallModelFiles();
    pm::diagramwin::SetPageWindowHost(&windows_);
    pm::modelfiles::InstallPaletteAndOldModelFiles();
  }
  ~PaletteDialogsTest() override {
    // The frame closes while the view factory and the page window host are still set, because its
    // windows may use them until they are gone. Both are withdrawn at the end.
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::drawing::ResetDrawingCalls();
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
  }

  // The sample model written as a revision-60 file and opened with "-m".
  sModel* OpenOldSample() {
    const std::string current = (TempDir() / "sample.xv1").string();
    EXPECT_TRUE(pm::samples::WriteSampleModel(current));
    char* path = const_cast<char*>(current.c_str());
    // The loader takes a writable char pointer, so it gets a copy; the + 1 brings the terminating
    // zero along.
    std::vector<char> copy(path, path + current.size() + 1);
    sModel* m = pm::procdata::LoadModelFile(copy.data(), kOpenByProgram);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    const std::string old = WriteTempFile("old.xv1", Rev53Writer(60).File(m)).string();
    // The model leaves the list before it is freed, so the result of free_model needs no storing
    // as list head. With the globals cleared as well, the gp_cm returned below can only come from
    // opening the old file.
    pm::procdata::UnlinkModel(m);
    free_model(m);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + old));
    QApplication::processEvents();
    return gp_cm;
  }

  // The next file dialog chooses name in the test folder.
  void Choose(const std::string& name) {
    // The driver runs after Choose has returned, so it holds its own copy of name.
    pm::platform::ui::SetDialogDriver([this, name](QDialog& q) {
      // The id is read while the dialog is open, since g_helpid is expected to be back at
      // kHelpNone once the command ends.
      helps_.push_back(pm::platform::NumberOf(g_helpid));
      auto* f = dynamic_cast<QFileDialog*>(&q);
      // Some other dialog is turned down, so that it does not wait for an answer; its help id is
      // recorded all the same.
      if (!f) return q.reject();
      f->selectFile(QString::fromStdString((TempDir() / name).string()));
      q.accept();
    });
  }
  static void Run(pm::uiresources::CommandId command) {
    auto handler = pm::shell::GetFrameCommandHandler(command);
    ASSERT_NE(handler, nullptr);
    handler(command);
    QApplication::processEvents();
  }
  void Shot(const char* name) {
    const QImage shot = frame_->GetWidget()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((TempDir() / name).string()));
    if (const char* keep = std::getenv("PM_KEEP_PNG"))
      shot.save(QString::fromStdString(std::string(keep) + "/" + name));
  }

  std::vector<DWORD> helps_;
};

TEST_F(PaletteDialogsTest, OldRevisionFileOpensInItsContextWindow) {
  ASSERT_TRUE(started_);
  sModel* m = OpenOldSample();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  EXPECT_NE(m->dgrs[context].hwnd, nullptr);
  EXPECT_EQ(g_cww, m->dgrs[context].ww);
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  Shot("old_revision_context.png");
}

TEST_F(PaletteDialogsTest, ExportedPaletteImportsIntoTheDiagramsModel) {
  ASSERT_TRUE(started_);
  sModel* m = OpenOldSample();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(g_cww, nullptr);
  // Taken by value, because the loop further down overwrites the model's entries in place.
  const sPalEntry kept = m->pal->palPalEntry[1];
  Choose("colors.xvp");
  Run(pm::uiresources::kCmdFileExportPalette);
  EXPECT_EQ(helps_.back(), NumberOf(pm::uiresources::kHelpPaletteExport));
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(g_inadialog, 0);
  // The explicit length 6 makes the zero byte part of the expected text; without it the string
  // would stop after five characters.
  EXPECT_EQ(ReadFile(TempDir() / "colors.xvp").substr(0, 6), std::string("XVpal\0", 6));
  EXPECT_FALSE(std::filesystem::exists(TempDir() / "colors.Tvp"));

  // Every colour of the model turned red, then the file put back.
  for (int i = 0; i < m->npal; ++i) m->pal->palPalEntry[i] = {255, 0, 0, 0};
  Choose("colors.xvp");
  Run(pm::uiresources::kCmdFileImportPalette);
  EXPECT_EQ(helps_.back(), NumberOf(pm::uiresources::kHelpPaletteImport));
  // An import that did nothing would leave 255, 0, 0 here from the loop above.
  EXPECT_EQ(m->pal->palPalEntry[1].peRed, kept.peRed);
  EXPECT_EQ(m->pal->palPalEntry[1].peGreen, kept.peGreen);
  EXPECT_EQ(m->pal->palPalEntry[1].peBlue, kept.peBlue);
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  Shot("palette_imported.png");

  // Without a current model the import is refused.
  sModel* current = gp_cm;
  // With the pointer cleared, the import takes its refusal path. It is put back before the next
  // ASSERT, which could leave the test early.
  gp_cm = nullptr;
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(open_palette_dialog(), 0);
  gp_cm = current;
  ASSERT_FALSE((*boxes_)->Calls().empty());
  EXPECT_EQ((*boxes_)->Calls().back().text, "Cannot read palette file because no model is active.");
}

}  // namespace
}  // namespace pm::test
