/*
 * Draws what an arrow segment shows at its ends: tunnel marks, off-page reference marks and the
 * code of a border arrow. Both drawing functions work on the page of the current workspace g_cww,
 * read the segment through ViewOf into one form for both orientations, and draw nothing without a
 * workspace, model, page or target. The off-page marks get their text from the two label builders,
 * which choose a number or name from the model and may return null.
 */
#include "modelstudio/drawing/core/border_marks.h"

#include <algorithm>
#include <string>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::drawing::boxparts::Activity;
using pm::drawing::boxparts::LabelFont;
using pm::drawing::boxparts::ModelFont;
using pm::drawing::layers::OwnedText;

namespace {

// The fields both segment records share, read into one view.
struct Ends {
  // start and end run along the segment and fixed is the coordinate across it. A non-zero mark is
  // a position that replaces the border end when marks and codes are placed.
  int start, end, fixed, mark, link, src_conn, snk_conn;
  BYTE flags, code, number;
};
// Orientation 1 is horizontal and any other value is taken as vertical. A missing table or an
// index out of range gives false and leaves out untouched.
bool ViewOf(const sPage* p, int orientation, int i, Ends* out) {
  if (orientation == 1) {
    if (!p->hsegs || i < 0 || i >= p->nhsegs) return false;
    const sHseg& s = p->hsegs[i];
    *out = {s.x1, s.x2, s.y, s.aux, s.lnk, s.src_conn, s.snk_conn, s.labd, s.auxb[0], s.auxb[1]};
    return true;
  }
  if (!p->vsegs || i < 0 || i >= p->nvsegs) return false;
  const sVseg& s = p->vsegs[i];
  *out = {s.y1, s.y2, s.x, s.aux, s.lnk, s.src_conn, s.snk_conn, s.labd, s.auxb[0], s.auxb[1]};
  return true;
}

// Draws an open line: the first point moves the pen, and the last is not joined back to the first.
void Poly(DrawAt* t, std::initializer_list<POINT> pts) {
  bool first = true;
  for (const POINT& p : pts) {
    if (first)
      t->MoveToEx(p.x, p.y, nullptr);
    else
      t->LineTo(p.x, p.y);
    first = false;
  }
}

void Label(HDC dc, DrawAt* t, HFONT font, int x, int y, UINT align, char* text) {
  OwnedText label(text);
  // A mark can have no text, in which case its shape still stands alone.
  if (!label.get()) return;
  HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
  SetTextAlign(dc, align);
  pm::drawing::layers::Text(t, x, y, label.str());
  // The alignment goes back to left and top, not to what it was before the call, while the font is
  // put back as found.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  if (before) SelectObject(dc, before);
}

// The off-page reference mark at P, on the border `side` (0 left/top, 1
// right/bottom).
void OffPageMark(HDC dc, DrawAt* t, sModel* m, int orientation, int side, int P, int c, int kind,
                 int activity) {
  // Other kinds leave before a label is built, so no text is allocated for nothing.
  if (kind != 1 && kind != 2) return;
  char* label = kind == 1 ? mk_offpage_label(activity) : mk_referent_label(activity);
  if (orientation == 1) {
    HFONT font = LabelFont(m);
    if (side == 0) {
      // Kind 1 is three quarters of a circle and kind 2 three quarters of a square, both 20 units
      // wide, on the outer side of P. The arc runs counterclockwise from (P, c) over the top to
      // the bottom, and the open lower right quarter is where the label starts.
      if (kind == 1)
        t->Arc(P - 20, c - 10, P, c + 10, P, c, P - 10, c + 10);
      else {
        Poly(t, {{P, c}, {P, c - 10}, {P - 20, c - 10}, {P - 20, c + 10}, {P - 10, c + 10}});
        // A second line one unit inside doubles the left and top edges.
        Poly(t, {{P - 19, c + 10}, {P - 19, c - 9}, {P, c - 9}});
      }
      Label(dc, t, font, P - 8, c, TA_LEFT | TA_TOP, label);
    } else {
      // Mirrored for the right border: the lower left quarter is open, and the label is
      // right-aligned so that it ends there.
      if (kind == 1)
        t->Arc(P, c - 10, P + 20, c + 10, P + 10, c + 10, P, c);
      else
        Poly(t, {{P + 20, c - 9},
                 {P + 1, c - 9},
                 {P + 1, c},
                 {P, c},
                 {P, c - 10},
                 {P + 20, c - 10},
                 {P + 20, c + 10},
                 {P + 10, c + 10}});
      Label(dc, t, font, P + 8, c, TA_RIGHT | TA_TOP, label);
    }
    return;
  }
  HFONT font = ModelFont(m, m->bds90_fnt);
  if (side == 0) {
    if (kind == 1)
      t->Arc(c - 10, P - 20, c + 10, P, c, P, c - 10, P - 10);
    else
      Poly(t, {{c, P},
               {c + 10, P},
               {c + 10, P - 20},
               {c - 10, P - 20},
               {c - 10, P - 10},
               {c - 9, P - 10},
               {c - 9, P - 19},
               {c + 10, P - 19}});
    Label(dc, t, font, c, P - 8, TA_RIGHT | TA_BOTTOM, label);
  } else {
    if (kind == 1)
      t->Arc(c - 10, P, c + 10, P + 20, c - 10, P + 10, c, P);
    else
      Poly(t, {{c + 10, P + 1},
               {c, P + 1},
               {c, P},
               {c + 10, P},
               {c + 10, P + 20},
               {c - 10, P + 20},
               {c - 10, P + 10},
               {c - 9, P + 10},
               {c - 9, P + 20}});
    Label(dc, t, font, c, P + 8, TA_LEFT | TA_BOTTOM, label);
  }
}

// A tunnel mark of kind k at reference point ref, running into the segment
// in direction dir.
void Tunnel(DrawAt* t, int orientation, int k, int ref, int dir, int c, int w) {
  const auto at = [&](int along, int across) {
    return orientation == 1 ? POINT{along, across} : POINT{across, along};
  };
  // Kind 1 is a pair of arcs, one on each side of the line, in a box 20 units long. With ref 100,
  // dir 1, c 50 and w 1 the box is (100, 42) to (120, 58), and the arcs are cut at x 105 and 115.
  // A thicker line pushes them outwards.
  if (k == 1) {
    int p = ref, q = ref + 20 * dir;
    // The arc points are counted from the lower coordinate, so a mark running backwards has to be
    // turned round first.
    if (p > q) std::swap(p, q);
    const int h1 = w + 2, h2 = w + 7;
    const POINT a = at(p, c - h2), b = at(q, c + h2);
    const POINT s1 = at(p + 5, c + h1), e1 = at(p + 15, c + h1);
    const POINT s2 = at(p + 15, c - h1), e2 = at(p + 5, c - h1);
    const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Arcs run counterclockwise by default, so swapping x and y of the horizontal points would
    // draw the long way round; the vertical case lists its own points in another order.
    if (orientation == 1) {
      t->Arc(box.left, box.top, box.right, box.bottom, s1.x, s1.y, e1.x, e1.y);
      t->Arc(box.left, box.top, box.right, box.bottom, s2.x, s2.y, e2.x, e2.y);
    } else {
      // Vertical: the first arc on the left side, the second on the right.
      t->Arc(box.left, box.top, box.right, box.bottom, c - h1, p + 5, c - h1, p + 15);
      t->Arc(box.left, box.top, box.right, box.bottom, c + h1, p + 15, c + h1, p + 5);
    }
  } else if (k == 2) {
    // Kind 2 is a pair of square brackets open towards the line, 15 units long and starting 3
    // units in from the end. With ref 100, dir -1, c 50 and w 1 they run from 97 to 82, one
    // between 54 and 58 and one between 42 and 46. Kinds 0 and 3 draw nothing here.
    const int s1 = ref + 3 * dir, s2 = ref + 18 * dir;
    for (const int side : {-1, 1}) {
      const int inner = c + side * (3 + w), outer = c + side * (7 + w);
      const POINT a = at(s1, inner), b = at(s1, outer), d = at(s2, outer), e = at(s2, inner);
      t->MoveToEx(a.x, a.y, nullptr);
      t->LineTo(b.x, b.y);
      t->LineTo(d.x, d.y);
      t->LineTo(e.x, e.y);
    }
  }
}

const char* Str(const char* s) { return s ? s : ""; }

}  // namespace

void draw_seg_end_marks(HDC dc, int orientation, int segment, COLORREF colour, BYTE width,
                        DrawAt* target) {
  _sCww* ww = g_cww;
  if (!ww || !ww->model || !ww->page || !target) return;
  const sDiagr* entry = ::WorkspaceDiagram(ww);
  if (entry && (entry->meth == kMethIdef3 || entry->meth == kMethSwimLane)) return;
  Ends s{};
  if (!ViewOf(ww->page, orientation, segment, &s)) return;
  SetTextColor(dc, colour);
  int a = s.start, b = s.end;
  // The mark position replaces one end at most, and the source border wins when both flags are
  // set.
  if (s.mark) {
    if (s.flags & kLabdSrcBorder)
      a = s.mark;
    else if (s.flags & kLabdSnkBorder)
      b = s.mark;
  }
  // The direction is taken after the replacement, since the marks have to run into the segment as
  // it is shown. For a 200 and b 50 the sign is -1: the start mark runs down from 200, the end
  // mark up from 50.
  const int sign = a < b ? 1 : -1;
  const int c = s.fixed, w = width;
  const int ks = (s.flags >> 1) & 3, ke = (s.flags >> 3) & 3;
  const sPage* p = ww->page;
  const sNlink* link =
      p->links && s.link >= 0 && s.link < p->linkslots ? &p->links[s.link] : nullptr;
  // A segment gets one off-page mark even when both ends carry mark 3, and it is then placed at
  // the start. The side comes from the stored end, not from the mark position, and an end at
  // exactly 100 gets none.
  if (link && (ks == 3 || ke == 3)) {
    const int P = ks == 3 ? a : b;
    const bool low = (ks == 3 && s.start < 100) || (ke == 3 && s.end < 100);
    const bool high = (ks == 3 && s.start > 100) || (ke == 3 && s.end > 100);
    const int kind = link->lkflags & 3;
    if (low)
      OffPageMark(dc, target, ww->model, orientation, 0, P, c, kind, link->labref);
    else if (high)
      OffPageMark(dc, target, ww->model, orientation, 1, P, c, kind, link->labref);
  }
  if (ww->model->showtunnel) {
    // An end with the off-page mark passes through here too, and Tunnel ignores its kind 3.
    Tunnel(target, orientation, ks, a, sign, c, w);
    Tunnel(target, orientation, ke, b, -sign, c, w);
  }
}

void draw_icom_code(HDC dc, int orientation, int segment, COLORREF colour, DrawAt* target) {
  _sCww* ww = g_cww;
  if (!ww || !ww->model || !ww->page || !target) return;
  sModel* m = ww->model;
  const sDiagr* entry = ::WorkspaceDiagram(ww);
  // Codes appear just on IDEF0 decompositions that are not marked sub, and when the model's
  // icomflg is set.
  if (!m->icomflg || !entry || entry->meth != kMethIdef0 || entry->kind != kDiagDecomposition ||
      entry->sub)
    return;
  Ends s{};
  if (!ViewOf(ww->page, orientation, segment, &s)) return;
  const int ks = (s.flags >> 1) & 3, ke = (s.flags >> 3) & 3;
  int x = 0, y = 0, side = 0;
  if (orientation == 1) {
    if (ks == 3 || ke == 3) return;
    y = s.fixed;
    // The side numbers are 3 left, 4 top, 5 right and 6 bottom. Here the source border is tested
    // first, and an end that is not open gets no code.
    if (s.flags & kLabdSrcBorder) {
      if (s.src_conn != kConnOpen) return;
      side = 3;
      x = s.mark ? s.mark - 3 : s.start;
    } else if (s.flags & kLabdSnkBorder) {
      if (s.snk_conn != kConnOpen) return;
      side = 5;
      x = s.mark ? s.mark + 3 : s.end + 3;
    } else {
      return;
    }
  } else {
    // A vertical segment is judged by its source end. One that runs up (end less than start)
    // begins at the bottom, so its code goes below; the others get it above.
    if (ks == 3 || s.src_conn != kConnOpen) return;
    x = s.fixed;
    y = s.mark && (s.flags & kLabdBorders) ? s.mark : s.start;
    if (s.end < s.start) {
      side = 6;
      y += 3;
    } else {
      side = 4;
      y -= 1;
    }
  }
  // The four letters are consecutive strings from kStrI, picked by code - 3, so code 3 takes the
  // first and code 6 the last. Other codes show a question mark, and the number follows in either
  // case.
  std::string text =
      s.code >= 3 && s.code <= 6
          ? Str(LoadMsgStr(pm::uiresources::NextString(kStrI, static_cast<UINT>(s.code - 3))))
          : "?";
  text += std::to_string(static_cast<int>(s.number));
  HFONT font = LabelFont(m);
  HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, 10, 10};
  // This first call just measures: it leaves the text size in r, which the placement below needs.
  // It must use the same font as the drawing call.
  pm::drawing::layers::DrawText(dc, font, text, &r, 0, 2, target);
  const int W = r.right - r.left, H = r.bottom - r.top;
  int dx = 0, dy = 0;
  // Moves the text off the arrow's end. With W 14, H 12 and the end at (40, 60), side 3 gives an
  // offset of (-14, -6), so the text starts at (26, 54) and ends at the arrow, centred on it.
  switch (side) {
    case 3:
      dx = -W, dy = -(H / 2);
      break;
    case 4:
      dx = -(W / 2), dy = -H;
      break;
    case 5:
      dx = 0, dy = -(H / 2);
      break;
    default:
      dx = -(W / 2), dy = 0;
      break;
  }
  // The character spacing plus one widens the rectangle beyond the measured size. The value is
  // kept in the global g_fudge, so this call overwrites what was there.
  g_fudge = GetTextCharacterExtra(dc) + 1;
  RECT out{x + dx, y + dy, x + dx + W + g_fudge, y + dy + H + g_fudge};
  SetTextColor(dc, colour);
  pm::drawing::layers::DrawText(dc, font, text, &out, 0, 0, target);
  // The text colour is set to the general drawing colour, not to the one found on entry.
  SetTextColor(dc, g_drtxtcolor);
  if (before) SelectObject(dc, before);
}

namespace {

bool Empty(const char* s) { return !s || !*s; }

// The diagram name of the label: a's name without carriage returns, null
// when that is empty.
char* NameOf(const sActiv* a) {
  char* name = CopyStringStripCRs(Str(a->name));
  // The result of farzfree becomes the name, and the callers' fallbacks rely on it being null for
  // an empty text.
  if (name && !*name) name = static_cast<char*>(farzfree(name));
  return name;
}

// IDEF3 and swim lane diagrams have a numbering of their own; the others build the number from the
// model's prefix and numbering settings. The result may be empty, so callers that have a fallback
// pass it through TakeNonEmpty.
char* NodeNumber(sModel* m, int g) {
  const sDiagr& d = m->dgrs[g];
  if (d.meth == kMethIdef3 || d.meth == kMethSwimLane) return mk_idef3_diagrno(m, g);
  return mk_actno(0, d.kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, d.dgrno);
}

char* TakeNonEmpty(char* s) {
  if (s && !*s) return static_cast<char*>(farzfree(s));
  return s;
}

}  // namespace

// Gives null for activity -1 or an unknown one. An activity without a diagram, or whose diagram is
// marked sub, is labelled with its name whatever the model's setting.
char* mk_offpage_label(int activity) {
  sModel* m = g_cww ? g_cww->model : gp_cm;
  if (activity == -1) return nullptr;
  const sActiv* a = Activity(m, activity);
  if (!a) return nullptr;
  const int g = pm::procdata::DgrOfActid(m, activity);
  if (g < 0 || g >= m->dgrslots || !m->dgrs || m->dgrs[g].sub)
    return CopyStringStripCRs(Str(a->name));
  const sDiagr& d = m->dgrs[g];
  // The setting picks the first choice, and empty texts fall through to the next: 0 tries cnumber,
  // then the node number, then the name; 1 the node number, then the name; other values the name,
  // then the node number.
  switch (m->oprref) {
    case 0: {
      if (!Empty(d.cnumber)) return CopyStringStripCRs(d.cnumber);
      if (char* n = TakeNonEmpty(NodeNumber(m, g))) return n;
      return NameOf(a);
    }
    case 1: {
      if (char* n = TakeNonEmpty(NodeNumber(m, g))) return n;
      if (char* name = NameOf(a)) return name;
      // Ends in an empty text here, where case 0 can end in null.
      return pm::drawing::layers::HeapText("");
    }
    default: {
      if (char* name = NameOf(a)) return name;
      return NodeNumber(m, g);
    }
  }
}

// The activity's kind says which table xref indexes: 2 the icoms, 3 the entities, while kind 4
// uses the activity's own name. An index out of range or another kind gives null, and OffPageMark
// then draws the shape without text.
char* mk_referent_label(int activity) {
  sModel* m = g_cww ? g_cww->model : gp_cm;
  const sActiv* a = Activity(m, activity);
  if (!a) return nullptr;
  switch (a->kind) {
    case 2:
      if (!m->icoms || a->xref < 0 || a->xref >= m->icomslots) return nullptr;
      return pm::drawing::layers::HeapText(Str(m->icoms[a->xref].name));
    case 3:
      if (!m->ents || a->xref < 0 || a->xref >= m->entslots) return nullptr;
      return mk_FullEntityDrawName(m, a->xref);
    case 4:
      return CopyStringStripCRs(Str(a->name));
    default:
      return nullptr;
  }
}
