#pragma once
// Whether a sibling of a node tree or organization chart node already holds
// an activity: dropping an activity under a parent that has it as a child
// is refused.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// Siblings (nodes of one parent) stand next to each other in the table.
// FALSE for a negative activity, a node outside the table, or a sibling
// run in which no node holds an activity; else TRUE when a node of the run
// other than `excluded` (no node with `excludeNothing` set) holds
// `activity`. The leftward searches never look at node 0 (the root).
// `unused` is not read.
BOOL siblings_hold_activity(const sNtree* table, int node, int excluded, int activity, int unused,
                            BOOL excludeNothing);
