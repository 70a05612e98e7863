/*
 * Handles a click on an arrow's end and the rerouting of an arrow whose end is dragged elsewhere.
 * ArrowEndClick finds the end and either edits its tunnel or off-page mark, opens the diagram it
 * refers to, or calls StartRelink. StartRelink leaves the link, its end flags, the substate and
 * the fixed point in globals, which FinishRelink reads at the release. FinishRelink tries the new
 * ends first, and only then deletes the old path and routes a new one, putting the old path back
 * if none is made. Every way out has to clear the relink globals, or the next arrow would be taken
 * for a relink.
 */
#include "modelstudio/diagramwin/core/relinking.h"

#include <algorithm>
#include <vector>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_picks.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/services.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/geometry/tunnels.h"
#include "uiresources/string_ids.h"

using namespace pm::procdata::drawobj;

// The labref and type byte of the link being relinked, saved by StartRelink and written back by
// RestoreReference. Low two bits of 0 in the type mean there is no reference to restore.
int s_relinkref = -1;
BYTE s_relinktype = 0;

namespace pm::diagramwin {

namespace {

using namespace mouse;

// Segment flag bits of the two ends: tunnel and reference marks, border.
constexpr BYTE kFirstMarks = 0x06, kSecondMarks = 0x18;
// Each reference mask is the end's marks plus one more bit: 0x26 is 0x06 with 0x20, 0x58 is 0x18
// with 0x40. An end is a reference only when all bits of its mask are set, so 0x06 alone is marked
// but no reference.
constexpr BYTE kFirstReference = 0x26, kSecondReference = 0x58;
// A link's reference kind (low two bits of its type byte).
constexpr BYTE kReferenceKind = 0x03;
constexpr BYTE kOffPageKind = 1, kExternalKind = 2;

// Points into the segment's own record, so a write through it changes the segment. Null for a kind
// that is neither horizontal nor vertical and for a segment that is not found.
BYTE* SegFlags(int kind, int seg) {
  if (kind == kHitHseg) {
    sHseg* s = Hseg(seg);
    return s ? &s->labd : nullptr;
  }
  sVseg* s = kind == kHitVseg ? Vseg(seg) : nullptr;
  return s ? &s->labd : nullptr;
}
BYTE FlagsOf(int kind, int seg) {
  const BYTE* f = SegFlags(kind, seg);
  return f ? *f : 0;
}
void SetSegState(int kind, int seg, BYTE state) {
  if (kind == kHitHseg) {
    if (sHseg* s = Hseg(seg)) s->live = state;
  } else if (sVseg* s = kind == kHitVseg ? Vseg(seg) : nullptr) {
    s->live = state;
  }
}
void InvalidateSegment(HWND window, int kind, int seg) {
  if (kind == kHitHseg)
    pm::drawing::invalid_hseg(window, seg);
  else
    pm::drawing::invalid_vseg(window, seg);
}

// Leaves g_oldconnection, g_relink_fixed_side and the saved reference alone; AbandonStart resets
// those as well.
void ClearRelinkState() {
  g_relink = -1;
  g_reslabd = 0;
  g_reklabd = 0;
  g_relink_saved = -1;
  g_renetid = -1;
  g_svlabd = 0;
  g_lklabel = -1;
  g_substate = pm::procdata::kSubIdle;
  g_digcnt = 0;
  g_sinkact = -1;
  g_sourceact = -1;
}

// --- the click on an arrow end ---------------------------------------------------

void TunnelEdit(MouseWindow& w, int kind, int seg, const SegView& v, bool reference) {
  // A reference end gets a dialog only when its link is of the external kind; the segment is
  // redrawn and the diagram marked dirty in either case. g_atyp is 5 only while that dialog runs.
  const HWND window = w.Handle();
  if (reference) {
    const sNlink* l = Link(v.link);
    if (l != nullptr && (l->lkflags & kReferenceKind) == kExternalKind) {
      g_atyp = 5;
      CurrentReleaseHost().externalReferenceDialog(window);
      g_atyp = 0;
    }
  } else {
    CurrentCompletionHost().borderArrowDialog(Entry(g_cww), seg, kind == kHitHseg ? 1 : 0);
  }
  g_icomid = -1;
  dirty_cdgr();
  InvalidateSegment(window, kind, seg);
  w.Update();
}

// The diagram an off-page reference end refers to, activated or opened.
void GoToReferencedDiagram(int link) {
  // The link's labref is read as an activity number. A link that is not found, an activity of -1
  // and one without a diagram all end in a target below 0 and so in the same message.
  const sNlink* l = Link(link);
  const int act = l ? l->labref : -1;
  const int target = act == -1 ? -1 : get_dgr_of_actid(act);
  sModel* m = Model();
  if (target < 0 || m == nullptr || target >= m->dgrslots) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrReferencedDiagramDoesExist),
                  MB_OK | MB_ICONINFORMATION);
    return;
  }
  const sDiagr& d = m->dgrs[target];
  if (d.hwnd != nullptr) {
    CurrentPageWindowHost().activateWindow(d.hwnd);
  } else {
    pm::shell::CurrentDiagramOpenHost().openDiagramWindow(m, target);
  }
  g_substate = pm::procdata::kSubIdle;
}

void OffPageEdit(MouseWindow& w, int kind, int seg) {
  const HWND window = w.Handle();
  // Cleared on both sides of the dialog, so that neither an earlier edit's value reaches it nor
  // its own value reaches a later edit.
  g_chgborder = 0;
  CurrentCompletionHost().offPageRefDialog(g_cww, seg, kind == kHitHseg ? 1 : 0, window);
  InvalidateSegment(window, kind, seg);
  g_chgborder = 0;
  g_icomid = -1;
  dirty_cdgr();
  w.Update();
  g_substate = pm::procdata::kSubIdle;
}

// The relink state undone when the relink cannot start after all.
void AbandonStart(HWND window, POINT fixed) {
  pm::drawing::rubber_band_line(window, fixed.x, fixed.y, 2);
  ClearRelinkState();
  g_oldconnection = -1;
  s_relinkref = -1;
  s_relinktype = 0;
  g_relink_fixed_side = -1;
}

// Opens the relink for the clicked end: shows the arrow plain, saves what the deletion in
// FinishRelink would destroy, and starts the rubber band at the end that stays. The `marked` flag
// decides whether the moved end's old activity is remembered in g_oldconnection.
void StartRelink(MouseWindow& w, int kind, int seg, const SegView& v, int end, bool marked) {
  const HWND window = w.Handle();
  const bool horizontal = kind == kHitHseg;
  g_seltyp = -1;
  pm::drawing::unhilite_selection(window);
  // The cross coordinate is y for a horizontal segment and x for a vertical one. With cross 50, x1
  // 20 and x2 80, end 1 lies at (80, 50) or at (50, 80).
  const int along = end == 0 ? v.x1 : v.x2;
  const POINT at = horizontal ? POINT{along, v.cross} : POINT{v.cross, along};
  pm::drawing::draw_obj(window, kind, seg, kDrawPlain, at.x, at.y);
  // A branch or join point: other segments only start or only end there.
  const int meets = seg_ends_at_point(at.x, at.y, kind, seg);
  // Leaving here opens no relink, since the substate and g_relink are not set yet.
  if (meets == 1 || meets == 2) return;
  g_substate = end == 0 ? pm::procdata::kSubRelinkStart : pm::procdata::kSubRelinkEnd;
  g_oldconnection = marked ? (end == 0 ? v.srcAct : v.snkAct) : -1;
  sv_re_lk(0, 0, 0, 0, 0, 0);
  g_relink = v.link;
  g_relink_saved = v.link;
  // Both ends' flags are copied now because the old path is gone by the time RestoreReference
  // tests g_reslabd.
  int sk = -1, ss = -1, kk = -1, ks = -1, code = 0;
  w_getsourceseg(g_cww, v.link, &sk, &ss, &code);
  w_getsinkseg(g_cww, v.link, &kk, &ks, &code);
  g_reslabd = FlagsOf(sk, ss);
  g_reklabd = FlagsOf(kk, ks);
  const sNlink* l = Link(v.link);
  s_relinkref = l ? l->labref : -1;
  s_relinktype = l ? l->lkflags : 0;
  POINT fixed = at;
  relink_fixed_end(v.link, g_substate, &fixed.x, &fixed.y);
  // The count is zeroed first so that the fixed point becomes entry 0 of the point stack, where
  // FinishRelink looks for it.
  g_digcnt = 0;
  push_digit_point(fixed.x, fixed.y);
  push_digit_point(fixed.x, fixed.y);
  pm::drawing::light_border(window, 0, nullptr);
  pm::drawing::rubber_band_line(window, fixed.x, fixed.y, 0);
  // The box at the end that stays fixed.
  const bool first = g_substate == pm::procdata::kSubRelinkStart;
  // The fixed end is the opposite of the moved one: the sink's segment when the source moves, the
  // source's when the sink moves.
  const int fk = first ? kk : sk, fs = first ? ks : ss;
  SegView f;
  const int act = ViewSegment(fk, fs, &f) ? (first ? f.snkAct : f.srcAct) : -1;
  // No activity at the fixed end, so it is located by position. Its segment is in state 3 during
  // the search and back at 1 after it, and x and y are copies, so `fixed` keeps its value.
  if (act == -1) {
    SetSegState(fk, fs, 3);
    int x = fixed.x, y = fixed.y;
    if (first)
      locate_sink_end(&x, &y);
    else
      locate_source_end(&x, &y);
    SetSegState(fk, fs, 1);
    g_relink_fixed_side = -1;
    return;
  }
  const int box = get_dab_of_actid(Entry(g_cww), act);
  if (box < 0) {
    // Nothing may stay behind that the next arrow would take for a relink.
    AbandonStart(window, fixed);
    return;
  }
  g_relink_fixed_side = dab_side_toward(box, fixed.x, fixed.y);
}

// --- the finish of a relink ------------------------------------------------------

// The link's segments, the link and the nets as they were before the old
// path was deleted, put back when the router made nothing.
struct PathCopy {
  // The slot Take was given. Restore does nothing when it is outside the link table.
  int link = -1;
  sNlink record{};
  std::vector<sHseg> hsegs;
  std::vector<sVseg> vsegs;
  std::vector<int> linkNets;
  std::vector<sNet> nets;

  // Has to run before the old path is deleted. It appends to the vectors without emptying them, so
  // one PathCopy serves one relink.
  void Take(const sPage* p, int l) {
    link = l;
    if (p->links && l >= 0 && l < p->linkslots) record = p->links[l];
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
      if (p->hsegs[i].lnk == l) hsegs.push_back(p->hsegs[i]);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
      if (p->vsegs[i].lnk == l) vsegs.push_back(p->vsegs[i]);
    for (int i = 0; p->links && i < p->linkslots; ++i) linkNets.push_back(p->links[i].net);
    for (int i = 0; p->nets && i < p->netslots; ++i) nets.push_back(p->nets[i]);
  }

  // Adds the segments again with live set to 1, whatever state they were copied in, then puts back
  // the net numbers of all links and the fields of this one. The segments come back as new
  // entries, so the tables need sorting afterwards.
  void Restore(sDiagr* d) {
    sPage* p = d ? d->page : nullptr;
    if (p == nullptr || p->links == nullptr || link < 0 || link >= p->linkslots) return;
    for (sHseg s : hsegs) {
      s.live = 1;
      add_hseg(d, &s);
    }
    for (sVseg s : vsegs) {
      s.live = 1;
      add_vseg(d, &s);
    }
    // The table may have changed size since Take, so only slots present in both are written: 32
    // saved against 40 now restores 0 to 31.
    const int links = std::min(p->linkslots, static_cast<int>(linkNets.size()));
    for (int i = 0; i < links; ++i) p->links[i].net = linkNets[i];
    sNlink& l = p->links[link];
    l.net = record.net;
    l.labref = record.labref;
    l.lkflags = record.lkflags;
    l.width = record.width;
    l.inuse = 1;
    // Net records whose owned parts are still the same are put back whole;
    // nets made since stay unreferenced, and the recount frees them.
    const int count = p->nets ? std::min(p->netslots, static_cast<int>(nets.size())) : 0;
    for (int i = 0; i < count; ++i) {
      const sNet& was = nets[i];
      if (p->nets[i].qnid == was.qnid && p->nets[i].lane_udi == was.lane_udi) p->nets[i] = was;
    }
  }
};

// The two ends located at the moved point P and the fixed point F; with
// `byActivity` the box search of each end is off when that end had no
// activity.
void LocateEnds(bool firstMoved, POINT* P, POINT* F, bool byActivity) {
  // g_onreconn is 1 only for the search of the fixed end, and its earlier value is put back at
  // once.
  const auto fixedSearch = [&](bool source) {
    const int saved = g_onreconn;
    g_onreconn = 1;
    if (source)
      locate_source_end(&F->x, &F->y);
    else
      locate_sink_end(&F->x, &F->y);
    g_onreconn = saved;
  };
  // The first search forgets the moved end's activity; the second keeps
  // what the first found.
  if (firstMoved) {
    if (!byActivity) g_sourceact = -1;
    // On the first pass g_nodab is 0 here, so boxes are searched. On the second it is 1 if the
    // first pass left g_sourceact at -1, as for an end dropped away from any box.
    g_nodab = byActivity && g_sourceact == -1 ? 1 : 0;
    locate_source_end(&P->x, &P->y);
    g_nodab = g_sinkact == -1 ? 1 : 0;
    fixedSearch(false);
  } else {
    if (!byActivity) g_sinkact = -1;
    g_nodab = g_sourceact == -1 ? 1 : 0;
    fixedSearch(true);
    g_nodab = byActivity && g_sinkact == -1 ? 1 : 0;
    locate_sink_end(&P->x, &P->y);
  }
  // Back to 0, or later searches would pass over boxes.
  g_nodab = 0;
}

// Leaves g_sourceact and g_sinkact standing, because the second LocateEnds call decides by them
// whether to search boxes.
void ClearEndGlobals() {
  g_sourcetype = g_sourcestate = g_sourceidx = -1;
  g_sinktype = g_sinkstate = g_sinkidx = -1;
}

// The saved reference given back to the end of the new path that lies on
// the border, or taken away where no end does.
void RestoreReference(int link, BYTE savedType) {
  sNlink* l = Link(link);
  const sNet* n = l ? Net(l->net) : nullptr;
  if (l == nullptr) return;
  // A high nibble of 0xF on the new link outlives the saved byte: a saved 0x21 becomes 0xF1.
  if ((l->lkflags & 0xF0) == 0xF0) savedType |= 0xF0;
  g_icomid = n ? n->icom : -1;
  bool took = false;
  const auto clear = [&] {
    l->lkflags &= static_cast<BYTE>(~kReferenceKind);
    l->labref = 0;
  };
  // Marks the end's segment and gives the link its saved type and labref in one go, so that the
  // flags and the link's reference agree.
  const auto take = [&](int kind, int seg, BYTE* flags, BYTE marks) {
    sv_re_lk(0, 0, kind, seg, 0, 2);
    *flags |= marks;
    l->lkflags = savedType;
    l->labref = s_relinkref;
    took = true;
  };
  int kind = -1, seg = -1, code = 0;
  w_getsourceseg(g_cww, link, &kind, &seg, &code);
  // A null pointer here means the link has no such end segment, and that end is passed over.
  if (BYTE* flags = SegFlags(kind, seg)) {
    if ((*flags & kStartOnBorder) == 0) {
      if ((g_reslabd & kSecondReference) != kSecondReference) clear();
    } else {
      take(kind, seg, flags, kFirstReference);
    }
  }
  w_getsinkseg(g_cww, link, &kind, &seg, &code);
  if (BYTE* flags = SegFlags(kind, seg)) {
    if ((*flags & kEndOnBorder) == 0) {
      if ((g_reslabd & kFirstReference) != kFirstReference) clear();
    } else {
      take(kind, seg, flags, kSecondReference);
    }
    // Reached only when neither end took the reference.
    if (!took) sv_re_lk(0, 0, kind, seg, 0, 3);
  }
}

}  // namespace

// Tells which end p belongs to: 0 first, 1 second, -1 neither. The zone is a third of the length
// held within 15, so a length of 200 gives 66 and then 15, while a length of 2 gives 0 before the
// snap. At zone 0 only an exact hit on an attached end counts, and the first end wins when x1
// equals x2.
int ReleaseEndZone(int x1, int x2, int p, bool firstAttached, bool secondAttached) {
  int zone = std::clamp((x2 - x1) / 3, -15, 15), unused = 0;
  snapgridinc(&zone, &unused);
  if (zone != 0) return EndZone(x1, x2, p, firstAttached, secondAttached);
  if (firstAttached && p == x1) return 0;
  if (secondAttached && p == x2) return 1;
  return -1;
}

// Dispatches a click by tool and by the marks on the end that was hit. Anything not claimed by the
// tunnel or off-page tool becomes a relink.
void ArrowEndClick(MouseWindow& w, POINT p) {
  // FinishRelink takes a g_borderlink of 0 or more as a path made, so an old value must not
  // survive into it.
  g_borderlink = -1;
  g_bordersegidx = -1;
  int kind = -1;
  const int seg = get_hit(0, p.x, p.y, 0, 1, 1, 0, 0, 0, &kind, nullptr);
  SegView v;
  if ((kind != kHitHseg && kind != kHitVseg) || !ViewSegment(kind, seg, &v)) return;
  if (kind == kHitVseg && is_call_arrow(Model(), Page(), seg)) return;
  // Segments in state 3 and segments with neither end attached have no end to pick up.
  if (v.state == 3 || (v.srcConn == 0 && v.snkConn == 0)) return;
  const int end =
      ReleaseEndZone(v.x1, v.x2, kind == kHitHseg ? p.x : p.y, v.srcConn != 0, v.snkConn != 0);
  if (end < 0) return;
  const sDiagr* d = Entry(g_cww);
  // A null diagram counts as feo, which also keeps d->kind below from being read through a null
  // pointer.
  const bool feo = d == nullptr || d->sub != 0;
  const bool marked = (v.flags & (end == 0 ? kFirstMarks : kSecondMarks)) != 0;
  const BYTE referenceBits = end == 0 ? kFirstReference : kSecondReference;
  const bool reference = (v.flags & referenceBits) == referenceBits;
  const pm::uiresources::CommandId tool = current_drawing_tool();
  const bool tunnel = tool == kToolTunnel && !feo && marked;
  const bool offPage = tool == kToolOffPage && !feo && marked && d->kind == kDiagDecomposition;
  // The edited end is recorded before a dialog opens or a diagram is switched to; a plain relink
  // leaves these globals alone.
  if (tunnel || offPage) {
    g_editend = end;
    g_editidx = seg;
    g_edittype = kind;
    reset_hilites(w.Handle(), -1, -1, 1);
  }
  if (tunnel) {
    TunnelEdit(w, kind, seg, v, reference);
    return;
  }
  if (offPage) {
    if (!reference) {
      OffPageEdit(w, kind, seg);
      return;
    }
    // With the off-page tool, a reference of another kind, such as external, falls through to a
    // relink.
    const sNlink* l = Link(v.link);
    if (l != nullptr && (l->lkflags & kReferenceKind) == kOffPageKind) {
      GoToReferencedDiagram(v.link);
      return;
    }
  }
  StartRelink(w, kind, seg, v, end, marked);
}

// Completes the relink at the release point p. The ends are located twice: once as a trial with
// the old path still in place, and once more for the router after that path is deleted.
void FinishRelink(MouseWindow& w, POINT p) {
  const HWND window = w.Handle();
  int kind = -1;
  // Set for this one hit test only and cleared before any return.
  g_invalidends = 3;
  get_hit(0, p.x, p.y, 1, 1, 1, 0, 0, 1, &kind, nullptr);
  g_invalidends = 0;
  if (kind == kHitNone) return;  // the relink stays open
  // Substate, link and fixed point are copied first because the steps below reset the globals that
  // hold them.
  const bool firstMoved = g_substate == pm::procdata::kSubRelinkStart;
  const int link = g_relink_saved;
  const POINT fixed{g_digstkx[0], g_digstky[0]};
  reset_hilites(window, -1, -1, 1);
  pm::drawing::light_border(window, 0, nullptr);
  pm::drawing::rubber_band_line(window, p.x, p.y, 2);
  const BYTE savedArrtyp = g_arrtyp;
  const sNlink* l = Link(link);
  set_arrtyp_from_link(l);
  // Copied by value, since the link's record may be freed with the old path before the router
  // needs the width.
  const BYTE width = l ? l->width : 1;
  mark_link_for_relink(link);
  POINT P = p, F = fixed;
  LocateEnds(firstMoved, &P, &F, false);
  // A refused pair is turned into a source not found, so that one test covers both. Nothing is
  // deleted yet, and the arrow stays as it was.
  if (arrow_ends_refused()) g_sourcetype = g_sourcestate = -1;
  if (g_sourcetype == -1 || g_sinktype == -1) {
    unmark_link_segs();
    ClearRelinkState();
    g_arrtyp = savedArrtyp;
    return;
  }
  pm::drawing::light_border(window, 0, nullptr);
  sDiagr* d = Entry(g_cww);
  PathCopy copy;
  // The last point at which the old path is whole.
  copy.Take(Page(), link);
  delete_selected_objects(window, 0, 0);
  sort_hsegs(d);
  sort_vsegs(d);
  pm::drawing::light_border(window, 0, nullptr);
  g_digcnt = 0;
  // Deleting and sorting can shift segments, so the indices found by the trial are dropped and the
  // ends are located again from the original points.
  ClearEndGlobals();
  P = p, F = fixed;
  LocateEnds(firstMoved, &P, &F, true);
  g_chgborder = 0;
  const int movedAct = firstMoved ? g_sourceact : g_sinkact;
  const sActiv* moved = Activity(movedAct);
  // The end was dropped on the activity it came from, and that activity is of kind 0. The matching
  // no-case flag is then 1 for the router call only.
  const bool backHome =
      g_oldconnection != -1 && g_oldconnection == movedAct && moved != nullptr && moved->kind == 0;
  int& noCase = firstMoved ? g_noscas : g_nokcas;
  if (backHome) noCase = 1;
  // The router takes source before sink, so the moved point is the source only when the first end
  // was dragged.
  const POINT src = firstMoved ? P : F, snk = firstMoved ? F : P;
  int routed = route_arrow(window, g_sourceidx, g_sourcetype, g_sourcestate, g_sinkidx, g_sinktype,
                           g_sinkstate, src.x, src.y, snk.x, snk.y, width, 0);
  if (backHome) noCase = 0;
  g_arrtyp = savedArrtyp;
  g_sinkact = -1;
  g_sourceact = -1;
  g_flip = 0;
  g_recontun = 0;
  sort_hsegs(d);
  sort_vsegs(d);
  heal_segs(window);
  // A path counts as made through either g_made or a border link.
  const bool made = g_made != 0 || g_borderlink >= 0;
  if (!made) {
    // The router made nothing: the old path comes back rather than the
    // arrow being lost.
    copy.Restore(d);
    // The recount follows the restore, when the links point at their old nets again.
    cleanup_cnts();
    sort_hsegs(d);
    sort_vsegs(d);
    // With -1 the reference step below is skipped; Restore has already put labref and type back.
    routed = -1;
  } else if (g_relink != -1 && g_lklabel == 0) {
    if (g_sinkstate == kHitRightBorder)
      relabel_sinklink(window, routed);
    else
      relabel_link(window, routed);
    routed = g_relink;
  }
  // Runs before the clearing below because it still reads g_reslabd.
  if (routed != -1 && (s_relinktype & kReferenceKind) != 0) RestoreReference(routed, s_relinktype);
  g_renetid = -1;
  g_substate = pm::procdata::kSubIdle;
  g_svlabd = 0;
  g_relink = -1;
  g_reslabd = 0;
  g_reklabd = 0;
  g_relink_saved = -1;
  g_lklabel = -1;
  if (made) {
    // The sink type, index and state are still those of the second search; the clearing above
    // leaves them alone for this call.
    finish_arrow_edit(g_cww, routed, g_sinktype, g_sinkidx, g_sinkstate);
    FinishArrowCommon(w, routed);
  } else {
    g_icomid = -1;
    w.Update();
  }
}

// Forgets only the saved reference; an open relink's globals are not touched.
void ResetRelinking() {
  s_relinkref = -1;
  s_relinktype = 0;
}

}  // namespace pm::diagramwin
