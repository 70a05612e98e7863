#pragma once
// The window areas that objects of the current diagram window cover, with
// everything drawn around them (label texts beside segments, off-page
// labels and ICOM codes at the border, squiggles, shadows, box texts that
// overflow the box, frame fields), invalidated with erasing so that the
// next paint redraws them. Rectangles are computed in model coordinates
// and converted through a DisplayAt on the window set up for g_cww.
// invalid_zag, invalid_hseg, invalid_vseg and invalid_modeldef are stored
// into the library's hooks at start-up.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::drawing {

void invalid_zag(HWND window, LONG net);
void invalid_hseg(HWND window, LONG segment);
void invalid_vseg(HWND window, LONG segment);
void invalid_link(HWND window, long link);
void invalid_lane(HWND window, long segment);
// The y of the nearest lane separator before the horizontal segment in the
// table (0 for none), and the index of the nearest one after it (-1).
long prev_lane_line(long segment);
long next_lane_line(long segment);
void invalid_net_picture(HWND window, long net);
void invalid_link_picture(HWND window, long link);
void invalid_lrect(HWND window, long left, long top, long right, long bottom);
void invalid_txt(HWND window, long text);
// The device rectangle of a box with its shadow and texts; in a node tree
// window the whole window is invalidated instead and out is not written.
void get_dab_rect(sModel* model, HWND window, long box, RECT* out);
void invalid_dab(sModel* model, HWND window, long box);
void invalid_frame_corners(HWND window);
void invalid_frame_footer(HWND window);
void invalid_modeldef(HWND window);

}  // namespace pm::drawing
