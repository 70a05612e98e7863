#pragma once
// The scroll bars and desktop work area of platform_core's window services
// on Qt: a window whose widget scrolls (a scroll area) sets its own bars, a
// scroll bar control (SB_CTL) itself; other windows keep their bars in a
// table as the headless fake does. The work area is the primary screen's
// available geometry.
#include "platform/core/window_scroll.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

class PLATFORM_UI_API QtWindowScroll : public pm::platform::HeadlessWindowScroll {
 public:
  bool SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) override;
  bool GetState(HWND window, int bar, pm::platform::ScrollBarState* state) override;
  bool SetPosition(HWND window, int bar, int position, bool redraw) override;
  RECT WorkArea() override;
};

}  // namespace pm::platform::ui
