// Reused records: instances never include the record itself, a record used
// by a box and an instance counts twice while the page's leading activity
// boxes do not count, a move leaves the source typed and empty, repointing
// reaches every box, and a rebind deletes the old record only when it is
// unnamed and unused.
#include "modelstudio/dictionaries/core/reused_records.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "procdata/core/globals.h"

namespace {

using ReusedRecordsTest = pm::test::DictionariesTest;

// Record kind 4 (own name), box type 4 (data store).
constexpr BYTE kStore = 4;
// Rec takes the box type before the record kind. A named data store has 4 for both.
constexpr BYTE kNamed = 4;

TEST_F(ReusedRecordsTest, FirstInstanceIsNeverTheRecordItself) {
  sModel* m = NewModel();
  const int master = Rec(m, "Orders", kStore, kNamed);
  // orig normally points from an instance to its master. Here has_instances counts the record
  // itself and returns 1, while find_first_instance skips it and returns -1.
  m->acts[master].orig = master;  // even a record naming itself
  EXPECT_EQ(find_first_instance(m, master), -1);
  EXPECT_EQ(has_instances(m, master), 1) << "has_instances counts any record";
  // Refers to the master through orig, but with box type 1 and kind 0. That the reference alone is
  // not enough is the point.
  const int plain = Rec(m, "Plain", 1, 0, master);
  EXPECT_EQ(find_first_instance(m, master), -1) << "a plain activity is no instance";
  const int inst = Rec(m, nullptr, kStore, kNamed, master);
  EXPECT_EQ(find_first_instance(m, master), inst);
  EXPECT_NE(plain, inst);
}

TEST_F(ReusedRecordsTest, UsedTwiceCountsDataBoxesInstancesAndReferencesButNotActivityBoxes) {
  struct Case {
    const char* what;
    int dataBoxes;
    int activityBoxes;
    bool instance;
    int links;
    int expected;
  };
  // The answer is 1 once data boxes, instances and references add up to two. One data box with two
  // activity boxes still counts as one, so it gives 0.
  const Case cases[] = {
      {"one data box", 1, 0, false, 0, 0},
      {"two data boxes", 2, 0, false, 0, 1},
      {"a box and an instance", 1, 0, true, 0, 1},
      {"leading activity boxes do not count", 1, 2, false, 0, 0},
      {"a box and a reference", 1, 0, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A model for each case, so uses from an earlier case do not add to the count.
    sModel* m = NewModel();
    const int top = TopActivity(m);
    const int d = NewDiagram(m, top, 0);
    const int store = Rec(m, "Orders", kStore, kNamed);
    // Activity boxes go in before the data boxes, so that they lead the page.
    for (int i = 0; i < c.activityBoxes; ++i) Box(m, d, store, true);
    for (int i = 0; i < c.dataBoxes; ++i) Box(m, d, store, false);
    if (c.instance) Rec(m, nullptr, kStore, kNamed, store);
    // Kind 2 is an external reference, which counts as a use of the record.
    for (int i = 0; i < c.links; ++i) Link(m, d, store, 2);
    EXPECT_EQ(actrec_used_twice(m, store), c.expected);
  }
}

TEST_F(ReusedRecordsTest, MoveLeavesTheSourceLiveTypedAndEmpty) {
  sModel* m = NewModel();
  // The two records differ in name, kind and box type, so each moved value can be told from what
  // the target held before.
  const int from = Rec(m, "Orders", kStore, kNamed);
  const int to = Rec(m, "Old", 1, 0);
  sActiv& s = m->acts[from];
  s.defn = pm::procdata::DupText("All orders");
  s.xref = 12;
  s.num = 3;
  s.clr[1] = 7;
  m->act_ids[from] = new PtUCObjectId(nullptr, 99);
  // Taken before the move, to compare addresses afterwards.
  char* defn = s.defn;
  move_actrec(m, from, to);
  const sActiv& t = m->acts[to];
  EXPECT_STREQ(t.name, "Orders");
  EXPECT_EQ(t.defn, defn) << "the texts change hands, not copies";
  EXPECT_EQ(t.kind, kNamed);
  EXPECT_EQ(t.boxtype, kStore);
  EXPECT_EQ(t.num, 3);
  EXPECT_EQ(t.clr[1], 7);
  ASSERT_NE(m->act_ids[to], nullptr);
  EXPECT_EQ(m->act_ids[to]->GetNumber(), 99u);
  const sActiv& src = m->acts[from];
  // The source slot is emptied but not released, so its index stays valid for whatever still
  // refers to it. xref stays with it as well, while orig and num fall back to -1.
  EXPECT_NE(src.inuse, 0);
  EXPECT_EQ(src.kind, kNamed);
  EXPECT_EQ(src.boxtype, kStore);
  EXPECT_EQ(src.xref, 12);
  EXPECT_EQ(src.orig, -1);
  EXPECT_EQ(src.num, -1);
  // The identity object moved with the record; a pointer left here would give it two owners.
  EXPECT_EQ(m->act_ids[from], nullptr);
  // Empty although in use: the type alone does not count as content.
  EXPECT_EQ(actrec_is_empty(m, from), 1);
  EXPECT_EQ(actrec_is_empty(m, to), 0);
}

TEST_F(ReusedRecordsTest, RepointReachesEveryBoxAndExternalReferenceButNotNodeTrees) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d = NewDiagram(m, top, 0);
  const int tree = NewDiagram(m, top, 0);
  const int oldId = Rec(m, "Old", kStore, kNamed);
  // Starts as an instance of the old record. When it takes over it must become a master with orig
  // -1, or repointing would make it refer to itself.
  const int newId = Rec(m, "New", kStore, kNamed, oldId);
  const int inst = Rec(m, nullptr, kStore, kNamed, oldId);
  const int lead = Box(m, d, oldId, true);
  const int data = Box(m, d, oldId, false);
  const int ref = Link(m, d, oldId, 2);
  // Same target as the link above but kind 1, an off-page reference, and that one must keep its
  // labref.
  const int offpage = Link(m, d, oldId, 1);
  // The box is added while the page is still a decomposition; the kind changes to node tree just
  // for the call.
  const int treeBox = Box(m, tree, oldId, false);
  m->dgrs[tree].kind = kDiagNodeTree;
  repoint_actrec_refs(m, oldId, newId);
  m->dgrs[tree].kind = kDiagDecomposition;  // freed as the page it was made
  EXPECT_EQ(m->acts[newId].orig, -1);
  EXPECT_EQ(m->acts[inst].orig, newId);
  const sPage* p = m->dgrs[d].page;
  EXPECT_EQ(p->dabs[lead].actid, newId);
  EXPECT_EQ(p->dabs[data].actid, newId);
  EXPECT_EQ(p->links[ref].labref, newId);
  EXPECT_EQ(p->links[offpage].labref, oldId);
  EXPECT_EQ(m->dgrs[tree].page->dabs[treeBox].actid, oldId);
}

TEST_F(ReusedRecordsTest, RebindWithoutKeepDeletesTheOldRecordOnlyWhenUnnamedAndUnused) {
  struct Case {
    const char* what;
    const char* oldName;
    bool otherBox;
    bool deleted;
  };
  // Each of the last two rows changes one condition of the first, a name or a second box, and
  // either is enough to keep the old record.
  const Case cases[] = {{"unnamed, unused", nullptr, false, true},
                        {"named", "Orders", false, false},
                        {"unnamed, shown elsewhere", nullptr, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sModel* m = NewModel();
    const int top = TopActivity(m);
    const int d = NewDiagram(m, top, 0);
    const int oldId = Rec(m, c.oldName, kStore, kNamed);
    const int newId = Rec(m, "Stock", kStore, kNamed);
    const int box = Box(m, d, oldId, false);
    // The other box stands on diagram 0, so the search for uses has to go beyond the current
    // diagram.
    if (c.otherBox) Box(m, 0, oldId, false);
    MakeCurrent(m, d);
    // rebind_box_activ is given no box: it works on the current diagram and the box in g_editidx,
    // so both have to be set first.
    g_editidx = box;
    rebind_box_activ(oldId, newId, FALSE);
    EXPECT_EQ(m->dgrs[d].page->dabs[box].actid, newId);
    // inuse of 0 is how a deleted record shows.
    EXPECT_EQ(m->acts[oldId].inuse == 0, c.deleted);
  }
}

TEST_F(ReusedRecordsTest, IdentityArraysAreDeepCopiedAndReleased) {
  PtUCObjectId a(nullptr, 1);
  // The same object stands in two places with a gap between. Each copy has to be an object of its
  // own, or releasing the copied array would delete one twice; the null has to stay null.
  PtUCObjectId* from[3] = {&a, nullptr, &a};
  PtUCObjectId* to[3] = {};
  copy_ident_array(to, from, 3);
  ASSERT_NE(to[0], nullptr);
  EXPECT_NE(to[0], &a);
  EXPECT_EQ(to[1], nullptr);
  EXPECT_EQ(to[2]->GetNumber(), 1u);
  // Run on the copies only, since the source array points to an object on the stack.
  free_ident_array(to, 3);
  EXPECT_EQ(to[0], nullptr);
  EXPECT_EQ(to[2], nullptr);
}

}  // namespace
