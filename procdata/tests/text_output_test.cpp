/*
 * Checks text helpers that convert line ends, append to heap texts, write wrapped and escaped
 * exchange lines, collect report text in a growing buffer, and find or replace substrings. The
 * exchange writer carries its column from one call to the next, so the tests that depend on a
 * fresh line reset it first. The print buffer lives in globals and goes through pr_init, appends,
 * pr_reset and pr_free in that order. Memory shortage is forced through DirtyHeap, and the
 * resulting message boxes are read back from Boxes().
 */
#include "procdata/core/text_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/testing/test_env.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

class TextOutputTest : public pm::test::ProcdataTest {
 protected:
  // Copies the heap text and frees it, so an expectation can use a returned pointer directly
  // without leaking. A null result becomes "(null)", which keeps it distinct from an empty text.
  static std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    farzfree(text);
    return s;
  }
  // What the writer puts into a stream.
  template <class F>
  static std::string Written(F write) {
    const auto path = pm::test::TempDir() / "out.idl";
    // Binary mode keeps line ends exactly as the writer produced them, and closing the file before
    // the read flushes buffered output.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    write(f);
    std::fclose(f);
    return pm::test::ReadFile(path);
  }
};

TEST_F(TextOutputTest, OneLineForms) {
  EXPECT_EQ(Take(CopyStrCRtoPipe("\r\n")), "|");
  EXPECT_EQ(Take(CopyStrPipeToCR("|")), "\r\n");
  // A CR LF pair and a lone LF each give one bar, while a lone CR is dropped. A text that is empty
  // after this comes back as null, whereas null input gives an empty text.
  EXPECT_EQ(Take(CopyStrCRtoPipe("a\r\nb\nc")), "a|b|c");
  EXPECT_EQ(Take(CopyStrCRtoPipe(nullptr)), "");
  EXPECT_EQ(Take(CopyStrCRtoPipe("\r")), "(null)");  // nothing left
  EXPECT_EQ(Take(CopyStrPipeToCR(nullptr)), "");
  EXPECT_EQ(Take(CopyStringStripCRs("a\r\nb")), "a b");
  EXPECT_EQ(Take(CopyStringStripCRs("\r\r")), "(null)");
  char buffer[5] = "ZZZZ";
  // The size includes the terminator: of "ab\r\ncdef" only "ab c" fits into 5 bytes. The returned
  // pointer stands on the terminator, ready for a further copy.
  char* end = CopyStrToBufStripCRs("ab\r\ncdef", buffer, 5);
  EXPECT_STREQ(buffer, "ab c");
  EXPECT_EQ(end, buffer + 4);
  EXPECT_EQ(CopyStrToBufStripCRs(nullptr, buffer, 5), buffer);
  EXPECT_STREQ(buffer, "");
}

TEST_F(TextOutputTest, AppendingAndCopies) {
  // AppendStr may move the text, so its result must replace the old pointer. A null first argument
  // starts a new text; a null second one adds nothing.
  char* s = AppendStr(nullptr, "ab");
  s = AppendStr(s, "cd");
  s = AppendStr(s, nullptr);
  s = AppendCR(s);
  EXPECT_STREQ(s, "abcd\r\n");
  // With g_bFileCR set, AppendCR adds a bare LF instead of CR LF.
  g_bFileCR = 1;
  s = AppendCR(s);
  EXPECT_EQ(Take(s), "abcd\r\n\n");

  pm::test::DirtyHeap heap;
  AnswerBoxes(1);
  char* kept = AppendStr(nullptr, "x");
  pm::test::DirtyHeap::FailNext(1);
  // After a failed growth the old block is still valid and still belongs to the caller, who frees
  // it below.
  EXPECT_EQ(AppendStr(kept, "yz"), kept);  // cannot grow: unchanged
  EXPECT_STREQ(kept, "x");
  EXPECT_EQ(Boxes().size(), 1u);
  farzfree(kept);

  char buffer[4];
  // The size 4 counts the terminator, so three characters are kept.
  tvrstrncpy(buffer, 4, "abcdef");
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(tvrstr_is_empty(nullptr));
  EXPECT_TRUE(tvrstr_is_empty("   "));
  EXPECT_FALSE(tvrstr_is_empty(" x "));
}

TEST_F(TextOutputTest, ExchangeLinesBreakAfter78Characters) {
  const std::string hundred(100, 'x');
  // The 100 x's fill one line of 78 and leave 22 on the next. The y's take the remaining 56 places
  // and 4 wrap. The line end in the third text starts a new line, and null writes nothing.
  const std::string out = Written([&](std::FILE* f) {
    ltoidl(f, hundred.c_str());
    ltoidl(f, std::string(60, 'y').c_str());  // continues from 22
    ltoidl(f, "\r\nz");
    ltoidl(f, nullptr);
  });
  EXPECT_EQ(out, std::string(78, 'x') + "\n" + std::string(22, 'x') + std::string(56, 'y') + "\n" +
                     std::string(4, 'y') + "\nz");
}

TEST_F(TextOutputTest, QuotedExchangeValuesAreEscaped) {
  struct Case {
    const char* name;
    const char* text;
    const char* written;
  } cases[] = {
      {"quote", "a'b", "a\\'b"},
      {"braces", "{x}", "\\{x\\}"},
      {"backslash before <CR>", "\\<CR>", "\\\\<CR>"},
      {"backslash before other <", "\\<B>", "\\<B>"},
      {"backslash before a letter", "\\n", "\\\\n"},
      {"carriage returns dropped", "a\rb", "ab"},
  };
  // A backslash is doubled before a letter and before <CR>, but stays single before <B>.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written([&](std::FILE* f) {
                pm::procdata::ResetProcData();  // column 0
                ltoidliq(f, c.text);
              }),
              c.written);
  }
  // The heap text is handed over to fltoidl, and nothing here frees it. The null return lets a
  // caller clear its pointer in the same statement.
  EXPECT_EQ(Written([](std::FILE* f) { EXPECT_EQ(fltoidl(f, CopyStrCRtoPipe("q")), nullptr); }),
            "q");
}

// The backslashes the quoting adds do not count toward the 78 columns, so a
// quoted text breaks after its 78th own character.
TEST_F(TextOutputTest, AddedEscapesAreNotCountedInTheLineLimit) {
  const std::string quotes(80, '\'');
  std::string expected;
  // The first line holds 78 escaped quotes, 156 characters in the file; the other two quotes
  // follow the break.
  for (int i = 0; i < 78; ++i) expected += "\\'";
  expected += "\n\\'\\'";
  EXPECT_EQ(Written([&](std::FILE* f) {
              pm::procdata::ResetIdlColumn();
              ltoidliq(f, quotes.c_str());
            }),
            expected);
}

TEST_F(TextOutputTest, PrintBufferGrowsInSteps) {
  EXPECT_EQ(pr_init(), 0);
  EXPECT_EQ(g_prmax, kPrintBufferStart);
  EXPECT_EQ(gfp_printbase, ghp_printbase);
  pr_append("Head");
  pr_appendCR();
  // Returns the offset at which the body begins: "Head" and CR LF make 6.
  EXPECT_EQ(pr_startbody(), 6u);
  const std::string big(kPrintBufferStart + 3 * kPrintBufferStep, 'b');
  pr_append(big.c_str());
  // The body alone fills the starting size plus three steps, so the 6 header bytes and the
  // terminator force a fourth step.
  EXPECT_EQ(g_prmax, kPrintBufferStart + 4 * kPrintBufferStep);
  EXPECT_EQ(g_pridx, 6 + big.size());
  EXPECT_EQ(std::string(gfp_printbase, 6), "Head\r\n");
  EXPECT_EQ(gfp_printbase[g_pridx], '\0');
  pr_reset();
  EXPECT_EQ(g_pridx, 0u);
  EXPECT_STREQ(gfp_printbase, "");
  pr_free();
  EXPECT_EQ(gfp_printbase, nullptr);
  EXPECT_EQ(g_prmax, 0u);
}

TEST_F(TextOutputTest, PrintBufferMemoryProblemsAreReportedAndTruncate) {
  pm::test::DirtyHeap heap;
  AnswerBoxes(4);
  ASSERT_EQ(pr_init(), 0);
  EXPECT_EQ(pr_init(), 0);  // a buffer still there: leak message, then a new one
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Print buffer allocation memory leak detected.\nPlease report to Halvane");
  EXPECT_EQ(Boxes()[0].type, 48u);

  pm::test::DirtyHeap::FailNext(1);
  const std::string big(kPrintBufferStart, 'b');
  // A text as long as the whole buffer leaves no room for its terminator, so this append has to
  // grow the buffer and meets the forced failure.
  pr_append(big.c_str());
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text,
            "Insufficient memory\n\nRequested reallocation to 589824 bytes."
            "\n\nreport will be truncated!");
  EXPECT_EQ(g_catmaxflg, 1);
  // Once g_catmaxflg is set, later appends are dropped; neither the failed text nor this one moves
  // g_pridx.
  pr_append("ignored");
  EXPECT_EQ(g_pridx, 0u);
  pr_free();

  pm::test::DirtyHeap::FailNext(1);  // the first size fails, a smaller one is taken
  EXPECT_EQ(pr_init(), 0);
  EXPECT_EQ(g_prmax, kPrintBufferStart - 32768);
  pr_free();
  // Enough failures to defeat the retries with smaller sizes too, so pr_init gives up and returns
  // 1.
  pm::test::DirtyHeap::FailNext(100);
  EXPECT_EQ(pr_init(), 1);
  EXPECT_EQ(Boxes().back().text, "Insufficient memory to generate report!");
  EXPECT_EQ(g_prmax, 0u);
  // Cancels the failures not yet used up, so they can't hit later allocations.
  pm::test::DirtyHeap::FailNext(0);
}

TEST_F(TextOutputTest, PrintLinesToAStreamLoseTheirCarriageReturns) {
  EXPECT_EQ(Written([](std::FILE* f) { pr_fputs(f, "a\r\nb\r\n"); }), "a\nb\n");
}

TEST(FindReplaceTest, FindWithCaseAndWholeWords) {
  struct Case {
    const char* name;
    const char* text;
    const char* pattern;
    int case_sensitive;
    int whole_word;
    int pos;
  } cases[] = {
      {"plain", "concat", "cat", 1, 0, 3},
      {"part of a word", "concat", "cat", 1, 1, -1},
      {"later whole word not tried", "concat cat", "cat", 1, 1, -1},
      {"whole word", "a cat.", "cat", 1, 1, 2},
      {"underscore joins words", "my_cat", "cat", 0, 1, -1},
      {"case", "CAT", "cat", 1, 0, -1},
      {"no case", "CAT", "cat", 0, 0, 0},
      {"pattern longer", "ca", "cat", 0, 0, -1},
      {"empty pattern", "cat", "", 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Positions count from 0 and -1 means no match. In "concat cat" the match at 3 fails the
    // whole-word check, and the search doesn't go on to the one at 7.
    EXPECT_EQ(FindStringInString(c.text, c.pattern, c.case_sensitive, c.whole_word), c.pos);
  }
}

TEST(FindReplaceTest, ReplaceAll) {
  struct Case {
    const char* name;
    std::string text;
    const char* replacement;
    const char* pattern;
    int whole_word;
    const char* result;
  } cases[] = {
      {"overlapping pairs", "aaaa", "b", "aa", 0, "bb"},
      {"longer replacement", "a-a", "xyz", "a", 0, "xyz-xyz"},
      {"removal", "a.b.c", "", ".", 0, "abc"},
      {"whole words after a replacement", "cat cat", "dog", "cat", 1, "dog dog"},
      {"no match", "abc", "x", "z", 0, "abc"},
      {"empty pattern leaves text", "abc", "x", "", 0, "abc"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is edited in place, hence the non-const loop variable. Of the three overlapping
    // "aa" in "aaaa" only two are replaced, giving "bb". An empty pattern must end at once.
    ReplaceAllInstancesOfStringInString(c.text, c.replacement, c.pattern, 1, c.whole_word);
    EXPECT_EQ(c.text, c.result);
  }
  std::string t = "abcdef";
  // The count comes before the position: 2 characters from index 1, "bc", give way to "XY". In the
  // next call a count of 100 from index 4 takes just the remaining "ef".
  ReplaceStringInString(t, "XY", 2, 1);
  EXPECT_EQ(t, "aXYdef");
  ReplaceStringInString(t, "!", 100, 4);  // past the end: clipped
  EXPECT_EQ(t, "aXYd!");
}

}  // namespace
