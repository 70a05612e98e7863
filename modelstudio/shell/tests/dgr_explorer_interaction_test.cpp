// The user's side of the diagram tree: go-to entries numbered from 25620
// across the three passes, one Add entry on a group header and no menu on a
// model or group member, renames that reassign the parent activity's box or
// are refused with 14169, multi-line titles edited with "|", and the hover
// label's number and text.
#include "modelstudio/shell/dgr_explorer_interaction.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/dgr_goto.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window.h"

namespace {

using namespace pm::shell;

// Command id and text of the entries the last menus showed, in menu order. The driver appends, so
// a test that opens a second menu clears the list in between.
std::vector<std::pair<UINT, std::string>> g_menu;
// What the menu driver answers as the chosen command; 0 stands for a menu closed without a choice.
UINT g_menuAnswer = 0;
std::vector<int> g_opened;
// Runs parallel to g_menu: whether the entry at the same index has a picture.
std::vector<bool> g_pictures;

// Replaces what would need a user or a real diagram window: popup menus are recorded and answered
// by a driver, message boxes are scripted, and opened diagrams are written to g_opened.
class DgrInteractionTest : public pm::test::ExplorerModelTest {
 protected:
  DgrInteractionTest() {
    InstallDgrExplorerInteraction();
    g_menu.clear();
    g_pictures.clear();
    g_opened.clear();
    g_menuAnswer = 0;
    // The driver stands in for the popup menu, so a right click returns at once. It reads the
    // entries by position, because their ids are what the tests check.
    previous_ = pm::platform::ui::SetPopupMenuDriver([](CMenu& menu) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        g_menu.emplace_back(menu.GetMenuItemID(i), text);
        g_pictures.push_back(menu.HasMenuItemBitmap(i, MF_BYPOSITION) != FALSE);
      }
      return g_menuAnswer;
    });
    // The host is a member of the fixture, so the destructor has to detach it before the member
    // goes.
    SetActivityExplorerHost(&windows_);
  }
  ~DgrInteractionTest() override {
    // The in-place edit is reached through static functions, so one left open by a failed test
    // would still be active in the next.
    if (CExplorerTree::LabelEditActive()) CExplorerTree::InPlaceEdit()->Tree()->CancelLabelEdit();
    pm::platform::ui::SetPopupMenuDriver(previous_);
    ResetDgrExplorerCalls();
    SetActivityExplorerHost(nullptr);
    ResetBoxRecordHosts();
    SetExplorerHost(nullptr);
    SetActiveDiagramHost(nullptr);
  }
  struct Windows : NoActivityExplorerWindows {
    void openDiagramWindow(sModel*, int d) override { g_opened.push_back(d); }
  } windows_;
  // Needed by the tests that open menus or edit labels; the hover and double-click tests fill a
  // tree that has no window.
  void MakeWindow(CDgrExplorer& tree) {
    host_.Attach(new QWidget);
    host_.GetWidget()->resize(300, 400);
    host_.GetWidget()->show();
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, &host_, 201));
  }
  int Find(CDgrExplorer& t, const std::string& text) {
    for (int i = 0; i < t.GetCount(); ++i)
      if (t.GetItemText(i) == text) return i;
    return -1;
  }
  // The current window shows diagram d of model m.
  void Current(sModel* m, int d) {
    // Takes the model's diagram table and page pointers as they are now, so the tests call it
    // after they have built their diagrams.
    ww_ = _sCww{};
    ww_.model = m;
    ww_.dgrs = m->dgrs;
    ww_.page = m->dgrs[d].page;
    ww_.dgrid = d;
    g_cww = &ww_;
    gp_cm = m;
  }

  // An IDEF0 model: context (top), its decomposition d1 with A and B; for
  // A: an IDEF3 decomposition, an FEO copy and a node tree.
  void Build() {
    // Alpha gets two decompositions under the same parent d1, idef3 and dA, both numbered A1,
    // besides its FEO copy and node tree. This way a go-to list for dA has one candidate in each
    // pass.
    m = NewModel("Plant");
    top = m->dgrs[0].actid;
    a = Act(m, "Alpha");
    b = Act(m, "Beta");
    d1 = Decompose(m, top, 0, {a, b});
    SetNumber(m, d1, "0");  // shown with the model prefix: A0
    feo = Diagram(m, kDiagDecomposition, a, d1, {}, 1);
    m->dgrs[feo].sub = 1;
    SetTitle(m, feo, "Alpha FEO");
    SetNumber(m, feo, "A1F");
    idef3 = Decompose(m, a, d1, {}, kMethIdef3);
    SetNumber(m, idef3, "A1");
    dA = Decompose(m, a, d1, {});
    SetNumber(m, dA, "A1");
    tree_ = Diagram(m, kDiagNodeTree, a, -1, {});
    SetTitle(m, tree_, "Alpha Tree");
    SetNumber(m, tree_, "A1N");
  }

  CWnd host_;
  _sCww ww_{};
  pm::platform::ui::PopupMenuDriver previous_;
  // Message boxes are answered from a script, and their calls can be examined afterwards.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  sModel* m = nullptr;
  int top = -1, a = -1, b = -1, d1 = -1, feo = -1, idef3 = -1, dA = -1, tree_ = -1;
};

TEST_F(DgrInteractionTest, GoToEntriesAreCountedFromTheFirstAcrossThePasses) {
  Build();
  const auto entries = GoToMenuEntries(m, dA);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].diagram, idef3) << "pass 1: IDEF3 diagrams";
  EXPECT_EQ(entries[1].diagram, feo) << "pass 2: other copies";
  EXPECT_EQ(entries[2].diagram, tree_) << "pass 3: tree diagrams";
  EXPECT_EQ(entries[1].bitmap, 13041u);
  // The text is the diagram's number, a space and its title.
  EXPECT_EQ(entries[1].text, "A1F Alpha FEO");
  // A context reference lists no tree diagrams.
  for (const auto& e : GoToMenuEntries(m, 0)) EXPECT_NE(e.diagram, tree_);

  CDgrExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  const int item = tree.FindDiagramItem(m, dA);
  ASSERT_GE(item, 0);
  DgrRightClick(tree, item, POINT{10, 10});
  ASSERT_EQ(g_menu.size(), 3u);
  // The numbering does not restart with a pass: three entries from three passes get 25620, 25621
  // and 25622.
  EXPECT_EQ(g_menu[0].first, 25620u);
  EXPECT_EQ(g_menu[2].first, 25622u);
  EXPECT_EQ(g_pictures, (std::vector<bool>{true, true, true})) << "each pass's picture";
  EXPECT_EQ(tree.GetRightClickedItem(), item);
  // Cleared so that what follows shows just the diagrams opened by the command.
  g_opened.clear();
  // 25622 minus 25620 is 2, which is the index of the node tree in the entries above.
  DgrGoToCommand(tree, pm::uiresources::CommandIdOfNumber(25622));  // the third entry
  EXPECT_EQ(g_opened, std::vector<int>{tree_});
}

TEST_F(DgrInteractionTest, GroupHeadersOfferOneAddEntryModelsAndMembersNone) {
  Build();
  CDgrExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  const int header = tree.FindDiagramItem(m, kNodeTreeGroup);
  ASSERT_GE(header, 0);
  DgrRightClick(tree, header, POINT{10, 10});
  ASSERT_EQ(g_menu.size(), 1u);
  EXPECT_EQ(g_menu[0].first, 25340u);
  EXPECT_EQ(g_menu[0].second, "Add &Node Tree...");
  // The driver appends, so the header's entry must go before an empty list can prove anything.
  g_menu.clear();
  DgrRightClick(tree, 0, POINT{10, 10});
  EXPECT_TRUE(g_menu.empty()) << "a model item";
  // Group members have the key -10 minus their diagram index, which keeps them apart from the
  // header keys -2 to -6.
  const int member = tree.FindDiagramItem(m, -10 - tree_);
  ASSERT_GE(member, 0);
  DgrRightClick(tree, member, POINT{10, 10});
  EXPECT_TRUE(g_menu.empty()) << "a diagram of a group";
}

TEST_F(DgrInteractionTest, RenamingADiagramToAnUnusedActivityReassignsTheBox) {
  Build();
  const int spare = Act(m, "Spare");
  const int used = Act(m, "Used");
  // A box on a diagram is what makes this activity count as used; Spare gets none.
  Box(m, dA, used);
  CDgrExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  Current(m, d1);
  const int item = tree.FindDiagramItem(m, d1);
  ASSERT_GE(item, 0);

  // The name of an activity in use: refused, the edit stays open.
  tree.BeginLabelEdit(item, 0);
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  CExplorerTree::InPlaceEdit()->SetText("used");
  // The answer is queued before the rename, because the refusal asks for it while DgrEndLabelEdit
  // runs.
  boxes_->Answer(IDOK);
  EXPECT_FALSE(DgrEndLabelEdit(tree));
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].stringId, 14169u);
  EXPECT_TRUE(CExplorerTree::LabelEditActive());
  // The refusal happens before anything in the model is changed.
  EXPECT_EQ(m->dgrs[d1].actid, top);

  // The name of an unused activity: the top box shows it now.
  CExplorerTree::InPlaceEdit()->SetText(" spare");
  // The leading blank and the small first letter do not matter: " spare" still finds the activity
  // Spare.
  EXPECT_TRUE(DgrEndLabelEdit(tree));
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(m->dgrs[0].page->dabs[0].actid, spare);
  EXPECT_EQ(m->dgrs[d1].actid, spare) << "the decomposition follows the box";
}

TEST_F(DgrInteractionTest, AMultiLineTitleIsEditedWithPipesAndStoredWithLineBreaks) {
  Build();
  // The stored title holds a carriage return and line feed, but the edit below opens with a blank
  // in their place.
  SetTitle(m, feo, "Alpha\r\nFEO");
  CDgrExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  Current(m, feo);
  const int item = tree.FindDiagramItem(m, -10 - feo);
  ASSERT_GE(item, 0);
  tree.BeginLabelEdit(item, 0);
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->GetText(), "Alpha FEO") << "a group member's own name";
  CExplorerTree::InPlaceEdit()->SetText("First|Second");
  // Committing turns the pipe into a carriage return and line feed in the stored title.
  DgrCommitLabelEdit(tree);
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  ASSERT_NE(m->dgrs[feo].title, nullptr);
  EXPECT_STREQ(m->dgrs[feo].title, "First\r\nSecond");

  // An ordinary diagram starts from its label with "|" for line breaks.
  farzfree(m->acts[a].name);
  // The model owns its names, so the old one is freed and the new one is a copy made by DupText.
  m->acts[a].name = pm::procdata::DupText("Two\r\nLines");
  const int ordinary = tree.FindDiagramItem(m, dA);
  tree.BeginLabelEdit(ordinary, 0);
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  // The tree was filled before the rename and not refilled, so the edit text comes from the model
  // and not from the item.
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->GetText(), "Two|Lines");
  tree.CancelLabelEdit();
}

TEST_F(DgrInteractionTest, TheHoverLabelOfAnOrdinaryDiagramReadsItsNumberAndLabel) {
  Build();
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  // The stored number "0" gains the model prefix and reads A0; the label after it is the name of
  // the decomposed activity.
  EXPECT_EQ(DgrItemTipText(tree, tree.FindDiagramItem(m, d1)), "A0 Plant top");
  EXPECT_EQ(DgrItemTipText(tree, 0), "Plant") << "a model item: its text alone";
  const int member = tree.FindDiagramItem(m, -10 - tree_);
  // A group member shows its title without its number A1N.
  EXPECT_EQ(DgrItemTipText(tree, member), "Alpha Tree");
}

TEST_F(DgrInteractionTest, DoubleClicksRunTheGroupsAddCommandOrTheProperties) {
  Build();
  // Static, because the handlers capture nothing and a local class cannot use automatic variables.
  // It outlives the test and is therefore cleared on entry.
  static std::vector<std::string> log;
  log.clear();
  static HWND diagramWindow = nullptr;
  static HWND frame = nullptr;
  diagramWindow = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_COMMAND) log.push_back("diagram " + std::to_string(w));
    return 0;
  });
  frame = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_COMMAND) log.push_back("frame " + std::to_string(w));
    return 0;
  });
  const HWND savedFrame = _hWndFrame;
  _hWndFrame = frame;
  struct Active : NoActiveDiagram {
    HWND activeDiagramWindow() override { return diagramWindow; }
  };
  static Active active;
  SetActiveDiagramHost(&active);
  struct Activating : NoDgrInteractionWindows {
    void activateObject(HWND, int kind) override {
      log.push_back("activate " + std::to_string(kind));
      // The flag is checked inside the call, since it is back at 0 by the time the double click
      // returns.
      EXPECT_EQ(g_fromrbut, 2) << "the command comes from the model explorer";
    }
  };
  static Activating windows;
  SetDgrInteractionHost(&windows);
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  DgrDoubleClick(tree, tree.FindDiagramItem(m, kNodeTreeGroup));
  DgrDoubleClick(tree, tree.FindDiagramItem(m, kFeoGroup));
  DgrDoubleClick(tree, 0);
  DgrDoubleClick(tree, tree.FindDiagramItem(m, d1));
  DgrDoubleClick(tree, tree.FindDiagramItem(m, -10 - tree_));
  // In click order: the node tree header sends 25340 to the diagram window, the FEO header sends
  // 25341 to the frame, and the model item, the decomposition and the node tree member are
  // activated as kinds 19, 0 and 18.
  EXPECT_EQ(log, (std::vector<std::string>{"diagram 25340", "frame 25341", "activate 19",
                                           "activate 0", "activate 18"}));
  EXPECT_EQ(g_fromrbut, 0);
  EXPECT_TRUE(tree.TipsEnabled());
  SetDgrInteractionHost(nullptr);
  _hWndFrame = savedFrame;
  pm::platform::UnregisterWindow(diagramWindow);
  pm::platform::UnregisterWindow(frame);
}

}  // namespace
