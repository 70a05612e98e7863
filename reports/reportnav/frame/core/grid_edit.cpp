#include "reports/reportnav/frame/core/grid_edit.h"

#include <algorithm>
#include <cmath>

namespace pm::reportnav::frame {

namespace {
NoGridEditing g_noEditing;
GridEditHost* g_editing = &g_noEditing;
NoGridDrags g_noDrags;
GridDragHost* g_drags = &g_noDrags;
NoGridServers g_noServers;
GridServerHost* g_servers = &g_noServers;

template <typename Host, typename None>
Host* Replace(Host*& kept, Host* host, None& none) {
  Host* previous = kept;
  kept = host ? host : &none;
  return previous;
}
}  // namespace

GridEditHost* SetGridEditHost(GridEditHost* host) { return Replace(g_editing, host, g_noEditing); }
GridEditHost& GridEdit() { return *g_editing; }
GridDragHost* SetGridDragHost(GridDragHost* host) { return Replace(g_drags, host, g_noDrags); }
GridDragHost& GridDrags() { return *g_drags; }
GridServerHost* SetGridServerHost(GridServerHost* host) {
  return Replace(g_servers, host, g_noServers);
}
GridServerHost& GridServers() { return *g_servers; }

SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap) {
  if (!wrapColumn || h <= 0) return SIZE{w + 3 * gap, h + 2};
  const int n = w < 10 * h ? 1 : static_cast<int>(std::ceil(std::sqrt((3.0 * w) / (5.0 * h))));
  const int target = w / n + 2 * gap;
  const int width = hasLineFeed ? room : std::min(target, room);
  // Wrap until the widest line stops growing (a word longer than the
  // width widens it).
  int lines = 1;
  int widest = wrap(width, &lines);
  for (int i = 0; i < 8; ++i) {
    int again = 1;
    const int next = wrap(std::max(widest, width), &again);
    if (next <= widest) break;
    widest = next;
    lines = again;
  }
  return SIZE{widest + 2 * gap, lines * h + 4};
}

}  // namespace pm::reportnav::frame
