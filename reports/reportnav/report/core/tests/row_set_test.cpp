// Row sets: names, groups, links, the sort against a reference order,
// selection and value-change marks.
#include <algorithm>
#include <cctype>
#include <random>

#include "reports/reportnav/report/core/tests/report_fixture.h"

namespace report_test {
namespace {

class RowSetTest : public ReportTest {
 protected:
  // Sets the "Sort" cell of a column in the report's (generated) view.
  static void SetSort(CReport* report, LONG column, LONG sort) {
    // The view is made just once, so a second call for another column keeps the sort set by the
    // first. The column table is indexed by column number, one row for each column.
    if (report->ViewTable() == 0) report->CreateViewTable(nullptr);
    rtm_row_set(report->ColumnTable(), rtm_nth_row(report->ColumnTable(), column),
                report->ColumnColumnIndex(kColSort), RtmValue::Number(sort));
  }
  // Lists the table row shown at each position, top to bottom, which is the form ReferenceOrder
  // returns.
  static std::vector<DWORD> Order(CReport* report) {
    std::vector<DWORD> order;
    for (DWORD p = 0; p < report->RowSet()->GetRowCount(); ++p)
      order.push_back(report->RowSet()->RowIndexAt(static_cast<LONG>(p)));
    return order;
  }
};

TEST_F(RowSetTest, CaptionAndTitleFromTheTableName) {
  CReport* a = MakeReport(MakeTable("Orders@<Week 12>!<Open orders>", {{RTM_COL_STRING, "A"}}));
  EXPECT_EQ(a->RowSet()->CaptionText(), "Week 12");
  EXPECT_EQ(a->RowSet()->TitleText(), "Open orders");
  // The "<" has to follow the "@" at once: in "@x<y>" it does not, so there is no caption. Below,
  // empty brackets and a bracket that is never closed give empty texts as well.
  CReport* b = MakeReport(MakeTable("Orders@x<y>", {{RTM_COL_STRING, "A"}}));
  EXPECT_EQ(b->RowSet()->CaptionText(), "");
  CReport* c = MakeReport(MakeTable("Orders@<>!<open", {{RTM_COL_STRING, "A"}}));
  EXPECT_EQ(c->RowSet()->CaptionText(), "");
  EXPECT_EQ(c->RowSet()->TitleText(), "");
}

TEST_F(RowSetTest, ColumnGroupsAndLinks) {
  CReport* r = MakeReport(
      MakeTable("T", {{2, "{Ann"}, {2, "Bob"}, {2, "{Cid"}, {2, "Dan}"}, {2, "Eve}"}, {2, "Fay"}}));
  // "{" opens a group at its column and "}" closes one after it. Ann to Eve form the outer group
  // with code 1; Cid and Dan lie in an inner group as well and have 64 + 1 = 65; Fay is outside
  // and has 0.
  const DWORD codes[] = {1, 1, 65, 65, 1, 0};
  for (LONG c = 0; c < 6; ++c) EXPECT_EQ(r->RowSet()->GetColumnGroupCode(c), codes[c]) << c;
  EXPECT_EQ(r->RowSet()->GroupDepth(), 2);
  EXPECT_EQ(r->RowSet()->GroupCount(), 2);
  EXPECT_EQ(r->RowSet()->GetColumnGroupIndex(2, 1), 1);
  // An index past the last column answers 0, the same as a column without a group.
  EXPECT_EQ(r->RowSet()->GetColumnGroupCode(99), 0u);

  CReport* h = MakeReport(MakeTable("T", {{2, "Name"}, {2, "~Hidden"}}));
  LONG linked = -1;
  // The link runs one way: "Name" finds the "~" column after it, but that column finds no partner.
  EXPECT_TRUE(h->RowSet()->GetLinkedColumn(0, linked));
  EXPECT_EQ(linked, 1);
  EXPECT_FALSE(h->RowSet()->GetLinkedColumn(1, linked));

  // "Code@-1" is column 3 and so points at column 2. Column 0 has no "@" pointing at it and takes
  // the "~" column next to it.
  CReport* k = MakeReport(MakeTable("T", {{2, "A"}, {2, "~hidden"}, {2, "C"}, {2, "Code@-1"}}));
  EXPECT_TRUE(k->RowSet()->GetLinkedColumn(2, linked));
  EXPECT_EQ(linked, 3) << "the @ link wins over the ~Hidden column of the group";
  EXPECT_TRUE(k->RowSet()->GetLinkedColumn(0, linked));
  EXPECT_EQ(linked, 1);
}

// Reference: stable order by keys (nulls lowest, texts without case), then row index.
std::vector<DWORD> ReferenceOrder(HRTM table, const std::vector<std::pair<int, LONG>>& keys) {
  const DWORD n = rtm_get_nrows(table);
  std::vector<DWORD> order(n);
  // Starting in row order is what lets the stable sort leave equal rows in the order of their
  // index.
  for (DWORD i = 0; i < n; ++i) order[i] = i;
  auto upper = [](std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) {
    const HRTMROW ra = rtm_nth_row(table, a);
    const HRTMROW rb = rtm_nth_row(table, b);
    for (const auto& [col, sort] : keys) {
      const bool na = rtm_is_null(col, ra), nb = rtm_is_null(col, rb);
      int r = 0;
      // Two nulls are equal under this key, so the next key decides.
      if (na && nb) continue;
      if (na)
        r = -1;
      else if (nb)
        r = 1;
      else if (rtm_col_type(table, col) == RTM_COL_STRING) {
        const std::string x = upper(rtm_row_val(col, ra).AsText());
        const std::string y = upper(rtm_row_val(col, rb).AsText());
        r = x < y ? -1 : x > y ? 1 : 0;
      } else {
        const LONG x = rtm_row_val(col, ra).AsLong(), y = rtm_row_val(col, rb).AsLong();
        r = x < y ? -1 : x > y ? 1 : 0;
      }
      // The sign of the sort value is the direction. Flipping the result after the null checks
      // also turns the nulls round: first when ascending, last when descending. The size of the
      // value is not used, so the caller must pass the keys in order of rank.
      if (sort < 0) r = -r;
      if (r != 0) return r < 0;
    }
    return false;
  });
  return order;
}

HRTM RandomTable(std::mt19937& random, DWORD rows) {
  const HRTM t = rtm_create("T", rows + 1, 3);
  rtm_col_add(t, RTM_COL_STRING, "S");
  rtm_col_add(t, RTM_COL_LONG, "N");
  rtm_col_add(t, RTM_COL_STRING, "U");
  // Words that differ only in case, and numbers from -3 to 3 below, make many ties, which is what
  // puts stability and the later keys to the test. The empty text sits beside real nulls, so
  // mixing the two up would show.
  const char* words[] = {"apple", "Apple", "APPLE", "pear", "Pear", "fig", "", "zebra"};
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(t);
    for (int c = 0; c < 3; ++c) {
      if (random() % 5 == 0) {
        rtm_set_null(t, row, c);
      } else if (c == 1) {
        rtm_row_set(t, row, c, RtmValue::Number(static_cast<LONG>(random() % 7) - 3));
      } else {
        rtm_row_set(t, row, c, RtmValue::Text(words[random() % 8]));
      }
    }
  }
  return t;
}

TEST_F(RowSetTest, SortMatchesAStableReferenceSort) {
  // The seed is fixed so that a failure comes back on the next run; the message names the round
  // and its row count.
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    // From 0 to 200 rows, so tables with no row or a single one can come up too.
    const DWORD rows = random() % 201;
    CReport* report = MakeReport(RandomTable(random, rows));
    std::vector<int> columns = {0, 1, 2};
    std::shuffle(columns.begin(), columns.end(), random);
    const int count = 1 + static_cast<int>(random() % 3);
    std::vector<std::pair<int, LONG>> keys;
    for (int k = 0; k < count; ++k) {
      // The size ranks the key and the sign gives its direction: the third key, descending, is -3.
      // The columns are shuffled, so rank and column number are independent.
      const LONG sort = (k + 1) * (random() % 2 ? 1 : -1);
      SetSort(report, columns[k], sort);
      keys.emplace_back(columns[k], sort);
    }
    report->ApplySort();
    EXPECT_EQ(Order(report), ReferenceOrder(report->RowSet()->Table(), keys))
        << "round " << round << " rows " << rows;
    // With fewer than two rows there is nothing to order, and the set stays unordered although
    // sort columns are set.
    EXPECT_EQ(report->RowSet()->IsOrdered(), rows >= 2);
  }
}

TEST_F(RowSetTest, CaseAndNullsAndNoSort) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "S"}});
  for (const char* w : std::vector<const char*>{"apple", "Apple", nullptr, "APPLE", "Banana"})
    AddTextRow(t, {w});
  CReport* r = MakeReport(t);
  r->ApplySort();
  EXPECT_FALSE(r->RowSet()->IsOrdered()) << "no sort column";
  SetSort(r, 0, 1);
  r->ApplySort();
  // Row 2 is the null and comes first. The three spellings of apple are equal and keep their row
  // order 0, 1, 3, with Banana (4) last.
  EXPECT_EQ(Order(r), (std::vector<DWORD>{2, 0, 1, 3, 4}));
  SetSort(r, 0, -1);
  r->ApplySort();
  // Descending reverses the keys but not the ties: 0, 1, 3 stay in that order between Banana and
  // the null.
  EXPECT_EQ(Order(r), (std::vector<DWORD>{4, 0, 1, 3, 2}));

  const HRTM one = MakeTable("T", {{RTM_COL_STRING, "S"}});
  AddTextRow(one, {"x"});
  CReport* single = MakeReport(one);
  SetSort(single, 0, 1);
  single->ApplySort();
  EXPECT_FALSE(single->RowSet()->IsOrdered());
}

TEST_F(RowSetTest, FortyThousandRowsSortLikeTheReference) {
  std::mt19937 random(11);
  CReport* report = MakeReport(RandomTable(random, 40000));
  // Column 1 ranks before column 0 because 1 is smaller than 2 in size; the order of the calls
  // plays no part. The reference keys are therefore listed with column 1 first.
  SetSort(report, 1, -1);
  SetSort(report, 0, 2);
  report->ApplySort();
  EXPECT_EQ(Order(report), ReferenceOrder(report->RowSet()->Table(), {{1, -1}, {0, 2}}));
  CReportRow last;
  ASSERT_TRUE(report->RowSet()->GetRowAt(39999, last));
  EXPECT_EQ(last.Position(), 39999);
}

TEST_F(RowSetTest, ValueChangeMarksAndSelection) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "S"}});
  for (const char* w : {"a", "b", "c", "d"}) AddTextRow(t, {w});
  CReport* r = MakeReport(t);
  CReportRowSet* set = r->RowSet();
  // Without a find host that reports tests there is nothing to mark, and the call answers false.
  EXPECT_FALSE(set->UpdateValueChangeMarks()) << "no find";
  struct Collapsing final : NoFindCriteria {
    bool findTests(CReport*, std::vector<FindTest>& tests) override {
      tests = {{0, kFindCollapse}};
      return true;
    }
  };
  static Collapsing collapsing;
  SetFindCriteriaHost(&collapsing);
  // Positions 0 and 1 form a run of found rows, 2 breaks it and 3 stands alone. The loop below
  // expects the run-end mark on 1, the last row of the run, and not on the lone row 3.
  const bool found[] = {true, true, false, true};
  for (LONG p = 0; p < 4; ++p) {
    CReportRow row;
    set->GetRowAt(p, row);
    row.SetCellMark(0, kMarkFound, found[p]);
  }
  EXPECT_TRUE(set->UpdateValueChangeMarks());
  for (LONG p = 0; p < 4; ++p) {
    CReportRow row;
    set->GetRowAt(p, row);
    EXPECT_EQ(row.IsCellMarked(0, kMarkRunEnd) != 0, p == 1) << p;
  }

  CReportRow a, b;
  set->GetRowAt(1, a);
  set->GetRowAt(3, b);
  a.Select(TRUE);
  CReportRow got;
  EXPECT_TRUE(set->GetSingleSelectedRow(got));
  EXPECT_EQ(got.Position(), 1);
  b.Select(TRUE);
  EXPECT_EQ(set->SelectedCount(), 2);
  // Two rows are selected now, so there is no single one, while the first selected row is still
  // the one at position 1.
  EXPECT_FALSE(set->GetSingleSelectedRow(got));
  EXPECT_TRUE(set->GetFirstSelectedRow(got));
  EXPECT_EQ(got.Position(), 1);
  set->ClearSelection();
  EXPECT_EQ(set->SelectedCount(), 0);
  EXPECT_FALSE(set->GetFirstSelectedRow(got));
  // Both row objects were filled before ClearSelection and still see the change, so the selection
  // is not a copy held in the row object.
  EXPECT_FALSE(a.IsSelected());
  EXPECT_FALSE(b.IsSelected());
}

}  // namespace
}  // namespace report_test
