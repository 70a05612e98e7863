// The system-table cache file: its layout, reading back, the refusals and
// their codes, a file cut inside a table, one file per repository and
// server, absent tables, and a failed write that keeps the previous file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

namespace fs = std::filesystem;

const char* const kTableNames[CQNRepository::kSystemTableCount] = {
    "Classes",
    "Permission Type List",
    "Physical Property List",
    "Macro Relationships",
    "Trace Event List",
    "Lock Type List",
    "Action List",
    "Action Grouping",
    "Merge Options",
};

pm::platform::CalendarTime Stamp(int second = 30) {
  pm::platform::CalendarTime t;
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return t;
}

pm::platform::CalendarTime AnyStamp() {
  pm::platform::CalendarTime t = Stamp();
  t.tm_mday = kAnyCacheStamp;
  return t;
}

std::int32_t Seconds(pm::platform::CalendarTime t) {
  return static_cast<std::int32_t>(pm::platform::CalendarMktime(&t));
}

std::string ReadAll(const std::string& path) { return pm::test::ReadFile(path); }

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of one table as its own result-table section.
std::string SectionBytes(HRTM table) {
  const std::string path = (pm::test::TempDir() / "section.rtm").string();
  HFILE f = _lcreat(path.c_str(), 0);
  EXPECT_NE(f, HFILE_ERROR);
  EXPECT_EQ(rtm_write(f, table, 0, -1, -1, nullptr, nullptr), 1);
  _lclose(f);
  return ReadAll(path);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

class SystemTableFileTest : public RepoCoreTest {
 protected:
  // Nine tables with rows of their own, a null cell and a 16-bit column.
  void FillTables(const RepositoryPtr& repository, int lockTypeRows = 4) {
    repository->UseClassTable(MakeClassTable(
        {{1, "Quillon", 0, 1, 0, 0}, {3, "Library", 0, 1, 1, 0}, {12, "002 Model", 3, 1, 1, 1}}));
    for (int n = 1; n < CQNRepository::kSystemTableCount; ++n) {
      const int rows = n == 5 ? lockTypeRows : n + 1;
      HRTM t = MakeNamedTable(kTableNames[n], "Id", "Name", rows, std::to_string(n) + "-");
      const int flag = rtm_col_add(t, RTM_COL_SHORT, "Flag");
      rtm_row_set(t, rtm_nth_row(t, 0), flag, RtmValue::Number(-2));
      repository->SystemTable(n) = t;
    }
  }
  std::string FileOf(const RepositoryPtr& repository) {
    CString name;
    EXPECT_EQ(repository->GetSystemTableFileName(name), 1);
    return name;
  }
  std::string Folder() { return pm::platform::WindowsFolder(); }
};

TEST_F(SystemTableFileTest, AWriteGivesMagicStampAndTheNineTablesInOrder) {
  auto repository = MakeRepository("Production");
  FillTables(repository);
  ASSERT_EQ(repository->SaveSystemTablesToFile(Stamp()), 0);
  const std::string path = FileOf(repository);
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(Folder()));
  EXPECT_EQ(fs::path(path).extension(), ".mst");
  EXPECT_EQ(FilesIn(Folder()).size(), 1u) << "no temporary file is left";
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const std::string bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "VJQH");
  const auto stored = static_cast<std::int32_t>(
      static_cast<unsigned char>(bytes[4]) | (static_cast<unsigned char>(bytes[5]) << 8) |
      (static_cast<unsigned char>(bytes[6]) << 16) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[7])) << 24));
  EXPECT_EQ(stored, Seconds(Stamp()));

  HFILE f = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_EQ(_llseek(f, 8, 0), 8);
  for (int n = 0; n < CQNRepository::kSystemTableCount; ++n) {
    HRTM t = 0;
    ASSERT_EQ(rtm_read(f, &t, 0, nullptr, nullptr), 1) << n;
    EXPECT_STREQ(rtm_name(t), kTableNames[n]);
    EXPECT_EQ(SectionBytes(t), SectionBytes(repository->SystemTable(n))) << n;
    rtm_delete(t);
  }
  EXPECT_EQ(_llseek(f, 0, 1), static_cast<LONG>(bytes.size())) << "nothing after the tables";
  _lclose(f);
}

TEST_F(SystemTableFileTest, ReadingBackGivesTheSameTablesAndReplacesTheOldOnes) {
  auto written = MakeRepository("Repo");
  FillTables(written);
  ASSERT_EQ(written->SaveSystemTablesToFile(Stamp()), 0);

  for (const pm::platform::CalendarTime& expected : {Stamp(), AnyStamp()}) {
    auto reader = MakeRepository("Repo");
    reader->UseClassTable(MakeClassTable({{99, "Old", 0, 0, 0, 0}}));
    rtm_rename(reader->ClassRTM(), "Old Classes");
    ASSERT_EQ(reader->LoadSystemTablesFromFile(expected), 0);
    for (int n = 0; n < CQNRepository::kSystemTableCount; ++n) {
      ASSERT_NE(reader->SystemTable(n), 0u) << n;
      EXPECT_EQ(SectionBytes(reader->SystemTable(n)), SectionBytes(written->SystemTable(n))) << n;
    }
    EXPECT_EQ(rtm_find("Old Classes"), 0u) << "the replaced table is freed";
    EXPECT_EQ(reader->ClassIdMap().GetRowCount(), 0) << "no map keeps rows of the old table";
  }
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(SystemTableFileTest, UnusableFilesAreRefusedAsFileUnusableAndClosed) {
  auto written = MakeRepository("Repo");
  FillTables(written);
  ASSERT_EQ(written->SaveSystemTablesToFile(Stamp()), 0);
  const std::string path = FileOf(written);
  const std::string valid = ReadAll(path);
  auto withStamp = [&](std::int32_t seconds) {
    std::string b = valid;
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>((seconds >> (8 * i)) & 0xFF);
    return b;
  };
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
    pm::platform::CalendarTime expected;
  } cases[] = {
      {"missing", false, "", AnyStamp()},
      {"empty", true, "", AnyStamp()},
      {"magic only", true, "VJQH", AnyStamp()},
      {"seven bytes", true, valid.substr(0, 7), AnyStamp()},
      {"other magic", true, "VJQX" + valid.substr(4), AnyStamp()},
      {"magic in lower case", true, "vjqh" + valid.substr(4), AnyStamp()},
      {"a second earlier", true, withStamp(Seconds(Stamp()) - 1), Stamp()},
      {"a second later", true, withStamp(Seconds(Stamp()) + 1), Stamp()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (c.present) WriteAll(path, c.bytes);
    const std::size_t handles = pm::platform::OpenHandleCount();
    auto reader = MakeRepository("Repo");
    EXPECT_EQ(reader->LoadSystemTablesFromFile(c.expected), 64);
    for (int n = 0; n < CQNRepository::kSystemTableCount; ++n)
      EXPECT_EQ(reader->SystemTable(n), 0u) << n;
    EXPECT_EQ(pm::platform::OpenHandleCount(), handles) << "the file is closed";
    if (c.present) {
      EXPECT_TRUE(DeleteFile(path.c_str()));
    }
  }
  EXPECT_TRUE(box->Calls().empty()) << "no table was read" << LastBoxText();
  EXPECT_EQ(CMessage::LastEvent(), nullptr) << LastLogged();

  // Without an expected stamp any stamp is taken.
  WriteAll(path, withStamp(Seconds(Stamp()) + 12345));
  auto reader = MakeRepository("Repo");
  EXPECT_EQ(reader->LoadSystemTablesFromFile(AnyStamp()), 0);
}

TEST_F(SystemTableFileTest, AFileCutInsideItsFifthTableIsUnreadableAndKeepsTheFourBefore) {
  auto written = MakeRepository("Repo");
  FillTables(written);
  ASSERT_EQ(written->SaveSystemTablesToFile(Stamp()), 0);
  const std::string path = FileOf(written);
  const std::string valid = ReadAll(path);
  HFILE f = _lopen(path.c_str(), OF_READ);
  ASSERT_EQ(_llseek(f, 8, 0), 8);
  for (int n = 0; n < 4; ++n) {
    HRTM t = 0;
    ASSERT_EQ(rtm_read(f, &t, 0, nullptr, nullptr), 1);
    rtm_delete(t);
  }
  const LONG fifth = _llseek(f, 0, 1);
  _lclose(f);

  for (LONG cut : {fifth + 10, fifth + 40, fifth}) {
    SCOPED_TRACE(cut);
    WriteAll(path, valid.substr(0, static_cast<std::size_t>(cut)));
    ExpectBoxes(1);  // the result tables' own warning
    auto reader = MakeRepository("Repo");
    EXPECT_EQ(reader->LoadSystemTablesFromFile(AnyStamp()), 67);
    for (int n = 0; n < 4; ++n)
      EXPECT_EQ(SectionBytes(reader->SystemTable(n)), SectionBytes(written->SystemTable(n))) << n;
    for (int n = 4; n < CQNRepository::kSystemTableCount; ++n)
      EXPECT_EQ(reader->SystemTable(n), 0u) << n;
    EXPECT_EQ(LastBoxText().rfind("Error reading RTM data", 0), 0u) << LastBoxText();
  }
  EXPECT_EQ(CMessage::LastEvent(), nullptr) << "a table that cannot be read is no file error";
}

TEST_F(SystemTableFileTest, RepositoriesAndServersEachHaveTheirOwnFile) {
  CQNServerProc first;
  first.m_strServerName = "S1";
  CQNServerProc second;
  second.m_strServerName = "S2";
  struct Slot {
    const char* repository;
    CQNServerProc* server;
    LONG classId;
  } slots[] = {
      {"Development", &first, 101}, {"Developers", &first, 102}, {"Development", &second, 103}};
  std::vector<std::string> names;
  for (const Slot& s : slots) {
    CQNObject::m_CurrentServer = s.server;
    auto repository = MakeRepository(s.repository);
    repository->UseClassTable(MakeClassTable({{s.classId, s.repository, 0, 0, 0, 0}}));
    ASSERT_EQ(repository->SaveSystemTablesToFile(Stamp()), 0);
    names.push_back(FileOf(repository));
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[0], names[2]);
  EXPECT_NE(names[1], names[2]);
  // Each reads back its own classes.
  for (const Slot& s : slots) {
    SCOPED_TRACE(std::string(s.repository) + " on " + s.server->m_strServerName);
    CQNObject::m_CurrentServer = s.server;
    auto repository = MakeRepository(s.repository);
    ASSERT_EQ(repository->LoadSystemTablesFromFile(AnyStamp()), 0);
    EXPECT_EQ(rtm_row_val(0, rtm_nth_row(repository->ClassRTM(), 0)).AsLong(), s.classId);
  }
  CQNObject::m_CurrentServer = nullptr;

  // The fields of the name cannot run into each other.
  using pm::repocore::SystemTableFileName;
  EXPECT_NE(SystemTableFileName("/f", "", "ab", "c", "R"),
            SystemTableFileName("/f", "", "a", "bc", "R"));
  EXPECT_EQ(SystemTableFileName("/f", "T", "S", "D", "R"),
            SystemTableFileName("/f/", "T", "S", "D", "R"));
}

TEST_F(SystemTableFileTest, AFileWrittenAfterAServerLoadIsCompleteAndReadsBack) {
  auto written = MakeRepository("Repo");
  FillTables(written);
  // A server load fills neither macro relationships nor merge options and
  // may find no permission types.
  for (int n : {1, 3, 8}) {
    rtm_delete(written->SystemTable(n));
    written->SystemTable(n) = 0;
  }
  ASSERT_EQ(written->SaveSystemTablesToFile(Stamp()), 0);
  auto reader = MakeRepository("Repo");
  ASSERT_EQ(reader->LoadSystemTablesFromFile(Stamp()), 0);
  struct Absent {
    int n;
    const char* name;
    std::vector<std::string> columns;
  } absent[] = {
      {1,
       "Permission Types",
       {"ActionId", "ContextClassId", "TargetClassId", "PermissionTypeName", "ClientId"}},
      {3, "Macro Relationships", {"MacroRelationshipId", "MacroRelationshipName"}},
      {8, "Merge Options", {"MergeOptionId", "MergeOptionName"}},
  };
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.name);
    const HRTM t = reader->SystemTable(a.n);
    ASSERT_NE(t, 0u);
    EXPECT_STREQ(rtm_name(t), a.name);
    EXPECT_EQ(rtm_get_nrows(t), 0u);
    ASSERT_EQ(rtm_get_ncols(t), static_cast<int>(a.columns.size()));
    for (int c = 0; c < rtm_get_ncols(t); ++c) EXPECT_EQ(rtm_col_name(t, c), a.columns[c]);
  }
  EXPECT_EQ(SectionBytes(reader->SystemTable(5)), SectionBytes(written->SystemTable(5)));
}

TEST_F(SystemTableFileTest, ATableThatCannotBeWrittenIsUnwritableAndKeepsThePreviousFile) {
  auto repository = MakeRepository("Repo");
  FillTables(repository);
  ASSERT_EQ(repository->SaveSystemTablesToFile(Stamp()), 0);
  const std::string path = FileOf(repository);
  const std::string previous = ReadAll(path);
  // A lock type whose name is longer than a row of the stream may be.
  const std::string huge(70000, 'x');
  rtm_row_set(repository->SystemTable(5), rtm_nth_row(repository->SystemTable(5), 0), 1,
              RtmValue::Text(huge.c_str()));
  EXPECT_EQ(repository->SaveSystemTablesToFile(Stamp(31)), 68);
  EXPECT_EQ(ReadAll(path), previous);
  EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{fs::path(path).filename()});
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(SystemTableFileTest, AFileThatCannotBePutInPlaceIsReportedAsTheWriteError) {
  auto repository = MakeRepository("Repo");
  FillTables(repository);
  const std::string path = FileOf(repository);
  fs::create_directories(path);  // a folder stands where the file goes
  ExpectBoxes(1);
  EXPECT_EQ(repository->SaveSystemTablesToFile(Stamp()), 67);
  EXPECT_EQ(LastLogged(), "Error writint system tables to " + path);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 67u);
  EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{fs::path(path).filename()});
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SystemTableFileTest, AFileThatFailsToReadIsReportedAsTheReadError) {
  auto repository = MakeRepository("Repo");
  const std::string path = FileOf(repository);
  fs::create_directories(Folder());
  // Reading this process's memory at offset 0 fails with an I/O error.
  std::error_code ec;
  fs::create_symlink("/proc/self/mem", path, ec);
  HFILE probe = ec ? HFILE_ERROR : _lopen(path.c_str(), OF_READ);
  if (probe == HFILE_ERROR) GTEST_SKIP() << "no readable /proc/self/mem here";
  _lclose(probe);
  ExpectBoxes(1);
  EXPECT_EQ(repository->LoadSystemTablesFromFile(AnyStamp()), 67);
  EXPECT_EQ(LastLogged(), "Error reading system tables from " + path);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 67u);
}

// Run in a child whose files may not grow past 24 KiB: the previous file
// is small, the sixth table (lock types) of the new one crosses the limit.
TEST_F(SystemTableFileTest, DISABLED_AWriteFailingInItsSixthTableInChild) {
  auto repository = MakeRepository("Repo");
  FillTables(repository);
  ASSERT_EQ(repository->SaveSystemTablesToFile(Stamp()), 0);
  const std::string path = FileOf(repository);
  const std::string previous = ReadAll(path);
  ASSERT_LT(previous.size(), 24u * 1024);
  auto bigger = MakeRepository("Repo");
  FillTables(bigger, 3000);
  EXPECT_EQ(bigger->SaveSystemTablesToFile(Stamp(31)), 68);
  EXPECT_EQ(ReadAll(path), previous);
  EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{fs::path(path).filename()});
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(SystemTableFileTest, AWriteFailingInItsSixthTableLeavesThePreviousFile) {
  std::string output;
  const int status = pm::test::RunTestInChild(
      "SystemTableFileTest.DISABLED_AWriteFailingInItsSixthTableInChild", 24 * 1024, &output);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
}  // namespace repocore_test
