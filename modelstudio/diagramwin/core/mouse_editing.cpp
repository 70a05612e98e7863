/*
 * Supplies the pieces that mouse handling rests on: the replaceable host, the conversion of client
 * points to model points, the marker hit test and the choice of where a dragged organization chart
 * box would land. The drop choice depends on nothing but the chart, the two boxes, the target's
 * rectangle, the point and the copy flag, and gives its answer as a cursor id. It tries one
 * placement and falls back to the other when a box of the same association stands in the way. The
 * left release is passed on to ReleaseLeftButton.
 */
#include "modelstudio/diagramwin/core/mouse_editing.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_ranges.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/segstore.h"

int g_relink_fixed_side = -1;

namespace pm::diagramwin {

namespace {
DefaultMouseHost g_defaultMouseHost;
// Never null: SetMouseHost turns null into the default host, which lets CurrentMouseHost
// dereference it unchecked.
MouseHost* g_mouseHost = &g_defaultMouseHost;
}  // namespace

void DefaultMouseHost::moveSelectedObjects(MouseWindow& window, int dx, int dy) {
  move_selected_objects(window.Workspace(), dx, dy);
}
int DefaultMouseHost::hitObjectKind(MouseWindow& window, int hitKind, int index) {
  return HitObjectKind(window, hitKind, index);
}
void SetMouseHost(MouseHost* host) { g_mouseHost = host ? host : &g_defaultMouseHost; }
MouseHost& CurrentMouseHost() { return *g_mouseHost; }

void ResetMouseEditing() {
  SetMouseHost(nullptr);
  g_relink_fixed_side = -1;
}

using namespace mouse;

bool ClientToModelPoints(HWND window, _sCww* ww, POINT client, POINT* unsnapped, POINT* snapped) {
  if (window == nullptr || ww == nullptr) return false;
  DisplayAt at(window);
  if (at.GetDC() == nullptr || at.SetCww(ww) != 0) return false;
  POINT p = client;
  at.DPtoLP(&p, 1);
  if (unsnapped) *unsnapped = p;
  snap_point(&p);
  if (snapped) *snapped = p;
  return true;
}

bool OnUdpMarker(int box, int x, int y) {
  const sDab* b = Box(box);
  const pm::shell::CArdel2Settings* settings = pm::shell::HookSettings();
  const bool shown = settings == nullptr || settings->GetShowUDPMarker() != FALSE;
  if (b == nullptr || !shown) return false;
  const sActiv* a = Activity(b->actid);
  if (a == nullptr || a->udis == nullptr || a->nudis == 0) return false;
  const int T = b->rect[1], R = b->rect[2], B = b->rect[3];
  // With R 200 and T 40 the marker takes x 181 to 194 and y 46 to 64. For boxes of a DFD below
  // ndabs it sits at the bottom instead.
  if (!(R - 20 < x && x < R - 5)) return false;
  const sDiagr* d = Entry(g_cww);
  const bool dfdActivityBox =
      d != nullptr && d->meth == kMethDfd && Page() != nullptr && box < Page()->ndabs;
  return dfdActivityBox ? (B - 25 < y && y < B - 5) : (T + 5 < y && y < T + 25);
}

// --- organization chart drops ---------------------------------------------------

bool OrgChartIsAncestor(const sNtree* t, int ancestor, int box) {
  if (t == nullptr || t->boxes == nullptr || ancestor < 0) return false;
  const int n = std::min(t->nboxes, t->boxslots);
  if (box < 0 || box >= n) return false;
  int at = t->boxes[box].parent;
  // A damaged chart may hold a parent cycle: no more steps than boxes.
  for (int steps = 0; at >= 0 && at < n && steps < n; ++steps) {
    if (at == ancestor) return true;
    at = t->boxes[at].parent;
  }
  return false;
}

namespace {

constexpr UINT kNoDrop = 302;

// Box b conflicts with dragged box D of association R.
bool Conflicts(const sNtree& t, int b, int dragged, long association, bool copy) {
  // A moved box does not conflict with itself, since it leaves its old place; a copy does, because
  // the original stays. A negative association conflicts with nothing.
  return association >= 0 && t.boxes[b].rrgref == association && (b != dragged || copy);
}

// The sibling placement over T: 0 when a conflict refuses it.
UINT SiblingPlace(const sNtree& t, int n, int dragged, int target, long r, bool copy, int cx,
                  POINT p) {
  // Relies on siblings standing next to each other in the table: the two scans run down and up
  // from the target until the parent changes.
  const int parent = t.boxes[target].parent;
  for (int i = target; i >= 1 && t.boxes[i].parent == parent; --i) {
    if (Conflicts(t, i, dragged, r, copy)) return 0;
  }
  for (int i = target; i < n && t.boxes[i].parent == parent; ++i) {
    if (Conflicts(t, i, dragged, r, copy)) return 0;
  }
  return p.x < cx ? 321 : 320;
}

UINT SubordinatePlace(const sNtree& t, int n, int dragged, int target, long r, bool copy, int cx,
                      POINT p) {
  // A target with hasparent 0 gives 322 at once, without a look for conflicts.
  if (t.boxes[target].hasparent == 0) return 322;
  // The subordinates stand together in a later row.
  int first = target + 1;
  while (first < n && t.boxes[first].parent != target) ++first;
  // With no subordinate found, first equals n, the loop does not run and the half the point lies
  // in decides alone.
  for (int i = first; i < n && t.boxes[i].parent == target; ++i) {
    if (Conflicts(t, i, dragged, r, copy)) return 0;
  }
  return p.x < cx ? 323 : 324;
}

}  // namespace

UINT OrgChartDropCursor(const sNtree* t, int dragged, int target, const RECT& r, POINT p,
                        bool copy) {
  if (t == nullptr || t->boxes == nullptr) return 325;
  const int n = std::min(t->nboxes, t->boxslots);
  if (target < 0 || target >= n) return 325;
  if (target == dragged) return kNoDrop;
  if (dragged <= 0 || dragged >= n) return kNoDrop;
  // Dropping a box into its own subtree would close a parent cycle.
  if (OrgChartIsAncestor(t, dragged, target)) return kNoDrop;
  const long association = t->boxes[dragged].rrgref;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // 0 means no place found yet. For y < cy the sibling place is tried first, elsewhere the
  // subordinate place; box 0 skips the sibling try. On a rectangle from (100, 40) to (200, 80), cx
  // is 150 and cy 60, so a drop at (120, 50) gives 321 unless a sibling conflicts.
  UINT cursor = 0;
  if (p.y < cy && target > 0) {
    cursor = SiblingPlace(*t, n, dragged, target, association, copy, cx, p);
    if (cursor == 0) cursor = SubordinatePlace(*t, n, dragged, target, association, copy, cx, p);
  } else {
    cursor = SubordinatePlace(*t, n, dragged, target, association, copy, cx, p);
    if (cursor == 0 && target > 0)
      cursor = SiblingPlace(*t, n, dragged, target, association, copy, cx, p);
  }
  return cursor != 0 ? cursor : kNoDrop;
}

// --- the release ----------------------------------------------------------------

void OnLButtonUp(MouseWindow& window, UINT flags, POINT client) {
  ReleaseLeftButton(window, flags, client);
}

}  // namespace pm::diagramwin
