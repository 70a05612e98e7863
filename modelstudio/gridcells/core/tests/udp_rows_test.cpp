// The list value item and the UDP definition row wrapper on small models.
// The sorted value list and the member writer belong to the dictionary
// editors above; here a plain list and a recording writer stand in for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/list_edit_ctrl_data.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/core/udp_list_calls.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/udp.h"

// The stand-in of the dictionary editors' sorted value list: items in the
// order they were added.
class CEditCtrlDataList {
 public:
  // Defined outside the anonymous namespace, because the overrides below take references to the
  // class of this name that the list host interface declares.
  std::vector<CListEditCtrlData> items;
};

namespace {

using pm::test::GridcellsTest;

// Reads the members as char pointers, so it fits text lists only; a character list stores bytes. A
// definition without a list gives an empty result.
std::vector<std::string> Members(const sModel* m, int d) {
  std::vector<std::string> out;
  const sUdfList* l = m->udfs[d].list;
  for (int i = 0; l && i < l->nstr; ++i) out.push_back(static_cast<char**>(l->vals)[i]);
  return out;
}

class UdpRowTest : public GridcellsTest {
 protected:
  // The members are built before this body runs, so lists_ is complete when it is registered.
  UdpRowTest() { pm::gridcells::SetUdpListHost(&lists_); }

  // The test's value list, the sort kind kept, and a text-list writer: -1
  // appends, another index replaces; it records the index it was asked for.
  class TestLists : public pm::gridcells::NoUdpLists {
   public:
    explicit TestLists(UdpRowTest& test) : test_(test) {}
    void emptyList(CEditCtrlDataList& l) override { l.items.clear(); }
    void addValue(CEditCtrlDataList& l, const CListEditCtrlData& i) override {
      l.items.push_back(i);
    }
    std::size_t itemCount(const CEditCtrlDataList& l) override { return l.items.size(); }
    CListEditCtrlData* itemAt(CEditCtrlDataList& l, std::size_t i) override {
      // The pointer goes into the vector, so adding an item can make it invalid. An index past the
      // end throws.
      return &l.items.at(i);
    }
    void setCurrentSortType(int kind) override { test_.sortKind = kind; }
    char* putUdfListMember(sUdfList* l, int, char* text, int* member, int* position,
                           BYTE) override {
      // Noted before the writer changes it, since member is also the output that tells the caller
      // which index was used.
      test_.asked.push_back(*member);
      *position = 0;
      if (*member >= l->nstr) {  // what a real writer would take as a member to replace
        *member = -4;
        return text;
      }
      if (*member < 0) {
        // n counts the allocated slots and nstr the used ones. Appending to a list of two with two
        // slots grows it to three, stores at index 2 and hands 2 back through member.
        l->vals = farzrecalloc(l->vals, l->n, l->n + 1, sizeof(char*));
        ++l->n;
        *member = l->nstr++;
      } else {
        // The list owns its texts, so the replaced one is freed before its pointer is overwritten.
        farzfree(static_cast<char**>(l->vals)[*member]);
      }
      static_cast<char**>(l->vals)[*member] = text;
      return text;
    }

   private:
    UdpRowTest& test_;
  };
  ~UdpRowTest() override {
    // The host pointer must be withdrawn here, as lists_ is destroyed right after this body.
    pm::gridcells::SetUdpListHost(nullptr);
    // Makes each test of this fixture fail if the scripted message box recorded an error.
    EXPECT_TRUE(box->Errors().empty());
  }

  // A value on the activity selecting one member of definition d.
  void Use(int d, short member) {
    // Zeroed first, so the fields not set here hold no leftovers; a count of 1 goes with the
    // single position in sel.one.
    sIudf value{};
    value.udf = d;
    value.val.sel.count = 1;
    value.val.sel.one = member;
    add_audf(m, act, &value, 0);
  }

  int sortKind = 0;
  std::vector<int> asked;
  TestLists lists_{*this};
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

TEST(ListEditCtrlDataTest, CopyIsIndependentAndReservedStartsAtZero) {
  struct Case {
    const char* text;
    int state, id, inUse;
    pm::uiresources::StringId prompt;
  };
  const pm::uiresources::StringId inUse = pm::uiresources::kStrUseAllInstancesMember;
  for (const Case& c :
       {Case{"Red", 0, 4, 1, inUse}, Case{"", 3, -1, 0, {}}, Case{"Blue", 1, -7, 2, inUse}}) {
    SCOPED_TRACE(c.text);
    CListEditCtrlData item(c.text, c.state, c.id, c.inUse, c.prompt);
    EXPECT_EQ(item.m_reserved, 0);
    // No constructor argument sets this field, so a value other than its starting 0 is needed to
    // tell copying from resetting.
    item.m_reserved = 9;
    CListEditCtrlData copy = item;
    EXPECT_EQ(copy.m_reserved, 9) << "all six fields copy";
    EXPECT_EQ(copy.m_deletePrompt, c.prompt);
    EXPECT_EQ(copy.m_inUse, c.inUse);
    copy.m_text += "changed";
    EXPECT_EQ(item.m_text, c.text);
    // Assignment is tried apart from copy construction, on an item that was made empty first.
    CListEditCtrlData assigned;
    assigned = item;
    assigned.m_text = "other";
    EXPECT_EQ(item.m_text, c.text);
    EXPECT_EQ(assigned.m_id, c.id);
  }
}

TEST_F(UdpRowTest, SettingAListTypeOnATextListLeavesAnEmptyListOfTheNewType) {
  const int d = TextList({"a", "b", "c"});
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  // The old members are text pointers and would make no sense as integers, so the change of type
  // drops them. A list type still needs a list object, hence an empty one and not null.
  EXPECT_TRUE(w.SetType(XVUdpDataType::kIntegerList));
  EXPECT_EQ(m->udfs[d].type, XVUdpDataType::kIntegerList);
  ASSERT_NE(m->udfs[d].list, nullptr);
  EXPECT_EQ(m->udfs[d].list->nstr, 0);
  // Back to a plain type: no list at all; refused types change nothing.
  EXPECT_TRUE(w.SetType(XVUdpDataType::kText));
  EXPECT_EQ(m->udfs[d].list, nullptr);
  // 0 marks a free slot, so taking it as a type would make the definition vanish from its own
  // table.
  EXPECT_FALSE(w.SetType(0));
  EXPECT_FALSE(w.SetType(14));
  EXPECT_EQ(m->udfs[d].type, XVUdpDataType::kText);
}

TEST_F(UdpRowTest, FormatSettingsKeepTheOtherBits) {
  struct Case {
    BYTE type, fmt;
    int setting;  // 'A' decimals, 'B' long date, 'C' multiple selection
    int value;
    BYTE expected;
  };
  using T = XVUdpDataType;
  // fmt holds the multiple-selection flag in its top bit and the decimals or date form in the low
  // seven. Setting 5 decimals on 0x80 gives 0x85, and 127 is the most the seven bits hold. Turning
  // the long date off clears all seven, so 0x85 becomes 0x80 and not 0x84.
  const Case cases[] = {
      {T::kRealList, 0x80, 'A', 5, 0x85},      {T::kReal, 0x03, 'A', 127, 0x7F},
      {T::kDateList, 0x80, 'B', 1, 0x81},      {T::kDate, 0x85, 'B', 0, 0x80},
      {T::kCommandList, 0x00, 'C', 1, 0x00},   {T::kTextList, 0x02, 'C', 1, 0x82},
      {T::kCharacterList, 0x80, 'C', 0, 0x00}, {T::kInteger, 0x00, 'C', 1, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " setting " << char(c.setting));
    const int d = Def(c.type, "U", {}, c.fmt);
    UDPDTWrapper w(m);
    ASSERT_TRUE(w.SetObjectId(d));
    if (c.setting == 'A') {
      EXPECT_TRUE(w.SetSettingA(static_cast<BYTE>(c.value)));
    }
    if (c.setting == 'B') {
      EXPECT_TRUE(w.SetSettingB(c.value));
    }
    if (c.setting == 'C') {
      // The call answers TRUE for the command list and the plain integer too, yet their fmt stays
      // 0: success does not mean that the flag was stored.
      EXPECT_TRUE(w.SetSettingC(c.value));
    }
    EXPECT_EQ(m->udfs[d].fmt, c.expected);
  }
}

TEST_F(UdpRowTest, SettingsAnswerOnlyForTheirTypes) {
  using T = XVUdpDataType;
  const int real = Def(T::kRealList, "R", {}, 0x83);
  const int date = Def(T::kDate, "D", {}, 0x01);
  UDPDTWrapper w(m);
  int v = -1;
  EXPECT_FALSE(w.GetSettingC(v)) << "unbound";
  ASSERT_TRUE(w.SetObjectId(real));
  EXPECT_TRUE(w.GetSettingA(v));
  // 0x83 splits into 3 decimals and the top bit. The flag comes back as 1 and not as 0x80.
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(w.GetSettingB(v));
  EXPECT_TRUE(w.GetSettingC(v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(w.SetObjectId(date));
  EXPECT_FALSE(w.GetSettingA(v));
  EXPECT_TRUE(w.GetSettingB(v));
  EXPECT_EQ(v, 1);
}

TEST_F(UdpRowTest, BindingToAFreeSlotFailsAndKeepsTheBinding) {
  const int first = Def(XVUdpDataType::kText, "First");
  const int free = Def(0);
  UDPDTWrapper w(m);
  EXPECT_EQ(w.GetObjectId(), -1);
  ASSERT_TRUE(w.SetObjectId(first));
  // The three refused kinds of index are a free slot, a negative one and the first past the table.
  for (int bad : {free, -1, m->udfslots}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(w.SetObjectId(bad));
    EXPECT_EQ(w.GetObjectId(), first);
  }
  std::string name;
  w.GetName(name);
  EXPECT_EQ(name, "First");
  // The count is of slots, so the free one is included.
  EXPECT_EQ(w.GetObjectCount(), 2);
}

TEST_F(UdpRowTest, NameAndDefinitionReachTheDefinition) {
  const int d = Def(XVUdpDataType::kText, "Old");
  UDPDTWrapper w(m);
  std::string text = "x";
  w.GetName(text);
  EXPECT_EQ(text, "") << "unbound";
  // The setters refuse while no definition is bound, where the getter just empties its argument.
  EXPECT_FALSE(w.SetName("N"));
  EXPECT_FALSE(w.SetDefinition("D"));
  ASSERT_TRUE(w.SetObjectId(d));
  EXPECT_TRUE(w.SetName("Owner"));
  EXPECT_TRUE(w.SetDefinition("Who owns it"));
  EXPECT_STREQ(m->udfs[d].name, "Owner");
  w.GetDefinition(text);
  EXPECT_EQ(text, "Who owns it");
  EXPECT_EQ(w.GetNameLabel(), "Name:");
  EXPECT_EQ(w.GetWrapperKind(), 0);
}

TEST_F(UdpRowTest, DeletingADefinitionWithValuesAsksWithBothNames) {
  SetText(m->name, "Plant");
  const int d = Def(XVUdpDataType::kText, "Owner");
  const int unused = Def(XVUdpDataType::kText, "Spare");
  sIudf value{};
  value.udf = d;
  add_audf(m, act, &value, 0);
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  // One stored value is enough to make CanDelete refuse and to lock the type. DeleteObject does
  // not rely on that answer: further down it removes the definition together with its values.
  EXPECT_FALSE(w.CanDelete());
  BYTE type = 0;
  int changeable = 1;
  w.GetType(type, changeable);
  EXPECT_EQ(type, XVUdpDataType::kText);
  EXPECT_EQ(changeable, 0);
  EXPECT_TRUE(w.ConfirmDelete(FALSE)) << "no question without asking";
  // The answer has to be lined up before the call that shows the question.
  box->Answer(IDNO);
  EXPECT_FALSE(w.ConfirmDelete(TRUE));
  box->Answer(IDYES);
  EXPECT_TRUE(w.ConfirmDelete(TRUE));
  // Three confirmations were asked for but only two questions shown, as the one with FALSE passed
  // without a box.
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text,
            "Are you sure you want to DELETE UDP\n\nOwner\n\nand all of its instances from "
            "modelPlant\n\n");
  EXPECT_EQ(box->Calls()[0].type & MB_ICONQUESTION, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(w.DeleteObject());
  EXPECT_EQ(m->udfs[d].type, 0);
  EXPECT_EQ(m->acts[act].nudis, 0) << "the values went with it";
  // The wrapper is bound to the other definition, which no object uses, so the number of questions
  // stays at two.
  ASSERT_TRUE(w.SetObjectId(unused));
  EXPECT_TRUE(w.ConfirmDelete(TRUE)) << "nothing to ask";
  EXPECT_EQ(box->Calls().size(), 2u);
}

TEST_F(UdpRowTest, CreateAppendsATextDefinitionAndBindsToIt) {
  // Takes index 0, so the new definition is expected at 1.
  Def(XVUdpDataType::kInteger, "Count");
  UDPDTWrapper w(m);
  // TestLists does not override the insertion, so the inherited default runs and the wrapper
  // reports failure.
  EXPECT_FALSE(w.CreateObject()) << "no definition table insertion yet";
  struct Asked {
    int position = 0, type = 0;
    // The starting fmt and name differ from the 0 and null expected later, so the checks show that
    // the insertion really received those values.
    BYTE fmt = 9;
    const char* name = "x";
  } asked;
  // The fixture's lists with a definition table insertion that records what
  // it was asked.
  class Inserting : public TestLists {
   public:
    Inserting(UdpRowTest& test, Asked& asked, std::function<int(BYTE)> def)
        : TestLists(test), asked_(asked), def_(std::move(def)) {}
    int insertUdf(int position, const char* name, int type, BYTE fmt, const RWBitVec*, sUdfList*,
                  char*) override {
      asked_ = {position, type, fmt, name};
      // Adds a real definition through the fixture and returns its index, which the wrapper then
      // binds to.
      return def_(static_cast<BYTE>(type));
    }

   private:
    Asked& asked_;
    std::function<int(BYTE)> def_;
  } inserting(*this, asked, [this](BYTE type) { return Def(type, ""); });
  pm::gridcells::SetUdpListHost(&inserting);
  EXPECT_TRUE(w.CreateObject());
  // -1 asks for the end of the table and not for a given slot.
  EXPECT_EQ(asked.position, -1);
  EXPECT_EQ(asked.type, XVUdpDataType::kText);
  EXPECT_EQ(asked.fmt, 0);
  EXPECT_EQ(asked.name, nullptr);
  EXPECT_EQ(w.GetObjectId(), 1);
}

TEST_F(UdpRowTest, MembersAfterAFreeSlotAreTheRowsOwnWithTheirInUseFlags) {
  TextList({"x", "y"}, false, "Before");
  Def(0);
  // Members in an order their values do not sort in: 0 "pear", 1 "apple",
  // 2 "fig"; only "pear" is used.
  const int d = TextList({"pear", "apple", "fig"}, false, "Fruit");
  Use(d, 0);
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  CEditCtrlDataList list;
  // Has to be gone after the load, which empties the list before it adds the rows.
  list.items.emplace_back("stale");
  ASSERT_TRUE(w.LoadValueList(list));
  EXPECT_EQ(sortKind, 1);
  ASSERT_EQ(list.items.size(), 3u);
  // The id is the member's index in the definition and not its row in the sorted list: "pear" is
  // shown last but keeps 0. Storing the list later finds the members by this id.
  const std::vector<std::pair<std::string, int>> expected = {{"apple", 1}, {"fig", 2}, {"pear", 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(list.items[i].m_text, expected[i].first);
    EXPECT_EQ(list.items[i].m_id, expected[i].second);
    EXPECT_EQ(list.items[i].m_state, kListValueAsRead);
    EXPECT_EQ(list.items[i].m_deletePrompt, pm::uiresources::kStrUseAllInstancesMember);
    EXPECT_EQ(list.items[i].m_inUse != 0, expected[i].first == "pear");
  }
}

TEST_F(UdpRowTest, LoadingAnswersFalseWithoutAListAndTakesTheSortKindOfTheType) {
  using T = XVUdpDataType;
  UDPDTWrapper w(m);
  CEditCtrlDataList list;
  EXPECT_FALSE(w.LoadValueList(list)) << "unbound";
  ASSERT_TRUE(w.SetObjectId(Def(T::kText, "Plain")));
  EXPECT_FALSE(w.LoadValueList(list));
  const std::pair<int, int> kinds[] = {{T::kCommandList, 6}, {T::kCharacterList, 2}};
  for (auto [type, kind] : kinds) {
    SCOPED_TRACE(type);
    // The helper stores text pointers whatever the type passed, which is why the character list is
    // rebuilt below.
    const int d = TextList({"b", "a"}, false, "L", static_cast<BYTE>(type));
    if (type == T::kCharacterList) {  // characters are stored as bytes
      // Both texts must be freed before the bytes are written, because 'b' and 'a' go into the
      // memory of the first pointer.
      farzfree(static_cast<char**>(m->udfs[d].list->vals)[0]);
      farzfree(static_cast<char**>(m->udfs[d].list->vals)[1]);
      static_cast<char*>(m->udfs[d].list->vals)[0] = 'b';
      static_cast<char*>(m->udfs[d].list->vals)[1] = 'a';
    }
    ASSERT_TRUE(w.SetObjectId(d));
    EXPECT_TRUE(w.LoadValueList(list));
    EXPECT_EQ(sortKind, kind);
    // The same list is loaded in both rounds, so a count of two also shows that the earlier rows
    // were cleared.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].m_text, "a");
    EXPECT_EQ(list.items[0].m_id, 1);
  }
}

TEST_F(UdpRowTest, DeletingMembersTwoAndFourInOneStoreRemovesExactlyThose) {
  const int d = TextList({"m0", "m1", "m2", "m3", "m4", "m5"});
  // A value on member 5 follows its member to index 3.
  Use(d, 5);
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  CEditCtrlDataList list;
  for (int i = 0; i < 6; ++i) list.items.emplace_back("m" + std::to_string(i), 0, i);
  // Removing member 2 shifts the later ones down, so "m4" is at index 3 when its turn comes. Going
  // on with the old index 4 would delete "m5" instead.
  list.items[2].m_state = kListValueRemoved;
  list.items[4].m_state = kListValueRemoved;
  // Cleared so that finding the flag set at the end proves that the store marked the model as
  // changed.
  m->mflags &= ~kModelChanged;
  ASSERT_TRUE(w.StoreValueList(list));
  EXPECT_EQ(Members(m, d), (std::vector<std::string>{"m0", "m1", "m3", "m5"}));
  // Removed rows stay in the list as hidden ones, so the positions of the other rows do not move.
  EXPECT_EQ(list.items[2].m_state, kListValueHidden);
  EXPECT_EQ(list.items[4].m_state, kListValueHidden);
  const int ids[] = {0, 1, 2, 3};  // m0, m1, m3, m5 at their new indexes
  int k = 0;
  for (int i : {0, 1, 3, 5}) EXPECT_EQ(list.items[static_cast<std::size_t>(i)].m_id, ids[k++]);
  // The value pointed at member 5; with two earlier members gone it must say 3 to go on meaning
  // "m5".
  EXPECT_EQ(m->acts[act].udis[0].val.sel.one, 3);
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

TEST_F(UdpRowTest, NewMembersAreAppendedAndTakeTheirIndex) {
  const int d = TextList({"a", "b"});
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  CEditCtrlDataList list;
  list.items.emplace_back("a", kListValueAsRead, 0);
  list.items.emplace_back("B", kListValueChanged, 1);
  // The list-value editor numbers new members -3, -4, ...; one made and
  // deleted again never reached the model.
  list.items.emplace_back("c", kListValueNew, -3);
  list.items.emplace_back("d", kListValueNew, -4);
  list.items.emplace_back("gone", kListValueRemoved, -5);
  ASSERT_TRUE(w.StoreValueList(list));
  // The unchanged "a" is not written, "B" replaces member 1, and each new row is passed as -1
  // whatever negative number the editor gave it. The row removed before it was stored causes no
  // call.
  EXPECT_EQ(asked, (std::vector<int>{1, -1, -1}));
  EXPECT_EQ(Members(m, d), (std::vector<std::string>{"a", "B", "c", "d"}));
  // The row takes the index the writer handed back, so a later store treats it as an existing
  // member.
  EXPECT_EQ(list.items[2].m_id, 2);
  EXPECT_EQ(list.items[3].m_id, 3);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(list.items[i].m_state, kListValueAsRead);
  EXPECT_EQ(list.items[4].m_state, kListValueHidden);
}

TEST_F(UdpRowTest, WithoutTheDictionaryEditorsNothingIsMadeOrWritten) {
  pm::gridcells::SetUdpListHost(nullptr);
  const int d = TextList({"a"});
  UDPDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(d));
  EXPECT_FALSE(w.CreateObject());
  // A failed creation leaves the earlier binding in place.
  EXPECT_EQ(w.GetObjectId(), d);
  CEditCtrlDataList list;
  list.items.emplace_back("new", kListValueNew, -1);
  // The load answers TRUE because the definition has a list, although the default host neither
  // clears the rows nor adds to them.
  EXPECT_TRUE(w.LoadValueList(list));
  EXPECT_EQ(list.items.size(), 1u) << "the default list takes nothing";
  // The store succeeds as well, and the row marked as new does not reach the model.
  EXPECT_TRUE(w.StoreValueList(list));
  EXPECT_EQ(Members(m, d), (std::vector<std::string>{"a"}));
}

TEST_F(UdpRowTest, KeywordsAndCategoriesOfTheRow) {
  SetText(m->udpcat_names[0], "Cost");
  SetText(m->udpcat_names[2], "Time");
  const int d = Def(XVUdpDataType::kText, "U", {});
  UDPDTWrapper w(m);
  std::vector<std::string> names;
  // The names belong to the model, so they can be read before a definition is bound. An unnamed
  // slot gives an empty text and is not left out, which keeps each index equal to the keyword
  // number.
  w.GetKeywords(names);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(m->udpcatslots));
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Cost", "", "Time"}));
  EXPECT_EQ(w.UdpTypesReserved(), 0);
  ASSERT_TRUE(w.SetObjectId(d));
  RWBitVec bits(3);
  bits.setBit(2);
  EXPECT_TRUE(w.SetCategories(bits));
  // Bit 2 is keyword 2, "Time"; it is checked in the model itself and then through the wrapper.
  EXPECT_TRUE(m->udfs[d].catbits->testBit(2));
  EXPECT_TRUE(w.GetCategories().testBit(2));
}

}  // namespace
