#pragma once
// The arrow upkeep's place in the running program: what it fills at
// start-up in the library and the shell, and the window calls it makes
// (menu checks of the display commands, window repaints, the explorer).

namespace pm::arrows {

// Fills: the library hooks del_swimlane and update_swimlane_locs (through
// the start-up's fillDrawingHooks, after whatever filled it before), the
// window calls of the upkeep, the shell's re-check of the cut state after a
// numbering change (find_cut_in_other_models), and the method trees' cut
// state and lane refresh after a drop. Call once before the application
// object starts.
void InstallArrows();

}  // namespace pm::arrows
