#pragma once
// Swim lanes of a swim-lane diagram (kind 3). A lane lives on the page as a
// separator: one net, one link (arrow type 15, width "SwimWidth") and one
// horizontal segment across the drawing area at the lane's lower edge
// (orders 5000, both border bits and the label bit: 0x61), whose net holds
// the lane key and the lane's label. The lanes come from the members of a
// list UDP (lanes_by_udf 1: the net owns a lane record, a UDP value whose
// member index is the key) or from the roles of a role group (lanes_by_udf
// 2: the net's icom is the role's index). Separators lie sorted by y; the
// lane of a separator runs from the one above it (or y 20) to its own y,
// and below the lowest lies the band of boxes in no lane, down to the
// drawing height less 25.
#include <vector>

#include "procdata/core/diagram.h"

// One lane of a lane list: the lane key (role index or list member; -1 no
// lane) and whether the label shows the role's bitmap (1) or not (0).
struct sSwimDispOption {
  LONG key = -1;
  LONG bitmap = 0;
};
using SwimLaneList = std::vector<sSwimDispOption>;

inline constexpr BYTE kSeparatorLabd = 0x61;
inline constexpr BYTE kSeparatorArrowType = 0xF0;
inline constexpr BYTE kLaneHasKey = 0x10;
inline constexpr BYTE kLaneShowsBitmap = 0x04;

// Makes one separator at y with the key (-1 none), the link value (list-UDP
// pages, stored when 0 or more) and the bitmap flag (role pages); its link,
// -1 when the page or its tables cannot take it.
int add_swimlane(sDiagr* diagram, int y, int key, int link_value, int bitmap);
// The band (top, bottom) of the lane with the key: 1 when found. Not found
// (also key -1): the band below the lowest separator, 0.
int get_swimlane_band(sDiagr* diagram, int key, int* top, int* bottom);
// 1 when a lane label (or its picture) had to be moved back into its lane.
int fit_lane_labels(sDiagr* diagram);
// Fits every box of a swim-lane diagram into its lane and every label into
// its lane, and repaints the diagram's window.
void refresh_swimlane_page(sDiagr* diagram);
// refresh_swimlane_page for every swim-lane diagram of the model in use.
void refresh_swimlane_pages(sModel* model);
// The separator segment of the net, -1 none.
int get_lane_hseg(sPage* page, int net);
// The diagram's lanes with a key, top to bottom.
void read_swimlane_list(sDiagr* diagram, SwimLaneList& list);
// Makes the diagram's lanes those of the list, spread evenly.
void apply_swimlane_list(sDiagr* diagram, const SwimLaneList& list);
// The lanes of a new swim-lane diagram: those of the list, or with an
// empty list every member of the lane UDP or every role of the lane role
// group; with an empty list and the refresh-only flag only the refresh. 1.
int create_swimlanes(sDiagr* diagram, const SwimLaneList& list, int refresh_only);

namespace pm::arrows {

// The bodies of the library hooks del_swimlane and update_swimlane_locs:
// deleting a separator with its link, net and lane record, and spreading
// the separators evenly over the drawing height.
void del_swimlane(sDiagr* diagram, LONG segment);
void update_swimlane_locs(sDiagr* diagram);
// Installs the two as the library's hooks.
void FillLaneHooks();

// True for a lane separator (both border bits of the segment set).
inline bool IsSeparator(const sHseg& s) { return (s.labd & 0x60) == 0x60; }
// The net of horizontal segment k through its link, -1 when either is missing.
int SeparatorNet(const sPage* page, int k);
// The lane key of a separator's net: the lane record's member index on a
// list-UDP page (-1 without a record), the icom on a role page.
int LaneKey(const sPage* page, int net);
// The lane y of a lane list spread: y snapped to the page's grid (the
// diagram's workspace, or a temporary one of its page without a window).
int SnapLaneY(sDiagr* diagram, int y);

}  // namespace pm::arrows
