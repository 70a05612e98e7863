// The diagram window's command set in the started program: a display
// toggle sent twice, Cut / Delete of the selected box as the menu sends
// it, Undo Move twice, and a double click that no hit handler takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/recording_methodologies.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

class WindowCommandsTest : public StartedProgramTest {
 protected:
  WindowCommandsTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
  }
  ~WindowCommandsTest() override {
    CloseDiagramWindowsAndModels(frame_, boxes_);
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetDiagramWindowCalls({});
    pm::diagramwin::SetMouseHost(nullptr);
  }
  CChildFrame* NewWindow(const char* name) {
    g_extype = 0;
    frame_->CreateNewModel(name);
    QApplication::processEvents();
    return dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  }
  int BoxCount(CChildFrame* f) {
    int n = 0;
    for (int i = 0; i < f->GetPage()->dabslots; ++i) n += f->GetPage()->dabs[i].inuse ? 1 : 0;
    return n;
  }
};

TEST_F(WindowCommandsTest, ToggleTwiceCutDeleteAndUndoMove) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Commands");
  ASSERT_NE(f, nullptr);
  sModel* m = f->GetModel();
  const BYTE colours = m->dispcolors;
  f->SendMessage(WM_COMMAND, 25320, 0);
  EXPECT_NE(m->dispcolors, colours);
  f->SendMessage(WM_COMMAND, 25320, 0);
  EXPECT_EQ(m->dispcolors, colours);

  // Move / Rename with nothing selected does nothing at all.
  ASSERT_EQ(BoxCount(f), 1);
  f->SendMessage(WM_COMMAND, 25291, 0);
  EXPECT_EQ(BoxCount(f), 1);

  // Undo Move without a copy does nothing; with one it swaps the pages.
  sPage* before = f->GetPage();
  f->SendMessage(WM_COMMAND, 57643, 0);
  EXPECT_EQ(f->GetPage(), before);
  save_page_snapshot(f->GetWorkspace());
  f->SendMessage(WM_COMMAND, 57643, 0);
  EXPECT_NE(f->GetPage(), before) << "the copy is the page now";
  f->SendMessage(WM_COMMAND, 57643, 0);
  EXPECT_EQ(f->GetPage(), before) << "a second Undo Move gives the moved state back";
  free_page_snapshot();

  // Cut / Delete of the selected box: both questions answered Yes.
  for (int i = 0; i < f->GetPage()->dabslots; ++i)
    if (f->GetPage()->dabs[i].inuse) f->GetPage()->dabs[i].inuse = 8;
  const std::size_t asked = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDYES);
  f->SendMessage(WM_COMMAND, 25286, 0);
  EXPECT_EQ(BoxCount(f), 0);
  ASSERT_EQ((*boxes_)->Calls().size(), asked + 2) << "the selection, then the activity";
  EXPECT_EQ((*boxes_)->Pending(), 0u);
}

TEST_F(WindowCommandsTest, ADoubleClickNoHandlerTakesFallsBackOnceOnly) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Fallback");
  ASSERT_NE(f, nullptr);
  // No methodology object takes anything.
  RecordingMethodologies methodologies([](const RecordedHit&) { return 0; });
  const sDab* box = nullptr;
  for (int i = 0; i < f->GetPage()->dabslots && !box; ++i)
    if (f->GetPage()->dabs[i].inuse) box = &f->GetPage()->dabs[i];
  ASSERT_NE(box, nullptr);
  // The activity's Name command opens the box under the context point,
  // which falls back no further.
  f->ActivateObjectAt((box->rect[0] + box->rect[2]) / 2, (box->rect[1] + box->rect[3]) / 2, 0);
  EXPECT_EQ(methodologies.hits.size(), 2u)
      << "the double click, then the object command it fell back on";
}

}  // namespace
}  // namespace pm::test
