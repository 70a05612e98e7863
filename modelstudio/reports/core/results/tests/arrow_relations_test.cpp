// Arrow relations on pages made with the model library's functions: the
// border and box ends with their ICOM roles on IDEF0 and DFD diagrams,
// equal destinations, branch, join and rename points, the report diagram,
// and the two list orders.
#include "modelstudio/reports/core/results/arrow_relations.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/reports/core/tests/scan_fixture.h"

namespace pm::test {

using Entries = std::vector<std::pair<int, int>>;

// Draws segments on model pages, collects the relations of the arrows and checks the lists kept
// for them. Collect fills records_, an array indexed by arrow id with count_ entries, and Sources
// and Destinations read it as pairs of object and kind; an arrow made after the last Collect has
// no entry there. The last test skips the collecting and feeds one local record through the add
// functions, which keep the lists sorted and free of duplicates.
class ArrowRelationsTest : public ScanPageTest {
 protected:
  ~ArrowRelationsTest() override { destroy_arrow_relations_array(records_, count_); }
  // The old array is released with the old count_, so that call has to come before count_ takes
  // the new number of slots. References into the earlier records end with it.
  void Collect(int reportDiagram = -1) {
    destroy_arrow_relations_array(records_, count_);
    records_ = collect_arrow_relations(m_, reportDiagram);
    count_ = m_->icomslots;
  }
  // Keeps the list's own order, so comparing with Entries checks the sorting too.
  static Entries Of(const std::vector<sRelationEntry>& list) {
    Entries out;
    for (const auto& e : list) out.emplace_back(e.object, e.kind);
    return out;
  }
  Entries Sources(int arrow) const { return Of(records_[arrow]->sources); }
  Entries Destinations(int arrow) const { return Of(records_[arrow]->destinations); }

  sArrowRelations** records_ = nullptr;
  int count_ = 0;
};

TEST_F(ArrowRelationsTest, BorderAndBoxEndsWithTheirRoles) {
  const int top = TopActivity(m_, "Run");  // box 100,100 - 200,160
  const int order = Arrow("Order"), policy = Arrow("Policy"), staff = Arrow("Staff"),
            ship = Arrow("Shipment"), unused = Arrow("Unused");
  H(0, LinkOf(0, order), 130, 20, 100, kConnOpen, 3, -1, top, 0x20);
  V(0, LinkOf(0, policy), 150, 20, 100, kConnOpen, 4, -1, top, 0x20);
  // Runs upward from y 300 to 160, the box's bottom edge, and ends as type 6. The source is
  // therefore the border -26 and the destination kind 6.
  V(0, LinkOf(0, staff), 130, 300, 160, kConnOpen, 6, -1, top, 0x20);
  H(0, LinkOf(0, ship), 130, 200, 400, 5, kConnOpen, top, -1, 0x40);
  Collect();
  ASSERT_NE(records_, nullptr);
  EXPECT_EQ(Sources(order), (Entries{{-23, 5}}));
  EXPECT_EQ(Destinations(order), (Entries{{top, 3}}));
  EXPECT_EQ(Sources(policy), (Entries{{-24, 5}}));
  EXPECT_EQ(Destinations(policy), (Entries{{top, 4}}));
  EXPECT_EQ(Sources(staff), (Entries{{-26, 5}}));
  EXPECT_EQ(Destinations(staff), (Entries{{top, 6}}));
  EXPECT_EQ(Sources(ship), (Entries{{top, 5}}));
  // A border as destination carries its own id as kind, whereas a border as source has kind 5.
  EXPECT_EQ(Destinations(ship), (Entries{{-25, -25}}));
  EXPECT_TRUE(Sources(unused).empty());
  EXPECT_TRUE(Destinations(unused).empty());

  // On a DFD every vertical border source is the input border and every
  // box end an input; equal names (case, blanks) with one role give one
  // entry; a data store copy stands for its master; tunnels.
  const int a = Act("Make Tea"), b = Act("make  tea"), c = Act("Serve");
  const int store = Rec(m_, "Stock", 4, 4), copy = Rec(m_, nullptr, 4, 4, store);
  const int d = Child(0, top, kMethDfd);
  BoxAt(d, a, 100, 100, 200, 160);
  BoxAt(d, b, 300, 100, 400, 160);
  BoxAt(d, c, 500, 100, 600, 160);
  BoxAt(d, copy, 100, 300, 200, 330, false);
  const int water = Arrow("Water"), cups = Arrow("Cups");
  V(d, LinkOf(d, water), 150, 20, 100, kConnOpen, 4, -1, a, 0x20);
  // With the extra flag 0x02 the border source is listed as -33 instead of -23. The box adds no
  // destination, since b's name equals a's once case and blanks are set aside.
  V(d, LinkOf(d, water), 350, 20, 100, kConnOpen, 4, -1, b, 0x20 | 0x02);
  // This one enters from below with end type 6, yet on a DFD it must list -23 and kind 3, where
  // IDEF0 gave -26 and 6.
  V(d, LinkOf(d, cups), 550, 300, 160, kConnOpen, 6, -1, c, 0x20);
  V(d, LinkOf(d, cups), 150, 160, 300, 6, 3, a, copy);
  Collect();
  EXPECT_EQ(Sources(water), (Entries{{-23, 5}, {-33, 5}}));
  EXPECT_EQ(Destinations(water), (Entries{{a, 3}}));
  EXPECT_EQ(Sources(cups), (Entries{{-23, 5}, {a, 5}}));
  EXPECT_EQ(Destinations(cups), (Entries{{c, 3}, {store, 3}}));

  // With a report diagram only that one counts, even an FEO one.
  m_->dgrs[d].sub = 1;
  Collect();
  EXPECT_TRUE(Sources(water).empty());
  EXPECT_EQ(Sources(order), (Entries{{-23, 5}}));
  Collect(d);
  EXPECT_EQ(Sources(water), (Entries{{-23, 5}, {-33, 5}}));
  EXPECT_TRUE(Sources(order).empty());
}

TEST_F(ArrowRelationsTest, BranchJoinAndRenamePoints) {
  TopActivity(m_, "Run");
  const int a = Arrow("Raw"), b = Arrow("Cooked"), c = Arrow("Left"), e = Arrow("Right");
  const int box = m_->dgrs[0].page->dabs[0].actid;
  // Rename at (300, 50): Raw ends where Cooked starts.
  const int raw = LinkOf(0, a);
  H(0, raw, 50, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  // The link is tied to raw, and both segments meet at (300, 50). One arrow in and one out under
  // another name makes a rename, not a branch.
  H(0, LinkOf(0, b, raw), 50, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  // Branch at (300, 250): Cooked ends, Right and Left start.
  const int trunk = LinkOf(0, b);
  H(0, trunk, 250, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  // Right is drawn before Left, so the expected order c, e can't come from the drawing.
  V(0, LinkOf(0, e, trunk), 300, 250, 400, kConnNode, kConnOpen, -1, -1, 0x40);
  H(0, LinkOf(0, c, trunk), 250, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  // Join at (300, 450) of Left and Right into Raw.
  const int into = LinkOf(0, a);
  H(0, LinkOf(0, c, into), 450, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  V(0, LinkOf(0, e, into), 300, 420, 450, kConnOpen, kConnNode, -1, -1, 0x20);
  // Ends at (500, 450), away from the box drawn at 100,100 to 200,160. The destination comes from
  // the activity id given here, not from the position.
  H(0, into, 450, 300, 500, kConnNode, 3, -1, box);
  Collect();
  const sArrowRelations& ra = *records_[a];
  const sArrowRelations& rb = *records_[b];
  const sArrowRelations& rc = *records_[c];
  const sArrowRelations& re = *records_[e];
  EXPECT_EQ(ra.renamedTo, (std::vector<int>{b}));
  EXPECT_EQ(rb.renamedFrom, (std::vector<int>{a}));
  EXPECT_EQ(rb.branchesInto, (std::vector<int>{c, e}));  // Left before Right
  EXPECT_EQ(rc.branchesFrom, (std::vector<int>{b}));
  EXPECT_EQ(re.branchesFrom, (std::vector<int>{b}));
  EXPECT_EQ(ra.joinedFrom, (std::vector<int>{c, e}));
  EXPECT_EQ(rc.joinedInto, (std::vector<int>{a}));
  EXPECT_EQ(re.joinedInto, (std::vector<int>{a}));
  EXPECT_TRUE(ra.branchesInto.empty() && ra.branchesFrom.empty() && ra.renamedFrom.empty());
  EXPECT_TRUE(rb.joinedFrom.empty() && rb.joinedInto.empty() && rb.renamedTo.empty());
  EXPECT_EQ(Destinations(a), (Entries{{box, 3}}));
  EXPECT_EQ(Sources(a), (Entries{{-23, 5}}));
}

TEST_F(ArrowRelationsTest, ListOrders) {
  const int first = Act("Zebra");  // some id of 0 or more
  const int apple = Act("Apple");
  const int unnamed = Act(nullptr);
  const int icom = Arrow("Mail");
  const int standsForArrow = Rec(m_, nullptr, 4, 2);
  // An object that stands for an arrow has no name of its own here; it is listed and sorted under
  // the arrow's name.
  m_->acts[standsForArrow].xref = icom;
  EXPECT_EQ(relation_object_name(m_, unnamed), "Untitled Object " + std::to_string(unnamed));
  EXPECT_EQ(relation_object_name(m_, standsForArrow), "Mail");
  EXPECT_EQ(relation_object_name(m_, -26), "{ Mechanism Border }");
  EXPECT_EQ(relation_object_name(m_, -1), "{ Unnamed Activity }");
  EXPECT_EQ(relation_object_name(m_, -5), "Untitled Object -5");
  EXPECT_EQ(relation_arrow_name(m_, -3), "Unnamed Arrow");
  const int nameless = Arrow(nullptr);
  EXPECT_EQ(relation_arrow_name(m_, nameless), "Untitled Arrow " + std::to_string(nameless));

  sArrowRelations r;
  add_relation_destination(m_, &r, first, 3);
  add_relation_destination(m_, &r, unnamed, 3);
  // Added with kind 4 before kind 3, but listed after it: for one object the kind decides the
  // order, and two kinds make two entries.
  add_relation_destination(m_, &r, apple, 4);
  add_relation_destination(m_, &r, apple, 3);
  add_relation_destination(m_, &r, standsForArrow, 3);
  add_relation_destination(m_, &r, -25, -25);
  add_relation_destination(m_, &r, -33, -33);
  add_relation_destination(m_, &r, apple, 3);  // again: not added
  EXPECT_EQ(Of(r.destinations), (Entries{{-33, -33},
                                         {-25, -25},
                                         {apple, 3},
                                         {apple, 4},
                                         {standsForArrow, 3},
                                         {unnamed, 3},
                                         {first, 3}}));
  // Arrows: names without case, each display name once.
  const int mail2 = Arrow("MAIL"), bill = Arrow("bill");
  add_relation_arrow(m_, &r.branchesInto, icom);
  add_relation_arrow(m_, &r.branchesInto, nameless);
  // MAIL equals Mail without case, so the id added first, icom, stays and this one is dropped.
  add_relation_arrow(m_, &r.branchesInto, mail2);
  add_relation_arrow(m_, &r.branchesInto, bill);
  EXPECT_EQ(r.branchesInto, (std::vector<int>{bill, icom, nameless}));
}

}  // namespace pm::test
