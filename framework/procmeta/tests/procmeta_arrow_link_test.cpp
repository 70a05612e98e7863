// Arrow links: the vertex list built from segments, its segment counts, the
// style from the link record, the arrow of the name scope and the nodes a
// removed link leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "procdata/core/diagram.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;

// As -1 stands for a property that cannot be read, the tests can check with it that a flag was
// left unset and not written as 0.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// Copies the vertex list out of property 969. An unset property gives an empty vector, the same as
// a list without items.
std::vector<long> Vertices(GVObject* link) {
  GVVPropertyRawAccessorT<long> raw;
  if (link->GetProperty(969, raw) != KWTTrue) return {};
  const auto& items = raw.GetValueList().items();
  return std::vector<long>(items.begin(), items.end());
}

// Fields that are not passed stay zero, among them the connection orders and activity ids. A test
// that needs an end to be connected sets src_conn or snk_conn afterwards.
sHseg Horizontal(int x1, int y, int x2, int aux, unsigned char labd = 0) {
  sHseg record{};
  record.x1 = x1;
  record.y = y;
  record.x2 = x2;
  record.aux = aux;
  record.labd = labd;
  return record;
}

sVseg Vertical(int x, int y1, int y2, int aux, unsigned char labd = 0) {
  sVseg record{};
  record.x = x;
  record.y1 = y1;
  record.y2 = y2;
  record.aux = aux;
  record.labd = labd;
  return record;
}

// Builds the chain model, diagram, name scope, under which Link makes a new link on every call.
// Expunging the model in TearDown comes before the base tear-down.
class ArrowLinkTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
    diagram = Create(1000, model);
    scope = Create(992, diagram);
  }
  void TearDown() override {
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  MBArrowLink* Link(GVFactoryContext* context = nullptr) {
    return Create<MBArrowLink>(991, scope, context);
  }
  MBModel* model = nullptr;
  GVObject* diagram = nullptr;
  GVObject* scope = nullptr;
};

// The first segment writes six values: start x and y, end x and y, aux, and a kind of 2 for
// horizontal or 1 for vertical. A later one adds four, as its start is taken to be the previous
// end: 50, 80, 1, 1.
TEST_F(ArrowLinkTest, SegmentsBuildTheVertexListAndCountBack) {
  MBArrowLink* link = Link();
  ASSERT_NE(link, nullptr);
  const sHseg first = Horizontal(10, 20, 50, 0);
  link->AddHorizSegment(&first);
  EXPECT_EQ(Vertices(link), (std::vector<long>{10, 20, 50, 20, 0, 2}));
  const sVseg second = Vertical(50, 20, 80, 1);
  link->AddVertSegment(&second);
  EXPECT_EQ(Vertices(link), (std::vector<long>{10, 20, 50, 20, 0, 2, 50, 80, 1, 1}));
  long horizontal = -1;
  long vertical = -1;
  EXPECT_EQ(link->CountSegments(horizontal, vertical), KWTTrue);
  EXPECT_EQ(horizontal, 1);
  EXPECT_EQ(vertical, 1);
}

// Fewer than six values count as no segment and succeed. After the first segment, a leftover of
// one value or an unknown kind such as 7 gives KWTFalse, while the counts keep what was found up
// to there.
TEST_F(ArrowLinkTest, CountSegmentsOnMalformedVertexLists) {
  struct Case {
    std::vector<long> values;
    KWTBoolean result;
    long horizontal;
    long vertical;
  };
  const Case cases[] = {
      {{}, KWTTrue, 0, 0},
      {{10, 20, 50, 20, 0}, KWTTrue, 0, 0},
      {{10, 20, 50, 20, 0, 2, 50}, KWTFalse, 1, 0},
      {{10, 20, 50, 20, 0, 1, 50, 80, 1, 7}, KWTFalse, 0, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    MBArrowLink* link = Link();
    // For the empty case the property is not written at all, so that row covers a link without a
    // vertex list.
    if (!cases[i].values.empty()) {
      KWTSList<long> values;
      for (long v : cases[i].values) values.append(v);
      GVVPropertyRawAccessorT<long> raw(values);
      ASSERT_EQ(link->SetProperty(969, raw, GVPropertyAccessor::kReplace), KWTTrue);
    }
    // Starting from -1 shows that CountSegments sets both counts itself, also when it fails.
    long horizontal = -1;
    long vertical = -1;
    EXPECT_EQ(link->CountSegments(horizontal, vertical), cases[i].result);
    EXPECT_EQ(horizontal, cases[i].horizontal);
    EXPECT_EQ(vertical, cases[i].vertical);
  }
}

// The labelled segment is recorded by its place in the chain counted from 1, so the second one
// gives 2. A tunnel style is taken from an end whose connection order is not zero: the sink's 1 is
// stored, the source's is left unset.
TEST_F(ArrowLinkTest, SegmentFlagsSetTheLabelAndTunnelProperties) {
  MBArrowLink* link = Link();
  const sHseg a = Horizontal(0, 0, 10, 0);
  const sVseg b = Vertical(10, 0, 30, 0, 0x01);  // labelled
  sHseg c = Horizontal(10, 30, 40, 0, 0x02 | 0x08);
  c.src_conn = 0;  // a bend: its source tunnel style is not taken
  c.snk_conn = 3;
  link->AddHorizSegment(&a);
  link->AddVertSegment(&b);
  link->AddHorizSegment(&c);
  EXPECT_EQ(Number(link, 876), 2);
  EXPECT_EQ(Number(link, 946), -1);
  EXPECT_EQ(Number(link, 942), 1);

  // The segment itself reports both styles whatever the connection orders are. Leaving out the
  // style at a bend is done when the link takes the segment, not in the unpacking.
  const MBSegment unpacked(&c);
  EXPECT_EQ(unpacked.GetSourceTunnelStyle(), 1);
  EXPECT_EQ(unpacked.GetSinkTunnelStyle(), 1);
  EXPECT_EQ(unpacked.GetSegmentType(), MBSegment::kHorizontal);
  sVseg border = Vertical(0, 0, 5, 0, 0x60 | 0x18 | 0x06);
  border.snk_actid = 4;
  const MBSegment sides(&border);
  EXPECT_EQ(sides.GetSourceConnectsToBorder(), 1);
  EXPECT_EQ(sides.GetSinkConnectsToBorder(), 1);
  EXPECT_EQ(sides.GetSourceTunnelStyle(), 3);
  EXPECT_EQ(sides.GetSinkTunnelStyle(), 3);
  EXPECT_EQ(sides.GetLabeledSegment(), 0);
  EXPECT_EQ(sides.GetSinkActId(), 4);
}

// Each property of the link in its order, with its flags and value; the
// object's own id (132), which tells two links apart, left out.
std::vector<std::string> Properties(GVObject* link) {
  std::vector<std::string> out;
  GVPropertyListIter walk(link, nullptr, nullptr);
  // The iterator has to be advanced before its first GetValue. Number, flags and value go into one
  // string per property, so comparing two of these vectors checks order and content together.
  while (++walk == KWTTrue) {
    GVProperty* p = walk.GetValue();
    if (p->GetType() == 132) continue;
    out.push_back(std::to_string(p->GetType()) + " flags " + std::to_string(p->GetFlags()) +
                  p->DumpValue());
  }
  return out;
}

// A chain handed over at once makes the link that its segments added one
// by one make: the same properties, made in the same order, with the same
// values (the vertex list as the segments' points in chain order).
TEST_F(ArrowLinkTest, AChainAtOnceMakesTheLinkOfItsSegmentsOneByOne) {
  // The two flagged segments have a connection order of 3 at the outer end of the chain and 0 at
  // the inner one, so the flagged chain has one tunnel at its start and one at its end.
  sHseg tunnelled = Horizontal(0, 0, 10, 0, 0x02);
  tunnelled.src_conn = 3;
  tunnelled.snk_conn = 0;
  sHseg end = Horizontal(10, 30, 40, 1, 0x02 | 0x08);
  end.src_conn = 0;
  end.snk_conn = 3;
  const sHseg a = Horizontal(0, 5, 20, 0);
  const sVseg b = Vertical(20, 5, 25, 2);
  const sHseg c = Horizontal(20, 25, 60, 0);
  const sVseg labelled = Vertical(10, 0, 30, 0, 0x01);
  const std::vector<MBSegment> lone = {MBSegment(&tunnelled)};
  const std::vector<MBSegment> plain = {MBSegment(&a), MBSegment(&b), MBSegment(&c)};
  const std::vector<MBSegment> flagged = {MBSegment(&tunnelled), MBSegment(&labelled),
                                          MBSegment(&end)};
  const struct {
    const char* name;
    const std::vector<MBSegment>* chain;
    std::vector<long> vertices;
  } cases[] = {
      {"one tunnelled segment", &lone, {0, 0, 10, 0, 0, 2}},
      {"three plain segments", &plain, {0, 5, 20, 5, 0, 2, 20, 25, 2, 1, 60, 25, 0, 2}},
      {"tunnel, label, tunnel", &flagged, {0, 0, 10, 0, 0, 2, 10, 30, 0, 1, 40, 30, 1, 2}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    MBArrowLink* oneByOne = Link();
    for (const MBSegment& s : *one.chain) oneByOne->AddSegment(s);
    MBArrowLink* atOnce = Link();
    atOnce->AddSegments(one.chain->data(), one.chain->size());
    EXPECT_EQ(Vertices(atOnce), one.vertices);
    EXPECT_EQ(Properties(atOnce), Properties(oneByOne));
    long horizontal = -1, vertical = -1;
    EXPECT_EQ(atOnce->CountSegments(horizontal, vertical), KWTTrue);
    // Checks that the list written in one go can be counted again: the flagged chain gives 2
    // horizontal and 1 vertical, matching its 3 segments.
    EXPECT_EQ(static_cast<std::size_t>(horizontal + vertical), one.chain->size());
  }
}

// The drawing style is the upper half of the flag byte: 0x35 gives 3, and the 5 in the lower half
// does not show in it.
TEST_F(ArrowLinkTest, LinkRecordGivesDrawingStyleAndWidth) {
  sNlink record{};
  record.lkflags = 0x35;
  record.width = 2;
  MBArrowLinkContext context(&record);
  MBArrowLink* link = Link(&context);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Number(link, 1056), 3);
  EXPECT_EQ(Number(link, 1203), 2);
}

// The reference is set on the name scope and not on the link, and only after the link was made, so
// GetArrow cannot rely on an arrow fixed at creation. Without the reference it gives null.
TEST_F(ArrowLinkTest, GetArrowIsTheNameScopesArrow) {
  MBArrowLink* link = Link();
  EXPECT_EQ(link->GetArrow(), nullptr);
  GVObject* arrow = Create(990, model);
  GVSRefAccessor reference(arrow);
  ASSERT_EQ(scope->SetProperty(792, reference, 1), KWTTrue);
  EXPECT_EQ(static_cast<GVObject*>(link->GetArrow()), arrow);
}

// Builds box to node to border with two links that meet at the node. Property 940 names the sink
// end, which is at the border, and 944 the source end, which is not.
TEST_F(ArrowLinkTest, ANodeGoesWithItsLastLink) {
  auto* node = Create<MBAbstractLinkable>(1008, diagram);
  auto* box = Create<MBAbstractLinkable>(995, diagram);
  auto* border = Create<MBAbstractLinkable>(994, diagram);
  MBArrowLink* first = Link();
  first->ConnectSource(box);
  first->ConnectSink(node);
  MBArrowLink* second = Link();
  second->ConnectSource(node);
  second->ConnectSink(border);
  EXPECT_EQ(second->EndsAtBorder(940), KWTTrue);
  EXPECT_EQ(second->EndsAtBorder(944), KWTFalse);
  // The links belong to the name scope, so removing one does not by itself change the number of
  // objects the diagram owns.
  const std::size_t before = diagram->GetOwnees().entries();
  ASSERT_EQ(first->Expunge(KWTTrue), KWTTrue);
  // The box lost its one link here and the count is still unchanged, so the clean-up applies to
  // the node and not to the box.
  EXPECT_EQ(diagram->GetOwnees().entries(), before);  // the node keeps one link
  ASSERT_EQ(second->Expunge(KWTTrue), KWTTrue);
  EXPECT_EQ(diagram->GetOwnees().entries(), before - 1);
  // Compares addresses only, since the node may no longer be followed at this point.
  for (std::size_t i = 0; i < diagram->GetOwnees().entries(); ++i)
    EXPECT_NE(diagram->GetOwnees().at(i), node);
}

}  // namespace
