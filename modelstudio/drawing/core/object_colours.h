#pragma once
// Object colours: whether a diagram is drawn in colour, the colour index of
// a box or an activity through its fall-backs, the colour of an arrow net
// or segment, and the stock pen that matches the diagram text colour.
// Indexes are bytes of the model's palette; 0xFF means none.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

inline constexpr BYTE kNoColour = 0xFF;

// The model's "&Colors" option on screen; while printing the application's
// "printcolors" setting instead.
int model_uses_colour(const sModel* model);
BYTE get_box_fill_colour(int box, const _sCww* ww);
BYTE get_box_line_colour(int box, const _sCww* ww);
BYTE get_act_text_colour(int activity, const _sCww* ww);
COLORREF get_net_colour(HDC dc, int net, const _sCww* ww);
COLORREF get_hseg_colour(HDC dc, int segment, const _sCww* ww);
COLORREF get_vseg_colour(HDC dc, int segment, const _sCww* ww);
void select_text_pen(HDC dc);
