// Building the object tree of a model and committing it, against reading
// the same model file, for a small and a ten times larger model.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/module.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/xvpp.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_tree.h"

namespace {

// The static flag lets every benchmark reach this through ModelFile while the setup runs once per
// process. A second run would reset the library's data again between benchmarks.
void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::ResetProcData();
  pm::procdata::InstallHeapHooks();
  _rcInst = pm::platform::GetOrCreateModule("procdata_benchres");
  NGInit1();
}

// A model of `acts` activities spread over `dgrs` decompositions, with
// `segs` arrow segments, each its own link between two boxes.
std::string ModelFile(int acts, int dgrs, int segs) {
  Start();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_zq_" + std::to_string(acts) + ".xv1"))
          .string();
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  g_parentid = -1;
  g_parentdiagid = -1;
  new_api_diag(m, kDiagContext, 0, kMethIdef0);
  // Integer division drops any remainder, and dgrs must not be 0. For 1000 activities, 100
  // diagrams and 5000 segments this gives 10 boxes and 50 links per diagram; the larger size gives
  // the same 10 and 50, so only the number of diagrams grows.
  const int perDiagram = acts / dgrs;
  const int linksPerDiagram = segs / dgrs;
  for (int d = 0; d < dgrs; ++d) {
    g_parentid = -1;
    g_parentdiagid = 0;
    const int at = new_api_diag(m, kDiagDecomposition, 0, kMethIdef0);
    sPage* p = m->dgrs[at].page;
    std::vector<int> boxes;
    for (int b = 0; b < perDiagram; ++b) {
      const int a = new_activ(m);
      m->acts[a].inuse = 1;
      m->acts[a].orig = -1;
      // A page without a box table counts as 0 slots. The table grows by one slot per box, and the
      // reference to the new box is taken only after the growth, which may move the table.
      const int slots = p->dabs ? p->dabslots : 0;
      pm::procdata::GrowTable(p->dabs, slots, slots + 1);
      p->dabslots = slots + 1;
      sDab& box = p->dabs[slots];
      box.inuse = 1;
      box.actid = a;
      box.boxnum = b + 1;
      // Boxes are 40 wide with a gap of 20: box 0 spans x 40 to 80, box 1 spans 100 to 140.
      box.rect[0] = 40 + 60 * b;
      box.rect[1] = 100;
      box.rect[2] = 80 + 60 * b;
      box.rect[3] = 140;
      box.txtclr = box.bkclr = box.titleclr = 0xFF;
      ++p->ndabs;
      boxes.push_back(a);
    }
    for (int l = 0; l < linksPerDiagram; ++l) {
      const int link = new_link(&m->dgrs[at], -1);
      sHseg s{};
      // The segments lie below the boxes, which end at y 140, and are 5 apart: the first is at
      // 200, the fiftieth at 445.
      s.y = 200 + 5 * l;
      s.x1 = 20;
      s.x2 = 400;
      s.lnk = link;
      s.src_actid = s.snk_actid = -1;
      s.live = 1;
      add_hseg(&m->dgrs[at], &s);
    }
  }
  xvpp_write_model(m, path.c_str(), 2);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // The loop above moves only gp_modelhead, so gp_cm would otherwise still point to a freed model.
  gp_cm = nullptr;
  return path;
}

sModel* Read(const std::string& path) {
  xvpp_read_model(path.c_str());
  return gp_cm;
}

void Free() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
}

void BM_ReadModel(benchmark::State& state) {
  // The file is written before the loop, so its cost is not measured; freeing the model is kept
  // out of the timing as well.
  const std::string path =
      ModelFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read(path));
    state.PauseTiming();
    Free();
    state.ResumeTiming();
  }
}

void BM_GenerateTree(benchmark::State& state) {
  const std::string path =
      ModelFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    sModel* m = Read(path);
    state.ResumeTiming();
    // Timing covers the construction and the filling of the tree, not the read before it. The tree
    // is deleted before the model it was built on is freed.
    auto* zq = new ZQModel(m);
    GenerateZQModel(zq);
    benchmark::DoNotOptimize(zq);
    state.PauseTiming();
    state.counters["children"] = static_cast<double>(zq->GetChildCount());
    delete zq;
    Free();
    state.ResumeTiming();
  }
}

void BM_CommitTree(benchmark::State& state) {
  const std::string path =
      ModelFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    sModel* m = Read(path);
    auto* zq = new ZQModel(m);
    GenerateZQModel(zq);
    state.ResumeTiming();
    // Only the commit is timed. Its result replaces zq, and that pointer is the one counted and
    // deleted.
    zq = CommitZQModel(zq);
    state.PauseTiming();
    state.counters["children"] = static_cast<double>(zq->GetChildCount());
    delete zq;
    Free();
    state.ResumeTiming();
  }
}

// The arguments stand in the order ModelFile takes them: activities, diagrams, segments.
#define PM_ZQ_SIZES \
  ->Args({1000, 100, 5000})->Args({10000, 1000, 50000})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadModel) PM_ZQ_SIZES;
BENCHMARK(BM_GenerateTree) PM_ZQ_SIZES;
BENCHMARK(BM_CommitTree) PM_ZQ_SIZES;

}  // namespace
