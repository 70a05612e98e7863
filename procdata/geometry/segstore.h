#pragma once
// The arrow segments of a page: the 5-unit grid, the end codes and flag bits
// of a segment, sorting with the row and column indexes, and the read-only
// point queries the arrow engine, the hit test and the repairs stand on.
//
// Horizontal segments (`hsegs`) are kept in ascending `y`, vertical ones
// (`vsegs`) in ascending `x`. `hrow[y / 5]` is the index of the first
// horizontal segment of that row, or -1; a row that lost its last segment
// keeps the index where its segments were, which then names a segment of a
// later row (or lies at the end), so readers always check the fixed
// coordinate of what they land on. `vcol` is the same for columns.
//
// The group of a segment is the parent net (`pnet`) of its link's net; a
// segment whose link or net is missing has group -1. Queries with a group
// argument see only the segments of that group.
#include <string>

#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Connection codes of a segment end (`src_conn`, `snk_conn`). Codes of 1 or
// more count as attached.
inline constexpr int kConnBend = 0;
inline constexpr int kConnNode = -1;
inline constexpr int kConnInLeft = 3;    // input
inline constexpr int kConnInTop = 4;     // control
inline constexpr int kConnOutRight = 5;  // output
inline constexpr int kConnInBottom = 6;  // mechanism
inline constexpr int kConnOutLeft = 33;
inline constexpr int kConnOutTop = 34;
inline constexpr int kConnInRight = 35;
inline constexpr int kConnOutBottom = 36;
inline constexpr int kConnOpen = 5000;  // at the border or attached to nothing

// Bits of a segment's `labd`.
inline constexpr BYTE kLabdLabel = 0x01;      // carries the net's label squiggle
inline constexpr BYTE kLabdSrcTunnel = 0x06;  // tunnel style of the source end
inline constexpr BYTE kLabdSnkTunnel = 0x18;  // tunnel style of the sink end
inline constexpr BYTE kLabdSrcBorder = 0x20;  // source end at the border
inline constexpr BYTE kLabdSnkBorder = 0x40;  // sink end at the border
inline constexpr BYTE kLabdVisited = 0x80;    // visit mark of the walks
inline constexpr BYTE kLabdBorders = kLabdSrcBorder | kLabdSnkBorder;

// Segment kinds of query arguments and results.
inline constexpr int kSegH = 1;
inline constexpr int kSegV = 2;

// Grid rounding: to the nearest multiple of 5, halves away from zero.
PROCDATA_API void snapgridinc(int* x, int* y);
// As snapgridinc, and clamped to the workspace's page (cells 0 .. xcells - 1,
// 0 .. ycells - 1). A null workspace or page only rounds.
PROCDATA_API void snapgrid(_sCww* ww, int* x, int* y);

// Sort the diagram's page segments by the fixed coordinate and rebuild the
// row (column) index; clear g_sorths (g_sortvs).
PROCDATA_API void sort_hsegs(sDiagr* diagram);
PROCDATA_API void sort_vsegs(sDiagr* diagram);

// Queries on the page of g_cww unless a page or workspace is passed.
PROCDATA_API int chk_conn(int x, int y);
PROCDATA_API int count_conns(int x, int y, int* ends, int* starts);
PROCDATA_API int count_real_conns(int group, int x, int y);
PROCDATA_API int get_next_hconn(sPage* page, int x, int y, int prev, int group);
PROCDATA_API int get_next_vconn(sPage* page, int x, int y, int prev, int group);
PROCDATA_API int get_hfrontconn(int x, int y, int prev, int group);
PROCDATA_API int get_vfrontconn(int x, int y, int prev, int group);
PROCDATA_API int bget_next_seg(sPage* page, int kind, int seg, int* outkind);
PROCDATA_API int bget_next_source(sPage* page, int kind, int prev, int* outkind);
PROCDATA_API int get_source_link(int x, int y, int group);
PROCDATA_API int get_sink_link(int x, int y, int group);
PROCDATA_API int get_back_link(int x, int y, int net);
PROCDATA_API int get_fwd_link(int x, int y, int net);
PROCDATA_API int link_labeled(int link);
PROCDATA_API int w_link_labeled(_sCww* ww, int link);
PROCDATA_API int is_not_a_stub(sDiagr* diagram, int kind, int seg);
PROCDATA_API void w_getsourceseg(_sCww* ww, int link, int* kind, int* seg, int* code);
PROCDATA_API void w_getsinkseg(_sCww* ww, int link, int* kind, int* seg, int* code);

namespace pm::procdata {

// The page of g_cww, null without one.
PROCDATA_API sPage* CurrentPage();
// The diagram entry of a workspace, null when it has none.
PROCDATA_API sDiagr* WorkspaceDiagram(const _sCww* ww);

// Group of a link: pnet of its net, -1 when the link or its net is missing.
PROCDATA_API int LinkGroup(const sPage* page, int link);
// Net of a link, -1 when the link is missing.
PROCDATA_API int LinkNet(const sPage* page, int link);

// What CheckSegmentTables insists on beyond the sorted order and the indexes.
struct SegmentCheck {
  bool snapped = true;     // every coordinate a multiple of 5, inside the page
  bool links = true;       // every `lnk` names a link slot in use
  bool unmarked = true;    // no visit mark left behind
  bool live = true;        // every stored segment has `live` 1
  bool key_order = false;  // also ascending free coordinate within a row
};

// Empty when the page's segment tables hold together: counts within the
// slots, segments in ascending fixed coordinate, every row (column) index
// entry naming the first segment of its cell, or, for a cell without
// segments, -1 or the place where its segments would go, and what `check`
// asks. Otherwise a text naming the first fault found.
PROCDATA_API std::string CheckSegmentTables(const sPage* page, const SegmentCheck& check = {});

// Tests: forget bget_next_source's pass and put the default tunnel upkeep back.
PROCDATA_API void ResetSegStoreState();

}  // namespace pm::procdata
