/*
 * Shows a tree of check boxes on a Qt tree widget behind Win32-style item handles. A left press is
 * first handled by Qt, then its screen position is stored in lastClick_ and NM_CLICK is sent,
 * which comes back to OnClick; a hit on the state picture toggles the item through SetState. The
 * rules in checktree reach the items through ControlAccess, whose writes end in SetItemState,
 * where the index is stored under kStateRole and the icon redrawn. A handle is an item pointer in
 * disguise, so public calls that take one look it up in the widget's live set first.
 */
#include "uikits/uikit/uicheckedtreectrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <unordered_set>
#include <vector>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/uikit/uikit_module.h"
#include "uikits/uikit/uikit_qt.h"

namespace pm::uikit {

// Holds the state bits unshifted, as TVIS_STATEIMAGEMASK lays them out: index 3 is stored as
// 0x3000.
constexpr int kStateRole = Qt::UserRole + 1;

// The tree widget: reports presses as NM_CLICK after the toolkit handled them.
class CheckedTreeWidget : public QTreeWidget {
 public:
  CheckedTreeWidget(CUICheckedTreeCtrl* owner, QWidget* parent)
      : QTreeWidget(parent), owner_(owner) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
  }
  static QTreeWidgetItem* Of(TREEITEM* item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
  static TREEITEM* Handle(QTreeWidgetItem* item) { return reinterpret_cast<TREEITEM*>(item); }
  // The item of a handle, when it is a live item of this tree (handles of
  // deleted items are never dereferenced).
  QTreeWidgetItem* Find(TREEITEM* item) const {
    QTreeWidgetItem* q = Of(item);
    return live_.count(q) ? q : nullptr;
  }
  // A new item has to pass through here; until it does, Find answers null for its handle and the
  // tree calls treat it as unknown.
  void Adopt(QTreeWidgetItem* item) { live_.insert(item); }
  // Forgets the item and its subtree, then deletes them.
  void Remove(QTreeWidgetItem* item) {
    // The subtree is walked before the delete, because deleting an item also deletes its children,
    // and their handles would stay in the set as dangling pointers.
    std::vector<QTreeWidgetItem*> stack{item};
    while (!stack.empty()) {
      QTreeWidgetItem* at = stack.back();
      stack.pop_back();
      live_.erase(at);
      for (int i = 0; i < at->childCount(); ++i) stack.push_back(at->child(i));
    }
    delete item;
  }
  void RemoveAll() {
    live_.clear();
    clear();
  }
  QModelIndex IndexOf(QTreeWidgetItem* item) const { return indexFromItem(item); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class runs first, so Qt's own handling of the press is done when the owner's
    // handler runs.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPointF global = event->globalPosition();
    // NMHDR has no room for a position, so the point travels through this member and must be set
    // before the notification is sent.
    owner_->lastClick_ = POINT{static_cast<LONG>(global.x()), static_cast<LONG>(global.y())};
    NMHDR header;
    owner_->SendNotifyToParent(&header, NM_CLICK);
  }

 private:
  CUICheckedTreeCtrl* owner_;
  std::unordered_set<QTreeWidgetItem*> live_;
};

// The tree access of the state rules over the control.
struct ControlAccess {
  CUICheckedTreeCtrl& tree;
  TREEITEM* Parent(TREEITEM* h) const { return tree.GetParentItem(h); }
  TREEITEM* FirstChild(TREEITEM* h) const { return tree.GetChildItem(h); }
  template <class F>
  void ForEachChild(TREEITEM* h, F f) const {
    CheckedTreeWidget* widget = tree.Tree();
    QTreeWidgetItem* q = widget ? widget->Find(h) : nullptr;
    if (q == nullptr) return;
    for (int i = 0; i < q->childCount(); ++i)
      if (!f(CheckedTreeWidget::Handle(q->child(i)))) return;
  }
  int Index(TREEITEM* h) const {
    // State bits 0x4000 shifted down by 12 give index 4, the partial box. A dead handle gives 0,
    // the index for no state.
    return static_cast<int>((tree.GetItemState(h, TVIS_STATEIMAGEMASK) >> 12) & 0xF);
  }
  void SetIndex(TREEITEM* h, int index) const {
    tree.SetItemState(h, static_cast<UINT>(index) << 12, TVIS_STATEIMAGEMASK);
  }
};

}  // namespace pm::uikit

using pm::uikit::CheckedTreeWidget;

CUICheckedTreeCtrl::CUICheckedTreeCtrl() = default;
CUICheckedTreeCtrl::~CUICheckedTreeCtrl() = default;

QWidget* CUICheckedTreeCtrl::MakeWidget(const std::string&, QWidget* parent) {
  return new CheckedTreeWidget(this, parent);
}

CheckedTreeWidget* CUICheckedTreeCtrl::Tree() const {
  return dynamic_cast<CheckedTreeWidget*>(GetWidget());
}

const pm::platform::ui::MessageMap* CUICheckedTreeCtrl::GetMessageMap() const {
  // Built once and chained to the base map. The reflect entry brings the control's own NM_CLICK
  // back from the parent to OnClick.
  static const pm::platform::ui::MessageMap map{
      CControlWnd::GetMessageMap(),
      {pm::platform::ui::OnNotifyReflectEntry(NM_CLICK, &CUICheckedTreeCtrl::OnClick)}};
  return &map;
}

bool CUICheckedTreeCtrl::Initialize(int controlId, CWnd* parent, bool leavesOnly) {
  if (!SubclassDlgItem(static_cast<UINT>(controlId), parent)) return false;
  m_bLeavesOnly = leavesOnly;
  m_pStateImages = std::make_unique<CImageList>();
  m_pStateImages->Create(16, 16, ILC_COLOR8 | ILC_MASK, 6, 0);
  {
    CFXResourceSelector selector(&pm::uikit::SelectUiKitResources);
    // The position in this list is the state-image index, so the order must match the checktree
    // constants: 1003 lands at 1 (no box), 1004 at 2 (unchecked), 1005 at 3 (checked), 1006 at 4
    // (partial). Slot 0 only keeps the numbering, as ShowStateImage shows no icon for index 0.
    for (int id : {1007, 1003, 1004, 1005, 1006, 1003}) {
      const HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
      m_pStateImages->Add(bitmap, RGB(255, 255, 255));
      if (bitmap) DeleteObject(bitmap);
    }
  }
  // stateList_ only borrows this list; m_pStateImages keeps it alive.
  SetImageList(m_pStateImages.get(), TVSIL_STATE);
  return true;
}

UINT CUICheckedTreeCtrl::ItemState(TREEITEM* item) const {
  return GetItemState(item, TVIS_STATEIMAGEMASK);
}

CUICheckedTreeCtrl::States_e CUICheckedTreeCtrl::State(TREEITEM* item) const {
  return static_cast<States_e>(
      pm::uikit::checktree::StateOfIndex(static_cast<int>(ItemState(item) >> 12)));
}

bool CUICheckedTreeCtrl::SetState(TREEITEM* item, States_e state) {
  if (Tree() == nullptr || Tree()->Find(item) == nullptr) return false;
  pm::uikit::ControlAccess access{*this};
  // With a parent over two unchecked children, checking one sets its index to 3; the upward pass
  // then meets the other child unchecked and gives the parent 4, partial. Ancestors above it, up
  // to one without state, become partial without their children being looked at. The answer is
  // false when leavesOnly refuses NoCheckBox for an item with children.
  return pm::uikit::checktree::SetState(access, item, state, m_bLeavesOnly);
}

void CUICheckedTreeCtrl::PropagateDownward(TREEITEM* item, int index) {
  pm::uikit::ControlAccess access{*this};
  pm::uikit::checktree::PropagateDownward(access, item, index);
}

void CUICheckedTreeCtrl::PropagateUpward(TREEITEM* item, int index) {
  pm::uikit::ControlAccess access{*this};
  pm::uikit::checktree::PropagateUpward(access, item, index);
}

void CUICheckedTreeCtrl::SetSelection(TREEITEM* item, bool selected) {
  SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

void CUICheckedTreeCtrl::OnClick(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  POINT pt = lastClick_;
  // The press was stored in screen coordinates, while HitTest expects the control's own.
  pm::uikit::ScreenToClient(this, &pt);
  UINT flags = 0;
  TREEITEM* item = HitTest(pt, &flags);
  if (item == nullptr || (flags & TVHT_ONITEMSTATEICON) == 0) return;
  // Index 0 means the item takes no part in checking, so a click leaves it alone.
  if ((ItemState(item) >> 12) == 0) return;
  SetState(item, State(item) == Unchecked ? Checked : Unchecked);
}

// --- The tree ---------------------------------------------------------------

TREEITEM* CUICheckedTreeCtrl::InsertItem(const std::string& text, TREEITEM* parent,
                                         TREEITEM* after) {
  CheckedTreeWidget* tree = Tree();
  if (tree == nullptr) return nullptr;
  QTreeWidgetItem* under = parent == TVI_ROOT || parent == nullptr ? nullptr : tree->Find(parent);
  // A parent handle that is neither root, null nor live is refused before an item is created, so
  // nothing is left over or lands at the top level by mistake.
  if (under == nullptr && parent != TVI_ROOT && parent != nullptr) return nullptr;
  auto* item = new QTreeWidgetItem(QStringList{pm::uikit::ToQString(text)});
  // Starts without a state: no icon, and clicks are ignored until SetItemState or SetState gives
  // it an index.
  item->setData(0, pm::uikit::kStateRole, 0u);
  tree->Adopt(item);
  QTreeWidgetItem* previous = after == TVI_LAST ? nullptr : tree->Find(after);
  if (under != nullptr) {
    // After the first of two children the position is 0 + 1 = 1. A previous item that is unknown
    // or sits under another parent puts the new one last.
    const int at = previous && previous->parent() == under ? under->indexOfChild(previous) + 1
                                                           : under->childCount();
    under->insertChild(at, item);
  } else {
    const int at = previous && previous->parent() == nullptr
                       ? tree->indexOfTopLevelItem(previous) + 1
                       : tree->topLevelItemCount();
    tree->insertTopLevelItem(at, item);
  }
  return CheckedTreeWidget::Handle(item);
}

BOOL CUICheckedTreeCtrl::DeleteItem(TREEITEM* item) {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  if (q == nullptr) return FALSE;
  tree->Remove(q);
  return TRUE;
}

BOOL CUICheckedTreeCtrl::DeleteAllItems() {
  CheckedTreeWidget* tree = Tree();
  if (tree == nullptr) return FALSE;
  tree->RemoveAll();
  return TRUE;
}

TREEITEM* CUICheckedTreeCtrl::GetRootItem() const {
  CheckedTreeWidget* tree = Tree();
  return tree && tree->topLevelItemCount() > 0 ? CheckedTreeWidget::Handle(tree->topLevelItem(0))
                                               : nullptr;
}

TREEITEM* CUICheckedTreeCtrl::GetParentItem(TREEITEM* item) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  // Null for a top-level item, which ends the upward pass at the latest there.
  return q && q->parent() ? CheckedTreeWidget::Handle(q->parent()) : nullptr;
}

TREEITEM* CUICheckedTreeCtrl::GetChildItem(TREEITEM* item) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  return q && q->childCount() > 0 ? CheckedTreeWidget::Handle(q->child(0)) : nullptr;
}

TREEITEM* CUICheckedTreeCtrl::GetNextSiblingItem(TREEITEM* item) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  if (q == nullptr) return nullptr;
  // Top-level items have no parent item to ask, so their siblings are found through the tree
  // itself.
  if (QTreeWidgetItem* parent = q->parent()) {
    const int at = parent->indexOfChild(q) + 1;
    return at < parent->childCount() ? CheckedTreeWidget::Handle(parent->child(at)) : nullptr;
  }
  const int at = tree->indexOfTopLevelItem(q) + 1;
  return at < tree->topLevelItemCount() ? CheckedTreeWidget::Handle(tree->topLevelItem(at))
                                        : nullptr;
}

BOOL CUICheckedTreeCtrl::ItemHasChildren(TREEITEM* item) const {
  return GetChildItem(item) != nullptr;
}

std::string CUICheckedTreeCtrl::GetItemText(TREEITEM* item) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  return q ? pm::uikit::FromQString(q->text(0)) : std::string();
}

UINT CUICheckedTreeCtrl::GetItemState(TREEITEM* item, UINT mask) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  if (q == nullptr) return 0;
  // Only the check index is stored by this class; selection and expansion are read live from Qt,
  // so changes made by the user show up here.
  UINT state = q->data(0, pm::uikit::kStateRole).toUInt() & TVIS_STATEIMAGEMASK;
  if (q->isSelected()) state |= TVIS_SELECTED;
  if (q->isExpanded()) state |= TVIS_EXPANDED;
  return state & mask;
}

BOOL CUICheckedTreeCtrl::SetItemState(TREEITEM* item, UINT state, UINT mask) {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  if (q == nullptr) return FALSE;
  if (mask & TVIS_STATEIMAGEMASK) {
    q->setData(0, pm::uikit::kStateRole, state & TVIS_STATEIMAGEMASK);
    // Comes after the store, since it reads the index back from the item.
    ShowStateImage(item);
  }
  if (mask & TVIS_SELECTED) q->setSelected((state & TVIS_SELECTED) != 0);
  if (mask & TVIS_EXPANDED) q->setExpanded((state & TVIS_EXPANDED) != 0);
  return TRUE;
}

BOOL CUICheckedTreeCtrl::Expand(TREEITEM* item, bool expand) {
  return SetItemState(item, expand ? TVIS_EXPANDED : 0, TVIS_EXPANDED);
}

// Does no lookup of its own: callers pass an item already found live or taken from the tree
// itself. An index past the end of the list clears the icon, like index 0 or a missing list.
void CUICheckedTreeCtrl::ShowStateImage(TREEITEM* item) {
  QTreeWidgetItem* q = CheckedTreeWidget::Of(item);
  const int index = static_cast<int>(q->data(0, pm::uikit::kStateRole).toUInt() >> 12);
  if (stateList_ == nullptr || index == 0 || index >= stateList_->GetImageCount()) {
    q->setIcon(0, QIcon());
    return;
  }
  q->setIcon(0, QIcon(QPixmap::fromImage(stateList_->Image(index))));
}

CImageList* CUICheckedTreeCtrl::SetImageList(CImageList* list, int which) {
  if (which != TVSIL_STATE) return nullptr;
  CImageList* old = stateList_;
  stateList_ = list;
  if (CheckedTreeWidget* tree = Tree()) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      ShowStateImage(CheckedTreeWidget::Handle(*it));
  }
  return old;
}

CImageList* CUICheckedTreeCtrl::GetImageList(int which) const {
  return which == TVSIL_STATE ? stateList_ : nullptr;
}

bool CUICheckedTreeCtrl::StateIconRect(TREEITEM* item, RECT* rect) const {
  CheckedTreeWidget* tree = Tree();
  QTreeWidgetItem* q = tree ? tree->Find(item) : nullptr;
  if (q == nullptr || rect == nullptr) return false;
  const QRect r = tree->visualItemRect(q);
  if (!r.isValid()) return false;
  // The state picture leads the item; the rectangle is in the control's own
  // coordinates (the viewport sits inside its frame).
  const QPoint origin = tree->viewport()->mapTo(tree, r.topLeft());
  const int side = tree->iconSize().width();
  // Centres the picture in the row: a 20 pixel row and a 16 pixel icon leave 2 pixels above it.
  // The right edge takes 4 more pixels, so the clickable strip is 20 wide.
  const int top = origin.y() + (r.height() - side) / 2;
  *rect = RECT{origin.x(), top, origin.x() + side + 4, top + side};
  return true;
}

TREEITEM* CUICheckedTreeCtrl::HitTest(POINT point, UINT* flags) const {
  if (flags) *flags = TVHT_NOWHERE;
  CheckedTreeWidget* tree = Tree();
  if (tree == nullptr) return nullptr;
  const QPoint inViewport = tree->viewport()->mapFrom(tree, QPoint(point.x, point.y));
  QTreeWidgetItem* q = tree->itemAt(inViewport);
  if (q == nullptr) return nullptr;
  TREEITEM* item = CheckedTreeWidget::Handle(q);
  RECT icon{};
  if (flags) {
    // Only x is compared, because itemAt has already settled the row. An item without an icon
    // counts as label all over, as does the part left of the picture.
    const bool hasPicture = !q->icon(0).isNull();
    *flags =
        hasPicture && StateIconRect(item, &icon) && point.x >= icon.left && point.x < icon.right
            ? TVHT_ONITEMSTATEICON
            : TVHT_ONITEMLABEL;
  }
  return item;
}
