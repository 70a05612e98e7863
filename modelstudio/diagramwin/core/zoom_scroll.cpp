/*
 * Computes fit zooms, view origins and scroll positions for a diagram window. ApplyZoomOrigin
 * alone changes a window, setting its scale, zoom and origin; the rest works on the values passed
 * in, though EndOrigin also reads the global borders. Origins move in steps of d, and integer
 * division by d followed by multiplication snaps values to that step, towards zero.
 */
#include "modelstudio/diagramwin/core/zoom_scroll.h"

#include "modelstudio/shell/core/zoom_rules.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace pm::diagramwin {

using pm::shell::FitPercentage;
using pm::shell::FooterHeight;
using pm::shell::HeaderHeight;

int ZoomToBorderPercent(const sPage& page) {
  return FitPercentage(page.aawdt,
                       page.aahgt + HeaderHeight(page.idefkit) + FooterHeight(page.ideftitle));
}
int FitPagePercent(const sPage& page) { return FitPercentage(page.aawdt, page.aahgt); }
int FitDrawingPercent(const sPage& page) { return FitPercentage(page.skwdt, page.skhgt); }

int BelowHeader(int originY, const sPage& page, int step) {
  // A step of 0 would never end the loop below. With a header of 30 and a step of 20, an origin of
  // 0 goes to -20 and stops at -40.
  if (step <= 0) return originY;
  const int h = HeaderHeight(page.idefkit);
  while (originY > -h) originY -= step;
  return originY;
}

void ApplyZoomOrigin(_sCww* ww, ZoomMode mode) {
  if (ww == nullptr || ww->page == nullptr) return;
  sPage& page = *ww->page;
  set_scl(ww, page.zoom);
  ww->zoom = page.zoom;
  const int d = ww->fsclden > 0 ? ww->fsclden : 1;
  switch (mode) {
    case ZoomMode::Keep:
      break;
    case ZoomMode::Page:
      ww->dispoff[0] = ww->dispoff[1] = 0;
      break;
    case ZoomMode::Border:
      ww->dispoff[0] = 0;
      ww->dispoff[1] = BelowHeader(0, page, d);
      break;
    case ZoomMode::Drawing:
      // The extra step outweighs the rounding towards zero below: an offset of 37 with d 10 gives
      // -47, then -40, still left of the corner.
      ww->dispoff[0] = page.skoffx > 0 ? -page.skoffx - d : 0;
      ww->dispoff[1] = BelowHeader(-page.skoffy - d, page, d);
      ww->dispoff[0] = ww->dispoff[0] / d * d;
      ww->dispoff[1] = ww->dispoff[1] / d * d;
      break;
  }
  pm::shell::align_origin_to_grid(ww);
}

namespace {
// The added step keeps the area covered after rounding: offset 37, extent 200 and d 10 give -40 to
// 170 around -37 to 163.
ScrollRange RangeOf(int offset, int extent, int d) {
  if (d <= 0) d = 1;
  return {(-offset - d) / d * d, (extent - offset + d) / d * d};
}
}  // namespace

ScrollRange HorizontalScrollRange(const sPage& page, int d) {
  return RangeOf(page.skoffx, page.skwdt, d);
}
ScrollRange VerticalScrollRange(const sPage& page, int d) {
  return RangeOf(page.skoffy, page.skhgt, d);
}

// A range of -50000 to 80000 is halved twice, to -12500 to 20000, and answers 4.
int HalveScrollRange(int* minimum, int* maximum, int* position) {
  int factor = 1;
  while (*minimum < -32000 || *maximum >= 32001) {
    *minimum /= 2;
    *maximum /= 2;
    if (position != nullptr) *position /= 2;
    factor *= 2;
  }
  return factor;
}

int ScrollFactor(ScrollRange range) {
  return HalveScrollRange(&range.minimum, &range.maximum, nullptr);
}

bool ScrolledOrigin(int code, int origin, int thumb, int clientPixels, int num, int den, int d,
                    int* newOrigin) {
  if (d <= 0) d = 1;
  if (num <= 0) num = 1;
  // A page is half the client in logical units, rounded down to whole steps, but at least one step
  // so small clients still scroll.
  int page = clientPixels * den / num / 2 / d * d;
  if (page == 0) page = d;
  switch (code) {
    case kSbLineUp:
      *newOrigin = origin - d;
      return true;
    case kSbLineDown:
      *newOrigin = origin + d;
      return true;
    case kSbPageUp:
      *newOrigin = origin - page;
      return true;
    case kSbPageDown:
      *newOrigin = origin + page;
      return true;
    case kSbThumbPosition:
      *newOrigin = thumb / d * d;
      return true;
    default:
      return false;
  }
}

int ScrollDistance(int from, int to, int num, int den) {
  if (den <= 0) return 0;
  // The product is formed in 64 bits, so a large distance times num doesn't overflow before the
  // division.
  return static_cast<int>(static_cast<long long>(from - to) * num / den);
}

POINT EndOrigin(int clientWidth, int clientHeight, int zoom, bool withFooter) {
  if (zoom < 1) zoom = 1;
  const int w = clientWidth * 100 / zoom;
  const int h = clientHeight * 100 / zoom;
  POINT p;
  // With a border of 1000, 800 pixels and zoom 200, w is 400 and x is 635 rounded to 630.
  p.x = (g_xborder + 25 - w + 10) / 10 * 10;
  p.y = (g_yborder + (withFooter ? 87 : 23) - h + 10) / 10 * 10;
  return p;
}

int ClampEndOrigin(int origin, ScrollRange range, int extent, bool withFooter) {
  // With maximum 500 and extent 200, an origin of 620 becomes 300 with the footer and 500 without.
  if (origin > range.maximum) return withFooter ? range.maximum - extent : range.maximum;
  if (origin < range.minimum) return range.minimum;
  return origin;
}

}  // namespace pm::diagramwin
