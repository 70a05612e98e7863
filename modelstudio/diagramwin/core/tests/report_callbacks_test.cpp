// The designer report callbacks: choosing entries, rectangles in picture
// units, and the iterators' orders and filters.
#include "modelstudio/diagramwin/core/report_callbacks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

std::vector<int> g_offered;  // the list the selection dialog hands over; empty: Cancel
// The fixture resets g_offered for each test but not this, so a test that changes the output type
// has to put 3 back before it ends.
int g_output = 3;

// The selection dialog hands over g_offered (Cancel when empty); names are
// the default's.
struct OfferedDiagrams : pm::diagramwin::DefaultReportDiagrams {
  // The list goes out in a block allocated here and not freed here, so it passes to the caller. On
  // Cancel *list is left as it was, and only the return value tells.
  bool runSelectionDialog(int, int** list) override {
    if (g_offered.empty()) return false;
    *list = static_cast<int*>(farzmalloc(static_cast<DWORD>(g_offered.size() * sizeof(int))));
    std::copy(g_offered.begin(), g_offered.end(), *list);
    return true;
  }
};
struct ScriptedOutput : pm::diagramwin::ReportOutputHost {
  int outputType() override { return g_output; }
};

// Points the program's globals at the hand-built diagram d_, so the callbacks, which are plain
// functions taking no diagram, answer from it. Each test gets a new d_ and adds boxes, nets and
// activities before it walks an iterator.
class ReportTest : public DrawingTest {
 protected:
  OfferedDiagrams offered_;
  ScriptedOutput output_;
  ReportTest() {
    _rcInst = GetRC_Handle();
    // The reset comes before the hosts are installed, so it cannot undo them.
    pm::diagramwin::ResetReportCallbacks();
    pm::diagramwin::SetReportDiagramHost(&offered_);
    pm::diagramwin::SetReportOutputHost(&output_);
    // One entry, so GetDgrSelList returns 1; the closing 50 is its scale, which g_prscl shows once
    // the entry is current.
    g_offered = {1, 1, 0, 50};
    d_.dgrs[0].kind = kDiagDecomposition;
    gp_cww = nullptr;
    g_cww = &d_.ww;
    gp_cm = &d_.model;
  }
  // The callbacks were given the addresses of offered_ and output_. This body runs before those
  // members are destroyed, so the reset comes while they still exist.
  ~ReportTest() override { pm::diagramwin::ResetReportCallbacks(); }
  // Returns the new activity's index for use as a box's actid. The name pointer is stored, not
  // copied, so it has to outlive the diagram, as a literal does. push_back can move the vector's
  // storage, so Bind runs again after each addition.
  int Act(const char* name, BYTE type = 1) {
    sActiv a{};
    a.inuse = 1;
    a.boxtype = type;
    a.xref = -1;
    a.name = const_cast<char*>(name);
    d_.acts.push_back(a);
    d_.Bind();
    return static_cast<int>(d_.acts.size()) - 1;
  }
  // Sets ndabs to the full box count, so every box added so far counts as an activity box. A test
  // that mixes in other boxes sets ndabs itself afterwards.
  void ActivityBox(int act, int l, int t, int r, int b) {
    d_.Box(l, t, r, b).actid = act;
    d_.page.ndabs = static_cast<int>(d_.dabs.size());
  }
  // Start is a negative code that picks the order or filter and is passed only once; after that
  // each returned position goes back in to get the next one, until a negative result ends the
  // walk.
  std::vector<std::string> Walk(int (*iter)(int, std::string*, int*), int start,
                                std::vector<std::array<int, 4>>* rects = nullptr) {
    std::vector<std::string> names;
    std::string name;
    int rect[4];
    for (int p = iter(start, &name, rect); p >= 0; p = iter(p, &name, rect)) {
      names.push_back(name);
      if (rects) rects->push_back({rect[0], rect[1], rect[2], rect[3]});
      // Stops an iterator that never ends: after 101 names the walk gives up, and the comparison
      // in the test fails instead of hanging.
      if (names.size() > 100) break;
    }
    return names;
  }
  HandDiagram d_;
};

TEST_F(ReportTest, AnEntryAtScale50HalvesTheRectanglesOfItsBoxes) {
  ActivityBox(Act("Assemble"), 100, 100, 300, 200);
  ASSERT_EQ(GetDgrSelList(2), 1);
  // Entries are chosen counting from 1 but reported counting from 0, so choosing 1 makes entry 0
  // current.
  EXPECT_EQ(SetDiagramToCurrent(1), 0);
  EXPECT_EQ(pm::diagramwin::CurrentReportEntry(), 0);
  EXPECT_EQ(g_prscl, 50);
  std::vector<std::array<int, 4>> rects;
  EXPECT_EQ(Walk(GetCurrentDiagActivityIter, -4, &rects), std::vector<std::string>{"Assemble"});
  ASSERT_EQ(rects.size(), 1u);
  // Each edge gets 5 units before scaling, and the division truncates: (100 + 5) * 50 / 100 is 52,
  // (300 + 5) * 50 / 100 is 152 and (200 + 5) * 50 / 100 is 102.
  EXPECT_EQ(rects[0], (std::array<int, 4>{52, 52, 152, 102}));
  // A header of style 1 moves it down by 88 units before scaling.
  d_.page.idefkit = 1;
  rects.clear();
  Walk(GetCurrentDiagActivityIter, -4, &rects);
  EXPECT_EQ(rects[0][1], (100 + 88 + 5) * 50 / 100);
  // The list has a single entry, so 2 is out of range. The failed choice also drops the entry that
  // was current, and the bitmap is then asked for with none chosen.
  EXPECT_EQ(SetDiagramToCurrent(2), -1);
  EXPECT_EQ(pm::diagramwin::CurrentReportEntry(), -1);
  EXPECT_EQ(GetBitmapForDiagram(0, "/nowhere", 1), 0);
}

TEST_F(ReportTest, ActivitiesByNameTakeUnnamedOnesAsUntitledObjectAndTheirPosition) {
  ActivityBox(Act("Zeta"), 0, 0, 10, 10);
  ActivityBox(Act(""), 0, 0, 10, 10);
  ActivityBox(Act("alpha"), 0, 0, 10, 10);
  ActivityBox(Act(nullptr), 0, 0, 10, 10);
  d_.dabs[1].actid = 1;
  std::vector<int> positions;
  std::string name;
  int rect[4];
  // Walks by hand because Walk keeps names, while this test needs positions. The order ignores
  // case: by character code "Zeta" would come before "alpha". The iterator returns the box's index
  // in the table, not its rank, hence 2, 1, 3, 0.
  for (int p = GetCurrentDiagActivityIter(-2, &name, rect); p >= 0;
       p = GetCurrentDiagActivityIter(p, &name, rect))
    positions.push_back(p);
  // "alpha", "Untitled Object 1", "Untitled Object 3", "Zeta".
  EXPECT_EQ(positions, (std::vector<int>{2, 1, 3, 0}));
  // Start codes belong to each iterator: -1 starts the role, data store and junction walks, yet
  // here it ends at once, as the unknown -7 does.
  EXPECT_EQ(GetCurrentDiagActivityIter(-1, &name, rect), -1);
  EXPECT_EQ(GetCurrentDiagActivityIter(-7, &name, rect), -1);
}

TEST_F(ReportTest, HtmlListsEveryLabelOfABranchingArrowOtherOutputsEachArrowOnce) {
  sIcom icoms[2]{};
  icoms[0].name = const_cast<char*>("Parts");
  icoms[1].name = const_cast<char*>("Orders");
  d_.icoms.assign(icoms, icoms + 2);
  // Two nets carry "Parts" and one carries "Orders", so a list by net has three names and a list
  // by arrow has two. "Parts" comes first in the table, so the expected lists also show the
  // sorting by name.
  for (int icom : {0, 1, 0}) {
    sNet n{};
    n.inuse = 1;
    n.icom = icom;
    d_.nets.push_back(n);
  }
  sNet none{};
  none.inuse = 1;
  none.icom = -1;  // no model arrow
  d_.nets.push_back(none);
  d_.Bind();
  struct Case {
    int output;
    std::vector<std::string> names;
  } cases[] = {
      {1, {"Orders", "Parts", "Parts"}}, {2, {"Orders", "Parts"}}, {3, {"Orders", "Parts"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    g_output = c.output;
    EXPECT_EQ(Walk(GetCurrentDiagArrowIter, -2), c.names);
    EXPECT_EQ(pm::diagramwin::LastReportOutputType(), c.output);
  }
  g_output = 3;
}

TEST_F(ReportTest, NodeTreesGiveNoArrowsAndOrgChartsNoActivitiesButTheirRoles) {
  sNbox boxes[3]{};
  boxes[0].rrgref = 4;
  boxes[1].rrgref = -1;
  boxes[2].rrgref = 7;
  sNtree tree{};
  tree.boxes = boxes;
  tree.nboxes = tree.boxslots = 3;
  d_.page.ntree = &tree;
  // A net with a valid arrow, so that the empty arrow list below comes from the diagram's kind and
  // not from a lack of arrows.
  sNet n{};
  n.inuse = 1;
  n.icom = 0;
  d_.nets.push_back(n);
  d_.icoms.resize(1);
  d_.Bind();
  d_.dgrs[0].kind = kDiagNodeTree;
  d_.dgrs[0].meth = kMethIdef0;
  EXPECT_TRUE(Walk(GetCurrentDiagArrowIter, -2).empty());
  EXPECT_TRUE(Walk(GetCurrentDiagRoleIter, -1).empty());
  d_.dgrs[0].meth = kMethOrgChart;
  EXPECT_TRUE(Walk(GetCurrentDiagActivityIter, -4).empty());
  // Roles are named by their reference number in decimal, and the box with reference -1 is left
  // out.
  EXPECT_EQ(Walk(GetCurrentDiagRoleIter, -1), (std::vector<std::string>{"4", "7"}));
}

TEST_F(ReportTest, BoxIteratorsKeepToTheirMethodologyAndKind) {
  ActivityBox(Act("Task"), 0, 0, 10, 10);
  // Box type 4 is what the data store iterator picks and 9 what the junction iterator picks, each
  // only under its own methodology.
  const int store = Act("Ledger", 4);
  const int junction = Act("J1", 9);
  d_.Box(20, 20, 40, 40).actid = store;
  d_.Box(50, 50, 60, 60).actid = junction;
  d_.page.ndabs = 1;  // the activity boxes come first in the table
  d_.dgrs[0].meth = kMethDfd;
  EXPECT_EQ(Walk(GetCurrentDiagDataStoreIter, -1), std::vector<std::string>{"Ledger"});
  EXPECT_TRUE(Walk(GetCurrentDiagJunctionIter, -1).empty());
  d_.dgrs[0].meth = kMethIdef3;
  EXPECT_TRUE(Walk(GetCurrentDiagDataStoreIter, -1).empty());
  EXPECT_EQ(Walk(GetCurrentDiagJunctionIter, -1), std::vector<std::string>{"J1"});
}

TEST_F(ReportTest, CancelFreesTheStateAtOnceAndPutsTheWorkspacesBack) {
  _sCww other{};
  other.model = &d_.model;
  // The two workspace pointers start out different, so a restore that mixed them up would show.
  gp_cww = &other;
  g_cww = &d_.ww;
  g_printing = 1;
  g_offered.clear();
  // Neither 5 here nor 1 in g_printing is the value expected afterwards, so the checks prove that
  // Cancel resets both.
  g_prjobmode = 5;
  EXPECT_EQ(GetDgrSelList(1), 0);
  EXPECT_EQ(pm::diagramwin::ReportSelectionList(), nullptr);
  EXPECT_EQ(g_printing, 0);
  EXPECT_EQ(gp_cww, &other);
  EXPECT_EQ(g_cww, &d_.ww);
  EXPECT_EQ(g_prjobmode, 1);
  EXPECT_EQ(pm::diagramwin::CurrentReportEntry(), -1);
}

// A picture of the current diagram releases a list that was never asked
// for: the current windows stay as they are, then and after a real list.
TEST_F(ReportTest, ReleasingWithoutAListKeepsTheCurrentWindows) {
  _sCww other{};
  other.model = &d_.model;
  gp_cww = &other;
  g_cww = &d_.ww;
  // Nothing has been saved yet; a release that restored regardless would overwrite both pointers.
  FreeDgrSelList(0);
  FreeDgrSelList(1);
  EXPECT_EQ(gp_cww, &other);
  EXPECT_EQ(g_cww, &d_.ww);
  ASSERT_EQ(GetDgrSelList(1), 1);
  // Cleared so that the next check can only pass if the release itself puts the saved pointer
  // back.
  g_cww = nullptr;
  FreeDgrSelList(0);  // after each kind: the saved windows come back
  EXPECT_EQ(g_cww, &d_.ww);
  FreeDgrSelList(1);
  EXPECT_EQ(g_cww, &d_.ww);
  g_cww = &d_.ww;
  FreeDgrSelList(1);  // released: nothing saved any more
  EXPECT_EQ(g_cww, &d_.ww);
  EXPECT_EQ(gp_cww, &other);
}

}  // namespace
}  // namespace pm::test
