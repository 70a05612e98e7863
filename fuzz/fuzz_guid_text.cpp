// GUID texts come from the registry store and from files: parsing must never
// read past the text, and a text that parses must format back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/codepage.h"
#include "platform/core/guid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  GUID guid{};
  if (!pm::platform::GuidFromString(text, guid)) return 0;
  if (!pm::cp1252::EqualsNoCase(pm::platform::GuidToString(guid), text)) std::abort();
  GUID again{};
  if (!pm::platform::GuidFromString(pm::platform::GuidToString(guid), again) || again != guid)
    std::abort();
  return 0;
}
