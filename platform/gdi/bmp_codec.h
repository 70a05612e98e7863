#pragma once
// The Windows bitmap format: BMP files and packed device-independent bitmaps
// (header, colour table, bits) with 1, 4, 8, 24 or 32 bits per pixel and no
// compression. Every header field is checked against the bytes that are
// really there before it is used. Also our Targa writer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_device.h"

namespace pm::platform::gdi {

enum class DibError {
  None,
  Truncated,       // fewer bytes than the headers, table or bits need
  BadSignature,    // a file that does not start with "BM"
  BadHeaderSize,   // an information header of a size we don't know
  BadDimensions,   // width not positive, height 0, or too many pixels
  BadPlanes,       // planes other than 1
  BadBitCount,     // bits per pixel other than 1, 4, 8, 24, 32
  BadCompression,  // compressed bits
  BadColorCount,   // more colours than the bit count can index
  BadOffset,       // bits that start inside the headers or past the end
};

PLATFORM_GDI_API const char* DibErrorText(DibError e);

// A whole .bmp file.
PLATFORM_GDI_API DibError DecodeBmpFile(const void* data, size_t size, Pixmap& out);
// A packed DIB: information header, colour table, bits.
PLATFORM_GDI_API DibError DecodeDib(const void* data, size_t size, Pixmap& out);
// Header and bits apart, as StretchDIBits and CreateDIBitmap take them;
// bitsSize is what the caller's buffer holds.
PLATFORM_GDI_API DibError DecodeDibBits(const BITMAPINFO& info, const void* bits, size_t bitsSize,
                                        Pixmap& out);

// A .bmp file of 24 bits per pixel (1 bit for monochrome pixmaps).
PLATFORM_GDI_API std::vector<std::uint8_t> EncodeBmpFile(const Pixmap& px);

// An uncompressed 24-bit Truevision Targa (version 2) file, rows top-down.
PLATFORM_GDI_API std::vector<std::uint8_t> EncodeTga(const Pixmap& px);

}  // namespace pm::platform::gdi

// A bitmap resource of a module (by name or MAKEINTRESOURCE number).
PLATFORM_GDI_API HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
