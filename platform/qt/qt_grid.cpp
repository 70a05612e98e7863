/*
 * Shows a grid core in a Qt widget: it turns mouse, wheel and key events into calls on the grid or
 * its driver and paints the cells through GDI-style calls into a back buffer. The scroll position
 * is the pair topRow_ and leftCol_, numbered from 1, while row 0 and column 0 are headings that
 * stay in place. UpdateScrollBars brings that pair, the two bars and the view size into agreement,
 * so code that changes the position or the grid's size calls it afterwards. Open lists belong to
 * the cell controls; SyncDropDown runs after input and makes one reused pop-up follow the current
 * cell's control. Heading lists take a separate path, marked by dropHeader_, because a heading is
 * not the current cell.
 */
#include "platform/qt/qt_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/core/codepage.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/gridcontrols.h"

namespace pm::platform::ui {

namespace {

// The list of a combo or check-list cell control (null for other cells) and
// whether it is open.
CGXListBox* ListOf(CGXControl* control, bool* dropped, bool* checks) {
  // A null control fails both casts and reaches the last return. Both flags are written on every
  // path, so callers may read them even when null comes back.
  if (auto* combo = dynamic_cast<CGXComboBox*>(control)) {
    *dropped = combo->IsDropped() != FALSE;
    *checks = false;
    return &combo->List();
  }
  if (auto* list = dynamic_cast<CGXCheckListComboBox*>(control)) {
    *dropped = list->IsDropped() != FALSE;
    *checks = true;
    return &list->List();
  }
  *dropped = *checks = false;
  return nullptr;
}

// The pop-up of a drop-down cell: Enter takes the current line (in a list of
// check boxes, where Space and a click tick a line, it closes the list with
// the ticks made), Escape closes, a click takes the clicked line.
class DropDownPopup : public QListWidget {
 public:
  DropDownPopup(QWidget* owner, std::function<void(int)> pick, std::function<void()> close)
      : QListWidget(owner), pick_(std::move(pick)), close_(std::move(close)) {
    // As a pop-up this is a window of its own, so it can reach beyond the grid's edges and Qt
    // hides it on a click elsewhere.
    setWindowFlags(Qt::Popup);
    // The view keeps one pop-up and refills it for each opening, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick_(row(item)); });
  }
  // Set by the view around its own hide() calls. Without it hideEvent would call close_ again from
  // inside the close that is already running.
  bool closing = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // ShowDropDownPopup gives lines a check state only for check lists, so a valid state here
        // tells the two kinds of list apart.
        if (currentItem() != nullptr && currentItem()->data(Qt::CheckStateRole).isValid())
          close_();
        else if (currentRow() >= 0)
          pick_(currentRow());
        return;
      case Qt::Key_Space:
        // In a check list this toggles the line and the list stays open; in a plain combo the same
        // call takes the line and closes.
        if (currentRow() >= 0) pick_(currentRow());
        return;
      case Qt::Key_Escape:
      case Qt::Key_F4:
        close_();
        return;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // Only with Alt do the arrows close the list; plain arrows go on to the base class, which
        // moves the current line.
        if (event->modifiers() & Qt::AltModifier) {
          close_();
          return;
        }
        break;
      default:
        break;
    }
    QListWidget::keyPressEvent(event);
  }
  // Closed by a click elsewhere (the pop-up hides itself).
  void hideEvent(QHideEvent* event) override {
    QListWidget::hideEvent(event);
    if (!closing) close_();
  }

 private:
  std::function<void(int)> pick_;
  std::function<void()> close_;
};

}  // namespace

GridView::GridView(CGXGridCore& grid, QWidget* parent)
    : QWidget(parent), grid_(grid), driver_(grid) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt then does not erase the widget before painting, so paintEvent has to cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the sizing cursor over header borders
  vbar_ = new QScrollBar(Qt::Vertical, this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {vbar_, hbar_}) {
    // Clicking a bar must leave the keyboard with the grid.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
  }
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
    // UpdateScrollBars sets the ranges and values itself, and each change fires this signal;
    // syncing_ keeps those from being taken for the user's scrolling.
    if (syncing_) return;
    // The bar's value is the row number itself, not a pixel offset, and row 0 is the heading,
    // hence the floor of 1.
    topRow_ = static_cast<ROWCOL>(std::max(1, value));
    // At the end the grid may have more rows to load.
    if (value >= vbar_->maximum()) NeedRows(grid_.GetRowCount() + PageRows());
    // Rows just loaded lengthen the bar's range, so it can be scrolled further.
    UpdateScrollBars();
    update();
  });
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    leftCol_ = static_cast<ROWCOL>(std::max(1, value));
    update();
  });
  // Both callbacks capture this view, so the destructor has to take them back out of the grid.
  grid_.SetRedrawCall([this] { update(); });
  grid_.SetScrollInViewCall([this](ROWCOL row, ROWCOL col) { ScrollInView(row, col); });
}

QListWidget* GridView::DropDownList() const {
  return dropList_ && dropList_->isVisible() ? dropList_.data() : nullptr;
}

// Compares what the current control says about its list with what is on screen, then shows or
// hides the pop-up to match. Calling it again with nothing changed does no harm, so event handlers
// call it freely at their end.
void GridView::SyncDropDown() {
  // An open heading list is left alone, as the current cell's control knows nothing of it. Once it
  // is gone the flag is dropped and the current cell is looked at as usual.
  if (dropHeader_) {
    if (DropDownList()) return;
    dropHeader_ = false;
  }
  CGXControl* control = grid_.GetCurrentCellControl();
  bool dropped = false, checks = false;
  CGXListBox* list = ListOf(control, &dropped, &checks);
  const bool shown = DropDownList() != nullptr;
  if (!list || !dropped) {
    if (shown) {
      static_cast<DropDownPopup*>(dropList_.data())->closing = true;
      dropList_->hide();
      static_cast<DropDownPopup*>(dropList_.data())->closing = false;
    }
    dropControl_ = nullptr;
    return;
  }
  // Already open for this control: filling it again would throw away the line the user has moved
  // to.
  if (shown && dropControl_ == control) return;
  ROWCOL r = 0, c = 0;
  grid_.GetCurrentCell(&r, &c);
  ShowDropDownPopup(control, list, checks, CellRect(r, c));
}

// Opens the list of a column heading whose style names a combo control. Other cells, other
// controls and read-only headings are ignored.
void GridView::OpenHeaderList(ROWCOL row, ROWCOL col) {
  if (row != 0 || col < 1) return;
  CGXStyle st;
  grid_.ComposeStyleRowCol(row, col, &st);
  auto* combo = dynamic_cast<CGXComboBox*>(grid_.GetRegisteredControl(st.GetControl()));
  // Init below points the control at the heading. Doing that to the control serving the current
  // cell would pull it away from that cell.
  if (!combo || combo == grid_.GetCurrentCellControl() || st.GetReadOnly()) return;
  combo->Init(row, col);
  combo->ShowDropDown(TRUE);
  // Has to be set before the list is used, since PickDropDownLine turns down a control that is
  // neither a heading's nor the current cell's.
  dropHeader_ = true;
  ShowDropDownPopup(combo, &combo->List(), false, CellRect(row, col));
}

// Fills the pop-up from the control's list, sizes it and places it under the cell, which is given
// in widget coordinates. The control's list stays the real one; the pop-up holds a copy of its
// text and ticks.
void GridView::ShowDropDownPopup(CGXControl* control, CGXListBox* list, bool checks,
                                 const RECT& cell) {
  if (!dropList_)
    dropList_ = new DropDownPopup(
        this, [this](int line) { PickDropDownLine(line); }, [this] { CloseDropDown(); });
  dropControl_ = control;
  dropList_->clear();
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(pm::cp1252::ToUtf8(list->GetText(i))));
    if (checks) {
      // The role is set for check lists alone, which is also what the pop-up's Enter key goes by.
      item->setData(Qt::CheckStateRole, list->GetCheck(i) ? Qt::Checked : Qt::Unchecked);
      if (!list->IsEnabled(i)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    dropList_->addItem(item);
  }
  // With nothing selected GetCurSel is negative, and the first line becomes the current one.
  dropList_->setCurrentRow(std::max(0, list->GetCurSel()));
  // For an empty list Qt's size hint is -1, so the font height stands in.
  const int lineHeight = std::max(dropList_->sizeHintForRow(0), fontMetrics().height());
  // An empty list still gets one line of height; a list of 30 lines gets 8 and scrolls.
  const int lines = std::clamp(list->GetCount(), 1, 8);
  // At least as wide as the cell, or wider if the longest text with 24 spare pixels needs it.
  const int width = std::max<int>(cell.right - cell.left, dropList_->sizeHintForColumn(0) + 24);
  dropList_->resize(width, lines * lineHeight + 2 * dropList_->frameWidth());
  // The pop-up is a top-level window, so its position must be in screen coordinates.
  dropList_->move(mapToGlobal(QPoint(cell.left, cell.bottom)));
  dropList_->show();
  dropList_->setFocus();
}

void GridView::PickDropDownLine(int line) {
  CGXControl* control = dropControl_;
  // The current cell may have changed since the list opened; a line picked for a control no longer
  // in charge is dropped.
  if (!control || (!dropHeader_ && control != grid_.GetCurrentCellControl())) return;
  if (auto* list = dynamic_cast<CGXCheckListComboBox*>(control)) {
    // A tick is copied back from the control's list rather than flipped in the pop-up, so the two
    // cannot drift apart. The list stays open for more ticks.
    if (list->ToggleCheck(line) && dropList_ && dropList_->item(line))
      dropList_->item(line)->setData(Qt::CheckStateRole,
                                     list->List().GetCheck(line) ? Qt::Checked : Qt::Unchecked);
    update();
    return;
  }
  auto* combo = dynamic_cast<CGXComboBox*>(control);
  if (!combo || line < 0 || line >= combo->List().GetCount()) return;
  combo->List().SetCurSel(line);
  // The selection must be in place first, because the control takes its new value from the list
  // passed here.
  combo->OnStoreDroppedList(&combo->List());
  if (dropHeader_) combo->Store();  // a header is never current: nothing stores it later
  if (auto* edit = dynamic_cast<CGXEditControl*>(control)) edit->SetSel(0, -1);
  CloseDropDown();
}

// Reached from keys, from a picked line and from the pop-up hiding itself. It closes both sides,
// the window and the control's own dropped state, and hands the keyboard back to the grid.
void GridView::CloseDropDown() {
  CGXControl* control = dropControl_;
  const bool header = dropHeader_;
  // The state is copied and cleared before anything is hidden or called, so a call that comes back
  // here finds no open list.
  dropControl_ = nullptr;
  dropHeader_ = false;
  if (dropList_ && dropList_->isVisible()) {
    static_cast<DropDownPopup*>(dropList_.data())->closing = true;
    dropList_->hide();
    static_cast<DropDownPopup*>(dropList_.data())->closing = false;
  }
  // Without this the control would still report its list as dropped, and the next SyncDropDown
  // would open the pop-up again.
  if (control && (header || control == grid_.GetCurrentCellControl())) control->ShowDropDown(FALSE);
  setFocus();
  update();
}

GridView::~GridView() {
  // The pop-up is a child and goes only after this destructor has run; its close callback must not
  // fire then, as it uses members of this object.
  if (dropList_) static_cast<DropDownPopup*>(dropList_.data())->closing = true;
  grid_.SetRedrawCall(nullptr);
  grid_.SetScrollInViewCall(nullptr);
}

// Positions below 1 become 1, and positions too far down or right are pulled back by
// UpdateScrollBars.
void GridView::SetTopLeft(ROWCOL row, ROWCOL col) {
  topRow_ = row < 1 ? 1 : row;
  leftCol_ = col < 1 ? 1 : col;
  UpdateScrollBars();
  update();
}

// Goes by the flag vShown_, not by the bar widget, so the result is right as soon as
// UpdateScrollBars has set the flag.
int GridView::ViewWidth() const {
  return std::max(0, width() - (vShown_ ? vbar_->sizeHint().width() : 0));
}

int GridView::ViewHeight() const {
  return std::max(0, height() - (hShown_ ? hbar_->sizeHint().height() : 0));
}

// Finds the furthest scroll position by walking up from the last row while whole rows still fit.
// With 100 pixels below the heading and 20 rows of 20 pixels, rows 16 to 20 fill the space and the
// result is 16. A last row taller than the space is still returned, and an empty grid gives 1.
ROWCOL GridView::MaxTopRow() const {
  const int avail = ViewHeight() - grid_.GetRowHeight(0);
  ROWCOL top = grid_.GetRowCount();
  if (top == 0) return 1;
  int used = grid_.GetRowHeight(top);
  while (top > 1 && used + grid_.GetRowHeight(top - 1) <= avail) used += grid_.GetRowHeight(--top);
  return top;
}

ROWCOL GridView::MaxLeftCol() const {
  const int avail = ViewWidth() - grid_.GetColWidth(0);
  ROWCOL left = grid_.GetColCount();
  if (left == 0) return 1;
  int used = grid_.GetColWidth(left);
  while (left > 1 && used + grid_.GetColWidth(left - 1) <= avail) used += grid_.GetColWidth(--left);
  return left;
}

// Counts the whole rows that fit from topRow_ down, which is the step for the page keys. With 110
// pixels free, three loaded rows of 20 and a default height of 20, it counts 3 and then 50 / 20 =
// 2 more, so 5.
ROWCOL GridView::PageRows() const {
  const int avail = ViewHeight() - grid_.GetRowHeight(0);
  ROWCOL n = 0;
  int used = 0;
  for (ROWCOL r = topRow_; r <= grid_.GetRowCount(); ++r) {
    const int h = grid_.GetRowHeight(r);
    if (used + h > avail) break;
    used += h;
    // Hidden rows have no height and do not count towards the page.
    if (h > 0) ++n;
  }
  // Past the loaded rows, rows of the default height.
  if (used < avail && grid_.GetDefaultRowHeight() > 0)
    n += static_cast<ROWCOL>((avail - used) / grid_.GetDefaultRowHeight());
  // A window too small for one row still pages by one, so the page keys keep moving.
  return std::max<ROWCOL>(n, 1);
}

// Decides which bars show, pulls the scroll position back into range and then sets the bars from
// it. The steps depend on each other in that order.
void GridView::UpdateScrollBars() {
  if (syncing_) return;
  syncing_ = true;
  const int extentV = vbar_->sizeHint().width(), extentH = hbar_->sizeHint().height();
  auto rowsFit = [&](int h) {
    int y = grid_.GetRowHeight(0);
    for (ROWCOL r = 1; r <= grid_.GetRowCount(); ++r)
      if ((y += grid_.GetRowHeight(r)) > h) return false;
    return true;
  };
  auto colsFit = [&](int w) {
    int x = grid_.GetColWidth(0);
    for (ROWCOL c = 1; c <= grid_.GetColCount(); ++c)
      if ((x += grid_.GetColWidth(c)) > w) return false;
    return true;
  };
  const bool allowV = grid_.IsScrollBarShown(SB_VERT) != FALSE;
  const bool allowH = grid_.IsScrollBarShown(SB_HORZ) != FALSE;
  // Each bar takes room from the other direction, so the vertical one is decided twice. Take
  // 16-pixel bars, a 200 by 200 widget and cells 250 wide and 195 high: rows fit at first, the
  // columns do not, and with 184 pixels left the rows no longer fit either. No third pass is
  // needed, since the second can only add the vertical bar when the horizontal one is already
  // there.
  bool needV = allowV && (topRow_ > 1 || !rowsFit(height()));
  const bool needH = allowH && (leftCol_ > 1 || !colsFit(width() - (needV ? extentV : 0)));
  needV = allowV && (topRow_ > 1 || !rowsFit(height() - (needH ? extentH : 0)));
  // The flags must be set before MaxTopRow, MaxLeftCol and PageRows are called, because those
  // measure through ViewWidth and ViewHeight.
  vShown_ = needV;
  hShown_ = needH;
  vbar_->setGeometry(width() - extentV, 0, extentV, height() - (needH ? extentH : 0));
  hbar_->setGeometry(0, height() - extentH, width() - (needV ? extentV : 0), extentH);
  vbar_->setVisible(needV);
  hbar_->setVisible(needH);
  const ROWCOL maxTop = MaxTopRow(), maxLeft = MaxLeftCol();
  // After rows are removed or the window grows, the old position may leave empty space below the
  // last row; this moves it back.
  if (topRow_ > maxTop) topRow_ = maxTop;
  if (leftCol_ > maxLeft) leftCol_ = maxLeft;
  // Qt's bars count in int, so larger row numbers are capped instead of turning negative in the
  // cast.
  const auto toInt = [](ROWCOL v) {
    return static_cast<int>(std::min<ROWCOL>(v, std::numeric_limits<int>::max()));
  };
  vbar_->setRange(1, toInt(maxTop));
  vbar_->setPageStep(toInt(PageRows()));
  vbar_->setSingleStep(1);
  vbar_->setValue(toInt(topRow_));
  ROWCOL shownCols = 0;
  // Columns partly in view count too, unlike the rows in PageRows.
  for (ROWCOL c = leftCol_; c <= grid_.GetColCount() && ColLeft(c) < ViewWidth(); ++c) ++shownCols;
  hbar_->setRange(1, toInt(maxLeft));
  hbar_->setPageStep(toInt(std::max<ROWCOL>(shownCols, 1)));
  hbar_->setSingleStep(1);
  hbar_->setValue(toInt(leftCol_));
  syncing_ = false;
}

// Moves the view no further than needed to show the cell. Headings and cells outside the grid
// leave their direction unscrolled.
void GridView::ScrollInView(ROWCOL row, ROWCOL col) {
  if (row >= 1 && row <= grid_.GetRowCount()) {
    const int avail = ViewHeight() - grid_.GetRowHeight(0);
    if (row < topRow_) {
      topRow_ = row;
    } else if (avail > 0 && RowTop(row) + grid_.GetRowHeight(row) > ViewHeight()) {
      // A row cut off at the bottom becomes the last whole row: the walk goes up from it while
      // rows fit. With 100 pixels and rows of 20, row 12 makes row 8 the top one.
      ROWCOL top = row;
      int used = grid_.GetRowHeight(row);
      while (top > 1 && used + grid_.GetRowHeight(top - 1) <= avail)
        used += grid_.GetRowHeight(--top);
      topRow_ = top;
    }
  }
  if (col >= 1 && col <= grid_.GetColCount()) {
    const int avail = ViewWidth() - grid_.GetColWidth(0);
    if (col < leftCol_) {
      leftCol_ = col;
    } else if (avail > 0 && ColLeft(col) + grid_.GetColWidth(col) > ViewWidth()) {
      ROWCOL left = col;
      int used = grid_.GetColWidth(col);
      while (left > 1 && used + grid_.GetColWidth(left - 1) <= avail)
        used += grid_.GetColWidth(--left);
      leftCol_ = left;
    }
  }
  UpdateScrollBars();
  update();
}

// Asks the grid to grow until the row exists. A call that adds nothing means there are no more
// rows, and the loop must end there or it would run forever.
void GridView::NeedRows(ROWCOL row) {
  while (row > grid_.GetRowCount()) {
    const ROWCOL before = grid_.GetRowCount();
    grid_.OnTestGridDimension(row, grid_.GetColCount());
    if (grid_.GetRowCount() <= before) break;
  }
}

// Whether the cell cursor may stop here. Hidden rows and columns count as disabled, so MoveTo
// steps over them.
bool GridView::Enabled(ROWCOL row, ROWCOL col) const {
  if (grid_.IsRowHidden(row) || grid_.IsColHidden(col)) return false;
  CGXStyle style;
  grid_.ComposeStyleRowCol(row, col, &style);
  return style.GetEnabled() != FALSE;
}

// Tries the given cell, then steps on until it finds an enabled one or leaves the grid. With step
// -1 from row 4, a hidden row 4 leads to row 3. A cell that SetCurrentCell refuses ends the search
// with false; later cells are not tried.
bool GridView::MoveTo(ROWCOL row, ROWCOL col, int rowStep, int colStep) {
  // Signed numbers let a step up from row 1 reach 0 and end the loop.
  long r = static_cast<long>(row), c = static_cast<long>(col);
  const long rows = static_cast<long>(grid_.GetRowCount());
  const long cols = static_cast<long>(grid_.GetColCount());
  while (r >= 1 && r <= rows && c >= 1 && c <= cols) {
    if (Enabled(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)))
      return grid_.SetCurrentCell(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c), GX_SMART) !=
             FALSE;
    if (rowStep == 0 && colStep == 0) break;
    r += rowStep;
    c += colStep;
  }
  return false;
}

// Handles the keys that move the cell cursor, and Ctrl+A. True means the key is used up, even if
// no cell could be reached; false lets keyPressEvent go on with it.
bool GridView::MoveKey(QKeyEvent* event) {
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  const int key = event->key();
  const bool moving = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                      key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
                      key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  CGXControl* control = grid_.GetCurrentCellControl();
  if (key == Qt::Key_A && ctrl) {
    if (control) control->OnEditKey('A', false, true);
    return true;
  }
  if (!moving) return false;
  // Caret keys go to a cell being edited first.
  if (control && !ctrl) {
    // Up, Down and the page keys map to 0 and are not offered to the control, so they leave the
    // cell even during editing.
    const UINT caret = key == Qt::Key_Home    ? GX_VK_HOME
                       : key == Qt::Key_End   ? GX_VK_END
                       : key == Qt::Key_Left  ? GX_VK_LEFT
                       : key == Qt::Key_Right ? GX_VK_RIGHT
                                              : 0;
    if (caret != 0 && control->OnEditKey(caret, shift, false)) return true;
  }
  ROWCOL row = 0, col = 0;
  if (!grid_.GetCurrentCell(&row, &col)) {
    // With no current cell a movement key starts at the top left, looking along the diagonal.
    MoveTo(1, 1, 1, 1);
    return true;
  }
  const ROWCOL page = PageRows();
  switch (key) {
    case Qt::Key_Up:
      if (row > 1) MoveTo(row - 1, col, -1, 0);
      break;
    case Qt::Key_Down:
      // Loaded before the move, because MoveTo stops at the last loaded row.
      NeedRows(row + 1);
      MoveTo(row + 1, col, 1, 0);
      break;
    case Qt::Key_Left:
      if (col > 1) MoveTo(row, col - 1, 0, -1);
      break;
    case Qt::Key_Right:
      MoveTo(row, col + 1, 0, 1);
      break;
    case Qt::Key_Home:
      if (ctrl)
        MoveTo(1, 1, 1, 0);
      else
        MoveTo(row, 1, 0, 1);
      break;
    case Qt::Key_End:
      if (ctrl) {
        // No grid reaches this number, so loading goes on until the grid has no more rows to give.
        NeedRows(std::numeric_limits<ROWCOL>::max());
        // Looks for an enabled cell leftwards in the last row; if there is none, the cursor stays
        // in its column and searches upwards.
        if (!MoveTo(grid_.GetRowCount(), grid_.GetColCount(), 0, -1))
          MoveTo(grid_.GetRowCount(), col, -1, 0);
      } else {
        MoveTo(row, grid_.GetColCount(), 0, -1);
      }
      break;
    case Qt::Key_PageDown: {
      // Two pages, so the view can scroll as far as the cursor moves. With a page of 20, top row 1
      // and cursor row 5, loading just 25 rows would hold the top at row 6; with 45 rows it can go
      // to 21.
      NeedRows(row + 2 * page);
      const ROWCOL target = std::min(row + page, grid_.GetRowCount());
      topRow_ = std::min(topRow_ + page, MaxTopRow());
      UpdateScrollBars();
      // From the last row there is nothing further down, so a disabled target is passed by going
      // up.
      MoveTo(target, col, target < grid_.GetRowCount() ? 1 : -1, 0);
      break;
    }
    case Qt::Key_PageUp: {
      // Compared before subtracting, so the result stays at 1 or above: with a page of 10, row 12
      // goes to 2 and row 8 to 1.
      const ROWCOL target = row > page ? row - page : 1;
      topRow_ = topRow_ > page ? topRow_ - page : 1;
      UpdateScrollBars();
      MoveTo(target, col, target > 1 ? -1 : 1, 0);
      break;
    }
    default:
      break;
  }
  return true;
}

// Measures from topRow_, so the result holds for the heading and for rows from topRow_ on. A row
// scrolled off above would get the heading's bottom edge, which is why CellRect sorts those out
// first.
int GridView::RowTop(ROWCOL row) const {
  if (row == 0) return 0;
  int y = grid_.GetRowHeight(0);
  for (ROWCOL r = topRow_; r < row; ++r) y += grid_.GetRowHeight(r);
  return y;
}

int GridView::ColLeft(ROWCOL col) const {
  if (col == 0) return 0;
  int x = grid_.GetColWidth(0);
  for (ROWCOL c = leftCol_; c < col; ++c) x += grid_.GetColWidth(c);
  return x;
}

RECT GridView::CellRect(ROWCOL row, ROWCOL col) const {
  // Cells scrolled off above or to the left have no place on screen and get an empty rectangle,
  // which paintCell skips.
  if ((row != 0 && row < topRow_) || (col != 0 && col < leftCol_)) return RECT{};
  const int x = ColLeft(col), y = RowTop(row);
  return RECT{x, y, x + grid_.GetColWidth(col), y + grid_.GetRowHeight(row)};
}

// Finds the cell under a widget point. With a heading and rows of 20 pixels and topRow_ 5, y = 45
// passes row 5, which ends at 40, and gives row 6. Points past the last row or column give false
// and leave the outputs untouched.
bool GridView::HitCell(QPoint p, ROWCOL* row, ROWCOL* col) const {
  ROWCOL r = 0, c = 0;
  int y = grid_.GetRowHeight(0);
  if (p.y() >= y) {
    // A hidden row adds nothing to y and is passed over, so it cannot be hit.
    for (r = topRow_; r <= grid_.GetRowCount() && y + grid_.GetRowHeight(r) <= p.y(); ++r)
      y += grid_.GetRowHeight(r);
    if (r > grid_.GetRowCount()) return false;
  }
  int x = grid_.GetColWidth(0);
  if (p.x() >= x) {
    for (c = leftCol_; c <= grid_.GetColCount() && x + grid_.GetColWidth(c) <= p.x(); ++c)
      x += grid_.GetColWidth(c);
    if (c > grid_.GetColCount()) return false;
  }
  if (row) *row = r;
  if (col) *col = c;
  return true;
}

void GridView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBars();
}

// Draws the whole window into the back buffer and copies it to the widget in one go, so half-drawn
// cells are not seen.
void GridView::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  if (!buffer_) {
    buffer_ = std::make_unique<BackBuffer>(w, h);
  } else {
    buffer_->Resize(w, h);
  }
  {
    // The rows the window is about to show, counted at the default height
    // past the last row: the grid may add rows and load them first.
    ROWCOL bottom = topRow_;
    for (int y = RowTop(topRow_); y < h; ++bottom)
      y += bottom <= grid_.GetRowCount() ? grid_.GetRowHeight(bottom) : grid_.GetDefaultRowHeight();
    // The loop stops one past the last row in view, so step back by one.
    if (bottom > topRow_) --bottom;
    driver_.ShowRows(topRow_, bottom);
  }
  // Loading may have added rows, so the bars are settled now, before the view size below is read
  // and the cells are drawn.
  UpdateScrollBars();
  const int vw = ViewWidth(), vh = ViewHeight();
  HDC dc = buffer_->DC();
  RECT all{0, 0, w, h};
  HBRUSH back = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, back);
  DeleteObject(back);
  HPEN line = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  ROWCOL curRow = 0, curCol = 0;
  const bool hasCurrent = grid_.GetCurrentCell(&curRow, &curCol);
  auto paintCell = [&](ROWCOL r, ROWCOL c) {
    const RECT rc = CellRect(r, c);
    if (rc.right <= rc.left || rc.bottom <= rc.top || rc.left >= vw || rc.top >= vh) return;
    grid_.DrawCell(dc, rc, r, c, line);
  };
  // After the heading the row number jumps to topRow_: with topRow_ 8 the rows drawn are 0, 8, 9
  // and so on. Columns do the same with leftCol_.
  for (ROWCOL r = 0; r <= grid_.GetRowCount(); r = r == 0 ? topRow_ : r + 1) {
    if (RowTop(r) >= vh) break;
    for (ROWCOL c = 0; c <= grid_.GetColCount(); c = c == 0 ? leftCol_ : c + 1) {
      if (ColLeft(c) >= vw) break;
      paintCell(r, c);
    }
    if (r == 0 && topRow_ > grid_.GetRowCount()) break;
  }
  DeleteObject(line);
  if (hasCurrent) {
    const RECT rc = CellRect(curRow, curCol);
    HPEN frame = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, frame);
    // An empty brush keeps Rectangle from painting over the cell's contents.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rc.left + 1, rc.top + 1, rc.right, rc.bottom);
    // The old brush and pen go back first, since GDI objects must not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(frame);
  }
  if (moving_ && moveTarget_ > 0 && moveTarget_ != moveCol_) {
    // Where the dragged column would land: a bar at the target's edge
    // on the side the column comes from.
    const RECT target = CellRect(0, static_cast<ROWCOL>(moveTarget_));
    const int x = moveTarget_ < moveCol_ ? target.left : target.right;
    RECT bar{x - 2, 0, x + 2, vh};
    HBRUSH ink = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &bar, ink);
    DeleteObject(ink);
  }
  if (dragCol_ >= 0) {
    // The border being dragged, across the whole grid.
    RECT bar{dragX_ - 1, 0, dragX_ + 1, vh};
    HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &bar, ink);
    DeleteObject(ink);
  }
  // The corner between the two scroll bars.
  if (vShown_ && hShown_) {
    RECT corner{vw, vh, w, h};
    HBRUSH face = CreateSolidBrush(GXGetSysColor(GX_COLOR_3DFACE));
    FillRect(dc, &corner, face);
    DeleteObject(face);
  }
  QPainter p(this);
  p.drawImage(0, 0, buffer_->Image());
}

// Gives the column whose right border is within 3 pixels of a point in the heading row, or -1. The
// nearest border wins, and a tie goes to the left one: with borders at 60 and 64, x = 62 picks the
// first.
long GridView::BorderAt(QPoint p) const {
  if (p.y() < 0 || p.y() >= grid_.GetRowHeight(0)) return -1;
  long found = -1;
  int best = 4;
  for (ROWCOL c = 0; c <= grid_.GetColCount(); c = c == 0 ? leftCol_ : c + 1) {
    const int left = ColLeft(c);
    if (left >= ViewWidth()) break;
    const int w = grid_.GetColWidth(c);
    // A hidden column's border lies on its neighbour's and must not compete with it.
    if (w <= 0) continue;
    const int d = std::abs(p.x() - (left + w));
    if (d < best) {
      best = d;
      found = static_cast<long>(c);
    }
    if (c == 0 && leftCol_ > grid_.GetColCount()) break;
  }
  return found;
}

// Turns a click into a character position in the text by measuring it on the back buffer's device
// context.
int GridView::CaretAt(ROWCOL row, ROWCOL col, const std::string& text, QPoint point) {
  // The view may not have been painted yet, and measuring needs a device context.
  if (!buffer_) buffer_ = std::make_unique<BackBuffer>(std::max(1, width()), std::max(1, height()));
  CGXStyle style;
  grid_.ComposeStyleRowCol(row, col, &style);
  HDC dc = buffer_->DC();
  CGXStyleFont font(dc, style);
  const RECT cell = CellRect(row, col);
  SIZE one{0, 0};
  GetTextExtentPoint32(dc, "Ay", 2, &one);
  const int lineHeight = one.cy > 0 ? one.cy : 14;
  // The line under the point, then the nearest gap between characters.
  int line = std::max(0, (point.y() - cell.top - 1) / lineHeight);
  std::size_t begin = 0;
  while (line-- > 0) {
    const std::size_t next = text.find('\n', begin);
    // A click below the text stays on its last line.
    if (next == std::string::npos) break;
    begin = next + 1;
  }
  std::size_t end = text.find('\n', begin);
  if (end == std::string::npos) end = text.size();
  // The carriage return of a line end is not a place for the caret.
  if (end > begin && text[end - 1] == '\r') --end;
  const int x = point.x() - (cell.left + 2);
  std::size_t at = begin;
  int prev = 0;
  for (std::size_t i = begin + 1; i <= end; ++i) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.c_str() + begin, static_cast<int>(i - begin), &size);
    // The caret goes to the nearer side of a character. With characters 8 wide, x = 11 is past the
    // middle of the first (4) but before that of the second (12), so it lands between them.
    if (x < (prev + size.cx) / 2) break;
    prev = size.cx;
    at = i;
  }
  return static_cast<int>(at);
}

// Tries in order a column border, the grid's own handlers, a heading, and last the cell's control.
// Each stage that takes the press keeps it from the later ones.
void GridView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const long border = BorderAt(p);
    // The grid may refuse the sizing, and the press is then treated as one on the cell.
    if (border >= 0 && grid_.OnTrackColWidth(static_cast<ROWCOL>(border))) {
      dragCol_ = border;
      dragLeft_ = ColLeft(static_cast<ROWCOL>(border));
      dragX_ = p.x();
      update();
      return;
    }
  }
  ROWCOL r = 0, c = 0;
  if (!HitCell(p, &r, &c)) return;
  const POINT pt{p.x(), p.y()};
  // A press on a column heading may start a move of the column.
  moveCol_ = event->button() == Qt::LeftButton && r == 0 && c > 0 && grid_.IsDragMoveCols()
                 ? static_cast<long>(c)
                 : -1;
  moving_ = false;
  moveTarget_ = -1;
  movePressX_ = p.x();
  ROWCOL curRow = 0, curCol = 0;
  CGXControl* before = grid_.GetCurrentCellControl();
  // Must be read before the handlers below run, as activating the cell would make every click look
  // like one on the cell being edited.
  const bool editing = grid_.GetCurrentCell(&curRow, &curCol) && curRow == r && curCol == c &&
                       before && before->IsActive();
  if (event->button() == Qt::LeftButton && !grid_.OnLButtonHitRowCol(r, c, 0, pt)) {
    // The current cell has not moved, so keyPressEvent holds back typing until a movement key or
    // an accepted click.
    refusedClick_ = true;
    return;
  }
  refusedClick_ = false;
  if (event->button() == Qt::RightButton) {
    grid_.OnRButtonClickedRowCol(r, c, 0, pt);
  } else if (event->button() == Qt::LeftButton && !grid_.OnLButtonClickedRowCol(r, c, 0, pt)) {
    if (moveCol_ >= 0) {
      // A heading that may be dragged is clicked on its release, when the
      // mouse did not drag it.
    } else if (r == 0 || c == 0) {
      grid_.OnClickedButtonRowCol(r, c);
      OpenHeaderList(r, c);
    } else if (driver_.Activate(r, c)) {
      CGXControl* control = grid_.GetCurrentCellControl();
      // The press goes to the control first (a drop-down cell opens its
      // list there), with its children laid out for the cell as it shows.
      if (control) control->OnInitChildren(r, c, CellRect(r, c));
      if (control && control->LButtonDown(0, pt)) {
        SyncDropDown();
        update();
        return;
      }
      if (auto* edit = dynamic_cast<CGXEditControl*>(control)) {
        // A click on the cell being edited puts the caret there; a click
        // that starts editing selects the text, so that typing replaces it.
        if (editing) {
          const int at = CaretAt(r, c, edit->GetCurrentText(), p);
          edit->SetSel(at, at);
        } else {
          edit->SetSel(0, -1);
        }
      }
      // Children lay themselves out when drawn; a click on one is its click.
      if (control) control->LButtonUp(pt);
    }
  }
  SyncDropDown();
  update();
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (dragCol_ >= 0) {
    // The border cannot be dragged past its column's left edge, so the width does not turn
    // negative.
    dragX_ = std::max(dragLeft_, p.x());
    update();
    return;
  }
  if (moveCol_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    // Small movements while pressing still count as a click on the heading.
    if (!moving_ && std::abs(p.x() - movePressX_) >= QApplication::startDragDistance())
      moving_ = true;
    if (moving_) {
      // The data column under the mouse, whatever row it is over.
      ROWCOL r = 0, c = 0;
      const QPoint inHeader(p.x(), std::clamp(p.y(), 0, std::max(0, height() - 1)));
      // Without a column under the mouse the target is -1, and letting go there moves nothing.
      moveTarget_ = HitCell(inHeader, &r, &c) && c > 0 ? static_cast<long>(c) : -1;
      setCursor(Qt::DragMoveCursor);
      update();
      return;
    }
  }
  if (BorderAt(p) >= 0)
    setCursor(Qt::SplitHCursor);
  else
    unsetCursor();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  if (moveCol_ >= 0 && event->button() == Qt::LeftButton) {
    // The drag is copied and cleared before the grid is called, so events arriving during that
    // call find no drag under way.
    const long from = moveCol_, to = moveTarget_;
    const bool moved = moving_;
    moveCol_ = moveTarget_ = -1;
    moving_ = false;
    unsetCursor();
    // The dragged column goes where the column it was dropped on was; the
    // grid may refuse (and say why).
    if (moved && to > 0 && to != from) {
      grid_.MoveCols(static_cast<ROWCOL>(from), static_cast<ROWCOL>(from), static_cast<ROWCOL>(to));
      UpdateScrollBars();
    } else if (!moved) {
      ROWCOL r = 0, c = 0;
      // As with a button, the click counts only if the mouse is let go over the heading it was
      // pressed on.
      if (HitCell(event->position().toPoint(), &r, &c) && r == 0 && static_cast<long>(c) == from) {
        grid_.OnClickedButtonRowCol(r, c);
        OpenHeaderList(r, c);
        SyncDropDown();
      }
    }
    update();
    return;
  }
  if (dragCol_ < 0 || event->button() != Qt::LeftButton) return;
  const auto col = static_cast<ROWCOL>(dragCol_);
  dragCol_ = -1;
  // A width of at least 1 keeps a drag from hiding the column. With the left edge at 100, letting
  // go at 160 gives 60 and letting go at 100 gives 1.
  grid_.OnTrackColWidthEnd(col, std::max(1, dragX_ - dragLeft_));
  UpdateScrollBars();
  update();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  ROWCOL r = 0, c = 0;
  const QPoint p = event->position().toPoint();
  // Over a border a double click is not passed on as one on the cell beside it.
  if (event->button() == Qt::LeftButton && BorderAt(p) < 0 && HitCell(p, &r, &c))
    grid_.OnLButtonDblClkRowCol(r, c, 0, POINT{p.x(), p.y()});
  SyncDropDown();
  update();
}

void GridView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  const bool sideways = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
  // Touchpads send less than a notch at a time, so the remainder is kept: three steps of 50 give
  // 50, 100 and then 150, which is one notch with 30 left over.
  wheelRest_ += sideways ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
  // Three rows (one column) a notch.
  const int notches = wheelRest_ / 120;
  wheelRest_ %= 120;
  if (notches == 0) {
    event->accept();
    return;
  }
  if (sideways) {
    const long left = static_cast<long>(leftCol_) - notches;
    leftCol_ = static_cast<ROWCOL>(std::clamp<long>(left, 1, static_cast<long>(MaxLeftCol())));
  } else {
    // Turning up is positive. The sum is signed, so from row 2 one notch gives -1, which the clamp
    // turns into 1.
    const long top = static_cast<long>(topRow_) - 3L * notches;
    // Has to come before the clamp, because MaxTopRow reaches only as far as the loaded rows.
    if (notches < 0) NeedRows(static_cast<ROWCOL>(top) + PageRows());
    topRow_ = static_cast<ROWCOL>(std::clamp<long>(top, 1, static_cast<long>(MaxTopRow())));
  }
  UpdateScrollBars();
  update();
  event->accept();
}

// Offers the key to the drop-down list, then to MoveKey, and only then to editing. The order
// matters: an Alt+Down tried later would move the cursor instead of opening the list.
void GridView::keyPressEvent(QKeyEvent* event) {
  CGXControl* control = grid_.GetCurrentCellControl();
  {
    // Alt+Down, Alt+Up and F4 open and close a drop-down cell's list.
    bool dropped = false, checks = false;
    const bool altArrow = (event->modifiers() & Qt::AltModifier) &&
                          (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up);
    if (ListOf(control, &dropped, &checks) && (altArrow || event->key() == Qt::Key_F4)) {
      if (dropped) {
        // CloseDropDown works on dropControl_, so this makes sure it closes the current control's
        // list.
        dropControl_ = control;
        CloseDropDown();
      } else {
        control->ShowDropDown(TRUE);
        SyncDropDown();
      }
      update();
      return;
    }
  }
  if (MoveKey(event)) {
    // Moving the cursor makes the current cell the user's choice again, so typing is allowed.
    refusedClick_ = false;
    SyncDropDown();
    update();
    return;
  }
  auto* edit = dynamic_cast<CGXEditControl*>(control);
  if (refusedClick_) {
    // The user meant another cell than the current one: text and deletions
    // are not put into the current cell behind the user's back.
    const bool changesText = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace ||
                             event->matches(QKeySequence::Paste) ||
                             (!event->text().isEmpty() && event->text()[0].isPrint());
    if (changesText) {
      QApplication::beep();
      return;
    }
    refusedClick_ = false;
  }
  switch (event->key()) {
    case Qt::Key_Tab:
      driver_.KeyDown(GX_VK_TAB, (event->modifiers() & Qt::ShiftModifier) != 0);
      break;
    case Qt::Key_Backtab:
      // Shift+Tab usually arrives from Qt as this separate key.
      driver_.KeyDown(GX_VK_TAB, true);
      break;
    case Qt::Key_Delete:
      // In the text being edited Delete takes the selection or the
      // character after the caret; on a cell it clears the cell.
      if (edit && edit->IsActive()) {
        int lo = 0, hi = 0;
        edit->GetSel(lo, hi);
        // With only a caret, the next character is selected first so that the backspace below
        // removes it. The selection is read back because at the end of the text there may be
        // nothing to select, and then nothing is deleted.
        if (lo == hi) edit->SetSel(lo, lo + 1);
        edit->GetSel(lo, hi);
        if (lo < hi) driver_.Type("\b");
      } else {
        driver_.Delete();
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      driver_.Enter();
      break;
    case Qt::Key_Escape:
      driver_.Escape();
      break;
    case Qt::Key_Backspace:
      driver_.Type("\b");
      break;
    default:
      if (event->matches(QKeySequence::Paste)) {
        const QString text = QApplication::clipboard()->text();
        // Cell text is held in code page 1252, so Qt's Unicode text is converted before it reaches
        // the driver; typed text takes the same way below.
        driver_.Paste(pm::cp1252::FromUtf8(text.toStdString()));
      } else if (!event->text().isEmpty() && event->text()[0].isPrint() &&
                 (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == 0) {
        // Typing into a cell not being edited replaces its text. A key
        // with Alt or Ctrl is a menu's or a command's, never text: one no
        // menu took goes on to the window.
        if (control && !control->IsActive()) {
          control->OnStartEditing();
          // With the whole text selected, the first typed character replaces it.
          if (edit) edit->SetSel(0, -1);
        }
        driver_.Type(pm::cp1252::FromUtf8(event->text().toStdString()));
      } else {
        // Keys not used here go on to the parent, and nothing is redrawn for them.
        QWidget::keyPressEvent(event);
        return;
      }
  }
  SyncDropDown();
  update();
}

}  // namespace pm::platform::ui

// The new view is a child of the parent widget, which deletes it. The grid has to outlive the
// view, whose destructor still calls it.
QWidget* CGXGridWnd::MakeWidget(const std::string&, QWidget* parent) {
  view_ = new pm::platform::ui::GridView(grid_, parent);
  return view_.data();
}
