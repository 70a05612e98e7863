#pragma once
// Transient XOR feedback of the editor with the memory that lets it be
// taken down again: the highlighted rectangle (node tree boxes), the
// highlighted diagram border side (light_border, stored into the library's
// hook at start-up), the constrained drag line and the rubber-band polyline
// of segments, highlighted links and nets, the unhighlighting of boxes,
// labels, text blocks, segments and the whole selection, and the queries
// of the Edit commands.
#include "platform/core/wintypes.h"

namespace pm::drawing {

// mode -1 forgets, 2 asks for the remembered rectangle (1 when there is
// one for the window), 0 remembers rect without drawing, 1 and above show
// it; the rectangle shown before is removed first.
BOOL hilite_rect(HWND window, RECT* rect, long mode);
// code 23 to 26 the left, top, right and bottom border, 0 removes, -1
// forgets, 2 asks for the remembered rectangle.
int light_border(HWND window, LONG code, RECT* rect);
// phase 0 start, 1 move, 2 end; orientation 1 a horizontal segment dragged
// up or down, 2 a vertical one dragged sideways; the line is held within
// lim1..lim2 when the lower limit is 0 or more.
void xor_drag_range(HWND window, long orientation, long x, long y, long phase, long lim1,
                    long lim2);
void rubber_band_line(HWND window, long x, long y, long phase);
// mode 3 highlights, 1 unhighlights every segment of the link.
void hilite_link(HWND window, long link, int mode);
void hilite_net(HWND window, long net, int mode);
void unhilite_segs(HWND window, long kind, long except);
void unhilite_dabs(HWND window, long box, int mode);
void unhilite_nets(HWND window, long net, int mode);
void unhilite_txts(HWND window, long text, int mode);
void unhilite_selection(HWND window);
BOOL any_object_selected();
BOOL can_paste_here();
// The objects of the current page selected: boxes, labels and text blocks
// in state 8 and links in state 3.
int count_selected_objects();
void swap_longs(long* a, long* b);

// Tests: every feedback memory back to nothing shown.
void ResetHighlightState();

}  // namespace pm::drawing
