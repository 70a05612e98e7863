/*
 * Holds the hosts through which the wrappers reach UDP iterators and the diagram editor, and
 * forwards two editor calls to the current one. Both pointers start at built-in defaults and a
 * null host puts these back, so callers need no null test.
 */
#include "modelstudio/propframework/core/activity_wrapper_calls.h"

#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"

namespace pm::propframework {

namespace {
NoWrapperUdps g_noUdps;
WrapperUdpHost* g_udps = &g_noUdps;
NoWrapperEditor g_noEditor;
WrapperEditorHost* g_editor = &g_noEditor;
}  // namespace

// The pointer is kept without ownership, so a host must be taken out before it is destroyed.
void SetWrapperUdpHost(WrapperUdpHost* host) { g_udps = host ? host : &g_noUdps; }
WrapperUdpHost& CurrentWrapperUdpHost() { return *g_udps; }
void SetWrapperEditorHost(WrapperEditorHost* host) { g_editor = host ? host : &g_noEditor; }
WrapperEditorHost& CurrentWrapperEditorHost() { return *g_editor; }

void ResetWrapperHosts() {
  SetWrapperUdpHost(nullptr);
  SetWrapperEditorHost(nullptr);
  SetWrapperApplicationHost(nullptr);
  SetWrapperDrawingHost(nullptr);
  SetNewDiagramWindowHost(nullptr);
  SetNameListHost(nullptr);
}

// Boxes showing the given activity do not count: if number 4 is carried by boxes of activity 7
// alone, asking for activity 7 gives 0 and for activity 9 gives 1. Without a model or diagram
// table the answer is 0.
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

int NoWrapperEditor::i3BoxnumInUse(sModel* model, int number, int activity) {
  return I3BoxNumberInUse(model, number, activity);
}

int i3_boxnum_in_use(sModel* model, int number, int activity) {
  return g_editor->i3BoxnumInUse(model, number, activity);
}

void UpdateExplorerTrees() { g_editor->updateExplorerTrees(); }

}  // namespace pm::propframework
