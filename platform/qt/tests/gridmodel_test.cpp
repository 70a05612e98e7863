// The grid kit without a window: rows and columns, styles and their stores,
// composing, sorting, the update lock, controls and the current cell as the
// driver works it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/gridmodel.h"

namespace {

// Records the notifications a grid gets.
class RecordingGrid : public CGXGridCore {
 public:
  // One entry per notification, in the order of the calls, such as "moved 1,2". The pair is row
  // and column, except for heights and widths, where it is the first and last of the range.
  std::vector<std::string> events;
  // While set, validation fails, which has to keep the current cell where it is and its edit open.
  bool refuse = false;
  void OnMovedCurrentCell(ROWCOL r, ROWCOL c) override { Add("moved", r, c); }
  void OnModifyCell(ROWCOL r, ROWCOL c) override { Add("modified", r, c); }
  BOOL OnValidateCell(ROWCOL r, ROWCOL c) override {
    // Noted before the answer is given, so a refused validation shows in the list as well.
    Add("validate", r, c);
    return !refuse;
  }
  BOOL OnEndEditing(ROWCOL r, ROWCOL c) override {
    Add("end", r, c);
    return TRUE;
  }
  void OnCanceledEditing(ROWCOL r, ROWCOL c) override { Add("cancel", r, c); }
  void OnChangedRowHeight(ROWCOL from, ROWCOL to) override { Add("height", from, to); }
  void OnChangedColWidth(ROWCOL from, ROWCOL to) override { Add("width", from, to); }

 private:
  void Add(const char* what, ROWCOL a, ROWCOL b) {
    events.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
  }
};

TEST(GridModel, TenThousandAppendedRowsKeepTheirValues) {
  CGXGridCore grid;
  grid.SetColCount(2);
  for (ROWCOL r = 1; r <= 10000; ++r) {
    // Inserting at one past the last row appends; it is the highest position accepted.
    ASSERT_TRUE(grid.InsertRows(grid.GetRowCount() + 1, 1));
    grid.SetValueRange(r, 1, "row " + std::to_string(r));
  }
  EXPECT_EQ(grid.GetRowCount(), 10000u);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "row 1");
  EXPECT_EQ(grid.GetValueRowCol(10000, 1), "row 10000");
  EXPECT_EQ(grid.GetValueRowCol(10000, 2), "");
  // Three rows go in before row 2, so the old row 2 is found at 2 + 3 = 5.
  ASSERT_TRUE(grid.InsertRows(2, 3));
  EXPECT_EQ(grid.GetValueRowCol(5, 1), "row 2");
  // The arguments are the first and last row, not a count: 2 to 4 takes out the three rows just
  // inserted.
  ASSERT_TRUE(grid.RemoveRows(2, 4));
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "row 2");
  // The grid is back at 10000 rows, so 10001 would append but 10002 would leave a gap. Row 0 is
  // the header row and cannot be removed, and writing a value past the end does not add a row.
  EXPECT_FALSE(grid.InsertRows(10002, 1));
  EXPECT_FALSE(grid.RemoveRows(0, 1));
  EXPECT_FALSE(grid.SetValueRange(10001, 1, "x"));
}

// A store mode and what the cell must hold after a store in that mode. The label becomes part of
// the test's name, so it has to be unique and made of letters and digits.
struct StoreCase {
  const char* label;
  GXModifyType mode;
  WORD control;
  std::string value;
  BOOL readOnly;
  bool hasAttribute;
};

class StoreModes : public ::testing::TestWithParam<StoreCase> {};

// The cell holds control 14314, value "old", read-only and attribute 14312;
// the stored style carries only the value "new" and attribute 14339.
TEST_P(StoreModes, StoreChangesWhatTheModeSays) {
  const StoreCase& c = GetParam();
  CGXGridCore grid;
  grid.SetRowCount(1);
  grid.SetColCount(1);
  CGXStyle cell;
  cell.SetControl(14314).SetValue("old").SetReadOnly(TRUE).SetUserAttribute(14312, "2");
  grid.SetStyleRowCol(1, 1, cell);
  CGXStyle change;
  change.SetValue("new").SetUserAttribute(14339, "f");
  // Override replaces what the change carries and keeps the rest, so control 14314 stays and the
  // value becomes "new". ApplyNew only adds what the cell lacks, so the value stays "old". Copy
  // replaces the whole style, so the control reads as the default edit control and the read-only
  // flag and attribute 14312 are gone.
  grid.SetStyleRowCol(1, 1, change, c.mode);
  const CGXStyle* stored = grid.GetStoredStyle(1, 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetControl(), c.control);
  EXPECT_EQ(stored->GetValue(), c.value);
  EXPECT_EQ(stored->GetReadOnly(), c.readOnly);
  EXPECT_EQ(stored->GetIncludeUserAttribute(14312), c.hasAttribute);
  // The cell had no such attribute before, so all three modes bring it in.
  EXPECT_EQ(stored->GetUserAttribute(14339), "f");
}

INSTANTIATE_TEST_SUITE_P(Modes, StoreModes,
                         ::testing::ValuesIn(std::vector<StoreCase>{
                             {"Override", gxOverride, 14314, "new", TRUE, true},
                             {"ApplyNew", gxApplyNew, 14314, "old", TRUE, true},
                             {"Copy", gxCopy, GX_IDS_CTRL_EDIT, "new", FALSE, false},
                         }),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GridModel, ComposedStyleGivesBackUserAttributesFromEveryLevel) {
  CGXGridCore grid;
  grid.SetRowCount(2);
  grid.SetColCount(2);
  // Set on the style that lies under all cells; it must show through in cell 2,2, whose own style
  // does not carry 51038.
  grid.StandardStyle().SetUserAttribute(51038, "1");
  CGXStyle cell;
  cell.SetUserAttribute(14312, "3").SetUserAttribute(14581, "2").SetUserAttribute(14339, "fmt");
  cell.SetUserAttribute(14342, "1");
  grid.SetStyleRowCol(2, 2, cell);
  CGXStyle out;
  grid.ComposeStyleRowCol(2, 2, &out);
  for (auto [id, text] : std::vector<std::pair<WORD, std::string>>{
           {14312, "3"}, {14581, "2"}, {14339, "fmt"}, {14342, "1"}, {51038, "1"}}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(out.GetIncludeUserAttribute(id));
    EXPECT_EQ(out.GetUserAttribute(id), text);
  }
  // A cell's own attribute wins over the standard style's.
  cell.Free();
  // The style was emptied first, so cell 1,1 gets this attribute alone and none of those given to
  // cell 2,2.
  cell.SetUserAttribute(51038, "0");
  grid.SetStyleRowCol(1, 1, cell);
  // The same out is filled again and again, so composing has to replace its former contents. The
  // check on 14312 below would fail if anything of cell 2,2 were left in it.
  grid.ComposeStyleRowCol(1, 1, &out);
  EXPECT_EQ(out.GetUserAttribute(51038), "0");
  // Cell 1,2 has no style of its own, so the standard style's value comes back.
  grid.ComposeStyleRowCol(1, 2, &out);
  EXPECT_EQ(out.GetUserAttribute(51038), "1");
  EXPECT_FALSE(out.GetIncludeUserAttribute(14312));
  // Headers compose the header styles over the standard one.
  grid.ColHeaderStyle().SetValue("Name");
  grid.ComposeStyleRowCol(0, 1, &out);
  EXPECT_EQ(out.GetControl(), GX_IDS_CTRL_HEADER);
  EXPECT_EQ(out.GetValue(), "Name");
}

TEST(GridModel, ItemDataHoldsAPointerOrANumber) {
  CGXStyle s;
  int x = 0;
  s.SetItemDataPtr(&x);
  EXPECT_EQ(s.GetItemDataPtr(), &x);
  // The pointer and the number exclude each other: storing a number makes the pointer read as
  // null.
  s.SetItemDataNumber(-1);
  EXPECT_EQ(s.GetItemDataPtr(), nullptr);
  EXPECT_EQ(s.GetItemDataNumber(), -1);
  CGXStyle t;
  t.SetItemDataPtr(&x);
  // The rule holds when styles are merged too: the number coming from s displaces the pointer t
  // held.
  t.ChangeStyle(s, gxOverride);
  EXPECT_FALSE(t.GetIncludeItemDataPtr());
  EXPECT_EQ(t.GetItemDataNumber(), -1);
  // The overload for long marks the value as numeric and keeps its decimal text; storing a string
  // takes the mark away again.
  s.SetValue(-5L);
  EXPECT_TRUE(s.IsNumericValue());
  EXPECT_EQ(s.GetValue(), "-5");
  s.SetValue("text");
  EXPECT_FALSE(s.IsNumericValue());
}

TEST(GridModel, SortingMovesWholeRowsAndKeepsHiddenRowsHidden) {
  CGXGridCore grid;
  grid.SetRowCount(5);
  grid.SetColCount(2);
  const char* names[] = {"pear", "Apple", "fig", "apple", "10"};
  for (ROWCOL r = 1; r <= 5; ++r) {
    grid.SetValueRange(r, 1, names[r - 1]);
    // Column 2 holds each row's original number, so after the sort it tells where each row came
    // from: 5, 2, 4, 3, 1.
    grid.SetValueRange(r, 2, std::to_string(r));
  }
  // Sizes belong to the row's contents and not to its position: fig takes its hidden state from
  // row 3 to row 4, and apple its height of 40 from row 4 to row 3.
  grid.HideRows(3, 3);          // fig
  grid.SetRowHeight(4, 4, 40);  // apple
  ASSERT_TRUE(grid.SortRows(1, 5, 1));
  std::vector<std::string> order, tags;
  for (ROWCOL r = 1; r <= 5; ++r) {
    order.push_back(grid.GetValueRowCol(r, 1));
    tags.push_back(grid.GetValueRowCol(r, 2));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"10", "Apple", "apple", "fig", "pear"}));
  EXPECT_EQ(tags, (std::vector<std::string>{"5", "2", "4", "3", "1"}));
  EXPECT_TRUE(grid.IsRowHidden(4));
  EXPECT_FALSE(grid.IsRowHidden(3));
  EXPECT_EQ(grid.GetRowHeight(3), 40);
  // A hidden row reports a height of 0.
  EXPECT_EQ(grid.GetRowHeight(4), 0);

  // Numeric values sort by value.
  CGXGridCore nums;
  nums.SetRowCount(3);
  nums.SetColCount(1);
  for (ROWCOL r = 1; r <= 3; ++r) {
    CGXStyle s;
    // The cast selects the numeric overload. Compared as text in descending order, "9" would come
    // before "100"; by value the order is 100, 9, -3.
    s.SetValue(static_cast<long>(r == 1 ? 100 : r == 2 ? 9 : -3));
    nums.SetStyleRowCol(r, 1, s);
  }
  nums.SortRows(1, 3, 1, FALSE);
  EXPECT_EQ(nums.GetValueRowCol(1, 1), "100");
  EXPECT_EQ(nums.GetValueRowCol(3, 1), "-3");
}

TEST(GridModel, ASortIsAnUndoStepThatPutsEveryRowBackWithItsHeight) {
  CGXGridCore grid;
  grid.SetRowCount(4);
  grid.SetColCount(1);
  const char* names[] = {"d", "b", "a", "c"};
  for (ROWCOL r = 1; r <= 4; ++r) grid.SetValueRange(r, 1, names[r - 1]);
  grid.SetRowHeight(1, 1, 44);  // d
  // Drops whatever the setup recorded, so the counts below are those of the sorts alone.
  grid.EmptyUndoList();
  // The column goes from dbac to dabc here, and the descending sort of all four rows then gives
  // dcba. Undo walks the same states backwards.
  ASSERT_TRUE(grid.SortRows(2, 4, 1));  // d stays first: a, b, c follow
  ASSERT_TRUE(grid.SortRows(1, 4, 1, FALSE));
  auto column = [&] {
    std::string out;
    for (ROWCOL r = 1; r <= 4; ++r) out += grid.GetValueRowCol(r, 1);
    return out;
  };
  EXPECT_EQ(column(), "dcba");
  EXPECT_EQ(grid.GetUndoCount(), 2u);
  ASSERT_TRUE(grid.Undo());
  EXPECT_EQ(column(), "dabc");
  ASSERT_TRUE(grid.Undo());
  EXPECT_EQ(column(), "dbac");
  EXPECT_EQ(grid.GetRowHeight(1), 44) << "the height came back with its row";
  ASSERT_TRUE(grid.Redo());
  ASSERT_TRUE(grid.Redo());
  EXPECT_EQ(column(), "dcba");
  EXPECT_EQ(grid.GetRowHeight(1), 44);

  grid.EmptyUndoList();
  // With undo off a sort still does its work but leaves no step behind.
  grid.EnableUndo(FALSE);
  ASSERT_TRUE(grid.SortRows(1, 4, 1));
  EXPECT_EQ(grid.GetUndoCount(), 0u);
}

TEST(GridModel, HeightsAndWidthsNotifyAndHiddenHeadersHaveNoSize) {
  RecordingGrid grid;
  grid.SetRowCount(3);
  grid.SetColCount(3);
  // A range gives one notification with its two ends, not one for each row.
  EXPECT_TRUE(grid.SetRowHeight(1, 2, 30));
  EXPECT_TRUE(grid.SetColWidth(3, 3, 120));
  // Column 4 does not exist, so the call fails and must not notify either.
  EXPECT_FALSE(grid.SetColWidth(4, 4, 10));
  // Compared before anything is hidden, so the list needs to hold only the two size changes.
  EXPECT_EQ(grid.events, (std::vector<std::string>{"height 1,2", "width 3,3"}));
  EXPECT_EQ(grid.GetRowHeight(2), 30);
  EXPECT_EQ(grid.GetRowHeight(3), grid.GetDefaultRowHeight());
  // Row 0 and column 0 hold the headers; hiding them works as for other rows and columns and makes
  // their size 0.
  grid.HideRows(0, 0);
  grid.HideCols(0, 0);
  EXPECT_EQ(grid.GetRowHeight(0), 0);
  EXPECT_EQ(grid.GetColWidth(0), 0);
  EXPECT_TRUE(grid.IsColHidden(0));
}

TEST(GridModel, LockedGridDoesNotRedraw) {
  CGXGridCore grid;
  int redraws = 0;
  grid.SetRedrawCall([&] { ++redraws; });
  grid.SetColCount(1);
  grid.SetRowCount(1);
  // Setting the row and column counts may already have redrawn, so the test counts from here.
  const int before = redraws;
  // The call returns the state before it: not locked the first time, locked the second.
  EXPECT_FALSE(grid.LockUpdate(TRUE));
  EXPECT_TRUE(grid.LockUpdate(TRUE));
  grid.SetValueRange(1, 1, "x");
  EXPECT_EQ(redraws, before);
  // Locks are counted. Two were taken, so the grid stays locked until the second release.
  grid.LockUpdate(FALSE);
  EXPECT_TRUE(grid.IsLockUpdate());
  grid.LockUpdate(FALSE);
  grid.SetValueRange(1, 1, "y");
  // The last release and the write of "y" together make a single redraw; the write made under the
  // lock is not made up for separately.
  EXPECT_EQ(redraws, before + 1);
  grid.SetValueRange(1, 1, "z", 0);  // no update flag
  EXPECT_EQ(redraws, before + 1);
  grid.EnableUndo(FALSE);
  EXPECT_FALSE(grid.IsUndoEnabled());
}

TEST(GridModel, ControlsRegisterByIdAndNullLeavesNoControl) {
  CGXGridCore grid;
  grid.SetRowCount(1);
  grid.SetColCount(2);
  // A null control still makes the id known. A cell that names it then has no control at all and
  // does not fall back to the edit control.
  grid.RegisterControl(14193, nullptr);
  EXPECT_TRUE(grid.IsControlRegistered(14193));
  CGXStyle s;
  s.SetControl(14193);
  grid.SetStyleRowCol(1, 2, s);
  EXPECT_EQ(grid.GetControl(1, 2), nullptr);
  // Cells without a control of their own use the edit control, and those in row 0 the header
  // control.
  EXPECT_EQ(grid.GetControl(1, 1), grid.GetRegisteredControl(GX_IDS_CTRL_EDIT));
  EXPECT_EQ(grid.GetControl(0, 1), grid.GetRegisteredControl(GX_IDS_CTRL_HEADER));
  CGXGridDriver drive(grid);
  EXPECT_FALSE(drive.Activate(1, 2));  // no control to edit with
}

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    grid.SetRowCount(2);
    grid.SetColCount(2);
  }
  // Declared before the driver, which is built on it: members are constructed in the order they
  // are declared.
  RecordingGrid grid;
  CGXGridDriver drive{grid};
};

TEST_F(DriverTest, TypingAndTabStoreTheValueAndMoveOn) {
  ASSERT_TRUE(drive.Activate(1, 1));
  ASSERT_TRUE(drive.Type("ab"));
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "") << "stored only when editing ends";
  // Tab ends the edit before it moves: the value is validated and stored, the end of editing is
  // reported, and only then does the next cell become current.
  ASSERT_TRUE(drive.Tab());
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "ab");
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(c, 2u);
  // "modified" stands twice because each of the two typed characters reports a change.
  EXPECT_EQ(grid.events, (std::vector<std::string>{"moved 1,1", "modified 1,1", "modified 1,1",
                                                   "validate 1,1", "end 1,1", "moved 1,2"}));
  ASSERT_TRUE(drive.Tab());  // wraps to the next row
  ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 2u);
  EXPECT_EQ(c, 1u);
  drive.Activate(2, 2);
  EXPECT_FALSE(drive.Tab()) << "no cell after the last";
}

TEST_F(DriverTest, EscapeCancelsAndRefusedValidationKeepsTheCell) {
  grid.SetValueRange(1, 1, "keep");
  drive.Activate(1, 1);
  drive.Type("x");
  // Escape drops the typed text but leaves the cell current, so the next Type starts a new edit
  // without another Activate.
  drive.Escape();
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "keep");
  EXPECT_EQ(grid.events.back(), "cancel 1,1");
  drive.Type("y");
  // Both ways of leaving the cell have to ask for validation first. While it refuses, the cell
  // stays current and the typed "y" is kept.
  grid.refuse = true;
  EXPECT_FALSE(drive.Tab());
  EXPECT_FALSE(grid.SetCurrentCell(2, 2));
  ROWCOL r = 0, c = 0;
  grid.GetCurrentCell(&r, &c);
  EXPECT_EQ(c, 1u);
  grid.refuse = false;
  // The edit that was held back is still open, so Enter now stores it. Typing had added to the old
  // value, hence "keepy".
  EXPECT_TRUE(drive.Enter());
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "keepy");
}

TEST_F(DriverTest, ReadOnlyMaxLengthDeleteAndPaste) {
  CGXStyle ro;
  ro.SetReadOnly(TRUE).SetValue("fixed");
  grid.SetStyleRowCol(1, 1, ro);
  drive.Activate(1, 1);
  // A read-only cell turns down typing, deleting and pasting alike, and leaving it stores nothing
  // new.
  EXPECT_FALSE(drive.Type("z"));
  EXPECT_FALSE(drive.Delete());
  EXPECT_FALSE(drive.Paste("p"));
  drive.Enter();
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "fixed");

  CGXStyle one;
  one.SetMaxLength(1);
  grid.SetStyleRowCol(1, 2, one);
  drive.Activate(1, 2);
  // With a maximum length of 1 the "x" is taken and the "y" refused. The call reports failure, but
  // what was accepted stays in the edit.
  EXPECT_FALSE(drive.Type("xy"));
  drive.Enter();
  EXPECT_EQ(grid.GetValueRowCol(1, 2), "x");
  drive.Activate(1, 2);
  EXPECT_TRUE(drive.Delete());
  drive.Enter();
  EXPECT_EQ(grid.GetValueRowCol(1, 2), "");

  drive.Activate(2, 1);
  // A cell that does not allow Enter holds one line, so the paste succeeds with the text up to the
  // line break.
  EXPECT_TRUE(drive.Paste("first\nsecond"));
  drive.Enter();
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "first");
  CGXStyle multi;
  // Allowing Enter is what lets the line break and the second line into the value.
  multi.SetAllowEnter(TRUE);
  grid.SetStyleRowCol(2, 2, multi);
  drive.Activate(2, 2);
  drive.Paste("first\nsecond");
  drive.Enter();
  EXPECT_EQ(grid.GetValueRowCol(2, 2), "first\nsecond");
}

TEST_F(DriverTest, StaticTextCellShowsItsValueAndRefusesEveryEdit) {
  CGXStyle fixed;
  // The style is not marked read-only, so the refusals below come from the control itself.
  fixed.SetControl(GX_IDS_CTRL_STATIC).SetValue("shown");
  grid.SetStyleRowCol(1, 1, fixed);
  ASSERT_NE(grid.GetControl(1, 1), nullptr);
  EXPECT_EQ(grid.GetControl(1, 1)->GetID(), GX_IDS_CTRL_STATIC);
  drive.Activate(1, 1);
  EXPECT_FALSE(drive.Type("z"));
  EXPECT_FALSE(drive.Delete());
  EXPECT_FALSE(drive.Paste("p"));
  EXPECT_TRUE(drive.Tab()) << "the cell can be left";
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "shown");
}

TEST_F(DriverTest, CurrentCellFlagsDecideTheMoveNotification) {
  EXPECT_TRUE(grid.SetCurrentCell(1, 1, 10));
  // This move succeeds as the first one does, but with these flags no notification is sent, so the
  // list keeps its single entry.
  EXPECT_TRUE(grid.SetCurrentCell(2, 2, 26));
  EXPECT_EQ(grid.events, std::vector<std::string>{"moved 1,1"});
  // Neither the header row nor a row past the last can hold the current cell.
  EXPECT_FALSE(grid.SetCurrentCell(0, 1));
  EXPECT_FALSE(grid.SetCurrentCell(3, 1));
}

// Overrides the click without calling the base class, so the test sees the child that was passed.
// The kit's own button would tell the grid instead, as ClicksReachTheirHooks relies on.
class ButtonControl : public CGXPushbutton {
 public:
  using CGXPushbutton::CGXPushbutton;
  void OnClickedButton(CGXChild* child) override { clicked = child; }
  CGXChild* clicked = nullptr;
};

TEST_F(DriverTest, ClickingAChildReachesItsControl) {
  auto button = std::make_unique<ButtonControl>(&grid, 600);
  // Kept because registering hands ownership to the grid; the pointer is valid as long as the grid
  // holds the control.
  ButtonControl* b = button.get();
  grid.RegisterControl(600, std::move(button));
  CGXStyle s;
  s.SetControl(600).SetValue("...");
  grid.SetStyleRowCol(2, 1, s);
  // A child click goes to the control of the current cell, so the cell has to be made current
  // first.
  drive.Activate(2, 1);
  EXPECT_TRUE(drive.ClickChild(0));
  EXPECT_EQ(b->clicked, b->GetChild(0));
  // Children count from 0 and this button has one, so index 1 is refused.
  EXPECT_FALSE(drive.ClickChild(1));
}

}  // namespace

namespace {

// The values of one row from column 1 on, leaving out the row header. Row 0 gives the column
// headers.
std::vector<std::string> Row(const CGXGridCore& g, ROWCOL r) {
  std::vector<std::string> out;
  for (ROWCOL c = 1; c <= g.GetColCount(); ++c) out.push_back(g.GetValueRowCol(r, c));
  return out;
}

TEST(GridModel, MovingColumnsAndRowsCarriesTheirCellsAndSizes) {
  CGXGridCore grid;
  grid.SetRowCount(3);
  grid.SetColCount(4);
  // Starts at row 0 so that the headers move as well. The letter tells the original column and the
  // digit the original row: "c2" began in column 3 of row 2.
  for (ROWCOL r = 0; r <= 3; ++r)
    for (ROWCOL c = 1; c <= 4; ++c)
      grid.SetValueRange(r, c, std::string(1, 'a' + c - 1) + std::to_string(r));
  grid.SetColWidth(1, 1, 11);
  grid.HideCols(2, 2);
  struct Case {
    // dest is the place the block's first column has after the move, counted with the block taken
    // out: moving column 1 to 3 turns a b c d into b c a d.
    ROWCOL from, to, dest;
    std::vector<std::string> header;
  };
  for (const Case& k :
       {Case{1, 1, 3, {"b0", "c0", "a0", "d0"}}, Case{3, 4, 1, {"c0", "d0", "a0", "b0"}},
        Case{2, 2, 4, {"a0", "c0", "d0", "b0"}}}) {
    SCOPED_TRACE(testing::Message() << k.from << ".." << k.to << " to " << k.dest);
    // A fresh grid for each case, so each move starts from a b c d.
    CGXGridCore g;
    g.SetRowCount(1);
    g.SetColCount(4);
    for (ROWCOL c = 1; c <= 4; ++c) g.SetValueRange(0, c, std::string(1, 'a' + c - 1) + "0");
    ASSERT_TRUE(g.MoveCols(k.from, k.to, k.dest));
    EXPECT_EQ(Row(g, 0), k.header);
  }
  ASSERT_TRUE(grid.MoveCols(1, 1, 3));
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"b2", "c2", "a2", "d2"}));
  // The width of 11 went with column a to place 3, and the hidden b moved up to place 1.
  EXPECT_EQ(grid.GetColWidth(3), 11);
  EXPECT_TRUE(grid.IsColHidden(1));
  // Two columns placed at 4 would reach column 5 of a grid with four, so the move is refused. The
  // header column cannot move at all.
  EXPECT_FALSE(grid.MoveCols(1, 2, 4));
  EXPECT_FALSE(grid.MoveCols(0, 0, 2));
  ASSERT_TRUE(grid.MoveRows(3, 3, 1));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"b3", "c3", "a3", "d3"}));
  // Moving row 3 to the top pushes the others down, so row 2 now holds what was row 1.
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"b1", "c1", "a1", "d1"}));
  // Three rows starting at 2 would run past the last row.
  EXPECT_FALSE(grid.MoveRows(1, 3, 2));
}

// A grid that keeps a title per column and follows every move of its
// columns, as a derived grid with its own column records does.
class TitledGrid : public CGXGridCore {
 public:
  std::vector<std::string> titles{"a", "b", "c", "d"};
  BOOL MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags = GX_UPDATENOW,
                int cmdType = gxDo) override {
    // The base class goes first: if it refuses the move the titles stay as they are, and once it
    // accepts, the positions used below are within range.
    if (!CGXGridCore::MoveCols(from, to, dest, flags, cmdType)) return FALSE;
    // Copied out before the erase, which would leave iterators into the block invalid. Column n
    // has its title at index n - 1.
    std::vector<std::string> block(titles.begin() + from - 1, titles.begin() + to);
    titles.erase(titles.begin() + from - 1, titles.begin() + to);
    // dest counts with the block already gone, so the erase has to come first. For columns 1 to 2
    // moved to 3, c and d remain and a, b go in at index 2, giving c d a b.
    titles.insert(titles.begin() + dest - 1, block.begin(), block.end());
    return TRUE;
  }
};

TEST(GridModel, AColumnMoveIsAnUndoStepThatUndoAndRedoReplayThroughTheGridsOwnMove) {
  TitledGrid grid;
  grid.SetRowCount(2);
  grid.SetColCount(4);
  for (ROWCOL c = 1; c <= 4; ++c) grid.SetValueRange(1, c, grid.titles[c - 1]);
  grid.SetColWidth(1, 1, 30);
  grid.EmptyUndoList();
  // The order goes from a b c d to c d a b, and the next move brings b to the front: b c d a.
  ASSERT_TRUE(grid.MoveCols(1, 2, 3));
  ASSERT_TRUE(grid.MoveCols(4, 4, 1));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"b", "c", "d", "a"}));
  EXPECT_EQ(grid.GetUndoCount(), 2u);
  // The orders expected after the first and the second undo, the latest move being taken back
  // first.
  const std::vector<std::vector<std::string>> back = {{"c", "d", "a", "b"}, {"a", "b", "c", "d"}};
  for (const auto& want : back) {
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(Row(grid, 1), want);
    EXPECT_EQ(grid.titles, want) << "the derived grid's move ran";
  }
  EXPECT_EQ(grid.GetColWidth(1), 30) << "the width came back with its column";
  // Both steps are used up, so a further undo fails. They now wait in the redo list, which the
  // failed call leaves alone.
  EXPECT_FALSE(grid.Undo());
  EXPECT_EQ(grid.GetRedoCount(), 2u);
  ASSERT_TRUE(grid.Redo());
  ASSERT_TRUE(grid.Redo());
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"b", "c", "d", "a"}));
  // Redo has to go through the virtual MoveCols as undo does, or the titles would stay behind the
  // cells.
  EXPECT_EQ(grid.titles, Row(grid, 1));
  EXPECT_EQ(grid.GetUndoCount(), 2u) << "redo records its step once";

  // Moves run as undo, and moves while undo is off, record nothing.
  grid.EmptyUndoList();
  // The command type alone keeps this move out of the list, since undo is still enabled at this
  // point.
  ASSERT_TRUE(grid.MoveCols(1, 1, 2, GX_UPDATENOW, gxUndo));
  grid.EnableUndo(FALSE);
  ASSERT_TRUE(grid.MoveCols(1, 1, 2));
  EXPECT_EQ(grid.GetUndoCount(), 0u);
}

class ClickGrid : public CGXGridCore {
 public:
  // Each hook adds one entry and returns TRUE, so the list shows which hook a click reached and in
  // what order.
  std::vector<std::string> events;
  BOOL OnRButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT, POINT) override {
    events.push_back("right " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
  BOOL OnLButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT, POINT) override {
    events.push_back("double " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
  BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override {
    events.push_back("button " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
};

TEST(GridModel, ClicksReachTheirHooks) {
  ClickGrid grid;
  grid.SetRowCount(2);
  grid.SetColCount(2);
  CGXStyle button;
  button.SetControl(GX_IDS_CTRL_PUSHBTN);
  grid.SetStyleRowCol(2, 2, button);
  CGXGridDriver drive(grid);
  EXPECT_TRUE(drive.Click(0, 2));  // a header cell is its button
  EXPECT_TRUE(drive.Click(1, 1));  // a data cell becomes current
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 1u);
  EXPECT_TRUE(drive.RightClick(2, 1));
  EXPECT_TRUE(drive.DoubleClick(0, 1));
  EXPECT_TRUE(drive.Activate(2, 2));
  EXPECT_TRUE(drive.ClickChild(0));  // the kit's push button tells the grid
  EXPECT_FALSE(drive.Click(3, 1));
  // Neither the click that made 1,1 current nor the refused one on row 3 leaves an entry.
  EXPECT_EQ(grid.events,
            (std::vector<std::string>{"button 0,2", "right 2,1", "double 0,1", "button 2,2"}));
}

TEST(GridModel, VerticalScrollBarIsAStyleAttribute) {
  CGXStyle a, b;
  a.SetVerticalScrollBar(TRUE);
  // A style that was never given the attribute reads it as off.
  EXPECT_FALSE(b.GetVerticalScrollBar());
  // The attribute has to travel with a merge like the other parts of a style, and Free has to
  // remove it too, or the style would not count as empty.
  b.ChangeStyle(a, gxOverride);
  EXPECT_TRUE(b.GetVerticalScrollBar());
  b.Free();
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
