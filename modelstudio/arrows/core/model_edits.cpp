/*
 * Wraps the process model library's create and delete calls so that the explorer and open windows
 * follow, and repairs diagrams after cut, paste and merge. Explorer and status text requests go
 * through g_editHost, which falls back to a host that does nothing. The tunnel functions write
 * marks into the end bits of segments, and mk_border_segs later treats a marked end like a plain
 * one when it looks for border arrows to carry to the parent box. Functions that work on a diagram
 * without an open window build a temporary workspace, and those that switch gp_cww put the former
 * one back before they return.
 */
#include "modelstudio/arrows/core/model_edits.h"

#include <cstring>

#include "base/basicutil/status_strings.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

namespace pm::arrows {
namespace {

NoModelEditHost g_noEditHost;
// Never null: SetModelEditHost turns a null host into g_noEditHost, so callers use the pointer
// without a test.
ModelEditHost* g_editHost = &g_noEditHost;

// Bits of a segment's labd byte: kEnd1Mark belongs to the source end, kEnd2Mark to the sink end.
// They lie in the same bits as the tunnel styles, so an end with a style already set must not have
// its mark added.
constexpr BYTE kEnd1Mark = 0x04;
constexpr BYTE kEnd2Mark = 0x10;

bool InUse(const sModel* m, int d) {
  return m && m->dgrs && d >= 0 && d < m->dgrslots && DiagSlotInUse(m->dgrs[d]);
}

// Whether the diagram's page shows a box of the activity.
bool ShowsActivity(sDiagr* d, int activity) {
  if (!d || !d->page) return false;
  // A diagram that is not open has no workspace of its own, so the box lookup runs on a temporary
  // one that lives as long as this call.
  _sCww temp = TemporaryWorkspace(d);
  return get_dabid_of_actid(d->ww ? d->ww : &temp, activity) >= 0;
}

// Returns a farzmalloc copy that the owner releases with farzfree, or null when the text is null
// or memory runs out.
char* HeapCopy(const char* text) {
  if (!text) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

void SetModelEditHost(ModelEditHost* host) { g_editHost = host ? host : &g_noEditHost; }
ModelEditHost& CurrentModelEditHost() { return *g_editHost; }

}  // namespace pm::arrows

using pm::arrows::g_editHost;

// Works in three passes: choose a scenario that can take over the decompositions, move them to it,
// then delete or just repaint. Every path after set_decurse must reach end_decurse, which is why
// the null tests come first.
void del_child_diagrams(sModel* m, int a, int d) {
  if (!m || !m->dgrs) return;
  set_decurse();
  int keeper = -1;
  if (pm::arrows::InUse(m, d) && m->dgrs[d].meth == kMethIdef3) {
    for (int j = 0; j < m->dgrslots; ++j) {
      sDiagr& s = m->dgrs[j];
      if (j == d || !DiagSlotInUse(s) || s.meth != kMethIdef3 || s.parent != m->dgrs[d].parent)
        continue;
      if (!pm::arrows::ShowsActivity(&s, a)) continue;
      // The first match is kept unless a later one has sub 1. With slot 4 at sub 2 and slot 7 at
      // sub 1 the keeper is 7; with slot 7 at sub 3 it stays 4.
      if (keeper < 0 || s.sub == 1) keeper = j;
    }
  }
  if (keeper >= 0)
    for (int j = 0; j < m->dgrslots; ++j) {
      sDiagr& s = m->dgrs[j];
      // Only decompositions hanging directly under d move; those under another parent keep it.
      if (DiagSlotInUse(s) && s.meth == kMethIdef3 && s.actid == a && s.parent == d)
        s.parent = keeper;
    }
  for (int j = 0; j < m->dgrslots; ++j) {
    sDiagr& s = m->dgrs[j];
    if (!DiagSlotInUse(s) || s.actid != a || s.kind != kDiagDecomposition) continue;
    // Outside IDEF3 a non-zero sub is not the decomposition itself, so it stays.
    if (s.sub != 0 && s.meth != kMethIdef3) continue;
    // Read before del_diagri, because the slot's record can't be relied on once the diagram is
    // deleted.
    const bool idef3 = s.meth == kMethIdef3;
    if (keeper < 0) del_diagri(m, j);
    // Runs with a keeper too: nothing is deleted then, but the activity's box on d is still
    // repainted.
    if (pm::arrows::InUse(m, d) && m->dgrs[d].hwnd) {
      sDiagr& shown = m->dgrs[d];
      _sCww temp = pm::arrows::TemporaryWorkspace(&shown);
      const int box = get_dabid_of_actid(shown.ww ? shown.ww : &temp, a);
      if (box >= 0) {
        pm::arrows::invalid_dab(m, shown.hwnd, box);
        pm::arrows::UpdateDiagramWindow(shown.hwnd);
      }
    }
    // The search goes on only for IDEF3, where one activity can have several decompositions; for
    // other methods the first match ends it.
    if (!idef3) break;
  }
  reset_unused_activities(m);
  end_decurse();
}

// Relies on new_base_model leaving the new model in gp_cm. The status text belongs to the host's
// table, so the model gets its own heap copy in place of the library's text, which is freed first.
void new_app_model(int number, BYTE meth) {
  new_base_model(number, meth, 0);
  const XVStatusString* statuses = g_editHost->statusStrings();
  char* working = get_app_status_text(statuses);
  if (gp_cm && working) {
    farzfree(gp_cm->status);
    gp_cm->status = pm::arrows::HeapCopy(working);
  }
}

int add_app_diagr(sModel* model, const sDiagr* diagram) { return add_base_diagr(model, diagram); }

int new_app_diagram(sModel* model, int kind, int feo, BYTE meth) {
  const int index = new_base_diag(model, kind, feo, meth);
  // A negative index means no diagram was created, and the explorer is not told.
  if (index >= 0) pm::arrows::AddExplorerDiagram(model, index);
  return index;
}

void pm::arrows::AddExplorerDiagram(sModel* model, int diagram) {
  g_editHost->addExplorerDiagram(model, diagram);
}

void app_free_icom(sModel* model, int icom) { zq_free_icom(model, icom); }

void app_del_activ(sModel* model, int activity) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return;
  // The box shape goes with the record: read it first.
  const BYTE shape = model->acts[activity].boxtype;
  zq_del_activ(model, activity);
  pm::shell::CurrentExplorerTreeHost().removeFromMethodTree(shape, activity);
}

int find_call_arrow(_sCww* ww, int activity) {
  const sPage* p = ww ? ww->page : nullptr;
  // Takes the lowest matching index. When nothing matches, g_edittype and g_editidx keep their
  // former values.
  for (int i = 0; p && p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].src_actid == activity && is_box_call_arrow(ww->model, p, i)) {
      g_edittype = kSegV;
      g_editidx = i;
      return 1;
    }
  return 0;
}

void tunnel_border_arrows(_sCww* ww) {
  sPage* p = ww ? ww->page : nullptr;
  if (!p) return;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    BYTE& f = p->hsegs[i].labd;
    if ((f & kLabdSrcBorder) && !(f & kLabdSrcTunnel)) f |= pm::arrows::kEnd1Mark;
    if ((f & kLabdSnkBorder) && !(f & kLabdSnkTunnel)) f |= pm::arrows::kEnd2Mark;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    BYTE& f = p->vsegs[i].labd;
    if ((f & kLabdSrcBorder) && !(f & kLabdSrcTunnel)) f |= pm::arrows::kEnd1Mark;
    // A call arrow leaves its box and ends at the border, so only the sink end of vertical
    // segments needs this test.
    if ((f & kLabdSnkBorder) && !(f & kLabdSnkTunnel) && !is_call_arrow(ww->model, p, i))
      f |= pm::arrows::kEnd2Mark;
  }
}

void tunnel_box_arrows(_sCww* ww, int activity) {
  sPage* p = ww ? ww->page : nullptr;
  if (!p) return;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    sHseg& s = p->hsegs[i];
    // At most one end is marked per segment. The source end goes first, but when it already has a
    // style the sink end is still tested.
    if (s.src_actid == activity && !(s.labd & kLabdSrcTunnel))
      s.labd |= pm::arrows::kEnd1Mark;
    else if (s.snk_actid == activity && !(s.labd & kLabdSnkTunnel))
      s.labd |= pm::arrows::kEnd2Mark;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    sVseg& s = p->vsegs[i];
    if (s.src_actid == activity && !(s.labd & kLabdSrcTunnel) && !is_call_arrow(ww->model, p, i))
      s.labd |= pm::arrows::kEnd1Mark;
    else if (s.snk_actid == activity && !(s.labd & kLabdSnkTunnel))
      s.labd |= pm::arrows::kEnd2Mark;
  }
}

// Restores in one pass where it can. Here q is the parent last seen on a cut IDEF3 diagram with
// sub 0, and it serves the IDEF3 diagrams after it that have none. A second pass handles those met
// before any parent was known.
void unmark_subtree_pages(sModel* m, int p) {
  if (!m || !m->dgrs) return;
  int q = -1;
  bool postponed = false;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || (d.kind != -5 && d.kind != -6)) continue;
    if (d.meth == kMethIdef3 && d.kind == -5 && !d.sub && d.parent >= 0) {
      q = d.parent;
      d.kind = kDiagDecomposition;
    } else if (d.meth == kMethIdef3 && d.kind == -5) {
      // With p = -1, slot 3 without a parent and slot 6 with parent 2, slot 3 waits here, slot 6
      // sets q to 2, and the second pass hangs slot 3 under 2.
      if (q == -1 && p < 0) {
        postponed = true;
        continue;
      }
      if (q == -1) q = p;
      d.parent = q;
      d.kind = kDiagDecomposition;
    } else {
      d.kind = kDiagDecomposition;
    }
  }
  if (!postponed) return;
  if (q == -1 && p >= 0) q = p;
  // With no parent found anywhere, the postponed diagrams keep their cut kind.
  if (q < 0) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.meth == kMethIdef3 && d.kind == -5 && d.parent < 0) {
      d.parent = q;
      d.kind = kDiagDecomposition;
    }
  }
}

void mk_border_segs(HWND window, _sCww* ww) {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  if (!ww || !ww->page || !d || d->meth == kMethIdef3 || d->meth == kMethSwimLane) return;
  // The border code works on gp_cww, so the given workspace is made current with the same clear,
  // set, activate sequence that restores the old one at the end.
  _sCww* saved = gp_cww;
  clear_cww();
  gp_cww = ww;
  activate_cww();
  const BYTE saved_type = g_arrtyp;
  sPage* p = ww->page;
  // The arrow type is the high four bits of the link's flags, so flags 0x35 give 0x30. A link
  // index outside the table gives 0.
  auto arrow_type = [p](int link) {
    return p->links && link >= 0 && link < p->linkslots
               ? static_cast<BYTE>(p->links[link].lkflags & 0xF0)
               : BYTE{0};
  };
  // An end qualifies when it has no tunnel style or just the mark the tunnel functions set; any
  // other style means the arrow is not carried to the parent.
  auto plain_or_mark = [](BYTE style, BYTE mark) { return style == 0 || style == mark; };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    // Both globals are set afresh for each segment so that nothing carries over from the one
    // before; g_borderlink goes back to -1 afterwards.
    g_borderlink = 0;
    g_chgborder = 0;
    const BYTE f = p->hsegs[i].labd;
    if ((f & kLabdSrcBorder) && plain_or_mark(f & kLabdSrcTunnel, pm::arrows::kEnd1Mark)) {
      g_arrtyp = arrow_type(p->hsegs[i].lnk);
      mk_border_seg(kSegH, i, 0);
    } else if ((f & kLabdSnkBorder) && plain_or_mark(f & kLabdSnkTunnel, pm::arrows::kEnd2Mark)) {
      g_arrtyp = arrow_type(p->hsegs[i].lnk);
      mk_border_seg(kSegH, i, 1);
    }
    g_borderlink = -1;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    g_borderlink = 0;
    g_chgborder = 0;
    const BYTE f = p->vsegs[i].labd;
    if ((f & kLabdSrcBorder) && plain_or_mark(f & kLabdSrcTunnel, pm::arrows::kEnd1Mark)) {
      g_arrtyp = arrow_type(p->vsegs[i].lnk);
      mk_border_seg(kSegV, i, 0);
    } else if ((f & kLabdSnkBorder) && plain_or_mark(f & kLabdSnkTunnel, pm::arrows::kEnd2Mark) &&
               !is_call_arrow(ww->model, p, i)) {
      g_arrtyp = arrow_type(p->vsegs[i].lnk);
      mk_border_seg(kSegV, i, 1);
    }
    g_borderlink = -1;
  }
  g_arrtyp = saved_type;
  clear_cww();
  gp_cww = saved;
  activate_cww();
  pm::arrows::InvalidateWindow(window, TRUE);
}

void relayout_node_trees(sModel* m, bool orgCharts) {
  if (!m || !m->dgrs) return;
  _sCww* saved = gp_cww;
  clear_cww();
  pm::shell::NodeTreeLayoutHost& layout = pm::shell::CurrentNodeTreeLayoutHost();
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagNodeTree || !d.page) continue;
    if (!orgCharts && d.meth == kMethOrgChart) continue;
    _sCww temp = pm::arrows::TemporaryWorkspace(&d);
    gp_cww = d.ww ? d.ww : &temp;
    activate_cww();
    layout.layoutNodeTree(gp_cww);
    if (d.hwnd) {
      pm::arrows::InvalidateWindow(d.hwnd, TRUE);
      pm::arrows::UpdateDiagramWindow(d.hwnd);
    }
    // Must come before the end of the iteration, since gp_cww may point at temp, which goes out of
    // scope here.
    clear_cww();
  }
  gp_cww = saved;
  activate_cww();
}

void del_box_vseg_link(_sCww* ww, int activity, int icom) {
  sPage* p = ww ? ww->page : nullptr;
  for (int i = 0; p && p->vsegs && i < p->nvsegs; ++i) {
    sVseg& s = p->vsegs[i];
    if (s.src_actid != activity) continue;
    const int net = pm::procdata::LinkNet(p, s.lnk);
    if (net < 0 || !p->nets || net >= p->netslots || p->nets[net].icom != icom) continue;
    s.live = 3;
    del_link(ww, s.lnk, 0);
    // Stops at the first match, so the loop never continues over tables that del_link has changed.
    return;
  }
}

int find_tvmodel(sModel* m, PtUCObjectId id) {
  if (!m || !m->extrecs || m->extrecs_on <= 0) return -1;
  // Walks all slots, not just extrecs_on of them, because used entries need not be contiguous; a
  // null qnid marks a free slot.
  for (int i = 0; i < m->nextrecs; ++i)
    if (m->extrecs[i].qnid && *m->extrecs[i].qnid == id) return i;
  return -1;
}

// Looks for the id first, then for a name clash, and only then adds. Whenever -1 is returned the
// name has not been taken over and still belongs to the caller.
int find_or_add_tvmodel(sModel* m, PtUCObjectId id, char* name, int warn) {
  if (!m) return -1;
  if (m->extrecs && m->extrecs_on > 0) {
    const int found = find_tvmodel(m, id);
    if (found >= 0) {
      sTVSource& e = m->extrecs[found];
      if (e.name && name) {
        farzfree(e.name);
        e.name = name;
      }
      return found;
    }
    for (int i = 0; i < m->nextrecs; ++i) {
      const sTVSource& e = m->extrecs[i];
      if (!e.qnid || !e.name || !name || std::strcmp(e.name, name) != 0) continue;
      if (!warn) return -1;
      AfxMessageBox(
          LoadMsgStr(pm::uiresources::
                         kStrTevroModelNameConflictsPreviouslyImportedTevroModelPleaseRenameModel2),
          MB_OK | MB_ICONEXCLAMATION);
    }
  }
  if (!m->extrecs || m->nextrecs <= 0) {
    farzfree(m->extrecs);
    m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
    if (!m->extrecs) {
      m->nextrecs = m->extrecs_on = 0;
      return -1;
    }
    m->nextrecs = 1;
    m->extrecs_on = 0;
  }
  // Grows by one slot only when all are used: 3 used of 3 gives 4 slots, while 2 used of 3 leaves
  // the table alone and the scan below fills the gap.
  if (m->extrecs_on >= m->nextrecs) {
    if (!pm::procdata::GrowTable(m->extrecs, m->nextrecs, m->nextrecs + 1)) return -1;
    m->nextrecs += 1;
  }
  for (int i = 0; i < m->nextrecs; ++i) {
    sTVSource& e = m->extrecs[i];
    if (e.qnid) continue;
    e.qnid = new PtUCObjectId(id);
    e.name = name;
    m->extrecs_on += 1;
    return i;
  }
  return -1;
}

char* get_app_status_text(const XVStatusString* statuses) {
  return statuses ? statuses->GetWorking() : nullptr;
}
