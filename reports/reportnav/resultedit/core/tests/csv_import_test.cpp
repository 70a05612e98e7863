// Reading comma-separated files: records, quoting, column types and names,
// and the files that are refused.
#include "reports/reportnav/resultedit/core/csv_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "reports/reportnav/report/core/tests/report_fixture.h"

namespace pm::reportnav::resultedit {
namespace {

using report_test::ReportTest;

// Both passes over the text, read in pieces of `chunk` bytes.
HRTM ReadBoth(const std::string& text, size_t chunk = kCsvBufferSize) {
  // The outer call binds the read position by reference, so the caller can rewind the text by
  // setting it to 0. The returned reader hands out at most `chunk` bytes a call.
  auto reader = [&text, chunk](size_t& at) {
    return [&text, &at, chunk](char* buffer, size_t size) {
      // The smallest of the three limits wins. With a chunk of 2, a larger buffer and 5 bytes of
      // text, the calls return 2, 2, 1 and then 0 for the end.
      const size_t n = std::min({size, chunk, text.size() - at});
      std::memcpy(buffer, text.data() + at, n);
      at += n;
      return n;
    };
  };
  size_t at = 0;
  HRTM table = 0;
  if (!ReadCsvData(reader(at), &table)) return 0;
  // Without this rewind the second pass would start at the end of the text and read nothing. The
  // table variable is deliberately carried over from the first pass.
  at = 0;
  if (!ReadCsvData(reader(at), &table)) return 0;
  return table;
}

// The table as "name:type" headings and rows of cells ("~" for null).
std::string Dump(HRTM table) {
  std::string out;
  const int cols = rtm_get_ncols(table);
  for (int c = 0; c < cols; ++c)
    out += std::string(c ? "|" : "") + rtm_col_name(table, c) + ":" +
           std::to_string(rtm_col_type(table, c));
  // A line feed goes before each row and none after the last, so a table of one row reads
  // "A:1|B:2\n5|x". In the expected strings type 1 is a number column and type 2 a text column.
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    out += "\n";
    for (int c = 0; c < cols; ++c) {
      if (c) out += "|";
      // Null is tested before the type, so that an empty cell shows as "~" in number and text
      // columns alike.
      if (rtm_is_null(c, row)) {
        out += "~";
      } else if (rtm_col_type(table, c) == RTM_COL_STRING) {
        out += rtm_row_val(c, row).AsText();
      } else {
        out += std::to_string(rtm_row_val(c, row).AsLong());
      }
    }
  }
  return out;
}

class CsvImportTest : public ReportTest {};

// A number column whose values equal their row numbers gets the "`<number>" heading and null
// cells. A single 1 in the first row already counts, which is why other cases use values such as 5
// or 7: "A\r\n5\r\n6\r" stays "A:1\n5\n6". A heading gets "+" where a text holds a line break or
// is too long, and a quoted line feed is stored as CR LF.
TEST_F(CsvImportTest, RecordsQuotingTypesAndNames) {
  // One character more than the 128 that the encoding test below shows to leave the heading
  // without "+".
  const std::string long129(129, 'x');
  struct Case {
    const char* what;
    std::string text;
    const char* table;  // null: refused
  } cases[] = {
      {"plain", "A,B\r\n5,x\r\n", "A:1|B:2\n5|x"},
      {"last record without its line end", "A,B\r\n1,x\r\n5,y", nullptr},
      {"header only", "A,B\r\n", nullptr},
      {"empty first record", "\r\n1\r\n", "`<number>:1\n~"},
      {"bare line feeds end records", "A,B\n7,x\n8,y\n", "A:1|B:2\n7|x\n8|y"},
      {"a line feed in quotes stays", "A\r\n\"a\nb\"\r\n", "+A:2\na\r\nb"},
      {"a last record ended by CR alone is kept", "A\r\n5\r\n6\r", "A:1\n5\n6"},
      {"row numbers 1 2 3", "N,V\r\n1,a\r\n2,b\r\n3,c\r\n", "`<number>N:1|V:2\n~|a\n~|b\n~|c"},
      {"1 2 4 stays a number", "N\r\n1\r\n2\r\n4\r\n", "N:1\n1\n2\n4"},
      {"12 empty 7", "A,B\r\n12,x\r\n,y\r\n7,z\r\n", "A:1|B:2\n12|x\n~|y\n7|z"},
      {"12 -3 is text", "A\r\n12\r\n-3\r\n", "A:2\n12\n-3"},
      {"quoted comma and doubled quote", "A\r\n\"a,\"\"b\"\"\"\r\n", "A:2\na,\"b\""},
      {"129 characters wrap", "A,B\r\n" + long129 + ",1\r\n", nullptr},
      {"beyond 32 bits is text", "A\r\n12345678901\r\n", "A:2\n12345678901"},
      {"2147483647 is a number", "A\r\n2147483647\r\n", "A:1\n2147483647"},
      {"short records are filled", "A,B,C\r\n1\r\n", "`<number>A:1|B:1|C:1\n~|~|~"},
      {"a field beyond the columns", "A\r\n1,2\r\n", nullptr},
      {"CR then further fields", "A,B\r\n1\r2\r\n", "`<number>A:1|B:1\n~|2"},
      {"text between CR and LF is dropped", "A\r\n1\rzz\n", "`<number>A:1\n~"},
  };
  for (const Case& c : cases) {
    const HRTM table = ReadBoth(c.text);
    // A null table normally means the file is refused. The 129-character case is the exception and
    // is recognised by its description, so renaming it in the list means renaming it here and
    // below.
    if (c.table == nullptr && std::strcmp(c.what, "129 characters wrap") != 0) {
      EXPECT_EQ(table, 0u) << c.what << ":\n" << (table ? Dump(table) : "");
      continue;
    }
    if (std::strcmp(c.what, "129 characters wrap") == 0) {
      ASSERT_NE(table, 0u) << c.what;
      // Only the headings are compared here: the long text marks its column with "+", and the 1
      // beside it in the first row makes the second a row-number column.
      EXPECT_STREQ(rtm_col_name(table, 0), "+A");
      EXPECT_STREQ(rtm_col_name(table, 1), "`<number>B");
      rtm_delete(table);
      continue;
    }
    ASSERT_NE(table, 0u) << c.what;
    EXPECT_EQ(Dump(table), c.table) << c.what;
    EXPECT_STREQ(rtm_name(table), "csv import");
    rtm_delete(table);
  }
}

// The file's encoding: UTF-8 with or without its byte order mark, or code
// page 1252; the table keeps 1252 bytes either way, whatever the pieces.
TEST_F(CsvImportTest, UtfEightWithOrWithoutItsMarkAndCodePage1252ReadAsWritten) {
  // The three bytes are dropped from the first heading, so both UTF-8 cases give "Ort". With only
  // the first two present they are no mark and stay in the heading as characters.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string long129(128, 'x');
  // Several literals are split after a hex escape because the escape takes every hex digit that
  // follows: "\x9F" directly before "e" would be read as one longer number. The encoding is chosen
  // for the whole file: a lone \xFC is not valid UTF-8, so the pair \xC3\xBC beside it stays two
  // characters.
  struct Case {
    const char* what;
    std::string text;
    const char* table;
  } cases[] = {
      {"UTF-8 with its mark",
       bom + "Ort,N\r\nZ\xC3\xBCrich Stra\xC3\x9F"
             "e,1\r\n",
       "Ort:2|`<number>N:1\nZ\xFCrich Stra\xDF"
       "e|~"},
      {"UTF-8 without it",
       "Ort,N\r\nZ\xC3\xBCrich Stra\xC3\x9F"
       "e,1\r\n",
       "Ort:2|`<number>N:1\nZ\xFCrich Stra\xDF"
       "e|~"},
      {"a UTF-8 heading, quoted text, euro sign",
       "Stra\xC3\x9F"
       "e\r\n\"1 \xE2\x82\xAC, \xC3\xA9t\xC3\xA9\"\r\n",
       "Stra\xDF"
       "e:2\n1 \x80, \xE9t\xE9"},
      {"a character 1252 lacks", "A\r\n\xE6\x97\xA5\r\n", "A:2\n?"},
      {"1252 bytes stay",
       "Ort\r\nZ\xFCrich Stra\xDF"
       "e\r\n",
       "Ort:2\nZ\xFCrich Stra\xDF"
       "e"},
      {"1252 that happens to hold a UTF-8 pair elsewhere stays", "A\r\n\xC3\xBC\r\n\xFC\r\n",
       "A:2\n\xC3\xBC\n\xFC"},
      {"only the mark's first bytes",
       "\xEF\xBB"
       "A\r\n7\r\n",
       "\xEF\xBB"
       "A:1\n7"},
      {"the mark and ASCII", bom + "A\r\n5\r\n", "A:1\n5"},
      {"128 two-byte characters do not wrap",
       "A\r\n" +
           [] {
             std::string t;
             // This makes 256 bytes in the file but 128 characters in the table. The heading is
             // expected to stay "A" without "+", so the length has to be counted after conversion.
             for (int i = 0; i < 128; ++i) t += "\xC3\xBC";
             return t;
           }() +
           "\r\n",
       nullptr},
  };
  // Pieces of one or two bytes cut through the two-byte letters and the three-byte euro sign, so
  // the reader has to carry an unfinished character over to its next piece.
  for (const Case& c : cases)
    for (size_t chunk : {size_t{1}, size_t{2}, kCsvBufferSize}) {
      const HRTM table = ReadBoth(c.text, chunk);
      ASSERT_NE(table, 0u) << c.what << " in pieces of " << chunk;
      // Unlike in the test above, a null table here does not mean refusal: it selects the separate
      // check of the 128-character text.
      if (c.table != nullptr) {
        EXPECT_EQ(Dump(table), c.table) << c.what << " in pieces of " << chunk;
      } else {
        EXPECT_STREQ(rtm_col_name(table, 0), "A") << c.what;
        EXPECT_EQ(std::string(rtm_row_val(0, rtm_nth_row(table, 0)).AsText()),
                  std::string(128, '\xFC'));
      }
      rtm_delete(table);
    }
}

TEST_F(CsvImportTest, FieldsAcrossChunksAndAFieldLargerThanTheBuffer) {
  std::string text = "Name,N\r\n";
  // Each name holds a comma inside quotes, and N is i + 1, the row's own number, so its column
  // ends up as "`<number>N". Pieces of 7 bytes end at shifting places within the records.
  for (int i = 0; i < 500; ++i)
    text += "\"name, " + std::to_string(i) + "\"," + std::to_string(i + 1) + "\r\n";
  for (size_t chunk : {size_t{1}, size_t{7}, kCsvBufferSize}) {
    const HRTM table = ReadBoth(text, chunk);
    ASSERT_NE(table, 0u) << chunk;
    EXPECT_EQ(rtm_get_nrows(table), 500u);
    EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(table, 499)).AsText(), "name, 499");
    EXPECT_STREQ(rtm_col_name(table, 1), "`<number>N");
    rtm_delete(table);
  }
  // A field as long as the whole buffer is refused, so there is no table to delete.
  EXPECT_EQ(ReadBoth("A\r\n" + std::string(kCsvBufferSize, 'y') + "\r\n"), 0u);
}

TEST_F(CsvImportTest, AFileThatBreaksTheRulesShowsTheImportReadErrorWithItsPath) {
  const auto dir = std::filesystem::temp_directory_path() / "csv_import_test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    const char* text;
    bool ok;
  } cases[] = {{"good.CSV", "A\r\n1\r\n", true},
               {"broken.csv", "A\r\n1", false},
               {"wrong.txt", "A\r\n1\r\n", false}};
  // "wrong.txt" has the same content as the good file, so only its name can make it fail, while
  // "good.CSV" shows that the extension's case does not matter. "broken.csv" lacks its last line
  // end.
  for (const Case& c : cases) {
    const std::string path = (dir / c.name).string();
    // Binary mode keeps the CR LF pairs as written on platforms that translate line ends.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs(c.text, out);
    std::fclose(out);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    HRTM table = 0;
    Messages().clear();
    // The second pass is skipped when the first fails, so a refused file is expected to leave
    // exactly one message. The file is not rewound here between the passes.
    const bool ok = ReadCsvFile(file, path, &table) && ReadCsvFile(file, path, &table);
    std::fclose(file);
    EXPECT_EQ(ok, c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(rtm_get_nrows(table), 1u);
      EXPECT_TRUE(Messages().empty());
      rtm_delete(table);
    } else {
      EXPECT_EQ(table, 0u);
      ASSERT_EQ(Messages().size(), 1u) << c.name;
      EXPECT_EQ(Messages()[0], "Error reading import file " + path);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pm::reportnav::resultedit
