#include "modelstudio/drawing/core/drawing_install.h"

#include "modelstudio/drawing/core/box_painting.h"
#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/diagram_frame.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/drawing/core/node_tree_painting.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/segment_drawing.h"
#include "modelstudio/drawing/core/text_blocks.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace pm::drawing {
namespace {

void RealizePalette(HDC dc, const sColr* palette) {
  if (!dc || !palette || !palette->hpal) return;
  SelectPalette(dc, palette->hpal, FALSE);
  ::RealizePalette(dc);
}

}  // namespace

void DrawnBoxRepaint::invalidDab(sModel* model, HWND window, int box) {
  invalid_dab(model, window, static_cast<long>(box));
}

void InstallDrawingHooks() {
  pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  hooks.drawtxt = pm::drawing::drawtxt;
  hooks.drawlinetxt = pm::drawing::drawlinetxt;
  hooks.get_ntree_hit = pm::drawing::get_ntree_hit;
  hooks.draw_obj = pm::drawing::draw_obj;
  hooks.invalid_zag = pm::drawing::invalid_zag;
  hooks.invalid_hseg = pm::drawing::invalid_hseg;
  hooks.invalid_vseg = pm::drawing::invalid_vseg;
  hooks.invalid_modeldef = pm::drawing::invalid_modeldef;
  hooks.light_border = pm::drawing::light_border;
  pm::procdata::SetLibraryHooks(hooks);
  pm::procdata::SetPaletteRealizer(RealizePalette);
  DiagramLayers layers = CurrentDiagramLayers();
  layers.paint_lane_bands = paint_lane_bands;
  layers.paint_boxes = paint_boxes;
  layers.paint_text_blocks = paint_text_blocks;
  layers.draw_frame = draw_frame;
  layers.paint_net_labels = paint_net_labels;
  layers.draw_hsegs_in_band = draw_hsegs_in_band;
  layers.draw_vsegs_in_band = draw_vsegs_in_band;
  layers.paint_node_tree = paint_node_tree;
  layers.hilite_rect = hilite_rect;
  layers.light_border = pm::drawing::light_border;
  SetDiagramLayers(layers);
  static DrawnBoxRepaint boxRepaint;
  SetBoxRepaintHost(&boxRepaint);
}

}  // namespace pm::drawing
