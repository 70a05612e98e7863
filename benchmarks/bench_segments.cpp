// Point queries and segment inserts on one diagram page of n segments (half
// horizontal, half vertical, 5-unit long pieces at random grid points).
//
// Two page shapes: "Spread" grows the page with n so that a row holds about
// the same number of segments (a page drawn by people: more arrows, more
// room), and "Dense" keeps the page at 1000 x 1000 units, so that the rows
// fill up as n grows. A point query reads one row and one column through the
// row and column indexes, so its cost follows the row's population, not n:
// flat for Spread, growing with n / 200 for Dense. An insert finds its row by
// halving and then shifts the rest of the sorted table up by one record, so
// its cost is the shift (a memmove of up to n records).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_segments");
}

struct Page {
  sModel* model = nullptr;
  _sCww ww{};
  int side = 0;                             // page width and height in units
  std::vector<std::pair<int, int>> points;  // segment ends to query

  sDiagr* Dgr() { return &model->dgrs[0]; }
  sPage* P() { return model->dgrs[0].page; }

  ~Page() {
    model->dgrs[0].ww = nullptr;
    g_cww = nullptr;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
};

// A page of `side` units with n segments of one link.
std::unique_ptr<Page> MakePage(int n, int side, unsigned seed) {
  UseOwnSettingsFolder();
  auto page = std::make_unique<Page>();
  g_aawdt = g_skwdt = side;
  g_aahgt = g_skhgt = side;
  new_base_model(1, kMethIdef0, 0);
  page->model = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
  page->side = side;
  page->ww.page = page->P();
  page->ww.model = gp_cm;
  page->ww.dgrs = gp_cm->dgrs;
  page->ww.dgrid = 0;
  gp_cm->dgrs[0].ww = &page->ww;
  g_cww = &page->ww;
  g_xborder = g_yborder = side - 30;
  const int link = new_link(page->Dgr(), -1);
  std::mt19937 rng(seed);
  const int cells = side / 5 - 2;
  // Made in sorted order, so that building the page costs no shifting.
  std::vector<std::pair<int, int>> hs, vs;
  for (int i = 0; i < n; ++i) {
    const int a = static_cast<int>(rng() % cells) * 5, b = static_cast<int>(rng() % cells) * 5;
    (i % 2 ? hs : vs).push_back({a, b});
  }
  std::sort(hs.begin(), hs.end());
  std::sort(vs.begin(), vs.end());
  for (auto [a, b] : hs) {
    sHseg s{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
    add_hseg(page->Dgr(), &s);
    page->points.push_back({b + 5, a});
  }
  for (auto [a, b] : vs) {
    sVseg s{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
    add_vseg(page->Dgr(), &s);
    page->points.push_back({a, b + 5});
  }
  std::shuffle(page->points.begin(), page->points.end(), rng);
  return page;
}

// About 12 horizontal segments per row, like the Dense page at 5,000.
int SpreadSide(int n) { return (n / 25 + 2) * 5 > 400 ? (n / 25 + 2) * 5 : 400; }

template <int (*SideOf)(int)>
void BM_PointQueries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto page = MakePage(n, SideOf(n), 7);
  std::mt19937 rng(3);
  const int group = pm::procdata::LinkGroup(page->P(), 0);
  size_t k = 0;
  for (auto _ : state) {
    const auto [x, y] = page->points[k++ % page->points.size()];
    int ends = 0, starts = 0;
    benchmark::DoNotOptimize(chk_conn(x, y));
    benchmark::DoNotOptimize(count_conns(x, y, &ends, &starts));
    benchmark::DoNotOptimize(get_next_hconn(page->P(), x, y, -1, group));
    benchmark::DoNotOptimize(get_hfrontconn(x, y, -1, group));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * 4);
}

template <int (*SideOf)(int)>
void BM_HitTest(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto page = MakePage(n, SideOf(n), 7);
  size_t k = 0;
  for (auto _ : state) {
    const auto [x, y] = page->points[k++ % page->points.size()];
    int kind = 0;
    benchmark::DoNotOptimize(get_hit(0, x + 3, y + 3, 0, 1, 1, 0, 0, 1, &kind, nullptr));
  }
  state.SetComplexityN(n);
}

template <int (*SideOf)(int)>
void BM_InsertAndDelete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto page = MakePage(n, SideOf(n), 7);
  std::mt19937 rng(5);
  const int cells = page->side / 5 - 2;
  for (auto _ : state) {
    const int a = static_cast<int>(rng() % cells) * 5, b = static_cast<int>(rng() % cells) * 5;
    sHseg s{a, b, b + 5, 0, 0, 0, 0, -1, -1, {0, 0}, 0, 1};
    const int i = add_hseg(page->Dgr(), &s);
    del_hseg(page->Dgr(), i);
  }
  state.SetComplexityN(n);
}

int DenseSide(int) { return 1000; }

BENCHMARK(BM_PointQueries<SpreadSide>)
    ->Name("PointQueries/Spread")
    ->RangeMultiplier(2)
    ->Range(625, 20000)
    ->Complexity();
BENCHMARK(BM_PointQueries<DenseSide>)
    ->Name("PointQueries/Dense")
    ->RangeMultiplier(2)
    ->Range(625, 20000)
    ->Complexity();
BENCHMARK(BM_HitTest<SpreadSide>)
    ->Name("HitTest/Spread")
    ->RangeMultiplier(2)
    ->Range(625, 20000)
    ->Complexity();
BENCHMARK(BM_InsertAndDelete<SpreadSide>)
    ->Name("InsertAndDelete/Spread")
    ->RangeMultiplier(2)
    ->Range(625, 20000)
    ->Complexity();
BENCHMARK(BM_InsertAndDelete<DenseSide>)
    ->Name("InsertAndDelete/Dense")
    ->RangeMultiplier(2)
    ->Range(625, 20000)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
