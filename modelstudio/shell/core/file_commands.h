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

}  // namespace pm::shell
