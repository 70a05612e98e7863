// A model file as the user opens it: "-m" with the sample model shows its
// context diagram in a maximised window with the explorer on it; a click on
// a diagram without window in the diagram tree opens it; the window closes
// as a window manager closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modelstudio/diagramwin/core/page_window_calls.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/drawing_seams.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

class ModelFilesWindowTest : public StartedProgramTest {
 protected:
  ModelFilesWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::modelfiles::InstallModelFiles();
  }
  ~ModelFilesWindowTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::drawing::ResetDrawingSeams();
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetPageWindowCalls({});
  }
  CChildFrame* Active() const { return dynamic_cast<CChildFrame*>(frame_->MDIGetActive()); }
};

TEST_F(ModelFilesWindowTest, SampleModelOpensInItsContextWindowAndTheTreeOpensAnother) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "sample.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;

  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  EXPECT_EQ(gp_modelhead, m);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  const int context = get_context_dgrid(m);
  EXPECT_EQ(f->GetWorkspace(), m->dgrs[context].ww);
  EXPECT_EQ(m->dgrs[context].hwnd, f->DiagramHwnd());
  EXPECT_EQ(g_cww, m->dgrs[context].ww);
  EXPECT_EQ(f->GetWindowText(), pm::procdata::DiagramWindowTitle(m, context));
  auto* sub = qobject_cast<QMdiSubWindow*>(f->GetWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  const QImage shot = frame_->GetWidget()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((TempDir() / "sample_context.png").string()));
  if (const char* keep = std::getenv("PM_KEEP_PNG")) shot.save(keep);

  // A diagram without a window, opened from the diagram tree.
  int other = -1;
  for (int i = 0; i < m->dgrslots && other < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].hwnd == nullptr) other = i;
  ASSERT_GE(other, 0);
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  const int item = tree->FindDiagramItem(m, other);
  ASSERT_GE(item, 0);
  tree->OpenItem(item);
  QApplication::processEvents();
  ASSERT_NE(m->dgrs[other].hwnd, nullptr);
  CChildFrame* opened = Active();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetWorkspace(), m->dgrs[other].ww);
  EXPECT_EQ(opened->DiagramHwnd(), m->dgrs[other].hwnd);

  // The window manager's close of the second window closes only it.
  opened->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(m->dgrs[other].hwnd, nullptr);
  EXPECT_EQ(gp_modelhead, m);
}

// Automatic saving into the temporary copy, with the keyboard in the
// diagram window: the frame's timer ticks save within the interval, Alt+F8
// saves at once, and the model's own file is left to Save.
TEST_F(ModelFilesWindowTest, AutosaveWritesTheCopyFromTheDiagramWindowByTimerAndAltF8) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "auto.xv1").string();
  const std::string copy = (TempDir() / "auto.xvB").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  const std::string own = ReadFile(path);
  // Auto-Save Setup's OK: one minute, the temporary copy.
  pm::shell::ApplyAutosaveSetup(frame_->m_hWnd, 4, 1, pm::shell::kAutosaveTempCopy);
  QWidget* view = CWnd::FromHandle(f->DiagramHwnd())->GetWidget();
  ASSERT_NE(view, nullptr);
  frame_->GetWidget()->show();
  ::SetFocus(f->DiagramHwnd());
  QApplication::processEvents();
  ASSERT_EQ(::GetFocus(), f->DiagramHwnd());
  dirty_mod(m);
  // Five ticks of 12 seconds make the minute.
  for (int tick = 0; tick < pm::shell::kAutosaveTicksPerMinute; ++tick) {
    EXPECT_FALSE(std::filesystem::exists(copy)) << "tick " << tick;
    frame_->SendMessage(WM_TIMER, pm::shell::kAutosaveTimerId, 0);
  }
  ASSERT_TRUE(std::filesystem::exists(copy)) << "saved within the interval";
  EXPECT_EQ(g_tickcnt, pm::shell::kAutosaveTicksPerMinute) << "the countdown starts again";
  EXPECT_EQ(ReadFile(path), own) << "the model's file is Save's";
  EXPECT_STREQ(m->filename, path.c_str());
  std::filesystem::remove(copy);
  // Alt+F8 in the diagram window saves now.
  dirty_mod(m);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F8, Qt::AltModifier);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F8, Qt::AltModifier);
  QApplication::sendEvent(view, &release);
  QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(copy)) << "Alt+F8";
  EXPECT_EQ(ReadFile(path), own);
  pm::shell::StopAutosaveTimer(frame_->m_hWnd);
  g_autosave = 0;
}

}  // namespace
}  // namespace pm::test
