// Row references, cell values, hot spots and display lines of wrapped cells.
#include "reports/reportnav/report/core/tests/report_fixture.h"

#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

class RowTest : public ReportTest {};

TEST_F(RowTest, TextsValuesAndEdits) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "`<number>N"},
                                 {RTM_COL_LONG, "L"},
                                 {RTM_COL_SHORT, "S"},
                                 {RTM_COL_STRING, "Text"}});
  // Column 1 gets -5, 1 and 2, so a descending sort turns the rows round: 2 comes first and -5
  // last.
  for (LONG i = 0; i < 3; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 1, RtmValue::Number(i == 0 ? -5 : i));
    rtm_row_set(t, row, 2, RtmValue::Number(i));
    rtm_row_set(t, row, 3, RtmValue::Text(i == 1 ? "Alpha" : "alpha"));
  }
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;  // keywords are read with the edit declarations
  CReport* r = MakeReport(t);
  CReportRowSet* set = r->RowSet();
  r->CreateViewTable(nullptr);
  // Row 1 of the column table holds the settings of column 1. The sort key -1 means first key,
  // descending; ApplySort then orders the rows by it.
  rtm_row_set(r->ColumnTable(), rtm_nth_row(r->ColumnTable(), 1), r->ColumnColumnIndex(kColSort),
              RtmValue::Number(-1));
  r->ApplySort();
  CReportRow first;
  ASSERT_TRUE(set->GetRowAt(0, first));
  std::string text;
  // No value was stored in column 0. Its text is made from the row's position, so position 0 reads
  // "1".
  EXPECT_TRUE(first.GetText(0, text, FALSE));
  EXPECT_EQ(text, "1") << "row numbers follow positions after a descending sort";
  CReportRow last;
  ASSERT_TRUE(set->GetRowAt(2, last));
  EXPECT_TRUE(last.GetText(1, text, FALSE));
  EXPECT_EQ(text, "-5");

  struct Edit {
    LONG column;
    const char* text;
    bool accepted;
  } edits[] = {{1, "-5", false},    {1, "12", true},    {1, "", false},      {1, "1 2", false},
               {2, "70000", false}, {2, "32767", true}, {3, "new\r\n", true}};
  // Each edit works on what the one before it left. "-5" is refused because the cell already holds
  // it, 70000 because a short ends at 32767, and "new\r\n" is stored without its line end.
  for (const Edit& e : edits) {
    std::string value = e.text;
    const RtmValue before = rtm_row_val(e.column, last.Handle());
    EXPECT_EQ(last.SetText(e.column, value, nullptr) != 0, e.accepted) << e.text;
    if (!e.accepted) {
      // The refused edits are all in number columns, so comparing the low part of the value is
      // enough to show that the cell kept its content.
      EXPECT_EQ(rtm_row_val(e.column, last.Handle()).low, before.low) << e.text;
    }
  }
  EXPECT_EQ(rtm_row_val(1, last.Handle()).AsLong(), 12);
  EXPECT_EQ(rtm_row_val(2, last.Handle()).AsLong(), 32767);
  EXPECT_STREQ(rtm_row_val(3, last.Handle()).AsText(), "new");

  CReportRow a, b;
  // After the descending sort these are the rows added with 2 and 1, whose column 3 holds "alpha"
  // and "Alpha".
  set->GetRowAt(0, a);
  set->GetRowAt(1, b);
  EXPECT_FALSE(a.HasSameValue(3, b)) << "Alpha and alpha differ";
  rtm_set_null(t, a.Handle(), 3);
  // A null differs from a text, while two nulls count as the same value.
  EXPECT_FALSE(a.HasSameValue(3, b));
  rtm_set_null(t, b.Handle(), 3);
  EXPECT_TRUE(a.HasSameValue(3, b));
}

// A byte column (a query's binary values) shows its bytes in hexadecimal,
// a zero byte included, never "???".
TEST_F(RowTest, ABytesCellShowsItsBytesInHex) {
  const HRTM t = MakeTable("T", {{RTM_COL_BYTES, "B"}});
  const HRTMROW row = rtm_row_add(t);
  const unsigned char bytes[] = {0xDE, 0x00, 0xAD, 0x0F};
  // The size is passed explicitly because the second byte is zero and would end a string early.
  // The text is one "\x" and two lowercase digits a byte, so 4 bytes give 8 digits.
  rtm_row_set_size(t, row, 0, RtmValue::Bytes(bytes, 4), 4);
  CReport* r = MakeReport(t);
  CReportRow first;
  ASSERT_TRUE(r->RowSet()->GetRowAt(0, first));
  std::string text;
  EXPECT_TRUE(first.GetText(0, text, FALSE));
  EXPECT_EQ(text, "\\xde00ad0f");
}

TEST_F(RowTest, ReferencedValuesAndHotSpots) {
  const HRTM t =
      MakeTable("T", {{RTM_COL_STRING, "#3A"}, {RTM_COL_STRING, "#+1B"}, {RTM_COL_LONG, "C"}});
  const HRTMROW row = rtm_row_add(t);
  rtm_row_set(t, row, 2, RtmValue::Number(9));
  CReport* r = MakeReport(t);
  CReportRow ref;
  ASSERT_TRUE(r->RowSet()->GetRowAt(0, ref));
  // A number after "#" is the value itself, so "#3A" gives 3 though its cell was never set. With
  // "#+1" the value comes from the column one further on: from column 1 to column 2, which holds
  // 9.
  EXPECT_EQ(ref.GetReferencedValue(0), 3);
  EXPECT_EQ(ref.GetReferencedValue(1), 9);

  CReport* opened1 = MakeReport(MakeTable("O1", {{RTM_COL_STRING, "X"}}));
  CReport* opened2 = MakeReport(MakeTable("O2", {{RTM_COL_STRING, "X"}}));
  ref.AddHotSpot(0);
  // Adding a hot spot to a cell that already has one makes no second spot.
  ref.AddHotSpot(0);
  EXPECT_EQ(r->RowSet()->HotSpots().size(), 1u);
  CHotSpot* spot = nullptr;
  ASSERT_TRUE(ref.GetHotSpot(0, spot));
  // Two row sets can come from one spot: the spot lists them and each points back to it. Removing
  // the spot has to clear both back pointers, or they would refer to a spot the cell no longer
  // has.
  opened1->RowSet()->SetSourceHotSpot(spot);
  opened2->RowSet()->SetSourceHotSpot(spot);
  EXPECT_EQ(spot->RowSets().size(), 2u);
  ref.RemoveHotSpot(0);
  EXPECT_FALSE(ref.HasHotSpot(0));
  EXPECT_EQ(opened1->RowSet()->SourceHotSpot(), nullptr);
  EXPECT_EQ(opened2->RowSet()->SourceHotSpot(), nullptr);
}

class LineTest : public ReportTest {
 protected:
  // A report with a "+" column of the texts; character width 8 (fixed metrics).
  CReport* WrapReport(const std::vector<const char*>& texts, const char* heading = "+Text") {
    const HRTM t = MakeTable("T", {{RTM_COL_STRING, heading}, {RTM_COL_STRING, "+Other"}});
    for (const char* text : texts) AddTextRow(t, {text, "x"});
    return MakeReport(t);
  }
  // WrapText fills two parallel vectors, the start and the length of each line. They are joined
  // into pairs so that a test can compare all lines at once. The measuring context is borrowed
  // from the grid and has to be given back.
  static std::vector<std::pair<DWORD, DWORD>> Wrap(CReport* r, const char* text, int width) {
    std::vector<DWORD> starts, lengths;
    HDC dc = ResultGrid().measureContext();
    r->RowSet()->WrapText(0, text, starts, lengths, width, dc);
    ResultGrid().releaseContext(dc);
    std::vector<std::pair<DWORD, DWORD>> lines;
    for (size_t i = 0; i < starts.size(); ++i) lines.emplace_back(starts[i], lengths[i]);
    return lines;
  }
  using Lines = std::vector<std::pair<DWORD, DWORD>>;
};

TEST_F(LineTest, BreakingTexts) {
  CReport* r = WrapReport({});
  // At 8 pixels a character, 60 pixels hold 7 characters, so the break falls on the blank at 5.
  // That blank belongs to neither line: the next one starts at 6.
  EXPECT_EQ(Wrap(r, "alpha beta", 60), (Lines{{0, 5}, {6, 4}}));
  // Without a blank there is no place to break, so the 14 characters stay on one line though they
  // need 112 pixels.
  EXPECT_EQ(Wrap(r, "alphabetagamma", 40), (Lines{{0, 14}}));
  // A newline at the end opens one more line, which is empty and has start 0, not 4.
  EXPECT_EQ(Wrap(r, "abc\n", 200), (Lines{{0, 3}, {0, 0}}));
  EXPECT_EQ(Wrap(r, "", 200), (Lines{{0, 0}}));
  EXPECT_EQ(Wrap(r, "one\ntwo", 200), (Lines{{0, 3}, {4, 3}}));
}

TEST_F(LineTest, SegmentsOnlyForRowsThatNeedThem) {
  CReport* plain = WrapReport({"a very long text that needs lines"}, "Text");
  // The text's 33 characters need 264 pixels, far over 60, yet without "+" in the heading the
  // column does not wrap and no segments table is made.
  plain->SetColumnPixelWidth(0, 60);
  EXPECT_FALSE(plain->RowSet()->WrapColumn(0));
  EXPECT_EQ(plain->RowSet()->SegmentsTable(), 0u);

  CReport* fits = WrapReport({"short", "tiny"});
  fits->SetColumnPixelWidth(0, 200);
  EXPECT_FALSE(fits->RowSet()->WrapColumn(0));
  EXPECT_EQ(fits->RowSet()->SegmentsTable(), 0u);
}

TEST_F(LineTest, ShrinkingAndGrowingRuns) {
  CReport* r = WrapReport({"aa bb cc", "dd"});
  CReportRowSet* set = r->RowSet();
  CReportRow row;
  ASSERT_TRUE(set->GetRowAt(0, row));
  // The parts are given by hand, without measuring: "aa", "bb" and "cc" start at 0, 3 and 6. They
  // become segments 1 to 3.
  row.SetCellLines(0, {0, 3, 6}, {2, 2, 2});
  ASSERT_NE(set->SegmentsTable(), 0u);
  const DWORD first = set->FirstSegment(0);
  EXPECT_EQ(first, 1u);
  QWORD id = 0;
  ASSERT_TRUE(row.GetLineId(id));
  // A line id joins the table row and a segment. A wrapped row answers with the first segment of
  // its run.
  EXPECT_EQ(id, MakeLineId(0, 1));
  LONG start = 0, length = 0;
  EXPECT_TRUE(row.GetCellLine(0, 2, start, length));
  EXPECT_EQ(start, 6);
  CReportRowCursor middle(r, MakeLineId(0, 2));
  int number = 0, count = 0;
  EXPECT_EQ(middle.GetLineKind(number, count), 2);
  EXPECT_EQ(count, 3);
  std::string text;
  EXPECT_TRUE(middle.GetLineText(0, text, FALSE));
  EXPECT_EQ(text, "bb");
  EXPECT_FALSE(middle.GetLineText(1, text, FALSE)) << "no part of an unwrapped column on line 2";

  // Shrinks to one line: lines two and three are freed.
  row.SetCellLines(0, {0}, {8});
  const HRTM seg = set->SegmentsTable();
  // A -1 in column 0 of the segments table marks a line that is free again.
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(seg, 2)).AsLong(), -1);
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(seg, 3)).AsLong(), -1);

  // The second row's run, then the first row's second column needs more lines.
  CReportRow second;
  set->GetRowAt(1, second);
  second.SetCellLines(0, {0, 1}, {1, 1});
  row.SetCellLines(0, {0, 3}, {2, 2});
  // The wrapped columns of a row share one run, which must be as long as the longest cell needs.
  // Growing from 2 to 4 lines moves this run, and the parts of column 0 have to move with it.
  row.SetCellLines(1, {0, 1, 2, 3}, {1, 1, 1, 1});
  const DWORD moved = set->FirstSegment(0);
  EXPECT_EQ(moved + 4, rtm_get_nrows(seg)) << "the run moved to the end";
  EXPECT_TRUE(row.GetCellLine(0, 1, start, length));
  EXPECT_EQ(start, 3) << "the first column's parts stay";
  EXPECT_TRUE(row.GetCellLine(1, 3, start, length));
  EXPECT_EQ(start, 3);
  EXPECT_TRUE(second.GetCellLine(0, 1, start, length));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(kNoLineId, 0x0000FFFFFFFFFFFFull);
  EXPECT_EQ(kNewRowLineId, 0x0000FFFFFFFFFFFEull);
}

TEST_F(LineTest, WrapColumnRecordsLongCells) {
  CReport* r = WrapReport({"alpha beta", "x"});
  r->SetColumnPixelWidth(0, 60 + 8);  // minus twice the gap of 4
  EXPECT_TRUE(r->RowSet()->WrapColumn(0));
  CReportRow row;
  r->RowSet()->GetRowAt(0, row);
  LONG start = 0, length = 0;
  EXPECT_TRUE(row.GetCellLine(0, 1, start, length));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(length, 4);
  CReportRow other;
  r->RowSet()->GetRowAt(1, other);
  QWORD id = 0;
  other.GetLineId(id);
  // The segment sits in the upper 32 bits of the id. "x" fits on one line, so its row has no
  // segment and these bits are 0.
  EXPECT_EQ(id >> 32, 0u);
}

}  // namespace
}  // namespace report_test
