/*
 * Paints the free text blocks and the lane bands of the page in g_cww. For a block the text is
 * looked up, a very narrow rectangle is measured and written back to the page, and what lies in
 * view is drawn, with a selected block inverted on screen. The bands are found by walking the
 * dividers from last to first, each gap going to fill_lane_band, which draws nothing while
 * g_colrflg is 0. Painting blocks can therefore change the page, while painting bands leaves it as
 * it is.
 */
#include "modelstudio/drawing/core/text_blocks.h"

#include <cstring>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/drawable_range.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"

namespace {

// Both bits must be set: 0x20 alone, masked with 0x60, gives 0x20 and is no divider.
inline constexpr BYTE kLaneDivider = 0x20 | 0x40;

// The band colour of the net of a divider's link; none when the link or
// its net is not in the page's tables.
BYTE LaneColour(const sPage* p, const sHseg& s) {
  if (!p->links || s.lnk < 0 || s.lnk >= p->linkslots) return kNoColour;
  const int net = p->links[s.lnk].net;
  if (!p->nets || net < 0 || net >= p->netslots) return kNoColour;
  return p->nets[net].clr[2];
}

}  // namespace

void paint_text_blocks(HDC dc, DrawAt* target) {
  _sCww* ww = g_cww;
  sModel* m = ww ? ww->model : nullptr;
  sPage* p = ww ? ww->page : nullptr;
  if (!dc || !m || !p || !p->notes) return;
  for (int i = 0; i < p->noteslots; ++i) {
    sTxt& b = p->notes[i];
    if (b.inuse == 0 || !pm::drawing::AllDrawable(b.rect[0], b.rect[1], b.rect[2], b.rect[3]))
      continue;
    // The two note constants are markers compared by address. They must be replaced by the model's
    // text before anything reads the characters; the model's text may be null.
    char* text = b.text == kNoteViewpoint ? m->viewpoint
                 : b.text == kNotePurpose ? m->purpose
                                          : b.text;
    const HFONT font = pm::drawing::boxparts::ModelFont(m, b.fnt);
    RECT r{b.rect[0], b.rect[1], b.rect[2], b.rect[3]};
    // Mode 1 measures and changes r. This comes before the visibility test, so blocks out of view
    // are sized too and the test uses the new edges. The result is stored, so a block that came
    // out 11 or wider is not measured again.
    if (r.right - r.left < 11 && text) {
      pm::drawing::lay_text(dc, font, text, static_cast<int>(std::strlen(text)), &r, 0, 1, target);
      b.rect[0] = r.left;
      b.rect[1] = r.top;
      b.rect[2] = r.right;
      b.rect[3] = r.bottom;
    }
    if (!text || r.right < ww->visleft || r.left > ww->visright || r.bottom < ww->vistop ||
        r.top > ww->visbottom)
      continue;
    HGDIOBJ before = pm::drawing::boxparts::SelectFont(dc, font);
    if (g_colrflg)
      SetTextColor(dc, b.clr == kNoColour ? g_drtxtcolor : xv_color(dc, b.clr, m->pal));
    // The layout gets twice the block's width, so 100 to 300 becomes 100 to 500, while r keeps the
    // block's own edges for the selection below.
    RECT wide = r;
    wide.right += r.right - r.left;
    pm::drawing::lay_text(dc, font, text, static_cast<int>(std::strlen(text)), &wide, 0, 6, target);
    if (before) SelectObject(dc, before);
    if (b.inuse == 8 && !g_printing) {
      // R2_NOT ignores the brush's colour, but a solid brush is needed for the inside to be
      // inverted and not just the outline.
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      SelectObject(dc, GetStockObject(BLACK_PEN));
      SetROP2(dc, R2_NOT);
      if (target)
        target->Rectangle(r.left, r.top, r.right, r.bottom);
      else
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
      // Without this, later shapes on the same context would be inverted as well.
      SetROP2(dc, R2_COPYPEN);
      SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
  }
  if (g_colrflg) SetTextColor(dc, g_drtxtcolor);
}

void paint_lane_bands(DrawAt* target) {
  _sCww* ww = g_cww;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  sPage* p = ww ? ww->page : nullptr;
  if (!entry || entry->meth != kMethSwimLane || !p || !p->hsegs) return;
  bool met = false;
  long lower = 0;
  BYTE colour = kNoColour;
  // Relies on the dividers being stored from top to bottom, since the next one found becomes the
  // band's upper edge.
  for (int i = p->nhsegs - 1; i >= 0; --i) {
    // The count may exceed the slots of the array, and such indexes must not be read.
    if (i >= p->hsegslots) continue;
    const sHseg& s = p->hsegs[i];
    if ((s.labd & kLaneDivider) != kLaneDivider) continue;
    // The first divider found is only remembered. Filling comes before the update, so a band takes
    // the colour of its lower divider: 100, 200 and 300 give 200 to 300 in the colour of 300, then
    // 100 to 200 in that of 200.
    if (met) fill_lane_band(target, ww->model, colour, 0, s.y, p->skwdt, lower);
    met = true;
    lower = s.y;
    colour = LaneColour(p, s);
  }
  if (met) fill_lane_band(target, ww->model, colour, 0, 25, p->skwdt, lower);
}

void fill_lane_band(DrawAt* target, sModel* m, BYTE colour, long left, long top, long right,
                    long bottom) {
  if (!g_colrflg || !target || !m) return;
  HDC dc = target->GetDC();
  if (!dc) return;
  const bool in_palette = colour < m->npal;
  HBRUSH brush = in_palette ? CreateSolidBrush(xv_color(dc, colour, m->pal)) : nullptr;
  HPEN pen =
      CreatePen(PS_SOLID, 0, colour == kNoColour ? g_drtxtcolor : xv_color(dc, colour, m->pal));
  HGDIOBJ old_brush =
      SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(HOLLOW_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  target->Rectangle(left, top, right, bottom);
  // A pen or brush must be out of the context before it is deleted, so the old ones go back first.
  // The stock hollow brush is not ours to delete.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
}
