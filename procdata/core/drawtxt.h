#pragma once
// The library's own text layout, the default of the drawtxt hook: word
// wrapping text into a rectangle line by line, measuring it and drawing
// each line through the drawlinetxt hook.
#include "platform/core/wintypes.h"
#include "procdata_export.h"

class DrawAt;

// Mode bits of dflt_drawtxt: the low bits choose the layout (0 to 6).
inline constexpr int kDrawTxtClip = 0x80;        // stop below the rectangle, answer the rest
inline constexpr int kDrawTxtOwnContext = 0x40;  // measure on the given device context
// break a word wider than the rectangle where it meets the edge (as mode 4
// does), instead of leaving it whole on a line of its own
inline constexpr int kDrawTxtBreakWords = 0x100;

// Lays text out in *rect (see the layout modes of the text drawing hook).
// length -1 means up to the terminator. In clip mode answers the rest of the
// text that did not fit (a pointer into text), else null.
PROCDATA_API char* dflt_drawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int style,
                                int mode, DrawAt* target);
