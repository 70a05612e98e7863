// Report tables: slot reuse and growth, the per-type defaults, copies of
// owned texts, the search, the column layout and the text helpers.
#include "modelstudio/shell/core/report_tables.h"

#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace {

char* Dup(const char* text) {
  const size_t n = std::char_traits<char>::length(text);
  char* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  std::char_traits<char>::copy(t, text, n + 1);
  return t;
}

std::string Take(char* text) {
  std::string s = text ? text : "(null)";
  farzfree(text);
  return s;
}

class ReportTableTest : public ::testing::Test {
 protected:
  ReportTableTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    t = rpt_new_table();
  }
  ~ReportTableTest() override {
    rpt_free_table(t);
    pm::procdata::ResetProcData();
  }
  sRptTable* t = nullptr;
};

TEST_F(ReportTableTest, NewRowTakesTheFirstFreedSlotAndKeepsTheCount) {
  ASSERT_EQ(rpt_add_column(t, kRptOwnedText, Dup("Name"), 10, nullptr, ' ', 0), 1);
  sRptRow* rows[3];
  for (sRptRow*& r : rows) {
    r = rpt_add_row(t);
    ASSERT_NE(r, nullptr);
    rpt_set_cell(r, 0, RptText(Dup("x")));  // freed with the row
  }
  rpt_free_row(t, 1);
  EXPECT_EQ(t->rows[1], nullptr);
  EXPECT_EQ(t->nrows, 3);
  sRptRow* again = rpt_add_row(t);
  EXPECT_EQ(rpt_row_index(t, again), 1);
  EXPECT_EQ(t->nrows, 3);
  // A row already in the table stays where it is.
  EXPECT_EQ(rpt_insert_row(t, rows[2]), rows[2]);
  EXPECT_EQ(rpt_row_index(t, rows[2]), 2);
  EXPECT_EQ(t->nrows, 3);
  // Appending never reuses a slot.
  rpt_free_row(t, 0);
  sRptRow* appended = rpt_append_new_row(t);
  EXPECT_EQ(rpt_row_index(t, appended), 3);
  EXPECT_FALSE(rpt_fill_empty_slot(t, nullptr));
}

TEST_F(ReportTableTest, SlotsGrowBy128AndThe129thRowMakesTheCapacity256) {
  rpt_add_column(t, kRptNumber, nullptr, 5, nullptr, ' ', 0);
  for (int i = 0; i < 128; ++i) ASSERT_NE(rpt_append_new_row(t), nullptr);
  EXPECT_EQ(t->rowslots, 128);
  sRptRow* last = rpt_append_new_row(t);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(t->rowslots, 256);
  EXPECT_EQ(t->nrows, 129);
  EXPECT_EQ(t->rows[128], last);
  EXPECT_EQ(t->rows[129], nullptr) << "the new slots are zeroed";
  rpt_free_rows(t);
  EXPECT_EQ(t->nrows, 0);
  EXPECT_EQ(t->rowslots, 0);
  EXPECT_EQ(t->rows, nullptr);
}

TEST_F(ReportTableTest, AllocRowsGivesOnlyATableWithoutSlotsItsArray) {
  rpt_add_column(t, kRptNumber, nullptr, 5, nullptr, ' ', 0);
  EXPECT_TRUE(rpt_alloc_rows(t, 4));
  EXPECT_EQ(t->rowslots, 4);
  EXPECT_FALSE(rpt_alloc_rows(t, 8)) << "an array in place is kept, not leaked";
  for (int i = 0; i < 5; ++i) ASSERT_NE(rpt_append_new_row(t), nullptr);
  EXPECT_EQ(t->rowslots, 4 + kRptRowStep);
}

TEST_F(ReportTableTest, FindRowComparesCaseInsensitivelyAndCountsOnlyFilledSlots) {
  rpt_add_column(t, kRptNumber, nullptr, 3, nullptr, ' ', 0);
  rpt_add_column(t, kRptOwnedText, nullptr, 10, nullptr, ' ', 0);
  for (const char* name : {"X", "Y", "ABC"}) {
    sRptRow* r = rpt_append_new_row(t);
    rpt_set_cell(r, 1, RptText(Dup(name)));
  }
  rpt_free_row(t, 0);
  LONG index = 99;
  sRptRow* row = nullptr;
  char key[] = "abc";
  ASSERT_TRUE(rpt_find_row(t, 1, RptText(key), &index, &row));
  EXPECT_EQ(index, 1) << "the freed first slot does not count";
  EXPECT_EQ(row, t->rows[2]);
  char missing[] = "none";
  EXPECT_FALSE(rpt_find_row(t, 1, RptText(missing), &index, &row));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(row, nullptr);
  EXPECT_FALSE(rpt_find_row(nullptr, 1, RptText(key), &index, &row));
  sRptTable* empty = rpt_new_table();
  rpt_add_column(empty, kRptOwnedText, nullptr, 3, nullptr, ' ', 0);
  EXPECT_FALSE(rpt_find_row(empty, 0, RptText(key), nullptr, nullptr));
  rpt_free_table(empty);
}

TEST_F(ReportTableTest, CopyDuplicatesOwnedTextsOnlyAndAnEmptyTextBecomesNull) {
  rpt_add_column(t, kRptOwnedText, nullptr, 10, nullptr, ' ', 0);
  rpt_add_column(t, kRptBorrowedText, nullptr, 10, nullptr, ' ', 0);
  rpt_add_column(t, kRptOwnedText, nullptr, 10, nullptr, ' ', 0);
  static char borrowed[] = "shared";
  sRptRow* source = rpt_add_row(t);
  rpt_set_cell(source, 0, RptText(Dup("own")));
  rpt_set_cell(source, 1, RptText(borrowed));
  rpt_set_cell(source, 2, RptText(Dup("")));
  sRptRow* copy = rpt_add_row_copy(t, source);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy[0].text, "own");
  EXPECT_NE(copy[0].text, source[0].text) << "owned texts are duplicated";
  EXPECT_EQ(copy[1].text, borrowed) << "borrowed texts are shared";
  EXPECT_EQ(copy[2].text, nullptr) << "CopyStr gives null for an empty text";
  // Freeing both rows frees each owned text once (the sanitizer checks).
}

TEST_F(ReportTableTest, DefaultComparesOfTheFiveTypes) {
  char a[] = "apple";
  char b[] = "APPLE";
  char words[3][4] = {};
  struct Case {
    const char* name;
    DWORD type;
    sRptCell x, y;
    int sign;
  } cases[] = {
      {"numbers", kRptNumber, RptNumber(3), RptNumber(7), -1},
      {"extreme numbers keep their order", kRptNumber, RptNumber(LONG(0x7FFFFFFF)),
       RptNumber(LONG(-0x7FFFFFFF - 1)), 1},
      {"owned texts ignore case", kRptOwnedText, RptText(a), RptText(b), 0},
      {"borrowed texts ignore case", kRptBorrowedText, RptText(a), RptText(b), 0},
      {"word index by address", kRptWordText, RptText(words[2]), RptText(words[0]), 1},
      {"levels above 2 are equal", kRptLevel, RptNumber(3), RptNumber(7), 0},
      {"levels below 2 differ", kRptLevel, RptNumber(1), RptNumber(7), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int r = rpt_compare_cells(c.type, c.x, c.y, nullptr);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
  // A column's own compare function wins.
  rpt_add_column(t, kRptNumber, nullptr, 3, nullptr, ' ', 0);
  rpt_set_compare_fn(t, 0, [](sRptCell, sRptCell, LONG, LONG) { return 0; });
  EXPECT_EQ(rpt_compare_cells(kRptNumber, RptNumber(1), RptNumber(9), &t->columns[0]), 0);
}

TEST_F(ReportTableTest, ColumnEndPositionsUseGapOneBetweenTwoNarrowColumns) {
  for (LONG w : {2, 2, 10}) rpt_add_column(t, kRptNumber, nullptr, w, nullptr, ' ', 0);
  const int list[] = {0, 1, 2, -1};
  int positions[3] = {};
  ASSERT_EQ(g_rptgaps, 2);
  EXPECT_EQ(rpt_column_list_length(list), 3);
  rpt_column_positions(t, list, positions);
  EXPECT_EQ(positions[0], 3);
  EXPECT_EQ(positions[1], 7);
  EXPECT_EQ(positions[2], 19);
  const int none[] = {-1};
  int untouched[1] = {42};
  rpt_column_positions(t, none, untouched);
  EXPECT_EQ(untouched[0], 42);
  EXPECT_EQ(rpt_column_list_length(none), 0);
}

TEST_F(ReportTableTest, NumberTexts) {
  EXPECT_EQ(rpt_digit_count(0), 1);
  EXPECT_EQ(rpt_digit_count(-5), 2);
  EXPECT_EQ(rpt_digit_count(100), 3);
  EXPECT_EQ(rpt_digit_count(LONG(-0x7FFFFFFF - 1)), 11);
  EXPECT_EQ(Take(rpt_number_text(nullptr, -5)), "-5");
  struct Case {
    LONG number;
    int length;
    const char* text;
  } cases[] = {{42, 5, "   42"}, {-5, 4, "-  5"}, {123, 3, "123"}, {12345, 3, "***"}, {7, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    char buffer[8];
    std::char_traits<char>::assign(buffer, sizeof buffer, 'z');
    rpt_format_number(buffer, c.number, c.length);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.length + 1], 'z') << "nothing past the terminator";
  }
}

TEST_F(ReportTableTest, CellTextsDropLeadingBreaksAndHandleForbiddenCharacters) {
  rpt_add_column(t, kRptOwnedText, nullptr, 10, Dup(","), ' ', 0);
  rpt_add_column(t, kRptNumber, nullptr, 4, nullptr, ' ', 0);
  EXPECT_EQ(Take(rpt_make_cell_text(t, "  \nabc", 1, kRptReplaceChars)), "abc");
  EXPECT_EQ(Take(rpt_make_cell_text(t, nullptr, 1, kRptReplaceChars)), "");
  EXPECT_EQ(Take(rpt_clean_text_copy(t, "a,b", 0)), "a b");
  EXPECT_EQ(Take(rpt_make_cell_text(t, "a,b,,c", 0, kRptRemoveChars)), "abc");
  EXPECT_EQ(Take(rpt_make_cell_text(t, "a,b", 0, kRptKeepChars)), "a,b");
  char text[] = "a,b";
  rpt_remove_chars(text, nullptr);
  EXPECT_STREQ(text, "a,b");
  // The defaults by type, and a column's own text function.
  EXPECT_EQ(Take(rpt_cell_text(t, 1, RptNumber(-12), 0)), "-12");
  char raw[] = "\r x,y";
  EXPECT_EQ(Take(rpt_cell_text(t, 0, RptText(raw), 0)), "x y");
  EXPECT_EQ(rpt_set_text_fn(t, 1, rpt_empty_text), nullptr);
  EXPECT_EQ(Take(rpt_cell_text(t, 1, RptNumber(5), 0)), "");
  EXPECT_EQ(rpt_set_text_fn(t, 1, nullptr), &rpt_empty_text);
}

TEST_F(ReportTableTest, FreeFunctionOfTheColumnReceivesValueAndRow) {
  static int freed = 0;
  static sRptRow* seen = nullptr;
  freed = 0;
  rpt_add_column(t, kRptNumber, nullptr, 3, nullptr, ' ', 0);
  rpt_set_free_fn(t, 0, [](sRptCell v, sRptRow* r) {
    freed += v.num;
    seen = r;
  });
  sRptRow* row = rpt_add_row(t);
  rpt_set_cell(row, 0, RptNumber(7));
  rpt_free_row(t, 0);
  EXPECT_EQ(freed, 7);
  EXPECT_EQ(seen, row);
  rpt_free_table(nullptr);  // nothing
}

// A platform heap that refuses its n-th allocation from now on.
class RefusingHeap : public pm::procdata::BuiltHeap {
 public:
  RefusingHeap() : previous_(&pm::procdata::CurrentHeapHost()) { pm::procdata::SetHeapHost(this); }
  ~RefusingHeap() override { pm::procdata::SetHeapHost(previous_); }
  void RefuseAllocation(int n) {
    allocations_ = 0;
    refuse_ = n;
  }
  void* allocate(std::size_t size) override {
    return ++allocations_ == refuse_ ? nullptr : BuiltHeap::allocate(size);
  }

 private:
  pm::procdata::HeapHost* previous_;
  int allocations_ = 0;
  int refuse_ = -1;
};

TEST_F(ReportTableTest, FailedAllocationsLoseNeitherRowsNorTextsAndLeakNothing) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  RefusingHeap heap;
  // The column that cannot be added frees the texts it was given.
  for (int i = 0; i < 3; ++i) boxes->Answer(IDOK);  // each refusal warns once
  char* title = Dup("Title");
  char* forbidden = Dup(",");
  heap.RefuseAllocation(1);
  EXPECT_EQ(rpt_add_column(t, kRptOwnedText, title, 5, forbidden, ' ', 0), 0);
  heap.RefuseAllocation(-1);
  ASSERT_EQ(rpt_add_column(t, kRptOwnedText, Dup("Title"), 5, nullptr, ' ', 0), 1);
  // A new row whose slot array cannot be made is freed, not left behind.
  heap.RefuseAllocation(2);
  EXPECT_EQ(rpt_add_row(t), nullptr);
  EXPECT_EQ(t->nrows, 0);
  heap.RefuseAllocation(-1);
  for (int i = 0; i < kRptRowStep; ++i) {
    sRptRow* r = rpt_append_new_row(t);
    ASSERT_NE(r, nullptr);
    rpt_set_cell(r, 0, RptText(Dup("kept")));
  }
  // Growing past 128 fails: the table keeps its rows and capacity.
  heap.RefuseAllocation(2);
  EXPECT_EQ(rpt_append_new_row(t), nullptr);
  EXPECT_EQ(t->rowslots, kRptRowStep);
  EXPECT_EQ(t->nrows, kRptRowStep);
  EXPECT_STREQ(t->rows[kRptRowStep - 1][0].text, "kept");
  heap.RefuseAllocation(-1);
  EXPECT_NE(rpt_append_new_row(t), nullptr);
  EXPECT_EQ(t->rowslots, 2 * kRptRowStep);
  EXPECT_STREQ(t->rows[0][0].text, "kept");
}

}  // namespace
