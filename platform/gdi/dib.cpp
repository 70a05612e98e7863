// Device-independent bits: drawing them, making bitmaps of them, reading a
// bitmap's pixels back as bits.
#include <algorithm>
#include <cstring>

#include "platform/core/winerror.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_objects.h"

using namespace pm::platform::gdi;

namespace {

// What the caller's buffer holds for a header, as GDI trusts it to.
size_t BitsSize(const BITMAPINFOHEADER& h) {
  // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
  // bits.
  long long absH = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
  if (h.biWidth <= 0 || absH <= 0) return 0;
  // The same row rounding as in the decoder, so ReadBits finds exactly the rows the header
  // announces. The size comes from the header alone: the caller's buffer must really be that
  // large.
  return ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4 * size_t(absH);
}

// The common entry for the drawing and creating calls: it checks the arguments, decodes into out
// and turns any DibError into a last error. Palette-index colour tables are refused, since only
// DIB_RGB_COLORS is handled.
bool Decode(const BITMAPINFO* info, const void* bits, UINT usage, Pixmap& out) {
  if (!info || !bits || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (DecodeDibBits(*info, bits, BitsSize(info->bmiHeader), out) != DibError::None) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!DCOf(hdc)) return 0;
  Pixmap px;
  if (!Decode(info, bits, usage, px)) return 0;
  // Source coordinates of DIBs count from the bottom row for bottom-up bits.
  int top = info->bmiHeader.biHeight > 0 ? px.height - sy - sh : sy;
  if (!BlitPixmap(hdc, x, y, w, h, px, sx, top, sw, sh, rop, 0xFFFFFF)) return 0;
  return Abs32(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!DCOf(hdc)) return 0;
  if (!info || startScan != 0 || lines == 0) {
    // Banded transfers are not used here: the whole DIB comes in one call.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Pixmap px;
  if (!Decode(info, bits, usage, px)) return 0;
  // The same turn as in StretchDIBits, with the destination height as the source height because
  // nothing is scaled.
  int top = info->bmiHeader.biHeight > 0 ? px.height - sy - int(h) : sy;
  if (!BlitPixmap(hdc, x, y, int(w), int(h), px, sx, top, int(w), int(h), SRCCOPY, 0xFFFFFF)) {
    return 0;
  }
  return int(std::min<UINT>(lines, UINT(px.height)));
}

// Creates the bitmap from header, then, with CBM_INIT, replaces its pixels by those decoded from
// info and bits. Without that flag bits, info and usage are not looked at.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int w = header->biWidth, h = Abs32(header->biHeight);
  // Without a device context the result is a 1-bit monochrome bitmap.
  HBITMAP bm = hdc ? CreateCompatibleBitmap(hdc, w, h) : CreateBitmap(w, h, 1, 1, nullptr);
  if (!bm || !(init & CBM_INIT)) return bm;
  Pixmap px;
  if (!Decode(info, bits, usage, px)) {
    // The new bitmap isn't returned on this path, so it is deleted here or it would leak.
    DeleteObject(bm);
    return nullptr;
  }
  Pixmap* dst = PixmapOf(bm);
  const bool mono = dst->mono;
  dst->pixels = std::move(px.pixels);
  if (mono) {
    // A monochrome bitmap may hold only opaque black and white. Only pure white stays white; a
    // light grey such as 0xFEFEFE turns black.
    for (auto& p : dst->pixels) p = (p & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return bm;
}

namespace {

// Colour tables GetDIBits writes for 1, 4 and 8 bits.
int MakeTable(int bits, RGBQUAD* t) {
  if (bits == 1) {
    t[0] = RGBQUAD{0, 0, 0, 0};
    t[1] = RGBQUAD{255, 255, 255, 0};
    return 2;
  }
  if (bits == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The list above is in red, green, blue order, while RGBQUAD begins with blue, hence the
    // reversed indexes.
    for (int i = 0; i < 16; ++i) t[i] = RGBQUAD{vga[i][2], vga[i][1], vga[i][0], 0};
    return 16;
  }
  // 8 bits: a 6x6x6 colour cube and 40 greys.
  int n = 0;
  // Steps of 51 run from 0 to 255 in six levels. The entry for levels r, g, b is at r * 36 + g * 6
  // + b, which fills 0 to 215.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t[n++] = RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0};
  for (int i = 0; i < 40; ++i) {
    // Spreads the greys from 0 to 255: i = 1 gives 6 and i = 39 gives 255.
    BYTE v = BYTE(i * 255 / 39);
    t[n++] = RGBQUAD{v, v, v, 0};
  }
  return n;
}

// Tries every entry and keeps the smallest squared distance in red, green and blue. On a tie the
// lower index wins, so black at 8 bits is entry 0 of the cube and not the first grey, 216.
int Nearest(const RGBQUAD* t, int n, std::uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  int best = 0, bestD = 1 << 30;
  for (int i = 0; i < n; ++i) {
    int d = (t[i].rgbRed - r) * (t[i].rgbRed - r) + (t[i].rgbGreen - g) * (t[i].rgbGreen - g) +
            (t[i].rgbBlue - b) * (t[i].rgbBlue - b);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

// Works in three ways. Null bits with a bit count of 0 only describe the bitmap; null bits with a
// supported count fill in header and colour table and return the height; otherwise scan lines are
// written too and their number is returned.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
  DC* dc = DCOf(hdc);
  Pixmap* px = PixmapOf(bitmap);
  if (!dc || !px || !info || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < 40) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!bits && h.biBitCount == 0) {
    // Describe the bitmap.
    h.biWidth = px->width;
    h.biHeight = px->height;
    h.biPlanes = 1;
    h.biBitCount = px->mono ? 1 : 32;
    h.biCompression = BI_RGB;
    // BitsSize reads the width, height and bit count, so those must be set before this.
    h.biSizeImage = DWORD(BitsSize(h));
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return 1;
  }
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  h.biWidth = px->width;
  // The sign of the caller's height chooses the row order, so it is read before the height is
  // overwritten.
  const bool topDown = h.biHeight < 0;
  h.biHeight = topDown ? -px->height : px->height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  h.biSizeImage = DWORD(BitsSize(h));
  // The table goes into the caller's info, which must have room for 2, 16 or 256 entries after the
  // header.
  int ncolors = bpp <= 8 ? MakeTable(bpp, info->bmiColors) : 0;
  h.biClrUsed = DWORD(ncolors);
  if (!bits) return px->height;
  // Also keeps the unsigned subtraction on the next line from wrapping.
  if (start >= UINT(px->height)) return 0;
  lines = std::min<UINT>(lines, UINT(px->height) - start);
  const size_t stride = ((size_t(px->width) * bpp + 31) / 32) * 4;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    // Scan line `start + i` counts from the bottom for bottom-up bits.
    UINT scan = start + i;
    // With 10 rows and start = 2, the first line copied is row 7 for bottom-up bits and row 2 for
    // top-down ones. It lands at the beginning of the buffer either way, since dst counts from i.
    int y = topDown ? int(scan) : px->height - 1 - int(scan);
    const std::uint32_t* row = px->Row(y);
    std::uint8_t* dst = out + stride * i;
    // The 1-bit and 4-bit cases OR into the row, so old contents would show through; this also
    // zeroes the padding.
    std::memset(dst, 0, stride);
    for (int x = 0; x < px->width; ++x) {
      std::uint32_t p = row[x];
      switch (bpp) {
        case 1:
          if (p & 0xFFFFFF) dst[x / 8] |= std::uint8_t(0x80 >> (x % 8));
          break;
        case 4:
          // Searched again for each pixel, so 4-bit and 8-bit output costs up to 16 or 256
          // comparisons per pixel.
          dst[x / 2] |= std::uint8_t(Nearest(info->bmiColors, ncolors, p) << ((x & 1) ? 0 : 4));
          break;
        case 8:
          dst[x] = std::uint8_t(Nearest(info->bmiColors, ncolors, p));
          break;
        case 24:
          dst[x * 3] = std::uint8_t(p);
          dst[x * 3 + 1] = std::uint8_t(p >> 8);
          dst[x * 3 + 2] = std::uint8_t(p >> 16);
          break;
        default:
          dst[x * 4] = std::uint8_t(p);
          dst[x * 4 + 1] = std::uint8_t(p >> 8);
          dst[x * 4 + 2] = std::uint8_t(p >> 16);
          dst[x * 4 + 3] = 0;
          break;
      }
    }
  }
  return int(lines);
}
