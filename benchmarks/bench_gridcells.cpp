// The grid kit's model at 10,000 rows (appending, storing styles, sorting),
// walking an object's UDP values over a large definition table, building
// the member list of a large list UDP, finding the choice of an entity
// combo over 10,000 entities, the UDP values grid loading, checking and
// storing 1,000 definitions, and the text of a check-list cell over 5,000
// members.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "platform/qt/gridmodel.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"

namespace {

void BM_GridAppendRows(benchmark::State& state) {
  const auto n = static_cast<ROWCOL>(state.range(0));
  for (auto _ : state) {
    CGXGridCore grid;
    grid.SetColCount(4);
    for (ROWCOL r = 1; r <= n; ++r) {
      grid.InsertRows(r, 1);
      grid.SetValueRange(r, 1, "row");
    }
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridAppendRows)->RangeMultiplier(4)->Range(625, 10000)->Complexity(benchmark::oN);

void BM_GridStoreStyles(benchmark::State& state) {
  const auto n = static_cast<ROWCOL>(state.range(0));
  CGXGridCore grid;
  grid.SetColCount(4);
  grid.SetRowCount(n);
  CGXStyle style;
  style.SetControl(14314).SetValue("value").SetReadOnly(TRUE).SetUserAttribute(14312, "1");
  for (auto _ : state) {
    for (ROWCOL r = 1; r <= n; ++r) grid.SetStyleRowCol(r, 2, style, gxOverride, 0);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridStoreStyles)->RangeMultiplier(4)->Range(625, 10000)->Complexity(benchmark::oN);

void BM_GridSortRows(benchmark::State& state) {
  const auto n = static_cast<ROWCOL>(state.range(0));
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    CGXGridCore grid;
    grid.SetColCount(2);
    grid.SetRowCount(n);
    for (ROWCOL r = 1; r <= n; ++r) grid.SetValueRange(r, 1, std::to_string(random()), 0);
    state.ResumeTiming();
    grid.SortRows(1, n, 1);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridSortRows)->RangeMultiplier(4)->Range(625, 10000)->Complexity(benchmark::oNLogN);

// A bare model: `defs` integer definitions without keywords and one
// activity with a value for every (defs / values)-th of them.
sModel* UdpModel(int defs, int values) {
  pm::procdata::InstallHeapHooks();
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  m->magic = 2 | (2 << 2);  // no keyword or any: definitions without keywords pass
  m->udfslots = m->nudfs = defs;
  m->udfs = static_cast<sUdf*>(farzcalloc(static_cast<DWORD>(defs), sizeof(sUdf)));
  for (int i = 0; i < defs; ++i) m->udfs[i].type = XVUdpDataType::kInteger;
  m->actslots = m->nacts = 1;
  m->acts = static_cast<sActiv*>(farzcalloc(1, sizeof(sActiv)));
  m->acts[0].inuse = 1;
  m->acts[0].udis = static_cast<sIudf*>(farzcalloc(static_cast<DWORD>(values), sizeof(sIudf)));
  m->acts[0].nudis = values;
  for (int v = 0; v < values; ++v) {
    m->acts[0].udis[v].udf = v * (defs / values);
    m->acts[0].udis[v].val.ival = v;
  }
  return m;
}

void FreeUdpModel(sModel* m) {
  farzfree(m->acts[0].udis);
  farzfree(m->acts);
  farzfree(m->udfs);
  farzfree(m);
}

void BM_WalkObjectValues(benchmark::State& state) {
  const int values = static_cast<int>(state.range(0));
  sModel* m = UdpModel(values * 4, values);
  for (auto _ : state) {
    XVActivityUdpIter it{XVModel(m), 0};
    long sum = 0;
    while (it.Next())
      if (const sIudf* r = it.GetCurrentValueRecord()) sum += r->val.ival;
    benchmark::DoNotOptimize(sum);
  }
  FreeUdpModel(m);
  state.SetComplexityN(state.range(0));
}
// 500 values over 2,000 definitions is the middle point.
BENCHMARK(BM_WalkObjectValues)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity(benchmark::oN);

void BM_BuildMemberList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pm::procdata::InstallHeapHooks();
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  m->udfslots = m->nudfs = 1;
  m->udfs = static_cast<sUdf*>(farzcalloc(1, sizeof(sUdf)));
  m->udfs[0].type = XVUdpDataType::kTextList;
  auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  l->n = l->nstr = n;
  l->vals = farzcalloc(static_cast<DWORD>(n), sizeof(char*));
  std::mt19937 random(3);
  for (int i = 0; i < n; ++i)
    static_cast<char**>(l->vals)[i] =
        pm::procdata::DupText(("Member " + std::to_string(random() % 100000)).c_str());
  m->udfs[0].list = l;
  for (auto _ : state) {
    UDPDisplayListHolder holder;
    XVUDPDefinitionIter it{XVModel(m)};
    it.Next();
    benchmark::DoNotOptimize(it.MakeMultiValueList(XVUdpDataType::kTextList, &holder));
  }
  for (int i = 0; i < n; ++i) farzfree(static_cast<char**>(l->vals)[i]);
  farzfree(l->vals);
  farzfree(l);
  farzfree(m->udfs);
  farzfree(m);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildMemberList)->RangeMultiplier(4)->Range(625, 10000)->Complexity(benchmark::oNLogN);

// Figures come from a release build; sanitised test builds run the entity
// combo at small sizes only.
#ifdef NDEBUG
constexpr int kFewestEntities = 1250, kMostEntities = 10000;
#else
constexpr int kFewestEntities = 50, kMostEntities = 100;
#endif

// A bare model of n named entities in use.
sModel* EntityModel(int n) {
  pm::procdata::InstallHeapHooks();
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  m->ents = static_cast<sEnt*>(farzcalloc(static_cast<DWORD>(n), sizeof(sEnt)));
  m->entslots = m->nents = n;
  for (int i = 0; i < n; ++i) {
    const std::string name = "Entity " + std::to_string(i);
    m->ents[i].name = pm::procdata::DupText(name.c_str());
    m->ents[i].tvsrc = -1;
    m->ents[i].eflags = 0x10;
  }
  return m;
}

void FreeEntityModel(sModel* m) {
  for (int i = 0; i < m->entslots; ++i) farzfree(m->ents[i].name);
  farzfree(m->ents);
  farzfree(m);
}

// An entity combo over a model of n entities made current.
struct EntityComboOver {
  explicit EntityComboOver(int n) : model(EntityModel(n)), combo(&grid) { gp_cm = model; }
  ~EntityComboOver() {
    gp_cm = nullptr;
    FreeEntityModel(model);
  }
  sModel* model;
  CGXGridCore grid;
  XVCGXEntityCombo combo;
  std::string name;
};

// One FindChoice: the walk to the last entity.
void BM_EntityComboFindChoice(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EntityComboOver c(n);
  for (auto _ : state) benchmark::DoNotOptimize(c.combo.FindChoice(n - 1, c.name));
  state.SetComplexityN(n);
}
BENCHMARK(BM_EntityComboFindChoice)
    ->RangeMultiplier(2)
    ->Range(kFewestEntities, kMostEntities)
    ->Complexity(benchmark::oN);

// A dictionary grid of n rows stores one style per row: n FindChoice calls.
void BM_EntityComboGridOfRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EntityComboOver c(n);
  for (auto _ : state) {
    LONG found = 0;
    for (int row = 0; row < n; ++row) found += c.combo.FindChoice(row, c.name);
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EntityComboGridOfRows)
    ->RangeMultiplier(2)
    ->Range(kFewestEntities, kMostEntities)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

// The UDP values grid of an activity with n integer definitions, half of
// them valued: the load, the check and the store that OK runs.
void BM_UdpGridLoadCheckStore(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sModel* m = UdpModel(n, n / 2);
  pm::gridcells::InstallGridCells();
  XVActivityUdpIter it{XVModel(m), 0};
  XVObjectUdpIterWrapper wrapper(&it);
  CUDPGridCore core(nullptr);
  core.Initialize();
  for (auto _ : state) {
    core.InitCore();
    core.Load(&wrapper);
    benchmark::DoNotOptimize(core.Check(&wrapper));
    core.Store(&wrapper);
  }
  state.SetComplexityN(n);
  FreeUdpModel(m);
}
BENCHMARK(BM_UdpGridLoadCheckStore)
    ->RangeMultiplier(2)
    ->Range(125, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The cell text of a multiple-selection UDP with every other member chosen.
void BM_MultiSelectDisplayText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  XVUdpMultiValueList list(static_cast<std::size_t>(n));
  std::vector<std::unique_ptr<XVBaseUdpMultiValue>> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back(
        std::make_unique<XVStringUdpMultiValue>("member " + std::to_string(i), i, i % 2));
  list.insertAll(std::move(entries));
  pm::gridcells::UdpListCell cell;
  cell.list = &list;
  for (auto _ : state) benchmark::DoNotOptimize(pm::gridcells::MultiSelectDisplayText(cell));
  state.SetComplexityN(n);
}
BENCHMARK(BM_MultiSelectDisplayText)
    ->RangeMultiplier(2)
    ->Range(625, 5000)
    ->Complexity(benchmark::oN);

}  // namespace
