// UDP definitions on large models: a definition inserted at the front of
// the table renumbers every value record of every activity and arrow
// (linear in value records), and the members of a big list UDP are added
// one by one, added to a sorted value list and listed in value order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/udp.h"

namespace {

constexpr int kValuesPerObject = 20;

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_udp_table");
}

sIudf* Values() {
  auto* udis = static_cast<sIudf*>(farzcalloc(kValuesPerObject, sizeof(sIudf)));
  for (int v = 0; v < kValuesPerObject; ++v) {
    udis[v].udf = v;
    udis[v].val.ival = v;
  }
  return udis;
}

// n activities and n arrows with 20 integer values each, of 20 definitions.
struct UdpModel {
  explicit UdpModel(int n)
      : model(
            n, [](int i) { return "A" + std::to_string(i); }, [](int) { return BYTE{1}; }) {
    sModel* m = model.get();
    for (int u = 0; u < kValuesPerObject; ++u)
      insert_udf(-1, ("U" + std::to_string(u)).c_str(), XVUdpDataType::kInteger, 0, nullptr,
                 nullptr, nullptr);
    m->icoms = static_cast<sIcom*>(farzrecalloc(m->icoms, m->icomslots, n, sizeof(sIcom)));
    m->icom_ids =
        static_cast<PtUCObjectId**>(farzrecalloc(m->icom_ids, m->icomslots, n, sizeof(void*)));
    m->icomslots = m->nicoms = n;
    for (int i = 0; i < n; ++i) {
      m->icoms[i].inuse = 1;
      m->icoms[i].udis = Values();
      m->icoms[i].nudis = kValuesPerObject;
      m->acts[i].udis = Values();
      m->acts[i].nudis = kValuesPerObject;
    }
  }
  pm::bench::BigModel model;
};

void BM_InsertUdfAtZero(benchmark::State& state) {
  UseOwnSettingsFolder();
  UdpModel data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        insert_udf(0, "New", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr));
    // The table keeps its 20 definitions from one round to the next.
    state.PauseTiming();
    del_udf2(data.model.get(), 1, 0);
    state.ResumeTiming();
  }
  state.counters["value_records"] = 2.0 * static_cast<double>(state.range(0)) * kValuesPerObject;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InsertUdfAtZero)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

std::string Member(int i) {
  char text[16];
  // A scattered order, so the members do not arrive sorted.
  std::snprintf(text, sizeof text, "%d", (i * 7919) % 1000003);
  return text;
}

void BM_PutListMembers(benchmark::State& state) {
  UseOwnSettingsFolder();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
    sUdf udf{};
    udf.type = XVUdpDataType::kIntegerList;
    udf.list = list;
    for (int i = 0; i < n; ++i) {
      int member = -1, position = -1;
      farzfree(put_udf_list_member(list, udf.type, pm::procdata::DupText(Member(i).c_str()),
                                   &member, &position, 0));
    }
    pm::procdata::FreeUdfList(udf);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PutListMembers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_AddValues(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetCurrentSortType(kSortInteger);
  for (auto _ : state) {
    CEditCtrlDataList list;
    for (int i = 0; i < n; ++i) list.AddValue(CListEditCtrlData{Member(i), 0, i});
    benchmark::DoNotOptimize(list.entries());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AddValues)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// What fill_udf_list_members lists: the members in value order with their texts.
void BM_SortedMembers(benchmark::State& state) {
  UseOwnSettingsFolder();
  const int n = static_cast<int>(state.range(0));
  UdpModel data(1);
  sModel* m = data.model.get();
  auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  const int u = insert_udf(-1, "Big", XVUdpDataType::kIntegerList, 0, nullptr, list, nullptr);
  for (int i = 0; i < n; ++i) {
    int member = -1, position = -1;
    farzfree(put_udf_list_member(list, XVUdpDataType::kIntegerList,
                                 pm::procdata::DupText(Member(i).c_str()), &member, &position, 0));
  }
  for (auto _ : state) benchmark::DoNotOptimize(pm::dictionaries::SortedUdfMembers(m, u).size());
  state.SetComplexityN(n);
}
BENCHMARK(BM_SortedMembers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
