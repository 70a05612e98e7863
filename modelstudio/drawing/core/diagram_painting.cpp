/*
 * Paints the current diagram, either into its window or onto another drawing target.
 * paint_diagram_window makes the window's workspace current, and PaintWindow sets the scale and
 * visible range before ScreenLayers draws the layers and the editing feedback. draw_diagram sends
 * the same general layers to its target without feedback. The layers are reached through
 * CurrentDiagramLayers and take their context from globals such as g_cww, g_prborder and
 * g_printing, so these must be set before the first layer runs.
 */
#include "modelstudio/drawing/core/diagram_painting.h"

#include <algorithm>

#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/messages.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/workspace_diagram.h"

namespace {

sDiagr* EntryOf(const _sCww* ww) { return ::WorkspaceDiagram(ww); }

// Selects the model's palette into dc as a foreground palette; the first
// palette it replaces is kept in g_origpal.
void RealizeModelPalette(HDC dc, const sModel* model) {
  if (!model || !model->pal || !model->pal->hpal) return;
  HPALETTE before = SelectPalette(dc, model->pal->hpal, FALSE);
  // A later selection would return a model palette, so the first one kept must not be overwritten.
  if (!g_origpal) g_origpal = before;
  RealizePalette(dc);
}

// The general layers, in their order; on screen followed by the feedback.
void GeneralLayers(HDC dc, DrawAt* at, const sPage* page) {
  // Later layers cover earlier ones: bands and frame lie under the boxes, line segments and text
  // blocks above them. Layers with a zero count are skipped.
  const auto& l = pm::drawing::CurrentDiagramLayers();
  l.paint_lane_bands(at);
  l.draw_frame(dc, 0, at);
  if (page->nnets) l.paint_net_labels(dc, 0, at);
  l.paint_boxes(dc, 0, at);
  if (page->nhsegs) l.draw_hsegs_in_band(dc, at);
  if (page->nvsegs) l.draw_vsegs_in_band(dc, at);
  if (page->notesused) l.paint_text_blocks(dc, at);
}

void ScreenLayers(HDC dc, PaintAt* at, _sCww* ww, sDiagr* entry) {
  const auto& l = pm::drawing::CurrentDiagramLayers();
  const sPage* page = ww->page;
  RECT r{};
  if (entry->kind != kDiagNodeTree) {
    GeneralLayers(dc, at, page);
    draw_selected_labels(dc, at);
    draw_dragged_segs(dc, at);
    draw_box_feedback(dc, at);
    draw_text_block_feedback(dc, at);
    if (l.light_border(entry->hwnd, 2, &r)) draw_highlight_frame(dc, ww->model, &r, at);
  } else {
    l.paint_node_tree(0, at);
    if (page->notesused) {
      l.paint_text_blocks(dc, at);
      draw_text_block_feedback(dc, at);
    }
    if (l.hilite_rect(entry->hwnd, &r, 2)) draw_highlight_frame(dc, ww->model, &r, at);
  }
}

bool MeetsDrawingArea(const _sCww* ww) {
  const sPage* p = ww->page;
  // Compares the sheet with the visible area in page coordinates. Touching edges count as meeting:
  // a sheet ending at x 1080 still meets a visible left edge of 1080.
  return -p->skoffx <= ww->visright && -p->skoffy <= ww->visbottom &&
         -p->skoffx + p->skwdt >= ww->visleft && -p->skoffy + p->skhgt >= ww->vistop;
}

// The paint itself, between BeginPaint and EndPaint.
void PaintWindow(HWND window, _sCww* ww, sDiagr* entry) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  {
    PaintAt at(dc);
    // The 15 device pixels on each side bring in objects that only just reach into the update
    // area.
    RECT wide = ps.rcPaint;
    wide.left -= 15;
    wide.top -= 15;
    wide.right += 15;
    wide.bottom += 15;
    const sPage* page = ww->page;
    // Zero scale terms or zoom skip the drawing, yet EndPaint still runs, as each BeginPaint
    // requires.
    if (dc && page && ww->sclnum && ww->sclden && page->zoom) {
      SetMapMode(dc, MM_ANISOTROPIC);
      // A scale of 3 to 4 maps four page units to three pixels. DPtoLP must follow these calls,
      // since it converts with the mapping then in force.
      SetWindowExtEx(dc, ww->sclden, ww->sclden, nullptr);
      SetViewportExtEx(dc, ww->sclnum, ww->sclnum, nullptr);
      SetWindowOrgEx(dc, ww->dispoff[0], ww->dispoff[1], nullptr);
      POINT corners[2] = {{wide.left, wide.top}, {wide.right, wide.bottom}};
      DPtoLP(dc, corners, 2);
      ww->visleft = corners[0].x;
      ww->vistop = corners[0].y;
      ww->visright = corners[1].x;
      ww->visbottom = corners[1].y;
      // Grid cells are 5 units wide with a margin of 3 cells: a visible range of 100 to 400 gives
      // rows 17 to 83.
      ww->firstrow = ww->vistop / 5 - 3;
      ww->lastrow = ww->visbottom / 5 + 3;
      ww->firstcol = ww->visleft / 5 - 3;
      ww->lastcol = ww->visright / 5 + 3;
      if (at.SetChildFrame(ww, &ps.rcPaint) == 0) {
        SetTextColor(dc, g_drtxtcolor);
        if (g_colrflg) RealizeModelPalette(dc, entry->model ? entry->model : ww->model);
        if (entry->kind != kDiagNodeTree) {
          // Keeps the rows and columns inside the page grid: with 80 rows, 83 becomes 79. Node
          // trees keep the unclamped values.
          const auto clamp = [](int& v, int cells) { v = std::min(std::max(v, 0), cells - 1); };
          clamp(ww->firstrow, page->ycells);
          clamp(ww->lastrow, page->ycells);
          clamp(ww->firstcol, page->xcells);
          clamp(ww->lastcol, page->xcells);
        }
        SetBkMode(dc, TRANSPARENT);
        if (MeetsDrawingArea(ww)) ScreenLayers(dc, &at, ww, entry);
        SelectObject(dc, GetStockObject(BLACK_PEN));
      }
    }
    EndPaint(window, &ps);
  }
}

}  // namespace

void paint_diagram_window(HWND window, _sCww* ww) {
  // A paint that comes while a print runs (its abort dialog pumps
  // messages) keeps the printed workspace and the colour flag.
  const bool during_print = g_printing != 0;
  _sCww printed{};
  int colour = 0;
  if (during_print) {
    if (!g_cww) return;
    // A copy of the whole structure is needed, not just the pointer, because painting writes the
    // visible range and grid rows into the workspace.
    printed = *g_cww;
    colour = g_colrflg;
  }
  const int printing = g_printing;
  // Screen painting must not look like printing to the layers; each later exit puts the old value
  // back.
  g_printing = 0;
  sDiagr* entry = EntryOf(ww);
  if (!IsWindow(window) || !ww || !entry || !DiagSlotInUse(*entry)) {
    g_printing = printing;
    return;
  }
  if (g_closemodel == 2 && ww == gp_cww) {
    // Validating without drawing stops Windows from sending further paint messages for this area.
    ValidateRect(window, nullptr);
    g_printing = printing;
    return;
  }
  _sCww* const kept_gp_cww = gp_cww;
  sModel* const kept_gp_cm = gp_cm;
  _sCww* const kept_g_cww = g_cww;
  const int kept_prborder = g_prborder;
  // Both bits are set, so the screen shows header and footer whatever the print border is.
  g_prborder = 3;
  bool switched = false;
  if (!(ww == gp_cww && g_cww && g_cww == gp_cww)) {
    gp_cww = ww;
    pm::drawing::activate_cww();
    switched = true;
  }
  PaintWindow(window, ww, entry);
  // Undoes the switch in order: g_cww and gp_cm are assigned last so that the kept values win over
  // anything activate_cww sets.
  if (switched) {
    pm::drawing::clear_cww();
    gp_cww = kept_gp_cww;
    if (gp_cww) pm::drawing::activate_cww();
    g_cww = kept_g_cww;
    gp_cm = kept_gp_cm;
  }
  g_prborder = kept_prborder;
  if (during_print && g_cww) {
    *g_cww = printed;
    g_colrflg = colour;
  }
  g_printing = printing;
}

void draw_diagram(DrawAt* target, int) {
  // The visible range is not set here although draw_frame tests it, so g_cww must already hold the
  // range to be drawn.
  sDiagr* entry = EntryOf(g_cww);
  if (!target || !entry || !g_cww->page) return;
  const sPage* page = g_cww->page;
  HDC dc = target->GetDC();
  const pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  g_prborder = settings ? static_cast<int>(settings->GetPrintBorder()) : 3;
  g_printing = 1;
  select_text_pen(dc);
  SetTextColor(dc, g_drtxtcolor);
  if (g_colrflg) RealizeModelPalette(dc, entry->model ? entry->model : g_cww->model);
  SetBkMode(dc, TRANSPARENT);
  const auto& l = pm::drawing::CurrentDiagramLayers();
  if (entry->kind != kDiagNodeTree) {
    GeneralLayers(dc, target, page);
  } else {
    l.draw_frame(dc, 0, target);
    l.paint_node_tree(0, target);
    if (page->notesused) l.paint_text_blocks(dc, target);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  g_printing = 0;
}

void draw_box_feedback(HDC dc, DrawAt* target) {
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p || !p->dabs) return;
  // Runs over the slots rather than the box count; states 0, 1 and 8 have no feedback.
  for (int i = 0; i < p->dabslots; ++i) {
    const BYTE state = p->dabs[i].inuse;
    if (state > 1 && state != 8) draw_dab_feedback(dc, i, state, target);
  }
}

void draw_text_block_feedback(HDC dc, DrawAt* target) {
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p || !p->notes) return;
  for (int i = 0; i < p->noteslots; ++i) {
    const BYTE state = p->notes[i].inuse;
    if (state >= 2 && state <= 7) draw_txt_feedback(dc, i, state, target);
  }
}

void draw_highlight_frame(HDC dc, sModel* model, RECT* rect, DrawAt* target) {
  if (!rect || !target) return;
  const int block = model ? model->hiblock : 0;
  // The pen call with 0 before the rectangle is paired with the one with 1 after it, both for the
  // same block value.
  set_feedback_pen(dc, 0, block);
  target->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
  set_feedback_pen(dc, 1, block);
}
