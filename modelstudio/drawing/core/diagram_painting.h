#pragma once
// Painting of a whole diagram: paint_diagram_window repaints the invalid
// part of a diagram window (switching the current workspace to it for the
// time of the paint), draw_diagram draws the whole diagram of g_cww into a
// target its caller has set up. Both fix the order of the layers; the
// window paint adds the screen-only feedback and the highlight frame.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

class DrawAt;

// The paint of the window `window` showing the workspace `ww` (the diagram
// window's own workspace; null when it has none).
void paint_diagram_window(HWND window, _sCww* ww);
// flag is set for metafiles; it changes nothing.
void draw_diagram(DrawAt* target, int flag);
void draw_box_feedback(HDC dc, DrawAt* target);
void draw_text_block_feedback(HDC dc, DrawAt* target);
void draw_highlight_frame(HDC dc, sModel* model, RECT* rect, DrawAt* target);
