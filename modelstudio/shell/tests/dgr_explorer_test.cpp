// The diagram tree of the model explorer on small models: the hierarchy
// depth first in box order, the five group headers always present with
// their members sorted, keys -10 minus the index outside the hierarchy, new
// diagrams at their place, removals that prune orphaned node trees, renamed
// activities, and opening items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "procdata/core/activity_list.h"

namespace {

using namespace pm::shell;

// One tree item reduced to what the tests compare, so that a whole tree can be checked against a
// literal list.
struct Row {
  int level;
  LONG data;
  std::string text;
  bool operator==(const Row& o) const {
    return level == o.level && data == o.data && text == o.text;
  }
};
// Lets a failed comparison print the rows in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.level << ", " << r.data << ", \"" << r.text << "\"}";
}

// Model items show as data 0 so that rows compare without the tree's keys.
std::vector<Row> Rows(const CDgrExplorer& t) {
  std::vector<Row> rows;
  for (int i = 0; i < t.GetCount(); ++i) {
    const int level = t.GetItemLevel(i);
    // The data of a model item is a key the tree makes, so it cannot be written into an expected
    // list. For the other levels it is a diagram index, a header key or a member key.
    rows.push_back({level, level == 0 ? 0 : t.GetItemData(i), t.GetItemText(i)});
  }
  return rows;
}

// The tail of a model that has no group members. The headers keep this order and the keys -2 to -6
// even when their groups are empty.
const std::vector<Row> kEmptyGroups = {{1, -2, "Swim Lane diagrams"},
                                       {1, -3, "Organization Charts"},
                                       {1, -4, "Node Tree diagrams"},
                                       {1, -5, "FEO diagrams"},
                                       {1, -6, "IDEF3 Scenario diagrams"}};

std::vector<Row> Join(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The destructor puts the default hosts back, since the installed ones are global and would reach
// into the next test.
class DgrExplorerTest : public pm::test::ExplorerModelTest {
 protected:
  ~DgrExplorerTest() override {
    ResetDgrExplorerCalls();
    SetActivityExplorerHost(nullptr);
    SetExplorerHost(nullptr);
  }
  // The picture an item shows, as its bitmap number (0 for none).
  UINT Bitmap(CDgrExplorer& t, int item) {
    // Works backwards from the picture handle: it is compared with the base's pictures in turn,
    // and the index that matches gives the bitmap number.
    HBITMAP h = t.GetItemPicture(item);
    if (h == nullptr) return 0;
    for (int i = 0; i < kExplorerPictureCount; ++i) {
      if (t.ItemPicture(i) == h) return ExplorerPictureBitmap(i);
    }
    return 1;  // a picture that is none of the base's
  }
};

TEST_F(DgrExplorerTest, ModelWithOnlyItsContextShowsContextAndFiveEmptyGroupHeaders) {
  sModel* m = NewModel("Orders");
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  // Both leading rows have data 0 for different reasons: Rows() sets it for the model item, while
  // for the context it is the diagram index 0.
  EXPECT_EQ(Rows(tree), Join({{0, 0, "Orders"}, {1, 0, "Orders top"}}, kEmptyGroups));
  // The real key, which Rows() hides, must lead back to the model.
  EXPECT_EQ(tree.ModelFromKey(tree.GetItemData(0)), m);
  EXPECT_EQ(Bitmap(tree, 0), 13039u);
  EXPECT_EQ(tree.GetCellFont(0), tree.BoldFont());
  EXPECT_EQ(Bitmap(tree, 1), 13063u);
  EXPECT_EQ(tree.GetCellFont(1), nullptr) << "no children: the tree's font";
  const UINT headers[] = {13058, 13059, 13060, 13061, 13062};
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE(g);
    // The headers follow the model item and the context, so group g is at item 2 + g.
    EXPECT_EQ(Bitmap(tree, 2 + g), headers[g]);
    EXPECT_EQ(tree.GetCellFont(2 + g), tree.BoldFont());
  }
  // The model item's colours.
  const auto colors = tree.Model().Colors(0);
  EXPECT_EQ(colors.text, 0x0000FFu);
  EXPECT_EQ(colors.back, 0xFFFFFFu);
}

TEST_F(DgrExplorerTest, FillListsHierarchyInBoxOrderAndGroupsSortedWithKeysBelowMinusNine) {
  sModel* m = NewModel("Plant");
  const int top = m->dgrs[0].actid;
  const int a1 = Act(m, "Buy"), a2 = Act(m, "Make"), a3 = Act(m, "Ship");
  const int d1 = Decompose(m, top, 0, {a1, a2, a3});
  const int a31 = Act(m, "Pack"), a11 = Act(m, "Order\r\nparts");
  const int d2 = Decompose(m, a3, d1, {a31});  // made before the one of Buy ...
  // Expected order therefore differs from index order: d3 is listed before d2.
  const int d3 = Decompose(m, a1, d1, {a11});  // ... but Buy's box comes first
  const int feoB = Diagram(m, kDiagDecomposition, top, 0, {}, 1, kMethIdef0);
  SetTitle(m, feoB, "Zeta view");
  const int feoA = Diagram(m, kDiagDecomposition, a1, d1, {}, 1, kMethDfd);
  // The small letter matters: by character code "Zeta view" would come before "alpha view", so the
  // expected order shows that sorting ignores case.
  SetTitle(m, feoA, "alpha view");
  const int rooted = Diagram(m, kDiagNodeTree, a3, -1, {});
  // Ship has the decomposition d2, so its node tree has a root and is listed.
  SetTitle(m, rooted, "Ship tree");
  const int orphan = Diagram(m, kDiagNodeTree, a2, -1, {});  // Make has no decomposition
  SetTitle(m, orphan, "Make tree");
  // Created as a node tree, yet listed under Organization Charts: here the methodology decides the
  // group, not the kind.
  const int org = Diagram(m, kDiagNodeTree, -1, -1, {}, 0, kMethOrgChart);
  SetTitle(m, org, "Staff");
  const int lane = Diagram(m, kDiagDecomposition, -1, -1, {}, 1, kMethSwimLane);
  SetTitle(m, lane, "Lanes");
  // The same kind as the two FEO diagrams and the swim lane; its IDEF3 methodology puts it among
  // the scenarios.
  const int scen = Diagram(m, kDiagDecomposition, a2, d1, {}, 1, kMethIdef3);
  SetTitle(m, scen, "Happy path");

  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  // A decomposition is labelled with the activity it decomposes, which is why the context and d1
  // both read "Plant top". The orphaned node tree of Make has no row. Members are at level 2 and
  // have the key -10 minus their index.
  const std::vector<Row> expected = {
      {0, 0, "Plant"},
      {1, 0, "Plant top"},
      {2, d1, "Plant top"},
      {3, d3, "Buy"},
      {3, d2, "Ship"},
      {1, -2, "Swim Lane diagrams"},
      {2, -10 - lane, "Lanes"},
      {1, -3, "Organization Charts"},
      {2, -10 - org, "Staff"},
      {1, -4, "Node Tree diagrams"},
      {2, -10 - rooted, "Ship tree"},
      {1, -5, "FEO diagrams"},
      {2, -10 - feoA, "alpha view"},
      {2, -10 - feoB, "Zeta view"},
      {1, -6, "IDEF3 Scenario diagrams"},
      {2, -10 - scen, "Happy path"},
  };
  EXPECT_EQ(Rows(tree), expected);
  // Diagrams with child items are bold; the others take the tree's font.
  EXPECT_EQ(tree.GetCellFont(1), tree.BoldFont());
  // d1 has Buy and Ship below it and is bold; Buy has no child item and gets no font of its own.
  EXPECT_EQ(tree.GetCellFont(2), tree.BoldFont());
  EXPECT_EQ(tree.GetCellFont(3), nullptr);
  // Member bitmaps: the group's, FEO members by methodology.
  EXPECT_EQ(Bitmap(tree, 6), 13058u);
  // Member items are at the even positions 6, 8, 10 and 12, then at 13 and 15, because FEO is the
  // one group with two members.
  EXPECT_EQ(Bitmap(tree, 8), 13059u);
  EXPECT_EQ(Bitmap(tree, 10), 13060u);
  EXPECT_EQ(Bitmap(tree, 12), 13064u) << "a DFD FEO diagram";
  EXPECT_EQ(Bitmap(tree, 13), 13063u);
  EXPECT_EQ(Bitmap(tree, 15), 13062u);
  EXPECT_FALSE(tree.Model().Text(3).find('\r') != std::string::npos);
}

TEST_F(DgrExplorerTest, AddingTheOnlyRemainingModelAgainClearsTheTreeFirst) {
  sModel* a = NewModel("First");
  sModel* b = NewModel("Second");
  CDgrExplorer tree;
  tree.AddAllModels();
  // Two models with seven items each: the model, its context and five headers.
  ASSERT_EQ(tree.GetCount(), 14);
  EXPECT_EQ(tree.FindModelItem(b), 0) << "new models head the list";
  EXPECT_EQ(tree.FindModelItem(a), 7);
  // Every model but one is closed without telling the tree.
  gp_modelhead = free_model(b);
  // The freed model must not stay the current one.
  gp_cm = a;
  // The tree still holds items of the freed model. With a single model left in the list it is
  // emptied before the fill, so seven rows remain and not a mixture.
  tree.AddModel(a, TRUE);
  EXPECT_EQ(Rows(tree), Join({{0, 0, "First"}, {1, 0, "First top"}}, kEmptyGroups));
  // With two models open, adding one at the front keeps the other.
  NewModel("Third");
  tree.AddModel(gp_modelhead, FALSE);
  EXPECT_EQ(tree.GetCount(), 14);
  EXPECT_EQ(tree.GetItemText(0), "Third");
  // The new model's seven items push First from 0 to 7.
  EXPECT_EQ(tree.GetItemText(7), "First");
}

TEST_F(DgrExplorerTest, NewDiagramsGoUnderTheirParentInNumberOrderAndIntoSortedGroups) {
  sModel* m = NewModel("Plant");
  const int top = m->dgrs[0].actid;
  const int a1 = Act(m, "Buy"), a2 = Act(m, "Make"), a3 = Act(m, "Ship");
  const int d1 = Decompose(m, top, 0, {a1, a2, a3});
  // The numbers decide where later siblings go, so they are set before the diagrams are inserted.
  SetNumber(m, d1, "A0");
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  ASSERT_EQ(tree.GetItemData(2), d1);

  const int ship = Decompose(m, a3, d1, {});
  SetNumber(m, ship, "A3");
  const int buy = Decompose(m, a1, d1, {});
  SetNumber(m, buy, "A1");
  const int make = Decompose(m, a2, d1, {});
  SetNumber(m, make, "A2");
  // Inserted in the order A3, A1, A2 to separate number order from insertion order: Ship takes 3,
  // Buy takes 3 and moves Ship to 4, then Make takes 4 and moves Ship to 5.
  EXPECT_EQ(tree.InsertDiagramItem(m, ship), 3);
  EXPECT_EQ(tree.InsertDiagramItem(m, buy), 3) << "A1 sorts before A3";
  EXPECT_EQ(tree.InsertDiagramItem(m, make), 4);
  EXPECT_EQ(tree.GetSelection(), 2) << "finding the parent selects it";
  EXPECT_EQ(tree.InsertDiagramItem(m, make), -1) << "an item it has already";
  // One level below d1, which is at level 2.
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(tree.GetItemLevel(i), 3);
  EXPECT_EQ(tree.GetItemData(3), buy);
  EXPECT_EQ(tree.GetItemData(4), make);
  EXPECT_EQ(tree.GetItemData(5), ship);

  // Group members: sorted by their texts after every insertion.
  const int z = Diagram(m, kDiagDecomposition, top, 0, {}, 1, kMethIdef3);
  SetTitle(m, z, "Zulu");
  const int b = Diagram(m, kDiagDecomposition, top, 0, {}, 1, kMethIdef3);
  // The small initial again tests that case is ignored: by character code Zulu would come first.
  SetTitle(m, b, "bravo");
  const int zi = tree.InsertDiagramItem(m, z);
  ASSERT_GE(zi, 0);
  EXPECT_EQ(tree.GetItemData(zi), -10 - z);
  // A later fill would give the same member the group's picture 13062, as the fill test above
  // shows.
  EXPECT_EQ(Bitmap(tree, zi), 13065u) << "a new scenario shows the IDEF3 diagram picture";
  const int bi = tree.InsertDiagramItem(m, b);
  EXPECT_EQ(bi, zi) << "bravo sorts before Zulu";
  EXPECT_EQ(tree.GetItemText(bi + 1), "Zulu");
  // Bravo, now the first member, directly follows the header.
  EXPECT_EQ(tree.GetItemData(bi - 1), kScenarioGroup);

  const int nt = Diagram(m, kDiagNodeTree, a1, -1, {});
  // Buy has had a decomposition since the insertions above, so its node tree has a root to stand
  // on.
  const int nti = tree.InsertDiagramItem(m, nt);
  EXPECT_EQ(tree.GetItemData(nti - 1), kNodeTreeGroup);
  EXPECT_EQ(Bitmap(tree, nti), 13060u);
  // A diagram whose parent has no item is not inserted.
  const int stray = Decompose(m, a1, 42, {});
  // 42 is not the index of any diagram with an item here, so there is no place for the new one.
  EXPECT_EQ(tree.InsertDiagramItem(m, stray), -1);
}

TEST_F(DgrExplorerTest, RemovingADiagramDropsItsSubtreeAndNodeTreesThatLostTheirRoot) {
  sModel* m = NewModel("Plant");
  const int top = m->dgrs[0].actid;
  const int a1 = Act(m, "Buy"), a2 = Act(m, "Make");
  const int d1 = Decompose(m, top, 0, {a1, a2});
  const int a11 = Act(m, "Order");
  const int buy = Decompose(m, a1, d1, {a11});
  const int make = Decompose(m, a2, d1, {});
  const int deeper = Decompose(m, a11, buy, {});
  // Rooted at Buy, so it depends on the diagram that is removed below.
  const int nt = Diagram(m, kDiagNodeTree, a1, -1, {});
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  ASSERT_GE(tree.FindDiagramItem(m, nt), 0);
  ASSERT_GE(tree.FindDiagramItem(m, deeper), 0);

  // Buy loses its decomposition: the diagram goes with everything below it,
  // and the node tree of Buy leaves its group.
  m->dgrs[buy].inuse = 0;
  // Both diagrams leave the model before the tree is told, because whether the node tree still has
  // a root is judged by the diagrams in use.
  m->dgrs[deeper].inuse = 0;
  // The tree reads Plant, context, d1, Buy, the diagram below Buy, Make; Buy is therefore item 3
  // and d1 is selected after the removal.
  const int at = tree.FindDiagramItem(m, buy);
  EXPECT_EQ(tree.RemoveDiagramItem(m, buy), at);
  EXPECT_EQ(tree.FindDiagramItem(m, buy), -1);
  EXPECT_EQ(tree.FindDiagramItem(m, deeper), -1);
  // The node tree is still in use in the model; just its item is gone.
  EXPECT_EQ(tree.FindDiagramItem(m, nt), -1);
  EXPECT_EQ(tree.GetSelection(), at - 1);
  EXPECT_GE(tree.FindDiagramItem(m, make), 0);
  EXPECT_GE(tree.FindDiagramItem(m, kNodeTreeGroup), 0) << "the header stays";
  // Removing twice does no harm: the second call finds no item and answers -1.
  EXPECT_EQ(tree.RemoveDiagramItem(m, buy), -1) << "no item any more";

  // Filled again, the node tree stays out.
  tree.DeleteAllItems();
  // A fill has to apply the same rule as the removal, or the orphan would come back.
  tree.AddModel(m, TRUE);
  EXPECT_EQ(tree.FindDiagramItem(m, nt), -1);
  const int header = tree.FindDiagramItem(m, kNodeTreeGroup);
  // The item after the header is the next header at level 1, and not a member at level 2.
  EXPECT_EQ(tree.GetItemLevel(header + 1), 1) << "the group is empty";
  m->dgrs[buy].inuse = kDiagInUse;  // their pages go with the model
  m->dgrs[deeper].inuse = kDiagInUse;
}

TEST_F(DgrExplorerTest, RenamingTheTopActivityRenamesContextAndTopDiagramItems) {
  sModel* m = NewModel("Plant");
  const int top = m->dgrs[0].actid;
  const int a1 = Act(m, "Buy");
  const int d1 = Decompose(m, top, 0, {a1});
  const int buy = Decompose(m, a1, d1, {});
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  farzfree(m->acts[top].name);
  // The model owns the name, so the old text is freed first and replaced by a copy from DupText.
  m->acts[top].name = pm::procdata::DupText("Run\r\nthe plant");
  // The top activity is shown twice, by the context and by its decomposition d1, so one call has
  // to change items 1 and 2. The line break becomes a single blank.
  tree.UpdateActivityText(d1, top);
  EXPECT_EQ(tree.GetItemText(1), "Run the plant");
  EXPECT_EQ(tree.GetItemText(2), "Run the plant");
  // An activity further down renames only its diagram's item.
  farzfree(m->acts[a1].name);
  m->acts[a1].name = pm::procdata::DupText("Purchase");
  tree.UpdateActivityText(buy, a1);
  EXPECT_EQ(tree.GetItemText(3), "Purchase");
  EXPECT_EQ(tree.GetItemText(2), "Run the plant");
  // Without an item of its own, the context diagram's item takes it.
  tree.UpdateActivityText(77, a1);
  // 77 has no item here, so the text of a1 lands on the context.
  EXPECT_EQ(tree.GetItemText(1), "Purchase");
  tree.UpdateActivityText(-1, top);
  // The top activity is still named "Run the plant", so a call that did anything would show here.
  EXPECT_EQ(tree.GetItemText(1), "Purchase") << "-1 changes nothing";
}

TEST_F(DgrExplorerTest, LookupsStayInsideTheirModel) {
  sModel* a = NewModel("A");
  sModel* b = NewModel("B");
  // Index 1 exists in the first model but not in the second, so a lookup that strayed across
  // models would find it.
  const int fa = Diagram(a, kDiagDecomposition, a->dgrs[0].actid, 0, {}, 1);
  CDgrExplorer tree;
  tree.AddAllModels();
  // B was made last and comes first: it takes items 0 to 6, and A starts at 7 with its context at
  // 8.
  EXPECT_EQ(tree.FindDiagramItem(b, 0), 1);
  EXPECT_EQ(tree.FindDiagramItem(a, 0), 8);
  // A member can be looked up by its plain diagram index or by its key; both lead to the same
  // item.
  EXPECT_EQ(tree.FindDiagramItem(a, fa), tree.FindDiagramItem(a, -10 - fa));
  EXPECT_EQ(tree.FindDiagramItem(b, fa), -1) << "b has no such diagram";
  EXPECT_EQ(tree.FindDiagramItem(b, kScenarioGroup), 6);
  EXPECT_EQ(tree.FindDiagramItem(nullptr, 0), -1);
  // The item number is the answer, and the item is selected as well. A starts at 7, so its FEO
  // header, the fourth of the five, is at 12.
  EXPECT_EQ(tree.SelectDiagram(a, kFeoGroup), 12);
  EXPECT_EQ(tree.GetSelection(), 12);
}

// The diagram windows the tree opens and activates.
struct Opened {
  // The log is kept in function statics because the local host class below cannot reach the
  // variables of the test.
  static std::vector<std::pair<sModel*, int>>& Log() {
    static std::vector<std::pair<sModel*, int>> log;
    return log;
  }
  static int& Unhilited() {
    static int n = 0;
    return n;
  }
};

TEST_F(DgrExplorerTest, OpeningItemsOpensTheirDiagramsAndModelItemsTheContext) {
  // The statics outlive the test, so counts from an earlier run are removed first.
  Opened::Log().clear();
  Opened::Unhilited() = 0;
  struct Windows : NoActivityExplorerWindows {
    void openDiagramWindow(sModel* m, int d) override { Opened::Log().emplace_back(m, d); }
    void unhiliteSelection() override { ++Opened::Unhilited(); }
  };
  static Windows windows;
  SetActivityExplorerHost(&windows);
  sModel* a = NewModel("A");
  const int d1 = Decompose(a, a->dgrs[0].actid, 0, {});
  sModel* b = NewModel("B");
  CDgrExplorer tree;
  tree.AddAllModels();
  // The other model is made current on purpose, so that the switch to a can be seen.
  gp_cm = b;

  const int item = tree.FindDiagramItem(a, d1);
  tree.OpenItem(item);
  ASSERT_EQ(Opened::Log().size(), 1u);
  EXPECT_EQ(Opened::Log()[0], std::make_pair(a, d1));
  EXPECT_EQ(gp_cm, a) << "the model of a diagram without window becomes current";
  EXPECT_EQ(tree.GetCurrentItem(), item);
  // Opening a diagram item leaves the selection in the diagram window alone; the model item below
  // does not.
  EXPECT_EQ(Opened::Unhilited(), 0);

  // A model item opens its context diagram and takes the selection.
  g_seltyp = 3;
  // The selection type was set to a value other than -1, so that the reset shows.
  const int bItem = tree.FindModelItem(b);
  tree.OpenItem(bItem);
  EXPECT_EQ(Opened::Log().back(), std::make_pair(b, 0));
  EXPECT_EQ(Opened::Unhilited(), 1);
  EXPECT_EQ(g_seltyp, -1);
  EXPECT_EQ(tree.GetSelection(), bItem);
  EXPECT_EQ(tree.GetCurrentItem(), bItem);

  // A group header of a model that is not current opens that model's context.
  gp_cm = b;
  // With b current again, the header of a has to lead to a's own context, diagram 0, and not to
  // that of the current model.
  tree.OpenItem(tree.FindDiagramItem(a, kFeoGroup));
  EXPECT_EQ(Opened::Log().back(), std::make_pair(a, 0));
  // A diagram that is no longer in use opens nothing.
  a->dgrs[d1].inuse = 0;
  // The item is still in the tree, so it is the unused diagram that stops the opening; the
  // unchanged log size proves it.
  const size_t before = Opened::Log().size();
  tree.OpenItem(item);
  EXPECT_EQ(Opened::Log().size(), before);
  // Put back in use for the clean-up of the model.
  a->dgrs[d1].inuse = kDiagInUse;
  tree.ResetState();
  EXPECT_EQ(tree.GetCurrentItem(), -1);
  EXPECT_EQ(tree.GetRightClickedItem(), -1);
}

TEST_F(DgrExplorerTest, GoToCommandsReachTheInteractionAndNoDragStarts) {
  struct GoToRecorder : NoDgrExplorerInteraction {
    // Records what passes the tree's range check; the rest of the interface keeps the answers of
    // NoDgrExplorerInteraction.
    void goToCommand(CDgrExplorer&, pm::uiresources::CommandId id) override {
      commands.push_back(NumberOf(id));
    }
    std::vector<UINT> commands;
  } calls;
  SetDgrExplorerInteractionHost(&calls);
  CDgrExplorer tree;
  // First plus 2 is 25622, and the last command, 25699, is still inside the range. One more,
  // 25700, must not reach the interaction, so two commands are recorded out of three sent.
  tree.WindowProc(WM_COMMAND, NumberOf(kGoToFirstCommand) + 2, 0);
  tree.WindowProc(WM_COMMAND, NumberOf(kGoToLastCommand), 0);
  tree.WindowProc(WM_COMMAND, NumberOf(kGoToLastCommand) + 1, 0);
  EXPECT_EQ(calls.commands, (std::vector<UINT>{25622, 25699}));
  // Without an interaction no edit starts.
  BOOL supplied = TRUE;
  // The flag starts as TRUE, so FALSE afterwards shows that the call cleared it.
  EXPECT_EQ(tree.GetEditText(&supplied), nullptr);
  EXPECT_FALSE(supplied);
  EXPECT_FALSE(tree.EndLabelEdit());
  // No drag starts from the diagram tree.
  pm::platform::ui::TreeEvent drag;
  drag.code = pm::platform::ui::TreeNotify::kBeginDrag;
  // TRUE means the tree has dealt with the event itself, which is how the drag is stopped.
  EXPECT_TRUE(tree.OnTreeEvent(drag));
  drag.code = pm::platform::ui::TreeNotify::kTextClick;
  EXPECT_FALSE(tree.OnTreeEvent(drag)) << "a click on a text is the interaction's";
  // The recorder is a local object, so it is detached before it goes out of scope.
  SetDgrExplorerInteractionHost(nullptr);
}

TEST_F(DgrExplorerTest, OrdinaryDiagramOfASwimLaneModelLeavesNoItemBehindWhenRemoved) {
  sModel* m = NewModel("Lanes", kMethSwimLane);
  const int a1 = Act(m, "Step", 3);
  // The lane's activity needs a box on the context, or its decomposition would have no parent box
  // to be found through.
  Box(m, 0, a1);
  const int d = Decompose(m, a1, 0, {}, kMethIdef3);
  CDgrExplorer tree;
  tree.AddModel(m, TRUE);
  // The two rules disagree for this diagram: removal computes a member key, -10 - d, while the
  // item was filled in under the plain index d. A removal that trusted its own key alone would
  // miss the item.
  ASSERT_EQ(RemovalItemKey(m, d), -10 - d);
  ASSERT_EQ(DiagramItemKey(m, d), d);
  const int item = tree.FindDiagramItem(m, d);
  ASSERT_GE(item, 0) << "the decomposition of the lane's activity is in the hierarchy";
  // The answer is the position the item had, so the hierarchy item itself was found and removed.
  EXPECT_EQ(tree.RemoveDiagramItem(m, d), item);
  EXPECT_EQ(tree.FindDiagramItem(m, d), -1);
  EXPECT_GE(tree.FindDiagramItem(m, 0), 0) << "the context stays";
}

}  // namespace
