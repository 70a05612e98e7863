// The left press of the diagram window: it picks what the drag that
// follows moves, resizes or selects. Arrows, boxes and text blocks are
// made by the release, not here.
#include <algorithm>
#include <cmath>

#include "modelstudio/diagramwin/core/drag_ranges.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/services.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::procdata::drawobj;

using namespace pm::uiresources;

namespace pm::diagramwin {

using namespace mouse;

namespace {

// Device points of the window to model points and back.
bool ToModel(HWND window, POINT* points, int count) {
  DisplayAt at(window);
  // A false return leaves the points unconverted, so callers must not use them: the zoom and the
  // rubber band give up, and the group move keeps its zero distance.
  if (at.GetDC() == nullptr || at.SetCww(g_cww) != 0) return false;
  at.DPtoLP(points, count);
  return true;
}
bool ToDevice(HWND window, POINT* points, int count) {
  DisplayAt at(window);
  if (at.GetDC() == nullptr || at.SetCww(g_cww) != 0) return false;
  at.LPtoDP(points, count);
  return true;
}

// Puts two opposite corners in order, so a band drawn up and to the left works too: (50,80) and
// (10,20) give left 10, top 20, right 50, bottom 80.
RECT Normalized(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Works in client pixels until the new origin is known. The smaller of the two window-to-band
// ratios becomes the scale, so the whole band fits, and the band is centred along the other axis.
// Every early return leaves the zoom mode on; only a completed zoom ends it.
void ZoomToRectangle(MouseWindow& w, MouseTracker& tracker, POINT client) {
  const HWND window = w.Handle();
  _sCww* ww = w.Workspace();
  pm::drawing::unhilite_selection(window);
  g_seltyp = -1;
  RECT r{};
  if (!tracker.TrackRubberBand(client, &r)) return;
  r = Normalized(POINT{r.left, r.top}, POINT{r.right, r.bottom});
  const LONG W = r.right - r.left, H = r.bottom - r.top;
  // Both sides must be small to stop here. A band of 0 by 200 passes this test and is stopped by
  // the size check below, which also keeps the divisions from a zero divisor.
  if (W <= 20 && H <= 20) return;  // too small: the mode stays on
  const RECT c = w.ClientRect();
  const double cw = c.right - c.left, ch = c.bottom - c.top;
  if (cw <= 0 || ch <= 0 || W <= 0 || H <= 0 || ww == nullptr || ww->page == nullptr) return;
  const double sx = cw / W, sy = ch / H, aspect = cw / ch;
  double scale = 0;
  POINT origin{};
  // Example with a client area of 800 by 400 and a band of 200 by 50: sx is 4, sy is 8 and aspect
  // is 2, so the scale is 4. The view then spans 100 old pixels in height, and origin.y becomes
  // top + 25 - 50, leaving 25 above and 25 below the band.
  if (sy < sx) {
    scale = sy;
    origin.x = r.left + W / 2 - static_cast<LONG>(std::trunc(H * aspect / 2));
    origin.y = r.top;
  } else {
    scale = sx;
    origin.y = r.top + H / 2 - static_cast<LONG>(std::trunc(W / aspect / 2));
    origin.x = r.left;
  }
  // The origin is still in pixels of the old view, so it has to be converted before the scroll and
  // the zoom change that view.
  if (!ToModel(window, &origin, 1)) return;
  const sPage& page = *ww->page;
  // Centring can push the origin left of or above the band, so it is held at the negated page
  // offsets at the least.
  origin.x = std::max(origin.x, static_cast<LONG>(-page.skoffx));
  origin.y = std::max(origin.y, static_cast<LONG>(-page.skoffy));
  // The zoom is capped at 300: a page at 100 with a scale of 4 would reach 400 and gets 300.
  const int zoom = std::min(300, static_cast<int>(std::trunc(page.zoom * scale)));
  snap_point(&origin);
  // A step of at least 1 avoids a division by zero. The division drops the remainder, so with a
  // step of 10 an origin of 47 scrolls to 40.
  const int step = ww->fsclden > 0 ? ww->fsclden : 1;
  w.ScrollTo(origin.x / step * step, origin.y / step * step);
  w.SetZoom(zoom);
  w.SetZoomRectMode(false);
}

void RubberBandSelection(MouseWindow& w, MouseTracker& tracker, pm::uiresources::CommandId tool,
                         UINT flags, POINT client, const sDiagr& entry) {
  if (tool != kToolPointer || g_substate != pm::procdata::kSubIdle || entry.kind == kDiagNodeTree)
    return;
  const HWND window = w.Handle();
  // Without Shift or Ctrl the old selection goes before the tracking starts, so it is lost even
  // when the band is then abandoned.
  if (!(flags & (kMouseShift | kMouseControl))) {
    pm::drawing::unhilite_selection(window);
    g_seltyp = -1;
  }
  RECT r{};
  if (!tracker.TrackRubberBand(client, &r)) return;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  if (!ToModel(window, corners, 2)) return;
  RECT m = Normalized(corners[0], corners[1]);
  // Below 5 model units both ways the band counts as a click on empty ground and clears the
  // selection, even with Shift or Ctrl held. A thin band of 2 by 40 still selects.
  if (m.right - m.left < 5 && m.bottom - m.top < 5) {
    pm::drawing::unhilite_selection(window);
  } else {
    toggle_select_in_rect(1, 1, 1, 1, 1, &m);
  }
  g_seltyp = -1;
}

// Two or more selected boxes pressed together move as one rectangle.
void GroupMove(MouseWindow& w, MouseTracker& tracker, int pressed, const RECT& bounding,
               POINT client) {
  const HWND window = w.Handle();
  _sCww* ww = w.Workspace();
  sPage* p = Page();
  // select_dab_arrows receives only the window, so each selected box is handed to it through the
  // edit and selection globals. This has to happen before the move, which works on the selection
  // as a whole.
  for (int i = 0; i < p->dabslots; ++i) {
    if (p->dabs[i].inuse != 8) continue;
    g_editidx = i, g_edittype = 0, g_seltyp = 0, g_selidx = i;
    select_dab_arrows(window);
  }
  g_seltyp = g_selidx = g_editidx = g_edittype = -1;
  g_svdab = p->dabs[pressed];
  // The page is measured in cells of 5 units, and the boxes stay five cells off its edges: 200
  // cells across allow 25 to 975 before snapping.
  int bx1 = 25, by1 = 25, bx2 = (p->xcells - 5) * 5, by2 = (p->ycells - 5) * 5;
  snapgrid(ww, &bx1, &by1);
  snapgrid(ww, &bx2, &by2);
  POINT pts[4] = {
      {bounding.left, bounding.top}, {bounding.right, bounding.bottom}, {bx1, by1}, {bx2, by2}};
  // The distance stays zero when a conversion fails; the steps after the tracking still run and
  // bring the globals back to rest.
  int dx = 0, dy = 0;
  if (ToDevice(window, pts, 4)) {
    const RECT start{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    const RECT bounds{pts[2].x, pts[2].y, pts[3].x, pts[3].y};
    const RECT end = tracker.TrackDragRect(start, bounds, client);
    // Two positions are converted and subtracted, not the pixel distance itself, so any offset of
    // the view's origin cancels out.
    POINT back[2] = {{start.left, start.top}, {end.left, end.top}};
    if (ToModel(window, back, 2)) {
      dx = back[1].x - back[0].x;
      dy = back[1].y - back[0].y;
      snapgridinc(&dx, &dy);
    }
  }
  // The copy must be taken before the boxes move. The whole drag ends within this press, so the
  // state returns to idle here and no box drag is left for the release.
  save_page_snapshot(ww);
  CurrentMouseHost().moveSelectedObjects(w, dx, dy);
  g_seltyp = g_selidx = g_editidx = g_edittype = -1;
  pm::drawing::unhilite_selection(window);
  g_substate = pm::procdata::kSubIdle;
}

// A press in the middle of a box starts a move, one in the border band a resize. The choice is
// left in g_substate, with the box in g_editidx and its starting state in g_svdab, for the rest of
// the drag.
void BoxPress(MouseWindow& w, MouseTracker& tracker, int box, UINT flags, POINT client, POINT p) {
  sDab& b = *Box(box);
  sModel* m = Model();
  const int x = p.x, y = p.y;
  if (OnUdpMarker(box, x, y)) return;
  const int L = b.rect[0], T = b.rect[1], R = b.rect[2], B = b.rect[3];
  // The border band is 10 units deep: in a box from 100 to 200, x from 111 to 189 is inside. A box
  // 20 units wide or less has no inside, so every press on it counts as one on the border.
  const bool inside = L + 10 < x && x < R - 10 && T + 10 < y && y < B - 10;
  char handle = 0;
  if (inside) {
    if (b.inuse == 8) {
      const sPage* page = Page();
      int count = 0;
      RECT bounding{};
      for (int i = 0; i < page->dabslots; ++i) {
        const sDab& s = page->dabs[i];
        if (s.inuse != 8) continue;
        const RECT r{s.rect[0], s.rect[1], s.rect[2], s.rect[3]};
        // The first selected box replaces the zero rectangle; merging with it would stretch the
        // bounds to the page's origin.
        bounding =
            count++ == 0
                ? r
                : RECT{std::min(bounding.left, r.left), std::min(bounding.top, r.top),
                       std::max(bounding.right, r.right), std::max(bounding.bottom, r.bottom)};
      }
      if (count >= 2 && !(flags & (kMouseShift | kMouseControl)) && m->movable == 1) {
        GroupMove(w, tracker, box, bounding, client);
        return;
      }
    }
    g_substate = pm::procdata::kSubBox;
  } else {
    if (m->growable == 0) return;
    // The side test gets copies because it takes pointers, while x and y must remain the pressed
    // point for the handle and the drawing. A resize state seen after it was set by it, since
    // OnLButtonDown turns away presses made in those states.
    int sx = x, sy = y;
    dab_side_at_point(box, &sx, &sy);
    if (g_substate == pm::procdata::kSubBoxResizeSide ||
        g_substate == pm::procdata::kSubBoxResizeTopBottom) {
      pm::drawing::get_dab_rect(m, w.Handle(), box, &g_ir);
      handle = dab_edge_handle_at(&b, x, y, nullptr);
    }
  }
  // Any other state means that no drag began, so the edit globals and the page copy are left
  // alone.
  if (g_substate != pm::procdata::kSubBox && g_substate != pm::procdata::kSubBoxResizeSide &&
      g_substate != pm::procdata::kSubBoxResizeTopBottom)
    return;
  g_editidx = box;
  g_edittype = 0;
  g_svdab = b;
  save_page_snapshot(w.Workspace());
  pm::drawing::draw_obj(w.Handle(), kDrawBox, box,
                        b.inuse == kDrawSelected ? kDrawSelected : kDrawPlain, x, y);
  if (handle != 0) pm::drawing::cur_resize_handle(handle);
}

void SegmentPress(MouseWindow& w, int kind, int seg, POINT p) {
  // Cleared first, so that a press which starts no segment drag leaves 0. A drag sets 3 for a
  // selected segment and 1 for any other.
  g_seg_press_kind = 0;
  SegView v;
  if (!ViewSegment(kind, seg, &v)) return;
  const HWND window = w.Handle();
  const bool selected = v.state == 3;
  const int along = kind == 1 ? p.x : p.y;
  // A selected segment skips this test and is dragged whole, even when pressed near an attached
  // end.
  if (!selected && (v.srcConn != 0 || v.snkConn != 0) &&
      EndZone(v.x1, v.x2, along, v.srcConn != 0, v.snkConn != 0) >= 0) {
    return;  // the release re-attaches that end
  }
  if (selected) {
    hilite_link(window, v.link, 1);
    hilite_joined_links(window, v.link, 1);
    g_seg_press_kind = 3;
  } else {
    g_seg_press_kind = 1;
  }
  pm::drawing::draw_obj(window, kind, seg, kDrawPlain, p.x, p.y);
  // The range is worked out from the pressed point; then the point is put on the segment's own
  // line for the drawing. A row at 200 pressed at y 203 continues with 200.
  if (kind == 1) {
    hseg_drag_range(seg, p.x, p.y, 0, 0);
    p.y = v.cross;
  } else {
    vseg_drag_range(seg, p.x, p.y, 0, 0);
    p.x = v.cross;
  }
  g_edittype = kind;
  g_editidx = seg;
  // The list is emptied first so that it holds just the two ends of this segment. In the view x1
  // and x2 run along the segment, so for a vertical one they are y values.
  g_digcnt = 0;
  if (kind == 1) {
    push_dig_point(v.x1, v.cross);
    push_dig_point(v.x2, v.cross);
  } else {
    push_dig_point(v.cross, v.x1);
    push_dig_point(v.cross, v.x2);
  }
  pm::drawing::xor_drag_range(window, kind, p.x, p.y, 0, g_dragrange1, g_dragrange2);
  g_substate = pm::procdata::kSubSegmentDrag;
}

void LabelPress(MouseWindow& w, int net, POINT p0) {
  sNet* n = Net(net);
  if (n == nullptr) return;
  const HWND window = w.Handle();
  int x = p0.x;
  label_box_hit(net, &x);
  // g_edittype tells which table g_editidx points into: 0 boxes, 1 and 2 horizontal and vertical
  // segments, 3 nets, 5 text blocks.
  g_edittype = 3;
  g_editidx = net;
  g_substate = pm::procdata::kSubNetLabel;
  // Replaces the point OnLButtonDown stored: labels and text blocks are dragged from p0, the other
  // objects from p.
  g_lbd_mx = x;
  g_lbd_my = p0.y;
  // The squiggle's ends may lie in any order, hence the min and max. Ends (100,50) and (60,90)
  // give 50, 40, 110, 100 with the margin of 10. Without a squiggle the rectangle keeps its
  // earlier value.
  if (n->netflags & kSquiggle) {
    g_press_zag_rect =
        RECT{std::min(n->zag_tx, n->zag_ax) - 10, std::min(n->zag_ty, n->zag_ay) - 10,
             std::max(n->zag_tx, n->zag_ax) + 10, std::max(n->zag_ty, n->zag_ay) + 10};
  }
  if (n->inuse == 8) {
    pm::drawing::draw_obj(window, kDrawLabel, net, kDrawSelected, g_lbd_mx, g_lbd_my);
  } else {
    pm::drawing::invalid_zag(window, net);
    pm::drawing::draw_obj(window, kDrawLabel, net, kDrawPlain, g_lbd_mx, g_lbd_my);
  }
}

void LanePicturePress(MouseWindow& w, int net, POINT p) {
  const sNet* n = Net(net);
  if (n == nullptr) return;
  // For a lane picture the squiggle fields hold a rectangle: the t pair is its left top corner,
  // the a pair its right bottom corner. The same band of 10 as on boxes parts moving from
  // resizing.
  const int L = n->zag_tx, T = n->zag_ty, R = n->zag_ax, B = n->zag_ay;
  char handle = 0;
  if (L + 10 < p.x && p.x < R - 10 && T + 10 < p.y && p.y < B - 10) {
    g_substate = pm::procdata::kSubLaneMove;
  } else {
    g_substate = pm::procdata::kSubLaneResize;
    handle = edge_handle_at(p.x, p.y, L, T, R, B, nullptr);
  }
  g_editidx = net;
  g_ir = RECT{L, T, R, B};
  pm::drawing::draw_obj(w.Handle(), kDrawLanePicture, net,
                        n->inuse == kDrawSelected ? kDrawSelected : kDrawPlain, p.x, p.y);
  if (handle != 0) pm::drawing::cur_resize_handle(handle);
}

void TextPress(MouseWindow& w, int block, POINT p0) {
  const sTxt* t = Txt(block);
  if (t == nullptr) return;
  g_substate = pm::procdata::kSubTextBlock;
  g_edittype = 5;
  g_editidx = block;
  g_lbd_mx = p0.x;
  g_lbd_my = p0.y;
  if (t->inuse == 8) {
    pm::drawing::draw_obj(w.Handle(), kDrawTextBlock, block, kDrawSelected, p0.x, p0.y);
  } else {
    invalid_txt(w.Handle(), block);
    pm::drawing::draw_obj(w.Handle(), kDrawTextBlock, block, kDrawPlain, p0.x, p0.y);
  }
}

void SquigglePress(MouseWindow& w, POINT p0, POINT p) {
  int kind = -1;
  const int hit = get_hit(0, p.x, p.y, 0, 1, 1, 1, 1, 0, &kind, nullptr);
  switch (kind) {
    case kHitLabel:
      LabelPress(w, hit, p0);
      return;
    case kHitSquiggle:
      LanePicturePress(w, hit, p);
      return;
    case kHitNote:
      TextPress(w, hit, p0);
      return;
    case kHitHseg:
    case kHitVseg:
      break;
    default:
      return;
  }
  SegView v;
  const int net = NetOfSegment(kind, hit);
  if (!ViewSegment(kind, hit, &v) || net < 0) return;
  // Comparing with the whole mask requires all bits of kSeparator; such a segment gets no
  // squiggle.
  if (kind == kHitHseg && (v.flags & kSeparator) == kSeparator) return;
  const HWND window = w.Handle();
  reset_hilites(window, -1, -1, 1);
  sPage* page = Page();
  const auto carrier = [&](auto& s, bool on) {
    s.labd =
        on ? static_cast<BYTE>(s.labd | kLabelCarrier) : static_cast<BYTE>(s.labd & ~kLabelCarrier);
  };
  // A net can have several links, so the carrier bit is cleared on all its segments, found through
  // their links. Setting the new carrier must come afterwards, or this pass would wipe it.
  for (int i = 0; i < page->nhsegs; ++i) {
    const sNlink* l = Link(page->hsegs[i].lnk);
    if (l && l->net == net) carrier(page->hsegs[i], false);
  }
  for (int i = 0; i < page->nvsegs; ++i) {
    const sNlink* l = Link(page->vsegs[i].lnk);
    if (l && l->net == net) carrier(page->vsegs[i], false);
  }
  if (kind == kHitHseg)
    carrier(page->hsegs[hit], true);
  else
    carrier(page->vsegs[hit], true);
  sNet& n = page->nets[net];
  // The old squiggle's area is invalidated before its end moves and the new one after, otherwise
  // the old line would stay on screen.
  if (n.netflags & kSquiggle) pm::drawing::invalid_zag(window, net);
  n.netflags |= kSquiggle;
  // The end is put exactly on the segment: a press at (150,203) on a row at 200 gives (150,200).
  n.zag_ax = kind == kHitHseg ? p.x : v.cross;
  n.zag_ay = kind == kHitHseg ? v.cross : p.y;
  pm::drawing::invalid_zag(window, net);
  w.Update();
}

}  // namespace

void OnLButtonDown(MouseWindow& w, MouseTracker& tracker, UINT flags, POINT client) {
  if (g_substate == pm::procdata::kSubBoxResizeSide ||
      g_substate == pm::procdata::kSubBoxResizeTopBottom)
    return;
  const pm::uiresources::CommandId tool = current_drawing_tool();
  if (gp_cm == nullptr)
    AfxMessageBox(LoadMsgStr(kStrNoModelCurrentlyActive), MB_OK | MB_ICONEXCLAMATION);
  const sDiagr* entry = LiveEntry(w);
  if (!w.IsActiveChild() || entry == nullptr) return;
  // A second press during a box drag must leave before the page copy is freed, because that drag
  // took the copy for its own use.
  if (g_substate == pm::procdata::kSubBox && PointerLike(tool)) return;
  free_page_snapshot();
  POINT p0{}, p{};
  if (!Convert(w, true, client, &p0, &p)) return;
  g_lbd_mx = p.x;
  g_lbd_my = p.y;
  g_press_pending = 1;
  // Zooming comes before the tool is looked at, so in zoom mode an idle press zooms whatever tool
  // is chosen.
  if (w.ZoomRectMode() && g_substate == pm::procdata::kSubIdle) {
    ZoomToRectangle(w, tracker, client);
    return;
  }
  // For the remaining tools just the press point and the pending flag are recorded.
  if (!PointerLike(tool)) {
    if (tool == kToolSquiggle) SquigglePress(w, p0, p);
    return;
  }
  // Relinking spans several presses; going on to the hit test could start another drag and
  // overwrite its state.
  if (g_substate == pm::procdata::kSubRelinkStart || g_substate == pm::procdata::kSubRelinkEnd)
    return;
  int kind = -1;
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 1, 1, 1, &kind, nullptr);
  const HWND window = w.Handle();
  switch (kind) {
    case kHitBox:
      if (Box(hit) != nullptr) BoxPress(w, tracker, hit, flags, client, p);
      break;
    case kHitHseg:
    case kHitVseg:
      SegmentPress(w, kind, hit, p);
      break;
    case kHitLabel:
      LabelPress(w, hit, p0);
      break;
    case kHitSquiggle:
      LanePicturePress(w, hit, p);
      break;
    case kHitNote:
      TextPress(w, hit, p0);
      break;
    case kHitOrgNode:
      if (g_substate == pm::procdata::kSubIdle && hit > 0) {
        g_substate = pm::procdata::kSubOrgBoxPressed;
        g_editidx = hit;
      }
      pm::drawing::unhilite_selection(window);
      g_seltyp = -1;
      break;
    case kHitLeftBorder:
    case kHitTopBorder:
    case kHitRightBorder:
    case kHitBottomBorder:
      if (tool == kToolPointer) RubberBandSelection(w, tracker, tool, flags, client, *entry);
      break;
    case kHitNone:
      RubberBandSelection(w, tracker, tool, flags, client, *entry);
      break;
    default:
      // While some other operation is under way the selection is kept.
      if (g_substate == pm::procdata::kSubIdle) {
        pm::drawing::unhilite_selection(window);
        g_seltyp = -1;
      }
      break;
  }
}

}  // namespace pm::diagramwin
