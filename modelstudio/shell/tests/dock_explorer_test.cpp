// The docking model explorer in the started program: its three tabs, the
// tab kept from one run to the next under "treemode", the bar's own close
// button keeping it hidden at the next start, the View command, the
// "Objects" tab following the active diagram's kind, and the model and
// diagram notifications reaching both trees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace {

using namespace pm::shell;

// A method tree that says which kind it was made for and what it was
// filled for.
class RecordingTree : public MethodTreeWindow {
 public:
  explicit RecordingTree(int k) : kind(k) {}
  // Notes the diagram and leaves one item naming the kind, so a test can tell which tree fills the
  // tab and what it was last filled for.
  void Reload(int diagram) override {
    reloaded = diagram;
    DeleteAllItems();
    InsertItem(0, 0, "kind " + std::to_string(kind), kind);
  }
  // Packs both arguments into one number, so kind 4 with activity 7 is noted as 4007. Ids from 0
  // to 999 stay apart from the kind. The 1 returned is what the explorer's callers are expected to
  // hand on.
  int AddObjectItem(int boxKind, const char*, int id) override {
    added.push_back(boxKind * 1000 + id);
    return 1;
  }
  int RemoveObjectItem(int boxKind, int id) override {
    removed.push_back(boxKind * 1000 + id);
    return 1;
  }
  int kind;
  // Starts at -2 because -1 is a real argument, the one passed when the tree is filled for no
  // diagram. A tree that was never filled therefore cannot pass for one filled with -1.
  int reloaded = -2;
  std::vector<int> added, removed;
};

// Has the shape SetMethodTreeFactory takes. The kind is stored in the new tree, so a test can
// compare it with the kind the explorer reports.
std::unique_ptr<MethodTreeWindow> MakeRecordingTree(int kind) {
  return std::make_unique<RecordingTree>(kind);
}

// Runs the whole program around each test. Start and Stop can also be called in the middle of a
// test to play a second run; frame_ and explorer_ are then fetched anew, while pointers a test
// took from them before the Stop are stale.
class DockTest : public pm::test::ExplorerModelTest {
 protected:
  // The ASSERT macros leave only the function they stand in, which must return void, so the work
  // sits in Start and not in the constructor. After a fatal failure here GoogleTest does not run
  // the test body.
  DockTest() { Start(); }
  // The program is ended first and the callbacks and hosts are reset after it, so the next test
  // does not begin with calls that lead into this run's explorer.
  ~DockTest() override {
    Stop();
    ResetDockExplorerCalls();
    ResetDgrExplorerCalls();
    SetActivityExplorerHost(nullptr);
    SetExplorerHost(nullptr);
  }
  void Start() {
    pm::test::ResetProgramState();
    app_.emplace();
    // The callback puts the scripted message box and help in place during the start. Stop destroys
    // them in the reverse order, help, boxes, then the application, so their lifetimes nest.
    ASSERT_TRUE(pm::test::StartProgram(*app_, [this] {
      boxes_.emplace();
      help_.emplace();
    }));
    frame_ = app_->MainFrame();
    ASSERT_NE(frame_, nullptr);
    explorer_ = frame_->GetDockExplorer();
    ASSERT_NE(explorer_, nullptr);
    // Lets Qt deliver the pending show and layout events; the tests read widths and visibility
    // right after this.
    QApplication::processEvents();
  }
  // Ends the run as the program does: the frame closes, the settings go.
  void Stop() {
    // Without a program there is nothing to end, so a second Stop with no Start between them does
    // nothing.
    if (!app_) return;
    // A test may have pointed this at a Window on its own stack, which is gone by the time the
    // destructor runs, so it is cleared before anything below could follow it.
    g_cww = nullptr;
    // The models go before the program's status texts do.
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The loop above has freed the model this pointed to.
    gp_cm = nullptr;
    pm::test::CloseProgram(*app_, frame_);
    pm::procdata::ResetHooks();
    CSplashWnd::Reset();
    pm::metaregistry::ResetMetaRegistry();
    // Cleared only now because CloseProgram still takes the frame.
    frame_ = nullptr;
    explorer_ = nullptr;
    help_.reset();
    boxes_.reset();
    app_.reset();
  }
  // Reaches the Qt tab bar below the strip, so a test can change the tab the way a click does and
  // not through ActivateTab. Null when there is no strip or its widget is another kind.
  QTabBar* Strip() {
    CWnd* strip = explorer_->GetTabWindow().GetTabStrip();
    return strip ? qobject_cast<QTabBar*>(strip->GetWidget()) : nullptr;
  }
  // Turns the found flag and the out parameter into one value, -1 when no tab is active.
  int ActiveTab() {
    int tab = -1;
    return explorer_->GetTabWindow().GetActiveTab(tab) ? tab : -1;
  }
  // Asks the frame for the state of the View command as a menu does before it opens, with a probe
  // that keeps the value given to SetCheck. The probe starts at -1, so a frame that sets no check
  // reads as not checked, just like 0.
  bool ViewChecked() {
    struct Probe : CCmdUI {
      int check = -1;
      void SetCheck(int on) override { check = on; }
    } probe;
    probe.m_nID = NumberOf(kViewExplorerCommand);
    frame_->OnCmdMsg(NumberOf(kViewExplorerCommand), CN_UPDATE_COMMAND_UI, &probe);
    return probe.check == 1;
  }

  // Optionals, so that one test can build and destroy the program more than once.
  std::optional<CArdel2App> app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  CMainFrame* frame_ = nullptr;
  CDockExplorer* explorer_ = nullptr;
};

TEST_F(DockTest, BarDocksLeftWithThreeTabsAndTheChosenTabComesBackNextRun) {
  QDockWidget* dock = explorer_->Dock();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->windowTitle(), "Ardel Model Explorer");
  EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  EXPECT_EQ(frame_->MainWindow()->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
  // 220 pixels, or as wide as the tab labels need to show whole in the
  // fonts of this system.
  EXPECT_GE(dock->width(), kExplorerWidth);
  // The 8 pixels are room beyond the strip. With a base width of 220, a strip of 200 leaves the
  // limit at 220, while a strip of 250 raises it to 258.
  EXPECT_LE(dock->width(), std::max(kExplorerWidth, explorer_->GetTabWindow().StripWidth() + 8));
  QTabBar* strip = dock->findChild<QTabBar*>();
  ASSERT_NE(strip, nullptr);
  QFont bold = strip->font();
  // Each tab must have room for its label in bold plus 16 pixels, so the text is not cut when it
  // is drawn bold.
  bold.setBold(true);
  for (int i = 0; i < strip->count(); ++i) {
    SCOPED_TRACE(strip->tabText(i).toStdString());
    EXPECT_GE(strip->tabRect(i).width(),
              16 + QFontMetrics(bold).horizontalAdvance(strip->tabText(i)))
        << "the label is cut";
  }
  EXPECT_GE(explorer_->GetBarId(), 100u);
  EXPECT_TRUE(explorer_->UpdatesEnabled());

  CTabWindow& tabs = explorer_->GetTabWindow();
  ASSERT_EQ(tabs.GetTabCount(), 3);
  EXPECT_EQ(tabs.GetTabLabel(0), "Activities");
  EXPECT_EQ(tabs.GetTabLabel(1), "Diagrams");
  EXPECT_EQ(tabs.GetTabLabel(2), "Objects");
  EXPECT_EQ(tabs.GetTabWnd(0), explorer_->GetActivityExplorer());
  EXPECT_EQ(tabs.GetTabWnd(1), explorer_->GetDiagramExplorer());
  // The control ids run with the tab order, 200 plus the tab's index.
  EXPECT_EQ(tabs.GetTabWnd(0)->GetDlgCtrlID(), 200);
  EXPECT_EQ(tabs.GetTabWnd(1)->GetDlgCtrlID(), 201);
  EXPECT_EQ(tabs.GetTabWnd(2)->GetDlgCtrlID(), 202);
  // No diagram has been opened yet, so the third tab holds the placeholder tree, which has no
  // items.
  EXPECT_NE(dynamic_cast<CDummyTree*>(explorer_->GetMethodTree()), nullptr);
  EXPECT_EQ(explorer_->GetMethodTreeKind(), kEmptyMethodTree);
  EXPECT_EQ(explorer_->GetMethodTree()->GetCount(), 0);
  EXPECT_EQ(explorer_->GetDiagramExplorer()->GetFont(), explorer_->GetExplorerFont());
  EXPECT_EQ(tabs.GetTabFont(TRUE) != nullptr, true);

  // The first start shows the "Activities" tab; the user picks "Diagrams".
  EXPECT_EQ(ActiveTab(), kActivitiesTab);
  EXPECT_TRUE(explorer_->IsActivityTabActive());
  ASSERT_NE(Strip(), nullptr);
  // Set on the Qt bar and read back through the tab window and the explorer host, which shows that
  // the change travels from the widget to both.
  Strip()->setCurrentIndex(kDiagramsTab);
  EXPECT_EQ(ActiveTab(), kDiagramsTab);
  EXPECT_TRUE(explorer_->IsDiagramTabActive());
  EXPECT_TRUE(CurrentExplorerHost().diagramTabActive());
  EXPECT_FALSE(CurrentExplorerHost().activityTabActive());

  // From here on dock, strip and tabs refer to windows of the ended run; only explorer_ and app_
  // may be used.
  Stop();
  Start();
  EXPECT_EQ(ActiveTab(), kDiagramsTab) << "treemode kept the tab";
  // The setting holds the tab's index, 1 for "Diagrams". The default asked for is 0, so a setting
  // that was not written fails the check.
  EXPECT_EQ(app_->GetDefaultSectProfileInt("treemode", 0), 1u);
}

TEST_F(DockTest, ClosingTheBarKeepsItHiddenNextRunUntilTheViewCommandShowsIt) {
  ASSERT_TRUE(explorer_->IsWindowVisible());
  EXPECT_TRUE(ViewChecked());
  explorer_->Dock()->close();  // the bar's own close button
  QApplication::processEvents();
  EXPECT_FALSE(explorer_->IsWindowVisible());
  EXPECT_NE(explorer_->m_hWnd, nullptr) << "hidden, not destroyed";
  EXPECT_EQ(app_->m_bExplorer, 0);
  // The default given is 1, so the 0 can only come from a stored value.
  EXPECT_EQ(app_->GetDefaultSectProfileInt("explorer", 1), 0u);
  EXPECT_FALSE(ViewChecked());

  Stop();
  Start();
  EXPECT_EQ(app_->m_bExplorer, 0);
  EXPECT_FALSE(explorer_->IsWindowVisible()) << "the next start keeps it hidden";

  // The View command shows it again and turns the setting on, then off.
  sModel* m = NewModel("Shown");
  // The model was made while the bar was hidden and nothing here adds it to the trees, so finding
  // it at item 0 below shows that the command refilled both. The command number travels in wParam
  // with lParam 0, as from a menu.
  frame_->SendMessage(WM_COMMAND, NumberOf(kViewExplorerCommand), 0);
  EXPECT_TRUE(explorer_->IsWindowVisible());
  EXPECT_EQ(app_->m_bExplorer, 1);
  EXPECT_TRUE(ViewChecked());
  EXPECT_EQ(explorer_->GetDiagramExplorer()->FindModelItem(m), 0) << "the trees were rebuilt";
  EXPECT_EQ(explorer_->GetActivityExplorer()->FindModelItem(m), 0);
  // The same command again hides the bar. The hover labels of both trees must go off with it.
  frame_->SendMessage(WM_COMMAND, NumberOf(kViewExplorerCommand), 0);
  EXPECT_FALSE(explorer_->IsWindowVisible());
  EXPECT_EQ(app_->m_bExplorer, 0);
  EXPECT_FALSE(explorer_->GetDiagramExplorer()->TipsEnabled());
  EXPECT_FALSE(explorer_->GetActivityExplorer()->TipsEnabled());
}

// The current diagram window over a model's diagram.
struct Window {
  _sCww cww{};
  // Copies the diagram array and page as they are now, so it is called again after each new
  // diagram. The global points into this object, which must stay alive until the global is set
  // elsewhere or cleared.
  void Show(sModel* m, int index) {
    cww.model = m;
    cww.dgrs = m->dgrs;
    cww.page = m->dgrs[index].page;
    cww.dgrid = index;
    g_cww = &cww;
  }
};

TEST_F(DockTest, ObjectsTabFollowsTheActiveDiagramsKindAndKeepsTheActiveTab) {
  // Must come before UpdateToolbars, which makes the trees; the placeholder made at the start does
  // not come from this factory.
  SetMethodTreeFactory(MakeRecordingTree);
  sModel* m = NewModel("Kinds");
  const int top = m->dgrs[0].actid;
  struct Case {
    const char* name;
    int kind;  // level kind
    int copy;
    BYTE meth;
    int treeKind;
    // False for the two charts, whose trees are filled with -1 in place of a diagram index.
    bool withDiagram;
  };
  // The method alone does not decide the tree. The first and last rows share kMethIdef0, yet level
  // kind 1 gives tree 0 and level kind 2 gives tree 5. The tree numbers also do not follow the row
  // order: DFD has 2 and IDEF3 has 1.
  const Case cases[] = {{"IDEF0", 1, 0, kMethIdef0, 0, true},
                        {"DFD", 1, 0, kMethDfd, 2, true},
                        {"IDEF3", 1, 0, kMethIdef3, 1, true},
                        {"swim lane", 1, 1, kMethSwimLane, 3, true},
                        {"organization chart", 2, 0, kMethOrgChart, 4, false},
                        {"node tree", 2, 0, kMethIdef0, 5, false}};
  Window window;
  // A tab other than "Objects" is made active, so a remade tree that drew the activation to itself
  // would show.
  explorer_->GetTabWindow().ActivateTab(kDiagramsTab);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int d = Diagram(m, c.kind, top, 0, {}, c.copy, c.meth);
    window.Show(m, d);
    // The step that makes the explorer look at the current window and replace its method tree;
    // Show by itself only sets the globals' data.
    frame_->UpdateToolbars(c.meth);
    EXPECT_EQ(explorer_->GetMethodTreeKind(), c.treeKind);
    EXPECT_EQ(explorer_->GetMethodTreeDiagram(), c.withDiagram ? d : -1);
    CTabWindow& tabs = explorer_->GetTabWindow();
    ASSERT_EQ(tabs.GetTabCount(), 3);
    EXPECT_EQ(tabs.GetTabWnd(kObjectsTab), explorer_->GetMethodTree());
    EXPECT_EQ(tabs.GetTabLabel(kObjectsTab), "Objects");
    EXPECT_EQ(ActiveTab(), kDiagramsTab);
    auto* tree = dynamic_cast<RecordingTree*>(explorer_->GetMethodTree());
    if (c.treeKind == kEmptyMethodTree) {
      EXPECT_EQ(tree, nullptr);
      EXPECT_NE(dynamic_cast<CDummyTree*>(explorer_->GetMethodTree()), nullptr);
      EXPECT_EQ(explorer_->AddToMethodTree(1, "x", 3), 0);
    } else {
      ASSERT_NE(tree, nullptr);
      EXPECT_EQ(tree->kind, c.treeKind);
      EXPECT_EQ(tree->reloaded, c.withDiagram ? d : -1);
    }
  }

  // Remaking the tree keeps the active tab, also when it is the tree's own.
  window.Show(m, 1);
  frame_->UpdateToolbars(kMethIdef0);
  explorer_->GetTabWindow().ActivateTab(kObjectsTab);
  // By its window handle: the new object may take the old one's address.
  const HWND before = explorer_->GetMethodTree()->m_hWnd;
  explorer_->RefreshMethodTree();
  EXPECT_NE(explorer_->GetMethodTree()->m_hWnd, before);
  EXPECT_EQ(ActiveTab(), kObjectsTab);
  EXPECT_EQ(explorer_->GetTabWindow().GetActiveWnd(), explorer_->GetMethodTree());
  // Looked up again because RefreshMethodTree has replaced the tree.
  auto* tree = dynamic_cast<RecordingTree*>(explorer_->GetMethodTree());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->reloaded, 1);
  // These free functions reach the tree through the docked explorer and give back its 1. The later
  // call with activity -1 answers 0 and never reaches the tree, so each list holds the single
  // entry 4007.
  EXPECT_EQ(AddToExplorerMethodTree(4, "Store", 7), 1);
  EXPECT_EQ(RemoveFromExplorerMethodTree(4, 7), 1);
  EXPECT_EQ(AddToExplorerMethodTree(4, "Store", -1), 0) << "no activity";
  EXPECT_EQ(tree->added, std::vector<int>{4007});
  EXPECT_EQ(tree->removed, std::vector<int>{4007});
}

TEST_F(DockTest, NotificationsWaitForUpdatesAndReachBothTrees) {
  CActivityExplorer* acts = explorer_->GetActivityExplorer();
  CDgrExplorer* dgrs = explorer_->GetDiagramExplorer();
  sModel* m = NewModel("Flow");
  const int top = m->dgrs[0].actid;

  // A model opened while updates are off shows only with the caller's refresh.
  explorer_->SuspendUpdates();
  explorer_->AddModel(m, FALSE);
  EXPECT_EQ(dgrs->GetCount(), 0);
  EXPECT_EQ(acts->GetCount(), 0);
  EXPECT_FALSE(explorer_->IsActivityTabActive()) << "no tab counts while updates are off";
  explorer_->ResumeUpdates();
  explorer_->RefreshTrees();
  EXPECT_EQ(dgrs->FindModelItem(m), 0);
  EXPECT_EQ(acts->FindModelItem(m), 0);

  // A new decomposition adds activities and a diagram item; a FEO diagram
  // and a node tree only diagram items.
  const int a1 = Act(m, "One"), a2 = Act(m, "Two");
  const int d1 = Decompose(m, top, 0, {a1, a2});
  const int actsBefore = acts->GetCount();
  // d1 carries two boxes, so the activity tree grows by two items.
  explorer_->AddDiagram(m, d1);
  EXPECT_EQ(acts->GetCount(), actsBefore + 2);
  EXPECT_GE(dgrs->FindDiagramItem(m, d1), 0);
  // The flag 1 makes a copy of a decomposition level, the FEO diagram; 0 stands for the node tree,
  // which differs by its level kind. Both must leave the activity count alone and add one diagram
  // item.
  for (int copy : {1, 0}) {
    SCOPED_TRACE(copy ? "FEO" : "node tree");
    const int d = copy ? Diagram(m, kDiagDecomposition, top, 0, {}, 1)
                       : Diagram(m, kDiagNodeTree, top, -1, {});
    const int actCount = acts->GetCount(), dgrCount = dgrs->GetCount();
    explorer_->AddDiagram(m, d);
    EXPECT_EQ(acts->GetCount(), actCount);
    EXPECT_EQ(dgrs->GetCount(), dgrCount + 1);
  }

  // The library's hooks: a deleted diagram, then the closed model.
  ASSERT_EQ(::del_diag_update, &DiagramDeleted);
  // The slot is marked free before the hook runs, with its page still in place. The hook must take
  // out the diagram's item and the two activities that came with it.
  m->dgrs[d1].inuse = 0;
  ::del_diag_update(m, d1);
  EXPECT_EQ(dgrs->FindDiagramItem(m, d1), -1);
  EXPECT_EQ(acts->GetCount(), actsBefore);
  m->dgrs[d1].inuse = kDiagInUse;  // its page goes with the model
  // Nothing here removes the items by hand; freeing the model must empty both trees through the
  // hooks, while the tree windows themselves stay.
  gp_modelhead = free_model(m);
  gp_cm = nullptr;
  g_cww = nullptr;
  EXPECT_EQ(dgrs->GetCount(), 0);
  EXPECT_EQ(acts->GetCount(), 0);
  EXPECT_TRUE(explorer_->HasTrees());
}

TEST_F(DockTest, ChoosingATabScrollsItsTreeToTheTopAndShowsTheSelection) {
  // Twelve models give more rows than a frame 300 pixels high can show. Without that surplus
  // SetTopRow could not move the trees and the checks below would prove nothing.
  for (int i = 0; i < 12; ++i) NewModel(("Model " + std::to_string(i)).c_str());
  explorer_->RefreshTrees();
  CDgrExplorer* dgrs = explorer_->GetDiagramExplorer();
  CActivityExplorer* acts = explorer_->GetActivityExplorer();
  frame_->GetWidget()->resize(800, 300);
  QApplication::processEvents();
  ASSERT_GT(dgrs->GetCount(), 80);
  for (CSftTree* tree : {static_cast<CSftTree*>(dgrs), static_cast<CSftTree*>(acts)}) {
    tree->SetSelection(1);
    tree->SetTopRow(1000);  // as far down as it goes
  }
  // Remembered to show that choosing the other tab leaves this tree where it was.
  const int bottom = acts->GetTopRow();
  ASSERT_GT(dgrs->GetTopRow(), 1);
  ASSERT_GT(bottom, 1);
  Strip()->setCurrentIndex(kDiagramsTab);
  QApplication::processEvents();
  EXPECT_EQ(dgrs->GetTopRow(), 0) << "to the top, where the selection shows";
  EXPECT_EQ(acts->GetTopRow(), bottom) << "the hidden tree stays";
  Strip()->setCurrentIndex(kActivitiesTab);
  EXPECT_EQ(acts->GetTopRow(), 0);
}

TEST_F(DockTest, GrabShowsTheExplorerBesideTheDiagramArea) {
  sModel* m = NewModel("Order handling");
  const int top = m->dgrs[0].actid;
  const int a1 = Act(m, "Take order"), a2 = Act(m, "Ship goods");
  const int d1 = Decompose(m, top, 0, {a1, a2});
  Decompose(m, a1, d1, {});
  Diagram(m, kDiagNodeTree, a1, -1, {});
  explorer_->RefreshTrees();
  explorer_->SelectDiagram(m, d1);
  explorer_->GetTabWindow().ActivateTab(kDiagramsTab);
  QWidget* w = frame_->GetWidget();
  w->resize(1024, 700);
  QApplication::processEvents();
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // GoogleTest's temporary directory already ends in a separator, so a slash is added only to the
  // directory from the environment.
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "dock_explorer.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  RecordProperty("screenshot", path);
  // The frame is 1024 wide, so the bar's right edge must lie left of 512.
  EXPECT_LT(explorer_->Dock()->geometry().right(), w->width() / 2) << "docked at the left";
}

// The sample model of samples/ opened as the user opens it: the explorer
// lists its diagrams and activities (grabbed to a PNG), and its arrows,
// boxes and UDPs came through the file.
TEST_F(DockTest, SampleModelOpensWithItsDiagramsInTheExplorer) {
  const std::string path = (pm::test::TempDir() / "sample-model.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  ASSERT_EQ(open_model_file(path.c_str()), 1);
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  // Nothing in the file needed a repair, so closing it asks nothing.
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
  int diagrams = 0, boxes = 0, segments = 0;
  std::vector<int> meths;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // Free slots and diagrams without a page are left out, so the totals cover only what was
    // loaded.
    if (!d.inuse || d.page == nullptr) continue;
    ++diagrams;
    meths.push_back(d.meth);
    boxes += d.page->ndabs;
    segments += d.page->nhsegs + d.page->nvsegs;
  }
  EXPECT_EQ(diagrams, pm::samples::kSampleDiagramCount);
  EXPECT_EQ(meths, (std::vector<int>{kMethIdef0, kMethIdef0, kMethIdef3, kMethDfd}));
  // One term for each of the four diagrams, 8 boxes in all. The segments below are added up the
  // same way, 4 + 10 + 1 + 1 = 16.
  EXPECT_EQ(boxes, 1 + 3 + 2 + 2);
  EXPECT_EQ(segments, 4 + (4 + 2 * 3) + 1 + 1) << "every arrow segment came back";
  EXPECT_EQ(m->nudfs, 3);

  explorer_->RefreshTrees();
  explorer_->SelectDiagram(m, 2);  // the IDEF3 diagram: its branch opens
  explorer_->SelectDiagram(m, 3);
  explorer_->GetTabWindow().ActivateTab(kDiagramsTab);
  QWidget* w = frame_->GetWidget();
  w->resize(1024, 700);
  QApplication::processEvents();
  std::vector<std::string> items;
  const CDgrExplorer* tree = explorer_->GetDiagramExplorer();
  for (int i = 0; i < tree->GetCount(); ++i) items.push_back(tree->GetItemText(i));
  // Searched for inside the item texts, so an item may show more than the bare title.
  for (const char* title : {"Take order", "Bill customer"}) {
    EXPECT_NE(
        std::find_if(items.begin(), items.end(),
                     [title](const std::string& t) { return t.find(title) != std::string::npos; }),
        items.end())
        << title << " is not in the diagram tree";
  }
  const QImage image = w->grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string shot =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "sample_model.png";
  EXPECT_TRUE(image.save(QString::fromStdString(shot), "PNG")) << shot;
  RecordProperty("screenshot", shot);
}

TEST_F(DockTest, FrameKeepsItsAcceleratorsAwayFromAFocusedExplorerTree) {
  MSG msg{};
  // The message is built by hand and given straight to PreTranslateMessage, so the answer shows
  // whether the frame took the key: true for taken, false for left to the focused window.
  msg.hwnd = frame_->m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = 0x2E;  // Delete: 25286 in the frame's table
  // Enabled: the drawing says a delete is possible.
  struct Deletable : pm::shell::NoDrawingQueries {
    bool canCutOrDelete() override { return true; }
  } drawing;
  pm::shell::SetDrawingQueryHost(&drawing);
  frame_->SetFocus();
  QApplication::processEvents();
  ASSERT_FALSE(explorer_->TreeHasFocus());
  EXPECT_TRUE(frame_->PreTranslateMessage(&msg)) << "elsewhere the frame takes the key";
  explorer_->GetTabWindow().ActivateTab(kDiagramsTab);
  // Qt gives keyboard focus only within an active window, so the frame is activated before the
  // tree asks for focus.
  frame_->GetWidget()->activateWindow();
  explorer_->GetDiagramExplorer()->SetFocus();
  QApplication::processEvents();
  ASSERT_TRUE(explorer_->TreeHasFocus());
  EXPECT_FALSE(frame_->PreTranslateMessage(&msg));
  // The host is a local object, so it is taken out before it goes out of scope.
  pm::shell::SetDrawingQueryHost(nullptr);
}

}  // namespace
