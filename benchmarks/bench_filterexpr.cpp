// A filter compiled once and tested against 1,000,000 values, for each kind
// of filter the report browser applies to a column. Counters give values per
// second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "reportdata/filterexpr/filterexpr.h"

namespace {

constexpr int kValues = 1000000;

// Compiling stays outside the timed loop, so only KwFilterApply and the making of each value are
// measured. A null filter ends the run with an error and leaves nothing to destroy.
void ApplyNumbers(benchmark::State& state, const char* expr) {
  KwFilter* filter = KwFilterCreate(expr, nullptr, 0);
  if (filter == nullptr) {
    state.SkipWithError("does not compile");
    return;
  }
  for (auto _ : state) {
    int passed = 0;
    for (int i = 0; i < kValues; ++i) {
      RtmValue v = RtmValue::Number(i);
      passed += KwFilterApply(filter, &v, nullptr, 0);
    }
    benchmark::DoNotOptimize(passed);
  }
  // The rate form multiplies kValues by the iterations before dividing by the time, so the count
  // given here is for one pass.
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(kValues),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  KwFilterDestroy(filter);
}

void ApplyTexts(benchmark::State& state, const char* expr) {
  KwFilter* filter = KwFilterCreate(expr, nullptr, 0);
  if (filter == nullptr) {
    state.SkipWithError("does not compile");
    return;
  }
  // 1,000 distinct texts of about 40 characters, cycled.
  std::vector<std::string> texts;
  // 7919 shares no factor with 1000, so each item number from 0 to 999 occurs once, in scattered
  // order: row 1 gets item 919, row 2 gets 838.
  for (int i = 0; i < 1000; ++i)
    texts.push_back("Row " + std::to_string(i) + " of the Process Model table, item " +
                    std::to_string(i * 7919 % 1000));
  for (auto _ : state) {
    int passed = 0;
    for (int i = 0; i < kValues; ++i) {
      // The vector is complete before the loop and not changed afterwards, so the c_str pointers
      // stay valid.
      RtmValue v = RtmValue::Text(texts[i % 1000].c_str());
      passed += KwFilterApply(filter, &v, nullptr, 0);
    }
    benchmark::DoNotOptimize(passed);
  }
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(kValues),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  KwFilterDestroy(filter);
}

// Of the values 0 to 999999, those from 101 to 199999 lie in the range, 199,899 in all.
void BM_NumberRange(benchmark::State& s) { ApplyNumbers(s, "$$$number\n> 100 and < 200000"); }
void BM_NumberArithmetic(benchmark::State& s) {
  ApplyNumbers(s, "$$$number\n= 5 or > 1000 * 3 + 2 and not between 4000 and 5000");
}
void BM_NumberInList(benchmark::State& s) { ApplyNumbers(s, "$$$number\nin (1, 20, 300, 4000)"); }
// The pattern is in lower case while the texts begin with "Row", so what passes depends on how the
// filter treats case.
void BM_TextPrefix(benchmark::State& s) { ApplyTexts(s, "$$$string\n'row 1%'"); }
void BM_TextSearch(benchmark::State& s) { ApplyTexts(s, "$$$string\n'%model%item 99%'"); }
void BM_TimePeriod(benchmark::State& s) {
  ApplyNumbers(s, "$$$time\nthis year or last quarter or from jan to mar");
}

BENCHMARK(BM_NumberRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberInList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimePeriod)->Unit(benchmark::kMillisecond);

}  // namespace
