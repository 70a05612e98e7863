#pragma once
// The text dump the extractor writes of the model it built. The process
// meta-model's model viewer is not in this tree yet; until it is, the dump
// is the framework's own record of the root and everything it owns.
#include <fstream>

#include "procconvert_export.h"

class GVObject;

namespace pm::pconv {

using ModelDumpCall = void (*)(GVObject* root, std::ofstream& stream);
// Null puts the default back.
PROCCONVERT_API void SetModelDumpCall(ModelDumpCall call);
void ShowModel(GVObject* root, std::ofstream& stream);

}  // namespace pm::pconv
