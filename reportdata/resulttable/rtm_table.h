#pragma once
// The table classes behind the rtm_ calls. Callers never see them.
//
// Storage: every column keeps its cells in arrays indexed by row number, so
// reads are one bounds check and one index. The row cache of the first rows
// is kept as bookkeeping only (rows in cache, the stored high words of
// cached numbers, the text pools and their bit RTM_FLAG_OWNED_TEXT), which
// is all of it that callers and files can observe.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"

namespace pm::resulttable {

inline constexpr DWORD kNoRow = 0xFFFFFFFF;
inline constexpr WORD kIndexValid = 0x01;
inline constexpr WORD kIndexDuplicates = 0x02;
inline constexpr DWORD kCacheBudget = 8192;
inline constexpr DWORD kCellBytes = 9;
inline constexpr DWORD kTextPoolBytes = 24;
inline constexpr DWORD kIndexMinRows = 10;
inline constexpr int kMaxFilters = 5;

inline HRTMROW MakeRow(HRTM table, DWORD row) { return (static_cast<HRTMROW>(row) << 32) | table; }
inline DWORD RowOf(HRTMROW row) { return static_cast<DWORD>(row >> 32); }
inline HRTM TableOf(HRTMROW row) { return static_cast<HRTM>(row & 0xFFFFFFFFu); }
inline RtmValue FailedValue() { return {0xFFFFFFFFu, 0, nullptr}; }

// Shows a warning box captioned "RTM".
void Warn(const char* text);

// Frees byte blocks of the standard heap.
struct HeapFree {
  void operator()(void* p) const { std::free(p); }
};
using HeapBlock = std::unique_ptr<BYTE, HeapFree>;

// Texts of a text column: stable addresses in 64 KB chunks (long texts get a
// chunk of their own), freed together when the column is emptied.
class TextArena {
 public:
  char* Allocate(size_t bytes);
  void Clear();

 private:
  static constexpr size_t kChunk = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = kChunk;
};

// Open-addressing hash set of row numbers; the column supplies each row's
// key through the equality test, so keys are never copied.
class RowIndex {
 public:
  void Clear() {
    slots_.clear();
    count_ = 0;
  }
  template <class Eq>
  DWORD Find(uint32_t hash, Eq&& eq) const {
    if (slots_.empty()) return kNoRow;
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.row == kNoRow) return kNoRow;
      if (s.hash == hash && eq(s.row)) return s.row;
    }
  }
  void Insert(uint32_t hash, DWORD row);

 private:
  struct Slot {
    uint32_t hash;
    DWORD row;
  };
  void Place(uint32_t hash, DWORD row);
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

uint32_t HashNumber(LONG key);
uint32_t HashText(const char* text, size_t len);

}  // namespace pm::resulttable

class CRtm;

// One column. Cell flag bytes exist only up to the highest row that needed
// one; a missing flag byte reads as the column's flags.
class CRtmCol {
 public:
  CRtmCol(CRtm& table, std::string name, DWORD type)
      : table(table), name(std::move(name)), type(type) {}
  virtual ~CRtmCol() = default;
  CRtmCol(const CRtmCol&) = delete;
  CRtmCol& operator=(const CRtmCol&) = delete;

  BYTE Flag(DWORD row) const { return row < cellFlags.size() ? cellFlags[row] : flags; }
  BYTE& FlagRef(DWORD row) {
    if (row >= cellFlags.size()) cellFlags.resize(size_t{row} + 1, flags);
    return cellFlags[row];
  }
  bool IsCached(DWORD row) const;

  virtual void Store(DWORD row, const RtmValue& value) = 0;
  virtual bool HasValue(DWORD row) const {
    return row < storedRows && !(Flag(row) & RTM_FLAG_NULL);
  }
  virtual RtmValue Read(DWORD row) const = 0;
  // As Read; byte blocks and nested tables answer a fresh copy the caller owns.
  virtual RtmValue ReadCopy(DWORD row) const { return Read(row); }
  virtual DWORD ValueSize(DWORD row) const = 0;
  virtual void Clear(DWORD row) = 0;
  virtual int Compare(DWORD row, const RtmValue& value) const = 0;
  virtual int ComparePrefix(DWORD row, const RtmValue& value, DWORD) const {
    return Compare(row, value);
  }
  virtual int CompareNoCase(DWORD row, const RtmValue& value) const { return Compare(row, value); }
  // Row comparison of the sort: Compare of a with b's value, made a
  // consistent order (equal keys compare 0 so that ties keep storage order).
  virtual int SortCompare(DWORD a, DWORD b) const { return Compare(a, Read(b)); }
  virtual bool UsesCache() const { return false; }
  virtual DWORD PoolBytes() const { return 0; }
  virtual bool Indexable() const { return false; }
  virtual bool BuildIndex() { return false; }
  virtual DWORD LookUp(const RtmValue&) const { return pm::resulttable::kNoRow; }
  virtual void DropIndex() { indexState &= ~pm::resulttable::kIndexValid; }
  virtual size_t MemoryEstimate() const;
  // Cuts the column to `rows` rows after their cells were cleared: values,
  // flag bytes and high-water marks of the removed rows go.
  virtual void Shrink(DWORD rows);
  // Lays the column out in a new row cache.
  virtual void StartCache();
  // Room for `rows` rows, so that filling them moves nothing.
  virtual void Reserve(size_t rows) { cellFlags.reserve(rows); }
  // Whether some row below `rows` has its null bit clear.
  bool AnyNotNull(DWORD rows) const;

  CRtm& table;
  std::string name;
  DWORD type;
  DWORD storedRows = 0;
  BYTE flags = 0;
  bool inCache = false;
  LONG cacheOffset = -1;
  LONG poolOffset = -1;
  LONG poolFree = 0;
  LONG cachedRowsStored = 0;
  WORD indexState = 0;
  std::vector<BYTE> cellFlags;  // by row number

 protected:
  // Clears the null bit and raises the high-water marks.
  void MarkStored(DWORD row);
  size_t OverflowFlagCount() const;
  size_t OverflowCount(size_t slots) const;
};

// Codes 0 and 1.
class CRtmNumberCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  RtmValue Read(DWORD row) const override;
  DWORD ValueSize(DWORD) const override { return type == RTM_COL_SHORT ? 2 : 4; }
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int SortCompare(DWORD a, DWORD b) const override;
  bool UsesCache() const override { return true; }
  bool Indexable() const override { return true; }
  bool BuildIndex() override;
  DWORD LookUp(const RtmValue& value) const override;
  void DropIndex() override;
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;
  void StartCache() override;

  // The number as rtm_row_val reads it: 0 for a null or never-stored cell.
  LONG ReadNumber(DWORD row) const { return HasValue(row) ? Number(row) : 0; }
  // The stored number as the cell reads (code 0 overflow cells: 16 bits, sign-extended).
  LONG Number(DWORD row) const {
    if (row >= values.size()) return 0;
    LONG v = values[row];
    if (type == RTM_COL_SHORT && !IsCached(row)) v = static_cast<int16_t>(v & 0xFFFF);
    return v;
  }

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    values.reserve(rows);
  }

 private:
  LONG KeyOf(DWORD row, LONG stored) const {
    return type == RTM_COL_SHORT && !IsCached(row) ? static_cast<int16_t>(stored & 0xFFFF) : stored;
  }
  std::vector<LONG> values;  // by row
  std::vector<DWORD> highs;  // cached rows
  pm::resulttable::RowIndex index;
};

// Code 2.
class CRtmStringCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  RtmValue Read(DWORD row) const override { return RtmValue::Text(Text(row)); }
  DWORD ValueSize(DWORD row) const override { return Length(row) + 1; }
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int CompareNoCase(DWORD row, const RtmValue& value) const override;
  int SortCompare(DWORD a, DWORD b) const override;
  bool UsesCache() const override { return true; }
  DWORD PoolBytes() const override { return pm::resulttable::kTextPoolBytes; }
  bool Indexable() const override { return true; }
  bool BuildIndex() override;
  DWORD LookUp(const RtmValue& value) const override;
  void DropIndex() override;
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;
  void StartCache() override;

  // Appends to a cell that holds a value.
  void Cat(DWORD row, const char* text);

  // The cell's text as it reads: empty for a null or never-stored cell.
  const char* Text(DWORD row) const {
    if (!HasValue(row) || row >= cells.size() || !cells[row].text) return "";
    return cells[row].text;
  }
  DWORD Length(DWORD row) const {
    if (!HasValue(row) || row >= cells.size()) return 0;
    return cells[row].length;
  }
  // Text and Length at once, given the cell's flag byte.
  const char* TextOf(DWORD row, BYTE flag, DWORD& length) const {
    if (row >= storedRows || (flag & RTM_FLAG_NULL) || row >= cells.size() || !cells[row].text) {
      length = 0;
      return "";
    }
    length = cells[row].length;
    return cells[row].text;
  }
  // Asks the processor for the cells of the rows after `row` and a coming
  // row's text, for a reader that walks the rows in order: the cells and
  // texts of a large table are far beyond the caches.
  void PrefetchAfter(DWORD row) const {
    const size_t n = cells.size();
    if (row + size_t{kCellsAhead} < n) __builtin_prefetch(&cells[row + size_t{kCellsAhead}]);
    if (row + size_t{kTextAhead} < n) __builtin_prefetch(cells[row + size_t{kTextAhead}].text);
  }

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    cells.reserve(rows);
  }

 private:
  struct Cell {
    char* text = nullptr;
    DWORD length = 0;
    DWORD capacity = 0;
  };
  static constexpr DWORD kCellsAhead = 16, kTextAhead = 4;
  void Put(DWORD row, const char* text, size_t length);
  std::vector<Cell> cells;       // by row
  std::vector<LONG> poolPlaces;  // cached rows: offset of the text in the pool, -1 none
  LONG poolUsed = 0;
  pm::resulttable::TextArena arena;
  pm::resulttable::RowIndex index;
};

// Code 3.
class CRtmTimeCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  bool HasValue(DWORD row) const override { return row < records.size(); }
  RtmValue Read(DWORD row) const override;
  DWORD ValueSize(DWORD) const override { return sizeof(RtmTime); }
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int SortCompare(DWORD a, DWORD b) const override;
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;
  const RtmTime* Record(DWORD row) const { return row < records.size() ? &records[row] : nullptr; }

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    records.reserve(rows);
  }

 private:
  std::vector<RtmTime> records;  // size is the record capacity
};

// Code 4.
class CRtmBytesCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  RtmValue Read(DWORD row) const override;
  RtmValue ReadCopy(DWORD row) const override;
  DWORD ValueSize(DWORD row) const override;
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int ComparePrefix(DWORD row, const RtmValue& value, DWORD n) const override;
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    blocks.reserve(rows);
  }

 private:
  struct Block {
    pm::resulttable::HeapBlock bytes;
    DWORD size = 0;
  };
  std::vector<Block> blocks;  // by row
};

// Code 5: the cell owns its nested table.
class CRtmRtmCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  RtmValue Read(DWORD row) const override;
  RtmValue ReadCopy(DWORD row) const override;
  DWORD ValueSize(DWORD) const override { return 4; }
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int SortCompare(DWORD, DWORD) const override { return 0; }
  bool UsesCache() const override { return true; }
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;
  // Deletes every nested table the column owns (before its table goes).
  void DeleteNested();
  HRTM Handle(DWORD row) const { return HasValue(row) && row < handles.size() ? handles[row] : 0; }

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    handles.reserve(rows);
  }

 private:
  std::vector<HRTM> handles;  // by row
};

// Code 6: row handles, owned by nobody.
class CRtmRowCol final : public CRtmCol {
 public:
  using CRtmCol::CRtmCol;
  void Store(DWORD row, const RtmValue& value) override;
  RtmValue Read(DWORD row) const override;
  DWORD ValueSize(DWORD) const override { return 8; }
  void Clear(DWORD row) override;
  int Compare(DWORD row, const RtmValue& value) const override;
  int SortCompare(DWORD a, DWORD b) const override;
  size_t MemoryEstimate() const override;
  void Shrink(DWORD rows) override;

  void Reserve(size_t rows) override {
    CRtmCol::Reserve(rows);
    rows_.reserve(rows);
  }

 private:
  std::vector<HRTMROW> rows_;  // by row
};

// An order over a table's rows with up to five equality filters; also the
// sorted order of a table. It names its table by handle and creation number,
// so a deleted table is noticed rather than touched.
struct CRtmIterator {
  struct Filter {
    LONG column = 0;
    RtmValue value;
    bool hasText = false;  // a text filter: its value is the copy in text
    std::string text;
  };
  DWORD position = 0;
  HRTM handle = 0;
  uint64_t serial = 0;
  std::vector<DWORD> sortColumns;
  std::vector<DWORD> order;  // row numbers (32-bit: tables beyond 65,536 rows sort too)
  DWORD end = 0;
  std::array<Filter, pm::resulttable::kMaxFilters> filters;
  int filterCount = 0;
};

// The 20-byte header record of the file format.
struct RtmStreamHeader {
  DWORD id = 0;
  WORD version = 1;
  WORD columns = 0;
  DWORD rows = 0;
  DWORD cacheRows = 0;
  DWORD length = 0;
};

class CRtm {
 public:
  CRtm(std::string name, DWORD cacheRows, int expectedCols);
  ~CRtm();
  CRtm(const CRtm&) = delete;
  CRtm& operator=(const CRtm&) = delete;

  CRtmCol* Column(int col) const {
    return col >= 0 && static_cast<size_t>(col) < columns.size()
               ? columns[static_cast<size_t>(col)].get()
               : nullptr;
  }
  int ColumnCount() const { return static_cast<int>(columns.size()); }
  int AddColumn(int type, const char* name);
  DWORD AddRow();
  void ReserveRows(DWORD rows) {
    for (auto& c : columns) c->Reserve(rows);
  }
  void Truncate(DWORD rows);
  void SetEmpty();
  size_t MemoryEstimate() const;
  // Deletes the nested tables the cells own.
  void DeleteNested();
  // Stores a value through the column: Store plus the index rules.
  bool ValidRow(DWORD row) const { return row < rowCount; }

  HRTM handle = 0;
  uint64_t serial = 0;
  std::string name;
  std::vector<std::unique_ptr<CRtmCol>> columns;
  DWORD rowCount = 0;
  DWORD requestedCacheRows = 0;
  std::unique_ptr<CRtmIterator> sortOrder;
  DWORD rowsInCache = 0;
  DWORD textPoolStart = 0;
  DWORD cacheLength = 0;

  struct Stream {
    bool open = false;
    HFILE file = 0;
    LONG start = 0;
    std::vector<BYTE> rowBuffer;
    RtmStreamHeader header;
    // Whole-table writes gather items here and write them in large pieces.
    bool buffered = false;
    bool failed = false;
    std::vector<BYTE> pending;
  } stream;

 private:
  void BuildCache();
};

namespace pm::resulttable {
// Runs the body of an exported call: running out of memory (or any other
// exception of the standard library) ends the call with its failure result
// instead of crossing the call set.
template <class R, class F>
R Guarded(R failed, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception&) {
    return failed;
  }
}
template <class F>
void Guarded(F&& body) noexcept {
  try {
    body();
  } catch (const std::exception&) {
  }
}

// The table a handle names, or null.
CRtm* Table(HRTM handle);
// The table and serial an iterator names, or null when it is gone.
CRtm* IteratorTable(const CRtmIterator& it);
// Resets the order of an iterator over the table's current rows.
void FillOrder(CRtmIterator& it, const CRtm& table);
// Sorts order by the given key columns (most significant first); false on
// an allocation failure, with order left as it was.
bool SortRows(const CRtm& table, const std::vector<DWORD>& keys, std::vector<DWORD>& order);
}  // namespace pm::resulttable
