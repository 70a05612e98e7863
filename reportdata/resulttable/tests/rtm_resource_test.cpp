/*
 * Loads tables from the resources of a test module and compares their names, columns, rows and
 * cells with the expected contents. Reading ends at an all-empty row, unless it is the first, and
 * a row that the data does not finish is dropped. A load that fails returns handle 0.
 */
#include "platform/core/module.h"
#include "reportdata/resulttable/tests/rtm_test_util.h"

namespace {
using namespace rtmtest;
using Resource = RtmTest;

HMODULE Module() { return pm::platform::GetOrCreateModule("rtmtest"); }

TEST_F(Resource, RowsEndAtTheFirstAllEmptyRow) {
  HRTM t = rtm_load_from_resource("PEOPLE", Module());
  ASSERT_NE(t, 0u);
  EXPECT_STREQ(rtm_name(t), "People");
  ASSERT_EQ(rtm_get_ncols(t), 3);
  EXPECT_STREQ(rtm_col_name(t, 1), "Age");
  EXPECT_EQ(rtm_col_type(t, 2), RTM_COL_LONG);
  ASSERT_EQ(rtm_get_nrows(t), 2u);
  EXPECT_EQ(Text(0, Row(t, 0)), "Ann");
  EXPECT_EQ(Num(1, Row(t, 0)), 30);
  EXPECT_EQ(Text(0, Row(t, 1)), "Bob");
  EXPECT_EQ(Num(1, Row(t, 1)), -2);
  // Column kinds other than 16-bit numbers and texts get no value.
  EXPECT_EQ(Num(2, Row(t, 1)), 0);
}

TEST_F(Resource, TheFirstRowIsKeptEvenWhenEmpty) {
  HRTM t = rtm_load_from_resource("EMPTYFIRST", Module());
  ASSERT_NE(t, 0u);
  ASSERT_EQ(rtm_get_nrows(t), 1u);
  EXPECT_EQ(Num(0, Row(t, 0)), 0);
}

TEST_F(Resource, ARowCutShortByTheEndIsDropped) {
  HRTM t = rtm_load_from_resource("CUTSHORT", Module());
  ASSERT_NE(t, 0u);
  ASSERT_EQ(rtm_get_nrows(t), 1u);
  EXPECT_EQ(Text(0, Row(t, 0)), "one");
}

TEST_F(Resource, AMissingResourceLeavesNoTable) {
  for (const char* name : {"NOROWS", "NOCOLS", "NOSUCHTABLE", "BADHEADER"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rtm_load_from_resource(name, Module()), 0u);
  }
  EXPECT_EQ(rtm_load_from_resource("PEOPLE", pm::platform::GetOrCreateModule("elsewhere")), 0u);
  // Handle 1 going to this new table shows that none of the five failed loads above left a table
  // holding it.
  EXPECT_EQ(rtm_create("probe", 0, 0), 1u);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
