// Split Model and Merge Model on call arrows, the cleared merge option and
// the diagnostic dumps of the diagram window.
#include "modelstudio/modelfiles/split_merge_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/exchange/core/attribute_display_name.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/diagram_copy.h"
#include "modelstudio/modelfiles/core/model_dumps.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/startup_dialog.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::modelfiles {
namespace {

constexpr int kCut = -5;
constexpr int kSelectedBox = 0;
constexpr int kSelectedVseg = 2;

const char* const kSplitCutPage =
    "The model contains a cut diagram which must be pasted before it can be split.";
const char* const kSplitUnnamed = "Call Arrow must be labeled with a new Model Name.";
const char* const kNoActivity =
    "Cannot find Activity connected to Call Arrow.\nPlease contact Halvane.";
const char* const kNoCallArrow = "No Call Arrow connected to Activity.";
const char* const kDecomposed = "Cannot merge into decomposed activity.";
const char* const kMergeUnnamed = "Call Arrow must be labeled Model Name to be merged.";
const char* const kNamesDiffer = "Activity names do not match.";
const char* const kNoModel = "No model loaded that matches Call Arrow label.";
const char* const kIdef0Only = "Cannot merge IDEF0 diagram into non IDEF0 diagram.";
const char* const kSourceCut =
    "The source model contains a cut diagram which must be pasted before the model can be merged.";
const char* const kNoDecompositions =
    "The model that matches the Call Arrow has no decompositions.";

bool HasCutPage(const sModel* m) {
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kCut) return true;
  return false;
}

bool HasEntities(const sModel* m) {
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if (SlotInUse(m->ents[i])) return true;
  return false;
}

// The non-FEO decomposition of the activity, -1 none.
int DecompositionOf(const sModel* m, int act) {
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (DiagSlotInUse(dg) && dg.sub == 0 && dg.kind == kDiagDecomposition && dg.actid == act)
      return d;
  }
  return -1;
}

// The arrow a vertical segment draws, -1 none.
int SegmentArrow(const sPage* p, int seg) {
  if (!p || !p->vsegs || seg < 0 || seg >= p->nvsegs) return -1;
  const int net = pm::procdata::LinkNet(p, p->vsegs[seg].lnk);
  return p->nets && net >= 0 && net < p->netslots ? p->nets[net].icom : -1;
}

const char* ArrowName(const sModel* m, int icom) {
  return icom >= 0 && icom < m->icomslots && m->icoms[icom].inuse ? m->icoms[icom].name : nullptr;
}

// The workspace of a diagram: its own, or a stand-in on the stack.
_sCww* WorkspaceOf(sModel* m, int d, _sCww& standIn) {
  if (m->dgrs[d].ww) return m->dgrs[d].ww;
  standIn = _sCww{};
  standIn.page = m->dgrs[d].page;
  standIn.model = m;
  standIn.dgrs = m->dgrs;
  standIn.dgrid = d;
  return &standIn;
}

void RefreshDataUsage(sModel* m) { pm::modelfiles::CurrentDataUsageCheck().refreshDataUsage(m); }

void RefreshExplorer() { pm::arrows::update_explorer_trees(); }

void InvalidateBoxes(sModel* m, HWND window, const sPage* p) {
  pm::shell::BoxDisplayHost& boxes = pm::shell::CurrentBoxDisplayHost();
  for (int b = 0; p && p->dabs && b < p->dabslots; ++b)
    if (p->dabs[b].inuse) boxes.invalidDab(m, window, b);
}

void SpreadBox(HWND window, int box) {
  pm::shell::ArrowEditingHost& arrows = pm::shell::CurrentArrowEditingHost();
  for (int side = 3; side <= 6; ++side) arrows.spreadDabSide(window, box, side);
}

// Runs the split options (462): the given name read-only, or an empty one
// to type; false on Cancel.
bool SplitOptions(CChildFrame* f, const char* name, bool ask, std::string* typed) {
  CSplitOptions dialog(name, ask ? TRUE : FALSE, f);
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpSplitOptions;
  const INT_PTR answer = dialog.DoModal();
  g_helpid = help;
  if (answer != IDOK) return false;
  if (typed) *typed = dialog.GetNewName() ? dialog.GetNewName() : "";
  return true;
}

// The call arrow of the arrow drawn straight down from the middle of the
// box's bottom side to the bottom border; selected afterwards.
void DrawCallArrow(_sCww* ww, HWND window, int box, int icom) {
  sPage* p = ww->page;
  sDiagr* d = &ww->dgrs[ww->dgrid];
  const sDab& b = p->dabs[box];
  int x = (b.rect[0] + b.rect[2]) / 2;
  int y = b.rect[3];
  snapgrid(ww, &x, &y);
  g_cww = ww;
  attach_point_on_side(box, 6, &x, &y);
  const int net = new_net(d);
  if (net < 0) return;
  p->nets[net].icom = icom;
  g_relink = -1;
  g_bordericom = 0;
  s_sourcebox = box;
  s_sourcetype = 0;
  s_sinktype = -1;
  s_sinkbox = -1;
  const int bottom = p->ycells > 0 ? (p->ycells - 1) * 5 : y + 100;
  mk_vseg(x, y, bottom, kConnOpen, kConnOpen, -1, net);
  const int seg = g_newidx;
  if (seg < 0 || seg >= p->nvsegs) return;
  // The sink is open at the bottom border: a call arrow, no tunnel marks.
  sVseg& s = p->vsegs[seg];
  s.labd = static_cast<BYTE>((s.labd & ~0x78) | kLabdSnkBorder | kLabdLabel);
  s.snk_actid = -1;
  g_edittype = kSelectedVseg;
  g_editidx = seg;
  g_lbd_mx = x + 5;
  g_lbd_my = (y + bottom) / 2;
  set_icom_txtorg(window, net);
  if (window) InvalidateRect(window, nullptr, TRUE);
}

// An arrow of one segment leaving the box's bottom side straight down to
// the page's border or to nothing, that is not a call arrow (one the user
// drew with the arrow tool has its own ends and flags): its segment, -1 none.
int BorderArrowBelow(const sModel* m, const sPage* p, int box) {
  if (!p || !p->vsegs || !p->dabs || box < 0 || box >= p->dabslots) return -1;
  const sDab& b = p->dabs[box];
  for (int i = 0; i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (!s.live || s.src_actid != b.actid || s.y1 != b.rect[3] || s.y2 <= s.y1 ||
        s.snk_actid != -1 || (s.labd & kLabdSnkTunnel) || is_call_arrow(m, p, i))
      continue;
    if (!(s.labd & kLabdSnkBorder) && s.snk_conn != kConnOpen) continue;
    int segments = 0;
    for (int k = 0; p->hsegs && k < p->nhsegs; ++k)
      if (p->hsegs[k].live && p->hsegs[k].lnk == s.lnk) ++segments;
    for (int k = 0; k < p->nvsegs; ++k)
      if (p->vsegs[k].live && p->vsegs[k].lnk == s.lnk) ++segments;
    if (segments == 1) return i;
  }
  return -1;
}

// The segment made the box's call arrow, as DrawCallArrow makes one: both
// ends open, the sink at the bottom border with no tunnel marks.
void MakeCallArrow(sPage* p, int seg) {
  sVseg& s = p->vsegs[seg];
  s.src_conn = kConnOpen;
  s.snk_conn = kConnOpen;
  if (p->ycells > 0) s.y2 = std::max(s.y2, (p->ycells - 1) * 5);
  s.labd = static_cast<BYTE>((s.labd & ~0x78) | kLabdSnkBorder);
}

// The model arrow given to the page arrow of the segment, its label placed
// beside the segment's middle.
void NameArrowOf(_sCww* ww, HWND window, int seg, int icom) {
  sPage* p = ww->page;
  const int net = pm::procdata::LinkNet(p, p->vsegs[seg].lnk);
  if (icom < 0 || !p->nets || net < 0 || net >= p->netslots) return;
  p->nets[net].icom = icom;
  sVseg& s = p->vsegs[seg];
  s.labd |= kLabdLabel;
  g_cww = ww;
  g_edittype = kSelectedVseg;
  g_editidx = seg;
  g_lbd_mx = s.x + 5;
  g_lbd_my = (s.y1 + s.y2) / 2;
  set_icom_txtorg(window, net);
  if (window) InvalidateRect(window, nullptr, TRUE);
}

// Finds the arrow named `name` (ignoring case) or makes it.
int ArrowNamed(sModel* m, const std::string& name) {
  const int found = find_icom_by_name(m, name.c_str(), 0);
  if (found >= 0) return found;
  const int made = new_icom(m);
  if (made >= 0) m->icoms[made].name = pm::procdata::DupText(name.c_str());
  return made;
}

// The kind of the new model: the decomposition's, the current page's for
// an IDEF3 one, IDEF0 for IDEF3 again and for the drawing-only kinds.
BYTE NewModelKind(BYTE decomposition, BYTE current) {
  BYTE kind = decomposition == kMethIdef3 ? current : decomposition;
  return kind == kMethIdef0 || kind == kMethDfd ? kind : kMethIdef0;
}

// A decomposition of the box made for the move only (deleted again before
// the command ends, so it gets no window); -1 when none was made.
int TemporaryDecomposition(_sCww* ww, int box, int act) {
  sModel* m = ww->model;
  const sDiagr& d = ww->dgrs[ww->dgrid];
  const sDab& b = ww->page->dabs[box];
  int n = (d.meth != kMethIdef0 || (m->mflags & kModelRenumberActs)) ? b.boxnum : box;
  if (d.kind != kDiagContext) ++n;
  const std::string number = std::string(d.dgrno ? d.dgrno : "") + "." + std::to_string(n);
  const BYTE meth = d.meth;
  g_parentid = act;
  g_parentdiagid = ww->dgrid;
  g_parentbox = box;
  g_newdiagfeoflg = 0;
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  gs_newdiagno = pm::procdata::DupText(number.c_str());
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  const char* name = act >= 0 && act < m->actslots ? m->acts[act].name : nullptr;
  gs_newdiagname = pm::procdata::DupText(name ? name : "");
  _sCww* const saved = gp_cww;
  gp_cww = nullptr;  // the new page takes no window's workspace
  const int made = new_app_diagram(m, kDiagDecomposition, 0, meth);
  gp_cww = g_cww = saved;
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  if (made < 0) return -1;
  m->dgrs[made].actid = act;
  m->dgrs[made].parent = ww->dgrid;
  return made;
}

// Border tunnel marks of a page (its own workspace or a stand-in).
void TunnelBorders(sModel* m, int d) {
  _sCww standIn;
  tunnel_border_arrows(WorkspaceOf(m, d, standIn));
}

// The other scenarios of an IDEF3 decomposition get the cut mark too.
void CutScenarios(sModel* m, int d) {
  const sDiagr& top = m->dgrs[d];
  if (top.meth != kMethIdef3) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& o = m->dgrs[i];
    if (i != d && DiagSlotInUse(o) && o.meth == kMethIdef3 && o.kind == kDiagDecomposition &&
        o.parent == top.parent && o.actid == top.actid)
      o.kind = kCut;
  }
}

// The segment marks of a page, kept for putting back.
struct SegmentMarks {
  sPage* page = nullptr;
  std::vector<BYTE> h, v;
  void Take(sPage* p) {
    page = p;
    for (int i = 0; p && p->hsegs && i < p->nhsegs; ++i) h.push_back(p->hsegs[i].labd);
    for (int i = 0; p && p->vsegs && i < p->nvsegs; ++i) v.push_back(p->vsegs[i].labd);
  }
  void Restore() const {
    if (!page) return;
    for (int i = 0; page->hsegs && i < page->nhsegs && i < static_cast<int>(h.size()); ++i)
      page->hsegs[i].labd = h[static_cast<std::size_t>(i)];
    for (int i = 0; page->vsegs && i < page->nvsegs && i < static_cast<int>(v.size()); ++i)
      page->vsegs[i].labd = v[static_cast<std::size_t>(i)];
  }
};

// The tunnel marks of a page's segment ends, kept for putting back on the
// segments that still stand on the same links.
struct EndMarks {
  struct Seg {
    int lnk;
    BYTE labd;
  };
  sPage* page = nullptr;
  std::vector<Seg> h, v;
  static constexpr BYTE kTunnels = kLabdSrcTunnel | kLabdSnkTunnel;
  void Take(sPage* p) {
    page = p;
    for (int i = 0; p && p->hsegs && i < p->nhsegs; ++i)
      h.push_back({p->hsegs[i].lnk, p->hsegs[i].labd});
    for (int i = 0; p && p->vsegs && i < p->nvsegs; ++i)
      v.push_back({p->vsegs[i].lnk, p->vsegs[i].labd});
  }
  template <class S>
  static void Put(S* segs, int n, const std::vector<Seg>& kept) {
    for (int i = 0; segs && i < n && i < static_cast<int>(kept.size()); ++i) {
      const Seg& k = kept[static_cast<std::size_t>(i)];
      if (!segs[i].live || segs[i].lnk != k.lnk) continue;
      segs[i].labd = static_cast<BYTE>((segs[i].labd & ~kTunnels) | (k.labd & kTunnels));
    }
  }
  void Restore() const {
    if (!page) return;
    Put(page->hsegs, page->nhsegs, h);
    Put(page->vsegs, page->nvsegs, v);
  }
};

// An arrow that meets a box on one of its four sides, by the arrow's name.
struct BoxArrow {
  int side;  // kConnInLeft, kConnInTop, kConnOutRight or kConnInBottom
  std::string name;
};

// The named arrows that meet the activity's box on the page, side by side
// in page order, the call arrow left out.
std::vector<BoxArrow> ArrowsAtBox(const sModel* m, const sPage* p, int act, int callSeg) {
  std::vector<BoxArrow> out;
  const auto add = [&](int conn, int lnk) {
    if (conn < kConnInLeft || conn > kConnInBottom) return;
    const int net = pm::procdata::LinkNet(p, lnk);
    const char* name =
        p->nets && net >= 0 && net < p->netslots ? ArrowName(m, p->nets[net].icom) : nullptr;
    if (!name || !*name) return;
    for (const BoxArrow& a : out)
      if (a.side == conn && a.name == name) return;
    out.push_back({conn, name});
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& g = p->hsegs[i];
    if (!g.live) continue;
    if (g.src_actid == act) add(g.src_conn, g.lnk);
    if (g.snk_actid == act) add(g.snk_conn, g.lnk);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& g = p->vsegs[i];
    if (!g.live || i == callSeg) continue;
    if (g.src_actid == act) add(g.src_conn, g.lnk);
    if (g.snk_actid == act) add(g.snk_conn, g.lnk);
  }
  return out;
}

// Whether a segment of the arrow named `name` on the page meets the activity.
bool ArrowMeets(const sModel* m, const sPage* p, const std::string& name, int act) {
  const auto named = [&](int lnk) {
    const int net = pm::procdata::LinkNet(p, lnk);
    const char* n =
        p->nets && net >= 0 && net < p->netslots ? ArrowName(m, p->nets[net].icom) : nullptr;
    return n && bstrcmpi(n, name.c_str()) == 0;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& g = p->hsegs[i];
    if (g.live && (g.src_actid == act || g.snk_actid == act) && named(g.lnk)) return true;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& g = p->vsegs[i];
    if (g.live && (g.src_actid == act || g.snk_actid == act) && named(g.lnk)) return true;
  }
  return false;
}

// The arrows of the split activity drawn on the new model's context page
// where the page does not show them yet (the border arrows of a copied
// decomposition may have put them there): each one straight from its side
// of the box to the border, the arrows of one side spread evenly along it,
// so that the A-0 shows what the box took in and gave out where it stood.
// An arrow the new model lacks is made.
void DrawContextArrows(sModel* m, int d, int box, std::vector<BoxArrow> arrows) {
  sDiagr& dg = m->dgrs[d];
  sPage* p = dg.page;
  if (!p || !p->dabs || box < 0 || box >= p->dabslots) return;
  const sDab b = p->dabs[box];
  std::erase_if(arrows, [&](const BoxArrow& a) { return ArrowMeets(m, p, a.name, b.actid); });
  const int left = 20, top = 20;
  const int right = p->xcells * 5 - 30, bottom = p->ycells * 5 - 30;
  const auto snap = [](int v) { return (v + 2) / 5 * 5; };
  for (int side = kConnInLeft; side <= kConnInBottom; ++side) {
    int n = 0;
    for (const BoxArrow& a : arrows) n += a.side == side;
    int k = 0;
    for (const BoxArrow& a : arrows) {
      if (a.side != side) continue;
      ++k;
      const int icom = ArrowNamed(m, a.name);
      const int link = icom >= 0 ? new_link(&dg, -1) : -1;
      if (link < 0) continue;
      sNet& net = p->nets[p->links[link].net];
      net.icom = icom;
      // A named net with its label placed beside its one segment (the kind
      // of that segment in the label flags), in the page's label font.
      net.fnt = p->lab_fnt;
      net.netflags |= 0x01;
      const bool across = side == kConnInLeft || side == kConnOutRight;
      const int at = across ? snap(b.rect[1] + k * (b.rect[3] - b.rect[1]) / (n + 1))
                            : snap(b.rect[0] + k * (b.rect[2] - b.rect[0]) / (n + 1));
      const bool out = side == kConnOutRight;
      const int mid =
          across ? snap(out ? (b.rect[2] + right) / 2 : (left + b.rect[0]) / 2)
                 : snap(side == kConnInTop ? (top + b.rect[1]) / 2 : (b.rect[3] + bottom) / 2);
      if (across) {
        sHseg g{};
        g.y = at;
        g.x1 = out ? b.rect[2] : left;
        g.x2 = out ? right : b.rect[0];
        g.lnk = link;
        g.src_conn = out ? side : kConnOpen;
        g.snk_conn = out ? kConnOpen : side;
        g.src_actid = out ? b.actid : -1;
        g.snk_actid = out ? -1 : b.actid;
        g.labd = static_cast<BYTE>(kLabdLabel | (out ? kLabdSnkBorder : kLabdSrcBorder));
        g.live = 1;
        add_hseg(&dg, &g);
        net.labflags = static_cast<BYTE>((net.labflags & ~0x03) | kSegH);
        net.lab_rect[0] = mid - 45, net.lab_rect[1] = at - 30;
        net.lab_rect[2] = mid + 45, net.lab_rect[3] = at - 10;
        net.zag_tx = mid, net.zag_ty = at - 10, net.zag_ax = mid, net.zag_ay = at;
      } else {
        sVseg g{};
        g.x = at;
        g.y1 = side == kConnInTop ? top : bottom;
        g.y2 = side == kConnInTop ? b.rect[1] : b.rect[3];
        g.lnk = link;
        g.src_conn = kConnOpen;
        g.snk_conn = side;
        g.src_actid = -1;
        g.snk_actid = b.actid;
        g.labd = static_cast<BYTE>(kLabdLabel | kLabdSrcBorder);
        g.live = 1;
        add_vseg(&dg, &g);
        net.labflags = static_cast<BYTE>((net.labflags & ~0x03) | kSegV);
        net.lab_rect[0] = at + 15, net.lab_rect[1] = mid - 10;
        net.lab_rect[2] = at + 105, net.lab_rect[3] = mid + 10;
        net.zag_tx = at + 15, net.zag_ty = mid, net.zag_ax = at, net.zag_ay = mid;
      }
    }
  }
}

// Whether the arrow holds anything of its own beyond its name: a page or a
// referent showing it, texts, UDP values or data usage rows.
bool ArrowHoldsMore(const sModel* m, int icom) {
  if (icom < 0 || icom >= m->icomslots || !m->icoms[icom].inuse) return true;
  if (icom_in_use(m, icom)) return true;
  const sIcom& a = m->icoms[icom];
  if ((a.defn && *a.defn) || a.notes || a.author || a.status || a.nudis > 0) return true;
  for (int i = 0; m->assocs && i < m->nassocs; ++i)
    if (m->assocs[i].icom == icom) return true;
  for (int i = 0; m->cruds && i < m->ncruds; ++i)
    if (m->cruds[i].icom == icom) return true;
  for (int i = 0; m->iruns && i < m->nirun; ++i)
    if (m->iruns[i].icom == icom) return true;
  return false;
}

}  // namespace

void OnSplitModel(CChildFrame* f) {
  _sCww* ww = f ? f->GetWorkspace() : nullptr;
  if (!ww || !ww->model || !ww->page || !ww->dgrs) return;
  sModel* m = ww->model;
  const HWND view = f->DiagramHwnd();
  const int start = ww->dgrid;
  if (HasCutPage(m)) {
    pm::platform::InformationBox(kSplitCutPage);
    return;
  }
  bool asked = false;
  // An arrow the user drew from the box's bottom to the border is the one
  // the split takes: it becomes the call arrow, and no second one is drawn
  // beside it.
  int drawnBelow = -1;
  if (g_edittype == kSelectedBox) {
    const int box = g_editidx;
    if (box < 0 || box >= ww->page->dabslots || !ww->page->dabs[box].inuse) return;
    if (!find_call_arrow(ww, ww->page->dabs[box].actid)) {
      drawnBelow = BorderArrowBelow(m, ww->page, box);
      const char* drawnName =
          drawnBelow >= 0 ? ArrowName(m, SegmentArrow(ww->page, drawnBelow)) : nullptr;
      if (drawnName == nullptr || !*drawnName) {
        std::string name;
        if (!SplitOptions(f, nullptr, true, &name) || name.empty()) return;
        asked = true;
        if (drawnBelow >= 0)
          NameArrowOf(ww, view, drawnBelow, ArrowNamed(m, name));
        else
          DrawCallArrow(ww, view, box, ArrowNamed(m, name));
      }
      if (drawnBelow >= 0) {
        g_edittype = kSelectedVseg;
        g_editidx = drawnBelow;
      }
    }
  } else if (g_edittype != kSelectedVseg) {
    return;
  }
  const int seg = g_editidx;
  const char* name = ArrowName(m, SegmentArrow(ww->page, seg));
  if (!name || !*name) {
    pm::platform::InformationBox(kSplitUnnamed);
    return;
  }
  const std::string modelName = name;
  if (!asked && !SplitOptions(f, modelName.c_str(), false, nullptr)) return;
  if (drawnBelow >= 0) MakeCallArrow(ww->page, drawnBelow);
  const int act = ww->page->vsegs[seg].src_actid;
  const int box = act >= 0 ? get_dab_of_actid(&ww->dgrs[start], act) : -1;
  if (act < 0 || box < 0) {
    pm::platform::InformationBox(kNoActivity);
    return;
  }
  const sDiagr& here = ww->dgrs[start];
  // What the A-0 of the new model shows of the box: its arrows and looks.
  const std::vector<BoxArrow> boxArrows = ArrowsAtBox(m, ww->page, act, seg);
  const sDab sourceBox = ww->page->dabs[box];
  int dec = DecompositionOf(m, act);
  // Without a decomposition only a context or decomposition page that is
  // no FEO diagram can lend one; elsewhere nothing is moved.
  if (dec < 0 && (here.sub != 0 || (here.kind != kDiagContext && here.kind != kDiagDecomposition)))
    return;
  const int savedMerge = g_mrgdicts;
  if (m->mflags & kModelMergeControl) {
    pack_crud_irun(m);
    RefreshDataUsage(m);
    g_mrgdicts = 1;
  }
  const BYTE currentKind = here.meth;
  bool temporary = false;
  if (dec < 0) {
    dec = TemporaryDecomposition(ww, box, act);
    temporary = dec >= 0;
    if (dec < 0) {
      g_mrgdicts = savedMerge;
      return;
    }
  }
  CutScenarios(m, dec);
  m->dgrs[dec].kind = kCut;
  m->dgrs[dec].parent = -1;
  TunnelBorders(m, dec);
  pm::diagramwin::mark_subtree_pages(m->dgrs, dec, m->dgrslots);
  dirty_dgr(m, start);

  // The new model with its context window, named by the call arrow.
  g_extype = NewModelKind(m->dgrs[dec].meth, currentKind);
  sModel* target = pm::shell::CreateNewModel(modelName.c_str());
  if (!target) {
    unmark_subtree_pages(m, start);
    g_mrgdicts = savedMerge;
    return;
  }
  // The pages keep their numbers as the source shows them: which numbers
  // are drawn, with which prefixes, by which numbering convention.
  target->showactnums = m->showactnums;
  target->diaprefixflg = m->diaprefixflg;
  target->actprefixflg = m->actprefixflg;
  target->actnumconv = m->actnumconv;
  target->dianumconv = m->dianumconv;
  farzfree(target->actprefix);
  target->actprefix = m->actprefix ? pm::procdata::DupText(m->actprefix) : nullptr;
  if (m->mflags & kModelMergeControl) {
    if (!(m->mflags & (kModelMergeMaster | kModelMergeSub))) clear_merge_marks(m);
    m->mflags |= kModelMergeMaster;
    target->mflags |= kModelMergeControl | kModelMergeSub;
  }
  const int context = get_context_dgrid(target);
  if (context >= 0) {
    farzfree(target->dgrs[context].usedat);
    target->dgrs[context].usedat = pm::procdata::DupText(m->name);
  }

  const int overwrite = g_ovwflg;
  const DWORD renames =
      target->mflags & (kModelNoArrowMerge | kModelNoDataStoreMerge | kModelNoExternalMerge);
  g_ovwflg = 1;
  target->mflags &= ~renames;
  const long copy = merge_model(target, m, act, 1, nullptr);
  g_ovwflg = overwrite;
  target->mflags |= renames;

  if (context >= 0) {
    sDiagr& ctx = target->dgrs[context];
    int moved = copy >= 0 ? target->dgrs[copy].actid : -1;
    if (copy >= 0) {
      target->dgrs[copy].kind = kDiagDecomposition;
      target->dgrs[copy].parent = context;
    }
    if (ctx.kind == kDiagContext && copy >= 0) ctx.actid = moved;
    sPage* cp = ctx.page;
    int first = -1;
    for (int b = 0; cp && cp->dabs && b < cp->dabslots && first < 0; ++b)
      if (cp->dabs[b].inuse) first = b;
    if (first >= 0) {
      if (moved < 0) {
        // Without a copied page the activity arrived through the
        // activity map (g_activid).
        moved = g_activid >= 0 ? g_activid : new_activ(target);
        if (ctx.kind == kDiagContext) ctx.actid = moved;
      }
      const int replaced = cp->dabs[first].actid;
      cp->dabs[first].actid = moved;
      // The box keeps the colours and style it had where it stood.
      sDab& shown = cp->dabs[first];
      shown.txtclr = sourceBox.txtclr;
      shown.bkclr = sourceBox.bkclr;
      shown.titleclr = sourceBox.titleclr;
      shown.drawstyle = sourceBox.drawstyle;
      shown.shape = sourceBox.shape;
      // The new model's own context activity is shown nowhere now.
      if (replaced != moved && replaced >= 0 && replaced < target->actslots &&
          !actid_in_use(target, replaced, 2))
        pm::dictionaries::DeleteActivity(target, replaced);
    }
    dirty_mod(target);
    unmark_subtree_pages(target, context);
    if (moved >= 0 && moved < target->actslots) {
      const int parent = ctx.actid;
      target->acts[moved].orig = parent == moved ? -1 : parent;
      target->acts[moved].num = -1;
    }
    renum_dgrs(target);
    nonfeo_win_titles(target);
    if (moved >= 0 && copy >= 0 && target->dgrs[copy].ww) {
      mk_border_segs(ctx.hwnd, target->dgrs[copy].ww);
      if (target->autoadj && first >= 0) SpreadBox(ctx.hwnd, first);
    }
    if (moved >= 0 && first >= 0) DrawContextArrows(target, context, first, boxArrows);
    InvalidateBoxes(target, ctx.hwnd, cp);
    if (temporary && copy >= 0) {
      del_diagri(target, static_cast<int>(copy));
      purge_unnamed_acts(target);
      reset_unused_activities(target);
      renum_dgrs(target);
      nonfeo_win_titles(target);
    }
  }
  // The new model's items were made with its empty context page: its trees
  // now show the pages and activities it holds.
  pm::diagramwin::RefillModelItems(target);

  // Back to the source: the view again, the moved pages gone.
  f->MDIActivate();
  gp_cm = m;
  gp_cww = g_cww = ww;
  g_substate = pm::procdata::kSubIdle;
  pm::shell::CurrentBoxDisplayHost().invalidDab(m, view, box);
  unmark_subtree_pages(m, start);
  del_child_diagrams(m, act, start);
  reset_unused_activities(m);
  renum_dgrs(m);
  nonfeo_win_titles(m);
  pm::shell::NodeTreeLayoutHost& layout = pm::shell::CurrentNodeTreeLayoutHost();
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind != kDiagNodeTree) continue;
    // An organization chart shows roles, which the split leaves where they
    // are: its page stays as the user laid it out.
    if (dg.meth == kMethOrgChart) continue;
    if (actid_in_use(m, dg.actid, 0)) {
      if (dg.ww) layout.layoutNodeTree(dg.ww);
    } else {
      del_diagri(m, d);
      reset_unused_activities(m);
    }
  }
  g_mrgdicts = savedMerge;
  g_cutpaste = -1;
  gp_cww = g_cww = ww;
  RefreshExplorer();
  if (view) InvalidateRect(view, nullptr, TRUE);
}

void OnMergeModel(CChildFrame* f) {
  _sCww* ww = f ? f->GetWorkspace() : nullptr;
  if (!ww || !ww->model || !ww->page || !ww->dgrs) return;
  sModel* t = ww->model;
  const HWND view = f->DiagramHwnd();
  const int here = ww->dgrid;
  sPage* page = ww->page;
  int act = -1, box = -1;
  if (g_edittype == kSelectedBox) {
    box = g_editidx;
    if (box < 0 || box >= page->dabslots || !page->dabs[box].inuse) return;
    act = page->dabs[box].actid;
    if (!find_call_arrow(ww, act)) {
      pm::platform::InformationBox(kNoCallArrow);
      return;
    }
  } else if (g_edittype == kSelectedVseg) {
    if (g_editidx < 0 || g_editidx >= page->nvsegs) return;
    act = page->vsegs[g_editidx].src_actid;
    box = act >= 0 ? get_dab_of_actid(&ww->dgrs[here], act) : -1;
    if (act < 0 || box < 0) {
      pm::platform::InformationBox(kNoActivity);
      return;
    }
  } else {
    return;
  }
  if (DecompositionOf(t, act) >= 0) {
    pm::platform::InformationBox(kDecomposed);
    return;
  }
  const int icom = SegmentArrow(page, g_editidx);
  const char* label = ArrowName(t, icom);
  if (!label || !*label) {
    pm::platform::InformationBox(kMergeUnnamed);
    return;
  }
  sModel* ref = nullptr;
  for (sModel* m = gp_modelhead; m && !ref; m = m->next)
    if (m != t && m->name && skipwhitecmpi(m->name, label) == 0) ref = m;
  if (!ref) {
    pm::platform::InformationBox(kNoModel);
    return;
  }
  const int refContext = get_context_dgrid(ref);
  const int refAct = refContext >= 0 ? ref->dgrs[refContext].actid : -1;
  const char* refName = refAct >= 0 && refAct < ref->actslots ? ref->acts[refAct].name : nullptr;
  const char* actName = t->acts[act].name;
  if (!refName || !actName || skipwhitecmpi(refName, actName) != 0) {
    pm::platform::InformationBox(kNamesDiffer);
    return;
  }
  pm::shell::CutPasteConfirm ask;
  ask.source = ref;
  ask.target = t;
  ask.prompt = kStrContinueMerge;
  ask.activity = refAct;
  ask.sourceDiagram = -1;
  ask.targetDiagram = -1;
  ask.flags = 1;
  if (!pm::shell::CurrentCutPasteConfirmHost().confirm(ask)) return;
  int top = -1;
  bool anyDecomposition = false;
  for (int d = 0; ref->dgrs && d < ref->dgrslots; ++d) {
    const sDiagr& dg = ref->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind != kDiagDecomposition) continue;
    anyDecomposition = true;
    if (top < 0 && dg.sub == 0 && dg.actid == refAct) top = d;
  }
  if (top >= 0 && ref->dgrs[top].meth == kMethIdef0 && ww->dgrs[here].meth != kMethIdef0) {
    pm::platform::InformationBox(kIdef0Only);
    return;
  }
  if (HasCutPage(ref)) {
    pm::platform::InformationBox(kSourceCut);
    return;
  }
  // Also when no decomposition shows the context activity: nothing to lend.
  if (!anyDecomposition || top < 0) {
    pm::platform::InformationBox(kNoDecompositions);
    return;
  }
  pm::shell::EntityMergeMaps maps;
  int dataUsage = 1;
  pm::platform::BeginWaitCursor();
  if (HasEntities(t) && HasEntities(ref)) dataUsage = build_entity_merge_maps(t, ref, &maps);
  pm::platform::EndWaitCursor();
  if (dataUsage == 0 && t->extrecs_on <= 0 && ref->extrecs_on <= 0 &&
      AfxMessageBox(LoadMsgStr(pm::uiresources::kStrImportedTevroDataTwo),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The model merged from is only read: the data usage check runs on the
  // target, before the merge and again once the copy stands in its place.
  const bool checkUsage = (ref->mflags & kModelMergeControl) != 0;
  if (checkUsage) RefreshDataUsage(t);
  sDiagr& topPage = ref->dgrs[top];
  const int topParent = topPage.parent;
  topPage.kind = kCut;
  // The box's arrows get tunnel marks only for the border arrows of the
  // merged page to find them; once those are laid, each end at the box is
  // given back the marks it had, so that a merge of a split-off page leaves
  // the arrows as they were before the split.
  EndMarks boxEnds;
  boxEnds.Take(page);
  if (topPage.meth != kMethIdef3 && topPage.meth != kMethSwimLane) tunnel_box_arrows(ww, act);
  SegmentMarks kept[2];
  kept[0].Take(topPage.page);
  if (topParent >= 0 && topParent < ref->dgrslots && DiagSlotInUse(ref->dgrs[topParent]))
    kept[1].Take(ref->dgrs[topParent].page);
  TunnelBorders(ref, top);
  CutScenarios(ref, top);
  pm::diagramwin::mark_subtree_pages(ref->dgrs, top, ref->dgrslots);

  page->dabs[box].actid = -1;
  const int parent = t->acts[act].orig;
  const int sibling = t->acts[act].num;
  const long copy = merge_model(t, ref, refAct, dataUsage, &maps);
  dirty_mod(t);
  int moved = copy >= 0 ? t->dgrs[copy].actid : g_activid;
  if (moved < 0 || moved >= t->actslots) moved = act;
  t->acts[moved].orig = parent;
  t->acts[moved].num = sibling;
  page->dabs[box].actid = moved;
  SetBoxType(&ww->dgrs[here], &t->acts[moved], ww->dgrs[here].meth == kMethDfd);
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i) {
    if (page->hsegs[i].src_actid == act) page->hsegs[i].src_actid = moved;
    if (page->hsegs[i].snk_actid == act) page->hsegs[i].snk_actid = moved;
  }
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i) {
    if (page->vsegs[i].src_actid == act) page->vsegs[i].src_actid = moved;
    if (page->vsegs[i].snk_actid == act) page->vsegs[i].snk_actid = moved;
  }
  if (copy >= 0) {
    for (int d = 0; d < t->dgrslots; ++d)
      if (DiagSlotInUse(t->dgrs[d]) && t->dgrs[d].kind == kCut && d != copy &&
          t->dgrs[d].meth == kMethIdef3 && t->dgrs[d].actid == moved)
        t->dgrs[d].parent = here;
    t->dgrs[copy].kind = kDiagDecomposition;
    t->dgrs[copy].parent = here;
  }
  unmark_subtree_pages(t, here);
  renum_dgrs(t);
  nonfeo_win_titles(t);
  if (copy >= 0 && t->dgrs[copy].ww) {
    mk_border_segs(view, t->dgrs[copy].ww);
    if (t->autoadj) SpreadBox(view, box);
  }
  boxEnds.Restore();
  gp_cm = t;
  gp_cww = g_cww = ww;
  InvalidateBoxes(t, view, page);
  g_substate = pm::procdata::kSubIdle;

  unmark_subtree_pages(ref, topParent);
  kept[0].Restore();
  kept[1].Restore();

  // The activities' node trees take in the merged activities; the
  // organization charts show roles, which the merge leaves as they were.
  relayout_node_trees(t, false);
  del_box_vseg_link(ww, moved, icom);
  // The call arrow named the model merged in; shown nowhere now and holding
  // nothing else, its name leaves the arrow dictionary.
  if (!ArrowHoldsMore(t, icom)) del_icom_if_unused(t, icom);
  if (checkUsage) {
    pack_crud_irun(t);
    RefreshDataUsage(t);
  }
  g_edittype = -1;
  g_editidx = -1;
  RefreshExplorer();
  if (view) InvalidateRect(view, nullptr, TRUE);
}

}  // namespace pm::modelfiles
