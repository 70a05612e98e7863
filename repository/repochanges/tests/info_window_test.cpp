// The information window: what it shows of a row, side by side in a
// parallel review, the edit of a value, links and its kept position.
#include <QAbstractItemView>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "platform/qt/qt_commondlg.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/object_info.h"
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/update_script_list.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// The fields take the numbers as struct tm counts them: years from 1900 and months from 0.
// Time(99, 8, 3, 0, 5) is therefore the 3rd of September 1999, five minutes past midnight.
RtmTime Time(int year, int month, int day, int hour, int minute) {
  RtmTime t;
  t.tm_year = year;
  t.tm_mon = month;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

// The version table the query gives: created by u at a time, updated never.
HRTM VersionTable(const RtmTime& created) {
  // The cells are given the addresses of these two times, so they have to outlive the call. Static
  // storage does that, at the price that a second call overwrites the time the first table was
  // made with; a test that needs two different times at once cannot use this helper.
  static RtmTime stored;
  static RtmTime never;
  stored = created;
  HRTM t = rtm_create("version", 1, 5);
  rtm_col_add(t, RTM_COL_TIME, "Created");
  rtm_col_add(t, RTM_COL_STRING, "Created By");
  rtm_col_add(t, RTM_COL_TIME, "Updated");
  rtm_col_add(t, RTM_COL_STRING, "Updated By");
  rtm_col_add(t, RTM_COL_STRING, "Description");
  HRTMROW row = rtm_row_add(t);
  rtm_row_set(t, row, 0, RtmValue::Time(&stored));
  rtm_row_set(t, row, 1, RtmValue::Text("u"));
  rtm_row_set(t, row, 2, RtmValue::Time(&never));
  // Column 3, Updated By, is left without a value, to go with the update time that is never
  // assigned. The window test relies on it: it expects a Created line but no Updated line.
  rtm_row_set(t, row, 4, RtmValue::Text("The order process"));
  return t;
}

std::vector<std::string> Labels(const std::vector<CInfoRow>& rows) {
  std::vector<std::string> labels;
  for (const CInfoRow& r : rows) labels.push_back(r.property);
  return labels;
}

// Each line as "label: left | right".
std::vector<std::string> Lines(const CObjectInfoDlg& info) {
  std::vector<std::string> out;
  for (size_t i = 0; i < info.Lines().size(); ++i) {
    const CInfoLine& l = info.Lines()[i];
    // A negative index says that the line has no row on that side, so the label comes from the
    // right row when the left is missing. A line needs a row on at least one side, or the right
    // index would be negative too. The missing side's text is empty, which gives "Only right:  |
    // r".
    const std::string label = l.left >= 0 ? info.Side(0)[static_cast<size_t>(l.left)].property
                                          : info.Side(1)[static_cast<size_t>(l.right)].property;
    out.push_back(label + ": " + info.LineText(static_cast<int>(i), 0) + " | " +
                  info.LineText(static_cast<int>(i), 1));
  }
  return out;
}

}  // namespace

class InfoWindowTest : public ChangeTest {};

TEST_F(InfoWindowTest, VersionTimesReadAsTheMonthNameDayYearAndATwelveHourClock) {
  // The clock's edges: hour 0 reads as 12 AM, hour 12 as 12 PM, and hour 13 as 1 PM padded to two
  // places, which is why two spaces stand before "1:05". September is cut to four letters where
  // December and January have three. A month of -1 reads as January instead of indexing before the
  // month names.
  const struct {
    RtmTime time;
    const char* expected;
  } cases[] = {
      {Time(99, 8, 3, 0, 5), "Sept 3 1999 12:05 AM"},
      {Time(99, 8, 3, 13, 5), "Sept 3 1999  1:05 PM"},
      {Time(126, 11, 24, 12, 0), "Dec 24 2026 12:00 PM"},
      {Time(100, -1, 1, 11, 59), "Jan 1 2000 11:59 AM"},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionTime(c.time), c.expected);
}

TEST_F(InfoWindowTest, TheWindowShowsARowOnceEditsItsValueAndKeepsItsPlace) {
  // The object's id comes back as the "Id: 4711" line, so it has to be set before the window asks
  // for it.
  layer.Obj(1, 30, "Order [Process]").id = 4711;
  layer.versionInfo = [](DWORD) { return VersionTable(Time(99, 8, 3, 0, 5)); };
  FakeRecord& r = layer.Add(1, 3, "update order");
  r.cells[0] = 1;
  // Both entries become lines under their own label, but just the one with 1 as its last number
  // comes out editable; the one with -1 is for reading.
  r.popup = {{"old Name", "Order", -1}, {"new Name", "Purchase order", 1}};
  layer.Add(1, 1, "create other").cells[0] = 1;
  std::vector<std::string> labels, lines;
  std::string edited;
  int editedFlags = 0;
  // The edit dialog is answered from here while the click that opens it is still being handled, so
  // the driver must be in place before that click. It types over the whole text in whichever kind
  // of editor the dialog holds and then presses OK. The driver that was set before is kept and put
  // back after the review, so that later tests do not get this one.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    auto* edit = dialog.findChild<QPlainTextEdit*>();
    auto* text = dialog.findChild<QTextEdit*>();
    if (edit != nullptr) {
      edit->selectAll();
      QTest::keyClicks(edit, "Sales order");
    } else if (text != nullptr) {
      text->selectAll();
      QTest::keyClicks(text, "Sales order");
    }
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
  });
  Review([&](CUpdateFrame& frame) {
    auto& view = *static_cast<CSingleScriptFrame&>(frame).View();
    auto* list = qobject_cast<QAbstractItemView*>(view.ListBox().GetWidget());
    ASSERT_NE(list, nullptr);
    // Clicks go through the viewport at the middle of the row's rectangle, so the selection
    // changes the way a user's mouse changes it, with the notifications that bring the window up
    // to date.
    auto clickRow = [&](int row) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualRect(list->model()->index(row, 0)).center());
    };
    clickRow(0);
    Click(frame, kCmdInfo);
    CObjectInfoDlg* info = frame.InfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(frame.m_helpContexts.back(), kHelpInfo);
    labels = Labels(info->Side(0));
    // The count is taken once the window stands. The second click on row 0 must leave it alone,
    // and one query in all shows that the version table is not fetched again either.
    const int builds = info->Builds();
    clickRow(0);
    EXPECT_EQ(info->Builds(), builds) << "the row shown already is not built again";
    EXPECT_EQ(layer.queries, 1);
    // The new value (editable) is the third line.
    const auto& lines0 = info->Lines();
    // The left index is tested before it is used, since a line may have no left row. If several
    // lines were editable the last would be taken; here there is one, at index 2 after Object and
    // old Name.
    int editable = -1;
    for (size_t i = 0; i < lines0.size(); ++i)
      if (lines0[i].left >= 0 && (info->Side(0)[static_cast<size_t>(lines0[i].left)].flags & 4))
        editable = static_cast<int>(i);
    ASSERT_GE(editable, 0);
    auto* box = qobject_cast<QAbstractItemView*>(info->Box().GetWidget());
    ASSERT_NE(box, nullptr);
    QRect cell = box->visualRect(box->model()->index(editable, 0));
    // The box's model has one column, so the value column is not an index of its own: the click's
    // x decides. Ten pixels past the width of column 0 falls into the value, and the y comes from
    // the line's rectangle.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(info->Width(0) + 10, cell.center().y()));
    // Read after the click, so it shows the row as the edit left it. It refers to the window's own
    // row, and the text and flags are copied out before the next command closes the window.
    const CInfoRow& value =
        info->Side(0)[static_cast<size_t>(lines0[static_cast<size_t>(editable)].left)];
    edited = value.stringValue;
    editedFlags = value.flags;
    lines = Lines(*info);
    info->GetWidget()->window()->grab().save("/tmp/repochanges_info.png");
    // The command that opened the window closes it as well. Closing comes before the check of the
    // stored position at the end of the test.
    Click(frame, kCmdInfo);
    EXPECT_EQ(frame.InfoWindow(), nullptr);
    frame.RunCommand(kCmdCancel);
  });
  pm::platform::ui::SetDialogDriver(previous);
  // An ASSERT inside the callback leaves just the callback, and with no frame the callback does
  // not run at all. Without this check the expectations below would then fail on empty values and
  // hide the cause.
  ASSERT_TRUE(frameOpened);
  // The object leads, the record's own two lines follow, and the id and version lines close the
  // list. The creation time and its user share one line, and there is none for the update.
  EXPECT_EQ(labels, (std::vector<std::string>{"Object", "old Name", "new Name", "Id", "Created",
                                              "Description"}));
  // A single review has no right side, so nothing follows the bar.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Created: Sept 3 1999 12:05 AM by u | "),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Id: 4711 | "), lines.end());
  EXPECT_EQ(edited, "Sales order");
  // The new text has to reach the record itself and not just the window's copy of it, which is
  // checked one line above.
  EXPECT_EQ(r.edited, "Sales order");
  EXPECT_NE(editedFlags & kInfoEdited, 0);
  // The place is stored as eight numbers. The tests of the heading read two of them: index 4 is
  // the width of column 0 and index 6 that of the left value column in a parallel review.
  EXPECT_EQ(SplitNumbers(UpdateApp().GetSetting("object info position")).size(), 8u);
}

TEST_F(InfoWindowTest, BothSidesStandPropertyAgainstPropertyAndOnlyTheLeftIsEdited) {
  CUpdateScript left, right;
  // The partner is set in both directions, since each script knows just the one it was given. No
  // frame is needed: rows are added by hand and then laid out.
  left.SetPartner(&right);
  right.SetPartner(&left);
  CObjectInfoDlg info(nullptr, &left, &right);
  info.AddInfoRow(&left, 0, "Object", 1, 2, 0, "Order", nullptr);
  info.AddInfoRow(&left, 0, "Parents", 3, 2, 0, "p1", nullptr);
  info.AddInfoRow(&right, 0, "Object", 5, 2, 0, "Order", nullptr);
  info.AddInfoRow(&right, 0, "Only right", 5, 2, 0, "r", nullptr);
  info.AddInfoRow(&right, 0, "Parents", 1, 2, 0, "q1", nullptr);
  info.AddInfoRow(&right, 0, "Parents", 1, 2, 0, "q2", nullptr);
  info.AddInfoRow(&right, 0, "Parents", 1, 2, 0, "q3", nullptr);
  // Rows with the same property are paired in the order they were added: p1 meets q1, and q2 and
  // q3 follow at once with an empty left side. What the right alone has goes to the end, although
  // "Only right" was added before the right's Parents. Two left and five right rows so make five
  // lines.
  info.BuildLines();
  EXPECT_EQ(Lines(info),
            (std::vector<std::string>{"Object: Order | Order", "Parents: p1 | q1", "Parents:  | q2",
                                      "Parents:  | q3", "Only right:  | r"}));
  // The right row was added with 5, the number that makes a left value open its editor in the next
  // test. The right side drops the editable flag all the same.
  EXPECT_EQ(info.Side(1)[0].flags & kInfoEditable, 0);
  // The same property name gets the same id on both sides, which is what lets rows be matched
  // across them.
  EXPECT_EQ(info.Side(0)[0].propertyId, info.Side(1)[0].propertyId);
}

TEST_F(InfoWindowTest, EditingALeftValueOffersBothTextsAndALinkShowsAHiddenRecord) {
  layer.Obj(1, 30, "Order [Process]");
  layer.Obj(2, 30, "Cause [Process]");
  // The last argument makes the cause a record that is not top-level. The details filter further
  // down depends on that to hide it.
  FakeRecord& cause = layer.Add(1, 1, "create cause", false);
  cause.cells[0] = 2;
  FakeRecord& r = layer.Add(1, 3, "update order");
  r.cells[0] = 1;
  r.cells[3] = 1;
  r.parents = {&cause};
  CUpdateScript left, right;
  left.Attach(&layer.list1, layer.Script(1));
  left.SetPartner(&right);
  right.SetPartner(&left);
  left.BuildOrder();
  left.Rebuild();
  // The cause is not top-level, yet shown; hide it to follow its link.
  CObjectInfoDlg info(nullptr, &left, &right);
  info.AddInfoRow(&left, 1, "new Name", 5, 2, 0, "mine", nullptr);
  info.AddInfoRow(&right, 1, "new Name", 5, 2, 0, "theirs", nullptr);
  std::string offered;
  // The driver reads the text the dialog offers and then rejects it. One run so checks both the
  // offered text and that a cancelled edit leaves the row without its edited flag.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (auto* e = dialog.findChild<QPlainTextEdit*>()) offered = e->toPlainText().toStdString();
    if (auto* e = dialog.findChild<QTextEdit*>()) offered = e->toPlainText().toStdString();
    dialog.reject();
  });
  info.BuildLines();
  info.ClickLine(0, info.Width(0) + 5);
  pm::platform::ui::SetDialogDriver(previous);
  // Qt shows the line ends of the platform's text as one line feed each.
  EXPECT_TRUE(offered == "mine\r\n-----------\r\ntheirs" ||
              offered == "mine\n-----------\ntheirs" || offered == "mine\n\n-----------\n\ntheirs")
      << offered;
  EXPECT_EQ(info.Side(0)[0].flags & kInfoEdited, 0) << "cancelled";
  // A link to a record without a row inserts it and selects it.
  CUpdateScript single;
  CPtrList only;
  only.AddTail(static_cast<QNOChangeRecordDisplayI*>(&r));
  only.AddTail(static_cast<QNOChangeRecordDisplayI*>(&cause));
  single.Attach(&layer.list1, layer.Script(1));
  QNUPChangeManagerFilters filters;
  single.SetFilters(&filters);
  filters.Find(kFilterDetails)->SetActive(true);  // hides the cause (not top-level)
  single.BuildOrder();
  single.Rebuild();
  // Without this precondition the click on the link could just select a row that is there already,
  // and the insertion would go untested. RowOf answers -1 for a record without a row.
  ASSERT_EQ(single.RowOf(static_cast<QNOChangeRecordDisplayI*>(&cause)), -1);
  CObjectInfoDlg linked(nullptr, &single, nullptr);
  linked.ShowInfoForRow(&single, single.RowOf(static_cast<QNOChangeRecordDisplayI*>(&r)));
  int linkLine = -1;
  // The left index is used unchecked because the window has no right script: a line can come from
  // the left alone.
  for (size_t i = 0; i < linked.Lines().size(); ++i)
    if (linked.Side(0)[static_cast<size_t>(linked.Lines()[i].left)].property == "Parents")
      linkLine = static_cast<int>(i);
  ASSERT_GE(linkLine, 0);
  // The cell text carries the link's marks around its words. The words are made from the operation
  // and the object's name, not from the record's own name "create cause".
  EXPECT_EQ(linked.LineText(linkLine, 0), "{\\uCreate Cause [Process]\\}");
  linked.ClickLine(linkLine, linked.Width(0) + 5);
  const int row = single.RowOf(static_cast<QNOChangeRecordDisplayI*>(&cause));
  ASSERT_GE(row, 0);
  EXPECT_EQ(single.SelectedRows(), std::vector<int>{row});
}

TEST_F(InfoWindowTest, TheRowsPopupMenuSelectsTheRowAndOpensTheWindowOverIt) {
  layer.Obj(1, 30, "Order [Process]");
  layer.Obj(2, 30, "Invoice [Process]");
  layer.Add(1, 3, "update order").cells[0] = 1;
  layer.Add(1, 3, "update invoice").cells[0] = 2;
  std::vector<std::string> items;
  bool toggleEnabled = false;
  Review([&](CUpdateFrame& frame) {
    auto& view = *static_cast<CSingleScriptFrame&>(frame).View();
    auto* list = qobject_cast<QAbstractItemView*>(view.ListBox().GetWidget());
    ASSERT_NE(list, nullptr);
    // The menu runs its own loop: a timer finds it and picks an item, or
    // closes it after a while so that the test cannot hang.
    int tries = 0;
    // The timer has to run before the right click, because that click does not return until the
    // menu has closed. What the timer does therefore happens inside the click.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QMenu* menu = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m != nullptr && m->isVisible()) menu = m;
      if (menu == nullptr) {
        // At 20 milliseconds a try, the 101st failure comes after about two seconds.
        if (++tries > 100) {
          if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
          poll.stop();
        }
        return;
      }
      // Polling stops before the item is clicked, so a later tick cannot find the menu a second
      // time and add its items again. The texts and the enabled state are read first, while the
      // menu is still open.
      poll.stop();
      for (QAction* a : menu->actions()) items.push_back(a->text().toStdString());
      toggleEnabled = menu->actions()[0]->isEnabled();
      QAction* more = menu->actions()[1];
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(more).center());
    });
    poll.start();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    // Nothing was selected by the test before, so the right click itself must have moved the
    // selection to row 1.
    EXPECT_EQ(frame.GetPrimaryList().SelectedRows(), std::vector<int>{1});
    EXPECT_NE(frame.InfoWindow(), nullptr);
    // A missing window is reported by the expectation above and then stepped over, so that the
    // cancel command below is still reached.
    if (frame.InfoWindow() != nullptr) {
      EXPECT_EQ(frame.InfoWindow()->ShownRow(), 1);
      EXPECT_EQ(frame.InfoWindow()->Side(0)[0].stringValue, "Invoice [Process]");
      // A refill of the list keeps the shown record selected and shown.
      frame.Refresh(true);
      EXPECT_EQ(frame.GetPrimaryList().SelectedRows(), std::vector<int>{1});
      EXPECT_EQ(frame.InfoWindow()->ShownRow(), 1);
      frame.InfoWindow()->OnCancel();
    }
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  EXPECT_EQ(items, (std::vector<std::string>{"&Toggle", "&More information..."}));
  EXPECT_TRUE(toggleEnabled);
}

// The pointer over the box and the heading, as the user moves it: a link's
// text and an editable value take the mouse with their cursors and give it
// back when left; a border dragged in the heading sizes its column, which
// the window keeps with its place.
TEST_F(InfoWindowTest, LinksAndEditableValuesTakeTheMouseAndTheHeadingSizesTheColumns) {
  layer.Obj(1, 30, "Order [Process]");
  layer.Obj(2, 30, "Cause [Process]");
  // The cause is added first and takes row 0, the update takes row 1. Following the link is
  // therefore seen as a move of the selection from 1 to 0.
  FakeRecord& cause = layer.Add(1, 1, "create cause");
  cause.cells[0] = 2;
  FakeRecord& r = layer.Add(1, 3, "update order");
  r.cells[0] = 1;
  r.cells[3] = 1;
  r.parents = {&cause};
  r.popup = {{"old Name", "Order", -1}, {"new Name", "Purchase order", 1}};
  std::vector<long> stored;
  int dragged = -1;
  Review([&](CUpdateFrame& frame) {
    auto& view = *static_cast<CSingleScriptFrame&>(frame).View();
    auto* list = qobject_cast<QAbstractItemView*>(view.ListBox().GetWidget());
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    Click(frame, kCmdInfo);
    CObjectInfoDlg* info = frame.InfoWindow();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->ShownRow(), 1);
    // Side by side, so that the pointer finds the window it is over.
    frame.MoveWindow(0, 0, 380, 400);
    info->MoveWindow(400, 0, 380, 300);
    // Both windows have just been moved and sized; the pending events are handled before widths,
    // rectangles and link positions are read from them.
    QApplication::processEvents();
    auto* box = qobject_cast<QAbstractItemView*>(info->Box().GetWidget());
    ASSERT_NE(box, nullptr);
    QWidget* port = box->viewport();
    auto lineOf = [&](const std::string& label) {
      for (size_t i = 0; i < info->Lines().size(); ++i) {
        const int left = info->Lines()[i].left;
        if (left >= 0 && info->Side(0)[static_cast<size_t>(left)].property == label)
          return static_cast<int>(i);
      }
      return -1;
    };
    auto middle = [&](int line) {
      return box->visualRect(box->model()->index(line, 0)).center().y();
    };
    const int parents = lineOf("Parents");
    const int value = lineOf("new Name");
    ASSERT_GE(parents, 0);
    ASSERT_GE(value, 0);
    ASSERT_EQ(info->Links().size(), 1u);
    // A copy, not a reference: the click on the link makes the window show another record, while
    // these coordinates are still used for the moves before it.
    const CInfoLink link = info->Links()[0];
    ASSERT_GT(link.width, 0);
    EXPECT_GT(link.x, info->Width(0)) << "the link stands in the value column";
    const HWND boxWindow = info->Box().GetSafeHwnd();
    // The order of the moves is part of the test, as each starts where the last one ended. Leaving
    // the link and leaving the value both begin with the mouse captured, so they show that the
    // capture is given back. The old value at the end shows that a value which cannot be edited
    // does not take it.
    const struct {
      const char* what;
      QPoint at;
      bool captured;
      Qt::CursorShape cursor;
    } moves[] = {
        {"onto the link's text", QPoint(link.x + 2, middle(parents)), true, Qt::PointingHandCursor},
        {"along the link", QPoint(link.x + link.width - 2, middle(parents)), true,
         Qt::PointingHandCursor},
        {"past the link's end", QPoint(link.x + link.width + 30, middle(parents)), false,
         Qt::ArrowCursor},
        {"onto the editable value", QPoint(info->Width(0) + 20, middle(value)), true,
         Qt::IBeamCursor},
        {"along the value", QPoint(info->Width(0) + 60, middle(value)), true, Qt::IBeamCursor},
        {"onto its label", QPoint(10, middle(value)), false, Qt::ArrowCursor},
        {"onto the old value", QPoint(info->Width(0) + 20, middle(lineOf("old Name"))), false,
         Qt::ArrowCursor},
    };
    for (const auto& m : moves) {
      SCOPED_TRACE(m.what);
      QTest::mouseMove(port, m.at);
      // The capture is asked for twice, from the platform and from the box, because the two
      // records of it must not drift apart.
      EXPECT_EQ(::GetCapture() == boxWindow, m.captured);
      EXPECT_EQ(info->Box().HasCapture(), m.captured);
      EXPECT_EQ(port->cursor().shape(), m.cursor);
    }
    // Over the link the pointer has the mouse; a click there follows it.
    QTest::mouseMove(port, QPoint(link.x + 2, middle(parents)));
    EXPECT_EQ(info->Box().HoveredLink(), 0);
    info->GetWidget()->window()->grab().save("/tmp/repochanges_info_link.png");
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(link.x + 2, middle(parents)));
    EXPECT_EQ(::GetCapture(), nullptr) << "the capture goes with the click";
    EXPECT_EQ(frame.GetPrimaryList().SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(info->ShownRow(), 0);

    // The heading: column 0's border dragged 40 pixels to the right.
    pm::reportnav::controls::CHeadingBar& heading = info->Heading();
    QWidget* bar = heading.GetWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(static_cast<size_t>(heading.Layout().ColumnCount()), 2u);
    const int w0 = info->Width(0);
    const int w1 = info->Width(1);
    EXPECT_EQ(heading.Layout().ColumnWidth(0), w0);
    EXPECT_EQ(heading.Layout().ColumnWidth(1), w1);
    const int y = heading.CalcHeight(FALSE) / 2;
    QTest::mouseMove(bar, QPoint(w0 - 1, y));
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(w0 - 1, y));
    // The width follows the pointer's place and not the distance dragged. With w0 at 100, the
    // press is at 99, the release at 139, and the column becomes 139 wide, not 140.
    QTest::mouseMove(bar, QPoint(w0 + 39, y));
    EXPECT_EQ(heading.TrackLineX(), w0 + 39);
    // The line runs on over the box's lines: the pattern inverts them.
    const QImage lines = port->grab().toImage();
    // The bar and the box are separate widgets with their own origins, so the line's x is taken
    // through screen coordinates to land on the same pixel column in the box's picture.
    const QPoint in = port->mapFromGlobal(bar->mapToGlobal(QPoint(w0 + 39, 0)));
    int inverted = 0;
    // The line is one pixel column of at most 38 pixels here. A pixel that is not white counts as
    // inverted; the picture was taken with the button still down, since the release removes the
    // line.
    for (int yy = 2; yy < std::min(lines.height(), 40); ++yy)
      inverted += (lines.pixel(in.x(), yy) & 0xFFFFFF) != 0xFFFFFFu;
    EXPECT_GT(inverted, 5) << "drag line in the box";
    const int builds = info->Builds();
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(w0 + 39, y));
    dragged = info->Width(0);
    EXPECT_EQ(dragged, w0 + 39);
    EXPECT_EQ(heading.Layout().ColumnWidth(0), w0 + 39);
    EXPECT_EQ(info->Width(1), w1) << "the value column keeps its width until the window is sized";
    EXPECT_GT(info->Builds(), builds) << "the lines are laid out again";
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(heading.TrackLineX(), -1);
    info->GetWidget()->window()->grab().save("/tmp/repochanges_info_heading.png");
    Click(frame, kCmdInfo);
    EXPECT_EQ(frame.InfoWindow(), nullptr);
    // Read after the window was closed, so the number stored is the dragged width and not the one
    // it opened with.
    stored = SplitNumbers(UpdateApp().GetSetting("object info position"));
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  ASSERT_EQ(stored.size(), 8u);
  EXPECT_EQ(stored[4], dragged) << "w0 kept with the place";
}

// In a parallel review the heading names both views over their value
// columns, and the left value column's border sizes w1', kept in the
// fourth width of the place.
TEST_F(InfoWindowTest, AParallelHeadingNamesBothViewsAndItsMiddleBorderSizesTheLeftValues) {
  layer.objects[77] = {"diagram", "D"};
  layer.Obj(1, 30, "Order [Process]");
  FakeRecord& l = layer.Add(1, 3, "mine");
  l.cells[0] = 1;
  FakeRecord& r = layer.Add(2, 3, "theirs");
  r.cells[0] = 1;
  layer.Pair(l, r);
  std::vector<long> stored;
  int dragged = -1;
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CParallelScriptFrame&>(f);
    Click(f, kCmdInfo);
    CObjectInfoDlg* info = f.InfoWindow();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->IsParallel());
    pm::reportnav::controls::CHeadingBar& heading = info->Heading();
    ASSERT_EQ(static_cast<size_t>(heading.Layout().ColumnCount()), 3u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(heading.Layout().ColumnWidth(c), info->Width(c)) << c;
    EXPECT_NE(frame.Left()->HeadingText(), frame.Right()->HeadingText());
    EXPECT_EQ(frame.ViewOf(&frame.Right()->List()), frame.Right());
    EXPECT_EQ(frame.ViewOf(nullptr), nullptr);
    QWidget* bar = heading.GetWidget();
    // The middle border stands at the end of column 1, so both widths add up to it. With widths
    // 100 and 120 it is at 220; pressed at 219 and released at 249 it leaves 249 - 100 = 149 for
    // the left values.
    const int border = info->Width(0) + info->Width(1);
    const int w2 = info->Width(2);
    const int y = heading.CalcHeight(FALSE) / 2;
    QTest::mouseMove(bar, QPoint(border - 1, y));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(border - 1, y));
    QTest::mouseMove(bar, QPoint(border + 29, y));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(border + 29, y));
    dragged = info->Width(1);
    EXPECT_EQ(dragged, border + 29 - info->Width(0));
    // The right value column keeps its width and is pushed along, instead of giving up what the
    // left one gains.
    EXPECT_EQ(info->Width(2), w2);
    Grab(f, "parallel_info_frame");
    info->GetWidget()->window()->grab().save("/tmp/repochanges_info_parallel.png");
    info->OnCancel();
    stored = SplitNumbers(UpdateApp().GetSetting("object info position"));
    Click(f, kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  ASSERT_EQ(stored.size(), 8u);
  EXPECT_EQ(stored[6], dragged) << "w1'";
}
