/*
 * Lays short texts out on a context with fixed character sizes and checks the lines drawn, the
 * rectangle handed back and the unplaced rest. Because each size is known, the expected positions
 * can be worked out by hand. Most calls go through the global hooks, which the fixture fills
 * first, and a recording target keeps each line with its position. The last test swaps one hook
 * for a counting routine to show that the library's label sizing passes through it.
 */
#include "modelstudio/drawing/core/text_drawing.h"

#include <cstring>

#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "procdata/geometry/arrow_labels.h"

namespace {

// A target that keeps the lines it is asked to draw.
struct Line {
  std::string text;
  LONG x, y;
};
class LineTarget : public DrawAt {
 public:
  int TextOutA(LONG x, LONG y, const char* text, int length) override {
    // The run is given by its length and copied, so a recorded line does not depend on the
    // caller's buffer.
    lines.push_back({std::string(text, length), x, y});
    return 1;
  }
  std::vector<Line> lines;
};

// Text on the measuring context: characters 8 wide, lines 16 high, so a
// line of n characters measures 8n + 1 with the spacing g_fudge.
class TextDrawingTest : public pm::test::DrawingTest {
 protected:
  TextDrawingTest() : dc_(pm::platform::gdi::CreateMeasuringDC()) {
    // Needed before any layout, since drawtxt reaches drawlinetxt through its hook.
    pm::drawing::InstallDrawingHooks();
  }
  ~TextDrawingTest() override { DeleteDC(dc_); }
  // The length -1 has the layout take the text up to its terminating null. The rectangle is passed
  // by address, so a measuring mode can change the caller's r.
  char* Lay(std::string& text, RECT& r, int mode, int align = 0) {
    return ::drawtxt(dc_, nullptr, text.data(), -1, &r, align, mode, &target_);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Line& l : target_.lines) out.push_back(l.text);
    return out;
  }
  HDC dc_;
  LineTarget target_;
};

using Lines = std::vector<std::string>;

TEST_F(TextDrawingTest, TheProgramsRoutinesAreInTheHooks) {
  EXPECT_EQ(::drawtxt, &pm::drawing::drawtxt);
  EXPECT_EQ(::drawlinetxt, &pm::drawing::drawlinetxt);
}

TEST_F(TextDrawingTest, LinesBreakAtLineEndsAndWordsAsTheModeSays) {
  struct Case {
    const char* name;
    const char* text;
    LONG width;
    int mode;
    Lines lines;
    std::vector<LONG> ys;
  };
  const LONG wide = 500;
  // Three characters measure exactly 25 and still fit; a fourth would need 33. In the same way 8 *
  // 5 + 1 = 41 holds "aa bb" but not a further word.
  const LONG three = 8 * 3 + 1;
  const Case cases[] = {
      {"trailing line end is one line", "ab\r\n", wide, 0, {"ab"}, {0}},
      {"empty line between", "a\r\n\r\nb", wide, 0, {"a", "b"}, {0, 32}},
      {"over-wide word whole, mode 0", "abcdefgh", three, 0, {"abcdefgh"}, {0}},
      {"over-wide word whole, mode 5", "abcdefgh", three, 5, {"abcdefgh"}, {0}},
      {"over-wide word whole, mode 6", "abcdefgh", three, 6, {"abcdefgh"}, {0}},
      {"over-wide word cut, mode 4", "abcdefgh", three, 4, {"abc", "def", "gh"}, {0, 16, 32}},
      {"two words a line", "aa bb cc", 8 * 5 + 1, 0, {"aa bb", "cc"}, {0, 16}},
      {"mode 6 keeps blanks", "  a b", 8 * 2 + 1, 6, {"  a b"}, {0}},
      {"mode 4 narrower than a character", "abc", 5, 4, {"a", "b", "c"}, {0, 16, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_.lines.clear();
    // The layout takes a writable buffer, so each case gets its own copy, which is compared with
    // the original at the end.
    std::string text = c.text;
    RECT r{0, 0, c.width, 1000};
    EXPECT_EQ(Lay(text, r, c.mode), nullptr);
    EXPECT_EQ(Texts(), c.lines);
    // Bounded by both sizes, so a wrong number of lines fails the check above instead of reading
    // past the recorded ones.
    for (size_t i = 0; i < c.ys.size() && i < target_.lines.size(); ++i)
      EXPECT_EQ(target_.lines[i].y, c.ys[i]) << i;
    EXPECT_EQ(text, c.text) << "the caller's text is put back";
  }
}

TEST_F(TextDrawingTest, MeasuringKeepsTheBottomWithAlignBitFourAndModeThreeIsOneTaller) {
  std::string text = "aaaa\r\nbbbb";
  RECT r{10, 10, 110, 200};
  Lay(text, r, 1, 4);
  EXPECT_TRUE(target_.lines.empty()) << "measuring draws nothing";
  EXPECT_EQ(g_fudge, 1);
  // Four characters measure 8 * 4 + 1 = 33. Two lines of 16 and g_fudge also make 33, so with the
  // bottom kept at 200 the top moves to 167.
  EXPECT_EQ(r.right, 10 + 33);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(r.top, 167);
  RECT one{10, 10, 110, 200};
  RECT three{10, 10, 110, 200};
  Lay(text, one, 1);
  Lay(text, three, 3);
  EXPECT_EQ(three.bottom - three.top, one.bottom - one.top + 1);
  // Mode 2 does not break at the width of 20: the 32 characters stay on one line of 8 * 32 + 1 =
  // 257.
  RECT single{0, 0, 20, 0};
  std::string long_text = "a long text that is never broken";
  Lay(long_text, single, 2);
  EXPECT_EQ(single.bottom, 17) << "one line and g_fudge";
  EXPECT_EQ(single.right, static_cast<LONG>(8 * long_text.size() + 1));
}

TEST_F(TextDrawingTest, StopAtTheBottomAnswersTheRestFromTheBlankAfterTheLastWord) {
  std::string text = "one two three four";
  // Width 57 holds the seven characters of "one two". The second line starts at 16, above the
  // bottom 20, and is still drawn though it ends at 32; a third would start at 32, so the layout
  // stops there.
  RECT r{0, 0, 8 * 7 + 1, 20};
  char* rest = Lay(text, r, 0x85);
  EXPECT_EQ(Texts(), (Lines{"one two", "three"}));
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, " four");
  EXPECT_EQ(r.bottom, 20) << "a stopped layout leaves the rectangle";
  target_.lines.clear();
  RECT next{0, 100, 8 * 7 + 1, 200};
  EXPECT_EQ(::drawtxt(dc_, nullptr, rest, -1, &next, 0, 0x85, &target_), nullptr);
  // The rest fits on one line and is drawn as it is, with its blank.
  EXPECT_EQ(Texts(), (Lines{" four"}));
  // One line was drawn from 100 to 116, and the bottom goes one more line height down, to 132.
  EXPECT_EQ(next.bottom, 132) << "mode 5 sets the bottom below the last line";
}

TEST_F(TextDrawingTest, LinesAreAlignedInTheirWidthWithTheOddUnitOnTheRight) {
  char text[] = "\r\nabc\r\n";
  struct Case {
    int align;
    LONG x;
  };
  // The line is 41 wide in 100, which leaves 59. Alignment 1 moves it by 59 / 2 = 29 to x = 34,
  // alignment 2 by the full 59 to 64; 4 and 5 place it as 1 and 2 do.
  for (const Case c : {Case{0, 5}, Case{1, 34}, Case{2, 64}, Case{4, 34}, Case{5, 64}}) {
    SCOPED_TRACE(c.align);
    target_.lines.clear();
    ::drawlinetxt(dc_, nullptr, text, 7, c.align, 5, 0, 100, 41, &target_);
    ASSERT_EQ(target_.lines.size(), 1u);
    EXPECT_EQ(target_.lines[0].x, c.x);
    EXPECT_EQ(target_.lines[0].text, "abc") << "line ends are stripped";
  }
  target_.lines.clear();
  // Nothing is left after the line ends are stripped, so there must be no call for an empty line.
  char ends[] = "\r\n";
  ::drawlinetxt(dc_, nullptr, ends, 2, 0, 0, 0, 100, 10, &target_);
  EXPECT_TRUE(target_.lines.empty());
}

TEST_F(TextDrawingTest, WithoutATargetLinesGoToTheContext) {
  pm::test::CaptureDC cap;
  std::string text = "ab cd";
  // Width 17 holds two characters, so "cd" goes to a second line, 16 lower.
  RECT r{0, 0, 8 * 2 + 1, 100};
  ::drawtxt(cap.dc, nullptr, text.data(), -1, &r, 0, 0x40, nullptr);
  const auto texts = cap.Of("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "cd");
  EXPECT_EQ(texts[1].points[0].y, 16);
}

TEST_F(TextDrawingTest, NullOrEmptyTextChangesNothing) {
  // Measuring would set g_fudge to 1, so a surviving 7 shows that the layout returned before
  // touching its state.
  g_fudge = 7;
  RECT r{1, 2, 3, 4};
  std::string empty;
  EXPECT_EQ(::drawtxt(dc_, nullptr, nullptr, -1, &r, 0, 1, nullptr), nullptr);
  EXPECT_EQ(::drawtxt(dc_, nullptr, empty.data(), -1, &r, 0, 1, nullptr), nullptr);
  EXPECT_EQ(g_fudge, 7);
  EXPECT_EQ(r.right, 3);
}

// The library sizes an arrow label on its own context (mode 0x42); it goes
// through whatever routine is in the hook.
int g_labelCalls = 0;
char* CountingDrawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
                      DrawAt* target) {
  // Counts just the label sizing mode, then hands the call on unchanged, so the label still gets
  // its real size.
  if (mode == 0x42) ++g_labelCalls;
  return pm::drawing::drawtxt(dc, font, text, length, rect, align, mode, target);
}

TEST_F(TextDrawingTest, TheLibrarysLabelSizingRunsThroughTheInstalledHook) {
  // Starts from the hooks in place and replaces a single one, so the library keeps the others.
  pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  hooks.drawtxt = CountingDrawtxt;
  pm::procdata::SetLibraryHooks(hooks);
  pm::test::HandDiagram d;
  char name[] = "ab";
  d.icoms.resize(1);
  d.icoms[0].name = name;
  d.nets.resize(1);
  d.nets[0].icom = 0;
  d.nets[0].fnt = -1;
  d.page.lab_fnt = -1;
  d.Bind();
  // set_icom_txtorg is given no workspace, so the diagram has to be made the current one first.
  g_cww = &d.ww;
  g_labelCalls = 0;
  set_icom_txtorg(nullptr, 0);
  EXPECT_GE(g_labelCalls, 1);
  // The two characters of "ab" measure 17, which shows that the size came back through the
  // counting routine.
  EXPECT_EQ(d.nets[0].lab_rect[2] - d.nets[0].lab_rect[0], 8 * 2 + 1);
}

}  // namespace
