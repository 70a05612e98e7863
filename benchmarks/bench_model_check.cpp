// The model check on a model of 10,000 activities (and a complexity fit up
// to 40,000): six boxes per decomposition, joined left to right by named
// arrows with their labels, as a commit would check it; beside it a plain
// walk over the same tables (every record read once, nothing judged), the
// floor the check cannot go below.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_check.h"
#include "procdata/core/objects.h"

namespace {

using pm::bench::kFanout;
constexpr int kActivities = 10000;

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  char folder[] = "/tmp/bench_model_check_XXXXXX";
  if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
}

std::string NameOf(int i) { return "Activity " + std::to_string(i); }

template <typename T>
T* Table(int n) {
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(n > 0 ? n : 1), sizeof(T)));
}

// The big model made whole: boxes with sizes, parents that show the boxes
// they decompose, and on each page an arrow from each box into the next.
class CheckedModel : public pm::bench::BigModel {
 public:
  explicit CheckedModel(int n)
      : pm::bench::BigModel((UseOwnSettingsFolder(), n), NameOf, [](int) -> BYTE { return 1; }) {
    sModel* m = get();
    for (int d = 0; d < m->dgrslots; ++d) {
      sDiagr& dg = m->dgrs[d];
      if (!DiagSlotInUse(dg) || !dg.page) continue;
      // Activity p is shown on its parent activity's decomposition.
      if (dg.kind == kDiagDecomposition && dg.actid > 0)
        dg.parent = m->dgrslots - Parents(n) + (dg.actid - 1) / kFanout;
      Lay(m, dg.page);
    }
  }

 private:
  static int Parents(int n) { return (n - 1 + kFanout - 1) / kFanout; }

  // Boxes 140 x 70 in a row; box k's right side joined to box k + 1's left.
  static void Lay(sModel* m, sPage* p) {
    p->xcells = 400;
    p->ycells = 200;
    const int boxes = p->ndabs;
    for (int b = 0; b < boxes; ++b) {
      sDab& box = p->dabs[b];
      box.rect[0] = 50 + b * 250;
      box.rect[1] = 300;
      box.rect[2] = box.rect[0] + 140;
      box.rect[3] = 370;
      box.txtclr = box.bkclr = box.titleclr = 255;
    }
    const int arrows = boxes > 1 ? boxes - 1 : 0;
    farzfree(p->links);
    farzfree(p->nets);
    farzfree(p->hsegs);
    p->links = Table<sNlink>(arrows);
    p->linkslots = arrows > 0 ? arrows : 1;
    p->nets = Table<sNet>(arrows);
    p->netslots = arrows > 0 ? arrows : 1;
    p->hsegs = Table<sHseg>(arrows);
    p->hsegslots = arrows > 0 ? arrows : 1;
    p->nlinks = p->nnets = p->nhsegs = arrows;
    for (int k = 0; k < arrows; ++k) {
      const int icom = new_icom(m);
      m->icoms[icom].name = pm::procdata::DupText(("Flow " + std::to_string(icom)).c_str());
      sNet& net = p->nets[k];
      net.inuse = 1;
      net.icom = icom;
      net.pnet = k;
      net.clr[0] = net.clr[1] = net.clr[2] = 255;
      const sDab& from = p->dabs[k];
      const sDab& to = p->dabs[k + 1];
      net.zag_ax = (from.rect[2] + to.rect[0]) / 2;
      net.zag_ay = 335;
      sNlink& link = p->links[k];
      link.inuse = 1;
      link.net = k;
      link.labref = -1;
      sHseg& s = p->hsegs[k];
      s.y = 335;
      s.x1 = from.rect[2];
      s.x2 = to.rect[0];
      s.lnk = k;
      s.src_conn = 5;
      s.snk_conn = 3;
      s.src_actid = from.actid;
      s.snk_actid = to.actid;
      s.live = 1;
    }
  }
};

void BM_CheckModel(benchmark::State& state) {
  CheckedModel model(static_cast<int>(state.range(0)));
  const auto faults = pm::procdata::CheckModel(*model.get());
  if (!faults.empty()) {
    state.SkipWithError(pm::procdata::DescribeModelFaults(faults, 3).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pm::procdata::CheckModel(*model.get()).size());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckModel)
    ->Arg(kActivities)
    ->Arg(2 * kActivities)
    ->Arg(4 * kActivities)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Every record the check reads, each read once and summed: the tables'
// own cost of one pass.
long Walk(const sModel& m) {
  long sum = 0;
  for (int i = 0; i < m.actslots; ++i) {
    const sActiv& a = m.acts[i];
    sum += a.inuse + a.kind + a.orig + a.ncosts + a.nudis + a.clr[0];
  }
  for (int i = 0; i < m.icomslots; ++i) sum += m.icoms[i].inuse + m.icoms[i].nudis;
  for (int d = 0; d < m.dgrslots; ++d) {
    const sDiagr& dg = m.dgrs[d];
    sum += dg.inuse + dg.actid + dg.parent;
    const sPage* p = dg.page;
    if (!DiagSlotInUse(dg) || !p) continue;
    for (int b = 0; p->dabs && b < p->dabslots; ++b)
      sum += p->dabs[b].actid + p->dabs[b].rect[2] + p->dabs[b].fnt + p->dabs[b].bkclr;
    for (int l = 0; p->links && l < p->linkslots; ++l) sum += p->links[l].net;
    for (int n = 0; p->nets && n < p->netslots; ++n) sum += p->nets[n].icom + p->nets[n].zag_ax;
    for (int s = 0; p->hsegs && s < p->nhsegs; ++s)
      sum += p->hsegs[s].x1 + p->hsegs[s].x2 + p->hsegs[s].src_conn + p->hsegs[s].snk_actid;
    for (int s = 0; p->vsegs && s < p->nvsegs; ++s)
      sum += p->vsegs[s].y1 + p->vsegs[s].y2 + p->vsegs[s].src_conn + p->vsegs[s].snk_actid;
  }
  return sum;
}

void BM_PlainWalk(benchmark::State& state) {
  CheckedModel model(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Walk(*model.get()));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainWalk)
    ->Arg(kActivities)
    ->Arg(2 * kActivities)
    ->Arg(4 * kActivities)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
