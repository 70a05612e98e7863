// Writing IDL text: a model of n / 10 diagrams, each with 10 boxes and 50
// arrow segments between them (1,000 diagrams, 10,000 activities and
// 50,000 segments at the largest size), through the CR LF stream into a
// file; reported in bytes per second with a complexity fit over n. The
// box-reference ordinals count the segments before each one on the same
// box side, so one box side with k arrows costs k * k: measured apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "modelstudio/exchange/core/idl_stream.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/uiresources.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/bench_idl_writer_XXXXXX";
    std::string f = mkdtemp(name) ? name : "/tmp";
    setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    for (char** text : {&g_fa10, &g_fa18, &g_fc8, &g_fa10r})
      *text = pm::procdata::DupText("-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial");
    g_aawdt = 1000;
    g_aahgt = 800;
    return f;
  }();
  return folder;
}

int Box(sPage* p, int act, int l, int t) {
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
  sDab& b = p->dabs[p->dabslots];
  b.inuse = 1;
  b.actid = act;
  b.rect[0] = l;
  b.rect[1] = t;
  b.rect[2] = l + 60;
  b.rect[3] = t + 60;
  ++p->ndabs;
  return p->dabslots++;
}

void Segment(sDiagr* d, int y, int x1, int x2, int link, int src, int snk) {
  sHseg s{};
  s.y = y;
  s.x1 = x1;
  s.x2 = x2;
  s.lnk = link;
  s.src_conn = kConnOutRight;
  s.snk_conn = kConnInLeft;
  s.src_actid = src;
  s.snk_actid = snk;
  s.live = 1;
  add_hseg(d, &s);
}

// n activities: the context diagram's top activity and n / 10 diagrams of
// 10 boxes whose neighbours are joined by 50 arrows in all.
sModel* MakeModel(int n) {
  Folder();
  g_parentid = g_parentdiagid = -1;
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  new_api_diag(m, kDiagContext, 0, kMethIdef0);
  const int top = new_activ(m);
  m->acts[top].name = pm::procdata::DupText("Top");
  m->dgrs[0].actid = top;
  Box(m->dgrs[0].page, top, 300, 300);
  for (int g = 0; g < n / 10; ++g) {
    g_parentid = top;
    g_parentdiagid = 0;
    const int di = new_api_diag(m, kDiagDecomposition, 0, kMethIdef0);
    sDiagr* d = &m->dgrs[di];
    d->actid = top;
    d->page->aawdt = 1000;
    d->page->aahgt = 800;
    int acts[10];
    for (int b = 0; b < 10; ++b) {
      acts[b] = new_activ(m);
      m->acts[acts[b]].name =
          pm::procdata::DupText(("Activity " + std::to_string(g * 10 + b)).c_str());
      Box(d->page, acts[b], 20 + 95 * b, 100);
    }
    const int net = new_net(d);
    const int icom = new_icom(m);
    m->icoms[icom].name = pm::procdata::DupText(("Arrow " + std::to_string(g)).c_str());
    d->page->nets[net].icom = icom;
    for (int k = 0; k < 50; ++k) {
      const int b = k % 9;
      const int link = new_link(d, net);
      Segment(d, 105 + 10 * (k / 9), 80 + 95 * b, 115 + 95 * b, link, acts[b], acts[b + 1]);
    }
  }
  return m;
}

void Write(benchmark::State& state, sModel* m) {
  const std::string path = Folder() + "/bench.idl";
  std::size_t bytes = 0;
  for (auto _ : state) {
    pm::exchange::CrLfFile file;
    file.Open(path);
    pm::procdata::ResetIdlColumn();
    gp_cm = m;
    write_idl_model(file.Stream());
    file.Close();
    bytes += static_cast<std::size_t>(std::filesystem::file_size(path));
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_WriteIdlModel(benchmark::State& state) {
  sModel* m = MakeModel(static_cast<int>(state.range(0)));
  Write(state, m);
  state.SetComplexityN(state.range(0));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}
BENCHMARK(BM_WriteIdlModel)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One diagram whose one box side takes k arrows: each box reference counts
// the segments before it on that side.
void BM_BoxReferenceOrdinals(benchmark::State& state) {
  Folder();
  const int k = static_cast<int>(state.range(0));
  g_parentid = g_parentdiagid = -1;
  g_aahgt = 5 * k + 100;  // rows for every arrow
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  new_api_diag(m, kDiagContext, 0, kMethIdef0);
  sDiagr* d = &m->dgrs[0];
  d->page->aawdt = 1000;
  d->page->aahgt = g_aahgt;
  g_aahgt = 800;
  const int a = new_activ(m);
  const int b = new_activ(m);
  m->dgrs[0].actid = a;
  sPage* p = d->page;
  Box(p, a, 100, 0);
  Box(p, b, 500, 0);
  p->dabs[0].rect[3] = p->dabs[1].rect[3] = 5 * k + 10;
  const int net = new_net(d);
  for (int i = 0; i < k; ++i) Segment(d, 5 + 5 * i, 160, 500, new_link(d, net), a, b);
  Write(state, m);
  state.SetComplexityN(k);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}
BENCHMARK(BM_BoxReferenceOrdinals)
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
