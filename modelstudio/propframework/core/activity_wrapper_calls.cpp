#include "modelstudio/propframework/core/activity_wrapper_calls.h"

#include "procdata/core/diagram.h"

namespace pm::propframework {

namespace {
ActivityWrapperCalls g_calls;
}  // namespace

void SetActivityWrapperCalls(const ActivityWrapperCalls& calls) { g_calls = calls; }
ActivityWrapperCalls CurrentActivityWrapperCalls() { return g_calls; }
void ResetActivityWrapperCalls() { g_calls = ActivityWrapperCalls{}; }

int I3BoxNumberInUse(const sModel* model, int number, int activity) {
  if (!model || !model->dgrs) return 0;
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    const bool idef3 = dg.meth == kMethIdef3 && DiagSlotInUse(dg);
    if ((!idef3 && dg.meth != kMethSwimLane) || !dg.page || !dg.page->dabs) continue;
    for (int b = 0; b < dg.page->dabslots; ++b) {
      const sDab& box = dg.page->dabs[b];
      if (box.inuse && box.boxnum == number && box.actid != activity) return 1;
    }
  }
  return 0;
}

int i3_boxnum_in_use(sModel* model, int number, int activity) {
  return g_calls.i3BoxnumInUse ? g_calls.i3BoxnumInUse(model, number, activity)
                               : I3BoxNumberInUse(model, number, activity);
}

void InvalidFrameFooter(HWND window) {
  if (g_calls.invalidFrameFooter) g_calls.invalidFrameFooter(window);
}

void UpdateExplorerTrees() {
  if (g_calls.updateExplorerTrees) g_calls.updateExplorerTrees();
}

}  // namespace pm::propframework
