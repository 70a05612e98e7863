/*
 * Checks text streams by writing or planting raw bytes in a temporary file and comparing what is
 * on disk with what Get returns. One helper reads the disk bytes untranslated and the other drains
 * a stream up to kEof, so each side of the line-end translation is checked by itself.
 */
#include "platform/core/text_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/testing/test_env.h"

namespace {

using pm::platform::TextStream;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadAll(const std::string& path) {
  auto in = TextStream::Open(path, TextStream::Mode::kRead);
  std::string text;
  // A stream that did not open gives an empty text. The int keeps kEof apart from byte values
  // until after the comparison.
  for (int c; in && (c = in->Get()) != TextStream::kEof;) text += static_cast<char>(c);
  return text;
}

TEST(TextStream, LineFeedsAreCarriageReturnAndLineFeedOnDisk) {
  const std::string path = (pm::test::TempDir() / "text.txt").string();
  {
    auto out = TextStream::Open(path, TextStream::Mode::kWrite);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Write(std::string("a\nb\rc\r\n\xFF")));
    EXPECT_TRUE(out->Close());
  }
  // Each LF gains a CR even where one already stands before it, so the written CR LF becomes CR CR
  // LF.
  EXPECT_EQ(Bytes(path), "a\r\nb\rc\r\r\n\xFF");
  // CR LF reads as LF; a lone CR and a 0xFF byte stay what they are.
  EXPECT_EQ(ReadAll(path), "a\nb\rc\r\n\xFF");
}

TEST(TextStream, ACarriageReturnAtTheEndOfABufferStillPairs) {
  const std::string path = (pm::test::TempDir() / "long.txt").string();
  // With 65535 bytes before it, the CR is byte 65536 and its LF starts the next 64 KiB block; the
  // other lengths put the pair wholly before or after that edge.
  for (std::size_t before : {65535u, 65534u, 65536u}) {
    SCOPED_TRACE(before);
    std::ofstream(path, std::ios::binary) << std::string(before, 'x') << "\r\ny\r";
    const std::string text = ReadAll(path);
    EXPECT_EQ(text, std::string(before, 'x') + "\ny\r");
  }
}

TEST(TextStream, UngetGivesTheByteAgainAndMissingFilesDoNotOpen) {
  const std::string path = (pm::test::TempDir() / "unget.txt").string();
  std::ofstream(path, std::ios::binary) << "ab\r\n";
  auto in = TextStream::Open(path, TextStream::Mode::kRead);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Get(), 'a');
  in->Unget('a');
  EXPECT_EQ(in->Get(), 'a');
  EXPECT_EQ(in->Get(), 'b');
  EXPECT_EQ(in->Get(), '\n');
  // The pair goes back as the one translated character.
  in->Unget('\n');
  EXPECT_EQ(in->Get(), '\n');
  EXPECT_EQ(in->Get(), TextStream::kEof);
  EXPECT_EQ(
      TextStream::Open((pm::test::TempDir() / "none" / "x").string(), TextStream::Mode::kRead),
      nullptr);
  EXPECT_EQ(
      TextStream::Open((pm::test::TempDir() / "none" / "x").string(), TextStream::Mode::kWrite),
      nullptr);
}

}  // namespace
