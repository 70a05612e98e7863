#pragma once
// What the main program hands the library of its drawing at start-up
// (through the start-up host's fillDrawingHooks): the text hooks drawtxt and
// drawlinetxt, the palette realiser of the library's colour lookup, the
// node tree hit test
// get_ntree_hit, the layers of the paint cycle (lane bands, frame,
// labels, boxes, segments, text blocks, node trees); the single-object
// drawing, invalidation and border highlight hooks (draw_obj, invalid_zag,
// invalid_hseg, invalid_vseg, invalid_modeldef, light_border), the box
// invalidation and the highlight memory of painting.
#include "modelstudio/drawing/core/drawing_calls.h"

namespace pm::drawing {

// Box drawing's repaints through the invalidation's invalid_dab (the box's
// rectangle with its arrow ends and labels).
class DrawnBoxRepaint final : public BoxRepaintHost {
 public:
  void invalidDab(sModel* model, HWND window, int box) override;
};

void InstallDrawingHooks();

}  // namespace pm::drawing
