/*
 * Checks the path helpers in two ways: splitting as pure text, and lookup against a real temporary
 * tree. The splitting cases name paths that need not exist, while the lookup cases build one file
 * and reach it through different spellings. Both tests are tables walked by a loop, with
 * `SCOPED_TRACE` naming the failing row, so a new case is one more line.
 */
#include "platform/core/file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {

namespace fs = std::filesystem;
using pm::platform::FileExists;
using pm::platform::FolderOf;
using pm::platform::FolderWithSeparatorOf;
using pm::platform::PathExists;

// `folder` is the expected text without its last separator and `withSeparator` the same text with
// it; they are equal when the folder is a root or empty.
struct FolderCase {
  const char* path;
  const char* folder;
  const char* withSeparator;
};

// In `mixed\seps/file.txt` the last separator is the slash at index 10, so the folder is
// `mixed\seps` and the other form keeps that slash. A root keeps its only separator in both forms,
// and the colon in `C:a.xv1` does not count as one.
TEST(FolderOf, CutsBeforeTheLastSeparatorOfEitherKind) {
  const FolderCase cases[] = {
      {"/home/lee/models/a.xv1", "/home/lee/models", "/home/lee/models/"},
      {"C:\\Models\\a.xv1", "C:\\Models", "C:\\Models\\"},
      {"mixed\\seps/file.txt", "mixed\\seps", "mixed\\seps/"},
      {"back/slash\\last", "back/slash", "back/slash\\"},
      {"/a.xv1", "/", "/"},
      {"\\a.xv1", "\\", "\\"},
      {"a.xv1", "", ""},
      {"", "", ""},
      {"folder/", "folder", "folder/"},
      {"C:a.xv1", "", ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FolderWithSeparatorOf(c.path), c.withSeparator);
  }
}

// A file found as the file layer opens it: either separator, any case; a
// folder exists but does not count as a file; the last error a caller set stays.
TEST(PathExists, FindsFilesAndFoldersAsTheFileLayerOpensThem) {
  const fs::path file = pm::test::WriteTempFile("paths/Sub/Model.xv1", "x");
  const std::string root = (pm::test::TempDir() / "paths").string();
  struct Case {
    std::string path;
    bool exists;
    bool isFile;
  } cases[] = {
      {file.string(), true, true},
      {root + "\\Sub\\Model.xv1", true, true},
      {root + "/sub/MODEL.XV1", true, true},
      {root + "/Sub", true, false},
      {root + "/Sub/", true, false},
      {root + "/Sub/none.xv1", false, false},
      {root + "/none/Model.xv1", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An arbitrary nonzero code set before both calls; it must survive a miss as well as a hit,
    // although the lookup itself may fail inside.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(PathExists(c.path), c.exists);
    EXPECT_EQ(FileExists(c.path), c.isFile);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
}

}  // namespace
