// The keyword file of the UDP keyword dictionary: lines read, files written
// in one safe save, failures that keep the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/keyword_file.h"
#include "platform/core/testing/test_env.h"

namespace {

using pm::gridcells::KeywordLines;
using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string bytes;
  Lines lines;
  bool blank;
};

TEST(KeywordFileTest, LinesEndInCrLfOrLfAndABlankLineStops) {
  const SplitCase cases[] = {
      {"crlf", "Cost\r\nTime\r\n", {"Cost", "Time"}, false},
      {"lf and an unterminated last line",
       "Cost\nTime\nQuality",
       {"Cost", "Time", "Quality"},
       false},
      {"trailing CRs and LFs go", "Cost\r\r\n", {"Cost"}, false},
      {"blank line stops, lines before it stay", "One\r\n\r\nTwo\r\n", {"One"}, true},
      {"a lone CR line is blank", "One\n\r\nTwo", {"One"}, true},
      {"empty file", "", {}, false},
      {"inner blanks kept", " Spaced name \n", {" Spaced name "}, false},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeywordLines read = pm::gridcells::SplitKeywordLines(c.bytes);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.blankLine, c.blank);
  }
}

TEST(KeywordFileTest, ALongLineIsReadInPiecesOfTheReadLimit) {
  const std::string longLine(5000, 'k');
  const KeywordLines read = pm::gridcells::SplitKeywordLines(longLine + "\r\nNext\r\n");
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[0].size(), 4093u);
  EXPECT_EQ(read.lines[1].size(), 5000u - 4093u);
  EXPECT_EQ(read.lines[2], "Next");
}

TEST(KeywordFileTest, WritesEachKeywordWithCrLfAndAnEmptyListAsAnEmptyFile) {
  const auto dir = pm::test::TempDir();
  const std::string path = (dir / "keywords.txt").string();
  EXPECT_EQ(pm::gridcells::WriteKeywordFile(path, {"Cost", "", "Time"}),
            pm::uiresources::StringId{});
  EXPECT_EQ(pm::test::ReadFile(path), "Cost\r\nTime\r\n");
  EXPECT_EQ(pm::gridcells::WriteKeywordFile(path, {""}), pm::uiresources::StringId{});
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(pm::test::ReadFile(path), "");
  bool opened = false;
  EXPECT_EQ(pm::gridcells::WriteKeywordFile(path, {"Back"}), pm::uiresources::StringId{});
  EXPECT_EQ(pm::gridcells::ReadKeywordFile(path, opened).lines, Lines{"Back"});
  EXPECT_TRUE(opened);
  pm::gridcells::ReadKeywordFile((dir / "missing.txt").string(), opened);
  EXPECT_FALSE(opened);
}

TEST(KeywordFileTest, AFileThatCannotBeMadeAnswersCouldNotOpenFile) {
  const std::string path = (pm::test::TempDir() / "no" / "keywords.txt").string();
  EXPECT_EQ(pm::gridcells::WriteKeywordFile(path, {"Cost"}), pm::uiresources::kStrOpenFile);
}

// Run in a child whose files may not grow beyond the limit.
// A keyword file in a folder named with an accent is the one the system
// names so (the program's path is 1252 text, the system's names UTF-8).
TEST(KeywordFileTest, AFileInAFolderWithAnAccentIsTheOneRead) {
  const std::string path =
      pm::test::WriteUnderAccentedFolder("words.txt", "wanted\r\n", "other\r\n");
  bool opened = false;
  const KeywordLines read = pm::gridcells::ReadKeywordFile(path, opened);
  ASSERT_TRUE(opened);
  EXPECT_EQ(read.lines, Lines{"wanted"});
}

TEST(KeywordFileTest, DISABLED_ChildWriteFailsOnAFullDisk) {
  const char* path = std::getenv("PM_KEYWORD_FILE");
  ASSERT_NE(path, nullptr);
  const std::vector<std::string> many(2000, "A keyword long enough to fill the disk");
  EXPECT_EQ(pm::gridcells::WriteKeywordFile(path, many),
            pm::uiresources::kStrUnableWriteExportAborted);
}

TEST(KeywordFileTest, AFailedWriteAnswersUnableToWriteAndKeepsTheOldFile) {
  const auto path = pm::test::WriteTempFile("out/keywords.txt", "Old\r\n");
  setenv("PM_KEYWORD_FILE", path.c_str(), 1);
  std::string output;
  const int code = pm::test::RunTestInChild("KeywordFileTest.DISABLED_ChildWriteFailsOnAFullDisk",
                                            4096, &output);
  unsetenv("PM_KEYWORD_FILE");
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(pm::test::ReadFile(path), "Old\r\n");
  for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
    EXPECT_EQ(e.path().filename(), "keywords.txt") << "no temporary file stays";
}

}  // namespace
