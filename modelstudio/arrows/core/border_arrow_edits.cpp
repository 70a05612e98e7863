// Edits of an existing border arrow: its border segment re-attached to a
// box side (the arrow's free end dropped there) or to a junction on another
// arrow's segment. No new link is made; the segment keeps its link and is
// moved onto its new row or column with what hangs on it.
#include "modelstudio/arrows/core/border_arrow_edits.h"

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/arrows/core/segment_moves.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"

namespace pm::arrows {
namespace {

// Re-attaches one end of an existing border segment, either to a box side or to a junction on
// another arrow. Both ways write the new end data into the segment, clear that end's border bit
// and then move the segment from its old row or column to the new one. The route functions at the
// end pick the orientation, the end and the side, and take the drop point from the shared source
// or sink coordinates, which must be set before the call.
constexpr BYTE kFirstEndOnBorder = 0x20;
constexpr BYTE kSecondEndOnBorder = 0x40;

HWND Window() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  return d ? d->hwnd : nullptr;
}

void MoveTo(const SegRef& s, int seg, int old_level, int level) {
  if (s.horizontal)
    move_hseg_to(Window(), seg, old_level, level);
  else
    move_vseg_to(Window(), seg, old_level, level);
}

// An index outside the table comes back unchanged, so the -1 of NetOfLink passes through.
int ParentOf(int net) {
  const sPage* p = Page();
  if (!p || !p->nets || net < 0 || net >= p->netslots) return net;
  return p->nets[net].pnet;
}

int NetOfLink(int link) {
  const sPage* p = Page();
  if (!p || !p->links || link < 0 || link >= p->linkslots) return -1;
  return p->links[link].net;
}

}  // namespace

void ReattachBorderSegToBox(int bsi, bool horizontal, bool first_end, int along, int level,
                            int order, int box, int side) {
  const SegRef s = SegAt(horizontal, bsi);
  // Both lookups come before any write, so a missing segment or box leaves everything as it was.
  const sDab* b = BoxSlot(box);
  if (!s || !b) return;
  *(first_end ? s.e1 : s.e2) = along;
  *(first_end ? s.o1 : s.o2) = order;
  *(first_end ? s.a1 : s.a2) = b->actid;
  // The new level is in place only while mk_decomp_border_seg runs. Moving from 40 to 65, the
  // segment reads 65 during that call, goes back to 40, and MoveTo then takes it from 40 to 65
  // with what hangs on it.
  const int old_level = *s.fixed;
  *s.fixed = level;
  mk_decomp_border_seg(side, bsi, box);
  // The decomposition may have grown the tables: read the segment again.
  const SegRef again = SegAt(horizontal, bsi);
  *again.fixed = old_level;
  *again.labd &= static_cast<BYTE>(~(first_end ? kFirstEndOnBorder : kSecondEndOnBorder));
  MoveTo(again, bsi, old_level, level);
}

void ReattachBorderSegToJunction(int split_net, int bl, int bsi, bool first_end, int along,
                                 int lane) {
  const bool horizontal = g_bordersegtype == 1;
  // Checked before the nets are changed, so a missing segment does not leave them altered without
  // a move.
  if (!SegAt(horizontal, bsi)) return;
  chgpnet(g_cww, ParentOf(split_net), ParentOf(NetOfLink(bl)));
  const SegRef s = SegAt(horizontal, bsi);
  *(first_end ? s.e1 : s.e2) = along;
  *(first_end ? s.o1 : s.o2) = -1;
  *s.labd &= static_cast<BYTE>(~(first_end ? kFirstEndOnBorder : kSecondEndOnBorder));
  // No level was written here beforehand, so the segment still holds its old one as the start of
  // the move.
  MoveTo(s, bsi, *s.fixed, lane);
}

}  // namespace pm::arrows

using namespace pm::arrows;

// The first end takes the source point and the second end the sink point; the window argument is
// not used.
void route_right_to_rborder_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, true, true, s_sourcex, s_sourcey, order, box, 5);
}
void route_left_to_lborder_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, true, true, s_sourcex, s_sourcey, order, box, 33);
}
// For a vertical segment the coordinates swap: y runs along it and x is its level.
void route_top_to_tborder_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, false, true, s_sourcey, s_sourcex, order, box, 34);
}
void route_lborder_to_left_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, true, false, s_sinkx, s_sinky, order, box, 3);
}
void route_tborder_to_top_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, false, false, s_sinky, s_sinkx, order, box, 4);
}
void route_rborder_to_right_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, true, false, s_sinkx, s_sinky, order, box, 35);
}
void route_bborder_to_bottom_b(_sCww*, int bsi, int box, int order) {
  ReattachBorderSegToBox(bsi, false, false, s_sinky, s_sinkx, order, box, 6);
}
