#pragma once
// The activity tree with dragging: an activity item that was clicked again
// after it became the current item can be dragged onto another activity's
// item to move it there (core/activity_move.h); the cursor tells in advance
// whether the drop is allowed. Holding Shift at the drop keeps the source
// box in place (as the diagram window's "Move / Rename" does).
#include "modelstudio/shell/activity_explorer.h"

class CActivityDragExplorer : public CActivityExplorer {
 public:
  // A drag starts on the item: FALSE when it is refused (not clicked again
  // as the current item, or a model item).
  BOOL BeginDrag(int item);
  // The cursor over a target item (-1: none): 301 allowed, 302 refused.
  UINT DragCursor(int target) const;
  // The drop on a target; keepSource leaves the source box in place.
  void Drop(int target, BOOL keepSource);
  // A drag that ended without a drop here.
  void DragEnd();

  int DragItem() const { return m_nDragItem; }
  int DragParent() const { return m_nDragParent; }
  int DragLast() const { return m_nDragLast; }
  int DragMethodology() const { return m_nDragMeth; }
  BOOL DragHasChildren() const { return m_bDragHasChildren; }
  BOOL Dropped() const { return m_bDropped; }

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;

 private:
  // After a drop or a drag end: the tree again from the model when a move
  // was made, else the dragged item opened again.
  void FinishDrag(int moved);

  int m_nDragItem = -1;
  int m_nDragParent = -1;
  int m_nDragLast = -1;
  int m_nDragMeth = -1;
  BOOL m_bDragHasChildren = FALSE;
  BOOL m_bDropped = FALSE;
  UINT m_nCursor = 0;
};
