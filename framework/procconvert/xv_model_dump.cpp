/*
 * Routes the text dump of a model through one process-wide function pointer, which is never null,
 * so ShowModel calls it unchecked.
 */
#include "framework/procconvert/xv_model_dump.h"

#include "framework/coremeta/gv_object.h"
#include "framework/procmeta/mb_model_viewer.h"

namespace {

// The viewer lives for one dump.
void DumpTree(GVObject* root, std::ofstream& stream) {
  MBModelViewer viewer;
  viewer.ShowModel(root, stream);
}

pm::pconv::ModelDumpCall g_dump = &DumpTree;

}  // namespace

void pm::pconv::SetModelDumpCall(ModelDumpCall call) {
  g_dump = call != nullptr ? call : &DumpTree;
}

void pm::pconv::ShowModel(GVObject* root, std::ofstream& stream) { g_dump(root, stream); }
