#pragma once
// The arrow ends attached to a box that was resized in place follow its
// sides: the box g_editidx of the current page (g_cww) against its old
// rectangle g_svdab.
#include "platform/core/wintypes.h"

// Nothing when no side moved; repaints the old rectangle, each changed
// segment and the box.
void stretch_box_arrow_ends(HWND window);
