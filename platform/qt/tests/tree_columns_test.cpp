// Tree columns with header texts and widths, multiple selection, and the
// cell click that comes before the selection moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/treemodel.h"

namespace pm::platform::ui {
namespace {

// Seven pixels per character make text widths predictable on every machine: "name 0" measures 42.
int Width7(const TreeModel& m, int item, int column) {
  return static_cast<int>(m.Text(item, column).size()) * 7;
}

// Three columns: two fixed check columns of 50 and the names taking the rest.
class TreeColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The columns must exist before the texts are set, since writes to a cell outside them are
    // dropped.
    model.SetColumns(3);
    for (int i = 0; i < 5; ++i) {
      const int item = model.AddItem(0, "", i * 10);
      model.SetText(item, 2, "name " + std::to_string(i));
    }
    model.SetColumnHeader(0, "Display\r\nSwim Lane", 50);
    model.SetColumnHeader(1, "Display\r\nBitmap", 50);
    // A width of -1 gives the column what the fixed ones leave: 300 - 50 - 50 = 200.
    model.SetColumnHeader(2, "Swim Lanes", -1);
    model.SetMultiSelect(true);
    layout.SetClient(300, 200);
    // The handler reads handled at the time of each event, so a test can switch its answer between
    // two clicks.
    input.SetHandler([this](const TreeEvent& e) {
      events.push_back(e);
      return handled;
    });
  }
  // A point 25 pixels into the column and halfway down the row. For item 3, column 2 the row spans
  // 90 to 108, which gives (125, 99).
  POINT At(int item, int column) {
    const RECT row = layout.RowRect(item);
    return POINT{layout.ColumnX(column) + 25, (row.top + row.bottom) / 2};
  }
  std::vector<TreeNotify> Codes() const {
    std::vector<TreeNotify> codes;
    for (const TreeEvent& e : events) codes.push_back(e.code);
    return codes;
  }
  // The order of these members matters: layout refers to model, and input refers to both, so each
  // must be constructed after what it uses.
  TreeModel model;
  TreeLayout layout{model, TreeMetrics{}, [this](int i, int c) { return Width7(model, i, c); }};
  TreeInput input{model, layout};
  std::vector<TreeEvent> events;
  bool handled = false;
};

TEST_F(TreeColumnsTest, HeadersTakeTheirLinesAndFixedWidthsLeaveTheRestToTheNames) {
  EXPECT_EQ(model.HeaderLines(), 2);
  // The two header lines take 18 pixels each.
  EXPECT_EQ(layout.HeaderHeight(), 36);
  EXPECT_EQ(layout.RowRect(0).top, 36) << "rows start below the header band";
  EXPECT_EQ(layout.ColumnX(1), 50);
  EXPECT_EQ(layout.ColumnX(2), 100);
  EXPECT_EQ(layout.ColumnWidthShown(2), 200);
  // Only the rectangle is asked for, so the handle needs no bitmap behind it.
  model.SetPicture(0, 1, reinterpret_cast<HBITMAP>(0x40));
  EXPECT_EQ(layout.PictureRect(0, 1).left, 50);
  model.SetColumnWidth(1, 0);  // a hidden column
  EXPECT_EQ(layout.ColumnX(2), 50);
  // With one fixed column hidden the names get 300 - 50 = 250.
  EXPECT_EQ(layout.ColumnWidthShown(2), 250);
  RECT r{};
  EXPECT_FALSE(layout.TextRect(0, 1, &r)) << "a hidden column draws nothing";
  EXPECT_EQ(layout.PictureRect(0, 1).right, 0);
  EXPECT_EQ(layout.HitTest(POINT{10, 20}).item, -1) << "the header band holds no item";
  const TreeHit hit = layout.HitTest(At(3, 2));
  EXPECT_EQ(hit.item, 3);
  EXPECT_EQ(hit.column, 2);
  TreeModel plain;
  plain.AddItem(0, "x");
  TreeLayout old(plain, TreeMetrics{}, nullptr);
  old.SetClient(100, 100);
  EXPECT_EQ(old.HeaderHeight(), 0) << "a tree without headers keeps its rows at the top";
}

TEST_F(TreeColumnsTest, CellClickComesFirstAndAHandledOneKeepsTheSelection) {
  input.MouseDown(At(2, 0), TreeInput::kLeft);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].code, TreeNotify::kCellClick);
  EXPECT_EQ(events[0].item, 2);
  EXPECT_EQ(events[0].column, 0);
  EXPECT_EQ(Codes().back(), TreeNotify::kSelChange);
  EXPECT_EQ(model.Selection(), 2);
  events.clear();
  handled = true;
  input.MouseDown(At(4, 1), TreeInput::kLeft);
  // The list holds the click alone: a handled click also suppresses kSelChange.
  EXPECT_EQ(Codes(), (std::vector<TreeNotify>{TreeNotify::kCellClick}));
  EXPECT_EQ(events[0].column, 1);
  EXPECT_EQ(model.Selection(), 2) << "handled: the selection stays";
}

TEST_F(TreeColumnsTest, CtrlAndShiftMarkSeveralItemsAndAPlainClickOnlyOne) {
  struct Step {
    int item;
    bool ctrl, shift;
    std::vector<int> selected;
  };
  // The steps build on each other. Ctrl on 3 adds it, and Ctrl on 1 removes 1 again but leaves the
  // focus there. Shift on 0 then marks the range from 1 to 0 and drops 3, and the plain click
  // leaves only 4.
  for (const Step& s :
       {Step{1, false, false, {1}}, Step{3, true, false, {1, 3}}, Step{1, true, false, {3}},
        Step{0, false, true, {0, 1}}, Step{4, false, false, {4}}}) {
    SCOPED_TRACE(s.item);
    input.MouseDown(At(s.item, 2), TreeInput::kLeft, s.ctrl, s.shift);
    input.MouseUp(At(s.item, 2), TreeInput::kLeft);
    EXPECT_EQ(model.SelectedItems(), s.selected);
    EXPECT_EQ(model.Selection(), s.item) << "the clicked item has the focus";
  }
  // The insertion at the top moves the marked item from 4 to 5.
  model.InsertItem(0, 0, "new");
  EXPECT_EQ(model.SelectedItems(), (std::vector<int>{5})) << "marks travel with their items";
  model.SetMultiSelect(false);
  EXPECT_TRUE(model.SelectedItems().empty());
}

}  // namespace
}  // namespace pm::platform::ui
