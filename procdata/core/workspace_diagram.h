#pragma once
// The diagram a window workspace shows.
#include "procdata/core/diagram.h"

// The diagram of a window workspace (its table entry dgrs[dgrid]), or null
// when the workspace has no table or its index lies outside the model's.
inline sDiagr* WorkspaceDiagram(const _sCww* ww) {
  if (!ww || !ww->dgrs || ww->dgrid < 0) return nullptr;
  if (ww->model && ww->dgrid >= ww->model->dgrslots) return nullptr;
  return &ww->dgrs[ww->dgrid];
}
