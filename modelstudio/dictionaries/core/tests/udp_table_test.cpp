// The UDP definition table: order changes carry every reference along,
// keyword slots, the format byte and the member tables of list UDPs.
#include "modelstudio/dictionaries/core/udp_table.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/tests/udp_fixture.h"
#include "procdata/core/intl.h"

namespace pm::test {
namespace {

using Ints = std::vector<int>;

class UdpTableTest : public UdpTest {
 protected:
  // Five integer definitions D0..D4; an activity with values of D0 and D3,
  // an arrow with a record of no definition and values of D1 and D3 (kept in
  // that order), and a
  // swim-lane page ruled by D0 with lanes from D3.
  void Build() {
    // Def appends, so D0 to D4 get the indexes 0 to 4, on which the expected numbers in the tests
    // rest.
    for (const char* n : {"D0", "D1", "D2", "D3", "D4"}) Def(n, XVUdpDataType::kInteger);
    act = Activity({IntegerValue(0, 10), IntegerValue(3, 13)});
    // Added as 3, 1, -1 but held as -1, 1, 3: adding a record places it by its definition index.
    arrow = Arrow({IntegerValue(3, 3), IntegerValue(1, 1), IntegerValue(-1, 0)});
    page = SwimLanePage(0, 3);
    // Building sets the change mark, so it is cleared here; Changed() then tells only of the call
    // under test.
    m->mflags &= ~kModelChanged;
  }
  Ints ActivityUdfs() const { return UdfsOf(m->acts[act].udis, m->acts[act].nudis); }
  Ints ArrowUdfs() const { return UdfsOf(m->icoms[arrow].udis, m->icoms[arrow].nudis); }

  int act = -1, arrow = -1;
  sPage* page = nullptr;
};

TEST_F(UdpTableTest, InsertAtZeroRaisesEveryValueRulerAndLaneIndex) {
  Build();
  EXPECT_EQ(insert_udf(0, "New", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(m->nudfs, 6);
  EXPECT_EQ(Name(0), "New");
  EXPECT_EQ(Name(1), "D0");
  // Indexes at or above the insert position go up by one, so 0 and 3 become 1 and 4. Without that,
  // the values would pass to the neighbouring definitions.
  EXPECT_EQ(ActivityUdfs(), (Ints{1, 4}));
  EXPECT_EQ(ArrowUdfs(), (Ints{-1, 2, 4})) << "a record of no definition keeps -1";
  EXPECT_EQ(page->ruler->GetUdpId(), 1);
  EXPECT_EQ(page->lane_udf, 4);
  // Even with null keywords a definition gets its own empty set, as long as the slot count, so
  // callers can set a bit at once.
  ASSERT_NE(m->udfs[0].catbits, nullptr);
  EXPECT_EQ(m->udfs[0].catbits->length(), static_cast<std::size_t>(m->udpcatslots));
  EXPECT_TRUE(Changed());
}

TEST_F(UdpTableTest, InsertInTheMiddleOrPastTheEnd) {
  Build();
  EXPECT_EQ(insert_udf(2, "Mid", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr), 2);
  // Only indexes from 2 upwards move: the value of D0 stays at 0 and that of D3 goes from 3 to 4.
  EXPECT_EQ(ActivityUdfs(), (Ints{0, 4}));
  EXPECT_EQ(page->ruler->GetUdpId(), 0);
  // With six definitions present, 99 lands at index 6. A negative position also appends, which Def
  // relies on when it passes -1.
  EXPECT_EQ(insert_udf(99, "End", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr), 6);
  EXPECT_EQ(insert_udf(-3, "End2", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr), 7);
  EXPECT_EQ(ActivityUdfs(), (Ints{0, 4}));
}

TEST_F(UdpTableTest, InsertOfABadTypeChangesNothingNotEvenTheChangeMark) {
  Build();
  // The valid types used in these tests lie from 1 to 13, so 0 and 14 stand just outside both
  // ends. The type must be checked before a reference is raised, or a refused insert would leave
  // the values shifted.
  for (int type : {0, 14, 200}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(insert_udf(0, "Bad", type, 0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(m->nudfs, 5);
    EXPECT_FALSE(Changed());
    EXPECT_EQ(ActivityUdfs(), (Ints{0, 3}));
  }
}

TEST_F(UdpTableTest, InsertCopiesTheGivenKeywordsAndTakesTheMemberTable) {
  RWBitVec keywords(static_cast<std::size_t>(m->udpcatslots));
  keywords.setBit(4);
  auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  const int u = insert_udf(0, "L", XVUdpDataType::kTextList, 0x80, &keywords, list, nullptr);
  // The caller's set is changed after the insert; bit 4 surviving in the definition shows that the
  // bits were copied.
  keywords.clearBit(4);
  EXPECT_TRUE(m->udfs[u].catbits->testBit(4));
  // The member table, unlike the keywords, is taken over by pointer, so the caller must not free
  // it.
  EXPECT_EQ(m->udfs[u].list, list);
  EXPECT_EQ(m->udfs[u].fmt, 0x80);
}

TEST_F(UdpTableTest, SwapMovesEveryReferenceWithItsDefinition) {
  Build();
  swap_udfs(0, 3);
  EXPECT_EQ(Name(0), "D3");
  EXPECT_EQ(Name(3), "D0");
  // Only the index inside each record changes, and the records keep their places. After a swap
  // they can therefore stand out of index order, as 3, 0 here and -1, 1, 0 on the arrow.
  EXPECT_EQ(ActivityUdfs(), (Ints{3, 0}));
  EXPECT_EQ(ArrowUdfs(), (Ints{-1, 1, 0}));
  EXPECT_EQ(page->ruler->GetUdpId(), 3);
  EXPECT_EQ(page->lane_udf, 0);
  // The values still belong to the definitions they were made for.
  EXPECT_EQ(m->acts[act].udis[0].val.ival, 10);
  EXPECT_EQ(Name(m->acts[act].udis[0].udf), "D0");
  EXPECT_TRUE(Changed());
}

TEST_F(UdpTableTest, KeywordsByExactNameAndFreedSlotsReusedLowestFirst) {
  const int a = AddUDPCategory(m, "Cost");
  EXPECT_EQ(AddUDPCategory(m, "Cost"), a) << "same name, same case: the old slot";
  const int b = AddUDPCategory(m, "cost");
  EXPECT_NE(b, a) << "another case is another keyword";
  const int c = AddUDPCategory(m, "Time");
  EXPECT_EQ(AddUDPCategory(m, nullptr), -1);
  EXPECT_EQ(AddUDPCategory(nullptr, "X"), -1);

  // Free slots a and c; clear their bits in the filters as a user would.
  for (int s : {a, c}) {
    m->udpcat_names[s] = static_cast<char*>(farzfree(m->udpcat_names[s]));
    for (RWBitVec* set : m->catsets) set->clearBit(static_cast<std::size_t>(s));
  }
  EXPECT_EQ(AddUDPCategory(m, "Risk"), std::min(a, c));
  // A new keyword is switched on in each of the model's filters, also when it takes over an old
  // slot.
  for (RWBitVec* set : m->catsets)
    EXPECT_TRUE(set->testBit(static_cast<std::size_t>(std::min(a, c))));
  EXPECT_EQ(AddUDPCategory(m, "Scope"), std::max(a, c));
}

TEST_F(UdpTableTest, KeywordsPastTheSlotsGrowEveryKeywordSet) {
  const int u = Def("U", XVUdpDataType::kText);
  const int slots = m->udpcatslots;
  // The names all differ, so each takes a slot of its own and none is left for "Extra".
  for (int i = 0; i < slots; ++i) AddUDPCategory(m, ("K" + std::to_string(i)).c_str());
  const int extra = AddUDPCategory(m, "Extra");
  EXPECT_EQ(extra, slots);
  EXPECT_EQ(m->udpcatslots, slots + 1);
  // Keyword sets are indexed by slot number, so they must grow together with udpcatslots; bit
  // `extra` would otherwise lie past their end.
  EXPECT_EQ(m->udfs[u].catbits->length(), static_cast<std::size_t>(slots + 1));
  for (RWBitVec* set : m->catsets) {
    EXPECT_EQ(set->length(), static_cast<std::size_t>(slots + 1));
    EXPECT_TRUE(set->testBit(static_cast<std::size_t>(extra)));
  }
  // The filters already hold this bit, yet the answer is 0: only the keyword sets of definitions
  // count as use.
  EXPECT_EQ(is_udp_category_used(m, extra), 0);
  m->udfs[u].catbits->setBit(static_cast<std::size_t>(extra));
  EXPECT_EQ(is_udp_category_used(m, extra), 1);
  EXPECT_EQ(is_udp_category_used(m, -1), 0);
}

struct MemberCase {
  const char* name;
  int type;
  // Added in this order, so the position in the list is also the member index.
  std::vector<const char*> existing;
  const char* text;
  int member;  // expected member index, or a failure code
  int position;
  const char* shown;  // expected display text
};

class PutMemberTest : public UdpTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(PutMemberTest, AddsAtItsValuePlaceOrRefuses) {
  const MemberCase& c = GetParam();
  // A type that is no list is tried against a text list's member table.
  const int u = Def("L", pm::procdata::IsListType(c.type) ? c.type : 8, c.type == 12 ? 2 : 0);
  for (const char* e : c.existing) Members(u, {e});
  sUdf& d = m->udfs[u];
  // A member of -1 asks for a new one. The position starts at 0 so that the -1 of a refusal is
  // seen to be written.
  int member = -1, position = 0;
  char* shown =
      put_udf_list_member(d.list, c.type, pm::procdata::DupText(c.text), &member, &position, d.fmt);
  EXPECT_EQ(member, c.member);
  EXPECT_EQ(position, c.position);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown, c.shown);
  // An accepted text or command member (8 or 10) stays in the table as the very string returned,
  // so freeing it would break the table. In the other cases, refusals included, the string belongs
  // to the caller.
  const bool tableOwns = member >= 0 && (c.type == 8 || c.type == 10);
  if (!tableOwns) farzfree(shown);
  EXPECT_EQ(d.list->nstr, static_cast<int>(c.existing.size()) + (member >= 0 ? 1 : 0));
}

// The member index follows the order of adding, the position the order of values: 12 added to 5,
// 20, 30 gets index 3 but position 1. Reading an integer skips leading blanks and stops at the
// first foreign character, so " -2147483648x" is accepted, while one step beyond either 32-bit
// limit is refused. Duplicates are found by value, so 1.50 equals 1.5, and characters compare
// after leading blanks are skipped. A refusal returns the text as typed.
INSTANTIATE_TEST_SUITE_P(
    Members, PutMemberTest,
    ::testing::ValuesIn(std::vector<MemberCase>{
        {"integer_between", 9, {"5", "20", "30"}, "12", 3, 1, "12"},
        {"integer_duplicate", 9, {"5", "20", "30"}, "20", kUdfMemberDuplicate, -1, "20"},
        {"integer_unreadable", 9, {"5"}, "abc", kUdfMemberUnreadable, -1, "abc"},
        {"integer_past_32_bits", 9, {"5"}, "2147483648", kUdfMemberUnreadable, -1, "2147483648"},
        {"integer_below_32_bits", 9, {}, "-2147483649", kUdfMemberUnreadable, -1, "-2147483649"},
        {"integer_32_bit_edge", 9, {"5"}, " -2147483648x", 1, 0, "-2147483648"},
        {"character_after_blanks_and_tab", 13, {}, "  \tx", 0, 0, "x"},
        {"character_of_blanks_only", 13, {"a"}, "   ", 1, 0, " "},
        {"character_duplicate", 13, {"x"}, "xyz", kUdfMemberDuplicate, -1, "xyz"},
        {"real_same_value", 12, {"1.5"}, "1.50", kUdfMemberDuplicate, -1, "1.50"},
        {"real_with_decimals", 12, {"1.5"}, "0.25", 1, 0, "           0.25"},
        {"text_case_sensitive", 8, {"apple"}, "Apple", 1, 1, "Apple"},
        {"text_in_locale_order", 8, {"apple", "cherry"}, "Banana", 2, 1, "Banana"},
        {"text_duplicate", 8, {"apple"}, "apple", kUdfMemberDuplicate, -1, "apple"},
        {"not_a_list", 3, {}, "1", kUdfMemberBadType, -1, "1"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UdpTest, AnImpossibleDateShowsTheDateFormatAndIsDropped) {
  // The message takes its format part from this entry, so it must be filled before the bad date is
  // tried.
  g_dtypestxt[6] = pm::procdata::DupText("Date:  mm/dd/yy(yy)");
  const int u = Def("Due", XVUdpDataType::kDateList);
  ExpectBox();
  int member = -1, position = 0;
  // 2/30/2020 reads well as three numbers but names no real day, so it must be refused by the
  // calendar and not just by its shape.
  char* shown = put_udf_list_member(m->udfs[u].list, 11, pm::procdata::DupText("2/30/2020"),
                                    &member, &position, 0);
  EXPECT_EQ(member, kUdfMemberUnreadable);
  EXPECT_STREQ(shown, "2/30/2020");
  farzfree(shown);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Dates must be entered in the format: Date:  mm/dd/yy(yy)");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
}

TEST_F(UdpTest, DatesOrderByYearMonthDay) {
  const int u = Def("Due", XVUdpDataType::kDateList);
  // Comparing the month first would put 3/1/2021 ahead of 12/31/2020; the year has to decide
  // before month and day.
  Members(u, {"3/1/2021", "12/31/2020", "3/2/2021"});
  std::vector<std::string> shown;
  for (const auto& e : pm::dictionaries::SortedUdfMembers(m, u)) shown.push_back(e.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"12/31/2020", "3/1/2021", "3/2/2021"}));
  auto packed = [](int y, int mo, int d) {
    return pm::procdata::PackDate(
        {static_cast<WORD>(y), static_cast<BYTE>(mo), static_cast<BYTE>(d)});
  };
  // The earlier date has the larger month and day here, and in the next line the larger day, so
  // each check fails if a lower field outweighs a higher one.
  EXPECT_LT(cmp_packed_date(packed(2020, 12, 31), packed(2021, 1, 1)), 0);
  EXPECT_GT(cmp_packed_date(packed(2021, 2, 1), packed(2021, 1, 31)), 0);
  EXPECT_EQ(cmp_packed_date(packed(2021, 2, 1), packed(2021, 2, 1)), 0);
}

TEST_F(UdpTest, ReplacingAMemberKeepsItsIndexAndMayTakeItsOwnValue) {
  const int u = Def("L", XVUdpDataType::kIntegerList);
  Members(u, {"5", "20", "30"});
  sUdf& d = m->udfs[u];
  // A member of 0 or more on entry means replace that one. It has to be left out of the duplicate
  // search, or confirming an unchanged value would be refused.
  int member = 1, position = 0;
  char* shown = put_udf_list_member(d.list, 9, pm::procdata::DupText("20"), &member, &position, 0);
  EXPECT_EQ(member, 1) << "its own value is no duplicate";
  farzfree(shown);
  member = 1;
  shown = put_udf_list_member(d.list, 9, pm::procdata::DupText("40"), &member, &position, 0);
  EXPECT_EQ(member, 1);
  // The members are now 5, 40, 30 by index. In value order 40 comes last, hence position 2 while
  // the index stays 1. Value records store member indexes, so the index must not move.
  EXPECT_EQ(position, 2);
  farzfree(shown);
  EXPECT_EQ(d.list->nstr, 3);
  EXPECT_EQ(static_cast<LONG*>(d.list->vals)[1], 40);
}

TEST_F(UdpTest, MembersListInValueOrderWithTheirIndexes) {
  const int u = Def("L", XVUdpDataType::kIntegerList);
  Members(u, {"30", "5", "100", "20"});
  std::vector<std::pair<std::string, int>> got;
  for (const auto& e : pm::dictionaries::SortedUdfMembers(m, u)) got.emplace_back(e.text, e.data);
  // The second number is the index in the member table: 5 was added second and has 1, while 100
  // was added third and has 2. Comparing as text would put 100 first.
  EXPECT_EQ(got,
            (std::vector<std::pair<std::string, int>>{{"5", 1}, {"20", 3}, {"30", 0}, {"100", 2}}));
  // Type 1 is no list and has a null member table, which gives an empty result.
  EXPECT_TRUE(pm::dictionaries::SortedUdfMembers(m, Def("T", 1)).empty());
}

TEST(UdpTypeChoiceTest, ChoicesSplitAndJoinAgain) {
  struct Case {
    int choice, type, multiple;
  };
  // Choices up to 13 are the types themselves with single selection. From 14 on they are the list
  // types with multiple selection; command lists (10) have no such form, so 15 is type 9 but 16 is
  // type 11.
  for (const Case& c :
       {Case{1, 1, 0}, Case{7, 7, 0}, Case{10, 10, 0}, Case{13, 13, 0}, Case{14, 8, 1},
        Case{15, 9, 1}, Case{16, 11, 1}, Case{17, 12, 1}, Case{18, 13, 1}}) {
    SCOPED_TRACE(c.choice);
    int type = 0, multiple = -1;
    split_udp_type_choice(c.choice, &type, &multiple);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(multiple, c.multiple);
    EXPECT_EQ(pm::dictionaries::UdpTypeChoice(type, set_multisel_byte(type, 0, multiple)),
              c.choice);
  }
}

TEST(UdpFormatByteTest, BitsOfTheFormatByte) {
  EXPECT_EQ(set_multisel_byte(10, 0, 1), 0) << "command lists never take multiple selections";
  // Type 3 is no list, so the byte comes back as it was. For the list types below, bit 7 is added
  // and the low bits stay: 0x05 becomes 0x85.
  EXPECT_EQ(set_multisel_byte(3, 0x05, 1), 0x05);
  for (int type : {8, 9, 11, 12, 13}) EXPECT_EQ(set_multisel_byte(type, 0x05, 1), 0x85) << type;
  EXPECT_EQ(set_multisel_byte(8, 0x85, 0), 0x05);
  EXPECT_EQ(set_long_date_byte(0x86, 1), 0x81) << "decimals cleared, bit 7 kept";
  EXPECT_EQ(set_long_date_byte(0x07, 0), 0x00);
  EXPECT_EQ(set_udf_decimals_byte(0x80, 3), 0x83);
  EXPECT_EQ(udf_decimals_of_byte(0x83), 3);
  // The result is the masked bit, 0x80 and not 1, so test it against zero.
  EXPECT_EQ(is_multisel_byte(0x83), 0x80);
  EXPECT_EQ(is_long_date_byte(0x81), 1);
}

TEST_F(UdpTest, ValueRecordLookups) {
  const int a = Activity({IntegerValue(2, 1), IntegerValue(5, 2)});
  // The result is the place of the record on the activity, not the definition: the record for 5 is
  // the second, hence 1.
  EXPECT_EQ(find_audf(m, a, 5), 1);
  EXPECT_EQ(find_audf(m, a, 3), -1);
  EXPECT_EQ(find_audf(m, Rec(m, "Empty"), 5), -1);
  const int i = Arrow({IntegerValue(7, 1)});
  EXPECT_EQ(find_iudf(m, i, 7), 0);
  EXPECT_EQ(find_iudf(m, -1, 7), -1);

  const sIudf one = Selection(0, {4});
  const sIudf none = Selection(0, {});
  sIudf many = Selection(0, {3, 9, 6});
  // A single selection answers with the member itself, 4, but a longer one with the place in its
  // array: 6 is third and gives 2. Only the sign means the same in both cases.
  EXPECT_EQ(find_in_udp_selection(&one, 4), 4);
  EXPECT_EQ(find_in_udp_selection(&one, 3), -1);
  // With nothing selected, `one` is still 0 from the zeroed record, so the count must be checked
  // first or member 0 would seem selected.
  EXPECT_EQ(find_in_udp_selection(&none, 0), -1);
  EXPECT_EQ(find_in_udp_selection(&many, 6), 2);
  EXPECT_EQ(find_in_udp_selection(&many, 4), -1);
  // This record was not added to an activity or arrow, so its array is still the test's own to
  // free.
  farzfree(many.val.sel.many);

  // The last argument is the place of the record, not a definition index. Place 0 holds the value
  // of definition 2, so that of 5 remains.
  delete_activity_udp_value(m, a, 0);
  EXPECT_EQ(UdfsOf(m->acts[a].udis, m->acts[a].nudis), (Ints{5}));
}

TEST_F(UdpTest, SingleSelectionKeepsTheFirstSelectedMember) {
  const int u = Def("L", XVUdpDataType::kTextList, 0x80);
  Members(u, {"a", "b", "c"});
  // Member 2 comes before 0 on purpose of the check below: the first one in the array is kept, not
  // the lowest.
  const int a = Activity({Selection(u, {2, 0})});
  const int b = Activity({Selection(u, {1})});
  EXPECT_TRUE(pm::dictionaries::HasMultipleSelections(m, u));
  pm::dictionaries::ReduceToSingleSelections(m, u);
  EXPECT_FALSE(pm::dictionaries::HasMultipleSelections(m, u));
  const auto& sa = m->acts[a].udis[0].val.sel;
  // Reducing changes the form of storage as well: the kept member moves from the array into `one`,
  // and `many` becomes null. A record with count 1 must have this form, since readers then look at
  // `one`.
  EXPECT_EQ(sa.count, 1);
  EXPECT_EQ(sa.one, 2);
  EXPECT_EQ(sa.many, nullptr);
  // A value that already had a single selection keeps it.
  EXPECT_EQ(m->acts[b].udis[0].val.sel.one, 1);
}

}  // namespace
}  // namespace pm::test
