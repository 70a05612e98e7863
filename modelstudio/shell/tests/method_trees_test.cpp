// The method trees of the "Objects" tab: groups sorted by text, objects
// re-filed under their group after a rename, drops that place a box and take
// activities (not data stores) out of the tree, the single-activity rule of a
// context diagram, and the organization chart tree's roles and drops.
#include "modelstudio/shell/method_trees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/interaction_install.h"
#include "platform/core/services.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"

namespace {

// Runs the method trees against a small model built in memory and a recording host for the diagram
// side, so a drop is checked as a list of strings instead of as a drawn box. The fixture points
// g_drop at its own log and installs the host; a test then builds a model, makes one diagram
// current, reloads a tree from it and calls the tree's methods directly. Results are read from the
// tree's items, from the log, and from globals such as g_activid and g_edittype that the trees and
// the host share during a drop. The last test installs the program's real hosts and has to reset
// them by hand.
struct DropLog {
  std::vector<std::string> calls;
  int nextBox = 5;
  bool chosen = true;
  int junction = 3;
  int hitBox = -1;
};
// Set only while a MethodTreeTest exists; the editor's methods dereference it without a check.
DropLog* g_drop = nullptr;
// Made-up handles with no window behind them. They only have to differ, so that windowAt can tell
// inside from outside.
const HWND kDiagramWindow = reinterpret_cast<HWND>(0x5150);
const HWND kOtherWindow = reinterpret_cast<HWND>(0x5160);

// The diagram side of a drop, recorded: the window is kDiagramWindow left
// of x 1000, screen points are logical points, boxes and dialogs answer as
// the log says.
class RecordingEditor : public pm::shell::NoMethodTreeWindows {
 public:
  HWND currentDiagramWindow() override { return kDiagramWindow; }
  HWND windowAt(POINT pt) override { return pt.x < 1000 ? kDiagramWindow : kOtherWindow; }
  bool toLogical(HWND, POINT s, POINT* l) override {
    *l = s;
    return true;
  }
  // The globals go into the text at the moment of the call, because DropAt has put them back to -1
  // and 0 by the time a test can look at them.
  int placeBoxAt(POINT p, int source) override {
    g_drop->calls.push_back("place " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                            std::to_string(source) + " atyp " + std::to_string(g_atyp) + " act " +
                            std::to_string(g_activid));
    return g_drop->nextBox;
  }
  bool updateCutPasteState(sModel*) override {
    g_drop->calls.push_back("cutstate");
    return false;
  }
  // A choice is reported through g_activid, not through the return value alone; the fixed 1 is
  // what later shows up as "act 1" in the placement entry. Cancelling leaves g_activid as it was.
  bool externalReferenceDialog(HWND) override {
    g_drop->calls.push_back("extref atyp " + std::to_string(g_atyp));
    if (g_drop->chosen) g_activid = 1;
    return g_drop->chosen;
  }
  bool junctionTypeDialog(HWND, int* code) override {
    *code = g_drop->junction;
    return true;
  }
  // The point is ignored, so a test picks the box that is hit through hitBox while the point
  // decides only where on that box the drop falls; -1 means no box.
  int orgHitTest(POINT) override { return g_drop->hitBox; }
  int insertBox(int box, bool before, bool child, long assoc) override {
    g_drop->calls.push_back("insert " + std::to_string(box) + (before ? " before" : " after") +
                            (child ? " child " : " sibling ") + std::to_string(assoc));
    return 9;
  }
  void setOnlyChild(int box, long assoc) override {
    g_drop->calls.push_back("only " + std::to_string(box) + " " + std::to_string(assoc));
  }
  void setChildBoxes(int box, const std::vector<long>& a) override {
    std::string s = "children " + std::to_string(box);
    for (long x : a) s += " " + std::to_string(x);
    g_drop->calls.push_back(s);
  }
  void layoutOrgChart() override { g_drop->calls.push_back("layout"); }
};

class MethodTreeTest : public pm::test::ShellModelTest {
 protected:
  // The log pointer is set before the host is installed, so an installed host has a log to write
  // to.
  MethodTreeTest() {
    g_drop = &drop_;
    pm::shell::SetMethodTreeHost(&editor_);
  }
  // The reverse order of the constructor. This body runs before the members are destroyed, so
  // editor_ is still alive when it is uninstalled.
  ~MethodTreeTest() override {
    pm::shell::SetMethodTreeHost(nullptr);
    g_drop = nullptr;
  }

  // Flattens the tree to one string per item in item order, level first, so "1 alpha" is a child
  // of the nearest "0 ..." entry above it. One comparison then covers order, nesting and text.
  std::vector<std::string> Items(const CSftTree& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.GetCount(); ++i)
      out.push_back(std::to_string(t.GetItemLevel(i)) + " " + t.GetItemText(i));
    return out;
  }
  // Gives the index of the first exact match or -1, which tests also use to show that an item has
  // left the tree. Indexes shift when items are added or removed, so look an item up again after a
  // change.
  int Find(const CSftTree& t, const std::string& text) {
    for (int i = 0; i < t.GetCount(); ++i)
      if (t.GetItemText(i) == text) return i;
    return -1;
  }

  // An IDEF0 model: context diagram 0 with Top, d1 decomposing it with Cut;
  // three unused activities. The current window shows d1.
  void BuildIdef0() {
    m = NewModel();
    top = Rec(m, "Top");
    m->dgrs[0].actid = top;
    Box(m, 0, top);
    d1 = NewDiagram(m, top, 0);
    Box(m, d1, Rec(m, "Cut"));
    // These three are recorded but never given a box, which is what makes them unused; Cut has a
    // box on d1 and stays out of the tree. They are created out of text order so that the tree has
    // to sort them.
    zeta = Rec(m, "Zeta");
    alpha = Rec(m, "alpha");
    mid = Rec(m, "Mid");
    MakeCurrent(m, d1);
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  RecordingEditor editor_;
  DropLog drop_;
  sModel* m = nullptr;
  int top = -1, d1 = -1, zeta = -1, alpha = -1, mid = -1;
};

TEST_F(MethodTreeTest, IDEF0TreeListsUnusedActivitiesSortedAndRefilesRenamedOnes) {
  BuildIdef0();
  CIDEF0Tree tree;
  tree.Reload(d1);
  // The order ignores case: by character code "alpha" would come last, since 'a' is 97 and 'Z' is
  // 90.
  EXPECT_EQ(Items(tree),
            (std::vector<std::string>{"0 Unused Activities", "1 alpha", "1 Mid", "1 Zeta"}));
  EXPECT_EQ(tree.GetItemData(0), 0);
  EXPECT_EQ(tree.GetCellFont(0), tree.BoldFont());
  EXPECT_EQ(tree.GetItemPicture(1), tree.BoxKindPicture(1));

  // A rename re-files the item in text order; a new object takes its place.
  EXPECT_EQ(tree.AddObjectItem(1, "Beta", zeta), 1);
  // The old item was found by the object's id, since "Beta" matches no earlier text. "Zeta" is
  // gone and the count is still four, so the call moved the item and did not add a second one.
  EXPECT_EQ(Items(tree),
            (std::vector<std::string>{"0 Unused Activities", "1 alpha", "1 Beta", "1 Mid"}));
  const int fresh = Rec(m, "Aardvark");
  // Kind 0 is filed in the same group as kind 1. The text sorts before "alpha", so the item lands
  // directly under the header at index 1.
  EXPECT_EQ(tree.AddObjectItem(0, "Aardvark", fresh), 1);
  EXPECT_EQ(tree.GetItemText(1), "Aardvark");
  // The tree has no data store group; removing needs the item's group.
  EXPECT_EQ(tree.AddObjectItem(4, "Store", 99), 0);
  // Kind 4 has no group here, so nothing is removed even though mid is listed; the next call, with
  // the right kind, still finds it, and the one after that returns 0 because it is gone.
  EXPECT_EQ(tree.RemoveObjectItem(4, mid), 0);
  EXPECT_EQ(tree.RemoveObjectItem(1, mid), 1);
  EXPECT_EQ(tree.RemoveObjectItem(1, mid), 0);
  // Item 1 is now Aardvark, which was added with kind 0, so the kind reported is the group's and
  // not the one passed for the item.
  EXPECT_EQ(tree.GetGroupBoxKind(1), 1);
}

TEST_F(MethodTreeTest, DFDTreeHasThreeGroupsAndUnplacedBoxKindZeroTakesTheHeaderPicture) {
  m = NewModel(kMethDfd);
  const int p = Rec(m, "Process", 2);
  // The box on diagram 0 keeps Process out of the unused group, leaving Loose as its only child.
  Box(m, 0, p);
  Rec(m, "Loose", 0);
  Rec(m, "Orders", 4, 4, -1, 1);
  Rec(m, "Bank", 5, 4, -1, 1);
  MakeCurrent(m, 0);
  CDFDTree tree;
  tree.Reload(0);
  EXPECT_EQ(Items(tree),
            (std::vector<std::string>{"0 Unused Activities", "1 Loose", "0 Data Stores", "1 Orders",
                                      "0 External References", "1 Bank"}));
  EXPECT_EQ(tree.GetItemPicture(1), tree.GetItemPicture(0)) << "box kind 0: the header's picture";
  EXPECT_EQ(tree.GetItemPicture(0), tree.BoxKindPicture(2));
  // Header positions are item indexes that count the children before them: 0 header, 1 Loose, 2
  // Data Stores, 3 Orders, 4 External References.
  EXPECT_EQ(tree.m_nStoreHeader, 2);
  EXPECT_EQ(tree.m_nExternalHeader, 4);
}

TEST_F(MethodTreeTest, DroppingAnActivityPlacesItsBoxAndTakesItOutOfTheTree) {
  BuildIdef0();
  CIDEF0Tree tree;
  tree.Reload(d1);
  const int item = Find(tree, "Mid");
  tree.DropAt(item, {40, 50});
  // An existing activity is placed with source 200 and its own id; a drop of the group header,
  // tested further down, uses 250 and -1. The cut state is refreshed after the placement.
  EXPECT_EQ(drop_.calls, (std::vector<std::string>{
                             "place 40,50 200 atyp 1 act " + std::to_string(mid), "cutstate"}));
  EXPECT_EQ(Find(tree, "Mid"), -1);
  // Both globals are cleared after the drop, so the next placement does not pick up this activity.
  EXPECT_EQ(g_activid, -1);
  EXPECT_EQ(g_atyp, 0);
  EXPECT_NE(m->dgrs[d1].inuse & kDiagChanged, 0);

  // Outside the diagram window the cursor refuses and a drop does nothing.
  EXPECT_EQ(tree.DragCursorAt({40, 50}), 301u);
  // x 2000 is not below 1000, so windowAt answers with the other window.
  EXPECT_EQ(tree.DragCursorAt({2000, 50}), 302u);
  drop_.calls.clear();
  // The drop checks the window itself and does not rely on the cursor shown before it.
  tree.DropAt(Find(tree, "Zeta"), {2000, 50});
  EXPECT_TRUE(drop_.calls.empty());
  EXPECT_NE(Find(tree, "Zeta"), -1);
}

TEST_F(MethodTreeTest, ASecondActivityOnAnIdef0ContextDiagramIsRefusedWithTheSingleActivityRule) {
  BuildIdef0();
  // Diagram 0 already holds the box of Top, so another activity would be its second.
  MakeCurrent(m, 0);
  CIDEF0Tree tree;
  tree.Reload(0);
  // The answer is queued before the drop, because the message box is raised inside DropAt.
  boxes_->Answer(IDOK);
  tree.DropAt(Find(tree, "Zeta"), {40, 50});
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].stringId, 10320u);
  EXPECT_NE(boxes_->Calls()[0].type & MB_ICONEXCLAMATION, 0u);
  // The refusal comes before any placement, so neither a box nor a cut state entry is logged, and
  // the activity stays available in the tree.
  EXPECT_TRUE(drop_.calls.empty());
  EXPECT_NE(Find(tree, "Zeta"), -1);
  EXPECT_EQ(g_activid, -1);
}

TEST_F(MethodTreeTest, DroppingADataStoreLeavesItAndHeadersMakeNewObjects) {
  m = NewModel(kMethDfd);
  const int p = Rec(m, "Process", 2);
  Box(m, 0, p);
  const int orders = Rec(m, "Orders", 4, 4, -1, 1);
  MakeCurrent(m, 0);
  CDFDTree tree;
  tree.Reload(0);
  tree.DropAt(Find(tree, "Orders"), {10, 20});
  EXPECT_EQ(drop_.calls[0], "place 10,20 4 atyp 4 act " + std::to_string(orders));
  EXPECT_NE(Find(tree, "Orders"), -1) << "a data store may be shown again";

  drop_.calls.clear();
  tree.DropAt(Find(tree, "Unused Activities"), {30, 30});
  // A header stands for no existing object, so the activity id is -1; the kind is that of the
  // group, 2 in this model.
  EXPECT_EQ(drop_.calls[0], "place 30,30 250 atyp 2 act -1");

  drop_.calls.clear();
  tree.DropAt(Find(tree, "Data Stores"), {30, 30});
  // The dialog is asked first, with the kind already set to 4, and the id it leaves in g_activid
  // is the one placed.
  EXPECT_EQ(drop_.calls, (std::vector<std::string>{"extref atyp 4", "place 30,30 4 atyp 4 act 1"}));
  EXPECT_EQ(g_edittype, -1);

  drop_.calls.clear();
  drop_.chosen = false;
  tree.DropAt(Find(tree, "External References"), {30, 30});
  // Cancelling ends the drop before placeBoxAt.
  EXPECT_EQ(drop_.calls, (std::vector<std::string>{"extref atyp 5"})) << "nothing chosen";
}

TEST_F(MethodTreeTest, JunctionHeaderPlacesTheChosenJunctionType) {
  m = NewModel(kMethIdef3);
  const int top = Rec(m, "Top", 3);
  m->dgrs[0].actid = top;
  Box(m, 0, top);
  const int d = NewDiagram(m, top, 0, kDiagDecomposition, 0, kMethIdef3);
  MakeCurrent(m, d);
  CIDEF3Tree tree;
  tree.Reload(d);
  // An assertion, because without the header Find would hand -1 to DropAt.
  ASSERT_NE(Find(tree, "Unused Junctions"), -1);
  tree.DropAt(Find(tree, "Unused Junctions"), {5, 5});
  ASSERT_EQ(drop_.calls.size(), 1u);
  // The code from the junction dialog, 3, becomes the placement source, while the box kind is 5
  // and no activity is set.
  EXPECT_EQ(drop_.calls[0], "place 5,5 3 atyp 5 act -1");
}

TEST_F(MethodTreeTest, ExpandButtonTogglesOneLevelOrAllWithCtrl) {
  BuildIdef0();
  CIDEF0Tree tree;
  tree.Reload(d1);
  pm::platform::ui::TreeEvent e;
  e.code = pm::platform::ui::TreeNotify::kButtonClick;
  e.item = 0;
  EXPECT_TRUE(tree.OnTreeEvent(e));
  EXPECT_TRUE(tree.IsExpanded(0));
  // The same event is sent again: the first click leaves the header open and the second closes it,
  // so the direction comes from the tree's state and not from the event.
  EXPECT_TRUE(tree.OnTreeEvent(e));
  EXPECT_FALSE(tree.IsExpanded(0));
}

// Kinds 1 and 3 share one tree class, and 5 gives null. Each tree is a temporary that dies with
// its statement, so the raw pointer is used only inside the comparison.
TEST(MethodTreeKinds, TheExplorerKindsMakeTheirTrees) {
  EXPECT_NE(dynamic_cast<CIDEF0Tree*>(pm::shell::MakeMethodTree(0).get()), nullptr);
  EXPECT_NE(dynamic_cast<CIDEF3Tree*>(pm::shell::MakeMethodTree(1).get()), nullptr);
  EXPECT_NE(dynamic_cast<CDFDTree*>(pm::shell::MakeMethodTree(2).get()), nullptr);
  EXPECT_NE(dynamic_cast<CIDEF3Tree*>(pm::shell::MakeMethodTree(3).get()), nullptr);
  EXPECT_NE(dynamic_cast<COrgChartTree*>(pm::shell::MakeMethodTree(4).get()), nullptr);
  EXPECT_EQ(pm::shell::MakeMethodTree(5), nullptr);
}

class OrgTreeTest : public MethodTreeTest {
 protected:
  // Returns void because ASSERT_NE needs that. A failed assertion leaves only Build, not the test
  // that called it.
  void Build() {
    m = NewModel();
    CRDRoleDictionary* dict = m->role_dict;
    ASSERT_NE(dict, nullptr);
    dict->GetAssociationList()->SetModel(m);
    sales = Group("Sales");
    // A group without roles, there to show that the tree leaves it out.
    Group("Empty");
    clerk = Role("Clerk");
    agent = Role("Agent");
    ann = Resource("Ann");
    // A resource of -1 records the role's own membership in the group. The association's id is
    // then looked up, as drops are logged with that id and not with the role's.
    list()->AddAssociation(clerk, sales, -1);
    clerkInSales = list()->FindAssociation(clerk, sales, -1);
    // An org chart diagram with root 0 and its child 1.
    chart = NewDiagram(m, -1, -1, kDiagNodeTree, 0, kMethOrgChart);
    m->dgrs[chart].meth = kMethOrgChart;
    sPage* p = m->dgrs[chart].page;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->ntree, nullptr);
    MakeCurrent(m, chart);
  }
  CRDAssociationList* list() { return m->role_dict->GetAssociationList(); }
  long Group(const std::string& n) {
    long id = -1;
    m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(n), id);
    return id;
  }
  long Role(const std::string& n) {
    long id = -1;
    m->role_dict->GetRoleList()->AddItem(CRDRoleContext(n, ""), id);
    m->role_dict->GetRoleList()->GetItemAt(id)->SetName(n);
    return id;
  }
  long Resource(const std::string& n) {
    m->role_dict->GetResourceList()->AddResource(n.c_str());
    return m->role_dict->GetResourceList()->FindResourceA(n.c_str());
  }
  long sales = -1, clerk = -1, agent = -1, ann = -1, clerkInSales = -1;
  int chart = -1;
};

TEST_F(OrgTreeTest, FillShowsGroupsWithRolesAndNewAssociationsJoinWithoutReload) {
  Build();
  COrgChartTree tree;
  tree.Reload(chart);
  // Empty has no roles and Agent has no association yet, so neither is listed.
  EXPECT_EQ(Items(tree), (std::vector<std::string>{"0 Roles by Role Group", "1 Sales", "2 Clerk"}));
  // A resource of a role not yet in the group brings the role's membership.
  list()->AddAssociation(agent, sales, ann);
  const long agentAnn = list()->FindAssociation(agent, sales, ann);
  tree.AddRoleAssociation(agent, sales, ann, agentAnn);
  EXPECT_EQ(Items(tree), (std::vector<std::string>{"0 Roles by Role Group", "1 Sales", "2 Agent",
                                                   "3 Ann", "2 Clerk"}));
  // The test added only the association with Ann, so the one without a resource was made by
  // AddRoleAssociation.
  EXPECT_GE(list()->FindAssociation(agent, sales, -1), 0);
  const size_t before = Items(tree).size();
  tree.AddRoleAssociation(agent, sales, ann, agentAnn);  // already there
  EXPECT_EQ(Items(tree).size(), before);
  EXPECT_EQ(tree.GetGroupBoxKind(1), -1);
}

TEST_F(OrgTreeTest, DragsStartBelowTheRootAndDropsFollowThePlacementRule) {
  Build();
  COrgChartTree tree;
  tree.Reload(chart);
  // Set beforehand so that the check after the refused drag shows BeginDrag left it alone.
  g_edittype = -1;
  EXPECT_FALSE(tree.BeginDrag(0)) << "the root is never dragged";
  EXPECT_EQ(g_edittype, -1);
  const int role = Find(tree, "Clerk");
  ASSERT_TRUE(tree.BeginDrag(role));
  EXPECT_EQ(g_edittype, 2);
  // The drag is remembered as an item index, so it holds only while the tree's items stay put.
  EXPECT_EQ(g_editidx, role);
  // Over empty space of the chart the cursor is 325 and the drop lays out.
  drop_.hitBox = -1;
  EXPECT_EQ(tree.DragCursorAt({10, 10}), 325u);
  EXPECT_EQ(tree.DragCursorAt({2000, 10}), 302u);
  tree.DropAt(role, {10, 10});
  // With no box hit nothing is inserted, yet the chart is still laid out.
  EXPECT_EQ(drop_.calls, (std::vector<std::string>{"layout"}));
  EXPECT_EQ(g_edittype, -1);
  EXPECT_EQ(g_editidx, -1);
  // A chart with root 0 and one child 1: below the child's middle it gets an only child.
  sNtree* t = m->dgrs[chart].page->ntree;
  // The memory is zero-filled, so parent must be set to -1 for the root: 0 would name box 0.
  t->boxes = static_cast<sNbox*>(farzcalloc(2, sizeof(sNbox)));
  t->boxslots = 2;
  t->nboxes = 2;
  t->boxes[0].parent = -1;
  t->boxes[0].rrgref = -1;
  t->boxes[1].parent = 0;
  t->boxes[1].hasparent = 1;
  t->boxes[1].rrgref = -1;
  // The box spans x 0 to 100 and y 100 to 140, so its middle is 50,120. The point 50,130 lies
  // below that and gives 322, an only child; 10,105 lies above and to the left and gives 321, a
  // sibling before it.
  t->boxes[1].rect[0] = 0;
  t->boxes[1].rect[1] = 100;
  t->boxes[1].rect[2] = 100;
  t->boxes[1].rect[3] = 140;
  drop_.calls.clear();
  drop_.hitBox = 1;
  // Every drop clears the drag state, so each further drop needs its own BeginDrag.
  ASSERT_TRUE(tree.BeginDrag(role));
  EXPECT_EQ(tree.DragCursorAt({50, 130}), 322u);
  EXPECT_EQ(tree.DragCursorAt({10, 105}), 321u);
  tree.DropAt(role, {10, 105});
  EXPECT_EQ(drop_.calls, (std::vector<std::string>{
                             "insert 1 before sibling " + std::to_string(clerkInSales), "layout"}));
  // A role group on a box without children gives it one child per role.
  drop_.calls.clear();
  const int group = Find(tree, "Sales");
  ASSERT_TRUE(tree.BeginDrag(group));
  EXPECT_EQ(tree.DragCursorAt({50, 130}), 322u);
  tree.DropAt(group, {50, 130});
  // Sales has one role, Clerk, so the list of children holds a single association id.
  EXPECT_EQ(drop_.calls,
            (std::vector<std::string>{"children 1 " + std::to_string(clerkInSales), "layout"}));
}

}  // namespace

namespace {

TEST(InteractionInstall, TheExplorerMakesTheMethodTreesOfThisModule) {
  pm::shell::InstallInteraction();
  // Setting a null factory hands back the installed one, so this line both reads it and uninstalls
  // it.
  const pm::shell::MethodTreeFactory installed = pm::shell::SetMethodTreeFactory(nullptr);
  ASSERT_NE(installed, nullptr);
  EXPECT_NE(dynamic_cast<CDFDTree*>(installed(2).get()), nullptr);
  EXPECT_EQ(installed(5), nullptr) << "the explorer's own empty tree";
  // A null cast means the current host is no longer the default one that does nothing.
  EXPECT_EQ(dynamic_cast<pm::shell::NoExplorerTrees*>(&pm::shell::CurrentExplorerTreeHost()),
            nullptr)
      << "the box record operations reach the docking explorer's trees";
  EXPECT_EQ(dynamic_cast<pm::shell::NoActivityRenames*>(&pm::shell::CurrentActivityNameHost()),
            nullptr)
      << "and rename through the model utilities";
  // The hosts are global and no fixture clears them here, so without these calls later tests in
  // the same program would run against the real ones.
  pm::shell::ResetBoxRecordHosts();
  pm::shell::ResetActivityMove();
  pm::shell::SetDgrExplorerInteractionHost(nullptr);
  pm::shell::SetActivityExplorerHost(nullptr);
}

}  // namespace
