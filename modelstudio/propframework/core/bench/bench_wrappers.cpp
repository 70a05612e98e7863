// The dictionary and sheet wrappers on large models: renaming an arrow with
// its nets moved across n diagrams (linear in nets), renaming an attribute
// among n attributes (linear: the sibling check reads every attribute) and
// building the role association table of n associations (n log n: a sort).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/propframework/core/arrow_wrappers.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "procdata/core/segrecords.h"

namespace {

using pm::test::ChartModel;

class BenchHandler : public XVArrowSheetHandler {
 public:
  void DoAction(int, int, int, int, pm::propframework::DiagramWindow*) override {}
  void AddNamedArrowPages() override {}
};

class WindowOf : public pm::propframework::DiagramWindow {
 public:
  WindowOf(sModel* m, int d) : m_(m), d_(d) {}
  sModel* GetModel() override { return m_; }
  sDiagr* GetDiagram() override { return &m_->dgrs[d_]; }
  sPage* GetPage() override { return m_->dgrs[d_].page; }
  int GetDiagramKind() override { return m_->dgrs[d_].meth; }
  sDab* GetDab(int) override { return nullptr; }
  sTxt* GetText(int) override { return nullptr; }
  void GetDabRect(RECT& rect, int) override { rect = RECT{}; }
  void SetModified() override {}
  void InvalidateRect(const RECT&, BOOL) override {}
  BOOL UpdateWindow() override { return TRUE; }

 private:
  sModel* m_;
  int d_;
};

// A link of a new net carrying icom on diagram d, one open segment at y.
int ArrowLink(sModel* m, int d, int icom, int y) {
  const int link = new_link(&m->dgrs[d], -1);
  sPage* p = m->dgrs[d].page;
  p->nets[p->links[link].net].icom = icom;
  sHseg s{};
  s.y = y;
  s.x1 = 100;
  s.x2 = 300;
  s.lnk = link;
  s.src_conn = s.snk_conn = 5000;
  s.src_actid = s.snk_actid = -1;
  s.live = 1;
  add_hseg(&m->dgrs[d], &s);
  return link;
}

int SegOf(const sPage* p, int link) {
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == link) return i;
  return -1;
}

// n decomposition diagrams, each with a net of arrow A and four nets of
// other arrows; the nets of A move to B and back, one rename a round.
void BM_RenameAllAcrossDiagrams(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    sModel* m = cm.m;
    const int n = static_cast<int>(state.range(0));
    const int a = new_icom(m), b = new_icom(m);
    m->icoms[a].name = pm::procdata::DupText("Order");
    m->icoms[b].name = pm::procdata::DupText("Goods");
    std::vector<int> others;
    for (int k = 0; k < 4; ++k) others.push_back(new_icom(m));
    const int root = cm.Act("Root");
    cm.Box(0, root);
    int firstLink = -1, firstDgr = -1;
    for (int i = 0; i < n; ++i) {
      const int d = cm.Decompose(root, 0, {cm.Act("Step")});
      auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
      ww->page = m->dgrs[d].page;
      ww->model = m;
      ww->dgrs = m->dgrs;
      ww->dgrid = d;
      m->dgrs[d].ww = ww;
      const int link = ArrowLink(m, d, a, 100);
      for (int k = 0; k < 4; ++k) ArrowLink(m, d, others[k], 200 + 50 * k);
      if (firstDgr < 0) {
        firstDgr = d;
        firstLink = link;
      }
    }
    g_cww = m->dgrs[firstDgr].ww;
    BenchHandler handler;
    WindowOf window(m, firstDgr);
    int round = 0;
    for (auto _ : state) {
      sPage* p = m->dgrs[firstDgr].page;
      pm::propframework::ArrowSegmentHit hit;
      hit.icom = p->nets[p->links[firstLink].net].icom;
      hit.seg = SegOf(p, firstLink);
      hit.chgscope = 1;
      XVArrowWrapper w(&handler, 14188, &window, m, hit);
      w.AcceptListName("", hit.icom == a ? b : a);
      benchmark::DoNotOptimize(w.SetArrowName(round++ % 2 ? "Order" : "Goods", TRUE));
      for (int i = 1; i < m->ndgrs; ++i) m->dgrs[i].inuse &= static_cast<BYTE>(~0x60);
    }
    state.SetComplexityN(n);
    g_cww = nullptr;
  }
  pm::test::StopChartLibrary();
}

// n attributes over n / 100 entities, filled straight into the tables.
void BM_AttributeRename(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    sModel* m = cm.m;
    const int n = static_cast<int>(state.range(0));
    const int entities = n / 100;
    // The new model's small tables make way for the large ones.
    farzfree(m->ents);
    farzfree(m->atts);
    farzfree(m->att_ids);
    m->ents = static_cast<sEnt*>(farzmalloc(sizeof(sEnt) * entities));
    m->entslots = m->nents = entities;
    for (int e = 0; e < entities; ++e) {
      m->ents[e].eflags = kEntityInUse;
      m->ents[e].tvsrc = -1;
      m->ents[e].xvonly = 1;
    }
    m->atts = static_cast<sEA*>(farzmalloc(sizeof(sEA) * n));
    m->att_ids = static_cast<PtUCObjectId**>(farzmalloc(sizeof(PtUCObjectId*) * n));
    m->attslots = m->natts = n;
    char name[32];
    for (int i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "ATT%06d", i);
      m->atts[i].name = pm::procdata::DupText(name);
      m->atts[i].ent = i % entities;
      m->atts[i].eflags = kEntityInUse;
      m->atts[i].xvonly = 1;
    }
    AttributeDTWrapper w(m);
    w.SetObjectId(0);
    int round = 0;
    for (auto _ : state) benchmark::DoNotOptimize(w.SetName(round++ % 2 ? "KEY.A" : "KEY.B"));
    state.SetComplexityN(n);
  }
  pm::test::StopChartLibrary();
}

// n plain memberships of n roles in n / 10 role groups, named out of order.
void BM_RoleAssociationTable(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    sModel* m = cm.m;
    CRDRoleDictionary* dict = m->role_dict;
    const int n = static_cast<int>(state.range(0));
    long id = -1;
    char name[32];
    for (int g = 0; g < n / 10; ++g) {
      dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id);
      std::snprintf(name, sizeof name, "Group %05d", (g * 7919) % (n / 10));
      dict->GetRoleTypeList()->GetItemAt(id)->SetName(name);
    }
    for (int r = 0; r < n; ++r) {
      dict->GetRoleList()->AddItem(CRDRoleContext(), id);
      std::snprintf(name, sizeof name, "Role %06d", (r * 104729) % n);
      dict->GetRoleList()->GetItemAt(id)->SetName(name);
      dict->GetAssociationList()->AddAssociation(r, r % (n / 10), -1);
    }
    gp_cm = m;
    for (auto _ : state) {
      BuildRoleAssociationTable();
      benchmark::DoNotOptimize(GetRoleAssociationCount());
    }
    FreeRoleAssociationTable();
    state.SetComplexityN(n);
  }
  pm::test::StopChartLibrary();
}

BENCHMARK(BM_RenameAllAcrossDiagrams)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttributeRename)
    ->Arg(5000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoleAssociationTable)
    ->Arg(500)
    ->Arg(5000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
