// Turning object handles back into objects: 1,000,000 Deref calls over
// 1,000 and over 100,000 live objects should cost about the same per call
// (within 1.2 times), as the handle table looks handles up without
// searching and without reading the objects. The walk goes over the
// handles in the order the objects were made, and in a shuffled order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "repository/repocore/qn_object.h"

namespace {

class BenchObject : public CQNObject {
 public:
  BenchObject() : CQNObject(5, "o", nullptr, 0) {}
  void SetName(const char*) override {}
  const char* GetName() override { return "o"; }
  int HasProperty(unsigned short) override { return 0; }
  int IsClientObjectAttached() override { return 0; }
  void DestroyClientObject() override {}
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, const char*, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 0; }
  int GetPhysicalPropCount() override { return 0; }
  CQNPhysicalProperty* FindProperty(const char*) override { return nullptr; }
  CQNPhysicalProperty* FindProperty(unsigned) override { return nullptr; }
  CQNPhysPropIter* GetPropertyIterator() override { return nullptr; }
  void ClearPhysicalProps() override {}
};

constexpr int kCalls = 1000000;

void Deref(benchmark::State& state, bool shuffled) {
  CQNObject::m_bValidateObjects = static_cast<int>(state.range(1));
  std::vector<BenchObject*> objects;
  std::vector<DWORD> handles;
  for (long i = 0; i < state.range(0); ++i) {
    objects.push_back(new BenchObject());
    handles.push_back(objects.back()->GetHandle());
  }
  if (shuffled) std::shuffle(handles.begin(), handles.end(), std::mt19937(11));
  for (auto _ : state) {
    std::size_t next = 0;
    for (int call = 0; call < kCalls; ++call) {
      benchmark::DoNotOptimize(CQNObject::Deref(handles[next], 5));
      if (++next == handles.size()) next = 0;
    }
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCalls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (BenchObject* o : objects) o->Drop();
  CQNObject::m_bValidateObjects = 0;
}

void BM_DerefInOrder(benchmark::State& state) { Deref(state, false); }
void BM_DerefShuffled(benchmark::State& state) { Deref(state, true); }

// Arguments: live objects, validation off (0) or on (1).
BENCHMARK(BM_DerefInOrder)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DerefShuffled)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
