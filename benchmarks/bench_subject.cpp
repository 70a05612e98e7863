// One subject with many subscribers: every box of a large model referencing
// one colour. Subscribing all of them (in a shuffled order, as boxes are
// made anywhere in memory), one notification and unsubscribing all must
// grow no worse than n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/coremeta/gv_subject.h"

namespace {

class Box : public GVSubscriber {
 public:
  void Notify(GVEvent&) override { ++calls; }
  long calls = 0;
};

class Colour : public GVSubject {};

void BM_SubscribeNotifyUnsubscribe(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Box> boxes(n);
  std::vector<Box*> order;
  for (Box& b : boxes) order.push_back(&b);
  std::shuffle(order.begin(), order.end(), std::mt19937(12345));
  for (auto _ : state) {
    Colour colour;
    for (Box* b : order) colour.AddSubscriber(b, GVSubject::kReferenceHolder);
    colour.NotifySubscribers(
        GVEvent::Instantiate(GVEvent::kObjectExpunged, &colour, 7, nullptr, nullptr));
    for (Box* b : order) colour.RemoveSubscriber(b, 0);
    benchmark::DoNotOptimize(colour.GetDeadCount());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SubscribeNotifyUnsubscribe)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
