// The kit's drop-down, check-list, spin and date cells on a headless grid,
// worked through the driver: their own fills and stores from the style's
// choice list, the combo options, spin bounds and the date numbers.
#include "platform/qt/gridcontrols.h"

#include <gtest/gtest.h>

namespace {

constexpr WORD kCombo = 40001, kFit = 40002, kChoice = 40003, kListOnly = 40004, kChecks = 40005,
               kSpin = 40006, kDate = 40007;

class GridControls : public ::testing::Test {
 protected:
  GridControls() {
    grid.RegisterControl(kCombo, std::make_unique<CGXComboBox>(&grid, kCombo, kCombo, kCombo, 0));
    grid.RegisterControl(kFit,
                         std::make_unique<CGXComboBox>(&grid, kFit, kFit, kFit, GXCOMBO_TEXTFIT));
    grid.RegisterControl(kChoice,
                         std::make_unique<CGXComboBox>(&grid, kChoice, kChoice, kChoice,
                                                       GXCOMBO_ZEROBASED | GXCOMBO_DISPLAYCHOICE));
    grid.RegisterControl(kListOnly, std::make_unique<CGXComboBoxWnd>(&grid, kListOnly, 1, 0));
    grid.RegisterControl(kChecks, std::make_unique<CGXCheckListComboBox>(&grid, kChecks, 1));
    grid.RegisterControl(kSpin, std::make_unique<CGXSpinEdit>(&grid, kSpin));
    grid.RegisterControl(kDate, std::make_unique<CGXDateTimeCtrl>(&grid, kDate));
    grid.SetColCount(1);
    grid.SetRowCount(1);
  }
  void Put(WORD control, const char* value) {
    CGXStyle s;
    s.SetControl(control).SetValue(value);
    s.SetUserAttribute(GX_IDS_UA_CHOICELIST, "Red\nGreen\nBlue");
    grid.SetStyleRowCol(1, 1, s, gxCopy);
  }
  CGXGridCore grid;
  CGXGridDriver driver{grid};
};

TEST_F(GridControls, CombosStoreTheLineByTheirOptions) {
  struct Case {
    WORD control;
    int line;
    const char* value;  // stored
    const char* shown;  // drawn for the stored style
  };
  for (const Case& c : {Case{kCombo, 2, "Blue", "Blue"}, Case{kChoice, 1, "1", "Green"},
                        Case{kListOnly, 0, "Red", "Red"}}) {
    SCOPED_TRACE(c.control);
    Put(c.control, "");
    ASSERT_TRUE(driver.Activate(1, 1));
    ASSERT_TRUE(driver.ChooseLine(c.line));
    ASSERT_TRUE(driver.Enter());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), c.value);
    CGXStyle s;
    grid.ComposeStyleRowCol(1, 1, &s);
    EXPECT_EQ(grid.GetRegisteredControl(c.control)->TextForStyle(1, 1, s), c.shown);
  }
  EXPECT_FALSE(driver.ChooseLine(3));
}

TEST_F(GridControls, TypingFollowsTheOptions) {
  struct Case {
    WORD control;
    const char* typed;
    const char* text;
  };
  for (const Case& c : {Case{kCombo, "Pink", "Pink"}, Case{kFit, "grx", "gr"},
                        Case{kFit, "Blu", "Blu"}, Case{kListOnly, "Red", ""}}) {
    SCOPED_TRACE(c.typed);
    Put(c.control, "");
    ASSERT_TRUE(driver.Activate(1, 1));
    driver.Type(c.typed);
    EXPECT_EQ(grid.GetCurrentCellControl()->GetCurrentText(), c.text);
    driver.Escape();
  }
}

TEST_F(GridControls, CheckListTicksBecomeLinesAndStoringAStyleAsksTheControl) {
  Put(kChecks, "Green");
  ASSERT_TRUE(driver.Activate(1, 1));
  ASSERT_TRUE(driver.ToggleTick(2));
  auto* checks = dynamic_cast<CGXCheckListComboBox*>(grid.GetCurrentCellControl());
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->List().GetCheck(1), 1);
  ASSERT_TRUE(driver.CloseList());
  ASSERT_TRUE(driver.Enter());
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Green\nBlue");
  // A control whose StoreStyle refuses keeps the cell as it was.
  struct Refusing : CGXEditControl {
    using CGXEditControl::CGXEditControl;
    BOOL StoreStyle(ROWCOL, ROWCOL, const CGXStyle*, GXModifyType, int, const CGXStyle*) override {
      return FALSE;
    }
  };
  grid.RegisterControl(40009, std::make_unique<Refusing>(&grid, 40009));
  CGXStyle s;
  s.SetControl(40009).SetValue("x");
  EXPECT_FALSE(grid.SetStyleRowCol(1, 1, s));
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Green\nBlue");
}

TEST_F(GridControls, SpinStepsWithinTheStyleBounds) {
  CGXStyle s;
  s.SetControl(kSpin).SetValue("8");
  s.SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "0").SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "10");
  s.SetUserAttribute(GX_IDS_UA_SPINSTEP, "3");
  grid.SetStyleRowCol(1, 1, s);
  ASSERT_TRUE(driver.Activate(1, 1));
  ASSERT_TRUE(driver.ClickChild(0));
  EXPECT_EQ(grid.GetCurrentCellControl()->GetCurrentText(), "10");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(driver.ClickChild(1));
  EXPECT_EQ(grid.GetCurrentCellControl()->GetCurrentText(), "0");
}

TEST_F(GridControls, DatesAreAutomationDayNumbers) {
  struct Case {
    int y, m, d;
    double number;
  };
  for (const Case& c : {Case{1899, 12, 30, 0}, Case{1900, 1, 1, 2}, Case{2000, 2, 29, 36585},
                        Case{1800, 1, 1, -36522}}) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(CGXDateTimeCtrl::DateToNumber(c.y, c.m, c.d), c.number);
    int y = 0, m = 0, d = 0;
    CGXDateTimeCtrl::NumberToDate(c.number, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  Put(kDate, "36585");
  ASSERT_TRUE(driver.Activate(1, 1));
  ASSERT_TRUE(driver.PickDate(2001, 3, 1));
  ASSERT_TRUE(driver.Enter());
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "36951");
  CGXStyle s;
  grid.ComposeStyleRowCol(1, 1, &s);
  EXPECT_EQ(grid.GetRegisteredControl(kDate)->TextForStyle(1, 1, s), "03/01/2001");
}

// A date is typed into the cell as a user types it: the text shows while it
// is typed, a date of any of the typed forms is stored as its day number,
// and a text that is no date stays in the cell for its check to refuse.
TEST_F(GridControls, TypedDatesAreShownWhileTypedAndStoredAsDays) {
  struct Case {
    const char* typed;
    const char* stored;  // the cell's value after Enter
  };
  const Case cases[] = {
      {"01/15/2024", "45306"},
      {"01/15/24", "45306"},
      {"01152024", "45306"},
      {"011524", "45306"},
      {"1-15-2024", "45306"},
      {"12/31/99", "36525"},
      {"02/29/2024", "45351"},
      {"02/30/2024", "02/30/2024"},
      {"13/01/2024", "13/01/2024"},
      {"1/2", "1/2"},
      {"", ""},
  };
  CGXStyle shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Put(kDate, "36585");
    ASSERT_TRUE(driver.Activate(1, 1));
    // Typing starts afresh: Backspace first proves the old date is not edited.
    ASSERT_TRUE(driver.Type("\b"));
    ASSERT_EQ(driver.Type(c.typed), TRUE);
    grid.ComposeStyleRowCol(1, 1, &shown);
    EXPECT_EQ(grid.GetRegisteredControl(kDate)->TextForStyle(1, 1, shown), c.typed);
    ASSERT_TRUE(driver.Enter());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), c.stored);
  }
  // Letters are not taken, and Escape leaves the date as it was.
  Put(kDate, "36585");
  ASSERT_TRUE(driver.Activate(1, 1));
  EXPECT_FALSE(driver.Type("x"));
  ASSERT_TRUE(driver.Type("03"));
  driver.Escape();
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "36585");
  int y = 0, m = 0, d = 0;
  EXPECT_FALSE(CGXDateTimeCtrl::ParseTypedDate("01/15/2024x", y, m, d));
  EXPECT_TRUE(CGXDateTimeCtrl::ParseTypedDate("7/4/1776", y, m, d));
  EXPECT_EQ(y * 10000 + m * 100 + d, 17760704);
}

}  // namespace
