// The reports' hosts as the program leaves them once started: each one is
// the implementing part's, none the empty default.
#include <gtest/gtest.h>

#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/report_calls.h"

namespace {

using ReportsHostsTest = pm::test::ProgramTest;

TEST_F(ReportsHostsTest, AfterStartUpEachIsItsPartsOwn) {
  using namespace pm::reports;
  EXPECT_EQ(dynamic_cast<NoReportWindows*>(&CurrentReportWindowHost()), nullptr);
  EXPECT_EQ(dynamic_cast<NoReportDde*>(&CurrentReportDdeHost()), nullptr);
  EXPECT_EQ(dynamic_cast<NoReportWriter*>(&CurrentReportWriterHost()), nullptr);
  EXPECT_EQ(dynamic_cast<NoUdpFilter*>(&CurrentUdpFilterHost()), nullptr);
  EXPECT_EQ(dynamic_cast<NoUsageStatus*>(&CurrentUsageStatusHost()), nullptr);
  // The data usage merge's report is the reports' too.
  EXPECT_EQ(dynamic_cast<pm::modelfiles::DataUsageReportDefaults*>(
                &pm::modelfiles::CurrentDataUsageReportHost()),
            nullptr);
}

}  // namespace
