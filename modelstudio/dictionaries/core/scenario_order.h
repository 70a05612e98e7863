#pragma once
// The scenario diagrams of an IDEF3 activity are put in order by exchanging
// entries of the model's diagram table; the ordering dialog takes a
// snapshot of the table first and either keeps the new order or puts the
// snapshot back.
#include "modelstudio/dictionaries/core/data_usage_tables.h"  // the snapshot modes
#include "procdata/core/diagram.h"

// Mode 0 takes a snapshot of the model's diagram table (a copy of every
// allocated record and of the page record of every live diagram with a
// page; the page's own arrays are shared), discarding one still held; mode
// 2 discards it and keeps the changes; mode 1 puts it back, renumbers and
// retitles the IDEF3 and swim lane diagrams and rebuilds the explorer
// trees. A restore for another model than the snapshot's only discards it.
void snapshot_dgr_table(sModel* model, int mode);

// Exchanges diagrams a and b of the table (their workspaces follow). Two
// IDEF3 diagrams also exchange their pages' scenario order values, keep
// the main scenario (sub 0) at its position, re-parent their child
// diagrams by where the parent activity's box stands and are renumbered.
// Nothing for a == b or a negative index.
void swap_scenario_diagrams(sModel* model, int a, int b);

namespace pm::dictionaries {
// Whether a snapshot is held (for tests).
bool HasDiagramSnapshot();
// Drops a snapshot still held; for tests and shutdown.
void ResetScenarioSnapshot();
}  // namespace pm::dictionaries
