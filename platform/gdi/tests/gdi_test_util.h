#pragma once
// Helpers of the device-context tests: a colour memory context of a given
// size, and pixel access to compare pictures.
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"

namespace pm::test {

struct MemDC {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;

  MemDC(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~MemDC() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  MemDC(const MemDC&) = delete;
  MemDC& operator=(const MemDC&) = delete;

  std::vector<std::uint32_t> Pixels() const { return platform::gdi::PixmapOf(bitmap)->pixels; }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

}  // namespace pm::test
