// The end analysis of arrow links: end points, kinds, sides, border stubs.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/repository/tests/process_fixture.h"

namespace xvtest {
namespace {

// Checks how XVArrowLinkEnds reads a link's vertex list and its two connections to tell where each
// end lies and whether the link is a border stub. The fixture supplies a diagram with the box
// (100, 40, 200, 100) and a scope in which the tests create their links. Sides are numbers: 1 to 4
// are the left, top, right and bottom edges of a box, 7 and 5 the left and top borders of the
// diagram, and 8 and 6 the counterparts of 3 and 4. An unconnected end gives 9, and an end for
// which no side can be told gives 0.
class LinkEndsTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    arrow = Named(kArrow, model, "Order");
    d = MakeDiagram();
    scope = Scope(d.diagram, arrow);
    box = Box(d.diagram, RECT{100, 40, 200, 100});
  }
  GVObject* arrow = nullptr;
  Diagram d{};
  GVObject* scope = nullptr;
  MBBox* box = nullptr;
};

TEST_F(LinkEndsTest, SidesOfEndsTable) {
  struct Row {
    std::string name;
    bool sourceOnBox;  // else the source is unconnected
    GVObject* sink;    // null: unconnected
    std::vector<long> vertices;
    long sourceSide;
    long sinkSide;
  };
  // The point and the kind of the end decide together. (200, 70) lies on the right edge x = 200,
  // so kind 2 (horizontal) gives 3, but kind 1 (vertical) gives 0. At the corner (100, 40), kind 2
  // gives the left edge and kind 1 the top edge. The two border rows share their vertices and
  // still give 7 and 5, since a border's side comes from which border is referenced.
  const std::vector<Row> rows = {
      {"right edge, horizontal end", true, nullptr, {200, 70, 300, 70, 0, 2}, 3, 9},
      {"right edge, vertical end", true, nullptr, {200, 70, 200, 20, 0, 1}, 0, 9},
      {"left edge before top edge at the corner", true, nullptr, {100, 40, 50, 40, 0, 2}, 1, 9},
      {"same corner, vertical end: top edge", true, nullptr, {100, 40, 100, 0, 0, 1}, 2, 9},
      {"bottom edge", true, nullptr, {150, 100, 150, 200, 0, 1}, 4, 9},
      {"touches no edge", true, nullptr, {150, 70, 300, 70, 0, 2}, 0, 9},
      {"kind 3 counts as 0", true, nullptr, {200, 70, 300, 70, 0, 3}, 0, 9},
      {"unconnected to the left border", false, d.left, {0, 70, 10, 70, 0, 2}, 9, 7},
      {"unconnected to the top border", false, d.top, {0, 70, 10, 70, 0, 2}, 9, 5},
      {"no source value, complete list, sink on the box", false, box, {0, 70, 100, 70, 0, 2}, 9, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MBArrowLink* link = Link(scope, r.sourceOnBox ? box : nullptr, r.sink, r.vertices);
    const XVArrowLinkEnds ends(link);
    EXPECT_EQ(ends.GetSide(ZQProperty::kSourceConnectionRef), r.sourceSide);
    EXPECT_EQ(ends.GetSide(ZQProperty::kSinkConnectionRef), r.sinkSide);
    // 945 is neither the source nor the sink property, so it gives 0 whatever the link looks like.
    EXPECT_EQ(ends.GetSide(945), 0);
    EXPECT_EQ(ends.GetCounterpartSide(945), 0);
    EXPECT_EQ(ends.GetLink(), link);
  }
}

TEST_F(LinkEndsTest, BorderStubToTheLeftBorderHasCounterpartLeftEdge) {
  MBArrowLink* link = Link(scope, nullptr, d.left, {0, 70, 10, 70, 0, 2});
  const XVArrowLinkEnds ends(link);
  EXPECT_TRUE(ends.IsBorderStub());
  EXPECT_TRUE(ends.IsSinkOnBorder());
  EXPECT_FALSE(ends.IsSinkOnBox());
  // The sink lies on the left border, side 7, whose counterpart is the box edge 1. The free source
  // is 9, which has no counterpart and gives 0.
  EXPECT_EQ(ends.GetCounterpartSide(ZQProperty::kSinkConnectionRef), 1);
  EXPECT_EQ(ends.GetCounterpartSide(ZQProperty::kSourceConnectionRef), 0) << "9 has no counterpart";

  const XVArrowLinkEnds connected(Link(scope, box, d.left, {200, 70, 0, 70, 0, 2}));
  EXPECT_FALSE(connected.IsBorderStub()) << "both ends connected";
  EXPECT_TRUE(connected.IsSourceOnBox());
}

TEST_F(LinkEndsTest, CounterpartsGoBothWays) {
  const long pairs[][2] = {{1, 7}, {2, 5}, {3, 8}, {4, 6}};
  for (const auto& p : pairs) {
    EXPECT_EQ(XVArrowLinkEnds::CounterpartOf(p[0]), p[1]);
    EXPECT_EQ(XVArrowLinkEnds::CounterpartOf(p[1]), p[0]);
  }
  // Values next to the valid codes 1 to 8 on both sides, and beyond them, must give 0.
  for (long other : {0L, 9L, 10L, -1L}) EXPECT_EQ(XVArrowLinkEnds::CounterpartOf(other), 0);
}

TEST_F(LinkEndsTest, VertexListsOfEveryLengthReadNoFurtherThanTheList) {
  struct Row {
    std::string name;
    std::vector<long> vertices;
    long firstX, firstY, firstKind, lastX, lastY, lastKind;
  };
  // A list is a first point followed by records of four values, of which the first two are a point
  // and the fourth is the kind. A short first record still yields its point, with kind 0, while a
  // short second record is ignored altogether: with nine values the last point stays (50, 70) with
  // kind 2. Whatever the list does not hold reads as 0.
  const std::vector<Row> rows = {
      {"empty", {}, 0, 0, 0, 0, 0, 0},
      {"one value", {100}, 100, 0, 0, 0, 0, 0},
      {"first point only", {100, 70}, 100, 70, 0, 0, 0, 0},
      {"first record without kind", {100, 70, 50, 70, 0}, 100, 70, 0, 50, 70, 0},
      {"one segment", {100, 70, 50, 70, 0, 2}, 100, 70, 2, 50, 70, 2},
      {"two segments", {100, 70, 50, 70, 0, 2, 50, 10, 0, 1}, 100, 70, 2, 50, 10, 1},
      {"a cut second record is dropped", {100, 70, 50, 70, 0, 2, 50, 10, 0}, 100, 70, 2, 50, 70, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const XVArrowLinkEnds ends(Link(scope, box, nullptr, r.vertices));
    EXPECT_EQ(ends.GetFirstX(), r.firstX);
    EXPECT_EQ(ends.GetFirstY(), r.firstY);
    EXPECT_EQ(ends.GetFirstKind(), r.firstKind);
    EXPECT_EQ(ends.GetLastX(), r.lastX);
    EXPECT_EQ(ends.GetLastY(), r.lastY);
    EXPECT_EQ(ends.GetLastKind(), r.lastKind);
  }
}

TEST_F(LinkEndsTest, NullLinkAndUnreferencedBorder) {
  const XVArrowLinkEnds none(nullptr);
  // Without a link the side is 0, not the 9 of an existing link whose end is unconnected.
  EXPECT_EQ(none.GetSide(ZQProperty::kSourceConnectionRef), 0);
  EXPECT_EQ(none.GetSide(ZQProperty::kSinkConnectionRef), 0);
  EXPECT_FALSE(none.IsBorderStub());
  // The sink is connected, so it is not 9, but no border property of the diagram names this
  // border. Its side is therefore 0 and the link is no stub, although its source is free.
  GVObject* stray = Make(kBorder, d.diagram);
  const XVArrowLinkEnds ends(Link(scope, nullptr, stray, {0, 0, 10, 0, 0, 2}));
  EXPECT_EQ(ends.GetSide(ZQProperty::kSinkConnectionRef), 0);
  EXPECT_FALSE(ends.IsBorderStub());
}

}  // namespace
}  // namespace xvtest
