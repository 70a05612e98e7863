/*
 * Exercises the tables a model keeps its objects in: activities, ICOMs, nets, links, diagrams,
 * costs, fonts and more. The tests take a model from NewModel(), call the functions that add,
 * delete or swap objects, and then read slots, counters and recorded message boxes directly. Where
 * a box is expected, its answer is queued before the call that shows it. The second half runs with
 * a heap that refuses a chosen block, and puts a list of growing tables through the same steps:
 * fill, refuse, compare.
 */
#include "procdata/core/objects.h"

#include <functional>
#include <string>
#include <vector>

#include "procdata/core/fonts.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/hooks.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

using ObjectTest = LifecycleTest;

// The first ten activities fit the 10 slots a new model has. The eleventh finds the table full,
// adds 8 slots (10 to 18) and gets index 10, the first of the new ones.
TEST_F(ObjectTest, EleventhActivityGrowsTheTableTo18) {
  sModel* m = NewModel();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(new_activ(m), i);
  EXPECT_EQ(m->actslots, 10);
  EXPECT_EQ(new_activ(m), 10);
  EXPECT_EQ(m->actslots, 18);
  EXPECT_EQ(m->nacts, 11);
  // Taken after the last growth, because a growth allocates a new block and an earlier reference
  // could dangle.
  const sActiv& a = m->acts[10];
  EXPECT_EQ(a.inuse, 1);
  // No original is -1, not 0, since 0 is a valid activity index. Zeroing the new slots alone would
  // make each of them refer to activity 0.
  EXPECT_EQ(a.orig, -1);
  EXPECT_EQ(a.xref, -1);
  EXPECT_EQ(a.aval1, 1.0);
  EXPECT_EQ(a.clr[0], 255);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ObjectTest, DeletedActivitySlotIsReusedAndAFullCountGrowsPastHoles) {
  sModel* m = NewModel();
  for (int i = 0; i < 5; ++i) new_activ(m);
  zq_del_activ(m, 3);
  EXPECT_EQ(m->nacts, 4);
  // Slots 5 to 9 are free as well, so the answer 3 shows that the search takes the lowest free
  // slot.
  EXPECT_EQ(new_activ(m), 3);
  zq_del_activ(m, 1);
  m->nacts = m->actslots;  // a count that says full while a hole exists
  // The count alone decides on growth here. With nacts equal to actslots no search for holes is
  // made, so the new activity lands at 10 although slots 1 and 5 to 9 are free.
  EXPECT_EQ(new_activ(m), 10);
  EXPECT_EQ(m->actslots, 18);
  EXPECT_FALSE(m->acts[1].inuse) << "the hole stays free";
  EXPECT_TRUE(Boxes().empty());
}

// A count of 50 in a table of 10 slots must not be used as an index. The final count of 11 shows
// that it was first brought down to the slot count, after which the table grew and one ICOM was
// added.
TEST_F(ObjectTest, CountAboveTheSlotCountStillGivesASlotInsideTheTable) {
  sModel* m = NewModel();
  m->nicoms = 50;
  const int i = new_icom(m);
  EXPECT_EQ(i, 10);
  EXPECT_LT(i, m->icomslots);
  EXPECT_EQ(m->nicoms, 11);
}

TEST_F(ObjectTest, CountClaimingMissingHolesIsReportedAndGrown) {
  sModel* m = NewModel();
  for (int i = 0; i < 10; ++i) new_activ(m);
  // Seven used of ten promises three holes, but all ten slots are taken. The search comes back
  // empty, so the count is reported and corrected, and the table grows as if it had been full.
  m->nacts = 7;
  boxes_->Answer(IDOK);
  EXPECT_EQ(new_activ(m), 10);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Correcting bad activity count.");
  EXPECT_TRUE(Boxes()[0].type & MB_ICONEXCLAMATION);
  // The same repair on a page table.
  sDiagr* d = &m->dgrs[0];
  // The argument -2 makes links without a net, so only the link table fills up and the net table
  // plays no part.
  for (int i = 0; i < 10; ++i) new_link(d, -2);
  d->page->nlinks = 3;
  boxes_->Answer(IDOK);
  EXPECT_EQ(new_link(d, -2), 10);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, "Correcting bad link count.");
  // Links grow by 10 slots, activities by 8.
  EXPECT_EQ(d->page->linkslots, 20);
}

// The second argument of new_link has three meanings: -2 leaves the link without a net, -1 makes a
// net for it, and 0 or more is the index of a net to join.
TEST_F(ObjectTest, LinkNetArgumentChoosesNoNetANewNetOrTheGivenOne) {
  sModel* m = NewModel();
  sDiagr* d = &m->dgrs[0];
  const int none = new_link(d, -2);
  EXPECT_EQ(d->page->links[none].net, -1);
  EXPECT_EQ(d->page->nnets, 0);
  const int made = new_link(d, -1);
  const int net = d->page->links[made].net;
  ASSERT_GE(net, 0);
  // A new net is its own pnet; it names itself, not -1.
  EXPECT_EQ(d->page->nets[net].pnet, net);
  EXPECT_EQ(d->page->nets[net].icom, -1);
  EXPECT_EQ(d->page->nets[net].fnt, d->page->lab_fnt);
  EXPECT_EQ(d->page->links[new_link(d, net)].net, net);
  // Still one net after three links: the third link joined the net of the second.
  EXPECT_EQ(d->page->nnets, 1);
  EXPECT_EQ(d->page->links[made].width, 1);
  EXPECT_EQ(d->page->links[made].labref, -1);
}

TEST_F(ObjectTest, DeletingADecompositionTakesChildrenAndTreesAndReparentsFeo) {
  sModel* m = NewModel();
  for (int i = 0; i < 3; ++i) new_activ(m);
  const int a = NewDecomposition(m, 0, 0);
  const int child = NewDecomposition(m, 1, a);
  const int grandchild = NewDecomposition(m, 2, child);
  const int tree = NewNodeTree(m, 0);
  const int feo = NewDecomposition(m, 1, a, 1);
  // The context diagram in slot 0 plus the five made above.
  ASSERT_EQ(m->ndgrs, 6);
  const int box = 0;
  m->dgrs[a].page->dabs[box].inuse = 1;
  m->dgrs[a].page->dabs[box].actid = 1;
  // Any value but -1 would do. It only has to differ from the -1 that the delete writes for an
  // activity with a box on the deleted page.
  m->acts[1].orig = 5;
  m->acts[1].num = 5;
  del_diagri(m, a);
  for (int gone : {a, child, grandchild, tree}) EXPECT_FALSE(DiagSlotInUse(m->dgrs[gone])) << gone;
  ASSERT_TRUE(DiagSlotInUse(m->dgrs[feo]));
  // The FEO moves up to the parent of the deleted diagram, which is 0, instead of going with the
  // other children.
  EXPECT_EQ(m->dgrs[feo].parent, 0);
  // Six less the four deleted leaves the context diagram and the FEO.
  EXPECT_EQ(m->ndgrs, 2);
  EXPECT_EQ(m->acts[1].orig, -1);
  EXPECT_EQ(m->acts[1].num, -1);
}

// Here the deleted diagram is the top one, so there is no parent to hand the FEO to. Keeping
// parent 0 would tie it to whatever diagram takes slot 0 next.
TEST_F(ObjectTest, ChildrenOfADeletedContextDiagramNeverPointAtItsFreedSlot) {
  sModel* m = NewModel();
  new_activ(m);
  const int feo = NewDecomposition(m, 0, 0, 1);
  del_diagri(m, 0);
  ASSERT_TRUE(DiagSlotInUse(m->dgrs[feo]));
  EXPECT_EQ(m->dgrs[feo].parent, -1) << "no other context diagram is left";
}

TEST_F(ObjectTest, DecompositionsThatAreEachOthersParentAreDeletedOnce) {
  sModel* m = NewModel();
  new_activ(m);
  new_activ(m);
  const int a = NewDecomposition(m, 0, 0);
  const int b = NewDecomposition(m, 1, a);
  // Closes the ring: a is the parent of b and b of a. A delete that follows children without
  // noticing what it has already taken would come back to a and never end, or count it twice.
  m->dgrs[a].parent = b;
  del_diagri(m, a);
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[a]));
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[b]));
  // Three diagrams less two. A diagram deleted twice would pull the count below 1.
  EXPECT_EQ(m->ndgrs, 1);
}

TEST_F(ObjectTest, DeletedReferredActivityHandsItsRecordToTheFirstReferent) {
  sModel* m = NewModel();
  for (int i = 0; i < 4; ++i) new_activ(m);
  m->acts[0].boxtype = 4;
  m->acts[0].name = pm::procdata::DupText("Original");
  for (int r : {2, 3}) {
    m->acts[r].boxtype = 4;
    m->acts[r].orig = 0;
    // The referents hold heap text of their own, so the hand-over meets a field that is already
    // filled.
    m->acts[r].defn = pm::procdata::DupText("own text of a referent");
  }
  zq_del_activ(m, 0);
  EXPECT_FALSE(m->acts[0].inuse);
  // Activity 2 is the lowest referent, so it takes over the record of activity 0 and becomes an
  // original itself (orig -1). Activity 3 is then pointed at 2, because slot 0 is free and may be
  // reused.
  EXPECT_STREQ(m->acts[2].name, "Original");
  EXPECT_EQ(m->acts[2].orig, -1);
  EXPECT_EQ(m->acts[3].orig, 2);
  EXPECT_EQ(m->nacts, 3);
}

TEST_F(ObjectTest, DeletingAnActivityFreesItsCrudAndIrunEntriesOnly) {
  sModel* m = NewModel();
  const int a = new_activ(m);
  const int c = new_icom(m);
  extend_crud_table(m);
  EXPECT_EQ(m->crudslots, 1) << "a table with a free slot is not grown";
  // Only the count is raised, to make the single slot look taken; growth is decided by comparing
  // ncruds with crudslots.
  m->ncruds = 1;
  extend_crud_table(m);
  EXPECT_EQ(m->crudslots, 11) << "a full table grows by 10";
  // A free entry is marked by icom -1, since 0 is a valid ICOM index. Slot 10 is the last of the
  // new ones, so the marking reached the end of the table.
  EXPECT_EQ(m->cruds[10].icom, -1);
  m->cruds[0] = {c, a, 0, 1, 0};
  // The id belongs to the CRUD entry with the same index. Deleting the activity must clear this
  // pointer along with the entry.
  m->crud_ids[0] = new PtUCObjectId();
  m->ncruds = 1;
  m->iruns[0] = {c, a, 0, 1, 0};
  m->nirun = 1;
  m->assocs[0] = {c, 0, 0, 0};
  m->nassocs = 1;
  zq_del_activ(m, a);
  EXPECT_EQ(m->cruds[0].icom, -1);
  EXPECT_EQ(m->crud_ids[0], nullptr);
  EXPECT_EQ(m->ncruds, 0);
  EXPECT_EQ(m->nirun, 0);
  // An association names an ICOM but no activity, so it outlives the activity and goes with the
  // ICOM below.
  EXPECT_EQ(m->nassocs, 1);
  zq_free_icom(m, c);
  EXPECT_EQ(m->nassocs, 0);
  EXPECT_EQ(m->nicoms, 0);
}

// set_actcost answers the index of the record it wrote. Centre 4 gets record 0 and centre 7 record
// 1; setting centre 4 again finds record 0 and replaces 10.0 by 25.5 without adding a third.
TEST_F(ObjectTest, CostOfOneCentreSetTwiceKeepsOneRecord) {
  sModel* m = NewModel();
  const int a = new_activ(m);
  EXPECT_EQ(set_actcost(m, a, 4, 10.0), 0);
  EXPECT_EQ(set_actcost(m, a, 7, 1.0), 1);
  EXPECT_EQ(set_actcost(m, a, 4, 25.5), 0);
  EXPECT_EQ(m->acts[a].ncosts, 2);
  EXPECT_EQ(m->acts[a].costs[0].cost, 25.5);
  EXPECT_TRUE(m->mflags & kModelChanged);
  // A cost entered is in use: flag byte 0 would mark it free, and the
  // repository conversion would drop it.
  EXPECT_EQ(m->acts[a].costs[0].ovflags, 1);
  EXPECT_EQ(m->acts[a].costs[1].ovflags, 1);
}

TEST_F(ObjectTest, BoxTypeFollowsKindAndMethodology) {
  // Each row is kind, meth, dfd, box type before and box type expected. The 9 is a type that no
  // rule yields, so a 9 in the last column means the box type was left alone, as for kinds 7 and
  // 1. Kind 2 shows the effect of meth: 0 gives 5, 3 gives 6 and 4 gives 0.
  const struct {
    BYTE kind;
    BYTE meth;
    int dfd;
    BYTE before;
    BYTE expected;
  } cases[] = {{0, 0, 0, 9, 1}, {0, 2, 0, 9, 3}, {0, 3, 0, 9, 3}, {0, 4, 0, 9, 0},
               {2, 0, 0, 9, 5}, {3, 1, 1, 9, 4}, {4, 1, 0, 9, 5}, {2, 3, 0, 9, 6},
               {2, 4, 0, 9, 0}, {7, 1, 0, 9, 9}, {1, 0, 0, 9, 9}, {12, 0, 0, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " meth " << int(c.meth));
    sDiagr d{};
    d.meth = c.meth;
    sActiv a{};
    a.kind = c.kind;
    a.boxtype = c.before;
    SetBoxType(&d, &a, c.dfd);
    EXPECT_EQ(a.boxtype, c.expected);
  }
}

TEST_F(ObjectTest, UnusedPlainActivitiesLoseTheirBoxType) {
  sModel* m = NewModel();
  const int on_page = new_activ(m);
  const int off_page = new_activ(m);
  const int referent = new_activ(m);
  for (int a : {on_page, off_page}) m->acts[a].boxtype = 2;
  m->acts[referent].boxtype = 4;
  // The box is set up from a blank record, so nothing left in it by the fixture can count as a
  // use.
  m->dgrs[0].page->dabs[0] = sDab{};
  m->dgrs[0].page->dabs[0].inuse = 1;
  m->dgrs[0].page->dabs[0].actid = on_page;
  reset_unused_activities(m);
  EXPECT_EQ(m->acts[on_page].boxtype, 2);
  EXPECT_EQ(m->acts[off_page].boxtype, 0);
  // Has no box either, but its type 4 is kept; only the type 2 activity off the page loses its
  // type.
  EXPECT_EQ(m->acts[referent].boxtype, 4);
  // Clearing the box type does not free the slot.
  for (int a : {on_page, off_page, referent}) EXPECT_EQ(m->acts[a].inuse, 1);
}

TEST_F(ObjectTest, NetAndLinkSubstitutionOnTheCurrentPage) {
  sModel* m = NewModel();
  sDiagr* d = &m->dgrs[0];
  _sCww ww{};
  ww.page = d->page;
  // chgpnet and subslink are given indexes only and find the page through this global, so it must
  // be set before they are called.
  g_cww = &ww;
  const int l1 = new_link(d, -1);
  const int l2 = new_link(d, -1);
  const int n1 = d->page->links[l1].net;
  const int n2 = d->page->links[l2].net;
  d->page->nets[n2].icom = 3;
  chgpnet(nullptr, n2, n1);  // the ICOM stays: the two records are swapped first
  EXPECT_EQ(d->page->nets[n1].icom, 3);
  EXPECT_EQ(d->page->links[l1].net, n1);
  EXPECT_EQ(d->page->links[l2].net, n1);
  EXPECT_FALSE(d->page->nets[n2].inuse);
  EXPECT_EQ(d->page->nnets, 1);
  d->page->links[l2].lkflags = 0x12;
  d->page->links[l2].labref = 7;
  subslink(l2, l1);
  EXPECT_EQ(d->page->links[l1].labref, 7);
  EXPECT_EQ(d->page->links[l1].lkflags, 0x12);
  EXPECT_FALSE(d->page->links[l2].inuse);
  // ww lives on this function's stack, so the global must not keep pointing at it.
  g_cww = nullptr;
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Tables that must grow, with the heap refusing one of the blocks of the
// growth: the out-of-memory message, the function's failure answer, and the
// table's counters as they were (no write past the old block: the sanitizer
// build stops on one).
class TableGrowthTest : public LifecycleTest {
 protected:
  // Being constructed makes it the current heap, and its destruction puts the previous one back.
  // It fills new bytes with 0xAB, so a field that a growth forgets to set does not pass as zero.
  DirtyHeap heap_;
};

struct GrowthCase {
  const char* name;
  int blocks;  // blocks allocated by the growth, each refused in turn
  // Brings the table to the point where the next addition has to grow it.
  std::function<void(sModel*)> fill;
  std::function<int(sModel*)> call;  // answers the failure value or -1
  // Read before and after the refused call. List only values that a failed growth must leave
  // alone.
  std::function<std::vector<int>(sModel*)> counters;
};

// A font setting of the given height; the settings hook hands back the
// default it is given, so each height makes a record of its own.
std::string FontText(int height) {
  return "-" + std::to_string(height) + " 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial";
}
std::string EchoDefault(const char*, const char* default_value) {
  // A null default becomes an empty text, because a std::string must not be built from a null
  // pointer.
  return default_value ? default_value : "";
}

TEST_F(TableGrowthTest, RefusedGrowthShowsOutOfMemoryAnswersFailureAndKeepsTheTable) {
  pm::procdata::LibraryHooks hooks;
  hooks.get_default_sect_profile_string = EchoDefault;
  pm::procdata::SetLibraryHooks(hooks);
  auto page = [](sModel* m) { return m->dgrs[0].page; };
  const GrowthCase cases[] = {
      {"activity", 2,
       [](sModel* m) {
         while (m->nacts < m->actslots) new_activ(m);
       },
       [](sModel* m) { return new_activ(m); },
       [](sModel* m) {
         // The slot count matters as much as the count: if it were raised without a larger block,
         // the next addition would write past the old one.
         return std::vector<int>{m->nacts, m->actslots};
       }},
      {"ICOM", 2,
       [](sModel* m) {
         while (m->nicoms < m->icomslots) new_icom(m);
       },
       [](sModel* m) { return new_icom(m); },
       [](sModel* m) {
         return std::vector<int>{m->nicoms, m->icomslots};
       }},
      {"net", 1,
       [&](sModel* m) {
         while (page(m)->nnets < page(m)->netslots) new_net(&m->dgrs[0]);
       },
       [](sModel* m) { return new_net(&m->dgrs[0]); },
       [&](sModel* m) {
         return std::vector<int>{page(m)->nnets, page(m)->netslots};
       }},
      {"link of a new net, both tables full", 2,
       [&](sModel* m) {
         while (page(m)->nnets < page(m)->netslots) new_net(&m->dgrs[0]);
         while (page(m)->nlinks < page(m)->linkslots) new_link(&m->dgrs[0], 0);
       },
       [](sModel* m) { return new_link(&m->dgrs[0], -1); },
       // (The net table's own growth may have worked: its net goes again.)
       [&](sModel* m) {
         // The slot count of the nets is left out on purpose. When the second block is refused,
         // the net table has already grown and stays larger, while the net made for the link is
         // removed again.
         return std::vector<int>{page(m)->nnets, page(m)->nlinks, page(m)->linkslots};
       }},
      {"text note", 1,
       [&](sModel* m) {
         while (page(m)->notesused < page(m)->noteslots) new_txt(&m->dgrs[0]);
       },
       [](sModel* m) { return new_txt(&m->dgrs[0]); },
       [&](sModel* m) {
         return std::vector<int>{page(m)->notesused, page(m)->noteslots};
       }},
      {"activity cost", 1, [](sModel* m) { set_actcost(m, new_activ(m), 0, 1.0); },
       [](sModel* m) { return set_actcost(m, m->nacts - 1, 1, 2.0); },
       [](sModel* m) { return std::vector<int>{m->acts[m->nacts - 1].ncosts}; }},
      {"branch log", 1,
       [](sModel* m) {
         const sBrlog entry{nullptr, 1, 2};
         add_to_branch_log(m, &entry);
       },
       [](sModel* m) {
         const sBrlog entry{nullptr, 3, 4};
         add_to_branch_log(m, &entry);
         return -1;
       },
       [](sModel* m) {
         // The first entry is read back too, so an old block lost or overwritten shows even when
         // the count is right.
         return std::vector<int>{m->nbrlog, m->brlog[0].word1};
       }},
      {"association table", 2, [](sModel* m) { m->nassocs = m->assocslots; },
       [](sModel* m) {
         // The function answers nothing, so the case supplies the -1 that the common check
         // expects.
         extend_assoc_table(m);
         return -1;
       },
       [](sModel* m) {
         return std::vector<int>{m->nassocs, m->assocslots};
       }},
      {"diagram table", 1,
       [this](sModel* m) {
         while (m->ndgrs < m->dgrslots) NewDecomposition(m, new_activ(m), 0);
       },
       [](sModel* m) {
         const sDiagr blank{};
         return add_base_diagr(m, &blank);
       },
       [](sModel* m) {
         return std::vector<int>{m->ndgrs, m->dgrslots};
       }},
      {"UDP instance of an activity", 1, [](sModel* m) { new_activ(m); },
       [](sModel* m) {
         sIudf instance{};
         instance.udf = 0;
         add_audf(m, m->nacts - 1, &instance, 1);
         return -1;
       },
       [](sModel* m) { return std::vector<int>{m->acts[m->nacts - 1].nudis}; }},
      {"font table", 1,
       [](sModel* m) {
         // Every height makes a new record, so the loop ends once no slot is free. The call uses
         // height 99, which must not be among those filled in: from 10 up, that holds for up to 89
         // free slots.
         for (int size = 10; CountSlotsInUse(m->fonts, m->fontslots) < m->fontslots; ++size)
           ini_to_font(m, "growth", FontText(size).c_str());
       },
       [](sModel* m) { return ini_to_font(m, "growth", FontText(99).c_str()); },
       [](sModel* m) {
         return std::vector<int>{m->nfonts, m->fontslots};
       }},
  };
  for (const GrowthCase& c : cases) {
    for (int refused = 1; refused <= c.blocks; ++refused) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(refused));
      // A fresh model for each refused block, since a growth that failed halfway may leave a
      // neighbouring table larger.
      sModel* m = NewModel();
      c.fill(m);
      const std::vector<int> before = c.counters(m);
      // Boxes pile up over all cases, so only the increase is checked.
      const size_t boxes = Boxes().size();
      AnswerBoxes(1);
      // Set after the fill, whose own allocations would otherwise use up the countdown.
      DirtyHeap::FailAt(refused);
      EXPECT_EQ(c.call(m), -1);
      // Disarms the heap in case the call asked for fewer blocks than expected; the refusal would
      // otherwise strike later.
      DirtyHeap::FailAt(0);
      EXPECT_EQ(c.counters(m), before);
      ASSERT_EQ(Boxes().size(), boxes + 1);
      EXPECT_EQ(Boxes().back().text, "0. Out of Memory");
    }
  }
}

}  // namespace
}  // namespace pm::test
