/*
 * Routes the upkeep code's requests for repaints, lookups and menu checks through one replaceable
 * host pointer, so that code runs with or without a window layer. The free functions forward to
 * the current host, and those that need a window drop the call when the handle is null. The
 * default host answers lookups through the Default functions, which read the model directly and
 * return an empty text, -1 or 0 for arguments out of range.
 */
#include "modelstudio/arrows/core/upkeep_calls.h"

#include "modelstudio/arrows/core/sort_keys.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"

namespace pm::arrows {
namespace {

DefaultUpkeep g_default;
// Never null, since SetUpkeepHost swaps null for the default; the forwarding calls rely on that
// and do not check.
UpkeepHost* g_host = &g_default;

}  // namespace

std::string DefaultUpkeep::getNetName(_sCww* ww, LONG net) { return DefaultNetName(ww, net); }
int DefaultUpkeep::findAudf(sModel* model, int activity, int udf) {
  return DefaultFindAudf(model, activity, udf);
}
int DefaultUpkeep::isMultiselUdf(sModel* model, int udf) {
  return DefaultIsMultiselUdf(model, udf);
}

void SetUpkeepHost(UpkeepHost* host) { g_host = host ? host : &g_default; }
UpkeepHost& CurrentUpkeepHost() { return *g_host; }

void ResetArrowsState() {
  SetUpkeepHost(nullptr);
  reset_sort_keys();
}

void invalid_lrect(HWND window, LONG left, LONG top, LONG right, LONG bottom) {
  if (window) g_host->invalidLrect(window, left, top, right, bottom);
}
void invalid_dab(sModel* model, HWND window, LONG box) { g_host->invalidDab(model, window, box); }
void update_explorer_trees() { g_host->updateExplorerTrees(); }
std::string get_net_name(_sCww* ww, LONG net) { return g_host->getNetName(ww, net); }
int find_audf(sModel* model, int activity, int udf) {
  return g_host->findAudf(model, activity, udf);
}
int is_multisel_udf(sModel* model, int udf) { return g_host->isMultiselUdf(model, udf); }
void SetMenuCheck(pm::uiresources::CommandId command, BOOL check) {
  g_host->setMenuCheck(command, check);
}
void InvalidateWindow(HWND window, BOOL erase) {
  if (window) g_host->invalidateWindow(window, erase);
}
void UpdateDiagramWindow(HWND window) {
  if (window) g_host->updateWindow(window);
}
bool ExplorerHasTrees() { return g_host->explorerHasTrees(); }

// Swim lane labels take their text from the list value or the role the lane stands for; with any
// other lane mode they fall through to the arrow name, as ordinary nets do.
std::string DefaultNetName(_sCww* ww, LONG net) {
  if (!ww || !ww->page || !ww->model) return {};
  const sPage* p = ww->page;
  const sModel* m = ww->model;
  if (net < 0 || net >= p->netslots || !p->nets) return {};
  const sNet& n = p->nets[net];
  if (IsSwimLaneLabel(*p, n)) {
    if (p->lanes_by_udf == 1) {
      // The list member's text, while the lane UDP is still a text list.
      const int udf = p->lane_udf;
      // Every index on the way is checked, because the net, the UDP and its list are stored apart
      // and a lane may point at an entry that is no longer there.
      if (!n.lane_udi || udf < 0 || udf >= m->udfslots || !m->udfs) return {};
      const sUdf& u = m->udfs[udf];
      const int member = n.lane_udi->val.sel.one;
      if (u.type != XVUdpDataType::kTextList || !u.list || !u.list->vals || member < 0 ||
          member >= u.list->nstr)
        return {};
      const char* text = static_cast<char**>(u.list->vals)[member];
      return text ? text : "";
    }
    if (p->lanes_by_udf == 2) {
      std::string name;
      // For role lanes icom is a role id, not an index into the model's icoms. Without a role
      // dictionary the name stays empty.
      if (m->role_dict) m->role_dict->GetRoleList()->GetNameFromId(n.icom, name);
      return name;
    }
  }
  if (n.icom < 0 || n.icom >= m->icomslots || !m->icoms || !m->icoms[n.icom].name) return {};
  return m->icoms[n.icom].name;
}

int DefaultFindAudf(sModel* model, int activity, int udf) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return -1;
  const sActiv& a = model->acts[activity];
  // The result is a position in the activity's own udis array, not a UDP number: with values for
  // UDPs 7 and 3, looking for 3 gives 1.
  for (int i = 0; a.udis && i < a.nudis; ++i)
    if (a.udis[i].udf == udf) return i;
  return -1;
}

int DefaultIsMultiselUdf(sModel* model, int udf) {
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots) return 0;
  // Reduces the flag bit to 0 or 1, so a fmt of 0x81 gives 1 and 0x7F gives 0.
  return (model->udfs[udf].fmt & 0x80) != 0 ? 1 : 0;
}

_sCww TemporaryWorkspace(sDiagr* diagram) {
  _sCww ww{};
  if (!diagram) return ww;
  ww.page = diagram->page;
  ww.model = diagram->model;
  ww.dgrs = diagram->model ? diagram->model->dgrs : nullptr;
  ww.dgrid = DiagramIndex(diagram);
  // These four are 1 instead of zero, so each scale reads as 1 over 1.
  ww.sclnum = ww.sclden = ww.fsclnum = ww.fsclden = 1;
  return ww;
}

int DiagramIndex(const sDiagr* diagram) {
  if (!diagram || !diagram->model || !diagram->model->dgrs) return -1;
  const sModel* m = diagram->model;
  // Compares addresses, so a copy of an entry gives -1 even if its contents are equal.
  for (int i = 0; i < m->dgrslots; ++i)
    if (&m->dgrs[i] == diagram) return i;
  return -1;
}

}  // namespace pm::arrows
