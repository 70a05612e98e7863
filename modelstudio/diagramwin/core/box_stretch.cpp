#include "modelstudio/diagramwin/core/box_stretch.h"

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/segstore.h"

namespace {

bool AtBox(int conn, int actid, int act) { return conn > 0 && actid == act; }

}  // namespace

void stretch_box_arrow_ends(HWND window) {
  _sCww* ww = g_cww;
  sPage* p = ww ? ww->page : nullptr;
  const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  if (!p || !d || !p->dabs || g_editidx < 0 || g_editidx >= p->dabslots) return;
  const int* r = p->dabs[g_editidx].rect;
  const int* old = g_svdab.rect;
  const int dl = r[0] - old[0], dt = r[1] - old[1], dr = r[2] - old[2], db = r[3] - old[3];
  if (dl == 0 && dt == 0 && dr == 0 && db == 0) return;
  pm::arrows::invalid_lrect(window, old[0], old[1], old[2], old[3]);
  const int act = p->dabs[g_editidx].actid;
  // Left and top sides take arrows in, right and bottom ones send them out
  // in IDEF0; other kinds take both ways on every side.
  const bool any = d->meth != kMethIdef0;
  bool changed = false;
  if (dl != 0 || dr != 0) {
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      sHseg& s = p->hsegs[i];
      const bool in = AtBox(s.snk_conn, s.snk_actid, act),
                 out = AtBox(s.src_conn, s.src_actid, act);
      if (!in && !out) continue;
      int x1 = s.x1, x2 = s.x2;
      if (in && s.x2 == old[0]) x2 += dl;
      if (out && s.x1 == old[2]) x1 += dr;
      if (any && in && s.x2 == old[2]) x2 += dr;
      if (any && out && s.x1 == old[0]) x1 += dl;
      if (x1 == s.x1 && x2 == s.x2) continue;
      if (invalid_hseg) invalid_hseg(window, i);
      s.x1 = x1, s.x2 = x2;
      if (invalid_hseg) invalid_hseg(window, i);
      changed = true;
    }
  }
  if (dt != 0 || db != 0) {
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      sVseg& s = p->vsegs[i];
      const bool in = AtBox(s.snk_conn, s.snk_actid, act),
                 out = AtBox(s.src_conn, s.src_actid, act);
      if (!in && !out) continue;
      int y1 = s.y1, y2 = s.y2;
      if (in && s.y2 == old[1]) y2 += dt;
      if (in && s.y2 == old[3]) y2 += db;
      if (out && s.y1 == old[3]) y1 += db;
      if (any && out && s.y1 == old[1]) y1 += dt;
      if (y1 == s.y1 && y2 == s.y2) continue;
      if (invalid_vseg) invalid_vseg(window, i);
      s.y1 = y1, s.y2 = y2;
      if (invalid_vseg) invalid_vseg(window, i);
      changed = true;
    }
  }
  pm::arrows::invalid_dab(ww->model, window, g_editidx);
  if (changed) dirty_dgr_graphic(ww->model, ww->dgrid);
}
