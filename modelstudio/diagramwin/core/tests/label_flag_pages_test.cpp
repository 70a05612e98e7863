// Label flag 0x08 read by the kind of page. On a page without lanes it marks
// an arrow label placed by hand (as a model from another writer, or a label
// flagged through the object interface, carries it): the mouse treats it as
// the arrow label it is, with the arrow's menu, a move that takes the
// squiggle along, and no lane behind the arrow. On a swim-lane page it marks
// the lane's net, whose label is the lane's caption. Each case runs on a page
// of each kind, and the flag comes back from the file as it went in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

struct PageKind {
  const char* name;
  BYTE meth;
  BYTE lanes;  // the page's lane kind: 0 none, 2 lanes from a role type
};
std::ostream& operator<<(std::ostream& os, const PageKind& k) { return os << k.name; }

constexpr UINT kArrowMenu = 25120, kLaneMenu = 25125;
constexpr BYTE kFlag = 0x08, kHittable = 0x10;

class LabelFlagPagesTest : public MouseTest, public ::testing::WithParamInterface<PageKind> {
 protected:
  LabelFlagPagesTest() {
    pm::diagramwin::ResetButtonRelease();
    pm::diagramwin::SetCompletionHost(nullptr);
  }
  ~LabelFlagPagesTest() override { pm::diagramwin::ResetButtonRelease(); }
  bool Lanes() const { return GetParam().lanes != 0; }

  // The page of the case, with one net flagged 0x08: on a swim-lane page a
  // lane made as the lane commands make it (its separator across the page at
  // y 300); on another page the arrow "Parts" across the page from border to
  // border at y 300, its label above it placed by hand (hittable), with a
  // squiggle down to the arrow.
  void MakePage() {
    Page(GetParam().meth);
    page()->lanes_by_udf = GetParam().lanes;
    if (Lanes()) {
      const int link = add_swimlane(&m_->dgrs[0], 300, 0, -1, 0);
      ASSERT_GE(link, 0);
      net_ = page()->links[link].net;
    } else {
      const int link = AddH(-1, 300, 0, 1015, 5000, 5000, -1, -1, 0x60 | 0x01);
      net_ = page()->links[link].net;
      const int arrow = new_icom(m_);
      ASSERT_GE(arrow, 0);
      m_->icoms[arrow].name = pm::procdata::DupText("Parts");
      sNet& n = page()->nets[net_];
      n.icom = arrow;
      n.netflags |= 0x01;
      n.lab_rect[0] = 300, n.lab_rect[1] = 200, n.lab_rect[2] = 400, n.lab_rect[3] = 230;
      n.zag_tx = 300, n.zag_ty = 230, n.zag_ax = 320, n.zag_ay = 300;
      n.labflags = 0x01;
    }
    Sort();
    sNet& n = Net();
    n.labflags |= kFlag | kHittable;
    ASSERT_EQ(n.labflags & kFlag, kFlag);
    ASSERT_GT(n.lab_rect[2] - n.lab_rect[0], 40) << "wide enough to be moved from its middle";
  }
  sNet& Net() const { return page()->nets[net_]; }
  POINT Middle() const {
    const int* r = Net().lab_rect;
    return POINT{(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
  }
  void Release(int x, int y) { pm::diagramwin::ReleaseLeftButton(win_, 0, POINT{x, y}); }

  int net_ = -1;
};

TEST_P(LabelFlagPagesTest, ARightPressOnTheLabelShowsItsOwnMenu) {
  MakePage();
  const POINT at = Middle();
  RightPress(at.x, at.y);
  EXPECT_EQ(menus_.LastShown(), Lanes() ? kLaneMenu : kArrowMenu);
  EXPECT_EQ(g_editidx, Lanes() ? g_editidx : net_);
}

TEST_P(LabelFlagPagesTest, ADraggedLabelMovesAloneAndTakesTheSquiggleOnlyAsAnArrowLabel) {
  MakePage();
  const sNet before = Net();
  const POINT at = Middle();
  Press(at.x, at.y);
  ASSERT_EQ(g_substate, 3) << "a press on the label";
  Move(at.x + 40, at.y + 30);
  Move(at.x + 40, at.y + 30);
  Release(at.x + 40, at.y + 30);
  const sNet& n = Net();
  // The label goes with the pointer (an arrow label is fitted to its text
  // there, from its left and bottom edges).
  EXPECT_EQ(n.lab_rect[0] - before.lab_rect[0], 40);
  EXPECT_EQ(n.lab_rect[3] - before.lab_rect[3], 30);
  // An arrow label's squiggle starts at the label and follows it; a lane's
  // points are its picture frame, which stays.
  EXPECT_EQ(n.zag_tx - before.zag_tx, Lanes() ? 0 : 40);
  EXPECT_EQ(n.zag_ty - before.zag_ty, Lanes() ? 0 : 30);
  EXPECT_EQ(n.zag_ax, before.zag_ax) << "the arrow end stays on the arrow";
  EXPECT_EQ(n.zag_ay, before.zag_ay);
  EXPECT_EQ(n.labflags, before.labflags);
  // Neither the arrow nor the lane moved.
  ASSERT_EQ(page()->nhsegs, 1);
  EXPECT_EQ(page()->hsegs[0].y, 300);
}

TEST_P(LabelFlagPagesTest, AClickOnTheSegmentSelectsTheLabelOnlyOfALane) {
  MakePage();
  Press(700, 300);
  ASSERT_EQ(g_substate, 4) << "a press on the segment";
  Release(700, 300);
  EXPECT_EQ(page()->hsegs[0].live, 3) << "the segment is selected";
  EXPECT_EQ(Net().inuse, Lanes() ? 8 : 1) << "a lane's label goes with its separator";
  // A double click on the label activates the lane, or the arrow label.
  const POINT at = Middle();
  pm::diagramwin::ActivateObjectAt(win_, at.x, at.y, 0);
  EXPECT_EQ(g_edittype, Lanes() ? 7 : 3);
}

TEST_P(LabelFlagPagesTest, TheFlagComesBackFromTheFileAsItWasSaved) {
  MakePage();
  const POINT at = Middle();
  Press(at.x, at.y);
  Move(at.x + 40, at.y + 30);
  Release(at.x + 40, at.y + 30);
  const sNet saved = Net();
  const std::string path = ::testing::TempDir() + "label_flag_" + std::to_string(GetParam().meth) +
                           "_" + std::to_string(GetParam().lanes) + ".xv1";
  ASSERT_EQ(pm::procdata::SaveModelFile(m_, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  std::string name = path;
  sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(read, nullptr);
  const sPage* p = read->dgrs[0].page;
  ASSERT_NE(p, nullptr);
  ASSERT_LT(net_, p->netslots);
  const sNet& n = p->nets[net_];
  EXPECT_EQ(p->lanes_by_udf, GetParam().lanes);
  EXPECT_NE(n.inuse, 0);
  EXPECT_EQ(n.labflags, saved.labflags);
  EXPECT_EQ(n.netflags & 0x01, saved.netflags & 0x01);
  EXPECT_EQ(n.icom, saved.icom);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(n.lab_rect[i], saved.lab_rect[i]) << i;
  EXPECT_EQ(n.zag_tx, saved.zag_tx);
  EXPECT_EQ(n.zag_ty, saved.zag_ty);
  EXPECT_EQ(n.zag_ax, saved.zag_ax);
  EXPECT_EQ(n.zag_ay, saved.zag_ay);
  EXPECT_EQ(IsSwimLaneLabel(*p, n), Lanes());
  EXPECT_EQ(IsLabelPlacedByHand(*p, n), !Lanes());
  free_model(read);
  std::remove(path.c_str());
}

const PageKind kPageKinds[] = {
    {"IDEF0", kMethIdef0, 0},
    {"DFD", kMethDfd, 0},
    {"IDEF3", kMethIdef3, 0},
    {"SwimLanesByRole", kMethSwimLane, 2},
};
INSTANTIATE_TEST_SUITE_P(EachPageKind, LabelFlagPagesTest, ::testing::ValuesIn(kPageKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm::test
