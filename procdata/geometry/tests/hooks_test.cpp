/*
 * Checks the table of function pointers through which the library calls its host program. The
 * first tests call the defaults directly, with null and with real arguments, and expect neutral
 * results and untouched data. The later ones install a host table with SetLibraryHooks, see that
 * null entries fall back to the default, and see that ResetProcData undoes the installation. The
 * hooks are globals, so what one call installs is seen by all later callers until it is reset.
 */
#include "procdata/geometry/hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/services.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"

#include "procdata/core/drawtxt.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/tests/lifecycle_fixture.h"
#include "procdata/tests/procdata_fixture.h"

using namespace pm::procdata::drawobj;

namespace {

using HooksTest = pm::test::ProcdataTest;
using HookModelTest = pm::test::LifecycleTest;

// The three host functions return values that differ from the defaults: x instead of -1, 4 instead
// of 1 and 0 instead of 1. A hook that was not replaced therefore cannot pass unnoticed.
LONG HostNtreeHit(LONG x, LONG, RECT*) { return x; }
unsigned char HostArrowWidth() { return 4; }
int HostWrite(const char*, const char*) { return 0; }

// The bytes of a record as they are in memory.
template <typename T>
std::string Bytes(const T& record) {
  // Copies the raw memory, so a pointer member is compared by its address and not by what it
  // points to. That is why the diagram, page and segment need snapshots of their own.
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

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
  // Any non-null pointer would do here; the model's own address needs no allocation and shows
  // whether the hook clears or replaces the field.
  model.qndata = &model;
  utilmoddata_qnblk1(&model);
  EXPECT_EQ(model.qndata, &model);
  draw_obj(nullptr, kDrawLink, 0, kDrawPlain, 0, 0);
  invalid_hseg(nullptr, 0);
  invalid_vseg(nullptr, 0);
  invalid_zag(nullptr, 0);
  invalid_modeldef(nullptr);
  del_swimlane(nullptr, 0);
  update_swimlane_locs(nullptr);
  del_diag_update(nullptr, 0);
  del_model_from_dock_explorer(nullptr);
  this_app_win_help(pm::platform::HelpIdOfNumber(1), 1);
  drawlinetxt(nullptr, nullptr, title, 3, 0, 0, 0, 0, 0, nullptr);
}

// Without a host the hooks that stand for the main program's views change
// nothing they are given and ask nobody: a real model, its diagram, page
// and lane separator are byte for byte as before, no message box, no help.
TEST_F(HookModelTest, DoNothingDefaultsLeaveTheirArgumentsAlone) {
  sModel* m = NewModel(kMethSwimLane);
  sDiagr* d = &m->dgrs[0];
  sPage* p = d->page;
  ASSERT_NE(p, nullptr);
  const int link = new_link(d, new_net(d));
  sHseg lane{};
  lane.y = 200, lane.x1 = 0, lane.x2 = 500, lane.lnk = link, lane.live = 1;
  lane.src_actid = lane.snk_actid = -1;
  ASSERT_EQ(add_hseg(d, &lane), 0);
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  // Taken after the separator has been added, so that the set-up does not count as a change.
  const std::string model_before = Bytes(*m), diagram_before = Bytes(*d), page_before = Bytes(*p),
                    lane_before = Bytes(p->hsegs[0]);
  char line[] = "label";
  // An invented handle that belongs to no window; it is enough because the defaults are expected
  // to do nothing with it.
  HWND window = reinterpret_cast<HWND>(0x1234);
  draw_obj(window, kDrawLink, 0, kDrawPlain, 10, 20);
  invalid_hseg(window, 0);
  invalid_vseg(window, 0);
  invalid_zag(window, 0);
  invalid_modeldef(window);
  del_swimlane(d, 0);
  update_swimlane_locs(d);
  del_diag_update(m, 0);
  del_model_from_dock_explorer(m);
  utilmoddata_qnblk1(m);
  this_app_win_help(pm::platform::HelpIdOfNumber(14448), 1);
  drawlinetxt(nullptr, nullptr, line, 5, 0, 0, 0, 100, 100, nullptr);
  // Compares inside EXPECT_TRUE so that a failure prints the short label and not the records' raw
  // bytes.
  EXPECT_TRUE(Bytes(*m) == model_before) << "model";
  EXPECT_TRUE(Bytes(*d) == diagram_before) << "diagram";
  EXPECT_TRUE(Bytes(*p) == page_before) << "page";
  EXPECT_TRUE(Bytes(p->hsegs[0]) == lane_before) << "lane separator";
  EXPECT_STREQ(line, "label");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(help->Calls().empty());
}

TEST_F(HooksTest, HostTableReplacesHooksAndNullEntriesKeepTheDefault) {
  pm::procdata::LibraryHooks host;
  host.get_ntree_hit = HostNtreeHit;
  host.get_app_arrow_width = HostArrowWidth;
  host.write_default_sect_profile_string = HostWrite;
  // Null means that the library keeps its own function, so a host can fill in just the hooks it
  // supports. The calls below would otherwise go through a null pointer.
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
  // The reset covers the hooks as well, so a host has to install its table again afterwards.
  pm::procdata::ResetProcData();
  EXPECT_EQ(get_app_arrow_width(), 1);
}

}  // namespace
