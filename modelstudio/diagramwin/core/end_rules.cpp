/*
 * Decides which side of a box a point belongs to, whether an arrow may attach there, and whether
 * two picked ends may be joined. dab_side_at_point combines the geometry of SideToward with the
 * junction count of dab_fan_state, the diagram kind and the state of the opposite end, all
 * selected by g_substate. arrow_ends_refused is the final test on the pair and needs both ends
 * already stored in the end globals.
 */
#include "modelstudio/diagramwin/core/end_rules.h"

#include <initializer_list>

#include "modelstudio/diagramwin/core/editor_calls.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr CommandId kArrowTool = kCmdArrowTool;
constexpr int kLeft = 3;
constexpr int kTop = 4;
constexpr int kRight = 5;
constexpr int kBottom = 6;
constexpr int kLeftBorder = 23;
constexpr int kTopBorder = 24;
constexpr int kRightBorder = 25;
constexpr int kBottomBorder = 26;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

const sDab* Box(int box) {
  const sPage* p = Page();
  return p && p->dabs && box >= 0 && box < p->dabslots ? &p->dabs[box] : nullptr;
}

int Kind() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  return d ? d->meth : 0;
}

// Activity kinds 5 to 9 count as junctions; a box without a valid activity does not.
bool Junction(const sDab& b) {
  const sModel* m = g_cww ? g_cww->model : nullptr;
  if (!m || !m->acts || b.actid < 0 || b.actid >= m->actslots) return false;
  const int k = m->acts[b.actid].kind;
  return k >= 5 && k <= 9;
}

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (s == v) return true;
  return false;
}

// Two segments of one orientation on one line that touch end to end.
template <typename Seg>
bool TouchEndToEnd(const Seg* segs, int count, int a, int b) {
  // Only the start of one segment against the end of the other counts. Horizontal segments 100 to
  // 200 and 200 to 300 on the same y touch; two that both start at 200 do not.
  if (!segs || a < 0 || b < 0 || a >= count || b >= count) return false;
  const Seg& s = segs[a];
  const Seg& k = segs[b];
  // Only vertical segments have a y1 member, so this compile-time test picks the right pair of
  // coordinates for each type.
  if constexpr (requires { s.y1; }) {
    return s.x == k.x && (s.y1 == k.y2 || s.y2 == k.y1);
  } else {
    return s.y == k.y && (s.x1 == k.x2 || s.x2 == k.x1);
  }
}

}  // namespace

int pm::diagramwin::SideToward(const int rect[4], int x, int y) {
  // fx = (x - L) / w and fy = (y - T) / h compared exactly (cross-multiplied),
  // so that points on a diagonal fall as the rule says: on the falling one
  // top or right, on the rising one left or top. A degenerate rectangle
  // counts as one unit wide (high).
  const long long w = rect[2] - rect[0] > 0 ? rect[2] - rect[0] : 1;
  // The products below are formed in long long, so large coordinates do not overflow int.
  const long long h = rect[3] - rect[1] > 0 ? rect[3] - rect[1] : 1;
  const long long dx = static_cast<long long>(x) - rect[0];
  const long long dy = static_cast<long long>(y) - rect[1];
  const int a = dy * w <= dx * h ? 1 : 0;       // fy <= fx
  const int c = (w - dx) * h < dy * w ? 2 : 0;  // 1 - fx < fy
  // The index is a + c. For the rectangle 100, 100, 200, 150 and the point (150, 110), dy * w is
  // 1000 and dx * h is 2500, so a is 1; (w - dx) * h is 2500, not below 1000, so c is 0, and entry
  // 1 gives top. The exact centre also gives top.
  static constexpr int kSide[4] = {kLeft, kTop, kBottom, kRight};
  return kSide[a + c];
}

int dab_side_toward(int box, int x, int y) {
  const sDab* b = Box(box);
  // A missing box answers left, so a caller that must tell the difference checks the box first.
  return b ? pm::diagramwin::SideToward(b->rect, x, y) : kLeft;
}

int dab_fan_state(int box) {
  const sDab* b = Box(box);
  const sPage* p = Page();
  if (!b || !p) return 3;
  int in = 0, out = 0;
  auto count = [&](const auto& s) {
    // The link being reconnected is left out, so that its own old attachment does not use up a
    // place at the junction.
    if (!s.live || s.lnk == g_relink) return;
    if (s.snk_actid == b->actid) ++in;
    if (s.src_actid == b->actid) ++out;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) count(p->hsegs[i]);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) count(p->vsegs[i]);
  // Three incoming and one outgoing segment give 2: another may come in, none may go out. One of
  // each gives 3, which leaves both directions open.
  if (in >= 2 && out >= 2) return 0;
  if (out >= 2 && in == 1) return 1;
  if (in >= 2 && out == 1) return 2;
  return 3;
}

int dab_side_at_point(int box, int* x, int* y) {
  const sDab* b = Box(box);
  if (!b || !x || !y) return -1;
  // An arrow may not end on the box it starts from.
  if (g_sourcetype == 0 && g_sourceidx == box) return -1;
  const int k = Kind();
  const bool flow = k == kMethIdef3 || k == kMethSwimLane;
  const bool idef0 = k == kMethIdef0;
  const bool junction = Junction(*b);
  // The side comes from the point before grid snapping, so rounding cannot push it across a
  // diagonal. The snapped value then serves only along the edge, the other coordinate being taken
  // from the rectangle.
  const int side = dab_side_toward(box, *x, *y);
  int px = *x, py = *y;

  // Outside arrow drawing and reconnecting, the point grabs the box border for resizing, and
  // g_substate is changed here as a side effect.
  if (current_drawing_tool() != kArrowTool && g_substate != pm::procdata::kSubRelinkStart &&
      g_substate != pm::procdata::kSubRelinkEnd) {
    if (side == kLeft || side == kRight) {
      g_substate = pm::procdata::kSubBoxResizeSide;
      return 9;
    }
    g_substate = pm::procdata::kSubBoxResizeTopBottom;
    return 10;
  }
  snapgridinc(&px, &py);
  const int L = b->rect[0], T = b->rect[1], R = b->rect[2], B = b->rect[3];
  int result = -1;
  if (g_substate == pm::procdata::kSubIdle || g_substate == pm::procdata::kSubRelinkStart) {
    // During a reconnect the fan limit is lifted by using 3, which has both bits set.
    const int fan = g_onreconn ? 3 : dab_fan_state(box);
    if (flow && junction && !(fan & 1)) return -1;
    // The source rules: IDEF0 boxes give off arrows only on the right, or at the bottom when a new
    // arrow is started. A side facing away from the sink's border is refused, such as left when
    // the sink is at the right border.
    switch (side) {
      case kLeft:
        if (!idef0 && g_sinkstate != kRightBorder) result = kLeft, px = L;
        break;
      case kTop:
        if (!idef0 && g_sinkstate != kBottomBorder) result = kTop, py = T;
        break;
      case kBottom:
        if (!(g_substate == pm::procdata::kSubRelinkStart && (idef0 || g_sinkstate == kTopBorder)))
          result = kBottom, py = B;
        break;
      default:
        if (g_sinkstate != kLeftBorder) result = kRight, px = R;
        break;
    }
  } else if (In(g_substate,
                {pm::procdata::kSubRelinkEnd, pm::procdata::kSubArrowFromBox,
                 pm::procdata::kSubArrowFromSegment, pm::procdata::kSubArrowFromBorder})) {
    // For sinks the fan is counted only in IDEF3; in swim lane diagrams a junction takes further
    // incoming arrows without limit.
    const int fan = !g_onreconn && k == kMethIdef3 ? dab_fan_state(box) : 3;
    if (flow && junction && !(fan & 2)) return -1;
    // Side and border codes differ by 20, so side 3 matches the left border, 23.
    if (g_borderlink >= 0 && side + 20 != g_sourcestate) return -1;
    switch (side) {
      case kLeft:
        if (g_sourcestate != kRightBorder && !(idef0 && g_sourcestate == kBottomBorder))
          result = kLeft, px = L;
        break;
      case kTop:
        if (g_sourcestate != kBottomBorder) result = kTop, py = T;
        break;
      case kBottom:
        if (g_sourcestate != kTopBorder) result = kBottom, py = B;
        break;
      default:
        if (!idef0 && g_sourcestate != kLeftBorder) result = kRight, px = R;
        break;
    }
    // In IDEF0 an arrow from the left or top border may enter at the left or top. From another
    // border it must enter on the side with the matching code, so 26 allows only 6.
    if (result != -1 && idef0 && g_substate == pm::procdata::kSubArrowFromBorder) {
      const bool left_or_top = g_sourcestate == kLeftBorder || g_sourcestate == kTopBorder;
      if (left_or_top ? !(result == kLeft || result == kTop) : result != g_sourcestate - 20)
        result = -1;
    }
  }
  // The caller's point moves only when a side was accepted.
  if (result != -1) *x = px, *y = py;
  return result;
}

int arrow_ends_refused() {
  const sPage* p = Page();
  // Covers one box, one segment or one border used for both ends, and also two ends that are both
  // unset.
  if (g_sourcetype == g_sinktype && g_sourceidx == g_sinkidx) return 1;
  if (p && g_sourcetype == kSegH && g_sinktype == kSegH &&
      TouchEndToEnd(p->hsegs, p->nhsegs, g_sourceidx, g_sinkidx))
    return 1;
  if (p && g_sourcetype == kSegV && g_sinktype == kSegV &&
      TouchEndToEnd(p->vsegs, p->nvsegs, g_sourceidx, g_sinkidx))
    return 1;
  // A box end is judged by its side (3 to 6), any other end by its type: 1 or 2 for a segment, 23
  // to 26 for a border.
  const int a = g_sourcetype == 0 ? g_sourcestate : g_sourcetype;
  const int z = g_sinktype == 0 ? g_sinkstate : g_sinktype;
  // An organisation chart counts as IDEF0 here.
  const int m = Kind() & 3;
  const bool segment_end = a == kSegH || a == kSegV || z == kSegH || z == kSegV;
  if ((m == kMethIdef3 || m == kMethSwimLane) && segment_end) return 1;
  const bool other = m != kMethIdef0;
  // Each case lists the sinks allowed for one source. From the right side of a box, left (3) is
  // accepted in each kind that gets this far, while right (5) is refused in IDEF0. An unset source
  // falls to the default and is refused.
  switch (a) {
    case kSegH:
    case kSegV:
      return In(z, {1, 2, 3, 4, 6, 25}) || (other && z == 5) ? 0 : 1;
    case kRight:
      return In(z, {1, 2, 3, 4, 6, 25}) || (other && In(z, {5, 24, 26})) ? 0 : 1;
    case kLeft:
      return other && In(z, {23, 24, 26, 1, 2, 3, 4, 5, 6}) ? 0 : 1;
    case kTop:
      return other && In(z, {1, 2, 3, 4, 5, 6, 23, 24, 25}) ? 0 : 1;
    case kBottom:
      return other && In(z, {1, 2, 3, 4, 5, 6, 23, 25, 26}) ? 0 : 1;
    case kLeftBorder:
      return In(z, {2, 3, 4, 6}) ? 0 : 1;
    case kTopBorder:
      return In(z, {1, 3, 4}) || (other && z == 5) ? 0 : 1;
    case kRightBorder:
      return other && In(z, {2, 4, 5, 6}) ? 0 : 1;
    case kBottomBorder:
      return In(z, {1, 6}) || (other && In(z, {3, 5})) ? 0 : 1;
    default:
      return 1;
  }
}
