// The repair after a partial update: tunnel marks at the borders of a child
// diagram whose box on the parent diagram has, or has not, the link of the
// same arrow, and the FEO check of every diagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_post_partial_update.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;

constexpr std::int16_t kSource = 944;
constexpr std::int16_t kSink = 940;
constexpr std::int16_t kSourceTunnel = 946;
constexpr std::int16_t kSinkTunnel = 942;
constexpr std::int16_t kFEO = 864;
constexpr std::int16_t kLeftBorder = 877;
constexpr std::int16_t kTopBorder = 962;
constexpr std::int16_t kBottomBorder = 806;
constexpr long kAbsent = -1;

// The tunnel mark: its value, or kAbsent when there is none or it is nulled.
long Mark(GVObject* link, std::int16_t end) {
  long value = 0;
  return pm::pmeta::ReadInteger(link, end, value) ? value : kAbsent;
}

void ReferRaw(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefRawAccessor reference(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

GVObject* Target(GVObject* object, std::int16_t property) {
  GVSRefRawAccessor raw;
  return object->GetProperty(property, raw) == KWTTrue ? raw.GetValue() : nullptr;
}

// A box (100, 50)-(300, 150) on the parent diagram, decomposed by the child
// diagram; two arrows, each with a name scope on both diagrams.
class PartialUpdateTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
    arrow = Create(990, model);
    otherArrow = Create(990, model);
    parent = MakeDiagram(0);
    box = Create<MBBox>(995, parent);
    RECT rect{};
    rect.left = 100;
    rect.top = 50;
    rect.right = 300;
    rect.bottom = 150;
    GVSPropertyRawAccessorT<RECT> coordinates(rect);
    box->SetProperty(1102, coordinates, 1);
    child = MakeChild(0, 0);
    parentScope = Scope(parent, arrow);
    childScope = Scope(child, arrow);
    otherChildScope = Scope(child, otherArrow);
    outer = Create(1008, parent);
    inner = Create(1008, child);
  }
  void TearDown() override {
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  MBDiagram* MakeDiagram(BYTE methodology) {
    sPage page{};
    sDiagr record{};
    record.meth = methodology;
    MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> context(&page, &record, nullptr);
    auto* diagram = Create<MBDiagram>(1000, model, &context);
    pm::pmeta::WriteInteger(diagram, kFEO, 0);
    return diagram;
  }
  MBDiagram* MakeChild(BYTE methodology, long feo) {
    MBDiagram* made = MakeDiagram(methodology);
    ReferRaw(made, 1063, parent);
    ReferRaw(made, 834, box);
    pm::pmeta::WriteInteger(made, kFEO, feo);
    return made;
  }
  GVObject* Scope(GVObject* diagram, GVObject* of) {
    GVObject* scope = Create(992, diagram);
    ReferRaw(scope, 792, of);
    return scope;
  }
  MBArrowLink* Link(GVObject* scope, GVObject* source, GVObject* sink,
                    const std::vector<long>& vertices) {
    auto* link = Create<MBArrowLink>(991, scope);
    ReferRaw(link, kSource, source);
    ReferRaw(link, kSink, sink);
    KWTSList<long> list;
    for (long value : vertices) list.append(value);
    GVVPropertyRawAccessorT<long> raw(list);
    link->SetProperty(969, raw, 2);
    return link;
  }
  // Parent links into the box at its left or top side.
  MBArrowLink* IntoLeft() { return Link(parentScope, outer, box, {0, 80, 100, 80, 0, 2}); }
  MBArrowLink* IntoTop() { return Link(parentScope, outer, box, {150, 0, 150, 50, 0, 1}); }
  // A child link from the border of the side.
  MBArrowLink* FromBorder(GVObject* scope, MBDiagram* on, std::int16_t side) {
    return Link(scope, Target(on, side), inner, {0, 80, 40, 80, 0, 2});
  }
  void Repair(const std::vector<GVObject*>& updated) {
    KWTSList<GVObject*> list;
    for (GVObject* object : updated) list.append(object);
    MBPostPartialUpdate pass(model, list);
    pass.PostProcess();
  }

  MBModel* model = nullptr;
  GVObject* arrow = nullptr;
  GVObject* otherArrow = nullptr;
  MBDiagram* parent = nullptr;
  MBBox* box = nullptr;
  MBDiagram* child = nullptr;
  GVObject* parentScope = nullptr;
  GVObject* childScope = nullptr;
  GVObject* otherChildScope = nullptr;
  GVObject* outer = nullptr;
  GVObject* inner = nullptr;
};

TEST_F(PartialUpdateTest, ABorderEndWithoutItsLinkAtTheBoxBecomesASquareTunnel) {
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  Repair({link});
  EXPECT_EQ(Mark(link, kSourceTunnel), 2);
  EXPECT_EQ(Mark(link, kSinkTunnel), kAbsent);  // a node end
}

TEST_F(PartialUpdateTest, ABorderEndWithItsLinkAtTheBoxLosesBothMarks) {
  MBArrowLink* atBox = IntoLeft();
  pm::pmeta::WriteInteger(atBox, kSinkTunnel, 2);
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  pm::pmeta::WriteInteger(link, kSourceTunnel, 0);
  Repair({link});
  // A 0 already says "no tunnel" and stays as the program wrote it.
  EXPECT_EQ(Mark(link, kSourceTunnel), 0);
  EXPECT_EQ(Mark(atBox, kSinkTunnel), kAbsent);
}

TEST_F(PartialUpdateTest, PairedWrappersRecordEachOther) {
  MBArrowLink* atBox = IntoLeft();
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  MBLinkWrapperContainer container;
  container.Add(atBox);
  container.Add(nullptr);
  container.Add(link);
  ASSERT_EQ(container.GetWrappers().size(), 2u);
  MBLinkWrapper* parentEnd = container.GetWrappers()[0].get();
  MBLinkWrapper* childEnd = container.GetWrappers()[1].get();
  EXPECT_EQ(parentEnd->NeedsSinkPartner(), KWTFalse);  // a box end
  ASSERT_EQ(childEnd->NeedsSourcePartner(), KWTTrue);
  EXPECT_EQ(childEnd->GetSourceContinuationDiagram(), parent);
  EXPECT_EQ(childEnd->GetDiagram(), child);
  MBLinkWrapper* partner = container.FindSourcePartner(childEnd);
  ASSERT_EQ(partner, parentEnd);
  childEnd->PairSource(*partner);
  EXPECT_EQ(childEnd->GetSourcePartner(), atBox);
  EXPECT_EQ(parentEnd->GetSinkPartner(), link);
  EXPECT_EQ(childEnd->NeedsSourcePartner(), KWTFalse);
  EXPECT_EQ(container.FindSourcePartner(childEnd), nullptr);
}

// The framework's depth-first walk yields siblings from the last made to
// the first, so "first in walk order" is the link made last.
struct SideCase {
  const char* what;
  std::vector<bool> left;  // per parent link in the order made: at the left side, else at the top
  std::size_t winner;      // the index of the link that is paired
};

class SideTest : public PartialUpdateTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideTest, TheLinkWithTheBordersSideWinsWhereverItStands) {
  const SideCase& c = GetParam();
  std::vector<MBArrowLink*> atBox;
  for (bool left : c.left) {
    atBox.push_back(left ? IntoLeft() : IntoTop());
    pm::pmeta::WriteInteger(atBox.back(), kSinkTunnel, 2);
  }
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  Repair({link});
  EXPECT_EQ(Mark(link, kSourceTunnel), kAbsent);
  for (std::size_t i = 0; i < atBox.size(); ++i)
    EXPECT_EQ(Mark(atBox[i], kSinkTunnel), i == c.winner ? kAbsent : 2) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideTest,
    ::testing::Values(SideCase{"MatchingOneWalkedFirst", {false, true}, 1},
                      SideCase{"MatchingOneWalkedLast", {true, false}, 0},
                      SideCase{"MatchingOneBetweenOthers", {false, true, false}, 1},
                      SideCase{"TwoMatchingTheFirstWalkedWins", {true, true}, 1},
                      SideCase{"NoneMatchingTheFirstWalkedWins", {false, false}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PartialUpdateTest, SinkEndsAtABorderPairWithTheLinkLeavingTheBox) {
  MBArrowLink* leaving = Link(parentScope, box, outer, {300, 80, 400, 80, 0, 2});
  pm::pmeta::WriteInteger(leaving, kSourceTunnel, 2);
  MBArrowLink* toRight = Link(childScope, inner, Target(child, 920), {0, 80, 40, 80, 0, 2});
  MBArrowLink* toBottom =
      Link(childScope, inner, Target(child, kBottomBorder), {0, 80, 40, 80, 0, 1});
  Repair({toBottom});
  // Both take the only link leaving the box: candidates are not excluded
  // for having a partner already.
  EXPECT_EQ(Mark(toRight, kSinkTunnel), kAbsent);
  EXPECT_EQ(Mark(toBottom, kSinkTunnel), kAbsent);
  EXPECT_EQ(Mark(leaving, kSourceTunnel), kAbsent);
}

class MarkedTest : public PartialUpdateTest, public ::testing::WithParamInterface<long> {};

TEST_P(MarkedTest, ABorderEndAlreadyMarkedIsNeitherPairedNorMarked) {
  MBArrowLink* atBox = IntoLeft();
  pm::pmeta::WriteInteger(atBox, kSinkTunnel, 2);
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  pm::pmeta::WriteInteger(link, kSourceTunnel, GetParam());
  Repair({link});
  EXPECT_EQ(Mark(link, kSourceTunnel), GetParam());
  EXPECT_EQ(Mark(atBox, kSinkTunnel), 2);
}

INSTANTIATE_TEST_SUITE_P(OffPageAndSquare, MarkedTest, ::testing::Values(1L, 2L));

TEST_F(PartialUpdateTest, EndsAtABoxATunnelOrANodeAreLeftAlone) {
  MBArrowLink* atBox = IntoLeft();
  pm::pmeta::WriteInteger(atBox, kSinkTunnel, 2);
  MBArrowLink* boxEnds = Link(parentScope, box, box, {300, 80, 400, 80, 0, 2});
  GVObject* tunnel = Create(1012, child);
  MBArrowLink* tunnelEnds = Link(childScope, tunnel, tunnel, {0, 80, 40, 80, 0, 2});
  MBArrowLink* nodeEnds = Link(childScope, inner, inner, {0, 80, 40, 80, 0, 2});
  Repair({boxEnds, tunnelEnds, nodeEnds, atBox});
  for (MBArrowLink* each : {boxEnds, tunnelEnds, nodeEnds}) {
    EXPECT_EQ(Mark(each, kSourceTunnel), kAbsent);
    EXPECT_EQ(Mark(each, kSinkTunnel), kAbsent);
  }
  EXPECT_EQ(Mark(atBox, kSinkTunnel), 2);
}

struct PropagationCase {
  const char* what;
  long parentMethodology, childMethodology, childFeo;
  long mark;  // the border end's mark after the repair (it starts at 0)
};

class PropagationTest : public PartialUpdateTest,
                        public ::testing::WithParamInterface<PropagationCase> {};

TEST_P(PropagationTest, DiagramsThatDoNotPropagateKeepTheirBorderEnds) {
  const PropagationCase& c = GetParam();
  pm::pmeta::WriteInteger(parent, 882, c.parentMethodology);
  pm::pmeta::WriteInteger(child, 882, c.childMethodology);
  pm::pmeta::WriteInteger(child, kFEO, c.childFeo);
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  pm::pmeta::WriteInteger(link, kSourceTunnel, 0);
  Repair({link});
  EXPECT_EQ(Mark(link, kSourceTunnel), c.mark);
}

INSTANTIATE_TEST_SUITE_P(Cases, PropagationTest,
                         ::testing::Values(PropagationCase{"PropagatingIsMarked", 0, 0, 0, 2},
                                           PropagationCase{"FeoChild", 0, 0, 1, 0},
                                           PropagationCase{"Idef3Child", 0, 2, 0, 0},
                                           PropagationCase{"Idef3Parent", 2, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PartialUpdateTest, EveryLinkOfAnUpdatedArrowTakesPartAndOtherArrowsNone) {
  MBArrowLink* atBox = IntoLeft();
  pm::pmeta::WriteInteger(atBox, kSinkTunnel, 2);
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  MBArrowLink* lone = FromBorder(childScope, child, kTopBorder);
  MBArrowLink* stranger = FromBorder(otherChildScope, child, kLeftBorder);
  for (MBArrowLink* each : {link, lone, stranger}) pm::pmeta::WriteInteger(each, kSourceTunnel, 0);
  // Only the parent link was updated; objects of other kinds are ignored.
  Repair({atBox, box, arrow, nullptr});
  // Paired: the box's end loses its mark, the border ends keep their 0 (no
  // square tunnel is marked on them).
  EXPECT_EQ(Mark(link, kSourceTunnel), 0);
  EXPECT_EQ(Mark(atBox, kSinkTunnel), kAbsent);
  // The top border end takes the link at the box's left side as fallback.
  EXPECT_EQ(Mark(lone, kSourceTunnel), 0);
  // Not taking part: had it, it would have been marked a square tunnel.
  EXPECT_EQ(Mark(stranger, kSourceTunnel), 0);
}

TEST_F(PartialUpdateTest, AnEmptyListChangesNoMarkButChecksEveryDiagramsFEO) {
  MBArrowLink* link = FromBorder(childScope, child, kLeftBorder);
  MBDiagram* second = MakeChild(0, 0);  // a second decomposition of the box
  Repair({});
  EXPECT_EQ(Mark(link, kSourceTunnel), kAbsent);
  // The one walked first (made last) has a non-FEO sibling and becomes FEO;
  // then the other has none left.
  EXPECT_EQ(Mark(second, kFEO), 1);
  EXPECT_EQ(Mark(child, kFEO), 0);
  EXPECT_EQ(Mark(parent, kFEO), 0);
}

}  // namespace
