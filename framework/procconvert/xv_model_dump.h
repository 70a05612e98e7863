#pragma once
// The text dump the extractor writes of the model it built: the process
// meta-model's model viewer; tests may put another writer in.
#include <fstream>

#include "procconvert_export.h"

class GVObject;

namespace pm::pconv {

using ModelDumpCall = void (*)(GVObject* root, std::ofstream& stream);
// Null puts the default back.
PROCCONVERT_API void SetModelDumpCall(ModelDumpCall call);
void ShowModel(GVObject* root, std::ofstream& stream);

}  // namespace pm::pconv
