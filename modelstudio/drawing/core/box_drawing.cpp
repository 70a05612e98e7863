/*
 * Draws a single box straight onto a window, with a mode number choosing between its full look, a
 * forced repaint and the editor's temporary marks. draw_dab is the way in: it checks the box
 * against the page of g_cww, opens a DisplayAt on the window and hands the work to the helpers
 * above it. The normal look and the move and resize outlines share OutlineSteps; the outlines and
 * handle marks are drawn inverted, so drawing the same one twice removes it. That makes g_hilite
 * essential: it holds between calls what must be redrawn to erase the last handle mark. The
 * shadow, the UDP marker and the handle finder work on a DrawAt given by the caller and keep no
 * state of their own.
 */
#include "modelstudio/drawing/core/box_drawing.h"

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/box_texts.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/workspace_diagram.h"

using pm::drawing::boxparts::Activity;
using pm::drawing::boxparts::Line;

namespace {

// The handle highlight drawn last, shared by every window.
struct Highlight {
  // Zero means that nothing is highlighted. Real handle codes start at 33, so the first hover over
  // a box differs from it and gets drawn.
  char code = 0;
  // The point that first produced the code. It stays put while the mouse moves on within the same
  // handle, since any point of that handle redraws the same mark.
  long x = -1;
  long y = -1;
  long box = -1;
};
Highlight g_hilite;

// Slots below ndabs are activity boxes and the rest, up to dabslots, are other boxes; both kinds
// are valid here. The -1 of an empty highlight gives null, which HandleHighlight relies on.
sDab* BoxOf(const _sCww* ww, long box) {
  if (!ww || !ww->page || !ww->page->dabs || box < 0 || box >= ww->page->dabslots) return nullptr;
  return &ww->page->dabs[box];
}

// With a null instance LoadCursor returns a shared system cursor, so there is nothing to destroy
// afterwards.
void ShowCursor(LPCSTR id) { SetCursor(LoadCursor(nullptr, id)); }

void ToolCursor() { pm::drawing::set_app_cursor(nullptr); }

// An option counts as switched on while no settings object exists.
bool Setting(BOOL (pm::drawing::DrawingSettings::*get)() const) {
  const pm::drawing::DrawingSettings* s = pm::drawing::CurrentDrawingSettings();
  return s ? (s->*get)() != FALSE : true;
}

void Stock(HDC dc, int index) { SelectObject(dc, GetStockObject(index)); }

// Expects a checked box and model, and the raster mode already set by draw_dab. Mode 1 draws in
// the box's colours with marks and texts; in the other modes a thin pen and a hollow brush leave
// the inside untouched, so an inverted outline can be undone by repeating it.
void OutlineSteps(HDC dc, DrawAt* t, _sCww* ww, sDiagr* entry, long box, int mode) {
  sModel* m = ww->model;
  sDab& d = ww->page->dabs[box];
  const long L = d.rect[0], T = d.rect[1], R = d.rect[2], B = d.rect[3];
  const bool activity_box = box < ww->page->ndabs;
  const sActiv* act = Activity(m, d.actid);
  HPEN pen = nullptr;
  HBRUSH fill = nullptr;
  COLORREF marker = g_drtxtcolor;
  BYTE line = kNoColour;
  if (mode != 1) {
    pen = CreatePen(PS_SOLID, 0, g_drtxtcolor);
    Stock(dc, NULL_BRUSH);
  } else if (!g_colrflg) {
    pen = CreatePen(PS_SOLID, g_pnorwdt, g_drtxtcolor);
    Stock(dc, NULL_BRUSH);
  } else {
    const BYTE f = get_box_fill_colour(static_cast<int>(box), ww);
    line = get_box_line_colour(static_cast<int>(box), ww);
    // A fill outside the palette creates no brush, and the hollow one selected by draw_dab stays
    // in force.
    if (f < m->npal) {
      fill = CreateSolidBrush(xv_color(dc, f, m->pal));
      SelectObject(dc, fill);
    }
    if (line < m->npal) marker = xv_color(dc, line, m->pal);
    pen = CreatePen(PS_SOLID, g_pnorwdt, marker);
  }
  SelectObject(dc, pen);
  const BYTE o = act ? act->boxtype : 0;
  switch (entry->meth) {
    case kMethDfd:
      if (activity_box) {
        t->RoundRect(L, T, R, B, 20, 20);
      } else {
        // The fill goes down first without a border, because the edges are then drawn one by one
        // and a data store has no right edge.
        Stock(dc, NULL_PEN);
        t->Rectangle(L, T, R, B);
        SelectObject(dc, pen);
        if (o == 4) {
          Line(t, L + 10, T, L + 10, B);
          t->MoveToEx(R, T, nullptr);
          t->LineTo(L, T);
          t->LineTo(L, B);
          t->LineTo(R, B);
        } else {
          // Two further top and left edges are set in by w and 2w. A pen width of 6 gives w = 3,
          // while widths up to 3 give 1, so the lines never coincide.
          const long w = g_pnorwdt / 2 > 1 ? g_pnorwdt / 2 : 1;
          t->MoveToEx(R, T, nullptr);
          t->LineTo(L, T);
          t->LineTo(L, B);
          t->LineTo(R, B);
          t->LineTo(R, T);
          t->MoveToEx(R, T + w, nullptr);
          t->LineTo(L + w, T + w);
          t->LineTo(L + w, B);
          t->MoveToEx(R, T + 2 * w, nullptr);
          t->LineTo(L + 2 * w, T + 2 * w);
          t->LineTo(L + 2 * w, B);
        }
      }
      break;
    case kMethOrgChart:
      break;
    default:
      t->Rectangle(L, T, R, B);
      break;
  }
  if (fill) {
    // GDI does not delete a brush that is still selected, so a stock brush takes its place first.
    Stock(dc, NULL_BRUSH);
    DeleteObject(fill);
  }
  // The stroke across the top left corner marks an activity that has no decomposition diagram.
  // Paper follows the print setting, the screen follows the model's own flag.
  if (entry->meth <= kMethIdef3 && activity_box && act && get_dgr_of_actid(d.actid) < 0) {
    const bool on =
        g_printing ? Setting(&pm::drawing::DrawingSettings::GetPrintPing) : m->ping == 1;
    if (on) Line(t, L, T + 10, L + 10, T);
  }
  const bool marker_on = g_printing ? Setting(&pm::drawing::DrawingSettings::GetPrintUDPMarker)
                                    : Setting(&pm::drawing::DrawingSettings::GetShowUDPMarker);
  if (marker_on && act) {
    const sActiv* u = act;
    // Kinds 2 to 4 refer to another activity, so that one's UDP values decide; if it can't be
    // found, the box's own activity does.
    if (act->kind >= 2 && act->kind <= 4)
      if (const sActiv* r = Activity(m, act->orig)) u = r;
    if (u->udis && u->nudis)
      draw_udp_marker(t, &d, marker, 0, entry->meth == kMethDfd && activity_box ? 1 : 0);
  }
  if (mode == 1) {
    if (g_colrflg && line < m->npal) SetTextColor(dc, marker);
    draw_box_texts(dc, box, 1, t);
  }
  // The pen must leave the DC before it can be deleted.
  Stock(dc, BLACK_PEN);
  DeleteObject(pen);
}

// The two set_feedback_pen calls form a pair around the drawing: 0 opens the feedback state and 1
// closes it, with the same block value.
void Triangle(HDC dc, DrawAt* t, int block, POINT a, POINT b, POINT c) {
  POINT pts[3] = {a, b, c};
  set_feedback_pen(dc, 0, block);
  t->PolygonNC(pts, 3);
  set_feedback_pen(dc, 1, block);
}

void FeedbackRect(HDC dc, DrawAt* t, int block, long l, long tp, long r, long b) {
  set_feedback_pen(dc, 0, block);
  t->Rectangle(l, tp, r, b);
  set_feedback_pen(dc, 1, block);
}

void Forget() { g_hilite = Highlight{}; }

// Moves the inverted handle mark to the handle under (x, y), or removes it when either coordinate
// is -1. Drawing a mark a second time under R2_NOT brings the old pixels back.
void HandleHighlight(HDC dc, DrawAt* t, _sCww* ww, long box, long x, long y) {
  HPEN wide = CreatePen(PS_SOLID, g_pwideboxwdt, RGB(0, 0, 0));
  SelectObject(dc, wide);
  SetROP2(dc, R2_NOT);
  if (x == -1 || y == -1) {
    const sDab* kept = BoxOf(ww, g_hilite.box);
    // The old mark is redrawn only if the remembered point still falls on the remembered handle;
    // after a change of the box's size it could land elsewhere and add a mark instead of removing
    // one.
    if (g_hilite.x != -1 && kept &&
        dab_edge_handle_at(kept, g_hilite.x, g_hilite.y, nullptr) == g_hilite.code) {
      dab_edge_handle_at(kept, g_hilite.x, g_hilite.y, t);
      Forget();
      // This has to come last, as the handle finder sets a sizing cursor whenever it is called,
      // even for erasing.
      ToolCursor();
    }
  } else if (x != g_hilite.x || y != g_hilite.y) {
    const sDab* d = BoxOf(ww, box);
    // Moving within one handle draws nothing, which avoids flicker. The null target asks for the
    // code alone, though the cursor is still set.
    if (d && (dab_edge_handle_at(d, x, y, nullptr) != g_hilite.code || box != g_hilite.box)) {
      const sDab* kept = BoxOf(ww, g_hilite.box);
      // The old mark goes before the new one is drawn, using the old box, which may differ from
      // the new one.
      if (g_hilite.code != 0 && g_hilite.x != -1 && kept)
        dab_edge_handle_at(kept, g_hilite.x, g_hilite.y, t);
      g_hilite.code = dab_edge_handle_at(d, x, y, t);
      g_hilite.x = x;
      g_hilite.y = y;
      g_hilite.box = box;
    }
  }
  Stock(dc, BLACK_PEN);
  DeleteObject(wide);
}

}  // namespace

namespace pm::drawing {
void ResetBoxDrawingState() { Forget(); }
}  // namespace pm::drawing

// The box is looked up in g_cww while the DC comes from window, so the two must belong together.
// Only mode 2 uses x and y. Node trees are ignored, as are modes not listed below.
void draw_dab(HWND window, long box, int mode, long x, long y) {
  _sCww* ww = g_cww;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  if (!window || !ww || !entry || entry->kind == kDiagNodeTree) return;
  sDab* d = BoxOf(ww, box);
  if (!d || !ww->model) return;
  DisplayAt at(window);
  HDC dc = at.GetDC();
  if (!dc || at.SetCww(ww) != 0) return;
  Stock(dc, BLACK_BRUSH);
  // Any mode but hovering drops the remembered mark without erasing it, so a later hover starts
  // afresh.
  if (mode != 2) Forget();
  sModel* m = ww->model;
  const LONG L = d->rect[0], T = d->rect[1], R = d->rect[2], B = d->rect[3];
  const int block = m->hiblock;
  switch (mode) {
    case 0:
    case 12: {
      // The mode is lent to inuse for one synchronous paint: paint_boxes skips a box with 0 and
      // PaintBox leaves at once on 12, so the area is repainted without the box. UpdateWindow must
      // run before the old value returns.
      const BYTE before = d->inuse;
      d->inuse = static_cast<BYTE>(mode);
      pm::drawing::invalid_dab(m, window, static_cast<int>(box));
      UpdateWindow(window);
      // The paint may have moved the table: look the box up again.
      if (sDab* again = BoxOf(ww, box)) again->inuse = before;
      break;
    }
    case 1:
      ToolCursor();
      SetROP2(dc, R2_COPYPEN);
      SetBkMode(dc, TRANSPARENT);
      draw_dab_shadow(dc, box, &at);
      Stock(dc, NULL_BRUSH);
      OutlineSteps(dc, &at, ww, entry, box, mode);
      break;
    case 2:
      HandleHighlight(dc, &at, ww, box, x, y);
      break;
    case 3:
      // Modes 3 to 6 point from the left, top, right and bottom side to the centre. For a box from
      // (0, 0) to (100, 60) mode 3 joins (5, 5), (5, 55) and (50, 30).
      Triangle(dc, &at, block, {L + 5, T + 5}, {L + 5, B - 5}, {(L + R) / 2, (T + B) / 2});
      break;
    case 4:
      Triangle(dc, &at, block, {R - 5, T + 5}, {L + 5, T + 5}, {(L + R) / 2, (T + B) / 2});
      break;
    case 5:
      Triangle(dc, &at, block, {R - 5, B - 5}, {R - 5, T + 5}, {(L + R) / 2, (T + B) / 2});
      break;
    case 6:
      Triangle(dc, &at, block, {L + 5, B - 5}, {R - 5, B - 5}, {(L + R) / 2, (T + B) / 2});
      break;
    case 7:
    case 8:
      if (m->movable) ShowCursor(IDC_SIZEALL);
      FeedbackRect(dc, &at, block, L + 10, T + 10, R - 10, B - 10);
      // Mode 8 draws the same mark as 7 and also reports the activity to the host, for activity
      // boxes only.
      if (mode == 8 && box < ww->page->ndabs) {
        pm::drawing::CurrentFeedbackHost().selectActivity(m, d->actid);
      }
      break;
    case 17:
      if (entry->meth == kMethDfd && box < ww->page->ndabs)
        FeedbackRect(dc, &at, block, R - 20, B - 25, R - 5, B - 5);
      else
        FeedbackRect(dc, &at, block, R - 20, T + 5, R - 5, T + 25);
      break;
    default:
      // The values 33 to 36 and 43 to 46 are the handle codes returned by edge_handle_at, so a
      // resize can pass its handle as the mode.
      if (mode == 9 || mode == 10 || mode == 11 || (mode >= 33 && mode <= 36) ||
          (mode >= 43 && mode <= 46)) {
        SetROP2(dc, R2_NOT);
        OutlineSteps(dc, &at, ww, entry, box, mode);
      }
      break;
  }
  // Ends the inverted drawing of the hover and outline modes.
  SetROP2(dc, R2_COPYPEN);
}

void draw_dab_shadow(HDC dc, long box, DrawAt* target) {
  _sCww* ww = g_cww;
  sModel* m = ww ? ww->model : nullptr;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  if (!m || !m->boxshadows || !entry || !ww->page || !target) return;
  RECT r{};
  int kind = 0;
  if (entry->kind == kDiagNodeTree) {
    // On a node tree the index counts tree boxes, not dabs, and the shadow's form follows the
    // method of the diagram that belongs to the box's activity.
    const sNtree* t = ww->page->ntree;
    if (!t || !t->boxes || box < 0 || box >= t->boxslots) return;
    const sNbox& n = t->boxes[box];
    r = RECT{n.rect[0], n.rect[1], n.rect[2], n.rect[3]};
    const int dgr = pm::drawing::get_actid_dgr(n.rrgref, 0);
    kind = dgr >= 0 && m->dgrs && dgr < m->dgrslots ? m->dgrs[dgr].meth : 0;
  } else {
    const sDab* d = BoxOf(ww, box);
    if (!d) return;
    r = RECT{d->rect[0], d->rect[1], d->rect[2], d->rect[3]};
    kind = box < ww->page->ndabs ? entry->meth : 0;
  }
  if (kind == kMethOrgChart) return;
  HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ brush = gh_shadowbrush ? SelectObject(dc, gh_shadowbrush) : nullptr;
  // The mask mode combines the shadow with what is already on the surface, so it darkens rather
  // than covers.
  const int rop = SetROP2(dc, R2_MASKPEN);
  const COLORREF back = SetBkColor(dc, g_drbkcolor);
  if (kind == kMethDfd) {
    HRGN outer =
        target->CreateRoundRectRgn(r.left + 10, r.top + 10, r.right + 10, r.bottom + 10, 20, 20);
    HRGN inner = target->CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, 20, 20);
    // The box's own area is cut out of the shifted copy, leaving a rim 10 units wide at the right
    // and bottom; a failed combination fills nothing.
    if (outer && inner && CombineRgn(outer, outer, inner, RGN_DIFF) != 0)
      target->FillRgn(outer, gh_shadowbrush);
    if (outer) DeleteObject(outer);
    if (inner) DeleteObject(inner);
  } else {
    // An L-shaped band along the bottom and right. A box from (0, 0) to (100, 50) gets (10, 50),
    // (10, 60), (110, 60), (110, 10), (100, 10), (100, 50).
    POINT pts[6] = {{r.left + 10, r.bottom},       {r.left + 10, r.bottom + 10},
                    {r.right + 10, r.bottom + 10}, {r.right + 10, r.top + 10},
                    {r.right, r.top + 10},         {r.right, r.bottom}};
    target->PolygonNC(pts, 6);
  }
  SetBkColor(dc, back);
  (void)rop;
  SetROP2(dc, R2_COPYPEN);
  if (brush) SelectObject(dc, brush);
  SetTextColor(dc, text);
  if (pen) SelectObject(dc, pen);
}

// Draws a clip-like figure from lines joined by arcs, part solid and part dotted. It hangs over
// the top right corner, or over the bottom right one when rounded is nonzero.
void draw_udp_marker(DrawAt* target, const sDab* box, COLORREF colour, int pen_width, int rounded) {
  if (!target || !box) return;
  HDC dc = target->GetDC();
  HPEN solid = CreatePen(PS_SOLID, pen_width, colour);
  HPEN dotted = CreatePen(PS_DOT, 0, colour);
  const long R = box->rect[2], T = box->rect[1], B = box->rect[3];
  const long a = R - 6, b = R - 8, c = R - 12, d = R - 14;
  HGDIOBJ before = SelectObject(dc, rounded ? solid : dotted);
  if (!rounded) {
    Line(target, c, T + 5, c, T + 13);
    target->Arc(c, T + 11, b, T + 15, c, T + 13, b, T + 13);
    Line(target, b, T + 13, b, T + 1);
    SelectObject(dc, solid);
    target->Arc(d, T - 2, b, T + 5, b, T + 1, d, T + 1);
    Line(target, d, T + 1, d, T + 15);
    target->Arc(d, T + 11, a, T + 19, d, T + 15, a, T + 15);
    Line(target, a, T + 15, a, T + 5);
  } else {
    Line(target, a, B - 5, a, B - 15);
    target->Arc(d, B - 19, a, B - 11, a, B - 15, d, B - 15);
    Line(target, d, B - 15, d, B - 1);
    target->Arc(d, B - 5, b, B + 2, d, B - 1, b, B - 1);
    SelectObject(dc, dotted);
    Line(target, b, B - 1, b, B - 13);
    target->Arc(c, B - 15, b, B - 11, b, B - 13, c, B - 13);
    Line(target, c, B - 13, c, B - 5);
  }
  // The caller's pen goes back first, so that neither new pen is still selected when deleted.
  SelectObject(dc, before);
  DeleteObject(solid);
  DeleteObject(dotted);
}

// There is no hit test: any point gets a code, even one outside the rectangle or in its middle.
// Callers that need a miss must check for it themselves.
char edge_handle_at(long x, long y, long left, long top, long right, long bottom, DrawAt* target) {
  // A rectangle without width or height counts as hit in the middle, which avoids a division by
  // zero.
  const double fx = right != left ? static_cast<double>(x - left) / (right - left) : 0.5;
  const double fy = bottom != top ? static_cast<double>(y - top) / (bottom - top) : 0.5;
  // A side zone is the outer quarter but at most 15 units deep. In a box of 100 by 40 at the
  // origin, (12, 8) gives corner 43, (12, 20) gives 33, and (20, 20) lies too far in and gives 36.
  const bool lc = fx < 0.25 && x <= left + 15;
  const bool rc = fx > 0.75 && x >= right - 15;
  const bool tr = fy < 0.25 && y <= top + 15;
  const bool br = fy > 0.75 && y >= bottom - 15;
  char code;
  if (lc)
    code = tr ? 43 : br ? 46 : 33;
  else if (rc)
    code = tr ? 44 : br ? 45 : 35;
  else
    code = fy >= 0.5 ? 36 : 34;
  switch (code) {
    case 33:
    case 35:
      ShowCursor(IDC_SIZEWE);
      break;
    case 34:
    case 36:
      ShowCursor(IDC_SIZENS);
      break;
    case 43:
    case 45:
      ShowCursor(IDC_SIZENWSE);
      break;
    default:
      ShowCursor(IDC_SIZENESW);
      break;
  }
  if (!target) return code;
  const long L = left, T = top, R = right, B = bottom;
  switch (code) {
    case 33:
      Line(target, L, T, L, B);
      break;
    case 34:
      Line(target, L, T, R, T);
      break;
    case 35:
      Line(target, R, T, R, B);
      break;
    case 36:
      Line(target, L, B, R, B);
      break;
    case 43:
      Line(target, L, T + 15, L, T);
      // Continues from the end of the previous line, so the corner mark is one angle with legs of
      // 15 units.
      target->LineTo(L + 15, T);
      break;
    case 44:
      Line(target, R, T + 15, R, T);
      target->LineTo(R - 15, T);
      break;
    case 45:
      Line(target, R, B - 15, R, B);
      target->LineTo(R - 15, B);
      break;
    default:
      Line(target, L, B - 15, L, B);
      target->LineTo(L + 15, B);
      break;
  }
  return code;
}

char dab_edge_handle_at(const sDab* box, long x, long y, DrawAt* target) {
  // Zero is no handle code, and the cursor stays as it was.
  if (!box) return 0;
  return edge_handle_at(x, y, box->rect[0], box->rect[1], box->rect[2], box->rect[3], target);
}
