#include "platform/qt/qt_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/core/codepage.h"
#include "platform/gdi/wingdi.h"

namespace pm::platform::ui {

GridView::GridView(CGXGridCore& grid, QWidget* parent)
    : QWidget(parent), grid_(grid), driver_(grid) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  grid_.SetRedrawCall([this] { update(); });
}

GridView::~GridView() { grid_.SetRedrawCall(nullptr); }

void GridView::SetTopLeft(ROWCOL row, ROWCOL col) {
  topRow_ = row < 1 ? 1 : row;
  leftCol_ = col < 1 ? 1 : col;
  update();
}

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
  if ((row != 0 && row < topRow_) || (col != 0 && col < leftCol_)) return RECT{};
  const int x = ColLeft(col), y = RowTop(row);
  return RECT{x, y, x + grid_.GetColWidth(col), y + grid_.GetRowHeight(row)};
}

bool GridView::HitCell(QPoint p, ROWCOL* row, ROWCOL* col) const {
  ROWCOL r = 0, c = 0;
  int y = grid_.GetRowHeight(0);
  if (p.y() >= y) {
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
    if (bottom > topRow_) --bottom;
    driver_.ShowRows(topRow_, bottom);
  }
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
    if (rc.right <= rc.left || rc.bottom <= rc.top || rc.left >= w || rc.top >= h) return;
    grid_.DrawCell(dc, rc, r, c, line);
  };
  for (ROWCOL r = 0; r <= grid_.GetRowCount(); r = r == 0 ? topRow_ : r + 1) {
    if (RowTop(r) >= h) break;
    for (ROWCOL c = 0; c <= grid_.GetColCount(); c = c == 0 ? leftCol_ : c + 1) {
      if (ColLeft(c) >= w) break;
      paintCell(r, c);
    }
    if (r == 0 && topRow_ > grid_.GetRowCount()) break;
  }
  DeleteObject(line);
  if (hasCurrent) {
    const RECT rc = CellRect(curRow, curCol);
    HPEN frame = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rc.left + 1, rc.top + 1, rc.right, rc.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(frame);
  }
  QPainter p(this);
  p.drawImage(0, 0, buffer_->Image());
}

void GridView::mousePressEvent(QMouseEvent* event) {
  ROWCOL r = 0, c = 0;
  const QPoint p = event->position().toPoint();
  if (!HitCell(p, &r, &c)) return;
  const POINT pt{p.x(), p.y()};
  if (event->button() == Qt::LeftButton && !grid_.OnLButtonHitRowCol(r, c, 0, pt)) return;
  if (event->button() == Qt::RightButton) {
    grid_.OnRButtonClickedRowCol(r, c, 0, pt);
  } else if (event->button() == Qt::LeftButton && !grid_.OnLButtonClickedRowCol(r, c, 0, pt)) {
    if (r == 0 || c == 0) {
      grid_.OnClickedButtonRowCol(r, c);
    } else if (driver_.Activate(r, c)) {
      // Children lay themselves out when drawn; a click on one is its click.
      if (CGXControl* control = grid_.GetCurrentCellControl()) control->LButtonUp(pt);
    }
  }
  update();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  ROWCOL r = 0, c = 0;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && HitCell(p, &r, &c))
    grid_.OnLButtonDblClkRowCol(r, c, 0, POINT{p.x(), p.y()});
  update();
}

void GridView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Tab:
      driver_.KeyDown(GX_VK_TAB, (event->modifiers() & Qt::ShiftModifier) != 0);
      break;
    case Qt::Key_Backtab:
      driver_.KeyDown(GX_VK_TAB, true);
      break;
    case Qt::Key_Delete:
      driver_.Delete();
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
        driver_.Paste(pm::cp1252::FromUtf8(text.toStdString()));
      } else if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        driver_.Type(pm::cp1252::FromUtf8(event->text().toStdString()));
      } else {
        QWidget::keyPressEvent(event);
        return;
      }
  }
  update();
}

}  // namespace pm::platform::ui

QWidget* CGXGridWnd::MakeWidget(const std::string&, QWidget* parent) {
  view_ = new pm::platform::ui::GridView(grid_, parent);
  return view_.data();
}
