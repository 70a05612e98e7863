/*
 * Toggles, spreads and clears highlights on the current page and tells which segment ends meet at
 * a point. toggle_select_in_rect collects the links a rectangle touches, then runs hilite_link and
 * hilite_joined_links on them; the latter finds a link's two ends, and SpreadAt recurses from
 * there into links of the same group. The point searches start from the page's row and column
 * tables and rely on horizontal segments being sorted by y and vertical ones by x. hilite_link has
 * to come before hilite_joined_links, because the end tests read the live state of the segments.
 */
#include "modelstudio/diagramwin/core/selection.h"

#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

// This must not exceed the real size of g_digstkx and g_digstky, as push_digit_point has no other
// bound.
constexpr int kPointListSize = 64;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// A state that shows highlighted (2 is a segment drawn highlighted).
bool Lit(BYTE state) { return state == 3 || state == 2; }

// Edges that merely touch count: a box ending at x = 100 meets a selection starting at 100. Both
// rectangles need their top left corner first.
bool Overlaps(const int r[4], const RECT& s) {
  return r[0] <= s.right && s.left <= r[2] && r[1] <= s.bottom && s.top <= r[3];
}

// The first horizontal segment of row y (vertical of column x), or the
// count when the row is empty.
int FirstInRow(const sPage* p, int y) {
  // Without the table the scan starts at segment 0, which takes longer but finds the same
  // segments.
  if (!p->hrow || p->ycells <= 0) return 0;
  // A cell covers 5 units: y 240 to 244 all read cell 48. The segment found may therefore lie
  // before the row asked for, and callers skip forward to it. Points off the page use the nearest
  // cell.
  const int at = p->hrow[Clamp(y / 5, p->ycells - 1)];
  return at < 0 ? p->nhsegs : at;
}
int FirstInColumn(const sPage* p, int x) {
  if (!p->vcol || p->xcells <= 0) return 0;
  const int at = p->vcol[Clamp(x / 5, p->xcells - 1)];
  return at < 0 ? p->nvsegs : at;
}

// With test_state false the named segment alone is left out. With it true lit segments are left
// out, and the named one as well unless state is 1. The link group is not tested, so ends of other
// arrows at the point count too.
int EndsAt(int x, int y, int kind, int segment, int state, bool test_state) {
  const sPage* p = Page();
  if (!p) return 0;
  int bits = 0;
  for (int i = FirstInRow(p, y); p->hsegs && i < p->nhsegs && bits != 3; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.y < y) continue;
    // The segments are in y order, so the first one past the row ends the search.
    if (s.y != y) break;
    const bool self = kind == kSegH && i == segment;
    if (test_state ? ((self && state != 1) || Lit(s.live)) : self) continue;
    if (s.x1 == x) bits |= 1;
    if (s.x2 == x) bits |= 2;
  }
  for (int i = FirstInColumn(p, x); p->vsegs && i < p->nvsegs && bits != 3; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.x < x) continue;
    if (s.x != x) break;
    const bool self = kind == kSegV && i == segment;
    if (test_state ? ((self && state != 1) || Lit(s.live)) : self) continue;
    if (s.y1 == y) bits |= 1;
    if (s.y2 == y) bits |= 2;
  }
  return bits;
}

// An active link index answers first; without one the workspace functions are asked, and the code
// they return is not used.
void EndSegOf(bool sink, int link, int* kind, int* seg) {
  if (const pm::diagramwin::LinkIndex* index = pm::diagramwin::ActiveLinkIndex()) {
    index->EndSeg(sink, link, kind, seg);
    return;
  }
  int code = 0;
  if (sink)
    w_getsinkseg(g_cww, link, kind, seg, &code);
  else
    w_getsourceseg(g_cww, link, kind, seg, &code);
}

// One end of hilite_joined_links: at the point, the links of the group that
// meet it take the state. `sink_end` picks the continuing segment's end for
// a return to normal: its first end at a sink point, its second at a source.
void SpreadAt(HWND window, int x, int y, int kind, int seg, int state, int group, bool sink_end) {
  const int b = unmarked_seg_ends_at_point(x, y, kind, seg, state);
  // 0 means no counted end and 3 means both starts and ends; either way the highlight goes no
  // further. Lighting a link whose sink meets two unlit starts gives 1, and both are followed.
  // Returning it to normal counts its own end as well: one branch already normal makes 3, and the
  // others stay as they are.
  if (b != 1 && b != 2) return;
  sPage* p = Page();
  for (int i = FirstInRow(p, y); p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.y < y) continue;
    if (s.y != y) break;
    // Skipping segments that already hold the state keeps the recursion from running in circles,
    // and the group test keeps it off other arrows at the same point.
    if (s.live == state || pm::procdata::LinkGroup(p, s.lnk) != group) continue;
    const int link = s.lnk;
    if (state == 3) {
      if (s.x1 != x && s.x2 != x) continue;
      hilite_link(window, link, 3);
      hilite_joined_links(window, link, 3);
    } else if ((sink_end ? s.x1 : s.x2) == x) {
      hilite_link(window, link, state);
      hilite_joined_links(window, link, state);
      // A return to normal follows one horizontal link and stops, but the column loop below still
      // runs and may follow a vertical one.
      break;
    }
  }
  for (int i = FirstInColumn(p, x); p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.x < x) continue;
    if (s.x != x) break;
    if (s.live == state || pm::procdata::LinkGroup(p, s.lnk) != group) continue;
    const int link = s.lnk;
    if (state == 3) {
      if (s.y1 != y && s.y2 != y) continue;
      hilite_link(window, link, 3);
      hilite_joined_links(window, link, 3);
    } else if ((sink_end ? s.y1 : s.y2) == y) {
      hilite_link(window, link, state);
      hilite_joined_links(window, link, state);
      break;
    }
  }
}

}  // namespace

void toggle_select_in_rect(int boxes, int hsegs, int vsegs, int labels, int texts, RECT* rect) {
  sPage* p = Page();
  sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  if (!p || !d || !d->hwnd || d->kind == kDiagNodeTree || !rect) return;
  HWND w = d->hwnd;
  std::vector<bool> links;
  // Without a segment flag the vector stays empty, so the toggling loop below does nothing.
  if (hsegs || vsegs) links.assign(p->links && p->linkslots > 0 ? p->linkslots : 0, false);
  int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  snapgridinc(&left, &top);
  snapgridinc(&right, &bottom);
  auto mark = [&](int link) {
    if (link >= 0 && link < static_cast<int>(links.size())) links[link] = true;
  };
  if (hsegs)
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      if (!s.live || s.y < top || s.y > bottom) continue;
      // The two ends may come in either order, so a segment is out when both lie beyond the same
      // side. Between 100 and 200, one from 50 to 260 counts and one from 210 to 260 does not.
      if ((s.x1 > right && s.x2 > right) || (s.x1 < left && s.x2 < left)) continue;
      mark(s.lnk);
    }
  if (vsegs)
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (!s.live || s.x < left || s.x > right) continue;
      if ((s.y1 > bottom && s.y2 > bottom) || (s.y1 < top && s.y2 < top)) continue;
      mark(s.lnk);
    }
  // One index of the links' segments for the whole pass.
  const pm::diagramwin::ScopedLinkIndex index(p);
  for (int l = 0; l < static_cast<int>(links.size()); ++l) {
    if (!links[l] || !p->links[l].inuse) continue;
    // For a link, inuse carries the highlight as well as the use of the slot, so 3 returns to 1
    // and another non-zero value becomes 3.
    const int state = p->links[l].inuse != 3 ? 3 : 1;
    hilite_link(w, l, state);
    hilite_joined_links(w, l, state);
  }
  const RECT sel{left, top, right, bottom};
  if (boxes)
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      sDab& b = p->dabs[i];
      if (!b.inuse || !Overlaps(b.rect, sel)) continue;
      b.inuse = b.inuse == 8 ? 1 : 8;
      // Selecting a box also highlights its links; deselecting it does not touch them here.
      if (b.inuse == 8) hilite_dab_links(w, p, i);
      pm::arrows::invalid_dab(g_cww->model, w, i);
    }
  if (labels)
    for (int i = 0; p->nets && i < p->netslots; ++i) {
      sNet& n = p->nets[i];
      if (!n.inuse || n.icom < 0) continue;
      // A label with bit 0x08 set takes part only if 0x10 is set as well.
      if ((n.labflags & 0x08) && !(n.labflags & 0x10)) continue;
      if (!Overlaps(n.lab_rect, sel)) continue;
      // Free slots were skipped above, so the toggle cannot turn one into a used slot.
      n.inuse = n.inuse == 3 ? 1 : 3;
      pm::drawing::invalid_zag(w, i);
    }
  if (texts)
    for (int i = 0; p->notes && i < p->noteslots; ++i) {
      sTxt& t = p->notes[i];
      if (!SlotInUse(t) || !Overlaps(t.rect, sel)) continue;
      t.inuse = t.inuse == 8 ? 1 : 8;
      invalid_txt(w, i);
    }
  g_seltyp = -1;
}

void hilite_joined_links(HWND window, int link, int state) {
  sPage* p = Page();
  if (!window || !p || !p->links || p->nlinks <= 0 || !p->hrow || !p->vcol) return;
  if (link < 0 || link >= p->linkslots || !p->links[link].inuse) return;
  const int group = pm::procdata::LinkGroup(p, link);
  int kind = -1, seg = -1;
  // The source point is the first end (x1 or y1) of the source segment, the sink point the second
  // end (x2 or y2) of the sink segment. Both are handled, so the highlight spreads in both
  // directions along the arrow.
  EndSegOf(false, link, &kind, &seg);
  if (kind == kSegH && seg >= 0 && seg < p->nhsegs)
    SpreadAt(window, p->hsegs[seg].x1, p->hsegs[seg].y, kind, seg, state, group, false);
  else if (kind == kSegV && seg >= 0 && seg < p->nvsegs)
    SpreadAt(window, p->vsegs[seg].x, p->vsegs[seg].y1, kind, seg, state, group, false);
  EndSegOf(true, link, &kind, &seg);
  if (kind == kSegH && seg >= 0 && seg < p->nhsegs)
    SpreadAt(window, p->hsegs[seg].x2, p->hsegs[seg].y, kind, seg, state, group, true);
  else if (kind == kSegV && seg >= 0 && seg < p->nvsegs)
    SpreadAt(window, p->vsegs[seg].x, p->vsegs[seg].y2, kind, seg, state, group, true);
}

void reset_hilites(HWND window, int kind, int index, int mode) {
  // An index of -1 names nothing to keep. Kinds 3 and 4 both name a net; for a segment the kind
  // goes along with the index, because horizontal and vertical segments are numbered separately.
  unhilite_nets(window, kind == 3 || kind == 4 ? index : -1, mode);
  unhilite_txts(window, kind == 5 ? index : -1, mode);
  // Mode 2 with a box named skips the boxes altogether, so a selection of several boxes survives
  // while the other highlights are reset.
  if (!(kind == 0 && mode == 2)) unhilite_dabs(window, kind == 0 ? index : -1, mode);
  const bool seg = kind == 1 || kind == 2;
  unhilite_segs(window, seg ? kind : -1, seg ? index : -1);
  hilite_rect(window, 0, nullptr);
}

int seg_ends_at_point(int x, int y, int kind, int segment) {
  // The state 0 passed here has no effect, because test_state is false.
  return EndsAt(x, y, kind, segment, 0, false);
}

int unmarked_seg_ends_at_point(int x, int y, int kind, int segment, int state) {
  return EndsAt(x, y, kind, segment, state, true);
}

int hseg_runs_left(int segment) { return pm::drawing::hseg_dir_bit(segment); }

int vseg_runs_up(int segment) { return pm::drawing::vseg_dir_bit(segment); }

void push_digit_point(int x, int y) {
  // The callers reset the count at the start of a gesture; a gesture with
  // more points than the list holds keeps its first 64.
  if (g_digcnt < 0) g_digcnt = 0;
  if (g_digcnt >= kPointListSize) return;
  g_digstkx[g_digcnt] = x;
  g_digstky[g_digcnt] = y;
  ++g_digcnt;
}
