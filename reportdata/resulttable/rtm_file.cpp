// The item-coded file format: whole-table and streamed writes, filtered reads.
#include <algorithm>
#include <cstring>
#include <string>

#include "reportdata/resulttable/rtm_platform.h"
#include "reportdata/resulttable/rtm_table.h"

using namespace pm::resulttable;

namespace {

// An item is a 16-bit code, a 16-bit payload length and the payload, low bytes first. A table is
// one header item, one name item, an item per column and an item per row. Its nested tables follow
// as complete tables of the same form, column by column and within a column by row.
constexpr WORD kItemHeader = 0xAE01;
constexpr WORD kItemName = 0xAE02;
constexpr WORD kItemColumn = 0xAE03;
constexpr WORD kItemRow = 0xAE04;
// The limit of the 16-bit length field. A row is a single item, so all its cells together must
// fit.
constexpr size_t kMaxPayload = 0xFFFF;
// Four 32-bit fields and two 16-bit ones: 4 + 2 + 2 + 4 + 4 + 4.
constexpr DWORD kHeaderLength = 20;
// Tables nested deeper than this are refused: the reader and writer recurse
// once per level, and a crafted file must not exhaust the stack.
constexpr int kMaxNesting = 64;
constexpr size_t kFlushBytes = 64 * 1024;

const char* const kNotValid = "File does not contain a valid RTM";
const char* const kReadError = "Error reading RTM data from file";
const char* const kBadType = "Invalid RTM column datatype on file";

// Writes the low byte first on any machine, 0x1234 as 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<BYTE>& b, DWORD v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>& b, DWORD v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
WORD Get16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// The upper half is widened to DWORD before the shift; as a plain int, a half of 0x8000 or more
// would run into the sign bit.
DWORD Get32(const BYTE* p) { return Get16(p) | (static_cast<DWORD>(Get16(p + 2)) << 16); }

// ---- writing ---------------------------------------------------------------

bool FlushPending(CRtm& t) {
  // A failure is remembered: once a write falls short, later flushes answer false even with
  // nothing left to write. The pending bytes are cleared either way, so they are not written
  // twice.
  auto& s = t.stream;
  if (s.pending.empty()) return !s.failed;
  long n = sys::WriteFile(s.file, s.pending.data(), s.pending.size());
  if (n < 0 || static_cast<size_t>(n) != s.pending.size()) s.failed = true;
  s.pending.clear();
  return !s.failed;
}

// Writes one item; a payload longer than the 16-bit length field is refused.
bool WriteItem(CRtm& t, WORD code, const BYTE* payload, size_t length) {
  // Tested before a byte goes out, so a refused item leaves no partial record in the stream.
  if (length > kMaxPayload) return false;
  auto& s = t.stream;
  BYTE head[4] = {static_cast<BYTE>(code), static_cast<BYTE>(code >> 8), static_cast<BYTE>(length),
                  static_cast<BYTE>(length >> 8)};
  if (s.buffered) {
    s.pending.insert(s.pending.end(), head, head + 4);
    s.pending.insert(s.pending.end(), payload, payload + length);
    // In buffered mode true may just mean queued. A write error then shows up at a later flush, at
    // the latest in End.
    return s.pending.size() < kFlushBytes || FlushPending(t);
  }
  // Head and payload go out in one write call.
  std::vector<BYTE> item(head, head + 4);
  item.insert(item.end(), payload, payload + length);
  long n = sys::WriteFile(s.file, item.data(), item.size());
  return n >= 0 && static_cast<size_t>(n) == item.size();
}

// The order gives the offsets ReadTable uses: id 0, version 4, columns 6, rows 8, cache rows 12,
// length 16. The size is fixed, which lets End overwrite the header in place.
std::vector<BYTE> HeaderPayload(const RtmStreamHeader& h) {
  std::vector<BYTE> b;
  Put32(b, h.id);
  Put16(b, h.version);
  Put16(b, h.columns);
  Put32(b, h.rows);
  Put32(b, h.cacheRows);
  Put32(b, h.length);
  return b;
}

// The row payload into the table's row buffer; false for a row that cannot
// be written.
bool BuildRow(CRtm& t, DWORD row) {
  // The buffer lives in the stream so that its memory is reused from row to row. Each cell in it
  // is a 16-bit value length, a flag byte and the value.
  std::vector<BYTE>& b = t.stream.rowBuffer;
  b.clear();
  for (const auto& col : t.columns) {
    const CRtmCol& c = *col;
    const BYTE flag = c.Flag(row) & RTM_FLAG_NULL;
    const size_t at = b.size();
    // Holds the place of the length, which is filled in once the value has been appended.
    Put16(b, 0);
    b.push_back(flag);
    // A cell without a value is just these three bytes, with length 0.
    if (c.HasValue(row)) {
      switch (c.type) {
        case RTM_COL_SHORT:
          // The reader widens the 16 bits with their sign: -2 is written as 0xFFFE and comes back
          // as -2.
          Put16(b, static_cast<DWORD>(static_cast<const CRtmNumberCol&>(c).Number(row)) & 0xFFFF);
          break;
        case RTM_COL_LONG:
          Put32(b, static_cast<DWORD>(static_cast<const CRtmNumberCol&>(c).Number(row)));
          break;
        case RTM_COL_STRING: {
          const auto& sc = static_cast<const CRtmStringCol&>(c);
          // The terminating zero is stored and counted, because DecodeRow rejects a text without
          // one. The check on the whole row is tighter still: in a table with one column, 65531
          // bytes is the longest text that fits (3 + 65531 + 1 = 65535).
          if (size_t{sc.Length(row)} + 1 > kMaxPayload) return false;
          b.insert(b.end(), sc.Text(row), sc.Text(row) + sc.Length(row) + 1);
          break;
        }
        case RTM_COL_TIME: {
          const RtmTime* tm = static_cast<const CRtmTimeCol&>(c).Record(row);
          // Nine fields of four bytes make the 36 that DecodeRow expects.
          for (LONG f : {tm->tm_sec, tm->tm_min, tm->tm_hour, tm->tm_mday, tm->tm_mon, tm->tm_year,
                         tm->tm_wday, tm->tm_yday, tm->tm_isdst}) {
            Put32(b, static_cast<DWORD>(f));
          }
          break;
        }
        case RTM_COL_BYTES: {
          RtmValue v = c.Read(row);
          if (v.ptr) {
            if (v.low > kMaxPayload) return false;
            b.insert(b.end(), v.AsBytes(), v.AsBytes() + v.low);
          }
          break;
        }
        case RTM_COL_RTM: {
          // A handle that names no table is written as 0: no nested table follows.
          HRTM h = static_cast<const CRtmRtmCol&>(c).Handle(row);
          // The handle serves as the nested table's id; WriteTable gives the same number to the
          // table it writes later, and the reader matches the two.
          Put32(b, Table(h) ? h : 0);
          break;
        }
        default:
          // Row references end up here: they have no form in the file, so a row with a value in
          // such a column is refused.
          Warn(kBadType);
          return false;
      }
    }
    // The 3 bytes of length and flag are not part of the value: a LONG cell starting at 0 ends at
    // 7 and gets length 4.
    const size_t length = b.size() - at - 3;
    b[at] = static_cast<BYTE>(length);
    b[at + 1] = static_cast<BYTE>(length >> 8);
  }
  return b.size() <= kMaxPayload;
}

bool WriteRow(CRtm& t, DWORD row) {
  if (!t.ValidRow(row) || !BuildRow(t, row)) return false;
  if (!WriteItem(t, kItemRow, t.stream.rowBuffer.data(), t.stream.rowBuffer.size())) return false;
  // Counts only rows that WriteItem accepted, so a refused row does not make the reader look for
  // an item that is not there. End puts the count into the file.
  ++t.stream.header.rows;
  return true;
}

bool Begin(HFILE file, CRtm& t, DWORD id, bool buffered) {
  if (t.ColumnCount() > 0xFFFF) return false;
  // A move by 0 from the current position just asks where the file stands. End needs this position
  // to come back to the header.
  long start = sys::Seek(file, 0, 1);
  if (start < 0) return false;
  auto& s = t.stream;
  s.open = true;
  s.file = file;
  s.start = static_cast<LONG>(start);
  // Row count and length are not known yet and go out as 0; End writes the header again with the
  // real figures.
  s.header = RtmStreamHeader{id, 1, static_cast<WORD>(t.ColumnCount()), 0, t.rowsInCache, 0};
  s.buffered = buffered;
  s.failed = false;
  s.pending.clear();
  std::vector<BYTE> p = HeaderPayload(s.header);
  bool ok = WriteItem(t, kItemHeader, p.data(), p.size());
  // The name is written without a terminating zero; ReadItem adds one when reading.
  ok = ok && WriteItem(t, kItemName, reinterpret_cast<const BYTE*>(t.name.data()), t.name.size());
  for (size_t i = 0; ok && i < t.columns.size(); ++i) {
    const CRtmCol& c = *t.columns[i];
    p.clear();
    Put16(p, c.type);
    p.push_back(c.flags);
    p.insert(p.end(), c.name.begin(), c.name.end());
    p.push_back(0);
    ok = WriteItem(t, kItemColumn, p.data(), p.size());
  }
  if (!ok) {
    // With the stream closed, rtm_write_row and End refuse to go on after a failed start.
    s.open = false;
    s.pending.clear();
  }
  return ok;
}

int End(CRtm& t) {
  auto& s = t.stream;
  if (!s.open) return 0;
  // The buffer must be empty before the position is asked for, or the length would miss the bytes
  // still pending.
  bool ok = FlushPending(t);
  long end = sys::Seek(s.file, 0, 1);
  if (end >= s.start) {
    // Runs from the header item to the end of the last row. Nested tables are written after End
    // and are not included.
    s.header.length = static_cast<DWORD>(end - s.start);
    std::vector<BYTE> p = HeaderPayload(s.header);
    // The new header must go straight to the place just sought, not into the pending bytes.
    s.buffered = false;
    // The earlier result is tested last, so the header is completed even if a flush failed before.
    ok = sys::Seek(s.file, s.start, 0) == s.start &&
         WriteItem(t, kItemHeader, p.data(), p.size()) && ok;
    // Back to the end, where a nested table or the caller's next data continues.
    ok = sys::Seek(s.file, end, 0) == end && ok;
  } else {
    ok = false;
  }
  s.open = false;
  s.buffered = false;
  // Swapping with an empty vector gives the memory back, which clear would not.
  std::vector<BYTE>().swap(s.rowBuffer);
  std::vector<BYTE>().swap(s.pending);
  return ok ? 1 : 0;
}

int WriteTable(HFILE file, HRTM handle, DWORD id, LONG first, LONG last, RtmRowFilter filter,
               void* data, int depth) {
  CRtm* t = Table(handle);
  // The top table has depth 0. A table that contains itself also ends here, and the write then
  // answers 0.
  if (!t || depth > kMaxNesting) return 0;
  // A negative first or last leaves that end of the range open, so the order is checked only if
  // both are given.
  if (first >= 0 && last >= 0 && first > last) return 0;
  if (!Begin(file, *t, id, true)) return 0;
  // Forgets the stream when the write ends early (out of memory).
  struct StreamGuard {
    HRTM handle;
    ~StreamGuard() {
      // Looks the table up again, since a filter may have deleted it and the pointer would then be
      // dangling.
      if (CRtm* t = Table(handle)) t->stream.open = false;
    }
  } guard{handle};
  const DWORD rows = t->rowCount;
  DWORD count = rows;
  if (first >= 0) count = static_cast<DWORD>(first) >= rows ? 0 : rows - static_cast<DWORD>(first);
  if (last >= 0) {
    // The rows after `last`. With 10 rows, first 2 and last 6, count is 8 and tail 3, which leaves
    // the 5 rows 2 to 6. A last of 20 wraps to a huge tail, and no rows are written.
    const DWORD tail = rows - (static_cast<DWORD>(last) + 1);  // unsigned on purpose
    count = tail >= count ? 0 : count - tail;
  }
  const DWORD start = first > 0 ? static_cast<DWORD>(first) : 0;
  bool ok = true;
  std::vector<DWORD> kept;
  for (DWORD n = start; n < start + count; ++n) {
    // n is a position, not a row number; rtm_nth_row turns it into the row, so the file follows
    // the order that call gives.
    HRTMROW row = rtm_nth_row(handle, n);
    if (!row) continue;
    if (filter && !filter(row, data)) continue;
    // A table deleted by the filter ends the write.
    if (Table(handle) != t) return 0;
    // Remembered for the second pass: the nested tables of rows the filter rejected are not
    // written.
    kept.push_back(RowOf(row));
    // A refused row does not stop the others. They are still written, and the call answers 0 at
    // the end.
    if (!WriteRow(*t, RowOf(row))) ok = false;
  }
  // The stream must be finished before nested tables follow, as each of them starts with its own
  // header at the current end of the file.
  if (!End(*t)) ok = false;
  if (count > 0) {
    // Same order as the reader's lists of pending ids, by column and then by row.
    for (const auto& col : t->columns) {
      if (col->type != RTM_COL_RTM) continue;
      const auto& nc = static_cast<const CRtmRtmCol&>(*col);
      for (DWORD r : kept) {
        HRTM nested = nc.Handle(r);
        // Matches the id 0 that BuildRow writes for a handle without a table.
        if (!nested || !Table(nested)) continue;
        // A nested table goes out over its full range, but its rows pass through the same filter.
        if (!WriteTable(file, nested, nested, -1, -1, filter, data, depth + 1)) return 0;
      }
    }
  }
  return ok ? 1 : 0;
}

// ---- reading ---------------------------------------------------------------

// Reads the caller's file through a buffer at a position of its own; Sync
// leaves the file after what was read.
class Reader {
 public:
  explicit Reader(HFILE file) : file_(file) {}
  bool Start() {
    pos_ = sys::Seek(file_, 0, 1);
    return pos_ >= 0;
  }
  long Position() const { return pos_; }
  // Moves just the reader's own position. The file follows at the next fill or at Sync, and a step
  // back within the buffer costs no read.
  void SeekTo(long pos) { pos_ = pos; }
  void Sync() { sys::Seek(file_, pos_, 0); }

  bool Read(BYTE* out, size_t n) {
    while (n > 0) {
      // Empty at first, the buffer fails this test and is filled. A request that crosses its end
      // is served in parts: of 100 bytes with 40 left, 40 are copied, then the buffer is refilled
      // for the other 60.
      if (pos_ >= bufStart_ && pos_ < bufStart_ + static_cast<long>(buf_.size())) {
        size_t at = static_cast<size_t>(pos_ - bufStart_);
        size_t take = std::min(n, buf_.size() - at);
        std::memcpy(out, buf_.data() + at, take);
        out += take;
        n -= take;
        pos_ += static_cast<long>(take);
        continue;
      }
      // Seeks before each fill, so it does not matter if a filter moved the file in the meantime.
      if (sys::Seek(file_, pos_, 0) != pos_) return false;
      buf_.resize(kBuffer);
      long got = sys::ReadFile(file_, buf_.data(), kBuffer);
      if (got <= 0) {
        // The buffer was already resized while bufStart_ still names the old block; left as it is,
        // its bytes would pass for data at that place.
        buf_.clear();
        return false;
      }
      buf_.resize(static_cast<size_t>(got));
      bufStart_ = pos_;
    }
    return true;
  }

 private:
  static constexpr size_t kBuffer = 64 * 1024;
  HFILE file_;
  long pos_ = 0;
  long bufStart_ = 0;
  std::vector<BYTE> buf_;
};

// Reads one item of the expected code; payload gets a terminating zero.
bool ReadItem(Reader& in, WORD code, std::vector<BYTE>& payload) {
  BYTE head[4];
  if (!in.Read(head, 4)) {
    Warn(kReadError);
    return false;
  }
  if (Get16(head) != code) {
    Warn("Invalid RTM item code");
    return false;
  }
  const size_t length = Get16(head + 2);
  // One byte more than the item holds, so a name from the file can be used as a C string even if
  // it lacks its zero. Callers take size() - 1 as the real length.
  payload.assign(length + 1, 0);
  if (length > 0 && !in.Read(payload.data(), length)) {
    Warn(kReadError);
    return false;
  }
  payload.resize(length);
  payload.push_back(0);
  return true;
}

// Deletes a table unless released.
struct TableGuard {
  HRTM handle = 0;
  // Also runs when an exception passes through, which is how tables are freed when memory runs
  // out.
  ~TableGuard() {
    if (handle) rtm_delete(handle);
  }
  HRTM Release() {
    HRTM h = handle;
    handle = 0;
    return h;
  }
};

// A nested table's id in a row record; row is kNoRow for a rejected row,
// whose nested table is read and dropped.
struct Pending {
  DWORD row;
  DWORD id;
};

// Decodes one row record into row r; false on a malformed record.
bool DecodeRow(CRtm& t, DWORD r, const BYTE* p, size_t length,
               std::vector<std::vector<Pending>>& pending) {
  // off does not pass length, since each step is checked before it is taken; the unsigned
  // differences below therefore cannot wrap.
  size_t off = 0;
  for (size_t i = 0; i < t.columns.size(); ++i) {
    CRtmCol& c = *t.columns[i];
    if (length - off < 3) {
      Warn(kNotValid);
      return false;
    }
    const size_t l = Get16(p + off);
    const BYTE flag = p[off + 2];
    off += 3;
    if (length - off < l) {
      Warn(kNotValid);
      return false;
    }
    const BYTE* v = p + off;
    // A length of 0 stores nothing: the cell stays as AddRow made it, apart from the flag.
    if (l > 0) {
      // The exact value size by column kind; 0 stands for a free length, for text and byte blocks.
      static constexpr size_t kSizes[] = {2, 4, 0, 36, 0, 4};
      // Must come before the size lookup, since the table has no entry for row references.
      if (c.type > RTM_COL_RTM) {
        Warn(kBadType);
        return false;
      }
      if (kSizes[c.type] != 0 && kSizes[c.type] != l) {
        Warn(kNotValid);
        return false;
      }
      switch (c.type) {
        case RTM_COL_SHORT:
          c.Store(r, RtmValue::Number(static_cast<int16_t>(Get16(v))));
          break;
        case RTM_COL_LONG:
          c.Store(r, RtmValue::Number(static_cast<LONG>(Get32(v))));
          break;
        case RTM_COL_STRING:
          // The zero must lie inside this cell, or the text would run on into the next one.
          if (!std::memchr(v, 0, l)) {
            Warn(kNotValid);
            return false;
          }
          c.Store(r, RtmValue::Text(reinterpret_cast<const char*>(v)));
          break;
        case RTM_COL_TIME: {
          LONG f[9];
          // Assembled byte by byte, so the record needs no alignment and no particular byte order
          // of the machine.
          for (int k = 0; k < 9; ++k) f[k] = static_cast<LONG>(Get32(v + 4 * k));
          RtmTime tm{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
          c.Store(r, RtmValue::Time(&tm));
          break;
        }
        case RTM_COL_BYTES: {
          void* block = std::calloc(l, 1);
          if (!block) return false;
          std::memcpy(block, v, l);
          c.Store(r, RtmValue::Bytes(block, static_cast<DWORD>(l)));
          break;
        }
        case RTM_COL_RTM: {
          // The id stays out of the cell until its table is read.
          c.Store(r, RtmValue::Table(0));
          const DWORD id = Get32(v);
          // An id of 0 has no table in the file and must not be waited for.
          if (id != 0) pending[i].push_back({r, id});
          break;
        }
      }
    }
    // Set after the value, so the byte from the file is the one that stays. A zero byte leaves the
    // cell's flag alone.
    if (flag != 0) c.FlagRef(r) = flag;
    off += l;
  }
  // Bytes left over after the last column mean that the record does not fit the columns.
  if (off != length) {
    Warn(kNotValid);
    return false;
  }
  return true;
}

bool ReadTable(Reader& in, HRTM* result, DWORD expected, RtmRowFilter filter, void* data,
               int depth) {
  if (result) *result = 0;
  const long start = in.Position();
  TableGuard guard;
  // Every failure deletes the table begun and puts the reader back at its header, so a failed read
  // does not move the caller's file.
  auto fail = [&] {
    if (guard.handle) rtm_delete(guard.Release());
    in.SeekTo(start);
    return false;
  };
  if (depth > kMaxNesting) {
    Warn(kNotValid);
    return fail();
  }
  BYTE head[4];
  if (!in.Read(head, 4)) {
    Warn(kReadError);
    return fail();
  }
  if (Get16(head) != kItemHeader) {
    Warn("Invalid RTM item code");
    return fail();
  }
  if (Get16(head + 2) != kHeaderLength) return fail();
  BYTE h[kHeaderLength];
  if (!in.Read(h, kHeaderLength)) {
    Warn(kReadError);
    return fail();
  }
  const DWORD id = Get32(h);
  const WORD version = Get16(h + 4);
  const WORD ncols = Get16(h + 6);
  const DWORD nrows = Get32(h + 8);
  const DWORD cacheRows = Get32(h + 12);
  const DWORD length = Get32(h + 16);
  // An expected id of 0 accepts any table.
  if (expected != 0 && id != expected) {
    Warn("Incorrect RTM ID in file");
    return fail();
  }
  if (version != 1 || ncols == 0) {
    Warn(kNotValid);
    return fail();
  }
  // Without a result pointer the table is skipped by its stored length and no table is created.
  if (!result) {
    // Compared by subtraction, so the sum is formed only if it fits 31 bits: from 0x7FFFFFF0 a
    // length of 0x20 is refused, as just 0x0F is left.
    if (long{length} > 0x7FFFFFFFL - start) return fail();
    in.SeekTo(start + static_cast<long>(length));
    return true;
  }

  std::vector<BYTE> item;
  if (!ReadItem(in, kItemName, item)) return fail();
  guard.handle = rtm_create(reinterpret_cast<const char*>(item.data()), cacheRows, ncols);
  CRtm* t = Table(guard.handle);
  if (!t) return fail();
  for (WORD i = 0; i < ncols; ++i) {
    if (!ReadItem(in, kItemColumn, item)) return fail();
    // Type and flag take 3 bytes. With exactly 3, the name starts at the zero ReadItem added and
    // is empty.
    if (item.size() - 1 < 3) {
      Warn(kNotValid);
      return fail();
    }
    const WORD type = Get16(item.data());
    if (type > RTM_COL_ROW) {
      Warn(kBadType);
      return fail();
    }
    int c = t->AddColumn(type, reinterpret_cast<const char*>(item.data() + 3));
    t->Column(c)->flags = item[2];
  }

  // One list per column, because the nested tables stand in the file by column and not by row.
  std::vector<std::vector<Pending>> pending(ncols);
  for (DWORD k = 0; k < nrows; ++k) {
    if (!ReadItem(in, kItemRow, item)) return fail();
    const DWORD r = t->AddRow();
    if (r == kNoRow) return fail();
    if (!DecodeRow(*t, r, item.data(), item.size() - 1, pending)) return fail();
    // The filter sees a complete row except for its nested tables, whose cells still hold 0.
    if (filter && !filter(MakeRow(guard.handle, r), data)) {
      if (Table(guard.handle) != t) {
        // The handle may already belong to a new table, which the guard must not delete.
        guard.Release();  // the filter deleted the table
        return fail();
      }
      // The rejected row goes before the next is read; its nested tables
      // are still in the file and are read and dropped.
      for (auto& list : pending) {
        // A row adds at most one entry per column, so the last one is enough to check. It has to
        // be marked now: once the row is removed, the next row can get the same number and would
        // receive the wrong table.
        if (!list.empty() && list.back().row == r) list.back().row = kNoRow;
      }
      t->Truncate(1);
    }
  }

  for (size_t c = 0; c < pending.size(); ++c) {
    for (const Pending& p : pending[c]) {
      HRTM nested = 0;
      // The id from the cell must match the header, which catches tables out of order. Nested
      // tables are read without a filter.
      if (!ReadTable(in, &nested, p.id, nullptr, nullptr, depth + 1)) return fail();
      if (p.row == kNoRow) {
        rtm_delete(nested);
      } else {
        // The cell keeps the flag byte it was read with.
        CRtmCol& col = *t->Column(static_cast<int>(c));
        // Saved because storing the handle may change the flag, for example on a cell that was
        // written as null.
        const BYTE flag = col.Flag(p.row);
        col.Store(p.row, RtmValue::Table(nested));
        col.FlagRef(p.row) = flag;
      }
    }
  }
  *result = guard.Release();
  return true;
}

}  // namespace

int rtm_write(HFILE file, HRTM table, DWORD id, LONG first, LONG last, RtmRowFilter filter,
              void* data) {
  try {
    return WriteTable(file, table, id, first, last, filter, data, 0);
  } catch (const std::exception&) {
    return 0;  // out of memory; the stream guards closed the streams
  }
}

int rtm_write_begin(HFILE file, HRTM table, DWORD id) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    CRtm* t = Table(table);
    // Unbuffered, so each item is in the file when its call returns.
    return t && Begin(file, *t, id, false) ? 1 : 0;
  });
}

int rtm_write_row(HRTMROW row) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    CRtm* t = Table(TableOf(row));
    // Rows are accepted only between rtm_write_begin and rtm_write_end. The table, and through it
    // the file, comes from the row handle.
    if (!t || !t->stream.open) return 0;
    return WriteRow(*t, RowOf(row)) ? 1 : 0;
  });
}

int rtm_write_end(HRTM table) {
  return pm::resulttable::Guarded<int>(0, [&]() -> int {
    CRtm* t = Table(table);
    // Without an open stream End answers 0, so a second call fails without touching the file.
    return t ? End(*t) : 0;
  });
}

int rtm_read(HFILE file, HRTM* result, DWORD id, RtmRowFilter filter, void* data) {
  // Cleared first, so the caller finds 0 after any failure, even if the file position cannot be
  // read.
  if (result) *result = 0;
  Reader in(file);
  if (!in.Start()) return 0;
  const long start = in.Position();
  bool ok = false;
  try {
    ok = ReadTable(in, result, id, filter, data, 0);
  } catch (const std::exception&) {
    // Out of memory: the tables read so far went with their guards.
    if (result) *result = 0;
    // An exception skips the step back in ReadTable, so it is done here.
    in.SeekTo(start);
  }
  // The buffer reads up to 64 KiB ahead. This puts the file right behind the table, or back at its
  // start after a failure.
  in.Sync();
  return ok ? 1 : 0;
}
