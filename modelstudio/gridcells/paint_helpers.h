#pragma once
// Small drawing steps that the owner-drawn controls of the pages share.
#include "platform/gdi/wingdi.h"

namespace pm::gridcells {

// Fills the rectangle with a solid colour.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Draws the whole bitmap with its top left at (x, y) by the raster
// operation; the bitmap's size, or 0 x 0 for a null bitmap.
inline SIZE BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop);
  SelectObject(memory, before);
  DeleteDC(memory);
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace pm::gridcells
