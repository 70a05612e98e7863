// The delimited text of dictionaries on byte strings: writing exact bytes,
// cutting records and fields under each setting, the extension rule and the
// round trip through a written file.
#include "modelstudio/exchange/core/delimited_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modelstudio/exchange/core/record_storage.h"
#include "platform/core/testing/test_env.h"

namespace pm::test {
namespace {

using pm::exchange::DelimitedFormat;
using Fields = std::vector<std::string>;

// A qualifier of 0 means that fields are written and read without one. With the default sub-field
// delimiter, a line feed, list items keep the line feeds between them.
DelimitedFormat Format(const char* field, char qualifier, const char* sub = "\n") {
  DelimitedFormat f;
  f.fieldDelimiter = field;
  f.SetTextQualifier(qualifier);
  f.subFieldDelimiter = sub;
  return f;
}

// Every record cut into fields.
std::vector<Fields> Read(const std::string& text, const DelimitedFormat& f) {
  std::vector<Fields> rows;
  // Records are cut first and fields second, the same settings serving both steps.
  for (const std::string& r : pm::exchange::CutRecords(text, f))
    rows.push_back(pm::exchange::CutFields(r, f));
  return rows;
}

TEST(ConvertNewLinesToCRLF, MakesEveryBareLineFeedCrLfAndLeavesEmptyText) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A line feed that already follows a carriage return is left alone, so "\r\r\n" keeps its extra
  // carriage return. Two bare line feeds in a row each get one of their own.
  for (const Case& c :
       {Case{"a\r\nb\nc\n", "a\r\nb\r\nc\r\n"}, Case{"", ""}, Case{"\n\n", "\r\n\r\n"},
        Case{"no breaks", "no breaks"}, Case{"\r\r\n", "\r\r\n"}}) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    ConvertNewLinesToCRLF(text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(DelimitedTextWriting, WritesQualifiedAndPlainRecordsByteForByte) {
  const Fields header = {"Name", "Definition"};
  const Fields record = {"Lab \"A\"", "two\r\nlines"};
  std::string out;
  const DelimitedFormat quoted = Format(",", '"');
  pm::exchange::AppendRecord(out, header, {}, quoted);
  pm::exchange::AppendRecord(out, record, {}, quoted);
  // A delimiter follows every field, the last one too. Within qualifiers a quote is doubled and
  // the CR LF of the value shrinks to a line feed, so that CR LF marks only the end of a record.
  EXPECT_EQ(out, "\"Name\",\"Definition\",\r\n\"Lab \"\"A\"\"\",\"two\nlines\",\r\n");

  out.clear();
  const DelimitedFormat plain = Format(",", 0);
  pm::exchange::AppendRecord(out, header, {}, plain);
  pm::exchange::AppendRecord(out, record, {}, plain);
  // Without a qualifier nothing protects a line break, so it becomes a blank, and the quotes stay
  // single.
  EXPECT_EQ(out, "Name,Definition,\r\nLab \"A\",two lines,\r\n");
}

TEST(DelimitedTextWriting, ListValuesTakeTheSubFieldDelimiterAndEmptyFieldsAreQualified) {
  std::string out;
  // The second argument list marks by position which fields are lists. Only "red\ngreen\r\nblue"
  // is one here, and its bare line feed turns into a semicolon.
  pm::exchange::AppendRecord(out, {"K", "red\ngreen\r\nblue", ""}, {false, true, false},
                             Format(",", '"', ";"));
  // The CR LF item break is not a sub-field break: its CR goes, its LF stays.
  EXPECT_EQ(out, "\"K\",\"red;green\nblue\",\"\",\r\n");
  out.clear();
  // The delimiter itself cannot stand in an unqualified value, so the tab becomes a blank. The
  // comma is no delimiter here and stays.
  pm::exchange::AppendRecord(out, {"a,b\tc"}, {}, Format("\t", 0));
  EXPECT_EQ(out, "a,b c\t\r\n");
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores, as GoogleTest requires.
struct ReadCase {
  const char* name;
  std::string text;
  DelimitedFormat format;
  std::vector<Fields> rows;
};

class DelimitedTextReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DelimitedTextReading, CutsRecordsAndFieldsAsTheSettingsSay) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(Read(c.text, c.format), c.rows);
}

// The cases fix how a record ends: at CR LF if the file has one, otherwise at a line feed,
// otherwise at a carriage return. CR LF cuts even between qualifiers, whereas in a line feed file
// a qualified line feed stays in the value. Within a record, blanks around a field go first, then
// a matching pair of qualifiers, then doubled ones become single. An unmatched qualifier is kept
// as text.
const ReadCase kReadCases[] = {
    {"LastRecordWithoutCrLfStillCounts", "a,b\r\nc,d", Format(",", '"'), {{"a", "b"}, {"c", "d"}}},
    {"BlankLineSkippedWithQualifier", "a\r\n\r\nb\r\n", Format(",", '"'), {{"a"}, {"b"}}},
    {"BlankLineIsEmptyRowWithoutQualifier", "a\r\n\r\nb\r\n", Format(",", 0), {{"a"}, {""}, {"b"}}},
    {"LeadingCrLfSkippedWithQualifier", "\r\na\r\n", Format(",", '"'), {{"a"}}},
    {"DelimiterBetweenQualifiersDoesNotSplit", "\"x, y\",z\r\n", Format(",", '"'), {{"x, y", "z"}}},
    {"UnmatchedQualifierTakesTheRest", "a,\"b,c,d\r\n", Format(",", '"'), {{"a", "\"b,c,d"}}},
    {"DoubledQualifiersBecomeSingle",
     "\"say \"\"hi\"\"\",x",
     Format(",", '"'),
     {{"say \"hi\"", "x"}}},
    {"BlanksTrimmedBeforeQualifiersGo", "  \"a\"  ,\t b \r\n", Format(",", '"'), {{"a", "b"}}},
    {"TrailingDelimiterGivesOneEmptyField", "a,b,\r\n", Format(",", '"'), {{"a", "b", ""}}},
    {"SubFieldDelimiterInPlainTextBecomesLineFeed",
     "x;y\tz\r\n",
     Format("\t", 0, ";"),
     {{"x\ny", "z"}}},
    {"LoneLineFeedDoesNotEndRecord", "a\nb,c\r\n", Format(",", '"'), {{"a\nb", "c"}}},
    {"LineFeedEndsRecordsOfAFileWithoutCrLf",
     "a,b\nc,d\n",
     Format(",", '"'),
     {{"a", "b"}, {"c", "d"}}},
    {"CarriageReturnEndsRecordsOfAFileWithoutLineFeeds",
     "a,b\rc,d",
     Format(",", '"'),
     {{"a", "b"}, {"c", "d"}}},
    {"LineFeedInsideQualifiedValueOfALineFeedFileStays",
     "\"x\ny\",z\n\nw\n",
     Format(",", '"'),
     {{"x\ny", "z"}, {"w"}}},
    {"BlankLineOfALineFeedFileIsEmptyRowWithoutQualifier",
     "a\n\nb\n",
     Format(",", 0),
     {{"a"}, {""}, {"b"}}},
    {"OneCharacterRestStoredAsItStands", "a, ", Format(",", '"'), {{"a", " "}}},
    {"QualifierInsideFieldDoesNotSplitRecordAtCrLf",
     "\"a\r\nb\"\r\n",
     Format(",", '"'),
     {{"\"a"}, {"b\""}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedTextReading, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelimitedTextReading, ExtensionChoosesFieldAndSubFieldDelimiters) {
  struct Case {
    const char* path;
    const char* subBefore;
    const char* field;
    const char* sub;
  };
  // The extension is compared without regard to case: txt gives a tab and the others here a comma,
  // as does a path without an extension. The sub-field delimiter changes only if it equals the new
  // field delimiter, to a comma beside a tab and to a line feed beside a comma. A semicolon set
  // before a.CsV therefore stays.
  for (const Case& c : {Case{"/x/roles.TXT", ",", "\t", ","}, Case{"/x/roles.txt", "\t", "\t", ","},
                        Case{"/x/a.csv", ",", ",", "\n"}, Case{"/x/a.CsV", ";", ",", ";"},
                        Case{"/x/a.dat", "\n", ",", "\n"}, Case{"/x/txt", "\n", ",", "\n"}}) {
    SCOPED_TRACE(c.path);
    DelimitedFormat f;
    f.subFieldDelimiter = c.subBefore;
    pm::exchange::ApplyExtensionRule(c.path, f);
    EXPECT_EQ(f.fieldDelimiter, c.field);
    EXPECT_EQ(f.subFieldDelimiter, c.sub);
  }
}

TEST(DelimitedTextReading, KeywordListWithSemicolonSubFieldsReadsBackAsTwoItems) {
  const DelimitedFormat f = Format(",", '"', ";");
  std::string out;
  // The file holds "red;green". Reading turns the semicolon back into a line feed, and the
  // delimiter after the last field yields the empty third one.
  pm::exchange::AppendRecord(out, {"Colour", "red\ngreen"}, {false, true}, f);
  EXPECT_EQ(Read(out, f), (std::vector<Fields>{{"Colour", "red\ngreen", ""}}));
}

TEST(DelimitedTextReading, WrittenFileReadsBackWithOneEmptyColumnAtTheRight) {
  // The values hold what could break a cut: quotes, a line break, a comma, a semicolon and outer
  // blanks. With the third format "x;y" contains the field delimiter and is saved only by its
  // qualifiers.
  const std::vector<Fields> rows = {
      {"Name", "Definition", "Note"}, {"Lab \"A\"", "two\nlines", ""}, {"B, C", "x;y", " padded "}};
  for (const DelimitedFormat& f :
       {Format(",", '"'), Format("\t", '\'', ","), Format(";", '"', "|")}) {
    SCOPED_TRACE(f.fieldDelimiter);
    std::string text;
    for (const Fields& r : rows) pm::exchange::AppendRecord(text, r, {}, f);
    const std::string path = (TempDir() / "round.dat").string();
    // Binary mode keeps the CR LF bytes as written. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before it is read back.
    std::ofstream(path, std::ios::binary) << text;
    std::string back;
    ASSERT_TRUE(pm::exchange::ReadDelimitedFile(path, back));
    std::vector<Fields> expected = rows;
    // The delimiter written after the last field reads back as one more, empty field.
    for (Fields& r : expected) r.push_back("");
    // Blanks inside the qualifiers survive the trimming.
    // The sub-field delimiter inside a plain text reads back as a line feed.
    if (f.subFieldDelimiter == ",") expected[2][0] = "B\n C";
    EXPECT_EQ(Read(back, f), expected);
  }
}

TEST(DelimitedTextReading, FileIsReadUpToItsFirstNulAndMissingFileIsEmpty) {
  const std::string path = (TempDir() / "nul.csv").string();
  // The length is given because a string built from the bare literal would end at its NUL. The 11
  // bytes are 5 for the first record, the NUL, and 5 for the second.
  std::ofstream(path, std::ios::binary) << std::string("a,b\r\n\0c,d\r\n", 11);
  std::string text;
  ASSERT_TRUE(pm::exchange::ReadDelimitedFile(path, text));
  EXPECT_EQ(text, "a,b\r\n");
  // A failed read also empties the text, which still held the record from the read before.
  EXPECT_FALSE(pm::exchange::ReadDelimitedFile((TempDir() / "none.csv").string(), text));
  EXPECT_EQ(text, "");
}

// A file chosen in a folder named with an accent is the one the system
// names so (the program's path is 1252 text, the system's names UTF-8).
TEST(DelimitedTextReading, AFileInAFolderWithAnAccentIsTheOneRead) {
  const std::string path = pm::test::WriteUnderAccentedFolder("in.csv", "wanted\r\n", "other\r\n");
  std::string text;
  ASSERT_TRUE(pm::exchange::ReadDelimitedFile(path, text));
  EXPECT_EQ(text, "wanted\r\n");
}

TEST(DelimitedTextSettings, EmptyDelimiterTextsAreIgnored) {
  DelimitedFormat f;
  EXPECT_FALSE(f.SetFieldDelimiter(""));
  EXPECT_FALSE(f.SetSubFieldDelimiter(""));
  // The comma gives false on a fresh format, so false does not by itself mean that the text was
  // empty. The tab gives true and is stored.
  EXPECT_FALSE(f.SetFieldDelimiter(","));
  EXPECT_TRUE(f.SetFieldDelimiter("\t"));
  EXPECT_EQ(f.fieldDelimiter, "\t");
  EXPECT_EQ(f.subFieldDelimiter, "\n");
  f.SetTextQualifier(0);
  // A qualifier of 0 is stored as an empty text, not as a text of one NUL character.
  EXPECT_EQ(f.textQualifier, "");
}

}  // namespace
}  // namespace pm::test
