// The log dialog's reading of archive files: a new file from the layer's
// writer is exactly the 289-byte header, a shorter file has no figures, a
// header patched at known offsets reads back what was written there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/testing/test_env.h"
#include "repository/repodialogs/log_archive.h"

namespace {

using pm::repodialogs::ArchiveFileState;

// Stores v low byte first over four bytes already in b, so at + 4 must not pass its size; 1000000
// (0x000F4240) becomes 40 42 0F 00.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(LogArchiveFile, NewFileIsTheHeaderAloneAndReadsBack) {
  const std::string file = (pm::test::TempDir() / "new.arc").string();
  ASSERT_TRUE(pm::repocore::CreateTraceArchive(file.c_str(), "Repo1"));
  const std::string bytes = pm::test::ReadFile(file);
  ASSERT_EQ(bytes.size(), 289u);
  // The explicit length 5 keeps the terminating zero in the comparison; a plain literal would stop
  // after four characters.
  EXPECT_EQ(bytes.substr(0, 5), std::string("ujm*\0", 5));
  // The name starts at offset 9, and c_str() ends it at the first zero, so padding after it isn't
  // compared.
  EXPECT_EQ(std::string(bytes.c_str() + 9), "Repo1");
  // 265 + 24 = 289, so this covers the rest of the header, where the figures lie.
  EXPECT_EQ(bytes.substr(265), std::string(24, '\0'));
  ARCHIVE_HEADER h;
  ASSERT_EQ(pm::repodialogs::ReadArchiveFile(file, h), ArchiveFileState::kHeader);
  EXPECT_STREQ(h.repository, "Repo1");
  EXPECT_EQ(h.count, 0u);
  EXPECT_EQ(h.firstTime, 0);
}

TEST(LogArchiveFile, PatchedFiguresReadBackAndShortOrMissingFilesHaveNone) {
  std::string bytes(289, '\0');
  std::memcpy(bytes.data(), "ujm*", 4);
  Put32(bytes, 265, 7);
  Put32(bytes, 269, 1000000);
  Put32(bytes, 281, 1700000000);
  // The last figure fills bytes 285 to 288, ending exactly at the header's end.
  Put32(bytes, 285, 1700000100);
  ARCHIVE_HEADER h;
  const auto full = pm::test::WriteTempFile("full.arc", bytes).string();
  ASSERT_EQ(pm::repodialogs::ReadArchiveFile(full, h), ArchiveFileState::kHeader);
  EXPECT_EQ(h.count, 7u);
  EXPECT_EQ(h.length, 1000000u);
  EXPECT_EQ(h.firstTime, 1700000000);
  EXPECT_EQ(h.lastTime, 1700000100);
  // One byte less cuts into the last figure. h still holds 7 from the read above, so the zero
  // count shows that a failed read resets it.
  const auto shorter = pm::test::WriteTempFile("short.arc", bytes.substr(0, 288)).string();
  EXPECT_EQ(pm::repodialogs::ReadArchiveFile(shorter, h), ArchiveFileState::kShort);
  EXPECT_EQ(h.count, 0u);
  EXPECT_EQ(pm::repodialogs::ReadArchiveFile((pm::test::TempDir() / "none.arc").string(), h),
            ArchiveFileState::kNoFile);
  EXPECT_EQ(pm::repodialogs::ReadArchiveFile("", h), ArchiveFileState::kNoFile);
}

}  // namespace
