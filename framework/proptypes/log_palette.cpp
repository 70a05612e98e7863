/*
 * Keeps a palette as a pointer to a reference-counted buffer and converts that buffer to and from
 * LOGPALETTE blocks and stream numbers, and to dump text. Hold is the one function that changes
 * the pointer, so copying, assigning, clearing and destroying all balance their references there.
 * CopyFrom and Restore fill a new buffer and give it to the value only once it is complete, so
 * other values sharing the old buffer see no change. The stream operators go through SaveTo and
 * RestoreFrom, which hand framework and Rogue Wave streams to the templates Write and Restore.
 */
#include "framework/proptypes/log_palette.h"

#include "platform/core/rwstreams.h"

namespace {

// The largest count that m_nNumEntries, a WORD, can hold: the cast in Restore would turn 65536
// into 0.
constexpr unsigned long kMaxEntries = 0xFFFF;

template <class Stream>
void Write(Stream& stream, const CGVPaletteBuf* buffer) {
  if (buffer == nullptr) {
    const unsigned long none = 0;
    stream << none << none;
    return;
  }
  // Everything is widened to unsigned long because Restore extracts unsigned longs; the two must
  // change together.
  stream << static_cast<unsigned long>(buffer->m_nVersion)
         << static_cast<unsigned long>(buffer->m_nNumEntries);
  for (unsigned i = 0; i < buffer->m_nNumEntries; ++i) {
    const PALETTEENTRY& e = buffer->m_xEntries[i];
    stream << static_cast<unsigned long>(e.peRed) << static_cast<unsigned long>(e.peGreen)
           << static_cast<unsigned long>(e.peBlue) << static_cast<unsigned long>(e.peFlags);
  }
}

bool SameEntry(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
         a.peFlags == b.peFlags;
}

}  // namespace

CGVPaletteBuf::CGVPaletteBuf(unsigned count) : m_xEntries(count == 0 ? 1 : count, PALETTEENTRY{}) {}
CGVPaletteBuf::~CGVPaletteBuf() = default;

CGVLogPalette::CGVLogPalette(const CGVLogPalette& other) { Hold(other.m_pxBuffer); }

CGVLogPalette& CGVLogPalette::operator=(const CGVLogPalette& other) {
  if (this != &other) Hold(other.m_pxBuffer);
  return *this;
}

// The result is dropped because m_pxBuffer starts as null: a refused block simply leaves the empty
// palette.
CGVLogPalette::CGVLogPalette(const LOGPALETTE& palette) { CopyFrom(&palette); }
CGVLogPalette::CGVLogPalette(const LOGPALETTE* palette) { CopyFrom(palette); }

CGVLogPalette::~CGVLogPalette() { Hold(nullptr); }

// The new reference is taken before the old one is dropped, so holding the buffer already held
// cannot release it in between. Null is accepted on both sides.
void CGVLogPalette::Hold(CGVPaletteBuf* buffer) {
  if (buffer != nullptr) buffer->AddReference();
  CGVPaletteBuf* old = m_pxBuffer;
  m_pxBuffer = buffer;
  if (old != nullptr) old->RemoveReference();
}

KWTBoolean CGVLogPalette::CopyFrom(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palNumEntries > kMaxBlockEntries) return KWTFalse;
  // Version 0 without entries is the stream form of the empty palette.
  if (palette->palVersion == 0 && palette->palNumEntries == 0) {
    Hold(nullptr);
    return KWTTrue;
  }
  auto* buffer = new CGVPaletteBuf(palette->palNumEntries);
  buffer->m_nVersion = palette->palVersion;
  buffer->m_nNumEntries = palette->palNumEntries;
  for (unsigned i = 0; i < palette->palNumEntries; ++i)
    buffer->m_xEntries[i] = palette->palPalEntry[i];
  Hold(buffer);
  return KWTTrue;
}

// The caller sets palNumEntries beforehand, and it is compared, not filled in. A palette read from
// a stream may have up to 65535 entries, hence the separate test against the block size.
KWTBoolean CGVLogPalette::CopyTo(LOGPALETTE* palette) const {
  if (m_pxBuffer == nullptr || palette == nullptr ||
      palette->palNumEntries != m_pxBuffer->m_nNumEntries ||
      m_pxBuffer->m_nNumEntries > kMaxBlockEntries)
    return KWTFalse;
  palette->palVersion = m_pxBuffer->m_nVersion;
  for (unsigned i = 0; i < m_pxBuffer->m_nNumEntries; ++i)
    palette->palPalEntry[i] = m_pxBuffer->m_xEntries[i];
  return KWTTrue;
}

long CGVLogPalette::GetNumEntries() const {
  return m_pxBuffer != nullptr ? static_cast<long>(m_pxBuffer->m_nNumEntries) : 0;
}

KWTBoolean CGVLogPalette::CompareTo(const CGVLogPalette& other) const {
  const CGVPaletteBuf* a = m_pxBuffer;
  const CGVPaletteBuf* b = other.m_pxBuffer;
  // With a null on either side, a == b holds only if both are null, so the empty palette differs
  // from a version 0x300 palette without entries.
  if (a == nullptr || b == nullptr) return ToKWTBoolean(a == b);
  if (a->m_nVersion != b->m_nVersion || a->m_nNumEntries != b->m_nNumEntries) return KWTFalse;
  for (unsigned i = 0; i < a->m_nNumEntries; ++i)
    if (!SameEntry(a->m_xEntries[i], b->m_xEntries[i])) return KWTFalse;
  return KWTTrue;
}

void CGVLogPalette::SaveTo(GVStream& stream) const { Write(stream, m_pxBuffer); }
void CGVLogPalette::SaveTo(RWvostream& stream) const { Write(stream, m_pxBuffer); }

void CGVLogPalette::SaveTo(std::ostream& stream) const {
  if (m_pxBuffer == nullptr) return;
  stream << m_pxBuffer->m_nVersion << ' ' << m_pxBuffer->m_nNumEntries << ' ';
  for (unsigned i = 0; i < m_pxBuffer->m_nNumEntries; ++i) {
    const PALETTEENTRY& e = m_pxBuffer->m_xEntries[i];
    // The conversion to unsigned makes the stream print a number; a BYTE of 65 would otherwise
    // come out as the letter A.
    stream << unsigned{e.peRed} << ' ' << unsigned{e.peGreen} << ' ' << unsigned{e.peBlue} << ' '
           << unsigned{e.peFlags} << ' ';
  }
}

template <class Stream>
void CGVLogPalette::Restore(Stream& stream) {
  unsigned long version = 0, count = 0;
  stream >> version >> count;
  if (stream.fail() != 0) return;
  if (count > kMaxEntries) {
    stream.clear(std::ios_base::failbit);
    return;
  }
  // Only the low 16 bits of the version count, here and below, so version 0x10000 with count 0
  // also gives the empty palette.
  if ((version & 0xFFFF) == 0 && count == 0) {
    Hold(nullptr);
    return;
  }
  // The local value owns the new buffer while it is filled. If an entry cannot be read, the early
  // return destroys it and this value keeps its old contents.
  CGVLogPalette read;
  read.Hold(new CGVPaletteBuf(static_cast<unsigned>(count)));
  CGVPaletteBuf& buffer = *read.m_pxBuffer;
  buffer.m_nVersion = static_cast<WORD>(version & 0xFFFF);
  buffer.m_nNumEntries = static_cast<WORD>(count);
  for (unsigned long i = 0; i < count; ++i) {
    unsigned long v[4] = {0, 0, 0, 0};
    stream >> v[0] >> v[1] >> v[2] >> v[3];
    if (stream.fail() != 0) return;
    PALETTEENTRY& e = buffer.m_xEntries[i];
    e.peRed = static_cast<BYTE>(v[0] & 0xFF);
    e.peGreen = static_cast<BYTE>(v[1] & 0xFF);
    e.peBlue = static_cast<BYTE>(v[2] & 0xFF);
    e.peFlags = static_cast<BYTE>(v[3] & 0xFF);
  }
  Hold(read.m_pxBuffer);
}

void CGVLogPalette::RestoreFrom(GVStream& stream) { Restore(stream); }
void CGVLogPalette::RestoreFrom(RWvistream& stream) { Restore(stream); }

GVStream& operator<<(GVStream& stream, const CGVLogPalette& palette) {
  palette.SaveTo(stream);
  return stream;
}
GVStream& operator>>(GVStream& stream, CGVLogPalette& palette) {
  palette.RestoreFrom(stream);
  return stream;
}
RWvostream& operator<<(RWvostream& stream, const CGVLogPalette& palette) {
  palette.SaveTo(stream);
  return stream;
}
RWvistream& operator>>(RWvistream& stream, CGVLogPalette& palette) {
  palette.RestoreFrom(stream);
  return stream;
}
std::ostream& operator<<(std::ostream& stream, const CGVLogPalette& palette) {
  palette.SaveTo(stream);
  return stream;
}
