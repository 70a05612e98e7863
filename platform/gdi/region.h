#pragma once
// Pixel regions as y-x bands: rows of equal spans are kept once. Regions are
// sets of whole pixels in device coordinates; a pixel (x, y) is inside when
// one of the spans [x0, x1) of the band holding y covers x. Shapes become
// regions by their pixel centres, so that filling a shape and filling its
// region touch the same pixels.
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_gdi_export.h"

namespace pm::platform::gdi {

class PLATFORM_GDI_API Region {
 public:
  struct Band {
    int top;
    int bottom;
    int first;  // index of the band's first x in xs_
    int count;  // number of x values (twice the spans)
  };

  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);

  void Clear();
  void SetRect(int left, int top, int right, int bottom);
  bool Empty() const { return bands_.empty(); }
  // SIMPLEREGION, COMPLEXREGION or NULLREGION.
  int Kind() const;
  RECT Box() const;
  bool Contains(int x, int y) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& other) const;

  // Combines a and b with a RGN_* mode into *this (which may be a or b).
  static void Combine(Region& out, const Region& a, const Region& b, int mode);
  void IntersectRect(const RECT& r);

  const std::vector<Band>& Bands() const { return bands_; }
  const int* Xs(const Band& b) const { return xs_.data() + b.first; }

  // Building: rows must come in ascending y with spans sorted and disjoint.
  void BeginBuild() { Clear(); }
  void AddRow(int y0, int y1, const int* xs, int count);

  // Shapes by pixel centres; the right and bottom edges are excluded. Only
  // rows inside the row limit are made (a rasteriser limits them to its
  // surface, so that a huge shape costs no more than the visible part).
  void LimitRows(int y0, int y1) {
    rowMin_ = y0;
    rowMax_ = y1;
  }
  void SetEllipse(int left, int top, int right, int bottom);
  void SetRoundRect(int left, int top, int right, int bottom, int cw, int ch);
  void SetPolygon(const POINT* pts, int count, int fillMode);
  // The same with corners in fractional pixels (x, y pairs).
  void SetPolygonF(const double* xy, int count, int fillMode);
  // Thick line from a to b (width in pixels), as a filled quadrilateral.
  void SetThickLine(POINT a, POINT b, int width);

 private:
  std::vector<Band> bands_;
  std::vector<int> xs_;
  int rowMin_ = -(1 << 20);
  int rowMax_ = 1 << 20;
};

}  // namespace pm::platform::gdi
