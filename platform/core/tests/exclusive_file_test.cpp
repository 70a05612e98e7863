// Exclusive creation: nothing already at the name is ever written through.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/exclusive_file.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace fs = std::filesystem;
using pm::platform::ExclusiveFile;

namespace {

// The braces end the life of `file` before the permissions are read, so the mode is checked on a
// file that is already closed.
TEST(ExclusiveFile, CreatesAnOwnerOnlyFileAndWritesAllBytes) {
  const fs::path path = pm::test::TempDir() / "log.html";
  {
    auto file = ExclusiveFile::Create(path.string());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Write("first "));
    EXPECT_TRUE(file->Write("second"));
    // This reads by name while `file` is still open, so both writes must have reached the file by
    // the time `Write` returned.
    EXPECT_EQ(pm::test::ReadFile(path), "first second");  // no buffer of ours
  }
  const auto perms = fs::status(path).permissions();
  // Only the group and others bits are compared: 0600 passes, 0640 would leave group_read and
  // fail.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST(ExclusiveFile, RefusesEveryNameThatIsTaken) {
  const fs::path victim = pm::test::WriteTempFile("victim.txt", "keep me");
  const fs::path dir = pm::test::TempDir();
  fs::create_symlink(victim, dir / "link");
  // An open that followed this link would create `missing` and succeed, which the last check of
  // the test would catch.
  fs::create_symlink(dir / "missing", dir / "dangling");
  fs::create_directory(dir / "folder");
  for (const char* name : {"victim.txt", "link", "dangling", "folder"}) {
    SCOPED_TRACE(name);
    // Cleared on each pass, so a code left by the previous name cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(ExclusiveFile::Create((dir / name).string()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  }
  EXPECT_EQ(pm::test::ReadFile(victim), "keep me");
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ExclusiveFile, MissingFolderFails) {
  // The folder `no` does not exist, and `Create` is expected to fail rather than make it.
  EXPECT_FALSE(ExclusiveFile::Create((pm::test::TempDir() / "no" / "log").string()));
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_FALSE(ExclusiveFile::Create(""));
}

}  // namespace
