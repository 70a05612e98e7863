// The user's path through the review's windows for tests of programs that
// save through the review: real clicks on the toolbar, the lists, the find
// sheet's pages and buttons, the information window and the browser.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest/QTest>

#include <algorithm>

#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/reportnav.h"
#include "repository/repochanges/find_sheet.h"
#include "repository/repochanges/object_info.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repomodels/update_display.h"

namespace pm::repochanges {
namespace {

void Grab(QWidget* w, const std::string& grabs, const char* name) {
  // The prefix and the name are joined without a separator: "/tmp/a_" and "info" give
  // "/tmp/a_info.png". The picture shows the whole top-level window that holds the widget.
  if (w == nullptr || grabs.empty()) return;
  w->window()->grab().save(QString::fromStdString(grabs + name + ".png"));
}

// A click at a point of a window: through the X server on the desktop,
// else as the toolkit's own event.
void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  if (w == nullptr) return;
  if (ReviewOnTheDesktop()) {
    // Pending moves and layouts run first, because the point is turned into screen coordinates
    // right after. Of the modifiers only Ctrl is passed on to the X server.
    ReviewSettle(100);
    const QPoint global = w->mapToGlobal(at);
    ReviewClickScreen(global.x(), global.y(), keys.testFlag(Qt::ControlModifier));
    return;
  }
  QTest::mouseClick(w, Qt::LeftButton, keys, at);
}
void Click(QWidget* w) {
  if (w != nullptr) Click(w, w->rect().center());
}

// Types over the whole text of an edit control.
template <class Edit>
void TypeOver(Edit* edit, const std::string& text) {
  if (ReviewOnTheDesktop()) {
    // The server sends keys to whatever has the focus, so the control is clicked first;
    // ReviewTypeText then selects the old text itself.
    Click(edit);
    ReviewTypeText(text);
    return;
  }
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

void ClickItem(CListBox& list, int index, Qt::KeyboardModifiers keys) {
  auto* view = qobject_cast<QAbstractItemView*>(list.GetWidget());
  if (view == nullptr || index < 0) return;
  const QModelIndex at = view->model()->index(index, 0);
  // The row is scrolled into view before its rectangle is read, since a hidden row's rectangle
  // lies outside the viewport. The click goes to the viewport because that is the widget the
  // rectangle is measured in.
  view->scrollTo(at);
  if (ReviewOnTheDesktop()) ReviewSettle(100);
  Click(view->viewport(), view->visualRect(at).center(), keys);
}

void ClickTexts(CListBox& list, const std::vector<std::string>& texts) {
  // The rows are walked, not the texts, so clicks follow the list's order: with rows A, B, C and
  // the texts C, A, row A is clicked first, then C. Ctrl keeps the rows clicked earlier selected.
  // A text that no row shows is passed over.
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    list.GetText(i, text);
    if (std::find(texts.begin(), texts.end(), text) != texts.end())
      ClickItem(list, i, Qt::ControlModifier);
  }
}

// The dialog driver is handed a plain QDialog, so the sheet's open hook leaves the sheet itself
// here for ReviewFind to take.
CSelectionSheet* g_sheet = nullptr;
void OnSheet(CSelectionSheet& sheet) { g_sheet = &sheet; }

// Runs `inside` with each modal dialog of `run` (the browser's "Query"
// dialog is left to end by itself).
void WithDialogs(const std::function<void(QDialog&)>& inside, const std::function<void()>& run) {
  // The driver is in place only while `run` runs, so `run` must itself stay in the modal loops it
  // opens. The earlier driver is put back afterwards, which lets calls nest. The "Query" dialog is
  // waited for up to 400 times 25 ms, ten seconds.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Query") {
      for (int i = 0; i < 400 && dialog.isVisible(); ++i) QTest::qWait(25);
      return;
    }
    inside(dialog);
  });
  run();
  pm::platform::ui::SetDialogDriver(previous);
}

// In a parallel frame the list is told by its address: whatever is not the left list gives the
// right box. A frame of neither kind gives null.
CUpdateScriptListBox* BoxOf(CUpdateFrame* frame, CUpdateScript* list) {
  if (auto* single = dynamic_cast<CSingleScriptFrame*>(frame)) return &single->View()->ListBox();
  if (auto* parallel = dynamic_cast<CParallelScriptFrame*>(frame))
    return list == &parallel->Left()->List() ? &parallel->Left()->ListBox()
                                             : &parallel->Right()->ListBox();
  return nullptr;
}

}  // namespace

bool ReviewClick(CUpdateFrame* frame, CommandId command) {
  // Either way a modal dialog opened by the button runs before this returns: on the desktop inside
  // the settling after xdotool, otherwise inside the mouse click. ReviewFind relies on that, as
  // its dialog driver is installed only for the length of this call.
  if (ReviewOnTheDesktop()) return ReviewClickButton(frame, command);
  CToolBar& bar = frame->ToolBar();
  const int index = bar.CommandToIndex(NumberOf(command));
  if (index < 0) return false;
  QWidget* button = bar.Bar()->widgetForAction(bar.ButtonAction(index));
  if (button == nullptr) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

void ReviewClickRow(CUpdateFrame* frame, int row, bool add) {
  CUpdateScriptListBox* box = BoxOf(frame, &frame->GetPrimaryList());
  if (box != nullptr) ClickItem(*box, row, add ? Qt::ControlModifier : Qt::NoModifier);
}

std::vector<int> ReviewSelectedRows(CUpdateFrame* frame) {
  return frame->GetPrimaryList().SelectedRows();
}

std::vector<std::string> ReviewClassTexts(CUpdateFrame* frame) {
  std::vector<std::string> texts;
  if (CUserFilterList* list = frame->UserFilters())
    for (const CFilter::Item& item : list->Classes().Items()) texts.push_back(item.text);
  return texts;
}

void ReviewFind(CUpdateFrame* frame, const ReviewFindPick& pick, const std::string& grabs) {
  // The hook must be set before the Find button is clicked, since the sheet opens during that
  // click.
  CSelectionSheet::s_onOpen = &OnSheet;
  WithDialogs(
      [&](QDialog&) {
        if (g_sheet == nullptr) return;
        CSelectionSheet& sheet = *g_sheet;
        // The sheet is taken once. Another dialog opened during the same run finds null here and
        // is left alone, so the picks are not clicked a second time.
        g_sheet = nullptr;
        if (ReviewOnTheDesktop()) ReviewSettle(300);  // mapped and placed
        ClickTexts(sheet.Page(0)->List(), pick.kinds);
        // The second page is brought up by a click on the middle of its tab, as its list has to be
        // showing before its rows can be clicked. A tab from 60 to 120 is clicked at x = 90.
        RECT tab{};
        sheet.GetTabControl()->GetItemRect(1, &tab);
        Click(sheet.GetTabControl()->GetWidget(),
              QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
        ClickTexts(sheet.Page(1)->List(), pick.classes);
        CButton* select = sheet.Control(kSelectMatched);
        // A click flips the check box, so it is clicked only when its state differs from the one
        // asked for.
        if ((select->GetCheck() == 1) != pick.selectMatched) Click(select->GetWidget());
        Grab(sheet.Dialog(), grabs, "find_sheet");
        Click(sheet.Control(kFindAll)->GetWidget());
      },
      [&] { ReviewClick(frame, kCmdFind); });
  CSelectionSheet::s_onOpen = nullptr;
  Grab(frame->GetWidget(), grabs, "find_all");
  if (ReviewOnTheDesktop() && !grabs.empty()) {
    ReviewSettle(500);  // the server shows what the windows painted last
    ReviewGrabScreen(grabs + "screen_find_all.png");
  }
}

std::vector<std::string> ReviewSearchText(CUpdateFrame* frame, const std::string& grabs) {
  // A window that is already open is used as it stands; the button is clicked only to open one.
  if (frame->SearchTextWindow() == nullptr) ReviewClick(frame, kCmdSearchText);
  CEnglishFilterDlg* window = frame->SearchTextWindow();
  if (window == nullptr) return {};
  QApplication::processEvents();
  Grab(window->GetWidget(), grabs, "search_text");
  return window->List().m_rows;
}

std::vector<std::string> ReviewInfo(CUpdateFrame* frame, const std::string& edit, bool* edited,
                                    const std::string& grabs, bool* held) {
  // Both answers are cleared first, so they read false on every early return and when no editable
  // value is found.
  if (edited != nullptr) *edited = false;
  if (held != nullptr) *held = false;
  if (frame->InfoWindow() == nullptr) ReviewClick(frame, kCmdInfo);
  CObjectInfoDlg* info = frame->InfoWindow();
  if (info == nullptr) return {};
  std::vector<std::string> labels;
  for (const CInfoRow& r : info->Side(0)) labels.push_back(r.property);
  // An empty `edit` skips the loop and only the labels are answered. A line's `left` is the index
  // of its entry on side 0, negative when it has none; the first editable entry is used and the
  // loop then ends.
  for (size_t i = 0; !edit.empty() && i < info->Lines().size(); ++i) {
    const int left = info->Lines()[i].left;
    if (left < 0 || (info->Side(0)[static_cast<size_t>(left)].flags & kInfoEditable) == 0) continue;
    auto* box = qobject_cast<QAbstractItemView*>(info->Box().GetWidget());
    const QRect cell = box->visualRect(box->model()->index(static_cast<int>(i), 0));
    // The point lies 10 pixels past the first column's width, on the value: a width of 120 gives x
    // = 130.
    const QPoint at(info->Width(0) + 10, cell.center().y());
    // The pointer comes to rest on the value first.
    if (ReviewOnTheDesktop()) {
      ReviewSettle(200);
      const QPoint global = box->viewport()->mapToGlobal(at);
      // Two moves, 6 pixels apart, make sure that the pointer really moves onto the value even if
      // it already stood there; without a motion the box would not notice it.
      ReviewMovePointer(global.x() - 6, global.y());
      ReviewMovePointer(global.x(), global.y());
    } else {
      // Straight to the box: the offscreen pointer finds windows by their
      // order of making, not by what lies on top.
      QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box->viewport()->mapToGlobal(at)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(box->viewport(), &move);
    }
    // This is read before the click, while the pointer only rests on the value; the edit dialog
    // opened by the click would change the capture.
    if (held != nullptr)
      *held = info->Box().HasCapture() && ::GetCapture() == info->Box().GetSafeHwnd() &&
              box->viewport()->cursor().shape() == Qt::IBeamCursor;
    Grab(info->GetWidget(), grabs, "info_hover");
    WithDialogs(
        [&](QDialog& dialog) {
          if (ReviewOnTheDesktop()) ReviewSettle(300);
          // QPlainTextEdit and QTextEdit do not derive from each other, so each is looked for by
          // its own type.
          if (auto* e = dialog.findChild<QPlainTextEdit*>())
            TypeOver(e, edit);
          else if (auto* t = dialog.findChild<QTextEdit*>())
            TypeOver(t, edit);
          Grab(&dialog, grabs, "edit_field");
          for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == "OK") Click(b);
        },
        [&] { Click(box->viewport(), at); });
    // The flags are read anew once the edit dialog has ended, as only then can they show the edit.
    if (edited != nullptr)
      *edited = (info->Side(0)[static_cast<size_t>(left)].flags & kInfoEdited) != 0;
    break;
  }
  QApplication::processEvents();
  Grab(info->GetWidget(), grabs, "info");
  if (ReviewOnTheDesktop() && !grabs.empty()) {
    ReviewSettle(500);  // the server shows what the windows painted last
    ReviewGrabScreen(grabs + "screen_info.png");
  }
  return labels;
}

bool ReviewReport(CUpdateFrame* frame, const std::string& path, bool* ended,
                  const std::string& grabs) {
  if (ended != nullptr) *ended = false;
  ReviewClick(frame, kCmdReport);
  if (!frame->InReportMode()) return false;
  bool ran = false;
  // Dialogs of the report are rejected so that none waits for a user. The 30 waits of 20 ms stay
  // inside `run`, so a dialog that comes up late, within about 600 ms, is rejected too.
  WithDialogs([](QDialog& d) { d.reject(); },
              [&] {
                ran = KwBrowseExecuteReport(path.c_str()) == 1;
                for (int i = 0; i < 30; ++i) QTest::qWait(20);
              });
  // The browser is found by elimination: a visible top-level window that belongs to a CWnd and is
  // not the frame's, the information window's or the search text window's. If several remain, the
  // last one is taken.
  QWidget* browser = nullptr;
  QWidget* mine = frame->GetWidget()->window();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w != mine && w->isWindow() && CWnd::FromOwnWidget(w) != nullptr &&
        (frame->InfoWindow() == nullptr || w != frame->InfoWindow()->GetWidget()->window()) &&
        (frame->SearchTextWindow() == nullptr ||
         w != frame->SearchTextWindow()->GetWidget()->window()))
      browser = w;
  if (browser == nullptr) return false;
  Grab(browser, grabs, "report_browser");
  if (ReviewOnTheDesktop() && !grabs.empty()) {
    ReviewSettle(500);  // the server shows what the windows painted last
    ReviewGrabScreen(grabs + "screen_report.png");
  }
  browser->close();
  // Report mode may end some time after the close, so it is polled for up to 80 times 25 ms, two
  // seconds.
  for (int i = 0; i < 80 && frame->InReportMode(); ++i) QTest::qWait(25);
  if (ended != nullptr) *ended = !frame->InReportMode();
  return ran;
}

int ReviewRowsWithValues(CUpdateFrame* frame) {
  CUpdateScript& list = frame->GetPrimaryList();
  int n = 0;
  // Each table that popupInfo answers is deleted here once it is counted; a zero handle means the
  // row has no values and needs no delete.
  for (int i = 0; i < list.RowCount(); ++i)
    if (const HRTM popup = Layer().popupInfo(list.RowRecord(i))) {
      ++n;
      rtm_delete(popup);
    }
  return n;
}

std::string ReviewTypedText(CUpdateFrame* frame, int row) {
  auto* line = static_cast<CQNUpdateDisplay*>(frame->GetPrimaryList().RowRecord(row));
  // A row without a record and a record without typed text both end as an empty string.
  const char* text = line != nullptr ? line->GetModifiedValue() : nullptr;
  return text != nullptr ? text : "";
}

std::vector<std::string> ReviewRowValues(CUpdateFrame* frame, int row) {
  std::vector<std::string> out;
  const HRTM popup = Layer().popupInfo(frame->GetPrimaryList().RowRecord(row));
  if (popup == 0) return out;
  for (DWORD i = 0; i < rtm_get_nrows(popup); ++i) {
    const HRTMROW r = rtm_nth_row(popup, i);
    const char* property = rtm_row_val(0, r).AsText();
    const char* value = rtm_row_val(1, r).AsText();
    // Null texts become empty, and the mark is added only when column 2 is not null: "Name",
    // "Order" and 1 give "Name=Order/1", a null mark gives "Name=Order".
    std::string text = std::string(property ? property : "") + "=" + (value ? value : "");
    if (!rtm_is_null(2, r)) text += "/" + std::to_string(rtm_row_val(2, r).AsLong());
    out.push_back(text);
  }
  // The table is deleted only after the loop, because the texts point into its rows until they are
  // copied into `out`.
  rtm_delete(popup);
  return out;
}

}  // namespace pm::repochanges
