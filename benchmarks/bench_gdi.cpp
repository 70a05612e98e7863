// Painting a diagram-sized scene through the device-context layer: 10,000
// boxes with an outline and a text line each, on the raster backend (a
// memory context over a bitmap, text in Qt's fonts) and on the recording
// context, and replaying the recording onto the raster backend.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"

namespace {

using namespace pm::platform::gdi;

constexpr int kObjects = 10000;

// Qt's fonts need an application object; offscreen, so that no display is needed.
void EnsureQt() { pm::platform::ui::EnsureOffscreenApplication(); }

void Paint(HDC dc, HPEN pen, HBRUSH brush) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 2, 2, nullptr);
  SetViewportExtEx(dc, 1, 1, nullptr);
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, brush);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateFont(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ of = SelectObject(dc, font);
  char label[32];
  for (int i = 0; i < kObjects; ++i) {
    int x = (i % 100) * 40, y = (i / 100) * 40;
    Rectangle(dc, x, y, x + 34, y + 30);
    int n = std::snprintf(label, sizeof label, "A%d", i);
    TextOut(dc, x + 2, y + 4, label, n);
  }
  SelectObject(dc, op);
  SelectObject(dc, ob);
  SelectObject(dc, of);
  DeleteObject(font);
  SetMapMode(dc, MM_TEXT);
}

struct Raster {
  bool qt = (EnsureQt(), true);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(2000, 2000, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  ~Raster() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
};

void BM_RasterRectanglesAndText(benchmark::State& state) {
  Raster r;
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 200));
  for (auto _ : state) Paint(r.dc, pen, brush);
  state.SetItemsProcessed(state.iterations() * kObjects);
  DeleteObject(pen);
  DeleteObject(brush);
}
BENCHMARK(BM_RasterRectanglesAndText)->Unit(benchmark::kMillisecond);

void BM_RecordRectanglesAndText(benchmark::State& state) {
  EnsureQt();
  HDC rec = CreateRecordingDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 200));
  for (auto _ : state) {
    ClearRecording(rec);
    Paint(rec, pen, brush);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteDC(rec);
}
BENCHMARK(BM_RecordRectanglesAndText)->Unit(benchmark::kMillisecond);

void BM_ReplayOntoRaster(benchmark::State& state) {
  Raster r;
  HDC rec = CreateRecordingDC(r.dc);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 200));
  Paint(rec, pen, brush);
  for (auto _ : state) ReplayRecording(rec, r.dc);
  state.SetItemsProcessed(state.iterations() * kObjects);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteDC(rec);
}
BENCHMARK(BM_ReplayOntoRaster)->Unit(benchmark::kMillisecond);

}  // namespace
