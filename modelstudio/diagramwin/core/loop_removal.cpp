/*
 * Cuts the loops out of links: it looks for a horizontal and a vertical segment of one link that
 * cross, then walks that link's chain from its source, shortens the two at the crossing and marks
 * those between them dead. The search and the walk both find segments through the page's row and
 * column index tables, so dead segments stay in place until the whole page is scanned. Compacting
 * and sorting come last. The box highlighting at the end goes through the same segment tables to
 * find a box's links.
 */
#include "modelstudio/diagramwin/core/loop_removal.h"

#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

// The entry of a row (column) index, -1 outside the page.
int IndexEntry(const int* table, int cells, int at) {
  return table && at >= 0 && at < cells ? table[at] : -1;
}

template <typename Seg>
void Compact(Seg* segs, int* count) {
  // n never runs ahead of i, so live segments are copied down in place and keep their order; a
  // null table ends with a count of 0.
  int n = 0;
  for (int i = 0; segs && i < *count; ++i)
    if (segs[i].live != 0) segs[n++] = segs[i];
  *count = n;
}

// Walks link L from its source segment and cuts the path at the crossing of
// horizontal segment h and vertical segment v.
void CutLoop(HWND w, sPage* p, int link, int h, int v) {
  const int cross_x = p->vsegs[v].x;
  const int cross_y = p->hsegs[h].y;
  int kind = -1, seg = -1, code = 0;
  w_getsourceseg(g_cww, link, &kind, &seg, &code);
  // State 0 is before the crossing, 1 inside the loop, 2 past it. Whichever of h and v the walk
  // meets first keeps its start and ends at the crossing; the other then starts there. With h from
  // x 50 to 300 and v at x 200, h met first becomes 50 to 200.
  int state = 0, kept_kind = 0, kept = -1;
  // A sound chain visits each segment once; more steps mean a broken chain.
  for (int steps = p->nhsegs + p->nvsegs; steps > 0 && state < 2; --steps) {
    if (kind == kSegH && seg >= 0 && seg < p->nhsegs) {
      sHseg& s = p->hsegs[seg];
      const int next_x = s.x2;  // the chain goes on from the old end
      pm::drawing::invalid_hseg(w, seg);
      if (seg == h && state == 0) {
        kept_kind = kSegH, kept = seg;
        s.x2 = cross_x;
        state = 1;
      } else if (seg == h && state == 1) {
        s.x1 = cross_x;
        state = 2;
      } else if (state == 1) {
        s.live = 0;
      }
      // A label on either cut segment or inside the loop goes to the start of the first cut
      // segment, which survives.
      if (state != 0 && (s.labd & kLabdLabel)) move_label_to_seg(w, kept_kind, kept);
      if (state >= 2) break;
      kind = next_seg_of_link(next_x, s.y, link, &seg);
    } else if (kind == kSegV && seg >= 0 && seg < p->nvsegs) {
      sVseg& s = p->vsegs[seg];
      const int next_y = s.y2;
      pm::drawing::invalid_vseg(w, seg);
      if (seg == v && state == 0) {
        kept_kind = kSegV, kept = seg;
        s.y2 = cross_y;
        state = 1;
      } else if (seg == v && state == 1) {
        s.y1 = cross_y;
        state = 2;
      } else if (state == 1) {
        s.live = 0;
      }
      if (state != 0 && (s.labd & kLabdLabel)) move_label_to_seg(w, kept_kind, kept);
      if (state >= 2) break;
      kind = next_seg_of_link(s.x, next_y, link, &seg);
    } else {
      break;
    }
  }
}

}  // namespace

int next_seg_of_link(int x, int y, int link, int* index) {
  const sPage* p = Page();
  if (!p) return 0;
  // y 100 looks in row 20. The scan stops at the first segment with another y, so it needs the
  // table sorted by y.
  int i = IndexEntry(p->hrow, p->ycells, y / 5);
  for (; i >= 0 && p->hsegs && i < p->nhsegs && p->hsegs[i].y == y; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live && s.x1 == x && s.lnk == link) {
      if (index) *index = i;
      return kSegH;
    }
  }
  i = IndexEntry(p->vcol, p->xcells, x / 5);
  for (; i >= 0 && p->vsegs && i < p->nvsegs && p->vsegs[i].x == x; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live && s.y1 == y && s.lnk == link) {
      if (index) *index = i;
      return kSegV;
    }
  }
  return 0;
}

void move_label_to_seg(HWND window, int kind, int index) {
  sPage* p = Page();
  if (!p) return;
  int px = 0, py = 0, link = -1;
  BYTE* labd = nullptr;
  if (kind == kSegH && p->hsegs && index >= 0 && index < p->nhsegs) {
    sHseg& s = p->hsegs[index];
    px = s.x1, py = s.y, link = s.lnk, labd = &s.labd;
  } else if (kind == kSegV && p->vsegs && index >= 0 && index < p->nvsegs) {
    sVseg& s = p->vsegs[index];
    px = s.x, py = s.y1, link = s.lnk, labd = &s.labd;
  } else {
    return;
  }
  const int net = pm::procdata::LinkNet(p, link);
  if (net < 0 || !p->nets || net >= p->netslots) return;
  sNet& n = p->nets[net];
  pm::drawing::invalid_zag(window, net);
  *labd |= kLabdLabel;
  n.labflags = static_cast<BYTE>((n.labflags & ~0x03) | (kind & 0x03));
  n.zag_ax = px;
  n.zag_ay = py;
  // Bit 0x01 leaves the label where it is. Otherwise its left edge goes to px + 5 and lab_rect[3]
  // to py - 5: anchor (100, 200) with left 40 and lab_rect[3] 180 gives dx 65 and dy 15.
  if (!(n.netflags & 0x01)) {
    const int dx = px + 5 - n.lab_rect[0];
    const int dy = py - 5 - n.lab_rect[3];
    n.lab_rect[0] += dx, n.lab_rect[2] += dx;
    n.lab_rect[1] += dy, n.lab_rect[3] += dy;
    if (!(n.labflags & 0x80)) n.zag_tx += dx, n.zag_ty += dy;
  }
  n.netflags |= 0x40;
  pm::drawing::invalid_zag(window, net);
}

void remove_link_loops(HWND window) {
  sPage* p = Page();
  if (!p) return;
  for (int h = 0; p->hsegs && p->vsegs && h < p->nhsegs; ++h) {
    if (!p->hsegs[h].live) continue;
    const int link = p->hsegs[h].lnk;
    const int y = p->hsegs[h].y;
    LONG x1 = p->hsegs[h].x1, x2 = p->hsegs[h].x2;
    long_order(&x1, &x2);
    int first = -1;
    // x 50 to 300 searches columns 11 to 59, without the columns of the two ends; the first filled
    // one gives the vertical segment from which the scan goes on in x order.
    for (int c = x1 / 5 + 1; c <= x2 / 5 - 1 && first < 0; ++c)
      first = IndexEntry(p->vcol, p->xcells, c);
    if (first < 0) continue;
    for (int v = first; v < p->nvsegs && p->vsegs[v].x < x2; ++v) {
      const sVseg& s = p->vsegs[v];
      if (s.lnk != link || !s.live) continue;
      LONG y1 = s.y1, y2 = s.y2;
      long_order(&y1, &y2);
      // Strict on both axes, so a corner where two segments of the link merely touch is no
      // crossing.
      if (!(y1 < y && y < y2)) continue;
      // An earlier cut may have shortened the horizontal segment.
      LONG hx1 = p->hsegs[h].x1, hx2 = p->hsegs[h].x2;
      long_order(&hx1, &hx2);
      if (!(hx1 < s.x && s.x < hx2)) continue;
      CutLoop(window, p, link, h, v);
    }
  }
  // Compacting earlier would shift the indexes h and v and put the index tables out of step with
  // the segments.
  compact_segments(window);
}

void compact_segments(HWND) {
  sPage* p = Page();
  if (!p) return;
  Compact(p->hsegs, &p->nhsegs);
  Compact(p->vsegs, &p->nvsegs);
  sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  sort_hsegs(d);
  sort_vsegs(d);
}

void hilite_dab_links(HWND window, sPage* page, int box) {
  // Set before the checks, so a bad box index still resets g_seltyp.
  g_seltyp = -1;
  if (!page || !page->dabs || box < 0 || box >= page->dabslots) return;
  const int a = page->dabs[box].actid;
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i) {
    const sHseg& s = page->hsegs[i];
    if (s.src_actid != a && s.snk_actid != a) continue;
    hilite_link(window, s.lnk, 3);
    hilite_joined_links(window, s.lnk, 3);
  }
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i) {
    const sVseg& s = page->vsegs[i];
    if (s.src_actid != a && s.snk_actid != a) continue;
    hilite_link(window, s.lnk, 3);
    hilite_joined_links(window, s.lnk, 3);
  }
}

void select_dab_arrows(HWND window) {
  g_seltyp = -1;
  hilite_dab_links(window, Page(), g_editidx);
}
