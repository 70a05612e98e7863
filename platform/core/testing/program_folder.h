#pragma once
// The own temporary folder of a benchmark or fuzz program (its settings,
// the files it writes), removed when the program ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pm::test {

// The folder, made at the first call as /tmp/<stem>_XXXXXX ("/tmp" when it
// cannot be made, and then nothing is removed).
inline const std::string& ProgramFolder(const char* stem) {
  // Never destroyed: the removal at exit runs after the statics made later.
  static const std::string* folder = [stem] {
    auto* name = new std::string(std::string("/tmp/") + stem + "_XXXXXX");
    if (mkdtemp(name->data()) == nullptr) {
      *name = "/tmp";
      return name;
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ProgramFolder(""), ignored);
    });
    return name;
  }();
  return *folder;
}

// The program's settings (XDG_CONFIG_HOME) in that folder.
inline void UseProgramSettings(const char* stem) {
  setenv("XDG_CONFIG_HOME", ProgramFolder(stem).c_str(), 1);
}

}  // namespace pm::test
