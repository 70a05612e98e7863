// The counterpart of an arrow link across a decomposition: the parent and
// the child link finders, and the parent match of the arrow link identity.
#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_walker.h"
#include "modelstudio/repository/tests/process_fixture.h"
#include "modelstudio/repository/xv_identity.h"
#include "modelstudio/repository/xv_link_finders.h"

namespace xvtest {
namespace {

// Answers a fixed value and records what it was asked about.
class RecordingFilter : public KWTFilter<GVObject*> {
 public:
  explicit RecordingFilter(bool answer = true) : answer_(answer) {}
  // The object is recorded before the answer is given, so refused links appear in the list as
  // well, in the order they were asked about.
  KWTBoolean Test(GVObject*& object) override {
    asked.push_back(object);
    return answer_ ? KWTTrue : KWTFalse;
  }
  std::vector<GVObject*> asked;

 private:
  bool answer_;
};

// A parent diagram with the box (100, 40, 200, 100) and its decomposition.
class LinkFinderTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    arrow = Named(kArrow, model, "Order");
    otherArrow = Named(kArrow, model, "Invoice");
    parent = MakeDiagram();
    box = Box(parent.diagram, RECT{100, 40, 200, 100});
    // The child decomposes the box and has the parent diagram as its parent; the parent search
    // needs both ties. The two scopes below share one arrow, so their links can be counterparts.
    child = MakeDiagram(box, parent.diagram);
    parentScope = Scope(parent.diagram, arrow);
    childScope = Scope(child.diagram, arrow);
  }
  // Links of the parent diagram ending at the box's left or top edge.
  MBArrowLink* IntoLeft(GVObject* scope) {
    // Ends at (100, 70), on the left edge x = 100, which is side 1.
    return Link(scope, nullptr, box, {0, 70, 100, 70, 0, 2});
  }
  MBArrowLink* IntoTop(GVObject* scope) {
    // Ends at (150, 40), on the top edge y = 40, which is side 2.
    return Link(scope, nullptr, box, {150, 0, 150, 40, 0, 1});
  }
  // A stub of the child diagram leaving its left border.
  MBArrowLink* FromLeftBorder() {
    // Starts on the left border, side 7, so its counterpart in the parent diagram is a link at the
    // box's left edge, side 1.
    return Link(childScope, child.left, nullptr, {0, 70, 50, 70, 0, 2});
  }

  // Whether the walk below the start reaches a before b.
  static bool WalkedBefore(GVObject* start, GVObject* a, GVObject* b) {
    GVDepthFirstWalker walk(start, nullptr);
    while (walk.Traverse() == KWTTrue) {
      if (walk.GetValue() == a) return true;
      if (walk.GetValue() == b) return false;
    }
    // Also false when the walk meets neither link, so links made outside the start object fail the
    // order check as well.
    return false;
  }
  // Makes the two links so that a is walked before b: the framework walks
  // the later of two siblings first.
  template <class MakeA, class MakeB>
  void MakeInWalkOrder(GVObject* start, MakeA makeA, MakeB makeB, MBArrowLink*& a,
                       MBArrowLink*& b) {
    // The link to be walked second is made first. The assertion then checks the order itself, so
    // that a changed walk shows up here and not as a puzzling result of a finder.
    b = makeB();
    a = makeA();
    ASSERT_TRUE(WalkedBefore(start, a, b));
  }

  GVObject* arrow = nullptr;
  GVObject* otherArrow = nullptr;
  Diagram parent{};
  MBBox* box = nullptr;
  Diagram child{};
  GVObject* parentScope = nullptr;
  GVObject* childScope = nullptr;
};

TEST_F(LinkFinderTest, ParentSearchPrefersTheWantedSideAndKeepsAnEarlierCandidate) {
  MBArrowLink* top = nullptr;
  MBArrowLink* left = nullptr;
  MakeInWalkOrder(
      parent.diagram, [&] { return IntoTop(parentScope); }, [&] { return IntoLeft(parentScope); },
      top, left);
  const XVArrowLinkEnds stub(FromLeftBorder());
  RecordingFilter filter;
  // The stub's source is at the left border, so the finder wants a parent link whose sink is at
  // edge 1. The top link comes first in the walk and passes everything but the side, so it is kept
  // as the candidate; the search goes on and finds the left link as the match.
  XVParentLinkFinder finder(ZQProperty::kSourceConnectionRef, filter, stub);
  EXPECT_EQ(finder.GetMatch(), left);
  EXPECT_EQ(finder.GetCandidate(), top);

  // The identity's parent match finds the same link.
  XVArrowLinkParentMatch match(ZQProperty::kSourceConnectionRef, stub);
  EXPECT_EQ(match.GetMatch(), left);
  EXPECT_EQ(match.GetExactMatch(), left);
  EXPECT_EQ(match.GetCandidate(), top);
}

TEST_F(LinkFinderTest, ParentSearchStopsAtTheExactMatch) {
  MBArrowLink* left = nullptr;
  MBArrowLink* top = nullptr;
  MakeInWalkOrder(
      parent.diagram, [&] { return IntoLeft(parentScope); }, [&] { return IntoTop(parentScope); },
      left, top);
  const XVArrowLinkEnds stub(FromLeftBorder());
  RecordingFilter filter;
  XVParentLinkFinder finder(ZQProperty::kSourceConnectionRef, filter, stub);
  EXPECT_EQ(finder.GetMatch(), left);
  EXPECT_EQ(finder.GetCandidate(), nullptr) << "the later link is never reached";
  // The exact match is the first link walked, so the filter is asked once and the top link is
  // never considered.
  EXPECT_EQ(filter.asked, std::vector<GVObject*>{left});
}

TEST_F(LinkFinderTest, FilterIsAskedOnlyAboutLinksThatPassedEveryOtherTest) {
  MBArrowLink* otherArrowLink = IntoLeft(Scope(parent.diagram, otherArrow));
  MBArrowLink* styled = IntoLeft(parentScope);
  // Apart from this style the link would be an exact match, as it ends at the wanted left edge.
  // The stub has no style set, which equals 0 and not 1.
  styled->PostCreateSetInteger(ZQProperty::kArrowDrawingStyleFlag, 1);
  Link(parentScope, box, nullptr, {100, 70, 0, 70, 0, 2});  // its source at the box
  MBArrowLink* styleZero = IntoTop(parentScope);
  styleZero->PostCreateSetInteger(ZQProperty::kArrowDrawingStyleFlag, 0);
  const XVArrowLinkEnds stub(FromLeftBorder());
  // A link the filter refuses becomes neither the match nor the candidate, even when it passed all
  // the other tests.
  RecordingFilter refuse(false);
  XVParentLinkFinder refused(ZQProperty::kSourceConnectionRef, refuse, stub);
  EXPECT_EQ(refused.GetMatch(), nullptr);
  EXPECT_EQ(refused.GetCandidate(), nullptr);
  EXPECT_EQ(refuse.asked, std::vector<GVObject*>{styleZero})
      << "an absent style equals 0; other arrow, other style, other end never asked";
  (void)otherArrowLink;

  RecordingFilter accept;
  XVParentLinkFinder accepted(ZQProperty::kSourceConnectionRef, accept, stub);
  EXPECT_EQ(accepted.GetMatch(), nullptr);
  // Over the same links, an accepting filter leaves the style-0 link as candidate only: it ends at
  // the top edge, 2, while the stub asks for the left edge, 1.
  EXPECT_EQ(accepted.GetCandidate(), styleZero);
}

TEST_F(LinkFinderTest, ParentSearchNeedsParentDiagramAndDecomposedBox) {
  // This link would be an exact match if the search ran, so an unasked filter shows that nothing
  // was searched.
  IntoLeft(parentScope);
  Diagram orphan = MakeDiagram(box, nullptr);  // no parent diagram
  // Has a parent diagram but decomposes no box, the reverse of the orphan, which decomposes the
  // box but has no parent. Either gap alone stops the search.
  Diagram undecomposing = MakeDiagram(nullptr, parent.diagram);
  for (Diagram* d : {&orphan, &undecomposing}) {
    MBArrowLink* stub = Link(Scope(d->diagram, arrow), d->left, nullptr, {0, 70, 50, 70, 0, 2});
    RecordingFilter filter;
    XVParentLinkFinder finder(ZQProperty::kSourceConnectionRef, filter, XVArrowLinkEnds(stub));
    EXPECT_EQ(finder.GetMatch(), nullptr);
    EXPECT_EQ(finder.GetCandidate(), nullptr);
    EXPECT_TRUE(filter.asked.empty());
  }
}

TEST_F(LinkFinderTest, ChildSearchFindsTheLinkAtTheCorrespondingBorder) {
  MBArrowLink* fromTop = nullptr;
  MBArrowLink* fromLeft = nullptr;
  MakeInWalkOrder(
      child.diagram,
      [&] {
        // Starts at the top border, side 5, and is walked before the left stub, so it has to be
        // kept as the candidate until the better link turns up.
        return Link(childScope, child.top, nullptr, {50, 0, 50, 30, 0, 1});
      },
      [&] { return FromLeftBorder(); }, fromTop, fromLeft);
  MBArrowLink* fromBox =
      Link(childScope, Box(child.diagram, RECT{10, 10, 20, 20}), nullptr, {20, 15, 40, 15, 0, 2});
  const XVArrowLinkEnds into(IntoLeft(parentScope));
  RecordingFilter filter;
  // The parent link's sink is at edge 1, so the wanted child link has its source at border 7. The
  // diagram to search is passed in, whereas the parent finder is given only the stub.
  XVChildLinkFinder finder(ZQProperty::kSinkConnectionRef, filter, into, child.diagram);
  EXPECT_EQ(finder.GetMatch(), fromLeft);
  EXPECT_EQ(finder.GetCandidate(), fromTop);
  for (GVObject* asked : filter.asked) EXPECT_NE(asked, fromBox) << "its opposite end is on a box";

  // Alone, a link at a box never qualifies.
  Diagram other = MakeDiagram(box, parent.diagram);
  // This diagram holds no border link, so nothing but the link at the box could become match or
  // candidate here.
  Link(Scope(other.diagram, arrow), Box(other.diagram, RECT{10, 10, 20, 20}), nullptr,
       {20, 15, 40, 15, 0, 2});
  RecordingFilter again;
  XVChildLinkFinder none(ZQProperty::kSinkConnectionRef, again, into, other.diagram);
  EXPECT_EQ(none.GetMatch(), nullptr);
  EXPECT_EQ(none.GetCandidate(), nullptr);
  EXPECT_TRUE(again.asked.empty());
}

TEST_F(LinkFinderTest, ChildSearchWithoutBoxSideSearchesNothing) {
  // A child link that could qualify, so that the empty filter list in each row means the search
  // never started.
  FromLeftBorder();
  struct Row {
    const char* name;
    MBArrowLink* link;
    std::int16_t end;
  };
  // Sides 9 and 0 have no counterpart border to look for; (150, 70) lies inside the box, away from
  // all its edges. The last link does end at the left edge, but the end property 0 names neither
  // its source nor its sink.
  const std::vector<Row> rows = {
      {"end not connected (9)", Link(parentScope, nullptr, nullptr, {0, 70, 100, 70, 0, 2}),
       ZQProperty::kSinkConnectionRef},
      {"end at no edge (0)", Link(parentScope, nullptr, box, {0, 70, 150, 70, 0, 2}),
       ZQProperty::kSinkConnectionRef},
      {"end property 0", IntoLeft(parentScope), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RecordingFilter filter;
    XVChildLinkFinder finder(r.end, filter, XVArrowLinkEnds(r.link), child.diagram);
    EXPECT_EQ(finder.GetMatch(), nullptr);
    EXPECT_EQ(finder.GetCandidate(), nullptr);
    EXPECT_TRUE(filter.asked.empty());
  }
}

}  // namespace
}  // namespace xvtest
