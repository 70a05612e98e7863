/*
 * Finds the arrows, boxes and diagrams that a report covers and hands each one to the report's
 * callback. The five box side functions share WalkSide, which locks the diagram's workspace and
 * selects segments by the record at their ends and the box edge they touch. The diagram walks go
 * down through child lists built afresh for each diagram. They stop when the shared counter
 * g_curdpth reaches g_dpthlev, so whoever starts a walk has to set both beforehand.
 */
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

namespace {

using pm::reports::DiagramIndex;
using pm::reports::LockedDiagram;

enum Side { kInput, kControl, kOutput, kMechanism, kCall };
// Indexed by Side, so the order here must stay that of the enumeration.
constexpr pm::uiresources::StringId kUntitled[] = {
    pm::uiresources::kStrUntitledInput, pm::uiresources::kStrUntitledControl,
    pm::uiresources::kStrUntitledOutput, pm::uiresources::kStrUntitledMechanism,
    pm::uiresources::kStrUntitledCallArrow};

struct SideWalk {
  const sModel* m;
  sPage* p;
  const sDab* box;
  bool idef0;
  void* context;
  BoxArrowFn callback;
  pm::uiresources::StringId untitled;

  // Both bits 0x10 and 0x20 must be set and neither 0x40 nor 0x80: flags 0x35 pass, 0x10 and 0x70
  // do not. A link out of range counts as not two-headed.
  bool TwoHeaded(int link) const {
    return link >= 0 && link < p->linkslots && p->links && (p->links[link].lkflags & 0xF0) == 0x30;
  }
  // The segment's link to its page arrow and that arrow's model arrow.
  void Pass(int link) const {
    // A link or page arrow out of range is dropped without a callback; only a valid page arrow
    // that lacks a usable model arrow goes on to the temporary record.
    if (!p->links || link < 0 || link >= p->linkslots) return;
    const int net = p->links[link].net;
    if (!p->nets || net < 0 || net >= p->netslots) return;
    const int icom = p->nets[net].icom;
    if (icom >= 0 && m->icoms && icom < m->icomslots) {
      callback(context, &m->icoms[icom], icom);
      return;
    }
    // The number in the name is the page arrow's index, which keeps several unnamed arrows of one
    // page apart.
    sIcom temporary{};
    temporary.inuse = 1;
    temporary.name = pm::procdata::DupText(LoadMsgStr1d(untitled, net));
    callback(context, &temporary, -1);
    farzfree(temporary.name);
  }
};

// The callback runs once for each matching segment; nothing here filters out an arrow that meets
// the same side with two segments.
void WalkSide(sDiagr* d, sDab* box, void* context, BoxArrowFn callback, Side side) {
  if (!d || !box || !callback) return;
  LockedDiagram lock(d);
  sPage* p = lock.Page();
  const sModel* m = lock.Workspace() ? lock.Workspace()->model : nullptr;
  if (!p || !m) return;
  const SideWalk w{m, p, box, d->meth == kMethIdef0, context, callback, kUntitled[side]};
  const int a = box->actid;
  const int top = box->rect[1], bottom = box->rect[3];
  switch (side) {
    case kInput:
      for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
        const sHseg& s = p->hsegs[i];
        // A segment that ends at the box is an input. Outside IDEF0 a two-headed arrow that starts
        // here also points back into the box, so it is reported as input and, by the output case,
        // as output too.
        if (s.snk_actid == a || (!w.idef0 && s.src_actid == a && w.TwoHeaded(s.lnk))) w.Pass(s.lnk);
      }
      // In IDEF0 a vertical segment at a box is a control, mechanism or call arrow, so only
      // horizontal ones count as inputs; the other methods let arrows enter from any direction.
      if (w.idef0) break;
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
        const sVseg& s = p->vsegs[i];
        if (s.snk_actid == a || (s.src_actid == a && w.TwoHeaded(s.lnk))) w.Pass(s.lnk);
      }
      break;
    case kOutput:
      for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
        const sHseg& s = p->hsegs[i];
        if (s.src_actid == a || (!w.idef0 && s.snk_actid == a && w.TwoHeaded(s.lnk))) w.Pass(s.lnk);
      }
      if (w.idef0) break;
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
        const sVseg& s = p->vsegs[i];
        // Call arrows also leave the box by a vertical segment and are kept out here so that only
        // the call case reports them.
        if ((s.src_actid == a || (s.snk_actid == a && w.TwoHeaded(s.lnk))) &&
            !is_call_arrow(m, p, i))
          w.Pass(s.lnk);
      }
      break;
    case kControl:
    case kMechanism: {
      // Both kinds end at the box from above or below, and only the edge tells them apart. With a
      // box from top 100 to bottom 160, a segment with y2 = 100 is a control and one with y2 = 160
      // a mechanism; the match is exact.
      const int edge = side == kControl ? top : bottom;
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
        const sVseg& s = p->vsegs[i];
        if (s.snk_actid == a && s.y2 == edge) w.Pass(s.lnk);
      }
      break;
    }
    case kCall:
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
        const sVseg& s = p->vsegs[i];
        if (s.src_actid == a && s.y1 == bottom && is_call_arrow(m, p, i)) w.Pass(s.lnk);
      }
      break;
  }
}

sModel* Model() { return gp_cm; }

bool Walkable(const sDiagr& d) { return DiagSlotInUse(d) && d.sub == 0 && d.meth < 3; }

// The walkable child diagrams of the records shown by boxes first .. last
// of the page, each record's in index order: one pass over the diagram
// table instead of one per box.
std::unordered_map<int, std::vector<int>> ChildrenOf(const sModel* m, const sDiagr* d, int last) {
  // Covers boxes 0 to last - 1. Boxes that show the same record share one list, and a record
  // without child diagrams keeps an empty one.
  std::unordered_map<int, std::vector<int>> children;
  const sPage* p = d->page;
  for (int i = 0; p->dabs && i < last && i < p->dabslots; ++i)
    if (p->dabs[i].inuse) children.emplace(p->dabs[i].actid, std::vector<int>{});
  for (int k = 0; k < m->dgrslots; ++k) {
    const sDiagr& c = m->dgrs[k];
    // Leaving out the diagram itself keeps a walk from descending into the diagram it is already
    // in.
    if (&c == d || !Walkable(c) || c.kind != kDiagDecomposition) continue;
    const auto it = children.find(c.actid);
    if (it != children.end()) it->second.push_back(k);
  }
  return children;
}

}  // namespace

void for_each_input_arrow(sDiagr* d, sDab* b, void* c, BoxArrowFn f) {
  WalkSide(d, b, c, f, kInput);
}
void for_each_control_arrow(sDiagr* d, sDab* b, void* c, BoxArrowFn f) {
  WalkSide(d, b, c, f, kControl);
}
void for_each_output_arrow(sDiagr* d, sDab* b, void* c, BoxArrowFn f) {
  WalkSide(d, b, c, f, kOutput);
}
void for_each_mechanism_arrow(sDiagr* d, sDab* b, void* c, BoxArrowFn f) {
  WalkSide(d, b, c, f, kMechanism);
}
void for_each_call_arrow(sDiagr* d, sDab* b, void* c, BoxArrowFn f) { WalkSide(d, b, c, f, kCall); }

void for_each_report_box(sDiagr* d, void* context, ReportBoxFn callback) {
  if (!d || !d->page || !callback) return;
  sPage* p = d->page;
  sModel* m = d->model ? d->model : Model();
  if (!m || !p->dabs) return;
  const BYTE types = g_atyps;
  int first = 0, last = -1;
  // Activity boxes fill the slots below ndabs and the other kinds the slots from there on. With
  // ndabs 6 and dabslots 20, types 0x01 gives boxes 0 to 5, 0x04 gives 6 to 19 and 0x05 gives 0 to
  // 19.
  if (types & 0x01) {
    first = 0;
  } else if (types & 0x1E) {
    first = p->ndabs;
  } else {
    return;
  }
  last = (types & 0x1E) ? p->dabslots : std::min(p->ndabs, p->dabslots);
  for (int i = first; i < last; ++i) {
    sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    if (i < p->ndabs) {
      callback(context, &b, i);
      continue;
    }
    if (b.actid < 0 || b.actid >= m->actslots || !m->acts) continue;
    const int kind = m->acts[b.actid].boxtype;
    // Each kind by its own bit of the reported kinds: a junction only when
    // junctions are reported, not when externals are.
    const bool taken = (kind == 4 && (types & 0x02)) || (kind == 5 && (types & 0x04)) ||
                       (kind == 6 && (types & 0x08)) || (kind >= 7 && kind <= 11 && (types & 0x10));
    if (!taken) continue;
    // The end of the master chain; a damaged chain stops after as many steps as records.
    int master = b.actid;
    // The chain ends at a record whose orig is negative, out of range or the record itself.
    for (int steps = 0; steps < m->actslots; ++steps) {
      const int next = m->acts[master].orig;
      if (next < 0 || next >= m->actslots || next == master) break;
      master = next;
    }
    // The mark sits on the master, so a second box of the same master is skipped, on this diagram
    // or a later one, until the marks are cleared.
    if (m->acts[master].inuse & kActInuseMark) continue;
    callback(context, &b, i);
    m->acts[master].inuse |= kActInuseMark;
  }
}

// Goes depth first: a box is reported, then everything below it, then the next box. With g_dpthlev
// 3 and g_curdpth 1 at the start, two levels of diagrams are walked.
void walk_activity_boxes(sDiagr* d, const sActivityWalk* context, ActivityBoxFn callback) {
  if (!d || !d->page || !callback || !context || g_curdpth >= g_dpthlev) return;
  sModel* m = d->model ? d->model : Model();
  if (!m || !m->dgrs) return;
  sPage* p = d->page;
  const int index = d->ww ? d->ww->dgrid : DiagramIndex(d);
  auto children = ChildrenOf(m, d, p->ndabs);
  for (int i = 0; p->dabs && i < p->ndabs && i < p->dabslots; ++i) {
    sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    // A fresh copy for each box keeps a callback's changes to the record from reaching the next
    // box.
    sActivityWalk copy = *context;
    copy.diagram = index >= 0 && index < m->dgrslots ? &m->dgrs[index] : d;
    copy.record = b.actid;
    copy.dgrid = index;
    callback(&copy, &b, i);
    for (int k : children[b.actid]) {
      ++g_curdpth;
      walk_activity_boxes(&m->dgrs[k], context, callback);
      --g_curdpth;
    }
  }
}

// Reports all children of this diagram before going down into the first of them, which is why the
// boxes are gone through twice. The descent takes only activity boxes, below ndabs, while the
// first pass takes every slot.
void walk_child_diagrams(sDiagr* d, void* context, ReportDiagramFn callback) {
  if (!d || !d->page || !callback || g_curdpth >= g_dpthlev) return;
  sModel* m = d->model ? d->model : Model();
  if (!m || !m->dgrs) return;
  sPage* p = d->page;
  auto children = ChildrenOf(m, d, p->dabslots);
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    if (!p->dabs[i].inuse) continue;
    for (int k : children[p->dabs[i].actid]) callback(context, &m->dgrs[k], k);
  }
  for (int i = 0; p->dabs && i < p->ndabs && i < p->dabslots; ++i) {
    if (!p->dabs[i].inuse) continue;
    for (int k : children[p->dabs[i].actid]) {
      ++g_curdpth;
      walk_child_diagrams(&m->dgrs[k], context, callback);
      --g_curdpth;
    }
  }
}

void walk_from_selected_diagram(void* context, ReportDiagramFn callback) {
  g_arrow_relation_group = 0;
  sModel* m = Model();
  if (!m || !m->dgrs || !callback || g_seldgrid < 0 || g_seldgrid >= m->dgrslots) return;
  sDiagr& d = m->dgrs[g_seldgrid];
  if (!DiagSlotInUse(d) || d.sub != 0) return;
  callback(context, &d, g_seldgrid);
  if (g_dpthlev >= 1) {
    // The walk returns at once unless g_dpthlev is above 2: limit 3 adds the children of the
    // selected diagram, limit 4 their children as well.
    g_curdpth = 2;
    walk_child_diagrams(&d, context, callback);
  }
}

void walk_from_top_diagram(void* context, ReportDiagramFn callback) {
  g_arrow_relation_group = 0;
  sModel* m = Model();
  if (!m || !m->dgrs || !callback) return;
  // The first walkable context diagram in table order is the top; without one there is no callback
  // at all.
  int top = -1;
  for (int i = 0; i < m->dgrslots && top < 0; ++i)
    if (Walkable(m->dgrs[i]) && m->dgrs[i].kind == kDiagContext) top = i;
  if (top < 0) {
    g_arrow_relation_group = 0;
    return;
  }
  callback(context, &m->dgrs[top], top);
  if (g_dpthlev < 1) return;
  // An IDEF3 or swim lane top diagram may have several decompositions directly below it, and all
  // are walked; for other methods the loop ends after the first.
  const bool every = m->dgrs[top].meth == kMethIdef3 || m->dgrs[top].meth == kMethSwimLane;
  for (int k = 0; k < m->dgrslots; ++k) {
    const sDiagr& c = m->dgrs[k];
    if (!Walkable(c) || c.kind != kDiagDecomposition || c.parent != top) continue;
    g_curdpth = 1;
    callback(context, &m->dgrs[k], k);
    // The counter is set anew for each decomposition, as the callback runs at 1 and the walk below
    // starts at 2. A limit of 1 or 2 therefore stops at this level, and 3 adds one more.
    g_curdpth = 2;
    walk_child_diagrams(&m->dgrs[k], context, callback);
    if (!every) break;
  }
}

namespace pm::reports {

void WalkEveryDiagram(void* context, ReportDiagramFn callback) {
  const int depth = g_dpthlev, current = g_curdpth;
  // Both globals are saved first because the walk overwrites g_curdpth and the raised limit must
  // not stay behind for the next depth-limited report.
  g_dpthlev = 0x7FFF;
  walk_from_top_diagram(context, callback);
  g_dpthlev = depth;
  g_curdpth = current;
}

}  // namespace pm::reports
