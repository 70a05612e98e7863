#pragma once
// Moving a whole arrow, keeping a label on a moved segment, and the drag of
// a selection (boxes and text blocks in state 8, arrows with in-use byte 3)
// with the arrows that leave the selection stretched at one end. Works on
// the page of the workspace given (made current).
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// The move classes of a link during a group move.
inline constexpr int kMoveSrcSelected = 0x01;
inline constexpr int kMoveSnkSelected = 0x02;
inline constexpr int kMoveSrcFree = 0x04;
inline constexpr int kMoveSnkFree = 0x08;
inline constexpr int kMoveSrcOther = 0x10;
inline constexpr int kMoveSnkOther = 0x20;
inline constexpr int kMoveWhole = 3;
inline constexpr int kMoveSinkOnly = 0x40;
inline constexpr int kMoveSourceOnly = 0x80;
inline constexpr int kMoveHeldStart = 0x100;
inline constexpr int kMoveHeldEnd = 0x200;

}  // namespace pm::diagramwin

// Every segment of the link by (dx, dy), the label it carries with it.
void translate_link(_sCww* ww, int link, int dx, int dy);
// Keeps the label of segment `seg` (kind 1 horizontal, 2 vertical) on it
// after its end `end` (1 start, 2 end) moved by (dx, dy).
void move_segment_label(HWND window, int kind, int seg, int dx, int dy, int end);
// The number of marked links (in-use byte 3) with a segment of non-zero
// length starting or ending at (x, y).
int count_marked_links_at(const sPage* page, int net, int x, int y);
// 1 when a segment of the link runs through a box it is not attached to.
int link_crosses_box(const sPage* page, int link);
// 1 when segment `seg` (kind 1 horizontal, 2 vertical) of the link would
// run through a box after its end (end 1) or start (end 0) moved along by
// the move and its row (column) across, or when a segment of the link that
// the move across stretches would.
int trial_move_crosses_box(const sPage* page, int dx, int dy, int link, int kind, int seg, int end);
// The group move of the workspace's selection by (dx, dy).
void move_selected_objects(_sCww* ww, int dx, int dy);

// After the box g_editidx was dragged from g_svdab: the box takes its place
// (with the size of g_svdab, the move changed so that no attached segment
// becomes a point) and the segments attached to it follow, moving their
// rows (columns) with them; an arrow whose moved end would pass its other
// end, run through a box, or that shares its row with another box of its
// network is queued and routed anew (with the box's sides spread when the
// model adjusts automatically). Labels left over a box are placed anew.
void move_dab_with_arrows(HWND window);
