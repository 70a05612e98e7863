// The text layout of every diagram text: 1,000 to 100,000 characters of
// five-letter words laid out and drawn into a column 300 units wide, on
// the measuring context (8-unit characters, 16-unit lines). The cost is
// expected to grow linearly with the text.
#include <benchmark/benchmark.h>

#include <string>

#include "modelstudio/drawing/core/drawing_install.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace {

// Takes the lines as a diagram target would, without a device behind it.
class CountingTarget : public DrawAt {
 public:
  int TextOutA(LONG, LONG, const char*, int length) override {
    chars += length;
    return 1;
  }
  long chars = 0;
};

std::string Words(size_t n) {
  std::string text;
  text.reserve(n);
  while (text.size() < n) text += "words ";
  text.resize(n);
  return text;
}

void BM_DrawtxtColumn(benchmark::State& state) {
  pm::drawing::InstallDrawingHooks();
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  std::string text = Words(static_cast<size_t>(state.range(0)));
  CountingTarget target;
  for (auto _ : state) {
    RECT r{0, 0, 300, 0};
    ::drawtxt(dc, nullptr, text.data(), -1, &r, 0, 0x40, &target);
    benchmark::DoNotOptimize(target.chars);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  DeleteDC(dc);
}
BENCHMARK(BM_DrawtxtColumn)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
