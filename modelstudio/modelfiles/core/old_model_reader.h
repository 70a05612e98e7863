#pragma once
// The reader of model files of revisions 53 to 62: the rest of the file
// after the header and revision, upgraded to the current records, then the
// repairs of a model file load. The decoder alone (no repairs, no windows)
// serves readers that only need the records.
#include "platform/core/wintypes.h"

struct sModel;

// 1 when the model was read and repaired; anything else is a failure (the
// caller shows 13040). What was read stays attached to the model.
int read_old_model_file(HANDLE file, sModel* model, short revision);
// 0 on success, 1 on failure: the diagram table and every used diagram's
// page with everything on it, at the file's position.
int read_old_diagrams(HANDLE file, sModel* model, short revision);

namespace pm::modelfiles {

// Reads every section of an old file into the model, without the repairs.
// True on success.
bool DecodeOldModelFile(HANDLE file, sModel* model, short revision);

// Installs read_old_model_file as the library's reader of these revisions.
void InstallOldRevisionReader();

}  // namespace pm::modelfiles
