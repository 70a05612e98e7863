// The diagram restore: pages, buffers, boxes, links with their segments and
// end codes, nets, text blocks, rulers and organization charts, restored
// from framework diagrams built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procconvert/xv_model_restore_visitor.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "platform/core/services.h"
#include "procconvert_restore_fixture.h"
#include "procdata/core/diagram.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/page_ruler.h"

namespace procconvert_test {
namespace {

// Property numbers that the tests set on framework objects. Object types are written in place as
// numbers: 1000 is a diagram, 992 a net, 991 a link, 995 a box, 1005 an activity, 1008 a node and
// 1012 a tunnel.
constexpr std::int16_t kActivityRef = 788;
constexpr std::int16_t kMethodology = 882;
constexpr std::int16_t kPersistentBoxNumber = 910;
constexpr std::int16_t kParentDiagramRef = 1063;
constexpr std::int16_t kVertices = 969;
constexpr std::int16_t kLabeledSegment = 876;
constexpr std::int16_t kSourceConnection = 944;
constexpr std::int16_t kSinkConnection = 940;
constexpr std::int16_t kOffpageRef = 901;
constexpr std::int16_t kExternalRef = 863;
constexpr std::int16_t kSegmentConnectPoint = 925;
constexpr std::int16_t kIsPurpose = 873;
constexpr std::int16_t kIsViewpoint = 874;
constexpr std::int16_t kRulerStyle = 1293;
constexpr std::int16_t kOrgRowId = 1313;

// Each test builds framework objects below model_, calls Restore and compares the records by the
// index each object has. SetUp already provides a diagram and a net, so most tests add just what
// they are about.
class DiagramVisitorTest : public RestoreTest {
 protected:
  void SetUp() override {
    RestoreTest::SetUp();
    Fresh();
  }
  // A new model with one diagram, its own parent, and one net.
  void Fresh() {
    // The records of the previous restore go first, then the framework model. After this call
    // every object pointer a test still holds from before is dangling, so loops build their
    // objects again after Fresh.
    if (adopted_.m != nullptr) free_model(adopted_.m);
    adopted_.m = nullptr;
    // The first call comes from SetUp, where diagram_ is still null, and keeps the model the base
    // fixture has made.
    if (diagram_ != nullptr) {
      model_->Expunge(KWTFalse);
      model_ = Make<MBModel>(1007, nullptr);
    }
    diagram_ = Make(1000, model_);
    // A diagram that is its own parent is the top one and gets kind 0.
    Ref(diagram_, kParentDiagramRef, diagram_);
    scope_ = Make(992, diagram_);
  }
  // Meant to be called once after each Fresh, which frees the model that adopted_ holds.
  sModel* Restore() {
    xvModelRestore restore(model_);
    EXPECT_EQ(restore.RestoreFromCore(), KWTTrue);
    adopted_.m = restore.AdoptModel();
    return adopted_.m;
  }
  // Usable after a Restore that gave a model.
  sPage* Page() { return adopted_.m->dgrs[diagram_->GetIndex()].page; }
  // The vertices are a flat list: the start x and y, then four numbers for each segment, namely
  // its end x, its end y, a 0, and 1 for vertical or 2 for horizontal. So 0, 0, 10, 0, 0, 2 is one
  // horizontal segment from (0, 0) to (10, 0), and n segments take 2 + 4n numbers.
  MBBaseObject* Link(MBBaseObject* scope, std::vector<long> vertices) {
    auto* link = Make(991, scope);
    for (long v : vertices) link->PostCreateAppendInteger(kVertices, v);
    return link;
  }
  // Gives the box an activity of its own, because a box without an activity reference fails the
  // restore.
  MBBaseObject* Box(MBBaseObject* diagram) {
    auto* box = Make(995, diagram);
    Ref(box, kActivityRef, Make(1005, model_));
    return box;
  }
  // Runs the visitor over the diagram after the driver's preparation.
  template <class F>
  void VisitPrepared(F&& expectFailure) {
    xvModelRestore restore(model_);
    // The probe runs the preparing steps one by one, so that the test can call the visitor itself
    // and catch its exception with message, code and object.
    xvModelRestoreProbe probe(restore);
    probe.Reindex();
    probe.Allocate();
    probe.Load();
    expectFailure(restore);
  }
  MBBaseObject* diagram_ = nullptr;
  MBBaseObject* scope_ = nullptr;
  AdoptedModel adopted_;
};

// The child diagram, whose parent is the top one, gets kind 1, and the tree gets kind 2 with a
// page of its own.
TEST_F(DiagramVisitorTest, AnEmptyDiagramGetsOneSlotOfEachBufferAndLevelsFollowTheParent) {
  auto* child = Make(1000, model_);
  Ref(child, kParentDiagramRef, diagram_);
  auto* tree = Make(1009, model_);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  sPage* p = Page();
  ASSERT_NE(p, nullptr);
  // An empty page still has a buffer of one slot; the count next to it stays 0.
  EXPECT_EQ(p->dabslots, 1);
  EXPECT_EQ(p->ndabs, 0);
  EXPECT_EQ(p->nlinks, 0);
  EXPECT_EQ(p->linkslots, 1);
  EXPECT_EQ(m->dgrs[diagram_->GetIndex()].kind, 0);
  EXPECT_EQ(m->dgrs[diagram_->GetIndex()].model, m);
  EXPECT_EQ(m->dgrs[child->GetIndex()].kind, 1);
  EXPECT_EQ(m->dgrs[child->GetIndex()].parent, diagram_->GetIndex());
  EXPECT_EQ(m->dgrs[tree->GetIndex()].kind, 2);
  ASSERT_NE(m->dgrs[tree->GetIndex()].page, nullptr);
  EXPECT_NE(m->dgrs[tree->GetIndex()].page->ntree, nullptr);
}

TEST_F(DiagramVisitorTest, BoxNumbersByMethodologyAndABoxWithoutActivityRefFails) {
  struct Case {
    long methodology;  // -1: none
    // Without a methodology, or with 0, the stored number 7 is kept; with 4 the box number becomes
    // 0.
    int number;
  } cases[] = {{-1, 7}, {0, 7}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.methodology);
    Fresh();
    auto* diagram = diagram_;
    if (c.methodology >= 0) Int(diagram, kMethodology, c.methodology);
    auto* box = Box(diagram);
    Int(box, kPersistentBoxNumber, 7);
    sModel* m = Restore();
    ASSERT_NE(m, nullptr);
    const sPage* p = m->dgrs[diagram->GetIndex()].page;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dabs[box->GetIndex()].boxnum, c.number);
    EXPECT_EQ(p->ndabs, 1);
  }
  Fresh();
  auto* activity = Make(1005, model_);
  Ref(Make(995, diagram_), kActivityRef, activity);
  Make(995, diagram_);  // no XVActivityRef
  // The failure comes from the second box, but the object it reports is the activity of the first.
  VisitPrepared([&](xvModelRestore& restore) {
    xvModelRestoreVisitor visitor(&restore);
    try {
      diagram_->AcceptVisitor(&visitor);
      ADD_FAILURE() << "no exception";
    } catch (const xvRestoreException& e) {
      EXPECT_STREQ(e.GetMessage().data(), "R19: sDab");
      EXPECT_EQ(e.GetCode(), 4);
      EXPECT_EQ(e.GetObject(), activity);
    }
  });
}

TEST_F(DiagramVisitorTest, SegmentsOfLinksTakeSlotsInOrderWithLabelsAndBothEnds) {
  // A link without vertices has no segments but still takes a link slot, which makes three links
  // in all.
  auto* empty = Link(scope_, {});
  auto* one = Link(scope_, {0, 0, 10, 0, 0, 2});
  Int(one, kLabeledSegment, 2);  // above its one segment: no label
  // Vertical, horizontal, vertical; labelled on the second.
  auto* three = Link(scope_, {10, 0, 10, 5, 0, 1, 20, 5, 0, 2, 20, 9, 0, 1});
  // Labelled segments count from 1, so 2 means the horizontal segment in the middle.
  Int(three, kLabeledSegment, 2);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  sPage* p = Page();
  EXPECT_EQ(p->nlinks, 3);
  EXPECT_EQ(p->links[empty->GetIndex()].inuse, 1);
  // The single segment and the middle one of the last link are horizontal; the two outer ones of
  // the last link are vertical.
  ASSERT_EQ(p->nhsegs, 2);
  ASSERT_EQ(p->nvsegs, 2);
  // The one-segment link: both ends on its segment, no connection: -1.
  EXPECT_EQ(p->hsegs[0].lnk, one->GetIndex());
  EXPECT_EQ(p->hsegs[0].src_conn, -1);
  EXPECT_EQ(p->hsegs[0].snk_conn, -1);
  // Bit 0 of labd marks the segment that carries the label.
  EXPECT_EQ(p->hsegs[0].labd & 1, 0);
  EXPECT_EQ(p->hsegs[0].x1, 0);
  EXPECT_EQ(p->hsegs[0].x2, 10);
  // The second link's segments come after the first's, apart by kind.
  EXPECT_EQ(p->vsegs[0].lnk, three->GetIndex());
  EXPECT_EQ(p->vsegs[0].x, 10);
  EXPECT_EQ(p->vsegs[0].y1, 0);
  EXPECT_EQ(p->vsegs[0].y2, 5);
  EXPECT_EQ(p->hsegs[1].lnk, three->GetIndex());
  EXPECT_EQ(p->hsegs[1].y, 5);
  EXPECT_EQ(p->hsegs[1].labd & 1, 1);
  EXPECT_EQ(p->vsegs[1].labd & 1, 0);
  EXPECT_EQ(p->vsegs[1].x, 20);
  // Inner segments carry no end codes.
  EXPECT_EQ(p->hsegs[1].src_conn, 0);
  EXPECT_EQ(p->hsegs[1].snk_conn, 0);
}

TEST_F(DiagramVisitorTest, TheLinksOfANetTakeConsecutiveSlotsHorizontalAndVerticalApart) {
  // Horizontal, vertical; then horizontal, vertical, horizontal; then a
  // later net's vertical.
  auto* first = Link(scope_, {0, 0, 10, 0, 0, 2, 10, 10, 0, 1});
  auto* second = Link(scope_, {20, 0, 30, 0, 0, 2, 30, 10, 0, 1, 40, 10, 0, 2});
  auto* later = Link(Make(992, diagram_), {50, 0, 50, 20, 0, 1});
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  sPage* p = Page();
  ASSERT_EQ(p->nhsegs, 3);
  ASSERT_EQ(p->nvsegs, 3);
  // For a horizontal segment fixed is its y and from and to are its x range; for a vertical one it
  // is the other way round. The rows follow the order of the links, while the slot numbers of each
  // kind count on across links and nets.
  struct Slot {
    char kind;
    int at;
    MBBaseObject* link;
    int fixed, from, to;
  } slots[] = {{'h', 0, first, 0, 0, 10},    {'v', 0, first, 10, 0, 10},
               {'h', 1, second, 0, 20, 30},  {'v', 1, second, 30, 0, 10},
               {'h', 2, second, 10, 30, 40}, {'v', 2, later, 50, 0, 20}};
  for (const Slot& s : slots) {
    SCOPED_TRACE(std::string(1, s.kind) + std::to_string(s.at));
    if (s.kind == 'h') {
      const sHseg& h = p->hsegs[s.at];
      EXPECT_EQ(h.lnk, s.link->GetIndex());
      EXPECT_EQ(h.y, s.fixed);
      EXPECT_EQ(h.x1, s.from);
      EXPECT_EQ(h.x2, s.to);
    } else {
      const sVseg& v = p->vsegs[s.at];
      EXPECT_EQ(v.lnk, s.link->GetIndex());
      EXPECT_EQ(v.x, s.fixed);
      EXPECT_EQ(v.y1, s.from);
      EXPECT_EQ(v.y2, s.to);
    }
  }
  // The second link's ends sit on its own first and last segments.
  EXPECT_EQ(p->hsegs[1].src_conn, -1);
  EXPECT_EQ(p->hsegs[1].snk_conn, 0);
  EXPECT_EQ(p->hsegs[2].src_conn, 0);
  EXPECT_EQ(p->hsegs[2].snk_conn, -1);
}

// The source tunnel has a good off-page reference in both cases, yet the link ends up with what
// the sink gives: the target of the sink with both flag bits set, or -1 with neither when the sink
// has no reference.
TEST_F(DiagramVisitorTest, WithTunnelsAtBothEndsTheSinkDecidesTheTunnelReference) {
  struct Case {
    const char* name;
    bool sinkBad;
    int flags;  // bits 0-1 of the link's flags
    bool sinkTarget;
    int boxes;
  } cases[] = {{"off-page source, external sink", false, 0x03, true, 0},
               {"off-page source, bad sink", true, 0x00, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Two activities, so that the index in labref tells which end supplied it.
    auto* sourceTarget = Make(1005, model_);
    auto* sinkTarget = Make(1005, model_);
    auto* source = Make(1012, diagram_);
    Ref(source, kOffpageRef, sourceTarget);
    auto* sink = Make(1012, diagram_);
    if (!c.sinkBad) Ref(sink, kExternalRef, sinkTarget);
    auto* link = Link(scope_, {0, 0, 10, 0, 0, 2, 10, 10, 0, 1});
    Int(link, 946, 3);  // XVSourceTunnelStyleFlag
    Int(link, 942, 3);  // XVSinkTunnelStyleFlag
    Ref(link, kSourceConnection, source);
    Ref(link, kSinkConnection, sink);
    // Takes the place of the real message box while in scope and must exist before Restore, which
    // reports a bad sink through it.
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
    box->Answer(IDOK);
    sModel* m = Restore();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(static_cast<int>(box->Calls().size()), c.boxes);
    const sNlink& l = Page()->links[link->GetIndex()];
    EXPECT_EQ(l.lkflags & 3, c.flags);
    EXPECT_EQ(l.labref, c.sinkTarget ? sinkTarget->GetIndex() : -1);
    const sHseg& first = Page()->hsegs[0];
    const sVseg& last = Page()->vsegs[0];
    // In labd the source style sits in bits 1 and 2 with its mark in bit 5, the sink style in bits
    // 3 and 4 with its mark in bit 6. Both ends ask for style 3; the bad sink is turned into style
    // 2, and the source keeps its own.
    EXPECT_EQ((first.labd >> 1) & 3, 3);
    EXPECT_NE(first.labd & 0x20, 0);
    EXPECT_EQ(first.src_conn, 5000);
    EXPECT_EQ((last.labd >> 3) & 3, c.sinkBad ? 2 : 3);
    EXPECT_NE(last.labd & 0x40, 0);
    EXPECT_EQ(last.snk_conn, 5000);
  }
}

// The code at the source end depends on the other end: -1 when the link has no sink, 900 when it
// ends at a node and 5000 at a border.
TEST_F(DiagramVisitorTest, EndCodesOfABoxSourceByWhatTheSinkIs) {
  struct Case {
    const char* name;
    long sinkType;  // 0: no sink property
    int code;
  } cases[] = {
      {"no sink property", 0, -1}, {"sink at a node", 1008, 900}, {"sink at a border", 994, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* box = Box(diagram_);
    auto* link = Link(scope_, {0, 0, 10, 0, 0, 2});
    Ref(link, kSourceConnection, box);
    // With type 0 the property is left out altogether, which is not the same as a reference to
    // nothing.
    if (c.sinkType != 0)
      Ref(link, kSinkConnection, Make(static_cast<std::int16_t>(c.sinkType), diagram_));
    sModel* m = Restore();
    ASSERT_NE(m, nullptr);
    const sHseg& s = Page()->hsegs[0];
    EXPECT_EQ(s.src_conn, c.code);
    // The driver turns the box position into the box's activity.
    EXPECT_GE(s.src_actid, 0);
  }
}

TEST_F(DiagramVisitorTest, ABadOffPageReferenceBecomesASquareTunnelWithoutTryingTheExternal) {
  auto* tunnel = Make(1012, diagram_);
  // Sets the off-page property to a null reference, so it is present but bad. The external
  // reference set next is good, and the -1 in labref below shows that it was not used instead.
  GVSRefRawAccessor none(nullptr);
  tunnel->SetProperty(kOffpageRef, none, 1);
  Ref(tunnel, kExternalRef, Make(1005, model_));
  auto* link = Link(scope_, {0, 0, 10, 0, 0, 2});
  Ref(link, kSinkConnection, tunnel);
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  // One message for the bad reference, and no second one about the external.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            std::string(LoadMsgStr(pm::uiresources::kStrBadOffPageReference)));
  EXPECT_EQ(box->Calls()[0].caption, std::string(LoadMsgStr(pm::uiresources::kStrRestoreError)));
  const sNlink& l = Page()->links[link->GetIndex()];
  EXPECT_EQ(l.labref, -1);
  EXPECT_EQ(l.lkflags & 3, 0);
  const sHseg& s = Page()->hsegs[0];
  // Style 2 in bits 3 and 4 is the square tunnel, at the sink end because the tunnel is the sink.
  EXPECT_EQ((s.labd >> 3) & 3, 2);
  EXPECT_NE(s.labd & 0x40, 0);
  EXPECT_EQ(s.snk_conn, 5000);
}

TEST_F(DiagramVisitorTest, NetsJoinedAtANodeShareTheFirstAsParentAndLeadersTakeTheEarlierSegment) {
  auto* node = Make(1008, diagram_);
  auto* second = Make(992, diagram_);
  auto* alone = Make(992, diagram_);
  // The first net ends at the node and the second starts there, which joins them; the third
  // touches no node and stays its own parent.
  Ref(Link(scope_, {0, 0, 10, 0, 0, 2}), kSinkConnection, node);
  Ref(Link(second, {10, 0, 20, 0, 0, 2}), kSourceConnection, node);
  // A leader at the corner (10, 5) of a horizontal and then a vertical segment.
  auto* labelled = Link(alone, {0, 5, 10, 5, 0, 2, 10, 20, 0, 1});
  Int(labelled, kLabeledSegment, 1);
  // The leader point lies on both segments of the link, so the expected value 1 in the low two
  // bits of labflags shows that the first of them was chosen.
  alone->PostCreateSetPointFromCoords(kSegmentConnectPoint, 10, 5);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  sPage* p = Page();
  const long first = scope_->GetIndex();
  EXPECT_EQ(p->nets[first].pnet, first);
  EXPECT_EQ(p->nets[second->GetIndex()].pnet, first);
  EXPECT_EQ(p->nets[alone->GetIndex()].pnet, alone->GetIndex());
  for (MBBaseObject* net : {scope_, second, alone})
    EXPECT_NE(p->nets[net->GetIndex()].netflags & 0x40, 0);
  EXPECT_EQ(p->nets[alone->GetIndex()].labflags & 3, 1);
}

// A net whose style byte has bit 3 is a lane only on a page that draws
// lanes; on a page without them it is an arrow's net and names its arrow.
TEST_F(DiagramVisitorTest, StyleBitThreeMakesALaneOnlyOnAPageThatDrawsLanes) {
  // With 0 the property 1251 is left out and the net must name the arrow; with 2 the page draws
  // lanes and the same net must name the role.
  for (const int lanesBy : {0, 2}) {
    SCOPED_TRACE(lanesBy);
    Fresh();
    Int(diagram_, kMethodology, 3);
    if (lanesBy != 0) Int(diagram_, 1251, lanesBy);
    // Two of each, so that the one named has an index other than 0, which
    // a net left unset reads.
    auto* arrow = Make(990, model_);
    auto* role = Make(1216, model_);
    Make(990, model_);
    Make(1216, model_);
    // 0x08 is bit 3, the one under test. The net refers to both an arrow and a role, so the
    // restored index shows which of them was read.
    Int(scope_, 1257, 0x08 | 0x10);
    Ref(scope_, 792, arrow);
    Ref(scope_, 1223, role);
    sModel* m = Restore();
    ASSERT_NE(m, nullptr);
    // Checks the setup itself: an index of 0 would let the comparison below pass for a net that
    // was never filled in.
    ASSERT_GT(arrow->GetIndex(), 0);
    ASSERT_GT(role->GetIndex(), 0);
    EXPECT_EQ(Page()->lanes_by_udf, lanesBy);
    EXPECT_EQ(Page()->nets[scope_->GetIndex()].icom,
              lanesBy == 0 ? arrow->GetIndex() : role->GetIndex());
  }
}

TEST_F(DiagramVisitorTest, TextBlocksOfTheModelsTextsAndRulersOfOnePage) {
  auto* both = Make(1011, diagram_);
  // With both marks set, the purpose text wins over the viewpoint; a block with neither mark has
  // no model text and stays null.
  Int(both, kIsPurpose, 1);
  Int(both, kIsViewpoint, 1);
  auto* neither = Make(1011, diagram_);
  // A page holds one ruler, so of these two the later one, with style 3, is what remains.
  Int(Make(1213, diagram_), kRulerStyle, 1);
  Int(Make(1213, diagram_), kRulerStyle, 3);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  sPage* p = Page();
  EXPECT_EQ(p->notes[both->GetIndex()].text, kNotePurpose);
  EXPECT_EQ(p->notes[neither->GetIndex()].text, nullptr);
  ASSERT_NE(p->ruler, nullptr);
  EXPECT_EQ(p->ruler->GetStyle(), 3);
}

TEST_F(DiagramVisitorTest, SlotsOutsideTheAllocatedRecordsFailWithTheirObject) {
  auto* tree = Make(1009, model_);
  Int(tree, kMethodology, 4);
  auto* absent = Make(1211, tree);
  auto* far = Make(1211, tree);
  auto* link = Link(scope_, {0, 0, 10, 0, 0, 2});
  struct Case {
    const char* name;
    MBBaseObject* visited;
    MBBaseObject* culprit;
  } cases[] = {{"link index beyond the links", diagram_, link},
               {"chart row without its id", tree, absent},
               {"chart row id beyond the rows", tree, far}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chart has two rows, so 99 lies well outside them.
    Int(far, kOrgRowId, 99);
    // A valid id for the first row lets the visit get past it and fail at the far one.
    if (c.culprit == far) Int(absent, kOrgRowId, 0);
    VisitPrepared([&](xvModelRestore& restore) {
      // Set after the preparation, which numbers the objects and allocates for a single link;
      // index 5 is then outside the records. Set any earlier, it would be numbered over.
      link->SetIndex(5);
      xvModelRestoreVisitor visitor(&restore);
      try {
        c.visited->AcceptVisitor(&visitor);
        ADD_FAILURE() << "no exception";
      } catch (const xvRestoreException& e) {
        EXPECT_STREQ(e.GetMessage().data(), "R7: sDiagr");
        EXPECT_EQ(e.GetObject(), c.culprit);
      }
    });
  }
}

}  // namespace
}  // namespace procconvert_test
