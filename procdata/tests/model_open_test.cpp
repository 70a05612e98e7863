#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/process.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_open.h"
#include "procdata/tests/model_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::WriteTempFile;

std::string Header(short revision, const char* signature = "Ardel") {
  std::string s(signature, 5);
  s += '\0';
  s += static_cast<char>(revision & 0xFF);
  s += static_cast<char>((revision >> 8) & 0xFF);
  return s;
}

struct Started {
  std::string program;
  std::vector<std::string> args;
  int calls = 0;
};
Started& started() {
  static Started s;
  return s;
}
DWORD RecordStart(const std::string& program, const std::vector<std::string>& args) {
  started().program = program;
  started().args = args;
  ++started().calls;
  return 0;
}

class OpenModelTest : public pm::test::ModelFileTest {
 protected:
  OpenModelTest() {
    started() = Started{};
    pm::procdata::SetProgramStarter(&RecordStart);
  }
  // open_model on path; the file it hands back is closed and the model freed.
  struct Result {
    bool model = false;
    std::string filename;
    short revision = 0;
    int allocated = 0;
    bool file_open = false;
  };
  Result Open(std::string path, int mode = kOpenByProgram) {
    Result r;
    HANDLE file = nullptr;
    sModel* m = open_model(path.data(), &file, &r.revision, &r.allocated, mode);
    r.model = m != nullptr;
    r.file_open = file != INVALID_HANDLE_VALUE;
    if (m) r.filename = m->filename ? m->filename : "";
    if (r.file_open) CloseHandle(file);
    if (m) free_model(m);
    return r;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const auto& b : Boxes()) t.push_back(b.text);
    return t;
  }
};

TEST_F(OpenModelTest, QuotedPathOpensWithoutItsQuotes) {
  const std::string path = WriteTempFile("q.xv1", Header(77)).string();
  const Result r = Open("\"" + path + "\"");
  EXPECT_TRUE(r.model);
  EXPECT_EQ(r.filename, path);
  EXPECT_EQ(r.revision, 77);
  EXPECT_EQ(r.allocated, 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OpenModelTest, NamesThatAreNoModelFileAreRefusedAsNotAModelFile) {
  AnswerBoxes(3);
  EXPECT_FALSE(Open("a.xv").model);   // four characters: the message, then the path
  EXPECT_FALSE(Open("abcde").model);  // five characters, another extension: the message alone
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            LoadMsgStr1(pm::uiresources::kStrXV1FileModelLoaded, "a.xv"), "a.xv",
                            LoadMsgStr1(pm::uiresources::kStrXV1FileModelLoaded, "abcde")}));
  AnswerBoxes(2);
  EXPECT_FALSE(Open("\"a.x\"").model);  // short once the quotes are gone
  EXPECT_EQ(Boxes().size(), 5u);
}

TEST_F(OpenModelTest, ExtensionIsComparedWithoutCase) {
  const std::string path = WriteTempFile("UPPER.XV1", Header(70)).string();
  EXPECT_TRUE(Open(path).model);
}

TEST_F(OpenModelTest, HeaderProblemsAnswerTheirMessages) {
  AnswerBoxes(6);
  const std::string missing = (pm::test::TempDir() / "missing.xv1").string();
  EXPECT_FALSE(Open(missing).model);
  EXPECT_EQ(Boxes().back().text,
            LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelLoaded, missing.c_str()));
  const std::string newer = WriteTempFile("n.xv1", Header(78)).string();
  EXPECT_FALSE(Open(newer).model);
  EXPECT_EQ(Boxes().back().text,
            LoadMsgStr1(pm::uiresources::kStrCannotOpenModelBecause, newer.c_str()));
  // No model file: exactly six bytes are compared ("ArdelX" is no
  // signature), and a file that ends inside its signature or its revision
  // is no model file either. Each gets the one message, never the bytes.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"o.xv1", std::string("ArdelX\x4D\x00", 8)},
               {"e.xv1", ""},
               {"s.xv1", "Ard"},
               {"t.xv1", std::string("Ardel\0\x4D", 7)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteTempFile(c.name, c.bytes).string();
    const size_t boxes = Boxes().size();
    EXPECT_FALSE(Open(path).model);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text,
              LoadMsgStr1(pm::uiresources::kStrArdelFileFormatModel, path.c_str()));
  }
}

TEST_F(OpenModelTest, OldFileInteractiveStartsTheUpgradeProgramWithAnArgumentVector) {
  pm::procdata::SetFileUpgradeProgram("/opt/processmodeller/bin/fileupgrade");
  const std::string path = WriteTempFile("old \"quoted\" name.xv1", Header(52)).string();
  AnswerBoxes(1);
  const Result r = Open(path, kOpenInteractive);
  EXPECT_FALSE(r.model);
  EXPECT_EQ(r.allocated, 0);
  EXPECT_FALSE(r.file_open);
  EXPECT_EQ(r.revision, 52);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{LoadMsgStr(pm::uiresources::kStrFileFromArdelOlder)});
  EXPECT_EQ(started().calls, 1);
  EXPECT_EQ(started().program, "/opt/processmodeller/bin/fileupgrade");
  EXPECT_EQ(started().args, std::vector<std::string>{path});
}

TEST_F(OpenModelTest, RevisionDecidesByMode) {
  const std::string old52 = WriteTempFile("r52.xv1", Header(52)).string();
  const std::string current = WriteTempFile("r77.xv1", Header(77)).string();
  EXPECT_TRUE(Open(old52, kOpenByProgram).model);
  EXPECT_TRUE(Open(old52, kOpenByUpgrader).model);
  const Result up = Open(current, kOpenByUpgrader);
  EXPECT_FALSE(up.model);
  EXPECT_EQ(up.allocated, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(started().calls, 0);
}

// The revision word is unsigned: 0x8000 to 65535 are revisions newer than
// any, refused as such in every mode, never handed to the upgrade program
// as files older than it reads.
TEST_F(OpenModelTest, ARevisionWordPastTheShortRangeIsNewerNotOlder) {
  for (const unsigned word : {0x8000u, 0xFFFFu}) {
    SCOPED_TRACE(word);
    const std::string path = WriteTempFile("high.xv1", Header(static_cast<short>(word))).string();
    for (const int mode : {kOpenByProgram, kOpenInteractive, kOpenByUpgrader}) {
      SCOPED_TRACE(mode);
      const size_t shown = Boxes().size();
      if (mode != kOpenByUpgrader) AnswerBoxes(1);
      const Result r = Open(path, mode);
      EXPECT_FALSE(r.model);
      EXPECT_GT(r.revision, 77);
      if (mode != kOpenByUpgrader) {
        ASSERT_EQ(Boxes().size(), shown + 1);
        EXPECT_NE(Boxes().back().text.find("newer version"), std::string::npos)
            << Boxes().back().text;
      }
    }
  }
  EXPECT_EQ(started().calls, 0);
}

TEST_F(OpenModelTest, NewerAutosaveCopyIsOfferedAndMissingModelFileUsesTheCopySilently) {
  const std::string path = WriteTempFile("auto.xv1", Header(77)).string();
  const std::string copy = WriteTempFile("auto.xvB", Header(76)).string();
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  boxes_->Answer(IDYES);
  Result r = Open(path);
  EXPECT_EQ(r.filename, path) << "the copy is read, the model keeps its own file";
  EXPECT_EQ(r.revision, 76);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LoadMsgStr(pm::uiresources::kStrTemporaryAutoSaveFile));
  boxes_->Answer(IDNO);
  r = Open(path);
  EXPECT_EQ(r.filename, path);
  EXPECT_EQ(Boxes().size(), 2u);
  // An older copy is not offered.
  fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(Open(path).filename, path);
  EXPECT_EQ(Boxes().size(), 2u);
  fs::remove(path);
  r = Open(path);
  EXPECT_EQ(r.filename, path);
  EXPECT_EQ(r.revision, 76);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(OpenModelTest, RenameTempFileReplacesTheTargetOrSaysWhyNot) {
  const std::string temp = WriteTempFile("r.xvT", "new").string();
  const std::string target = WriteTempFile("r.xv1", "old").string();
  EXPECT_EQ(RenameTempFile(temp.c_str(), target.c_str()), 1);
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(fs::exists(temp));
  // A target that does not exist does not count as an error.
  const std::string temp2 = WriteTempFile("s.xvT", "x").string();
  const std::string fresh = (pm::test::TempDir() / "s.xv1").string();
  EXPECT_EQ(RenameTempFile(temp2.c_str(), fresh.c_str()), 1);
  EXPECT_EQ(ReadFile(fresh), "x");
  AnswerBoxes(3);
  EXPECT_EQ(RenameTempFile(temp.c_str(), target.c_str()), 0);
  EXPECT_EQ(Boxes().back().text, LoadMsgStr1(pm::uiresources::kStrOpenTemporaryFile, temp.c_str()));
  // A read-only target may not be replaced.
  const std::string temp3 = WriteTempFile("t.xvT", "y").string();
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(RenameTempFile(temp3.c_str(), target.c_str()), 0);
  EXPECT_EQ(Boxes().back().text, LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating,
                                             target.c_str(), "Access is denied."));
  EXPECT_EQ(ReadFile(target), "new");
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  // A folder that does not exist cannot take the file.
  const std::string nowhere = (pm::test::TempDir() / "no" / "t.xv1").string();
  EXPECT_EQ(RenameTempFile(temp3.c_str(), nowhere.c_str()), 0);
  EXPECT_EQ(Boxes().back().text.substr(0, 16), "Could not rename");
  EXPECT_TRUE(fs::exists(temp3));
}

class SaveModelTest : public pm::test::ModelFileTest {};

TEST_F(SaveModelTest, OrdinarySaveMarksTheModelSavedAndDropsTheAutosaveCopy) {
  sModel* m = RichModel();
  dirty_mod(m);
  ASSERT_NE(m->mflags & kModelChanged, 0u);
  const std::string path = Path("s.xv1");
  const std::string copy = WriteTempFile("s.xvB", "autosave").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveAutosave, 1), 1);
  EXPECT_NE(ReadFile(copy), "autosave");
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "an autosave leaves the model changed";
  ASSERT_EQ(Save(m, path), 1);
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(Path("s.xvT")));
  EXPECT_STREQ(m->filename, path.c_str());
  EXPECT_EQ(m->revised.year, 2024);
}

// A save replaces the file with a new one: the new file keeps the old one's
// permissions, and a model opened through a symbolic link is written into
// the link's target (beside which the temporary file goes) while the link
// stays a link.
TEST_F(SaveModelTest, SaveKeepsThePermissionsAndWritesThroughASymbolicLink) {
  sModel* m = RichModel();
  const std::string path = Path("private.xv1");
  ASSERT_EQ(Save(m, path), 1);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  for (int mode : {pm::procdata::kSaveOrdinary, pm::procdata::kSaveAutosave}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), mode, 1), 1);
    const std::string written = mode == pm::procdata::kSaveAutosave ? Path("private.xvB") : path;
    EXPECT_EQ(fs::status(written).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }

  const fs::path real = pm::test::TempDir() / "models" / "real.xv1";
  fs::create_directories(real.parent_path());
  ASSERT_EQ(Save(m, real.string()), 1);
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string before = ReadFile(real.string());
  const std::string link = Path("link.xv1");
  fs::create_symlink(real, link);
  farzfree(m->name);
  m->name = pm::procdata::DupText("Renamed through the link");
  ASSERT_EQ(Save(m, link), 1);
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  EXPECT_EQ(fs::read_symlink(link), real);
  EXPECT_NE(ReadFile(real.string()), before) << "the target holds the new save";
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(real.parent_path() / "real.xvT"));
  EXPECT_FALSE(fs::exists(Path("link.xvT")));
  EXPECT_STREQ(m->filename, link.c_str()) << "the model keeps the name it was opened by";
}

// Run by the test below with a file size limit, so that writing the body
// fails half-way (the limit's signal ignored, writes answer "too large").
TEST_F(SaveModelTest, DISABLED_ChildSaveFailsHalfWay) {
  const char* dir = std::getenv("PM_MODEL_SAVE_FAIL_DIR");
  ASSERT_NE(dir, nullptr);
  const char* name = std::getenv("PM_MODEL_SAVE_FAIL_NAME");
  ASSERT_NE(name, nullptr);
  const char* temp = std::getenv("PM_MODEL_SAVE_FAIL_TEMP");
  ASSERT_NE(temp, nullptr);
  sModel* m = RichModel();
  const std::string path = std::string(dir) + "/" + name;
  const std::string before = ReadFile(path);
  ASSERT_FALSE(before.empty());
  dirty_mod(m);
  AnswerBoxes(1);
  EXPECT_EQ(Save(m, path), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // The user's file and the system's reason; the partial file is gone.
  const std::string shown = Boxes()[0].text;
  EXPECT_EQ(shown.rfind("Unable to write to file " + path + ".\n\nThe operating system", 0), 0u)
      << shown;
  EXPECT_EQ(shown.find("The operation completed successfully"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(std::string(dir) + "/" + temp)) << "no partial file stays";
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

// A target whose name ends in "t" or "T" must not be taken for its own
// temporary file (the name with "T" last) and written in place.
struct FailedSaveCase {
  const char* name;
  const char* temp;  // the temporary name the save writes to
};
class FailedSaveTest : public SaveModelTest,
                       public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, FailedWriteNamesTheFileRemovesTheTempFileKeepsTargetAndChangedMark) {
  const FailedSaveCase& c = GetParam();
  sModel* m = RichModel();
  // A target smaller than the limit, so that only the new file is too big.
  sModel* small = NewModel();
  ASSERT_EQ(Save(small, Path(c.name)), 1);
  const auto limit = fs::file_size(Path(c.name)) + 500;
  ASSERT_EQ(Save(m, Path("big.xv1")), 1);
  ASSERT_GT(fs::file_size(Path("big.xv1")), limit);
  setenv("PM_MODEL_SAVE_FAIL_LIMIT", std::to_string(limit).c_str(), 1);
  setenv("PM_MODEL_SAVE_FAIL_DIR", pm::test::TempDir().string().c_str(), 1);
  setenv("PM_MODEL_SAVE_FAIL_NAME", c.name, 1);
  setenv("PM_MODEL_SAVE_FAIL_TEMP", c.temp, 1);
  std::string output;
  const int code =
      pm::test::RunTestInChild("SaveModelTest.DISABLED_ChildSaveFailsHalfWay", limit, &output);
  unsetenv("PM_MODEL_SAVE_FAIL_DIR");
  EXPECT_EQ(code, 0) << "the child's checks failed:\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Names, FailedSaveTest,
                         ::testing::Values(FailedSaveCase{"f.xv1", "f.xvT"},
                                           FailedSaveCase{"f.xvt", "f.xvT.1"},
                                           FailedSaveCase{"g.xvT", "g.xvT.1"}));

TEST_F(SaveModelTest, UncreatableTempFileShowsModelNotSavedWithTheUsersFile) {
  sModel* m = RichModel();
  const std::string path = (pm::test::TempDir() / "no" / "x.xv1").string();
  AnswerBoxes(1);
  EXPECT_EQ(Save(m, path), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelSaved, path.c_str()));
}

// A model file in a folder this user may not write is read-only to them:
// each save says so with the file and the reason, and leaves nothing
// beside it (checked as a plain user: the superuser writes anywhere).
TEST_F(SaveModelTest, AFolderThisUserMayNotWriteNamesTheFileAndTheReasonEachTime) {
  sModel* m = RichModel();
  const fs::path folder = pm::test::TempDir() / "theirs";
  fs::create_directory(folder);
  const std::string path = (folder / "x.xv1").string();
  ASSERT_EQ(Save(m, path), 1);
  const std::string before = ReadFile(path);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  pm::test::LetOthersReach(folder);
  dirty_mod(m);
  pm::test::AsPlainUser([&] {
    AnswerBoxes(2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Save(m, path), 0);
    EXPECT_EQ(Boxes().size(), 2u);
    for (const auto& box : Boxes())
      EXPECT_EQ(box.text, LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating, path.c_str(),
                                      "Access is denied."));
    EXPECT_NE(m->mflags & kModelChanged, 0u);
  });
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"x.xv1"});
  EXPECT_EQ(ReadFile(path), before);
  fs::permissions(folder, fs::perms::owner_all);
}

// A process killed in the middle of saving leaves the old or the new file.
// The child is this test binary running the disabled child test below.
constexpr const char* kChildDir = "PM_MODEL_SAVE_CHILD_DIR";

sModel* BigModel(pm::test::ModelFileTest& t, sModel* m, int variant) {
  for (int i = 0; i < 3000; ++i) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(("activity " + std::to_string(i)).c_str());
    m->acts[a].aval0 = variant;
  }
  (void)t;
  return m;
}

class SaveKillTest : public pm::test::ModelFileTest {
 public:
  using ModelFileTest::RichModel;
};

TEST_F(SaveKillTest, DISABLED_ChildSavesForever) {
  const char* dir = std::getenv(kChildDir);
  ASSERT_NE(dir, nullptr);
  sModel* models[2] = {BigModel(*this, RichModel(), 1), nullptr};
  models[1] = BigModel(*this, RichModel(), 2);
  {
    std::ifstream stat("/proc/self/stat");
    std::string pid;
    stat >> pid;
    std::ofstream(std::string(dir) + "/pid.tmp") << pid;
    fs::rename(std::string(dir) + "/pid.tmp", std::string(dir) + "/pid");
  }
  const std::string target = std::string(dir) + "/k.xv1";
  for (int i = 0;; ++i) Save(models[i % 2], target);
}

TEST_F(SaveKillTest, KilledMidSaveLeavesTheOldOrTheNewFile) {
  char self[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, MAX_PATH), 0u);
  const std::string dir = pm::test::TempDir().string();
  // The two files the child writes, made the same way here.
  std::string expected[2];
  for (int v = 0; v < 2; ++v) {
    sModel* m = BigModel(*this, RichModel(), v + 1);
    ASSERT_EQ(Save(m, Path("e.xv1")), 1);
    expected[v] = ReadFile(Path("e.xv1"));
  }
  ASSERT_NE(expected[0], expected[1]);
  const std::string target = dir + "/k.xv1";
  fs::copy_file(Path("e.xv1"), target);  // the second one is there first
  setenv(kChildDir, dir.c_str(), 1);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    fs::remove(dir + "/pid");
    ASSERT_EQ(pm::platform::SpawnProgram(
                  self, {"--gtest_also_run_disabled_tests",
                         "--gtest_filter=SaveKillTest.DISABLED_ChildSavesForever"}),
              0u);
    int pid = 0;
    for (int wait = 0; wait < 3000 && pid == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(dir + "/pid");
      in >> pid;
    }
    ASSERT_GT(pid, 0) << "the child never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    for (int wait = 0; wait < 500 && kill(pid, 0) == 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string now = ReadFile(target);
    EXPECT_TRUE(now == expected[0] || now == expected[1]) << "size " << now.size();
  }
  unsetenv(kChildDir);
}

}  // namespace
