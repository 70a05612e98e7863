/*
 * Keeps result tables in memory column by column: a CRtm holds typed columns, and each column
 * stores its cells in arrays indexed by row number. AddRow only hands out a row number; a cell is
 * filled when its column's Store runs, where MarkStored clears the null bit and raises the
 * high-water marks. The first AddRow on an empty table lays out the row cache, which decides which
 * cells count as cached and so how short numbers read and how texts are charged to the pool.
 * Number and text columns can carry a unique hash index, which Store extends or drops. Truncate
 * and SetEmpty drop the indexes and shrink the columns, while byte blocks and nested tables are
 * released by the cells that own them.
 */
#include "reportdata/resulttable/rtm_table.h"

#include <algorithm>
#include <cstring>

#include "platform/core/codepage.h"
#include "reportdata/resulttable/rtm_platform.h"

namespace pm::resulttable {

void Warn(const char* text) { sys::Warn(text); }

// Texts are handed out from the end of the last chunk and are never moved, so a pointer stays good
// until Clear. used_ counts bytes in the last chunk only; it starts at kChunk, so the first short
// text opens a chunk.
char* TextArena::Allocate(size_t bytes) {
  if (bytes > kChunk / 4) {
    // A long text gets its own chunk, slotted in before the current one.
    auto own = std::make_unique_for_overwrite<char[]>(bytes);
    char* p = own.get();
    // The partly filled chunk must stay last, because the short-text path below takes its bytes
    // from chunks_.back() at used_.
    chunks_.insert(chunks_.empty() ? chunks_.end() : chunks_.end() - 1, std::move(own));
    return p;
  }
  if (chunks_.empty() || used_ + bytes > kChunk) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
    used_ = 0;
  }
  char* p = chunks_.back().get() + used_;
  used_ += bytes;
  return p;
}

void TextArena::Clear() {
  chunks_.clear();
  // A full used_ makes the next short text open a new chunk instead of reaching into the chunks
  // just freed.
  used_ = kChunk;
}

// Linear probing to the next free slot. The slot count must be a power of two for the mask to
// work, and one slot must be free or the loop would not end. Duplicates are not checked, so
// callers use Find first.
void RowIndex::Place(uint32_t hash, DWORD row) {
  size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].row != kNoRow) i = (i + 1) & mask;
  slots_[i] = {hash, row};
}

void RowIndex::Insert(uint32_t hash, DWORD row) {
  // At most half the slots are filled, which keeps probes short and guarantees Find an empty slot
  // to stop at. With 64 slots, the 33rd row (33 * 2 = 66) doubles them to 128.
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{0, kNoRow});
    // Each row's place depends on the mask, so all are placed again; the kept hash saves asking
    // the column for keys.
    for (const Slot& s : old) {
      if (s.row != kNoRow) Place(s.hash, s.row);
    }
  }
  Place(hash, row);
  ++count_;
}

uint32_t HashNumber(LONG key) {
  uint64_t x = static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull;
  // The high half of the product depends on all bits of the key, so neighbouring keys spread well
  // even though RowIndex uses only the low bits of the result.
  return static_cast<uint32_t>(x >> 32);
}

uint32_t HashText(const char* text, size_t len) {
  // Mixing in the length first separates texts that would look alike once the last piece is padded
  // with zero bytes.
  uint64_t h = 0x84222325CBF29CE4ull ^ len;
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t w;
    // The copy avoids an unaligned read, since a text may start at any address.
    std::memcpy(&w, text + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  uint64_t w = 0;
  std::memcpy(&w, text + i, len - i);
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

}  // namespace pm::resulttable

using namespace pm::resulttable;

// ---- CRtmCol ---------------------------------------------------------------

bool CRtmCol::IsCached(DWORD row) const { return inCache && row < table.rowsInCache; }

// storedRows is the highest stored row plus one, not a count. After a first store to row 5 it is
// 6, and rows 0 to 4 then depend on their flag bytes, filled from the column's flags, to read as
// null.
void CRtmCol::MarkStored(DWORD row) {
  FlagRef(row) &= static_cast<BYTE>(~RTM_FLAG_NULL);
  storedRows = std::max(storedRows, row + 1);
  if (IsCached(row)) cachedRowsStored = std::max(cachedRowsStored, static_cast<LONG>(row + 1));
}

// Slots past the cached rows: 100 slots with 40 cached rows give 40 fewer, 60. A column outside
// the cache counts them all.
size_t CRtmCol::OverflowCount(size_t slots) const {
  size_t cached = inCache ? table.rowsInCache : 0;
  return slots > cached ? slots - cached : 0;
}

size_t CRtmCol::OverflowFlagCount() const { return OverflowCount(cellFlags.size()); }

bool CRtmCol::AnyNotNull(DWORD rows) const {
  // Rows past the flag bytes read as the column's flags.
  const size_t flagged = std::min<size_t>(rows, cellFlags.size());
  for (size_t r = 0; r < flagged; ++r)
    if (!(cellFlags[r] & RTM_FLAG_NULL)) return true;
  return rows > flagged && !(flags & RTM_FLAG_NULL);
}

size_t CRtmCol::MemoryEstimate() const { return name.size() + OverflowFlagCount() + 1; }

void CRtmCol::Shrink(DWORD rows) {
  storedRows = std::min(storedRows, rows);
  cachedRowsStored = std::min(cachedRowsStored, static_cast<LONG>(rows));
  size_t keep = rows;
  // The flag bytes of cached rows stay allocated. With 40 cached rows, a cut to 10 resets bytes 10
  // to 39 to the column's flags and keeps the array at 40.
  if (inCache) keep = std::max<size_t>(keep, table.rowsInCache);
  for (size_t r = rows; r < std::min(keep, cellFlags.size()); ++r) cellFlags[r] = flags;
  if (cellFlags.size() > keep) cellFlags.resize(keep);
  if (rows == 0 && !inCache) std::vector<BYTE>().swap(cellFlags);
}

void CRtmCol::StartCache() {
  cellFlags.assign(table.rowsInCache, flags);
  cachedRowsStored = 0;
}

// ---- numbers ---------------------------------------------------------------

void CRtmNumberCol::Store(DWORD row, const RtmValue& value) {
  const LONG low = static_cast<LONG>(value.low);
  const bool had = HasValue(row);
  bool add = false;
  uint32_t hash = 0;
  if (indexState & kIndexValid) {
    if (had) {
      // RowIndex cannot remove a single row, so overwriting a value gives up the whole index.
      DropIndex();
    } else {
      // The key must be what the cell will read back. In an uncached RTM_COL_SHORT cell, 70000
      // reads as 4464, so 4464 is hashed and looked for.
      const LONG key = KeyOf(row, low);
      hash = HashNumber(key);
      DWORD other = index.Find(hash, [&](DWORD r) { return Number(r) == key; });
      if (other == kNoRow) {
        add = true;
      } else if (other != row) {
        DropIndex();
        // The index holds unique keys only; a second row with the same key ends it and leaves the
        // mark that duplicates were met.
        indexState |= kIndexDuplicates;
      }
    }
  }
  if (had) Clear(row);
  MarkStored(row);
  if (row >= values.size()) values.resize(size_t{row} + 1, 0);
  // The full 32 bits are kept here; Number cuts them to 16 when it reads an uncached RTM_COL_SHORT
  // cell.
  values[row] = low;
  if (IsCached(row)) highs[row] = value.high;
  if (add) index.Insert(hash, row);
}

RtmValue CRtmNumberCol::Read(DWORD row) const {
  if (!HasValue(row)) return {};
  RtmValue v{static_cast<DWORD>(Number(row)), 0, nullptr};
  if (IsCached(row)) v.high = highs[row];
  return v;
}

// Whether the cell then reads as null depends on the column's flags. The high-water marks and the
// index stay as they are, so callers see to the index themselves.
void CRtmNumberCol::Clear(DWORD row) {
  if (row < values.size()) values[row] = 0;
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

int CRtmNumberCol::Compare(DWORD row, const RtmValue& value) const {
  const LONG cell = static_cast<LONG>(Read(row).low);
  const LONG v = static_cast<LONG>(value.low);
  if (type == RTM_COL_SHORT) {
    // The signed 32-bit difference, computed without overflow.
    return static_cast<LONG>(static_cast<DWORD>(cell) - static_cast<DWORD>(v));
  }
  return cell < v ? -1 : (cell > v ? 1 : 0);
}

// A three-way result rather than the difference Compare gives for RTM_COL_SHORT: that wraps at 32
// bits, so 2147483647 against -1 comes out negative, and a sort needs a consistent order.
int CRtmNumberCol::SortCompare(DWORD a, DWORD b) const {
  const LONG x = static_cast<LONG>(Read(a).low);
  const LONG y = static_cast<LONG>(Read(b).low);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Indexes the rows that hold a value and gives up at the first repeated key, leaving the index
// empty. Null cells are skipped, so several of them are no duplicates.
bool CRtmNumberCol::BuildIndex() {
  index.Clear();
  for (DWORD r = 0; r < table.rowCount; ++r) {
    if (!HasValue(r)) continue;
    const LONG key = Number(r);
    const uint32_t hash = HashNumber(key);
    if (index.Find(hash, [&](DWORD o) { return Number(o) == key; }) != kNoRow) {
      index.Clear();
      indexState |= kIndexDuplicates;
      return false;
    }
    index.Insert(hash, r);
  }
  indexState |= kIndexValid;
  return true;
}

// Needs a valid index: an empty one answers kNoRow for every key, which looks the same as a key
// that is absent.
DWORD CRtmNumberCol::LookUp(const RtmValue& value) const {
  const LONG key = static_cast<LONG>(value.low);
  return index.Find(HashNumber(key), [&](DWORD r) { return Number(r) == key; });
}

void CRtmNumberCol::DropIndex() {
  // kIndexDuplicates stays set, so the knowledge that keys repeated outlives the index.
  indexState &= static_cast<WORD>(~kIndexValid);
  index.Clear();
}

size_t CRtmNumberCol::MemoryEstimate() const {
  // Cached values are left out because CRtm::MemoryEstimate adds the whole cache once through
  // cacheLength.
  return CRtmCol::MemoryEstimate() + 111 + 4 * OverflowCount(values.size());
}

void CRtmNumberCol::Shrink(DWORD rows) {
  CRtmCol::Shrink(rows);
  if (rows == 0) {
    std::vector<LONG>().swap(values);
  } else if (values.size() > rows) {
    values.resize(rows);
  }
  // highs keeps one entry per cached row, since Store and Read index it with no bounds check
  // beyond IsCached.
  for (size_t r = rows; r < highs.size(); ++r) highs[r] = 0;
}

void CRtmNumberCol::StartCache() {
  CRtmCol::StartCache();
  highs.assign(table.rowsInCache, 0);
}

// ---- texts -----------------------------------------------------------------

void CRtmStringCol::Put(DWORD row, const char* text, size_t length) {
  if (row >= cells.size()) cells.resize(size_t{row} + 1);
  Cell& c = cells[row];
  // The first text gets an exact fit and later growth at least doubles it: "abc" takes 4 bytes,
  // and growing to five characters needs 6 and gets 8. The outgrown bytes stay in the arena until
  // the column is emptied.
  if (c.capacity < length + 1) {
    // A cell that grows again (appending) gets room to spare.
    size_t capacity = c.capacity ? std::max(length + 1, size_t{c.capacity} * 2) : length + 1;
    char* p = arena.Allocate(capacity);
    std::memcpy(p, text, length);
    c.text = p;
    c.capacity = static_cast<DWORD>(capacity);
  } else {
    std::memmove(c.text, text, length);  // the text may be the cell's own
  }
  c.text[length] = '\0';
  c.length = static_cast<DWORD>(length);
}

void CRtmStringCol::Store(DWORD row, const RtmValue& value) {
  // A null text pointer stores an empty text, and the cell then counts as holding a value.
  const char* text = value.AsText() ? value.AsText() : "";
  const size_t length = std::strlen(text);
  // The length and its closing zero byte must fit a DWORD; a longer text leaves the cell
  // unchanged.
  if (length >= 0xFFFFFFFFu) return;
  const bool had = HasValue(row);
  bool add = false;
  uint32_t hash = 0;
  if (indexState & kIndexValid) {
    if (had) {
      DropIndex();
    } else {
      hash = HashText(text, length);
      DWORD other = index.Find(hash, [&](DWORD r) {
        return Length(r) == length && std::memcmp(Text(r), text, length) == 0;
      });
      if (other == kNoRow) {
        add = true;
      } else if (other != row) {
        DropIndex();
        indexState |= kIndexDuplicates;
      }
    }
  }
  // Clear gives back the pool space but leaves the characters alone, so the value may be this
  // cell's own text.
  if (had) Clear(row);
  MarkStored(row);
  if (IsCached(row)) {
    BYTE& f = FlagRef(row);
    // Only bookkeeping: Put keeps the characters in the arena in either case. Seven-character
    // texts need 8 bytes each, so three fill the 24-byte pool and a fourth is flagged
    // RTM_FLAG_OWNED_TEXT.
    const LONG need = static_cast<LONG>(std::min<size_t>(length + 1, 0x7FFFFFFF));
    if (f & RTM_FLAG_OWNED_TEXT) {
      // The cell keeps its separate string.
    } else if (poolFree < need) {
      f |= RTM_FLAG_OWNED_TEXT;
    } else {
      poolPlaces[row] = poolUsed;
      poolUsed += need;
      poolFree -= need;
    }
  }
  Put(row, text, length);
  if (add) index.Insert(hash, row);
}

void CRtmStringCol::Clear(DWORD row) {
  if (IsCached(row)) {
    BYTE f = Flag(row);
    if (!(f & RTM_FLAG_OWNED_TEXT) && poolPlaces[row] >= 0) {
      // The last text placed in the pool gives its bytes back.
      const LONG need = static_cast<LONG>(Length(row)) + 1;
      // With texts of 8 and 4 bytes placed in that order, clearing the second gives back 4 bytes
      // (8 + 4 = 12), while clearing the first leaves its 8 in use.
      if (poolPlaces[row] + need == poolUsed) {
        poolUsed -= need;
        poolFree += need;
      }
    }
    poolPlaces[row] = -1;
  }
  if (row < cells.size()) cells[row].length = 0;
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

// Null cells and null texts are left alone. Going through Store keeps the pool figures right, and
// drops a valid index because the cell already has a value.
void CRtmStringCol::Cat(DWORD row, const char* text) {
  if (!HasValue(row) || !text) return;
  std::string joined(Text(row), Length(row));
  joined += text;
  Store(row, RtmValue::Text(joined.c_str()));
}

// Bytes compare as unsigned values, and a text that is the beginning of the other sorts before it.
static int CompareBytes(const char* a, size_t la, const char* b, size_t lb) {
  int c = std::memcmp(a, b, std::min(la, lb));
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

// A null cell and a null value both read as empty text, so they compare equal.
int CRtmStringCol::Compare(DWORD row, const RtmValue& value) const {
  const char* v = value.AsText() ? value.AsText() : "";
  return CompareBytes(Text(row), Length(row), v, std::strlen(v));
}

int CRtmStringCol::CompareNoCase(DWORD row, const RtmValue& value) const {
  const char* v = value.AsText() ? value.AsText() : "";
  return pm::cp1252::CompareNoCase(std::string_view(Text(row), Length(row)), v);
}

int CRtmStringCol::SortCompare(DWORD a, DWORD b) const {
  return CompareBytes(Text(a), Length(a), Text(b), Length(b));
}

// Follows the rules of the number index. The hash only narrows the search; length and bytes decide
// whether two texts are equal.
bool CRtmStringCol::BuildIndex() {
  index.Clear();
  for (DWORD r = 0; r < table.rowCount; ++r) {
    if (!HasValue(r)) continue;
    const char* text = Text(r);
    const DWORD length = Length(r);
    const uint32_t hash = HashText(text, length);
    DWORD other = index.Find(hash, [&](DWORD o) {
      return Length(o) == length && std::memcmp(Text(o), text, length) == 0;
    });
    if (other != kNoRow) {
      index.Clear();
      indexState |= kIndexDuplicates;
      return false;
    }
    index.Insert(hash, r);
  }
  indexState |= kIndexValid;
  return true;
}

DWORD CRtmStringCol::LookUp(const RtmValue& value) const {
  const char* text = value.AsText() ? value.AsText() : "";
  const size_t length = std::strlen(text);
  return index.Find(HashText(text, length), [&](DWORD r) {
    return Length(r) == length && std::memcmp(Text(r), text, length) == 0;
  });
}

void CRtmStringCol::DropIndex() {
  indexState &= static_cast<WORD>(~kIndexValid);
  index.Clear();
}

size_t CRtmStringCol::MemoryEstimate() const {
  size_t sum = 0;
  for (size_t r = 0; r < cells.size(); ++r) {
    const bool separate =
        IsCached(static_cast<DWORD>(r)) && (Flag(static_cast<DWORD>(r)) & RTM_FLAG_OWNED_TEXT);
    // Texts inside the pool are skipped because cacheLength already covers them.
    if (separate || !IsCached(static_cast<DWORD>(r))) sum += cells[r].length + 4;
  }
  return CRtmCol::MemoryEstimate() + 111 + sum;
}

void CRtmStringCol::Shrink(DWORD rows) {
  CRtmCol::Shrink(rows);
  if (rows == 0) {
    std::vector<Cell>().swap(cells);
    // The arena cannot free single texts, so a partial cut leaves the removed ones allocated until
    // the column is emptied.
    arena.Clear();
  } else if (cells.size() > rows) {
    cells.resize(rows);
  }
  for (size_t r = rows; r < poolPlaces.size(); ++r) poolPlaces[r] = -1;
}

void CRtmStringCol::StartCache() {
  CRtmCol::StartCache();
  poolPlaces.assign(table.rowsInCache, -1);
  poolUsed = 0;
  poolFree = static_cast<LONG>(kTextPoolBytes);
}

// ---- times -----------------------------------------------------------------

void CRtmTimeCol::Store(DWORD row, const RtmValue& value) {
  if (!value.AsTime()) return;
  RtmTime record = *value.AsTime();  // the record may lie in this column
  Clear(row);
  MarkStored(row);
  // Records grow in steps of 16 with room to spare: row 0 makes 64, row 100 makes 160. HasValue
  // goes by this size, so storing row 0 makes rows 0 to 63 answer true.
  if (row >= records.size()) records.resize(((size_t{row} + 64) / 16) * 16);
  records[row] = record;
}

// The result points into records, so it holds only until a later Store makes the array grow.
RtmValue CRtmTimeCol::Read(DWORD row) const {
  if (row >= records.size()) return FailedValue();
  return RtmValue::Time(&records[row]);
}

// Only the flag byte is reset; the record stays and can still be read.
void CRtmTimeCol::Clear(DWORD row) {
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

// Works in 64 bits and clamps, so the sign survives: 2000000000 minus -2000000000 gives INT32_MAX
// instead of wrapping.
static int Difference(LONG a, LONG b) {
  int64_t d = int64_t{a} - int64_t{b};
  if (d > INT32_MAX) return INT32_MAX;
  if (d < INT32_MIN) return INT32_MIN;
  return static_cast<int>(d);
}

static int CompareTimes(const RtmTime& cell, const RtmTime& value) {
  // Value minus cell: a later cell compares lower, so sorting puts it first.
  if (int d = Difference(value.tm_year, cell.tm_year)) return d;
  // The day of the year stands for month and day, which are not looked at, so records need tm_yday
  // filled in.
  if (int d = Difference(value.tm_yday, cell.tm_yday)) return d;
  if (int d = Difference(value.tm_hour, cell.tm_hour)) return d;
  if (int d = Difference(value.tm_min, cell.tm_min)) return d;
  return Difference(value.tm_sec, cell.tm_sec);
}

int CRtmTimeCol::Compare(DWORD row, const RtmValue& value) const {
  if (row >= records.size()) return 1;
  if (!value.AsTime()) return -1;
  return CompareTimes(records[row], *value.AsTime());
}

int CRtmTimeCol::SortCompare(DWORD a, DWORD b) const {
  // Rows beyond the records sort last, in storage order.
  const bool ina = a < records.size();
  const bool inb = b < records.size();
  if (!ina || !inb) return ina == inb ? 0 : (ina ? -1 : 1);
  return CompareTimes(records[a], records[b]);
}

size_t CRtmTimeCol::MemoryEstimate() const {
  return CRtmCol::MemoryEstimate() + 71 + 36 * records.size();
}

void CRtmTimeCol::Shrink(DWORD rows) {
  CRtmCol::Shrink(rows);
  // Removed rows leave no record behind for the rows added after them.
  for (size_t r = rows; r < records.size(); ++r) records[r] = RtmTime{};
}

// ---- byte blocks -----------------------------------------------------------

void CRtmBytesCol::Store(DWORD row, const RtmValue& value) {
  // The cell takes over the block and later releases it with free, so it must come from malloc and
  // must not be stored in a second cell.
  BYTE* block = static_cast<BYTE*>(const_cast<void*>(value.ptr));
  if (row >= blocks.size()) blocks.resize(size_t{row} + 1);
  Block& b = blocks[row];
  // Without this case Clear would free the block that is about to be stored. Only its size may
  // change.
  if (block && block == b.bytes.get()) {
    // The cell already holds this very block: keep it.
    if (row < cellFlags.size()) cellFlags[row] = flags;
  } else {
    if (HasValue(row)) Clear(row);
    b.bytes.reset(block);
  }
  b.size = block ? value.low : 0;
  MarkStored(row);
}

RtmValue CRtmBytesCol::Read(DWORD row) const {
  if (!HasValue(row) || row >= blocks.size() || !blocks[row].bytes) return {};
  return RtmValue::Bytes(blocks[row].bytes.get(), blocks[row].size);
}

RtmValue CRtmBytesCol::ReadCopy(DWORD row) const {
  RtmValue v = Read(row);
  if (!v.ptr) return {};
  // At least one byte is requested, so that an empty block still yields a pointer, apart from the
  // empty value that reports a failed allocation. The caller frees the copy.
  void* copy = std::malloc(v.low ? v.low : 1);
  if (!copy) return {};
  std::memcpy(copy, v.ptr, v.low);
  return RtmValue::Bytes(copy, v.low);
}

DWORD CRtmBytesCol::ValueSize(DWORD row) const { return Read(row).low; }

void CRtmBytesCol::Clear(DWORD row) {
  if (row < blocks.size()) {
    blocks[row].bytes.reset();
    blocks[row].size = 0;
  }
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

int CRtmBytesCol::Compare(DWORD row, const RtmValue& value) const {
  return ComparePrefix(row, value, 0xFFFFFFFFu);
}

// n limits only the bytes compared; when those are equal the full lengths decide. A 4-byte cell
// against a 3-byte value with n = 2 and equal bytes gives 1.
int CRtmBytesCol::ComparePrefix(DWORD row, const RtmValue& value, DWORD n) const {
  RtmValue cell = Read(row);
  const DWORD la = cell.ptr ? cell.low : 0;
  const DWORD lb = value.ptr ? value.low : 0;
  const DWORD common = std::min({la, lb, n});
  if (common > 0) {
    if (int c = std::memcmp(cell.ptr, value.ptr, common)) return c;
  }
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

size_t CRtmBytesCol::MemoryEstimate() const {
  size_t sum = 0;
  for (const Block& b : blocks) sum += b.size;
  return CRtmCol::MemoryEstimate() + 83 + 4 * blocks.size() + sum;
}

void CRtmBytesCol::Shrink(DWORD rows) {
  CRtmCol::Shrink(rows);
  if (rows == 0) {
    std::vector<Block>().swap(blocks);
  } else if (blocks.size() > rows) {
    blocks.resize(rows);
  }
}

// ---- nested tables ---------------------------------------------------------

void CRtmRtmCol::Store(DWORD row, const RtmValue& value) {
  if (row >= handles.size()) handles.resize(size_t{row} + 1, 0);
  const HRTM old = handles[row];
  if (value.low == 0 || value.low != old) {
    // A null cell still owns its table, so the old one goes either way.
    handles[row] = 0;
    // A cell may name its own table, which must not be deleted from within one of its columns.
    if (old && old != table.handle) rtm_delete(old);
    handles[row] = value.low;
  }
  if (row < cellFlags.size()) cellFlags[row] = flags;
  MarkStored(row);
}

RtmValue CRtmRtmCol::Read(DWORD row) const { return RtmValue::Table(Handle(row)); }

RtmValue CRtmRtmCol::ReadCopy(DWORD row) const {
  HRTM h = Handle(row);
  // A handle whose table is gone answers 0 instead of being passed on to rtm_append.
  return RtmValue::Table(h && Table(h) ? rtm_append(0, h) : 0);
}

void CRtmRtmCol::Clear(DWORD row) {
  if (row < handles.size()) {
    HRTM h = handles[row];
    handles[row] = 0;
    if (h != table.handle) rtm_delete(h);
  }
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

// Only equality has a meaning here; 1 does not say that the cell is greater.
int CRtmRtmCol::Compare(DWORD row, const RtmValue& value) const {
  return value.low == Handle(row) ? 0 : 1;
}

size_t CRtmRtmCol::MemoryEstimate() const {
  return CRtmCol::MemoryEstimate() + 83 + 4 * OverflowCount(handles.size());
}

void CRtmRtmCol::Shrink(DWORD rows) {
  // Null cells still own the table they held.
  for (size_t r = rows; r < handles.size(); ++r) {
    HRTM h = handles[r];
    handles[r] = 0;
    if (h && h != table.handle) rtm_delete(h);
  }
  CRtmCol::Shrink(rows);
  if (handles.size() > rows) handles.resize(rows);
}

void CRtmRtmCol::DeleteNested() { Shrink(0); }

// ---- row references --------------------------------------------------------

void CRtmRowCol::Store(DWORD row, const RtmValue& value) {
  if (HasValue(row)) Clear(row);
  MarkStored(row);
  if (row >= rows_.size()) rows_.resize(size_t{row} + 1, 0);
  rows_[row] = value.AsRow();
}

RtmValue CRtmRowCol::Read(DWORD row) const {
  if (!HasValue(row) || row >= rows_.size()) return {};
  return RtmValue::Row(rows_[row]);
}

void CRtmRowCol::Clear(DWORD row) {
  if (row < rows_.size()) rows_[row] = 0;
  if (row < cellFlags.size()) cellFlags[row] = flags;
}

int CRtmRowCol::Compare(DWORD row, const RtmValue& value) const {
  return static_cast<LONG>(Read(row).low - value.low);
}

int CRtmRowCol::SortCompare(DWORD a, DWORD b) const {
  const LONG x = static_cast<LONG>(Read(a).low);
  const LONG y = static_cast<LONG>(Read(b).low);
  return x < y ? -1 : (x > y ? 1 : 0);
}

size_t CRtmRowCol::MemoryEstimate() const {
  return CRtmCol::MemoryEstimate() + 83 + 8 * rows_.size();
}

// Row references own nothing, so cutting the array is enough.
void CRtmRowCol::Shrink(DWORD rows) {
  CRtmCol::Shrink(rows);
  if (rows_.size() > rows) rows_.resize(rows);
}

// ---- the table -------------------------------------------------------------

CRtm::CRtm(std::string name, DWORD cacheRows, int expectedCols)
    : name(std::move(name)), requestedCacheRows(cacheRows) {
  // The expected count is only a hint; the cap keeps a huge value from reserving much memory, and
  // more columns can still be added.
  if (expectedCols > 0) columns.reserve(std::min(expectedCols, 4096));
}

// Nested tables are held as plain handles and are not deleted here, so DeleteNested has to run
// first.
CRtm::~CRtm() = default;

// Returns the new column's index, or -1 for an unknown type. A column added while the table has
// rows stays outside the cache until the table is emptied and gets its first row again.
int CRtm::AddColumn(int type, const char* colName) {
  std::unique_ptr<CRtmCol> col;
  std::string n = colName ? colName : "";
  switch (type) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      col = std::make_unique<CRtmNumberCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    case RTM_COL_STRING:
      col = std::make_unique<CRtmStringCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    case RTM_COL_TIME:
      col = std::make_unique<CRtmTimeCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    case RTM_COL_BYTES:
      col = std::make_unique<CRtmBytesCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    case RTM_COL_RTM:
      col = std::make_unique<CRtmRtmCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    case RTM_COL_ROW:
      col = std::make_unique<CRtmRowCol>(*this, std::move(n), static_cast<DWORD>(type));
      break;
    default:
      return -1;
  }
  columns.push_back(std::move(col));
  return static_cast<int>(columns.size() - 1);
}

void CRtm::BuildCache() {
  DWORD cost = 0;
  for (const auto& c : columns) {
    if (c->UsesCache()) cost += kCellBytes + c->PoolBytes();
  }
  for (auto& c : columns) {
    c->inCache = false;
    c->cacheOffset = c->poolOffset = -1;
  }
  if (cost == 0) return;
  // One number and one text column cost 9 + 33 = 42 bytes a row, so 8192 / 42 allows 195 rows, or
  // fewer if fewer were requested. A cost above the budget gives 0 cached rows.
  rowsInCache = std::min(requestedCacheRows, kCacheBudget / cost);
  DWORD cells = 0;
  DWORD pools = 0;
  for (auto& c : columns) {
    if (!c->UsesCache()) continue;
    c->inCache = true;
    c->cacheOffset = static_cast<LONG>(cells);
    c->poolOffset = static_cast<LONG>(pools);
    c->poolFree = static_cast<LONG>(c->PoolBytes());
    cells += rowsInCache * kCellBytes;
    pools += c->PoolBytes();
    // rowsInCache must be final by now, because StartCache sizes the per-row arrays from it.
    c->StartCache();
  }
  cacheLength = cells + pools;
  textPoolStart = cells;
}

DWORD CRtm::AddRow() {
  // The limit keeps kNoRow from ever being given out as a row number.
  if (rowCount == 0xFFFFFFFEu) return kNoRow;
  if (rowCount == 0 && requestedCacheRows != 0) BuildCache();
  return rowCount++;
}

// rows is the number to remove from the end, not to keep: 3 of 10 rows clears 9, 8 and 7 and keeps
// 7 rows.
void CRtm::Truncate(DWORD rows) {
  if (rows == 0) return;
  if (rows >= rowCount) {
    SetEmpty();
    return;
  }
  const DWORD keep = rowCount - rows;
  // Going from the last row down lets pooled texts that were placed in row order give back their
  // space one after another.
  for (DWORD r = rowCount; r-- > keep;) {
    for (auto& c : columns) {
      if (c->HasValue(r)) c->Clear(r);
    }
  }
  for (auto& c : columns) {
    // The index may still name removed rows, so it goes before those row numbers can be used
    // again.
    c->DropIndex();
    c->Shrink(keep);
  }
  rowCount = keep;
}

// The columns and the cache figures stay; the next AddRow finds rowCount 0 and lays the cache out
// afresh.
void CRtm::SetEmpty() {
  for (auto& c : columns) {
    c->DropIndex();
    c->Shrink(0);
  }
  rowCount = 0;
}

size_t CRtm::MemoryEstimate() const {
  size_t sum = name.size() + 4 * columns.size() + cacheLength + 97;
  for (const auto& c : columns) sum += c->MemoryEstimate();
  return sum;
}

void CRtm::DeleteNested() {
  for (auto& c : columns) {
    if (c->type == RTM_COL_RTM) static_cast<CRtmRtmCol&>(*c).DeleteNested();
  }
}
