/*
 * Finds diagrams whose activity, parent or parent box is gone, and brings the tunnel bits of boxes
 * and child diagrams into agreement. The orphan pass deletes broken references outright, then
 * deletes or reports decompositions that no parent shows; fix_orphans runs it once to report and,
 * if the user agrees, again to delete. The tunnel pass goes down from the context diagram: it
 * lists the arrow ends at one parent box, matches the child's border ends against that list, and
 * repeats this for each box of the child. The report travels in the shared print text buffer, so
 * that buffer must be empty before a run.
 */
#include "procdata/core/orphans.h"

#include "procdata/core/activity_list.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/state_internal.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

ErrorReportDialog g_report_dialog = nullptr;

// Covers negative ids, ids past the slot array and slots not in use, so callers can pass an
// unchecked actid.
bool ValidActivity(const sModel* m, int id) {
  return m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}

// The decomposition of each activity as the activity-to-diagram index has
// it: a diagram in use with sub 0 and kind 1 (a later one replaces an
// earlier one), and the first context diagram.
sNlink* SegLink(sPage* p, int lnk) {
  // A link number outside the slots gives null, which FixChildEnds takes as a segment without a
  // label reference.
  return p->links && lnk >= 0 && lnk < p->linkslots ? &p->links[lnk] : nullptr;
}

// Lists the ends of one segment array that touch the box. The code tells the side: a horizontal
// sink on the left edge is 3 and on the right edge 5, a vertical one on top 4 and on the bottom 6;
// sources use the same sides plus 30. 2 and 32 mean the end lies on neither edge. A segment that
// has the box at both ends is listed as a sink only.
template <typename Seg>
void CollectParentEnds(const sPage* p, const Seg* segs, int n, int kind, const sDab& box,
                       std::vector<TunnelEnd>& list) {
  const int a = box.actid;
  const int left = box.rect[0], top = box.rect[1], right = box.rect[2], bottom = box.rect[3];
  for (int i = 0; segs && i < n; ++i) {
    const Seg& s = segs[i];
    int src, snk;
    if constexpr (std::is_same_v<Seg, sHseg>) {
      src = s.x1;
      snk = s.x2;
    } else {
      src = s.y1;
      snk = s.y2;
    }
    const int lo = kind == 1 ? left : top;
    const int hi = kind == 1 ? right : bottom;
    if (s.snk_actid == a) {
      // Sink ends carry their tunnel mark in 0x10 and source ends in 0x04; match_tunnel_end picks
      // the bit to clear by the same split.
      if (s.labd & 0x08) continue;
      const int code = snk == lo ? (kind == 1 ? 3 : 4) : snk == hi ? (kind == 1 ? 5 : 6) : 2;
      list.push_back({code, SegIcom(p, s.lnk), kind, i, (s.labd & 0x10) ? 1 : 0});
    } else if (s.src_actid == a) {
      if (s.labd & 0x02) continue;
      const int code = src == hi ? (kind == 1 ? 35 : 36) : src == lo ? (kind == 1 ? 33 : 34) : 32;
      list.push_back({code, SegIcom(p, s.lnk), kind, i, (s.labd & 0x04) ? 1 : 0});
    }
  }
}

// Compares each border end of the child with the parent's list and sets or clears the child's mark
// by the result. The list shrinks as ends are paired, so one parent end serves at most one child
// end, and the horizontal segments, handled first, have first choice.
template <typename Seg>
void FixChildEnds(const sModel* m, sPage* parent, sPage* q, Seg* segs, int n, int kind,
                  std::vector<TunnelEnd>& list) {
  for (int i = 0; segs && i < n; ++i) {
    Seg& s = segs[i];
    sNlink* link = SegLink(q, s.lnk);
    int src, snk;
    if constexpr (std::is_same_v<Seg, sHseg>) {
      src = s.x1;
      snk = s.x2;
    } else {
      src = s.y1;
      snk = s.y2;
    }
    auto clear_reference = [&] {
      if (!link) return;
      link->lkflags &= static_cast<BYTE>(~3);
      link->labref = -1;
    };
    const bool label_ref = link && (link->lkflags & 3) != 0 && link->labref != -1;
    // An end with all three bits keeps them only while its link holds a label reference; the
    // segment is then skipped, source end included. Otherwise the bits 0x18 go, 0x58 becomes 0x40,
    // and the next test treats the end as an unmarked border sink.
    if ((s.labd & 0x58) == 0x58) {
      if (label_ref) continue;
      clear_reference();
      s.labd &= static_cast<BYTE>(~0x18);
    }
    const bool sink_border = kind == 1 ? (s.labd & 0x48) == 0x40 : (s.labd & 0x58) == 0x40;
    if (sink_border) {
      // Roles swap between the levels: an arrow that ends at the child's border starts at the
      // parent's box, so a child sink looks for a source code (33 or 35) and a child source below
      // looks for a sink code (3 or 5).
      const int code = snk < 100 ? 33 : 35;
      if constexpr (std::is_same_v<Seg, sVseg>) {
        if (snk >= 100 && is_call_arrow(m, q, i)) continue;
      }
      int count = static_cast<int>(list.size());
      const int r = match_tunnel_end(parent, list.data(), &count, code, SegIcom(q, s.lnk),
                                     (s.labd & 0x10) ? 1 : 0);
      list.resize(static_cast<std::size_t>(count));
      // Result 0 leaves the mark as it is: either the pair was already untunnelled or the end had
      // no usable icom.
      if (r == 1) s.labd &= static_cast<BYTE>(~0x10);
      if (r == 2) s.labd |= 0x10;
    }
    if ((s.labd & 0x26) == 0x26) {
      if (link && (link->lkflags & 3) != 0 && link->labref != -1) continue;
      clear_reference();
      s.labd &= static_cast<BYTE>(~0x06);
    }
    const bool source_border = kind == 1 ? (s.labd & 0x22) == 0x20 : (s.labd & 0x26) == 0x20;
    if (source_border) {
      const int code = src < 100 ? 3 : 5;
      int count = static_cast<int>(list.size());
      const int r = match_tunnel_end(parent, list.data(), &count, code, SegIcom(q, s.lnk),
                                     (s.labd & 0x04) ? 1 : 0);
      list.resize(static_cast<std::size_t>(count));
      if (r == 1) s.labd &= static_cast<BYTE>(~0x04);
      if (r == 2) s.labd |= 0x04;
    }
  }
}

// Declared ahead because the two functions call each other, one level of decomposition per round.
void FixBoxTunnels(sModel* m, int pi, int b, int qi, const CActidToDgridIdx& index,
                   std::vector<char>& on_path);

void FixBoxTunnelsOnPath(sModel* m, int pi, int b, int qi, const CActidToDgridIdx& index,
                         std::vector<char>& on_path) {
  sDiagr& P = m->dgrs[pi];
  sDiagr& Q = m->dgrs[qi];
  if ((P.meth != kMethIdef0 && P.meth != kMethDfd) || !P.page || !Q.page) return;
  sPage* pp = P.page;
  if (!pp->dabs || b < 0 || b >= pp->dabslots) return;
  // The list is built afresh for this one box, from both segment arrays, before any child end is
  // matched.
  const sDab box = pp->dabs[b];
  std::vector<TunnelEnd> list;
  list.reserve(static_cast<std::size_t>(pp->nhsegs + pp->nvsegs));
  CollectParentEnds(pp, pp->hsegs, pp->nhsegs, 1, box, list);
  CollectParentEnds(pp, pp->vsegs, pp->nvsegs, 2, box, list);
  sPage* q = Q.page;
  FixChildEnds(m, pp, q, q->hsegs, q->nhsegs, 1, list);
  FixChildEnds(m, pp, q, q->vsegs, q->nvsegs, 2, list);
  // The box count is held to the slots allocated, and is 0 without a box array.
  const int boxes = q->dabs ? (q->ndabs < q->dabslots ? q->ndabs : q->dabslots) : 0;
  for (int i = 0; i < boxes; ++i) {
    const int a = q->dabs[i].actid;
    if (a < 0) continue;
    const int child = index.GetDgridFromActid(a);
    if (child >= 0) FixBoxTunnels(m, qi, i, child, index, on_path);
  }
}

void FixBoxTunnels(sModel* m, int pi, int b, int qi, const CActidToDgridIdx& index,
                   std::vector<char>& on_path) {
  if (pi < 0 || pi >= m->dgrslots || qi < 0 || qi >= m->dgrslots) return;
  // A child that is already being repaired further up (a cycle of
  // decompositions in a damaged file) is not entered again.
  if (on_path[static_cast<std::size_t>(qi)]) return;
  on_path[static_cast<std::size_t>(qi)] = 1;
  FixBoxTunnelsOnPath(m, pi, b, qi, index, on_path);
  // The mark covers only the current path, so a diagram reached again from another branch is still
  // handled.
  on_path[static_cast<std::size_t>(qi)] = 0;
}

}  // namespace

// Answers the previous dialog so that a caller can put it back.
ErrorReportDialog SetErrorReportDialog(ErrorReportDialog dialog) {
  ErrorReportDialog previous = g_report_dialog;
  g_report_dialog = dialog;
  return previous;
}

void ShowErrorReport(const char* text, const char* label, const char* title, const char* extension,
                     const char* filter, const char* save_title) {
  if (g_report_dialog) g_report_dialog(text, label, title, extension, filter, save_title);
}

// Answers 1 when deleting, without touching the report. Otherwise it adds two text lines, number
// and name, and answers 0 so that the diagram stays.
int rpt_orphan_dgr(sDiagr* d, int delete_flag) {
  if (!d || !d->model) return 0;
  if (delete_flag) return 1;
  // No buffer yet means this is the first orphan of the run, so the heading goes in once.
  if (!gfp_printbase) {
    pr_init();
    pr_append(LoadMsgStr(kStrOrphanedDiagramsBeenFound));
    pr_append(LoadMsgStr(kStrPrintedReferenceExaminedBefore));
  }
  const sModel* m = d->model;
  std::string line = m->actprefix ? m->actprefix : "";
  const std::size_t n = d->dgrno ? std::strlen(d->dgrno) : 0;
  // The first four characters of the number are dropped. With prefix A, a number ABCD21 prints as
  // A21, one of two to four characters as A0, and an empty or missing one as A-0.
  line += n >= 5 ? std::string(d->dgrno + 4) : n < 2 ? "-0" : "0";
  line += ":\r\n    ";
  if (char* name = mk_dgr_name(d)) {
    line += name;
    farzfree(name);
  }
  line += "\r\n";
  pr_append(line.c_str());
  return 0;
}

// The first pass deletes whatever delete_flag says, as those diagrams point at nothing usable;
// only the second pass honours the flag.
void find_orphan_dgrs(sModel* m, int delete_flag, WORD revision) {
  if (!m || !m->dgrs) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    // rpt_orphan_dgr gives up on a diagram without a model, so the back pointer is set first.
    d.model = m;
    if ((d.kind == kDiagNodeTree && d.meth == kMethOrgChart) ||
        (d.kind != kDiagNodeTree && d.meth == kMethSwimLane)) {
      // These diagrams hang on no activity; with -1 in both fields no later test can take them for
      // orphans.
      d.actid = d.parent = -1;
      continue;
    }
    if (d.kind == kDiagNodeTree && revision < 64) d.meth = kMethIdef0;
    if (d.actid == -1) continue;
    if (d.actid >= m->actslots) {
      del_diagri(m, i);
    } else if ((d.parent < 0 && d.kind != kDiagContext) || d.parent >= m->dgrslots) {
      // A missing parent is looked up again through the activity; the diagram goes only if none is
      // found or the one found has no valid activity itself.
      const int f = tc_get_actid_dgr(m, d.actid, 0);
      if (f < 0 || !ValidActivity(m, m->dgrs[f].actid))
        del_diagri(m, i);
      else
        d.parent = f;
    } else if (!ValidActivity(m, d.actid)) {
      del_diagri(m, i);
    }
  }
  renum_dgrs(m);
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagDecomposition || d.sub != 0 || d.meth >= kMethSwimLane)
      continue;
    const int f = tc_get_actid_dgr(m, d.actid, 0);
    // A decomposition stays when the diagram found for its activity really has a box for it.
    if (f >= 0 && get_dab_of_actid(&m->dgrs[f], d.actid) >= 0) continue;
    if (rpt_orphan_dgr(&d, delete_flag)) del_diagri(m, i);
  }
  renum_dgrs(m);
}

// Pairs a child end with a parent end of the same icom. Example: the child sends 35 untunnelled
// and the list holds 35 tunnelled; the parent's 0x04 is cleared, the entry leaves the list and the
// answer is 1.
int match_tunnel_end(sPage* page, TunnelEnd* list, int* count, int code, int icom,
                     int child_tunnel) {
  if (icom < 0 || !count || (!list && *count > 0)) return 0;
  int exact = -1, candidate = -1;
  for (int i = 0; i < *count; ++i) {
    const TunnelEnd& e = list[i];
    if (e.icom != icom) continue;
    if (e.code == code) {
      if (exact < 0) exact = i;
      // A pair unmarked on both sides wins at once; a marked exact match is only remembered, since
      // a better one may follow.
      if (!e.tunnel && !child_tunnel) {
        list[i] = list[--*count];
        return 0;
      }
    } else if ((e.code > 30) == (code > 30) && candidate < 0) {
      candidate = i;
    }
  }
  const int chosen = exact >= 0 ? exact : candidate;
  if (chosen < 0) return 2;
  const TunnelEnd& e = list[chosen];
  const BYTE bit = e.code < 30 ? 0x10 : 0x04;
  if (page) {
    if (e.kind == 1 && page->hsegs && e.seg >= 0 && e.seg < page->nhsegs)
      page->hsegs[e.seg].labd &= static_cast<BYTE>(~bit);
    if (e.kind == 2 && page->vsegs && e.seg >= 0 && e.seg < page->nvsegs)
      page->vsegs[e.seg].labd &= static_cast<BYTE>(~bit);
  }
  // The last entry fills the gap, so the order of the list changes; e refers to this slot and must
  // not be read afterwards.
  list[chosen] = list[--*count];
  return 1;
}

void ResetOrphanState() { g_report_dialog = nullptr; }

}  // namespace pm::procdata

using namespace pm::procdata;

int fix_orphans(sModel* m, WORD revision, int delete_flag) {
  // A report left from an earlier use of the buffer would be taken for
  // this one and leak; it goes first.
  pr_free();
  // Broken references are already deleted here, before the user is asked; the question concerns
  // only the reported diagrams.
  find_orphan_dgrs(m, delete_flag, revision);
  if (!ghp_printbase) return 1;
  sModel* const saved_cm = gp_cm;
  _sCww* const saved_pcww = gp_cww;
  _sCww* const saved_cww = g_cww;
  // While the dialog and the question are up there is no current model or window; the three
  // globals are put back before either answer is acted on.
  gp_cm = nullptr;
  gp_cww = nullptr;
  g_cww = nullptr;
  // Copied because pr_free releases the buffer before the text is shown.
  const std::string text = gfp_printbase;
  const pm::platform::HelpId saved_help = g_helpid;
  g_helpid = kHelpOrphanDiagramReport;
  const std::string label = LoadMsgStr(kStrOrphanDiagramReportPreview),
                    title = LoadMsgStr(kStrOrphanDiagramReport);
  const std::string filter = LoadMsgStr(kStrOrphanDiagramReportTXT),
                    save_title = LoadMsgStr(kStrGenerateOrphanDiagramReport);
  pr_free();
  ShowErrorReport(text.c_str(), label.c_str(), title.c_str(), "TXT", filter.c_str(),
                  save_title.c_str());
  g_helpid = saved_help;
  const int answer =
      AfxMessageBox(LoadMsgStr(kStrDoYouWantDeleteOrphan), MB_YESNO | MB_ICONQUESTION);
  gp_cm = saved_cm;
  gp_cww = saved_pcww;
  g_cww = saved_cww;
  if (answer != IDYES) return 0;
  find_orphan_dgrs(m, 1, revision);
  return 1;
}

// Starts at the first box of the context diagram, and does nothing unless that diagram is IDEF0 or
// DFD and its box has a child.
void fix_bad_tunnels(sModel* m) {
  if (!m || !m->dgrs) return;
  const CActidToDgridIdx index(m);
  const int c = index.GetCid();
  if (c < 0) return;
  const sDiagr& ctx = m->dgrs[c];
  if ((ctx.meth != kMethIdef0 && ctx.meth != kMethDfd) || !ctx.page || !ctx.page->dabs ||
      ctx.page->ndabs < 1)
    return;
  const int a = ctx.page->dabs[0].actid;
  if (a < 0) return;
  const int child = index.GetDgridFromActid(a);
  if (child < 0) return;
  std::vector<char> on_path(static_cast<std::size_t>(m->dgrslots), 0);
  // The context diagram counts as entered, so a decomposition leading back to it stops there.
  on_path[static_cast<std::size_t>(c)] = 1;
  FixBoxTunnels(m, c, 0, child, index, on_path);
}
