// The arrow association data: check changes to marks, marks to records,
// the snapshot that Cancel restores, and the tree it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/arrows/core/tests/arrow_data_fixture.h"
#include "modelstudio/arrows/core/tests/fake_ck_tree.h"

namespace pm::test {
namespace {

// Drives XVArrowAssocData through a fake check tree over a small model and compares the
// association table with the expected rows. The usual path is to create records, call Edit to load
// them as marks, change check states in the tree, and call StoreChecks to turn the marks back into
// records. Commit and RevertData then show which state of the table Cancel brings back. This page
// sink only counts its notifications, for the test that attaches it.
class CountingPage : public XVPropertyPageSink {
 public:
  void OnDataChanged() override { ++changes; }
  int changes = 0;
};

// Customer has two attributes and Invoice none, so both kinds of entity item are covered. The
// second arrow shows whether changes to the edited one leave foreign records alone.
class ArrowAssocDataTest : public ArrowDataTest {
 protected:
  void SetUp() override {
    customer = Ent("Customer");
    name = Att(customer, "Name");
    city = Att(customer, "City");
    invoice = Ent("Invoice");
    arrow = Arrow("Orders");
    other = Arrow("Returns");
  }
  // A data object over the model, its tree filled, editing `arrow`.
  std::unique_ptr<XVArrowAssocData> Edit() {
    auto data = std::make_unique<XVArrowAssocData>(XVModel(m));
    // The tree gets its data object before the first fill, and the refill follows SetArrow so that
    // the items show that arrow's marks. Tests create their records before calling Edit, so that
    // they are there when the arrow is loaded.
    tree.SetData(data.get());
    data->FillTree(&tree);
    data->SetArrow(arrow);
    data->Refill(&tree);
    return data;
  }
  int Item(const char* text) { return tree.Find(text); }
  // Expands the entity item as the user does.
  void Expand(XVArrowAssocData& data, const char* entity) {
    data.OnExpanding(&tree, Item(entity), FALSE);
  }
  // Puts the rows in a fixed order, so that a comparison does not depend on which table slots the
  // records landed in.
  std::vector<AssocRow> Sorted() const {
    auto rows = Rows();
    std::sort(rows.begin(), rows.end(), [](const AssocRow& a, const AssocRow& b) {
      return std::tie(a.icom, a.ent, a.att) < std::tie(b.icom, b.ent, b.att);
    });
    return rows;
  }

  FakeCkTree tree;
  int customer = -1, name = -1, city = -1, invoice = -1, arrow = -1, other = -1;
};

TEST_F(ArrowAssocDataTest, FillListsNamedListedEntitiesWithPlaceholdersForAttributes) {
  const int hidden = Ent("Hidden");
  m->ents[hidden].eflags = 0;
  const int nameless = Ent("x");
  farzfree(m->ents[nameless].name);
  // Cleared after the free, so that the model does not hold on to a released name.
  m->ents[nameless].name = nullptr;
  auto data = Edit();
  // Customer, its placeholder and Invoice; the entity without flags and the one without a name are
  // left out.
  ASSERT_EQ(tree.GetCount(), 3);
  EXPECT_EQ(tree.Items()[0].text, "Customer");
  EXPECT_EQ(tree.Items()[0].picture, 23043u);
  EXPECT_EQ(tree.Items()[1].text, "Dummy");
  EXPECT_EQ(tree.Items()[1].data, -1);
  EXPECT_EQ(tree.Items()[2].text, "Invoice") << "no placeholder without attributes";
  EXPECT_TRUE(data->HasChildItems(&tree, Item("Customer"), 0));
  EXPECT_FALSE(data->HasChildItems(&tree, Item("Customer"), 1));
  EXPECT_FALSE(data->HasChildItems(&tree, Item("Invoice"), 0));
  EXPECT_EQ(data->GetState(), XVArrowAssocData::kIdle);
  m->ents[hidden].eflags = kEntityInUse;  // so that the model frees it
}

TEST_F(ArrowAssocDataTest, ExpansionSortsAttributesByShownTextAndCollapseRestoresThePlaceholder) {
  m->atts[name].parentname = pm::procdata::DupText("zeta");
  Assoc(arrow, customer, city);
  auto data = Edit();
  Expand(*data, "Customer");
  // The placeholder gave way to two attributes: 3 - 1 + 2 = 4 items.
  ASSERT_EQ(tree.GetCount(), 4);
  EXPECT_EQ(tree.Items()[1].text, "City");
  EXPECT_EQ(tree.Items()[1].state, 1) << "marked attribute checked";
  EXPECT_EQ(tree.Items()[2].text, "zeta") << "the alternate text is shown";
  EXPECT_EQ(tree.Items()[2].picture, 23044u);
  EXPECT_EQ(Rows().size(), 1u) << "states set during the expansion change nothing";
  data->OnCollapsed(&tree, Item("Customer"), FALSE);
  EXPECT_EQ(tree.GetCount(), 3);
  EXPECT_EQ(tree.Items()[1].text, "Dummy");
}

// Each case runs a full round from records to marks and back. In the expected rows the first
// record of an entity carries 0x01 and a further one 0, as when Customer is checked with both
// attributes.
TEST_F(ArrowAssocDataTest, ChecksBecomeRecordsWithOneEntityRecordEach) {
  // Entities and attributes by role: 0 customer, 1 invoice; attributes 0
  // name, 1 city, -1 none.
  const auto ent = [&](int r) { return r == 0 ? customer : invoice; };
  const auto att = [&](int r) { return r == 0 ? name : (r == 1 ? city : -1); };
  // The preset pairs are entity and attribute roles stored before the edit. The expected rows are
  // entity role, attribute role and flags, listed in the order Sorted gives.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> preset;
    std::function<void(XVArrowAssocData&)> act;
    std::vector<std::tuple<int, int, int>> rows;
  };
  const std::vector<Case> cases = {
      {"entity checked whole",
       {},
       [&](XVArrowAssocData&) { tree.SetCheckState(Item("Invoice"), 3); },
       {{1, -1, 0x01}}},
      {"one attribute of an unchecked entity",
       {},
       [&](XVArrowAssocData& d) {
         Expand(d, "Customer");
         tree.SetCheckState(Item("Name"), 1);
       },
       {{0, 0, 0x01}}},
      {"unchecking its only attribute keeps the entity",
       {{0, 0}},
       [&](XVArrowAssocData& d) {
         Expand(d, "Customer");
         tree.SetCheckState(Item("Name"), 0);
       },
       {{0, -1, 0x01}}},
      {"entity unchecked drops all its records",
       {{0, 0}, {0, 1}},
       [&](XVArrowAssocData&) { tree.SetCheckState(Item("Customer"), 0); },
       {}},
      {"entity checked fully marks every listed attribute",
       {},
       [&](XVArrowAssocData&) { tree.SetCheckState(Item("Customer"), 1); },
       {{0, 0, 0x01}, {0, 1, 0}}},
      {"state 2 changes nothing",
       {{0, 1}},
       [&](XVArrowAssocData&) { tree.SetCheckState(Item("Customer"), 2); },
       {{0, 1, 0x01}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one model, so the records left by the previous case are released first;
    // slots already free are skipped.
    for (int i = 0; i < m->assocslots; ++i)
      if (m->assocs[i].icom != kFreeDataUsageSlot) Free(m->assocs, m->assoc_ids, m->nassocs, i);
    for (auto [e, a] : c.preset) Assoc(arrow, ent(e), att(a));
    // The loaded records carry the entity record bit on their first one.
    bool first = true;
    // Only the first record of the arrow gets the bit, which is enough because each preset uses a
    // single entity.
    for (int i = 0; i < m->assocslots; ++i)
      if (m->assocs[i].icom == arrow && first) {
        m->assocs[i].aflags = 0x01;
        first = false;
      }
    auto data = Edit();
    c.act(*data);
    // The check changes have only set marks so far; this call writes the records that are
    // compared.
    data->StoreChecks();
    std::vector<AssocRow> want;
    for (auto [e, a, f] : c.rows) want.push_back({arrow, ent(e), att(a), f});
    EXPECT_EQ(Sorted(), want);
  }
}

TEST_F(ArrowAssocDataTest, CheckChangesTellTheOwningPage) {
  CountingPage page;
  auto data = Edit();
  data->AttachPage(&page);
  tree.SetCheckState(Item("Invoice"), 3);
  // The page is attached after Edit, so the fill is not counted and the one check change gives
  // exactly 1.
  EXPECT_EQ(page.changes, 1);
  // Between the begin and end calls the data object counts as busy, so the uncheck neither reaches
  // the page nor clears the mark set before.
  data->BeginChildUpdate(&tree, 0, 0);
  tree.SetCheckState(Item("Invoice"), 0);
  data->EndChildUpdate(&tree, 0, 0);
  EXPECT_EQ(page.changes, 1) << "changes while busy are ignored";
  EXPECT_TRUE(m->ents[invoice].marks & 0x20);
}

// StoreChecks twice without Load (Commit then OK) must not add the new
// attribute's record again.
TEST_F(ArrowAssocDataTest, SecondStoreWithoutLoadAddsNothingAgain) {
  auto data = Edit();
  Expand(*data, "Customer");
  tree.SetCheckState(Item("Name"), 1);
  tree.SetCheckState(Item("Invoice"), 3);
  data->StoreChecks();
  const auto once = Sorted();
  // One record for Customer with Name and one for Invoice.
  ASSERT_EQ(once.size(), 2u);
  data->Commit();
  // StoreData is the second store, with no load in between. Both the rows and the table's own
  // count must stay at two.
  data->StoreData(&tree);
  EXPECT_EQ(Sorted(), once);
  EXPECT_EQ(m->nassocs, 2);
}

// The table starts with Invoice, and the commit leaves only Customer. Later edits and even Clear
// must give way to that committed table, not to the one the test began with.
TEST_F(ArrowAssocDataTest, CancelRestoresTheTableOfTheLastCommit) {
  Assoc(arrow, invoice);
  m->assocs[0].aflags = 0x01;
  auto data = Edit();
  tree.SetCheckState(Item("Customer"), 3);
  data->StoreChecks();
  tree.SetCheckState(Item("Invoice"), 0);
  data->StoreChecks();
  data->Commit();
  const auto committed = Sorted();
  ASSERT_EQ(committed, (std::vector<AssocRow>{{arrow, customer, -1, 0x01}}));
  tree.SetCheckState(Item("Invoice"), 3);
  data->StoreChecks();
  data->Clear();
  data->RevertData(&tree);
  EXPECT_EQ(Sorted(), committed);
}

TEST_F(ArrowAssocDataTest, ClearThenCancelBringsTheDataBack) {
  Assoc(arrow, customer, name);
  Assoc(other, invoice);
  const auto before = Sorted();
  auto data = Edit();
  data->Clear();
  // Clear removes the records of the edited arrow only; the record of Returns stays, with its
  // flags still 0.
  EXPECT_EQ(Sorted(), (std::vector<AssocRow>{{other, invoice, -1, 0}}));
  EXPECT_FALSE(m->ents[customer].marks & 0x20) << "cleared data is loaded again";
  data->RevertData(&tree);
  EXPECT_EQ(Sorted(), before);
}

// The stay-open Cancel, then Cancel: the second must not swap the edited
// table back in.
TEST_F(ArrowAssocDataTest, SecondCancelKeepsTheRestoredTable) {
  Assoc(arrow, invoice);
  const auto before = Sorted();
  auto data = Edit();
  // Stored but not committed, so the first cancel has a changed table to replace.
  tree.SetCheckState(Item("Customer"), 3);
  data->StoreChecks();
  data->RevertData(&tree);
  data->RevertData(&tree);
  EXPECT_EQ(Sorted(), before);
  EXPECT_FALSE(m->ents[customer].marks & 0x20) << "marks follow the restored table";
}

TEST_F(ArrowAssocDataTest, CommitTurnsChangeMarksIntoCommittedMarks) {
  // Both model flags are set before the edit, so that the arrow's change marks and the record's
  // carry bit can be checked.
  m->mflags = kModelMergeControl | kModelMergeSub;
  auto data = Edit();
  tree.SetCheckState(Item("Invoice"), 3);
  data->StoreChecks();
  // The mask takes in both marks: a store sets 0x10, and the commit replaces it with 0x20 instead
  // of adding to it.
  EXPECT_EQ(m->icoms[arrow].inuse & 0x30, 0x10);
  data->Commit();
  EXPECT_EQ(m->icoms[arrow].inuse & 0x30, 0x20);
  EXPECT_EQ(Rows()[0].flags, 0x03) << "entity record with the carry bit";
}

TEST_F(ArrowAssocDataTest, RefusedItemShowsTheTreeIsFull) {
  tree.SetLimit(2);
  // The answer is set up before Edit because the message comes while the tree is being filled.
  AnswerBoxes(1);
  Edit();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The tree control is full.");
  EXPECT_EQ(tree.GetCount(), 2) << "Customer and its placeholder; Invoice left out";
}

// The states are 0 for an unmarked entity, 3 for the entity without any attribute, 1 with all of
// them and 2 with only some. Two cases give 2, so that a missing attribute is noticed at either
// position.
TEST_F(ArrowAssocDataTest, CheckStatesOfEntitiesFollowTheirMarks) {
  struct Case {
    const char* name;
    bool entity, nameMarked, cityMarked;
    long state;
  };
  for (const Case& c :
       {Case{"nothing", false, false, false, 0}, Case{"whole entity", true, false, false, 3},
        Case{"every attribute", true, true, true, 1},
        Case{"first attribute only", true, true, false, 2},
        Case{"second attribute only", true, false, true, 2}}) {
    SCOPED_TRACE(c.name);
    XVModel x(m);
    // All cases use the same model, so the marks of the previous one are cleared first.
    x.ClearEntityMarks(5);
    x.ClearAttributeMarks(5);
    if (c.entity) x.SetEntityMark(customer, 5);
    if (c.nameMarked) x.SetAttributeMark(name, 5);
    if (c.cityMarked) x.SetAttributeMark(city, 5);
    EXPECT_EQ(XVEntityCheckStateVector(x)[customer], c.state);
  }
}

TEST_F(ArrowAssocDataTest, LoadIgnoresIndexesOutsideTheTables) {
  // Both indexes lie past the end of their tables. A good record follows, to show that the load
  // goes on after the bad one.
  Assoc(arrow, m->entslots + 3, m->attslots + 9);
  Assoc(arrow, customer, name);
  m->assocs[1].aflags = 0x01;
  auto data = Edit();
  EXPECT_TRUE(m->ents[customer].marks & 0x20);
  EXPECT_TRUE(m->atts[name].marks & 0x20);
}

TEST_F(ArrowAssocDataTest, CopyInReplacesOnlyWithAnotherValidArrow) {
  Assoc(other, invoice);
  Assoc(other, customer, name);
  Assoc(other, customer, city);
  Assoc(arrow, customer);
  auto data = Edit();
  data->CopyIn(arrow);
  data->CopyIn(-1);
  // Three records of Returns and one of Orders: copying the arrow onto itself or from -1 changed
  // nothing.
  EXPECT_EQ(Rows().size(), 4u);
  // Empties the edited arrow, so that the rows found afterwards can only come from the copy.
  data->Clear();
  data->CopyIn(other);
  std::vector<AssocRow> mine;
  for (const auto& r : Rows())
    if (r.icom == arrow) mine.push_back(r);
  // One entity record per copied entity.
  EXPECT_EQ(mine, (std::vector<AssocRow>{{arrow, invoice, -1, 0x01},
                                         {arrow, customer, name, 0x01},
                                         {arrow, customer, city, 0}}));
  EXPECT_TRUE(m->ents[invoice].marks & 0x20);
  data->MarkArrowsWithData();
  EXPECT_TRUE(m->icoms[arrow].inuse & 0x08);
  EXPECT_EQ(data->GetArrowName(), "Orders");
}

}  // namespace
}  // namespace pm::test
