#pragma once
// Clicks on arrow ends and relinking. In sub-state kSubIdle a release in
// the end zone of a segment edits that end (the tunnel tool: the Border
// Arrow Editor or the external reference; the off-page tool: the referenced
// diagram or the Off-Page Arrow Reference dialog) or starts a relink, in
// which the end follows the mouse from the end that stays fixed; the next
// release on an object (kSubRelinkStart or kSubRelinkEnd) routes the arrow
// anew with its own width, type and reference end.
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "platform/core/wintypes.h"

// The link's end reference and type byte saved when a relink starts (-1
// and 0 none); with g_relink_saved and g_relink_fixed_side they are shared
// with the press and move handlers.
extern int s_relinkref;
extern BYTE s_relinktype;

namespace pm::diagramwin {

// The end zone of a segment from x1 to x2 that a release at p lies in: 0
// the first end, 1 the second, -1 neither. A zone is a third of the
// length, at most 15, rounded to the grid; when that rounds to 0 only the
// end itself counts. A zone needs its end attached (order not 0).
int ReleaseEndZone(int x1, int x2, int p, bool firstAttached, bool secondAttached);

// Sub-state 0 with the pointer, tunnel or off-page tool: the arrow end at
// the snapped point.
void ArrowEndClick(MouseWindow& window, POINT snapped);
// Sub-states 1 and 2: the relink finished at the snapped point.
void FinishRelink(MouseWindow& window, POINT snapped);

// Tests: the saved reference and type back to none.
void ResetRelinking();

}  // namespace pm::diagramwin
