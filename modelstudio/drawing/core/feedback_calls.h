#pragma once
// What the single-object drawing, highlight and fitting code asks of the
// rest of the program: the cursor of the current drawing tool (held by the
// application object), the arrow ends that follow a refitted box, the
// highlight of the links joined to a highlighted link at its branches, and
// the explorer's selection of the activity of a box taken up for a move.
// The program hands its host over at start-up; until then
// DefaultFeedbackHost answers. set_app_cursor shows a cursor through the
// host's tool cursor.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::drawing {

class FeedbackHost {
 public:
  virtual ~FeedbackHost() = default;
  // The cursor of the current drawing tool.
  virtual HCURSOR toolCursor() = 0;
  // stretch_box_arrow_ends (window): the ends of the segments attached to
  // the sides of box g_editidx follow it from g_svdab.
  virtual void stretchBoxArrowEnds(HWND window) = 0;
  // hilite_link_branches (window, link, mode): the links joined to the
  // link at its branches take the same highlight.
  virtual void hiliteLinkBranches(HWND window, long link, int mode) = 0;
  // The model explorer's activity tree selects the activity.
  virtual void selectActivity(sModel* model, int actid) = 0;
};

// The arrow cursor; no arrow ends follow; no branch is highlighted; no
// explorer selects.
class DefaultFeedbackHost : public FeedbackHost {
 public:
  HCURSOR toolCursor() override;
  void stretchBoxArrowEnds(HWND) override {}
  void hiliteLinkBranches(HWND, long, int) override {}
  void selectActivity(sModel*, int) override {}
};

// The host is not owned; null puts DefaultFeedbackHost back.
void SetFeedbackHost(FeedbackHost* host);
FeedbackHost& CurrentFeedbackHost();

// Shows cursor, or the tool cursor when it is null; SetCursor only runs
// when the cursor shown differs. Answers the cursor shown before.
HCURSOR set_app_cursor(HCURSOR cursor);
void stretch_box_arrow_ends(HWND window);
void hilite_link_branches(HWND window, long link, int mode);

}  // namespace pm::drawing
