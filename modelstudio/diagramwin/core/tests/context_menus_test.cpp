// The right press and the double click: which menu shows for what, with
// which items grayed and renamed, and what activation hands on.
#include <gtest/gtest.h>

#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"

namespace pm::test {
namespace {

class ContextMenuTest : public MouseTest {
 protected:
  // A second diagram, the decomposition of the activity, of the kind.
  void Decompose(int activity, BYTE meth) {
    const int d = new_base_diag(m_, kDiagDecomposition, 0, meth);
    ASSERT_GE(d, 0);
    m_->dgrs[d].actid = activity;
    ww_.dgrs = m_->dgrs;
    ww_.page = m_->dgrs[0].page;
    g_cww = &ww_;  // a new diagram becomes the current one
  }
  void DoubleClick(int x, int y) { pm::diagramwin::OnLButtonDblClk(win_, 0, POINT{x, y}); }
};

TEST_F(ContextMenuTest, ARightPressWhileDigitisingAbandonsTheArrowAndShowsNoMenu) {
  Page(kMethIdef0);
  SetTool(25902);
  g_digcnt = 2, g_substate = 9, g_sourceidx = 0, g_sourcestate = 5, g_lklabel = 3;
  RightPress(500, 300);
  EXPECT_TRUE(menus_.shown.empty());
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(g_sourceidx, -1);
  EXPECT_EQ(g_lklabel, -1);
  // The next one shows the menu of what lies under the pointer.
  RightPress(500, 300);
  ASSERT_EQ(menus_.shown.size(), 1u);
  EXPECT_EQ(menus_.shown[0].menu, 25126u);
  EXPECT_EQ(menus_.shown[0].at.x, 1500) << "at the press point on the screen";
  EXPECT_EQ(win_.context.x, 500);
  EXPECT_EQ(g_fromrbut, 1);
}

TEST_F(ContextMenuTest, EmptySpaceAndLanesShowTheirDiagramsMenus) {
  struct Case {
    const char* name;
    BYTE meth;
    bool separator;
    POINT at;
    UINT menu;
  };
  const Case cases[] = {
      {"IDEF0 space", kMethIdef0, false, {500, 300}, 25126},
      {"swim lane space", kMethSwimLane, false, {500, 500}, 25128},
      {"a lane separator", kMethSwimLane, true, {500, 300}, 25125},
      {"the lane above a separator", kMethSwimLane, true, {500, 200}, 25125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    if (c.separator) {
      AddH(-1, 300, 0, 1015, 0, 0, -1, -1, 0x60);
      Sort();
    }
    menus_.shown.clear();
    RightPress(c.at.x, c.at.y);
    EXPECT_EQ(menus_.LastShown(), c.menu);
  }
}

TEST_F(ContextMenuTest, BoxMenusByActivityWithTheirItemsSet) {
  Page(kMethDfd);
  const int own = Box(100, 100, 200, 180);
  const int store = Box(300, 100, 400, 180);
  page()->ndabs = 1;  // the data store lies after the activity boxes
  sActiv& s = m_->acts[page()->dabs[store].actid];
  s.kind = 2;
  s.boxtype = 4;
  RightPress(350, 140);
  EXPECT_EQ(menus_.LastShown(), 25118u);
  for (UINT item : {25385u, 25386u, 25520u, 25521u}) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(menus_.Enabled(25118, item));
  }
  EXPECT_EQ(g_editidx, store);
  EXPECT_EQ(g_edittype, 0);
  // A referent that is no data store.
  s.boxtype = 6;
  RightPress(350, 140);
  EXPECT_EQ(menus_.LastShown(), 25117u);
  // A junction.
  s.kind = 5;
  RightPress(350, 140);
  EXPECT_EQ(menus_.LastShown(), 25119u);

  // The activity box: Undo Move only in the window whose page was copied.
  m_->mflags |= kModelMergeMaster;
  _sCww other = ww_;
  save_page_snapshot(&other);
  RightPress(150, 140);
  EXPECT_EQ(menus_.LastShown(), 25116u);
  EXPECT_TRUE(menus_.shown.back().merge);
  EXPECT_EQ(menus_.shown.back().kind, kMethDfd);
  EXPECT_FALSE(menus_.Enabled(25116, 57643));
  save_page_snapshot(&ww_);
  RightPress(150, 140);
  EXPECT_TRUE(menus_.Enabled(25116, 57643));
  free_page_snapshot();
  // A context window: no merge or split.
  EXPECT_FALSE(menus_.Enabled(25116, 25520));
  EXPECT_FALSE(menus_.Enabled(25116, 25521));
  // On a decomposition: Merge while the activity has no decomposition.
  m_->dgrs[0].kind = kDiagDecomposition;
  m_->dgrs[0].actid = -1;  // the page is the decomposition of no box here
  RightPress(150, 140);
  EXPECT_TRUE(menus_.Enabled(25116, 25520));
  EXPECT_TRUE(menus_.Enabled(25116, 25521));
  Decompose(page()->dabs[own].actid, kMethDfd);
  RightPress(150, 140);
  EXPECT_FALSE(menus_.Enabled(25116, 25521));
  // Data usage is grayed on FEO diagrams.
  EXPECT_TRUE(menus_.Enabled(25116, 25386));
  m_->dgrs[0].sub = 1;
  RightPress(150, 140);
  EXPECT_FALSE(menus_.Enabled(25116, 25386));
}

TEST_F(ContextMenuTest, OrgChartRootHasItsDeleteAndSiblingItemsGrayed) {
  Page(kMethOrgChart);
  sNtree* t = Chart(2);
  t->boxes[0] = sNbox{nullptr, -1, -1, {100, 100, 200, 150}, 1, {}};
  t->boxes[1] = sNbox{nullptr, -1, 0, {100, 200, 200, 250}, 0, {}};
  for (int box : {0, 1}) {
    SCOPED_TRACE(box);
    RightPress(150, box == 0 ? 125 : 225);
    EXPECT_EQ(menus_.LastShown(), 25130u);
    EXPECT_EQ(g_editidx, box);
    for (UINT item : {25302u, 25299u, 25300u}) EXPECT_EQ(menus_.Enabled(25130, item), box != 0);
    EXPECT_EQ(menus_.Enabled(25130, 25297), box != 0) << "subordinates only for a leaf";
  }
  menus_.shown.clear();
  RightPress(500, 500);
  EXPECT_EQ(menus_.LastShown(), 25129u);
}

TEST_F(ContextMenuTest, SegmentMenusNameTheTrimItemAndTheExternalReference) {
  struct Case {
    const char* name;
    BYTE flags;
    int offPage;  // the link's off-page kind
    POINT at;
    std::string trim;
    bool removeExternal;
    bool externalRef;
  };
  // A horizontal segment from x 20 (its start attached) to 400 on y 300.
  const Case cases[] = {
      {"no border end", 0x00, 0, {300, 300}, "Extra Arrowhead", false, false},
      {"a border start", 0x20, 0, {300, 300}, "Trim", false, false},
      {"an external reference at the border start",
       0x20 | (3 << 1),
       2,
       {25, 300},
       "Trim",
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    const int link = AddH(-1, 300, 20, 400, 1, 0, -1, -1, c.flags);
    Sort();
    page()->links[link].lkflags = static_cast<BYTE>(c.offPage);
    page()->nets[page()->links[link].net].icom = 0;
    g_more = -1;
    RightPress(c.at.x, c.at.y);
    EXPECT_EQ(menus_.LastShown(), 25120u);
    EXPECT_EQ(menus_.Text(25120, 25546), c.trim);
    EXPECT_EQ(menus_.Has(25120, 25551), c.removeExternal);
    EXPECT_EQ(menus_.Has(25120, 25547), !c.removeExternal);
    EXPECT_EQ(g_more, c.removeExternal ? 21 : 0);
    EXPECT_EQ(menus_.Enabled(25120, 25549), c.externalRef);
    EXPECT_TRUE(menus_.Enabled(25120, 25400)) << "the net has an arrow";
  }
  // A label afterwards puts Arrow Tunnel back, grayed.
  Page(kMethIdef0);
  const int link = AddH(-1, 300, 20, 400);
  Sort();
  sNet& n = page()->nets[page()->links[link].net];
  n.labflags = 1;
  n.icom = -1;
  n.lab_rect[0] = 200, n.lab_rect[1] = 200, n.lab_rect[2] = 260, n.lab_rect[3] = 220;
  RightPress(230, 210);
  EXPECT_EQ(menus_.LastShown(), 25120u);
  EXPECT_TRUE(menus_.Has(25120, 25547));
  EXPECT_FALSE(menus_.Enabled(25120, 25547));
  EXPECT_FALSE(menus_.Enabled(25120, 25400)) << "no arrow of the dictionary";
  EXPECT_EQ(menus_.Text(25120, 25546), "Trim");
}

TEST_F(ContextMenuTest, SplitModelOnACallArrowNeedsADecompositionToSplit) {
  struct Case {
    const char* name;
    int decomposition;  // its kind, -1 none
    bool merge, split;
  };
  const Case cases[] = {
      {"no decomposition", -1, true, false},
      {"an IDEF0 decomposition", kMethIdef0, false, true},
      {"an IDEF3 decomposition", kMethIdef3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    m_->dgrs[0].kind = kDiagDecomposition;
    m_->dgrs[0].actid = -1;
    const int box = Box(100, 100, 200, 180);
    const int act = page()->dabs[box].actid;
    // A call arrow as Split Model draws it: open at the box's bottom and at
    // the border below.
    const int link = AddV(-1, 150, 180, 400, 5000, 5000, act, -1, kLabdSnkBorder | kLabdLabel);
    Sort();
    page()->nets[page()->links[link].net].icom = 0;
    if (c.decomposition >= 0) Decompose(act, static_cast<BYTE>(c.decomposition));
    RightPress(150, 300);
    EXPECT_EQ(menus_.LastShown(), 25122u);
    EXPECT_EQ(menus_.Enabled(25122, 25521), c.merge);
    EXPECT_EQ(menus_.Enabled(25122, 25520), c.split);
  }
}

// An arrow from a box to the border that Split Model takes as no call arrow
// (attached to the box's side, or leaving its top) gets the arrow's own menu,
// without Split Model and Merge Model.
TEST_F(ContextMenuTest, OnlyACallArrowFromTheBoxBottomGetsTheCallArrowMenu) {
  struct Case {
    const char* name;
    int y1, y2, srcConn;
    BYTE labd;
  };
  const Case cases[] = {
      {"attached to the bottom side", 180, 400, 6, kLabdSnkBorder | kLabdLabel},
      {"leaving the top", 20, 100, 5000, kLabdSnkBorder | kLabdLabel},
      {"without its border end", 180, 400, 5000, kLabdLabel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    m_->dgrs[0].kind = kDiagDecomposition;
    m_->dgrs[0].actid = -1;
    const int box = Box(100, 100, 200, 180);
    const int act = page()->dabs[box].actid;
    const int link = AddV(-1, 150, c.y1, c.y2, c.srcConn, 5000, act, -1, c.labd);
    Sort();
    page()->nets[page()->links[link].net].icom = 0;
    RightPress(150, (c.y1 + c.y2) / 2);
    EXPECT_EQ(menus_.LastShown(), 25120u);
  }
}

TEST_F(ContextMenuTest, DoubleClickActivatesWithTheMarkerCodeAndNotWhileDrawingAnArrow) {
  Page(kMethIdef0);
  const int box = Box(100, 100, 200, 180);
  sActiv& a = m_->acts[page()->dabs[box].actid];
  a.udis = static_cast<sIudf*>(farzmalloc(sizeof(sIudf)));
  a.nudis = 1;
  // Boxes are object kind 1, and the fallback commands are recorded.
  struct Fallbacks : pm::diagramwin::DefaultMouseHost {
    std::vector<int> kinds;
    int hitObjectKind(pm::diagramwin::MouseWindow&, int kind, int) override {
      return kind == 0 ? 1 : 0;
    }
    void runObjectCommand(pm::diagramwin::MouseWindow&, int, int, int kind, int) override {
      kinds.push_back(kind);
    }
  } host;
  pm::diagramwin::SetMouseHost(&host);
  const std::vector<int>& fallback = host.kinds;
  DoubleClick(150, 140);
  ASSERT_EQ(win_.dispatched.size(), 1u);
  EXPECT_EQ(win_.dispatched[0].code, 0);
  EXPECT_EQ(win_.dispatched[0].objectKind, 1);
  EXPECT_EQ(win_.dispatched[0].index, box);
  EXPECT_EQ(fallback, std::vector<int>{0}) << "no handler took it";
  DoubleClick(190, 115);
  ASSERT_EQ(win_.dispatched.size(), 2u);
  EXPECT_EQ(win_.dispatched[1].code, 514) << "the UDP marker";
  // After the first click of a new arrow.
  SetTool(25902);
  g_substate = 9, g_digcnt = 2;
  DoubleClick(150, 140);
  EXPECT_EQ(win_.dispatched.size(), 2u);
  EXPECT_EQ(g_digcnt, 2);
  // A handler that takes it: no fallback.
  win_.dispatchAnswer = 1;
  g_substate = 0;
  DoubleClick(150, 140);
  EXPECT_EQ(fallback.size(), 2u);
  pm::diagramwin::SetMouseHost(nullptr);
}

// Without a call of its own the window tells the methodology objects the
// kind of what was hit: boxes by their record's box kind and reference kind.
TEST_F(ContextMenuTest, DoubleClickPassesTheMethodologyObjectKindOfTheHit) {
  struct Case {
    BYTE boxKind, referenceKind;
    int objectKind;
  };
  const Case cases[] = {{1, 0, 1}, {3, 0, 1},  {4, 2, 8},   {4, 4, 10}, {5, 3, 6}, {6, 2, 2},
                        {6, 4, 4}, {7, 0, 11}, {11, 5, 11}, {4, 0, 0},  {12, 0, 0}};
  Page(kMethIdef0);
  const int box = Box(100, 100, 200, 180);
  sActiv& a = m_->acts[page()->dabs[box].actid];
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.boxKind) << "/" << int(c.referenceKind));
    a.boxtype = c.boxKind;
    a.kind = c.referenceKind;
    win_.dispatched.clear();
    DoubleClick(150, 140);
    ASSERT_EQ(win_.dispatched.size(), 1u);
    EXPECT_EQ(win_.dispatched[0].objectKind, c.objectKind);
  }
  AddH(-1, 300, 100, 400);
  Sort();
  win_.dispatched.clear();
  DoubleClick(250, 300);
  DoubleClick(600, 600);
  ASSERT_EQ(win_.dispatched.size(), 2u);
  EXPECT_EQ(win_.dispatched[0].objectKind, 12) << "a horizontal segment";
  EXPECT_EQ(win_.dispatched[1].objectKind, 0) << "the diagram itself";
}

TEST_F(ContextMenuTest, ALaneLabelActivatesTheLaneOfItsNetsFirstHorizontalSegment) {
  Page(kMethSwimLane);
  page()->lanes_by_udf = 2;
  // The lane label's net: a link with vertical segments only, then one
  // whose horizontal segments are the 2nd and 3rd of the table.
  AddH(-1, 100, 0, 1015, 0, 0, -1, -1, 0x60);
  const int first = AddV(-1, 500, 400, 500);
  const int net = page()->links[first].net;
  int second = -1;
  {
    const int l = mk_hseg(300, 0, 1015, 0, 0, -1, net);
    second = l;
    page()->hsegs[g_newidx].labd = 0x60;
    mk_hseg(200, 0, 1015, 0, 0, second, net);
    page()->hsegs[g_newidx].labd = 0x60;
  }
  Sort();
  sNet& n = page()->nets[net];
  n.labflags = 0x08 | 0x10 | 1;
  n.lab_rect[0] = 20, n.lab_rect[1] = 120, n.lab_rect[2] = 80, n.lab_rect[3] = 140;
  // The lowest-index horizontal segment of the second link after sorting.
  int lane = -1;
  for (int i = 0; i < page()->nhsegs && lane < 0; ++i)
    if (page()->hsegs[i].lnk == second) lane = i;
  pm::diagramwin::ActivateObjectAt(win_, 50, 130, 0);
  ASSERT_EQ(win_.dispatched.size(), 1u);
  EXPECT_EQ(g_edittype, 7);
  EXPECT_EQ(win_.dispatched[0].index, lane);
  EXPECT_EQ(win_.dispatched[0].diagramKind, kMethSwimLane);
}

}  // namespace
}  // namespace pm::test
