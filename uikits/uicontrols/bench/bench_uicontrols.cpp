// The owner-drawn tree over its own lines: building and listing tens of
// thousands of nodes, searching all of them, and opening one large branch.
#include <benchmark/benchmark.h>

#include "uikits/uicontrols/kw_tree.h"

namespace {

// Branches of 100 children under the hidden root; n nodes in all.
void Fill(CKWTree& tree, int n) {
  tree.Reset(TRUE);
  for (int i = 0; i < n; ++i) {
    if (i % 101 == 0) {
      tree.Add(1, "branch", static_cast<QWORD>(i));
    } else {
      tree.Add(2, "leaf", static_cast<QWORD>(i));
    }
  }
}

void BM_BuildAndList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CKWTree tree;
  for (auto _ : state) {
    Fill(tree, n);
    tree.OpenAll();
    tree.Update();
    benchmark::DoNotOptimize(tree.GetLineCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_BuildAndList)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_FindMissingId(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CKWTree tree;
  Fill(tree, n);
  for (auto _ : state) benchmark::DoNotOptimize(tree.Find(QWORD{0xFFFFFFFFFFull}));
  state.SetComplexityN(n);
}
BENCHMARK(BM_FindMissingId)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// Opening and closing a branch of `n` children at the top of a listed tree.
void BM_ToggleLargeBranch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CKWTree tree;
  tree.Add(1, "big", 0);
  for (int i = 0; i < n; ++i) tree.Add(2, "child", static_cast<QWORD>(i + 1));
  tree.Add(1, "after", 0);
  tree.Update();
  for (auto _ : state) {
    tree.ToggleBranch(0);
    tree.ToggleBranch(0);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ToggleLargeBranch)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

}  // namespace
