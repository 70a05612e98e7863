// The diagram window's command set in the started program: the ids it takes
// and the menu state it gives, a display toggle sent twice, Cut / Delete of
// the selected box as the menu sends it, Undo Move twice, and a double
// click that no hit handler takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/recording_methodologies.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "procdata/core/globals.h"
#include "uiresources/command_ids.h"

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
    pm::diagramwin::SetDiagramWindowHost(nullptr);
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

// Every id the window's command set takes, as ranges: the object commands of
// the context menus and of the explorer's box menus, the display toggles,
// the editing options, and the diagram, model, arrow, chart and tree
// commands, with the id between the options and the two keyboard commands
// among the dumps that it takes only to pass them on.
struct IdRange {
  UINT first, last;
};
constexpr IdRange kTakenIds[] = {
    {25271, 25274}, {25276, 25276}, {25278, 25286}, {25291, 25291}, {25206, 25206},
    {25296, 25302}, {25320, 25329}, {25340, 25340}, {25342, 25343}, {25373, 25375},
    {25380, 25381}, {25383, 25392}, {25400, 25406}, {25410, 25412}, {25450, 25457},
    {25510, 25512}, {25520, 25522}, {25525, 25526}, {25530, 25531}, {25545, 25553},
    {25560, 25564}, {25566, 25573}, {25580, 25582}, {25732, 25737}, {57643, 57643}};
bool Taken(UINT id) {
  for (const IdRange& r : kTakenIds)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

TEST_F(WindowCommandsTest, TheCommandSetTakesItsIdsAndGivesTheirMenuState) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Command set");
  ASSERT_NE(f, nullptr);
  using namespace pm::uiresources;
  // Which ids the set takes: a probe answers for exactly those.
  for (UINT id = 25200; id < 26000; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(f->OnDiagramCommand(id, CN_COMMAND_PROBE, nullptr) != FALSE, Taken(id));
  }
  EXPECT_TRUE(f->OnDiagramCommand(NumberOf(kCmdActivityUndoMove), CN_COMMAND_PROBE, nullptr));
  for (const CommandId id : {kCmdModelArrowEditor, kCmdModelEntityAttributeEditor, kCmdEditPaste,
                             kCmdPointerTool, kCmdHelp})
    EXPECT_FALSE(f->OnDiagramCommand(NumberOf(id), CN_COMMAND_PROBE, nullptr)) << NumberOf(id);

  // Menu state: a display toggle shows its option, Print is enabled, Cut /
  // Delete is left to the main frame, the rest keep what their menu gave.
  sModel* m = f->GetModel();
  struct Update {
    UINT id;
    BOOL taken;
    int checked;  // -1: not set
    BOOL enabled;
  };
  m->dispcolors = 1;
  m->showactnums = 0x02;
  const Update updates[] = {{NumberOf(kCmdDisplayColors), TRUE, 1, FALSE},
                            {NumberOf(kCmdDisplayActivityNumber), TRUE, 0, FALSE},
                            {NumberOf(kCmdDisplayDataStoreNumber), TRUE, 1, FALSE},
                            {NumberOf(kCmdFilePrint), TRUE, -1, TRUE},
                            {NumberOf(kCmdEditCutDelete), FALSE, -1, FALSE},
                            {NumberOf(kCmdEditMoveRename), FALSE, -1, FALSE},
                            {NumberOf(kCmdAllowBoxMoveAndDelete), TRUE, -1, FALSE},
                            {NumberOf(kCmdToggleDebugDumps), TRUE, -1, FALSE},
                            {NumberOf(kCmdICOMTrim), TRUE, -1, FALSE},
                            {NumberOf(kCmdModelArrowEditor), FALSE, -1, FALSE}};
  for (const Update& u : updates) {
    SCOPED_TRACE(u.id);
    CCmdUI ui;
    ui.m_nID = u.id;
    ui.checked = -1;
    EXPECT_EQ(f->OnDiagramCommand(u.id, CN_UPDATE_COMMAND_UI, &ui), u.taken);
    EXPECT_EQ(ui.checked, u.checked);
    EXPECT_EQ(ui.m_bEnableChanged, u.enabled);
  }
  EXPECT_FALSE(f->OnDiagramCommand(NumberOf(kCmdFilePrint), CN_UPDATE_COMMAND_UI, nullptr));

  // The ids it takes only to pass on answer no to the command itself.
  EXPECT_FALSE(f->OnDiagramCommand(NumberOf(kCmdToggleDebugDumps), CN_COMMAND, nullptr));
  EXPECT_FALSE(f->OnDiagramCommand(NumberOf(kCmdSaveNow), CN_COMMAND, nullptr));
  EXPECT_FALSE(f->OnDiagramCommand(25454, CN_COMMAND, nullptr));
  EXPECT_TRUE(f->OnDiagramCommand(NumberOf(kCmdViewRedrawDiagram), CN_COMMAND, nullptr));
}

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

// The Model menu's editors and model commands open through the host of the
// subsystem that answers each: the frame's window, the model where the
// editor takes one, a dialog counted open while it runs.
TEST_F(WindowCommandsTest, TheModelEditorsOpenThroughTheSubsystemsThatAnswerThem) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Editors");
  ASSERT_NE(f, nullptr);
  struct Editors : pm::diagramwin::DictionaryEditorHost,
                   pm::diagramwin::CostCenterEditorHost,
                   pm::diagramwin::ArrowDataEditorHost,
                   pm::diagramwin::ModelCommandHost {
    std::vector<std::string> opened;
    HWND frame = nullptr;
    sModel* model = nullptr;
    void Note(const char* what, HWND w, sModel* m = nullptr) {
      opened.push_back(std::string(what) + (w == frame ? "" : " (other window)") +
                       (m == nullptr || m == model ? "" : " (other model)") +
                       (g_inadialog > 0 ? " in dialog" : ""));
    }
    void objectDictionary(HWND w) override { Note("objects", w); }
    void udpDefinitionEditor(HWND w) override { Note("udps", w); }
    void costCenterEditor(HWND w) override { Note("cost centers", w); }
    void arrowDataEditor(HWND w, sModel* m) override { Note("arrow data", w, m); }
    void modelCommand(pm::uiresources::CommandId id, HWND w) override {
      Note(std::to_string(NumberOf(id)).c_str(), w);
    }
  } editors;
  editors.frame = f->m_hWnd;
  editors.model = f->GetModel();
  pm::diagramwin::SetDictionaryEditorHost(&editors);
  pm::diagramwin::SetCostCenterEditorHost(&editors);
  pm::diagramwin::SetArrowDataEditorHost(&editors);
  pm::diagramwin::SetModelCommandHost(&editors);
  using namespace pm::uiresources;
  const struct {
    UINT id;
    const char* opened;
  } cases[] = {{NumberOf(kCmdModelDiagramObjectEditor), "objects"},
               {NumberOf(kCmdModelUDPDefinitionEditor), "udps"},
               {NumberOf(kCmdModelCostCenterEditor), "cost centers"},
               {NumberOf(kCmdModelArrowData), "arrow data in dialog"},
               {NumberOf(kCmdActivitySplitModel), "25520"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    editors.opened.clear();
    f->SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(editors.opened, std::vector<std::string>{c.opened});
    EXPECT_EQ(g_inadialog, 0);
  }
  pm::diagramwin::SetDictionaryEditorHost(nullptr);
  pm::diagramwin::SetCostCenterEditorHost(nullptr);
  pm::diagramwin::SetArrowDataEditorHost(nullptr);
  pm::diagramwin::SetModelCommandHost(nullptr);
  // Without the hosts the defaults stand in: the editors handed over before
  // hear nothing more, and the commands open no dialog, ask nothing and
  // leave the window as it was.
  editors.opened.clear();
  int dialogs = 0;
  const auto driver = pm::platform::ui::SetDialogDriver([&dialogs](QDialog& d) {
    ++dialogs;
    d.reject();
  });
  const std::size_t asked = (*boxes_)->Calls().size();
  const int boxes = BoxCount(f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    f->SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(g_inadialog, 0);
  }
  pm::platform::ui::SetDialogDriver(driver);
  EXPECT_EQ(editors.opened, std::vector<std::string>{});
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ((*boxes_)->Calls().size(), asked);
  EXPECT_EQ(BoxCount(f), boxes);
  EXPECT_EQ(dynamic_cast<CChildFrame*>(frame_->MDIGetActive()), f);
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
