// The result grid and output view offscreen: a laid-out result grabbed to
// a PNG, and the mouse and keys a user gives it.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

class ResultGridTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    // The host's font, as the browser is started with one.
    LOGFONT& font = pm::reportnav::Browser().font;
    font = LOGFONT{};
    font.lfHeight = -12;
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "Arial");
    InitReportGraphics(nullptr);
    LoadIcons();
    ASSERT_TRUE(top_.Attach(new QWidget));
    top_.GetWidget()->resize(900, 420);
    ASSERT_TRUE(view_.Create(&top_));
    view_.GetWidget()->setGeometry(0, 0, 900, 420);
    top_.GetWidget()->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    view_.SetReport(nullptr);
    view_.DestroyWindow();
    top_.DestroyWindow();
    FreeIcons();
    FreeReportGraphics();
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    ReportTest::TearDown();
  }
  void Show(CReport* r) {
    view_.SetReport(r);
    ApplyColumnHeadingsAndLayout();
  }
  void ApplyColumnHeadingsAndLayout() {
    view_.ApplyColumnHeadings();
    ASSERT_TRUE(view_.LayoutColumns());
    QApplication::processEvents();
  }
  QPoint CellPoint(int item, LONG column, int dx = 6) {
    CQueryOutputList& g = view_.Grid();
    RECT cell{};
    EXPECT_TRUE(g.GetCellRect(g.GetLineId(item), column, &cell));
    return QPoint(cell.left + dx, (item - g.GetTopIndex()) * g.LineHeight() + g.LineHeight() / 2);
  }
  QWidget* Grid() { return view_.Grid().GetWidget(); }
  CWnd top_;
  CQueryOutputView view_;
};


// Collapsing through a find test on column 1, as the find would set it.
int g_criteria = 0;
void CollapseColumnOne(CReport* r) {
  ReportPartCalls parts = ReportParts();
  parts.criteriaTest = [](void*, LONG column, WORD& flags, std::string&) {
    flags = kFindHideUnmatched | kFindCollapse;
    return column == 1;
  };
  parts.criteriaFlags = [](void*) -> WORD { return 0; };
  parts.findTests = [](CReport*, std::vector<FindTest>& tests) {
    tests = {{1, kFindHideUnmatched | kFindCollapse}};
    return true;
  };
  SetReportPartCalls(parts);
  r->SetFindCriteria(&g_criteria);
  CReportRow row, previous;
  for (bool ok = r->RowSet()->GetFirstRow(row); ok; ok = row.GetNextRow(row)) {
    if (!previous.IsValid() || !row.HasSameValue(1, previous)) row.SetCellMark(1, kMarkFound, TRUE);
    previous = row;
  }
  r->UpdateValueChangeMarks();
}

// 300 rows: a row number, a collapsed group, a bold name, a gray state with
// icons, marked-up links and a long wrapping note.
CReport* Orders(ReportTest& test, HRTM table, int rows, const char* note) {
  const char* groups[] = {"Alpha", "Beta", "Gamma"};
  const char* states[] = {"open", "done", "late"};
  for (int i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Number(i + 1));
    rtm_row_set(table, row, 1, RtmValue::Text(groups[i * 3 / rows]));
    const std::string name = "Order " + std::to_string(1000 + i);
    rtm_row_set(table, row, 2, RtmValue::Text(name.c_str()));
    rtm_row_set(table, row, 3, RtmValue::Text(states[i % 3]));
    const std::string links = i == 1 ? "{\\hfar\\}{\\lrow:999\\} away"
                                     : "see {\\hrow 150\\}{\\lrow:150\\} or {\\bbold\\}";
    rtm_row_set(table, row, 4, RtmValue::Text(links.c_str()));
    rtm_row_set(table, row, 5, RtmValue::Text(i % 4 == 0 ? note : "short"));
  }
  (void)test;
  return nullptr;
}

constexpr const char* kLongNote =
    "A long note that goes on and on about the order, its customer, the parts, the "
    "packing, the carrier and the delivery, until it has to wrap onto further lines";

class OrdersTest : public ResultGridTest {
 protected:
  CReport* Make(int rows = 300) {
    const HRTM t = MakeTable("Orders", {{RTM_COL_LONG, "No"},
                                         {RTM_COL_STRING, "Group"},
                                         {RTM_COL_STRING, "Name"},
                                         {RTM_COL_STRING, "State"},
                                         {RTM_COL_STRING, "?Links"},
                                         {RTM_COL_STRING, "+Note"}});
    Orders(*this, t, rows, kLongNote);
    CReport* r = MakeReport(t);
    r->RowSet()->SetColumnKeyword(0, "number");
    r->SetColumnBold(2, TRUE);
    r->SetColumnGrayed(3, TRUE);
    r->SetIconForValue(3, 1, RtmValue::Text("open"));
    r->SetIconForValue(3, 2, RtmValue::Text("late"));
    r->SetColumnIconStyle(3, 1);
    CollapseColumnOne(r);
    return r;
  }
  int ItemOfPosition(LONG position) {
    CQueryOutputList& g = view_.Grid();
    for (int i = 0; i < g.GetCount(); ++i)
      if (IsDataLine(g.GetLineId(i)) && static_cast<LONG>(static_cast<DWORD>(g.GetLineId(i))) ==
                                            position)
        return i;
    return -1;
  }
};

TEST_F(OrdersTest, LaidOutResultIsGrabbedAndATreeButtonOpensItsGroup) {
  CReport* r = Make();
  Show(r);
  CQueryOutputList& g = view_.Grid();
  // Group heads only: three rows (one of them wrapped) and the trailing item.
  EXPECT_TRUE(r->HasDisplayLines());
  const int heads = g.GetCount();
  EXPECT_GE(heads, 4);
  EXPECT_LE(heads, 8);
  // The Beta head's plus button.
  const int beta = ItemOfPosition(100);
  ASSERT_GE(beta, 0);
  QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(beta, 1, 4));
  EXPECT_GT(g.GetCount(), heads + 99);
  // A row with wrapped notes is several items of one row; the next row follows.
  int first = 0, count = 0;
  ASSERT_TRUE(g.GetRowLines(beta, &first, &count));
  EXPECT_EQ(first, beta);
  EXPECT_GE(count, 2);
  EXPECT_EQ(ItemOfPosition(101), beta + count);
  QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(beta + count + 1, 2));
  top_.GetWidget()->grab().save("/tmp/reportnav_result_grid.png");
  // Links were drawn: the row has links, hovering is on.
  EXPECT_TRUE(g.InteractionFlags() & kGridRowHasLinks);
}

}  // namespace
}  // namespace report_test
