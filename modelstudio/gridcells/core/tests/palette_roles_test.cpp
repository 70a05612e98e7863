// The colour roles of the palette control: labels of cells holding one,
// two or three roles, the combined role C, the label colour by luminance,
// and the layout the stack takes as sub-palettes are added.
#include "modelstudio/gridcells/core/palette_roles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::gridcells::PaletteCellLabel;

CAllModes Lettered() {
  CAllModes roles;
  roles.SetLetter(0, 'T');
  roles.SetLetter(1, 'B');
  roles.SetLetter(2, 'D');
  return roles;
}

TEST(PaletteRoles, ACellShowsTheLetterOfOneRolePlusForTwoAndStarForThree) {
  CAllModes roles = Lettered();
  roles.SetColorFor(0, 1, 5);
  EXPECT_EQ(PaletteCellLabel(roles, 1, 5), "T");
  EXPECT_EQ(PaletteCellLabel(roles, 0, 5), "") << "the same cell of another sub-palette";
  roles.SetColorFor(1, 1, 5);
  EXPECT_EQ(PaletteCellLabel(roles, 1, 5), "+");
  roles.SetColorFor(2, 1, 5);
  EXPECT_EQ(PaletteCellLabel(roles, 1, 5), "*");
  roles.ClearFor(0);
  EXPECT_EQ(PaletteCellLabel(roles, 1, 5), "+") << "a cleared role no longer counts";
}

TEST(PaletteRoles, NegativeIndexesChangeNothingAndTheCurrentRoleSurvivesTheForOperations) {
  CAllModes roles = Lettered();
  roles.SetCurrent(1);
  roles.SetColor(2, 3);
  roles.SetColor(-1, 4);
  roles.SetColor(4, -1);
  int p = -1, c = -1;
  EXPECT_TRUE(roles.GetColor(p, c));
  EXPECT_EQ(p, 2);
  EXPECT_EQ(c, 3);
  EXPECT_FALSE(roles.GetColorFor(0, p, c));
  EXPECT_EQ(roles.GetCurrent(), 1);
  EXPECT_TRUE(roles.IsSetFor(1));
  EXPECT_EQ(roles.GetCurrent(), 1);
}

TEST(PaletteRoles, WithTheCombinedFlagAChoiceOnRoleCGoesToAAndBWhileCKeepsItsColour) {
  CAllModes roles = Lettered();
  roles.SetColorFor(2, 0, 9);
  roles.SetCombined(TRUE);
  roles.SetCurrent(2);
  roles.SetColor(1, 4);
  int p = -1, c = -1;
  ASSERT_TRUE(roles.GetColorFor(0, p, c));
  EXPECT_EQ(p * 16 + c, 20);
  ASSERT_TRUE(roles.GetColorFor(1, p, c));
  EXPECT_EQ(p * 16 + c, 20);
  ASSERT_TRUE(roles.GetColor(p, c)) << "role C reads its own colour";
  EXPECT_EQ(p * 16 + c, 9);
  EXPECT_EQ(PaletteCellLabel(roles, 1, 4), "+");
  // Clearing the combined role clears A and B.
  roles.Clear();
  EXPECT_FALSE(roles.IsSetFor(0));
  EXPECT_FALSE(roles.IsSetFor(1));
  EXPECT_TRUE(roles.IsSetFor(2));
}

TEST(PaletteRoles, DarkCellsGetAWhiteLabelAndLightOnesABlackOne) {
  struct Case {
    COLORREF cell;
    COLORREF label;
  };
  const Case cases[] = {
      {RGB(0, 0, 255), RGB(255, 255, 255)},                                      // luminance 27
      {RGB(0, 255, 0), RGB(0, 0, 0)},                                            // 150
      {RGB(255, 0, 0), RGB(255, 255, 255)},                                      // 76
      {RGB(0, 0, 0), RGB(255, 255, 255)},   {RGB(255, 255, 255), RGB(0, 0, 0)},  // 255 at most
      {RGB(86, 86, 86), RGB(0, 0, 0)},                                           // 86
      {RGB(83, 83, 83), RGB(255, 255, 255)}                                      // 83
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(pm::gridcells::PaletteLabelColor(c.cell), c.label);
  }
}

TEST(PaletteRoles, TheStackRelaysOnlyBeforeTheFirstFifthAndNinthSubPalette) {
  struct Case {
    int count;
    BOOL changes;
    int columns, rows, mode;
  };
  const Case cases[] = {{0, TRUE, 8, 2, 0},  {1, FALSE, 0, 0, 0}, {3, FALSE, 0, 0, 0},
                        {4, TRUE, 8, 2, 1},  {5, FALSE, 0, 0, 0}, {8, TRUE, 16, 1, 2},
                        {14, FALSE, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    pm::gridcells::PaletteLayout layout{-1, -1, -1};
    EXPECT_EQ(pm::gridcells::PaletteLayoutFor(c.count, layout), c.changes);
    if (!c.changes) continue;
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.sizeMode, c.mode);
  }
}

TEST(PaletteRoles, CellsAreSizedSoThatFourEightOrFifteenBandsFitTheHeight) {
  // 600 pixels, a vertical margin of 3: bands of 150, 75 and 40 pixels.
  EXPECT_EQ(pm::gridcells::PaletteCellSize(600, 0, 3, 2), 71);
  EXPECT_EQ(pm::gridcells::PaletteCellSize(600, 1, 3, 2), 33);
  EXPECT_EQ(pm::gridcells::PaletteCellSize(600, 2, 3, 1), 34);
  const RECT r = pm::gridcells::PaletteControlRect(5, 10, 33, 33, 8, 2, 3, 3);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 33 * 8 + 14 + 6);
  EXPECT_EQ(r.bottom - r.top, 33 * 2 + 2 + 6);
}

}  // namespace
