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

SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap) {
  if (!wrapColumn || h <= 0) return SIZE{w + 3 * gap, h + 2};
  const int n = w < 10 * h ? 1 : static_cast<int>(std::ceil(std::sqrt((3.0 * w) / (5.0 * h))));
  const int target = w / n + 2 * gap;
  const int width = hasLineFeed ? room : std::min(target, room);
  // Wrap until the widest line stops growing.
  int lines = 1;
  int widest = wrap(width, &lines);
  for (int i = 0; i < 8; ++i) {
    int again = 1;
    const int next = wrap(std::max(widest, 1), &again);
    if (next >= widest) {
      lines = again;
      break;
    }
    widest = next;
    lines = again;
  }
  return SIZE{widest + 2 * gap, lines * h + 4};
}

}  // namespace pm::reportnav::frame
