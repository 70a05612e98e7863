#include "modelstudio/drawing/core/feedback_calls.h"

#include "platform/core/services.h"

namespace pm::drawing {
namespace {

HCURSOR ArrowCursor() { return LoadCursor(nullptr, IDC_ARROW); }
void NoStretch(HWND) {}
void NoBranches(HWND, long, int) {}

FeedbackCalls Defaults() { return {ArrowCursor, NoStretch, NoBranches}; }
FeedbackCalls g_calls = Defaults();

}  // namespace

void SetFeedbackCalls(const FeedbackCalls& c) {
  const FeedbackCalls d = Defaults();
  g_calls.toolCursor = c.toolCursor ? c.toolCursor : d.toolCursor;
  g_calls.stretchBoxArrowEnds =
      c.stretchBoxArrowEnds ? c.stretchBoxArrowEnds : d.stretchBoxArrowEnds;
  g_calls.hiliteLinkBranches = c.hiliteLinkBranches ? c.hiliteLinkBranches : d.hiliteLinkBranches;
}
FeedbackCalls CurrentFeedbackCalls() { return g_calls; }
void ResetFeedbackCalls() { g_calls = Defaults(); }

HCURSOR set_app_cursor(HCURSOR cursor) {
  HCURSOR shown = cursor ? cursor : g_calls.toolCursor();
  HCURSOR before = GetCursor();
  if (shown != before) SetCursor(shown);
  return before;
}
void stretch_box_arrow_ends(HWND window) { g_calls.stretchBoxArrowEnds(window); }
void hilite_link_branches(HWND window, long link, int mode) {
  g_calls.hiliteLinkBranches(window, link, mode);
}

}  // namespace pm::drawing
