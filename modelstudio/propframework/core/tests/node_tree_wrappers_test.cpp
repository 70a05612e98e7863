// The node tree and organization chart wrappers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "modelstudio/propframework/core/org_chart_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"
#include "procdata/geometry/startup.h"

namespace {

// Counts opening requests, including those where no diagram could be built. The fixture sets it
// back to zero for each test.
int g_opened = 0;

// The diagram window a new-diagram request opens: its creation builds the
// diagram from the request and its workspace becomes current.
void OpenRequestedWindow() {
  // Takes no arguments: kind, FEO flag and method of the diagram come from the request globals, so
  // these must be set before the host is called. Any g_extype other than the organization chart
  // method gives an IDEF0 diagram.
  ++g_opened;
  sModel* m = gp_cm;
  const BYTE meth = g_extype == kMethOrgChart ? kMethOrgChart : kMethIdef0;
  const int d = new_base_diag(m, g_newdiagtype, g_newdiagfeoflg, meth);
  // Leaves before gp_cww changes, so a diagram that could not be built looks to the wrapper like a
  // window that never opened.
  if (d < 0) return;
  sDiagr& dg = m->dgrs[d];
  dg.ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
  dg.ww->page = dg.page;
  dg.ww->model = m;
  dg.ww->dgrs = m->dgrs;
  dg.ww->dgrid = d;
  // The wrapper is told nothing directly. The change of the current workspace is the sign that a
  // new diagram exists.
  gp_cww = dg.ww;
}

class NodeTreeWrapperTest : public pm::test::ActivityWrapperTest {
 protected:
  // Every test begins with d1's workspace as the caller and as the current one, which is the state
  // a failed opening must leave behind.
  NodeTreeWrapperTest() {
    g_opened = 0;
    BuildTree();
    gp_cm = m;
    caller = Open(m, d1);
    gp_cww = caller;
  }
  // Runs before the members and the base fixtures are destroyed, so the host pointer is dropped
  // while windows_ still exists and the workspace pointers before the model's data go.
  ~NodeTreeWrapperTest() override {
    gp_cww = nullptr;
    g_cww = nullptr;
    pm::propframework::ResetWrapperHosts();
  }
  // Called only by tests in which a window should open. Without it a request leaves gp_cww at the
  // caller.
  void WindowsOpen() { pm::propframework::SetNewDiagramWindowHost(&windows_); }
  // Counts the used slots rather than reading dgrslots, which also covers free ones.
  int InUse() const {
    int n = 0;
    for (int i = 0; i < m->dgrslots; ++i) n += DiagSlotInUse(m->dgrs[i]) ? 1 : 0;
    return n;
  }
  _sCww* caller = nullptr;
  // The requested window: OpenRequestedWindow.
  struct RequestedWindows : pm::propframework::NewDiagramWindowHost {
    void openNewDiagramWindow() override { OpenRequestedWindow(); }
  } windows_;
};

TEST_F(NodeTreeWrapperTest, LevelCountsBelowTwoAreRefusedWithTheNumberRangeAndStoredAsTwo) {
  const int tree = NewNodeTree(m, top);
  _sCww* ww = Open(m, tree);
  XVNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[tree], ww);
  for (const int bad : {1, 0, 10000}) {
    SCOPED_TRACE(bad);
    // One answer for each message box the refusal brings up.
    boxes_->Answer(IDOK);
    EXPECT_FALSE(w.ValidateLevelCount(bad));
  }
  EXPECT_TRUE(w.ValidateLevelCount(2));
  EXPECT_TRUE(w.ValidateLevelCount(9999));
  // Three refusals and three boxes, so the two accepted bounds, 2 and 9999, showed none.
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, "Please enter a number between 2 and 9999");
  EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  // The setter does not refuse as the check does: it raises 1 to the lowest count allowed and
  // shows no message.
  w.SetLevelCount(1);
  EXPECT_EQ(m->dgrs[tree].page->ntree->numlevels, 2);
  EXPECT_EQ(w.GetLevelCount(), 2);
}

TEST_F(NodeTreeWrapperTest, StyleValuesOutsideTheirRangeAreIgnoredAndReadAs255) {
  const int tree = NewNodeTree(m, top);
  _sCww* ww = Open(m, tree);
  XVNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[tree], ww);
  XVBaseNodeStyleProp& style = w;
  sNtree* t = m->dgrs[tree].page->ntree;
  style.SetBoxStyle(1);
  style.SetBoxStyle(5);
  EXPECT_EQ(t->boxwdtpref, 1) << "box style 5 is ignored";
  // Written straight into the tree, as the setter would drop the value. It stands for a model that
  // already holds a style out of range, which the getter reports as 255.
  t->boxwdtpref = 5;
  EXPECT_EQ(style.GetBoxStyle(), 255);
  style.SetConnectionStyle(2);
  EXPECT_EQ(style.GetConnectionStyle(), t->orthogonal);
  t->orthogonal = 7;
  EXPECT_EQ(style.GetConnectionStyle(), 255);
  // The numbers flag is bit 0 of a shared byte. Starting from 0x80 shows the rest surviving: 0x80
  // becomes 0x81 and then 0x80 again.
  t->dispflags = 0x80;
  style.SetDrawNodeNumbers(1);
  EXPECT_EQ(t->dispflags, 0x81);
  style.SetDrawNodeNumbers(0);
  EXPECT_EQ(t->dispflags, 0x80);
  EXPECT_EQ(style.GetBoxContents(), 0);
  // Without a tree the settings answer, with their defaults.
  XVNodeTreeWrapper none(nullptr, 14208, m, &m->dgrs[d1], caller);
  EXPECT_EQ(none.GetLevelCount(), 3);
  EXPECT_EQ(none.GetBulletLastLevel(), 1);
  EXPECT_EQ(none.GetBoxStyle(), 0);
  none.SetBoxStyle(2);
  // The -1 is the default passed in, so getting it back means the entry was never written.
  EXPECT_EQ(GetAppSectProfileInt("NodeTreStyle", "BoxStyle", -1), -1)
      << "an existing tree's sheet writes no setting";
}

TEST_F(NodeTreeWrapperTest, ANewTreeNamedEmptyTakesTheRootsNameElseUnnamedAndIsMadeOnce) {
  WindowsOpen();
  struct Case {
    const char* rootTitle;  // null: the root keeps its activity's name
    bool clearActivityName;
    const char* expected;
  };
  // The order matters: the second case removes the root activity's name from the model, and
  // nothing puts it back.
  for (const Case& c : {Case{nullptr, false, "Make Widget"}, Case{nullptr, true, "Unnamed"}}) {
    SCOPED_TRACE(c.expected);
    if (c.clearActivityName) SetText(m->acts[top].name, nullptr);
    const int before = InUse();
    XVNewNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[d1], caller);
    // The root is chosen through a diagram: d1 decomposes top, so top becomes the activity of the
    // new tree.
    w.AcceptListName("", d1);
    ASSERT_TRUE(w.SetName(""));
    // The first call has already made the tree. This one succeeds without another opening, and its
    // text does not become the title either, as the checks on the title below show.
    ASSERT_TRUE(w.SetName("Second"));
    EXPECT_EQ(InUse(), before + 1) << "storing the name twice makes one tree";
    ASSERT_NE(w.GetDiagram(), nullptr);
    ASSERT_NE(w.GetDiagramIndex(), d1);
    const sDiagr& made = m->dgrs[w.GetDiagramIndex()];
    EXPECT_EQ(made.kind, kDiagNodeTree);
    if (c.clearActivityName) {
      EXPECT_STREQ(made.title, c.expected);
    } else {
      EXPECT_EQ(made.title, nullptr) << "the activity's name is not kept as an own name";
      EXPECT_EQ(made.actid, top);
    }
    // Request globals left set would carry over into the next diagram that is created.
    EXPECT_EQ(g_newdiagtype, -1) << "the request is reset";
    EXPECT_EQ(gs_newdiagname, nullptr);
  }
  EXPECT_EQ(g_opened, 2);
}

TEST_F(NodeTreeWrapperTest, ANewTreeWithoutRootIsRefusedWithNoRootActivity) {
  WindowsOpen();
  XVNewNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[d1], caller);
  // The list name comes with diagram -1, so there is no activity to take as root.
  w.AcceptListName("", -1);
  boxes_->Answer(IDOK);
  EXPECT_FALSE(w.SetName("Named"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "No root Activity was selected.\n\nNode Tree not created.");
  // The host is installed, so a count of zero shows that the refusal comes before any window is
  // requested.
  EXPECT_EQ(g_opened, 0);
}

TEST_F(NodeTreeWrapperTest, AFailedOpeningLeavesTheCallersPageAlone) {
  // No window opens: the current workspace is still the caller's.
  const BYTE kit = m->dgrs[d1].page->idefkit;
  // Gives the tree style a kit to apply, so that a wrapper taking the caller's page for the new
  // tree's would write to it.
  WriteAppSectProfileInt("NodeTreStyle", "IncludeKit", 2);
  XVNewNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[d1], caller);
  w.AcceptListName("", d1);
  EXPECT_FALSE(w.SetName("Tree"));
  EXPECT_EQ(m->dgrs[d1].page->idefkit, kit) << "the caller's page is not given the tree style";
  EXPECT_EQ(m->dgrs[d1].page->ntree, nullptr);
  EXPECT_EQ(g_newdiagtype, -1);
  EXPECT_EQ(gs_newdiagname, nullptr);
}

TEST_F(NodeTreeWrapperTest, TheWizardWritesItsStylesToNodeTreStyleAndTheNextTreeStartsWithThem) {
  WindowsOpen();
  {
    // The inner block ends this wrapper before the settings are read and the next one is
    // constructed.
    XVNewNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[d1], caller);
    w.AcceptListName("", d1);
    ASSERT_TRUE(w.SetName("First"));
    w.SetBulletLastLevel(0);
    // The value is stored in a byte, so 0x100 keeps only its low eight bits and becomes 0, in the
    // setting as in the tree.
    w.SetDrawBoxes(0x100);
    w.SetConnectionStyle(1);
    w.SetLevelCount(4);
    EXPECT_EQ(w.GetDiagram()->page->ntree->bulletlast, 0);
  }
  EXPECT_EQ(GetAppSectProfileInt("NodeTreStyle", "BulletLastLevel", -1), 0);
  EXPECT_EQ(GetAppSectProfileInt("NodeTreStyle", "DrawBoxes", -1), 0) << "bytes keep 8 bits";
  EXPECT_EQ(GetAppSectProfileInt("NodeTreStyle", "ConnectionStyle", -1), 1);
  EXPECT_EQ(GetAppSectProfileInt("NodeTreStyle", "Levels", -1), 4);
  // The first opening made its own workspace current, so the caller's is put back before the next
  // request.
  gp_cww = caller;
  XVNewNodeTreeWrapper next(nullptr, 14208, m, &m->dgrs[d1], caller);
  // Read before a tree exists, so the 4 can only come from the settings the first wrapper wrote.
  EXPECT_EQ(next.GetLevelCount(), 4);
  next.AcceptListName("", d2);
  ASSERT_TRUE(next.SetName("Second"));
  const sNtree* t = next.GetDiagram()->page->ntree;
  EXPECT_EQ(t->bulletlast, 0);
  EXPECT_EQ(t->orthogonal, 1);
  EXPECT_EQ(t->drawbox, 0);
}

TEST_F(NodeTreeWrapperTest, TheSystemDateOfANodeTreeIsTheModelsLastChange) {
  const int tree = NewNodeTree(m, top);
  m->revised = uDate{2022, 3, 4};
  // The tree's own date is left empty, so a date containing the year can only be the model's.
  m->dgrs[tree].revised = uDate{};
  XVNodeTreeWrapper w(nullptr, 14208, m, &m->dgrs[tree], Open(m, tree));
  std::string date;
  w.GetSystemDate(date);
  EXPECT_FALSE(date.empty());
  // "22" is found in a two-digit year as well as in 2022, so the check does not depend on the
  // short date format.
  EXPECT_NE(date.find("22"), std::string::npos);
}

// ---- charts --------------------------------------------------------------------

class OrgChartWrapperTest : public NodeTreeWrapperTest {
 protected:
  // Builds one group with three roles, each associated with it. AddItem returns the new id through
  // its second argument, so id is reused and group has to be saved before the loop overwrites it.
  OrgChartWrapperTest() {
    CRDRoleDictionary* dict = m->role_dict;
    long id = -1;
    dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id);
    group = id;
    for (const char* name : {"Boss", "Clerk", "Typist"}) {
      dict->GetRoleList()->AddItem(CRDRoleContext(), id);
      dict->GetRoleList()->GetItemAt(id)->SetName(name);
      dict->GetAssociationList()->AddAssociation(id, group, -1);
      assocs.push_back(dict->GetAssociationList()->FindAssociation(id, group, -1));
      roles.push_back(id);
    }
  }
  long group = -1;
  // Parallel vectors: assocs[i] ties roles[i] to the group. Chart boxes refer to the association
  // id, not to the role id.
  std::vector<long> assocs, roles;
};

TEST_F(OrgChartWrapperTest, ANewChartGetsItsDefaultsAndIsCreatedOnceForTwoRoots) {
  WindowsOpen();
  const int before = InUse();
  m->pgflags4 = 0x0E;
  CXVNewOrgChartWrapper w(nullptr, 14381, m, &m->dgrs[d1], caller);
  EXPECT_FALSE(w.SetName(""));
  // Naming only stores the text. The window is requested by the first SetRootId, which is why the
  // name has to be set before it.
  ASSERT_TRUE(w.SetName("Company"));
  ASSERT_TRUE(w.SetRootId(static_cast<int>(assocs[0])));
  ASSERT_TRUE(w.SetRootId(static_cast<int>(assocs[1])));
  EXPECT_EQ(InUse(), before + 1);
  EXPECT_EQ(g_opened, 1);
  const sDiagr& made = *w.GetDiagram();
  EXPECT_EQ(made.meth, kMethOrgChart);
  EXPECT_STREQ(made.title, "Company");
  const sNtree* t = made.page->ntree;
  EXPECT_EQ(t->numlevels, 99);
  EXPECT_EQ(t->orthogonal, 1);
  EXPECT_EQ(t->bulletlast, 0);
  EXPECT_EQ(t->drawbox, 1);
  EXPECT_EQ(t->defboxwdt, 100);
  EXPECT_EQ(made.page->pgflags, 2);
  ASSERT_EQ(t->nboxes, 1) << "the second root only rebuilt the top level";
  // The top box now refers to the second association: a later root replaces the first one and does
  // not stand beside it.
  EXPECT_EQ(t->boxes[0].rrgref, assocs[1]);
  int root = -1;
  w.GetRootId(root);
  EXPECT_EQ(root, assocs[1]);
  EXPECT_EQ(g_newdiagtype, -1);
  // Were the method left in g_extype, OpenRequestedWindow would turn the next requested node tree
  // into a chart.
  EXPECT_EQ(g_extype, 0);
  ASSERT_TRUE(w.SetSubordinates({static_cast<int>(assocs[2])}));
  EXPECT_EQ(t->nboxes, 2);
}

TEST_F(OrgChartWrapperTest, AFailedOpeningCreatesNoChartOnTheCallersPage) {
  CXVNewOrgChartWrapper w(nullptr, 14381, m, &m->dgrs[d1], caller);
  // The name is accepted even though no window can open, so the failure first shows when the root
  // is set.
  ASSERT_TRUE(w.SetName("Company"));
  EXPECT_FALSE(w.SetRootId(static_cast<int>(assocs[0])));
  EXPECT_EQ(m->dgrs[d1].page->ntree, nullptr);
  EXPECT_EQ(w.GetChart(), nullptr);
  // Subordinates need an existing chart, so the call is refused whatever association it is given.
  EXPECT_FALSE(w.SetSubordinates({1}));
  EXPECT_EQ(g_newdiagtype, -1);
}

TEST_F(OrgChartWrapperTest, BoxContentsKeepOtherBitsAndBulletsAndNumbersReadOne) {
  WindowsOpen();
  CXVNewOrgChartWrapper maker(nullptr, 14381, m, &m->dgrs[d1], caller);
  maker.SetName("Company");
  ASSERT_TRUE(maker.SetRootId(static_cast<int>(assocs[0])));
  const int chart = maker.GetDiagramIndex();
  CXVOrgChartDiagWrapper w(nullptr, 14381, m, &m->dgrs[chart], m->dgrs[chart].ww);
  sNtree* t = m->dgrs[chart].page->ntree;
  struct Case {
    BYTE flags;
    int value;
    BYTE expected;
  };
  // Only the bits under 0x0E belong to the box contents, both in the byte and in the value. 0x89
  // with 6 gives 0x81 | 0x06 = 0x87; a value of 1 has no bit in the mask and clears the field;
  // 0x12 is cut to 0x02, so 0xF0 becomes 0xF2.
  for (const Case& c :
       {Case{0x89, 6, 0x87}, Case{0x08, 6, 0x06}, Case{0x0E, 1, 0x00}, Case{0xF0, 0x12, 0xF2}}) {
    SCOPED_TRACE(c.value);
    t->dispflags = c.flags;
    w.SetBoxContents(c.value);
    EXPECT_EQ(t->dispflags, c.expected);
    EXPECT_EQ(w.GetBoxContents(), c.expected & 0x0E);
  }
  t->bulletlast = 0;
  // On a chart these two setters change nothing and the getters answer 1, whatever the tree holds:
  // bulletlast is still 0 afterwards.
  w.SetBulletLastLevel(0);
  w.SetDrawNodeNumbers(0);
  EXPECT_EQ(w.GetBulletLastLevel(), 1);
  EXPECT_EQ(w.GetDrawNodeNumbers(), 1);
  EXPECT_EQ(t->bulletlast, 0);
  EXPECT_EQ(w.GetWrapperKind(), 1);
}

TEST_F(OrgChartWrapperTest, RenamingABoxRenamesItsRoleAndNewRolesAreAssociated) {
  WindowsOpen();
  CXVNewOrgChartWrapper maker(nullptr, 14381, m, &m->dgrs[d1], caller);
  maker.SetName("Company");
  ASSERT_TRUE(maker.SetRootId(static_cast<int>(assocs[1])));
  const int chart = maker.GetDiagramIndex();
  // The last argument is the index of the box in the tree, here the root, which shows the second
  // association and so the role "Clerk".
  CXVOrgChartBoxWrapper box(nullptr, 14381, m, &m->dgrs[chart], m->dgrs[chart].ww, 0);
  ASSERT_NE(box.GetChart(), nullptr);
  std::string name;
  box.GetName(name);
  EXPECT_EQ(name, "Clerk");
  // The new name goes into the role dictionary and not into the box, so it is read back from both
  // sides.
  ASSERT_TRUE(box.SetName("Accountant"));
  std::string role;
  m->role_dict->GetRoleList()->GetNameFromId(roles[1], role);
  EXPECT_EQ(role, "Accountant");
  box.GetName(name);
  EXPECT_EQ(name, "Accountant");
  // Receives the id of the new role, not of its association, which is looked up separately below.
  int made = -1;
  ASSERT_TRUE(box.AddRoleAssociation(static_cast<int>(group), "Auditor", made));
  m->role_dict->GetRoleList()->GetNameFromId(made, role);
  EXPECT_EQ(role, "Auditor");
  EXPECT_GE(m->role_dict->GetAssociationList()->FindAssociation(made, group, -1), 0);
  // Without a valid group there is nothing to associate the role with, so the call fails.
  EXPECT_FALSE(box.AddRoleAssociation(-1, "Nobody", made));
  CXVOrgChartBoxWrapper empty(nullptr, 14381, m, &m->dgrs[chart], m->dgrs[chart].ww, -1);
  EXPECT_FALSE(empty.SetName("X")) << "a box without association renames nothing";
}

TEST_F(OrgChartWrapperTest, SiblingColoursReachEveryBoxOfTheParentOnly) {
  WindowsOpen();
  CXVNewOrgChartWrapper maker(nullptr, 14381, m, &m->dgrs[d1], caller);
  maker.SetName("Company");
  ASSERT_TRUE(maker.SetRootId(static_cast<int>(assocs[0])));
  ASSERT_TRUE(maker.SetSubordinates({static_cast<int>(assocs[1]), static_cast<int>(assocs[2])}));
  const int chart = maker.GetDiagramIndex();
  // Box 1 is the first subordinate and box 2 its only sibling; box 0 is the root above both.
  CXVOrgChartBoxWrapper box(nullptr, 14381, m, &m->dgrs[chart], m->dgrs[chart].ww, 1);
  // Both colour properties have a SetColorIndex, and the type of the reference decides whether the
  // text or the fill colour is meant.
  XVBaseColorAProp& text = box;
  XVBaseColorBProp& fill = box;
  int index = 0;
  ASSERT_TRUE(text.SetColorIndex(3));
  ASSERT_TRUE(fill.SetColorIndex(4));
  EXPECT_TRUE(text.GetColorIndex(index));
  EXPECT_EQ(index, 3);
  // Carries the colours of box 1 over to its siblings. Box 2 is never coloured directly, so the 3
  // and 4 found on it below come from this call.
  box.SetColorsAsDefault();
  const sNtree* t = m->dgrs[chart].page->ntree;
  ASSERT_EQ(t->nboxes, 3);
  std::vector<BYTE> line, back;
  for (int b = 0; b < t->nboxes; ++b) {
    BYTE f = 0, l = 0, s = 0;
    // The fill colour comes back first and the line colour second. The line colour is the one that
    // text.SetColorIndex set.
    COrgChart(m->dgrs[chart].ww).GetNodeColors(b, &f, &l, &s);
    line.push_back(l);
    back.push_back(f);
  }
  EXPECT_EQ(line[1], 3);
  EXPECT_EQ(line[2], 3);
  EXPECT_EQ(back[2], 4);
  EXPECT_NE(line[0], 3) << "the root is no sibling";
  std::string check;
  box.GetDefaultCheckText(check);
  EXPECT_EQ(check, "Apply to all siblings of this box");
  box.GetAllOccurrencesCheckText(check);
  EXPECT_EQ(check, "Apply to all boxes in this diagram");
}

}  // namespace
