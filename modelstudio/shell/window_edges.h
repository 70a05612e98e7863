#pragma once
// One edge or extent of a window (selectors of core/zoom_rules.h: 0 left,
// 1 top, 2 width, 3 height, 4 right), in screen coordinates or in the
// client coordinates of its parent.
#include "platform/core/wintypes.h"

// The selected value; -1 for a null window or an unknown selector.
LONG get_window_edge(HWND window, UINT selector, BOOL clientRelative);
// Moves or resizes the window so that the selected value becomes `value`
// and the others stay; nothing for a null window or an unknown selector.
void set_window_edge(HWND window, UINT selector, BOOL clientRelative, LONG value, BOOL repaint);
// The window's rectangle; with a parent, in the parent's client coordinates.
void get_window_rect_in_parent(HWND window, RECT* rect);
