#pragma once
// Sizing of the browser's list windows.
class CWnd;

namespace pm::reportnav {

// Makes the window's client area hold whole items of itemHeight: nothing
// for an item height of 0 or less or a client height already a multiple;
// otherwise one row more when the rest exceeds half of the browser's list
// item height (the item height itself until the drawing resources give
// one). The window keeps its place and width.
void BrowserIntegralHeight(CWnd* wnd, int itemHeight);

}  // namespace pm::reportnav
