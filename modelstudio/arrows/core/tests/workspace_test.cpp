/*
 * Exercises the workspace switch, the derivation of the cut state and the border arithmetic
 * against small models built by the diagram fixture. The code under test works on globals, so the
 * tests plant values in them, call one function and read the globals back. Menu checks are
 * captured by a recording host in place of the default one, and the fixture puts host and
 * workspace pointers back after each test.
 */
#include "modelstudio/arrows/core/workspace.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {
namespace {

class WorkspaceTest : public DiagramTest {
 protected:
  // The menu checks the workspace switch asks for, logged.
  struct MenuChecks : pm::arrows::DefaultUpkeep {
    explicit MenuChecks(WorkspaceTest* test) : test(test) {}
    void setMenuCheck(pm::uiresources::CommandId id, BOOL on) override {
      // Appends to the fixture's list, so a test sees the order of the requests as well as their
      // values.
      test->checks.push_back({NumberOf(id), on});
    }
    WorkspaceTest* test;
  };

  // The member host is already constructed when this body runs, so its address can be handed over.
  // The cut state is a global and would otherwise carry over from the test before.
  WorkspaceTest() {
    pm::arrows::SetUpkeepHost(&menuChecks_);
    g_cutpaste = -1;
  }
  // The host is not owned by the upkeep code, so it is unhooked here, while menuChecks_ still
  // exists; members are destroyed only after this body.
  ~WorkspaceTest() override {
    pm::arrows::ResetArrowsState();
    g_cww = gp_cww = nullptr;
  }

  // Makes the window workspace of diagram dg of model mo current.
  void Activate(sModel* mo, int dg) {
    clear_cww();
    gp_cww = Open(mo, dg);
    activate_cww();
  }
  // A second model with a context diagram and one decomposition of kind meth.
  sModel* OtherModel(BYTE meth, int* decomposition) {
    // gp_cm is put back after the building, so that a later Activate of this model counts as a
    // change of model.
    sModel* keep = gp_cm;
    sModel* other = NewModel(meth);
    const int a = Activity(other, "Other");
    other->dgrs[0].actid = a;
    *decomposition = NewDecomposition(other, a, 0, 0, meth);
    gp_cm = keep;
    return other;
  }

  std::vector<std::pair<UINT, BOOL>> checks;
  MenuChecks menuChecks_{this};
};

TEST_F(WorkspaceTest, BorderExtentsLie30UnitsInsideThePageOrTheNodeTree) {
  BuildTree();
  const int tree = NewNodeTree(m, top);
  struct Case {
    const char* what;
    int dg, columns, rows, width, height, xborder, yborder;
  };
  for (const Case& c :
       {Case{"grid of 209 x 129 cells", 0, 209, 129, 0, 0, 1015, 615},
        Case{"node tree of 1000 x 600", tree, 50, 50, 1000, 600, 975, 575},
        Case{"node tree rounds its extent up", tree, 50, 50, 1001, 596, 980, 575}}) {
    SCOPED_TRACE(c.what);
    sPage* p = m->dgrs[c.dg].page;
    ASSERT_NE(p, nullptr);
    // The tree cases keep 50 by 50 cells, which would give 220 by the grid formula, so taking the
    // wrong branch shows up.
    p->xcells = c.columns;
    p->ycells = c.rows;
    p->aawdt = c.width;
    p->aahgt = c.height;
    set_border_extents(&m->dgrs[c.dg]);
    EXPECT_EQ(g_xborder, c.xborder);
    EXPECT_EQ(g_yborder, c.yborder);
  }
  sDiagr none{};
  g_xborder = 1;
  set_border_extents(&none);
  EXPECT_EQ(g_xborder, 1) << "a diagram without a page changes nothing";
}

TEST_F(WorkspaceTest, ActivateWithoutWorkspaceChangesNothingNotEvenMenuChecks) {
  BuildTree();
  _sCww* ww = Open(m, d1);
  g_cww = ww;
  gp_cww = nullptr;
  // Arbitrary marker values: if the early return came too late, at least one of them would change.
  g_cutpaste = 4;
  g_xborder = 123;
  m->dianumconv = 0;
  activate_cww();
  EXPECT_EQ(g_cww, ww);
  EXPECT_EQ(g_cutpaste, 4);
  EXPECT_EQ(g_xborder, 123);
  EXPECT_TRUE(checks.empty());
}

TEST_F(WorkspaceTest, ActivateChecksTheDisplayMenusFromTheModel) {
  BuildTree();
  m->showarrnames = 1;
  m->showactcosts = 0;
  m->showtunnel = 1;
  m->dgrs[d1].page->xcells = 209;
  m->dgrs[d1].page->ycells = 129;
  Activate(m, d1);
  EXPECT_EQ(g_cww, m->dgrs[d1].ww);
  EXPECT_EQ(gp_cm, m);
  EXPECT_EQ(g_xborder, 1015);
  EXPECT_EQ(checks,
            (std::vector<std::pair<UINT, BOOL>>{{25321, TRUE}, {25322, FALSE}, {25326, TRUE}}));
  EXPECT_EQ(get_free_system_resources(), 200);
  EXPECT_EQ(check_system_resources(), 200);
}

TEST_F(WorkspaceTest, ActivityIndexSurvivesWindowsOfOneModelNotAnotherModel) {
  BuildTree();
  int od = -1;
  sModel* other = OtherModel(kMethIdef0, &od);
  Activate(m, d1);
  // Set after the first Activate, which itself clears the state when the model changes.
  g_cutpaste = 2;  // a cut activity
  Activate(m, d2);
  EXPECT_EQ(g_cutpaste, 2) << "same model";
  Activate(other, od);
  EXPECT_EQ(g_cutpaste, -1) << "another model";
  EXPECT_EQ(gp_cm, other);
}

TEST_F(WorkspaceTest, CutDecompositionIsOfferedToDiagramsOfItsKindOrLower) {
  BuildTree();
  m->dgrs[d2].kind = -5;  // a cut IDEF0 decomposition
  const int dfd = NewDecomposition(m, kids[0], d1, 0, kMethDfd);
  m->dgrs[dfd].meth = kMethDfd;
  struct Case {
    const char* what;
    int dg;
    int expected;
  };
  // The cut diagram has kind 0. The DFD diagram needs kind 1 or higher, so nothing is offered; the
  // IDEF0 diagram accepts 0 and gets -2.
  for (const Case& c : {Case{"DFD diagram (kind 1 > 0)", dfd, -1}, Case{"IDEF0 diagram", d1, -2}}) {
    SCOPED_TRACE(c.what);
    g_cutpaste = -2;
    Activate(m, c.dg);
    EXPECT_EQ(g_cutpaste, c.expected);
  }
}

TEST_F(WorkspaceTest, OtherModelsCutGivesMinus3OnlyWhenNothingElseIsPending) {
  BuildTree();
  int od = -1;
  sModel* other = OtherModel(kMethIdef0, &od);
  other->dgrs[od].kind = -5;
  struct Case {
    const char* what;
    bool own_cut;
    int before, expected;
  };
  for (const Case& c :
       {Case{"nothing pending", false, -1, -3}, Case{"a stale -3 is derived again", false, -3, -3},
        Case{"the current model's own cut wins", true, -1, -2},
        Case{"a pending activity index stays", false, 1, 1}}) {
    SCOPED_TRACE(c.what);
    m->dgrs[d2].kind = c.own_cut ? -5 : kDiagDecomposition;
    Activate(m, d1);
    // Planted after Activate, which has already derived a state of its own that would hide the
    // starting value.
    g_cutpaste = c.before;
    update_cutpaste_state(g_cww);
    EXPECT_EQ(g_cutpaste, c.expected);
  }
  // Only the current workspace looks into other models.
  m->dgrs[d2].kind = kDiagDecomposition;
  g_cutpaste = -1;
  // The other model still holds its cut, so this would yield -3 if the workspace passed were
  // g_cww.
  update_cutpaste_state(Open(m, d2));
  EXPECT_EQ(g_cutpaste, -1);
  update_cutpaste_state(nullptr);
  EXPECT_EQ(g_cutpaste, -1);
}

TEST_F(WorkspaceTest, TenActivityBoxesSwitchDiagramNumberingOnNothingSwitchesItOff) {
  BuildTree();
  struct Case {
    int boxes_on_d2;
    int before, after;
  };
  // The limit is more than 9 boxes, so 9 leaves the flag at 0 and 10 sets it. The last case starts
  // at 1 with one box and stays 1, because the update has no path that clears it.
  for (const Case& c : {Case{9, 0, 0}, Case{10, 0, 1}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.boxes_on_d2);
    m->dgrs[d2].page->ndabs = c.boxes_on_d2;
    m->dianumconv = c.before;
    // The workspace is that of d1 while the boxes are on d2: the scan covers the whole model, not
    // just the diagram passed.
    update_cutpaste_state(Open(m, d1));
    EXPECT_EQ(m->dianumconv, c.after);
  }
}

}  // namespace
}  // namespace pm::test
