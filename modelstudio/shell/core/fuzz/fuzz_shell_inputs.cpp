// The main program's readers of outside input that need no windows: the old
// INI files of the first-run migration and the start-up argument.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modelstudio/shell/core/migration.h"
#include "modelstudio/shell/core/startup_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& w : pm::shell::ParseOldIni(text, nullptr)) {
    if (w.key.empty() && w.section.size() > text.size()) __builtin_trap();
  }
  pm::shell::ParseOldIni(text, "ArdelRPT");
  if (auto stored = pm::shell::ParseStoredModelArgument(text)) {
    if (stored->server.empty() || stored->library.empty() || stored->model.empty())
      __builtin_trap();  // required fields are never empty in a parsed argument
  }
  pm::shell::FileKindOf(text);
  pm::shell::StripQuotes(text);
  return 0;
}
