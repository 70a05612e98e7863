#pragma once
// Switching the current window workspace, the cut state g_cutpaste and the
// border extents of the diagram being edited.
//
// Work on another diagram for a moment: save gp_cww, clear_cww, set gp_cww
// to the other workspace, activate_cww, work, clear_cww, restore gp_cww,
// activate_cww.
//
// g_cutpaste: -1 nothing to paste; 0 or more a cut activity; -2 the
// current model holds a cut decomposition (diagram type -5) of a kind the
// current diagram takes; -3 another open model holds one.
#include "procdata/core/diagram.h"
#include "uiresources/command_ids.h"

inline constexpr int kCutNothing = -1;
inline constexpr int kCutInThisModel = -2;
inline constexpr int kCutInOtherModel = -3;
inline constexpr int kCutDecompositionType = -5;

// The menu commands whose checks follow the current model's display flags.
inline constexpr pm::uiresources::CommandId kDisplayArrowNameCmd =
    pm::uiresources::kCmdDisplayArrowName;
inline constexpr pm::uiresources::CommandId kDisplayActivityCostCmd =
    pm::uiresources::kCmdDisplayActivityCost;
inline constexpr pm::uiresources::CommandId kDisplayTunnelCmd =
    pm::uiresources::kCmdDisplayTunnelSymbol;

// Makes gp_cww current (g_cww, gp_cm, border extents, menu checks, cut
// state); nothing when gp_cww is null. A change of model clears the cut state.
void activate_cww();
// g_cww := null.
void clear_cww();
// Recomputes g_cutpaste for the workspace's model and diagram kind and
// switches the model's "dianumconv" on when a diagram (not a node tree)
// holds more than 9 activity boxes; nothing for a null workspace.
void update_cutpaste_state(_sCww* ww);
// -3 when another open model holds a cut decomposition the current diagram
// takes and nothing else is pending (g_cutpaste -1).
void find_cut_in_other_models();
// g_xborder, g_yborder from the diagram's page: 30 units inside its grid,
// or inside the extent of a laid-out node tree.
void set_border_extents(sDiagr* diagram);
// Always 200.
int get_free_system_resources();
int check_system_resources();
