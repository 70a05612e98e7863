/*
 * Measures conversion between code page 1252 and UTF-8 on short and long texts, and a comparison
 * that ignores case. Inputs are made before the timed loops.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/codepage.h"

namespace {

// The codes step by 7 from 32 to 249 and repeat after 32 characters, mixing ASCII with characters
// that need several UTF-8 bytes.
std::string SampleText(size_t n) {
  std::string s;
  s.reserve(n);
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(32 + (i * 7) % 224);
  return s;
}

void BM_ToUtf8(benchmark::State& state) {
  std::string text = SampleText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pm::cp1252::ToUtf8(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ToUtf8)->Arg(64)->Arg(64 << 10);

void BM_FromUtf8(benchmark::State& state) {
  std::string utf8 = pm::cp1252::ToUtf8(SampleText(static_cast<size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(pm::cp1252::FromUtf8(utf8));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FromUtf8)->Arg(64)->Arg(64 << 10);

// The strings differ only in case, so the comparison must run to the end.
void BM_CompareNoCase(benchmark::State& state) {
  std::string a = "Software\\Halvane\\NVZQr7\\Norvex Quorba\\Settings";
  std::string b = "SOFTWARE\\halvane\\nvzqr7\\norvex quorba\\settingS";
  for (auto _ : state) benchmark::DoNotOptimize(pm::cp1252::CompareNoCase(a, b));
}
BENCHMARK(BM_CompareNoCase);

}  // namespace
