#pragma once
// Inserting and deleting the segments of a page while the tables stay
// sorted and the row and column indexes stay valid, and making a new
// segment from two end points: its link, what each end touches (a box, the
// border), its tunnel and border marks and the counterparts it asks for on
// the diagrams above and below.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Inserts a copy of the record into the diagram's page, after the segments
// with an equal key ((y, x1), (x, y1)); answers its index, -1 without a page
// or when the table cannot grow.
PROCDATA_API int add_hseg(sDiagr* diagram, const sHseg* segment);
PROCDATA_API int add_vseg(sDiagr* diagram, const sVseg* segment);
// Removes the segment (first handing its ends to the tunnel upkeep unless
// both ends lie at the border or g_more is set); an index out of range
// changes nothing.
PROCDATA_API void del_hseg(sDiagr* diagram, int index);
PROCDATA_API void del_vseg(sDiagr* diagram, int index);
// Make a segment on the page of g_cww; answer the link index (-1 when there
// is no current page) and leave the new segment's index in g_newidx.
PROCDATA_API int mk_hseg(int y, int x1, int x2, int src_conn, int snk_conn, int link, int net);
PROCDATA_API int mk_vseg(int x, int y1, int y2, int src_conn, int snk_conn, int link, int net);

namespace pm::procdata {

// The tunnel upkeep that segment deletion calls for the ends of a segment
// of the current page (kind 1 horizontal, 2 vertical) before it goes. The
// default is tunnel_on_del (tunnels.h).
using TunnelOnDelFn = void (*)(int kind, int seg);
PROCDATA_API TunnelOnDelFn SetTunnelOnDel(TunnelOnDelFn fn);
PROCDATA_API TunnelOnDelFn DefaultTunnelOnDel();

}  // namespace pm::procdata
