// The call set of the four xBase drivers, headless with scripted answers.
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/module.h"
#include "platform/core/process.h"
#include "repository/drivers/tests/driver_fixture.h"
#include "repository/drivers/xbase/index_writer.h"

namespace pm::xbase::testing {
namespace {

using platform::IDYESTOALL;

std::string Bytes(const std::string& path) { return test::ReadFile(path); }

// --- Export positions ---

const char* const kNames[20] = {nullptr,
                                "serverInit",
                                "serverCleanup",
                                "serverOpenDatabase",
                                "serverCloseDatabase",
                                "serverCloseTable",
                                "serverCreateTable",
                                "serverSetNumColumn",
                                "serverSetStrColumn",
                                "serverSetLongColumn",
                                "serverSendRow",
                                "serverOpenIndex",
                                "serverOpenTable",
                                nullptr,
                                "serverFetchRow",
                                "serverGetNumColumn",
                                "serverGetStrColumn",
                                "serverGetColumnSize",
                                "serverNextCol",
                                "serverSetOverwrite"};

using Positions = DriverTest;

// Looks each function up twice, by position and by prefixed name such as foxpro_serverInit, and
// expects the same address. A function moved to another position fails here.
TEST_P(Positions, EachPositionAnswersThePrefixedFunctionAndThirteenNothing) {
  HMODULE m = LoadLibrary(GetParam().library);
  ASSERT_NE(m, nullptr);
  for (WORD n = 1; n <= 19; ++n) {
    SCOPED_TRACE(n);
    FARPROC byPosition = GetProcAddress(m, MAKEINTRESOURCE(n));
    // Position 13 is a gap in the numbering. It must stay empty so that the functions behind it
    // keep their numbers.
    if (n == 13) {
      EXPECT_EQ(byPosition, nullptr);
      continue;
    }
    FARPROC byName = GetProcAddress(m, (std::string(GetParam().prefix) + kNames[n]).c_str());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byPosition, byName);
  }
  // The numbering ends at 19; the next position must not answer.
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(20)), nullptr);
  // Balances the LoadLibrary of this test; the fixture holds its own load and releases it in
  // TearDown.
  FreeLibrary(m);
}

INSTANTIATE_TEST_SUITE_P(Builds, Positions, ::testing::ValuesIn(kBuilds), BuildName);

// --- Type codes ---

using Types = DriverTest;

// Takes each type code to the table file and back: first the letter in the file is checked, then
// the code OpenTable reports for it.
TEST_P(Types, CodesMapToLettersAndBackAndOtherCodesMakeCharacter) {
  const std::vector<server_column_desc> cols = {
      Column("N0", 0, 7),    Column("C1", 1, 9), Column("M2", 2, 10), Column("D3", 3, 8),
      Column("F4", 4, 9, 3), Column("L5", 5, 1), Column("X9", 9, 5)};
  Write("types", cols, {});
  const std::string dbf = Bytes(dir + "types.DBF");
  const char letters[] = "NCMDFLC";
  // A DBF file has a 32-byte header and then 32 bytes for each field, with the type letter at
  // offset 11. For the memo column, i is 2 and the letter stands at 32 + 64 + 11 = 107.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(dbf[32 + 32 * i + 11], letters[i]) << i;

  HGLOBAL descHandle = nullptr;
  // Starts at a value OpenTable would not report, so the check below proves that the count was
  // written.
  int count = -1;
  ASSERT_EQ(api.OpenTable(db, "types", &descHandle, &count), 0);
  ASSERT_EQ(count, 7);
  ASSERT_NE(descHandle, nullptr);
  EXPECT_NE(platform::GlobalFlags(descHandle) & GMEM_SHARE, 0u);
  auto* desc = static_cast<server_column_desc*>(GlobalLock(descHandle));
  // The last column went in as code 9, was stored as C and so comes back as 1. The original code
  // is not kept in the file.
  const int types[] = {0, 1, 2, 3, 4, 5, 1};
  const int lengths[] = {7, 9, 10, 8, 9, 1, 5};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(desc[i].type, types[i]);
    EXPECT_EQ(desc[i].length, lengths[i]);
    EXPECT_EQ(desc[i].reserved1, 0);
    EXPECT_EQ(desc[i].reserved2, 0);
    EXPECT_STREQ(desc[i].name, cols[i].name);
  }
  EXPECT_EQ(desc[4].decimals, 3);
  // The descriptor block belongs to the caller, who unlocks and frees it.
  GlobalUnlock(descHandle);
  GlobalFree(descHandle);
  EXPECT_EQ(api.CloseTable(db), 0);
}

TEST_P(Types, AnotherLetterGivesSixAndNoColumnsANullHandle) {
  Write("other", {Column("A", 1, 4)}, {});
  std::string dbf = Bytes(dir + "other.DBF");
  // Byte 43 is the type letter of the first field. Changing it gives a table with a letter that
  // the driver's own CreateTable does not write for the codes above.
  dbf[32 + 11] = 'B';
  test::WriteTempFile("other.DBF", dbf);
  HGLOBAL h = nullptr;
  int count = 0;
  ASSERT_EQ(api.OpenTable(db, "other", &h, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(static_cast<server_column_desc*>(GlobalLock(h))[0].type, 6);
  GlobalUnlock(h);
  GlobalFree(h);
  api.CloseTable(db);

  Write("empty", {}, {});
  // Any handle that is not null will do: it shows that OpenTable sets the output to null instead
  // of leaving it alone.
  h = reinterpret_cast<HGLOBAL>(1);
  count = -1;
  ASSERT_EQ(api.OpenTable(db, "empty", &h, &count), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(count, 0);
  // 1 is the end of the table, reached at once because there are no rows.
  EXPECT_EQ(api.FetchRow(db), 1);
}

INSTANTIATE_TEST_SUITE_P(Builds, Types, ::testing::ValuesIn(kBuilds), BuildName);

// --- Independent reader and writer ---

const char* const kPython = "/usr/bin/python3";

// Runs the checking script with the given arguments and gives "ok" or an empty string, so that a
// caller can stop the test with its own assertion.
std::string RunPython(const std::vector<std::string>& args) {
  // Starts as a failure, so an exit code that was not filled in cannot pass as success.
  DWORD exitCode = 99;
  std::vector<std::string> all = {std::string(PM_DRIVERS_SCRIPT_DIR) + "/dbf_check.py"};
  all.insert(all.end(), args.begin(), args.end());
  EXPECT_EQ(platform::SpawnProgram(kPython, all, true, &exitCode), 0u);
  EXPECT_EQ(exitCode, 0u) << "python3-dbfread and python3-dbf are installed by ./test.sh";
  return exitCode == 0 ? "ok" : "";
}

using Independent = DriverTest;

// A reader that shares no code with the drivers reads their table, which catches a mistake made
// alike in the drivers' writing and reading.
TEST_P(Independent, DbfreadReadsTheDriversNamesTypesValuesAndMemos) {
  // 700 characters are more than one 512-byte memo block of the dBASE III format, and the two
  // different halves would show a wrong or repeated block.
  const std::string memo700 = std::string(350, 'a') + std::string(350, 'b');
  Write("indep",
        {Column("ID", 0, 6), Column("NAME", 1, 10), Column("BORN", 3, 8), Column("OK", 5, 1),
         Column("NOTES", 2, 10)},
        {{"1", "alpha", "20240131", "T", ""},
         {"-25", "beta", "19991231", "F", "z"},
         {"300", "", "20000101", "T", memo700}});
  const std::string out = (test::TempDir() / "indep.txt").string();
  ASSERT_EQ(RunPython({"read", dir + "indep.DBF", out}), "ok");
  // The F lines give name, letter, length and decimals; the R lines give the values. An empty memo
  // comes back as None, but an empty character field as empty text.
  const std::string expected =
      "F ID N 6 0\nF NAME C 10 0\nF BORN D 8 0\nF OK L 1 0\nF NOTES M 10 0\n"
      "R 1|alpha|2024-01-31|True|None\n"
      "R -25|beta|1999-12-31|False|z\n"
      "R 300||2000-01-01|True|" +
      memo700 + "\n";
  EXPECT_EQ(Bytes(out), expected);
}

// The opposite direction: a table from the independent writer is read through the driver of the
// same format.
TEST_P(Independent, TablesOfTheOtherWriterReadBackThroughTheMatchingBuild) {
  if (!GetParam().writerKind) GTEST_SKIP() << "the other writer has no table of this build";
  // The extension is in lower case here, while the drivers write .DBF, so OpenTable has to find
  // both spellings.
  ASSERT_EQ(RunPython({"write", dir + "other.dbf", GetParam().writerKind}), "ok");
  // The two outputs for the column descriptors may be null when the caller does not want them.
  ASSERT_EQ(api.OpenTable(db, "other", nullptr, nullptr), 0);
  struct Row {
    const char* name;
    int qty;
    const char* ok;
    std::string notes;
  } rows[] = {
      {"alpha", 12, "T", "first memo"}, {"beta", -3, "F", std::string(700, 'x')}, {"", 0, "F", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(api.FetchRow(db), 0);
    EXPECT_EQ(Str(0), r.name);
    EXPECT_EQ(api.GetNumColumn(db, 1), r.qty);
    EXPECT_EQ(Str(2), r.ok);
    EXPECT_EQ(Str(3), r.notes);
    // For a memo the size is the length of its text, 700 for the second row and 0 for the third.
    EXPECT_EQ(api.GetColumnSize(db, 3), static_cast<int>(r.notes.size()));
  }
  EXPECT_EQ(api.FetchRow(db), 1);
}

INSTANTIATE_TEST_SUITE_P(Builds, Independent, ::testing::ValuesIn(kBuilds), BuildName);

// --- Overwrite ---

using Overwrite = DriverTest;

// After No, CreateTable still gives 0 and the row calls go on giving 0, so a caller can export the
// remaining tables without a special case.
TEST_P(Overwrite, NoLeavesTheFileAndTheRowCallsWriteNothing) {
  const std::string old = "not a table, kept byte for byte";
  test::WriteTempFile("keep.DBF", old);
  confirm->Answer(IDNO);
  const server_column_desc cols[] = {Column("A", 1, 4), Column("N", 0, 4)};
  EXPECT_EQ(api.CreateTable(db, "keep", cols, 2), 0);
  EXPECT_EQ(api.SetStrColumn(db, "abcd"), 0);
  EXPECT_EQ(api.SetNumColumn(db, 5), 0);
  EXPECT_EQ(api.SendRow(db), 0);
  EXPECT_EQ(api.CloseTable(db), 0);
  EXPECT_EQ(Bytes(dir + "keep.DBF"), old);
  ASSERT_EQ(confirm->Calls().size(), 1u);
  // The question names the full path with the extension that the driver added.
  EXPECT_EQ(confirm->Calls()[0].text, "Replace existing " + dir + "keep.DBF ?");
  // The question must come from the driver's own library, not from the test program.
  EXPECT_EQ(platform::ModuleName(confirm->Calls()[0].module), GetParam().library);
}

// Cancel differs from No in the result: 2 tells the caller to stop. The driver adds no message,
// because the user has already decided.
TEST_P(Overwrite, CancelFailsAndLeavesTheFile) {
  test::WriteTempFile("keep.DBF", "old");
  confirm->Answer(IDCANCEL);
  const server_column_desc col = Column("A", 1, 4);
  EXPECT_EQ(api.CreateTable(db, "keep", &col, 1), 2);
  EXPECT_EQ(Bytes(dir + "keep.DBF"), "old");
  EXPECT_TRUE(box->Calls().empty());
}

// The first table asks and gets Yes to all; t2 and t3 are then replaced without a question.
// Setting the flag to 0 brings the question back for t4.
TEST_P(Overwrite, YesToAllReplacesTheOthersUnaskedUntilSetOverwriteZero) {
  for (const char* f : {"t1.DBF", "t2.DBF", "t3.DBF", "t4.DBF"}) test::WriteTempFile(f, "old");
  confirm->Answer(IDYESTOALL);
  for (const char* t : {"t1", "t2", "t3"}) Write(t, {Column("A", 1, 2)}, {{"x"}});
  // One question for three existing files.
  EXPECT_EQ(confirm->Calls().size(), 1u);
  for (const char* f : {"t1.DBF", "t2.DBF", "t3.DBF"}) EXPECT_NE(Bytes(dir + f), "old") << f;
  EXPECT_EQ(api.SetOverwrite(nullptr, 0), 0);
  confirm->Answer(IDYES);
  Write("t4", {Column("A", 1, 2)}, {{"y"}});
  EXPECT_EQ(confirm->Calls().size(), 2u);
  EXPECT_NE(Bytes(dir + "t4.DBF"), "old");
}

// The fixture called Init with 0 and opened the database before this. The new Init changes the
// flag, and the same database goes on working.
TEST_P(Overwrite, OverwriteFlagOfInitNeverAsks) {
  ASSERT_EQ(api.Init(1), 0);
  test::WriteTempFile("t.DBF", "old");
  Write("t", {Column("A", 1, 2)}, {{"x"}});
  EXPECT_TRUE(confirm->Calls().empty());
  EXPECT_NE(Bytes(dir + "t.DBF"), "old");
}

INSTANTIATE_TEST_SUITE_P(Builds, Overwrite, ::testing::ValuesIn(kBuilds), BuildName);

// --- Messages ---

struct MessageCase {
  // The first letters choose the path in the test: Get cases need a row to read, the others a
  // table being written.
  const char* name;
  // A plain function pointer is enough, because the lambdas below capture nothing.
  int (*call)(const Api&, HGLOBAL);
  int result;
  const char* text;
};

const MessageCase kMessages[] = {
    {"SetNumOnFloat", [](const Api& a, HGLOBAL d) { return a.SetNumColumn(d, 1); }, 2,
     "Setting non-numeric field"},
    {"SetStrOnNumeric", [](const Api& a, HGLOBAL d) { return a.SetStrColumn(d, "x"); }, 2,
     "Setting non-string/memo field to string"},
    {"GetNumOnCharacter", [](const Api& a, HGLOBAL d) { return a.GetNumColumn(d, 1); }, -1,
     "Getting non-numeric field"},
    {"GetStrOnDate",
     [](const Api& a, HGLOBAL d) {
       char b[16];
       return a.GetStrColumn(d, 2, b, sizeof b);
     },
     2, "Getting non-string/memo field to string"},
};

class Messages : public DriverTest {};

TEST_P(Messages, TypeMismatchesShowTheirTextWithTheProgramsCaption) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.name);
    const server_column_desc cols[] = {Column("F", 4, 8, 2), Column("N", 0, 4), Column("C", 1, 4),
                                       Column("D", 3, 8)};
    // A getter needs a finished table with a current row, a setter a table just created, so the
    // two kinds are prepared differently.
    const bool reading = std::strncmp(c.name, "Get", 3) == 0;
    if (reading) {
      // With overwriting on, the table m of an earlier case is replaced without a question.
      api.Init(1);
      // No setter takes an F column, so the table read has none.
      Write("m", {cols + 1, cols + 4}, {{"1", "ab", "20240101"}});
      // Leaving out F makes N column 0, C column 1 and D column 2, so the getters that ask for 1
      // and 2 meet a character and a date column.
      ASSERT_EQ(api.OpenTable(db, "m", nullptr, nullptr), 0);
      ASSERT_EQ(api.FetchRow(db), 0);
    } else {
      api.Init(1);
      // A setter works on the next column, so the table must begin with the type that is to be
      // refused. SetNumOnFloat has N at index 3 and starts at the F column; SetStrOnNumeric has S
      // there and starts at N.
      ASSERT_EQ(api.CreateTable(db, "m", c.name[3] == 'N' ? cols : cols + 1, 2), 0);
    }
    box->Answer(IDOK);
    const std::size_t before = box->Calls().size();
    EXPECT_EQ(c.call(api, db), c.result);
    ASSERT_EQ(box->Calls().size(), before + 1);
    const auto& m = box->Calls().back();
    EXPECT_EQ(m.text, c.text);
    // The caption is the name of the running program, here the test program.
    EXPECT_EQ(m.caption, "Drivers_tests");
    EXPECT_EQ(m.type, MB_OK | MB_ICONQUESTION);
    api.CloseTable(db);
  }
}

// After the refusal the column position must return to 0; otherwise "kept" would be meant for the
// numeric column B.
TEST_P(Messages, RowOneSetterShortIsRefusedAndTheNextRowStartsAtColumnZero) {
  const server_column_desc cols[] = {Column("A", 1, 4), Column("B", 0, 4)};
  ASSERT_EQ(api.CreateTable(db, "short", cols, 2), 0);
  ASSERT_EQ(api.SetStrColumn(db, "lost"), 0);
  box->Answer(IDOK);
  EXPECT_EQ(api.SendRow(db), 2);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Wrong # of columns");
  EXPECT_EQ(box->Calls()[0].caption, "Error");
  EXPECT_EQ(box->Calls()[0].type, MB_OK | MB_TASKMODAL | MB_ICONERROR);
  ASSERT_EQ(api.SetStrColumn(db, "kept"), 0);
  ASSERT_EQ(api.SetNumColumn(db, 7), 0);
  ASSERT_EQ(api.SendRow(db), 0);
  ASSERT_EQ(api.CloseTable(db), 0);
  ASSERT_EQ(api.OpenTable(db, "short", nullptr, nullptr), 0);
  ASSERT_EQ(api.FetchRow(db), 0);
  EXPECT_EQ(Str(0), "kept");
  EXPECT_EQ(api.GetNumColumn(db, 1), 7);
  // The table holds one row, so the refused one was not stored.
  EXPECT_EQ(api.FetchRow(db), 1);
}

// A refused row leaves nothing behind: a logical column the next row sets
// to null stays blank rather than keeping the refused row's value.
TEST_P(Messages, RefusedRowLeavesNoValueForTheNextRow) {
  const server_column_desc cols[] = {Column("L", 5, 1), Column("N", 0, 3)};
  ASSERT_EQ(api.CreateTable(db, "left", cols, 2), 0);
  ASSERT_EQ(api.SetStrColumn(db, "T"), 0);
  box->Answer(IDOK);
  EXPECT_EQ(api.SendRow(db), 2);
  // A null text sets no value but still counts as this column, or SendRow would refuse the row
  // again.
  ASSERT_EQ(api.SetStrColumn(db, nullptr), 0);
  ASSERT_EQ(api.SetNumColumn(db, 1), 0);
  ASSERT_EQ(api.SendRow(db), 0);
  ASSERT_EQ(api.CloseTable(db), 0);
  ASSERT_EQ(api.OpenTable(db, "left", nullptr, nullptr), 0);
  ASSERT_EQ(api.FetchRow(db), 0);
  // A logical field without a value is a blank, not F.
  EXPECT_EQ(Str(0), " ");
}

// A number its field cannot hold is not stored: the call fails without a
// text of its own, the field shows the overflow mark, and the row's other
// fields and the rows after it are written as set.
TEST_P(Messages, NumberWiderThanItsFieldFailsAndTheRowKeepsItsOtherFields) {
  const server_column_desc cols[] = {Column("A", 1, 4), Column("N", 0, 3), Column("B", 1, 4)};
  ASSERT_EQ(api.CreateTable(db, "wide", cols, 3), 0);
  // The field is three characters wide. 12345 needs five and -100 needs four because the minus
  // counts; -99 below needs exactly three and fits.
  for (const int value : {12345, -100}) {
    SCOPED_TRACE(value);
    ASSERT_EQ(api.SetStrColumn(db, "left"), 0);
    EXPECT_EQ(api.SetNumColumn(db, value), 2);
    // The failed number still used up its column, so this text lands in B and SendRow counts three
    // columns.
    ASSERT_EQ(api.SetStrColumn(db, "rite"), 0);
    ASSERT_EQ(api.SendRow(db), 0);
  }
  ASSERT_EQ(api.SetStrColumn(db, "next"), 0);
  ASSERT_EQ(api.SetNumColumn(db, -99), 0);
  ASSERT_EQ(api.SetStrColumn(db, "row3"), 0);
  ASSERT_EQ(api.SendRow(db), 0);
  ASSERT_EQ(api.CloseTable(db), 0);
  EXPECT_TRUE(box->Calls().empty());
  const std::string file = Bytes(dir + "wide.DBF");
  // Each record starts with its deletion mark, a blank for a live row, followed by the fields
  // without separators: 1 + 4 + 3 + 4 = 12 bytes, with *** where the number did not fit.
  EXPECT_NE(file.find(" left***rite left***rite next-99row3"), std::string::npos);
  ASSERT_EQ(api.OpenTable(db, "wide", nullptr, nullptr), 0);
  for (int row = 0; row < 2; ++row) {
    ASSERT_EQ(api.FetchRow(db), 0);
    EXPECT_EQ(Str(0), "left");
    EXPECT_EQ(Str(2), "rite");
  }
  ASSERT_EQ(api.FetchRow(db), 0);
  EXPECT_EQ(api.GetNumColumn(db, 1), -99);
  EXPECT_EQ(api.FetchRow(db), 1);
}

// Init starts the kit afresh and closes its tables; a record that still
// names one of them no longer reaches it.
TEST_P(Messages, TableOfAnEarlierContextIsForgottenNotUsed) {
  const server_column_desc col = Column("A", 1, 3);
  ASSERT_EQ(api.CreateTable(db, "gone", &col, 1), 0);
  // The database handle stays valid, but the table it named is closed.
  ASSERT_EQ(api.Init(0), 0);
  // The results are those of a database with no open table: 0 from the row calls and from
  // CloseTable, and -1 from GetColumnSize. A stale table must not be touched.
  EXPECT_EQ(api.SetStrColumn(db, "abc"), 0);
  EXPECT_EQ(api.SendRow(db), 0);
  EXPECT_EQ(api.FetchRow(db), 0);
  EXPECT_EQ(api.GetColumnSize(db, 0), -1);
  EXPECT_EQ(api.CloseTable(db), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, Messages, ::testing::ValuesIn(kBuilds), BuildName);

// --- Reading ---

using Reading = DriverTest;

// Covers the order a reader follows: open, fetch a row, take its columns, and fetch until the end.
TEST_P(Reading, RowsColumnsAndSizes) {
  Write("r", {Column("C", 1, 6), Column("L", 5, 1), Column("M", 2, 10), Column("N", 0, 5)},
        {{"ab", "T", "memo text", "12"}, {"", "F", "", "-4"}});
  ASSERT_EQ(api.OpenTable(db, "r", nullptr, nullptr), 0);
  ASSERT_EQ(api.FetchRow(db), 0);
  EXPECT_EQ(Str(0), "ab");
  EXPECT_EQ(Str(1), "T");
  EXPECT_EQ(Str(2), "memo text");
  // A character column gives its full width of 6 although the text is "ab". The memo gives the 9
  // characters of its text, and column 4, past the last, gives -1.
  EXPECT_EQ(api.GetColumnSize(db, 0), 6);
  EXPECT_EQ(api.GetColumnSize(db, 2), 9);
  EXPECT_EQ(api.GetColumnSize(db, 4), -1);
  EXPECT_EQ(api.GetNumColumn(db, 3), 12);
  // NextCol gives 0 once for each of the four columns and then 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(api.NextCol(db), 0) << i;
  EXPECT_EQ(api.NextCol(db), 1);
  char b[8];
  EXPECT_EQ(api.GetStrColumn(db, 9, b, sizeof b), 2);
  ASSERT_EQ(api.FetchRow(db), 0);
  // The field is stored as six blanks; trailing blanks are cut off when it is read.
  EXPECT_EQ(Str(0), "");
  EXPECT_EQ(api.GetColumnSize(db, 2), 0);
  EXPECT_EQ(api.GetNumColumn(db, 3), -4);
  // A new row starts the column count again, since the first row had used it up.
  EXPECT_EQ(api.NextCol(db), 0);
  // The end of an open table is 1, but with no table open FetchRow gives 0, as two lines below. A
  // 0 alone therefore does not prove that a row was read.
  EXPECT_EQ(api.FetchRow(db), 1);
  EXPECT_EQ(api.CloseTable(db), 0);
  EXPECT_EQ(api.FetchRow(db), 0);  // no table
  EXPECT_EQ(api.NextCol(db), 2);
  EXPECT_EQ(api.GetColumnSize(db, 0), -1);
}

TEST_P(Reading, GetStrColumnCopiesAtMostSizeMinusOneAndTheZero) {
  Write("s", {Column("C", 1, 10)}, {{"abcdefghij"}});
  ASSERT_EQ(api.OpenTable(db, "s", nullptr, nullptr), 0);
  ASSERT_EQ(api.FetchRow(db), 0);
  char b[8];
  // The filler shows which bytes the call wrote.
  std::memset(b, '#', sizeof b);
  EXPECT_EQ(api.GetStrColumn(db, 0, b, 4), 0);
  // Size 4 gives three characters and the zero, and the four bytes behind stay as they were. The
  // length 8 is passed because the expected text has a zero in the middle.
  EXPECT_EQ(std::string(b, 8), std::string("abc\0####", 8));
}

TEST_P(Reading, DirectoryWithoutSeparatorStillHoldsTheTable) {
  // No separator at the end here, unlike the directory the fixture opens.
  const std::string folder = (test::TempDir() / "out").string();
  std::filesystem::create_directory(folder);
  HGLOBAL other = nullptr;
  ASSERT_EQ(api.OpenDatabase(&other, folder.c_str(), nullptr, nullptr, nullptr), 0);
  const server_column_desc col = Column("A", 1, 3);
  ASSERT_EQ(api.CreateTable(other, "tab", &col, 1), 0);
  ASSERT_EQ(api.CloseTable(other), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/tab.DBF"));
  // Joining the two names without a separator would put the file next to the folder, under the
  // name outtab.DBF.
  EXPECT_FALSE(std::filesystem::exists(folder + "tab.DBF"));
  // The record's fourth field is the directory, its sixth null.
  auto* record = static_cast<server_database*>(GlobalLock(other));
  // The directory is a memory handle of its own inside the record, so it is locked and unlocked
  // separately, and both locks are gone before CloseDatabase.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(record->directory)), folder.c_str());
  GlobalUnlock(record->directory);
  EXPECT_EQ(record->reserved, nullptr);
  GlobalUnlock(other);
  EXPECT_EQ(api.CloseDatabase(other), 0);
  EXPECT_EQ(api.CloseDatabase(nullptr), 2);
}

INSTANTIATE_TEST_SUITE_P(Builds, Reading, ::testing::ValuesIn(kBuilds), BuildName);

// --- Index tags ---

using Index = DriverTest;

// Reading the tags of an index must not disturb the database's work, so a table is left open on
// its first row while OpenIndex runs.
TEST_P(Index, TagsAreListedAsTheBuildSaysAndAnOpenTableStaysOpen) {
  const Build& b = GetParam();
  const IndexTag name{"NAME", "UPPER(NAME)", "", 0x21, 1, 0};
  const IndexTag city{"CITY", "CITY", "ID>10", 0x08, 0, 1};
  std::string file;
  // FoxPro and dBASE4 index files hold several tags, the other two formats a single index, so
  // those get just the first tag.
  if (b.serverType == kServerFoxPro) file = CdxFile({name, city});
  if (b.serverType == kServerDbase4) file = MdxFile({name, city});
  if (b.serverType == kServerClipper) file = NtxFile(name);
  if (b.serverType == kServerDbase3) file = NdxFile(name);
  test::WriteTempFile(std::string("name") + b.indexExtension, file);

  Write("open", {Column("A", 1, 2)}, {{"x"}, {"y"}});
  ASSERT_EQ(api.OpenTable(db, "open", nullptr, nullptr), 0);
  // The table has two rows; stopping at "x" leaves "y" to show later that the position was kept.
  ASSERT_EQ(api.FetchRow(db), 0);
  api.SetOverwrite(nullptr, 1);

  HGLOBAL h = nullptr;
  int count = 0;
  // The path has no extension; each driver looks for its own, the one used when the file was
  // written above.
  ASSERT_EQ(api.OpenIndex((dir + "name").c_str(), 0, &h, &count), 0);
  ASSERT_NE(h, nullptr);
  auto* tags = static_cast<server_index_tag*>(GlobalLock(h));
  struct Want {
    const char* name;
    const char* key;
    const char* filter;
    int tagFlag, unique, descending;
  };
  std::vector<Want> want;
  // The same tags are reported differently. FoxPro gives CITY before NAME although NAME was passed
  // first, and 1 for descending; dBASE4 keeps the order and gives 0x08. Callers can test
  // descending for non-zero but not for 1.
  switch (b.serverType) {
    case kServerFoxPro:
      want = {{"CITY", "CITY", "ID>10", 0, 0, 1}, {"NAME", "UPPER(NAME)", nullptr, 0x20, 1, 0}};
      break;
    case kServerDbase4:
      want = {{"NAME", "UPPER(NAME)", nullptr, 1, 1, 0}, {"CITY", "CITY", "ID>10", 1, 0, 0x08}};
      break;
    default:
      want = {{"NAME", "UPPER(NAME)", nullptr, 1, 1, 0}};
      break;
  }
  // A fatal check, because the loop below indexes the tags by the expected number.
  ASSERT_EQ(count, static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    // Packed entries: fields are copied out, never bound by reference.
    const HGLOBAL key = tags[i].keyExpression;
    const HGLOBAL filter = tags[i].filterExpression;
    const int tagFlag = tags[i].tagFlag, unique = tags[i].unique, descending = tags[i].descending;
    EXPECT_STREQ(tags[i].name, want[i].name);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(key)), want[i].key);
    // A tag without a filter has a null handle, not an empty text.
    if (want[i].filter)
      EXPECT_STREQ(static_cast<const char*>(GlobalLock(filter)), want[i].filter);
    else
      EXPECT_EQ(filter, nullptr);
    EXPECT_EQ(tagFlag, want[i].tagFlag);
    EXPECT_EQ(unique, want[i].unique);
    EXPECT_EQ(descending, want[i].descending);
    // The key and filter texts are separate blocks, and the caller frees them before the list that
    // names them.
    GlobalFree(key);
    GlobalFree(filter);
  }
  GlobalUnlock(h);
  GlobalFree(h);
  // The driver's own table and overwrite flag are as they were.
  ASSERT_EQ(api.FetchRow(db), 0);
  // The second row comes next, so OpenIndex neither closed the table nor moved it.
  EXPECT_EQ(Str(0), "y");
  EXPECT_EQ(api.FetchRow(db), 1);
  EXPECT_EQ(api.SetOverwrite(nullptr, 1), 1);
  test::WriteTempFile("again.DBF", "old");
  Write("again", {Column("A", 1, 2)}, {});
  // again.DBF existed, yet it was replaced without a question.
  EXPECT_TRUE(confirm->Calls().empty());
}

TEST_P(Index, MissingIndexFailsWithTheKitsMessage) {
  box->Answer(IDOK);
  HGLOBAL h = nullptr;
  int count = 0;
  EXPECT_EQ(api.OpenIndex((dir + "none").c_str(), 0, &h, &count), 2);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].caption, "Drivers_tests");
  // rfind with position 0 tests the beginning of the text alone; what follows the line break is
  // left open.
  EXPECT_EQ(box->Calls()[0].text.rfind("Cannot open the index file\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Builds, Index, ::testing::ValuesIn(kBuilds), BuildName);

}  // namespace
}  // namespace pm::xbase::testing
