#pragma once
// Scroll bars of diagram and node tree windows whose logical range may
// exceed what a bar takes.
#include "platform/core/wintypes.h"

namespace pm::shell {
// A logical scroll range halved until it fits -32000 .. 32000.
void FitScrollRange(int* minimum, int* maximum, int* position);
}  // namespace pm::shell

// Sets a scroll bar whose logical range may exceed what the bar takes: the
// range and position are halved until they fit -32000 .. 32000, the range
// set without redrawing, the position with.
void set_scroll_range_pos(HWND window, int bar, int minimum, int maximum, int position);
