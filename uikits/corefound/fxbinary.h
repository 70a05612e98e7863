#pragma once
// CFXBinary: a byte string whose buffer is shared between copies; copying
// copies a reference only. A buffer is never changed once built: whatever
// changes a binary gives it a new buffer.
//
// The bitmap layout of a binary: a 24-byte bitmap description (type, width,
// height, bytes per scan line: signed 32-bit; planes, bits per pixel:
// unsigned 16-bit; a bits pointer word, written as 0 and never read), then
// at most 32000 bytes of pixel bits, all little-endian.
#include <cstddef>
#include <memory>
#include <vector>

#include "corefound_export.h"
#include "platform/core/wintypes.h"

namespace pm::corefound {

// A device-dependent bitmap as the platform describes it: what FromCBitmap
// reads and ToCBitmap builds.
struct Bitmap {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;  // bytes per scan line
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  std::vector<BYTE> bits;  // the pixel bits, scan line after scan line

  bool operator==(const Bitmap&) const = default;
};

inline constexpr std::size_t kBitmapHeaderSize = 24;
inline constexpr std::size_t kMaxBitmapBits = 32000;

}  // namespace pm::corefound

class COREFOUND_API CFXBinary {
 public:
  CFXBinary();
  // A copy of the bytes; a zero length or a null pointer gives an empty binary.
  CFXBinary(unsigned long length, const unsigned char* bytes);
  CFXBinary(const CFXBinary& other);
  CFXBinary& operator=(const CFXBinary& other);
  ~CFXBinary();

  unsigned long Length() const;
  const unsigned char* Bytes() const;  // null when empty
  bool operator==(const CFXBinary& other) const;
  bool operator!=(const CFXBinary& other) const { return !(*this == other); }
  // Becomes the bitmap layout of the bitmap (at most 32000 bytes of its bits).
  void FromCBitmap(const pm::corefound::Bitmap& bitmap);

 private:
  void ReleaseBuffer();
  void SetBytes(unsigned long length, const unsigned char* bytes);

  // The shared record. Its count is as wide as the standard library's, so
  // any number of holders can share one buffer.
  std::shared_ptr<const std::vector<unsigned char>> m_pBuffer;
};
