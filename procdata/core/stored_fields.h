#pragma once
// Fields of records as old model files store them: little-endian integers
// of 8, 16 and 32 bits and 8-byte reals at a byte offset of a record.
#include <cstdint>
#include <cstring>

#include "platform/core/wintypes.h"

namespace pm::procdata {

// 1, 2 or 4 bytes; 2 and 4 widened with their sign.
inline std::int64_t Le(const BYTE* b, int width) {
  if (width == 1) return b[0];
  if (width == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}
inline int I16At(const BYTE* b, int at) { return static_cast<int>(Le(b + at, 2)); }
inline int U16At(const BYTE* b, int at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline int I32At(const BYTE* b, int at) { return static_cast<int>(Le(b + at, 4)); }
inline DWORD U32At(const BYTE* b, int at) { return static_cast<DWORD>(Le(b + at, 4)); }
inline double F64At(const BYTE* b, int at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[at + i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace pm::procdata
