// The delimited-text driver through its export positions: the bytes it
// writes, its questions and refusals, and what the import calls deliver
// from files it wrote and from hand-made ones.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"

#include "repository/drivers/testing/ascii_reader.h"

namespace pm::ascii::testing {
namespace {

// Binary mode keeps each CR, LF and 0xFF byte as it is on disk. A file that cannot be opened gives
// an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// driver opens the file. Earlier content is replaced.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test runs on a freshly loaded driver with an export database open and no output file yet. A
// test creates the table, sends values and compares the bytes that Close returns.
class AsciiDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api.Load(module_)) << platform::LastLoadError();
    // The last argument 0 opens the database for export; with 1 the header blocks are refused, as
    // a later test shows.
    db = api.OpenDatabase(nullptr, nullptr, nullptr, 0);
    ASSERT_NE(db, nullptr);
    path = (test::TempDir() / "export.txt").string();
    // A file left by an earlier test would make CreateTable ask about replacing it, with no answer
    // scripted.
    std::filesystem::remove(path);
  }
  // This runs even when SetUp stopped at a failed assertion, hence the two checks. The database is
  // closed before the library is freed because CloseDatabase lives in that library.
  void TearDown() override {
    if (db) api.CloseDatabase(db);
    if (module_) FreeLibrary(module_);
  }
  // A file of the given rows; each row's texts are written quoted.
  void Create(int count = 0) { ASSERT_EQ(api.CreateTable(db, path.c_str(), nullptr, count), 0); }
  // Reading after CloseTable gives the finished file. The check is an EXPECT because a fatal
  // assertion cannot be used in a function that returns a value.
  std::string Close() {
    EXPECT_EQ(api.CloseTable(db), 0);
    return Bytes(path);
  }

  Api api{};
  HGLOBAL db = nullptr;
  std::string path;
  // Answers must be queued before the driver call that shows the box, since the box is answered
  // inside that call.
  platform::ScopedService<platform::ScriptedMessageBox> box;

 private:
  HMODULE module_ = nullptr;
};

// One block is compared byte for byte; the loop then checks the frame, table name, column count
// and commas of each block.
TEST_F(AsciiDriverTest, HeaderBlocksNameTheirTablesWithTheirColumns) {
  Create();
  ASSERT_EQ(api.AppendExportInit(db, 10), 0);
  EXPECT_EQ(Close(),
            "/*\r\nCREATE TABLE TEXT_BLOCK\r\n"
            "      (TEXT_BLOCK_ID            INTEGER NOT NULL,\r\n"
            "       TEXT_BLOCK_TYPE          CHAR(6) NOT NULL,\r\n"
            "       DIAG_ID                  INTEGER NOT NULL,\r\n"
            "       TEXT_BLOCK_TEXT          INTEGER\r\n"
            ");\r\n*/\r\n");

  // The position in this list is the number passed to AppendExportInit, so the order matters:
  // TEXT_BLOCK is entry 10, the block compared above.
  const struct {
    const char* table;
    int columns;
  } blocks[] = {{"ENTITY_INDEX", 9},
                {"ENT_PHYSICAL_PV", 8},
                {"TEVRO_ATTRIBUTE", 14},
                {"TEVRO_ENTITY", 9},
                {"DIAGRAM_OPTION", 5},
                {"TEVRO_RELATIONSHIP", 23},
                {"TEVRO_SUBTYPE_REL", 4},
                {"TEVRO_DIAG_VIEW_OBJ", 34},
                {"IDX_MBR_PHYS_PV", 10},
                {"INDEX_MEMBER", 8},
                {"TEXT_BLOCK", 4},
                {"PHYSICAL_OBJECT", 5},
                {"PHYS_OBJ_PROP_VALUE", 7},
                {"TVR_TEXT", 3},
                {"INDEX_PHYSICAL_PV", 9},
                {"ENTITY_TRIGGER", 12},
                {"ENTITY_TRIGGER_UPD", 8},
                {"VALIDATION_RULE", 12},
                {"VALID_VALUES", 7},
                {"TABLE_CONSTRAINT", 7},
                {"TEVRO_DOMAIN", 5},
                {"DOMAIN_PROP_VALUE", 11},
                {"TEVRO_DEFAULT", 7},
                {"REL_PHYS_PROP", 6},
                {"REL_TEMPLATE", 7},
                {"TEMPLATE", 6},
                {"GLOBAL_TEMPLATE", 5},
                {"ENTITY_SP_TEMPLATE", 6},
                {"FONT", 18},
                {"COLOR", 4},
                {"SUBJECT", 7},
                {"DISPLAY", 19},
                {"TEVRO_REPORT", 5},
                {"TEVRO_REPORT_OPTION", 8},
                {"RIDD", 10},
                {"ENTITY_SYNONYM", 4},
                {"SYNONYM_PHYSICAL_PV", 7},
                {"TEVRO_DATA_RULE", 5},
                {"TEVRO_BITMAP", 8},
                {"TEVRO_DWXSRC", 10},
                {"TEVRO_DWXSRC_TABLE", 7},
                {"TEVRO_DWXSRC_COLUMN", 9},
                {"TEVRO_UDP", 11},
                {"TEVRO_UDPU", 7}};
  // Ties the list to the loop bound, and to the range test below, which takes 44 as the first
  // number past the end.
  ASSERT_EQ(std::size(blocks), 44u);
  for (int i = 0; i < 44; ++i) {
    SCOPED_TRACE(i);
    // Without this the second round would meet the file of the first and CreateTable would ask
    // about it.
    std::filesystem::remove(path);
    Create();
    ASSERT_EQ(api.AppendExportInit(db, i), 0);
    std::istringstream text(Close());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
      // getline takes away the LF, so a proper CR LF ending leaves a CR as the last character. An
      // empty line here would mean a bare LF.
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(line.back(), '\r');
      line.pop_back();
      lines.push_back(line);
    }
    // Four lines frame the columns: the comment start, CREATE TABLE, the closing parenthesis and
    // the comment end. The first column shares its line with the opening parenthesis, so
    // TEXT_BLOCK with 4 columns takes 8 lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(blocks[i].columns + 4));
    EXPECT_EQ(lines[0], "/*");
    EXPECT_EQ(lines[1], std::string("CREATE TABLE ") + blocks[i].table);
    EXPECT_EQ(lines[2].substr(0, 7), "      (");
    for (int c = 0; c < blocks[i].columns; ++c)
      EXPECT_EQ(lines[2 + c].back() == ',', c + 1 < blocks[i].columns) << lines[2 + c];
    EXPECT_EQ(lines[lines.size() - 2], ");");
    EXPECT_EQ(lines.back(), "*/");
  }
}

// The third argument of the text setters switches the quotes on. SetStrReplaceColumn pairs its
// last two arguments by position: with "\t|" and "t\x01" the tab takes the letter t and the bar
// takes byte 1, so a, tab, b, bar, c comes out as a\tbc.
TEST_F(AsciiDriverTest, RowsAreWrittenWithTheirQuotesAndEscapes) {
  Create();
  // SetStrColumn passes the line break through as it is. SetStrReplaceColumn escapes the quote and
  // the backslash even when its replacement lists are empty.
  api.SetNumColumn(db, -42);
  api.SetStrColumn(db, "a\r\nb", 1);
  api.SetStrReplaceColumn(db, "x\"y\\z", 1, "", "");
  ASSERT_EQ(api.SendRow(db), 0);
  // A replacement letter writes a backslash and the letter; the byte 1
  // drops the character. Unquoted texts and a null text.
  api.SetStrReplaceColumn(db, "a\tb|c", 0, "\t|", "t\x01");
  api.SetStrColumn(db, nullptr, 1);
  api.SetLongColumn(db, "long\r\ntext");
  ASSERT_EQ(api.SendRow(db), 0);
  // The column number set directly decides the comma.
  api.SetNumCurrCol(db, 3);
  // Nothing precedes the 5 in this row, yet it is written as ",5" because the current column is 3
  // and not 0.
  api.SetNumColumn(db, 5);
  api.SendRow(db);
  // A 1252 letter before a backslash is a letter of its own: the backslash
  // is still escaped.
  api.SetStrReplaceColumn(db, "\xE9\\", 1, "", "");
  api.SendRow(db);
  // In a double-byte code page such as 932, 0xE9 is a lead byte and would swallow the backslash
  // after it; the last expected row shows the backslash doubled instead.
  EXPECT_EQ(Close(),
            "-42,\"a\r\nb\",\"x\\\"y\\\\z\"\r\n"
            "a\\tbc,\"\",long\r\ntext\r\n"
            ",5\r\n"
            "\"\xE9\\\\\"\r\n");
}

// The count given to CreateTable is what SendRow compares the number of set columns with.
TEST_F(AsciiDriverTest, ARowOfTheWrongColumnCountIsRefused) {
  Create(3);
  api.SetNumColumn(db, 1);
  api.SetNumColumn(db, 2);
  // SendRow shows the message before it returns, so the answer has to be waiting.
  box->Answer(IDOK);
  EXPECT_EQ(api.SendRow(db), 2);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Wrong # of columns");
  EXPECT_EQ(box->Calls()[0].caption, "Error");
  EXPECT_EQ(box->Calls()[0].type, static_cast<UINT>(MB_OK | MB_TASKMODAL | MB_ICONHAND));
  // The next row starts at column 0.
  api.SetNumColumn(db, 3);
  api.SetNumColumn(db, 4);
  api.SetNumColumn(db, 5);
  EXPECT_EQ(api.SendRow(db), 0);
  // Values reach the file as they are set, so the refused row has already left "1,2" there,
  // without a line end. The next row begins without a comma, which joins the two as "1,2" +
  // "3,4,5".
  EXPECT_EQ(Close(), "1,23,4,5\r\n");

  std::filesystem::remove(path);
  // A count of 0 turns the check off: rows of one and of four columns are both accepted in the
  // same file.
  Create(0);
  for (int n : {1, 4}) {
    for (int i = 0; i < n; ++i) api.SetNumColumn(db, i);
    EXPECT_EQ(api.SendRow(db), 0);
  }
  EXPECT_EQ(Close(), "0\r\n0,1,2,3\r\n");
  // Still the one message from the first half, so the second file raised none.
  EXPECT_EQ(box->Calls().size(), 1u);
}

// No is a success that keeps the file, Cancel is a failure that keeps it, and Yes is a success
// that empties it.
TEST_F(AsciiDriverTest, AnExistingFileIsAskedAbout) {
  const std::string old = "old content\r\n";
  const struct {
    int answer;
    int result;
    bool replaced;
  } cases[] = {{IDNO, 0, false}, {IDCANCEL, 2, false}, {IDYES, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Put(path, old);
    box->Answer(c.answer);
    // The box collects calls over all the rounds, so each round compares with the count it started
    // from.
    const std::size_t before = box->Calls().size();
    EXPECT_EQ(api.CreateTable(db, path.c_str(), nullptr, 0), c.result);
    ASSERT_EQ(box->Calls().size(), before + 1);
    const auto& call = box->Calls().back();
    EXPECT_EQ(call.text, "Replace existing " + path + " ?");
    EXPECT_EQ(call.type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_FALSE(call.caption.empty());
    // These calls are made whatever the answer was. After No or Cancel they must leave the old
    // bytes alone and CloseTable must still give 0, which Close checks.
    api.SetNumColumn(db, 9);
    api.SendRow(db);
    EXPECT_EQ(Close(), c.replaced ? "9\r\n" : old);
  }

  // The folder does not exist, so opening the output fails. The message has an OK button alone,
  // unlike the question above.
  const std::string bad = (test::TempDir() / "no-such-folder" / "x.txt").string();
  box->Answer(IDOK);
  EXPECT_EQ(api.CreateTable(db, bad.c_str(), nullptr, 0), 2);
  EXPECT_EQ(box->Calls().back().text, "Couldn't open output file: \" " + bad + " \" ?");
  EXPECT_EQ(box->Calls().back().type, static_cast<UINT>(MB_OK));
  // An answer left over would mean that a box expected above was not shown.
  EXPECT_EQ(box->Pending(), 0u);
}

// The 44 blocks are numbered 0 to 43, so -1 and 44 are the nearest numbers outside on either side.
TEST_F(AsciiDriverTest, HeaderBlocksOnlyFromAnExportDatabaseAndInRange) {
  Create();
  EXPECT_EQ(api.AppendExportInit(db, -1), 2);
  EXPECT_EQ(api.AppendExportInit(db, 44), 2);
  EXPECT_EQ(Close(), "");
  // A valid block number on a database opened with 1 shows that the refusal comes from the kind of
  // database and not from the range.
  HGLOBAL import = api.OpenDatabase(nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(api.AppendExportInit(import, 0), 2);
  api.CloseDatabase(import);
}

// SetInfo ties a database to a connection and GetInfo looks it up; a null on either side is
// refused with 2, and an unknown connection gives null.
TEST_F(AsciiDriverTest, ConnectionsAndTheLifeCycleCalls) {
  int connection = 0;
  EXPECT_EQ(api.SetInfo(nullptr, db), 2);
  EXPECT_EQ(api.SetInfo(&connection, nullptr), 2);
  EXPECT_EQ(api.GetInfo(&connection), nullptr);
  EXPECT_EQ(api.GetInfo(nullptr), nullptr);
  EXPECT_EQ(api.SetInfo(&connection, db), 0);
  EXPECT_EQ(api.GetInfo(&connection), db);
  EXPECT_EQ(api.Init(1), 0);
  // A second Cleanup in a row must succeed too, and Init must work after it.
  EXPECT_EQ(api.Cleanup(), 0);
  EXPECT_EQ(api.Cleanup(), 0);
  EXPECT_EQ(api.Init(0), 0);
  // A closed database no longer belongs to a connection.
  EXPECT_EQ(api.CloseDatabase(db), 0);
  // TearDown would otherwise close the same database a second time.
  db = nullptr;
  EXPECT_EQ(api.GetInfo(&connection), nullptr);
}

// Each header block starts a new table for the reader, so two blocks in one file come back as two
// tables.
TEST_F(AsciiDriverTest, WhatTheDriverWroteReadsBack) {
  Create();
  api.AppendExportInit(db, 13);  // TVR_TEXT, three columns
  api.SetNumColumn(db, -42);
  // The two line breaks travel differently. Here CR LF goes raw into the quotes and comes back as
  // a single LF. In the next call CR is dropped and LF becomes the escape \n, which comes back as
  // CR LF.
  api.SetStrColumn(db, "line one\r\nline two", 1);
  api.SetStrReplaceColumn(db, "say \"hi\" \\ here\r\nnow", 1, "\r\n", "\x01n");
  api.SendRow(db);
  api.SetNumColumn(db, 12);
  api.SetStrColumn(db, "", 1);
  api.SetStrColumn(db, "\xFF\xE9", 1);
  api.SendRow(db);
  api.AppendExportInit(db, 29);  // COLOR
  // The COLOR block names four columns but this row has two; the table was created with count 0,
  // so SendRow accepts it.
  api.SetNumColumn(db, 1);
  api.SetStrColumn(db, "red", 0);
  api.SendRow(db);
  Close();

  Reader reader(api);
  const ReadResult r = reader.Read(path, 3);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  ASSERT_EQ(r.tables.size(), 2u);
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(r.tables[0], (Rows{{"-42", "line one\nline two", "say \"hi\" \\ here\r\nnow"},
                               {"12", "", "\xFF\xE9"}}));
  EXPECT_EQ(r.tables[1], (Rows{{"1", "red"}}));
  EXPECT_EQ(r.openTableResult, 2) << "the end of the file";
  // The number is taken from each field, text or not, and text gives 0. Two rows of three fields
  // and one of two make eight entries.
  EXPECT_EQ(r.numbers, (std::vector<std::int32_t>{-42, 0, 0, 12, 0, 0, 1, 0}));
  EXPECT_EQ(std::vector<int>(r.nextColResults.begin(), r.nextColResults.end()),
            std::vector<int>(8, 0));
}

// Each case is one file with a single header comment; the rows and the NextCol results are checked
// together, since an empty field shows up in the results but not in the rows.
TEST_F(AsciiDriverTest, FieldsOfHandMadeFiles) {
  using Rows = std::vector<std::vector<std::string>>;
  const struct {
    const char* name;
    std::string bytes;
    Rows rows;
    // For 1,,3 this is 0, 2, 0 while the row holds just "1" and "3".
    std::vector<int> results;  // NextCol results other than 3
  } cases[] = {
      {"blanks go outside quotes", "/* t */\r\na b,\" a b \"\r\n", {{"ab", " a b "}}, {0, 0}},
      {"an empty field gives 2 and the next goes on", "/**/\r\n1,,3\r\n", {{"1", "3"}}, {0, 2, 0}},
      {"escapes inside quotes", "/**/\r\n\"a\\nb\\tc\\\\d\\\"e\"\r\n", {{"a\r\nb c\\d\"e"}}, {0}},
      {"text behind a closing quote joins the field",
       "/**/\r\n\"ab\"cd,e\r\n",
       {{"abcd", "e"}},
       {0, 0}},
      {"the last field without a line end is not delivered", "/**/\r\n1,2", {{"1"}}, {0}},
      {"an 0xFF byte is a character, not the end",
       "/**/\r\n\xFF,\"\xFF\"\r\n",
       {{"\xFF", "\xFF"}},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(path, c.bytes);
    // A new reader for each case starts with empty results.
    Reader reader(api);
    const ReadResult r = reader.Read(path, 5);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_EQ(r.tables[0], c.rows);
    EXPECT_EQ(r.nextColResults, c.results);
  }
}

// One field of 10000 characters is followed by short ones, so the fields after the long one are
// checked as well.
TEST_F(AsciiDriverTest, LongFieldsGrowTheBufferAndNumbersParse) {
  const std::string big(10000, 'x');
  // Line ends here are a bare LF, which the import accepts as well as CR LF.
  Put(path, "/**/\n\"" + big + "\",-42,12ab,-,x1\n");
  Reader reader(api);
  const ReadResult r = reader.Read(path, 5);
  ASSERT_EQ(r.tables.size(), 1u);
  ASSERT_EQ(r.tables[0].size(), 1u);
  ASSERT_EQ(r.tables[0][0].size(), 5u);
  EXPECT_EQ(r.tables[0][0][0], big);
  // Parsing stops at the first character that is not a digit: 12ab gives 12, while a lone minus,
  // x1 and the long text give 0.
  EXPECT_EQ(r.numbers, (std::vector<std::int32_t>{0, -42, 12, 0, 0}));
  EXPECT_EQ(r.lines, 2);

  // The copy of the last field is the caller's.
  ASSERT_EQ(api.InitBuf(), 0);
  for (char ch : std::string("copy")) api.AppendBuf(static_cast<unsigned char>(ch));
  api.TerminateBuf();
  char* copy = api.GetTevroStrColumn(nullptr, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "copy");
  // The copy is released with free, apart from the buffer itself, which DestroyBuf releases.
  std::free(copy);
  api.DestroyBuf();
}

// Three ways an import ends early: no header comment, a row too wide for its table, and an abort
// by the callback.
TEST_F(AsciiDriverTest, TheReadingStops) {
  Put(path, "no comment\r\n");
  {
    Reader reader(api);
    const ReadResult r = reader.Read(path, 2);
    EXPECT_EQ(r.openTableResult, 2);
    EXPECT_TRUE(r.tables.empty());
  }
  Put(path, "/*\r\n/*x*/\r\n1,2,3\r\n4\r\n");
  {
    // More columns than the table has: the next FetchRow gives 2.
    Reader reader(api);
    // All three fields of the wide row are still delivered to a table of two columns; the row "4"
    // behind it is not read.
    const ReadResult r = reader.Read(path, 2);
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_EQ(r.tables[0], (std::vector<std::vector<std::string>>{{"1", "2", "3"}}));
    EXPECT_EQ(r.lastFetch, 2);
  }
  Put(path, "/**/\r\n1,2,3\r\n4\r\n");
  {
    // The callback's abort flag: NextCol gives 2, then FetchRow.
    Reader reader(api);
    // The table has three columns, as the row does, so the stop comes from the abort after the
    // second field. The "3" and the row "4" are not delivered.
    const ReadResult r = reader.Read(path, 3, 2);
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_EQ(r.tables[0], (std::vector<std::vector<std::string>>{{"1", "2"}}));
    EXPECT_EQ(r.nextColResults, (std::vector<int>{0, 2}));
    EXPECT_EQ(r.lastFetch, 2);
  }
}

}  // namespace
}  // namespace pm::ascii::testing
