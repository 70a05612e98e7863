/*
 * Finishes a mouse gesture on release, choosing the finisher by g_substate. FinishSubState handles
 * idle clicks and relinks and passes the rest to FinishDrag. Most finishers first ask IsClick: a
 * click toggles the selection, while a drop places the object, marks the diagram dirty and
 * repaints or repairs what hangs on it. The press leaves its state in globals such as g_editidx,
 * g_lbd_mx and g_ir, and the finishers set g_substate back to kSubIdle. Organization chart drops
 * are checked against the node table before the completion host is asked to move anything.
 */
#include "modelstudio/diagramwin/core/drag_completion.h"

#include <algorithm>

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/segment_moves.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/node_siblings.h"
#include "modelstudio/diagramwin/core/relinking.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/label_drawing.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"

using namespace pm::procdata::drawobj;

namespace pm::diagramwin {

namespace {

NoCompletionDialogs g_noCompletion;
// Never null: SetCompletionHost puts the do-nothing host here when given null, so callers need no
// check.
CompletionHost* g_completion = &g_noCompletion;

const char* const kMoveGivenBack =
    "The box cannot stand there: its arrows could not be laid round it.\n"
    "The box was put back where it was.";

using namespace mouse;

bool Modified(UINT flags) { return (flags & (kMouseShift | kMouseControl)) != 0; }

// A release at the press point (both on the grid) is a click.
bool IsClick(POINT p) {
  // The release point arrives snapped, so the press point is snapped as well; a small movement
  // that snaps back to the same grid point still counts as a click.
  int x = g_lbd_mx, y = g_lbd_my;
  snapgridinc(&x, &y);
  return p.x == x && p.y == y;
}

// The selection rule of a click on an object of selection kind `kind`:
// without Shift or Control the old selection goes first and a newly
// selected object becomes the selection. Answers the new state, which the
// caller draws the object in (the drawing stores it) and stores.
int ToggleSelection(HWND window, UINT flags, int state, int kind, int index) {
  // Worked out from the state passed in, before the old selection is cleared, so a plain click on
  // the selected object leaves it plain instead of selecting it again.
  const int next = ToggledState(state);
  if (!Modified(flags)) pm::drawing::unhilite_selection(window);
  if (next == kDrawSelected && !Modified(flags)) {
    g_seltyp = kind;
    g_selidx = index;
  } else {
    // g_seltyp names a single object only after a plain selecting click; a deselection or a click
    // with Shift or Control leaves -1.
    g_seltyp = -1;
  }
  return next;
}

// The label rectangle saved at the press, invalidated when the net's label
// has a squiggle.
void InvalidatePressedLabel(HWND window, int net) {
  const sNet* n = Net(net);
  if (n == nullptr || n->netflags == 0) return;
  const RECT& r = g_press_zag_rect;
  pm::arrows::invalid_lrect(window, r.left, r.top, r.right, r.bottom);
}

void NetLabel(MouseWindow& w, UINT flags, POINT exact, POINT p) {
  const HWND window = w.Handle();
  const int net = g_editidx;
  if (IsClick(p)) {
    if (sNet* n = Net(net)) {
      const int state = ToggleSelection(window, flags, n->inuse, kDrawLabel, net);
      pm::drawing::draw_obj(window, kDrawLabel, net, state, g_lbd_mx, g_lbd_my);
      // The net is looked up again after the drawing, and the state is stored only if it is still
      // there.
      if ((n = Net(net))) n->inuse = static_cast<BYTE>(state);
    }
  } else {
    // The label is dropped at the exact point, not the snapped one. Both its new area and the one
    // saved at the press are then invalidated, so that no remains of the old place stay on the
    // screen.
    pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawPlain, exact.x, exact.y);
    dirty_cdgr();
    pm::drawing::invalid_zag(window, net);
    InvalidatePressedLabel(window, net);
    w.Update();
  }
  g_editidx = -1;
  g_edittype = -1;
  g_substate = pm::procdata::kSubIdle;
}

void SegmentClick(HWND window, UINT flags, int kind, int seg, const SegView& v, POINT p) {
  // Segments toggle between 1 and 3, not between 1 and 8 as ToggledState does for other objects.
  const int state = v.state == 1 ? 3 : 1;
  // What gets selected is the whole link, not the segment: g_selidx holds v.link, and the joined
  // links are highlighted in the same state.
  if (g_seg_press_kind == 1) {
    if (!Modified(flags)) pm::drawing::unhilite_selection(window);
    if (state == 3 && !Modified(flags)) {
      g_seltyp = 7;
      g_selidx = v.link;
    } else {
      g_seltyp = -1;
    }
    hilite_link(window, v.link, state);
    hilite_joined_links(window, v.link, state);
  }
  // A lane line of a swim-lane diagram selects its lane's label.
  const int net = NetOfSegment(kind, seg);
  sNet* n = Net(net);
  // Only a horizontal segment with all kSeparator bits set counts as a lane line. The label state
  // is set to 8 outright, not toggled, and g_seltyp ends as -1 even if the link was selected just
  // above.
  if (kind == kHitHseg && (v.flags & kSeparator) == kSeparator && IsLaneNet(n)) {
    pm::drawing::draw_net_label(window, net, 8);
    pm::drawing::draw_net_picture(window, net, 8, p.x, p.y);
    n->inuse = 8;
    // The arrow area covers the label too.
    pm::drawing::invalid_zag(window, net);
    g_seltyp = -1;
  }
}

void SegmentDrop(MouseWindow& w, int kind, int seg, const SegView& v, POINT p) {
  const HWND window = w.Handle();
  const bool horizontal = kind == kHitHseg;
  int at = horizontal ? p.y : p.x;
  // With a range of 100 to 300 a drop at 350 lands at 300. A range in reverse order is not
  // applied; std::clamp must not be called with its lower bound above the upper one.
  if (g_dragrange1 <= g_dragrange2) at = std::clamp(at, g_dragrange1, g_dragrange2);
  sDiagr* d = Entry(g_cww);
  if (horizontal)
    Hseg(seg)->live = 1;
  else
    Vseg(seg)->live = 1;
  if (is_not_a_stub(d, kind, seg)) dirty_dgr_graphic(Model(), g_cww->dgrid);
  // The net is fetched before the move, since seg is not used again once the segments have been
  // sorted and healed.
  const int net = NetOfSegment(kind, seg);
  if (horizontal)
    move_hseg_to(window, seg, v.cross, at);
  else
    move_vseg_to(window, seg, v.cross, at);
  dirty_cdgr();
  // The direction that was moved is sorted first, and both are sorted before heal_segs runs.
  if (horizontal) {
    sort_hsegs(d);
    sort_vsegs(d);
  } else {
    sort_vsegs(d);
    sort_hsegs(d);
  }
  heal_segs(window);
  if (sNet* n = Net(net)) {
    adj_zag_text_end(n);
    pm::drawing::invalid_zag(window, net);
  }
  w.Update();
}

void Segment(MouseWindow& w, UINT flags, POINT p) {
  const HWND window = w.Handle();
  const int kind = g_edittype, seg = g_editidx;
  pm::drawing::xor_drag_range(window, kind, p.x, p.y, 2, g_dragrange1, g_dragrange2);
  // Cleared before the checks, so the gesture ends even when the segment can no longer be viewed.
  g_substate = pm::procdata::kSubIdle;
  g_digcnt = 0;
  SegView v;
  if ((kind != kHitHseg && kind != kHitVseg) || !ViewSegment(kind, seg, &v)) return;
  if (IsClick(p))
    SegmentClick(window, flags, kind, seg, v, p);
  else
    SegmentDrop(w, kind, seg, v, p);
}

// The name of an ordinary activity wrapped to its box again.
void RewrapName(sDab& box) {
  sModel* m = Model();
  sActiv* a = Activity(box.actid);
  if (m == nullptr || a == nullptr || a->name == nullptr || a->kind != 0) return;
  const RECT rect{box.rect[0], box.rect[1], box.rect[2], box.rect[3]};
  // The activity owns its name. The old text is freed once the copy exists, and the copy stands as
  // the name until a wrapped text replaces it and the copy is freed. If the copy fails, the name
  // is left null.
  char* copy = CopyStringStripCRs(a->name);
  farzfree(a->name);
  a->name = copy;
  if (copy == nullptr) return;
  // A font index outside the model's table gives a null font instead of a read past its end.
  const HFONT font =
      m->fonts && box.fnt >= 0 && box.fnt < m->fontslots ? m->fonts[box.fnt].font : nullptr;
  int length = 0;
  // Without the wrapping the name stays unwrapped.
  if (char* wrapped = pm::shell::CurrentBoxTextWrapHost().wrapTextCr(font, &rect, copy, &length)) {
    a->name = wrapped;
    farzfree(copy);
  }
}

// Handle codes of the resize: 33 and 35 the side edges, 34 and 36 the top
// and bottom edges, above 40 the corners.
void SpreadResizedSides(HWND window, int box, const sDab& b) {
  const long handle = pm::drawing::cur_resize_handle(0);
  if (handle == 0) return;
  const bool autoadj = Model()->autoadj != 0;
  // Compared with the box kept in g_svdab. Pulling a side edge from width 200 to 150 spreads sides
  // 4 and 6; widening it to 250 does so only when autoadj is set. A corner runs this test and the
  // height test separately, so either pair or both may be spread.
  const bool narrower = b.rect[2] - b.rect[0] < g_svdab.rect[2] - g_svdab.rect[0];
  const bool lower = b.rect[3] - b.rect[1] < g_svdab.rect[3] - g_svdab.rect[1];
  if ((handle == 33 || handle == 35 || handle > 40) && (narrower || autoadj)) {
    spread_dab_side(window, box, 4, 0);
    spread_dab_side(window, box, 6, 0);
  }
  if ((handle == 34 || handle == 36 || handle > 40) && (lower || autoadj)) {
    spread_dab_side(window, box, 3, 0);
    spread_dab_side(window, box, 5, 0);
  }
}

void BoxResize(MouseWindow& w, POINT p) {
  const HWND window = w.Handle();
  const int box = g_editidx;
  // Done before the box is looked up, so the area in g_ir is repainted even if the box is gone.
  if (window != nullptr) ::InvalidateRect(window, &g_ir, TRUE);
  sModel* m = Model();
  if (Box(box) == nullptr || m == nullptr) {
    g_substate = pm::procdata::kSubIdle;
    return;
  }
  pm::arrows::invalid_dab(m, window, box);
  // The order matters: the box takes its new rectangle first, then its lane, then its arrow ends
  // follow, and only then are arrows rerouted, round the final shape.
  pm::drawing::draw_obj(window, kDrawBox, kDragContinue, kDrawPlain, p.x, p.y);
  assign_dab_lane(Entry(g_cww), box, 0);
  pm::drawing::stretch_box_arrow_ends(window);
  reroute_stretched_box_arrows(window);
  reroute_arrows_under_box(window, box, true);
  sDab& b = *Box(box);
  // Only a side resize rewraps the name here, and only in models that show activity text in the
  // box; a release in kSubBoxResizeTopBottom leaves the line breaks alone.
  if (g_substate == pm::procdata::kSubBoxResizeSide && m->acttextinbox == 1) RewrapName(b);
  dirty_cdgr();
  SpreadResizedSides(window, box, b);
  // The handle code is dropped only now because SpreadResizedSides still reads it.
  pm::drawing::cur_resize_handle(-1);
  g_substate = pm::procdata::kSubIdle;
}

void TextBlock(MouseWindow& w, UINT flags, POINT exact, POINT p) {
  const HWND window = w.Handle();
  if (IsClick(p)) {
    if (sTxt* t = Txt(g_editidx)) {
      const int state = ToggleSelection(window, flags, t->inuse, kDrawTextBlock, g_editidx);
      pm::drawing::draw_obj(window, kDrawTextBlock, g_editidx, state, exact.x, exact.y);
      if ((t = Txt(g_editidx))) t->inuse = static_cast<BYTE>(state);
    }
  } else {
    pm::drawing::draw_obj(window, kDrawTextBlock, kDragContinue, kDrawPlain, exact.x, exact.y);
    dirty_cdgr();
  }
  g_substate = pm::procdata::kSubIdle;
}

void BoxClick(HWND window, UINT flags, int box, POINT p) {
  sDab* b = Box(box);
  if (b == nullptr) return;
  // ToggledState turns every state but plain into plain, so a box left in the move state would
  // never be selected by a click. It is drawn and stored as plain first.
  if (b->inuse == kDrawMove) {
    pm::drawing::draw_obj(window, kDrawBox, box, kDrawPlain, p.x, p.y);
    b->inuse = kDrawPlain;
  }
  const int state = ToggledState(b->inuse);
  if (!Modified(flags)) pm::drawing::unhilite_selection(window);
  g_seltyp = -1;
  if (state == kDrawSelected) {
    // A selected box is the selection whatever keys are held; its arrows
    // are highlighted with it.
    g_seltyp = 0;
    g_selidx = box;
    // This call is given no box, so g_seltyp and g_selidx are set before it.
    select_dab_arrows(window);
  }
  pm::drawing::draw_obj(window, kDrawBox, box, state, p.x, p.y);
  if ((b = Box(box))) b->inuse = static_cast<BYTE>(state);
  // A click moves nothing, so the page copy kept for taking a move back is no longer needed.
  free_page_snapshot();
}

// The box of the current page that shows the activity, -1 when none does.
int BoxShowing(int act) {
  const sPage* p = Page();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == act) return i;
  return -1;
}

void BoxMove(MouseWindow& w, UINT flags, POINT p) {
  const HWND window = w.Handle();
  if (IsClick(p)) {
    BoxClick(window, flags, g_editidx, p);
  } else {
    pm::drawing::draw_obj(window, kDrawBox, kDragContinue, kDrawPlain, p.x, p.y);
    sModel* m = Model();
    if (m != nullptr && m->movable == 1 && Box(g_editidx) != nullptr) {
      assign_dab_lane(Entry(g_cww), g_editidx, 0);
      // The move keeps the boxes in the order of their centres: the box is
      // found again by its activity.
      const int act = Box(g_editidx)->actid;
      const bool undoable = page_snapshot_of(g_cww);
      // The faults are counted on the page as it was before the move, and only growth gives the
      // move back. A page that already had damaged arrows can still have its boxes moved.
      const ArrowFaults before = count_arrow_faults(undoable ? page_snapshot() : nullptr);
      move_dab_with_arrows(window);
      reroute_arrows_under_box(window, BoxShowing(act), true);
      // Where the arrows cannot be laid round the box at its new place (an
      // arrow left through a box, a fork cut off its branch), the move is
      // given back and said: a page saved so would open with damaged arrows.
      if (undoable && arrow_faults_grew(before, count_arrow_faults(Page())) &&
          exchange_page_snapshot()) {
        free_page_snapshot();
        // The exchange brings back the old box order, so the index is searched by activity once
        // more.
        g_editidx = BoxShowing(act);
        if (window != nullptr) ::InvalidateRect(window, nullptr, TRUE);
        w.Update();
        // Set before the message box, whose modal loop dispatches further messages; those must
        // find the gesture finished.
        g_substate = pm::procdata::kSubIdle;
        AfxMessageBox(kMoveGivenBack, MB_OK | MB_ICONINFORMATION);
        return;
      }
      dirty_dgr_graphic(m, g_cww->dgrid);
    }
    w.Update();
  }
  g_substate = pm::procdata::kSubIdle;
}

void SquiggleAway(MouseWindow& w, POINT exact) {
  const HWND window = w.Handle();
  // This gesture has no click case: even a release at the press point is handled as a drop and
  // marks the diagram dirty.
  pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawPlain, exact.x, exact.y);
  pm::drawing::invalid_zag(window, g_editidx);
  InvalidatePressedLabel(window, g_editidx);
  w.Update();
  dirty_cdgr();
  g_substate = pm::procdata::kSubIdle;
}

// The lane picture (second rectangle of a lane's net) dropped; with the
// resize handle code cleared after a resize.
void LanePictureDrop(MouseWindow& w, POINT p, bool resized) {
  const HWND window = w.Handle();
  // The old area is invalidated before draw_obj moves the picture.
  pm::arrows::invalid_lrect(window, g_ir.left, g_ir.top, g_ir.right, g_ir.bottom);
  // The arrow area covers the label.
  pm::drawing::invalid_zag(window, g_editidx);
  pm::drawing::draw_obj(window, kDrawLanePicture, kDragContinue, kDrawPlain, p.x, p.y);
  dirty_cdgr();
  if (resized) {
    pm::drawing::cur_resize_handle(0);
    pm::drawing::cur_resize_handle(-1);
  }
  refresh_swimlane_page(Entry(g_cww));
  w.Update();
  g_substate = pm::procdata::kSubIdle;
}

void LanePicture(MouseWindow& w, UINT flags, POINT p) {
  if (IsClick(p)) {
    if (sNet* n = Net(g_editidx)) {
      // The picture shares the inuse state of its net with the label, so the selection is recorded
      // as kDrawLabel although the lane picture is what gets drawn.
      const int state = ToggleSelection(w.Handle(), flags, n->inuse, kDrawLabel, g_editidx);
      pm::drawing::draw_obj(w.Handle(), kDrawLanePicture, g_editidx, state, g_lbd_mx, g_lbd_my);
      if ((n = Net(g_editidx))) n->inuse = static_cast<BYTE>(state);
    }
  } else {
    LanePictureDrop(w, p, false);
  }
  g_editidx = -1;
  g_edittype = -1;
  g_substate = pm::procdata::kSubIdle;
}

// --- organization charts ---------------------------------------------------------

struct ChartDrop {
  // Filled by OrgChartNode: n is the usable box count, item the activity reference of the dragged
  // box, cx the middle of the target and x the drop point. A negative item matches no box.
  const sNtree* table = nullptr;
  int n = 0, dragged = -1, target = -1;
  long item = -1;
  bool copy = false;
  int cx = 0, x = 0;

  int Parent(int i) const { return table->boxes[i].parent; }
  bool Conflict(int a) const {
    // A box showing the same activity blocks the drop. The dragged box itself blocks only a copy,
    // since a move takes it away from its old place.
    return item >= 0 && table->boxes[a].rrgref == item && (a != dragged || copy);
  }
  // The first conflict among the siblings of the target: leftward from it
  // while the index stays above 0, then rightward.
  bool SiblingConflict() const {
    const int parent = Parent(target);
    // Both scans stop at the first box with another parent, so they rely on siblings lying next to
    // each other in the table.
    for (int i = target; i > 0 && Parent(i) == parent; --i)
      if (Conflict(i)) return true;
    for (int i = target; i < n && Parent(i) == parent; ++i)
      if (Conflict(i)) return true;
    return false;
  }
  int FirstChild() const {
    // Children are looked for only after their parent in the table; n is returned when there are
    // none, and ChildConflict then finds nothing.
    int first = target + 1;
    while (first < n && Parent(first) != target) ++first;
    return first;
  }
  bool ChildConflict(int first) const {
    for (int i = first; i < n && Parent(i) == target; ++i)
      if (Conflict(i)) return true;
    return false;
  }
};

enum class DropResult { kMove, kNothing };

// The placement of the drop (0 child of a childless node, 1 and 2 left and
// right sibling, 5 and 6 first and last child); kNothing when refused.
DropResult PlaceDrop(const ChartDrop& c, bool childFirst, BYTE* placement) {
  // At most two rounds run. A conflict among the siblings switches to the children, or the other
  // way round, and a second conflict refuses the drop. A refusal by siblings_hold_activity is
  // final and does not try the other way.
  bool child = childFirst, firstTry = true;
  for (;;) {
    if (!child) {
      if (c.SiblingConflict()) {
        if (!firstTry) return DropResult::kNothing;
        firstTry = false;
        child = true;
        continue;
      }
      if (siblings_hold_activity(c.table, c.target, c.dragged, static_cast<int>(c.item), 0,
                                 c.copy ? TRUE : FALSE))
        return DropResult::kNothing;
      *placement = c.x < c.cx ? 1 : 2;
      return DropResult::kMove;
    }
    // Here hasparent 0 means that the target has no children yet, so there is nothing to conflict
    // with and no left or right to choose.
    if (c.table->boxes[c.target].hasparent == 0) {
      *placement = 0;
      return DropResult::kMove;
    }
    // The drop's side of the target's middle picks the end: with cx 300, a drop at x 250 gives 5
    // (first child) and one at 300 or 350 gives 6 (last child).
    const int first = c.FirstChild();
    if (c.ChildConflict(first)) {
      // Box 0 is not given siblings, so a conflict among its children refuses the drop at once.
      if (!firstTry || c.target == 0) return DropResult::kNothing;
      firstTry = false;
      child = false;
      continue;
    }
    if (first < c.n && siblings_hold_activity(c.table, first, c.dragged, static_cast<int>(c.item),
                                              0, c.copy ? TRUE : FALSE))
      return DropResult::kNothing;
    *placement = static_cast<BYTE>(4 + (c.x < c.cx ? 1 : 2));
    return DropResult::kMove;
  }
}

void OrgChartNode(MouseWindow& w, UINT flags, POINT p) {
  int kind = -1;
  RECT r{};
  const int hit = get_hit(0, p.x, p.y, 0, 0, 0, 0, 0, 0, &kind, &r);
  const sPage* page = Page();
  ChartDrop c;
  c.table = page ? page->ntree : nullptr;
  // Stays 0 without a table, which makes movable false before the table is read; otherwise the
  // smaller count keeps indexes inside the allocated slots.
  c.n = c.table && c.table->boxes ? std::min(c.table->nboxes, c.table->boxslots) : 0;
  c.dragged = g_editidx;
  c.target = hit;
  // Box 0 cannot be dragged, and a box cannot be dropped on itself or inside its own subtree,
  // which would cut that subtree off from the chart. The ancestor walk comes last, when both
  // indexes are known to be in range.
  const bool movable = kind == kHitOrgNode && c.target >= 0 && c.target < c.n && c.dragged > 0 &&
                       c.dragged < c.n && c.target != c.dragged &&
                       !OrgChartIsAncestor(c.table, c.dragged, c.target);
  if (movable) {
    c.item = c.table->boxes[c.dragged].rrgref;
    c.copy = (flags & kMouseControl) != 0;
    c.cx = (r.left + r.right) / 2;
    c.x = p.x;
    const int cy = (r.top + r.bottom) / 2;
    BYTE placement = 0;
    // The lower half of the target asks for a child, the upper half for a sibling: with top 100
    // and bottom 140, a drop at y 125 tries the children first and one at 110 the siblings. Box 0
    // starts with its children wherever the drop lands.
    const bool childFirst = p.y >= cy || c.target == 0;
    if (PlaceDrop(c, childFirst, &placement) == DropResult::kMove) {
      const HWND window = w.Handle();
      g_completion->moveOrgChartNode(g_cww, c.dragged, c.target, placement, c.copy ? TRUE : FALSE);
      pm::shell::CurrentNodeTreeLayoutHost().layoutNodeTree(g_cww);
      dirty_dgr_graphic(Model(), g_cww->dgrid);
      if (window != nullptr) ::InvalidateRect(window, nullptr, TRUE);
      w.Update();
    }
  }
  // Every refused drop ends the gesture as a finished one does.
  g_editidx = -1;
  g_edittype = 0;
  g_substate = pm::procdata::kSubIdle;
  pm::drawing::set_app_cursor(nullptr);
}

}  // namespace

int ToggledState(int state) { return state == kDrawPlain ? kDrawSelected : kDrawPlain; }

void SetCompletionHost(CompletionHost* host) { g_completion = host ? host : &g_noCompletion; }
CompletionHost& CurrentCompletionHost() { return *g_completion; }

void FinishDrag(MouseWindow& w, UINT flags, POINT exact, POINT p) {
  // Without a page or model nothing is finished, and g_substate keeps its value.
  if (Page() == nullptr || Model() == nullptr) return;
  switch (g_substate) {
    case pm::procdata::kSubNetLabel:
      NetLabel(w, flags, exact, p);
      break;
    case pm::procdata::kSubSegmentDrag:
      Segment(w, flags, p);
      break;
    case pm::procdata::kSubBoxResizeSide:
    case pm::procdata::kSubBoxResizeTopBottom:
      BoxResize(w, p);
      break;
    case pm::procdata::kSubTextBlock:
      TextBlock(w, flags, exact, p);
      break;
    case pm::procdata::kSubBox:
      BoxMove(w, flags, p);
      break;
    case pm::procdata::kSubLabelWidth:
      SquiggleAway(w, exact);
      break;
    case pm::procdata::kSubLaneResize:
      LanePictureDrop(w, p, true);
      break;
    case pm::procdata::kSubLaneMove:
      LanePicture(w, flags, p);
      break;
    case pm::procdata::kSubOrgBoxPressed:
      // The box was pressed but not dragged, so the gesture ends with no move and no change of
      // selection.
      g_editidx = -1;
      g_edittype = 0;
      g_substate = pm::procdata::kSubIdle;
      pm::drawing::set_app_cursor(nullptr);
      break;
    case pm::procdata::kSubOrgBoxDrag:
      OrgChartNode(w, flags, p);
      break;
    default:
      break;
  }
}

void FinishSubState(MouseWindow& w, UINT flags, POINT exact, POINT p, int) {
  switch (g_substate) {
    case pm::procdata::kSubIdle: {
      const pm::uiresources::CommandId tool = current_drawing_tool();
      // With other drawing tools an idle release does nothing.
      if (tool == kToolPointer || tool == kToolTunnel || tool == kToolOffPage) ArrowEndClick(w, p);
      return;
    }
    case pm::procdata::kSubRelinkStart:
    case pm::procdata::kSubRelinkEnd:
      FinishRelink(w, p);
      return;
    default:
      FinishDrag(w, flags, exact, p);
      return;
  }
}

}  // namespace pm::diagramwin
