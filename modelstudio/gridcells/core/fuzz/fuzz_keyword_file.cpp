// Keyword files read for the UDP keyword dictionary: every line taken is
// non-empty, free of line ends and within one read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "modelstudio/gridcells/core/keyword_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pm::gridcells::KeywordLines read = pm::gridcells::SplitKeywordLines(bytes);
  std::size_t total = 0;
  for (const auto& line : read.lines) {
    if (line.empty() || line.size() > pm::gridcells::kKeywordReadLimit) std::abort();
    if (line.back() == '\r' || line.back() == '\n') std::abort();
    total += line.size();
  }
  if (total > size) std::abort();
  return 0;
}
