/*
 * Checks how dflt_drawtxt breaks text into lines, places them and reports back through the
 * rectangle and the returned pointer. The fixture installs RecordLine as the line drawing hook, so
 * a layout call hands its finished lines to the shared list behind Drawn(), and the tests compare
 * that list with positions worked out by hand. The list outlives a single layout, so a test that
 * lays out more than once has to clear it in between.
 */
#include "procdata/core/drawtxt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

struct Line {
  std::string text;
  int left, y, width, line_width;
};

// The hook is a free function with no test object at hand, so the record has to live outside the
// fixture.
std::vector<Line>& Drawn() {
  static std::vector<Line> lines;
  return lines;
}

void RecordLine(HDC, HFONT, char* line, int length, int, int left, int y, int width, int lw,
                DrawAt*) {
  Drawn().push_back({std::string(line, length), left, y, width, lw});
}

// Text laid out on a measuring context: every character 8 wide, lines 16
// high, so a line of n characters measures 8n + 1 with the spacing.
class DrawTxtTest : public pm::test::ProcdataTest {
 protected:
  DrawTxtTest() : dc_(pm::platform::gdi::CreateMeasuringDC()) {
    Drawn().clear();
    pm::procdata::LibraryHooks hooks;
    hooks.drawlinetxt = RecordLine;
    pm::procdata::SetLibraryHooks(hooks);
  }
  ~DrawTxtTest() override { DeleteDC(dc_); }

  // Takes the string by reference because a returned rest points into the caller's buffer. Length
  // -1 lays out the text up to its terminator.
  char* Lay(std::string& text, RECT& r, int mode, int style = 0) {
    return dflt_drawtxt(dc_, nullptr, text.data(), -1, &r, style, mode | kDrawTxtOwnContext,
                        nullptr);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Line& l : Drawn()) out.push_back(l.text);
    return out;
  }

  HDC dc_;
};

using Lines = std::vector<std::string>;

// Lines start at 100, 116 and 132; the empty one in the middle takes up its height but never
// reaches the hook. s_ny ends at 132 + 16 = 148, below the last line.
TEST_F(DrawTxtTest, ReturnAndExtraLineFeedLeaveAnEmptyLine) {
  std::string text = "ab\r\n\ncd";
  RECT r{10, 100, 210, 300};
  EXPECT_EQ(Lay(text, r, 0), nullptr);
  ASSERT_EQ(Texts(), (Lines{"ab", "cd"}));
  EXPECT_EQ(Drawn()[0].y, 100);  // line 1
  EXPECT_EQ(Drawn()[1].y, 132);  // line 3
  EXPECT_EQ(Drawn()[0].left, 10);
  EXPECT_EQ(Drawn()[0].width, 200);
  EXPECT_EQ(Drawn()[0].line_width, 17);
  EXPECT_EQ(s_ny, 148);
  EXPECT_EQ(g_fudge, 1);
}

// The second line starts at 16, above the bottom of 24, and is drawn although it ends at 32; the
// third would start at 32 and is held back. The rest follows two lines of five characters each,
// returns and line feeds included, hence offset 10.
TEST_F(DrawTxtTest, ClipModeStopsBelowTheRectangleAndAnswersTheRest) {
  std::string text = "one\r\ntwo\r\nthree";
  RECT r{0, 0, 200, 24};  // one and a half lines
  const RECT before = r;
  char* rest = Lay(text, r, kDrawTxtClip);
  EXPECT_EQ(Texts(), (Lines{"one", "two"}));
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, "three");
  EXPECT_EQ(rest, text.data() + 10);
  EXPECT_EQ(r.bottom, before.bottom);
  EXPECT_EQ(r.right, before.right);
}

TEST_F(DrawTxtTest, ClipModeWithNothingLeftAnswersNull) {
  std::string text = "one\r\ntwo\r\n";
  RECT r{0, 0, 200, 24};
  EXPECT_EQ(Lay(text, r, kDrawTxtClip), nullptr);
  EXPECT_EQ(Texts(), (Lines{"one", "two"}));
}

// 57 is exactly the measure of seven characters, so "aaa bbb" just fits. Both blanks at the break
// are swallowed: they neither end the first line nor start the second.
TEST_F(DrawTxtTest, WordsWrapAtTheLastBlankThatFits) {
  std::string text = "aaa bbb  ccc dd";
  RECT r{0, 0, 8 * 7 + 1, 500};
  Lay(text, r, 0);
  EXPECT_EQ(Texts(), (Lines{"aaa bbb", "ccc dd"}));
}

// A width of 17 has room for two characters. Mode 4 cuts inside the word, while mode 0 lets it
// stick out of the rectangle.
TEST_F(DrawTxtTest, OverWideWordIsBrokenInModeFourAndKeptWholeOtherwise) {
  std::string text = "abcdef gh";
  RECT r{0, 0, 8 * 2 + 1, 500};
  Lay(text, r, 4);
  EXPECT_EQ(Texts(), (Lines{"ab", "cd", "ef", "gh"}));
  Drawn().clear();
  RECT r0{0, 0, 8 * 2 + 1, 500};
  Lay(text, r0, 0);
  EXPECT_EQ(Texts(), (Lines{"abcdef", "gh"}));
}

// At width 0 not even one character fits, so a line must still take one, or the layout would never
// advance.
TEST_F(DrawTxtTest, ModeFourInARectangleNarrowerThanOneCharacterStillEnds) {
  std::string text = "abc\r\nd";
  RECT r{0, 0, 0, 500};
  Lay(text, r, 4);
  EXPECT_EQ(Texts(), (Lines{"a", "b", "c", "d"}));
}

// There is room for 60 and all eleven characters would need 89, so the text wraps after "bbb". The
// rectangle then shrinks to a width of 57; style 4 holds the bottom at 500 and moves the top to
// 467 instead.
TEST_F(DrawTxtTest, MeasuringModesSetTheRectangleToTheText) {
  struct Case {
    const char* name;
    int mode, style;
    RECT expect;
  };
  // Two lines, the wider "aaa bbb" (57); height 32 + fudge 1 (+1 in mode 3).
  const Case cases[] = {
      {"mode 1", 1, 0, {5, 10, 5 + 57, 10 + 33}},
      {"mode 3", 3, 0, {5, 10, 5 + 57, 10 + 34}},
      {"mode 1 bottom kept", 1, 4, {5, 500 - 33, 5 + 57, 500}},
      {"mode 4 draws too", 4, 0, {5, 10, 5 + 57, 10 + 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn().clear();
    std::string text = "aaa bbb ccc";
    RECT r{5, 10, 5 + 60, 500};
    EXPECT_EQ(Lay(text, r, c.mode, c.style), nullptr);
    EXPECT_EQ(r.left, c.expect.left);
    EXPECT_EQ(r.top, c.expect.top);
    EXPECT_EQ(r.right, c.expect.right);
    EXPECT_EQ(r.bottom, c.expect.bottom);
    EXPECT_EQ(Drawn().size(), c.mode == 4 ? 2u : 0u);
  }
}

TEST_F(DrawTxtTest, SingleLineMeasureOfTheLabelLayout) {
  // The arrow label layout's mode 66: the given context, one line.
  std::string text = "a long label text";
  RECT r{0, 0, 20, 20};
  EXPECT_EQ(dflt_drawtxt(dc_, nullptr, text.data(), -1, &r, 0, 66, nullptr), nullptr);
  EXPECT_EQ(r.right, 8 * 17 + 1);
  EXPECT_EQ(r.bottom, 16 + 1);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawTxtTest, ModeFiveSetsTheBottomBelowThePen) {
  std::string text = "aaa bbb ccc";
  RECT r{0, 0, 60, 1000};
  Lay(text, r, 5);
  EXPECT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(r.bottom, 32 + 16);
}

TEST_F(DrawTxtTest, EmptyTextAnswersNullAndLeavesTheRectangle) {
  std::string empty;
  RECT r{1, 2, 3, 4};
  // Mode 1 otherwise resizes the rectangle, so unchanged edges show that neither the empty nor the
  // null text gets as far as that step.
  EXPECT_EQ(Lay(empty, r, 1), nullptr);
  EXPECT_EQ(dflt_drawtxt(dc_, nullptr, nullptr, -1, &r, 0, 1, nullptr), nullptr);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 4);
}

TEST_F(DrawTxtTest, WithoutTheOwnFlagTheFrameContextIsUsedAndGivenBack) {
  // A frame whose characters measure 4 by 10, counting its contexts.
  struct CountedFrame : pm::procdata::MeasuringFrameDC {
    HDC get() override {
      ++got;
      return pm::platform::gdi::CreateMeasuringDC({4, 10, 8, 2, 0});
    }
    void release(HDC dc) override {
      ++released;
      MeasuringFrameDC::release(dc);
    }
    int got = 0, released = 0;
  } frame;
  pm::procdata::SetFrameDCHost(&frame);
  std::string text = "abcd";
  RECT r{0, 0, 100, 100};
  // A null context and a mode without the own-context flag leave the frame host as the source of
  // the metrics; its one get must be paired with one release.
  EXPECT_EQ(dflt_drawtxt(nullptr, nullptr, text.data(), -1, &r, 0, 1, nullptr), nullptr);
  EXPECT_EQ(frame.got, 1);
  EXPECT_EQ(frame.released, 1);
  EXPECT_EQ(r.right, 4 * 4 + 1);  // measured with the frame's metrics
  EXPECT_EQ(r.bottom, 10 + 1);
}

TEST_F(DrawTxtTest, LengthStopsTheLayoutBeforeTheTerminator) {
  std::string text = "ab cd ef";
  RECT r{0, 0, 17, 500};
  char* rest = dflt_drawtxt(dc_, nullptr, text.data(), 5, &r, 0, kDrawTxtOwnContext, nullptr);
  EXPECT_EQ(rest, nullptr);
  EXPECT_EQ(Texts(), (Lines{"ab", "cd"}));
}

// Whatever the text and width, layout ends and every character other than
// blanks, returns and line feeds is drawn once, in order, on lines that fit
// or can't be broken further.
TEST_F(DrawTxtTest, EveryVisibleCharacterIsDrawnOnceInOrder) {
  const char alphabet[] = {'a', 'b', ' ', '\r', '\n', 'c'};
  unsigned seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  const auto visible = [](const std::string& t) {
    std::string out;
    for (char c : t) {
      if (c != ' ' && c != '\r' && c != '\n') out += c;
    }
    return out;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int n = 1 + static_cast<int>(next() % 30);
    for (int k = 0; k < n; ++k) text += alphabet[next() % sizeof alphabet];
    const int width = static_cast<int>(next() % 60);
    for (int mode : {0, 4, 6}) {
      SCOPED_TRACE(::testing::Message()
                   << "mode " << mode << " width " << width << " text '" << text << "'");
      Drawn().clear();
      std::string copy = text;
      RECT r{0, 0, width, 10000};
      EXPECT_EQ(Lay(copy, r, mode), nullptr);
      std::string drawn;
      for (const Line& l : Drawn()) {
        drawn += l.text;
        // A line wider than the rectangle is acceptable here only if it can't be split any more.
        // The check is limited to mode 4 because mode 0 keeps an over-wide word whole.
        if (mode == 4 && l.line_width > width) {
          EXPECT_LE(visible(l.text).size(), 1u);  // broken down to one character
        }
      }
      EXPECT_EQ(visible(drawn), visible(text));
    }
  }
}

}  // namespace
