// The grid kit's selection and clipboard commands over range lists, and the
// mouse test of a cell, without a window.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/services.h"
#include "platform/qt/gridmodel.h"

namespace {

class ClipboardGrid : public ::testing::Test {
 protected:
  ClipboardGrid() {
    grid.SetRowCount(4);
    grid.SetColCount(3);
    for (ROWCOL r = 1; r <= 4; ++r)
      for (ROWCOL c = 1; c <= 3; ++c)
        grid.SetValueRange(r, c, std::to_string(r) + std::to_string(c));
  }
  std::string Text() {
    std::string text;
    if (OpenClipboard(nullptr)) {
      pm::platform::GetClipboardText(text);
      CloseClipboard();
    }
    return text;
  }
  void Put(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    pm::platform::SetClipboardText(text);
    CloseClipboard();
  }
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard_;
  CGXGridCore grid;
};

TEST_F(ClipboardGrid, CopyCutAndPasteCarryBlocksOfValuesAsTabbedLines) {
  CGXGridDriver d(grid);
  d.Select({CGXRange{1, 1, 2, 2}});
  EXPECT_TRUE(d.Copy());
  EXPECT_EQ(Text(), "11\t12\n21\t22\n");
  // Pasted with its top-left on the target's, clipped to the grid.
  d.Select({CGXRange{4, 2, 4, 2}});
  EXPECT_TRUE(d.Paste());
  EXPECT_EQ(grid.GetValueRowCol(4, 2), "11");
  EXPECT_EQ(grid.GetValueRowCol(4, 3), "12");
  // Cut clears the values only: the cells keep their controls.
  CGXStyle pushButton;
  pushButton.SetControl(GX_IDS_CTRL_PUSHBTN);
  grid.SetStyleRange(3, 3, 3, 3, pushButton);
  d.Select({CGXRange{3, 3, 3, 3}});
  EXPECT_TRUE(grid.CutRangeList(grid.GetSelectedRanges(), TRUE));
  EXPECT_EQ(Text(), "33\n");
  EXPECT_EQ(grid.GetValueRowCol(3, 3), "");
  CGXStyle composed;
  grid.ComposeStyleRowCol(3, 3, &composed);
  EXPECT_EQ(composed.GetControl(), GX_IDS_CTRL_PUSHBTN);
  // Without a selection the current cell is the range.
  grid.ClearSelection();
  ASSERT_TRUE(grid.SetCurrentCell(1, 3));
  EXPECT_TRUE(d.Copy());
  EXPECT_EQ(Text(), "13\n");
  // Nothing on the clipboard: nothing pasted.
  Put("");
  EXPECT_FALSE(grid.PasteToRange(CGXRange{1, 1, 1, 1}));
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "11");
}

TEST_F(ClipboardGrid, TextSplitsIntoRowsOfCellsAndDragCopyReadsBeforeWriting) {
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> rows;
  };
  for (const Case& c : {Case{"a\tb\nc\n", {{"a", "b"}, {"c"}}},
                        Case{"a\r\n\tz", {{"a"}, {"", "z"}}}, Case{"", {}}, Case{"\n", {{""}}}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CGXGridCore::SplitClipboardText(c.text), c.rows);
  }
  // An overlapping drag: the block moves down one row with its old values.
  CGXGridDriver d(grid);
  EXPECT_TRUE(d.DragCopy(CGXRange{1, 1, 2, 1}, 2, 1));
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "11");
  EXPECT_EQ(grid.GetValueRowCol(3, 1), "21");
  EXPECT_EQ(grid.RangeText(CGXRange{1, 1, 3, 1}), "11\n11\n21\n");
}

// A grid whose second column refuses the mouse.
class NoMouseInColumnTwo : public CGXGridCore {
 public:
  BOOL OnLButtonHitRowCol(ROWCOL, ROWCOL col, UINT, POINT) override { return col != 2; }
};

TEST(GridMouseTest, ARefusedPressLeavesTheCurrentCellWhereItWas) {
  NoMouseInColumnTwo grid;
  grid.SetRowCount(2);
  grid.SetColCount(3);
  CGXGridDriver d(grid);
  ASSERT_TRUE(d.Click(1, 1));
  EXPECT_FALSE(d.Click(2, 2));
  EXPECT_FALSE(d.ClickAt(1, 2, POINT{2, 2}));
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(c, 1u);
  EXPECT_TRUE(d.Click(2, 3));
}

}  // namespace
