// Informix name shortening: at most 18 characters, a name of 18 or fewer
// unchanged, and (under the sanitizers) no read outside the name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/dbaccess/serverprocs/serverprocs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  std::string shortened = ShortenInformixName(name);
  if (shortened.size() > 18) std::abort();
  if (name.size() <= 18 && shortened != name) std::abort();
  return 0;
}
