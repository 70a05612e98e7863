/*
 * Ends edits in progress and keeps the one page copy behind Undo Move. cancel_edit first cleans up
 * the screen according to g_substate, then puts the shared edit globals back to idle; the order
 * matters because the clean-up reads those globals. The copy has its own arrays but shares the
 * objects they point at with the live page, so exchange_page_snapshot compares those objects
 * before it swaps the two pages.
 */
#include "modelstudio/diagramwin/core/edit_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/segstore.h"

using namespace pm::procdata::drawobj;

int g_press_pending = 0;
// Repainted when a label move or label width edit ends; all zero means there is nothing to
// repaint.
RECT g_press_zag_rect{};
// Owns its record and arrays, but not the objects they point at.
sPage* g_undo_page = nullptr;
// The workspace the copy was made from, set and cleared together with g_undo_page.
_sCww* g_undo_cww = nullptr;
int g_seg_press_kind = 0;
int g_relink_saved = -1;

namespace pm::diagramwin {
namespace {
DefaultEditCleanupHost g_defaultCleanup;
// Never null, so callers use the host without a test.
EditCleanupHost* g_cleanup = &g_defaultCleanup;
}  // namespace

void SetEditCleanupHost(EditCleanupHost* host) { g_cleanup = host ? host : &g_defaultCleanup; }
EditCleanupHost& CurrentEditCleanupHost() { return *g_cleanup; }

void ResetEditState() {
  free_page_snapshot();
  g_press_pending = 0;
  g_press_zag_rect = RECT{};
  g_seg_press_kind = 0;
  g_relink_saved = -1;
  SetEditCleanupHost(nullptr);
}

}  // namespace pm::diagramwin

void snap_point(POINT* point) {
  if (point == nullptr) return;
  // The snap works through int pointers, so the coordinates pass through int locals instead of the
  // POINT fields.
  int x = point->x, y = point->y;
  snapgridinc(&x, &y);
  point->x = x;
  point->y = y;
}

bool push_dig_point(int x, int y) {
  // A negative count is taken as an empty stack, as it would otherwise index before the arrays.
  // Points go to indexes 0 to 63; with 64 held, the call fails and the count stays.
  if (g_digcnt < 0) g_digcnt = 0;
  if (g_digcnt >= kDigitizeStackSize) return false;
  g_digstkx[g_digcnt] = x;
  g_digstky[g_digcnt] = y;
  ++g_digcnt;
  return true;
}

namespace {

// The tools whose edits get a visual clean-up. Under other tools cancel_edit resets the values
// without drawing.
bool CleanupTool(pm::uiresources::CommandId tool) {
  return tool == kToolPointer || tool == kToolArrow || tool == kToolTunnel ||
         tool == kToolSquiggle || tool == kToolText;
}

BYTE DiagramKindOf(const _sCww* ww) {
  // The diagram index is checked against the model's slot count before the entry is read; 0 is
  // returned when there is no entry to read.
  if (ww == nullptr || ww->dgrs == nullptr || ww->model == nullptr) return 0;
  if (ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots) return 0;
  return ww->dgrs[ww->dgrid].meth;
}

void InvalidateZagRect(HWND window) {
  const RECT& r = g_press_zag_rect;
  // One positive extent is enough, so a rectangle with no height but some width is still
  // repainted.
  if (r.right > r.left || r.bottom > r.top)
    pm::arrows::invalid_lrect(window, r.left, r.top, r.right, r.bottom);
}

void VisualCleanup(HWND window, pm::uiresources::CommandId tool) {
  pm::diagramwin::EditCleanupHost& cleanup = pm::diagramwin::CurrentEditCleanupHost();
  // Under the squiggle tool the points are left alone here; cancel_edit drops them afterwards
  // without the erase call.
  if (tool != kToolSquiggle && g_digcnt > 0) {
    cleanup.eraseRubberBand(window);
    g_digcnt = 0;
  }
  switch (g_substate) {
    case pm::procdata::kSubNetLabel:
      // Both the saved rectangle and the label's present zag are invalidated, and updateWindow has
      // them painted before the drag drawing is finished. The kSubLabelWidth case finishes the
      // drag drawing first.
      InvalidateZagRect(window);
      pm::drawing::invalid_zag(window, g_editidx);
      cleanup.updateWindow(window);
      pm::drawing::draw_obj(window, kDrawLabel, kDragFinish, kDrawPlain, 0, 0);
      break;
    case pm::procdata::kSubSegmentDrag:
      cleanup.eraseDragRange(window);
      g_digcnt = 0;
      cleanup.updateWindow(window);
      break;
    case pm::procdata::kSubBoxResizeSide:
    case pm::procdata::kSubBoxResizeTopBottom:
      pm::drawing::draw_obj(window, kDrawBox, kDragFinish, kDrawPlain, 0, 0);
      cleanup.stretchBoxArrowEnds(window);
      cleanup.updateWindow(window);
      break;
    case pm::procdata::kSubTextBlock:
      pm::drawing::draw_obj(window, kDrawTextBlock, kDragFinish, kDrawPlain, 0, 0);
      break;
    case pm::procdata::kSubBox:
      pm::drawing::draw_obj(window, kDrawBox, kDragFinish, kDrawPlain, 0, 0);
      move_dab_with_arrows(window);
      cleanup.refreshLanes(window);
      cleanup.updateWindow(window);
      break;
    case pm::procdata::kSubLabelWidth:
      pm::drawing::draw_obj(window, kDrawLabel, kDragFinish, kDrawPlain, 0, 0);
      InvalidateZagRect(window);
      pm::drawing::invalid_zag(window, g_editidx);
      cleanup.updateWindow(window);
      break;
    default:
      break;
  }
  // These calls go through the editor host of editor_calls.cpp, not the clean-up host. An index to
  // keep of -1 matches no object, so no highlight is spared.
  unhilite_dabs(window, -1, 0);
  unhilite_nets(window, -1, 0);
  unhilite_txts(window, -1, 0);
  unhilite_segs(window, -1, -1);
  pm::drawing::light_border(window, 0, nullptr);
}

}  // namespace

void cancel_edit(HWND window) {
  const pm::uiresources::CommandId tool = current_drawing_tool();
  _sCww* ww = g_cww;
  // The tunnel tool gets the visual clean-up only on an IDEF0 diagram. Whatever this test decides,
  // the resets below still run.
  if (ww != nullptr && window != nullptr && CleanupTool(tool) &&
      !(tool == kToolTunnel && DiagramKindOf(ww) != kMethIdef0)) {
    VisualCleanup(window, tool);
  }
  g_digcnt = 0;
  g_substate = pm::procdata::kSubIdle;
  g_sourceidx = g_sinkstate = g_sinktype = g_sourcestate = g_sourcetype = -1;
  g_sinkact = g_sourceact = g_relink = g_relink_saved = g_renetid = g_lklabel = -1;
  g_reslabd = g_reklabd = g_svlabd = 0;
  // While g_inadialog is set, the edited object's index and type survive the cancel.
  if (g_inadialog == 0) {
    g_editidx = -1;
    g_edittype = -1;
  }
}

// --- Undo Move copy ---------------------------------------------------------

namespace {

// A byte copy: pointers inside the elements still lead to the same objects as in the source. An
// empty source gives null.
template <typename T>
T* CopyArray(const T* from, int count) {
  if (from == nullptr || count <= 0) return nullptr;
  auto* to = static_cast<T*>(farzmalloc(static_cast<DWORD>(sizeof(T) * count)));
  if (to != nullptr) std::memcpy(to, from, sizeof(T) * count);
  return to;
}

// Frees the arrays alone. The objects their elements point at are shared with the other page and
// must stay.
void FreeArrays(sPage* p) {
  farzfree(p->dabs);
  farzfree(p->vcol);
  farzfree(p->hrow);
  farzfree(p->hsegs);
  farzfree(p->vsegs);
  farzfree(p->links);
  farzfree(p->nets);
  farzfree(p->notes);
}

// The owned objects the page's arrays and record point at, sorted: a copy
// is good for Undo Move only while the live page holds the same ones.
std::vector<const void*> OwnedObjects(const sPage& p) {
  std::vector<const void*> out{p.qnid, p.ntree, p.ruler, p.scenario};
  for (const auto* q : p.qnids) out.push_back(q);
  for (int i = 0; p.dabs != nullptr && i < p.dabslots; ++i) out.push_back(p.dabs[i].qnid);
  for (int i = 0; p.links != nullptr && i < p.linkslots; ++i) {
    for (const auto* q : p.links[i].qnids) out.push_back(q);
  }
  for (int i = 0; p.nets != nullptr && i < p.netslots; ++i) {
    out.push_back(p.nets[i].qnid);
    out.push_back(p.nets[i].lane_udi);
  }
  for (int i = 0; p.notes != nullptr && i < p.noteslots; ++i) {
    out.push_back(p.notes[i].qnid);
    out.push_back(p.notes[i].text);
  }
  // Dropping nulls and sorting makes the comparison independent of slot order: slots holding B,
  // null, A give the same list as A, B, null. A move that only rearranges slots therefore still
  // compares equal.
  out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void free_page_snapshot() {
  if (g_undo_page != nullptr) {
    FreeArrays(g_undo_page);
    farzfree(g_undo_page);
  }
  g_undo_page = nullptr;
  g_undo_cww = nullptr;
}

void save_page_snapshot(_sCww* ww) {
  // The old copy goes first, so a call without a page leaves no copy at all.
  free_page_snapshot();
  if (ww == nullptr || ww->page == nullptr) return;
  const sPage& p = *ww->page;
  auto* copy = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
  if (copy == nullptr) return;  // no copy: Undo Move stays disabled
  *copy = p;
  // After the record copy the array pointers still lead to the live page's arrays. Each has to be
  // replaced, or freeing the copy would free the live page's tables.
  copy->dabs = CopyArray(p.dabs, p.dabslots);
  copy->vcol = CopyArray(p.vcol, p.xcells);
  copy->hrow = CopyArray(p.hrow, p.ycells);
  // The whole slot count is copied, not just the segments in use, because the copied record keeps
  // its slot counts and may become the live page.
  copy->hsegs = CopyArray(p.hsegs, p.hsegslots);
  copy->vsegs = CopyArray(p.vsegs, p.vsegslots);
  copy->links = CopyArray(p.links, p.linkslots);
  copy->nets = CopyArray(p.nets, p.netslots);
  copy->notes = CopyArray(p.notes, p.noteslots);
  g_undo_page = copy;
  g_undo_cww = ww;
}

bool page_snapshot_of(const _sCww* ww) {
  return g_undo_page != nullptr && ww != nullptr && g_undo_cww == ww;
}

const sPage* page_snapshot() { return g_undo_page; }

bool exchange_page_snapshot() {
  _sCww* ww = g_undo_cww;
  if (g_undo_page == nullptr || ww == nullptr || ww->page == nullptr) {
    free_page_snapshot();
    return false;
  }
  if (OwnedObjects(*ww->page) != OwnedObjects(*g_undo_page)) {
    // Something other than the move changed the page: the copy may point
    // at freed objects, so it goes.
    free_page_snapshot();
    return false;
  }
  // Ownership trades places with the pointers: the former live page is now the copy, and
  // free_page_snapshot will free it. A second exchange brings it back, so undo can itself be
  // undone.
  sPage* live = ww->page;
  ww->page = g_undo_page;
  g_undo_page = live;
  // The diagram entry holds its own pointer to the page. Left as it was, it would lead to the page
  // that is now the copy and may be freed.
  if (ww->dgrs != nullptr && ww->model != nullptr && ww->dgrid >= 0 &&
      ww->dgrid < ww->model->dgrslots) {
    ww->dgrs[ww->dgrid].page = ww->page;
  }
  return true;
}

// --- numbering ----------------------------------------------------------------

void adjust_next_uow_number(sModel* model) { pm::shell::AdjustNextUowNumber(model); }
