#pragma once
// Sizing and item drawing of the browser's list windows.
#include <string>

#include "platform/core/wintypes.h"

class CWnd;

namespace pm::reportnav {

// Makes the window's client area hold whole items of itemHeight: nothing
// for an item height of 0 or less or a client height already a multiple;
// otherwise one row more when the rest exceeds half of the browser's list
// item height (the item height itself until the drawing resources give
// one). The window keeps its place and width.
void BrowserIntegralHeight(CWnd* wnd, int itemHeight);

// An item of the browser's owner-drawn picture lists: the highlight colour
// when selected, else the window colour; the bitmap drawn with magenta left
// out at the left margin, one pixel down; the text `textGap` pixels after
// the bitmap in the standard font. Answers the right edge of the text.
int DrawPictureListItem(const DRAWITEMSTRUCT& item, HBITMAP bitmap, int textGap,
                        const std::string& text);
// The item height of those lists.
int PictureListItemHeight();

}  // namespace pm::reportnav
