/*
 * Turns a zoom level into a percentage and a view origin, and applies them to one window or to the
 * model's open diagrams too. ZoomForLevel yields the percentage and the placement, which ApplyZoom
 * takes to set the scale first and the origin second. PreselectedZoomLevel goes the other way,
 * from a magnification and origin back to a level. Origins are kept on multiples of the window's
 * grid step.
 */
#include "modelstudio/shell/core/zoom_rules.h"

#include <algorithm>

#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace pm::shell {

namespace {

// The full header's height: the border placement puts the origin above it.
constexpr int kFullHeader = 88;
// Caps the custom level only; a fit may go up to kMaxFit.
constexpr int kMaxCustomZoom = 1000;
// A fit of a tiny page must stay a sane int.
constexpr float kMaxFit = 100000.0f;

// Rounds to the nearest multiple, halves away from zero: with grid 10, 14 gives 10, 15 gives 20
// and -15 gives -20. The step follows the sign of value because q is 0 for small values, as for
// -7, which gives -10.
int RoundToMultiple(int value, int grid) {
  if (grid == 0) return value;
  int q = value / grid;
  const int r = value % grid;
  if (2 * (r < 0 ? -r : r) >= (grid < 0 ? -grid : grid)) q += value < 0 ? -1 : 1;
  return q * grid;
}

}  // namespace

LONG RectEdge(const RECT& r, UINT selector) {
  switch (selector) {
    case kEdgeLeft:
      return r.left;
    case kEdgeTop:
      return r.top;
    case kEdgeWidth:
      return r.right - r.left;
    case kEdgeHeight:
      return r.bottom - r.top;
    case kEdgeRight:
      return r.right;
    default:
      return -1;
  }
}

// Setting left or top moves the rectangle and keeps its size: left 10, right 50 with left set to
// 20 puts right at 60. The other selectors resize it, with left and top fixed.
bool SetRectEdge(RECT& r, UINT selector, LONG value) {
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  switch (selector) {
    case kEdgeLeft:
      r.left = value;
      r.right = value + width;
      return true;
    case kEdgeTop:
      r.top = value;
      r.bottom = value + height;
      return true;
    case kEdgeWidth:
      r.right = r.left + value;
      return true;
    case kEdgeHeight:
      r.bottom = r.top + value;
      return true;
    case kEdgeRight:
      r.right = value;  // width = value - left
      return true;
    default:
      return false;
  }
}

int HeaderHeight(BYTE kind) { return kind == 1 ? 88 : kind == 2 ? 22 : 0; }
int FooterHeight(BYTE kind) { return kind == 1 ? 64 : kind == 2 ? 22 : 0; }

// The tighter side decides: with a 1000 by 800 screen, a 2000 by 1000 area gives min(5, 8) * 10 =
// 50 percent. A side of 0 or less is ignored, and 100 is the answer when neither side counts.
int FitPercentage(int width, int height) {
  bool any = false;
  float q = 0.0f;
  if (width > 0) {
    q = static_cast<float>(10 * g_scrnsx) / static_cast<float>(width);
    any = true;
  }
  if (height > 0) {
    const float qy = static_cast<float>(10 * g_scrnsy) / static_cast<float>(height);
    q = any ? std::min(q, qy) : qy;
    any = true;
  }
  if (!any) return 100;
  // Clamped while still a float, since converting a value too large for int is undefined.
  const float z = std::clamp(q * 10.0f, 0.0f, kMaxFit);
  return std::max(1, static_cast<int>(z));
}

// The fixed 100 and 200 win even when a fit happens to equal them. Border placement puts the
// origin at -88 or above, so the test against -87 separates it from the diagram placement at 0
// when both fits have the same percentage.
ZoomLevel PreselectedZoomLevel(int m, int originY) {
  if (m == 100) return ZoomLevel::Hundred;
  if (m == 200) return ZoomLevel::TwoHundred;
  if (m == g_sclbk && originY < -87) return ZoomLevel::Border;
  if (m != g_sclk) return ZoomLevel::Custom;
  return originY < -87 ? ZoomLevel::Border : ZoomLevel::Diagram;
}

int ZoomForLevel(ZoomLevel level, const sPage& p, int custom, ZoomPlacement* placement) {
  ZoomPlacement where = ZoomPlacement::None;
  int z = 100;
  switch (level) {
    case ZoomLevel::Sheet:
      z = FitPercentage(p.skwdt, p.skhgt);
      where = ZoomPlacement::Sheet;
      break;
    case ZoomLevel::Border:
      z = FitPercentage(p.aawdt, p.aahgt + HeaderHeight(p.idefkit) + FooterHeight(p.ideftitle));
      where = ZoomPlacement::Border;
      break;
    case ZoomLevel::Diagram:
      z = FitPercentage(p.aawdt, p.aahgt);
      where = ZoomPlacement::Diagram;
      break;
    case ZoomLevel::Hundred:
      z = 100;
      break;
    case ZoomLevel::TwoHundred:
      z = 200;
      break;
    case ZoomLevel::Custom:
      // A custom 0 becomes 1, and 5000 becomes 1000.
      z = std::clamp(custom, 1, kMaxCustomZoom);
      break;
  }
  if (placement) *placement = where;
  return z;
}

void align_origin_to_grid(_sCww* ww) {
  if (!ww || ww->fsclden == 0) return;
  ww->dispoff[0] = RoundToMultiple(ww->dispoff[0], ww->fsclden);
  ww->dispoff[1] = RoundToMultiple(ww->dispoff[1], ww->fsclden);
}

int GridSize(const _sCww& ww) { return std::max(1, ww.fsclden); }

void PlaceViewOrigin(_sCww* ww, ZoomPlacement placement) {
  if (!ww) return;
  const int g = GridSize(*ww);
  switch (placement) {
    case ZoomPlacement::None:
      align_origin_to_grid(ww);
      break;
    case ZoomPlacement::Diagram:
      ww->dispoff[0] = 0;
      ww->dispoff[1] = 0;
      break;
    case ZoomPlacement::Border: {
      // The first negative multiple of the grid at or above the full header.
      ww->dispoff[0] = 0;
      // Rounds the header up to whole grid steps: a grid of 10 gives 97 / 10 = 9 and an origin of
      // -90, a grid of 16 gives -96.
      ww->dispoff[1] = -((kFullHeader + g - 1) / g) * g;
      break;
    }
    case ZoomPlacement::Sheet: {
      const sPage* p = ww->page;
      const int offx = p ? p->skoffx : 0;
      const int offy = p ? p->skoffy : 0;
      // The extra step makes up for the division below, which truncates toward zero: offset 25
      // with grid 10 gives -35, then -30, still beyond -25.
      const int x = offx > 0 ? -offx - g : 0;
      const int y = -offy - g;
      ww->dispoff[0] = (x / g) * g;
      ww->dispoff[1] = (y / g) * g;
      align_origin_to_grid(ww);
      break;
    }
  }
}

namespace {

void SetMagnification(_sCww* ww, int z) {
  z = std::max(1, z);
  if (ww->page) ww->page->zoom = z;
  ww->zoom = z;
  set_scl(ww, z);
}

}  // namespace

void ApplyZoom(_sCww* ww, int z, ZoomLevel level, ZoomPlacement placement, bool allDiagrams) {
  if (!ww) return;
  SetMagnification(ww, z);
  PlaceViewOrigin(ww, placement);
  sModel* m = ww->model;
  if (!allDiagrams || !m || !m->dgrs) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.ww || !d.page) continue;
    _sCww* other = d.ww;
    // The page must be set first, as SetMagnification stores the zoom in it and the sheet
    // placement reads its offsets.
    if (!other->page) other->page = d.page;
    SetMagnification(other, z);
    if (placement != ZoomPlacement::None) {
      // Its own page decides its fit.
      SetMagnification(other, ZoomForLevel(level, *d.page, z, nullptr));
    }
    PlaceViewOrigin(other, placement);
  }
}

}  // namespace pm::shell
