// Choice labels from the resource library's strings, and the split of
// multi-line texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/choice_labels.h"
#include "modelstudio/shell/core/draw_style.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

class ChoiceLabelsTest : public ::testing::Test {
 protected:
  ChoiceLabelsTest() {
    pm::procdata::ResetProcData();
    // The labels are read from the resource library, so its handle must be in place before a test
    // looks one up.
    _rcInst = GetRC_Handle();
  }
  ~ChoiceLabelsTest() override { pm::procdata::ResetProcData(); }
};

TEST_F(ChoiceLabelsTest, LabelToCodeIgnoresBlanksAndCaseAndKeepsUserStatuses) {
  struct Case {
    int kind;
    const char* text;
    bool found;
    long code;  // -100: left unchanged
  };
  // The whole label has to match: "highest" and a bare "AND" fail. Status is the exception, where
  // text that is no listed label counts as a user status with code 4. "UNKNOWN" also gives 4,
  // although code -1 is shown as "UNKNOWN", so that label does not convert back to its code. Blank
  // text is no status at all.
  const Case cases[] = {
      {kChoiceImportance, "  High  ", true, 2},
      {kChoiceImportance, "Hi gh", true, 2},
      {kChoiceImportance, "highest", false, -100},
      {kChoiceImportance, "low", true, 0},
      {kChoiceStatus, "Under review", true, 4},
      {kChoiceStatus, "working", true, 0},
      {kChoiceStatus, "PUBLICATION", true, 3},
      {kChoiceStatus, "UNKNOWN", true, 4},
      {kChoiceStatus, "   ", false, -100},
      {kChoiceJunctionType, "asynchronous or", true, 7},
      {kChoiceJunctionType, "Exclusive OR", true, 9},
      {kChoiceJunctionType, "AND", false, -100},
      {kChoiceYesNo, "no", true, 0},
      {kChoiceYesNo, "YES", true, 1},
      {0, "Yes", false, -100},
      {5, "Yes", false, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.text);
    // No row yields -100 as a real code, so a failed lookup that still writes to the code is
    // noticed.
    long code = -100;
    EXPECT_EQ(LabelToCode(c.kind, code, c.text), c.found);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(ChoiceLabelsTest, CodeToLabelHasNoLabelForUserStatusOrUnknownCodes) {
  struct Case {
    int kind;
    long code;
    const char* label;  // null: false
  };
  // Status 4 stands for text of the user's own, so there is no fixed label to return. Codes
  // outside a list and the unknown kind 7 fail in the same way.
  const Case cases[] = {
      {kChoiceImportance, 1, "Medium"},  {kChoiceImportance, 3, nullptr},
      {kChoiceYesNo, 2, nullptr},        {kChoiceYesNo, 1, "Yes"},
      {kChoiceStatus, -1, "UNKNOWN"},    {kChoiceStatus, 4, nullptr},
      {kChoiceStatus, 2, "RECOMMENDED"}, {kChoiceJunctionType, 6, "Synchronous AND"},
      {kChoiceJunctionType, 4, nullptr}, {7, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.code));
    // The old text must be replaced, not added to. After a failure the content of out is not
    // checked.
    std::string out = "stale";
    EXPECT_EQ(CodeToLabel(c.kind, c.code, out), c.label != nullptr);
    if (c.label) {
      EXPECT_EQ(out, c.label);
    }
  }
  std::string out;
  EXPECT_TRUE(ImportanceToString(0, out));
  EXPECT_EQ(out, "Low");
  // The result reads like strcmp: 0 means a match. "Hig" shows that a mere beginning of the label
  // is not enough.
  EXPECT_EQ(LabelMatches(pm::uiresources::kStrHigh, "h I g H"), 0);
  EXPECT_NE(LabelMatches(pm::uiresources::kStrHigh, "Hig"), 0);
}

TEST_F(ChoiceLabelsTest, SplitKeepsInnerEmptyLinesAndCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // A line feed ends a piece, and nothing is added for an empty rest after the last one. So "a\n"
  // gives one piece, "\n" one empty piece and an empty text none.
  const Case cases[] = {
      {"a\n\nb", {"a", "", "b"}}, {"a\r\nb", {"a\r", "b"}}, {"", {}}, {"a\n", {"a"}}, {"\n", {""}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> out{"kept"};
    SplitToStringList(c.text, out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << "pieces are appended to the list";
  }
}

TEST(DrawStyleChoiceTest, StyleBytesMapToOneButtonEachWayAndStoreListedValues) {
  struct Case {
    BYTE draw, org;
    int diagramButton, orgButton;
    bool name, number, abc;
    BYTE drawBack, orgBack;
  };
  // The low three bits of the draw byte are the style, 0x08 shows the name, 0x10 the number and
  // 0x20 the ABC data. 0x2B is 0x20 + 0x08 + 3: style 3 with name and ABC. Org chart styles 3 and
  // 4 share button 3, which is stored as 4.
  const Case cases[] = {
      {0x2B, 4, 3, 3, true, false, true, 0x2B, 4},     {0x14, 3, 4, 3, false, true, false, 0x14, 4},
      {0x00, 0, 0, 0, false, false, false, 0x00, 0},   {0x39, 2, 1, 2, true, true, true, 0x39, 2},
      {0x0D, 0x0C, 0, 3, true, false, false, 0x08, 4},  // style 5, org 12 & 7 = 4
      {0xC6, 7, 0, 0, false, false, false, 0x00, 0},    // 6 and 7: no button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.draw) + "/" + std::to_string(c.org));
    const auto choice = pm::shell::DrawStyleToChoice(c.draw, c.org);
    EXPECT_EQ(choice.diagramStyle, c.diagramButton);
    EXPECT_EQ(choice.orgChartStyle, c.orgButton);
    EXPECT_EQ(choice.showName, c.name);
    EXPECT_EQ(choice.showNumber, c.number);
    EXPECT_EQ(choice.showAbc, c.abc);
    // Not a plain round trip: a style without a button comes back as 0, and bits 6 and 7 are lost,
    // so 0xC6 becomes 0x00.
    EXPECT_EQ(pm::shell::ChoiceToDrawStyle(choice), c.drawBack);
    EXPECT_EQ(pm::shell::ChoiceToOrgChartStyle(choice), c.orgBack);
  }
}

}  // namespace
