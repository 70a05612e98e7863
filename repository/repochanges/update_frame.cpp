// The review frames, their script views and the list windows.
#include "repository/repochanges/update_frame.h"

#include "reports/reportnav/reportnav.h"
#include "repository/repochanges/change_reports.h"
#include "repository/repochanges/find_sheet.h"
#include "repository/repochanges/object_info.h"
#include "repository/repochanges/user_filters.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <new>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_checklistbox.h"
#include "platform/qt/qt_dialog.h"
#include "reportdata/labelmap/labelmap.h"
#include "repository/repochanges/change_bitmaps.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/layer_calls.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_app.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/plugin_repository.h"

using namespace pm::repochanges;

namespace {

constexpr UINT kFrameIcon = 8004;
constexpr UINT kListId = 3160;
constexpr UINT kHeadingId = 0xFFFF;
constexpr DWORD kLbsNotify = 0x0001;
constexpr DWORD kLbsNoIntegralHeight = 0x0100;

// One-shot switch: CreateAndShow clears it as it gives up, so the frame created after the failed
// one opens normally.
bool g_failNextFrame = false;
// Kept until another driver replaces it; RunModal queues it for each modal run while it is set.
std::function<void(CUpdateFrame*)> g_reviewDriver;
// The cast of -1 gives the largest size_t, so the size test in CopyToClipboard cannot fire until a
// test sets a smaller limit.
size_t g_clipboardLimit = static_cast<size_t>(-1);

// A null record reads as 0 in any column, so callers can test a cell without first testing the
// record.
DWORD Cell(Record r, int column) { return r != nullptr ? Layer().getProp(r, column) : 0; }

// Falls back to the name itself when the label map answers null, so the result can be shown as it
// is.
std::string Label(const std::string& name) {
  const char* label = KWGetLabelFromName(name.c_str());
  return label != nullptr ? std::string(label) : name;
}

// Cuts after the last separator of either kind: "work\a/b.txt" gives "b.txt". A path with no
// separator comes back whole, and one that ends in a separator gives an empty string.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {
// Installed on the list widget itself, since that is where key presses arrive. The frame pointer
// is borrowed; the filter belongs to its QObject parent.
class CopyKeyFilter : public QObject {
 public:
  CopyKeyFilter(CUpdateFrame* frame, QObject* parent) : QObject(parent), frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) != 0) {
        frame_->CopyToClipboard();
        // The key is swallowed here, so the list widget's own handling of Ctrl+C does not run as
        // well and put something else on the clipboard.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  CUpdateFrame* frame_;
};

// The right button on a row: that row alone selected, shown in the info
// window when it is open, and the row's popup menu.
class RowMenuFilter : public QObject {
 public:
  RowMenuFilter(CScriptView* view, QObject* parent) : QObject(parent), view_(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return QObject::eventFilter(watched, event);
    // The filter sits on the list's viewport, which receives the mouse events; the item view that
    // knows the rows is the viewport's parent.
    auto* list = qobject_cast<QAbstractItemView*>(watched->parent());
    if (list == nullptr) return false;
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = list->indexAt(at);
    CUpdateScript& script = view_->List();
    // A right click below the last row, or on a row without a record, is swallowed with the
    // selection left as it was and no menu.
    if (!index.isValid() || script.RowRecord(index.row()) == nullptr) return true;
    CUpdateFrame* frame = view_->Frame();
    // The pane is made active before anything is selected or run: kCmdToggle works on the frame's
    // active list, so with the other pane still active the menu would toggle the wrong rows.
    view_->Activate(true);
    script.SelectAlone(index.row());
    frame->ShowSelectionInfo(&script);
    QMenu menu;
    QAction* toggle = menu.addAction(QString::fromStdString(ChangeString(kIdsToggle)));
    toggle->setEnabled(script.SelectionToggleable());
    QAction* info = menu.addAction(QString::fromStdString(ChangeString(kIdsMoreInformation)));
    info->setCheckable(true);
    info->setChecked(frame->InfoWindow() != nullptr);
    // exec blocks until the menu closes and returns null when the user dismisses it; null matches
    // neither action, so nothing runs.
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at));
    if (chosen == toggle)
      frame->RunCommand(kCmdToggle);
    else if (chosen == info)
      frame->RunCommand(kCmdInfo);
    // Consumed, because the list would otherwise handle the same press itself and might change the
    // selection just made.
    return true;
  }

 private:
  CScriptView* view_;
};

// Opening and closing rows: a click on a row's marker (a double click
// there opens it too), Right or + on the current row opens it, Left or -
// closes it.
class TreeInputFilter : public QObject {
 public:
  // One object serves two watched widgets: mouse events are taken from the viewport and key
  // presses from the view. The watched pointer tells the two apart.
  TreeInputFilter(CUpdateScriptListBox* list, QObject* parent) : QObject(parent), list_(list) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = qobject_cast<QAbstractItemView*>(list_->GetWidget());
    if (view == nullptr) return false;
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched == view->viewport()) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const QPoint at = mouse->position().toPoint();
      const QModelIndex index = view->indexAt(at);
      if (!index.isValid()) return false;
      // Marker positions are counted from the left edge of the row's content, while the mouse
      // position is counted from the visible edge. With the list scrolled 40 pixels to the right,
      // a click at 10 is tested as 50.
      const int x = at.x() + view->horizontalScrollBar()->value();
      // Off the marker, the press goes on to the list, so a click on the row's text still selects
      // it.
      if (!list_->OnMarker(index.row(), x)) return false;
      Record r = list_->View()->List().RowRecord(index.row());
      // A double click arrives as a press followed by a double click event. On a closed row the
      // press opens it and the double click asks for open again; on an open row the press closes
      // it and the double click reopens it. Both end open.
      const bool open = type == QEvent::MouseButtonDblClick || !list_->View()->List().IsExpanded(r);
      list_->Expand(index.row(), open);
      return true;
    }
    if (type == QEvent::KeyPress && watched == view) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Ctrl and Alt combinations are left to others, such as the Ctrl+C filter on the same
      // widget. Shift is let through, since many keyboards need it to type a plus.
      if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
      const int k = key->key();
      const bool open = k == Qt::Key_Right || k == Qt::Key_Plus;
      const bool close = k == Qt::Key_Left || k == Qt::Key_Minus;
      if (!open && !close) return false;
      const int row = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
      CUpdateScript& script = list_->View()->List();
      // With no current row, or on a row without children, the key is passed on, so that the arrow
      // keys keep their normal effect in the list.
      if (row < 0 || !script.HasChildren(script.RowRecord(row))) return false;
      list_->Expand(row, open);
      return true;
    }
    return false;
  }

 private:
  CUpdateScriptListBox* list_;
};

}  // namespace

// The driver is called from the event loop once RunModal is under way, so it may drive the frame
// through the Review functions below and end the review with a command.
void pm::repochanges::SetReviewDriverForTests(std::function<void(CUpdateFrame*)> driver) {
  g_reviewDriver = std::move(driver);
}
int pm::repochanges::ReviewRowCount(CUpdateFrame* frame) {
  return frame->GetPrimaryList().RowCount();
}
std::string pm::repochanges::ReviewRowText(CUpdateFrame* frame, int row) {
  return frame->GetPrimaryList().RowText(row);
}
bool pm::repochanges::ReviewRowMarksHiddenChanges(CUpdateFrame* frame, int row) {
  CUpdateScript& list = frame->GetPrimaryList();
  return list.HasHiddenChildren(list.RowRecord(row));
}
std::string pm::repochanges::ReviewCaption(CUpdateFrame* frame) {
  return frame->MainWindow() != nullptr ? frame->MainWindow()->windowTitle().toStdString() : "";
}
// Finds the label by the object name that the parallel frame's CreateClient gives it; a frame
// without such a label yields an empty string. isHidden looks at the label's own hide flag, which
// ShowCancelledTogether sets, and not at whether its window is on screen.
std::string pm::repochanges::ReviewNote(CUpdateFrame* frame) {
  QMainWindow* w = frame->MainWindow();
  auto* note = w != nullptr ? w->findChild<QLabel*>(QStringLiteral("cancelledTogether")) : nullptr;
  return note != nullptr && !note->isHidden() ? note->text().toStdString() : std::string();
}
// The list is made the frame's active one as well, because toggling, searching onward and the
// information window start from the active list and not from whichever list has a selection.
void pm::repochanges::ReviewSelectRow(CUpdateFrame* frame, int row) {
  CUpdateScript& list = frame->GetPrimaryList();
  frame->SetActiveList(&list);
  list.SelectAlone(row);
}
// The test stands here because RunCommand does not consult IsCommandEnabled itself; OnCmdMsg makes
// the same test for menu and toolbar commands. The result tells whether the command was started,
// not whether it changed anything.
bool pm::repochanges::ReviewCommand(CUpdateFrame* frame, CommandId command) {
  if (!frame->IsCommandEnabled(command)) return false;
  frame->RunCommand(command);
  return true;
}
void pm::repochanges::ReviewGrab(CUpdateFrame* frame, const std::string& path) {
  if (QMainWindow* w = frame->MainWindow()) w->grab().save(QString::fromStdString(path));
}

void pm::repochanges::FailNextFrameForTests() { g_failNextFrame = true; }
void pm::repochanges::SetClipboardLimitForTests(size_t bytes) { g_clipboardLimit = bytes; }

// --- list window -------------------------------------------------------------

void CUpdateScriptListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  // One height for all rows. DrawItem's tips and ScrollBox count with the same m_nRowHeight, so a
  // row of another height would upset both.
  item->itemHeight = static_cast<UINT>(UpdateApp().m_nRowHeight);
}

namespace {
// A 9-pixel box with a plus in it (a minus when `open`), its bottom-left
// corner at (left, bottom).
void DrawHiddenChangesMarker(HDC dc, int left, int bottom, bool open = false) {
  // The odd side gives the signs a middle pixel. For left 4 and bottom 20 the box covers x 4 to 12
  // and y 11 to 19, and its middle is at (8, 15).
  constexpr int kSide = 9;
  const RECT box{left, bottom - kSide, left + kSide, bottom};
  HBRUSH fill = CreateSolidBrush(kWindowColour);
  FillRect(dc, &box, fill);
  DeleteObject(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, kWindowText);
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end pixel, and the next line starts on it, so the four lines together
  // draw all corners. The last one must run back to the start to close the box.
  MoveToEx(dc, box.left, box.top, nullptr);
  LineTo(dc, box.right - 1, box.top);
  LineTo(dc, box.right - 1, box.bottom - 1);
  LineTo(dc, box.left, box.bottom - 1);
  LineTo(dc, box.left, box.top);
  // In the box with left 4 and right 13 the bar runs from 6 up to, but not including, 11: five
  // pixels centred on 8. The vertical bar below is laid out the same way and turns the minus into
  // a plus.
  MoveToEx(dc, box.left + 2, box.top + kSide / 2, nullptr);
  LineTo(dc, box.right - 2, box.top + kSide / 2);
  if (!open) {
    MoveToEx(dc, box.left + kSide / 2, box.top + 2, nullptr);
    LineTo(dc, box.left + kSide / 2, box.bottom - 2);
  }
  // The old pen goes back into the device context first, since a GDI pen must not be deleted while
  // it is selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}
}  // namespace

// Gives the x at which a row's marker column starts, before horizontal scrolling. DrawItem paints
// from it and OnMarker tests clicks against it, so the place drawn and the place that reacts stay
// the same. With a margin of 2 and icons 16 wide, a row at depth 3 starts at 50. Depth counts up
// to 8, so deeper rows line up with level 8 instead of drifting out of view.
int CUpdateScriptListBox::MarkerLeft(int row) {
  CUpdateScript& list = m_pView->List();
  CQNUpdateApp& app = UpdateApp();
  Record r = list.RowRecord(row);
  // A record with parents is indented by the icon width, one step for each
  // level it stands under the top.
  int depth = r == nullptr ? 0 : std::min(list.Depth(r), 8);
  // A record can have parents and still be listed at depth 0; it gets one step, which sets it
  // apart from a real top-level row.
  if (r != nullptr && depth == 0 && Cell(r, kParents) != 0) depth = 1;
  return app.m_nMargin + depth * app.m_nIconWidth;
}

// Tells whether a content x falls on the marker of a row that can be opened. The range starts two
// pixels early and ends before the next column: with the marker at 50 and icons 16 wide, x from 48
// to 65 counts. Rows without children have no marker to hit.
bool CUpdateScriptListBox::OnMarker(int row, int x) {
  CUpdateScript& list = m_pView->List();
  Record r = list.RowRecord(row);
  if (r == nullptr || !list.HasChildren(r)) return false;
  const int left = MarkerLeft(row);
  return x >= left - 2 && x < left + UpdateApp().m_nIconWidth;
}

// Opens or closes a row and puts the list back where the user had it. The result is false when
// SetExpanded reports no change; the rows are then not rebuilt.
bool CUpdateScriptListBox::Expand(int row, bool open) {
  CUpdateScript& list = m_pView->List();
  Record r = list.RowRecord(row);
  if (!list.SetExpanded(r, open)) return false;
  QWidget* w = GetWidget();
  // The record and the top row are taken before Refresh, which empties and refills the list box:
  // after it the row numbers may differ and the scroll position is lost. RowOf then finds the
  // record's new number, negative if it is no longer listed.
  const int top = GetTopIndex();
  m_pView->Frame()->Refresh(true);
  SetTopIndex(top);
  const int now = list.RowOf(r);
  if (now >= 0) {
    list.SelectAlone(now);
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
      if (view->model() != nullptr && view->selectionModel() != nullptr)
        view->selectionModel()->setCurrentIndex(view->model()->index(now, 0),
                                                QItemSelectionModel::NoUpdate);
  }
  if (w != nullptr) w->update();
  return true;
}

// Paints one row from left to right: marker column, operation icon, text. The background is filled
// first, so a row without a record still wipes what was there. Painting also has two side effects:
// it reports the row's text width to the tips and widens the scroll range.
void CUpdateScriptListBox::DrawItem(DRAWITEMSTRUCT* item) {
  const RECT rc = item->rcItem;
  if (rc.right <= rc.left || rc.bottom <= rc.top || item->hDC == nullptr) return;
  CUpdateScript& list = m_pView->List();
  HDC dc = item->hDC;
  const int row = static_cast<int>(item->itemID);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  // The brush is handed on to DrawIconPair as the background for the icons, so it is deleted only
  // after the last icon is drawn.
  HBRUSH back = CreateSolidBrush(selected ? kHighlight : kWindowColour);
  FillRect(dc, &rc, back);
  Record r = list.RowRecord(row);
  if (r == nullptr) {
    DeleteObject(back);
    return;
  }
  CQNUpdateApp& app = UpdateApp();
  int x = MarkerLeft(row);
  if (pm::repochanges::ShowsGraphicalMarker(Layer().asDisplay(r)))
    pm::repochanges::DrawIconPair(dc, rc.left + x, rc.top + 1, pm::repochanges::kGraphicalMarker,
                                  back);
  // A row whose caused changes the filters hide shows a boxed plus at the
  // bottom left of the marker column: a click on it (or Right, +) opens
  // the row; an opened row shows a minus that closes it again.
  if (list.HasHiddenChildren(r))
    DrawHiddenChangesMarker(dc, rc.left + x, rc.bottom - 1);
  else if (list.IsExpanded(r))
    DrawHiddenChangesMarker(dc, rc.left + x, rc.bottom - 1, true);
  // The column is skipped whether or not a marker was drawn, which keeps the icons of rows at the
  // same depth under each other.
  x += app.m_nIconWidth;
  const DWORD status = Cell(r, kStatus);
  const CUpdateFrame* frame = m_pView->Frame();
  // Without a script configuration there is no consistency checker, and MarkedOperationType is
  // asked with null.
  const QNOScriptConfiguration* options = frame != nullptr ? frame->Args().options : nullptr;
  const int markedType = pm::repochanges::MarkedOperationType(
      options != nullptr ? options->m_pConsistencyChecker : nullptr, Layer().asDisplay(r));
  const pm::repochanges::IconPair icon =
      pm::repochanges::RowIcon(status, Cell(r, kOperation), Cell(r, kTopLevel) != 0, markedType);
  if (icon.mask != 0) pm::repochanges::DrawIconPair(dc, rc.left + x, rc.top + 1, icon, back);
  DeleteObject(back);
  x += app.m_nIconWidth + app.m_nMargin + 2;
  SetBkMode(dc, TRANSPARENT);
  // A row whose status is not 0 keeps its red text even when it is selected; the highlight colour
  // applies to the other rows.
  SetTextColor(dc, status != 0 ? kRed : selected ? kHighlightText : kWindowText);
  HGDIOBJ old = SelectObject(dc, app.NormalFont());
  const std::string text = StripLineBreaks(Layer().description(r));
  RECT textRect{rc.left, rc.top + 1, rc.right, rc.bottom};
  const int width = DrawRichText(dc, text, &textRect, x);
  SelectObject(dc, old);
  // The scroll range follows the widest row painted so far. A row drawn from x 40 with text 300
  // wide and a margin of 2 needs 344; a narrower row later leaves that standing. SyncRows sets the
  // measure back to 0 when the rows change.
  const int extent = x + width + 2 * app.m_nMargin;
  m_tips.ReportRow(row, 0, x + width + app.m_nMargin, rc.bottom - rc.top, app.m_nRowHeight);
  if (extent > m_nExtent) {
    m_nExtent = extent;
    SetHorizontalExtent(extent);
  }
  // A record with a partner gets a grey line along its bottom edge. It is drawn last, over
  // background and text.
  if (Cell(r, kPartner) != 0) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0xA0A0A0);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
    LineTo(dc, rc.right + 1, rc.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}

namespace {
// Follows the mouse for the row tips without taking part in the input: it returns false
// throughout, so the list still gets the events it watches.
class TipFilter : public QObject {
 public:
  TipFilter(CUpdateScriptListBox* list, QObject* parent) : QObject(parent), list_(list) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = qobject_cast<QAbstractItemView*>(list_->GetWidget());
    if (view == nullptr) return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The row with a tip is read before MouseMove, which may choose another. Comparing the two
        // means a tip is placed once per row and not again on each small movement: going from row
        // 4 to row 5 shows a new tip, while moving within row 5 does nothing.
        const int before = list_->Tips().TipRow();
        const int row = list_->Tips().MouseMove(POINT{p.x(), p.y()}, list_->GetTopIndex(),
                                                view->viewport()->width(),
                                                view->horizontalScrollBar()->value());
        if (row < 0 && before >= 0)
          list_->HideTip();
        else if (row >= 0 && row != before)
          list_->ShowTip(row);
        break;
      }
      case QEvent::MouseButtonPress:
        list_->Tips().ButtonDown(true);
        break;
      case QEvent::MouseButtonRelease:
        list_->Tips().ButtonDown(false);
        break;
      case QEvent::Leave:
      case QEvent::Hide:
        list_->HideTip();
        break;
      default:
        break;
    }
    (void)watched;
    return false;
  }

 private:
  CUpdateScriptListBox* list_;
};
}  // namespace

// Needs the list box's widget, so CreateView calls it after creating the box. The filter has the
// view as its parent and goes away with it.
void CUpdateScriptListBox::InstallTips() {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  if (view == nullptr) return;
  // Without tracking, Qt sends mouse moves only while a button is held down, and the tips would
  // not follow the plain pointer.
  view->viewport()->setMouseTracking(true);
  view->viewport()->installEventFilter(new TipFilter(this, view));
  // A scroll moves the rows away from under the pointer, so a tip still shown would belong to
  // another row.
  QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view,
                   [this](int) { HideTip(); });
}

void CUpdateScriptListBox::ShowTip(int row) {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  Record r = m_pView->List().RowRecord(row);
  if (view == nullptr || r == nullptr) return;
  // The label is made at the first tip and reused from then on. It is a child of the view, which
  // deletes it, and it is shown without activation so that the keyboard focus stays in the list.
  if (m_pTip == nullptr) {
    auto* tip = new QLabel(view, Qt::ToolTip | Qt::FramelessWindowHint);
    tip->setAttribute(Qt::WA_ShowWithoutActivating);
    tip->setFrameShape(QFrame::Box);
    tip->setObjectName("RowTip");
    m_pTip = tip;
  }
  // The tip rectangle is in viewport coordinates, and a tool tip window is placed on the screen,
  // hence the mapping below.
  const RECT& rc = m_tips.TipRect();
  static_cast<QLabel*>(m_pTip)->setText(
      QString::fromLatin1(PlainText(StripLineBreaks(Layer().description(r))).c_str()));
  const QPoint origin = view->viewport()->mapToGlobal(QPoint(rc.left, rc.top));
  m_pTip->move(origin);
  // Wide enough for both the text and the rectangle: a text that needs 240 pixels over a rectangle
  // of 200 gives 240. The height is the rectangle's, so the tip covers its row exactly.
  m_pTip->resize(std::max<int>(m_pTip->sizeHint().width(), rc.right - rc.left), rc.bottom - rc.top);
  m_pTip->show();
  m_pTip->raise();
}

// Tracker and label are hidden together. If the tracker still named the row, TipFilter would see
// no change of row and would not show its tip again.
void CUpdateScriptListBox::HideTip() {
  m_tips.Hide();
  if (m_pTip != nullptr) m_pTip->hide();
}

// Refills the list box after the script's rows were rebuilt. The items carry just their row number
// in place of a string; DrawItem looks the record up by row, so box and script must have the same
// number of rows in the same order. Painting is held back meanwhile, so that no half-filled list
// is drawn.
void CUpdateScriptListBox::SyncRows() {
  CUpdateScript& list = m_pView->List();
  QWidget* w = GetWidget();
  if (w != nullptr) w->setUpdatesEnabled(false);
  ResetContent();
  m_nExtent = 0;
  // What was measured belongs to the old row numbers, so the tips forget it and a visible tip is
  // taken down.
  m_tips.Forget();
  if (m_pTip != nullptr) m_pTip->hide();
  for (int i = 0; i < list.RowCount(); ++i)
    AddString(reinterpret_cast<LPCSTR>(static_cast<intptr_t>(i)));
  if (w != nullptr) w->setUpdatesEnabled(true);
}

// Copies the script's selection to the list box; TakeSelection goes the other way. An index of -1
// clears the whole box first, so that rows the script no longer selects do not stay highlighted.
void CUpdateScriptListBox::SyncSelection() {
  CUpdateScript& list = m_pView->List();
  SetSel(-1, FALSE);
  for (int row : list.SelectedRows()) SetSel(row, TRUE);
}

void CUpdateScriptListBox::TakeSelection() {
  CUpdateScript& list = m_pView->List();
  list.ClearSelection();
  const int count = GetSelCount();
  // Covers an empty selection as well as the negative error result; the script's selection is by
  // then cleared and stays so.
  if (count <= 0) return;
  std::vector<int> rows(static_cast<size_t>(count));
  GetSelItems(count, rows.data());
  for (int row : rows) list.Select(row, true);
}

// --- script view -------------------------------------------------------------

CScriptView::CScriptView(CUpdateFrame* frame, Kind kind) : m_pFrame(frame), m_eKind(kind) {
  // Pair mode is given to the right-hand list of a two-pane review; the left-hand and the single
  // list go without it.
  m_script.SetPairMode(kind == kActive);
  // The list gets the address of the frame's own filter set and not a copy, so a filter switched
  // in the frame applies to the lists of both panes at their next rebuild. The frame must
  // therefore outlive its views.
  m_script.SetFilters(&frame->Filters());
  m_script.SetWarn([](unsigned message) {
    const std::string text = ChangeString(message);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  });
}

CScriptView::~CScriptView() = default;

// Builds the pane from the outside in. The container widget is attached first because heading and
// list box are created as children of this window; each step that fails returns FALSE and leaves
// the rest undone. The script is attached and the filters are installed last, when the list box
// they use exists.
BOOL CScriptView::CreateView(CWnd* parent, CPtrList* displays, CQNUpdateScript* script) {
  auto* widget = new QWidget(parent != nullptr ? parent->GetWidget() : nullptr);
  if (!Attach(widget)) return FALSE;
  // A placeholder size; the layout set up below gives both children their real place.
  RECT none{0, 0, 10, 10};
  if (!m_heading.Create("ScriptHeading", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this,
                        kHeadingId))
    return FALSE;
  if (!m_listBox.Create("Script",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL |
                            LBS_OWNERDRAWVARIABLE | kLbsNotify | kLbsNoIntegralHeight,
                        none, this, kListId))
    return FALSE;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_heading.GetWidget());
  layout->addWidget(m_listBox.GetWidget(), 1);
  m_heading.GetWidget()->setObjectName("ScriptHeading");
  m_heading.SetBitmapModule(ChangesModule());
  m_heading.SetTitleFont(UpdateApp().BoldFont());
  // An explicit minimum of one pixel overrides what a long title would ask for, so the splitter
  // can still make the pane narrow.
  m_heading.GetWidget()->setMinimumWidth(1);
  m_listBox.GetWidget()->setObjectName("Script");
  m_script.Attach(displays, script);
  // Whenever the script changes its own selection, the list box's highlight is brought into line
  // and the commands are enabled anew, since toggling depends on what is selected.
  m_script.m_onSelectionChanged = [this] {
    m_listBox.SyncSelection();
    m_pFrame->OnIdleUpdateCmdUI();
  };
  m_listBox.InstallTips();
  // Ctrl+C in the list copies the review.
  m_listBox.GetWidget()->installEventFilter(new CopyKeyFilter(m_pFrame, widget));
  if (auto* view = qobject_cast<QAbstractItemView*>(m_listBox.GetWidget())) {
    view->viewport()->installEventFilter(new RowMenuFilter(this, view->viewport()));
    // One filter object is installed twice, on the viewport for clicks and on the view for keys.
    // Qt asks the filter installed last first, so it sees a key before the Ctrl+C filter does and
    // has to let Ctrl combinations pass.
    auto* tree = new TreeInputFilter(&m_listBox, view);
    view->viewport()->installEventFilter(tree);
    view->installEventFilter(tree);
  }
  SetHeading();
  // Both panes' headings have one height, so that their rows stay on one line.
  m_heading.GetWidget()->setFixedHeight(m_heading.CalcHeight(FALSE));
  return TRUE;
}

void CScriptView::OnSize(UINT type, int cx, int cy) { CWnd::OnSize(type, cx, cy); }

LRESULT CScriptView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kListId) {
    const WORD code = HIWORD(wParam);
    if (code == LBN_SELCHANGE) {
      // The order counts. The pane becomes active, the box's selection is copied into the script,
      // the script then applies its rules to it, and only after that is the information window
      // told, so that it shows a row that is really selected.
      Activate(true);
      m_listBox.TakeSelection();
      m_script.ApplySelectionRules();
      m_pFrame->ShowSelectionInfo(&m_script);
      return 0;
    }
    if (code == LBN_DBLCLK) {
      // A double click toggles the selection when that is possible and otherwise just beeps. The
      // test is made here because RunCommand does not check whether the command is enabled.
      if (m_script.SelectionToggleable())
        m_pFrame->RunCommand(kCmdToggle);
      else
        MessageBeep(0);
      return 0;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Switching on records both the view and its list as active. The previous view is read before it
// is replaced and then switched off; that second call takes the short path and just turns its
// heading plain, so the two calls do not go on calling each other.
void CScriptView::Activate(bool on) {
  if (on) {
    // One heading is highlighted: the previously active view's goes plain.
    CScriptView* previous = m_pFrame->ActiveScriptView();
    m_pFrame->SetActiveScriptView(this);
    m_pFrame->SetActiveList(&m_script);
    if (previous != nullptr && previous != this) previous->Activate(false);
  }
  m_heading.SetActive(on ? TRUE : FALSE);
}

// Chooses the pane's title and icon. In a two-pane review a title that the script itself carries
// wins, and a text is put together only when there is none; the single view builds its text in any
// case. The right pane speaks for script2, the left one for script1.
void CScriptView::SetHeading() {
  const FrameArgs& a = m_pFrame->Args();
  LayerHost& layer = Layer();
  const std::string cls = layer.objectClass(a.target);
  const std::string name = layer.objectName(a.target);
  std::string text;
  UINT icon = m_eKind == kActive ? 2153 : 2043;
  if (m_eKind == kSingle) {
    // A save's review is handed the repository itself: the heading names
    // the model whose changes are listed (the script's image of it).
    DWORD shown = a.target;
    if (cls == QNClassNames::_Quillon() && a.script1 != nullptr) {
      // The image after the changes is preferred, and the one before them is the fallback. When
      // both are 0 the heading stays with the target.
      DWORD model = layer.postImage(a.script1);
      if (model == 0) model = layer.preImage(a.script1);
      if (model != 0) shown = model;
    }
    const std::string shownClass = shown == a.target ? cls : layer.objectClass(shown);
    const std::string shownName = shown == a.target ? name : layer.objectName(shown);
    icon = pm::repochanges::ClassIcon(shownClass);
    text = FillPlaceholders(ChangeString(kIdsUpdatesTo), Label(shownClass), Label(shownName));
  } else if (m_eKind == kActive) {
    text = layer.scriptTitle(a.script2);
    if (text.empty() && a.script1 != nullptr)
      text = FillPlaceholders(
          ChangeString(layer.twoWayConflicts(a.script1) ? kIdsConflictingProperties
                                                        : kIdsChangesSinceCheckout),
          cls, name);
  } else {
    text = layer.scriptTitle(a.script1);
    if (text.empty() && a.script1 != nullptr) {
      // A review against a local file names the file without its folder: for "work\sales.xv1" the
      // heading gets "sales.xv1". When the other script has two-way conflicts, a merge source
      // comes first, then the local file, and last the target's name.
      const std::string file = FileNameOf(a.localFile);
      if (layer.twoWayConflicts(a.script2)) {
        if (a.mergeSource != 0)
          text =
              FillPlaceholders(ChangeString(kIdsChangesFromSource),
                               layer.objectClass(a.mergeSource), layer.objectName(a.mergeSource));
        else if (!a.localFile.empty())
          text = FillPlaceholders(ChangeString(kIdsChangesFrom), cls, file);
        else
          text = FillPlaceholders(ChangeString(kIdsClientChangesTo), cls, name);
      } else {
        text = FillPlaceholders(ChangeString(kIdsClientChangesSinceCheckout), cls,
                                a.localFile.empty() ? name : file);
      }
    }
  }
  m_strHeading = text;
  m_heading.SetTitleBitmap(icon);
  m_heading.SetTitle(text.c_str());
}

// --- frame ---------------------------------------------------------------------

CUpdateFrame::CUpdateFrame(FrameArgs args) : m_args(std::move(args)) {}

CUpdateFrame::~CUpdateFrame() {
  // Cleared only when it still points to this frame, so that a frame registered later is left
  // alone. ReportSession reads this pointer and must not find a destroyed frame in it.
  if (UpdateApp().m_pCurrentFrame == this) UpdateApp().m_pCurrentFrame = nullptr;
}

// Reads the stored settings, creates the window, connects search and toolbar, and shows it. False
// means that no window came up and RunModal is not to be called. The filters are set before the
// lists are first built, so the first display already obeys them.
bool CUpdateFrame::CreateAndShow() {
  CQNUpdateApp& app = UpdateApp();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN) > 0 ? GetSystemMetrics(SM_CXSCREEN) : 1024;
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN) > 0 ? GetSystemMetrics(SM_CYSCREEN) : 768;
  // The stored position, when it is usable.
  const int icon = GetSystemMetrics(SM_CXICON) > 0 ? GetSystemMetrics(SM_CXICON) : 32;
  // The default place, used when nothing usable is stored. On a screen of 1024 by 768 with icons
  // of 32 it is 32, 32 to 544, 544: half the width and two thirds of the height, set in by one
  // icon.
  m_rect = RECT{icon, icon, icon + screenWidth / 2, icon + 2 * screenHeight / 3};
  const std::vector<long> numbers = SplitNumbers(app.GetSetting("update script position"));
  RECT stored{};
  if (UsablePosition(app.GetSetting("update script position"), screenWidth, screenHeight,
                     &stored)) {
    m_rect = stored;
    // The setting holds left, top, right, bottom, maximised and left pane width, in the order
    // SaveAndClose writes them. A shorter setting still gives the rectangle and leaves the missing
    // values at their defaults.
    if (numbers.size() > 4) m_bMaximised = numbers[4] == 1;
    if (numbers.size() > 5) m_nLeftPaneWidth = static_cast<int>(numbers[5]);
  }
  // 2.-4. The filter states kept in the settings.
  if (app.HasSetting("update details"))
    m_bShowDetails = std::atoi(app.GetSetting("update details").c_str()) != 0;
  // An active filter hides its rows, so the details filter is on exactly when details are not to
  // be shown. The graphical filters below are reversed in the same way.
  if (auto* f = m_filters.Find(kFilterDetails)) f->SetActive(!m_bShowDetails);
  if (m_args.displays2 != nullptr) {
    if (app.HasSetting("conflicts only"))
      m_bConflictsOnly = std::atoi(app.GetSetting("conflicts only").c_str()) == 1;
    // Not reversed: hiding the changes without conflict is what "conflicts only" means, so flag
    // and filter have the same value.
    if (auto* f = m_filters.Find(kFilterUnconflicted)) f->SetActive(m_bConflictsOnly);
  }
  if (app.HasSetting("graphical changes"))
    m_bShowGraphical = std::atoi(app.GetSetting("graphical changes").c_str()) != 0;
  if (auto* f = m_filters.Find(kFilterGraphicObjects)) f->SetActive(!m_bShowGraphical);
  if (auto* f = m_filters.Find(kFilterGraphicProperties)) f->SetActive(!m_bShowGraphical);
  // The caption.
  if (m_args.caption.empty()) m_args.caption = ChangeString(kIdsChangeControlManagerCaption);
  {
    const std::string ext = Layer().defaultExtension(app.m_nRepository);
    std::string upper;
    // toupper is defined for unsigned char values and EOF; the cast keeps a negative char from
    // being passed to it.
    for (char c : ext) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The local save command follows the repository's default file extension, compared without
    // regard to case: "tv1" or "TV1" selects kCmdSaveLocal, anything else the XV1 command. The
    // toolbar below gets the same number.
    m_nSaveLocal = upper == "TV1" ? kCmdSaveLocal : kCmdSaveLocalXv1;
  }
  // The window.
  if (g_failNextFrame) {
    g_failNextFrame = false;
    return false;
  }
  // Menu, icon and toolbar are resources of the changes module. The scoped handle covers the rest
  // of this method.
  const pm::platform::ScopedResourceHandle resources(ChangesModule());
  // The window the review is run over; without one the application's main
  // window, so that the review never stands alone behind a window it
  // disables.
  CWnd* owner = app.m_hParent != nullptr ? CWnd::FromHandle(app.m_hParent) : nullptr;
  if (owner == nullptr || owner->GetWidget() == nullptr) owner = AfxGetMainWnd();
  // An owner that has no widget is of no use as a Qt parent, so the frame is then created without
  // one.
  if (owner != nullptr && owner->GetWidget() == nullptr) owner = nullptr;
  if (!LoadFrame(kFrameMenu, WS_OVERLAPPEDWINDOW, owner)) return false;
  // An owned window, modal for its owner: the window manager keeps it above
  // the owner and the owner's own modal dialog (a plain top-level window
  // carries no transient parent to the X server), with the title bar
  // buttons of a frame window.
  if (QMainWindow* window = MainWindow(); window != nullptr && owner != nullptr) {
    // Qt hides a widget when its window flags are changed, so this has to happen before
    // ShowWindow.
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setWindowModality(Qt::WindowModal);
  }
  SetIconResource(kFrameIcon);
  HookMenus();
  // The user's search over both display lists.
  m_pUserFilters = std::make_unique<CUserFilterList>(m_args.displays1, m_args.displays2);
  SetCurrentUserFilters(m_pUserFilters.get());
  // The lists get a plain pointer to the search object that the frame owns; SaveAndClose takes it
  // back before the object is deleted.
  for (CUpdateScript* list : Lists()) list->SetUserFilters(m_pUserFilters.get());
  // The toolbar.
  if (m_toolBar.Create(this)) {
    m_toolBar.LoadBitmap(8003);
    // Sixteen entries, separators included; the count passed to SetButtons has to follow when the
    // row changes.
    const UINT buttons[16] = {NumberOf(kCmdApply),
                              NumberOf(kCmdCancel),
                              ID_SEPARATOR,
                              NumberOf(m_nSaveLocal),
                              NumberOf(kCmdReport),
                              ID_SEPARATOR,
                              NumberOf(kCmdToggle),
                              ID_SEPARATOR,
                              NumberOf(kCmdFind),
                              NumberOf(kCmdFindNext),
                              NumberOf(kCmdSearchText),
                              ID_SEPARATOR,
                              NumberOf(kCmdInfo),
                              NumberOf(kCmdShowDetails),
                              NumberOf(kCmdShowGraphical),
                              NumberOf(kCmdConflictsOnly)};
    m_toolBar.SetButtons(buttons, 16);
    DockControlBar(&m_toolBar, CBRS_ALIGN_TOP);
  }
  // Has to come after the toolbar, one of whose buttons it renames, and before SetWindowText,
  // because it lengthens the caption that is set there.
  if (m_args.options != nullptr && m_args.options->m_bReviewOnly) ShowReviewOnly();
  MoveWindow(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
             FALSE);
  // Shown with its caption.
  ShowWindow(m_bMaximised ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetWindowText(m_args.caption.c_str());
  // Called after ShowWindow because the parallel frame divides its panes by the client width,
  // which is settled once the window is shown.
  AfterShow();
  OnIdleUpdateCmdUI();
  return true;
}

// A review that stores nothing (Review Changes) says so in its caption and
// on its apply command: that command undoes in the model the changes the
// user cancelled, and Quillon > Save is what stores the model.
void CUpdateFrame::ShowReviewOnly() {
  // Appends to the stored caption, so a second call would add the words twice. CreateAndShow calls
  // it once.
  m_args.caption += " (nothing is stored here: Quillon > Save stores the model)";
  const QString tip = QStringLiteral(
      "Undo the cancelled changes in the model and close; nothing is stored in Quillon");
  // A negative index means the button is not in the toolbar; the button is then passed over and
  // the menu is still changed.
  const int index = m_toolBar.CommandToIndex(NumberOf(kCmdApply));
  if (QAction* action = index >= 0 ? m_toolBar.ButtonAction(index) : nullptr) {
    action->setText(QStringLiteral("Undo cancelled changes"));
    action->setToolTip(tip);
    action->setStatusTip(tip);
  }
  // The menu item is found by its exact text, ampersand included. If that text in the menu
  // resource is changed, the item silently keeps its old wording.
  if (QMainWindow* window = MainWindow())
    if (QMenuBar* bar = window->menuBar())
      for (QAction* menu : bar->actions())
        if (QMenu* items = menu->menu())
          for (QAction* item : items->actions())
            if (item->text() == QStringLiteral("&Apply to Quillon")) {
              item->setText(QStringLiteral("&Undo cancelled changes in the model"));
              item->setStatusTip(tip);
            }
}

int CUpdateFrame::OnCreate() { return CFrameWnd::OnCreate(); }

int CUpdateFrame::RunModal(HWND owner) {
  // The timer fires every 300 milliseconds and WindowProc answers it by refreshing the command
  // states, so that buttons also follow changes no command has made.
  SetTimer(kUpdateTimer, 300);
  // A delay of 0 queues the driver for the event loop, so it runs when the modal loop below is
  // already turning and a command that ends the loop has something to end.
  if (g_reviewDriver) QTimer::singleShot(0, MainWindow(), [this] { g_reviewDriver(this); });
  UpdateApp().m_bRunningModally = true;
  // Blocks until a command ends the loop: 0 after Apply, 2 after Cancel, Exit or closing the
  // window.
  const int result = m_loop.Run(owner);
  UpdateApp().m_bRunningModally = false;
  KillTimer(kUpdateTimer);
  return result;
}

// Stores the layout and the filter states, then takes the frame down. What needs the live window,
// such as the pane width and the geometry, is read first, and the window is destroyed last.
void CUpdateFrame::SaveAndClose() {
  CQNUpdateApp& app = UpdateApp();
  m_nLeftPaneWidth = CurrentLeftPaneWidth();
  if (QMainWindow* window = MainWindow()) {
    // For a maximised window the size it would return to is stored, with the maximised state as a
    // separate number, so that the next review can be restored to a normal size.
    const QRect r =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    std::vector<long> numbers{r.left(),
                              r.top(),
                              r.left() + r.width(),
                              r.top() + r.height(),
                              window->isMaximized() ? 1L : 0L,
                              static_cast<long>(m_nLeftPaneWidth)};
    app.WriteSetting("update script position", JoinNumbers(numbers));
  }
  app.WriteSetting("update details", std::to_string(m_bShowDetails ? 1 : 0));
  app.WriteSetting("conflicts only", std::to_string(m_bConflictsOnly ? 1 : 0));
  app.WriteSetting("graphical changes", std::to_string(m_bShowGraphical ? 1 : 0));
  // Report mode is left while the window still exists, since EndReportMode enables the window,
  // raises it and stops its timer.
  if (m_bReportMode) EndReportMode();
  if (m_pInfo != nullptr) m_pInfo->OnCancel();
  if (m_pSearchText != nullptr) m_pSearchText->OnCancel();
  // The lists hold plain pointers to the search object, so they let go of it before it is deleted
  // on the next line.
  for (CUpdateScript* list : Lists()) list->SetUserFilters(nullptr);
  m_pUserFilters.reset();
  DestroyWindow();
}

LRESULT CUpdateFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kUpdateTimer) {
    OnIdleUpdateCmdUI();
    return 0;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CUpdateFrame::OnClose() {
  if (m_loop.IsRunning()) {
    // During a modal run, closing the window counts as Cancel: the loop ends with 2 and the window
    // stays, so that its layout can still be read by SaveAndClose.
    m_loop.End(2);
    return;
  }
  CFrameWnd::OnClose();
}

namespace {
// Decides which commands the frame answers itself. A new command needs an entry here as well as in
// IsCommandEnabled and RunCommand; without it OnCmdMsg hands the command on to CFrameWnd.
bool IsFrameCommand(CommandId id) {
  switch (id) {
    case kCmdToggle:
    case kCmdApply:
    case kCmdSaveLocal:
    case kCmdSaveLocalXv1:
    case kCmdFind:
    case kCmdFindNext:
    case kCmdShowDetails:
    case kCmdConflictsOnly:
    case kCmdReport:
    case kCmdExit:
    case kCmdShowGraphical:
    case kCmdCancel:
    case kCmdSearchText:
    case kCmdHelp:
    case kCmdInfo:
    case kCmdToggleAll:
    case kCmdCancelAll:
    case kCmdRetainAll:
    case kCmdFilters:
    case kCmdAbout:
      return true;
    default:
      return false;
  }
}
}  // namespace

BOOL CUpdateFrame::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  // The message's number names one of the frame's commands or another's.
  const CommandId command = CommandIdOfNumber(id);
  if (IsFrameCommand(command)) {
    if (code == CN_UPDATE_COMMAND_UI) {
      if (ui != nullptr) {
        // The state is worked out anew at each request, so menus and toolbar buttons show the
        // present situation without anyone having to tell them of a change.
        ui->Enable(IsCommandEnabled(command));
        ui->SetCheck(IsCommandChecked(command) ? 1 : 0);
      }
      return TRUE;
    }
    if (code == CN_COMMAND) {
      // A command that is disabled at this moment is dropped but still reported as handled, so
      // that nobody further along the route runs it.
      if (IsCommandEnabled(command)) RunCommand(command);
      return TRUE;
    }
    // A probe asks whether the command has a handler; it is answered without running anything.
    if (code == CN_COMMAND_PROBE) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(id, code, ui);
}

bool CUpdateFrame::IsCommandEnabled(CommandId id) {
  const QNOScriptConfiguration* o = m_args.options;
  switch (id) {
    case kCmdApply:
      return UpdateApp().m_bApplyAllowed;
    case kCmdCancel:
    case kCmdExit:
    case kCmdToggleAll:
    case kCmdCancelAll:
    case kCmdRetainAll:
    case kCmdFilters:
    case kCmdHelp:
    case kCmdAbout:
      return true;
    case kCmdSaveLocal:
    case kCmdSaveLocalXv1:
      // Local saving needs the single view. Without a configuration it is allowed; with one,
      // m_bFourthFlag decides.
      return !IsParallel() && (o == nullptr || o->m_bFourthFlag != 0);
    case kCmdToggle:
      return !m_args.readOnly && m_pActive != nullptr && m_pActive->SelectionToggleable();
    case kCmdShowDetails:
    case kCmdShowGraphical:
      // While a search hides the rows it did not match, the detail and graphical switches are
      // locked.
      return !SearchHidesUnmatched();
    case kCmdConflictsOnly: {
      if (!IsParallel()) return false;
      // Stays available while it is switched on, even with no conflict left; otherwise the user
      // could not switch it off again.
      if (m_bConflictsOnly) return true;
      CUpdateScript& left = GetPrimaryList();
      return left.m_nConflicts > 0 ||
             (left.Partner() != nullptr && left.Partner()->m_nConflicts > 0);
    }
    case kCmdFind:
      return true;
    case kCmdFindNext:
      return m_pUserFilters != nullptr && m_pUserFilters->m_bSearchActive != 0;
    case kCmdSearchText:
      // An open search text window keeps the command enabled after the search has ended, because
      // the same command closes that window.
      return m_pSearchText != nullptr ||
             (m_pUserFilters != nullptr && m_pUserFilters->m_bSearchActive != 0);
    case kCmdReport:
      return true;
    case kCmdInfo:
      return m_pInfo != nullptr || m_pActive != nullptr;
    default:
      return false;
  }
}

// Maps a command to its help topic. kNoHelp stands for a command without one; RunCommand then goes
// to the innermost help context, or to the general topic when there is none.
HelpId CUpdateFrame::HelpTopic(CommandId command) {
  switch (command) {
    case kCmdInfo:
      return kHelpInfo;
    case kCmdToggle:
      return kHelpToggle;
    case kCmdApply:
      return kHelpApply;
    case kCmdSaveLocal:
    case kCmdSaveLocalXv1:
      return kHelpSaveLocal;
    case kCmdFind:
    case kCmdFindNext:
      return kHelpFind;
    case kCmdShowDetails:
    case kCmdConflictsOnly:
    case kCmdShowGraphical:
      return kHelpShowFilters;
    case kCmdReport:
      return kHelpReport;
    case kCmdExit:
    case kCmdCancel:
      return kHelpExit;
    case kCmdSearchText:
      return kHelpSearchText;
    case kCmdHelp:
      return kHelpHelpCommand;
    case kCmdFilters:
      return kHelpFilters;
    default:
      return kNoHelp;
  }
}

void CUpdateFrame::HookMenus() {
  QMenuBar* bar = MenuBar();
  if (bar == nullptr) return;
  // The highlighted item is what the help key asks about; a popup, a
  // separator or the menu closing forgets it.
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (menu == nullptr) continue;
    QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* action) {
      m_nHighlighted = action->menu() != nullptr || action->isSeparator()
                           ? kNoCommand
                           : CommandIdOfNumber(action->data().toUInt());
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { m_nHighlighted = kNoCommand; });
  }
}

// The filter switches report their own flags. The two helper windows count as checked while their
// pointer is set, so the check mark goes when the window closes, however it was closed.
bool CUpdateFrame::IsCommandChecked(CommandId id) {
  switch (id) {
    case kCmdShowDetails:
      return m_bShowDetails;
    case kCmdShowGraphical:
      return m_bShowGraphical;
    case kCmdConflictsOnly:
      return m_bConflictsOnly;
    case kCmdSearchText:
      return m_pSearchText != nullptr;
    case kCmdReport:
      return m_bReportMode;
    case kCmdInfo:
      return m_pInfo != nullptr;
    default:
      return false;
  }
}

// Hands the changed lists to the caller's toggle function, with nulls for the right side in a
// single view. The status is recounted afterwards, because that function receives the display
// lists and scripts and may change what the counts rest on. Without such a function neither
// happens.
void CUpdateFrame::RunToggleCallback() {
  if (m_args.toggle == nullptr) return;
  CUpdateScript& left = GetPrimaryList();
  CUpdateScript* right = left.Partner();
  m_args.toggle(left.Displays(), left.Script(), right != nullptr ? right->Displays() : nullptr,
                right != nullptr ? right->Script() : nullptr);
  RecountStatus();
}

void CUpdateFrame::RunCommand(CommandId id) {
  const QNOScriptConfiguration* o = m_args.options;
  // A missing configuration allows toggling. This guards the toggle commands again at the point of
  // action, as RunCommand is also called directly, from the row menu for instance.
  const bool togglingAllowed = o == nullptr || o->m_bTogglingAllowed != 0;
  switch (id) {
    case kCmdApply:
      // Apply just ends the modal loop; the result 0 that RunModal then returns is what tells the
      // caller to go on.
      m_loop.End(0);
      break;
    case kCmdCancel:
    case kCmdExit:
      if (m_loop.IsRunning())
        m_loop.End(2);
      else
        CFrameWnd::OnClose();
      break;
    case kCmdSaveLocal:
    case kCmdSaveLocalXv1:
      if (IsParallel()) break;
      // The window is disabled while the save function runs, so that the user cannot start another
      // command in the middle of it.
      EnableWindow(FALSE);
      if (UpdateApp().m_pSaveLocal != nullptr) UpdateApp().m_pSaveLocal();
      EnableWindow(TRUE);
      break;
    case kCmdToggle: {
      if (!togglingAllowed || m_pActive == nullptr) break;
      // With one row selected, the toggle function runs only if the toggle succeeded. With
      // several, it runs in either case, since some of them may have changed even though the
      // result is false.
      const bool several = m_pActive->SelectedRows().size() > 1;
      const bool ok = m_pActive->ToggleSelection();
      if (several || ok) RunToggleCallback();
      Refresh(false);
      break;
    }
    case kCmdToggleAll:
    case kCmdCancelAll:
    case kCmdRetainAll:
      if (!togglingAllowed) break;
      // Works on the primary list, which in a two-pane review is handed to the toggle function
      // together with its partner.
      GetPrimaryList().MarkAll(id == kCmdToggleAll   ? CUpdateScript::kToggleAll
                               : id == kCmdCancelAll ? CUpdateScript::kCancelAll
                                                     : CUpdateScript::kRetainAll);
      RunToggleCallback();
      Refresh(false);
      break;
    case kCmdFind:
      RunFind();
      break;
    case kCmdFindNext:
      FindNext();
      break;
    case kCmdSearchText:
      ToggleSearchText();
      break;
    case kCmdReport:
      EnterReportMode();
      break;
    case kCmdInfo:
      ToggleInfoWindow();
      break;
    case kCmdFilters:
      if (RunFilterDialog()) {
        // The dialog changes the filters directly, so the frame's flags are read back from them.
        // With the details filter now active, m_bShowDetails becomes false and the menu check goes
        // out.
        m_bShowDetails = !m_filters.Find(kFilterDetails)->IsActive();
        m_bShowGraphical = !m_filters.Find(kFilterGraphicObjects)->IsActive();
        m_bConflictsOnly = m_filters.Find(kFilterUnconflicted)->IsActive();
        Refresh(true);
      }
      break;
    case kCmdShowDetails: {
      auto* f = m_filters.Find(kFilterDetails);
      // Filter and flag are flipped together, so they keep their opposite values; changing one
      // alone would make the check mark contradict the list.
      f->SetActive(!f->IsActive());
      m_bShowDetails = !m_bShowDetails;
      // A filter changes which rows exist, so the rows are rebuilt; toggling a change only needs
      // Refresh(false), which repaints them.
      Refresh(true);
      break;
    }
    case kCmdShowGraphical: {
      auto* a = m_filters.Find(kFilterGraphicObjects);
      auto* b = m_filters.Find(kFilterGraphicProperties);
      a->SetActive(!a->IsActive());
      b->SetActive(!b->IsActive());
      m_bShowGraphical = !m_bShowGraphical;
      Refresh(true);
      break;
    }
    case kCmdConflictsOnly: {
      auto* f = m_filters.Find(kFilterUnconflicted);
      f->SetActive(!f->IsActive());
      m_bConflictsOnly = !m_bConflictsOnly;
      Refresh(true);
      break;
    }
    case kCmdHelp: {
      const std::string& file = UpdateApp().m_strHelpFile;
      if (file.empty()) break;
      // The highlighted menu item decides first, then the innermost help context, then the general
      // topic.
      HelpId topic = HelpTopic(m_nHighlighted);
      if (topic == kNoHelp)
        topic = m_helpContexts.empty() ? kHelpChangeManager : m_helpContexts.back();
      WinHelp(GetSafeHwnd(), file.c_str(), HELP_CONTEXT, topic);
      break;
    }
    case kCmdAbout: {
      const std::string text = ChangeString(kIdsChangeControlManagerCaption);
      AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
      break;
    }
    default:
      break;
  }
  OnIdleUpdateCmdUI();
}

namespace {

// The filter selection dialog: the offered filters by label, checked when
// active; OK switches the changed ones and ends with OK only after a change.
class QNUPFilterSelectionDlg : public CDialog {
 public:
  QNUPFilterSelectionDlg(QNUPChangeManagerFilters& filters, CWnd* parent)
      : CDialog(8031, parent), m_filters(filters) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (!m_list.SubclassDlgItem(9010, this)) return TRUE;
    // The filter set is walked with a cursor it keeps itself, so it has to be rewound before Next
    // is called in the loop.
    m_filters.Reset();
    std::vector<std::pair<std::string, QNUPChangeManagerFilterI*>> items;
    while (QNUPChangeManagerFilterI* f = m_filters.Next()) items.emplace_back(Label(f->Name()), f);
    // Sorted by the label the user reads; the comparison leaves the filter pointer out of account.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [label, f] : items) {
      const int i = m_list.AddString(label.c_str());
      m_list.SetItemData(i, reinterpret_cast<DWORD_PTR>(f));
      m_list.SetCheck(i, f->IsActive() ? 1 : 0);
      // Remembers the state at the start by row number. OnOK compares with it by the same number,
      // so the list must keep its rows in the order in which they were added here.
      m_checks.push_back(f->IsActive());
    }
    return TRUE;
  }
  void OnOK() override {
    bool changed = false;
    for (int i = 0; i < m_list.GetCount(); ++i) {
      const bool on = m_list.GetCheck(i) == 1;
      if (on == m_checks[static_cast<size_t>(i)]) continue;
      reinterpret_cast<QNUPChangeManagerFilterI*>(m_list.GetItemData(i))->SetActive(on);
      changed = true;
    }
    // OK without a change ends like Cancel, which spares the caller a rebuild of the lists.
    EndDialog(changed ? IDOK : IDCANCEL);
  }

 private:
  QNUPChangeManagerFilters& m_filters;
  CCheckListBox m_list;
  std::vector<bool> m_checks;
};

}  // namespace

// --- search ------------------------------------------------------------------

std::vector<CUpdateScript*> CUpdateFrame::Lists() {
  // The primary list comes first, followed by its partner in a two-pane review. Callers can loop
  // over the result without asking which kind of frame this is.
  std::vector<CUpdateScript*> lists;
  CUpdateScript& primary = GetPrimaryList();
  lists.push_back(&primary);
  if (primary.Partner() != nullptr) lists.push_back(primary.Partner());
  return lists;
}

bool CUpdateFrame::SearchHidesUnmatched() const {
  return m_pUserFilters != nullptr && m_pUserFilters->HidesUnmatched();
}

void CUpdateFrame::ClearFound() {
  for (CUpdateScript* list : Lists()) list->ClearFound();
}

void CUpdateFrame::SelectFound() {
  for (CUpdateScript* list : Lists()) list->SelectFound();
}

// Goes on in the list the user worked in last, or in the primary one when none is active. The
// refresh happens on failure too, so that a mark left by the previous match is redrawn.
bool CUpdateFrame::FindNext() {
  CUpdateScript* list = m_pActive != nullptr ? m_pActive : &GetPrimaryList();
  const bool found = list->ShowNextMatch();
  Refresh(false);
  return found;
}

// Marks the matches, then selects and shows the first one. The rows are rebuilt before the record
// is turned into a row number, since the search may hide rows and so shift the numbers.
bool CUpdateFrame::FindAll() {
  CUpdateScript& list = GetPrimaryList();
  Record first = list.FindAllMatches();
  Refresh(true);
  if (first == nullptr) return false;
  if (m_pUserFilters->m_bSelectMatched) list.SelectFound();
  const int row = list.RowOf(first);
  list.Select(row, true);
  list.ApplySelectionRules();
  ScrollListTo(list, row);
  Refresh(false);
  return true;
}

// The same search over both panes. One match on either side is enough for success.
bool CParallelScriptFrame::FindAll() {
  CUpdateScript& left = m_pLeft->List();
  CUpdateScript& right = m_pRight->List();
  Record firstLeft = left.FindAllMatches();
  Record firstRight = right.FindAllMatches();
  Refresh(true);
  if (firstLeft == nullptr && firstRight == nullptr) return false;
  if (m_pUserFilters->m_bSelectMatched) {
    left.SelectFound();
    right.SelectFound();
  }
  const int rowLeft = left.RowOf(firstLeft);
  const int rowRight = right.RowOf(firstRight);
  // A side without a matching row gives a negative number and is not selected.
  if (rowLeft >= 0) left.Select(rowLeft, true);
  if (rowRight >= 0) right.Select(rowRight, true);
  left.ApplySelectionRules();
  // Scrolls to the upper of the two first matches. With rows 12 and 5 that is 5; with -1 and 8 the
  // missing left one is passed over and 8 is taken. Scrolling the right list suffices, as the left
  // one follows it.
  int row = rowLeft;
  if (rowRight >= 0 && (row < 0 || rowRight < row)) row = rowRight;
  ScrollListTo(right, row);
  Refresh(false);
  return true;
}

void CUpdateFrame::RunFind() {
  if (m_pUserFilters == nullptr) return;
  CUserFilterList& search = *m_pUserFilters;
  // Noted before the sheet opens, because the sheet edits the same search object. The old state
  // later decides whether rows hidden by the earlier search have to be brought back.
  const bool wasActive = search.m_bSearchActive != 0;
  INT_PTR answer = IDCANCEL;
  {
    const pm::platform::ScopedResourceHandle resources(ChangesModule());
    CSelectionSheet sheet(search, this, search.m_nStartPage);
    answer = sheet.DoModal();
  }
  if (answer != IDOK) {
    if (wasActive) Refresh(false);
    return;
  }
  if (m_pSearchText != nullptr) m_pSearchText->Refill();
  // The marks of the previous search go before the new one runs; otherwise old matches would stay
  // among the new ones.
  ClearFound();
  if (search.m_bSearchActive) {
    const bool found = search.m_bFindFirst ? FindNext() : FindAll();
    if (!found) {
      const std::string text = ChangeString(kIdsNoMatches);
      AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
      // A search that found nothing is switched off, so that it hides no rows and Find Next
      // becomes unavailable. If a search was active before, the rows are rebuilt without it.
      search.m_bSearchActive = 0;
      if (wasActive) Refresh(true);
    }
  } else {
    // The sheet switched the search off. A rebuild is needed only if one had been active;
    // otherwise repainting is enough.
    Refresh(wasActive);
  }
  OnIdleUpdateCmdUI();
}

// The command opens the window or closes the one that is open. The frame owns the window through a
// plain pointer: it deletes it here when creation fails, and in SearchTextClosed otherwise.
void CUpdateFrame::ToggleSearchText() {
  if (m_pSearchText != nullptr) {
    m_pSearchText->OnCancel();
    return;
  }
  const pm::platform::ScopedResourceHandle resources(ChangesModule());
  auto* window = new CEnglishFilterDlg(this);
  if (!window->Create(8015, this)) {
    delete window;
    return;
  }
  m_pSearchText = window;
  window->ShowWindow(SW_SHOW);
}

// The closing window reports itself here. A window the frame does not know is ignored, and the
// pointer is cleared before the deletion so that nothing finds a dead window.
void CUpdateFrame::SearchTextClosed(CEnglishFilterDlg* window) {
  if (window != m_pSearchText) return;
  m_pSearchText = nullptr;
  delete window;
  OnIdleUpdateCmdUI();
}

namespace {
// Scrolls only when the row is out of sight, and leaves two rows of context above it. With row 10
// at the top, a height of 200 and rows of 16, twelve whole rows fit, 10 to 21: row 15 moves
// nothing, row 30 puts 28 at the top, and row 1 puts 0 there.
void ScrollBox(CUpdateScriptListBox& box, int row) {
  if (row < 0 || box.GetSafeHwnd() == nullptr) return;
  const int top = box.GetTopIndex();
  if (row == top) return;
  RECT client{};
  box.GetClientRect(&client);
  const int height = UpdateApp().m_nRowHeight > 0 ? UpdateApp().m_nRowHeight : 16;
  const int shown = (client.bottom - client.top) / height;
  if (row < top || row >= top + shown) box.SetTopIndex(std::max(0, row - 2));
}
}  // namespace

// There is one list in this frame, so the argument is not looked at.
void CSingleScriptFrame::ScrollListTo(CUpdateScript&, int row) {
  ScrollBox(m_pView->ListBox(), row);
}

void CParallelScriptFrame::ScrollListTo(CUpdateScript& list, int row) {
  // The list is recognised by its address; whatever is not the left list is taken to be the right
  // one.
  ScrollBox(&list == &m_pLeft->List() ? m_pLeft->ListBox() : m_pRight->ListBox(), row);
}

// --- information window --------------------------------------------------------

void CUpdateFrame::ToggleInfoWindow() {
  if (m_pInfo != nullptr) {
    m_pInfo->OnCancel();
    return;
  }
  CUpdateScript& left = GetPrimaryList();
  const pm::platform::ScopedResourceHandle resources(ChangesModule());
  // Owned by the frame in the same way as the search text window: deleted here if it cannot be
  // created, later by InfoWindowClosed.
  auto* window = new CObjectInfoDlg(this, &left, left.Partner());
  if (!window->Create(2053, this)) {
    delete window;
    return;
  }
  m_pInfo = window;
  window->ShowWindow(SW_SHOW);
  CUpdateScript* active = m_pActive != nullptr ? m_pActive : &left;
  window->ShowInfoForRow(active, -1);
  // If no row is shown after the call above, the window opens with the statistics instead of
  // staying empty.
  if (window->ShownRow() < 0) window->AddStatistics(&left, true);
  OnIdleUpdateCmdUI();
}

void CUpdateFrame::InfoWindowClosed(CObjectInfoDlg* window) {
  if (window != m_pInfo) return;
  m_pInfo = nullptr;
  delete window;
  OnIdleUpdateCmdUI();
}

void CUpdateFrame::ShowSelectionInfo(CUpdateScript* list) {
  if (m_pInfo == nullptr || list == nullptr) return;
  // Of several selected rows, the topmost in the returned order is shown. An empty selection
  // leaves the window with what it had.
  const std::vector<int> rows = list->SelectedRows();
  if (rows.empty()) return;
  m_pInfo->ShowInfoForRow(list, rows.front());
}

// --- reports -----------------------------------------------------------------

namespace {

// The report browser calls this plain function, which has no frame of its own and so goes by the
// application's current frame. A null record is taken as the end of the session: report mode is
// left and the frame comes to the front. Otherwise the record is filled with the repository's
// handle.
int ReportSession(KWBRSESSION* record) {
  if (record == nullptr) {
    if (CUpdateFrame* frame = UpdateApp().m_pCurrentFrame) {
      frame->EndReportMode();
      frame->BringWindowToTop();
    }
    return 1;
  }
  record->session = static_cast<LONG_PTR>(UpdateApp().m_nRepository);
  record->reserved1 = 0;
  record->reserved2 = 0;
  record->reserved3 = 0;
  return 1;
}

void ReportMessage(const char*) {}

void ReportIdle(HWND, UINT, UINT_PTR, DWORD) { KwBrowseProcessIdle(); }

}  // namespace

// Report mode needs both steps: the browser is opened, and only if that succeeds is the report
// server registered. If either fails, EndReportMode undoes what was done. Entering twice has no
// effect.
void CUpdateFrame::EnterReportMode() {
  if (m_bReportMode) return;
  std::string folder;
  // For another kind of repository the cast gives null and the folder stays empty.
  if (auto* plugin = dynamic_cast<CQNPluginRepository*>(CQNObject::m_pCurrentRepository))
    folder = plugin->GetAppDataDirectory().c_str();
  if (KwBrowse(GetSafeHwnd(), &ReportSession, &ReportMessage, nullptr, 0, 16, folder.c_str()) !=
          0 &&
      KwBrowseRegisterReportServer(ChangeString(kIdsUpdateScriptReports).c_str(), 0, "", 0,
                                   &ReportServer) != 0) {
    m_bReportMode = true;
    // While reports are open, a timer of 100 milliseconds gives the browser its idle time through
    // ReportIdle.
    m_nReportTimer = SetTimer(1, 100, &ReportIdle);
  }
  if (!m_bReportMode) EndReportMode();
  OnIdleUpdateCmdUI();
}

// Also serves as clean-up after a failed start, which is why it copes with a timer that was never
// set. The server is unregistered under the same text it was registered with; the two have to stay
// alike.
void CUpdateFrame::EndReportMode() {
  EnableWindow(TRUE);
  BringWindowToTop();
  if (m_nReportTimer != 0) KillTimer(m_nReportTimer);
  m_nReportTimer = 0;
  KwBrowseUnregisterReportServer(ChangeString(kIdsUpdateScriptReports).c_str(), 0);
  m_bReportMode = false;
}

// Made at first use and kept, so the name offered in FillReportList is the one RunReport compares
// with later. Side 0 is the primary list. Side 1 takes the partner and may be asked for in a
// two-pane frame only.
CStructuredReport& CUpdateFrame::Structured(int side) {
  auto& holder = m_pStructured[side];
  if (!holder) {
    CUpdateScript& list = side == 0 ? GetPrimaryList() : *GetPrimaryList().Partner();
    holder = std::make_unique<CStructuredReport>(list.Displays(), list.Script());
  }
  return *holder;
}

// The name of a report is also its key: RunReport compares the same literals, so a name changed
// here has to be changed there. The filtered report is offered just while a search hides rows.
void CSingleScriptFrame::FillReportList(HRTM table) {
  CUpdateScript& list = m_pView->List();
  const std::string heading = m_pView->HeadingText();
  AddReport(table, "Script with Details",
            ReportDefinition(kIdsFullScriptRows, heading, list.m_nOperations));
  AddReport(table, "Script", ReportDefinition(kIdsSummaryScriptRows, heading, list.m_nTopLevel));
  AddReport(table, Structured(0).Name(), ChangeString(kIdsStructuredReport));
  if (SearchHidesUnmatched())
    AddReport(table, "Filtered Script",
              ReportDefinition(kIdsFilteredScriptRows, heading, list.m_nVisible));
}

int CSingleScriptFrame::RunReport(HRTM* result, const std::string& name, LONG_PTR connection,
                                  ReportProgress progress) {
  CUpdateScript& list = m_pView->List();
  const std::string heading = m_pView->HeadingText();
  if (name == "Script with Details")
    return UpdateScriptReport(list, heading, RowFilter::kEvery, connection, progress, result);
  if (name == "Script")
    return UpdateScriptReport(list, heading, RowFilter::kTopLevel, connection, progress, result);
  if (name == Structured(0).Name()) return Structured(0).Build(connection, progress, result);
  if (name == "Filtered Script")
    return UpdateScriptReport(list, heading, RowFilter::kVisible, connection, progress, result);
  // The answer for a name that none of the comparisons above recognised.
  return 3;
}

void CParallelScriptFrame::FillReportList(HRTM table) {
  CUpdateScript& left = m_pLeft->List();
  CUpdateScript& right = m_pRight->List();
  const std::string lh = m_pLeft->HeadingText();
  const std::string rh = m_pRight->HeadingText();
  const bool hides = SearchHidesUnmatched();
  // Reports that would have no rows are left out of the list. The two structured ones are offered
  // whatever the counts are.
  if (left.m_nOperations > 0)
    AddReport(table, "File Changes with Details",
              ReportDefinition(kIdsFullScriptRows, lh, left.m_nOperations));
  if (left.m_nTopLevel > 0)
    AddReport(table, "File changes", ReportDefinition(kIdsSummaryScriptRows, lh, left.m_nTopLevel));
  if (left.m_nVisible > 0 && hides)
    AddReport(table, "File changes filtered",
              ReportDefinition(kIdsFilteredScriptRows, lh, left.m_nVisible));
  AddReport(table, Structured(0).Name(), ChangeString(kIdsStructuredReport));
  if (right.m_nOperations > 0)
    AddReport(table, "Server Changes with Details",
              ReportDefinition(kIdsFullScriptRows, rh, right.m_nOperations));
  if (right.m_nTopLevel > 0)
    AddReport(table, "Server changes",
              ReportDefinition(kIdsSummaryScriptRows, rh, right.m_nTopLevel));
  if (right.m_nVisible > 0 && hides)
    AddReport(table, "Server changes filtered",
              ReportDefinition(kIdsFilteredScriptRows, rh, right.m_nVisible));
  AddReport(table, Structured(1).Name(), ChangeString(kIdsStructuredReport));
  if (right.m_nConflicts > 0)
    AddReport(table, "Conflicts",
              ReportDefinition(kIdsConflictingOperationsRows, "", right.m_nConflicts));
  if (const long matches = CountMatches(m_args.target); matches > 0)
    AddReport(table, "Matches", ReportDefinition(kIdsMatchingObjectsRows, "", matches));
}

int CParallelScriptFrame::RunReport(HRTM* result, const std::string& name, LONG_PTR connection,
                                    ReportProgress progress) {
  CUpdateScript& left = m_pLeft->List();
  CUpdateScript& right = m_pRight->List();
  const std::string lh = m_pLeft->HeadingText();
  const std::string rh = m_pRight->HeadingText();
  // Ties each script report's name to its list, heading and row filter. The names must match those
  // in FillReportList letter for letter.
  const struct {
    const char* name;
    CUpdateScript* list;
    const std::string* heading;
    RowFilter filter;
  } scripts[] = {{"Server Changes with Details", &right, &rh, RowFilter::kEvery},
                 {"Server changes", &right, &rh, RowFilter::kTopLevel},
                 {"Server changes filtered", &right, &rh, RowFilter::kVisible},
                 {"File Changes with Details", &left, &lh, RowFilter::kEvery},
                 {"File changes", &left, &lh, RowFilter::kTopLevel},
                 {"File changes filtered", &left, &lh, RowFilter::kVisible}};
  for (const auto& s : scripts)
    if (name == s.name)
      return UpdateScriptReport(*s.list, *s.heading, s.filter, connection, progress, result);
  if (name == Structured(0).Name()) return Structured(0).Build(connection, progress, result);
  if (name == Structured(1).Name()) return Structured(1).Build(connection, progress, result);
  if (name == "Conflicts") return ConflictsReport(left, connection, progress, result);
  if (name == "Matches") return MatchReport(m_args.target, connection, progress, result);
  return 3;
}

bool CUpdateFrame::RunFilterDialog() {
  const pm::platform::ScopedResourceHandle resources(ChangesModule());
  QNUPFilterSelectionDlg dialog(m_filters, this);
  // True only after a filter was really switched, since the dialog ends with Cancel otherwise; the
  // caller rebuilds the rows on this answer.
  return dialog.DoModal() == IDOK;
}

// The text is finished before the clipboard is opened and emptied, so running out of memory leaves
// the user's old clipboard content in place.
void CUpdateFrame::CopyToClipboard() {
  std::string text;
  try {
    text = ClipboardText();
    // A text over the limit takes the same path as a real allocation failure: with a limit of 10,
    // a text of 11 bytes brings the message and 10 bytes are still copied.
    if (text.size() > g_clipboardLimit) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    const std::string message = ChangeString(kIdsOutOfMemory);
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONSTOP);
    return;
  }
  // Handed over with its length; the service keeps a terminated copy.
  if (!OpenClipboard(GetSafeHwnd())) return;
  EmptyClipboard();
  pm::platform::SetClipboardText(text);
  CloseClipboard();
}

// --- single frame ---------------------------------------------------------------

QWidget* CSingleScriptFrame::CreateClient() {
  m_pView = std::make_unique<CScriptView>(this, CScriptView::kSingle);
  if (!m_pView->CreateView(this, m_args.displays1, m_args.script1)) return nullptr;
  CUpdateScript& list = m_pView->List();
  list.SetReadOnly(m_args.readOnly);
  // The order is built once, here; the rebuilds that follow a filter or a search go through
  // Refresh.
  list.BuildOrder();
  Refresh(true);
  m_pView->Activate(true);
  return m_pView->GetWidget();
}

// With rebuild, the set of rows is worked out anew and the list box refilled; without it, the
// existing rows are repainted. Use the first after a change to what is listed and the second after
// a change to how rows look.
void CSingleScriptFrame::Refresh(bool rebuild) {
  CUpdateScript& list = m_pView->List();
  if (rebuild) {
    // The record shown in the information window is noted before the rebuild, because its row
    // number may change; Reselect then finds it by record.
    const Record shown = m_pInfo != nullptr ? m_pInfo->ShownRecord(0) : nullptr;
    list.Rebuild();
    m_pView->ListBox().SyncRows();
    if (m_pInfo != nullptr) m_pInfo->Reselect(&list, shown);
  } else if (QWidget* w = m_pView->ListBox().GetWidget()) {
    w->update();
    // In a Qt item view the rows are painted on the viewport, a separate widget, so that is
    // updated as well.
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->viewport()->update();
  }
}

std::string CSingleScriptFrame::ClipboardText() {
  CUpdateScript& list = m_pView->List();
  std::string text;
  for (int i = 0; i < list.RowCount(); ++i) text += list.RowText(i) + "\r\n";
  return text;
}

// --- parallel frame -------------------------------------------------------------

QWidget* CParallelScriptFrame::CreateClient() {
  if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return nullptr;
  // The left pane takes displays1 and script1, the right one displays2 and script2; their kinds
  // decide the headings and the pair mode.
  m_pLeft = std::make_unique<CScriptView>(this, CScriptView::kPassive);
  m_pRight = std::make_unique<CScriptView>(this, CScriptView::kActive);
  if (!m_pLeft->CreateView(&m_splitter, m_args.displays1, m_args.script1)) return nullptr;
  if (!m_pRight->CreateView(&m_splitter, m_args.displays2, m_args.script2)) return nullptr;
  // At least 2, so that half the width still leaves one pixel for the left pane.
  const int width = std::max<int>(m_rect.right - m_rect.left, 2);
  const int height = std::max<int>(m_rect.bottom - m_rect.top, 1);
  // A stored width wins over the half. At 900 pixels with nothing stored the panes get 450 each; a
  // stored 1000 would leave nothing for the right pane, which then gets 1.
  const int left = m_nLeftPaneWidth >= 1 ? m_nLeftPaneWidth : width / 2;
  m_splitter.SetPane(0, 0, m_pLeft.get(), SIZE{left, height});
  m_splitter.SetPane(0, 1, m_pRight.get(), SIZE{std::max(width - left, 1), height});
  m_splitter.SetColumnInfo(0, left, 0);
  m_splitter.SetColumnInfo(1, std::max(width - left, 1), 0);
  m_splitter.RecalcLayout();
  // The stored value is put aside before it is overwritten with the provisional one. AfterShow
  // needs to know whether the user had a width at all.
  m_nStoredLeft = m_nLeftPaneWidth;
  m_nLeftPaneWidth = left;
  CUpdateScript& l = m_pLeft->List();
  CUpdateScript& r = m_pRight->List();
  // The lists must know each other before the order is built: the left list is the one built and
  // rebuilt, and the right box is refilled after it without a rebuild of its own.
  l.SetPartner(&r);
  r.SetPartner(&l);
  l.BuildOrder();
  // The left list scrolls with the right one (and back).
  auto* lv = qobject_cast<QAbstractItemView*>(m_pLeft->ListBox().GetWidget());
  auto* rv = qobject_cast<QAbstractItemView*>(m_pRight->ListBox().GetWidget());
  if (lv != nullptr && rv != nullptr) {
    // One scroll bar, the right one, serves both panes; the left list can still be scrolled by
    // keys or wheel and takes the right one along.
    lv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two connections call each other but come to rest, since a scroll bar reports just a real
    // change of value: once both lists have the same top row, nothing more is sent.
    QObject::connect(rv->verticalScrollBar(), &QScrollBar::valueChanged, lv, [this](int) {
      m_pLeft->ListBox().SetTopIndex(m_pRight->ListBox().GetTopIndex());
    });
    QObject::connect(lv->verticalScrollBar(), &QScrollBar::valueChanged, rv, [this](int) {
      m_pRight->ListBox().SetTopIndex(m_pLeft->ListBox().GetTopIndex());
    });
  }
  Refresh(true);
  m_pLeft->Activate(true);
  // Under the panes, the note of the user's changes that go with a change
  // not stored.
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_splitter.GetWidget(), 1);
  // A long note scrolls rather than squeezing the lists.
  auto* scroll = new QScrollArea(client);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(120);
  auto* note = new QLabel;
  note->setObjectName(QStringLiteral("cancelledTogether"));
  note->setWordWrap(true);
  // Plain text, so that characters in the names that look like markup are shown as they are.
  note->setTextFormat(Qt::PlainText);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note->setMargin(4);
  scroll->setWidget(note);
  layout->addWidget(scroll, 0);
  // Keeps the scroll area, not the label in it; ShowCancelledTogether casts it back to that type
  // and takes the label from it.
  m_pNote = scroll;
  ShowCancelledTogether();
  return client;
}

// Sets the note from the current cancelled changes. Before CreateClient has made the note this
// does nothing. An empty text hides both label and scroll area, which gives their space back to
// the lists.
void CParallelScriptFrame::ShowCancelledTogether() {
  auto* scroll = static_cast<QScrollArea*>(m_pNote);
  auto* note = scroll != nullptr ? static_cast<QLabel*>(scroll->widget()) : nullptr;
  if (note == nullptr) return;
  const std::string text = pm::repomodels::CancelledTogetherNote();
  note->setText(QString::fromStdString(text));
  note->setHidden(text.empty());
  scroll->setHidden(text.empty());
}

void CParallelScriptFrame::Refresh(bool rebuild) {
  if (rebuild) {
    const Record shown = m_pInfo != nullptr ? m_pInfo->ShownRecord(0) : nullptr;
    // Rebuilding the left list is enough for both panes; both boxes are then refilled, so that
    // equal row numbers stand beside each other.
    m_pLeft->List().Rebuild();
    m_pLeft->ListBox().SyncRows();
    m_pRight->ListBox().SyncRows();
    if (m_pInfo != nullptr) m_pInfo->Reselect(&m_pLeft->List(), shown);
    return;
  }
  for (CScriptView* v : {m_pLeft.get(), m_pRight.get()})
    if (auto* view = qobject_cast<QAbstractItemView*>(v->ListBox().GetWidget()))
      view->viewport()->update();
}

// Settles the pane widths that CreateClient could only estimate. With 700 stored and a client
// width of 600, the left pane gets 599 and the right one 1; with nothing stored and a width of 901
// they get 450 and 451.
void CParallelScriptFrame::AfterShow() {
  // The panes as the shown window divides them: the stored left width, or
  // half the client width.
  QWidget* client = m_splitter.GetWidget();
  const int width = client != nullptr ? client->width() : 0;
  if (width < 2) return;
  const int left = m_nStoredLeft >= 1 ? std::min(m_nStoredLeft, width - 1) : width / 2;
  m_splitter.SetColumnInfo(0, left, 0);
  m_splitter.SetColumnInfo(1, width - left, 0);
  m_splitter.RecalcLayout();
  m_nLeftPaneWidth = left;
}

// Asks the splitter, which knows where the user has dragged the bar; without a positive answer the
// last known width is kept for the settings.
int CParallelScriptFrame::CurrentLeftPaneWidth() {
  int current = 0, minimum = 0;
  m_splitter.GetColumnInfo(0, current, minimum);
  return current > 0 ? current : m_nLeftPaneWidth;
}

// Runs after a toggle. Besides the counts of both lists the note is renewed, since toggling may
// change which changes are cancelled together.
void CParallelScriptFrame::RecountStatus() {
  m_pLeft->List().RecountStatus();
  m_pRight->List().RecountStatus();
  ShowCancelledTogether();
}

// One line per row pair, left and right text parted by a tab, so that a spreadsheet takes it as
// two columns. The shorter side is filled with empty cells: with 3 rows on the left and 5 on the
// right, the last two lines start with the tab.
std::string CParallelScriptFrame::ClipboardText() {
  CUpdateScript& l = m_pLeft->List();
  CUpdateScript& r = m_pRight->List();
  std::string text;
  const int rows = std::max(l.RowCount(), r.RowCount());
  for (int i = 0; i < rows; ++i) {
    text += i < l.RowCount() ? l.RowText(i) : std::string();
    text += '\t';
    text += i < r.RowCount() ? r.RowText(i) : std::string();
    text += "\r\n";
  }
  return text;
}
