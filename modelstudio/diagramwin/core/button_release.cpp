/*
 * Turns a left-button release on a diagram page into the edit that the current tool and g_substate
 * call for. ReleaseLeftButton checks and converts the point, then FinishRelease either runs a
 * creation tool at once or hands an edit in progress to the sub-state dispatch. The arrow tool
 * needs two releases: SourceClick records the source in the g_source globals and starts the band,
 * SinkClick fills in the g_sink globals and MakeArrow routes between them. Dialogs, label merging
 * and new text blocks go through replaceable hosts. State travels between releases in globals, so
 * the order of setting and clearing them matters.
 */
#include "modelstudio/diagramwin/core/button_release.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/drag_ranges.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_picks.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/link_stack.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/window_services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

using namespace pm::procdata::drawobj;

using namespace pm::uiresources;

namespace pm::diagramwin {

namespace {

// The defaults stand in whenever no host is set, so g_release and g_textBlocks can be used without
// a null test.
DefaultReleaseHost g_defaultRelease;
ReleaseHost* g_release = &g_defaultRelease;
NoTextBlocks g_noTextBlocks;
TextBlockHost* g_textBlocks = &g_noTextBlocks;

using namespace mouse;

// The tools the release knows.
constexpr CommandId kBoxTool1 = kCmdActivityBoxTool, kBoxTool2 = kCmdActivityBoxTool2,
                    kBoxTool3 = kCmdActivityBoxTool3;
constexpr CommandId kChildTool = kCmdGoToChildDiagram, kDataStoreTool = kCmdDataStoreTool,
                    kJunctionTool = kCmdJunctionTool;
constexpr CommandId kExternalRefTool = kCmdExternalReferenceTool, kReferentTool = kCmdReferentTool;

// Boxes and child diagrams are made only on context and decomposition diagrams; a null entry
// counts as not editable.
bool EditableType(const sDiagr* d) {
  return d != nullptr && (d->kind == kDiagContext || d->kind == kDiagDecomposition);
}

// The host is asked first. When it answers true it has dealt with the release completely:
// FinishSubState is not run and g_press_pending stays as the host left it.
void SubStateDispatch(MouseWindow& w, UINT flags, POINT exact, POINT snapped, int kind) {
  if (g_release->finishSubState(w, flags, exact, snapped, kind)) return;
  FinishSubState(w, flags, exact, snapped, kind);
  g_press_pending = 0;
}

// --- creation tools -------------------------------------------------------------

using pm::arrows::invalid_dab;
using pm::arrows::invalid_lrect;

// The arrows a new box lands on are routed anew round it; every other
// arrow keeps its path.
void RerouteArrowsUnder(HWND window, int box) { reroute_arrows_under_box(window, box, false); }

// dianumconv is read before the box is made because creating the box can change it. When it stays
// the same, this method asks for no repaint of the other boxes.
void BoxTool(MouseWindow& w, POINT p, int subtype) {
  sModel* m = Model();
  const HWND window = w.Handle();
  const int before = m->dianumconv;
  // The rerouting needs the index of the new box, so the box has to exist before the arrows under
  // it are looked for.
  RerouteArrowsUnder(window, new_dab_at(window, p.x, p.y, 0, subtype, -1));
  update_cutpaste_state(g_cww);
  // The large-diagram mark changes how every activity box and the frame
  // corners are drawn.
  if (m->dianumconv != before) {
    const sPage* page = Page();
    for (int i = 0; page != nullptr && i < page->ndabs; ++i) invalid_dab(m, window, i);
    pm::drawing::invalid_frame_corners(window);
  }
  dirty_cdgr();
  w.Update();
}

// The box of a creation dialog's choice at the point.
void PlaceChosenBox(MouseWindow& w, POINT p, int subtype) {
  // g_atyp goes into the call as an argument, so it is cleared only afterwards; clearing it
  // earlier would create the box with type 0. The index can come back negative, and then no box is
  // invalidated.
  const HWND window = w.Handle();
  const int box = new_dab_at(window, p.x, p.y, g_atyp, subtype, -1);
  g_atyp = 0;
  g_activid = -1;
  RerouteArrowsUnder(window, box);
  if (box >= 0) invalid_dab(Model(), window, box);
  dirty_cdgr();
  w.Update();
}

// The dialog answers through globals: a box is placed only if it left g_activid different from -1
// and g_atyp not 0. g_atyp may differ from the type asked for by then, while the subtype handed on
// is still the original type.
void ReferenceCreation(MouseWindow& w, POINT p, int type) {
  g_activid = -1;
  g_atyp = static_cast<BYTE>(type);
  g_edittype = 0;
  g_editidx = -1;
  g_release->externalReferenceDialog(w.Handle());
  g_edittype = -1;
  if (g_activid != -1 && g_atyp != 0) PlaceChosenBox(w, p, type);
}

// Relies on FinishRelease having set g_atyp to 0. A cancelled dialog or a type outside 5 to 9
// leaves it 0 and nothing is placed. Types 5 to 9 give subtypes 7 to 11, so type 6 is placed with
// subtype 8.
void JunctionTool(MouseWindow& w, POINT p) {
  int type = 0, subtype = 0;
  g_helpid = kHelpSelectJunctionType;
  const bool ok = g_release->junctionTypeDialog(&type);
  g_helpid = kHelpNone;
  if (ok && type >= 5 && type <= 9) {
    g_atyp = static_cast<BYTE>(type);
    subtype = type + 2;
  }
  if (g_atyp == 0) return;
  PlaceChosenBox(w, p, subtype);
}

// Answers whether the release went on to the sub-state dispatch.
bool TextTool(MouseWindow& w, POINT exact, POINT p) {
  int kind = -1;
  get_hit(0, p.x, p.y, 1, 1, 1, 0, 0, 0, &kind, nullptr);
  // A new text block is made only on an empty spot with no edit in progress. Otherwise the release
  // belongs to whatever was pressed, and the caller goes on to the dispatch.
  if (g_substate != pm::procdata::kSubIdle || kind != kHitNone) return true;
  const HWND window = w.Handle();
  // The host reports the new block through g_editidx. Starting from -1 keeps a block edited
  // earlier from being resized when the host creates none.
  g_editidx = -1;
  g_textBlocks->newTextBlock(window);
  if (sTxt* t = Txt(g_editidx)) {
    // The block starts as a 10 by 10 square at the unsnapped point, which size_txt then works on.
    t->rect[0] = exact.x;
    t->rect[1] = exact.y;
    t->rect[2] = exact.x + 10;
    t->rect[3] = exact.y + 10;
    pm::drawing::size_txt(window, g_editidx, 1);
  }
  return false;
}

// Answers whether the release went on to the sub-state dispatch.
bool SquiggleTool(MouseWindow& w, POINT exact, POINT p) {
  int kind = -1;
  const int hit = get_hit(0, p.x, p.y, 0, 1, 1, 1, 0, 0, &kind, nullptr);
  sNet* n = kind == kHitLabel ? Net(hit) : nullptr;
  if (n == nullptr ||
      (g_substate != pm::procdata::kSubNetLabel && g_substate != pm::procdata::kSubLabelWidth)) {
    // Only the squiggle drawn away from a label and a text block move
    // finish here; anything else in progress ends with the release.
    return g_substate == pm::procdata::kSubLabelWidth || g_substate == pm::procdata::kSubTextBlock;
  }
  const HWND window = w.Handle();
  // The release point p is snapped, so the press point is snapped as well before the two are
  // compared; otherwise the grid step alone could exceed the tolerance of 5.
  int px = g_lbd_mx, py = g_lbd_my;
  snapgridinc(&px, &py);
  const int L = n->lab_rect[0], T = n->lab_rect[1], R = n->lab_rect[2], B = n->lab_rect[3];
  const bool nearPress = std::abs(p.x - px) <= 5 && std::abs(p.y - py) <= 5;
  // The left edge counts wherever the press was; the other three edges count only when the release
  // is within 5 of the press on both axes. For a label from 100 to 200 across and 50 to 70 down, x
  // = 104 is always on the edge, while x = 196, y = 52 or y = 68 needs the release near the press.
  const bool onEdge = p.x < L + 5 || ((p.x > R - 5 || p.y < T + 3 || p.y > B - 3) && nearPress);
  if (onEdge) {
    // A lane's net gets no squiggle.
    if (!IsLaneNet(n)) {
      int sx = exact.x, sy = exact.y;
      clamp_squiggle_start(hit, &sx, &sy);
      // Invalidated here with the old start point and again after the branch with the new one, so
      // both the former and the present squiggle are repainted.
      pm::drawing::invalid_zag(window, hit);
      n->zag_tx = sx;
      n->zag_ty = sy;
      pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawPlain, p.x, p.y);
    }
  } else {
    pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawPlain, exact.x, exact.y);
    pm::drawing::invalid_zag(window, g_editidx);
    const sNet* edited = Net(g_editidx);
    if (edited != nullptr && edited->netflags != 0) {
      const RECT& r = g_press_zag_rect;
      invalid_lrect(window, r.left, r.top, r.right, r.bottom);
    }
  }
  dirty_cdgr();
  pm::drawing::invalid_zag(window, hit);
  w.Update();
  g_editidx = -1;
  g_edittype = -1;
  g_substate = pm::procdata::kSubIdle;
  return false;
}

// The hit test runs only on an editable diagram; elsewhere kind stays -1 and just the tool switch
// happens.
void ChildTool(POINT p) {
  const sDiagr* d = Entry(g_cww);
  int kind = -1, hit = -1;
  if (EditableType(d)) hit = get_hit(0, p.x, p.y, 1, 0, 0, 0, 0, 0, &kind, nullptr);
  const sPage* page = Page();
  if (kind == kHitBox && page != nullptr && hit >= 0 && hit < page->ndabs)
    decompose_dab(g_cww, hit);
  // The pointer tool again, also when no box was hit.
  post_frame_command(kToolPointer);
}

}  // namespace

// With g_atyp at 0, ReferenceCreation places no box, so without a real host the reference tools do
// nothing to the diagram.
void DefaultReleaseHost::externalReferenceDialog(HWND) { g_atyp = 0; }

// The pointer is kept, not the object: the caller owns the host and must keep it alive until
// another one, or null for the default, is set.
void SetReleaseHost(ReleaseHost* host) { g_release = host ? host : &g_defaultRelease; }
ReleaseHost& CurrentReleaseHost() { return *g_release; }
void SetTextBlockHost(TextBlockHost* host) { g_textBlocks = host ? host : &g_noTextBlocks; }
TextBlockHost& CurrentTextBlockHost() { return *g_textBlocks; }
void ResetButtonRelease() {
  SetReleaseHost(nullptr);
  SetTextBlockHost(nullptr);
  SetCompletionHost(nullptr);
}

// Each guard drops the release silently: no model, a window that is not the active child, no
// workspace, no live diagram, or a point that can't be converted. The diagram's meth is handed on
// as the kind that the tools test.
void ReleaseLeftButton(MouseWindow& w, UINT flags, POINT client) {
  if (gp_modelhead == nullptr) return;
  if (!w.IsActiveChild()) return;
  if (g_cww == nullptr) return;
  const sDiagr* d = LiveEntry(w);
  if (d == nullptr) return;
  POINT exact{}, snapped{};
  if (!Convert(w, false, client, &exact, &snapped)) return;
  FinishRelease(w, flags, exact, snapped, d->meth);
}

// In the switch, break means that the release goes on to the sub-state dispatch, and return means
// that it ends here. A creation tool therefore breaks when an edit is already in progress, so that
// the edit is finished instead of a new box being placed over it.
void FinishRelease(MouseWindow& w, UINT flags, POINT exact, POINT p, int kind) {
  const sDiagr* d = Entry(g_cww);
  if (d == nullptr || Model() == nullptr) return;
  const pm::uiresources::CommandId tool = current_drawing_tool();
  switch (tool) {
    case kToolPointer:
    case kToolTunnel:
    case kToolOffPage:
      break;
    case kBoxTool1:
    case kBoxTool2:
    case kBoxTool3:
      g_activid = -1;
      g_atyp = 0;
      if (g_substate != pm::procdata::kSubIdle) break;
      if (EditableType(d)) BoxTool(w, p, tool == kBoxTool1 ? 1 : tool == kBoxTool2 ? 2 : 3);
      return;
    case kDataStoreTool:
      g_activid = -1;
      g_atyp = 0;
      if (g_substate != pm::procdata::kSubIdle || kind != kMethDfd) break;
      if (EditableType(d)) ReferenceCreation(w, p, 4);
      return;
    case kExternalRefTool:
    case kReferentTool:
      // The range test relies on the numeric order of the method codes from kMethDfd to
      // kMethSwimLane; a code inserted between them would get these tools too.
      if (g_substate != pm::procdata::kSubIdle || kind < kMethDfd || kind > kMethSwimLane) break;
      if (EditableType(d)) ReferenceCreation(w, p, tool == kExternalRefTool ? 5 : 6);
      return;
    case kJunctionTool:
      g_activid = -1;
      g_atyp = 0;
      if (g_substate != pm::procdata::kSubIdle || (kind != kMethIdef3 && kind != kMethSwimLane))
        break;
      if (EditableType(d)) JunctionTool(w, p);
      return;
    case kToolText:
      if (TextTool(w, exact, p)) break;
      return;
    case kToolSquiggle:
      if (SquiggleTool(w, exact, p)) break;
      return;
    case kChildTool:
      ChildTool(p);
      return;
    case kToolArrow:
      ArrowToolRelease(w, p, kind);
      return;
    default:
      return;
  }
  SubStateDispatch(w, flags, exact, p, kind);
}

// --- the arrow tool -------------------------------------------------------------

namespace {

bool FreeformKind(int kind) { return kind == kMethIdef3 || kind == kMethSwimLane; }
bool IsBorder(int type) { return type >= kHitLeftBorder && type <= kHitBottomBorder; }

// The point is pushed twice, so g_digcnt is 2 while a band is up. Entry 0 is the start that
// MakeArrow later passes to the router, and MakeArrow sets the count back to 2 when routing fails.
void StartBand(HWND window, int x, int y) {
  g_digcnt = 0;
  push_digit_point(x, y);
  push_digit_point(x, y);
  pm::drawing::rubber_band_line(window, x, y, 0);
}

// The first end of a segment that is an inner end when x (the position
// along the segment) lies within 10 of it; segments of 10 or less keep x.
int SnapToInnerEnd(const SegView& v, int at) {
  // The distance test is strict and the first end wins. With both ends inner on a segment from 100
  // to 200, 109 becomes 100, 110 stays and 191 becomes 200. On one from 100 to 115, 108 becomes
  // 100 although the other end is nearer.
  if (std::abs(v.x2 - v.x1) <= 10) return at;
  if (v.srcConn <= 0 && std::abs(at - v.x1) < 10) return v.x1;
  if (v.snkConn <= 0 && std::abs(at - v.x2) < 10) return v.x2;
  return at;
}

int ParentNetOfSegment(int kind, int seg) {
  const sNet* n = Net(NetOfSegment(kind, seg));
  return n ? n->pnet : -1;
}

// The first click: the source end.
void SourceClick(MouseWindow& w, POINT p, int meth) {
  const HWND window = w.Handle();
  // Cleared on each source click, since a border end picked up for an earlier arrow would
  // otherwise be taken for part of this one.
  g_borderlink = -1;
  g_bordersegidx = -1;
  int kind = -1;
  // The setting is meant for this one hit test and goes back to 0 right after it, before any early
  // return can leave it on.
  g_invalidends = 3;
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 0, 0, 1, &kind, nullptr);
  g_invalidends = 0;
  int x = p.x, y = p.y;
  if (kind == kHitBox) {
    if (Box(hit) == nullptr) return;
    const int side = dab_side_at_point(hit, &x, &y);
    unhilite_dabs(window, hit, side);
    pm::drawing::light_border(window, 0, nullptr);
    if (side == -1) return;
    g_sourcetype = 0;
    g_sourcestate = side;
    g_sourceidx = hit;
    g_substate = pm::procdata::kSubArrowFromBox;
    pm::drawing::draw_obj(window, kDrawBox, hit, side, x, y);
    StartBand(window, x, y);
    return;
  }
  if (kind == kHitHseg || kind == kHitVseg) {
    SegView v;
    if (!ViewSegment(kind, hit, &v)) return;
    const bool horizontal = kind == kHitHseg;
    int& along = horizontal ? x : y;
    (horizontal ? y : x) = v.cross;
    along = SnapToInnerEnd(v, along);
    // For the freeform methods one kind of segment can be a source: a border arrow whose free end
    // is picked up here. Their other segments are refused in one of the branches below. Under the
    // remaining methods an ordinary segment passes on to the connection test.
    if (v.srcConn == 5000 && v.snkConn == 5000) {
      // Only vertical segments are tested, so a horizontal one is never refused as a call arrow.
      if (!horizontal && is_call_arrow(Model(), Page(), hit)) return;
      if ((v.flags & kStartOnBorder) && v.snkAct == -1) {
        // The free end of a border arrow is picked up again.
        along = v.x1;
        g_borderlink = v.link;
        g_bordersegtype = horizontal ? 1 : 2;
        g_bordersegidx = hit;
        g_bordersegend = 0;
      } else if ((v.flags & kEndOnBorder) && v.srcAct == -1) {
        return;
      } else if (FreeformKind(meth)) {
        return;
      }
    } else if (FreeformKind(meth)) {
      return;
    }
    // Bit 1 of the answer allows an arrow to start at this point; SegmentSink tests bit 2 for one
    // that ends there. Nothing has been drawn yet, so a refusal leaves g_substate idle and the
    // next click is a source click again.
    if ((count_conns(x, y, nullptr, nullptr) & 1) == 0) return;
    g_sourcetype = kind;
    g_sourceidx = hit;
    find_net_source(x, y, ParentNetOfSegment(kind, hit), 1);
    reset_cycleflags(Page());
    StartBand(window, x, y);
    pm::drawing::light_border(window, 0, nullptr);
    g_substate = pm::procdata::kSubArrowFromSegment;
    return;
  }
  if (kind == kHitLeftBorder || kind == kHitTopBorder || kind == kHitBottomBorder ||
      (kind == kHitRightBorder && meth != kMethIdef0)) {
    pm::drawing::light_border(window, 0, nullptr);
    // A border has no index or side of its own, so its hit code fills all three fields. IsBorder
    // can then recognise the source from g_sourcetype alone.
    g_sourcetype = g_sourcestate = g_sourceidx = kind;
    StartBand(window, x, y);
    g_substate = pm::procdata::kSubArrowFromBorder;
  }
}

// Whether a border segment's free second end at c may take the current
// source: c = 100 always; below 100 a source other than a box or a box's
// `lowSide`; above a source other than a box or a box's `highSide`.
bool BorderEndFits(int c, int lowSide, int highSide) {
  // With sides 3 and 5 given, c = 40 accepts a box source only from side 3 and c = 160 only from
  // side 5. A source that is a segment or a border passes at any c.
  if (c == 100) return true;
  const bool box = g_sourcetype == 0;
  return c < 100 ? (!box || g_sourcestate == lowSide) : (!box || g_sourcestate == highSide);
}

// A segment (join) as the sink: false when refused; x, y put on it.
bool SegmentSink(int kind, int hit, int meth, int* x, int* y) {
  const bool horizontal = kind == kHitHseg;
  SegView v;
  if (!ViewSegment(kind, hit, &v)) return false;
  // An arrow leaving side 6 of a box can't join a segment, whatever the method.
  if (g_sourcetype == 0 && g_sourcestate == 6) return false;
  // Besides the source segment itself, its straight continuation is refused: one of the same
  // direction at the same cross position that shares an end with it. Horizontal segments from 100
  // to 200 and from 200 to 300 at one height are such a pair.
  if (g_sourcetype == kind) {
    SegView s;
    if (g_sourceidx == hit) return false;
    if (ViewSegment(kind, g_sourceidx, &s) && s.cross == v.cross && (s.x1 == v.x2 || s.x2 == v.x1))
      return false;
  }
  int& along = horizontal ? *x : *y;
  (horizontal ? *y : *x) = v.cross;
  if (v.srcConn == 5000 && v.snkConn == 5000) {
    if (v.flags & kEndOnBorder) {
      if (v.srcAct != -1) {
        if (!horizontal && is_call_arrow(Model(), Page(), hit)) return false;
        if (FreeformKind(meth)) return false;
      } else {
        const int c = v.x2;
        const bool fits = horizontal ? BorderEndFits(c, 3, 5) : BorderEndFits(c, 4, 6);
        // One arrow can take over one border end at most, because both picks share g_borderlink
        // and the g_borderseg globals. If the source click already took one, this end is refused.
        if (g_borderlink >= 0 || g_bordersegidx >= 0 || !fits) return false;
        along = c;
        g_borderlink = v.link;
        g_bordersegtype = horizontal ? 1 : 2;
        // 1 marks the second end, x2, as the one taken over; SourceClick stores 0 for the first
        // end, x1.
        g_bordersegend = 1;
        g_bordersegidx = hit;
      }
    } else if (v.flags & kStartOnBorder) {
      if (v.snkAct == -1) return false;
    }
  } else if (FreeformKind(meth)) {
    return false;
  }
  g_sinktype = kind;
  g_sinkidx = hit;
  if ((count_conns(*x, *y, nullptr, nullptr) & 2) == 0) return false;
  find_net_sink(*x, *y, ParentNetOfSegment(kind, hit), 1);
  reset_cycleflags(Page());
  return true;
}

// A border as the sink for the current source.
bool BorderSink(int border, int meth) {
  // An arrow can't run from border to border. For box sources, IDEF0 ties the left border to side
  // 3, the top to side 4 and the bottom to side 6, and the right border refuses sides 3, 4 and 6.
  // The other methods only refuse the side turned away from the border, such as side 5 for the
  // left one.
  if (IsBorder(g_sourcetype)) return false;
  const bool box = g_sourcetype == 0;
  const int side = g_sourcestate;
  switch (border) {
    case kHitLeftBorder:
      if (box && meth == kMethIdef0 && side != 3) return false;
      if (box && side == 5) return false;
      break;
    case kHitTopBorder:
      if (box && meth == kMethIdef0 && side != 4) return false;
      if (box && side == 6) return false;
      break;
    case kHitRightBorder:
      if (box && meth == kMethIdef0 && (side == 6 || side == 4 || side == 3)) return false;
      if (box && side == 3) return false;
      break;
    case kHitBottomBorder: {
      // In IDEF0 this also turns away segment sources, which the other three borders accept.
      if (meth == kMethIdef0 && !(box && side == 6)) return false;
      if (box) {
        const sDab* b = Box(g_sourceidx);
        const sActiv* a = b ? Activity(b->actid) : nullptr;
        // Whatever the method, a box source must have an activity of kind 0 to reach the bottom
        // border; a box without a valid activity is refused too.
        if (a == nullptr || a->kind != 0) return false;
        if (side == 4) return false;
      }
      break;
    }
    default:
      return false;
  }
  // A picked-up border end already ties the arrow to a border, so it can't end at another one.
  return g_substate != pm::procdata::kSubArrowFromBorder && g_borderlink < 0;
}

// Whether a box side faces the border the edited border segment comes from.
bool FacesBorderLink(int side, int meth) {
  // x1 is the position along the segment, so for a vertical one it is compared with g_yborder.
  // Near the left or top, up to 80 counts as coming from the border; at the far side, the last 15
  // do. With g_xborder at 1000, side 5 accepts 985 but not 984, and in IDEF0 it accepts nothing.
  SegView v;
  const int kind = g_bordersegtype == 1 ? kHitHseg : kHitVseg;
  if (!ViewSegment(kind, g_bordersegidx, &v)) return false;
  switch (side) {
    case 3:
      return kind == kHitHseg && v.x1 <= 80;
    case 4:
      return kind == kHitVseg && v.x1 <= 80;
    case 5:
      return meth != kMethIdef0 && kind == kHitHseg && v.x1 >= g_xborder - 15;
    case 6:
      return kind == kHitVseg && v.x1 >= g_yborder - 15;
    default:
      return false;
  }
}

// Expects the source and sink globals to be complete. The early return and a failed routing both
// leave g_substate alone, so the next release is again a sink click for the same source.
void MakeArrow(MouseWindow& w, int x, int y) {
  const HWND window = w.Handle();
  // An arrow onto its own source is refused before the band goes, so the
  // user can still pick another sink.
  if (g_sinktype == g_sourcetype && g_sinkidx == g_sourceidx) return;
  pm::drawing::light_border(window, 0, nullptr);
  pm::drawing::rubber_band_line(window, x, y, 2);
  // Cleared before routing so that FinishArrowCommon reacts only to a border change made from here
  // on.
  g_chgborder = 0;
  const BYTE width = get_app_arrow_width ? get_app_arrow_width() : 1;
  const int link = route_arrow(window, g_sourceidx, g_sourcetype, g_sourcestate, g_sinkidx,
                               g_sinktype, g_sinkstate, g_digstkx[0], g_digstky[0], x, y, width, 0);
  // While a border end is being edited, -1 is a valid outcome and goes on to the normal finish;
  // only without one does it mean that no path was found.
  if (link == -1 && g_borderlink < 0) {
    // No path: the band comes back and the user may click another sink.
    g_digcnt = 2;
    pm::drawing::rubber_band_line(window, x, y, 0);
    g_flip = 0;
    return;
  }
  g_flip = 0;
  heal_segs(window);
  finish_arrow_edit(g_cww, link, g_sinktype, g_sinkidx, g_sinkstate);
  FinishArrowCommon(w, link);
}

// A refused sink just returns and keeps the arrow in progress. Side and segment positions are
// written back into x and y, so the arrow ends at the adjusted point and not at the clicked one.
void SinkClick(MouseWindow& w, POINT p, int meth) {
  const HWND window = w.Handle();
  int kind = -1;
  g_invalidends = 3;
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 0, 0, 1, &kind, nullptr);
  g_invalidends = 0;
  int x = p.x, y = p.y;
  switch (kind) {
    case kHitBox: {
      if (Box(hit) == nullptr) return;
      // In IDEF0 an arrow from side 6 of a box can't end at another box; BorderSink lets it go to
      // the bottom border.
      if (g_sourcetype == 0 && g_sourcestate == 6 && meth == kMethIdef0) return;
      const int side = dab_side_at_point(hit, &x, &y);
      unhilite_dabs(window, hit, side);
      pm::drawing::light_border(window, 0, nullptr);
      if (side == -1) return;
      // A border end picked up at the source must meet a side that faces its border.
      if (g_borderlink >= 0 && !FacesBorderLink(side, meth)) return;
      g_sinktype = 0;
      g_sinkstate = side;
      g_sinkidx = hit;
      MakeArrow(w, x, y);
      return;
    }
    case kHitHseg:
    case kHitVseg:
      if (SegmentSink(kind, hit, meth, &x, &y)) MakeArrow(w, x, y);
      return;
    case kHitLeftBorder:
    case kHitTopBorder:
    case kHitRightBorder:
    case kHitBottomBorder:
      if (!BorderSink(kind, meth)) return;
      g_sinktype = g_sinkstate = g_sinkidx = kind;
      MakeArrow(w, x, y);
      return;
    default:
      return;
  }
}

// g_ir grown by 3 and invalidated with erasing, through a drawing target
// bound to the workspace.
void InvalidateGrownIr(HWND window, _sCww* ww) {
  if (window == nullptr) return;
  DisplayAt at(window);
  if (at.GetDC() == nullptr || at.SetChildFrame(ww) != 0) return;
  // The margin of 3 is added in logical units, before the conversion. The mapping may reverse an
  // axis, so the corners are put in order again afterwards; an inverted rectangle would count as
  // empty.
  POINT pts[2] = {{g_ir.left - 3, g_ir.top - 3}, {g_ir.right + 3, g_ir.bottom + 3}};
  at.LPtoDP(pts, 2);
  const RECT r{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
               std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
  ::InvalidateRect(window, &r, TRUE);
}

}  // namespace

// The sub-state alone decides which click this is: idle takes a source, and the three arrow states
// set by SourceClick take a sink. In any other state the release is ignored.
void ArrowToolRelease(MouseWindow& w, POINT p, int kind) {
  switch (g_substate) {
    case pm::procdata::kSubIdle:
      SourceClick(w, p, kind);
      return;
    case pm::procdata::kSubArrowFromBox:
    case pm::procdata::kSubArrowFromSegment:
    case pm::procdata::kSubArrowFromBorder:
      SinkClick(w, p, kind);
      return;
    default:
      return;
  }
}

// Must run after the routing, as it reads g_chgborder before clearing it. Border codes are renewed
// only on a decomposition diagram with sub 0 in a model whose icomflg is 1.
void FinishArrowCommon(MouseWindow& w, int link) {
  const sDiagr* d = Entry(g_cww);
  const sModel* m = Model();
  if (g_chgborder && m != nullptr && m->icomflg == 1 && d != nullptr &&
      d->kind == kDiagDecomposition && d->sub == 0)
    set_border_icom_codes(w.Handle());
  if (g_borderlink >= 0) g_borderlink = -1;
  g_chgborder = 0;
  // A border-link edit may answer no link: nothing to merge then.
  if (link >= 0) g_release->mergeNetLabels(w.Handle(), link);
  w.Update();
  g_icomid = -1;
}

}  // namespace pm::diagramwin

using namespace pm::diagramwin::mouse;

// Ends the arrow edit: after this the source globals are empty and the next arrow click is a
// source click. The link may be -1, and a workspace without a diagram entry gives a null window,
// for which InvalidateGrownIr does nothing.
void finish_arrow_edit(_sCww* ww, int link, int sinktype, int sinkidx, int sinkstate) {
  sDiagr* d = Entry(ww);
  const HWND window = d ? d->hwnd : nullptr;
  if (g_sorths) sort_hsegs(d);
  if (g_sortvs) sort_vsegs(d);
  g_digcnt = 0;
  // The source end as it was before the first spread.
  const int sourcetype = g_sourcetype, sourceidx = g_sourceidx, sourcestate = g_sourcestate;
  if (ww != nullptr && ww->model != nullptr && ww->model->autoadj) {
    // Type 0 stands for a box end. Segment and border ends have no box side to spread, so they are
    // skipped.
    if (sinktype == 0) {
      spread_dab_side(window, sinkidx, sinkstate, 1);
      pm::diagramwin::InvalidateGrownIr(window, ww);
    }
    if (sourcetype == 0) {
      spread_dab_side(window, sourceidx, sourcestate, 1);
      pm::diagramwin::InvalidateGrownIr(window, ww);
    }
  }
  unhilite_dabs(window, -1, 0);
  g_sourceidx = -1;
  g_sourcestate = -1;
  g_substate = pm::procdata::kSubIdle;
  // -1 after a border-link edit whose re-attachment repainted what it moved.
  if (link >= 0) pm::drawing::invalid_link(window, link);
}

void decompose_dab(_sCww* ww, int box) {
  sDiagr* d = Entry(ww);
  const HWND window = d ? d->hwnd : nullptr;
  unhilite_dabs(window, -1, 0);
  if (d == nullptr || (d->kind != kDiagContext && d->kind != kDiagDecomposition)) return;
  sModel* m = ww->model;
  sPage* page = ww->page;
  if (page == nullptr || page->dabs == nullptr || box < 0 || box >= page->ndabs) return;
  const sDab& b = page->dabs[box];
  const bool idef3 = d->meth == kMethIdef3;
  // An activity that already has a decomposition is not given a second one: its window is brought
  // up or opened instead. Diagrams with a nonzero sub are passed over, except in IDEF3.
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& c = ww->dgrs[i];
    if (!DiagSlotInUse(c) || c.kind != kDiagDecomposition) continue;
    if (c.sub != 0 && !idef3) continue;
    if (c.actid != b.actid) continue;
    if (c.hwnd != nullptr) {
      pm::diagramwin::CurrentPageWindowHost().activateWindow(c.hwnd);
    } else {
      pm::shell::CurrentDiagramOpenHost().openDiagramWindow(m, i);
    }
    return;
  }
  // From a diagram with a nonzero sub, existing children can be opened but no new one is started.
  if (d->sub != 0) return;
  unhilite_dabs(window, -1, 0);
  // The globals from here on are the input of the decomposition dialog, so they must be complete
  // before it is called.
  g_parentid = b.actid;
  g_parentdiagid = ww->dgrid;
  g_newdiagfeoflg = 0;
  gp_pww = gp_cww;
  g_parentbox = box;
  // Methods other than IDEF0, and IDEF0 models with the 0x002 flag, use the box's stored number;
  // otherwise its index from 0 serves. By index, box 2 of a decomposition numbered 4 gives 4.3,
  // while a context diagram adds its index unchanged. In IDEF3 the parent's number is left out:
  // box number 7 gives 7.1.
  const int n = (d->meth != kMethIdef0 || (m->mflags & 0x002) != 0) ? b.boxnum : box;
  // The global owns its text: the old copy is freed before a new one is stored, and the name below
  // is handled the same way.
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  char number[32];
  std::string no;
  if (idef3) {
    std::snprintf(number, sizeof number, "%d.1", n);
    no = number;
  } else {
    std::snprintf(number, sizeof number, ".%d", d->kind == kDiagContext ? n : n + 1);
    no = std::string(d->dgrno ? d->dgrno : "") + number;
  }
  gs_newdiagno = pm::procdata::DupText(no.c_str());
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  const sActiv* a = b.actid >= 0 && b.actid < m->actslots ? &m->acts[b.actid] : nullptr;
  gs_newdiagname = pm::procdata::DupText(a != nullptr && a->name != nullptr ? a->name : "");
  g_newdiagtype = 1;
  // The help topic is saved and put back, since this can be called while another topic is set.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpActivityBoxCount;
  pm::diagramwin::CurrentCompletionHost().boxDecompositionDialog();
  g_helpid = help;
  // Tests the current workspace afresh after the dialog instead of relying on ww and d from before
  // it.
  if (gp_cww != nullptr && gp_cww->model != nullptr) nonfeo_win_title(gp_cww->model, gp_cww->dgrid);
}
