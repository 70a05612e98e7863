#pragma once
// The arithmetic of a diagram window's zoom and scrolling, without a window:
// the fit zooms, where each zoom mode puts the view origin, the scroll ranges
// of a page's drawing area, their halving into the 16-bit range of a scroll
// bar, the origin a scroll code or the End keys lead to.
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// Fit zooms of a page: to the border (page with header and footer), to the
// page, to the drawing area. Never below 1.
int ZoomToBorderPercent(const sPage& page);
int FitPagePercent(const sPage& page);
int FitDrawingPercent(const sPage& page);

// Vertical origin moved up by whole scroll steps until it lies at or above
// minus the page's header height (step 0 or less: unchanged).
int BelowHeader(int originY, const sPage& page, int step);

// The modes of ApplyZoom: 0 keep the origin (on the grid), 1 origin (0, 0),
// 2 origin (0, 0) below the header, 3 the drawing area's corner.
enum class ZoomMode { Keep = 0, Page = 1, Border = 2, Drawing = 3 };
// set_scl with the page zoom, then the origin of `ww` as the mode says.
void ApplyZoomOrigin(_sCww* ww, ZoomMode mode);

struct ScrollRange {
  int minimum = 0;
  int maximum = 0;
};
// The ranges of a page's drawing area with step d (d 0 or less counts as 1).
ScrollRange HorizontalScrollRange(const sPage& page, int d);
ScrollRange VerticalScrollRange(const sPage& page, int d);

// Halves minimum, maximum and position until the range fits a scroll bar
// (minimum >= -32000, maximum < 32001); answers the factor 2^k.
int HalveScrollRange(int* minimum, int* maximum, int* position);
// The factor the range would be halved by.
int ScrollFactor(ScrollRange range);

// Scroll codes of WM_HSCROLL / WM_VSCROLL.
inline constexpr int kSbLineUp = 0;
inline constexpr int kSbLineDown = 1;
inline constexpr int kSbPageUp = 2;
inline constexpr int kSbPageDown = 3;
inline constexpr int kSbThumbPosition = 4;
inline constexpr int kSbThumbTrack = 5;
inline constexpr int kSbTop = 6;
inline constexpr int kSbBottom = 7;
inline constexpr int kSbEndScroll = 8;

// The origin coordinate a scroll code leads to from `origin` (false: the
// code moves nothing). `thumb` is the thumb in logical units, `clientPixels`
// the client extent in the scroll direction, num / den the scale fraction,
// d the fine denominator.
bool ScrolledOrigin(int code, int origin, int thumb, int clientPixels, int num, int den, int d,
                    int* newOrigin);
// The device distance by which the content moves when the origin goes from
// `from` to `to` (positive: right or down).
int ScrollDistance(int from, int to, int num, int den);

// The End keys: the origin that brings the bottom-right corner of the
// diagram area (Shift+End: with the footer band) into a client of the given
// pixel size at zoom z, before clamping; and the clamp into a range.
POINT EndOrigin(int clientWidth, int clientHeight, int zoom, bool withFooter);
int ClampEndOrigin(int origin, ScrollRange range, int extent, bool withFooter);

}  // namespace pm::diagramwin
