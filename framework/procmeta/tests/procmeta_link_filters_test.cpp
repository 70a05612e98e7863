// The two filters that choose continuing links across a decomposition: links
// of one arrow ending at a box, and links of one arrow ending at a border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_link_filters.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;

// Tests the filters that pick the links carrying an arrow on across a decomposition. The fixture
// builds a model with two arrows, a name scope for each, two boxes and a border; the tests then
// make candidate links in those scopes and run them through a filter. A link's arrow is known
// through the scope that owns it, and the end to look at is chosen by the property number given to
// the filter. A stub inner filter with a fixed answer shows when the filters consult it and that
// its answer decides the result.
constexpr std::int16_t kSink = 940;
constexpr std::int16_t kSource = 944;

// Answers a fixed value and counts the questions.
class FixedFilter : public KWTFilter<GVObject*> {
 public:
  explicit FixedFilter(KWTBoolean answer) : m_bAnswer(answer) {}
  KWTBoolean Test(GVObject*&) override {
    ++asked;
    return m_bAnswer;
  }
  // Counts the calls, which shows whether a candidate was turned down before the inner filter was
  // asked.
  int asked = 0;

 private:
  KWTBoolean m_bAnswer;
};

// A model with two arrows, each with a name scope on one diagram that holds
// a box and a border.
class LinkFilterTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    // Must run first: it registers the types that the Create calls below depend on.
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
    diagram = Create(1000, model);
    box = Create<MBBox>(995, diagram);
    otherBox = Create<MBBox>(995, diagram);
    border = Create<MBBorder>(994, diagram);
    arrow = Create<MBBaseObject>(990, model);
    otherArrow = Create<MBBaseObject>(990, model);
    scope = Scope(arrow);
    otherScope = Scope(otherArrow);
  }
  void TearDown() override {
    // The model owns everything made here, directly or through the diagram, so it has to go while
    // the types are still registered.
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  MBBaseObject* Scope(GVObject* of) {
    auto* made = Create<MBBaseObject>(992, diagram);
    // Reference 792 ties the scope to its arrow; links made below this scope count as links of
    // that arrow.
    made->PostCreateSetRef(792, of);
    return made;
  }
  // A null end is left unconnected, which gives candidates that have a source or a sink but not
  // both.
  MBArrowLink* Link(GVObject* in, MBAbstractLinkable* source, MBAbstractLinkable* sink) {
    auto* link = Create<MBArrowLink>(991, in);
    if (source != nullptr) link->ConnectSource(source);
    if (sink != nullptr) link->ConnectSink(sink);
    return link;
  }
  MBModel* model = nullptr;
  GVObject* diagram = nullptr;
  MBBox* box = nullptr;
  MBBox* otherBox = nullptr;
  MBBorder* border = nullptr;
  MBBaseObject* arrow = nullptr;
  MBBaseObject* otherArrow = nullptr;
  MBBaseObject* scope = nullptr;
  MBBaseObject* otherScope = nullptr;
};

struct Candidate {
  std::string name;
  GVObject* object;
  KWTBoolean expected;
};

void ExpectPasses(KWTFilter<GVObject*>& filter, const std::vector<Candidate>& candidates) {
  for (const Candidate& c : candidates) {
    SCOPED_TRACE(c.name);
    // Test takes a non-const reference to the pointer, and the candidate is const, so a local copy
    // is passed.
    GVObject* object = c.object;
    EXPECT_EQ(filter.Test(object), c.expected);
  }
}

TEST_F(LinkFilterTest, BorderLinkFilterPassesLinksOfTheArrowEndingAtTheBox) {
  MBArrowLink* given = Link(scope, border, nullptr);
  FixedFilter yes(KWTTrue);
  // With kSink, a candidate passes when its scope names the given link's arrow and its sink is
  // this box. The link whose source is at the box fails, although it touches the same box.
  MBBorderArrowLinkFilter toBox(yes, given, box, kSink);
  ExpectPasses(toBox,
               {
                   {"same arrow, sink at the box", Link(scope, nullptr, box), KWTTrue},
                   {"same arrow, sink at another box", Link(scope, nullptr, otherBox), KWTFalse},
                   {"same arrow, only the source at the box", Link(scope, box, nullptr), KWTFalse},
                   {"other arrow, sink at the box", Link(otherScope, nullptr, box), KWTFalse},
                   {"not a link", box, KWTFalse},
               });
  EXPECT_EQ(yes.asked, 1);  // only the candidate that passed everything else

  // The same box with kSource turns the two results round: the link leaving the box passes and the
  // one arriving fails.
  MBBorderArrowLinkFilter fromBox(yes, given, box, kSource);
  ExpectPasses(fromBox, {{"source at the box", Link(scope, box, nullptr), KWTTrue},
                         {"sink at the box", Link(scope, nullptr, box), KWTFalse}});

  // The inner filter's answer is the result.
  FixedFilter no(KWTFalse);
  MBBorderArrowLinkFilter refused(no, given, box, kSink);
  ExpectPasses(refused, {{"inner filter refuses", Link(scope, nullptr, box), KWTFalse}});
  // The candidate met the other conditions, so the inner filter was asked once and its refusal
  // became the result.
  EXPECT_EQ(no.asked, 1);
}

TEST_F(LinkFilterTest, DecompositionLinkFilterPassesLinksOfTheArrowEndingAtABorder) {
  MBArrowLink* given = Link(scope, box, nullptr);
  FixedFilter yes(KWTTrue);
  // No box is given here: a border at the chosen end is what counts. The candidate with its source
  // at the border and no sink therefore fails for kSink.
  MBBoxDecompositionLinkFilter toBorder(yes, given, kSink);
  ExpectPasses(toBorder,
               {
                   {"same arrow, sink at a border", Link(scope, nullptr, border), KWTTrue},
                   {"same arrow, sink at a box", Link(scope, nullptr, otherBox), KWTFalse},
                   {"same arrow, no sink", Link(scope, border, nullptr), KWTFalse},
                   {"other arrow, sink at a border", Link(otherScope, nullptr, border), KWTFalse},
                   {"not a link", border, KWTFalse},
               });
  MBBoxDecompositionLinkFilter fromBorder(yes, given, kSource);
  ExpectPasses(fromBorder, {{"source at a border", Link(scope, border, nullptr), KWTTrue}});
  FixedFilter no(KWTFalse);
  MBBoxDecompositionLinkFilter refused(no, given, kSink);
  ExpectPasses(refused, {{"inner filter refuses", Link(scope, nullptr, border), KWTFalse}});
}

TEST_F(LinkFilterTest, FiltersKeepTheArrowTheGivenLinkHadWhenMade) {
  MBArrowLink* given = Link(scope, box, nullptr);
  FixedFilter yes(KWTTrue);
  // Both filters must be made before the scope is pointed at the other arrow, because they take
  // the arrow from the given link at construction.
  MBBorderArrowLinkFilter toBox(yes, given, box, kSink);
  MBBoxDecompositionLinkFilter toBorder(yes, given, kSink);
  // The given link's scope now names the other arrow; the filters still
  // choose links of the first.
  scope->PostCreateSetRef(792, otherArrow);
  // The original scope no longer names the first arrow, so links of that arrow need a new scope.
  MBBaseObject* firstScope = Scope(arrow);
  ExpectPasses(toBox, {{"first arrow", Link(firstScope, nullptr, box), KWTTrue},
                       {"arrow named now", Link(otherScope, nullptr, box), KWTFalse}});
  ExpectPasses(toBorder, {{"first arrow", Link(firstScope, nullptr, border), KWTTrue},
                          {"arrow named now", Link(otherScope, nullptr, border), KWTFalse}});
}

}  // namespace
