// The main frame's menus with the application running: the object context
// menus as the diagram windows show them, the Add-Ins sub-menu built from
// the add-in manager's list, the default arrow types in the Model menu,
// the diagram navigation commands and the repository commands' updates.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/addin_menu.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/hooks.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/help_ids.h"

namespace {
using namespace pm::shell;

// A model of a few diagrams with one of them in the current window.
struct Workspace {
  // The model and the window record keep raw pointers into these vectors, so the vectors are sized
  // once in the constructor and must not grow, and a Workspace must not be copied.
  std::vector<sDiagr> slots;
  std::vector<sPage> pages;
  sModel model{};
  _sCww cww{};
  // The count must be at least 1, because the constructor ends by showing diagram 0. Each slot
  // gets its own page and a pointer back to the model, and starts as a decomposition in use; tests
  // then change only the fields they care about.
  explicit Workspace(int count) : slots(count), pages(count) {
    model.dgrs = slots.data();
    model.dgrslots = count;
    for (int i = 0; i < count; ++i) {
      slots[i].model = &model;
      slots[i].page = &pages[i];
      slots[i].inuse = kDiagInUse;
      slots[i].kind = kDiagDecomposition;
    }
    cww.model = &model;
    cww.dgrs = model.dgrs;
    Show(0);
  }
  // Makes a diagram current by publishing this object's window record in g_cww, so the Workspace
  // has to live as long as commands are sent. The index is not checked and must lie between 0 and
  // count - 1.
  void Show(int index) {
    cww.dgrid = index;
    cww.page = &pages[index];
    g_cww = &cww;
  }
};

class FrameMenusTest : public ::testing::Test {
 protected:
  // Global state is reset before the start, so nothing left by an earlier test reaches the program
  // while it comes up. The message boxes are scripted from within StartProgram through the
  // callback, and the frame pointer can only be fetched once the start has returned.
  FrameMenusTest() {
    pm::procdata::ResetProcData();
    pm::test::ResetProgramState();
    SetRepositoryCommandHost(nullptr);
    ResetAddInManager();
    pm::platform::ResetDynamicLibraries();
    SetDiagramOpenHost(nullptr);
    SetChildDiagramHost(nullptr);
    SetNewDiagramDialogHost(nullptr);
    started_ = pm::test::StartProgram(app_, [this] { boxes_.emplace(); });
    frame_ = app_.MainFrame();
  }
  // The test body's locals are gone by now, so g_cww, which may point into a Workspace, and the
  // popup driver, which may capture locals by reference, are dropped before the program closes.
  // The hosts are put back only after the close, which is why tests install static host objects.
  // The message boxes stay scripted during the close, since members are destroyed after this body.
  ~FrameMenusTest() override {
    g_cww = nullptr;
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    pm::test::CloseProgram(app_, frame_);
    ResetMainFrameCalls();
    SetRepositoryCommandHost(nullptr);
    ResetAddInManager();
    pm::platform::ResetDynamicLibraries();
    SetDiagramOpenHost(nullptr);
    SetChildDiagramHost(nullptr);
    SetNewDiagramDialogHost(nullptr);
    SetExplorerCommandHost(nullptr);
    CSplashWnd::Reset();
    pm::procdata::ResetHooks();
    pm::metaregistry::ResetMetaRegistry();
    pm::procdata::ResetProcData();
  }
  struct Probe : CCmdUI {
    int check = -1;
    void SetCheck(int on) override { check = on; }
  };
  // Asks the frame for a command's state the way a menu update does. A fresh probe is used for
  // each question, so one answer cannot leak into the next.
  bool Enabled(UINT id) {
    Probe probe;
    probe.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
    return probe.enabled != FALSE;
  }
  // The menu of the current menu bar that holds the item of a command.
  QMenu* MenuHolding(UINT id) {
    // The menu is found through the action's QObject parent. The result is null when the command
    // is not in the menu bar or when the parent is not a menu, so callers assert on it.
    QAction* action = frame_->FindMenuItem(id);
    return action != nullptr ? qobject_cast<QMenu*>(action->parent()) : nullptr;
  }
  // Each position gives one entry, separators and sub-menus included, so neighbours in the result
  // are neighbours in the menu.
  static std::vector<UINT> Ids(CMenu& menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
    return ids;
  }
  CArdel2App app_;
  // Empty until the callback given to StartProgram fills it; tests therefore assert started_
  // before they reach for the recorded calls.
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
};

// Shows the context menus through a driver that records their items instead of waiting for a
// choice, then compares the recorded order for different diagram kinds and settings.
TEST_F(FrameMenusTest, ContextMenusGetTheirUowAndMergeItemsAdjustedBeforeShowing) {
  ASSERT_TRUE(started_);
  for (UINT id : {25126u, 25127u, 25128u, 25129u, 25116u, 25117u, 25118u, 25119u, 25120u, 25121u,
                  25122u, 25124u, 25125u, 25130u}) {
    CMenu* menu = frame_->GetContextMenu(id);
    ASSERT_NE(menu, nullptr) << id;
    EXPECT_GT(menu->GetMenuItemCount(), 0) << id;
  }
  std::vector<UINT> shown;
  // The list is replaced at each showing, so the two helpers below speak of the latest menu only.
  // Returning 0 picks no command.
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) {
    shown = Ids(menu);
    return 0u;
  });
  // Gives 0 when the anchor is missing or is the last item. The bound is written as i + 1 < size
  // because size - 1 would wrap round on an empty list.
  auto after = [&](UINT anchor) {
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
      if (shown[i] == anchor) return shown[i + 1];
    }
    return 0u;
  };
  auto count = [&](UINT id) { return std::count(shown.begin(), shown.end(), id); };
  // With the setting off, only the diagram kind passed in the call can bring the UOW item in.
  app_.m_bDisplayUOWProp = FALSE;

  frame_->ShowActivityMenu(1, FALSE, 10, 10, frame_);
  EXPECT_EQ(count(25388), 0) << "DFD without DisplayUOWProp";
  EXPECT_EQ(count(25522), 0);
  frame_->ShowActivityMenu(2, TRUE, 10, 10, frame_);
  EXPECT_EQ(after(25387), 25388u) << "back directly after UDP on an IDEF3 diagram";
  EXPECT_EQ(shown.back(), 25522u);
  // The same call again starts from a menu that already has both items, which would expose an
  // adjustment that adds without looking.
  frame_->ShowActivityMenu(2, TRUE, 10, 10, frame_);
  EXPECT_EQ(count(25522), 1) << "the merge item is added once";
  EXPECT_EQ(count(25388), 1);

  frame_->ShowArrowMenu(0, 10, 10, frame_);
  EXPECT_EQ(count(25404), 0);
  frame_->ShowArrowMenu(3, 10, 10, frame_);
  EXPECT_EQ(after(25553), 25404u) << "after Arrow Data on a swim lane";
  frame_->ShowCallArrowMenu(1, FALSE, 10, 10, frame_);
  EXPECT_EQ(count(25404), 0);
  app_.m_bDisplayUOWProp = TRUE;
  // Same arguments as the call before the setting changed, so the item's return is due to the
  // setting alone.
  frame_->ShowCallArrowMenu(1, FALSE, 10, 10, frame_);
  EXPECT_EQ(after(25403), 25404u) << "DisplayUOWProp brings it back on a DFD";
  std::string text;
  frame_->GetContextMenu(25122)->GetMenuString(25404, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "UO&W...");
}

struct AddInCall {
  int command;
  UINT firstId;
};
// RunAddInMgr is reached as a plain function pointer and cannot capture anything, so its calls are
// recorded at namespace scope and the test clears them first.
std::vector<AddInCall> g_addinCalls;
// Command -2 is the request for the list and the only one that touches the items pointer. It
// offers 100 add-ins, more than the menu takes, with an empty command for number 1.
int FakeRunAddInMgr(int command, const char*, UINT firstId, VCAddinItemArray* items) {
  g_addinCalls.push_back({command, firstId});
  if (command == -2) {
    items->clear();
    for (int i = 0; i < 100; ++i) {
      VCAddinItem item;
      item.text = "Add-in " + std::to_string(i);
      item.command = i == 1 ? "" : "tool.exe";
      items->push_back(item);
    }
  }
  return 1;
}

TEST_F(FrameMenusTest, AddInSubMenuShowsNinetyEightItemsAndHandsTheCommandBack) {
  ASSERT_TRUE(started_);
  g_addinCalls.clear();
  // The library must be registered before the menu is first updated, because the list is not read
  // again later.
  pm::platform::RegisterVirtualLibrary(
      kAddInLibrary, {{"RunAddInMgr", pm::platform::AsFarProc(&FakeRunAddInMgr)}});
  QMenu* addins = MenuHolding(25800);
  ASSERT_NE(addins, nullptr) << "Tools > Add-Ins > Customize";
  CMenu* menu = CMenu::FromHandle(pm::platform::ui::MenuHandle(addins));
  ASSERT_NE(menu, nullptr);
  // Add-in i appears as command 25802 + i: number 0 is 25802, number 1 with its empty command is
  // the grayed 25803, and number 97 is 25899. Numbers 98 and 99 are left out. The second opening
  // must give the same 99 entries, not a second set.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    frame_->UpdateMenu(addins);
    ASSERT_EQ(menu->GetMenuItemCount(), 99) << "Customize and 98 items";
    EXPECT_EQ(menu->GetMenuItemID(0), 25800u);
    EXPECT_EQ(menu->GetMenuItemID(1), 25802u);
    EXPECT_EQ(menu->GetMenuItemID(98), 25899u);
    EXPECT_TRUE(menu->GetMenuState(25803, MF_BYCOMMAND) & MF_GRAYED) << "empty command";
    EXPECT_FALSE(menu->GetMenuState(25802, MF_BYCOMMAND) & MF_GRAYED);
  }
  ASSERT_EQ(g_addinCalls.size(), 1u) << "the list is read on the first opening only";
  EXPECT_EQ(g_addinCalls[0].firstId, 25801u);

  // An add-in's own id is handed back unchanged as the command, while Customize is translated to
  // 0. Together with the list request that makes three calls.
  frame_->SendMessage(WM_COMMAND, 25802, 0);
  frame_->SendMessage(WM_COMMAND, 25800, 0);
  ASSERT_EQ(g_addinCalls.size(), 3u);
  EXPECT_EQ(g_addinCalls[1].command, 25802);
  EXPECT_EQ(g_addinCalls[2].command, 0) << "Customize";
  EXPECT_EQ(g_inadialog, 0);
}

TEST_F(FrameMenusTest, ArrowTypeItemsFollowTheDiagramAndTheChoiceShowsItsTool) {
  ASSERT_TRUE(started_);
  // The menu bar is switched first, since the lookup searches only the bar that is current.
  ASSERT_TRUE(frame_->SetMenuResource(25102));
  QMenu* types = MenuHolding(25933);
  ASSERT_NE(types, nullptr);
  CMenu* menu = CMenu::FromHandle(pm::platform::ui::MenuHandle(types));
  Workspace ws(1);
  auto has = [&](UINT id) { return menu->GetMenuState(id, MF_BYCOMMAND) != kMenuItemMissing; };
  // The state of a missing item is a marker and not a set of flags, so it is ruled out before the
  // check bit is tested.
  auto checked = [&](UINT id) {
    const UINT state = menu->GetMenuState(id, MF_BYCOMMAND);
    return state != kMenuItemMissing && (state & MF_CHECKED) != 0;
  };

  ws.slots[0].meth = kMethDfd;
  frame_->SendMessage(WM_COMMAND, 25936, 0);
  // The chosen type is kept from bit 4 upwards, so the expected value is 3 << 4 = 48.
  EXPECT_EQ(g_arrtyp, 3 << 4);
  frame_->UpdateMenu(types);
  EXPECT_TRUE(has(25936));
  EXPECT_FALSE(has(25937));
  frame_->UpdateMenu(types);
  EXPECT_TRUE(checked(25936));
  EXPECT_FALSE(checked(25933));

  // No command is sent here, so the stored choice stays as it was and only its display falls back
  // to 25933. That is what lets 25936 return already checked when the diagram becomes a DFD again.
  ws.slots[0].meth = kMethIdef0;
  frame_->UpdateToolbars(0);
  frame_->UpdateMenu(types);
  EXPECT_FALSE(has(25936)) << "not a DFD";
  EXPECT_TRUE(checked(25933)) << "bidirectional shows as precedence";
  EXPECT_FALSE(frame_->GetToolBar(kToolboxBar)->IsButtonHidden(25903));

  ws.slots[0].meth = kMethDfd;
  frame_->UpdateMenu(types);
  ASSERT_TRUE(has(25936)) << "back for a DFD";
  EXPECT_TRUE(checked(25936)) << "checked as it comes back";
  ws.slots[0].meth = kMethSwimLane;
  frame_->SendMessage(WM_COMMAND, 25937, 0);
  frame_->UpdateMenu(types);
  EXPECT_TRUE(has(25937));
  EXPECT_FALSE(has(25936));

  // The owner-drawn items are measured and drawn by the frame.
  MEASUREITEMSTRUCT m;
  m.CtlType = ODT_MENU;
  // The diagram is a swim lane by now and 25936 is out of the menu, so the frame has to measure
  // and draw it from the id alone.
  m.itemID = 25936;
  ASSERT_TRUE(frame_->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)));
  EXPECT_GT(m.itemWidth, 30u);
  EXPECT_EQ(static_cast<int>(m.itemHeight), GetSystemMetrics(SM_CYMENU));
  // A selected item: the background is the complement of the highlight
  // colour, and everything right of the check-mark column is inverted back
  // to the highlight colour.
  HDC screen = frame_->GetDC();
  ASSERT_NE(screen, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  const int w = static_cast<int>(m.itemWidth), h = static_cast<int>(m.itemHeight);
  // Made compatible with the screen and not with the memory DC, which starts with a monochrome
  // bitmap and would give a canvas without colours.
  HBITMAP canvas = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, canvas);
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_MENU;
  d.itemID = 25936;
  d.itemState = ODS_SELECTED;
  d.hDC = dc;
  d.rcItem = RECT{0, 0, w, h};
  EXPECT_TRUE(frame_->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d)));
  const COLORREF highlight = pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT);
  // The complement also sets the unused top byte, which GetPixel does not return, hence the mask.
  // For example, 0xD77800 becomes 0xFF2887FF and then 0x2887FF.
  EXPECT_EQ(GetPixel(dc, 2, h / 2), ~highlight & 0xFFFFFF) << "check-mark column";
  EXPECT_EQ(GetPixel(dc, w - 1, h / 2), highlight) << "right of the column";
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  frame_->ReleaseDC(screen);
}

struct NavRecord {
  std::vector<std::pair<sModel*, int>> opened;
  std::vector<int> childBoxes;
  std::vector<int> activities;
  int focus = 0;
  std::vector<std::pair<int, DWORD>> dialogs;
};
// The static hosts outlive each test, so they write through this pointer to the record of the
// running test. It must be set before a command is sent.
NavRecord* g_nav = nullptr;

TEST_F(FrameMenusTest, NavigationOpensOrActivatesAndFallsBackToThePointer) {
  ASSERT_TRUE(started_);
  NavRecord rec;
  g_nav = &rec;
  // Kept past the test: the fixture puts the defaults back after the close.
  struct Opens : NoDiagramOpen {
    void openDiagramWindow(sModel* m, int d) override { g_nav->opened.emplace_back(m, d); }
  };
  static Opens opens;
  SetDiagramOpenHost(&opens);
  struct Children : NoChildDiagram {
    void goToChildDiagram(_sCww*, int box) override { g_nav->childBoxes.push_back(box); }
  };
  static Children children;
  SetChildDiagramHost(&children);
  struct Explorer : NoExplorerCommands {
    void selectActivity(sModel*, int act) override { g_nav->activities.push_back(act); }
    void focusActiveTab() override { ++g_nav->focus; }
  };
  static Explorer explorer;  // the fixture puts the default back
  SetExplorerCommandHost(&explorer);

  Workspace ws(3);
  ws.slots[0].kind = kDiagContext;
  ws.slots[0].parent = 0;
  // Diagrams 1 and 2 share activity 3 and parent 0, which makes them siblings. From diagram 2 the
  // next sibling is past the end, so 25911 comes round to diagram 1.
  ws.slots[1].actid = ws.slots[2].actid = 3;
  ws.slots[1].parent = ws.slots[2].parent = 0;
  ws.Show(2);
  frame_->SendMessage(WM_COMMAND, 25908, 0);
  frame_->SendMessage(WM_COMMAND, 25911, 0);
  QApplication::processEvents();
  EXPECT_EQ(rec.opened, (std::vector<std::pair<sModel*, int>>{{&ws.model, 1}})) << "wrapped";
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u);

  // Diagram 2 has parent 0 and activity 3, so going up opens diagram 0 and selects activity 3 in
  // the explorer.
  frame_->SendMessage(WM_COMMAND, 25913, 0);
  ASSERT_EQ(rec.opened.size(), 2u);
  EXPECT_EQ(rec.opened[1].second, 0);
  EXPECT_EQ(rec.activities, std::vector<int>{3});

  // Two selected boxes: the child tool waits with its cursor.
  sDab dabs[2]{};
  ws.pages[2].dabs = dabs;
  ws.pages[2].ndabs = ws.pages[2].dabslots = 2;
  dabs[0].inuse = dabs[1].inuse = 8;
  frame_->SendMessage(WM_COMMAND, 25914, 0);
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25914u);
  EXPECT_EQ(app_.m_hcurCurrent, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(311)));
  EXPECT_TRUE(rec.childBoxes.empty());
  // One selected box, from the explorer's context menu: straight to its child.
  dabs[0].inuse = 1;
  // The mark is used up by the command: the focus goes to the explorer's tab once and the mark is
  // back to 0. Box 1 is the one still selected, so its index is what the host receives.
  g_fromrbut = 2;
  frame_->SendMessage(WM_COMMAND, 25914, 0);
  QApplication::processEvents();
  EXPECT_EQ(rec.childBoxes, std::vector<int>{1});
  EXPECT_EQ(rec.focus, 1);
  EXPECT_EQ(g_fromrbut, 0);
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u);
  ws.slots[2].kind = kDiagNodeTree;
  frame_->SendMessage(WM_COMMAND, 25914, 0);
  EXPECT_EQ(rec.childBoxes.size(), 1u) << "a node tree has no child step";
  g_nav = nullptr;
}

TEST_F(FrameMenusTest, AddFeoAndScenarioNeedAFittingSourceDiagram) {
  ASSERT_TRUE(started_);
  NavRecord rec;
  g_nav = &rec;
  // Kept past the test: the fixture puts the default back after the close.
  struct Dialogs : NoNewDiagramDialog {
    // The help id is read while the dialog would be open, since the command sets it back to
    // kHelpNone before it returns.
    void runNewDiagramDialog(HWND, sModel*, int, int type) override {
      g_nav->dialogs.emplace_back(type, pm::platform::NumberOf(g_helpid));
    }
  };
  static Dialogs dialogs;
  SetNewDiagramDialogHost(&dialogs);
  Workspace ws(2);
  frame_->SendMessage(WM_COMMAND, 25341, 0);
  EXPECT_TRUE(boxes_.value()->Calls().empty()) << "no active child: nothing";
  // Any MDI child will do to get past the check for an active window, so a dictionary window
  // serves. The workspace is shown again afterwards, so that g_cww points at it whatever the
  // opening did.
  ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Arrow, TRUE),
            nullptr);
  QApplication::processEvents();
  ASSERT_NE(frame_->MDIGetActive(), nullptr);
  ws.Show(0);

  // Neither an IDEF3 nor a swim lane diagram can be the source of an FEO, so 25341 only informs
  // the user, while 25344 accepts the same model and runs the dialog with type 1.
  ws.slots[0].meth = kMethIdef3;
  ws.slots[1].meth = kMethSwimLane;
  frame_->SendMessage(WM_COMMAND, 25341, 0);
  ASSERT_EQ(boxes_.value()->Calls().size(), 1u);
  EXPECT_NE(boxes_.value()->Calls()[0].text.find("FEO diagram can be created"), std::string::npos);
  EXPECT_EQ(boxes_.value()->Calls()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  frame_->SendMessage(WM_COMMAND, 25344, 0);
  EXPECT_EQ(rec.dialogs, (std::vector<std::pair<int, DWORD>>{{1, 389}}));
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);

  // The reverse case: with IDEF0 alone the scenario is refused. The FEO command must step over the
  // unused slot 0 and find its source in slot 1, then runs the dialog with type 0.
  ws.slots[0].meth = ws.slots[1].meth = kMethIdef0;
  ws.slots[0].inuse = 0;  // a deleted slot before the source
  frame_->SendMessage(WM_COMMAND, 25344, 0);
  ASSERT_EQ(boxes_.value()->Calls().size(), 2u);
  EXPECT_NE(boxes_.value()->Calls()[1].text.find("IDEF3 Scenario can be created"),
            std::string::npos);
  frame_->SendMessage(WM_COMMAND, 25341, 0);
  EXPECT_EQ(rec.dialogs.size(), 2u);
  EXPECT_EQ(rec.dialogs[1].first, 0);
  g_nav = nullptr;
}

// Kept outside the test because the local host class cannot use the test's automatic variables; it
// is changed between commands to script success and failure.
bool g_connectAnswer = false;
TEST_F(FrameMenusTest, RepositoryUpdatesFollowTheFramesFlagsAndConnectionSetsOne) {
  ASSERT_TRUE(started_);
  static struct Connects : NoRepositoryCommands {
    bool connectRepository() override { return g_connectAnswer; }
    // Fixed to true, so a disabled item in this test comes from the frame's flags or the missing
    // window and not from the user's rights.
    bool isUserAdmin() override { return true; }
  } calls;
  SetRepositoryCommandHost(&calls);
  frame_->m_bRepositoryAvailable = FALSE;
  frame_->m_bConnected = FALSE;
  EXPECT_FALSE(Enabled(25250));
  frame_->m_bRepositoryAvailable = TRUE;
  EXPECT_TRUE(Enabled(25250));
  EXPECT_FALSE(Enabled(25240));
  // The connect command stores the host's answer in m_bConnected, and 25240 becomes available
  // through that flag.
  g_connectAnswer = true;
  frame_->SendMessage(WM_COMMAND, 25250, 0);
  EXPECT_EQ(frame_->m_bConnected, TRUE);
  EXPECT_TRUE(Enabled(25240));
  frame_->m_bSynchronizerPresent = FALSE;
  EXPECT_FALSE(Enabled(25253)) << "the synchronizer was not found at start";
  frame_->m_bSynchronizerPresent = TRUE;
  EXPECT_TRUE(Enabled(25253));
  // Connected, with the repository and the synchronizer both there, the command still stays off,
  // which isolates the need for a window.
  EXPECT_FALSE(Enabled(25244)) << "no window";
  // Sent while connected, the same command with a refusing host has to clear the flag, not keep
  // the earlier success.
  g_connectAnswer = false;
  frame_->SendMessage(WM_COMMAND, 25250, 0);
  EXPECT_EQ(frame_->m_bConnected, FALSE);
  EXPECT_EQ(frame_->OpenStoredModel("lib", "model"), 0) << "no repository integration yet";
  EXPECT_EQ(frame_->CreateModelDisplayer(), nullptr);
}

}  // namespace
