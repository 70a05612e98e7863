#pragma once
// Calls of the activity-like wrappers into subsystems not built here or built
// above this one: the activity UDP iterator of the grid cells, the entity
// name list, the footer repaint of the diagram frame, the explorer refresh
// after a renumbering and the IDEF3 box number test of the model files. Each
// null call takes the default written beside it. The box repaint, refit and
// side spreading go through the shell's ModelWindowCalls, which the window
// layer fills already.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class XVModel;
class XVBaseObjectUdpIter;
class XVBaseNameListIter;

namespace pm::propframework {

struct ActivityWrapperCalls {
  // XVActivityUdpIter (model, activity): a new iterator the wrapper owns,
  // re-targeted with retargetUdpIter and released with freeUdpIter. Null
  // make: the wrapper has none and GetUdpIter answers null.
  XVBaseObjectUdpIter* (*makeActivityUdpIter)(const XVModel& model, int activity) = nullptr;
  void (*retargetUdpIter)(XVBaseObjectUdpIter* iter, int activity) = nullptr;
  void (*freeUdpIter)(XVBaseObjectUdpIter* iter) = nullptr;
  // XVEntityListIter (model): a new name list of the entities, owned by the
  // caller. Null: an empty list.
  XVBaseNameListIter* (*makeEntityListIter)(sModel* model) = nullptr;
  // invalid_frame_footer (window). Null: nothing.
  void (*invalidFrameFooter)(HWND window) = nullptr;
  // update_explorer_trees (). Null: nothing.
  void (*updateExplorerTrees)() = nullptr;
  // i3_boxnum_in_use (model, number, activity). Null: I3BoxNumberInUse.
  int (*i3BoxnumInUse)(sModel* model, int number, int activity) = nullptr;
};
void SetActivityWrapperCalls(const ActivityWrapperCalls& calls);
ActivityWrapperCalls CurrentActivityWrapperCalls();
void ResetActivityWrapperCalls();

// 1 when a box in use on the page of an IDEF3 diagram in use, or of any
// swim lane diagram, carries the number and shows another activity.
int I3BoxNumberInUse(const sModel* model, int number, int activity);

// Through the calls or their defaults.
int i3_boxnum_in_use(sModel* model, int number, int activity);
void InvalidFrameFooter(HWND window);
void UpdateExplorerTrees();

}  // namespace pm::propframework
