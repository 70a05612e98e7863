#pragma once
// Loading and saving a model file without the main program's windows, for
// the model object interface and outside tools.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Loads the model file (revisions 63 to 77): the body, the preparation of a
// freshly read model (repository ids, the default role bitmap, orphan
// diagrams deleted without a report, packed fonts, one window workspace per
// diagram) and the repairs after loading. 1: the model is the current model
// (gp_cm) and the head of the model list; g_cww, gp_cww and g_loadflg are 0.
// 0 after open_model's own message or message 13040 (older revisions
// included); the current model, workspaces and g_to_para_flg are then as
// before and the partial model is freed.
extern "C" PROCDATA_API int xvpp_read_model(const char* path);

// Saves in mode 0 (save), 1 (autosave into the .xvB copy), 2 (straight into
// path, nothing adopted) or 3 (save without packing), with the stored
// current-diagram marks kept. The model takes the file name (modes 0 and 1)
// and loses its changed mark (modes 0 and 3) only once the new file is in
// place; mode 0 then deletes the .xvB copy. 1, or 0 after the save's
// messages (13069, 13070, or the rename's); 0 for any other mode.
extern "C" PROCDATA_API int xvpp_write_model(sModel* model, const char* path, int mode);
