#pragma once
// Node trees and organization charts: the laid-out node tree record of the
// current page drawn with its frame, connectors, boxes (colours, role
// pictures or shapes, leaf marks, texts) and optionally the last level as a
// bulleted list; and the hit test over the same boxes, installed as the
// library hook get_ntree_hit.
#include "platform/core/wintypes.h"

class DrawAt;

void paint_node_tree(int layer, DrawAt* target);
namespace pm::drawing {
// Behind the library hook ::get_ntree_hit: the box index on organization
// charts, the entry id (activity) on node trees, -1 when no box is hit;
// rect gets the box when asked.
LONG get_ntree_hit(LONG x, LONG y, RECT* rect);
}  // namespace pm::drawing
