/*
 * Forwards drawing's feedback requests to the application's cursor and the diagram editing
 * functions, keeping no state of its own.
 */
#include "modelstudio/drawing/drawing_feedback.h"

#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/shell/ardel2app.h"
#include "platform/core/services.h"

namespace pm::drawing {

HCURSOR DrawingFeedback::toolCursor() {
  const CArdel2App* app = ArdelApp();
  if (app && app->m_hcurCurrent) return app->m_hcurCurrent;
  return LoadCursor(nullptr, IDC_ARROW);
}

void DrawingFeedback::stretchBoxArrowEnds(HWND window) { ::stretch_box_arrow_ends(window); }

// The mode argument is dropped, and 1 is passed on whatever it was.
void DrawingFeedback::hiliteLinkBranches(HWND window, long link, int) {
  hilite_joined_links(window, static_cast<int>(link), 1);
}

}  // namespace pm::drawing
