/*
 * Draws one label, lane picture or text block on demand, outside a paint. Each draw function first
 * checks that its object exists. Modes 0 and 12 invalidate the area and let UpdateWindow paint it
 * while the object's inuse byte holds the mode; the old value goes back afterwards. The other
 * modes draw directly through a WindowTarget. Outlines and inversions use R2_NOT, so that a second
 * identical call removes them, and R2_COPYPEN is set again at the end. g_frame carries the handle
 * highlight from one call of draw_net_picture to the next.
 */
#include "modelstudio/drawing/core/label_drawing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/feedback_parts.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/squiggles.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/drawtxt.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/arrow_labels.h"

namespace pm::drawing {
namespace {

using namespace feedback;
using boxparts::ModelFont;

// The frame handle highlight drawn last (separate from the boxes').
struct FrameHighlight {
  char code = 0;
  long x = -1;
  long y = -1;
  long net = -1;
};
// Holds at most one highlight; code 0 means that no handle is lit, x = -1 that nothing is
// remembered.
FrameHighlight g_frame;

void Stock(HDC dc, int object) { SelectObject(dc, GetStockObject(object)); }

// The label's own colour wins, then the arrow's, then g_drtxtcolor. Lane labels skip the arrow
// step, because their icom can be a role id (see get_net_name) and must not index icoms.
COLORREF LabelColour(HDC dc, const sModel* m, const sNet& n) {
  if (!g_colrflg) return g_drtxtcolor;
  BYTE c = n.clr[0];
  if (c == kNoColour && !IsLaneLabel(n) && m->icoms && n.icom >= 0 && n.icom < m->icomslots)
    c = m->icoms[n.icom].clr[0];
  return c == kNoColour ? g_drtxtcolor : xv_color(dc, c, m->pal);
}

// Lays out (modes 1 and 2), measures (mode 3) or draws (mode 0) the text
// of the net's label through drawtxt; in an arrow label a word wider than
// the label breaks at its edge.
void LabelText(HDC dc, HFONT font, const sNet& n, const char* name, RECT* r, int align, int mode,
               DrawAt* t) {
  if (mode == 1 || mode == 2) return lay_net_label(dc, font, name, Page(), n, r, align, mode, t);
  // lay_text takes a writable buffer, and name may point at the model's own text, so it works on a
  // copy.
  std::string buf = name;
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), r, align,
                        mode | LabelBreaks(dc, Page(), n), t);
}

// Inverts the border only, since the null brush leaves the inside alone. The raster mode stays at
// R2_NOT; the caller sets it back.
void Outline(HDC dc, DrawAt* t, const int* r) {
  SetROP2(dc, R2_NOT);
  Stock(dc, BLACK_PEN);
  Stock(dc, NULL_BRUSH);
  t->Rectangle(r[0], r[1], r[2], r[3]);
}
// Unlike Outline, the black brush makes R2_NOT invert the whole area, text included.
void Inverted(HDC dc, DrawAt* t, const int* r) {
  Stock(dc, BLACK_BRUSH);
  Stock(dc, BLACK_PEN);
  SetROP2(dc, R2_NOT);
  t->Rectangle(r[0], r[1], r[2], r[3]);
}

// Draws in the raster mode that the caller has set. The picture itself appears in mode 1 only; the
// other modes give just the frame. The id goes with _rcInst for lanes_by_udf 1 and to the role
// dictionary for 2.
void FrameSteps(HDC dc, DrawAt* t, const sPage* p, const sNet& n, int mode, long id) {
  HPEN pen = CreatePen(PS_SOLID, 0, g_drtxtcolor);
  SelectObject(dc, pen);
  Stock(dc, NULL_BRUSH);
  t->Rectangle(n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay);
  if (mode == 1) {
    const RECT frame{n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay};
    if (p->lanes_by_udf == 1)
      t->DrawBitmap(_rcInst, static_cast<UINT>(id), &frame, 0);
    else if (p->lanes_by_udf == 2)
      t->DrawRoleDictDIB(id, &frame, 0, 1);
  }
  // The pen must be out of the DC before DeleteObject, which does not delete a selected object.
  Stock(dc, BLACK_PEN);
  DeleteObject(pen);
}

// The callers pass a null t to learn just the code of the handle under the point, and a target to
// have the handle drawn as well.
char FrameHandle(const sNet* n, long x, long y, DrawAt* t) {
  return n ? edge_handle_at(x, y, n->zag_tx, n->zag_ty, n->zag_ax, n->zag_ay, t) : 0;
}

// The handle highlight of a lane picture under (x, y), or its removal for
// (-1, -1), remembered so that the next call can take it down.
void FrameHighlightAt(DrawAt* t, long net, long x, long y) {
  if (x == -1 || y == -1) {
    const sNet* kept = Net(g_frame.net);
    // The point is probed again before the inverting redraw: if it no longer hits the handle that
    // was lit, the redraw would mark another one instead of removing the old.
    if (g_frame.x != -1 && kept &&
        FrameHandle(kept, g_frame.x, g_frame.y, nullptr) == g_frame.code) {
      FrameHandle(kept, g_frame.x, g_frame.y, t);
      g_frame = FrameHighlight{};
      ToolCursor();
    }
    return;
  }
  if (x == g_frame.x && y == g_frame.y) return;
  const sNet* n = Net(net);
  // Moving within the same handle of the same net must draw nothing, as a second inversion would
  // erase the highlight.
  if (!n || (FrameHandle(n, x, y, nullptr) == g_frame.code && net == g_frame.net)) return;
  const sNet* kept = Net(g_frame.net);
  // The old highlight goes first, drawn once more to cancel itself out.
  if (g_frame.code != 0 && g_frame.x != -1 && kept) FrameHandle(kept, g_frame.x, g_frame.y, t);
  // A point off the handles is remembered with code 0, so the next call has nothing to take down.
  g_frame.code = FrameHandle(n, x, y, t);
  g_frame.x = x;
  g_frame.y = y;
  g_frame.net = net;
}

// The two marker values are compared as pointers, not by content; they stand for texts kept in the
// model. The result may be null.
const char* BlockText(const sModel* m, const sTxt& b) {
  return b.text == kNoteViewpoint ? m->viewpoint : b.text == kNotePurpose ? m->purpose : b.text;
}

}  // namespace

void ResetLabelDrawingState() { g_frame = FrameHighlight{}; }

// Mode 1 lays the label out afresh and draws it, 2 and 9 to 11 outline it, 7 and 8 invert it, and
// unlisted modes draw nothing. With showarrnames off, lane labels are left out too.
void draw_net_label(HWND window, long net, int mode) {
  sModel* m = Model();
  sNet* n = Net(net);
  if (!window || !m || !n || NodeTreeWindow() || !m->showarrnames || n->icom == -1) return;
  adj_lab_onto_dgr(n, g_xborder, g_yborder);
  // Held by pointer so that the repaint modes can end the direct drawing before the synchronous
  // paint starts.
  auto target = std::make_unique<WindowTarget>(window);
  if (!target->Ready()) return;
  HDC dc = target->Dc();
  DrawAt* t = &target->At();
  Stock(dc, BLACK_BRUSH);
  const HFONT font = ModelFont(m, n->fnt);
  switch (mode) {
    case 0:
    case 12: {
      ToolCursor();
      RECT r{n->lab_rect[0], n->lab_rect[1], n->lab_rect[2], n->lab_rect[3]};
      // The measured text, not just the stored rectangle, sets the area to erase, so that a name
      // which has outgrown its label is covered.
      if (const char* name = get_net_name(g_cww, net)) {
        HGDIOBJ before = boxparts::SelectFont(dc, font);
        SetTextColor(dc, LabelColour(dc, m, *n));
        LabelText(dc, font, *n, name, &r, 4, 3, t);
        if (before) SelectObject(dc, before);
      }
      // The margin is added in model units, before the conversion: {100, 50, 200, 70} becomes {97,
      // 47, 205, 73}.
      r.left -= 3;
      r.top -= 3;
      r.right += 5;
      r.bottom += 3;
      // Must come before target.reset(), after which t points at nothing.
      t->LPtoDP(reinterpret_cast<POINT*>(&r), 2);
      // paint_net_labels skips a net whose inuse is 0, so mode 0 takes the label off the screen;
      // 12 has it drawn without the selected look.
      const BYTE before = n->inuse;
      n->inuse = static_cast<BYTE>(mode);
      target.reset();
      // The squiggle can reach outside the label's rectangle and needs its own invalidation.
      if (n->netflags & kNetSquiggle) invalid_zag(window, net);
      InvalidateRect(window, &r, TRUE);
      UpdateWindow(window);
      // The paint may have moved the table: look the net up again.
      if (sNet* again = Net(net)) again->inuse = before;
      return;
    }
    case 1: {
      ToolCursor();
      SetROP2(dc, R2_COPYPEN);
      HPEN pen = CreatePen(PS_SOLID, 0, g_drtxtcolor);
      SelectObject(dc, pen);
      if (n->labflags != 0) {
        const COLORREF colour = LabelColour(dc, m, *n);
        SetTextColor(dc, colour);
        if (const char* name = get_net_name(g_cww, net)) {
          HGDIOBJ before = boxparts::SelectFont(dc, font);
          SetBkMode(dc, TRANSPARENT);
          // The layout happens here, so the pending request is dropped; otherwise the next paint
          // would lay the label out again.
          n->netflags &= static_cast<BYTE>(~kNetRelayout);
          g_fudge = GetTextCharacterExtra(dc) + 1;
          RECT r{n->lab_rect[0], n->lab_rect[1], n->lab_rect[2], n->lab_rect[3]};
          // kStateOneLine selects layout mode 2 for this one time, since adj_net_squiggle clears
          // the bit below.
          if (n->inuse & kStateOneLine)
            LabelText(dc, font, *n, name, &r, 0, 2, t);
          else
            LabelText(dc, font, *n, name, &r, 4, 1, t);
          // Stored before adj_net_squiggle, which works from lab_rect and not from r.
          n->lab_rect[0] = r.left;
          n->lab_rect[1] = r.top;
          n->lab_rect[2] = r.right;
          n->lab_rect[3] = r.bottom;
          adj_net_squiggle(net);
          LabelText(dc, font, *n, name, &r, 0, 0, t);
          if (before) SelectObject(dc, before);
        }
        // Comes after the layout, because adj_net_squiggle may have moved the label end.
        if (n->netflags & kNetSquiggle)
          draw_squiggle(dc, n->zag_tx, n->zag_ty, n->zag_ax, n->zag_ay, colour, t);
        // Overwrites the whole byte, so a selected state ends here as well.
        n->inuse = 1;
      }
      Stock(dc, BLACK_PEN);
      DeleteObject(pen);
      break;
    }
    case 2:
    case 9:
    case 10:
    case 11:
      if (mode == 11)
        MoveCursor();
      else
        SizeWE();
      Outline(dc, t, n->lab_rect);
      break;
    case 7:
    case 8:
      MoveCursor();
      Inverted(dc, t, n->lab_rect);
      break;
    default:
      break;
  }
  SetROP2(dc, R2_COPYPEN);
}

// (zag_tx, zag_ty) is the label end and (zag_ax, zag_ay) the far end. An arrow label's end is
// first moved from the interior to an edge, then clamped to the rectangle. For a lane these fields
// frame its picture, so they stay as they are.
void adj_net_squiggle(long net) {
  sNet* n = Net(net);
  if (!n) return;
  n->inuse &= static_cast<BYTE>(~kStateOneLine);
  const bool lane = IsLaneLabel(*n);
  const int L = n->lab_rect[0], T = n->lab_rect[1], R = n->lab_rect[2], B = n->lab_rect[3];
  // Being strictly inside also guarantees that R - L and B - T are not zero in the divisions.
  if (!lane && n->zag_tx > L && n->zag_tx < R && n->zag_ty > T && n->zag_ty < B) {
    double fx = static_cast<double>(n->zag_tx - L) / (R - L);
    double fy = static_cast<double>(n->zag_ty - T) / (B - T);
    // Relative distances to the nearer edges decide between a horizontal and a vertical edge; the
    // far end then picks which of the two. In {0, 0, 100, 20}, point (90, 8) gives fx 0.1 and fy
    // 0.4, so x moves: to 0 if zag_ax is below 0, else to 100.
    if (fx > 0.5) fx = 1 - fx;
    if (fy > 0.5) fy = 1 - fy;
    if (fy < fx)
      n->zag_ty = n->zag_ay < T ? T : B;
    else
      n->zag_tx = n->zag_ax < L ? L : R;
  }
  adj_lab_txt_org(static_cast<int>(net));
  if (sNet* again = Net(net); again && !lane) {
    const int* r = again->lab_rect;
    // Catches an end left outside by a label that shrank or moved: with {0, 0, 100, 20}, (120, 8)
    // becomes (100, 8).
    again->zag_tx = std::max(r[0], std::min(again->zag_tx, r[2]));
    again->zag_ty = std::max(r[1], std::min(again->zag_ty, r[3]));
  }
}

// Applies to lane labels with a picture in a swim lane diagram only; the zag fields are the
// corners of the picture's frame. Modes that are not handled draw nothing.
void draw_net_picture(HWND window, long net, int mode, long x, long y) {
  sModel* m = Model();
  sPage* p = Page();
  sNet* n = Net(net);
  const sDiagr* entry = Entry();
  if (!window || !m || !n || !entry || !IsLaneLabel(*n) || entry->kind == kDiagNodeTree ||
      entry->meth != kMethSwimLane || !(n->labflags & kLanePicture))
    return;
  const long id = get_lane_bitmap(g_cww, net);
  if (id < 0) return;
  if (mode == 0 || mode == 12) {
    const BYTE before = n->inuse;
    n->inuse = static_cast<BYTE>(mode);
    invalid_net_picture(window, net);
    UpdateWindow(window);
    if (sNet* again = Net(net)) again->inuse = before;
    return;
  }
  WindowTarget target(window);
  if (!target.Ready()) return;
  HDC dc = target.Dc();
  DrawAt* t = &target.At();
  Stock(dc, BLACK_BRUSH);
  // Other modes drop the remembered highlight without redrawing it, so the next mode 20 call
  // starts with nothing to remove.
  if (mode != 20) g_frame = FrameHighlight{};
  switch (mode) {
    case 1:
      ToolCursor();
      SetROP2(dc, R2_COPYPEN);
      FrameSteps(dc, t, p, *n, mode, id);
      break;
    case 8:
    case 17:
      MoveCursor();
      set_feedback_pen(dc, 0, m->hiblock);
      t->Rectangle(n->zag_tx + 10, n->zag_ty + 10, n->zag_ax - 10, n->zag_ay - 10);
      set_feedback_pen(dc, 1, m->hiblock);
      break;
    case 20: {
      // FrameHighlightAt erases by repeating its drawing, so the raster mode and pen width must
      // match those of the call that drew the highlight.
      SetROP2(dc, R2_NOT);
      HPEN wide = CreatePen(PS_SOLID, g_pwideboxwdt, RGB(0, 0, 0));
      SelectObject(dc, wide);
      FrameHighlightAt(t, net, x, y);
      Stock(dc, BLACK_PEN);
      DeleteObject(wide);
      break;
    }
    default:
      // FrameSteps leaves the picture out in these modes, and under R2_NOT the same mode again
      // removes the frame.
      if (mode == 19 || mode == 21 || (mode >= 33 && mode <= 36) || (mode >= 43 && mode <= 46)) {
        SetROP2(dc, R2_NOT);
        FrameSteps(dc, t, p, *n, mode, id);
      }
      break;
  }
  SetROP2(dc, R2_COPYPEN);
}

void draw_txt_block(HWND window, long text, int mode) {
  sModel* m = Model();
  sTxt* b = Txt(text);
  if (!window || !m || !b) return;
  if (mode == 0 || mode == 12) {
    ToolCursor();
    invalid_txt(window, text);
    // The mode stands in inuse only while UpdateWindow paints; b is not used after that, and the
    // block is looked up again.
    const BYTE before = b->inuse;
    b->inuse = static_cast<BYTE>(mode);
    UpdateWindow(window);
    if (sTxt* again = Txt(text)) again->inuse = before;
    return;
  }
  WindowTarget target(window);
  if (!target.Ready()) return;
  HDC dc = target.Dc();
  DrawAt* t = &target.At();
  Stock(dc, NULL_BRUSH);
  switch (mode) {
    case 1: {
      ToolCursor();
      SetROP2(dc, R2_COPYPEN);
      HPEN pen = CreatePen(PS_SOLID, 0, g_drtxtcolor);
      SelectObject(dc, pen);
      SetTextColor(dc, g_drtxtcolor);
      if (const char* own = BlockText(m, *b)) {
        SetBkMode(dc, TRANSPARENT);
        // Drawn into twice the width, so that the text is never broken at
        // blanks that the measured width just holds.
        RECT r{b->rect[0], b->rect[1], b->rect[2] + (b->rect[2] - b->rect[0]), b->rect[3]};
        // The model's dispcolors decides here, not g_colrflg as for labels; the default colour is
        // put back after the text.
        if (m->dispcolors && b->clr != kNoColour) SetTextColor(dc, xv_color(dc, b->clr, m->pal));
        if (*own) {
          std::string buf = own;
          pm::drawing::lay_text(dc, ModelFont(m, b->fnt), buf.data(), static_cast<int>(buf.size()),
                                &r, 0, 6, t);
        }
        SetTextColor(dc, g_drtxtcolor);
      }
      b->inuse = 1;
      Stock(dc, BLACK_PEN);
      DeleteObject(pen);
      break;
    }
    case 7:
    case 8:
      if (mode == 7) MoveCursor();
      Inverted(dc, t, b->rect);
      break;
    case 2:
    case 9:
    case 10:
    case 11:
      if (mode == 9 || mode == 10)
        SizeWE();
      else
        MoveCursor();
      Outline(dc, t, b->rect);
      break;
    default:
      break;
  }
  SetROP2(dc, R2_COPYPEN);
}

}  // namespace pm::drawing
