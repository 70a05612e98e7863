/*
 * Reads and writes a compact little-endian binary form of numbers, length-prefixed strings and
 * font records, over a file handle or memory. An archive holds either a reader or a writer, and
 * calls for the other direction fail. The typed methods build on Read and Write, which share one
 * sticky flag: after a failure each later transfer fails too, so a caller can run a series of
 * calls and check the last result. Loading also keeps a byte limit, so a length found in the data
 * can be tested before memory is allocated.
 */
#include "platform/core/archive.h"

#include <cstring>

#include "platform/core/binio.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

using pm::platform::BinaryReader;
using pm::platform::BinaryWriter;

namespace {

// Bytes of the file from the handle's position to its end; 0 when unknown.
std::uint64_t FileRemaining(HANDLE file) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  // 0xFFFFFFFF can also be the low half of a real size, so only the last error tells failure
  // apart.
  if (low == INVALID_FILE_SIZE && GetLastError() != 0) return 0;
  LONG pos_high = 0;
  // Moving by zero from the current position just queries it.
  const DWORD pos_low = SetFilePointer(file, 0, &pos_high, FILE_CURRENT);
  if (pos_low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return 0;
  const std::uint64_t size = (std::uint64_t{high} << 32) | low;
  // The cast to DWORD stops a negative high half from sign-extending over the 64-bit value.
  const std::uint64_t pos = (std::uint64_t(static_cast<DWORD>(pos_high)) << 32) | pos_low;
  return pos < size ? size - pos : 0;
}

}  // namespace

CArchive::CArchive(HANDLE file, Mode mode) : mode_(mode) {
  if (mode == load) {
    // An unknown size gives a limit of 0, so any read of one byte or more fails.
    limit_ = FileRemaining(file);
    reader_ = std::make_unique<BinaryReader>(file);
  } else {
    writer_ = std::make_unique<BinaryWriter>(file);
  }
}

CArchive::CArchive(const void* data, std::size_t size)
    : mode_(load), limit_(size), reader_(std::make_unique<BinaryReader>(data, size)) {}

CArchive::CArchive() : mode_(store), writer_(std::make_unique<BinaryWriter>()) {}

CArchive::~CArchive() = default;

std::uint64_t CArchive::Remaining() const {
  if (!reader_) return 0;
  const std::uint64_t used = reader_->position();
  return used < limit_ ? limit_ - used : 0;
}

bool CArchive::Read(void* out, std::size_t n) {
  // The limit is tested before the reader is touched; a zero-byte read at the end still passes.
  if (failed_ || !reader_ || n > Remaining() || !reader_->ReadBytes(out, n)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool CArchive::Write(const void* data, std::size_t n) {
  if (failed_ || !writer_ || !writer_->WriteBytes(data, n)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool CArchive::ReadByte(BYTE& v) { return Read(&v, 1); }
bool CArchive::WriteByte(BYTE v) { return Write(&v, 1); }

bool CArchive::ReadDword(DWORD& v) {
  unsigned char b[4];
  if (!Read(b, 4)) return false;
  // Shifts fix the byte order whatever the host's: 78 56 34 12 gives 0x12345678.
  v = DWORD{b[0]} | (DWORD{b[1]} << 8) | (DWORD{b[2]} << 16) | (DWORD{b[3]} << 24);
  return true;
}

bool CArchive::WriteDword(DWORD v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  return Write(b, 4);
}

bool CArchive::ReadInt(std::int32_t& v) {
  DWORD d = 0;
  if (!ReadDword(d)) return false;
  v = static_cast<std::int32_t>(d);
  return true;
}

bool CArchive::WriteInt(std::int32_t v) { return WriteDword(static_cast<DWORD>(v)); }

// Undoes the prefix of WriteString: one byte, or 0xFF and a 16-bit length, or 0xFF 0xFFFF and a
// 32-bit length. So FF 2C 01 announces 300 bytes. On failure s keeps its old value.
bool CArchive::ReadString(CString& s) {
  BYTE b = 0;
  if (!ReadByte(b)) return false;
  std::uint64_t length = b;
  if (b == 0xFF) {
    unsigned char w[2];
    if (!Read(w, 2)) return false;
    length = unsigned{w[0]} | (unsigned{w[1]} << 8);
    if (length == 0xFFFE) {  // wide-string marker: not a form this archive holds
      failed_ = true;
      return false;
    }
    if (length == 0xFFFF) {
      DWORD d = 0;
      if (!ReadDword(d)) return false;
      length = d;
    }
  }
  // The length is checked against what remains before anything is allocated.
  if (length > Remaining()) {
    failed_ = true;
    return false;
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  if (!Read(text.data(), text.size())) return false;
  s = std::move(text);
  return true;
}

bool CArchive::WriteString(const CString& s) {
  const std::size_t n = s.size();
  // 255 is the escape byte, so a string of that length already takes the word form, FF FF 00.
  // Likewise 0xFFFE and 0xFFFF are reserved as words, which sends 65534 to the long form.
  if (n < 0xFF) {
    if (!WriteByte(static_cast<BYTE>(n))) return false;
  } else if (n < 0xFFFE) {
    const unsigned char w[3] = {0xFF, static_cast<unsigned char>(n),
                                static_cast<unsigned char>(n >> 8)};
    if (!Write(w, 3)) return false;
  } else {
    if (n > 0xFFFFFFFFu) {
      failed_ = true;
      return false;
    }
    const unsigned char w[3] = {0xFF, 0xFF, 0xFF};
    if (!Write(w, 3) || !WriteDword(static_cast<DWORD>(n))) return false;
  }
  return Write(s.data(), n);
}

bool CArchive::ReadLogFont(LOGFONT& f) {
  // Five 4-byte numbers, eight single bytes, then the face name from offset 28; WriteLogFont must
  // keep the same offsets.
  unsigned char b[kLogFontSize];
  if (!Read(b, sizeof b)) return false;
  auto at = [&](int i) {
    return static_cast<LONG>(DWORD{b[i]} | (DWORD{b[i + 1]} << 8) | (DWORD{b[i + 2]} << 16) |
                             (DWORD{b[i + 3]} << 24));
  };
  f.lfHeight = at(0);
  f.lfWidth = at(4);
  f.lfEscapement = at(8);
  f.lfOrientation = at(12);
  f.lfWeight = at(16);
  f.lfItalic = b[20];
  f.lfUnderline = b[21];
  f.lfStrikeOut = b[22];
  f.lfCharSet = b[23];
  f.lfOutPrecision = b[24];
  f.lfClipPrecision = b[25];
  f.lfQuality = b[26];
  f.lfPitchAndFamily = b[27];
  std::memcpy(f.lfFaceName, b + 28, LF_FACESIZE);
  return true;
}

bool CArchive::WriteLogFont(const LOGFONT& f) {
  unsigned char b[kLogFontSize];
  auto put = [&](int i, LONG v) {
    const auto d = static_cast<DWORD>(v);
    b[i] = static_cast<unsigned char>(d);
    b[i + 1] = static_cast<unsigned char>(d >> 8);
    b[i + 2] = static_cast<unsigned char>(d >> 16);
    b[i + 3] = static_cast<unsigned char>(d >> 24);
  };
  put(0, f.lfHeight);
  put(4, f.lfWidth);
  put(8, f.lfEscapement);
  put(12, f.lfOrientation);
  put(16, f.lfWeight);
  b[20] = f.lfItalic;
  b[21] = f.lfUnderline;
  b[22] = f.lfStrikeOut;
  b[23] = f.lfCharSet;
  b[24] = f.lfOutPrecision;
  b[25] = f.lfClipPrecision;
  b[26] = f.lfQuality;
  b[27] = f.lfPitchAndFamily;
  std::memcpy(b + 28, f.lfFaceName, LF_FACESIZE);
  return Write(b, sizeof b);
}

bool CArchive::Flush() {
  // A failed flush is remembered like a failed write; a loading archive just reports its state.
  if (writer_ && !writer_->Flush()) failed_ = true;
  return !failed_;
}

const std::string& CArchive::bytes() const {
  // Gives a loading archive, which has no writer, a string that outlives the call to refer to.
  static const std::string empty;
  return writer_ ? writer_->bytes() : empty;
}
