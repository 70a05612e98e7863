#pragma once
// The last-chance router: an L or Z path straight between the two end
// points when the router found no case for the pair of ends, or the case
// built nothing. Only ends on a border look for a free run next to the box.

// Answers 1 when an end is unusable (nothing built), else 0, whether or not
// a path was built (g_made tells). The first segment takes the link in
// *link, which receives the link answered; every segment gets the net of
// the arrows split at segment ends (-1 when neither end is on a segment).
// Arrows under segment ends are split only when a path will be built.
int route_last_chance(int* link, int kind, int srcx, int srcy, int snkx, int snky, int srckind,
                      int srcside, int srcorder, int srcbox, int snkkind, int snkside,
                      int sinkorder, int snkbox, int sidechoice);
