#pragma once
// Fixture of the COM tests: a fresh runtime per test, and the proof at its
// end that every object, string and array made during the test was freed.
#include <gtest/gtest.h>

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace pm::com::test {

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    // Error information a test left for the thread is the thread's, not a leak.
    SetErrorInfo(0, nullptr);
    CoUninitialize();
    ResetComRuntime();
    EXPECT_EQ(LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(LiveArrayCount(), 0) << "SAFEARRAYs still allocated";
  }
};

}  // namespace pm::com::test
