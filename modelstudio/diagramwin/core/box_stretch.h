#pragma once
// The arrow ends attached to a box that was resized in place follow its
// sides: the box g_editidx of the current page (g_cww) against its old
// rectangle g_svdab.
#include "platform/core/wintypes.h"

// Nothing when no side moved; repaints the old rectangle, each changed
// segment and the box.
void stretch_box_arrow_ends(HWND window);

// After the ends followed the sides: the arrows with an end at the box
// g_editidx whose path now runs through the box are routed anew between
// the same ends, as after a move (through the link stack).
void reroute_stretched_box_arrows(HWND window);
