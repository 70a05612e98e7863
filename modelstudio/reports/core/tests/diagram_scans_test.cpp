// The diagram scans, walkers and arrow lists on pages made with the model
// library's functions: border arrows on context and decomposition
// diagrams with and without tunnel marks, two-headed DFD links, call
// arrows, junction points (rename, branch, join, four-way), unnamed
// objects of each kind, square tunnels and dangling ends; the walks'
// depth limits and the lists' marks.
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/reports/core/diagram_scans/arrow_lists.h"
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"

namespace pm::test {

using End = std::tuple<int, int, int>;            // object, arrow, code
using Relation = std::tuple<int, int, int, int>;  // group, first, second, kind

// Each test draws a small model through the page helpers, runs a scan over it and compares what
// the callback collected with a literal list. The scans are given a plain function and a void
// pointer, so the helpers pass a capture-free lambda and the address of a local vector, which the
// lambda casts back to its real type. Results are kept in the order of the calls, so a comparison
// of whole vectors also pins the scan order.
class DiagramScanTest : public ScanPageTest {
 protected:
  // The group counter and the option bytes are globals that outlive a test. The junction test
  // below leaves option 2 at 0, for instance, and without this reset a later test in the same
  // process would lose the findings it governs.
  DiagramScanTest() {
    g_arrow_relation_group = 0;
    for (BYTE& b : g_consistency_options) b = 1;
  }

  std::vector<End> Ends(int d) {
    std::vector<End> out;
    scan_arrow_ends(&m_->dgrs[d], &out, [](void* c, int o, int a, int k) {
      static_cast<std::vector<End>*>(c)->emplace_back(o, a, k);
    });
    return out;
  }
  // The group counter is not reset here, so a second call on the same fixture goes on numbering
  // where the first stopped.
  std::vector<Relation> Relations(int d) {
    std::vector<Relation> out;
    scan_arrow_relations(&m_->dgrs[d], &out, [](void* c, int g, int a, int b, int k) {
      static_cast<std::vector<Relation>*>(c)->emplace_back(g, a, b, k);
    });
    return out;
  }
  // The callback owns the text it is handed: it is copied into the vector first and then freed,
  // and the two steps can't be swapped.
  std::vector<std::string> Lines(int d) {
    std::vector<std::string> out;
    cons_check_diagram(&m_->dgrs[d], &out, [](void* c, char* text) {
      static_cast<std::vector<std::string>*>(c)->push_back(text);
      farzfree(text);
    });
    return out;
  }
  // Compares entire lines, leading blanks included, so a change of indentation fails a test just
  // as a change of wording does. It serves where the position of a finding in the report doesn't
  // matter.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

TEST_F(DiagramScanTest, BorderEndsOnContextAndDecompositionDiagrams) {
  const int top = TopActivity(m_, "Run");
  // The rectangle runs left, top, right, bottom, so rect[0] to rect[3] are 100, 100, 200 and 160.
  sDab& box = m_->dgrs[0].page->dabs[0];  // 100,100 - 200,160
  const int order = Arrow("Order"), policy = Arrow("Policy"), staff = Arrow("Staff"),
            ship = Arrow("Shipment");
  // H takes the row, then the start and end x; V takes the column, then the start and end y. The
  // connection codes and the boxes follow in the same order of start and end, with -1 for an end
  // that is on no box. Flag 0x20 goes with a start at the border, 0x40 with an end there.
  H(0, LinkOf(0, order), 130, 20, box.rect[0], kConnOpen, 3, -1, top, 0x20);
  H(0, LinkOf(0, ship), 130, box.rect[2], 400, 5, kConnOpen, top, -1, 0x40);
  V(0, LinkOf(0, policy), 150, 20, box.rect[1], kConnOpen, 4, -1, top, 0x20);
  V(0, LinkOf(0, staff), 130, 300, box.rect[3], kConnOpen, 6, -1, top, 0x20);
  // A box end is listed with its side's code, and the border end of the same arrow with that code
  // plus 20: Order gives 3 at the box and 23 at the border. Horizontal segments come before
  // vertical ones, and Staff in column 130 precedes Policy in column 150 although Policy was added
  // first.
  EXPECT_EQ(Ends(0), (std::vector<End>{{-1, order, 23},
                                       {top, order, 3},
                                       {top, ship, 5},
                                       {-1, ship, 25},
                                       {top, staff, 6},
                                       {-1, staff, 26},
                                       {top, policy, 4},
                                       {-1, policy, 24}}));

  // The same input on a decomposition: the box end only, unless the
  // border end carries a tunnel mark. A box with a decomposition counts
  // as any other box, marked end or not.
  const int a1 = Act("A1"), a2 = Act("A2");
  const int d = Child(0, top);
  BoxAt(d, a1, 100, 100, 200, 160);
  BoxAt(d, a2, 300, 100, 400, 160);
  H(d, LinkOf(d, order), 110, 20, 100, kConnOpen, 3, -1, a1, 0x20);
  // 0x02 is the tunnel mark on the start of the segment. It brings the border end back into the
  // list, with 30 added instead of 20, hence 33 for an input.
  H(d, LinkOf(d, policy), 150, 20, 100, kConnOpen, 3, -1, a1, 0x20 | 0x02);
  Child(d, a2);
  const int bare = Arrow("Bare"), marked = Arrow("Marked");
  H(d, LinkOf(d, bare), 120, 200, 300, 5, 3, a1, a2);
  H(d, LinkOf(d, marked), 140, 200, 300, 5, 3, a1, a2, 0x08);
  // Rows are visited from the top down, 110, 120, 140 and 150, so Policy comes last although it
  // was the second link made. The 0x08 on Marked sits at a box end and changes neither its code
  // nor the number of its ends.
  EXPECT_EQ(Ends(d), (std::vector<End>{{a1, order, 3},
                                       {a1, bare, 5},
                                       {a2, bare, 3},
                                       {a1, marked, 5},
                                       {a2, marked, 3},
                                       {-1, policy, 33},
                                       {a1, policy, 3}}));
  // The workspaces are put back.
  EXPECT_EQ(g_pww, nullptr);
  EXPECT_EQ(gp_pww, nullptr);
}

TEST_F(DiagramScanTest, DfdEndsDataStoresCallArrowsAndArrowlessSegments) {
  const int top = TopActivity(m_, "Run");
  const int call = Arrow("Call");
  // A call arrow leaves the bottom of the box for the border below.
  V(0, LinkOf(0, call), 150, 160, 300, kConnOpen, kConnOpen, top, -1, 0x40);
  H(0, LinkOf(0, -1), 120, 20, 100, kConnOpen, 3, -1, top, 0x20);  // no arrow record: skipped
  // The call arrow gives its box end only, as code 7, though the page is a context diagram where
  // other arrows also list their border end.
  EXPECT_EQ(Ends(0), (std::vector<End>{{top, call, 7}}));

  const int a = Act("Find"), b = Act("Reserve");
  const int store = Rec(m_, "Stock", 4, 4), again = Rec(m_, nullptr, 4, 4, store);
  const int d = Child(0, top, kMethDfd);
  BoxAt(d, a, 100, 100, 200, 160);
  BoxAt(d, b, 300, 100, 400, 160);
  BoxAt(d, again, 100, 300, 200, 330, false);
  const int both = Arrow("Both"), kept = Arrow("Kept");
  H(d, LinkOf(d, both, -1, 0x30), 130, 200, 300, 5, 3, a, b);
  // On this DFD the listed code is not simply the connection code of the segment. Kept leaves A
  // through connection 6 and is listed as 5, and it enters the data store through connection 3 and
  // is listed as 8.
  V(d, LinkOf(d, kept), 150, 160, 300, 6, 3, a, again);
  // Each end once: the two-headed link's start at A, its end at B; the
  // data store's end names its master.
  EXPECT_EQ(Ends(d),
            (std::vector<End>{{a, both, 5}, {b, both, 3}, {store, kept, 8}, {a, kept, 5}}));
}

TEST_F(DiagramScanTest, RelationsAtJunctionPoints) {
  TopActivity(m_, "Run");
  const int a = Arrow("Raw"), b = Arrow("Cooked"), c = Arrow("Left"), e = Arrow("Right");
  const int box = m_->dgrs[0].page->dabs[0].actid;
  // A rename at (300, 50): Raw ends where Cooked starts.
  const int raw = LinkOf(0, a);
  // The link of the arriving arrow is made first because its index is handed to the links that
  // meet it; that third argument ties the segments at a point together. At the join it is the
  // outgoing link, into, that plays this part.
  H(0, raw, 50, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  H(0, LinkOf(0, b, raw), 50, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  // A branch at (300, 250): Cooked ends, Left and Right start.
  const int trunk = LinkOf(0, b);
  H(0, trunk, 250, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  H(0, LinkOf(0, c, trunk), 250, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  V(0, LinkOf(0, e, trunk), 300, 250, 400, kConnNode, kConnOpen, -1, -1, 0x40);
  // A join at (300, 450) of Left and Right into Raw.
  const int into = LinkOf(0, a);
  H(0, LinkOf(0, c, into), 450, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  V(0, LinkOf(0, e, into), 300, 420, 450, kConnOpen, kConnNode, -1, -1, 0x20);
  H(0, into, 450, 300, 500, kConnNode, 3, -1, box);
  // The scan works through this global pointer, so the test checks that the caller's value is back
  // afterwards.
  _sCww* kept = g_cww;
  // Each tuple is group, first arrow, second arrow, kind. The first arrow is the one that leaves
  // the point and the second the one that arrives: Cooked from Raw for the rename (7), Left and
  // Right from Cooked for the branch (1), Raw from Left and from Right for the join (2). Rows of
  // one junction share a group number.
  EXPECT_EQ(Relations(0),
            (std::vector<Relation>{
                {0, b, a, 7}, {1, c, b, 1}, {1, e, b, 1}, {2, a, c, 2}, {2, a, e, 2}}));
  // Groups 0, 1 and 2 were used, so the counter stands at the next free number.
  EXPECT_EQ(g_arrow_relation_group, 3);
  EXPECT_EQ(g_cww, kept);
}

TEST_F(DiagramScanTest, ConsistencyFindingsOfAnIdef0Diagram) {
  const int top = TopActivity(m_, "Run");
  const int named = Arrow("Order");
  sDab& topBox = m_->dgrs[0].page->dabs[0];
  // A context diagram with a control and an output has no finding at all.
  V(0, LinkOf(0, named), 150, 20, topBox.rect[1], kConnOpen, 4, -1, top, 0x20);
  H(0, LinkOf(0, Arrow("Out")), 130, topBox.rect[2], 400, 5, kConnOpen, top, -1, 0x40);
  EXPECT_TRUE(Lines(0).empty());

  const int d = Child(0, top);
  // With -1 for the activity the box has no record behind it, and the check counts it as an
  // unnamed activity.
  BoxAt(d, -1, 100, 100, 200, 160);
  // Option 1 governs the missing Output finding. With it off the report is exactly four lines: a
  // blank, the heading, the count and the missing Control. Switched on again, the Output line
  // follows as the fifth, at index 4.
  g_consistency_options[1] = 0;
  std::vector<std::string> lines = Lines(d);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1].rfind("Diagram ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(":  Run"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "    has 1 unnamed activity");
  EXPECT_EQ(lines[3], "      An unnamed activity has no Control");
  EXPECT_EQ(lines.size(), 4u);
  g_consistency_options[1] = 1;
  EXPECT_EQ(Lines(d).at(4), "      An unnamed activity has no Output");

  // Arrows named "Unnamed Arrow 3" or without a name, square tunnels,
  // dangling ends and an incomplete link.
  const int idle = Act("Idle");
  BoxAt(d, idle, 300, 100, 400, 160);
  // The start claims connection 5 but names no box and has no border flag, which makes it a
  // dangling source. The arrow also counts as unnamed, since its name has the form of a default
  // one.
  H(d, LinkOf(d, Arrow("Unnamed Arrow 3")), 110, 200, 300, 5, 3, -1, idle);
  // 0x04 beside the border flag 0x20 makes the start a square tunnel, reported as unresolved. Both
  // arrows enter Idle as inputs, so Idle still lacks an Output and a Control.
  H(d, LinkOf(d, Arrow("Tunnel")), 150, 20, 300, kConnOpen, 3, -1, idle, 0x20 | 0x04);
  lines = Lines(d);
  EXPECT_TRUE(Has(lines, "    has 1 unresolved (square tunneled) arrow connection:"));
  EXPECT_TRUE(Has(lines, "        Border Source: Tunnel"));
  EXPECT_TRUE(Has(lines, "    has dangling arrow(s) at:"));
  EXPECT_TRUE(Has(lines, "        Source of Unnamed Arrow 3"));
  EXPECT_TRUE(Has(lines, "    has 1 unnamed arrow"));
  EXPECT_TRUE(Has(lines, "      Activity \"Idle\" has no Output"));
  EXPECT_TRUE(Has(lines, "      Activity \"Idle\" has no Control"));
}

TEST_F(DiagramScanTest, UnnamedObjectsOfEachKindAndAFourWayJunction) {
  const int top = TopActivity(m_, "Run");
  const int dfd = Child(0, top, kMethDfd);
  const int p = Act("Process");
  BoxAt(dfd, p, 100, 100, 200, 160);
  BoxAt(dfd, Rec(m_, nullptr, 4, 4), 100, 300, 200, 330, false);  // data store
  // An empty name counts as unnamed just as a null one does on the data store above.
  BoxAt(dfd, Rec(m_, "", 5, 4), 300, 300, 400, 330, false);       // external
  std::vector<std::string> lines = Lines(dfd);
  EXPECT_TRUE(Has(lines, "    has 1 unnamed data store"));
  EXPECT_TRUE(Has(lines, "    has 1 unnamed externals"));

  const int i3 = Child(0, Act("Flow"), kMethIdef3);
  const int x = Act("X"), y = Act("Y");
  BoxAt(i3, x, 100, 100, 200, 160);
  BoxAt(i3, y, 400, 100, 500, 160);
  BoxAt(i3, Rec(m_, nullptr, 6, 4), 100, 300, 200, 330, false);   // referent
  BoxAt(i3, Rec(m_, nullptr, 11, 9), 250, 300, 270, 330, false);  // junction
  // Two arrows end and two start at (300, 130): one ambiguous point found
  // from both ending segments.
  const int in1 = LinkOf(i3, Arrow("In 1"));
  H(i3, in1, 130, 200, 300, 5, kConnNode, x, -1);
  V(i3, LinkOf(i3, Arrow("In 2"), in1), 300, 20, 130, kConnOpen, kConnNode, -1, -1, 0x20);
  H(i3, LinkOf(i3, Arrow("Out 1"), in1), 130, 300, 400, kConnNode, 3, -1, y);
  V(i3, LinkOf(i3, Arrow("Out 2"), in1), 300, 130, 300, kConnNode, kConnOpen, -1, -1, 0x40);
  lines = Lines(i3);
  EXPECT_TRUE(Has(lines, "    has 1 unnamed referent"));
  EXPECT_TRUE(Has(lines, "    has 1 unnamed junctions"));
  EXPECT_TRUE(Has(lines, "    has an ambiguous four or more way connection"));
  // The plural form would appear if the point were counted once for each of the two segments
  // ending there, so its absence shows that duplicates are dropped.
  EXPECT_FALSE(Has(lines, "    has ambiguous four or more way connections"));
  g_consistency_options[2] = 0;
  EXPECT_FALSE(Has(Lines(i3), "    has 1 unnamed junctions"));
}

// --- walkers ---

struct Visits {
  std::vector<int> diagrams;
  // Static, so that it can be passed as a plain callback; the object to fill arrives through the
  // void pointer.
  static void Add(void* c, sDiagr*, int index) {
    static_cast<Visits*>(c)->diagrams.push_back(index);
  }
};

TEST_F(DiagramScanTest, TopDiagramWalkDepthAndIdef3Children) {
  const int top = TopActivity(m_, "Run");
  const int a0 = Child(0, top);
  const int a1 = Act("A1"), a2 = Act("A2");
  BoxAt(a0, a1, 100, 100, 200, 160);
  BoxAt(a0, a2, 300, 100, 400, 160);
  const int d1 = Child(a0, a1), d2 = Child(a0, a2);
  const int deep = Act("A11");
  BoxAt(d1, deep, 100, 100, 200, 160);
  const int d11 = Child(d1, deep);
  // The depth limit is a global, so it is set before each walk, and a fresh Visits keeps the walks
  // apart.
  const auto walk = [&](int depth) {
    g_dpthlev = depth;
    Visits v;
    walk_from_top_diagram(&v, &Visits::Add);
    return v.diagrams;
  };
  EXPECT_EQ(walk(0), std::vector<int>{0});
  EXPECT_EQ(walk(1), (std::vector<int>{0, a0}));
  // Limits 1 and 2 both stop at the child of the top diagram; the grandchildren first appear at 3
  // and the level below them at 4. The walk goes level by level: d11 lies under d1 but comes after
  // d2.
  EXPECT_EQ(walk(2), (std::vector<int>{0, a0}));
  EXPECT_EQ(walk(3), (std::vector<int>{0, a0, d1, d2}));
  EXPECT_EQ(walk(4), (std::vector<int>{0, a0, d1, d2, d11}));

  // An IDEF3 top: every child of the top, in index order.
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // The loop above freed the old model, so m_ must point to the new one before anything is built,
  // and the diagram indexes from the first half no longer apply.
  m_ = NewModel(kMethIdef3);
  const int t3 = TopActivity(m_, "Flow");
  const int c1 = Child(0, t3, kMethIdef3), c2 = Child(0, t3, kMethIdef3);
  EXPECT_EQ(walk(1), (std::vector<int>{0, c1, c2}));
}

struct Seen {
  std::vector<std::string> names;
  std::vector<int> indexes;
  static void Add(void* c, sIcom* a, int i) {
    auto* s = static_cast<Seen*>(c);
    // The name is copied at once because the record passed in may be a temporary one; a null name
    // is kept as an empty string.
    s->names.push_back(a->name ? a->name : "");
    s->indexes.push_back(i);
  }
};

TEST_F(DiagramScanTest, SideWalkersTemporaryRecordsAndTwoHeadedLinks) {
  const int top = TopActivity(m_, "Run");
  sDiagr* d = &m_->dgrs[0];
  const int link = LinkOf(0, -1);
  H(0, link, 130, 20, 100, kConnOpen, 3, -1, top, 0x20);
  Seen inputs;
  for_each_input_arrow(d, &d->page->dabs[0], &inputs, &Seen::Add);
  // A link without an arrow record, which the end scan skips, is passed here as a temporary
  // record. Its name is built from the link's net number, not the link index, and its index is -1
  // because no arrow of the model stands behind it.
  EXPECT_EQ(inputs.names,
            std::vector<std::string>{"Untitled Input " + std::to_string(d->page->links[link].net)});
  EXPECT_EQ(inputs.indexes, std::vector<int>{-1});

  const int dfd = Child(0, top, kMethDfd);
  const int a = Act("A"), b = Act("B");
  BoxAt(dfd, a, 100, 100, 200, 160);
  BoxAt(dfd, b, 300, 100, 400, 160);
  const int both = Arrow("Both");
  H(dfd, LinkOf(dfd, both, -1, 0x30), 130, 200, 300, 5, 3, a, b);
  sDiagr* f = &m_->dgrs[dfd];
  for (int box : {0, 1}) {
    Seen in, out;
    for_each_input_arrow(f, &f->page->dabs[box], &in, &Seen::Add);
    for_each_output_arrow(f, &f->page->dabs[box], &out, &Seen::Add);
    // Each head makes the link an input of the box it points at, and each tail an output, so both
    // boxes see the same arrow on both sides.
    EXPECT_EQ(in.indexes, std::vector<int>{both}) << box;
    EXPECT_EQ(out.indexes, std::vector<int>{both}) << box;
  }
}

TEST_F(DiagramScanTest, ReportBoxesPassADataStoreOnce) {
  const int top = TopActivity(m_, "Run");
  const int dfd = Child(0, top, kMethDfd);
  BoxAt(dfd, Act("P"), 100, 100, 200, 160);
  const int store = Rec(m_, "Stock", 4, 4), again = Rec(m_, nullptr, 4, 4, store);
  BoxAt(dfd, store, 100, 300, 200, 330, false);
  BoxAt(dfd, again, 300, 300, 400, 330, false);
  g_atyps = 0x02;
  std::vector<int> boxes;
  const auto add = [](void* c, sDab*, int i) { static_cast<std::vector<int>*>(c)->push_back(i); };
  for_each_report_box(&m_->dgrs[dfd], &boxes, add);
  // Type bit 0x02 selects data stores. Boxes 1 and 2 show the same store, the second through a
  // record that refers to the first, so only box 1 is passed.
  EXPECT_EQ(boxes, std::vector<int>{1});
  boxes.clear();
  for_each_report_box(&m_->dgrs[dfd], &boxes, add);
  // The store stays marked as passed after the walk ends, so an identical second walk finds
  // nothing. Activities, selected by 0x01, are still passed afterwards.
  EXPECT_TRUE(boxes.empty());
  g_atyps = 0x01;
  for_each_report_box(&m_->dgrs[dfd], &boxes, add);
  EXPECT_EQ(boxes, std::vector<int>{0});
}

// --- arrow lists ---

TEST_F(DiagramScanTest, FullArrowListNamesAndMarks) {
  TopActivity(m_, "Run");
  const int named = Arrow("Zebra"), unnamed = Arrow(nullptr), early = Arrow("Apple");
  // Building the list must leave the inuse bytes of the arrows as they were; this copy is compared
  // after both passes. The second pass would also lose rows if marks from the first remained.
  std::vector<BYTE> before;
  for (int i = 0; i < m_->icomslots; ++i) before.push_back(m_->icoms[i].inuse);
  for (int pass = 0; pass < 2; ++pass) {
    // With no object given, the list covers the model's arrows, including these three that are on
    // no page. Rows are sorted by name, so Apple comes first although it was made last, and the
    // nameless arrow sorts under the name made up from its index.
    sRptTable* list = build_arrow_list(nullptr, 0, 1);
    ASSERT_EQ(list->nrows, 3);
    EXPECT_STREQ(arrow_list_name(list->rows[0]), "Apple");
    EXPECT_EQ(arrow_list_id(list->rows[0]), early);
    EXPECT_EQ(std::string(arrow_list_name(list->rows[1])),
              "Unnamed Arrow / " + std::to_string(unnamed));
    EXPECT_EQ(arrow_list_id(list->rows[2]), named);
    free_arrow_list(list);
  }
  for (int i = 0; i < m_->icomslots; ++i)
    EXPECT_EQ(m_->icoms[i].inuse, before[static_cast<size_t>(i)]);
}

TEST_F(DiagramScanTest, ArrowsOfAnObjectBySideOnceForEveryOccurrence) {
  const int top = TopActivity(m_, "Run");
  const int dfd = Child(0, top, kMethDfd);
  const int p = Act("P");
  BoxAt(dfd, p, 100, 100, 200, 160);
  // Controls on a diagram whose methodology is not IDEF0 give nothing.
  const int ctl = Arrow("Rule");
  V(dfd, LinkOf(dfd, ctl), 150, 20, 100, kConnOpen, 4, -1, p, 0x20);
  const sArrowListObject process{p, dfd, 0};
  sRptTable* list = build_arrow_list(&process, kArrowSideControls, 0);
  EXPECT_EQ(list->nrows, 0);
  free_arrow_list(list);

  // A data store shown on three diagrams: its arrows once each.
  const int store = Rec(m_, "Stock", 4, 4);
  const int read = Arrow("Read");
  int diagrams[3] = {dfd, Child(0, Act("Q"), kMethDfd), Child(0, Act("R"), kMethDfd)};
  for (int k = 0; k < 3; ++k) {
    const int d = diagrams[k];
    // The first diagram shows the store itself, the other two show new records that refer to it.
    // The list is asked for the first diagram only, yet Read is met on three and must give one
    // row.
    const int shown = k == 0 ? store : Rec(m_, nullptr, 4, 4, store);
    const int q = k == 0 ? p : Act("Reader");
    if (k > 0) BoxAt(d, q, 100, 100, 200, 160);
    BoxAt(d, shown, 100, 300, 200, 330, false);
    H(d, LinkOf(d, read), 310, 200, 400, 5, kConnOpen, shown, -1, 0x40);
  }
  // P was placed on this page first and is box 0, so the store is box 1.
  const int boxOfStore = 1;
  const sArrowListObject object{store, dfd, boxOfStore};
  list = build_arrow_list(&object, kArrowSideOutputs, 0);
  ASSERT_EQ(list->nrows, 1);
  EXPECT_EQ(arrow_list_id(list->rows[0]), read);
  free_arrow_list(list);
  EXPECT_TRUE(m_->icoms[read].inuse & 0x80);  // the once-adder's mark stays
}

TEST_F(DiagramScanTest, ParentChainsThatRunInACircleEnd) {
  TopActivity(m_, "Run");
  const int a = Child(0, Act("A")), b = Child(a, Act("B"));
  EXPECT_TRUE(pm::reports::DiagramLiesBelow(m_, b, 0));
  m_->dgrs[0].parent = b;  // a damaged model: 0 -> b -> a -> 0
  // 99 is the index of no diagram here, so the climb can't end by finding it and has to stop on
  // its own once the chain closes.
  EXPECT_FALSE(pm::reports::DiagramLiesBelow(m_, b, 99));
  EXPECT_TRUE(pm::reports::DiagramLiesBelow(m_, 0, a));
}

TEST_F(DiagramScanTest, RelationGroupsRunOnOverOneWalkAndRestartWithTheNext) {
  const int top = TopActivity(m_, "Run");
  const int d = Child(0, top);
  BoxAt(d, Act("A1"), 100, 100, 200, 160);
  // Each page gets one rename, so a walk over both diagrams yields two groups of one row each.
  for (int dg : {0, d}) {
    const int raw = LinkOf(dg, Arrow("Raw"));
    H(dg, raw, 50, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
    H(dg, LinkOf(dg, Arrow("Cooked"), raw), 50, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  }
  // At depth 0 a walk from the top visits the top diagram alone, but the relation list still holds
  // the rename of the child page. The builder therefore sets its own depth, and the check after
  // the loop confirms that the caller's value is restored.
  g_dpthlev = 0;
  for (int pass = 0; pass < 2; ++pass) {
    sRptTable* list = build_arrow_relation_list();
    ASSERT_EQ(list->nrows, 2);
    EXPECT_EQ(list->rows[0][0].num, 0);
    // The count goes on from the first diagram to the second within a walk. If it did not restart
    // with the next walk, the second pass would show 2 and 3 here.
    EXPECT_EQ(list->rows[1][0].num, 1);
    EXPECT_EQ(arrow_relation_kind(list->rows[1]), 7);
    free_arrow_relation_list(list);
  }
  EXPECT_EQ(g_dpthlev, 0);

  sRptTable* ends = build_arrow_end_list();
  ASSERT_EQ(ends->nrows, 2);  // the border ends of the context diagram
  // 23 is an input's code 3 plus 20 for the border. No object stands at that end, so its name is
  // null; the ends that meet at the rename point give no rows.
  EXPECT_EQ(arrow_end_kind(ends->rows[0]), 23);
  EXPECT_STREQ(arrow_end_name(ends->rows[0]), nullptr);
  free_arrow_end_list(ends);
}

}  // namespace pm::test
