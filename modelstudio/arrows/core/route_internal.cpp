#include "modelstudio/arrows/core/route_internal.h"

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

bool HBlocked(int y, int a, int b, int c, int d) { return hlane_blocked(y, a, b, c, d, -1, 0); }
bool VBlocked(int x, int a, int b, int c, int d) { return vlane_blocked(x, a, b, c, d, -1, 0); }

void Snap(int& x, int& y) { snapgrid(g_cww, &x, &y); }

void SnapOne(int& c) {
  int other = 0;
  snapgrid(g_cww, &c, &other);
}

int BuildPath(bool horizontal, int x, int y, std::initializer_list<int> moves, int srcorder,
              int sinkorder, int link, int net) {
  const int n = static_cast<int>(moves.size());
  int i = 0;
  for (int next : moves) {
    const int from = i == 0 ? srcorder : 0;
    const int to = i == n - 1 ? sinkorder : 0;
    if (horizontal) {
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
