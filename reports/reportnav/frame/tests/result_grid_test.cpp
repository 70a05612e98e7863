// The result grid and output view offscreen: a laid-out result grabbed to
// a PNG, and the mouse and keys a user gives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/frame/core/tests/find_tests_double.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/tests/host_font.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/resultedit/inplace_edit.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

class ResultGridTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    UseHostFont();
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
void CollapseColumnOne(CReport* r) {
  UseFindTests(r, {{1, kFindHideUnmatched | kFindCollapse}});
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
      if (IsDataLine(g.GetLineId(i)) &&
          static_cast<LONG>(static_cast<DWORD>(g.GetLineId(i))) == position)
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

// A query's values of every kind as the Data Browser shows them: a big
// integer, a decimal, a date and a time of day come as the server's text,
// a timestamp as a time and binary data as its bytes in hex; none is an
// empty cell.
TEST_F(ResultGridTest, EveryKindOfQueryValueIsShownInItsCell) {
  const HRTM t = MakeTable("Q", {{RTM_COL_STRING, "bigint"},
                                 {RTM_COL_STRING, "numeric"},
                                 {RTM_COL_STRING, "date"},
                                 {RTM_COL_TIME, "timestamp"},
                                 {RTM_COL_BYTES, "bytea"},
                                 {RTM_COL_SHORT, "smallint"}});
  const HRTMROW row = rtm_row_add(t);
  rtm_row_set(t, row, 0, RtmValue::Text("9000000000"));
  rtm_row_set(t, row, 1, RtmValue::Text("12.50"));
  rtm_row_set(t, row, 2, RtmValue::Text("2024-02-29"));
  RtmTime at{};
  at.tm_year = 124;
  at.tm_mon = 1;
  at.tm_mday = 29;
  at.tm_hour = 13;
  rtm_row_set(t, row, 3, RtmValue::Time(&at));
  const unsigned char bytes[] = {0xDE, 0x00, 0xAD};
  rtm_row_set_size(t, row, 4, RtmValue::Bytes(bytes, 3), 3);
  rtm_row_set(t, row, 5, RtmValue::Number(7));
  CReport* r = MakeReport(t);
  Show(r);
  top_.GetWidget()->grab().save("/tmp/reportnav_result_kinds.png");
  CReportRow first;
  ASSERT_TRUE(r->RowSet()->GetRowAt(0, first));
  std::vector<std::string> shown;
  for (LONG c = 0; c < 6; ++c) {
    std::string text;
    first.GetText(c, text, FALSE);
    shown.push_back(text);
  }
  EXPECT_EQ(shown[0], "9000000000");
  EXPECT_EQ(shown[1], "12.50");
  EXPECT_EQ(shown[2], "2024-02-29");
  EXPECT_FALSE(shown[3].empty());
  EXPECT_EQ(shown[4], "\\xde00ad");
  EXPECT_EQ(shown[5], "7");
}

// Clicks, keys and links as a user gives them, one case each.
TEST_F(OrdersTest, MouseAndKeysSelectArmEditingFollowLinksAndToggleGroups) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  // The arm timer runs on a clock the test moves.
  auto clock = std::make_shared<pm::platform::FakeClock>(1000);
  auto loop = std::make_shared<pm::platform::HeadlessMessageLoop>(clock);
  auto previousLoop = pm::platform::InstallMessageLoop(loop);
  CReport* r = Make(30);
  // Column 2 is editable; the report takes new rows.
  static int operation = 0;
  std::vector<std::pair<QWORD, LONG>> begun;
  bool changes = false;
  struct Editing final : NoGridEditing {
    std::vector<std::pair<QWORD, LONG>>& begun;
    bool& changes;
    Editing(std::vector<std::pair<QWORD, LONG>>& b, bool& c) : begun(b), changes(c) {}
    void* findOperation(CReport*, QWORD, LONG column) override {
      return column == 2 ? &operation : nullptr;
    }
    bool begin(void*, QWORD id, LONG column) override {
      begun.emplace_back(id, column);
      return true;
    }
    bool hasChanges(void*) override { return changes; }
    bool commit(void*) override { return true; }
    std::vector<std::pair<LONG, std::string>> editedTexts(void*) override {
      return {{2, "Renamed order"}};
    }
  } edit(begun, changes);
  GridEditHost* const saved = SetGridEditHost(&edit);
  // The operation is an insert (kind 2).
  struct Inserting final : NoEditOperations {
    WORD editOperationKind(void*) override { return 2; }
  };
  static Inserting inserting;
  SetEditOperationHost(&inserting);
  r->AddEditOperation(&operation);
  Show(r);
  CQueryOutputList& g = view_.Grid();
  CReportRowSet* set = r->RowSet();
  const int alpha = ItemOfPosition(0);
  ASSERT_GE(alpha, 0);
  // Open Alpha (rows 0..9).
  QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(alpha, 1, 4));
  ASSERT_GE(ItemOfPosition(5), 0);

  {  // A click on the single selected row arms editing; the editor opens a double-click time later.
    const int item = ItemOfPosition(3);
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(item, 2));
    EXPECT_FALSE(g.IsEditArmed());
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(item, 2));
    EXPECT_TRUE(g.IsEditArmed());
    EXPECT_TRUE(begun.empty());
    loop->RunFor(static_cast<std::uint64_t>(QApplication::doubleClickInterval()) - 1);
    EXPECT_TRUE(begun.empty());
    loop->RunFor(1);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(begun[0].first), 3u);
    EXPECT_EQ(begun[0].second, 2);
    EXPECT_EQ(g.ActiveEditor(), &operation);
    // Commit (message 10001): without changes a beep and the edit stays;
    // with them the edited text goes into the row and the edit ends.
    g.SendMessage(WM_GRID_COMMIT);
    EXPECT_EQ(box->Beeps().size(), 1u);
    EXPECT_EQ(g.ActiveEditor(), &operation);
    changes = true;
    g.SendMessage(WM_GRID_COMMIT);
    EXPECT_EQ(g.ActiveEditor(), nullptr);
    CReportRow edited;
    set->GetRowAt(3, edited);
    std::string text;
    edited.GetText(2, text, TRUE);
    EXPECT_EQ(text, "Renamed order");
  }
  {  // A double click on a tree button leaves the group as it was.
    const int before = g.GetCount();
    QTest::mouseDClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(alpha, 1, 4));
    EXPECT_EQ(g.GetCount(), before);
  }
  {  // Shift+click without an anchor selects like a click and sets no anchor.
    set->ClearSelection();
    set->SetAnchorRow(CReportRow());
    const int item = ItemOfPosition(6);
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::ShiftModifier, CellPoint(item, 0));
    EXPECT_EQ(set->SelectedCount(), 1);
    EXPECT_TRUE(g.IsLineSelected(item));
    CReportRow anchor;
    EXPECT_FALSE(set->GetAnchorRow(anchor) && anchor.IsValid());
    // With an anchor, Shift+click selects the range.
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(ItemOfPosition(4), 0));
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::ShiftModifier, CellPoint(ItemOfPosition(6), 0));
    EXPECT_EQ(set->SelectedCount(), 3);
  }
  {  // Down above the new-row line moves onto it; Down from it does nothing.
    const int last = g.GetCount() - 3;  // the last row's item, new-row line, trailing item
    ASSERT_EQ(g.GetLineId(last + 1), kNewRowLineId);
    int first = last, count = 1;
    g.GetRowLines(last, &first, &count);
    g.SetTopIndex(std::max(0, first - 3));
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(first, 0));
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(set->SelectedCount(), 0);  // the new-row line does not count as a row
    const int top = g.GetTopIndex();
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(set->SelectedCount(), 0);
    EXPECT_EQ(g.GetTopIndex(), top);
    // Up from a row moves to the row above.
    g.SetTopIndex(0);
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(ItemOfPosition(5), 0));
    QTest::keyClick(Grid(), Qt::Key_Up);
    EXPECT_TRUE(g.IsLineSelected(ItemOfPosition(4)));
    EXPECT_FALSE(g.IsLineSelected(ItemOfPosition(5)));
  }
  {  // Links: past the row count nothing; into a collapsed group it opens and selects.
    g.SetTopIndex(0);
    QTest::mouseMove(Grid(), CellPoint(ItemOfPosition(1), 4, 4));
    QTest::mouseMove(Grid(), CellPoint(ItemOfPosition(1), 4, 8));
    ASSERT_FALSE(g.Hyperlinks().empty());
    EXPECT_STREQ(g.Hyperlinks()[0].link, "row:999");
    set->ClearSelection();
    EXPECT_FALSE(g.FollowRowLink(0));
    EXPECT_EQ(set->SelectedCount(), 0);
    // Row 2's link goes to row 150 of a 30-row result: also nothing; row:25
    // lies in the closed Gamma group.
    rtm_row_set(set->Table(), set->GetTableRow(2), 4, RtmValue::Text("{\\hgo\\}{\\lrow:25\\}"));
    QTest::mouseMove(Grid(), CellPoint(ItemOfPosition(2), 4, 4));
    QTest::mouseMove(Grid(), CellPoint(ItemOfPosition(2), 4, 6));
    ASSERT_FALSE(g.Hyperlinks().empty());
    EXPECT_STREQ(g.Hyperlinks()[0].link, "row:25");
    EXPECT_LT(ItemOfPosition(25), 0);
    EXPECT_TRUE(g.FollowRowLink(0));
    const int shown = ItemOfPosition(25);
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(g.IsLineSelected(shown));
  }
  {  // A double click outside all columns beeps.
    view_.HeadingBar().SetColumnWidth(5, 60, FALSE);
    view_.HeadingBar().MutableLayout().Layout(800);
    QTest::mouseDClick(Grid(), Qt::LeftButton, Qt::NoModifier, QPoint(880, 10));
    EXPECT_EQ(box->Beeps().size(), 2u);
  }
  {  // The popup of a long single-line text in a wrap column: about 5 wide for 3 high.
    set->ClearSelection();
    CReportRow row;
    set->GetRowAt(4, row);
    const std::string longText(3000, 'x');
    std::string spaced;
    for (size_t i = 0; i < longText.size(); ++i) spaced += (i % 6 == 5) ? ' ' : 'x';
    rtm_row_set(set->Table(), row.Handle(), 5, RtmValue::Text(spaced.c_str()));
    row.Select(TRUE);
    const SIZE box = g.CellTextSize(5);
    ASSERT_GT(box.cy, 0);
    const double ratio = static_cast<double>(box.cx) / box.cy;
    EXPECT_GT(ratio, 1.2);
    EXPECT_LT(ratio, 2.3);
    // Shown whole in a box of the desktop with the box's size; a click ends it.
    g.ShowCellText(5, 10, 10);
    ASSERT_NE(g.CellTextPopup(), nullptr);
    EXPECT_EQ(g.CellTextPopup()->GetWidget()->width(), box.cx);
    EXPECT_TRUE(g.CellTextPopup()->GetWidget()->isWindow());
    EXPECT_EQ(g.CellTextPopup()->GetDlgCtrlID(), 6);
    QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(ItemOfPosition(4), 0));
    EXPECT_EQ(g.CellTextPopup(), nullptr);
  }
  {  // The popup-column menu: one entry per popup column, negated when empty.
    r->SetColumnPopup(2, TRUE);
    r->SetColumnPopup(5, TRUE);
    rtm_set_null(set->Table(), set->GetTableRow(4), 5);
    std::vector<std::string> entries;
    auto previousMenu = pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      for (QAction* a : menu.Menu()->actions()) entries.push_back(a->text().toStdString());
      return 0;
    });
    QTest::mouseClick(Grid(), Qt::RightButton, Qt::NoModifier, CellPoint(ItemOfPosition(4), 0));
    pm::platform::ui::SetPopupMenuDriver(previousMenu);
    EXPECT_EQ(entries, (std::vector<std::string>{"Name...", "Note..."}));
    EXPECT_EQ(g.PopupCommands(), (std::vector<int>{20002, -20005}));
  }
  {  // A press moved more than 5 pixels hands the row to the broker; a double
     // click on a cell tells the result's server.
    std::vector<LONG> dragged, heard;
    struct Peers final : NoGridDrags, NoGridServers {
      std::function<bool(const CReportRow&, const RECT&, HWND)> drag;
      std::function<void(HRTM, LONG)> hear;
      bool startRowDrag(CReport*, const CReportRow& row, const RECT& area, HWND window) override {
        return drag(row, area, window);
      }
      void serverCellEvent(CReport*, HRTM table, DWORD, LONG column) override {
        hear(table, column);
      }
    } peers;
    peers.drag = [&](const CReportRow& row, const RECT& area, HWND window) {
      EXPECT_EQ(window, g.m_hWnd);
      dragged.push_back(row.Position());
      EXPECT_EQ(area.bottom - area.top, g.LineHeight());
      return true;
    };
    peers.hear = [&](HRTM table, LONG column) {
      EXPECT_EQ(table, set->Table());
      heard.push_back(column);
    };
    GridDragHost* const savedDrags = SetGridDragHost(&peers);
    GridServerHost* const savedServers = SetGridServerHost(&peers);
    g.SetTopIndex(0);
    const QPoint at = CellPoint(ItemOfPosition(6), 0);
    QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(3, 1)),
                     QPointF(Grid()->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Grid(), &move);
    EXPECT_TRUE(dragged.empty());  // 4 pixels
    QMouseEvent further(QEvent::MouseMove, QPointF(at + QPoint(4, 2)),
                        QPointF(Grid()->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Grid(), &further);
    QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(dragged, (std::vector<LONG>{6}));
    QTest::mouseDClick(Grid(), Qt::LeftButton, Qt::NoModifier, CellPoint(ItemOfPosition(6), 2));
    EXPECT_EQ(heard, (std::vector<LONG>{2}));
    EXPECT_TRUE(g.CanAcceptDrop());
    SetGridDragHost(savedDrags);
    SetGridServerHost(savedServers);
  }
  r->DeleteEditOperations();
  SetGridEditHost(saved);
  top_.GetWidget()->grab().save("/tmp/reportnav_result_interaction.png");
  pm::platform::InstallMessageLoop(previousLoop);
}

// The heading bar's messages reach the view: a sort click, a moved column,
// the column menu and its Hide; an overflow while wrapping leaves the view
// reset and empty.
TEST_F(ResultGridTest, HeadingMessagesSortMoveAndHideAndAnOverflowResetsTheView) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "A"},
                                 {RTM_COL_STRING, "B"},
                                 {RTM_COL_STRING, "C"},
                                 {RTM_COL_STRING, "D"},
                                 {RTM_COL_STRING, "+E"}});
  for (const char* v : {"2", "1", "3"}) AddTextRow(t, {v, "b", "c", "d", "e"});
  CReport* r = MakeReport(t);
  Show(r);
  pm::reportnav::controls::CHeadingBar& bar = view_.HeadingBar();
  view_.SendMessage(pm::reportnav::controls::WM_HEADING_CLICKED, 0, 0);
  EXPECT_TRUE(r->IsSortedBy(0, 1));
  view_.SendMessage(pm::reportnav::controls::WM_HEADING_MOVED, 2, 4);
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{0, 1, 3, 4, 2}));
  EXPECT_EQ(bar.Layout().Heading(4), "C");
  std::vector<std::string> entries;
  auto previousMenu = pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    for (QAction* a : menu.Menu()->actions())
      if (!a->isSeparator()) entries.push_back(a->text().toStdString());
    return pm::reportnav::NumberOf(ID_COLUMN_HIDE);
  });
  view_.SendMessage(pm::reportnav::controls::WM_HEADING_RBUTTONDOWN, 1, MAKELPARAM(10, 5));
  pm::platform::ui::SetPopupMenuDriver(previousMenu);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0], "&Hide");
  EXPECT_EQ(entries[4], "Sort ascending");
  // The chosen command comes back as WM_COMMAND, posted to the view.
  QApplication::processEvents();
  pm::platform::DispatchPostedMessages();
  EXPECT_FALSE(r->IsColumnVisible(1));
  EXPECT_TRUE(bar.IsColumnHidden(1));
  EXPECT_EQ(view_.MenuColumn(), -1);

  // Wrapping past the display-line limit: message 6438, the view empty.
  const DWORD old = SetDisplayLineLimit(1);
  r->SetLaidOut(FALSE);
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word ";
  rtm_row_set(t, rtm_nth_row(t, 0), 4, RtmValue::Text(words.c_str()));
  Messages().clear();
  EXPECT_FALSE(view_.LayoutColumns());
  SetDisplayLineLimit(old);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("maximum number of rows"), std::string::npos);
  EXPECT_EQ(view_.Grid().GetCount(), 0);
  EXPECT_EQ(bar.Layout().ColumnCount(), 0);
}

// The calls the view answers once installed: a found row is shown and
// selected; the copy dialog's copy goes through the grid to the clipboard.
TEST_F(ResultGridTest, InstalledViewShowsFoundRowsAndCopiesRows) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "A"}, {RTM_COL_STRING, "B"}});
  for (int i = 0; i < 80; ++i) AddTextRow(t, {std::to_string(i).c_str(), "b"});
  CReport* r = MakeReport(t);
  Show(r);
  InstallResultGrid();
  ShowResultGrid(&view_);
  CReportRow row;
  r->RowSet()->GetRowAt(70, row);
  QWORD id = 0;
  row.GetLineId(id);
  ResultGrid().showRow(r, id);
  EXPECT_TRUE(row.IsSelected());
  EXPECT_GT(view_.Grid().GetTopIndex(), 0);
  EXPECT_GT(ResultGrid().scrollBarWidth(), 0);
  HDC dc = ResultGrid().measureContext();
  ASSERT_NE(dc, nullptr);
  ResultGrid().releaseContext(dc);
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard;
  pm::reportnav::ResultCopyHost& copy = pm::reportnav::ResultCopy();
  ASSERT_EQ(dynamic_cast<pm::reportnav::NoResultCopy*>(&copy), nullptr);
  EXPECT_EQ(copy.copyRows(pm::reportnav::kCopyTabbed, true, false, nullptr, nullptr), 1);
  EXPECT_EQ(clipboard->GetText().value_or(""), "A\tB\r\n70\tb\r\n");
  pm::reportnav::SetResultCopyHost(nullptr);
}

}  // namespace
}  // namespace report_test
