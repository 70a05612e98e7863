#pragma once
// The 45 built-in box shapes (role dictionary shape types 0 to 44), each a
// table of points on a small unit box, fitted into a rectangle stretched or
// with its aspect kept, and drawn through any drawing target with the
// target context's current pen and brush.
#include "platform/core/wintypes.h"

class DrawAt;
struct sModel;

inline constexpr long kBoxShapeCount = 45;

// The fitted points and extra sizes of one shape.
struct ShapeFit {
  int count = 0;
  LONG x[12] = {};
  LONG y[12] = {};
  int extras = 0;
  LONG ex[2] = {};
  LONG ey[2] = {};
};

void draw_box_shape(DrawAt* target, long shape, RECT rect, int keep_aspect);
void draw_fitted_polygon(DrawAt* target, RECT rect, int count, const long* xs, const long* ys,
                         long unit_x, long unit_y, int keep_aspect);
void fit_shape_points(int count, const long* xs, const long* ys, long unit_x, long unit_y,
                      RECT rect, int keep_aspect, int extra_count, const long* extra_xs,
                      const long* extra_ys, ShapeFit* out);

// The picture-list call-backs of box shapes and roles, drawn through
// draw_box_shape into the DrawAt target: a shape with the rectangle
// (a, b, c, d) and keep-aspect flag e; a role's bitmap number as the shape
// (0 when the role has none) with its aspect kept. A role call answers 0 when
// the owner has no role dictionary or no role of that index.
int draw_box_shape_item(void* context, int shape, void* target, int a, int b, int c, int d, int e);
int draw_role_item(sModel* owner, int role, void* target, int a, int b, int c, int d);
