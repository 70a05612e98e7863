#pragma once
// The arithmetic behind the window edge functions and the Zoom dialog,
// without a window: one edge or extent of a rectangle, the fit percentages
// of the screen, the button the dialog preselects, and the magnification
// and view origin it gives the current diagram (and, on request, every open
// diagram of its model).
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::shell {

// Window edge selectors.
inline constexpr UINT kEdgeLeft = 0;
inline constexpr UINT kEdgeTop = 1;
inline constexpr UINT kEdgeWidth = 2;
inline constexpr UINT kEdgeHeight = 3;
inline constexpr UINT kEdgeRight = 4;

// The selected value of the rectangle; -1 for an unknown selector.
LONG RectEdge(const RECT& rect, UINT selector);
// The rectangle with the selected value set and the others kept (right:
// the width becomes value - left); false for an unknown selector.
bool SetRectEdge(RECT& rect, UINT selector, LONG value);

// The zoom levels in the order of the dialog's radio buttons.
enum class ZoomLevel { Sheet = 0, Border, Diagram, Hundred, TwoHundred, Custom };
// Where the view origin goes after the magnification changed.
enum class ZoomPlacement { None = 0, Sheet, Border, Diagram };

// Extra heights of a page's header and footer by kind (1 full, 2 small).
int HeaderHeight(BYTE kind);
int FooterHeight(BYTE kind);

// The magnification at which a width and a height fit the usable screen
// (g_scrnsx, g_scrnsy), in single precision as the screen's fit values are:
// the smaller of 10*SX/W and 10*SY/H, times 10, truncated. A size of 0 or
// less leaves its direction out (a page without area would divide by zero);
// the answer is at least 1.
int FitPercentage(int width, int height);

// The button the dialog preselects for a magnification and a view origin y.
ZoomLevel PreselectedZoomLevel(int magnification, int originY);

// The magnification of a level for a page and its placement. `custom` is
// the typed percentage (limited to 1..1000); fixed levels have no placement.
int ZoomForLevel(ZoomLevel level, const sPage& page, int custom, ZoomPlacement* placement);

// Rounds the view origin to the nearest multiple of the workspace's grid
// (its fine scale denominator), halves away from zero; nothing for grid 0.
void align_origin_to_grid(_sCww* ww);
// The workspace's grid, at least 1.
int GridSize(const _sCww& ww);
// Places the view origin of the workspace (on its page) as the placement says.
void PlaceViewOrigin(_sCww* ww, ZoomPlacement placement);

// What the dialog's OK does to the current workspace: magnification z
// (raised to 1) into its page and itself, the scale, the origin; with
// `allDiagrams` then every open diagram of its model in use gets z, or its
// own fit for the level when a placement applies, and the same placement.
void ApplyZoom(_sCww* ww, int z, ZoomLevel level, ZoomPlacement placement, bool allDiagrams);

}  // namespace pm::shell
