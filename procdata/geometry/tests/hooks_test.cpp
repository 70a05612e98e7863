#include "procdata/geometry/hooks.h"

#include <gtest/gtest.h>

#include "procdata/core/drawtxt.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using HooksTest = pm::test::ProcdataTest;

LONG HostNtreeHit(LONG x, LONG, RECT*) { return x; }
unsigned char HostArrowWidth() { return 4; }
int HostWrite(const char*, const char*) { return 0; }

TEST_F(HooksTest, DefaultsLetTheLibraryRunWithoutAHost) {
  EXPECT_EQ(get_app_arrow_width(), 1);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(get_ntree_hit(5, 5, &r), -1);
  EXPECT_EQ(light_border(nullptr, 3, &r), 0);
  EXPECT_EQ(get_default_sect_profile_string("LastFolder", "/tmp"), "");
  EXPECT_EQ(write_default_sect_profile_string("LastFolder", "/tmp"), 1);
  char title[] = "Model: A-0";
  EXPECT_EQ(utilutils_qnblk1(nullptr, title), title);
  EXPECT_EQ(drawtxt, &dflt_drawtxt);
  // The do-nothing hooks take any arguments, null included.
  sModel model{};
  model.qndata = &model;
  utilmoddata_qnblk1(&model);
  EXPECT_EQ(model.qndata, &model);
  draw_obj(nullptr, 7, 0, 1, 0, 0);
  invalid_hseg(nullptr, 0);
  invalid_vseg(nullptr, 0);
  invalid_zag(nullptr, 0);
  invalid_modeldef(nullptr);
  del_swimlane(nullptr, 0);
  update_swimlane_locs(nullptr);
  del_diag_update(nullptr, 0);
  del_model_from_dock_explorer(nullptr);
  this_app_win_help(1, 1);
  drawlinetxt(nullptr, nullptr, title, 3, 0, 0, 0, 0, 0, nullptr);
}

TEST_F(HooksTest, HostTableReplacesHooksAndNullEntriesKeepTheDefault) {
  pm::procdata::LibraryHooks host;
  host.get_ntree_hit = HostNtreeHit;
  host.get_app_arrow_width = HostArrowWidth;
  host.write_default_sect_profile_string = HostWrite;
  host.drawtxt = nullptr;
  host.utilutils_qnblk1 = nullptr;
  pm::procdata::SetLibraryHooks(host);
  EXPECT_EQ(get_ntree_hit(42, 0, nullptr), 42);
  EXPECT_EQ(get_app_arrow_width(), 4);
  EXPECT_EQ(write_default_sect_profile_string("a", "b"), 0);
  EXPECT_EQ(drawtxt, &dflt_drawtxt);
  EXPECT_EQ(utilutils_qnblk1, &dummy_utilutils_qnblk1);
  EXPECT_EQ(pm::procdata::CurrentLibraryHooks().get_ntree_hit, &HostNtreeHit);
}

TEST_F(HooksTest, LibraryResetPutsTheDefaultsBack) {
  pm::procdata::LibraryHooks host;
  host.get_app_arrow_width = HostArrowWidth;
  pm::procdata::SetLibraryHooks(host);
  pm::procdata::ResetProcData();
  EXPECT_EQ(get_app_arrow_width(), 1);
}

}  // namespace
