// The mouse move of the diagram window: while idle it shows what a press
// would act on, while an edit runs it moves the drag feedback, with the
// Arrow Tool it marks the box side or border an arrow end would take, and
// while an organization chart box is dragged it tells by the cursor where
// the box would go.
#include <cstdlib>
#include <initializer_list>

#include "modelstudio/diagramwin/core/drag_ranges.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/hittest.h"

using namespace pm::procdata::drawobj;

namespace pm::diagramwin {

using namespace mouse;

namespace {

void StandardCursor() { pm::drawing::set_app_cursor(nullptr); }
void AppCursor(UINT id) {
  if (HCURSOR c = ::LoadCursor(_rcInst, MAKEINTRESOURCE(id))) pm::drawing::set_app_cursor(c);
}

void IdleBox(HWND window, int box, POINT p) {
  const sDab* b = Box(box);
  const sModel* m = Model();
  if (b == nullptr || m == nullptr) return;
  const int L = b->rect[0], T = b->rect[1], R = b->rect[2], B = b->rect[3];
  // The inside begins 10 units in from each edge: a box from x 100 to 200 has it at 111 to 189.
  // The band around it counts as the handle when the model is growable.
  const bool inside = L + 10 < p.x && p.x < R - 10 && T + 10 < p.y && p.y < B - 10;
  int mode = -1;
  // The order decides: a selected box keeps its selected mode even over the marker, and the marker
  // wins over the inside, which it partly overlaps.
  if (b->inuse == kDrawSelected) {
    mode = kDrawSelected;
  } else if (OnUdpMarker(box, p.x, p.y)) {
    mode = kDrawMarker;
  } else if (inside) {
    mode = kDrawInside;
  } else if (m->growable != 0) {
    mode = kDrawHandle;
  } else {
    return;  // near the edge of a box that cannot grow: no feedback at all
  }
  reset_hilites(window, kDrawBox, box, mode);
  // A selected box is not redrawn. Near its edge dab_edge_handle_at is called for its effect
  // alone, since its result is dropped.
  if (mode == kDrawSelected) {
    if (!inside && m->growable != 0) dab_edge_handle_at(b, p.x, p.y, nullptr);
    return;
  }
  pm::drawing::draw_obj(window, kDrawBox, box, mode, p.x, p.y);
}

// Picks the feedback by whether the pointer is near a connected end. The zone is taken along the
// run, by x for a horizontal and by y for a vertical segment; with no connected end, or in neither
// zone, the handle mode stays.
void IdleSegment(HWND window, int kind, int seg, POINT p) {
  SegView v;
  if (!ViewSegment(kind, seg, &v)) return;
  reset_hilites(window, kind, seg, -1);
  int mode = kDrawHandle;
  if (v.srcConn != 0 || v.snkConn != 0) {
    const int zone =
        EndZone(v.x1, v.x2, kind == kDrawHseg ? p.x : p.y, v.srcConn != 0, v.snkConn != 0);
    if (zone == 0) mode = kDrawSegStartStub;
    if (zone == 1) mode = kDrawSegEndStub;
  }
  pm::drawing::draw_obj(window, kind, seg, mode, p.x, p.y);
}

void IdleLabel(HWND window, int net, POINT p0, POINT p) {
  const sNet* n = Net(net);
  if (n == nullptr) return;
  const int x1 = n->lab_rect[0], x2 = n->lab_rect[2];
  // Only the x position counts: a label from x 100 to 160 is inside between 105 and 155 and gives
  // the handle mode beyond that.
  const int mode = n->inuse == kDrawSelected
                       ? kDrawSelected
                       : (x1 + 5 < p0.x && p0.x < x2 - 5 ? kDrawInside : kDrawHandle);
  if (mode == kDrawInside) {
    unhilite_dabs(window, -1, 0);
    unhilite_txts(window, -1, 0);
    unhilite_nets(window, net, 7);
    pm::drawing::draw_obj(window, kDrawLabel, net, kDrawInside, p.x, p.y);
    pm::drawing::hilite_net(window, net, 2);
    return;
  }
  reset_hilites(window, kDrawLabel, net, mode);
  if (mode == kDrawSelected) {
    if (std::abs(p0.x - x1) <= 5 || std::abs(p0.x - x2) <= 5) {
      pm::drawing::set_app_cursor(::LoadCursor(nullptr, IDC_SIZEWE));
    }
    return;
  }
  pm::drawing::draw_obj(window, kDrawLabel, net, kDrawHandle, p0.x, p0.y);
}

void IdleLanePicture(HWND window, int net, POINT p) {
  const sNet* n = Net(net);
  if (n == nullptr) return;
  if (n->inuse == kDrawSelected) return;
  // The picture's rectangle runs from (zag_tx, zag_ty) to (zag_ax, zag_ay). One that is 20 units
  // wide or less has no inside and gives the handle mode throughout.
  const bool inside =
      n->zag_tx + 10 < p.x && p.x < n->zag_ax - 10 && n->zag_ty + 10 < p.y && p.y < n->zag_ay - 10;
  const int mode = inside ? kDrawPictureInside : kDrawPictureHandle;
  reset_hilites(window, kDrawLanePicture, net, mode);
  pm::drawing::draw_obj(window, kDrawLanePicture, net, mode, p.x, p.y);
}

void IdleText(HWND window, int block, POINT p0) {
  const sTxt* t = Txt(block);
  if (t == nullptr) return;
  const int mode = t->inuse == kDrawSelected ? kDrawSelected : kDrawInside;
  reset_hilites(window, kDrawTextBlock, block, mode);
  if (mode == kDrawInside)
    pm::drawing::draw_obj(window, kDrawTextBlock, block, kDrawInside, p0.x, p0.y);
}

void NothingUnder(HWND window) {
  reset_hilites(window, -1, -1, 0);
  StandardCursor();
}

void Idle(HWND window, POINT p0, POINT p) {
  int kind = -1;
  RECT node{};
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 1, 1, 0, &kind, &node);
  // The rectangle around a chart node goes off once the pointer is over anything else; over a node
  // it is left for that node's own case to light.
  if (kind != kHitTreeNode && kind != kHitOrgNode) hilite_rect(window, 0, nullptr);
  switch (kind) {
    case kHitBox:
      IdleBox(window, hit, p);
      break;
    case kHitHseg:
    case kHitVseg:
      IdleSegment(window, kind, hit, p);
      break;
    case kHitLabel:
      IdleLabel(window, hit, p0, p);
      break;
    case kHitSquiggle:
      IdleLanePicture(window, hit, p);
      break;
    case kHitNote:
      IdleText(window, hit, p0);
      break;
    case kHitTreeNode:
    case kHitOrgNode:
      hilite_rect(window, 1, &node);
      break;
    default:
      NothingUnder(window);
      break;
  }
}

// Label (kind 3) and text block (kind 5) drags: the drag begins at the
// first move off the press point.
void LabelDrag(HWND window, POINT p0) {
  const sNet* n = Net(g_editidx);
  const int m = n ? n->inuse : 0;
  // Until the label is in kDrawMove, an event at the press point does nothing, so a click without
  // motion starts no drag. Once it moves, passing over the press point again must still be drawn.
  if (m != kDrawMove && p0.x == g_lbd_mx && p0.y == g_lbd_my) return;
  int mode = m;
  // Start of the drag: the label is drawn plain and then in its drag mode, both at the press
  // point, which leaves the motion since the press to the kDragContinue call below. A negative
  // answer of label_box_hit means a move. It gets the copy x, so the stored press point stays as
  // it was.
  if (m != kDrawResizeSide && m != kDrawMove) {
    int x = g_lbd_mx;
    mode = label_box_hit(g_editidx, &x);
    if (mode < 0) mode = kDrawMove;
    pm::drawing::draw_obj(window, kDrawLabel, g_editidx, kDrawPlain, g_lbd_mx, g_lbd_my);
    pm::drawing::draw_obj(window, kDrawLabel, g_editidx, mode, g_lbd_mx, g_lbd_my);
  }
  pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, mode, p0.x, p0.y);
}

void TextDrag(HWND window, POINT p0) {
  const sTxt* t = Txt(g_editidx);
  const int m = t ? t->inuse : 0;
  if (m != kDrawMove && p0.x == g_lbd_mx && p0.y == g_lbd_my) return;
  if (m != kDrawMove) {
    pm::drawing::draw_obj(window, kDrawTextBlock, g_editidx, kDrawPlain, g_lbd_mx, g_lbd_my);
    pm::drawing::draw_obj(window, kDrawTextBlock, g_editidx, kDrawMove, g_lbd_mx, g_lbd_my);
  }
  pm::drawing::draw_obj(window, kDrawTextBlock, kDragContinue, kDrawMove, p0.x, p0.y);
}

// Whether the rule of the arrow feedback lets an arrow end lie on border
// `border` (23 left, 24 top, 25 right, 26 bottom).
bool BorderAllowed(int border) {
  const bool idef0 = Meth() == kMethIdef0;
  const bool left = border == kHitLeftBorder, top = border == kHitTopBorder;
  const bool right = border == kHitRightBorder, bottom = border == kHitBottomBorder;
  // -1 when g_sourcetype is not 0, which matches none of the box sides 3 to 6.
  const int S = g_sourcetype == 0 ? g_sourcestate : -1;
  const int F = g_relink_fixed_side;
  const auto in = [](int v, std::initializer_list<int> set) {
    for (int s : set)
      if (v == s) return true;
    return false;
  };
  switch (g_substate) {
    case pm::procdata::kSubIdle:
      // With IDEF0 the right border is refused as a start; with other methods any of the four will
      // do.
      return idef0 ? !right : true;
    case pm::procdata::kSubArrowFromBox:
      // IDEF0 lets side 5 run to the right border, and side 6 to the bottom one unless the source
      // activity is of kind 1; left and top are refused.
      if (idef0) {
        if (right) return S == 5;
        if (bottom) {
          const sDab* b = Box(g_sourceidx);
          const sActiv* a = b ? Activity(b->actid) : nullptr;
          return S == 6 && !(a && a->kind == 1);
        }
        return false;
      }
      // Each border refuses a single box side: an arrow from side 5 may end at the top, right or
      // bottom border but not at the left one. With S at -1 nothing is refused.
      if (left) return S != 5;
      if (top) return S != 6;
      if (right) return S != 3;
      return S != 4;
    case pm::procdata::kSubRelinkStart:
      // The start is moving, so F is the side at the sink. F at -1 is in no set, and g_sinktype
      // alone then decides. With F 3 outside IDEF0, left, top and bottom are allowed, and right
      // only if g_sinktype is 2.
      if (idef0) {
        if (left) return in(F, {3, 4}) || g_sinktype == 2;
        if (top) return in(F, {4, 3}) || g_sinktype == 1;
        if (bottom) return F == 6 || g_sinktype == 1;
        return false;
      }
      if (left) return in(F, {3, 4, 6}) || g_sinktype == 2;
      if (top) return in(F, {4, 3, 5}) || g_sinktype == 1;
      if (right) return in(F, {5, 4, 6}) || g_sinktype == 2;
      return in(F, {6, 3, 5}) || g_sinktype == 1;
    case pm::procdata::kSubRelinkEnd:
      // Here F is the side at the source. With F 5 and g_sourcetype 0, IDEF0 allows the right
      // border alone, other methods top, right and bottom.
      if (idef0) return right && (g_sourcetype == 1 || g_sourcetype == 2 || F == 5);
      if (right) return g_sourcetype == 1 || g_sourcetype == 2 || in(F, {5, 4, 6});
      if (left) return in(F, {3, 4, 6});
      if (top) return in(F, {4, 3, 5});
      return in(F, {6, 3, 5});
    case pm::procdata::kSubArrowFromSegment:
      return right && (!idef0 || g_borderlink == -1);
    default:
      return false;
  }
}

// Marks where an arrow end would attach: a box side, an allowed border or nothing. Lighting one
// kind goes with putting the other out, so a box side and a border are not lit together.
void ArrowFeedback(HWND window, POINT p) {
  int kind = -1;
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 0, 0, 1, &kind, nullptr);
  if (kind == kHitBox && Box(hit) != nullptr) {
    if (Meth() == kMethIdef0 && g_sourcestate == 6) {
      pm::drawing::light_border(window, 0, nullptr);
    } else {
      // Gets p by address, so the rubber band below ends at whatever point this call leaves in p.
      const int side = dab_side_at_point(hit, &p.x, &p.y);
      unhilite_dabs(window, hit, side);
      pm::drawing::light_border(window, 0, nullptr);
      pm::drawing::draw_obj(window, kDrawBox, hit, side, p.x, p.y);
    }
  } else {
    unhilite_dabs(window, -1, 0);
    const bool border = kind >= kHitLeftBorder && kind <= kHitBottomBorder;
    // 0 puts the border light out, both on the open page and over a border the rule refuses.
    pm::drawing::light_border(window, border && BorderAllowed(kind) ? kind : 0, nullptr);
  }
  // The range test relies on the substates from kSubArrowFromBox to kSubArrowFromBorder being
  // numbered in a row. Idle draws no line, as no end is fixed yet.
  if ((g_substate >= pm::procdata::kSubArrowFromBox &&
       g_substate <= pm::procdata::kSubArrowFromBorder) ||
      g_substate == pm::procdata::kSubRelinkStart || g_substate == pm::procdata::kSubRelinkEnd) {
    pm::drawing::rubber_band_line(window, p.x, p.y, 1);
  }
  if (g_substate == pm::procdata::kSubIdle && kind == kHitNone) StandardCursor();
}

void SquiggleFeedback(HWND window, POINT p0, POINT p) {
  switch (g_substate) {
    case pm::procdata::kSubIdle: {
      int kind = -1;
      const int hit = get_hit(0, p.x, p.y, 0, 1, 1, 1, 1, 0, &kind, nullptr);
      // A segment stands for its net, so pointing at the line or at the label lights the same net;
      // other hits give -1.
      const int net = kind == kHitHseg || kind == kHitVseg ? NetOfSegment(kind, hit)
                      : kind == kHitLabel                  ? hit
                                                           : -1;
      if (net >= 0) {
        unhilite_dabs(window, -1, 0);
        unhilite_txts(window, -1, 0);
        unhilite_nets(window, net, 7);
        pm::drawing::draw_obj(window, kDrawLabel, net, kDrawInside, p.x, p.y);
        pm::drawing::hilite_net(window, net, 2);
      } else if (kind == kHitNote) {
        IdleText(window, hit, p0);
      } else {
        NothingUnder(window);
      }
      break;
    }
    case pm::procdata::kSubNetLabel:
      LabelDrag(window, p0);
      break;
    case pm::procdata::kSubTextBlock:
      TextDrag(window, p0);
      break;
    case pm::procdata::kSubLabelWidth:
      pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawResizeSide, p0.x, p0.y);
      break;
    default:
      break;
  }
}

void OrgChartDrop(HWND window, UINT flags, POINT p) {
  int kind = -1;
  RECT r{};
  const int hit = get_hit(0, p.x, p.y, 0, 0, 0, 0, 0, 0, &kind, &r);
  const sPage* page = Page();
  const sNtree* chart = page ? page->ntree : nullptr;
  UINT cursor = 325;
  if (kind == kHitOrgNode && hit >= 0)
    cursor = OrgChartDropCursor(chart, g_editidx, hit, r, p, (flags & kMouseControl) != 0);
  AppCursor(cursor);
  hilite_rect(window, 0, nullptr);
}

void PointerFeedback(HWND window, UINT flags, POINT p0, POINT p) {
  const sModel* m = Model();
  switch (g_substate) {
    case pm::procdata::kSubIdle:
      Idle(window, p0, p);
      break;
    case pm::procdata::kSubRelinkStart:
    case pm::procdata::kSubRelinkEnd:
      ArrowFeedback(window, p);
      break;
    case pm::procdata::kSubNetLabel:
      LabelDrag(window, p0);
      break;
    case pm::procdata::kSubSegmentDrag:
      pm::drawing::xor_drag_range(window, g_edittype, p.x, p.y, 1, g_dragrange1, g_dragrange2);
      break;
    case pm::procdata::kSubBoxResizeSide:
    case pm::procdata::kSubBoxResizeTopBottom:
      pm::drawing::draw_obj(
          window, kDrawBox, kDragContinue,
          g_substate == pm::procdata::kSubBoxResizeSide ? kDrawResizeSide : kDrawResizeTopBottom,
          p.x, p.y);
      break;
    case pm::procdata::kSubTextBlock:
      TextDrag(window, p0);
      break;
    case pm::procdata::kSubBox: {
      if (m == nullptr || m->movable == 0) break;
      const sDab* b = Box(g_editidx);
      // Any inuse but 11 is taken as the first move of the drag, and the selection highlight comes
      // off before the box is drawn.
      if (b != nullptr && b->inuse != 11) {
        g_seltyp = -1;
        pm::drawing::unhilite_selection(window);
        // Drawn where the drag memory stands (the press point), so that
        // the first move's motion is not spent on it: the box then follows
        // the pointer from the press, also when the first move goes far.
        const pm::drawing::DragMemory at = pm::drawing::CurrentDragMemory();
        pm::drawing::draw_obj(window, kDrawBox, kDragContinue, kDrawPlain, at.x, at.y);
      }
      pm::drawing::draw_obj(window, kDrawBox, kDragContinue, kDrawMove, p.x, p.y);
      break;
    }
    case pm::procdata::kSubLabelWidth:
      pm::drawing::draw_obj(window, kDrawLabel, kDragContinue, kDrawResizeSide, p0.x, p0.y);
      break;
    case pm::procdata::kSubLaneResize:
      pm::drawing::draw_obj(window, kDrawLanePicture, kDragContinue, kDrawPictureResize, p.x, p.y);
      break;
    case pm::procdata::kSubLaneMove: {
      const sNet* n = Net(g_editidx);
      // The same start as for a box, with 21 as the moving state, but the plain picture is drawn
      // at the current point, not at the drag memory.
      if (n != nullptr && n->inuse != 21) {
        g_seltyp = -1;
        pm::drawing::unhilite_selection(window);
        pm::drawing::draw_obj(window, kDrawLanePicture, kDragContinue, kDrawPlain, p.x, p.y);
      }
      pm::drawing::draw_obj(window, kDrawLanePicture, kDragContinue, kDrawPictureMove, p.x, p.y);
      break;
    }
    case pm::procdata::kSubOrgBoxPressed:
      // The first move turns the press into a drag; without a move the substate stays at
      // kSubOrgBoxPressed.
      g_substate = pm::procdata::kSubOrgBoxDrag;
      OrgChartDrop(window, flags, p);
      break;
    case pm::procdata::kSubOrgBoxDrag:
      OrgChartDrop(window, flags, p);
      break;
    default:
      break;
  }
}

}  // namespace

void OnMouseMove(MouseWindow& w, UINT flags, POINT client) {
  if (w.ZoomRectMode()) return;
  const pm::uiresources::CommandId tool = current_drawing_tool();
  if (!w.MainFrameActive() || g_premoff != 0 || !w.IsActiveChild() || LiveEntry(w) == nullptr)
    return;
  POINT p0{}, p{};
  if (!Convert(w, false, client, &p0, &p)) return;
  // After a press, moves that give the same point p are swallowed, so a slight tremor starts no
  // edit; the first other point clears the flag and goes on to the feedback below.
  if (g_press_pending == 1) {
    if (p.x == g_lbd_mx && p.y == g_lbd_my) return;
    g_press_pending = 0;
  }
  const HWND window = w.Handle();
  if (PointerLike(tool)) {
    PointerFeedback(window, flags, p0, p);
  } else if (tool == kToolArrow) {
    ArrowFeedback(window, p);
  } else if (tool == kToolSquiggle) {
    SquiggleFeedback(window, p0, p);
  }
}

}  // namespace pm::diagramwin
