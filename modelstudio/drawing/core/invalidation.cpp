/*
 * Works out which part of a window an object covers and marks it for repainting. Each function
 * builds a rectangle in model units, widens it for line width, labels and other overhang, converts
 * it to device units and passes it to InvalidateRect. Calls run from large to small: a link marks
 * its segments, a segment marks its label and, as a lane separator, the lanes beside it, and a
 * label marks its lane picture. Some functions also write to the page, since a label with a
 * pending layout is laid out on the way.
 */
#include "modelstudio/drawing/core/invalidation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "modelstudio/drawing/core/border_marks.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/feedback_parts.h"
#include "modelstudio/drawing/core/label_drawing.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/drawtxt.h"
#include "procdata/geometry/segstore.h"

namespace pm::drawing {
namespace {

using namespace feedback;
using boxparts::ModelFont;
using layers::OwnedText;

void Grow(RECT* r, int left, int top, int right, int bottom) {
  r->left -= left;
  r->top -= top;
  r->right += right;
  r->bottom += bottom;
}

// Converts a model rectangle on an open target and invalidates it after
// the target is gone.
void InvalidateOn(HWND window, WindowTarget* target, RECT r) {
  if (target && target->Ready()) target->At().LPtoDP(reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(window, &r, TRUE);
}

void InvalidateModel(HWND window, RECT r) {
  bool ready;
  {
    // The inner block destroys the target before InvalidateRect is called.
    WindowTarget target(window);
    ready = target.Ready();
    // A RECT is laid out as two POINTs, so both corners are converted in one call.
    if (ready) target.At().LPtoDP(reinterpret_cast<POINT*>(&r), 2);
  }
  if (ready) InvalidateRect(window, &r, TRUE);
}

int LinkWidth(long link) {
  const sNlink* l = Link(link);
  return l ? l->width : 0;
}

// The extent of an off-page label in the font through the target; an empty
// label counts as e by e. False when the link shows no label.
bool OffPageLabel(WindowTarget& target, const sNlink* link, HFONT font, int e, SIZE* out) {
  const int kind = link ? link->lkflags & 3 : 0;
  if ((kind != 1 && kind != 2) || !target.Ready()) return false;
  OwnedText label(kind == 1 ? mk_offpage_label(link->labref) : mk_referent_label(link->labref));
  if (!label.get()) return false;
  if (label.empty()) {
    *out = SIZE{e, e};
    return true;
  }
  // The font must be in the context before measuring, and the one found there is put back
  // afterwards.
  HGDIOBJ before = boxparts::SelectFont(target.Dc(), font);
  SIZE s{};
  const std::string text = label.str();
  target.At().GetTextExtentPoint32A(text.c_str(), static_cast<int>(text.size()), &s);
  if (before) SelectObject(target.Dc(), before);
  *out = s;
  return true;
}

bool OffPage(BYTE flags) {
  // Bits 1 and 2 hold the kind of the source end, bits 3 and 4 that of the sink end: flags 0x06
  // give ks 3 and ke 0. A 3 only counts when that end also lies on the border.
  const int ks = (flags >> 1) & 3, ke = (flags >> 3) & 3;
  return ((flags & kLabdSrcBorder) && ks == 3) || ((flags & kLabdSnkBorder) && ke == 3);
}

}  // namespace

void invalid_zag(HWND window, LONG net) {
  sModel* m = Model();
  sNet* n = Net(net);
  if (!window || !m || !n || NodeTreeWindow() || n->inuse == 0 || n->icom == -1) return;
  if (IsLaneLabel(*n)) invalid_net_picture(window, net);
  WindowTarget target(window);
  if (n->netflags & kNetSquiggle) {
    // The two ends of the squiggle may lie in any direction from each other, so each side takes
    // the smaller or larger coordinate.
    RECT r{std::min(n->zag_tx, n->zag_ax), std::min(n->zag_ty, n->zag_ay),
           std::max(n->zag_tx, n->zag_ax), std::max(n->zag_ty, n->zag_ay)};
    Grow(&r, 8, 8, 8, 8);
    InvalidateOn(window, &target, r);
  }
  const char* name = get_net_name(g_cww, net);
  if (!name || !target.Ready()) return;
  HDC dc = target.Dc();
  const HFONT font = ModelFont(m, n->fnt);
  HGDIOBJ before = boxparts::SelectFont(dc, font);
  std::string buf = name;
  if (n->netflags & kNetRelayout) {
    // Cleared first, so a requested layout is done once. This is the part that changes the net:
    // the new label rectangle is stored and the squiggle adjusted to it.
    n->netflags &= static_cast<BYTE>(~kNetRelayout);
    g_fudge = GetTextCharacterExtra(dc) + 1;
    RECT r{n->lab_rect[0], n->lab_rect[1], n->lab_rect[2], n->lab_rect[3]};
    lay_net_label(dc, font, buf, Page(), *n, &r, 0, (n->inuse & kStateOneLine) ? 2 : 1,
                  &target.At());
    n->lab_rect[0] = r.left;
    n->lab_rect[1] = r.top;
    n->lab_rect[2] = r.right;
    n->lab_rect[3] = r.bottom;
    adj_net_squiggle(net);
    // Filled again from the name, so the layout below does not depend on what lay_net_label left
    // in the buffer.
    buf = name;
  }
  // A copy, so whatever lay_text does to it does not reach the stored label rectangle.
  RECT r{n->lab_rect[0], n->lab_rect[1], n->lab_rect[2], n->lab_rect[3]};
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(buf.size()), &r, 0,
                        3 | LabelBreaks(dc, Page(), *n), &target.At());
  if (before) SelectObject(dc, before);
  Grow(&r, 3, 3, 5, 3);
  InvalidateOn(window, &target, r);
}

void invalid_hseg(HWND window, LONG segment) {
  const sHseg* s = Hseg(segment);
  sModel* m = Model();
  if (!window || !s || !m || NodeTreeWindow()) return;
  // A segment may run either way, so its ends are sorted first. With width 4, d is 13, and a
  // segment from x 300 to 100 at y 50 covers 87 to 313 by 37 to 63.
  const int a = std::min(s->x1, s->x2), b = std::max(s->x1, s->x2), c = s->y;
  const sNlink* link = Link(s->lnk);
  const int w = link ? link->width : 0, d = w / 2 + 11;
  RECT r{a - d, c - d, b + d, c + d};
  WindowTarget target(window);
  if (OffPage(s->labd)) {
    const int e = w / 2 + 10;
    // An end left of 100 counts as the left page edge. The rectangle then grows outwards to the
    // left by e, and to the right as far as the label text needs.
    const bool left = a < 100;
    if (left)
      r.left -= e;
    else
      r.right += e;
    r.top -= e;
    r.bottom += e;
    SIZE size{};
    if (OffPageLabel(target, link, boxparts::LabelFont(m), e, &size)) {
      size.cx += 2;
      // Only text higher than 20 needs more room below: a height of 26 adds 8.
      if (size.cy > 20) r.bottom += size.cy - 18;
      if (left)
        r.right = std::max<LONG>(r.right, a + size.cx);
      else
        r.left = std::min<LONG>(r.left, b - size.cx);
    }
  }
  // The extra 30 plus line width goes to the left when the source lies on the border, otherwise to
  // the right.
  if (s->auxb[1] != 0) {
    if (!(s->labd & kLabdSrcBorder))
      r.right += 30 + w;
    else
      r.left -= 30 + w;
  }
  InvalidateOn(window, &target, r);
  // With g_segments_only set the chain ends at the line itself; labels and lanes are not marked.
  if (g_segments_only) return;
  const BYTE flags = s->labd;
  const int net = link ? link->net : -1;
  // Without a link net is -1, which no table lookup accepts, so invalid_zag returns at once.
  if (flags & kLabdLabel) invalid_zag(window, net);
  if ((flags & kLaneSeparator) == kLaneSeparator) invalid_lane(window, segment);
}

void invalid_vseg(HWND window, LONG segment) {
  const sVseg* s = Vseg(segment);
  sModel* m = Model();
  if (!window || !s || !m || NodeTreeWindow()) return;
  const int a = std::min(s->y1, s->y2), b = std::max(s->y1, s->y2), c = s->x;
  const sNlink* link = Link(s->lnk);
  const int w = link ? link->width : 0, d = w / 2 + 11;
  RECT r{c - d, a - d, c + d, b + d};
  WindowTarget target(window);
  if (OffPage(s->labd)) {
    const int e = w / 2 + 10;
    const bool top = a < 100;
    r.left -= 10;
    r.right += 10;
    if (top)
      r.top -= e;
    else
      r.bottom += e;
    SIZE size{};
    if (OffPageLabel(target, link, ModelFont(m, m->bds90_fnt), e, &size)) {
      size.cx += 2;
      // The label text runs along the line, so its height widens the rectangle to the left and its
      // length, size.cx, counts downwards or upwards.
      if (size.cy > 20) r.left -= size.cy - 18;
      if (top)
        r.bottom = std::max<LONG>(r.bottom, a + size.cx);
      else
        r.top = std::min<LONG>(r.top, a - size.cx);
    }
  }
  if (s->auxb[1] != 0) {
    // The extra room goes to the end at y1, which is the top only when the segment runs downwards.
    if (s->y1 < s->y2)
      r.top -= 30 + w;
    else
      r.bottom += 30 + w;
  }
  InvalidateOn(window, &target, r);
  if (!g_segments_only && (s->labd & kLabdLabel) && link) invalid_zag(window, link->net);
}

void invalid_link(HWND window, long link) {
  sPage* p = Page();
  if (!window || !p) return;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == link) invalid_hseg(window, i);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].lnk == link) invalid_vseg(window, i);
}

// Answers the y of the previous separator in table order, which is the one above only while the
// table is sorted from top to bottom. 0, the top of the page, stands for none.
long prev_lane_line(long segment) {
  sPage* p = Page();
  if (!p || !p->hsegs) return 0;
  // The start is limited to the table, so an index past its end searches from the last segment.
  for (long i = std::min<long>(segment, p->nhsegs) - 1; i >= 0; --i)
    if ((p->hsegs[i].labd & kLaneSeparator) == kLaneSeparator) return p->hsegs[i].y;
  return 0;
}

// Unlike prev_lane_line this answers an index and not a y, with -1 for none; callers must look the
// coordinate up.
long next_lane_line(long segment) {
  sPage* p = Page();
  if (!p || !p->hsegs) return -1;
  for (long i = std::max<long>(segment + 1, 0); i < p->nhsegs; ++i)
    if ((p->hsegs[i].labd & kLaneSeparator) == kLaneSeparator) return i;
  return -1;
}

void invalid_lane(HWND window, long segment) {
  sPage* p = Page();
  const sHseg* s = Hseg(segment);
  const sDiagr* entry = Entry();
  if (!window || !p || !s || !entry || entry->kind == kDiagNodeTree || entry->meth != kMethSwimLane)
    return;
  // Both lanes touching the separator are marked. With separators at 100, 200 and 300 and width 2,
  // the one at 200 marks 100 to 312; the last one marks down to the page height.
  const long top = prev_lane_line(segment);
  const long n = next_lane_line(segment);
  const long bottom = n >= 0 ? p->hsegs[n].y + (LinkWidth(s->lnk) / 2 + 11) : p->aahgt;
  const int link = s->lnk;
  invalid_lrect(window, 0, top, p->aawdt, bottom);
  invalid_link_picture(window, link);
}

void invalid_net_picture(HWND window, long net) {
  const sNet* n = Net(net);
  // For a lane label the zag fields hold two corners of the picture and not a squiggle. A negative
  // bitmap index means that there is no picture to mark.
  if (!window || !n || get_lane_bitmap(g_cww, net) < 0) return;
  invalid_lrect(window, n->zag_tx - 3, n->zag_ty - 3, n->zag_ax + 3, n->zag_ay + 3);
}

void invalid_link_picture(HWND window, long link) {
  if (const sNlink* l = Link(link)) invalid_net_picture(window, l->net);
}

void invalid_lrect(HWND window, long left, long top, long right, long bottom) {
  if (!window) return;
  InvalidateModel(window, RECT{static_cast<LONG>(left), static_cast<LONG>(top),
                               static_cast<LONG>(right), static_cast<LONG>(bottom)});
}

void invalid_txt(HWND window, long text) {
  sTxt* b = Txt(text);
  if (!window || !b) return;
  // size_txt works on the block's own rectangle, so right and bottom are kept and put back:
  // marking a text must not resize it.
  const int right = b->rect[2], bottom = b->rect[3];
  size_txt(window, text, 1);
  // Looked up again, since the earlier pointer is not relied on across size_txt.
  if (!(b = Txt(text))) return;
  RECT r{b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
  b->rect[2] = right;
  b->rect[3] = bottom;
  Grow(&r, 3, 3, 5, 3);
  InvalidateModel(window, r);
}

void get_dab_rect(sModel* model, HWND window, long box, RECT* out) {
  if (!window) return;
  // In a node tree the whole window is marked here and out is left untouched, so callers must not
  // use it.
  if (NodeTreeWindow()) {
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  sModel* m = model ? model : Model();
  const sDab* d = Box(box);
  const sDiagr* entry = Entry();
  sPage* p = Page();
  if (!d || !m || !entry || !out) return;
  const int L = d->rect[0], T = d->rect[1], R = d->rect[2], B = d->rect[3];
  const bool lanes = entry->meth == kMethIdef3 || entry->meth == kMethSwimLane;
  // On these two methods a box in a slot from ndabs on needs 15 more units to the right and below.
  const int extra = lanes && box >= p->ndabs ? 15 : 0;
  RECT o{L - 3, T - 3, R + 12 + extra, B + 12 + extra};
  WindowTarget target(window);
  const sActiv* act = boxparts::Activity(m, d->actid);
  // For kinds 1 to 4 the original activity supplies the kind and text; if it cannot be found the
  // activity itself is used.
  if (act && act->kind >= 1 && act->kind <= 4)
    if (const sActiv* r = boxparts::Activity(m, act->orig)) act = r;
  if (act && target.Ready()) {
    HDC dc = target.Dc();
    const HFONT font = ModelFont(m, d->fnt);
    RECT t{};
    bool measured = false;
    const int k = act->kind;
    if (k == 0 || k == 1 || k > 9) {
      if (act->name && *act->name) {
        t = RECT{o.left, o.top, o.left + 10, o.top + 10};
        HGDIOBJ before = boxparts::SelectFont(dc, font);
        // DT_CALCRECT only measures: t grows to the text size and nothing is drawn.
        DrawText(dc, act->name, -1, &t, DT_CALCRECT);
        if (before) SelectObject(dc, before);
        t.right += 20;
        t.bottom += 30;
        measured = true;
      }
    } else if (k >= 5) {
      std::string text = boxparts::JunctionNumber(*act);
      // The junction number is laid out from the bottom right corner of the box. Making both right
      // sides equal below keeps the later step from widening the left side as well.
      t = RECT{R, B, R + 10, B + 10};
      pm::drawing::lay_text(dc, gh_juncfont, text.data(), static_cast<int>(text.size()), &t, 1, 3,
                            &target.At());
      t.right += 10;
      t.bottom += 5;
      if (t.right > o.right)
        o.right = t.right;
      else
        t.right = o.right;
      measured = true;
    } else {
      std::string text = boxparts::ReferentText(m, d->actid);
      if (!text.empty()) {
        // Starts from the inside of the box, smaller than the box itself; the limits at the end
        // bring the rectangle back to at least the full box.
        o = t = RECT{L + 5, T + 10, R - 5, B - 5};
        pm::drawing::lay_text(dc, font, text.data(), static_cast<int>(text.size()), &t, 1, 3,
                              &target.At());
        Grow(&t, 20, 30, 20, 30);
        measured = true;
      }
    }
    if (measured) {
      if (t.right > o.right) {
        // Overhanging text is taken as centred, so both sides grow: 40 units too wide gives 25 on
        // the left and 25 on the right.
        const LONG g = (t.right - o.right) / 2 + 5;
        o.left -= g;
        o.right += g;
      }
      if (t.top < o.top || t.bottom > o.bottom) {
        // The larger overhang is applied above and below alike.
        const LONG v = std::max(o.top - t.top, t.bottom - o.bottom);
        o.top -= v;
        o.bottom += v;
      }
    }
  }
  // Whatever the text measured, the result never gets smaller than the box with its margins.
  o.left = std::min<LONG>(o.left, L - 3);
  o.top = std::min<LONG>(o.top, T - 3);
  o.right = std::max<LONG>(o.right, R + 12 + extra);
  o.bottom = std::max<LONG>(o.bottom, B + 12 + extra);
  if (target.Ready()) target.At().LPtoDP(reinterpret_cast<POINT*>(&o), 2);
  *out = o;
}

void invalid_dab(sModel* model, HWND window, long box) {
  if (!window) return;
  if (NodeTreeWindow()) {
    // The null out is fine here, because the node tree branch returns before using it.
    get_dab_rect(model, window, box, nullptr);
    return;
  }
  RECT r{};
  if (!Box(box)) return;
  get_dab_rect(model, window, box, &r);
  // get_dab_rect has already converted r to device units, so it must not be converted again.
  InvalidateRect(window, &r, TRUE);
}

namespace {
int ScaledColumn(int i, int width) {
  // The columns in g_bx are for a frame 1040 wide: 520 becomes 1040 on a page 2080 wide. The
  // product is formed in long long so that a large page cannot overflow it.
  return static_cast<int>(static_cast<long long>(g_bx[i]) * width / 1040);
}
}  // namespace

void invalid_frame_corners(HWND window) {
  sPage* p = Page();
  if (!window || !p) return;
  // g_bxs is shared, so the column is refreshed for the current page width before it is used.
  g_bxs[7] = ScaledColumn(7, p->aawdt);
  // Negative y values lie above the page, where the header of the frame is; the second rectangle
  // is the left part of the footer.
  invalid_lrect(window, g_xborder - 136, -85, g_xborder + 25, 0);
  invalid_lrect(window, 0, g_yborder - 22, g_bxs[7], g_yborder + 88);
}

void invalid_frame_footer(HWND window) {
  if (!window) return;
  // Covers the full footer width from the border values alone, so it needs no current page.
  invalid_lrect(window, 0, g_yborder - 22, g_xborder + 25, g_yborder + 88);
}

void invalid_modeldef(HWND window) {
  sPage* p = Page();
  if (!window || !p) return;
  // Only the four columns used here are recalculated; the other entries of g_bxs keep their
  // values.
  for (int i : {0, 3, 5, 8}) g_bxs[i] = ScaledColumn(i, p->aawdt);
  invalid_lrect(window, 0, -90, g_bxs[3] + 25, 0);
  invalid_lrect(window, g_bxs[5], g_yborder, g_bxs[8], g_yborder + 100);
  const sDiagr* entry = Entry();
  if (!entry || entry->kind != kDiagContext) return;
  for (int i = 0; p->notes && i < p->noteslots; ++i) {
    const sTxt& b = p->notes[i];
    // Free slots and texts that show nothing of the model are skipped; a block without text goes
    // through.
    if (b.inuse == 0 || (b.text && !NoteShowsModelText(b.text))) continue;
    // Sized before it is marked, because invalid_txt puts back the right and bottom it finds and
    // so never keeps a new size.
    size_txt(window, i, 0);
    invalid_txt(window, i);
  }
}

}  // namespace pm::drawing
