// The Activity Based Costing Report over scripted controls of template 444:
// cost centers within activities, activities within cost centers, the cost
// centers alone, rolling up an activity with the override flag, and the
// object kinds of the Diagram Object Report put back at close.
#include "modelstudio/reports/core/cost_report/cost_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"

namespace pm::test {
namespace {

using namespace pm::reports;

std::vector<std::string> g_shown;

class CostReportTest : public ScanPageTest {
 protected:
  CostReportTest() {
    g_shown.clear();
    ResetAbcReport();
    g_act_ordering = 2;
    g_leafflg = 0;
    SetReportWindowHost(&previews_);
    g_keepcolhdrs = 0;
    g_inrptfn = 1;
    top_ = TopActivity(m_, "Top");
    d0_ = Child(0, top_);
    build_ = Act("Build"), audit_ = Act("Audit");
    BoxAt(d0_, build_, 100, 100, 200, 160);
    BoxAt(d0_, audit_, 300, 100, 400, 160);
    m_->ncostctrs = 2;
    m_->costctrs[0].name = pm::procdata::DupText("Labour");
    m_->costctrs[0].defn = pm::procdata::DupText("Wages");
    m_->costctrs[0].inuse = 1;
    m_->costctrs[1].name = pm::procdata::DupText("Transport");
    m_->costctrs[1].inuse = 1;
    m_->costdps = 0;
    m_->acts[build_].aval1 = m_->acts[audit_].aval1 = 1;
    set_actcost(m_, build_, 0, 100.0);
    set_actcost(m_, build_, 1, 40.0);
    MakeCurrent(m_, 0);
    d_.onCommand = [this](int id, int code) { AbcReportCommand(d_, id, code); };
  }
  ~CostReportTest() override {
    ResetAbcReport();
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    SetReportWindowHost(nullptr);
    g_inrptfn = 0;
    g_leafflg = 0;
  }
  void Tick(int id, bool on) {
    d_.SetCheck(id, on);
    AbcReportCommand(d_, id);
  }
  // Only the given choices, tab delimited unless another format is given.
  std::string Preview(std::initializer_list<int> choices, int format = 669) {
    for (int id : {616, 681, 600, 797, 708, 717, 796, 644, 645})
      if (d_.IsChecked(id)) Tick(id, false);
    for (int id : choices) Tick(id, true);
    Tick(format, true);
    const size_t before = g_shown.size();
    AbcReportCommand(d_, kCostPreview);
    return g_shown.size() > before ? g_shown.back() : "(none)";
  }

  pm::test::KeptPreviews previews_{g_shown};
  ScriptedControls d_;
  int top_, d0_, build_, audit_;
};

TEST_F(CostReportTest, ThreeLayouts) {
  g_atyps = 0x1F;
  AbcReportInit(d_);
  EXPECT_EQ(g_atyps, 0x01);
  EXPECT_FALSE(d_.IsEnabled(kTotalsBox));
  // Cost centers within activity, repeating group: the centers with a cost joined.
  Tick(kCentersWithinActivity, true);
  Tick(673, true);
  Tick(677, true);
  EXPECT_EQ(Preview({616, 708}),
            "Top\tLabour + Transport\r\nBuild\tLabour + Transport\r\nAudit\t\r\n");
  // Activities within cost centers, filled: each center, then every activity.
  Tick(kActivitiesWithinCenters, true);
  Tick(674, true);
  // Amounts right-aligned in 16 outside the labeled and repeating-group layouts.
  const auto pad = [](const char* n) { return std::string(16 - std::strlen(n), ' ') + n; };
  EXPECT_EQ(Preview({708, 616, 797}), "Labour\tTop\t" + pad("100") + "\r\nLabour\tBuild\t" +
                                          pad("100") + "\r\nLabour\tAudit\t" + pad("0") +
                                          "\r\nTransport\tTop\t" + pad("40") +
                                          "\r\nTransport\tBuild\t" + pad("40") +
                                          "\r\nTransport\tAudit\t" + pad("0") + "\r\n");
  // Cost centers only: the activity boxes go and the context's costs show.
  Tick(616, true);
  Tick(kCentersOnly, true);
  EXPECT_FALSE(d_.IsChecked(616));
  EXPECT_FALSE(d_.IsEnabled(616));
  EXPECT_EQ(Preview({708, 717, 796}, 667),
            "\r\nCost Center: Labour\r\nCost Center Definition: Wages\r\nCost Center Cost ($ "
            "U.S.): 100\r\n"
            "\r\nCost Center: Transport\r\nCost Center Cost ($ U.S.): 40\r\n");
  AbcReportCommand(d_, IDOK);
  EXPECT_EQ(g_atyps, 0x1F);
  // The Diagram Object Report then still has one row per object.
  g_atyps = 0x01;
  prepare_object_rows();
  ASSERT_NE(g_object_rows, nullptr);
  EXPECT_EQ(g_object_rows->nrows, 3);
}

TEST_F(CostReportTest, NonLeafCostsRollUpAnOverriddenActivity) {
  set_actcost(m_, top_, 0, 7.0);
  m_->acts[top_].inuse |= kActInuseOverrideCosts;
  AbcReportInit(d_);
  Tick(kCentersWithinActivity, true);
  Tick(674, true);
  EXPECT_NE(Preview({616, 797}, 667).find("Activity Name: Top\r\nActivity Cost    ($ U.S.): 7\r\n"),
            std::string::npos);
  // Rolled up: Build's 100 + 40 times its frequency 1, Audit's nothing.
  Tick(kLeafCostsBox, true);
  EXPECT_NE(
      Preview({616, 797}, 667).find("Activity Name: Top\r\nActivity Cost    ($ U.S.): 140\r\n"),
      std::string::npos);
  AbcReportCommand(d_, IDOK);
}

}  // namespace
}  // namespace pm::test
