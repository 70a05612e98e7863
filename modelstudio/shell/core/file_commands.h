#pragma once
// Model file commands of the main frame that need no window of their own.

namespace pm::shell {

// File Save All: asks about each open model in list order, 10339 for a model
// with a file (Yes writes it there) and 10340 for one without (Yes runs the
// Save As dialog, asked again when that saves nothing). Cancel stops the loop
// and clears g_closemodel. While the program closes, an untouched new model
// (unchanged, one diagram: an empty context diagram) is passed over. The
// autosave countdown restarts afterwards.
void OnFileSaveAll();

// File Save and File Save As on the current window's model (save_model
// without and with the save-as flag): 1 when it reached the disk, 0 when
// not or without a current window.
int OnFileSave();
int OnFileSaveAs();

}  // namespace pm::shell
