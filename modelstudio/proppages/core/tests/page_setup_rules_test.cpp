// Lengths, the typing filter and the layout rules of the page setup page,
// with the expected figures worked out by hand from the rules.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/proppages/core/page_setup_rules.h"

using namespace pm::proppages;

namespace {

// The area fills the sheet with no margins, so a larger margin or area has to grow the sheet or
// take from another length.
PageSetupValues Letter() {
  PageSetupValues v;
  v.len[kLeftMargin] = 0;
  v.len[kTopMargin] = 0;
  v.len[kSheetWidth] = 1040;
  v.len[kSheetHeight] = 790;
  v.len[kAreaWidth] = 1040;
  v.len[kAreaHeight] = 790;
  return v;
}

// The header has no term of its own in the height sum, because it lies within the top margin.
void ExpectInvariants(const PageSetupValues& v) {
  const int* l = v.len;
  EXPECT_LE(l[kAreaWidth] + l[kLeftMargin], l[kSheetWidth]);
  EXPECT_LE(l[kTopMargin] + l[kAreaHeight] + v.footerHeight, l[kSheetHeight]);
  EXPECT_GE(l[kAreaWidth], 400);
  EXPECT_GE(l[kAreaHeight], 200);
  EXPECT_GE(l[kLeftMargin], 0);
  EXPECT_GE(l[kTopMargin], v.headerHeight);
}

}  // namespace

// 1040 hundredths are 10.40 * 25.4 = 264.16 mm, shown as 264; read back, 297 mm are 11.69 inches,
// or 1169. Empty, unreadable and negative texts give 0.
TEST(PageSetupLengths, ShowAndReadInBothUnits) {
  EXPECT_EQ(FormatLength(1040, kInches), "10.40");
  EXPECT_EQ(FormatLength(5, kInches), "0.05");
  EXPECT_EQ(FormatLength(1040, kMillimetres), "264");
  EXPECT_EQ(FormatLength(1109, kMillimetres), "282");
  struct Case {
    const char* text;
    int units;
    int value;
  };
  for (const Case& c :
       {Case{"8.5", kInches, 850}, Case{"297", kMillimetres, 1169}, Case{"", kInches, 0},
        Case{"", kMillimetres, 0}, Case{"abc", kInches, 0}, Case{"10.40", kInches, 1040},
        Case{"-3", kMillimetres, 0}, Case{"-3", kInches, 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadLength(c.text, c.units), c.value);
  }
  EXPECT_EQ(ReadLength("8,5", kInches, ','), 850);
}

// 37 digits stay below the limit of 38 characters, so the whole number is taken; the result must
// remain positive and not wrap.
TEST(PageSetupLengths, AHugeNumberDoesNotOverflow) {
  EXPECT_GT(ReadLength(std::string(37, '9'), kMillimetres), 0);
  EXPECT_GT(ReadLength(std::string(37, '9'), kInches), 0);
}

// In "8.5.1" the second separator goes and the caret moves from 4 to 3. In "  8.5" one before 5
// would be 4, but the kept text ends at 3. An unchanged text leaves the caret alone.
TEST(PageSetupLengths, TypingFilterDropsALetterAndKeepsTheCaret) {
  struct Case {
    const char* typed;
    int caret;
    const char* kept;
    int newCaret;
    bool changed;
  };
  for (const Case& c : {Case{"10x40", 3, "1040", 2, true}, Case{"  8.5", 5, "8.5", 3, true},
                        Case{"8.5.1", 4, "8.51", 3, true}, Case{"-5", 1, "5", 0, true},
                        Case{"10.40", 5, "10.40", 5, false}, Case{"x", 1, "", 0, true}}) {
    SCOPED_TRACE(c.typed);
    std::string text = c.typed;
    int caret = c.caret;
    EXPECT_EQ(FilterTypedLength(text, caret), c.changed);
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(caret, c.newCaret);
  }
}

// A button id stands for a different sheet in each unit: 56309 is 1040 x 790 in inches and 1109 x
// 767 in millimetres.
TEST(PageSetupSheets, ButtonsMatchTheirSizePerUnits) {
  PageSetupValues v = Letter();
  EXPECT_EQ(MatchingSheetButton(v), 56309);
  v.units = kMillimetres;
  EXPECT_EQ(MatchingSheetButton(v), kCustomSheet);  // no A size is 1040 x 790
  EXPECT_EQ(SheetButtonLabel(kCustomSheet, kMillimetres), "  Custom");
  v.len[kSheetWidth] = 1109;
  v.len[kSheetHeight] = 767;
  EXPECT_EQ(MatchingSheetButton(v), 56309);
  EXPECT_EQ(SheetButtonLabel(56316, kMillimetres), "A1: 594 x 840");
}

TEST(PageSetupSheets, KitHeaderOnLetterResetsMarginsAndArea) {
  PageSetupValues v = Letter();
  // A standard button is now chosen, so each header change below applies that size again and
  // recomputes margins and area from the sheet.
  ChooseSheetSize(v, 56309);
  SetHeaderOn(v, true, true);
  EXPECT_EQ(v.headerHeight, 88);
  EXPECT_EQ(v.len[kLeftMargin], 0);
  EXPECT_EQ(v.len[kTopMargin], 88);
  EXPECT_EQ(v.len[kAreaWidth], 1040);
  EXPECT_EQ(v.len[kAreaHeight], 702);
  SetFooterOn(v, true, true);
  EXPECT_EQ(v.len[kAreaHeight], 790 - 88 - 64);
  SetHeaderKind(v, false);
  EXPECT_EQ(v.len[kTopMargin], 22);
  // 704: the custom header gives back 88 - 22 = 66 to the area, which was 638.
  EXPECT_EQ(v.len[kAreaHeight], 790 - 22 - 64);
  ExpectInvariants(v);
}

// No standard size is applied again on a custom sheet, so the 22 moves from area to margin and
// back, ending at the starting 790.
TEST(PageSetupSheets, HeaderOnACustomSheetTradesAreaForMargin) {
  PageSetupValues v = Letter();
  v.len[kSheetWidth] = 1100;  // custom
  v.sheetButton = kCustomSheet;
  SetHeaderOn(v, true, false);
  EXPECT_EQ(v.len[kTopMargin], 22);
  EXPECT_EQ(v.len[kAreaHeight], 768);
  SetHeaderOn(v, false, false);
  EXPECT_EQ(v.len[kTopMargin], 0);
  EXPECT_EQ(v.len[kAreaHeight], 790);
}

// Each case starts from a fresh Letter sheet, and the expected lengths stand in LengthIndex order.
// A left margin of 50, for example, needs 50 + 1040 = 1090 of sheet width.
TEST(PageSetupEdits, EachRuleKeepsTheInvariants) {
  struct Case {
    const char* name;
    int edit;
    int value;
    int expected[6];
  };
  const Case cases[] = {
      {"area height raised to 200", kEditAreaHeight, 150, {0, 0, 1040, 790, 1040, 200}},
      {"area width raised to 400", kEditAreaWidth, 300, {0, 0, 1040, 790, 400, 790}},
      {"left margin grows the sheet", kEditLeftMargin, 50, {50, 0, 1090, 790, 1040, 790}},
      {"negative left margin", kEditLeftMargin, -5, {0, 0, 1040, 790, 1040, 790}},
      {"top margin grows the sheet", kEditTopMargin, 30, {0, 30, 1040, 820, 1040, 790}},
      {"sheet width not below the area", kEditSheetWidth, 900, {0, 0, 1040, 790, 1040, 790}},
      {"sheet height not below the area", kEditSheetHeight, 500, {0, 0, 1040, 790, 1040, 790}},
      {"wider area grows the sheet", kEditAreaWidth, 1200, {0, 0, 1200, 790, 1200, 790}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSetupValues v = Letter();
    ApplyEditedLength(v, c.edit, c.value);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v.len[i], c.expected[i]) << i;
    ExpectInvariants(v);
  }
}

TEST(PageSetupEdits, AreaHeightCountsATopMarginAboveTheHeader) {
  // Custom header (22), top margin 100 on a 790 sheet: a 750 area would end
  // at 850. The top margin gives way to the header height, then the sheet
  // grows.
  PageSetupValues v = Letter();
  v.headerMode = 2;
  v.headerHeight = 22;
  v.len[kTopMargin] = 100;
  v.len[kAreaHeight] = 500;
  // 100 + 750 is 60 more than the sheet's 790, so the margin drops by 60 to 40, still above the
  // header's 22.
  EXPECT_TRUE(ApplyEditedLength(v, kEditAreaHeight, 750));
  EXPECT_EQ(v.len[kTopMargin], 40);
  EXPECT_EQ(v.len[kSheetHeight], 790);
  // 40 + 800 is 50 too much. The margin can give only 18 before it meets the header, and the sheet
  // grows to 22 + 800 = 822.
  ApplyEditedLength(v, kEditAreaHeight, 800);
  EXPECT_EQ(v.len[kTopMargin], 22);
  EXPECT_EQ(v.len[kSheetHeight], 822);
  ExpectInvariants(v);
}

TEST(PageSetupEdits, AnUnchangedValueReportsNoChange) {
  PageSetupValues v = Letter();
  EXPECT_FALSE(ApplyEditedLength(v, kEditSheetWidth, 1040));
  // An id that belongs to none of the six edits changes nothing.
  EXPECT_FALSE(ApplyEditedLength(v, 4711, 5));
}
