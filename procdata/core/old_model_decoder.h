#pragma once
// The decoder of model files of revisions 53 to 62: the rest of the file
// after the header and revision, upgraded to the current records, without
// the repairs of a load. The main program's reader of these revisions and
// the file upgrade program both read them through it.
#include "platform/core/wintypes.h"
#include "procdata_export.h"

struct sModel;

// 0 on success, 1 on failure: the diagram table and every used diagram's
// page with everything on it, at the file's position.
PROCDATA_API int read_old_diagrams(HANDLE file, sModel* model, short revision);

namespace pm::procdata {

// Reads every section of an old file into the model, without the repairs.
// True on success; what was read stays attached to the model.
PROCDATA_API bool DecodeOldModelFile(HANDLE file, sModel* model, short revision);

}  // namespace pm::procdata
