// The trace archive file: its header, the checks of an opened archive, and
// archive runs on SQLite read back with the result-table reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/trace_archive.h"

namespace repocore_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) { return pm::test::ReadFile(path); }

// Builds the value from the highest byte down, so 0D 0C 0B 0A reads as 0x0A0B0C0D on any machine.
// The cast to BYTE stops a byte above 127 from being sign-extended over the others. The caller
// must leave four bytes from the offset.
std::uint32_t At32(const std::string& bytes, size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<BYTE>(bytes[offset + i]);
  return v;
}

class TraceArchiveTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // The name matters: an archive is accepted only if its header carries the name of the
    // repository that opens it.
    repository = MakeRepository("Models");
    // Only the path is set here. The file is not created, which the test for a missing archive
    // depends on.
    file = (pm::test::TempDir() / "trace.arc").string();
  }
  void TearDown() override {
    repository.reset();
    RepoCoreTest::TearDown();
  }
  // Gives the result of opening and closes the file at once, so that a test can rewrite it. The
  // handle starts as HFILE_ERROR, so a refused open that sets no handle leads to no close.
  TVRRC Open(ARCHIVE_HEADER& header) {
    HFILE f = HFILE_ERROR;
    TVRRC rc = repository->ArchiveOpen(file.c_str(), f, header);
    if (f != HFILE_ERROR) _lclose(f);
    return rc;
  }
  RepositoryPtr repository;
  std::string file;
};

// The layout is 4 bytes of magic and a zero, the time at 5, the name from 9 to 264, then six
// 4-byte fields from 265: 265 + 24 = 289. Files already written depend on these offsets.
TEST_F(TraceArchiveTest, TheHeaderIs289LittleEndianBytesFieldByField) {
  // The four bytes all differ, so a swapped byte order shows: the lowest, 04, must come first at
  // offset 5 and 01 last at offset 8.
  ARCHIVE_HEADER h = ARCHIVE_HEADER::Make(0x01020304, "Models");
  h.count = 5;
  h.length = 0x0A0B0C0D;
  h.firstSequence = 7;
  h.lastSequence = 8;
  h.firstTime = 9;
  h.lastTime = -2;
  BYTE b[ARCHIVE_HEADER::kSize];
  h.Encode(b);
  EXPECT_EQ(std::memcmp(b, "ujm*", 4), 0);
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ(b[5], 0x04);
  EXPECT_EQ(b[8], 0x01);
  EXPECT_STREQ(reinterpret_cast<char*>(b + 9), "Models");
  const std::string s(reinterpret_cast<char*>(b), sizeof b);
  EXPECT_EQ(At32(s, 265), 5u);
  EXPECT_EQ(At32(s, 269), 0x0A0B0C0Du);
  EXPECT_EQ(b[269], 0x0D);
  EXPECT_EQ(At32(s, 273), 7u);
  EXPECT_EQ(At32(s, 277), 8u);
  EXPECT_EQ(At32(s, 281), 9u);
  // A negative time is stored as its two's complement bits, and -2 becomes 0xFFFFFFFE. Decoding
  // has to go through a signed 32-bit value to get -2 back.
  EXPECT_EQ(At32(s, 285), 0xFFFFFFFEu);
  ARCHIVE_HEADER back;
  back.Decode(b);
  EXPECT_EQ(back.lastTime, -2);
  EXPECT_EQ(back.length, h.length);
  EXPECT_TRUE(back.HasMagic());

  ASSERT_TRUE(pm::repocore::CreateTraceArchive(file.c_str(), "Models"));
  const std::string bytes = ReadAll(file);
  ASSERT_EQ(bytes.size(), 289u);
  EXPECT_EQ(bytes.substr(0, 4), "ujm*");
  EXPECT_NE(At32(bytes, 5), 0u) << "the creation time";
  // A new archive has zeros in all six fields, the length included, although the file already
  // holds 289 bytes. The recorded length matches the file size only after the first run.
  for (size_t i = 265; i < 289; ++i) EXPECT_EQ(bytes[i], 0) << i;
  ARCHIVE_HEADER read;
  EXPECT_EQ(Open(read), 0);
  EXPECT_STREQ(read.repository, "Models");
}

// The codes tell the causes apart: 64 for a file that cannot be found, 66 for one that is too
// short or lacks the magic, 65 for a valid archive of another repository.
TEST_F(TraceArchiveTest, ShortOrForeignFilesAreRefused) {
  ARCHIVE_HEADER header;
  EXPECT_EQ(Open(header), 64) << "a missing file is not made";
  EXPECT_FALSE(fs::exists(file));
  // The missing file is reported through the code alone, with no message box, unlike the refusals
  // below.
  EXPECT_TRUE(box->Calls().empty());

  BYTE b[ARCHIVE_HEADER::kSize];
  ARCHIVE_HEADER::Make(1, "Models").Encode(b);
  const std::string good(reinterpret_cast<char*>(b), sizeof b);
  struct Case {
    std::string bytes;
    TVRRC rc;
    std::string logged;
  };
  std::string otherMagic = good;
  otherMagic[3] = '#';
  BYTE o[ARCHIVE_HEADER::kSize];
  ARCHIVE_HEADER::Make(1, "Other").Encode(o);
  // 288 bytes is one short of a header. The last case shows that bytes after a complete header do
  // not stop an archive from being opened.
  const std::vector<Case> cases = {{good.substr(0, 288), 66, "Invalid log archive file " + file},
                                   {"", 66, "Invalid log archive file " + file},
                                   {otherMagic, 66, "Invalid log archive file " + file},
                                   {std::string(reinterpret_cast<char*>(o), sizeof o), 65,
                                    "Archive file '" + file +
                                        "' contains log entries for repository Other, not current "
                                        "repository Models\n"},
                                   {good + "tail", 0, ""}};
  for (const Case& c : cases) {
    // Every case overwrites the same path that Open uses. This works because Open has closed its
    // handle.
    pm::test::WriteTempFile("trace.arc", c.bytes);
    if (c.rc != 0) ExpectBoxes(1);
    EXPECT_EQ(Open(header), c.rc) << c.bytes.size();
    if (c.rc != 0) {
      EXPECT_EQ(LastLogged(), c.logged);
      // The message number equals the returned code, so a refusal can be recognised in the log as
      // well.
      EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), static_cast<DWORD>(c.rc));
      EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
    }
  }
}

// Archive runs against a trace log on SQLite.
class TraceArchiveRunTest : public TraceArchiveTest {
 protected:
  // The connection must exist before the tables are made, and the server and repository must be
  // current before a run, since TraceArchive gets only a file name.
  void SetUp() override {
    TraceArchiveTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // Without a database the test is skipped and SetUp ends here, leaving proc_ null. TearDown
    // still runs and has to cope with that.
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db_, &why))
      GTEST_SKIP() << why;
    proc_ = ConnectBackend(pm::dbtest::Backend::kSQLite, db_);
    ASSERT_NE(proc_, nullptr);
    // A raw pointer in a static member, while proc_ keeps ownership. TearDown clears it before the
    // connection is destroyed, so it does not dangle into the next test.
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentRepository(repository.get());
    Run("CREATE TABLE trace (Sequence INTEGER, TraceTime TIMESTAMP, EventId INTEGER, Note "
        "VARCHAR(40))");
    Run("CREATE TABLE sess (SessionId INTEGER, Login VARCHAR(40))");
    Run("INSERT INTO sess VALUES (1, 'ann')");
    Run("CREATE TABLE tobj (ObjectId INTEGER, ClassId INTEGER, ContainerId INTEGER, ObjectName "
        "VARCHAR(40))");
    // MAX over an empty table is null. COALESCE turns that into 0, so an empty log has a high
    // sequence of 0, below the first entry.
    repository->UseQuery("Repository Get Trace Status",
                         "SELECT CAST(COALESCE(MAX(Sequence), 0) AS INTEGER) AS \"High sequence\" "
                         "FROM trace");
    repository->UseQuery("Repository Get Sessions", "SELECT SessionId, Login FROM sess");
    repository->UseQuery("Repository Get Trace Objects", "SELECT * FROM tobj");
    repository->UseQuery("Repository Get Trace Containers", "SELECT * FROM tobj");
    repository->UseQuery("Repository Get Trace", kTraceQuery);
    repository->UseClassTable(MakeClassTable({{1, "Quillon", 0, 1, 0, 0}}));
    // Two users, the number of rows later expected in table 1 of a segment.
    repository->Users() = MakeNamedTable("Users", "UserId", "ObjectName", 2, "user");
    repository->SystemTable(2) = MakeNamedTable("Properties", "PropertyId", "PropertyName", 3, "p");
    repository->SystemTable(4) = MakeNamedTable("Trace Events", "EventId", "EventName", 2, "e");
    // The tests start from a header-only archive of 289 bytes that belongs to this repository.
    ASSERT_TRUE(pm::repocore::CreateTraceArchive(file.c_str(), "Models"));
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    TraceArchiveTest::TearDown();
  }
  void Run(const std::string& sql) {
    ASSERT_EQ(proc_->ExecuteCommand(sql.c_str(), 0, 0), kTvrOk) << sql;
    // Results left over from the command are discarded so that the connection is free for the next
    // one.
    proc_->FlushResults();
  }
  // Trace entries first..last, at 2026-01-<n> 10:00, in one statement.
  void Log(int first, int last) {
    std::string sql = "INSERT INTO trace VALUES ";
    for (int n = first; n <= last; ++n) {
      // Keeps the day between 1 and 28, valid in any month: entry 1 falls on 2026-01-02, entry 28
      // on 2026-01-01 and entry 40 on 2026-01-13. Times therefore do not rise steadily with the
      // number, and order rests on Sequence alone.
      const int day = n % 28 + 1;
      sql += (n > first ? ", (" : "(") + std::to_string(n) + ", '2026-01-" + (day < 10 ? "0" : "") +
             std::to_string(day) + " 10:00:00', 1, 'entry " + std::to_string(n) + "')";
    }
    Run(sql);
  }
  // The text of the "Repository Get Trace" query (the catalogue's first row
  // of that name).
  void SetTraceQuery(const std::string& text) {
    // Changes the catalogue's row in place, so the next run picks up the new text. The row is
    // found by its name in column 0, and the query text is in column 1.
    HRTM list = repository->GetQueryList();
    HRTMROW row = rtm_find_row(list, 0, RtmValue::Text("Repository Get Trace"));
    ASSERT_NE(row, 0u);
    rtm_row_set(list, row, 1, RtmValue::Text(text.c_str()));
  }
  std::vector<std::string> Notes(HRTM entries) {
    std::vector<std::string> out;
    // The column is looked up by name, so the helper does not depend on where the query puts Note.
    const int note = rtm_col_index(entries, "Note");
    for (DWORD i = 0; i < rtm_get_nrows(entries); ++i)
      out.push_back(rtm_row_val(note, rtm_nth_row(entries, i)).AsText());
    return out;
  }

  static constexpr const char* kTraceQuery =
      "SELECT Sequence, TraceTime, EventId, Note FROM trace ORDER BY Sequence";
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_F(TraceArchiveRunTest, RunsAppendSegmentsOfEightTablesAndKeepTheFirstEntry) {
  ARCHIVE_HEADER header;
  std::vector<pm::repocore::ArchiveSegment> segments;
  // With nothing to archive the run returns 0 and writes no empty segment, so the file keeps its
  // 289 bytes.
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u) << "an empty log";
  EXPECT_EQ(ReadAll(file).size(), 289u);

  Log(1, 3);
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 3u);
  ASSERT_EQ(pm::repocore::ReadTraceArchive(file.c_str(), header, segments), 0);
  EXPECT_EQ(header.count, 3u);
  EXPECT_EQ(header.firstSequence, 1u);
  EXPECT_EQ(header.lastSequence, 3u);
  EXPECT_NE(header.firstTime, 0);
  const std::int32_t firstTime = header.firstTime;
  // The recorded length counts the whole file, header included.
  EXPECT_EQ(header.length, ReadAll(file).size());
  // The tables read from the file belong to the caller and must be freed before the same vector is
  // filled again.
  pm::repocore::FreeArchiveSegments(segments);

  // Nothing new: 0, and the file stays byte for byte.
  const std::string once = ReadAll(file);
  // The last archived sequence is already 3, the highest in the log, so there is no entry left to
  // take.
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u);
  EXPECT_TRUE(ReadAll(file) == once);

  Log(4, 5);
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 2u);
  Log(6, 6);
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 1u);
  ASSERT_EQ(pm::repocore::ReadTraceArchive(file.c_str(), header, segments), 0);
  // The file header adds up the runs, 3 + 2 + 1 = 6, while each segment's own header holds just
  // the count of its run.
  EXPECT_EQ(header.count, 6u);
  EXPECT_EQ(header.firstSequence, 1u) << "later runs keep the first entry";
  EXPECT_EQ(header.firstTime, firstTime);
  EXPECT_EQ(header.lastSequence, 6u);
  EXPECT_EQ(header.length, ReadAll(file).size());
  ASSERT_EQ(segments.size(), 3u);
  const std::vector<std::vector<std::string>> notes = {
      {"entry 1", "entry 2", "entry 3"}, {"entry 4", "entry 5"}, {"entry 6"}};
  // Starts with the file header's 289 bytes and adds the segments. A segment's length must
  // therefore cover its own header as well as its tables, leaving no gap between segments.
  std::uint32_t length = 289;
  for (size_t s = 0; s < 3; ++s) {
    const pm::repocore::ArchiveSegment& seg = segments[s];
    // Readers find the tables by position: 1 holds the users, 2 the sessions, 5 the objects, 6 the
    // containers and 7 the trace entries. Reordering them would change the file format.
    ASSERT_EQ(seg.tables.size(), 8u);
    EXPECT_STREQ(seg.header.repository, "Models");
    EXPECT_EQ(seg.header.count, notes[s].size());
    // Each run begins right after the last sequence of the one before: 1 to 3, then 4 to 5, then
    // 6.
    EXPECT_EQ(seg.header.firstSequence, (std::vector<std::uint32_t>{1, 4, 6})[s]);
    EXPECT_EQ(Notes(seg.tables[7]), notes[s]);
    EXPECT_EQ(rtm_get_nrows(seg.tables[1]), 2u) << "the users";
    EXPECT_EQ(rtm_get_nrows(seg.tables[2]), 1u) << "the sessions";
    EXPECT_STREQ(rtm_name(seg.tables[5]), "Empty Trace Object RTM");
    EXPECT_EQ(rtm_get_ncols(seg.tables[5]), 4);
    EXPECT_STREQ(rtm_col_name(seg.tables[5], 2), "ContainerId");
    EXPECT_STREQ(rtm_name(seg.tables[6]), "Empty Trace Container RTM");
    EXPECT_EQ(rtm_get_ncols(seg.tables[6]), 3);
    length += seg.header.length;
  }
  EXPECT_EQ(length, header.length);
  pm::repocore::FreeArchiveSegments(segments);
}

TEST_F(TraceArchiveRunTest, FailuresArchiveNothingAndLeaveTheFile) {
  Log(1, 2);
  // The archive of another repository, and a failing query.
  ASSERT_TRUE(pm::repocore::CreateTraceArchive(file.c_str(), "Other"));
  // The bytes are kept for comparison, because a refused run must not touch an archive that
  // belongs to another repository.
  const std::string other = ReadAll(file);
  ExpectBoxes(1);
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u);
  EXPECT_TRUE(ReadAll(file) == other);
  ASSERT_TRUE(pm::repocore::CreateTraceArchive(file.c_str(), "Models"));
  const std::string fresh = ReadAll(file);
  // From here on messages are kept off the screen, so the failing runs below need no announced
  // boxes.
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  SetTraceQuery("SELECT Sequence FROM no_such_table");
  // A failing run returns 0, the same as a run with nothing new. The result alone does not tell
  // the two apart.
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u);
  EXPECT_TRUE(ReadAll(file) == fresh) << "the partial segment is cut off";
  // Without the users table the run is aborted.
  SetTraceQuery(kTraceQuery);
  // The handle is put aside, not freed, and goes back before the run that has to succeed.
  HRTM users = repository->Users();
  repository->Users() = 0;
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u);
  EXPECT_TRUE(ReadAll(file) == fresh);
  repository->Users() = users;
  // Garbage after the recorded end (a run cut short) is dropped before
  // the next segment.
  {
    // The file is now 1289 bytes long, but its header records no segment. The next one must start
    // at offset 289, or the reader would meet the 1000 garbage bytes where it expects a segment
    // header.
    std::string garbage = fresh + std::string(1000, 'g');
    pm::test::WriteTempFile("trace.arc", garbage);
  }
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 2u);
  ARCHIVE_HEADER header;
  std::vector<pm::repocore::ArchiveSegment> segments;
  ASSERT_EQ(pm::repocore::ReadTraceArchive(file.c_str(), header, segments), 0);
  EXPECT_EQ(segments.size(), 1u);
  EXPECT_EQ(header.length, ReadAll(file).size());
  pm::repocore::FreeArchiveSegments(segments);
}

// In a child whose files may not grow past 96 KiB: the second run's
// segment crosses the limit and fails inside it.
TEST_F(TraceArchiveRunTest, DISABLED_ARunFailingInsideItsSegmentInChild) {
  Log(1, 2);
  ASSERT_EQ(repository->TraceArchive(file.c_str()), 2u);
  const std::string first = ReadAll(file);
  // Shows that the first run stays far below the limit of 98304 bytes, so the failure belongs to
  // the second run.
  ASSERT_LT(first.size(), 8000u);
  // Entries 3 to 40 are 38 rows. The query below pads each to over 4000 bytes (2000 zero bytes
  // give 4000 hex digits), so the segment needs more than 152000 bytes and cannot fit.
  Log(3, 40);
  // Each entry carries 4000 bytes that the database does not hold.
  SetTraceQuery(
      "SELECT Sequence, TraceTime, EventId, Note, "
      "replace(hex(zeroblob(2000)), '0', 'x') AS Padding FROM trace ORDER BY Sequence");
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 0u);
  EXPECT_TRUE(ReadAll(file) == first) << "the recorded length stays, the partial segment goes";
  SetTraceQuery(kTraceQuery);
  // The failed run did not move the last archived sequence, so all 38 entries are taken again.
  // Without the padding they fit under the limit.
  EXPECT_EQ(repository->TraceArchive(file.c_str()), 38u);
  ARCHIVE_HEADER header;
  std::vector<pm::repocore::ArchiveSegment> segments;
  ASSERT_EQ(pm::repocore::ReadTraceArchive(file.c_str(), header, segments), 0);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].header.firstSequence, 3u);
  EXPECT_EQ(header.count, 40u);
  // The comparison skips the first 289 bytes because the file header is rewritten by the second
  // run. The first segment after it must be unchanged.
  EXPECT_TRUE(ReadAll(file).substr(289, segments[0].header.length) == first.substr(289));
  pm::repocore::FreeArchiveSegments(segments);
}

TEST_F(TraceArchiveRunTest, ARunFailingInsideItsSegmentLeavesTheRecordedLength) {
  std::string output;
  // GoogleTest passes over DISABLED_ tests in a normal run, so the body above runs only in the
  // child started here. The limit is 96 * 1024 = 98304 bytes and would hinder other tests if set
  // in this process. The child's output is shown if it does not end with 0.
  EXPECT_EQ(
      pm::test::RunTestInChild("TraceArchiveRunTest.DISABLED_ARunFailingInsideItsSegmentInChild",
                               96 * 1024, &output),
      0)
      << output;
}

}  // namespace
}  // namespace repocore_test
