#pragma once
// The activity boxes of a diagram in left-to-right order, and the
// renumbering of the child diagrams that follows from it.
#include "procdata/core/diagram.h"

// Puts the activity boxes of the workspace's page into the order of their
// horizontal centres ((left + 5 + right) / 2), free slots behind the used
// ones and boxes of equal centre in their old order. When the order changed
// on a diagram that is not an FEO diagram, renumbers the decompositions
// below it and the IDEF3 diagrams, retitles the windows, rebuilds the
// previous-sibling chain and refreshes the explorer. 1 when the order
// changed, else 0.
int renum_model_dgrs(_sCww* ww);

namespace pm::arrows {

// The page's activity boxes put into that order alone (no renumbering):
// true when the order changed.
bool OrderBoxesByCentre(sPage* p);

}  // namespace pm::arrows
