/*
 * Scans the page of a diagram for three things: what the arrow ends touch, which arrows branch,
 * join or are renamed at nodes, and which consistency findings apply. Each public scan first makes
 * a LockedDiagram, which points the global workspace at the diagram and restores it afterwards,
 * then walks the horizontal segments before the vertical ones. Results leave through callbacks
 * that run while the lock is held. Checker reads g_consistency_options for its optional tests, and
 * relation groups are numbered by the global g_arrow_relation_group, which runs on from one
 * diagram to the next.
 */
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/display_numbers.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// Number given to the relations found at one node; it moves on only after a node that reported at
// least one, so the numbers have no gaps.
int g_arrow_relation_group = 0;
// In index order: missing controls, missing outputs, unnamed junctions, and unnamed arrows on
// diagrams that are neither IDEF0 nor DFD.
BYTE g_consistency_options[4] = {1, 1, 1, 1};

namespace pm::reports {

// Uses the diagram's own workspace if it has one, else fills own_ with page, model and index.
// gp_pww may then point into this object, so it must stay in place until the destructor has run.
LockedDiagram::LockedDiagram(sDiagr* d) : keptParent_(gp_pww), keptLocked_(g_pww) {
  _sCww* ww = d ? d->ww : nullptr;
  if (!ww && d) {
    own_.page = d->page;
    own_.model = d->model ? d->model : gp_cm;
    own_.dgrs = own_.model ? own_.model->dgrs : nullptr;
    own_.dgrid = DiagramIndex(d);
    ww = &own_;
  }
  gp_pww = ww;
  lock_pwin();
}

LockedDiagram::~LockedDiagram() {
  // Unlock first, while gp_pww still names the workspace the constructor locked; only then are the
  // two earlier pointers put back.
  unlock_pwin();
  gp_pww = keptParent_;
  g_pww = keptLocked_;
}

// Makes the locked workspace the current one for helpers such as count_conns that are given no
// page. Create it after a LockedDiagram, in the same or an inner scope, so that g_cww is restored
// before the lock ends.
CurrentIsLocked::CurrentIsLocked() : kept_(g_cww) { g_cww = g_pww; }
CurrentIsLocked::~CurrentIsLocked() { g_cww = kept_; }

// Goes from link to net to arrow, checking each index; -1 means that the chain is broken, and
// callers treat a negative result as no arrow.
int SegmentArrow(const sPage* p, int link) {
  if (!p || !p->links || link < 0 || link >= p->linkslots) return -1;
  const int net = p->links[link].net;
  if (!p->nets || net < 0 || net >= p->netslots) return -1;
  return p->nets[net].icom;
}

// The index comes from the pointer's distance to the model's array, so a diagram held elsewhere
// gives -1.
int DiagramIndex(const sDiagr* d) {
  const sModel* m = d ? (d->model ? d->model : gp_cm) : nullptr;
  if (!m || !m->dgrs || d < m->dgrs || d >= m->dgrs + m->dgrslots) return -1;
  return static_cast<int>(d - m->dgrs);
}

}  // namespace pm::reports

namespace {

using pm::reports::SegmentArrow;

// One view over both kinds of segment: fixed coordinate, start and end.
struct Seg {
  // For a horizontal segment fixed is y, for a vertical one x. A vertical segment at x 100 from y
  // 20 to y 60 becomes fixed 100, start 20, end 60.
  int fixed, start, end, lnk, src_conn, snk_conn, src_actid, snk_actid;
  BYTE labd, live;
};
Seg View(const sHseg& s) {
  return {s.y, s.x1, s.x2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd, s.live};
}
Seg View(const sVseg& s) {
  return {s.x, s.y1, s.y2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd, s.live};
}

char* Copy(const char* text) { return pm::procdata::DupText(text ? text : ""); }

const sActiv* Act(const sModel* m, int a) {
  if (!m || !m->acts || a < 0 || a >= m->actslots) return nullptr;
  return &m->acts[a];
}
const sNlink* Link(const sPage* p, int l) {
  if (!p || !p->links || l < 0 || l >= p->linkslots) return nullptr;
  return &p->links[l];
}
bool TwoHeaded(const sPage* p, int l) {
  const sNlink* k = Link(p, l);
  // Bits 0x10 and 0x20 must be set and 0x40 and 0x80 clear: flags 0x31 pass, 0x11 do not.
  return k && (k->lkflags & 0xF0) == 0x30;
}
int RefKind(const sPage* p, int l) {
  const sNlink* k = Link(p, l);
  return k ? (k->lkflags & 0x03) : 0;
}
int RefActivity(const sPage* p, int l) {
  const sNlink* k = Link(p, l);
  return k ? k->labref : -1;
}
// The record a data store, reference or referent box stands for.
int Referenced(const sModel* m, int a) {
  const sActiv* r = Act(m, a);
  // Follows orig a single step. Box 7 with orig 3 gives 3; with orig -1 or one out of range it
  // stays 7.
  return r && r->orig >= 0 && r->orig < m->actslots ? r->orig : a;
}
// Null for an arrow out of range, but the stored name may itself be null or empty, so callers test
// for both.
const char* ArrowName(const sModel* m, int icom) {
  if (!m || !m->icoms || icom < 0 || icom >= m->icomslots) return nullptr;
  return m->icoms[icom].name;
}
// The first box in use on the page that shows the activity.
const sDab* BoxOf(const sPage* p, int actid) {
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == actid) return &p->dabs[i];
  return nullptr;
}

struct EndScan {
  const sModel* m;
  const sPage* p;
  const sDiagr* d;
  void* context;
  ArrowEndFn callback;

  void Report(int object, int arrow, int code) const { callback(context, object, arrow, code); }

  // A data store or reference box at the end: reported, true; any other box false.
  bool DataOrReference(int box, int arrow, bool atStart) const {
    const sActiv* a = Act(m, box);
    // A box without a record counts as dealt with, so the caller reports nothing for it.
    if (!a) return true;
    // The box type is tested before the kind, so a data store is reported as one even when its
    // kind is 2 to 4.
    if (a->boxtype == 4) {
      Report(Referenced(m, box), arrow, atStart ? kEndFromDataStore : kEndIntoDataStore);
      return true;
    }
    if (a->kind >= 2 && a->kind <= 4) {
      Report(Referenced(m, box), arrow, atStart ? kEndFromReference : kEndIntoReference);
      return true;
    }
    return false;
  }
  // Every box end is reported, also at a box with a child page: the arrow
  // may stand on no other page (an arrow between two decomposed boxes), and
  // the report lists every source and destination the diagrams show.
  void BoxSide(int box, int arrow, bool atStart, int code) const {
    if (!DataOrReference(box, arrow, atStart)) Report(box, arrow, code);
  }

  void Horizontal(const Seg& s, int arrow) const {
    const bool idef0 = d->meth == kMethIdef0;
    const bool two = TwoHeaded(p, s.lnk);
    const bool context = d->kind == kDiagContext;
    // Start end.
    if (s.src_actid >= 0 || (!idef0 && s.snk_actid >= 0 && two)) {
      const bool own = s.src_actid >= 0;
      BoxSide(own ? s.src_actid : s.snk_actid, arrow, true, kEndOutput);
    } else if ((s.labd & 0x26) == 0x26 && RefKind(p, s.lnk) == 2) {
      Report(RefActivity(p, s.lnk), arrow, kEndFromReference);
    } else if (s.labd & 0x20) {
      // On a context diagram a border start is reported as it is; elsewhere only a tunnelled one
      // is, and an ordinary border start gives nothing. Object -1 stands for no box.
      if (context) {
        Report(-1, arrow, kEndBorderInput);
      } else if (s.labd & 0x06) {
        Report(-1, arrow, kEndTunnelInput);
      }
    }
    // End end.
    if (s.snk_actid >= 0 || (!idef0 && s.src_actid >= 0 && two)) {
      const bool own = s.snk_actid >= 0;
      BoxSide(own ? s.snk_actid : s.src_actid, arrow, false, kEndInput);
    } else if ((s.labd & 0x58) == 0x58 && RefKind(p, s.lnk) == 2) {
      Report(RefActivity(p, s.lnk), arrow, kEndIntoReference);
    } else if (s.labd & 0x40) {
      if (context) {
        Report(-1, arrow, kEndBorderOutput);
      } else if (s.labd & 0x18) {
        Report(-1, arrow, kEndTunnelOutput);
      }
    }
  }

  void Vertical(const Seg& s, int index, int arrow) const {
    const bool idef0 = d->meth == kMethIdef0;
    const bool two = TwoHeaded(p, s.lnk);
    const bool context = d->kind == kDiagContext;
    // End end.
    if (s.snk_actid >= 0 || (!idef0 && s.src_actid >= 0 && two)) {
      const bool own = s.snk_actid >= 0;
      const int box = own ? s.snk_actid : s.src_actid;
      if (!idef0) {
        BoxSide(box, arrow, false, kEndInput);
      } else if (!DataOrReference(box, arrow, false)) {
        // In IDEF0 the side of the box decides the role, so the box's rectangle is needed; an
        // activity with no box in use on the page is not reported.
        if (const sDab* b = BoxOf(p, box)) {
          const int at = own ? s.end : s.start;
          const int other = own ? s.start : s.end;
          int code = 0;
          if (at == b->rect[1]) {
            code = kEndControl;
          } else if (at == b->rect[3]) {
            code = kEndMechanism;
          } else {
            // The end touches neither top nor bottom edge, so the direction decides: with at 150
            // and other 90 the arrow comes from above and counts as a control.
            code = other < at ? kEndControl : kEndMechanism;
          }
          Report(box, arrow, code);
        }
      }
    } else if ((s.labd & 0x58) == 0x58 && (RefKind(p, s.lnk) & 0x02)) {
      Report(RefActivity(p, s.lnk), arrow, kEndIntoReference);
    }
    // Start end.
    if (s.src_actid >= 0 || (!idef0 && s.snk_actid >= 0 && two)) {
      const bool own = s.src_actid >= 0;
      const int box = own ? s.src_actid : s.snk_actid;
      if (!idef0) {
        BoxSide(box, arrow, true, kEndOutput);
      } else if (!DataOrReference(box, arrow, true)) {
        // The box's own position decides.
        if (const sDab* b = BoxOf(p, box)) {
          const int at = own ? s.start : s.end;
          // Only a start on the bottom edge can be a call arrow; one on the top edge is an output,
          // and a start on neither edge is not reported. index must be the position in vsegs,
          // since is_call_arrow gets it with the page.
          if (at == b->rect[3]) {
            Report(box, arrow, is_call_arrow(m, p, index) ? kEndCallArrow : kEndOutput);
          } else if (at == b->rect[1]) {
            Report(box, arrow, kEndOutput);
          }
        }
      }
    } else if ((s.labd & 0x26) == 0x26 && RefKind(p, s.lnk) == 2) {
      Report(RefActivity(p, s.lnk), arrow, kEndFromReference);
    } else if (s.labd & 0x20) {
      // A start at y 20 is taken as the top border and gives a control; any other start, such as y
      // 300, gives a mechanism.
      const bool top = s.start == 20;
      if (context) {
        Report(-1, arrow, top ? kEndBorderControl : kEndBorderMechanism);
      } else if (s.labd & 0x06) {
        Report(-1, arrow, top ? kEndTunnelControl : kEndTunnelMechanism);
      }
    }
  }
};

}  // namespace

// An arrow is reported once for each end found, with no check for repeats, so the callback must
// cope with the same object and arrow coming again.
void scan_arrow_ends(sDiagr* diagram, void* context, ArrowEndFn callback) {
  if (!diagram || !callback) return;
  pm::reports::LockedDiagram lock(diagram);
  const sPage* p = lock.Page();
  const sModel* m = lock.Workspace() ? lock.Workspace()->model : nullptr;
  if (!p || !m) return;
  const EndScan scan{m, p, diagram, context, callback};
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const Seg s = View(p->hsegs[i]);
    const int arrow = SegmentArrow(p, s.lnk);
    if (arrow < 0) continue;
    scan.Horizontal(s, arrow);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const Seg s = View(p->vsegs[i]);
    const int arrow = SegmentArrow(p, s.lnk);
    if (arrow < 0) continue;
    scan.Vertical(s, i, arrow);
  }
}

namespace {

// The segments of the group that start (get_hconn, get_vconn) or end
// (get_hfrontconn, get_vfrontconn) at the point, horizontal ones first
// unless the segment asked for is vertical.
template <typename Visit>
int EachAt(sPage* p, int x, int y, int group, bool starting, bool horizontalFirst, Visit visit) {
  int n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool h = (pass == 0) == horizontalFirst;
    // Each search goes on from the last index found, starting at -1; a negative result ends the
    // pass. The visitor returns 1 for a relation it reported and 0 otherwise, so n counts the
    // reports.
    for (int i = -1;;) {
      if (starting) {
        i = h ? get_hconn(p, x, y, i, group) : get_vconn(p, x, y, i, group);
      } else {
        i = h ? get_hfrontconn(x, y, i, group) : get_vfrontconn(x, y, i, group);
      }
      if (i < 0) break;
      n += visit(h, i);
    }
  }
  return n;
}

// Branches and renames are reported from the segment that ends at the node, joins from the one
// that starts there. In both cases the callback gets the arrow leaving the node first and the
// arrow coming in second.
void RelationsOf(sPage* p, const Seg& s, bool horizontal, int index, void* context,
                 ArrowRelationFn callback) {
  const int a = SegmentArrow(p, s.lnk);
  const int group = pm::procdata::LinkGroup(p, s.lnk);
  // Gives -1 for the very segment being examined, which the search at its own end point may also
  // find.
  const auto others = [&](bool h, int i) -> int {
    return h == horizontal && i == index ? -1
                                         : SegmentArrow(p, h ? p->hsegs[i].lnk : p->vsegs[i].lnk);
  };
  if (s.snk_conn == kConnNode && a != -1) {
    const int x = horizontal ? s.end : s.fixed, y = horizontal ? s.fixed : s.end;
    int ends = 0, starts = 0;
    int kind = count_conns(x, y, &ends, &starts);
    // One end and one start make a rename whatever count_conns returned. If arrow 4 ends where
    // arrow 7 starts, the callback gets 7, 4; if the same arrow merely goes on, the b == a test
    // drops it.
    if (ends == 1 && starts == 1) kind = kRelationRename;
    if (kind == kRelationBranch || kind == kRelationRename) {
      const int n = EachAt(p, x, y, group, true, horizontal, [&](bool h, int i) {
        const int b = others(h, i);
        if (b < 0 || b == a) return 0;
        callback(context, g_arrow_relation_group, b, a, kind);
        return 1;
      });
      // All relations of a node share a number: where arrow 4 branches into 5 and 6, both pairs
      // carry the same group, and the next node gets the following one.
      if (n > 0) ++g_arrow_relation_group;
    }
  }
  if (s.src_conn == kConnNode && a != -1) {
    const int x = horizontal ? s.start : s.fixed, y = horizontal ? s.fixed : s.start;
    if (count_conns(x, y, nullptr, nullptr) == kRelationJoin) {
      const int n = EachAt(p, x, y, group, false, horizontal, [&](bool h, int i) {
        const int b = others(h, i);
        if (b < 0 || b == a) return 0;
        callback(context, g_arrow_relation_group, a, b, kRelationJoin);
        return 1;
      });
      if (n > 0) ++g_arrow_relation_group;
    }
  }
}

}  // namespace

void scan_arrow_relations(sDiagr* diagram, void* context, ArrowRelationFn callback) {
  if (!diagram || !callback) return;
  pm::reports::LockedDiagram lock(diagram);
  sPage* p = lock.Page();
  if (!p) return;
  // Must follow the lock, because it copies g_pww; being destroyed first, it also gives g_cww back
  // before the unlock.
  pm::reports::CurrentIsLocked current;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    RelationsOf(p, View(p->hsegs[i]), true, i, context, callback);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    RelationsOf(p, View(p->vsegs[i]), false, i, context, callback);
}

// --- consistency check ---

void cons_diagram_heading(sDiagr* d, void* context, ConsistencyEmitFn emit) {
  if (!emit) return;
  // A line holding one blank separates this diagram from the one before. The receiver takes over
  // each emitted text, which is why copies are passed, while the page number and name are freed
  // here.
  emit(context, Copy(" "));
  char* number = mk_page_no(d);
  char* name = mk_dgr_name(d);
  std::string line = LoadMsgStr(kStrDiagram);
  line += number ? number : "";
  line += ":  ";
  line += name ? name : "";
  farzfree(number);
  farzfree(name);
  emit(context, Copy(line.c_str()));
}

void cons_report_loose_end(sDiagr* d, const sModel* m, int arrow, int* headingFlag, void* context,
                           ConsistencyEmitFn emit) {
  if (!emit) return;
  // The flag is shared with the caller, so the heading appears once however many loose ends
  // follow. A null flag means that no heading is written.
  if (headingFlag && !*headingFlag) {
    cons_diagram_heading(d, context, emit);
    *headingFlag = 1;
  }
  const char* name = ArrowName(m, arrow);
  if (arrow < 0 || !name || !*name) {
    emit(context, Copy(LoadMsgStr(kStrUnnamedArrowDisconnectedFrom)));
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text, LoadMsgStr(kStrArrowDisconnectedFromBox), name);
  emit(context, Copy(text));
}

namespace {

// Gathers the findings of one diagram. The heading is written just before the first finding, so a
// diagram without findings emits nothing at all.
struct Checker {
  sDiagr* d;
  const sModel* m;
  const sPage* p;
  void* context;
  ConsistencyEmitFn emit;
  int heading = 0;

  void Line(const std::string& text) {
    if (!heading) {
      cons_diagram_heading(d, context, emit);
      heading = 1;
    }
    emit(context, Copy(text.c_str()));
  }
  // Nothing for 0, the singular text for 1, and the plural text with the number put in from 2 up.
  void Count(int n, pm::uiresources::StringId one, pm::uiresources::StringId many) {
    if (n <= 0) return;
    if (n == 1) {
      Line(LoadMsgStr(one));
      return;
    }
    char text[256];
    std::snprintf(text, sizeof text, LoadMsgStr(many), n);
    Line(text);
  }
  std::string ActName(int a) const {
    const sActiv* r = Act(m, a);
    if (!r || !r->name) return {};
    // Line breaks are taken out of the name so that the finding stays on one line.
    char* one = CopyStringStripCRs(r->name);
    std::string s = one ? one : "";
    farzfree(one);
    return s;
  }
  // The segment's arrow name, "Unnamed Arrow" for none.
  std::string ArrowOf(int link) const {
    const char* name = ArrowName(m, SegmentArrow(p, link));
    return name && *name ? name : LoadMsgStr(kStrUnnamedArrow2);
  }
  template <typename F>
  void EachSeg(F f) const {
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) f(View(p->hsegs[i]), true);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) f(View(p->vsegs[i]), false);
  }

  void UnnamedObjects() {
    int acts = 0, stores = 0, externals = 0, referents = 0, junctions = 0;
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      const sDab& b = p->dabs[i];
      if (!b.inuse) continue;
      const sActiv* a = Act(m, b.actid);
      // A box whose activity record can't be found is counted as an unnamed activity.
      if (!a) {
        ++acts;
        continue;
      }
      const int sub = a->kind;
      if (sub >= 1 && sub <= 4) {
        // These kinds stand for another record, so that record's name counts. r can't be null:
        // Referenced returns either an orig it has checked or b.actid, whose record was just
        // found.
        const sActiv* r = Act(m, Referenced(m, b.actid));
        if ((sub == 1 || sub == 4) && (!r->name || !*r->name)) {
          if (r->boxtype == 4) {
            ++stores;
          } else if (d->meth == kMethDfd) {
            ++externals;
          } else if (d->meth == kMethIdef3 || d->meth == kMethSwimLane) {
            ++referents;
          }
        }
      } else if (!a->name || !*a->name) {
        if (sub >= 5 && sub <= 9) {
          ++junctions;
        } else {
          ++acts;
        }
      }
    }
    Count(acts, kStr1UnnamedActivity, kStrUnnamedActivities);
    Count(stores, kStr1UnnamedDataStore, kStrUnnamedDataStores);
    Count(externals, kStr1UnnamedExternals, kStrUnnamedExternals);
    Count(referents, kStr1UnnamedReferent, kStrUnnamedReferents);
    if (g_consistency_options[2]) Count(junctions, kStr1UnnamedJunctions, kStrUnnamedJunctions);
  }

  void ControlsAndOutputs() {
    // Controls and outputs are demanded of IDEF0 boxes only.
    if (d->meth != kMethIdef0) return;
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      const sDab& b = p->dabs[i];
      if (!b.inuse) continue;
      const std::string name = b.actid >= 0 ? ActName(b.actid) : std::string();
      char text[256];
      if (g_consistency_options[0]) {
        bool found = false;
        // A control is a vertical segment that ends on the box's top edge. With a top of 100, one
        // ending at y 100 counts and a mechanism ending on the bottom edge at 180 does not. A box
        // with a negative actid skips the search and is reported as unnamed.
        for (int k = 0; b.actid >= 0 && p->vsegs && k < p->nvsegs && !found; ++k)
          found = p->vsegs[k].snk_actid == b.actid && p->vsegs[k].y2 == b.rect[1];
        if (!found) {
          if (name.empty()) {
            Line(LoadMsgStr(kStrUnnamedActivityNoControl));
          } else {
            std::snprintf(text, sizeof text, LoadMsgStr(kStrActivityNoControl), name.c_str());
            Line(text);
          }
        }
      }
      if (g_consistency_options[1]) {
        bool found = false;
        // An output must leave from the right edge: a horizontal segment starting at rect[2].
        for (int k = 0; b.actid >= 0 && p->hsegs && k < p->nhsegs && !found; ++k)
          found = p->hsegs[k].src_actid == b.actid && p->hsegs[k].x1 == b.rect[2];
        if (!found) {
          if (name.empty()) {
            Line(LoadMsgStr(kStrUnnamedActivityNoOutput));
          } else {
            std::snprintf(text, sizeof text, LoadMsgStr(kStrActivityNoOutput), name.c_str());
            Line(text);
          }
        }
      }
    }
  }

  void SquareTunnels() {
    const auto square = [](const Seg& s) {
      // Of each pair of tunnel bits only the higher one is set: 0x04 without 0x02 at the start,
      // 0x10 without 0x08 at the end. A segment with both counts once.
      return (s.labd & 0x06) == 0x04 || (s.labd & 0x18) == 0x10;
    };
    int n = 0;
    EachSeg([&](const Seg& s, bool) { n += square(s) ? 1 : 0; });
    if (n == 0) return;
    Count(n, kStr1UnresolvedSquareTunneled, kStrUnresolvedSquareTunneledArrow);
    EachSeg([&](const Seg& s, bool) {
      if (!square(s)) return;
      std::string line(8, ' ');
      // Traced for labd 0x24: the start is square and on the border, and the end bits are clear,
      // so the line gets the border text, the source text and the arrow name. With 0x14 both ends
      // are square, which gives the combined source and sink text.
      if ((s.labd & 0x58) == 0x50 || (s.labd & 0x26) == 0x24) line += LoadMsgStr(kStrBorder);
      if ((s.labd & 0x1E) == 0x14) {
        line += LoadMsgStr(kStrSourceSink);
      } else if ((s.labd & 0x06) == 0x04) {
        line += LoadMsgStr(kStrSource);
      } else {
        line += LoadMsgStr(kStrSink);
      }
      line += ArrowOf(s.lnk);
      Line(line);
    });
  }

  void TwoLines(pm::uiresources::StringId first, const std::string& name) {
    Line(LoadMsgStr(first));
    char text[256];
    std::snprintf(text, sizeof text, LoadMsgStr(kStrSpaceS), name.c_str());
    Line(text);
  }

  void OffPageReferences() {
    EachSeg([&](const Seg& s, bool) {
      // All three border and tunnel bits at either end, together with reference kind 1, mark an
      // off-page reference; it is a finding when the activity it names has no diagram.
      if ((s.labd & 0x26) != 0x26 && (s.labd & 0x58) != 0x58) return;
      if (RefKind(p, s.lnk) != 1) return;
      const int a = RefActivity(p, s.lnk);
      if (a < 0 || pm::procdata::DgrOfActid(m, a) != -1) return;
      TwoLines(kStrOffPageReferenceNonexistent, ActName(a));
    });
  }

  void BidirectionalBorderArrows() {
    // The parent index is checked before it is used; only a DFD diagram below an IDEF0 one goes
    // on.
    if (d->meth != kMethDfd || !m->dgrs || d->parent < 0 || d->parent >= m->dgrslots) return;
    if (m->dgrs[d->parent].meth != kMethIdef0) return;
    EachSeg([&](const Seg& s, bool) {
      // Goes on only if one end is a border end without tunnel bits.
      if ((s.labd & 0x26) != 0x20 && (s.labd & 0x58) != 0x40) return;
      if (!TwoHeaded(p, s.lnk)) return;
      const int a = RefActivity(p, s.lnk);
      if (pm::procdata::DgrOfActid(m, a) != -1) return;
      TwoLines(kStrInvalidBidirectionalBorderArrow, ActName(a));
    });
  }

  void UnconnectedBorderArrows() {
    int n = 0;
    EachSeg([&](const Seg& s, bool) {
      // Open at both ends and touching no box. DanglingEnds leaves such segments out, so the arrow
      // is not listed there as well.
      if ((s.labd & kLabdBorders) && s.src_conn == kConnOpen && s.snk_conn == kConnOpen &&
          s.src_actid < 0 && s.snk_actid < 0)
        ++n;
    });
    Count(n, kStr1UnconnectedBorderArrow, kStrUnconnectedBorderArrows);
  }

  void DanglingEnds() {
    bool said = false;
    const auto dangling = [&](pm::uiresources::StringId text, int link) {
      if (!said) {
        // The introductory line comes once, before the first dangling end of the diagram.
        Line(LoadMsgStr(kStrDanglingArrowS));
        said = true;
      }
      Line(std::string(LoadMsgStr(text)) + ArrowOf(link));
    };
    EachSeg([&](const Seg& s, bool horizontal) {
      const bool bothOpen = s.src_conn == kConnOpen && s.snk_conn == kConnOpen;
      if (s.src_actid < 0 && s.src_conn > 0) {
        const bool borderStart = (s.labd & kLabdSrcBorder) && s.src_conn == kConnOpen;
        if (borderStart || (bothOpen && s.snk_actid < 0)) return;
        dangling(kStrSource2, s.lnk);
      }
      if (s.snk_actid < 0 && s.snk_conn > 0) {
        const bool borderEnd = (s.labd & kLabdSnkBorder) && s.snk_conn == kConnOpen;
        if (borderEnd || (bothOpen && s.src_actid < 0)) return;
        // A vertical segment that starts at a box may end open without being a finding.
        if (!horizontal && s.snk_conn == kConnOpen && s.src_conn >= 1 && s.src_actid >= 0) return;
        dangling(kStrSink2, s.lnk);
      }
    });
  }

  void AmbiguousJunctions() {
    int n = 0;
    {
      pm::reports::CurrentIsLocked current;
      EachSeg([&](const Seg& s, bool horizontal) {
        if (s.snk_conn != kConnNode) return;
        const int x = horizontal ? s.end : s.fixed, y = horizontal ? s.fixed : s.end;
        if (count_conns(x, y, nullptr, nullptr) == 0) ++n;
      });
    }
    // n counts segments ending at ambiguous nodes, not the nodes. One node where two segments end
    // gives 2 and the singular text; two such nodes give 4 and the plural.
    if (n >= 3) {
      Line(LoadMsgStr(kStrAmbiguousFourMoreWayConnections));
    } else if (n >= 1) {
      Line(LoadMsgStr(kStrAmbiguousFourMoreWayConnection));
    }
  }

  void UnnamedArrows() {
    // The fourth switch matters for the other methods only; IDEF0 and DFD diagrams are checked
    // whatever it says.
    if (d->meth != kMethIdef0 && d->meth != kMethDfd && !g_consistency_options[3]) return;
    const std::string unnamed = LoadMsgStr(kStrUnnamedArrow2);
    int n = 0;
    for (int i = 0; p->nets && i < p->netslots; ++i) {
      if (!p->nets[i].inuse) continue;
      const char* name = ArrowName(m, p->nets[i].icom);
      // A name that merely begins with the text for unnamed arrows counts as unnamed too. Nets are
      // counted here, so an arrow with two nets on the page adds 2.
      if (!name || !*name || std::strncmp(name, unnamed.c_str(), unnamed.size()) == 0) ++n;
    }
    Count(n, kStr1UnnamedArrow, kStrUnnamedArrows);
  }

  // Compares with the left and right edges for a horizontal segment, top and bottom for a vertical
  // one. The match is exact: with edges at 100 and 200, an end at 199 is not on the box. False
  // also when no box in use shows the activity.
  bool BoxEdgeAt(int actid, int at, bool horizontal) const {
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      const sDab& b = p->dabs[i];
      if (!b.inuse || b.actid != actid) continue;
      if (horizontal ? (b.rect[0] == at || b.rect[2] == at) : (b.rect[1] == at || b.rect[3] == at))
        return true;
    }
    return false;
  }

  void LooseEnds() {
    // Finds ends that name a box but whose coordinate is not on its edge; a segment loose at both
    // ends gives two findings.
    EachSeg([&](const Seg& s, bool horizontal) {
      if (s.src_actid >= 0 && !BoxEdgeAt(s.src_actid, s.start, horizontal))
        cons_report_loose_end(d, m, SegmentArrow(p, s.lnk), &heading, context, emit);
      if (s.snk_actid >= 0 && !BoxEdgeAt(s.snk_actid, s.end, horizontal))
        cons_report_loose_end(d, m, SegmentArrow(p, s.lnk), &heading, context, emit);
    });
  }

  void SegmentsPerLink() {
    if (!p->links) return;
    // One pass over the segments counts the ends and starts of every link.
    std::vector<int> ends(static_cast<size_t>(p->linkslots), 0), starts(ends);
    EachSeg([&](const Seg& s, bool) {
      if (!s.live || s.lnk < 0 || s.lnk >= p->linkslots) return;
      // Only outer ends count; an end with connection 0 and no box is an inner one. A link of
      // three segments between two boxes therefore gives one start and one end.
      if (s.snk_conn != 0 || s.snk_actid >= 0) ++ends[static_cast<size_t>(s.lnk)];
      if (s.src_conn != 0 || s.src_actid >= 0) ++starts[static_cast<size_t>(s.lnk)];
    });
    for (int l = 0; l < p->linkslots; ++l) {
      if (!p->links[l].inuse) continue;
      const int e = ends[static_cast<size_t>(l)], st = starts[static_cast<size_t>(l)];
      if (e == 1 && st == 1) continue;
      const char* name = ArrowName(m, SegmentArrow(p, l));
      char text[512];
      std::snprintf(
          text, sizeof text,
          LoadMsgStr(e <= 1 && st <= 1 ? kStrArrowSegmentIncomplete : kStrArrowSegmentTooMany),
          name ? name : "");
      Line(text);
    }
  }
};

}  // namespace

// The order of the calls is the order of the findings in the report, since the receiver numbers
// the lines as they arrive. All of them share the Checker, and so its single heading.
void cons_check_diagram(sDiagr* diagram, void* context, ConsistencyEmitFn emit) {
  if (!diagram || !emit) return;
  pm::reports::LockedDiagram lock(diagram);
  const sPage* p = lock.Page();
  const sModel* m = lock.Workspace() ? lock.Workspace()->model : gp_cm;
  if (!p || !m) return;
  Checker c{diagram, m, p, context, emit};
  c.UnnamedObjects();
  c.ControlsAndOutputs();
  c.SquareTunnels();
  c.OffPageReferences();
  c.BidirectionalBorderArrows();
  c.UnconnectedBorderArrows();
  c.DanglingEnds();
  c.AmbiguousJunctions();
  c.UnnamedArrows();
  c.LooseEnds();
  c.SegmentsPerLink();
}
