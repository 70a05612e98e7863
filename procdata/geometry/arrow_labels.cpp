/*
 * Lays out the label of a net on the page of g_cww: a text rectangle plus a squiggle from an
 * anchor on a segment (zag_ax, zag_ay) to the text (zag_tx, zag_ty). relabel_link and
 * relabel_sinklink pick a segment and pass its midpoint in g_lbd_mx and g_lbd_my to
 * set_icom_txtorg, which sizes and places the rectangle. That in turn calls adj_lab_txt_org to
 * push the label off boxes, back inside the diagram and to settle the text end. The g_lbd and
 * g_edit globals are inputs, so they must be set before each layout.
 */
#include "procdata/geometry/arrow_labels.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

namespace {

namespace seg = pm::procdata::seg;
using seg::H;
using seg::V;

sNet* NetAt(const sPage* p, int net) {
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}

// The bounds may come in either order, because a segment can run right to left: Clamp(50, 90, 20)
// is 50 and Clamp(10, 90, 20) is 20.
int Clamp(int v, int a, int b) {
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : v > hi ? hi : v;
}

// The text end of the squiggle travels with the rectangle; the anchor zag_ax stays on its segment.
void MoveX(sNet* n, int dx) {
  n->lab_rect[0] += dx;
  n->lab_rect[2] += dx;
  n->zag_tx += dx;
}
void MoveY(sNet* n, int dy) {
  n->lab_rect[1] += dy;
  n->lab_rect[3] += dy;
  n->zag_ty += dy;
}

// The smaller in magnitude of a and b; b on equal magnitude.
int Nearer(int a, int b) { return std::abs(a) < std::abs(b) ? a : b; }

HFONT FontOf(const sModel* m, int fnt) {
  return m && m->fonts && fnt >= 0 && fnt < m->fontslots && m->fonts[fnt].inuse ? m->fonts[fnt].font
                                                                                : nullptr;
}

void Measure(HDC dc, HFONT font, char* text, int rect[4]) {
  RECT r{rect[0], rect[1], rect[2], rect[3]};
  drawtxt(dc, font, text, -1, &r, 0, 0x42, nullptr);
  rect[0] = r.left;
  rect[1] = r.top;
  rect[2] = r.right;
  rect[3] = r.bottom;
}

// The live segment of a link that the label of the link's source (sink) end
// goes on: the first horizontal one with a non-zero end code, else the first
// vertical one, or the horizontal one that continues from it.
bool LabelSegment(const sPage* p, int link, bool sink, int* kind, int* index) {
  for (int i = 0; i < seg::Size<H>(p); ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.lnk == link && s.live && (sink ? s.snk_conn : s.src_conn) != 0) {
      *kind = kSegH;
      *index = i;
      return true;
    }
  }
  for (int i = 0; i < seg::Size<V>(p); ++i) {
    const sVseg& v = p->vsegs[i];
    if (v.lnk != link || !v.live || (sink ? v.snk_conn : v.src_conn) == 0) continue;
    *kind = kSegV;
    *index = i;
    // The far end of the vertical: the horizontal either starts where the vertical stops (source)
    // or stops where it starts (sink).
    const int y = sink ? v.y1 : v.y2;
    for (int k = 0; k < seg::Size<H>(p); ++k) {
      const sHseg& h = p->hsegs[k];
      if (h.lnk == link && h.live && h.y == y && (sink ? h.x2 : h.x1) == v.x) {
        *kind = kSegH;
        *index = k;
        break;
      }
    }
    return true;
  }
  return false;
}

void Relabel(HWND hwnd, int link, bool sink) {
  sPage* p = pm::procdata::CurrentPage();
  const int net = pm::procdata::LinkNet(p, link);
  sNet* n = NetAt(p, net);
  if (link == -1 || !n || n->icom == -1) return;
  // Invalidated here for the old position and again at the end for the new one.
  invalid_zag(hwnd, net);
  int kind = -1, index = -1;
  if (LabelSegment(p, link, sink, &kind, &index)) {
    BYTE* labd;
    if (kind == kSegH) {
      const sHseg& s = p->hsegs[index];
      g_lbd_mx = (s.x1 + s.x2) / 2;
      g_lbd_my = s.y;
      labd = &p->hsegs[index].labd;
    } else {
      const sVseg& s = p->vsegs[index];
      g_lbd_mx = s.x;
      g_lbd_my = (s.y1 + s.y2) / 2;
      labd = &p->vsegs[index].labd;
    }
    snapgrid(g_cww, &g_lbd_mx, &g_lbd_my);
    // With bit 0x01 set only the anchor moves and the rectangle stays; otherwise the label is laid
    // out anew, which clears that bit.
    if (!(n->netflags & 0x01)) {
      g_edittype = kind;
      g_editidx = index;
      set_icom_txtorg(hwnd, net);
    } else {
      n->zag_ax = g_lbd_mx;
      n->zag_ay = g_lbd_my;
      *labd |= kLabdLabel;
    }
  }
  invalid_zag(hwnd, net);
}

}  // namespace

void set_icom_txtorg(HWND hwnd, int net) {
  sPage* p = pm::procdata::CurrentPage();
  sNet* n = NetAt(p, net);
  if (!n || n->icom == -1) return;
  const sModel* m = g_cww->model;
  HDC dc = pm::procdata::GetFrameDC();
  if (g_relink == -1) n->fnt = p->lab_fnt;
  snapgrid(g_cww, &g_lbd_mx, &g_lbd_my);
  // Read before labflags changes, since the by-hand branch below overwrites the whole byte.
  const bool hand = (n->labflags & kNetLabelByHand) != 0;
  if (!hand) {
    n->zag_ax = g_lbd_mx;
    n->zag_ay = g_lbd_my;
    n->labflags = static_cast<BYTE>((n->labflags & ~0x03) | (g_edittype & 0x03));
  } else {
    n->labflags = static_cast<BYTE>(g_edittype);
  }
  char unnamed[] = "???";
  char* text = unnamed;
  if (m && m->icoms && n->icom >= 0 && n->icom < m->icomslots && m->icoms[n->icom].name)
    text = m->icoms[n->icom].name;
  HFONT font = FontOf(m, n->fnt);
  HGDIOBJ old_font = dc && font ? ::SelectObject(dc, font) : nullptr;
  SIZE extent{0, 0};
  if (dc) ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);

  int w = n->lab_rect[2] - n->lab_rect[0];
  int h = n->lab_rect[3] - n->lab_rect[1];
  // An existing size is kept unless it is empty or g_relink is -1, which also takes over the
  // page's label font above.
  if ((w == 0 && h == 0) || g_relink == -1) {
    Measure(dc, font, text, n->lab_rect);
    w = n->lab_rect[2] - n->lab_rect[0];
    h = n->lab_rect[3] - n->lab_rect[1];
  }
  // The rectangle's bottom edge rests on the line, so the top lies one text height above it.
  if (!hand) n->zag_ty = g_lbd_my - h;

  if (g_edittype == kSegH) {
    sHseg* s = seg::HAt(p, g_editidx);
    // Despite its name dx is a left edge, not an offset; 0 means that no box end decides the
    // position.
    int dx = 0;
    if (s) {
      if (s->labd & kLabdSrcBorder) g_lbd_mx = s->x1;
      if (s->labd & kLabdSnkBorder) g_lbd_mx = s->x2 - w;
      if (s->snk_actid != -1 && !(s->labd & kLabdSrcBorder) && s->x2 > s->x1)
        dx = s->x2 - w;  // the label ends at the box
      else if (s->src_actid != -1 && !(s->labd & kLabdSnkBorder) && s->x2 < s->x1)
        dx = s->x1 - w;
      if (dx != 0) {
        // The snap works on a copy of y, so g_lbd_my keeps its value.
        int ly = g_lbd_my;
        snapgrid(g_cww, &dx, &ly);
      }
      if (s->labd & kLabdSnkBorder) {
        // Leaves a gap before the border, wider for a tunnel mark: with x2 = 500 and w = 80 the
        // label starts at 405, or at 395 with the mark, before snapping.
        g_lbd_mx = s->x2 - w - ((s->labd & kLabdSnkTunnel) ? 25 : 15);
        snapgrid(g_cww, &g_lbd_mx, &g_lbd_my);
      }
    }
    if (!hand) n->zag_tx = dx >= 1 ? dx : g_lbd_mx;
    if (s) {
      if (!hand) {
        n->zag_ax = Clamp(g_lbd_mx, s->x1, s->x2);
        n->zag_ay = s->y;
      }
      s->labd |= kLabdLabel;
    }
  } else if (g_edittype == kSegV) {
    // Beside a vertical segment the label starts half a text height to the right of the line.
    n->zag_tx = g_lbd_mx + extent.cy / 2;
    if (sVseg* s = seg::VAt(p, g_editidx)) {
      n->zag_ay = Clamp(n->zag_ay, s->y1, s->y2);
      n->zag_ax = s->x;
      s->labd |= kLabdLabel;
    }
  }

  // Up to here zag_tx and zag_ty hold the rectangle's top left corner; they become the squiggle's
  // text end only further down.
  n->lab_rect[0] = n->zag_tx;
  n->lab_rect[1] = n->zag_ty;
  n->lab_rect[2] = n->lab_rect[0] + w;
  n->lab_rect[3] = n->lab_rect[1] + h;
  // A fresh layout gets a sixth more width plus g_fudge before measuring again: w = 60 gives 70,
  // then 71 without extra character spacing.
  if (g_relink == -1) n->lab_rect[2] += w / 6;
  n->inuse = 1;
  if (g_relink == -1) {
    g_fudge = (dc ? ::GetTextCharacterExtra(dc) : 0) + 1;
    n->lab_rect[2] += g_fudge;
    Measure(dc, font, text, n->lab_rect);
  }
  adj_lab_txt_org(net);
  n->netflags &= static_cast<BYTE>(~0x41);
  // The squiggle meets the text at the middle of its left edge beside a vertical segment, and at
  // the middle of its bottom edge otherwise.
  if (!hand) {
    if (g_edittype == kSegV) {
      n->zag_tx = n->lab_rect[0];
      n->zag_ty = (n->lab_rect[1] + n->lab_rect[3]) / 2;
    } else {
      n->zag_tx = (n->lab_rect[0] + n->lab_rect[2]) / 2;
      n->zag_ty = n->lab_rect[3];
    }
  }
  if (old_font) ::SelectObject(dc, old_font);
  if (dc) pm::procdata::ReleaseFrameDC(dc);
  if (hwnd && g_supupdateflg == 0) invalid_zag(hwnd, net);
}

void adj_lab_txt_org(int net) {
  sPage* p = pm::procdata::CurrentPage();
  sNet* n = NetAt(p, net);
  if (!n) return;
  // The order matters: the diagram's limits come after the boxes and win over them, and the text
  // end is chosen last from the final rectangle.
  if (!(n->labflags & kNetLabelByHand)) adj_lab_avoid_boxes(n, p);
  adj_lab_onto_dgr(n, g_xborder, g_yborder);
  if (!(n->labflags & kNetLabelByHand)) adj_zag_text_end(n);
}

void adj_lab_avoid_boxes(sNet* n, const sPage* p) {
  if (!n || !p || !p->dabs || (n->labflags & kNetLabelByHand)) return;
  // One pass in slot order, each box tested against the rectangle as the earlier ones left it;
  // touching edges do not count as overlap.
  for (int i = 0; i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    const int* r = n->lab_rect;
    if (!(b.rect[0] < r[2] && b.rect[2] > r[0] && b.rect[1] < r[3] && b.rect[3] > r[1])) continue;
    const int dx = Nearer(b.rect[0] - r[2], b.rect[2] - r[0]);
    const int dy = Nearer(b.rect[1] - r[3], b.rect[3] - r[1]);
    // The shorter way out wins and a tie goes vertical. A label at 100 to 160 by 40 to 52 over a
    // box at 150 to 250 by 30 to 90 could move -10 or -22, so it moves 10 left.
    if (dx != 0 && std::abs(dx) < std::abs(dy))
      MoveX(n, dx);
    else if (dy != 0)
      MoveY(n, dy);
  }
}

void adj_lab_onto_dgr(sNet* n, int xb, int yb) {
  if (!n) return;
  int* r = n->lab_rect;
  int dx = r[2] > xb + 10 ? xb + 10 - r[2] : 0;
  // The left limit is applied last, so a label too wide for the diagram keeps its start visible:
  // 100 to 1000 with xb = 770 ends up at 10 to 910.
  if (r[0] + dx < 10) dx = 10 - r[0];
  if (dx != 0) MoveX(n, dx);
  int dy = r[3] > yb + 20 ? yb + 20 - r[3] : 0;
  if (r[1] + dy < 10) dy = 10 - r[1];
  if (dy != 0) MoveY(n, dy);
}

void adj_zag_text_end(sNet* n) {
  if (!n || (n->labflags & kNetLabelByHand)) return;
  // When the anchor lies beyond one edge and the text end on the opposite one, the text end flips
  // to the near edge, so the squiggle does not cross the text.
  const int* r = n->lab_rect;
  if (n->zag_ay < r[1] && n->zag_ty >= r[3])
    n->zag_ty = r[1];
  else if (n->zag_ay > r[3] && n->zag_ty <= r[1])
    n->zag_ty = r[3];
  if (n->zag_ax < r[0] && n->zag_tx >= r[2])
    n->zag_tx = r[0];
  else if (n->zag_ax > r[2] && n->zag_tx <= r[0])
    n->zag_tx = r[2];
}

void relabel_link(HWND hwnd, int link) { Relabel(hwnd, link, false); }

void relabel_sinklink(HWND hwnd, int link) { Relabel(hwnd, link, true); }

int gen_lab() {
  if (!gp_cm) return -1;
  const int i = new_icom(gp_cm);
  // A negative index from new_icom also ends in -1, so callers test the result before storing it
  // in a net.
  if (i < 0) return -1;
  gp_cm->icoms[i].name = pm::procdata::DupText(LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, i));
  return i;
}
