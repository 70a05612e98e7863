// Building a library tree: 20,000 catalogue rows (libraries, models and
// their diagrams, in id order as the catalogue query returns them) should
// cost at most 10 times the same over 2,000 rows; the shuffled runs show
// the same in a random row order. Before timing, each tree is checked against the
// row-by-row scan the tree order is defined by (every output row scans all
// input rows for its children), row for row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "repository/repocore/library_tree.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr LONG kLib = 2, kModel = 3, kDiagram = 4;

struct Row {
  LONG id, classId, container, context;
};

std::vector<Row> MakeRows(int n, bool shuffle) {
  std::vector<Row> rows;
  const int libraries = n / 100 > 0 ? n / 100 : 1;
  LONG next = 1;
  for (int l = 0; l < libraries; ++l) rows.push_back({next++, kLib, 0, 0});
  std::uint32_t seed = 12345;
  auto random = [&seed] { return seed = seed * 1103515245u + 12345u; };
  while (static_cast<int>(rows.size()) < n) {
    const LONG library = 1 + static_cast<LONG>(random() % libraries);
    const LONG model = next++;
    rows.push_back({model, kModel, library, 0});
    for (int d = 0; d < 4 && static_cast<int>(rows.size()) < n; ++d)
      rows.push_back({next++, kDiagram, model, library});
  }
  // In id order, as "Repository Map To Diagrams" returns them; with the
  // shuffle argument in a fixed random order (parents after children too).
  if (shuffle)
    for (size_t i = rows.size(); i > 1; --i) std::swap(rows[i - 1], rows[random() % i]);
  return rows;
}

HRTM MakeInput(const std::vector<Row>& rows) {
  const char* const names[] = {
      "Object Id",  "Object Name", "Class Id",   "Container Id", "Entity Count", "Object Count",
      "Created",    "Created By",  "Updated",    "Updated By",   "Is Archive",   "Description",
      "Model Type", "Origin Id",   "Context Id", "Version",      "Master Id",    "Is Template"};
  const int types[] = {1, 2, 0, 1, 1, 1, 3, 2, 3, 2, 0, 2, 0, 4, 1, 1, 1, 1};
  const HRTM t = rtm_create("Catalogue", 20, 18);
  for (int c = 0; c < 18; ++c) {
    const int col = rtm_col_add(t, types[c], names[c]);
    if (c >= 4 && c != 14) rtm_col_init_null(t, col);
  }
  for (const Row& r : rows) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(r.id));
    rtm_row_set(t, row, 1, RtmValue::Text("object"));
    rtm_row_set(t, row, 2, RtmValue::Number(r.classId));
    rtm_row_set(t, row, 3, RtmValue::Number(r.container));
    rtm_row_set(t, row, 14, RtmValue::Number(r.context));
  }
  return t;
}

// The defining scan: depth first, each parent scanning every row.
void Scan(const std::vector<Row>& rows, LONG parent, LONG level, LONG parentRow,
          std::vector<std::vector<LONG>>& out) {
  for (const Row& r : rows) {
    const bool child =
        (r.context != 0 && r.classId != kLib) ? r.context == parent : r.container == parent;
    if (!child) continue;
    out.push_back({r.id, level + 1, parentRow});
    Scan(rows, r.id, level + 1, static_cast<LONG>(out.size() - 1), out);
  }
}

void CheckAgainstScan(const std::vector<Row>& rows, HRTM tree) {
  std::vector<std::vector<LONG>> expected{{0, 0, -1}};
  Scan(rows, 0, 0, 0, expected);
  if (rtm_get_nrows(tree) != expected.size()) {
    std::fprintf(stderr, "tree of %u rows, scan of %zu\n", rtm_get_nrows(tree), expected.size());
    std::abort();
  }
  for (DWORD i = 1; i < expected.size(); ++i) {
    const HRTMROW row = rtm_nth_row(tree, i);
    if (rtm_row_val(0, row).AsLong() != expected[i][0] ||
        rtm_row_val(4, row).AsLong() != expected[i][1] ||
        rtm_row_val(5, row).AsLong() != expected[i][2]) {
      std::fprintf(stderr, "row %u differs from the scan\n", i);
      std::abort();
    }
  }
}

void BM_LibraryTree(benchmark::State& state) {
  CQNRepository::m_nLibraryClass = kLib;
  CQNRepository::m_nRepositoryClass = 1;
  const std::vector<Row> rows = MakeRows(static_cast<int>(state.range(0)), state.range(1) != 0);
  const HRTM input = MakeInput(rows);
  const HRTM first = pm::repocore::BuildLibraryTree(nullptr, input, 0);
  CheckAgainstScan(rows, first);
  rtm_delete(first);
  for (auto _ : state) {
    const HRTM tree = pm::repocore::BuildLibraryTree(nullptr, input, 0);
    benchmark::DoNotOptimize(tree);
    // Freeing the tree is the caller's, not the build's.
    state.PauseTiming();
    rtm_delete(tree);
    state.ResumeTiming();
  }
  rtm_delete(input);
}

// The floor: appending as many rows with the same cells to a tree table
// alone, without reading any input.
void BM_TreeTableAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const HRTM t = pm::repocore::CreateLibraryTreeTable(false);
    for (int i = 0; i <= n; ++i) {
      const HRTMROW r = rtm_row_add(t);
      for (int c : {0, 3, 4, 5, 6, 7, 16, 17, 19, 21, 22})
        rtm_row_set(t, r, c, RtmValue::Number(i));
      rtm_row_set(t, r, 1, RtmValue::Text("object"));
      rtm_row_set(t, r, 2, RtmValue::Text("Model"));
    }
    state.PauseTiming();
    rtm_delete(t);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_TreeTableAppend)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryTree)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
