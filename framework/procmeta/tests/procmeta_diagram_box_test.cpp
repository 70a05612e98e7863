// Diagrams and their borders, boxes and their decompositions: creation from
// the page, diagram and box records, the FEO rule, the sides links end on,
// and the links that continue an arrow between a box and its decomposition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;

constexpr std::int16_t kSource = 944;
constexpr std::int16_t kSink = 940;
constexpr std::int16_t kSinkTunnel = 942;
constexpr std::int16_t kSourceTunnel = 946;
constexpr std::int16_t kDecompositionOf = 834;
constexpr std::int16_t kParentDiagram = 1063;
constexpr std::int16_t kFEO = 864;

using DiagramContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;
using BoxContext = MBTriplexFactoryCtxT<sModel, sDab, sDiagr>;

// Returns -1 for an absent property, so a test can tell a missing flag from a stored 0.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// Null means either that the property is absent or that it holds a null reference; a test that
// needs the difference calls FindProperty.
GVObject* Target(GVObject* object, std::int16_t property) {
  GVSRefRawAccessor raw;
  return object->GetProperty(property, raw) == KWTTrue ? raw.GetValue() : nullptr;
}

// Through the firing accessor: property semantics run.
void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// Leaves property semantics out, so a reference can be set without the FEO rule changing the flag
// a test has chosen.
void ReferRaw(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefRawAccessor reference(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// Fills sixteen consecutive byte values from the seed: 0x10 gives 0x10 to 0x1F. Ids made with
// seeds 0x10, 0x20 and 0x40 therefore share no byte.
PtUCObjectId Id(BYTE seed, DWORD number) {
  BYTE bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(seed + i);
  return PtUCObjectId(PtUCId(bytes, number));
}

PtUCObjectId QuillonId(GVObject* object) {
  GVSPropertyRawAccessorT<PtUCObjectId> raw;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(object->GetProperty(ZQProperty::kQuillonId, raw), KWTTrue);
  return raw.GetValue();
}

// Compares the pointer but does not dereference it, so it may be called with one whose object has
// been removed. The id must have been read beforehand.
bool IsAlive(GVObject* object, long id) { return GVObject::ResolveId(id) == object; }

// Stores the flat list that link geometry is read from: a start x and y, then x, y, 0 and a kind
// for each segment. One segment takes six entries, two take ten.
void SetVertices(GVObject* link, const std::vector<long>& values) {
  KWTSList<long> list;
  for (long value : values) list.append(value);
  GVVPropertyRawAccessorT<long> raw(list);
  ASSERT_EQ(link->SetProperty(969, raw, 2), KWTTrue);
}

void SetRect(GVObject* object, long left, long top, long right, long bottom) {
  RECT rect{};
  rect.left = static_cast<decltype(rect.left)>(left);
  rect.top = static_cast<decltype(rect.top)>(top);
  rect.right = static_cast<decltype(rect.right)>(right);
  rect.bottom = static_cast<decltype(rect.bottom)>(bottom);
  GVSPropertyRawAccessorT<RECT> raw(rect);
  ASSERT_EQ(object->SetProperty(1102, raw, 1), KWTTrue);
}

// Gives each test one model as the root of what it builds. Objects created under it go with it in
// TearDown; an object made without an owner must be removed by its test.
class DiagramTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
  }
  void TearDown() override {
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  // A diagram made from records: page and diagram record, methodology and
  // FEO flag as given.
  MBDiagram* MakeDiagram(BYTE methodology = 0, int feo = 0) {
    // The zeroed page has no border ids, so the four borders get fresh ones. Both records are
    // still passed, since without either of them the diagram would get no borders and no FEO flag.
    sPage page{};
    sDiagr record{};
    record.meth = methodology;
    record.sub = feo;
    DiagramContext context(&page, &record, nullptr);
    return Create<MBDiagram>(1000, model, &context);
  }
  // A child of parent decomposing box.
  MBDiagram* MakeChild(MBDiagram* parent, GVObject* box, BYTE methodology = 0, int feo = 0) {
    MBDiagram* child = MakeDiagram(methodology, feo);
    // Both references are set raw, so the FEO flag stays as passed even when the box already has
    // another decomposition.
    ReferRaw(child, kParentDiagram, parent);
    ReferRaw(child, kDecompositionOf, box);
    return child;
  }
  MBBox* MakeBox(MBDiagram* diagram, long left, long top, long right, long bottom) {
    // Created without a context, so no record supplies its coordinates; SetRect does.
    auto* box = Create<MBBox>(995, diagram);
    SetRect(box, left, top, right, bottom);
    return box;
  }
  MBModel* model = nullptr;
};

TEST_F(DiagramTest, DiagramFromRecordsMakesItsFourBordersWithThePageIds) {
  PtUCObjectId left = Id(0x10, 1), top = Id(0x20, 2), bottom = Id(0x40, 4);
  sPage page{};
  // The page lists its ids as left, top, right, bottom, while the borders are created as top,
  // bottom, left, right. The id checks below therefore cross over: ownee 0 carries entry 1.
  page.qnids[0] = &left;
  page.qnids[1] = &top;
  page.qnids[2] = nullptr;  // right: a fresh id
  page.qnids[3] = &bottom;
  page.scenario = const_cast<char*>("Rush order");
  page.skoffx = 5;
  page.skoffy = 88;
  page.skwdt = 1040;
  page.skhgt = 790;
  page.aawdt = 1000;
  page.aahgt = 638;
  sDiagr record{};
  record.meth = 0xC3;  // a byte widened without sign
  record.sub = 1;
  DiagramContext context(&page, &record, nullptr);
  auto* diagram = Create<MBDiagram>(1000, model, &context);
  ASSERT_NE(diagram, nullptr);

  // 0xC3 must come back as 195; a sign-extended byte would give -61.
  EXPECT_EQ(Number(diagram, 882), 0xC3);
  EXPECT_EQ(Number(diagram, kFEO), 1);
  GVSPropertyRawAccessorT<KWTString> scenario;
  ASSERT_EQ(diagram->GetProperty(923, scenario), KWTTrue);
  EXPECT_STREQ(scenario.GetValue().data(), "Rush order");
  struct PointCase {
    std::int16_t property;
    long x, y;
  };
  for (const PointCase& c :
       {PointCase{903, 5, 88}, PointCase{846, 1040, 790}, PointCase{786, 1000, 638}}) {
    SCOPED_TRACE(c.property);
    GVSPropertyRawAccessorT<POINT> point;
    ASSERT_EQ(diagram->GetProperty(c.property, point), KWTTrue);
    EXPECT_EQ(point.GetValue().x, c.x);
    EXPECT_EQ(point.GetValue().y, c.y);
  }

  // Created top, bottom, left, right, each held by its reference.
  const auto& ownees = diagram->GetOwnees();
  ASSERT_EQ(ownees.entries(), 4u);
  const std::int16_t references[] = {962, 806, 877, 920};
  const MBConnectionType sides[] = {kMBTopSide, kMBBottomSide, kMBLeftSide, kMBRightSide};
  // Ties three things together for each border: its place among the ownees, the property that
  // refers to it and the side the diagram reports for it.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GVObject* border = ownees.at(i);
    EXPECT_EQ(border->GetType(), MBBorder::kType);
    EXPECT_EQ(Target(diagram, references[i]), border);
    EXPECT_EQ(diagram->GetBorderConnection(border), sides[i]);
  }
  EXPECT_EQ(QuillonId(ownees.at(0)), top);
  EXPECT_EQ(QuillonId(ownees.at(1)), bottom);
  EXPECT_EQ(QuillonId(ownees.at(2)), left);
  // The null page entry still yields a usable id: its number is 0, but it differs from a
  // default-constructed id.
  const PtUCObjectId fresh = QuillonId(ownees.at(3));
  EXPECT_EQ(fresh.GetNumber(), 0u);
  EXPECT_FALSE(fresh == PtUCObjectId());

  MBDiagram* other = MakeDiagram();
  // A border has a side only on its own diagram. Another diagram, a null pointer and an object
  // that is not one of the four borders all give no connection.
  EXPECT_EQ(other->GetBorderConnection(ownees.at(0)), kMBNoConnection);
  EXPECT_EQ(diagram->GetBorderConnection(nullptr), kMBNoConnection);
  EXPECT_EQ(diagram->GetBorderConnection(Create(994, diagram)), kMBNoConnection);
}

TEST_F(DiagramTest, MissingPageOrDiagramRecordMakesNoBorder) {
  sPage page{};
  sDiagr record{};
  DiagramContext noPage(nullptr, &record, nullptr);
  DiagramContext noDiagram(&page, nullptr, nullptr);
  // Either record missing is enough: the diagram itself is created, but it has no borders and even
  // the FEO flag is absent rather than 0.
  for (DiagramContext* context : {&noPage, &noDiagram}) {
    auto* diagram = Create<MBDiagram>(1000, model, context);
    ASSERT_NE(diagram, nullptr);  // the framework ignores the veto
    EXPECT_EQ(diagram->GetOwnees().entries(), 0u);
    EXPECT_EQ(Target(diagram, 962), nullptr);
    EXPECT_EQ(diagram->FindProperty(kFEO, KWTTrue), nullptr);
  }
}

TEST_F(DiagramTest, SelfParentIsNoParentAndIsClearedBeforeRemoval) {
  MBDiagram* diagram = MakeDiagram();
  ReferRaw(diagram, kParentDiagram, diagram);
  // The reference is stored, yet the query treats a diagram that names itself as having no parent.
  EXPECT_EQ(diagram->GetParentDiagram(), nullptr);
  const pm::pmeta::ClassLevel* level = pm::pmeta::FindClassLevel(1000);
  ASSERT_NE(level, nullptr);
  auto* semantic = const_cast<GVObjectSem*>(level->objectSemantic);
  // Fired by hand so that its effect can be read while the diagram still exists; after Expunge
  // there would be nothing left to look at.
  EXPECT_EQ(semantic->Fire(GVObjectSem::kPreDestruction, diagram, nullptr), 0);
  EXPECT_EQ(Target(diagram, kParentDiagram), nullptr);
  // The property itself is gone, not merely set to null.
  EXPECT_EQ(diagram->FindProperty(kParentDiagram, KWTFalse), nullptr);
  const long id = diagram->GetId();
  ASSERT_EQ(diagram->Expunge(KWTTrue), KWTTrue);
  EXPECT_FALSE(IsAlive(diagram, id));
}

TEST_F(DiagramTest, RemovingADiagramTakesItsChildDiagramsAndNodeTrees) {
  MBDiagram* parent = MakeDiagram();
  MBDiagram* child = MakeDiagram();
  ReferRaw(child, kParentDiagram, parent);
  MBDiagram* grandchild = MakeDiagram();
  // Refers to the child and not to the parent being removed, so it can go only if the removal
  // carries on down level by level.
  ReferRaw(grandchild, kParentDiagram, child);
  GVObject* tree = Create(1009, model);
  ReferRaw(tree, kParentDiagram, parent);
  MBDiagram* stranger = MakeDiagram();
  ReferRaw(stranger, kDecompositionOf, parent);  // subscribes, but does not count as a child
  EXPECT_EQ(child->GetParentDiagram(), parent);

  // The model owns these four as well as the parent, so none goes by ownership. What decides is
  // whether the object names the removed diagram, directly or through the child, as its parent in
  // 1063.
  const long ids[] = {child->GetId(), grandchild->GetId(), tree->GetId(), stranger->GetId()};
  ASSERT_EQ(parent->Expunge(KWTTrue), KWTTrue);
  EXPECT_FALSE(IsAlive(child, ids[0]));
  EXPECT_FALSE(IsAlive(grandchild, ids[1]));
  EXPECT_FALSE(IsAlive(tree, ids[2]));
  EXPECT_TRUE(IsAlive(stranger, ids[3]));
}

TEST_F(DiagramTest, SecondNonFEODecompositionOfABoxBecomesFEO) {
  struct Case {
    const char* name;
    bool firstHasFlag;
    long firstFlag;
    long expected;  // the second one's flag after linking
  };
  const Case cases[] = {
      {"non-FEO sibling", true, 0, 1},
      {"sibling without flag counts as non-FEO", false, 0, 1},
      {"FEO sibling only", true, 1, 0},
  };
  MBDiagram* parent = MakeDiagram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh box for each case keeps the decompositions of earlier cases from counting as
    // siblings.
    GVObject* box = Create(995, parent);
    MBDiagram* first = c.firstHasFlag ? MakeDiagram(0, static_cast<int>(c.firstFlag))
                                      : Create<MBDiagram>(1000, model);
    // Linking has to go through the firing accessor, since the FEO rule runs as a semantic of this
    // reference.
    Refer(first, kDecompositionOf, box);
    // The first decomposition has no sibling, so linking leaves its flag alone: a flag that was
    // absent stays absent, read here as -1.
    EXPECT_EQ(Number(first, kFEO), c.firstHasFlag ? c.firstFlag : -1);
    MBDiagram* second = MakeDiagram();
    // Siblings are found through the box, so before the reference is set there are none to find.
    EXPECT_EQ(second->HasNonFEOSibling(), KWTFalse);  // not linked yet
    Refer(second, kDecompositionOf, box);
    // The second diagram starts at 0. With a first flag of 0, or none, it is raised to 1; with a
    // first flag of 1 it stays 0, because an FEO sibling leaves the place free.
    EXPECT_EQ(Number(second, kFEO), c.expected);
    EXPECT_EQ(second->IsFEO(), ToKWTBoolean(c.expected != 0));
  }
}

TEST_F(DiagramTest, IdefThreeAndFEODiagramsNeitherPropagateNorContinueAtTheirBorders) {
  struct Case {
    const char* name;
    BYTE parentMethodology;
    int parentFEO;
    BYTE childMethodology;
    int childFEO;
    bool continues;
  };
  // Methodology 2 or an FEO flag on either diagram is enough to stop continuation. Methodologies 0
  // and 1 both allow it.
  const Case cases[] = {
      {"IDEF0 both", 0, 0, 0, 0, true},  {"IDEF3 child", 0, 0, 2, 0, false},
      {"FEO child", 0, 0, 0, 1, false},  {"IDEF3 parent", 2, 0, 0, 0, false},
      {"FEO parent", 0, 1, 0, 0, false}, {"DFD both", 1, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MBDiagram* parent = MakeDiagram(c.parentMethodology, c.parentFEO);
    MBBox* box = MakeBox(parent, 0, 0, 10, 10);
    MBDiagram* child = MakeChild(parent, box, c.childMethodology, c.childFEO);
    // Looks at the child alone: with an IDEF3 or FEO parent the child still propagates, although
    // its borders do not continue.
    EXPECT_EQ(child->PropagatesArrows(), ToKWTBoolean(c.childMethodology != 2 && c.childFEO == 0));
    auto* border = dynamic_cast<MBBorder*>(Target(child, 920));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetParentDiagram(), parent);
    EXPECT_EQ(border->GetDecomposedBox(), box);
    EXPECT_EQ(border->ContinuesArrows(), ToKWTBoolean(c.continues));
    EXPECT_EQ(border->GetContinuationDiagram(), c.continues ? parent : nullptr);
    // Depends on which box is asked about and not on the continuation rule, so it holds in the
    // cases that do not continue too.
    EXPECT_EQ(border->ContinuedInto(box), KWTTrue);
    EXPECT_EQ(border->ContinuedInto(Create(995, parent)), KWTFalse);
    // A box whose decomposition is FEO has none to continue into.
    EXPECT_EQ(box->ContinuesArrows(), ToKWTBoolean(c.continues));
  }
}

// Passes every link but one and records what it passed, in order.
class RecordingFilter : public KWTFilter<GVObject*> {
 public:
  // A null argument rejects nothing, as no link compares equal to it.
  explicit RecordingFilter(GVObject* rejected) : m_pxRejected(rejected) {}
  KWTBoolean Test(GVObject*& object) override {
    if (object == m_pxRejected) return KWTFalse;
    // Keeping the order lets a test name the expected fallback as the first link passed, without
    // assuming how the diagram walks its links.
    passed.push_back(object);
    return KWTTrue;
  }
  std::vector<GVObject*> passed;

 private:
  GVObject* m_pxRejected;
};

TEST_F(DiagramTest, MatchLinkPrefersTheTypeAskedAndElseTakesTheFirstPassed) {
  MBDiagram* diagram = MakeDiagram();
  MBBox* box = MakeBox(diagram, 100, 50, 300, 150);
  GVObject* node = Create(1008, diagram);
  GVObject* scope = Create(992, diagram);
  // Makes a link from the node to the box whose last point is x, y. The box spans 100 to 300
  // across and 50 to 150 down, so (100, 80) with kind 2 ends on its left side.
  auto link = [&](long x, long y, long kind) {
    GVObject* made = Create(991, scope);
    ReferRaw(made, kSource, node);
    ReferRaw(made, kSink, box);
    SetVertices(made, {0, 0, x, y, 0, kind});
    return dynamic_cast<MBArrowLink*>(made);
  };
  MBArrowLink* top = link(150, 50, 1);
  MBArrowLink* left = link(100, 80, 2);
  MBArrowLink* bottom = link(150, 150, 1);
  ASSERT_EQ(left->GetSinkConnectionType(), kMBLeftSide);

  RecordingFilter all(nullptr);
  EXPECT_EQ(diagram->MatchLinkOnSink(all, kMBLeftSide), left);
  RecordingFilter notLeft(left);
  // No link ends on the right side, so the search has to try them all before it settles for a
  // fallback. With the left one rejected, two are passed.
  MBArrowLink* noRight = diagram->MatchLinkOnSink(notLeft, kMBRightSide);
  ASSERT_EQ(notLeft.passed.size(), 2u);  // walked to the end
  EXPECT_EQ(noRight, notLeft.passed.front());
  RecordingFilter notTop(top);
  // The one link at the top is rejected by the filter, so its matching side does not count and the
  // first passed link is returned.
  MBArrowLink* fallback = diagram->MatchLinkOnSink(notTop, kMBTopSide);
  ASSERT_FALSE(notTop.passed.empty());
  EXPECT_EQ(fallback, notTop.passed.front());
  EXPECT_NE(fallback, top);
  // Source ends are at the node: only the fallback there.
  RecordingFilter onSource(nullptr);
  MBArrowLink* atNode = diagram->MatchLinkOnSource(onSource, kMBNoSides);
  ASSERT_FALSE(onSource.passed.empty());
  EXPECT_EQ(atNode, onSource.passed.front());
  RecordingFilter none(nullptr);
  MBDiagram* empty = MakeDiagram();
  // Without links there is no fallback either, and the result is null.
  EXPECT_EQ(empty->MatchLinkOnSink(none, kMBTopSide), nullptr);
  (void)bottom;
}

TEST_F(DiagramTest, BoxNumberGoesToTheUnitOfWorkOnIdefThreeAndSwimLanes) {
  struct Case {
    BYTE methodology;
    std::int16_t set;
    std::int16_t unset;
  };
  // Methodologies 2 and 3 put the box number in 963, 0 and 1 in 910. The other property must be
  // absent, not just 0.
  const Case cases[] = {{2, 963, 910}, {3, 963, 910}, {0, 910, 963}, {1, 910, 963}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.methodology));
    MBDiagram* diagram = MakeDiagram(c.methodology);
    sModel modelRecord{};
    sDab dab{};
    dab.boxnum = 4;
    dab.rect[0] = 100;
    dab.rect[1] = 50;
    dab.rect[2] = 300;
    dab.rect[3] = 150;
    dab.shape = 7;
    // This value and the next are above 127 on purpose: they must read back as 136 and 241, where
    // sign-extended bytes would give -120 and -15.
    dab.drawstyle = 0x88;
    dab.bmpjust = 0xF1;
    sDiagr record{};
    // The record repeats the methodology of the owning diagram, so the test does not show which of
    // the two decides where the number goes.
    record.meth = c.methodology;
    BoxContext context(&modelRecord, &dab, &record);
    auto* box = Create<MBBox>(995, diagram, &context);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Number(box, c.set), 4);
    EXPECT_EQ(box->FindProperty(c.unset, KWTTrue), nullptr);
    EXPECT_EQ(Number(box, 1225), 7);
    EXPECT_EQ(Number(box, 1226), 0x88);
    EXPECT_EQ(Number(box, 1227), 0xF1);
    GVSPropertyRawAccessorT<RECT> rect;
    ASSERT_EQ(box->GetProperty(1102, rect), KWTTrue);
    EXPECT_EQ(rect.GetValue().left, 100);
    EXPECT_EQ(rect.GetValue().bottom, 150);
  }
}

TEST_F(DiagramTest, LinkEndsTellTheSideOfTheBoxTheyMeet) {
  MBDiagram* diagram = MakeDiagram();
  MBBox* box = MakeBox(diagram, 100, 50, 300, 150);
  MBBox* bare = Create<MBBox>(995, diagram);  // no coordinates
  GVObject* scope = Create(992, diagram);
  struct Case {
    const char* name;
    std::vector<long> vertices;
    MBConnectionType source;
    MBConnectionType sink;
  };
  // The source is judged by the first point and the first kind, the sink by the last point and the
  // last kind. Kind 2 compares x with left and right, kind 1 compares y with top and bottom. So
  // (100, 150) with kind 1 is the bottom, though x also equals the left edge, and (100, 90) with
  // kind 1 is no side. Nine entries still give a source, but no sink.
  const Case cases[] = {
      {"right, kind 2", {300, 80, 400, 80, 0, 2}, kMBRightSide, kMBNoConnection},
      {"top, kind 1", {150, 50, 150, 0, 0, 1}, kMBTopSide, kMBNoConnection},
      {"bottom, kind 1", {100, 150, 100, 200, 0, 1}, kMBBottomSide, kMBNoConnection},
      {"left, kind 2", {100, 90, 0, 90, 0, 2}, kMBLeftSide, kMBNoConnection},
      {"left x with kind 1 is no side", {100, 90, 100, 0, 0, 1}, kMBNoConnection, kMBNoConnection},
      {"other kind", {300, 80, 400, 80, 0, 3}, kMBNoConnection, kMBNoConnection},
      {"five entries", {300, 80, 400, 80, 0}, kMBNoConnection, kMBNoConnection},
      {"two segments, sink at the top",
       {0, 80, 150, 80, 0, 2, 150, 50, 0, 1},
       kMBNoConnection,
       kMBTopSide},
      {"nine entries: no sink",
       {300, 80, 400, 80, 0, 2, 150, 50, 0},
       kMBRightSide,
       kMBNoConnection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* link = Create<MBArrowLink>(991, scope);
    // Both ends meet the same box, so one vertex list checks the source and the sink side at once.
    ReferRaw(link, kSource, box);
    ReferRaw(link, kSink, box);
    SetVertices(link, c.vertices);
    EXPECT_EQ(box->GetSourceConnectionType(link), c.source);
    EXPECT_EQ(box->GetSinkConnectionType(link), c.sink);
    // The same vertices on a box without coordinates must give no side, whatever they say.
    auto* other = Create<MBArrowLink>(991, scope);
    ReferRaw(other, kSource, bare);
    ReferRaw(other, kSink, bare);
    SetVertices(other, c.vertices);
    EXPECT_EQ(bare->GetSourceConnectionType(other), kMBNoConnection);
    EXPECT_EQ(bare->GetSinkConnectionType(other), kMBNoConnection);
  }
}

TEST_F(DiagramTest, BoxFindsItsNonFEODecompositionAndTakesOnlyThatAlong) {
  MBDiagram* parent = MakeDiagram();
  MBBox* box = MakeBox(parent, 0, 0, 10, 10);
  MBDiagram* feo = MakeChild(parent, box, 0, 1);
  MBDiagram* normal = MakeChild(parent, box, 0, 0);
  // Created without records, so it has no FEO flag at all. The sibling rule counts such a diagram
  // as non-FEO, but removing the box leaves it alive.
  MBDiagram* unflagged = Create<MBDiagram>(1000, model);
  ReferRaw(unflagged, kDecompositionOf, box);
  EXPECT_EQ(box->FindDecomposition(), normal);
  // Has no owner, so the model's removal in TearDown would not reach it and it is expunged here.
  MBBox* loose = Create<MBBox>(995, nullptr);
  EXPECT_EQ(loose->FindDecomposition(), nullptr);
  loose->Expunge(KWTTrue);

  const long feoId = feo->GetId(), normalId = normal->GetId(), unflaggedId = unflagged->GetId();
  // The model owns all three diagrams, so the one that goes does so as the box's decomposition and
  // not as something the box owns.
  ASSERT_EQ(box->Expunge(KWTTrue), KWTTrue);
  EXPECT_TRUE(IsAlive(feo, feoId));
  EXPECT_FALSE(IsAlive(normal, normalId));
  EXPECT_TRUE(IsAlive(unflagged, unflaggedId));
}

// Records the type of each property it is fired for, with 0 standing for a call without a
// property.
class CountingPS : public GVPropertySemantic {
 public:
  result Fire(mode, GVObject*, GVProperty* property, GVPropertySemanticContext*) override {
    fired.push_back(property != nullptr ? property->GetType() : 0);
    return 0;
  }
  // Asks for the post-edit stage alone, so one write leaves one entry in the record.
  unsigned long GetInterests() const override { return kPostEdit; }
  std::vector<std::int16_t> fired;
};

TEST_F(DiagramTest, RemoveTunnelsClearsBothMarksOfALinkThroughTheFiringAccessor) {
  MBDiagram* diagram = MakeDiagram();
  MBBox* box = MakeBox(diagram, 0, 0, 10, 10);
  GVObject* node = Create(1008, diagram);
  GVObject* scope = Create(992, diagram);
  GVObject* loop = Create(991, scope);
  ReferRaw(loop, kSource, box);
  ReferRaw(loop, kSink, box);
  // Touches the box at neither end, so its marks must keep their 3.
  GVObject* away = Create(991, scope);
  ReferRaw(away, kSource, node);
  ReferRaw(away, kSink, node);
  for (GVObject* link : {loop, away}) {
    pm::pmeta::WriteInteger(link, kSourceTunnel, 3);
    pm::pmeta::WriteInteger(link, kSinkTunnel, 3);
  }
  // Comes into play after the marks were written, so those writes are not recorded.
  CountingPS recorder;
  for (std::int16_t property : {kSourceTunnel, kSinkTunnel})
    GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(991, property, &recorder,
                                                                        KWTTrue);
  box->RemoveTunnels();
  EXPECT_EQ(Number(loop, kSourceTunnel), 0);
  EXPECT_EQ(Number(loop, kSinkTunnel), 0);
  EXPECT_EQ(Number(away, kSourceTunnel), 3);
  EXPECT_EQ(Number(away, kSinkTunnel), 3);
  // The link meets the box at both ends, yet each mark is written just once, the source mark
  // before the sink mark.
  EXPECT_EQ(recorder.fired, (std::vector<std::int16_t>{kSourceTunnel, kSinkTunnel}));
}

// An arrow leaving a box on the parent and reaching the borders of the
// box's decomposition.
class ContinuationTest : public DiagramTest {
 protected:
  void SetUp() override {
    // Must run first, because it creates the model that the arrows and diagrams below are made in.
    DiagramTest::SetUp();
    arrow = Create(990, model);
    otherArrow = Create(990, model);
    parent = MakeDiagram();
    box = MakeBox(parent, 100, 50, 300, 150);
    child = MakeChild(parent, box);
    parentScope = Scope(parent, arrow);
    childScope = Scope(child, arrow);
    // Lies on the same child diagram as childScope but belongs to the other arrow, so its links
    // must never be taken for a continuation.
    strangerScope = Scope(child, otherArrow);
  }
  // Ties a diagram to an arrow: the scope is owned by the diagram and names the arrow in 792. The
  // links of that arrow on that diagram are created under it.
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
    SetVertices(link, vertices);
    return link;
  }
  // Takes the property that holds the border, such as 920 for the right one or 962 for the top,
  // and looks on the child diagram, not the parent.
  GVObject* Border(std::int16_t reference) { return Target(child, reference); }
  GVObject* arrow = nullptr;
  GVObject* otherArrow = nullptr;
  MBDiagram* parent = nullptr;
  MBBox* box = nullptr;
  MBDiagram* child = nullptr;
  GVObject* parentScope = nullptr;
  GVObject* childScope = nullptr;
  GVObject* strangerScope = nullptr;
};

TEST_F(ContinuationTest, ArrowLeavingABoxContinuesAtTheBorderOfTheSameSide) {
  GVObject* node = Create(1008, parent);
  GVObject* inner = Create(1008, child);
  // Leaves the box at its right side.
  MBArrowLink* leaving = Link(parentScope, box, node, {300, 80, 400, 80, 0, 2});
  // The coordinates can all be zero here: at a border the side follows from which border the link
  // refers to, not from where its points lie.
  MBArrowLink* atBottom = Link(childScope, inner, Border(806), {0, 0, 0, 0, 0, 1});
  MBArrowLink* atRight = Link(childScope, inner, Border(920), {0, 0, 0, 0, 0, 2});
  // Ends at the same border as atRight, so a search that ignored the arrow could return it.
  Link(strangerScope, inner, Border(920), {0, 0, 0, 0, 0, 2});  // another arrow
  ASSERT_EQ(leaving->GetSourceConnectionType(), kMBRightSide);
  ASSERT_EQ(atRight->GetSinkConnectionType(), kMBRightSide);

  // The const pointer selects the box's own const query, which returns the decomposition; the call
  // through the base class below gives a different answer.
  const MBBox* constBox = box;
  EXPECT_EQ(constBox->GetContinuationDiagram(), child);
  // The linkable's own query stays null for a box.
  EXPECT_EQ(static_cast<MBAbstractLinkable*>(box)->GetContinuationDiagram(), nullptr);
  // The box continues into the borders of its decomposition, not into those of the diagram it is
  // drawn on.
  EXPECT_EQ(box->ContinuedInto(Border(920)), KWTTrue);
  EXPECT_EQ(box->ContinuedInto(Target(parent, 920)), KWTFalse);
  // The source lies at x 300, the right side, so the link of the same arrow that ends at the
  // child's right border is preferred to the one at the bottom.
  EXPECT_EQ(leaving->GetSourceContinuation(KWTFalse), atRight);
  // The border's side: the link at the right border continues at the box.
  EXPECT_EQ(atRight->GetSinkContinuation(KWTFalse), leaving);
  // With only the bottom one left it is the fallback.
  pm::pmeta::WriteInteger(atRight, kSinkTunnel, 1);
  // A tunnel mark on the border end takes atRight out of the search when the argument is KWTFalse;
  // with KWTTrue it is found again.
  EXPECT_EQ(leaving->GetSourceContinuation(KWTFalse), atBottom);
  EXPECT_EQ(leaving->GetSourceContinuation(KWTTrue), atRight);
}

TEST_F(ContinuationTest, ArrowEnteringABoxContinuesFromItsBorder) {
  GVObject* node = Create(1008, parent);
  GVObject* inner = Create(1008, child);
  // Enters the box at its top.
  MBArrowLink* entering = Link(parentScope, node, box, {150, 0, 150, 50, 0, 1});
  MBArrowLink* fromTop = Link(childScope, Border(962), inner, {0, 0, 0, 0, 0, 1});
  MBArrowLink* fromLeft = Link(childScope, Border(877), inner, {0, 0, 0, 0, 0, 2});
  // The last point is (150, 50) with kind 1, and y 50 is the top edge of the box.
  ASSERT_EQ(entering->GetSinkConnectionType(), kMBTopSide);
  // Entering at the top prefers the link that starts at the child's top border over the one at the
  // left.
  EXPECT_EQ(entering->GetSinkContinuation(KWTFalse), fromTop);
  EXPECT_EQ(fromTop->GetSourceContinuation(KWTFalse), entering);
  // Nothing enters the box on its left, so the link at the top is taken as the fallback.
  EXPECT_EQ(fromLeft->GetSourceContinuation(KWTFalse), entering);  // the only one at the box
  // An FEO decomposition continues nothing, either way.
  pm::pmeta::WriteInteger(child, kFEO, 1);
  // The same links matched a moment ago; the flag on the child is the one thing that changed, so
  // it is read at the time of the query.
  EXPECT_EQ(entering->GetSinkContinuation(KWTFalse), nullptr);
  EXPECT_EQ(fromTop->GetSourceContinuation(KWTFalse), nullptr);
}

}  // namespace
