#pragma once
// A new box on the current diagram (g_cww): an activity box, data store,
// external reference or junction, with its size, slot, number and activity;
// and the paste of a cut activity or decomposition, from this model or,
// through the merge, from another open model.
//
// Box kinds m: 0 activity at the point; 1 data store; 2-4 external
// references; 5-9 junctions; 100 a box for g_activid (with its
// decomposition) centred on the page, sized (x, y); 101 the paste from
// gp_tmp_cm without confirmation, centred; 200, 201 as 100, 101 at the point
// and of average size; 250 as 0 without a rebuild of the method tree.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

inline constexpr int kMaxActivityBoxes = 5000;

// The index of the new box in the page's box array, -1 when none was made.
// `subtype` is the box shape of kinds 1 to 9 and the numbering of data
// stores and external references; `number` the box number on IDEF3 and
// swim-lane diagrams (-1 the next one).
int new_dab_at(HWND window, int x, int y, int m, int subtype, int number);
// Makes sure a free slot follows the activity boxes (kind 0: the slot at the
// activity box count itself); answers the page's box array.
sDab* alloc_other_dab(sDiagr* diagram, int kind);
// 1 when the activity shows as a data store, external reference or junction
// on a diagram of the model that is not a node tree.
int activ_has_other_dab(sModel* model, int activity);

namespace pm::diagramwin {

// Whether new_dab_at with box kind m would make a box on the diagram, as
// far as can be told without asking anything; changes nothing.
bool NewDabWouldPlace(const sDiagr* diagram, int m);
// The model's next unit-of-work number, taken (the counter then moves past
// the numbers in use).
int TakeUowNumber(sModel* model);
// The record of a box slot no box uses: activity -1, the page's default
// style and flag bytes (bit value 4 cleared).
sDab UnusedDabSlot(const sPage* page);

}  // namespace pm::diagramwin
