#include "reportdata/resulttable/resulttable.h"

#include <gtest/gtest.h>

TEST(RtmCore, Smoke) { EXPECT_EQ(rtm_create("x", 0, 1), 1u); }
