#pragma once
// Drawing's feedback host of the running program: the application's tool
// cursor, and the editing code's arrow ends of a refitted box and joined
// links of a highlighted link.
#include "modelstudio/drawing/core/feedback_calls.h"

namespace pm::drawing {

class DrawingFeedback final : public FeedbackHost {
 public:
  // The application's current tool cursor; the arrow before there is one.
  HCURSOR toolCursor() override;
  void stretchBoxArrowEnds(HWND window) override;
  // The joined links take the highlight whatever the mode.
  void hiliteLinkBranches(HWND window, long link, int mode) override;
};

}  // namespace pm::drawing
