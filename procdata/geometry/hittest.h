#pragma once
// What lies at a point of the current diagram (g_cww): a box, a segment, an
// arrow label or its squiggle, a text note, a node-tree node, a swim lane or
// a border.
#include "platform/core/wintypes.h"
#include "procdata_export.h"

// Hit kinds stored through get_hit's kind pointer.
inline constexpr int kHitNone = -1;
inline constexpr int kHitBox = 0;
inline constexpr int kHitHseg = 1;
inline constexpr int kHitVseg = 2;
inline constexpr int kHitLabel = 3;
inline constexpr int kHitSquiggle = 4;
inline constexpr int kHitNote = 5;
inline constexpr int kHitTreeNode = 6;
inline constexpr int kHitLane = 7;
inline constexpr int kHitOrgNode = 8;
inline constexpr int kHitLeftBorder = 23;
inline constexpr int kHitTopBorder = 24;
inline constexpr int kHitRightBorder = 25;
inline constexpr int kHitBottomBorder = 26;

// mode 0: the point and its eight neighbours 5 units away; 1: the point
// only; 2: as 0, live segments only. The switches turn each search on (labels
// also turn the lane search on). Answers the object's index (-1 for nothing
// and for the borders) and stores its kind.
PROCDATA_API int get_hit(int mode, int x, int y, int boxes, int hsegs, int vsegs, int labels,
                         int notes, int borders, int* kind, RECT* rect);
