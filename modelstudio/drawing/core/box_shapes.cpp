/*
 * Turns a shape number and a rectangle into drawing calls on a DrawAt. draw_box_shape is the
 * centre: numbers with a point list in the table go on to draw_fitted_polygon, and the rest are
 * drawn by its switch, the longer ones in helpers. Both ways scale unit coordinates in
 * fit_shape_points. Helpers that build a figure from regions fill it first and lay the outline
 * over it, since a fill could cover lines drawn earlier. The two call-backs at the end hand over
 * to draw_box_shape.
 */
#include "modelstudio/drawing/core/box_shapes.h"

#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/role_dict.h"

namespace {

// u and v are the size of the unit box the points are measured in; n counts points, so pts has
// room for 12. Large units only give finer fractions: the pentagon's tip at 951057 of 1902113 lies
// halfway across.
struct PolygonShape {
  long u, v;
  int n;
  long pts[24];  // x, y pairs
};

// Polygon shapes by number; u == 0 marks a shape drawn another way.
const PolygonShape kPolygons[kBoxShapeCount] = {
    {0, 0, 0, {}},                        // 0 Rectangle
    {2, 2, 4, {0, 1, 1, 0, 2, 1, 1, 2}},  // 1 Diamond
    {0, 0, 0, {}},                        // 2 Rounded Rectangle
    {0, 0, 0, {}},                        // 3 Circle
    {0, 0, 0, {}},                        // 4 Ellipse
    {1902113,
     1809017,
     5,  // 5 Pentagon
     {0, 690983, 363271, 1809017, 1538842, 1809017, 1902113, 690983, 951057, 0}},
    {20000000,
     17325081,
     6,  // 6 Hexagon
     {0, 8660254, 5000000, 17325081, 15000000, 17325081, 20000000, 8660254, 15000000, 0, 5000000,
      0}},
    {20000000,
     20000000,
     7,  // 7 Septagon
     {9749279, 0, 1930964, 3765102, 0, 12225209, 5410442, 19009689, 14088116, 19009689, 19498558,
      12225209, 17567594, 3765102}},
    {20000000,
     20000000,
     8,  // 8 Octagon
     {0, 5857864, 0, 14142136, 5857864, 20000000, 14142136, 20000000, 20000000, 14142136, 20000000,
      5857864, 14142136, 0, 5857864, 0}},
    {1902113,
     1809017,
     10,  // 9 Five Pointed Star
     {0,       690983,  587785,  1118033, 363271,  1809017, 951057, 1381966, 1538842, 1809017,
      1314329, 1118033, 1902113, 690983,  1175572, 690983,  951057, 0,       726542,  690983}},
    {17325081,
     20000000,
     12,  // 10 Six Pointed Star
     {8660254,  0,        5774264,  5000000,  0,        5000000,  2888275,  10000000,
      0,        15000000, 5774264,  15000000, 8660254,  20000000, 11546244, 15000000,
      17325081, 15000000, 14432233, 10000000, 17325081, 5000000,  11546244, 5000000}},
    {10000000, 8660254, 3, {5000000, 0, 0, 8660254, 10000000, 8660254}},  // 11 Triangle
    {15, 6, 5, {0, 0, 0, 6, 12, 6, 15, 3, 12, 0}},                        // 12 Entry Point
    {15, 6, 5, {0, 3, 3, 6, 15, 6, 15, 0, 3, 0}},                         // 13 Exit Point
    {12, 10, 4, {0, 0, 0, 10, 12, 8, 12, 2}},                             // 14 Batch
    {12, 10, 4, {0, 2, 0, 8, 12, 10, 12, 0}},                             // 15 Separate
    {14, 10, 7, {0, 2, 0, 8, 9, 8, 9, 10, 14, 5, 9, 0, 9, 2}},            // 16 Right Arrow
    {14, 10, 7, {0, 5, 5, 10, 5, 8, 14, 8, 14, 2, 5, 2, 5, 0}},           // 17 Left Arrow
    {10, 14, 7, {0, 5, 2, 5, 2, 14, 8, 14, 8, 5, 10, 5, 5, 0}},           // 18 Up Arrow
    {10, 14, 7, {0, 9, 5, 14, 10, 9, 8, 9, 8, 0, 2, 0, 2, 9}},            // 19 Down Arrow
    {0, 0, 0, {}},                                                        // 20
    {0, 0, 0, {}},                                                        // 21
    {0, 0, 0, {}},                                                        // 22
    {0, 0, 0, {}},                                                        // 23
    {0, 0, 0, {}},                                                        // 24
    {3, 2, 4, {0, 2, 2, 2, 3, 0, 1, 0}},                                  // 25 Parallelogram 1
    {3, 2, 4, {0, 0, 1, 2, 3, 2, 2, 0}},                                  // 26 Parallelogram 2
    {2, 3, 4, {0, 0, 0, 2, 2, 3, 2, 1}},                                  // 27 Parallelogram 3
    {2, 3, 4, {0, 1, 0, 3, 2, 2, 2, 0}},                                  // 28 Parallelogram 4
    {3, 3, 12, {0, 1, 0, 2, 1, 2, 1, 3, 2, 3, 2, 2, 3, 2, 3, 1, 2, 1, 2, 0, 1, 0, 1, 1}},  // 29
    {4, 2, 4, {1, 0, 0, 2, 4, 2, 3, 0}},  // 30 Trapezoid 1
    {4, 2, 4, {0, 0, 1, 2, 3, 2, 4, 0}},  // 31 Trapezoid 2
    {4, 2, 4, {1, 0, 0, 2, 4, 2, 4, 0}},  // 32 Quadrilateral 1
    {4, 2, 4, {0, 0, 0, 2, 4, 2, 3, 0}},  // 33 Quadrilateral 2
    {4, 2, 4, {0, 0, 1, 2, 4, 2, 4, 0}},  // 34 Quadrilateral 3
    {4, 2, 4, {0, 0, 0, 2, 3, 2, 4, 0}},  // 35 Quadrilateral 4
    {2, 4, 4, {0, 1, 2, 0, 2, 4, 0, 4}},  // 36 Quadrilateral 5
    {2, 4, 4, {0, 0, 2, 0, 2, 4, 0, 3}},  // 37 Quadrilateral 6
    {2, 4, 4, {0, 0, 2, 1, 2, 4, 0, 4}},  // 38 Quadrilateral 7
    {2, 4, 4, {0, 0, 2, 0, 2, 3, 0, 4}},  // 39 Quadrilateral 8
    {2, 2, 3, {0, 0, 1, 2, 2, 0}},        // 40 yeild
    {0, 0, 0, {}},                        // 41
    {0, 0, 0, {}},                        // 42
    {0, 0, 0, {}},                        // 43
    {0, 0, 0, {}},                        // 44
};

// Fits the corner points (0, 0) and (u, v), plus any extra sizes.
ShapeFit FitBox(const RECT& r, long u, long v, int keep, int extras = 0, const long* ex = nullptr,
                const long* ey = nullptr) {
  const long xs[2] = {0, u};
  const long ys[2] = {0, v};
  ShapeFit f;
  fit_shape_points(2, xs, ys, u, v, r, keep, extras, ex, ey, &f);
  return f;
}

// The tables are grid lines rather than points: callers pair any fitted column x[i] with any row
// y[j]. One count serves both tables, so the shorter one must be padded to the same length.
ShapeFit FitTables(const RECT& r, int n, const long* xs, const long* ys, long u, long v, int keep) {
  ShapeFit f;
  fit_shape_points(n, xs, ys, u, v, r, keep, 0, nullptr, nullptr, &f);
  return f;
}

// Regions through the target, combined and deleted again.
HRGN Combined(HRGN a, HRGN b, int mode) {
  // Takes over both regions. The result is built in a and belongs to the caller, while b is
  // deleted. If b is null, a comes back unchanged; if a is null the result is null, which Fill
  // accepts.
  if (a && b) ::CombineRgn(a, a, b, mode);
  if (b) ::DeleteObject(b);
  return a;
}

// Deletes the region after painting, so a caller must not use the handle again.
void Fill(DrawAt* t, HRGN region) {
  if (!region) return;
  t->PaintRgn(region);
  ::DeleteObject(region);
}

void Polyline(DrawAt* t, std::initializer_list<POINT> pts) {
  bool first = true;
  for (const POINT& p : pts) {
    if (first) {
      t->MoveToEx(p.x, p.y, nullptr);
      first = false;
    } else {
      t->LineTo(p.x, p.y);
    }
  }
}

// The shadow ellipse is pushed right and down by a twelfth, and subtracting the main one leaves a
// crescent at the lower right. In a fitted box 120 wide, dx is 10: the shadow spans 10 to 120, the
// circle 0 to 110. A width below 12 gives dx 0.
void CircleWithShadow(DrawAt* t, const RECT& r, int keep) {
  const ShapeFit f = FitBox(r, 2, 2, keep);
  const LONG x0 = f.x[0], y0 = f.y[0], x1 = f.x[1], y1 = f.y[1];
  const LONG dx = (x1 - x0) / 12;
  const LONG dy = (y1 - y0) / 12;
  HRGN crescent = Combined(t->CreateEllipticRgn(x0 + dx, y0 + dy, x1, y1),
                           t->CreateEllipticRgn(x0, y0, x1 - dx, y1 - dy), RGN_DIFF);
  HDC dc = t->GetDC();
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = gh_shadowbrush ? SelectObject(dc, gh_shadowbrush) : nullptr;
  // R2_MASKPEN ANDs the brush with what is already on the surface, so white parts of the brush let
  // the background show through.
  SetROP2(dc, R2_MASKPEN);
  if (crescent) {
    if (gh_shadowbrush) t->FillRgn(crescent, gh_shadowbrush);
    DeleteObject(crescent);
  }
  // Copy mode and the previous brush and pen must be back before the closing Ellipse, which would
  // otherwise be masked with the background and have no outline.
  SetROP2(dc, R2_COPYPEN);
  if (old_brush) SelectObject(dc, old_brush);
  if (old_pen) SelectObject(dc, old_pen);
  t->Ellipse(x0, y0, x1 - dx, y1 - dy);
}

void DataStore(DrawAt* t, const RECT& r, int keep) {
  const ShapeFit f = FitBox(r, 3, 2, keep);
  HDC dc = t->GetDC();
  // The null pen lets Rectangle fill the interior without a border. The previous pen is then put
  // back for the top and bottom lines, which leaves the left and right sides open.
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  t->Rectangle(f.x[0], f.y[0], f.x[1], f.y[1]);
  if (old_pen) SelectObject(dc, old_pen);
  Polyline(t, {{f.x[0], f.y[0]}, {f.x[1], f.y[0]}});
  Polyline(t, {{f.x[0], f.y[1]}, {f.x[1], f.y[1]}});
}

// Rows 0 to 2 hold the lid, rows 3 to 5 the rounded bottom, and the sides join the middles of the
// two ellipses. The last x is repeated to match the six rows. In a rectangle of 80 by 100 one unit
// is 20, so the sides run from 20 to 80.
void Drum(DrawAt* t, const RECT& r, int keep) {
  static const long xs[6] = {0, 1, 2, 3, 4, 4};
  static const long ys[6] = {0, 1, 2, 3, 4, 5};
  const ShapeFit f = FitTables(r, 6, xs, ys, 4, 5, keep);
  const LONG* X = f.x;
  const LONG* Y = f.y;
  Fill(t, Combined(t->CreateEllipticRgn(X[0], Y[3], X[4], Y[5]),
                   t->CreateRectRgn(X[0], Y[1], X[4], Y[4]), RGN_OR));
  Polyline(t, {{X[0], Y[1]}, {X[0], Y[4]}});
  Polyline(t, {{X[4], Y[4]}, {X[4], Y[1]}});
  // Arc runs counterclockwise by GDI's default, so going from the left end to the right end traces
  // the lower half; swapped ends would draw the upper half.
  t->Arc(X[0], Y[3], X[4], Y[5], X[0], Y[4], X[4], Y[4]);
  // The lid comes last so that its fill covers the top of the body and its whole outline stays
  // visible.
  t->Ellipse(X[0], Y[0], X[4], Y[2]);
}

// The unit box is 3 wide while the columns go on to 4: X[4] lies beyond the right edge, as the far
// side of the ellipse that is cut out. The lower edge swings from (0, 4) down to (1, 5), through
// (2, 4) and up to (3, 3).
void Printer(DrawAt* t, const RECT& r, int keep) {
  static const long xs[5] = {0, 1, 2, 3, 4};
  static const long ys[5] = {0, 2, 3, 4, 5};
  const ShapeFit f = FitTables(r, 5, xs, ys, 3, 5, keep);
  const LONG* X = f.x;
  const LONG* Y = f.y;
  HRGN sheet = Combined(t->CreateRectRgn(X[0], Y[0], X[3], Y[3]),
                        t->CreateEllipticRgn(X[0], Y[2], X[2], Y[4]), RGN_OR);
  Fill(t, Combined(sheet, t->CreateEllipticRgn(X[2], Y[2], X[4], Y[4]), RGN_DIFF));
  Polyline(t, {{X[3], Y[2]}, {X[3], Y[0]}, {X[0], Y[0]}, {X[0], Y[3]}});
  t->Arc(X[0], Y[2], X[2], Y[4], X[0], Y[3], X[2], Y[3]);
  t->Arc(X[2], Y[2], X[4], Y[4], X[3], Y[2], X[2], Y[3]);
}

// Draws a box with one round end: left for 41, right for 42, top for 43, bottom for 44. The
// rectangle reaches to the middle of an ellipse two units across. The straight outline leaves the
// round side open for the arc, whose ends are ordered counterclockwise; exchanging them would draw
// the inner half.
void RoundEnd(DrawAt* t, long shape, const RECT& r, int keep) {
  static const long xs[4] = {0, 1, 2, 3};
  static const long ys[4] = {0, 1, 2, 3};
  const bool wide = shape == 41 || shape == 42;
  const ShapeFit f = FitTables(r, 4, xs, ys, wide ? 3 : 2, wide ? 2 : 3, keep);
  const LONG* X = f.x;
  const LONG* Y = f.y;
  switch (shape) {
    case 41:
      Fill(t, Combined(t->CreateEllipticRgn(X[0], Y[0], X[2], Y[2]),
                       t->CreateRectRgn(X[1], Y[0], X[3], Y[2]), RGN_OR));
      Polyline(t, {{X[1], Y[2]}, {X[3], Y[2]}, {X[3], Y[0]}, {X[1], Y[0]}});
      t->Arc(X[0], Y[0], X[2], Y[2], X[1], Y[0], X[1], Y[2]);
      break;
    case 42:
      Fill(t, Combined(t->CreateEllipticRgn(X[1], Y[0], X[3], Y[2]),
                       t->CreateRectRgn(X[0], Y[0], X[2], Y[2]), RGN_OR));
      Polyline(t, {{X[2], Y[0]}, {X[0], Y[0]}, {X[0], Y[2]}, {X[2], Y[2]}});
      t->Arc(X[1], Y[0], X[3], Y[2], X[2], Y[2], X[2], Y[0]);
      break;
    case 43:
      Fill(t, Combined(t->CreateEllipticRgn(X[0], Y[0], X[2], Y[2]),
                       t->CreateRectRgn(X[0], Y[1], X[2], Y[3]), RGN_OR));
      Polyline(t, {{X[0], Y[1]}, {X[0], Y[3]}, {X[2], Y[3]}, {X[2], Y[1]}});
      t->Arc(X[0], Y[0], X[2], Y[2], X[2], Y[1], X[0], Y[1]);
      break;
    default:  // 44
      Fill(t, Combined(t->CreateEllipticRgn(X[0], Y[1], X[2], Y[3]),
                       t->CreateRectRgn(X[0], Y[0], X[2], Y[2]), RGN_OR));
      Polyline(t, {{X[2], Y[2]}, {X[2], Y[0]}, {X[0], Y[0]}, {X[0], Y[2]}});
      t->Arc(X[0], Y[1], X[2], Y[3], X[0], Y[2], X[2], Y[2]);
      break;
  }
}

}  // namespace

void fit_shape_points(int count, const long* xs, const long* ys, long u, long v, RECT rect,
                      int keep_aspect, int extra_count, const long* extra_xs, const long* extra_ys,
                      ShapeFit* out) {
  if (!out) return;
  *out = ShapeFit{};
  // The limits are the array sizes of ShapeFit; surplus points are dropped silently.
  count = std::clamp(count, 0, 12);
  extra_count = std::clamp(extra_count, 0, 2);
  if (u < 1) u = 1;
  if (v < 1) v = 1;
  LONG x0 = rect.left;
  LONG y0 = rect.top;
  LONG w = rect.right - rect.left;
  const LONG h = rect.bottom - rect.top;
  double sx, sy;
  // hh is the height the figure needs at full width. For a 4 by 2 unit box in 100 by 80, hh is 50,
  // so the width decides: the scale is 25 and the figure moves down by 15. In 100 by 30 the height
  // decides: ww is 60, the scale is 15 and the figure moves right by 20.
  if (keep_aspect) {
    const double r = static_cast<double>(v) / static_cast<double>(u);
    const LONG hh = static_cast<LONG>(w * r);
    double s;
    if (hh > h) {
      const LONG ww = static_cast<LONG>(h / r);
      if (w > ww) {
        x0 += (w - ww) / 2;
        w = ww;
      }
      s = static_cast<double>(h) / static_cast<double>(v);
    } else {
      y0 += (h - hh) / 2;
      s = static_cast<double>(w) / static_cast<double>(u);
    }
    sx = sy = s;
  } else {
    sx = static_cast<double>(w) / static_cast<double>(u);
    sy = static_cast<double>(h) / static_cast<double>(v);
  }
  out->count = count;
  for (int i = 0; i < count; ++i) {
    out->x[i] = static_cast<LONG>(xs[i] * sx) + x0;
    out->y[i] = static_cast<LONG>(ys[i] * sy) + y0;
  }
  out->extras = extra_count;
  for (int i = 0; i < extra_count; ++i) {
    // Extras are sizes, not positions, so the origin is left out.
    out->ex[i] = static_cast<LONG>(extra_xs[i] * sx);
    out->ey[i] = static_cast<LONG>(extra_ys[i] * sy);
  }
}

void draw_fitted_polygon(DrawAt* target, RECT rect, int count, const long* xs, const long* ys,
                         long u, long v, int keep_aspect) {
  // A count above 12 is refused as a whole: pts has 12 places, and a list cut short by
  // fit_shape_points would give a different figure.
  if (!target || count <= 0 || count > 12) return;
  ShapeFit f;
  fit_shape_points(count, xs, ys, u, v, rect, keep_aspect, 0, nullptr, nullptr, &f);
  POINT pts[12];
  for (int i = 0; i < count; ++i) pts[i] = POINT{f.x[i], f.y[i]};
  target->Polygon(pts, count);
}

void draw_box_shape(DrawAt* target, long shape, RECT rect, int keep_aspect) {
  if (!target || shape < 0 || shape >= kBoxShapeCount) return;
  if (!target->IsBBoxInWindow(&rect)) return;
  const PolygonShape& p = kPolygons[shape];
  if (p.u != 0) {
    long xs[12];
    long ys[12];
    for (int i = 0; i < p.n; ++i) {
      xs[i] = p.pts[2 * i];
      ys[i] = p.pts[2 * i + 1];
    }
    draw_fitted_polygon(target, rect, p.n, xs, ys, p.u, p.v, keep_aspect);
    return;
  }
  switch (shape) {
    case 0: {
      const ShapeFit f = FitBox(rect, 3, 2, keep_aspect);
      target->Rectangle(f.x[0], f.y[0], f.x[1], f.y[1]);
      break;
    }
    case 2: {
      static const long cx[1] = {6};
      static const long cy[1] = {4};
      // The extra size is the width and height of the corner ellipse, a fifth of each side: at a
      // scale of 10 the box is 300 by 200 and the corners 60 by 40.
      const ShapeFit f = FitBox(rect, 30, 20, keep_aspect, 1, cx, cy);
      target->RoundRect(f.x[0], f.y[0], f.x[1], f.y[1], f.ex[0], f.ey[0]);
      break;
    }
    case 3:
    case 4: {
      // The unit width matters only when the aspect is kept, giving a circle for 3 and a 2 to 1
      // ellipse for 4. Stretched, both shapes fill the rectangle alike.
      const ShapeFit f = FitBox(rect, shape == 3 ? 2 : 4, 2, keep_aspect);
      target->Ellipse(f.x[0], f.y[0], f.x[1], f.y[1]);
      break;
    }
    case 20:
      CircleWithShadow(target, rect, keep_aspect);
      break;
    case 21: {
      const ShapeFit f = FitBox(rect, 2, 2, keep_aspect);
      const LONG dx = (f.x[1] - f.x[0]) / 10;
      const LONG dy = (f.y[1] - f.y[0]) / 10;
      // The outer ellipse must go first, as its fill would cover the inner one, which is set in by
      // a tenth on each side.
      target->Ellipse(f.x[0], f.y[0], f.x[1], f.y[1]);
      target->Ellipse(f.x[0] + dx, f.y[0] + dy, f.x[1] - dx, f.y[1] - dy);
      break;
    }
    case 22:
      DataStore(target, rect, keep_aspect);
      break;
    case 23:
      Drum(target, rect, keep_aspect);
      break;
    case 24:
      Printer(target, rect, keep_aspect);
      break;
    default:  // 41 to 44
      RoundEnd(target, shape, rect, keep_aspect);
      break;
  }
}

int draw_box_shape_item(void*, int shape, void* target, int a, int b, int c, int d, int e) {
  draw_box_shape(static_cast<DrawAt*>(target), shape, RECT{a, b, c, d}, e);
  return 1;
}

int draw_role_item(sModel* owner, int role, void* target, int a, int b, int c, int d) {
  if (!owner || !owner->role_dict) return 0;
  CRDRoleList* roles = owner->role_dict->GetRoleList();
  if (!roles || !roles->IsValidIndex(role)) return 0;
  long bitmap = roles->GetBitmapIdFromId(role);
  // Shape 0 is the plain rectangle. A number outside the shape table is passed on as it is;
  // nothing is drawn then, though the answer is still 1.
  if (bitmap == -1) bitmap = 0;
  draw_box_shape(static_cast<DrawAt*>(target), bitmap, RECT{a, b, c, d}, 1);
  return 1;
}
