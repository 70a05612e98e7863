/*
 * Shrinks range and position by the same halvings, so the thumb roughly keeps its proportion,
 * before setting the bar.
 */
#include "modelstudio/shell/core/scroll_range.h"

#include "platform/core/window_scroll.h"

namespace pm::shell {

void FitScrollRange(int* minimum, int* maximum, int* position) {
  // A range of 0 to 100000 at position 50000 takes two halvings, giving 0 to 25000 at 12500.
  while (*minimum < -32000 || *maximum > 32000) {
    *minimum /= 2;
    *maximum /= 2;
    *position /= 2;
  }
}

}  // namespace pm::shell

void set_scroll_range_pos(HWND window, int bar, int minimum, int maximum, int position) {
  pm::shell::FitScrollRange(&minimum, &maximum, &position);
  SetScrollRange(window, bar, minimum, maximum, FALSE);
  SetScrollPos(window, bar, position, TRUE);
}
