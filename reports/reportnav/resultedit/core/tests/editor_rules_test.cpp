// The cell editors' rules: growth, keys, drop-down height, stored position
// and highlight.
#include <gtest/gtest.h>

#include "reports/reportnav/resultedit/core/editor_rules.h"

namespace pm::reportnav::resultedit {
namespace {

// The first call has no text and falls from 80 to the minimum of 60. The loop then types 40
// characters of 7 pixels each and resizes only when EditWidthChanges agrees, as an editor would.
TEST(EditorRulesTest, GrowingBoxWidensInStepsAboveABlankNeverBelowTheMinimum) {
  const int blank = 4, threeX = 24, minimum = 60;
  int current = WantedEditWidth(INPLACE_GROWS, 80, 0, blank, threeX, minimum);
  EXPECT_EQ(current, minimum);
  int resizes = 0;
  for (int typed = 1; typed <= 40; ++typed) {
    const int wanted = WantedEditWidth(INPLACE_GROWS, current, typed * 7, blank, threeX, minimum);
    if (EditWidthChanges(current, wanted, blank)) {
      EXPECT_GT(wanted - current, blank);
      current = wanted;
      ++resizes;
    }
    EXPECT_GE(current, minimum);
  }
  EXPECT_GT(resizes, 0);
  // Without INPLACE_GROWS the current width stays as it is, even for a text of 500 in a box of 80.
  EXPECT_EQ(WantedEditWidth(0, 80, 500, blank, threeX, minimum), 80);
  // A difference of exactly one blank, 104 against 100, is not yet enough for a resize.
  EXPECT_FALSE(EditWidthChanges(100, 104, blank));
}

// A post of 0 means that no message goes out, and insert tells whether the box takes the key as
// input. Ctrl matters only for Enter in a multi-line box: plain Enter is inserted there, and
// Ctrl+Enter posts 0x2B15.
TEST(EditorRulesTest, KeysOfTheEditorsPostTheirMessages) {
  struct Case {
    EditKey key;
    WORD style;
    bool ctrl;
    UINT post;
    bool insert;
  } cases[] = {
      {EditKey::Tab, 0, false, 0x2B14, false},
      {EditKey::Tab, INPLACE_MULTILINE, false, 0x2B14, false},
      {EditKey::Escape, 0, false, 0x2B12, false},
      {EditKey::Enter, 0, false, 0x2B11, false},
      {EditKey::Enter, 0, true, 0x2B11, false},
      {EditKey::Enter, INPLACE_MULTILINE, true, 0x2B15, false},
      {EditKey::Enter, INPLACE_MULTILINE, false, 0, true},
      {EditKey::Other, 0, false, 0, true},
  };
  for (const Case& c : cases) {
    const EditKeyResult r = EditBoxKey(c.key, c.style, c.ctrl);
    EXPECT_EQ(r.post, c.post) << static_cast<int>(c.key) << " " << c.style << " " << c.ctrl;
    EXPECT_EQ(r.insert, c.insert);
  }
  // The combo box uses the same messages for its three keys but has neither a style nor an insert
  // result. For it, 0 is the whole answer for other keys.
  EXPECT_EQ(ComboBoxKey(EditKey::Tab), 0x2B14u);
  EXPECT_EQ(ComboBoxKey(EditKey::Enter), 0x2B11u);
  EXPECT_EQ(ComboBoxKey(EditKey::Escape), 0x2B12u);
  EXPECT_EQ(ComboBoxKey(EditKey::Other), 0u);
}

TEST(EditorRulesTest, DropHeightPositionAndHighlight) {
  // The list shows at most five rows below the box: 12 items give 18 + 80 = 98, 3 items give 66,
  // and an empty list adds nothing.
  EXPECT_EQ(ComboDropHeight(18, 12, 16), 18 + 5 * 16);
  EXPECT_EQ(ComboDropHeight(18, 3, 16), 18 + 3 * 16);
  EXPECT_EQ(ComboDropHeight(18, 0, 16), 18);

  RECT r{};
  EXPECT_FALSE(ParseDialogRect("10,20,300", &r));
  EXPECT_FALSE(ParseDialogRect("10,20,300,400,5", &r));
  EXPECT_FALSE(ParseDialogRect("10,x,300,400", &r));
  EXPECT_FALSE(ParseDialogRect("", &r));
  ASSERT_TRUE(ParseDialogRect("10,20,300,400", &r));
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(FormatDialogRect(r), "10,20,300,400");

  int s = -1, e = -1;
  // Case is ignored and the first hit wins. "Alpha " takes 6 characters, so SELECT covers 6 to 11
  // and the end, 12, is one past its last character.
  ASSERT_TRUE(FindHighlight("Alpha SELECT and select", "select", &s, &e));
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 12);
  EXPECT_FALSE(FindHighlight("Alpha", "beta", &s, &e));
  EXPECT_FALSE(FindHighlight("Alpha", "", &s, &e));
}

}  // namespace
}  // namespace pm::reportnav::resultedit
