/*
 * Puts the library's process-wide state back in one call by running each part's own reset; null
 * selects the default menu runner and drag environment.
 */
#include "uikits/uicontrols/uicontrols_state.h"

#include "uikits/uicontrols/kw_dragdrop.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uikits/uicontrols/kw_tooltiplist.h"

namespace pm::uicontrols {

void ResetUiControlsState() {
  ResetKWSysColors();
  ResetSharedDrawingState();
  CKWStdPen::Reload();
  CKWStdBrush::Reload();
  CKWToolTipList::SetMenuRunner(nullptr);
  SetDragDropEnvironment(nullptr);
}

}  // namespace pm::uicontrols
