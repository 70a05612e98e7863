/*
 * Draws two small additions to a diagram through a DrawAt: a zigzag line between two points, and a
 * reduced picture of the parent diagram's boxes with the current one filled in. Both return before
 * creating any GDI object when their data is absent or unsuitable.
 */
#include "modelstudio/drawing/core/squiggles.h"

#include <cmath>

#include "modelstudio/drawing/core/drawable_range.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/drawat.h"

void draw_squiggle(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, DrawAt* target) {
  if (!g_cww || !g_cww->model || !g_cww->model->squiggles || !target) return;
  if (!pm::drawing::AllDrawable(x1, y1, x2, y2)) return;
  const int hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
  if (hx == 0 && hy == 0) return;
  // The squares are summed in 64 bits, since a half distance above 46340 would overflow an int.
  const long long s = static_cast<long long>(hx) * hx + static_cast<long long>(hy) * hy;
  if (s < 1) return;
  const int L = static_cast<int>(std::sqrt(static_cast<double>(s)));
  if (L == 0) return;
  // A step of about 6 units along the line, also turned sideways for the kink. From (0, 0) to (40,
  // 0) the points are (23, 6), (17, -6) and then the end.
  const int ux = hx * 6 / L, uy = hy * 6 / L;
  const int mx = x1 + hx, my = y1 + hy;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  SelectObject(dc, pen);
  target->MoveToEx(x1, y1, nullptr);
  target->LineTo(mx - uy + ux / 2, my + ux + uy / 2);
  target->LineTo(mx + uy - ux / 2, my - ux - uy / 2);
  target->LineTo(x2, y2);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

void draw_parent_miniature(HDC dc, DrawAt* target) {
  _sCww* ww = g_cww;
  const sDiagr* d = ::WorkspaceDiagram(ww);
  if (!d || !target || !ww->model) return;
  if (d->kind != kDiagDecomposition && d->kind != kDiagNodeTree) return;
  if (d->kind == kDiagNodeTree && d->meth == kMethOrgChart) return;
  sModel* m = ww->model;
  const int parent = d->kind == kDiagNodeTree ? pm::drawing::get_actid_dgr(d->actid, 0) : d->parent;
  if (parent < 0 || parent >= m->dgrslots || !m->dgrs) return;
  _sCww* pw = m->dgrs[parent].ww;
  if (!pw || !pw->page) return;
  const sPage* pp = pw->page;
  if (pp->aawdt <= 0 || pp->aahgt <= 0) return;
  // The parent's window is set before the lock and put back after the unlock, so a return added in
  // between would leave both wrong.
  _sCww* const kept = gp_pww;
  gp_pww = pw;
  lock_pwin();
  // The axes scale separately to fill a fixed area. With a page 1000 wide, a box from 100 to 300
  // runs from g_xborder - 120 to g_xborder - 88.
  const float sx = 160.16f / static_cast<float>(pp->aawdt);
  const float sy = 63.8f / static_cast<float>(pp->aahgt);
  HBRUSH solid = CreateSolidBrush(g_drtxtcolor);
  HPEN pen = CreatePen(PS_SOLID, 1, g_drtxtcolor);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  for (int i = 0; pp->dabs && i < pp->ndabs && i < pp->dabslots; ++i) {
    const sDab& b = pp->dabs[i];
    if (!b.inuse) continue;
    using pm::drawing::ClampedToDrawable;
    const int l = g_xborder - 136 + ClampedToDrawable(static_cast<float>(b.rect[0]) * sx);
    int r = g_xborder - 136 + ClampedToDrawable(static_cast<float>(b.rect[2]) * sx);
    if (r < l + 5) r = l + 5;
    const int t = ClampedToDrawable(static_cast<float>(b.rect[1]) * sy) - 65;
    int bottom = ClampedToDrawable(static_cast<float>(b.rect[3]) * sy) - 65;
    if (bottom < t + 5) bottom = t + 5;
    // Without the first test, a box and a diagram that both have a negative id would match.
    const bool shown = b.actid >= 0 && b.actid == d->actid;
    SelectObject(dc, shown ? static_cast<HGDIOBJ>(solid) : GetStockObject(NULL_BRUSH));
    target->Rectangle(l, t, r, bottom);
  }
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(solid);
  DeleteObject(pen);
  unlock_pwin();
  gp_pww = kept;
}
