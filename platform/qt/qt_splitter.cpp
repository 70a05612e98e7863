/*
 * Lays out a row or column of panes on a QSplitter. CreateStatic must succeed first, then SetPane
 * fills the places, and the stored ideal sizes reach the screen only when RecalcLayout runs. The
 * vectors run in parallel, one entry per place, and QSplitter holds the widgets in the same order,
 * with places still empty left out. The pane pointers are borrowed from the caller.
 */
#include "platform/qt/qt_splitter.h"

#include <QList>
#include <QSplitter>
#include <QWidget>
#include <algorithm>

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  if (m_hWnd != nullptr || rows < 1 || columns < 1 || (rows > 1 && columns > 1)) return FALSE;
  // A 1 by 1 splitter counts as columns, here and in the other methods that test rows_ > 1.
  auto* splitter = new QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal,
                                 parent != nullptr ? parent->GetWidget() : nullptr);
  splitter->setChildrenCollapsible(false);
  splitter->setHandleWidth(4);
  if (!Attach(splitter)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  rows_ = rows;
  columns_ = columns;
  // One of the two is 1, so the larger is the number of panes: 3 rows by 1 column gives 3.
  const size_t count = static_cast<size_t>(std::max(rows, columns));
  panes_.assign(count, nullptr);
  ideal_.assign(count, 0);
  minimum_.assign(count, 0);
  hiddenByLayout_.assign(count, false);
  if (style & WS_VISIBLE) splitter->show();
  return TRUE;
}

QSplitter* CSplitterWnd::Splitter() const { return qobject_cast<QSplitter*>(GetWidget()); }

BOOL CSplitterWnd::SetPane(int row, int column, CWnd* pane, SIZE size) {
  QSplitter* splitter = Splitter();
  if (splitter == nullptr || pane == nullptr || pane->GetWidget() == nullptr || row < 0 ||
      column < 0 || row >= rows_ || column >= columns_)
    return FALSE;
  const int index = Index(row, column);
  // A place is filled once; a second pane for it is refused.
  if (panes_[static_cast<size_t>(index)] != nullptr) return FALSE;
  panes_[static_cast<size_t>(index)] = pane;
  ideal_[static_cast<size_t>(index)] = rows_ > 1 ? size.cy : size.cx;
  // Panes go in their order whatever order they come in.
  int at = 0;
  // Counts the filled places before this one, because QSplitter knows nothing of the empty ones.
  // With places 0 and 2 filled, pane 1 is inserted at 1.
  for (int i = 0; i < index; ++i)
    if (panes_[static_cast<size_t>(i)] != nullptr) ++at;
  splitter->insertWidget(at, pane->GetWidget());
  splitter->setCollapsible(at, false);
  pane->GetWidget()->show();
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
  return panes_[static_cast<size_t>(Index(row, column))];
}

void CSplitterWnd::Info(int index, int& current, int& minimum) const {
  current = 0;
  minimum = 0;
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  minimum = minimum_[static_cast<size_t>(index)];
  CWnd* pane = panes_[static_cast<size_t>(index)];
  QSplitter* splitter = Splitter();
  if (pane == nullptr || pane->GetWidget() == nullptr || splitter == nullptr) return;
  // The splitter's own sizes: the panes' may not have heard of a change yet.
  const int at = splitter->indexOf(pane->GetWidget());
  const QList<int> sizes = splitter->sizes();
  current = at >= 0 && at < sizes.size() ? sizes[at] : 0;
}

// Negative sizes become 0. Nothing moves until RecalcLayout.
void CSplitterWnd::SetInfo(int index, int ideal, int minimum) {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  ideal_[static_cast<size_t>(index)] = std::max(ideal, 0);
  minimum_[static_cast<size_t>(index)] = std::max(minimum, 0);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  // In a splitter of columns the index becomes -1, which Info and SetInfo reject: the sizes read
  // as 0 and a set changes nothing. The column calls do the same in a splitter of rows.
  Info(rows_ > 1 ? row : -1, current, minimum);
}
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  SetInfo(rows_ > 1 ? row : -1, ideal, minimum);
}
void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
  Info(rows_ > 1 ? -1 : column, current, minimum);
}
void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  SetInfo(rows_ > 1 ? -1 : column, ideal, minimum);
}

void CSplitterWnd::RecalcLayout() {
  QSplitter* splitter = Splitter();
  if (splitter == nullptr) return;
  // Every pane but the last takes its ideal size; the last takes the rest.
  const int total = (rows_ > 1 ? splitter->height() : splitter->width()) -
                    splitter->handleWidth() * (splitter->count() - 1);
  QList<int> sizes;
  int used = 0;
  int last = -1;
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i] != nullptr) last = static_cast<int>(i);
  for (size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i] == nullptr) continue;
    QWidget* widget = panes_[i]->GetWidget();
    // A pane given no room at all is hidden with its bar (the panes keep a
    // least size of their own otherwise); it shows again once given room.
    const bool none = static_cast<int>(i) != last && ideal_[i] == 0 && minimum_[i] == 0;
    if (widget != nullptr) {
      // isHidden tells an explicit hide from a parent that is not shown yet. The flag is set only
      // for panes hidden here, so one the caller hid is not shown again by a layout.
      if (none && !widget->isHidden()) {
        widget->hide();
        hiddenByLayout_[i] = true;
      } else if (!none && hiddenByLayout_[i]) {
        widget->show();
        hiddenByLayout_[i] = false;
      }
    }
    const int size = std::max(ideal_[i], minimum_[i]);
    // Hidden panes get an entry too, since setSizes matches sizes to widgets by position.
    sizes.append(size);
    used += size;
  }
  // With a total of 400 and sizes 100, 120 and 50, used is 270 and the last pane gets 400 - (270 -
  // 50) = 180. If the others already need more than the total it gets 0. Before the splitter has
  // any extent the sizes are passed on as they are.
  if (!sizes.isEmpty() && total > 0) sizes.back() = std::max(total - (used - sizes.back()), 0);
  splitter->setSizes(sizes);
}
