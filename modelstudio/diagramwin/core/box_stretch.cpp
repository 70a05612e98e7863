/*
 * Keeps arrows attached to a box whose rectangle changed, and measures what routing did to a page.
 * stretch_box_arrow_ends needs the new rectangle in the page and the old one still in g_svdab; it
 * shifts the attached ends, after which reroute_stretched_box_arrows can pick the box's links that
 * now cross it. reroute_arrows_under_box does the wider search around a given box. Both rerouting
 * functions share the global link stack: empty it, queue links, route, empty it again.
 * count_arrow_faults and arrow_faults_grew compare a page before and after.
 */
#include "modelstudio/diagramwin/core/box_stretch.h"

#include <algorithm>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/link_stack.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/segstore.h"

namespace {

// The connection test keeps a loose end from matching when its activity id and the box's are both
// -1.
bool AtBox(int conn, int actid, int act) { return conn > 0 && actid == act; }

// A run along a line that passes through the inside of the rectangle (not
// along an edge, not only up to it).
bool Inside(const int* r, bool horizontal, int fixed, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  const int along_lo = horizontal ? r[0] : r[1], along_hi = horizontal ? r[2] : r[3];
  const int across_lo = horizontal ? r[1] : r[0], across_hi = horizontal ? r[3] : r[2];
  // All comparisons are strict. For a box from (100, 100) to (200, 160), a horizontal run at y 130
  // from 190 to 240 is inside; one from 200 to 240 only touches the right side, and one at y 100
  // follows the top edge.
  return across_lo < fixed && fixed < across_hi && lo < along_hi && along_lo < hi;
}

bool ThroughAnyBox(const sPage* p, bool horizontal, int fixed, int a, int b) {
  for (int k = 0; p->dabs && k < p->dabslots; ++k)
    if (p->dabs[k].inuse && Inside(p->dabs[k].rect, horizontal, fixed, a, b)) return true;
  return false;
}

}  // namespace

void stretch_box_arrow_ends(HWND window) {
  _sCww* ww = g_cww;
  sPage* p = ww ? ww->page : nullptr;
  const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  if (!p || !d || !p->dabs || g_editidx < 0 || g_editidx >= p->dabslots) return;
  const int* r = p->dabs[g_editidx].rect;
  // The segment ends still lie on the old sides, so they are matched against these and shifted by
  // what their side moved: with the left side going from 100 to 80, dl is -20 and an arrow ending
  // at x 100 now ends at 80.
  const int* old = g_svdab.rect;
  const int dl = r[0] - old[0], dt = r[1] - old[1], dr = r[2] - old[2], db = r[3] - old[3];
  if (dl == 0 && dt == 0 && dr == 0 && db == 0) return;
  pm::arrows::invalid_lrect(window, old[0], old[1], old[2], old[3]);
  const int act = p->dabs[g_editidx].actid;
  // Left and top sides take arrows in, right and bottom ones send them out
  // in IDEF0; other kinds take both ways on every side.
  const bool any = d->meth != kMethIdef0;
  bool changed = false;
  // Moved left or right sides change only horizontal segments, and only along their own line, so
  // the corner at a segment's other end stays joined.
  if (dl != 0 || dr != 0) {
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      sHseg& s = p->hsegs[i];
      const bool in = AtBox(s.snk_conn, s.snk_actid, act),
                 out = AtBox(s.src_conn, s.src_actid, act);
      if (!in && !out) continue;
      // The new ends are built in copies while the tests read the unmoved s.x1 and s.x2. Testing
      // the copies could shift an end twice: a left side moved from 100 to 200 would put the end
      // on the old right side at 200.
      int x1 = s.x1, x2 = s.x2;
      if (in && s.x2 == old[0]) x2 += dl;
      if (out && s.x1 == old[2]) x1 += dr;
      if (any && in && s.x2 == old[2]) x2 += dr;
      if (any && out && s.x1 == old[0]) x1 += dl;
      if (x1 == s.x1 && x2 == s.x2) continue;
      // Invalidated at the old place and again at the new one, so that both get repainted.
      pm::drawing::invalid_hseg(window, i);
      s.x1 = x1, s.x2 = x2;
      pm::drawing::invalid_hseg(window, i);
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
      // Not tied to `any`: in IDEF0 too, mechanism arrows enter at the bottom.
      if (in && s.y2 == old[3]) y2 += db;
      if (out && s.y1 == old[3]) y1 += db;
      if (any && out && s.y1 == old[1]) y1 += dt;
      if (y1 == s.y1 && y2 == s.y2) continue;
      pm::drawing::invalid_vseg(window, i);
      s.y1 = y1, s.y2 = y2;
      pm::drawing::invalid_vseg(window, i);
      changed = true;
    }
  }
  pm::arrows::invalid_dab(ww->model, window, g_editidx);
  if (changed) dirty_dgr_graphic(ww->model, ww->dgrid);
}

void reroute_stretched_box_arrows(HWND window) {
  _sCww* ww = g_cww;
  sPage* p = ww ? ww->page : nullptr;
  if (!p || !p->dabs || g_editidx < 0 || g_editidx >= p->dabslots) return;
  const int* r = p->dabs[g_editidx].rect;
  const int act = p->dabs[g_editidx].actid;
  // The links with an end at the box, then those of them that now run
  // through it.
  std::vector<int> links;
  auto note = [&](int link, bool at_box) {
    // A link can touch the box with several segments, or with both its ends; it is listed once and
    // so queued once.
    if (at_box && std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    note(s.lnk, AtBox(s.snk_conn, s.snk_actid, act) || AtBox(s.src_conn, s.src_actid, act));
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    note(s.lnk, AtBox(s.snk_conn, s.snk_actid, act) || AtBox(s.src_conn, s.src_actid, act));
  }
  std::vector<int> through;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    // Any segment of a link counts, not just the one at the box. Links of other boxes get in here
    // too, but drop out below, where only links in both lists are queued.
    if (Inside(r, true, s.y, s.x1, s.x2)) through.push_back(s.lnk);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (Inside(r, false, s.x, s.y1, s.y2)) through.push_back(s.lnk);
  }
  g_lkstkcnt = 0;
  for (const int link : links)
    if (std::find(through.begin(), through.end(), link) != through.end())
      queue_link_for_reroute(link);
  if (g_lkstkcnt > 0) reroute_link_stack(window, -1, 0);
  g_lkstkcnt = 0;
}

void reroute_arrows_under_box(HWND window, int box, bool skip_own) {
  const _sCww* ww = g_cww;
  const sPage* p = ww ? ww->page : nullptr;
  if (!p || !p->dabs || box < 0 || box >= p->dabslots || !p->dabs[box].inuse) return;
  const int* r = p->dabs[box].rect;
  const int act = p->dabs[box].actid;
  const int slots = p->linkslots > 0 ? p->linkslots : 0;
  // 1 an arrow of the box, 2 one under it, 3 an arrow of the box that runs
  // through a box; one pass over each segment table.
  std::vector<unsigned char> state(static_cast<size_t>(slots), 0);
  std::vector<int> queued;
  // Counts the links in state 1. When it is 0, as it is with skip_own false, the second pair of
  // passes is skipped.
  int owned = 0;
  auto note = [&](int link, bool horizontal, int fixed, int a, int b, bool own) {
    if (link < 0 || link >= slots) return;
    unsigned char& s = state[static_cast<size_t>(link)];
    if (own && skip_own) {
      // Ownership is tested before the state, so it also overrides a 2 given by an earlier segment
      // of the same link.
      if (s != 1) ++owned;
      s = 1;
      return;
    }
    if (s != 0) return;
    const int lo = std::min(a, b), hi = std::max(a, b);
    // Unlike Inside, this takes in a margin of 5 and its limits. For a box from (100, 100) to
    // (200, 160), a horizontal run at y 165 starting at x 205 still counts; at y 166 it does not.
    const int along_lo = (horizontal ? r[0] : r[1]) - 5, along_hi = (horizontal ? r[2] : r[3]) + 5;
    const int across_lo = (horizontal ? r[1] : r[0]) - 5,
              across_hi = (horizontal ? r[3] : r[2]) + 5;
    if (across_lo <= fixed && fixed <= across_hi && lo <= along_hi && along_lo <= hi) {
      s = 2;
      queued.push_back(link);
    }
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live)
      note(s.lnk, true, s.y, s.x1, s.x2,
           AtBox(s.snk_conn, s.snk_actid, act) || AtBox(s.src_conn, s.src_actid, act));
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live)
      note(s.lnk, false, s.x, s.y1, s.y2,
           AtBox(s.snk_conn, s.snk_actid, act) || AtBox(s.src_conn, s.src_actid, act));
  }
  // The box's own arrows followed it; one that now runs through a box (its
  // own or another) is routed anew, a lone border stub as well.
  auto through = [&](int link, bool horizontal, int fixed, int a, int b) {
    // Needs the finished states of the first passes, since a link may prove to be the box's own
    // only at its last segment. This cheap test also spares other links the walk over all boxes.
    if (link < 0 || link >= slots || state[static_cast<size_t>(link)] != 1) return;
    if (!ThroughAnyBox(p, horizontal, fixed, a, b)) return;
    state[static_cast<size_t>(link)] = 3;
    queued.push_back(link);
  };
  for (int i = 0; owned > 0 && p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live) through(s.lnk, true, s.y, s.x1, s.x2);
  }
  for (int i = 0; owned > 0 && p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live) through(s.lnk, false, s.x, s.y1, s.y2);
  }
  // Whatever an earlier operation left on the stack must not be routed along with these links.
  g_lkstkcnt = 0;
  // A link of the box met after one of its segments was noted as under it
  // stays the box's own. Border arrows are queued too: the router lays a
  // border end out as it lays out a box end.
  for (const int link : queued)
    if (state[static_cast<size_t>(link)] >= 2) queue_link_for_reroute(link);
  if (g_lkstkcnt > 0) reroute_link_stack(window, -1, 0);
  g_lkstkcnt = 0;
}

ArrowFaults count_arrow_faults(const sPage* p) {
  ArrowFaults out;
  if (!p) return out;
  struct Run {
    bool h;
    int fixed, lo, hi, net;
  };
  std::vector<Run> runs;
  const auto net_of = [p](int link) {
    // Segments without a valid link get net -1: they count when they run through a box, but take
    // no part in the pieces.
    return p->links && link >= 0 && link < p->linkslots ? p->links[link].net : -1;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live)
      runs.push_back({true, s.y, std::min(s.x1, s.x2), std::max(s.x1, s.x2), net_of(s.lnk)});
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live)
      runs.push_back({false, s.x, std::min(s.y1, s.y2), std::max(s.y1, s.y2), net_of(s.lnk)});
  }
  // Counts segments, not links or boxes: one run crossing three boxes adds 1, an arrow with two
  // runs through boxes adds 2.
  for (const Run& r : runs)
    if (ThroughAnyBox(p, r.h, r.fixed, r.lo, r.hi)) ++out.through;
  // The pieces of each net: runs joined where an end of one lies on another.
  std::vector<int> group(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) group[i] = static_cast<int>(i);
  // Follows the entries up to the root, the run that points to itself; runs with the same root
  // form one piece.
  const auto find = [&group](int i) {
    while (group[static_cast<std::size_t>(i)] != i) i = group[static_cast<std::size_t>(i)];
    return i;
  };
  const auto on = [](const Run& r, int x, int y) {
    // An end may lie anywhere on the other run, so a branch meeting the middle of a trunk joins
    // it. Two runs that merely cross, with no end on each other, stay apart.
    return r.h ? y == r.fixed && r.lo <= x && x <= r.hi : x == r.fixed && r.lo <= y && y <= r.hi;
  };
  for (std::size_t i = 0; i < runs.size(); ++i)
    for (std::size_t j = 0; j < runs.size(); ++j) {
      // Both orders of a pair are visited, because the end of either run may be the one that lies
      // on the other.
      if (i == j || runs[i].net != runs[j].net || runs[i].net < 0) continue;
      for (const int end : {runs[i].lo, runs[i].hi}) {
        const int x = runs[i].h ? end : runs[i].fixed, y = runs[i].h ? runs[i].fixed : end;
        if (on(runs[j], x, y))
          group[static_cast<std::size_t>(find(static_cast<int>(i)))] = find(static_cast<int>(j));
      }
    }
  std::vector<std::pair<int, int>> seen;  // net, root
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].net < 0) continue;
    const std::pair<int, int> key{runs[i].net, find(static_cast<int>(i))};
    if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
  }
  std::vector<int> nets;
  for (const auto& k : seen)
    if (std::find(nets.begin(), nets.end(), k.first) == nets.end()) nets.push_back(k.first);
  // Only pieces beyond the first of each net count: a net in three pieces and a whole one give 4 -
  // 2 = 2.
  out.pieces = static_cast<int>(seen.size() - nets.size());
  return out;
}

bool arrow_faults_grew(const ArrowFaults& before, const ArrowFaults& after) {
  // Neither count makes up for the other: going from 2 through and 0 pieces to 0 through and 1
  // piece still counts as grown.
  return after.through > before.through || after.pieces > before.pieces;
}
