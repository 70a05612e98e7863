// Command texts of command UDP values (they come from model files): the
// split into program and parameters must give a kind of 0 to 2 whose parts
// are pieces of the text in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modelstudio/gridcells/core/command_launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);
  std::string program, parameters;
  const int kind = XVCommandLauncher::SplitCommand(command, program, parameters);
  if (kind < 0 || kind > 2) std::abort();
  if (kind == 0 && (!program.empty() || !parameters.empty())) std::abort();
  if (kind == 2 && !parameters.empty()) std::abort();
  if (kind == 1 && (parameters.empty() || command.compare(command.size() - parameters.size(),
                                                          parameters.size(), parameters) != 0))
    std::abort();
  // The one character before ".exe" may be a blank, trimmed off with the
  // others: the program is then ".exe" alone.
  if (kind != 0 && (program.size() < 4 || command.find(program) == std::string::npos)) std::abort();
  return 0;
}
