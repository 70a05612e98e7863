#pragma once
// The values of g_substate, the step of the edit in progress in a diagram
// window, as the diagram window, the mouse handlers, the arrow drawing and
// the routing read and set them.
namespace pm::procdata {

inline constexpr int kSubIdle = 0;                // no edit in progress
inline constexpr int kSubRelinkStart = 1;         // re-attaching the start end of a link
inline constexpr int kSubRelinkEnd = 2;           // re-attaching the finishing end of a link
inline constexpr int kSubNetLabel = 3;            // net label pressed or being moved
inline constexpr int kSubSegmentDrag = 4;         // segment dragged within its drag range
inline constexpr int kSubBoxResizeSide = 5;       // box resized by its left or right side
inline constexpr int kSubBoxResizeTopBottom = 6;  // box resized by its top or bottom side
inline constexpr int kSubTextBlock = 7;           // text block pressed or being moved
inline constexpr int kSubBox = 8;                 // box pressed or being moved
inline constexpr int kSubArrowFromBox = 9;        // new arrow started at a box side
inline constexpr int kSubArrowFromSegment = 10;   // new arrow branching from a segment
inline constexpr int kSubArrowFromBorder = 11;    // new arrow started at a border
inline constexpr int kSubLabelWidth = 12;         // net label width being resized
inline constexpr int kSubLaneResize = 15;         // lane picture being resized
inline constexpr int kSubLaneMove = 16;           // lane picture pressed or being moved
inline constexpr int kSubOrgBoxPressed = 17;      // organization chart box pressed
inline constexpr int kSubOrgBoxDrag = 18;         // organization chart box being dragged
inline constexpr int kSubRerouting = 20;          // link stack being rerouted

}  // namespace pm::procdata
