#pragma once
// CGVLogPalette: a colour palette as the framework handles it, a logical
// palette (version, entry count, entries) held in a counted buffer that
// copies of the value share. Values never change a shared buffer: new
// contents always come in a new buffer, so a copy keeps what it was given.
//
// Stream form: the version and the entry count, then per entry red, green,
// blue and flags, every number an unsigned long. The empty palette (no
// buffer) writes version 0 and count 0, and reading those gives the empty
// palette again, so a stream holding one stays in step; a block of version 0
// without entries is taken as the empty palette too. A count above
// 65535 fails the read. The dump form is the same numbers in decimal, each
// followed by a blank; the empty palette dumps nothing.
#include <ostream>
#include <vector>

#include "framework/coremeta/gv_stream.h"
#include "framework/coretools/kwt_reference.h"
#include "platform/gdi/wingdi.h"
#include "proptypes_export.h"

class RWvistream;
class RWvostream;

class PROPTYPES_API CGVPaletteBuf : public KWTReference {
 public:
  // Room for count entries (one when count is 0), all zero.
  explicit CGVPaletteBuf(unsigned count);
  ~CGVPaletteBuf() override;
  CGVPaletteBuf(const CGVPaletteBuf&) = delete;
  CGVPaletteBuf& operator=(const CGVPaletteBuf&) = delete;

  WORD m_nVersion = 0;
  WORD m_nNumEntries = 0;
  std::vector<PALETTEENTRY> m_xEntries;
};

class PROPTYPES_API CGVLogPalette {
 public:
  // The most entries a LOGPALETTE block holds.
  static constexpr unsigned kMaxBlockEntries =
      sizeof(LOGPALETTE::palPalEntry) / sizeof(PALETTEENTRY);

  CGVLogPalette() = default;
  CGVLogPalette(const CGVLogPalette& other);
  CGVLogPalette& operator=(const CGVLogPalette& other);
  // A block of more entries than it can hold gives the empty palette.
  explicit CGVLogPalette(const LOGPALETTE& palette);
  explicit CGVLogPalette(const LOGPALETTE* palette);
  ~CGVLogPalette();

  // Takes the block's contents; a null block, or one claiming more entries
  // than it holds, leaves the value as it was (false).
  KWTBoolean CopyFrom(const LOGPALETTE* palette);
  // Copies into the caller's block when the value has a buffer and the
  // block's entry count equals the value's (and fits the block); true when
  // it copied.
  KWTBoolean CopyTo(LOGPALETTE* palette) const;
  long GetNumEntries() const;
  KWTBoolean CompareTo(const CGVLogPalette& other) const;
  int operator==(const CGVLogPalette& other) const { return CompareTo(other) == KWTTrue ? 1 : 0; }
  int operator!=(const CGVLogPalette& other) const { return CompareTo(other) == KWTTrue ? 0 : 1; }

  void SaveTo(GVStream& stream) const;
  void SaveTo(RWvostream& stream) const;
  void SaveTo(std::ostream& stream) const;
  // A failed read leaves the value as it was.
  void RestoreFrom(GVStream& stream);
  void RestoreFrom(RWvistream& stream);

  const CGVPaletteBuf* GetBuffer() const { return m_pxBuffer; }

 private:
  void Hold(CGVPaletteBuf* buffer);
  template <class Stream>
  void Restore(Stream& stream);
  CGVPaletteBuf* m_pxBuffer = nullptr;
};

PROPTYPES_API GVStream& operator<<(GVStream& stream, const CGVLogPalette& palette);
PROPTYPES_API GVStream& operator>>(GVStream& stream, CGVLogPalette& palette);
RWvostream& operator<<(RWvostream& stream, const CGVLogPalette& palette);
RWvistream& operator>>(RWvistream& stream, CGVLogPalette& palette);
PROPTYPES_API std::ostream& operator<<(std::ostream& stream, const CGVLogPalette& palette);
