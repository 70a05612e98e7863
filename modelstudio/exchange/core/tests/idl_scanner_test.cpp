// The IDL scanner token by token on text fixtures: keywords and comments,
// numbers, quoted names and texts with their tags, dates, coordinates, the
// push-back limit, the end of input inside every kind of token, the token
// limits and the text helpers.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/exchange/core/tests/idl_fixture.h"
#include "platform/core/winfile.h"

namespace {

using pm::exchange::IdlReader;
using pm::test::IdlTest;

// Runs short texts through a real temporary file into the idl_ reading functions, then checks the
// value returned, the character left for the next read and the error kept in the shared reader
// state. Open starts a fresh parse, so reader settings such as brace_text or tool_revision have to
// be made after it. Where a read may ask the user, the answer is queued on the scripted message
// boxes before that read. The later tests build a small model to check the message box and the
// placement helpers.
class IdlScannerTest : public IdlTest {
 protected:
  ~IdlScannerTest() override { Close(); }
  // Opens a file holding text and resets the reader for a parse.
  HANDLE Open(const std::string& text) {
    // The file is opened with share mode 0, so the handle from an earlier Open has to go before
    // the same file name is written again.
    Close();
    const std::string path = pm::test::WriteTempFile("input.idl", text).string();
    file_ = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file_, INVALID_HANDLE_VALUE);
    // Error, line and position would otherwise carry over from the previous text in the same test.
    // The call with 1 follows the reset and precedes the first real read.
    pm::exchange::ResetIdlReader();
    idl_read_byte(file_, 1);
    return file_;
  }
  // Can be called repeatedly: the handle is cleared after closing, so the destructor does not
  // close it a second time.
  void Close() {
    if (file_ && file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = nullptr;
  }
  // Copies the text before freeing it, which makes the caller's pointer invalid. A null result
  // becomes "(null)", so the tests can tell it from an empty text.
  static std::string Take(char* t) {
    std::string s = t ? t : "(null)";
    farzfree(t);
    return s;
  }
  int Error() const { return IdlReader().error; }
  // Gives the one-based keyword number. A word outside the table gives 0, which is also what the
  // scanner returns for no keyword, so a misspelt word here could let a comparison pass wrongly.
  static int Find(const char* text) {
    for (int i = 1; i <= pm::exchange::kIdlKeywordCount; ++i)
      if (std::string(pm::exchange::IdlKeywordText(i)) == text) return i;
    return 0;
  }
  // The two globals hold heap strings that are freed on the next change, so copies are stored and
  // not the literals themselves.
  void SetIntl(const char* decimal, const char* list) {
    farzfree(g_intl.sdecimal);
    farzfree(g_intl.slist);
    g_intl.sdecimal = pm::procdata::DupText(decimal);
    g_intl.slist = pm::procdata::DupText(list);
  }

  HANDLE file_ = nullptr;
};

TEST_F(IdlScannerTest, KeywordTableIsSortedAndNumberedFromOne) {
  EXPECT_STREQ(pm::exchange::IdlKeywordText(1), "AP");
  EXPECT_STREQ(pm::exchange::IdlKeywordText(45), "KIT");
  EXPECT_STREQ(pm::exchange::IdlKeywordText(96), "WORKING");
  // The comparison is strict, so a duplicate keyword fails as well as one out of order.
  for (int i = 2; i <= 96; ++i)
    EXPECT_LT(std::string(pm::exchange::IdlKeywordText(i - 1)), pm::exchange::IdlKeywordText(i));
}

TEST_F(IdlScannerTest, KeywordsEndAtSemicolonsJoinAcrossLineBreaksAndSkipComments) {
  HANDLE f = Open("KIT;");
  EXPECT_EQ(idl_read_keyword(f, 0), Find("KIT"));
  EXPECT_EQ(idl_get_char(f), ';');
  EXPECT_EQ(Error(), 0);

  // The line break inside VERSION is dropped from the word but still counted: line starts at 1 and
  // ends at 2.
  f = Open("IDL VER\nSION 1.2.8 ;");
  EXPECT_EQ(idl_read_keyword(f, Find("IDL")), Find("IDL"));
  EXPECT_EQ(idl_read_keyword(f, 0), Find("VERSION"));
  idl_check_version(f, "1.2.8");
  idl_expect_semicolon(f);
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(IdlReader().line, 2u);

  // A line break inside a brace comment is not counted, so line is still 1 after it.
  f = Open("{a comment\nover lines} /* and * this */ MODEL");
  EXPECT_EQ(idl_read_keyword(f, 0), Find("MODEL"));
  EXPECT_EQ(IdlReader().line, 1u);

  // With 0 as the second argument any keyword will do; another positive number demands that one,
  // which is why BOX is refused where KIT is expected. Case matters, a longer word does not match
  // by its beginning, and a slash without a star opens no comment.
  const struct {
    const char* text;
    int expected;
  } refused[] = {{"Kit", 0}, {"/x KIT", 0}, {"KITE", 0}, {"BOX", Find("KIT")}, {"", 0}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    f = Open(c.text);
    EXPECT_EQ(idl_read_keyword(f, c.expected), 0);
    EXPECT_EQ(Error(), pm::exchange::kIdlErrKeyword);
  }
  // Expected -1: a keyword or nothing; a non-keyword character stays.
  f = Open("'name'");
  EXPECT_EQ(idl_read_keyword(f, -1), 0);
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(idl_get_char(f), '\'');
}

TEST_F(IdlScannerTest, TunnelTagInKeywordPositionIsKeptForTheParser) {
  HANDLE f = Open("{KWI Q10'Make<CR>Parts'} BORDER ;");
  // Makes the scanner look into braces for tags instead of skipping them as comments. It must
  // follow Open, which resets the reader.
  IdlReader().brace_text = 1;
  EXPECT_EQ(idl_read_keyword(f, -1), Find("BORDER"));
  EXPECT_EQ(IdlReader().tunnel.flag, 1);
  EXPECT_EQ(IdlReader().tunnel.kind, 1);
  // The style is kept as a character: Q10 gives kind 1 as a number and style '0' as a digit
  // character.
  EXPECT_EQ(IdlReader().tunnel.style, '0');
  EXPECT_STREQ(IdlReader().tunnel.text, "Make\r\nParts");
  // A tag without digits and text still raises the flag but leaves kind 0 and text null. The
  // second tag, of another letter, is passed over.
  f = Open("{KWI Q} {KWI X 1} BORDER;");
  IdlReader().brace_text = 1;
  EXPECT_EQ(idl_read_keyword(f, -1), Find("BORDER"));
  EXPECT_EQ(IdlReader().tunnel.flag, 1);
  EXPECT_EQ(IdlReader().tunnel.kind, 0);
  EXPECT_EQ(IdlReader().tunnel.text, nullptr);
}

TEST_F(IdlScannerTest, NumbersStopAtOtherCharactersAndLeaveThem) {
  HANDLE f = Open("abc");
  // With no digits to read, idl_read_int answers the largest int while idl_read_long answers 0,
  // and the letters stay for the next read.
  EXPECT_EQ(idl_read_int(f), 2147483647);
  EXPECT_EQ(Take(idl_read_word(f)), "abc");
  f = Open("abc");
  EXPECT_EQ(idl_read_long(f), 0);
  EXPECT_EQ(Take(idl_read_word(f)), "abc");
  // The lone minus is consumed by idl_read_int because a blank follows it, so the real read next
  // is 3.25 and not -3.25. The hex read takes 1f2 as 498, and none of these reads sets an error.
  f = Open(" -42,7 1f2 - 3.25x");
  EXPECT_EQ(idl_read_int(f), -42);
  EXPECT_EQ(idl_get_char(f), ',');
  EXPECT_EQ(idl_read_long(f), 7);
  EXPECT_EQ(idl_read_hex(f), 0x1f2u);
  EXPECT_EQ(idl_read_int(f), 2147483647);  // a lone "-"
  EXPECT_DOUBLE_EQ(idl_read_real(f), 3.25);
  EXPECT_EQ(idl_get_char(f), 'x');
  EXPECT_EQ(Error(), 0);
}

TEST_F(IdlScannerTest, QuotedNamesAndTextsUnescapeAndMarkLineBreaks) {
  // The flag text selects idl_read_text, which turns <CR> into CR LF; idl_read_name keeps those
  // four characters. An escaped < or an incomplete mark such as <C stays literal. Anything before
  // the opening quote is skipped, a raw line break inside the quotes is dropped, and an empty pair
  // of quotes gives null.
  const struct {
    const char* input;
    bool text;
    const char* read;
  } cases[] = {
      {"'a\\'b'", false, "a'b"},      {"'x<CR>y'", true, "x\r\ny"},
      {"'x<CR>y'", false, "x<CR>y"},  {"'a<b'", true, "a<b"},
      {"'a<'", true, "a<"},           {"'a<C'", true, "a<C"},
      {"'a\\<CR>b'", true, "a<CR>b"}, {"'a\\\\\\{b\\}'", false, "a\\{b}"},
      {"'a;b'", false, "a;b"},        {"  x\n'c\nd'", false, "cd"},
      {"''", false, "(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    HANDLE f = Open(c.input);
    EXPECT_EQ(Take(c.text ? idl_read_text(f) : idl_read_name(f)), c.read);
    EXPECT_EQ(Error(), 0);
    // Both flags must be back at 0 after the closing quote, or the braces that follow would be
    // read in the wrong mode.
    EXPECT_EQ(IdlReader().in_string, 0);
    EXPECT_EQ(IdlReader().brace_text, 0);
  }
}

TEST_F(IdlScannerTest, InlineTagsSetFontAndColoursAboveToolRevision30) {
  for (short revision : {31, 30}) {
    SCOPED_TRACE(revision);
    HANDLE f = Open("'{KWI I 3 1 2 4}abc' ;");
    IdlReader().tool_revision = revision;
    EXPECT_EQ(Take(idl_read_name(f)), "abc");
    EXPECT_EQ(IdlReader().font, 3);
    // The font is taken at both revisions, but the three colours count from 31 on: revision 31
    // gives 1, 2 and 4, revision 30 leaves each at 255.
    const int expected[3] = {revision > 30 ? 1 : 255, revision > 30 ? 2 : 255,
                             revision > 30 ? 4 : 255};
    EXPECT_EQ(IdlReader().colour_a, expected[0]);
    EXPECT_EQ(IdlReader().colour_b, expected[1]);
    EXPECT_EQ(IdlReader().colour_c, expected[2]);
  }
  // A tag with a font alone leaves the colour at 255, and a brace group that is not a KWI tag
  // vanishes from the name.
  HANDLE f = Open("'{KWI I 7 }x{other}y'");
  IdlReader().tool_revision = 77;
  EXPECT_EQ(Take(idl_read_name(f)), "xy");
  EXPECT_EQ(IdlReader().font, 7);
  EXPECT_EQ(IdlReader().colour_a, 255);
}

TEST_F(IdlScannerTest, ModelNameRefusesSlashesUnlessTheUserGoesOn) {
  HANDLE f = Open("'a/b'");
  boxes_->Answer(IDNO);
  EXPECT_EQ(Take(idl_read_model_name(f)), "a/b");
  EXPECT_EQ(Error(), pm::exchange::kIdlErrSlash);
  f = Open("'a\\/b'");
  boxes_->Answer(IDYES);
  EXPECT_EQ(Take(idl_read_model_name(f)), "a/b");
  EXPECT_EQ(Error(), 0);
  // Two boxes mean that the escaped slash asks as well. The name comes back after either answer;
  // No is reported through the error.
  EXPECT_EQ(boxes_->Calls().size(), 2u);
}

TEST_F(IdlScannerTest, Dialect2NamesKeepUnescapedQuotes) {
  // Set before Open, which resets the reader state holding the read_name pointer used below.
  g_metawiz = 2;
  HANDLE f = Open("'it's' ;");
  EXPECT_EQ(Take(IdlReader().read_name(f)), "it's");
  idl_expect_semicolon(f);
  EXPECT_EQ(Error(), 0);
  // The quote before s belongs to the name. When x stands where the semicolon should be, the name
  // is still returned, but with an error.
  f = Open("'it's' x");
  EXPECT_EQ(Take(idl_read_name_dialect2(f)), "it's");
  EXPECT_EQ(Error(), pm::exchange::kIdlErrName2);
  f = Open("'it's' x");
  farzfree(idl_read_text_dialect2(f));
  EXPECT_EQ(Error(), pm::exchange::kIdlErrText2);
}

TEST_F(IdlScannerTest, DatesAreDayFirstAndMonthFirstInDialect1) {
  for (int dialect : {0, 1}) {
    SCOPED_TRACE(dialect);
    g_metawiz = dialect;
    HANDLE f = Open(" 12/3/1999 ;");
    uDate d{};
    idl_read_date(f, &d);
    EXPECT_EQ(d.day, dialect == 1 ? 3 : 12);
    EXPECT_EQ(d.month, dialect == 1 ? 12 : 3);
    EXPECT_EQ(d.year, 1999);
    EXPECT_EQ(Error(), 0);
  }
  g_metawiz = 0;
  HANDLE f = Open("7/3/x");
  // Starts with a known year to show that an unreadable year part leaves the old value in place.
  uDate d{2000, 1, 1};
  idl_read_date(f, &d);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrYear);
  EXPECT_EQ(d.year, 2000);
}

TEST_F(IdlScannerTest, CoordinatesBecomeDrawingUnitsOfTheArea) {
  // The area is 1000 by 800 units. With 0 as the second argument points may lie outside it: 1.2
  // gives 1200, and -0.1 gives -80, which rounds to -79 because a half is added before the
  // fraction is cut off.
  HANDLE f = Open("(0.25000,0.50000) (1.2, -0.1) ;");
  idl_read_coordinates(f, 0);
  ASSERT_EQ(IdlReader().npoints, 2);
  EXPECT_EQ(IdlReader().xs[0], 250);
  EXPECT_EQ(IdlReader().ys[0], 400);
  EXPECT_EQ(IdlReader().xs[1], 1200);
  EXPECT_EQ(IdlReader().ys[1], -79);
  idl_expect_semicolon(f);
  EXPECT_EQ(Error(), 0);

  // With 1 the points are clamped into the area and set on the grid: 1.2 and -0.1 become 1000 and
  // 0, and 0.1234 of 800 is about 99, which goes to 100.
  f = Open("(1.2,-0.1) (0.1234,0.1234)");
  idl_read_coordinates(f, 1);
  ASSERT_EQ(IdlReader().npoints, 2);
  EXPECT_EQ(IdlReader().xs[0], 1000);
  EXPECT_EQ(IdlReader().ys[0], 0);
  EXPECT_EQ(IdlReader().xs[1], 125);  // 123 to the grid
  EXPECT_EQ(IdlReader().ys[1], 100);

  SetIntl(",", ";");
  f = Open("(0,25000;0,50000)");
  idl_read_coordinates(f, 0);
  ASSERT_EQ(IdlReader().npoints, 1);
  EXPECT_EQ(IdlReader().xs[0], 250);
  EXPECT_EQ(IdlReader().ys[0], 400);

  SetIntl(".", ",");
  g_metawiz = 2;  // the inset area of dialect 2
  f = Open("(0.5,0.5)");
  idl_read_coordinates(f, 0);
  EXPECT_EQ(IdlReader().xs[0], 500);
  EXPECT_EQ(IdlReader().ys[0], 400);
}

TEST_F(IdlScannerTest, AMissingCoordinateAsksAndYesTakesAHalf) {
  HANDLE f = Open("(0.5)");
  // Yes puts 0.5 in place of the missing second number, giving 0.5 * 800 = 400.
  boxes_->Answer(IDYES);
  idl_read_coordinates(f, 0);
  ASSERT_EQ(IdlReader().npoints, 1);
  EXPECT_EQ(IdlReader().xs[0], 500);
  EXPECT_EQ(IdlReader().ys[0], 400);
  EXPECT_EQ(Error(), 0);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, LoadMsgStrlu(pm::uiresources::kStrInvalidCoordinateLineDo, 1));

  f = Open("(0.5)");
  boxes_->Answer(IDNO);
  idl_read_coordinates(f, 0);
  EXPECT_EQ(IdlReader().npoints, 0);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrCoordinate);
}

TEST_F(IdlScannerTest, TheNinthPushBackOverflows) {
  // The file is empty, so whatever is read afterwards can come only from the pushed-back
  // characters.
  Open("");
  for (int i = 0; i < 8; ++i) idl_unget_char('a' + i);
  EXPECT_EQ(Error(), 0);
  EXPECT_TRUE(boxes_->Calls().empty());
  idl_unget_char('z');
  EXPECT_EQ(Error(), pm::exchange::kIdlErrPushBack);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "Input Character Stack Overflow.");
  // The ninth character was discarded and did not overwrite an earlier one: h, the eighth, is
  // still on top.
  EXPECT_EQ(idl_get_char(file_), 'h');  // last in, first out
}

// The end of input inside a comment, a quoted text, an inline tag, a "/*"
// comment, a version word or a date ends the read with error 105.
TEST_F(IdlScannerTest, EndOfInputInsideATokenEndsWithTheInputEndError) {
  enum Reader { Kw, Name, Text, Version, Date, Coordinates, Skip };
  // The code 104 is for input that ends while a statement is skipped outside quotes; inside quotes
  // the same skip gives 105. The version case ends before any comparison, so it does not ask about
  // a mismatch.
  const struct {
    const char* name;
    const char* input;
    Reader reader;
    int error;
  } cases[] = {
      {"brace comment", "{ never closed", Kw, 105},
      {"slash-star comment", "/* never closed", Kw, 105},
      {"quoted name", "'open", Name, 105},
      {"quoted text", "'open<C", Text, 105},
      {"inline tag", "'{KWI I 3", Name, 105},
      {"escape at the end", "'a\\", Name, 105},
      {"version word", "1.2", Version, 105},
      {"first date part", "12", Date, 105},
      {"second date part", "12/3", Date, 105},
      {"coordinate pair", "(0.5,", Coordinates, 105},
      {"statement", "a b c", Skip, 104},
      {"statement in quotes", "a 'b", Skip, 105},
      {"no opening quote", "  ", Name, 105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE f = Open(c.input);
    uDate d{};
    switch (c.reader) {
      case Kw:
        EXPECT_EQ(idl_read_keyword(f, 0), 0);
        break;
      case Name:
        farzfree(idl_read_name(f));
        break;
      case Text:
        farzfree(idl_read_text(f));
        break;
      case Version:
        idl_check_version(f, "1.2.8");
        break;
      case Date:
        idl_read_date(f, &d);
        break;
      case Coordinates:
        idl_read_coordinates(f, 0);
        break;
      case Skip:
        idl_skip_statement(f);
        break;
    }
    EXPECT_EQ(Error(), c.error);
    EXPECT_TRUE(boxes_->Calls().empty());
  }
}

// Every token stays within its limit; what is longer is left for the next
// read (numbers), dropped (version, date parts) or refused (keywords,
// coordinate pairs).
TEST_F(IdlScannerTest, TokensStayWithinTheirLimits) {
  HANDLE f = Open(std::string(100, 'A'));
  EXPECT_EQ(idl_read_keyword(f, 0), 0);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrKeyword);

  // The value is not checked, since 200 digits do not fit an int; what counts is that reading
  // stopped at position 78.
  f = Open(std::string(200, '7') + " ");
  idl_read_int(f);
  EXPECT_EQ(IdlReader().position, 78u);

  f = Open(std::string(100, 'w') + " next");
  EXPECT_EQ(Take(idl_read_word(f)), std::string(79, 'w'));

  f = Open("1" + std::string(100, '0') + " ");
  idl_read_real(f);
  EXPECT_EQ(IdlReader().position, 58u);  // 57 taken, the next pushed back

  // Surplus digits are dropped up to the slash, so the year is still found in its place.
  f = Open(std::string(200, '9') + "/" + std::string(200, '8') + "/2004 ");
  uDate d{};
  idl_read_date(f, &d);
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(d.year, 2004);

  // The 400 digits contain no separator, so the buffer fills before a pair is complete. That has
  // its own error code, distinct from the one for a missing coordinate.
  f = Open("(" + std::string(400, '1') + ")");
  boxes_->Answer(IDNO);
  idl_read_coordinates(f, 0);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrCoordinatesFull);
  EXPECT_EQ(boxes_->Calls().back().text,
            LoadMsgStr(pm::uiresources::kStrBufferOverflowReadingCoordinates));

  std::string many;
  // One point more than the reader keeps. After Yes the first 50 remain and no error is set.
  for (int i = 0; i < 51; ++i) many += "(0.1,0.1) ";
  f = Open(many);
  boxes_->Answer(IDYES);
  idl_read_coordinates(f, 0);
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(IdlReader().npoints, 50);
}

TEST_F(IdlScannerTest, StatementsVersionsAndRowNumbers) {
  // Semicolons inside quotes or parentheses do not end the statement; the skip stops after the one
  // behind f.
  HANDLE f = Open("a 'b;c' (d;e) f; KIT");
  idl_skip_statement(f);
  EXPECT_EQ(idl_read_keyword(f, 0), Find("KIT"));
  EXPECT_EQ(Error(), 0);

  f = Open("1.2.7 ;");
  boxes_->Answer(IDNO);
  idl_check_version(f, "1.2.8");
  EXPECT_EQ(Error(), pm::exchange::kIdlErrVersion);
  EXPECT_EQ(boxes_->Calls().back().text,
            LoadMsgStr2(pm::uiresources::kStrExpectingVersionFoundVersion, "1.2.8", "1.2.7"));

  f = Open("x");
  idl_expect_semicolon(f);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrSemicolon);

  // Row 5 arrives where 4 is expected. The number read is returned after either answer, and No
  // adds the error.
  f = Open("5 ");
  boxes_->Answer(IDYES);
  EXPECT_EQ(idl_read_row_number(f, 4), 5);
  EXPECT_EQ(Error(), 0);
  boxes_->Answer(IDNO);
  f = Open("5 ");
  EXPECT_EQ(idl_read_row_number(f, 4), 5);
  EXPECT_EQ(Error(), pm::exchange::kIdlErrRowNumber);

  f = Open(" N A1.2 ; P 'name' X");
  EXPECT_EQ(Take(idl_read_reference(f)), "A1.2");
  idl_expect_semicolon(f);
  EXPECT_EQ(Take(idl_read_reference(f)), "name");
  EXPECT_EQ(Take(idl_read_reference(f)), "(null)");

  idl_syntax_error(Find("BOX"));
  EXPECT_EQ(boxes_->Calls().back().text, "Syntax error at IDL token BOX.");
}

TEST_F(IdlScannerTest, TextHelpers) {
  // The trim is handed a heap copy and just its result is freed here; the removing and collapsing
  // helpers take a literal and return new text. Null stays null in the trim but becomes an empty
  // text in those two.
  EXPECT_EQ(Take(idl_trim_line_breaks(pm::procdata::DupText("\r\nab\r\ncd\n\r"))), "ab\r\ncd");
  EXPECT_EQ(idl_trim_line_breaks(nullptr), nullptr);
  EXPECT_EQ(idl_has_line_break("a\nb"), 1);
  EXPECT_EQ(idl_has_line_break("ab"), 0);
  EXPECT_EQ(idl_has_line_break(nullptr), 0);
  EXPECT_EQ(Take(idl_remove_line_breaks("a\r\nb\n")), "ab");
  EXPECT_EQ(Take(idl_remove_line_breaks(nullptr)), "");
  // A leading run of white space disappears, while an inner or trailing run becomes one blank.
  EXPECT_EQ(Take(idl_collapse_white(" \t a  b\r\nc \n")), "a b c ");
  EXPECT_EQ(Take(idl_collapse_white(nullptr)), "");
  char text[] = "ab  ";
  idl_trim_trailing_blanks(text);
  EXPECT_STREQ(text, "ab");
  // The end points belong to the segment, and its ends may come in either order. A slanted segment
  // is refused even for a point that lies on it, as the last case shows.
  EXPECT_TRUE(idl_point_on_segment(5, 10, 5, 0, 5, 10));
  EXPECT_TRUE(idl_point_on_segment(0, 7, 10, 7, 3, 7));
  EXPECT_FALSE(idl_point_on_segment(0, 7, 10, 7, 11, 7));
  EXPECT_FALSE(idl_point_on_segment(0, 0, 10, 10, 5, 5));
}

// The message box runs with no current model or workspace and puts them
// back afterwards.
TEST_F(IdlScannerTest, MessageBoxHidesTheHalfBuiltModel) {
  NewModel();
  sModel* const model = gp_cm;
  g_cww = gp_cww = m_->dgrs[0].ww;
  // Static because a member function of a local class cannot use an automatic variable. It starts
  // at 1, so the later null proves that Show really ran.
  static sModel* seen = reinterpret_cast<sModel*>(1);
  struct Spy : pm::platform::ScriptedMessageBox {
    int Show(const pm::platform::MessageBoxCall& call) override {
      // Keeps the marker value if either workspace pointer is still set, so one comparison covers
      // all three globals.
      seen = g_cww || gp_cww ? reinterpret_cast<sModel*>(1) : gp_cm;
      return ScriptedMessageBox::Show(call);
    }
  };
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> spy(std::make_shared<Spy>());
  idl_message_id(pm::uiresources::kStrInputCharacterStackOverflow, MB_OK);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(gp_cm, model);
  EXPECT_EQ(g_cww, m_->dgrs[0].ww);
}

// The parser's placement helpers: a text block gets its text, font and the
// current colour A; a label anchor goes to the nearer rectangle edge.
TEST_F(IdlScannerTest, PlacementHelpersMakeTextBlocksAndSnapAnchors) {
  NewModel();
  sDiagr* d = &m_->dgrs[0];
  const int before = d->page->notesused;
  idl_add_text_block(d, "", 10, 20, nullptr, 0);
  EXPECT_EQ(d->page->notesused, before);
  IdlReader().colour_a = 7;
  idl_add_text_block(d, "Note", 100, 200, nullptr, 0);
  ASSERT_EQ(d->page->notesused, before + 1);
  const sTxt* t = nullptr;
  // Goes through all slots, because notesused is a count and says nothing about where the used
  // slots lie.
  for (int i = 0; i < d->page->noteslots; ++i)
    if (d->page->notes[i].text && std::string(d->page->notes[i].text) == "Note")
      t = &d->page->notes[i];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fnt, 0);
  EXPECT_EQ(t->clr, 7);
  EXPECT_EQ(t->rect[0], 100);

  RECT r{};
  EXPECT_EQ(Take(idl_make_label(d, &r, pm::procdata::DupText("Raw\r\nParts"), 300, 400)),
            "Raw Parts");
  EXPECT_EQ(r.left, 300);

  // The snap below receives a net number without a diagram, so the current workspace has to be the
  // one that owns the net.
  g_cww = d->ww;
  const int net = new_net(d);
  sNet& n = d->page->nets[net];
  n.lab_rect[0] = 100;
  n.lab_rect[1] = 100;
  n.lab_rect[2] = 200;
  n.lab_rect[3] = 120;
  // Each axis is decided on its own: 160 is 40 from the right edge and 60 from the left, so it
  // goes to 200. A tie, as at 150 and 110, goes to the left and top edges.
  const struct {
    int rx, ry, ax, ay;
  } cases[] = {
      {50, 130, 100, 120}, {160, 105, 200, 100}, {150, 110, 100, 100}, {250, 90, 200, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rx * 1000 + c.ry);
    n.zag_ax = c.rx;
    n.zag_ay = c.ry;
    idl_snap_label_anchor(net);
    EXPECT_EQ(n.zag_tx, c.ax);
    EXPECT_EQ(n.zag_ty, c.ay);
  }
}

}  // namespace
