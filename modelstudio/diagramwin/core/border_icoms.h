#pragma once
// ICOM codes of the border arrows of an IDEF0 decomposition: the side of
// the parent box an arrow touches (3 I input, 4 C control, 5 O output,
// 6 M mechanism) and its number on that side, kept in a border segment's
// ICOM code pair, recomputed from the parent diagram.
#include "platform/core/wintypes.h"

// Recomputes the codes of the decomposition in g_cww from its parent box;
// nothing unless the diagram is IDEF0 and lockparentdiagww finds the parent
// box (a decomposition that is no FEO diagram, whose parent has a
// workspace). Code segments are repainted through the window when the model
// shows ICOM codes.
void set_border_icom_codes(HWND window);
// Clears the ICOM code pair of every segment of the current page.
void clear_icom_codes();
// Gives (side, number) to the first suitable border segment of the current
// page whose net draws `icom`: 0 marked, 1 none found, the side itself for a
// side outside 3 to 6.
int mark_border_icom(HWND window, int side, int number, int icom);
// The searchers of mark_border_icom, with its result convention: a
// horizontal segment leaving (entering) at the border, a vertical one
// running down (up) from or to the border, none tunnelled at its border end.
int mark_output_hseg(HWND window, int side, int number, int icom);
int mark_input_hseg(HWND window, int side, int number, int icom);
int mark_down_vseg(HWND window, int side, int number, int icom);
int mark_up_vseg(HWND window, int side, int number, int icom);
