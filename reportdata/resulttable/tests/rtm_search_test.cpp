/*
 * Checks finding, sorting, iterating, joining texts, appending and accumulating on result tables
 * through the rtm calls. Row(t, i) names a row by storage position while rtm_nth_row follows the
 * sorted order, so comparing the two shows what a sort did. IndexStateForTests reads a column's
 * index state: 0 before one is built, 0x01 while it is valid, 0x02 once a duplicate has turned it
 * off. Tests that provoke messages call Allow first and then compare the texts in Shown; elsewhere
 * an empty Shown proves that a call stayed silent.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "reportdata/resulttable/tests/rtm_test_util.h"

namespace {
using namespace rtmtest;
using Search = RtmTest;
using pm::resulttable::IndexStateForTests;

// The texts differ from each other, so a column filled with them can carry an index; a single
// repeat would turn it off.
std::vector<std::string> Distinct(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("value" + std::to_string(i));
  return v;
}

TEST_F(Search, IndexIsBuiltByTheFirstFindOfTenRowsAndNeverForNine) {
  HRTM nine = Texts(Distinct(9));
  // Nine rows are below the limit, so this find scans and leaves the state at 0.
  EXPECT_EQ(rtm_find_row(nine, 0, RtmValue::Text("value4")), Row(nine, 4));
  EXPECT_EQ(IndexStateForTests(nine, 0), 0);

  HRTM ten = Texts(Distinct(10));
  EXPECT_EQ(IndexStateForTests(ten, 0), 0);
  EXPECT_EQ(rtm_find_row(ten, 0, RtmValue::Text("value7")), Row(ten, 7));
  EXPECT_EQ(IndexStateForTests(ten, 0), 0x01);
  EXPECT_EQ(rtm_find_row(ten, 0, RtmValue::Text("absent")), 0u);
  // Rows added while the index is valid join it.
  HRTMROW r = rtm_row_add(ten);
  rtm_row_set(ten, r, 0, RtmValue::Text("late"));
  EXPECT_EQ(rtm_find_row(ten, 0, RtmValue::Text("late")), r);
  EXPECT_EQ(IndexStateForTests(ten, 0), 0x01);
}

TEST_F(Search, ADuplicateTurnsTheIndexOffForGood) {
  HRTM t = Texts(Distinct(12));
  // This find is made only to build the index; its result does not matter.
  rtm_find_row(t, 0, RtmValue::Text("value0"));
  ASSERT_EQ(IndexStateForTests(t, 0), 0x01);
  HRTMROW r = rtm_row_add(t);
  rtm_row_set(t, r, 0, RtmValue::Text("value3"));
  // The state is read before the next find, so it is the storing of the second "value3" that
  // switches the index off.
  EXPECT_EQ(IndexStateForTests(t, 0), 0x02);
  // Rows 3 and 12 both hold "value3" now, and the scan returns the earlier one.
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Text("value3")), Row(t, 3));
  // Even with the duplicate gone, the column is scanned from now on.
  rtm_row_set(t, r, 0, RtmValue::Text("unique"));
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Text("unique")), r);
  EXPECT_EQ(IndexStateForTests(t, 0), 0x02);
}

TEST_F(Search, AReplacedOrNulledValueIsNotFoundThroughTheIndex) {
  HRTM t = Numbers({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  ASSERT_EQ(rtm_find_row(t, 0, RtmValue::Number(15)), Row(t, 5));
  // Replacing 15 must take the old key out of the index as well as put 99 in, or the next find
  // would still return row 5.
  rtm_row_set(t, Row(t, 5), 0, RtmValue::Number(99));
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(15)), 0u);
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(99)), Row(t, 5));
  rtm_set_null(t, Row(t, 5), 0);
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(99)), 0u);
  // Clearing the null flag brings the old 99 back without storing it again, so nulling hides a
  // value but does not erase it, and the index has to follow the flag.
  rtm_set_flag(t, Row(t, 5), 0, RTM_FLAG_NULL, 0);
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(99)), Row(t, 5));
  // Removes the last five of ten rows. Row 5 with its 99 is gone, while row 4 with 14 becomes the
  // last row and must still be found.
  rtm_truncate(t, 5);
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(99)), 0u);
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Number(14)), Row(t, 4));
}

// The index must answer as a scan would, whatever edits come between finds.
// A cell counts as a value when it is below the column's high-water mark of
// stored rows and not null (never-stored cells below it read 0).
TEST_F(Search, IndexAnswersAsTheScanAfterRandomEdits) {
  // A fixed seed gives the same edits on each run, so the step number printed by a failure can be
  // reached again.
  std::mt19937 rng(7);
  for (int type : {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING}) {
    SCOPED_TRACE(type);
    HRTM t = rtm_create("t", 8, 1);  // a few cached rows, the rest overflow
    rtm_col_add(t, type, "C");
    // The expected state of one row. A null is kept apart from the value, so nulling a row leaves
    // its old value here to be probed for later.
    struct Cell {
      bool null = false;
      LONG value = -1;  // never stored: matches no probe
    };
    std::vector<Cell> model;
    // The high-water mark: one more than the highest row that was given a value, lowered when
    // truncation cuts below it.
    DWORD stored = 0;
    std::string text;
    // The string lives outside the lambda because the characters handed to RtmValue::Text must
    // outlast the return. Each call overwrites it, so a result has to be used before the next
    // call.
    auto value = [&](LONG v) {
      text = "t" + std::to_string(v);
      return type == RTM_COL_STRING ? RtmValue::Text(text.c_str()) : RtmValue::Number(v);
    };
    int indexed = 0;
    // Values run from 1 to this number. 32000 keeps them inside a signed 16-bit column, and the
    // larger range makes chance duplicates rarer for the other types.
    const DWORD space = type == RTM_COL_SHORT ? 32000 : 1000000;
    for (int step = 0; step < 4000; ++step) {
      // Out of ten draws two add a row, four overwrite, one nulls, one truncates and two find; a
      // truncate drawn at 20 rows or fewer becomes a find. Above 20 rows a step adds 0.2 rows and
      // removes 0.3 on average, which holds the table near that size, and the minimum of 12 keeps
      // it above the ten rows an index needs.
      const int op = static_cast<int>(rng() % 10);
      if (op < 2 || model.size() < 12) {
        // New rows get a value at once; never-stored cells below the
        // high-water mark read 0 or "" and would be duplicates, which turn
        // the index off for good.
        HRTMROW r = rtm_row_add(t);
        model.push_back({});
        {
          const LONG v = 1 + static_cast<LONG>(rng() % space);
          rtm_row_set(t, r, 0, value(v));
          model.back().value = v;
          stored = static_cast<DWORD>(model.size());
        }
      } else if (op < 6) {
        const DWORD r = rng() % model.size();
        const LONG v = 1 + static_cast<LONG>(rng() % space);
        rtm_row_set(t, Row(t, r), 0, value(v));
        // Storing a value also ends a null, so both fields are replaced.
        model[r] = {false, v};
        stored = std::max(stored, r + 1);
      } else if (op < 7) {
        const DWORD r = rng() % model.size();
        rtm_set_null(t, Row(t, r), 0);
        model[r].null = true;
      } else if (op < 8 && model.size() > 20) {
        rtm_truncate(t, 3);
        model.resize(model.size() - 3);
        stored = std::min<DWORD>(stored, static_cast<DWORD>(model.size()));
      } else {
        // Half the finds look for a value some row holds.
        LONG v = model[rng() % model.size()].value;
        // The row picked above may be null. Its old value must then not be found, unless another
        // row holds it.
        if (v < 0 || rng() % 2) v = 1 + static_cast<LONG>(rng() % space);
        HRTMROW expected = 0;
        // The lowest matching row wins, which matters once chance has produced a duplicate.
        for (DWORD r = 0; r < stored && !expected; ++r) {
          if (!model[r].null && model[r].value == v) expected = Row(t, r);
        }
        // Read before the find, so the find that first builds the index is not counted.
        if (IndexStateForTests(t, 0) & 0x01) ++indexed;
        ASSERT_EQ(rtm_find_row(t, 0, value(v)), expected) << "step " << step;
      }
    }
    EXPECT_GT(indexed, 50);  // the index did answer
  }
}

TEST_F(Search, OriginIdMatchesTwentyBytesAndTheLength) {
  HRTM t = rtm_create("t", 0, 1);
  rtm_col_add(t, RTM_COL_BYTES, "Id");
  // Four bytes more than the 20 compared leave room for a difference outside them, at byte 22, as
  // well as one inside, at byte 3.
  BYTE cell[24];
  for (int i = 0; i < 24; ++i) cell[i] = static_cast<BYTE>(i);
  rtm_row_set_size(t, rtm_row_add(t), 0, RtmValue::Bytes(cell, 24), 24);
  BYTE probe[24];
  std::memcpy(probe, cell, 24);
  probe[22] = 99;  // differs after the 20 bytes compared
  EXPECT_EQ(rtm_find_OriginId_row(t, 0, RtmValue::Bytes(probe, 24)), Row(t, 0));
  // The plain find compares the whole value, so byte 22 is enough to make it miss.
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Bytes(probe, 24)), 0u);
  // These 20 bytes all agree with the cell, but its length is 24, so there is no match.
  EXPECT_EQ(rtm_find_OriginId_row(t, 0, RtmValue::Bytes(probe, 20)), 0u);
  probe[3] = 99;
  EXPECT_EQ(rtm_find_OriginId_row(t, 0, RtmValue::Bytes(probe, 24)), 0u);
}

TEST_F(Search, NoCaseFindMultiKeyFindAndCount) {
  HRTM t = rtm_create("t", 0, 2);
  rtm_col_add(t, RTM_COL_STRING, "S");
  rtm_col_add(t, RTM_COL_LONG, "N");
  const char* texts[] = {"Alpha", "beta", "ALPHA", "beta"};
  // The rows become (Alpha, 0), (beta, 1), (ALPHA, 0) and (beta, 1).
  for (int i = 0; i < 4; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Text(texts[i]));
    rtm_row_set(t, r, 1, RtmValue::Number(i % 2));
  }
  EXPECT_EQ(rtm_find_row(t, 0, RtmValue::Text("alpha")), 0u);
  // Rows 0 and 2 both match when case is ignored, and the first is returned.
  EXPECT_EQ(rtm_find_row_no_case(t, 0, RtmValue::Text("alpha")), Row(t, 0));
  EXPECT_EQ(rtm_count_occurrences(t, 0, RtmValue::Text("beta")), 2u);
  // A list holding only the end mark sets no condition, so the first row matches.
  RtmKey none[] = {{RTM_KEY_END, {}}};
  EXPECT_EQ(rtm_find_row_multi(t, none), Row(t, 0));
  // Column 9 does not exist and its key is skipped. The other two keys fit rows 1 and 3, of which
  // row 1 comes first.
  RtmKey keys[] = {
      {0, RtmValue::Text("beta")}, {9, {}}, {1, RtmValue::Number(1)}, {RTM_KEY_END, {}}};
  EXPECT_EQ(rtm_find_row_multi(t, keys), Row(t, 1));
  // "ALPHA" is only in row 2, whose number is 0, so no row meets both keys.
  RtmKey miss[] = {{0, RtmValue::Text("ALPHA")}, {1, RtmValue::Number(1)}, {RTM_KEY_END, {}}};
  EXPECT_EQ(rtm_find_row_multi(t, miss), 0u);
}

// Values of the sort columns in sorted order.
std::vector<LONG> SortedNumbers(HRTM t, int col) {
  std::vector<LONG> v;
  for (DWORD i = 0; i < rtm_get_nrows(t); ++i) v.push_back(Num(col, rtm_nth_row(t, i)));
  return v;
}

TEST_F(Search, SortOrdersNumbersTextsAndTimes) {
  HRTM n = Numbers({3, -5, 7, 0});
  EXPECT_EQ(rtm_sort(n, 0, -1, -1), 1);
  EXPECT_EQ(SortedNumbers(n, 0), (std::vector<LONG>{-5, 0, 3, 7}));

  HRTM s = Texts({"pear", "apple", "", "pea", "apples and more"});
  EXPECT_EQ(rtm_sort(s, 0, -1, -1), 1);
  std::vector<std::string> texts;
  for (DWORD i = 0; i < 5; ++i) texts.push_back(Text(0, rtm_nth_row(s, i)));
  // An empty text sorts first and a text sorts before its own extensions: "apple" before "apples
  // and more", "pea" before "pear".
  EXPECT_EQ(texts, (std::vector<std::string>{"", "apple", "apples and more", "pea", "pear"}));

  HRTM t = rtm_create("t", 0, 1);
  rtm_col_add(t, RTM_COL_TIME, "T");
  for (int year : {100, 120, 110}) {
    RtmTime tm;
    tm.tm_year = year;
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Time(&tm));
  }
  // Times sort latest first, the reverse of numbers and texts: year 120 comes to the front and 100
  // to the end.
  rtm_sort(t, 0, -1, -1);
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(t, 0)).AsTime()->tm_year, 120);
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(t, 2)).AsTime()->tm_year, 100);
}

// Texts sharing long prefixes, of every length around the eight bytes the
// sort compares at once, against a stable byte-wise sort.
TEST_F(Search, TextSortMatchesAStableByteWiseSort) {
  std::mt19937 rng(3);
  // The two non-empty prefixes are nine and ten bytes long, so the first eight bytes tie and later
  // bytes must decide. Bytes such as 0xE9 and 0xFF are negative where char is signed and would
  // then sort before the letters.
  for (const std::string prefix : {"", "customer ", "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"}) {
    SCOPED_TRACE(prefix);
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) {
      std::string t = prefix;
      // About one text in twenty gets no extra characters, which gives some 30 equal texts per
      // prefix and so tests that ties keep their order.
      const int extra = static_cast<int>(rng() % 20);
      for (int k = 0; k < extra; ++k) t += static_cast<char>("ab\xFF"[rng() % 3]);
      texts.push_back(t);
    }
    HRTM t = Texts(texts);
    rtm_col_add(t, RTM_COL_LONG, "Pos");
    for (DWORD i = 0; i < texts.size(); ++i) rtm_row_set(t, Row(t, i), 1, RtmValue::Number(i));
    ASSERT_EQ(rtm_sort(t, 0, -1, -1), 1);
    std::vector<DWORD> expected(texts.size());
    for (DWORD i = 0; i < expected.size(); ++i) expected[i] = i;
    // Sorting positions rather than texts gives the storage row expected at each place, with equal
    // texts left in storage order.
    std::stable_sort(expected.begin(), expected.end(), [&](DWORD a, DWORD b) {
      return std::lexicographical_compare(
          texts[a].begin(), texts[a].end(), texts[b].begin(), texts[b].end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    });
    for (DWORD i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(rtm_nth_row(t, i), Row(t, expected[i])) << i;
    }
    rtm_delete(t);
  }
}

TEST_F(Search, SortByThreeKeysKeepsTiesInStorageOrder) {
  HRTM t = rtm_create("t", 0, 3);
  for (const char* c : {"A", "B", "C"}) rtm_col_add(t, RTM_COL_LONG, c);
  // The third column repeats the storage position. Sorting by the first two gives (0, 9) from rows
  // 1 and 4, (1, 1) from row 2, then (1, 2) from rows 0 and 3, hence 1, 4, 2, 0, 3.
  const LONG rows[][3] = {{1, 2, 0}, {0, 9, 1}, {1, 1, 2}, {1, 2, 3}, {0, 9, 4}};
  for (const auto& r : rows) {
    HRTMROW h = rtm_row_add(t);
    for (int c = 0; c < 3; ++c) rtm_row_set(t, h, c, RtmValue::Number(r[c]));
  }
  ASSERT_EQ(rtm_sort(t, 0, 1, -1), 1);
  EXPECT_EQ(SortedNumbers(t, 2), (std::vector<LONG>{1, 4, 2, 0, 3}));
  // Without a sort column the rows return to storage order.
  ASSERT_EQ(rtm_sort(t, -1, -1, -1), 1);
  EXPECT_EQ(SortedNumbers(t, 2), (std::vector<LONG>{0, 1, 2, 3, 4}));
  EXPECT_EQ(rtm_sort(0, 0, -1, -1), 1);
}

TEST_F(Search, SortedOrderIsASnapshot) {
  HRTM t = Numbers({5, 4, 3});
  rtm_sort(t, 0, -1, -1);
  HRTMROW added = rtm_row_add(t);
  rtm_row_set(t, added, 0, RtmValue::Number(1));
  // The new 1 would sort first, but the order made earlier still starts with the 3 in row 2.
  EXPECT_EQ(rtm_nth_row(t, 0), Row(t, 2));
  // Position 3 is within the four rows of the table but beyond the three that were sorted, so it
  // gives 0 silently. Position 4 is outside the table and raises a message.
  EXPECT_EQ(rtm_nth_row(t, 3), 0u);
  EXPECT_TRUE(Shown().empty());
  Allow();
  EXPECT_EQ(rtm_nth_row(t, 4), 0u);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Internal error. Row number out of range"});
}

TEST_F(Search, SortAndIteratorsHandleMoreThanSixtyFiveThousandRows) {
  const LONG n = 70000;
  HRTM t = rtm_create("big", 0, 1);
  rtm_col_add(t, RTM_COL_LONG, "N");
  // Values fall from 70000 to 1, so sorted position k is storage row 69999 - k; position 66000 is
  // row 3999. A position cut to 16 bits would turn 66000 into 464 and give another row.
  for (LONG i = 0; i < n; ++i) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(n - i));
  ASSERT_EQ(rtm_sort(t, 0, -1, -1), 1);
  EXPECT_EQ(rtm_nth_row(t, 0), Row(t, n - 1));
  EXPECT_EQ(rtm_nth_row(t, n - 1), Row(t, 0));
  EXPECT_EQ(rtm_nth_row(t, 66000), Row(t, n - 1 - 66000));
  CRtmIterator* it = rtm_iter_create(t);
  // Only the last row holds 1, so the iterator has to walk past row 65535 to reach it.
  rtm_iter_add_int_filter(it, 0, 1);
  EXPECT_EQ(rtm_iter_get(it), Row(t, n - 1));
  rtm_iter_destroy(it);
}

TEST_F(Search, IteratorsWalkTheirStartingRowsThroughUpToFiveFilters) {
  HRTM t = rtm_create("t", 0, 2);
  rtm_col_add(t, RTM_COL_LONG, "N");
  rtm_col_add(t, RTM_COL_STRING, "S");
  // The numbers alternate 0 and 1 and the first four texts are "low", so rows 1 and 3 alone pass
  // both filters.
  for (int i = 0; i < 6; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Number(i % 2));
    rtm_row_set(t, r, 1, RtmValue::Text(i < 4 ? "low" : "high"));
  }
  CRtmIterator* it = rtm_iter_create(t);
  std::string filterText = "low";
  EXPECT_EQ(rtm_iter_add_int_filter(it, 0, 1), 1);
  EXPECT_EQ(rtm_iter_add_string_filter(it, 1, filterText.c_str()), 1);
  filterText = "changed";  // the iterator keeps its own copy
  EXPECT_EQ(rtm_iter_get(it), Row(t, 1));
  EXPECT_EQ(rtm_iter_get(it), Row(t, 3));
  EXPECT_EQ(rtm_iter_get(it), 0u);
  // Rows added later are not walked, even after a reset.
  HRTMROW late = rtm_row_add(t);
  rtm_row_set(t, late, 0, RtmValue::Number(1));
  rtm_row_set(t, late, 1, RtmValue::Text("low"));
  rtm_iter_reset(it);
  EXPECT_EQ(rtm_iter_get(it), Row(t, 1));
  EXPECT_EQ(rtm_iter_get(it), Row(t, 3));
  EXPECT_EQ(rtm_iter_get(it), 0u);
  EXPECT_EQ(rtm_iter_add_int_filter(it, 7, 0), 1);  // a missing column is ignored
  EXPECT_EQ(rtm_iter_add_int_filter(it, 0, 1), 1);
  EXPECT_EQ(rtm_iter_add_int_filter(it, 0, 1), 1);
  // The number filter, the text filter, the one on missing column 7 and two repeats make five, so
  // this sixth is refused. An ignored filter still uses up a place.
  EXPECT_EQ(rtm_iter_add_int_filter(it, 0, 1), 0);
  rtm_iter_reset(it);
  EXPECT_EQ(rtm_iter_get(it), Row(t, 1));
  // A deleted table ends the walk.
  rtm_delete(t);
  rtm_iter_reset(it);
  EXPECT_EQ(rtm_iter_get(it), 0u);
  // The iterator outlives its table and is released by its own call; a null iterator is accepted
  // too.
  rtm_iter_destroy(it);
  rtm_iter_destroy(nullptr);
}

TEST_F(Search, IteratorSortOrdersItsOwnRows) {
  HRTM t = Numbers({4, 1, 3});
  CRtmIterator* it = rtm_iter_create(t);
  // This 0 would sort first, but it was added after the iterator took its rows, so the walk gives
  // 1, 3, 4 and ends.
  rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(0));
  EXPECT_NE(rtm_iter_sort(it, 0), 0);
  EXPECT_EQ(rtm_iter_get(it), Row(t, 1));
  EXPECT_EQ(rtm_iter_get(it), Row(t, 2));
  EXPECT_EQ(rtm_iter_get(it), Row(t, 0));
  EXPECT_EQ(rtm_iter_get(it), 0u);
  rtm_iter_destroy(it);
}

TEST_F(Search, GetTextKeepsTheLastCharactersThatFit) {
  HRTM t = Texts({"ab", "cdef"});
  // Holds four characters and the terminator, so of the joined "abcdef" only "cdef" remains.
  char buffer[5];
  EXPECT_EQ(rtm_get_text(t, 0, buffer, 5), buffer);
  EXPECT_STREQ(buffer, "cdef");
  char big[32];
  EXPECT_STREQ(rtm_get_text(t, 0, big, 32), "abcdef");
  CRtmIterator* it = rtm_iter_create(t);
  rtm_iter_add_string_filter(it, 0, "ab");
  EXPECT_STREQ(rtm_iter_get_text(it, 0, big, 32), "ab");
  // A zero buffer size, a missing column and a null iterator each give a null pointer, as does a
  // number column below.
  EXPECT_EQ(rtm_iter_get_text(it, 0, big, 0), nullptr);
  EXPECT_EQ(rtm_iter_get_text(it, 3, big, 32), nullptr);
  EXPECT_EQ(rtm_iter_get_text(nullptr, 0, big, 32), nullptr);
  rtm_iter_destroy(it);
  HRTM n = Numbers({1});
  EXPECT_EQ(rtm_get_text(n, 0, big, 32), nullptr);
}

TEST_F(Search, CompareRowsWarnsOnBadRowsAndComparesValues) {
  HRTM t = Numbers({5, 3});
  HRTM s = Texts({"b", "a"});
  EXPECT_GT(rtm_compare_rows(Row(t, 0), Row(t, 1), 0), 0);
  EXPECT_LT(rtm_compare_rows(Row(s, 1), Row(s, 0), 0), 0);
  // Both rows are nulled although their values were 5 and 3; two nulls compare as equal, and no
  // message is raised.
  rtm_set_null(t, Row(t, 0), 0);
  rtm_set_null(t, Row(t, 1), 0);
  EXPECT_EQ(rtm_compare_rows(Row(t, 0), Row(t, 1), 0), 0);
  EXPECT_TRUE(Shown().empty());
  // The three calls fail on a table that does not exist, row 2 of a two-row table and column 1 of
  // a one-column table. Each returns 0, the same as for equal rows, so only the message tells them
  // apart.
  Allow(3);
  EXPECT_EQ(rtm_compare_rows(Row(99, 0), Row(t, 1), 0), 0);
  EXPECT_EQ(rtm_compare_rows(Row(t, 2), Row(t, 1), 0), 0);
  EXPECT_EQ(rtm_compare_rows(Row(t, 0), Row(t, 1), 1), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Internal error. Reference to deleted RTM",
                                               "Internal error. Invalid row handle",
                                               "Internal error. Invalid column number"}));
}

TEST_F(Search, AppendCopiesInSortedOrderIntoANewOrMatchingTable) {
  HRTM src = rtm_create("source", 0, 3);
  rtm_col_add(src, RTM_COL_LONG, "N");
  rtm_col_add(src, RTM_COL_BYTES, "B");
  rtm_col_add(src, RTM_COL_RTM, "R");
  rtm_col_init_null(src, 1);
  for (LONG v : {2, 1}) {
    HRTMROW r = rtm_row_add(src);
    rtm_row_set(src, r, 0, RtmValue::Number(v));
    rtm_row_set_size(src, r, 1, RtmValue::Bytes("xy", 2), 2);
    // Each row holds a table of its own with v * 10 in it, so the copy of a nested table can be
    // recognised by its content.
    rtm_row_set(src, r, 2, RtmValue::Table(Numbers({v * 10})));
  }
  rtm_set_null(src, Row(src, 1), 0);
  rtm_sort(src, 0, -1, -1);
  HRTM copy = rtm_append(0, src);
  ASSERT_NE(copy, 0u);
  EXPECT_STREQ(rtm_name(copy), "source");
  ASSERT_EQ(rtm_get_nrows(copy), 2u);
  EXPECT_NE(rtm_is_null(0, Row(copy, 0)), 0);  // the null 1 sorted first (as 0)
  EXPECT_EQ(Num(0, Row(copy, 1)), 2);
  RtmValue b = rtm_row_val(1, Row(copy, 1));
  // The bytes are copied to storage of their own: the pointer differs while the length, held in
  // low, is still 2.
  EXPECT_NE(b.ptr, rtm_row_val(1, Row(src, 0)).ptr);
  EXPECT_EQ(b.low, 2u);
  HRTM nested = rtm_row_val(2, Row(copy, 1)).low;
  // The nested table is duplicated rather than shared, so its handle differs but it still holds
  // 20.
  EXPECT_NE(nested, rtm_row_val(2, Row(src, 0)).low);
  EXPECT_EQ(Num(0, Row(nested, 0)), 20);
  // A column count that differs copies nothing.
  HRTM other = Numbers({7});
  EXPECT_EQ(rtm_append(other, src), 0u);
  EXPECT_EQ(rtm_get_nrows(other), 1u);
  // Appending from handle 0 adds nothing and returns the target.
  EXPECT_EQ(rtm_append(other, 0), other);
  // Cells are copied only between columns of one kind.
  HRTM mixed = rtm_create("mixed", 0, 3);
  rtm_col_add(mixed, RTM_COL_SHORT, "N");
  rtm_col_add(mixed, RTM_COL_STRING, "B");
  rtm_col_add(mixed, RTM_COL_LONG, "R");
  EXPECT_EQ(rtm_append(mixed, src), mixed);
  // Row 1 comes from the source row holding 2. SHORT and LONG count as one kind, so the 2 arrives,
  // while bytes into a string column and a table into a number column leave "" and 0.
  EXPECT_EQ(Num(0, Row(mixed, 1)), 2);
  EXPECT_EQ(Text(1, Row(mixed, 1)), "");
  EXPECT_EQ(Num(2, Row(mixed, 1)), 0);
}

TEST_F(Search, AccumulateAddsRowsWithNewKeysOnly) {
  HRTM acc = rtm_create("acc", 0, 3);
  rtm_col_add(acc, RTM_COL_STRING, "Key");
  rtm_col_add(acc, RTM_COL_LONG, "Value");
  rtm_col_add(acc, RTM_COL_LONG, "OnlyHere");
  HRTMROW r = rtm_row_add(acc);
  rtm_row_set(acc, r, 0, RtmValue::Text("k0"));
  rtm_row_set(acc, r, 1, RtmValue::Number(-1));

  // The columns are in another order and in other letter case than in acc, so they have to be
  // matched by name, ignoring case.
  HRTM in = rtm_create("in", 0, 2);
  rtm_col_add(in, RTM_COL_LONG, "VALUE");
  rtm_col_add(in, RTM_COL_STRING, "key");
  for (int i = 0; i < 30; ++i) {
    HRTMROW x = rtm_row_add(in);
    // The keys k0 to k14 each occur twice, at i and i + 15.
    std::string k = "k" + std::to_string(i % 15);
    rtm_row_set(in, x, 0, RtmValue::Number(i));
    rtm_row_set(in, x, 1, RtmValue::Text(k.c_str()));
  }
  EXPECT_EQ(rtm_accumulate(acc, in, "KEY"), 1);
  // k0 was there already, so k1 to k14 are added once each, making 15 rows.
  ASSERT_EQ(rtm_get_nrows(acc), 15u);
  // The existing row keeps its -1; the incoming 0 for k0 does not replace it.
  EXPECT_EQ(Num(1, Row(acc, 0)), -1);
  EXPECT_EQ(Text(0, Row(acc, 14)), "k14");
  // The first k14 row, with 14, was taken, and the later one with 29 was skipped because its key
  // had been added by then.
  EXPECT_EQ(Num(1, Row(acc, 14)), 14);
  // A column the input lacks is null in the added rows.
  EXPECT_NE(rtm_is_null(2, Row(acc, 14)), 0);
  EXPECT_TRUE(Shown().empty());

  Allow(2);
  EXPECT_EQ(rtm_accumulate(acc, in, "Missing"), 0);
  EXPECT_EQ(rtm_accumulate(acc, 0, "Key"), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Internal error. Invalid key column in 'rtm_accumulate' call",
                         "Internal error. Shape mismatch between accumulator and input rtm"}));
}

}  // namespace
