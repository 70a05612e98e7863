// The merge's copy of transferred diagrams into the target model, the copy
// of a page inside its model and the cleared merge marks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "merge_fixture.h"
#include "modelstudio/modelfiles/core/diagram_copy.h"

namespace pm::test {
namespace {

using pm::modelfiles::clear_merge_marks;
using pm::modelfiles::copy_diagram_page;

// Each test builds a source model with a cut page, or a single model for copies inside it, and
// checks both the copy and what must stay untouched.
class DiagramCopyTest : public MergeFixture {
 protected:
  // The source: a context box "Top" with a cut IDEF3 decomposition.
  struct Source {
    // top is the activity of the context box and the one handed to the merge; cut is the index of
    // the cut diagram below it.
    sModel* model;
    int top, cut;
  };
  Source CutIdef3(const char* name) {
    Source s{Model(name), -1, -1};
    const int context = get_context_dgrid(s.model);
    s.top = s.model->dgrs[context].actid;
    Box(s.model->dgrs[context].page, s.top);
    s.cut = Page(s.model, kMethIdef3, s.top, context, -5);
    return s;
  }
  // Box numbers of every IDEF3 box of the model, by activity name.
  static std::multimap<int, std::string> Numbers(const sModel* m) {
    // A multimap keeps two boxes with the same number as two entries; a plain map would hide the
    // very duplicate the test looks for.
    std::multimap<int, std::string> out;
    for (int d = 0; d < m->dgrslots; ++d) {
      const sDiagr& dg = m->dgrs[d];
      // Boxes of all IDEF3 pages are gathered together, since their numbers must be unique across
      // the model and not just on one page.
      if (!DiagSlotInUse(dg) || dg.meth != kMethIdef3 || !dg.page) continue;
      for (int b = 0; b < dg.page->dabslots; ++b)
        if (dg.page->dabs[b].inuse)
          out.emplace(dg.page->dabs[b].boxnum, m->acts[dg.page->dabs[b].actid].name);
    }
    return out;
  }
};

// The target uses 1 and 2, the pasted page 1, 2 and 3. Pack can keep 3, but Cut and Drill collide
// and need new numbers. The target's next number is also 3, so taking it unchecked would clash
// with Pack; hence both must end above 3.
TEST_F(DiagramCopyTest, PastedIdef3BoxesTakeFreeNumbersAndNoTwoShareOne) {
  sModel* t = Model("Target");
  const int tc = get_context_dgrid(t);
  const int tTop = t->dgrs[tc].actid;
  const int host = Page(t, kMethIdef3, tTop, tc, kDiagDecomposition);
  Box(t->dgrs[host].page, Act(t, "Weld"), 1);
  Box(t->dgrs[host].page, Act(t, "Paint"), 2);
  t->nextuow = 3;
  Source s = CutIdef3("Source");
  sPage* p = s.model->dgrs[s.cut].page;
  // Numbers 1 and 2 are the target's; 3 is on the pasted page itself.
  const int cut = Box(p, Act(s.model, "Cut"), 1, -1);
  Box(p, Act(s.model, "Drill"), 2, -1);
  Box(p, Act(s.model, "Pack"), 3, -1);
  const int note = new_txt(&s.model->dgrs[s.cut]);
  // This text holds a code in place of a string of its own, so the copy must carry the value over
  // as it is.
  p->notes[note].text = kNoteViewpoint;
  const long copy = MergeSubModel(t, s.model, s.top);
  ASSERT_GE(copy, 0);
  const sDiagr& c = t->dgrs[copy];
  EXPECT_EQ(c.parent, -1) << "the parent context diagram did not move";
  EXPECT_EQ(c.kind, -5);
  ASSERT_NE(c.page, p);
  std::set<int> seen;
  for (const auto& [number, name] : Numbers(t)) {
    SCOPED_TRACE(name + " " + std::to_string(number));
    EXPECT_TRUE(seen.insert(number).second) << "two boxes share a number";
  }
  for (int b = 0; b < c.page->dabslots; ++b) {
    const sDab& box = c.page->dabs[b];
    if (!box.inuse) continue;
    ASSERT_GE(box.actid, 0);
    const std::string name = t->acts[box.actid].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(box.bmp, 0) << "a box without bitmap gets 0";
    if (name == "Pack") {
      EXPECT_EQ(box.boxnum, 3);
    }
    if (name != "Pack") {
      EXPECT_GT(box.boxnum, 3);
    }
  }
  EXPECT_EQ(c.page->notes[note].text, kNoteViewpoint) << "the code stays a code";
  // Renumbering must happen in the copied boxes; a page sharing its box table with the source
  // would change this number too.
  EXPECT_EQ(p->dabs[cut].boxnum, 1) << "the source keeps its numbers";
  Restore(t);
  Restore(s.model);
}

TEST_F(DiagramCopyTest, AFullDiagramTableGrowsByFourAndWorkspacesFollowIt) {
  sModel* t = Model("Target");
  const int tc = get_context_dgrid(t);
  while (t->ndgrs < t->dgrslots) Page(t, kMethIdef0, t->dgrs[tc].actid, tc, kDiagDecomposition);
  const int slots = t->dgrslots;
  // An open workspace keeps its own pointer to the diagram table. Growing the table can move it,
  // and the pointer would then refer to the old memory.
  _sCww* ww = t->dgrs[tc].ww;  // the context window's workspace
  ASSERT_NE(ww, nullptr);
  ASSERT_EQ(ww->dgrs, t->dgrs);
  Source s = CutIdef3("Source");
  Box(s.model->dgrs[s.cut].page, Act(s.model, "Cut"), 1);
  const long copy = MergeSubModel(t, s.model, s.top);
  ASSERT_GE(copy, 0);
  // The loop above filled every slot, so one more diagram forces the table to grow.
  EXPECT_EQ(t->dgrslots, slots + 4);
  EXPECT_EQ(ww->dgrs, t->dgrs) << "the open window works on the grown table";
  ASSERT_NE(t->dgrs[copy].ww, nullptr);
  EXPECT_EQ(t->dgrs[copy].ww->dgrid, copy);
  EXPECT_EQ(t->dgrs[copy].ww->model, t);
  EXPECT_EQ(t->dgrs[copy].ww->dgrs, t->dgrs);
  Restore(t);
  Restore(s.model);
}

// The chart and its box array are separate allocations hanging from the page. Copying just the
// pointers would let an edit of the paste reach the source.
TEST_F(DiagramCopyTest, AChartChangedAfterItsPasteLeavesTheSourceChartAsItWas) {
  sModel* t = Model("Target");
  Source s{Model("Source"), -1, -1};
  const int context = get_context_dgrid(s.model);
  s.top = s.model->dgrs[context].actid;
  s.cut = Page(s.model, kMethOrgChart, s.top, context, -5);
  sPage* p = s.model->dgrs[s.cut].page;
  p->ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
  p->ntree->boxes = static_cast<sNbox*>(farzcalloc(2, sizeof(sNbox)));
  p->ntree->boxslots = p->ntree->nboxes = 2;
  p->ntree->boxes[1].rect[2] = 40;
  p->ntree->boxes[1].qnid = NewId(9);
  const long copy = MergeSubModel(t, s.model, s.top);
  ASSERT_GE(copy, 0);
  sNtree* chart = t->dgrs[copy].page->ntree;
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart, p->ntree);
  // Writing 99 into the copy and still reading 40 in the source shows that the box arrays are
  // separate, not merely the chart records.
  chart->boxes[1].rect[2] = 99;
  EXPECT_EQ(p->ntree->boxes[1].rect[2], 40);
  ASSERT_NE(chart->boxes[1].qnid, nullptr);
  // The ids are deleted chart by chart below, so a shared one would be deleted twice.
  EXPECT_NE(chart->boxes[1].qnid, p->ntree->boxes[1].qnid) << "the copy owns its id";
  for (sNtree** tree : {&t->dgrs[copy].page->ntree, &p->ntree}) {
    for (int b = 0; b < (*tree)->boxslots; ++b) delete (*tree)->boxes[b].qnid;
    farzfree((*tree)->boxes);
    *tree = static_cast<sNtree*>(farzfree(*tree));
  }
  Restore(t);
  Restore(s.model);
}

// On this page a lane's icom holds a role id, while an ordinary net's icom holds an arrow index.
// The lane deliberately gets the index of Stray, so reading it as an arrow would bring Stray into
// the target.
TEST_F(DiagramCopyTest, RoleLanesFollowTheRoleMapAndRolelessLanesLoseTheirReference) {
  sModel* t = Model("Target");
  Source s{Model("Source"), -1, -1};
  const int context = get_context_dgrid(s.model);
  s.top = s.model->dgrs[context].actid;
  s.cut = Page(s.model, kMethSwimLane, s.top, context, -5);
  sDiagr& dg = s.model->dgrs[s.cut];
  dg.page->lanes_by_udf = 2;
  dg.page->lane_udf = -1;
  const int arrow = Arrow(s.model, "Order");
  const int stray = Arrow(s.model, "Stray");  // no net draws it
  const int lane = new_net(&dg);
  dg.page->nets[lane].labflags |= kNetLabelSwimLane;
  dg.page->nets[lane].icom = stray;  // a role id, not an arrow
  const int net = new_net(&dg);
  dg.page->nets[net].icom = arrow;
  const long copy = MergeSubModel(t, s.model, s.top);
  ASSERT_GE(copy, 0);
  const sPage* c = t->dgrs[copy].page;
  EXPECT_EQ(c->nets[lane].icom, -1);
  // Asserted before use, because the next line takes it as an index into the arrow table.
  ASSERT_GE(c->nets[net].icom, 0);
  EXPECT_STREQ(t->icoms[c->nets[net].icom].name, "Order");
  for (int i = 0; i < t->icomslots; ++i)
    if (t->icoms[i].inuse && t->icoms[i].name) {
      EXPECT_STRNE(t->icoms[i].name, "Stray") << "a lane's role was carried as an arrow";
    }
  Restore(t);
  Restore(s.model);
}

// The first page has scenario 1, so the first copy gets 2 and the next copy, though made from the
// same page, gets 3. Page and box ids stay empty in the copy because ids must be unique within the
// model.
TEST_F(DiagramCopyTest, AnIdef3CopyTakesTheFirstFreeScenarioAndNoIds) {
  sModel* m = Model("Orders");
  const int context = get_context_dgrid(m);
  const int top = m->dgrs[context].actid;
  Box(m->dgrs[context].page, top);
  const int first = Page(m, kMethIdef3, top, context, kDiagDecomposition);
  m->dgrs[first].page->seq = 1;
  m->dgrs[first].page->qnid = NewId(3);
  const int box = Box(m->dgrs[first].page, Act(m, "Cut"), 1);
  m->dgrs[first].page->dabs[box].qnid = NewId(4);
  const int copy = copy_diagram_page(m, first, "Second way");
  ASSERT_GE(copy, 0);
  // A reference into the diagram table, which another copy may move; the test does not use it
  // after making the third page.
  const sDiagr& c = m->dgrs[copy];
  EXPECT_EQ(c.page->seq, 2);
  EXPECT_STREQ(c.title, "Second way");
  EXPECT_NE(c.sub, 0) << "the copy is an FEO diagram";
  EXPECT_EQ(c.page->qnid, nullptr);
  EXPECT_EQ(c.page->dabs[box].qnid, nullptr);
  EXPECT_NE(c.page->dabs, m->dgrs[first].page->dabs);
  ExpectUniqueIds(m);
  const int third = copy_diagram_page(m, first, "Third way");
  ASSERT_GE(third, 0);
  EXPECT_EQ(m->dgrs[third].page->seq, 3);
}

// The master flag goes in both rounds. The marks on the association, the crud row and the arrow go
// too, unless the model is itself a sub model, which still needs them when it is merged back.
TEST_F(DiagramCopyTest, ClearingMergeMarksKeepsThemOnASubModel) {
  for (const bool sub : {false, true}) {
    SCOPED_TRACE(sub ? "sub model" : "master");
    sModel* m = Model("Orders");
    m->mflags |= kModelMergeMaster | (sub ? kModelMergeSub : 0);
    const int arrow = Arrow(m, "Order");
    m->icoms[arrow].inuse |= 0x20;
    const int e = Entity(m, "Customer");
    const int row = add_arrow_assoc(m, 0, arrow, e, -1, nullptr, 0x01, 1, 0);
    const int crud = add_crud(m, 0, arrow, 'I', e, 1, nullptr, 1);
    clear_merge_marks(m);
    EXPECT_EQ(m->mflags & kModelMergeMaster, 0u);
    // Each comparison reads as "the mark is still set exactly when this is the sub model".
    EXPECT_EQ((m->assocs[row].aflags & 0x02) != 0, sub);
    EXPECT_EQ((m->cruds[crud].arrtype & 0x80) != 0, sub);
    EXPECT_EQ((m->icoms[arrow].inuse & 0x20) != 0, sub);
  }
}

}  // namespace
}  // namespace pm::test
