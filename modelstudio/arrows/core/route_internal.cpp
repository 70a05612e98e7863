/*
 * Answers questions about the current page and builds segment chains for the router. The box and
 * page lookups start from g_cww at each call and tolerate a missing page or slot, so EdgesOf,
 * OffPage and the box stops give neutral answers instead of failing. Snapping hands g_cww straight
 * to snapgrid.
 */
#include "modelstudio/arrows/core/route_internal.h"

#include <algorithm>
#include <climits>

#include "modelstudio/arrows/core/lane_search.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace pm::arrows {

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

int DiagramKind() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  return d ? d->meth : 0;
}

const sDab* BoxSlot(int box) {
  const sPage* p = Page();
  return p && p->dabs && box >= 0 && box < p->dabslots ? &p->dabs[box] : nullptr;
}

bool BoxInUse(int box) {
  const sDab* b = BoxSlot(box);
  return b && b->inuse;
}

Edges EdgesOf(int box) {
  const sDab* b = BoxSlot(box);
  if (!b) return {};
  return {b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
}

bool OffPage(bool horizontal, int fixed) {
  const sPage* p = Page();
  if (!p) return false;
  const int cells = horizontal ? p->ycells : p->xcells;
  // Grid lines lie 5 apart from 0, so with 100 cells the last usable lane is 495 and 500 is off
  // the page.
  return fixed < 0 || fixed > (cells - 1) * 5;
}

bool HBlocked(int y, int a, int b, int c, int d) {
  return OffPage(true, y) || hlane_blocked(y, a, b, c, d, -1, 0);
}
bool VBlocked(int x, int a, int b, int c, int d) {
  return OffPage(false, x) || vlane_blocked(x, a, b, c, d, -1, 0);
}

namespace {

// Calls fn(left, right) for every box in use whose rectangle grown by 5
// reaches row y.
template <typename Fn>
void ForBoxesOnRow(int y, Fn fn) {
  const sPage* p = Page();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (b.inuse && b.rect[1] - 5 <= y && y <= b.rect[3] + 5) fn(b.rect[0] - 5, b.rect[2] + 5);
  }
}

}  // namespace

int BoxStopRight(int y, int x0) {
  int stop = INT_MAX;
  ForBoxesOnRow(y, [&](int l, int r) {
    // The test uses the box's far edge, so a box that already covers x0 counts too and its stop
    // then lies at or left of x0.
    if (r >= x0) stop = std::min(stop, l);
  });
  return stop;
}

int BoxStopLeft(int y, int x0) {
  int stop = INT_MIN;
  ForBoxesOnRow(y, [&](int l, int r) {
    if (l <= x0) stop = std::max(stop, r);
  });
  return stop;
}

void Snap(int& x, int& y) { snapgrid(g_cww, &x, &y); }

void SnapOne(int& c) {
  int other = 0;
  snapgrid(g_cww, &c, &other);
}

int BuildPath(bool horizontal, int x, int y, std::initializer_list<int> moves, int srcorder,
              int sinkorder, int link, int net) {
  return BuildPath(horizontal, x, y, moves.begin(), static_cast<int>(moves.size()), srcorder,
                   sinkorder, link, net);
}

int BuildPath(bool horizontal, int x, int y, const int* moves, int count, int srcorder,
              int sinkorder, int link, int net) {
  const int n = count;
  int i = 0;
  for (int k = 0; k < count; ++k) {
    const int next = moves[k];
    const int from = i == 0 ? srcorder : 0;
    const int to = i == n - 1 ? sinkorder : 0;
    if (horizontal) {
      // Each call's link feeds the next segment. From (20, 50), horizontal moves {100, 80} give a
      // row at 50 from 20 to 100, then a column at 100 from 50 to 80. A single move carries both
      // orders; an empty list returns link unchanged.
      link = mk_hseg(y, x, next, from, to, link, net);
      x = next;
    } else {
      link = mk_vseg(x, y, next, from, to, link, net);
      y = next;
    }
    horizontal = !horizontal;
    ++i;
  }
  return link;
}

}  // namespace pm::arrows
