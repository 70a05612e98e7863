/*
 * Shows and removes transient highlights by inverting pixels, so a mark disappears when the same
 * shape is drawn again at the same coordinates. Static records remember the one rectangle, the one
 * border side and the drag limits, while boxes, labels, texts, links and segments keep their state
 * in the page tables. The highlight functions compare that stored state with the wanted one, draw
 * the difference and store the result. Changing a state without the matching draw or invalidation
 * leaves screen and memory out of step. The selection functions read the same bytes: 8 marks a
 * selected box, label or text, 3 a selected link or segment.
 */
#include "modelstudio/drawing/core/highlight_feedback.h"

#include <algorithm>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/feedback_parts.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/label_drawing.h"
#include "platform/core/messages.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/geometry/segstore.h"

namespace pm::drawing {
namespace {

using namespace feedback;

// One rectangle shown in one window.
struct Shown {
  long code = 0;  // mode of hilite_rect, border code of light_border; 0 nothing shown
  RECT rect{};
  HWND window = nullptr;
  _sCww* ww = nullptr;
};
// One rectangle and one border side are remembered for all windows together, so showing either in
// a second window first removes it from the first.
Shown g_rect;
Shown g_border;

// Limits of the current drag, set in phase 0 and read by the later phases. A negative low means
// the line moves freely.
struct DragRange {
  long orientation = 0;
  long low = 0;
  long high = 0;
};
DragRange g_range;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Draws the rectangle in the feedback style of the workspace's model.
void FeedbackRect(HWND window, _sCww* ww, const RECT& r) {
  // The workspace is a parameter because TakeDown must repeat the drawing under the workspace it
  // was first made with; another zoom or offset would hit other pixels and leave the old outline
  // standing.
  WindowTarget t(window, ww);
  if (!t.Ready()) return;
  const int block = ww && ww->model ? ww->model->hiblock : 0;
  set_feedback_pen(t.Dc(), 0, block);
  t.At().Rectangle(r.left, r.top, r.right, r.bottom);
  set_feedback_pen(t.Dc(), 1, block);
  SetROP2(t.Dc(), R2_COPYPEN);
}

// Removes what the memory shows (a window closed meanwhile is forgotten).
void TakeDown(Shown& s) {
  if (s.code != 0 && s.window) {
    // The handle of a destroyed window cannot be drawn on, and its pixels are gone with it, so
    // forgetting is enough.
    if (!IsWindow(s.window))
      s.window = nullptr;
    else
      FeedbackRect(s.window, s.ww, s.rect);
  }
  // With the code at 0 a second call draws nothing; without this it would invert the rectangle
  // back onto the screen.
  s.code = 0;
}

// Each side is a strip 30 units thick set just over the frame line. With g_xborder at 1000 the top
// strip (24) runs from x 30 to 995 and the right one (25) from 995 to 1025. An unknown code keeps
// the previous rectangle.
RECT BorderRect(long code, const RECT& previous) {
  const LONG xb = g_xborder, yb = g_yborder;
  switch (code) {
    case 23:
      return RECT{0, 30, 30, yb - 7};
    case 24:
      return RECT{30, 0, xb - 5, 30};
    case 25:
      return RECT{xb - 5, 30, xb + 25, yb - 7};
    case 26:
      return RECT{30, yb - 7, xb - 5, yb + 23};
    default:
      return previous;
  }
}

// Inverting drawing with the black stock pen on the window.
class Inverting {
 public:
  explicit Inverting(HWND window) : t_(window) {
    if (!t_.Ready()) return;
    // R2_NOT flips the pixels under the pen whatever its colour, which is why the same call both
    // draws and erases.
    SetROP2(t_.Dc(), R2_NOT);
    SelectObject(t_.Dc(), GetStockObject(BLACK_PEN));
  }
  ~Inverting() {
    // The destructor body runs before t_ is destroyed, so the context still exists here.
    if (t_.Ready()) SetROP2(t_.Dc(), R2_COPYPEN);
  }
  bool Ready() const { return t_.Ready(); }
  DrawAt& At() { return t_.At(); }

 private:
  WindowTarget t_;
};

void DigitizedLine(DrawAt& t) {
  t.MoveToEx(g_digstkx[0], g_digstky[0], nullptr);
  t.LineTo(g_digstkx[1], g_digstky[1]);
}

void Polyline(DrawAt& t) {
  // Stops at 64 points, the same limit that rubber_band_line applies before it stores one.
  const int n = std::min(g_digcnt, 64);
  t.MoveToEx(g_digstkx[0], g_digstky[0], nullptr);
  for (int i = 1; i < n; ++i) t.LineTo(g_digstkx[i], g_digstky[i]);
}

// One segment of either table as its start, end and fixed coordinate.
struct SegView {
  int a, b, c, link;
  BYTE* state;
};
// The state pointer leads into the page's table, so writing through it changes the segment itself.
// The caller must have checked the page and the index, as EachSegment's loops do for the index.
SegView View(int orientation, int i) {
  if (orientation == kSegH) {
    sHseg& s = Page()->hsegs[i];
    return {s.x1, s.x2, s.y, s.lnk, &s.live};
  }
  sVseg& s = Page()->vsegs[i];
  return {s.y1, s.y2, s.x, s.lnk, &s.live};
}

// A wide inverting pen for segments, made again when the width changes.
class SegmentPen {
 public:
  explicit SegmentPen(HDC dc) : dc_(dc) { SetROP2(dc_, R2_NOT); }
  ~SegmentPen() {
    // A pen still selected in a context cannot be deleted, so the stock pen goes in first. Callers
    // declare this object after their WindowTarget, so it is destroyed while the context is still
    // there.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SetROP2(dc_, R2_COPYPEN);
    if (pen_) DeleteObject(pen_);
  }
  void Width(int extra) {
    // The test on pen_ forces the first pen to be made even for an extra of 0, the initial value
    // of extra_.
    if (pen_ && extra == extra_) return;
    HPEN next = CreatePen(PS_SOLID, g_pwideboxwdt + extra, RGB(0, 0, 0));
    // The new pen replaces the old one in the context before the old one is deleted.
    SelectObject(dc_, next);
    if (pen_) DeleteObject(pen_);
    pen_ = next;
    extra_ = extra;
  }

 private:
  HDC dc_;
  HPEN pen_ = nullptr;
  int extra_ = 0;
};

int WidthOf(int link) {
  const sNlink* l = Link(link);
  return l ? l->width : 0;
}

// Walks the horizontal table, then the vertical one. It uses the page without a null check, so
// callers must have made sure that there is one.
template <class F>
void EachSegment(F&& f) {
  sPage* p = Page();
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) f(kSegH, i);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) f(kSegV, i);
}

}  // namespace

// Nothing is erased on the screen; a mark still shown stays until its area is repainted.
void ResetHighlightState() {
  g_rect = Shown{};
  g_border = Shown{};
  g_range = DragRange{};
}

void swap_longs(long* a, long* b) { std::swap(*a, *b); }

BOOL hilite_rect(HWND window, RECT* rect, long mode) {
  if (mode == -1) {
    if (window && window != g_rect.window) return FALSE;
    g_rect.code = 0;
    // Forgetting the window also makes the comparison below fail, so the same rectangle is drawn
    // afresh after a repaint has wiped it.
    g_rect.window = nullptr;
    g_rect.ww = nullptr;
    return FALSE;
  }
  if (mode == 2) {
    if (!rect || window != g_rect.window) return FALSE;
    *rect = g_rect.rect;
    return TRUE;
  }
  // A mouse move that stays on the same rectangle ends here, without erasing and drawing it again.
  if (window == g_rect.window && rect && Same(*rect, g_rect.rect)) return FALSE;
  TakeDown(g_rect);
  if (rect) {
    // Stored after TakeDown, which still needs the old coordinates to erase.
    g_rect.rect = *rect;
    if (mode >= 1 && window) {
      FeedbackRect(window, g_cww, *rect);
      g_rect.code = mode;
      g_rect.window = window;
      g_rect.ww = g_cww;
    }
  } else {
    g_rect.rect = RECT{};
  }
  return FALSE;
}

int light_border(HWND window, LONG code, RECT* rect) {
  if (code == -1) {
    if (window && window != g_border.window) return 0;
    g_border.code = 0;
    g_border.window = nullptr;
    g_border.ww = nullptr;
    // In a node tree the highlighted box is a hilite_rect rectangle, so forgetting or removing the
    // border does the same to it.
    if (NodeTreeWindow()) hilite_rect(window, nullptr, -1);
    return 0;
  }
  if (code == 0 && NodeTreeWindow()) hilite_rect(window, nullptr, 0);
  if (code == 2) {
    if (!rect || window != g_border.window) return 0;
    *rect = g_border.rect;
    return 1;
  }
  // Drawing the side that is already shown would invert it away, so a repeated call must stop
  // here.
  if (code == g_border.code && window == g_border.window) return 0;
  TakeDown(g_border);
  if (code != 0 && window) {
    // The old rectangle goes in as the fallback for a code without a side of its own.
    g_border.rect = BorderRect(code, g_border.rect);
    FeedbackRect(window, g_cww, g_border.rect);
    g_border.code = code;
    g_border.window = window;
    g_border.ww = g_cww;
  } else {
    g_border.rect = RECT{};
  }
  return 0;
}

void xor_drag_range(HWND window, long orientation, long x, long y, long phase, long lim1,
                    long lim2) {
  if (!window) return;
  if (phase == 0) {
    // The limits may come in either order: 300 and 100 are kept as 100 to 300, which std::clamp
    // needs, and a y of 350 is then held at 300. One negative limit switches the holding off.
    g_range = DragRange{orientation, std::min(lim1, lim2), std::max(lim1, lim2)};
    orientation == 1 ? SizeNS() : SizeWE();
  }
  Inverting t(window);
  if (!t.Ready()) return;
  // The old line is erased before the stored points change, since only the same coordinates invert
  // it back. Phase 0 has no old line to erase.
  if ((phase == 1 || phase == 2) && g_digcnt > 1) DigitizedLine(t.At());
  if (phase == 2) ToolCursor();
  if (phase != 0 && phase != 1) return;
  const bool held = g_range.low >= 0;
  if (g_range.orientation == 1) {
    if (held) y = std::clamp(y, g_range.low, g_range.high);
    // Only the coordinate across the segment moves; its two ends along the other axis stay as the
    // caller stored them.
    g_digstky[0] = g_digstky[1] = static_cast<int>(y);
  } else {
    if (held) x = std::clamp(x, g_range.low, g_range.high);
    g_digstkx[0] = g_digstkx[1] = static_cast<int>(x);
  }
  if (g_digcnt > 1) DigitizedLine(t.At());
}

void rubber_band_line(HWND window, long x, long y, long phase) {
  if (!window) return;
  Inverting t(window);
  if (!t.Ready()) return;
  // The polyline is erased whole with the old last point, then that point follows the mouse and
  // the polyline is drawn again. Phase 2 only erases.
  if ((phase == 1 || phase == 2) && g_digcnt >= 2) Polyline(t.At());
  if ((phase == 0 || phase == 1) && g_digcnt >= 1 && g_digcnt <= 64) {
    g_digstkx[g_digcnt - 1] = static_cast<int>(x);
    g_digstky[g_digcnt - 1] = static_cast<int>(y);
    // A single point is stored but gives no line yet.
    if (g_digcnt > 1) Polyline(t.At());
  }
}

void hilite_link(HWND window, long link, int mode) {
  sNlink* l = Link(link);
  if (!window || !l || NodeTreeWindow() || (mode != 1 && mode != 3) || l->inuse == 0) return;
  // The link keeps its own state beside that of its segments; count_selected_objects and
  // unhilite_selection read it.
  l->inuse = static_cast<BYTE>(mode);
  WindowTarget t(window);
  if (!t.Ready()) return;
  SegmentPen pen(t.Dc());
  pen.Width(l->width);
  EachSegment([&](int o, int i) {
    SegView v = View(o, i);
    if (v.link != link) return;
    // States 2 and 3 look the same on the screen, so 2 to 3 needs no drawing and 2 to 1 needs one
    // inversion to remove the mark.
    const int s = *v.state == 2 ? 3 : *v.state;
    if (s != mode) {
      // States 6 and 7 are drawn in their own way and are removed by repeating it. From 6 to mode
      // 3 that makes two draws, 6 off and the highlight on; from 6 to mode 1 only the first.
      if (s == 6 || s == 7) draw_seg_part(&t.At(), o, v.a, v.b, v.c, s, false);
      if ((s != 6 && s != 7) || mode == 3) draw_seg_part(&t.At(), o, v.a, v.b, v.c, 2, false);
    }
    *v.state = static_cast<BYTE>(mode);
  });
}

void hilite_net(HWND window, long net, int mode) {
  if (!window || !Page() || NodeTreeWindow() || (mode != 2 && mode != 3)) return;
  WindowTarget t(window);
  if (!t.Ready()) return;
  SegmentPen pen(t.Dc());
  EachSegment([&](int o, int i) {
    SegView v = View(o, i);
    // Segments of a selected link keep their highlight whichever net is pointed at.
    if (*v.state == 3) return;
    pen.Width(WidthOf(v.link));
    if (*v.state == 6 || *v.state == 7) {
      draw_seg_part(&t.At(), o, v.a, v.b, v.c, *v.state, false);
      *v.state = 1;
    }
    const sNlink* l = Link(v.link);
    if (l && l->net == net) {
      // One pass moves the highlight: segments of this net gain it unless they have it, and the
      // branch below takes it from segments of other nets.
      if (*v.state != 2 && *v.state != 3) draw_seg_part(&t.At(), o, v.a, v.b, v.c, 2, false);
      *v.state = static_cast<BYTE>(mode);
    } else if (*v.state == 2) {
      draw_seg_part(&t.At(), o, v.a, v.b, v.c, 2, false);
      *v.state = 1;
    }
  });
}

void unhilite_segs(HWND window, long kind, long except) {
  if (!window || !Page()) return;
  WindowTarget t(window);
  if (!t.Ready()) return;
  SegmentPen pen(t.Dc());
  EachSegment([&](int o, int i) {
    // A negative except spares no segment; otherwise the one at that index of the table named by
    // kind is left alone.
    if (except >= 0 && o == kind && i == except) return;
    SegView v = View(o, i);
    // 1 is the plain state and 3 belongs to the selection, which only hilite_link or
    // unhilite_selection takes down.
    if (*v.state == 1 || *v.state == 3) return;
    pen.Width(WidthOf(v.link));
    if (*v.state == 2) {
      draw_seg_part(&t.At(), o, v.a, v.b, v.c, 2, false);
      ToolCursor();
    } else if (*v.state == 6 || *v.state == 7) {
      draw_seg_part(&t.At(), o, v.a, v.b, v.c, *v.state, false);
    }
    *v.state = 1;
  });
}

void unhilite_dabs(HWND window, long box, int mode) {
  sPage* p = Page();
  sModel* m = Model();
  if (!window || !p || !m || NodeTreeWindow()) return;
  // A box already in the wanted state means the pointer has not left it, so nothing is redrawn.
  // Mode 2 skips this shortcut and always clears.
  if (const sDab* d = box >= 0 && mode != 2 ? Box(box) : nullptr; d && d->inuse == mode) {
    if (mode == 8 && m->movable) MoveCursor();
    return;
  }
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    const int s = p->dabs[i].inuse;
    // Only the passing states 2 to 7 and 17 are removed; a selected box, state 8, stays.
    if ((s < 2 || s > 7) && s != 17) continue;
    draw_dab(window, i, s, -1, -1);
    // The box is looked up again after the drawing call instead of keeping a pointer across it.
    if (sDab* d = Box(i)) d->inuse = 1;
  }
}

void unhilite_nets(HWND window, long net, int mode) {
  sPage* p = Page();
  if (!window || !p || NodeTreeWindow()) return;
  if (const sNet* n = net >= 0 && mode != 20 ? Net(net) : nullptr; n && n->inuse == mode) {
    if (mode == 8) MoveCursor();
    return;
  }
  for (int i = 0; p->nets && i < p->netslots; ++i) {
    const int s = p->nets[i].inuse;
    // Mode 20 skips the shortcut above so that other labels are still cleared, and the named one
    // is spared here.
    if (i == net && s == 20 && mode == 20) continue;
    if (s >= 2 && s <= 7) {
      draw_net_label(window, i, s);
      if (sNet* n = Net(i)) {
        n->inuse = 1;
        n->labflags &= static_cast<BYTE>(~0x20);
      }
      ToolCursor();
    } else if (s == 17 || s == 20 || (s >= 33 && s <= 36) || (s >= 43 && s <= 46)) {
      // These states mark the lane picture and not the label text, so the picture is redrawn and
      // its own labflags bit cleared.
      draw_net_picture(window, i, s, -1, -1);
      if (sNet* n = Net(i)) {
        n->inuse = 1;
        n->labflags &= static_cast<BYTE>(~0x40);
      }
      ToolCursor();
    }
  }
}

void unhilite_txts(HWND window, long text, int mode) {
  sPage* p = Page();
  if (!window || !p) return;
  if (const sTxt* b = text >= 0 ? Txt(text) : nullptr; b && b->inuse == mode) {
    if (mode == 8) MoveCursor();
    return;
  }
  for (int i = 0; p->notes && i < p->noteslots; ++i) {
    const int s = p->notes[i].inuse;
    if (s < 2 || s > 7) continue;
    draw_txt_block(window, i, s);
    if (sTxt* b = Txt(i)) b->inuse = 1;
    ToolCursor();
  }
}

void unhilite_selection(HWND window) {
  sPage* p = Page();
  if (!window || !p) return;
  const bool tree = NodeTreeWindow();
  // Type 7 is a link, 3 a label, 5 a text block, 0 a box, and -1 stands for a mixed selection that
  // needs every table searched.
  const long kind = g_seltyp, index = g_selidx;
  bool done = false;
  if (!tree) {
    if (kind == 7) {
      if (const sNlink* l = Link(index); l && l->inuse != 0) {
        hilite_link(window, index, 1);
        hilite_link_branches(window, index, 1);
      }
      done = true;
    } else if (kind == 3) {
      if (const sNet* n = Net(index); n && n->inuse == 8) {
        draw_net_label(window, index, 8);
        // Drawing label and picture once more in state 8 inverts the selection away without a
        // repaint.
        draw_net_picture(window, index, 8, 0, 0);
        if (sNet* again = Net(index)) again->inuse = 1;
      }
      done = true;
    } else if (kind == 5) {
      if (const sTxt* b = Txt(index); b && b->inuse == 8) {
        draw_txt_block(window, index, 8);
        if (sTxt* again = Txt(index)) again->inuse = 1;
      }
      done = true;
    }
  }
  if (!done) {
    if (!tree && kind == -1) {
      for (int i = 0; p->links && i < p->linkslots; ++i)
        if (p->links[i].inuse == 3) p->links[i].inuse = 1;
      for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
        if (p->hsegs[i].live == 3) {
          // The state is reset before the repaint that the invalidation leads to, so the segment
          // is painted plain.
          p->hsegs[i].live = 1;
          invalid_hseg(window, i);
        }
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
        if (p->vsegs[i].live == 3) {
          p->vsegs[i].live = 1;
          invalid_vseg(window, i);
        }
    }
    if (kind == 5 || kind == -1)
      for (int i = 0; p->notes && i < p->noteslots; ++i)
        if (p->notes[i].inuse == 8) {
          p->notes[i].inuse = 1;
          invalid_txt(window, i);
        }
    if (!tree && (kind == 3 || kind == -1))
      for (int i = 0; p->nets && i < p->netslots; ++i)
        if (p->nets[i].inuse == 8) {
          p->nets[i].inuse = 1;
          invalid_zag(window, i);
        }
    if (!tree && (kind == 0 || kind == -1))
      for (int i = 0; p->dabs && i < p->dabslots; ++i)
        if (p->dabs[i].inuse == 8) {
          p->dabs[i].inuse = 1;
          invalid_dab(g_cww->model, window, static_cast<long>(i));
        }
  }
  if (tree) return;
  light_border(window, 0, nullptr);
  // Repaints the invalidated areas now, so later inverting feedback starts from a current picture.
  // Node tree windows return earlier and wait for their normal paint.
  UpdateWindow(window);
}

BOOL any_object_selected() {
  sPage* p = Page();
  if (!g_cww || !p) return FALSE;
  const bool tree = NodeTreeWindow();
  if (!tree) {
    // A selected link is found through its segments, so the link table is not searched. In a node
    // tree only text blocks can count.
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
      if (p->hsegs[i].live == 3) return TRUE;
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
      if (p->vsegs[i].live == 3) return TRUE;
  }
  if (p->notesused > 0)
    for (int i = 0; p->notes && i < p->noteslots; ++i)
      if (p->notes[i].inuse == 8) return TRUE;
  if (tree) return FALSE;
  if (p->nnets > 0)
    for (int i = 0; p->nets && i < p->netslots; ++i)
      if (p->nets[i].inuse == 8) return TRUE;
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse == 8) return TRUE;
  return FALSE;
}

BOOL can_paste_here() {
  const sDiagr* entry = Entry();
  return g_cww && entry && entry->kind != kDiagNodeTree && g_cutpaste != -1;
}

int count_selected_objects() {
  sPage* p = Page();
  if (!p) return 0;
  int n = 0;
  for (int i = 0; p->dabs && i < p->dabslots; ++i) n += p->dabs[i].inuse == 8;
  for (int i = 0; p->nets && i < p->netslots; ++i) n += p->nets[i].inuse == 8;
  for (int i = 0; p->notes && i < p->noteslots; ++i) n += p->notes[i].inuse == 8;
  // Links are counted by their own state, so a link of four segments adds one and not four.
  for (int i = 0; p->links && i < p->linkslots; ++i) n += p->links[i].inuse == 3;
  return n;
}

}  // namespace pm::drawing
