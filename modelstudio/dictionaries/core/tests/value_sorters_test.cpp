// Sorted value lists of list UDPs: order, checks and stored forms by kind,
// search and the joined text.
#include "modelstudio/dictionaries/core/value_sorters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "platform/core/trim.h"

namespace pm::test {
namespace {

// SetCurrentSortType sets a kind that outlives the list objects, so the destructor puts kSortText
// back. Without that, the kind picked by one test would carry into the next.
class ValueSortersTest : public DictionariesTest {
 protected:
  ~ValueSortersTest() override { SetCurrentSortType(kSortText); }
  // The parameters run text, id, state, but the aggregate is filled as text, state, id. Keep the
  // swap when changing either side.
  static CListEditCtrlData Item(const std::string& text, int id = -1, int state = 0) {
    return CListEditCtrlData{text, state, id};
  }
  static std::vector<std::string> Texts(const CEditCtrlDataList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.entries(); ++i) out.push_back(list[i].m_text);
    return out;
  }
};

TEST_F(ValueSortersTest, EachKindOrdersItsValues) {
  struct Case {
    int kind;
    std::vector<std::string> added, ordered;
  };
  // The integer row shows numeric order: as text, "10" and "100" would come before "9". In the
  // text row the empty value sorts first.
  for (const Case& c : {Case{kSortInteger, {"10", "9", "100"}, {"9", "10", "100"}},
                        Case{kSortText, {"b", "a", ""}, {"", "a", "b"}},
                        Case{kSortCommand, {"run", "edit"}, {"edit", "run"}},
                        Case{kSortDate, {"3/1/2021", "12/31/2020"}, {"12/31/2020", "3/1/2021"}}}) {
    SCOPED_TRACE(c.kind);
    SetCurrentSortType(c.kind);
    CEditCtrlDataList list;
    for (const std::string& v : c.added) list.AddValue(Item(v));
    EXPECT_EQ(Texts(list), c.ordered);
    EXPECT_EQ(list.ValuesAdded(), static_cast<int>(c.added.size()));
  }
}

TEST_F(ValueSortersTest, ValidateRewritesIntoTheStoredForm) {
  struct Case {
    int kind;
    const char* text;
    bool accepted;
    const char* stored;
  };
  // A refused value must come back exactly as typed, while an accepted one is rewritten. Empty
  // input differs by kind: integers and dates keep it empty, reals turn it into "0.000000" and
  // text refuses it. 2147483647 is the largest accepted integer; one more is refused instead of
  // wrapping.
  for (const Case& c :
       {Case{kSortInteger, "12abc", true, "12"}, Case{kSortInteger, "abc", false, "abc"},
        Case{kSortInteger, "", true, ""}, Case{kSortInteger, "  007 x", true, "7"},
        Case{kSortInteger, "2147483647", true, "2147483647"},
        Case{kSortInteger, "2147483648", false, "2147483648"},
        Case{kSortInteger, "-99999999999", false, "-99999999999"},
        Case{kSortReal, "", true, "0.000000"}, Case{kSortReal, "2.5", true, "2.500000"},
        Case{kSortReal, "x", false, "x"}, Case{kSortText, "", false, ""},
        Case{kSortCharacter, "xyz", true, "x"}, Case{kSortDate, "", true, ""},
        Case{kSortDate, "2/30/2020", false, "2/30/2020"},
        Case{kSortDate, "02/03/2020", true, "2/3/2020"}}) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.text);
    SetCurrentSortType(c.kind);
    CEditCtrlDataList list;
    std::string text = c.text;
    EXPECT_EQ(list.ValidateValue(text), c.accepted);
    EXPECT_EQ(text, c.stored);
  }
}

TEST_F(ValueSortersTest, RealsAreStoredInTheListsDisplayForm) {
  SetCurrentSortType(kSortReal);
  CEditCtrlDataList list;
  list.SetPrecision(2);
  list.AddValue(Item("3.14159"));
  ASSERT_EQ(list.entries(), 1u);
  // "3.14" takes 4 characters, so 11 blanks stand before it; the next check trims them before
  // comparing.
  EXPECT_EQ(list[0].m_text.size(), 15u) << "a field of 15";
  EXPECT_EQ(pm::platform::TrimLeft(list[0].m_text, pm::platform::kBlanks), "3.14");
}

TEST_F(ValueSortersTest, CharactersKeepTheirFirstLetter) {
  SetCurrentSortType(kSortCharacter);
  CEditCtrlDataList list;
  list.AddValue(Item("xyz"));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"x"}));
}

TEST_F(ValueSortersTest, FindTrimsBlanksAndSkipsRemovedValues) {
  SetCurrentSortType(kSortInteger);
  CEditCtrlDataList list;
  // The removed 7 goes in first, so a search that ignored the state could return id 1 instead of
  // id 2.
  list.AddValue(Item("7", 1, kListValueRemoved));
  list.AddValue(Item("7", 2));
  list.AddValue(Item("3", 3));
  CListEditCtrlData* found = list.FindValue(" 7 ");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->m_id, 2);
  // Not a number: equal to every value, so the first live one is found.
  ASSERT_NE(list.FindValue("seven"), nullptr);
  // 3 sorts before both sevens, which makes id 3 the first live value.
  EXPECT_EQ(list.FindValue("seven")->m_id, 3);
  EXPECT_EQ(list.FindValueById(1), nullptr);
  ASSERT_NE(list.FindValueById(3), nullptr);
  EXPECT_EQ(list.CountLiveValues(), 2);
  // A hidden value stops counting as live too. The drop from 2 to 1 needs index 1 to be the live
  // 7, not the removed one; index 0 holds the 3.
  list[1].m_state = kListValueHidden;
  EXPECT_EQ(list.CountLiveValues(), 1);
}

TEST_F(ValueSortersTest, JoinedTextHasOneLineFeedBetweenValues) {
  SetCurrentSortType(kSortText);
  CEditCtrlDataList list;
  list.AddValue(Item("a"));
  list.AddValue(Item("b"));
  std::string out;
  list.GetText(out);
  EXPECT_EQ(out, "a\nb");
  list.AddValue(Item("c"));
  list[1].m_state = kListValueRemoved;
  // A line feed goes in before the first value only when the output already has text, hence "x\na"
  // here but no leading feed above.
  std::string withRemoved = "x";
  list.GetText(withRemoved);
  EXPECT_EQ(withRemoved, "x\na\n\nc") << "appended; a removed value leaves an empty line";
}

TEST_F(ValueSortersTest, DatesCompareByYearThenMonthThenDay) {
  CDateSort dates;
  EXPECT_EQ(dates.Compare("3/1/2021", "3/1/2020"), 1);
  EXPECT_EQ(dates.Compare("3/1/2020", "3/1/2021"), -1);
  // Only the sign gives the order. The size varies: months 5 and 2 give 3, and days 9 and 2 give 7
  // in the line below.
  EXPECT_EQ(dates.Compare("5/9/2021", "2/20/2021"), 3);
  EXPECT_EQ(dates.Compare("5/9/2021", "5/2/2021"), 7);
  // A text that is no date compares equal, so it cannot be told from a real match by the result
  // alone.
  EXPECT_EQ(dates.Compare("nonsense", "5/2/2021"), 0);
}

TEST_F(ValueSortersTest, AKindWithoutSorterDoesNothing) {
  SetCurrentSortType(9);
  CEditCtrlDataList list;
  list.AddValue(Item("1"));
  EXPECT_EQ(list.entries(), 0u);
  std::string text = "1";
  EXPECT_FALSE(list.ValidateValue(text));
  EXPECT_FALSE(list.FormatValue(text));
  // Without a sorter an empty text still formats successfully, while "1" is refused above. The
  // temporary string lives until the end of this statement.
  EXPECT_TRUE(list.FormatValue(*std::make_unique<std::string>()));
  std::string out;
  list.GetText(out);
  EXPECT_EQ(out, "");
  // With no sorter the comparison answers true even for 2 before 1, so it gives no usable order.
  EXPECT_TRUE(DataCompare()(Item("2"), Item("1")));
  EXPECT_EQ(list.CompareTexts("a", "b"), std::string("a").compare("b"));
}

TEST_F(ValueSortersTest, TheCollectionHoldsOneSorterPerKind) {
  CSortCollection sorters;
  // Kinds run from 1 to 6; the neighbours 0 and 7 must give null, not read past the ends.
  for (int kind = 1; kind <= 6; ++kind) EXPECT_NE(sorters.GetSorter(kind), nullptr) << kind;
  EXPECT_EQ(sorters.GetSorter(0), nullptr);
  EXPECT_EQ(sorters.GetSorter(7), nullptr);
  EXPECT_NE(dynamic_cast<CRealSort*>(sorters.GetSorter(kSortReal)), nullptr);
  EXPECT_NE(dynamic_cast<CCharSort*>(sorters.GetSorter(kSortCharacter)), nullptr);
}

}  // namespace
}  // namespace pm::test
