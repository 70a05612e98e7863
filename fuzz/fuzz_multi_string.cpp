// Multi-string registry data: the split into the non-empty strings of a
// REG_MULTI_SZ value, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/registryif/mil_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KWTSList<KWTString> list;
  pm::registryif::SplitMultiString(data, size, list);
  std::size_t total = 0;
  for (const KWTString& s : list.items()) {
    // Every string is non-empty, free of zeros and taken from the data.
    if (s.length() == 0 || std::memchr(s.data(), 0, s.length()) != nullptr) std::abort();
    total += s.length() + 1;
  }
  if (total > size + 1) std::abort();
  return 0;
}
