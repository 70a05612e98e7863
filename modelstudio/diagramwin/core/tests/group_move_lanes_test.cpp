// A group move on a swim-lane diagram gives each moved box the lane its
// middle now lies in.
#include <gtest/gtest.h>

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/diagramwin/core/group_moves.h"

namespace pm::test {
namespace {

// Lanes 20..175 Sales, 175..325 Kitchen, 325..475 Delivery.
class GroupMoveLaneTest : public LaneTest {
 protected:
  GroupMoveLaneTest() {
    udf = UdpLanes({"Sales", "Kitchen", "Delivery"}, {{0, 0}, {1, 0}, {2, 0}});
    ww.page = Page();
    ww.model = m;
    ww.dgrs = m->dgrs;
    ww.dgrid = d;
  }
  int udf = -1;
  _sCww ww{};
};

TEST_F(GroupMoveLaneTest, MovedBoxesTakeTheLaneOfTheirNewMiddle) {
  const int moved = LaneBox(100, 50, 200, 90);
  const int kept = LaneBox(300, 50, 400, 90);
  assign_dab_lane(Dgr(), moved, 0);
  assign_dab_lane(Dgr(), kept, 0);
  ASSERT_EQ(Member(ActOf(moved), udf), 0);
  BoxAt(moved).inuse = 8;
  move_selected_objects(&ww, 0, 250);
  EXPECT_EQ(BoxAt(moved).rect[1], 300);
  EXPECT_EQ(Member(ActOf(moved), udf), 1);  // middle 320: Kitchen
  EXPECT_EQ(Member(ActOf(kept), udf), 0);
  EXPECT_EQ(g_dragrecon, 0);
}

}  // namespace
}  // namespace pm::test
