// The tree model at explorer scale and beyond: building by appends, walking
// every item's structure, edits in the middle followed by a query, and a
// batch of inserts at one place as a fill does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/qt/treemodel.h"

using pm::platform::ui::TreeModel;

namespace {

void Build(TreeModel& m, int count) {
  unsigned x = 7;
  int level = 0;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    int step = static_cast<int>((x >> 16) % 4);
    if (i == 0) {
      level = 0;
    } else if (step == 0 && level < 5) {
      ++level;
    } else if (step >= 2) {
      level = std::max(0, level - static_cast<int>((x >> 20) % 3));
    }
    m.AddItem(level, "item " + std::to_string(i), i);
  }
}

void BM_TreeBuild(benchmark::State& state) {
  for (auto _ : state) {
    TreeModel m;
    Build(m, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(m.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeBuild)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_TreeWalk(benchmark::State& state) {
  TreeModel m;
  Build(m, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    long long sum = 0;
    for (int i = 0; i < m.Count(); ++i) {
      sum += m.Level(i) + m.Parent(i) + m.NextSibling(i) + m.Data(i) +
             static_cast<long long>(m.Text(i).size());
    }
    for (int r = 0; r >= 0; r = m.NextSibling(r)) sum += m.FirstChild(r);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeWalk)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Expanding every item and counting the rows shown.
void BM_TreeExpandAllAndRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TreeModel m;
    Build(m, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    m.Expand(0, true, true);
    benchmark::DoNotOptimize(m.RowCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeExpandAllAndRows)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One insert in the middle, then a parent query (which rebuilds the index).
void BM_TreeMiddleInsertAndQuery(benchmark::State& state) {
  TreeModel m;
  Build(m, static_cast<int>(state.range(0)));
  const int pos = m.Count() / 2;
  for (auto _ : state) {
    m.InsertItem(pos, m.Level(pos - 1) + 1, "inserted");
    benchmark::DoNotOptimize(m.Parent(pos));
    m.DeleteItem(pos);
  }
}
BENCHMARK(BM_TreeMiddleInsertAndQuery)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A fill of 1,000 items at the front of a tree, redraw off.
void BM_TreeFillAtFront(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TreeModel m;
    Build(m, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    m.SetRedraw(false);
    m.InsertItem(0, 0, "model");
    for (int i = 1; i < 1000; ++i) m.InsertItem(i, 1 + (i + 1) % 2, "activity");
    m.SetRedraw(true);
    benchmark::DoNotOptimize(m.RowCount());
  }
}
BENCHMARK(BM_TreeFillAtFront)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
