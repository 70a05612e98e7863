#pragma once
// The end picks of a new or reconnected arrow on the current diagram
// (g_cww): a point becomes a box side, a point on a segment of an existing
// arrow or a border, left in the end globals the router reads. For an end
// on an existing arrow the net walks also find where that arrow's net
// really starts or ends (g_netsource / g_netsink, their kinds, orders and
// states). And the small link functions of the reconnect flow.

// The source end at the point (moved onto the end found): g_sourcetype,
// g_sourceidx, g_sourcestate; for a segment end g_sourceorder and the net
// end; a lone stub may start a border-stub edit (g_borderlink and its
// companions). g_sourcetype -1: the pick failed.
void locate_source_end(int* x, int* y);
// The same for the sink end.
void locate_sink_end(int* x, int* y);
// The net walks upstream (downstream) from (x, y) over the segments of net
// group `group`; `first` is 1 on the outer call.
void find_net_source(int x, int y, int group, int first);
void find_net_sink(int x, int y, int group, int first);
// Marks the link's segments (state 3, every other segment 1) and takes the
// activities at its box ends as g_sourceact / g_sinkact; answers 1.
int mark_link_for_relink(int link);
// Every segment and its link back to state 1.
void unmark_link_segs();
// The point of the end that stays fixed while the other is re-attached
// (`which` the g_substate of the relink): the source end for
// kSubRelinkEnd, the sink end for kSubRelinkStart, with that segment's flag
// byte in g_svlabd; the point unchanged when the link has no such end.
void relink_fixed_end(int link, int which, int* x, int* y);
