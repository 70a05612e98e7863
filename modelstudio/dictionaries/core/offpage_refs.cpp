/*
 * Finds or makes the border end by which an arrow on one diagram refers back to the activity of
 * another. add_offpage_border_stub first lets mark_border_offpage_ref reuse an end that is already
 * there, and builds a net, segment and link only when that fails. Horizontal segments are searched
 * before vertical ones through the same templates. The drawing routines work on globals such as
 * g_cww, g_xborder and g_editidx, so the stub routine saves these, sets them and puts them back.
 */
#include "modelstudio/dictionaries/core/offpage_refs.h"

#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/segstore.h"

using namespace pm::procdata::drawobj;

namespace {

constexpr BYTE kStartBorder = 0x20;
constexpr BYTE kEndBorder = 0x40;

// The marks of one end: its border bit and its full code-3 mark.
struct EndMarks {
  BYTE border;
  BYTE full;
};
EndMarks MarksOf(int atEnd) {
  return atEnd ? EndMarks{kEndBorder, kOffpageEndMark} : EndMarks{kStartBorder, kOffpageStartMark};
}

// The two-bit code of the chosen end.
int EndCode(BYTE labd, int atEnd) { return atEnd ? (labd >> 3) & 3 : (labd >> 1) & 3; }

// An index of -1 or past the table gives null, which RefersTo accepts as no reference.
sNlink* LinkOf(const sPage* p, int link) {
  if (!p || !p->links || link < 0 || link >= p->linkslots) return nullptr;
  return &p->links[link];
}

bool RefersTo(const sNlink* l, int actid) {
  return l && (l->lkflags & 3) == kLinkOffpage && l->labref == actid;
}

template <typename Seg>
bool IsReference(const sPage* p, const Seg& s, int actid, int icom, int atEnd) {
  // The masked value must equal the whole mark. A nonzero test would also accept code 1: 0x22 &
  // 0x26 is 0x22, not 0x26.
  return s.live && (s.labd & MarksOf(atEnd).full) == MarksOf(atEnd).full &&
         pm::procdata::SegIcom(p, s.lnk) == icom && RefersTo(LinkOf(p, s.lnk), actid);
}

// Looks at one table for mark_border_offpage_ref: -1 nothing found, else
// the answer.
template <typename Seg>
int MarkIn(const sPage* p, Seg* segs, int count, HWND window, void (*invalidate)(HWND, LONG),
           int actid, int icom, int atEnd) {
  const EndMarks marks = MarksOf(atEnd);
  for (int i = 0; segs && i < count; ++i) {
    Seg& s = segs[i];
    if (!(s.labd & marks.border) || pm::procdata::SegIcom(p, s.lnk) != icom) continue;
    sNlink* link = LinkOf(p, s.lnk);
    if ((s.labd & marks.full) == marks.full && RefersTo(link, actid)) return 1;
    const int code = EndCode(s.labd, atEnd);
    // Only codes 1 and 2 may be converted. A code 3 end that got past the test above does not
    // refer to this activity and is left as it is.
    if ((code != 1 && code != 2) || !link) continue;
    // Invalidated before and after the change, so both the old and the new look of the end are
    // repainted.
    if (invalidate) invalidate(window, i);
    // Replaces the link kind in the two low bits and keeps the other flags.
    link->lkflags = static_cast<BYTE>((link->lkflags & ~3) | kLinkOffpage);
    link->labref = actid;
    // Or-ing is enough to reach code 3 from 1 or 2, as the mark has both code bits set: 0x48 |
    // 0x58 is 0x58.
    s.labd |= marks.full;
    if (invalidate) invalidate(window, i);
    return 1;
  }
  return -1;
}

// The first free place along the border from `start`: start, +5, -5, +10,
// -10 ... within 0..limit, where chk_conn finds no segment end; `start`
// when every place is taken.
int FreePlace(int start, int limit, bool alongY, int fixed) {
  // The fixed coordinate is x when the search runs along y, and y otherwise.
  const auto taken = [&](int v) {
    return alongY ? chk_conn(fixed, v) != 0 : chk_conn(v, fixed) != 0;
  };
  if (!taken(start)) return start;
  // Goes on while either direction is still inside. With start 10 and limit 30 the places tried
  // are 15, 5, 20, 0, 25 and 30.
  for (int step = 5; start - step >= 0 || start + step <= limit; step += 5) {
    if (start + step <= limit && !taken(start + step)) return start + step;
    if (start - step >= 0 && !taken(start - step)) return start - step;
  }
  return start;
}

}  // namespace

int has_offpage_ref(const sPage* page, int actid, int icom, int atEnd) {
  if (!page) return 0;
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i)
    if (IsReference(page, page->hsegs[i], actid, icom, atEnd)) return 1;
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i)
    if (IsReference(page, page->vsegs[i], actid, icom, atEnd)) return 1;
  return 0;
}

int mark_border_offpage_ref(int target, int actid, int icom, int atEnd) {
  // Follows the current workspace, which is why add_offpage_border_stub sets g_cww before it calls
  // this.
  sModel* m = g_cww && g_cww->model ? g_cww->model : gp_cm;
  if (!m || !m->dgrs || target < 0 || target >= m->dgrslots) return 0;
  sDiagr& d = m->dgrs[target];
  sPage* p = d.page;
  if (!p) return 0;
  int found = MarkIn(p, p->hsegs, p->nhsegs, d.hwnd, pm::drawing::invalid_hseg, actid, icom, atEnd);
  if (found < 0)
    found = MarkIn(p, p->vsegs, p->nvsegs, d.hwnd, pm::drawing::invalid_vseg, actid, icom, atEnd);
  return found > 0 ? 1 : 0;
}

void add_offpage_border_stub(sModel* model, int target, int source, int side, double ratio,
                             int icom) {
  // Bad indexes or a side outside 3..6 return before a global is touched, so nothing needs
  // restoring.
  if (!model || !model->dgrs || target < 0 || target >= model->dgrslots || source < 0 ||
      source >= model->dgrslots || side < 3 || side > 6)
    return;
  sDiagr& t = model->dgrs[target];
  if (!t.page) return;

  const int savedEdittype = g_edittype, savedEditidx = g_editidx;
  _sCww* const savedCww = g_cww;
  _sCww* const savedParent = gp_pww;
  // A closed target is worked on through a workspace of its own.
  _sCww own{};
  // The substitute workspace lives on this stack frame, so g_cww and gp_pww must not point at it
  // after the return.
  _sCww* ww = t.ww;
  if (!ww) {
    own.page = t.page;
    own.model = model;
    own.dgrs = model->dgrs;
    own.dgrid = target;
    own.sclnum = own.sclden = own.fsclnum = own.fsclden = 1;
    ww = &own;
  }
  gp_pww = ww;
  // Locked after gp_pww is set and unlocked before it is put back, so both calls work on the same
  // workspace.
  lock_pwin();
  g_cww = ww;

  const int actid = model->dgrs[source].actid;
  // Only the right side uses the segment's end. Stubs on the other sides start on the border; the
  // bottom one is drawn upwards from it.
  if (mark_border_offpage_ref(target, actid, icom, side == 5) != 1) {
    const int savedX = g_xborder, savedY = g_yborder;
    sPage* p = t.page;
    // Page cells become border coordinates: 100 cells give 100 * 5 - 30 = 470.
    g_xborder = p->xcells * 5 - 30;
    g_yborder = p->ycells * 5 - 30;
    // The clamp keeps the wanted place within 0 and the border: ratio 0.5 on a border of 470 gives
    // 235 before snapping.
    const double r = ratio < 0.0 ? 0.0 : (ratio > 1.0 ? 1.0 : ratio);
    int x = static_cast<int>(g_xborder * r), y = static_cast<int>(g_yborder * r);
    snapgrid(ww, &x, &y);

    const int net = new_net(&t);
    if (net >= 0) {
      p->nets[net].icom = icom;
      p->nets[net].pnet = net;
      p->nets[net].netflags = 0;
      g_editidx = -1;
      g_more = side;
      g_bordericom = 1;

      const bool alongY = side == 3 || side == 5;
      // Left and top stubs sit at 20, right and bottom ones at the far border; the free place is
      // searched along the other axis.
      const int fixed = side == 3 || side == 4 ? 20 : (side == 5 ? g_xborder : g_yborder);
      if (alongY)
        y = FreePlace(y, g_yborder, true, fixed);
      else
        x = FreePlace(x, g_xborder, false, fixed);
      // FreePlace moves in steps of 5 whatever the grid is, so the place is snapped again.
      snapgrid(ww, &x, &y);

      const int xb = g_xborder, yb = g_yborder;
      int link = -1;
      BYTE mark = kOffpageStartMark;
      switch (side) {
        case 3:
          link = mk_hseg(y, 20, 80, 5000, 5000, -1, net);
          // The label point is the middle of the stub: 20 to 80 gives 50 here, and 20 to 70 gives
          // 45 for the top side.
          g_lbd_mx = 50;
          g_lbd_my = y;
          break;
        case 4:
          link = mk_vseg(x, 20, 70, 5000, 5000, -1, net);
          g_lbd_mx = x;
          g_lbd_my = 45;
          break;
        case 5:
          link = mk_hseg(y, xb - 60, xb, 5000, 5000, -1, net);
          mark = kOffpageEndMark;
          g_lbd_mx = xb - 30;
          g_lbd_my = y;
          break;
        default:
          link = mk_vseg(x, yb, yb - 50, 5000, 5000, -1, net);
          g_lbd_mx = x;
          g_lbd_my = yb - 25;
          break;
      }
      // 1 stands for a horizontal and 2 for a vertical stub, both in the net's two low label bits
      // and in g_edittype.
      const BYTE orientation = alongY ? 1 : 2;
      p->nets[net].labflags = static_cast<BYTE>((p->nets[net].labflags & ~3) | orientation);
      // g_newidx indexes the table of the stub's own direction, so it is checked against that
      // table's count before the mark is set.
      if (link >= 0 && g_newidx >= 0) {
        if (alongY && g_newidx < p->nhsegs) p->hsegs[g_newidx].labd |= mark;
        if (!alongY && g_newidx < p->nvsegs) p->vsegs[g_newidx].labd |= mark;
      }
      if (sNlink* l = LinkOf(p, link)) {
        l->lkflags = static_cast<BYTE>((l->lkflags & ~3) | kLinkOffpage);
        l->labref = actid;
      }
      snapgrid(ww, &g_lbd_mx, &g_lbd_my);
      g_edittype = orientation;
      set_icom_txtorg(t.hwnd, net);

      g_bordericom = 0;
      if (link >= 0) pm::drawing::draw_obj(t.hwnd, kDrawLink, link, kDrawPlain, 0, 0);
      g_more = 0;
    }
    g_xborder = savedX;
    g_yborder = savedY;
  }

  g_cww = savedCww;
  unlock_pwin();
  gp_pww = savedParent;
  g_edittype = savedEdittype;
  g_editidx = savedEditidx;
}
