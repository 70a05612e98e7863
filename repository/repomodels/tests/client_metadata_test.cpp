// The client metadata files byte for byte, where they are written and read,
// what a reader makes of short or broken files, the version file's record
// and the class-list query parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/client_metadata.h"

namespace repocore_test {
namespace {

using pm::repocore::MetadataFile;

// Four bytes, lowest first, whatever the machine's byte order: 300 gives 2C 01 00 00.
std::string Int(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
// The short form, with a single length byte. It holds only for texts of up to 254 bytes, as FF
// starts the longer forms.
std::string Text(const std::string& t) { return std::string(1, static_cast<char>(t.size())) + t; }

// Fills every cell with a value of its own, so that a swapped row or column shows up in a
// comparison: row 1, column 11 holds 211, and row 0, column 1 holds "Model.1". The caller deletes
// the table.
HRTM TwoClasses() {
  const HRTM t = CQNRepository::CreateClassRTM();
  const char* names[] = {"Model", "Entity"};
  for (int r = 0; r < 2; ++r) {
    const HRTMROW row = rtm_row_add(t);
    for (int c = 0; c < rtm_get_ncols(t); ++c) {
      if (rtm_col_type(t, c) == RTM_COL_STRING) {
        rtm_row_set(t, row, c,
                    RtmValue::Text((std::string(names[r]) + "." + std::to_string(c)).c_str()));
      } else {
        rtm_row_set(t, row, c, RtmValue::Number(100 * (r + 1) + c));
      }
    }
  }
  return t;
}

// Gives each test separate folders for writing and reading, so a file that was written is not
// found by a load until Ship moves it. A test may also put a file straight into the read folder.
class ClientMetadataTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    write_ = pm::test::TempDir() / "written";
    read_ = pm::test::TempDir() / "beside-program";
    std::filesystem::create_directories(write_);
    std::filesystem::create_directories(read_);
    pm::repocore::SetMetadataFolders({write_.string(), read_.string()});
    repo_ = MakeRepository("Rep");
  }
  void TearDown() override {
    // The folders and the server host are settings outside the fixture, so they are reset here or
    // they would carry over into the next test.
    pm::repocore::SetMetadataFolders({});
    pm::repocore::SetServerOperationHost(nullptr);
    repo_.reset();
    RepoCoreTest::TearDown();
  }
  std::string ReadWritten(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(pm::repocore::ReadMetadataFile((write_ / name).string(), bytes)) << name;
    return bytes;
  }
  // The written file moves beside the program, where loads look.
  void Ship(const std::string& name) { std::filesystem::rename(write_ / name, read_ / name); }

  std::filesystem::path write_, read_;
  RepositoryPtr repo_;
};

TEST_F(ClientMetadataTest, AClassTableIsWrittenRecordByRecordAndReadsBackEqual) {
  repo_->SetClientId(2);
  const HRTM classes = TwoClasses();
  pm::repomodels::DumpMetaObjects(*repo_, classes);
  // The file starts with the number of classes, and the records follow without separators. Columns
  // 1 and 6 are the texts, and the other ten of columns 0 to 11 are integers.
  std::string expected = Int(2);
  for (int r = 0; r < 2; ++r) {
    const std::string name = r == 0 ? "Model" : "Entity";
    const std::uint32_t base = 100 * (r + 1);
    expected += Int(base + 0) + Text(name + ".1");
    for (int c = 2; c <= 5; ++c) expected += Int(base + c);
    expected += Text(name + ".6");
    for (int c = 7; c <= 11; ++c) expected += Int(base + c);
  }
  EXPECT_EQ(ReadWritten("QNMD2_O.dat"), expected) << "ten integers and two texts per class";
  Ship("QNMD2_O.dat");
  const HRTM back = CQNRepository::CreateClassRTM();
  // The load returns the number of records it added.
  EXPECT_EQ(pm::repomodels::LoadMetaObjects(back, 2), 2);
  ASSERT_EQ(rtm_get_nrows(back), 2u);
  for (DWORD r = 0; r < 2; ++r) {
    for (int c = 0; c < rtm_get_ncols(back); ++c) {
      const HRTMROW a = rtm_nth_row(classes, r), b = rtm_nth_row(back, r);
      if (rtm_col_type(back, c) == RTM_COL_STRING) {
        EXPECT_STREQ(rtm_row_val(c, a).AsText(), rtm_row_val(c, b).AsText());
      } else {
        EXPECT_EQ(rtm_row_val(c, a).AsLong(), rtm_row_val(c, b).AsLong()) << r << "/" << c;
      }
    }
  }
  // Column 11 of the second class was filled with 200 + 11. The 2 passed to the load picks the
  // file and does not replace the stored value.
  EXPECT_EQ(rtm_row_val(rtm_col_index(back, "ClientId"), rtm_nth_row(back, 1)).AsLong(), 211)
      << "the client id comes from the file";
  rtm_delete(classes);
  rtm_delete(back);
  // The program's folder without a setting; the current folder for writing.
  pm::repocore::SetMetadataFolders({});
  EXPECT_EQ(pm::repocore::MetadataWritePath(MetadataFile::kClasses, 2), "QNMD2_O.dat");
  char program[4096] = {};
  GetModuleFileName(nullptr, program, sizeof program);
  const std::string folder = std::filesystem::path(program).parent_path().string() + "/";
  EXPECT_EQ(pm::repocore::MetadataReadPath(MetadataFile::kClasses, 2), folder + "QNMD2_O.dat");
}

TEST_F(ClientMetadataTest, TextsTakeTheirLengthPrefix) {
  std::string out;
  pm::repocore::AppendMetadataText(out, std::string(300, 'x'));
  // 300 is 0x012C, so FF is followed by 2C 01. With the 300 characters that makes 303 bytes.
  EXPECT_EQ(out.substr(0, 3), std::string("\xFF\x2C\x01", 3));
  EXPECT_EQ(out.size(), 303u);
  out.clear();
  pm::repocore::AppendMetadataText(out, std::string(254, 'x'));
  // 254 is the longest text whose length fits the single byte, because FF is taken as the mark of
  // a longer form.
  EXPECT_EQ(out[0], static_cast<char>(254));
  out.clear();
  pm::repocore::AppendMetadataText(out, std::string(70000, 'x'));
  // 70000 is 0x00011170 and does not fit two bytes. FF and then FF FF lead to a four-byte length,
  // 70 11 01 00, so the prefix takes seven bytes.
  EXPECT_EQ(out.substr(0, 7), std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7));
  std::vector<std::string> texts;
  // The same bytes behind a count of 1 form a whole texts file, which shows that the reader
  // understands the longest prefix too.
  ASSERT_TRUE(pm::repocore::ParseTextsFileBytes(Int(1) + out, texts));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].size(), 70000u);
}

TEST_F(ClientMetadataTest, ShortAndBrokenFilesInstallOnlyWholeRecords) {
  const HRTM t = CQNRepository::CreateMetaPropertyAssociationRTM();
  // An association record is four integers, 16 bytes. The last case below supplies only 9 bytes of
  // its second record, so one record counts.
  const std::string record = Int(1) + Int(2) + Int(3) + Int(4);
  struct Case {
    std::string bytes;
    // The expected result: the number of whole records, or -1 when the bytes are too few for the
    // leading count.
    long added;
  } const cases[] = {
      {"", -1},
      {"\x01\x00", -1},
      {Int(0), 0},
      {Int(2) + record, 1},                        // the count beyond the bytes
      {Int(0xFFFFFFFFu) + record + record, 2},     // a huge count allocates nothing
      {Int(2) + record + record.substr(0, 9), 1},  // a partial last record
  };
  for (const Case& c : cases) {
    // The table is shared by all cases, so it is emptied first. Otherwise the row count would
    // include the rows of earlier cases.
    rtm_set_empty(t);
    EXPECT_EQ(pm::repocore::ParseTableFileBytes(c.bytes, t, MetadataFile::kAssociations), c.added);
    EXPECT_EQ(static_cast<long>(rtm_get_nrows(t)), c.added < 0 ? 0 : c.added);
  }
  // A text whose length runs past the end ends the class records.
  const HRTM classes = CQNRepository::CreateClassRTM();
  // The text announces 0xF0, that is 240 bytes, but only five follow. The count itself could be
  // read, so the result is 0 and not -1.
  const std::string broken = Int(1) + Int(7) + std::string("\xF0", 1) + "short";
  EXPECT_EQ(pm::repocore::ParseTableFileBytes(broken, classes, MetadataFile::kClasses), 0);
  std::vector<std::string> texts;
  // The count says five and two texts are there: the reader succeeds with those two. Two bytes
  // alone cannot hold a count, and that is a failure.
  EXPECT_TRUE(pm::repocore::ParseTextsFileBytes(Int(5) + Text("a") + Text("b"), texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(pm::repocore::ParseTextsFileBytes("ab", texts));
  rtm_delete(t);
  rtm_delete(classes);
}

TEST_F(ClientMetadataTest, PermissionsWithoutTheirTypesFileInstallNothing) {
  // Both callbacks write to one list, so the final comparison checks their order as well as their
  // arguments.
  std::vector<std::string> seen;
  auto types = [&seen](const char**, short id) {
    seen.push_back("types " + std::to_string(id));
    return true;
  };
  auto grants = [&seen](const char** rows, short id) {
    std::string all;
    // The rows arrive as a flat array of texts that ends with a null pointer, in the same form as
    // the arrays written below.
    for (const char** r = rows; *r != nullptr; ++r) all += std::string(*r) + ",";
    seen.push_back("grants " + std::to_string(id) + " " + all);
    return true;
  };
  const char* rows[] = {"0", "2", "Library", "Model", "1", nullptr};
  pm::repocore::WriteMetadataFile((read_ / "QNMD3_PE.dat").string(),
                                  pm::repocore::TextsFileBytes(rows));
  pm::repomodels::LoadPermissionData(3, types, grants);
  // Only the grants file exists at this point, and not even the grants callback may run.
  EXPECT_TRUE(seen.empty());
  // A types file without a single text is enough: what counts is that the file is there.
  const char* typeRows[] = {nullptr};
  pm::repocore::WriteMetadataFile((read_ / "QNMD3_PT.dat").string(),
                                  pm::repocore::TextsFileBytes(typeRows));
  pm::repomodels::LoadPermissionData(3, types, grants);
  EXPECT_EQ(seen, (std::vector<std::string>{"types 3", "grants 3 0,2,Library,Model,1,"}));
}

TEST_F(ClientMetadataTest, AVersionFileRecordsTheClientsBuild) {
  // Notes each procedure with its integer values and their lengths.
  struct Recorder : pm::repocore::BuiltServerOperations {
    std::vector<std::string> calls;
    TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
      std::string line = name;
      for (const auto& param : p)
        line += " " + std::to_string(*static_cast<LONG*>(param.address)) + "/" +
                std::to_string(param.length);
      calls.push_back(line);
      return TVRRC{0};
    }
  } server;
  // Declared after the server, so it is destroyed first and does not outlive the object it refers
  // to.
  ServerOperationScope serving(server);
  const std::vector<std::string>& calls = server.calls;
  pm::repomodels::LoadVersionInfo(3);
  EXPECT_TRUE(calls.empty()) << "no file, no record";
  pm::repocore::WriteMetadataFile((read_ / "QNMD3_A.dat").string(),
                                  pm::repocore::BuildFileBytes(510));
  pm::repomodels::LoadVersionInfo(3);
  // One call in total, although LoadVersionInfo ran twice. It carries the client id 3, then 0,
  // then the build 510 from the file, each with length 4.
  EXPECT_EQ(calls, std::vector<std::string>{"qn_Quillon_SetInitInfo 3/4 0/4 510/4"});
}

// A client's factory, which owns every class.
class OwningFactory : public CQNClassFactory {
 public:
  bool OwnsClass(SHORT) override { return true; }
};

TEST_F(ClientMetadataTest, TheClassListParametersFollowTheClassTable) {
  OwningFactory factory;
  // The factory is a local object, so the current factory is set back to null at the end of the
  // test, before the factory goes.
  CQNObject::SetCurrentClassFactory(&factory);
  // The fourth value is 1 for classes 3 and 12, which are the ones listed as containers below. The
  // sixth is 1 for class 3 alone, the one listed as a persistence unit.
  repo_->UseClassTable(MakeClassTable({{1, "Quillon", 0, 0, 1, 0},
                                       {3, "Model", 2, 1, 1, 1},
                                       {5, "Leaf", 3, 0, 0, 0},
                                       {12, "Diagram", 3, 1, 0, 0}}));
  // Starts with a text that no result matches, so a call that leaves it unchanged would be
  // noticed.
  CString text = "old";
  EXPECT_EQ(pm::repomodels::EvalClientClassParameter(*repo_, CQNObject::ContainerClasses, text), 1);
  EXPECT_EQ(text, "3,12");
  EXPECT_EQ(
      pm::repomodels::EvalClientClassParameter(*repo_, CQNObject::PersistenceUnitClasses, text), 1);
  EXPECT_EQ(text, "3");
  // A parameter that is not a class list is answered with 0.
  EXPECT_EQ(pm::repomodels::EvalClientClassParameter(*repo_, CQNObject::LibraryId, text), 0);
  repo_->UseClassTable(MakeClassTable({{5, "Leaf", 3, 0, 0, 0}}));
  // An empty list still counts as answered: the result is 1, and the text left from the earlier
  // call is replaced by an empty one.
  EXPECT_EQ(pm::repomodels::EvalClientClassParameter(*repo_, CQNObject::ContainerClasses, text), 1);
  EXPECT_EQ(text, "") << "no container class";
  CQNObject::SetCurrentClassFactory(nullptr);
}

}  // namespace
}  // namespace repocore_test
