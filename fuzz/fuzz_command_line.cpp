// Command lines come from outside (program arguments, settings): splitting
// must never fail, and joining the arguments must split back to the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = pm::platform::SplitCommandLine(line);
  if (args.empty()) return 0;
  // The program name is taken without escapes, so only a name without quotes
  // survives the round trip.
  if (args[0].find('"') != std::string::npos || args[0].empty()) return 0;
  for (const auto& a : args) {
    if (a.find('\0') != std::string::npos) return 0;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  std::string program =
      args[0].find_first_of(" \t") == std::string::npos ? args[0] : "\"" + args[0] + "\"";
  std::string line2 = program + " " + pm::platform::JoinArguments(rest);
  if (pm::platform::SplitCommandLine(line2) != args) std::abort();
  return 0;
}
