/*
 * Holds the grid's three exchangeable hosts, for editing, dragging and report servers, each in a
 * slot created on first use with a do-nothing class as its fallback type, and computes the size of
 * the popup for a long cell text.
 */
#include "reports/reportnav/frame/core/grid_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/host_slot.h"

namespace pm::reportnav::frame {

namespace {
// Made on first use: parts hand their hosts over while the libraries load.
pm::platform::HostSlot<GridEditHost, NoGridEditing>& Editing() {
  static pm::platform::HostSlot<GridEditHost, NoGridEditing> slot;
  return slot;
}
pm::platform::HostSlot<GridDragHost, NoGridDrags>& Drags() {
  static pm::platform::HostSlot<GridDragHost, NoGridDrags> slot;
  return slot;
}
pm::platform::HostSlot<GridServerHost, NoGridServers>& Servers() {
  static pm::platform::HostSlot<GridServerHost, NoGridServers> slot;
  return slot;
}
}  // namespace

GridEditHost* SetGridEditHost(GridEditHost* host) { return Editing().Set(host); }
GridEditHost& GridEdit() { return Editing().Get(); }
GridDragHost* SetGridDragHost(GridDragHost* host) { return Drags().Set(host); }
GridDragHost& GridDrags() { return Drags().Get(); }
GridServerHost* SetGridServerHost(GridServerHost* host) { return Servers().Set(host); }
GridServerHost& GridServers() { return Servers().Get(); }

SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap) {
  // Also keeps a zero height away from the division below.
  if (!wrapColumn || h <= 0) return SIZE{w + 3 * gap, h + 2};
  // Width 600 and height 15 give n = ceil(sqrt(24)) = 5, so with gap 3 the target is 120 + 6 =
  // 126.
  const int n = w < 10 * h ? 1 : static_cast<int>(std::ceil(std::sqrt((3.0 * w) / (5.0 * h))));
  const int target = w / n + 2 * gap;
  // A text with its own line feeds gets the whole room.
  const int width = hasLineFeed ? room : std::min(target, room);
  // Wrap until the widest line stops growing (a word longer than the
  // width widens it).
  int lines = 1;
  int widest = wrap(width, &lines);
  // At most eight more passes; the line count changes only together with the widest line, so both
  // come from the same wrap.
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
