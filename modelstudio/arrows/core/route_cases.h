#pragma once
// The router's case functions between two box sides. Each reads the end
// points from the router statics, searches free lanes in steps of 5 and
// builds its path with mk_hseg / mk_vseg from the source end to the sink end
// (srcorder at the source end, sinkorder at the sink end, 0 inside). Each
// answers the link that carries the path, or the link it was given when it
// found no free path and built nothing (the router then takes its last
// chance).
#include "procdata/core/diagram.h"

// From a right side (the diagram kind byte decides the IDEF0 layout).
int route_right_to_left(_sCww* ww, int srcbox, int snkbox, int srcorder, int sinkorder, int kind,
                        int link, int net);
int route_right_to_top(_sCww* ww, int srcbox, int snkbox, int srcorder, int sinkorder, int kind,
                       int link, int net);
int route_right_to_right(_sCww* ww, int srcbox, int snkbox, int srcorder, int sinkorder, int kind,
                         int link, int net);
int route_right_to_bottom(_sCww* ww, int srcbox, int snkbox, int srcorder, int sinkorder, int kind,
                          int link, int net);

// Two-segment elbows: H then V (try_hv_path) or V then H (try_vh_path),
// built only when both runs are free; 1 and the link in *link when built.
int try_hv_path(int srcorder, int sinkorder, int* link, int net);
int try_vh_path(int srcorder, int sinkorder, int* link, int net);

// Perpendicular sides from a bottom, top or left side.
int route_bottom_to_left(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                         int net);
int route_bottom_to_right(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                          int net);
int route_top_to_left(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                      int net);
int route_top_to_right(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                       int net);
int route_left_to_top(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                      int net);
int route_left_to_bottom(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                         int net);

// Facing sides.
int route_bottom_to_top(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                        int net);
int route_top_to_bottom(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                        int net);
int route_left_to_right(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                        int net);

// Like sides.
int route_left_to_left(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                       int net);
int route_top_to_top(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                     int net);
int route_bottom_to_bottom(_sCww* ww, int srcorder, int sinkorder, int srcbox, int snkbox, int link,
                           int net);
