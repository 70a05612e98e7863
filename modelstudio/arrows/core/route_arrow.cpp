/*
 * Turns two chosen arrow ends into segments on the page of g_cww. route_arrow gives each end an
 * order number, mostly from the boxes' left-to-right ranks, and leaves the placed end points in
 * s_sourcex to s_sinky. BoxToBox or WithSegmentOrBorder then picks a case function by side,
 * segment or border, and that function works from those globals. g_made, cleared at the start,
 * tells afterwards whether a path was built; if not, a free path or route_last_chance can take
 * over. Globals such as g_netsource, g_sinkorder and g_bordersegidx are read here but not filled
 * in, so they must be right before the call.
 */
#include "modelstudio/arrows/core/route_arrow.h"

#include <algorithm>
#include <vector>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_last_chance.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/arrows/core/side_choice.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

// Case functions write these as well as read them: route_vseg_to_rborder, for one, stores the row
// it found in s_sourcey. After a routing they can therefore differ from the points passed to
// route_arrow.
int s_sourcex = 0;
int s_sourcey = 0;
int s_sinkx = 0;
int s_sinky = 0;

namespace pm::arrows {
namespace {

bool IsSegment(int kind) { return kind == 1 || kind == 2; }
bool IsBorderState(int state) { return state >= 23 && state <= 26; }

// The live segments of the link on the page.
int SegmentsOf(int link) {
  // A link of -1 or a missing page counts 0, so an arrow that has no link yet is treated as one
  // without segments.
  const sPage* p = Page();
  int n = 0;
  for (int i = 0; p && link >= 0 && p->hsegs && i < p->nhsegs; ++i)
    n += p->hsegs[i].live && p->hsegs[i].lnk == link;
  for (int i = 0; p && link >= 0 && p->vsegs && i < p->nvsegs; ++i)
    n += p->vsegs[i].live && p->vsegs[i].lnk == link;
  return n;
}

// A path between two box sides that the cases left through a box becomes a
// free path round the boxes where the page has one; the cases' path stays
// where it has none. Where the cases built nothing, the free path comes
// before the last chance, except on IDEF0 pages, whose last chance refuses
// some pairs of sides. `link` had no segments before the cases ran, so
// every segment it has now is theirs. Answers the link.
int ClearOfBoxes(int kind, int link, int sside, int kside, int so, int ko) {
  const bool built = g_made && link >= 0;
  // With a built path the only question is whether it crosses a box. With nothing built, IDEF0
  // leaves at once, so that route_last_chance can still refuse the pair.
  if (built ? !link_crosses_box(Page(), link) : kind == kMethIdef0) return link;
  std::vector<int> moves;
  bool horizontal = true;
  // The search comes before any deletion: when it finds nothing, the segments of the cases are
  // still in place and the link can be returned as it is.
  if (!FreePath(s_sourcex, s_sourcey, sside, s_sinkx, s_sinky, kside, &moves, &horizontal))
    return link;
  sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  sPage* p = Page();
  if (!d || !p) return link;
  // Counting down keeps the indices still to be visited right even if a deletion moves later
  // records. With nothing built both loops are skipped.
  for (int i = p->nhsegs - 1; built && i >= 0; --i)
    if (p->hsegs[i].lnk == link) del_hseg(d, i);
  for (int i = p->nvsegs - 1; built && i >= 0; --i)
    if (p->vsegs[i].lnk == link) del_vseg(d, i);
  return BuildPath(horizontal, s_sourcex, s_sourcey, moves.data(), static_cast<int>(moves.size()),
                   so, ko, link, -1);
}

// The left-to-right rank of every box slot: slots sorted by horizontal
// centre (a free slot counts 0), equal centres by slot index so that the
// result repeats.
std::vector<int> BoxRanks() {
  const sPage* p = Page();
  const int n = p && p->dabs ? p->dabslots : 0;
  struct Entry {
    int index, key;
  };
  std::vector<Entry> table(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    const sDab& b = p->dabs[i];
    // The key is the middle of the box plus a small constant: edges 100 and 195 give (100 + 5 +
    // 195) / 2 = 150. Free slots share key 0, so they gather in front of boxes with positive
    // centres and do not add to the distance between two such boxes.
    table[i] = {i, b.inuse ? (b.rect[0] + 5 + b.rect[2]) / 2 : 0};
  }
  std::sort(table.begin(), table.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  std::vector<int> rank(table.size(), -1);
  // Inverts the sorted table: it lists slots by position, while callers need the position for a
  // slot.
  for (int pos = 0; pos < n; ++pos) rank[table[pos].index] = pos;
  return rank;
}

// Positive when `to` lies right of `from`, negative when left. An index outside the table, such as
// -1 for no box, gives 0, which callers cannot tell from a box compared with itself.
int RankDistance(const std::vector<int>& rank, int from, int to) {
  const int n = static_cast<int>(rank.size());
  if (from < 0 || to < 0 || from >= n || to >= n) return 0;
  return rank[to] - rank[from];
}

// The border code an end of the border segment being edited takes when it
// lies near a border; the end's own kind otherwise (0).
int BorderCodeOfEnd(bool first_end) {
  const sPage* p = Page();
  if (!p || g_bordersegidx < 0) return 0;
  if (g_bordersegtype == 1) {
    if (!p->hsegs || g_bordersegidx >= p->nhsegs) return 0;
    const int x = first_end ? p->hsegs[g_bordersegidx].x1 : p->hsegs[g_bordersegidx].x2;
    // The right border is tested first and reaches 15 units inward, the left one up to 100. With
    // g_xborder at 1000, x = 990 gives 25, x = 60 gives 23 and x = 500 gives 0.
    return x > g_xborder - 15 ? 25 : x < 100 ? 23 : 0;
  }
  if (!first_end && g_bordersegtype != 2) return 0;
  if (!p->vsegs || g_bordersegidx >= p->nvsegs) return 0;
  const int y = first_end ? p->vsegs[g_bordersegidx].y1 : p->vsegs[g_bordersegidx].y2;
  return y > g_yborder - 15 ? 26 : y < 100 ? 24 : 0;
}

// The case function of a pair of box sides, -2 when the pair has none here.
int BoxToBox(int kind, int sside, int kside, int so, int ko, int sb, int kb, int link) {
  _sCww* w = g_cww;
  constexpr int N = -1;
  // The two sides form a two-digit key: source right (5) and sink left (3) give 53. The sixteen
  // pairs of sides 3 to 6 are all listed, so -2 means that one side is something else.
  switch (sside * 10 + kside) {
    case 33:
      return route_left_to_left(w, so, ko, sb, kb, link, N);
    case 34:
      return route_left_to_top(w, so, ko, sb, kb, link, N);
    case 35:
      return route_left_to_right(w, so, ko, sb, kb, link, N);
    case 36:
      return route_left_to_bottom(w, so, ko, sb, kb, link, N);
    case 43:
      return route_top_to_left(w, so, ko, sb, kb, link, N);
    case 44:
      return route_top_to_top(w, so, ko, sb, kb, link, N);
    case 45:
      return route_top_to_right(w, so, ko, sb, kb, link, N);
    case 46:
      return route_top_to_bottom(w, so, ko, sb, kb, link, N);
    case 53:
      // The cases that start at a right side take the boxes before the orders and also need the
      // diagram kind. All these arguments are int, so the compiler will not notice a swapped pair.
      return route_right_to_left(w, sb, kb, so, ko, kind, link, N);
    case 54:
      return route_right_to_top(w, sb, kb, so, ko, kind, link, N);
    case 55:
      return route_right_to_right(w, sb, kb, so, ko, kind, link, N);
    case 56:
      return route_right_to_bottom(w, sb, kb, so, ko, kind, link, N);
    case 63:
      return route_bottom_to_left(w, so, ko, sb, kb, link, N);
    case 64:
      return route_bottom_to_top(w, so, ko, sb, kb, link, N);
    case 65:
      return route_bottom_to_right(w, so, ko, sb, kb, link, N);
    case 66:
      return route_bottom_to_bottom(w, so, ko, sb, kb, link, N);
    default:
      return -2;
  }
}

// The case function of a pair with a segment or border end, -2 when the
// pair has none. Border ends carry their code as kind; `sb`/`kb` are the
// box indices of box ends. The _b variants answer the link unchanged.
int WithSegmentOrBorder(int kind, int sk, int sside, int kk, int kside, int so, int ko, int sb,
                        int kb, int link) {
  _sCww* w = g_cww;
  constexpr int N = -1;
  const int si = g_sourceidx, ki = g_sinkidx, bsi = g_bordersegidx, bl = g_borderlink;
  const bool editing = g_borderlink >= 0;
  // The kind is tested before the index, because for a segment end `kb` holds a segment index that
  // could also be the number of a box in use.
  const bool sink_box = kk == 0 && BoxInUse(kb);
  if (sk == 1 || sk == 2) {
    const bool h = sk == 1;
    if (kk == 1)
      return h ? route_hseg_to_hseg(w, si, ki, link, N) : route_vseg_to_hseg(w, si, ki, link, N);
    if (kk == 2)
      return h ? route_hseg_to_vseg(w, si, ki, link, N) : route_vseg_to_vseg(w, si, ki, link, N);
    if (sink_box && kside == 3)
      return h ? route_hseg_to_left(w, si, kb, ko, link, N)
               : route_vseg_to_left(w, si, kb, ko, link, N);
    if (sink_box && kside == 4)
      return h ? route_hseg_to_top(w, si, kb, ko, link, N)
               : route_vseg_to_top(w, si, kb, ko, link, N);
    if (sink_box && kside == 6)
      return h ? route_hseg_to_bottom(w, si, kb, ko, link, N)
               : route_vseg_to_bottom(w, si, kb, ko, link, N);
    if (kk == 25)
      return h ? route_hseg_to_rborder(w, si, bsi, bl, ko, link, N)
               : route_vseg_to_rborder(w, si, bsi, bl, ko, link, N);
    if (kk == 26)
      return h ? route_hseg_to_bborder(w, si, ko, link, N)
               : route_vseg_to_bborder(w, si, ko, link, N);
    return -2;
  }
  if (sk == 0) {
    if (!BoxInUse(sb)) return -2;
    if (sside == 5 && kk == 1) return route_right_to_hseg(w, sb, ki, so, link, N);
    if (sside == 5 && kk == 2) return route_right_to_vseg(w, sb, ki, so, link, N);
    // Picks between two forms of one case: _a routes a new arrow and answers its link, _b works on
    // the border segment being edited and answers nothing, so the link is handed back here.
    auto a_or_b = [&](int (*a)(_sCww*, int, int, int, int), void (*b)(_sCww*, int, int, int)) {
      if (!editing) return a(w, so, ko, link, N);
      b(w, bsi, sb, so);
      return link;
    };
    if (sside == 3 && kk == 23) return a_or_b(route_left_to_lborder_a, route_left_to_lborder_b);
    if (sside == 4 && kk == 24) return a_or_b(route_top_to_tborder_a, route_top_to_tborder_b);
    if (sside == 5 && kk == 25) return a_or_b(route_right_to_rborder_a, route_right_to_rborder_b);
    if (sside == 6 && kk == 26) return route_bottom_to_bborder(w, sb, so, ko, link);
    return -2;
  }
  auto a_or_b = [&](int (*a)(_sCww*, int, int, int, int), void (*b)(_sCww*, int, int, int)) {
    if (!editing) return a(w, so, ko, link, N);
    b(w, bsi, kb, ko);
    return link;
  };
  switch (sk) {
    case 23:
      if (kk == 2) return route_lborder_to_vseg(w, ki, so, bl, bsi, link, N);
      if (sink_box && kside == 3) return a_or_b(route_lborder_to_left_a, route_lborder_to_left_b);
      break;
    case 24:
      if (kk == 1) return route_tborder_to_hseg(w, ki, so, bl, bsi, link, N);
      if (sink_box && kside == 4) return a_or_b(route_tborder_to_top_a, route_tborder_to_top_b);
      break;
    case 25:
      // On IDEF0 pages an arrow may not start at the right border, so the pair is reported as
      // having no case.
      if (kind == kMethIdef0) break;
      if (kk == 2) return route_rborder_to_vseg(w, ki, so, bl, bsi, link, N);
      if (sink_box && kside == 5) return a_or_b(route_rborder_to_right_a, route_rborder_to_right_b);
      break;
    case 26:
      if (kk == 1) return route_bborder_to_hseg(w, ki, so, bl, bsi, link, N);
      if (sink_box && kside == 6)
        return a_or_b(route_bborder_to_bottom_a, route_bborder_to_bottom_b);
      break;
    default:
      break;
  }
  return -2;
}

// Clears only the two end types. The box indices and end points of the failed attempt stay in
// their globals.
int Fail() {
  s_sinktype = s_sourcetype = -1;
  return -1;
}

}  // namespace

void ResetRouterState() { s_sourcex = s_sourcey = s_sinkx = s_sinky = 0; }

}  // namespace pm::arrows

using namespace pm::arrows;

void set_arrtyp_from_link(const sNlink* link) {
  if (!link) return;
  // Only the high half is taken over: 0x5A sets g_arrtyp to 0x50, and 0xFA leaves it as it was.
  if ((link->lkflags & 0xF0) != 0xF0) g_arrtyp = static_cast<BYTE>(link->lkflags & 0xF0);
}

int route_arrow(HWND, int srcidx, int srckind, int srcstate, int snkidx, int snkkind, int snkstate,
                int srcx, int srcy, int snkx, int snky, BYTE width, int sidechoice) {
  int srcorder = 2000, sinkorder = 2000;
  const int kind = DiagramKind();
  s_sourcebox = srcidx;
  s_sinkbox = snkidx;
  s_sourcetype = srckind;
  s_sinktype = snkkind;
  // Has to be cleared before any case runs, since the code after the dispatch reads it to decide
  // whether a path exists.
  g_made = 0;
  // Compares kind and index but not the side, so an arrow from a box to another side of the same
  // box is refused too.
  if (srckind == snkkind && srcidx == snkidx) return Fail();
  int link = g_relink;
  g_sourceidx = srcidx;
  g_sinkidx = snkidx;

  // The end of the border segment being edited that lies near a border
  // becomes that border end.
  if (g_borderlink != -1) {
    const bool source_end = g_bordersegend == 0;
    if (const int code = BorderCodeOfEnd(source_end)) {
      if (source_end) {
        // Kind and state both take the border code, because the dispatch looks at the kind and the
        // placing of the end points at the state. The index keeps its old value.
        srckind = srcstate = code;
        s_sourcetype = code;
      } else {
        snkkind = snkstate = code;
        s_sinktype = code;
      }
    }
  }
  // A box end without a side cannot be placed. This runs after the border replacement, which may
  // have turned such an end into a border end.
  if ((srckind == 0 && srcstate == -1) || (snkkind == 0 && snkstate == -1)) return Fail();

  const std::vector<int> rank = BoxRanks();
  int srcbox = srcidx, snkbox = snkidx;
  int srcside = srcstate, snkside = snkstate;
  int d = RankDistance(rank, srcbox, snkbox);
  if (srckind == 0 && srcstate >= 3 && srcstate <= 6) {
    const bool sink_segment = IsSegment(snkkind);
    if (sink_segment) {
      // A sink on a segment is ranked by the box recorded for its net, and its own order is kept:
      // `ko` is computed below but not used for it.
      snkbox = g_netsink;
      sinkorder = g_sinkorder;
      snkside = g_sinkstate;
      d = RankDistance(rank, srcbox, snkbox);
    }
    int so = 2000, ko = 2000;
    switch (snkside) {
      case 3:
        // The order depends on whether the sink box is right of the source. Two ranks to the right
        // (d = 2) give so = 20002 - 6 = 19996 and ko = 4998; one to the left (d = -1) gives so =
        // 29999 and ko = 9999.
        so = d <= 0 ? 30001 + 2 * d : 20002 - 3 * d;
        ko = d <= 0 ? 10000 + d : 5000 - d;
        break;
      case 4:
      case 5:
        // Here leftward distances give small source orders: d = -2 gives so = 2 and ko = 9998,
        // while d = 3 gives so = 19992 and ko = 3. A result of 0, as `so` has for d = 0, is raised
        // to 1.
        so = d <= 0 ? -d : 20001 - 3 * d;
        ko = d <= 0 ? 10000 + d : d;
        if (so == 0) so = 1;
        if (ko == 0) ko = 1;
        break;
      case 6:
        so = d <= 0 ? 30002 + 2 * d : 20003 - 3 * d;
        ko = d <= 0 ? 10000 + d : 5000 - d;
        break;
      case 23:
      case 24:
      case 25:
      case 26:
        so = ko = 5000;
        break;
      default:
        break;
    }
    srcorder = so;
    if (!sink_segment) sinkorder = ko;
  } else if (IsSegment(srckind)) {
    // A branch inherits box, side and order from the net it leaves. srcidx stays the segment
    // index, which the segment cases need.
    srcbox = g_netsource;
    srcorder = g_sourceorder;
    srcside = g_sourcestate;
    if (IsSegment(snkkind)) {
      sinkorder = g_sinkorder;
      snkbox = g_netsink;
    } else {
      d = RankDistance(rank, g_netsource, snkbox);
      // If the net itself starts at the left, top or bottom border, both orders become 5000 and
      // the rank distance plays no part.
      if (g_sourcestate == 23 || g_sourcestate == 24 || g_sourcestate == 26) {
        srcorder = sinkorder = 5000;
      } else if (snkside == 3 || snkside == 6) {
        sinkorder = d < 0 ? 10000 + d : d == 0 ? 5000 : 5000 - d;
      } else if (snkside == 4 || snkside == 5) {
        sinkorder = d < 0 ? 10000 + d : d == 0 ? 5000 : d;
      } else {
        sinkorder = 5000;
      }
    }
  } else if (IsBorderState(srcstate)) {
    srcorder = 5000;
    if (IsSegment(snkkind)) {
      snkside = g_sinkstate;
      sinkorder = g_sinkorder;
    } else {
      sinkorder = 5000;
    }
  }

  // End points on their sides and borders.
  int sx = srcx, sy = srcy, tx = snkx, ty = snky;
  // Snapping comes first, so that the grid cannot shift the border coordinate or the attachment
  // point set next. An end on a segment is only snapped at this stage.
  snapgrid(g_cww, &sx, &sy);
  if (!IsSegment(srckind)) {
    switch (srcstate) {
      case 23:
        sx = 20;
        break;
      case 24:
        sy = 20;
        break;
      case 25:
        sx = g_xborder;
        break;
      case 26:
        sy = g_yborder;
        break;
      default:
        if (srckind != 0 || srcidx < 0) return Fail();
        attach_point_on_side(srcidx, srcstate, &sx, &sy);
    }
  }
  snapgrid(g_cww, &tx, &ty);
  if (!IsSegment(snkkind)) {
    switch (snkstate) {
      case 23:
        tx = 20;
        break;
      case 24:
        ty = 20;
        break;
      case 25:
        tx = g_xborder;
        break;
      case 26:
        ty = g_yborder;
        break;
      default:
        if (snkkind != 0 || snkidx < 0) return Fail();
        attach_point_on_side(snkidx, snkstate, &tx, &ty);
    }
  }
  s_sourcex = sx;
  s_sourcey = sy;
  s_sinkx = tx;
  s_sinky = ty;
  // choose_sides may replace the sides and end points, so from here on srcside and snkside count,
  // not the states passed in.
  if (sidechoice && kind != kMethIdef0)
    choose_sides(&s_sourcex, &s_sourcey, &s_sinkx, &s_sinky, srckind, &srcside, srcorder, srcbox,
                 snkkind, &snkside, sinkorder, snkbox);
  // Each call adjusts only the coordinate that runs along the segment: x on a horizontal one, y on
  // a vertical one.
  if (srckind == 1) s_sourcex = inset_hseg_box_end(s_sourcex, g_sourceidx);
  if (srckind == 2) s_sourcey = inset_vseg_box_end(s_sourcey, g_sourceidx);
  if (snkkind == 1) s_sinkx = inset_hseg_box_end(s_sinkx, g_sinkidx);
  if (snkkind == 2) s_sinky = inset_vseg_box_end(s_sinky, g_sinkidx);

  // Dispatch: one case per listed pair of ends; an unlisted pair calls none
  // and takes the last chance below.
  if (IsSegment(srckind) && srckind == snkkind && g_sourceidx == g_sinkidx) return Fail();
  if (srckind == 0 && snkkind == 0 && BoxInUse(srcbox) && BoxInUse(snkbox)) {
    // Has to be asked before the case runs. ClearOfBoxes deletes every segment of the link, so it
    // may only be used when none of them existed earlier.
    const bool fresh = SegmentsOf(link) == 0;
    const int r = BoxToBox(kind, srcside, snkside, srcorder, sinkorder, srcbox, snkbox, link);
    // -2 means that no case was called, and the link then keeps the value taken from g_relink.
    if (r != -2) link = r;
    if (fresh && g_borderlink == -1 && srcside >= 3 && srcside <= 6 && snkside >= 3 && snkside <= 6)
      link = ClearOfBoxes(kind, link, srcside, snkside, srcorder, sinkorder);
  } else {
    // Passes the indices as given, not srcbox and snkbox: for an end on a segment those name a box
    // of the net.
    const int r = WithSegmentOrBorder(kind, srckind, srcside, snkkind, snkside, srcorder, sinkorder,
                                      srcidx, snkidx, link);
    if (r != -2) link = r;
  }

  // An edit changes an existing border segment, so the lists are only put back in order, and
  // neither the last chance nor its message applies.
  if (g_borderlink != -1) {
    sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
    if (g_bordersegtype == 1)
      sort_hsegs(d);
    else
      sort_vsegs(d);
  } else if (!g_made) {
    // Gets the points as the caller passed them, without the snapping and side placement done
    // above. A nonzero answer ends the routing without a message; the message box is for an answer
    // of 0 with still nothing built.
    if (route_last_chance(&link, kind, srcx, srcy, snkx, snky, srckind, srcside, srcorder, srcbox,
                          snkkind, snkside, sinkorder, snkbox, sidechoice))
      return Fail();
    if (!g_made) {
      AfxMessageBox(LoadMsgStr(pm::uiresources::kStrLastChanceRouterFailure),
                    MB_OK | MB_ICONEXCLAMATION);
      return Fail();
    }
  }

  // The low four bits of the flags stay and the high four come from g_arrtyp: 0x23 with an arrow
  // type of 0x50 becomes 0x53. Other diagram kinds keep their flags and take only the width.
  sPage* p = Page();
  if (p && p->links && link >= 0 && link < p->linkslots) {
    sNlink& l = p->links[link];
    l.width = width;
    if (kind == kMethIdef3 || kind == kMethSwimLane)
      l.lkflags = static_cast<BYTE>((l.lkflags & 0x0F) | (g_arrtyp & 0xF0));
  }
  s_sinktype = s_sourcetype = -1;
  if (g_cww) dirty_dgr_graphic(g_cww->model, g_cww->dgrid);
  return link;
}
