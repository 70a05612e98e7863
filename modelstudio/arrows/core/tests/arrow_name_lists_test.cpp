// The data model, entity and attribute name lists, their combo boxes and
// their order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/arrows/core/tests/arrow_data_fixture.h"
#include "procdata/core/ucid.h"

namespace pm::test {
namespace {

// Fills a model through the fixture, runs the name lists over it and compares what they give as
// pairs of text and tag. The pairs arrive by two paths: Walk steps an iterator by hand, while
// FillComboBox writes into a RecordingCombo, which keeps rows and selection in memory so that no
// window is needed. The expected tags are the numbers that Ent, Att and DataModel returned when
// the entries were made, so a right name with a wrong tag fails too.
class RecordingCombo : public XVNameCombo {
 public:
  void ResetContent() override {
    items.clear();
    selected = -1;
  }
  // The returned index is the row's place in items, which SetItemData and SetCurSel take; the tag
  // is 0 until SetItemData sets it.
  int AddString(const std::string& text) override {
    items.push_back({text, 0});
    return static_cast<int>(items.size()) - 1;
  }
  void SetItemData(int item, DWORD data) override { items[item].second = data; }
  void SetCurSel(int item) override { selected = item; }
  std::vector<std::pair<std::string, DWORD>> items;
  int selected = -1;
};

// Reset leaves the list before its first entry, so the increment comes ahead of the first read and
// its result ends the loop. The same list can be walked again.
std::vector<std::pair<std::string, DWORD>> Walk(XVBaseNameListIter& list) {
  std::vector<std::pair<std::string, DWORD>> out;
  list.Reset();
  while (++list) out.emplace_back(list.GetCurrent(), list.GetTag());
  return out;
}

using NameListTest = ArrowDataTest;

TEST_F(NameListTest, AttributesOfAllEntitiesInTableOrderWithAlternateTexts) {
  const int e1 = Ent("Customer"), e2 = Ent("Invoice");
  const int a1 = Att(e2, "Number");
  const int a2 = Att(e1, "Name");
  m->atts[a2].parentname = pm::procdata::DupText("CUST");
  const int a3 = Att(e1, "Hidden");
  // Without the in-use flag the attribute drops out of both walks below.
  m->atts[a3].eflags = 0x40;
  const int a4 = Att(e1, "City");
  m->atts[a4].parentname = pm::procdata::DupText("");
  XVAttributeListIter all(m, -1);
  EXPECT_EQ(Walk(all), (std::vector<std::pair<std::string, DWORD>>{
                           {"Number", a1}, {"CUST.Name", a2}, {"City", a4}}));
  XVAttributeListIter one(m, e1);
  // Customer owns Name, Hidden and City; Hidden is left out, which gives 2.
  EXPECT_EQ(Walk(one).size(), 2u);
  XVAttributeListIter none(nullptr, -1);
  EXPECT_TRUE(Walk(none).empty());
  m->atts[a3].eflags = kEntityInUse;
}

TEST_F(NameListTest, EntitiesNeedFlag10Or40AndAName) {
  struct Case {
    const char* name;
    BYTE flags;
    bool named;
    bool listed;
  };
  for (const Case& c : {Case{"0x10", 0x10, true, true}, Case{"0x40", 0x50, true, true},
                        Case{"neither", 0x01, true, false}, Case{"no name", 0x10, false, false}}) {
    SCOPED_TRACE(c.name);
    // A fresh model for each case keeps the entity of the case before out of the count.
    BuildTree();
    const int e = Ent("Customer");
    m->ents[e].eflags = c.flags;
    if (!c.named) {
      farzfree(m->ents[e].name);
      // Cleared after the free so that the model keeps no dangling pointer.
      m->ents[e].name = nullptr;
    }
    XVEntityListIter list(m);
    // 0x01 has neither bit, and 0x10 without a name is not enough, so both of those cases give 0.
    EXPECT_EQ(Walk(list).size(), c.listed ? 1u : 0u);
    m->ents[e].eflags |= kEntityInUse;
  }
}

// Same-named entities of one source are told apart as the list is walked:
// the first gets the next free suffix, the second keeps its name.
TEST_F(NameListTest, TwinEntitiesAreRenamedAsTheyAreListed) {
  BuildTree();
  const int first = Ent("Order");
  const int second = Ent("Order");
  const int other = Ent("Bill");
  XVEntityListIter list(m);
  EXPECT_EQ(Walk(list),
            (std::vector<std::pair<std::string, DWORD>>{{"Bill", static_cast<DWORD>(other)},
                                                        {"Order-1", static_cast<DWORD>(first)},
                                                        {"Order", static_cast<DWORD>(second)}}));
  EXPECT_STREQ(m->ents[first].name, "Order-1");
  EXPECT_EQ(Walk(list).size(), 3u);
}

TEST_F(NameListTest, DataModelComboStartsWithNoneAndShowsTheIdentifier) {
  const BYTE guid[16] = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16};
  const PtUCObjectId id(guid, 42);
  DataModel("Sales", &id);
  DataModel("Orphan", nullptr);
  const int second = DataModel("Stock", &id);
  XVTVModelListIter list(m);
  for (LONG selected : {LONG{-1}, LONG{second}}) {
    SCOPED_TRACE(selected);
    RecordingCombo combo;
    list.FillComboBox(combo, selected);
    ASSERT_EQ(combo.items.size(), 3u) << "a data model without identifier is left out";
    EXPECT_EQ(combo.items[0], (std::pair<std::string, DWORD>{"< None >", DWORD(-1)}));
    // The first three guid fields are read low byte first, so 4, 3, 2, 1 prints as 01020304; the
    // last eight bytes print in order, and 42 is 2A in hex.
    EXPECT_EQ(combo.items[1].first, "Sales {01020304-0506-0708-090A-0B0C0D0E0F10}+0000002A");
    EXPECT_EQ(combo.items[2].second, static_cast<DWORD>(second));
    // Asking for -1 does not pick row 0, though that row's tag is -1 too. Stock is at 2, after "<
    // None >" and Sales.
    EXPECT_EQ(combo.selected, selected == -1 ? -1 : 2);
  }
  // The "< None >" row belongs to the combo box alone; the walk gives only Sales and Stock.
  EXPECT_EQ(Walk(list).size(), 2u);
}

TEST_F(NameListTest, EntityComboSelectsTheTaggedEntity) {
  Ent("Customer");
  const int e = Ent("Invoice");
  XVEntityListIter list(m);
  RecordingCombo combo;
  list.FillComboBox(combo, e);
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(combo.items[combo.selected].first, "Invoice");
  // Drops the first fill's selection, so the check below judges the second fill, whose tag 999
  // matches no entity.
  combo.selected = -1;
  list.FillComboBox(combo, 999);
  EXPECT_EQ(combo.selected, -1);
}

// Both lists walk their sorted search indexes: by name, not by table slot.
TEST_F(NameListTest, DataModelAndEntityListsWalkTheirSortedIndexes) {
  const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const PtUCObjectId id(guid, 7);
  const int stock = DataModel("Stock", &id);
  // Made after Stock but expected first, so slot order would fail here.
  const int sales = DataModel("Sales", &id);
  XVTVModelListIter models(m);
  EXPECT_EQ(Walk(models),
            (std::vector<std::pair<std::string, DWORD>>{{"Sales", static_cast<DWORD>(sales)},
                                                        {"Stock", static_cast<DWORD>(stock)}}));
  const int invoice = Ent("Invoice"), customer = Ent("Customer"), bill = Ent("Bill");
  XVEntityListIter entities(m);
  EXPECT_EQ(Walk(entities),
            (std::vector<std::pair<std::string, DWORD>>{{"Bill", static_cast<DWORD>(bill)},
                                                        {"Customer", static_cast<DWORD>(customer)},
                                                        {"Invoice", static_cast<DWORD>(invoice)}}));
  // Added after the list was constructed and already walked; it sorts ahead of Bill, so it must
  // come first.
  const int later = Ent("Account");
  EXPECT_EQ(Walk(entities).front().second, static_cast<DWORD>(later))
      << "a reset reads the model again";
}

}  // namespace
}  // namespace pm::test
