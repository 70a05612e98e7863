#pragma once
// The diagram window's model commands: Split Model (25520) moves the
// decomposition of the call arrow's activity into a new model named by the
// arrow; Merge Model (25521) decomposes the activity with the open model the
// arrow names; 25522 clears the merge option of the window's model; the
// diagnostic dumps (25732, 25733, 25734, 25737).
#include "platform/core/wintypes.h"

class CChildFrame;

namespace pm::modelfiles {

void OnSplitModel(CChildFrame* frame);
void OnMergeModel(CChildFrame* frame);

// Fills the diagram window's model commands and copy of a diagram, and the
// change report's attribute names.
void InstallSplitMerge();

}  // namespace pm::modelfiles
