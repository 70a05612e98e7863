#pragma once
// Row and column scans of the current page's sorted segment tables, for the
// editor's walks: the row index names the first segment of a row (or, for a
// row that lost its segments, a later one), so the scan stops at the first
// segment of another row.
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// Calls f(index, segment) for every horizontal segment at y.
template <typename F>
void ForRow(sPage* p, int y, F&& f) {
  if (!p || !p->hsegs || !p->hrow || y < 0 || y / 5 >= p->ycells) return;
  for (int i = p->hrow[y / 5]; i >= 0 && i < p->nhsegs && p->hsegs[i].y == y; ++i)
    f(i, p->hsegs[i]);
}
// Calls f(index, segment) for every vertical segment at x.
template <typename F>
void ForColumn(sPage* p, int x, F&& f) {
  if (!p || !p->vsegs || !p->vcol || x < 0 || x / 5 >= p->xcells) return;
  for (int i = p->vcol[x / 5]; i >= 0 && i < p->nvsegs && p->vsegs[i].x == x; ++i)
    f(i, p->vsegs[i]);
}

}  // namespace pm::diagramwin
