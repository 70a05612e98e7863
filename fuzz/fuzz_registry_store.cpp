// A registry store file comes from disk and may be damaged: parsing must
// never read outside the buffer, and whatever parses must write back to the
// same bytes and parse again to the same tree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  pm::platform::RegKey root;
  std::string error;
  if (!pm::platform::ParseRegistryStore(in, root, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string bytes = pm::platform::SerializeRegistryStore(root);
  if (bytes != in) std::abort();
  pm::platform::RegKey again;
  if (!pm::platform::ParseRegistryStore(bytes, again)) std::abort();
  return 0;
}
