// Integers and object handles in typed value buffers (type 1 binary, 2
// text, 6 object).
#include <cstdio>
#include <cstring>

#include "repository/repomodels/flat_functions/flat_support.h"

extern "C" {

LONG GetIntValue(int type, WORD length, const void* buffer) {
  if (type != 1 || buffer == nullptr) return -1;
  const auto* b = static_cast<const BYTE*>(buffer);
  switch (length) {
    case 1:
      return b[0];
    case 2:
      return static_cast<LONG>(b[0] | (b[1] << 8));
    case 4: {
      DWORD v = 0;
      std::memcpy(&v, b, 4);
      return static_cast<LONG>(v);
    }
    default:
      return -1;
  }
}

TVRRC PutIntValue(LONG value, int type, WORD length, void* buffer) {
  if (buffer == nullptr || length == 0) return kTvrFailure;
  std::memset(buffer, 0, length);
  auto* b = static_cast<BYTE*>(buffer);
  if (type == 1) {
    const DWORD v = static_cast<DWORD>(value);
    if (length == 1) b[0] = static_cast<BYTE>(v);
    if (length == 2) {
      b[0] = static_cast<BYTE>(v);
      b[1] = static_cast<BYTE>(v >> 8);
    }
    if (length == 4) std::memcpy(b, &v, 4);
    return 0;
  }
  if (type == 2) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    if (n < 0 || static_cast<std::size_t>(n) + 1 > length) return 29;
    std::memcpy(b, text, static_cast<std::size_t>(n) + 1);
    return 0;
  }
  return 28;
}

TVRRC GetPointerValue(int type, WORD length, const void* buffer, DWORD* object) {
  if ((type != 1 && type != 6) || length != 4) return 28;
  DWORD handle = 0;
  if (buffer != nullptr) std::memcpy(&handle, buffer, 4);
  if (object != nullptr) *object = handle;
  return 0;
}

TVRRC PutPointerValue(DWORD object, int type, WORD length, void* buffer) {
  if (buffer == nullptr || length == 0) return kTvrFailure;
  std::memset(buffer, 0, length);
  if (type == 1 || type == 6) {
    if (length != 4) return 29;
    std::memcpy(buffer, &object, 4);
    return 0;
  }
  if (type == 2) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(object));
    if (n < 0 || static_cast<std::size_t>(n) + 1 > length) return 29;
    std::memcpy(buffer, text, static_cast<std::size_t>(n) + 1);
    return 0;
  }
  return 28;
}

}  // extern "C"
