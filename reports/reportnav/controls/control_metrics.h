#pragma once
// The browser's fonts and metrics as the controls draw with them: the
// shared drawing resources when they exist, the toolkit's GUI font until then.
#include "platform/core/wintypes.h"

namespace pm::reportnav::controls {

HFONT StandardFont();
HFONT BoldFont();
// The text gap: half the standard font's average character width.
int TextGap(HDC dc);
// The standard item height of fixed-height lists.
int StandardItemHeight(HDC dc);
// Text width and the height of "X" in the font selected into the context.
int TextWidth(HDC dc, const char* text, int count = -1);
int TextHeight(HDC dc);
// A system colour of the browser's drawing.
COLORREF SysColor(int index);

}  // namespace pm::reportnav::controls
