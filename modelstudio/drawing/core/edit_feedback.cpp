#include "modelstudio/drawing/core/edit_feedback.h"

#include <algorithm>

#include "modelstudio/drawing/core/drawing_calls.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/segstore.h"

namespace {

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

// The model whose "Block &highlighting" option styles the feedback.
int BlockStyle(DrawAt* target) {
  const sModel* m =
      target && target->GetModel() ? target->GetModel() : (g_cww ? g_cww->model : nullptr);
  return m ? m->hiblock : 0;
}

void Stock(HDC dc, int object) { SelectObject(dc, GetStockObject(object)); }

// An outline inverted with the black pen and no brush.
void InvertOutline(HDC dc, DrawAt* t, LONG l, LONG top, LONG r, LONG b) {
  Stock(dc, BLACK_PEN);
  Stock(dc, NULL_BRUSH);
  SetROP2(dc, R2_NOT);
  t->Rectangle(l, top, r, b);
}

// A rectangle with the feedback pen of the style.
void FeedbackRect(HDC dc, DrawAt* t, int block, LONG l, LONG top, LONG r, LONG b) {
  set_feedback_pen(dc, 0, block);
  t->Rectangle(l, top, r, b);
  set_feedback_pen(dc, 1, block);
}

bool IsActivityBox(const sDab& d) {
  const sModel* m = g_cww ? g_cww->model : nullptr;
  if (!m || !m->acts || d.actid < 0 || d.actid >= m->actslots) return false;
  return m->acts[d.actid].kind == 0;
}

int LinkWidth(const sPage* p, int link) {
  if (!p->links || link < 0 || link >= p->linkslots) return 0;
  return p->links[link].width;
}

}  // namespace

void draw_seg_part(DrawAt* t, int orientation, int a, int b, int c, int state, bool whole_on_3) {
  int d = (b - a) / 3;
  d = std::clamp(d, -15, 15);
  snapgridinc(&d, nullptr);
  int from, to;
  if (state == 2 || (whole_on_3 && state == 3)) {
    from = a;
    to = b;
  } else if (state == 6) {
    from = a;
    to = a + d;
  } else if (state == 7) {
    from = b - d;
    to = b;
  } else {
    return;
  }
  if (orientation == kSegH) {
    t->MoveToEx(from, c, nullptr);
    t->LineTo(to, c);
  } else {
    t->MoveToEx(c, from, nullptr);
    t->LineTo(c, to);
  }
}

void set_feedback_pen(HDC dc, int take_down, int block) {
  if (!take_down) {
    if (block) {
      Stock(dc, BLACK_BRUSH);
      Stock(dc, BLACK_PEN);
      SetROP2(dc, R2_NOT);
    } else {
      Stock(dc, NULL_BRUSH);
      if (gh_dotpen) SelectObject(dc, gh_dotpen);
      SetROP2(dc, R2_XORPEN);
    }
  } else {
    if (block) {
      Stock(dc, NULL_BRUSH);
    } else {
      Stock(dc, BLACK_PEN);
    }
    SetROP2(dc, R2_COPYPEN);
  }
}

void draw_dab_feedback(HDC dc, int box, int state, DrawAt* target) {
  sPage* p = Page();
  if (!target || !p || !p->dabs || box < 0 || box >= p->dabslots) return;
  const sDab& d = p->dabs[box];
  const LONG L = d.rect[0], T = d.rect[1], R = d.rect[2], B = d.rect[3];
  const POINT centre{(L + R) / 2, (T + B) / 2};
  const int block = BlockStyle(target);
  Stock(dc, BLACK_BRUSH);
  switch (state) {
    case 3:
    case 4:
    case 5:
    case 6: {
      POINT tri[3];
      if (state == 3) tri[0] = {L, T}, tri[1] = {L, B};
      if (state == 4) tri[0] = {R, T}, tri[1] = {L, T};
      if (state == 5) tri[0] = {R, B}, tri[1] = {R, T};
      if (state == 6) tri[0] = {L, B}, tri[1] = {R, B};
      tri[2] = centre;
      set_feedback_pen(dc, 0, block);
      target->PolygonNC(tri, 3);
      set_feedback_pen(dc, 1, block);
      break;
    }
    case 7:
    case 8:
      FeedbackRect(dc, target, block, L + 10, T + 10, R - 10, B - 10);
      break;
    case 9:
    case 10:
    case 11:
      InvertOutline(dc, target, L, T, R, B);
      break;
    case 17: {
      const sDiagr* dg = g_cww && g_cww->dgrs ? &g_cww->dgrs[g_cww->dgrid] : nullptr;
      if (dg && dg->meth == kMethDfd && IsActivityBox(d)) {
        FeedbackRect(dc, target, block, R - 20, B - 25, R - 5, B - 5);
      } else {
        FeedbackRect(dc, target, block, R - 20, T + 5, R - 5, T + 25);
      }
      break;
    }
    default:
      break;
  }
  SetROP2(dc, R2_COPYPEN);
}

void draw_label_feedback(HDC dc, int net, int state, DrawAt* target) {
  sPage* p = Page();
  const sModel* m = g_cww ? g_cww->model : nullptr;
  if (!target || !p || !m || !m->showarrnames || !p->nets || net < 0 || net >= p->netslots) return;
  sNet& n = p->nets[net];
  if (n.icom == -1) return;
  adj_lab_onto_dgr(&n, g_xborder, g_yborder);
  const LONG L = n.lab_rect[0], T = n.lab_rect[1], R = n.lab_rect[2], B = n.lab_rect[3];
  Stock(dc, BLACK_PEN);
  Stock(dc, NULL_BRUSH);
  SetROP2(dc, R2_NOT);
  if (state == 2 || state == 9 || state == 10 || state == 11) {
    target->Rectangle(L, T, R, B);
  } else if (state == 7) {
    target->Rectangle(L + 2, T + 2, R - 2, B - 2);
  }
  SetROP2(dc, R2_COPYPEN);
}

void draw_picture_feedback(HDC dc, int net, int state, DrawAt* target) {
  sPage* p = Page();
  if (!target || !p || !p->nets || net < 0 || net >= p->netslots) return;
  const sNet& n = p->nets[net];
  const LONG L = n.zag_tx, T = n.zag_ty, R = n.zag_ax, B = n.zag_ay;
  Stock(dc, BLACK_BRUSH);
  if (state == 8 || state == 17) {
    FeedbackRect(dc, target, BlockStyle(target), L + 10, T + 10, R - 10, B - 10);
  } else if (state == 19 || state == 21) {
    InvertOutline(dc, target, L, T, R, B);
  }
  SetROP2(dc, R2_COPYPEN);
}

void draw_txt_feedback(HDC dc, int text_block, int state, DrawAt* target) {
  sPage* p = Page();
  if (!target || !p || !p->notes || text_block < 0 || text_block >= p->noteslots) return;
  const sTxt& t = p->notes[text_block];
  const LONG L = t.rect[0], T = t.rect[1], R = t.rect[2], B = t.rect[3];
  Stock(dc, BLACK_BRUSH);
  Stock(dc, BLACK_PEN);
  if (state == 2 || state == 9 || state == 10 || state == 11) {
    SetROP2(dc, R2_NOT);
    Stock(dc, NULL_BRUSH);
    target->Rectangle(L, T, R, B);
  } else if (state == 7) {
    SetROP2(dc, R2_NOT);
    target->Rectangle(L, T, R, B);
  }
  SetROP2(dc, R2_COPYPEN);
}

void draw_seg_feedback(HDC dc, int orientation, int segment, int state, DrawAt* target) {
  sPage* p = Page();
  if (!target || !p) return;
  int a, b, c, link;
  if (orientation == kSegH) {
    if (!p->hsegs || segment < 0 || segment >= p->hsegslots) return;
    const sHseg& s = p->hsegs[segment];
    a = s.x1, b = s.x2, c = s.y, link = s.lnk;
  } else {
    if (!p->vsegs || segment < 0 || segment >= p->vsegslots) return;
    const sVseg& s = p->vsegs[segment];
    a = s.y1, b = s.y2, c = s.x, link = s.lnk;
  }
  SetROP2(dc, R2_NOT);
  HPEN pen = CreatePen(PS_SOLID, g_pwideboxwdt + LinkWidth(p, link), RGB(0, 0, 0));
  SelectObject(dc, pen);
  draw_seg_part(target, orientation, a, b, c, state, false);
  SetROP2(dc, R2_COPYPEN);
  Stock(dc, BLACK_PEN);
  DeleteObject(pen);
}

void draw_dragged_segs(HDC dc, DrawAt* target) {
  sPage* p = Page();
  if (!target || !p) return;
  SetROP2(dc, R2_NOT);
  int width = 1;
  HPEN pen = CreatePen(PS_SOLID, g_pwideboxwdt + width, RGB(0, 0, 0));
  SelectObject(dc, pen);
  const auto one = [&](int orientation, int a, int b, int c, int link, BYTE state) {
    if (state == 1) return;
    const int w = LinkWidth(p, link);
    if (w != width) {
      HPEN next = CreatePen(PS_SOLID, g_pwideboxwdt + w, RGB(0, 0, 0));
      SelectObject(dc, next);
      DeleteObject(pen);
      pen = next;
      width = w;
    }
    draw_seg_part(target, orientation, a, b, c, state, true);
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    one(kSegH, s.x1, s.x2, s.y, s.lnk, s.live);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    one(kSegV, s.y1, s.y2, s.x, s.lnk, s.live);
  }
  SetROP2(dc, R2_COPYPEN);
  Stock(dc, BLACK_PEN);
  DeleteObject(pen);
}

void draw_selected_labels(HDC dc, DrawAt* target) {
  sPage* p = Page();
  if (!p || !p->nets) return;
  for (int i = 0; i < p->netslots; ++i) {
    const BYTE state = p->nets[i].inuse;
    if (state < 2 || state > 11) continue;
    draw_label_feedback(dc, i, state, target);
    if (IsSwimLaneLabel(*p, p->nets[i])) {
      draw_picture_feedback(dc, i, state, target);
      const int sep = pm::drawing::find_lane_separator(p, i);
      if (sep >= 0 && p->hsegs && sep < p->hsegslots) p->hsegs[sep].live = 3;
      g_seltyp = -1;
    }
  }
}

int label_over_box(const sNet* net, const sPage* page) {
  if (!net || !page || IsSwimLaneLabel(*page, *net)) return 0;
  const int* l = net->lab_rect;
  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    const sDab& d = page->dabs[i];
    if (d.inuse == 0) continue;
    if (d.rect[0] < l[2] && l[0] < d.rect[2] && d.rect[1] < l[3] && l[1] < d.rect[3]) return 1;
  }
  return 0;
}
