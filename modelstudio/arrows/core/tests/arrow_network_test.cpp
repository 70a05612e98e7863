// The arrow data network: which points make flows, which diagrams take part,
// the migration along the flows, the summary text and the store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/arrows/core/tests/arrow_data_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace pm::test {
namespace {

using pm::arrows::AssocSet;

class ArrowNetworkTest : public ArrowDataTest {
 protected:
  std::string Commit() {
    char* text = commit_arrow_network();
    std::string out = text ? text : "<null>";
    farzfree(text);
    return out;
  }
  static std::vector<AssocSet::Pair> Pairs(const AssocSet& s) { return s.Pairs(); }
};

// Three links meet at (200, 100) on the context diagram; each case says in
// which segment-table order and direction they register.
struct PointCase {
  const char* name;
  // Per link: true = ends at the point (incoming), false = starts there.
  std::vector<bool> incoming;
  // Expected downstream lists per link's arrow, and origin flags.
  std::vector<std::vector<int>> downstream;  // by link number
  std::vector<bool> origin;
};

class RegistrationOrderTest : public ArrowNetworkTest,
                              public ::testing::WithParamInterface<PointCase> {};

TEST_P(RegistrationOrderTest, FlowsFollowTheRegistrationStates) {
  const PointCase& c = GetParam();
  std::vector<int> arrows;
  const int root = Root(0, -1);
  for (std::size_t i = 0; i < c.incoming.size(); ++i) {
    arrows.push_back(Arrow(("L" + std::to_string(i)).c_str()));
    const int l = LinkOn(0, Net(0, arrows.back(), root));
    const int far = 10 * static_cast<int>(i);
    if (c.incoming[i])
      V(0, l, 200, 300 + far, 100, EndAt::kBox, EndAt::kPoint);
    else
      H(0, l, 100, 200, 400 + far, EndAt::kPoint, EndAt::kBox);
  }
  build_arrow_network();
  const auto v = pm::arrows::ViewArrowNetwork();
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<int> want;
    for (int k : c.downstream[i]) want.push_back(arrows[k]);
    EXPECT_EQ(v.downstream[arrows[i]], want);
    EXPECT_EQ(v.origin[arrows[i]], c.origin[i]);
  }
}

// Segments of the incoming links sit in the vertical table, the outgoing
// ones in the horizontal table, which is walked first; so outgoing links
// register before incoming ones unless all are of one kind. The cases below
// use that to reach each order.
INSTANTIATE_TEST_SUITE_P(
    Points, RegistrationOrderTest,
    ::testing::Values(
        // X and Y join into Z: X->Z, Y->Z, X and Y stay origins.
        PointCase{"join", {true, true, false}, {{2}, {2}, {}}, {true, true, false}},
        // A trunk T branches into B1 and B2: the trunk receives from both.
        PointCase{"branch", {true, false, false}, {{}, {0}, {0}}, {false, true, true}},
        // One in, one out (state 3): nothing flows.
        PointCase{"pass-through", {true, false}, {{}, {}}, {true, true}},
        // Two on each side (state 8): nothing flows.
        PointCase{
            "crossing", {true, true, false, false}, {{}, {}, {}, {}}, {true, true, true, true}},
        // Out, out, then in: state 7 with the incoming arrow; a further
        // outgoing link keeps it.
        PointCase{"branch of three",
                  {false, false, false, true},
                  {{3}, {3}, {3}, {}},
                  {true, true, true, false}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// In, out, out in each order of the tables gives state 7 with the incoming
// arrow as the single arrow.
TEST_F(ArrowNetworkTest, BranchStateDoesNotDependOnRegistrationOrder) {
  // Orders are made by putting each link's end segment in the horizontal
  // table in the order listed (0 = the incoming link T).
  for (const std::vector<int>& order :
       {std::vector<int>{0, 1, 2}, std::vector<int>{1, 2, 0}, std::vector<int>{1, 0, 2}}) {
    SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
    BuildTree();  // a fresh model each round
    const int root = Root(0, -1);
    const int t = Arrow("T"), b1 = Arrow("B1"), b2 = Arrow("B2");
    const int lt = LinkOn(0, Net(0, t, root));
    const int l1 = LinkOn(0, Net(0, b1, root));
    const int l2 = LinkOn(0, Net(0, b2, root));
    for (int k : order) {
      if (k == 0) H(0, lt, 100, 50, 200, EndAt::kBox, EndAt::kPoint);
      if (k == 1) H(0, l1, 100, 200, 400, EndAt::kPoint, EndAt::kBox);
      if (k == 2) H(0, l2, 100, 200, 300, EndAt::kPoint, EndAt::kBox);
    }
    build_arrow_network();
    const auto v = pm::arrows::ViewArrowNetwork();
    EXPECT_EQ(v.downstream[b1], std::vector<int>{t});
    EXPECT_EQ(v.downstream[b2], std::vector<int>{t});
    EXPECT_TRUE(v.downstream[t].empty());
    EXPECT_FALSE(v.origin[t]);
  }
}

// Ends at a box, a junction box and the border take the link's end: no
// point is registered, so two arrows meeting there pass nothing.
TEST_F(ArrowNetworkTest, BoxesJunctionsAndBordersPassNothing) {
  for (EndAt at : {EndAt::kBox, EndAt::kBorder}) {
    SCOPED_TRACE(static_cast<int>(at));
    BuildTree();
    const int root = Root(0, -1);
    const int x = Arrow("X"), y = Arrow("Y"), z = Arrow("Z");
    const int lx = LinkOn(0, Net(0, x, root)), ly = LinkOn(0, Net(0, y, root));
    const int lz = LinkOn(0, Net(0, z, root));
    H(0, lx, 100, 50, 200, EndAt::kBox, at);
    H(0, ly, 150, 50, 200, EndAt::kBox, at);
    H(0, lz, 100, 200, 400, at, EndAt::kBox);
    build_arrow_network();
    const auto v = pm::arrows::ViewArrowNetwork();
    for (int a : {x, y, z}) {
      EXPECT_TRUE(v.downstream[a].empty());
      EXPECT_TRUE(v.origin[a]);
    }
  }
}

// Highlighted (state 3) and selected (state 8) segments are in use like
// normal ones; the registration states 3 and 8 of a point pass nothing
// (covered by the point table). Here: a segment of any drawing state
// counts, a free slot does not.
TEST_F(ArrowNetworkTest, FreeSegmentSlotsAreSkipped) {
  const int root = Root(0, -1);
  const int x = Arrow("X"), y = Arrow("Y"), z = Arrow("Z");
  const int lx = LinkOn(0, Net(0, x, root)), ly = LinkOn(0, Net(0, y, root));
  const int lz = LinkOn(0, Net(0, z, root));
  H(0, lx, 100, 50, 200, EndAt::kBox, EndAt::kPoint);
  m->dgrs[0].page->hsegs[m->dgrs[0].page->nhsegs - 1].live = 3;
  H(0, ly, 150, 50, 200, EndAt::kBox, EndAt::kPoint);
  m->dgrs[0].page->hsegs[m->dgrs[0].page->nhsegs - 1].live = 0;
  H(0, lz, 100, 200, 400, EndAt::kPoint, EndAt::kBox);
  build_arrow_network();
  const auto v = pm::arrows::ViewArrowNetwork();
  EXPECT_TRUE(v.downstream[x].empty()) << "one in, one out: state 3";
  EXPECT_TRUE(v.origin[z]);
}

// A and B only feed each other: no origin upstream, so both end empty.
TEST_F(ArrowNetworkTest, CycleWithoutOriginCommitsToEmptySets) {
  const int e = Ent("Customer");
  const int root = Root(0, -1);
  const int a = Arrow("A"), b = Arrow("B");
  Assoc(a, e);
  Assoc(b, e);
  // At (200, 100): A and B in, B out: A -> B. At (300, 200): B and A in,
  // A out: B -> A.
  const int a1 = LinkOn(0, Net(0, a, root)), b1 = LinkOn(0, Net(0, b, root));
  const int b2 = LinkOn(0, Net(0, b, root));
  const int b3 = LinkOn(0, Net(0, b, root)), a2 = LinkOn(0, Net(0, a, root));
  const int a3 = LinkOn(0, Net(0, a, root));
  V(0, a1, 200, 50, 100, EndAt::kBox, EndAt::kPoint);
  V(0, b1, 200, 150, 100, EndAt::kBox, EndAt::kPoint);
  V(0, b2, 200, 100, 20, EndAt::kPoint, EndAt::kBox);
  V(0, b3, 300, 150, 200, EndAt::kBox, EndAt::kPoint);
  V(0, a2, 300, 250, 200, EndAt::kBox, EndAt::kPoint);
  V(0, a3, 300, 200, 400, EndAt::kPoint, EndAt::kBox);
  build_arrow_network();
  auto v = pm::arrows::ViewArrowNetwork();
  ASSERT_EQ(v.downstream[a], std::vector<int>{b});
  ASSERT_EQ(v.downstream[b], std::vector<int>{a});
  EXPECT_EQ(Commit(), "A\r\n\tDeletions\r\n\t\tCustomer\r\nB\r\n\tDeletions\r\n\t\tCustomer\r\n");
  v = pm::arrows::ViewArrowNetwork();
  EXPECT_TRUE(v.current[a].Pairs().empty());
  EXPECT_TRUE(v.current[b].Pairs().empty());
}

// Which diagrams take part: kind, role, FEO, and one decomposition per
// activity, IDEF3 winning over IDEF0 whichever comes first.
TEST_F(ArrowNetworkTest, OnlyOneDecompositionPerActivityTakesPart) {
  struct Case {
    const char* name;
    std::vector<BYTE> meths;  // decompositions of one activity, in table order
    int taking;               // which of them takes part, -1 none
  };
  for (const Case& c :
       {Case{"IDEF0 then IDEF3", {kMethIdef0, kMethIdef3}, 1},
        Case{"IDEF3 then IDEF0", {kMethIdef3, kMethIdef0}, 0},
        Case{"two IDEF0", {kMethIdef0, kMethIdef0}, 0},
        Case{"DFD then IDEF0", {kMethDfd, kMethIdef0}, 0}, Case{"swim lane", {kMethSwimLane}, -1},
        Case{"org chart", {kMethOrgChart}, -1}}) {
    SCOPED_TRACE(c.name);
    BuildTree();
    const int act = kids[0];
    std::vector<int> made;
    // Made as IDEF0 diagrams, so that the model frees them as such.
    for (BYTE meth : c.meths) {
      made.push_back(NewDecomposition(m, act, d1, 0, kMethIdef0));
      m->dgrs[made.back()].meth = meth;
    }
    build_arrow_network();
    for (int d : made) m->dgrs[d].meth = kMethIdef0;
    const auto parts = pm::arrows::ViewArrowNetwork().parts;
    for (std::size_t i = 0; i < made.size(); ++i) {
      const bool in = std::find(parts.begin(), parts.end(), made[i]) != parts.end();
      EXPECT_EQ(in, static_cast<int>(i) == c.taking) << "diagram " << i;
    }
  }
}

TEST_F(ArrowNetworkTest, NodeTreesAndFeoDiagramsTakeNoPart) {
  BuildTree();
  const int feo = NewDecomposition(m, kids[1], d1, 1, kMethIdef0);
  const int tree = NewDecomposition(m, kids[0], d1, 0, kMethIdef0);
  m->dgrs[tree].kind = kDiagNodeTree;
  build_arrow_network();
  m->dgrs[tree].kind = kDiagDecomposition;  // freed as what it was made
  const auto parts = pm::arrows::ViewArrowNetwork().parts;
  EXPECT_EQ(std::count(parts.begin(), parts.end(), feo), 0);
  EXPECT_EQ(std::count(parts.begin(), parts.end(), tree), 0);
  EXPECT_EQ(std::count(parts.begin(), parts.end(), d1), 1);
}

// Orders receives Invoice from S; its own Customer pairs go.
class SummaryTest : public ArrowNetworkTest {
 protected:
  void SetUp() override {
    customer = Ent("Customer");
    name = Att(customer, "Name");
    invoice = Ent("Invoice");
    const int root = Root(0, -1);
    s = Arrow("Supply");
    u = Arrow("Unused");
    orders = Arrow("Orders");
    const int ls = LinkOn(0, Net(0, s, root)), lu = LinkOn(0, Net(0, u, root));
    const int lo = LinkOn(0, Net(0, orders, root));
    H(0, ls, 100, 50, 200, EndAt::kBox, EndAt::kPoint);
    H(0, lu, 100, 400, 200, EndAt::kBox, EndAt::kPoint);
    V(0, lo, 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  }
  int customer = -1, name = -1, invoice = -1, s = -1, u = -1, orders = -1;
};

TEST_F(SummaryTest, LostAndGainedPairsGiveTheSectionLineByLine) {
  Assoc(orders, customer);
  Assoc(orders, customer, name);
  Assoc(s, invoice);
  build_arrow_network();
  EXPECT_EQ(
      Commit(),
      "Orders\r\n\tDeletions\r\n\t\tCustomer\r\n\t\t\tName\r\n\tAdditions\r\n\t\tInvoice\r\n");
  EXPECT_EQ(m->nassocs, 3) << "commit writes nothing";
}

TEST_F(SummaryTest, NoChangeGivesNull) {
  Assoc(s, invoice);
  Assoc(orders, invoice);
  build_arrow_network();
  EXPECT_EQ(Commit(), "<null>");
}

// The store writes every current set in arrow order, pairs ascending, with
// the carry bit only under both merge flags.
TEST_F(SummaryTest, StoreAddsPairsInAscendingOrderWithCarryOnlyUnderBothFlags) {
  for (DWORD flags :
       {DWORD{0}, kModelMergeControl, kModelMergeSub, kModelMergeControl | kModelMergeSub}) {
    SCOPED_TRACE(flags);
    for (int i = 0; i < m->assocslots; ++i)
      if (m->assocs[i].icom != kFreeDataUsageSlot) Free(m->assocs, m->assoc_ids, m->nassocs, i);
    m->mflags = flags;
    m->icoms[orders].inuse = 1;
    Assoc(s, invoice);
    Assoc(s, customer, name);
    Assoc(s, customer);
    build_arrow_network();
    Commit();
    store_arrow_network();
    const int carry = flags == (kModelMergeControl | kModelMergeSub) ? 0x02 : 0;
    const std::vector<AssocRow> want = {
        {s, customer, -1, carry},        {s, customer, name, carry},
        {s, invoice, -1, carry},         {orders, customer, -1, carry},
        {orders, customer, name, carry}, {orders, invoice, -1, carry}};
    EXPECT_EQ(Rows(), want);
    EXPECT_EQ(m->nassocs, 6);
    EXPECT_EQ((m->icoms[orders].inuse & kIcomAssocChanged) != 0, carry != 0);
  }
}

// Origin marks: set on origins only, cleared by the clear.
TEST_F(SummaryTest, FlagsMarkOriginArrowsOnly) {
  build_arrow_network();
  flag_network_arrows();
  EXPECT_TRUE(m->icoms[s].inuse & kIcomOriginMark);
  EXPECT_TRUE(m->icoms[u].inuse & kIcomOriginMark);
  EXPECT_FALSE(m->icoms[orders].inuse & kIcomOriginMark);
  clear_network_arrow_flags();
  EXPECT_FALSE(m->icoms[s].inuse & kIcomOriginMark);
  free_arrow_network();
  EXPECT_FALSE(pm::arrows::ViewArrowNetwork().built);
}

// Association rows whose arrow is outside the table or free are ignored.
TEST_F(SummaryTest, RowsOfUnknownArrowsAreIgnored) {
  Assoc(m->icomslots + 5, invoice);
  build_arrow_network();
  EXPECT_EQ(Commit(), "<null>");
}

}  // namespace
}  // namespace pm::test
