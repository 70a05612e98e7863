#include "framework/procconvert/xv_model_dump.h"

#include "framework/coremeta/gv_object.h"

namespace {

void DumpTree(GVObject* root, std::ofstream& stream) { root->Dump(stream, 1); }

pm::pconv::ModelDumpCall g_dump = &DumpTree;

}  // namespace

void pm::pconv::SetModelDumpCall(ModelDumpCall call) {
  g_dump = call != nullptr ? call : &DumpTree;
}

void pm::pconv::ShowModel(GVObject* root, std::ofstream& stream) { g_dump(root, stream); }
