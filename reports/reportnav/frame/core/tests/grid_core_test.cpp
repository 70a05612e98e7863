// The grid's items, geometry, copied lines and clipboard buffer, the column
// layout and the heading commands, on real results with fixed metrics.
#include <gtest/gtest.h>

#include "platform/core/services.h"
#include "platform/gdi/gdi_contexts.h"
#include "reports/reportnav/frame/core/column_layout.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/frame/core/grid_lines.h"
#include "reports/reportnav/frame/core/line_texts.h"
#include "reports/reportnav/frame/core/tests/find_tests_double.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;
using pm::reportnav::controls::CHeadingLayout;

// Fixture tying one heading layout and one line list to a report. A test builds its table, calls
// Bind and then fills the list itself, because Bind attaches the report but lists nothing. Copy
// and the geometry checks read both members, so they need both steps done first.
class GridCoreTest : public ReportTest {
 protected:
  // Headings at every display position with the report's titles and widths.
  void Bind(CReport* r, int width = 80) {
    bar_.RemoveAllColumns();
    for (DWORD p = 0; p < r->ColumnsInOrder().size(); ++p) {
      // The bar is indexed by display position, while titles go by column number. Mapping one to
      // the other here keeps a reordered report's titles over the right cells.
      const LONG c = static_cast<LONG>(r->ColumnAtPosition(p));
      bar_.SetColumn(static_cast<int>(p), r->GetColumnTitle(c), width);
      bar_.SetColumnWidth(static_cast<int>(p), width);
    }
    bar_.Layout(1000);
    lines_.Attach(r, &bar_);
  }
  // Runs one formatter from the heading on until it returns 0. Success with empty text means the
  // item adds nothing: the tab and CSV formats write a wrapped row once, so its further lines are
  // skipped here instead of ending the loop.
  std::vector<std::string> Copy(int (*format)(const CGridLines&, std::string&, int, bool),
                                bool blank) {
    std::vector<std::string> out;
    std::string text;
    for (int item = kHeadingLine; item < lines_.Count(); ++item) {
      if (!format(lines_, text, item, blank)) break;
      if (!text.empty()) out.push_back(text);
    }
    return out;
  }
  CHeadingLayout bar_{true, true, nullptr, nullptr};
  CGridLines lines_;
};

TEST_F(GridCoreTest, EmptyResultHasOnlyTheTrailingItemAndNewRowsAddTheirLine) {
  CReport* r = MakeReport(MakeTable("T", {{RTM_COL_STRING, "Name"}}));
  Bind(r);
  // Without rows Fill gives -1, yet the list still holds one item, the trailing one. That item and
  // the index -1 both have the id kNoLineId.
  EXPECT_EQ(lines_.Fill(), -1);
  ASSERT_EQ(lines_.Count(), 1);
  EXPECT_EQ(lines_.GetLineId(0), kNoLineId);
  EXPECT_EQ(lines_.Trailing(), 1);
  EXPECT_FALSE(lines_.IsLineSelected(0));
  EXPECT_EQ(lines_.GetLineId(-1), kNoLineId);
  int first = 0, count = 0;
  EXPECT_FALSE(lines_.GetRowLines(0, &first, &count));

  // An insert operation adds the new-row line above the trailing item.
  // The operation is an insert (kind 2).
  struct Inserting final : NoEditOperations {
    WORD editOperationKind(void*) override { return 2; }
  };
  // Static because the host is registered by address and has to last as long as it is registered.
  static Inserting inserting;
  SetEditOperationHost(&inserting);
  int op = 0;
  r->AddEditOperation(&op);
  AddTextRow(r->RowSet()->Table(), {"a"});
  lines_.Fill();
  // Item 0 is the added row, item 1 the new-row line and item 2 the trailing item. The new-row
  // line stands for no report row, so it has no selection, no row lines and no texts.
  ASSERT_EQ(lines_.Count(), 3);
  EXPECT_EQ(lines_.GetLineId(1), kNewRowLineId);
  EXPECT_FALSE(lines_.IsLineSelected(1));
  EXPECT_FALSE(lines_.GetRowLines(1, &first, &count));
  std::vector<std::string> texts;
  EXPECT_EQ(GetLineTexts(lines_, texts, 1, false, false, 0), -1);
  RECT cell{};
  GridGeometry g{0, 10, 200, 100};
  EXPECT_TRUE(GetCellRect(lines_, g, MakeLineId(0, 0), 0, &cell));
  EXPECT_FALSE(GetCellRect(lines_, g, kNoLineId, 0, &cell));
  // The report was given the address of the local op, so the operation is taken out before op goes
  // out of scope.
  r->DeleteEditOperations();
}

TEST_F(GridCoreTest, WrappedRowIsSeveralItemsAndCopiesByRowOrByLine) {
  // The plus sign in front of a heading asks for wrapping and is not part of the title: the copies
  // below show "Notes".
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Key"}, {RTM_COL_STRING, "+Notes"}});
  AddTextRow(t, {"k1", "aa bb cc"});
  AddTextRow(t, {"k2", "x,\"y"});
  CReport* r = MakeReport(t);
  CReportRow row;
  r->RowSet()->GetRowAt(0, row);
  // Sets the line breaks by hand, as start offsets and lengths: "aa" at 0, "bb" at 3 and "cc" at
  // 6. The blanks at 2 and 5 belong to no line, but the row formats still copy the whole value.
  row.SetCellLines(1, {0, 3, 6}, {2, 2, 2});
  r->SetColumnTextLength(0, 2);
  r->SetColumnTextLength(1, 3);
  Bind(r);
  lines_.Fill();
  ASSERT_EQ(lines_.Count(), 5);  // three lines, one line, trailing
  int first = -1, count = 0;
  // Asking with the middle line (item 1) still gives the whole row: first item 0, three lines.
  ASSERT_TRUE(lines_.GetRowLines(1, &first, &count));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameRow(lines_.GetLineId(i), lines_.GetLineId(0)));
  EXPECT_FALSE(SameRow(lines_.GetLineId(3), lines_.GetLineId(0)));
  // The item before row k2 is the last line of the row above, item 2, not its first. From within
  // the first row there is no row above, hence -1.
  EXPECT_EQ(lines_.PreviousRowItem(3), 2);
  EXPECT_EQ(lines_.PreviousRowItem(2), -1);

  EXPECT_EQ(Copy(&FormatTabLine, false),
            (std::vector<std::string>{"Key\tNotes", "k1\taa bb cc", "k2\tx,\"y"}));
  // A value with a comma or a quote is put in quotes and its own quotes are doubled, so x,"y
  // becomes "x,""y". The tab format above leaves the same value as it is.
  EXPECT_EQ(Copy(&FormatCsvLine, false),
            (std::vector<std::string>{"Key,Notes", "k1,aa bb cc", "k2,\"x,\"\"y\""}));
  // Fixed: one line per display line, cut to the text length, a blank after each.
  EXPECT_EQ(Copy(&FormatFixedLine, false),
            (std::vector<std::string>{"Ke Not ", "k1 aa  ", "   bb  ", "   cc  ", "k2 x,\" "}));
  r->SetColumnTextLength(0, 0);  // left out
  // Element 1 is the first display line of row k1. With text length 0 the key column loses its
  // blank as well as its text, which leaves "aa" padded to three characters plus one blank.
  EXPECT_EQ(Copy(&FormatFixedLine, false)[1], "aa  ");

  // Geometry: the cell of the wrapped row spans its three lines.
  bar_.SetScrollOffset(0);
  // Lines are 10 high in this geometry and Bind made the columns 80 wide. The three-line row
  // therefore runs from 0 to 30, although it is asked for by its second line, and column 1 from 80
  // to 160.
  GridGeometry g{0, 10, 200, 100};
  RECT cell{};
  ASSERT_TRUE(GetCellRect(lines_, g, lines_.GetLineId(1), 1, &cell));
  EXPECT_EQ(cell.top, 0);
  EXPECT_EQ(cell.bottom, 30);
  EXPECT_EQ(cell.left, 80);
  EXPECT_EQ(cell.right, 160);
  int item = -1, x = -1;
  QWORD id = 0;
  LONG column = -1;
  // Height 35 falls in the fourth line, item 3, and 85 lies 5 pixels into column 1, so x comes
  // back relative to the cell.
  ASSERT_TRUE(HitTest(lines_, g, 85, 35, &item, &x, &id, &column));
  EXPECT_EQ(item, 3);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(x, 5);
  EXPECT_FALSE(HitTest(lines_, g, 5, 45, &item, &x, &id, &column));  // the trailing item
  // The trailing item does not count as content: four lines of 10 give 40, two columns of 80 give
  // 160.
  const RECT content = GetContentRect(lines_, g);
  EXPECT_EQ(content.right, 160);
  EXPECT_EQ(content.bottom, 40);
}

TEST_F(GridCoreTest, RepeatBlankingLeavesLeadingRepeatsEmpty) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Area"},
                                 {RTM_COL_STRING, "Kind"},
                                 {RTM_COL_STRING, "-Owner"},
                                 {RTM_COL_STRING, "|Item"}});
  AddTextRow(t, {"North", "A", "ann", "one"});
  AddTextRow(t, {"North", "A", "ann", "two"});
  AddTextRow(t, {"North", "B", "ann", "three"});
  AddTextRow(t, {"South", "B", "ann", "four"});
  CReport* r = MakeReport(t);
  Bind(r);
  lines_.Fill();
  // Kind is blanked only while Area repeats too: the South row shows B again although the row
  // above has B. Owner, with the minus sign in its heading, goes by its own value and stays blank
  // even where Area or Kind changes.
  EXPECT_EQ(Copy(&FormatTabLine, true),
            (std::vector<std::string>{"Area\tKind\tOwner\tItem", "North\tA\tann\tone", "\t\t\ttwo",
                                      "\tB\t\tthree", "South\tB\t\tfour"}));
  // CR LF after every line; the clipboard gets the lines so far.
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard;
  CClipboardBuffer buffer;
  std::string text;
  for (int item = kHeadingLine; item < 2; ++item) {
    // The formatted text has no line end of its own; Append supplies the CR LF.
    ASSERT_EQ(FormatTabLine(lines_, text, item, false), 1);
    ASSERT_TRUE(buffer.Append(text.data(), text.size()));
  }
  EXPECT_EQ(FormatTabLine(lines_, text, lines_.Count(), false), 0);  // past the items
  EXPECT_EQ(buffer.Text(),
            "Area\tKind\tOwner\tItem\r\nNorth\tA\tann\tone\r\nNorth\tA\tann\ttwo\r\n");
  // Put hands the text over and empties the buffer, so the clipboard keeps its lines while the
  // buffer can start on another copy.
  buffer.Put(nullptr);
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(clipboard->GetText().value_or(""),
            "Area\tKind\tOwner\tItem\r\nNorth\tA\tann\tone\r\nNorth\tA\tann\ttwo\r\n");
}

// Collapsed column: only group heads are listed; a head with further rows
// expands to list them and collapses back.
TEST_F(GridCoreTest, CollapsedColumnListsGroupHeadsAndExpandsThem) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Group"}, {RTM_COL_STRING, "Item"}});
  for (const char* g : {"a", "a", "a", "b", "c", "c"}) AddTextRow(t, {g, "i"});
  CReport* r = MakeReport(t);
  UseFindTests(r, {{0, kFindHideUnmatched | kFindCollapse}});
  CReportRow row;
  // The marks a search would leave are set by hand. Rows 0, 3 and 4 head the groups a, b and c;
  // the second mark goes just to heads with further rows, so row 3, alone in its group, lacks it.
  const bool heads[] = {true, false, false, true, true, false};
  const bool runs[] = {true, false, false, false, true, false};
  for (LONG p = 0; p < 6; ++p) {
    r->RowSet()->GetRowAt(p, row);
    if (heads[p]) row.SetCellMark(0, kMarkFound, TRUE);
    if (runs[p]) row.SetCellMark(0, kMarkRunEnd, TRUE);
  }
  Bind(r);
  lines_.Fill();
  // The low 32 bits of a line id are the row position, which the cast keeps. The trailing item is
  // left out of the comparison.
  auto positions = [&] {
    std::vector<DWORD> out;
    for (int i = 0; i < lines_.Count() - lines_.Trailing(); ++i)
      out.push_back(static_cast<DWORD>(lines_.GetLineId(i)));
    return out;
  };
  EXPECT_EQ(positions(), (std::vector<DWORD>{0, 3, 4}));
  EXPECT_TRUE(lines_.ExpandGroup(0, 0));
  EXPECT_EQ(positions(), (std::vector<DWORD>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(lines_.ExpandGroup(0, 0));  // already open
  EXPECT_TRUE(lines_.CollapseGroup(0, 0));
  EXPECT_EQ(positions(), (std::vector<DWORD>{0, 3, 4}));
  // A row hidden in the last group: its head opens.
  r->RowSet()->GetRowAt(5, row);
  // RevealRow returns the item in the list, not the row position: row 5 becomes item 3 after rows
  // 0, 3 and 4. The first group stays collapsed.
  const int item = lines_.RevealRow(row);
  EXPECT_EQ(positions(), (std::vector<DWORD>{0, 3, 4, 5}));
  EXPECT_EQ(item, 3);
  r->ClearFindCriteria();
}

TEST_F(GridCoreTest, LayoutOfAnEmptyResultAndOfWrapColumns) {
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  // The expected widths come from the same measuring context as the layout, so the checks hold
  // whatever the font measures.
  const LayoutMetrics m = MeasureLayout(dc);
  const int gap = 3;
  {
    CReport* r = MakeReport(MakeTable("E", {{RTM_COL_LONG, "N"}, {RTM_COL_STRING, "Text"}}));
    ASSERT_TRUE(LayoutColumns(r, bar_, dc, dc, 800, gap));
    SIZE s{};
    // A numeric column without values is sized for the five characters of "10000", which is also
    // its text length. The empty string column gets the sample width instead.
    GetTextExtentPoint32(dc, "10000", 5, &s);
    EXPECT_EQ(bar_.ColumnWidth(0), s.cx + m.minus);
    EXPECT_EQ(bar_.ColumnWidth(1), m.sample);
    EXPECT_EQ(r->GetColumnPixelWidth(1), m.sample);
    EXPECT_EQ(r->ColumnTextLength(0), 5u);
  }
  {
    // Short values never wrap, however the heading asks; two long wrap
    // columns on a narrow client keep at least S each.
    const std::string shortText(static_cast<size_t>(m.threshold / 7), 'x');
    const std::string longText(400, 'w');
    const HRTM t = MakeTable(
        "W", {{RTM_COL_STRING, "+Short"}, {RTM_COL_STRING, "+Long1"}, {RTM_COL_STRING, "+Long2"}});
    for (int i = 0; i < 3; ++i)
      AddTextRow(t, {shortText.c_str(), (longText + " and more words here").c_str(),
                     (longText + "\nsecond").c_str()});
    CReport* r = MakeReport(t);
    ASSERT_TRUE(LayoutColumns(r, bar_, dc, dc, 100, gap));
    EXPECT_FALSE(r->RowSet()->IsColumnWrapped(0));
    EXPECT_GE(bar_.ColumnWidth(1), m.sample);
    EXPECT_GE(bar_.ColumnWidth(2), m.sample);
    EXPECT_TRUE(r->HasDisplayLines());
    // Past the display-line limit: message 6438 and no layout.
    const DWORD old = SetDisplayLineLimit(2);
    // Drops the line breaks of the first layout so that the next call has to split the texts again
    // and runs into the limit of 2.
    r->RowSet()->ResetSegments();
    Messages().clear();
    EXPECT_FALSE(LayoutColumns(r, bar_, dc, dc, 100, gap));
    // The limit is global, so it is put back before the ASSERT below, which could leave the test
    // early and pass the low limit on to other tests.
    SetDisplayLineLimit(old);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("maximum number of rows"), std::string::npos);
  }
  DeleteDC(dc);
}

TEST_F(GridCoreTest, AnEditableColumnsHeadingShowsTheEditPictureAndMakesRoomForIt) {
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  const int gap = 3;
  CReport* r = MakeReport(MakeTable("E", {{RTM_COL_LONG, "Id"}, {RTM_COL_STRING, "Amount"}}));
  // An edit operation for column 1 only, on whatever row is asked.
  struct Editing final : NoGridEditing {
    int marker = 0;
    // The result serves as a yes or no for the heading: a non-null pointer marks the column as
    // editable, so the address of a dummy member will do.
    void* findOperation(CReport*, QWORD, LONG column) override {
      return column == 1 ? &marker : nullptr;
    }
  } edit;
  // The host is a local object, so the former one is kept and put back before the test ends.
  GridEditHost* const before = SetGridEditHost(&edit);
  SetHeadings(r, bar_, dc, gap);
  EXPECT_EQ(bar_.ColumnBitmap(0), 0u);
  EXPECT_EQ(bar_.ColumnBitmap(1), kEditColumnBitmap);
  SIZE s{};
  GetTextExtentPoint32(dc, "Amount", 6, &s);
  EXPECT_EQ(bar_.ColumnWidth(1),
            CHeadingLayout::CalcColumnWidth(kEditColumnBitmapWidth, s.cx, true, gap));
  // Without the operation the heading is text only again.
  SetGridEditHost(before);
  SetHeadings(r, bar_, dc, gap);
  EXPECT_EQ(bar_.ColumnBitmap(1), 0u);
  // Same text width, but 0 for the picture: the room made for it is given back.
  EXPECT_EQ(bar_.ColumnWidth(1), CHeadingLayout::CalcColumnWidth(0, s.cx, true, gap));
  DeleteDC(dc);
}

TEST_F(GridCoreTest, HeadingMovesAndSortCommands) {
  // Boundary b is the right edge of position b, and -1 the left edge of the first column. Moving
  // right lands on b, moving left on b + 1: from 4 to boundary -1 gives 0. Either boundary of the
  // column itself gives its own position, and one outside -1 to 4 gives -1.
  struct Move {
    int from, boundary, want;
  };
  for (const Move& m : {Move{2, 4, 4}, Move{4, -1, 0}, Move{2, 2, 2}, Move{2, 1, 2}, Move{0, 5, -1},
                        Move{0, -2, -1}})
    EXPECT_EQ(MoveTarget(m.from, m.boundary, 5), m.want) << m.from << "->" << m.boundary;
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "A"},
                                 {RTM_COL_STRING, "B"},
                                 {RTM_COL_STRING, "C"},
                                 {RTM_COL_STRING, "D"},
                                 {RTM_COL_STRING, "E"}});
  AddTextRow(t, {"1", "2", "3", "4", "5"});
  CReport* r = MakeReport(t);
  ASSERT_TRUE(MoveColumn(r, 2, 4));
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{0, 1, 3, 4, 2}));
  // Moves go by position, not column number: position 4 now holds column 2, which goes to the
  // front. The refused moves below leave the order as it is.
  ASSERT_TRUE(MoveColumn(r, 4, -1));
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{2, 0, 1, 3, 4}));
  EXPECT_FALSE(MoveColumn(r, 1, 1));
  EXPECT_FALSE(MoveColumn(r, 1, 0));  // its own left boundary
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{2, 0, 1, 3, 4}));

  EXPECT_TRUE(SortCommand(r, 1, 1));
  EXPECT_TRUE(r->IsSortedBy(1, 1));
  EXPECT_TRUE(GetColumnCommandState(r, 1, ID_COLUMN_SORT_UP).checked);
  EXPECT_TRUE(SortCommand(r, 1, 1));  // again: no sort
  EXPECT_FALSE(r->IsSortedBy(1, 1));
  EXPECT_FALSE(r->IsSortedBy(1, 2));
  // A repeated SortCommand drops the sort, whereas ToggleSortAt goes from direction 1 to direction
  // 2. It takes a position, while SortCommand and IsSortedBy take the column number.
  EXPECT_TRUE(ToggleSortAt(r, 2));  // position 2 is column 1
  EXPECT_TRUE(r->IsSortedBy(1, 1));
  EXPECT_TRUE(ToggleSortAt(r, 2));
  EXPECT_TRUE(r->IsSortedBy(1, 2));
  const ColumnCommandState collapse = GetColumnCommandState(r, 1, ID_COLUMN_COLLAPSE);
  EXPECT_TRUE(collapse.enabled);
  EXPECT_TRUE(GetColumnCommandState(r, 1, ID_COLUMN_FIND).enabled);
  EXPECT_FALSE(GetColumnCommandState(nullptr, 1, ID_COLUMN_SORT_DOWN).enabled);
}

// Counts the progress reports; the callback answers 0, which cancels the copy, at the report
// numbered g_stopAt. The count starts at 0 and grows, so -1 means no cancel. Tests reset both
// before a copy.
int g_progress = 0;
int g_stopAt = -1;
int CountProgress(LONG, LONG, void*) { return ++g_progress == g_stopAt ? 0 : 1; }

// The copy's calling order: heading, then the items (or the selected ones)
// up to the first that cannot be formatted; a cancel drops everything.
TEST_F(GridCoreTest, CopyStopsAtTheFirstFailingLineAndACancelCopiesNothing) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "A"}, {RTM_COL_STRING, "B"}});
  AddTextRow(t, {"1", "x"});
  AddTextRow(t, {"2", "y"});
  AddTextRow(t, {"3", "z"});
  CReport* r = MakeReport(t);
  r->SetColumnTextLength(0, 1);
  r->SetColumnTextLength(1, 1);
  Bind(r);
  lines_.Fill();
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard;
  CClipboardBuffer buffer;
  g_progress = 0;
  g_stopAt = -1;
  // The trailing item cannot be formatted: the copy ends there, all lines in.
  EXPECT_EQ(CopyLinesAsText(lines_, buffer, nullptr, 2, false, false, &CountProgress, nullptr), 1);
  EXPECT_EQ(clipboard->GetText().value_or(""), "A,B\r\n1,x\r\n2,y\r\n3,z\r\n");
  EXPECT_EQ(g_progress, 4);
  // Selected rows only, fixed columns.
  CReportRow row;
  r->RowSet()->GetRowAt(1, row);
  row.Select(TRUE);
  // The heading is copied along with the one selected row, and a copy without a progress function
  // is allowed.
  EXPECT_EQ(CopyLinesAsText(lines_, buffer, nullptr, 3, true, false, nullptr, nullptr), 1);
  EXPECT_EQ(clipboard->GetText().value_or(""), "A B \r\n2 y \r\n");
  // Cancelled at the second report: nothing reaches the clipboard.
  clipboard->Empty();
  g_progress = 0;
  g_stopAt = 2;
  EXPECT_EQ(CopyLinesAsText(lines_, buffer, nullptr, 1, false, false, &CountProgress, nullptr), 0);
  EXPECT_FALSE(clipboard->GetText().has_value());
  EXPECT_EQ(buffer.Length(), 0u);
}

}  // namespace
}  // namespace report_test
