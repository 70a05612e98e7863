#pragma once

// The range of coordinates and sizes the painters draw. A page comes from a
// model file, which is outside input: a corner or a pen width far beyond any
// page would overflow the painters' sums, so what lies outside is not drawn.
#include "procdata/core/diagram.h"

namespace pm::drawing {

// A coordinate: well beyond the reach a model file's pages are held to (a
// page from an import or the repository is not held to it), and still far
// enough inside the int range for the painters' sums.
inline constexpr long long kDrawableLimit = 8LL * kPageCoordinateLimit;
inline constexpr long long kDrawableSizeLimit = 1LL << 16;  // a pen width, a corner radius

constexpr bool Drawable(long long v) { return v >= -kDrawableLimit && v <= kDrawableLimit; }
template <class... T>
constexpr bool AllDrawable(T... v) {
  return (Drawable(v) && ...);
}
constexpr bool DrawableSize(long long v) {
  return v >= -kDrawableSizeLimit && v <= kDrawableSizeLimit;
}

// A scaled coordinate, held inside the range.
inline int ClampedToDrawable(double v) {
  if (!(v > -kDrawableLimit)) return static_cast<int>(-kDrawableLimit);  // NaN too
  if (v > kDrawableLimit) return static_cast<int>(kDrawableLimit);
  return static_cast<int>(v);
}

}  // namespace pm::drawing
