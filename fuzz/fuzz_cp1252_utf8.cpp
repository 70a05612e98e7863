// Text arriving as UTF-8 (file names, XML) is turned into 1252 bytes; what
// comes back must convert to UTF-8 and back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string bytes = pm::cp1252::FromUtf8(in);
  bool lossy = true;
  std::string again = pm::cp1252::FromUtf8(pm::cp1252::ToUtf8(bytes), &lossy);
  if (again != bytes || lossy) std::abort();
  if (pm::cp1252::FromUtf16(pm::cp1252::ToUtf16(bytes)) != bytes) std::abort();
  return 0;
}
