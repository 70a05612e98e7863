// Box record reassignment: a box moved to another activity takes its arrows,
// decompositions and data usage along and leaves no unnamed, unused activity
// behind; data boxes renamed to an existing store become its aliases; the
// other boxes of a shared store keep their name and number.
#include "modelstudio/shell/core/box_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/tests/model_fixture.h"

namespace {

// Records what the operations tell the method tree.
class RecordingTrees : public pm::shell::NoExplorerTrees {
 public:
  // The tests compare whole entries, so the text layout "add kind name id" is fixed. A null name
  // is logged as an empty string, because joining a null char pointer to a std::string is
  // undefined.
  int addToMethodTree(int kind, const char* name, int id) override {
    calls.push_back("add " + std::to_string(kind) + " " + (name ? name : "") + " " +
                    std::to_string(id));
    return 1;
  }
  int removeFromMethodTree(int kind, int id) override {
    calls.push_back("remove " + std::to_string(kind) + " " + std::to_string(id));
    return 1;
  }
  void refreshMethodTree() override { calls.push_back("refresh"); }
  std::vector<std::string> calls;
};

// Installs a recording tree host for each test. The hosts are reached through setters outside the
// fixture, so a pointer to log_ must not outlast the object.
class BoxRecordsTest : public pm::test::ShellModelTest {
 protected:
  BoxRecordsTest() {
    // Reset comes first, then the recorder goes in. In the other order the reset would drop log_
    // again and Logged() would find nothing.
    pm::shell::ResetBoxRecordHosts();
    pm::shell::SetExplorerTreeHost(&log_);
  }
  ~BoxRecordsTest() override {
    // Runs while log_ still exists, since members are destroyed after the destructor's body. The
    // explorer host has its own setter and is cleared as well, because one test installs a local
    // explorer.
    pm::shell::ResetBoxRecordHosts();
    pm::shell::SetModelExplorerHost(nullptr);
  }
  // Looks for one complete entry, wherever it stands in the log. It says nothing about order or
  // about how often the entry occurs; the explorer test compares the whole sequence instead.
  bool Logged(const std::string& s) const {
    for (const auto& c : log_.calls)
      if (c == s) return true;
    return false;
  }
  RecordingTrees log_;
};

TEST_F(BoxRecordsTest, BoxMovedToAnotherActivityTakesArrowsDecompositionAndDataUsage) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  // The null name is what lets the record be deleted once its last box moves away. The next test
  // makes the same move with a named record, which stays.
  const int unnamed = Rec(m, nullptr);
  const int other = Rec(m, "Drill");
  const int peer = Rec(m, "Cut");
  const int b = Box(m, d1, unnamed);
  Box(m, d1, peer);
  const int d2 = NewDiagram(m, unnamed, d1);  // the box's decomposition
  // One arrow leaves the moved box and the other enters it, so both the source end and the sink
  // end must be rewritten.
  HSeg(m, d1, unnamed, peer, -1);
  HSeg(m, d1, peer, unnamed, -1);
  const int ref = Link(m, d2, unnamed, 1);
  // The table has to have a slot before row 0 is written directly.
  extend_crud_table(m);
  m->cruds[0] = sCrud{3, unnamed, 0, 1, 0};
  MakeCurrent(m, d1);

  // FALSE means the references are not kept with the old activity: decomposition, links and data
  // usage move too. The index b picks the box on the page, since an activity may have more than
  // one box there.
  pm::shell::ChangeBoxActivity(m, &m->dgrs[d1], unnamed, other, FALSE, b);

  const sPage* p = m->dgrs[d1].page;
  EXPECT_EQ(p->dabs[b].actid, other);
  EXPECT_EQ(p->hsegs[0].src_actid, other);
  EXPECT_EQ(p->hsegs[1].snk_actid, other);
  EXPECT_EQ(m->dgrs[d2].actid, other) << "the decomposition follows the box";
  EXPECT_EQ(m->dgrs[d2].page->links[ref].labref, other);
  EXPECT_EQ(m->cruds[0].act, other) << "data usage rows move to the new activity";
  // The slot stays in the array with inuse 0, so the indexes of the other activities do not shift
  // and can still be compared below.
  EXPECT_EQ(m->acts[unnamed].inuse, 0) << "an unnamed activity without boxes is deleted";
  EXPECT_EQ(m->acts[other].boxtype, 1);
  // The activity that gains the box leaves the method tree. An activity that loses its last box
  // but keeps its record is added to it, as the next test shows.
  EXPECT_TRUE(Logged("remove 1 " + std::to_string(other)));
}

TEST_F(BoxRecordsTest, NamedActivityLeftWithoutBoxesStaysAndReturnsToTheMethodTree) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  const int cut = Rec(m, "Cut");
  const int drill = Rec(m, "Drill");
  const int b = Box(m, d1, cut);
  extend_crud_table(m);
  // The same usage row as in the test before. Here it must stay with the old activity, because
  // that record survives the move.
  m->cruds[0] = sCrud{3, cut, 0, 1, 0};
  MakeCurrent(m, d1);

  pm::shell::ChangeBoxActivity(m, &m->dgrs[d1], cut, drill, FALSE, b);

  EXPECT_NE(m->acts[cut].inuse, 0);
  EXPECT_EQ(m->cruds[0].act, cut) << "a named activity keeps its data usage";
  // The entry carries the name as well as the id, so the record's name must still be readable when
  // the tree is told.
  EXPECT_TRUE(Logged("add 1 Cut " + std::to_string(cut)));
  EXPECT_EQ(m->dgrs[d1].page->dabs[b].actid, drill);
}

TEST_F(BoxRecordsTest, KeepingReferencesLeavesDecompositionsAndLinksAlone) {
  sModel* m = NewModel();
  const int top = Rec(m, "Top");
  // Makes Top the activity of the context diagram as well, so it is referred to by that diagram,
  // by its decomposition d1 and by a link on d1.
  m->dgrs[0].actid = top;
  const int b = Box(m, 0, top);
  const int d1 = NewDiagram(m, top, 0);
  const int other = Rec(m, "Other");
  const int ref = Link(m, d1, top, 1);
  // TRUE keeps the references: just the box record changes. The decomposition and the link go on
  // naming Top, which therefore must not be deleted.
  pm::shell::ChangeBoxActivity(m, &m->dgrs[0], top, other, TRUE, b);
  EXPECT_EQ(m->dgrs[0].page->dabs[b].actid, other);
  EXPECT_EQ(m->dgrs[d1].actid, top);
  EXPECT_EQ(m->dgrs[d1].page->links[ref].labref, top);
  EXPECT_NE(m->acts[top].inuse, 0);
}

TEST_F(BoxRecordsTest, ExplorerItemsAreReplacedAtTheirPositionAndLevel) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  const int cut = Rec(m, "Cut");
  const int drill = Rec(m, "Drill");
  const int b = Box(m, d1, cut);
  const int d2 = NewDiagram(m, drill, d1);  // drill is decomposed already
  // Both trees show the old activity's items: the activity at 7 (level
  // 2), its diagram at 3 (level 1).
  struct Explorer : pm::shell::NoModelExplorer {
    bool explorerExists() override { return true; }
  } explorer;
  // The explorer is a local of this test. The fixture's destructor clears the host pointer
  // afterwards.
  pm::shell::SetModelExplorerHost(&explorer);
  struct Trees : RecordingTrees {
    bool hasActivityTree() override { return true; }
    bool hasDiagramTree() override { return true; }
    // Answers 7 for whatever activity is asked about, so each 7 in the expected calls can be
    // traced back to this position.
    int findActivityItem(sModel*, int) override { return 7; }
    // Tree 0 is the activity tree, at level 2; another tree number means the diagram tree, at
    // level 1. Different levels show up a mix-up of the two trees.
    int itemLevel(int tree, int) override { return tree == 0 ? 2 : 1; }
    void removeActivityItem(sModel*, int id) override {
      calls.push_back("rmact " + std::to_string(id));
    }
    void setActivityItem(sModel*, int pos, int level, int dg, int id, int decomp) override {
      calls.push_back("setact " + std::to_string(pos) + " " + std::to_string(level) + " " +
                      std::to_string(dg) + " " + std::to_string(id) + " " + std::to_string(decomp));
    }
    int insertChildActivities(sModel*, int pos, int level, int dg) override {
      calls.push_back("kids " + std::to_string(pos) + " " + std::to_string(level) + " " +
                      std::to_string(dg));
      return pos;
    }
    void selectActivityItem(int item) override { calls.push_back("sel " + std::to_string(item)); }
    int findDiagramItem(sModel*, int) override { return 3; }
    // Returns the same position that findDiagramItem reports, and the diagrams are expected to be
    // inserted again at that position.
    int removeDiagramItem(sModel*, int dg) override {
      calls.push_back("rmdgr " + std::to_string(dg));
      return 3;
    }
    int insertChildDiagrams(sModel*, int pos, int level, int dg, BOOL map) override {
      calls.push_back("dgrs " + std::to_string(pos) + " " + std::to_string(level) + " " +
                      std::to_string(dg) + " " + std::to_string(map));
      return pos + 1;
    }
  } trees;
  // Takes the place of the fixture's log_, so the calls of this test land in trees.calls and
  // Logged() would not see them.
  pm::shell::SetExplorerTreeHost(&trees);

  pm::shell::ChangeBoxActivity(m, &m->dgrs[d1], cut, drill, FALSE, b);

  // The old items go first, then the new activity is set at the old place, position 7 and level 2.
  // Its children follow one row down and one level deeper, 8 and 3, and come from d2 because Drill
  // is already decomposed. The diagram branch is rebuilt last, at position 3 and level 1.
  const std::vector<std::string> want = {
      "rmact " + std::to_string(cut),
      "rmdgr " + std::to_string(d1),
      "setact 7 2 " + std::to_string(d1) + " " + std::to_string(drill) + " " + std::to_string(d2),
      "sel 7",
      "kids 8 3 " + std::to_string(d2),
      "sel 7",
      "dgrs 3 1 " + std::to_string(d1) + " 0"};
  std::vector<std::string> got;
  // rfind(prefix, 0) tests for a prefix. The method tree's "add" and "remove" entries are left
  // out, while "rmact" and "rmdgr" pass. A "refresh" would pass too and make the comparison fail.
  for (const auto& s : trees.calls)
    if (s.rfind("add", 0) != 0 && s.rfind("remove", 0) != 0) got.push_back(s);
  EXPECT_EQ(got, want);
}

// Adds a data flow model to the recording fixture. Build() has to run first in each test, since m
// is null and act is -1 until then.
class DataBoxTest : public BoxRecordsTest {
 protected:
  // A DFD model whose context diagram holds one activity box and the data
  // boxes of the stores given (record ids).
  void Build() {
    m = NewModel(kMethDfd);
    act = Rec(m, "Process", 2);
    Box(m, 0, act);
    MakeCurrent(m, 0);
  }
  // The two 4s are the record's box type and its kind. An orig of -1 makes the record a master;
  // another value is the index of the master it is an alias of.
  int Store(const char* name, int num, int orig = -1) { return Rec(m, name, 4, 4, orig, num); }
  sModel* m = nullptr;
  int act = -1;
};

TEST_F(DataBoxTest, RenamingAStoreToAnExistingStoreMakesItAnAliasWithoutANewNumber) {
  Build();
  const int orders = Store("Orders", 1);
  const int stock = Store("Stock", 2);
  Box(m, 0, orders, false);
  const int b = Box(m, 0, stock, false);
  // Stock is used only by this box: renaming it to "orders" reuses Orders.
  BOOL assigned = TRUE;
  // The leading blank and the small letter in " orders" must not hide the match with "Orders". The
  // 0 before b says that b is a box; the arrow test passes 1 and a segment index there. assigned
  // starts as TRUE, so the FALSE checked below must have been written by the call.
  const int got =
      pm::shell::SetDataBoxReferent(m, 4, -1, " orders", stock, 0, b, m->dgrs[0].page, &assigned);
  ASSERT_GE(got, 0);
  EXPECT_EQ(m->dgrs[0].page->dabs[b].actid, got);
  EXPECT_EQ(m->acts[got].orig, orders) << "an alias of the existing store";
  EXPECT_FALSE(assigned);
  // The global current activity follows the box to the record it now shows.
  EXPECT_EQ(g_activid, got);
  // Stock's identity (name and number) lives on in the dictionary.
  bool stockKept = false;
  // Searches all slots because the test does not settle which record carries Stock on. The name is
  // checked for null before a std::string is built from it.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].name && std::string(m->acts[i].name) == "Stock" &&
        m->acts[i].num == 2 && m->acts[i].orig == -1)
      stockKept = true;
  EXPECT_TRUE(stockKept);
  EXPECT_TRUE(Logged("refresh"));
}

TEST_F(DataBoxTest, RenamingASharedStoreChangesOnlyTheRenamedBox) {
  Build();
  const int orders = Store("Orders", 1);
  // An alias has no number of its own, hence -1; it points to Orders through orig.
  const int alias = Store("Orders", -1, orders);
  m->acts[alias].kind = 4;
  const int first = Box(m, 0, orders, false);
  const int second = Box(m, 0, alias, false);
  const int d1 = NewDiagram(m, act, 0, kDiagDecomposition, 0, kMethDfd);
  // A third box on another diagram uses the master directly, so the renaming has to look beyond
  // the current page.
  const int third = Box(m, d1, orders, false);

  BOOL assigned = FALSE;
  // "Invoices" matches no store, so the box becomes a new store. Its record is also the master of
  // the alias and is shown by the third box, so the old identity must move to another record
  // before the name is overwritten.
  const int got = pm::shell::SetDataBoxReferent(m, 4, -1, "Invoices", orders, 0, first,
                                                m->dgrs[0].page, &assigned);
  ASSERT_EQ(got, orders) << "the renamed box keeps its record";
  EXPECT_STREQ(m->acts[orders].name, "Invoices");
  EXPECT_EQ(m->acts[orders].orig, -1);
  EXPECT_TRUE(assigned) << "the renamed box is a new store with its own number";
  // Number 1 now belongs to the record that took over "Orders", so keeping it here would give two
  // stores the same number.
  EXPECT_NE(m->acts[orders].num, 1);
  // The other boxes show the old store, with the old name and number.
  const int keeper = m->dgrs[0].page->dabs[second].actid;
  EXPECT_EQ(keeper, alias);
  EXPECT_EQ(m->acts[keeper].orig, -1) << "the first alias took the old identity over";
  EXPECT_STREQ(m->acts[keeper].name, "Orders");
  EXPECT_EQ(m->acts[keeper].num, 1);
  // This box pointed to the renamed record itself. Without being redirected to the keeper it would
  // show "Invoices".
  EXPECT_EQ(m->dgrs[d1].page->dabs[third].actid, keeper);
}

TEST_F(DataBoxTest, TheCurrentNameWithOtherBlanksChangesNothing) {
  Build();
  const int orders = Store("Customer Orders", 1);
  const int b = Box(m, 0, orders, false);
  BOOL assigned = FALSE;
  // Both texts read "CustomerOrders" once the blanks are dropped, so this is no renaming. The
  // result -1 means that no record was set, and the stored spelling stays as it was.
  EXPECT_EQ(pm::shell::SetDataBoxReferent(m, 4, -1, "  Customer   Orders ", orders, 0, b,
                                          m->dgrs[0].page, &assigned),
            -1);
  EXPECT_STREQ(m->acts[orders].name, "Customer Orders");
  EXPECT_FALSE(Logged("refresh"));
}

TEST_F(DataBoxTest, ANewBoxGetsANewMasterWithTheNextNumber) {
  Build();
  Store("Orders", 1);
  // The box has no record yet: its activity is -1, and the same -1 is passed below as the old
  // record.
  const int b = Box(m, 0, -1, false);
  BOOL assigned = FALSE;
  // The last argument, 4, is the box type for the record to be created. An existing record could
  // supply it, but here there is none.
  const int got =
      pm::shell::SetDataBoxReferent(m, 4, -1, "Parts", -1, 0, b, m->dgrs[0].page, &assigned, 4);
  ASSERT_GE(got, 0);
  EXPECT_STREQ(m->acts[got].name, "Parts");
  EXPECT_EQ(m->acts[got].boxtype, 4);
  EXPECT_EQ(m->acts[got].orig, -1);
  EXPECT_TRUE(assigned);
  // Checks that a number was given and that it is not the 1 held by Orders, without fixing the
  // exact value.
  EXPECT_GE(m->acts[got].num, 0);
  EXPECT_NE(m->acts[got].num, 1);
  EXPECT_EQ(m->dgrs[0].page->dabs[b].actid, got);
  // Without a record and without the box's own kind nothing can be made.
  EXPECT_EQ(pm::shell::SetDataBoxReferent(m, 4, -1, "X", -1, 0, b, m->dgrs[0].page, &assigned), -1);
  // The box type is given here, so it is the null model that leads to -1.
  EXPECT_EQ(pm::shell::SetDataBoxReferent(nullptr, 4, -1, "X", -1, 0, b, nullptr, &assigned, 4),
            -1);
}

TEST_F(DataBoxTest, AnArrowReferentOfAnotherMasterIsShownThroughThatMaster) {
  Build();
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText("Invoice");
  const int master = Rec(m, nullptr, 5, 2, -1, 3);
  // The record refers to the arrow through xref and shares the arrow's name pointer instead of
  // holding a copy.
  m->acts[master].xref = icom;
  m->acts[master].name = m->icoms[icom].name;  // borrowed
  Box(m, 0, master, false);
  const int lnk = Link(m, 0, -1, 0);
  // The segment runs from the activity to no activity, and its free end carries the link. 0x40
  // sets bit 6 and leaves bit 5 clear, which is the case the last flag check needs.
  const int seg = HSeg(m, 0, act, -1, lnk, 0x40);
  BOOL assigned = FALSE;
  // Kind 2 asks for the arrow as referent, so no text is passed. The 1 says that seg is an arrow
  // segment, not a box.
  const int got =
      pm::shell::SetDataBoxReferent(m, 2, icom, nullptr, -1, 1, seg, m->dgrs[0].page, &assigned, 5);
  EXPECT_EQ(got, master) << "the arrow end refers to the existing master";
  const sPage* p = m->dgrs[0].page;
  EXPECT_EQ(p->links[lnk].labref, master);
  // The low two bits of lkflags hold the link's kind, and 2 marks a data box referent. The link
  // began with kind 0.
  EXPECT_EQ(p->links[lnk].lkflags & 3, 2);
  EXPECT_EQ(p->hsegs[seg].labd & 0x18, 0x18) << "bit 6 without bit 5 marks bits 3-4";
  // Comparing two char pointers with EXPECT_EQ compares addresses, so an equal copy of the text
  // would fail here.
  EXPECT_EQ(m->acts[master].name, m->icoms[icom].name) << "the name stays borrowed";
}

TEST_F(DataBoxTest, RenamingAnArrowReferentKeepsTheArrowsNameBorrowedOrOwnsTheNewOne) {
  Build();
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText("Invoice");
  const int rec = Rec(m, nullptr, 4, 2, -1, 3);
  m->acts[rec].xref = icom;
  m->acts[rec].name = m->icoms[icom].name;  // borrowed
  const int b = Box(m, 0, rec, false);
  BOOL assigned = FALSE;
  // The arrow's own name: nothing changes, the name stays the arrow's.
  EXPECT_EQ(
      pm::shell::SetDataBoxReferent(m, 4, rec, "invoice", rec, 0, b, m->dgrs[0].page, &assigned),
      rec);
  EXPECT_EQ(m->acts[rec].kind, 2);
  EXPECT_EQ(m->acts[rec].name, m->icoms[icom].name);
  // Another name: a named data box with its own copy; the arrow keeps its name.
  EXPECT_EQ(
      pm::shell::SetDataBoxReferent(m, 4, rec, "Bills", rec, 0, b, m->dgrs[0].page, &assigned),
      rec);
  EXPECT_EQ(m->acts[rec].kind, 4);
  EXPECT_STREQ(m->acts[rec].name, "Bills");
  EXPECT_NE(m->acts[rec].name, m->icoms[icom].name);
  EXPECT_STREQ(m->icoms[icom].name, "Invoice");
}

TEST_F(DataBoxTest, UsedElsewhereCountsOtherBoxesAndDataBoxReferentsOnly) {
  Build();
  const int orders = Store("Orders", 1);
  const int b = Box(m, 0, orders, false);
  const sPage* p0 = m->dgrs[0].page;
  EXPECT_FALSE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, b)) << "its own box only";
  // Box index -1 excludes no box, so the record's own box now counts as a use.
  EXPECT_TRUE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, -1));
  const int d1 = NewDiagram(m, act, 0, kDiagDecomposition, 0, kMethDfd);
  const int lnk = Link(m, d1, orders, 1);
  EXPECT_FALSE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, b)) << "kind 1 is no referent";
  // Changes the link's kind from 1 to 2 and nothing else, so the new answer is due to the kind.
  m->dgrs[d1].page->links[lnk].lkflags = 2;
  EXPECT_TRUE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, b));
  m->dgrs[d1].kind = 2;  // a node tree does not count
  EXPECT_FALSE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, b));
  m->dgrs[d1].kind = -5;  // a diagram held by a move does
  EXPECT_TRUE(pm::shell::IsRecordUsedElsewhere(m, orders, p0, b));
}

TEST_F(BoxRecordsTest, RenamingAnAliasRenamesItsMasterAndMarksTheDiagrams) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  const int alias = Rec(m, "Top", 1, 1, top);
  Box(m, d1, alias);
  MakeCurrent(m, d1);
  // The name goes through orig to the master. The alias keeps its own stored text, "Top".
  pm::shell::RenameActivityRecord(m, &m->dgrs[d1], alias, "Build Widget");
  EXPECT_STREQ(m->acts[top].name, "Build Widget");
  EXPECT_STREQ(m->acts[alias].name, "Top");
  EXPECT_NE(m->dgrs[d1].inuse & kDiagChanged, 0);
}

TEST_F(BoxRecordsTest, WrappingModeOneWrapsTheNameToTheLastBoxOnTheParentsDecomposition) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  const int cut = Rec(m, "Cut", 1, 0, top);  // its parent activity is Top
  Box(m, d1, cut, true, 10, 10);
  // Both boxes show the same activity, but their left edges differ, 10 and 300, so the edge noted
  // by the wrapper tells which box was used.
  const int last = Box(m, d1, cut, true, 300, 10);
  m->acttextinbox = 1;
  // Breaks the line at the first blank and notes the box's left edge.
  struct Wrap : pm::shell::NoBoxTextWrap {
    // The text must contain a blank: without one, find returns npos and replace throws.
    char* wrapTextToBox(const char* text, const int rect[4], int) override {
      wrappedLeft = rect[0];
      std::string s = text;
      s.replace(s.find(' '), 1, "\r\n");
      return pm::procdata::DupText(s.c_str());
    }
    int wrappedLeft = -1;
  } wrap;
  pm::shell::SetBoxTextWrapHost(&wrap);
  MakeCurrent(m, d1);
  pm::shell::RenameActivityRecord(m, &m->dgrs[d1], cut, "Cut\r\nto size");
  // The wrapper breaks at the first blank, so this result means it was handed "Cut to size": the
  // typed line break had become a blank first.
  EXPECT_STREQ(m->acts[cut].name, "Cut\r\nto size") << "the text without CRs, wrapped again";
  EXPECT_EQ(wrap.wrappedLeft, m->dgrs[d1].page->dabs[last].rect[0])
      << "the last box gives the size";

  // A named data box loses its line breaks.
  const int store = Rec(m, nullptr, 4, 4);
  // The wrapper is still installed and would turn "Big Store" into two lines, so the result also
  // shows that the wrapping does not reach a data box's final name.
  pm::shell::RenameActivityRecord(m, &m->dgrs[d1], store, "Big\r\nStore");
  EXPECT_STREQ(m->acts[store].name, "Big Store");
}

TEST(BoxRecordNames, BlanksAndCaseAreIgnoredAsAsked) {
  struct Case {
    const char* a;
    const char* b;
    bool caseless;
    bool same;
  };
  // Blanks inside a name are skipped too, so "A B" equals "AB". A null name equals an empty one,
  // and a name that is just the start of the other, "Order" and "Orders", does not match.
  const Case cases[] = {{"Orders", " Or ders\r\n", false, true}, {"Orders", "orders", false, false},
                        {"Orders", "orders", true, true},        {"", nullptr, false, true},
                        {"Order", "Orders", true, false},        {"A B", "AB", false, true}};
  for (const Case& c : cases) {
    // A null b is replaced by a word, because a std::string must not be built from null.
    SCOPED_TRACE(std::string(c.a) + " / " + (c.b ? c.b : "null"));
    EXPECT_EQ(pm::shell::SameNameIgnoringBlanks(c.a, c.b, c.caseless), c.same);
  }
}

}  // namespace
