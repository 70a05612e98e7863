// Writing IDL text: a model of n / 10 diagrams, each with 10 boxes and 50
// arrow segments between them (1,000 diagrams, 10,000 activities and
// 50,000 segments at the largest size), through the CR LF stream into a
// file; reported in bytes per second with a complexity fit over n. The
// box-reference ordinals count the segments before each one on the same
// box side, so one box side with k arrows costs k * k: measured apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchmarks/idl_model.h"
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

using pm::bench::Box;
using pm::bench::Folder;
using pm::bench::MakeModel;
using pm::bench::Segment;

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
