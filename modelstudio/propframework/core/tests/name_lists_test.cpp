// The name lists over a model's tables, the dictionary iterators and the
// bit maps of the activities and junctions still free to be placed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/shell/core/activity_goto.h"

namespace {

using Entries = std::vector<std::pair<std::string, long>>;

// Reset puts the iterator before its first entry, so the step in the loop condition comes before
// any read. Each name is copied into a string, so the result outlives later moves of the iterator.
Entries Walk(XVBaseNameListIter& iter) {
  Entries out;
  iter.Reset();
  while (++iter) out.emplace_back(iter.GetCurrent(), static_cast<long>(iter.GetTag()));
  return out;
}

// Resets the iterator through Walk, so it may be called on one that has already been stepped, and
// leaves it at its end.
std::vector<std::string> Names(XVBaseNameListIter& iter) {
  std::vector<std::string> out;
  for (const auto& e : Walk(iter)) out.push_back(e.first);
  return out;
}

// Indexes come out ascending, so expected sets must be written in the order the records were
// created.
std::vector<int> Set(const XVBaseActivityBitMap& bits) {
  std::vector<int> out;
  for (int a = 0; a < bits.Size(); ++a)
    if (bits.Test(a)) out.push_back(a);
  return out;
}

class NameListTest : public pm::test::PropFrameworkTest {
 protected:
  // The hosts are shared by the whole process, so each test starts from none and leaves none
  // behind. Several tests install hosts that are locals of the test body, and a pointer left in
  // place would outlive its object.
  NameListTest() { pm::propframework::ResetWrapperHosts(); }
  ~NameListTest() override {
    pm::propframework::ResetWrapperHosts();
    // Undoes InstallNameLists, which one of the tests calls.
    pm::shell::SetActivityNameLister(nullptr);
  }
  // A record of type byte kind and box kind box; orig -1 unless given.
  int Record(const char* name, BYTE kind, BYTE box, int orig = -1) {
    // The return value is the record's index, which the lists hand back as the tag of an entry.
    const int a = Activity(m, name, kind);
    m->acts[a].boxtype = box;
    m->acts[a].orig = orig;
    return a;
  }
};

TEST_F(NameListTest, ActivityRecordsAreNamedNeverEmptyAndFilteredPerList) {
  m = NewModel();
  const int plain = Record("Assemble", 0, 1);  // 0
  const int untitled = Record(nullptr, 0, 1);  // 1
  const int blank_cr = Record("\r", 0, 0);     // 2: empty once the CR is gone
  const int by_arrow = Record(nullptr, 2, 4);  // 3: a data store named by its arrow
  // The record has no name of its own, so the list takes the arrow's. Only the CR of its text
  // goes: "Parts\r\nList" is listed as "Parts\nList".
  m->acts[by_arrow].xref = Icom(m, "Parts\r\nList");
  const int store = Record("Store", 4, 4);                   // 4
  const int referent = Record("Ref", 4, 6);                  // 5
  const int external = Record("Ext", 4, 5);                  // 6
  const int junction = Record("J1", 6, 8);                   // 7
  // Its orig points at record 4, so the copy appears in none of the lists below, while the store
  // itself is listed once.
  const int occurrence = Record("Store copy", 4, 4, store);  // 8: stands for the store
  const int free_slot = Record("Gone", 0, 1);                // 9
  // A slot that is not in use must be passed over before the untitled numbering, otherwise this
  // one would show up as a third untitled object.
  SetText(m->acts[free_slot].name, nullptr);
  m->acts[free_slot].inuse = 0;
  ASSERT_EQ(occurrence, 8);

  // Entries follow the slot order, not the names. The untitled number counts only records left
  // without a name: records 1 and 2 get 1 and 2, and record 3 uses up no number because its arrow
  // names it.
  XVAllActivitiesListIter all(m);
  EXPECT_EQ(Walk(all), (Entries{{"Assemble", plain},
                                {"Untitled Object 1", untitled},
                                {"Untitled Object 2", blank_cr},
                                {"Parts\nList", by_arrow},
                                {"Store", store},
                                {"Ref", referent},
                                {"Ext", external},
                                {"J1", junction}}));
  struct Case {
    const char* name;
    std::unique_ptr<XVBaseNameListIter> iter;
    std::vector<std::string> expected;
  };
  // Filled by push_back because a unique_ptr can only be moved, and a braced initializer list
  // would have to copy the cases.
  std::vector<Case> cases;
  // Record 3 shows that both kinds matter: it has box kind 4 like the store, but type 2 instead of
  // 4, and neither this list nor the data store list names it.
  cases.push_back({"IDEF",
                   std::make_unique<XVIDEFListIter>(m),
                   {"Assemble", "Untitled Object 1", "Untitled Object 2"}});
  cases.push_back({"data stores", std::make_unique<XVDataStoreListIter>(m), {"Store"}});
  cases.push_back({"referents", std::make_unique<XVReferentListIter>(m), {"Ref"}});
  cases.push_back({"externals", std::make_unique<XVExtReferentListIter>(m), {"Ext"}});
  cases.push_back({"junctions", std::make_unique<XVAllJunctionListIter>(m), {"J1"}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(*c.iter), c.expected);
  }
}

TEST_F(NameListTest, EmptyModelsListNothingAndNamelessModelsAreUnnamed) {
  m = NewModel();
  XVAllActivitiesListIter all(m);
  XVAllInOneActivitiesListIter in_one(m, 0, 11);
  XVArrowNameListIter arrows(m, 0);
  XVUnassignedActivityBitMap bits(m);
  XVActivityNameListIter by_name(m, &bits);
  // All four are held through the base class, since the rule is the same for each: the first step
  // fails, and the current name is then an empty string that callers can read, not a null pointer.
  for (XVBaseNameListIter* iter :
       std::vector<XVBaseNameListIter*>{&all, &in_one, &arrows, &by_name}) {
    iter->Reset();
    EXPECT_FALSE(++*iter);
    EXPECT_STREQ(iter->GetCurrent(), "") << "the first name of a list without boxes";
  }
  // The first model loses its name and stays the one passed as current below, so its listed
  // position can be told from that of "Second".
  SetText(m->name, nullptr);
  sModel* first = m;
  sModel* second = NewModel();
  SetText(second->name, "Second");
  XVModelListIter models(gp_modelhead, first);
  std::vector<std::string> names = Names(models);
  ASSERT_EQ(names.size(), 2u);
  // The order of the models in the library is left open: whichever of the two entries is not
  // "Unnamed" has to be "Second".
  EXPECT_EQ(names[0] == "Unnamed" ? names[1] : names[0], "Second");
  EXPECT_NE(std::find(names.begin(), names.end(), "Unnamed"), names.end());
  // The position becomes known during the walk, so it is read after Names has gone through the
  // list. Reset forgets it again and answers -1 until the current model is met once more.
  const int at = models.GetCurrentModelPosition();
  EXPECT_EQ(names[at], "Unnamed") << "remembers where it listed the current model";
  models.Reset();
  EXPECT_EQ(models.GetCurrentModelPosition(), -1);
  ++models;
  EXPECT_NE(models.GetCurrentModel(), nullptr);
}

TEST_F(NameListTest, ActivityNameListFollowsTheIndexAndTheBitMap) {
  BuildTree();
  const int spare = Activity(m, "Zinc plating");
  const int nameless = Activity(m, nullptr);
  const int another = Activity(m, "Anodise");
  // The three activities added after BuildTree have no box on any diagram. The list below gets
  // this map by address, so the map is declared first and outlives it.
  XVUnassignedActivityBitMap unplaced(m);
  EXPECT_EQ(Set(unplaced), (std::vector<int>{spare, nameless, another}));
  XVActivityNameListIter names(m, &unplaced);
  // The map gives the indexes in creation order (spare, nameless, another), while the list puts
  // "Anodise" before "Zinc plating" although it was created last.
  EXPECT_EQ(Walk(names), (Entries{{"Anodise", another}, {"Zinc plating", spare}}))
      << "name order, and a nameless activity is skipped";
}

TEST_F(NameListTest, UnassignedActivityBitMapKeepsOnlyWhatNoDiagramPlaces) {
  BuildTree();
  EXPECT_EQ(XVUnassignedActivityBitMap(m).Count(), 0) << "every activity is placed";
  const int on_feo = Activity(m, "On FEO only");
  const int on_tree = Activity(m, "On node tree only");
  const int on_i3 = Activity(m, "On IDEF3 scenario");
  const int referent = Record("Data", 4, 4);
  // The two diagrams here differ only in their method: a box on the first leaves its activity
  // unassigned, while a box on the IDEF3 one counts as placed.
  Box(m, NewDecomposition(m, top, 0, 1), on_feo, 0, 0, 10, 10);
  NewNodeTree(m, on_tree);  // a node tree's root does not count as placed
  Box(m, NewDecomposition(m, top, 0, 1, kMethIdef3), on_i3, 0, 0, 10, 10);
  XVUnassignedActivityBitMap bits(m);
  EXPECT_EQ(Set(bits), (std::vector<int>{on_feo, on_tree})) << referent << " is not type 0";
}

TEST_F(NameListTest, AllInOneListFeedsGoToActivity) {
  // The Go To Activity list, now from the all-in-one iterator.
  pm::propframework::InstallNameLists();
  BuildTree();
  // The list is asked for box kinds 1 to 3, so the activities of the tree get kinds inside that
  // range. Prime is given none here and is absent from the expected names.
  for (int k : kids) m->acts[k].boxtype = 1;
  m->acts[top].boxtype = 1;
  m->acts[kids[0]].boxtype = 3;
  SetText(m->acts[kids[1]].name, "Dr\rill");
  // Box kind 4 lies just above the range. By its name it would head the sorted list, so a wrong
  // upper bound shows at once.
  const int store = Record("Aardvark store", 0, 4);
  // Type 2 does not keep a record out of this list. It is named by its arrow and sorted under that
  // name, which puts "Billing" first.
  const int by_arrow = Record(nullptr, 2, 2);
  m->acts[by_arrow].xref = Icom(m, "Billing");
  std::vector<std::string> names;
  for (const pm::shell::ActivityName& n : pm::shell::AllInOneActivityNames(m, 1, 3)) {
    names.push_back(n.name);
    EXPECT_NE(n.id, store);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Billing", "Cut", "Drill", "Make Widget", "Paint"}));

  XVAllInOneActivitiesListIter iter(m, 1, 3);
  iter.Reset();
  ASSERT_TRUE(++iter);
  ASSERT_TRUE(++iter);
  // The second step stands on "Cut". One more step goes to "Drill", SetPosition returns to "Cut",
  // and the next step must give "Drill" again, so setting a position neither skips nor repeats an
  // entry.
  const int at = iter.GetPosition();
  EXPECT_STREQ(iter.GetCurrent(), "Cut");
  ++iter;
  EXPECT_EQ(iter.SetPosition(at), at);
  ASSERT_TRUE(++iter);
  EXPECT_STREQ(iter.GetCurrent(), "Drill") << "the walk goes on after the position";
  // Positions outside the list are refused with -1, past the end as well as below zero.
  EXPECT_EQ(iter.SetPosition(1000), -1);
  EXPECT_EQ(iter.SetPosition(-1), -1);
}

TEST_F(NameListTest, DiagramListsFilterByKindAndRememberTheOpenedDiagram) {
  BuildTree();
  const int tree = NewNodeTree(m, top);
  // The call below has no parameter for a parent, so the parent activity and diagram are set in
  // these globals first.
  g_parentid = top;
  g_parentdiagid = -1;
  const int chart = new_base_diag(m, kDiagNodeTree, 0, kMethOrgChart);
  const int feo = NewDecomposition(m, top, 0, 1);
  const int swim = NewDecomposition(m, kids[0], d1, 0, kMethSwimLane);
  struct Case {
    const char* name;
    std::unique_ptr<XVDiagramListIter> iter;
    std::vector<long> tags;
    // The position in the list at which the opened diagram, or one of the same parent activity,
    // was met; -1 when there was none.
    int remembered;
  };
  std::vector<Case> cases;
  cases.push_back({"node trees", std::make_unique<XVNodeTreeListIter>(m, chart), {tree}, -1});
  cases.push_back({"charts", std::make_unique<XVOrgChartListIter>(m, chart), {chart}, 0});
  cases.push_back(
      {"decomposed", std::make_unique<XVDecomposedDgrListIter>(m, d2), {d1, d2, swim}, 1});
  // The opened FEO diagram is not in this list itself, but d1 has the same parent activity, top,
  // so its position 0 is remembered.
  cases.push_back({"decomposed, same parent",
                   std::make_unique<XVDecomposedDgrListIter>(m, feo),
                   {d1, d2, swim},
                   0});
  // The reverse case: d1 is opened, and the FEO diagram of the same parent stands for it at
  // position 0.
  cases.push_back({"FEO", std::make_unique<XVFEODiagramListIter>(m, d1), {feo}, 0});
  cases.push_back({"swim", std::make_unique<XVSwimDiagramListIter>(m, d1), {swim}, -1});
  cases.push_back(
      {"not IDEF3", std::make_unique<XVDecomposedDgrNonIDEF3ListIter>(m, d1), {d1, d2, swim}, 0});
  cases.push_back(
      {"only IDEF3", std::make_unique<XVDecomposedDgrOnlyIDEF3ListIter>(m, d1), {}, -1});
  // Tags run in slot order, beginning with the context diagram 0. This list remembers nothing,
  // although the opened d1 is its second entry.
  cases.push_back({"all",
                   std::make_unique<XVAlphaDiagramListIter>(m, d1),
                   {0, d1, d2, tree, chart, feo, swim},
                   -1});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long> tags;
    for (const auto& e : Walk(*c.iter)) {
      tags.push_back(e.second);
      EXPECT_FALSE(e.first.empty());
    }
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(c.iter->GetRememberedPosition(), c.remembered);
  }
}

TEST_F(NameListTest, DiagramListTextsComeFromTheCallTableOrTheNumberAndName) {
  BuildTree();
  SetText(m->dgrs[d1].dgrno, "A0");
  XVDecomposedDgrListIter list(m, d1);
  // Without a host the text is the diagram number followed by the name, and the name alone where a
  // diagram has no number, as for d2.
  EXPECT_EQ(Walk(list), (Entries{{"A0 Make Widget", d1}, {"Paint", d2}}));
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static std::vector<int> sorted_with;
  struct ListNames : pm::propframework::NoNameListSources {
    char* mkDgrListName(sModel*, int d) override {
      // Hands back a copy, since the temporary string it is built from is gone when the function
      // returns.
      return pm::procdata::DupText(("D:  " + std::to_string(d)).c_str());
    }
  } names;
  pm::propframework::SetNameListHost(&names);
  struct ReversedSort : pm::propframework::NoWrapperEditor {
    void sortDiagrams(sModel*, int* indexes, int count, int mode) override {
      sorted_with.push_back(mode);
      // Reversing the indexes makes the host's part visible: d2 is listed before d1, and each text
      // still goes with its own tag.
      std::reverse(indexes, indexes + count);
    }
  } sort;
  pm::propframework::SetWrapperEditorHost(&sort);
  // A new iterator, constructed once both hosts are in place; the one above was built and walked
  // without them.
  XVDecomposedDgrListIter listed(m, d1);
  EXPECT_EQ(Walk(listed),
            (Entries{{"D:  " + std::to_string(d2), d2}, {"D:  " + std::to_string(d1), d1}}));
  XVAlphaDiagramListIter alpha(m, -1);
  EXPECT_EQ(sorted_with.back(), 1);
}

// The arrow data network of these tests marks the arrows named "leaf".
struct FakeNetwork {
  // The counters live out here because the host that counts is a local class, and those cannot
  // have static data members.
  static inline int built = 0;
  static inline int freed = 0;
  // Clears the mark on every used arrow before setting it, so a call with false only clears and a
  // call with true leaves no old marks.
  static void Mark(bool on) {
    for (int i = 0; i < gp_cm->icomslots; ++i) {
      sIcom& a = gp_cm->icoms[i];
      // A free slot has to stay zero: setting the mark there would make its inuse byte nonzero,
      // and the slot would pass for a used one.
      if (!a.inuse) continue;
      // Only bit 0x04 goes, so 0x05 becomes 0x01 and the arrow stays in use.
      a.inuse = static_cast<BYTE>(a.inuse & ~0x04);
      if (on && a.name && std::string(a.name) == "leaf") a.inuse |= 0x04;
    }
  }
};

TEST_F(NameListTest, ArrowListWithTheFlagListsOnlyMarkedArrows) {
  m = NewModel();
  for (const char* n : std::vector<const char*>{"b", "leaf", "a", "leaf", nullptr}) Icom(m, n);
  XVArrowNameListIter every(m, 0);
  const std::vector<std::string> all = Names(every);
  ASSERT_EQ(all.size(), 5u);
  // rfind with position 0 looks only at the start, so this tests the prefix and leaves the number
  // open. The arrow without a name is listed last.
  EXPECT_EQ(all.back().rfind("Untitled Arrow ", 0), 0u);

  XVArrowNameListIter none(m, 1);
  EXPECT_TRUE(Names(none).empty()) << "without a network nothing is leaf-level";

  struct Network : pm::propframework::NoNameListSources {
    bool buildArrowNetwork() override {
      ++FakeNetwork::built;
      return true;
    }
    void flagNetworkArrows() override { FakeNetwork::Mark(true); }
    void clearNetworkArrowFlags() override { FakeNetwork::Mark(false); }
    void freeArrowNetwork() override { ++FakeNetwork::freed; }
  } network;
  pm::propframework::SetNameListHost(&network);
  // Static counters keep their values when the tests are repeated in one process.
  FakeNetwork::built = FakeNetwork::freed = 0;
  {
    // The constructor builds the first network. Names resets the iterator, which frees that one
    // and builds a second, and the end of the block frees the second, so builds and releases
    // balance at two.
    XVArrowNameListIter leaves(m, 1);
    EXPECT_EQ(FakeNetwork::built, 1);
    EXPECT_EQ(Names(leaves), (std::vector<std::string>{"leaf", "leaf"}));
    EXPECT_EQ(FakeNetwork::built, 2) << "a reset builds the network again";
    EXPECT_EQ(FakeNetwork::freed, 1) << "after releasing the one before";
  }
  EXPECT_EQ(FakeNetwork::freed, 2);
  // The marks sit in the model's own arrow records, so they must be gone once the iterator is.
  for (int i = 0; i < m->icomslots; ++i) EXPECT_FALSE(m->icoms[i].inuse & 0x04) << i;
}

TEST_F(NameListTest, JunctionsFreeForADiagram) {
  BuildTree();
  const int j_d2 = Record("on d2", 5, 7);
  const int j_d1 = Record("on d1", 5, 7);
  const int j_sib = Record("same parent", 6, 8);
  const int j_free = Record("free", 6, 8);
  Box(m, d2, j_d2, 0, 0, 5, 5);
  Box(m, d1, j_d1, 0, 0, 5, 5);
  // Made for Paint, as d2 is, so a junction on it still counts as free for d2. The one on d1, a
  // diagram of another activity, does not.
  const int sibling = NewDecomposition(m, kids[2], d1, 1);  // another diagram of Paint
  Box(m, sibling, j_sib, 0, 0, 5, 5);
  XVUnusedJunctionListIter unused(m, d2);
  EXPECT_EQ(Names(unused), (std::vector<std::string>{"same parent", "free"}));
  EXPECT_EQ(Set(XVUnassignedJunctionBitMap(m, d2, -1)), (std::vector<int>{j_sib, j_free}));
  // The third argument narrows the result. For a junction of type 5 and box kind 7 nothing
  // remains, as both free ones are of type 6 and box kind 8; for j_free, which is of that kind,
  // both remain, itself included.
  EXPECT_EQ(Set(XVUnassignedJunctionBitMap(m, d2, j_d2)), (std::vector<int>{}));
  EXPECT_EQ(Set(XVUnassignedJunctionBitMap(m, d2, j_free)), (std::vector<int>{j_sib, j_free}));
  // The base map does not look at placement: all four junctions are in it, on a diagram or not.
  EXPECT_EQ(Set(XVBaseJunctionBitMap(m, 5, 9)), (std::vector<int>{j_d2, j_d1, j_sib, j_free}));
}

TEST_F(NameListTest, UnassignedIdef3BitMapStopsAtTheFirstDiagramThatDecides) {
  BuildTree(kMethIdef3);
  const int scenario = NewDecomposition(m, top, 0, 1, kMethIdef3);  // same parent as d1
  const int free_act = Activity(m, "Free");
  const int on_scenario = Activity(m, "On scenario");
  Box(m, scenario, on_scenario, 0, 0, 5, 5);
  const int swim = NewDecomposition(m, kids[0], d1, 0, kMethSwimLane);
  const int on_swim = Activity(m, "On swim lane");
  Box(m, swim, on_swim, 0, 0, 5, 5);
  // The activity of the first box on d2, which the expectations for both maps refer to.
  const int prime = m->dgrs[d2].page->dabs[0].actid;
  XVUnassignedIDEF3BitMap for_d1(m, d1);
  // top is d1's parent; Cut, Drill, Paint stand on d1; Paint parents d2;
  // Prime stands on d2 of another parent; on_scenario stands on a diagram of
  // the same parent; on_swim only on a swim lane diagram of another parent.
  EXPECT_EQ(Set(for_d1), (std::vector<int>{free_act, on_scenario, on_swim})) << prime;
  XVUnassignedIDEF3BitMap for_swim(m, swim);
  EXPECT_FALSE(for_swim.Test(on_swim)) << "shown on the given diagram";
  EXPECT_TRUE(for_swim.Test(prime)) << "a swim lane diagram passes IDEF3 showings of others";
  // Swim lane diagrams have no parent activity: Cut only stands on the
  // IDEF3 diagram d1 of another parent, which does not stop the walk.
  EXPECT_TRUE(for_swim.Test(kids[0]));
  EXPECT_FALSE(for_swim.Test(top)) << "the parent of the context diagram";
}

class TestDictionaryIter : public XVListDictionaryIter {
 public:
  using XVListDictionaryIter::XVListDictionaryIter;
  // Runs once for each name the list yields. The nonzero result reports a loaded row, so the loop
  // over Next goes on.
  int LoadCurrent() override {
    rows.push_back(m_pNames->GetCurrent());
    return 1;
  }
  std::vector<std::string> rows;
};

TEST_F(NameListTest, DictionaryIteratorLoadsRowsOnlyOnceReset) {
  BuildTree();
  XVAllActivitiesListIter names(m);
  TestDictionaryIter rows(m, &names);
  // The refused call must not load anything either: a row added here would appear as an extra
  // first entry in the comparison below.
  EXPECT_EQ(rows.Next(), 0) << "inactive until reset";
  rows.Reset();
  // The body is empty because Next does the work, calling LoadCurrent for each row.
  while (rows.Next()) {
  }
  EXPECT_EQ(rows.rows, (std::vector<std::string>{"Make Widget", "Cut", "Drill", "Paint", "Prime"}));
  XVBaseNameList holder;
  EXPECT_EQ(holder.GetList(), nullptr);
}

}  // namespace
