/*
 * Resolves colours through fall-backs: a box or arrow's own index first, then that of the activity
 * or arrow record behind it. Lookups check their indexes, and a failed one ends as kNoColour
 * instead of an error. Segments have no colour of their own here; they go through their link to
 * the net and share get_net_colour.
 */
#include "modelstudio/drawing/core/object_colours.h"

#include "modelstudio/drawing/core/drawing_settings.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/number_texts.h"

namespace {

// The box record, or null for an index outside the page.
const sDab* BoxOf(int box, const _sCww* ww) {
  if (!ww || !ww->page || !ww->page->dabs || box < 0 || box >= ww->page->dabslots) return nullptr;
  return &ww->page->dabs[box];
}

const sActiv* ActivityOf(const sModel* model, int activity) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return nullptr;
  return &model->acts[activity];
}

// The box's own index, else that of its activity, or of the activity a
// referent or external refers to. `slot` picks the line (0) or fill (1)
// colour of the activity.
BYTE BoxColour(int box, const _sCww* ww, bool fill) {
  const sDab* d = BoxOf(box, ww);
  if (!d) return kNoColour;
  BYTE c = fill ? d->bkclr : d->txtclr;
  // A box without an activity has nothing to fall back to, so its own value is returned even when
  // that is kNoColour.
  if (c != kNoColour || d->actid < 0) return c;
  const sActiv* a = ActivityOf(ww->model, d->actid);
  if (!a) return c;
  // For kinds 1 to 4 the colour comes from the activity named by orig; if that index is out of
  // range, the activity's own colours are used. The result can still be kNoColour.
  if (a->kind >= 1 && a->kind <= 4 && a->orig != -1) {
    if (const sActiv* referred = ActivityOf(ww->model, a->orig)) a = referred;
  }
  return a->clr[fill ? 1 : 0];
}

}  // namespace

int model_uses_colour(const sModel* model) {
  if (!g_printing) return model ? model->dispcolors : 0;
  // Without settings, printing counts as colourless.
  const pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  return settings ? settings->GetPrintColors() : 0;
}

BYTE get_box_fill_colour(int box, const _sCww* ww) { return BoxColour(box, ww, true); }
BYTE get_box_line_colour(int box, const _sCww* ww) { return BoxColour(box, ww, false); }

BYTE get_act_text_colour(int activity, const _sCww* ww) {
  BYTE c = kNoColour;
  if (activity == -1 || !ww || !ww->page) return c;
  const sPage* page = ww->page;
  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    if (page->dabs[i].inuse && page->dabs[i].actid == activity) {
      c = page->dabs[i].titleclr;
      // The search ends at the first in-use box of the activity even when its title has no colour;
      // a second box is not consulted, and the activity's clr[2] is next.
      break;
    }
  }
  if (c == kNoColour) {
    if (const sActiv* a = ActivityOf(ww->model, activity)) c = a->clr[2];
  }
  return c;
}

COLORREF get_net_colour(HDC dc, int net, const _sCww* ww) {
  BYTE c = kNoColour;
  sModel* model = ww ? ww->model : nullptr;
  if (ww && ww->page && ww->page->nets && net >= 0 && net < ww->page->netslots) {
    const sNet& n = ww->page->nets[net];
    c = n.clr[1];
    // A swim lane label does not take the arrow record's colour, even when its icom is a valid
    // index.
    if (c == kNoColour && n.icom >= 0 && !IsSwimLaneLabel(*ww->page, n) && model && model->icoms &&
        n.icom < model->icomslots) {
      c = model->icoms[n.icom].clr[0];
    }
  }
  return xv_color(dc, c, model ? model->pal : nullptr);
}

namespace {
int NetOfLink(const _sCww* ww, int link) {
  if (!ww || !ww->page || !ww->page->links || link < 0 || link >= ww->page->linkslots) return -1;
  return ww->page->links[link].net;
}
}  // namespace

// An invalid segment gives link -1, then net -1, and so reaches xv_color as kNoColour.
COLORREF get_hseg_colour(HDC dc, int segment, const _sCww* ww) {
  int link = -1;
  if (ww && ww->page && ww->page->hsegs && segment >= 0 && segment < ww->page->hsegslots) {
    link = ww->page->hsegs[segment].lnk;
  }
  return get_net_colour(dc, NetOfLink(ww, link), ww);
}

COLORREF get_vseg_colour(HDC dc, int segment, const _sCww* ww) {
  int link = -1;
  if (ww && ww->page && ww->page->vsegs && segment >= 0 && segment < ww->page->vsegslots) {
    link = ww->page->vsegs[segment].lnk;
  }
  return get_net_colour(dc, NetOfLink(ww, link), ww);
}

void select_text_pen(HDC dc) {
  // Both pens are stock objects, so the caller has nothing to delete. Any text colour other than
  // pure white gets the black pen.
  SelectObject(dc, GetStockObject(g_drtxtcolor == RGB(255, 255, 255) ? WHITE_PEN : BLACK_PEN));
}
