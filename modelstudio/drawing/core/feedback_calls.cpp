#include "modelstudio/drawing/core/feedback_calls.h"

#include "platform/core/services.h"

namespace pm::drawing {
namespace {

DefaultFeedbackHost g_default;
FeedbackHost* g_host = &g_default;

}  // namespace

HCURSOR DefaultFeedbackHost::toolCursor() { return LoadCursor(nullptr, IDC_ARROW); }

void SetFeedbackHost(FeedbackHost* host) { g_host = host ? host : &g_default; }
FeedbackHost& CurrentFeedbackHost() { return *g_host; }

HCURSOR set_app_cursor(HCURSOR cursor) {
  HCURSOR shown = cursor ? cursor : g_host->toolCursor();
  HCURSOR before = GetCursor();
  if (shown != before) SetCursor(shown);
  return before;
}
void stretch_box_arrow_ends(HWND window) { g_host->stretchBoxArrowEnds(window); }
void hilite_link_branches(HWND window, long link, int mode) {
  g_host->hiliteLinkBranches(window, link, mode);
}

}  // namespace pm::drawing
