#include "reports/reportnav/frame/core/grid_edit.h"

#include <algorithm>
#include <cmath>

namespace pm::reportnav::frame {

namespace {
GridEditCalls WithDefaults(GridEditCalls calls) {
  if (!calls.findOperation)
    calls.findOperation = [](CReport*, QWORD, LONG) -> void* { return nullptr; };
  if (!calls.begin) calls.begin = [](void*, QWORD, LONG) { return false; };
  if (!calls.end) calls.end = [](void*) {};
  if (!calls.hasChanges) calls.hasChanges = [](void*) { return false; };
  if (!calls.commit) calls.commit = [](void*) { return false; };
  if (!calls.editedTexts)
    calls.editedTexts = [](void*) { return std::vector<std::pair<LONG, std::string>>{}; };
  if (!calls.nextCell) calls.nextCell = [](void*) {};
  if (!calls.editDialog) calls.editDialog = [](void*, LONG) {};
  return calls;
}
GridEditCalls& Calls() {
  static GridEditCalls calls = WithDefaults({});
  return calls;
}
}  // namespace

GridEditCalls SetGridEditCalls(const GridEditCalls& calls) {
  GridEditCalls old = Calls();
  Calls() = WithDefaults(calls);
  return old;
}

const GridEditCalls& GridEdit() { return Calls(); }

namespace {
GridPeerCalls PeersWithDefaults(GridPeerCalls calls) {
  if (!calls.startRowDrag)
    calls.startRowDrag = [](CReport*, const CReportRow&, const RECT&, HWND) { return false; };
  if (!calls.addDropAreas) calls.addDropAreas = [](void*, void*, const RECT&) { return false; };
  if (!calls.serverCellEvent) calls.serverCellEvent = [](CReport*, HRTM, DWORD, LONG) {};
  return calls;
}
GridPeerCalls& Peers() {
  static GridPeerCalls calls = PeersWithDefaults({});
  return calls;
}
}  // namespace

GridPeerCalls SetGridPeerCalls(const GridPeerCalls& calls) {
  GridPeerCalls old = Peers();
  Peers() = PeersWithDefaults(calls);
  return old;
}

const GridPeerCalls& GridPeers() { return Peers(); }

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
