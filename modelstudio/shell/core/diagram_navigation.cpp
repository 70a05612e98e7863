/*
 * Finds where the navigation commands lead by searching the model's diagram table, and edits two
 * items of the context menus. Windows and dialogs are reached only through three hosts, which
 * other parts install. Each host pointer starts at a default object and returns to it on null, so
 * the Current functions always have an object to refer to.
 */
#include "modelstudio/shell/core/diagram_navigation.h"

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace pm::shell {
namespace {

constexpr BYTE kBoxSelected = 8;
NoDiagramOpen g_noOpen;
DiagramOpenHost* g_open = &g_noOpen;
NoChildDiagram g_noChild;
ChildDiagramHost* g_child = &g_noChild;
NoNewDiagramDialog g_noNewDialog;
NewDiagramDialogHost* g_newDialog = &g_noNewDialog;

// Checks the range only; a free slot is returned too, so callers that need a diagram in use test
// that themselves.
const sDiagr* Slot(const sModel* m, int i) {
  if (m == nullptr || m->dgrs == nullptr || i < 0 || i >= m->dgrslots) return nullptr;
  return &m->dgrs[i];
}

bool Sibling(const sDiagr& d, const sDiagr& cur) {
  if (!DiagSlotInUse(d) || d.actid != cur.actid) return false;
  // Compares two yes/no answers, so a tree diagram counts as a sibling of a decomposition but not
  // of a context diagram.
  return (d.kind == kDiagContext) == (cur.kind == kDiagContext);
}

}  // namespace

// Only the pointer is kept, so a host has to be replaced, or reset with null, before it is
// destroyed.
void SetDiagramOpenHost(DiagramOpenHost* host) { g_open = host ? host : &g_noOpen; }
DiagramOpenHost& CurrentDiagramOpenHost() { return *g_open; }
void SetChildDiagramHost(ChildDiagramHost* host) { g_child = host ? host : &g_noChild; }
ChildDiagramHost& CurrentChildDiagramHost() { return *g_child; }
void SetNewDiagramDialogHost(NewDiagramDialogHost* host) {
  g_newDialog = host ? host : &g_noNewDialog;
}
NewDiagramDialogHost& CurrentNewDiagramDialogHost() { return *g_newDialog; }

int CurrentDiagramIndex(const _sCww* ww) {
  if (ww == nullptr || ww->model == nullptr || ww->dgrs == nullptr) return -1;
  return Slot(ww->model, ww->dgrid) != nullptr ? ww->dgrid : -1;
}

int FindSiblingDiagram(const sModel* m, int current) {
  const sDiagr* cur = Slot(m, current);
  if (cur == nullptr) return -1;
  // Searching upwards first and then from 0 makes repeated calls cycle: with siblings 2, 5 and 7,
  // 2 leads to 5, 5 to 7 and 7 back to 2.
  for (int i = current + 1; i < m->dgrslots; ++i) {
    if (Sibling(m->dgrs[i], *cur)) return i;
  }
  for (int i = 0; i < current; ++i) {
    if (Sibling(m->dgrs[i], *cur)) return i;
  }
  return -1;
}

int ParentDiagramTarget(const sModel* m, int current, int* parentActivity) {
  const sDiagr* cur = Slot(m, current);
  // Written before the early returns, so the caller gets the activity even when there is no parent
  // diagram to go to.
  if (parentActivity != nullptr) *parentActivity = cur != nullptr ? cur->actid : -1;
  if (cur == nullptr || cur->parent < 0) return -1;
  int target = cur->parent;
  const sDiagr* parent = Slot(m, target);
  // Only a parent index that leads to no diagram in use falls back to the context diagram; a
  // negative parent has already returned -1.
  if (parent == nullptr || !DiagSlotInUse(*parent)) target = get_context_dgrid(m);
  return target >= 0 && Slot(m, target) != nullptr ? target : -1;
}

int SelectedBoxForChild(const sPage* page, int* last) {
  if (last != nullptr) *last = -1;
  if (page == nullptr || page->dabs == nullptr) return 0;
  // The smaller of the two counts keeps the loop inside the box table.
  const int boxes = page->ndabs < page->dabslots ? page->ndabs : page->dabslots;
  int count = 0;
  for (int i = 0; i < boxes; ++i) {
    // With several boxes selected, `last` ends as the highest index, so it names the one selected
    // box only when the count is 1.
    if (page->dabs[i].inuse == kBoxSelected) {
      ++count;
      if (last != nullptr) *last = i;
    }
  }
  if (boxes == 1) {
    if (last != nullptr) *last = 0;
    return 1;
  }
  return count;
}

bool HasNewDiagramSource(const sModel* m, int type) {
  for (int i = 0; m != nullptr && m->dgrs != nullptr && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // Copies are passed over: only an original context or decomposition diagram can be a source.
    if (!DiagSlotInUse(d) || d.sub != 0) continue;
    if (d.kind != kDiagContext && d.kind != kDiagDecomposition) continue;
    const bool fits =
        type == 0 ? (d.meth == kMethIdef0 || d.meth == kMethDfd) : d.meth == kMethIdef3;
    if (fits) return true;
  }
  return false;
}

bool AdjustContextMenu(ContextMenuEdit& menu, const ContextMenuSituation& s) {
  const bool uowAlways = s.kind == kMethIdef3 || s.kind == kMethSwimLane;
  if (!uowAlways && !s.displayUow) {
    // Called without a Find before it, so Delete can get an item that an earlier showing already
    // took out.
    menu.Delete(s.uowItem);
  } else if (menu.Find(s.uowItem) < 0) {
    // An earlier showing took it out: back directly after its anchor.
    const int anchor = menu.Find(s.uowAnchor);
    // Returns before the merge item is looked at, so that item stays as it was.
    if (anchor < 0) return false;
    menu.InsertAt(anchor + 1, s.uowItem, s.uowText);
  }
  if (s.hasMergeItem) {
    if (!s.mergeFlag) {
      menu.Delete(kMergeFlagItem);
    } else if (menu.Find(kMergeFlagItem) < 0) {
      // Unlike the unit-of-work item, this one has no anchor and comes back at the end of the
      // menu.
      menu.Append(kMergeFlagItem, s.mergeText);
    }
  }
  return true;
}

}  // namespace pm::shell
