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
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "base/basicutil/status_strings.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_seams.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/hooks.h"
#include "procdata/core/model.h"
#include "procdata/core/startup.h"

namespace {
using namespace pm::shell;

// The palettes, tools and zoom texts without a window.
TEST(ToolbarRules, PaletteFollowsMethodologyAndTreeKind) {
  EXPECT_EQ(PaletteFor(0, false), Palette::Idef0);
  EXPECT_EQ(PaletteFor(1, false), Palette::Dfd);
  EXPECT_EQ(PaletteFor(2, false), Palette::Idef3);
  EXPECT_EQ(PaletteFor(3, false), Palette::SwimLane);
  EXPECT_EQ(PaletteFor(4, false), Palette::OrgChart);
  EXPECT_EQ(PaletteFor(4, true), Palette::OrgChart);
  EXPECT_EQ(PaletteFor(2, true), Palette::Tree);
  EXPECT_EQ(PaletteFor(9, false), Palette::Idef0) << "unknown methodology";
  for (Palette p : {Palette::Idef0, Palette::Dfd, Palette::Idef3, Palette::SwimLane}) {
    const std::vector<UINT>& b = PaletteButtons(p);
    ASSERT_GE(b.size(), 7u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b[2 + i], 25903u + i) << "arrow types at 2 to 6";
  }
}

TEST(ToolbarRules, BidirectionalShowsAsPrecedenceOnIdef0Idef3AndSwimLane) {
  const BYTE bidirectional = 3 << 4;
  EXPECT_EQ(ShownArrowType(bidirectional, 0), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 2), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 3), 0);
  EXPECT_EQ(ShownArrowType(bidirectional, 1), 3) << "DFD keeps bidirectional";
  EXPECT_EQ(ShownArrowType(1 << 4, 0), 1);
  EXPECT_EQ(ShownArrowType(9 << 4, 1), 0) << "a type above 4 shows the first";
}

TEST(ToolbarRules, ArrowTypesAreOneToolWithOneCursor) {
  for (UINT id = 25902; id <= 25907; ++id) {
    EXPECT_EQ(ToolOf(id), 25902u);
    EXPECT_EQ(ToolCursor(id), 307);
  }
  EXPECT_EQ(ToolCursor(25900), 0);
  EXPECT_EQ(ToolCursor(25921), 318);
  EXPECT_EQ(ToolCursor(25911), 0) << "a command that is no tool shows the arrow";
}

TEST(ToolbarRules, ZoomTextTakesOneToOneThousandOnly) {
  const struct {
    const char* text;
    int percent;
  } cases[] = {{"75%", 75},   {"120", 120}, {" +50%", 50}, {"abc", 0},     {"0", 0},
               {"-20", 0},    {"1", 1},     {"1000", 1000}, {"1001", 0}, {"99999999999999", 0},
               {"", 0},       {"%75", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseZoomText(c.text), c.percent);
  }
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
  FakeWindow() {
    model.dgrs = diagrams;
    for (sDiagr& d : diagrams) d.model = &model;
    cww.model = &model;
    cww.page = &page;
    page.zoom = 100;
    Show(0, 0, kDiagDecomposition);
  }
  void Show(int index, int meth, int kind) {
    diagrams[index].meth = static_cast<BYTE>(meth);
    diagrams[index].kind = kind;
    cww.dgrs = &diagrams[index];
    g_cww = &cww;
  }
};

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    pm::procdata::ResetProcData();
    pm::procdata::ResetHooks();
    ResetSettingsState();
    ResetStartupArgs();
    ResetStartupSeams();
    ResetHelpRouting();
    ResetRepositorySide();
    ResetMainFrameSeams();
    pm::metaregistry::ResetMetaRegistry();
    CSplashWnd::Reset();
    // The start-up offers File New's dialog; tests that do not answer it cancel it.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    app_.InitApplication();
    boxes_.emplace();
    help_.emplace();
    app_.m_lpCmdLine = "";
    started_ = app_.InitInstance() != FALSE;
    frame_ = app_.MainFrame();
  }
  ~FrameTest() override {
    g_cww = nullptr;
    if (frame_ != nullptr) {
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    app_.ExitInstance();
    pm::platform::ui::ResetCommonDialogs();
    ResetMainFrameSeams();
    CSplashWnd::Reset();
    pm::procdata::ResetHooks();
    pm::metaregistry::ResetMetaRegistry();
    pm::procdata::ResetProcData();
  }
  std::vector<UINT> VisibleToolbox() const {
    std::vector<UINT> ids;
    CToolBar* box = frame_->GetToolBar(kToolboxBar);
    for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
      const UINT id = box->GetItemID(i);
      if (!box->IsButtonHidden(id)) ids.push_back(id);
    }
    return ids;
  }
  bool Checked(UINT id) {
    // The update handler of the command, as a menu item or button runs it.
    struct Probe : CCmdUI {
      int check = -1;
      void SetCheck(int on) override { check = on; }
    } probe;
    probe.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
    return probe.check == 1;
  }
  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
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
  EXPECT_GT(w2, 0);
  EXPECT_EQ(w1, 4 * w2);
}

TEST_F(FrameTest, FourToolbarsWithTheirButtonsAndTheDictionaryBarHidden) {
  ASSERT_NE(frame_, nullptr);
  for (const ToolbarDef& def : DefaultToolbars()) {
    SCOPED_TRACE(def.id);
    CToolBar* bar = frame_->GetToolBar(def.id);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetCount(), static_cast<int>(def.buttons.size()));
    for (int i = 0; i < bar->GetCount(); ++i) EXPECT_EQ(bar->GetItemID(i), def.buttons[i]);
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
  EXPECT_EQ(frame_->GetCurrentTool(), 25908u);
  window.Show(1, 1, kDiagDecomposition);
  frame_->UpdateToolbars(1);
  EXPECT_EQ(frame_->GetCurrentTool(), 25900u) << "the tunnel tool falls back to the pointer";
  CToolBar* box = frame_->GetToolBar(kToolboxBar);
  ASSERT_EQ(box->GetCount(), static_cast<int>(PaletteButtons(Palette::Dfd).size()));
  ASSERT_FALSE(trees.empty());
  EXPECT_EQ(trees.back(), std::make_pair(2, 1)) << "DFD method tree for diagram 1";

  window.Show(0, 4, kDiagNodeTree);
  frame_->UpdateToolbars(4);
  EXPECT_EQ(VisibleToolbox(), PaletteButtons(Palette::OrgChart));
  EXPECT_EQ(trees.back(), std::make_pair(4, -1));
  window.Show(0, 2, kDiagNodeTree);
  frame_->UpdateToolbars(2);
  EXPECT_EQ(VisibleToolbox(), PaletteButtons(Palette::Tree));
  EXPECT_EQ(trees.back(), std::make_pair(5, -1));
}

TEST_F(FrameTest, OneArrowTypeToolShowsAndTheArrowToolChecksIt) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  const struct {
    int meth;
    UINT shown;
  } cases[] = {{0, 25903}, {2, 25903}, {1, 25906}};
  g_arrtyp = 3 << 4;  // bidirectional
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meth);
    window.Show(0, c.meth, kDiagDecomposition);
    frame_->UpdateToolbars(c.meth);
    CToolBar* box = frame_->GetToolBar(kToolboxBar);
    for (UINT id = 25903; id <= 25907; ++id) EXPECT_EQ(box->IsButtonHidden(id), id != c.shown);
  }
  frame_->SendMessage(WM_COMMAND, 25904, 0);
  EXPECT_EQ(frame_->GetCurrentTool(), 25902u);
  EXPECT_TRUE(Checked(25906)) << "the visible arrow-type button is checked";
  EXPECT_FALSE(Checked(25900));
  EXPECT_EQ(app_.m_hcurCurrent, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(307)));
}

TEST_F(FrameTest, ZoomComboTakesPercentsNamesAndPutsTheZoomBackOtherwise) {
  ASSERT_NE(frame_, nullptr);
  CComboBox* combo = frame_->ZoomCombo();
  ASSERT_NE(combo, nullptr);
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
  DiagramZoomCalls calls;
  calls.setZoomPercent = [](CMDIChildWnd*, int percent) {
    s_zooms->push_back(percent);
    g_cww->page->zoom = percent;
  };
  calls.zoomToSheet = [](CMDIChildWnd*) { s_zooms->push_back(-3); };
  SetDiagramZoomCalls(calls);
  const struct {
    const char* typed;
    int zoom;  // the call made, 0 none
    const char* shown;
  } cases[] = {{"75%", 75, "75%"},   {"abc", 0, "75%"},        {"2000", 0, "75%"},
               {"0", 0, "75%"},      {"full sheet", -3, "75%"}, {"1000", 1000, "1000%"}};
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
  QApplication::processEvents();
  EXPECT_EQ(frame_->GetMenuResource(), 25107u);
}

TEST_F(FrameTest, AcceleratorsStayAwayFromExplorerTreesEditsAndDictionaries) {
  ASSERT_NE(frame_, nullptr);
  static bool treeFocus = false, labelEdit = false, dictionary = false;
  FrameKeyState keys;
  keys.explorerTreeHasFocus = [] { return treeFocus; };
  keys.explorerLabelEdit = [] { return labelEdit; };
  keys.dictionaryWindowExists = [] { return dictionary; };
  SetFrameKeyState(keys);
  struct Case {
    const char* name;
    bool tree, edit, dict, taken;
  } cases[] = {{"nothing", false, false, false, true},
               {"explorer tree focused", true, false, false, false},
               {"label edit", false, true, false, false},
               {"dictionary window", false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    treeFocus = c.tree;
    labelEdit = c.edit;
    dictionary = c.dict;
    MSG msg{};
    msg.hwnd = frame_->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 0x2E;  // Delete: 25286 in the frame's table, as Ctrl+S is 25203
    const BOOL taken = frame_->PreTranslateMessage(&msg);
    EXPECT_EQ(taken != FALSE, c.taken);
  }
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
  ~CommandMapTest() override {
    ResetFrameCommands();
    gp_cm = nullptr;
  }
  void Apply(const CommandState& s, FakeWindow& window) {
    window.model.nicoms = s.arrows;
    window.model.nents = s.entities;
    window.model.mflags = s.flags;
    window.model.nextrecs = s.sources;
    g_cww = s.window ? &window.cww : nullptr;
    gp_cm = s.model ? &window.model : nullptr;
  }
  bool Enabled(UINT id) {
    struct Probe : CCmdUI {
      int enabled = -1;
      void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(frame_, TRUE);
    return probe.enabled != 0;
  }
  static std::vector<std::pair<UINT, DWORD>>& Calls() {
    static std::vector<std::pair<UINT, DWORD>> calls;
    return calls;
  }
};

// Every command of the table reaches its handler exactly when its
// precondition holds, under its help context, and its update rule holds.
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
  for (const CommandState& s : states) {
    if (s.child) {
      ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Arrow, TRUE),
                nullptr);
      QApplication::processEvents();
      ASSERT_NE(frame_->MDIGetActive(), nullptr);
    }
    for (const FrameCommand& c : FrameCommands()) {
      for (UINT id = c.first; id <= c.last; ++id) {
        SCOPED_TRACE(std::string(s.name) + " / " + std::to_string(id));
        Apply(s, window);
        Calls().clear();
        SetFrameCommandHandler(id, [](UINT got) { Calls().emplace_back(got, g_helpid); });
        g_helpid = 1;
        frame_->SendMessage(WM_COMMAND, id, 0);
        const bool runs = c.handled && CommandPreconditionHolds(c.needs, s.child);
        if (runs) {
          ASSERT_EQ(Calls().size(), 1u);
          EXPECT_EQ(Calls()[0].first, id);
          EXPECT_EQ(Calls()[0].second, c.helpId != 0 ? c.helpId : 1u);
          EXPECT_EQ(g_helpid, 1u) << "the help context is put back";
        } else {
          EXPECT_TRUE(Calls().empty());
        }
        SetFrameCommandHandler(id, nullptr);
        if (c.update != CommandUpdate::None) {
          EXPECT_EQ(Enabled(id), CommandUpdateEnables(c.update));
        }
      }
    }
  }
}

// The update rules in the states that matter.
TEST_F(CommandMapTest, UpdateRulesFollowTheModel) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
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

  static int selected = 0;
  DrawingQueries q;
  q.selectedOnPage = [] { return selected; };
  SetDrawingQueries(q);
  selected = 1;
  EXPECT_TRUE(Enabled(25291));
  selected = 2;
  EXPECT_FALSE(Enabled(25291)) << "Move/Rename with two objects selected";
  selected = 1;
  window.Show(0, 0, kDiagNodeTree);
  EXPECT_FALSE(Enabled(25291)) << "Move/Rename on a tree diagram";
  EXPECT_FALSE(Enabled(25286));
  EXPECT_FALSE(Enabled(25287));
}

TEST_F(CommandMapTest, SpellingOptionsRunWithoutAWindowButSpellingDoesNot) {
  ASSERT_NE(frame_, nullptr);
  static std::vector<UINT> ran;
  ran.clear();
  SetFrameCommandHandler(25376, [](UINT id) { ran.push_back(id); });
  SetFrameCommandHandler(25377, [](UINT id) { ran.push_back(id); });
  g_cww = nullptr;
  frame_->SendMessage(WM_COMMAND, 25376, 0);
  frame_->SendMessage(WM_COMMAND, 25377, 0);
  EXPECT_EQ(ran, std::vector<UINT>{25377});
}

TEST_F(CommandMapTest, DebugDumpCommandTogglesTheFlagAndSaysSo) {
  ASSERT_NE(frame_, nullptr);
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
  pm::shell::StartupOpeners openers = pm::shell::CurrentStartupOpeners();
  openers.openModel = [](const std::string& p) { opened.push_back("model " + p); return true; };
  openers.openIdl = [](const std::string& p) { opened.push_back("idl " + p); return true; };
  openers.openXml = [](const std::string& p) { opened.push_back("xml " + p); return true; };
  pm::shell::SetStartupOpeners(openers);
  ASSERT_TRUE(pm::platform::ui::DropFiles(frame_->m_hWnd, {"/m/a.XV1", "/m/notes.txt", "/m/b.idl", "/m/c.Xml"},
                        POINT{5, 5}));
  QApplication::processEvents();
  EXPECT_EQ(opened, (std::vector<std::string>{"model /m/a.XV1", "idl /m/b.idl", "xml /m/c.Xml"}));
  ASSERT_FALSE((*boxes_)->Calls().empty());
  const auto& box = (*boxes_)->Calls().back();
  EXPECT_EQ(box.text, "/m/notes.txt is not in Ardel file format.\n\nModel is not loaded.");
  EXPECT_NE(box.type & MB_ICONEXCLAMATION, 0u);
}
}  // namespace

namespace {
TEST_F(FrameTest, LeavingTheProgramEndsAPartialArrowAndComingBackClearsTheFlag) {
  ASSERT_NE(frame_, nullptr);
  FakeWindow window;
  static int cancels = 0;
  cancels = 0;
  pm::shell::SetCancelEditCall([] { ++cancels; });
  frame_->SendMessage(WM_COMMAND, 25903, 0);
  const int cancelsBefore = cancels;
  g_digcnt = 2;
  frame_->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(cancels, cancelsBefore + 1);
  EXPECT_EQ(g_premoff, 1);
  frame_->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(g_premoff, 0);
}

TEST_F(FrameTest, LayoutKeepsTheUsableDiagramAreaOfTheClient) {
  ASSERT_NE(frame_, nullptr);
  frame_->RecalcLayout();
  const QRect client = frame_->MdiArea()->contentsRect();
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
  EXPECT_EQ(image.width(), w->width() * image.devicePixelRatio());
  // PM_SCREENSHOT_DIR keeps the picture where the run's temporary folder would not.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path = (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) +
                           "main_frame.png";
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
  window.model.ndgrs = 2;
  window.diagrams[0].inuse = kDiagInUse;
  window.diagrams[0].hwnd = frame_->m_hWnd;  // any window stands for the diagram's
  window.diagrams[1].inuse = 0;
  window.diagrams[1].hwnd = frame_->m_hWnd;  // a free slot is left alone
  gp_cm = &window.model;
  static int redrawn = 0;
  redrawn = 0;
  invalid_modeldef = [](HWND) { ++redrawn; };
  const struct {
    const char* section;
    int redrawn;
  } cases[] = {{"Intl", 0}, {"intl ", 0}, {"windows", 0}, {nullptr, 0}, {"intl", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section != nullptr ? c.section : "(none)");
    redrawn = 0;
    frame_->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(c.section));
    EXPECT_EQ(redrawn, c.redrawn);
  }
  gp_cm = nullptr;
}
}  // namespace
