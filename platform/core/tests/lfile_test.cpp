/*
 * Runs the old `_l` file calls against real temporary files: one full round trip, then the
 * failures with their error codes. The calls share a file position, so the order of reads, writes
 * and seeks matters to the expected numbers.
 */
#include "platform/core/lfile.h"

#include <gtest/gtest.h>

#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {

TEST(LFile, CreateWriteSeekReadAndCloseRoundTrip) {
  std::string path = (pm::test::TempDir() / "a.bin").string();
  HFILE f = _lcreat(path.c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
  // Origin 0 counts from the start, 1 from the current position and 2 from the end. After the read
  // reaches 11, moving by -5 lands on 6 again.
  EXPECT_EQ(_llseek(f, 6, 0), 6);
  char buf[16] = {};
  EXPECT_EQ(_lread(f, buf, sizeof buf), 5u);  // short at the end: fewer bytes, no error
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(_llseek(f, -5, 1), 6);
  EXPECT_EQ(_llseek(f, 0, 2), 11);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // closed twice
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  f = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  // Read and write return an unsigned count, so the failure value has to be cast to compare.
  EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));  // read-only handle
  EXPECT_EQ(_lclose(f), 0);
}

TEST(LFile, BadHandlesPathsAndOriginsFailWithTheirErrors) {
  EXPECT_EQ(_lopen((pm::test::TempDir() / "missing").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  char b;
  // 0 is refused as well, although it is the descriptor number of standard input.
  for (HFILE bad : {0, -1, 9999}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(_lread(bad, &b, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR);
  }
  HFILE f = _lcreat((pm::test::TempDir() / "b").c_str(), 0);
  EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The origin is valid here, but the target would lie before the start of the file.
  EXPECT_EQ(_llseek(f, -1, 0), HFILE_ERROR);
  _lclose(f);
}

}  // namespace
