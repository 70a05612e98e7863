// Cost centre table operations and the cost roll-up on small models with
// decompositions, override bits and a decomposition that shows its own
// activity.
#include "modelstudio/exchange/core/cost_centres.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/activity_list.h"

using pm::exchange::calc_act_cost;
using pm::exchange::calc_act_duration;
using pm::exchange::calc_act_total_cost;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

namespace {

// The model has no centres or activities of its own making yet, and each test builds the
// decomposition it needs from the helpers below.
class CostCentresTest : public pm::test::ShellModelTest {
 protected:
  // The name is replaced by an allocated copy, the old one being freed first, because the delete
  // question quotes the model's name.
  CostCentresTest() {
    m_ = NewModel();
    farzfree(m_->name);
    m_->name = pm::procdata::DupText("Plant");
  }

  int Ccent(const char* name) {
    return pm::exchange::new_ccent(m_, pm::procdata::DupText(name), nullptr);
  }
  // The field names do not tell the two values apart: aval1 holds the frequency and aval0 the
  // duration.
  int Leaf(const char* name, double frequency, double duration) {
    const int a = Rec(m_, name);
    m_->acts[a].aval1 = frequency;
    m_->acts[a].aval0 = duration;
    return a;
  }
  // Parent `top` on the context diagram, decomposed into the given children.
  int Decompose(int parent, std::initializer_list<int> children) {
    const int d = NewDiagram(m_, parent, 0);
    for (int c : children) Box(m_, d, c);
    return d;
  }

  sModel* m_ = nullptr;
};

// Build has two children: Cut with frequency 2 and duration 1.5, and Weld with frequency 0.5 and
// duration 4. Each child's cost and duration count times its own frequency.
TEST_F(CostCentresTest, RollUpWeighsChildrenByFrequencyAndSumsAllCentres) {
  const int a = Ccent("Labour"), b = Ccent("Parts");
  const int top = TopActivity(m_, "Build");
  // Like the cost of 1000 below, this duration must not show in any result, since the activity has
  // a decomposition.
  m_->acts[top].aval0 = 99;
  const int c1 = Leaf("Cut", 2, 1.5), c2 = Leaf("Weld", 0.5, 4);
  set_actcost(m_, c1, a, 10);
  set_actcost(m_, c2, a, 4);
  set_actcost(m_, c1, b, 1);
  set_actcost(m_, c2, b, 6);
  set_actcost(m_, top, a, 1000);  // not used: the decomposition decides
  Decompose(top, {c1, c2});
  double duration = -1;
  // 2 x 10 for Cut plus 0.5 x 4 for Weld gives 22.
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, a, &duration, nullptr), 22);
  EXPECT_DOUBLE_EQ(duration, 2 * 1.5 + 0.5 * 4);
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, b, nullptr, nullptr), 2 * 1 + 0.5 * 6);
  // Centre -1 means the sum over all centres: Cut has 10 + 1 = 11 and Weld 4 + 6 = 10, so the
  // result is 27, the same as 22 for Labour plus 5 for Parts.
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, -1, nullptr, nullptr), 2 * 11 + 0.5 * 10);
  EXPECT_DOUBLE_EQ(calc_act_duration(m_, top, nullptr), 5);
  // One shared index gives the same figures.
  CActidToDgridIdx index(m_);
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, a, nullptr, &index), 22);
}

TEST_F(CostCentresTest, LeafTotalIsItsCentreSumTimesItsFrequency) {
  const int a = Ccent("Labour"), b = Ccent("Parts");
  const int leaf = Leaf("Paint", 2, 1);
  set_actcost(m_, leaf, a, 3);
  set_actcost(m_, leaf, b, 4);
  int flag = -1;
  // (3 + 4) x 2 = 14. The flag comes back as 0 here and as 1 for an activity that keeps its own
  // costs by the override bit.
  EXPECT_DOUBLE_EQ(calc_act_total_cost(m_, leaf, &flag, nullptr), 14);
  EXPECT_EQ(flag, 0);
}

// The activity's own values are cost 5 and duration 7. Its child would give 3 x 10 = 30 and 3 x 2
// = 6, so each figure tells which way was taken.
TEST_F(CostCentresTest, OverrideKeepsOwnValuesUnlessAReportRollsUpAllNonLeafCosts) {
  const int a = Ccent("Labour");
  const int top = TopActivity(m_, "Build");
  m_->acts[top].aval0 = 7;
  m_->acts[top].aval1 = 1;
  set_actcost(m_, top, a, 5);
  const int child = Leaf("Cut", 3, 2);
  set_actcost(m_, child, a, 10);
  Decompose(top, {child});
  // The bit is added to inuse with an or, since the same field also holds the mark that the slot
  // is in use.
  m_->acts[top].inuse |= kActInuseOverrideCosts;
  struct Case {
    const char* name;
    int inReport, leaf;
    double cost, duration;
  };
  for (const Case& c :
       {Case{"no report", 0, 0, 5, 7}, Case{"report without option", 1, 0, 5, 7},
        Case{"option outside a report", 0, 1, 5, 7}, Case{"report with option", 1, 1, 30, 6}}) {
    SCOPED_TRACE(c.name);
    // Both globals have to be set for the roll-up to pass over the override; either one alone
    // leaves the activity's own values in force.
    g_inrptfn = c.inReport;
    g_leafflg = c.leaf;
    double duration = 0;
    EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, a, &duration, nullptr), c.cost);
    EXPECT_DOUBLE_EQ(duration, c.duration);
    EXPECT_DOUBLE_EQ(calc_act_duration(m_, top, nullptr), c.duration);
  }
  // The globals outlive the test, so they are put back, both for the total below and for the tests
  // that run later.
  g_inrptfn = g_leafflg = 0;
  int flag = 0;
  EXPECT_DOUBLE_EQ(calc_act_total_cost(m_, top, &flag, nullptr), 5);
  EXPECT_EQ(flag, 1);
}

// The only box on the diagram has activity -1, so there is nothing to sum. The result is then the
// activity's own 12 and 8 and not zero.
TEST_F(CostCentresTest, DecompositionWithoutActivityBoxesGivesOwnValues) {
  const int a = Ccent("Labour");
  const int top = TopActivity(m_, "Build");
  m_->acts[top].aval0 = 8;
  set_actcost(m_, top, a, 12);
  const int d = Decompose(top, {});
  Box(m_, d, -1);
  double duration = 0;
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, a, &duration, nullptr), 12);
  EXPECT_DOUBLE_EQ(duration, 8);
}

TEST_F(CostCentresTest, DecompositionShowingItsOwnActivityOrAnAncestorEnds) {
  const int a = Ccent("Labour");
  const int top = TopActivity(m_, "Build");
  const int child = Leaf("Cut", 2, 1);
  m_->acts[top].aval1 = 3;
  m_->acts[top].aval0 = 4;
  set_actcost(m_, top, a, 5);
  set_actcost(m_, child, a, 10);
  // top's decomposition shows top itself and child; child's shows top.
  Decompose(top, {top, child});
  const int d2 = NewDiagram(m_, child, 1);
  Box(m_, d2, top);
  // From child: top rolls up, and on its diagram top and child, both on the
  // path, count their own values: 3 x (3 x 5 + 2 x 10). From top: itself
  // 3 x 5, plus child, whose diagram shows top (own 3 x 5), times 2.
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, child, a, nullptr, nullptr), 105);
  double duration = 0;
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, top, a, &duration, nullptr), 15 + 2 * 15);
  // The duration takes the same path as the cost: top itself gives 3 x 4 = 12 and child gives
  // twice top's 12, which makes 36. The child's own duration of 1 is not used, because it has a
  // diagram.
  EXPECT_DOUBLE_EQ(duration, 3 * 4 + 2 * (3 * 4));
}

TEST_F(CostCentresTest, NegativeActivityGivesZeroAndLeavesOutArguments) {
  // The value 42 is there to show that the call returns 0 without writing to the duration or the
  // flag.
  double duration = 42;
  int flag = 42;
  EXPECT_EQ(calc_act_cost(m_, -1, -1, &duration, nullptr), 0);
  EXPECT_EQ(calc_act_total_cost(m_, -1, &flag, nullptr), 0);
  EXPECT_EQ(calc_act_duration(m_, -1, nullptr), 0);
  EXPECT_EQ(duration, 42);
  EXPECT_EQ(flag, 42);
}

TEST_F(CostCentresTest, EleventhCentreOfTenFullSlotsGrowsTheTableToTwenty) {
  for (int i = 0; i < 10; ++i) Ccent(("C" + std::to_string(i)).c_str());
  ASSERT_EQ(m_->costctrslots, 10);
  // Adding the first ten centres may have marked the model as changed. The bit is cleared so that
  // the check below speaks for the eleventh alone.
  m_->mflags &= ~kModelChanged;
  EXPECT_EQ(Ccent("Eleventh"), 10);
  EXPECT_EQ(m_->costctrslots, 20);
  EXPECT_EQ(m_->ncostctrs, 11);
  EXPECT_NE(m_->mflags & kModelChanged, 0u);
  // The slots gained by growing must read as free, since a later search for a free slot goes by
  // inuse.
  for (int i = 11; i < 20; ++i) EXPECT_EQ(m_->costctrs[i].inuse, 0);
  EXPECT_EQ(pm::exchange::find_ccent(m_, "Eleventh"), 10);
  // The search by name distinguishes capitals.
  EXPECT_EQ(pm::exchange::find_ccent(m_, "eleventh"), -1);
}

TEST_F(CostCentresTest, NewCentreReusesAFreeSlotAndCorrectsABadCount) {
  for (int i = 0; i < 10; ++i) Ccent(("C" + std::to_string(i)).c_str());
  // A free slot below the count and one in use above it: the first free one.
  pm::exchange::del_ccent(m_, 3, 0);
  // The delete above passed 0 and so asked nothing. It left nine centres in use, and the count is
  // now made wrong on purpose.
  m_->ncostctrs = 5;
  EXPECT_EQ(Ccent("Again"), 3);
  // No free slot at all but a count too small: the message, then growth.
  m_->ncostctrs = 5;
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  // The count of 5 promises room in a table whose ten slots are all in use. The count is corrected
  // to 10 first, then the table grows and the new centre takes slot 10.
  EXPECT_EQ(Ccent("Grown"), 10);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Correcting bad activity count.");
  EXPECT_EQ(m_->costctrslots, 20);
  EXPECT_EQ(m_->ncostctrs, 11);
}

TEST_F(CostCentresTest, DeleteAsksAndRemovesOnlyThatCentresRecordsReferentsIncluded) {
  const int c0 = Ccent("Labour"), c1 = Ccent("Parts"), c2 = Ccent("Energy"), c3 = Ccent("Rent");
  const int act = Leaf("Cut", 1, 1);
  const int ref = Rec(m_, nullptr, 1, 2);  // a referent named by an arrow
  // The costs are 10, 11, 12 and 13, one record for each centre.
  for (int c : {c0, c1, c2, c3}) set_actcost(m_, act, c, 10.0 + c);
  set_actcost(m_, ref, c2, 1);
  set_actcost(m_, ref, c3, 2);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDNO);
  EXPECT_EQ(pm::exchange::del_ccent(m_, c2, 1), 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "Are you sure you want to DELETE Cost Center\n\nEnergy\n\nand all of its associated "
            "costs from the model\n\nPlant?");
  // After the answer No all four records are still there.
  EXPECT_EQ(m_->acts[act].ncosts, 4);
  box->Answer(IDYES);
  EXPECT_EQ(pm::exchange::del_ccent(m_, c2, 1), 1);
  EXPECT_EQ(m_->ncostctrs, 3);
  EXPECT_EQ(m_->costctrs[c2].inuse, 0);
  ASSERT_EQ(m_->acts[act].ncosts, 3);
  // The records now name centres 0, 1 and 3. The third one still says 3, because deleting a centre
  // leaves a hole in the table and moves nothing.
  EXPECT_EQ(m_->acts[act].costs[2].ccent, c3) << "indexes of later centres stay";
  ASSERT_EQ(m_->acts[ref].ncosts, 1) << "a referent's record of the centre goes too";
  EXPECT_EQ(m_->acts[ref].costs[0].ccent, c3);

  // Packing closes the hole: Rent moves from slot 3 to slot 2, and cost records that named 3 now
  // name 2. Centres below the hole keep their numbers, and the count was already right.
  pm::exchange::pack_ccents(m_);
  EXPECT_STREQ(m_->costctrs[2].name, "Rent");
  EXPECT_EQ(m_->costctrs[3].inuse, 0);
  EXPECT_EQ(m_->acts[act].costs[2].ccent, 2);
  EXPECT_EQ(m_->acts[ref].costs[0].ccent, 2) << "referents are renumbered with the rest";
  EXPECT_EQ(m_->acts[act].costs[1].ccent, c1);
  EXPECT_EQ(m_->ncostctrs, 3);
}

// Three cases side by side: a cost of exactly 0, a cost of 0.01, and a cost of 5 that stands only
// on a referent. Only the second counts.
TEST_F(CostCentresTest, HasCostsOnlyForNonZeroCostsOfOwnNamedActivities) {
  const int c0 = Ccent("Labour"), c1 = Ccent("Parts"), c2 = Ccent("Energy");
  const int act = Leaf("Cut", 1, 1);
  const int ref = Rec(m_, nullptr, 1, 3);
  set_actcost(m_, act, c0, 0.0);
  set_actcost(m_, act, c1, 0.01);
  set_actcost(m_, ref, c2, 5);
  EXPECT_EQ(pm::exchange::ccent_has_costs(m_, c0), 0);
  EXPECT_EQ(pm::exchange::ccent_has_costs(m_, c1), 1);
  EXPECT_EQ(pm::exchange::ccent_has_costs(m_, c2), 0);
  // A known name returns its existing index. An unknown one takes the next slot, 3, with no
  // definition.
  EXPECT_EQ(pm::exchange::find_or_add_ccent(m_, "Parts"), c1);
  EXPECT_EQ(pm::exchange::find_or_add_ccent(m_, "Tools"), 3);
  EXPECT_EQ(m_->costctrs[3].defn, nullptr);
}

}  // namespace
