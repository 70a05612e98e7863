// Box insertion and the clean-up of default-named arrow labels.
#include "modelstudio/diagramwin/core/editing_utilities.h"

#include <cstring>
#include <string>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/string_ids.h"

namespace {
constexpr BYTE kSelected = 8;
}  // namespace

void insert_box_at(int x, int y) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || !ww->model || !ww->dgrs) return;
  // Cleared before the diagram kind is tested, so they are reset even when no box is inserted.
  g_activid = -1;
  g_atyp = 0;
  sDiagr* d = &ww->dgrs[ww->dgrid];
  if (d->kind != kDiagContext && d->kind != kDiagDecomposition) return;
  sModel* m = ww->model;
  // Kept from before the insertion, because the new box can change dianumconv. If it did, the
  // existing boxes and the frame corners are repainted too.
  const int large = m->dianumconv;
  // Swim lanes take box kind 3, other methods their number plus one, so method 0 gives kind 1.
  const int kind = d->meth == kMethSwimLane ? 3 : d->meth + 1;
  new_dab_at(d->hwnd, x, y, 0, kind, -1);
  update_cutpaste_state(ww);
  if (large != m->dianumconv) {
    for (int b = 0; b < ww->page->ndabs; ++b) pm::drawing::invalid_dab(m, d->hwnd, b);
    pm::drawing::invalid_frame_corners(d->hwnd);
  }
  dirty_cdgr();
}

void remove_unnamed_branch_labels(HWND window, int link) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || !ww->model || link < 0 || link >= ww->page->linkslots) return;
  sPage* p = ww->page;
  const int net = p->links[link].net;
  if (net < 0 || net >= p->netslots) return;
  // Nets that share this pnet value count as labels of the same arrow; -1 means there are none to
  // compare.
  const int key = p->nets[net].pnet;
  if (key == -1) return;
  const std::string prefix = LoadMsgStr(pm::uiresources::kStrUnnamedArrow3);
  const sModel* m = ww->model;
  // Only the beginning of the name is compared, so any text may follow the prefix.
  auto unnamed = [&](const sNet& n) {
    const char* name = n.icom < m->icomslots ? m->icoms[n.icom].name : nullptr;
    return name && std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
  };
  int named = 0, defaults = 0;
  for (int k = 0; k < p->netslots; ++k) {
    const sNet& n = p->nets[k];
    if (!n.inuse || n.pnet != key || n.icom < 0) continue;
    ++(unnamed(n) ? defaults : named);
  }
  // Both sorts must be present. With two default names and one real name the two are deleted; with
  // three default names all stay, so the arrow keeps its labels.
  if (named == 0 || defaults == 0) return;
  for (int k = 0; k < p->netslots; ++k) {
    sNet& n = p->nets[k];
    // The loop only marks. The deletion runs once afterwards, so the net table is not changed
    // while it is scanned.
    if (n.inuse && n.pnet == key && n.icom >= 0 && unnamed(n)) n.inuse = kSelected;
  }
  pm::diagramwin::delete_selected_objects(window, 0, 1);
}
