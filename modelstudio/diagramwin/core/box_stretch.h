#pragma once
// The arrow ends attached to a box that was resized in place follow its
// sides: the box g_editidx of the current page (g_cww) against its old
// rectangle g_svdab.
#include "platform/core/wintypes.h"

// Nothing when no side moved; repaints the old rectangle, each changed
// segment and the box.
void stretch_box_arrow_ends(HWND window);

// After the ends followed the sides: the arrows with an end at the box
// g_editidx whose path now runs through the box, a lone border stub among
// them, are routed anew between the same ends (through the link stack).
void reroute_stretched_box_arrows(HWND window);

// The arrows that the box `box` of the current page now covers (a segment
// touching the box grown by 5, the margin the router keeps every path off
// a box), border arrows among them, are routed anew round it through the
// link stack. With skip_own, the arrows with an end at the box are left as
// they are (after a move or a resize their ends have followed the box
// already) unless one now runs through a box, its own or another: that one
// is routed anew too.
void reroute_arrows_under_box(HWND window, int box, bool skip_own);

// What a page's arrows show wrong: segment runs through the inside of a box
// and nets whose segments fall apart into more than one piece (a fork that
// lost its joint).
struct ArrowFaults {
  int through = 0;
  int pieces = 0;  // the pieces beyond the first, summed over the nets
};
struct sPage;
ArrowFaults count_arrow_faults(const sPage* page);
// Whether `after` shows more of either fault than `before`.
bool arrow_faults_grew(const ArrowFaults& before, const ArrowFaults& after);
