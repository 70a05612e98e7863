#pragma once
// Helpers of the result table tests: a fixture with a fresh table list and
// the warnings shown, and small table builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reportdata/resulttable/rtm_platform.h"

namespace rtmtest {

class RtmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::resulttable::ResetForTests();
    pm::resulttable::sys::ClearShownWarningsForTest();
  }
  void TearDown() override { pm::resulttable::ResetForTests(); }

  // The texts of the "RTM" warnings shown since the last call.
  std::vector<std::string> Shown() {
    auto shown = pm::resulttable::sys::ShownWarningsForTest();
    pm::resulttable::sys::ClearShownWarningsForTest();
    return shown;
  }
};

inline HRTMROW Row(HRTM table, DWORD row) { return (static_cast<HRTMROW>(row) << 32) | table; }

inline LONG Num(int col, HRTMROW row) { return rtm_row_val(col, row).AsLong(); }
inline std::string Text(int col, HRTMROW row) {
  const char* t = rtm_row_val(col, row).AsText();
  return t ? t : "<null>";
}

// A table of one number column "N" holding the given values, no cache.
inline HRTM Numbers(const std::vector<LONG>& values, DWORD cache = 0) {
  HRTM t = rtm_create("numbers", cache, 1);
  rtm_col_add(t, RTM_COL_LONG, "N");
  for (LONG v : values) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(v));
  return t;
}

// A table of one text column "S".
inline HRTM Texts(const std::vector<std::string>& values, DWORD cache = 0) {
  HRTM t = rtm_create("texts", cache, 1);
  rtm_col_add(t, RTM_COL_STRING, "S");
  for (const auto& v : values) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text(v.c_str()));
  return t;
}

}  // namespace rtmtest
