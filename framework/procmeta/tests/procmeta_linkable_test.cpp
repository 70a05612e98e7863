// The linkable level: connection types of a link's ends, the continuation
// entry points with their tunnel filters, and the removal of a linkable's
// links.
#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Exercises linkables, the objects that links start and end at. Links are made under one name
// scope on a diagram, with their ends set as references, and the linkable is then asked for
// connection types and continuations. A test subclass overrides the hooks behind those calls, so
// the checks made before a hook runs, and the tunnel filter handed to it, can be seen from
// outside. The last test expunges a box and looks at which links remain in the scope.
constexpr std::int16_t kSource = 944;
constexpr std::int16_t kSink = 940;

void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference;
  reference.SetValue(target);
  // A failed ASSERT here leaves only this helper; the calling test goes on with the reference
  // unset.
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// A linkable whose continuations are the first of its candidates that the
// filter passes; it answers the left side for every end.
class ChoosingLinkable : public MBAbstractLinkable {
 public:
  explicit ChoosingLinkable(GVObject* owner) : MBAbstractLinkable(1008, owner, nullptr) {}
  std::vector<MBArrowLink*> candidates;
  // Holds the connection type passed to the last continuation hook; it starts as kMBNoConnection,
  // so a left side here proves that a hook ran.
  MBConnectionType lastType = kMBNoConnection;

  // The answer ignores the link, so when a link's end lies elsewhere, the refusal must come from
  // the base class and not from this override.
  MBConnectionType GetSourceConnectionType_(MBArrowLink*) override { return kMBLeftSide; }
  MBConnectionType GetSinkConnectionType_(MBArrowLink*) override { return kMBLeftSide; }
  MBArrowLink* GetSourceContinuation_(MBArrowLink*, KWTFilter<GVObject*>& filter,
                                      MBConnectionType type) override {
    return Choose(filter, type);
  }
  MBArrowLink* GetSinkContinuation_(MBArrowLink*, KWTFilter<GVObject*>& filter,
                                    MBConnectionType type) override {
    return Choose(filter, type);
  }

 private:
  // The first passing candidate wins, so the order of the candidates decides the result when
  // several would pass.
  MBArrowLink* Choose(KWTFilter<GVObject*>& filter, MBConnectionType type) {
    lastType = type;
    for (MBArrowLink* candidate : candidates) {
      GVObject* object = candidate;
      if (filter.Test(object) == KWTTrue) return candidate;
    }
    return nullptr;
  }
};

class LinkableTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
    diagram = Create<MBDiagram>(1000, model);
    scope = Create(992, diagram);
  }
  void TearDown() override {
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  MBArrowLink* Link(GVObject* source, GVObject* sink) {
    auto* link = Create<MBArrowLink>(991, scope);
    // The helper returns a value, so it cannot use ASSERT_NE.
    EXPECT_NE(link, nullptr);
    if (source != nullptr) Refer(link, kSource, source);
    if (sink != nullptr) Refer(link, kSink, sink);
    return link;
  }
  MBModel* model = nullptr;
  MBDiagram* diagram = nullptr;
  GVObject* scope = nullptr;
};

TEST_F(LinkableTest, NodesAndTunnelsAnswerNoSidesForTheirOwnEndsOnly) {
  for (std::int16_t type : {1008, 1012}) {
    SCOPED_TRACE(type);
    auto* linkable = Create<MBAbstractLinkable>(type, diagram);
    ASSERT_NE(linkable, nullptr);
    GVObject* other = Create(type, diagram);
    MBArrowLink* leaving = Link(linkable, other);
    MBArrowLink* arriving = Link(other, linkable);
    EXPECT_EQ(linkable->GetSourceConnectionType(leaving), kMBNoSides);
    // The leaving link has its sink at the other object, so this linkable has no connection to
    // report for that end.
    EXPECT_EQ(linkable->GetSinkConnectionType(leaving), kMBNoConnection);
    EXPECT_EQ(linkable->GetSinkConnectionType(arriving), kMBNoSides);
    EXPECT_EQ(linkable->GetSourceConnectionType(arriving), kMBNoConnection);
    EXPECT_EQ(linkable->GetSourceConnectionType(nullptr), kMBNoConnection);
    EXPECT_EQ(linkable->GetSourceContinuation(leaving, KWTFalse), nullptr);
  }
}

TEST_F(LinkableTest, ContinuationsFilterCandidatesOnTheirTunnelFlag) {
  auto* linkable = new ChoosingLinkable(diagram);
  GVObject* other = Create(1008, diagram);
  MBArrowLink* leaving = Link(linkable, other);
  MBArrowLink* arriving = Link(other, linkable);
  MBArrowLink* plain = Link(nullptr, nullptr);
  MBArrowLink* zero = Link(nullptr, nullptr);
  MBArrowLink* sinkTunnel = Link(nullptr, nullptr);
  MBArrowLink* sourceTunnel = Link(nullptr, nullptr);
  // Explicit zeros set this link apart from the plain one, where both tunnel properties are unset;
  // the filter must treat the two alike.
  pm::pmeta::WriteInteger(zero, 942, 0);
  pm::pmeta::WriteInteger(zero, 946, 0);
  pm::pmeta::WriteInteger(sinkTunnel, 942, 1);
  pm::pmeta::WriteInteger(sourceTunnel, 946, 2);

  struct Case {
    std::vector<MBArrowLink*> candidates;
    bool source;
    KWTBoolean tunnelled;
    MBArrowLink* expected;
  };
  // A source continuation is judged by the candidate's sink flag, 942, and a sink continuation by
  // its source flag, 946. In the second row sinkTunnel is passed over because its 942 is 1, while
  // sourceTunnel is taken: its 946 of 2 does not matter for that end.
  const Case cases[] = {
      {{plain, sourceTunnel, sinkTunnel}, true, KWTTrue, sinkTunnel},
      {{sinkTunnel, sourceTunnel, zero}, true, KWTFalse, sourceTunnel},
      {{sinkTunnel, plain}, true, KWTFalse, plain},
      {{plain, zero}, true, KWTTrue, nullptr},
      {{plain, sinkTunnel, sourceTunnel}, false, KWTTrue, sourceTunnel},
      {{sourceTunnel, zero}, false, KWTFalse, zero},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    linkable->candidates = c.candidates;
    MBArrowLink* found = c.source ? linkable->GetSourceContinuation(leaving, c.tunnelled)
                                  : linkable->GetSinkContinuation(arriving, c.tunnelled);
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(linkable->lastType, kMBLeftSide);
  }
  // An end elsewhere has no continuation.
  linkable->candidates = {plain};
  EXPECT_EQ(linkable->GetSourceContinuation(arriving, KWTFalse), nullptr);
  EXPECT_EQ(linkable->GetSinkContinuation(leaving, KWTFalse), nullptr);
}

TEST_F(LinkableTest, NoContinuationOnDiagramsThatDoNotPropagateArrows) {
  auto* linkable = new ChoosingLinkable(diagram);
  GVObject* other = Create(1008, diagram);
  MBArrowLink* leaving = Link(linkable, other);
  linkable->candidates = {Link(nullptr, nullptr)};
  ASSERT_EQ(diagram->PropagatesArrows(), KWTTrue);
  // The same call succeeds before the diagram is changed, so the null answer below comes from the
  // diagram and not from the candidate.
  ASSERT_NE(linkable->GetSourceContinuation(leaving, KWTFalse), nullptr);
  pm::pmeta::WriteInteger(diagram, 864, 1);  // FEO
  ASSERT_EQ(diagram->PropagatesArrows(), KWTFalse);
  EXPECT_EQ(linkable->GetSourceContinuation(leaving, KWTFalse), nullptr);
  // Without an owner there is no diagram to ask, and the answer is KWTFalse.
  ChoosingLinkable loose(nullptr);
  EXPECT_EQ(loose.OwningDiagramPropagatesArrows(), KWTFalse);
  EXPECT_EQ(loose.GetOwningDiagram(), nullptr);
}

TEST_F(LinkableTest, ExpungingALinkableTakesEachOfItsLinksOnce) {
  GVObject* box = Create(995, diagram);
  GVObject* other = Create(995, diagram);
  Link(box, other);
  Link(box, other);
  Link(other, box);
  Link(box, box);  // both ends on the box
  MBArrowLink* kept = Link(other, other);
  // Four of the five links touch the box. The one with both ends on it can be reached from either
  // end but must be removed once, leaving the link between the other box and itself.
  ASSERT_EQ(scope->GetOwnees().entries(), 5u);
  ASSERT_EQ(box->Expunge(KWTTrue), KWTTrue);
  ASSERT_EQ(scope->GetOwnees().entries(), 1u);
  EXPECT_EQ(scope->GetOwnees().at(0), kept);
}

}  // namespace
