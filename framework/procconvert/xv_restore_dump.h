#pragma once
// The restore's failure dump: the object a restore error names, with its
// neighbourhood (the process meta-model's neighbourhood viewer), written to
// a file of the user's own.
#include <fstream>
#include <string>

#include "procconvert_export.h"

class GVObject;

namespace pm::pconv {

using NeighborhoodDumpCall = void (*)(GVObject* object, std::ofstream& stream);
// Null puts the neighbourhood viewer back.
PROCCONVERT_API void SetNeighborhoodDumpCall(NeighborhoodDumpCall call);

// Writes the dump to path: the folder is made (owner only) when missing,
// the text goes to a fresh file beside it that then replaces path, so an
// old file or a link at path is replaced and never followed. False when
// nothing could be written.
PROCCONVERT_API bool WriteRestoreDump(GVObject* object, const std::string& path);

}  // namespace pm::pconv
