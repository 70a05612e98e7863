/*
 * Tests the name index over a model's activities, from the binary search it rests on to the
 * cursors, usage flags and hierarchy lists built on top. A test fills the fixture's model m with
 * Act, Box and Decompose, then constructs a CsActivIndex from it and compares ids with the slots
 * that Act returned. Ids and positions are different numbers: an id is the activity's slot, a
 * position its place in name order, and FindID answers the first while setting the second.
 * Activities made after the index must be handed to AddIdx.
 */
#include "procdata/core/activity_index.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "procdata/tests/hierarchy_fixture.h"

namespace pm::test {
namespace {

// The key comes first and the element second. The result is built from two comparisons instead of
// k - e, as a subtraction can overflow for ints far apart.
int CompareInts(const void* key, const void* element) {
  const int k = *static_cast<const int*>(key);
  const int e = *static_cast<const int*>(element);
  return k < e ? -1 : (k > e ? 1 : 0);
}

// Every key, present or absent, in sorted arrays of 0 to 9 distinct even
// numbers: a hit answers the element, a miss the lower-bound position.
TEST(BinsertlocTest, HitsAndInsertionPositionsMatchALowerBound) {
  for (int n = 0; n <= 9; ++n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(2 * i);
    // With n = 3 the values are 0, 2, 4 and the keys run from -1 to 6, so that the keys fall
    // before the first element, on each element, in each gap and past the end. With n = 0 the keys
    // -1 and 0 search an empty array.
    for (int key = -1; key <= 2 * n; ++key) {
      SCOPED_TRACE(testing::Message() << "n " << n << " key " << key);
      // -5 can't be a right answer, as expected lies between 0 and n, so a search that leaves pos
      // unset fails here.
      LONG pos = -5;
      void* hit = binsertloc(&key, values.data(), values.size(), sizeof(int), &CompareInts, &pos);
      // For n = 3 and key 3 this points at the 4, so the position is 2 and the hit must be null.
      // For key 4 the position is 2 as well, but the hit is the element itself.
      const auto lower = std::lower_bound(values.begin(), values.end(), key);
      const LONG expected = static_cast<LONG>(lower - values.begin());
      EXPECT_EQ(pos, expected);
      if (lower != values.end() && *lower == key)
        EXPECT_EQ(hit, &values[expected]);
      else
        EXPECT_EQ(hit, nullptr);
    }
  }
}

// Adds readers of the index that turn its order and its cursors into vectors, so that a test can
// compare a whole walk at once.
class ActivityIndexTest : public HierarchyTest {
 protected:
  // Goes by position and takes the sort name, which a nameless activity has too, unlike its stored
  // name.
  static std::vector<std::string> Names(CsActivIndex& index) {
    std::vector<std::string> out;
    for (LONG p = 0; p < index.GetCount(); ++p)
      out.push_back(index.SortName(index.GetIdFromLoc(p)));
    return out;
  }
  // Compares neighbours with the comparison that ignores case and blanks. Equal neighbours pass,
  // since two activities may share a name, such as "delta" and "Delta".
  static bool Sorted(CsActivIndex& index) {
    const std::vector<std::string> names = Names(index);
    for (std::size_t i = 1; i < names.size(); ++i)
      if (skipwhitecmpi(names[i - 1].c_str(), names[i].c_str()) > 0) return false;
    return true;
  }
  // Takes the first and next methods as member pointers, so that one loop serves the different
  // walks. It ends at the first -1, so a walk that failed to give one would hang the test.
  template <typename First, typename Next>
  static std::vector<LONG> WalkOf(CsActivIndex& index, First first, Next next) {
    std::vector<LONG> out;
    for (LONG id = (index.*first)(); id != -1; id = (index.*next)()) out.push_back(id);
    return out;
  }
};

TEST_F(ActivityIndexTest, NamesAlikeButForCaseAndBlanksAreToldApartByBoxType) {
  // Filler names move the two look-alikes around, so the binary search meets
  // either one of them first.
  for (int fillers = 0; fillers < 8; ++fillers) {
    SCOPED_TRACE(fillers);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The loop above has emptied the model list, so m must get a new model before Act uses it
    // again.
    m = NewModel();
    // "Alpha" sorts before the look-alikes and "Zeta" after them. Three fillers, for example, put
    // two names before and one after.
    for (int f = 0; f < fillers; ++f)
      Act(((f % 2 ? "Zeta " : "Alpha ") + std::to_string(f)).c_str());
    // The two names are equal once case and blanks are ignored, so box type 4 against 1 is all
    // that tells them apart.
    const int store = Act("order  ENTRY", 4);
    const int activity = Act("Order Entry", 1);
    CsActivIndex index(m);
    LONG pos = -1;
    EXPECT_EQ(index.FindID("ORDER entry", 4, pos), store);
    EXPECT_EQ(index.FindID("Order   Entry", 1, pos), activity);
    EXPECT_EQ(index.FindID("order entry", 2, pos), activity) << "types 0 to 3: any activity";
    // Without a box type both are right answers, as it depends on the fillers which one the search
    // meets first.
    const LONG any = index.FindID("order entry", pos);
    EXPECT_TRUE(any == store || any == activity);
    EXPECT_EQ(index.FindID("order entry", 5, pos), -1) << "no external of that name";
    // The name exists but not with type 5, so the position left by the failed search is that of
    // one of the look-alikes.
    EXPECT_TRUE(index.GetIdFromLoc(pos) == store || index.GetIdFromLoc(pos) == activity);
  }
}

TEST_F(ActivityIndexTest, AbsentNamesReportWhereTheyWouldGoAndAddIdxPutsThemThere) {
  // The slots are delta 0, bravo 1, foxtrot 2, and the name order is bravo, delta, foxtrot. So
  // "charlie" belongs at position 1, "alpha" at 0 and "zulu" at 3, one past the last entry.
  for (const char* name : {"delta", "bravo", "foxtrot"}) Act(name);
  CsActivIndex index(m);
  LONG pos = -1;
  EXPECT_EQ(index.FindID("charlie", pos), -1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(index.FindID("alpha", pos), -1);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(index.FindID("zulu", pos), -1);
  EXPECT_EQ(pos, 3);
  // These get the ids 3 to 7 in this order, which is why "Delta" is 7 below.
  for (const char* name : {"charlie", "alpha", "zulu", "echo", "Delta"}) {
    SCOPED_TRACE(name);
    const int id = Act(name);
    // Act changes the model alone; the index learns of the new activity through this call.
    index.AddIdx(-1, id);
    EXPECT_TRUE(Sorted(index));
    const LONG found = index.FindID(name, pos);
    if (id == 7)  // "Delta" and "delta" are one name: either may be found
      EXPECT_TRUE(found == 0 || found == 7);
    else
      EXPECT_EQ(found, id);
  }
  EXPECT_EQ(index.GetCount(), 8);
  // An id already indexed is not added twice, also when another id has the
  // same name and type.
  for (int id : {0, 7, 1}) index.AddIdx(-1, id);
  EXPECT_EQ(index.GetCount(), 8);
  // The argument is a position, not an id: position 0 holds "alpha", whose id is 4, so "bravo"
  // moves to the front.
  index.DeleteID(0);
  EXPECT_EQ(Names(index).front(), "bravo");
  EXPECT_EQ(index.GetCount(), 7);
  // A position past the end must leave the index as it is.
  index.DeleteID(99);
  EXPECT_EQ(index.GetCount(), 7);
}

TEST_F(ActivityIndexTest, NamelessActivitiesAreFoundAsUntitledObjects) {
  Act("Zeta");
  const int nameless = Act(nullptr);
  // An empty name counts as none, just like a null one, and is found under the same made-up text.
  const int empty = Act("");
  CsActivIndex index(m);
  LONG pos = -1;
  // The text ends in the activity's own id, so nameless activities still have different sort
  // names. The next check relies on the position this search sets.
  EXPECT_EQ(index.FindID(("Untitled Object " + std::to_string(nameless)).c_str(), pos), nameless);
  EXPECT_EQ(index.GetActNamePtr(pos), nullptr) << "the untitled text is not the name";
  EXPECT_EQ(index.FindID(("untitled object " + std::to_string(empty)).c_str(), pos), empty);
  EXPECT_EQ(index.GetActNamePtr(99), nullptr);
}

TEST_F(ActivityIndexTest, ReferentsAreIndexedUnderTheirIcomOrEntityAndRepeatsNotAtAll) {
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText("Invoice");
  // The entity goes into slot 1, so the table has to hold at least two slots, and entslots must be
  // kept in step with it.
  m->ents = static_cast<sEnt*>(farzrecalloc(m->ents, m->entslots, 2, sizeof(sEnt)));
  m->entslots = 2;
  m->ents[1].name = pm::procdata::DupText("Customer");
  m->ents[1].eflags = kEntityInUse;
  m->nents = 1;
  // A referent has box type 6 and no name of its own. Its kind says which table xref points into:
  // 2 for the icoms, 3 for the entities.
  const int arrow_box = Act(nullptr, 6, 2);
  m->acts[arrow_box].xref = icom;
  const int entity_box = Act(nullptr, 6, 3);
  m->acts[entity_box].xref = 1;
  const int master = Act("Store", 4, 0);
  // The repeat has the master's name and box type, so a search that answered it instead of the
  // master would show. Of the four activities made here, three are indexed.
  const int repeat = Act("Store", 4, 5);
  m->acts[repeat].orig = master;
  CsActivIndex index(m);
  LONG pos = -1;
  EXPECT_EQ(index.FindID("invoice", 6, pos), arrow_box);
  EXPECT_EQ(index.FindID("CUSTOMER", 6, pos), entity_box);
  EXPECT_EQ(index.FindID("store", 4, pos), master);
  EXPECT_EQ(index.GetCount(), 3);
}

TEST_F(ActivityIndexTest, CursorGivesMinusOneOnceAfterTheEndThenStartsOver) {
  Act("b");
  Act("a");
  CsActivIndex index(m);
  // "a" was made second, so the first entry in name order has id 1 and the next one id 0.
  EXPECT_EQ(index.GetFirstId(), 1);
  EXPECT_EQ(index.GetNextId(), 0);
  EXPECT_EQ(index.GetNextId(), -1);
  // The call after the -1 gives the first entry again. A loop over GetNextId must therefore stop
  // at the first -1.
  EXPECT_EQ(index.GetNextId(), 1);
  EXPECT_EQ(index.GetIdFromLoc(2), -1);
  EXPECT_EQ(index.GetIdFromLoc(-1), -1);
  CsActivIndex none(nullptr);
  EXPECT_EQ(none.GetFirstId(), -1);
}

TEST_F(ActivityIndexTest, WalksByBoxTypeAndJunctionTypes) {
  std::vector<int> junctions;
  // junctions[i] holds the activity of box type 7 + i, named "J7" to "J11". As texts, "J10" and
  // "J11" sort before "J7".
  for (BYTE t = 7; t <= 11; ++t) junctions.push_back(Act(("J" + std::to_string(t)).c_str(), t));
  const int i0 = Act("I0", 1);
  const int dfd = Act("DFD", 2);
  const int i3 = Act("I3", 3);
  const int store = Act("Store", 4);
  const int ext = Act("Ext", 5);
  const int ref = Act("Ref", 6);
  CsActivIndex index(m);
  // Name order: J10, J11, J7, J8, J9.
  EXPECT_EQ(
      WalkOf(index, &CsActivIndex::GetFirstJunctionId, &CsActivIndex::GetNextJunctionId),
      (std::vector<LONG>{junctions[3], junctions[4], junctions[0], junctions[1], junctions[2]}));
  // The general activity walk covers the box types 1, 2 and 3 in name order, DFD, I0, I3. The
  // other rows each cover a single type, so one id is expected.
  struct Walk {
    LONG (CsActivIndex::*first)();
    LONG (CsActivIndex::*next)();
    std::vector<LONG> ids;
  } walks[] = {
      {&CsActivIndex::GetFirstActivityId, &CsActivIndex::GetNextActivityId, {dfd, i0, i3}},
      {&CsActivIndex::GetFirstI0ActId, &CsActivIndex::GetNextFirstI0ActId, {i0}},
      {&CsActivIndex::GetFirstDFDActId, &CsActivIndex::GetNextDFDActId, {dfd}},
      {&CsActivIndex::GetFirstI3ActId, &CsActivIndex::GetNextI3ActId, {i3}},
      {&CsActivIndex::GetFirstDataStoreId, &CsActivIndex::GetNextDataStoreId, {store}},
      {&CsActivIndex::GetFirstExternalId, &CsActivIndex::GetNextExternalId, {ext}},
      {&CsActivIndex::GetFirstReferentId, &CsActivIndex::GetNextReferentId, {ref}},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.ids.front());
    EXPECT_EQ(WalkOf(index, w.first, w.next), w.ids);
  }
}

TEST_F(ActivityIndexTest, FindIdWithJunctionTypeSevenMatchesEveryJunction) {
  // Five junctions of one name, so that the box type alone decides which of them is found.
  for (BYTE t = 7; t <= 11; ++t) Act("Join", t);
  CsActivIndex index(m);
  LONG pos = -1;
  // Type 7 is both a junction type of its own and the wildcard for 7 to 11, so the result may have
  // any of these types. The types 8 to 11 below match exactly.
  const LONG any = index.FindID("join", 7, pos);
  EXPECT_GE(m->acts[any].boxtype, 7);
  for (BYTE t = 8; t <= 11; ++t) {
    SCOPED_TRACE(t);
    const LONG id = index.FindID("join", t, pos);
    ASSERT_GE(id, 0);
    EXPECT_EQ(m->acts[id].boxtype, t);
  }
  EXPECT_EQ(index.FindID("join", 1, pos), -1);
}

TEST_F(ActivityIndexTest, UsageFlagsSayWhereAnActivityIsShown) {
  const int top = Act("top");              // the context's box, with a decomposition
  const int shown = Act("shown");          // a box of that decomposition
  const int store = Act("store", 4, 5);    // kind 5, a repeat of the master
  const int master = Act("master", 4, 5);  // only its repeat is shown
  const int feo_only = Act("feo only");    // only on an FEO variant
  const int offpage = Act("off page");     // only named by a label reference
  const int unshown = Act("unshown");
  m->acts[store].orig = master;
  Box(0, top);
  const int dtop = Decompose(top, 0, {shown, store});
  // The last argument makes this an FEO variant, so feo_only stands on no standard diagram.
  Decompose(shown, dtop, {feo_only}, 1);
  sPage* p = m->dgrs[dtop].page;
  p->links[0].inuse = 1;
  p->links[0].lkflags = 0x01;
  // No box shows offpage; this reference alone must make it count as used.
  p->links[0].labref = offpage;
  CsActivIndex index(m);
  // The flags come from the diagrams and links, so they are built after the model is complete.
  index.CreateUsageFlags();
  // f0 to f4 are the answers for the filters 0 to 4. For feo_only only 1 and 3 say used; for store
  // and its master, 2 and 3 do. Filter 3 accepts every way of being shown, and filter 4 keeps just
  // top and shown.
  struct Row {
    int act;
    LONG f0, f1, f2, f3, f4;
  } rows[] = {
      {top, 1, 1, 1, 1, 1},     {shown, 1, 1, 1, 1, 1},    {store, 0, 0, 1, 1, 0},
      {master, 0, 0, 1, 1, 0},  {feo_only, 0, 1, 0, 1, 0}, {offpage, 0, 1, 1, 1, 0},
      {unshown, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(m->acts[r.act].name);
    EXPECT_EQ(index.ActidInUse(r.act, 0), r.f0);
    EXPECT_EQ(index.ActidInUse(r.act, 1), r.f1);
    EXPECT_EQ(index.ActidInUse(r.act, 2), r.f2);
    EXPECT_EQ(index.ActidInUse(r.act, 3), r.f3);
    EXPECT_EQ(index.ActidInUse(r.act, 4), r.f4);
  }
  // A filter above 4 and ids outside 0 to actslots - 1 answer 0.
  EXPECT_EQ(index.ActidInUse(shown, 5), 0);
  EXPECT_EQ(index.ActidInUse(-1, 3), 0);
  EXPECT_EQ(index.ActidInUse(m->actslots, 3), 0);

  // The used-activity walk keeps the activities of filter 4 only.
  EXPECT_EQ(
      WalkOf(index, &CsActivIndex::GetFirstUsedActivityId, &CsActivIndex::GetNextUsedActivityId),
      (std::vector<LONG>{shown, top}));

  // From here the flags are set one by one, without reading the diagrams again.
  index.SetStdDgrUsageFlag(unshown);
  EXPECT_EQ(index.ActidInUse(unshown, 0), 1);
  // With kind 4 the activity moves from filter 0 to filter 2, so the answer depends on the
  // activity's kind as well as on the flags.
  m->acts[unshown].kind = 4;
  index.SetAtypUsageFlag(unshown);
  EXPECT_EQ(index.ActidInUse(unshown, 0), 0);
  EXPECT_EQ(index.ActidInUse(unshown, 2), 1);
  index.SetOffPageUsageFlag(feo_only);
  EXPECT_EQ(index.ActidInUse(feo_only, 2), 1);
  index.SetNonCutUsageFlag(feo_only);
  index.SetStdDgrUsageFlag(feo_only);
  EXPECT_EQ(index.ActidInUse(feo_only, 4), 1);
  // A deleted position clears the usage word of its id.
  LONG pos = -1;
  ASSERT_EQ(index.FindID("shown", pos), shown);
  // FindID has just set pos to the place of "shown"; passing the id itself would delete whatever
  // stands at that position.
  index.DeleteID(pos);
  EXPECT_EQ(index.ActidInUse(shown, 3), 0);
}

// Context: A, B. A: A1, A2. A1: A11. Depth-first and breadth-first orders.
TEST_F(ActivityIndexTest, HierarchyIsDepthFirstAndBreadthIsLevelByLevel) {
  const int A = Act("A"), B = Act("B"), A1 = Act("A1"), A2 = Act("A2"), A11 = Act("A11");
  const int B1 = Act("B1");
  Box(0, A);
  Box(0, B);
  const int dA = Decompose(A, 0, {A1, A2});
  Decompose(A1, dA, {A11});
  Decompose(B, 0, {B1});
  CsActivIndex index(m);
  // A start of -1 means the boxes of the context diagram, and a depth of -1 no limit. The two
  // lists read depth differently: for depth 0 the breadth list stops at A, B, while the hierarchy
  // list still takes their children and so equals the one for depth 1.
  struct Case {
    LONG start, depth;
    std::vector<LONG> hier, breadth;
  } cases[] = {
      {-1, -1, {A, A1, A11, A2, B, B1}, {A, B, A1, A2, B1, A11}},
      {-1, 0, {A, A1, A2, B, B1}, {A, B}},
      {-1, 1, {A, A1, A2, B, B1}, {A, B, A1, A2, B1}},
      {-1, 2, {A, A1, A11, A2, B, B1}, {A, B, A1, A2, B1, A11}},
      {A1, 0, {A1, A11}, {A1}},
      {A2, -1, {A2}, {A2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " depth " << c.depth);
    index.CreateHierIndex(c.start, c.depth);
    EXPECT_EQ(WalkOf(index, &CsActivIndex::GetFirstHierId, &CsActivIndex::GetNextHierId), c.hier);
    EXPECT_EQ(index.GetHierCnt(), static_cast<LONG>(c.hier.size()));
    index.CreateBreadthIndex(c.start, c.depth);
    EXPECT_EQ(WalkOf(index, &CsActivIndex::GetFirstBreadthId, &CsActivIndex::GetNextBreadthId),
              c.breadth);
    EXPECT_EQ(index.GetBreadthCnt(), static_cast<LONG>(c.breadth.size()));
  }
  // The last case left a list with A2 alone, and both walks have reached its end. They stay at -1
  // when called again, unlike GetNextId, and start over through their first method.
  EXPECT_EQ(index.GetNextBreadthId(), -1);
  EXPECT_EQ(index.GetNextHierId(), -1);
  EXPECT_EQ(index.GetFirstHierId(), A2);
}

TEST_F(ActivityIndexTest, HierarchyWithoutContextDiagramIsEmptyAndACycleEnds) {
  const int A = Act("A"), B = Act("B");
  Box(0, A);
  const int dA = Decompose(A, 0, {B});
  Decompose(B, dA, {A});  // a damaged model: B's decomposition shows A
  CsActivIndex index(m);
  index.CreateHierIndex(-1, -1);
  // A and B contain each other, so the descent has no natural end; the list stops at one entry per
  // activity slot.
  EXPECT_EQ(index.GetHierCnt(), m->actslots);
  m->dgrs[0].kind = kDiagNodeTree;  // no context diagram any more
  index.CreateHierIndex(-1, -1);
  EXPECT_EQ(index.GetHierCnt(), 0);
  EXPECT_EQ(index.GetFirstHierId(), -1);
  index.CreateBreadthIndex(-1, -1);
  EXPECT_EQ(index.GetBreadthCnt(), 0);
  m->dgrs[0].kind = kDiagContext;
}

}  // namespace
}  // namespace pm::test
