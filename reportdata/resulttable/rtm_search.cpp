// Search, sort, bulk copy and iterators.
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <string>

#include "reportdata/resulttable/rtm_table.h"

using namespace pm::resulttable;

namespace pm::resulttable {

// Puts the rows in storage order, 0 to rowCount - 1, and rewinds. The sort set by rtm_sort plays
// no part here.
void FillOrder(CRtmIterator& it, const CRtm& table) {
  it.order.resize(table.rowCount);
  std::iota(it.order.begin(), it.order.end(), DWORD{0});
  it.position = 0;
  it.end = static_cast<DWORD>(it.order.size());
}

namespace {

// Sort keys of a text column: eight bytes big-endian from where the texts
// start to differ (after the prefix they all share), so most comparisons
// are one integer compare.
struct TextKey {
  uint64_t prefix;
  const char* rest;  // the text after the bytes in prefix
  DWORD length;      // of rest, plus 8 (0..8 when the text ends in prefix)
  DWORD pos;
};

// Packs up to eight bytes with the first one highest, padding with zeros, so that comparing the
// integers as unsigned gives the same order as comparing the bytes. "AB" becomes
// 0x4142000000000000.
uint64_t Prefix(const char* text, DWORD length) {
  unsigned char b[8] = {};
  std::memcpy(b, text, std::min<DWORD>(length, 8));
  uint64_t p = 0;
  for (unsigned char c : b) p = (p << 8) | c;
  return p;
}

int CompareTextKeys(const TextKey& a, const TextKey& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  // With equal prefixes, a text that ends within its eight bytes comes before a longer one. Only
  // when both go on past them does rest have bytes to compare: a length of 11 leaves 3.
  if (a.length <= 8 || b.length <= 8) {
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
  }
  const DWORD la = a.length - 8;
  const DWORD lb = b.length - 8;
  int c = std::memcmp(a.rest, b.rest, std::min(la, lb));
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

// Sorts order by the first key alone, ties in their present order.
void SortFirstKey(const CRtmCol& col, std::vector<DWORD>& order) {
  const size_t n = order.size();
  if (col.type == RTM_COL_SHORT || col.type == RTM_COL_LONG) {
    const auto& nc = static_cast<const CRtmNumberCol&>(col);
    std::vector<uint64_t> keys(n);
    for (size_t i = 0; i < n; ++i) {
      // Flipping the sign bit makes signed order match unsigned order: -1 becomes 0x7FFFFFFF, 0
      // becomes 0x80000000 and 1 becomes 0x80000001.
      const DWORD biased = static_cast<DWORD>(nc.ReadNumber(order[i])) ^ 0x80000000u;
      // The value sits in the high half and the present position in the low half. Equal values
      // therefore fall back to their position, which keeps the unstable std::sort from reordering
      // ties, and the low half later leads back to the row.
      keys[i] = (uint64_t{biased} << 32) | i;
    }
    std::sort(keys.begin(), keys.end());
    std::vector<DWORD> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = order[keys[i] & 0xFFFFFFFFu];
    order.swap(sorted);
  } else if (col.type == RTM_COL_STRING) {
    const auto& sc = static_cast<const CRtmStringCol&>(col);
    DWORD shared = n ? sc.Length(order[0]) : 0;
    const char* first = n ? sc.Text(order[0]) : "";
    // Shrinks shared to the prefix common to all the texts, stopping early once it reaches 0. For
    // "ROW-10", "ROW-2" and "ROW-3" it ends at 4, so the keys start at "10", "2" and "3".
    for (size_t i = 1; i < n && shared > 0; ++i) {
      const char* t = sc.Text(order[i]);
      DWORD k = 0;
      const DWORD m = std::min(shared, sc.Length(order[i]));
      while (k < m && t[k] == first[k]) ++k;
      shared = k;
    }
    std::vector<TextKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
      const DWORD r = order[i];
      const char* t = sc.Text(r) + shared;
      const DWORD l = sc.Length(r) - shared;
      // rest points into the column's own text, so the column must not change while these keys are
      // in use.
      keys[i] = {Prefix(t, l), t + std::min<DWORD>(l, 8), l, static_cast<DWORD>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const TextKey& a, const TextKey& b) {
      int c = CompareTextKeys(a, b);
      // The position breaks ties, so equal texts stay in their present order although std::sort is
      // not stable.
      return c != 0 ? c < 0 : a.pos < b.pos;
    });
    std::vector<DWORD> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = order[keys[i].pos];
    order.swap(sorted);
  } else {
    // Other column types have no compact key, so each comparison goes through SortCompare; the
    // stable sort keeps ties in place.
    std::stable_sort(order.begin(), order.end(),
                     [&](DWORD a, DWORD b) { return col.SortCompare(a, b) < 0; });
  }
}

}  // namespace

// Sorts the row numbers in order by the given columns, the first being the most significant. Keys
// that name no column are skipped, and with none left the order stays as it is and the answer is
// true. Rows equal in every key keep their present order. False means memory ran out.
bool SortRows(const CRtm& table, const std::vector<DWORD>& keys, std::vector<DWORD>& order) {
  std::vector<const CRtmCol*> cols;
  for (DWORD k : keys) {
    if (const CRtmCol* c = table.Column(static_cast<int>(k))) cols.push_back(c);
  }
  if (cols.empty()) return true;
  try {
    // The work is done on a copy that is swapped in at the end, so running out of memory leaves
    // the caller's order untouched.
    std::vector<DWORD> work = order;
    SortFirstKey(*cols[0], work);
    if (cols.size() > 1) {
      // Runs of equal first keys are ordered by the other keys.
      auto rest = [&](DWORD a, DWORD b) {
        for (size_t k = 1; k < cols.size(); ++k) {
          if (int c = cols[k]->SortCompare(a, b)) return c < 0;
        }
        return false;
      };
      // Finds each run of equal first keys and sorts it by the remaining ones. First keys 1, 1, 2,
      // 2, 2 give the runs [0, 2) and [2, 5). The extra step at i == work.size() closes the last
      // run, and the size test must come first because work[i] does not exist there.
      size_t start = 0;
      for (size_t i = 1; i <= work.size(); ++i) {
        if (i == work.size() || cols[0]->SortCompare(work[start], work[i]) != 0) {
          if (i - start > 1) {
            std::stable_sort(work.begin() + static_cast<std::ptrdiff_t>(start),
                             work.begin() + static_cast<std::ptrdiff_t>(i), rest);
          }
          start = i;
        }
      }
    }
    order.swap(work);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace pm::resulttable

namespace {

// How a cell is compared with the wanted value. Scan picks the column's comparison method from it.
enum class Match { kExact, kOriginId, kNoCase };

// First row in storage order whose cell holds a value that matches.
HRTMROW Scan(const CRtm& t, const CRtmCol& c, const RtmValue& value, Match how) {
  const DWORD n = t.rowCount;
  // Exact text search avoids a Compare call per row: the wanted length is measured once, and bytes
  // are compared only where the lengths agree. A null text is searched for as an empty one.
  if (how == Match::kExact && c.type == RTM_COL_STRING) {
    const auto& sc = static_cast<const CRtmStringCol&>(c);
    const char* text = value.AsText() ? value.AsText() : "";
    const size_t length = std::strlen(text);
    for (DWORD r = 0; r < n; ++r) {
      if (sc.HasValue(r) && sc.Length(r) == length && std::memcmp(sc.Text(r), text, length) == 0) {
        return MakeRow(t.handle, r);
      }
    }
    return 0;
  }
  for (DWORD r = 0; r < n; ++r) {
    if (!c.HasValue(r)) continue;
    int cmp = how == Match::kExact      ? c.Compare(r, value)
              : how == Match::kOriginId ? c.ComparePrefix(r, value, 20)
                                        : c.CompareNoCase(r, value);
    if (cmp == 0) return MakeRow(t.handle, r);
  }
  return 0;
}

// Shared by rtm_find_row and rtm_find_OriginId_row. Uses the column's index when it has a valid
// one and otherwise scans the rows.
HRTMROW FindIndexed(HRTM table, int col, const RtmValue& value, Match how) {
  CRtm* t = Table(table);
  CRtmCol* c = t ? t->Column(col) : nullptr;
  if (!c) return 0;
  if (c->Indexable()) {
    // The index is built on the first search that wants it, and only for tables of at least
    // kIndexMinRows rows. A column already marked kIndexDuplicates is not tried again. If the
    // build leaves no valid index, the search falls through to Scan.
    if (!(c->indexState & (kIndexValid | kIndexDuplicates)) && t->rowCount >= kIndexMinRows) {
      c->BuildIndex();
    }
    if (c->indexState & kIndexValid) {
      DWORD r = c->LookUp(value);
      return r == kNoRow ? 0 : MakeRow(table, r);
    }
  }
  return Scan(*t, *c, value, how);
}

// True for columns of the same type, and for a short and a long in either direction. CopyCell
// relies on this before it hands a value over.
bool Compatible(const CRtmCol& from, const CRtmCol& to) {
  auto number = [](DWORD type) { return type == RTM_COL_SHORT || type == RTM_COL_LONG; };
  return from.type == to.type || (number(from.type) && number(to.type));
}

// The index goes as well, since it may still lead to this row by the value the cell had before.
void SetNull(CRtmCol& c, DWORD row) {
  c.FlagRef(row) |= RTM_FLAG_NULL;
  c.DropIndex();
}

// Copies one cell. Cells go only between columns of one kind (the two
// number kinds count as one): a block, text or table handed to a column of
// another kind would be misread or freed wrongly, so it is skipped.
void CopyCell(const CRtmCol& from, DWORD fromRow, CRtmCol& to, DWORD toRow) {
  if (from.Flag(fromRow) & RTM_FLAG_NULL) {
    SetNull(to, toRow);
    return;
  }
  if (!Compatible(from, to)) return;
  to.Store(toRow, from.ReadCopy(fromRow));
}

// Adds a row to dest and fills it by column position, not by name. Source columns beyond the last
// one of dest are left out, and a cell of another kind stays as AddRow made it. Answers 0 when no
// row could be added.
HRTMROW CopyRow(CRtm& dest, const CRtm& source, DWORD row) {
  const DWORD r = dest.AddRow();
  if (r == kNoRow) return 0;
  const HRTM dh = dest.handle;
  for (int i = 0; i < source.ColumnCount(); ++i) {
    CRtmCol* to = dest.Column(i);
    if (!to) continue;
    CopyCell(*source.Column(i), row, *to, r);
  }
  return MakeRow(dh, r);
}

// Row number of ordinal n (rtm_nth_row without its message), or kNoRow.
DWORD NthRow(const CRtm& t, DWORD n) {
  // Without a sort, the ordinal is the row number itself. With one, both the place in the order
  // and the row found there are checked, so an order that no longer fits the table gives kNoRow
  // instead of a bad row.
  if (n >= t.rowCount) return kNoRow;
  if (!t.sortOrder) return n;
  if (n >= t.sortOrder->end || n >= t.sortOrder->order.size()) return kNoRow;
  DWORD r = t.sortOrder->order[n];
  return r < t.rowCount ? r : kNoRow;
}

}  // namespace

HRTMROW rtm_find_row(HRTM table, int col, RtmValue value) {
  return pm::resulttable::Guarded<HRTMROW>(
      0, [&]() -> HRTMROW { return FindIndexed(table, col, value, Match::kExact); });
}

HRTMROW rtm_find_OriginId_row(HRTM table, int col, RtmValue value) {
  return pm::resulttable::Guarded<HRTMROW>(
      0, [&]() -> HRTMROW { return FindIndexed(table, col, value, Match::kOriginId); });
}

// Scans directly, without using or building an index.
HRTMROW rtm_find_row_no_case(HRTM table, int col, RtmValue value) {
  return pm::resulttable::Guarded<HRTMROW>(0, [&]() -> HRTMROW {
    CRtm* t = Table(table);
    CRtmCol* c = t ? t->Column(col) : nullptr;
    return c ? Scan(*t, *c, value, Match::kNoCase) : 0;
  });
}

// Finds the first row in storage order that matches every key. The key array must end with an
// entry whose column is RTM_KEY_END. Keys naming no column are ignored, so a list without a usable
// key matches the first row of a table that has rows.
HRTMROW rtm_find_row_multi(HRTM table, const RtmKey* keys) {
  return pm::resulttable::Guarded<HRTMROW>(0, [&]() -> HRTMROW {
    CRtm* t = Table(table);
    if (!t || !keys) return 0;
    for (DWORD r = 0; r < t->rowCount; ++r) {
      bool match = true;
      for (const RtmKey* k = keys; match && k->column != RTM_KEY_END; ++k) {
        const CRtmCol* c = t->Column(k->column);
        if (!c) continue;
        match = c->HasValue(r) && c->Compare(r, k->value) == 0;
      }
      if (match) return MakeRow(table, r);
    }
    return 0;
  });
}

// Goes through all rows without the index; cells that hold no value are not counted.
DWORD rtm_count_occurrences(HRTM table, int col, RtmValue value) {
  return pm::resulttable::Guarded<DWORD>(0, [&]() -> DWORD {
    CRtm* t = Table(table);
    CRtmCol* c = t ? t->Column(col) : nullptr;
    if (!c) return 0;
    DWORD count = 0;
    for (DWORD r = 0; r < t->rowCount; ++r) {
      if (c->HasValue(r) && c->Compare(r, value) == 0) ++count;
    }
    return count;
  });
}

// Compares one column of two rows, which may belong to different tables. Besides equality, 0 is
// also the answer after each warning, so a caller cannot tell a bad handle from equal cells by the
// result.
int rtm_compare_rows(HRTMROW row1, HRTMROW row2, int col) {
  CRtm* t1 = Table(TableOf(row1));
  CRtm* t2 = Table(TableOf(row2));
  if (!t1 || !t2) {
    Warn("Internal error. Reference to deleted RTM");
    return 0;
  }
  if (!t1->ValidRow(RowOf(row1)) || !t2->ValidRow(RowOf(row2))) {
    Warn("Internal error. Invalid row handle");
    return 0;
  }
  CRtmCol* c1 = t1->Column(col);
  CRtmCol* c2 = t2->Column(col);
  if (!c1 || !c2) {
    Warn("Internal error. Invalid column number");
    return 0;
  }
  // Two null cells are equal whatever is stored beneath the flags.
  if ((c1->Flag(RowOf(row1)) & RTM_FLAG_NULL) && (c2->Flag(RowOf(row2)) & RTM_FLAG_NULL)) return 0;
  return c1->Compare(RowOf(row1), c2->Read(RowOf(row2)));
}

// Keeps a sorted list of row numbers with the table; the rows themselves do not move. rtm_nth_row,
// rtm_append and rtm_accumulate then follow that list. A key of -1 is unused, and with all three
// unused the list is in storage order. Table 0 counts as success.
int rtm_sort(HRTM table, int key1, int key2, int key3) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    if (table == 0) return 1;
    CRtm* t = Table(table);
    if (!t) return 0;
    // The old order goes first, so if the sort fails the table is left unsorted, not in its
    // earlier order.
    t->sortOrder.reset();
    auto it = std::make_unique<CRtmIterator>();
    it->handle = table;
    it->serial = t->serial;
    FillOrder(*it, *t);
    for (int k : {key1, key2, key3}) {
      if (k != -1) it->sortColumns.push_back(static_cast<DWORD>(k));
    }
    if (!SortRows(*t, it->sortColumns, it->order)) {
      Warn("Internal error. Unable to add sort item");
      return 0;
    }
    it->position = 0;
    t->sortOrder = std::move(it);
    return 1;
  });
}

// Warns only when n is not below rowCount. An ordinal that the saved sort order cannot resolve
// gives 0 without a message.
HRTMROW rtm_nth_row(HRTM table, DWORD n) {
  CRtm* t = Table(table);
  if (!t) return 0;
  if (n >= t->rowCount) {
    Warn("Internal error. Row number out of range");
    return 0;
  }
  DWORD r = NthRow(*t, n);
  return r == kNoRow ? 0 : MakeRow(table, r);
}

HRTMROW rtm_row_copy(HRTM dest, HRTM source, HRTMROW row) {
  return pm::resulttable::Guarded<HRTMROW>(0, [&]() -> HRTMROW {
    CRtm* d = Table(dest);
    CRtm* s = Table(source);
    if (!d || !s || !s->ValidRow(RowOf(row))) return 0;
    return CopyRow(*d, *s, RowOf(row));
  });
}

// Copies the rows of source to the end of dest in the source's sorted order, if it has one. When
// dest does not exist, a table with the same name, columns and column flags is made and its handle
// returned, so callers must keep the result. Differing column counts give 0, and a missing source
// returns dest as it was.
HRTM rtm_append(HRTM dest, HRTM source) {
  return pm::resulttable::Guarded<HRTM>(0, [&]() -> HRTM {
    CRtm* s = Table(source);
    if (!s) return dest;
    CRtm* d = Table(dest);
    if (!d) {
      dest = rtm_create(s->name.c_str(), s->rowCount, s->ColumnCount());
      d = Table(dest);
      if (!d) return 0;
      for (const auto& c : s->columns) {
        int i = d->AddColumn(static_cast<int>(c->type), c->name.c_str());
        d->Column(i)->flags = c->flags;
      }
    } else if (d->ColumnCount() != s->ColumnCount()) {
      return 0;
    }
    // The count is taken before the loop, so rows added during it do not lengthen it.
    const DWORD n = s->rowCount;
    for (DWORD k = 0; k < n; ++k) {
      DWORD r = NthRow(*s, k);
      if (r != kNoRow) CopyRow(*d, *s, r);
    }
    return dest;
  });
}

// Adds the input rows whose key the accumulator does not have yet; rows already there are not
// changed. Columns are paired by name, and an accumulator column that the input lacks is set to
// null. Answers 1 for an empty input, once the key column is found in both tables.
int rtm_accumulate(HRTM accumulator, HRTM input, const char* key_col) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    CRtm* a = Table(accumulator);
    CRtm* in = Table(input);
    if (!a || !in) {
      Warn("Internal error. Shape mismatch between accumulator and input rtm");
      return 0;
    }
    const int ka = rtm_col_exists(accumulator, key_col) ? rtm_col_index(accumulator, key_col) : -1;
    const int ki = rtm_col_exists(input, key_col) ? rtm_col_index(input, key_col) : -1;
    if (ka < 0 || ki < 0) {
      Warn("Internal error. Invalid key column in 'rtm_accumulate' call");
      return 0;
    }
    if (in->rowCount == 0) return 1;
    std::vector<int> map;
    for (const auto& c : a->columns) {
      map.push_back(rtm_col_exists(input, c->name.c_str()) ? rtm_col_index(input, c->name.c_str())
                                                           : -1);
    }
    const CRtmCol& key = *in->Column(ki);
    for (DWORD n = 0; n < in->rowCount; ++n) {
      const DWORD r = NthRow(*in, n);
      if (r == kNoRow) continue;
      // The search also sees rows added earlier in this loop, so the first of several equal input
      // keys wins. With 7 already present, input keys 5, 7, 5 add a single row, for the first 5.
      if (rtm_find_row(accumulator, ka, key.Read(r)) != 0) continue;
      const DWORD ar = a->AddRow();
      // Rows added before this failure stay in the accumulator.
      if (ar == kNoRow) return 0;
      for (size_t j = 0; j < map.size(); ++j) {
        CRtmCol& to = *a->columns[j];
        const CRtmCol* from = map[j] >= 0 ? in->Column(map[j]) : nullptr;
        if (!from || (from->Flag(r) & RTM_FLAG_NULL)) {
          SetNull(to, ar);
        } else {
          CopyCell(*from, r, to, ar);
        }
      }
    }
    return 1;
  });
}

// ---- iterators -------------------------------------------------------------

CRtmIterator* rtm_iter_create(HRTM table) {
  return pm::resulttable::Guarded<CRtmIterator*>(nullptr, [&]() -> CRtmIterator* {
    CRtm* t = Table(table);
    if (!t) return nullptr;
    auto it = std::make_unique<CRtmIterator>();
    it->handle = table;
    it->serial = t->serial;
    FillOrder(*it, *t);
    // Ownership passes to the caller, who frees it with rtm_iter_destroy.
    return it.release();
  });
}

void rtm_iter_destroy(CRtmIterator* it) { std::unique_ptr<CRtmIterator> gone(it); }

// Goes back to the first row; sort order and filters stay in force.
void rtm_iter_reset(CRtmIterator* it) {
  if (!it) return;
  it->position = 0;
  it->end = static_cast<DWORD>(it->order.size());
}

// Sorts the iterator's own order and rewinds it. Ties keep the order of the previous sort, so
// sorting by column 2 and then by column 1 gives rows by column 1, with equal ones by column 2.
int rtm_iter_sort(CRtmIterator* it, int col) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    if (!it) return 0;
    CRtm* t = IteratorTable(*it);
    if (!t) return 0;
    it->sortColumns.assign(1, static_cast<DWORD>(col));
    int ok = 1;
    if (!SortRows(*t, it->sortColumns, it->order)) {
      Warn("Internal error. Unable to add sort item");
      // Falls back to storage order, so the iterator stays usable although the answer is 0.
      FillOrder(*it, *t);
      ok = 0;
    }
    rtm_iter_reset(it);
    return ok;
  });
}

// Filters add up: rtm_iter_get returns only rows that pass all of them. Answers 0 once kMaxFilters
// are in place. The position is not rewound, so a filter added midway applies from the next row
// on.
int rtm_iter_add_filter(CRtmIterator* it, int col, RtmValue value) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    if (!it || it->filterCount >= kMaxFilters) return 0;
    CRtmIterator::Filter& f = it->filters[static_cast<size_t>(it->filterCount++)];
    f.column = col;
    f.value = value;
    f.text.clear();
    f.hasText = false;
    // A text filter keeps its own copy, so the caller's buffer may go.
    CRtm* t = IteratorTable(*it);
    const CRtmCol* c = t ? t->Column(col) : nullptr;
    if (c && c->type == RTM_COL_STRING && value.AsText()) {
      f.text = value.AsText();
      f.hasText = true;
    }
    return 1;
  });
}

int rtm_iter_add_int_filter(CRtmIterator* it, int col, LONG number) {
  return rtm_iter_add_filter(it, col, RtmValue::Number(number));
}

int rtm_iter_add_string_filter(CRtmIterator* it, int col, const char* text) {
  return rtm_iter_add_filter(it, col, RtmValue::Text(text));
}

namespace {

// A filter made ready for one rtm_iter_get call. text and length are set only for string columns
// and must not be read for others; text is borrowed, not owned.
struct ActiveFilter {
  const CRtmCol* col;
  RtmValue value;
  const char* text;
  size_t length;
};

bool Passes(const ActiveFilter& f, DWORD r) {
  switch (f.col->type) {
    case RTM_COL_STRING: {
      const auto& sc = static_cast<const CRtmStringCol&>(*f.col);
      return sc.Length(r) == f.length && std::memcmp(sc.Text(r), f.text, f.length) == 0;
    }
    case RTM_COL_LONG:
      return static_cast<const CRtmNumberCol&>(*f.col).ReadNumber(r) ==
             static_cast<LONG>(f.value.low);
    default:
      return f.col->Compare(r, f.value) == 0;
  }
}

}  // namespace

// Returns the next row that passes the filters, or 0 at the end. The filters are resolved once per
// call, so columns are looked up and texts measured before the loop and not for each row.
HRTMROW rtm_iter_get(CRtmIterator* it) {
  if (!it) return 0;
  const CRtm* t = IteratorTable(*it);
  if (!t) return 0;
  std::array<ActiveFilter, kMaxFilters> active;
  int count = 0;
  for (int i = 0; i < it->filterCount; ++i) {
    const CRtmIterator::Filter& f = it->filters[static_cast<size_t>(i)];
    const CRtmCol* c = t->Column(f.column);
    if (!c) continue;  // a filter on no column is ignored
    ActiveFilter& a = active[static_cast<size_t>(count++)];
    a.col = c;
    a.value = f.value;
    if (c->type == RTM_COL_STRING) {
      a.text = f.hasText ? f.text.c_str() : (f.value.AsText() ? f.value.AsText() : "");
      a.length = std::strlen(a.text);
    }
  }
  const DWORD end = std::min<DWORD>(it->end, static_cast<DWORD>(it->order.size()));
  while (it->position < end) {
    // The position moves on before the row is tested, so the next call resumes after the row
    // returned here.
    const DWORD r = it->order[it->position++];
    if (r >= t->rowCount) continue;  // removed since the iterator was made
    bool pass = true;
    for (int i = 0; pass && i < count; ++i) pass = Passes(active[static_cast<size_t>(i)], r);
    if (pass) return MakeRow(it->handle, r);
  }
  return 0;
}

// Joins the column's texts over all rows that pass the filters, in the iterator's order. It
// rewinds before and after, so a caller's place in a running iteration is lost.
char* rtm_iter_get_text(CRtmIterator* it, int col, char* buffer, int size) {
  return pm::resulttable::Guarded<char*>(nullptr, [&]() -> char* {
    if (!it || !buffer || size <= 0) return nullptr;
    const CRtm* t = IteratorTable(*it);
    const CRtmCol* c = t ? t->Column(col) : nullptr;
    if (!c || c->type != RTM_COL_STRING) return nullptr;
    const auto& sc = static_cast<const CRtmStringCol&>(*c);
    rtm_iter_reset(it);
    std::string joined;
    while (HRTMROW row = rtm_iter_get(it))
      joined.append(sc.Text(RowOf(row)), sc.Length(RowOf(row)));
    rtm_iter_reset(it);
    // When the text does not fit, its end is kept, not its beginning: "abcdef" with a size of 4
    // gives "def" and the terminator.
    const size_t keep = std::min(joined.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, joined.data() + (joined.size() - keep), keep);
    buffer[keep] = '\0';
    return buffer;
  });
}

// Uses a temporary iterator without filters, so the texts join in storage order even after
// rtm_sort. A missing table gives a null iterator, for which rtm_iter_get_text answers null.
char* rtm_get_text(HRTM table, int col, char* buffer, int size) {
  return pm::resulttable::Guarded<char*>(nullptr, [&]() -> char* {
    std::unique_ptr<CRtmIterator> it(rtm_iter_create(table));
    return rtm_iter_get_text(it.get(), col, buffer, size);
  });
}
