#pragma once
// Routing the links of the link stack anew after a move: each queued link's
// old path is deleted and the router lays a new one between the same two
// ends, keeping the link's label, tunnel and border marks, its type and its
// place in the network. A link whose new route fails keeps its old path.
// Works on the page of g_cww. Also the row and column tests and the stack
// upkeep the box moves use while they fill the stack.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// The router the re-routing lays new paths with; the default is the
// arrow router's route_arrow, tests install a double.
class LinkRouter {
 public:
  virtual ~LinkRouter() = default;
  // route_arrow (window, source index, type, state, sink index, type,
  // state, start x, y, end x, y, companion byte, side choice): the new
  // link or -1.
  virtual int route(HWND window, int sourceIndex, int sourceType, int sourceState, int sinkIndex,
                    int sinkType, int sinkState, int startX, int startY, int endX, int endY,
                    BYTE width, int choice);
};
// Installs the router; null puts route_arrow back. The router must outlive
// its use.
void SetLinkRouter(LinkRouter* router);
void ResetLinkRouter();

// The model rectangle g_ir grown by 3 on every side, made device units for
// the window's workspace and invalidated with erasing; nothing without a
// window.
void InvalidateGrownIr(HWND window, _sCww* ww);

// The stack as it is re-routed: a stable partition that puts the links of
// more than one segment before the one-segment links.
void OrderLinkStack(const sPage* page);

// reroute_link_stack's own work (the default editor host of editor_calls.h
// routes the call here): re-routes every stack entry and empties the
// stack; with spread 1 the connections on the four sides of `box` are
// spread afterwards.
void RerouteLinkStack(HWND window, int box, int spread);

// Keeps the squiggle of the net (the leader line from its label to its
// arrow) clear of the page's boxes: when it runs through one, its arrow end
// moves to the nearest point of the net's path that the line reaches clear
// of them; when there is none, the label moves beside the nearest point of
// the path where it and its line stand clear. True when it changed the net.
// Nothing for a net without a squiggle or a swim lane.
bool ClearSquiggleOfBoxes(sPage* page, int net);

}  // namespace pm::diagramwin

// Over the horizontal (vertical) segments of the segment's network on the
// same row (column): 0 none at a box, 1 all at one activity, 2 more.
int hseg_row_box_state(int segment);
int vseg_column_box_state(int segment);
// After a horizontal (vertical) segment of a network moved away from row
// old_y (column old_x): the stack entries of links of the same network
// whose start or end lay on that row take the segment's new row.
void update_lkstk_row(const sPage* page, int segment, int old_y);
void update_lkstk_column(const sPage* page, int segment, int old_x);
// The number of horizontal plus vertical segments of the link.
int link_segment_count(const sPage* page, int link);
