#pragma once
// The reader of model files of revisions 53 to 62: the rest of the file
// after the header and revision, decoded by the process model library's
// decoder of these revisions, then the repairs of a model file load.
#include "platform/core/wintypes.h"
#include "procdata/core/old_model_decoder.h"

struct sModel;

// 1 when the model was read and repaired; anything else is a failure (the
// caller shows 13040). What was read stays attached to the model.
int read_old_model_file(HANDLE file, sModel* model, short revision);

namespace pm::modelfiles {

// Installs read_old_model_file as the library's reader of these revisions.
void InstallOldRevisionReader();

}  // namespace pm::modelfiles
