/*
 * Changes the display state of one object on the page and draws the change. draw_obj turns a call
 * into an index and a motion using the remembered drag, checks that the object exists, and passes
 * it to the handler for its kind. A handler typically draws feedback for the old state, applies
 * the motion, draws the new state and stores it in the object's record. Labels and lane pictures
 * share one state field, and lane labels and separators are selected together. The drag and the
 * resize handle are process-wide, so one drag runs at a time.
 */
#include "modelstudio/drawing/core/object_drawing.h"

#include <cstdlib>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/feedback_parts.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/label_drawing.h"
#include "modelstudio/drawing/core/segment_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/geometry/segstore.h"

namespace pm::drawing {
namespace {

using namespace feedback;
using namespace pm::procdata::drawobj;

// The drag memory and the resize handle code, process-wide.
struct Drag {
  // The object being dragged and the last pointer position; each continued drag measures its
  // motion from there. After finished is set, further continue calls are ignored until a new
  // object starts a drag.
  long index = 0;
  long x = 0;
  long y = 0;
  bool finished = false;
};
Drag g_drag;
long g_handle = 0;

// Above 8 and not 17: the resize, move and repaint states.
bool Dragging(int state) { return state > 8 && state != 17; }

// Resizes the rectangle by the current handle code; smallest left and top
// `low`, sides at least 30 apart and inside the page grid.
void Resize(int* r, long dx, long dy, int low) {
  const sPage* p = Page();
  const int W = p->xcells, H = p->ycells;
  const long h = g_handle;
  int &L = r[0], &T = r[1], &R = r[2], &B = r[3];
  if (h == 46 || h == 33 || h == 43) {
    L += dx;
    if (L > R - 30) L = R - 30;
    if (L < low) L = low;
  }
  if (h == 44 || h == 35 || h == 45) {
    R += dx;
    if (R < L + 30) R = L + 30;
    if (R >= (W - 3) * 5) R = (W - 4) * 5;
  }
  if (h == 43 || h == 34 || h == 44) {
    T += dy;
    if (T > B - 30) T = B - 30;
    if (T < low) T = low;
  }
  if (h == 46 || h == 36 || h == 45) {
    B += dy;
    if (B < T + 30) B = T + 30;
    if (B >= (H - 3) * 5) B = (H - 4) * 5;
  }
  snapgridinc(&L, &T);
  snapgridinc(&R, &B);
}

// Moves the rectangle by the motion held within (low, low) and the grid
// cells `margin` from the right and bottom, then snaps its corners.
void Move(int* r, long dx, long dy, int low, int margin) {
  const sPage* p = Page();
  const int right = (p->xcells - margin) * 5, bottom = (p->ycells - margin) * 5;
  if (r[0] + dx < low) dx = low - r[0];
  if (r[1] + dy < low) dy = low - r[1];
  if (r[2] + dx > right) dx = right - r[2];
  if (r[3] + dy > bottom) dy = bottom - r[3];
  r[0] += dx;
  r[1] += dy;
  r[2] += dx;
  r[3] += dy;
  snapgrid(g_cww, &r[0], &r[1]);
  snapgrid(g_cww, &r[2], &r[3]);
}

void BoxObject(HWND w, long i, int nw, long x, long y, long dx, long dy) {
  sDab* d = Box(i);
  const int old = d->inuse;
  // An unchanged state is normally ignored, but a drag repeats its state with each motion and must
  // go through; so must state 2.
  if (!(Dragging(old) || nw == 2 || old != nw)) return;
  if (old == 0 || (old >= 3 && old <= 11) || old == 17) {
    draw_dab(w, i, old, x, y);
  } else if (old == 1) {
    if (nw == 11) {
      // The new state is stored before drawing, so code that reads the record during the draw
      // already sees the box as moving.
      d->inuse = 11;
      draw_dab(w, i, 0, x, y);
    } else if (Dragging(nw)) {
      d->inuse = static_cast<BYTE>(nw);
      draw_dab(w, i, 12, x, y);
    }
  } else if (old == 2 && nw != 2) {
    draw_dab(w, i, 2, x, y);
  }
  // The box is looked up again after drawing instead of relying on the pointer held across the
  // calls; if it is gone, the work ends here.
  if (!(d = Box(i))) return;
  if (nw == 0 || (nw >= 3 && nw <= 8) || nw == 17) {
    draw_dab(w, i, nw, x, y);
  } else if (nw == 1) {
    // A return to the normal state is painted only after a drag; otherwise the code above has
    // already dealt with the old feedback.
    if (Dragging(old)) draw_dab(w, i, 1, x, y);
  } else if (nw == 2) {
    draw_dab(w, i, 2, x, y);
  } else if (nw == 9 || nw == 10) {
    Resize(d->rect, dx, dy, 15);
    draw_dab(w, i, nw, x, y);
  } else if (nw == 11) {
    Move(d->rect, dx, dy, 15, 4);
    draw_dab(w, i, nw, x, y);
  }
  // Mode -1 handles the old feedback but leaves the stored state alone. Storing 0 also makes the
  // box unused for loops that test inuse.
  if (nw != -1 && (d = Box(i))) d->inuse = static_cast<BYTE>(nw);
}

void SegFeedback(HWND w, int orientation, long i, int state) {
  WindowTarget t(w);
  if (t.Ready()) draw_seg_feedback(t.Dc(), orientation, static_cast<int>(i), state, &t.At());
}

// Selecting a lane separator selects the lane's label with it.
void SelectLaneOfSeparator(HWND w, long i) {
  const sHseg* s = Hseg(i);
  const sNlink* link = s ? Link(s->lnk) : nullptr;
  // All bits of kLaneSeparator must be set, not just some of them.
  if (!link || (s->labd & kLaneSeparator) != kLaneSeparator) return;
  const int net = link->net;
  sNet* n = Net(net);
  if (!n || !IsLaneLabel(*n)) return;
  draw_net_label(w, net, 8);
  draw_net_picture(w, net, 8, 0, 0);
  if ((n = Net(net))) n->inuse = 8;
  invalid_zag(w, net);
  invalid_net_picture(w, net);
  g_seltyp = -1;
}

// Hseg or Vseg is dereferenced without a test, so the caller must have checked the index; draw_obj
// does so with Exists.
void SegmentObject(HWND w, int orientation, long i, int nw) {
  BYTE* state = orientation == kSegH ? &Hseg(i)->live : &Vseg(i)->live;
  const int old = *state;
  if (nw == old) return;
  const auto resize_cursor = [&] { orientation == kSegH ? SizeNS() : SizeWE(); };
  // A selected segment (3) keeps its state here whatever mode is asked for; only the cursor
  // changes.
  if (old == 3) {
    resize_cursor();
    return;
  }
  if (old == 2 || old == 6 || old == 7) SegFeedback(w, orientation, i, old);
  switch (nw) {
    case 2:
      resize_cursor();
      SegFeedback(w, orientation, i, 2);
      break;
    case 6:
    case 7:
      ToolCursor();
      SegFeedback(w, orientation, i, nw);
      break;
    case 3:
      SegFeedback(w, orientation, i, 3);
      if (orientation == kSegH) SelectLaneOfSeparator(w, i);
      break;
    // States 4 and 5 are stored without touching cursor or feedback.
    case 4:
    case 5:
      break;
    default:
      ToolCursor();
      break;
  }
  if (nw == -1) return;
  if (orientation == kSegH) {
    if (sHseg* s = Hseg(i)) s->live = static_cast<BYTE>(nw);
  } else if (sVseg* s = Vseg(i)) {
    s->live = static_cast<BYTE>(nw);
  }
}

// The separator of a lane label takes the selection with it.
void SelectSeparatorOfLane(HWND w, long net) {
  sNet* n = Net(net);
  if (!n || !IsLaneLabel(*n)) return;
  const int sep = find_lane_separator(Page(), static_cast<int>(net));
  if (sHseg* s = Hseg(sep)) {
    // The state is set directly: going through SegmentObject would call SelectLaneOfSeparator and
    // draw the label's selection a second time.
    s->live = 3;
    invalid_hseg(w, sep);
  }
  g_seltyp = -1;
}

void LabelObject(HWND w, long i, int nw, long x, long dx, long dy) {
  sNet* n = Net(i);
  const int old = n->inuse;
  // A selected label (8) does not drop back to state 7.
  if (old == 8 && nw == 7) return;
  if (!(old > 8 || old != nw)) return;
  if (old == 0 || old == 2 || old == 7 || old == 9 || old == 11) {
    draw_net_label(w, i, old);
  } else if (old == 1) {
    if (nw == 9 || nw == 11) {
      n->inuse = static_cast<BYTE>(nw);
      draw_net_label(w, i, 0);
    } else if (nw == 10 || (nw >= 12 && nw <= 16)) {
      n->inuse = static_cast<BYTE>(nw);
      draw_net_label(w, i, 12);
    }
  } else if (old == 8) {
    // Label and picture are selected as a pair, so the old feedback is drawn for both.
    draw_net_label(w, i, 8);
    draw_net_picture(w, i, 8, 0, 0);
  } else if (old == 17 || old == 19 || old == 20 || old == 21) {
    draw_net_picture(w, i, old, 0, 0);
  }
  if (!(n = Net(i))) return;
  const int W = Page()->xcells;
  switch (nw) {
    case 8:
      draw_net_label(w, i, 8);
      draw_net_picture(w, i, 8, 0, 0);
      SelectSeparatorOfLane(w, i);
      break;
    case 0:
      // Erasing ends with the repaint, as for the other kinds: it selects
      // no lane separator (a Delete would then remove the lane).
      ToolCursor();
      draw_net_label(w, i, 0);
      draw_net_picture(w, i, 0, 0, 0);
      break;
    case 1:
      if (old > 8) {
        // After a resize or move the text must be laid out again before the label is drawn in its
        // normal state.
        n->netflags |= kNetRelayout;
        draw_net_label(w, i, 1);
        draw_net_picture(w, i, 1, 0, 0);
      }
      ToolCursor();
      break;
    case 2:
      draw_net_label(w, i, 2);
      SizeWE();
      break;
    case 7:
      draw_net_label(w, i, 7);
      MoveCursor();
      break;
    case 9: {
      int &L = n->lab_rect[0], &R = n->lab_rect[2];
      // The side nearer the pointer follows it, the left one on a tie. With L 100, R 200, x 170
      // and dx 5, R becomes 205. The right side stays at least 10 from the left, the left at least
      // 15 from the right.
      if (std::labs(x - R) < std::labs(x - L)) {
        R += dx;
        if (R < L + 10) R = L + 10;
        if (R >= W * 5) R = (W - 1) * 5;
      } else {
        L += dx;
        if (L > R - 15) L = R - 15;
        if (L < 0) L = 0;
      }
      n->netflags |= kNetRelayout;
      draw_net_label(w, i, 9);
      SizeWE();
      break;
    }
    case 11:
      n->lab_rect[0] += dx;
      n->lab_rect[1] += dy;
      n->lab_rect[2] += dx;
      n->lab_rect[3] += dy;
      // On an arrow label zag_tx and zag_ty travel with the text. On a lane label these fields
      // hold the top left corner of the picture's frame, as PictureObject uses them, and moving
      // them alone would distort it.
      if (!IsLaneLabel(*n)) {
        n->zag_tx += dx;
        n->zag_ty += dy;
      }
      draw_net_label(w, i, 11);
      MoveCursor();
      break;
    default:
      ToolCursor();
      break;
  }
  if (nw != -1 && (n = Net(i))) n->inuse = static_cast<BYTE>(nw);
}

void PictureObject(HWND w, long i, int nw, long x, long y, long dx, long dy) {
  sNet* n = Net(i);
  const int old = n->inuse;
  if (!(Dragging(old) || old != nw)) return;
  const bool differs = old != nw;
  // The state field is shared with the label, so the old state may be one of the label's; its
  // feedback is then drawn with draw_net_label.
  if ((old == 0 || old == 2 || old == 7 || old == 9 || old == 10) && differs) {
    draw_net_label(w, i, old);
  } else if (old == 1) {
    if (nw == 21) {
      n->inuse = 21;
      draw_net_picture(w, i, 0, x, y);
    } else if (nw == 19) {
      n->inuse = 19;
      draw_net_picture(w, i, 12, x, y);
    }
  } else if (old == 8 && differs) {
    draw_net_picture(w, i, 8, x, y);
    draw_net_label(w, i, 8);
  } else if (old == 17 && differs) {
    draw_net_picture(w, i, 17, x, y);
  } else if (old == 19 || old == 21) {
    draw_net_picture(w, i, old, x, y);
  } else if (old == 20 && differs) {
    draw_net_picture(w, i, 20, x, y);
  }
  if (!(n = Net(i))) return;
  // The four zag fields serve as left, top, right and bottom of the picture. They are copied into
  // an array for Resize and Move, and store writes the result back before the picture is drawn.
  int frame[4] = {n->zag_tx, n->zag_ty, n->zag_ax, n->zag_ay};
  const auto store = [&] {
    n->zag_tx = frame[0];
    n->zag_ty = frame[1];
    n->zag_ax = frame[2];
    n->zag_ay = frame[3];
  };
  if ((nw == 0 || nw == 17) && differs) {
    draw_net_picture(w, i, nw, x, y);
  } else if (nw == 1) {
    if (old > 8) draw_net_picture(w, i, 1, x, y);
  } else if (nw == 8) {
    draw_net_label(w, i, 8);
    draw_net_picture(w, i, 8, x, y);
    SelectSeparatorOfLane(w, i);
  } else if (nw == 20) {
    draw_net_picture(w, i, 20, x, y);
  } else if (nw == 19) {
    Resize(frame, dx, dy, 10);
    store();
    draw_net_picture(w, i, 19, x, y);
  } else if (nw == 21) {
    Move(frame, dx, dy, 25, 6);
    store();
    draw_net_picture(w, i, 21, x, y);
  }
  if (nw != -1 && (n = Net(i))) n->inuse = static_cast<BYTE>(nw);
}

void TextObject(HWND w, long i, int nw, long dx, long dy) {
  sTxt* b = Txt(i);
  const int old = b->inuse;
  // A selected text block also withstands state 7, though the cursor still changes.
  if (old == 8 && nw == 7) {
    MoveCursor();
    return;
  }
  if (!(old > 8 || old != nw)) return;
  if (old == 0 || old == 2 || old == 7 || old == 8 || old == 11) {
    draw_txt_block(w, i, old);
  } else if (old == 1) {
    if (nw == 11) {
      b->inuse = 11;
      draw_txt_block(w, i, 0);
    } else if (nw > 8) {
      b->inuse = static_cast<BYTE>(nw);
      draw_txt_block(w, i, 12);
    }
  }
  if (!(b = Txt(i))) return;
  switch (nw) {
    case 0:
      draw_txt_block(w, i, 0);
      ToolCursor();
      break;
    case 1:
      if (old > 8) draw_txt_block(w, i, 1);
      ToolCursor();
      break;
    case 2:
    case 7:
    case 8:
      draw_txt_block(w, i, nw);
      MoveCursor();
      break;
    case 11:
      b->rect[0] += dx;
      b->rect[1] += dy;
      b->rect[2] += dx;
      b->rect[3] += dy;
      draw_txt_block(w, i, 11);
      MoveCursor();
      break;
    default:
      ToolCursor();
      break;
  }
  if (nw != -1 && (b = Txt(i))) b->inuse = static_cast<BYTE>(nw);
}

void LinkObject(HWND w, long i, int mode) {
  sPage* p = Page();
  WindowTarget t(w);
  if (!t.Ready()) return;
  HDC dc = t.Dc();
  HPEN pen;
  if (mode == 2) {
    // R2_NOT inverts the pixels, so drawing the same link again in mode 2 restores what was there.
    // Other modes paint it plainly in the text colour.
    SetROP2(dc, R2_NOT);
    pen = CreatePen(PS_SOLID, g_pwidewdt, RGB(0, 0, 0));
  } else {
    SetROP2(dc, R2_COPYPEN);
    pen = CreatePen(PS_SOLID, g_pnorwdt, g_drtxtcolor);
  }
  SelectObject(dc, pen);
  for (int s = 0; p->hsegs && s < p->nhsegs; ++s)
    if (p->hsegs[s].lnk == i) draw_hseg(dc, s, &t.At());
  for (int s = 0; p->vsegs && s < p->nvsegs; ++s)
    if (p->vsegs[s].lnk == i) draw_vseg(dc, s, &t.At());
  // Pen and drawing mode are put back first: the pen cannot be deleted while selected, and a
  // leftover R2_NOT would invert later drawing.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SetROP2(dc, R2_COPYPEN);
  DeleteObject(pen);
}

// The handlers use the record at once without a null test, so this check has to come before them.
// An unknown kind counts as missing.
bool Exists(long kind, long i) {
  switch (kind) {
    case kDrawBox:
      return Box(i) != nullptr;
    case kDrawHseg:
      return Hseg(i) != nullptr;
    case kDrawVseg:
      return Vseg(i) != nullptr;
    case kDrawLabel:
    case kDrawLanePicture:
      return Net(i) != nullptr;
    case kDrawTextBlock:
      return Txt(i) != nullptr;
    case kDrawLink:
      return Link(i) != nullptr;
    default:
      return false;
  }
}

}  // namespace

void ResetObjectDrawingState() {
  g_drag = Drag{};
  g_handle = 0;
}

DragMemory CurrentDragMemory() {
  return DragMemory{g_drag.index, g_drag.x, g_drag.y, g_drag.finished};
}

long cur_resize_handle(long code) {
  // -1 clears the code, 0 only reads it, and other values replace it: after 45, a call with 0
  // returns 45.
  if (code == -1)
    g_handle = 0;
  else if (code != 0)
    g_handle = code;
  return g_handle;
}

void draw_obj(HWND window, LONG kind, LONG index, int mode, LONG x, LONG y) {
  if (!window) return;
  const sDiagr* entry = Entry();
  // On a node tree diagram only text blocks can be drawn this way.
  if (entry && entry->kind == kDiagNodeTree && kind != kDrawTextBlock) return;
  long dx = 0, dy = 0;
  if (index == kDragContinue) {
    if (g_drag.finished) return;
    index = g_drag.index;
    // Motion is counted from the previous call, not from the start: pointer positions 100, 110,
    // 125 give dx 10 and then 15.
    dx = x - g_drag.x;
    dy = y - g_drag.y;
    g_drag.x = x;
    g_drag.y = y;
  } else if (index == kDragFinish) {
    // Finishing uses the last remembered position and zero motion, so the coordinates passed in
    // are ignored and the object stays where the last step put it.
    index = g_drag.index;
    x = g_drag.x;
    y = g_drag.y;
    g_drag.finished = true;
  } else {
    g_drag = Drag{index, x, y, false};
  }
  // The library calls this hook with indexes it does not check.
  if (!Exists(kind, index)) return;
  switch (kind) {
    case kDrawBox:
      BoxObject(window, index, mode, x, y, dx, dy);
      break;
    case kDrawHseg:
      SegmentObject(window, kSegH, index, mode);
      break;
    case kDrawVseg:
      SegmentObject(window, kSegV, index, mode);
      break;
    case kDrawLabel:
      LabelObject(window, index, mode, x, dx, dy);
      break;
    case kDrawLanePicture:
      PictureObject(window, index, mode, x, y, dx, dy);
      break;
    case kDrawTextBlock:
      TextObject(window, index, mode, dx, dy);
      break;
    case kDrawLink:
      LinkObject(window, index, mode);
      break;
    default:
      break;
  }
}

}  // namespace pm::drawing
