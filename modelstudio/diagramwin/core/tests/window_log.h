#pragma once
// The invalidations a fake window was asked for, read back from its log:
// what the drawing code repainted, in order.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/fake_window.h"

namespace pm::test {

struct Invalidation {
  RECT rect{};
  bool erase = false;
  bool Covers(int x, int y) const {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
  }
};

// Every "InvalidateRect l,t,r,b" of the log; a whole-window invalidation
// ("all") is left out.
inline std::vector<Invalidation> Invalidations(const pm::platform::gdi::FakeWindow& window) {
  std::vector<Invalidation> out;
  for (const std::string& call : window.Log()) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(call.c_str(), "InvalidateRect %d,%d,%d,%d", &l, &t, &r, &b) != 4) continue;
    out.push_back({RECT{l, t, r, b}, call.find(" erase") != std::string::npos});
  }
  return out;
}

}  // namespace pm::test
