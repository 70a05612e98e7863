/*
 * Numbers the arrows at the sides of the parent box and stamps side and number on the matching
 * border segments of the child page. set_border_icom_codes gets hold of the parent, clears the
 * child's old codes and walks the parent's two segment tables, counting up per side. The ICOM of a
 * counted segment goes to mark_border_icom, whose searchers for that side share MarkFirst. A
 * nonzero auxb[0] means the segment is taken, so the clearing has to come before the marking.
 */
#include "modelstudio/diagramwin/core/border_icoms.h"

#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"

namespace {

using pm::procdata::SegIcom;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

bool ShowsCodes() { return g_cww && g_cww->model && g_cww->model->icomflg == 1; }

// A vertical segment with a border end that is not tunnelled there.
bool OpenBorderVseg(const sVseg& s) {
  const BYTE f = s.labd;
  if (!(f & kLabdBorders)) return false;
  if ((f & kLabdSrcBorder) && (f & kLabdSrcTunnel)) return false;
  // A tunnelled sink end rules the segment out only when the source end is not at the border too;
  // with both ends there, the source end alone decides.
  if ((f & kLabdSnkBorder) && (f & kLabdSnkTunnel) && !(f & kLabdSrcBorder)) return false;
  return true;
}

// The first segment of the table that passes `ok`, has no code yet and
// whose net draws the ICOM gets the code.
template <typename Seg, typename Ok>
int MarkFirst(HWND window, Seg* segs, int count, void (*repaint)(HWND, LONG), int side, int number,
              int icom, Ok ok) {
  const sPage* p = Page();
  for (int i = 0; p && segs && i < count; ++i) {
    Seg& s = segs[i];
    // Sides are 3 to 6, so a marked segment no longer has 0 here and is passed over. Two inputs
    // with the same ICOM thus land on two segments, the first with (3, 1), the next with (3, 2).
    if (s.auxb[0] != 0 || !ok(s) || SegIcom(p, s.lnk) != icom) continue;
    s.auxb[0] = static_cast<BYTE>(side);
    s.auxb[1] = static_cast<BYTE>(number);
    if (window && ShowsCodes()) repaint(window, i);
    return 0;
  }
  return 1;
}

}  // namespace

int mark_output_hseg(HWND window, int side, int number, int icom) {
  sPage* p = Page();
  if (!p) return 1;
  return MarkFirst(
      window, p->hsegs, p->nhsegs, pm::drawing::invalid_hseg, side, number, icom,
      [](const sHseg& s) { return (s.labd & kLabdSnkBorder) && !(s.labd & kLabdSnkTunnel); });
}

int mark_input_hseg(HWND window, int side, int number, int icom) {
  sPage* p = Page();
  if (!p) return 1;
  return MarkFirst(
      window, p->hsegs, p->nhsegs, pm::drawing::invalid_hseg, side, number, icom,
      [](const sHseg& s) { return (s.labd & kLabdSrcBorder) && !(s.labd & kLabdSrcTunnel); });
}

int mark_down_vseg(HWND window, int side, int number, int icom) {
  sPage* p = Page();
  if (!p) return 1;
  // y grows downwards, so y1 < y2 runs down from source to sink.
  return MarkFirst(window, p->vsegs, p->nvsegs, pm::drawing::invalid_vseg, side, number, icom,
                   [](const sVseg& s) { return OpenBorderVseg(s) && s.y1 < s.y2; });
}

int mark_up_vseg(HWND window, int side, int number, int icom) {
  sPage* p = Page();
  if (!p) return 1;
  return MarkFirst(window, p->vsegs, p->nvsegs, pm::drawing::invalid_vseg, side, number, icom,
                   [](const sVseg& s) { return OpenBorderVseg(s) && s.y1 > s.y2; });
}

int mark_border_icom(HWND window, int side, int number, int icom) {
  using Searcher = int (*)(HWND, int, int, int);
  // The direction usual for the side is tried first, then the others, as the child may draw the
  // arrow differently. The code keeps the parent's side: a control found on a horizontal segment
  // still gets 4.
  static constexpr Searcher kInput[] = {mark_input_hseg, mark_down_vseg, mark_up_vseg};
  static constexpr Searcher kControl[] = {mark_down_vseg, mark_input_hseg, mark_up_vseg};
  static constexpr Searcher kMechanism[] = {mark_up_vseg, mark_input_hseg, mark_down_vseg};
  switch (side) {
    case 3:
      for (Searcher s : kInput)
        if (s(window, side, number, icom) == 0) return 0;
      return 1;
    case 4:
      for (Searcher s : kControl)
        if (s(window, side, number, icom) == 0) return 0;
      return 1;
    case 5:
      return mark_output_hseg(window, side, number, icom);
    case 6:
      for (Searcher s : kMechanism)
        if (s(window, side, number, icom) == 0) return 0;
      return 1;
    default:
      return side;
  }
}

void clear_icom_codes() {
  sPage* p = Page();
  if (!p) return;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) p->hsegs[i].auxb[0] = p->hsegs[i].auxb[1] = 0;
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) p->vsegs[i].auxb[0] = p->vsegs[i].auxb[1] = 0;
}

void set_border_icom_codes(HWND window) {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  if (!d || d->meth != kMethIdef0) return;
  // The checks up to here leave the old codes as they are; the clearing starts only once a parent
  // box is found.
  const int box = lockparentdiagww(g_cww);
  if (box < 0) return;
  clear_icom_codes();
  const sPage* parent = g_pww->page;
  const sDab b = parent->dabs[box];
  const int a = b.actid;
  const int L = b.rect[0], T = b.rect[1], R = b.rect[2], B = b.rect[3];
  // Stays 1 while the segments are marked. A return added before the end would leave it set and
  // the parent locked.
  g_segments_only = 1;
  int inputs = 1, controls = 1, outputs = 1, mechanisms = 1;
  // An arrow without an ICOM names nothing on the child: its number stays
  // taken, but no child segment is marked for it.
  auto mark = [&](int side, int number, int link) {
    // Three controls with ICOMs 4, -1 and 9 take the numbers 1, 2 and 3; the child can show only
    // (4, 1) and (4, 3).
    const int icom = SegIcom(parent, link);
    if (icom >= 0) mark_border_icom(window, side, number, icom);
  };
  for (int i = 0; parent->hsegs && i < parent->nhsegs; ++i) {
    const sHseg& s = parent->hsegs[i];
    if (s.snk_actid == a && s.x2 == L) mark(3, inputs++, s.lnk);
    if (s.src_actid == a && s.x1 == R) mark(5, outputs++, s.lnk);
  }
  for (int i = 0; parent->vsegs && i < parent->nvsegs; ++i) {
    const sVseg& s = parent->vsegs[i];
    if (s.snk_actid != a) continue;
    if (s.y2 == T)
      mark(4, controls++, s.lnk);
    else if (s.y2 == B)
      mark(6, mechanisms++, s.lnk);
  }
  g_segments_only = 0;
  unlock_pwin();
}
