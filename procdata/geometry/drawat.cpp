/*
 * Draws GDI shapes, text and bitmaps given in model coordinates: an offset and a right shift turn
 * them into the device context's logical units, and far-off points are trimmed before GDI sees
 * them. Boxes, regions and text go through xformR, whose flags tell when a shape misses the
 * window; lines and polygons go through ClipPnt, which slides a point along its segment. MoveToEx
 * and LineTo share a current point, kept in transformed units, and a flag telling whether the
 * device context's own position matches it. The frame DC host and the role dictionary drawer at
 * the end are global state shared by every DrawAt.
 */
#include "procdata/geometry/drawat.h"

#include "procdata/geometry/role_dict.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"

namespace {

constexpr LONG kSafe = 32000;

// Flags of xformR.
constexpr int kLeftOfZero = 1;
constexpr int kRightOfExtent = 2;
constexpr int kAboveZero = 4;
constexpr int kBelowExtent = 8;
// The clamped flags come on top of the matching outside flag, and only when the coordinate was cut
// to 32000 in magnitude, not when it was moved to the 100-unit margin.
constexpr int kClampedLeft = 16;
constexpr int kClampedRight = 32;
constexpr int kClampedTop = 64;
constexpr int kClampedBottom = 128;

// Model coordinates are 32-bit; sums and products are taken wide so that a
// far-off point can't overflow on its way into the safe range.
LONG Narrow(std::int64_t v) { return static_cast<LONG>(static_cast<std::uint32_t>(v)); }

// Divides by 2 to the power of bits, rounding down also for negatives: -3 shifted by 1 gives -2.
// Zero or negative bits leave the value unscaled, and the cap of 62 keeps the shift count valid
// for 64 bits.
LONG Shift(std::int64_t v, LONG bits) {
  if (bits <= 0) return Narrow(v);
  if (bits > 62) bits = 62;
  return Narrow(v >> bits);
}

bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

// a * b / c truncated toward zero, without overflow for any 32-bit
// coordinates (c is never 0 where it is called).
std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
  // The 128-bit product can't overflow; a quotient too big for 64 bits is held at the limit so
  // that the range tests that follow still see it as far out.
  const __int128 q = static_cast<__int128>(a) * b / c;
  if (q > INT64_MAX) return INT64_MAX;
  if (q < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(q);
}

pm::procdata::MeasuringFrameDC g_measuringFrame;
pm::procdata::FrameDCHost* g_frameDC = &g_measuringFrame;

// The drawer is a function-local static, so it is constructed on first use, even if that happens
// during another file's static initialization.
pm::procdata::RoleDictDIBDrawer& DIBDrawer() {
  static pm::procdata::RoleDictDIBDrawer drawer;
  return drawer;
}

}  // namespace

// A fresh object isn't ready to draw: it has no device context and zero extents, and m_preScl of 1
// halves coordinates and makes TextOutA draw boxes until it is set to 0.
DrawAt::DrawAt()
    : m_pModel(nullptr),
      m_hdc(nullptr),
      m_xOff(0),
      m_yOff(0),
      m_bPenPlaced(0),
      m_lastX(0),
      m_lastY(0),
      m_logExtX(0),
      m_logExtY(0),
      m_bMetaFile(0),
      m_preScl(1) {}

DrawAt::DrawAt(const DrawAt& other) = default;
DrawAt& DrawAt::operator=(const DrawAt& other) = default;
DrawAt::~DrawAt() = default;

// The offset is added before the shift, so it is in model units. DPtoLP undoes the two steps in
// reverse order and must change along with this.
void DrawAt::Transform(LONG* x, LONG* y) const {
  *x = Shift(std::int64_t{*x} + m_xOff, m_preScl);
  *y = Shift(std::int64_t{*y} + m_yOff, m_preScl);
}

int DrawAt::DPtoLP(POINT* points, int count) {
  if (!points || count <= 0) return 0;
  const int result = ::DPtoLP(m_hdc, points, count);
  // At most 31 bits, so that a 32-bit coordinate times the power of two still fits in 64 bits.
  // With offset 100 and m_preScl 2, a logical 30 becomes 30 * 4 - 100 = 20, and Transform gives
  // (20 + 100) >> 2 = 30 again.
  const LONG bits = m_preScl > 0 ? (m_preScl > 31 ? 31 : m_preScl) : 0;
  for (int i = 0; i < count; ++i) {
    points[i].x = Narrow(std::int64_t{points[i].x} * (std::int64_t{1} << bits) - m_xOff);
    points[i].y = Narrow(std::int64_t{points[i].y} * (std::int64_t{1} << bits) - m_yOff);
  }
  return result;
}

int DrawAt::LPtoDP(POINT* points, int count) {
  if (!points || count <= 0) return 0;
  for (int i = 0; i < count; ++i) Transform(&points[i].x, &points[i].y);
  return ::LPtoDP(m_hdc, points, count);
}

int DrawAt::xform(LONG* x, LONG* y, int clip) {
  Transform(x, y);
  // Clipping needs the previous point, so it must run before m_lastX and m_lastY are overwritten.
  // The result is 0 only if clipping was asked for and found nothing to keep.
  const int result = clip ? ClipPnt(x, y, m_lastX, m_lastY) : 1;
  m_lastX = *x;
  m_lastY = *y;
  return result;
}

// Transforms a corner and reports where it lies relative to the window. With extend, a coordinate
// less than 100 units outside is pushed to exactly 100 outside, which keeps the shape's edge well
// out of view: with an extent of 1000, 1050 becomes 1100 and -30 becomes -100.
int DrawAt::xformR(LONG* x, LONG* y, int extend) {
  Transform(x, y);
  int flags = 0;
  if (*x < 0) {
    flags |= kLeftOfZero;
    if (extend && *x >= -99) {
      *x = -100;
    } else if (*x < -kSafe) {
      *x = -kSafe;
      flags |= kClampedLeft;
    }
  }
  if (*y < 0) {
    flags |= kAboveZero;
    if (extend && *y >= -99) {
      *y = -100;
    } else if (*y < -kSafe) {
      *y = -kSafe;
      flags |= kClampedTop;
    }
  }
  if (*x > m_logExtX) {
    flags |= kRightOfExtent;
    if (extend && std::int64_t{*x} < std::int64_t{m_logExtX} + 100) {
      *x = Narrow(std::int64_t{m_logExtX} + 100);
    } else if (*x > kSafe) {
      *x = kSafe;
      flags |= kClampedRight;
    }
  }
  if (*y > m_logExtY) {
    flags |= kBelowExtent;
    if (extend && std::int64_t{*y} < std::int64_t{m_logExtY} + 100) {
      *y = Narrow(std::int64_t{m_logExtY} + 100);
    } else if (*y > kSafe) {
      *y = kSafe;
      flags |= kClampedBottom;
    }
  }
  return flags;
}

// Moves the point (px, py) along its line to (ox, oy) until it is in range. Answers 0, leaving the
// point unchanged, when no suitable crossing exists. A point within 32000 of zero on both axes
// passes as it is, even if it lies outside the window.
int DrawAt::ClipPnt(LONG* px, LONG* py, LONG ox, LONG oy) {
  const std::int64_t x = *px;
  const std::int64_t y = *py;
  if (InRange(x, -kSafe, kSafe) && InRange(y, -kSafe, kSafe)) return 1;
  // Horizontal and vertical lines are handled first because the slanted case divides by dx and dy.
  if (y == oy) {
    if (y < 0 || y > kSafe) return 0;
    if ((x < 0 && ox < 0) || (x > kSafe && ox > kSafe)) return 0;
    *px = x < 0 ? 0 : (x > kSafe ? kSafe : *px);
    return 1;
  }
  if (x == ox) {
    if (x < 0 || x > kSafe) return 0;
    if ((y < 0 && oy < 0) || (y > kSafe && oy > kSafe)) return 0;
    *py = y < 0 ? 0 : (y > kSafe ? kSafe : *py);
    return 1;
  }
  // Neither horizontal nor vertical: dx and dy are both non-zero.
  const std::int64_t dx = x - ox;
  const std::int64_t dy = y - oy;
  if (x < 0) {
    if (ox < 0) return 0;
    // Where the line crosses x = -1. For (-39900, 20100) seen from (100, 100), dx is -40000 and dy
    // 20000, so yi = 20000 * -101 / -40000 + 100 = 150 and the point becomes (-1, 150).
    const std::int64_t yi = MulDiv64(dy, -1 - std::int64_t{ox}, dx) + oy;
    if (InRange(yi, 0, kSafe)) {
      *px = -1;
      *py = Narrow(yi);
      return 1;
    }
    // The crossing lies above or below the range, so the line is cut at the top or bottom instead.
    // For (-40000, -40000) seen from (100, 50), yi is -50, so e is -1 and the point becomes (49,
    // -1).
    const std::int64_t e = yi < 0 ? -1 : kSafe;
    const std::int64_t xi = MulDiv64(dx, e - oy, dy) + ox;
    if (!InRange(xi, 0, kSafe)) return 0;
    *px = Narrow(xi);
    *py = Narrow(e);
    return 1;
  }
  // With x in 0 to 32000, the first test can have failed only on y, so y is beyond 32000 in
  // magnitude and only the top or bottom can be crossed.
  if (x <= kSafe) {
    if (y < 0) {
      if (oy < 0) return 0;
      const std::int64_t xi = MulDiv64(dx, -1 - std::int64_t{oy}, dy) + ox;
      if (!InRange(xi, 0, kSafe)) return 0;
      *px = Narrow(xi);
      *py = -1;
      return 1;
    }
    if (oy > kSafe) return 0;
    const std::int64_t xi = MulDiv64(dx, kSafe - std::int64_t{oy}, dy) + ox;
    if (!InRange(xi, 0, kSafe)) return 0;
    *px = Narrow(xi);
    *py = kSafe;
    return 1;
  }
  if (ox > kSafe) return 0;
  const std::int64_t yi = MulDiv64(dy, kSafe - std::int64_t{ox}, dx) + oy;
  if (InRange(yi, 0, kSafe)) {
    *px = kSafe;
    *py = Narrow(yi);
    return 1;
  }
  const std::int64_t e = yi < 0 ? 0 : kSafe;
  const std::int64_t xi = MulDiv64(e - oy, dx, dy) + ox;
  if (!InRange(xi, 0, kSafe)) return 0;
  *px = Narrow(xi);
  *py = Narrow(e);
  return 1;
}

int DrawAt::IsBBoxInWindow(const RECT* rect) {
  if (!rect) return 0;
  RECT r;
  return CornersInside(rect, &r) ? 1 : 0;
}

// Leaves the transformed corners in r for the caller to draw with. Corners must be ordered left to
// right and top to bottom; a rectangle that merely touches the window's edge counts as inside.
bool DrawAt::CornersInside(const RECT* rect, RECT* r) {
  *r = *rect;
  xform(&r->left, &r->top, 0);
  xform(&r->right, &r->bottom, 0);
  return !(r->right < 0 || r->left > m_logExtX || r->bottom < 0 || r->top > m_logExtY);
}

int DrawAt::GetTextExtentPoint32A(const char* text, int length, SIZE* size) {
  if (!size) return 0;
  const int result = ::GetTextExtentPoint32(m_hdc, text, length, size);
  size->cx = Shift(size->cx, m_preScl);
  size->cy = Shift(size->cy, m_preScl);
  return result;
}

int DrawAt::TextOutA(LONG x, LONG y, const char* text, int length) {
  if (!text || length < 0) return 0;
  // Only a start beyond the right or bottom edge rules the text out here. Text starting left of or
  // above zero may still reach into view, which is known only once its size has been measured.
  if (xformR(&x, &y, 0) & (kRightOfExtent | kBelowExtent | kClampedBottom)) return 0;
  SIZE size{0, 0};
  if (GetMetaFileA()) {
    HDC frame = pm::procdata::GetFrameDC();
    // Without a frame DC the size stays 0 by 0, and text starting at a negative coordinate is then
    // dropped.
    if (frame) ::GetTextExtentPoint32(frame, text, length, &size);
    pm::procdata::ReleaseFrameDC(frame);
  } else {
    GetTextExtentPoint32A(text, length, &size);
  }
  if (std::int64_t{x} + size.cx < 0 || std::int64_t{y} + size.cy < 0) return 0;
  if (m_preScl == 0) return ::TextOut(m_hdc, x, y, text, length);
  // Reduced text is unreadable: a box of its size stands in for it.
  return ::Rectangle(m_hdc, x, y, x + size.cx, y + size.cy);
}

// Draws nothing when the first corner is past the right or bottom edge or the second is before
// zero, so the corners must come in order. RoundRect and the region makers use the same test.
int DrawAt::Rectangle(LONG left, LONG top, LONG right, LONG bottom) {
  if (xformR(&left, &top, 1) & (kRightOfExtent | kBelowExtent)) return 0;
  if (xformR(&right, &bottom, 1) & (kLeftOfZero | kAboveZero)) return 0;
  return ::Rectangle(m_hdc, left, top, right, bottom);
}

int DrawAt::RoundRect(LONG left, LONG top, LONG right, LONG bottom, LONG cw, LONG ch) {
  if (xformR(&left, &top, 1) & (kRightOfExtent | kBelowExtent)) return 0;
  if (xformR(&right, &bottom, 1) & (kLeftOfZero | kAboveZero)) return 0;
  return ::RoundRect(m_hdc, left, top, right, bottom, cw, ch);
}

int DrawAt::Ellipse(LONG left, LONG top, LONG right, LONG bottom) {
  // No extend here: moving a side of the bounding box would change the curve of the part that is
  // visible.
  if (xformR(&left, &top, 0) & (kRightOfExtent | kBelowExtent)) return 0;
  if (xformR(&right, &bottom, 0) & (kLeftOfZero | kAboveZero)) return 0;
  return ::Ellipse(m_hdc, left, top, right, bottom);
}

// The region is in transformed units and belongs to the caller, who must delete it; null means it
// would lie outside the window. FillRgn and PaintRgn take such a region without transforming it
// again.
HRGN DrawAt::CreateEllipticRgn(LONG left, LONG top, LONG right, LONG bottom) {
  if (xformR(&left, &top, 0) & (kRightOfExtent | kBelowExtent)) return nullptr;
  if (xformR(&right, &bottom, 0) & (kLeftOfZero | kAboveZero)) return nullptr;
  return ::CreateEllipticRgn(left, top, right, bottom);
}

HRGN DrawAt::CreateRoundRectRgn(LONG left, LONG top, LONG right, LONG bottom, LONG cw, LONG ch) {
  if (xformR(&left, &top, 1) & (kRightOfExtent | kBelowExtent)) return nullptr;
  if (xformR(&right, &bottom, 1) & (kLeftOfZero | kAboveZero)) return nullptr;
  return ::CreateRoundRectRgn(left, top, right, bottom, cw, ch);
}

HRGN DrawAt::CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom) {
  if (xformR(&left, &top, 1) & (kRightOfExtent | kBelowExtent)) return nullptr;
  if (xformR(&right, &bottom, 1) & (kLeftOfZero | kAboveZero)) return nullptr;
  return ::CreateRectRgn(left, top, right, bottom);
}

int DrawAt::FillRgn(HRGN region, HBRUSH brush) { return ::FillRgn(m_hdc, region, brush); }
int DrawAt::PaintRgn(HRGN region) { return ::PaintRgn(m_hdc, region); }

// Only records the point. The device context's position is set by the next LineTo, once it knows
// the segment to clip against.
int DrawAt::MoveToEx(LONG x, LONG y, POINT*) {
  m_bPenPlaced = 0;
  xform(&x, &y, 0);
  return 1;
}

int DrawAt::LineTo(LONG x, LONG y) {
  const LONG given_x = x;
  const LONG given_y = y;
  Transform(&x, &y);
  // The current point stays where the polyline really is, also when that
  // lies outside the safe range; the pen counts as placed only while the
  // device context's position is that point. A polyline that leaves the
  // range and comes back so restarts where it re-enters, instead of being
  // joined by a chord from where it left.
  LONG ex = x;
  LONG ey = y;
  if (!m_bPenPlaced) {
    LONG sx = m_lastX;
    LONG sy = m_lastY;
    // The start is clipped toward the true end, then the end toward the clipped start, so both
    // stay on the same line.
    const int start_ok = ClipPnt(&sx, &sy, ex, ey);
    const int end_ok = ClipPnt(&ex, &ey, sx, sy);
    // Nothing of the segment can be drawn, but its end still becomes the current point. MoveToEx
    // transforms by itself, so it must get the untransformed coordinates.
    if (!start_ok || !end_ok) return MoveToEx(given_x, given_y, nullptr);
    ::MoveToEx(m_hdc, sx, sy, nullptr);
  } else if (!ClipPnt(&ex, &ey, m_lastX, m_lastY)) {
    return MoveToEx(given_x, given_y, nullptr);
  }
  m_lastX = x;
  m_lastY = y;
  // A line from (1000, 500) to (40000, 500) in transformed units is drawn to x = 32000, while the
  // current point stays at 40000. The flag is then 0, and the next line sets the position anew.
  m_bPenPlaced = (ex == x && ey == y) ? 1 : 0;
  return ::LineTo(m_hdc, ex, ey);
}

// Overwrites the caller's points. Each vertex is clipped toward its next neighbour, then in a
// second pass toward its previous one, since an outside vertex may have a usable edge on either
// side. If no test succeeds, nothing is drawn.
int DrawAt::PolygonNC(POINT* p, int n) {
  if (!p || n <= 0) return 0;
  for (int i = 0; i < n; ++i) xform(&p[i].x, &p[i].y, 0);
  int any = 0;
  for (int i = 0; i + 1 < n; ++i) any |= ClipPnt(&p[i].x, &p[i].y, p[i + 1].x, p[i + 1].y);
  any |= ClipPnt(&p[n - 1].x, &p[n - 1].y, p[0].x, p[0].y);
  for (int i = 1; i < n; ++i) any |= ClipPnt(&p[i].x, &p[i].y, p[i - 1].x, p[i - 1].y);
  any |= ClipPnt(&p[0].x, &p[0].y, p[n - 1].x, p[n - 1].y);
  return any ? ::Polygon(m_hdc, p, n) : 0;
}

int DrawAt::Polygon(const POINT* points, int n) {
  if (!points || n <= 0) return 0;
  // The caller's points stay as they are: small polygons are worked on in a
  // local copy, larger ones in a heap copy.
  constexpr int kLocal = 20;
  POINT local[kLocal];
  std::vector<POINT> heap;
  POINT* copy = local;
  if (n > kLocal) {
    heap.assign(points, points + n);
    copy = heap.data();
  } else {
    for (int i = 0; i < n; ++i) local[i] = points[i];
  }
  return PolygonNC(copy, n);
}

int DrawAt::Arc(LONG left, LONG top, LONG right, LONG bottom, LONG x1, LONG y1, LONG x2, LONG y2) {
  // The points are transformed but not clipped, as trimming the box would distort the arc; it is
  // skipped only when its box lies wholly beyond 32000 on some side.
  xform(&left, &top, 0);
  if (left > kSafe || top > kSafe) return 0;
  xform(&right, &bottom, 0);
  if (right < -kSafe || bottom < -kSafe) return 0;
  xform(&x1, &y1, 0);
  xform(&x2, &y2, 0);
  return ::Arc(m_hdc, left, top, right, bottom, x1, y1, x2, y2);
}

int DrawAt::DrawBitmap(HBITMAP bitmap, const RECT* rect, int grey) {
  if (!rect) return 0;
  RECT r;
  if (!CornersInside(rect, &r)) return 0;
  HDC mem = ::CreateCompatibleDC(m_hdc);
  if (!mem) return 0;
  HGDIOBJ old_bitmap = ::SelectObject(mem, bitmap);
  BITMAP info{};
  ::GetObject(bitmap, sizeof info, &info);
  HGDIOBJ old_brush = ::SelectObject(m_hdc, ::GetStockObject(NULL_BRUSH));
  HGDIOBJ old_pen = ::SelectObject(m_hdc, ::GetStockObject(NULL_PEN));
  DWORD rop = SRCCOPY;
  if (grey) {
    ::SelectObject(m_hdc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(m_hdc, r.left, r.top, r.right, r.bottom);
    // SRCPAINT ORs the bitmap onto the light grey just filled in, so black pixels turn light grey
    // and white ones stay white.
    rop = SRCPAINT;
    ::SelectObject(m_hdc, ::GetStockObject(NULL_BRUSH));
  }
  const int result = ::StretchBlt(m_hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0,
                                  0, info.bmWidth, info.bmHeight, rop);
  if (old_pen) ::SelectObject(m_hdc, old_pen);
  if (old_brush) ::SelectObject(m_hdc, old_brush);
  // The bitmap must be out of the memory DC before the caller deletes it, as the resource overload
  // does right after this returns. This function never deletes it.
  if (old_bitmap) ::SelectObject(mem, old_bitmap);
  ::DeleteDC(mem);
  return result;
}

int DrawAt::DrawBitmap(HINSTANCE module, UINT id, const RECT* rect, int grey) {
  // An id of -1 means no bitmap. It is tested before the mask, which would turn it into the
  // ordinary-looking id 65535.
  if (id == static_cast<UINT>(-1)) return 0;
  HBITMAP bitmap = ::LoadBitmap(module, MAKEINTRESOURCE(id & 0xFFFF));
  if (!bitmap) return 0;
  const int result = DrawBitmap(bitmap, rect, grey);
  ::DeleteObject(bitmap);
  return result;
}

int DrawAt::DrawRoleDictDIB(LONG id, const RECT* rect, int keep_aspect, BYTE alignment) {
  if (id == -1 || !rect) return 0;
  RECT r;
  if (!CornersInside(rect, &r)) return 0;
  sModel* model = GetModel();
  if (!model || !model->role_dict) return 0;
  // An installed drawer replaces the dictionary's own bitmap list. Both get the rectangle already
  // transformed.
  if (DIBDrawer()) return DIBDrawer()(model->role_dict, id, m_hdc, r, keep_aspect, alignment);
  return model->role_dict->GetBitmapList()->DrawBitmap(m_hdc, id, r, keep_aspect, alignment);
}

// Sets the global pen widths, thinner for a larger scale but never below 2, 3 and 5. Scale 50
// gives 4, 6 and 10; scale 200 gives 1, 1 and 2, which are raised to the minimums. A scale below 1
// counts as 1, which also avoids dividing by zero.
void DrawAt::SetPenWidths(LONG scale) {
  const LONG s = scale < 1 ? 1 : scale;
  const auto at_least = [](LONG v, LONG floor) { return v < floor ? floor : v; };
  g_pnorwdt = at_least(200 / s, 2);
  g_pwidewdt = at_least(300 / s, 3);
  g_pwideboxwdt = at_least(500 / s, 5);
}

namespace pm::procdata {

HDC MeasuringFrameDC::get() { return pm::platform::gdi::CreateMeasuringDC(); }
void MeasuringFrameDC::release(HDC dc) { DeleteDC(dc); }

// The host is not owned and must outlive its use; null brings back the built-in one, so g_frameDC
// is never null. Don't switch hosts between GetFrameDC and ReleaseFrameDC, or the DC is released
// by a host that didn't supply it.
void SetFrameDCHost(FrameDCHost* host) { g_frameDC = host ? host : &g_measuringFrame; }
FrameDCHost& CurrentFrameDCHost() { return *g_frameDC; }

HDC GetFrameDC() { return g_frameDC->get(); }

// Null is ignored, so TextOutA can release without checking what it got.
void ReleaseFrameDC(HDC dc) {
  if (dc) g_frameDC->release(dc);
}

// Returns the previous drawer so that a caller can put it back later; an empty drawer restores
// drawing through the bitmap list.
RoleDictDIBDrawer SetRoleDictDIBDrawer(RoleDictDIBDrawer drawer) {
  return std::exchange(DIBDrawer(), std::move(drawer));
}

void ResetDrawAtState() {
  g_frameDC = &g_measuringFrame;
  DIBDrawer() = nullptr;
}

}  // namespace pm::procdata
