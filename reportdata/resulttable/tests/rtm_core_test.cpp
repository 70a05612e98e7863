/*
 * Drives in-memory result tables through their public calls and checks what comes back: handles,
 * columns, cells, null and other flags, the row cache, ownership of nested tables and byte blocks,
 * and the messages shown on misuse. A table is created first, then gets columns, then rows, and
 * cells are set and read through row handles that carry both the table and the row number. Handle
 * numbers are checked literally, so the cases rely on each one starting with no tables. Where a
 * warning is expected, Allow comes before the call and Shown is compared after it; elsewhere an
 * empty Shown proves that a call failed without a message.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reportdata/resulttable/tests/rtm_test_util.h"

namespace {
using namespace rtmtest;
using Core = RtmTest;

// Handles are slot numbers counted from 1, which leaves 0 free to mean no table.
TEST_F(Core, HandlesStartAtOneAndEmptiedSlotsAreReused) {
  EXPECT_EQ(rtm_create("a", 0, 0), 1u);
  EXPECT_EQ(rtm_create("b", 0, 0), 2u);
  HRTM third = rtm_create("c", 0, 0);
  // Emptying slot 1 while 2 and 3 stay in use makes a hole. The next table takes the hole, and
  // only the one after it gets the new number 4, so an old handle can come to name a different
  // table.
  rtm_delete(1);
  EXPECT_EQ(rtm_create("again", 0, 0), 1u);
  EXPECT_EQ(rtm_create("d", 0, 0), 4u);
  EXPECT_EQ(third, 3u);
  for (int i = 0; i < 6; ++i) rtm_row_add(third);
  // A row handle holds the row number in its upper 32 bits and the table handle in its lower 32
  // bits. Row 5 of table 3 is therefore 0x00000005 followed by 0x00000003, and the two calls below
  // take the halves apart again.
  EXPECT_EQ(rtm_nth_row(third, 5), 0x0000000500000003ull);
  EXPECT_EQ(rtm_get_nrow(0x0000000500000003ull), 5u);
  EXPECT_EQ(rtm_get_hrtm(0x0000000500000003ull), 3u);
  // Handle 0 is no row, so its row number is all ones. Answering 0 would be mistaken for the first
  // row of a table.
  EXPECT_EQ(rtm_get_nrow(0), 0xFFFFFFFFu);
}

TEST_F(Core, CallsOnHandlesThatNameNoTableFailQuietly) {
  HRTM t = rtm_create("gone", 0, 1);
  rtm_delete(t);
  // Three ways to name no table: the null handle, a handle whose table was deleted, and a number
  // that was not handed out.
  for (HRTM h : {HRTM{0}, t, HRTM{77}}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(rtm_name(h), nullptr);
    EXPECT_EQ(rtm_get_ncols(h), 0);
    EXPECT_EQ(rtm_get_nrows(h), 0u);
    EXPECT_EQ(rtm_col_add(h, RTM_COL_LONG, "x"), -1);
    EXPECT_EQ(rtm_row_add(h), 0u);
    EXPECT_EQ(rtm_col_type(h, 0), -1);
    EXPECT_STREQ(rtm_col_name(h, 0), "");
    // Neither this call nor the delete below returns anything, so the evidence is that the loop
    // goes on and no message is shown.
    rtm_row_set(h, Row(h, 0), 0, RtmValue::Number(1));
    rtm_delete(h);
  }
  EXPECT_TRUE(Shown().empty());
}

// rtm_find wants the whole name in the same case. rtm_find_next takes a prefix and a handle to
// start from, and answers the first table at or after it whose name begins with that prefix.
TEST_F(Core, FindByNameIsExactAndFindNextByPrefixContinues) {
  HRTM a = rtm_create("Query", 0, 0);
  HRTM b = rtm_create("QueryTwo", 0, 0);
  // Differs from the first table in case only. If case were ignored, the search for "query" would
  // answer handle 1 and not 3.
  rtm_create("query", 0, 0);
  EXPECT_EQ(rtm_find("query"), 3u);
  EXPECT_EQ(rtm_find("Query"), a);
  EXPECT_EQ(rtm_find("Que"), 0u);
  EXPECT_EQ(rtm_find_next("Query", 1), a);
  // The start handle is itself examined, so a loop over all matches must pass the last hit plus
  // one or it finds the same table again.
  EXPECT_EQ(rtm_find_next("Query", a + 1), b);
  EXPECT_EQ(rtm_find_next("Query", b + 1), 0u);
  // The stored name has to begin with the argument, not the other way round: "QueryTwo" is shorter
  // than the text asked for and does not match.
  EXPECT_EQ(rtm_find_next("QueryTwoAndMore", 1), 0u);
}

TEST_F(Core, ColumnTypeAboveSixAddsNothing) {
  HRTM t = rtm_create("t", 0, 2);
  // A refused column answers -1 and uses up no index, which is why the first good column below
  // still gets index 0.
  EXPECT_EQ(rtm_col_add(t, 7, "bad"), -1);
  EXPECT_EQ(rtm_col_add(t, -1, "bad"), -1);
  EXPECT_EQ(rtm_col_add(t, RTM_COL_SHORT, "s"), 0);
  EXPECT_EQ(rtm_col_add(t, RTM_COL_ROW, "r"), 1);
  EXPECT_EQ(rtm_get_ncols(t), 2);
  EXPECT_EQ(rtm_col_type(t, 1), RTM_COL_ROW);
}

TEST_F(Core, ColumnIndexIgnoresCaseAndWarnsOnNullHandleOrMissingName) {
  HRTM t = rtm_create("t", 0, 1);
  rtm_col_add(t, RTM_COL_STRING, "Name\xC9");
  EXPECT_EQ(rtm_col_index(t, "NAME\xC9"), 0);
  EXPECT_EQ(rtm_col_index(t, "name\xE9"), 0);  // 1252 letters fold too
  EXPECT_TRUE(Shown().empty());
  // Two warnings are expected from the next two calls, one for the null handle and one for the
  // unknown name.
  Allow(2);
  EXPECT_EQ(rtm_col_index(0, "Name"), -1);
  EXPECT_EQ(rtm_col_index(t, "Other"), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Internal error. Null RTM handle",
                                               "Internal error. Invalid RTM column name 'Other'"}));
  // rtm_col_exists looks a name up the same way, ignoring case, but answers 0 without a message.
  // Use it where a column may rightly be absent.
  EXPECT_EQ(rtm_col_exists(t, "Other"), 0);
  EXPECT_EQ(rtm_col_exists(t, "nAMe\xC9"), 1);
  rtm_delete(t);
  // A deleted table's handle is not the null handle, so it answers -1 without the warning that
  // handle 0 gives.
  EXPECT_EQ(rtm_col_index(t, "Name"), -1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Core, ShortColumnOverflowRowsKeepSixteenBitsCachedRowsKeepTheWord) {
  // One number column caches min(2, 8192 / 9) = 2 rows.
  HRTM t = rtm_create("t", 2, 2);
  rtm_col_add(t, RTM_COL_SHORT, "S");
  rtm_col_add(t, RTM_COL_LONG, "L");
  HRTMROW cached = rtm_row_add(t);
  rtm_row_add(t);
  // The third row is the first one past the two cached rows, so it is stored in the columns' own
  // arrays.
  HRTMROW overflow = rtm_row_add(t);
  for (HRTMROW r : {cached, overflow}) {
    rtm_row_set(t, r, 0, RtmValue{70000, 9, nullptr});
    rtm_row_set(t, r, 1, RtmValue{70000, 9, nullptr});
  }
  // 70000 needs 17 bits. Outside the cache a short column keeps 16 of them: 70000 - 65536 = 4464.
  // The high word is lost as well and reads 0.
  EXPECT_EQ(Num(0, overflow), 4464);
  EXPECT_EQ(rtm_row_val(0, overflow).high, 0u);
  // A cached cell keeps the whole value as it was given, even in a short column, so the same store
  // reads back differently depending on the row's position.
  EXPECT_EQ(Num(0, cached), 70000);
  EXPECT_EQ(rtm_row_val(0, cached).high, 9u);
  EXPECT_EQ(Num(1, overflow), 70000);
  rtm_row_set(t, overflow, 0, RtmValue::Number(-2));
  // The 16 stored bits 0xFFFE are widened with their sign. Widening with zeros would give 65534.
  EXPECT_EQ(Num(0, overflow), -2);
  // The size is that of the column's type, 2 bytes for a short and 4 for a long, whatever the
  // number in it.
  EXPECT_EQ(rtm_row_val_size(0, overflow), 2u);
  EXPECT_EQ(rtm_row_val_size(1, overflow), 4u);
}

// Rows in cache show in the table list ("Rows In Cache" is the smaller of
// rows and cached rows).
DWORD RowsInCache(HRTM table) {
  // Asks the list table for one table's cached row count: column 0 of the list is the handle,
  // column 3 the rows in cache. The list is a snapshot and a real table with a slot of its own, so
  // it is deleted before returning. 0xFFFFFFFF means the table was not listed.
  HRTM list = rtm_rtm_list();
  DWORD found = 0xFFFFFFFF;
  for (DWORD i = 0; i < rtm_get_nrows(list); ++i) {
    HRTMROW r = rtm_nth_row(list, i);
    if (static_cast<HRTM>(Num(0, r)) == table) found = static_cast<DWORD>(Num(3, r));
  }
  rtm_delete(list);
  return found;
}

// The cache has 8192 bytes to share among its rows. A number column costs 9 bytes a row and a text
// column 33, while time, byte and row columns are not cached. Three numbers cost 27, and 8192 / 27
// rounds down to 303 rows; a text and a number cost 42, which leaves room for 195. The requested
// count is an upper limit, so 100 asked stays 100.
TEST_F(Core, RowCacheHoldsWhatFitsTheBudget) {
  struct Case {
    const char* name;
    DWORD requested;
    std::vector<int> kinds;
    DWORD expected;
  } cases[] = {
      {"no cache asked", 0, {RTM_COL_LONG}, 0},
      {"three numbers, 100 asked", 100, {RTM_COL_LONG, RTM_COL_LONG, RTM_COL_SHORT}, 100},
      {"three numbers, 1000 asked", 1000, {RTM_COL_LONG, RTM_COL_LONG, RTM_COL_SHORT}, 303},
      {"text costs 33", 1000, {RTM_COL_STRING, RTM_COL_LONG}, 8192 / 42},
      {"nothing cacheable", 100, {RTM_COL_TIME, RTM_COL_BYTES, RTM_COL_ROW}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRTM t = rtm_create(c.name, c.requested, 3);
    for (int k : c.kinds) rtm_col_add(t, k, "c");
    // More rows than any expected cache size. The list shows the smaller of rows and cached rows,
    // so with too few rows it would show the row count instead.
    for (int i = 0; i < 1200; ++i) rtm_row_add(t);
    EXPECT_EQ(RowsInCache(t), c.expected);
    rtm_delete(t);
  }
}

TEST_F(Core, CachedTextsFillTheTwentyFourBytePoolThenGetOwnStrings) {
  HRTM t = rtm_create("t", 50, 1);
  rtm_col_add(t, RTM_COL_STRING, "S");
  std::vector<HRTMROW> rows;
  // All twelve rows lie in the cache: 50 rows were asked for and 8192 / 33 would allow 248.
  for (int i = 0; i < 12; ++i) rows.push_back(rtm_row_add(t));
  // Eight two-character texts take 3 pool bytes each: the pool is full.
  for (int i = 0; i < 8; ++i) rtm_row_set(t, rows[i], 0, RtmValue::Text("ab"));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rtm_is_flag_set(0, rows[i], RTM_FLAG_OWNED_TEXT), 0) << i;
  rtm_row_set(t, rows[8], 0, RtmValue::Text("c"));
  // Even a one-character text needs 2 bytes with its zero, and 8 * 3 = 24 bytes are gone. It
  // becomes a string of its own, marked by the flag.
  EXPECT_NE(rtm_is_flag_set(0, rows[8], RTM_FLAG_OWNED_TEXT), 0);
  // The last text placed gives its bytes back when replaced.
  rtm_row_set(t, rows[7], 0, RtmValue::Text("xy"));
  // Row 7 holds the last text in the pool, since row 8's text went elsewhere. Its 3 bytes are
  // freed first, and "xy" needs exactly 3, so it fits in the same place.
  EXPECT_EQ(rtm_is_flag_set(0, rows[7], RTM_FLAG_OWNED_TEXT), 0);
  // A long text never fits.
  HRTM u = rtm_create("u", 50, 1);
  rtm_col_add(u, RTM_COL_STRING, "S");
  HRTMROW r = rtm_row_add(u);
  rtm_row_set(u, r, 0, RtmValue::Text("a text longer than twenty-four bytes"));
  EXPECT_NE(rtm_is_flag_set(0, r, RTM_FLAG_OWNED_TEXT), 0);
  EXPECT_EQ(Text(0, r), "a text longer than twenty-four bytes");
  // Both tables' texts are read at the end, so a store that ran over its neighbour would show
  // here.
  EXPECT_EQ(Text(0, rows[7]), "xy");
  EXPECT_EQ(Text(0, rows[8]), "c");
}

// Being null is a flag beside the value, not a value. Both rows read as empty, but only the one
// that was set to null says it is null.
TEST_F(Core, NullAndNeverStoredCellsReadAsTheirKindsEmptyValue) {
  HRTM t = rtm_create("t", 0, 6);
  const int kinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING,
                       RTM_COL_BYTES, RTM_COL_RTM,  RTM_COL_ROW};
  for (int k : kinds) rtm_col_add(t, k, "c");
  HRTMROW never = rtm_row_add(t);
  HRTMROW nulled = rtm_row_add(t);
  // The cell takes over this very pointer, so the block comes from malloc and is not freed here.
  void* block = std::malloc(3);
  std::memcpy(block, "xyz", 3);
  rtm_row_set(t, nulled, 0, RtmValue::Number(5));
  rtm_row_set(t, nulled, 1, RtmValue::Number(6));
  rtm_row_set(t, nulled, 2, RtmValue::Text("text"));
  rtm_row_set(t, nulled, 3, RtmValue::Bytes(block, 3));
  rtm_row_set(t, nulled, 4, RtmValue::Table(rtm_create("nested", 0, 0)));
  // A row reference is stored as a plain 64-bit value. Here it names row 7 of table 2, and the
  // store does not ask whether such a row exists.
  rtm_row_set(t, nulled, 5, RtmValue::Row(0x0000000700000002ull));
  EXPECT_EQ(rtm_row_val(5, nulled).AsRow(), 0x0000000700000002ull);
  EXPECT_EQ(rtm_row_val_size(3, nulled), 3u);
  // Sets every kind to null after it held a value, so a leftover number, text, block or handle
  // would show in the reads below.
  for (int c = 0; c < 6; ++c) rtm_set_null(t, nulled, c);
  for (HRTMROW r : {never, nulled}) {
    SCOPED_TRACE(rtm_get_nrow(r));
    EXPECT_EQ(Num(0, r), 0);
    EXPECT_EQ(Num(1, r), 0);
    EXPECT_EQ(Text(2, r), "");
    // A text's size includes its terminating zero, so an empty text has size 1 while an empty byte
    // block has size 0.
    EXPECT_EQ(rtm_row_val_size(2, r), 1u);
    EXPECT_EQ(rtm_row_val(3, r).ptr, nullptr);
    EXPECT_EQ(rtm_row_val_size(3, r), 0u);
    EXPECT_EQ(rtm_row_val(4, r).low, 0u);
    EXPECT_EQ(rtm_row_val(5, r).AsRow(), 0u);
  }
  EXPECT_NE(rtm_is_null(0, nulled), 0);
  EXPECT_EQ(rtm_is_null(0, never), 0);
  EXPECT_TRUE(Shown().empty());
}

// A whole row read at once answers, cell for cell, what rtm_row_val and the
// flag calls answer, with each text's length; a column the table lacks
// reads as a failed value and a row that is none reads nothing, without a
// warning either way.
TEST_F(Core, RowCellsReadWhatTheCellCallsRead) {
  // With two cached rows and five rows in all, rows 0 and 1 are read from the cache and rows 2 to
  // 4 from the column arrays, so both paths are compared.
  HRTM t = rtm_create("t", 2, 7);
  const int kinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING, RTM_COL_TIME,
                       RTM_COL_BYTES, RTM_COL_RTM,  RTM_COL_ROW};
  for (int k : kinds) rtm_col_add(t, k, "c");
  std::vector<HRTMROW> rows;
  for (int r = 0; r < 5; ++r) rows.push_back(rtm_row_add(t));
  const RtmTime when{1, 2, 3, 4, 5, 106, 0, 0, 0};
  for (int r : {0, 1, 3}) {
    rtm_row_set(t, rows[r], 0, RtmValue::Number(-7 * r));
    rtm_row_set(t, rows[r], 1, RtmValue::Number(70000 + r));
    rtm_row_set(t, rows[r], 2, RtmValue::Text(r == 3 ? "" : "text"));
    rtm_row_set(t, rows[r], 3, RtmValue::Time(&when));
    // Each row gets its own block because a cell keeps the pointer it is given. One block for all
    // three rows would have three owners.
    void* block = std::malloc(2);
    std::memcpy(block, "ab", 2);
    rtm_row_set(t, rows[r], 4, RtmValue::Bytes(block, 2));
    rtm_row_set(t, rows[r], 6, RtmValue::Row(rows[0]));
  }
  // Appending makes row 1's text 4 + 9 = 13 characters long, a length that is checked again at the
  // end.
  rtm_string_cat(t, rows[1], 2, " and more", 0);
  for (int c = 0; c < 7; ++c) rtm_set_null(t, rows[3], c);
  rtm_set_flag(t, rows[0], 2, RTM_FLAG_HIDDEN, 1);
  // Row 2 and 4 were never stored; row 3 is null throughout.
  const int cols[] = {2, 0, 1, 6, 2, 3, 4, 5, 9, -1};
  // The ten columns asked for are out of order, name column 2 twice and include 9 and -1, which
  // the table lacks. Each answer must land at the position of its request, not at its column
  // number.
  constexpr int kCount = sizeof cols / sizeof cols[0];
  for (HRTMROW row : rows) {
    SCOPED_TRACE(rtm_get_nrow(row));
    RtmCell cells[kCount];
    // The answer is the number of cells filled, and missing columns count too. It is asserted
    // because the loop below reads every cell.
    ASSERT_EQ(rtm_row_cells(row, cols, kCount, cells), kCount);
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(cols[i]);
      if (cols[i] < 0 || cols[i] >= 7) {
        EXPECT_EQ(cells[i].value.low, 0xFFFFFFFFu);
        EXPECT_EQ(cells[i].value.ptr, nullptr);
        EXPECT_EQ(cells[i].flags, 0);
        continue;
      }
      const RtmValue value = rtm_row_val(cols[i], row);
      EXPECT_EQ(cells[i].value.low, value.low);
      EXPECT_EQ(cells[i].value.high, value.high);
      // A mask of 0xFF makes the flag call answer all of the cell's flag bits at once.
      EXPECT_EQ(cells[i].flags, rtm_is_flag_set(cols[i], row, 0xFF));
      if (cols[i] == 2) {
        EXPECT_STREQ(cells[i].value.AsText(), value.AsText());
        // This length leaves out the terminating zero, unlike rtm_row_val_size, which counts it.
        EXPECT_EQ(cells[i].length, std::strlen(value.AsText()));
      } else if (cols[i] == 3 || cols[i] == 4) {
        // Times and byte blocks report length 0 here. A block's length has to be taken from the
        // low word of its value.
        EXPECT_EQ(cells[i].value.ptr == nullptr, value.ptr == nullptr);
        EXPECT_EQ(cells[i].length, 0u);
      } else {
        EXPECT_EQ(cells[i].value.ptr, value.ptr);
      }
    }
  }
  RtmCell first;
  rtm_row_cells(rows[1], cols, 1, &first);
  EXPECT_STREQ(first.value.AsText(), "text and more");
  EXPECT_EQ(first.length, 13u);
  RtmCell cell;
  // Nothing is read for the null row, for row 5 of a table with rows 0 to 4, for a count of zero,
  // or for a table that does not exist.
  EXPECT_EQ(rtm_row_cells(0, cols, 1, &cell), 0);
  EXPECT_EQ(rtm_row_cells(Row(t, 5), cols, 1, &cell), 0);
  EXPECT_EQ(rtm_row_cells(rows[0], cols, 0, &cell), 0);
  EXPECT_EQ(rtm_row_cells(Row(77, 0), cols, 1, &cell), 0);
  EXPECT_TRUE(Shown().empty());
}

// Whether a column holds a cell that is not null answers what asking
// rtm_is_null of every row answers.
TEST_F(Core, ColumnAnyNotNullAnswersWhatTheCellsAnswer) {
  HRTM t = rtm_create("t", 2, 4);
  const int startsNull = rtm_col_add(t, RTM_COL_LONG, "starts null");
  const int plain = rtm_col_add(t, RTM_COL_STRING, "plain");
  const int later = rtm_col_add(t, RTM_COL_LONG, "set later");
  const int emptied = rtm_col_add(t, RTM_COL_LONG, "emptied");
  // The columns are made to start null before the first row, so rows added later are null there
  // until something is stored.
  for (int c : {startsNull, later, emptied}) rtm_col_init_null(t, c);
  // The slow reference answer: ask each row in turn and stop at the first cell that is not null.
  const auto anyByCells = [&](int col) {
    for (DWORD i = 0; i < rtm_get_nrows(t); ++i)
      if (!rtm_is_null(col, rtm_nth_row(t, i))) return 1;
    return 0;
  };
  // Without rows there is no cell to be non-null, so even the column that never starts null
  // answers 0.
  for (int c : {startsNull, plain, later, emptied}) {
    EXPECT_EQ(rtm_col_any_not_null(t, c), 0) << "no rows, column " << c;
  }
  for (int r = 0; r < 40; ++r) rtm_row_add(t);
  // The one value of this column sits in row 37 of 40, so a search that gave up early would miss
  // it.
  rtm_row_set(t, Row(t, 37), later, RtmValue::Number(5));
  rtm_row_set(t, Row(t, 3), emptied, RtmValue::Number(5));
  // Stored and then set to null again: the column has held a value but holds none now, so the
  // answer must come from the null flags and not from what was once stored.
  rtm_set_null(t, Row(t, 3), emptied);
  for (int c : {startsNull, plain, later, emptied}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(rtm_col_any_not_null(t, c), anyByCells(c));
  }
  EXPECT_EQ(rtm_col_any_not_null(t, later), 1);
  EXPECT_EQ(rtm_col_any_not_null(t, plain), 1);  // never stored, never null
  EXPECT_EQ(rtm_col_any_not_null(t, startsNull), 0);
  EXPECT_EQ(rtm_col_any_not_null(t, emptied), 0);
  EXPECT_EQ(rtm_col_any_not_null(t, 9), 0);
  EXPECT_EQ(rtm_col_any_not_null(77, 0), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Core, TimeCellsReadWithinTheirRecordCapacityWhateverTheNullBit) {
  HRTM t = rtm_create("t", 0, 1);
  rtm_col_add(t, RTM_COL_TIME, "T");
  // Rows 64 to 99 exist in the table but get no time record, because only row 0 is stored below.
  for (int i = 0; i < 100; ++i) rtm_row_add(t);
  RtmTime tm;
  tm.tm_year = 126;
  tm.tm_mon = 11;
  rtm_row_set(t, Row(t, 0), 0, RtmValue::Time(&tm));
  rtm_set_null(t, Row(t, 0), 0);
  ASSERT_NE(rtm_row_val(0, Row(t, 0)).AsTime(), nullptr);
  // Setting a time cell to null marks it but leaves its record readable. Callers have to ask
  // rtm_is_null and not rely on the pointer being null.
  EXPECT_EQ(rtm_row_val(0, Row(t, 0)).AsTime()->tm_year, 126);
  EXPECT_NE(rtm_is_null(0, Row(t, 0)), 0);
  // Row 0 grew the records to (0 + 64) / 16 * 16 = 64.
  EXPECT_NE(rtm_row_val(0, Row(t, 63)).AsTime(), nullptr);
  // The first row past the records answers the failed value, all ones and no pointer, although its
  // row handle is good.
  EXPECT_EQ(rtm_row_val(0, Row(t, 64)).low, 0xFFFFFFFFu);
  EXPECT_EQ(rtm_row_val(0, Row(t, 64)).ptr, nullptr);
  // The size is that of the type, nine 4-byte fields or 36 bytes, even where no record exists.
  EXPECT_EQ(rtm_row_val_size(0, Row(t, 64)), 36u);
}

TEST_F(Core, RowValueOfBadHandlesWarnsAndAnswersAllOnes) {
  HRTM t = Numbers({1, 2});
  HRTM gone = rtm_create("gone", 0, 0);
  rtm_delete(gone);
  struct Case {
    const char* name;
    int col;
    HRTMROW row;
    const char* message;
  } cases[] = {
      {"row handle 0", 0, 0, "Internal error. Null row handle"},
      {"deleted table", 0, Row(gone, 0), "Internal error. Reference to deleted RTM"},
      {"row beyond the table", 0, Row(t, 2), "Internal error. Invalid row handle"},
      {"missing column", 1, Row(t, 1), "Internal error. Invalid column number"},
      {"negative column", -1, Row(t, 1), "Internal error. Invalid column number"},
  };
  // Each case has one fault, so its message is the only one that can come. "Row beyond the table"
  // uses row 2 of a table with rows 0 and 1, and the column cases use a good row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Allow();
    RtmValue v = rtm_row_val(c.col, c.row);
    EXPECT_EQ(v.low, 0xFFFFFFFFu);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
    // The size call answers 0 for the same arguments, where the value call answers all ones.
    EXPECT_EQ(rtm_row_val_size(c.col, c.row), 0u);
  }
}

TEST_F(Core, FlagsOfRowZeroReachEveryRowAndMissingFlagBytesReadAsColumnFlags) {
  HRTM t = Numbers({1, 2, 3});
  // For setting flags, row handle 0 means every row of the table, whereas reading a value through
  // it is an error.
  rtm_set_flag(t, 0, 0, 0x30, 1);
  for (DWORD i = 0; i < 3; ++i) EXPECT_EQ(rtm_is_flag_set(0, Row(t, i), 0x30), 0x30);
  rtm_set_flag(t, Row(t, 1), 0, 0x10, 0);
  // Clearing takes away only the named bits: 0x30 without 0x10 leaves 0x20, in this row alone.
  EXPECT_EQ(rtm_is_flag_set(0, Row(t, 1), 0xFF), 0x20);
  // A column made null-initialised and hidden after its flag bytes exist.
  HRTM u = rtm_create("u", 0, 1);
  rtm_col_add(u, RTM_COL_LONG, "N");
  rtm_row_add(u);
  rtm_set_hidden(u, 0);
  rtm_col_init_null(u, 0);
  // The answer is the flag bit itself, 2, so compare it with 0 and not with 1.
  EXPECT_EQ(rtm_is_hidden(u, 0), 2);
  EXPECT_EQ(rtm_is_hidden(u, 5), 0);
  EXPECT_EQ(rtm_is_flag_set(0, Row(u, 0), RTM_FLAG_NULL | RTM_FLAG_HIDDEN), 3);
  rtm_row_set(u, Row(u, 0), 0, RtmValue::Number(4));
  // Storing a value clears the null bit but keeps the hidden bit: 3 becomes 2.
  EXPECT_EQ(rtm_is_flag_set(0, Row(u, 0), 0xFF), RTM_FLAG_HIDDEN);
}

TEST_F(Core, StringCatAppendsOnlyToCellsWithAValue) {
  HRTM t = Texts({"ab"});
  rtm_row_add(t);
  rtm_string_cat(t, Row(t, 0), 0, "cd", 0);
  rtm_string_cat(t, Row(t, 0), 0, "ef", 0);
  EXPECT_EQ(Text(0, Row(t, 0)), "abcdef");
  // A cell that was never stored has no text to extend, so appending leaves it empty and does not
  // start one.
  rtm_string_cat(t, Row(t, 1), 0, "x", 0);
  EXPECT_EQ(Text(0, Row(t, 1)), "");
  rtm_set_null(t, Row(t, 0), 0);
  rtm_string_cat(t, Row(t, 0), 0, "x", 0);
  // Appending does not clear the null bit either, unlike a store.
  EXPECT_NE(rtm_is_null(0, Row(t, 0)), 0);
}

TEST_F(Core, TruncateRemovesLastRowsAndLeavesNothingForNewRows) {
  HRTM t = rtm_create("t", 4, 2);
  rtm_col_add(t, RTM_COL_LONG, "N");
  rtm_col_add(t, RTM_COL_STRING, "S");
  // Ten rows with four in the cache, so the rows removed below come from both places. Rows 0, 3, 6
  // and 9 are null in the number column.
  for (int i = 0; i < 10; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Number(i));
    rtm_row_set(t, r, 1, RtmValue::Text("s"));
    if (i % 3 == 0) rtm_set_null(t, r, 0);
  }
  rtm_truncate(t, 0);
  EXPECT_EQ(rtm_get_nrows(t), 10u);
  // The count says how many rows go, not how many stay: 10 - 7 leaves rows 0 to 2.
  rtm_truncate(t, 7);
  EXPECT_EQ(rtm_get_nrows(t), 3u);
  EXPECT_EQ(Num(0, Row(t, 2)), 2);
  // Rows 3 to 9 come back under the same row handles. Numbers, texts and the null bits of 3, 6 and
  // 9 must have been wiped, or the new rows would show them.
  for (int i = 0; i < 7; ++i) rtm_row_add(t);
  for (DWORD i = 3; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rtm_is_null(0, Row(t, i)), 0);
    EXPECT_EQ(Num(0, Row(t, i)), 0);
    EXPECT_EQ(Text(1, Row(t, i)), "");
  }
  // A count above the number of rows empties the table.
  rtm_truncate(t, 50);
  EXPECT_EQ(rtm_get_nrows(t), 0u);
  HRTMROW r = rtm_row_add(t);
  EXPECT_EQ(rtm_get_nrow(r), 0u);
  EXPECT_EQ(rtm_is_null(0, r), 0);
  EXPECT_EQ(Text(1, r), "");
}

TEST_F(Core, ReservedRowsReadAsRowsFilledWithoutReserving) {
  // Two like tables (a row cache, a column that starts null, numbers,
  // texts and times), one reserved before its first row and again past
  // its rows; filled alike, every cell reads alike.
  auto make = [](bool reserve) {
    HRTM t = rtm_create(reserve ? "reserved" : "plain", 4, 4);
    rtm_col_add(t, RTM_COL_LONG, "N");
    rtm_col_add(t, RTM_COL_STRING, "S");
    rtm_col_init_null(t, rtm_col_add(t, RTM_COL_SHORT, "Null"));
    rtm_col_add(t, RTM_COL_TIME, "T");
    if (reserve) rtm_reserve_rows(t, 3);
    for (int i = 0; i < 40; ++i) {
      // Reserving in mid-fill moves or grows storage that already holds 20 rows, so their values,
      // null bits and texts have to survive it.
      if (reserve && i == 20) rtm_reserve_rows(t, 1000);
      const HRTMROW r = rtm_row_add(t);
      rtm_row_set(t, r, 0, RtmValue::Number(i * 7));
      // Steps of 3, 5 and 4 leave different cells unstored in different rows, and the texts grow
      // up to 38 characters, too long for the cache's text pool.
      if (i % 3 != 0) rtm_row_set(t, r, 1, RtmValue::Text(std::string(i, 'x').c_str()));
      if (i % 5 == 0) rtm_row_set(t, r, 2, RtmValue::Number(i));
      if (i % 4 == 0) {
        RtmTime when{};
        when.tm_year = 100 + i;
        rtm_row_set(t, r, 3, RtmValue::Time(&when));
      }
    }
    return t;
  };
  const HRTM plain = make(false);
  const HRTM reserved = make(true);
  ASSERT_EQ(rtm_get_nrows(reserved), 40u);
  for (DWORD i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(rtm_is_null(c, Row(reserved, i)), rtm_is_null(c, Row(plain, i))) << c;
      EXPECT_EQ(rtm_row_val_size(c, Row(reserved, i)), rtm_row_val_size(c, Row(plain, i))) << c;
    }
    EXPECT_EQ(Num(0, Row(reserved, i)), Num(0, Row(plain, i)));
    EXPECT_EQ(Text(1, Row(reserved, i)), Text(1, Row(plain, i)));
    EXPECT_EQ(Num(2, Row(reserved, i)), Num(2, Row(plain, i)));
    const RtmTime* a = rtm_row_val(3, Row(reserved, i)).AsTime();
    const RtmTime* b = rtm_row_val(3, Row(plain, i)).AsTime();
    // A time cell without a record gives no pointer. Reading it as -1 compares presence and year
    // in one step.
    EXPECT_EQ(a != nullptr ? a->tm_year : -1, b != nullptr ? b->tm_year : -1);
  }
  // No table: nothing happens.
  rtm_reserve_rows(0, 10);
  rtm_reserve_rows(77, 10);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Core, RowPrevAndNextStopAtTheEnds) {
  HRTM t = Numbers({1, 2, 3});
  // 0 can mark the end because no real row has it: even row 0 carries its table's handle in the
  // lower half.
  EXPECT_EQ(rtm_row_prev(t, Row(t, 0)), 0u);
  EXPECT_EQ(rtm_row_prev(t, Row(t, 2)), Row(t, 1));
  EXPECT_EQ(rtm_row_next(t, Row(t, 1)), Row(t, 2));
  EXPECT_EQ(rtm_row_next(t, Row(t, 2)), 0u);
  EXPECT_EQ(rtm_row_prev(0, Row(t, 2)), 0u);
}

TEST_F(Core, NestedTablesAreOwnedByTheirCell) {
  HRTM t = rtm_create("outer", 0, 1);
  rtm_col_add(t, RTM_COL_RTM, "inner");
  HRTMROW r = rtm_row_add(t);
  HRTM a = Numbers({1});
  rtm_row_set(t, r, 0, RtmValue::Table(a));
  // Replacing a cell deletes the table it held. Storing the same table again must be noticed
  // first, or the cell would delete what it is about to keep.
  rtm_row_set(t, r, 0, RtmValue::Table(a));  // the same table: kept
  EXPECT_NE(rtm_name(a), nullptr);
  HRTM b = Numbers({2});
  rtm_row_set(t, r, 0, RtmValue::Table(b));  // replaced: the old one goes
  EXPECT_EQ(rtm_name(a), nullptr);
  rtm_delete(t);
  // Deleting the outer table takes the nested one with it, so code that stored a table in a cell
  // must not use its handle after that.
  EXPECT_EQ(rtm_name(b), nullptr);
}

TEST_F(Core, ByteBlocksAreOwnedOrCopiedAndReportTheirLength) {
  HRTM t = rtm_create("t", 0, 1);
  rtm_col_add(t, RTM_COL_BYTES, "B");
  HRTMROW r = rtm_row_add(t);
  const char data[] = "0123456789";
  // rtm_row_set_size copies as many bytes as its last argument says, 10 here, and the 0 inside the
  // value is not used. The source may therefore be a local array.
  rtm_row_set_size(t, r, 0, RtmValue::Bytes(data, 0), 10);
  RtmValue v = rtm_row_val(0, r);
  ASSERT_NE(v.ptr, nullptr);
  EXPECT_NE(v.ptr, static_cast<const void*>(data));
  EXPECT_EQ(v.low, 10u);
  EXPECT_EQ(std::memcmp(v.ptr, data, 10), 0);
  void* owned = std::malloc(4);
  std::memcpy(owned, "abcd", 4);
  rtm_row_set(t, r, 0, RtmValue::Bytes(owned, 4));
  // rtm_row_set keeps the given pointer itself and does not copy, so the caller hands the block
  // over.
  EXPECT_EQ(rtm_row_val(0, r).ptr, owned);
  EXPECT_EQ(rtm_row_val_size(0, r), 4u);
}

TEST_F(Core, TableListNamesUnnamedTablesAndSumsMemory) {
  HRTM named = Numbers({1, 2, 3});
  HRTM unnamed = rtm_create("", 0, 0);
  HRTM list = rtm_rtm_list();
  EXPECT_STREQ(rtm_name(list), "RTM List");
  ASSERT_EQ(rtm_get_ncols(list), 5);
  const char* names[] = {"Handle", "Name", "Rows", "Rows In Cache", "Size"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(rtm_col_name(list, i), names[i]);
  // The list table is not among its own rows here; its slot comes after the two tables.
  ASSERT_EQ(rtm_get_nrows(list), 2u);
  EXPECT_EQ(Num(0, Row(list, 0)), static_cast<LONG>(named));
  EXPECT_EQ(Text(1, Row(list, 0)), "numbers");
  EXPECT_EQ(Num(2, Row(list, 0)), 3);
  EXPECT_EQ(Num(0, Row(list, 1)), static_cast<LONG>(unnamed));
  EXPECT_EQ(Text(1, Row(list, 1)), "[unnamed]");
  EXPECT_GT(Num(4, Row(list, 0)), 0);
  EXPECT_GT(rtm_memory_used(), 0u);
}

TEST_F(Core, SetEmptyClearsEveryCellAndRebuildsTheCache) {
  HRTM t = rtm_create("t", 10, 2);
  rtm_col_add(t, RTM_COL_LONG, "N");
  HRTM nested = Numbers({1});
  rtm_col_add(t, RTM_COL_RTM, "R");
  HRTMROW r = rtm_row_add(t);
  rtm_row_set(t, r, 0, RtmValue::Number(1));
  rtm_row_set(t, r, 1, RtmValue::Table(nested));
  rtm_set_empty(t);
  // Emptying removes the rows and deletes nested tables but keeps the columns, which is why the
  // next row can be filled without adding them again.
  EXPECT_EQ(rtm_get_nrows(t), 0u);
  EXPECT_EQ(rtm_name(nested), nullptr);
  // A column added now joins the cache built by the next row.
  rtm_col_add(t, RTM_COL_LONG, "Late");
  r = rtm_row_add(t);
  // The high word is given because it tells where the cell is stored: a cached cell returns it, so
  // reading 6 shows that the late column is in the cache.
  rtm_row_set(t, r, 2, RtmValue{5, 6, nullptr});
  EXPECT_EQ(rtm_row_val(2, r).high, 6u);
  // The 1 stored in this row position before the table was emptied must not reappear.
  EXPECT_EQ(Num(0, r), 0);
}

}  // namespace
