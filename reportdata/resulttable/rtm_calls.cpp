// The table list and the core calls: life cycle, columns, rows and cells,
// diagnostics.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/codepage.h"
#include "reportdata/resulttable/rtm_platform.h"
#include "reportdata/resulttable/rtm_table.h"

namespace pm::resulttable {
namespace {

// A table's handle is its index in slots. A deleted table leaves a null slot behind, which
// rtm_create hands out again, so a handle alone does not tell an old table from its successor; the
// serial number does.
struct TableList {
  // Slot 0 is reserved once the first table was created.
  std::vector<std::unique_ptr<CRtm>> slots;
  // Counts up and is not set back by ResetForTests, so two tables that had the same handle one
  // after the other still differ here.
  uint64_t nextSerial = 1;
};

// The list is built on the first call, so code that runs during static initialization elsewhere
// finds it ready.
TableList& List() {
  static TableList list;
  return list;
}

}  // namespace

// Answers null for 0, for an index past the end and for an emptied slot. The list owns the table:
// the pointer outlives growth of the slots vector, which moves the owners and not the tables, but
// it ends with rtm_delete.
CRtm* Table(HRTM handle) {
  auto& slots = List().slots;
  if (handle == 0 || handle >= slots.size()) return nullptr;
  return slots[handle].get();
}

// An iterator holds a handle and a serial. If table 3 with serial 7 is deleted and a new table
// takes handle 3 with serial 12, the serials differ and the old iterator gets null instead of the
// wrong table.
CRtm* IteratorTable(const CRtmIterator& it) {
  CRtm* t = Table(it.handle);
  return t && t->serial == it.serial ? t : nullptr;
}

// Goes through rtm_delete so that open streams and nested tables are dealt with too. A slot
// emptied earlier as someone's nested table is passed over there. Clearing the vector also removes
// slot 0, which rtm_create then reserves anew.
void ResetForTests() {
  auto& slots = List().slots;
  for (HRTM h = 1; h < slots.size(); ++h) rtm_delete(h);
  slots.clear();
}

WORD IndexStateForTests(HRTM table, int col) {
  CRtm* t = Table(table);
  CRtmCol* c = t ? t->Column(col) : nullptr;
  return c ? c->indexState : 0;
}

}  // namespace pm::resulttable

using namespace pm::resulttable;

namespace {

// The column a separate table argument and column index name.
CRtmCol* ColumnOf(HRTM table, int col) {
  CRtm* t = Table(table);
  return t ? t->Column(col) : nullptr;
}

// The column of a row's own table, for a row that exists.
CRtmCol* CellOf(int col, HRTMROW row) {
  // The table comes from the row handle itself, so the cell readers need no table argument. Every
  // failure is a silent null.
  CRtm* t = Table(TableOf(row));
  if (!t || !t->ValidRow(RowOf(row))) return nullptr;
  return t->Column(col);
}

// Flag changes of the null bit drop the value index of the column.
void ChangeFlag(CRtmCol& c, DWORD row, BYTE bits, bool set) {
  // The flag is compared before and after, so the index goes only on a real change of the null
  // bit. Setting 0x01 on a flag of 0x02 gives 0x03, the difference is 0x01 and the index is
  // dropped; setting it again gives no difference and the index stays.
  BYTE& f = c.FlagRef(row);
  BYTE before = f;
  f = set ? static_cast<BYTE>(f | bits) : static_cast<BYTE>(f & ~bits);
  if ((before ^ f) & RTM_FLAG_NULL) c.DropIndex();
}

}  // namespace

// Takes the lowest free slot, or a new one at the end. With tables 1, 2 and 3 and 2 deleted, the
// next table is 2 and the one after it 4.
HRTM rtm_create(const char* name, DWORD cache_rows, int expected_cols) {
  return pm::resulttable::Guarded<HRTM>(0, [&]() -> HRTM {
    auto& list = pm::resulttable::List();
    auto& slots = list.slots;
    // Slot 0 stays null for good, which keeps handle 0 free to mean no table.
    if (slots.empty()) slots.emplace_back();
    // The table is complete before a slot is looked for, so a failed allocation here leaves no
    // half-made entry in the list.
    auto table = std::make_unique<CRtm>(name ? name : "", cache_rows, expected_cols);
    table->serial = list.nextSerial++;
    HRTM handle = 0;
    for (HRTM h = 1; h < slots.size(); ++h) {
      if (!slots[h]) {
        handle = h;
        break;
      }
    }
    if (handle == 0) {
      // The new handle equals the old size, which has to fit a DWORD.
      if (slots.size() >= 0xFFFFFFFFu) return 0;
      slots.emplace_back();
      handle = static_cast<HRTM>(slots.size() - 1);
    }
    table->handle = handle;
    slots[handle] = std::move(table);
    return handle;
  });
}

void rtm_delete(HRTM table) {
  if (!Table(table)) return;
  // The slot is emptied first, so tables that own each other end.
  std::unique_ptr<CRtm> t = std::move(pm::resulttable::List().slots[table]);
  // A table deleted while a streamed write is under way closes the file itself. End does not run
  // for it, so the header in the file keeps its starting row count and length of 0.
  if (t->stream.open) {
    pm::resulttable::sys::CloseFile(t->stream.file);
    t->stream.open = false;
  }
  // The slot is already empty here, so a nested table that leads back to this one finds no table
  // under the handle and the recursion stops.
  t->DeleteNested();
}

void rtm_rename(HRTM table, const char* name) {
  pm::resulttable::Guarded([&] {
    if (CRtm* t = Table(table)) t->name = name ? name : "";
  });
}

// The text belongs to the table: the pointer is good until the table is renamed or deleted. A
// missing table gives null, whereas rtm_col_name gives an empty text for a missing column.
const char* rtm_name(HRTM table) {
  CRtm* t = Table(table);
  return t ? t->name.c_str() : nullptr;
}

// Names need not be unique. The lowest handle with exactly this name wins, and case counts here,
// unlike in column names.
HRTM rtm_find(const char* name) {
  if (!name) return 0;
  auto& slots = pm::resulttable::List().slots;
  for (HRTM h = 1; h < slots.size(); ++h) {
    if (slots[h] && slots[h]->name == name) return h;
  }
  return 0;
}

// The search includes `first`, so a caller that got 4 goes on with 5; passing 4 again would return
// 4 again. An empty prefix matches every live table.
HRTM rtm_find_next(const char* prefix, HRTM first) {
  if (!prefix) return 0;
  const size_t n = std::strlen(prefix);
  auto& slots = pm::resulttable::List().slots;
  for (HRTM h = std::max<HRTM>(first, 1); h < slots.size(); ++h) {
    if (slots[h] && slots[h]->name.compare(0, n, prefix) == 0 && slots[h]->name.size() >= n) {
      return h;
    }
  }
  return 0;
}

int rtm_get_ncols(HRTM table) {
  CRtm* t = Table(table);
  return t ? t->ColumnCount() : 0;
}

// A missing table and an empty one both answer 0.
DWORD rtm_get_nrows(HRTM table) {
  CRtm* t = Table(table);
  return t ? t->rowCount : 0;
}

void rtm_set_empty(HRTM table) {
  if (CRtm* t = Table(table)) t->SetEmpty();
}

void rtm_truncate(HRTM table, DWORD rows) {
  if (CRtm* t = Table(table)) t->Truncate(rows);
}

void rtm_reserve_rows(HRTM table, DWORD rows) {
  pm::resulttable::Guarded([&] {
    if (CRtm* t = Table(table)) t->ReserveRows(rows);
  });
}

// Answers 0 without looking at the table.
int rtm_is_overflow(HRTM) { return 0; }

// ---- columns ---------------------------------------------------------------

int rtm_col_add(HRTM table, int type, const char* name) {
  return pm::resulttable::Guarded<int>(-1, [&]() -> int {
    CRtm* t = Table(table);
    // AddColumn gets checked type codes only; the file reader, which calls it directly, makes the
    // same range check itself.
    if (!t || type < 0 || type > RTM_COL_ROW) return -1;
    return t->AddColumn(type, name);
  });
}

// Compares without regard to case by the Windows-1252 code page and takes the first match from the
// left. It gives no warning, which lets rtm_col_exists ask quietly while rtm_col_index reports the
// miss.
static int FindColumn(const CRtm& t, const char* name) {
  if (!name) return -1;
  for (int i = 0; i < t.ColumnCount(); ++i) {
    if (pm::cp1252::EqualsNoCase(t.columns[static_cast<size_t>(i)]->name, name)) return i;
  }
  return -1;
}

// A zero handle and an unknown name show a warning; a handle whose table is gone answers -1
// without one.
int rtm_col_index(HRTM table, const char* name) {
  return pm::resulttable::Guarded<int>(-1, [&]() -> int {
    if (table == 0) {
      Warn("Internal error. Null RTM handle");
      return -1;
    }
    CRtm* t = Table(table);
    if (!t) return -1;
    int i = FindColumn(*t, name);
    if (i < 0) {
      std::string text = "Internal error. Invalid RTM column name '";
      text += name ? name : "";
      text += "'";
      Warn(text.c_str());
    }
    return i;
  });
}

int rtm_col_exists(HRTM table, const char* name) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    CRtm* t = Table(table);
    return t && FindColumn(*t, name) >= 0 ? 1 : 0;
  });
}

int rtm_col_type(HRTM table, int col) {
  CRtmCol* c = ColumnOf(table, col);
  return c ? static_cast<int>(c->type) : -1;
}

const char* rtm_col_name(HRTM table, int col) {
  CRtmCol* c = ColumnOf(table, col);
  return c ? c->name.c_str() : "";
}

void rtm_col_rename(HRTM table, int col, const char* name) {
  pm::resulttable::Guarded([&] {
    if (CRtmCol* c = ColumnOf(table, col)) c->name = name ? name : "";
  });
}

// Sets the bit in the column's own flag byte and touches no cell. That byte is written to a file
// with the column's name and type.
void rtm_col_init_null(HRTM table, int col) {
  if (CRtmCol* c = ColumnOf(table, col)) c->flags |= RTM_FLAG_NULL;
}

void rtm_set_hidden(HRTM table, int col) {
  if (CRtmCol* c = ColumnOf(table, col)) c->flags |= RTM_FLAG_HIDDEN;
}

// Answers the masked bit, so a hidden column gives 2 and not 1. Callers should test for nonzero.
int rtm_is_hidden(HRTM table, int col) {
  CRtmCol* c = ColumnOf(table, col);
  return c ? (c->flags & RTM_FLAG_HIDDEN) : 0;
}

int rtm_col_any_not_null(HRTM table, int col) {
  CRtm* t = Table(table);
  const CRtmCol* c = t ? t->Column(col) : nullptr;
  return c && c->AnyNotNull(t->rowCount) ? 1 : 0;
}

// ---- rows and cells --------------------------------------------------------

HRTMROW rtm_row_add(HRTM table) {
  return pm::resulttable::Guarded<HRTMROW>(0, [&]() -> HRTMROW {
    CRtm* t = Table(table);
    if (!t) return 0;
    DWORD row = t->AddRow();
    // Row 2 of table 3 becomes 0x0000000200000003. Row 0 of a table is still a nonzero handle,
    // because the table half is not 0.
    return row == kNoRow ? 0 : MakeRow(table, row);
  });
}

// `row` supplies just the row number; the table written to is the one in `table`, whatever table
// the row handle names.
void rtm_row_set(HRTM table, HRTMROW row, int col, RtmValue value) {
  pm::resulttable::Guarded([&] {
    CRtm* t = Table(table);
    if (!t || !t->ValidRow(RowOf(row))) return;
    if (CRtmCol* c = t->Column(col)) c->Store(RowOf(row), value);
  });
}

// Stores a copy, so the caller keeps its own block. Another column kind or a size of 0 passes the
// value on to rtm_row_set unchanged.
void rtm_row_set_size(HRTM table, HRTMROW row, int col, RtmValue value, DWORD size) {
  pm::resulttable::Guarded([&] {
    CRtmCol* c = ColumnOf(table, col);
    if (!c || c->type != RTM_COL_BYTES || size == 0) {
      rtm_row_set(table, row, col, value);
      return;
    }
    // The table is known to exist because ColumnOf found a column in it. A null pointer leaves the
    // cell as it was.
    if (!Table(table)->ValidRow(RowOf(row)) || !value.ptr) return;
    void* block = std::calloc(size, 1);
    if (!block) return;
    std::memcpy(block, value.ptr, size);
    c->Store(RowOf(row), RtmValue::Bytes(block, size));
  });
}

void rtm_string_cat(HRTM table, HRTMROW row, int col, const char* text, DWORD) {
  pm::resulttable::Guarded([&] {
    CRtm* t = Table(table);
    if (!t || !t->ValidRow(RowOf(row))) return;
    CRtmCol* c = t->Column(col);
    // The cast relies on this type test; a column of another kind is left alone.
    if (c && c->type == RTM_COL_STRING) static_cast<CRtmStringCol*>(c)->Cat(RowOf(row), text);
  });
}

// Each test relies on the one before it, and each failure has its own warning, while
// rtm_row_val_size, rtm_is_null and rtm_is_flag_set fail silently with 0. A number cell holding -1
// has the same low word as a failed read.
RtmValue rtm_row_val(int col, HRTMROW row) {
  if (row == 0) {
    Warn("Internal error. Null row handle");
    return FailedValue();
  }
  CRtm* t = Table(TableOf(row));
  if (!t) {
    Warn("Internal error. Reference to deleted RTM");
    return FailedValue();
  }
  if (!t->ValidRow(RowOf(row))) {
    Warn("Internal error. Invalid row handle");
    return FailedValue();
  }
  CRtmCol* c = t->Column(col);
  if (!c) {
    Warn("Internal error. Invalid column number");
    return FailedValue();
  }
  return c->Read(RowOf(row));
}

DWORD rtm_row_val_size(int col, HRTMROW row) {
  if (row == 0) return 0;
  CRtmCol* c = CellOf(col, row);
  return c ? c->ValueSize(RowOf(row)) : 0;
}

// Changes the flag without storing a value; ChangeFlag drops the value index if the cell was not
// null before.
void rtm_set_null(HRTM table, HRTMROW row, int col) {
  pm::resulttable::Guarded([&] {
    CRtm* t = Table(table);
    if (!t || !t->ValidRow(RowOf(row))) return;
    if (CRtmCol* c = t->Column(col)) ChangeFlag(*c, RowOf(row), RTM_FLAG_NULL, true);
  });
}

int rtm_is_null(int col, HRTMROW row) {
  CRtmCol* c = CellOf(col, row);
  return c ? (c->Flag(RowOf(row)) & RTM_FLAG_NULL) : 0;
}

void rtm_set_flag(HRTM table, HRTMROW row, int col, BYTE bits, int set) {
  pm::resulttable::Guarded([&] {
    CRtm* t = Table(table);
    if (!t) return;
    CRtmCol* c = t->Column(col);
    if (!c) return;
    // A row handle of 0 means every row the table has now. Rows added later are not affected.
    if (row == 0) {
      for (DWORD r = 0; r < t->rowCount; ++r) ChangeFlag(*c, r, bits, set != 0);
    } else if (t->ValidRow(RowOf(row))) {
      ChangeFlag(*c, RowOf(row), bits, set != 0);
    }
  });
}

// Answers whichever of the asked bits are set: a flag of 0x02 tested with 0x03 gives 2. Nonzero
// therefore means at least one of them, not all.
int rtm_is_flag_set(int col, HRTMROW row, BYTE bits) {
  CRtmCol* c = CellOf(col, row);
  return c ? (c->Flag(RowOf(row)) & bits) : 0;
}

// Steps by row number, and the result keeps the table half of the given handle.
HRTMROW rtm_row_prev(HRTM table, HRTMROW row) {
  if (!Table(table) || RowOf(row) == 0) return 0;
  return MakeRow(TableOf(row), RowOf(row) - 1);
}

HRTMROW rtm_row_next(HRTM table, HRTMROW row) {
  CRtm* t = Table(table);
  if (!t || RowOf(row) + 1 >= t->rowCount || RowOf(row) == kNoRow) return 0;
  return MakeRow(TableOf(row), RowOf(row) + 1);
}

// Handle 0 has to be told apart from a real row number 0, hence 0xFFFFFFFF.
DWORD rtm_get_nrow(HRTMROW row) { return row == 0 ? 0xFFFFFFFFu : RowOf(row); }

HRTM rtm_get_hrtm(HRTMROW row) { return TableOf(row); }

int rtm_row_cells(HRTMROW row, const int* cols, int count, RtmCell* cells) {
  if (row == 0 || cols == nullptr || cells == nullptr || count <= 0) return 0;
  CRtm* t = Table(TableOf(row));
  const DWORD r = RowOf(row);
  if (!t || !t->ValidRow(r)) return 0;
  for (int i = 0; i < count; ++i) {
    RtmCell& cell = cells[i];
    const CRtmCol* c = t->Column(cols[i]);
    // A missing column does not end the read, so the cells stay in step with cols and the answer
    // is still count.
    if (!c) {
      cell.value = FailedValue();
      cell.length = 0;
      cell.flags = 0;
      continue;
    }
    const BYTE flag = c->Flag(r);
    cell.flags = flag;
    // Text columns, the common case, are read without a virtual call.
    if (c->type == RTM_COL_STRING) {
      const auto* s = static_cast<const CRtmStringCol*>(c);
      // The flag read above is passed in, and TextOf fills cell.length along with giving the text.
      cell.value = RtmValue::Text(s->TextOf(r, flag, cell.length));
      s->PrefetchAfter(r);
    } else {
      cell.value = c->Read(r);
      cell.length = 0;
    }
  }
  return count;
}

// ---- diagnostics -----------------------------------------------------------

static DWORD Clamp32(size_t n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(n); }

// The result is an ordinary table in the same list, and the caller has to delete it.
HRTM rtm_rtm_list() {
  return pm::resulttable::Guarded<HRTM>(0, [&]() -> HRTM {
    auto& slots = pm::resulttable::List().slots;
    // Counted before the list table exists. If slots 1 to 3 are all in use, the list becomes table
    // 4 and is not visited; if 2 was free, it takes 2 and appears in its own rows.
    const size_t count = slots.size();
    HRTM list = rtm_create("RTM List", static_cast<DWORD>(count), 5);
    rtm_col_add(list, RTM_COL_LONG, "Handle");
    rtm_col_add(list, RTM_COL_STRING, "Name");
    rtm_col_add(list, RTM_COL_LONG, "Rows");
    rtm_col_add(list, RTM_COL_LONG, "Rows In Cache");
    rtm_col_add(list, RTM_COL_LONG, "Size");
    for (HRTM h = 1; h < count && h < slots.size(); ++h) {
      CRtm* t = slots[h].get();
      if (!t) continue;
      // The list table grows while it lists itself; read its figures first.
      const std::string name = t->name.empty() ? "[unnamed]" : t->name;
      const DWORD rows = t->rowCount;
      // rowsInCache can exceed the rows present: 7 rows with a figure of 100 are listed as 7.
      const DWORD cached = std::min(t->rowCount, t->rowsInCache);
      const DWORD size = Clamp32(t->MemoryEstimate());
      HRTMROW r = rtm_row_add(list);
      rtm_row_set(list, r, 0, RtmValue::Number(static_cast<LONG>(h)));
      rtm_row_set(list, r, 1, RtmValue::Text(name.c_str()));
      rtm_row_set(list, r, 2, RtmValue::Number(static_cast<LONG>(rows)));
      rtm_row_set(list, r, 3, RtmValue::Number(static_cast<LONG>(cached)));
      rtm_row_set(list, r, 4, RtmValue::Number(static_cast<LONG>(size)));
    }
    return list;
  });
}

// Adds up in size_t and clamps once at the end, so a large total shows as 0xFFFFFFFF instead of
// wrapping to a small one.
DWORD rtm_memory_used() {
  size_t sum = 0;
  for (const auto& t : pm::resulttable::List().slots) {
    if (t) sum += t->MemoryEstimate();
  }
  return Clamp32(sum);
}

// This call and the two after it accept their arguments and do nothing.
void rtm_memory_dump() {}
void rtm_dump_to_txt_file(DWORD, DWORD) {}
void rtm_dump_row_to_string(DWORD, DWORD, DWORD, DWORD, DWORD) {}
