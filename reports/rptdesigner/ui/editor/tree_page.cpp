/*
 * Shows the properties of the chosen element as a tree of check boxes and turns clicks on leaves
 * into changes of its query. Rebuild makes the property nodes, owned through m_pRoot, and inserts
 * the root item; children are inserted when their parent expands. Each node's item carries an
 * ItemData with its state and a plain pointer to the node, so items must be deleted before the
 * root is released. A click travels from the tree control through onClick to Flip, which updates
 * the box and passes the path to the layout manager. DropNode works the other way: it changes the
 * display and leaves the query alone.
 */
#include "reports/rptdesigner/ui/editor/tree_page.h"

#include <QWidget>
#include <memory>

#include "platform/core/messages.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/layout_lines.h"
#include "reports/rptdesigner/ui/editor/image_cache.h"
#include "reports/rptdesigner/ui/editor/properties_sheet.h"

namespace {

// The cast fails for an id of another type, which then counts as not being the document.
bool IsDocument(const ID_OBJECT* id) {
  const auto* v = dynamic_cast<const ID_OBJECTLong*>(id);
  return v != nullptr && v->GetValue() == JXR_DOCUMENT_ID;
}

// State image 1 shows the checked box, 2 the unchecked one.
UINT CheckImage(bool selected) { return INDEXTOSTATEIMAGEMASK(selected ? 1 : 2); }

}  // namespace

LRESULT CJXRPropertyTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN) return CTreeCtrl::WindowProc(message, wParam, lParam);
  // The default selects (or expands) first; then the item is toggled.
  const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
  // The SHORT casts keep the sign: a low word of 0xFFFF becomes -1, not 65535.
  const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  UINT flags = 0;
  HTREEITEM item = HitTest(at, &flags);
  // Clicks on the indent or on empty space are ignored. A click on an expand button does pass, but
  // Flip ignores items that are not leaves.
  if (item != nullptr && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMBUTTON)) != 0 &&
      onClick) {
    onClick(item);
  }
  return result;
}

CJXRTreePage::CJXRTreePage() : CPropertyPage(IDD_JXR_PROPERTY_TREE) {
  module_ = pm::rptdesigner::DesignerModule();
}

// The items go first because their data points at nodes that ReleaseRoot may free. After OnDestroy
// the root is already null, so releasing it again does nothing.
CJXRTreePage::~CJXRTreePage() {
  if (m_tree.m_hWnd != nullptr) m_tree.DeleteAllItems();
  ReleaseRoot();
}

void CJXRTreePage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_PROPERTY_TREE, m_tree);
}

BOOL CJXRTreePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CJXRImageCache& cache = CJXRImageCache::Instance();
  cache.Init();
  m_tree.SetImageList(cache.GetImageList(), TVSIL_NORMAL);
  // Icons and check boxes share one list, so the images at 1 and 2 must remain the two boxes.
  m_tree.SetImageList(cache.GetImageList(), TVSIL_STATE);
  m_tree.onClick = [this](HTREEITEM item) { Toggle(item, true); };
  // The element shown before the page had a window.
  if (CJXRPropertiesSheet* sheet = Sheet(); sheet != nullptr && sheet->GetCurrentIndex() >= 0) {
    // ShowElement returns early while the tree has no window, so the same steps are made up for
    // here, without its same-element test.
    const int index = sheet->GetCurrentIndex();
    const CQueryTree* tree = CJXRLayoutManager::Instance().GetElementTree(index);
    Rebuild(CJXRLayoutManager::Instance().GetElementId(index), tree);
    if (tree != nullptr && tree->GetRoot() != nullptr) {
      ExpandAlong(m_tree.GetRootItem(), tree->GetRoot());
    }
  }
  return TRUE;
}

// The tree is emptied while its window still exists, so that TVN_DELETEITEM can reach OnNotify,
// which frees the item data.
void CJXRTreePage::OnDestroy() {
  if (m_tree.m_hWnd != nullptr) m_tree.DeleteAllItems();
  ReleaseRoot();
  CPropertyPage::OnDestroy();
}

CJXRPropertiesSheet* CJXRTreePage::Sheet() const {
  return dynamic_cast<CJXRPropertiesSheet*>(GetSheet());
}

void CJXRTreePage::ReleaseRoot() {
  if (m_pRoot != nullptr) m_pRoot->Release();
  m_pRoot = nullptr;
}

// Null for a placeholder too, since it is inserted without data; callers use this to tell it from
// a real node.
CJXRTreePage::ItemData* CJXRTreePage::DataOf(HTREEITEM item) const {
  return item != nullptr ? reinterpret_cast<ItemData*>(m_tree.GetItemData(item)) : nullptr;
}

int CJXRTreePage::GetItemState(HTREEITEM item) const {
  const ItemData* d = DataOf(item);
  return d != nullptr ? d->state : 0;
}

void CJXRTreePage::SetState(HTREEITEM item, WORD state) {
  if (ItemData* d = DataOf(item)) d->state = state;
}

// A null parent means the top level. Of several children with the same name, the first is
// returned.
HTREEITEM CJXRTreePage::FindChild(HTREEITEM parent, const CString& name) const {
  HTREEITEM child = parent == nullptr ? m_tree.GetRootItem() : m_tree.GetChildItem(parent);
  for (; child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
    if (DataOf(child) != nullptr && m_tree.GetItemText(child) == name) return child;
  }
  return nullptr;
}

void CJXRTreePage::ShowElement(int index, const CIdPath*) {
  if (m_tree.m_hWnd == nullptr) return;
  CJXRPropertiesSheet* sheet = Sheet();
  if (sheet != nullptr && sheet->IsSameElement()) return;
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  QWidget* w = m_tree.GetWidget();
  // Painting is held back during the rebuild. A return added before it is enabled again would
  // leave the tree frozen.
  w->setUpdatesEnabled(false);
  const CQueryTree* tree = lm.GetElementTree(index);
  Rebuild(lm.GetElementId(index), tree);
  if (tree != nullptr && tree->GetRoot() != nullptr) {
    ExpandAlong(m_tree.GetRootItem(), tree->GetRoot());
  }
  w->setUpdatesEnabled(true);
}

// A null id, or an id for which no property root can be made, leaves the tree empty.
void CJXRTreePage::Rebuild(const ID_OBJECT* id, const CQueryTree* tree) {
  m_tree.DeleteAllItems();
  ReleaseRoot();
  if (id == nullptr) return;
  if (IsDocument(id)) {
    m_pRoot = CreateDocPropertyTree().release();
  } else if (CJXRModelObjectInterface* mo = GetJXRReportRunner()->GetInterface()) {
    m_pRoot = mo->CreateModelObjectProperty(*id);
  }
  if (m_pRoot == nullptr) return;
  if (tree != nullptr && tree->GetRoot() != nullptr) {
    // The query is applied before the root item is inserted, because items take their state from
    // the nodes as they are inserted.
    GetJXRReportRunner()->ApplyQueryTree(tree->GetRoot(), m_pRoot);
  }
  InsertNode(TVI_ROOT, m_pRoot, JXR_ITEM_NODE);
}

HTREEITEM CJXRTreePage::InsertNode(HTREEITEM parent, CJXRModelObjectProperty* node, WORD state) {
  HTREEITEM item = m_tree.InsertItem(node->GetName().c_str(), parent, TVI_LAST);
  if (item == nullptr) return nullptr;
  auto* data = new ItemData{state, node};
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
  // Image 0 stands in when the node has no icon or the cache answers with a negative index.
  int image = 0;
  if (HICON icon = node->GetIcon()) {
    const int at = CJXRImageCache::Instance().AddIcon(node->GetId(), icon);
    if (at >= 0) image = at;
  }
  m_tree.SetItemImage(item, image, image);
  if (node->IsLeaf()) {
    m_tree.SetItemState(item, CheckImage(false), TVIS_STATEIMAGEMASK);
  } else {
    // The expand button: a placeholder until the children are inserted.
    m_tree.InsertItem("", item, TVI_LAST);
  }
  return item;
}

// The expanded flag ensures the children are inserted once; without it a second expansion would
// delete and recreate them, losing their states. Collapse clears the flag.
void CJXRTreePage::ExpandItem(HTREEITEM item) {
  ItemData* d = DataOf(item);
  if (d == nullptr || (d->state & JXR_ITEM_EXPANDED) == JXR_ITEM_EXPANDED || d->node->IsLeaf()) {
    return;
  }
  d->state = static_cast<WORD>(d->state | JXR_ITEM_EXPANDED);
  // The placeholder goes, the children come.
  while (HTREEITEM child = m_tree.GetChildItem(item)) m_tree.DeleteItem(child);
  for (CJXRModelObjectProperty* c = d->node->GetFirstChild(); c != nullptr;
       c = d->node->GetNextChild()) {
    const WORD state = static_cast<WORD>(InitialItemState(*c));
    HTREEITEM child = InsertNode(item, c, state);
    // A leaf whose node is already selected goes through the same path as a click, so the layout
    // manager is told about it as well.
    if (child != nullptr && state == JXR_ITEM_LEAF && c->IsSelected()) Toggle(child, true);
  }
}

BOOL CJXRTreePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(IDC_PROPERTY_TREE)) {
    if (header->code == TVN_ITEMEXPANDING) {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
      // Only expanding needs work: a collapse by the user keeps the children and their states. The
      // FALSE result lets the control proceed.
      if (nm->action == TVE_EXPAND) ExpandItem(nm->itemNew.hItem);
      *result = FALSE;
      return TRUE;
    }
    if (header->code == TVN_DELETEITEM) {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
      // Frees what InsertNode allocated. A placeholder carries null here, and deleting null does
      // nothing.
      delete reinterpret_cast<ItemData*>(nm->itemOld.lParam);
      *result = 0;
      return TRUE;
    }
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

// Box and state are changed together because Flip decides by the state while the user sees the
// box. The query is not touched.
void CJXRTreePage::ShowCheck(HTREEITEM item, bool selected) {
  m_tree.SetItemState(item, CheckImage(selected), TVIS_STATEIMAGEMASK);
  SetState(item, selected ? JXR_ITEM_LEAF_SELECTED : JXR_ITEM_LEAF);
}

void CJXRTreePage::Toggle(HTREEITEM item, bool user) { Flip(item, user, false); }

// With user false only the display changes. The deselecting flag marks the inner call that clears
// an exclusive option after another one was chosen.
void CJXRTreePage::Flip(HTREEITEM item, bool user, bool deselecting) {
  ItemData* d = DataOf(item);
  if (d == nullptr || item == m_tree.GetRootItem()) return;
  if (d->state != JXR_ITEM_LEAF && d->state != JXR_ITEM_LEAF_SELECTED) return;
  const bool wasSelected = d->state == JXR_ITEM_LEAF_SELECTED;
  const bool exclusive = d->node->IsExclusiveOption() != FALSE;
  // Clicking the chosen exclusive option again does nothing; it is cleared only by choosing a
  // sibling.
  if (user && exclusive && wasSelected && !deselecting) return;
  ShowCheck(item, !wasSelected);
  if (!user) return;
  // The node's path to the root, leaf first.
  CIdPath* ids = new CIdPath;
  std::unique_ptr<CStepPath> steps;
  // Steps accompany a selection only; a deselection passes null to UpdateQuery.
  if (!wasSelected) steps = std::make_unique<CStepPath>();
  for (HTREEITEM i = item; i != nullptr; i = m_tree.GetParentItem(i)) {
    const ItemData* n = DataOf(i);
    if (n == nullptr) continue;
    ids->Add(n->node->GetId());
    if (steps) steps->Add(CInfoPath{n->node->GetName(), n->node->IsSpecialNode() ? 0 : 1});
  }
  const int index = Sheet() != nullptr ? Sheet()->GetCurrentIndex() : -1;
  CJXRLayoutManager::Instance().UpdateQuery(index, ids, steps.get(), d->node->IsSpecialNode());
  delete ids;
  if (!exclusive || wasSelected) return;
  // The option chosen deselects the one that was.
  for (HTREEITEM s = m_tree.GetChildItem(m_tree.GetParentItem(item)); s != nullptr;
       s = m_tree.GetNextSiblingItem(s)) {
    if (s != item && GetItemState(s) == JXR_ITEM_LEAF_SELECTED) {
      // With A selected and B clicked, B is checked and reported first, then this call unchecks
      // and reports A. It goes no deeper, because A was selected and the inner call returns before
      // this loop.
      Flip(s, true, true);
      break;
    }
  }
}

void CJXRTreePage::ExpandAlong(HTREEITEM item, const CQueryNode* query) {
  if (item == nullptr || query == nullptr || query->GetData().GetIncluded() == 0) return;
  // Expanding triggers TVN_ITEMEXPANDING, and that inserts the children searched below, so it must
  // come before the loop.
  m_tree.Expand(item, TVE_EXPAND);
  for (std::size_t i = 0; i < query->GetChildCount(); ++i) {
    const CQueryNode* q = query->GetChild(i);
    const ID_OBJECT* qid = q->GetData().GetId();
    if (qid == nullptr) continue;
    for (HTREEITEM c = m_tree.GetChildItem(item); c != nullptr; c = m_tree.GetNextSiblingItem(c)) {
      const ItemData* d = DataOf(c);
      if (d == nullptr || !(*d->node->GetId() == *qid)) continue;
      // Matches without query children are left unexpanded.
      if (q->GetChildCount() > 0) ExpandAlong(c, q);
      break;
    }
  }
}

// Returns the item to its state before the first expansion: one placeholder and no expanded flag,
// so the next expansion reads the children from the nodes again.
void CJXRTreePage::Collapse(HTREEITEM item) {
  // Every selected leaf below shows unselected.
  std::vector<HTREEITEM> stack{m_tree.GetChildItem(item)};
  while (!stack.empty()) {
    HTREEITEM i = stack.back();
    stack.pop_back();
    // Each stack entry is the first of a row of siblings; the whole row is walked and the first
    // child of each member pushed for later.
    for (; i != nullptr; i = m_tree.GetNextSiblingItem(i)) {
      if (GetItemState(i) == JXR_ITEM_LEAF_SELECTED) ShowCheck(i, false);
      if (HTREEITEM c = m_tree.GetChildItem(i)) stack.push_back(c);
    }
  }
  m_tree.Expand(item, TVE_COLLAPSE);
  while (HTREEITEM child = m_tree.GetChildItem(item)) m_tree.DeleteItem(child);
  m_tree.InsertItem("", item, TVI_LAST);
  SetState(item, JXR_ITEM_NODE);
}

void CJXRTreePage::DropNode(const CIdPath* path) {
  if (m_tree.m_hWnd == nullptr || path == nullptr) return;
  HTREEITEM item = m_tree.GetRootItem();
  if (item == nullptr) return;
  // Paths run leaf first, so the walk goes backwards. For {leaf, group, root}, the root's id
  // normally matches no child and the walk stays at the root; then group and leaf are found in
  // turn.
  for (int k = path->GetSize() - 1; k >= 0; --k) {
    const ID_OBJECT* id = path->GetAt(k);
    for (HTREEITEM c = m_tree.GetChildItem(item); c != nullptr; c = m_tree.GetNextSiblingItem(c)) {
      const ItemData* d = DataOf(c);
      if (d != nullptr && id != nullptr && *d->node->GetId() == *id) {
        item = c;
        break;
      }
    }
  }
  const ItemData* d = DataOf(item);
  if (d == nullptr) return;
  if (!d->node->IsLeaf()) {
    Collapse(item);
  } else {
    // Flips the mark directly rather than through Toggle, so no UpdateQuery call results.
    ShowCheck(item, GetItemState(item) != JXR_ITEM_LEAF_SELECTED);
  }
}
