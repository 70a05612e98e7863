// Diagrams and the boxes on them, over diagrams made with new_api_diag and
// the library's link functions. Every commit is read back from the page's
// tables and through GetProperty.
#include <string>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace pm::test {
namespace {

// Fixture for the tests below. They set properties on wrapper objects, commit through zq into the
// model m, then compare the model's records with what Read returns. The page limits and the
// methodology that the validity checks use are globals, so a test that calls IsValid on a box,
// label or link sets them itself or validates the diagram first.
class ZQDiagramTest : public ZQTreeTest {
 protected:
  // The model's context diagram (index 0) as the tree builder makes it.
  ZQDiagram* Context() {
    // Made once and kept, so repeated calls in one test give the same object. Entering it in the
    // index table at 0 lets references to diagram 0 resolve to this object and not to a second
    // one.
    if (!context) {
      context = Generated<ZQDiagram>(zq, 0);
      pm::procdata::zq::EnterIndex(zq, kZQDiagrams, 0, context);
    }
    return context;
  }
  // A decomposition of the activity record made by the library.
  ZQDiagram* ApiDiagram(BYTE meth, int actid = -1) {
    // new_api_diag takes the activity and the parent diagram from these globals, not from its
    // arguments, so both are set before each call. Parent 0 is the context diagram, and -1 stands
    // for no activity.
    g_parentid = actid;
    g_parentdiagid = 0;
    const int at = new_api_diag(m, kDiagDecomposition, 0, meth);
    EXPECT_GE(at, 0);
    auto* d = Generated<ZQDiagram>(zq, at);
    pm::procdata::zq::EnterIndex(zq, kZQDiagrams, at, d);
    return d;
  }
  // Commits at once, because the tests compare record fields with the activity's key, and the key
  // is the index of a written record.
  ZQActivity* NewActivity(const char* name) {
    auto* a = new ZQActivity(zq);
    a->SetProperty(147, TextValue(name));
    a->Commit(zq, m);
    return a;
  }
  // Leaves the box uncommitted. Its record appears with the next commit of the diagram, so Rec
  // must not be used before that.
  ZQBox* NewBox(ZQDiagram* d, ZQBase* activity) {
    auto* b = new ZQBox(d);
    if (activity) b->SetProperty(788, RefValue(activity));
    return b;
  }
  // A vertex list: the start point, then per segment its end point and
  // (trim point, direction).
  static uProp Vertices(std::vector<POINT> points) {
    // One segment takes three entries: {10,100}, {300,100}, {7,1} is a line from x 10 to x 300
    // with trim point 7 and direction 1. The array comes from the far heap. The test frees it
    // itself after PValueIsValid, but not after handing it to SetProperty.
    uProp v = ZQNullValue();
    v.points.count = static_cast<LONG>(points.size());
    v.points.items =
        static_cast<POINT*>(farzcalloc(static_cast<DWORD>(points.size()), sizeof(POINT)));
    for (std::size_t i = 0; i < points.size(); ++i) v.points.items[i] = points[i];
    return v;
  }
  static std::vector<POINT> Points(ZQBase& o) {
    ZQRead r = Read(o, 969);
    // A read that finds nothing adds 0 to the pointer, so the result is an empty vector. The
    // points are copied out first because the array is freed on the next line, unless the flags
    // say the property was removed.
    std::vector<POINT> out(r.value.points.items,
                           r.value.points.items + (r.found ? r.value.points.count : 0));
    if (r.found && r.flags != PROP_REMOVED) farzfree(r.value.points.items);
    return out;
  }
  // A new label on the diagram, committed, and a new link under it.
  ZQArrowSegment* NewLink(ZQDiagram* d, ZQArrowLabel** label = nullptr) {
    // The label must be committed first: a link takes its net from its label, and a link under a
    // label without a net does not commit. Committing the whole diagram also writes children that
    // were already pending, such as a box made just before. The returned link itself is still
    // uncommitted.
    auto* l = new ZQArrowLabel(d);
    d->SetDirty();
    d->Commit(zq, m);
    if (label) *label = l;
    return new ZQArrowSegment(l);
  }
  ZQBase* Border(ZQDiagram* d, LONG id) { return Read(*d, id).value.pRef; }
  // Looks the record up anew at each call through the owner's key and the box's key, since a
  // commit can reorder the boxes and change their keys.
  sDab& Rec(ZQBox* b) { return m->dgrs[b->GetOwner()->GetKey()].page->dabs[b->GetKey()]; }
  ZQDiagram* context = nullptr;
};

TEST_F(ZQDiagramTest, ANewDiagramReadsTheModelsValuesAndBecomesItsOwnParentAsAContext) {
  auto* d = new ZQDiagram(zq);
  // The size is changed after the diagram object was made, and the read still gives 1200. An unset
  // property is therefore taken from the model when it is read, not copied at construction.
  m->skwdt = 1200;
  m->skhgt = 900;
  ZQRead dim = Read(*d, 846);
  ASSERT_EQ(dim.found, 1);
  EXPECT_EQ(dim.value.pt.x, 1200);
  EXPECT_EQ(Read(*d, 882).value.byVal, m->meth);
  EXPECT_EQ(Read(*d, 1226).value.byVal, m->pgflags);
  EXPECT_EQ(Read(*d, 1202).found, 0);  // the model has no zoom
  EXPECT_EQ(Read(*d, 864).found, 0);
  // A reference to the diagram itself marks it as a context diagram. Its index is unknown until
  // the commit, so the parent number can be filled in only then; afterwards parent equals the
  // diagram's own key.
  d->SetProperty(1063, RefValue(d));
  d->SetProperty(956, TextValue("The whole"));
  d->SetProperty(1202, LongValue(150));
  const int before = m->ndgrs;
  ASSERT_EQ(d->Commit(zq, m), 1);
  ASSERT_GE(d->GetKey(), 0);
  const sDiagr& r = m->dgrs[d->GetKey()];
  EXPECT_EQ(m->ndgrs, before + 1);
  EXPECT_EQ(r.kind, kDiagContext);
  EXPECT_EQ(r.parent, d->GetKey());
  EXPECT_STREQ(r.text, "The whole");
  EXPECT_EQ(r.page->zoom, 150);
  // Compares pointers, not contents: the page holds the very identifier that belongs to the
  // object.
  EXPECT_EQ(r.page->qnid, d->GetOriginId());
  EXPECT_EQ(zq->GetIndexTable(kZQDiagrams)[static_cast<std::size_t>(d->GetKey())], d);
  EXPECT_FALSE(d->IsDirty());
  // The commit drops the pending properties, so the two reads that follow show what the record
  // holds and carry PROP_LOADED.
  EXPECT_EQ(d->GetPropCount(), 0);
  EXPECT_EQ(Read(*d, 1063).value.pRef, d);
  EXPECT_EQ(Read(*d, 1202).flags, DWORD{PROP_LOADED});
  // Any removed property fails the next commit.
  d->RemoveProperty(956);
  EXPECT_EQ(d->Commit(zq, m), 0);
  EXPECT_TRUE(d->IsDirty());
}

TEST_F(ZQDiagramTest, ADecompositionIsTitledByItsActivityUnlessFeo) {
  ZQActivity* act = NewActivity("Assemble");
  ZQBox* box = NewBox(Context(), act);
  // The box needs a record before a decomposition can refer to it, so the context diagram is
  // committed ahead of the loop.
  ASSERT_EQ(Context()->Commit(zq, m), 1);
  for (int feo : {0, 1}) {
    auto* d = new ZQDiagram(zq);
    d->SetProperty(1063, RefValue(Context()));
    d->SetProperty(834, RefValue(box));
    d->SetProperty(864, LongValue(feo));
    d->SetProperty(147, TextValue("Own title"));
    ASSERT_EQ(d->Commit(zq, m), 1);
    const sDiagr& r = m->dgrs[d->GetKey()];
    EXPECT_EQ(r.kind, kDiagDecomposition);
    // The test gives the diagram a box, not an activity. The commit goes from the box to its
    // activity and stores that index.
    EXPECT_EQ(r.actid, act->GetKey());
    EXPECT_EQ(r.parent, 0);
    EXPECT_EQ(r.sub, feo);
    // With 864 at 0 the title set on the object is not stored: the record's title stays null and
    // the read falls back to the activity's name, flagged as a default. With 864 at 1 the own
    // title is stored and read back as loaded.
    ZQRead name = Read(*d, 147);
    if (feo) {
      EXPECT_STREQ(r.title, "Own title");
      EXPECT_STREQ(name.value.pszVal, "Own title");
      EXPECT_EQ(name.flags, DWORD{PROP_LOADED});
    } else {
      EXPECT_EQ(r.title, nullptr);
      EXPECT_STREQ(name.value.pszVal, "Assemble");
      EXPECT_EQ(name.flags, DWORD{PROP_DEFAULT});
    }
    EXPECT_EQ(Read(*d, 834).value.pRef, box);
    EXPECT_EQ(Read(*d, 919).value.pRef, act);
  }
}

TEST_F(ZQDiagramTest, ValuesADiagramAccepts) {
  auto* d = new ZQDiagram(zq);
  struct Case {
    LONG id;
    LONG value;
    int ok;
  };
  // Ranges are probed on both sides of their ends: 1202 takes 10 to 800, so 9 and 801 fail. For
  // flag values one extra bit is enough to fail: 1226 takes 4 and 12 but not 5 or 13, which add
  // bit 0, and 1315 takes 0 and 16 but not 1 or 17.
  for (const Case& c :
       {Case{1202, 10, 1}, Case{1202, 800, 1}, Case{1202, 9, 0},  Case{1202, 801, 0},
        Case{789, 6, 1},   Case{789, 0, 1},    Case{789, -1, 0},  Case{1226, 4, 1},
        Case{1226, 12, 1}, Case{1226, 5, 0},   Case{1226, 13, 0}, Case{1315, 0, 1},
        Case{1315, 16, 1}, Case{1315, 1, 0},   Case{1315, 17, 0}, Case{882, 4, 1},
        Case{882, 5, 0},   Case{1305, 15, 1},  Case{1310, 16, 0}, Case{864, 1, 1},
        Case{864, 2, 0},   Case{833, -1, 0},   Case{936, 2, 1},   Case{936, 3, 0},
        Case{1251, 3, 0},  Case{1, 0, 0}})
    EXPECT_EQ(d->PValueIsValid(c.id, LongValue(c.value)), c.ok) << c.id << " " << c.value;
  // A border slot checks the side as well as the class. The fresh border fits 877; once its side
  // is 4 it fits 962 and no longer 877. The parent reference 1063 refuses a border altogether.
  auto* border = new ZQBorder(d);
  EXPECT_EQ(d->PValueIsValid(877, RefValue(border)), 1);
  border->SetSide(4);
  EXPECT_EQ(d->PValueIsValid(877, RefValue(border)), 0);
  EXPECT_EQ(d->PValueIsValid(962, RefValue(border)), 1);
  EXPECT_EQ(d->PValueIsValid(1063, RefValue(border)), 0);
}

TEST_F(ZQDiagramTest, TheSwimLaneSourceReadsOnlyOnASwimLaneDiagram) {
  auto* def = new ZQUDPDefinition(zq);
  def->SetProperty(147, TextValue("Lanes"));
  def->SetProperty(968, ByteValue(8));
  def->Commit(zq, m);
  // Both passes store the same values, and lane_udf is written either way. The methodology decides
  // at reading: 1222 is found on the swim lane diagram and hidden on the other.
  for (BYTE meth : {kMethIdef0, kMethSwimLane}) {
    ZQDiagram* d = ApiDiagram(meth);
    d->SetProperty(1251, ByteValue(1));
    d->SetProperty(1222, RefValue(def));
    d->SetProperty(1315, ByteValue(0x10));
    ASSERT_EQ(d->Commit(zq, m), 1);
    EXPECT_EQ(d->Page()->lane_udf, def->GetKey());
    // The value of 1315 lives as a bit inside inuse, so the test masks it out instead of comparing
    // the whole field.
    EXPECT_EQ(d->Record()->inuse & 0x10, 0x10);
    EXPECT_EQ(Read(*d, 1315).value.byVal, 0x10);
    EXPECT_EQ(Read(*d, 1222).found, meth == kMethSwimLane ? 1 : 0);
    EXPECT_EQ(Read(*d, 1223).found, 0);
  }
}

TEST_F(ZQDiagramTest, ANullStatusReadsTheActivitysOrTheModels) {
  ZQActivity* act = NewActivity("Ship");
  act->SetProperty(947, TextValue("Working"));
  act->Commit(zq, m);
  ZQDiagram* of = ApiDiagram(kMethIdef0, act->GetKey());
  // The model's status is not set until later in the test, so "Working" can come from nowhere but
  // the activity.
  ZQRead status = Read(*of, 947);
  EXPECT_STREQ(status.value.pszVal, "Working");
  EXPECT_EQ(status.flags, DWORD{PROP_DEFAULT});
  // Made without an activity, so a status the diagram lacks is looked for in the model.
  ZQDiagram* none = ApiDiagram(kMethIdef0);
  m->status = HeapText("Model status");
  status = Read(*none, 947);
  EXPECT_STREQ(status.value.pszVal, "Model status");
  EXPECT_EQ(status.flags, DWORD{PROP_DEFAULT});
  none->SetProperty(947, TextValue("Own"));
  none->Commit(zq, m);
  EXPECT_STREQ(none->Record()->status, "Own");
  EXPECT_EQ(Read(*none, 947).flags, DWORD{PROP_LOADED});
  // No status texts object is registered here: the texts are freed here.
  farzfree(none->Record()->status);
  // Cleared right after the free, so that nothing that later walks the records meets a pointer to
  // freed memory.
  none->Record()->status = nullptr;
  farzfree(act->Record()->status);
  act->Record()->status = nullptr;
  farzfree(m->status);
  m->status = nullptr;
}

TEST_F(ZQDiagramTest, NodesArePerPointAndGroupAndNetsMeetingAtOneShareAGroup) {
  ZQDiagram* d = Context();
  sDiagr* r = d->Record();
  const int a = new_link(r, -1);
  const int b = new_link(r, -1);
  const int c = new_link(r, -1);
  sPage* p = r->page;
  // The last argument picks the end of the link: 1 writes the node's identifier to qnids[2], the
  // sink end, and 0 writes it to qnids[1], the source end. Slot 0 is the link's own identifier. A
  // second call with the same point and group returns the existing node, while group 8 at the same
  // point makes another, so three calls leave two nodes.
  ZQNode* first = d->AddZQNode(100, 40, 7, a, 1);
  ZQNode* same = d->AddZQNode(100, 40, 7, b, 0);
  ZQNode* other = d->AddZQNode(100, 40, 8, c, 0);
  EXPECT_EQ(first, same);
  EXPECT_NE(first, other);
  EXPECT_EQ(d->GetNodeCount(), 2);
  ASSERT_NE(p->links[a].qnids[2], nullptr);
  ASSERT_NE(p->links[b].qnids[1], nullptr);
  EXPECT_EQ(*p->links[a].qnids[2], *first->GetOriginId());
  EXPECT_EQ(*p->links[b].qnids[1], *first->GetOriginId());
  EXPECT_EQ(*p->links[c].qnids[1], *other->GetOriginId());
  EXPECT_NE(*other->GetOriginId(), *first->GetOriginId());
  EXPECT_EQ(Read(*first, 1103).value.pt.x, 100);
  // The nets of links whose segments end at one node share the smallest
  // index as their join group.
  auto* label = new ZQPlainObject(d, ZQArrowLabel::kClassId);
  for (int link : {a, b, c}) {
    // The plain objects stand in for segments and carry the link's index as their key. Link a ends
    // at the first node, b starts there, and c starts at the other node, so a and b meet and c
    // stays apart.
    auto* seg = new ZQPlainObject(label, ZQArrowSegment::kClassId, "", nullptr, link);
    seg->SetProperty(link == a ? 940 : 944, RefValue(link == c ? other : first));
  }
  d->SetDirty();
  ASSERT_EQ(d->Commit(zq, m), 1);
  // With nets 0, 1 and 2 for a, b and c, the first two get join group 0, the smaller index, and
  // the third keeps its own index 2.
  const int na = p->links[a].net, nb = p->links[b].net, nc = p->links[c].net;
  EXPECT_EQ(p->nets[na].pnet, std::min(na, nb));
  EXPECT_EQ(p->nets[nb].pnet, std::min(na, nb));
  EXPECT_EQ(p->nets[nc].pnet, nc);
  // A tunnel only for a link end of tunnel kind 1 or 2 whose activity resolves.
  ZQActivity* act = NewActivity("Elsewhere");
  // The tunnel kind is in the low two bits of lkflags. They are cleared before 1 is put in, so the
  // higher bits, which hold other link values, keep their state.
  p->links[a].lkflags = static_cast<BYTE>((p->links[a].lkflags & ~3) | 1);
  p->links[a].labref = act->GetKey();
  // End 0 is the source, so the tunnel's identifier lands in qnids[1]. The activity comes from
  // labref, which therefore has to be set before the call. Link b was given neither and yields no
  // tunnel.
  ZQTunnel* t = d->AddZQTunnel(a, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Read(*t, 901).value.pRef, act);
  EXPECT_EQ(*p->links[a].qnids[1], *t->GetOriginId());
  EXPECT_EQ(d->AddZQTunnel(b, 0), nullptr);
}

TEST_F(ZQDiagramTest, ValidationPublishesThePageLimitsAndTheMethodology) {
  ZQDiagram* d = ApiDiagram(kMethDfd);
  d->Page()->skwdt = 1000;
  d->Page()->skhgt = 800;
  // IsValid has a side effect that the checks of boxes, labels and links rely on: it puts the page
  // size less 10 into the limit globals (1000 gives 990, 800 gives 790) and the diagram's
  // methodology into a third one. Validating a child before its diagram would use whatever values
  // were left there.
  EXPECT_EQ(d->IsValid(), 1);
  EXPECT_EQ(g_lZQPageLimitX, 990);
  EXPECT_EQ(g_lZQPageLimitY, 790);
  EXPECT_EQ(g_lZQMethodology, kMethDfd);
  auto* fresh = new ZQDiagram(zq);
  // Removing the size makes even a new diagram invalid; the model's value does not step in for a
  // removed one.
  fresh->RemoveProperty(846);
  EXPECT_EQ(fresh->IsValid(), 0);
}

// ------------------------------------------------------------------- boxes

TEST_F(ZQDiagramTest, ANewBoxHasNoColorsThePagesFontAndTheNumberOfItsMethodology) {
  ZQActivity* act = NewActivity("Plan");
  for (BYTE meth : {kMethIdef0, kMethIdef3}) {
    ZQDiagram* d = ApiDiagram(meth);
    // Set before the box is committed, because a new box record takes its font from the page at
    // that moment.
    d->Page()->box_fnt = 3;
    ZQBox* box = NewBox(d, act);
    // Both numbers are set on purpose. The record has a single boxnum, so an IDEF3 box stores 21
    // from 963 and an IDEF0 box stores 12 from 910. Reading the number of the other methodology
    // finds nothing.
    box->SetProperty(963, LongValue(21));
    box->SetProperty(910, LongValue(12));
    RECT rc = {20, 30, 120, 90};
    uProp at = ZQNullValue();
    at.rc = rc;
    box->SetProperty(1102, at);
    ASSERT_EQ(d->Commit(zq, m), 1);
    const sDab& b = Rec(box);
    EXPECT_EQ(b.inuse, 1);
    EXPECT_EQ(b.txtclr, 0xFF);
    EXPECT_EQ(b.bkclr, 0xFF);
    EXPECT_EQ(b.titleclr, 0xFF);
    EXPECT_EQ(b.fnt, 3);
    EXPECT_EQ(b.actid, act->GetKey());
    EXPECT_EQ(b.rect[2], 120);
    EXPECT_EQ(b.qnid, box->GetOriginId());
    const bool uow = meth == kMethIdef3;
    EXPECT_EQ(b.boxnum, uow ? 21 : 12);
    EXPECT_EQ(Read(*box, 963).found, uow ? 1 : 0);
    EXPECT_EQ(Read(*box, 910).found, uow ? 0 : 1);
    EXPECT_EQ(Read(*box, 954).found, 0);
    EXPECT_EQ(Read(*box, 788).value.pRef, act);
    EXPECT_EQ(Read(*box, 1102).value.rc.bottom, 90);
    EXPECT_EQ(d->Page()->ndabs, 1);
  }
}

TEST_F(ZQDiagramTest, TwoBoxesOfOneDataStoreMakeAFurtherOccurrence) {
  ZQDiagram* d = ApiDiagram(kMethDfd);
  auto* store = new ZQDataStore(zq);
  store->SetProperty(147, TextValue("Orders"));
  ASSERT_EQ(store->Commit(zq, m), 1);
  ZQActivity* act = NewActivity("Take order");
  ZQBox* first = NewBox(d, store);
  ZQBox* second = NewBox(d, store);
  ZQBox* plain = NewBox(d, act);
  ASSERT_EQ(d->Commit(zq, m), 1);
  EXPECT_TRUE(store->IsUsedOnDiagram());
  EXPECT_EQ(Rec(first).actid, store->GetKey());
  // The first box uses the store's own record, so it has no new activity index. The second needs a
  // record of its own: a further activity record whose orig points back to the store and whose
  // kind is the same. Property 788 hides this and gives the store for both boxes.
  EXPECT_EQ(first->GetNewActivityIndex(), -1);
  const LONG further = second->GetNewActivityIndex();
  ASSERT_GE(further, 0);
  EXPECT_EQ(Rec(second).actid, further);
  EXPECT_EQ(m->acts[further].orig, store->GetKey());
  EXPECT_EQ(m->acts[further].boxtype, 4);
  EXPECT_EQ(m->acts[further].kind, m->acts[store->GetKey()].kind);
  EXPECT_EQ(Read(*first, 788).value.pRef, store);
  EXPECT_EQ(Read(*second, 788).value.pRef, store);
  // The activity box is moved first: the box objects follow their records.
  EXPECT_EQ(plain->GetKey(), 0);
  EXPECT_EQ(Read(*plain, 788).value.pRef, act);
  // Three boxes are on the page, yet ndabs is 1: it counts the activity box, which now comes
  // first, and leaves out the two data store boxes behind it.
  EXPECT_EQ(d->Page()->ndabs, 1);
  // Records and objects must move together. Each object's new key has to lead to the record with
  // its own identifier; otherwise a later read or commit would touch another box.
  EXPECT_EQ(d->Page()->dabs[plain->GetKey()].qnid, plain->GetOriginId());
  EXPECT_EQ(d->Page()->dabs[first->GetKey()].qnid, first->GetOriginId());
}

TEST_F(ZQDiagramTest, ValuesABoxAcceptsAndTheClassesEachMethodologyShows) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  auto* box = new ZQBox(d);
  struct Case {
    LONG id;
    LONG value;
    int ok;
  };
  // 1225 runs from -1 to 44. In 1226 the values 0x0C and 0x44 pass, while 0x0D and 0x05, which
  // have bit 0 set, fail.
  for (const Case& c :
       {Case{1225, -1, 1}, Case{1225, 44, 1}, Case{1225, 45, 0}, Case{1225, -2, 0},
        Case{1227, 3, 0}, Case{1227, 2, 1}, Case{1226, 0x0C, 1}, Case{1226, 0x44, 1},
        Case{1226, 0x0D, 0}, Case{1226, 0x05, 0}, Case{963, -1, 0}, Case{956, 0, 0}})
    EXPECT_EQ(box->PValueIsValid(c.id, LongValue(c.value)), c.ok) << c.id << " " << c.value;
  auto* referent = new ZQReferent(zq);
  ZQBox* shows = NewBox(d, referent);
  struct Fit {
    LONG meth;
    int valid;
  };
  for (const Fit& f : {Fit{kMethDfd, 0}, Fit{kMethIdef3, 1}, Fit{kMethSwimLane, 1},
                       Fit{kMethOrgChart, 0}, Fit{kMethIdef0, 0}}) {
    // The diagram itself stays IDEF0 throughout, and the verdict still changes with this global.
    // Whether a class may be shown is judged by the published methodology, not by the owner's
    // record.
    g_lZQMethodology = f.meth;
    EXPECT_EQ(shows->IsValid(), f.valid) << f.meth;
  }
  g_lZQMethodology = kMethOrgChart;
  EXPECT_EQ(NewBox(d, new ZQActivity(zq))->IsValid(), 0);
  g_lZQMethodology = kMethIdef0;
  g_lZQPageLimitX = 990;
  g_lZQPageLimitY = 790;
  uProp at = ZQNullValue();
  // The right edge, 995, lies past the limit of 990, while the other edges are within the page.
  at.rc = {20, 20, 995, 100};
  box->SetProperty(1102, at);
  EXPECT_EQ(box->IsValid(), 0);
  // A null bitmap keeps the index; the deleted box's record is cleared.
  ASSERT_EQ(d->Commit(zq, m), 1);
  Rec(box).bmp = 7;
  box->SetProperty(1224, RefValue(nullptr));
  box->Commit(zq, m);
  EXPECT_EQ(Rec(box).bmp, 7);
  // The index is kept aside because the object is not consulted after the deletion.
  // DeleteThisObject marks the object, and CheckDeletes then carries the removal into the model.
  const LONG at_ = box->GetKey();
  box->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(d->Page()->dabs[at_].inuse, 0);
  EXPECT_EQ(d->Page()->dabs[at_].qnid, nullptr);
}

// --------------------------------------------------- labels and text blocks

TEST_F(ZQDiagramTest, ANewLabelAndItsSquiggleLaneAndArrowValues) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  d->Page()->lab_fnt = 4;
  auto* arrow = new ZQArrow(zq);
  arrow->SetProperty(147, TextValue("Parts"));
  arrow->Commit(zq, m);
  auto* label = new ZQArrowLabel(d);
  d->SetDirty();  // as making an object under its parent does
  ASSERT_EQ(d->Commit(zq, m), 1);
  ASSERT_GE(label->GetKey(), 0);
  sNet& n = d->Page()->nets[label->GetKey()];
  EXPECT_EQ(n.inuse, 1);
  EXPECT_EQ(n.clr[0], 255);
  EXPECT_EQ(n.clr[1], 255);
  EXPECT_EQ(n.fnt, 4);
  EXPECT_EQ(n.netflags, 0x40);
  EXPECT_EQ(n.qnid, label->GetOriginId());
  struct Case {
    LONG id;
    BYTE value;
    int ok;
  };
  // 853 takes 1 and 0x60 but neither 2 nor 0x80. 1257 ends at 31, which is five bits.
  for (const Case& c : {Case{853, 1, 1}, Case{853, 2, 0}, Case{853, 0x60, 1}, Case{853, 0x80, 0},
                        Case{1257, 31, 1}, Case{1257, 32, 0}, Case{1220, 1, 1}, Case{951, 0, 0}})
    EXPECT_EQ(label->PValueIsValid(c.id, ByteValue(c.value)), c.ok) << c.id << " " << int(c.value);
  label->SetProperty(853, ByteValue(1));
  label->SetProperty(1220, ByteValue(1));
  label->SetProperty(792, RefValue(arrow));
  uProp box = ZQNullValue();
  box.rc = {20, 20, 80, 40};
  label->SetProperty(953, box);
  ASSERT_EQ(d->Commit(zq, m), 1);
  // Setting 853 to 1 adds to the flags a new label starts with: 0x40 | 1 = 0x41. The value 1 for
  // 1220 leaves the swim lane flag clear and reads back as nothing, unlike the 8 set further down.
  EXPECT_EQ(n.netflags, 0x41);
  EXPECT_EQ(n.labflags & kNetLabelSwimLane, 0);
  EXPECT_EQ(Read(*label, 1220).found, 0);
  EXPECT_EQ(n.icom, arrow->GetKey());
  EXPECT_EQ(Read(*label, 792).value.pRef, arrow);
  EXPECT_EQ(Read(*label, 1257).found, 0);  // not a lane
  EXPECT_EQ(Read(*label, 953).value.rc.right, 80);
  g_lZQPageLimitX = 990;
  g_lZQPageLimitY = 790;
  EXPECT_EQ(label->IsValid(), 1);
  // On this page without lanes the flag marks a label placed by hand: the
  // label keeps its arrow and reads no lane style. The font removed is the
  // model's arrow font.
  label->SetProperty(1220, ByteValue(8));
  label->SetProperty(1257, ByteValue(0x0C));
  label->RemoveProperty(955);
  d->Commit(zq, m);
  // The lane style sits unshifted in bits 2 to 4 of labflags, so the mask 0x1C gives back 0x0C. It
  // is stored even on a page without lanes, where reading 1257 finds nothing.
  EXPECT_EQ(n.labflags & 0x1C, 0x0C);
  EXPECT_EQ(n.icom, arrow->GetKey());
  EXPECT_EQ(Read(*label, 1220).value.byVal, 8);
  EXPECT_EQ(Read(*label, 792).value.pRef, arrow);
  EXPECT_EQ(Read(*label, 1257).found, 0);
  EXPECT_EQ(label->IsValid(), 1) << "no lane, so no lane record is asked for";
  EXPECT_EQ(n.fnt, m->ddi_fnt);
  // On a page with lanes the same flag makes a lane, which reads no arrow.
  d->Page()->lanes_by_udf = 2;
  // No commit comes between the change to the page and these reads. Whether the label counts as a
  // lane is decided at reading, from the flag in the net together with lanes_by_udf.
  EXPECT_EQ(Read(*label, 792).found, 0);
  EXPECT_EQ(Read(*label, 1257).value.byVal, 0x0C);
  d->Page()->lanes_by_udf = 0;
}

TEST_F(ZQDiagramTest, ALaneWithoutRoleNeedsAUdpInstance) {
  ZQDiagram* d = ApiDiagram(kMethSwimLane);
  auto* lane = new ZQArrowLabel(d);
  lane->SetProperty(1220, ByteValue(8));
  lane->SetProperty(1257, ByteValue(8));
  EXPECT_EQ(lane->IsValid(), 0);
  // Making the instance under the lane is enough; it is found as a child of the lane. The lane
  // below passes without one because it has a role.
  new ZQUDPInstance(lane);
  EXPECT_EQ(lane->IsValid(), 1);
  auto* withRole = new ZQArrowLabel(d);
  withRole->SetProperty(1257, ByteValue(8));
  withRole->SetProperty(1223, RefValue(new ZQPlainObject(zq, ZQRole::kClassId, "", nullptr, 2)));
  EXPECT_EQ(withRole->IsValid(), 1);
  // A role is written only on a page of role lanes, for a lane.
  d->Page()->lanes_by_udf = 2;
  withRole->SetProperty(1220, ByteValue(8));
  withRole->Commit(zq, m);
  // The field icom has two uses: for a label with an arrow it holds the arrow's index, and here,
  // on a page of role lanes, the role's index. Code that reads it has to know first which kind of
  // label it has.
  EXPECT_EQ(d->Page()->nets[withRole->GetKey()].icom, 2);
  // The role has index 2, so the table needs at least three entries before the lookup can reach
  // it.
  zq->GetIndexTable(kZQRoles).resize(3);
  EXPECT_EQ(Read(*withRole, 1223).found, 1);
}

TEST_F(ZQDiagramTest, TextBlocksShowTheViewpointThePurposeOrATextOfTheirOwn) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  d->Page()->note_fnt = 6;
  auto* view = new ZQTextBlock(d);
  view->SetProperty(874, ByteValue(1));
  EXPECT_EQ(view->IsValid(), 1);
  auto* empty = new ZQTextBlock(d);
  empty->SetProperty(956, TextValue(""));
  EXPECT_EQ(empty->IsValid(), 0);
  EXPECT_EQ(view->PValueIsValid(874, ByteValue(2)), 0);
  EXPECT_EQ(view->PValueIsValid(873, ByteValue(2)), 1);
  ASSERT_EQ(d->Commit(zq, m), 1);
  sTxt& t = d->Page()->notes[view->GetKey()];
  // Compared as a pointer, since kNoteViewpoint is a marker in the text field and not a text of
  // this block. That is why reading 956 finds nothing while 874 reads 1.
  EXPECT_EQ(t.text, kNoteViewpoint);
  EXPECT_EQ(t.clr, 255);
  EXPECT_EQ(t.fnt, 6);
  EXPECT_EQ(t.qnid, view->GetOriginId());
  EXPECT_EQ(Read(*view, 874).value.byVal, 1);
  EXPECT_EQ(Read(*view, 956).found, 0);
  // A text replaces the marker; removing the marker then changes nothing.
  view->SetProperty(956, TextValue("Scope of the model"));
  d->Commit(zq, m);
  EXPECT_STREQ(t.text, "Scope of the model");
  EXPECT_EQ(Read(*view, 874).found, 0);
  view->RemoveProperty(874);
  d->Commit(zq, m);
  EXPECT_STREQ(t.text, "Scope of the model");
  // Removing the font stores -1, a null font 255.
  view->RemoveProperty(952);
  d->Commit(zq, m);
  EXPECT_EQ(t.fnt, -1);
  view->SetProperty(952, RefValue(nullptr));
  d->Commit(zq, m);
  EXPECT_EQ(t.fnt, 255);
  const int used = d->Page()->notesused;
  const LONG at = view->GetKey();
  view->DeleteThisObject(1);
  zq->CheckDeletes(m);
  // Deleting clears the record at its own index and lowers the number of notes in use by one.
  EXPECT_EQ(d->Page()->notes[at].text, nullptr);
  EXPECT_EQ(d->Page()->notes[at].inuse, 0);
  EXPECT_EQ(d->Page()->notesused, used - 1);
}

// ----------------------------------------------------------------- segments

bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  // Sizes are compared first, so that indexing b with a's positions stays in range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST_F(ZQDiagramTest, AOneSegmentLinkBetweenTwoBordersCarriesBothEnds) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  ZQArrowLabel* label = nullptr;
  ZQArrowSegment* seg = NewLink(d, &label);
  const std::vector<POINT> path = {{10, 100}, {300, 100}, {7, 1}};
  ASSERT_GE(seg->SetProperty(969, Vertices(path)), 0);
  seg->SetProperty(944, RefValue(Border(d, 877)));
  seg->SetProperty(940, RefValue(Border(d, 920)));
  seg->SetProperty(946, ByteValue(1));
  seg->SetProperty(942, ByteValue(2));
  seg->SetProperty(1056, ByteValue(3));
  ASSERT_EQ(d->Commit(zq, m), 1);
  sPage* p = d->Page();
  ASSERT_GE(seg->GetKey(), 0);
  EXPECT_EQ(p->links[seg->GetKey()].net, label->GetKey());
  EXPECT_EQ(p->links[seg->GetKey()].qnids[0], seg->GetOriginId());
  EXPECT_EQ(p->links[seg->GetKey()].lkflags >> 4, 3);
  ASSERT_EQ(p->nhsegs, 1);
  const sHseg& h = p->hsegs[0];
  EXPECT_EQ(h.lnk, seg->GetKey());
  EXPECT_EQ(h.src_conn, 5000);
  EXPECT_EQ(h.snk_conn, 5000);
  // The end styles are packed into labd: source style 1 at bit 1 and sink style 2 at bit 3, so
  // 0x60 | 2 | 16 = 0x72. A single segment carries the styles of both ends.
  EXPECT_EQ(h.labd, 0x60 | (1 << 1) | (2 << 3));
  EXPECT_EQ(h.aux, 7);
  EXPECT_EQ(pm::procdata::CheckSegmentTables(p), "");
  EXPECT_TRUE(SamePoints(Points(*seg), path));
  EXPECT_EQ(Read(*seg, 946).value.byVal, 1);
  EXPECT_EQ(Read(*seg, 942).value.byVal, 2);
  // The link as the tree builder reads it: both ends at the diagram's borders.
  auto* again = Generated<ZQArrowSegment>(label, seg->GetKey());
  EXPECT_TRUE(SamePoints(Points(*again), path));
  EXPECT_EQ(Read(*again, 944).value.pRef, Border(d, 877));
  EXPECT_EQ(Read(*again, 940).value.pRef, Border(d, 920));
  EXPECT_FALSE(again->IsDirty());
}

TEST_F(ZQDiagramTest, AThreeSegmentPathReadsBackInOrderAndEndsAtABoxAndANode) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  ZQActivity* act = NewActivity("Cut");
  ZQBox* box = NewBox(d, act);
  ZQArrowLabel* label = nullptr;
  ZQArrowSegment* seg = NewLink(d, &label);
  ZQNode* node = d->AddZQNode(300, 200, 0, -1, 0);
  // Seven entries are the start plus two for each of three segments: right to x 150, down to y
  // 200, right to x 300. Directions 1 and 2 are right and down. The last point is the node's
  // position.
  const std::vector<POINT> path = {{100, 100}, {150, 100}, {0, 1}, {150, 200},
                                   {0, 2},     {300, 200}, {0, 1}};
  seg->SetProperty(969, Vertices(path));
  seg->SetProperty(944, RefValue(box));
  seg->SetProperty(940, RefValue(node));
  // Counts segments from 0 along the path, so 1 is the vertical one in the middle, and the label
  // mark is expected on vsegs[0].
  seg->SetProperty(876, LongValue(1));
  ASSERT_EQ(d->Commit(zq, m), 1);
  sPage* p = d->Page();
  ASSERT_EQ(p->nhsegs, 2);
  ASSERT_EQ(p->nvsegs, 1);
  const sHseg& first = p->hsegs[0];  // sorted by y: the source segment first
  // The end at the box stores the side it meets, here the box's right side.
  EXPECT_EQ(first.src_conn, 5);
  EXPECT_EQ(first.src_actid, act->GetKey());
  // An end at a node has no connection number: -1, where a border gives 5000 and a box its side.
  // The node is found through the link's qnids[2] instead.
  EXPECT_EQ(p->hsegs[1].snk_conn, -1);
  EXPECT_EQ(p->vsegs[0].labd & kLabdLabel, kLabdLabel);
  EXPECT_EQ(p->nets[label->GetKey()].labflags & 3, 2);
  EXPECT_EQ(*p->links[seg->GetKey()].qnids[2], *node->GetOriginId());
  EXPECT_EQ(pm::procdata::CheckSegmentTables(p), "");
  EXPECT_EQ(Points(*seg).size(), 7u);
  EXPECT_TRUE(SamePoints(Points(*seg), path));
  EXPECT_EQ(Read(*seg, 876).value.lVal, 1);
  // Written again: the records are replaced, not added to.
  const std::vector<POINT> moved = {{100, 100}, {200, 100}, {0, 1}};
  seg->SetProperty(969, Vertices(moved));
  seg->Commit(zq, m);
  // The old path had two horizontal segments and one vertical. Had the commit added to them, there
  // would now be three and one; replacing leaves one and none.
  EXPECT_EQ(p->nhsegs, 1);
  EXPECT_EQ(p->nvsegs, 0);
  EXPECT_TRUE(SamePoints(Points(*seg), moved));
  // Deleted: the link and its records go.
  const LONG at = seg->GetKey();
  seg->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(p->nhsegs, 0);
  EXPECT_EQ(p->links[at].inuse, 0);
  EXPECT_EQ(pm::procdata::CheckSegmentTables(p), "");
}

TEST_F(ZQDiagramTest, VerticesWidthsAndEndsALinkAccepts) {
  ZQDiagram* d = ApiDiagram(kMethIdef0);
  ZQArrowSegment* seg = NewLink(d);
  struct Case {
    std::vector<POINT> points;
    int ok;
  };
  // In order: a diagonal, a rightward segment given direction 3, a segment without its trim and
  // direction, a lone start point, and a second segment without that entry. Only the last list is
  // whole: its length is 1 + 2 * 2 = 5 and each direction fits its segment.
  for (const Case& c : {Case{{{10, 10}, {50, 60}, {0, 1}}, 0},
                        Case{{{10, 10}, {50, 10}, {0, 3}}, 0}, Case{{{10, 10}, {50, 10}}, 0},
                        Case{{{10, 10}}, 0}, Case{{{10, 10}, {50, 10}, {0, 1}, {50, 40}}, 0},
                        Case{{{10, 10}, {50, 10}, {0, 1}, {50, 40}, {0, 2}}, 1}}) {
    uProp v = Vertices(c.points);
    EXPECT_EQ(seg->PValueIsValid(969, v), c.ok) << c.points.size();
    farzfree(v.points.items);
  }
  for (auto [width, ok] : {std::pair{0, 0}, {16, 0}, {1, 1}, {15, 1}})
    EXPECT_EQ(seg->PValueIsValid(1203, ByteValue(static_cast<BYTE>(width))), ok) << width;
  EXPECT_EQ(seg->PValueIsValid(944, RefValue(nullptr)), 0);
  // Ends: a box end may not be a tunnel, a border end needs a style.
  g_lZQPageLimitX = 990;
  g_lZQPageLimitY = 790;
  ZQBox* box = NewBox(d, NewActivity("Weld"));
  seg->SetProperty(969, Vertices({{20, 100}, {300, 100}, {0, 1}}));
  seg->SetProperty(944, RefValue(box));
  seg->SetProperty(940, RefValue(Border(d, 920)));
  seg->SetProperty(1056, ByteValue(0));
  EXPECT_EQ(seg->IsValid(), 0);  // no sink style
  // A style of 0 is a value that has been set, which is different from none at all. The source end
  // has no style and passes because it is at a box.
  seg->SetProperty(942, ByteValue(0));
  EXPECT_EQ(seg->IsValid(), 1);
  // 3 is a tunnel style, and the source end is at a box.
  seg->SetProperty(946, ByteValue(3));
  EXPECT_EQ(seg->IsValid(), 0);
  // A connection alone writes no segment.
  ZQArrowSegment* alone = NewLink(d);
  alone->SetProperty(944, RefValue(box));
  d->Commit(zq, m);
  EXPECT_GE(alone->GetKey(), 0);
  // The page may also hold segments of the first link, so the test looks for records owned by this
  // link instead of expecting an empty table.
  for (int i = 0; i < d->Page()->nhsegs; ++i) EXPECT_NE(d->Page()->hsegs[i].lnk, alone->GetKey());
  EXPECT_EQ(Read(*alone, 969).found, 0);
}

TEST_F(ZQDiagramTest, ALinkOfTunnelStyleThreeAtBothEndsMakesItsNetALane) {
  ZQDiagram* d = ApiDiagram(kMethSwimLane);
  ZQArrowLabel* label = nullptr;
  ZQArrowSegment* seg = NewLink(d, &label);
  seg->SetProperty(969, Vertices({{10, 200}, {600, 200}, {0, 1}}));
  seg->SetProperty(944, RefValue(Border(d, 877)));
  seg->SetProperty(940, RefValue(Border(d, 920)));
  seg->SetProperty(946, ByteValue(3));
  seg->SetProperty(942, ByteValue(3));
  ASSERT_EQ(d->Commit(zq, m), 1);
  // Nothing sets the lane flag on the label itself; committing the link, with style 3 at both
  // ends, sets it on the label's net.
  EXPECT_NE(d->Page()->nets[label->GetKey()].labflags & kNetLabelSwimLane, 0);
  // A link of a label without net is not written.
  auto* loose = new ZQArrowSegment(new ZQArrowLabel(d));
  EXPECT_EQ(loose->Commit(zq, m), 0);
}

// ------------------------------------------------ organization charts

TEST_F(ZQDiagramTest, AnOrgChartKeepsItsDisplayBitsAndGrowsRowsAndBoxesToTheirIndex) {
  auto* chart = new ZQNodeTree(zq);
  chart->SetProperty(882, ByteValue(kMethOrgChart));
  ASSERT_EQ(chart->Commit(zq, m), 1);
  ASSERT_GE(chart->GetKey(), 0);
  const sDiagr& r = m->dgrs[chart->GetKey()];
  EXPECT_EQ(r.kind, kDiagNodeTree);
  EXPECT_EQ(r.meth, kMethOrgChart);
  sNtree* t = chart->Block();
  ASSERT_NE(t, nullptr);
  t->dispflags = 0x07;
  chart->SetProperty(896, LongValue(4));
  chart->Commit(zq, m);
  EXPECT_EQ(t->numlevels, 4);
  EXPECT_EQ(t->dispflags, 0x07);
  // Bit 0 does not belong to 1243, so 0x03 is refused. Writing 0xFE must leave that bit as it was:
  // the stored byte becomes 0xFE | 0x01 = 0xFF, and the read masks it back to 0xFE.
  EXPECT_EQ(chart->SetProperty(1243, ByteValue(0x03)), -1);
  chart->SetProperty(1243, ByteValue(0xFE));
  chart->Commit(zq, m);
  EXPECT_EQ(t->dispflags, 0xFF);
  EXPECT_EQ(Read(*chart, 1243).value.byVal, 0xFE);
  EXPECT_EQ(Read(*chart, 897).value.byVal, 1);
  EXPECT_EQ(chart->PValueIsValid(896, LongValue(0)), 0);
  // A row of index 5 into a block without rows.
  ASSERT_EQ(t->nrows, 0);
  auto* row = new ZQOrgChartRow(chart);
  row->SetProperty(1313, LongValue(5));
  row->SetProperty(1232, LongValue(3));
  ASSERT_EQ(chart->Commit(zq, m), 1);
  // Writing index 5 needs 5 + 1 = 6 rows. Rows 0 to 4 come into being as empty rows that no object
  // stands for yet.
  EXPECT_EQ(t->nrows, 6);
  EXPECT_EQ(t->rowslots, 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t->rows[i].nrowboxes, 0) << i;
  EXPECT_EQ(t->rows[5].nrowboxes, 3);
  EXPECT_EQ(t->rows[5].qnid, row->GetOriginId());
  EXPECT_EQ(Read(*row, 1313).value.lVal, 5);
  // A row built from the model commits to its own index without an id.
  auto* built = Generated<ZQOrgChartRow>(chart, 2);
  built->SetProperty(1231, LongValue(9));
  ASSERT_EQ(chart->Commit(zq, m), 1);
  EXPECT_EQ(t->rows[2].firstbox, 9);
  EXPECT_EQ(t->rows[2].qnid, built->GetOriginId());
  // Indexes the block cannot hold are refused.
  EXPECT_EQ(row->PValueIsValid(1313, LongValue(2147483647)), 0);
  // A row index has no "none" value, unlike the parent number 1235 of a box, where -1 is allowed
  // and means there is no box above.
  EXPECT_EQ(row->PValueIsValid(1313, LongValue(-1)), 0);
  auto* box = new ZQOrgChartBox(chart);
  EXPECT_EQ(box->PValueIsValid(1235, LongValue(-1)), 1);
  EXPECT_EQ(box->PValueIsValid(1235, LongValue(-2)), 0);
  // An index n needs n + 1 records, and for the largest 32-bit number that count would overflow.
  EXPECT_EQ(box->PValueIsValid(1234, LongValue(2147483647)), 0);
  box->SetProperty(1234, LongValue(1));
  box->SetProperty(1240, LongValue(1));
  ASSERT_EQ(chart->Commit(zq, m), 1);
  ASSERT_EQ(t->nboxes, 2);
  const sNbox& b = t->boxes[1];
  EXPECT_EQ(b.clr[0], 255);
  EXPECT_EQ(b.clr[1], 255);
  EXPECT_EQ(b.clr[2], 255);
  EXPECT_EQ(b.rrgref, -1);
  EXPECT_EQ(b.hasparent, 1);
  EXPECT_EQ(b.qnid, box->GetOriginId());
  EXPECT_EQ(Read(*box, 1241).found, 0);
  EXPECT_EQ(Read(*box, 1311).found, 0);
  // A box without an id to commit to fails and stays new.
  auto* lost = new ZQOrgChartBox(chart);
  lost->SetProperty(1240, LongValue(0));
  EXPECT_EQ(lost->Commit(zq, m), 0);
  EXPECT_EQ(lost->GetKey(), -1);
  // A block that cannot grow fails the commit before anything is written.
  auto* far = new ZQOrgChartRow(chart);
  far->SetProperty(1313, LongValue(40));
  far->SetProperty(1232, LongValue(8));
  AnswerBoxes(2);
  {
    // The one failing allocation is confined to this scope, so the retry below runs with a working
    // heap.
    DirtyHeap heap;
    DirtyHeap::FailNext(1);
    EXPECT_EQ(far->Commit(zq, m), 0);
  }
  EXPECT_EQ(t->rowslots, 6);
  EXPECT_EQ(far->GetKey(), -1);
  EXPECT_TRUE(far->IsDirty());
  // The failed commit left the row dirty, without a key and with its properties intact, so the
  // same call can be repeated without setting anything again. The block then grows to 40 + 1
  // slots.
  EXPECT_EQ(far->Commit(zq, m), 1);
  EXPECT_EQ(t->rowslots, 41);
  EXPECT_EQ(t->rows[40].nrowboxes, 8);
  // A deleted box object takes its record: the rows whose boxes come
  // after it start one box earlier.
  box->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(t->nboxes, 1);
  EXPECT_EQ(t->boxes[1].qnid, nullptr);
  // The row started at box 9. Removing box 1 shifts the later boxes down by one, so its start
  // becomes 8.
  EXPECT_EQ(t->rows[2].firstbox, 8);
}

// Removing a box or row of a chart takes its record out of the block: the
// records after it move up with their objects and identifiers, the parent
// numbers and the rows follow. What a box or row is still needed by is
// told before: the box below a box, a box in a row.
TEST_F(ZQDiagramTest, AnOrgChartsBoxAndRowGoWithTheirRecords) {
  auto* chart = new ZQNodeTree(zq);
  chart->SetProperty(882, ByteValue(kMethOrgChart));
  ASSERT_EQ(chart->Commit(zq, m), 1);
  sNtree* t = chart->Block();
  ASSERT_NE(t, nullptr);
  // One box on top with two below it, in two rows.
  const int parents[] = {-1, 0, 0};
  ZQBase* boxes[3];
  for (int i = 0; i < 3; ++i) {
    boxes[i] = new ZQOrgChartBox(chart);
    boxes[i]->SetProperty(1234, LongValue(i));
    boxes[i]->SetProperty(1235, LongValue(parents[i]));
    boxes[i]->SetProperty(1240, LongValue(parents[i] >= 0 ? 1 : 0));
  }
  ZQBase* rows[2];
  // Pairs of first box and number of boxes: row 0 holds box 0, row 1 holds boxes 1 and 2.
  const int starts[][2] = {{0, 1}, {1, 2}};
  for (int i = 0; i < 2; ++i) {
    rows[i] = new ZQOrgChartRow(chart);
    rows[i]->SetProperty(1313, LongValue(i));
    rows[i]->SetProperty(1231, LongValue(starts[i][0]));
    rows[i]->SetProperty(1232, LongValue(starts[i][1]));
  }
  ASSERT_EQ(chart->Commit(zq, m), 1);
  ASSERT_EQ(t->nboxes, 3);
  ASSERT_EQ(t->nrows, 2);
  PtUCObjectId* lastId = t->boxes[2].qnid;
  ASSERT_NE(lastId, nullptr);
  // When several boxes need the one asked about, the first is returned: boxes 1 and 2 are both
  // below box 0, and the answer is box 1.
  EXPECT_EQ(ZQOrgChartUserOf(boxes[0]), boxes[1]);
  EXPECT_EQ(ZQOrgChartUserOf(boxes[1]), nullptr);
  EXPECT_EQ(ZQOrgChartUserOf(rows[1]), boxes[1]);
  EXPECT_EQ(ZQOrgChartUserOf(chart), nullptr);

  // Removing index 1 moves record 2 to index 1 and changes its object's key from 2 to 1. Its
  // parent stays 0 because box 0 did not move. Row 1 still starts at 1 but now counts one box
  // instead of two.
  boxes[1]->DeleteThisObject(1);
  zq->CheckDeletes(m);
  ASSERT_EQ(t->nboxes, 2);
  EXPECT_EQ(t->boxes[1].qnid, lastId) << "the last box moved up with its identifier";
  EXPECT_EQ(t->boxes[1].parent, 0);
  EXPECT_EQ(t->boxes[2].qnid, nullptr);
  EXPECT_EQ(boxes[2]->GetKey(), 1);
  EXPECT_EQ(*boxes[2]->GetOriginId(), *lastId);
  EXPECT_EQ(t->rows[1].firstbox, 1);
  EXPECT_EQ(t->rows[1].nrowboxes, 1);
  EXPECT_EQ(Read(*boxes[2], 1235).value.lVal, 0);
  EXPECT_EQ(ZQOrgChartUserOf(rows[1]), boxes[2]);

  // The top box and the first row, both in one commit: the first row is
  // empty once its box goes, and the second row moves up.
  boxes[2]->DeleteThisObject(1);
  boxes[0]->DeleteThisObject(1);
  // The record of box 0 is still in the block here. The mark on its object is enough to leave it
  // out, so rows can be asked about before CheckDeletes runs.
  EXPECT_EQ(ZQOrgChartUserOf(rows[0]), nullptr) << "a box being removed needs nothing";
  rows[0]->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(t->nboxes, 0);
  ASSERT_EQ(t->nrows, 1);
  EXPECT_EQ(rows[1]->GetKey(), 0);
  EXPECT_EQ(t->rows[0].qnid, rows[1]->GetOriginId());
  // A row that has lost all its boxes stays until it is deleted itself. Row 1 is such a row, and
  // it moves to index 0 when row 0 goes.
  EXPECT_EQ(t->rows[0].nrowboxes, 0);
  EXPECT_EQ(chart->GetChildArray().size(), 1u);
}

// ------------------------------------------------------------------- rulers

TEST_F(ZQDiagramTest, ARulerWritesTheValuesOfItsUdpsType) {
  // Makes and commits a UDP definition of the given type. The type decides which of the ruler's
  // value properties count: 3 goes with the integer ones, 7 with the real ones and 6 with the
  // dates.
  auto def = [this](const char* name, BYTE type) {
    auto* d = new ZQUDPDefinition(zq);
    d->SetProperty(147, TextValue(name));
    d->SetProperty(968, ByteValue(type));
    d->Commit(zq, m);
    return d;
  };
  ZQUDPDefinition* count = def("Count", 3);
  ZQUDPDefinition* real = def("Weight", 7);
  ZQUDPDefinition* day = def("Day", 6);
  ZQDiagram* d = ApiDiagram(kMethSwimLane);
  auto* ruler = new ZQRuler(d);
  EXPECT_EQ(ruler->IsValid(), 0);
  ruler->SetProperty(1282, RefValue(count));
  ruler->SetProperty(1283, LongValue(0));
  ruler->SetProperty(1284, LongValue(100));
  ruler->SetProperty(1289, LongValue(10));
  // A real value on a ruler with an integer UDP: setting it does no harm to validity or to the
  // commit, but reading it back finds nothing.
  ruler->SetProperty(1287, DoubleValue(2.5));
  EXPECT_EQ(ruler->IsValid(), 1);
  ASSERT_EQ(d->Commit(zq, m), 1);
  CPageRuler* r = d->Page()->ruler;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetUdpId(), count->GetKey());
  EXPECT_EQ(r->GetQuillonId(), ruler->GetOriginId());
  // A union that the getters fill, so the member read afterwards must fit the UDP's type: ival,
  // dval or date.
  uUdf v{};
  r->GetRightValue(v);
  EXPECT_EQ(v.ival, 100);
  r->GetMajorInc(v);
  EXPECT_EQ(v.ival, 10);
  EXPECT_EQ(Read(*ruler, 1284).value.lVal, 100);
  EXPECT_EQ(Read(*ruler, 1287).found, 0);
  EXPECT_EQ(Read(*ruler, 1282).value.pRef, count);
  // Real: both increments keep their own values in either order.
  for (bool majorFirst : {true, false}) {
    ruler->SetProperty(1282, RefValue(real));
    // The ids swap together with their values, so both passes set 1291 to 5.0 and 1292 to 0.5 and
    // differ only in the order.
    ruler->SetProperty(majorFirst ? 1291 : 1292, DoubleValue(majorFirst ? 5.0 : 0.5));
    ruler->SetProperty(majorFirst ? 1292 : 1291, DoubleValue(majorFirst ? 0.5 : 5.0));
    d->SetDirty();
    ASSERT_EQ(d->Commit(zq, m), 1);
    EXPECT_EQ(Read(*ruler, 1291).value.dVal, 5.0);
    EXPECT_EQ(Read(*ruler, 1292).value.dVal, 0.5);
  }
  // Date: the dates are written, the integer increments neither written nor read.
  ruler->SetProperty(1282, RefValue(day));
  uProp first = ZQNullValue();
  first.date = ZQPackDate(2024, 1, 1);
  ruler->SetProperty(1285, first);
  ruler->SetProperty(1290, LongValue(7));
  ASSERT_EQ(d->Commit(zq, m), 1);
  r->GetLeftValue(v);
  EXPECT_EQ(v.date.year, 2024);
  r->GetMinorInc(v);
  EXPECT_EQ(v.dval, 0.5);  // the real minor increment is still there
  EXPECT_EQ(Read(*ruler, 1285).value.date, ZQPackDate(2024, 1, 1));
  EXPECT_EQ(Read(*ruler, 1290).found, 0);
  // Flags, colours and fonts.
  EXPECT_EQ(ruler->PValueIsValid(1299, ByteValue(4)), 0);
  EXPECT_EQ(ruler->PValueIsValid(1299, ByteValue(3)), 1);
  EXPECT_EQ(ruler->PValueIsValid(1301, LongValue(0)), 0);
  // Set directly in the page's ruler to show that null references differ: a null unit font leaves
  // font 2 in place, while a null background colour replaces 4 with 255.
  r->SetUnitFont(2);
  r->SetBKColor(4);
  ruler->SetProperty(1300, RefValue(nullptr));
  ruler->SetProperty(1294, RefValue(nullptr));
  ruler->SetProperty(1281, TextValue("Days"));
  ASSERT_EQ(d->Commit(zq, m), 1);
  EXPECT_EQ(r->GetUnitFont(), 2);
  EXPECT_EQ(r->GetBKColor(), 255);
  EXPECT_STREQ(Read(*ruler, 1281).value.pszVal, "Days");
  // Without a units UDP a ruler does not commit; a page ruler is made.
  ZQDiagram* other = ApiDiagram(kMethSwimLane);
  auto* bare = new ZQRuler(other);
  EXPECT_EQ(bare->Commit(zq, m), 0);
  EXPECT_NE(other->Page()->ruler, nullptr);
  // Deleted: the page has no ruler.
  ruler->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(d->Page()->ruler, nullptr);
}

}  // namespace
}  // namespace pm::test
