// The difference picture's merge over pictures of growing size: the time
// per pixel stays flat (one pass over both pixel rows).
#include <benchmark/benchmark.h>

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"

namespace {

void BM_MergeDiffPixels(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  HBITMAP a = CreateBitmap(side, side, 1, 32, nullptr),
          b = CreateBitmap(side, side, 1, 32, nullptr);
  auto* pa = pm::platform::gdi::PixmapOf(a);
  auto* pb = pm::platform::gdi::PixmapOf(b);
  HDC da = CreateCompatibleDC(nullptr), db = CreateCompatibleDC(nullptr);
  SelectObject(da, a);
  SelectObject(db, b);
  for (auto _ : state) {
    state.PauseTiming();
    // Refilled with the clock stopped, so each iteration merges the same input whatever the call
    // before left in the pixmaps. The two steps, 3 and 5, give all four pairings: both white at
    // pixel 0, only the first at 3, only the second at 5, neither at 1.
    for (size_t i = 0; i < pa->pixels.size(); ++i) {
      pa->pixels[i] = (i % 3) ? 0xFF000000u : 0xFFFFFFFFu;
      pb->pixels[i] = (i % 5) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    state.ResumeTiming();
    merge_diff_pixels(da, db, side, side, RGB(255, 255, 255), RGB(255, 128, 128), RGB(32, 255, 32),
                      RGB(0, 0, 0));
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  // GDI does not delete a bitmap still selected into a DC, so the DCs go first.
  DeleteDC(da);
  DeleteDC(db);
  DeleteObject(a);
  DeleteObject(b);
}
BENCHMARK(BM_MergeDiffPixels)->Arg(256)->Arg(1024)->Arg(2048);

}  // namespace
