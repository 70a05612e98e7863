// The printing dialogs' rules: copies, page range and repeat-column checks,
// the options word, margin texts and spin steps, font sizes, the field menu's
// checks, progress texts and the page schematic's geometry.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/reportnav/print/core/print_dialog_rules.h"
#include "reports/reportnav/print/core/print_job.h"

namespace pm::reportnav::print {
namespace {

TEST(PrintDialogRules, CopiesPageRangeAndRepeatColumns) {
  EXPECT_EQ(CheckCopies("1000"), 1000);
  EXPECT_EQ(CheckCopies(" 1 "), 1);
  // Copies run from 1 to 1000. An empty text is refused, a trailing letter is not ignored, and a
  // number too large for an int fails instead of wrapping round.
  for (const char* bad : {"1001", "0", "", "-1", "2x", "99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CheckCopies(bad));
  }
  struct Case {
    const char* from;
    const char* to;
    bool ok;
    int f, t;
  };
  // An empty end comes back as 0 and means open, yet a typed 0 is refused. Pages stop at 999, and
  // the last may equal the first but not precede it: 3 to 3 passes, 4 to 3 fails.
  const Case cases[] = {
      {"3", "", true, 3, 0},     {"", "5", true, 0, 5},   {"", "999", true, 0, 999},
      {"", "", true, 0, 0},      {"2", "3", true, 2, 3},  {"3", "3", true, 3, 3},
      {"", "1000", false, 0, 0}, {"4", "3", false, 0, 0}, {"0", "", false, 0, 0},
      {"", "0", false, 0, 0},    {"a", "", false, 0, 0},  {"1", "x", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    const auto range = CheckPageRange(c.from, c.to);
    ASSERT_EQ(range.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(range->from, c.f);
      EXPECT_EQ(range->to, c.t);
    }
  }
  // Empty means no repeated column. Of 4 columns at most 3 may repeat, which leaves at least one
  // that does not.
  EXPECT_EQ(CheckRepeatColumns("", 4), 0);
  EXPECT_EQ(CheckRepeatColumns("3", 4), 3);
  EXPECT_FALSE(CheckRepeatColumns("4", 4));
  EXPECT_FALSE(CheckRepeatColumns("-1", 4));
}

TEST(PrintDialogRules, OptionsWordKeepsOtherBitsAndWrapsOnlyTabular) {
  // With no presentation bit set, the reading falls back to tabular.
  const Presentation none = PresentationFromOptions(kDefaultOptions & ~kOptPresentations);
  EXPECT_TRUE(none.tabular);
  const Presentation indented = PresentationFromOptions(kOptIndented | kOptWrapParts);
  EXPECT_FALSE(indented.tabular);
  EXPECT_TRUE(indented.indented);
  // Reading reports the wrap bit as stored, even beside indented. Dropping it is left to
  // ComputeOptions, as the master-detail case below shows.
  EXPECT_TRUE(indented.wrap);

  Presentation md;
  md.masterDetail = true;
  md.wrap = true;
  const DWORD stored = kOptLandscape | kOptCollate | kOptTabular | kOptWrapParts | 0x3;
  // Only the presentation and wrap bits are replaced. Landscape, collate and the low bits 0x3 come
  // through, tabular gives way to master-detail, and wrap is dropped although md asks for it.
  EXPECT_EQ(ComputeOptions(stored, md), kOptLandscape | kOptCollate | kOptMasterDetail | 0x3u);
  Presentation tab;
  tab.tabular = true;
  tab.wrap = true;
  // The old item-per-line bit must go when tabular comes in, or two presentations would be set at
  // once.
  EXPECT_EQ(ComputeOptions(kOptItemPerLine, tab), kOptTabular | kOptWrapParts);
  tab.wrap = false;
  EXPECT_EQ(ComputeOptions(kOptWrapParts | kOptTabular, tab), kOptTabular);
}

TEST(PrintDialogRules, MarginTextsAndSpinSteps) {
  struct Case {
    const char* text;
    LONG value;  // -1: invalid
  };
  // Texts are inches and values are hundredths of a millimetre, rounded: 0.333 * 2540 = 845.8
  // gives 846. One inch mark and some blanks are allowed, but a decimal comma, a minus sign, an
  // exponent or a second mark is not.
  const Case cases[] = {{"1", 2540},  {"1.0", 2540},  {"1 \"", 2540}, {" 1\"", 2540},
                        {".5", 1270}, {"0.25", 635},  {"2.", 5080},   {"0.333", 846},
                        {"1,5", -1},  {"-1", -1},     {"", -1},       {"\"", -1},
                        {".", -1},    {"1 \"\"", -1}, {"1.2.3", -1},  {"1e2", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = ParseMargin(c.text);
    if (c.value < 0) {
      EXPECT_FALSE(v);
    } else {
      ASSERT_TRUE(v);
      EXPECT_EQ(*v, c.value);
    }
  }
  // Formatting divides by 2540 and writes two decimals and the inch mark, a form that ParseMargin
  // reads back.
  EXPECT_EQ(FormatMargin(635), "0.25 \"");
  EXPECT_EQ(FormatMargin(2540), "1.00 \"");
  EXPECT_EQ(FormatMargin(0), "0.00 \"");

  // The spin moves to the next multiple of 635, a quarter inch, instead of adding a fixed step:
  // 762 goes down to 635 or up to 1270, and 2000 goes down to 3 * 635 = 1905.
  EXPECT_EQ(SpinMarginDown(762, 635), 635);
  EXPECT_EQ(SpinMarginUp(762, 100000), 1270);
  EXPECT_EQ(SpinMarginDown(1905, 0), 1270);
  EXPECT_EQ(SpinMarginDown(2000, 0), 1905);
  // A stored value below the minimum does not move down.
  EXPECT_FALSE(SpinMarginDown(300, 635));
  EXPECT_FALSE(SpinMarginUp(5000, 5000));
  // The spin reaches the maximum that typed text cannot.
  const LONG maximum = 21000 - 635 - 100;
  LONG value = maximum - 300;
  // The maximum is 20265 and the start 19965. The next quarter inch would be 32 * 635 = 20320,
  // past the maximum, so the step is cut short at 20265.
  value = *SpinMarginUp(value, maximum);
  EXPECT_EQ(value, maximum);
  EXPECT_FALSE(MarginInRange(value, 635, maximum));
  EXPECT_TRUE(MarginInRange(maximum - 1, 635, maximum));
  EXPECT_FALSE(MarginInRange(300, 635, maximum));
}

TEST(PrintDialogRules, FontSizesSpecsAndDescriptions) {
  const std::vector<int> trueType(std::begin(kTrueTypeSizes), std::end(kTrueTypeSizes));
  EXPECT_EQ(trueType[NearestSizeIndex(trueType, 13)], 12);
  EXPECT_EQ(trueType[NearestSizeIndex(trueType, 10)], 10);
  EXPECT_EQ(trueType[NearestSizeIndex(trueType, 100)], 72);
  // An empty list gives -1, so the result must be checked before it is used as an index.
  EXPECT_EQ(NearestSizeIndex({}, 10), -1);
  EXPECT_EQ(NearestSizeIndex({8, 12, 10}, 11), 1);  // the first of equals
  // Sizes are in tenths of a point, so 120 is 12 pt. Style 3 gives bold and italic, 4 gives
  // underline and 7 all three.
  EXPECT_EQ(MakeFontSpec("Arial", 120, 3), "Arial^120^Bold^Italic");
  EXPECT_EQ(MakeFontSpec("Courier", 100, 4), "Courier^100^Underline");
  EXPECT_EQ(DescribeFont("Arial", 120, 7), "Arial 12 pt Bold Italic Underline");
  // The full text would have 80 + 4 = 84 characters and is cut to 63, so a very long face name can
  // push its size and styles out.
  EXPECT_EQ(MakeFontSpec(std::string(80, 'F'), 100, 0).size(), 63u);
}

TEST(PrintDialogRules, FieldMenuChecksAndRemoval) {
  const int title = 3, details = 4, pageNo = 0;
  // The test uses fixed positions in the field table, and these assertions stop it if the entries
  // are reordered.
  ASSERT_STREQ(kTemplateFields[title].name, "%Title");
  ASSERT_STREQ(kTemplateFields[details].name, "%TitleDetails");
  const std::string header = "Report %TitleDetails";
  // %TitleDetails begins with %Title, so a plain substring search would find the wrong field. The
  // longer name must be passed over: in the third text the match is at 13 + 5 = 18, not at 0.
  EXPECT_EQ(FindTemplateField(header, title), std::string::npos);
  EXPECT_EQ(FindTemplateField(header, details), 7u);
  EXPECT_EQ(FindTemplateField("%TitleDetails and %Title", title), 18u);
  std::string text = "%Title %PageNo %Title";
  // Only the first occurrence goes and the blanks around it stay, which is why two blanks lead the
  // text after the second removal.
  EXPECT_TRUE(RemoveTemplateField(text, title));
  EXPECT_EQ(text, " %PageNo %Title");
  EXPECT_TRUE(RemoveTemplateField(text, pageNo));
  EXPECT_EQ(text, "  %Title");
  std::string none = "%title";
  // Names are case-sensitive, and the text is left as it was when nothing is found.
  EXPECT_FALSE(RemoveTemplateField(none, title));
  EXPECT_EQ(none, "%title");
}

TEST(PrintDialogRules, ProgressTextsAndPositions) {
  // The part number follows the page only for tabular printing without wrapped parts, and part 0
  // gives just the page.
  EXPECT_EQ(ProgressPageText(2, 3, kOptTabular), "2.3");
  EXPECT_EQ(ProgressPageText(2, 3, kOptTabular | kOptWrapParts), "2");
  EXPECT_EQ(ProgressPageText(2, 0, kOptTabular), "2");
  const auto corner = ParsePosition("120,-40");
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->x, 120);
  EXPECT_EQ(corner->y, -40);
  EXPECT_FALSE(ParsePosition("12"));
  EXPECT_FALSE(ParsePosition("x,y"));
  EXPECT_EQ(FormatPosition(POINT{5, 7}), "5,7");
}

using namespace schematic;

// Returns the first match, or null when there is none. The pointer refers into the given vector,
// so an item must be looked up again after a new layout is assigned, and a result from a temporary
// layout is good only within the same expression.
const Item* Find(const std::vector<Item>& items, DWORD part, Item::Kind kind) {
  for (const Item& item : items)
    if (item.part == part && item.kind == kind) return &item;
  return nullptr;
}
int Count(const std::vector<Item>& items, DWORD part) {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [&](const Item& i) { return i.part == part; }));
}

// A tabular page with one-inch margins and its four templates filled, so that title, header,
// footer and page number have something to show. The tests vary their own copy.
Values Page() {
  Values v;
  v.options = kOptTabular;
  v.left = v.right = v.top = v.bottom = 2540;
  v.titleTemplate = "%Title";
  v.headerTemplate = "%Date";
  v.footerTemplate = "%Folder";
  v.pageNoTemplate = "Page %PageNo";
  v.pageNoPosition = 0x11;
  v.borderPen = 3;
  v.horizontalPen = 2;
  v.verticalPen = 1;
  return v;
}

TEST(PageSchematic, PageSizeOrientationAndGuides) {
  Values v = Page();
  // The second argument is the mask of highlighted parts. With 0 the frame keeps its own colour,
  // and with kFrame it turns red below.
  auto items = Layout(v, 0, SIZE{kSide, kSide});
  const Item* frame = Find(items, kFrame, Item::Outline);
  ASSERT_TRUE(frame);
  // The outline's right and bottom are its last pixels, hence the + 1. A width of 82 and a height
  // of 106 keep the proportions of a page of 215.90 by 279.40 mm.
  EXPECT_EQ(frame->rect.right - frame->rect.left + 1, 82);
  EXPECT_EQ(frame->rect.bottom - frame->rect.top + 1, 106);
  EXPECT_EQ(frame->colour, Colour::Frame);
  // Left guide at 82 * 2540 / 21590 = 10 pixels.
  EXPECT_EQ(Find(items, kLeftMargin, Item::Line)->rect.left, frame->rect.left + 10);

  v.options |= kOptLandscape;
  items = Layout(v, kFrame, SIZE{kSide, kSide});
  frame = Find(items, kFrame, Item::Outline);
  EXPECT_EQ(frame->rect.right - frame->rect.left + 1, 106);
  EXPECT_EQ(frame->rect.bottom - frame->rect.top + 1, 82);
  EXPECT_EQ(frame->colour, Colour::Red);
  // Landscape: 106 * 2540 / 27940 = 10 across, 82 * 2540 / 21590 = 10 down.
  EXPECT_EQ(Find(items, kLeftMargin, Item::Line)->rect.left, frame->rect.left + 10);
  EXPECT_EQ(Find(items, kTopMargin, Item::Line)->rect.top, frame->rect.top + 10);

  v = Page();
  v.left = 0;
  // A right margin as wide as the page leaves no place for its guide, which is left out, while a
  // left margin of 0 still gets its guide on the frame's edge.
  v.right = 21590;
  items = Layout(v, 0, SIZE{kSide, kSide});
  frame = Find(items, kFrame, Item::Outline);
  EXPECT_EQ(Find(items, kLeftMargin, Item::Line)->rect.left, frame->rect.left);
  EXPECT_FALSE(Find(items, kRightMargin, Item::Line));
}

TEST(PageSchematic, HeaderAndPageNumberNeedATopMarginAbove1449) {
  Values v = Page();
  v.top = 1449;
  auto items = Layout(v, 0, SIZE{kSide, kSide});
  EXPECT_FALSE(Find(items, kHeader, Item::Fill));
  EXPECT_FALSE(Find(items, kPageNo, Item::Fill));
  v.top = 1450;
  items = Layout(v, 0, SIZE{kSide, kSide});
  EXPECT_TRUE(Find(items, kHeader, Item::Fill));
  ASSERT_TRUE(Find(items, kPageNo, Item::Fill));
  // The width of a fill is right minus left, without the + 1 of the frame's outline.
  EXPECT_EQ(
      Find(items, kPageNo, Item::Fill)->rect.right - Find(items, kPageNo, Item::Fill)->rect.left,
      kUnit / 3);
  // An empty template removes the page number even when the margin is large enough, but another
  // position does not.
  v.pageNoTemplate.clear();
  EXPECT_FALSE(Find(Layout(v, 0, SIZE{kSide, kSide}), kPageNo, Item::Fill));
  v.pageNoTemplate = "x";
  v.pageNoPosition = 0x12;
  EXPECT_TRUE(Find(Layout(v, 0, SIZE{kSide, kSide}), kPageNo, Item::Fill));
}

TEST(PageSchematic, IndentedDrawsEveryThirdRowAndNoColumnDividers) {
  Values v = Page();
  v.options = kOptIndented;
  const auto items = Layout(v, 0, SIZE{kSide, kSide});
  EXPECT_EQ(Count(items, kColumnDividers), 0);
  const Item* border = Find(items, kBorder, Item::Outline);
  ASSERT_TRUE(border);
  // Pixel positions become line numbers counted from the border's top, which must run 3, 6, 9 and
  // so on. An empty list would let the loop pass without checking anything.
  std::vector<LONG> rows;
  for (const Item& i : items)
    if (i.part == kRowDividers) rows.push_back((i.rect.top - border->rect.top) / kLine);
  ASSERT_FALSE(rows.empty());
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k], 3 + 3 * static_cast<LONG>(k));

  v.options = kOptTabular;
  const auto tab = Layout(v, 0, SIZE{kSide, kSide});
  EXPECT_GT(Count(tab, kColumnDividers), 0);
}

TEST(PageSchematic, HighlightColoursAndTitleHeight) {
  Values v = Page();
  auto items = Layout(v, kBorder, SIZE{kSide, kSide});
  EXPECT_EQ(Find(items, kBorder, Item::Outline)->colour, Colour::Red);
  // A tabular page shows value marks only while they are highlighted, whereas the border is drawn
  // either way and just changes colour.
  EXPECT_EQ(Count(items, kValues), 0);
  items = Layout(v, kValues, SIZE{kSide, kSide});
  EXPECT_EQ(Find(items, kBorder, Item::Outline)->colour, Colour::Black);
  EXPECT_GT(Count(items, kValues), 0);
  for (const Item& i : items)
    if (i.part == kValues) {
      EXPECT_EQ(i.colour, Colour::Red);
    }
  // Highlights combine as bits, and the title, which is not in this mask, keeps the element
  // colour.
  items = Layout(v, kHeader | kFooter | kPageNo, SIZE{kSide, kSide});
  EXPECT_EQ(Find(items, kHeader, Item::Fill)->colour, Colour::Red);
  EXPECT_EQ(Find(items, kFooter, Item::Fill)->colour, Colour::Red);
  EXPECT_EQ(Find(items, kPageNo, Item::Fill)->colour, Colour::Red);
  EXPECT_EQ(Find(items, kTitle, Item::Fill)->colour, Colour::Element);

  EXPECT_EQ(TitleHeight(789), 3);
  EXPECT_EQ(TitleHeight(788), 2);
  v.titleHeight = TitleHeight(789);
  items = Layout(v, 0, SIZE{kSide, kSide});
  const Item* title = Find(items, kTitle, Item::Fill);
  ASSERT_TRUE(title);
  EXPECT_GE(title->rect.bottom - title->rect.top, 3);
  // A height of 1 is raised to 2 pixels when drawn.
  v.titleHeight = 1;
  items = Layout(v, 0, SIZE{kSide, kSide});
  title = Find(items, kTitle, Item::Fill);
  EXPECT_EQ(title->rect.bottom - title->rect.top, 2);
}

TEST(PageSchematic, MasterDetailMarksAndDetailTable) {
  Values v = Page();
  v.options = kOptMasterDetail;
  // Two master heading and value blocks, drawn in the element colour until
  // highlighted; the detail table sketch starts W / 3 in.
  auto items = Layout(v, 0, SIZE{kSide, kSide});
  EXPECT_EQ(Count(items, kHeadings), 2);
  EXPECT_EQ(Count(items, kValues), 2);
  const Item* left = Find(items, kLeftMargin, Item::Line);
  // The border is measured from the left margin guide, since here it outlines the indented detail
  // table.
  const Item* border = Find(items, kBorder, Item::Outline);
  ASSERT_TRUE(border);
  EXPECT_GE(border->rect.left, left->rect.left + kUnit / 3);
  items = Layout(v, kHeadings, SIZE{kSide, kSide});
  EXPECT_EQ(Find(items, kHeadings, Item::Fill)->colour, Colour::Red);
  EXPECT_GT(Count(items, kHeadings), 2);  // the detail table's heading marks too
}

}  // namespace
}  // namespace pm::reportnav::print
