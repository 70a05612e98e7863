#pragma once
// Tunnels and off-page references: when a segment end is deleted, its
// counterpart on the parent or child diagram is tunnelled (and a border
// arrow left hanging there is removed), and the mirror of an off-page
// reference on the other page is dissolved.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void tunnel_on_del(int kind, int seg);
PROCDATA_API void tunnel_at_box(int parent, int actid, int icom, int side);
PROCDATA_API void tunnel_at_border(int actid, int icom, int side);
// 1 or 2 when a horizontal or vertical segment of diagram curdgr lost its
// link (its index in *outseg), else 0.
PROCDATA_API int rm_opr(int refact, int ownact, int icom, int end, int curdgr, int* outseg);
// op 0 forget, 1 save, 2 restore, 3 undo the off-page reference of one end.
PROCDATA_API void sv_re_lk(int dgr, int refact, int kind, int seg, int end, int op);
