/*
 * Lets an activity item be dragged onto another item and turns the drop into a call of
 * MoveActivity. Tree events drive it: BeginDrag records the dragged item, its subtree range and a
 * methodology, DragCursor judges a target against that record, and Drop or DragEnd close the drag
 * through FinishDrag. The record holds tree positions, so it is good for one drag and FinishDrag
 * clears it.
 */
#include "modelstudio/shell/activity_drag.h"

#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace {

// Both numbers are also the resource ids that OnTreeEvent passes to LoadCursor, so they must match
// the cursor resources.
constexpr UINT kDropAllowed = 301;
constexpr UINT kDropRefused = 302;

// The methodology of the diagram the activity's box stands on, -1 none.
int BoxMethodology(const sModel* m, int actid) {
  const int d = tc_get_actid_dgr(m, actid, 0);
  return m && d >= 0 && d < m->dgrslots ? m->dgrs[d].meth : -1;
}

}  // namespace

BOOL CActivityDragExplorer::BeginDrag(int item) {
  m_bDropped = FALSE;
  m_nDragItem = item;
  // The marker of a second click on the current item, before the opening.
  const BOOL secondClick = SecondClick();
  OpenItem(item);
  if (!secondClick || !Model().Valid(item) || GetItemLevel(item) == 0) {
    m_nDragItem = -1;
    CancelMouseMode();
    return FALSE;
  }
  m_bDragHasChildren = Model().HasChildren(item) ? TRUE : FALSE;
  SetFollowSelection(TRUE);
  m_nDragParent = Model().Parent(item);
  // SubtreeEnd is one past the last descendant: for item 5 with descendants 6 to 8 it gives 9, so
  // the range kept is 5 to 8.
  m_nDragLast = Model().SubtreeEnd(item) - 1;
  const sModel* m = GetModelOfItem(item);
  const int actid = GetItemData(item);
  if (m_bDragHasChildren) {
    // A decomposed activity counts with the methodology of its own decomposition, a leaf with that
    // of the diagram its box stands on.
    const int d = tc_get_dgr_of_actid(m, actid);
    m_nDragMeth = m && d >= 0 ? m->dgrs[d].meth : -1;
  } else {
    m_nDragMeth = BoxMethodology(m, actid);
  }
  // Refused until a drag-over has judged a target, so a drop that comes earlier ends the drag
  // without a move.
  m_nCursor = kDropRefused;
  return TRUE;
}

UINT CActivityDragExplorer::DragCursor(int target) const {
  if (m_nDragItem < 0 || !Model().Valid(target) || GetItemLevel(target) == 0) return kDropRefused;
  const sModel* tm = GetModelOfItem(target);
  const int tact = GetItemData(target);
  const int tmeth = BoxMethodology(tm, tact);
  // A decomposed activity never goes to a diagram of a higher methodology.
  if (m_bDragHasChildren && m_nDragMeth < tmeth) return kDropRefused;
  if (target >= m_nDragItem && target <= m_nDragLast) return kDropRefused;
  if (GetItemLevel(target) == 1) return kDropRefused;
  // A sibling on the same diagram: only a reorder on an IDEF0 diagram of a
  // model whose boxes may move.
  if (Model().Parent(target) == m_nDragParent && !(tmeth == kMethIdef0 && tm && tm->movable))
    return kDropRefused;
  return kDropAllowed;
}

void CActivityDragExplorer::FinishDrag(int moved) {
  if (!m_bDropped) {
    if (Model().Valid(m_nDragItem)) OpenItem(m_nDragItem);
  } else {
    EnableTips(FALSE);
    Rebuild();
    if (gp_cm != nullptr && moved >= 0) {
      // The moved activity is looked up by its id, since positions taken before the rebuild may no
      // longer fit.
      const int item = FindChildItem(gp_cm, moved);
      if (item >= 0) OpenItem(item);
    }
    m_bDropped = FALSE;
    if (CDockExplorer* dock = pm::shell::MainDockExplorer()) dock->RefreshMethodTree();
  }
  m_nDragItem = m_nDragParent = m_nDragLast = -1;
  EnableTips(TRUE);
  if (m_hWnd != nullptr) SetFocus();
  SetFollowSelection(FALSE);
}

void CActivityDragExplorer::Drop(int target, BOOL keepSource) {
  // The target is judged again here, because the last drag-over may have been on another item.
  if (m_nDragItem < 0 || m_nCursor == kDropRefused || DragCursor(target) == kDropRefused) {
    DragEnd();
    return;
  }
  SetSelection(target);
  ScrollIntoView(target);
  pm::shell::ActivityMove move;
  move.sourceModel = GetModelOfItem(m_nDragItem);
  move.activity = GetItemData(m_nDragItem);
  move.hasChildren = m_bDragHasChildren != FALSE;
  move.targetModel = GetModelOfItem(target);
  move.targetActivity = GetItemData(target);
  move.keepSourceBox = keepSource != FALSE;
  const pm::shell::ActivityMoveResult r = pm::shell::MoveActivity(move);
  m_bDropped = r.moved ? TRUE : FALSE;
  if (Model().Valid(target)) OpenItem(target);
  FinishDrag(r.moved ? r.activity : -1);
}

// BeginDrag cleared m_bDropped, so FinishDrag takes its first branch and opens the dragged item
// again.
void CActivityDragExplorer::DragEnd() { FinishDrag(-1); }

BOOL CActivityDragExplorer::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kBeginDrag:
      BeginDrag(e.item);
      return TRUE;
    case TreeNotify::kBeginRightDrag:
      CancelMouseMode();
      return TRUE;
    case TreeNotify::kDragOver: {
      m_nCursor = DragCursor(e.item);
      HCURSOR h = ::LoadCursor(_rcInst, MAKEINTRESOURCE(m_nCursor));
      if (Input()) Input()->Drag().cursor = h;
      if (h) ::SetCursor(h);
      return TRUE;
    }
    case TreeNotify::kDrop:
      Drop(e.item, e.shift ? TRUE : FALSE);
      return TRUE;
    case TreeNotify::kDragCancel:
      DragEnd();
      return TRUE;
    default:
      return CActivityExplorer::OnTreeEvent(e);
  }
}
