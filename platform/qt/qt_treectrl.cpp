/*
 * Implements the CTreeCtrl interface on a QTreeWidget. Handles are running numbers that items_
 * maps to Qt items, and each Qt item carries its handle, parameter, image indexes and state bits
 * in data roles. The view turns mouse events into window messages that DefWindowProc acts on,
 * while keys are left to Qt and their selection changes caught by a signal. Both ways of selecting
 * meet in ChangeSelection, which asks the parent, acts and then tells it; ChangeExpansion does the
 * same for opening and closing. quiet_ is set around the code's own changes so that Qt's signals
 * do not report them again.
 */
#include "platform/qt/qt_treectrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "platform/qt/qt_labeledit.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::FromQString;
using pm::platform::ui::ToQString;

namespace {
// The handle is stored in the item so that HandleOf can go from item to handle, the reverse of
// items_.
constexpr int kHandleRole = Qt::UserRole + 21;
constexpr int kParamRole = Qt::UserRole + 22;
constexpr int kImageRole = Qt::UserRole + 23;
constexpr int kSelImageRole = Qt::UserRole + 24;
constexpr int kStateRole = Qt::UserRole + 25;  // bits other than selected and expanded
// These two bits are not stored: GetItemState reads them from the widget, so they cannot differ
// from what it shows.
constexpr UINT kOwnStates = TVIS_SELECTED | TVIS_EXPANDED;
}  // namespace

namespace pm::platform::ui {

// The Qt side: one column without a header; mouse presses go to the
// tree's WindowProc; hit areas from the style's item layout.
class TreeCtrlView : public QTreeWidget {
 public:
  TreeCtrlView(CTreeCtrl* tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // DefWindowProc opens items on a double click, after asking the parent; Qt must not do it on
    // its own.
    setExpandsOnDoubleClick(false);
  }
  // Client coordinates count from the widget's corner, the viewport's from inside the frame. With
  // a frame of one pixel, viewport (0, 0) is client (1, 1).
  QPoint ToClient(QPoint p) const { return p + viewport()->geometry().topLeft(); }
  QPoint ToViewport(QPoint p) const { return p - viewport()->geometry().topLeft(); }

  // What lies under a viewport point of an item's line.
  UINT HitIn(QTreeWidgetItem* item, QPoint at, int stateWidth) const {
    const QRect cell = visualItemRect(item);
    if (at.x() < cell.left()) {
      // The button occupies the one indentation step left of the cell: with a cell starting at 40
      // and an indentation of 20, x from 20 to 39. Further left, or without children, nothing is
      // hit.
      const bool button = at.x() >= cell.left() - indentation() && item->childCount() > 0;
      return button ? TVHT_ONITEMBUTTON : TVHT_NOWHERE;
    }
    // Filled with the item's text and icon so that the style computes the places where it would
    // draw them.
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = cell;
    opt.text = item->text(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (!item->icon(0).isNull()) {
      opt.features |= QStyleOptionViewItem::HasDecoration;
      opt.decorationSize = iconSize();
      opt.icon = item->icon(0);
    }
    const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    if (!item->icon(0).isNull() && icon.contains(at)) {
      // RefreshPicture joins the state picture and the normal one into a single icon, state first;
      // the leading stateWidth pixels are therefore the state part.
      return at.x() < icon.left() + stateWidth ? TVHT_ONITEMSTATEICON : TVHT_ONITEMICON;
    }
    // The text rectangle may run on to the end of the cell, so the label is taken to end 4 pixels
    // after the measured text.
    const int textRight = text.left() + fontMetrics().horizontalAdvance(item->text(0)) + 4;
    return at.x() <= textRight ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, true); }
  // Releases of other buttons are dropped, and the base class sees none at all.
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = ToClient(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
      tree_->WindowProc(WM_LBUTTONUP, 0,
                        MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = ToClient(e->position().toPoint());
    // Each coordinate is cut to 16 bits. One left of the window survives this: -5 travels as
    // 0xFFFB and is -5 again once read as a SHORT.
    tree_->WindowProc(WM_MOUSEMOVE, 0,
                      MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
  }
  void keyPressEvent(QKeyEvent* e) override {
    NMTVKEYDOWN key;
    key.wVKey = VirtualKeyFromQt(e->key());
    // Sent before Qt handles the key, so the parent hears of the key ahead of any selection change
    // it causes. Its answer is not used, and keys without a virtual-key code are not reported.
    if (key.wVKey != 0) tree_->SendNotifyToParent(&key.hdr, TVN_KEYDOWN);
    QTreeWidget::keyPressEvent(e);
  }

 private:
  // The base class is not called, so Qt neither selects nor expands by itself; DefWindowProc
  // decides both. A right press gives WM_RBUTTONDOWN even as the second of a double click, and
  // other buttons leave message at 0 and are dropped.
  void Mouse(QMouseEvent* e, bool twice) {
    const QPoint p = ToClient(e->position().toPoint());
    WPARAM keys = 0;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    UINT message = 0;
    if (e->button() == Qt::LeftButton) message = twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    if (e->button() == Qt::RightButton) message = WM_RBUTTONDOWN;
    if (message != 0) {
      tree_->WindowProc(message, keys,
                        MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
    }
  }
  CTreeCtrl* tree_;
};

}  // namespace pm::platform::ui

using pm::platform::ui::TreeCtrlView;

CTreeCtrl::CTreeCtrl() : labels_(std::make_unique<pm::platform::ui::LabelEdit>(this)) {}
// Defined here, where LabelEdit is a complete type, which destroying labels_ requires.
CTreeCtrl::~CTreeCtrl() = default;

CEdit* CTreeCtrl::EditLabel(HTREEITEM handle) {
  // An edit still open is ended first and its text kept. That can notify the parent, which may
  // delete items, so the handle is looked up afterwards.
  labels_->Finish(true);
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr || View() == nullptr) return nullptr;
  // The parent is shown this local copy, so it must not keep the pointer after the notification.
  // The size given includes the terminator: 4 for "abc".
  std::string text = GetItemText(handle);
  NMTVDISPINFO info;
  info.item = Describe(item);
  info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size() + 1);
  // A nonzero answer refuses the edit.
  if (SendNotifyToParent(&info.hdr, TVN_BEGINLABELEDIT) != FALSE) return nullptr;
  // The parent may have deleted the item while it was asked.
  if (ItemOf(handle) == nullptr) return nullptr;
  // Has to come before the rectangle is read, since opening ancestors and scrolling move the line.
  EnsureVisible(handle);
  RECT label{};
  GetItemRect(handle, &label, TRUE);
  // Copied so that the callback can find out whether the window still exists before it touches
  // this.
  const HWND self = m_hWnd;
  // Runs when the edit ends, with null for a cancelled one. It holds the handle and not the item
  // pointer, because the item may be gone by then.
  return labels_->Start(text, label, [this, self, handle](const std::string* edited) {
    if (!::IsWindow(self)) return;
    QTreeWidgetItem* current = ItemOf(handle);
    if (current == nullptr) return;
    // pszText is not const, so the parent gets a copy. Whatever it writes there is not used: the
    // text set below is the one typed.
    std::string buffer = edited != nullptr ? *edited : std::string();
    NMTVDISPINFO end;
    end.item = Describe(current);
    end.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    end.item.pszText = edited != nullptr ? buffer.data() : nullptr;
    end.item.cchTextMax = edited != nullptr ? static_cast<int>(buffer.size() + 1) : 0;
    const LRESULT accepted = SendNotifyToParent(&end.hdr, TVN_ENDLABELEDIT);
    // The parent may have destroyed the window or the item while answering, so both are tested
    // again before the text is set.
    if (edited != nullptr && accepted != FALSE && ::IsWindow(self) && ItemOf(handle) != nullptr) {
      SetItemText(handle, edited->c_str());
    }
  });
}

CEdit* CTreeCtrl::GetEditControl() const { return labels_ ? labels_->Edit() : nullptr; }

// Finish takes the opposite meaning, true for keeping the text, hence the comparison. FALSE means
// no edit was open.
BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel) {
  if (labels_ == nullptr || labels_->Edit() == nullptr) return FALSE;
  labels_->Finish(cancel == FALSE);
  return TRUE;
}

// Null while there is no widget of this type, so callers test the result.
TreeCtrlView* CTreeCtrl::View() const { return dynamic_cast<TreeCtrlView*>(GetWidget()); }

QWidget* CTreeCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* view = new TreeCtrlView(this, parent);
  // Qt has one setting for lines and buttons at the root, so either style turns it on.
  view->setRootIsDecorated((style_ & TVS_LINESATROOT) != 0 || (style_ & TVS_HASBUTTONS) != 0);
  // The view is the context object of these connections, so they end with it.
  QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                   [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     if (quiet_) return;
                     // The user's keys moved the selection: asked after the fact,
                     // a refusal puts the old item back.
                     quiet_ = true;
                     // Qt has already moved the current item. It must go back first, or
                     // ChangeSelection would find the new item current, take it for no change and
                     // notify nobody.
                     if (TreeCtrlView* v = View()) v->setCurrentItem(before);
                     quiet_ = false;
                     ChangeSelection(now, TVC_BYKEYBOARD);
                   });
  // Reached when Qt itself opens an item, for example by a key. The parent is told afterwards and
  // not asked; ChangeExpansion is the path that asks.
  QObject::connect(view, &QTreeWidget::itemExpanded, view, [this](QTreeWidgetItem* item) {
    if (quiet_) return;
    NMTREEVIEW nm;
    nm.action = TVE_EXPAND;
    nm.itemNew = Describe(item);
    SendNotifyToParent(&nm.hdr, TVN_ITEMEXPANDED);
  });
  QObject::connect(view, &QTreeWidget::itemCollapsed, view, [this](QTreeWidgetItem* item) {
    if (quiet_) return;
    NMTREEVIEW nm;
    nm.action = TVE_COLLAPSE;
    nm.itemNew = Describe(item);
    // Closing uses the same notification as opening; action tells them apart.
    SendNotifyToParent(&nm.hdr, TVN_ITEMEXPANDED);
  });
  return view;
}

// Null for a handle that was deleted or never given out, which makes this the validity test
// throughout. Handles are counted up and not handed out again, so an old one does not come to mean
// a newer item.
QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM item) const {
  const auto it = items_.find(item);
  return it != items_.end() ? it->second : nullptr;
}

HTREEITEM CTreeCtrl::HandleOf(const QTreeWidgetItem* item) const {
  return item ? reinterpret_cast<HTREEITEM>(item->data(0, kHandleRole).value<quintptr>()) : nullptr;
}

// Fills handle, parameter and the full state, but neither text nor images. No item gives a TVITEM
// as constructed, which serves as "none" in notifications.
TVITEM CTreeCtrl::Describe(QTreeWidgetItem* item) const {
  TVITEM tv;
  if (item == nullptr) return tv;
  tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  tv.hItem = HandleOf(item);
  tv.lParam = static_cast<LPARAM>(item->data(0, kParamRole).toLongLong());
  tv.state = GetItemState(tv.hItem, ~0u);
  tv.stateMask = ~0u;
  return tv;
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after) {
  TreeCtrlView* view = View();
  if (view == nullptr) return nullptr;
  QTreeWidgetItem* under = parent == TVI_ROOT || parent == nullptr ? nullptr : ItemOf(parent);
  // An unknown parent is an error and does not fall back to the top level; null and TVI_ROOT both
  // mean the top level.
  if (parent != TVI_ROOT && parent != nullptr && under == nullptr) return nullptr;
  const int count = under ? under->childCount() : view->topLevelItemCount();
  auto childAt = [&](int i) { return under ? under->child(i) : view->topLevelItem(i); };
  const QString label = ToQString(text != nullptr ? text : "");
  // Stands for TVI_LAST and for null: append at the end.
  int at = count;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    at = 0;
    // Passes equal labels, so a new item goes behind its equals: "pear" inserted into "apple",
    // "Pear" lands at 2. The place is right only if the siblings are already in order.
    while (at < count && QString::compare(childAt(at)->text(0), label, Qt::CaseInsensitive) <= 0)
      ++at;
  } else if (after != TVI_LAST && after != nullptr) {
    QTreeWidgetItem* sibling = ItemOf(after);
    // The item to insert after must have the same parent; for the top level both pointers are
    // null.
    if (sibling == nullptr || sibling->parent() != under) return nullptr;
    at = (under ? under->indexOfChild(sibling) : view->indexOfTopLevelItem(sibling)) + 1;
  }
  auto* item = new QTreeWidgetItem();
  item->setText(0, label);
  // A running number and not the item's address, so that a stale handle can be recognised.
  const HTREEITEM handle = reinterpret_cast<HTREEITEM>(++next_);
  item->setData(0, kHandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
  item->setData(0, kParamRole, 0);
  item->setData(0, kImageRole, 0);
  item->setData(0, kSelImageRole, 0);
  item->setData(0, kStateRole, 0);
  // Signals that Qt sends during the insertion must not be taken for the user's doing.
  quiet_ = true;
  if (under) {
    under->insertChild(at, item);
  } else {
    view->insertTopLevelItem(at, item);
  }
  quiet_ = false;
  items_[handle] = item;
  RefreshPicture(item);
  return handle;
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
  const HTREEITEM item = InsertItem(text, parent, after);
  if (item != nullptr) SetItemImage(item, image, selectedImage);
  return item;
}

// Works from the leaves up: the parent hears of every child before the item that holds it. A
// handle is erased after its notification, so the parent can still query the item while being
// told. The Qt items themselves stay, and the caller removes them.
void CTreeCtrl::Forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
  NMTREEVIEW nm;
  nm.itemOld = Describe(item);
  SendNotifyToParent(&nm.hdr, TVN_DELETEITEM);
  items_.erase(HandleOf(item));
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM handle) {
  if (handle == TVI_ROOT) return DeleteAllItems();
  // Done before the handle is looked up: Disarm drops an edit waiting to open, and Finish discards
  // an open one, which may notify the parent.
  if (labels_) {
    labels_->Disarm();
    labels_->Finish(false);
  }
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return FALSE;
  // Whether the selection goes with the item (it or one of its subtree).
  bool hadSelection = false;
  // Must be found out before the deletion, because Qt then picks another current item. Climbing
  // from the current item meets the deleted one if the selection lies anywhere below it.
  for (QTreeWidgetItem* c = view->currentItem(); c != nullptr && !hadSelection; c = c->parent()) {
    hadSelection = c == item;
  }
  Forget(item);
  quiet_ = true;
  delete item;  // takes its children and leaves its parent
  quiet_ = false;
  if (hadSelection) {
    // The selection went with the item: the parent hears of no selection.
    NMTREEVIEW nm;
    nm.action = TVC_UNKNOWN;
    quiet_ = true;
    // Takes back the neighbour that Qt may have made current while the item was removed.
    view->setCurrentItem(nullptr);
    view->clearSelection();
    quiet_ = false;
    // The parent is told but not asked, as the selection is already gone; both items in the notice
    // are empty.
    SendNotifyToParent(&nm.hdr, TVN_SELCHANGED);
  }
  return TRUE;
}

// The parent gets TVN_DELETEITEM for every item while the widget still holds them all; then they
// are removed at once. Unlike DeleteItem, this sends no TVN_SELCHANGED.
BOOL CTreeCtrl::DeleteAllItems() {
  if (labels_) {
    labels_->Disarm();
    labels_->Finish(false);
  }
  TreeCtrlView* view = View();
  if (view == nullptr) return FALSE;
  for (int i = 0; i < view->topLevelItemCount(); ++i) Forget(view->topLevelItem(i));
  quiet_ = true;
  view->clear();
  quiet_ = false;
  items_.clear();
  return TRUE;
}

// Counts the items of all levels, open or not.
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(items_.size()); }

HTREEITEM CTreeCtrl::GetRootItem() const {
  TreeCtrlView* view = View();
  return view && view->topLevelItemCount() > 0 ? HandleOf(view->topLevelItem(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM handle) const {
  if (handle == TVI_ROOT || handle == nullptr) return GetRootItem();
  QTreeWidgetItem* item = ItemOf(handle);
  return item && item->childCount() > 0 ? HandleOf(item->child(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return nullptr;
  QTreeWidgetItem* parent = item->parent();
  // Top-level items have no parent item in Qt, so their position has to come from the view.
  const int i = parent ? parent->indexOfChild(item) : view->indexOfTopLevelItem(item);
  const int n = parent ? parent->childCount() : view->topLevelItemCount();
  if (i + 1 >= n) return nullptr;
  return HandleOf(parent ? parent->child(i + 1) : view->topLevelItem(i + 1));
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return nullptr;
  QTreeWidgetItem* parent = item->parent();
  const int i = parent ? parent->indexOfChild(item) : view->indexOfTopLevelItem(item);
  if (i <= 0) return nullptr;
  return HandleOf(parent ? parent->child(i - 1) : view->topLevelItem(i - 1));
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  // A top-level item answers null here, not TVI_ROOT.
  return item ? HandleOf(item->parent()) : nullptr;
}
// The item does not matter for TVGN_ROOT and TVGN_CARET; an unknown code gives null.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT:
      return GetRootItem();
    case TVGN_NEXT:
      return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
      return GetPrevSiblingItem(item);
    case TVGN_PARENT:
      return GetParentItem(item);
    case TVGN_CHILD:
      return GetChildItem(item);
    case TVGN_CARET:
      return GetSelectedItem();
    default:
      return nullptr;
  }
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  return item && item->childCount() > 0 ? TRUE : FALSE;
}
// Qt's current item counts as the selection throughout this class.
HTREEITEM CTreeCtrl::GetSelectedItem() const {
  TreeCtrlView* view = View();
  return view ? HandleOf(view->currentItem()) : nullptr;
}

// Answers true also when the item is already selected, without notifying, and false when the
// parent refuses. A null item clears the selection.
bool CTreeCtrl::ChangeSelection(QTreeWidgetItem* item, UINT action) {
  TreeCtrlView* view = View();
  if (view == nullptr) return false;
  QTreeWidgetItem* old = view->currentItem();
  if (old == item) return true;
  NMTREEVIEW nm;
  nm.action = action;
  nm.itemOld = Describe(old);
  nm.itemNew = Describe(item);
  if (SendNotifyToParent(&nm.hdr, TVN_SELCHANGING) != FALSE) return false;
  // The parent may have deleted either item while it was asked.
  if (item != nullptr && ItemOf(HandleOf(item)) != item) return false;
  quiet_ = true;
  view->setCurrentItem(item);
  // Without a current item Qt may still keep a row marked as selected, so that is removed as well.
  if (item == nullptr) view->clearSelection();
  quiet_ = false;
  // Described again so that the states show the change: the old item without TVIS_SELECTED, the
  // new one with it. An old item deleted in the meantime gives an empty description.
  nm.itemOld = Describe(ItemOf(nm.itemOld.hItem));
  nm.itemNew = Describe(item);
  SendNotifyToParent(&nm.hdr, TVN_SELCHANGED);
  if (item) RefreshPicture(item);
  // The picture depends on which item is current, so the old item has to return to its normal
  // image.
  if (QTreeWidgetItem* was = ItemOf(nm.itemOld.hItem)) RefreshPicture(was);
  return true;
}

// Null clears the selection, while an unknown handle fails and leaves it alone. FALSE can also
// mean that the parent refused.
BOOL CTreeCtrl::SelectItem(HTREEITEM handle) {
  QTreeWidgetItem* item = handle ? ItemOf(handle) : nullptr;
  if (handle != nullptr && item == nullptr) return FALSE;
  return ChangeSelection(item, TVC_UNKNOWN) ? TRUE : FALSE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  return item ? FromQString(item->text(0)) : std::string();
}
BOOL CTreeCtrl::SetItemText(HTREEITEM handle, LPCSTR text) {
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr) return FALSE;
  item->setText(0, ToQString(text != nullptr ? text : ""));
  return TRUE;
}
// 0 is the answer for an unknown handle and for a stored 0 alike.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const {
  QTreeWidgetItem* item = ItemOf(handle);
  return item ? static_cast<DWORD_PTR>(item->data(0, kParamRole).toLongLong()) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data) {
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr) return FALSE;
  // Kept as a signed 64-bit number; a value with the top bit set is stored as negative and comes
  // back unchanged through the cast in GetItemData.
  item->setData(0, kParamRole, static_cast<qlonglong>(data));
  return TRUE;
}
// On failure both outputs are left untouched.
BOOL CTreeCtrl::GetItemImage(HTREEITEM handle, int& image, int& selectedImage) const {
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr) return FALSE;
  image = item->data(0, kImageRole).toInt();
  selectedImage = item->data(0, kSelImageRole).toInt();
  return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM handle, int image, int selectedImage) {
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr) return FALSE;
  item->setData(0, kImageRole, image);
  item->setData(0, kSelImageRole, selectedImage);
  // The icon is a finished picture and not a reference to the image list, so new indexes show only
  // after it is composed again.
  RefreshPicture(item);
  return TRUE;
}

// Joins the stored bits with the two read live from the widget, then cuts them to the mask.
UINT CTreeCtrl::GetItemState(HTREEITEM handle, UINT mask) const {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return 0;
  UINT state = static_cast<UINT>(item->data(0, kStateRole).toInt());
  if (view->currentItem() == item) state |= TVIS_SELECTED;
  if (item->isExpanded()) state |= TVIS_EXPANDED;
  return state & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT mask) {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return FALSE;
  const UINT old = static_cast<UINT>(item->data(0, kStateRole).toInt());
  // Bits outside the mask stay. With old 0x1010, mask 0xF000 and state 0x2000 the result is
  // 0x2010: the state image changes from 1 to 2 and bold remains.
  const UINT now = (old & ~(mask & ~kOwnStates)) | (state & mask & ~kOwnStates);
  item->setData(0, kStateRole, static_cast<int>(now));
  if (mask & TVIS_EXPANDED) {
    // The state alone, without asking or telling, as on the platform.
    quiet_ = true;
    item->setExpanded((state & TVIS_EXPANDED) != 0);
    quiet_ = false;
  }
  // Acts when the bit is set; a mask that names it with a state that lacks it leaves the selection
  // as it is. The parent is not asked or told here either.
  if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED)) {
    quiet_ = true;
    view->setCurrentItem(item);
    quiet_ = false;
  }
  // The exclusive or leaves the bits that changed, so the font and the picture are redone only
  // when needed.
  if ((old ^ now) & TVIS_BOLD) {
    QFont f = item->font(0);
    f.setBold((now & TVIS_BOLD) != 0);
    item->setFont(0, f);
  }
  if ((old ^ now) & TVIS_STATEIMAGEMASK) RefreshPicture(item);
  return TRUE;
}

// hItem and mask are input, and just the fields named by the mask are filled. For the text,
// pszText must point to a buffer of cchTextMax characters.
BOOL CTreeCtrl::GetItem(TVITEM* tv) const {
  if (tv == nullptr) return FALSE;
  QTreeWidgetItem* item = ItemOf(tv->hItem);
  if (item == nullptr) return FALSE;
  if ((tv->mask & TVIF_TEXT) && tv->pszText != nullptr && tv->cchTextMax > 0) {
    const std::string text = FromQString(item->text(0));
    // One place is kept for the terminator: "abcdef" with cchTextMax 4 gives "abc".
    const std::size_t n = std::min<std::size_t>(text.size(), tv->cchTextMax - 1);
    text.copy(tv->pszText, n);
    tv->pszText[n] = '\0';
  }
  if (tv->mask & TVIF_PARAM)
    tv->lParam = static_cast<LPARAM>(item->data(0, kParamRole).toLongLong());
  if (tv->mask & TVIF_IMAGE) tv->iImage = item->data(0, kImageRole).toInt();
  if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = item->data(0, kSelImageRole).toInt();
  // The caller's stateMask selects the bits, so a mask of 0 answers 0.
  if (tv->mask & TVIF_STATE) tv->state = GetItemState(tv->hItem, tv->stateMask);
  if (tv->mask & TVIF_CHILDREN) tv->cChildren = item->childCount() > 0 ? 1 : 0;
  return TRUE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* tv) {
  if (tv == nullptr) return FALSE;
  QTreeWidgetItem* item = ItemOf(tv->hItem);
  if (item == nullptr) return FALSE;
  if ((tv->mask & TVIF_TEXT) && tv->pszText != nullptr) item->setText(0, ToQString(tv->pszText));
  if (tv->mask & TVIF_PARAM) item->setData(0, kParamRole, static_cast<qlonglong>(tv->lParam));
  if (tv->mask & TVIF_IMAGE) item->setData(0, kImageRole, tv->iImage);
  if (tv->mask & TVIF_SELECTEDIMAGE) item->setData(0, kSelImageRole, tv->iSelectedImage);
  // Goes through SetItemState, so the expanded and selected bits act on the widget and a changed
  // state image redraws by itself.
  if (tv->mask & TVIF_STATE) SetItemState(tv->hItem, tv->state, tv->stateMask);
  // Waits until both indexes are stored, so the icon is composed once for the two.
  if (tv->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) RefreshPicture(item);
  return TRUE;
}

// Answers true when there is nothing to change, and false when the parent refuses or deletes the
// item while asked.
bool CTreeCtrl::ChangeExpansion(QTreeWidgetItem* item, bool expand) {
  if (item == nullptr || item->isExpanded() == expand) return true;
  NMTREEVIEW nm;
  nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  nm.itemNew = Describe(item);
  if (SendNotifyToParent(&nm.hdr, TVN_ITEMEXPANDING) != FALSE) return false;
  // The handle comes from the saved description, because the pointer may no longer be valid; it is
  // compared and not followed.
  if (ItemOf(nm.itemNew.hItem) != item) return false;
  quiet_ = true;
  item->setExpanded(expand);
  quiet_ = false;
  // The first description still carries the state from before the change.
  nm.itemNew = Describe(item);
  SendNotifyToParent(&nm.hdr, TVN_ITEMEXPANDED);
  return true;
}

BOOL CTreeCtrl::Expand(HTREEITEM handle, UINT code) {
  QTreeWidgetItem* item = ItemOf(handle);
  if (item == nullptr || item->childCount() == 0) return FALSE;
  // The mask keeps the basic code, so further flag bits above it do not hide an expand. Toggling
  // is tested first because it depends on the present state.
  const bool expand = code == TVE_TOGGLE ? !item->isExpanded() : (code & 3) == TVE_EXPAND;
  return ChangeExpansion(item, expand) ? TRUE : FALSE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM handle) {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return FALSE;
  // A line inside a closed branch cannot be scrolled to, so the ancestors are opened, nearest
  // first, with the usual question and notice to the parent.
  for (QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) ChangeExpansion(p, true);
  view->scrollToItem(item);
  return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM handle) {
  TreeCtrlView* view = View();
  if (view == nullptr) return FALSE;
  QTreeWidgetItem* parent = handle == TVI_ROOT || handle == nullptr ? nullptr : ItemOf(handle);
  if (parent == nullptr && handle != TVI_ROOT && handle != nullptr) return FALSE;
  // Sorting moves the items but keeps the objects, so handles stay valid. The current item is set
  // again afterwards, quietly, so the selection stays with it and the parent hears nothing.
  QTreeWidgetItem* current = view->currentItem();
  quiet_ = true;
  if (parent != nullptr) {
    parent->sortChildren(0, Qt::AscendingOrder);
  } else {
    view->sortItems(0, Qt::AscendingOrder);
  }
  view->setCurrentItem(current);
  quiet_ = false;
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TreeCtrlView* view = View();
  // Set before the first return, so the caller has a defined value on every path.
  if (flags != nullptr) *flags = TVHT_NOWHERE;
  if (view == nullptr) return nullptr;
  const QPoint at = view->ToViewport(QPoint(point.x, point.y));
  if (!view->viewport()->rect().contains(at)) return nullptr;
  // Probes the middle of the viewport, so the row is found by height alone; HitIn then judges x,
  // which may lie on the button or in the indentation.
  QTreeWidgetItem* item = view->itemAt(QPoint(view->viewport()->width() / 2, at.y()));
  if (item == nullptr) return nullptr;
  int sx = 0, sy = 0;
  // The state image index sits in bits 12 to 15: a state of 0x2000 gives 2. With index 0 the width
  // stays 0, and no part counts as the state picture.
  const UINT stateIndex = (GetItemState(HandleOf(item), TVIS_STATEIMAGEMASK) >> 12) & 0xF;
  if (stateImages_ != nullptr && stateIndex > 0) stateImages_->GetIconSize(&sx, &sy);
  const UINT hit = view->HitIn(item, at, sx);
  if (flags != nullptr) *flags = hit;
  // A point beside the item's own parts gives no handle, although a row was found at that height.
  return hit == TVHT_NOWHERE ? nullptr : HandleOf(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM handle, RECT* rect, BOOL textOnly) const {
  QTreeWidgetItem* item = ItemOf(handle);
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr || rect == nullptr) return FALSE;
  QRect r = view->visualItemRect(item);
  // The full line spans the viewport from its left edge; with textOnly the rectangle stays the
  // item's cell, without the indentation.
  if (!textOnly) r = QRect(0, r.top(), view->viewport()->width(), r.height());
  // Right and bottom are exclusive, so they come from width and height: a cell at (1, 21) of 100
  // by 20 ends at (101, 41).
  const QPoint tl = view->ToClient(r.topLeft());
  *rect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
  return TRUE;
}

// Keeps just the pointer, so the list must live as long as it is set here. An unknown kind changes
// nothing and answers null.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int which) {
  CImageList* old = GetImageList(which);
  if (which == TVSIL_NORMAL) {
    normalImages_ = images;
  } else if (which == TVSIL_STATE) {
    stateImages_ = images;
  } else {
    return nullptr;
  }
  if (TreeCtrlView* view = View()) {
    int cx = 0, cy = 0, sx = 0, sy = 0;
    if (normalImages_) normalImages_->GetIconSize(&cx, &cy);
    if (stateImages_) stateImages_->GetIconSize(&sx, &sy);
    // Room for both pictures side by side: two lists of 16 by 16 give icons of 32 by 16. Without
    // any size the previous setting stays.
    if (cx + sx > 0) view->setIconSize(QSize(cx + sx, std::max(cy, sy)));
    // Existing icons hold pixels of the old list and have to be composed again.
    for (auto& [handle, item] : items_) RefreshPicture(item);
  }
  return old;
}

CImageList* CTreeCtrl::GetImageList(int which) const {
  return which == TVSIL_NORMAL ? normalImages_ : which == TVSIL_STATE ? stateImages_ : nullptr;
}

// Needed after each change of images, state index or selection, because the icon is a composed
// copy that does not follow them.
void CTreeCtrl::RefreshPicture(QTreeWidgetItem* item) {
  TreeCtrlView* view = View();
  if (item == nullptr || view == nullptr) return;
  // The state picture (image n of the state list for index n; 0 none) left
  // of the normal one (the selected image while selected).
  const UINT stateIndex = (static_cast<UINT>(item->data(0, kStateRole).toInt()) >> 12) & 0xF;
  const QImage state =
      stateImages_ && stateIndex > 0 ? stateImages_->Image(static_cast<int>(stateIndex)) : QImage();
  const bool selected = view->currentItem() == item;
  const int index = item->data(0, selected ? kSelImageRole : kImageRole).toInt();
  const QImage normal = normalImages_ ? normalImages_->Image(index) : QImage();
  if (state.isNull() && normal.isNull()) {
    item->setIcon(0, QIcon());
    return;
  }
  int sx = 0, sy = 0, cx = 0, cy = 0;
  if (stateImages_) stateImages_->GetIconSize(&sx, &sy);
  if (normalImages_) normalImages_->GetIconSize(&cx, &cy);
  // Sized by the lists and not by the pictures present, and at least 1 by 1 so that the image is
  // valid.
  QImage both(std::max(1, sx + cx), std::max({1, sy, cy}), QImage::Format_ARGB32);
  both.fill(Qt::transparent);
  QPainter p(&both);
  if (!state.isNull()) p.drawImage(0, 0, state);
  // Drawn at sx even when the item has no state picture, so the normal images of all lines stay in
  // one column.
  if (!normal.isNull()) p.drawImage(sx, 0, normal);
  // The painter must let go of the image before it is converted.
  p.end();
  item->setIcon(0, QIcon(QPixmap::fromImage(both)));
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_EDITLABEL: {
      CEdit* edit = EditLabel(reinterpret_cast<HTREEITEM>(lParam));
      return reinterpret_cast<LRESULT>(edit != nullptr ? edit->m_hWnd : nullptr);
    }
    case TVM_GETEDITCONTROL: {
      CEdit* edit = GetEditControl();
      return reinterpret_cast<LRESULT>(edit != nullptr ? edit->m_hWnd : nullptr);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TreeCtrlView* view = View();
      if (view == nullptr) return 0;
      view->setFocus(Qt::MouseFocusReason);
      // The casts restore the sign that packing into 16 bits removed.
      const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      UINT flags = 0;
      const HTREEITEM hit = HitTest(at, &flags);
      QTreeWidgetItem* item = ItemOf(hit);
      // A plain click on the label of the selected item edits it, once no
      // double click follows.
      labels_->Disarm();
      // Tested before the selection changes below, so the click that selects an item does not also
      // start editing it.
      if (message == WM_LBUTTONDOWN && (style_ & TVS_EDITLABELS) && item != nullptr &&
          (flags & TVHT_ONITEMLABEL) && !(wParam & (MK_SHIFT | MK_CONTROL)) &&
          view->currentItem() == item && item->isSelected()) {
        labels_->Arm([this, hit] {
          // Time passes before this runs, so the item must still exist and still be the selected
          // one.
          if (ItemOf(hit) != nullptr && GetSelectedItem() == hit) EditLabel(hit);
        });
      }
      // A click on the button opens or closes the item without selecting it.
      if (item != nullptr && message == WM_LBUTTONDOWN && flags == TVHT_ONITEMBUTTON) {
        ChangeExpansion(item, !item->isExpanded());
      } else if (item != nullptr && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))) {
        // A right click leaves the selection where it is; the parent just gets NM_RCLICK.
        if (message != WM_RBUTTONDOWN) ChangeSelection(item, TVC_BYMOUSE);
        if (message == WM_LBUTTONDBLCLK && item->childCount() > 0) {
          ChangeExpansion(item, !item->isExpanded());
        }
      }
      NMHDR click;
      // Sent after the selection and expansion are done, and also when the click met no item.
      SendNotifyToParent(&click, message == WM_LBUTTONDOWN   ? NM_CLICK
                                 : message == WM_RBUTTONDOWN ? NM_RCLICK
                                                             : NM_DBLCLK);
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
