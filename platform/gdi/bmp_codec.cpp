// BMP / DIB reading and writing, field by field in little-endian order.
#include "platform/gdi/bmp_codec.h"

#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/winerror.h"

namespace pm::platform::gdi {

namespace {

// An image of 16384 by 16384 is exactly at this limit; one row more is refused. The cap also keeps
// width and height within int, which ReadBits relies on when it narrows them.
constexpr long long kMaxPixels = 1LL << 28;

// Puts the value together byte by byte, so p needs no alignment and the host's byte order does not
// matter. The caller must have checked that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// The header fields in one form for all accepted header sizes. Width and height are 64-bit so that
// negating the lowest 32-bit height, or multiplying the two, cannot overflow. Once ReadHeader
// succeeds, colors is the real number of table entries, never 0 for 1, 4 or 8 bits.
struct Header {
  std::uint32_t size = 0;
  long long width = 0;
  long long height = 0;
  int planes = 0;
  int bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colors = 0;
  int entryBytes = 4;  // colour table entries: 3 bytes in core headers
};

// Fills h and checks it in order, returning the first error found. The rest of the decoder does
// its size arithmetic on these fields without checking them again, so a new bit depth or header
// size must be let in here and handled in ReadBits too.
DibError ReadHeader(const std::uint8_t* p, size_t size, Header& h) {
  if (size < 4) return DibError::Truncated;
  h.size = U32(p);
  if (h.size != 12 && h.size != 40 && h.size != 52 && h.size != 56 && h.size != 108 &&
      h.size != 124) {
    return DibError::BadHeaderSize;
  }
  // Every offset read below lies inside the smallest header of its branch, so this one check
  // covers them all.
  if (size < h.size) return DibError::Truncated;
  // The core header has unsigned 16-bit dimensions, so its rows are always bottom-up. It has no
  // compression or colour count field; both stay 0, and the count becomes the full table below.
  if (h.size == 12) {
    h.width = U16(p + 4);
    h.height = U16(p + 6);
    h.planes = U16(p + 8);
    h.bits = U16(p + 10);
    h.entryBytes = 3;
  } else {
    h.width = static_cast<std::int32_t>(U32(p + 4));
    h.height = static_cast<std::int32_t>(U32(p + 8));
    h.planes = U16(p + 12);
    h.bits = U16(p + 14);
    h.compression = U32(p + 16);
    h.colors = U32(p + 32);
  }
  if (h.planes != 1) return DibError::BadPlanes;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) {
    return DibError::BadBitCount;
  }
  if (h.compression != BI_RGB) return DibError::BadCompression;
  // A negative height marks top-down rows; only its size counts for the limits.
  long long absH = h.height < 0 ? -h.height : h.height;
  if (h.width <= 0 || absH == 0 || h.width * absH > kMaxPixels) return DibError::BadDimensions;
  if (h.bits <= 8) {
    std::uint32_t max = 1u << h.bits;
    // Zero stands for a full table: at 4 bits it becomes 16, while a stated 20 is refused on the
    // next line.
    if (h.colors == 0) h.colors = max;
    if (h.colors > max) return DibError::BadColorCount;
  } else if (h.colors > 256) {
    return DibError::BadColorCount;
  }
  return DibError::None;
}

// Bytes per row, rounded up to a multiple of four. Ten pixels at 24 bits are 240 bits: (240 + 31)
// / 32 = 8 words, so 32 bytes, of which 30 hold pixels.
size_t Stride(const Header& h) { return ((size_t(h.width) * h.bits + 31) / 32) * 4; }

// Bits after a checked header and colour table.
DibError ReadBits(const Header& h, const std::uint8_t* table, const std::uint8_t* bits,
                  size_t bitsSize, Pixmap& out) {
  const long long absH = h.height < 0 ? -h.height : h.height;
  const size_t stride = Stride(h);
  // Dividing avoids a product of stride and height that might overflow. The stride is at least 4
  // because the width is positive. Up to here out is untouched, so a failed decode leaves the
  // caller's pixmap as it was.
  if (bitsSize / stride < size_t(absH)) return DibError::Truncated;
  std::uint32_t colors[256] = {};
  const int ncolors = h.bits <= 8 ? int(h.colors) : 0;
  for (int i = 0; i < ncolors; ++i) {
    const std::uint8_t* e = table + size_t(i) * h.entryBytes;
    // Table entries are stored blue, green, red; a fourth byte, when there is one, is ignored.
    // Pixels in a Pixmap are 0xAARRGGBB and are made opaque here.
    colors[i] = 0xff000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
  }
  out.width = int(h.width);
  out.height = int(absH);
  // Only a table of black then white makes a monochrome pixmap. White then black, or any other
  // pair, decodes as an ordinary colour image, because EncodeBmpFile writes mono pixmaps with the
  // fixed order black, white.
  out.mono = h.bits == 1 && ncolors == 2 && (colors[0] & 0xFFFFFF) == 0 &&
             (colors[1] & 0xFFFFFF) == 0xFFFFFF;
  out.pixels.assign(size_t(out.width) * out.height, 0xff000000u);
  for (int y = 0; y < out.height; ++y) {
    // Bottom-up unless the height is negative.
    const std::uint8_t* row = bits + stride * size_t(h.height < 0 ? y : out.height - 1 - y);
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < out.width; ++x) {
      unsigned idx;
      switch (h.bits) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
          idx = (row[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case 4:
          // Even x takes the high half of the byte, odd x the low half.
          idx = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
          break;
        case 8:
          idx = row[x];
          break;
        case 24: {
          const std::uint8_t* p = row + size_t(x) * 3;
          dst[x] = 0xff000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
          // The colour is already stored, so this goes on to the next pixel and passes over the
          // table lookup after the switch.
          continue;
        }
        // ReadHeader lets through no other depth, so this is 32 bits. The fourth byte is not taken
        // as alpha; the pixel is made opaque.
        default: {
          const std::uint8_t* p = row + size_t(x) * 4;
          dst[x] = 0xff000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
          continue;
        }
      }
      // An index past the table shows the first colour.
      dst[x] = idx < unsigned(ncolors) ? colors[idx] : colors[0];
    }
  }
  return DibError::None;
}

}  // namespace

const char* DibErrorText(DibError e) {
  switch (e) {
    case DibError::None:
      return "no error";
    case DibError::Truncated:
      return "the bitmap is shorter than its headers say";
    case DibError::BadSignature:
      return "not a bitmap file";
    case DibError::BadHeaderSize:
      return "unknown bitmap header size";
    case DibError::BadDimensions:
      return "bitmap width or height out of range";
    case DibError::BadPlanes:
      return "bitmap planes other than 1";
    case DibError::BadBitCount:
      return "unsupported bits per pixel";
    case DibError::BadCompression:
      return "compressed bitmaps are not supported";
    case DibError::BadColorCount:
      return "more colours than the bit count allows";
    case DibError::BadOffset:
      return "bitmap bits offset out of range";
  }
  return "bad bitmap";
}

DibError DecodeDib(const void* data, size_t size, Pixmap& out) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (!p) return DibError::Truncated;
  Header h;
  if (DibError e = ReadHeader(p, size, h); e != DibError::None) return e;
  size_t tableBytes = size_t(h.colors) * h.entryBytes;
  // ReadHeader has made sure that size is at least h.size, so the subtraction cannot wrap.
  if (size - h.size < tableBytes) return DibError::Truncated;
  const std::uint8_t* table = p + h.size;
  size_t off = h.size + tableBytes;
  return ReadBits(h, table, p + off, size - off, out);
}

DibError DecodeBmpFile(const void* data, size_t size, Pixmap& out) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (!p || size < 14) return DibError::Truncated;
  if (p[0] != 'B' || p[1] != 'M') return DibError::BadSignature;
  // Where the file says its bits begin, counted from the start of the file. It is used only after
  // the check against minOff below.
  const std::uint32_t offBits = U32(p + 10);
  Header h;
  if (DibError e = ReadHeader(p + 14, size - 14, h); e != DibError::None) return e;
  size_t tableBytes = size_t(h.colors) * h.entryBytes;
  if (size - 14 - h.size < tableBytes) return DibError::Truncated;
  const size_t minOff = 14 + h.size + tableBytes;
  // A gap between table and bits is allowed, an overlap is not. With a 40-byte header and 256
  // colours the bits start at 14 + 40 + 1024 = 1078 at the earliest. An offset equal to size
  // passes here, and ReadBits then reports Truncated.
  if (offBits < minOff || offBits > size) return DibError::BadOffset;
  return ReadBits(h, p + 14 + h.size, p + offBits, size - offBits, out);
}

DibError DecodeDibBits(const BITMAPINFO& info, const void* bits, size_t bitsSize, Pixmap& out) {
  std::uint8_t hdr[40];
  const BITMAPINFOHEADER& b = info.bmiHeader;
  if (b.biSize != 40 && b.biSize != 52 && b.biSize != 56 && b.biSize != 108 && b.biSize != 124) {
    return DibError::BadHeaderSize;
  }
  // Through the byte reader so that both roads check the same way.
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) hdr[at + i] = std::uint8_t(v >> (8 * i));
  };
  std::memset(hdr, 0, sizeof hdr);
  // Whatever size the caller's header has, only the first 40 bytes' worth of fields is rebuilt.
  // ReadHeader would find this buffer too short for a larger stated size.
  put32(0, 40);
  put32(4, std::uint32_t(b.biWidth));
  put32(8, std::uint32_t(b.biHeight));
  hdr[12] = std::uint8_t(b.biPlanes);
  hdr[13] = std::uint8_t(b.biPlanes >> 8);
  hdr[14] = std::uint8_t(b.biBitCount);
  hdr[15] = std::uint8_t(b.biBitCount >> 8);
  put32(16, b.biCompression);
  put32(32, b.biClrUsed);
  Header h;
  if (DibError e = ReadHeader(hdr, sizeof hdr, h); e != DibError::None) return e;
  // Checked after the header, so a bad header is reported as such even when bits is null.
  if (!bits) return DibError::Truncated;
  std::uint8_t table[256 * 4];
  for (std::uint32_t i = 0; i < 256; ++i) {
    table[i * 4] = info.bmiColors[i].rgbBlue;
    table[i * 4 + 1] = info.bmiColors[i].rgbGreen;
    table[i * 4 + 2] = info.bmiColors[i].rgbRed;
    table[i * 4 + 3] = 0;
  }
  return ReadBits(h, table, static_cast<const std::uint8_t*>(bits), bitsSize, out);
}

// Builds the file in memory, headers first and then the rows; an empty pixmap gives an empty
// vector. Alpha is dropped.
std::vector<std::uint8_t> EncodeBmpFile(const Pixmap& px) {
  std::vector<std::uint8_t> v;
  if (px.width <= 0 || px.height <= 0) return v;
  const int bits = px.mono ? 1 : 24;
  const size_t stride = ((size_t(px.width) * bits + 31) / 32) * 4;
  const std::uint32_t table = px.mono ? 8 : 0;
  // The bits start at 54 for 24-bit files and at 62 for monochrome ones, which have two 4-byte
  // table entries.
  const std::uint32_t off = 14 + 40 + table;
  const size_t total = off + stride * px.height;
  v.reserve(total);
  v.push_back('B');
  v.push_back('M');
  Put32(v, std::uint32_t(total));
  Put32(v, 0);
  Put32(v, off);
  Put32(v, 40);
  Put32(v, std::uint32_t(px.width));
  // A positive height declares bottom-up rows, which is why the loop below starts with the last
  // row.
  Put32(v, std::uint32_t(px.height));
  Put16(v, 1);
  Put16(v, bits);
  Put32(v, BI_RGB);
  Put32(v, std::uint32_t(stride * px.height));
  Put32(v, 3780);  // 96 dots per inch
  Put32(v, 3780);
  Put32(v, px.mono ? 2 : 0);
  Put32(v, 0);
  if (px.mono) {
    Put32(v, 0);
    Put32(v, 0x00FFFFFF);
  }
  for (int y = px.height - 1; y >= 0; --y) {
    const std::uint32_t* row = px.Row(y);
    size_t start = v.size();
    if (px.mono) {
      // The row is zeroed first, since the loop only sets the bits of pixels that aren't black.
      v.resize(start + stride, 0);
      for (int x = 0; x < px.width; ++x) {
        if (row[x] & 0xFFFFFF) v[start + x / 8] |= std::uint8_t(0x80 >> (x % 8));
      }
    } else {
      for (int x = 0; x < px.width; ++x) {
        v.push_back(std::uint8_t(row[x]));
        v.push_back(std::uint8_t(row[x] >> 8));
        v.push_back(std::uint8_t(row[x] >> 16));
      }
      // Pads the row to the stride: three pixels take 9 bytes and get 3 zero bytes.
      v.resize(start + stride, 0);
    }
  }
  return v;
}

std::vector<std::uint8_t> EncodeTga(const Pixmap& px) {
  std::vector<std::uint8_t> v;
  // The format stores width and height in 16 bits, so larger pixmaps give an empty vector, as
  // empty ones do.
  if (px.width <= 0 || px.height <= 0 || px.width > 0xFFFF || px.height > 0xFFFF) return v;
  v.reserve(18 + size_t(px.width) * px.height * 3);
  v.push_back(0);  // no image id
  v.push_back(0);  // no colour map
  v.push_back(2);  // uncompressed true colour
  for (int i = 0; i < 5; ++i)
    v.push_back(0);  // colour map fields (first entry, length, entry size)
  Put16(v, 0);       // x origin
  Put16(v, 0);       // y origin
  Put16(v, std::uint32_t(px.width));
  Put16(v, std::uint32_t(px.height));
  v.push_back(24);
  v.push_back(0x20);  // first row is the top row
  for (int y = 0; y < px.height; ++y) {
    const std::uint32_t* row = px.Row(y);
    for (int x = 0; x < px.width; ++x) {
      v.push_back(std::uint8_t(row[x]));
      v.push_back(std::uint8_t(row[x] >> 8));
      v.push_back(std::uint8_t(row[x] >> 16));
    }
  }
  // Version 2 footer: no extension or developer area.
  Put32(v, 0);
  Put32(v, 0);
  static const char kSignature[] = "TRUEVISION-XFILE.";
  // sizeof counts the terminating zero, which belongs to the 18-byte signature. With the two
  // offsets before it the footer is 26 bytes.
  v.insert(v.end(), kSignature, kSignature + sizeof kSignature);  // with its final zero
  return v;
}

}  // namespace pm::platform::gdi

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
  using namespace pm::platform::gdi;
  std::span<const BYTE> bytes = pm::platform::LoadBitmapFile(module, name);
  if (bytes.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Pixmap px;
  // Resources hold .bmp files; a packed DIB is accepted as well.
  DibError e = DecodeBmpFile(bytes.data(), bytes.size(), px);
  // Only a missing "BM" leads to the second try; a damaged .bmp file keeps its own error. A packed
  // DIB starts with its header size, such as 40, so its first byte is not 'B'.
  if (e == DibError::BadSignature) e = DecodeDib(bytes.data(), bytes.size(), px);
  if (e != DibError::None) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateBitmapFromPixmap(std::move(px));
}
