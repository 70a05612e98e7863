#include "modelstudio/arrows/core/lane_membership.h"

#include <gtest/gtest.h>

#include <memory>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::test {
namespace {

// Three lanes of a four-member list: 20..175 Sales, 175..325 Kitchen,
// 325..475 Delivery, then the band of no lane down to 625; "Spare" has no
// lane on this page.
class MembershipTest : public LaneTest {
 protected:
  MembershipTest() {
    udf = UdpLanes({"Sales", "Kitchen", "Delivery", "Spare"}, {{0, 0}, {1, 0}, {2, 0}});
  }
  int udf = -1;
};

TEST_F(MembershipTest, BoxTakesTheLaneOfTheNearestSeparatorAtOrBelowItsMiddle) {
  struct Case {
    const char* what;
    int top, bottom, member;
  };
  for (const Case& c : {Case{"in the first lane", 50, 90, 0},
                        Case{"middle exactly on the separator at 325", 305, 345, 1},
                        Case{"middle just below it", 306, 346, 2}}) {
    SCOPED_TRACE(c.what);
    const int box = LaneBox(100, c.top, 200, c.bottom);
    assign_dab_lane(Dgr(), box, 0);
    EXPECT_EQ(Member(ActOf(box), udf), c.member);
    EXPECT_EQ(BoxAt(box).rect[1], c.top) << "no fitting asked";
  }
}

TEST_F(MembershipTest, BoxBelowTheLowestLaneLosesOnlyAValueThatHasALaneHere) {
  struct Case {
    const char* what;
    short member;
    int after;
  };
  for (const Case& c : {Case{"Delivery has a lane", 2, -1}, Case{"Spare has none", 3, 3}}) {
    SCOPED_TRACE(c.what);
    const int box = LaneBox(100, 500, 200, 540);
    SetMember(ActOf(box), udf, c.member);
    assign_dab_lane(Dgr(), box, 1);
    EXPECT_EQ(Member(ActOf(box), udf), c.after);
  }
}

TEST_F(MembershipTest, ThirtyHighBoxIsFittedToFortyAroundItsMiddle) {
  struct Case {
    const char* what;
    int top, bottom, fitted_top, fitted_bottom;
  };
  for (const Case& c : {Case{"30 high inside Kitchen", 200, 230, 195, 235},
                        Case{"reaching above the lane", 170, 230, 180, 230},
                        Case{"reaching below the lane", 280, 340, 280, 320}}) {
    SCOPED_TRACE(c.what);
    const int box = LaneBox(100, c.top, 200, c.bottom);
    SetMember(ActOf(box), udf, 1);
    // Its middle is in Kitchen's lane, so the value stays.
    assign_dab_lane(Dgr(), box, 1);
    EXPECT_EQ(Member(ActOf(box), udf), 1);
    EXPECT_EQ(BoxAt(box).rect[1], c.fitted_top);
    EXPECT_EQ(BoxAt(box).rect[3], c.fitted_bottom);
  }
}

TEST_F(MembershipTest, RefreshMovesBoxesIntoTheLaneTheirActivityNames) {
  Open(m, d);
  Dgr()->hwnd = Window();
  struct Case {
    const char* what;
    short member;  // -1: no value
    int top, bottom, left, fitted_top, fitted_bottom;
    int moved;
  };
  for (const Case& c :
       {Case{"inside its lane", 1, 200, 240, 100, 200, 240, 0},
        Case{"above its lane", 1, 100, 140, 220, 180, 220, 1},
        Case{"below its lane", 0, 300, 340, 340, 130, 170, 1},
        Case{"taller than its lane, centred", 1, 100, 300, 460, 150, 350, 1},
        Case{"no value: the band below the lanes", -1, 100, 140, 580, 480, 520, 1}}) {
    SCOPED_TRACE(c.what);
    const int box = LaneBox(c.left, c.top, c.left + 100, c.bottom);
    if (c.member >= 0) SetMember(ActOf(box), udf, c.member);
    Paints().clear();
    EXPECT_EQ(fit_dab_to_lane(Dgr(), box), c.moved);
    EXPECT_EQ(BoxAt(box).rect[1], c.fitted_top);
    EXPECT_EQ(BoxAt(box).rect[3], c.fitted_bottom);
    if (c.moved) {
      // The box is repainted at its new place, then the box move takes its
      // arrows along, which repaints the box once more first.
      ASSERT_GE(Paints().size(), 2u);
      EXPECT_EQ(std::vector<Paint>(Paints().begin(), Paints().begin() + 2),
                (std::vector<Paint>{{"dab", box}, {"dab", box}}));
      // Drawn normal at its new place.
      EXPECT_EQ(pm::drawing::CurrentDragMemory().index, box);
      EXPECT_EQ(BoxAt(box).inuse, 1);
      EXPECT_EQ(g_svdab.rect[1], c.top) << "the old record";
      EXPECT_EQ(g_editidx, -1);
    }
    EXPECT_EQ(g_cww, nullptr) << "the workspace comes back";
  }
}

// Boxes fitted into one band at the same place (a copied flow's boxes with
// no value all go below the lanes) each get a place of their own: a box
// goes below each box it would cover; one already inside its band stays.
TEST_F(MembershipTest, BoxesFittedToOnePlaceOfABandLieOneBelowTheOther) {
  const int first = LaneBox(100, 100, 200, 140);
  const int second = LaneBox(120, 60, 220, 100);
  const int inside = LaneBox(300, 490, 400, 530);
  for (int box : {first, second, inside}) fit_dab_to_lane(Dgr(), box);
  EXPECT_EQ(BoxAt(first).rect[1], 480);
  EXPECT_EQ(BoxAt(first).rect[3], 520);
  EXPECT_EQ(BoxAt(second).rect[1], 530) << "below the first with room for its shadow";
  EXPECT_EQ(BoxAt(second).rect[3], 570);
  EXPECT_EQ(BoxAt(inside).rect[1], 490) << "a box inside its band is left where it is";
}

TEST_F(MembershipTest, WithoutAWindowTheBoxMovesAndItsDiagramIsMarked) {
  ASSERT_EQ(Dgr()->ww, nullptr);
  const int box = LaneBox(100, 100, 200, 140);
  SetMember(ActOf(box), udf, 1);
  Dgr()->inuse &= static_cast<BYTE>(~kDiagDrawingChanged);
  EXPECT_EQ(fit_dab_to_lane(Dgr(), box), 1);
  EXPECT_EQ(BoxAt(box).rect[1], 180);
  EXPECT_NE(Dgr()->inuse & kDiagDrawingChanged, 0);
  // Reconnected on a workspace of the diagram made for the moment: the box
  // move starts with the box's own repaint request, which finds no window.
  ASSERT_FALSE(Paints().empty());
  EXPECT_EQ(Paints().front(), (Paint{"dab", box}));
  EXPECT_EQ(g_cww, nullptr);
}

TEST_F(MembershipTest, RulerValuePlacesTheBoxHeldInsideTheBorder) {
  Open(m, d);
  // A real UDP drives the ruler: 0.0 at x 0, 100.0 at the drawing width 520.
  const int real = TextList({}, XVUdpDataType::kReal);
  Page()->ruler = std::make_unique<CPageRuler>(m, Page(), real).release();  // the page owns it
  uUdf left{}, right{};
  left.dval = 0.0;
  right.dval = 100.0;
  Page()->ruler->SetLeftValue(left);
  Page()->ruler->SetRightValu(right);
  g_xborder = 1015;
  struct Case {
    double value;
    int left, right;
  };
  // x = value * 5.2; 100 wide boxes.
  for (const Case& c : {Case{12.0 / 5.2, 20, 120}, Case{50.0, 210, 310}, Case{300.0, 895, 995}}) {
    SCOPED_TRACE(c.value);
    const int box = LaneBox(400, 200, 500, 240);
    SetMember(ActOf(box), udf, 1);
    sIudf v{};
    v.udf = real;
    v.val.dval = c.value;
    add_audf(m, ActOf(box), &v, 2);
    EXPECT_EQ(fit_dab_to_lane(Dgr(), box), 1);
    EXPECT_EQ(BoxAt(box).rect[0], c.left);
    EXPECT_EQ(BoxAt(box).rect[2], c.right);
    EXPECT_EQ(BoxAt(box).rect[1], 200) << "inside its lane";
  }
}

class RoleMembershipTest : public LaneTest {
 protected:
  RoleMembershipTest() {
    group = RoleLanes(3);
    create_swimlanes(Dgr(), {}, 0);
  }
  long Role(int act) {
    long assoc = -1, role = -1;
    find_act_rrgassoc(m, act, group, &assoc, &role);
    return role;
  }
  long group = -1;
};

TEST_F(RoleMembershipTest, LaneOfRoleRGivesTheAssociationRSReplacingTheOldOne) {
  // (650 - 50) / 4 = 150: lanes of r0, r1, r2 end at 175, 325, 475.
  CRDAssociationList* list = m->role_dict->GetAssociationList();
  // A second role group whose association the activity keeps.
  long other = -1;
  m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("Site"), other);
  list->AddAssociation(0, other, -1);
  const long keep = list->FindAssociation(0, other, -1);
  const long before = list->GetNumItems();
  const int box = LaneBox(100, 200, 200, 240);
  const int act = ActOf(box);
  add_act_rrgassoc(m, act, list->FindAssociation(2, group, -1));
  add_act_rrgassoc(m, act, keep);
  ASSERT_EQ(Role(act), 2);
  assign_dab_lane(Dgr(), box, 0);
  EXPECT_EQ(Role(act), 1);
  EXPECT_EQ(list->GetNumItems(), before) << "(r1, S, -1) was there";
  EXPECT_EQ(m->acts[act].nextra, 2);
  long a = -1, r = -1;
  EXPECT_EQ(find_act_rrgassoc(m, act, other, &a, &r), 0) << "moved into the freed place";
  EXPECT_EQ(a, keep);

  // A role lane whose association is missing: it is created.
  const long r1 = list->FindAssociation(1, group, -1);
  list->RemoveItem(r1);
  assign_dab_lane(Dgr(), box, 0);
  EXPECT_EQ(Role(act), 1);
  EXPECT_EQ(list->GetNumItems(), before);

  // Below the lowest lane the association of a role with a lane goes.
  BoxAt(box).rect[1] = 500;
  BoxAt(box).rect[3] = 540;
  assign_dab_lane(Dgr(), box, 0);
  EXPECT_EQ(Role(act), -1);
  EXPECT_EQ(m->acts[act].nextra, 1);
}

TEST_F(RoleMembershipTest, AssociationListKeepsOnePerRoleGroup) {
  CRDAssociationList* list = m->role_dict->GetAssociationList();
  const int act = Activity(m, "Clerk");
  const long a0 = list->FindAssociation(0, group, -1);
  const long a2 = list->FindAssociation(2, group, -1);
  add_act_rrgassoc(m, act, a0);
  add_act_rrgassoc(m, act, a2);
  EXPECT_EQ(m->acts[act].nextra, 1);
  EXPECT_EQ(Role(act), 2);
  add_act_rrgassoc(m, act, 99);  // unknown
  EXPECT_EQ(m->acts[act].nextra, 1);
  del_act_rrgassoc(m, act, a0);  // not in the list
  EXPECT_EQ(m->acts[act].nextra, 1);
  del_act_rrgassoc(m, act, a2);
  EXPECT_EQ(m->acts[act].nextra, 0);
  EXPECT_EQ(m->acts[act].extra, nullptr);
  long a = 5, r = 5;
  EXPECT_EQ(find_act_rrgassoc(m, act, group, &a, &r), -1);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(r, -1);
}

}  // namespace
}  // namespace pm::test
