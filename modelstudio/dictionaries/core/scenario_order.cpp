#include "modelstudio/dictionaries/core/scenario_order.h"

#include <unordered_set>
#include <utility>

#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/window_services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"

namespace {

// The one snapshot: the copied table, the page record copies its live
// records point to, the two counts, the number texts that swaps made while
// it is held and the snapshot's own texts that they freed. A new text may
// take the address of a freed one, and records move, so comparing the two
// tables' pointers does not tell which texts are gone.
struct Snapshot {
  sModel* model = nullptr;
  sDiagr* table = nullptr;
  int used = 0;
  int slots = 0;
  std::unordered_set<const char*> remade;
  std::unordered_set<const char*> freed;
};
Snapshot& Held() {
  static Snapshot s;
  return s;
}

bool Live(const sDiagr& d) { return DiagSlotInUse(d); }
bool Numbered(const sDiagr& d) {
  return Live(d) && (d.meth == kMethIdef3 || d.meth == kMethSwimLane);
}

// Frees the page records (not their arrays) of a table's live records and
// the table.
void FreeTableCopy(sDiagr* table, int slots) {
  for (int i = 0; table && i < slots; ++i)
    if (Live(table[i])) farzfree(table[i].page);
  farzfree(table);
}

void Discard() {
  Snapshot& s = Held();
  FreeTableCopy(s.table, s.slots);
  s = Snapshot{};
}

void Take(sModel* m) {
  Discard();
  Snapshot& s = Held();
  s.model = m;
  s.used = m->ndgrs;
  s.slots = m->dgrslots;
  if (!m->dgrs || m->dgrslots <= 0) return;
  s.table = static_cast<sDiagr*>(farzcalloc(static_cast<DWORD>(m->dgrslots), sizeof(sDiagr)));
  if (!s.table) {
    s = Snapshot{};
    return;
  }
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& copy = s.table[i] = m->dgrs[i];
    if (!Live(copy)) continue;
    if (!copy.page) continue;
    auto* page = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
    copy.page = page;
    if (!page) {
      // Out of memory (already shown): no snapshot rather than one that
      // would put diagrams back without their pages.
      Discard();
      return;
    }
    *page = *m->dgrs[i].page;
  }
}

// Rebuilds both explorer trees when the main frame has its explorer.
void RefreshExplorer() {
  if (pm::shell::CurrentModelExplorerHost().explorerExists())
    pm::shell::CurrentExplorerCommandHost().refreshTrees();
}

void Restore(sModel* m) {
  Snapshot& s = Held();
  if (s.model != m || (!s.table && s.slots > 0)) {
    Discard();
    return;
  }
  // Texts the swaps made go, and the snapshot forgets its texts that
  // they freed; both get new numbers below.
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& now = m->dgrs[i];
    if (now.dgrno && s.remade.count(now.dgrno) != 0)
      now.dgrno = static_cast<char*>(farzfree(now.dgrno));
  }
  for (int i = 0; s.table && i < s.slots; ++i)
    if (s.table[i].dgrno && s.freed.count(s.table[i].dgrno) != 0) s.table[i].dgrno = nullptr;
  // The snapshot's table becomes the model's.
  sDiagr* const out = m->dgrs;
  const int outSlots = m->dgrslots;
  m->dgrs = s.table;
  m->ndgrs = s.used;
  m->dgrslots = s.slots;
  // Workspaces show the restored records and pages.
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!Live(d) || !d.ww) continue;
    d.ww->dgrs = m->dgrs;
    d.ww->dgrid = i;
    d.ww->page = d.page;
  }
  // The swapped-out records' page records and their table.
  FreeTableCopy(out, outSlots);
  s = Snapshot{};
  // Numbers and window titles.
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
    if (Numbered(m->dgrs[i]) && !m->dgrs[i].dgrno) m->dgrs[i].dgrno = mk_idef3_diagrno(m, i);
  _sCww* const previous = g_cww;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!Numbered(d)) continue;
    if (d.ww) g_cww = d.ww;
    nonfeo_win_title(m, i);
    if (d.hwnd) {
      InvalidateRect(d.hwnd, nullptr, TRUE);
      UpdateWindow(d.hwnd);
    }
  }
  g_cww = previous;
  // The explorer shows the new order.
  RefreshExplorer();
}

// A workspace over a page for the box lookup.
int BoxOn(sPage* page, int actid) {
  _sCww ww{};
  ww.page = page;
  return get_dabid_of_actid(&ww, actid);
}

// The main scenario moved to another record: its activity items are
// inserted one level deeper again and its diagram item with its children.
void MoveMainInExplorer(sModel* m, int main) {
  if (!pm::shell::CurrentModelExplorerHost().explorerExists()) return;
  pm::shell::ExplorerTreeHost& c = pm::shell::CurrentExplorerTreeHost();
  if (c.hasActivityTree()) {
    const int item = c.removeChildItems(m, main);
    if (item >= 0) c.insertChildActivities(m, item + 1, c.itemLevel(0, item) + 1, main);
  }
  if (c.hasDiagramTree()) {
    const int item = c.findDiagramItem(m, main);
    if (item >= 0) {
      const int at = c.itemLevel(1, item);
      const int pos = c.removeDiagramItem(m, main);
      if (pos >= 0) c.insertChildDiagrams(m, pos, at, main, FALSE);
    }
  }
}

}  // namespace

void snapshot_dgr_table(sModel* model, int mode) {
  switch (mode) {
    case kSnapshotTake:
      if (model) Take(model);
      break;
    case kSnapshotDiscard:
      Discard();
      break;
    case kSnapshotRestore:
      if (model) Restore(model);
      break;
    default:
      break;
  }
}

void swap_scenario_diagrams(sModel* m, int a, int b) {
  if (!m || !m->dgrs || a == b || a < 0 || b < 0 || a >= m->dgrslots || b >= m->dgrslots) return;
  sDiagr* t = m->dgrs;
  std::swap(t[a], t[b]);
  if (t[a].ww) t[a].ww->dgrid = a;
  if (t[b].ww) t[b].ww->dgrid = b;
  if (t[a].meth != kMethIdef3 || t[b].meth != kMethIdef3) return;

  if (t[a].page && t[b].page) std::swap(t[a].page->seq, t[b].page->seq);
  int p = a, q = b;
  bool mainMoved = true;
  if (t[b].sub == 0) {
    t[a].sub = 0;
    t[b].sub = 1;
  } else if (t[a].sub == 0) {
    t[a].sub = 1;
    t[b].sub = 0;
    p = b;
    q = a;
  } else {
    mainMoved = false;
  }
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = t[i];
    if (!Live(d) || d.kind != kDiagDecomposition || (d.parent != a && d.parent != b)) continue;
    if (BoxOn(t[p].page, d.actid) >= 0)
      d.parent = p;
    else if (BoxOn(t[q].page, d.actid) >= 0)
      d.parent = q;
    else
      d.parent = -1;
  }
  Snapshot& s = Held();
  for (int i : {a, b}) {
    if (s.model == m && t[i].dgrno && s.remade.erase(t[i].dgrno) == 0) s.freed.insert(t[i].dgrno);
    farzfree(t[i].dgrno);
    t[i].dgrno = mk_idef3_diagrno(m, i);
    if (s.model == m && t[i].dgrno) s.remade.insert(t[i].dgrno);
  }
  if (mainMoved) MoveMainInExplorer(m, p);
}

namespace pm::dictionaries {
bool HasDiagramSnapshot() { return Held().model != nullptr; }
void ResetScenarioSnapshot() { Discard(); }
}  // namespace pm::dictionaries
