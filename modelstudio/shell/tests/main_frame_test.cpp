// The main frame started with the application: its status bar, toolbars and
// palettes, the drawing tools, the zoom combo, the show/hide commands, the
// accelerators kept from explorer trees and dictionary windows, and the
// menu bar that follows the active child.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/model_windows.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/window_class.h"
#include "platform/core/winerror.h"
#include "platform/gdi/fake_window.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

namespace {
using namespace pm::shell;

// The palettes, tools and zoom texts without a window.
TEST(ToolbarRules, PaletteFollowsMethodologyAndTreeKind) {
  // The first argument is the methodology, the second says whether the diagram is a tree. The tree
  // flag decides for methodology 2, but 4 keeps the org chart palette with and without it.
  EXPECT_EQ(PaletteFor(0, false), Palette::Idef0);
  EXPECT_EQ(PaletteFor(1, false), Palette::Dfd);
  EXPECT_EQ(PaletteFor(2, false), Palette::Idef3);
  EXPECT_EQ(PaletteFor(3, false), Palette::SwimLane);
  EXPECT_EQ(PaletteFor(4, false), Palette::OrgChart);
  EXPECT_EQ(PaletteFor(4, true), Palette::OrgChart);
  EXPECT_EQ(PaletteFor(2, true), Palette::Tree);
  EXPECT_EQ(PaletteFor(9, false), Palette::Idef0) << "unknown methodology";
  for (Palette p : {Palette::Idef0, Palette::Dfd, Palette::Idef3, Palette::SwimLane}) {
    const std::vector<UINT> b = ButtonNumbers(PaletteButtons(p));
    ASSERT_GE(b.size(), 7u);
    // With i from 0 to 4, positions 2 to 6 must hold 25903 to 25907 in this order. The button of
    // arrow type t is therefore 25903 + t, which the test with a model open uses to work out the
    // one visible type button.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b[2 + i], 25903u + i) << "arrow types at 2 to 6";
  }
}

TEST(ToolbarRules, BidirectionalShowsAsPrecedenceOnIdef0Idef3AndSwimLane) {
  // The arrow type sits in the upper four bits of the byte, so type 3 is passed as 3 << 4 = 48.
  // The second argument is the methodology: 48 shows as type 0 on methodologies 0, 2 and 3, and
  // stays 3 on 1.
  const BYTE bidirectional = 3 << 4;
  EXPECT_EQ(ShownArrowType(bidirectional, 0), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 2), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 3), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 1), 3) << "DFD keeps bidirectional";
  EXPECT_EQ(ShownArrowType(1 << 4, 0), 1);
  EXPECT_EQ(ShownArrowType(9 << 4, 1), 0) << "a type above 4 shows the first";
}

TEST(ToolbarRules, ArrowTypesAreOneToolWithOneCursor) {
  // The loop counts command numbers, not tools, so every number from the first to the last must
  // belong to the arrow tool. A different tool numbered between the two would fail here.
  for (UINT number = NumberOf(pm::uiresources::kCmdArrowTool);
       number <= NumberOf(pm::uiresources::kCmdReferentArrowTool); ++number) {
    const pm::uiresources::CommandId id = pm::uiresources::CommandIdOfNumber(number);
    EXPECT_EQ(ToolOf(id), kToolArrow);
    EXPECT_EQ(ToolCursor(id), 307);
  }
  EXPECT_EQ(ToolCursor(pm::uiresources::kCmdPointerTool), 0);
  EXPECT_EQ(ToolCursor(pm::uiresources::kCmdActivityBoxTool3), 318);
  EXPECT_EQ(ToolCursor(pm::uiresources::kCmdGoToSiblingDiagram), 0)
      << "a command that is no tool shows the arrow";
}

// A result of 0 means "not a zoom", which is why "0" itself cannot be a valid entry. A leading
// blank, a plus sign and a closing percent sign are accepted, so " +50%" gives 50, while a percent
// sign in front gives 0. 1 and 1000 are the bounds, and the long row of nines must be refused, not
// cut down to some smaller number.
TEST(ToolbarRules, ZoomTextTakesOneToOneThousandOnly) {
  const struct {
    const char* text;
    int percent;
  } cases[] = {{"75%", 75}, {"120", 120}, {" +50%", 50},  {"abc", 0},  {"0", 0},
               {"-20", 0},  {"1", 1},     {"1000", 1000}, {"1001", 0}, {"99999999999999", 0},
               {"", 0},     {"%75", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseZoomText(c.text), c.percent);
  }
  // The result is the position, from 1, of the matching name among the three given, and 0 when
  // none matches. Case, a leading blank and a doubled inner blank make no difference.
  EXPECT_EQ(NamedZoom(" full  border", "Full Border", "Full Diagram", "Full Sheet"), 1);
  EXPECT_EQ(NamedZoom("Full Sheet", "Full Border", "Full Diagram", "Full Sheet"), 3);
  EXPECT_EQ(NamedZoom("abc", "Full Border", "Full Diagram", "Full Sheet"), 0);
  EXPECT_EQ(ZoomText(100), "100%");
}

// One diagram of a model standing in for the current diagram window.
struct FakeWindow {
  sModel model{};
  sDiagr diagrams[2]{};
  sPage page{};
  _sCww cww{};
  // The constructor ends with Show, so declaring a FakeWindow is enough to have a current
  // workspace. It does not touch gp_cm: a test that needs a current model sets it to &window.model
  // and clears it again, because the model goes with this object.
  FakeWindow() {
    model.dgrs = diagrams;
    model.dgrslots = 2;
    for (sDiagr& d : diagrams) d.model = &model;
    cww.model = &model;
    cww.page = &page;
    page.zoom = 100;
    Show(0, 0, kDiagDecomposition);
  }
  // The current workspace never outlives the window that stands for it.
  ~FakeWindow() {
    // Only its own workspace is withdrawn. A workspace that a test has put in g_cww since then
    // stays current.
    if (g_cww == &cww) g_cww = nullptr;
  }
  // The members point at one another: the diagrams at the model, the workspace at the model and
  // the page. A copy would still refer to the parts of its source.
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;
  // The index must be 0 or 1, the slots of the array above. Only the chosen diagram changes, and
  // the frame is not told, so a test calls UpdateToolbars after Show to make the toolbars follow.
  void Show(int index, int meth, int kind) {
    diagrams[index].meth = static_cast<BYTE>(meth);
    diagrams[index].kind = kind;
    cww.dgrs = diagrams;
    cww.dgrid = index;
    g_cww = &cww;
  }
};

class FrameTest : public pm::test::StartedProgramTest {
 protected:
  // Lists the ids in the order of the bar and leaves out hidden buttons, so the result can be
  // compared directly with the ButtonNumbers of a palette. A missing toolbox gives an empty list.
  std::vector<UINT> VisibleToolbox() const {
    std::vector<UINT> ids;
    CToolBar* box = frame_->GetToolBar(kToolboxBar);
    for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
      const UINT id = box->GetItemID(i);
      if (!box->IsButtonHidden(id)) ids.push_back(id);
    }
    return ids;
  }
  // Asks as a menu does when it opens: with TRUE, DoUpdate disables a command that has no handler.
  // The probe starts at -1 and only a 0 counts as disabled, so a command whose update never calls
  // Enable reads as enabled.
  bool Enabled(UINT id) {
    struct Probe : CCmdUI {
      int enabled = -1;
      void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(frame_, TRUE);
    return probe.enabled != 0;
  }
  bool Checked(UINT id) {
    // The update handler of the command, as a menu item or button runs it.
    struct Probe : CCmdUI {
      // The -1 stays when the handler does not call SetCheck, and the command then reads as
      // unchecked. So does any state other than 1.
      int check = -1;
      void SetCheck(int on) override { check = on; }
    } probe;
    probe.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
    return probe.check == 1;
  }
};

TEST_F(FrameTest, StatusBarHasFivePanesAndPaneOneIsFourTimesPaneTwo) {
  ASSERT_TRUE(started_);
  ASSERT_NE(frame_, nullptr);
  CStatusBar& bar = frame_->StatusBar();
  ASSERT_EQ(bar.GetCount(), 5);
  EXPECT_EQ(bar.GetItemID(2), 59137u);
  EXPECT_EQ(bar.GetItemID(3), 59138u);
  EXPECT_EQ(bar.GetItemID(4), 59139u);
  UINT id = 0, style = 0;
  int w1 = 0, w2 = 0;
  bar.GetPaneInfo(2, id, style, w2);
  bar.GetPaneInfo(1, id, style, w1);
  // Needed for the ratio below: two panes of width 0 would satisfy 0 == 4 * 0 as well.
  EXPECT_GT(w2, 0);
  EXPECT_EQ(w1, 4 * w2);
}

TEST_F(FrameTest, FourToolbarsWithTheirButtonsAndTheDictionaryBarHidden) {
  ASSERT_NE(frame_, nullptr);
  // The default toolbars: id, shown at first, buttons in order (0 a separator).
  const struct {
    UINT id;
    bool visible;
    std::vector<UINT> buttons;
  } bars[] = {
      {59407,
       true,
       {25900, 25901, 25903, 25904, 25905, 25906, 25907, 25909, 25910, 25912, 25911, 25913, 25914}},
      {59408,
       true,
       {25200, 25201, 25203, 0, 25206, 0, 25780, 0, 25753, 0, 25751, 25752, 0, 25376, 0, 25313, 0,
        25775}},
      {59409,
       true,
       {25240, 25242, 0, 25244, 0, 25248, 0, 25247, 25246, 25245, 0, 25250, 25252, 0, 25253}},
      {59410, false, {25706, 25703, 25704, 25701, 25702, 25712}},
  };
  for (const auto& def : bars) {
    SCOPED_TRACE(def.id);
    CToolBar* bar = frame_->GetToolBar(def.id);
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> buttons;
    for (int i = 0; i < bar->GetCount(); ++i) buttons.push_back(bar->GetItemID(i));
    // The row's position in bars is also its index in DefaultToolbars(), so the rows must keep the
    // order of that table. The buttons are compared twice, with the table and with the ids written
    // out above, so that changing the table alone does not change what is expected.
    EXPECT_EQ(buttons, ButtonNumbers(DefaultToolbars()[&def - bars].buttons));
    EXPECT_EQ(buttons, def.buttons);
    // isHidden tells whether the bar itself was hidden. isVisible would also be false for a shown
    // bar whose frame is not on the screen.
    EXPECT_EQ(bar->GetWidget()->isHidden(), !def.visible);
  }
  ASSERT_NE(frame_->ZoomCombo(), nullptr) << "25753 is the zoom combo";
  // The show/hide command toggles the bar and its update checks the item.
  EXPECT_FALSE(Checked(25716));
  frame_->SendMessage(WM_COMMAND, 25716, 0);
  EXPECT_TRUE(Checked(25716));
  EXPECT_TRUE(Checked(25775));
  frame_->SendMessage(WM_COMMAND, 25775, 0);
  EXPECT_FALSE(Checked(25312)) << "25775 and 25312 share the repository bar";
}

TEST_F(FrameTest, ToolboxFollowsDiagramKindAndTunnelFallsBackToPointer) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  std::vector<std::pair<int, int>> trees;
  static std::vector<std::pair<int, int>>* s_trees = nullptr;
  s_trees = &trees;
  SetMethodTreeCall([](int kind, int diagram) { s_trees->emplace_back(kind, diagram); });

  frame_->SendMessage(WM_COMMAND, 25908, 0);  // the tunnel tool, on no palette
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25908u);
  // UpdateToolbars is given only the methodology, yet the tree call recorded below names diagram
  // 1. That index comes from the current workspace, so Show has to run first.
  window.Show(1, 1, kDiagDecomposition);
  frame_->UpdateToolbars(1);
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u)
      << "the tunnel tool falls back to the pointer";
  CToolBar* box = frame_->GetToolBar(kToolboxBar);
  ASSERT_EQ(box->GetCount(), static_cast<int>(PaletteButtons(Palette::Dfd).size()));
  ASSERT_FALSE(trees.empty());
  EXPECT_EQ(trees.back(), std::make_pair(2, 1)) << "DFD method tree for diagram 1";

  // On a node tree the method tree call gets -1 in place of a diagram index. Methodology 4 asks
  // for tree kind 4 with the org chart palette, methodology 2 for kind 5 with the tree palette.
  window.Show(0, 4, kDiagNodeTree);
  frame_->UpdateToolbars(4);
  EXPECT_EQ(VisibleToolbox(), ButtonNumbers(PaletteButtons(Palette::OrgChart)));
  EXPECT_EQ(trees.back(), std::make_pair(4, -1));
  window.Show(0, 2, kDiagNodeTree);
  frame_->UpdateToolbars(2);
  EXPECT_EQ(VisibleToolbox(), ButtonNumbers(PaletteButtons(Palette::Tree)));
  EXPECT_EQ(trees.back(), std::make_pair(5, -1));
}

TEST_F(FrameTest, OneArrowTypeToolShowsAndTheArrowToolChecksIt) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  const struct {
    int meth;
    UINT shown;
  } cases[] = {{0, 25903}, {2, 25903}, {1, 25906}};
  // Type 3 belongs to button 25903 + 3 = 25906, which only the DFD row expects. The other two rows
  // show it as type 0 and so expect 25903.
  g_arrtyp = 3 << 4;  // bidirectional
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meth);
    window.Show(0, c.meth, kDiagDecomposition);
    frame_->UpdateToolbars(c.meth);
    CToolBar* box = frame_->GetToolBar(kToolboxBar);
    // Hidden must equal "is not the expected one" for each of the five ids, so the loop checks
    // both that the right button shows and that the other four do not.
    for (UINT id = 25903; id <= 25907; ++id) EXPECT_EQ(box->IsButtonHidden(id), id != c.shown);
  }
  // The last row left the DFD toolbox up, with 25906 visible and 25904 hidden. Choosing the hidden
  // type still selects the one arrow tool, 25902, and the check mark goes to the button that can
  // be seen.
  frame_->SendMessage(WM_COMMAND, 25904, 0);
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25902u);
  EXPECT_TRUE(Checked(25906)) << "the visible arrow-type button is checked";
  EXPECT_FALSE(Checked(25900));
  EXPECT_EQ(app_.m_hcurCurrent, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(307)));
}

TEST_F(FrameTest, ZoomComboTakesPercentsNamesAndPutsTheZoomBackOtherwise) {
  ASSERT_NE(frame_, nullptr);
  CComboBox* combo = frame_->ZoomCombo();
  ASSERT_NE(combo, nullptr);
  // RegisterWindowMessage gives the same number for the same text throughout the session, so the
  // test and the frame agree on the message by its name. After the first notification the list
  // must hold its eight entries, with entry 3 selected.
  const UINT notify = RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY");
  frame_->SendMessage(notify, MAKEWPARAM(kZoomComboControl, 0x101), 0);
  ASSERT_EQ(combo->GetCount(), 8);
  EXPECT_EQ(combo->GetCurSel(), 3);

  FakeWindow window;
  ASSERT_NE(app_.m_pDictionaryTemplate, nullptr);
  // Any active child stands for the diagram window here.
  ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Arrow, TRUE),
            nullptr);
  QApplication::processEvents();
  static std::vector<int>* s_zooms = nullptr;
  std::vector<int> zooms;
  s_zooms = &zooms;
  struct Zoom : NoDiagramZoom {
    // Notes the call and then stores the percent in the page and the workspace, where the frame
    // can find it when it writes the combo's text again. That is how "75%" stays on show after the
    // refused "abc".
    void setZoomPercent(CMDIChildWnd*, int percent) override {
      s_zooms->push_back(percent);
      // As the program's zoom does: the window draws the page at it.
      g_cww->page->zoom = percent;
      g_cww->zoom = percent;
    }
    // The -3 marks a sheet zoom in the list and cannot be mistaken for a percent. The stored zoom
    // is left alone, so the combo is expected to go back to "75%" after "full sheet".
    void zoomToSheet(CMDIChildWnd*) override { s_zooms->push_back(-3); }
  };
  static Zoom zoom;
  SetDiagramZoomHost(&zoom);
  const struct {
    const char* typed;
    int zoom;  // the call made, 0 none
    const char* shown;
  } cases[] = {{"75%", 75, "75%"}, {"abc", 0, "75%"},         {"2000", 0, "75%"},
               {"0", 0, "75%"},    {"full sheet", -3, "75%"}, {"1000", 1000, "1000%"}};
  // The rows build on each other: the 75 of the first is what the next four fall back to. Another
  // order of rows would need other texts in the shown column.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    zooms.clear();
    combo->SetText(c.typed);
    frame_->SendMessage(notify, MAKEWPARAM(kZoomComboControl, 0x201), 0);
    EXPECT_EQ(zooms, c.zoom != 0 ? std::vector<int>{c.zoom} : std::vector<int>{});
    EXPECT_EQ(combo->GetText(), c.shown);
  }
}

TEST_F(FrameTest, MenuBarFollowsTheActiveChild) {
  ASSERT_NE(frame_, nullptr);
  EXPECT_EQ(frame_->GetMenuResource(), 25101u);
  ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Activity, TRUE),
            nullptr);
  // Activating the child may leave events waiting, so they are handled before the frame is asked
  // which menu it has now.
  QApplication::processEvents();
  EXPECT_EQ(frame_->GetMenuResource(), 25107u);
}

// With an explorer tree focused, a label edit or a dictionary window, the
// keys of the frame's table that a tree, an edit or a grid use themselves
// go on to the window; every other key of the table is the frame's.
TEST_F(FrameTest, AcceleratorsLeaveTreesEditsAndDictionariesOnlyTheirOwnKeys) {
  ASSERT_NE(frame_, nullptr);
  struct Explorer : NoFrameExplorer {
    bool treeFocus = false, labelEdit = false;
    bool labelEditActive() override { return labelEdit; }
    bool treeHasFocus() override { return treeFocus; }
  } explorer;
  SetFrameExplorerHost(&explorer);
  struct Dictionaries : NoDictionaryCommandWindows {
    bool open = false;
    bool windowExists() override { return open; }
  } dictionaries;
  SetDictionaryCommandHost(&dictionaries);
  // The frame's own keys, each sent as Save (25203), which is enabled here:
  // a key is taken exactly when the frame translates it.
  const std::vector<pm::platform::AccelEntry> table = frame_->TakeAccelerators();
  // The commands are replaced in a copy. The table as taken from the frame is needed twice more,
  // to check that the keys below are in it and to give it back at the end.
  std::vector<pm::platform::AccelEntry> asSave = table;
  for (pm::platform::AccelEntry& e : asSave) e.cmd = 25203;
  frame_->GiveAccelerators(asSave);
  // Save's own rule wants an open window, and this test has none, so the rule is replaced by one
  // that enables it always. The call returns the handler it replaces, which is put back at the
  // end.
  const FrameUpdateHandler update =
      SetFrameUpdateHandler(pm::uiresources::kCmdFileSave, [](CCmdUI* ui) { ui->Enable(TRUE); });
  struct Key {
    const char* name;
    WORD key;
    BYTE modifiers;
    bool editorKey;  // a key the tree, the edit or the grid uses itself
  } keys[] = {{"Ctrl+S", 'S', FCONTROL, false},
              {"Ctrl+N", 'N', FCONTROL, false},
              {"F7", 0x76, 0, false},
              {"F1", 0x70, 0, false},
              {"Alt+F8", 0x77, FALT, false},
              {"Delete", 0x2E, 0, true},
              {"Ctrl+Delete", 0x2E, FCONTROL, true},
              {"Escape", 0x1B, 0, true},
              {"F2", 0x71, 0, true},
              {"Home", 0x24, 0, true},
              {"Shift+End", 0x23, FSHIFT, true},
              {"Down", 0x28, 0, true},
              {"Shift+Left", 0x25, FSHIFT, true}};
  // A key that is missing from the table could not be taken in any state. Checking this first
  // keeps such a gap from looking like a key that was left to the editor.
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const pm::platform::AccelEntry& e) {
      // The three modifier bits must match exactly, which tells Delete from Ctrl+Delete. Other
      // bits of fVirt, such as FVIRTKEY, are masked out.
      return e.key == k.key && (e.fVirt & (FSHIFT | FCONTROL | FALT)) == k.modifiers;
    })) << "a key of the frame's table";
  }
  struct State {
    const char* name;
    bool tree, edit, dict;
  } states[] = {{"nothing", false, false, false},
                {"explorer tree focused", true, false, false},
                {"label edit", false, true, false},
                {"dictionary window", false, false, true}};
  for (const State& st : states) {
    explorer.treeFocus = st.tree;
    explorer.labelEdit = st.edit;
    dictionaries.open = st.dict;
    const bool editor = st.tree || st.edit || st.dict;
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(st.name) + ", " + k.name);
      // The message carries only the key code, so Shift, Ctrl and Alt are set as the state of the
      // keyboard. With Alt down the key arrives as WM_SYSKEYDOWN, as Windows sends it.
      pm::platform::ui::SetKeyModifiers((k.modifiers & FSHIFT) != 0, (k.modifiers & FCONTROL) != 0,
                                        (k.modifiers & FALT) != 0);
      MSG msg{};
      msg.hwnd = frame_->m_hWnd;
      msg.message = (k.modifiers & FALT) != 0 ? WM_SYSKEYDOWN : WM_KEYDOWN;
      msg.wParam = k.key;
      const bool taken = frame_->PreTranslateMessage(&msg) != FALSE;
      // The frame passes a key on only when both conditions hold. With the tree focused, Delete
      // goes to the tree but Ctrl+S is still taken. With nothing focused, Delete is the frame's
      // too.
      EXPECT_EQ(taken, !(editor && k.editorKey));
    }
  }
  // The key state, the handler, the table and the two hosts are all set outside this test's scope.
  // The explorer and dictionary hosts are locals here, so they must be withdrawn before the
  // function ends.
  pm::platform::ui::SetKeyModifiers(false, false, false);
  SetFrameUpdateHandler(pm::uiresources::kCmdFileSave, update);
  frame_->GiveAccelerators(table);
  SetDictionaryCommandHost(nullptr);
  SetFrameExplorerHost(nullptr);
}

}  // namespace

namespace {
using namespace pm::shell;

// The state a command's precondition and update rule read.
struct CommandState {
  const char* name;
  bool window;
  bool child;
  bool model;  // gp_cm
  int arrows;
  int entities;
  DWORD flags;
  int sources;
};

class CommandMapTest : public FrameTest {
 protected:
  CommandMapTest() { ResetFrameCommands(); }
  // The model that gp_cm points to may be that of a FakeWindow in the test body, which is gone by
  // now. It is cleared here, before the destructors of the base fixtures run.
  ~CommandMapTest() override {
    ResetFrameCommands();
    gp_cm = nullptr;
  }
  // The child field is not handled here, because an active MDI child has to be opened and the test
  // does that itself. Both pointers are written in every state: the FakeWindow made itself current
  // when it was built, so a state without a window has to clear g_cww.
  void Apply(const CommandState& s, FakeWindow& window) {
    window.model.nicoms = s.arrows;
    window.model.nents = s.entities;
    window.model.mflags = s.flags;
    window.model.nextrecs = s.sources;
    g_cww = s.window ? &window.cww : nullptr;
    gp_cm = s.model ? &window.model : nullptr;
  }
  // The recording handlers capture nothing, so they reach the list through this static. It lives
  // as long as the program and has to be cleared before each command is sent.
  static std::vector<std::pair<UINT, DWORD>>& Calls() {
    static std::vector<std::pair<UINT, DWORD>> calls;
    return calls;
  }
};

// Every command the frame answers reaches its handler exactly when its
// precondition holds, under its help context, and its update enables it in
// the states its rule names. The expectations are written out here, one
// line per command (or range).
TEST_F(CommandMapTest, EveryCommandReachesItsHandlerWithItsRules) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  const CommandState states[] = {
      {"nothing open", false, false, false, 0, 0, 0, 0},
      {"model without window", false, false, true, 0, 0, 0, 0},
      {"empty window", true, false, true, 0, 0, 0, 0},
      {"window with arrows and entities", true, false, true, 3, 2, 0, 0},
      {"written as 4.1", true, false, true, 3, 2, kModelWritten41, 0},
      {"with source data models", true, false, true, 3, 2, 0, 1},
      {"an active child", true, true, true, 3, 2, 0, 0},  // last: the child stays
  };
  // needs: "-" nothing, "W" a diagram window, "WM" a window with a model,
  // "C" an active MDI child, "M" a current model, "x" the child window's
  // command (the frame has only its update). enabled: one character per
  // state above, "" for a command without update (always enabled).
  const struct {
    UINT first, last;
    const char* needs;
    DWORD help;
    const char* enabled;
  } commands[] = {
      {25201, 25201, "-", 0, ""},
      {25202, 25202, "WM", 0, ""},
      {25203, 25203, "WM", 0, "0011111"},
      {25204, 25204, "WM", 0, ""},
      {25205, 25205, "-", 0, ""},
      {25207, 25207, "-", 0, ""},
      {25210, 25210, "W", 0, "0001001"},
      {25211, 25211, "W", 13000, ""},
      {25212, 25212, "W", 13001, "0001111"},
      {25213, 25213, "C", 452, ""},
      {25214, 25214, "W", 0, "0001111"},
      {25215, 25215, "W", 0, ""},
      {25217, 25217, "W", 13004, ""},
      {25218, 25218, "W", 13005, ""},
      {25219, 25219, "C", 454, ""},
      {25220, 25220, "C", 453, ""},
      {25221, 25221, "W", 0, "0001111"},
      {25223, 25224, "W", 0, ""},
      {25226, 25227, "-", 0, ""},
      {25228, 25228, "W", 0, ""},
      {NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile),
       NumberOf(pm::uiresources::kCmdObjectApiCreateModel), "-", 0, ""},
      {25286, 25286, "x", 0, "0000000"},
      {25287, 25287, "x", 0, "0000000"},
      {25291, 25291, "x", 0, "0000000"},
      {25288, 25288, "C", 387, ""},
      {25289, 25290, "C", 465, ""},
      {25330, 25330, "C", 465, ""},
      {25912, 25912, "C", 465, ""},
      {25260, 25270, "M", 0, ""},
      {25292, 25292, "M", 0, ""},
      {25294, 25294, "M", 0, ""},
      {25293, 25293, "-", 0, ""},
      {25295, 25295, "-", 0, ""},
      {25275, 25275, "W", 0, ""},
      {25277, 25277, "C", 383, ""},
      {25378, 25378, "-", 0, ""},
      {25780, 25790, "W", 0, ""},
      {25360, 25366, "W", 0, ""},
      {25367, 25367, "-", 25367, ""},
      {25370, 25370, "-", 382, ""},
      {25376, 25376, "WM", 392, "0011111"},
      {25377, 25377, "-", 393, ""},
      {25379, 25379, "W", 568, ""},
      {25371, 25371, "-", 455, "0011111"},
      {25240, 25253, "-", 0, ""},
      {25800, 25899, "-", 0, ""},
      {25422, 25432, "-", 0, ""},
      {25368, 25368, "-", 0, ""},
      {25933, 25937, "-", 0, ""},
      {25911, 25911, "-", 0, ""},
      {25913, 25914, "-", 0, ""},
      {25341, 25341, "-", 0, ""},
      {25344, 25344, "-", 0, ""},
  };
  // Nothing in the frame's table that is not listed here.
  for (const FrameCommand& c : FrameCommands()) {
    // This is the reverse of the loop over the rows below. That loop would not notice a command
    // added to the frame's table without a row here.
    for (UINT id = NumberOf(c.first); id <= NumberOf(c.last); ++id) {
      const bool listed =
          std::any_of(std::begin(commands), std::end(commands),
                      [id](const auto& e) { return id >= e.first && id <= e.last; });
      EXPECT_TRUE(listed) << id << " is in the frame's table but not expected";
    }
  }
  // Each code maps to fields of the state, and "x" falls through to false: for those commands the
  // frame must not call the handler in any state.
  const auto runs = [](const std::string& needs, const CommandState& s) {
    if (needs == "-") return true;
    if (needs == "W") return s.window;
    if (needs == "WM") return s.window && s.model;
    if (needs == "C") return s.child;
    if (needs == "M") return s.model;
    return false;
  };
  for (std::size_t si = 0; si < std::size(states); ++si) {
    const CommandState& s = states[si];
    if (s.child) {
      ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Arrow, TRUE),
                nullptr);
      QApplication::processEvents();
      ASSERT_NE(frame_->MDIGetActive(), nullptr);
    }
    for (const auto& c : commands) {
      for (UINT id = c.first; id <= c.last; ++id) {
        SCOPED_TRACE(std::string(s.name) + " / " + std::to_string(id));
        // The state is set again for each command, so that one command cannot change the state in
        // which the next is judged.
        Apply(s, window);
        Calls().clear();
        SetFrameCommandHandler(
            pm::uiresources::CommandIdOfNumber(id), [](pm::uiresources::CommandId got) {
              Calls().emplace_back(NumberOf(got), pm::platform::NumberOf(g_helpid));
            });
        g_helpid = pm::uiresources::kHelpNone;
        frame_->SendMessage(WM_COMMAND, id, 0);
        if (runs(c.needs, s)) {
          ASSERT_EQ(Calls().size(), 1u);
          EXPECT_EQ(Calls()[0].first, id);
          // A row with help 0 expects 1, the number g_helpid has when the command leaves it at
          // kHelpNone.
          EXPECT_EQ(Calls()[0].second, c.help != 0 ? c.help : 1u);
          EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone) << "the help context is put back";
        } else {
          EXPECT_TRUE(Calls().empty());
        }
        SetFrameCommandHandler(pm::uiresources::CommandIdOfNumber(id), nullptr);
        if (*c.enabled != '\0') {
          // The string is indexed by the state, so it needs one character per row of states.
          // "0011111" for Save turns to 1 at index 2, the empty window, since neither "nothing
          // open" nor "model without window" has a window. A new state means another character in
          // every string that is not empty.
          EXPECT_EQ(Enabled(id), c.enabled[si] == '1');
        }
      }
    }
  }
}

// The update rules in the states that matter.
TEST_F(CommandMapTest, UpdateRulesFollowTheModel) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  // Arrows, entities and a model are all present, so only the missing window can turn the two
  // commands off. The states that follow work the same way: each takes away or adds one thing and
  // leaves the other conditions met.
  Apply({"no window", false, false, true, 3, 2, 0, 0}, window);
  EXPECT_FALSE(Enabled(25203)) << "Save needs a window";
  EXPECT_FALSE(Enabled(25376));
  Apply({"no arrows", true, false, true, 0, 2, 0, 0}, window);
  EXPECT_TRUE(Enabled(25203));
  EXPECT_FALSE(Enabled(25212)) << "Export Arrows without arrows";
  EXPECT_TRUE(Enabled(25214));
  EXPECT_TRUE(Enabled(25210));
  Apply({"4.1", true, false, true, 1, 2, kModelWritten41, 0}, window);
  EXPECT_TRUE(Enabled(25212));
  EXPECT_FALSE(Enabled(25210)) << "after a 4.1 export the 3.5.2 export is off";
  EXPECT_TRUE(Enabled(25221));
  Apply({"no entities", true, false, true, 1, 0, 0, 0}, window);
  EXPECT_FALSE(Enabled(25214));
  EXPECT_FALSE(Enabled(25221));

  struct Selected : NoDrawingQueries {
    int selectedOnPage() override { return count; }
    int count = 0;
  } q;
  // In the table test, without this host, 25291 is expected off in every state. Here a window is
  // open and the host decides: one selected object enables the command, two disable it.
  SetDrawingQueryHost(&q);
  q.count = 1;
  EXPECT_TRUE(Enabled(25291));
  q.count = 2;
  EXPECT_FALSE(Enabled(25291)) << "Move/Rename with two objects selected";
  // The count goes back to 1, so that only the tree diagram can explain the disabled commands
  // below.
  q.count = 1;
  window.Show(0, 0, kDiagNodeTree);
  EXPECT_FALSE(Enabled(25291)) << "Move/Rename on a tree diagram";
  EXPECT_FALSE(Enabled(25286));
  EXPECT_FALSE(Enabled(25287));
  SetDrawingQueryHost(nullptr);
}

TEST_F(CommandMapTest, SpellingOptionsRunWithoutAWindowButSpellingDoesNot) {
  ASSERT_NE(frame_, nullptr);
  static std::vector<UINT> ran;
  ran.clear();
  SetFrameCommandHandler(pm::uiresources::kCmdToolsSpelling,
                         [](pm::uiresources::CommandId id) { ran.push_back(NumberOf(id)); });
  SetFrameCommandHandler(pm::uiresources::kCmdToolsSpellingOptions,
                         [](pm::uiresources::CommandId id) { ran.push_back(NumberOf(id)); });
  // Both handlers write to the same list, so one comparison covers both: 25376 must leave no entry
  // without a window and 25377 must leave one. The fixture's destructor takes the handlers out
  // again.
  g_cww = nullptr;
  frame_->SendMessage(WM_COMMAND, 25376, 0);
  frame_->SendMessage(WM_COMMAND, 25377, 0);
  EXPECT_EQ(ran, std::vector<UINT>{25377});
}

TEST_F(CommandMapTest, DebugDumpCommandTogglesTheFlagAndSaysSo) {
  ASSERT_NE(frame_, nullptr);
  // The flag is not part of the fixture, so it is set to a known value first. The first command
  // then has to switch it on and the second off.
  qn_set_dump_flag(0);
  frame_->SendMessage(WM_COMMAND, 25735, 0);
  EXPECT_NE(qn_get_dump_flag(), 0);
  EXPECT_EQ(frame_->StatusText(), "Model debug dumps activated");
  frame_->SendMessage(WM_COMMAND, 25735, 0);
  EXPECT_EQ(qn_get_dump_flag(), 0);
  EXPECT_EQ(frame_->StatusText(), "Model debug dumps deactivated");
}

}  // namespace

namespace {
TEST_F(FrameTest, DroppedFilesOpenByExtensionAndAnUnknownOneIsReported) {
  ASSERT_NE(frame_, nullptr);
  static std::vector<std::string> opened;
  opened.clear();
  static struct Files : pm::shell::BuiltModelFileOpen {
    pm::shell::OpenedModel openModel(const std::string& p) override {
      // The path is noted and an empty result returned, so no model is loaded and the files need
      // not exist.
      opened.push_back("model " + p);
      return {};
    }
  } files;
  static struct Idl : pm::shell::NoIdlImport {
    // The comma operator notes the path and then yields true, which reports the file as opened.
    bool openIdl(const std::string& p) override { return opened.push_back("idl " + p), true; }
  } idl;
  static struct Xml : pm::shell::NoXmlImport {
    bool openXml(const std::string& p) override { return opened.push_back("xml " + p), true; }
  } xml;
  pm::shell::SetModelFileOpenHost(&files);
  pm::shell::SetIdlOpenHost(&idl);
  pm::shell::SetXmlOpenHost(&xml);
  // The names ending in .XV1 and .Xml show that the case of an extension does not matter. The
  // unknown file comes second on purpose for the check: the two after it must still be opened, so
  // one refusal does not end the drop.
  ASSERT_TRUE(pm::platform::ui::DropFiles(
      frame_->m_hWnd, {"/m/a.XV1", "/m/notes.txt", "/m/b.idl", "/m/c.Xml"}, POINT{5, 5}));
  QApplication::processEvents();
  EXPECT_EQ(opened, (std::vector<std::string>{"model /m/a.XV1", "idl /m/b.idl", "xml /m/c.Xml"}));
  ASSERT_FALSE((*boxes_)->Calls().empty());
  const auto& box = (*boxes_)->Calls().back();
  EXPECT_EQ(box.text, "/m/notes.txt is not in Ardel file format.\n\nModel is not loaded.");
  EXPECT_NE(box.type & MB_ICONEXCLAMATION, 0u);
  pm::shell::ResetStartupArgs();
}
}  // namespace

namespace {
TEST_F(FrameTest, LeavingTheProgramEndsAPartialArrowAndComingBackClearsTheFlag) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  struct Cancels : pm::shell::NoActiveDiagram {
    void cancelEdit() override { ++count; }
    int count = 0;
  } cancels;
  pm::shell::SetActiveDiagramHost(&cancels);
  frame_->SendMessage(WM_COMMAND, 25903, 0);
  // Choosing the arrow tool may itself cancel an edit, so the count is read after that command.
  // Only the one further cancel caused by leaving the program is then checked.
  const int cancelsBefore = cancels.count;
  // Two points dug stand for an arrow that is only partly drawn. Leaving the program must set this
  // to 0 and cancel the edit once.
  g_digcnt = 2;
  struct Tips : pm::shell::NoFrameExplorer {
    int closed = 0;
    bool exists() override { return true; }
    void closeTips() override { ++closed; }
  } explorer;
  pm::shell::SetFrameExplorerHost(&explorer);
  frame_->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  pm::shell::SetFrameExplorerHost(nullptr);
  EXPECT_EQ(explorer.closed, 1) << "the explorer's tips go with the program";
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(cancels.count, cancelsBefore + 1);
  EXPECT_EQ(g_premoff, 1);
  frame_->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(g_premoff, 0);
  pm::shell::SetActiveDiagramHost(nullptr);
}

TEST_F(FrameTest, LayoutKeepsTheUsableDiagramAreaOfTheClient) {
  ASSERT_NE(frame_, nullptr);
  frame_->RecalcLayout();
  const QRect client = frame_->MdiArea()->contentsRect();
  // With a client area of 1000 by 700 and scroll bars of 17, the width would be 1000 - 17 - 1 =
  // 982 and the height 700 - 3 * 17 = 649. The sizes are taken from the system here, so the test
  // holds for any scroll bar width.
  EXPECT_EQ(g_scrnsx, client.width() - GetSystemMetrics(SM_CXVSCROLL) - 1);
  EXPECT_EQ(g_scrnsy, client.height() - 3 * GetSystemMetrics(SM_CYHSCROLL));
}
}  // namespace

namespace {
// The frame grabbed offscreen: menus, toolbars, palette and status bar are
// drawn (the picture is kept in the test's temporary folder).
TEST_F(FrameTest, GrabShowsMenusToolbarsAndStatusBar) {
  ASSERT_NE(frame_, nullptr);
  QWidget* w = frame_->GetWidget();
  w->resize(1024, 700);
  QApplication::processEvents();
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The grabbed picture is measured in device pixels: a widget 1024 wide gives 2048 at a ratio of
  // 2. The widget's own width is used because its minimum size may keep it from taking the size
  // asked for.
  EXPECT_EQ(image.width(), w->width() * image.devicePixelRatio());
  // PM_SCREENSHOT_DIR keeps the picture where the run's temporary folder would not.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // TempDir() already ends in a separator, so a slash is added only to the folder from the
  // environment.
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "main_frame.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  RecordProperty("screenshot", path);
  EXPECT_TRUE(frame_->GetToolBar(pm::shell::kToolboxBar)->GetWidget()->isVisible());
  EXPECT_TRUE(frame_->StatusBar().GetWidget()->isVisible());
}
}  // namespace

namespace {
TEST_F(FrameTest, OnlyTheIntlSectionRedrawsTheOpenDiagrams) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  window.page.aawdt = 1000;
  set_scl(&window.cww, 100);
  // The diagram's view keeps what it is asked to repaint.
  pm::platform::gdi::FakeWindow view(1100, 800);
  window.model.ndgrs = 2;
  window.diagrams[0].inuse = kDiagInUse;
  window.diagrams[0].hwnd = view.Handle();
  window.diagrams[1].inuse = 0;
  window.diagrams[1].hwnd = view.Handle();  // a free slot is left alone
  // The diagrams to redraw are found through the current model. It is a local of this test, so the
  // pointer is cleared at the end.
  gp_cm = &window.model;
  const struct {
    const char* section;
    int redrawn;
  } cases[] = {{"Intl", 0}, {"intl ", 0}, {"windows", 0}, {nullptr, 0}, {"intl", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section != nullptr ? c.section : "(none)");
    // Emptied before each message, so that the region holds only what this section caused.
    view.ValidateRect(nullptr);
    frame_->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(c.section));
    EXPECT_EQ(view.UpdateRegion().Empty() ? 0 : 1, c.redrawn);
  }
  gp_cm = nullptr;
}
}  // namespace

namespace {
using namespace pm::shell;

TEST_F(FrameTest, FrameIsOfItsOwnClassRegisteredOnceAndMaximisedStyle) {
  ASSERT_NE(frame_, nullptr);
  char name[32] = {};
  ASSERT_GT(GetClassName(frame_->m_hWnd, name, sizeof name), 0);
  EXPECT_STREQ(name, "ArdelFrame");
  EXPECT_EQ(frame_->GetStyle(), 0x01CF8000u) << "whatever the application asked for";
  WNDCLASS wc;
  // Trying to register the name again shows whether the class exists: the call fails with 0, and
  // the error code, read straight afterwards, tells this from other failures.
  wc.lpszClassName = "ArdelFrame";
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS) << "the class is there already";
  // A second frame of the same run takes the class without registering it again.
  CMainFrame second;
  ASSERT_TRUE(second.LoadFrame(25101, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr));
  char secondName[32] = {};
  GetClassName(second.m_hWnd, secondName, sizeof secondName);
  EXPECT_STREQ(secondName, "ArdelFrame");
  second.DestroyWindow();
}

// An MDI child that records the messages the frame sends it.
class RecordingChild : public CMDIChildWnd {
 public:
  // The log belongs to the test and must outlive the child. With null the child records nothing.
  std::vector<std::pair<UINT, WPARAM>>* log = nullptr;
  // One message is noted, and all of them go on to the base class, so the child still activates
  // and closes as an MDI child does.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ARDEL_ENDSESSION && log != nullptr) log->emplace_back(message, wParam);
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};
// OnDraw is pure virtual in CView, so even a view with nothing to show has to override it before
// it can be created.
class BlankView : public CView {
 public:
  void OnDraw(HDC) override {}
};

// Closing the program: a refused model close keeps everything; otherwise the
// children hear the end of the session, the settings and the bar layout are
// written, and every model is gone.
class FrameCloseTest : public FrameTest {
 protected:
  FrameCloseTest() {
    ResetModelUtils();
    SetModelRepositoryHost(&closer_);
    // A static keeps its value from one test to the next, unlike the fixture's other members, so
    // it is set back each time. It is static because the nested Closer has no pointer to the
    // fixture.
    s_refuse = false;
  }
  // The repository's close: refused while s_refuse, else the model closes.
  struct Closer : NoModelRepository {
    // The result 2 stands for a refused close and leaves the model in the list. For 1 the model is
    // closed first, so the frame must not use the pointer after this call.
    int closeInRepository(sModel* m) override {
      if (s_refuse) return 2;
      close_model(m, 0);
      return 1;
    }
  } closer_;
  ~FrameCloseTest() override { ResetModelUtils(); }
  // An open model shown in a current window workspace.
  sModel* OpenModelWithWindow() {
    // Sets up the links in both directions: the workspace refers to the model, its diagrams and
    // the page, and diagram 0 refers back to the workspace. The model goes to the head of the list
    // and becomes current, as does the workspace. The workspace is cleared before it is filled, so
    // the fields not named here start at zero.
    sModel* m = new_bare_model(1);
    new_base_diag(m, kDiagContext, 0, kMethIdef0);
    auto* ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
    *ww = _sCww{};
    ww->model = m;
    ww->dgrs = m->dgrs;
    ww->dgrid = 0;
    ww->page = m->dgrs[0].page;
    m->dgrs[0].ww = ww;
    m->next = gp_modelhead;
    gp_modelhead = m;
    gp_cm = m;
    g_cww = gp_cww = ww;
    return m;
  }
  // Returns nothing because ASSERT_TRUE needs a void function, and a failure there leaves only
  // this helper, not the test. The log is set before the window is created, and AddChild then
  // takes over ownership of the child.
  void AddRecordingChild(std::vector<std::pair<UINT, WPARAM>>* log) {
    auto child = std::make_unique<RecordingChild>();
    child->log = log;
    ASSERT_TRUE(child->CreateChild(frame_, std::make_unique<BlankView>(), nullptr, 25102));
    frame_->AddChild(std::move(child));
    QApplication::processEvents();
  }
  static inline bool s_refuse = false;
};

TEST_F(FrameCloseTest, ARefusedModelCloseKeepsTheProgramItsModelsAndTheSettingsUnwritten) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = OpenModelWithWindow();
  s_refuse = true;
  g_autosave = 7;
  frame_->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(frame_->m_hWnd));
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_EQ(g_closemodel, 0);
  // The -1 is the default to return when the entry is missing. Getting it back, and not the 7 set
  // above, shows that the close wrote nothing.
  EXPECT_EQ(app_.GetDefaultSectProfileInt("autosave", -1), static_cast<UINT>(-1))
      << "nothing is written when the close is abandoned";
  g_cww = gp_cww = nullptr;
}

TEST_F(FrameCloseTest, CloseTellsTheChildrenWritesTheSettingsAndFreesEveryModel) {
  ASSERT_NE(frame_, nullptr);
  std::vector<std::pair<UINT, WPARAM>> log;
  // Two children show that the message goes to each of them and not just to the active one.
  AddRecordingChild(&log);
  AddRecordingChild(&log);
  OpenModelWithWindow();
  sModel* loose = new_bare_model(2);  // open, but in no window
  // This model is reachable through the list only, so a close that went by the open windows alone
  // would leave it behind.
  loose->next = gp_modelhead;
  gp_modelhead = loose;
  g_autosave = 7;
  g_autosavemode = 2;
  g_to_para_flg = 1;
  RestartAutosaveTimer(frame_->m_hWnd);
  // The timer has to be running now, or the 0 expected after the close would not show that it was
  // stopped.
  ASSERT_NE(g_autotimer, 0u);
  gs_newdiagname = pm::procdata::DupText("left over");
  frame_->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame window is gone";
  EXPECT_EQ(log, (std::vector<std::pair<UINT, WPARAM>>{{0x0404, 1}, {0x0404, 1}}));
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(g_autotimer, 0u);
  EXPECT_EQ(gs_newdiagname, nullptr);
  EXPECT_EQ(app_.GetDefaultSectProfileInt("autosave", -1), 7u);
  EXPECT_EQ(app_.GetDefaultSectProfileInt("autosavemode", -1), 2u);
  EXPECT_EQ(app_.GetDefaultSectProfileInt("paraflg", -1), 1u);
  std::vector<BYTE> layout;
  EXPECT_TRUE(app_.GetProfileBinary(app_.m_strDefaultSection.c_str(), "BarState", layout));
  // The close has ended the frame, so the fixture's pointer is cleared and nothing after the test
  // can reach the frame through it.
  frame_ = nullptr;
}

// The repository side releases each model with a repository block, in list
// order, before the frame frees it.
std::vector<sModel*> g_releasedOnExit;

TEST_F(FrameCloseTest, CloseReleasesEveryModelWithARepositoryBlockBeforeFreeingIt) {
  ASSERT_NE(frame_, nullptr);
  // Only the address matters: a pointer that is not null marks the model as having a block.
  static int block = 0;  // stands for a repository block
  std::vector<sModel*> models;
  for (int i = 0; i < 3; ++i) {
    sModel* m = new_bare_model(2);
    m->next = gp_modelhead;
    gp_modelhead = m;
    if (i != 1) m->qndata = &block;
    // Each new model goes to the head of the list, and inserting at the front keeps the vector in
    // the same order. After three rounds models[0] is the one made last, models[1] is the one with
    // i == 1 and no block, and models[2] is the first made. That is why 0 and 2 are expected, in
    // this order.
    models.insert(models.begin(), m);
  }
  g_releasedOnExit.clear();
  static struct Releases : NoFrameShutdown {
    void releaseModelOnExit(sModel* m) override {
      g_releasedOnExit.push_back(m);
      m->qndata = nullptr;  // the block leaves with its model's release
    }
  } releases;
  SetFrameShutdownHost(&releases);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(g_releasedOnExit, (std::vector<sModel*>{models[0], models[2]}))
      << "each model with a block, from the head of the list";
  EXPECT_EQ(gp_modelhead, nullptr);
  frame_ = nullptr;
}

TEST_F(FrameTest, ToolbarLayoutOfTheLastRunIsRestored) {
  ASSERT_NE(frame_, nullptr);
  // The dictionary bar shown and the standard bar hidden, then saved.
  frame_->SendMessage(WM_COMMAND, 25716, 0);
  frame_->SendMessage(WM_COMMAND, 25310, 0);
  app_.SaveToolBarLayout(frame_);
  CMainFrame next;
  // The new frame must differ from the default in both bars: the dictionary bar is hidden by
  // default and the standard bar is shown. Ignoring the saved layout would fail both checks.
  ASSERT_TRUE(next.LoadFrame(25101, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr));
  EXPECT_FALSE(next.GetToolBar(kDictionaryBar)->GetWidget()->isHidden());
  EXPECT_TRUE(next.GetToolBar(kStandardBar)->GetWidget()->isHidden());
  next.DestroyWindow();
}

TEST_F(FrameTest, OnlyTimerTwoTicksTheAutosaveCountdown) {
  ASSERT_NE(frame_, nullptr);
  // Starting at 5 leaves the count above 0 after the one tick that is expected. Timer 3 must leave
  // it at 5 and timer 2 brings it to 4.
  g_tickcnt = 5;
  frame_->SendMessage(WM_TIMER, 3, 0);
  EXPECT_EQ(g_tickcnt, 5);
  frame_->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(g_tickcnt, 4);
}

TEST_F(FrameTest, CursorHelpAndActivationMessages) {
  ASSERT_NE(frame_, nullptr);
  // The low word of lParam is the hit-test code: 1 is HTCLIENT and 2 is HTCAPTION. TRUE says that
  // the cursor has been set, FALSE leaves it to the default handling.
  EXPECT_EQ(frame_->SendMessage(WM_SETCURSOR, 0, MAKELPARAM(1, 0)), TRUE) << "client area";
  EXPECT_EQ(frame_->SendMessage(WM_SETCURSOR, 0, MAKELPARAM(2, 0)), FALSE) << "elsewhere: default";
  HELPINFO window;
  window.iContextType = HELPINFO_WINDOW;
  EXPECT_EQ(frame_->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&window)), FALSE);
  const size_t before = (*help_)->Calls().size();
  // Common dialogs report their Help button through the registered message "commdlg_help". The
  // message does not name a topic, so the frame takes it from g_helpid, here 455.
  g_helpid = pm::uiresources::kHelpAutoSaveSetup;
  EXPECT_EQ(frame_->SendMessage(RegisterWindowMessage("commdlg_help"), 0, 0), 0);
  ASSERT_EQ((*help_)->Calls().size(), before + 1);
  EXPECT_EQ((*help_)->Calls().back().data, 455u) << "help for the running dialog";
  EXPECT_EQ((*help_)->Calls().back().command, static_cast<UINT>(HELP_CONTEXT));
  g_helpid = pm::uiresources::kHelpNone;
  static struct Discards : NoFrameShutdown {
    bool discard = false;
    bool gridDiscardsNcActivate() override { return discard; }
  } grid;
  SetFrameShutdownHost(&grid);
  grid.discard = true;
  // For WM_NCACTIVATE with FALSE, the answer TRUE lets the deactivation go ahead. Returning FALSE
  // would keep the window from being deactivated.
  EXPECT_EQ(frame_->SendMessage(WM_NCACTIVATE, FALSE, 0), TRUE);
}

TEST_F(FrameTest, StatusMessageMenuChecksMenuPositionsAndMethodTree) {
  ASSERT_NE(frame_, nullptr);
  frame_->ShowStatusMessage(pm::uiresources::PromptOf(pm::uiresources::kCmdFileSave));
  EXPECT_EQ(frame_->StatusText(), "Save") << "the prompt without its tooltip";
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 25201, "Open");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 25203, "Save");
  frame_->SetMenuCheck(&menu, pm::uiresources::kCmdFileSave, TRUE);
  EXPECT_NE(menu.GetMenuState(25203, MF_BYCOMMAND) & MF_CHECKED, 0u);
  frame_->SetMenuCheck(&menu, pm::uiresources::kCmdFileSave, FALSE);
  EXPECT_EQ(menu.GetMenuState(25203, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // Positions count from 0 and include the separator, so Save comes third, at 2. As 0 is a valid
  // position, "not found" has to be -1.
  EXPECT_EQ(find_menu_item_pos(menu.m_hMenu, 25203), 2);
  EXPECT_EQ(find_menu_item_pos(menu.m_hMenu, 25204), -1);
  EXPECT_EQ(find_menu_item_pos(nullptr, 25203), -1);
  CMenu empty;
  ASSERT_TRUE(empty.CreatePopupMenu());
  EXPECT_EQ(find_menu_item_pos(empty.m_hMenu, 0), -1) << "an empty menu";

  EXPECT_EQ(frame_->AddToMethodTree(3, "Box", 1), 0) << "no explorer";
  struct MethodTree : NoFrameExplorer {
    std::vector<int> kinds;
    bool exists() override { return true; }
    int addToMethodTree(BYTE kind, const char*, int) override {
      kinds.push_back(kind);
      return 7;
    }
    int removeFromMethodTree(BYTE kind, int) override {
      // Removals are stored as negative numbers, so one list shows both kinds of call in order.
      kinds.push_back(-kind);
      return 1;
    }
  } explorer;
  SetFrameExplorerHost(&explorer);
  // Cutting to 8 bits turns 0x1203 into 3 and 0x104 into 4, and the list ends as {3, -4}. The call
  // with activity -1 between them must return 0 without reaching the explorer, or a second 3 would
  // appear.
  EXPECT_EQ(frame_->AddToMethodTree(0x1203, "Box", 1), 7);
  EXPECT_EQ(frame_->AddToMethodTree(3, "Box", -1), 0) << "no activity";
  EXPECT_EQ(frame_->RemoveFromMethodTree(0x104, 2), 1);
  SetFrameExplorerHost(nullptr);
  EXPECT_EQ(explorer.kinds, (std::vector<int>{3, -4})) << "the box kind cut to 8 bits";
}

TEST_F(FrameTest, ExplorerCommandSwitchesTheSettingTipsAndVisibility) {
  ASSERT_NE(frame_, nullptr);
  struct Shown : NoFrameExplorer {
    bool visible = true;
    std::vector<std::string> calls;
    bool exists() override { return true; }
    bool isVisible() override { return visible; }
    void show(bool v) override { visible = v; }
    void enableTips(bool on) override { calls.push_back(on ? "tips on" : "tips off"); }
    void refreshTrees() override { calls.push_back("refresh"); }
  } explorer;
  SetFrameExplorerHost(&explorer);
  bool& visible = explorer.visible;
  std::vector<std::string>& calls = explorer.calls;
  // The command is a switch, so the setting has to agree with the explorer's visible state at the
  // start. The first command then turns both off and the second turns both on.
  app_.m_bExplorer = TRUE;
  EXPECT_TRUE(Checked(25313));
  frame_->SendMessage(WM_COMMAND, 25313, 0);
  EXPECT_FALSE(app_.m_bExplorer);
  EXPECT_FALSE(visible);
  EXPECT_FALSE(Checked(25313));
  frame_->SendMessage(WM_COMMAND, 25313, 0);
  EXPECT_TRUE(app_.m_bExplorer);
  EXPECT_TRUE(visible);
  SetFrameExplorerHost(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"tips off", "refresh"}));
}

TEST_F(FrameTest, ColoursFollowTheModelColourSettingAfterPreferencesAndColourChanges) {
  ASSERT_NE(frame_, nullptr);
  // The dialog itself is the preferences tests' concern; here it is counted.
  static int dialogs;
  dialogs = 0;
  pm::shell::SetPreferencesDialog([] { ++dialogs; });
  g_xvtxtcolor = RGB(1, 2, 3);
  g_xvbkgrnd = RGB(250, 250, 200);
  gh_bkbrush = CreateSolidBrush(g_xvbkgrnd);
  app_.m_bUseModelColors = TRUE;
  // Starting from the system colour means that the model's text colour, expected after the
  // command, can only have been set by it.
  g_drtxtcolor = g_systxtcolor;
  frame_->SendMessage(WM_COMMAND, 25370, 0);
  EXPECT_EQ(g_drtxtcolor, g_xvtxtcolor);
  EXPECT_EQ(g_drbkcolor, g_xvbkgrnd);
  EXPECT_EQ(LastBackgroundBrush(), gh_bkbrush) << "the model background differs";
  app_.m_bUseModelColors = FALSE;
  frame_->SendMessage(WM_COMMAND, 25370, 0);
  EXPECT_EQ(g_drtxtcolor, g_systxtcolor);
  EXPECT_EQ(g_drbkcolor, g_sysbkgrnd);
  EXPECT_NE(LastBackgroundBrush(), gh_bkbrush) << "the window colour's brush";
  // Changing the setting alone does not change the drawing colours. They follow when
  // WM_SYSCOLORCHANGE makes the frame work them out again, and since this runs no dialog the count
  // stays at 2, one for each Preferences command.
  app_.m_bUseModelColors = TRUE;
  frame_->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(g_drtxtcolor, g_xvtxtcolor);
  EXPECT_EQ(dialogs, 2);
  pm::shell::SetPreferencesDialog(nullptr);
  DeleteObject(gh_bkbrush);
  gh_bkbrush = nullptr;
}

TEST_F(FrameTest, BackgroundBrushGoesToTheClassOfEachDiagramKindsWindows) {
  ASSERT_NE(frame_, nullptr);
  // The background brush belongs to a window class, not to a window. Two classes are therefore
  // registered, one for the context diagram's window and one shared by the two decomposition
  // windows.
  for (const char* name : {"TestContextWnd", "TestChildWnd"}) {
    WNDCLASS wc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  CWnd context, child, other;
  ASSERT_TRUE(context.Attach(new QWidget));
  ASSERT_TRUE(child.Attach(new QWidget));
  ASSERT_TRUE(other.Attach(new QWidget));
  pm::platform::SetWindowClass(context.m_hWnd, "TestContextWnd");
  pm::platform::SetWindowClass(child.m_hWnd, "TestChildWnd");
  pm::platform::SetWindowClass(other.m_hWnd, "TestChildWnd");
  FakeWindow window;
  // Three diagrams are needed and a FakeWindow has two, so its model is pointed at a larger array.
  // The slot count has to be changed with it, as it bounds the walk over the diagrams.
  sDiagr more[3]{};
  window.model.dgrs = more;
  window.model.dgrslots = 3;
  const HWND windows[3] = {context.m_hWnd, child.m_hWnd, other.m_hWnd};
  const int kinds[3] = {kDiagContext, kDiagDecomposition, kDiagDecomposition};
  for (int i = 0; i < 3; ++i) {
    more[i].inuse = kDiagInUse;
    more[i].hwnd = windows[i];
    more[i].kind = kinds[i];
  }
  // The windows are reached through the list of models, so this model is made its only entry. It
  // is a local, and the head is cleared again before it goes.
  gp_modelhead = &window.model;
  g_drbkcolor = RGB(10, 20, 30);
  g_sysbkgrnd = RGB(255, 255, 255);
  gh_bkbrush = CreateSolidBrush(g_drbkcolor);
  apply_background_brush();
  EXPECT_EQ(GetClassLongPtr(context.m_hWnd, GCLP_HBRBACKGROUND),
            reinterpret_cast<ULONG_PTR>(gh_bkbrush));
  EXPECT_EQ(GetClassLongPtr(other.m_hWnd, GCLP_HBRBACKGROUND),
            reinterpret_cast<ULONG_PTR>(gh_bkbrush))
      << "one class per kind, shared by its windows";
  // Both colours are now equal, so the class must give up gh_bkbrush although that brush still
  // exists. The handles are compared, not the colours.
  g_drbkcolor = g_sysbkgrnd;
  apply_background_brush();
  EXPECT_NE(GetClassLongPtr(child.m_hWnd, GCLP_HBRBACKGROUND),
            reinterpret_cast<ULONG_PTR>(gh_bkbrush))
      << "the system colour takes the window-colour brush";
  gp_modelhead = nullptr;
  DeleteObject(gh_bkbrush);
  gh_bkbrush = nullptr;
}

// A report dialog that only notes what it ran under.
class NotingDialog : public CDialog {
 public:
  // Returns at once without opening a window. Each row holds g_inrptfn, g_helpid and g_icomid as
  // they were while the dialog ran, since the test cannot see such temporary values after the
  // command.
  INT_PTR DoModal() override {
    seen.push_back({g_inrptfn, static_cast<int>(g_helpid), g_icomid});
    return IDOK;
  }
  static inline std::vector<std::vector<int>> seen;
};

TEST_F(FrameTest, ReportsAndTheArrowEditorRunTheirTemplatesUnderTheirFlags) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  NotingDialog::seen.clear();
  for (UINT t : {430u, 431u, 414u}) {
    SetTemplateDialogFactory(
        t, []() -> std::unique_ptr<CDialog> { return std::make_unique<NotingDialog>(); });
  }
  // The 5 and the 3 are marks to follow. The reports must see arrow 5, the arrow editor must see
  // -1, and 5 must be back at the end, while g_whichsk must end at 0.
  g_icomid = 5;
  g_whichsk = 3;
  frame_->SendMessage(WM_COMMAND, 25360, 0);
  frame_->SendMessage(WM_COMMAND, 25362, 0);
  frame_->SendMessage(WM_COMMAND, 25275, 0);
  frame_->SendMessage(WM_COMMAND, 25361, 0);  // no dialog of 476: nothing runs
  EXPECT_EQ(NotingDialog::seen,
            (std::vector<std::vector<int>>{{1, 430, 5}, {1, 431, 5}, {0, 414, -1}}));
  EXPECT_EQ(g_inrptfn, 0);
  EXPECT_EQ(g_whichsk, 0);
  EXPECT_EQ(g_icomid, 5) << "the arrow editor puts the arrow back";
  for (UINT t : {430u, 431u, 414u}) SetTemplateDialogFactory(t, nullptr);
  g_cww = nullptr;
  frame_->SendMessage(WM_COMMAND, 25360, 0);
  EXPECT_EQ(NotingDialog::seen.size(), 3u) << "reports need a window";
}

TEST_F(FrameTest, ReportBuilderRunsUnderItsFlagsAndAutoSaveSetupTakesOkOnly) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  static std::vector<std::pair<UINT, int>> runs;
  runs.clear();
  SetReportDesignerRun([](_sCww* ww, UINT command) {
    // One number carries two facts: the report flag, plus 10 when the workspace passed is the
    // current one. The expected 11 means that both hold.
    runs.emplace_back(command, g_inrptfn + (ww == g_cww ? 10 : 0));
  });
  frame_->SendMessage(WM_COMMAND, 25780, 0);
  frame_->SendMessage(WM_COMMAND, 25783, 0);
  EXPECT_EQ(runs, (std::vector<std::pair<UINT, int>>{{0, 11}, {25783, 11}}))
      << "0 for a new run, the template's command else, on the current workspace";
  EXPECT_EQ(g_inrptfn, 0);
  SetReportDesignerRun(nullptr);

  static INT_PTR answer = IDCANCEL;
  SetAutoSaveSetupDialog([](int* queue, int* minutes, int* mode) {
    *queue = 3;
    *minutes = 10;
    *mode = 2;
    return answer;
  });
  // The next number 8 is within the old queue of 9 but outside a queue of 3, whose numbers run
  // from 0 to 2. OK must bring it back into that range, here to 2.
  g_queuemod = 9;
  g_queuenext = 8;
  g_autosave = 0;
  g_autosavemode = 0;
  frame_->SendMessage(WM_COMMAND, 25371, 0);
  EXPECT_EQ(g_autosave, 0) << "Cancel changes nothing";
  answer = IDOK;
  frame_->SendMessage(WM_COMMAND, 25371, 0);
  EXPECT_EQ(g_queuemod, 3);
  EXPECT_EQ(g_autosave, 10);
  EXPECT_EQ(g_autosavemode, 2);
  EXPECT_EQ(g_queuenext, 2) << "the next queue number stays within the queue";
  // The 10 minutes from the dialog become a countdown of 50 ticks, five to the minute.
  EXPECT_EQ(g_tickcnt, 50) << "the countdown starts anew";
  EXPECT_NE(g_autotimer, 0u);
  SetAutoSaveSetupDialog(nullptr);
  // OK has started a real timer on the frame. It is stopped and the interval set back to 0, so
  // that no autosave runs on into what follows.
  StopAutosaveTimer(frame_->m_hWnd);
  g_autosave = 0;
}

TEST_F(FrameTest, DictionaryWindowsOpenOnlyWhenTheirChecksHold) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  gp_cm = &window.model;
  // The exchange link as `linked` says; the views switched to, recorded.
  struct Dictionaries : NoDictionaryCommandWindows {
    bool checkExchangeLink(sModel*) override { return linked; }
    void switchToView(CDocument*, const char* view) override { views.emplace_back(view); }
    bool linked = true;
    std::vector<std::string> views;
  } dictionaries;
  SetDictionaryCommandHost(&dictionaries);
  std::vector<std::string>& views = dictionaries.views;
  bool& linked = dictionaries.linked;
  auto children = [&] { return frame_->ChildrenInZOrder().size(); };
  const size_t before = children();
  (*boxes_)->Answer(IDOK);
  // The fake model starts with every field zero, so it has no entities and the attribute
  // dictionary must be refused with a message.
  frame_->SendMessage(WM_COMMAND, 25262, 0);  // attributes of a model without entities
  QApplication::processEvents();
  EXPECT_EQ(children(), before);
  ASSERT_FALSE((*boxes_)->Calls().empty());
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this sentence. What follows it is left open.
  EXPECT_EQ((*boxes_)->Calls().back().text.rfind("There are no entities defined.", 0), 0u);
  frame_->SendMessage(WM_COMMAND, 25270, 0);  // roles without a role type list
  linked = FALSE;
  frame_->SendMessage(WM_COMMAND, 25265, 0);  // entities without the exchange link
  QApplication::processEvents();
  EXPECT_EQ(children(), before);
  EXPECT_TRUE(views.empty());
  // The exchange link is still reported as missing here, and the activity dictionary opens all the
  // same. Unlike the entity dictionary, it does not depend on the link.
  frame_->SendMessage(WM_COMMAND, 25260, 0);
  QApplication::processEvents();
  EXPECT_EQ(children(), before + 1);
  EXPECT_EQ(views, std::vector<std::string>{"CActivityView"});
  gp_cm = nullptr;
  frame_->SendMessage(WM_COMMAND, 25261, 0);
  EXPECT_EQ(views.size(), 1u) << "a dictionary needs a model";
  SetDictionaryCommandHost(nullptr);
}

TEST_F(FrameCloseTest, SaveCommandsReachSaveModelOfTheCurrentWindowsModel) {
  ASSERT_NE(frame_, nullptr);
  static std::vector<std::string> recent;
  static int saveAs = 0;
  recent.clear();
  saveAs = 0;
  struct Dialogs : NoModelFileDialogs {
    int saveAsDialog(sModel*) override {
      ++saveAs;
      return 0;
    }
    void addRecentFile(const char* path) override { recent.emplace_back(path); }
  } dialogs;
  SetModelFileDialogHost(&dialogs);
  sModel* m = OpenModelWithWindow();
  const std::string path = (pm::test::TempDir() / "saved.xv1").string();
  // The model owns its file name on the program's heap, so the old one is freed and a heap copy
  // put in its place. Pointing it at the local string would leave the model with text it cannot
  // free.
  farzfree(m->filename);
  m->filename = pm::procdata::DupText(path.c_str());
  frame_->SendMessage(WM_COMMAND, 25203, 0);
  EXPECT_TRUE(std::filesystem::exists(path)) << "Save wrote the model to its file";
  EXPECT_EQ(recent, std::vector<std::string>{path});
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  EXPECT_EQ(saveAs, 1) << "Save As asks for a name";
  // Only the workspace is cleared and gp_cm is left as it is, so the missing window alone stops
  // this save. Each save adds its path to the recent files, so a count still at 1 shows that none
  // took place.
  g_cww = nullptr;
  frame_->SendMessage(WM_COMMAND, 25203, 0);
  EXPECT_EQ(recent.size(), 1u) << "without a window nothing is saved";
  g_cww = gp_cww = nullptr;
}

// The main window with a model open: a model written by our writer and read
// back, current in a window workspace, grabbed offscreen.
TEST_F(FrameCloseTest, GrabWithAModelOpenShowsFramePaletteAndZoom) {
  ASSERT_NE(frame_, nullptr);
  const std::string path = (pm::test::TempDir() / "shown.xv1").string();
  {
    // Builds the model, saves it and frees the whole list again. Nothing of it is left in memory
    // after this block, so what the frame shows later can only have come from the file.
    new_base_model(1, 0, 0);
    sModel* m = gp_cm;
    // A context diagram is the top of its model, so there is no parent activity or diagram to
    // name.
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(m, kDiagContext, 0, kMethIdef0);
    farzfree(m->name);
    m->name = pm::procdata::DupText("Order Handling");
    ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 0), 1);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
  // If the load fails, the text of the last message box is added to the failure, as it is likely
  // to hold the reason.
  ASSERT_NE(CurrentModelFileOpenHost().openModel(path).model, nullptr)
      << ((*boxes_)->Calls().empty() ? "" : (*boxes_)->Calls().back().text);
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  // The load made the diagram's workspace; it stands for its window's.
  _sCww* ww = m->dgrs[context].ww;
  ASSERT_NE(ww, nullptr);
  // Before the workspace is made current, these checks make sure that it refers to the loaded
  // model's own diagrams and to the context diagram among them.
  ASSERT_EQ(ww->dgrs, m->dgrs);
  ASSERT_EQ(ww->dgrid, context);
  g_cww = gp_cww = ww;
  // The diagram template's window stands for the model's diagram window.
  CDocument* doc = app_.m_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE);
  ASSERT_NE(doc, nullptr);
  doc->SetTitle(m->name);
  QApplication::processEvents();
  if (CMDIChildWnd* child = frame_->MDIGetActive()) {
    child->SetWindowText((std::string(m->name) + ": A-0").c_str());
    child->ShowWindow(SW_SHOWMAXIMIZED);
  }
  frame_->UpdateToolbars(m->dgrs[context].meth);
  frame_->UpdateZoomCombo();
  frame_->SetStatusText(std::string("Model ") + m->name + " open");
  QWidget* w = frame_->GetWidget();
  w->resize(1100, 720);
  w->show();
  QApplication::processEvents();
  // The update handlers normally run when the message loop is idle, which does not happen by
  // itself inside a test. Without this call the buttons and the combo could still show the state
  // from before the workspace became current.
  frame_->OnIdleUpdateCmdUI();
  QApplication::processEvents();
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string shot =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "main_frame_model.png";
  EXPECT_TRUE(image.save(QString::fromStdString(shot), "PNG")) << shot;
  RecordProperty("screenshot", shot);
  EXPECT_EQ(frame_->ZoomCombo()->GetText(), ZoomText(ww->page->zoom));
  std::vector<UINT> palette;  // the IDEF0 palette with its one arrow-type tool
  for (UINT id : ButtonNumbers(PaletteButtons(Palette::Idef0))) {
    // Of the type buttons 25903 to 25907 only the one for the current arrow type stays, and every
    // other button is kept. Bidirectional shows as type 0 on IDEF0, which leaves 25903.
    if (id < 25903 || id > 25907 || id == 25903u + ShownArrowType(g_arrtyp, 0))
      palette.push_back(id);
  }
  EXPECT_EQ(VisibleToolbox(), palette);
  EXPECT_TRUE(Enabled(25203)) << "Save is enabled with the model's window";
  EXPECT_TRUE(frame_->ZoomCombo()->IsWindowEnabled()) << "the combo works on the window";
  EXPECT_EQ(frame_->GetMenuResource(), 25102u) << "the diagram window's menus";
  g_cww = gp_cww = nullptr;
}

}  // namespace
