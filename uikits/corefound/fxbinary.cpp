/*
 * Keeps a byte string in an immutable, reference-counted buffer and can fill it with a flat,
 * little-endian image of a bitmap. Copying and assigning only share the buffer, while SetBytes and
 * FromCBitmap drop the reference and build a new one, so other holders keep their bytes. An empty
 * binary has no buffer at all, which is why the readers test the pointer first.
 */
#include "uikits/corefound/fxbinary.h"

#include <algorithm>
#include <cstring>

#include "uikits/corefound/fxtracer.h"

namespace {
constexpr const char* kScope = "CommonFoundation\\CFXBinary";

// Writes the low bytes of the value, lowest first: 0x0102 in two bytes becomes 02 01. The vector
// must already reach to at + bytes.
void PutLe(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

CFXBinary::CFXBinary() = default;

CFXBinary::CFXBinary(unsigned long length, const unsigned char* bytes) {
  CFXTracer tracer(kScope, 5);
  SetBytes(length, bytes);
}

CFXBinary::CFXBinary(const CFXBinary& other) : m_pBuffer(other.m_pBuffer) {
  CFXTracer tracer(kScope, 5);
}

CFXBinary& CFXBinary::operator=(const CFXBinary& other) {
  CFXTracer tracer(kScope, 5);
  // Without this test, assigning a binary to itself would release its buffer and then copy the
  // null pointer.
  if (this != &other) {
    ReleaseBuffer();
    m_pBuffer = other.m_pBuffer;
  }
  return *this;
}

CFXBinary::~CFXBinary() {
  CFXTracer tracer(kScope, 5);
  ReleaseBuffer();
}

unsigned long CFXBinary::Length() const {
  CFXTracer tracer(kScope, 5);
  return m_pBuffer ? static_cast<unsigned long>(m_pBuffer->size()) : 0;
}

const unsigned char* CFXBinary::Bytes() const {
  CFXTracer tracer(kScope, 5);
  return m_pBuffer ? m_pBuffer->data() : nullptr;
}

bool CFXBinary::operator==(const CFXBinary& other) const {
  CFXTracer tracer(kScope, 5);
  const unsigned long length = Length();
  if (length != other.Length()) return false;
  // Two empty binaries are equal without calling memcmp, which must not be given their null
  // pointers.
  return length == 0 || std::memcmp(Bytes(), other.Bytes(), length) == 0;
}

void CFXBinary::FromCBitmap(const pm::corefound::Bitmap& bitmap) {
  CFXTracer tracer(kScope, 5);
  using pm::corefound::kBitmapHeaderSize;
  // Longer pixel data is cut off here, while the height and line width below are stored unchanged.
  const std::size_t n = std::min(bitmap.bits.size(), pm::corefound::kMaxBitmapBits);
  std::vector<unsigned char> layout(kBitmapHeaderSize + n);
  PutLe(layout, 0, static_cast<std::uint32_t>(bitmap.bmType), 4);
  PutLe(layout, 4, static_cast<std::uint32_t>(bitmap.bmWidth), 4);
  PutLe(layout, 8, static_cast<std::uint32_t>(bitmap.bmHeight), 4);
  PutLe(layout, 12, static_cast<std::uint32_t>(bitmap.bmWidthBytes), 4);
  PutLe(layout, 16, bitmap.bmPlanes, 2);
  PutLe(layout, 18, bitmap.bmBitsPixel, 2);
  PutLe(layout, 20, 0, 4);  // the bits pointer has no meaning once stored
  std::copy_n(bitmap.bits.begin(), n, layout.begin() + kBitmapHeaderSize);
  ReleaseBuffer();
  m_pBuffer = std::make_shared<const std::vector<unsigned char>>(std::move(layout));
}

void CFXBinary::ReleaseBuffer() { m_pBuffer.reset(); }

void CFXBinary::SetBytes(unsigned long length, const unsigned char* bytes) {
  ReleaseBuffer();
  if (length == 0 || !bytes) return;
  m_pBuffer = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + length);
}
