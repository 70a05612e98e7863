// The whole object tree: built from the sample models and from records made
// with the library's calls, committed back, and objects made by clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "procdata/core/objects.h"
#include "procdata/core/xvpp.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_udp.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

// Objects of the tree by class id, the whole subtree counted.
void CountClasses(ZQBase* object, std::map<ZQClassId, int>& counts) {
  ++counts[object->GetObjectType()];
  if (auto* children = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : children->GetChildArray()) CountClasses(child, counts);
}

class ZQWholeTreeTest : public ZQTest {
 protected:
  void SetUp() override { ASSERT_EQ(NGInit1(), 1); }
  void TearDown() override {
    delete tree;
    tree = nullptr;
    NGUnInit1();
  }
  // Writes and reads back the rich sample; answers the model read.
  sModel* OpenRichSample() {
    const std::string path = (TempDir() / "zq-rich.xv1").string();
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path));
    EXPECT_EQ(xvpp_read_model(path.c_str()), 1);
    return gp_cm;
  }
  ZQModel* Generate(sModel* m) {
    delete tree;
    tree = new ZQModel(m);
    GenerateZQModel(tree);
    return tree;
  }
  ZQModel* tree = nullptr;
};

TEST_F(ZQWholeTreeTest, RichSampleGivesOneObjectPerDictionaryRecord) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ZQModel* zq = Generate(m);
  EXPECT_EQ(zq->GetFlags(), 0u);
  EXPECT_EQ(g_bGeneratingZQModel, 0);
  std::map<ZQClassId, int> counts;
  CountClasses(zq, counts);
  // One data store although it is shown twice; no palette, no colors.
  int masters = 0, stores = 0;
  for (int i = 0; i < m->actslots; ++i) {
    if (!m->acts[i].inuse) continue;
    if (m->acts[i].boxtype == 4) ++stores;
    if (m->acts[i].boxtype == 4 && m->acts[i].orig < 0) ++masters;
  }
  EXPECT_GT(stores, masters);
  EXPECT_EQ(counts[ZQDataStore::kClassId], masters);
  EXPECT_EQ(counts[ZQDiagram::kClassId], pm::samples::kRichSampleDiagramCount);
  EXPECT_EQ(counts[ZQArrow::kClassId], m->nicoms);
  EXPECT_GT(counts[ZQCRUD::kClassId], 0);
  EXPECT_GT(counts[ZQIRUN::kClassId], 0);
  ASSERT_NE(m->pal, nullptr);
  EXPECT_EQ(counts[ZQPalette::kClassId], 1);
  EXPECT_EQ(counts[ZQColor::kClassId], m->pal->palNumEntries);
  // Every activity-like object is in the activities table at its key.
  for (ZQBase* child : zq->GetChildArray())
    if (IsActivityLikeClass(child->GetObjectType())) {
      EXPECT_EQ(zq->GetIndexTable(kZQActivities)[static_cast<std::size_t>(child->GetKey())], child);
    }
  // Every label's segments are its own links; leading labels come first.
  for (ZQBase* child : zq->GetChildArray()) {
    auto* d = dynamic_cast<ZQDiagram*>(child);
    if (!d) continue;
    sPage* p = d->Page();
    bool continuing = false;
    int segments = 0;
    for (ZQBase* c : d->GetChildArray()) {
      if (c->GetObjectType() != ZQArrowLabel::kClassId) continue;
      segments += static_cast<ZQArrowLabel*>(c)->GetChildCount();
      const sNet& net = p->nets[c->GetKey()];
      if (net.pnet != c->GetKey())
        continuing = true;
      else
        EXPECT_FALSE(continuing) << "a leading label after a continuing one";
      for (ZQBase* s : static_cast<ZQArrowLabel*>(c)->GetChildArray())
        EXPECT_EQ(p->links[s->GetKey()].net, c->GetKey());
    }
    EXPECT_EQ(segments, p->nlinks);
  }
}

TEST_F(ZQWholeTreeTest, NoPaletteNoColors) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  sColr* palette = m->pal;
  m->pal = nullptr;
  ZQModel* zq = Generate(m);
  std::map<ZQClassId, int> counts;
  CountClasses(zq, counts);
  EXPECT_EQ(counts[ZQPalette::kClassId], 0);
  EXPECT_EQ(counts[ZQColor::kClassId], 0);
  EXPECT_EQ(zq->GetIndexTable(kZQColors).size(), 256u);
  for (ZQBase* color : zq->GetIndexTable(kZQColors)) EXPECT_EQ(color, nullptr);
  m->pal = palette;
}

TEST_F(ZQWholeTreeTest, BoxTypesSelectTheClasses) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // One record per box type code 0..12, none with a parent.
  std::map<int, int> recordOf;
  for (int type = 0; type <= 12; ++type) {
    const int a = new_activ(m);
    ASSERT_GE(a, 0);
    m->acts[a].boxtype = static_cast<BYTE>(type);
    m->acts[a].orig = -1;
    recordOf[type] = a;
  }
  ZQModel* zq = Generate(m);
  const std::vector<ZQBase*>& table = zq->GetIndexTable(kZQActivities);
  constexpr ZQClassId kActivity = ZQActivity::kClassId, kJunction = ZQJunction::kClassId;
  const std::map<int, ZQClassId> expected = {{0, kActivity},
                                             {1, kActivity},
                                             {2, kActivity},
                                             {3, kActivity},
                                             {4, ZQDataStore::kClassId},
                                             {5, ZQExternal::kClassId},
                                             {6, ZQReferent::kClassId},
                                             {7, kJunction},
                                             {8, kJunction},
                                             {9, kJunction},
                                             {10, kJunction},
                                             {11, kJunction}};
  for (auto [type, a] : recordOf) {
    ZQBase* object = table[static_cast<std::size_t>(a)];
    if (type > 11) {
      EXPECT_EQ(object, nullptr) << type;
    } else {
      ASSERT_NE(object, nullptr) << type;
      EXPECT_EQ(object->GetObjectType(), expected.at(type)) << type;
    }
  }
}

TEST_F(ZQWholeTreeTest, IdentifiersSurviveASaveButNotAReopenWithoutOne) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // Records without identifiers get them while the tree is built.
  const int a = new_activ(m);
  m->acts[a].boxtype = 0;
  delete m->act_ids[a];
  m->act_ids[a] = nullptr;
  ZQModel* zq = Generate(m);
  EXPECT_TRUE(zq->GetIdsGenerated());
  ASSERT_NE(m->act_ids[a], nullptr);
  const PtUCObjectId given = *m->act_ids[a];
  EXPECT_EQ(zq->GetObjectFromOriginID(given), zq->GetIndexTable(kZQActivities)[a]);
  // A second tree over the same records keeps them.
  zq = Generate(m);
  EXPECT_FALSE(zq->GetIdsGenerated());
  EXPECT_EQ(*m->act_ids[a], given);
}

TEST_F(ZQWholeTreeTest, CommitMarksTheModelAndChangesNothingTheSecondTime) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  m->mflags &= ~0x400u;
  ZQModel* zq = Generate(m);
  tree = nullptr;
  // A commit with nothing to write leaves the model as it was read.
  EXPECT_EQ(CommitZQModel(zq), zq);
  EXPECT_FALSE(m->mflags & 0x400u);
  // One that writes marks it.
  zq->SetDirty();
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  EXPECT_TRUE(m->mflags & 0x400u);
  std::map<ZQClassId, int> first, second;
  CountClasses(zq, first);
  const int acts = m->nacts, icoms = m->nicoms, dgrs = m->ndgrs, cruds = m->ncruds;
  zq = CommitZQModel(zq);
  tree = zq;
  CountClasses(zq, second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(m->nacts, acts);
  EXPECT_EQ(m->nicoms, icoms);
  EXPECT_EQ(m->ndgrs, dgrs);
  EXPECT_EQ(m->ncruds, cruds);
}

// A data store shown twice on a data flow diagram, an external, a referent
// and a junction, each left of or level with an activity box: the commit
// keeps every object, the diagram numbers and the master records, and the
// file saved after it reads back with the same objects.
TEST_F(ZQWholeTreeTest, CommitKeepsDataStoresExternalsReferentsAndJunctions) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  std::map<ZQClassId, int> before, after, reread;
  ZQModel* zq = Generate(m);
  CountClasses(zq, before);
  for (ZQClassId classId :
       {ZQDataStore::kClassId, ZQExternal::kClassId, ZQReferent::kClassId, ZQJunction::kClassId})
    ASSERT_GT(before[classId], 0) << NumberOf(classId);
  std::map<int, std::string> numbers;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].dgrno) numbers[d] = m->dgrs[d].dgrno;
  std::map<int, int> masters;  // record -> orig of the data stores, externals and referents
  for (int a = 0; a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].boxtype >= 4 && m->acts[a].boxtype <= 6)
      masters[a] = m->acts[a].orig;
  tree = nullptr;
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  tree = zq;
  CountClasses(zq, after);
  EXPECT_EQ(before, after);
  for (const auto& [d, number] : numbers) EXPECT_STREQ(m->dgrs[d].dgrno, number.c_str()) << d;
  for (const auto& [a, orig] : masters) EXPECT_EQ(m->acts[a].orig, orig) << "record " << a;

  const std::string saved = (TempDir() / "zq-rich-committed.xv1").string();
  ASSERT_EQ(xvpp_write_model(m, saved.c_str(), 2), 1);
  ASSERT_EQ(xvpp_read_model(saved.c_str()), 1);
  CountClasses(Generate(gp_cm), reread);
  EXPECT_EQ(before, reread);
}

TEST_F(ZQWholeTreeTest, NewActivityAndArrowOfOneCommitReferToEachOther) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ZQModel* zq = Generate(m);
  tree = nullptr;
  auto* activity =
      static_cast<ZQActivity*>(CreateZQObject(zq, ZQActivity::kClassId, g_nullOriginId));
  ASSERT_NE(activity, nullptr);
  SetOrFree(*activity, 147, TextValue("Pack order"));
  auto* store =
      static_cast<ZQDataStore*>(CreateZQObject(zq, ZQDataStore::kClassId, g_nullOriginId));
  ASSERT_NE(store, nullptr);
  SetOrFree(*store, 147, TextValue("Archive"));
  auto* arrow = static_cast<ZQArrow*>(CreateZQObject(zq, ZQArrow::kClassId, g_nullOriginId));
  SetOrFree(*arrow, 147, TextValue("Packed order"));
  auto* association = CreateZQObject(arrow, ZQAssociation::kClassId, g_nullOriginId);
  ASSERT_NE(association, nullptr);
  ZQBase* entity = nullptr;
  for (ZQBase* child : zq->GetChildArray())
    if (child->GetObjectType() == ZQTevroEntity::kClassId) entity = child;
  ASSERT_NE(entity, nullptr);
  SetOrFree(*association, 861, RefValue(entity));
  auto* crud = CreateZQObject(association, ZQCRUD::kClassId, g_nullOriginId);
  ASSERT_NE(crud, nullptr);
  SetOrFree(*crud, 788, RefValue(activity));
  VARIANT id;
  VariantInit(&id);
  ASSERT_TRUE(activity->GetZQID(id));
  VariantClear(&id);
  ASSERT_NE(activity->GetOriginId(), nullptr);
  const PtUCObjectId activityId = *activity->GetOriginId();
  zq = CommitZQModel(zq);
  tree = zq;
  auto* again = zq->GetObjectFromOriginID(activityId);
  ASSERT_NE(again, nullptr);
  const int act = again->GetKey();
  ASSERT_GE(act, 0);
  EXPECT_STREQ(m->acts[act].name, "Pack order");
  bool found = false;
  for (int k = 0; k < m->crudslots; ++k)
    if (m->cruds[k].icom >= 0 && m->cruds[k].act == act) found = true;
  EXPECT_TRUE(found);
}

TEST(ZQCommitRepairs, BoxesOrderedLeftToRightEqualCentresKept) {
  sDab boxes[4] = {};
  const int lefts[4] = {300, 100, 103, 20};
  for (int i = 0; i < 4; ++i) {
    boxes[i].inuse = i != 3 ? 1 : 0;
    boxes[i].boxnum = i + 1;
    boxes[i].rect[0] = lefts[i];
    boxes[i].rect[2] = lefts[i] + 50;
  }
  // Centres (l + r + 5) / 2: 327, 127, 130 (in use); the free record last.
  boxes[2].rect[2] = 147;  // centre (103 + 147 + 5) / 2 = 127, equal to box 2's
  sPage page{};
  page.dabs = boxes;
  page.dabslots = 4;
  page.ndabs = 4;
  _sCww ww{};
  ww.page = &page;
  ww.dgrid = -1;
  EXPECT_TRUE(ZQSortBoxesLeftToRight(&ww));
  EXPECT_EQ(boxes[0].boxnum, 2);
  EXPECT_EQ(boxes[1].boxnum, 3);
  EXPECT_EQ(boxes[2].boxnum, 1);
  EXPECT_EQ(boxes[3].inuse, 0);
  EXPECT_FALSE(ZQSortBoxesLeftToRight(&ww));
}

TEST(ZQCommitRepairs, DuplicateUsageRecordsBecomeOneWithTheUnionOfBits) {
  sIrun iruns[4] = {{1, 2, 3, 0x1, 0}, {1, 2, 3, 0x4, 0}, {1, 2, 4, 0x2, 0}, {1, 2, 3, 0x8, 1}};
  PtUCObjectId* ids[4] = {nullptr, new PtUCObjectId(ZQNewGuidId()), nullptr, nullptr};
  const PtUCObjectId moved = *ids[1];
  sModel m{};
  m.iruns = iruns;
  m.irunslots = 4;
  m.nirun = 4;
  m.irun_ids = ids;
  ZQMergeDuplicateIrun(&m);
  EXPECT_EQ(iruns[0].cflags, 0x5);
  EXPECT_EQ(iruns[1].icom, -1);
  EXPECT_EQ(iruns[2].icom, 1);
  EXPECT_EQ(iruns[3].icom, 1);  // another arrow type
  EXPECT_EQ(m.nirun, 3);
  ASSERT_NE(ids[0], nullptr);
  EXPECT_EQ(*ids[0], moved);
  EXPECT_EQ(ids[1], nullptr);
  delete ids[0];
}

TEST_F(ZQWholeTreeTest, CreateObjectChecksClassAndParent) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ZQModel* zq = Generate(m);
  EXPECT_EQ(CreateZQObject(zq, ZQClassIdOfNumber(1016), g_nullOriginId), nullptr);
  EXPECT_EQ(CreateZQObject(zq, ZQClassIdOfNumber(1017), g_nullOriginId), nullptr);
  ZQBase* chart = CreateZQObject(zq, ZQNodeTree::kClassId, g_nullOriginId);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(CreateZQObject(chart, ZQTextBlock::kClassId, g_nullOriginId), nullptr);
  EXPECT_EQ(CreateZQObject(zq, ZQBox::kClassId, g_nullOriginId), nullptr);  // a box needs a diagram
  ZQBase* diagram = zq->GetIndexTable(kZQDiagrams)[0];
  ASSERT_NE(diagram, nullptr);
  ZQBase* note = CreateZQObject(diagram, ZQTextBlock::kClassId, g_nullOriginId);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->IsDirty());
  EXPECT_LT(note->GetKey(), 0);
  // The null identifier gives a fresh one; another is copied.
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(note->GetZQID(v));
  VariantClear(&v);
  ASSERT_NE(note->GetOriginId(), nullptr);
  EXPECT_FALSE(*note->GetOriginId() == g_nullOriginId);
  const PtUCObjectId given = ZQNewGuidId();
  ZQBase* copy = CreateZQObject(zq, ZQActivity::kClassId, given);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetOriginId(), &given);
  EXPECT_EQ(*copy->GetOriginId(), given);
  ZQBase* bare = CreateZQObject(nullptr, ZQModel::kClassId, g_nullOriginId);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(static_cast<ZQModel*>(bare)->GetXVModel(), nullptr);
  delete bare;
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(ZQWholeTreeTest, EmptyValueListAndContinuingLabels) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // A list definition whose list holds no values.
  int list = -1;
  for (int i = 0; i < m->udfslots && list < 0; ++i)
    if (m->udfs[i].type >= 8 && m->udfs[i].list) list = i;
  ASSERT_GE(list, 0);
  const int values = m->udfs[list].list->n;
  m->udfs[list].list->n = 0;
  // A label that continues another, made before it in the table order of
  // the links: one of the leading label's links moves to it.
  sDiagr* diagram = nullptr;
  int lead = -1, moved = -1;
  for (int d = 0; d < m->dgrslots && moved < 0; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || m->dgrs[d].kind == kDiagNodeTree || !p) continue;
    for (int k = 0; k < p->linkslots && moved < 0; ++k)
      if (p->links[k].inuse && p->links[k].net >= 0 &&
          p->nets[p->links[k].net].pnet == p->links[k].net) {
        diagram = &m->dgrs[d];
        lead = p->links[k].net;
        moved = k;
      }
  }
  ASSERT_GE(moved, 0);
  const int continuing = new_net(diagram);
  ASSERT_GE(continuing, 0);
  sPage* p = diagram->page;
  p->nets[continuing].pnet = lead;
  p->links[moved].net = continuing;

  ZQModel* zq = Generate(m);
  auto* definition = dynamic_cast<ZQChildren*>(
      zq->GetIndexTable(kZQUdpDefinitions)[static_cast<std::size_t>(list)]);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->GetChildCount(), 0);
  auto* d = static_cast<ZQDiagram*>(
      zq->GetIndexTable(kZQDiagrams)[static_cast<std::size_t>(diagram - m->dgrs)]);
  ASSERT_NE(d, nullptr);
  std::vector<ZQBase*> labels;
  for (ZQBase* c : d->GetChildArray())
    if (c->GetObjectType() == ZQArrowLabel::kClassId) labels.push_back(c);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back()->GetKey(), continuing)
      << "continuing labels come after every leading one";
  auto* own = static_cast<ZQArrowLabel*>(labels.back());
  ASSERT_EQ(own->GetChildCount(), 1);
  EXPECT_EQ(own->GetChildArray()[0]->GetKey(), moved);
  m->udfs[list].list->n = values;
}

// Every link in use comes with a label of its net: a net left marked free
// under a drawn link, and a net whose parent net is free, are labels as the
// load's repair counts them, each with its link.
TEST_F(ZQWholeTreeTest, EveryDrawnLinkHasItsLabelWhateverItsNetsMarks) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  sDiagr* diagram = nullptr;
  std::vector<int> links;  // two links of leading nets of one page
  for (int d = 0; d < m->dgrslots && !diagram; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || m->dgrs[d].kind == kDiagNodeTree || !p) continue;
    links.clear();
    for (int k = 0; k < p->linkslots; ++k)
      if (p->links[k].inuse && p->links[k].net >= 0 &&
          p->nets[p->links[k].net].pnet == p->links[k].net)
        links.push_back(k);
    if (links.size() >= 2) diagram = &m->dgrs[d];
  }
  ASSERT_NE(diagram, nullptr);
  sPage* p = diagram->page;
  const int orphan = new_net(diagram);
  ASSERT_GE(orphan, 0);
  const int spare = new_net(diagram);
  ASSERT_GE(spare, 0);
  p = diagram->page;
  p->nets[spare].inuse = 0;
  const int freed = p->links[links[0]].net;
  p->nets[freed].inuse = 0;      // the net under a drawn link marked free
  p->nets[orphan].pnet = spare;  // its parent net is free and has no link
  p->links[links[1]].net = orphan;

  ZQModel* zq = Generate(m);
  auto* d = static_cast<ZQDiagram*>(
      zq->GetIndexTable(kZQDiagrams)[static_cast<std::size_t>(diagram - m->dgrs)]);
  ASSERT_NE(d, nullptr);
  std::map<LONG, std::vector<LONG>> labels;  // net -> its links
  for (ZQBase* c : d->GetChildArray())
    if (c->GetObjectType() == ZQArrowLabel::kClassId)
      for (ZQBase* s : static_cast<ZQArrowLabel*>(c)->GetChildArray())
        labels[c->GetKey()].push_back(s->GetKey());
  EXPECT_EQ(labels[freed], std::vector<LONG>{links[0]});
  EXPECT_EQ(labels[orphan], std::vector<LONG>{links[1]});
  EXPECT_EQ(labels.count(spare), 0u) << "a free net without links is no label";
  EXPECT_NE(p->nets[freed].inuse, 0) << "marked in use again, as a load repairs it";
  EXPECT_EQ(p->nets[spare].inuse, 0);
  std::size_t drawn = 0, labelled = 0;
  for (int k = 0; k < p->linkslots; ++k) drawn += p->links[k].inuse != 0;
  for (const auto& [net, own] : labels) labelled += own.size();
  EXPECT_EQ(labelled, drawn) << "every link in use, once";
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(ZQWholeTreeTest, CommitOrdersBoxesMadeRightToLeft) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // Mirror every page's boxes: the leftmost record is now the rightmost box.
  std::map<int, std::map<int, int>> leftOf;  // page -> activity -> left
  std::map<int, std::vector<int>> others;    // page -> the records after the activity boxes
  for (int d = 0; d < m->dgrslots; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || m->dgrs[d].kind == kDiagNodeTree || !p || p->ndabs < 2)
      continue;
    for (int b = 0; b < p->dabslots; ++b) {
      sDab& box = p->dabs[b];
      if (!box.inuse) continue;
      const int width = box.rect[2] - box.rect[0];
      box.rect[0] = p->skwdt - box.rect[2];
      box.rect[2] = box.rect[0] + width;
      leftOf[d][box.actid] = box.rect[0];
      if (b >= p->ndabs) others[d].push_back(box.actid);
    }
  }
  ASSERT_FALSE(leftOf.empty());
  // The sample's data stores, externals, referents and junctions stand on
  // these pages, now left of some activity boxes.
  ASSERT_FALSE(others.empty());
  ZQModel* zq = Generate(m);
  tree = nullptr;
  // The repairs run with a commit that writes something.
  zq->SetDirty();
  tree = CommitZQModel(zq);
  for (const auto& [d, lefts] : leftOf) {
    sPage* p = m->dgrs[d].page;
    int last = -1;
    std::vector<int> after;
    for (int b = 0; b < p->dabslots; ++b) {
      const sDab& box = p->dabs[b];
      if (!box.inuse) continue;
      EXPECT_EQ(lefts.at(box.actid), box.rect[0]) << "a box moved without its activity";
      if (b >= p->ndabs) {
        after.push_back(box.actid);
        continue;
      }
      // The activity boxes are ordered; nothing else stands among them.
      EXPECT_EQ(m->acts[box.actid].kind, 0) << "page " << d << " box " << b;
      const int centre = (box.rect[0] + box.rect[2] + 5) / 2;
      EXPECT_GE(centre, last) << "page " << d;
      last = centre;
    }
    // The other boxes keep their places after them.
    EXPECT_EQ(after, others[d]) << "page " << d;
  }
  // The new tree's boxes read their records.
  for (ZQBase* c : tree->GetChildArray())
    if (auto* d = dynamic_cast<ZQDiagram*>(c))
      for (std::size_t b = 0; b < d->GetBoxTable().size(); ++b)
        if (d->GetBoxTable()[b]) {
          EXPECT_EQ(d->GetBoxTable()[b]->GetKey(), static_cast<LONG>(b));
        }
}

}  // namespace
}  // namespace pm::test
