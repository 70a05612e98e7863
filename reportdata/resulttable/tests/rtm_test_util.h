#pragma once
// Helpers of the result table tests: a fixture with a fresh table list and a
// scripted message box, and small table builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/services.h"
#include "reportdata/resulttable/resulttable.h"

namespace rtmtest {

class RtmTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::resulttable::ResetForTests(); }
  void TearDown() override { pm::resulttable::ResetForTests(); }

  // Lets the next n message boxes be shown (each answered with OK).
  void Allow(int n = 1) {
    for (int i = 0; i < n; ++i) box_->Answer(IDOK);
  }

  // The texts of the message boxes shown since the last call; each must be
  // an "RTM" warning.
  std::vector<std::string> Shown() {
    EXPECT_EQ(box_->Pending(), 0u) << "fewer boxes shown than allowed";
    std::vector<std::string> texts;
    const auto& calls = box_->Calls();
    for (; seen_ < calls.size(); ++seen_) {
      EXPECT_EQ(calls[seen_].caption, "RTM");
      EXPECT_EQ(calls[seen_].type, MB_OK | MB_ICONWARNING);
      texts.push_back(calls[seen_].text);
    }
    return texts;
  }

 private:
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  size_t seen_ = 0;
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
