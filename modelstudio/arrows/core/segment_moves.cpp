/*
 * Carries a segment to a new row or column together with what is joined to it, using one set of
 * templates for both directions. Move first lets Mark set the walk mark on the segments reached
 * from the moved one, then shifts the marked segments of its own direction, then stretches one end
 * of marked segments of the other direction. That order matters, because the stretch pass decides
 * doubtful cases by looking for joints already on the new line. The marks live in the shared page
 * tables, so they are cleared before and after. A moved lane separator goes on to a sort, a band
 * repaint and a lane refresh.
 */
#include "modelstudio/arrows/core/segment_moves.h"

#include <algorithm>
#include <type_traits>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/segstore.h"

namespace {

// One direction of segments. `fixed` is the row of a horizontal segment
// (the column of a vertical one); the ends lie along the other axis. The
// label members are those along the fixed axis.
struct Horizontal {
  using Seg = sHseg;
  static Seg* Table(sPage* p) { return p->hsegs; }
  static int Count(const sPage* p) { return p->hsegs ? p->nhsegs : 0; }
  static int Cells(const sPage* p) { return p->ycells; }
  static int& Fixed(Seg& s) { return s.y; }
  static int& End1(Seg& s) { return s.x1; }
  static int& End2(Seg& s) { return s.x2; }
  static void Invalidate(HWND w, int i) { pm::drawing::invalid_hseg(w, i); }
  static int& Anchor(sNet& n) { return n.zag_ay; }
  static int& Corner(sNet& n) { return n.zag_ty; }
  static int& RectLo(sNet& n) { return n.lab_rect[1]; }
  static int& RectHi(sNet& n) { return n.lab_rect[3]; }
};

// The same members with the axes exchanged: the fixed value is a column, so ends run along y and
// the label rectangle is shifted through its elements 0 and 2 instead of 1 and 3.
struct Vertical {
  using Seg = sVseg;
  static Seg* Table(sPage* p) { return p->vsegs; }
  static int Count(const sPage* p) { return p->vsegs ? p->nvsegs : 0; }
  static int Cells(const sPage* p) { return p->xcells; }
  static int& Fixed(Seg& s) { return s.x; }
  static int& End1(Seg& s) { return s.y1; }
  static int& End2(Seg& s) { return s.y2; }
  static void Invalidate(HWND w, int i) { pm::drawing::invalid_vseg(w, i); }
  static int& Anchor(sNet& n) { return n.zag_ax; }
  static int& Corner(sNet& n) { return n.zag_tx; }
  static int& RectLo(sNet& n) { return n.lab_rect[0]; }
  static int& RectHi(sNet& n) { return n.lab_rect[2]; }
};

// Lets a template written for one direction name the perpendicular one. The primary template has
// no body, so using any other type fails to compile.
template <typename T>
struct OtherOf;
template <>
struct OtherOf<Horizontal> {
  using type = Vertical;
};
template <>
struct OtherOf<Vertical> {
  using type = Horizontal;
};

sPage* Page() { return pm::procdata::CurrentPage(); }

sNet* NetAt(sPage* p, int net) {
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}

template <typename T>
void ClearMarks(sPage* p) {
  // Drops just the walk bit. The spreading bits in the same byte must survive, since a later move
  // reads them to know what has already been moved.
  if (!p) return;
  typename T::Seg* t = T::Table(p);
  for (int i = 0; i < T::Count(p); ++i) t[i].live &= static_cast<BYTE>(~kSegWalkMark);
}

bool Walkable(const sPage* p, int link, int net) { return pm::procdata::LinkNet(p, link) == net; }

// The walk over segments of direction T on line `fixed` that end at `point`.
template <typename T>
void Mark(int point, int fixed, int net, int mode, int code, int link) {
  using O = typename OtherOf<T>::type;
  // `point` lies along the segments and `fixed` across them, so a caller going from a row to a
  // column has to swap the two values.
  sPage* p = Page();
  if (!p) return;
  for (int i = 0; i < T::Count(p); ++i) {
    typename T::Seg& s = T::Table(p)[i];
    // Skipping marked segments is what ends the recursion: a segment gets its mark before the walk
    // goes on from it, so a closed loop of junctions is not walked twice.
    if (!s.live || (s.live & kSegWalkMark) || T::Fixed(s) != fixed || !Walkable(p, s.lnk, net))
      continue;
    for (int end = 0; end < 2 && !(s.live & kSegWalkMark); ++end) {
      const int at = end == 0 ? T::End1(s) : T::End2(s);
      const int order = end == 0 ? s.src_conn : s.snk_conn;
      const int far = end == 0 ? T::End2(s) : T::End1(s);
      const int far_order = end == 0 ? s.snk_conn : s.src_conn;
      // An end with order 1 or more is neither a bend (0) nor a junction (-1), so the walk does
      // not enter a segment through it.
      if (at != point || order >= 1) continue;
      if (mode == 0) {
        // This mode marks without walking on. The segment found will be stretched, its far end
        // stays where it is, and nothing beyond that end has to follow.
        if (order == code && (s.lnk == link || code == -1)) s.live |= kSegWalkMark;
      } else if (order == -1) {
        s.live |= kSegWalkMark;
        if (far_order < 1) Mark<T>(far, fixed, net, 1, 0, s.lnk);
        // Row and far end change roles here: on row 100 with the far end at x 200, the call looks
        // on column 200 for ends at y 100. When far_order is 1 or more it marks nothing, because
        // such ends are skipped before the code is compared.
        Mark<O>(fixed, far, net, 0, far_order, s.lnk);
      }
    }
  }
}

template <typename T>
int JointAt(int point, int fixed, int link, int end) {
  sPage* p = Page();
  if (!p) return 0;
  for (int i = 0; i < T::Count(p); ++i) {
    typename T::Seg& s = T::Table(p)[i];
    // A negative link switches the link filter off; the test on the end's order below then also
    // accepts junction ends if the link is exactly -1.
    if (!s.live || T::Fixed(s) != fixed || (link >= 0 && s.lnk != link)) continue;
    const int at = end == 0 ? T::End1(s) : T::End2(s);
    const int order = end == 0 ? s.src_conn : s.snk_conn;
    if (at == point && (order == 0 || (link == -1 && order == -1))) return 1;
  }
  return 0;
}

// Which end of a stretched segment without length follows: true for end 1.
template <typename T, typename S>
bool ZeroLengthPicksEnd1(const S& s, int fixed_at, int new_pos) {
  // Both ends lie on the old line, so the coordinates cannot tell which one follows. A bend at end
  // 1 follows if a segment of the same link now has its end 2 there on the new line. With rows 100
  // and 120, such a segment on row 120 makes the result run from 120 to 100. This relies on the
  // in-line segments having been moved already.
  if (s.src_conn == 0) return JointAt<T>(fixed_at, new_pos, s.lnk, 1) != 0;
  if (s.src_conn == -1) {
    // With a junction at end 1 and a bend at end 2, the bend decides: if the link's next segment
    // starts on the new line, end 2 must follow it, so the answer is false.
    if (s.snk_conn == 0) return JointAt<T>(fixed_at, new_pos, s.lnk, 0) == 0;
    if (s.snk_conn == -1) return JointAt<T>(fixed_at, new_pos, -1, 1) != 0;
    return true;
  }
  return false;
}

// Repaints a net's label around a move of d along T's fixed axis.
template <typename T>
void MoveLabel(HWND window, int net, sNet& n, int d, bool whole, int rect_shift) {
  // The old area has to be invalidated before the members change, or the label's former image
  // would not be covered by the repaint.
  pm::drawing::invalid_zag(window, net);
  T::Anchor(n) += d;
  if (whole) {
    T::RectLo(n) += rect_shift;
    T::RectHi(n) += rect_shift;
    T::Corner(n) += rect_shift;
    pm::drawing::invalid_zag(window, net);
    adj_lab_txt_org(net);
  }
}

template <typename T>
void Move(HWND window, int segment, int old_pos, int new_pos) {
  using O = typename OtherOf<T>::type;
  sPage* p = Page();
  if (!p || segment < 0 || segment >= T::Count(p)) return;
  // Positions step by 5 per cell, so 100 cells allow 0 to 495. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp requires, when the page has no cells.
  const int limit = (T::Cells(p) - 1) * 5;
  new_pos = std::clamp(new_pos, 0, std::max(limit, 0));
  typename T::Seg* table = T::Table(p);
  // The distance comes from the table, while the walk and the stretch compare against old_pos. The
  // two agree only if the caller passes the line the segment is really on.
  const int d = new_pos - T::Fixed(table[segment]);
  const int net = pm::procdata::LinkNet(p, table[segment].lnk);

  constexpr bool kHorizontal = std::is_same_v<T, Horizontal>;
  bool separator = false;
  int top = 0, bottom = new_pos;
  if constexpr (kHorizontal) {
    // Both border bits make a lane separator only on a page with lanes; on
    // another page they mark an arrow from border to border.
    separator = PageHasLanes(*p) && pm::arrows::IsSeparator(table[segment]);
    if (separator) {
      // Neighbouring separators are sought by table index, so they are the nearest ones by row
      // only while the table is sorted. The search must come before the move, which changes the
      // row.
      for (int k = segment - 1; k >= 0; --k)
        if (pm::arrows::IsSeparator(table[k])) {
          top = table[k].y;
          break;
        }
      for (int k = segment + 1; k < T::Count(p); ++k)
        if (pm::arrows::IsSeparator(table[k])) {
          bottom = table[k].y;
          break;
        }
    }
  }

  // A mark left over from an earlier walk would make Mark pass over that segment and leave it
  // behind.
  ClearMarks<Horizontal>(p);
  ClearMarks<Vertical>(p);
  {
    typename T::Seg& s = table[segment];
    s.live |= kSegWalkMark;
    const int link = s.lnk;
    const int ends[2] = {T::End1(s), T::End2(s)};
    const int orders[2] = {s.src_conn, s.snk_conn};
    for (int e = 0; e < 2; ++e) {
      // Only a junction lets the line continue straight on. A bend or a junction can both have a
      // perpendicular segment, so the second call covers either, and ends with order 1 or more
      // start no walk.
      if (orders[e] == -1) Mark<T>(ends[e], old_pos, net, 1, 0, link);
      if (orders[e] < 1) Mark<O>(old_pos, ends[e], net, 0, orders[e], link);
    }
  }

  // The marked segments of this direction move to the new line.
  for (int i = 0; i < T::Count(p); ++i) {
    typename T::Seg& s = table[i];
    if (!(s.live & kSegWalkMark) || pm::procdata::LinkNet(p, s.lnk) != net) continue;
    // During spreading a segment is shifted once; later moves leave it where the first one put it.
    if (g_spreading && (s.live & kSegSpreadMoved)) continue;
    T::Invalidate(window, i);
    T::Fixed(s) = new_pos;
    if (g_spreading) s.live |= kSegSpreadMoved;
    T::Invalidate(window, i);
    sNet* n = (s.labd & kLabdLabel) ? NetAt(p, net) : nullptr;
    if (!n) continue;
    // A label placed by hand keeps its rectangle (only its anchor follows);
    // a lane's caption, on a page with lanes, moves with its separator.
    const bool whole = !IsLabelPlacedByHand(*p, *n);
    MoveLabel<T>(window, net, *n, d, whole, d);
    // Covers the label placed by hand, for which MoveLabel stops after shifting the anchor and
    // does not repaint the new state.
    pm::drawing::invalid_zag(window, net);
  }

  // The marked segments of the other direction are stretched: one end each.
  typename O::Seg* others = O::Table(p);
  for (int i = 0; i < O::Count(p); ++i) {
    typename O::Seg& s = others[i];
    if (!(s.live & kSegWalkMark)) continue;
    int end = -1;
    // End 1 is tried first and at most one end is changed, so a segment with both ends on the old
    // line is pulled out to a length rather than moved whole.
    if (O::End1(s) == old_pos && s.src_conn < 1 &&
        (O::End2(s) != old_pos || ZeroLengthPicksEnd1<T>(s, O::Fixed(s), new_pos)) &&
        !(g_spreading && (s.live & kSegSpreadEnd1)))
      end = 0;
    else if (O::End2(s) == old_pos && s.snk_conn < 1 && !(g_spreading && (s.live & kSegSpreadEnd2)))
      end = 1;
    if (end < 0) continue;
    O::Invalidate(window, i);
    (end == 0 ? O::End1(s) : O::End2(s)) = new_pos;
    if (g_spreading) s.live |= end == 0 ? kSegSpreadEnd1 : kSegSpreadEnd2;
    O::Invalidate(window, i);
    const int snet = pm::procdata::LinkNet(p, s.lnk);
    sNet* n = (s.labd & kLabdLabel) ? NetAt(p, snet) : nullptr;
    if (!n) continue;
    const int lo = std::min(O::End1(s), O::End2(s));
    const int hi = std::max(O::End1(s), O::End2(s));
    const bool whole = !IsLabelPlacedByHand(*p, *n);
    int shift = d;
    if constexpr (!kHorizontal) {
      // A horizontal label does not cross the end that sits at a box.
      const auto at_box = [](int order) { return order >= 1 && order < 5000; };
      // Suppose end 1 moves from 100 to 140, end 2 sits at a box at 300 and the label's right edge
      // is 280. The wanted shift of 40 is cut to 20, so the label stops at 300.
      if (end == 0 && at_box(s.snk_conn)) shift = std::min(shift, hi - n->lab_rect[2]);
      if (end == 1 && at_box(s.src_conn)) shift = std::max(shift, lo - n->lab_rect[0]);
    }
    pm::drawing::invalid_zag(window, snet);
    // The anchor must stay on the segment, whose extent lo to hi is taken after the stretch; a
    // shortened segment may therefore move it by less than d.
    T::Anchor(*n) = std::clamp(T::Anchor(*n) + d, lo, hi);
    if (whole) {
      T::RectLo(*n) += shift;
      T::RectHi(*n) += shift;
      T::Corner(*n) += shift;
      pm::drawing::invalid_zag(window, snet);
      adj_lab_txt_org(snet);
    }
    pm::drawing::invalid_zag(window, snet);
  }

  ClearMarks<Horizontal>(p);
  ClearMarks<Vertical>(p);

  if constexpr (kHorizontal) {
    // The other moves end here with the tables unsorted. For a separator the work continues,
    // because the lanes on both sides of it change height.
    if (!separator) return;
    sDiagr* diagram = pm::procdata::WorkspaceDiagram(g_cww);
    top = std::min({top, old_pos, new_pos});
    bottom = std::max({bottom, old_pos, new_pos});
    sort_hsegs(diagram);
    // After sorting, `segment` may no longer name the moved separator, so from here on it is
    // located by its row instead.
    table = p->hsegs;
    // hrow is read by grid row, so y 120 uses entry 24. A missing table, a row out of range or a
    // negative entry leads to the fallback without a search.
    const int row = new_pos / 5;
    const int start = p->hrow && row >= 0 && row < p->ycells ? p->hrow[row] : -1;
    if (start >= 0) {
      for (int k = start; k < p->nhsegs; ++k)
        if (pm::arrows::IsSeparator(table[k]) && table[k].y > new_pos) {
          bottom = std::max(bottom, table[k].y);
          break;
        }
      bool above = false;
      // The start index is limited to the last segment so that the downward scan cannot read past
      // the table.
      for (int k = std::min(start, p->nhsegs - 1); k >= 0; --k)
        if (pm::arrows::IsSeparator(table[k]) && table[k].y < new_pos) {
          top = std::min(top, table[k].y);
          above = true;
          break;
        }
      if (!above) top = std::min(top, 20);
    } else {
      top = std::min(top, 20);
    }
    pm::arrows::invalid_lrect(window, 0, top, p->aawdt, bottom);
    sort_hsegs(diagram);
    refresh_swimlane_page(diagram);
  }
}

}  // namespace

void move_hseg_to(HWND window, int segment, int old_y, int new_y) {
  Move<Horizontal>(window, segment, old_y, new_y);
}
void move_vseg_to(HWND window, int segment, int old_x, int new_x) {
  Move<Vertical>(window, segment, old_x, new_x);
}
void clear_hseg_walk_marks() { ClearMarks<Horizontal>(Page()); }
void clear_vseg_walk_marks() { ClearMarks<Vertical>(Page()); }
void mark_hseg_chain(int x, int y, int net, int mode, int code, int link) {
  Mark<Horizontal>(x, y, net, mode, code, link);
}
// x and y are exchanged on purpose: for a column, y is the point along the segment and x the fixed
// line.
void mark_vseg_chain(int x, int y, int net, int mode, int code, int link) {
  Mark<Vertical>(y, x, net, mode, code, link);
}
int hseg_joint_at(int x, int y, int link, int end) { return JointAt<Horizontal>(x, y, link, end); }
int vseg_joint_at(int x, int y, int link, int end) { return JointAt<Vertical>(y, x, link, end); }
