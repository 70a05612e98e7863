#pragma once
// What the single-object drawing, highlight and fitting code asks of the
// rest of the program, each with the least sensible default (docs/SEAMS.md
// lists them): the cursor of the current drawing tool (held by the
// application object), the arrow ends that follow a refitted box, and the
// highlight of the links joined to a highlighted link at its branches.
// set_app_cursor shows a cursor through the tool cursor query.
#include "platform/core/wintypes.h"

namespace pm::drawing {

struct FeedbackCalls {
  // The cursor of the current drawing tool. Default: the arrow.
  HCURSOR (*toolCursor)() = nullptr;
  // stretch_box_arrow_ends (window): the ends of the segments attached to
  // the sides of box g_editidx follow it from g_svdab. Default: nothing.
  void (*stretchBoxArrowEnds)(HWND window) = nullptr;
  // hilite_link_branches (window, link, mode): the links joined to the
  // link at its branches take the same highlight. Default: nothing.
  void (*hiliteLinkBranches)(HWND window, long link, int mode) = nullptr;
};
// Stores the calls; a null keeps that call's default.
void SetFeedbackCalls(const FeedbackCalls& calls);
FeedbackCalls CurrentFeedbackCalls();
void ResetFeedbackCalls();

// Shows cursor, or the tool cursor when it is null; SetCursor only runs
// when the cursor shown differs. Answers the cursor shown before.
HCURSOR set_app_cursor(HCURSOR cursor);
void stretch_box_arrow_ends(HWND window);
void hilite_link_branches(HWND window, long link, int mode);

}  // namespace pm::drawing
