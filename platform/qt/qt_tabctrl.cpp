/*
 * Builds a tab control from a QTabBar above a framed area and gives it the platform's tab
 * messages. current_ is the control's own record of the chosen tab, and it lets UserChose take a
 * choice back after the bar has already moved. A change of tab in the bar arrives at UserChose,
 * which asks the parent and then tells it. Methods that change the tabs themselves set quiet_
 * around their calls to the bar, so the parent hears nothing of those.
 */
#include "platform/qt/qt_tabctrl.h"

#include <QFrame>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::FromQString;
using pm::platform::ui::ToQString;

namespace {
constexpr int kParamRole = 0;  // index into the tab's data list
constexpr int kFrame = 2;      // the display area's frame on each side

// Looks only at direct children, so a tab bar deeper inside a page is not taken for this one. Null
// before the window exists, which the callers test for.
QTabBar* BarOf(QWidget* w) {
  return w ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

struct TabData {
  LPARAM param = 0;
  int image = -1;
};
TabData DataOf(QTabBar* bar, int index) {
  const QVariantList v = bar->tabData(index).toList();
  TabData d;
  // A tab without a stored pair reads as param 0 and no image (-1).
  if (v.size() == 2) {
    d.param = static_cast<LPARAM>(v[kParamRole].toLongLong());
    d.image = v[1].toInt();
  }
  return d;
}
void SetDataOf(QTabBar* bar, int index, const TabData& d) {
  // The order must match DataOf: the param first, then the image.
  bar->setTabData(index, QVariantList{static_cast<qlonglong>(d.param), d.image});
}
}  // namespace

QWidget* CTabCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QTabBar(w);
  bar->setDrawBase(false);
  bar->setExpanding(false);
  auto* area = new QFrame(w);
  area->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(bar);
  layout->addWidget(area, 1);
  // With `w` as the context object the connection ends with the widget.
  QObject::connect(bar, &QTabBar::currentChanged, w, [this](int index) {
    if (!quiet_) UserChose(index);
  });
  return w;
}

// The bar already shows the new tab here while current_ still names the old one. If tab 1 is
// chosen and the user clicks tab 3, a nonzero answer to TCN_SELCHANGING puts the bar back to 1.
void CTabCtrl::UserChose(int index) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || index == current_) return;
  NMHDR asking;
  if (SendNotifyToParent(&asking, TCN_SELCHANGING) != FALSE) {
    // Refused: the tab that was chosen stays.
    quiet_ = true;
    bar->setCurrentIndex(current_);
    quiet_ = false;
    return;
  }
  // Updated before TCN_SELCHANGE, so a handler that asks the control finds the new tab.
  current_ = index;
  NMHDR told;
  SendNotifyToParent(&told, TCN_SELCHANGE);
}

// Acts like a click: the parent is asked and may refuse. SetCurSel changes the tab without
// notifying.
void CTabCtrl::Choose(int index) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || index < 0 || index >= bar->count()) return;
  bar->setCurrentIndex(index);  // the bar's signal runs UserChose
}

int CTabCtrl::InsertItem(int index, const TCITEM* item) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || item == nullptr || index < 0) return -1;
  // An index past the end appends.
  index = std::min(index, bar->count());
  // QTabBar selects the first tab added to it by itself and signals that, which must not look like
  // a user's choice.
  quiet_ = true;
  const QString text =
      (item->mask & TCIF_TEXT) && item->pszText ? ToQString(item->pszText) : QString();
  const int at = bar->insertTab(index, text);
  TabData d;
  if (item->mask & TCIF_PARAM) d.param = item->lParam;
  if (item->mask & TCIF_IMAGE) d.image = item->iImage;
  SetDataOf(bar, at, d);
  if (images_ != nullptr && d.image >= 0) {
    bar->setTabIcon(at, QIcon(QPixmap::fromImage(images_->Image(d.image))));
  }
  // The first tab is chosen; tabs put before the chosen one move it along.
  if (current_ < 0) {
    current_ = 0;
  } else if (at <= current_) {
    // With tab 1 chosen, a tab inserted at 1 pushes it to 2, so the same tab stays chosen.
    ++current_;
  }
  bar->setCurrentIndex(current_);
  quiet_ = false;
  return at;
}

int CTabCtrl::InsertItem(int index, LPCSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  // The cast only fits the field's type; InsertItem reads the text and does not write to it.
  item.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  return InsertItem(index, &item);
}

int CTabCtrl::InsertItem(int index, LPCSTR text, int image) {
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  item.iImage = image;
  return InsertItem(index, &item);
}

BOOL CTabCtrl::DeleteItem(int index) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || index < 0 || index >= bar->count()) return FALSE;
  quiet_ = true;
  bar->removeTab(index);
  // The platform leaves no tab chosen when the chosen one goes.
  if (index == current_) {
    current_ = -1;
  } else if (index < current_) {
    // With tab 2 chosen, removing tab 0 makes it tab 1.
    --current_;
  }
  bar->setCurrentIndex(current_);
  quiet_ = false;
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr) return FALSE;
  // Removing tabs one by one moves the bar's current tab and raises its signal, which is kept from
  // the parent here.
  quiet_ = true;
  while (bar->count() > 0) bar->removeTab(0);
  current_ = -1;
  quiet_ = false;
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  QTabBar* bar = BarOf(GetWidget());
  return bar ? bar->count() : 0;
}

// The mask says which fields are filled; the others are left as the caller had them.
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || item == nullptr || index < 0 || index >= bar->count()) return FALSE;
  const TabData d = DataOf(bar, index);
  if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
    const std::string text = FromQString(bar->tabText(index));
    // Leaves room for the terminator: a buffer of 4 receives "Gen" from "General".
    const std::size_t n = std::min<std::size_t>(text.size(), item->cchTextMax - 1);
    text.copy(item->pszText, n);
    item->pszText[n] = '\0';
  }
  if (item->mask & TCIF_IMAGE) item->iImage = d.image;
  if (item->mask & TCIF_PARAM) item->lParam = d.param;
  return TRUE;
}

BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || item == nullptr || index < 0 || index >= bar->count()) return FALSE;
  // Starts from the stored data, so a param or image missing from the mask keeps its value.
  TabData d = DataOf(bar, index);
  if ((item->mask & TCIF_TEXT) && item->pszText) bar->setTabText(index, ToQString(item->pszText));
  if (item->mask & TCIF_PARAM) d.param = item->lParam;
  if (item->mask & TCIF_IMAGE) {
    d.image = item->iImage;
    bar->setTabIcon(index, images_ && d.image >= 0
                               ? QIcon(QPixmap::fromImage(images_->Image(d.image)))
                               : QIcon());
  }
  SetDataOf(bar, index, d);
  return TRUE;
}

int CTabCtrl::SetCurSel(int index) {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || index < 0 || index >= bar->count()) return -1;
  // The result is the tab chosen before; -1 means a bad index or that none was chosen.
  const int old = current_;
  quiet_ = true;
  current_ = index;
  bar->setCurrentIndex(index);
  quiet_ = false;
  return old;
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || rect == nullptr || index < 0 || index >= bar->count()) return FALSE;
  // tabRect is relative to the bar, so the bar's position is added to get the control's
  // coordinates. Right and bottom are computed from the size because a RECT excludes its last
  // edge, while QRect::right() is one less: left 0 and width 50 must give 50, not 49.
  const QRect r = bar->tabRect(index).translated(bar->pos());
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  QTabBar* bar = BarOf(GetWidget());
  if (bar == nullptr || info == nullptr) return -1;
  // The opposite shift to GetItemRect, from the control's coordinates to the bar's.
  const int index = bar->tabAt(QPoint(info->pt.x, info->pt.y) - bar->pos());
  info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
  return index;
}

// Turns the control's rectangle into the display area, or back when `larger` is set. With a bar 24
// high, (0, 0, 200, 100) becomes (2, 26, 198, 98), and the reverse call restores it.
void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
  QTabBar* bar = BarOf(GetWidget());
  if (rect == nullptr) return;
  // The size hint is known before the layout has given the bar a height.
  const int tabs = bar ? bar->sizeHint().height() : 0;
  const int sign = larger ? -1 : 1;
  rect->left += sign * kFrame;
  rect->right -= sign * kFrame;
  rect->top += sign * (tabs + kFrame);
  rect->bottom -= sign * kFrame;
}

// The pointer is kept and read again by InsertItem and SetItem, so the list must stay alive until
// it is replaced. Each tab keeps its image index even without a list, which lets the icons be
// rebuilt here when one is set after the tabs.
CImageList* CTabCtrl::SetImageList(CImageList* images) {
  CImageList* old = images_;
  images_ = images;
  if (QTabBar* bar = BarOf(GetWidget())) {
    for (int i = 0; i < bar->count(); ++i) {
      const int image = DataOf(bar, i).image;
      bar->setTabIcon(
          i, images_ && image >= 0 ? QIcon(QPixmap::fromImage(images_->Image(image))) : QIcon());
    }
  }
  return old;
}
