/*
 * Turns picture clicks, expand clicks and the space bar into check states of tree items, and keeps
 * roots and children in step. User actions arrive in OnTreeEvent, which selects the clicked item
 * and then works on the selection. State changes go through SetCheckState, which swaps the
 * picture, informs the data object and may recompute the parent. Carrying a state down and
 * refilling switch that recomputation off for their duration and then restore it.
 */
#include "modelstudio/gridcells/ck_tree_ctl.h"

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/message_strings.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace {

constexpr UINT kSpaceKey = 0x20;
constexpr int kOptionWidth = 128;

// Each picture has a handle of its own even when the resources lack it:
// the state is read back from the handle.
HBITMAP LoadPicture(int id) {
  HBITMAP bitmap = LoadBitmap(_rcInst, MAKEINTRESOURCE(id));
  return bitmap ? bitmap : CreateBitmap(1, 1, 1, 32, nullptr);
}

}  // namespace

CCkTreeCtl::CCkTreeCtl(BOOL fourState, BOOL propagateDown, BOOL recomputeParents,
                       XVAbstractCkTreeData* data)
    : m_bFourState(fourState),
      m_bPropagateDown(propagateDown),
      m_bRecomputeParents(recomputeParents),
      m_pData(data) {
  m_hDefaults[0] = LoadPicture(kPartlyPicture);
  m_hDefaults[1] = LoadPicture(kUncheckedPicture);
  m_hDefaults[2] = LoadPicture(kCheckedPicture);
  m_hUnchecked = LoadPicture(kUncheckedPicture);
  m_hChecked = LoadPicture(kCheckedPicture);
  m_hPartly = LoadPicture(kPartlyPicture);
  m_hCheckedAll = LoadPicture(kCheckedAllPicture);
}

CCkTreeCtl::~CCkTreeCtl() {
  m_pData = nullptr;  // the owner's
  for (HBITMAP b : {m_hDefaults[0], m_hDefaults[1], m_hDefaults[2], m_hUnchecked, m_hChecked,
                    m_hPartly, m_hCheckedAll})
    if (b) DeleteObject(b);
}

BOOL CCkTreeCtl::Attach(CWnd* parent, UINT id) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  SetUp();
  return TRUE;
}

int CCkTreeCtl::OnCreate() {
  if (CSftTree::OnCreate() == -1) return -1;
  SetUp();
  return 0;
}

void CCkTreeCtl::SetUp() {
  // Attaching may build the window, which creates it: set up once per window.
  if (m_bSetUp) return;
  m_bSetUp = true;
  SetDefaultPictures(m_hDefaults[0], m_hDefaults[1], m_hDefaults[2]);
  SetColumns(1);
  SetColumnHeader(0, "Option", kOptionWidth);
  if (m_pData) m_pData->FillTree(this);
}

// A negative parent appends a root; an invalid one gives -1. A child goes in after its parent's
// existing subtree, one level deeper, so items below it shift and item numbers held by the caller
// can go stale.
int CCkTreeCtl::AddItem(int parent, const std::string& text, LONG data, UINT) {
  int pos = GetCount();
  int level = 0;
  if (parent >= 0) {
    if (!Model().Valid(parent)) return -1;
    level = CSftTree::GetItemLevel(parent) + 1;
    pos = Model().SubtreeEnd(parent);
  }
  const int at = InsertItem(pos, level, text, data);
  // GetCheckState compares handles, so the item needs this exact one: the default unchecked
  // picture is a separate handle and would read back as 2 on a root.
  if (at >= 0) SetItemPicture(at, m_hUnchecked);
  return at;
}

HBITMAP CCkTreeCtl::StatePicture(int state) const { return PictureFor(0, state); }

// The same handle means different things by level: m_hChecked is state 3 on a root but state 1 on
// a deeper item. Below the root, any state other than 0 shows as checked.
HBITMAP CCkTreeCtl::PictureFor(int level, int state) const {
  if (level > 0) return state == 0 ? m_hUnchecked : m_hChecked;
  switch (state) {
    case 0:
      return m_hUnchecked;
    case 1:
      return m_hCheckedAll;
    case 3:
      return m_hChecked;
    default:
      return m_hPartly;
  }
}

// The picture is changed before the parent is recomputed, because the loop reads the children's
// states back from their pictures. One checked and one unchecked child make the parent 2, all
// checked make it 1, and none checked make it 3 with four states or 0 otherwise. Setting the
// parent repeats this one level up until a root is reached.
void CCkTreeCtl::SetCheckState(int item, int state) {
  if (!Model().Valid(item)) return;
  const int level = CSftTree::GetItemLevel(item);
  SetItemPicture(item, PictureFor(level, state));
  if (m_pData) m_pData->OnCheckStateChanged(this, item, level, state);
  if (level == 0 || !m_bRecomputeParents) return;
  const int parent = Model().Parent(item);
  if (parent < 0) return;
  int unchecked = 0, checked = 0;
  for (int c = Model().FirstChild(parent); c >= 0; c = Model().NextSibling(c)) {
    if (GetCheckState(c) == 0)
      ++unchecked;
    else
      ++checked;
    if (unchecked > 0 && checked > 0) {
      SetCheckState(parent, 2);
      return;
    }
  }
  if (checked == 0)
    SetCheckState(parent, m_bFourState ? 3 : 0);
  else
    SetCheckState(parent, 1);
}

int CCkTreeCtl::GetCheckState(int item) const {
  const HBITMAP shown = GetItemPicture(item);
  if (CSftTree::GetItemLevel(item) > 0) return shown == m_hChecked ? 1 : 0;
  if (shown == m_hUnchecked) return 0;
  if (shown == m_hCheckedAll) return 1;
  if (shown == m_hChecked) return 3;
  return 2;
}

// Changes the direct children only. With recomputation left on, checking the first of three
// unchecked children would set the root to 2 and report that to the data before the others had
// changed. The saved flag is restored instead of being set to TRUE, since it may have been off
// already.
void CCkTreeCtl::SetChildrenStates(int root, int state) {
  const BOOL recompute = m_bRecomputeParents;
  m_bRecomputeParents = FALSE;
  if (m_pData) m_pData->BeginChildUpdate(this, root, 0);
  for (int c = Model().FirstChild(root); c >= 0; c = Model().NextSibling(c))
    SetCheckState(c, state);
  if (m_pData) m_pData->EndChildUpdate(this, root, 0);
  m_bRecomputeParents = recompute;
}

// With four states a root that has children cycles 0, 3, 1, 0, and a partly checked one goes to 1.
// A root without children alternates between 0 and 3. With two states any checked or partly
// checked root becomes 0.
void CCkTreeCtl::ToggleCurrentItem() {
  const int item = GetSelection();
  if (!Model().Valid(item)) return;
  const int state = GetCheckState(item);
  if (CSftTree::GetItemLevel(item) > 0) {
    SetCheckState(item, state == 0 ? 1 : 0);
    return;
  }
  int next;
  if (m_bFourState) {
    switch (state) {
      case 0:
        next = 3;
        break;
      case 1:
        next = 0;
        break;
      case 2:
        next = 1;
        break;
      default: {
        const bool children =
            m_pData ? m_pData->HasChildItems(this, item, 0) != FALSE : Model().HasChildren(item);
        next = children ? 1 : 0;
      }
    }
    SetCheckState(item, next);
    // State 3 checks the root alone, so its children are left as they are.
    if (next == 3) return;
  } else {
    next = state != 0 ? 0 : 1;
    SetCheckState(item, next);
  }
  if (m_bPropagateDown) SetChildrenStates(item, next);
}

void CCkTreeCtl::ExpandCurrentItem(bool controlDown) {
  const int item = GetSelection();
  if (!Model().Valid(item)) return;
  if (!IsExpanded(item)) {
    // The data is asked before expanding and can refuse by answering FALSE, whereas it hears of a
    // collapse only afterwards.
    if (!m_pData || m_pData->OnExpanding(this, item, controlDown ? TRUE : FALSE))
      Expand(item, true, controlDown);
    return;
  }
  Expand(item, false, controlDown);
  if (m_pData) m_pData->OnCollapsed(this, item, controlDown ? TRUE : FALSE);
}

BOOL CCkTreeCtl::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kPictureClick:
    case TreeNotify::kPictureDblClick:
      // The clicked item becomes the current one first, as a click does.
      if (e.item >= 0) SetSelection(e.item);
      ToggleCurrentItem();
      return TRUE;
    case TreeNotify::kButtonClick:
    case TreeNotify::kButtonDblClick:
      if (e.item >= 0) SetSelection(e.item);
      ExpandCurrentItem(e.ctrl);
      return TRUE;
    case TreeNotify::kKeyDown:
      if (e.key != kSpaceKey) return CSftTree::OnTreeEvent(e);
      ToggleCurrentItem();
      return TRUE;
    default:
      return CSftTree::OnTreeEvent(e);
  }
}

void CCkTreeCtl::Refill() {
  if (!m_pData) return;
  const BOOL recompute = m_bRecomputeParents;
  // The data may set states while the tree is still incomplete; a parent recomputed then would
  // reflect only the children present so far.
  m_bRecomputeParents = FALSE;
  m_pData->Refill(this);
  m_bRecomputeParents = recompute;
}

void CCkTreeCtl::StoreData() {
  if (m_pData) m_pData->StoreData(this);
}

void CCkTreeCtl::RevertData() {
  if (m_pData) m_pData->RevertData(this);
}
