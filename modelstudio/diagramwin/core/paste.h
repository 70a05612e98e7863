#pragma once
// The paste of a cut decomposition from another open model through the
// model merge, for new_dab_at.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

struct PasteSearch {
  int activity = -1;    // E: the cut activity found, -1 none
  int placed = -1;      // A: the activity the box shows
  int diagram = -1;     // D: the pasted top diagram in the target, -1 none
  bool pasted = false;  // a decomposition was merged in
};

// Looks for a cut decomposition (diagram type -5) the target diagram takes:
// in gp_tmp_cm only, without confirmation, for `temporary`; else in every
// other open model, each confirmed. The first found is merged in.
PasteSearch PasteFromOtherModels(HWND window, sModel* target, int target_diagram, bool temporary);

// 1 when the diagram is in use and of type -5 (cut), and its kind can go
// onto a diagram of kind `kind` (a cut IDEF0 one only onto IDEF0).
bool CutDiagramFits(const sDiagr& cut, BYTE kind);
// The first cut diagram (type -5) of the model, -1 none.
int FirstCutDiagram(const sModel* model);

}  // namespace pm::diagramwin
