#pragma once
// Carrying a changed arrow type or thickness along the continuations of an
// arrow on other diagrams: from a box end to the matching border arrow of
// the box's decomposition, from a border end to the parent box's side on
// the parent diagram (never a context diagram), and from an off-page
// reference to the referenced decomposition. Tunnel marks stop it.
#include "procdata/core/diagram.h"

namespace pm::drawing {

// A style change: old and new arrow type (high four bits of the link's
// flags), old and new thickness, mask (1 type, 2 thickness).
struct StyleChange {
  BYTE oldType = 0, newType = 0;
  BYTE oldWidth = 0, newWidth = 0;
  int mask = 0;
};

// The sides searched for a given side (3 left, 4 top, 5 right, 6 bottom).
void SideOrder(int side, int out[4]);

}  // namespace pm::drawing

void adj_source_end(_sCww* ww, int link, BYTE oldType, BYTE newType, BYTE oldWidth, BYTE newWidth,
                    int mask);
void adj_sink_end(_sCww* ww, int link, BYTE oldType, BYTE newType, BYTE oldWidth, BYTE newWidth,
                  int mask);
