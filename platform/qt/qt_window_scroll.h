#pragma once
// The scroll bars and desktop work area of platform_core's window services
// on Qt: a window whose widget scrolls (a scroll area) sets its own bars, a
// scroll bar control (SB_CTL) itself; other windows keep their bars in a
// table as the headless fake does. The work area is the primary screen's
// available geometry.
#include "platform/core/messages.h"
#include "platform/core/window_scroll.h"
#include "platform_ui_export.h"

class QScrollBar;

// Scroll codes of WM_HSCROLL and WM_VSCROLL (the low word of wParam).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

namespace pm::platform::ui {

// A window's own scroll bars as widgets of their own (a frame that lays
// them out beside its client): SetScrollRange, SetScrollPos and their
// readers act on them, and what the user does on a bar comes to the window
// as WM_HSCROLL / WM_VSCROLL (the code in the low word of wParam, the thumb
// position as a 16-bit value in the high word, lParam 0). A bar stays
// where the window puts it: a line or page step moves it only when the
// window sets the new position. The mouse over a bar asks the window for
// its cursor (WM_SETCURSOR with HTHSCROLL or HTVSCROLL). A null bar is none.
PLATFORM_UI_API void AttachWindowScrollBars(HWND window, QScrollBar* horizontal,
                                            QScrollBar* vertical);

class PLATFORM_UI_API QtWindowScroll : public pm::platform::HeadlessWindowScroll {
 public:
  bool SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) override;
  bool GetState(HWND window, int bar, pm::platform::ScrollBarState* state) override;
  bool SetPosition(HWND window, int bar, int position, bool redraw) override;
  RECT WorkArea() override;
};

}  // namespace pm::platform::ui
