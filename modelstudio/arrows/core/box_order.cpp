#include "modelstudio/arrows/core/box_order.h"

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/geometry/segstore.h"

namespace {

int Centre(const sDab& b) { return (b.rect[0] + 5 + b.rect[2]) / 2; }

}  // namespace

bool pm::arrows::OrderBoxesByCentre(sPage* p) {
  if (!p || !p->dabs) return false;
  const int c = p->ndabs < p->dabslots ? p->ndabs : p->dabslots;
  bool changed = false;
  for (int i = 0; i < c; ++i) {
    if (i == c - 1 && p->dabs[i].inuse) break;
    int b = i;
    for (int j = i + 1; j < c; ++j) {
      if (!p->dabs[j].inuse) continue;
      if ((!p->dabs[b].inuse && b == i) || Centre(p->dabs[j]) < Centre(p->dabs[b])) b = j;
    }
    if (b == i) continue;
    // The chosen box goes to slot i and those between move up one, so that
    // boxes of equal centre keep their order (an exchange would turn two of
    // them round).
    const sDab chosen = p->dabs[b];
    for (int k = b; k > i; --k) p->dabs[k] = p->dabs[k - 1];
    p->dabs[i] = chosen;
    changed = true;
  }
  return changed;
}

int renum_model_dgrs(_sCww* ww) {
  sPage* p = ww ? ww->page : nullptr;
  if (!p || !p->dabs) return 0;
  const bool changed = pm::arrows::OrderBoxesByCentre(p);
  sDiagr* diagram = pm::procdata::WorkspaceDiagram(ww);
  if (changed && diagram && !diagram->sub && ww->model) {
    sModel* m = ww->model;
    renum_dgrs2(m, m->dgrs, ww->dgrid);
    renum_i3dgrs(m);
    nonfeo_win_titles(m);
    fix_priors();
    if (pm::arrows::ExplorerHasTrees()) pm::arrows::update_explorer_trees();
  }
  return changed ? 1 : 0;
}
