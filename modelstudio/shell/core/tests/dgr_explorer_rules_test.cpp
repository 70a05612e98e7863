// The rules of the diagram tree without a tree: item keys, labels, the
// diagram-number order and where a new diagram goes.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"

namespace {

using namespace pm::shell;

class DgrRulesTest : public pm::test::ExplorerModelTest {};

TEST_F(DgrRulesTest, KeysAreIndexForOrdinaryDiagramsAndMinusTenMinusIndexOtherwise) {
  sModel* m = NewModel("Keys");
  const int top = m->dgrs[0].actid;
  struct Case {
    const char* name;
    int kind, copy;
    BYTE meth;
    bool ordinary;
  };
  // A diagram is ordinary here when it is a decomposition, kind 1, and no copy. The method alone
  // does not decide: IDEF0 and IDEF3 stand on both sides.
  const Case cases[] = {
      {"IDEF0 child", 1, 0, kMethIdef0, true}, {"DFD child", 1, 0, kMethDfd, true},
      {"IDEF3 child", 1, 0, kMethIdef3, true}, {"FEO", 1, 1, kMethIdef0, false},
      {"scenario", 1, 1, kMethIdef3, false},   {"swim lane", 1, 1, kMethSwimLane, false},
      {"node tree", 2, 0, kMethIdef0, false},  {"org chart", 2, 0, kMethOrgChart, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int d = Diagram(m, c.kind, top, 0, {}, c.copy, c.meth);
    const LONG key = DiagramItemKey(m, d);
    // Diagram 3, for instance, has key 3 as an ordinary diagram and -13 otherwise. Both must lead
    // back to index 3.
    EXPECT_EQ(key, c.ordinary ? d : -10 - d);
    EXPECT_EQ(DiagramIndexOfKey(key), d);
    EXPECT_EQ(RemovalItemKey(m, d), key);
  }
  EXPECT_EQ(DiagramIndexOfKey(-10), 0);
  EXPECT_EQ(DiagramIndexOfKey(-17), 7);
  // The keys -2 to -6 belong to the group items. Diagram keys start at -10 and go down, so the two
  // ranges cannot meet, and a group yields no diagram index.
  for (LONG group = -2; group >= -6; --group) EXPECT_EQ(DiagramIndexOfKey(group), -1);
  EXPECT_EQ(DiagramItemKey(m, 500), kNoDiagramKey);
  // In a swim lane model even an ordinary diagram is looked for as -10 - index.
  m->meth = kMethSwimLane;
  // The two functions differ here: the removal key follows the model's method, while the item key
  // of the same diagram stays 0.
  EXPECT_EQ(RemovalItemKey(m, 0), -10);
  EXPECT_EQ(DiagramItemKey(m, 0), 0);
}

TEST_F(DgrRulesTest, LabelsShowOwnNamesOnlyWhereTheKindShowsThem) {
  sModel* m = NewModel("Labels");
  // The line break in the name shows what the flag does: false joins the lines with a blank, true
  // with a bar.
  const int a = Act(m, "Two\r\nlines");
  const int child = Decompose(m, a, 0, {});
  // A plain decomposition takes its label from its activity, so this title must not appear. The
  // copy below does show its title.
  SetTitle(m, child, "ignored");
  const int feo = Diagram(m, kDiagDecomposition, a, 0, {}, 1);
  SetTitle(m, feo, "Own");
  const int feoUntitled = Diagram(m, kDiagDecomposition, a, 0, {}, 1);
  const int bare = Diagram(m, kDiagDecomposition, -1, 0, {});
  const int i3ctx = Diagram(m, kDiagContext, -1, -1, {}, 0, kMethIdef3);
  SetTitle(m, i3ctx, "Process");
  EXPECT_EQ(DiagramLabel(m, child, false), "Two lines");
  EXPECT_EQ(DiagramLabel(m, child, true), "Two|lines");
  EXPECT_EQ(DiagramLabel(m, feo, false), "Own");
  EXPECT_EQ(DiagramLabel(m, feoUntitled, false), "Two lines") << "no title: the activity";
  // With neither an activity nor a title of its own, the label falls back to the diagram's index.
  EXPECT_EQ(DiagramLabel(m, bare, false), "Untitled " + std::to_string(bare));
  EXPECT_EQ(DiagramLabel(m, i3ctx, false), "Process");
  EXPECT_EQ(DiagramLabel(m, 0, false), "Labels top");
  farzfree(m->name);
  // Cleared after the free, so the label code and the later freeing of the model do not meet a
  // dangling pointer.
  m->name = nullptr;
  EXPECT_EQ(ModelItemText(m), "Unnamed");
}

TEST_F(DgrRulesTest, DiagramNumbersOrderAlphanumericallyWithFeoAndIdef3Rules) {
  sModel* m = NewModel("Order");
  const int top = m->dgrs[0].actid;
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Runs of digits compare by value, so A2 comes before A10, and a dot separates parts: 1.2.3
  // precedes 1.23 because 2 is less than 23. A number with a further part, A1.2, comes before the
  // FEO number A1F.
  const Case cases[] = {{"A1", "A2", -1},      {"A2", "A10", -1},    {"A10", "A2", 1},
                        {"A3", "A3", 0},       {"A1.2", "A1F", -1},  {"A1F", "A1.2", 1},
                        {"1.2.3", "1.23", -1}, {"1.23", "1.2.3", 1}, {"A1", "A11", -1}};
  const int x = Decompose(m, top, 0, {});
  const int y = Decompose(m, top, 0, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    SetNumber(m, x, c.a);
    SetNumber(m, y, c.b);
    EXPECT_EQ(CompareDiagramNumbers(m, x, y), c.order);
    // Swapping the arguments must flip the sign exactly, so the comparison returns -1, 0 or 1 and
    // not just some negative or positive value.
    EXPECT_EQ(CompareDiagramNumbers(m, y, x), -c.order) << "the order is symmetric";
  }
  // An IDEF3 diagram's number carries its parents' numbers.
  const int p = Decompose(m, top, 0, {}, kMethIdef3);
  SetNumber(m, p, "1");
  const int c = Decompose(m, top, p, {}, kMethIdef3);
  SetNumber(m, c, "2");
  EXPECT_EQ(DiagramOrderNumber(m, c), "1.2");
  SetNumber(m, x, "1.3");
  // c counts as "1.2" and so precedes "1.3". By its own number, "2", it would come after it.
  EXPECT_LT(CompareDiagramNumbers(m, c, x), 0);
  // A parent chain that loops ends.
  m->dgrs[p].parent = c;
  EXPECT_EQ(DiagramOrderNumber(m, c), "1.2");
}

TEST_F(DgrRulesTest, NewDiagramsFindTheirGroupOrParent) {
  sModel* m = NewModel("Parents");
  const int top = m->dgrs[0].actid;
  const int d1 = Decompose(m, top, 0, {});
  // The 0 is the key of the context diagram, the parent, and not a group.
  EXPECT_EQ(NewDiagramParentKey(m, d1), 0);
  EXPECT_EQ(NewDiagramParentKey(m, Diagram(m, 2, top, -1, {})), kNodeTreeGroup);
  // The same kind 2 as the node tree above; the method alone sends it to the other group.
  EXPECT_EQ(NewDiagramParentKey(m, Diagram(m, 2, -1, -1, {}, 0, kMethOrgChart)), kOrgChartGroup);
  EXPECT_EQ(NewDiagramParentKey(m, Diagram(m, 1, -1, -1, {}, 1, kMethSwimLane)), kSwimLaneGroup);
  EXPECT_EQ(NewDiagramParentKey(m, Diagram(m, 1, top, 0, {}, 1, kMethDfd)), kFeoGroup);
  // A copy of kind 0, not 1, still goes to the scenarios, since copy and method decide here.
  EXPECT_EQ(NewDiagramParentKey(m, Diagram(m, 0, top, -1, {}, 1, kMethIdef3)), kScenarioGroup);
  EXPECT_EQ(NewDiagramParentKey(m, 0), kNoDiagramKey) << "the context has no parent";
  const DiagramGroup* g = FindDiagramGroup(kOrgChartGroup);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->caption, pm::uiresources::kStrOrganizationCharts);
  EXPECT_EQ(g->command, pm::uiresources::kCmdDiagramAddOrganizationChart);
  // -1 is no group key, so the lookup gives null, and a caller has to check for that before using
  // the caption or command.
  EXPECT_EQ(FindDiagramGroup(-1), nullptr);
}

}  // namespace
