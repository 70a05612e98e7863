// The cost editor's totals, moves, cell commits and Cancel on a small model
// with two cost centres.
#include "modelstudio/proppages/core/activity_costs.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"

using namespace pm::proppages;

namespace {

// Gives each test an activity without a decomposition that costs 10 in Warehouse and 2.5 in
// Assembly, with duration 4 and frequency 3. Warehouse takes its slot first, so table order
// differs from name order.
class ActivityCostsTest : public pm::test::ShellModelTest {
 protected:
  ActivityCostsTest() {
    // The cost host outlives a single test, so it is reset on both sides; a test may install a
    // local object whose pointer must not reach the next test.
    SetCostHost(nullptr);
    m_ = NewModel();
    act_ = TopActivity(m_, "Ship");
    m_->costdps = 0x02;  // 0 in diagrams, 2 in reports
    // One place for durations and two for frequencies, hence the texts "4.0" and "3.00" below.
    m_->durdps = 1;
    m_->freqdps = 2;
    warehouse_ = AddCcent("Warehouse");
    assembly_ = AddCcent("Assembly");
    m_->acts[act_].aval0 = 4;
    m_->acts[act_].aval1 = 3;
    set_actcost(m_, act_, warehouse_, 10);
    set_actcost(m_, act_, assembly_, 2.5);
  }
  ~ActivityCostsTest() override { SetCostHost(nullptr); }

  // A new cost centre in the first free slot of the table.
  int AddCcent(const char* name) {
    int slot = 0;
    while (slot < m_->costctrslots && m_->costctrs[slot].inuse) ++slot;
    // With no free slot the table grows by one. The array may move, so callers keep the index, not
    // a pointer.
    if (slot == m_->costctrslots) {
      m_->costctrs = static_cast<sCcent*>(
          farzrecalloc(m_->costctrs, m_->costctrslots, m_->costctrslots + 1, sizeof(sCcent)));
      ++m_->costctrslots;
    }
    ++m_->ncostctrs;
    m_->costctrs[slot] = sCcent{};
    m_->costctrs[slot].name = pm::procdata::DupText(name);
    m_->costctrs[slot].inuse = 1;
    return slot;
  }

  sModel* m_ = nullptr;
  int act_ = -1;
  int warehouse_ = -1;
  int assembly_ = -1;
};

}  // namespace

TEST_F(ActivityCostsTest, LeafShowsItsCostsInNameOrderWithTotals) {
  ActivityCostState s(m_, act_);
  s.Load();
  s.Initialise();
  EXPECT_TRUE(s.NoDecomposition());
  EXPECT_EQ(s.NoteMessage(), pm::uiresources::kStrActivityNODecomposition);
  EXPECT_TRUE(s.Editable());
  ASSERT_EQ(s.Rows().size(), 2u);
  EXPECT_EQ(s.Rows()[0].name, "Assembly");
  EXPECT_EQ(s.Rows()[0].text, "2.50");
  EXPECT_EQ(s.Rows()[1].name, "Warehouse");
  EXPECT_EQ(s.TotalText(), "12.50");
  // 12.50 * 3 = 37.50, and below 4 * 3 = 12.00: the duration product has two places although the
  // duration itself shows one.
  EXPECT_EQ(s.TotalTimesFrequencyText(), "37.50");
  EXPECT_EQ(s.DurationText(), "4.0");
  EXPECT_EQ(s.DurationTimesFrequencyText(), "12.00");
}

TEST_F(ActivityCostsTest, DecompositionFollowsTheOverrideBit) {
  // A diagram under the activity is what turns it from a leaf into a decomposed one.
  NewDiagram(m_, act_, 0);
  ActivityCostState s(m_, act_);
  s.Initialise();
  EXPECT_FALSE(s.NoDecomposition());
  EXPECT_EQ(s.NoteMessage(), pm::uiresources::kStrDataFromDecompositions);
  EXPECT_FALSE(s.Editable());
  s.SetOverride(true);
  // The bit is in the model as soon as SetOverride returns, not only in the editing state.
  EXPECT_NE(m_->acts[act_].inuse & kActInuseOverrideCosts, 0);
  EXPECT_EQ(s.NoteMessage(), pm::uiresources::kStrDataFromLevel);
  EXPECT_TRUE(s.Editable());
}

// An empty text stores 0, while blanks alone keep the old cost. CommitCost answers false both for
// an unchanged and for a refused text; only the refusal string tells them apart.
TEST_F(ActivityCostsTest, CellTextsStoreAsTheRulesSay) {
  struct Case {
    const char* text;
    double stored;
    bool changed;
    bool refused;
  };
  for (const Case& c : {Case{"7", 7, true, false}, Case{"", 0, true, false},
                        Case{"   ", 2.5, false, false}, Case{"2.5", 2.5, false, false},
                        // Below zero is a cost; digits past those shown are
                        // rounded off, so that the cell shows what is used.
                        Case{"-80", -80, true, false}, Case{"12.345", 12.35, true, false},
                        // No number, one past a double and one past what a
                        // cost may hold (which the IDL text would refuse)
                        // keep the old one, with a refusal.
                        Case{"abc", 2.5, false, true}, Case{"1e400", 2.5, false, true},
                        Case{"2e13", 2.5, false, true}, Case{"7x", 2.5, false, true}}) {
    SCOPED_TRACE(c.text);
    // Set again for each case, since the one before may have stored another cost.
    set_actcost(m_, act_, assembly_, 2.5);
    ActivityCostState s(m_, act_);
    s.Initialise();
    std::string refusal;
    EXPECT_EQ(s.CommitCost(0, c.text, &refusal), c.changed);  // row 0: Assembly
    EXPECT_DOUBLE_EQ(calc_act_cost(m_, act_, assembly_, nullptr, nullptr), c.stored);
    // Warehouse's 10 is not touched, so -80 in Assembly makes the total -70.
    EXPECT_DOUBLE_EQ(s.TotalCost(), 10 + c.stored);
    if (c.refused) {
      EXPECT_NE(refusal.find(std::string("\"") + c.text + "\""), std::string::npos) << refusal;
      EXPECT_NE(refusal.find("-1000000000000 to 1000000000000"), std::string::npos) << refusal;
    } else {
      EXPECT_TRUE(refusal.empty()) << refusal;
    }
  }
}

// With two rows, one step down from row 1 lands on 0 and one step up from row 0 on 1.
TEST_F(ActivityCostsTest, MovesWrapAtBothEnds) {
  ActivityCostState s(m_, act_);
  s.Initialise();
  EXPECT_EQ(s.MoveRow(0, +1), 1);
  EXPECT_EQ(s.MoveRow(1, +1), 0);
  EXPECT_EQ(s.MoveRow(0, -1), 1);
}

TEST_F(ActivityCostsTest, DurationAndFrequencyTakeOnlyNumbers) {
  ActivityCostState s(m_, act_);
  s.Initialise();
  std::string rewrite, refusal;
  EXPECT_FALSE(s.TakeDuration("soon", rewrite, &refusal));
  EXPECT_EQ(rewrite, "4.0") << "the kept duration is shown again";
  EXPECT_NE(refusal.find("\"soon\""), std::string::npos) << refusal;
  EXPECT_DOUBLE_EQ(m_->acts[act_].aval0, 4);
  refusal.clear();
  // Stored as shown, at the field's places.
  EXPECT_TRUE(s.TakeDuration("6.26", rewrite, &refusal));
  EXPECT_EQ(rewrite, "6.3");
  EXPECT_DOUBLE_EQ(m_->acts[act_].aval0, 6.3);
  EXPECT_TRUE(refusal.empty());
  // 3 is the frequency already held, so the answer is false without being a refusal, yet the text
  // is still rewritten at two places.
  EXPECT_FALSE(s.TakeFrequency("3", rewrite));
  EXPECT_EQ(rewrite, "3.00");
  // Below zero, no finite number and letters keep the frequency, each with
  // its refusal naming the range.
  for (const char* text : {"-3", "1e999", "3,5x", "inf", "nan"}) {
    SCOPED_TRACE(text);
    // Cleared each round so that the checks below see the message for this text and not an earlier
    // one.
    refusal.clear();
    EXPECT_FALSE(s.TakeFrequency(text, rewrite, &refusal));
    EXPECT_EQ(rewrite, "3.00");
    EXPECT_DOUBLE_EQ(m_->acts[act_].aval1, 3);
    EXPECT_NE(refusal.find(std::string("\"") + text + "\""), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("0 to 1000000000000"), std::string::npos) << refusal;
  }
}

// Load runs before the first edit, so the values to come back are the fixture's: 10, 2.5, 4 and 3,
// with the override bit clear.
TEST_F(ActivityCostsTest, CancelRestoresCostsDurationFrequencyAndOverride) {
  NewDiagram(m_, act_, 0);
  ActivityCostState s(m_, act_);
  s.Load();
  s.Initialise();
  // The override comes first because costs of a decomposed activity are not editable without it.
  s.SetOverride(true);
  // Row 1 is Warehouse, as rows stand in name order.
  s.CommitCost(1, "99");
  std::string rewrite;
  s.TakeDuration("8", rewrite);
  s.TakeFrequency("9", rewrite);
  s.Restore();
  const sActiv& a = m_->acts[act_];
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, act_, warehouse_, nullptr, nullptr), 10);
  EXPECT_DOUBLE_EQ(calc_act_cost(m_, act_, assembly_, nullptr, nullptr), 2.5);
  EXPECT_DOUBLE_EQ(a.aval0, 4);
  EXPECT_DOUBLE_EQ(a.aval1, 3);
  EXPECT_EQ(a.inuse & kActInuseOverrideCosts, 0);
}

TEST_F(ActivityCostsTest, NoCostCentresGivesAnEmptyGridAndTheRolledUpDuration) {
  // Only the count is zeroed; the slots stay in the table marked in use, so the empty grid must
  // follow from the count.
  m_->ncostctrs = 0;
  struct RolledUp : LeafCosts {
    double calcActDuration(sModel*, int, CActidToDgridIdx*) override { return 42.0; }
  } costs;
  // Installed before Initialise, so that the state gets 42 from this host in place of the stored
  // duration 4.
  SetCostHost(&costs);
  ActivityCostState s(m_, act_);
  s.Initialise();
  EXPECT_TRUE(s.Rows().empty());
  EXPECT_DOUBLE_EQ(s.TotalCost(), 0);
  EXPECT_DOUBLE_EQ(s.Duration(), 42);
  // With no rows there is nothing to wrap to, and the answer is -1.
  EXPECT_EQ(s.MoveRow(0, 1), -1);
}
