#pragma once
// Where the page setup page's values live: the current diagram's page, the
// current model's layout for new diagrams, or the library's defaults for new
// models; and what storing a new diagram area does to the objects of the
// current diagram.
#include "modelstudio/proppages/core/page_setup_rules.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace pm::proppages {

// Read and write the six lengths and the two modes.
PageSetupValues PageSetupOfPage(const sPage& page);
PageSetupValues PageSetupOfNewDiagrams(const sModel& model);
PageSetupValues PageSetupOfNewModels();
// The model also takes grid counts for new diagrams: (area + 9) / 5.
void StorePageSetupOfNewDiagrams(sModel& model, const PageSetupValues& v);
void StorePageSetupOfNewModels(const PageSetupValues& v);

// What the current diagram had when the page was loaded.
struct OldPageArea {
  int areaWidth = 0;
  int areaHeight = 0;
  int xBorder = 0;  // g_xborder
  int yBorder = 0;  // g_yborder
};
OldPageArea CurrentPageArea(const sPage& page);

// The mapping of one coordinate when the area goes from oldSize to newSize:
// 20 stays, the old border becomes the new one, others scale, round to the
// nearest multiple of 5 and stay within 20 .. (cells - 1) * 5.
int MapCoordinate(int c, int oldSize, int newSize, int oldBorder, int newBorder, int cells);

// Stores v into the diagram of workspace ww (its page, and a node tree's
// own layout too), marks its graphics changed, sets the window's scroll
// ranges, and when the area changed sets the grid counts and borders and
// moves the objects: with scale off (and borders only moving outwards) only
// the arrow ends marked as border ends on the old border; otherwise every
// segment, box, label and text block follows the area. `scale` is forced on
// when a mode differs from the page's. Answers whether the area changed.
bool StoreCurrentPageSetup(_sCww* ww, const PageSetupValues& v, bool scale, const OldPageArea& old);

}  // namespace pm::proppages
