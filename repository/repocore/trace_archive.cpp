// The trace archive file of a repository: TraceArchive appends the new part
// of the server's trace log as one segment; the reader reads the segments
// back. A run that fails inside its segment leaves the file at the length
// its header records: the partial segment is cut off, and a run always
// starts at the recorded end, so later segments never follow garbage.
#include "repository/repocore/trace_archive.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/core/diagnostics_folder.h"
#include "platform/core/lfile.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"

namespace {

// Stores the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
// Get32 must stay its exact reverse, or existing archives no longer read.
void Put32(BYTE* p, std::uint32_t v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

// Each byte is widened to 32 unsigned bits before its shift; shifted as a plain int, a top byte of
// 0x80 or more would run into the sign bit.
std::uint32_t Get32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Four characters without a terminator, so it is copied and compared by length, never as a string.
constexpr char kMagic[4] = {'u', 'j', 'm', '*'};

// Seeks from the start of the file and leaves the position right behind the header. TraceArchive
// relies on this: the tables of a segment are written straight after the call. A short write
// counts as failure.
bool WriteHeaderAt(HFILE file, LONG offset, const ARCHIVE_HEADER& header) {
  BYTE bytes[ARCHIVE_HEADER::kSize];
  header.Encode(bytes);
  if (_llseek(file, offset, 0) != offset) return false;
  return _lwrite(file, reinterpret_cast<LPCSTR>(bytes), sizeof bytes) == sizeof bytes;
}

// The caller's header is changed only when all 289 bytes came in. Afterwards the position is
// behind the header, where ReadTraceArchive goes on with the segment's first table.
bool ReadHeaderAt(HFILE file, LONG offset, ARCHIVE_HEADER& header) {
  BYTE bytes[ARCHIVE_HEADER::kSize];
  if (_llseek(file, offset, 0) != offset) return false;
  if (_lread(file, bytes, sizeof bytes) != sizeof bytes) return false;
  header.Decode(bytes);
  return true;
}

// Moves the file position to the end, so a caller has to seek before it reads or writes elsewhere.
// A failed seek gives -1, which the size checks on opening refuse as too short.
LONG FileLength(HFILE file) { return _llseek(file, 0, 2); }

std::int32_t Now() { return static_cast<std::int32_t>(std::time(nullptr)); }

// The cell's calendar time as seconds since 1970 (local time, as mktime).
std::int32_t TimeOf(int col, HRTMROW row) {
  // No usable time column or an empty cell gives 0, the value an unset header time has too.
  if (col < 0 || rtm_is_null(col, row)) return 0;
  const RtmTime* t = rtm_row_val(col, row).AsTime();
  if (t == nullptr) return 0;
  std::tm tm{};
  tm.tm_sec = t->tm_sec;
  tm.tm_min = t->tm_min;
  tm.tm_hour = t->tm_hour;
  tm.tm_mday = t->tm_mday;
  tm.tm_mon = t->tm_mon;
  tm.tm_year = t->tm_year;
  // A negative flag lets mktime work out itself whether daylight saving time applied on that date.
  tm.tm_isdst = -1;
  return static_cast<std::int32_t>(std::mktime(&tm));
}

// Answers -1 both for a missing column and for one that is neither short nor long, so callers have
// one test before they read the cell as a number.
int NumberColumn(HRTM table, const char* name) {
  if (!rtm_col_exists(table, name)) return -1;
  const int col = rtm_col_index(table, name);
  const int type = rtm_col_type(table, col);
  return type == RTM_COL_SHORT || type == RTM_COL_LONG ? col : -1;
}

// Writes the log entries (table 8) as the query delivers them; no row is
// kept in the query's table.
class CQNArchiveWriteRow : public CKWAbstractQueryCallback {
 public:
  // Keeps references, not copies: both headers must outlive the query. Filter fills the segment
  // header in place, and TraceArchive takes count, sequences and times from it afterwards.
  CQNArchiveWriteRow(HFILE file, const ARCHIVE_HEADER& fileHeader, ARCHIVE_HEADER& segment)
      : file_(file), fileHeader_(fileHeader), segment_(segment) {}

  // Called once per row, with the row handle split into two 32-bit halves: high 1 and low 2 make
  // 0x100000002. A handle of 0 marks the end of the rows. The answer is 0 on every path, so an
  // error travels only through failed_, which TraceArchive asks for after the query.
  LONG Filter(DWORD rowLow, DWORD rowHigh, void*) override {
    const HRTMROW row = (static_cast<HRTMROW>(rowHigh) << 32) | rowLow;
    if (row == 0) {
      End();
      return 0;
    }
    // After a failure further rows are passed over, so nothing more is written behind a broken
    // table.
    if (failed_ || ended_) return 0;
    // The columns are looked up once, at the first row, because the table is known only through a
    // row.
    if (table_ == 0) {
      table_ = rtm_get_hrtm(row);
      sequence_ = NumberColumn(table_, "Sequence");
      time_ = rtm_col_exists(table_, "TraceTime") ? rtm_col_index(table_, "TraceTime") : -1;
      // A time column of another type is treated as missing and gives times of 0. A missing
      // sequence is a failure instead, since without it new entries can't be told from archived
      // ones.
      if (time_ >= 0 && rtm_col_type(table_, time_) != RTM_COL_TIME) time_ = -1;
      if (sequence_ < 0) {
        failed_ = true;
        return 0;
      }
    }
    const std::uint32_t sequence =
        rtm_is_null(sequence_, row) ? 0
                                    : static_cast<std::uint32_t>(rtm_row_val(sequence_, row).low);
    // Skips what earlier runs archived. With a last sequence of 100, rows 99 and 100 are dropped
    // and 101 starts the segment. Once a row is counted the test no longer applies, so this relies
    // on the query delivering ascending numbers.
    if (segment_.count == 0 && sequence <= fileHeader_.lastSequence) return 0;
    const std::int32_t time = TimeOf(time_, row);
    // The table is begun at the first new row rather than at the first row, so a run with only old
    // entries begins no table and End has nothing to close.
    if (!started_) {
      if (rtm_write_begin(file_, table_, 0) == 0) {
        failed_ = true;
        return 0;
      }
      started_ = true;
      segment_.firstSequence = sequence;
      segment_.firstTime = time;
    }
    if (rtm_write_row(row) == 0) {
      failed_ = true;
      return 0;
    }
    // Counted only after the row is written. The last sequence and time move with each row and so
    // end up as those of the final one.
    ++segment_.count;
    segment_.lastSequence = sequence;
    segment_.lastTime = time;
    return 0;
  }

  // Ends table 8 when it was started (the end call may not come after a
  // failed fetch).
  void End() {
    // Runs at the end call from the query and again from TraceArchive; ended_ makes the second
    // call do nothing. After a failed write the table is not ended, as the segment is cut off
    // anyway.
    if (started_ && !ended_ && !failed_ && rtm_write_end(table_) == 0) failed_ = true;
    ended_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  HFILE file_;
  const ARCHIVE_HEADER& fileHeader_;
  ARCHIVE_HEADER& segment_;
  // 0 doubles as the sign that no row has come yet.
  HRTM table_ = 0;
  int sequence_ = -1;
  int time_ = -1;
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

// Builds a table with columns but no rows, to take the place of a query result that came back
// without a table. The segment then still holds its eight tables, which ReadTraceArchive insists
// on.
HRTM EmptyTable(const char* name, const std::vector<std::pair<int, const char*>>& columns) {
  const HRTM table = rtm_create(name, 0, static_cast<int>(columns.size()));
  for (const auto& [type, column] : columns) rtm_col_add(table, type, column);
  return table;
}

}  // namespace

// --- The header record ---

ARCHIVE_HEADER ARCHIVE_HEADER::Make(std::int32_t now, const char* repositoryName) {
  ARCHIVE_HEADER h;
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.time = now;
  if (repositoryName != nullptr) {
    // Copies at most 255 characters into the zeroed field, so the last byte stays the terminator.
    // A name of 300 characters is cut to 255, and a null name leaves the field empty.
    std::strncpy(h.repository, repositoryName, kNameSize - 1);
  }
  return h;
}

// The offsets are fixed by the file format and don't depend on how the compiler pads the struct: 4
// + 1 + 4 puts the name at 9, its 256 bytes end at 265, and six numbers of 4 bytes reach 289. A
// changed field needs the same change in Decode and kSize.
void ARCHIVE_HEADER::Encode(BYTE out[kSize]) const {
  std::memset(out, 0, kSize);
  std::memcpy(out, magic, 4);
  out[4] = zero;
  Put32(out + 5, static_cast<std::uint32_t>(time));
  std::memcpy(out + 9, repository, kNameSize);
  Put32(out + 265, count);
  Put32(out + 269, length);
  Put32(out + 273, firstSequence);
  Put32(out + 277, lastSequence);
  Put32(out + 281, static_cast<std::uint32_t>(firstTime));
  Put32(out + 285, static_cast<std::uint32_t>(lastTime));
}

void ARCHIVE_HEADER::Decode(const BYTE in[kSize]) {
  std::memcpy(magic, in, 4);
  zero = in[4];
  time = static_cast<std::int32_t>(Get32(in + 5));
  std::memcpy(repository, in + 9, kNameSize);
  repository[kNameSize - 1] = '\0';  // a name is never read past its field
  count = Get32(in + 265);
  length = Get32(in + 269);
  firstSequence = Get32(in + 273);
  lastSequence = Get32(in + 277);
  firstTime = static_cast<std::int32_t>(Get32(in + 281));
  lastTime = static_cast<std::int32_t>(Get32(in + 285));
}

bool ARCHIVE_HEADER::HasMagic() const { return std::memcmp(magic, kMagic, 4) == 0; }

// --- The repository's archive runs ---

TVRRC CQNRepository::ArchiveReadHeader(const char* fileName, HFILE file, ARCHIVE_HEADER& header) {
  const char* name = fileName != nullptr ? fileName : "";
  // Size, read and magic are tested in this order, so a file too short for a header is refused
  // before its contents are looked at.
  if (FileLength(file) <= ARCHIVE_HEADER::kSize - 1 || !ReadHeaderAt(file, 0, header) ||
      !header.HasMagic()) {
    pm::repocore::ReportString(kIdsArchiveInvalid, kTvrArchiveInvalid, kSeverityError, name);
    return kTvrArchiveInvalid;
  }
  // A repository without a name counts as having an empty one. The comparison is exact, including
  // case, so that the entries of two repositories don't mix in one file.
  const char* own = GetName() != nullptr ? GetName() : "";
  if (std::strcmp(header.repository, own) != 0) {
    pm::repocore::ReportString(kIdsArchiveOtherRepository, kTvrArchiveOtherRepository,
                               kSeverityError, name, header.repository, own);
    return kTvrArchiveOtherRepository;
  }
  return 0;
}

// On 0 the caller owns the open handle. On any other code the file is closed already and the
// handle is HFILE_ERROR. A file that does not open is not reported here, while ArchiveReadHeader
// reports what it refuses.
TVRRC CQNRepository::ArchiveOpen(const char* fileName, HFILE& file, ARCHIVE_HEADER& header) {
  header = ARCHIVE_HEADER{};
  file = fileName != nullptr ? _lopen(fileName, OF_READWRITE) : HFILE_ERROR;
  if (file == HFILE_ERROR) return kTvrFileUnusable;
  const TVRRC rc = ArchiveReadHeader(fileName, file, header);
  if (rc != 0) {
    _lclose(file);
    file = HFILE_ERROR;
  }
  return rc;
}

// Answers the number of entries added; 0 stands for nothing new as well as for a failure. The
// order is: number waiting entries, compare the server's highest sequence with the header, cut
// leftovers, write the segment, then record it in the file header.
unsigned long CQNRepository::TraceArchive(const char* fileName) {
  const unsigned long self = GetHandle();
  {
    // The entries that wait for their number get it first (on PostgreSQL
    // whoever holds the log's turn numbers them; a repository without the
    // procedure numbers as it writes): nothing is left below the archive's
    // last number.
    pm::repocore::HeldServerErrors held(false);
    pm::repocore::HeldRefusal refusal;
    LONG numbered = 0;
    ServerCall("qn_Trace_Number", nullptr, 1,
               pm::repocore::kParamInteger | pm::repocore::kParamOutput,
               static_cast<void*>(&numbered), 4);
    refusal.Release();
  }
  HRTM status = 0;
  if (ServerExecuteQuery("Repository Get Trace Status", nullptr, &status, 1, self, this, nullptr,
                         nullptr, nullptr, 0) != 0) {
    return 0;
  }
  // Stays 0 when the status has no row or no value. The comparison with the header then holds for
  // every archive, and the run ends without touching the file.
  std::uint32_t high = 0;
  if (status != 0 && rtm_get_nrows(status) > 0) {
    const int col = NumberColumn(status, "High sequence");
    const HRTMROW row = rtm_nth_row(status, 0);
    if (col >= 0 && !rtm_is_null(col, row)) high = rtm_row_val(col, row).low;
  }
  if (status != 0) rtm_delete(status);

  HFILE file = HFILE_ERROR;
  ARCHIVE_HEADER header;
  if (ArchiveOpen(fileName, file, header) != 0) return 0;
  // With both at 500 nothing is new, and the run stops before it cuts or writes anything.
  if (header.lastSequence >= high) {
    _lclose(file);
    return 0;
  }

  // The segment starts at the length the header records (never before the
  // header): whatever a failed run left beyond it goes.
  const LONG actual = FileLength(file);
  // A new archive records 0, which the lower bound raises to 289. With 4200 recorded and 5000
  // present, the segment starts at 4200 and 800 bytes go. A file shorter than its record is
  // continued at its actual end, with no cut.
  const LONG recorded = std::max<LONG>(static_cast<LONG>(header.length), ARCHIVE_HEADER::kSize);
  const LONG start = std::min(actual, recorded);
  if (actual > start && !pm::platform::TruncateFile(fileName, start)) {
    _lclose(file);
    return 0;
  }
  ARCHIVE_HEADER segment = ARCHIVE_HEADER::Make(Now(), GetName());

  HRTM sessions = 0, objects = 0, containers = 0;
  // The chain stops at the first query that fails; tables fetched until then are freed at the end
  // like the others.
  bool ok = ServerExecuteQuery("Repository Get Sessions", nullptr, &sessions, 100, self, this,
                               nullptr, nullptr, nullptr, 0) == 0 &&
            ServerExecuteQuery("Repository Get Trace Objects", nullptr, &objects, 100, self, this,
                               nullptr, nullptr, nullptr, 0) == 0 &&
            ServerExecuteQuery("Repository Get Trace Containers", nullptr, &containers, 100, self,
                               this, nullptr, nullptr, nullptr, 0) == 0;
  if (ok) {
    if (objects == 0)
      objects = EmptyTable("Empty Trace Object RTM", {{RTM_COL_LONG, "ObjectId"},
                                                      {RTM_COL_SHORT, "ClassId"},
                                                      {RTM_COL_LONG, "ContainerId"},
                                                      {RTM_COL_STRING, "ObjectName"}});
    if (containers == 0)
      containers = EmptyTable(
          "Empty Trace Container RTM",
          {{RTM_COL_LONG, "ObjectId"}, {RTM_COL_SHORT, "ClassId"}, {RTM_COL_STRING, "ObjectName"}});
    // Holds the place with zero counts. The same header is written again once the number of
    // entries and the length are known.
    ok = WriteHeaderAt(file, start, segment);
    // This order is the file format, with the log entries following as the eighth table. Only
    // sessions, objects and containers are freed below; the other four come from the repository's
    // own getters and are left alone.
    const HRTM tables[] = {ClassRTM(),       GetUsers(), sessions,  GetPropertyTable(),
                           GetTraceEvents(), objects,    containers};
    for (HRTM table : tables) {
      if (!ok) break;
      ok = rtm_write(file, table, 0, -1, -1, nullptr, nullptr) != 0;
    }
    if (ok) {
      CQNArchiveWriteRow writer(file, header, segment);
      ok = ServerExecuteQuery("Repository Get Trace", nullptr, nullptr, 1, self, this, nullptr,
                              &writer, nullptr, 0) == 0;
      // Has to come before Failed is asked, since ending the table can itself fail.
      writer.End();
      // A run that finds no new entry adds no segment (its header would
      // reset the last sequence).
      ok = ok && !writer.Failed() && segment.count > 0;
    }
    if (ok) {
      // The segment's length includes its own header, while the file header records the end of the
      // whole file. A segment from 289 to 1289 has length 1000, and the file header gets 1289.
      const LONG end = FileLength(file);
      segment.length = static_cast<std::uint32_t>(end - start);
      // Changes go into a copy, so that the old header is still at hand to be put back.
      ARCHIVE_HEADER updated = header;
      updated.count += segment.count;
      updated.length = static_cast<std::uint32_t>(end);
      updated.lastSequence = segment.lastSequence;
      updated.lastTime = segment.lastTime;
      // A first time of 0 means none is recorded yet. Later runs move only the last sequence and
      // time.
      if (updated.firstTime == 0) {
        updated.firstSequence = segment.firstSequence;
        updated.firstTime = segment.firstTime;
      }
      // The file header comes last because it makes the segment count: until it is written, the
      // recorded length ends before the new segment and readers don't see it. If a write fails,
      // the old header is put back.
      ok = end > start && WriteHeaderAt(file, start, segment) && WriteHeaderAt(file, 0, updated);
      if (!ok) WriteHeaderAt(file, 0, header);
    }
  }
  for (HRTM table : {sessions, objects, containers}) {
    if (table != 0) rtm_delete(table);
  }
  _lclose(file);
  if (!ok) {
    // The partial segment goes; the header was not changed. (Should the
    // cut fail, the next run cuts it before it appends.)
    if (!pm::platform::TruncateFile(fileName, start)) {
    }
    return 0;
  }
  // Greater than 0 here, since a run without new entries has already left through the branch
  // above.
  return segment.count;
}

// --- Creating and reading archives ---

namespace pm::repocore {

bool CreateTraceArchive(const char* fileName, const char* repositoryName) {
  if (fileName == nullptr) return false;
  const HFILE file = _lcreat(fileName, 0);
  if (file == HFILE_ERROR) return false;
  // The header records a length of 0 although the file has 289 bytes. Both reading and appending
  // take that as an archive without segments.
  const bool ok = WriteHeaderAt(file, 0, ARCHIVE_HEADER::Make(Now(), repositoryName));
  _lclose(file);
  return ok;
}

// Emptying the list together with freeing the tables makes a second call harmless.
void FreeArchiveSegments(std::vector<ArchiveSegment>& segments) {
  for (ArchiveSegment& s : segments) {
    for (HRTM t : s.tables) rtm_delete(t);
  }
  segments.clear();
}

// Adds to the caller's list without clearing it first. Segments read before an error stay in it,
// so the caller frees them after a failure too. The repository name is not compared here, unlike
// in ArchiveReadHeader.
TVRRC ReadTraceArchive(const char* fileName, ARCHIVE_HEADER& header,
                       std::vector<ArchiveSegment>& segments) {
  header = ARCHIVE_HEADER{};
  const HFILE file = fileName != nullptr ? _lopen(fileName, OF_READ) : HFILE_ERROR;
  if (file == HFILE_ERROR) return kTvrFileUnusable;
  TVRRC rc = 0;
  const LONG size = FileLength(file);
  if (size < ARCHIVE_HEADER::kSize || !ReadHeaderAt(file, 0, header) || !header.HasMagic()) {
    rc = kTvrArchiveInvalid;
  }
  // The segments lie between the file header and the recorded length; a
  // new file records 0.
  const LONG end = std::min<LONG>(size, static_cast<LONG>(header.length));
  LONG at = ARCHIVE_HEADER::kSize;
  while (rc == 0 && at < end) {
    ArchiveSegment segment;
    // The length must cover at least the segment's header and at most what is left. The lower
    // bound also guarantees that the loop moves on: a length of 0 would read the same place again
    // and again.
    if (end - at < ARCHIVE_HEADER::kSize || !ReadHeaderAt(file, at, segment.header) ||
        !segment.header.HasMagic() || segment.header.length < ARCHIVE_HEADER::kSize ||
        segment.header.length > static_cast<std::uint32_t>(end - at)) {
      rc = kTvrArchiveInvalid;
      break;
    }
    for (int i = 0; i < 8; ++i) {
      HRTM table = 0;
      // The seek by 0 from the current position only asks where reading stopped. A table that ran
      // past the end of its segment is refused even if it read well.
      if (rtm_read(file, &table, 0, nullptr, nullptr) == 0 || table == 0 ||
          _llseek(file, 0, 1) > at + static_cast<LONG>(segment.header.length)) {
        // This table is not in the list yet, so the clean-up after the loop would miss it.
        if (table != 0) rtm_delete(table);
        rc = kTvrArchiveInvalid;
        break;
      }
      segment.tables.push_back(table);
    }
    if (rc != 0) {
      // An incomplete segment is never handed to the caller, so its tables are freed here.
      for (HRTM t : segment.tables) rtm_delete(t);
      break;
    }
    segments.push_back(std::move(segment));
    // The next segment is found through the recorded length, not through where the last table
    // ended: 289 plus a length of 1000 gives 1289.
    at += static_cast<LONG>(segments.back().header.length);
  }
  _lclose(file);
  return rc;
}

}  // namespace pm::repocore
