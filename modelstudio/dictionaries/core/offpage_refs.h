#pragma once
// Off-page references of IDEF0 arrows: an arrow end on the diagram border
// can refer to another diagram, which then shows a matching border stub of
// the same arrow that refers back. These routines find an existing
// reference, turn an existing border end of the arrow into the back
// reference, or make a new stub on the referenced diagram.
//
// Segment flags (`labd`): 0x20 start on the border with a code in 0x06,
// 0x40 end on the border with a code in 0x18; code 3 (0x26, 0x58) marks a
// reference end. A link's kind is in the two low bits of `lkflags` (1
// off-page reference, 2 external reference), its target in `labref`.
#include "procdata/core/diagram.h"

inline constexpr BYTE kOffpageStartMark = 0x26;
inline constexpr BYTE kOffpageEndMark = 0x58;
inline constexpr BYTE kLinkOffpage = 1;

// 1 when the page has a segment of arrow `icom` with code 3 at its start
// (atEnd 0) or end (atEnd 1) whose link is an off-page reference to actid.
int has_offpage_ref(const sPage* page, int actid, int icom, int atEnd);

// Diagram `target` of the current workspace's model (gp_cm without one):
// 1 when it already has the back reference to actid for arrow icom, or an
// end of the arrow marked code 1 or 2 was just made into one; else 0.
int mark_border_offpage_ref(int target, int actid, int icom, int atEnd);

// Makes sure diagram `target` carries the back reference of arrow icom to
// the activity that diagram `source` decomposes: an existing border end is
// converted, else a new stub is made on side 3 (left), 4 (top), 5 (right)
// or 6 (bottom) at `ratio` along the border (clamped to 0..1), moved to the
// nearest free place on the border. A target without an open window is
// worked on through a workspace of its own for the call. The editing
// globals, the borders and the current workspace are given back.
void add_offpage_border_stub(sModel* model, int target, int source, int side, double ratio,
                             int icom);
