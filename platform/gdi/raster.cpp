// The software rasteriser: every shape becomes pixel spans (regions by pixel
// centres) that are combined with the destination by the binary or ternary
// raster operation exactly, so inverting or XOR feedback drawn twice leaves
// the pixels as they were.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace pm::platform::gdi {

namespace {

// Draws shapes, text and bitmap copies onto a borrowed Pixmap. Filled areas and wide lines are
// built as regions, and FillRegion passes them through ForSpans, which cuts them to the surface
// and the clip before pixels are combined. One-pixel lines skip regions: ArcStroke and the styled
// outlines of Shape end in Polyline, which steps along segments and calls Plot. Drawing calls
// share the work regions and the point list, so two calls on one device must not overlap. Glyphs
// are left to a replaceable text engine held in one process-wide slot, with a measuring-only
// engine as the fallback.
constexpr std::uint32_t kRgb = 0x00FFFFFFu;
// Pixels computed by a raster operation get this alpha back, because the operation works on all 32
// bits and can leave anything in the top byte. By itself the value is also opaque black.
constexpr std::uint32_t kAlpha = 0xFF000000u;

// The weights add up to 100, so the threshold is 128 on a 0 to 255 scale. Pure green gives 255 *
// 59 / 100 = 150 and turns white; pure red gives 76 and turns black.
std::uint32_t MonoPixel(std::uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0xFFFFFFFFu : kAlpha;
}

// Binary raster operation on the colour bits: bit k of (rop - 1) is the
// result for pen bit P and destination bit D with k = 2P + D.
inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
  switch (rop) {
    case R2_COPYPEN:
      return p;
    case R2_NOT:
      return ~d;
    case R2_XORPEN:
      return p ^ d;
    case R2_MASKPEN:
      return p & d;
    case R2_MERGEPEN:
      return p | d;
    case R2_NOP:
      return d;
    case R2_BLACK:
      return 0;
    case R2_WHITE:
      return ~0u;
    default: {
      // The named cases are shortcuts for this same table. R2_XORPEN is 7, so t is 6, bits 1 and 2
      // are set, and the result is (~p & d) | (p & ~d), which is p ^ d. The top byte is
      // meaningless here; callers mask with kRgb and put the alpha back.
      unsigned t = unsigned(rop - 1);
      std::uint32_t r = 0;
      if (t & 1) r |= ~p & ~d;
      if (t & 2) r |= ~p & d;
      if (t & 4) r |= p & ~d;
      if (t & 8) r |= p & d;
      return r;
    }
  }
}

// Ternary raster operation: bit k of the operation code is the result for
// k = 4P + 2S + D.
inline std::uint32_t Rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0xCC:
      return s;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xF0:
      return p;
    case 0x5A:
      return p ^ d;
    case 0x55:
      return ~d;
    case 0x00:
      return 0;
    case 0xFF:
      return ~0u;
    case 0x33:
      return ~s;
    default: {
      std::uint32_t r = 0;
      // Adds one minterm for each set bit of the code. For 0xCC the set bits are 2, 3, 6 and 7,
      // exactly the k with the source bit on, so the sum reduces to s as in the shortcut above.
      for (int k = 0; k < 8; ++k) {
        if (!((code >> k) & 1)) continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
      }
      return r;
    }
  }
}

// Run lengths in pixels, starting with a drawn run and alternating with gaps. The number of
// entries has to stay even, because Polyline tells drawn from gap by the parity of the index, also
// after wrapping round.
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
const int kAlternate[] = {1, 1};

class Raster final : public Device {
 public:
  // The pixmap is not owned and has to outlive its use here. The dpi must not be zero, since Caps
  // divides by it; CreateRasterDevice sees to that.
  Raster(Pixmap* px, int dpi) : px_(px), dpi_(dpi) {}

  int Caps(int index) const override {
    switch (index) {
      case HORZRES:
        return px_->width;
      case VERTRES:
        return px_->height;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return dpi_;
      case HORZSIZE:
        // Millimetres from pixels, with 25.4 mm to the inch scaled by ten to stay in integers: 960
        // pixels at 96 dpi give 960 * 254 / 960 = 254.
        return px_->width * 254 / (dpi_ * 10);
      case VERTSIZE:
        return px_->height * 254 / (dpi_ * 10);
      case BITSPIXEL:
        return px_->mono ? 1 : 32;
      case PLANES:
        return 1;
      case NUMCOLORS:
        return px_->mono ? 2 : -1;
      case TECHNOLOGY:
        return DT_RASDISPLAY;
      case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
      default:
        return 0;
    }
  }
  Pixmap* Surface() override { return px_; }
  bool Retarget(Pixmap* target) override {
    // Swapping the pointer is enough: size and monochrome flag are read from px_ at each use, and
    // the row limits of the work regions are set again at the start of Polyline and Shape. The
    // former surface is left alone.
    px_ = target;
    return true;
  }
  TextEngine& Text() override { return RasterTextEngine(); }

  void Polyline(const POINT* pts, int n, const PenInfo& pen, const DrawState& st) override {
    if (n < 2) return;
    LimitRows();
    // The wide branch does not look at pen.style, so dash patterns apply to thin lines only.
    if (pen.width > 1) {
      // Wide lines: the union of the segments' quadrilaterals, filled once,
      // so that joints are not combined twice.
      scratch_.Clear();
      for (int i = 0; i + 1 < n; ++i) {
        // seg_ holds the current segment and scratch_ the union so far. A caller must therefore
        // not pass in anything that lives in these two regions, while pts_ stays untouched and may
        // be the source of the points.
        seg_.SetThickLine(pts[i], pts[i + 1], pen.width);
        Region::Combine(scratch_, scratch_, seg_, RGN_OR);
      }
      BrushInfo b;
      b.color = pen.color;
      FillRegion(scratch_, b, st);
      return;
    }
    const int* pattern = nullptr;
    int plen = 0;
    switch (pen.style) {
      case PS_DASH:
        pattern = kDash;
        plen = 2;
        break;
      case PS_DOT:
        pattern = kDot;
        plen = 2;
        break;
      case PS_DASHDOT:
        pattern = kDashDot;
        plen = 4;
        break;
      case PS_DASHDOTDOT:
        pattern = kDashDotDot;
        plen = 6;
        break;
      case 8:
        pattern = kAlternate;
        plen = 2;
        break;
      default:
        break;
    }
    std::uint32_t on = Fit(PixelFromColor(pen.color));
    std::uint32_t off = Fit(PixelFromColor(st.bkColor));
    // The index and the pixels left in the current run live outside the segment loop, so a dash
    // continues round a corner instead of starting afresh at every vertex. A segment dropped by
    // ClipSegment does not advance them.
    int pi = 0, left = pattern ? pattern[0] : 0;
    for (int i = 0; i + 1 < n; ++i) {
      int x0 = pts[i].x, y0 = pts[i].y, x1 = pts[i + 1].x, y1 = pts[i + 1].y;
      if (!ClipSegment(x0, y0, x1, y1)) continue;
      int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
      int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      // Bresenham's error term, with dy held negative. From (0,0) to (4,2) it starts at 4 - 2 = 2
      // and the loop plots (0,0), (1,1), (2,1) and (3,2), stopping on reaching (4,2).
      int err = dx + dy;
      // The last point of each segment is not drawn, as in GDI.
      while (x0 != x1 || y0 != y1) {
        bool draw = true;
        if (pattern) {
          // The choice for this pixel is made before the counter moves on, so a run of 18 covers
          // exactly 18 pixels and the switch takes effect with the next one.
          draw = (pi % 2) == 0;
          if (--left <= 0) {
            pi = (pi + 1) % plen;
            left = pattern[pi];
          }
        }
        if (draw) {
          Plot(x0, y0, on, st);
        } else if (st.bkMode == OPAQUE && pen.style != 8) {
          Plot(x0, y0, off, st);
        }
        // Taken once before either axis moves. Using the updated err for the second test would
        // change which pixels a diagonal step hits.
        int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x0 += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y0 += sy;
        }
      }
    }
  }

  // The interior is painted before the outline, and a null brush or pen leaves out its part. For
  // boxes with a solid outline the two areas do not overlap, so an XOR operation touches no pixel
  // twice.
  void Shape(const ShapeDesc& s, const PenInfo* pen, const BrushInfo* brush,
             const DrawState& st) override {
    LimitRows();
    if (s.kind == ShapeKind::Polygon) {
      if (brush) {
        fill_.SetPolygon(s.points, s.count, st.polyFillMode);
        FillRegion(fill_, *brush, st);
      }
      if (pen) {
        pts_.assign(s.points, s.points + s.count);
        // Polyline leaves out the last point of a segment, so the first point is repeated to close
        // the outline; the final pixel of one side is then the first of the next. With a pen there
        // must be at least one point.
        pts_.push_back(s.points[0]);
        Polyline(pts_.data(), static_cast<int>(pts_.size()), *pen, st);
      }
      return;
    }
    RECT box = s.box;
    // Empty and reversed boxes draw nothing; corners are not swapped here, so the caller has to
    // order them.
    if (box.right <= box.left || box.bottom <= box.top) return;
    // Keep the arithmetic below inside int; a rectangle only needs to reach
    // a little past the surface to look the same.
    const LONG lim = s.kind == ShapeKind::Rectangle ? (1 << 16) : (1 << 29);
    const bool rect = s.kind == ShapeKind::Rectangle;
    // Curved shapes keep their real box up to 2^29, because cutting it nearer to the surface would
    // bend the curve differently. Widths then stay within 2^30 and fit an int.
    auto clampX = [&](LONG v) { return std::clamp<LONG>(v, -lim, rect ? px_->width + lim : lim); };
    auto clampY = [&](LONG v) { return std::clamp<LONG>(v, -lim, rect ? px_->height + lim : lim); };
    box = RECT{clampX(box.left), clampY(box.top), clampX(box.right), clampY(box.bottom)};
    int w = pen ? pen->width : 0;
    RECT outer = box;
    if (pen && w > 1 && pen->style != PS_INSIDEFRAME) {
      // Centres a wide pen on the edge, with the odd unit going to the left and top. A box from 10
      // to 20 with width 4 gives an outer edge of 8 to 21 and an inner one of 12 to 17.
      // PS_INSIDEFRAME keeps the box as the outer edge.
      outer = RECT{box.left - w / 2, box.top - w / 2, box.right + (w - 1) / 2,
                   box.bottom + (w - 1) / 2};
    }
    RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    const bool styled = pen && w == 1 && pen->style != PS_SOLID && pen->style != PS_INSIDEFRAME;
    // A dashed outline can leave its gaps unpainted, so the brush has to reach under it. Otherwise
    // the old pixels would show through between the dashes.
    if (styled) inner = outer;
    auto make = [&](Region& r, const RECT& b, int shrink) {
      switch (s.kind) {
        case ShapeKind::Ellipse:
          r.SetEllipse(b.left, b.top, b.right, b.bottom);
          break;
        case ShapeKind::RoundRect:
          // The inner box is smaller by the pen width on both sides, so the corner extents shrink
          // by twice that to keep the ring even: a corner of 20 with a pen of 3 becomes 14.
          r.SetRoundRect(b.left, b.top, b.right, b.bottom, s.corner.cx - 2 * shrink,
                         s.corner.cy - 2 * shrink);
          break;
        default:
          r.SetRect(b.left, b.top, b.right, b.bottom);
          break;
      }
    };
    if (brush) {
      if (inner.right > inner.left && inner.bottom > inner.top) {
        make(fill_, inner, pen && !styled ? w : 0);
        FillRegion(fill_, *brush, st);
      }
    }
    if (!pen) return;
    if (styled) {
      if (s.kind == ShapeKind::Rectangle) {
        // The right and bottom of a box are exclusive, so the corner pixels lie one unit inside
        // them.
        POINT f[5] = {{box.left, box.top},
                      {box.right - 1, box.top},
                      {box.right - 1, box.bottom - 1},
                      {box.left, box.bottom - 1},
                      {box.left, box.top}};
        Polyline(f, 5, *pen, st);
      } else {
        ArcStroke(box, 0, 0, *pen, st);
      }
      return;
    }
    BrushInfo penBrush;
    penBrush.color = pen->color;
    if (s.kind == ShapeKind::Rectangle) {
      // The frame as four strips: no region arithmetic on the hot path.
      if (inner.right <= inner.left || inner.bottom <= inner.top) {
        seg_.SetRect(outer.left, outer.top, outer.right, outer.bottom);
        FillRegion(seg_, penBrush, st);
        return;
      }
      // Top and bottom strips take the full width and the side strips only the height between
      // them. The four do not overlap, so the corners are combined once.
      const RECT strips[4] = {{outer.left, outer.top, outer.right, inner.top},
                              {outer.left, inner.bottom, outer.right, outer.bottom},
                              {outer.left, inner.top, inner.left, inner.bottom},
                              {inner.right, inner.top, outer.right, inner.bottom}};
      for (const RECT& r : strips) {
        seg_.SetRect(r.left, r.top, r.right, r.bottom);
        FillRegion(seg_, penBrush, st);
      }
      return;
    }
    make(scratch_, outer, 0);
    if (inner.right > inner.left && inner.bottom > inner.top) {
      make(seg_, inner, w);
      // Subtracting the inner shape leaves a ring that is filled in one go. When the inner box is
      // empty the subtraction is skipped and the outer shape stays solid.
      Region::Combine(scratch_, scratch_, seg_, RGN_DIFF);
    }
    BrushInfo b;
    b.color = pen->color;
    FillRegion(scratch_, b, st);
  }

  void ArcStroke(const RECT& box, double a0, double a1, const PenInfo& pen,
                 const DrawState& st) override {
    // The extra 1 makes the curve pass through pixel centres inside the exclusive box: from 0 to
    // 11 the radius is 5 and the centre 5, so x runs from 0 to 10. Angles are in radians and go
    // anticlockwise, since y is subtracted below.
    double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
    if (rx < 0 || ry < 0) return;
    double cx = box.left + rx, cy = box.top + ry;
    constexpr double kTwoPi = 6.283185307179586;
    while (a1 <= a0) a1 += kTwoPi;
    // About one step per pixel of arc length, so that neighbouring points touch. A full circle of
    // radius 10 takes int(62.8) + 1 = 63 steps; tiny arcs still get 8.
    int steps = std::max(8, int((a1 - a0) * std::max(rx, ry)) + 1);
    pts_.clear();
    for (int i = 0; i <= steps; ++i) {
      double a = a0 + (a1 - a0) * i / steps;
      POINT p{LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(cy - ry * std::sin(a)))};
      // Neighbouring steps often round to the same pixel; repeats would only add segments of zero
      // length.
      if (pts_.empty() || pts_.back().x != p.x || pts_.back().y != p.y) pts_.push_back(p);
    }
    // A lone point would draw nothing, because Polyline needs two and omits the last. The added
    // neighbour makes exactly the one pixel appear.
    if (pts_.size() == 1) pts_.push_back(POINT{pts_[0].x + 1, pts_[0].y});
    Polyline(pts_.data(), static_cast<int>(pts_.size()), pen, st);
  }

  void FillRegion(const Region& rgn, const BrushInfo& brush, const DrawState& st) override {
    // A pattern style without a pattern pixmap falls back to the plain brush colour.
    const bool solid = brush.style != BS_PATTERN || !brush.pattern;
    const std::uint32_t color = Fit(PixelFromColor(brush.color));
    const int rop = st.rop2;
    ForSpans(rgn, st, [&](int y, int x0, int x1) {
      std::uint32_t* row = px_->Row(y);
      if (solid) {
        switch (rop) {
          case R2_COPYPEN:
            std::fill(row + x0, row + x1, color);
            return;
          case R2_NOT:
            // Flips the colour bits and leaves the alpha alone, so a second pass restores the
            // pixel. The XOR case masks its colour for the same reason.
            for (int x = x0; x < x1; ++x) row[x] ^= kRgb;
            return;
          case R2_XORPEN: {
            std::uint32_t c = color & kRgb;
            for (int x = x0; x < x1; ++x) row[x] ^= c;
            return;
          }
          default:
            for (int x = x0; x < x1; ++x) row[x] = kAlpha | (Rop2(rop, color, row[x]) & kRgb);
            return;
        }
      }
      for (int x = x0; x < x1; ++x) {
        // The pattern is looked up by surface position rather than from the region's corner, so
        // adjoining fills with the same brush line up.
        std::uint32_t p = Fit(brush.PixelAt(x, y));
        row[x] = kAlpha | (Rop2(rop, p, row[x]) & kRgb);
      }
    });
  }

  void DrawText(const TextRun& run, const DrawState& st) override {
    if (run.opaque && run.font && run.font->lf.lfEscapement == 0) {
      TEXTMETRIC tm{};
      Text().Metrics(*run.font, tm);
      // Summed in 64 bits, since long runs or large advances could pass the int range; fit narrows
      // the edges to 2^30 on either side afterwards.
      long long width = 0;
      for (int i = 0; i < run.count; ++i) width += run.advances[i];
      auto fit = [](long long v) { return int(std::clamp<long long>(v, -(1 << 30), 1 << 30)); };
      const long long left = (long long)run.x + run.offsetX;
      const long long top = (long long)run.y + run.baseline - tm.tmAscent;
      BrushInfo b;
      b.color = st.bkColor;
      DrawState copy = st;
      // The text background replaces what is there whatever the current raster operation is, while
      // the copied state keeps the clip. The glyphs afterwards get the unchanged state.
      copy.rop2 = R2_COPYPEN;
      FillRegion(Region::FromRect(fit(left), fit(top), fit(left + width), fit(top + tm.tmHeight)),
                 b, copy);
    }
    Text().Render(*px_, run, st);
  }

  bool Blit(int x_, int y_, int w_, int h_, const Pixmap* src, int sx_, int sy_, int sw_, int sh_,
            DWORD rop, const BrushInfo* brush, COLORREF srcBk, const DrawState& st) override {
    // Wide arithmetic: extents may span the whole 32-bit range.
    long long x = x_, y = y_, w = w_, h = h_, sx = sx_, sy = sy_, sw = sw_, sh = sh_;
    if (w == 0 || h == 0) return true;
    bool mirrorX = false, mirrorY = false;
    // Negative extents mirror; the start pixel stays inside, as in GDI.
    if (w < 0) {
      // Starting at 10 with an extent of -4 the block covers 7 to 10, so x becomes 10 - 4 + 1 = 7
      // and w becomes 4. A negative source extent toggles the same flag, so two mirrorings cancel
      // out.
      x += w + 1;
      w = -w;
      mirrorX = !mirrorX;
    }
    if (h < 0) {
      y += h + 1;
      h = -h;
      mirrorY = !mirrorY;
    }
    if (src) {
      if (sw == 0 || sh == 0) return true;
      if (sw < 0) {
        sx += sw + 1;
        sw = -sw;
        mirrorX = !mirrorX;
      }
      if (sh < 0) {
        sy += sh + 1;
        sh = -sh;
        mirrorY = !mirrorY;
      }
    }
    // Bits 16 to 23 of a raster operation hold the index that Rop3 evaluates; SRCCOPY gives 0xCC.
    const BYTE code = BYTE(rop >> 16);
    const std::uint32_t fore = Fit(PixelFromColor(st.textColor));
    const std::uint32_t back = Fit(PixelFromColor(st.bkColor));
    const std::uint32_t srcBkPx = PixelFromColor(srcBk) & kRgb;
    const bool sameSize = src && sw == w && sh == h && !mirrorX && !mirrorY;
    const bool convert = src && src->mono != px_->mono;
    // Narrows the target rectangle to just around the surface so it fits an int. The unclamped x
    // and y stay in use for finding source pixels, or a block starting off the surface would
    // shift.
    auto fit = [](long long v, int hi) { return int(std::clamp<long long>(v, -1, hi + 1LL)); };
    Region area = Region::FromRect(fit(x, px_->width), fit(y, px_->height), fit(x + w, px_->width),
                                   fit(y + h, px_->height));
    // A copy shrunk in HALFTONE mode averages the source pixels each target
    // pixel covers, so thin lines and small text stay visible.
    if (src && code == 0xCC && !convert && !px_->mono && !mirrorX && !mirrorY &&
        st.stretchMode == HALFTONE && (sw > w || sh > h)) {
      ForSpans(area, st, [&](int dy, int x0, int x1) {
        std::uint32_t* row = px_->Row(dy);
        const long long ry = dy - y;
        // First source row under this target row, with the end row below kept at least one further
        // on. Shrinking 10 rows to 4, target row 1 averages rows 10 / 4 = 2 up to but not
        // including 20 / 4 = 5.
        const long long ya = std::max<long long>(sy + ry * sh / h, 0);
        const long long yb = std::min<long long>(
            std::max(sy + (ry + 1) * sh / h, sy + ry * sh / h + 1), src->height);
        for (int dx = x0; dx < x1; ++dx) {
          const long long rx = dx - x;
          const long long xa = std::max<long long>(sx + rx * sw / w, 0);
          const long long xb = std::min<long long>(
              std::max(sx + (rx + 1) * sw / w, sx + rx * sw / w + 1), src->width);
          // A target pixel with no source under it keeps its value; the test also keeps the
          // divisor n from being zero.
          if (xa >= xb || ya >= yb) continue;
          std::uint64_t r = 0, g = 0, b = 0;
          for (long long yy = ya; yy < yb; ++yy) {
            const std::uint32_t* srow = src->Row(int(yy));
            for (long long xx = xa; xx < xb; ++xx) {
              r += (srow[xx] >> 16) & 0xFF;
              g += (srow[xx] >> 8) & 0xFF;
              b += srow[xx] & 0xFF;
            }
          }
          const std::uint64_t n = std::uint64_t(yb - ya) * std::uint64_t(xb - xa);
          row[dx] = kAlpha | std::uint32_t((r / n) << 16) | std::uint32_t((g / n) << 8) |
                    std::uint32_t(b / n);
        }
      });
      return true;
    }
    ForSpans(area, st, [&](int dy, int x0, int x1) {
      std::uint32_t* row = px_->Row(dy);
      long long ry = dy - y;
      const std::uint32_t* srow = nullptr;
      if (src) {
        // Nearest-pixel scaling by integer division: two source rows stretched to four give 0, 0,
        // 1, 1. Mirroring counts back from the end of the source extent.
        long long yy = ry * sh / h;
        if (mirrorY) yy = sh - 1 - yy;
        const long long syy = sy + yy;
        if (syy < 0 || syy >= src->height) return;
        srow = src->Row(int(syy));
      }
      if (sameSize && code == 0xCC && !convert) {
        // Source column 0 lands on target column x - sx. Limiting the span to the source's columns
        // keeps the copy inside the source row and leaves target pixels beyond it unchanged.
        long long a = std::max<long long>(x0, x - sx);
        long long b = std::min<long long>(x1, x - sx + src->width);
        if (a < b) std::memcpy(row + a, srow + (a - x + sx), sizeof(std::uint32_t) * (b - a));
        return;
      }
      for (int dx = x0; dx < x1; ++dx) {
        std::uint32_t s = 0;
        if (src) {
          long long xx = sameSize ? dx - x : (dx - x) * sw / w;
          if (mirrorX) xx = sw - 1 - xx;
          const long long sxx = sx + xx;
          if (sxx < 0 || sxx >= src->width) continue;
          s = srow[sxx];
          if (convert) {
            if (src->mono) {
              s = (s & kRgb) ? back : fore;  // 1 bits take the background colour
            } else {
              // Going from colour to monochrome, pixels equal to the source's background colour
              // become white and all others black. Alpha was masked off on both sides of the
              // comparison.
              s = (s & kRgb) == srcBkPx ? 0xFFFFFFFFu : kAlpha;
            }
          }
        }
        std::uint32_t p = brush ? Fit(brush->PixelAt(dx, dy)) : kAlpha;
        row[dx] = kAlpha | (Rop3(code, p, s, row[dx]) & kRgb);
      }
    });
    return true;
  }

 private:
  void LimitRows() {
    fill_.LimitRows(0, px_->height);
    scratch_.LimitRows(0, px_->height);
    seg_.LimitRows(0, px_->height);
  }

  // Segments reaching far outside the surface are cut to a margin around it
  // first, so that their length costs nothing; segments near the surface are
  // stepped whole, which keeps their pixels exact.
  bool ClipSegment(int& x0, int& y0, int& x1, int& y1) const {
    constexpr int kMargin = 4096;
    const double lo_x = -kMargin, lo_y = -kMargin;
    const double hi_x = px_->width + kMargin, hi_y = px_->height + kMargin;
    auto inside = [&](int x, int y) { return x >= lo_x && x <= hi_x && y >= lo_y && y <= hi_y; };
    if (inside(x0, y0) && inside(x1, y1)) return true;
    // The visible part of the segment is kept as a parameter range from t0 to t1. Negative p marks
    // a boundary being entered and raises t0, positive p one being left and lowers t1. On a
    // 100-pixel-wide surface, x from 0 to 10000 meets the limit 4196 at t = 0.4196.
    double t0 = 0, t1 = 1;
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0) {
        if (q[k] < 0) return false;
        continue;
      }
      double t = q[k] / p[k];
      if (p[k] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    // Both ends are worked out from the original start point, so nothing is written back until all
    // four values are known.
    const int nx0 = int(std::lround(x0 + t0 * dx)), ny0 = int(std::lround(y0 + t0 * dy));
    const int nx1 = int(std::lround(x0 + t1 * dx)), ny1 = int(std::lround(y0 + t1 * dy));
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
  }

  // Colours drawn into a monochrome bitmap become black or white.
  std::uint32_t Fit(std::uint32_t p) const { return px_->mono ? MonoPixel(p) : p; }

  void Plot(int x, int y, std::uint32_t color, const DrawState& st) {
    if (x < 0 || y < 0 || x >= px_->width || y >= px_->height) return;
    // Tests the clip pixel by pixel, since a thin line has no spans to intersect.
    if (st.clip && !st.clip->Contains(x, y)) return;
    std::uint32_t& d = px_->Row(y)[x];
    d = kAlpha | (Rop2(st.rop2, color, d) & kRgb);
  }

  // Calls fn(y, x0, x1) for each row span of rgn inside the surface and clip.
  template <class Fn>
  void ForSpans(const Region& rgn, const DrawState& st, Fn fn) {
    const int W = px_->width, H = px_->height;
    const Region* clip = st.clip;
    // Both band lists run from top to bottom, so the clip index only moves forward and is shared
    // by all rows instead of being searched again.
    size_t ci = 0;
    for (const Region::Band& b : rgn.Bands()) {
      const int* xs = rgn.Xs(b);
      int y0 = std::max(b.top, 0), y1 = std::min(b.bottom, H);
      for (int y = y0; y < y1; ++y) {
        const int* cxs = nullptr;
        int cn = 0;
        if (clip) {
          const auto& cb = clip->Bands();
          while (ci < cb.size() && cb[ci].bottom <= y) ++ci;
          // Past the last clip band nothing further down can be visible, so the whole walk ends; a
          // row in a gap between clip bands is merely skipped.
          if (ci >= cb.size()) return;
          if (cb[ci].top > y) continue;
          cxs = clip->Xs(cb[ci]);
          cn = cb[ci].count;
        }
        // Edges come in pairs, left inclusive and right exclusive. Empty results are filtered out,
        // so fn gets spans with x0 < x1.
        for (int i = 0; i + 1 < b.count; i += 2) {
          int x0 = std::max(xs[i], 0), x1 = std::min(xs[i + 1], W);
          if (x0 >= x1) continue;
          if (!clip) {
            fn(y, x0, x1);
            continue;
          }
          for (int j = 0; j + 1 < cn; j += 2) {
            int a = std::max(x0, cxs[j]), c = std::min(x1, cxs[j + 1]);
            if (a < c) fn(y, a, c);
          }
        }
      }
    }
  }

  Pixmap* px_;
  int dpi_;
  // Work regions kept between calls so their storage can be reused. Shape puts interiors in fill_;
  // scratch_ collects wide lines and rings, with seg_ as the second operand.
  Region fill_, scratch_, seg_;
  std::vector<POINT> pts_;
};

}  // namespace

std::unique_ptr<Device> CreateRasterDevice(Pixmap* target, int dpi) {
  // A dpi of zero or less becomes 96, which keeps the divisions in Caps valid.
  return std::make_unique<Raster>(target, dpi > 0 ? dpi : 96);
}

// ---- Text engines ----------------------------------------------------------

void FixedTextEngine::Metrics(const FontInfo& font, TEXTMETRIC& tm) {
  tm = TEXTMETRIC{};
  tm.tmHeight = m_.height;
  tm.tmAscent = m_.ascent;
  tm.tmDescent = m_.height - m_.ascent;
  tm.tmInternalLeading = m_.internalLeading;
  tm.tmExternalLeading = m_.externalLeading;
  tm.tmAveCharWidth = m_.charWidth;
  tm.tmMaxCharWidth = m_.charWidth;
  // A weight of zero means no preference in a LOGFONT, so normal weight is reported.
  tm.tmWeight = font.lf.lfWeight ? font.lf.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmItalic = font.lf.lfItalic;
  tm.tmUnderlined = font.lf.lfUnderline;
  tm.tmStruckOut = font.lf.lfStrikeOut;
  tm.tmCharSet = font.lf.lfCharSet;
}

void FixedTextEngine::Advances(const FontInfo&, const char*, int count, int* out) {
  // Width does not depend on the character or the font; out must have room for count entries.
  for (int i = 0; i < count; ++i) out[i] = m_.charWidth;
}

void FixedTextEngine::Render(Pixmap&, const TextRun&, const DrawState&) {}

namespace {
std::shared_ptr<TextEngine>& EngineSlot() {
  // Created on first use, so code running during static initialisation can install an engine.
  static std::shared_ptr<TextEngine> engine;
  return engine;
}
}  // namespace

void SetRasterTextEngine(std::shared_ptr<TextEngine> engine) { EngineSlot() = std::move(engine); }

TextEngine& RasterTextEngine() {
  static FixedTextEngine fallback{FixedMetrics{}};
  auto& e = EngineSlot();
  // An empty slot, also after a null engine was set, gives the fixed engine. The reference should
  // not be kept, as installing another engine can destroy the one it refers to.
  return e ? *e : fallback;
}

}  // namespace pm::platform::gdi
