// The explorer tree base and the activity explorer on small models: the
// items, levels and pictures of a fill and of later insertions, the
// lookups, removal and rebuild, the selection, picture, expand and key
// rules, the hover label on timer 14, and renaming in place.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/explorer_tree.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "uiresources/uiresources.h"

namespace {
using namespace pm::shell;

// Models made through the library's own allocation, freed after each test.
class ExplorerTest : public ::testing::Test {
 protected:
  // The resource library is opened first because pictures come from it. The library's globals and
  // hooks are reset before NGInit1, and its result is kept so that the destructor undoes only a
  // start that succeeded. With null hosts the trees behave as if there were no docked explorer and
  // no diagram window.
  ExplorerTest() : resources_(GetRC_Handle()) {
    pm::procdata::ResetProcData();
    pm::procdata::ResetHooks();
    pm::procdata::InstallHeapHooks();
    started_ = NGInit1() == 1;
    g_skwdt = 1000;
    g_skhgt = 800;
    g_aawdt = 900;
    g_aahgt = 700;
    SetExplorerHost(nullptr);
    SetActiveDiagramHost(nullptr);
    SetActivityExplorerHost(nullptr);
  }
  ~ExplorerTest() override {
    // Tests point these at a window record on their own stack, which no longer exists here, so
    // they are cleared before the models are freed.
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    SetExplorerHost(nullptr);
    SetActiveDiagramHost(nullptr);
    SetActivityExplorerHost(nullptr);
    // Comes after the models are freed, while the library is still started.
    if (started_) NGUnInit1();
    pm::procdata::ResetProcData();
  }

  // Makes the model current and gives it a context diagram. The name the library set is freed and
  // replaced by a heap copy the model owns; a null name leaves the model without one.
  sModel* NewModel(const char* name, BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    // new_base_diag takes its parent from these two globals and not from its arguments. A context
    // diagram has none, hence -1; Decompose sets them before its own call.
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, meth);
    farzfree(gp_cm->name);
    gp_cm->name = name ? pm::procdata::DupText(name) : nullptr;
    return gp_cm;
  }
  // Adds an activity that stands on no diagram until Box places it. The result is its index in
  // this model's list, so two models can both have an activity 0.
  static int Activity(sModel* m, const char* name) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    return a;
  }
  static int Decompose(sModel* m, int actid, int parent, BYTE meth = kMethIdef0) {
    g_parentid = actid;
    g_parentdiagid = parent;
    return new_base_diag(m, kDiagDecomposition, 0, meth);
  }
  // Takes the first free slot, or adds four when all are used: with 4 slots full the new box gets
  // slot 4 and the page then has 8. Returns the slot.
  static int Box(sModel* m, int d, int actid) {
    sPage* p = m->dgrs[d].page;
    int slot = -1;
    for (int i = 0; i < p->dabslots && slot < 0; ++i)
      if (!p->dabs[i].inuse) slot = i;
    if (slot < 0) {
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 4, sizeof(sDab)));
      slot = p->dabslots;
      p->dabslots += 4;
    }
    sDab& b = p->dabs[slot];
    b = sDab{};
    b.inuse = 1;
    b.actid = actid;
    // The number is stored from zero, while the labels count from one: the box in slot 0 is shown
    // as "A1".
    b.boxnum = slot;
    // Boxes stand in a row 200 apart and 100 wide, so slot 0 spans 100 to 200 and slot 1 spans 300
    // to 400, and none overlap.
    b.rect[0] = 100 + 200 * slot;
    b.rect[1] = 100;
    b.rect[2] = 200 + 200 * slot;
    b.rect[3] = 150;
    ++p->ndabs;
    return slot;
  }

  // "Plant": the context diagram shows "Make Widget" (A0), diagram d1
  // decomposes it into Cut, Drill and Paint, d2 decomposes Paint into Prime.
  sModel* Plant(BYTE meth = kMethIdef0) {
    // After a fill the items are Plant 0, Make Widget 1, Cut 2, Drill 3, Paint 4 and Prime 5; the
    // tests below use these positions. A second call would overwrite top, kids, d1, d2 and prime
    // with the new model's indices.
    sModel* m = NewModel("Plant", meth);
    farzfree(m->actprefix);
    m->actprefix = pm::procdata::DupText("A");
    m->diaprefixflg = 1;
    top = Activity(m, "Make Widget");
    m->dgrs[0].actid = top;
    Box(m, 0, top);
    kids.clear();
    for (const char* n : {"Cut", "Drill", "Paint"}) kids.push_back(Activity(m, n));
    d1 = Decompose(m, top, 0, meth);
    for (int k : kids) Box(m, d1, k);
    d2 = Decompose(m, kids[2], d1, meth);
    prime = Activity(m, "Prime");
    Box(m, d2, prime);
    // Numbered last, when both decompositions exist.
    renum_dgrs(m);
    return m;
  }

  // The tree with a window (never shown) in a host widget.
  void MakeWindow(CActivityExplorer& tree) {
    // The host widget is shown so that items have visible text rectangles; the hover label and the
    // in-place edit both depend on them.
    host_.Attach(new QWidget);
    host_.GetWidget()->resize(300, 400);
    host_.GetWidget()->show();
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, &host_, 200));
  }

  struct Row {
    int level;
    std::string text;
    int picture;  // position in the picture table, -1 none of them
  };
  // Reads the tree back into plain rows. A picture is found by comparing its pointer with each
  // entry of the table, so an item without a picture, or with one from elsewhere, gets -1.
  static std::vector<Row> Rows(const CActivityExplorer& t) {
    std::vector<Row> rows;
    for (int i = 0; i < t.GetCount(); ++i) {
      int pic = -1;
      for (int p = 0; p < kExplorerPictureCount; ++p)
        if (t.GetItemPicture(i) != nullptr && t.GetItemPicture(i) == t.ItemPicture(p)) pic = p;
      rows.push_back({t.GetItemLevel(i), t.GetItemText(i), pic});
    }
    return rows;
  }
  static void ExpectRows(const CActivityExplorer& t, const std::vector<Row>& want) {
    const std::vector<Row> got = Rows(t);
    // The sizes must match before the loop indexes both lists. The ASSERT leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("item " + std::to_string(i));
      EXPECT_EQ(got[i].level, want[i].level);
      EXPECT_EQ(got[i].text, want[i].text);
      EXPECT_EQ(got[i].picture, want[i].picture);
    }
  }

  pm::platform::ScopedResourceHandle resources_;
  bool started_ = false;
  CWnd host_;
  // Indices set by Plant, -1 until then.
  int top = -1, d1 = -1, d2 = -1, prime = -1;
  std::vector<int> kids;
};

TEST_F(ExplorerTest, Idef0FillPutsA0AtLevelOneAndItsChildrenAtLevelTwoWithTheirPictures) {
  ASSERT_TRUE(started_);
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // Picture 6 marks a model, 3 a decomposed activity and 0 a plain one. Each child follows its
  // parent one level deeper, so Prime comes right after Paint.
  ExpectRows(tree, {{0, "Plant", 6},
                    {1, "Make Widget", 3},
                    {2, "Cut", 0},
                    {2, "Drill", 0},
                    {2, "Paint", 3},
                    {3, "Prime", 0}});
  EXPECT_EQ(pm::shell::ExplorerPictureBitmap(3), 13033u);
  EXPECT_EQ(pm::shell::ExplorerPictureBitmap(0), 13036u);
  EXPECT_NE(tree.ItemPicture(3), nullptr) << "bitmaps come from the resource library";
  EXPECT_EQ(tree.GetItemFont(0), tree.BoldFont());
  // An activity's item carries the activity's index as its data; lookups and renames start from
  // it.
  EXPECT_EQ(tree.GetItemData(1), top);
  EXPECT_EQ(gp_cm, m) << "the current model is back after the fill";

  // Decomposing Drill: its picture turns decomposed and the new diagram's
  // activities follow it directly.
  const int d3 = Decompose(m, kids[1], d1);
  const int bore = Activity(m, "Bore");
  const int ream = Activity(m, "Ream");
  Box(m, d3, bore);
  Box(m, d3, ream);
  // Returns the last item put in: Drill is at 3, so Bore goes to 4 and Ream to 5. Paint and Prime
  // move down by two.
  EXPECT_EQ(tree.InsertDiagramActivities(m, d3), 5);
  ExpectRows(tree, {{0, "Plant", 6},
                    {1, "Make Widget", 3},
                    {2, "Cut", 0},
                    {2, "Drill", 3},
                    {3, "Bore", 0},
                    {3, "Ream", 0},
                    {2, "Paint", 3},
                    {3, "Prime", 0}});
}

TEST_F(ExplorerTest, PicturesFollowTheBoxDiagramsMethodologyWithSwimLaneAsIdef3) {
  // The position is 0 for IDEF0, 1 for DFD and 2 for IDEF3 or swim lane, plus 3 when the activity
  // is decomposed. A decomposed DFD activity thus gets 1 + 3 = 4.
  const struct {
    int meth;
    bool decomposed;
    int position;
  } cases[] = {{kMethIdef0, false, 0},    {kMethDfd, false, 1},    {kMethIdef3, false, 2},
               {kMethSwimLane, false, 2}, {kMethIdef0, true, 3},   {kMethDfd, true, 4},
               {kMethIdef3, true, 5},     {kMethSwimLane, true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meth);
    EXPECT_EQ(ActivityPicturePosition(c.meth, c.decomposed), c.position);
  }
  // The same shape as the IDEF0 model, so only the pictures differ from that fill.
  sModel* m = Plant(kMethDfd);
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  ExpectRows(tree, {{0, "Plant", 6},
                    {1, "Make Widget", 4},
                    {2, "Cut", 1},
                    {2, "Drill", 1},
                    {2, "Paint", 4},
                    {3, "Prime", 1}});
}

TEST_F(ExplorerTest, OnlyContextAndDecompositionDiagramsContributeAndANamelessModelIsUnnamed) {
  sModel* m = Plant();
  farzfree(m->name);
  m->name = nullptr;
  // A FEO copy of d1 with a box of its own adds nothing.
  g_parentid = top;
  g_parentdiagid = 0;
  // Has the same activity and parent as d1, so the copy argument of 1 is all that sets it apart.
  // The count below stays at the model and its five activities.
  const int feo = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
  Box(m, feo, Activity(m, "Only on the FEO"));
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  ASSERT_EQ(tree.GetCount(), 6);
  EXPECT_EQ(tree.GetItemText(0), "Unnamed");
}

TEST_F(ExplorerTest, ADiagramAmongItsOwnAncestorsIsListedOnceNotInALoop) {
  sModel* m = Plant();
  // Damage: Prime's decomposition shows Paint again, whose decomposition
  // (d2) shows Prime.
  const int loop = Decompose(m, prime, d2);
  // Paint now stands below its own descendant: Paint, Prime, Paint and so on. The fill must stop
  // there, with the six usual items and one more Paint at level 4, under Prime at 3.
  Box(m, loop, kids[2]);
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  EXPECT_EQ(tree.GetCount(), 7) << "Prime's decomposition once, with Paint, and no further";
  EXPECT_EQ(tree.GetItemText(6), "Paint");
  EXPECT_EQ(tree.GetItemLevel(6), 4);
}

TEST_F(ExplorerTest, ModelItemsCarryTheirModelAndLookupsStayInsideOneModel) {
  sModel* a = Plant();
  sModel* b = NewModel("Second");
  const int shared = Activity(b, "Other");
  Box(b, 0, shared);
  CActivityExplorer tree;
  // The second model takes items 0 and 1, so Plant's items all move by two: Plant 2, Make Widget
  // 3, Cut 4, Drill 5, Paint 6, Prime 7.
  tree.AddAllModels();
  // gp_modelhead holds the newest model first.
  ASSERT_EQ(gp_modelhead, b);
  EXPECT_EQ(tree.FindModelItem(b), 0);
  EXPECT_EQ(tree.FindModelItem(a), 2);
  // A value no item here carries, so an answer that left it untouched would show.
  LONG data = 99;
  EXPECT_EQ(tree.GetItemModel(2, &data), a);
  EXPECT_EQ(data, top) << "a model item answers its first child's data";
  EXPECT_EQ(tree.GetItemModel(5, &data), a);
  EXPECT_EQ(data, kids[1]);
  EXPECT_EQ(tree.GetModelOfItem(7), a);
  EXPECT_EQ(tree.GetModelOfItem(1), b);
  // An item past the end gives no model, and the data is still written, as kNoObjectData.
  EXPECT_EQ(tree.GetItemModel(99, &data), nullptr);
  EXPECT_EQ(data, kNoObjectData);

  // Activity 0 exists in both models: each model finds its own.
  ASSERT_EQ(shared, top);
  EXPECT_EQ(tree.FindChildItem(b, shared), 1);
  EXPECT_EQ(tree.FindChildItem(a, top), 3);
  EXPECT_EQ(tree.FindChildItem(b, prime), -1) << "the scan stops at the next model";

  // Takes the model's item and the activity below it, so Plant moves up to item 0 and six of the
  // eight items remain.
  tree.RemoveModel(b);
  EXPECT_EQ(tree.FindModelItem(b), -1);
  EXPECT_EQ(tree.FindModelItem(a), 0);
  EXPECT_EQ(tree.GetCount(), 6);
  tree.RemoveModel(b);  // nothing without an item
  EXPECT_EQ(tree.GetCount(), 6);
}

TEST_F(ExplorerTest, SelectActivityClearsTheSelectionOnlyAtTheEndOfTheTree) {
  sModel* a = Plant();
  sModel* b = NewModel("Second");
  Box(b, 0, Activity(b, "Other"));
  CActivityExplorer tree;
  tree.AddAllModels();  // b first, then a
  EXPECT_EQ(tree.SelectActivity(a, prime), 7);
  EXPECT_EQ(tree.GetSelection(), 7);
  // Plant is the last model in the tree, so the search for an unknown activity runs to the end.
  EXPECT_EQ(tree.SelectActivity(a, 42), -1);
  EXPECT_EQ(tree.GetSelection(), -1) << "the end of the tree clears the selection";
  // Any valid item will do; it only has to survive the failed search in the other model.
  tree.SetSelection(3);
  EXPECT_EQ(tree.SelectActivity(b, 42), -1);
  EXPECT_EQ(tree.GetSelection(), 3) << "the next model's item ends the scan";
}

TEST_F(ExplorerTest, RemovalsTakeSubtreesAndTheParentKeepsItsPicture) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // Returns the item whose children went, Paint at 4. Paint still shows the decomposed picture,
  // because the call takes out items and leaves the parent as it is.
  EXPECT_EQ(tree.RemoveChildItems(m, d2), 4);
  ExpectRows(
      tree,
      {{0, "Plant", 6}, {1, "Make Widget", 3}, {2, "Cut", 0}, {2, "Drill", 0}, {2, "Paint", 3}});
  g_parentid = top;
  g_parentdiagid = 0;
  const int feo = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
  EXPECT_EQ(tree.RemoveChildItems(m, feo), -1) << "copies have no items";

  // Removing the top activity takes its whole subtree, which leaves the model item alone.
  tree.RemoveActivityItem(m, top);
  EXPECT_EQ(tree.GetCount(), 1);
  EXPECT_EQ(tree.GetSelection(), 0) << "the item before it is selected";
  tree.RemoveActivityItem(m, top);  // a missing item is not removed
  EXPECT_EQ(tree.GetCount(), 1);
}

TEST_F(ExplorerTest, UpdateActivityTextShowsTheNameWithoutCarriageReturns) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // The activity owns its name, so the old text is freed before a new heap copy takes its place.
  farzfree(m->acts[kids[0]].name);
  m->acts[kids[0]].name = pm::procdata::DupText("Cut\r\nto size");
  // UpdateActivityText is given no model and works on the current one, so this must be set first.
  gp_cm = m;
  tree.UpdateActivityText(d1, kids[0]);
  // The line break, two characters in the name, shows as one blank.
  EXPECT_EQ(tree.GetItemText(2), "Cut to size");
  tree.UpdateActivityText(d1, -1);  // nothing
  // This tree lists activities, so a search for a diagram's item finds none even though d1 exists.
  EXPECT_EQ(tree.FindDiagramItem(m, d1), -1);
}

TEST_F(ExplorerTest, RebuildKeepsModelListOrderAndSelectsTheCurrentWindowsDiagram) {
  sModel* a = Plant();
  sModel* b = NewModel("Second");
  Box(b, 0, Activity(b, "Other"));
  // Reports a docked explorer. Without one, SelectDiagram finds the item but does not select it,
  // and the selection checked below would stay empty.
  static struct Docked : NoDockExplorer {
    bool explorerExists() override { return true; }
  } host;
  SetExplorerHost(&host);
  CActivityExplorer tree;
  // FALSE puts a model at the top and TRUE at the end. The calls leave a before b, the reverse of
  // the library's list, so Rebuild has an order to restore.
  tree.AddModel(a, FALSE);
  tree.AddModel(b, FALSE);  // at 0: b, then a
  tree.RemoveModel(b);
  tree.AddModel(b, TRUE);  // a, then b
  // Stands for the active diagram window showing d2. Its one box is Prime, which lands at item 7
  // once the second model is back on top.
  _sCww ww{};
  ww.model = a;
  ww.dgrid = d2;
  ww.dgrs = a->dgrs;
  gp_cww = g_cww = &ww;
  gp_cm = a;
  // Switched off beforehand to show that Rebuild switches the labels on again.
  tree.EnableTips(FALSE);
  tree.Rebuild();
  EXPECT_EQ(tree.FindModelItem(b), 0);
  EXPECT_EQ(tree.FindModelItem(a), 2);
  EXPECT_EQ(tree.GetSelection(), 7) << "the first box of the current window's diagram";
  EXPECT_TRUE(tree.TipsEnabled());
  // The old item numbers mean nothing after a refill, so no current item is kept, although one is
  // selected.
  EXPECT_EQ(tree.GetCurrentItem(), -1);
  EXPECT_EQ(tree.SelectDiagram(b, 0), 1);
}

TEST_F(ExplorerTest, SelectDiagramWithoutTheExplorerOrForLanesAndChartsSelectsNothing) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // Item 2 is Cut, the first box of d1.
  EXPECT_EQ(tree.SelectDiagram(m, d1), 2) << "the item is found";
  EXPECT_EQ(tree.GetSelection(), -1) << "but without an explorer it is not selected";
  // Sets a selection first, so the check below can tell a cleared one from one that never was.
  tree.SetSelection(4);
  m->dgrs[d2].meth = kMethSwimLane;
  EXPECT_EQ(tree.SelectDiagram(m, d2), -1);
  EXPECT_EQ(tree.GetSelection(), -1);
}

// A tree that records what the base's rules open.
class RecordingTree : public CActivityExplorer {
 public:
  // Leaves the opened item both selected and current, as the real tree does after opening a
  // diagram.
  void OpenItem(int item) override {
    opened.push_back(item);
    SetSelection(item);
    current = item;
  }
  int GetCurrentItem() override { return current; }
  std::vector<int> opened;
  int current = -1;
};

TEST_F(ExplorerTest, SelectionRuleOpensOnlyNeighboursOfModelItemsAndFollowedKeys) {
  sModel* m = Plant();
  RecordingTree tree;
  tree.AddModel(m, TRUE);
  tree.current = 2;
  // The mouse alone: back to the current item.
  tree.SetSelection(4);
  // Item 4 is not next to a model item and no arrow key came before, so nothing opens and the
  // selection goes back to the current item 2.
  tree.OnSelectionChanged(4);
  EXPECT_TRUE(tree.opened.empty());
  EXPECT_EQ(tree.GetSelection(), 2);
  // A group header never keeps the selection.
  tree.SetItemData(5, -3);
  tree.SetSelection(5);
  // The negative data set above makes this item a group header; the selection is sent back to item
  // 2 again.
  tree.OnSelectionChanged(5);
  EXPECT_EQ(tree.GetSelection(), 2);
  // From the model item to its first child: opened.
  tree.current = 0;
  tree.SetSelection(1);
  // The current item is the model at 0 and the selection is its first child, so the move counts
  // and the item opens.
  tree.OnSelectionChanged(1);
  EXPECT_EQ(tree.opened, std::vector<int>{1});
  // Up and Down set follow selection: the next selection is opened.
  EXPECT_FALSE(tree.OnTreeKeyDown(0x28, FALSE, 1));
  // The key itself opens nothing: false leaves the tree to move the selection, and this flag makes
  // the next change open its item. It serves once and is off again after that change.
  EXPECT_TRUE(tree.FollowSelection());
  tree.SetSelection(3);
  tree.OnSelectionChanged(3);
  EXPECT_EQ(tree.opened, (std::vector<int>{1, 3}));
  EXPECT_FALSE(tree.FollowSelection());
}

TEST_F(ExplorerTest, PictureClickMarksASecondClickOnTheCurrentItemAndOpensOthers) {
  sModel* m = Plant();
  RecordingTree tree;
  tree.AddModel(m, TRUE);
  // The current item is still -1, so the click opens item 2, which the recording tree then makes
  // current. The next click on it is only marked as a second one, which is why three clicks on
  // ordinary items end with two openings.
  tree.OnPictureClick(2);
  EXPECT_EQ(tree.opened, std::vector<int>{2});
  EXPECT_FALSE(tree.SecondClick());
  tree.OnPictureClick(2);
  EXPECT_TRUE(tree.SecondClick());
  tree.OnPictureClick(3);
  EXPECT_FALSE(tree.SecondClick());
  // Negative data turns Paint into a group header, so the click must leave both the openings and
  // the selection at 3 alone.
  tree.SetItemData(4, -2);
  tree.OnPictureClick(4);
  EXPECT_EQ(tree.opened.size(), 2u) << "a group header opens nothing";
  EXPECT_EQ(tree.GetSelection(), 3);
}

TEST_F(ExplorerTest, ExpandButtonNeverCollapsesASubtreeThatHoldsTheSelectionAndCtrlTakesAllLevels) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  tree.OnExpandButton(1, TRUE);  // Ctrl: every level below A0
  EXPECT_TRUE(tree.IsExpanded(1));
  EXPECT_TRUE(tree.IsExpanded(4));
  // Prime lies inside Paint's subtree, so collapsing Paint would hide the selected item. With Cut
  // selected, below, the same button does collapse it.
  tree.SetSelection(5);  // Prime, below Paint
  tree.OnExpandButton(4, FALSE);
  EXPECT_TRUE(tree.IsExpanded(4)) << "its subtree holds the selection";
  tree.SetSelection(2);
  tree.OnExpandButton(4, FALSE);
  EXPECT_FALSE(tree.IsExpanded(4));
}

TEST_F(ExplorerTest, DeleteKeySendsCutOrMoveToTheActiveDiagramWindowOnly) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // True means the key is used up, even when there is no window to send a command to.
  EXPECT_TRUE(tree.OnTreeKeyDown(0x2E, FALSE, 2)) << "without a diagram window nothing happens";
  // Static because a lambda without captures and a member of a local class cannot reach automatic
  // variables. It is emptied by hand because it outlives one run of the test.
  static std::vector<WPARAM> commands;
  commands.clear();
  static HWND window = nullptr;
  window = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_COMMAND) commands.push_back(w);
    return 0;
  });
  struct Active : NoActiveDiagram {
    HWND activeDiagramWindow() override { return window; }
  } active;
  SetActiveDiagramHost(&active);
  // The second argument picks the command: FALSE sends cut or delete, TRUE sends move or rename.
  tree.OnTreeKeyDown(0x2E, FALSE, 2);
  tree.OnTreeKeyDown(0x2E, TRUE, 2);
  EXPECT_EQ(commands,
            (std::vector<WPARAM>{NumberOf(kCutDeleteCommand), NumberOf(kMoveRenameCommand)}));
  pm::platform::UnregisterWindow(window);
  SetActiveDiagramHost(nullptr);
}

TEST_F(ExplorerTest, HoverLabelWaitsForTheTimerThenShowsNumberAndNameAndGoesOffTheItems) {
  sModel* m = Plant();
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  // Every level is opened, because only a row in view has a text rectangle to point at.
  tree.Expand(0, true, true);
  pm::platform::SetFocusWindow(tree.m_hWnd);
  auto* area = qobject_cast<QAbstractScrollArea*>(tree.GetWidget());
  ASSERT_NE(area, nullptr);
  // Sends a mouse move to the viewport, where a scroll area gets its mouse events, two pixels into
  // the item's text and halfway down its row.
  auto move = [&](int item) {
    RECT r{};
    ASSERT_TRUE(tree.GetTextRect(item, 0, &r));
    const QPointF at(r.left + 2, (r.top + r.bottom) / 2);
    QMouseEvent e(QEvent::MouseMove, at, area->viewport()->mapToGlobal(at), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &e);
  };
  move(2);
  EXPECT_TRUE(tree.HoverTimerRunning());
  EXPECT_EQ(tree.TipWindow(), nullptr) << "nothing before the timer";
  // The timer message is sent by hand, so the test does not wait for the real delay.
  tree.SendMessage(WM_TIMER, kHoverTimerId);
  ASSERT_NE(tree.TipWindow(), nullptr);
  // The prefix "A", the box number counted from one, then the name. Cut is the first box on d1.
  EXPECT_EQ(tree.TipWindow()->GetText(), "A1 Cut");
  EXPECT_EQ(tree.HoveredItem(), 2);
  move(1);
  tree.SendMessage(WM_TIMER, kHoverTimerId);
  ASSERT_NE(tree.TipWindow(), nullptr);
  EXPECT_EQ(tree.TipWindow()->GetText(), "A0 Make Widget") << "another item replaces the label";
  EXPECT_EQ(tree.ItemTipText(0), "Plant") << "a model item's label is its name";
  // The number its page draws: the box number alone under the model's
  // "1, 2, 3, ....", the diagram's format under the diagram numbering.
  EXPECT_EQ(tree.ItemTipText(5), "A1 Prime");
  // With this setting the label follows the diagram numbers: Paint is the third box on d1 and
  // Prime the first on d2, which gives 31 after the prefix.
  m->actnumconv = 1;
  EXPECT_EQ(tree.ItemTipText(5), "A31 Prime");
  m->actnumconv = 0;

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area->viewport(), &leave);
  // The tick after the mouse has left finds no item under it; afterwards label, timer and hovered
  // item must all be gone.
  tree.SendMessage(WM_TIMER, kHoverTimerId);
  EXPECT_EQ(tree.TipWindow(), nullptr) << "leaving the items hides it";
  EXPECT_FALSE(tree.HoverTimerRunning());
  EXPECT_EQ(tree.HoveredItem(), -1);
}

TEST_F(ExplorerTest, NoHoverLabelWhileTipsAreOffADialogIsOpenOrAnEditLives) {
  sModel* m = Plant();
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  pm::platform::SetFocusWindow(tree.m_hWnd);
  auto* area = qobject_cast<QAbstractScrollArea*>(tree.GetWidget());
  RECT r{};
  ASSERT_TRUE(tree.GetTextRect(0, 0, &r));
  const QPointF at(r.left + 2, r.top + 2);
  QMouseEvent e(QEvent::MouseMove, at, area->viewport()->mapToGlobal(at), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  // Each row switches on one reason against the label and then undoes it, so the next row is
  // tested with its own reason alone. The dialog flag is a global and must not stay set after the
  // test.
  const struct {
    const char* name;
    void (*before)(CActivityExplorer&);
    void (*after)(CActivityExplorer&);
  } cases[] = {
      {"tips disabled", [](CActivityExplorer& t) { t.EnableTips(FALSE); },
       [](CActivityExplorer& t) { t.EnableTips(TRUE); }},
      {"model dialog", [](CActivityExplorer&) { g_inadialog = 1; },
       [](CActivityExplorer&) { g_inadialog = 0; }},
      {"in-place edit", [](CActivityExplorer& t) { t.BeginLabelEdit(0, 0); },
       [](CActivityExplorer& t) { t.CancelLabelEdit(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before(tree);
    QApplication::sendEvent(area->viewport(), &e);
    // Tracking is also asked for directly, so the result does not rest on the mouse event alone.
    tree.TrackHover(TRUE);
    EXPECT_FALSE(tree.HoverTimerRunning());
    EXPECT_EQ(tree.TipWindow(), nullptr);
    c.after(tree);
  }
}

TEST_F(ExplorerTest, InPlaceEditRenamesTheModel) {
  sModel* m = Plant();
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  tree.BeginLabelEdit(0, 0);
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->GetDlgCtrlID(), 816);
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->GetText(), "Plant");
  // 6 is the Win32 flag for Tab, 2, plus the one for all keys, 4.
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->SendMessage(0x0087 /* WM_GETDLGCODE */, 0, 0), 6)
      << "wants Tab and all keys";
  EXPECT_FALSE(tree.TipsEnabled());
  EXPECT_TRUE(tree.OnTreeKeyDown(0x28, FALSE, 0)) << "keys reaching the tree are ignored";
  EXPECT_FALSE(tree.FollowSelection());
  CExplorerTree::InPlaceEdit()->SetText("Factory");
  // The flag is cleared first, since a newly made model may already carry it; after the commit it
  // can only come from the rename.
  m->mflags &= ~kModelChanged;
  tree.CommitLabelEdit();
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  EXPECT_STREQ(m->name, "Factory");
  EXPECT_EQ(tree.GetItemText(0), "Factory");
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the model is marked changed";
  EXPECT_TRUE(tree.TipsEnabled());

  // Cancelling changes nothing.
  tree.BeginLabelEdit(2, 0);
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  CExplorerTree::InPlaceEdit()->SetText("Saw");
  // The changed text is dropped, so neither the activity nor its item takes the new name.
  tree.CancelLabelEdit();
  EXPECT_STREQ(m->acts[kids[0]].name, "Cut");
  EXPECT_EQ(tree.GetItemText(2), "Cut");
  EXPECT_FALSE(tree.EndLabelEdit()) << "no edit, nothing to end";
}

TEST_F(ExplorerTest, RenamingToANameInUseShowsNameInUseAndKeepsTheEditOpen) {
  sModel* m = Plant();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  // The answer is set in advance, since the message comes up inside CommitLabelEdit.
  boxes->Answer(IDOK);
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  tree.BeginLabelEdit(2, 0);  // Cut
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  CExplorerTree::InPlaceEdit()->SetText(" drill ");  // case and blanks ignored
  // "drill" clashes with the sibling Drill, so the commit shows one message, stores nothing and
  // leaves the edit as it is.
  tree.CommitLabelEdit();
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].stringId, 14169u);
  EXPECT_NE(boxes->Calls()[0].type & MB_ICONEXCLAMATION, 0u);
  EXPECT_TRUE(CExplorerTree::LabelEditActive()) << "the edit stays open for a correction";
  EXPECT_STREQ(m->acts[kids[0]].name, "Cut");

  // A multi-line name is edited with "|" and stored with line breaks.
  CExplorerTree::InPlaceEdit()->SetText("Cut|to size");
  tree.CommitLabelEdit();
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  // One typed text takes two forms: a line break in the stored name and a blank in the tree.
  EXPECT_STREQ(m->acts[kids[0]].name, "Cut\r\nto size");
  EXPECT_EQ(tree.GetItemText(2), "Cut to size");
  // The changed mark shares the field that says whether the slot is used, so it is tested as a
  // bit.
  EXPECT_NE(m->dgrs[d1].inuse & kDiagChanged, 0) << "its diagram is marked changed";

  // Opening the edit again turns the line break back into "|", so the name can be edited and
  // stored any number of times.
  tree.BeginLabelEdit(2, 0);
  EXPECT_EQ(CExplorerTree::InPlaceEdit()->GetText(), "Cut|to size");
  tree.CancelLabelEdit();
}

TEST_F(ExplorerTest, RenamingToAnUnusedActivitysNameReassignsTheBox) {
  sModel* m = Plant();
  // Being on no diagram is what matters: the name of an activity already in use, as in the test
  // before, is refused.
  const int spare = Activity(m, "Spare");  // on no diagram
  static std::vector<std::pair<int, int>> moves;
  moves.clear();
  struct Reassigning : NoActivityExplorerWindows {
    // Only notes the request, so the model stays as it was and the test sees which activity was to
    // give way to which.
    void reassignBox(sModel*, int actid, int other) override { moves.push_back({actid, other}); }
  };
  // Static, because the fixture drops the host only in its destructor, after the test's own locals
  // are gone.
  static Reassigning windows;
  SetActivityExplorerHost(&windows);
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  tree.BeginLabelEdit(3, 0);  // Drill
  // Matches "Spare" despite the different case, so the box is handed from Drill to that activity
  // and no activity is renamed.
  CExplorerTree::InPlaceEdit()->SetText("SPARE");
  tree.CommitLabelEdit();
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{kids[1], spare}}));
}

TEST_F(ExplorerTest, AnItemWithoutEditTextCancelsTheEditBeforeItShows) {
  sModel* m = Plant();
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  // With -1 the item names no object and so has no text to edit.
  tree.SetItemData(2, -1);
  tree.BeginLabelEdit(2, 0);
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  // Starting an edit switches the hover labels off; an edit given up early must switch them on
  // again.
  EXPECT_TRUE(tree.TipsEnabled());
  EXPECT_STREQ(m->acts[kids[0]].name, "Cut");

  // Without a visible text rectangle no edit starts, and the hover label
  // is not left switched off.
  CActivityExplorer windowless;
  windowless.AddModel(m, TRUE);
  // This tree was never given a window, so its items have no rectangle to place the edit in.
  windowless.BeginLabelEdit(1, 0);
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  EXPECT_TRUE(windowless.TipsEnabled());
}

TEST_F(ExplorerTest, ContextMenuGreysByLevelAndDecompositionAndDropsUowWhenOff) {
  sModel* m = Plant();
  _sCww ww{};
  ww.model = m;
  ww.dgrid = d1;
  // Points at d1, the diagram Cut and Paint stand on.
  ww.dgrs = m->dgrs;
  g_cww = gp_cww = &ww;
  struct Seen {
    bool shown = false;
    UINT insertBefore = 0, decompose = 0, uow = 0;
  };
  static Seen seen;
  // Takes the place of the menu on the screen: it reads the states of three entries and returns 0,
  // which means that nothing was chosen.
  auto previous = pm::platform::ui::SetPopupMenuDriver([](CMenu& menu) -> UINT {
    seen.shown = true;
    seen.insertBefore = menu.GetMenuState(25560, MF_BYCOMMAND);
    seen.decompose = menu.GetMenuState(25562, MF_BYCOMMAND);
    seen.uow = menu.GetMenuState(25567, MF_BYCOMMAND);
    return 0;
  });
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  const struct {
    int item;
    bool shown;
    bool insertGrey;
    bool decomposeGrey;
  } cases[] = {{0, false, false, false},
               {1, true, true, true},
               {2, true, false, false},
               {4, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Emptied for each row, so a menu seen earlier cannot count for an item that shows none.
    seen = Seen{};
    tree.OnItemRightClick(c.item, POINT{5, 5});
    EXPECT_EQ(seen.shown, c.shown);
    EXPECT_EQ(gp_cm, m);
    EXPECT_EQ(g_fromrbut, 0) << "no command followed";
    if (!c.shown) continue;
    EXPECT_EQ((seen.insertBefore & MF_GRAYED) != 0, c.insertGrey);
    EXPECT_EQ((seen.decompose & MF_GRAYED) != 0, c.decomposeGrey);
    EXPECT_EQ(seen.uow, kMenuItemMissing) << "DisplayUOWProp is off";
  }
  {
    // The setting is read from the application object, which exists only inside this block; the
    // rows above ran without one.
    CArdel2App app;
    app.m_bDisplayUOWProp = TRUE;
    seen = Seen{};
    tree.OnItemRightClick(2, POINT{5, 5});
    EXPECT_TRUE(seen.shown);
    EXPECT_NE(seen.uow, kMenuItemMissing) << "DisplayUOWProp keeps the entry";
  }
  // Put back because the driver is global and would answer the menus of later tests.
  pm::platform::ui::SetPopupMenuDriver(previous);
}

TEST_F(ExplorerTest, MenuCommandsGoOnToTheMainFrame) {
  static std::vector<WPARAM> commands;
  commands.clear();
  // Stands in for the main frame's window and notes each command that arrives.
  _hWndFrame = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_COMMAND) commands.push_back(w);
    return 0;
  });
  CActivityExplorer tree;
  // Of the seven commands five go on to the frame, in the order given; 25565 and 25571 do not. The
  // tree needs no window for this.
  for (UINT id : {25386u, 25560u, 25564u, 25565u, 25566u, 25570u, 25571u}) {
    tree.OnCommand(id, 0);
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{25386, 25560, 25564, 25566, 25570}));
  pm::platform::UnregisterWindow(_hWndFrame);
  _hWndFrame = nullptr;
}

}  // namespace

namespace {
using namespace pm::shell;

// What the diagram windows were asked to do.
struct Calls {
  std::vector<std::pair<sModel*, int>> opened;
  std::vector<int> selectedBoxes;
  int unhilites = 0;
  std::vector<std::pair<int, int>> activations;  // kind, activity
};
// Outside the fixture so the nested host can write to it; each test starts with it emptied.
Calls g_seen;

// The base constructor has just set the host to null, so this one is installed after it. It is
// taken out again in this destructor, before windows_ is destroyed and before the base class frees
// the models.
class OpenTest : public ExplorerTest {
 protected:
  OpenTest() {
    g_seen = Calls{};
    SetActivityExplorerHost(&windows_);
  }
  ~OpenTest() override { SetActivityExplorerHost(nullptr); }
  // Notes each request without making a window, so the diagrams keep their null handles and the
  // tests see exactly what the tree asked for.
  struct Windows : NoActivityExplorerWindows {
    void openDiagramWindow(sModel* m, int d) override { g_seen.opened.push_back({m, d}); }
    void selectActivityBox(sModel*, int actid) override { g_seen.selectedBoxes.push_back(actid); }
    void unhiliteSelection() override { ++g_seen.unhilites; }
    void activateObject(HWND, int kind, int actid) override {
      g_seen.activations.push_back({kind, actid});
    }
  } windows_;
};

TEST_F(OpenTest, OpeningAnActivityOpensTheDiagramItStandsOnAndSelectsItsBox) {
  sModel* m = Plant();
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // Cleared to show that opening an item sets the current model itself.
  gp_cm = nullptr;
  tree.OpenItem(3);  // Drill, on d1
  EXPECT_EQ(g_seen.opened, (std::vector<std::pair<sModel*, int>>{{m, d1}}));
  EXPECT_EQ(gp_cm, m) << "the model is made current for the new window";
  EXPECT_EQ(g_seen.selectedBoxes, std::vector<int>{kids[1]});
  EXPECT_EQ(tree.GetCurrentItem(), 3);
  EXPECT_EQ(tree.GetSelection(), 3);

  // The model item opens the context diagram and takes the highlight away.
  g_seltyp = 5;
  // The selection type was given a value first, so the -1 below shows that opening the model item
  // drops the selection.
  tree.OpenItem(0);
  EXPECT_EQ(g_seen.opened.back(), (std::pair<sModel*, int>{m, 0}));
  EXPECT_EQ(g_seen.unhilites, 1);
  EXPECT_EQ(g_seltyp, -1);
  EXPECT_EQ(tree.GetCurrentItem(), 0);

  // An activity on no diagram opens nothing.
  const int lost = Activity(m, "Nowhere");
  tree.SetItemData(2, lost);
  // The item now names an activity without a box, so there is no diagram to open: the current item
  // stays 0 from the step before and the count stays at two.
  tree.OpenItem(2);
  EXPECT_EQ(tree.GetCurrentItem(), 0);
  EXPECT_EQ(g_seen.opened.size(), 2u);
  EXPECT_EQ(tree.ItemTipText(2), "") << "and shows no hover label";
}

TEST_F(OpenTest, AnOpenWindowIsActivatedInTheMdiClientInsteadOfOpeningAnother) {
  sModel* m = Plant();
  static std::vector<WPARAM> activated;
  activated.clear();
  _hWndMDIClient = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_MDIACTIVATE) activated.push_back(w);
    return 0;
  });
  // An invented handle; the tree only passes it on in the message, where it is compared.
  const HWND window = reinterpret_cast<HWND>(0x1234);
  m->dgrs[d1].hwnd = window;
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  // Cut stands on d1, which already has a handle, so the tree sends WM_MDIACTIVATE with it to the
  // MDI client and asks for no new window.
  tree.OpenItem(2);
  EXPECT_TRUE(g_seen.opened.empty());
  EXPECT_EQ(activated, std::vector<WPARAM>{reinterpret_cast<WPARAM>(window)});
  // Cleared before the fixture frees the model, since no real window stands behind the handle.
  m->dgrs[d1].hwnd = nullptr;
  pm::platform::UnregisterWindow(_hWndMDIClient);
  _hWndMDIClient = nullptr;
}

TEST_F(OpenTest, ClickingTheSelectedItemEditsOnlyWhenItsDiagramIsTheCurrentWindows) {
  sModel* m = Plant();
  CActivityExplorer tree;
  MakeWindow(tree);
  tree.AddModel(m, TRUE);
  tree.OnSelectedItemClick(2);
  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "no diagram window";
  _sCww ww{};
  ww.model = m;
  // Starts on the wrong diagram for Cut; it is changed to d1 further down, and the same click then
  // starts an edit.
  ww.dgrid = d2;
  ww.dgrs = m->dgrs;
  g_cww = gp_cww = &ww;
  tree.OnSelectedItemClick(2);  // Cut stands on d1
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  tree.OnSelectedItemClick(0);  // the model item: always
  ASSERT_TRUE(CExplorerTree::LabelEditActive());
  // The edit is still open with its text unchanged, so this click ends it and does not start
  // another.
  tree.OnSelectedItemClick(0);  // a click while editing commits
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  ww.dgrid = d1;
  ww.dgrs = m->dgrs;
  tree.OnSelectedItemClick(2);
  EXPECT_TRUE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(tree.EditedItem(), 2);
  tree.CancelLabelEdit();
}

TEST_F(OpenTest, DoubleClickOpensThePropertiesOnlyOfABoxOfTheActiveWindowsDiagram) {
  sModel* m = Plant();
  static HWND window = nullptr;
  window = reinterpret_cast<HWND>(0x4321);
  struct Active : NoActiveDiagram {
    HWND activeDiagramWindow() override { return window; }
  } active;
  SetActiveDiagramHost(&active);
  _sCww ww{};
  ww.model = m;
  ww.dgrid = d1;
  ww.dgrs = m->dgrs;
  g_cww = gp_cww = &ww;
  CActivityExplorer tree;
  tree.AddModel(m, TRUE);
  tree.OnItemDoubleClick(3);  // Drill on d1
  tree.OnItemDoubleClick(5);  // Prime on d2: not on the window's diagram
  tree.OnItemDoubleClick(0);  // the model item: its properties
  // Three double-clicks give two requests: kind 1 with the activity of the box, and kind 19 with
  // the context diagram's activity for the model item. Prime gives none.
  EXPECT_EQ(g_seen.activations, (std::vector<std::pair<int, int>>{{1, kids[1]}, {19, top}}));
  // These globals hold nothing once the properties have closed, and the hover labels are on again.
  EXPECT_EQ(g_fromrbut, 0);
  EXPECT_EQ(g_editidx, -1);
  EXPECT_EQ(g_edittype, -1);
  EXPECT_TRUE(tree.TipsEnabled());
  SetActiveDiagramHost(nullptr);
}

TEST_F(OpenTest, ArrowKeysScrollSidewaysAndF2GoesToTheTreeItself) {
  sModel* m = Plant();
  static std::vector<WPARAM> commands;
  commands.clear();
  class F2Tree : public CActivityExplorer {
   public:
    // Notes the command and then lets the tree handle it as usual, so F2 is seen on its way to the
    // tree itself.
    BOOL OnCommand(WPARAM w, LPARAM l) override {
      commands.push_back(w);
      return CActivityExplorer::OnCommand(w, l);
    }
  } tree;
  MakeWindow(tree);
  farzfree(m->acts[prime].name);
  // The row must be wider than the 300 pixel window, or there would be nothing to scroll sideways.
  m->acts[prime].name = pm::procdata::DupText("A very long name that runs far past the edge");
  tree.AddModel(m, TRUE);
  tree.Expand(0, true, true);
  tree.RecalcLayout();
  // 0x27 is the Right key, 0x25 Left and 0x71 F2. Each answers true, so the tree's own handling
  // does not act on it as well.
  EXPECT_TRUE(tree.OnTreeKeyDown(0x27, FALSE, 0));
  EXPECT_GT(tree.GetXOffset(), 0);
  EXPECT_TRUE(tree.TipsEnabled());
  EXPECT_TRUE(tree.OnTreeKeyDown(0x25, FALSE, 0));
  EXPECT_EQ(tree.GetXOffset(), 0);
  EXPECT_TRUE(tree.OnTreeKeyDown(0x71, FALSE, 0));
  EXPECT_EQ(commands, std::vector<WPARAM>{NumberOf(kF2Command)});
  EXPECT_FALSE(tree.OnTreeKeyDown('A', FALSE, 0)) << "other keys: the tree's own handling";
}

}  // namespace
