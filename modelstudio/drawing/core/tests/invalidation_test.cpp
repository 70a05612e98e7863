// Invalidation recorded on a fake window at 1/1, so that device and model
// coordinates agree: segments at the border, carried labels, lanes, text
// blocks, junction boxes, node tree windows and the frame fields.
#include "modelstudio/drawing/core/invalidation.h"

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/tests/object_feedback_fixture.h"

namespace pm::drawing {
namespace {

class InvalidationTest : public pm::test::ObjectFeedbackFixture {};

// An off-page reference (mark kind 3) at the start of a border segment: the
// rectangle (a - 11, y - 11, b + 11, y + 11) grows by 10 on its side.
TEST_F(InvalidationTest, AnOffPageReferenceGrowsTowardsItsBorder) {
  struct Case {
    int start;
    std::string rect;
  };
  for (const Case& c : {Case{99, Rect(78, 189, 311, 231)}, Case{100, Rect(89, 189, 321, 231)}}) {
    SCOPED_TRACE(c.start);
    d_.hsegs.clear();
    const int seg = AddHseg(210, c.start, 300, AddLink(), 0x20 | (3 << 1));
    invalid_hseg(W(), seg);
    EXPECT_EQ(Invalidated(), std::vector<std::string>{c.rect});
  }
}

// The off-page label "Supplier" (8 characters of 8) 25 high on the left
// border: 2 wider, and its height less 18 below.
TEST_F(InvalidationTest, ATallOffPageLabelMovesTheBottomDown) {
  const int supplier = Act(0, 1, "Supplier");
  const int link = AddLink();
  d_.links[link].lkflags = 1;
  d_.links[link].labref = supplier;
  const int seg = AddHseg(210, 99, 300, link, 0x20 | (3 << 1));
  pm::platform::gdi::FixedMetrics tall;
  tall.height = 25;
  pm::platform::gdi::SetRasterTextEngine(
      std::make_shared<pm::platform::gdi::FixedTextEngine>(tall));
  invalid_hseg(W(), seg);
  pm::platform::gdi::SetRasterTextEngine(
      std::make_shared<pm::platform::gdi::FixedTextEngine>(pm::platform::gdi::FixedMetrics{}));
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(78, 189, 311, 238)});
  d_.links[link].labref = -1;
  invalid_hseg(W(), seg);
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(78, 189, 311, 231)}) << "no label";
}

TEST_F(InvalidationTest, AnIcomCodeWidensTheSideAwayFromTheBorder) {
  const int link = AddLink(-1, 4);
  const int inner = AddHseg(200, 300, 500, link);
  d_.hsegs[inner].auxb[1] = 2;
  invalid_hseg(W(), inner);
  // d = 4 / 2 + 11 = 13; the code adds 30 + 4 on the right.
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(287, 187, 547, 213)});
}

// A link is repainted segment by segment, another link's segment is not.
TEST_F(InvalidationTest, ALinkRepaintsEachOfItsSegments) {
  const int link = AddLink(), other = AddLink();
  AddHseg(200, 300, 500, link);
  AddVseg(500, 200, 400, link);
  AddHseg(600, 300, 500, other);
  invalid_link(W(), link);
  EXPECT_EQ(Invalidated(),
            (std::vector<std::string>{Rect(289, 189, 511, 211), Rect(489, 189, 511, 411)}));
}

TEST_F(InvalidationTest, OnlySegmentsSparesTheCarriedLabel) {
  OneArrow("Flow");
  const int net = AddNet(300, 100, 380, 120);
  const int seg = AddHseg(200, 300, 500, AddLink(net), 0x01);
  for (const BYTE only : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(only));
    g_segments_only = only;
    invalid_hseg(W(), seg);
    EXPECT_EQ(Invalidated().size(), only ? 1u : 2u);
  }
  g_segments_only = 0;
}

TEST_F(InvalidationTest, ALaneRunsFromTheSeparatorAboveDownToTheNextOrThePage) {
  d_.dgrs[0].meth = kMethSwimLane;
  const int first = AddHseg(200, 0, 1040, AddLink(-1, 2), 0x60);
  AddHseg(250, 100, 200, AddLink());  // an ordinary segment between
  const int last = AddHseg(400, 0, 1040, AddLink(-1, 2), 0x60);
  EXPECT_EQ(prev_lane_line(last), 200);
  EXPECT_EQ(next_lane_line(first), last);
  EXPECT_EQ(next_lane_line(last), -1);
  invalid_lane(W(), first);
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(0, 0, 1040, 412)});
  invalid_lane(W(), last);
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(0, 200, 1040, 640)});
  d_.dgrs[0].meth = kMethIdef0;
  invalid_lane(W(), last);
  EXPECT_TRUE(Invalidated().empty()) << "lanes only on swim lane diagrams";
}

TEST_F(InvalidationTest, ATextBlockIsMeasuredButKeepsItsRectangle) {
  const int text = AddText(100, 100, 400, 300, Text("Twelve chars"));
  invalid_txt(W(), text);
  EXPECT_EQ(d_.notes[text].rect[2], 400);
  EXPECT_EQ(d_.notes[text].rect[3], 300);
  // 12 characters of 8 and one line of 16, each + 10, + g_fudge 1.
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(97, 97, 212, 130)});
}

TEST_F(InvalidationTest, AJunctionsRectangleCoversItsNumber) {
  d_.dgrs[0].meth = kMethIdef3;
  BoxOf(Act(0, 3, "Work"), 100, 100, 200, 160);
  const int junction = BoxOf(Act(5, 7, nullptr, 12345), 300, 100, 330, 130);
  d_.page.ndabs = 1;
  RECT r{};
  get_dab_rect(&d_.model, W(), junction, &r);
  const int number = 8 * static_cast<int>(boxparts::JunctionNumber(d_.acts[1]).size());
  EXPECT_GE(r.right, 330 + number);
  EXPECT_GE(r.bottom, 130 + 16);
  EXPECT_EQ(r.left, 297);
  EXPECT_EQ(r.top, 97);
}

TEST_F(InvalidationTest, ABoxInANodeTreeWindowInvalidatesTheWholeWindow) {
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160);
  invalid_dab(&d_.model, W(), box);
  ASSERT_EQ(Invalidated().size(), 1u);
  d_.dgrs[0].kind = kDiagNodeTree;
  invalid_dab(&d_.model, W(), box);
  EXPECT_EQ(Invalidated(), std::vector<std::string>{"all erase"});
}

TEST_F(InvalidationTest, FrameFieldsOnAPage1040Wide) {
  invalid_frame_corners(W());
  EXPECT_EQ(Invalidated(),
            (std::vector<std::string>{Rect(879, -85, 1040, 0), Rect(0, 593, 966, 703)}));
  invalid_frame_footer(W());
  EXPECT_EQ(Invalidated(), std::vector<std::string>{Rect(0, 593, 1040, 703)});
}

TEST_F(InvalidationTest, ModelDefinitionFieldsAndTheBlocksThatShowModelTexts) {
  d_.model.viewpoint = Text("View");
  d_.dgrs[0].kind = kDiagContext;
  AddText(100, 100, 110, 110, kNoteViewpoint);
  AddText(300, 100, 310, 110, Text("Own"));
  invalid_modeldef(W());
  // Columns 92, 520, 767 and 1040 of a 1040 page; only the viewpoint block.
  EXPECT_EQ(Invalidated(),
            (std::vector<std::string>{Rect(0, -90, 545, 0), Rect(767, 615, 1040, 715),
                                      Rect(97, 97, 148, 130)}));
}

TEST_F(InvalidationTest, NothingWithoutAWindow) {
  const int seg = AddHseg(200, 300, 500, AddLink());
  invalid_hseg(nullptr, seg);
  invalid_frame_corners(nullptr);
  invalid_lrect(nullptr, 0, 0, 10, 10);
  EXPECT_TRUE(Invalidated().empty());
}

}  // namespace
}  // namespace pm::drawing
