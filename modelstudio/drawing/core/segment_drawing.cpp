/*
 * Draws the horizontal and vertical segments of arrows with one template body for both; HSide and
 * VSide supply the fields, tables and point order that differ. The single functions draw one
 * segment and also patch the corners at its ends, while the band functions walk a table through
 * the painted range and share one pen. Both go through DrawOne, which shortens the line for heads
 * and corners, trims it at a border mark, draws it and then adds heads and marks. Page, model and
 * colours come from globals such as g_cww, so these must be set before a call.
 */
#include "modelstudio/drawing/core/segment_drawing.h"

#include <cstdlib>

#include "modelstudio/drawing/core/border_marks.h"
#include "modelstudio/drawing/core/drawable_range.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

namespace {

using pm::procdata::LinkGroup;

// These are values of the upper four bits taken as a whole, so compare them by equality after
// masking: kArrowBoth contains the bits of kArrowDashed and kArrowDouble but is neither.
constexpr BYTE kArrowDashed = 0x10, kArrowDouble = 0x20, kArrowBoth = 0x30, kArrowNone = 0x40,
               kArrowOwnNone = 0xF0;

int Sign(int v) { return v < 0 ? -1 : 1; }

// What differs between the orientations: the fields, points and queries.
struct HSide {
  using Seg = sHseg;
  using Other = sVseg;
  static constexpr int kOrient = 1;
  static constexpr int kCodeAdd = 0;
  static constexpr BYTE kBreakOption = 1;
  static Seg* Table(sPage* p) { return p->hsegs; }
  static int Count(const sPage* p) { return p->nhsegs; }
  static Other* OtherTable(sPage* p) { return p->vsegs; }
  static int OtherCount(const sPage* p) { return p->nvsegs; }
  static int& Start(Seg& s) { return s.x1; }
  static int& End(Seg& s) { return s.x2; }
  static int Fixed(const Seg& s) { return s.y; }
  static int OtherFixed(const Other& s) { return s.x; }
  static int OtherStart(const Other& s) { return s.y1; }
  static int OtherEnd(const Other& s) { return s.y2; }
  static const int* OtherIndex(const sPage* p) { return p->vcol; }
  static int OtherCells(const sPage* p) { return p->xcells; }
  static const int* OwnIndex(const sPage* p) { return p->hrow; }
  static int OwnCells(const sPage* p) { return p->ycells; }
  static void Move(DrawAt* t, int along, int across) { t->MoveToEx(along, across, nullptr); }
  static void Line(DrawAt* t, int along, int across) { t->LineTo(along, across); }
  static int OwnDir(int i) { return pm::drawing::hseg_dir_bit(i); }
  static int OtherDir(int i) { return pm::drawing::vseg_dir_bit(i); }
  // Segments of the group that start (end) at the point along/across.
  static int NextOtherStart(sPage* p, int along, int across, int prev, int g) {
    return get_next_vconn(p, along, across, prev, g);
  }
  static int NextOtherEnd(int along, int across, int prev, int g) {
    return get_vfrontconn(along, across, prev, g);
  }
  static int OwnStart(sPage* p, int along, int across, int g) {
    return get_next_hconn(p, along, across, -1, g);
  }
  static int OwnEnd(int along, int across, int g) { return get_hfrontconn(along, across, -1, g); }
  static int BandFirstCell(const _sCww* w) { return w->firstrow; }
  static int BandLastCell(const _sCww* w) { return w->lastrow; }
  static int BandLimit(const _sCww* w) { return w->visbottom; }
  // The crossing candidate's span: a vertical segment with its trimmed ends.
  static bool Candidate(const Other& v, int* lo, int* hi) {
    // Only the drawn part of the vertical can be crossed. With y1 = 100, y2 = 300, an open sink,
    // no source border and a mark at 250, the span is 100 to 250, so a horizontal at y = 280 gets
    // no break.
    int a = v.y1, b = v.y2;
    if (v.aux && !(v.labd & kLabdSrcBorder) && v.snk_conn == kConnOpen) b = v.aux;
    if (v.aux && (v.labd & kLabdSrcBorder)) a = v.aux;
    *lo = a < b ? a : b;
    *hi = a < b ? b : a;
    return true;
  }
};

// Along is y and across is x here, so points are swapped on their way to the drawing and query
// calls. A member the templates use has to exist in HSide too.
struct VSide {
  using Seg = sVseg;
  using Other = sHseg;
  static constexpr int kOrient = 2;
  static constexpr int kCodeAdd = 4;
  static constexpr BYTE kBreakOption = 2;
  static Seg* Table(sPage* p) { return p->vsegs; }
  static int Count(const sPage* p) { return p->nvsegs; }
  static Other* OtherTable(sPage* p) { return p->hsegs; }
  static int OtherCount(const sPage* p) { return p->nhsegs; }
  static int& Start(Seg& s) { return s.y1; }
  static int& End(Seg& s) { return s.y2; }
  static int Fixed(const Seg& s) { return s.x; }
  static int OtherFixed(const Other& s) { return s.y; }
  static const int* OtherIndex(const sPage* p) { return p->hrow; }
  static int OtherCells(const sPage* p) { return p->ycells; }
  static const int* OwnIndex(const sPage* p) { return p->vcol; }
  static int OwnCells(const sPage* p) { return p->xcells; }
  static void Move(DrawAt* t, int along, int across) { t->MoveToEx(across, along, nullptr); }
  static void Line(DrawAt* t, int along, int across) { t->LineTo(across, along); }
  static int OwnDir(int i) { return pm::drawing::vseg_dir_bit(i); }
  static int OtherDir(int i) { return pm::drawing::hseg_dir_bit(i); }
  static int NextOtherStart(sPage* p, int along, int across, int prev, int g) {
    return get_next_hconn(p, across, along, prev, g);
  }
  static int NextOtherEnd(int along, int across, int prev, int g) {
    return get_hfrontconn(across, along, prev, g);
  }
  static int OwnStart(sPage* p, int along, int across, int g) {
    return get_next_vconn(p, across, along, -1, g);
  }
  static int OwnEnd(int along, int across, int g) { return get_vfrontconn(across, along, -1, g); }
  static int BandFirstCell(const _sCww* w) { return w->firstcol; }
  static int BandLastCell(const _sCww* w) { return w->lastcol; }
  static int BandLimit(const _sCww* w) { return w->visright; }
  // Horizontal candidates: never a lane divider; a border segment's ends
  // trimmed at its mark.
  static bool Candidate(const Other& h, int* lo, int* hi) {
    if ((h.labd & kLabdBorders) == kLabdBorders) return false;
    int a = h.x1, b = h.x2;
    if (h.aux && (h.labd & kLabdBorders) && !(h.labd & kLabdSrcBorder)) b = h.aux;
    if (h.aux && (h.labd & kLabdSrcBorder)) a = h.aux;
    *lo = a < b ? a : b;
    *hi = a < b ? b : a;
    return true;
  }
};

// The pen of the band loop: replaced only when width or colour change.
struct PenState {
  // The pen may still be selected when DrawOne returns, so the caller selects another before
  // deleting it.
  HPEN pen = nullptr;
  int width = -1;
  COLORREF colour = 0;
};

// Null for an index out of range or an absent table; DrawOne then goes on with width 0 and style
// 0.
const sNlink* LinkOf(const sPage* p, int link) {
  if (!p->links || link < 0 || link >= p->linkslots) return nullptr;
  return &p->links[link];
}

template <class S>
void DrawOne(HDC dc, int i, DrawAt* t, bool band, PenState& pen) {
  _sCww* ww = g_cww;
  sPage* p = ww->page;
  sModel* m = ww->model;
  typename S::Seg& seg = S::Table(p)[i];
  const sNlink* link = LinkOf(p, seg.lnk);
  const BYTE lk = link ? link->lkflags : 0;
  const BYTE style = lk & 0xF0;
  const int w = link ? link->width : 0;
  // Head length, which must match L in draw_arrowhead so that the line stops at the base: width 2
  // gives 2 + 1 + 10 = 13. Zero turns off the end and start heads, but not the extra one.
  const int L = (style == kArrowNone || style == kArrowOwnNone) ? 0 : w + w / 2 + 10;
  const sDiagr* entry = ::WorkspaceDiagram(ww);
  const int group = LinkGroup(p, seg.lnk);
  const int y = S::Fixed(seg);
  if (!pm::drawing::AllDrawable(S::Start(seg), S::End(seg), y, seg.aux) ||
      !pm::drawing::DrawableSize(w) || !pm::drawing::DrawableSize(p->pgstate))
    return;

  // Colour and pen.
  const COLORREF colour =
      g_colrflg ? (S::kOrient == 1 ? get_hseg_colour(dc, i, ww) : get_vseg_colour(dc, i, ww))
                : g_drtxtcolor;
  // A lone segment arrives without a pen and makes its own. In a band, neighbours alike in width
  // and colour reuse the pen. The new pen is selected before the old one is deleted, because GDI
  // must not delete a selected pen.
  if (!band || pen.width != w || (g_colrflg && pen.colour != colour)) {
    HPEN next = CreatePen(PS_SOLID, w, colour);
    SelectObject(dc, next);
    if (pen.pen) DeleteObject(pen.pen);
    pen.pen = next;
    pen.width = w;
    pen.colour = colour;
  }
  SetTextColor(dc, colour);

  // A swim lane divider is a line across the page.
  if (S::kOrient == 1 && (seg.labd & kLabdBorders) == kLabdBorders) {
    t->MoveToEx(0, y, nullptr);
    t->LineTo(p->aawdt, y);
    return;
  }

  // start and end hold the tips of the heads, s and e the ends of the line; trimming at the border
  // moves both together.
  int start = S::Start(seg), end = S::End(seg);
  const int dsign = Sign(end - start);  // the drawing direction
  // The drawn span leaves room for the heads.
  int s = start, e = end;
  // With width 1, L is 11: a segment from 100 to 120 with its sink at an activity has 20 - 11 = 9
  // left, which is under 10, so no line is drawn.
  int remaining = std::abs(end - start);
  if (seg.snk_actid >= 0 || (seg.labd & kLabdSnkBorder)) {
    e -= L * dsign;
    remaining -= L;
  }
  if (style == kArrowBoth && (seg.src_actid >= 0 || (seg.labd & kLabdSrcBorder))) s += L * dsign;
  // Once the arrowheads are taken off, a segment too short for its line
  // draws none.
  const bool no_line = (seg.src_conn < 1 && seg.snk_conn < 1 && remaining < 15) || remaining < 10;

  const int dir = S::OwnDir(i);
  // If the head room uses up the span exactly, corners, trimming and line are skipped, but heads
  // and marks still follow.
  if (s != e) {
    // Corners.
    const int r = p->pgstate;
    // A fork gets one arc for each branch of the same link group that turns off here.
    if (seg.snk_conn < 1) {
      for (int o = S::NextOtherStart(p, e, y, -1, group); o >= 0;
           o = S::NextOtherStart(p, e, y, o, group))
        draw_corner_arc(dc, S::kOrient == 1 ? e : y, S::kOrient == 1 ? y : e,
                        (dir | S::OtherDir(o)) + S::kCodeAdd, r, t);
      if (S::OwnStart(p, e, y, group) >= 0) {
        // Where the arrow also runs straight on, a lone redraw goes 2r past the joint, over the
        // start of the next segment. Otherwise the line stops r short, where the arc begins.
        if (!band) e += 2 * r * dsign;
      } else {
        e -= r * dsign;
      }
    }
    // In a band the start arcs are left to the segments that end here, which draw them as their
    // sink corners. Only the room r is kept, unless a segment in line ends here.
    if (band) {
      if (seg.src_conn < 1 && S::OwnEnd(s, y, group) < 0) s += r * dsign;
    } else if (seg.src_conn == 0) {
      s += r * dsign;
    } else {
      for (int o = S::NextOtherEnd(s, y, -1, group); o >= 0; o = S::NextOtherEnd(s, y, o, group)) {
        const int code = (dir == 0 ? 1 : 0) | (S::OtherDir(o) == 0 ? 2 : 0);
        draw_corner_arc(dc, S::kOrient == 1 ? s : y, S::kOrient == 1 ? y : s, code + S::kCodeAdd, r,
                        t);
      }
      if (S::OwnEnd(s, y, group) >= 0)
        s -= 2 * r * dsign;
      else if (seg.src_conn < 0)
        s += r * dsign;
    }

    // The indent at the diagram border.
    const int lo = s < e ? s : e, hi = s < e ? e : s;
    const bool eligible = S::kOrient == 1 ? (seg.labd & kLabdBorders) != 0 : true;
    // The mark counts only strictly inside the line. Tip and line end move by the same distance,
    // which keeps the head room: end 700, e 687 and mark 680 give d = 20, end 680 and e 667.
    if (seg.aux && eligible && seg.aux > lo && seg.aux < hi) {
      if (!(seg.labd & kLabdSrcBorder)) {
        if (S::kOrient == 1 || seg.snk_conn == kConnOpen) {
          const int d = end - seg.aux;
          end = seg.aux;
          e -= d;
        }
      } else {
        const int d = start - seg.aux;
        start = seg.aux;
        s -= d;
      }
    }

    // The line.
    if (!no_line) {
      if (style == kArrowDashed) {
        // The pen is solid, so gaps are left by hand. Width 2 gives a period of 12: from 100 the
        // line goes to 109, skips to 115, goes to 121 and skips to 127. Gaps grow with the width,
        // so a thick pen does not close them.
        const int a = s < e ? s : e, b = s < e ? e : s;
        const int period = 2 * w + 8;
        S::Move(t, a, y);
        for (int q = a + period; q < b; q += period) {
          S::Line(t, q - (w + 1), y);
          S::Move(t, q + w + 1, y);
        }
        S::Line(t, b, y);
      } else {
        S::Move(t, s, y);
        const int* index = S::OtherIndex(p);
        // The option names the one orientation that is broken, so two crossing lines are not both
        // interrupted.
        if (m && m->icombreak == S::kBreakOption && index && S::OtherTable(p)) {
          const int step = end >= start ? 1 : -1;
          // Cells are 5 units wide: from 100 to 200 the loop visits cells 20 to 39, and from 200
          // to 100 cells 40 down to 21.
          const int last = end / 5;
          // The sign makes the pen stop before the crossing and resume after it: at x0 = 150 a
          // line with dir 0 stops at 147 and resumes at 153, and the opposite direction swaps the
          // two.
          const int g = dir == 0 ? 3 : -3;
          for (int c = start / 5; c != last; c += step) {
            if (c < 0 || c >= S::OtherCells(p) || index[c] < 0) continue;
            const typename S::Other* others = S::OtherTable(p);
            const int n = S::OtherCount(p);
            const int x0 = S::OtherFixed(others[index[c]]);
            // The index gives a cell's first segment, and the run at the same coordinate follows
            // it, which needs a table sorted by that coordinate. One gap is enough for the run,
            // hence the break.
            for (int j = index[c]; j < n && S::OtherFixed(others[j]) == x0; ++j) {
              int a = 0, b = 0;
              if (!S::Candidate(others[j], &a, &b)) continue;
              if (y < a || y > b || LinkGroup(p, others[j].lnk) == group) continue;
              S::Line(t, x0 - g, y);
              S::Move(t, x0 + g, y);
              break;
            }
          }
        }
        S::Line(t, e, y);
      }
    }
  }

  const auto point = [&](int along, int* px, int* py) {
    *px = S::kOrient == 1 ? along : y;
    *py = S::kOrient == 1 ? y : along;
  };
  const auto head = [&](int from, int to, BYTE head_style) {
    int fx, fy, tx, ty;
    point(from, &fx, &fy);
    point(to, &tx, &ty);
    draw_arrowhead(dc, fx, fy, tx, ty, S::kOrient, colour, head_style, w, t);
  };
  // The end and start heads take the arrow type only: the low bits of the
  // style byte are the off-page kind, and 1 there would ask for a diamond.
  // The end arrowhead.
  if (L && seg.snk_conn > 0) {
    // draw_arrowhead takes only the pointing side from f. If start and end are equal or reversed,
    // a point 5 away keeps the head facing along dir: with dir 0 and both at 100, f is 95.
    int f;
    if (dir == 0 && end <= start)
      f = end - 5;
    else if (dir == 0 || end < start)
      f = start;
    else
      f = end + 5;
    head(f, end, style);
  }
  // The start head of a two-headed arrow, on DFD diagrams only.
  if (L && entry && entry->meth == 1 && seg.src_conn > 0 && style == kArrowBoth) {
    int f;
    if (dir == 0 && end <= start)
      f = start + 5;
    else if (dir != 0 && start <= end)
      f = start - 5;
    else
      f = end;
    head(f, start, style);
  }
  // The extra arrowhead.
  const bool border = (seg.labd & kLabdBorders) != 0;
  // Away from the border, aux places the extra head instead of trimming the line. A mark beyond
  // both ends is cleared in the page itself, so drawing changes stored data here.
  if (seg.aux && !border && (S::kOrient == 1 || seg.snk_conn != kConnOpen)) {
    const int mark = seg.aux;
    if ((start < mark && end < mark) || (start > mark && end > mark))
      seg.aux = 0;
    else if (mark == start)
      head(mark, end, 0);
    else
      head(start, mark, style == kArrowBoth ? 1 : 0);
  }
  // And 12.
  if (seg.labd & 0x1E) draw_seg_end_marks(dc, S::kOrient, i, colour, static_cast<BYTE>(w), t);
  if (border && seg.auxb[1]) draw_icom_code(dc, S::kOrient, i, colour, t);
}

template <class S>
void DrawSingle(HDC dc, int i, DrawAt* t) {
  if (!g_cww || !g_cww->page || !t || i < 0 || i >= S::Count(g_cww->page) || !S::Table(g_cww->page))
    return;
  PenState pen;
  DrawOne<S>(dc, i, t, false, pen);
  SetTextColor(dc, g_drtxtcolor);
  if (S::kOrient == 1)
    select_text_pen(dc);
  else
    SelectObject(dc, GetStockObject(BLACK_PEN));
  // Null if DrawOne returned before making a pen.
  if (pen.pen) DeleteObject(pen.pen);
}

template <class S>
void DrawBand(HDC dc, DrawAt* t) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || !t) return;
  sPage* p = ww->page;
  const int n = S::Count(p);
  const int* index = S::OwnIndex(p);
  if (n <= 0 || !S::Table(p) || !index) return;
  int first = -1;
  const int last_cell =
      S::BandLastCell(ww) < S::OwnCells(p) ? S::BandLastCell(ww) : S::OwnCells(p) - 1;
  // A negative entry is an empty cell: with index[4] = -1 and index[5] = 12, a band from cell 4
  // starts at segment 12.
  for (int c = S::BandFirstCell(ww) < 0 ? 0 : S::BandFirstCell(ww); c <= last_cell; ++c) {
    if (index[c] >= 0) {
      first = index[c];
      break;
    }
  }
  if (first < 0) return;
  PenState pen;
  pen.pen = CreatePen(PS_SOLID, 1, g_drtxtcolor);
  pen.width = 1;
  pen.colour = g_drtxtcolor;
  SelectObject(dc, pen.pen);
  const int limit = S::BandLimit(ww);
  // Stopping at the first segment past the limit relies on the table being ordered by the fixed
  // coordinate.
  for (int i = first; i < n && S::Fixed(S::Table(p)[i]) < limit; ++i)
    DrawOne<S>(dc, i, t, true, pen);
  select_text_pen(dc);
  SetTextColor(dc, g_drtxtcolor);
  DeleteObject(pen.pen);
}

}  // namespace

void draw_hseg(HDC dc, int segment, DrawAt* target) { DrawSingle<HSide>(dc, segment, target); }
void draw_vseg(HDC dc, int segment, DrawAt* target) { DrawSingle<VSide>(dc, segment, target); }
void draw_hsegs_in_band(HDC dc, DrawAt* target) { DrawBand<HSide>(dc, target); }
void draw_vsegs_in_band(HDC dc, DrawAt* target) { DrawBand<VSide>(dc, target); }

void draw_arrowhead(HDC dc, int fx, int fy, int tx, int ty, int orientation, COLORREF colour,
                    BYTE style, int width, DrawAt* target) {
  if (!target) return;
  const int L = width + width / 2 + 10;
  const int H = width + 3;
  bool horizontal = orientation == 1;
  if (orientation != 1 && orientation != 2) horizontal = fy == ty;
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  SelectObject(dc, brush);
  // The caller's pen is kept because the band loop goes on drawing with it after the head.
  HGDIOBJ previous = SelectObject(dc, pen);
  if (style == 1) {
    POINT d[4];
    if (horizontal)
      d[0] = {tx - L, ty}, d[1] = {tx, ty - H}, d[2] = {tx + L, ty}, d[3] = {tx, ty + H};
    else
      d[0] = {tx, ty - L}, d[1] = {tx + H, ty}, d[2] = {tx, ty + L}, d[3] = {tx - H, ty};
    target->PolygonNC(d, 4);
  } else {
    // The base lies L behind the tip on the side of the from point.
    const int sign = horizontal ? (fx <= tx ? -1 : 1) : (fy <= ty ? -1 : 1);
    // With width 2, L is 13 and H is 5: a tip at (200, 50) coming from (100, 50) has its base from
    // (187, 45) to (187, 55). A double head puts its second tip at 187, touching that base.
    const int heads = (style & 0xF0) == kArrowDouble ? 2 : 1;
    for (int k = 0; k < heads; ++k) {
      const int tip = (horizontal ? tx : ty) + sign * L * k;
      const int base = tip + sign * L;
      POINT tri[3];
      if (horizontal)
        tri[0] = {tip, ty}, tri[1] = {base, ty - H}, tri[2] = {base, ty + H};
      else
        tri[0] = {tx, tip}, tri[1] = {tx - H, base}, tri[2] = {tx + H, base};
      target->PolygonNC(tri, 3);
    }
  }
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, previous);
  DeleteObject(brush);
  DeleteObject(pen);
}

void draw_corner_arc(HDC, int x, int y, int code, int r, DrawAt* target) {
  if (!target) return;
  // Codes c and 7 - c share an arc. Its ends lie r from the corner point on each line: code 0 at
  // (100, 50) with r = 5 joins (100, 55) and (95, 50). GDI arcs run counterclockwise by default,
  // so swapping the two end points would draw the other three quarters.
  switch (code) {
    case 0:
    case 7:
      target->Arc(x - 2 * r, y, x, y + 2 * r, x, y + r, x - r, y);
      break;
    case 1:
    case 6:
      target->Arc(x, y, x + 2 * r, y + 2 * r, x + r, y, x, y + r);
      break;
    case 2:
    case 5:
      target->Arc(x - 2 * r, y - 2 * r, x, y, x - r, y, x, y - r);
      break;
    case 3:
    case 4:
      target->Arc(x, y - 2 * r, x + 2 * r, y, x, y - r, x + r, y);
      break;
    default:
      break;
  }
}
