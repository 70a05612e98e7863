// The arrow data network over a large model: building it, migrating the
// data (commit) and writing them back (store), at a quarter, half and the
// whole of 1,000 diagrams, 50,000 segments, 10,000 arrows and 50,000
// associations; and the lookup in one association set.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "modelstudio/arrows/core/arrow_network.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace {

// A model whose tables are vectors of this object (the network only reads
// them, and the store writes into the association table).
struct BigModel {
  sModel model{};
  std::vector<sIcom> icoms;
  std::vector<sDiagr> dgrs;
  std::vector<sPage> pages;
  std::vector<std::vector<sNet>> nets;
  std::vector<std::vector<sNlink>> links;
  std::vector<std::vector<sHseg>> hsegs;
  std::vector<std::vector<sVseg>> vsegs;
  sAssoc* assocs = nullptr;  // the store may grow it: the library's heap
  int nAssocs = 0;
  std::vector<sEnt> ents;
  std::vector<char> names;

  // Per diagram: 10 joins of two arrows into a third, 5 segments each.
  explicit BigModel(int diagrams) {
    const int arrows = diagrams * 10, associations = diagrams * 50, entities = 200;
    icoms.assign(arrows, sIcom{});
    for (auto& a : icoms) a.inuse = 1;
    ents.assign(entities, sEnt{});
    dgrs.assign(diagrams, sDiagr{});
    pages.assign(diagrams, sPage{});
    nets.resize(diagrams);
    links.resize(diagrams);
    hsegs.resize(diagrams);
    vsegs.resize(diagrams);
    std::mt19937 random(7);
    for (int d = 0; d < diagrams; ++d) {
      sDiagr& dg = dgrs[d];
      dg.inuse = 1;
      dg.kind = d == 0 ? kDiagContext : kDiagDecomposition;
      dg.actid = d;
      dg.meth = kMethIdef0;
      dg.page = &pages[d];
      auto& n = nets[d];
      auto& l = links[d];
      n.push_back(sNet{});
      n[0].inuse = 1;
      n[0].icom = -1;
      n[0].pnet = 0;
      for (int j = 0; j < 10; ++j) {
        const int px = 100 + 50 * j, py = 300;
        for (int k = 0; k < 3; ++k) {
          // Mostly the diagram's own arrows, a few shared with the next one.
          const int arrow = (d * 10 + static_cast<int>(random() % 12)) % arrows;
          sNet net{};
          net.inuse = 1;
          net.icom = arrow;
          net.pnet = 0;
          n.push_back(net);
          sNlink link{};
          link.inuse = 1;
          link.net = static_cast<int>(n.size()) - 1;
          l.push_back(link);
          const int lnk = static_cast<int>(l.size()) - 1;
          auto h = [&](int y, int x1, int x2, int c1, int a1, int c2, int a2) {
            sHseg s{};
            s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = lnk, s.live = 1;
            s.src_conn = c1, s.src_actid = a1, s.snk_conn = c2, s.snk_actid = a2;
            hsegs[d].push_back(s);
          };
          auto v = [&](int x, int y1, int y2, int c1, int a1, int c2, int a2) {
            sVseg s{};
            s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = lnk, s.live = 1;
            s.src_conn = c1, s.src_actid = a1, s.snk_conn = c2, s.snk_actid = a2;
            vsegs[d].push_back(s);
          };
          if (k < 2) {  // in: from a box, a bend, into the point
            h(py - 100 - 10 * k, px - 40, px, 1, 0, 0, -1);
            v(px, py - 100 - 10 * k, py, 0, -1, -1, -1);
          } else {  // out: from the point to a box
            h(py, px, px + 40, -1, -1, 1, 0);
          }
        }
      }
      sPage& p = pages[d];
      p.nets = n.data();
      p.netslots = p.nnets = static_cast<int>(n.size());
      p.links = l.data();
      p.linkslots = p.nlinks = static_cast<int>(l.size());
      p.hsegs = hsegs[d].data();
      p.hsegslots = p.nhsegs = static_cast<int>(hsegs[d].size());
      p.vsegs = vsegs[d].data();
      p.vsegslots = p.nvsegs = static_cast<int>(vsegs[d].size());
    }
    assocs = static_cast<sAssoc*>(farzcalloc(associations, sizeof(sAssoc)));
    for (int i = 0; i < associations; ++i)
      assocs[i] = {i % arrows, static_cast<int>(random() % entities), -1, 0};
    nAssocs = associations;
    model.icoms = icoms.data();
    model.icomslots = model.nicoms = arrows;
    model.dgrs = dgrs.data();
    model.dgrslots = model.ndgrs = diagrams;
    model.actslots = model.nacts = diagrams;
    model.assocs = assocs;
    model.assocslots = model.nassocs = associations;
    model.ents = ents.data();
    model.entslots = model.nents = entities;
  }
  ~BigModel() {
    farzfree(model.assocs);
    farzfree(model.assoc_ids);
  }
  int Segments() const { return static_cast<int>(pages.size()) * 50; }
};

void Run(benchmark::State& state, bool commit, bool store) {
  BigModel big(static_cast<int>(state.range(0)));
  gp_cm = &big.model;
  for (auto _ : state) {
    build_arrow_network();
    if (commit) {
      char* text = commit_arrow_network();
      benchmark::DoNotOptimize(text);
      farzfree(text);
    }
    if (store) store_arrow_network();
    free_arrow_network();
  }
  gp_cm = nullptr;
  state.SetComplexityN(big.Segments());
  state.counters["segments"] = big.Segments();
  state.counters["associations"] = big.nAssocs;
}

void BM_Build(benchmark::State& s) { Run(s, false, false); }
void BM_BuildCommit(benchmark::State& s) { Run(s, true, false); }
void BM_BuildCommitStore(benchmark::State& s) { Run(s, true, true); }
BENCHMARK(BM_Build)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BuildCommit)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildCommitStore)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One lookup in a set of n pairs.
void BM_SetLookup(benchmark::State& state) {
  pm::arrows::AssocSet set;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) set.Insert({i / 4, i % 4 - 1});
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.Contains({(i * 7919) % (n / 4 + 1), 0}));
    ++i;
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SetLookup)->RangeMultiplier(8)->Range(8, 1 << 18)->Complexity(benchmark::oLogN);

}  // namespace

BENCHMARK_MAIN();
