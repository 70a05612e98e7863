#pragma once
// The workspace of the context window that a new empty model made inside
// the main program gives up until its first commit puts it back.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

struct ZQSavedWorkspace {
  _sCww* ww = nullptr;
  HWND hwnd = nullptr;
};
PROCDATA_API ZQSavedWorkspace& ZQGetSavedWorkspace();
// Puts a saved workspace back on the model's context diagram and clears it;
// false when none was saved.
PROCDATA_API bool ZQRestoreSavedWorkspace(sModel* model);
