#pragma once
// Boxes and text blocks sized to their texts: an activity box grows or
// shrinks about its centre so that its name and number fit (on the grid,
// with its arrows following), and a text block gets the extent of its text.
#include <functional>

#include "platform/core/wintypes.h"

namespace pm::drawing {

void fit_dab_to_text(HWND window, long box);
// use_window 0 measures on the main frame's context, 1 on the diagram
// window's through a DisplayAt set up for g_cww (nothing is measured when
// that set-up refuses, as while the window prints).
void size_txt(HWND window, long text, int use_window);

// The shared measuring of a text of lines separated by line feeds (a
// carriage return before one is skipped): W grows to a line's width plus 10
// when the line is wider than W, H by each line's height; an empty line is
// measured as "Ng". extent gives the size of length bytes of text.
void MeasureTextLines(const char* text, const std::function<SIZE(const char*, int)>& extent, int* W,
                      int* H);

}  // namespace pm::drawing
