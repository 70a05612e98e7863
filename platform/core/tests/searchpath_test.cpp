/*
 * Exercises SearchPathA on a real folder tree: a test writes files under the temporary folder,
 * runs the search and compares the full path answered, down to the case of the name on disk. The
 * fixture makes one folder current and lists two others in PATH, so where a test puts a file
 * decides which step of the search finds it. Find wraps the plain call, and the checks of buffer
 * size, file part and given folder lists call SearchPathA directly.
 */
#include "platform/core/searchpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {

namespace fs = std::filesystem;
using pm::test::TempDir;

// The current folder is a fresh one with its own files, PATH names two
// more folders; all three are restored after the test.
class SearchPathTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    oldPath_ = path != nullptr ? path : "";
    fs::create_directories(TempDir() / "cwd");
    fs::create_directories(TempDir() / "p1");
    fs::create_directories(TempDir() / "p2");
    fs::current_path(TempDir() / "cwd");
    std::string list = (TempDir() / "p1").string() + ":" + (TempDir() / "p2").string();
    setenv("PATH", list.c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  static void Touch(const fs::path& p) {
    pm::test::WriteTempFile(fs::relative(p, TempDir()).string(), "x");
  }

  static std::string Find(const char* name, const char* extension = nullptr) {
    char buffer[MAX_PATH];
    DWORD n = SearchPathA(nullptr, name, extension, sizeof buffer, buffer, nullptr);
    // On success n leaves out the terminator, so exactly n characters are taken.
    return n == 0 ? std::string() : std::string(buffer, n);
  }

  std::string oldPath_;
};

TEST_F(SearchPathTest, CurrentFolderThenPathInOrderWithoutCase) {
  Touch(TempDir() / "cwd" / "Both.tgt");
  Touch(TempDir() / "p1" / "both.tgt");
  Touch(TempDir() / "p1" / "First.TGT");
  Touch(TempDir() / "p2" / "first.tgt");
  Touch(TempDir() / "p2" / "second.tgt");
  fs::create_directories(TempDir() / "p1" / "second.tgt");  // a folder is never found
  EXPECT_EQ(Find("BOTH.TGT"), (TempDir() / "cwd" / "Both.tgt").string());
  EXPECT_EQ(Find("first.tgt"), (TempDir() / "p1" / "First.TGT").string());
  EXPECT_EQ(Find("second.tgt"), (TempDir() / "p2" / "second.tgt").string());
  EXPECT_EQ(Find("second", ".tgt"), (TempDir() / "p2" / "second.tgt").string());
  EXPECT_EQ(Find("nowhere.tgt"), "");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(SearchPathTest, ProgramFolderComesBeforePath) {
  char program[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, program, sizeof program);
  ASSERT_GT(n, 0u);
  fs::path self(std::string(program, n));
  // A rival with the program's own name in the first PATH folder; getting self back shows the
  // program's folder was searched earlier.
  Touch(TempDir() / "p1" / self.filename());
  EXPECT_EQ(Find(self.filename().c_str()), self.string());
}

TEST_F(SearchPathTest, SmallBufferAnswersTheSizeNeededAndGivenFoldersReplaceTheDefault) {
  Touch(TempDir() / "p2" / "a.tgt");
  const std::string full = (TempDir() / "p2" / "a.tgt").string();
  char small[4] = "old";
  // Too small a buffer answers the size with the terminator, one more than the length answered on
  // success, and leaves the buffer as it was.
  EXPECT_EQ(SearchPathA(nullptr, "a.tgt", nullptr, sizeof small, small, nullptr), full.size() + 1);
  EXPECT_STREQ(small, "old");
  char buffer[MAX_PATH];
  char* part = nullptr;
  std::string folders = (TempDir() / "cwd").string() + ";" + (TempDir() / "p2").string();
  EXPECT_EQ(SearchPathA(folders.c_str(), "A.tgt", nullptr, sizeof buffer, buffer, &part),
            full.size());
  EXPECT_STREQ(part, "a.tgt");
  // PATH still names p2, which holds a.tgt, yet a list with just cwd finds nothing.
  EXPECT_EQ(SearchPathA((TempDir() / "cwd").string().c_str(), "a.tgt", nullptr, sizeof buffer,
                        buffer, nullptr),
            0u);
  // A name with a folder part is only looked up as given.
  EXPECT_EQ(Find("../p2/a.tgt"), full);
  EXPECT_EQ(Find("sub/a.tgt"), "");
}

}  // namespace
