#pragma once
// Hand-built models for the special diagram kinds: activities, boxes on
// diagram pages, decompositions, node tree and organization chart diagrams
// with their window workspaces, role dictionaries and swim lanes. Free of
// the test framework, so that the benchmarks build the same models.
#include <string>
#include <vector>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/uiresources.h"

namespace pm::test {

// The library as the main program starts it, measuring text on the
// measuring context of platform_gdi (8 units a character, 16 a line).
inline void StartChartLibrary() {
  pm::procdata::ResetProcData();
  pm::procdata::ResetHooks();
  pm::procdata::InstallHeapHooks();
  _rcInst = GetRC_Handle();
  for (auto [text, id] : {std::pair{&g_fa10, pm::uiresources::kStrFontArial13},
                          std::pair{&g_fa18, pm::uiresources::kStrFontArial24},
                          std::pair{&g_fc8, pm::uiresources::kStrFontCourierNew11},
                          std::pair{&g_fa10r, pm::uiresources::kStrFontArial13Rotated}})
    *text = pm::procdata::DupText(LoadMsgStr(id));
  g_skwdt = 1000;
  g_skhgt = 800;
  g_aawdt = 900;
  g_aahgt = 700;
  pm::procdata::SetFrameDCHost(nullptr);
  gs_OrgBoxDelimiter = pm::procdata::DupText(" -- ");
}

inline void StopChartLibrary() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = nullptr;
  gp_cww = nullptr;
  pm::procdata::ResetDrawAtState();
  pm::procdata::ResetProcData();
}

class ChartModel {
 public:
  explicit ChartModel(BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    m = gp_cm;
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(m, kDiagContext, 0, meth);
    m->actnumconv = 0;
    m->actprefixflg = 0;
    m->dianumconv = 0;
  }

  int Act(const char* name, BYTE boxtype = 1) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    m->acts[a].boxtype = boxtype;
    m->acts[a].orig = -1;
    m->acts[a].xref = -1;
    m->acts[a].clr[0] = m->acts[a].clr[1] = m->acts[a].clr[2] = 255;
    return a;
  }

  int Box(int dgrid, int actid) {
    sPage* p = m->dgrs[dgrid].page;
    if (p->ndabs >= p->dabslots) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->ndabs + 1, sizeof(sDab)));
      p->dabslots = p->ndabs + 1;
    }
    sDab& b = p->dabs[p->ndabs];
    b = sDab{};
    b.actid = actid;
    b.inuse = 1;
    return p->ndabs++;
  }

  // The decomposition of actid under diagram parent with boxes of acts.
  int Decompose(int actid, int parent, const std::vector<int>& acts, BYTE meth = kMethIdef0) {
    g_parentid = actid;
    g_parentdiagid = parent;
    const int d = new_base_diag(m, kDiagDecomposition, 0, meth);
    m->dgrs[d].actid = actid;
    m->dgrs[d].parent = parent;
    for (int a : acts) Box(d, a);
    return d;
  }

  // A node tree (meth 0) or organization chart (meth 4) diagram with a
  // window workspace of scroll step 20; the model frees the workspace.
  int TreeDiagram(int root, BYTE meth) {
    g_parentid = root;
    g_parentdiagid = -1;
    const int d = new_base_diag(m, kDiagNodeTree, 0, meth);
    m->dgrs[d].actid = root;
    auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
    ww->page = m->dgrs[d].page;
    ww->model = m;
    ww->dgrs = m->dgrs;
    ww->dgrid = d;
    ww->fsclnum = ww->fsclden = 20;
    m->dgrs[d].ww = ww;
    return d;
  }
  _sCww* Ww(int d) const { return m->dgrs[d].ww; }
  sNtree* Tree(int d) const { return m->dgrs[d].page->ntree; }

  // A role dictionary of the given role groups and roles (named G0.., R0..)
  // and resources (Res0..), without associations.
  // A new model's dictionary holds no roles, groups or resources yet.
  void Dictionary(int groups, int roles, int resources = 0) {
    long id = -1;
    for (int i = 0; i < groups; ++i)
      if (Dict()->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id))
        Dict()->GetRoleTypeList()->GetItemAt(id)->SetName("G" + std::to_string(id));
    for (int i = 0; i < roles; ++i)
      if (Dict()->GetRoleList()->AddItem(CRDRoleContext(), id))
        Dict()->GetRoleList()->GetItemAt(id)->SetName("R" + std::to_string(id));
    for (int i = 0; i < resources; ++i)
      if (Dict()->GetResourceList()->AddItem(CRDResourceContext(), id))
        Dict()->GetResourceList()->GetItemAt(id)->SetName("Res" + std::to_string(id));
  }
  CRDRoleDictionary* Dict() const { return m->role_dict; }
  long Assoc(long role, long group, long resource = -1) {
    Dict()->GetAssociationList()->AddAssociation(role, group, resource);
    return Dict()->GetAssociationList()->FindAssociation(role, group, resource);
  }

  // A swim lane diagram whose lanes come from role group `group`, with one
  // role lane per entry of roles.
  int LanePage(long group, const std::vector<int>& roles) {
    g_parentid = -1;
    g_parentdiagid = -1;
    const int d = new_base_diag(m, kDiagContext, 1, kMethSwimLane);
    sPage* p = m->dgrs[d].page;
    p->lanes_by_udf = 2;
    p->lane_udf = static_cast<int>(group);
    if (p->netslots < static_cast<int>(roles.size())) {
      p->nets = static_cast<sNet*>(farzrecalloc(p->nets, p->netslots, roles.size(), sizeof(sNet)));
      p->netslots = static_cast<int>(roles.size());
    }
    for (std::size_t k = 0; k < roles.size(); ++k) {
      p->nets[k].inuse = 1;
      p->nets[k].labflags = kNetLabelSwimLane;
      p->nets[k].icom = roles[k];
    }
    return d;
  }
  int LaneRole(int d, int k) const { return m->dgrs[d].page->nets[k].icom; }

  void SetRoles(int act, const std::vector<long>& ids) {
    sActiv& a = m->acts[act];
    a.extra = static_cast<DWORD*>(farzcalloc(ids.size(), sizeof(DWORD)));
    for (std::size_t k = 0; k < ids.size(); ++k) a.extra[k] = static_cast<DWORD>(ids[k]);
    a.nextra = static_cast<int>(ids.size());
  }

  sModel* m;
};

}  // namespace pm::test
