/*
 * Stores a pixel area as horizontal bands sorted from top to bottom, where each band points at a
 * run of sorted x edges in one shared array and the edges pair up as spans. Rectangles write their
 * single band directly, while ellipses, round rectangles and polygons are scanned one pixel row at
 * a time and handed to AddRow, which joins equal neighbours. Combine slices two regions at their
 * band borders and feeds the merged slices through AddRow too. Tops and left edges are inside,
 * bottoms and right edges are outside, and queries such as Contains rely on that and on the band
 * order.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/wingdi.h"

namespace pm::platform::gdi {

namespace {

// Pixel column of an edge at x, kept inside the range ints can hold.
int Column(double x) {
  // Rounds so that a pixel belongs to a span when its centre does: as a left edge 2.5 gives 2 and
  // keeps pixel 2, as a right edge it gives 2 and leaves that pixel out, so shapes sharing an edge
  // don't overlap.
  x = std::ceil(x - 0.5);
  if (x < -(1 << 30)) return -(1 << 30);
  if (x > (1 << 30)) return 1 << 30;
  return static_cast<int>(x);
}

// Combines two sorted span lists with a boolean mode into out.
void CombineSpans(const int* a, int na, const int* b, int nb, int mode, std::vector<int>& out) {
  // Sweeps both lists from left to right. Each edge toggles whether the sweep is inside that list,
  // and an edge is written only where the combined state flips. With a = {0, 10}, b = {5, 15} and
  // RGN_DIFF, the state turns on at 0 and off at 5, giving {0, 5}.
  out.clear();
  int ia = 0, ib = 0;
  bool inA = false, inB = false, inOut = false;
  while (ia < na || ib < nb) {
    int x;
    if (ib >= nb || (ia < na && a[ia] <= b[ib])) {
      x = a[ia];
    } else {
      x = b[ib];
    }
    // Consumes every edge at x from both lists before deciding, so edges that coincide can't
    // produce an empty span between them.
    while (ia < na && a[ia] == x) {
      inA = !inA;
      ++ia;
    }
    while (ib < nb && b[ib] == x) {
      inB = !inB;
      ++ib;
    }
    bool now = false;
    switch (mode) {
      case RGN_AND:
        now = inA && inB;
        break;
      case RGN_OR:
        now = inA || inB;
        break;
      case RGN_XOR:
        now = inA != inB;
        break;
      case RGN_DIFF:
        now = inA && !inB;
        break;
      default:
        now = inA;
        break;
    }
    if (now != inOut) {
      if (!out.empty() && out.back() == x) {
        out.pop_back();  // touching spans merge
      } else {
        out.push_back(x);
      }
      inOut = now;
    }
  }
}

}  // namespace

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  r.SetRect(left, top, right, bottom);
  return r;
}

void Region::Clear() {
  bands_.clear();
  xs_.clear();
}

// Accepts corners in either order. A rectangle without width or height leaves the region empty, so
// no band of zero size is stored.
void Region::SetRect(int left, int top, int right, int bottom) {
  Clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  xs_.push_back(left);
  xs_.push_back(right);
  // The last two values are the index of the first edge in xs_ and the number of edges, not of
  // spans. An index stays valid when xs_ reallocates.
  bands_.push_back({top, bottom, 0, 2});
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  if (bands_.size() == 1 && bands_[0].count == 2) return SIMPLEREGION;
  return COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  int l = xs_[bands_[0].first], r = l;
  for (const Band& b : bands_) {
    // Edges within a band are sorted, so its first and last ones are its extremes; top and bottom
    // come from the band order.
    l = std::min(l, xs_[b.first]);
    r = std::max(r, xs_[b.first + b.count - 1]);
  }
  return RECT{l, bands_.front().top, r, bands_.back().bottom};
}

bool Region::Contains(int x, int y) const {
  // Finds the first band whose bottom lies below y. Bands may have gaps between them, so y can
  // still be above that band's top.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int v, const Band& b) { return v < b.bottom; });
  if (it == bands_.end() || y < it->top) return false;
  const int* xs = Xs(*it);
  for (int i = 0; i + 1 < it->count; i += 2) {
    if (x >= xs[i] && x < xs[i + 1]) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.top += dy;
    b.bottom += dy;
  }
  for (int& x : xs_) x += dx;
}

// Comparing band by band is enough because equal stacked rows are joined when added. The edge
// index is left out, since it is only a storage position.
bool Region::operator==(const Region& o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& a = bands_[i];
    const Band& b = o.bands_[i];
    if (a.top != b.top || a.bottom != b.bottom || a.count != b.count) return false;
    if (!std::equal(Xs(a), Xs(a) + a.count, o.Xs(b))) return false;
  }
  return true;
}

// Rows must arrive from top to bottom without overlap, as nothing here sorts them. A row with no
// span is dropped and becomes a gap. xs must not point into xs_, because insert can't take a range
// from its own vector.
void Region::AddRow(int y0, int y1, const int* xs, int count) {
  if (y0 >= y1 || count < 2) return;
  if (!bands_.empty()) {
    Band& last = bands_.back();
    // Extends the band above when it touches and has the same edges: rows 0 to 1 and 1 to 2, both
    // {3, 7}, become one band from 0 to 2.
    if (last.bottom == y0 && last.count == count && std::equal(xs, xs + count, Xs(last))) {
      last.bottom = y1;
      return;
    }
  }
  int first = static_cast<int>(xs_.size());
  xs_.insert(xs_.end(), xs, xs + count);
  bands_.push_back({y0, y1, first, count});
}

// RGN_COPY takes a and ignores b. Other modes build into a local result, so out may be the same
// object as a or b.
void Region::Combine(Region& out, const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) {
    if (&out != &a) out = a;
    return;
  }
  Region result;
  std::vector<int> spans;
  size_t ia = 0, ib = 0;
  // Walk the y breakpoints of both regions.
  int y = INT32_MIN;
  // Returns the nearest band top or bottom beyond from in either region, or INT32_MAX when none is
  // left. Bands are sorted, so the first hit in each region is its nearest.
  auto nextBreak = [&](int from) {
    int best = INT32_MAX;
    for (size_t i = ia; i < a.bands_.size(); ++i) {
      if (a.bands_[i].top > from) {
        best = std::min(best, a.bands_[i].top);
        break;
      }
      if (a.bands_[i].bottom > from) {
        best = std::min(best, a.bands_[i].bottom);
        break;
      }
    }
    for (size_t i = ib; i < b.bands_.size(); ++i) {
      if (b.bands_[i].top > from) {
        best = std::min(best, b.bands_[i].top);
        break;
      }
      if (b.bands_[i].bottom > from) {
        best = std::min(best, b.bands_[i].bottom);
        break;
      }
    }
    return best;
  };
  if (a.bands_.empty() && b.bands_.empty()) {
    out.Clear();
    return;
  }
  int start = INT32_MAX;
  if (!a.bands_.empty()) start = std::min(start, a.bands_.front().top);
  if (!b.bands_.empty()) start = std::min(start, b.bands_.front().top);
  y = start;
  while (y != INT32_MAX) {
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y) ++ib;
    if (ia >= a.bands_.size() && ib >= b.bands_.size()) break;
    // Between y and next neither region changes, so one span merge covers the whole slice. Bands 0
    // to 10 and 5 to 15 give slices 0 to 5, 5 to 10 and 10 to 15.
    int next = nextBreak(y);
    if (next == INT32_MAX) break;
    // The current band may still start further down; the region then counts as empty for this
    // slice.
    const bool hasA = ia < a.bands_.size() && a.bands_[ia].top <= y;
    const bool hasB = ib < b.bands_.size() && b.bands_[ib].top <= y;
    CombineSpans(hasA ? a.Xs(a.bands_[ia]) : nullptr, hasA ? a.bands_[ia].count : 0,
                 hasB ? b.Xs(b.bands_[ib]) : nullptr, hasB ? b.bands_[ib].count : 0, mode, spans);
    result.AddRow(y, next, spans.data(), static_cast<int>(spans.size()));
    y = next;
  }
  out = std::move(result);
}

void Region::IntersectRect(const RECT& r) {
  if (Kind() == SIMPLEREGION) {
    // A simple region is one band with two edges, so clipping needs only four comparisons. The
    // results are held in locals because SetRect clears the arrays they are read from.
    int l = std::max<int>(xs_[0], r.left), t = std::max<int>(bands_[0].top, r.top);
    int rt = std::min<int>(xs_[1], r.right), b = std::min<int>(bands_[0].bottom, r.bottom);
    if (l >= rt || t >= b) {
      Clear();
    } else {
      SetRect(l, t, rt, b);
    }
    return;
  }
  Combine(*this, *this, FromRect(r.left, r.top, r.right, r.bottom), RGN_AND);
}

void Region::SetEllipse(int left, int top, int right, int bottom) {
  Clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (double(right) - left < 1 || double(bottom) - top < 1) return;
  const double cx = (double(left) + right) / 2.0, cy = (double(top) + bottom) / 2.0;
  const double rx = (double(right) - left) / 2.0, ry = (double(bottom) - top) / 2.0;
  int xs[2];
  // Only rows between rowMin_ and rowMax_ are generated, which bounds the work for very tall
  // shapes.
  for (int y = std::max(top, rowMin_); y < std::min(bottom, rowMax_); ++y) {
    // Samples the ellipse at the row's centre. For a box from 0 to 4 both ways, row 0 has d =
    // -0.75 and half about 1.32, so its edges 0.68 and 3.32 become {1, 3}; row 1 becomes {0, 4}.
    double d = (y + 0.5 - cy) / ry;
    double half = rx * std::sqrt(std::max(0.0, 1.0 - d * d));
    xs[0] = Column(cx - half);
    xs[1] = Column(cx + half);
    if (xs[0] < xs[1]) AddRow(y, y + 1, xs, 2);
  }
}

void Region::SetRoundRect(int left, int top, int right, int bottom, int cw, int ch) {
  Clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // cw and ch are full corner diameters. Capping them at the box size keeps the upper corner
  // centres from passing the lower ones.
  cw = int(std::min<long long>(std::llabs(cw), (long long)right - left));
  ch = int(std::min<long long>(std::llabs(ch), (long long)bottom - top));
  if (cw < 2 || ch < 2) {
    SetRect(left, top, right, bottom);
    return;
  }
  const double rx = cw / 2.0, ry = ch / 2.0;
  const double cyTop = top + ry, cyBottom = bottom - ry;
  int xs[2];
  for (int y = std::max(top, rowMin_); y < std::min(bottom, rowMax_); ++y) {
    double yc = y + 0.5;
    // Rows between the corner centres use their own yc, so d and inset are 0 and the row has full
    // width.
    double cy = yc < cyTop ? cyTop : (yc > cyBottom ? cyBottom : yc);
    double d = (yc - cy) / ry;
    double inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - d * d));
    xs[0] = Column(double(left) + inset);
    xs[1] = Column(double(right) - inset);
    if (xs[0] < xs[1]) AddRow(y, y + 1, xs, 2);
  }
}

void Region::SetPolygon(const POINT* pts, int count, int fillMode) {
  Clear();
  if (!pts || count < 3) return;
  std::vector<double> xy(size_t(count) * 2);
  for (int i = 0; i < count; ++i) {
    xy[2 * i] = pts[i].x;
    xy[2 * i + 1] = pts[i].y;
  }
  SetPolygonF(xy.data(), count, fillMode);
}

// xy holds count points as x, y pairs, and the last point is joined back to the first. Every row
// collects its edge crossings, sorts them by x and turns them into spans.
void Region::SetPolygonF(const double* xy, int count, int fillMode) {
  Clear();
  if (!xy || count < 3) return;
  double fmin = xy[1], fmax = xy[1];
  for (int i = 1; i < count; ++i) {
    fmin = std::min(fmin, xy[2 * i + 1]);
    fmax = std::max(fmax, xy[2 * i + 1]);
  }
  const int ymin = static_cast<int>(std::max<double>(std::floor(fmin), rowMin_));
  const int ymax = static_cast<int>(std::min<double>(std::ceil(fmax), rowMax_));
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> cross;
  std::vector<int> xs;
  for (int y = ymin; y < ymax; ++y) {
    const double yc = y + 0.5;
    cross.clear();
    for (int i = 0; i < count; ++i) {
      const double px = xy[2 * i], py = xy[2 * i + 1];
      const int j = (i + 1) % count;
      const double qx = xy[2 * j], qy = xy[2 * j + 1];
      // A horizontal edge has no single crossing, and would divide by zero below.
      if (py == qy) continue;
      const bool down = py < qy;
      const double y0 = down ? py : qy, y1 = down ? qy : py;
      // The upper end counts and the lower one doesn't, so a vertex exactly on the row's centre,
      // shared by two descending edges, is crossed once rather than twice.
      if (yc < y0 || yc >= y1) continue;
      double x = px + (yc - py) * (qx - px) / (qy - py);
      cross.push_back({x, down ? 1 : -1});
    }
    std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    xs.clear();
    int wind = 0, start = 0;
    bool inside = false;
    for (size_t i = 0; i < cross.size(); ++i) {
      wind += cross[i].dir;
      // WINDING fills while the direction sum is nonzero; other modes alternate at each crossing.
      // Directions 1, 1, -1, -1 sum to 1, 2, 1, 0 and give one span under WINDING, but two
      // otherwise.
      const bool now = fillMode == WINDING ? wind != 0 : (i % 2) == 0;
      if (now == inside) continue;
      const int px = Column(cross[i].x);
      if (now) {
        start = px;
      } else if (px > start) {
        // Rounding can make a span start where the previous one ended; joining them keeps the
        // stored edges strictly increasing.
        if (!xs.empty() && start <= xs.back()) {
          xs.back() = std::max(xs.back(), px);
        } else {
          xs.push_back(start);
          xs.push_back(px);
        }
      }
      inside = now;
    }
    AddRow(y, y + 1, xs.data(), static_cast<int>(xs.size()));
  }
}

void Region::SetThickLine(POINT a, POINT b, int width) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  // Without a length there is no direction to divide by, so a point becomes a square of width
  // pixels: width 3 at x = 5 covers 4 to 7.
  if (len == 0) {
    int h = width / 2;
    SetRect(a.x - h, a.y - h, a.x - h + width, a.y - h + width);
    return;
  }
  // Around the pixel centres of the ends, with square caps half the width long.
  const double hw = width / 2.0;
  // n is half the width across the line and e is half the width along it, used to push both ends
  // outwards. From (0, 0) to (10, 0) with width 2, the corners span x from -0.5 to 11.5 and y from
  // -0.5 to 1.5, which fills columns -1 to 10 in rows -1 and 0.
  double nx = -dy / len * hw, ny = dx / len * hw;
  double ex = dx / len * hw, ey = dy / len * hw;
  const double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
  const double q[8] = {ax + nx - ex, ay + ny - ey, bx + nx + ex, by + ny + ey,
                       bx - nx + ex, by - ny + ey, ax - nx - ex, ay - ny - ey};
  SetPolygonF(q, 4, WINDING);
}

}  // namespace pm::platform::gdi
