#pragma once
// Result tables: typed in-memory tables addressed by process-wide handles,
// filled and read through the flat rtm_ call set, with a file format of
// their own. Internal errors show a warning box captioned "RTM" and the call
// returns its failure value; no exception leaves these calls.
//
// Cell values (RtmValue) follow the column kind. A 32-bit build carried the
// pointer kinds (text, time record, byte block) in the low word; here the
// pointer has its own member, and a byte block's length travels in the low
// word beside it (the standard heap cannot report a block's exact size).
#include <cstddef>
#include <cstdint>

#include "platform/core/lfile.h"
#include "platform/core/wintypes.h"
#include "resulttable_export.h"

// Handle of a table: index into the process-wide table list, 0 never a table.
using HRTM = DWORD;
// Row handle: table handle in the low half, row number in the high half;
// 0 means no row.
using HRTMROW = QWORD;

// Column kinds, the type codes of rtm_col_add and of the file format.
inline constexpr int RTM_COL_SHORT = 0;
inline constexpr int RTM_COL_LONG = 1;
inline constexpr int RTM_COL_STRING = 2;
inline constexpr int RTM_COL_TIME = 3;
inline constexpr int RTM_COL_BYTES = 4;
inline constexpr int RTM_COL_RTM = 5;
inline constexpr int RTM_COL_ROW = 6;

// Cell flag bits. Only RTM_FLAG_NULL is kept in files.
inline constexpr BYTE RTM_FLAG_NULL = 0x01;
inline constexpr BYTE RTM_FLAG_HIDDEN = 0x02;
inline constexpr BYTE RTM_FLAG_OWNED_TEXT = 0x04;

// Calendar record of a time cell: nine signed 32-bit fields, the standard
// broken-down time (month 0..11, years since 1900, day of week 0 = Sunday).
struct RtmTime {
  LONG tm_sec = 0;
  LONG tm_min = 0;
  LONG tm_hour = 0;
  LONG tm_mday = 0;
  LONG tm_mon = 0;
  LONG tm_year = 0;
  LONG tm_wday = 0;
  LONG tm_yday = 0;
  LONG tm_isdst = 0;
};
static_assert(sizeof(RtmTime) == 36);

// A server's 'infinity' and '-infinity' times: the first of January of a
// year that no calendar time from a driver reaches (their years are 16-bit),
// so that they sort after and before every other time.
inline constexpr LONG kRtmInfiniteYears = 1000000;
inline RtmTime RtmInfiniteTime(int sign) {
  RtmTime t;
  t.tm_mday = 1;
  t.tm_year = sign < 0 ? -kRtmInfiniteYears : kRtmInfiniteYears;
  return t;
}
// 1 for infinity, -1 for -infinity, 0 for a calendar time.
inline int RtmTimeInfinity(const RtmTime& t) {
  if (t.tm_year >= kRtmInfiniteYears) return 1;
  return t.tm_year <= -kRtmInfiniteYears ? -1 : 0;
}

// One cell value.
//   numbers (codes 0, 1): low = the number, high = the stored high word
//   text (2): ptr = zero-terminated text
//   time (3): ptr = RtmTime
//   byte block (4): ptr = block from the standard heap (malloc), low = its length
//   nested table (5): low = its HRTM
//   row reference (6): low and high = the row handle's halves
// A failed read answers low = 0xFFFFFFFF with a null ptr.
struct RtmValue {
  DWORD low = 0;
  DWORD high = 0;
  const void* ptr = nullptr;

  static RtmValue Number(LONG n) { return {static_cast<DWORD>(n), 0, nullptr}; }
  static RtmValue Text(const char* text) { return {0, 0, text}; }
  static RtmValue Time(const RtmTime* time) { return {0, 0, time}; }
  static RtmValue Bytes(const void* block, DWORD size) { return {size, 0, block}; }
  static RtmValue Table(HRTM table) { return {table, 0, nullptr}; }
  static RtmValue Row(HRTMROW row) {
    return {static_cast<DWORD>(row), static_cast<DWORD>(row >> 32), nullptr};
  }

  LONG AsLong() const { return static_cast<LONG>(low); }
  const char* AsText() const { return static_cast<const char*>(ptr); }
  const RtmTime* AsTime() const { return static_cast<const RtmTime*>(ptr); }
  const BYTE* AsBytes() const { return static_cast<const BYTE*>(ptr); }
  HRTMROW AsRow() const { return (static_cast<HRTMROW>(high) << 32) | low; }
};

// Key record of rtm_find_row_multi; the list ends with column RTM_KEY_END.
struct RtmKey {
  LONG column = 0;
  RtmValue value;
};
inline constexpr LONG RTM_KEY_END = 0x7FFF;

// Row filter of rtm_read and rtm_write: nonzero keeps the row.
using RtmRowFilter = int (*)(HRTMROW row, void* data);

struct CRtmIterator;

// Life cycle and names.
RESULTTABLE_API HRTM rtm_create(const char* name, DWORD cache_rows, int expected_cols);
RESULTTABLE_API void rtm_delete(HRTM table);
RESULTTABLE_API void rtm_rename(HRTM table, const char* name);
RESULTTABLE_API const char* rtm_name(HRTM table);
RESULTTABLE_API HRTM rtm_find(const char* name);
RESULTTABLE_API HRTM rtm_find_next(const char* prefix, HRTM first);
RESULTTABLE_API int rtm_get_ncols(HRTM table);
RESULTTABLE_API DWORD rtm_get_nrows(HRTM table);
RESULTTABLE_API void rtm_set_empty(HRTM table);
RESULTTABLE_API void rtm_truncate(HRTM table, DWORD rows);
// Makes room in every column for `rows` rows (a hint: nothing changes that
// a caller can read; a table that is to be filled with a known number of
// rows is then filled without moving its columns).
RESULTTABLE_API void rtm_reserve_rows(HRTM table, DWORD rows);
RESULTTABLE_API int rtm_is_overflow(HRTM table);

// Columns.
RESULTTABLE_API int rtm_col_add(HRTM table, int type, const char* name);
RESULTTABLE_API int rtm_col_index(HRTM table, const char* name);
RESULTTABLE_API int rtm_col_exists(HRTM table, const char* name);
RESULTTABLE_API int rtm_col_type(HRTM table, int col);
RESULTTABLE_API const char* rtm_col_name(HRTM table, int col);
RESULTTABLE_API void rtm_col_rename(HRTM table, int col, const char* name);
RESULTTABLE_API void rtm_col_init_null(HRTM table, int col);
RESULTTABLE_API void rtm_set_hidden(HRTM table, int col);
RESULTTABLE_API int rtm_is_hidden(HRTM table, int col);
// Nonzero when some row's cell of the column is not null (as rtm_is_null
// tells), without a call per row; 0 for a missing table or column.
RESULTTABLE_API int rtm_col_any_not_null(HRTM table, int col);

// Rows and cells.
RESULTTABLE_API HRTMROW rtm_row_add(HRTM table);
RESULTTABLE_API void rtm_row_set(HRTM table, HRTMROW row, int col, RtmValue value);
RESULTTABLE_API void rtm_row_set_size(HRTM table, HRTMROW row, int col, RtmValue value, DWORD size);
RESULTTABLE_API void rtm_string_cat(HRTM table, HRTMROW row, int col, const char* text,
                                    DWORD unused);
RESULTTABLE_API RtmValue rtm_row_val(int col, HRTMROW row);
RESULTTABLE_API DWORD rtm_row_val_size(int col, HRTMROW row);
RESULTTABLE_API void rtm_set_null(HRTM table, HRTMROW row, int col);
RESULTTABLE_API int rtm_is_null(int col, HRTMROW row);
RESULTTABLE_API void rtm_set_flag(HRTM table, HRTMROW row, int col, BYTE bits, int set);
RESULTTABLE_API int rtm_is_flag_set(int col, HRTMROW row, BYTE bits);
RESULTTABLE_API HRTMROW rtm_row_prev(HRTM table, HRTMROW row);
RESULTTABLE_API HRTMROW rtm_row_next(HRTM table, HRTMROW row);
RESULTTABLE_API DWORD rtm_get_nrow(HRTMROW row);
RESULTTABLE_API HRTM rtm_get_hrtm(HRTMROW row);

// One cell as rtm_row_cells reads it: the value as rtm_row_val reads it, the
// cell's flag bits (as rtm_is_flag_set tests them) and, in a text column,
// the text's length in bytes (0 in other columns).
struct RtmCell {
  RtmValue value;
  DWORD length = 0;
  BYTE flags = 0;
};
// Reads the cells of columns cols[0..count) of one row in one call, for
// readers that walk whole rows. A column the table lacks reads as a failed
// value with no flags. Answers count, or 0 (reading nothing) when the row is
// no row of a live table.
RESULTTABLE_API int rtm_row_cells(HRTMROW row, const int* cols, int count, RtmCell* cells);

// Diagnostics.
RESULTTABLE_API HRTM rtm_rtm_list();
RESULTTABLE_API DWORD rtm_memory_used();
RESULTTABLE_API void rtm_memory_dump();
RESULTTABLE_API void rtm_dump_to_txt_file(DWORD, DWORD);
RESULTTABLE_API void rtm_dump_row_to_string(DWORD, DWORD, DWORD, DWORD, DWORD);

// Search, sort, copying.
RESULTTABLE_API HRTMROW rtm_find_row(HRTM table, int col, RtmValue value);
RESULTTABLE_API HRTMROW rtm_find_OriginId_row(HRTM table, int col, RtmValue value);
RESULTTABLE_API HRTMROW rtm_find_row_no_case(HRTM table, int col, RtmValue value);
RESULTTABLE_API HRTMROW rtm_find_row_multi(HRTM table, const RtmKey* keys);
RESULTTABLE_API DWORD rtm_count_occurrences(HRTM table, int col, RtmValue value);
RESULTTABLE_API int rtm_compare_rows(HRTMROW row1, HRTMROW row2, int col);
RESULTTABLE_API int rtm_sort(HRTM table, int key1, int key2, int key3);
RESULTTABLE_API HRTMROW rtm_nth_row(HRTM table, DWORD n);
RESULTTABLE_API HRTMROW rtm_row_copy(HRTM dest, HRTM source, HRTMROW row);
RESULTTABLE_API HRTM rtm_append(HRTM dest, HRTM source);
RESULTTABLE_API int rtm_accumulate(HRTM accumulator, HRTM input, const char* key_col);

// Iterators.
RESULTTABLE_API CRtmIterator* rtm_iter_create(HRTM table);
RESULTTABLE_API void rtm_iter_destroy(CRtmIterator* it);
RESULTTABLE_API void rtm_iter_reset(CRtmIterator* it);
RESULTTABLE_API int rtm_iter_sort(CRtmIterator* it, int col);
RESULTTABLE_API int rtm_iter_add_filter(CRtmIterator* it, int col, RtmValue value);
RESULTTABLE_API int rtm_iter_add_int_filter(CRtmIterator* it, int col, LONG number);
RESULTTABLE_API int rtm_iter_add_string_filter(CRtmIterator* it, int col, const char* text);
RESULTTABLE_API HRTMROW rtm_iter_get(CRtmIterator* it);
RESULTTABLE_API char* rtm_iter_get_text(CRtmIterator* it, int col, char* buffer, int size);
RESULTTABLE_API char* rtm_get_text(HRTM table, int col, char* buffer, int size);

// Files: the caller opens, positions and closes the file.
RESULTTABLE_API int rtm_write(HFILE file, HRTM table, DWORD id, LONG first, LONG last,
                              RtmRowFilter filter, void* data);
RESULTTABLE_API int rtm_write_begin(HFILE file, HRTM table, DWORD id);
RESULTTABLE_API int rtm_write_row(HRTMROW row);
RESULTTABLE_API int rtm_write_end(HRTM table);
RESULTTABLE_API int rtm_read(HFILE file, HRTM* result, DWORD id, RtmRowFilter filter, void* data);

// A new table from the module's raw-data resource `name` and the column and
// row resources it names; 0 when any of the three is missing.
RESULTTABLE_API HRTM rtm_load_from_resource(const char* name, HMODULE module);

namespace pm::resulttable {
// Deletes every table and empties the table list, so the next rtm_create
// answers 1 again. For tests.
RESULTTABLE_API void ResetForTests();
// The value index state of a column (bit 0x01 valid, 0x02 holds duplicates).
RESULTTABLE_API WORD IndexStateForTests(HRTM table, int col);
}  // namespace pm::resulttable
