/*
 * Writes result tables to files, compares the bytes with the expected layout, and reads them back
 * whole, filtered, nested and damaged. A file is a run of items, each with a 2-byte code, a 2-byte
 * payload length and the payload: a header, the name, the columns, then the rows, with nested
 * tables following the rows of their parent. Written collects the bytes that a write produces, and
 * Read turns bytes back into a table, so most cases go from table to bytes and back. Where handle
 * numbers matter, all tables are reset first, because a nested table is identified in the file by
 * its handle.
 */
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/lfile.h"
#include "platform/core/testing/test_env.h"
#include "reportdata/resulttable/tests/rtm_test_util.h"

namespace {
using namespace rtmtest;

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  // The byte is taken as unsigned, since a negative char would print as FFFFFFAE, cut short by the
  // buffer, and not as AE.
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  // Takes off the last space. An empty result has none, and pop_back on an empty string is
  // undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  // Each step skips two digits and a space. The last pair has no space after it, so the test is on
  // its second digit: "02 AE" gives two bytes.
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

class File : public RtmTest {
 protected:
  std::string Path(const std::string& name) { return (pm::test::TempDir() / name).string(); }

  // The bytes a write produces in a new file.
  std::string Written(const std::function<void(HFILE)>& write, const char* name = "w.rtm") {
    HFILE f = _lcreat(Path(name).c_str(), 0);
    EXPECT_NE(f, HFILE_ERROR);
    write(f);
    // Closed before the file is read back, so that the comparison sees everything written.
    _lclose(f);
    return pm::test::ReadFile(Path(name));
  }
  // -1 for first or last leaves that end of the range open, so the default writes all rows.
  std::string WriteTable(HRTM t, DWORD id = 5, LONG first = -1, LONG last = -1) {
    return Written(
        [&](HFILE f) { EXPECT_EQ(rtm_write(f, t, id, first, last, nullptr, nullptr), 1); });
  }
  // A file holding bytes, open for reading at its start.
  HFILE Open(const std::string& bytes, const char* name = "r.rtm") {
    // Goes through a real file because the reader works on a file handle and moves its position.
    pm::test::WriteTempFile(name, bytes);
    HFILE f = _lopen(Path(name).c_str(), OF_READ);
    EXPECT_NE(f, HFILE_ERROR);
    return f;
  }
  // Reads one table from bytes; 0 when the read fails.
  HRTM Read(const std::string& bytes, DWORD id = 0, RtmRowFilter filter = nullptr,
            void* data = nullptr) {
    HFILE f = Open(bytes);
    HRTM t = 0;
    int ok = rtm_read(f, &t, id, filter, data);
    // Success and a table must come together, and failure must leave the handle 0. Every read
    // through this helper checks that.
    EXPECT_EQ(ok != 0, t != 0);
    _lclose(f);
    return t;
  }
};

// The table the issue pins byte for byte.
HRTM SmallTable() {
  HRTM h = rtm_create("T", 10, 1);
  rtm_col_add(h, RTM_COL_LONG, "A");
  rtm_row_set(h, rtm_row_add(h), 0, RtmValue::Number(7));
  return h;
}

// Numbers are stored low byte first, so 01 AE is code 0xAE01 and 14 00 is a payload of 20 bytes.
// The header holds id 5, version 1, one column, one row, 10 cache rows and the total length 0x31:
// 24 + 5 + 9 + 11 = 49. The column payload is type, a flag byte and the name with its zero, while
// the table name has no zero. The row holds one record: size 4, flags 0 and the number 7.
const char* const kSmall =
    "01 AE 14 00 05 00 00 00 01 00 01 00 01 00 00 00 0A 00 00 00 31 00 00 00 "
    "02 AE 01 00 54 03 AE 05 00 01 00 00 41 00 04 AE 07 00 04 00 00 07 00 00 00";

TEST_F(File, SmallTableIsWrittenExactlyAndRoundTrips) {
  const std::string bytes = WriteTable(SmallTable());
  EXPECT_EQ(Hex(bytes), kSmall);
  // The id asked for must be the one in the header; an id of 0 accepts any table.
  HRTM back = Read(bytes, 5);
  ASSERT_NE(back, 0u);
  EXPECT_STREQ(rtm_name(back), "T");
  EXPECT_STREQ(rtm_col_name(back, 0), "A");
  EXPECT_EQ(Num(0, Row(back, 0)), 7);
  // Writing the read table again gives the same bytes, so nothing in the header, not even the
  // cache size, is lost on the way.
  EXPECT_EQ(WriteTable(back), bytes);
  EXPECT_TRUE(Shown().empty());
}

// The row payload written for one cell of a one-column table.
struct CellCase {
  const char* name;
  int kind;
  std::function<void(HRTM, HRTMROW)> fill;
  // A record is a 2-byte size, a flag byte and then that many bytes of content, all written here
  // in hex.
  const char* record;
};

TEST_F(File, EachKindWritesItsCellRecord) {
  // Static, so that the lambdas below can use it without capturing it.
  static RtmTime tm;
  tm.tm_sec = 1;
  tm.tm_year = 0x7E;
  const CellCase cases[] = {
      {"short -2", RTM_COL_SHORT,
       [](HRTM t, HRTMROW r) { rtm_row_set(t, r, 0, RtmValue::Number(-2)); }, "02 00 00 FE FF"},
      {"null cell", RTM_COL_LONG,
       [](HRTM t, HRTMROW r) {
         // A null number is written with size 0 and the flag 1. The 3 stored before it does not
         // reach the file.
         rtm_row_set(t, r, 0, RtmValue::Number(3));
         rtm_set_null(t, r, 0);
       },
       "00 00 01"},
      {"never stored", RTM_COL_STRING, [](HRTM, HRTMROW) {}, "00 00 00"},
      {"text of three", RTM_COL_STRING,
       [](HRTM t, HRTMROW r) { rtm_row_set(t, r, 0, RtmValue::Text("abc")); },
       "04 00 00 61 62 63 00"},
      {"other flag bits are not kept", RTM_COL_LONG,
       [](HRTM t, HRTMROW r) {
         // 0xF2 sets every bit from the mask, none of which is the null bit, and the flag byte in
         // the file is still 0.
         rtm_row_set(t, r, 0, RtmValue::Number(1));
         rtm_set_flag(t, r, 0, 0xF2, 1);
       },
       "04 00 00 01 00 00 00"},
      {"null time keeps its record", RTM_COL_TIME,
       [](HRTM t, HRTMROW r) {
         // Times differ from the other null cells: the 36-byte record (24 in hex) is written along
         // with the null flag.
         rtm_row_set(t, r, 0, RtmValue::Time(&tm));
         rtm_set_null(t, r, 0);
       },
       "24 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7E 00 00 00 00 00 00 "
       "00 "
       "00 00 00 00 00 00 00 00"},
      {"byte block", RTM_COL_BYTES,
       [](HRTM t, HRTMROW r) { rtm_row_set_size(t, r, 0, RtmValue::Bytes("\x01\x02", 0), 2); },
       "02 00 00 01 02"},
      {"nested table id", RTM_COL_RTM,
       [](HRTM t, HRTMROW r) { rtm_row_set(t, r, 0, RtmValue::Table(rtm_create("n", 0, 1))); },
       "04 00 00 02 00 00 00"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarts handles at 1, so the outer table is 1 and a nested one is 2, the id that the last
    // case expects in its record.
    pm::resulttable::ResetForTests();
    HRTM t = rtm_create("", 0, 1);
    rtm_col_add(t, c.kind, "");
    HRTMROW r = rtm_row_add(t);
    c.fill(t, r);
    const std::string bytes =
        Written([&](HFILE f) { rtm_write(f, t, 1, -1, -1, nullptr, nullptr); });
    // Header 24, name 4, column 4 + 4: the row item starts at 36.
    ASSERT_GE(bytes.size(), 40u);
    // The row item's own code and length take bytes 36 to 39, so the cell's record begins at 40.
    EXPECT_EQ(Hex(bytes.substr(40, Unhex(c.record).size())), c.record);
    // The item's length is put together low byte first. With a single column the payload is just
    // that one record, so the two lengths agree.
    EXPECT_EQ(static_cast<unsigned char>(bytes[38]) | static_cast<unsigned char>(bytes[39]) << 8,
              Unhex(c.record).size());
  }
}

TEST_F(File, CellsReadBackAsWritten) {
  HRTM t = rtm_create("kinds", 0, 5);
  rtm_col_add(t, RTM_COL_SHORT, "S");
  rtm_col_add(t, RTM_COL_STRING, "T");
  rtm_col_add(t, RTM_COL_TIME, "D");
  rtm_col_add(t, RTM_COL_BYTES, "B");
  rtm_col_add(t, RTM_COL_LONG, "L");
  // Hidden belongs to the column and travels in its item, so it has to survive although a cell's
  // hidden flag does not.
  rtm_set_hidden(t, 4);
  HRTMROW r = rtm_row_add(t);
  RtmTime tm;
  tm.tm_mday = 21;
  tm.tm_isdst = -1;
  rtm_row_set(t, r, 0, RtmValue::Number(-2));
  rtm_row_set(t, r, 1, RtmValue::Text("caf\xE9"));
  rtm_row_set(t, r, 2, RtmValue::Time(&tm));
  rtm_set_null(t, r, 2);
  // The block holds a zero byte, so its length must be given and kept as a number; treating it as
  // text would stop at once.
  rtm_row_set_size(t, r, 3, RtmValue::Bytes("\0\xFF", 0), 2);
  rtm_row_set(t, r, 4, RtmValue::Number(-100000));
  HRTM back = Read(WriteTable(t));
  ASSERT_NE(back, 0u);
  HRTMROW b = Row(back, 0);
  EXPECT_EQ(Num(0, b), -2);
  EXPECT_EQ(Text(1, b), "caf\xE9");
  EXPECT_EQ(rtm_row_val(2, b).AsTime()->tm_mday, 21);
  // -1 checks that the time fields come back with their sign.
  EXPECT_EQ(rtm_row_val(2, b).AsTime()->tm_isdst, -1);
  EXPECT_NE(rtm_is_null(2, b), 0);
  EXPECT_EQ(rtm_row_val_size(3, b), 2u);
  EXPECT_EQ(std::memcmp(rtm_row_val(3, b).ptr, "\0\xFF", 2), 0);
  EXPECT_EQ(Num(4, b), -100000);
  EXPECT_EQ(rtm_is_hidden(back, 4), 2);
}

// Values of column 0 of a table, in storage order.
std::vector<LONG> Values(HRTM t) {
  std::vector<LONG> v;
  for (DWORD i = 0; i < rtm_get_nrows(t); ++i) v.push_back(Num(0, Row(t, i)));
  return v;
}

TEST_F(File, FirstAndLastChooseTheOrdinalsWritten) {
  // Both ends are included and count from 0. A first above the last is an error that writes
  // nothing at all, while a range that starts past the rows, or whose last is past them, succeeds
  // with a table of no rows: of ten rows, -1..9 writes all and -1..10 none.
  struct Case {
    LONG first, last;
    int result;
    std::vector<LONG> rows;
  } cases[] = {
      {2, 4, 1, {2, 3, 4}},
      {4, 2, 0, {}},
      {3, 3, 1, {3}},
      {-1, 10, 1, {}},
      {-1, 9, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {8, -1, 1, {8, 9}},
      {12, -1, 1, {}},
      {-1, 1, 1, {0, 1}},
  };
  HRTM t = Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    int result = -1;
    std::string bytes =
        Written([&](HFILE f) { result = rtm_write(f, t, 1, c.first, c.last, nullptr, nullptr); });
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      // Not even the header is written, so there is nothing to read back.
      EXPECT_EQ(bytes, "");
      continue;
    }
    HRTM back = Read(bytes);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(Values(back), c.rows);
    rtm_delete(back);
  }
  // Rows go in sorted order.
  HRTM r = Numbers({3, 1, 2});
  // Reading stores rows in the order in which they stand in the file, so the values in storage
  // order show the order of writing.
  rtm_sort(r, 0, -1, -1);
  HRTM back = Read(WriteTable(r));
  EXPECT_EQ(Values(back), (std::vector<LONG>{1, 2, 3}));
}

TEST_F(File, WrongIdWarnsFailsAndRestoresThePosition) {
  // The five leading bytes put the table away from the file's start. A reader that went back to 0
  // and not to where it began would be caught.
  const std::string bytes = "junk!" + WriteTable(SmallTable(), 8);
  HFILE f = Open(bytes);
  ASSERT_EQ(_llseek(f, 5, 0), 5);
  // A value that is not a handle in use, to show that a failed read sets the result to 0.
  HRTM t = 99;
  Allow();
  EXPECT_EQ(rtm_read(f, &t, 7, nullptr, nullptr), 0);
  EXPECT_EQ(t, 0u);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Incorrect RTM ID in file"});
  // Seeking by 0 from the current position only reports it.
  EXPECT_EQ(_llseek(f, 0, 1), 5);
  // Because the position was restored, a caller can try again on the same open file with another
  // id.
  EXPECT_EQ(rtm_read(f, &t, 8, nullptr, nullptr), 1);
  EXPECT_EQ(_llseek(f, 0, 1), static_cast<LONG>(bytes.size()));
  _lclose(f);
}

// Keeps rows whose column 0 is even.
int KeepEven(HRTMROW row, void* data) {
  // The data pointer reaches the filter unchanged and counts the calls. An answer other than 0
  // keeps the row.
  ++*static_cast<int*>(data);
  return Num(0, row) % 2 == 0;
}

TEST_F(File, FilteredReadDropsRejectedRowsWithoutTrace) {
  HRTM t = rtm_create("t", 4, 3);
  rtm_col_add(t, RTM_COL_LONG, "N");
  rtm_col_add(t, RTM_COL_STRING, "S");
  rtm_col_add(t, RTM_COL_TIME, "D");
  // Kept and rejected rows alternate, so each kept row after the first comes right behind one that
  // was read and thrown away.
  for (LONG i = 0; i < 10; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Number(i));
    if (i % 2) {
      // Rejected rows carry values, null bits and times the kept rows lack.
      rtm_row_set(t, r, 1, RtmValue::Text("rejected"));
      rtm_set_null(t, r, 1);
      RtmTime tm;
      tm.tm_year = 99;
      rtm_row_set(t, r, 2, RtmValue::Time(&tm));
    }
  }
  int calls = 0;
  HRTM back = Read(WriteTable(t), 0, KeepEven, &calls);
  ASSERT_NE(back, 0u);
  // The filter sees each row once, after its cells are filled, since it reads column 0.
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(Values(back), (std::vector<LONG>{0, 2, 4, 6, 8}));
  for (DWORD i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // A rejected row's place goes to the next kept one. Its null bit, text or time would stay
    // behind unless removed with it.
    EXPECT_EQ(rtm_is_null(1, Row(back, i)), 0);
    EXPECT_EQ(Text(1, Row(back, i)), "");
    const RtmTime* tm = rtm_row_val(2, Row(back, i)).AsTime();
    // Either no time record or a zeroed one will do, but not the year 99 of a rejected row.
    EXPECT_TRUE(tm == nullptr || tm->tm_year == 0);
  }
}

// An outer table whose rows hold nested tables of one number each, and a
// second level below the first row's.
HRTM Nested() {
  // Rows 0 and 2 get a nested table with the numbers 0 and 20, row 1 gets none, and the table
  // below row 0 holds another with the number 100.
  HRTM outer = rtm_create("outer", 0, 2);
  rtm_col_add(outer, RTM_COL_LONG, "N");
  rtm_col_add(outer, RTM_COL_RTM, "Inner");
  for (LONG i = 0; i < 3; ++i) {
    HRTMROW r = rtm_row_add(outer);
    rtm_row_set(outer, r, 0, RtmValue::Number(i));
    HRTM inner = rtm_create("inner", 0, 2);
    rtm_col_add(inner, RTM_COL_LONG, "N");
    rtm_col_add(inner, RTM_COL_RTM, "Deeper");
    HRTMROW ir = rtm_row_add(inner);
    rtm_row_set(inner, ir, 0, RtmValue::Number(10 * i));
    if (i == 0) rtm_row_set(inner, ir, 1, RtmValue::Table(Numbers({100})));
    // A table stored in a cell belongs to that cell. The one for row 1 is not stored and so must
    // be deleted here.
    if (i != 1)
      rtm_row_set(outer, r, 1, RtmValue::Table(inner));
    else
      rtm_delete(inner);
  }
  return outer;
}

TEST_F(File, NestedTablesFollowTheirTableAndReadBackIntoTheirCells) {
  HRTM outer = Nested();
  const std::string bytes = WriteTable(outer);
  HRTM back = Read(bytes);
  ASSERT_NE(back, 0u);
  // The low word of a nested table cell is the handle of the table, or 0 if there is none.
  HRTM first = rtm_row_val(1, Row(back, 0)).low;
  HRTM third = rtm_row_val(1, Row(back, 2)).low;
  ASSERT_NE(first, 0u);
  // Ids in the file only link a cell to its table. The read tables get new handles, and the cells
  // are changed to hold those.
  EXPECT_NE(first, rtm_row_val(1, Row(outer, 0)).low);
  EXPECT_EQ(rtm_row_val(1, Row(back, 1)).low, 0u);
  EXPECT_EQ(Num(0, Row(first, 0)), 0);
  EXPECT_EQ(Num(0, Row(third, 0)), 20);
  HRTM deeper = rtm_row_val(1, Row(first, 0)).low;
  EXPECT_EQ(Num(0, Row(deeper, 0)), 100);
  // Deleting the read table deletes what it read below it.
  rtm_delete(back);
  EXPECT_EQ(rtm_name(first), nullptr);
  EXPECT_EQ(rtm_name(deeper), nullptr);
}

int RejectZero(HRTMROW row, void*) { return Num(0, row) != 0; }

TEST_F(File, FilteredReadSkipsTheNestedTablesOfRejectedRows) {
  const std::string bytes = WriteTable(Nested());
  // Removes the source tables, so that what the list shows further down comes from the read alone.
  pm::resulttable::ResetForTests();
  HRTM back = Read(bytes, 0, RejectZero);
  ASSERT_NE(back, 0u);
  EXPECT_EQ(Values(back), (std::vector<LONG>{1, 2}));
  HRTM inner = rtm_row_val(1, Row(back, 1)).low;
  // Row 0 was rejected, so its two nested tables had to be passed over to find the one that
  // belongs to row 2.
  ASSERT_NE(inner, 0u);
  EXPECT_EQ(Num(0, Row(inner, 0)), 20);
  // Only the kept tables are left: outer and one inner (the list takes a
  // freed slot and lists itself).
  HRTM list = rtm_rtm_list();
  std::vector<LONG> live;
  for (DWORD i = 0; i < rtm_get_nrows(list); ++i) {
    if (Num(0, Row(list, i)) != static_cast<LONG>(list)) live.push_back(Num(0, Row(list, i)));
  }
  EXPECT_EQ(live, (std::vector<LONG>{static_cast<LONG>(back), static_cast<LONG>(inner)}));
}

TEST_F(File, NullResultSkipsExactlyTheTablesOwnItems) {
  HRTM outer = Nested();
  const std::string bytes = WriteTable(outer);
  HFILE f = Open(bytes);
  // Without a place for the result the table is only skipped: its id is still given, but no table
  // is handed back.
  EXPECT_EQ(rtm_read(f, nullptr, 5, nullptr, nullptr), 1);
  const LONG after = _llseek(f, 0, 1);
  // The header's length field says where the table's own items end.
  const LONG length = static_cast<unsigned char>(bytes[20]) | static_cast<unsigned char>(bytes[21])
                                                                  << 8;
  // The table begins at position 0, so its length is also the position right behind its last row.
  // Nested tables are not part of that length.
  EXPECT_EQ(after, length);
  HRTM inner = 0;
  // The position is now at the first nested table, which can be read on its own by the handle it
  // had when written. The outer table is still alive to supply it.
  EXPECT_EQ(rtm_read(f, &inner, rtm_row_val(1, Row(outer, 0)).low, nullptr, nullptr), 1);
  EXPECT_STREQ(rtm_name(inner), "inner");
  _lclose(f);
}

TEST_F(File, EmptyNameNoRowsAndNoColumns) {
  HRTM t = rtm_create("", 0, 1);
  rtm_col_add(t, RTM_COL_LONG, "A");
  const std::string bytes = WriteTable(t);
  EXPECT_EQ(Hex(bytes.substr(24, 4)), "02 AE 00 00");
  EXPECT_EQ(Hex(bytes.substr(12, 4)), "00 00 00 00");  // rows
  // One byte is enough to compare, as the file is only 24 + 4 + 9 = 37 bytes long.
  EXPECT_EQ(static_cast<size_t>(bytes[20]), bytes.size());
  HRTM back = Read(bytes);
  ASSERT_NE(back, 0u);
  EXPECT_STREQ(rtm_name(back), "");
  EXPECT_EQ(rtm_get_nrows(back), 0u);

  // A table without columns can be written but not read: the reader demands at least one column.
  HRTM none = rtm_create("none", 0, 0);
  const std::string empty = WriteTable(none);
  Allow();
  EXPECT_EQ(Read(empty), 0u);
  EXPECT_EQ(Shown(), std::vector<std::string>{"File does not contain a valid RTM"});
}

// A valid file of two rows; the offsets below are into it.
//   0 header item, 24 name "T", 29 column A (short), 38 B (text), 47 C (long),
//   56 row 0: 60 A record, 65 B record "xyz", 72 C record; 79 row 1.
std::string PatchBase() {
  // Starts from no tables and deletes its own at the end, so the bytes do not depend on the case
  // that calls it.
  pm::resulttable::ResetForTests();
  HRTM t = rtm_create("T", 0, 3);
  rtm_col_add(t, RTM_COL_SHORT, "A");
  rtm_col_add(t, RTM_COL_STRING, "B");
  rtm_col_add(t, RTM_COL_LONG, "C");
  // Both rows are 23 bytes long: 4 for the item header, then 5 + 7 + 7 for the records.
  for (int i = 0; i < 2; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Number(i));
    rtm_row_set(t, r, 1, RtmValue::Text("xyz"));
    rtm_row_set(t, r, 2, RtmValue::Number(i));
  }
  HFILE f = _lcreat((pm::test::TempDir() / "base.rtm").string().c_str(), 0);
  rtm_write(f, t, 1, -1, -1, nullptr, nullptr);
  _lclose(f);
  rtm_delete(t);
  return pm::test::ReadFile(pm::test::TempDir() / "base.rtm");
}

TEST_F(File, DamagedFilesFailWithTheirMessageAndLeaveNothing) {
  struct Case {
    const char* name;
    // Most patches change one byte, and its place follows from the offsets listed above. Byte 33
    // is the type of column A, 4 past its item at 29; byte 71 is the zero that ends "xyz", since
    // its record starts at 65 with a 3-byte head; byte 72 is the size of the number in column C.
    std::function<void(std::string&)> patch;
    const char* message;  // null: fails without a message
  } cases[] = {
      {"header code", [](std::string& b) { b[0] = 0x02; }, "Invalid RTM item code"},
      {"header length 21", [](std::string& b) { b[2] = 21; }, nullptr},
      {"version 2", [](std::string& b) { b[8] = 2; }, "File does not contain a valid RTM"},
      {"no columns", [](std::string& b) { b[10] = 0; }, "File does not contain a valid RTM"},
      {"name code", [](std::string& b) { b[24] = 0x03; }, "Invalid RTM item code"},
      {"column type 9", [](std::string& b) { b[33] = 9; }, "Invalid RTM column datatype on file"},
      {"column payload too short", [](std::string& b) { b[31] = 2; },
       "File does not contain a valid RTM"},
      {"short cell of 4 bytes", [](std::string& b) { b[60] = 4; },
       "File does not contain a valid RTM"},
      {"long cell of 2 bytes", [](std::string& b) { b[72] = 2; },
       "File does not contain a valid RTM"},
      {"record beyond the payload", [](std::string& b) { b[72] = 0x20; },
       "File does not contain a valid RTM"},
      {"text without its zero", [](std::string& b) { b[71] = 'q'; },
       "File does not contain a valid RTM"},
      {"payload longer than its records",
       [](std::string& b) {
         // The length and the content grow together, from 19 to 20 bytes, so the next row is still
         // found where the length says. What is wrong is only that the records add up to 19.
         b[58] = static_cast<char>(b[58] + 1);
         b.insert(79, 1, '\0');
       },
       "File does not contain a valid RTM"},
      {"row reference with a value", [](std::string& b) { b[51] = RTM_COL_ROW; },
       "Invalid RTM column datatype on file"},
      {"more rows than the file holds", [](std::string& b) { b[12] = 3; },
       "Error reading RTM data from file"},
      {"cut in a payload", [](std::string& b) { b.resize(b.size() - 3); },
       "Error reading RTM data from file"},
      {"cut in an item header", [](std::string& b) { b.resize(81); },
       "Error reading RTM data from file"},
      {"row code", [](std::string& b) { b[79] = 0x01; }, "Invalid RTM item code"},
  };
  const std::string base = PatchBase();
  // Makes sure that both row items are where the patches expect them before any byte is changed.
  ASSERT_EQ(Hex(base.substr(56, 2)), "04 AE");
  ASSERT_EQ(Hex(base.substr(79, 2)), "04 AE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::resulttable::ResetForTests();
    std::string bytes = base;
    c.patch(bytes);
    // Two bytes in front, so that going back to the starting position differs from going back to
    // 0.
    HFILE f = Open("ab" + bytes);
    _llseek(f, 2, 0);
    HRTM t = 5;
    if (c.message) Allow();
    EXPECT_EQ(rtm_read(f, &t, 0, nullptr, nullptr), 0);
    EXPECT_EQ(t, 0u);
    EXPECT_EQ(_llseek(f, 0, 1), 2);
    _lclose(f);
    EXPECT_EQ(Shown(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The lowest free handle is 1 only if the failed read deleted every table it had begun. The
    // probe itself goes at the next reset.
    EXPECT_EQ(rtm_create("probe", 0, 0), 1u) << "a table was left behind";
  }
}

TEST_F(File, WriteAnswersZeroOnAnyRowItFailsToWrite) {
  HRTM t = rtm_create("t", 0, 2);
  rtm_col_add(t, RTM_COL_LONG, "N");
  rtm_col_add(t, RTM_COL_ROW, "R");
  for (LONG i = 0; i < 3; ++i) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(i));
  // Row 0 only: cells below the column's highest stored row count as values.
  rtm_row_set(t, Row(t, 0), 1, RtmValue::Row(Row(t, 2)));
  int result = -1;
  // A single message is expected: a row reference that holds a value has no form in the file.
  Allow();
  std::string bytes =
      Written([&](HFILE f) { result = rtm_write(f, t, 1, -1, -1, nullptr, nullptr); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid RTM column datatype on file"});
  // The header counts the rows that were written.
  HRTM back = Read(bytes);
  // One bad row does not stop the write. The others follow, and the answer 0 is the only sign that
  // the file is incomplete.
  EXPECT_EQ(Values(back), (std::vector<LONG>{1, 2}));

  // A row item longer than 65,535 bytes is refused, not wrapped.
  HRTM big = Texts({"short", std::string(70000, 'x'), "after"});
  // The text with its zero is 70,001 bytes and the record adds 3, so the payload would be 70,004.
  // In a 16-bit length that would become 4,468, and the reader would look for the next item inside
  // the text.
  bytes = Written([&](HFILE f) { result = rtm_write(f, big, 1, -1, -1, nullptr, nullptr); });
  EXPECT_EQ(result, 0);
  back = Read(bytes);
  ASSERT_EQ(rtm_get_nrows(back), 2u);
  EXPECT_EQ(Text(0, Row(back, 1)), "after");

  // A file that cannot be written.
  pm::test::WriteTempFile("ro.rtm", "");
  // Opened for reading only, so the write itself fails. The next calls use the same handle after
  // it was closed, and then no table at all.
  HFILE ro = _lopen(Path("ro.rtm").c_str(), OF_READ);
  EXPECT_EQ(rtm_write(ro, SmallTable(), 1, -1, -1, nullptr, nullptr), 0);
  _lclose(ro);
  EXPECT_EQ(rtm_write(ro, SmallTable(), 1, -1, -1, nullptr, nullptr), 0);
  EXPECT_EQ(rtm_write(ro, 0, 1, -1, -1, nullptr, nullptr), 0);
}

TEST_F(File, StreamedWriteMatchesTheWholeWrite) {
  HRTM t = Numbers({5, 6, 7});
  const std::string whole = WriteTable(t, 9);
  const std::string streamed = Written([&](HFILE f) {
    // The order is begin, one call for each row, end. The rows carry their table in their handle,
    // so only begin needs the file.
    EXPECT_EQ(rtm_write_begin(f, t, 9), 1);
    for (DWORD i = 0; i < 3; ++i) EXPECT_EQ(rtm_write_row(Row(t, i)), 1);
    EXPECT_EQ(rtm_write_end(t), 1);
    // After the end the table has no open stream, so a further row and a second end both answer 0.
    EXPECT_EQ(rtm_write_row(Row(t, 0)), 0);  // the stream is closed
    EXPECT_EQ(rtm_write_end(t), 0);
  });
  // Equal bytes mean that the row count and the total length in the header are right too, not only
  // the rows.
  EXPECT_EQ(Hex(streamed), Hex(whole));
  EXPECT_EQ(rtm_write_row(Row(t, 0)), 0);
  // Table 99 does not exist, so no stream is opened.
  EXPECT_EQ(rtm_write_begin(0, 99, 1), 0);
}

}  // namespace

namespace {

// Builds one item with its code and length low byte first: 0xAE01 becomes 01 AE. The payload must
// stay below 65,536 bytes, as only 16 bits of its length are written.
std::string Item(WORD code, const std::string& payload) {
  std::string b;
  b += static_cast<char>(code & 0xFF);
  b += static_cast<char>(code >> 8);
  b += static_cast<char>(payload.size() & 0xFF);
  b += static_cast<char>(payload.size() >> 8);
  return b + payload;
}
// The lowest bytes of a number, low byte first: Le(4, 2) gives 04 00.
std::string Le(DWORD v, int bytes) {
  std::string b;
  for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

// A chain of tables, each holding the next in its one nested-table cell, as
// the writer lays them out: every table follows its parent's rows.
std::string Chain(int depth) {
  // Each table uses its level as its id, and its cell names the next level. Building bytes
  // directly gives a chain of any depth without creating a table.
  std::string file;
  for (int level = 1; level <= depth; ++level) {
    const DWORD next = level < depth ? static_cast<DWORD>(level + 1) : 0;
    std::string column = Item(0xAE03, Le(RTM_COL_RTM, 2) + '\0' + "R" + '\0');
    // The last table's cell is a record of size 0, which ends the chain. The others have size 4
    // and the id of the next table.
    std::string row = Item(0xAE04, next ? Le(4, 2) + '\0' + Le(next, 4) : Le(0, 2) + '\0');
    std::string name = Item(0xAE02, "L");
    // Only the table's own items count: 24 + 5 + 9 + 11 = 49 bytes, or 45 for the last one with
    // its empty cell.
    const DWORD length = static_cast<DWORD>(24 + name.size() + column.size() + row.size());
    file += Item(0xAE01, Le(static_cast<DWORD>(level), 4) + Le(1, 2) + Le(1, 2) + Le(1, 4) +
                             Le(0, 4) + Le(length, 4)) +
            name + column + row;
  }
  return file;
}

}  // namespace

TEST_F(File, NestingIsReadSixtyFourLevelsDeepAndRefusedBeyond) {
  HRTM t = Read(Chain(65));
  ASSERT_NE(t, 0u);
  HRTM level = t;
  int depth = 1;
  // Follows the single cell down until it holds no table, counting the top table as 1.
  while (HRTM next = rtm_row_val(0, Row(level, 0)).low) {
    level = next;
    ++depth;
  }
  // The limit of 64 counts the levels below the top table, so 65 tables in a chain can be read and
  // 66 cannot.
  EXPECT_EQ(depth, 65);
  pm::resulttable::ResetForTests();
  Allow();
  EXPECT_EQ(Read(Chain(66)), 0u);
  EXPECT_EQ(Shown(), std::vector<std::string>{"File does not contain a valid RTM"});
  // The failure comes deep in the chain, yet all the tables read above it must be gone again.
  EXPECT_EQ(rtm_create("probe", 0, 0), 1u);
}

TEST_F(File, ATableHoldingItselfEndsItsWriteAndItsDeletion) {
  HRTM t = rtm_create("self", 0, 1);
  rtm_col_add(t, RTM_COL_RTM, "Me");
  // The table becomes the content of its own cell, so following nested tables without a check
  // would not end, in writing or in deleting.
  rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Table(t));
  int result = -1;
  Written([&](HFILE f) { result = rtm_write(f, t, 1, -1, -1, nullptr, nullptr); });
  // The write comes back with a failure, and the delete below must also end and leave no table
  // under this handle.
  EXPECT_EQ(result, 0);
  rtm_delete(t);
  EXPECT_EQ(rtm_name(t), nullptr);
}
